// The tracing-method base (preparation, the element walk shared by every method, its
// property group) and the basic particle, which moves from the face where it entered an
// element straight to the face where it leaves it.
#include "BKOParticleTraceMethods.h"

#include "BKOBoundingBox.h"
#include "BKOClassType.h"
#include "BKODataResults.h"
#include "BKODisplayNodes.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOIntersection.h"
#include "BKONodes.h"
#include "BKOPart.h"
#include "BKOPartServices.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"

#include <cfloat>
#include <cmath>
#include <new>

namespace
{
constexpr int kNodeMapping = 1;
// Context positions of a class-124 group.
constexpr int kFrameSetContext = 0;
constexpr int kTraceContext = 1;
constexpr int kMethodContext = 2;

// Null for an index outside the elements, -1 included, and for a type outside the table. Callers
// treat null as an element without nodes or faces, so they need no index check of their own.
const BKElementTypeInfo* TypeOf(const BKDataFEMElements& elements, int element)
{
    if (element < 0 || element >= elements.GetNumElements())
        return nullptr;
    const int type = elements.GetElementType(element);
    return type >= 0 && type < BK_NUM_ELEMENT_TYPES ? &BKElementTypeTable[type] : nullptr;
}

// Per-node arrays shorter than the drawn nodes cannot be read at every node index.
template <class ARRAY> auto NodeData(const ARRAY* array, int numNodes) -> decltype(array->GetData())
{
    return array && array->GetCount() >= numNodes ? array->GetData() : nullptr;
}

bool Contains(const int* list, int count, int node)
{
    for (int k = 0; k < count; ++k)
    {
        if (list[k] == node)
            return true;
    }
    return false;
}

// Whether a and b follow each other in the closed list, in either order.
bool HasEdge(const int* list, int count, int a, int b)
{
    for (int k = 0; k < count; ++k)
    {
        const int p = list[k];
        // The modulo adds the closing edge: in the list 4, 7, 9 the pair 9 and 4 matches at k = 2.
        const int q = list[(k + 1) % count];
        if ((p == a && q == b) || (p == b && q == a))
            return true;
    }
    return false;
}

BKVector Interpolate(const BKParticleTraceContext& context, const BKVector* values,
                     const int* nodes, int count, int norm, const BKVector& point)
{
    // Starts at zero, so the result is defined even if the interpolation writes nothing.
    BKVector out(0.0f, 0.0f, 0.0f);
    BKInterpolateInverseDistance(context.coordinates, nodes, count, nullptr, values, norm, &point,
                                 nullptr, &out);
    return out;
}

float Interpolate(const BKParticleTraceContext& context, const float* values, const int* nodes,
                  int count, int norm, const BKVector& point)
{
    float out = 0.0f;
    BKInterpolateInverseDistance(context.coordinates, nodes, count, values, nullptr, norm, &point,
                                 &out, nullptr);
    return out;
}

// The node list functions return 0 for unusable nodes and may return a count above the buffer size
// without filling the buffer. Both must be turned away here before the list is read.
bool UsableCount(int count)
{
    return count >= 1 && count <= BK_PT_MAX_NODE_LIST;
}
} // namespace

BKParticleTraceMethod::BKParticleTraceMethod(int type) : m_iMethodType(type)
{
    SetClassName("BKParticleTraceMethod");
}

int BKParticleTraceMethod::GetRequiredScalarResults(BKIntPairArray& ids) const
{
    // Emptied so that entries left by the caller are not taken for requirements of this method.
    ids.SetCount(0);
    return 0;
}

int BKParticleTraceMethod::GetRequiredVectorResults(BKIntPairArray& ids) const
{
    ids.SetCount(0);
    return 0;
}

// Collects what the steps read over and over, so that they need no further lookups. No values are
// copied: the context points into the part's nodes and results and has to be prepared again when
// these change.
bool BKParticleTraceMethod::Prepare(const BKPart& part, const BKParticleState& start,
                                    BKParticleTraceContext& context) const
{
    // Cleared first, so that a failed preparation leaves no pointers of an earlier one behind.
    context.Clear();
    context.part = &part;
    const BKNodes* nodes = BKDisplayNodes::GetNodes(part.GetDrawNodes());
    BKDataFEMElements* elements = part.GetDataElements();
    const BKVectorArray* coordinates = nodes ? nodes->GetCoordinates() : nullptr;
    const BKPartFrame* frame = part.GetFrame();
    if (!nodes || !elements || !coordinates || !frame)
        return false;
    // Crossing into the neighbouring element needs the face neighbours.
    if (!elements->HasNeighbourInformation() && !elements->ComputeNeighbourInformation())
        return false;
    // At nodes and edges the walk asks for the elements around them; without the index
    // (no memory) it scans all elements instead.
    if (!elements->HasNodeElementIndex())
        elements->ComputeNodeElementIndex();
    context.nodes = nodes;
    context.elements = elements;
    context.coordinates = coordinates->GetData();
    context.numNodes = coordinates->GetCount();
    const BKPartKey& key = part.GetIDs();
    BKDataPartVectorResult* velocities =
        frame->GetDataPartVectorResult(key, start.m_resultIDs[BK_PARTICLE_VELOCITY_RESULT]);
    context.velocities =
        velocities ? NodeData(velocities->GetVectorArray(kNodeMapping), context.numNodes) : nullptr;
    // Without a velocity at every node there is no direction to follow, so this fails the
    // preparation. The mapped results below are optional, and their pointers simply stay null.
    if (!context.velocities)
        return false;
    const BKIntPair& scalarID = start.m_resultIDs[BK_PARTICLE_MAPPED_SCALAR];
    // A negative first number means that no scalar was chosen.
    if (scalarID.first >= 0)
    {
        BKDataPartScalarResult* result = frame->GetDataPartScalarResult(key, scalarID);
        context.mappedScalars =
            result ? NodeData(result->GetValueArray(kNodeMapping), context.numNodes) : nullptr;
    }
    const BKIntPair& vectorID = start.m_resultIDs[BK_PARTICLE_MAPPED_VECTOR];
    if (vectorID.first >= 0)
    {
        BKDataPartVectorResult* result = frame->GetDataPartVectorResult(key, vectorID);
        context.mappedVectors =
            result ? NodeData(result->GetVectorArray(kNodeMapping), context.numNodes) : nullptr;
    }
    return true;
}

// The base has no settings to copy. The method type is not copied either, as it belongs to the
// object's class.
void BKParticleTraceMethod::CopyFrom(const BKParticleTraceMethod& other)
{
    (void)other;
}

bool BKParticleTraceMethod::IsEqual(const BKParticleTraceMethod& other) const
{
    return m_iMethodType == other.m_iMethodType;
}

bool BKParticleTraceMethod::ApplyPropertyGroup(const BKPropertyGroup& group)
{
    (void)group;
    return true;
}

bool BKParticleTraceMethod::GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID,
                                             int traceID) const
{
    group.SetClassType(BK_CT_PARTICLE_TRACE_METHOD);
    // The contexts are written only if the group has room for all three; a smaller group gets just
    // its class type.
    if (group.GetNumContexts() > kMethodContext)
    {
        group.SetContext(kFrameSetContext, frameSetID);
        group.SetContext(kTraceContext, traceID);
        group.SetContext(kMethodContext, m_iMethodType);
    }
    return true;
}

// Returns 0 if the type is unknown or a node index is out of range. A count above
// BK_PT_MAX_NODE_LIST is returned with the output untouched, so check the count before reading the
// list.
int BKParticleTraceMethod::GetElementNodeList(const BKParticleTraceContext& context, int element,
                                              int* out)
{
    const BKElementTypeInfo* info = TypeOf(*context.elements, element);
    const int n = info ? info->m_iNumNodes : 0;
    if (n <= 0 || n > BK_PT_MAX_NODE_LIST)
        return n;
    const int* nodes = context.elements->GetElementNodes(element);
    for (int k = 0; k < n; ++k)
    {
        // One bad index rejects the whole element, because the list is later used to index the
        // coordinates and results directly.
        if (nodes[k] < 0 || nodes[k] >= context.numNodes)
            return 0;
        out[k] = nodes[k];
    }
    return n;
}

// The face table holds positions within the element's node list, which are translated to node
// indices of the part. For element nodes 10 to 17 a face 0, 1, 5, 4 gives 10, 11, 15, 14. The
// order is kept, since the face normal and the edge tests depend on it.
int BKParticleTraceMethod::GetFaceNodeList(const BKParticleTraceContext& context, int element,
                                           int face, int* out)
{
    const BKElementTypeInfo* info = TypeOf(*context.elements, element);
    // A face of -1, meaning a particle not on any face, ends here with 0 nodes.
    if (!info || info->m_iNumNodes == 0 || face < 0 || face >= info->m_iNumFaces || !info->m_pFaces)
        return 0;
    const BKElementFace& table = info->m_pFaces[face];
    const int* nodes = context.elements->GetElementNodes(element);
    for (int k = 0; k < table.m_iNumNodes; ++k)
    {
        const int node = nodes[table.m_aiNodes[k]];
        if (node < 0 || node >= context.numNodes)
            return 0;
        out[k] = node;
    }
    return table.m_iNumNodes;
}

// The face argument goes both ways: on entry the face on which the point lies, or -1, on return
// the face through which the ray leaves. The point moves only if a hit ahead is found. Face
// polygons are tried first, and their planes only if none is hit.
bool BKParticleTraceMethod::FindElementExit(const BKParticleTraceContext& context, int element,
                                            const BKVector& direction, BKVector& point, int& face)
{
    const int skipped = face;
    face = -1;
    const BKElementTypeInfo* info = TypeOf(*context.elements, element);
    if (!info || info->m_iNumFaces < 3)
        return false;
    const BKVector* coordinates = context.coordinates;
    int lists[8][BK_PT_MAX_NODE_LIST];
    int counts[8];
    const int numFaces = info->m_iNumFaces < 8 ? info->m_iNumFaces : 8;
    for (int f = 0; f < numFaces; ++f)
    {
        // The entry face gets a count of 0, which keeps it out of both passes; otherwise the
        // particle could leave at once through the face it came in by. The counts and lists are
        // kept for the second pass.
        counts[f] = f == skipped ? 0 : GetFaceNodeList(context, element, f, lists[f]);
        BKVector hit;
        float t = 0.0f;
        // The first face hit ahead of the point wins; the remaining faces are not compared.
        if (counts[f] >= 3 &&
            BKIntersectRayIndexedPolygon(coordinates, lists[f], counts[f], point, direction, hit,
                                         t) &&
            t > 0.0f)
        {
            point = hit;
            face = f;
            return true;
        }
    }
    // No face polygon was hit (the ray runs along an edge or the point lies in a face's
    // plane): a hit in a face's plane within or on its border, else the face in whose plane
    // the point lies that faces most along the direction.
    float best = -FLT_MAX;
    for (int f = 0; f < numFaces; ++f)
    {
        const int n = counts[f];
        if (n < 3)
            continue;
        BKVector normal;
        BKComputePolygonNormal(lists[f], n, coordinates, normal);
        BKVector hit;
        float t = 0.0f;
        if (!BKIntersectLinePlane(normal, coordinates[lists[f][0]], point, direction, &hit, &t))
            continue;
        if (t > 0.0f)
        {
            // The fan's triangles may each miss a point on a diagonal between them; the
            // whole polygon does not.
            bool onFace = BKIsPointInPolygon(normal, coordinates, lists[f], n, hit);
            // The border is tested edge by edge as well, so that a hit exactly on an edge or a
            // corner counts as being on the face.
            for (int k = 0; k < n && !onFace; ++k)
                onFace = BKIsPointOnSegment(coordinates[lists[f][k]],
                                            coordinates[lists[f][(k + 1) % n]], hit);
            if (onFace)
            {
                point = hit;
                face = f;
                return true;
            }
        }
        else if (std::fabs(t) < 1e-30f)
        {
            // The point lies in this plane already, so it stays where it is and only the face is
            // recorded. Between faces with products of 0.2 and 0.9 the second is taken. The loop
            // goes on, because a real hit on a later face still takes precedence.
            const float d = normal.Dot(direction);
            if (d > best)
            {
                best = d;
                face = f;
            }
        }
    }
    return face >= 0;
}

// Decides in which element a particle lying on a face goes on, and which of that element's faces
// it lies on. Inside a face the choice is between the two sides; on an edge or a node all elements
// around it compete. Both results are -1 if nothing is found, and the state itself is not changed.
void BKParticleTraceMethod::FindElementAhead(const BKParticleTraceContext& context,
                                             const BKParticleState& state,
                                             const BKVector& direction, int& element, int& face)
{
    element = -1;
    face = -1;
    int list[BK_PT_MAX_NODE_LIST];
    const int n = GetFaceNodeList(context, state.m_iElementIndex, state.m_iElementFace, list);
    if (n < 3)
        return;
    const BKVector* coordinates = context.coordinates;
    const BKVector& position = state.m_position;
    int node = -1;
    int edgeA = -1;
    int edgeB = -1;
    // Nodes are tested before edges. A corner also lies on the ends of its edges, and taken as an
    // edge point it would bring in only the elements along that edge, not all those around the
    // node.
    for (int k = 0; k < n && node < 0; ++k)
    {
        if (position.IsEqual(coordinates[list[k]]))
            node = list[k];
    }
    for (int k = 0; k < n && node < 0 && edgeA < 0; ++k)
    {
        const int a = list[k];
        const int b = list[(k + 1) % n];
        if (BKIsPointOnSegment(coordinates[a], coordinates[b], position))
        {
            edgeA = a;
            edgeB = b;
        }
    }
    if (node < 0 && edgeA < 0)
    {
        BKVector normal;
        BKComputePolygonNormal(list, n, coordinates, normal);
        // Relies on face normals that point out of the element: a positive product means the
        // particle is leaving through this face, anything else that it is heading into its present
        // element.
        if (normal.Dot(direction) > 0.0f)
        {
            // Crossing changes the element, face and status, so it is done on a copy.
            BKParticleState across = state;
            CrossToNeighbour(context, across);
            element = across.m_iElementIndex;
            face = element >= 0 ? across.m_iElementFace : -1;
            return;
        }
        element = state.m_iElementIndex;
        face = state.m_iElementFace;
        return;
    }
    // At a node or on an edge the particle goes on in the element around it whose box centre
    // lies farthest ahead.
    BKIntArray candidates;
    if (node >= 0)
        context.elements->GetElementsUsingNode(node, candidates);
    else
        context.elements->GetElementsUsingEdge(edgeA, edgeB, candidates);
    float best = -FLT_MAX;
    int winner = -1;
    for (int k = 0; k < candidates.GetCount(); ++k)
    {
        BKBoundingBox box;
        box.SetUndefined();
        context.elements->ComputeElementBoundingBox(candidates[k], *context.nodes, box);
        if (!box.IsValid())
            continue;
        // This is the distance along the direction only, not the distance to the centre. With
        // direction (0.9, 0.1, 0), a centre offset by (1, 0, 0) scores 0.9 and one offset by (0,
        // 1, 0) scores 0.1. Starting from -FLT_MAX, an element is chosen even if all of them lie
        // behind.
        const float d = (box.GetCenter() - position).Dot(direction);
        if (d > best)
        {
            best = d;
            winner = candidates[k];
        }
    }
    // Without a winner the index is -1 and the type null, so the loop is skipped and both results
    // stay -1.
    const BKElementTypeInfo* info = TypeOf(*context.elements, winner);
    for (int f = 0; info && f < info->m_iNumFaces; ++f)
    {
        int faceList[BK_PT_MAX_NODE_LIST];
        const int count = GetFaceNodeList(context, winner, f, faceList);
        // The first face of the winner that holds the node or edge is reported as the entry face,
        // which FindElementExit() will then skip. The winner's other faces at that node remain
        // possible exits.
        if (node >= 0 ? Contains(faceList, count, node) : HasEdge(faceList, count, edgeA, edgeB))
        {
            element = winner;
            face = f;
            return;
        }
    }
}

// A particle without a face is inside its element and goes on there, with no face to skip. One on
// a face needs the search, because its direction may have changed since it arrived.
bool BKParticleTraceMethod::GetStepElement(const BKParticleTraceContext& context,
                                           const BKParticleState& state, const BKVector& direction,
                                           int& element, int& face)
{
    element = state.m_iElementIndex;
    face = state.m_iElementFace;
    if (face < 0)
        return true;
    FindElementAhead(context, state, direction, element, face);
    return element >= 0 && face >= 0;
}

// Returns true if there is no element on the other side. The new face is the neighbour's own
// number for the shared face, which may differ from the old one. The position is not touched.
bool BKParticleTraceMethod::CrossToNeighbour(const BKParticleTraceContext& context,
                                             BKParticleState& state)
{
    int element = -1;
    int face = -1;
    context.elements->GetFaceNeighbour(state.m_iElementIndex, state.m_iElementFace, element, &face);
    state.m_iElementIndex = element;
    state.m_iElementFace = face;
    state.m_iStatus = element < 0 ? BK_PARTICLE_LEFT_PART : BK_PARTICLE_MOVING;
    return element < 0;
}

BKBasicParticle::BKBasicParticle() : BKBasicParticle(BK_PT_METHOD_BASIC) {}

BKBasicParticle::BKBasicParticle(int type)
    : BKParticleTraceMethod(type), m_iInterpolationNorm(1), m_bOnlySurfaceVertices(true)
{
    SetClassName("BKBasicParticle");
}

// On a face, using only its nodes gives the same value from both elements that share it, so the
// result does not jump when the particle crosses. Inside an element, or with the setting off, all
// nodes of the element count.
int BKBasicParticle::GetInterpolationNodes(const BKParticleTraceContext& context,
                                           const BKParticleState& state, int* out) const
{
    if (state.m_iElementFace >= 0 && m_bOnlySurfaceVertices)
        return GetFaceNodeList(context, state.m_iElementIndex, state.m_iElementFace, out);
    return GetElementNodeList(context, state.m_iElementIndex, out);
}

// Works at the new position, so it must run after the particle has moved. Values that were not
// chosen keep what was copied from the current state.
void BKBasicParticle::SampleMappedValues(const BKParticleTraceContext& context, const int* nodes,
                                         int count, BKParticleState& next) const
{
    if (next.m_resultIDs[BK_PARTICLE_MAPPED_SCALAR].first >= 0 && context.mappedScalars)
        next.m_fScalarValue = Interpolate(context, context.mappedScalars, nodes, count,
                                          m_iInterpolationNorm, next.m_position);
    if (next.m_resultIDs[BK_PARTICLE_MAPPED_VECTOR].first >= 0 && context.mappedVectors)
        next.m_vectorValue1 = Interpolate(context, context.mappedVectors, nodes, count,
                                          m_iInterpolationNorm, next.m_position);
}

// One step runs to the exit face with the velocity found at the start. False means that the
// context or the nodes could not be used. A particle that stopped, got lost or left the part still
// returns true and says so in its status.
bool BKBasicParticle::Step(const BKParticleTraceContext& context, bool backward,
                           const BKParticleState& current, BKParticleState& next) const
{
    next = current;
    // If the particle cannot advance, it then counts as inside its present element, and its values
    // come from all nodes of that element.
    next.m_iElementFace = -1;
    if (!context.IsValid())
        return false;
    int nodes[BK_PT_MAX_NODE_LIST];
    int count = GetInterpolationNodes(context, current, nodes);
    if (!UsableCount(count))
        return false;
    const BKVector v = Interpolate(context, context.velocities, nodes, count, m_iInterpolationNorm,
                                   current.m_position);
    // Tested exactly, because only a true zero would make the division for the inverse speed fail.
    // Very slow particles go on.
    if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f)
    {
        next.m_iStatus = BK_PARTICLE_STOPPED;
        return true;
    }
    // The inverse speed serves twice: it normalizes the direction and later turns length into
    // time. At speed 2 it is 0.5, and a path of length 3 takes 1.5.
    const float s = 1.0f / v.GetLength();
    BKVector direction = v * s;
    if (backward)
        direction = -direction;
    Advance(context, direction, current, next);
    // Measured from the two positions, so a particle that was lost or left in place gets a time
    // step of 0.
    const float dt = (next.m_position - current.m_position).GetLength() * s;
    next.m_fTime = backward ? current.m_fTime - dt : current.m_fTime + dt;
    // Looked up again, because the particle now lies on another face and perhaps in another
    // element.
    count = GetInterpolationNodes(context, next, nodes);
    if (!UsableCount(count))
        return false;
    SampleMappedValues(context, nodes, count, next);
    // Crossing comes last. At the part's border it sets the element to -1, after which no nodes
    // could be found and the last point would have no mapped values.
    if (next.m_iStatus == BK_PARTICLE_MOVING && next.m_iElementFace >= 0)
        CrossToNeighbour(context, next);
    return true;
}

void BKBasicParticle::Advance(const BKParticleTraceContext& context, const BKVector& direction,
                              const BKParticleState& current, BKParticleState& next) const
{
    // Set before the tests, so that either early return reports the particle as lost, with its
    // position unchanged.
    next.m_iStatus = BK_PARTICLE_LOST;
    int element = -1;
    int face = -1;
    if (!GetStepElement(context, current, direction, element, face))
        return;
    // FindElementExit() overwrites both point and face, so it works on locals, and the next state
    // is filled in only when it succeeds.
    BKVector point = current.m_position;
    if (!FindElementExit(context, element, direction, point, face))
        return;
    next.m_position = point;
    next.m_iElementIndex = element;
    next.m_iElementFace = face;
    next.m_iStatus = BK_PARTICLE_MOVING;
}

float BKBasicParticle::GetScalar(const BKParticleTraceContext& context,
                                 const BKParticleState& state) const
{
    int nodes[BK_PT_MAX_NODE_LIST];
    const int count = context.IsValid() ? GetInterpolationNodes(context, state, nodes) : 0;
    // FLT_MAX means that the nodes could not be used, for example after the particle has left the
    // part. A missing scalar result gives 0 instead.
    if (!UsableCount(count))
        return FLT_MAX;
    return context.mappedScalars ? Interpolate(context, context.mappedScalars, nodes, count,
                                               m_iInterpolationNorm, state.m_position)
                                 : 0.0f;
}

BKVector BKBasicParticle::GetVector(const BKParticleTraceContext& context,
                                    const BKParticleState& state) const
{
    int nodes[BK_PT_MAX_NODE_LIST];
    const int count = context.IsValid() ? GetInterpolationNodes(context, state, nodes) : 0;
    // As with the scalar, undefined stands for unusable nodes and the zero vector for a missing
    // result.
    if (!UsableCount(count))
        return BK_UNDEFINED_VECTOR;
    return context.mappedVectors ? Interpolate(context, context.mappedVectors, nodes, count,
                                               m_iInterpolationNorm, state.m_position)
                                 : BKVector(0.0f, 0.0f, 0.0f);
}

BKVector BKBasicParticle::GetReferenceVector(const BKParticleTraceContext& context,
                                             const BKParticleState& state) const
{
    (void)context;
    (void)state;
    // This method has no orientation of its own. For an undefined entry the mesh builder carries
    // its own reference along the trace.
    return BK_UNDEFINED_VECTOR;
}

// Null if memory runs out. The caller owns the copy.
BKParticleTraceMethod* BKBasicParticle::Clone() const
{
    auto* copy = new (std::nothrow) BKBasicParticle;
    if (copy)
        copy->CopyFrom(*this);
    return copy;
}

void BKBasicParticle::CopyFrom(const BKParticleTraceMethod& other)
{
    // Settings of a different kind of method are ignored without notice, while those of a class
    // derived from this one are accepted.
    if (const auto* basic = dynamic_cast<const BKBasicParticle*>(&other))
    {
        m_iInterpolationNorm = basic->m_iInterpolationNorm;
        m_bOnlySurfaceVertices = basic->m_bOnlySurfaceVertices;
    }
}

bool BKBasicParticle::IsEqual(const BKParticleTraceMethod& other) const
{
    const auto* basic = dynamic_cast<const BKBasicParticle*>(&other);
    // The base comparison of method types is needed too, since the cast also succeeds for derived
    // classes with the same settings.
    return BKParticleTraceMethod::IsEqual(other) && basic &&
           m_iInterpolationNorm == basic->m_iInterpolationNorm &&
           m_bOnlySurfaceVertices == basic->m_bOnlySurfaceVertices;
}

bool BKBasicParticle::ApplyPropertyGroup(const BKPropertyGroup& group)
{
    // Properties with other IDs are skipped, and a setting that is missing from the group keeps
    // its present value, so a group may change just one of them.
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (!value)
            continue;
        if (value->GetID() == BK_PI_TM_B_INTERPOL_NORM)
            m_iInterpolationNorm = value->GetInt();
        else if (value->GetID() == BK_PB_TM_B_INTERPOL_ONLY_SURF_VERT)
            m_bOnlySurfaceVertices = value->GetBool();
    }
    return true;
}

bool BKBasicParticle::GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID, int traceID) const
{
    // The base fills in the class type and the contexts. The two properties below use the IDs that
    // ApplyPropertyGroup() reads, so a new setting has to be added in both places, and in
    // CopyFrom() and IsEqual() as well.
    BKParticleTraceMethod::GetPropertyGroup(group, frameSetID, traceID);
    group.AddPropertyInt(BK_PI_TM_B_INTERPOL_NORM, m_iInterpolationNorm, true);
    group.AddPropertyBool(BK_PB_TM_B_INTERPOL_ONLY_SURF_VERT, m_bOnlySurfaceVertices, true);
    return true;
}
