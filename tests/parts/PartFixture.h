// Display parts on small meshes for the part tests: a colour legend with a plain level
// layout, a frame set and frame that hand out part attributes, legends and settings, and a
// part built from points and polygons (optionally on elements) with the reference-counted
// objects it shares held on the heap.
#pragma once

#include "../datamodel/ElementFixtures.h"

#include "BKOArray.h"
#include "BKODataResults.h"
#include "BKODisplayNodes.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"
#include "BKOPartResults.h"
#include "BKOPartServices.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace parttest
{
// Range 0 to 9 in 10 levels unless told otherwise, so that a value v maps to 3 + v
// rounded; level l spans its tenth of the range and has the level ID 100 + l unless IDs are
// given.
class FakeLegend : public BKPartColorLegend
{
public:
    bool GetTexturedFringes() const override { return false; }
    // The index goes into the red channel, so a test can read it back from a colour: index 12
    // gives (12, 0, 0). The cast keeps the low eight bits, so 256 would come out as 0.
    BKRGBColor GetColorByIndex(uint16_t index) const override
    {
        return BKRGBColor(static_cast<uint8_t>(index), 0, 0);
    }
    float GetTextureSByIndex(uint16_t index) const override { return 0.01f * index; }
    BKFloatRange GetRange() const override { return range; }
    int GetLegendMode() const override { return mode; }
    bool GetLogarithmicMode() const override { return logarithmic; }
    int GetNumLevels() const override { return levels; }
    BKFloatRange GetLevelRange(int l) const override
    {
        // With the default range and 10 levels the step is 0.9, so level 3 covers 2.7 to 3.6 and
        // level 9 ends at the maximum of 9. The count must be positive.
        const float step = (range.maximum - range.minimum) / levels;
        return BKFloatRange(range.minimum + l * step, range.minimum + (l + 1) * step);
    }
    bool GetLevelIDs(BKIntArray& out) const override
    {
        out.SetCount(0);
        for (int l = 0; l < levels; ++l)
        {
            // Given IDs are used first and the rest fall back to the default: ids {5, 6} with 4
            // levels yields 5, 6, 102, 103. IDs beyond the level count are ignored.
            if (!out.Add(l < static_cast<int>(ids.size()) ? ids[static_cast<size_t>(l)] : 100 + l))
                return false;
        }
        return true;
    }
    void MapValuesToColorIndices(const float* values, int numValues, const int* positions,
                                 int count, uint16_t* out) const override
    {
        // Counts the calls so a test can tell whether colours were mapped again or reused; the
        // mapping itself stays with the base class.
        ++mapCalls;
        BKPartColorLegend::MapValuesToColorIndices(values, numValues, positions, count, out);
    }

    BKFloatRange range{0.0f, 9.0f};
    int levels = 10;
    int mode = BK_LEGEND_MODE_LEVELS;
    bool logarithmic = false;
    std::vector<int> ids;
    mutable int mapCalls = 0;
};

class FakeViewSettings : public BKPartViewSettings
{
public:
    int GetPartDrawStyle() const override { return drawStyle; }
    int drawStyle = 7;
};

// One object plays both roles: as a frame it returns itself as its frame set, so a part given this
// frame reaches the attributes, legends and settings here.
class FakeFrameSet : public BKPartFrameSet, public BKPartFrame
{
public:
    FakeFrameSet()
    {
        // Each of the four part types starts with one attributes object, at index 0, with
        // everything switched on; a test needing a higher index must append to the list first.
        for (auto& list : attributes)
        {
            list.push_back(std::make_unique<BKFrameSetPartAttributes>());
            BKPartDrawAttributes& d = list.back()->GetDrawAttributes();
            d.SetVisible(true);
            d.SetDisplacements(true);
            d.SetTransformations(true);
        }
    }

    BKFrameSetPartAttributes& Attributes(int partType = 0) { return *attributes[partType][0]; }

    BKPartFrameSet* GetFrameSet() const override { return const_cast<FakeFrameSet*>(this); }
    BKDataFEMModel* GetFEMModel(int) const override { return nullptr; }

    // Returns null for an index outside the list, but partType must be 0 to 3. The frame set keeps
    // ownership of what it returns.
    BKFrameSetPartAttributes* GetPartAttributes(int partType, int index) const override
    {
        const auto& list = attributes[partType];
        return index >= 0 && index < static_cast<int>(list.size())
                   ? list[static_cast<size_t>(index)].get()
                   : nullptr;
    }
    BKPartColorLegend* GetColorLegend(int type, const BKIntPair& ids) const override
    {
        // Recorded before the lookup, so the type is kept even when the request ends in null.
        lastLegendType = type;
        // A scalar legend exists for just one ID pair, {7, 0} by default; another pair gets null,
        // which lets a test play a result without a legend.
        if (type == BK_LEGEND_TYPE_SCALAR_RESULT)
            return ids == scalarIDs ? &scalarLegend : nullptr;
        return type == BK_LEGEND_TYPE_ITEM_COLORS ? &itemLegend : &partLegend;
    }
    int GetNumContourLevels(const BKIntPair&) const override { return contourLevels; }
    float GetOutlineCreaseAngle() const override { return 1.047196f; }
    float GetNormalEdgeThreshold() const override { return 0.5f; }
    bool GetSameNormalPerFace() const override { return false; }
    // Replaces the contents of the caller's array with the listed sets and returns the mode
    // separately, so the two can be set independently.
    int GetSetMode(BKIntArray& visible) const override
    {
        visible.SetCount(0);
        for (int id : visibleSets)
            visible.Add(id);
        return setMode;
    }
    void SetPickLimits(BKPartPickRay&) const override {}
    // An element without an entry in the map returns false and leaves radius untouched.
    bool GetElementExpansionRadius(const BKDataFEMElements&, int element,
                                   float& radius) const override
    {
        const auto it = radii.find(element);
        if (it == radii.end())
            return false;
        radius = it->second;
        return true;
    }

    // Indexed by part type, then by attributes index. The pointers keep each object at its address
    // when a list grows, so attributes already handed out stay valid.
    std::vector<std::unique_ptr<BKFrameSetPartAttributes>> attributes[4];
    BKIntPair scalarIDs{7, 0};
    // The legends are mutable because the const GetColorLegend hands out non-const pointers to
    // them.
    mutable FakeLegend scalarLegend;
    mutable FakeLegend itemLegend;
    mutable FakeLegend partLegend;
    mutable int lastLegendType = -1;
    int contourLevels = 17;
    int setMode = 0;
    std::vector<int> visibleSets;
    std::map<int, float> radii;
};

// Holds one reference to an object made with new and releases it with itself.
template <class T> class Held
{
public:
    Held() = default;
    explicit Held(T* object) : m_p(object) { BKRefCountClass::AddRef(m_p); }
    // Copying is barred because two holders of one counted reference would both release it.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { BKRefCountClass::Release(m_p); }
    void Reset(T* object)
    {
        // The new object is referenced before the old one is released, so resetting to the object
        // already held cannot drop its last reference in between.
        BKRefCountClass::AddRef(object);
        BKRefCountClass::Release(m_p);
        m_p = object;
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }

private:
    T* m_p = nullptr;
};

// One face for MakeIFS. An element of -1 means no element and a face of 255 means no face number.
struct Polygon
{
    std::vector<int> nodes;
    int element = -1;
    int face = 255;
};

// Node i gets the ID 1000 + i when IDs are asked for, so an index mistaken for an ID shows up in a
// test. The caller takes over the new object.
inline BKNodes* MakeNodes(const std::vector<BKVector>& points, bool withIDs)
{
    auto* nodes = new BKNodes(withIDs);
    EXPECT_TRUE(nodes->SetNumNodes(static_cast<int>(points.size())));
    for (size_t i = 0; i < points.size(); ++i)
    {
        (*nodes->GetCoordinates())[static_cast<int>(i)] = points[i];
        if (withIDs)
            (*nodes->GetNodeIDs())[static_cast<int>(i)] = 1000 + static_cast<int>(i);
    }
    // Must follow the loop, since the box is computed from the coordinates.
    nodes->ComputeBoundingBox();
    return nodes;
}

inline BKDisplayNodes* MakeDisplayNodes(const std::vector<BKVector>& points, bool withIDs)
{
    auto* display = new BKDisplayNodes;
    display->SetNodes(MakeNodes(points, withIDs));
    return display;
}

// Runs over the polygons twice: first to size the arrays, then to fill them. A triangle and a quad
// need 2 polygons and 7 corners.
inline BKPartIFS* MakeIFS(const std::vector<Polygon>& polygons)
{
    auto* ifs = new BKPartIFS;
    int total = 0;
    bool withElements = false;
    bool withFaces = false;
    for (const Polygon& p : polygons)
    {
        total += static_cast<int>(p.nodes.size());
        // One polygon with an element is enough to request element indices for the whole set.
        withElements = withElements || p.element >= 0;
        withFaces = withFaces || p.face != 255;
    }
    EXPECT_TRUE(ifs->Allocate(static_cast<int>(polygons.size()), total, withElements, 0, withFaces,
                              false, false));
    for (const Polygon& p : polygons)
    {
        // Numbers the corners within the polygon, 0 to 3 for a quad, next to the node indices. The
        // corner count is passed as eight bits, so a polygon may have at most 255.
        std::vector<int> local(p.nodes.size());
        for (size_t k = 0; k < local.size(); ++k)
            local[k] = static_cast<int>(k);
        EXPECT_TRUE(ifs->AddPolygonIndexed(p.nodes.data(), local.data(),
                                           static_cast<uint8_t>(p.nodes.size()), p.element,
                                           static_cast<uint8_t>(p.face)));
    }
    // The face set leaves out the element index of a polygon without element; here every
    // polygon keeps its slot.
    if (BKIntArray* elementIndices = ifs->GetElementIndexArray())
    {
        // For elements 4, -1, 6 the array ends up as exactly these three entries, so entry i
        // belongs to polygon i.
        elementIndices->SetCount(0);
        for (const Polygon& p : polygons)
            EXPECT_TRUE(elementIndices->Add(p.element));
    }
    ifs->ComputeFixedPolygonSize();
    return ifs;
}

// A scalar data result of the mapping with the values.
inline BKDataPartScalarResult* MakeScalarData(int mapping, const std::vector<float>& values)
{
    auto* data = new BKDataPartScalarResult;
    data->SetMapping(mapping);
    EXPECT_TRUE(data->SetNumResults(static_cast<int>(values.size()), false));
    for (size_t i = 0; i < values.size(); ++i)
        data->SetValue(static_cast<int>(i), values[i]);
    // Comes after the values are written, because the range is derived from them.
    data->ComputeRange();
    return data;
}

inline BKPartScalarResult* MakeScalarResult(const BKIntPair& ids, BKDataPartScalarResult* data)
{
    auto* result = new BKPartScalarResult;
    result->SetResultIDs(ids);
    result->SetDataResult(data);
    return result;
}

// A FEM part of the frame set with display nodes, a face set and, when elements are
// given, a data part on the same nodes.
struct PartFixture
{
    PartFixture(const std::vector<BKVector>& points, const std::vector<Polygon>& polygons,
                const std::vector<elemtest::Element>& elements = {}, bool withNodeIDs = false,
                int partType = BK_PART_TYPE_FEM)
        : display(MakeDisplayNodes(points, withNodeIDs)), ifs(MakeIFS(polygons)),
          part(std::make_unique<BKPart>(partType))
    {
        part->SetIndex(0);
        // The 11 here is the same number the data part gets as its ID below.
        part->SetIDs(BKPartKey(BKIntPair(3, 11), 1, 2));
        part->SetFrame(&frameSet);
        part->SetDisplayNodes(display.get());
        part->SetPartIFS(ifs.get());
        if (!elements.empty())
        {
            dataPart.Reset(new BKDataFEMPart);
            dataPart->SetID(11);
            dataPart->SetElements(elemtest::MakeElements(elements));
            // Data part and display share one node object, so a node index means the same point in
            // both.
            dataPart->SetNodes(display->GetNodes());
            part->SetDataPart(dataPart.get());
        }
        // Runs last, once nodes, faces and any data part are attached.
        part->UpdateBoundingBoxes(true, true, true);
    }

    // Call this only on a fixture built with elements; otherwise dataPart is empty.
    BKDataFEMElements* Elements() const { return dataPart->GetElements(); }
    void SetScalar(int mapping, const std::vector<float>& values)
    {
        scalarData.Reset(MakeScalarData(mapping, values));
        // The result carries the ID pair that GetColorLegend accepts, so scalarLegend is the one
        // found for it.
        scalar.Reset(MakeScalarResult(frameSet.scalarIDs, scalarData.get()));
        part->SetScalarResult(scalar.get());
    }

    FakeFrameSet frameSet;
    Held<BKDisplayNodes> display;
    Held<BKPartIFS> ifs;
    Held<BKDataFEMPart> dataPart;
    Held<BKDataPartScalarResult> scalarData;
    Held<BKPartScalarResult> scalar;
    // Declared last so that it is destroyed first, while the frame set and the held objects it was
    // given still exist.
    std::unique_ptr<BKPart> part;
};

// Two triangles over the unit square in z = 0: (0, 1, 2) and (0, 2, 3).
inline std::vector<BKVector> SquarePoints()
{
    // Both triangles run counter-clockwise seen from positive z. Only the points are returned; the
    // caller supplies the polygons.
    return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
}
} // namespace parttest
