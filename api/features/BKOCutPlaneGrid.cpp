// The regular grid of a cut plane: its record, its computation from the cut plane's parts
// (BKDisplayCutPlane::ComputeGrid) and its drawing as lines, vectors and value labels.
#include "BKOCutPlaneGrid.h"

#include "BKOBoundingBox.h"
#include "BKODataResults.h"
#include "BKODisplayFeatures.h"
#include "BKODisplayNodes.h"
#include "BKODrawContext.h"
#include "BKOFeatureManagers.h"
#include "BKOIFSGeometry.h"
#include "BKOIntersection.h"
#include "BKOMath.h"
#include "BKONodes.h"
#include "BKOPart.h"
#include "BKOPartDrawSettings.h"
#include "BKOPartResults.h"
#include "BKOPartServices.h"
#include "BKOVectorDrawer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>
#include <new>

namespace
{
// The grid's vector drawer in a draw context.
constexpr int kGridVectorDrawerID = 200;
// The most polygon nodes the sampling weighs.
constexpr int kMaxWeightedNodes = 16;
// Mappings of a cut part's scalar values: per node, per polygon, per polygon node.
constexpr int kNodeMapping = 1;
constexpr int kPolygonMapping = 6;
constexpr int kPolygonNodeMapping = 7;

// The frame of the plane: F(X) turns the plane onto z = 0 about its point nearest the
// origin, with the grid rotation about the normal.
class PlaneFrame
{
public:
    // n must have length 1: the origin n * (n . p) is the plane's point nearest the world origin
    // only then, and the half-angle-free sines and cosines below assume it too. ComputeGrid
    // normalizes before it builds the frame.
    PlaneFrame(const BKVector& n, const BKVector& p, float rotation)
        : m_origin(n * n.Dot(p)), m_cr(std::cos(rotation)), m_sr(std::sin(rotation))
    {
        // A normal along x has no direction in the yz plane, so the division for m_ca below would
        // be 0 / 0. The turn about x is left out and a quarter turn about y brings the normal onto
        // z.
        if (std::fabs(n.y) < 1e-30f && std::fabs(n.z) < 1e-30f)
        {
            m_ca = 1.0f;
            m_sa = 0.0f;
            m_cb = 0.0f;
            m_sb = n.x > 0.0f ? -1.0f : 1.0f;
            return;
        }
        // The first turn, about x, removes the normal's y part. For n = (0, 0.6, 0.8) this gives
        // m_ca = 0.8 and m_sa = 0.6, and the second turn stays at m_cb = 1, m_sb = 0.
        m_ca = n.z / std::sqrt(n.z * n.z + n.y * n.y);
        float alpha = std::acos(std::clamp(m_ca, -1.0f, 1.0f));
        // acos yields angles from 0 to pi only, so the sign of the angle has to come from n.y.
        if (n.y < 0.0f)
            alpha = -alpha;
        m_sa = std::sin(alpha);
        // l is the normal's z part after the first turn, the length of its yz part. The second
        // turn, about y, then removes x: n = (0.6, 0, 0.8) gives l = 0.8, m_cb = 0.8 and m_sb =
        // -0.6.
        const float l = m_ca * n.z + m_sa * n.y;
        m_cb = l / std::sqrt(l * l + n.x * n.x);
        float beta = std::acos(std::clamp(m_cb, -1.0f, 1.0f));
        if (n.x > 0.0f)
            beta = -beta;
        m_sb = std::sin(beta);
    }

    // For points on the plane z comes out as 0 up to rounding, so callers use x and y alone. The
    // grid rotation comes last, when the normal already lies on z, and so turns the lattice within
    // the plane.
    BKVector ToPlane(const BKVector& x) const
    {
        BKVector v = x - m_origin;
        BKVector::RotateX(&v, m_ca, m_sa);
        BKVector::RotateY(&v, m_cb, m_sb);
        BKVector::RotateZ(&v, m_cr, m_sr);
        return v;
    }
    // The inverse of ToPlane: the same turns in reverse order with negated sines, then the origin
    // added back. A change to the order or signs in one of the two must be mirrored in the other,
    // or grid points leave the plane.
    BKVector ToWorld(const BKVector& u) const
    {
        BKVector v = u;
        BKVector::RotateZ(&v, m_cr, -m_sr);
        BKVector::RotateY(&v, m_cb, -m_sb);
        BKVector::RotateX(&v, m_ca, -m_sa);
        return v + m_origin;
    }

private:
    BKVector m_origin;
    float m_cr, m_sr;
    float m_ca = 1.0f, m_sa = 0.0f, m_cb = 1.0f, m_sb = 0.0f;
};

// One direction of the lattice: point k lies at (k + offset) / factor + base in the plane
// frame, and a plane coordinate x has lattice unit (x - base) * factor.
struct Axis
{
    int count;
    float factor;
    float base;
};

// The lattice along an extent [low, low + length]: points one spacing or more apart, the
// first offset steps in. An extent shorter than a spacing gets one row through its middle.
Axis MakeAxis(float low, float length, float spacing, float offset, int count)
{
    // The points are spread to fill the extent, so the real distance is length / (count - 1), not
    // the spacing asked for. Length 10 with spacing 3 gives count 4 and factor 0.3: points at 0,
    // 3.33, 6.67 and 10 from low, all moved on by offset / factor.
    if (count > 1 && length > 0.0f)
        return {count, static_cast<float>(count - 1) / length, low};
    // Subtracting offset * spacing cancels the offset that the point formula adds, so point 0
    // lands exactly at low + length / 2 whatever the offset. The factor stays finite because
    // ComputeGrid has refused spacings that are not positive.
    return {1, 1.0f / spacing, low + 0.5f * length - offset * spacing};
}

// The scalar values of a cut part with their mapping, and its first node vectors.
struct PartValues
{
    const BKFloatArray* scalars = nullptr;
    int mapping = 0;
    const BKVectorArray* vectors = nullptr;
};

// A part without a scalar result keeps mapping 0, which matches none of the mappings, so
// SamplePolygon leaves its scalars undefined. Further vector results after the first are ignored.
PartValues ValuesOf(const BKPart& part)
{
    PartValues out;
    if (const BKDataPartScalarResult* data =
            BKPartScalarResult::GetDataResult(part.GetScalarResult()))
    {
        out.scalars = data->GetValues();
        out.mapping = data->GetMapping();
    }
    if (part.GetNumVectorResults() > 0)
    {
        const BKDataPartVectorResult* data =
            BKPartVectorResult::GetDataResult(part.GetVectorResult(0));
        out.vectors = data ? data->GetVectors() : nullptr;
    }
    return out;
}

// The scalar and vector of polygon p at point (in the part's coordinates): inverse-distance
// weighted over its first 16 nodes, or the polygon's own value for per-polygon scalars. No
// value is read outside its array (undefined there).
void SamplePolygon(const BKVectorArray& coordinates, const BKPartIFS& ifs, int p,
                   const PartValues& values, const BKVector& point, float* scalar, BKVector* vector)
{
    // The node indices must already be checked against the coordinates; SamplePart does so before
    // it calls here. Scalars and vectors may still be shorter than the coordinates and are checked
    // below.
    const int* nodes = ifs.GetPolygonNodes(p);
    const int n = std::min(ifs.GetPolygonNumNodes(p), kMaxWeightedNodes);
    const int start = ifs.GetPolygonStart(p);
    BKVector positions[kMaxWeightedNodes];
    float scalars[kMaxWeightedNodes];
    BKVector vectors[kMaxWeightedNodes];
    static constexpr int kLocal[kMaxWeightedNodes] = {0, 1, 2,  3,  4,  5,  6,  7,
                                                      8, 9, 10, 11, 12, 13, 14, 15};
    const int numScalars = values.scalars ? values.scalars->GetCount() : 0;
    const int numVectors = values.vectors ? values.vectors->GetCount() : 0;
    // These flags turn false at the first value that is missing and stay false, so one gap makes
    // the whole result undefined instead of weighing the remaining nodes. The local arrays are
    // then partly unfilled and must not be passed on.
    bool scalarsComplete = values.mapping == kNodeMapping || values.mapping == kPolygonNodeMapping;
    bool vectorsComplete = values.vectors != nullptr;
    for (int k = 0; k < n; ++k)
    {
        positions[k] = coordinates[nodes[k]];
        // Values per node are shared between polygons and indexed by node number; values per
        // polygon node lie one after another from the polygon's start. With start 8, the third
        // corner reads slot 10.
        const int slot = values.mapping == kNodeMapping ? nodes[k] : start + k;
        scalarsComplete = scalarsComplete && slot >= 0 && slot < numScalars;
        if (scalarsComplete)
            scalars[k] = (*values.scalars)[slot];
        vectorsComplete = vectorsComplete && nodes[k] < numVectors;
        if (vectorsComplete)
            vectors[k] = (*values.vectors)[nodes[k]];
    }
    float s = FLT_MAX;
    BKVector v;
    v.SetUndefined();
    if (scalarsComplete || vectorsComplete)
        BKInterpolateInverseDistance(positions, kLocal, n, scalarsComplete ? scalars : nullptr,
                                     vectorsComplete ? vectors : nullptr, 1, &point,
                                     scalarsComplete ? &s : nullptr,
                                     vectorsComplete ? &v : nullptr);
    // Per-polygon scalars never pass through the weighting, since scalarsComplete is false for
    // this mapping. Vectors are still interpolated from the nodes.
    if (values.mapping == kPolygonMapping && p < numScalars)
        s = (*values.scalars)[p];
    if (scalar)
        *scalar = s;
    if (vector)
        *vector = v;
}

// Points of the grid inside polygons of one part take the values there.
void SamplePart(const BKPart& part, const PlaneFrame& frame, const Axis& ai, const Axis& aj,
                float offsetI, float offsetJ, BKCutPlaneGrid& grid)
{
    const BKDisplayNodes* drawNodes = part.GetDrawNodes();
    const BKVectorArray* coordinates = drawNodes ? drawNodes->GetCoordinateArray() : nullptr;
    const BKPartIFS* ifs = part.GetPartIFS();
    if (!coordinates || coordinates->GetCount() == 0 || !ifs || ifs->GetNumPolygons() < 1)
        return;
    const PartValues values = ValuesOf(part);
    BKMatrix4 matrix, inverse;
    // With a draw matrix the polygons are placed in the world by it, and grid points go back
    // through its inverse for sampling. If there is no matrix, or it cannot be inverted, both
    // steps are left out together, so the two stay consistent.
    const bool withMatrix = part.GetDrawMatrix(matrix) && matrix.GetInverse(inverse);
    BKVectorArray units;
    if (!units.Alloc(coordinates->GetCount(), -1, true))
        return;
    // All nodes are converted to lattice units once, before the polygon loop. In these units grid
    // point (i, j) lies at (i + offsetI, j + offsetJ), which makes finding the points under a
    // polygon a matter of rounding its bounds.
    for (int i = 0; i < coordinates->GetCount(); ++i)
    {
        BKVector x = (*coordinates)[i];
        if (withMatrix)
            x.TransformPoint(matrix);
        const BKVector f = frame.ToPlane(x);
        units[i] = BKVector((f.x - ai.base) * ai.factor, (f.y - aj.base) * aj.factor, 0.0f);
    }
    const BKVector up(0.0f, 0.0f, 1.0f);
    const int numI = grid.GetNumI(), numJ = grid.GetNumJ();
    for (int p = 0; p < ifs->GetNumPolygons(); ++p)
    {
        const int* nodes = ifs->GetPolygonNodes(p);
        const int n = ifs->GetPolygonNumNodes(p);
        if (n < 1)
            continue;
        float umin = FLT_MAX, umax = -FLT_MAX, vmin = FLT_MAX, vmax = -FLT_MAX;
        // A polygon with a single node index out of range is passed over whole, so neither this
        // loop nor SamplePolygon reads beyond the coordinates.
        bool inRange = true;
        for (int k = 0; k < n; ++k)
        {
            inRange = inRange && nodes[k] >= 0 && nodes[k] < units.GetCount();
            if (!inRange)
                break;
            const BKVector& u = units[nodes[k]];
            umin = std::min(umin, u.x);
            umax = std::max(umax, u.x);
            vmin = std::min(vmin, u.y);
            vmax = std::max(vmax, u.y);
        }
        // The margin of one unit on each side leaves room for the offsets. The condition is
        // written as a negation so that comparisons with NaN also lead to the polygon being
        // skipped.
        if (!inRange || !(umax >= -1.0f && umin <= numI && vmax >= -1.0f && vmin <= numJ))
            continue;
        // The candidate points come from the polygon's bounds rounded outward and clamped to the
        // grid. For offsets strictly between -1 and 1 no point inside the polygon is missed:
        // bounds 2.3 to 4.6 with offset 0.5 give candidates 2 to 5, of which 2, 3 and 4 lie
        // within.
        const int i0 = std::max(0, static_cast<int>(std::floor(umin)));
        const int i1 = std::min(numI - 1, static_cast<int>(std::ceil(umax)));
        const int j0 = std::max(0, static_cast<int>(std::floor(vmin)));
        const int j1 = std::min(numJ - 1, static_cast<int>(std::ceil(vmax)));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
            {
                const int q = i + j * numI;
                // The first polygon that contains a point wins, across parts as well, since the
                // flags are shared by all SamplePart calls for one grid. Testing the flag first
                // also spares the costlier polygon test.
                if (grid.GetFlags()[q] != 0 ||
                    !BKIsPointInPolygon(up, units.GetData(), nodes, n,
                                        BKVector(i + offsetI, j + offsetJ, 0.0f)))
                    continue;
                // A copy, because the grid keeps its points in world coordinates while the
                // sampling needs the part's own.
                BKVector point = grid.GetPoints()[q];
                if (withMatrix)
                    point.TransformPoint(inverse);
                SamplePolygon(*coordinates, *ifs, p, values, point,
                              grid.HasScalars() ? &grid.GetScalars()[q] : nullptr,
                              grid.HasVectors() ? &grid.GetVectors()[q] : nullptr);
                // Set even when the sampled values are undefined: the flag says that the point
                // lies on the cut, not that it has a value. Vector and label drawing therefore
                // test the values separately.
                grid.GetFlags()[q] = 1;
            }
    }
}
} // namespace

// Multiplied in 64 bits, as the product of two int counts can overflow: 50000 by 50000 is
// 2500000000, above INT_MAX, and gives -1.
int64_t BKCutPlaneGrid::PointCount(int numI, int numJ)
{
    if (numI < 1 || numJ < 1)
        return -1;
    const int64_t n = int64_t(numI) * int64_t(numJ);
    return n <= INT_MAX ? n : -1;
}

BKCutPlaneGrid::BKCutPlaneGrid(int numI, int numJ, bool withScalars, bool withVectors)
{
    const int64_t count = PointCount(numI, numJ);
    if (count < 0)
        return;
    const int n = int(count);
    // All or nothing: if one array cannot be had, the others are freed and the constructor returns
    // before the counts are set.
    if (!m_points.Alloc(n, -1, true) || !m_flags.Alloc(n, -1, true) ||
        (withScalars && !m_scalars.Alloc(n, -1, true)) ||
        (withVectors && !m_vectors.Alloc(n, -1, true)))
    {
        m_points.Free();
        m_flags.Free();
        m_scalars.Free();
        m_vectors.Free();
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        // Points start off the cut and undefined; ComputeGrid fills in the positions and
        // SamplePart the flags and values.
        m_points[i].SetUndefined();
        m_flags[i] = 0;
    }
    for (int i = 0; i < m_scalars.GetCount(); ++i)
        m_scalars[i] = FLT_MAX;
    for (int i = 0; i < m_vectors.GetCount(); ++i)
        m_vectors[i].SetUndefined();
    m_iNumI = numI;
    m_iNumJ = numJ;
    m_bWithScalars = withScalars;
    m_bWithVectors = withVectors;
}

bool BKDisplayCutPlane::ComputeGrid(float spacing, bool relativeSpacing, float offsetI,
                                    float offsetJ, float rotation, const BKBoundingBox& box)
{
    // The old grid goes first, so every failure below leaves the cut plane without a grid and not
    // with one that no longer fits its settings.
    SetGrid(nullptr);
    // A copy is normalized; the cut plane's stored normal keeps its length. A zero normal is
    // expected to fail here.
    BKVector n = m_vPlaneNormal;
    if (!n.Normalize() || !std::isfinite(spacing) || !std::isfinite(offsetI) ||
        !std::isfinite(offsetJ) || !std::isfinite(rotation) || !box.IsValid())
        return false;
    const PlaneFrame frame(n, m_vPlanePoint, rotation);

    // The extent of the plane's crossing with the box, in the plane frame.
    BKVector corners[8];
    box.GetCorners(corners);
    // The table relies on the order of GetCorners: 0 to 3 around one face, 4 to 7 around the
    // opposite one, with corner k + 4 joined to corner k.
    static const int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                      {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    const float d = n.Dot(m_vPlanePoint);
    BKVector low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
    for (const auto& edge : kEdges)
    {
        const BKVector& a = corners[edge[0]];
        const BKVector& b = corners[edge[1]];
        // Only edges whose ends have different signs of distance cross the plane, which also
        // leaves out edges parallel to it.
        if (BKSign(n.Dot(a) - d) == BKSign(n.Dot(b) - d))
            continue;
        float denominator = n.Dot(b - a);
        if (std::fabs(denominator) < 1e-30f)
            denominator = 1e-30f;
        // Linear interpolation along the edge: for distances -4 at a and 6 at b the factor is 4 /
        // 10, so the crossing lies 0.4 of the way from a to b.
        const BKVector f = frame.ToPlane(a + (b - a) * ((d - n.Dot(a)) / denominator));
        low.Set(std::min(low.x, f.x), std::min(low.y, f.y), std::min(low.z, f.z));
        high.Set(std::max(high.x, f.x), std::max(high.y, f.y), std::max(high.z, f.z));
    }
    const float w = high.x - low.x, h = high.y - low.y;
    const float m = std::max(w, h);
    // If no edge crosses the plane, low and high keep their start values, w and h are hugely
    // negative and the call fails here. One extent may be 0, which MakeAxis turns into a single
    // row.
    if (!(m > 0.0f))
        return false;
    // A relative spacing is a fraction of the larger extent: 0.1 on a crossing of 20 by 5 becomes
    // 2 and gives 11 by 3 points.
    if (relativeSpacing)
        spacing *= m;
    if (!(spacing > 0.0f) || !std::isfinite(spacing))
        return false;
    // The counts in double, so that no tiny spacing overflows them before they are refused.
    const double ci = std::floor(static_cast<double>(w) / spacing) + 1.0;
    const double cj = std::floor(static_cast<double>(h) / spacing) + 1.0;
    // This must come before the casts to int below: each count is at least 1, so a product within
    // the limit keeps both in range.
    if (ci * cj > static_cast<double>(BKCutPlaneGrid::MAX_COMPUTED_POINTS))
        return false;
    const Axis ai = MakeAxis(low.x, w, spacing, offsetI, static_cast<int>(ci));
    const Axis aj = MakeAxis(low.y, h, spacing, offsetJ, static_cast<int>(cj));

    // One part with a result is enough for the grid to carry that kind of value. Points on parts
    // without it stay undefined.
    bool scalars = false, vectors = false;
    for (int k = 0; k < GetNumParts(); ++k)
    {
        if (const BKPart* part = GetPart(k))
        {
            scalars = scalars || part->GetScalarResult();
            vectors = vectors || part->GetNumVectorResults() > 0;
        }
    }
    std::unique_ptr<BKCutPlaneGrid> grid(new (std::nothrow)
                                             BKCutPlaneGrid(ai.count, aj.count, scalars, vectors));
    if (!grid || !grid->IsValid())
        return BKReportAllocError("BKDisplayCutPlane::ComputeGrid()", "BKOCutPlane", __LINE__);
    // Every lattice point gets its world position, on the cut or not. The formula must agree with
    // the units in SamplePart, where point (i, j) is tested at (i + offsetI, j + offsetJ).
    for (int j = 0; j < aj.count; ++j)
        for (int i = 0; i < ai.count; ++i)
            grid->GetPoints()[i + j * ai.count] = frame.ToWorld(BKVector(
                (i + offsetI) / ai.factor + ai.base, (j + offsetJ) / aj.factor + aj.base, 0.0f));
    for (int k = 0; k < GetNumParts(); ++k)
    {
        if (const BKPart* part = GetPart(k))
            SamplePart(*part, frame, ai, aj, offsetI, offsetJ, *grid);
    }
    SetGrid(grid.release());
    return true;
}

// The three kinds of drawing are independent of one another and each returns at once when the grid
// lacks what it needs. Without vector settings no vectors are drawn, even if the attribute asks
// for them.
void BKCutPlaneGrid::Draw(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings,
                          const BKCutPlanePartAttributes& attributes,
                          const BKPartVectorSettings* vectors, const BKPartScalarFilter* filter,
                          const BKPartColorLegend* legend, float vectorScale) const
{
    if (attributes.m_bDrawGridLines)
        DrawLines(drawContext, viewSettings, attributes);
    if (attributes.m_bDrawGridVectors && vectors)
        DrawVectors(drawContext, *vectors, legend, vectorScale,
                    attributes.GetVectorAttributes().GetDrawVectorArrowHeads());
    // Coloured value labels, as the parts' numeric values are.
    if (attributes.m_bDrawGridLabels)
        DrawLabels(drawContext, viewSettings, filter,
                   attributes.GetFringeAttributes().GetNumericFringeColors() ? legend : nullptr);
}

void BKCutPlaneGrid::DrawLines(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings,
                               const BKCutPlanePartAttributes& attributes) const
{
    if (GetNumPoints() == 0)
        return;
    const BKRGBColor color = viewSettings.GetMeshColor();
    const uint8_t rgb[3] = {color.r, color.g, color.b};
    drawContext.SetColor3ub(rgb);
    drawContext.SetLighting(false);
    // Together with the lift towards the viewer, less-or-equal lets lines pass at the depth of the
    // cut surface they lie on. GL_LESS is put back at the end; colour, lighting and line width
    // stay as set here.
    drawContext.SetDepthFunc(GL_LEQUAL);
    drawContext.SetLineWidth(attributes.GetDrawAttributes().GetMeshLineWidth());
    BKVector lift;
    drawContext.GetDepthOffsetVector(viewSettings.GetMeshFactor(), lift);
    glPushMatrix();
    glTranslatef(lift.x, lift.y, lift.z);
    const bool oneAtATime = viewSettings.GetDrawLinesOneAtATime();
    // Either each segment has its own glBegin/glEnd pair or one pair encloses them all; the two
    // tests around the loop and the two in here must stay complementary, as pairs cannot be
    // nested.
    auto segment = [&](int a, int b)
    {
        if (oneAtATime)
            glBegin(GL_LINES);
        glVertex3fv(&m_points[a].x);
        glVertex3fv(&m_points[b].x);
        if (oneAtATime)
            glEnd();
    };
    if (!oneAtATime)
        glBegin(GL_LINES);
    for (int i = 0; i < m_iNumI; ++i)
        for (int j = 0; j < m_iNumJ; ++j)
        {
            const int p = i + j * m_iNumI;
            if (!m_flags[p])
                continue;
            // Each point links only to its next neighbour in i and in j, so no segment is drawn
            // twice; a full 3 by 2 grid gives 7. The bound on i keeps p + 1 from wrapping to the
            // start of the next row. A segment needs both ends on the cut.
            if (i < m_iNumI - 1 && m_flags[p + 1])
                segment(p, p + 1);
            if (j < m_iNumJ - 1 && m_flags[p + m_iNumI])
                segment(p, p + m_iNumI);
        }
    if (!oneAtATime)
        glEnd();
    glPopMatrix();
    drawContext.SetDepthFunc(GL_LESS);
}

void BKCutPlaneGrid::DrawVectors(BKDrawContext& drawContext, const BKPartVectorSettings& vectors,
                                 const BKPartColorLegend* legend, float vectorScale,
                                 bool arrowHeads) const
{
    if (!m_bWithVectors || GetNumPoints() == 0)
        return;
    // The drawer is kept in the draw context under its ID and found again on later calls. Because
    // it outlives the call, all its settings are applied anew each time.
    auto* drawer = static_cast<BKVectorDrawer*>(
        drawContext.GetContextObject(kGridVectorDrawerID, BK_CTX_OBJ_TYPE_VECTOR_DRAWER));
    if (!drawer)
    {
        drawer =
            new (std::nothrow) BKVectorDrawer(kGridVectorDrawerID, BKString("VD_CUTPLANEGRID"));
        if (!drawer || !drawContext.AddContextObject(drawer))
        {
            // Reached with a null drawer as well, for which delete does nothing. It is deleted
            // here only because the context did not take it.
            delete drawer;
            return;
        }
    }
    drawer->SetLengthFilter(vectors.filter);
    drawer->SetLengthFilterRange(vectors.visibleMin, vectors.visibleMax);
    drawer->SetLengthClamp(vectors.clamp);
    drawer->SetLengthClampRange(vectors.clampMin, vectors.clampMax);
    drawer->SetScaleFactor(vectors.autoScale ? vectors.autoScaleFactor : vectorScale);
    drawer->SetMinimumLength(vectors.nullVectorThreshold * drawContext.GetSceneExtent());
    drawer->SetShortVectorPoints(vectors.nullVectorPoints, vectors.nullVectorPointSize);
    BKApplyVectorSettingsToDrawer(vectors.drawMode, vectors.lineWidth, vectors.vectorType,
                                  vectors.arrowSize, arrowHeads, drawContext, *drawer);
    // Colours by value need scalars in the grid and a legend; otherwise the single colour is set
    // once before drawing begins.
    const bool perPoint = m_bWithScalars && legend && vectors.colorMode == 1;
    if (!perPoint)
        drawer->SetVectorColor(vectors.color, 255);
    if (!drawer->BeginDrawing(drawContext, BK_VD_MODE_AUTO))
        return;
    // 64-bit indices keep the last step from overflowing int on a large grid. The stride must be
    // at least 1 for the loop to end; first index 2 and stride 3 on 10 points draw 2, 5 and 8.
    const int64_t stride = vectors.GetStride();
    for (int64_t at = vectors.GetFirstIndex(); at < GetNumPoints(); at += stride)
    {
        const int p = static_cast<int>(at);
        BKVector v;
        if (!m_flags[p] || BKIsUndefinedVector(m_vectors[p]) ||
            !drawer->TransformVector(m_vectors[p], v))
            continue;
        if (perPoint)
        {
            uint16_t index = 0;
            legend->MapValuesToColorIndices(&m_scalars[p], 1, nullptr, 1, &index);
            drawer->SetVectorColor(legend->GetColorByIndex(index), 255);
        }
        drawer->DrawVector(drawContext, m_points[p], v);
    }
    drawer->EndDrawing(drawContext);
}

void BKCutPlaneGrid::DrawLabels(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings,
                                const BKPartScalarFilter* filter,
                                const BKPartColorLegend* legend) const
{
    if (!m_bWithScalars || GetNumPoints() == 0)
        return;
    BKVector lift;
    drawContext.GetDepthOffsetVector(viewSettings.GetLabelLiftFactor(), lift);
    for (int p = 0; p < GetNumPoints(); ++p)
    {
        const float value = m_scalars[p];
        if (!m_flags[p] || BKIsUndefinedFloat(value))
            continue;
        // Skips values outside the range, or those inside it when the filter is inverted. For a
        // range of 0 to 10, the value 12 is skipped normally and labelled when inverted.
        if (filter && filter->filter && filter->range.ContainsApprox(value) == filter->inverted)
            continue;
        BKRGBColor colour;
        if (legend)
        {
            uint16_t index = 0;
            legend->MapValuesToColorIndices(&value, 1, nullptr, 1, &index);
            colour = legend->GetColorByIndex(index);
        }
        drawContext.AddNumberLabel(value, m_points[p] + lift, legend ? &colour : nullptr);
    }
    // The labels are collected first and drawn in one go, then cleared so that a later DrawLabels
    // on this context does not repeat them.
    drawContext.DrawLabels();
    drawContext.ClearLabels();
}
