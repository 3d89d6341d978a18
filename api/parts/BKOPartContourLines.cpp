// Contour lines of a display part: segments on its surface where a scalar result crosses
// the contour values, from node values and from element-node values.
#include "BKOPartResults.h"

#include "BKODataResults.h"
#include "BKOFEMElements.h"
#include "BKOIFSGeometry.h"
#include "BKOMath.h"
#include "BKOPartServices.h"
#include "BKOPartShared.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <vector>

// Turns a scalar result on a part's polygons into coloured line segments, kept in two sets: one
// from node values, one from element-node values. ComputeContourLines needs SetDataResult to have
// supplied a result first; it spreads the values into one buffer with an entry per polygon corner
// and hands that to ComputeLinesForValues once per kind of value. That method derives the contour
// values from the legend, cuts each polygon into triangles and appends two points and one colour
// value per segment.
BKPartContourLines::BKPartContourLines() : m_pDataResult(nullptr), m_iIFSSerial(-1)
{
    SetClassName("BKPartContourLines");
}

BKPartContourLines::~BKPartContourLines()
{
    BKRefCountClass::Release(m_pDataResult);
}

// Returns null when memory runs out. The line arrays are copied, while the data result is passed
// on by pointer.
BKPartContourLines* BKPartContourLines::Clone() const
{
    BKPartContourLines* copy = new (std::nothrow) BKPartContourLines();
    if (!copy)
        return nullptr;
    copy->SetResultIDs(GetResultIDs());
    copy->m_nodeLinePoints = m_nodeLinePoints;
    copy->m_nodeLineValues = m_nodeLineValues;
    copy->m_elementNodeLinePoints = m_elementNodeLinePoints;
    copy->m_elementNodeLineValues = m_elementNodeLineValues;
    // Array assignment returns no status here, so a differing count is how a failed copy is
    // noticed.
    if (copy->m_nodeLinePoints.GetCount() != m_nodeLinePoints.GetCount() ||
        copy->m_nodeLineValues.GetCount() != m_nodeLineValues.GetCount() ||
        copy->m_elementNodeLinePoints.GetCount() != m_elementNodeLinePoints.GetCount() ||
        copy->m_elementNodeLineValues.GetCount() != m_elementNodeLineValues.GetCount())
    {
        delete copy;
        return nullptr;
    }
    copy->SetDataResult(m_pDataResult);
    return copy;
}

// The destructor releases this pointer, so it is set through BKSetShared and not by plain
// assignment.
void BKPartContourLines::SetDataResult(BKDataPartScalarResult* result)
{
    BKSetShared(m_pDataResult, result);
}

// Gives 99 as the mapping when no result is set.
int BKPartContourLines::GetResultMapping() const
{
    return m_pDataResult ? m_pDataResult->GetMapping() : 99;
}

bool BKPartContourLines::ComputeContourLines(int numContourLevels, const BKPartColorLegend& legend,
                                             const BKPartIFS& ifs, const BKVectorArray& coordinates,
                                             const BKDataFEMElements* elements,
                                             const BKUbyteArray* polygonFlags, uint8_t flagMask)
{
    // A part without polygons counts as success even when no result is set; with polygons, a
    // missing result is a failure.
    if (ifs.GetNumPolygons() <= 0)
        return true;
    const int numCorners = ifs.GetNumPolygonNodes();
    if (numCorners <= 0 || !m_pDataResult)
        return false;
    std::vector<float> corners;
    try
    {
        // Corners without a value stay undefined and keep their triangles out.
        corners.assign(static_cast<size_t>(numCorners), FLT_MAX);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    bool ok = true;
    const BKIntArray& connectivity = ifs.GetConnectivity();
    const BKFloatArray* nodeValues = m_pDataResult->GetValueArrayConst(1);
    if (nodeValues)
    {
        for (int c = 0; c < numCorners; ++c)
        {
            const int node = connectivity[c];
            // A node index outside the value array leaves its corner undefined.
            if (node >= 0 && node < nodeValues->GetCount())
                corners[static_cast<size_t>(c)] = (*nodeValues)[node];
        }
        // The call stands before ok in the expression, so it runs whatever ok holds; the
        // element-node pass below relies on this to run after a failed node pass.
        ok = ComputeLinesForValues(numContourLevels, legend, ifs, coordinates, corners.data(),
                                   m_nodeLinePoints, m_nodeLineValues, polygonFlags, flagMask) &&
             ok;
    }
    const BKFloatArray* elementNodeValues = m_pDataResult->GetValueArrayConst(3);
    // The corner buffer is not reset here: a corner that finds no element-node value keeps the
    // node value from the pass above, or stays undefined if there was none.
    if (elementNodeValues && elements)
    {
        const int numElements = elements->GetNumElements();
        for (int p = 0; p < ifs.GetNumPolygons(); ++p)
        {
            const int e = ifs.GetElementIndex(p);
            const int n = ifs.GetPolygonNumNodes(p);
            if (e < 0 || e >= numElements || n < 1)
                continue;
            const int start = ifs.GetPolygonStart(p);
            const int* nodes = ifs.GetPolygonNodes(p);
            const int* elementNodes = elements->GetElementNodes(e);
            const int count = elements->GetNumElementNodes(e);
            const int elementStart = elements->GetElementStart(e);
            // Element-node values are stored in the element's node order, so each polygon corner
            // is looked up by node number. With elementStart 8 and element nodes 5, 6, 7, 9, a
            // corner at node 7 matches l = 2 and takes value 10.
            for (int k = 0; k < n; ++k)
            {
                // The last occurrence of a repeated node wins.
                for (int l = 0; l < count; ++l)
                {
                    const int position = elementStart + l;
                    if (elementNodes[l] == nodes[k] && position < elementNodeValues->GetCount())
                        corners[static_cast<size_t>(start + k)] = (*elementNodeValues)[position];
                }
            }
        }
        ok = ComputeLinesForValues(numContourLevels, legend, ifs, coordinates, corners.data(),
                                   m_elementNodeLinePoints, m_elementNodeLineValues, polygonFlags,
                                   flagMask) &&
             ok;
    }
    return ok;
}

namespace
{
// One contour: value decides where the line runs, colorValue is what is stored with its segments.
struct ContourValue
{
    float value;
    float colorValue;
};

bool IsNodeInRange(int node, const BKVectorArray& coordinates)
{
    return node >= 0 && node < coordinates.GetCount();
}
} // namespace

// Replaces the contents of points and values. cornerValues is indexed by polygon start plus
// corner, not by node, so neighbouring polygons may hold different values at a shared node.
bool BKPartContourLines::ComputeLinesForValues(
    int numContourLevels, const BKPartColorLegend& legend, const BKPartIFS& ifs,
    const BKVectorArray& coordinates, const float* cornerValues, BKVectorArray& points,
    BKFloatArray& values, const BKUbyteArray* polygonFlags, uint8_t flagMask)
{
    const int numPolygons = ifs.GetNumPolygons();
    if (numPolygons <= 0)
        return true;
    points.SetCount(0);
    values.SetCount(0);
    // Reserves room for one segment per polygon as a first guess; addSegment grows the arrays
    // beyond that.
    if (!points.Alloc(2 * numPolygons) || !values.Alloc(numPolygons))
        return false;

    int c = numContourLevels;
    // A negative count asks for the legend's own levels. Contours lie on the boundaries between
    // levels, so 4 levels give 3 contours. Without at least two levels in that mode the count
    // stays negative and the method fails below.
    const bool fromLevels =
        c < 0 && legend.GetLegendMode() == BK_LEGEND_MODE_LEVELS && legend.GetNumLevels() >= 2;
    if (fromLevels)
        c = legend.GetNumLevels() - 1;
    if (c < 1)
        return false;
    std::vector<ContourValue> contours;
    try
    {
        contours.resize(static_cast<size_t>(c));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    const BKFloatRange range = legend.GetRange();
    for (int l = 0; l < c; ++l)
    {
        ContourValue& contour = contours[static_cast<size_t>(l)];
        if (fromLevels)
        {
            const BKFloatRange level = legend.GetLevelRange(l);
            contour.value = level.maximum;
            // The line lies on the level's upper bound, which the next level may share, so the
            // colour is taken just inside: a level from 10 to 20 draws at 20 with colour value
            // 19.9.
            contour.colorValue = level.minimum + 0.99f * (level.maximum - level.minimum);
        }
        else
        {
            // Starts at the minimum and leaves out the maximum: a range of 0 to 100 with c = 4
            // gives 0, 25, 50 and 75.
            contour.value = range.minimum + l * (range.maximum - range.minimum) / c;
            contour.colorValue = contour.value;
        }
    }

    // Checked because the legend may supply values in another order; the binary search and the
    // early break below are valid only for sorted ones.
    const bool ascending = std::is_sorted(contours.begin(), contours.end(),
                                          [](const ContourValue& a, const ContourValue& b)
                                          { return a.value < b.value; });
    bool ok = true;
    // Segment i owns points 2i and 2i + 1 and value i. One failed append makes the whole method
    // return false, though later segments are still tried.
    const auto addSegment = [&](const BKVector& a, const BKVector& b, float value)
    {
        ok = points.SetGrow(points.GetCount(), a) && points.SetGrow(points.GetCount(), b) &&
             values.SetGrow(values.GetCount(), value) && ok;
    };
    for (int p = 0; p < numPolygons; ++p)
    {
        // One flag bit in common with the mask hides the polygon; polygons beyond the end of the
        // flag array are drawn.
        if (polygonFlags && p < polygonFlags->GetCount() && ((*polygonFlags)[p] & flagMask) != 0)
            continue;
        const int size = ifs.GetPolygonNumNodes(p);
        if (size < 3)
            continue;
        const int start = ifs.GetPolygonStart(p);
        const int* nodes = ifs.GetPolygonNodes(p);
        // Splits the polygon into a fan around corner 0: a quad gives the triangles 0, 1, 2 and 0,
        // 2, 3.
        for (int k = 2; k < size; ++k)
        {
            const int corner[3] = {0, k - 1, k};
            float v[3];
            BKVector pt[3];
            bool usable = true;
            for (int j = 0; j < 3; ++j)
            {
                v[j] = cornerValues[start + corner[j]];
                const int node = nodes[corner[j]];
                // An undefined value would be interpolated as the huge number it holds.
                if (BKIsUndefinedFloat(v[j]) || std::isnan(v[j]) ||
                    !IsNodeInRange(node, coordinates))
                {
                    usable = false;
                    break;
                }
                pt[j] = coordinates[node];
            }
            // Only this triangle is dropped: in a quad, a bad corner 3 still leaves triangle 0, 1,
            // 2.
            if (!usable)
                continue;
            const float lo = std::min({v[0], v[1], v[2]});
            const float hi = std::max({v[0], v[1], v[2]});
            // Ascending contour values are searched from the first one not below lo.
            auto first = contours.begin();
            if (ascending)
                first = std::lower_bound(contours.begin(), contours.end(), lo,
                                         [](const ContourValue& contour, float v)
                                         { return contour.value < v; });
            for (auto it = first; it != contours.end(); ++it)
            {
                const ContourValue& contour = *it;
                const float b = contour.value;
                if (b > hi && ascending)
                    break;
                // Needed for unsorted contours, where neither the search nor the break has
                // narrowed the range.
                if (b < lo || b > hi)
                    continue;
                BKVector found[2];
                int numFound = 0;
                bool wholeEdge = false;
                for (int m = 0; m < 3 && !wholeEdge; ++m)
                {
                    const int n = (m + 1) % 3;
                    const float edgeMin = std::min(v[m], v[n]);
                    const float edgeMax = std::max(v[m], v[n]);
                    // The lower end counts and the upper does not, so a contour through a corner
                    // is not found twice. With values 0, 10, 20 and contour 10, edge 0-1 is
                    // skipped, edge 1-2 gives corner 1 and edge 2-0 gives its midpoint. An edge
                    // lying exactly on the contour is skipped too; its line comes from the other
                    // two edges, and only if the third corner is higher.
                    if (!(edgeMin <= b && b < edgeMax))
                        continue;
                    // With nearly equal end values the division below would be ill-conditioned, so
                    // the entire edge becomes the segment and ends the search for this contour in
                    // this triangle.
                    if (BKIsEqualRelative(edgeMin, edgeMax))
                    {
                        addSegment(pt[m], pt[n], contour.colorValue);
                        wholeEdge = true;
                    }
                    else if (numFound < 2)
                        found[numFound++] = pt[m] + (pt[n] - pt[m]) * ((b - v[m]) / (v[n] - v[m]));
                }
                if (!wholeEdge && numFound == 2)
                    addSegment(found[0], found[1], contour.colorValue);
            }
        }
    }
    // Sizes both arrays to what was really appended, since the reservation was only an estimate.
    points.Resize(points.GetCount());
    values.Resize(values.GetCount());
    return ok;
}
