// A frame set over FEM parts whose frame 0 carries results in its data state, for the scene
// feature tests: each part a mesh (in model 1, geometry 7, state 5) with node scalar (1, 0)
// a linear field, element scalar (2, 0) its element index and node vector (3, 0) the node
// position.
#pragma once

#include "../features/FeatureMeshes.h"

#include "BKODataResults.h"
#include "BKODataState.h"
#include "BKODisplayNodes.h"
#include "BKOFEMModel.h"
#include "BKOFEMPart.h"
#include "BKOFrame.h"
#include "BKOFrameSet.h"
#include "BKOIFSGeometry.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"

#include <gtest/gtest.h>

#include <vector>

namespace featureframes
{
constexpr int kState = 5;
constexpr int kModel = 1;
constexpr int kGeometry = 7;
const BKIntPair kNodeScalar(1, 0);
const BKIntPair kElementScalar(2, 0);
const BKIntPair kPositions(3, 0);

using featuretest::Mesh;
using featuretest::Ref;

// Holds one counted reference each to the frame set and the data state and gives both back in the
// destructor. The constructor builds the data first and then the display parts over it, so a test
// can go straight to defining features.
class FeatureFrames
{
public:
    // Part i of the data, of each result and of the frame, and attribute set i, all belong to
    // meshes[i]. The tests rely on this shared index when they hide or move a part.
    explicit FeatureFrames(const std::vector<Mesh>& meshes) : frameSet(new BKFrameSet)
    {
        BKRefCountClass::AddRef(frameSet);
        Ref<BKDataFEMGeometry> geometry(new BKDataFEMGeometry);
        geometry->SetID(kGeometry);
        const int n = static_cast<int>(meshes.size());
        EXPECT_TRUE(geometry->m_apParts.SetSize(n));
        auto* scalars = new BKDataScalarResult;
        auto* elements = new BKDataScalarResult;
        auto* vectors = new BKDataVectorResult;
        scalars->SetResultID(kNodeScalar);
        elements->SetResultID(kElementScalar);
        vectors->SetResultID(kPositions);
        EXPECT_TRUE(scalars->SetNumParts(n) && elements->SetNumParts(n) && vectors->SetNumParts(n));
        for (int i = 0; i < n; ++i)
        {
            const Mesh& mesh = meshes[static_cast<size_t>(i)];
            BKDataFEMPart* part = featuretest::MakePart(mesh);
            // Part IDs start at 10, so an ID cannot be mistaken for an index: the first mesh has
            // index 0 and ID 10.
            part->SetID(10 + i);
            EXPECT_TRUE(geometry->SetPart(i, part));
            auto* nodeValues = new BKDataPartScalarResult;
            nodeValues->SetMapping(1);
            // A linear field is reproduced by linear interpolation, so a test can compare a value
            // sampled anywhere in the mesh with the field at that point.
            nodeValues->CopyValues(featuretest::NodeValues(mesh.nodes, featuretest::LinearField));
            // The range is taken from the values, so it has to follow the copy.
            nodeValues->ComputeRange();
            scalars->SetPartResult(i, nodeValues);
            auto* elementValues = new BKDataPartScalarResult;
            // Mapping 2 goes with one value per element, mapping 1 above with one per node; the
            // array length must fit the mapping.
            elementValues->SetMapping(2);
            BKFloatArray perElement;
            EXPECT_TRUE(perElement.Alloc(static_cast<int>(mesh.elements.size()), -1, true));
            for (int e = 0; e < perElement.GetCount(); ++e)
                perElement[e] = static_cast<float>(e);
            elementValues->CopyValues(perElement);
            elementValues->ComputeRange();
            elements->SetPartResult(i, elementValues);
            auto* positions = new BKDataPartVectorResult;
            positions->SetMapping(1);
            // Each node's vector is its own position, so a vector sampled at a point must equal
            // the point's coordinates.
            EXPECT_TRUE(positions->CopyVectors(*part->GetNodes()->GetCoordinates()));
            positions->ComputeRange();
            vectors->SetPartResult(i, positions);
        }
        auto* model = new BKDataFEMModel;
        model->SetID(kModel);
        model->SetGeometry(geometry.get());
        model->AddScalarResult(scalars);
        model->AddScalarResult(elements);
        model->AddVectorResult(vectors);
        state = new BKDataState;
        // This reference keeps the state alive for the fixture itself, whatever the frame does
        // with its own pointer.
        BKRefCountClass::AddRef(state);
        state->SetID(kState);
        state->AddFEMModel(model);

        EXPECT_TRUE(frameSet->SetNumPartAttributes(n));
        EXPECT_TRUE(frameSet->SetNumFrames(1));
        auto* frame = new BKFrame;
        frame->SetStateID(kState);
        frame->SetDataState(state);
        frameSet->SetFrame(0, frame);
        EXPECT_TRUE(frame->SetNumParts(n));
        for (int i = 0; i < n; ++i)
        {
            BKDataFEMPart* data = geometry->GetPart(i);
            auto* part = new BKPart(BK_PART_TYPE_FEM);
            part->SetDataPart(data);
            // The display nodes are set from the data part's nodes, so the polygons made below
            // index the same nodes as the results.
            auto* display = new BKDisplayNodes;
            display->SetNodes(data->GetNodes());
            part->SetDisplayNodes(display);
            auto* ifs = new BKPartIFS;
            EXPECT_TRUE(data->GetElements()->CreateIFS(ifs, nullptr, 0, 0, nullptr, true, false));
            part->SetPartIFS(ifs);
            EXPECT_TRUE(ifs->CreateFromElements(display, 0, nullptr, 3.4028235e38f));
            // The last member of the key is the part ID, which the tests read back as pair.second:
            // 10 for the first mesh.
            part->SetIDs(BKPartKey(kState, kModel, kGeometry, data->GetID()));
            frame->SetPart(i, part);
            // The boxes are computed once nodes and polygons are in place. A test that later moves
            // a part has to call this again.
            part->UpdateBoundingBoxes(true, true, true);
            BKFrameSetPartAttributes& attributes = *frameSet->GetPartAttributes(i);
            attributes.GetDrawAttributes().SetVisible(true);
        }
    }
    ~FeatureFrames()
    {
        BKRefCountClass::Release(frameSet);
        BKRefCountClass::Release(state);
    }
    // A copy would release the same two references a second time.
    FeatureFrames(const FeatureFrames&) = delete;
    FeatureFrames& operator=(const FeatureFrames&) = delete;

    BKFrame& Frame() const { return *frameSet->GetFrame(0); }

    BKFrameSet* frameSet;
    BKDataState* state = nullptr;
};

// The summed area of the polygons of a surface part.
inline double PartArea(const BKPart& part)
{
    // Adds up the cross products of a triangle fan around corner 0 and halves the length of the
    // sum. A unit square gives two products of length 1, so 0.5 * 2 = 1. The part must have
    // polygons and display nodes, as both are used unchecked.
    const BKPartIFS& ifs = *part.GetPartIFS();
    const BKVectorArray& points = *part.GetDisplayNodes()->GetCoordinateArray();
    double area = 0.0;
    for (int p = 0; p < ifs.GetNumPolygons(); ++p)
    {
        const int* corners = ifs.GetPolygonNodes(p);
        BKVectorD normal;
        // A polygon with fewer than three corners never enters this loop and adds no area.
        for (int k = 1; k + 1 < ifs.GetPolygonNumNodes(p); ++k)
        {
            const BKVector c = (points[corners[k]] - points[corners[0]])
                                   .Cross(points[corners[k + 1]] - points[corners[0]]);
            normal.x += c.x;
            normal.y += c.y;
            normal.z += c.z;
        }
        // The length is taken after the sum, so in a concave flat polygon the fan triangles that
        // turn the other way are subtracted.
        area += 0.5 * std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    }
    return area;
}
} // namespace featureframes
