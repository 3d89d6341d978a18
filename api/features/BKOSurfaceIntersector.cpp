/*
 * Finds which edges of a finite element a cut plane or iso surface crosses, and where on each edge
 * the crossing lies. Classification gathers one side bit per corner into a pattern, which a
 * prebuilt table turns into a cut-edge count and mask. The mask in turn selects the case row that
 * gives the joining order of the cut points. For each cut edge, IntersectEdge derives one
 * parameter and interpolates position and mapped values with it. The plane test can also rule out
 * whole boxes before their elements are looked at. Arrays are held by pointer and must outlive the
 * intersector.
 */
#include "BKOSurfaceIntersector.h"

#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFeatureSettings.h"
#include "BKOIntersectionCaseRows.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// The zero denominators of the edge parameter.
constexpr float kTiny = 1e-30f;
// The box test of the plane: below this magnitude of the corner test's terms nothing
// overflows a float; the relative and absolute margins over its rounding.
constexpr double kNoOverflow = 1e37;
// A float's unit in the last place is at most about 1.2e-7 of its value, so three of them (3.6e-7)
// stay below this.
constexpr double kRoundingMargin = 1e-6;
// Keeps the margin above zero when the magnitude itself is zero, as for a plane through a box that
// is just the origin.
constexpr double kTinyMargin = 1e-30;
// The quick test's extra margin, relative to the magnitude, and the largest magnitude for it.
constexpr double kQuickMargin = 1e-5;
// Leaves eight decades below float's largest value, about 3.4e38, for the doubled sums.
constexpr double kQuickLargest = 1e30;

// The case rows spread out so that the mask is the index and no search is needed. A mask without a
// row reads as all -1 with no polygon starts.
struct CaseTable
{
    // Edge numbers run from 0 to 11 and the padding is -1, so a signed byte is enough.
    int8_t edges[BK_INTERSECTION_CASE_ROWS][BK_INTERSECTION_CASE_ROW_LENGTH];
    uint16_t starts[BK_INTERSECTION_CASE_ROWS];
};

// Writes the defaults for all masks first and then copies the listed rows over them; if a mask
// were listed twice, the later row would win.
constexpr CaseTable ExpandCaseRows()
{
    CaseTable table{};
    for (int mask = 0; mask < BK_INTERSECTION_CASE_ROWS; ++mask)
    {
        // The zeros from the initialisation will not do as padding, because 0 is a valid edge
        // number.
        for (int i = 0; i < BK_INTERSECTION_CASE_ROW_LENGTH; ++i)
            table.edges[mask][i] = -1;
        table.starts[mask] = 0;
    }
    for (const BKIntersectionCaseRow& row : BKIntersectionCaseRows)
    {
        for (int i = 0; i < BK_INTERSECTION_CASE_ROW_LENGTH; ++i)
            table.edges[row.mask][i] = row.edges[i];
        table.starts[row.mask] = row.starts;
    }
    return table;
}

// Expanded at compile time, so a row whose mask lies outside the table stops the build instead of
// writing out of bounds.
constexpr CaseTable kCaseTable = ExpandCaseRows();

// The cut edges of every corner pattern of every type (bit i: local node i inside), so
// that classifying an element is one look-up once its corners' sides are known.
struct CornerPatterns
{
    // 256 patterns cover up to eight side nodes, the limit that GetNumSideNodes enforces.
    uint16_t mask[BK_NUM_ELEMENT_TYPES][256];
    uint8_t count[BK_NUM_ELEMENT_TYPES][256];
};

// Tries each pattern of each type and marks the edges whose two ends differ. For a triangle with
// edges 0-1, 1-2 and 2-0, pattern 001 (node 0 inside) cuts edges 0 and 2, giving mask 101 and
// count 2.
CornerPatterns MakeCornerPatterns()
{
    CornerPatterns table{};
    for (int type = 0; type < BK_NUM_ELEMENT_TYPES; ++type)
    {
        const BKElementTypeInfo& info = BKElementTypeTable[type];
        const int local = BKSurfaceIntersector::GetNumSideNodes(type);
        // A type that is not cut has local 0, so the loop is skipped and its entries stay zero.
        for (unsigned pattern = 0; local > 0 && pattern < (1u << local); ++pattern)
        {
            const unsigned corners = (1u << info.m_iNumCornerNodes) - 1;
            // All corners on one side: not cut.
            if ((pattern & corners) == 0 || (pattern & corners) == corners)
                continue;
            for (int k = 0; k < info.m_iNumEdges; ++k)
            {
                const BKElementEdge& edge = info.m_pEdges[k];
                if (((pattern >> edge.m_iNodeA) & 1) != ((pattern >> edge.m_iNodeB) & 1))
                {
                    table.mask[type][pattern] =
                        static_cast<uint16_t>(table.mask[type][pattern] | (1u << k));
                    ++table.count[type][pattern];
                }
            }
        }
    }
    return table;
}

// The element-type table is constant-initialised, so this is ready before any use.
const CornerPatterns kCornerPatterns = MakeCornerPatterns();

// The shared classification over the corners of an element: side (node, indexA, indexB)
// gives each corner's side (2: the corner does not address the intersector's arrays, and
// the element is not cut).
template <class SIDE>
int Classify(const BKDataFEMElements& elements, int element, int* maskOut, int mappingA,
             int mappingB, SIDE side)
{
    // Cleared before the first early return, so a count of 0 comes with an empty mask.
    if (maskOut)
        *maskOut = 0;
    const int type = elements.GetElementType(element);
    const int local = BKSurfaceIntersector::GetNumSideNodes(type);
    if (local <= 0)
        return 0;
    const int* nodes = elements.GetElementNodes(element);
    // Start plus the local number is the connectivity position, the index that mapping 3 uses.
    const int start = elements.GetElementStart(element);
    unsigned pattern = 0;
    for (int i = 0; i < local; ++i)
    {
        const int node = nodes[i];
        const int s =
            side(node, BKSurfaceIntersector::MappedIndex(mappingA, node, element, start + i),
                 BKSurfaceIntersector::MappedIndex(mappingB, node, element, start + i));
        // Must come before the shift below: a 2 shifted by i would set the bit of the next corner.
        if (s == BKSurfaceIntersector::CORNER_UNUSABLE)
            return 0;
        pattern |= static_cast<unsigned>(s) << i;
    }
    return BKSurfaceIntersector::ClassifyCorners(type, pattern, maskOut);
}
} // namespace

// Read a row with i rising until -1 appears; a row that uses all twelve entries has no -1, so stop
// at twelve as well.
int BKGetIntersectionCaseEdge(int mask, int i)
{
    return kCaseTable.edges[mask][i];
}

bool BKIsIntersectionCasePolygonStart(int mask, int i)
{
    // Bit i belongs to entry i: starts of 9 (binary 1001) means that polygons begin at entries 0
    // and 3.
    return (kCaseTable.starts[mask] >> i) & 1;
}

// Keeps the array pointers but copies the box, so the box may be a temporary. The result ids stay
// (-1, -1) until a derived constructor sets them.
BKSurfaceIntersector::BKSurfaceIntersector(const BKFloatArray* valuesA, int mappingA,
                                           const BKVectorArray* vectors,
                                           const BKFloatArray* valuesB, int mappingB,
                                           const BKVectorArray* nodes, const BKBoundingBox* box)
    : m_pValuesA(valuesA), m_pValuesB(valuesB), m_pVectors(vectors), m_ResultIDA(-1, -1),
      m_ResultIDB(-1, -1), m_VectorResultID(-1, -1), m_iMappingA(mappingA), m_iMappingB(mappingB),
      m_pNodes(nodes)
{
    if (box)
        m_NodeBox = *box;
    else
        m_NodeBox.SetUndefined();
}

// The single gate for types: a result above 0 means that the type number is in range, has edges to
// cut and has a pattern that fits the 256-entry tables.
int BKSurfaceIntersector::GetNumSideNodes(int type)
{
    if (type < 0 || type >= BK_NUM_ELEMENT_TYPES)
        return 0;
    const BKElementTypeInfo& info = BKElementTypeTable[type];
    if (info.m_iNumCornerNodes <= 0 || info.m_iNumCornerNodes > 8 || info.m_iNumEdges <= 0 ||
        !info.m_pEdges)
        return 0;
    // Beam_3's one edge runs to its last node, beyond the corner count.
    return type == BK_ELEMENT_BEAM_3 ? info.m_iNumNodes : info.m_iNumCornerNodes;
}

// Indexes the tables unchecked. Classify gets here only with GetNumSideNodes above 0 and one bit
// per side node; a direct caller must keep to the same.
int BKSurfaceIntersector::ClassifyCorners(int type, unsigned pattern, int* mask)
{
    if (mask)
        *mask = kCornerPatterns.mask[type][pattern];
    return kCornerPatterns.count[type][pattern];
}

// Goes through the virtual GetCornerSide, so a derived class that changes only the side of a
// corner is classified correctly without overriding this.
int BKSurfaceIntersector::ClassifyElement(const BKDataFEMElements& elements, int element,
                                          int* mask) const
{
    return Classify(elements, element, mask, m_iMappingA, m_iMappingB,
                    [this](int node, int indexA, int indexB)
                    { return GetCornerSide(node, indexA, indexB); });
}

// Checks the node only. A class whose side depends on the mapped indices has to check those
// itself.
int BKSurfaceIntersector::GetCornerSide(int node, int indexA, int indexB) const
{
    if (node < 0 || node >= GetNumNodes())
        return CORNER_UNUSABLE;
    return IsNodeInside(node, indexA, indexB) ? CORNER_INSIDE : CORNER_OUTSIDE;
}

// A scalar or vector array that is absent counts as valid, since there is nothing to address; the
// coordinates are required. The vectors need only the upper bound because the node was already
// found not negative.
bool BKSurfaceIntersector::IsValidBase(int node, int indexA, int indexB) const
{
    if (!m_pNodes || node < 0 || node >= m_pNodes->GetCount())
        return false;
    if (m_pValuesA && (indexA < 0 || indexA >= m_pValuesA->GetCount()))
        return false;
    if (m_pValuesB && (indexB < 0 || indexB >= m_pValuesB->GetCount()))
        return false;
    return !m_pVectors || node < m_pVectors->GetCount();
}

bool BKSurfaceIntersector::IsValid(int node, int indexA, int indexB) const
{
    return IsValidBase(node, indexA, indexB);
}

// On false the box is left as it was. Without a valid node box the coordinates are walked again on
// each call, as the result is not kept.
bool BKSurfaceIntersector::GetBoundingBox(BKBoundingBox& box) const
{
    if (GetNumNodes() <= 0)
        return false;
    if (m_NodeBox.IsValid())
    {
        box = m_NodeBox;
        return true;
    }
    box.SetUndefined();
    box.Expand(*m_pNodes);
    return true;
}

// With entries 10 and 20 and t = 0.25 this gives 7.5 + 5 = 12.5. For finite entries the ends come
// out exactly at t = 0 and t = 1.
float BKSurfaceIntersector::Interpolate(const BKFloatArray* values, int i0, int i1, float t)
{
    if (!values || i0 < 0 || i1 < 0 || i0 >= values->GetCount() || i1 >= values->GetCount())
        return FLT_MAX;
    const float* v = values->GetData();
    return (1.0f - t) * v[i0] + t * v[i1];
}

// Leaves the direction out, because the two intersectors report different ones for an unreachable
// edge; each caller sets its own.
void BKSurfaceIntersector::SetUndefinedOutputs(BKVector* point, float* valueA, BKVector* vector,
                                               float* valueB, float* t)
{
    if (point)
        point->SetUndefined();
    if (valueA)
        *valueA = FLT_MAX;
    if (valueB)
        *valueB = FLT_MAX;
    if (vector)
        vector->SetUndefined();
    if (t)
        *t = 0.0f;
}

// Takes node numbers, not mapped indices: vectors are stored per node whatever the mappings of A
// and B are.
BKVector BKSurfaceIntersector::InterpolateVector(int node0, int node1, float t) const
{
    BKVector out;
    out.SetUndefined();
    if (!m_pVectors || node0 < 0 || node1 < 0 || node0 >= m_pVectors->GetCount() ||
        node1 >= m_pVectors->GetCount())
        return out;
    const BKVector* v = m_pVectors->GetData();
    return v[node0] * (1.0f - t) + v[node1] * t;
}

// The distance is computed from the stored point and normal, so both must stay declared before it
// in the class. The normal is used at the length given: the distance scales with it, and so do
// both parts of the edge parameter's quotient.
BKPlaneIntersector::BKPlaneIntersector(const BKCutPlaneSettings& definition,
                                       const BKFloatArray* valuesA, int mappingA,
                                       const BKVectorArray* vectors, const BKFloatArray* valuesB,
                                       int mappingB, const BKVectorArray* nodes,
                                       const BKBoundingBox* box)
    : BKSurfaceIntersector(valuesA, mappingA, vectors, valuesB, mappingB, nodes, box),
      m_vPoint(definition.GetPosition()), m_vNormal(definition.GetNormal()),
      m_fD(m_vNormal.Dot(m_vPoint))
{
    m_ResultIDA = definition.GetMapScalarResultID();
    m_ResultIDB = definition.GetContourLinesResultID();
    m_VectorResultID = definition.GetMapVectorResultID();
}

bool BKPlaneIntersector::IsNodeInside(int node, int, int) const
{
    if (!m_pNodes || node < 0 || node >= m_pNodes->GetCount())
        return false;
    return BKCutPlaneTest{m_vNormal, m_fD}.IsInside(m_pNodes->GetData()[node]);
}

// Tests the range itself rather than calling IsNodeInside, which would report a node outside the
// array as outside the plane and let the element be cut.
int BKPlaneIntersector::GetCornerSide(int node, int, int) const
{
    if (node < 0 || node >= GetNumNodes())
        return CORNER_UNUSABLE;
    return BKCutPlaneTest{m_vNormal, m_fD}.IsInside(m_pNodes->GetData()[node]) ? CORNER_INSIDE
                                                                               : CORNER_OUTSIDE;
}

// Hands out the same normal and distance that GetCornerSide uses, so box tests made with it agree
// with the classification.
bool BKPlaneIntersector::GetCutPlaneTest(BKCutPlaneTest& out) const
{
    out = BKCutPlaneTest{m_vNormal, m_fD};
    return true;
}

int BKPlaneIntersector::ClassifyElement(const BKDataFEMElements& elements, int element,
                                        int* mask) const
{
    return Classify(elements, element, mask, m_iMappingA, m_iMappingB,
                    [this](int node, int indexA, int indexB)
                    { return BKPlaneIntersector::GetCornerSide(node, indexA, indexB); });
}

// For normal (0, 0, 1) and d = 5, a box with z from 0 to 4 has centre -3 and reach 2. Its highest
// value is -1, so it cannot be cut. With z from 0 to 6 the range is -5 to 1, and it may be.
bool BKCutPlaneTest::MayCut(const BKBoundingBox& box) const
{
    if (!box.IsValid())
        return false;
    // IsInside compares normal . P, summed in float, with d; its rounding stays below 3
    // units in the last place of the sum of |normal_i P_i| (far below the margin taken
    // here) as long as nothing overflows. Over the box, normal . P lies within the centre's
    // value plus or minus the half extents projected on |normal|, both found in double.
    const float lo[3] = {box.m_vMin.x, box.m_vMin.y, box.m_vMin.z};
    const float hi[3] = {box.m_vMax.x, box.m_vMax.y, box.m_vMax.z};
    const float axes[3] = {normal.x, normal.y, normal.z};
    double centre = -static_cast<double>(d), reach = 0.0, magnitude = std::fabs(d);
    for (int i = 0; i < 3; ++i)
    {
        const double n = axes[i], a = lo[i], b = hi[i];
        centre += n * 0.5 * (a + b);
        reach += std::fabs(n) * 0.5 * (b - a);
        magnitude += std::fabs(n) * std::max(std::fabs(a), std::fabs(b));
    }
    // Written as a negation so that a NaN magnitude also lands here and gets the cautious answer.
    if (!(magnitude < kNoOverflow))
        return true;
    // Grows with the numbers involved: a magnitude of 1000 gives a margin of 0.001.
    const double margin = kRoundingMargin * magnitude + kTinyMargin;
    return !(centre - reach > margin || centre + reach < -margin);
}

// False means that no scaled test exists, not that the box is uncut, and out may then be partly
// written. Scaled::MayCut takes bytes, so 255 steps is the most it can address. With normal (1, 0,
// 0), d = 10, x from 0 to 51 and 255 steps, base is -10 and the x step 0.2; steps 100 to 150 then
// span 10 to 20, clear of the plane.
bool BKCutPlaneTest::ScaleTo(const BKBoundingBox& box, int steps, Scaled& out) const
{
    if (!box.IsValid() || steps < 1)
        return false;
    const float lo[3] = {box.m_vMin.x, box.m_vMin.y, box.m_vMin.z};
    const float hi[3] = {box.m_vMax.x, box.m_vMax.y, box.m_vMax.z};
    const float axes[3] = {normal.x, normal.y, normal.z};
    double base = -static_cast<double>(d), magnitude = std::fabs(d);
    for (int i = 0; i < 3; ++i)
    {
        const double n = axes[i], a = lo[i], b = hi[i];
        if (!std::isfinite(a) || !std::isfinite(b))
            return false;
        base += n * a;
        out.step[i] = static_cast<float>(n * (b - a) / steps);
        magnitude += std::fabs(n) * std::max(std::fabs(a), std::fabs(b));
    }
    // MayCut can answer true at this point, but here there are no usable numbers to hand back, so
    // the caller has to do without the scaled test.
    if (!(magnitude < kNoOverflow))
        return false;
    // The sums in float round a few units in the last place of the magnitude more than
    // IsInside's, the steps' marks hold the box's points to far less.
    out.base = static_cast<float>(base);
    out.margin = static_cast<float>(2.0 * kRoundingMargin * magnitude + kTinyMargin);
    return true;
}

// As with ScaleTo, false says only that the quick test cannot be used and leaves the decision to
// MayCut. The result holds for boxes inside the given one, because the margin is taken from its
// magnitude.
bool BKCutPlaneTest::QuickWithin(const BKBoundingBox& box, Quick& out) const
{
    if (!box.IsValid())
        return false;
    const float lo[3] = {box.m_vMin.x, box.m_vMin.y, box.m_vMin.z};
    const float hi[3] = {box.m_vMax.x, box.m_vMax.y, box.m_vMax.z};
    const float axes[3] = {normal.x, normal.y, normal.z};
    double magnitude = std::fabs(d);
    for (int i = 0; i < 3; ++i)
    {
        if (!std::isfinite(lo[i]) || !std::isfinite(hi[i]) || !std::isfinite(axes[i]))
            return false;
        out.axes[i] = axes[i];
        magnitude += std::fabs(double(axes[i])) * std::max(std::fabs(lo[i]), std::fabs(hi[i]));
    }
    // Far enough from float's range that no sum of the test overflows.
    if (!(magnitude < kQuickLargest))
        return false;
    // Every box inside has at most this magnitude, so MayCut's margin at most twice (the
    // sums are doubled) that of this box; the dozen roundings of the sums in float stay
    // below 2e-6 of it, far inside the extra 1e-5.
    out.twiceD = 2.0f * d;
    // For a magnitude of 1000 this is 0.002 for MayCut's doubled margin plus 0.01 extra, 0.012 in
    // all.
    out.margin = static_cast<float>(2.0 * (kRoundingMargin * magnitude + kTinyMargin) +
                                    kQuickMargin * magnitude + kTinyMargin);
    return true;
}

// Only the nodes are checked up front, since the plane needs nothing else to place the point. A
// bad value index then spoils just its own output, which becomes FLT_MAX.
void BKPlaneIntersector::IntersectEdge(int node0, int node1, int indexA0, int indexA1, int indexB0,
                                       int indexB1, BKVector* point, float* valueA,
                                       BKVector* vector, float* valueB, BKVector* direction,
                                       float* t) const
{
    const int numNodes = GetNumNodes();
    if (node0 < 0 || node1 < 0 || node0 >= numNodes || node1 >= numNodes)
    {
        SetUndefinedOutputs(point, valueA, vector, valueB, t);
        if (direction)
            *direction = m_vNormal;
        return;
    }
    const BKVector& p0 = m_pNodes->GetData()[node0];
    const BKVector edge = m_pNodes->GetData()[node1] - p0;
    float s = m_vNormal.Dot(edge);
    // Avoids dividing by zero for an edge along the plane; if its first node lies exactly in the
    // plane, u becomes 0 and the point is that node.
    if (std::fabs(s) < kTiny)
        s = kTiny;
    // With the plane at z = 5 and the edge from z = 2 to z = 14, s is 12 and u is 3 / 12 = 0.25.
    // Nothing clamps u, so an edge that is not cut gives a point beyond its ends.
    const float u = (m_fD - m_vNormal.Dot(p0)) / s;
    if (point)
        *point = p0 + edge * u;
    if (valueA)
        *valueA = Interpolate(m_pValuesA, indexA0, indexA1, u);
    if (valueB)
        *valueB = Interpolate(m_pValuesB, indexB0, indexB1, u);
    if (vector)
        *vector = InterpolateVector(node0, node1, u);
    if (direction)
        *direction = m_vNormal;
    if (t)
        *t = u;
}

BKIsoSurfaceIntersector::BKIsoSurfaceIntersector(
    const BKIsoSurfaceSettings& definition, const BKFloatArray* isoValues,
    const BKFloatArray* valuesA, int mappingA, const BKVectorArray* vectors,
    const BKFloatArray* valuesB, int mappingB, const BKVectorArray* nodes, const BKBoundingBox* box)
    : BKSurfaceIntersector(valuesA, mappingA, vectors, valuesB, mappingB, nodes, box),
      m_fIsoValue(definition.GetIsoValue()), m_pIsoValues(isoValues),
      m_IsoResultID(definition.GetIsoScalarResultID()), m_vDirection(0.0f, 0.0f, 0.0f)
{
    // The arrays are compared by address: A takes the iso result's id only when it is the very
    // same array, not a copy with equal values.
    m_ResultIDA = valuesA == isoValues ? definition.GetIsoScalarResultID()
                                       : definition.GetMapScalarResultID();
    m_ResultIDB = definition.GetContourLinesResultID();
    m_VectorResultID = definition.GetMapVectorResultID();
}

bool BKIsoSurfaceIntersector::IsNodeInside(int, int indexA, int) const
{
    return m_pIsoValues && indexA >= 0 && indexA < m_pIsoValues->GetCount() &&
           m_pIsoValues->GetData()[indexA] > m_fIsoValue;
}

// The side depends on the value alone, yet the node is checked too, because a cut edge needs its
// coordinates.
int BKIsoSurfaceIntersector::GetCornerSide(int node, int indexA, int) const
{
    if (node < 0 || node >= GetNumNodes() || !m_pIsoValues || indexA < 0 ||
        indexA >= m_pIsoValues->GetCount())
        return CORNER_UNUSABLE;
    return m_pIsoValues->GetData()[indexA] > m_fIsoValue ? CORNER_INSIDE : CORNER_OUTSIDE;
}

// The mapping of A decides what can be cut: with mapping 2 all corners of an element read the same
// value, fall on one side and give no cut.
int BKIsoSurfaceIntersector::ClassifyElement(const BKDataFEMElements& elements, int element,
                                             int* mask) const
{
    return Classify(elements, element, mask, m_iMappingA, m_iMappingB,
                    [this](int node, int indexA, int indexB)
                    { return BKIsoSurfaceIntersector::GetCornerSide(node, indexA, indexB); });
}

void BKIsoSurfaceIntersector::IntersectEdge(int node0, int node1, int indexA0, int indexA1,
                                            int indexB0, int indexB1, BKVector* point,
                                            float* valueA, BKVector* vector, float* valueB,
                                            BKVector* direction, float* t) const
{
    const int numNodes = GetNumNodes();
    const int numValues = m_pIsoValues ? m_pIsoValues->GetCount() : 0;
    // Unlike for the plane, the A indices are checked here as well, because the edge parameter
    // itself comes from the iso values.
    if (node0 < 0 || node1 < 0 || node0 >= numNodes || node1 >= numNodes || indexA0 < 0 ||
        indexA1 < 0 || indexA0 >= numValues || indexA1 >= numValues)
    {
        SetUndefinedOutputs(point, valueA, vector, valueB, t);
        if (direction)
            *direction = BKVector(0.0f, 0.0f, 0.0f);
        return;
    }
    const float a = m_pIsoValues->GetData()[indexA0];
    float delta = m_pIsoValues->GetData()[indexA1] - a;
    if (std::fabs(delta) < kTiny)
        delta = kTiny;
    // For values 10 and 30 and iso value 15, u is 5 / 20 = 0.25.
    const float u = (m_fIsoValue - a) / delta;
    const BKVector& p0 = m_pNodes->GetData()[node0];
    const BKVector edge = m_pNodes->GetData()[node1] - p0;
    if (point)
        *point = p0 + edge * u;
    // Points towards the larger value whichever end is node0, so edges passed in either order give
    // the same direction.
    if (direction)
        *direction = delta > 0.0f ? edge : -edge;
    // When A is the iso array, the value on the surface is known and is returned exactly, without
    // the rounding of an interpolation.
    if (valueA)
        *valueA =
            m_pValuesA == m_pIsoValues ? m_fIsoValue : Interpolate(m_pValuesA, indexA0, indexA1, u);
    if (valueB)
        *valueB = !m_pValuesB                  ? FLT_MAX
                  : m_pValuesB == m_pIsoValues ? m_fIsoValue
                                               : Interpolate(m_pValuesB, indexB0, indexB1, u);
    if (vector)
        *vector = InterpolateVector(node0, node1, u);
    if (t)
        *t = u;
}

// Stricter than the base check, which accepts a missing A: here both A and the iso values must
// exist and hold indexA.
bool BKIsoSurfaceIntersector::IsValid(int node, int indexA, int indexB) const
{
    return IsValidBase(node, indexA, indexB) && m_pValuesA && m_pIsoValues && indexA >= 0 &&
           indexA < m_pValuesA->GetCount() && indexA < m_pIsoValues->GetCount();
}
