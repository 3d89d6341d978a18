// The view without drawing: its frame-set lists and references, the current frame and its
// validation, superimposed frames, model scaling and the projection, clipping and camera
// rules that need no GL.
#include "../frames/FrameFixture.h"

#include "BKODrawContext.h"
#include "BKOPlot.h"
#include "BKOSelection.h"
#include "BKOView.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// A frame set of n empty frames that records which frames it prepared and drew.
class RecordingFrameSet : public BKFrameSet
{
public:
    RecordingFrameSet(int id, int frames)
    {
        SetID(id);
        SetNumFrames(frames);
        for (int i = 0; i < frames; ++i)
            SetFrame(i, new BKFrame);
    }
    void PrepareFrame(const BKFrameReference& reference) override
    {
        prepared.push_back(reference.frameIndex);
    }
    bool Draw(BKDrawContext&, BKView*, const BKFrameDrawRequest& request, bool skipLegends,
              bool) override
    {
        drawn.push_back(request.currentFrame->frameIndex);
        EXPECT_TRUE(skipLegends);
        return true;
    }
    std::vector<int> prepared;
    std::vector<int> drawn;
};

// Frame sets held by the test; the view takes and releases its own references.
struct Held
{
    explicit Held(BKFrameSet* f) : frameSet(f) {}
    ~Held() { BKRefCountClass::Release(frameSet); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    BKFrameSet* frameSet;
};

RecordingFrameSet* MakeFrameSet(int id, int frames)
{
    auto* frameSet = new RecordingFrameSet(id, frames);
    BKRefCountClass::AddRef(frameSet);
    return frameSet;
}

bool SameFrame(const BKFrameReference& a, int set, int frame)
{
    return a.frameSetIndex == set && a.frameIndex == frame;
}
} // namespace

TEST(ViewTest, FrameSetListsHoldReferences)
{
    Held a(MakeFrameSet(10, 2));
    Held b(MakeFrameSet(11, 0));
    {
        BKView view(3);
        EXPECT_EQ(view.GetCurrentFrameSet(), nullptr);
        EXPECT_EQ(view.GetCurrentFrame(), nullptr);
        EXPECT_EQ(std::u16string_view(view.GetClassName()), u"BKView");

        EXPECT_EQ(view.AddFrameSet(a.frameSet), 0);
        EXPECT_EQ(BKRefCountClass::GetRefCount(a.frameSet), 2);
        EXPECT_TRUE(SameFrame(view.GetCurrentFrameRef(), 0, 0));
        EXPECT_EQ(view.GetCurrentFrame(), a.frameSet->GetFrame(0));
        EXPECT_EQ(view.AddFrameSet(b.frameSet), 1);
        EXPECT_EQ(view.FindFrameSet(11), 1);
        EXPECT_EQ(view.FindFrameSet(12), -1);

        EXPECT_TRUE(view.AddSuperimposedFrameSet(b.frameSet));
        EXPECT_EQ(BKRefCountClass::GetRefCount(b.frameSet), 3);
        EXPECT_FALSE(view.RemoveSuperimposedFrameSet(99)) << "no such id";
        EXPECT_EQ(view.GetNumSuperimposedFrameSets(), 1);
        EXPECT_TRUE(view.RemoveSuperimposedFrameSet(11));
        EXPECT_EQ(BKRefCountClass::GetRefCount(b.frameSet), 2);
        EXPECT_TRUE(view.AddSuperimposedFrameSet(a.frameSet));

        // Showing the second (empty) case, then cutting the list back to the first.
        view.SetCurrentFrame(BKFrameReference(1, 5));
        EXPECT_TRUE(view.ValidateCurrentFrame());
        EXPECT_TRUE(SameFrame(view.GetCurrentFrameRef(), 1, -1));
        EXPECT_TRUE(view.RemoveFrameSets(2)) << "nothing to remove";
        EXPECT_TRUE(view.RemoveFrameSets(1));
        EXPECT_EQ(BKRefCountClass::GetRefCount(b.frameSet), 1);
        EXPECT_TRUE(SameFrame(view.GetCurrentFrameRef(), 0, 0));

        view.GetCurrentFrameRef().particleTime = 0.5f;
        EXPECT_TRUE(view.RemoveFrameSets(0));
        EXPECT_TRUE(SameFrame(view.GetCurrentFrameRef(), -1, -1));
        EXPECT_EQ(view.GetCurrentFrameRef().particleTime, FLT_MAX);
        EXPECT_EQ(BKRefCountClass::GetRefCount(a.frameSet), 2) << "still superimposed";
    }
    EXPECT_EQ(BKRefCountClass::GetRefCount(a.frameSet), 1) << "the view let go of all";
}

TEST(ViewTest, ValidFrameReferences)
{
    Held a(MakeFrameSet(1, 3));
    BKView view(1);
    struct Case
    {
        int set, frame;
        bool empty, assigned;
    };
    const Case cases[] = {
        {-1, -1, true, true}, {-1, 0, false, false}, {0, -1, false, true},   {0, 2, false, true},
        {0, 3, false, false}, {1, 0, false, false},  {-2, -1, false, false}, {0, -2, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view.IsValidFrameRef(c.set, c.frame), c.empty) << c.set << "," << c.frame;
    view.AddFrameSet(a.frameSet);
    for (const Case& c : cases)
    {
        EXPECT_EQ(view.IsValidFrameRef(c.set, c.frame), c.assigned) << c.set << "," << c.frame;
        // A frame is looked up with the indices a file gave an animation step.
        EXPECT_EQ(view.GetFrame(c.set, c.frame) != nullptr, c.assigned && c.frame >= 0)
            << c.set << "," << c.frame;
    }
}

TEST(ViewTest, AnimationStepsFollowTheFrameSets)
{
    Held a(MakeFrameSet(1, 3));
    Held b(MakeFrameSet(2, 2));
    BKView view(1);
    view.AddFrameSet(a.frameSet);
    view.AddFrameSet(b.frameSet);
    BKAnimationControl& animation = *view.GetAnimationControl();
    ASSERT_TRUE(animation.SetupAnimation());
    EXPECT_EQ(animation.GetNumAnimationSteps(), 5);
    ASSERT_TRUE(animation.SetCurrentAnimationFrame(4));
    EXPECT_TRUE(SameFrame(view.GetCurrentFrameRef(), 1, 1));
    EXPECT_FALSE(animation.SetCurrentAnimationFrame(5));
    animation.SetAnimationRunning(true);
    // The second case goes: its steps go, the step index stays in the list.
    view.RemoveFrameSets(1);
    EXPECT_EQ(animation.GetNumAnimationSteps(), 3);
    EXPECT_EQ(animation.GetCurrentAnimationStep(), 2);
    EXPECT_TRUE(animation.IsAnimationRunning());
    // With one step left the animation stops.
    view.RemoveFrameSets(0);
    EXPECT_EQ(animation.GetNumAnimationSteps(), 0);
    EXPECT_FALSE(animation.IsAnimationRunning());
}

// Stepping follows the direction and wraps at both ends; a reset goes forward again.
TEST(ViewTest, AnimationStepsGoInTheirDirection)
{
    Held a(MakeFrameSet(1, 3));
    BKView view(1);
    view.AddFrameSet(a.frameSet);
    BKAnimationControl& animation = *view.GetAnimationControl();
    ASSERT_TRUE(animation.SetupAnimation());
    struct Case
    {
        int direction;
        std::vector<int> steps;
    };
    const Case cases[] = {{0, {1, 2, 0, 1}}, {1, {0, 2, 1, 0}}, {7, {1, 2, 0, 1}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.direction);
        animation.SetAnimationDirection(c.direction);
        std::vector<int> steps;
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            EXPECT_TRUE(animation.Advance(animation.GetAnimationDirection(), true, true, false));
            steps.push_back(animation.GetCurrentAnimationStep());
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_TRUE(SameFrame(view.GetCurrentFrameRef(), 0, steps.back()));
    }
    animation.SetAnimationDirection(1);
    animation.Reset();
    EXPECT_EQ(animation.GetAnimationDirection(), 0);

    ASSERT_TRUE(animation.SetupAnimation());
    ASSERT_TRUE(animation.SetCurrentAnimationFrame(2));
    ASSERT_TRUE(animation.SetNumAnimationFrames(0));
    EXPECT_EQ(animation.GetNumAnimationSteps(), 0);
    EXPECT_EQ(animation.GetCurrentAnimationFrame(), nullptr);
    EXPECT_FALSE(animation.SetNumAnimationFrames(-1));
}

// Each superimposed case shows the asked frame, or its own last one when it has fewer: a
// short case before a long one does not hold the long one back.
TEST(ViewTest, SuperimposedFrameSetsClampTheFrameEachOnItsOwn)
{
    struct Case
    {
        std::vector<int> frames;
        int asked;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {{10, 3}, 7, {7, 2}},
        {{3, 10}, 7, {2, 7}},
        {{4, 0, 9}, 5, {3, 5}},
        {{2, 2}, 0, {0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.asked);
        Held current(MakeFrameSet(1, 10));
        BKView view(1);
        view.AddFrameSet(current.frameSet);
        std::vector<RecordingFrameSet*> sets;
        for (size_t i = 0; i < c.frames.size(); ++i)
        {
            sets.push_back(MakeFrameSet(static_cast<int>(i) + 2, c.frames[i]));
            view.AddSuperimposedFrameSet(sets.back());
            BKRefCountClass::Release(sets.back());
        }
        const BKFrameReference asked(0, c.asked);
        EXPECT_TRUE(view.PrepareSuperimposedFrames(asked));
        BKDrawContext dc;
        EXPECT_TRUE(view.DrawSuperimposedFrameSets(dc, asked, true));
        std::vector<int> prepared;
        std::vector<int> drawn;
        for (RecordingFrameSet* set : sets)
        {
            prepared.insert(prepared.end(), set->prepared.begin(), set->prepared.end());
            drawn.insert(drawn.end(), set->drawn.begin(), set->drawn.end());
        }
        EXPECT_EQ(prepared, c.shown);
        EXPECT_EQ(drawn, c.shown);
    }
}

TEST(ViewTest, ModelScaleFactorsMustBePositive)
{
    BKView view(1);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const BKVector& bad : {BKVector(0, 1, 1), BKVector(1, 0, 1), BKVector(1, 1, -2),
                                BKVector(nan, 1, 1), BKVector(1, inf, 1)})
    {
        const unsigned int stamp = view.GetStamp();
        EXPECT_FALSE(view.SetModelScaleFactors(bad));
        EXPECT_EQ(view.GetModelScaleFactors(), BKVector(1, 1, 1));
        EXPECT_EQ(view.GetStamp(), stamp);
    }
    EXPECT_FALSE(view.HasModelScaling());
    const unsigned int stamp = view.GetStamp();
    EXPECT_TRUE(view.SetModelScaleFactors(BKVector(2, 1, 1)));
    EXPECT_NE(view.GetStamp(), stamp);
    EXPECT_TRUE(view.HasModelScaling());
}

TEST(ViewTest, ModelScalingStretchesAboutTheModelCentre)
{
    Held square(frametest::MakeSquareFrameSet({{1, 5, 0, false, {255, 255, 255}}}));
    BKView view(1);
    view.AddFrameSet(square.frameSet);
    // The square lies from (-1, -1, 5) to (1, 1, 5).
    ASSERT_TRUE(view.SetModelScaleFactors(BKVector(3, 1, 2)));
    BKBoundingBox box;
    ASSERT_TRUE(view.ComputeBoundingBox(box, true, true, false));
    EXPECT_EQ(box.GetCenter(), BKVector(0, 0, 5));
    EXPECT_FLOAT_EQ(box.GetExtent().x, 6.0f);
    EXPECT_FLOAT_EQ(box.GetExtent().y, 2.0f);
    ASSERT_TRUE(view.ComputeBoundingBox(box, true, false, false));
    EXPECT_FLOAT_EQ(box.GetExtent().x, 2.0f);
}

TEST(ViewTest, DefaultCameraAndClipping)
{
    BKView view(1);
    EXPECT_NEAR(view.GetFieldOfView(nullptr), 40.0f, 1e-4f);
    EXPECT_TRUE(view.HasDefaultClipPlanes());
    EXPECT_TRUE(view.IsPerspective());

    struct Case
    {
        float nearDist, farDist;
        bool ok;
        float expectNear, expectFar;
    };
    const float undefined = FLT_MAX;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {5, 5, false, 0.01f, 8},
        {undefined, 100, true, 0.01f, 100},
        {0, 1, false, 0.01f, 8},
        {-1, 2, false, 0.01f, 8},
        {2, 1, false, 0.01f, 8},
        {nan, 2, false, 0.01f, 8},
        {0.02f, undefined, true, 0.02f, 8},
    };
    for (const Case& c : cases)
    {
        BKView v(1);
        EXPECT_EQ(v.SetClipPlanes(c.nearDist, c.farDist), c.ok) << c.nearDist << " " << c.farDist;
        float n = 0, f = 0;
        v.GetClipPlanes(&n, &f);
        EXPECT_FLOAT_EQ(n, c.expectNear);
        EXPECT_FLOAT_EQ(f, c.expectFar);
        EXPECT_NEAR(v.GetFieldOfView(nullptr), 40.0f, 1e-4f) << "the field of view stays";
    }

    // A wider viewport widens the frustum and keeps its height.
    view.SetViewport(0, 0, 400, 400);
    const BKFloatRect square = view.GetFrustum();
    view.SetViewport(0, 0, 800, 400);
    EXPECT_FLOAT_EQ(view.GetFrustum().x1, 2 * square.x1);
    EXPECT_FLOAT_EQ(view.GetFrustum().x0, -2 * square.x1);
    EXPECT_FLOAT_EQ(view.GetFrustum().y1, square.y1);
    EXPECT_FLOAT_EQ(view.GetAspectRatio(), 2.0f);
}

TEST(ViewTest, HomeCameraOfAModel)
{
    // A square of side 2 at z = 5: extent 2.
    Held square(frametest::MakeSquareFrameSet({{1, 5, 0, false, {255, 255, 255}}}));
    BKView view(1);
    view.SetViewport(0, 0, 300, 200);
    view.AddFrameSet(square.frameSet);
    view.GetNavigationHandler()->SetZoomFactor(3.0f);
    view.ResetView(false);
    BKVector eye, vrp, up;
    ASSERT_TRUE(view.GetNavigationHandler()->GetEyeVrpUp(&eye, &vrp, &up));
    EXPECT_NEAR((eye - BKVector(0, 0, 9)).GetLength(), 0.0f, 1e-5f);
    BKVector direction = vrp - eye;
    ASSERT_TRUE(direction.Normalize());
    EXPECT_NEAR((direction - BKVector(0, 0, -1)).GetLength(), 0.0f, 1e-5f);
    EXPECT_NEAR((up - BKVector(0, 1, 0)).GetLength(), 0.0f, 1e-5f);
    EXPECT_EQ(view.GetNavigationHandler()->GetZoomFactor(), 1.0f);
    EXPECT_EQ(view.GetNavigationHandler()->GetRotationPoint(), BKVector(0, 0, 5));
    float n = 0, f = 0;
    view.GetClipPlanes(&n, &f);
    EXPECT_FLOAT_EQ(n, 0.02f);
    EXPECT_FLOAT_EQ(f, 16.0f);
    EXPECT_NEAR(view.GetFieldOfView(nullptr), 40.0f, 1e-4f);
    EXPECT_FLOAT_EQ(view.GetFrustum().x1, 1.5f * view.GetFrustum().y1);

    // Parallel: the frustum's half height is the extent over 1.83.
    view.SetPerspective(false, false);
    EXPECT_FLOAT_EQ(view.GetFrustum().y1, 2.0f / 1.83f);
}

TEST(ViewTest, AutomaticClipping)
{
    // Two squares of side 2 at z 3 and 5: a box of extent 2 and depth 2.
    Held squares(frametest::MakeSquareFrameSet(
        {{1, 5, 0, false, {255, 255, 255}}, {1, 3, 0, false, {255, 255, 255}}}));
    BKView view(1);
    view.AddFrameSet(squares.frameSet);
    struct Case
    {
        float eyeZ;
        float expectNear, expectFar; // a negative near: far / 10000
    };
    // Looking down -z; the margin is 1 % of the depth range.
    const Case cases[] = {
        {1.0f, 0.02f, 16.0f},   // the model behind the eye: the defaults for its extent
        {5.0f, -1.0f, 2.02f},   // the model touches the eye plane
        {15.0f, 9.98f, 12.02f}, // 10 to 12 in front
        {1000.0f, -2.0f, 997.02f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.eyeZ);
        const BKVector eye(0, 0, c.eyeZ);
        ASSERT_TRUE(view.GetNavigationHandler()->SetViewpoint(eye, eye - BKVector(0, 0, 1),
                                                              BKVector(0, 1, 0)));
        ASSERT_TRUE(view.ComputeAutoClipPlanes(squares.frameSet));
        float n = 0, f = 0;
        view.GetClipPlanes(&n, &f);
        EXPECT_NEAR(f, c.expectFar, 1e-3f);
        if (c.expectNear == -1.0f)
            EXPECT_FLOAT_EQ(n, f / 10000.0f);
        else if (c.expectNear == -2.0f)
            EXPECT_NEAR(n, 994.98f, 1e-2f) << "within the ratio limit";
        else
            EXPECT_NEAR(n, c.expectNear, 1e-4f);
        EXPECT_LT(n, f);
    }
}

TEST(ViewTest, TheFarPlaneMovesOutToAModelSeenFromAfar)
{
    // Two squares of side 2 at z 3 and 5, seen down -z after a reset: near 0.02, far 16.
    Held squares(frametest::MakeSquareFrameSet(
        {{1, 5, 0, false, {255, 255, 255}}, {1, 3, 0, false, {255, 255, 255}}}));
    BKView view(1);
    view.AddFrameSet(squares.frameSet);
    view.ResetView(false);
    BKBoundingBox box;
    ASSERT_TRUE(view.ComputeBoundingBox(box, true, true, false));
    struct Case
    {
        float eyeZ;
        bool moved;
        float expectNear, expectFar;
    };
    // Looking down -z; the margin is 1 % of the depth range. The planes never move in.
    const Case cases[] = {
        {9.0f, false, 0.02f, 16.0f},       // the model well before the far plane
        {1.0f, false, 0.02f, 16.0f},       // the model behind the eye
        {25.0f, true, 0.02f, 22.02f},      // ten model sizes away
        {9.0f, false, 0.02f, 22.02f},      // back again: the planes stay out
        {500.0f, true, 0.04972f, 497.02f}, // the ratio limit moves near out too
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.eyeZ);
        const BKVector eye(0, 0, c.eyeZ);
        ASSERT_TRUE(view.GetNavigationHandler()->SetViewpoint(eye, eye - BKVector(0, 0, 1),
                                                              BKVector(0, 1, 0)));
        EXPECT_EQ(view.ExtendFarPlaneToBox(box), c.moved);
        float n = 0, f = 0;
        view.GetClipPlanes(&n, &f);
        EXPECT_NEAR(f, c.expectFar, 1e-3f);
        EXPECT_NEAR(n, c.expectNear, 1e-4f);
    }
}

TEST(ViewTest, ZoomToRectangle)
{
    BKView view(1);
    view.SetViewport(0, 0, 400, 300);
    view.SetPerspective(false, false);
    BKNavigationHandler& handler = *view.GetNavigationHandler();
    handler.SetViewpoint(BKVector(1, 2, 10), BKVector(1, 2, 0), BKVector(0, 1, 0));
    const BKMatrix4 before = handler.GetNavigationMatrix();
    EXPECT_TRUE(view.ZoomToRectangle(0, 0, 400, 300));
    EXPECT_TRUE(handler.GetNavigationMatrix().IsEqual(before, false));
    EXPECT_FLOAT_EQ(handler.GetZoomFactor(), 1.0f);
    // The bottom left quarter: twice the zoom, the quarter's centre moved to the middle.
    EXPECT_TRUE(view.ZoomToRectangle(0, 300, 200, 150));
    EXPECT_FLOAT_EQ(handler.GetZoomFactor(), 2.0f);
    BKVector centre(1, 2, 0);
    centre.TransformPoint(handler.GetNavigationMatrix());
    const BKFloatRect frustum = view.GetFrustum();
    EXPECT_NEAR(centre.x, (frustum.x1 - frustum.x0) / 4, 1e-5f);
    EXPECT_NEAR(centre.y, (frustum.y1 - frustum.y0) / 4, 1e-5f);
    EXPECT_FALSE(view.ZoomToRectangle(50, 50, 50, 80)) << "no width";
    view.SetViewport(0, 0, 0, 300);
    EXPECT_FALSE(view.ZoomToRectangle(0, 0, 10, 10));
}

TEST(ViewTest, NothingToDrawOrPick)
{
    BKView view(1);
    BKPickRay ray;
    EXPECT_FALSE(view.ComputePickRay(5, 5, ray)) << "never drawn";
    view.SetViewport(0, 0, 100, 0);
    const int count = view.GetDrawCount();
    EXPECT_TRUE(view.Draw(false, true)) << "an empty viewport draws nothing";
    EXPECT_EQ(view.GetDrawCount(), count + 1);
    view.RequestRedraw(true);
    EXPECT_EQ(view.GetLastDrawTime(false), 0);

    // A blocked frame set keeps the previous picture, and counts no draw.
    Held a(MakeFrameSet(1, 2));
    view.AddFrameSet(a.frameSet);
    view.SetViewport(0, 0, 100, 100);
    BKPickResult result;
    EXPECT_FALSE(view.PickAtPoint(100, 50, &result, false, 1)) << "outside the viewport";
}

TEST(ViewTest, PlotsHoldReferencesAndFollowTheViewport)
{
    auto* plot = new BKPlot;
    BKRefCountClass::AddRef(plot);
    plot->SetID(7);
    {
        BKView view(1);
        view.SetViewport(0, 0, 300, 200);
        EXPECT_EQ(view.AddPlot(plot), 0);
        EXPECT_EQ(BKRefCountClass::GetRefCount(plot), 2);
        EXPECT_EQ(plot->GetViewport()[2], 300);
        view.SetViewport(10, 20, 400, 100);
        EXPECT_EQ(plot->GetViewport()[0], 10);
        EXPECT_EQ(plot->GetViewport()[3], 100);
        EXPECT_EQ(view.FindPlot(7), plot);
        EXPECT_EQ(view.FindPlotIndex(8), -1);
    }
    EXPECT_EQ(BKRefCountClass::GetRefCount(plot), 1);
    BKRefCountClass::Release(plot);
}
