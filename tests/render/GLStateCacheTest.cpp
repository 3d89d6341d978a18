/*
 * Runs the setters of BKDrawContext on the recording call table and compares the recorded text
 * with the calls expected, to show that a state reaches GL when its value changes and not when it
 * is repeated. A RecordedDrawContext starts with an empty record and no known states, and
 * TakeCalls empties the record, so an expectation covers only what happened since the previous
 * take. Some tests therefore take calls merely to discard them. The rest covers states that depend
 * on each other, the stipple tables, the GL version and the moments when cached values are
 * forgotten.
 */
#include "DrawContextTestRecorder.h"

#include <gtest/gtest.h>

#include <bitset>
#include <climits>

using kavtest::Call;
using kavtest::RecordedDrawContext;
using Calls = std::vector<std::string>;

namespace
{
// One on/off state. Both lists are compared whole, so the order of the calls matters as well as
// their arguments.
struct BoolSetterCase
{
    const char* name;
    void (BKDrawContext::*set)(bool);
    Calls onCalls;
    Calls offCalls;
};

// Lets a non-constant enum value such as cap stand in Call's braced list of double, which would
// otherwise reject it as narrowing.
double E(unsigned int e)
{
    return static_cast<double>(e);
}

std::vector<BoolSetterCase> BoolSetterCases()
{
    // Covers the states that are nothing but glEnable and glDisable of one capability.
    auto toggle = [](const char* name, void (BKDrawContext::*set)(bool), unsigned int cap) {
        return BoolSetterCase{
            name, set, {Call("glEnable", {E(cap)})}, {Call("glDisable", {E(cap)})}};
    };
    // The entries written out in full need other calls. Polygon offset sends its factors after the
    // enable and only when switched on; sphere mapping switches the S and T coordinates together
    // and sets their mode only when switched on.
    return {
        {"smooth",
         &BKDrawContext::SetSmoothShading,
         {Call("glShadeModel", {E(GL_SMOOTH)})},
         {Call("glShadeModel", {E(GL_FLAT)})}},
        toggle("lighting", &BKDrawContext::SetLighting, GL_LIGHTING),
        toggle("normalize", &BKDrawContext::SetNormalize, GL_NORMALIZE),
        {"twoSided",
         &BKDrawContext::SetTwoSidedLighting,
         {Call("glLightModeli", {E(GL_LIGHT_MODEL_TWO_SIDE), 1})},
         {Call("glLightModeli", {E(GL_LIGHT_MODEL_TWO_SIDE), 0})}},
        toggle("colorMaterial", &BKDrawContext::SetColorMaterial, GL_COLOR_MATERIAL),
        toggle("dither", &BKDrawContext::SetDither, GL_DITHER),
        toggle("depthTest", &BKDrawContext::SetDepthTest, GL_DEPTH_TEST),
        {"depthMask",
         &BKDrawContext::SetDepthMask,
         {Call("glDepthMask", {1})},
         {Call("glDepthMask", {0})}},
        {"colorMask",
         &BKDrawContext::SetColorMask,
         {Call("glColorMask", {1, 1, 1, 1})},
         {Call("glColorMask", {0, 0, 0, 0})}},
        toggle("fog", &BKDrawContext::SetFog, GL_FOG),
        {"polygonOffset",
         &BKDrawContext::SetPolygonOffsetFill,
         {Call("glEnable", {E(GL_POLYGON_OFFSET_FILL)}), Call("glPolygonOffset", {1, 1})},
         {Call("glDisable", {E(GL_POLYGON_OFFSET_FILL)})}},
        toggle("texture2D", &BKDrawContext::SetTexture2D, GL_TEXTURE_2D),
        {"sphereMapping",
         &BKDrawContext::SetSphereMapping,
         {Call("glEnable", {E(GL_TEXTURE_GEN_S)}), Call("glEnable", {E(GL_TEXTURE_GEN_T)}),
          Call("glTexGeniv", {E(GL_S), E(GL_TEXTURE_GEN_MODE), E(GL_SPHERE_MAP)}),
          Call("glTexGeniv", {E(GL_T), E(GL_TEXTURE_GEN_MODE), E(GL_SPHERE_MAP)})},
         {Call("glDisable", {E(GL_TEXTURE_GEN_S)}), Call("glDisable", {E(GL_TEXTURE_GEN_T)})}},
        {"modulate",
         &BKDrawContext::SetTextureModulate,
         {Call("glTexEnvf", {E(GL_TEXTURE_ENV), E(GL_TEXTURE_ENV_MODE), E(GL_MODULATE)})},
         {Call("glTexEnvf", {E(GL_TEXTURE_ENV), E(GL_TEXTURE_ENV_MODE), E(GL_DECAL)})}},
        {"frontFaceCW",
         &BKDrawContext::SetFrontFaceClockwise,
         {Call("glFrontFace", {E(GL_CW)})},
         {Call("glFrontFace", {E(GL_CCW)})}},
    };
}

// Not set first, so the first value reaches GL whatever it is; a repeated value does not.
TEST(GLStateCacheTest, BooleanSettersReachGLOnlyOnChange)
{
    for (const BoolSetterCase& c : BoolSetterCases())
    {
        SCOPED_TRACE(c.name);
        RecordedDrawContext r;
        (r.dc.*c.set)(false);
        EXPECT_EQ(r.TakeCalls(), c.offCalls);
        (r.dc.*c.set)(false);
        EXPECT_TRUE(r.TakeCalls().empty());
        (r.dc.*c.set)(true);
        EXPECT_EQ(r.TakeCalls(), c.onCalls);
        (r.dc.*c.set)(true);
        EXPECT_TRUE(r.TakeCalls().empty());
        // The value stays true, yet the next call must reach GL again because the cached value no
        // longer counts.
        r.dc.SetStateCacheInvalid(true);
        (r.dc.*c.set)(true);
        EXPECT_EQ(r.TakeCalls(), c.onCalls);
    }
}

TEST(GLStateCacheTest, IntegerSettersReachGLOnlyOnChange)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so that setters with int and unsigned parameters fit into one
        // table.
        void (*set)(BKDrawContext&, int);
        int value;
        // A second value to move to and back from. Returning to the first one must be sent again,
        // which shows that the cache compares with the latest value only.
        int other;
        Calls calls;
    };
    const Case cases[] = {
        {"pointSize",
         [](BKDrawContext& dc, int v) { dc.SetPointSize(v); },
         3,
         1,
         {Call("glPointSize", {3})}},
        {"lineWidth",
         [](BKDrawContext& dc, int v) { dc.SetLineWidth(v); },
         2,
         1,
         {Call("glLineWidth", {2})}},
        {"colorMaterialMode",
         [](BKDrawContext& dc, int v) { dc.SetColorMaterialMode(static_cast<unsigned>(v)); },
         GL_DIFFUSE,
         GL_AMBIENT,
         {Call("glColorMaterial", {E(GL_FRONT_AND_BACK), E(GL_DIFFUSE)})}},
        {"depthFunc",
         [](BKDrawContext& dc, int v) { dc.SetDepthFunc(static_cast<unsigned>(v)); },
         GL_LEQUAL,
         GL_LESS,
         {Call("glDepthFunc", {E(GL_LEQUAL)})}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordedDrawContext r;
        c.set(r.dc, c.value);
        EXPECT_EQ(r.TakeCalls(), c.calls);
        c.set(r.dc, c.value);
        EXPECT_TRUE(r.TakeCalls().empty());
        c.set(r.dc, c.other);
        EXPECT_EQ(r.TakeCalls().size(), 1u);
        c.set(r.dc, c.value);
        EXPECT_EQ(r.TakeCalls(), c.calls);
    }
}

TEST(GLStateCacheTest, BlendingStaysOnWhileLineSmoothOrBlendingAsksForIt)
{
    RecordedDrawContext r;
    const std::string blendOff = Call("glDisable", {E(GL_BLEND)});
    const std::string blendOn = Call("glEnable", {E(GL_BLEND)});
    const std::string alphaOver = Call("glBlendFunc", {E(GL_SRC_ALPHA), E(GL_ONE_MINUS_SRC_ALPHA)});

    r.dc.SetBlending(true);
    // The blend function is set before blending is enabled.
    EXPECT_EQ(r.TakeCalls(), (Calls{alphaOver, blendOn}));
    r.dc.SetLineSmooth(true);
    // GL_BLEND is enabled again although it is already on: line smoothing sends its full set of
    // calls without looking at the blending state.
    EXPECT_EQ(r.TakeCalls(), (Calls{Call("glEnable", {E(GL_LINE_SMOOTH)}), alphaOver, blendOn}));
    r.dc.SetBlending(false);
    EXPECT_TRUE(r.TakeCalls().empty()) << "line smoothing still needs GL_BLEND";
    r.dc.SetLineSmooth(false);
    // Blending was switched off in the meantime, so nothing needs GL_BLEND any longer and it goes
    // off together with smoothing.
    EXPECT_EQ(r.TakeCalls(), (Calls{Call("glDisable", {E(GL_LINE_SMOOTH)}), blendOff}));

    // Line smoothing turns GL_BLEND on without changing the cached blending value.
    r.dc.SetLineSmooth(true);
    r.TakeCalls();
    // The cached blending value is still false, so this is a repeat and leaves the GL_BLEND that
    // smoothing turned on.
    r.dc.SetBlending(false);
    EXPECT_TRUE(r.TakeCalls().empty());
    // A change from false to true, so the calls go out even though GL_BLEND is on already.
    r.dc.SetBlending(true);
    EXPECT_EQ(r.TakeCalls(), (Calls{alphaOver, blendOn}));
    // Blending still asks for GL_BLEND, so only line smoothing is disabled.
    r.dc.SetLineSmooth(false);
    EXPECT_EQ(r.TakeCalls(), (Calls{Call("glDisable", {E(GL_LINE_SMOOTH)})}));
}

TEST(GLStateCacheTest, LineStipplesIssueFactorAndPattern)
{
    struct Case
    {
        int index;
        Calls calls;
    };
    const std::string on = Call("glEnable", {E(GL_LINE_STIPPLE)});
    // Each index stands for a repeat factor and a 16-bit pattern; index 7 stretches its pattern by
    // 2. Index 0 disables stippling and sends no pattern.
    const Case cases[] = {
        {1, {on, Call("glLineStipple", {1, 0x8888})}},
        {7, {on, Call("glLineStipple", {2, 0x1C47})}},
        {8, {on, Call("glLineStipple", {1, 0xAAAA})}},
        {0, {Call("glDisable", {E(GL_LINE_STIPPLE)})}},
    };
    // One context serves all cases, so a change from one stipple to another is covered too: it
    // sends the enable again along with the new pattern.
    RecordedDrawContext r;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        r.dc.SetLineStipple(c.index);
        EXPECT_EQ(r.TakeCalls(), c.calls);
        r.dc.SetLineStipple(c.index);
        EXPECT_TRUE(r.TakeCalls().empty());
    }
}

// Counts the pixels a mask lets through; 128 bytes hold 32 rows of 32 bits.
int CountBits(const uint8_t* mask)
{
    int n = 0;
    for (int i = 0; i < 128; ++i)
        n += static_cast<int>(std::bitset<8>(mask[i]).count());
    return n;
}

// A row takes four bytes with the leftmost pixel in the highest bit: column 10 is in byte 1 of its
// row, shifted down by 7 - 2 = 5.
bool Bit(const uint8_t* mask, int row, int col)
{
    return (mask[row * 4 + col / 8] >> (7 - col % 8)) & 1;
}

TEST(GLStateCacheTest, PolygonStippleMasksLetKOfSixteenPixelsThrough)
{
    for (int k = 0; k < BK_POLYGON_STIPPLE_COUNT; ++k)
    {
        SCOPED_TRACE(k);
        const uint8_t* mask = BKGetPolygonStippleMask(k);
        ASSERT_NE(mask, nullptr);
        // The mask has 64 cells of 4 x 4 pixels with k pixels set in each, so mask 16 has all 1024
        // set.
        EXPECT_EQ(CountBits(mask), 64 * k);
        // Every 4 x 4 cell passes k pixels, and a denser mask keeps the pixels of a sparser.
        for (int r0 = 0; r0 < 32; r0 += 4)
            for (int c0 = 0; c0 < 32; c0 += 4)
            {
                int n = 0;
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c)
                        n += Bit(mask, r0 + r, c0 + c);
                ASSERT_EQ(n, k) << "cell " << r0 << "," << c0;
            }
        if (k > 0)
        {
            const uint8_t* sparser = BKGetPolygonStippleMask(k - 1);
            // Finds bits that the sparser mask sets and this one does not. There must be none, so
            // going one step denser only adds pixels.
            for (int i = 0; i < 128; ++i)
                ASSERT_EQ(sparser[i] & ~mask[i], 0) << "byte " << i;
        }
    }
    // Mask 8 is a checkerboard; the leftmost pixel is the most significant bit.
    const uint8_t* half = BKGetPolygonStippleMask(8);
    for (int row = 0; row < 32; ++row)
        for (int b = 0; b < 4; ++b)
            ASSERT_EQ(half[row * 4 + b], row % 2 == 0 ? 0xAA : 0x55) << "row " << row;
    // Indices just outside the table give null instead of a neighbouring mask.
    EXPECT_EQ(BKGetPolygonStippleMask(-1), nullptr);
    EXPECT_EQ(BKGetPolygonStippleMask(17), nullptr);
}

TEST(GLStateCacheTest, PolygonStippleNinetyNineIsOffAndZeroIsTheEmptyMask)
{
    RecordedDrawContext r;
    const Calls onCalls = {Call("glEnable", {E(GL_POLYGON_STIPPLE)}), Call("glPolygonStipple")};
    // Index 0 is not the off value: stippling is enabled with a mask that lets no pixel through,
    // whereas off would draw polygons whole.
    r.dc.SetPolygonStipple(0);
    EXPECT_EQ(r.TakeCalls(), onCalls);
    // The recorded call does not show the pattern, so the copy kept by the recorder is counted.
    // TakeCalls does not clear that copy.
    EXPECT_EQ(CountBits(kavtest::g_fakeGL.lastStipple.data()), 0);
    r.dc.SetPolygonStipple(16);
    EXPECT_EQ(r.TakeCalls(), onCalls);
    EXPECT_EQ(CountBits(kavtest::g_fakeGL.lastStipple.data()), 1024);
    r.dc.SetPolygonStipple(99);
    EXPECT_EQ(r.TakeCalls(), (Calls{Call("glDisable", {E(GL_POLYGON_STIPPLE)})}));
    r.dc.SetPolygonStipple(99);
    EXPECT_TRUE(r.TakeCalls().empty());
}

TEST(GLStateCacheTest, StippleIndicesOutsideTheTablesMeanOff)
{
    // Indices read from result files: out of range switches the stipple off.
    RecordedDrawContext r;
    const Calls lineOff = {Call("glDisable", {E(GL_LINE_STIPPLE)})};
    const Calls polygonOff = {Call("glDisable", {E(GL_POLYGON_STIPPLE)})};
    // Tries the nearest values below and above the table and the extremes of int, where arithmetic
    // on the index could overflow.
    for (int index : {-1, 9, 1000, INT_MIN, INT_MAX})
    {
        SCOPED_TRACE(index);
        // Starts from a valid stipple so that switching off is a real change and has to show up as
        // a call.
        r.dc.SetLineStipple(3);
        r.TakeCalls();
        r.dc.SetLineStipple(index);
        EXPECT_EQ(r.TakeCalls(), lineOff);
        // Sends nothing only if the bad index was stored as 0. Had the raw value been cached, 0
        // would look like a change and disable stippling a second time.
        r.dc.SetLineStipple(0);
        EXPECT_TRUE(r.TakeCalls().empty()) << "cached as off";
    }
    // 17 is the first index after the masks, and 98 and 100 are the neighbours of the off value
    // 99.
    for (int index : {-1, 17, 98, 100, INT_MIN, INT_MAX})
    {
        SCOPED_TRACE(index);
        r.dc.SetPolygonStipple(8);
        r.TakeCalls();
        r.dc.SetPolygonStipple(index);
        EXPECT_EQ(r.TakeCalls(), polygonOff);
        // As with lines, silence here shows that the cache holds the off value and not the index
        // that was passed.
        r.dc.SetPolygonStipple(BK_POLYGON_STIPPLE_OFF);
        EXPECT_TRUE(r.TakeCalls().empty()) << "cached as off";
    }
}

TEST(GLStateCacheTest, SeparateSpecularColourNeedsGL12)
{
    const std::string separate =
        Call("glLightModeli", {E(GL_LIGHT_MODEL_COLOR_CONTROL), E(GL_SEPARATE_SPECULAR_COLOR)});
    const std::string single =
        Call("glLightModeli", {E(GL_LIGHT_MODEL_COLOR_CONTROL), E(GL_SINGLE_COLOR)});
    {
        RecordedDrawContext r;
        r.rc.LoadVersion("1.1 Mesa");
        // Switches back and forth so that at least two of the calls are changes; with version 1.1
        // none of them may reach GL.
        r.dc.SetSeparateSpecularColor(true);
        r.dc.SetSeparateSpecularColor(false);
        r.dc.SetSeparateSpecularColor(true);
        EXPECT_TRUE(r.TakeCalls().empty());
    }
    {
        RecordedDrawContext r;
        // Loaded after the context was attached, so the setter has to look at the extension flags
        // when it is called.
        r.rc.LoadVersion("1.2 Mesa");
        r.dc.SetSeparateSpecularColor(true);
        EXPECT_EQ(r.TakeCalls(), Calls{separate});
        r.dc.SetSeparateSpecularColor(true);
        EXPECT_TRUE(r.TakeCalls().empty());
        r.dc.SetSeparateSpecularColor(false);
        EXPECT_EQ(r.TakeCalls(), Calls{single});
    }
    {
        // Without a render context there is no extension loader to ask.
        BKDrawContext dc;
        dc.SetGLCallTable(&kavtest::RecorderTable());
        // This block has no RecordedDrawContext to reset the fake GL, so the calls recorded by the
        // block before are dropped by hand.
        kavtest::g_fakeGL = kavtest::FakeGL();
        dc.SetSeparateSpecularColor(true);
        EXPECT_TRUE(kavtest::g_fakeGL.calls.empty());
    }
}

TEST(GLStateCacheTest, AttachAndDetachForgetTheCachedStates)
{
    RecordedDrawContext r;
    r.dc.SetLighting(false);
    r.dc.SetPointSize(2);
    r.dc.SetLineStipple(0);
    // Clears the flag by hand, so that finding it set below can only come from the detach.
    r.dc.SetStateCacheInvalid(false);
    EXPECT_EQ(r.dc.DetachRenderContext(), &r.rc);
    EXPECT_TRUE(r.dc.IsStateCacheInvalid());
    r.TakeCalls();
    // The same values as before: with the old cache still in force these three setters would be
    // silent, so three calls prove that it was forgotten.
    r.dc.SetLighting(false);
    r.dc.SetPointSize(2);
    r.dc.SetLineStipple(0);
    EXPECT_EQ(r.TakeCalls().size(), 3u);

    r.dc.SetRenderContext(&r.rc);
    r.rc.MakeCurrent();
    // Discards whatever attaching may have recorded, so that only the three setters below are
    // counted.
    r.TakeCalls();
    // These values were cached again while no context was attached, so this time it is the attach
    // that must forget them.
    r.dc.SetLighting(false);
    r.dc.SetPointSize(2);
    r.dc.SetLineStipple(0);
    EXPECT_EQ(r.TakeCalls().size(), 3u);
}

TEST(GLStateCacheTest, DefaultStateTwiceReissuesOnlyTheMaterial)
{
    RecordedDrawContext r;
    EXPECT_TRUE(r.dc.SetDefaultState());
    const Calls first = r.TakeCalls();
    EXPECT_TRUE(r.dc.SetDefaultState());
    const Calls second = r.TakeCalls();

    // The material is not cached and is sent in full each time, in this order.
    const Calls material = {
        Call("glMaterialfv", {E(GL_FRONT_AND_BACK), E(GL_AMBIENT)}),
        Call("glMaterialfv", {E(GL_FRONT_AND_BACK), E(GL_DIFFUSE)}),
        Call("glMaterialfv", {E(GL_FRONT_AND_BACK), E(GL_SPECULAR)}),
        Call("glMaterialfv", {E(GL_FRONT_AND_BACK), E(GL_EMISSION)}),
        Call("glMaterialf", {E(GL_FRONT_AND_BACK), E(GL_SHININESS), 0}),
    };
    EXPECT_EQ(second, material);
    // Must hold before the next line steps back from the end of the list by the length of the
    // material calls.
    ASSERT_GE(first.size(), material.size());
    // The first run sends the material last, after the cached states.
    EXPECT_TRUE(std::equal(material.begin(), material.end(), first.end() - material.size()));

    auto has = [&](const std::string& call)
    { return std::find(first.begin(), first.end(), call) != first.end(); };
    // On a fresh context the first run has to state its values openly, including those that switch
    // something off.
    EXPECT_TRUE(has(Call("glShadeModel", {E(GL_FLAT)})));
    EXPECT_TRUE(has(Call("glEnable", {E(GL_DEPTH_TEST)})));
    EXPECT_TRUE(has(Call("glFrontFace", {E(GL_CCW)})));
    EXPECT_TRUE(has(Call("glColorMaterial", {E(GL_FRONT_AND_BACK), E(GL_AMBIENT_AND_DIFFUSE)})));
    EXPECT_TRUE(has(Call("glDepthFunc", {E(GL_LESS)})));
    EXPECT_TRUE(has(Call("glDisable", {E(GL_LINE_STIPPLE)})));
    EXPECT_TRUE(has(Call("glDisable", {E(GL_POLYGON_STIPPLE)})));
    // States the default leaves to whoever turned them on.
    for (unsigned int cap : {GL_NORMALIZE, GL_FOG, GL_POLYGON_OFFSET_FILL})
    {
        EXPECT_FALSE(has(Call("glEnable", {E(cap)})));
        EXPECT_FALSE(has(Call("glDisable", {E(cap)})));
    }
}
} // namespace
