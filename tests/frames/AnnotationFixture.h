// Frames for the annotation tests: a frame set whose frames show one part of two unit
// hexahedra stacked in z (nodes 0 to 3 at z = 0, 4 to 7 at z = 1, 8 to 11 at z = 2), frame 0
// of state 7 and frame 1 of state 8. The part's key is (state, model 1, geometry 1, part 10).
// Deformed, every node is drawn with its z doubled, the drawing of a displacement (0, 0, z/10)
// at a scale factor of 10.
#pragma once

#include "../parts/PartFixture.h"

#include "BKOAnnotation.h"
#include "BKOFeatureFrameAdapter.h"
#include "BKOFrame.h"
#include "BKOFrameSet.h"
#include "BKOSelection.h"

#include <gtest/gtest.h>

#include <vector>

namespace annotationtest
{
using parttest::Held;

constexpr int kModelID = 1;
constexpr int kGeometryID = 1;
constexpr int kPartID = 10;
constexpr int kStates[2] = {7, 8};
constexpr float kScaleFactor = 10.0f;

inline std::vector<BKVector> StackPoints(float zScale)
{
    std::vector<BKVector> points;
    for (int layer = 0; layer < 3; ++layer)
        for (const BKVector& p :
             {BKVector(0, 0, 0), BKVector(1, 0, 0), BKVector(1, 1, 0), BKVector(0, 1, 0)})
            points.push_back(BKVector(p.x, p.y, zScale * static_cast<float>(layer)));
    return points;
}

inline BKPartKey PartKey(int state)
{
    return BKPartKey(state, kModelID, kGeometryID, kPartID);
}

// The part of the stack for a frame of the state.
inline BKPart* MakeStackPart(int state, bool deformed)
{
    Held<BKDisplayNodes> display(parttest::MakeDisplayNodes(StackPoints(1.0f), false));
    Held<BKDataFEMPart> data(new BKDataFEMPart);
    data->SetID(kPartID);
    data->SetElements(
        elemtest::MakeElements({{BK_ELEMENT_HEXAHEDRON, {0, 1, 2, 3, 4, 5, 6, 7}},
                                {BK_ELEMENT_HEXAHEDRON, {4, 5, 6, 7, 8, 9, 10, 11}}}));
    data->SetNodes(display->GetNodes());
    EXPECT_TRUE(data->GetElements()->ComputeNeighbourInformation());
    Held<BKPartIFS> ifs(new BKPartIFS);
    EXPECT_TRUE(data->GetElements()->CreateIFS(ifs.get(), nullptr, 0, 0, nullptr, true, false));
    auto* part = new BKPart(BK_PART_TYPE_FEM);
    part->SetDisplayNodes(display.get());
    part->SetPartIFS(ifs.get());
    part->SetDataPart(data.get());
    part->SetIDs(PartKey(state));
    if (deformed)
    {
        Held<BKPartDisplacements> displacements(new BKPartDisplacements);
        displacements->SetDisplayNodes(parttest::MakeDisplayNodes(StackPoints(2.0f), false));
        Held<BKDataPartDisplacements> values(new BKDataPartDisplacements);
        values->SetScaleFactor(kScaleFactor);
        displacements->SetDataDisplacements(values.get());
        part->SetDisplacements(displacements.get());
    }
    return part;
}

// One reference held by the caller.
inline BKFrameSet* MakeStackFrameSet(bool deformed)
{
    auto* frameSet = new BKFrameSet;
    BKRefCountClass::AddRef(frameSet);
    EXPECT_TRUE(frameSet->SetNumPartAttributes(1));
    BKPartDrawAttributes& draw = frameSet->GetPartAttributes(0)->GetDrawAttributes();
    draw.SetVisible(true);
    draw.SetDisplacements(true);
    draw.SetLighting(false);
    EXPECT_TRUE(frameSet->SetNumFrames(2));
    for (int f = 0; f < 2; ++f)
    {
        auto* frame = new BKFrame;
        frame->SetStateID(kStates[f]);
        frameSet->SetFrame(f, frame);
        EXPECT_TRUE(frame->SetNumParts(1));
        frame->SetPart(0, MakeStackPart(kStates[f], deformed));
        frame->GetPart(0)->UpdateBoundingBoxes(true, true, true);
    }
    return frameSet;
}

// The item of the stack part picked in the frame of the state.
inline BKPartItem Item(int index, int subItem = 255, int state = kStates[0])
{
    return BKPartItem(PartKey(state), index, static_cast<uint8_t>(subItem));
}

inline BKAnnotationAnchor Anchor(int type, const BKPartItem& item = BKPartItem(),
                                 const BKVector& position = BK_UNDEFINED_VECTOR)
{
    BKAnnotationAnchor anchor;
    anchor.SetType(type);
    anchor.SetPartItem(item);
    anchor.SetPosition(position);
    return anchor;
}

inline BKAnnotationAnchor PointAnchor(const BKVector& p)
{
    return Anchor(BK_PICK_ITEM_3D_COORDINATE, BKPartItem(), p);
}
} // namespace annotationtest
