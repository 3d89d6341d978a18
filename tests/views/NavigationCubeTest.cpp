// The navigation cube without drawing: placement, hit codes of its regions and buttons, the
// highlight, button colours, the up vector of a new direction, clicks with their animated
// turn on a fake clock, and its property group.
#include "BKOBackground.h"
#include "BKOClassType.h"
#include "BKOImage.h"
#include "BKONavigationCube.h"
#include "BKONavigationHandler.h"
#include "BKOPropertyGroup.h"
#include "BKOView.h"
#include "BKOViewpoint.h"
#include "KavClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr float kPi = 3.14159265f;
// Every reading of the fake clock moves it on by this many milliseconds.
constexpr uint32_t kTick = 7;
// Shared by the clock function, the fixture and the view's record of steps. It is a global because
// the clock source is a plain function without a context argument.
uint32_t g_now = 0;
uint32_t FakeClock()
{
    // The time moves on before it is returned, so an animation loop that waits for the clock ends
    // without real waiting, and two readings never give the same time in a test.
    return g_now += kTick;
}

// The directions of the region codes 1 to 26, from the model towards the eye.
struct Region
{
    int code;
    // Each component is -1, 0 or 1. Three non-zero components name a corner (codes 1 to 8), two an
    // edge (9 to 20) and one a face (21 to 26).
    int d[3];
};
// The entries stand in code order, so a code's index is the code less one. Tests rely on this:
// kRegions[6] is the corner 7, kRegions[20] the +X face 21 and kRegions[24] the +Z face 25.
constexpr Region kRegions[] = {
    {1, {-1, -1, -1}}, {2, {1, -1, -1}},  {3, {1, 1, -1}},  {4, {-1, 1, -1}}, {5, {-1, -1, 1}},
    {6, {1, -1, 1}},   {7, {1, 1, 1}},    {8, {-1, 1, 1}},  {9, {0, -1, -1}}, {10, {1, 0, -1}},
    {11, {0, 1, -1}},  {12, {-1, 0, -1}}, {13, {0, -1, 1}}, {14, {1, 0, 1}},  {15, {0, 1, 1}},
    {16, {-1, 0, 1}},  {17, {-1, -1, 0}}, {18, {1, -1, 0}}, {19, {1, 1, 0}},  {20, {-1, 1, 0}},
    {21, {1, 0, 0}},   {22, {-1, 0, 0}},  {23, {0, 1, 0}},  {24, {0, -1, 0}}, {25, {0, 0, 1}},
    {26, {0, 0, -1}}};

BKVector ToVector(const int d[3])
{
    return BKVector(static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2]));
}

// A point inside a region on the face of the region's first non-zero axis: on the face
// plane, and 0.268 (the middle of a corner square or strip) along the other signed axes.
BKVector RegionPoint(const int d[3])
{
    float p[3];
    bool face = false;
    for (int k = 0; k < 3; ++k)
    {
        const bool onFace = !face && d[k] != 0;
        // For d = (0, 1, -1) the y axis is the first non-zero one, which gives (0, 0.325, -0.268):
        // a point on the +Y face, in the strip next to the -Z face.
        p[k] = d[k] * (onFace ? 0.325f : 0.268f);
        face = face || onFace;
    }
    return BKVector(p[0], p[1], p[2]);
}

// An up vector that is not parallel to the direction.
BKVector SomeUp(const BKVector& d)
{
    // The limit 0.9 is about 26 degrees from the z axis. Among the region directions just the two
    // z faces come that close; an edge reaches 0.71 and a corner 0.58.
    return std::fabs(d.z) > 0.9f * d.GetLength() ? BK_UNIT_Y : BK_UNIT_Z;
}

// The up vector a camera looking along direction ends with when asked for up.
BKVector Orthogonal(BKVector up, BKVector direction)
{
    direction.Normalize();
    // Removes the part of up that lies along the direction. For up (0, 1, 0) and direction (1, 1,
    // 1) this leaves (-1/3, 2/3, -1/3) before scaling to length 1. An up vector parallel to the
    // direction would leave nothing to scale.
    up -= direction * up.Dot(direction);
    up.Normalize();
    return up;
}

void ExpectNear(const BKVector& a, const BKVector& b, float tolerance, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// A view with a model box of its own, a known home camera, and a record of the camera at
// every immediate redraw.
class CubeView : public BKView
{
public:
    struct Step
    {
        BKViewpoint viewpoint;
        float zoom;
        uint32_t time;
    };

    // The viewport is set here because the cube's placement is computed from the view's size.
    CubeView() : BKView(1) { SetViewport(0, 0, kWidth, kHeight); }

    bool ComputeBoundingBox(BKBoundingBox& box, bool, bool, bool) const override
    {
        // Without a box the output stays untouched and the caller has to go by the return value.
        if (!m_bHasBox)
            return false;
        box = m_Box;
        return true;
    }
    void RequestRedraw(bool now) override
    {
        // A deferred request is merely counted, while an immediate one stands for a picture.
        // Highlight changes therefore show up in the counter and animation frames in the steps.
        if (!now)
        {
            ++deferred;
            return;
        }
        Step step;
        GetNavigationHandler()->GetViewpoint(step.viewpoint);
        step.zoom = GetNavigationHandler()->GetZoomFactor();
        // Reads the variable and not the clock function, so recording a step does not move the
        // time.
        step.time = g_now;
        steps.push_back(step);
    }
    void ResetView(bool) override
    {
        // The home button takes its target from this reset, so tests know the exact camera and
        // zoom it has to reach. The flag passed in makes no difference here.
        GetNavigationHandler()->SetViewpoint(home);
        GetNavigationHandler()->SetZoomFactor(homeZoom);
    }
    void SetBox(const BKBoundingBox& box, bool valid = true)
    {
        m_Box = box;
        m_bHasBox = valid;
    }

    std::vector<Step> steps;
    int deferred = 0;
    BKViewpoint home;
    float homeZoom = 1.0f;

private:
    BKBoundingBox m_Box;
    bool m_bHasBox = false;
};

// Each test starts with an enabled cube in a 400 x 300 view, a model box of known centre and size,
// and a fake clock. The helpers place the camera and turn cube points or button positions into
// widget points for HitTest and Click.
class NavigationCubeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test starts at the same time, so its timing does not depend on the tests that ran
        // before it.
        g_now = 5000;
        KavSetClockSource(FakeClock);
        // The model box: centre (1, 2, 3), largest side 4.
        view.SetBox(BKBoundingBox(-1.0f, 0.0f, 2.0f, 3.0f, 4.0f, 4.0f));
        view.home.m_EyePoint = kCentre + BKVector(0.0f, 0.0f, 2.0f * kSize);
        view.home.m_ViewReferencePoint = kCentre;
        view.home.m_UpVector = BK_UNIT_Y;
        // Differs from the usual zoom of 1, so a home click that ignored the zoom would be
        // noticed.
        view.homeZoom = 1.25f;
        cube().SetEnabled(true);
    }
    // The clock source outlives the fixture, so it is taken back for other tests in the program.
    void TearDown() override { KavSetClockSource(nullptr); }

    BKNavigationCube& cube() { return *view.GetNavigationCube(); }
    BKNavigationHandler& handler() { return *view.GetNavigationHandler(); }
    void Look(const BKVector& eye, const BKVector& at, const BKVector& up)
    {
        ASSERT_TRUE(handler().SetViewpoint(eye, at, up));
    }
    // The camera at twice the model size from the centre, looking along -d.
    void LookFrom(const BKVector& d, const BKVector& up)
    {
        BKVector unit = d;
        unit.Normalize();
        // The distance of 8 is also the one at which a region click ends, so from here a click has
        // to turn the camera but not to move it nearer or farther.
        Look(kCentre + unit * (2.0f * kSize), kCentre, up);
    }

    // The widget point (y downward) where a point in cube space shows: the view's rotation,
    // 2 back along the eye axis, a 40 degree vertical field of view in the cube's square.
    bool Project(const BKVector& p, int& x, int& y)
    {
        int x0, y0, w, h;
        if (!cube().GetViewport(x0, y0, w, h))
            return false;
        BKVector e = p;
        // Transforms the point as a vector, so just the rotation of the matrix counts: moving the
        // camera without turning it leaves the cube's picture as it is.
        e.TransformVector(handler().GetNavigationMatrix());
        e.z -= 2.0f;
        // The angle is 20 degrees, half of the field of view. The cube's centre has nx = ny = 0,
        // which in the default square at (273, 173) with side 125 gives x = 273 + 62 = 335.
        const float t = std::tan(0.34906584f);
        const float nx = e.x / (-e.z * t * static_cast<float>(w) / static_cast<float>(h));
        const float ny = e.y / (-e.z * t);
        x = x0 + static_cast<int>(std::floor((nx + 1.0f) * 0.5f * static_cast<float>(w)));
        const int up =
            y0 + static_cast<int>(std::floor((ny + 1.0f) * 0.5f * static_cast<float>(h)));
        // The cube's viewport counts rows upward and the mouse downward; upward row 235 of 300 is
        // widget row 64.
        y = kHeight - 1 - up;
        return true;
    }
    // The widget point of normalised button coordinates (b from -1 to 1 across the square).
    void Button(float bx, float by, int& x, int& y)
    {
        int x0, y0, w, h;
        ASSERT_TRUE(cube().GetViewport(x0, y0, w, h));
        // In the default square, (0.95, -0.95) becomes x = 273 + 62.5 + 59.4, rounded to 395, and
        // the upward row 176, which is widget row 123.
        x = static_cast<int>(std::lround(x0 + w / 2.0f + bx * w / 2.0f));
        y = kHeight - 1 - static_cast<int>(std::lround(y0 + h / 2.0f + by * h / 2.0f));
    }
    BKViewpoint Camera()
    {
        BKViewpoint v;
        // An EXPECT is needed because a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(handler().GetViewpoint(v));
        return v;
    }

    // The centre is off the origin, so code that turned the camera about the origin would miss the
    // expected eye points.
    const BKVector kCentre{1.0f, 2.0f, 3.0f};
    const float kSize = 4.0f;
    CubeView view;
};

// The Part's button rectangles, by their centres.
struct ButtonCase
{
    int code;
    float bx, by;
};
// The home button is kept apart because it does not depend on the camera's alignment. The roll
// tests take codes 32 and 33 by their indices 4 and 5, so the order matters.
constexpr ButtonCase kArrowButtons[] = {
    {27, -0.8f, 0.0f}, {28, 0.8f, 0.0f},   {29, 0.0f, 0.8f},
    {30, 0.0f, -0.8f}, {32, 0.81f, 0.57f}, {33, 0.65f, 0.78f},
};
constexpr ButtonCase kHome = {31, -0.86f, 0.88f};
} // namespace

TEST_F(NavigationCubeTest, PlacementByAnchorOffsetAndSize)
{
    struct Case
    {
        int width, height, anchor, ox, oy, w, h;
        bool shown;
        int x0, y0;
    };
    // The anchors 0 to 3 are top left, top right, bottom left and bottom right, and the offset
    // counts inward from that corner. For anchor 3 that gives x0 = 400 - 10 - 100 = 290 and y0 =
    // 20.
    const Case cases[] = {
        // x 273 to 397, y 173 to 297 (y upward).
        {400, 300, 1, 2, 2, 125, 125, true, 273, 173},
        {400, 300, 0, 2, 2, 125, 125, true, 2, 173},
        {400, 300, 2, 2, 2, 125, 125, true, 2, 2},
        {400, 300, 3, 10, 20, 100, 50, true, 290, 20},
        {400, 300, 4, 2, 2, 125, 125, false, 0, 0},
        // A corner no placement knows hides the cube as 4 does.
        {400, 300, 7, 2, 2, 125, 125, false, 0, 0},
        {400, 300, -1, 2, 2, 125, 125, false, 0, 0},
        // 2 + 125 > 100: the default cube does not fit.
        {100, 100, 1, 2, 2, 125, 125, false, 0, 0},
        {400, 300, 1, 2, 2, 0, 125, false, 0, 0},
        {400, 300, 1, 2, 2, 125, -5, false, 0, 0},
        // Offsets from a file that would overflow 32 bits: clamped into the view.
        {400, 300, 1, 2147483647, 2147483647, 125, 125, true, 0, 0},
        {400, 300, 2, -2147483647, 2, 125, 125, true, 0, 2},
        {400, 300, 3, 2, 2, 2147483647, 125, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor << " size " << c.w << "x" << c.h
                                        << " offset " << c.ox);
        // All cases share one cube, so every setting is written again and nothing is left over
        // from the case before.
        view.SetViewport(0, 0, c.width, c.height);
        cube().SetAnchor(c.anchor);
        cube().SetAnchorOffset(BKIntPair(c.ox, c.oy));
        cube().SetViewportSize(BKIntPair(c.w, c.h));
        int x0 = -1, y0 = -1, w = -1, h = -1;
        ASSERT_EQ(cube().GetViewport(x0, y0, w, h), c.shown);
        int out[4];
        view.GetNavigationCubeViewport(out);
        if (!c.shown)
        {
            // A width of 0 is how the view's viewport query reports a hidden cube.
            EXPECT_EQ(out[2], 0);
            EXPECT_FALSE(view.IsInsideNavigationCube(c.width / 2, c.height / 2));
            // This point lies within the default top right square, where a shown cube could be
            // hit.
            EXPECT_EQ(cube().HitTest(c.width - 60, 60), BKNavigationCube::HIT_NONE);
            continue;
        }
        EXPECT_EQ(x0, c.x0);
        EXPECT_EQ(y0, c.y0);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(out[0], c.x0);
        EXPECT_EQ(out[1], c.y0);
        // Widget y counts downward: row y0 is widget row height - 1 - y0.
        const int top = c.height - 1 - (c.y0 + c.h - 1);
        const int bottom = c.height - 1 - c.y0;
        EXPECT_TRUE(view.IsInsideNavigationCube(c.x0, top));
        EXPECT_TRUE(view.IsInsideNavigationCube(c.x0 + c.w - 1, bottom));
        // The first and last pixel on each side belong to the cube and their outer neighbours do
        // not, so an error of one in the limits or in the flip of y fails here.
        EXPECT_FALSE(view.IsInsideNavigationCube(c.x0 - 1, top));
        EXPECT_FALSE(view.IsInsideNavigationCube(c.x0 + c.w, top));
        EXPECT_FALSE(view.IsInsideNavigationCube(c.x0, top - 1));
        EXPECT_FALSE(view.IsInsideNavigationCube(c.x0, bottom + 1));
    }
}

TEST_F(NavigationCubeTest, EveryRegionSeenFromItsDirectionHitsItsCode)
{
    for (const Region& r : kRegions)
    {
        SCOPED_TRACE(r.code);
        const BKVector d = ToVector(r.d);
        // Seen from its own direction the region faces the eye, so no other part of the cube
        // covers it.
        LookFrom(d, SomeUp(d));
        int x, y;
        ASSERT_TRUE(Project(RegionPoint(r.d), x, y));
        EXPECT_EQ(cube().HitTest(x, y), r.code);
    }
    // The square's corner holds no button and shows no cube.
    LookFrom(BKVector(1.0f, 1.0f, 1.0f), BK_UNIT_Z);
    int x, y;
    Button(0.95f, -0.95f, x, y);
    EXPECT_EQ(cube().HitTest(x, y), BKNavigationCube::HIT_NONE);
    cube().SetEnabled(false);
    // The projection still succeeds, so a disabled cube keeps its placement; it is the hit test
    // that refuses. The same point would give 7 on an enabled cube.
    ASSERT_TRUE(Project(RegionPoint(kRegions[6].d), x, y));
    EXPECT_EQ(cube().HitTest(x, y), BKNavigationCube::HIT_NONE) << "a disabled cube hits nothing";
}

TEST_F(NavigationCubeTest, ArrowsExistOnlyWhileTheCameraIsAxisAligned)
{
    // From +Z with up along Y, both the view direction and the up vector lie on axes, which the
    // arrows need.
    LookFrom(BK_UNIT_Z, BK_UNIT_Y);
    ASSERT_TRUE(cube().IsViewAxisAligned());
    for (const ButtonCase& b : kArrowButtons)
    {
        SCOPED_TRACE(b.code);
        int x, y;
        Button(b.bx, b.by, x, y);
        EXPECT_EQ(cube().HitTest(x, y), b.code);
    }
    int x, y;
    Button(kHome.bx, kHome.by, x, y);
    EXPECT_EQ(cube().HitTest(x, y), BKNavigationCube::HIT_HOME);

    // A small free turn: the home button stays, the arrows' places hit the cube or nothing.
    LookFrom(BKVector(0.1f, 0.15f, 1.0f), BKVector(0.05f, 1.0f, 0.0f));
    ASSERT_FALSE(cube().IsViewAxisAligned());
    for (const ButtonCase& b : kArrowButtons)
    {
        SCOPED_TRACE(b.code);
        Button(b.bx, b.by, x, y);
        // The arrow codes lie above the last region code 26, so this limit accepts a region or no
        // hit and rejects any of the buttons.
        EXPECT_LE(cube().HitTest(x, y), BKNavigationCube::HIT_LAST_REGION);
    }
    Button(kHome.bx, kHome.by, x, y);
    EXPECT_EQ(cube().HitTest(x, y), BKNavigationCube::HIT_HOME);
}

TEST_F(NavigationCubeTest, AxisAlignmentNeedsTheUpVectorAlongAnAxisToo)
{
    struct Case
    {
        BKVector from, up;
        bool aligned;
    };
    // Both vectors count: in the fourth case the eye is still on the z axis, and the tilted up
    // vector alone breaks the alignment.
    const Case cases[] = {
        {BK_UNIT_Z, BK_UNIT_Y, true},
        {BK_UNIT_NEG_X, BK_UNIT_Z, true},
        {BK_UNIT_Y, BK_UNIT_NEG_X, true},
        // Looking along an axis with the up vector turned about it by 30 degrees.
        {BK_UNIT_Z, BKVector(0.5f, 0.8660254f, 0.0f), false},
        {BKVector(1.0f, 0.0f, 1.0f), BK_UNIT_Y, false},
    };
    for (const Case& c : cases)
    {
        LookFrom(c.from, c.up);
        EXPECT_EQ(cube().IsViewAxisAligned(), c.aligned)
            << c.from.x << " " << c.from.y << " " << c.from.z;
    }
}

TEST_F(NavigationCubeTest, TheHighlightFollowsTheMouseWithOneRedrawPerChange)
{
    // From this corner direction both the corner 7 and the +X face 21 are visible, so the mouse
    // can go from one to the other without moving the camera.
    LookFrom(BKVector(1.0f, 1.0f, 1.0f), BK_UNIT_Z);
    int cx, cy, fx, fy;
    ASSERT_TRUE(Project(RegionPoint(kRegions[6].d), cx, cy));
    ASSERT_TRUE(Project(RegionPoint(kRegions[20].d), fx, fy));
    cube().UpdateHighlight(cx, cy);
    EXPECT_EQ(cube().GetHighlightedRegion(), 7);
    EXPECT_EQ(view.deferred, 1);
    cube().UpdateHighlight(cx + 1, cy);
    EXPECT_EQ(view.deferred, 1) << "the same region again";
    cube().UpdateHighlight(fx, fy);
    EXPECT_EQ(cube().GetHighlightedRegion(), 21);
    EXPECT_EQ(view.deferred, 2);
    // The cube's square starts at x = 273, so this point is outside and takes the highlight away,
    // which costs one more redraw.
    cube().UpdateHighlight(5, 5);
    EXPECT_EQ(cube().GetHighlightedRegion(), 0);
    EXPECT_EQ(view.deferred, 3);
    cube().ClearHighlight();
    EXPECT_EQ(view.deferred, 3) << "nothing to clear";
    cube().UpdateHighlight(fx, fy);
    cube().ClearHighlight();
    EXPECT_EQ(cube().GetHighlightedRegion(), 0);
    // Setting the highlight again and clearing it are two changes, which take the count from 3 to
    // 5.
    EXPECT_EQ(view.deferred, 5);
    // Moving the mouse asks for deferred redraws alone and never draws a picture at once.
    EXPECT_TRUE(view.steps.empty());
}

TEST_F(NavigationCubeTest, ButtonColoursStandOutFromTheBackground)
{
    const float grey = 128.0f / 255.0f;
    struct Case
    {
        BKRGBColor background;
        float normal, hover;
    };
    // Luminance 1, 0 and 0.6.
    const Case cases[] = {{BKRGBColor(255, 255, 255), grey, 0.0f},
                          {BKRGBColor(0, 0, 0), grey, 1.0f},
                          {BKRGBColor(153, 153, 153), 1.0f, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.background.r));
        for (int anchor : {BKNavigationCube::TOP_RIGHT, BKNavigationCube::BOTTOM_LEFT})
        {
            // The corner colour behind the cube: top left for the top corners, else bottom
            // left; the other one is the opposite extreme.
            BKBackground& background = *view.GetBackground();
            // White and black swap here, so reading the wrong corner would turn the expected hover
            // colour around.
            const BKRGBColor other(255 - c.background.r, 255 - c.background.g,
                                   255 - c.background.b);
            const bool top = anchor == BKNavigationCube::TOP_RIGHT;
            background.SetTopLeftColor(top ? c.background : other);
            background.SetBottomLeftColor(top ? other : c.background);
            cube().SetAnchor(anchor);
            float normal[3], hover[3];
            cube().GetButtonColors(normal, hover);
            for (int k = 0; k < 3; ++k)
            {
                EXPECT_FLOAT_EQ(normal[k], c.normal);
                EXPECT_FLOAT_EQ(hover[k], c.hover);
            }
        }
    }
}

TEST_F(NavigationCubeTest, UpVectorOfANewDirection)
{
    struct Case
    {
        const char* name;
        BKVector from, up; // the current camera: looking along -from
        BKVector d;        // the new direction towards the eye
        BKVector expected;
    };
    // In the third case the eye goes from +Z over to +Y. The same quarter turn that takes Z to Y
    // takes the old up vector Y to -Z, which is the up vector expected.
    const Case cases[] = {
        {"+X face from a view along -Z", BK_UNIT_Z, BK_UNIT_Y, BK_UNIT_X, BK_UNIT_Y},
        {"corner from the front", BK_UNIT_Z, BK_UNIT_Y, BKVector(1, 1, 1), BK_UNIT_Y},
        // The up vector turns with the camera over the top: from the top, the front is down.
        {"top face from the front", BK_UNIT_Z, BK_UNIT_Y, BK_UNIT_Y, BK_UNIT_NEG_Z},
        {"bottom face from the front", BK_UNIT_Z, BK_UNIT_Y, BK_UNIT_NEG_Y, BK_UNIT_Z},
        {"back face from the front", BK_UNIT_Z, BK_UNIT_Y, BK_UNIT_NEG_Z, BK_UNIT_Y},
        {"the same direction", BK_UNIT_Z, BK_UNIT_Y, BK_UNIT_Z, BK_UNIT_Y},
        // An up vector halfway between Y and Z snaps to the hint Z.
        {"tie between two axes", BK_UNIT_X, BKVector(0, 0.7071068f, 0.7071068f), BK_UNIT_NEG_Y,
         BK_UNIT_Z},
        // Along Z with an up vector that leans to +X more than to Y.
        {"down along Z", BK_UNIT_Y, BK_UNIT_Z, BK_UNIT_Z, BK_UNIT_NEG_Y},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BKViewpoint current;
        current.m_EyePoint = c.from * 5.0f;
        // With the reference point at the origin the camera looks along -from; the factor 5 just
        // sets a distance.
        current.m_ViewReferencePoint = BKVector(0, 0, 0);
        current.m_UpVector = c.up;
        ExpectNear(BKNavigationCube::ComputeUpVector(c.d, current), c.expected, 1e-6f, c.name);
    }
}

TEST_F(NavigationCubeTest, EveryRegionClickEndsOnItsTarget)
{
    for (const Region& r : kRegions)
    {
        SCOPED_TRACE(r.code);
        const BKVector d = ToVector(r.d);
        // Off the region's own direction by 20 degrees and farther out, so that every phase
        // has something to do.
        BKVector off = d;
        // The cross product is perpendicular to d, so turning about it by 0.35 radians moves the
        // direction by the full 20 degrees. SomeUp is never parallel to d, so the axis is not
        // zero.
        BKVector axis = SomeUp(d).Cross(d);
        off.Rotate(axis, 0.35f);
        off.Normalize();
        Look(kCentre + off * (3.0f * kSize), kCentre, SomeUp(d));
        // Taken before the click, because the expected up vector is computed from the camera the
        // turn starts with.
        const BKViewpoint start = Camera();
        int x, y;
        ASSERT_TRUE(Project(RegionPoint(r.d), x, y));
        // Makes sure that the region is still visible under the mouse from 20 degrees off, so a
        // wrong end camera cannot come from a wrong hit.
        ASSERT_EQ(cube().HitTest(x, y), r.code);
        view.steps.clear();
        ASSERT_TRUE(cube().Click(x, y));

        BKVector unit = d;
        unit.Normalize();
        const BKViewpoint end = Camera();
        // For the +X face the eye ends at (1 + 8, 2, 3) = (9, 2, 3), whatever distance it started
        // from.
        ExpectNear(end.m_EyePoint, kCentre + unit * (2.0f * kSize), 1e-4f * kSize, "eye");
        ExpectNear(end.GetDirection(true), -unit, 1e-5f, "looking at the centre");
        // For corners and edges the computed up vector is an axis that is not perpendicular to the
        // view, whereas the camera holds a perpendicular one. The expected vector is made
        // perpendicular before comparing.
        ExpectNear(end.m_UpVector, Orthogonal(BKNavigationCube::ComputeUpVector(d, start), unit),
                   1e-5f, "up");
        EXPECT_GT(view.steps.size(), 5u) << "an animated turn";
        EXPECT_FLOAT_EQ(handler().GetZoomFactor(), 1.0f);
        // Click runs the whole turn before it returns, so the recorded steps are complete and no
        // timer is needed to finish it.
        EXPECT_FALSE(cube().IsTurning());
    }
}

TEST_F(NavigationCubeTest, TheTurnPassesThroughDirectionsBetweenStartAndTarget)
{
    // Far enough round to see the +X face, and its centre clicked.
    LookFrom(BKVector(1.0f, 0.2f, 1.0f), BK_UNIT_Y);
    const BKVector from = Camera().GetDirection(true);
    int x, y;
    ASSERT_TRUE(Project(BKVector(0.325f, 0.0f, 0.0f), x, y));
    ASSERT_EQ(cube().HitTest(x, y), 21);
    ASSERT_TRUE(cube().Click(x, y));
    const BKVector to = BK_UNIT_NEG_X;
    // The start is about 46 degrees, or 0.8 radians, away from the target.
    const float total = from.GetAngle(to);
    int between = 0;
    for (const CubeView::Step& step : view.steps)
    {
        const BKVector d = step.viewpoint.GetDirection(true);
        // No picture may be farther from either end than the ends are from each other, which rules
        // out overshooting and a turn the long way round.
        EXPECT_LE(d.GetAngle(to), total + 1e-3f);
        EXPECT_LE(d.GetAngle(from), total + 1e-3f);
        // Counts pictures more than 0.05 radians, about 3 degrees, from both ends; a jump straight
        // to the target would have none.
        between += d.GetAngle(to) > 0.05f && d.GetAngle(from) > 0.05f ? 1 : 0;
    }
    EXPECT_GT(between, 5);
    ExpectNear(Camera().GetDirection(true), to, 1e-5f, "the end");
}

TEST_F(NavigationCubeTest, ArrowsTurnByAQuarterAndRollsUndoEachOther)
{
    struct Case
    {
        int code;
        BKVector eye; // where the eye ends, seen from the centre
    };
    // The buttons name the side the eye moves to: the left one takes it from +Z to -X and the
    // upper one to +Y.
    const Case cases[] = {
        {27, BK_UNIT_NEG_X}, {28, BK_UNIT_X}, {29, BK_UNIT_Y}, {30, BK_UNIT_NEG_Y}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        LookFrom(BK_UNIT_Z, BK_UNIT_Y);
        const BKVector before = Camera().GetDirection(true);
        int x, y;
        const ButtonCase* button = nullptr;
        for (const ButtonCase& b : kArrowButtons)
            button = b.code == c.code ? &b : button;
        // Guards the table lookup: a code missing from the button table stops here and not at a
        // null pointer.
        ASSERT_NE(button, nullptr);
        Button(button->bx, button->by, x, y);
        ASSERT_TRUE(cube().Click(x, y));
        const BKViewpoint end = Camera();
        ExpectNear(end.m_EyePoint, kCentre + c.eye * (2.0f * kSize), 1e-4f * kSize, "eye");
        EXPECT_NEAR(end.GetDirection(true).GetAngle(before), kPi / 2.0f, 1e-5f);
    }

    LookFrom(BK_UNIT_Z, BK_UNIT_Y);
    const BKViewpoint first = Camera();
    int x, y;
    // Index 4 is the roll with code 32. The camera is still axis aligned after it, so the opposite
    // roll button is there for the next click.
    Button(kArrowButtons[4].bx, kArrowButtons[4].by, x, y);
    ASSERT_TRUE(cube().Click(x, y));
    // Up (0, 1, 0) turned by -90 degrees about the view direction (0, 0, -1).
    ExpectNear(Camera().m_UpVector, BK_UNIT_NEG_X, 1e-5f, "after roll 32");
    ExpectNear(Camera().m_EyePoint, first.m_EyePoint, 1e-4f * kSize, "roll keeps the eye");
    Button(kArrowButtons[5].bx, kArrowButtons[5].by, x, y);
    ASSERT_EQ(cube().HitTest(x, y), BKNavigationCube::HIT_ROLL_POSITIVE);
    ASSERT_TRUE(cube().Click(x, y));
    ExpectNear(Camera().m_UpVector, first.m_UpVector, 1e-5f, "after roll 33");
    ExpectNear(Camera().m_EyePoint, first.m_EyePoint, 1e-4f * kSize, "eye");
}

TEST_F(NavigationCubeTest, HomeZoomsAndTurnsBackToTheResetCamera)
{
    LookFrom(BKVector(-1.0f, 2.0f, 0.5f), BK_UNIT_Z);
    // Above the home zoom of 1.25, so the animation has to zoom out and the loop below can tell
    // the zoom steps by their larger value.
    handler().SetZoomFactor(3.0f);
    int x, y;
    Button(kHome.bx, kHome.by, x, y);
    ASSERT_TRUE(cube().Click(x, y));
    const BKViewpoint end = Camera();
    ExpectNear(end.m_EyePoint, view.home.m_EyePoint, 1e-4f * kSize, "eye");
    ExpectNear(end.GetDirection(true), view.home.GetDirection(true), 1e-5f, "direction");
    ExpectNear(end.m_UpVector, view.home.m_UpVector, 1e-5f, "up");
    EXPECT_FLOAT_EQ(handler().GetZoomFactor(), view.homeZoom);
    // The zoom goes first, then the camera turns.
    ASSERT_GT(view.steps.size(), 2u);
    const BKVector startDirection = view.steps.front().viewpoint.GetDirection(true);
    size_t i = 0;
    // While the zoom is still above its target the view direction must stay as it was. The index
    // left behind marks the first picture of the turn.
    for (; i < view.steps.size() && view.steps[i].zoom > view.homeZoom; ++i)
        EXPECT_LT(view.steps[i].viewpoint.GetDirection(true).GetAngle(startDirection), 1e-5f);
    EXPECT_GT(i, 1u) << "zoom steps";
    for (; i < view.steps.size(); ++i)
        EXPECT_FLOAT_EQ(view.steps[i].zoom, view.homeZoom);
}

TEST_F(NavigationCubeTest, ZoomPhaseRunsAboveZoomTwoAndReturns)
{
    // Zoom 6 needs the extra phases, and 2 is the limit itself, which must do without them.
    for (float zoom : {6.0f, 2.0f})
    {
        SCOPED_TRACE(zoom);
        LookFrom(BK_UNIT_Z, BK_UNIT_Y);
        handler().SetZoomFactor(zoom);
        // The corner (1, 1, 1) is a corner of the front face.
        int x, y;
        ASSERT_TRUE(Project(RegionPoint(kRegions[6].d), x, y));
        view.steps.clear();
        // Read directly, so it is the time just before Click takes its first clock reading.
        const uint32_t t0 = g_now;
        ASSERT_TRUE(cube().Click(x, y));
        EXPECT_FLOAT_EQ(handler().GetZoomFactor(), zoom);
        const BKViewpoint end = Camera();
        // The target is the corner (1, 1, 1), so the eye's three distances from the centre have to
        // be equal.
        const BKVector diagonal = end.m_EyePoint - kCentre;
        EXPECT_NEAR(diagonal.x, diagonal.y, 1e-4f * kSize);
        EXPECT_NEAR(diagonal.y, diagonal.z, 1e-4f * kSize);
        if (zoom <= 2.0f)
        {
            for (const CubeView::Step& step : view.steps)
                EXPECT_EQ(step.zoom, zoom);
            continue;
        }
        // Out to 1.5 over 0.2 sqrt(4.5) seconds, the turn at 1.5, back over the same time.
        const float phase = 1000.0f * 0.2f * std::sqrt(4.5f);
        size_t i = 0;
        float last = zoom;
        for (; i < view.steps.size() && view.steps[i].zoom > 1.5f; ++i)
        {
            EXPECT_LT(view.steps[i].zoom, last);
            last = view.steps[i].zoom;
        }
        ASSERT_GT(i, 0u);
        // The last picture still above 1.5 comes shortly before the phase ends. The limits leave
        // room for the few clock readings a frame may take.
        const float outEnd = static_cast<float>(view.steps[i - 1].time - t0);
        EXPECT_LE(outEnd, phase + kTick);
        EXPECT_GE(outEnd, phase - 3 * kTick);
        size_t back = view.steps.size();
        // Searches from the end for the first picture of the zoom back in, so the pictures between
        // i and back are those of the turn.
        while (back > 0 && view.steps[back - 1].zoom > 1.5f)
            --back;
        ASSERT_LT(back, view.steps.size() - 1) << "zoom steps on the way back";
        const float backSpan = static_cast<float>(view.steps.back().time - view.steps[back].time);
        EXPECT_NEAR(backSpan, phase, 3 * kTick);
        for (size_t k = i; k < back; ++k)
            EXPECT_FLOAT_EQ(view.steps[k].zoom, 1.5f);
    }
}

TEST_F(NavigationCubeTest, AClickOnTheCurrentTargetOnlySetsItAgain)
{
    for (float zoom : {1.0f, 3.0f})
    {
        SCOPED_TRACE(zoom);
        // This camera already has the direction, distance and up vector that the +Z face asks for.
        LookFrom(BK_UNIT_Z, BK_UNIT_Y);
        handler().SetZoomFactor(zoom);
        const BKViewpoint start = Camera();
        int x, y;
        ASSERT_TRUE(Project(RegionPoint(kRegions[24].d), x, y));
        ASSERT_EQ(cube().HitTest(x, y), 25);
        view.steps.clear();
        ASSERT_TRUE(cube().Click(x, y));
        // No aim, distance or orbit step: every picture shows the start camera.
        for (const CubeView::Step& step : view.steps)
        {
            ExpectNear(step.viewpoint.m_EyePoint, start.m_EyePoint, 1e-4f * kSize, "eye");
            ExpectNear(step.viewpoint.m_UpVector, start.m_UpVector, 1e-6f, "up");
        }
        // At zoom 1 no phase has work to do, so just the final camera is drawn. At zoom 3 the zoom
        // phases still run around a turn that is empty.
        if (zoom == 1.0f)
            EXPECT_EQ(view.steps.size(), 1u) << "only the final picture";
        else
            EXPECT_GT(view.steps.size(), 2u) << "the zoom out and back";
        EXPECT_FLOAT_EQ(handler().GetZoomFactor(), zoom);
    }
}

TEST_F(NavigationCubeTest, AClickWithoutAUsableModelBoxDoesNothing)
{
    LookFrom(BKVector(1.0f, 1.0f, 1.0f), BK_UNIT_Z);
    // Compared exactly and not within a tolerance, since a refused click must not touch the camera
    // at all.
    const BKMatrix4 before = handler().GetNavigationMatrix();
    int x, y;
    ASSERT_TRUE(Project(RegionPoint(kRegions[20].d), x, y));
    struct Case
    {
        const char* name;
        BKBoundingBox box;
        bool valid;
    };
    // The three cases fail in different ways: no box is reported, the minimum lies above the
    // maximum, and the largest side is 0, which gives no distance to place the eye at.
    const Case cases[] = {
        {"no case shown", BKBoundingBox(), false},
        {"an invalid box", BKBoundingBox(1.0f, 1.0f, 1.0f, -1.0f, -1.0f, -1.0f), true},
        {"a box without extent", BKBoundingBox(2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        view.SetBox(c.box, c.valid);
        view.steps.clear();
        // The point lies on the +X face, so the refusal comes from the box and not from a missed
        // hit.
        EXPECT_FALSE(cube().Click(x, y));
        EXPECT_TRUE(handler().GetNavigationMatrix() == before);
        EXPECT_TRUE(view.steps.empty());
    }
    EXPECT_FALSE(cube().Click(2, 2)) << "outside the cube";

    // A roll needs no box: it turns the up vector at once.
    LookFrom(BK_UNIT_Z, BK_UNIT_Y);
    view.SetBox(BKBoundingBox(), false);
    view.steps.clear();
    Button(kArrowButtons[4].bx, kArrowButtons[4].by, x, y);
    ASSERT_TRUE(cube().Click(x, y));
    ExpectNear(Camera().m_UpVector, BK_UNIT_NEG_X, 1e-5f, "rolled");
    // Unlike a region click, the roll draws one picture and runs no animation.
    EXPECT_EQ(view.steps.size(), 1u);
}

TEST_F(NavigationCubeTest, PropertyGroupRoundTrip)
{
    BKNavigationCube& source = cube();
    auto* image = new BKRGBImage;
    // The test keeps a reference of its own, so the image stays valid for the pointer comparisons
    // until the release at the end.
    BKRefCountClass::AddRef(image);
    // An unknown corner hides the cube but is kept as it is, so it has to survive the round trip
    // like any other value.
    source.SetAnchor(7);
    source.SetAnchorOffset(BKIntPair(11, 12));
    source.SetViewportSize(BKIntPair(90, 80));
    source.SetFaceName(3, BKString(u"Top"));
    source.SetFaceImage(5, image);
    source.SetZFaceColor(BKRGBColor(1, 2, 3));
    source.SetShowAxisCross(false);
    source.SetYAxisColor(BKRGBColor(4, 5, 6));
    source.SetFontSize(0.25f);
    source.SetShowAxisLabels(true);
    source.SetZAxisLabel(BKString(u"w"));
    BKPropertyGroupAPI first;
    ASSERT_TRUE(source.GetPropertyGroup(first, 42));
    EXPECT_EQ(first.GetClassType(), BK_CT_NAVIGATION_CUBE);
    ASSERT_GE(first.GetNumContexts(), 1);
    EXPECT_EQ(first.GetContext(0), 42);
    ASSERT_EQ(first.GetNumProperties(), 30);
    // The 30 ids run from 23001 to 23030 without a gap; a new property has to extend both this
    // range and the count.
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(first.GetProperty(i)->GetID(), 23001 + i) << "in id order";

    // A second cube still holds its defaults, so a value that was written but not read back shows
    // up as a difference.
    CubeView other;
    BKNavigationCube& target = *other.GetNavigationCube();
    ASSERT_TRUE(target.ApplyPropertyGroup(first));
    int x0, y0, w, h;
    EXPECT_FALSE(target.GetViewport(x0, y0, w, h)) << "corner 7 hides the cube";
    EXPECT_EQ(target.GetFaceImage(5), image);
    BKPropertyGroupAPI second;
    ASSERT_TRUE(target.GetPropertyGroup(second, 42));
    ASSERT_EQ(second.GetNumProperties(), first.GetNumProperties());
    for (int i = 0; i < first.GetNumProperties(); ++i)
    {
        SCOPED_TRACE(first.GetProperty(i)->GetID());
        EXPECT_EQ(second.GetProperty(i)->GetType(), first.GetProperty(i)->GetType());
        EXPECT_TRUE(second.GetProperty(i)->GetAsString() == first.GetProperty(i)->GetAsString());
        // The text form cannot tell one image from another, so object properties are also compared
        // by pointer.
        EXPECT_EQ(second.GetProperty(i)->GetObject(), first.GetProperty(i)->GetObject());
    }
    BKRefCountClass::Release(image);
}

TEST_F(NavigationCubeTest, AppliedGroupsSetPairsTogetherAndSkipForeignValues)
{
    BKPropertyGroupAPI group;
    group.SetClassType(BK_CT_NAVIGATION_CUBE);
    // Just one half of each pair is given: the offset's x has to stay at 2 and the size's y at
    // 125.
    group.AddPropertyInt(BK_PI_NC_ANCHOR_OFFSET_Y, 9, false);
    group.AddPropertyInt(BK_PI_NC_VIEWPORT_SIZE_X, 60, false);
    // The same id comes twice, and the later value, 70, is the one expected.
    group.AddPropertyInt(BK_PI_NC_VIEWPORT_SIZE_X, 70, false);
    // Values of the wrong type, a foreign object and a foreign id change nothing.
    group.AddPropertyFloat(BK_PI_NC_ANCHOR, 3.0f, false);
    group.AddPropertyString(BK_PC_NC_X_FACE_COLOR, BKString(u"red"), false);
    auto* foreign = new BKPropertyGroupAPI;
    // The test holds its reference until the group has the object, then gives it up, so nothing is
    // left to release at the end.
    BKRefCountClass::AddRef(foreign);
    group.AddPropertyObject(BK_PG_NC_POS_X_IMAGE, foreign, false);
    BKRefCountClass::Release(foreign);
    group.AddPropertyInt(2001, 5, false);
    // Comes after the values to be skipped, so it also shows that one of them does not end the
    // reading of the group.
    group.AddPropertyBool(BK_PB_NC_ENABLE, false, false);
    ASSERT_TRUE(cube().ApplyPropertyGroup(group));
    EXPECT_EQ(cube().GetAnchorOffset().first, 2);
    EXPECT_EQ(cube().GetAnchorOffset().second, 9);
    EXPECT_EQ(cube().GetViewportSize().first, 70);
    EXPECT_EQ(cube().GetViewportSize().second, 125);
    EXPECT_EQ(cube().GetAnchor(), BKNavigationCube::TOP_RIGHT);
    EXPECT_TRUE(cube().GetXFaceColor() == BKRGBColor(255, 75, 75));
    EXPECT_FALSE(cube().IsEnabled());
    EXPECT_EQ(cube().GetFaceImage(1), nullptr);
    // The faces are numbered from 1 to 6. Index 0 gives a placeholder name and 7, past the last
    // face, gives no image.
    EXPECT_TRUE(cube().GetFaceName(0) == BKString(u"N/A"));
    EXPECT_TRUE(cube().GetFaceName(6) == BKString(u"Neg Z"));
    EXPECT_EQ(cube().GetFaceImage(7), nullptr);
}
