// Item colours of a display part: a colour index per polygon and element from the element
// sets they belong to or from a user property of the elements.
#include "BKOPartResults.h"

#include "BKOBlockArray.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOIFSGeometry.h"
#include "BKOPart.h"
#include "BKOPartServices.h"
#include "BKOSets.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace
{
constexpr const char* kSourceFile = "BKOPartResults";
// ColorElementsBySets passes over a set of any other type.
constexpr int kElementSetType = 4;

// Reuses the array for an unchanged count, else frees it and allocates anew (none below 1).
bool SizeIndices(uint16_t*& array, int32_t& count, int wanted)
{
    // A kept array still holds the values of the previous run, so the caller must overwrite every
    // entry. A count that is already 0 needs no work either.
    if (wanted == count && (array || wanted < 1))
        return true;
    std::free(array);
    array = nullptr;
    // The count drops to 0 together with the pointer, so a failed allocation below leaves a null
    // array with count 0 and never a count without memory.
    count = 0;
    if (wanted < 1)
        return true;
    array = static_cast<uint16_t*>(std::malloc(static_cast<size_t>(wanted) * sizeof(uint16_t)));
    if (!array)
        return false;
    count = wanted;
    return true;
}

// The legend's level IDs for looking up 3 + the first level of an ID.
class LevelLookup
{
public:
    // Pairs each level ID with its position and sorts by ID. IDs {40, 10, 40} become (10,1),
    // (40,0), (40,2), so IndexOf(40) returns 3 + 0 = 3 and IndexOf(10) returns 4. The list is not
    // cleared first, so call this once per object.
    bool Init(const BKPartColorLegend& legend)
    {
        BKIntArray ids;
        if (!legend.GetLevelIDs(ids))
            return false;
        try
        {
            m_levels.reserve(static_cast<size_t>(ids.GetCount()));
            for (int l = 0; l < ids.GetCount(); ++l)
                m_levels.emplace_back(ids[l], l);
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        // The sort must be stable: equal IDs keep their level order, and the binary search in
        // IndexOf then lands on the first level of a repeated ID.
        std::stable_sort(m_levels.begin(), m_levels.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        return true;
    }
    uint16_t IndexOf(int id) const
    {
        const auto it = std::lower_bound(m_levels.begin(), m_levels.end(), id,
                                         [](const auto& level, int v) { return level.first < v; });
        // A found level gives at least 3, so 0 can stand for "no colour" without clashing with a
        // level.
        return it != m_levels.end() && it->first == id ? static_cast<uint16_t>(3 + it->second) : 0;
    }

private:
    std::vector<std::pair<int, int>> m_levels;
};

// The set indices to visit, in order, as the frame generator's set mode says.
bool CollectSetIndices(const BKPart& part, const BKDataSetManager& sets, BKIntArray& out)
{
    out.SetCount(0);
    const BKPartFrameSet* frameSet = part.GetFrameSet();
    BKIntArray visible;
    const int mode = frameSet ? frameSet->GetSetMode(visible) : 0;
    BKIntArray ids;
    if (mode == 2)
    {
        BKIntArray all;
        sets.GetSetIDs(all);
        for (int i = 0; i < all.GetCount(); ++i)
        {
            // In mode 2 the list names the sets to leave out, so an ID found in it is not added.
            if (visible.Find(all[i]) < 0 && !ids.Add(all[i]))
                return false;
        }
    }
    else if (mode == 1 && !ids.AddGrow(visible))
        return false;
    if (mode != 0 && ids.GetCount() > 0)
    {
        for (int i = 0; i < ids.GetCount(); ++i)
        {
            const int index = sets.FindSetIndexByID(ids[i]);
            // IDs unknown to the set manager are dropped, so the result can be empty even though
            // IDs were listed.
            if (index >= 0 && !out.Add(index))
                return false;
        }
        // Sorting restores the manager's order, which decides the colour of an element in several
        // sets. Listed IDs found at indices 4 and 0 are visited as 0, 4.
        std::sort(out.GetData(), out.GetData() + out.GetCount());
        return true;
    }
    for (int i = 0; i < sets.GetNumSets(); ++i)
    {
        if (!out.Add(i))
            return false;
    }
    return true;
}

// Colours each element of the part's element sets that has no colour yet; setColor is
// called with the element index and the set's colour index.
template <class SetColor>
bool ColorElementsBySets(const BKPart& part, const BKPartColorLegend& legend,
                         const BKDataSetManager* sets, const char* function, SetColor setColor)
{
    // Without a set manager nothing is coloured, and that counts as success.
    if (!sets)
        return true;
    BKIntArray order;
    LevelLookup levels;
    if (!CollectSetIndices(part, *sets, order) || !levels.Init(legend))
        return BKReportAllocError(function, kSourceFile, __LINE__);
    const BKIntPair& key = part.GetIDs().pair;
    for (int s = 0; s < order.GetCount(); ++s)
    {
        const BKDataSet* set = sets->GetSetAt(order[s]);
        if (!set || set->GetType() != kElementSetType)
            continue;
        // The set's ID doubles as the level ID in the legend. A set the legend doesn't list yields
        // 0 and is skipped, which leaves its elements free for a later set.
        const uint16_t color = levels.IndexOf(set->GetID());
        if (color == 0)
            continue;
        for (int i = 0; i < set->GetNumItems(); ++i)
        {
            const BKDataSetItem* item = set->GetItem(i);
            // A set can hold items of several parts, so only items carrying this part's ID pair
            // count. A false return from setColor is treated as a failed allocation and ends the
            // run.
            if (item && item->key.pair == key && !setColor(item->itemIndex, color))
                return BKReportAllocError(function, kSourceFile, __LINE__);
        }
    }
    return true;
}
} // namespace

// Null arrays with zero counts are the state SizeIndices relies on at its first call.
BKPartItemColors::BKPartItemColors()
    : m_iSourceType(BK_ITEM_COLOR_SOURCE_NONE), m_iSourceID(-1), m_iNumPolygonIndices(0),
      m_pPolygonIndices(nullptr), m_iNumElementIndices(0), m_pElementIndices(nullptr)
{
    SetClassName("BKPartItemColors");
}

BKPartItemColors::~BKPartItemColors()
{
    // The arrays come from malloc in SizeIndices, so they must go back through free, not delete.
    std::free(m_pPolygonIndices);
    std::free(m_pElementIndices);
}

bool BKPartItemColors::ComputeItemColorIndices(const BKPart& part, const BKPartColorLegend& legend,
                                               const BKDataSetManager* setManager)
{
    constexpr const char* kFunction = "BKPartItemColors::ComputeItemColorIndices()";
    const BKDataFEMPart* dataPart = part.GetDataPart();
    // This and the other early successes below leave both index arrays as they were.
    if (!dataPart)
        return true;
    const BKDataFEMElements* elements = dataPart->GetElements();
    // Without element data the number of elements is not known here, so the colours are gathered
    // by the variant that grows its storage on demand.
    if (!elements)
        return ComputeItemColorIndicesIFS(part, legend, setManager);
    const BKPartIFS* ifs = part.GetPartIFS();
    const int numPolygons = part.GetNumPolygons();
    if (numPolygons <= 0)
        return true;
    const BKIntArray* property = nullptr;
    if (m_iSourceType == BK_ITEM_COLOR_SOURCE_USER_PROPERTY)
    {
        // User properties are numbered 0 to 2; any other source ID leaves the property null and
        // ends the call.
        property = m_iSourceID >= 0 && m_iSourceID <= 2
                       ? elements->GetElementPropertyArray(m_iSourceID)
                       : nullptr;
        if (!property)
            return true;
    }
    const int numElements = elements->GetNumElements();
    if (!SizeIndices(m_pPolygonIndices, m_iNumPolygonIndices, numPolygons) ||
        !SizeIndices(m_pElementIndices, m_iNumElementIndices, numElements))
        return BKReportAllocError(kFunction, kSourceFile, __LINE__);

    if (m_iSourceType == BK_ITEM_COLOR_SOURCE_SETS)
    {
        // SizeIndices may hand back an array with old colours. Clearing it is required, because
        // the callback below takes 0 to mean "not coloured yet".
        std::fill(m_pElementIndices, m_pElementIndices + m_iNumElementIndices, uint16_t{0});
        if (!ColorElementsBySets(part, legend, setManager, kFunction,
                                 [&](int e, uint16_t color)
                                 {
                                     // The first set visited wins: an element in two sets with
                                     // colours 3 and 5, visited in that order, keeps 3. Item
                                     // indices outside the element range are ignored.
                                     if (e >= 0 && e < m_iNumElementIndices &&
                                         m_pElementIndices[e] == 0)
                                         m_pElementIndices[e] = color;
                                     return true;
                                 }))
            return false;
    }
    else if (m_iSourceType == BK_ITEM_COLOR_SOURCE_USER_PROPERTY)
    {
        LevelLookup levels;
        if (!levels.Init(legend))
            return BKReportAllocError(kFunction, kSourceFile, __LINE__);
        for (int e = 0; e < m_iNumElementIndices; ++e)
            m_pElementIndices[e] = e < property->GetCount() ? levels.IndexOf((*property)[e]) : 0;
    }
    else
    {
        // No source: nothing is coloured.
        std::fill(m_pElementIndices, m_pElementIndices + m_iNumElementIndices, uint16_t{0});
    }
    // Polygons copy the colour of the element they belong to, so this loop has to follow the
    // filling of the element array. A polygon without a valid element gets 0.
    for (int p = 0; p < m_iNumPolygonIndices; ++p)
    {
        const int e = ifs->GetElementIndex(p);
        m_pPolygonIndices[p] = e >= 0 && e < m_iNumElementIndices ? m_pElementIndices[e] : 0;
    }
    return true;
}

bool BKPartItemColors::ComputeItemColorIndicesIFS(const BKPart& part,
                                                  const BKPartColorLegend& legend,
                                                  const BKDataSetManager* setManager)
{
    constexpr const char* kFunction = "BKPartItemColors::ComputeItemColorIndicesIFS()";
    const int numPolygons = part.GetNumPolygons();
    // User properties are read from element data, which this path doesn't have, so that source
    // changes nothing here.
    if (numPolygons <= 0 || m_iSourceType == BK_ITEM_COLOR_SOURCE_USER_PROPERTY)
        return true;
    if (!SizeIndices(m_pPolygonIndices, m_iNumPolygonIndices, numPolygons))
        return BKReportAllocError(kFunction, kSourceFile, __LINE__);
    // A wanted count of 0 only frees the element array and cannot fail, so the result needs no
    // check.
    SizeIndices(m_pElementIndices, m_iNumElementIndices, 0);

    // Holds colours by element index and grows as indices turn up, because no element count is
    // available to size a plain array.
    BKBlockArray<uint16_t> colors(0);
    colors.SetBlockSize(8192);
    if (m_iSourceType == BK_ITEM_COLOR_SOURCE_SETS &&
        !ColorElementsBySets(part, legend, setManager, kFunction,
                             [&](int e, uint16_t color)
                             {
                                 if (e < 0)
                                     return true;
                                 const uint16_t* held = colors.GetAt(e);
                                 // Both a missing entry and a 0 mean uncoloured, so the first set
                                 // visited wins here too.
                                 if (held && *held != 0)
                                     return true;
                                 return colors.SetAt(e, color) != nullptr;
                             }))
        return false;
    const BKPartIFS* ifs = part.GetPartIFS();
    for (int p = 0; p < m_iNumPolygonIndices; ++p)
    {
        const int e = ifs->GetElementIndex(p);
        // An element no set has reached may have no entry, and its polygon then gets 0.
        const uint16_t* color = e >= 0 ? colors.GetAt(e) : nullptr;
        m_pPolygonIndices[p] = color ? *color : 0;
    }
    return true;
}
