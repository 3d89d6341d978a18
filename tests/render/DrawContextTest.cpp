/*
 * Checks how a draw context caches viewport, projection, overlay, zoom and model-view state, and
 * when it really calls GL. The tests drive it through a fake GL that logs each call as a string;
 * TakeCalls returns the log and empties it, so a comparison covers only the calls since the last
 * take. What the fake answers on a read-back is preset in g_fakeGL before the call that reads it.
 * The current render context is shared state outside the draw context: setters need the attached
 * one to be current, and a test that makes a local context current clears it before that object
 * dies.
 */
#include "DrawContextTestRecorder.h"

#include "BKOPlane.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

using kavtest::Call;
using kavtest::FakeRenderContext;
using kavtest::g_fakeGL;
using kavtest::RecordedDrawContext;
using Calls = std::vector<std::string>;

namespace
{
// A double holds every 32-bit value exactly, so combined buffer masks compare without loss.
double E(unsigned int e)
{
    return static_cast<double>(e);
}

void ExpectViewport(const BKDrawContext& dc, int x, int y, int w, int h)
{
    const int* v = dc.GetViewport();
    EXPECT_EQ(v[0], x);
    EXPECT_EQ(v[1], y);
    EXPECT_EQ(v[2], w);
    EXPECT_EQ(v[3], h);
}

// Unset values are sentinels rather than zeros: INT_MAX for the viewport, FLT_MAX for near, far,
// box and zoom, and 255 for a perspective flag that is otherwise 0 or 1. Only the matrices and the
// depth counters go back to 0.
void ExpectNothingSet(const BKDrawContext& dc)
{
    ExpectViewport(dc, INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    float n = 0, f = 0;
    dc.GetNearFar(&n, &f);
    EXPECT_EQ(n, FLT_MAX);
    EXPECT_EQ(f, FLT_MAX);
    // With a null output the getter is used for the pointer it returns, which must not be null.
    EXPECT_EQ(*dc.GetProjectionBox(nullptr), BKFloatRect(FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX));
    EXPECT_EQ(dc.GetPerspective(), 255);
    EXPECT_EQ(dc.GetZoomFactor(), FLT_MAX);
    EXPECT_EQ(dc.GetOverlayDepth(), 0);
    EXPECT_EQ(dc.GetViewportPushDepth(), 0);
    for (int k = 0; k < 16; ++k)
    {
        EXPECT_EQ(dc.GetProjectionMatrixD()[k], 0.0);
        EXPECT_EQ(dc.GetModelviewMatrixD()[k], 0.0);
    }
    EXPECT_TRUE(dc.IsAnyCacheInvalid());
}

// Sets every cached value, so a following invalidation has something to forget.
void FillCaches(RecordedDrawContext& r)
{
    // A failed ASSERT in this helper returns from the helper only; the calling test goes on.
    ASSERT_TRUE(r.dc.SetViewport(0, 0, 800, 600, 0));
    // Leaves one viewport pushed and, with the overlay begun below, one overlay open, so both
    // depth counters have something to lose.
    ASSERT_TRUE(r.dc.PushViewport(1, 2, 3, 4));
    ASSERT_TRUE(r.dc.SetProjection(1, 10, true, BKFloatRect(-1, -1, 1, 1), 0));
    r.dc.SetZoomFactor(2);
    ASSERT_TRUE(r.dc.BeginOverlayNormalized());
    r.dc.UpdateModelviewMatrix();
    // The invalid flags are cleared last, so that the steps above cannot leave one set.
    r.dc.SetViewportInvalid(false);
    r.dc.SetProjectionInvalid(false);
    r.dc.SetStateCacheInvalid(false);
    ASSERT_FALSE(r.dc.IsAnyCacheInvalid());
}

TEST(DrawContextTest, NewContextHasNothingSetAndNoRenderContext)
{
    BKDrawContext dc;
    ExpectNothingSet(dc);
    EXPECT_EQ(dc.GetRenderContext(), nullptr);
    // Without a render context there is nothing to make current, so the call reports failure.
    EXPECT_FALSE(dc.MakeCurrent());
    EXPECT_EQ(dc.GetSceneExtent(), 1.0f);
    EXPECT_FALSE(dc.IsHighlightActive());
    EXPECT_EQ(dc.GetModelMatrix(), nullptr);
    EXPECT_FALSE(dc.HasSceneMatrix());
}

TEST(DrawContextTest, AttachAndDetachForgetEverythingCached)
{
    struct Case
    {
        const char* name;
        BKRenderContext* (*run)(RecordedDrawContext&);
        // Whether the call returns the context that was attached before it, or null.
        bool returnsAttached;
        bool attachedAfter;
    };
    // Attaching null behaves as a detach, and attaching the same context again still drops
    // everything cached.
    const Case cases[] = {
        {"detach", [](RecordedDrawContext& r) { return r.dc.DetachRenderContext(); }, true, false},
        {"attach null", [](RecordedDrawContext& r) { return r.dc.SetRenderContext(nullptr); }, true,
         false},
        {"reattach", [](RecordedDrawContext& r) { return r.dc.SetRenderContext(&r.rc); }, true,
         true},
        {"detach twice",
         [](RecordedDrawContext& r)
         {
             // Nothing attached: the values a detached context can hold still go.
             r.dc.DetachRenderContext();
             // Fills in by hand what can be set without a context, so the second detach has values
             // to forget.
             r.dc.SetZoomFactor(2);
             r.dc.SetStateCacheInvalid(false);
             r.dc.SetViewportInvalid(false);
             r.dc.SetProjectionInvalid(false);
             // Returns null because the first detach already gave the context back.
             return r.dc.DetachRenderContext();
         },
         false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordedDrawContext r;
        FillCaches(r);
        BKRenderContext* result = c.run(r);
        EXPECT_EQ(result, c.returnsAttached ? &r.rc : nullptr);
        EXPECT_EQ(r.dc.GetRenderContext(), c.attachedAfter ? &r.rc : nullptr);
        // Holds for the re-attach too: the open overlay and the pushed viewport are gone with the
        // rest.
        ExpectNothingSet(r.dc);
    }
}

TEST(DrawContextTest, DetachRestoresTheThreadsCurrentContext)
{
    struct Case
    {
        const char* name;
        bool otherCurrent;
        // When false, the attached context refuses to become current and the other one has to stay
        // current.
        bool canMakeCurrent;
    };
    const Case cases[] = {
        {"other current", true, true},
        {"none current", false, true},
        {"attached cannot be made current", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordedDrawContext r;
        FakeRenderContext other;
        if (c.otherCurrent)
            other.MakeCurrent();
        else
            BKReleaseCurrentRenderContext();
        // Changed after construction, so the fixture is set up normally.
        r.rc.canMakeCurrent = c.canMakeCurrent;
        // Attaching may already have made the context current, so only the difference is checked.
        const int calls = r.rc.makeCurrentCalls;
        EXPECT_EQ(r.dc.DetachRenderContext(), &r.rc);
        // Exactly one attempt is made, and a refused attempt counts as well.
        EXPECT_EQ(r.rc.makeCurrentCalls, calls + 1) << "released with its context current";
        EXPECT_EQ(BKGetCurrentRenderContext(), c.otherCurrent ? &other : nullptr);
        // other is destroyed at the end of this pass and must not remain current.
        BKSetCurrentRenderContext(nullptr);
    }
}

TEST(DrawContextTest, DestructionDeletesOnlyAutoDeleteRenderContexts)
{
    for (bool autoDelete : {true, false})
    {
        SCOPED_TRACE(autoDelete);
        // Lives outside the render context, so it can still be read after the object is gone.
        bool destroyed = false;
        auto* rc = new FakeRenderContext(&destroyed);
        rc->SetAutoDelete(autoDelete);
        {
            // The inner scope ends the draw context while the test still holds rc.
            BKDrawContext dc;
            dc.SetRenderContext(rc);
        }
        EXPECT_EQ(destroyed, autoDelete);
        EXPECT_EQ(BKGetCurrentRenderContext(), nullptr);
        // Without auto-delete the context is still alive and usable, and the test has to delete
        // it.
        if (!autoDelete)
        {
            EXPECT_TRUE(rc->MakeCurrent());
            delete rc;
        }
    }
}

TEST(DrawContextTest, ClearTouchesTheColourBufferOnlyWithAColour)
{
    RecordedDrawContext r;
    // Without a colour only the depth buffer is cleared, to 1, and no clear colour is set.
    r.dc.Clear(nullptr);
    EXPECT_EQ(r.TakeCalls(),
              (Calls{Call("glClearDepth", {1}), Call("glClear", {E(GL_DEPTH_BUFFER_BIT)})}));
    // Components are scaled from 0..255 to 0..1: 255 gives 1, 51 gives 51 / 255 = 0.2, and alpha
    // is 1.
    const BKRGBColor color(255, 0, 51);
    r.dc.Clear(&color);
    EXPECT_EQ(r.TakeCalls(),
              (Calls{Call("glClearDepth", {1}), Call("glClearColor", {1, 0, 0.2f, 1}),
                     Call("glClear", {E(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)})}));
}

TEST(DrawContextTest, ClipPlanesAreSetAndSwitchedOff)
{
    RecordedDrawContext r;
    // -2.5 is exact in float, so the coefficient keeps its value when widened to double for GL.
    const BKPlane plane(1, 0, 0, -2.5f);
    // Index 2 selects GL_CLIP_PLANE2; the equation is sent before the plane is enabled.
    r.dc.SetClipPlane(2, &plane);
    EXPECT_EQ(r.TakeCalls(), (Calls{Call("glClipPlane", {E(GL_CLIP_PLANE2), 1, 0, 0, -2.5}),
                                    Call("glEnable", {E(GL_CLIP_PLANE2)})}));
    // A null plane only disables the index; no equation is sent.
    r.dc.SetClipPlane(2, nullptr);
    EXPECT_EQ(r.TakeCalls(), (Calls{Call("glDisable", {E(GL_CLIP_PLANE2)})}));
}

TEST(DrawContextTest, VectorNumberFormatRepeatsTheFormat)
{
    BKDrawContext dc;
    dc.SetNumberFormat(BKString(u"%.5G"));
    // One copy of the format for each of x, y and z, separated by spaces.
    EXPECT_EQ(kavtest::U8(dc.GetVectorNumberFormat()), "%.5G %.5G %.5G");
    EXPECT_EQ(kavtest::U8(dc.GetNumberFormat()), "%.5G");
    // A format from a file that does not print one number would read the floats as
    // something else: the vector takes "%g" instead, as single numbers do.
    dc.SetNumberFormat(BKString(u"%s"));
    EXPECT_EQ(kavtest::U8(dc.GetVectorNumberFormat()), "%g %g %g");
}

// ---------------------------------------------------------------------------------------
// Viewport and projection

TEST(DrawContextViewportTest, ModesDecideWhetherGLIsSet)
{
    // Mode 0 calls GL only for a changed viewport, mode 1 always does, and both read the result
    // back.
    RecordedDrawContext r;
    const std::string readBack = Call("glGetIntegerv", {E(GL_VIEWPORT)});
    ASSERT_TRUE(r.dc.SetViewport(0, 0, 800, 600, 0));
    EXPECT_EQ(r.TakeCalls(), (Calls{Call("glViewport", {0, 0, 800, 600}), readBack}));
    ASSERT_TRUE(r.dc.SetViewport(0, 0, 800, 600, 0));
    EXPECT_TRUE(r.TakeCalls().empty());
    ASSERT_TRUE(r.dc.SetViewport(0, 0, 800, 600, 1));
    EXPECT_EQ(r.TakeCalls(), (Calls{Call("glViewport", {0, 0, 800, 600}), readBack}));

    // Mode 255 takes what GL has.
    const int glViewport[4] = {5, 6, 70, 80};
    std::copy(glViewport, glViewport + 4, g_fakeGL.viewport);
    // The rectangle passed in, 0 0 1 1, is ignored in this mode.
    ASSERT_TRUE(r.dc.SetViewport(0, 0, 1, 1, 255));
    EXPECT_EQ(r.TakeCalls(), Calls{readBack});
    ExpectViewport(r.dc, 5, 6, 70, 80);
    BKIntPair origin, size;
    r.dc.GetViewportOrigin(origin);
    r.dc.GetViewportSize(size);
    EXPECT_EQ(origin, BKIntPair(5, 6));
    EXPECT_EQ(size, BKIntPair(70, 80));
}

TEST(DrawContextViewportTest, SettersRefuseWhenTheContextIsNotCurrent)
{
    RecordedDrawContext r;
    // Gives both setters valid cached values, so that forgetting them can be seen.
    FillCaches(r);
    FakeRenderContext other;
    other.MakeCurrent();
    r.TakeCalls();
    // A refusal is not a no-op: the cached viewport goes back to its sentinels and is marked
    // invalid, so a later mode 0 call cannot mistake it for what GL has.
    EXPECT_FALSE(r.dc.SetViewport(0, 0, 800, 600, 1));
    EXPECT_TRUE(r.dc.IsViewportInvalid());
    ExpectViewport(r.dc, INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    EXPECT_FALSE(r.dc.SetProjection(1, 10, true, BKFloatRect(-1, -1, 1, 1), 1));
    EXPECT_TRUE(r.dc.IsProjectionInvalid());
    float n = 0, f = 0;
    r.dc.GetNearFar(&n, &f);
    EXPECT_EQ(n, FLT_MAX);
    EXPECT_EQ(f, FLT_MAX);
    EXPECT_EQ(*r.dc.GetProjectionBox(nullptr), BKFloatRect(FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX));
    // Neither setter may touch GL, since its calls would land in the other context.
    EXPECT_TRUE(r.TakeCalls().empty());
    // Clears the pointer to other before that local is destroyed.
    BKSetCurrentRenderContext(nullptr);
}

TEST(DrawContextViewportTest, PushedViewportsNest)
{
    RecordedDrawContext r;
    // Popping with nothing pushed reports failure.
    EXPECT_FALSE(r.dc.PopViewport());
    ASSERT_TRUE(r.dc.SetViewport(0, 0, 800, 600, 0));
    ASSERT_TRUE(r.dc.PushViewport(10, 10, 100, 100));
    ASSERT_TRUE(r.dc.PushViewport(20, 20, 50, 50));
    EXPECT_EQ(r.dc.GetViewportPushDepth(), 2);
    ExpectViewport(r.dc, 20, 20, 50, 50);
    EXPECT_TRUE(r.dc.PopViewport());
    ExpectViewport(r.dc, 10, 10, 100, 100);
    EXPECT_TRUE(r.dc.PopViewport());
    ExpectViewport(r.dc, 0, 0, 800, 600);
    EXPECT_FALSE(r.dc.PopViewport());
    EXPECT_EQ(r.dc.GetViewportPushDepth(), 0);

    // Deeper than the saved stack: the outer levels still come back.
    for (int k = 1; k <= 40; ++k)
        ASSERT_TRUE(r.dc.PushViewport(k, k, 10 * k, 10 * k));
    // Every pop must succeed, also for levels too deep to be saved; their rectangles are not
    // compared, only the outermost one is.
    for (int k = 40; k >= 1; --k)
        ASSERT_TRUE(r.dc.PopViewport());
    ExpectViewport(r.dc, 0, 0, 800, 600);
    // After the overflow the stack has to work normally again: popping the second push brings back
    // the first.
    ASSERT_TRUE(r.dc.PushViewport(1, 1, 10, 10));
    ASSERT_TRUE(r.dc.PushViewport(2, 2, 20, 20));
    ASSERT_TRUE(r.dc.PopViewport());
    ExpectViewport(r.dc, 1, 1, 10, 10);
}

TEST(DrawContextViewportTest, ProjectionIsSetOnceAndReadBack)
{
    RecordedDrawContext r;
    // A different value in each element shows that the matrix is really read back: element 15 must
    // be 15.5.
    for (int k = 0; k < 16; ++k)
        g_fakeGL.projection[k] = k + 0.5;
    // The box is ordered left, bottom, right, top, while glFrustum and glOrtho take left, right,
    // bottom, top; hence -0.5, 0.5, -0.25, 0.25 below.
    const BKFloatRect box(-0.5f, -0.25f, 0.5f, 0.25f);
    ASSERT_TRUE(r.dc.SetProjection(1, 100, true, box, 0));
    // The sequence ends in model-view mode with the identity loaded, so setting a projection
    // overwrites the current model-view matrix.
    EXPECT_EQ(r.TakeCalls(),
              (Calls{Call("glMatrixMode", {E(GL_PROJECTION)}), Call("glLoadIdentity"),
                     Call("glFrustum", {-0.5, 0.5, -0.25, 0.25, 1, 100}),
                     Call("glMatrixMode", {E(GL_MODELVIEW)}), Call("glLoadIdentity"),
                     Call("glGetDoublev", {E(GL_PROJECTION_MATRIX)})}));
    EXPECT_EQ(r.dc.GetProjectionMatrixD()[15], 15.5);
    EXPECT_EQ(r.dc.GetPerspective(), 1);
    ASSERT_TRUE(r.dc.SetProjection(1, 100, true, box, 0));
    EXPECT_TRUE(r.TakeCalls().empty());
    // The same box, but orthographic, is a change.
    ASSERT_TRUE(r.dc.SetProjection(1, 100, false, box, 0));
    const Calls calls = r.TakeCalls();
    // Stops the test before calls[2] could be read out of range.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[2], Call("glOrtho", {-0.5, 0.5, -0.25, 0.25, 1, 100}));
}

TEST(DrawContextViewportTest, ReapplyForcesTheViewportAndKeepsAnUnchangedProjection)
{
    RecordedDrawContext r;
    ASSERT_TRUE(r.dc.SetViewport(0, 0, 640, 480, 0));
    ASSERT_TRUE(r.dc.SetProjection(1, 10, false, BKFloatRect(0, 0, 1, 1), 0));
    r.TakeCalls();
    EXPECT_TRUE(r.dc.ReapplyViewportAndProjection());
    // The viewport is sent though it has not changed; the projection equals the cached one and
    // costs no call.
    EXPECT_EQ(r.TakeCalls(), (Calls{Call("glViewport", {0, 0, 640, 480}),
                                    Call("glGetIntegerv", {E(GL_VIEWPORT)})}));
}

TEST(DrawContextViewportTest, OverlayRestoresProjectionZoomAndModelview)
{
    RecordedDrawContext r;
    ASSERT_TRUE(r.dc.SetViewport(0, 0, 800, 600, 0));
    ASSERT_TRUE(r.dc.SetProjection(2, 20, true, BKFloatRect(-1, -1, 1, 1), 0));
    r.dc.SetZoomFactor(4);
    r.TakeCalls();

    ASSERT_TRUE(r.dc.BeginOverlayPixels());
    EXPECT_EQ(r.dc.GetOverlayDepth(), 1);
    // Overlays draw at zoom 1; the 4 set above has to come back at the end.
    EXPECT_EQ(r.dc.GetZoomFactor(), 1.0f);
    EXPECT_EQ(*r.dc.GetProjectionBox(nullptr), BKFloatRect(0, 0, 800, 600));
    Calls calls = r.TakeCalls();
    // One glPushMatrix and the six calls of a projection change. The push comes first because the
    // projection change loads the identity into the model-view matrix.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0], Call("glPushMatrix"));
    // The overlay covers the viewport, one unit per pixel, with depth from -1 to 1.
    EXPECT_EQ(calls[3], Call("glOrtho", {0, 800, 0, 600, -1, 1}));

    // Overlays do not nest: a second begin changes nothing.
    EXPECT_FALSE(r.dc.BeginOverlayNormalized());
    EXPECT_EQ(r.dc.GetOverlayDepth(), 1);
    EXPECT_TRUE(r.TakeCalls().empty());

    ASSERT_TRUE(r.dc.EndOverlay());
    calls = r.TakeCalls();
    // The mirror image: six projection calls and then glPopMatrix. The pop has to be last, or the
    // identity loaded with the projection would overwrite the restored model-view.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[2], Call("glFrustum", {-1, 1, -1, 1, 2, 20}));
    EXPECT_EQ(calls[6], Call("glPopMatrix"));
    EXPECT_EQ(r.dc.GetZoomFactor(), 4.0f);
    EXPECT_EQ(r.dc.GetPerspective(), 1);
    EXPECT_EQ(r.dc.GetOverlayDepth(), 0);
    // Ending without an open overlay reports failure.
    EXPECT_FALSE(r.dc.EndOverlay());
}

TEST(DrawContextViewportTest, OverlayNeedsTheCurrentContext)
{
    RecordedDrawContext r;
    BKSetCurrentRenderContext(nullptr);
    EXPECT_FALSE(r.dc.BeginOverlayNormalized());
    EXPECT_EQ(r.dc.GetOverlayDepth(), 0);
    EXPECT_TRUE(r.TakeCalls().empty());

    // An overlay whose context stopped being current ends without popping anything.
    r.rc.MakeCurrent();
    r.dc.SetZoomFactor(3);
    ASSERT_TRUE(r.dc.BeginOverlayNormalized());
    BKSetCurrentRenderContext(nullptr);
    r.TakeCalls();
    // Returns false, yet the overlay is closed: the depth drops to 0 and the zoom returns to 3.
    EXPECT_FALSE(r.dc.EndOverlay());
    EXPECT_EQ(r.dc.GetOverlayDepth(), 0);
    EXPECT_EQ(r.dc.GetZoomFactor(), 3.0f);
    // GL still has the overlay's projection, so the cached one must not be relied on.
    EXPECT_TRUE(r.dc.IsProjectionInvalid());
    EXPECT_TRUE(r.TakeCalls().empty());
    r.rc.MakeCurrent();
    // Works only because the failed end reset the depth; a begin is refused while an overlay is
    // open.
    EXPECT_TRUE(r.dc.BeginOverlayNormalized());
}

TEST(DrawContextViewportTest, AspectOverlayKeepsTheViewportsShape)
{
    struct Case
    {
        int width;
        int height;
        BKFloatRect box;
    };
    // The half height is the given 3 and the half width is 3 * width / height: 800 / 400 gives 6,
    // 300 / 600 gives 1.5. A height of 0 falls back to a square box instead of dividing by zero.
    const Case cases[] = {
        {800, 400, BKFloatRect(-6, -3, 6, 3)},
        {300, 600, BKFloatRect(-1.5f, -3, 1.5f, 3)},
        {300, 0, BKFloatRect(-3, -3, 3, 3)},
    };
    for (const Case& c : cases)
    {
        // Joins both sizes into one number for the trace: 800 by 400 shows as 800400.
        SCOPED_TRACE(c.width * 1000 + c.height);
        RecordedDrawContext r;
        ASSERT_TRUE(r.dc.SetViewport(0, 0, c.width, c.height, 0));
        ASSERT_TRUE(r.dc.BeginOverlayAspect(-5, 5, 3));
        EXPECT_EQ(*r.dc.GetProjectionBox(nullptr), c.box);
        EXPECT_EQ(r.dc.GetPerspective(), 0);
        EXPECT_TRUE(r.dc.EndOverlay());
    }
}

TEST(DrawContextViewportTest, ProjectToScreenRoundsAndRejectsFarPoints)
{
    struct Case
    {
        double x, y;
        int glResult;
        bool ok;
        BKIntPair expected;
    };
    // -10.6 becomes -10, as adding 0.5 and truncating gives, not the nearest integer -11. 3e9 is
    // beyond the int range of about 2.1e9 and is rejected instead of converted, on either axis and
    // with either sign.
    const Case cases[] = {
        {10.4, 20.6, GL_TRUE, true, BKIntPair(10, 21)},
        {-10.6, 0.2, GL_TRUE, true, BKIntPair(-10, 0)},
        {3e9, 5, GL_TRUE, false, BKIntPair()},
        {5, -3e9, GL_TRUE, false, BKIntPair()},
        {5, 5, GL_FALSE, false, BKIntPair()},
    };
    RecordedDrawContext r;
    ASSERT_TRUE(r.dc.SetViewport(1, 2, 300, 400, 0));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        // The fake answers with this window position whatever point is passed, so the vector in
        // the call below does not matter.
        g_fakeGL.window[0] = c.x;
        g_fakeGL.window[1] = c.y;
        g_fakeGL.window[2] = 0.75;
        g_fakeGL.projectResult = c.glResult;
        // Preset to values no case expects, so an output left unwritten would be noticed.
        BKIntPair out(-7, -7);
        double depth = -1;
        EXPECT_EQ(r.dc.ProjectToScreen(BKVector(1, 2, 3), out, &depth), c.ok);
        // The projection must use the cached viewport, whose width is 300.
        EXPECT_EQ(g_fakeGL.projectViewport[2], 300);
        if (c.ok)
        {
            EXPECT_EQ(out, c.expected);
            EXPECT_EQ(depth, 0.75);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Model-view and derived values

TEST(DrawContextViewportTest, EyeAndViewDirectionComeFromTheInverseModelview)
{
    RecordedDrawContext r;
    // A camera turned by 90 degrees about y and moved back by 5: the model-view maps
    // (x, y, z) to (z, y, -x - 5), so the eye sits at (-5, 0, 0) looking along +x.
    const float modelview[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, -5, 1};
    // Column-major: the last four values are the translation, here -5 along z.
    std::copy(modelview, modelview + 16, g_fakeGL.modelview);
    // Reads the matrix back from the fake; the eye and the directions below follow from its
    // inverse.
    r.dc.UpdateModelviewMatrix();
    const BKVector* eye = r.dc.GetEyePosition(nullptr);
    EXPECT_NEAR(eye->x, -5, 1e-6);
    EXPECT_NEAR(eye->y, 0, 1e-6);
    EXPECT_NEAR(eye->z, 0, 1e-6);
    BKVector d, up;
    // The view direction needs a usable scene extent; the two failing cases follow below.
    r.dc.SetSceneExtent(10);
    EXPECT_TRUE(r.dc.GetViewDirection(d));
    EXPECT_NEAR(d.x, 1, 1e-6);
    EXPECT_NEAR(d.z, 0, 1e-6);
    EXPECT_TRUE(r.dc.GetViewUpVector(up));
    EXPECT_NEAR(up.y, 1, 1e-6);

    // FLT_MAX counts as no extent: the call fails and d gets the default direction along -z.
    r.dc.SetSceneExtent(FLT_MAX);
    EXPECT_FALSE(r.dc.GetViewDirection(d));
    EXPECT_EQ(d, BKVector(0, 0, -1));
    // An extent of 0 fails too, but leaves a zero vector, so callers have to check the result
    // before using d.
    r.dc.SetSceneExtent(0);
    EXPECT_FALSE(r.dc.GetViewDirection(d));
    EXPECT_EQ(d, BKVector(0, 0, 0));

    // A singular model-view keeps the previous inverse.
    const float zero[16] = {};
    std::copy(zero, zero + 16, g_fakeGL.modelview);
    r.dc.UpdateModelviewMatrix();
    // The eye stays where the last invertible matrix put it.
    EXPECT_NEAR(r.dc.GetEyePosition(nullptr)->x, -5, 1e-6);
}

TEST(DrawContextViewportTest, NearAndFarPlanesFaceAlongTheViewDirection)
{
    RecordedDrawContext r;
    r.dc.UpdateModelviewMatrix(); // identity
    ASSERT_TRUE(r.dc.SetProjection(1, 10, true, BKFloatRect(-0.5f, -0.5f, 0.5f, 0.5f), 0));
    BKPlane plane;
    ASSERT_TRUE(r.dc.GetNearFarPlane(plane, false));
    // The eye is at the origin looking along -z, so near 1 puts the plane at z = -1; the point at
    // z = -3 is then 3 - 1 = 2 in front of it.
    EXPECT_NEAR(plane.GetDistance(BKVector(3, 4, -1)), 0, 1e-6);
    EXPECT_NEAR(plane.GetDistance(BKVector(0, 0, -3)), 2, 1e-6) << "positive toward the scene";
    ASSERT_TRUE(r.dc.GetNearFarPlane(plane, true));
    EXPECT_NEAR(plane.GetDistance(BKVector(0, 0, -10)), 0, 1e-6);

    // With a near distance of 0 in this orthographic projection, no near plane is returned.
    ASSERT_TRUE(r.dc.SetProjection(0, 10, false, BKFloatRect(-1, -1, 1, 1), 0));
    EXPECT_FALSE(r.dc.GetNearFarPlane(plane, false));
}

TEST(DrawContextViewportTest, DepthOffsetPointsToTheEyeInModelCoordinates)
{
    RecordedDrawContext r;
    r.dc.UpdateModelviewMatrix();
    ASSERT_TRUE(r.dc.SetProjection(1, 11, true, BKFloatRect(-1, -1, 1, 1), 0));
    BKVector offset;
    r.dc.GetDepthOffsetVector(2, offset);
    EXPECT_NEAR(offset.x, 0, 1e-9);
    // Under the identity the eye lies toward +z, so a positive z moves a point closer to it.
    EXPECT_NEAR(offset.z, 0.006, 1e-7);
    BKMatrix4 scale;
    // The diagonal elements of a uniform scale by 2. One model unit then covers two world units,
    // so the same offset takes half the length: 0.006 becomes 0.003.
    scale.m[0] = scale.m[5] = scale.m[10] = 2;
    r.dc.SetModelMatrix(&scale);
    ASSERT_NE(r.dc.GetModelMatrix(), nullptr);
    r.dc.GetDepthOffsetVector(2, offset);
    EXPECT_NEAR(offset.z, 0.003, 1e-7);
    r.dc.SetModelMatrix(nullptr);
    EXPECT_EQ(r.dc.GetModelMatrix(), nullptr);
}

TEST(DrawContextViewportTest, DepthForScreenSize)
{
    RecordedDrawContext r;
    ASSERT_TRUE(r.dc.SetViewport(0, 0, 100, 200, 0));
    ASSERT_TRUE(r.dc.SetProjection(1, 10, true, BKFloatRect(-0.5f, -0.5f, 0.5f, 0.5f), 0));
    // At depth 20 the view is 20 units high over 200 pixels, so a size of 1 covers 200 / 20 = 10
    // pixels. The 100-pixel width would give 10 instead.
    EXPECT_NEAR(r.dc.ComputeDepthForScreenSize(1, 10), 20, 1e-4);
    // A box without width has no usable scale; the answer is 0.
    ASSERT_TRUE(r.dc.SetProjection(1, 10, true, BKFloatRect(0, 0, 0, 1), 0));
    EXPECT_EQ(r.dc.ComputeDepthForScreenSize(1, 10), 0);
}

TEST(DrawContextViewportTest, FrustumPlanesMoveIntoModelSpace)
{
    RecordedDrawContext r;
    r.dc.UpdateModelviewMatrix();
    ASSERT_TRUE(r.dc.SetProjection(1, 10, true, BKFloatRect(-1, -1, 1, 1), 0));
    BKPartitionerPlanes world;
    ASSERT_TRUE(r.dc.GetFrustumPlanes(world, true));
    EXPECT_EQ(world.GetNumPlanes(), 6);
    // Depth 5 lies between near 1 and far 10; the point at z = 5 is behind the eye.
    EXPECT_TRUE(world.IsInside(BKVector(0, 0, -5)));
    EXPECT_FALSE(world.IsInside(BKVector(0, 0, 5)));

    // The part is moved by -20 along z: its point (0, 0, 15) lies at -5 in the world.
    BKMatrix4 shift;
    // Element 14 is the z translation of the column-major matrix.
    shift.m[14] = -20;
    r.dc.SetModelMatrix(&shift);
    BKPartitionerPlanes model;
    ASSERT_TRUE(r.dc.GetFrustumPlanes(model, true));
    EXPECT_TRUE(model.IsInside(BKVector(0, 0, 15)));
    // In model space this point moves to z = -25, beyond the far plane at 10, though the same
    // coordinates were inside in world space.
    EXPECT_FALSE(model.IsInside(BKVector(0, 0, -5)));
}
} // namespace
