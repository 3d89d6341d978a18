// The scene features a FEM display part contributes to in its frame: the cut by a plane and
// the iso surface of its elements as new parts, and its results resampled onto a cut
// surface. The part works in its own coordinates, so a part drawn with a matrix is cut and
// sampled where it is seen.
#include "BKOPart.h"

#include "BKODataResults.h"
#include "BKODisplayNodes.h"
#include "BKOFEMPart.h"
#include "BKOFeatureSettings.h"
#include "BKOIFSGeometry.h"
#include "BKOIntersectionSurface.h"
#include "BKONodes.h"
#include "BKOPartDrawSettings.h"
#include "BKOPartResults.h"
#include "BKOPartServices.h"

#include <cfloat>
#include <memory>
#include <new>

namespace
{
constexpr int kNodeMapping = 1;
constexpr int kElementMapping = 2;
constexpr int kElementNodeMapping = 3;
// No mapping: the intersector finds no index for the values.
constexpr int kNoMapping = 99;

// Values of a result and the mapping they come in.
struct MappedValues
{
    const BKFloatArray* values = nullptr;
    int mapping = kNoMapping;
};

// The mapped scalar of a cut plane: its own values, or its node values when it has none
// of its own or perNode asks for them (and they exist).
MappedValues ScalarValues(const BKDataPartScalarResult* result, bool perNode)
{
    MappedValues out;
    if (!result)
        return out;
    const BKFloatArray* nodeValues = result->GetValueArrayConst(kNodeMapping);
    if ((perNode || !result->GetValues()) && nodeValues)
        return {nodeValues, kNodeMapping};
    if (result->GetValues())
        return {result->GetValues(), result->GetMapping()};
    return out;
}

// Contour values: the node values, else the element values of an element result.
MappedValues ContourValues(const BKDataPartScalarResult* result)
{
    if (!result)
        return {};
    if (const BKFloatArray* nodeValues = result->GetValueArrayConst(kNodeMapping))
        return {nodeValues, kNodeMapping};
    if (result->GetMapping() == kElementMapping && result->GetValues())
        return {result->GetValues(), kElementMapping};
    return {};
}

// The per-element flag bytes of a face set, which the element filter reads.
const BKUbyteArray* ElementFlags(const BKPartIFS* ifs)
{
    return ifs && ifs->GetIFS() ? ifs->GetIFS()->m_pElementState : nullptr;
}

const BKVectorArray* NodeVectors(BKDataPartVectorResult* result)
{
    return result ? result->GetVectorArray(kNodeMapping) : nullptr;
}

// A display part's result over the data result (a new empty one when data is null); null
// when memory runs out.
template <class RESULT, class DATA> RESULT* NewResult(DATA* data, const BKIntPair& ids)
{
    auto* result = new (std::nothrow) RESULT;
    if (!result)
        return nullptr;
    if (!data)
        data = new (std::nothrow) DATA;
    if (!data)
    {
        delete result;
        return nullptr;
    }
    result->SetDataResult(data);
    result->SetResultIDs(ids);
    return result;
}

// The display part of an extracted surface; null when memory runs out.
BKPart* MakeSurfacePart(const BKIntersectionSurface& surface, const BKMatrix4* matrix)
{
    std::unique_ptr<BKPart> part(new (std::nothrow) BKPart(surface.m_ucPartType));
    auto* displayNodes = part ? new (std::nothrow) BKDisplayNodes : nullptr;
    if (!displayNodes)
        return nullptr;
    part->SetDisplayNodes(displayNodes);
    displayNodes->SetNodes(surface.m_pNodes);
    part->SetPartIFS(surface.m_pIFS);
    const int numPolygons = surface.m_pIFS->GetNumPolygons();
    const bool normals =
        surface.m_ucPartType == BK_PART_TYPE_CUT_PLANE
            ? displayNodes->ComputeNormals(surface.m_vNormal, numPolygons)
            : surface.m_pIFS->CreateFromElements(displayNodes, 0, nullptr, FLT_MAX);
    if (!normals)
        return nullptr;
    if (surface.m_pScalar)
    {
        BKPartScalarResult* result =
            NewResult<BKPartScalarResult>(surface.m_pScalar, surface.m_ScalarResultID);
        if (!result)
            return nullptr;
        part->SetScalarResult(result);
    }
    if (surface.m_pContour)
    {
        BKPartContourLines* lines =
            NewResult<BKPartContourLines>(surface.m_pContour, surface.m_ContourResultID);
        if (!lines)
            return nullptr;
        part->SetContourLines(lines);
    }
    if (surface.m_pVectors)
    {
        BKPartVectorResult* vectors =
            NewResult<BKPartVectorResult>(surface.m_pVectors, surface.m_VectorResultID);
        if (!vectors || part->AddVectorResult(vectors) < 0)
            return nullptr;
    }
    if (matrix)
        part->SetMatrix(matrix);
    return part.release();
}

// A carpet plot: every node moves along the unit normal by its vector's component along
// it, scaled as the frame set draws the vectors; the normals follow the moved polygons.
bool LiftCarpet(BKPart& part, const BKVector& planeNormal, const BKPartFrameSet* frameSet,
                const BKIntPair& vectorIDs)
{
    BKPartVectorSettings settings;
    if (!frameSet || part.GetNumVectorResults() < 1 ||
        !frameSet->GetVectorSettings(vectorIDs, settings))
        return true;
    const BKPartVectorResult* result = part.GetVectorResult(0);
    const BKDataPartVectorResult* data = BKPartVectorResult::GetDataResult(result);
    const BKVectorArray* vectors = data ? data->GetVectors() : nullptr;
    BKNodes* nodes = BKDisplayNodes::GetNodes(part.GetDisplayNodes());
    BKVectorArray* points = nodes ? nodes->GetCoordinates() : nullptr;
    BKVector n = planeNormal;
    if (!vectors || !points || !n.Normalize())
        return true;
    const float scale = settings.autoScale ? settings.autoScaleFactor
                                           : settings.scaleFactor * result->GetScaleFactor();
    const int count =
        points->GetCount() < vectors->GetCount() ? points->GetCount() : vectors->GetCount();
    for (int i = 0; i < count; ++i)
    {
        const BKVector& v = (*vectors)[i];
        if (!BKIsUndefinedVector(v))
            (*points)[i] += n * (v.Dot(n) * scale);
    }
    nodes->MarkStale();
    nodes->ComputeBoundingBox();
    return part.GetPartIFS()->CreateFromElements(part.GetDisplayNodes(), 0, nullptr, FLT_MAX);
}
} // namespace

BKPart* BKPart::CreateCutPlanePart(const BKCutPlaneSettings& definition) const
{
    const BKNodes* drawn = BKDisplayNodes::GetNodes(GetDrawNodes());
    if (!m_pDataPart || !m_pFrame || !drawn || (m_pPartIFS && m_pPartIFS->GetNumPolygons() == 0))
        return nullptr;
    const MappedValues scalar = ScalarValues(
        m_pFrame->GetDataPartScalarResult(m_partKey, definition.GetMapScalarResultID()),
        definition.GetUsePerNodeScalarResult());
    const MappedValues contour = ContourValues(
        m_pFrame->GetDataPartScalarResult(m_partKey, definition.GetContourLinesResultID()));
    const BKVectorArray* vectors = NodeVectors(
        m_pFrame->GetDataPartVectorResult(m_partKey, definition.GetMapVectorResultID()));

    BKCutPlaneSettings plane(definition);
    BKMatrix4 drawMatrix, inverse;
    const bool withMatrix = GetDrawMatrix(drawMatrix) && drawMatrix.GetInverse(inverse);
    if (withMatrix)
    {
        BKVector point = plane.GetPosition(), normal = plane.GetNormal();
        point.TransformPoint(inverse);
        normal.TransformVector(inverse);
        plane.SetPosition(point);
        plane.SetNormal(normal);
    }
    BKIntersectionSurface surface;
    const BKUbyteArray* flags = ElementFlags(m_pPartIFS);
    if (!m_pDataPart->CreateCutPlaneSurface(surface, plane, scalar.mapping, *drawn, flags,
                                            scalar.values, vectors, contour.mapping,
                                            contour.values))
        return nullptr;
    BKPart* part = MakeSurfacePart(surface, withMatrix ? &drawMatrix : nullptr);
    if (!part)
    {
        BKReportAllocError("BKPart::CreateCutPlanePart()", __FILE__, __LINE__);
        return nullptr;
    }
    if (definition.GetVectorResultAsDisplacement() &&
        !LiftCarpet(*part, plane.GetNormal(), GetFrameSet(), definition.GetMapVectorResultID()))
    {
        delete part;
        BKReportAllocError("BKPart::CreateCutPlanePart()", __FILE__, __LINE__);
        return nullptr;
    }
    return part;
}

BKPart* BKPart::CreateIsoSurfacePart(const BKIsoSurfaceSettings& definition) const
{
    const BKNodes* drawn = BKDisplayNodes::GetNodes(GetDrawNodes());
    if (!m_pDataPart || !m_pFrame || !drawn || (m_pPartIFS && m_pPartIFS->GetNumPolygons() == 0))
        return nullptr;
    const BKDataPartScalarResult* iso =
        m_pFrame->GetDataPartScalarResult(m_partKey, definition.GetIsoScalarResultID());
    if (!iso)
        return nullptr;
    int mapping = kNodeMapping;
    const BKFloatArray* isoValues = nullptr;
    for (int m : {kNodeMapping, kElementMapping, kElementNodeMapping})
    {
        if ((isoValues = iso->GetValueArrayConst(m)) != nullptr)
        {
            mapping = m;
            break;
        }
    }
    if (!isoValues)
        return nullptr;
    const BKDataPartScalarResult* mapped =
        m_pFrame->GetDataPartScalarResult(m_partKey, definition.GetMapScalarResultID());
    const BKFloatArray* mappedValues = mapped ? mapped->GetValueArrayConst(mapping) : nullptr;
    const MappedValues contour = ContourValues(
        m_pFrame->GetDataPartScalarResult(m_partKey, definition.GetContourLinesResultID()));
    const BKVectorArray* vectors = NodeVectors(
        m_pFrame->GetDataPartVectorResult(m_partKey, definition.GetMapVectorResultID()));

    BKIntersectionSurface surface;
    const BKUbyteArray* flags = ElementFlags(m_pPartIFS);
    if (!m_pDataPart->CreateIsoSurface(surface, definition, mapping, *drawn, isoValues, flags,
                                       mappedValues, vectors, contour.mapping, contour.values))
        return nullptr;
    BKMatrix4 drawMatrix;
    const bool withMatrix = GetDrawMatrix(drawMatrix);
    BKPart* part = MakeSurfacePart(surface, withMatrix ? &drawMatrix : nullptr);
    if (!part)
        BKReportAllocError("BKPart::CreateIsoSurfacePart()", __FILE__, __LINE__);
    return part;
}

bool BKPart::ResampleResultsToPart(const BKCutSurfaceSettings& definition, BKPart& cutSurface) const
{
    const BKNodes* drawn = BKDisplayNodes::GetNodes(GetDrawNodes());
    const BKNodes* targetNodes = BKDisplayNodes::GetNodes(cutSurface.GetDisplayNodes());
    if (!m_pDataPart || !m_pFrame || !drawn || !targetNodes || !targetNodes->GetCoordinates())
        return false;
    const BKDataPartScalarResult* scalar =
        m_pFrame->GetDataPartScalarResult(m_partKey, definition.GetMapScalarResultID());
    const BKDataPartScalarResult* contour =
        m_pFrame->GetDataPartScalarResult(m_partKey, definition.GetContourLinesResultID());
    const BKDataPartVectorResult* vector =
        m_pFrame->GetDataPartVectorResult(m_partKey, definition.GetMapVectorResultID());

    // The surface's nodes go to the world by the definition's matrix and from there into
    // this part's own coordinates by the inverse of its draw matrix.
    BKMatrix4 matrix = definition.GetMatrix();
    BKMatrix4 drawMatrix, inverse;
    if (GetDrawMatrix(drawMatrix) && drawMatrix.GetInverse(inverse))
    {
        BKMatrix4 toPart;
        toPart.SetProduct(inverse, matrix);
        matrix = toPart;
    }
    const BKMatrix4* placement = matrix.IsIdentity() ? nullptr : &matrix;

    // The targets are made on first use; the resampling sizes them to the surface's nodes.
    const BKIntPair none(-1, -1);
    if (scalar && !cutSurface.GetScalarResult())
    {
        BKPartScalarResult* result =
            NewResult<BKPartScalarResult>(static_cast<BKDataPartScalarResult*>(nullptr), none);
        if (!result)
            return BKReportAllocError("BKPart::ResampleResultsToPart()", __FILE__, __LINE__);
        cutSurface.SetScalarResult(result);
    }
    if (contour && !cutSurface.GetContourLines())
    {
        BKPartContourLines* lines =
            NewResult<BKPartContourLines>(static_cast<BKDataPartScalarResult*>(nullptr), none);
        if (!lines)
            return BKReportAllocError("BKPart::ResampleResultsToPart()", __FILE__, __LINE__);
        cutSurface.SetContourLines(lines);
    }
    if (vector && cutSurface.GetNumVectorResults() == 0)
    {
        BKPartVectorResult* result =
            NewResult<BKPartVectorResult>(static_cast<BKDataPartVectorResult*>(nullptr), none);
        if (!result)
            return BKReportAllocError("BKPart::ResampleResultsToPart()", __FILE__, __LINE__);
        BKPartVectorResult::GetDataResult(result)->SetMapping(kNodeMapping);
        if (cutSurface.AddVectorResult(result) < 0)
            return false;
    }
    BKPartScalarResult* scalarTarget = cutSurface.GetScalarResult();
    BKPartContourLines* contourTarget = cutSurface.GetContourLines();
    BKPartVectorResult* vectorTarget =
        cutSurface.GetNumVectorResults() > 0 ? cutSurface.GetVectorResult(0) : nullptr;
    if (!m_pDataPart->ResampleResults(*targetNodes->GetCoordinates(), placement, scalar,
                                      BKPartScalarResult::GetDataResult(scalarTarget), contour,
                                      BKPartContourLines::GetDataResult(contourTarget), vector,
                                      BKPartVectorResult::GetDataResult(vectorTarget), drawn))
        return false;
    for (BKDataPartScalarResult* data : {BKPartScalarResult::GetDataResult(scalarTarget),
                                         BKPartContourLines::GetDataResult(contourTarget)})
    {
        if (data)
        {
            data->SetMapping(kNodeMapping);
            data->ComputeRange();
        }
    }
    if (BKDataPartVectorResult* data = BKPartVectorResult::GetDataResult(vectorTarget))
        data->ComputeRange();
    if (scalarTarget)
        scalarTarget->SetResultIDs(definition.GetMapScalarResultID());
    if (contourTarget)
        contourTarget->SetResultIDs(definition.GetContourLinesResultID());
    if (vectorTarget)
        vectorTarget->SetResultIDs(definition.GetMapVectorResultID());
    return true;
}
