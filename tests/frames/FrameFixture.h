// Frames of squares for the frame tests: a part on a square of side 2 h around the z axis
// at height z, as two triangles with normals, and a frame set whose frame 0 holds such
// parts with visible, unlit attribute records.
#pragma once

#include "BKODisplayFeatures.h"
#include "BKODisplayNodes.h"
#include "BKOFrame.h"
#include "BKOFrameSet.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"

#include <gtest/gtest.h>

#include <vector>

namespace frametest
{
inline BKPart* MakeSquare(float h, float z)
{
    auto* nodes = new BKNodes(false);
    EXPECT_TRUE(nodes->SetNumNodes(4));
    const BKVector corners[4] = {{-h, -h, z}, {h, -h, z}, {h, h, z}, {-h, h, z}};
    for (int i = 0; i < 4; ++i)
        (*nodes->GetCoordinates())[i] = corners[i];
    nodes->ComputeBoundingBox();
    auto* display = new BKDisplayNodes;
    display->SetNodes(nodes);
    auto* ifs = new BKPartIFS;
    EXPECT_TRUE(ifs->Allocate(2, 6, false, 0, false, false, false));
    const int triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    const int local[3] = {0, 1, 2};
    for (const auto& t : triangles)
        EXPECT_TRUE(ifs->AddPolygonIndexed(t, local, 3, -1, 255));
    ifs->ComputeFixedPolygonSize();
    EXPECT_TRUE(ifs->ComputeNormals(display, false, nullptr, 0.5f));
    auto* part = new BKPart(BK_PART_TYPE_FEM);
    part->SetDisplayNodes(display);
    part->SetPartIFS(ifs);
    return part;
}

struct SquareSpec
{
    float h;
    float z;
    int drawStyle;
    bool transparent;
    BKRGBColor color;
};

// A frame set (one reference held by the caller) with frame 0 of state 7 holding the squares.
inline BKFrameSet* MakeSquareFrameSet(const std::vector<SquareSpec>& squares)
{
    auto* frameSet = new BKFrameSet;
    BKRefCountClass::AddRef(frameSet);
    const int n = static_cast<int>(squares.size());
    EXPECT_TRUE(frameSet->SetNumPartAttributes(n));
    EXPECT_TRUE(frameSet->SetNumFrames(1));
    auto* frame = new BKFrame;
    frame->SetStateID(7);
    frameSet->SetFrame(0, frame);
    EXPECT_TRUE(frame->SetNumParts(n));
    for (int i = 0; i < n; ++i)
    {
        const SquareSpec& s = squares[static_cast<size_t>(i)];
        frame->SetPart(i, MakeSquare(s.h, s.z));
        frame->GetPart(i)->SetIDs(BKPartKey(7, 1, 1, 10 + i));
        EXPECT_TRUE(frame->GetPart(i)->UpdateNodeAndEdgeTypes());
        frame->GetPart(i)->UpdateBoundingBoxes(true, true, true);
        BKFrameSetPartAttributes& a = *frameSet->GetPartAttributes(i);
        a.GetDrawAttributes().SetVisible(true);
        a.GetDrawAttributes().SetDrawStyle(s.drawStyle);
        a.GetDrawAttributes().SetLighting(false);
        a.GetDrawAttributes().SetTransparent(s.transparent);
        const float rgb[3] = {s.color.r / 255.0f, s.color.g / 255.0f, s.color.b / 255.0f};
        a.GetMaterialAttributes().SetColor(rgb);
        a.GetMaterialAttributes().SetAlpha(s.transparent ? 128 : 255, true);
    }
    return frameSet;
}

// A particle trace through two points at the times t0 and t1, added to the frame's traces.
// A trace of two points at the times, as if read from the file for a definition of the
// frame set's manager at the same position (added when missing), so that the frame set keeps
// it as current.
inline void AddParticleTrace(BKFrame& frame, float t0, float t1)
{
    BKVectorArray points;
    BKFloatArray times;
    ASSERT_TRUE(points.SetGrow(0, BKVector(0, 0, 0)) && points.SetGrow(1, BKVector(1, 0, 0)));
    ASSERT_TRUE(times.SetGrow(0, t0) && times.SetGrow(1, t1));
    auto* trace = new BKDisplayParticleTrace;
    BKOArray<BKDisplayParticleTrace*>& traces = *frame.GetDisplayParticleTraces();
    const int index = traces.GetCount();
    ASSERT_TRUE(traces.SetAtGrow(index, trace));
    ASSERT_TRUE(trace->Set(points, &times, nullptr, nullptr));
    if (BKFrameSet* frameSet = frame.GetOwner())
    {
        BKParticleTraceManager& manager = *frameSet->GetParticleTraceManager();
        while (manager.GetNumItems() <= index)
            ASSERT_GE(manager.Add(-1, false), 0);
        trace->SetDefinition(*manager.GetItem(index), false);
    }
}
} // namespace frametest
