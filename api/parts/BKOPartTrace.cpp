// BKPart: locating points in the part's elements and stepping a particle through them with a
// tracing method. A part drawn with a matrix is traced in its own coordinates: the start is
// moved in by the inverse matrix, the points out by the matrix.
#include "BKOPart.h"

#include "BKOBBTree.h"
#include "BKODisplayNodes.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKONodes.h"
#include "BKOPartDrawSettings.h"
#include "BKOPartServices.h"
#include "BKOParticleTraceMethods.h"

#include <cfloat>

bool BKPart::LocateElement(const BKVector& point, int& element, int& face, float threshold,
                           float& distance, bool useTree, int excludedElement) const
{
    element = -1;
    face = -1;
    const BKDataFEMElements* elements = GetDataElements();
    const BKNodes* nodes = BKDisplayNodes::GetNodes(GetDrawNodes());
    if (!elements || !nodes)
        return false;
    BKVector local = point;
    BKMatrix4 inverse;
    if (GetInverseDrawMatrix(inverse))
        local.TransformPoint(inverse);
    // The tree holds the boxes of the data part's own nodes as they were when it was built.
    const BKAABBFEMPartElementsTree* tree = m_pDataPart->GetSearchTree();
    if (useTree && tree && m_pDataPart->IsSearchTreeCurrent() && nodes == m_pDataPart->GetNodes())
    {
        if (!tree->FindElementContainingPoint(local, &element, excludedElement))
        {
            element = -1;
            return false;
        }
        elements->IsPointInElement(element, local, *nodes, &face);
        distance = 0.0f;
        return true;
    }
    return elements->FindElementContainingPoint(local, *nodes, element, face, threshold, &distance,
                                                excludedElement);
}

bool BKPart::FindElementContainingPoint(const BKVector& point, int& element, int& face,
                                        bool nearestAllowed, float& distance, bool useTree) const
{
    return LocateElement(point, element, face, nearestAllowed ? FLT_MAX : 0.0f, distance, useTree);
}

int BKPart::TraceParticle(const BKParticleTraceMethod& method, int maxPoints, float maxTime,
                          bool backward, const BKParticleState& start, BKParticleState& end,
                          BKVectorArray& positions, BKFloatArray& times, BKFloatArray* scalars,
                          BKVectorArray* vectors, BKVectorArray* orientations, int* exitElement,
                          BKParticleState* previous) const
{
    BKParticleTraceContext context;
    if (!method.Prepare(*this, start, context))
        return -1;
    BKParticleState r = start;
    BKMatrix4 matrix;
    BKMatrix4 inverse;
    const bool moved = GetDrawMatrix(matrix) && GetInverseDrawMatrix(inverse);
    BKVectorArray rotated;
    if (moved)
    {
        r.m_position.TransformPoint(inverse);
        // Velocities given in global coordinates turn with the part.
        const BKPartFrameSet* frameSet = m_pFrame ? m_pFrame->GetFrameSet() : nullptr;
        BKPartVectorSettings settings;
        if (frameSet &&
            frameSet->GetVectorSettings(start.m_resultIDs[BK_PARTICLE_VELOCITY_RESULT], settings) &&
            !settings.localCoords)
        {
            if (!rotated.Alloc(context.numNodes, -1, true))
            {
                BKReportAllocError("BKPart::TraceParticle()", __FILE__, __LINE__);
                return -1;
            }
            for (int k = 0; k < context.numNodes; ++k)
            {
                rotated[k] = context.velocities[k];
                rotated[k].TransformVector(inverse);
            }
            context.velocities = rotated.GetData();
        }
    }
    const int first = positions.GetCount();
    // Every output grows by one entry per point; a failing step takes them all back.
    const auto record = [&](const BKVector& position, const BKParticleState& state, float scalar,
                            const BKVector& vector, const BKVector& orientation)
    {
        return positions.SetGrow(positions.GetCount(), position) &&
               times.SetGrow(times.GetCount(), state.m_fTime) &&
               (!scalars || scalars->SetGrow(scalars->GetCount(), scalar)) &&
               (!vectors || vectors->SetGrow(vectors->GetCount(), vector)) &&
               (!orientations || orientations->SetGrow(orientations->GetCount(), orientation));
    };
    const auto rollBack = [&]
    {
        positions.SetCount(first);
        times.SetCount(first);
        if (scalars)
            scalars->SetCount(first);
        if (vectors)
            vectors->SetCount(first);
        if (orientations)
            orientations->SetCount(first);
        return -1;
    };
    // The start's orientation travels with the state to every point.
    r.m_vectorValue2 = method.GetReferenceVector(context, r);
    if (!record(start.m_position, start, scalars ? method.GetScalar(context, r) : FLT_MAX,
                vectors ? method.GetVector(context, r) : BK_UNDEFINED_VECTOR, r.m_vectorValue2))
        return rollBack();
    BKParticleState q = r;
    int count = 1;
    while (count < maxPoints)
    {
        q = r;
        if (!method.Step(context, backward, q, r))
            return rollBack();
        if (!BKIsUndefinedFloat(maxTime) && r.m_fTime > maxTime)
            break;
        if (r.m_position == q.m_position)
        {
            r.m_iStatus = BK_PARTICLE_STOPPED;
            break;
        }
        BKVector position = r.m_position;
        if (moved)
            position.TransformPoint(matrix);
        if (!record(position, r, r.m_fScalarValue, r.m_vectorValue1, r.m_vectorValue2))
            return rollBack();
        ++count;
        if (r.m_iStatus != BK_PARTICLE_MOVING)
        {
            if (exitElement)
                *exitElement = q.m_iElementIndex;
            break;
        }
    }
    if (moved)
    {
        r.m_position.TransformPoint(matrix);
        q.m_position.TransformPoint(matrix);
    }
    end = r;
    if (previous)
        *previous = q;
    return count;
}
