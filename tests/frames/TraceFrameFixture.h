// A frame set for the particle-trace tests: FEM parts of given meshes (model 1, geometry
// 7, parts 10, 11, ...) in one frame per state, state k at the given time, each node carrying
// the velocity a field gives there (vector (4, 0)), the linear field (scalar (1, 0)), its
// position (vector (3, 0)) and a fluid density (5, 0) and viscosity (6, 0).
#pragma once

#include "../features/FeatureMeshes.h"

#include "BKODataResults.h"
#include "BKODataState.h"
#include "BKODatabase.h"
#include "BKODisplayFeatures.h"
#include "BKODisplayNodes.h"
#include "BKOFEMModel.h"
#include "BKOFEMPart.h"
#include "BKOFeatureManagers.h"
#include "BKOFrame.h"
#include "BKOFrameSet.h"
#include "BKOIFSGeometry.h"
#include "BKOMetaData.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"
#include "BKOParticleState.h"
#include "BKOParticleTraceMethods.h"
#include "BKOParticleTraceSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace tracetest
{
constexpr int kModel = 1;
constexpr int kGeometry = 7;
// These IDs tie the traces to the data: MakeState stores the results under them, AddTrace selects
// the velocity by its ID, and tests hand the density and viscosity IDs to the mass particle. A
// result stored under another ID would not be the one a trace asks for.
const BKIntPair kMappedScalar(1, 0);
const BKIntPair kPositions(3, 0);
const BKIntPair kVelocity(4, 0);
const BKIntPair kDensity(5, 0);
const BKIntPair kViscosity(6, 0);

using featuretest::Mesh;
using featuretest::Ref;

// The velocity at a node of a part in a frame.
using Field = std::function<BKVector(const BKVector& position, int frame, int part)>;
// A fluid property at a node.
using Property = std::function<float(const BKVector& position)>;

// n x 1 x 1 unit hexahedra (or each as six tetrahedra) from x = x0, the block's y and z
// from 0 to 1.
inline Mesh Bar(int n, float x0, bool tetrahedra)
{
    Mesh mesh{tetrahedra ? "tetrahedra" : "hexahedra", {}, {}};
    // Nodes run along x first, then y, then z, and the index function below must match: for n =
    // 10, at(3, 1, 1) = 3 + 11 x (1 + 2) = 36.
    for (int k = 0; k <= 1; ++k)
        for (int j = 0; j <= 1; ++j)
            for (int i = 0; i <= n; ++i)
                mesh.nodes.emplace_back(x0 + i, float(j), float(k));
    const auto at = [n](int i, int j, int k) { return i + (n + 1) * (j + 2 * k); };
    // Each pair is an edge of the ring 1, 2, 3, 7, 4, 5 around the diagonal from corner 0 to
    // corner 6, and with those two corners makes one tetrahedron. The pairs all run the same way
    // round, so the six share one orientation, each with a volume of 1/6. Neighbouring blocks
    // split their common face along the same diagonal, so their triangles match and a trace can
    // cross.
    static const int kPaths[6][2] = {{1, 2}, {5, 1}, {4, 5}, {7, 4}, {3, 7}, {2, 3}};
    for (int i = 0; i < n; ++i)
    {
        // The four corners at z = 0 go round the face, followed by those above them in the same
        // order. Both the hexahedron and the pairs in kPaths rely on this numbering.
        const std::vector<int> c = {at(i, 0, 0), at(i + 1, 0, 0), at(i + 1, 1, 0), at(i, 1, 0),
                                    at(i, 0, 1), at(i + 1, 0, 1), at(i + 1, 1, 1), at(i, 1, 1)};
        if (!tetrahedra)
        {
            mesh.elements.push_back({BK_ELEMENT_HEXAHEDRON, c});
            continue;
        }
        for (const auto& path : kPaths)
            mesh.elements.push_back({BK_ELEMENT_TETRAHEDRON, {c[0], c[path[0]], c[path[1]], c[6]}});
    }
    return mesh;
}

// A column of n unit hexahedra along z from z = 0.
inline Mesh Column(int n)
{
    Mesh mesh{"column", {}, {}};
    for (int k = 0; k <= n; ++k)
        for (int j = 0; j <= 1; ++j)
            for (int i = 0; i <= 1; ++i)
                mesh.nodes.emplace_back(float(i), float(j), float(k));
    // Four nodes per layer, layers stacked along z: at(1, 1, 2) = 1 + 2 x (1 + 4) = 11. A column
    // of n elements has n + 1 layers, so 4 (n + 1) nodes.
    const auto at = [](int i, int j, int k) { return i + 2 * (j + 2 * k); };
    for (int k = 0; k < n; ++k)
        mesh.elements.push_back(
            {BK_ELEMENT_HEXAHEDRON,
             {at(0, 0, k), at(1, 0, k), at(1, 1, k), at(0, 1, k), at(0, 0, k + 1), at(1, 0, k + 1),
              at(1, 1, k + 1), at(0, 1, k + 1)}});
    return mesh;
}

// Builds the data side (one geometry shared by all states, one state per time) and the display
// side (a frame set whose frames show those states), then hands out traces on it. The object holds
// its own references to the frame set and the states, so settings and frames obtained from it must
// not be used after it is gone.
class TraceFrames
{
public:
    TraceFrames(const std::vector<Mesh>& meshes, const Field& field,
                const std::vector<float>& times = {0.0f}, const Property& density = {},
                const Property& viscosity = {})
        : frameSet(new BKFrameSet)
    {
        // The reference held for the object's lifetime, given back in the destructor.
        BKRefCountClass::AddRef(frameSet);
        Ref<BKDataFEMGeometry> geometry(new BKDataFEMGeometry);
        geometry->SetID(kGeometry);
        const int n = static_cast<int>(meshes.size());
        EXPECT_TRUE(geometry->m_apParts.SetSize(n));
        for (int i = 0; i < n; ++i)
        {
            BKDataFEMPart* part = featuretest::MakePart(meshes[static_cast<size_t>(i)]);
            // The IDs must be set before the display parts are made, as MakeDisplayPart copies
            // them into the part keys.
            part->SetID(10 + i);
            EXPECT_TRUE(geometry->SetPart(i, part));
        }
        const int numFrames = static_cast<int>(times.size());
        EXPECT_TRUE(frameSet->SetNumFrames(numFrames));
        EXPECT_TRUE(frameSet->SetNumPartAttributes(n));
        for (int f = 0; f < numFrames; ++f)
        {
            auto* info = new BKDataStateInfo;
            // The state ID 100 + f has to agree in four places: this entry, the state, the frame
            // and the keys of the frame's parts. It is an ID and not the frame's index.
            info->m_iID = 100 + f;
            // The reference value carries the frame's time, which decides where a transient trace
            // hands over to the next frame.
            info->m_fRefValue = times[static_cast<size_t>(f)];
            database.GetMetaData()->m_apStateInfo.Add(info);
            BKDataState* state = MakeState(*geometry, meshes, f, field, density, viscosity);
            state->SetID(100 + f);
            state->SetParent(&database);
            // The list takes over the reference that MakeState added; the destructor releases it.
            states.push_back(state);
            auto* frame = new BKFrame;
            frame->SetStateID(100 + f);
            frame->SetDataState(state);
            frameSet->SetFrame(f, frame);
            EXPECT_TRUE(frame->SetNumParts(n));
            for (int i = 0; i < n; ++i)
                frame->SetPart(i, MakeDisplayPart(*geometry->GetPart(i), 100 + f));
        }
    }
    // The order matters: the frames are cleared before the states they show are released. The
    // states are detached from the database while it still exists, since members are destroyed
    // only after this body has run.
    ~TraceFrames()
    {
        frameSet->Clear();
        BKRefCountClass::Release(frameSet);
        for (BKDataState* state : states)
        {
            state->SetParent(nullptr);
            BKRefCountClass::Release(state);
        }
    }
    // A copy would hold the same raw pointers and release their references a second time.
    TraceFrames(const TraceFrames&) = delete;
    TraceFrames& operator=(const TraceFrames&) = delete;

    BKFrame& Frame(int f = 0) const { return *frameSet->GetFrame(f); }
    BKParticleTraceManager& Manager() const { return *frameSet->GetParticleTraceManager(); }

    // A new trace seeded at the point along the velocity, with the method type.
    BKParticleTraceSettings& AddTrace(const BKVector& seed, int method = BK_PT_METHOD_BASIC)
    {
        const int index = Manager().Add(-1, false);
        EXPECT_GE(index, 0);
        BKParticleTraceSettings& trace = *Manager().GetItem(index);
        trace.SetStartPosition(seed);
        trace.SetTraceVectorResultID(kVelocity);
        // The method type is set through the manager. Only after this does GetMethod give an
        // object of the requested type, which a caller may then cast to.
        EXPECT_TRUE(trace.SetMethodType(method, Manager()));
        return trace;
    }

    BKFrameSet* frameSet;
    BKDatabase database;
    std::vector<BKDataState*> states;

private:
    static BKDataState* MakeState(const BKDataFEMGeometry& geometry,
                                  const std::vector<Mesh>& meshes, int frame, const Field& field,
                                  const Property& density, const Property& viscosity)
    {
        // Every result gets its ID and its part count first, as the part results are then stored
        // by index, one for each mesh.
        const int n = static_cast<int>(meshes.size());
        auto* velocities = new BKDataVectorResult;
        auto* positions = new BKDataVectorResult;
        auto* mapped = new BKDataScalarResult;
        auto* densities = new BKDataScalarResult;
        auto* viscosities = new BKDataScalarResult;
        velocities->SetResultID(kVelocity);
        positions->SetResultID(kPositions);
        mapped->SetResultID(kMappedScalar);
        densities->SetResultID(kDensity);
        viscosities->SetResultID(kViscosity);
        EXPECT_TRUE(velocities->SetNumParts(n) && positions->SetNumParts(n) &&
                    mapped->SetNumParts(n) && densities->SetNumParts(n) &&
                    viscosities->SetNumParts(n));
        // Turns a function of position into one value per node, in the mesh's node order. The
        // range is computed last because it comes from the copied values.
        const auto scalar = [](const std::vector<BKVector>& nodes, const Property& value)
        {
            auto* result = new BKDataPartScalarResult;
            result->SetMapping(1);
            result->CopyValues(featuretest::NodeValues(nodes, value));
            result->ComputeRange();
            return result;
        };
        const auto vector = [](const std::vector<BKVector>& nodes,
                               const std::function<BKVector(const BKVector&)>& value)
        {
            auto* result = new BKDataPartVectorResult;
            result->SetMapping(1);
            BKVectorArray array;
            EXPECT_TRUE(array.Alloc(static_cast<int>(nodes.size()), -1, true));
            for (size_t k = 0; k < nodes.size(); ++k)
                array[static_cast<int>(k)] = value(nodes[k]);
            EXPECT_TRUE(result->CopyVectors(array));
            result->ComputeRange();
            return result;
        };
        // Stands in when no density or viscosity was given: calling an empty std::function would
        // throw.
        const Property one = [](const BKVector&) { return 1.0f; };
        for (int i = 0; i < n; ++i)
        {
            const std::vector<BKVector>& nodes = meshes[static_cast<size_t>(i)].nodes;
            // The lambda captures i and the field by reference, which is fine because it is run
            // before vector returns and is not kept.
            velocities->SetPartResult(
                i, vector(nodes, [&](const BKVector& p) { return field(p, frame, i); }));
            // Each node's value is its own position, so linear interpolation at a point gives back
            // that point, and a value mapped along a trace can be checked against the trace's
            // coordinates.
            positions->SetPartResult(i, vector(nodes, [](const BKVector& p) { return p; }));
            mapped->SetPartResult(i, scalar(nodes, featuretest::LinearField));
            densities->SetPartResult(i, scalar(nodes, density ? density : one));
            viscosities->SetPartResult(i, scalar(nodes, viscosity ? viscosity : one));
        }
        auto* model = new BKDataFEMModel;
        model->SetID(kModel);
        // The model's setter wants a non-const geometry. All states point to this same one, so
        // elements and nodes keep their numbering from frame to frame.
        model->SetGeometry(const_cast<BKDataFEMGeometry*>(&geometry));
        model->AddVectorResult(velocities);
        model->AddVectorResult(positions);
        model->AddScalarResult(mapped);
        model->AddScalarResult(densities);
        model->AddScalarResult(viscosities);
        auto* state = new BKDataState;
        // This reference belongs to the caller, which has to release it.
        BKRefCountClass::AddRef(state);
        state->AddFEMModel(model);
        return state;
    }

    // Builds what a frame shows of one data part: the nodes first, then the faces taken from the
    // elements, then the boxes, which need both. The nodes are those of the data part, not a
    // second set.
    BKPart* MakeDisplayPart(BKDataFEMPart& data, int stateID) const
    {
        auto* part = new BKPart(BK_PART_TYPE_FEM);
        part->SetDataPart(&data);
        auto* display = new BKDisplayNodes;
        display->SetNodes(data.GetNodes());
        part->SetDisplayNodes(display);
        auto* ifs = new BKPartIFS;
        EXPECT_TRUE(data.GetElements()->CreateIFS(ifs, nullptr, 0, 0, nullptr, true, false));
        part->SetPartIFS(ifs);
        EXPECT_TRUE(ifs->CreateFromElements(display, 0, nullptr, 3.4028235e38f));
        // The key runs state, model, geometry, part: the first part of frame 1 gets (101, 1, 7,
        // 10).
        part->SetIDs(BKPartKey(stateID, kModel, kGeometry, data.GetID()));
        part->UpdateBoundingBoxes(true, true, true);
        return part;
    }
};

// The points of a displayed trace.
inline std::vector<BKVector> Points(const BKDisplayParticleTrace& trace)
{
    // Copies the points, so the list stays valid when the trace is computed again. A trace without
    // points gives an empty list, and GetPoints is then not called.
    std::vector<BKVector> out;
    for (int k = 0; k < trace.GetNumPoints(); ++k)
        out.push_back(trace.GetPoints()[k]);
    return out;
}
} // namespace tracetest
