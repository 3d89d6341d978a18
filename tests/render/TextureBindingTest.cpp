/*
 * Checks how textures are chosen, projected and bound by comparing returned values and the OpenGL
 * calls that fakes record as strings. The projection tests are mostly plain arithmetic on one
 * fixed box, while the binding tests go through a draw context, a render context and per-frame-set
 * texture lists that a fixture wires together. The recorded calls live in one shared log, so it is
 * reset at the start of a recording test and drained between steps. Bindings are also remembered
 * between calls on the same context, which is why the order of calls within a test matters.
 */
#include "BKOTextureBinding.h"

#include "BKOArray.h"
#include "BKONodes.h"
#include "DisplayListTestRecorder.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>

using kavtest::Call;
using kavtest::g_fakeGL;
using Calls = std::vector<std::string>;

TEST(TextureBinding, WrapModeAndFilterChoice)
{
    struct Case
    {
        unsigned int requested;
        bool gl12;
        unsigned int expected;
    };
    // GL_CLAMP_TO_EDGE is kept only when OpenGL 1.2 is available and otherwise falls back to
    // GL_CLAMP. The value 0 is none of the wrap modes listed and also ends as GL_CLAMP.
    const Case cases[] = {
        {GL_REPEAT, false, GL_REPEAT},       {GL_REPEAT, true, GL_REPEAT},
        {GL_CLAMP, true, GL_CLAMP},          {GL_CLAMP_TO_EDGE, true, GL_CLAMP_TO_EDGE},
        {GL_CLAMP_TO_EDGE, false, GL_CLAMP}, {0, true, GL_CLAMP},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BKChooseTextureWrapMode(c.requested, c.gl12), c.expected)
            << c.requested << " " << c.gl12;
    EXPECT_EQ(BKChooseTextureFilter(true), unsigned(GL_NEAREST));
    EXPECT_EQ(BKChooseTextureFilter(false), unsigned(GL_LINEAR));
}

// ---------------------------------------------------------------------------------------
// Projection: expected values worked out by hand for the box (1, 2, 3) - (5, 7, 11).

namespace
{
// With the default scale and factors of 1, the coordinates come out as plain distances in the box,
// whose sides are 4, 5 and 8. Tests that work out mirrored values by hand depend on these box
// corners.
BKTextureProjection MakeProjection(int mode, BKVector scale = BKVector(1, 1, 1), float u = 1,
                                   float v = 1)
{
    BKTextureProjection p;
    p.SetTextureProjectionMode(mode);
    p.SetTextureProjectionScale(scale);
    p.SetTextureUVScale(u, v);
    p.SetTextureProjectionBox(BKBoundingBox(1, 2, 3, 5, 7, 11));
    return p;
}
} // namespace

TEST(TextureProjection, PlanarModesMeasureFromTheMinimumCorner)
{
    struct Case
    {
        const char* what;
        int mode;
        BKVector normal;
        BKVector p;
        float s, t;
    };
    // The fixed modes take their axes from the mode, so their expected values follow from the
    // point alone. Only the nearest mode rows vary the normal.
    const BKVector any(0, 0, 1);
    // XZ drops y, so (2, 100, 4) gives 2 - 1 and 4 - 3. AUTO adds z to both coordinates without
    // subtracting the corner: 1 + 3 and 2 + 3. A mirrored axis is measured from the maximum
    // instead, so x = 2 facing -z gives 5 - 2 = 3. In the tie row, choosing z would have given (5,
    // 1) in place of (1, 2).
    const Case cases[] = {
        {"XY min corner", BK_TEX_PROJ_XY, any, BKVector(1, 2, 3), 0, 0},
        {"XY max corner", BK_TEX_PROJ_XY, any, BKVector(5, 7, 11), 4, 5},
        {"XZ", BK_TEX_PROJ_XZ, any, BKVector(2, 100, 4), 1, 1},
        {"YZ", BK_TEX_PROJ_YZ, any, BKVector(100, 3, 5), 1, 2},
        {"AUTO ignores the box", BK_TEX_PROJ_AUTO, any, BKVector(1, 2, 3), 4, 5},
        {"nearest +z is XY", BK_TEX_PROJ_NEAREST, BKVector(0.1f, 0.2f, 0.9f), BKVector(2, 4, 0), 1,
         2},
        {"nearest -z mirrors x", BK_TEX_PROJ_NEAREST, BKVector(0, 0, -1), BKVector(2, 4, 0), 3, 2},
        {"nearest -y is XZ", BK_TEX_PROJ_NEAREST, BKVector(0, -1, 0), BKVector(2, 0, 4), 1, 1},
        {"nearest +y mirrors x", BK_TEX_PROJ_NEAREST, BKVector(0, 1, 0), BKVector(2, 0, 4), 3, 1},
        {"nearest +x is YZ", BK_TEX_PROJ_NEAREST, BKVector(1, 0, 0), BKVector(0, 3, 5), 1, 2},
        {"nearest -x mirrors y", BK_TEX_PROJ_NEAREST, BKVector(-1, 0, 0), BKVector(0, 3, 5), 4, 2},
        // Ties go to the lower axis: x over y over z.
        {"nearest tie x/z", BK_TEX_PROJ_NEAREST, BKVector(0.5f, 0, -0.5f), BKVector(0, 3, 5), 1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const BKTextureProjection p = MakeProjection(c.mode);
        // No expected coordinate is negative, so -1 left in either output would show that it was
        // never written.
        float s = -1, t = -1;
        ASSERT_TRUE(p.ComputeTextureCoordinate(c.p, c.normal, s, t));
        EXPECT_FLOAT_EQ(s, c.s);
        EXPECT_FLOAT_EQ(t, c.t);
    }
}

TEST(TextureProjection, ScaleAndFactorsApplyPerAxis)
{
    // s = (3 - 1) * 2 * 0.5, t = (4 - 2) * 3 * 4 on XY; AUTO: s = 2*3 + 5*6, t = 3*4 + 5*6.
    const BKTextureProjection xy = MakeProjection(BK_TEX_PROJ_XY, BKVector(2, 3, 5), 0.5f, 4);
    float s, t;
    ASSERT_TRUE(xy.ComputeTextureCoordinate(BKVector(3, 4, 6), BKVector(0, 0, 1), s, t));
    EXPECT_FLOAT_EQ(s, 2);
    EXPECT_FLOAT_EQ(t, 24);
    // The box does not enter here: x counts as 3 * 2, not (3 - 1) * 2. The z scale of 5 acts on
    // the shared z term of both coordinates.
    const BKTextureProjection autoMode = MakeProjection(BK_TEX_PROJ_AUTO, BKVector(2, 3, 5));
    ASSERT_TRUE(autoMode.ComputeTextureCoordinate(BKVector(3, 4, 6), BKVector(0, 0, 1), s, t));
    EXPECT_FLOAT_EQ(s, 36);
    EXPECT_FLOAT_EQ(t, 42);
}

TEST(TextureProjection, BackFacesMapLikeFrontFacesOfTheMirroredPoint)
{
    // A face pointing away is textured as the front face of the point mirrored through the
    // box's middle plane, so the image reads the same from either side.
    const BKTextureProjection p = MakeProjection(BK_TEX_PROJ_NEAREST, BKVector(0.5f, 2, 3));
    struct Case
    {
        BKVector front, back;
        // Index into x, y, z of the axis that runs along s. It is x for faces along z and y, but y
        // for faces along x, because those map y and z.
        int mirrorAxis;
    };
    const Case cases[] = {
        {BKVector(0, 0, 1), BKVector(0, 0, -1), 0},
        {BKVector(0, -1, 0), BKVector(0, 1, 0), 0},
        {BKVector(1, 0, 0), BKVector(-1, 0, 0), 1},
    };
    // The third point has x = 3, the middle of the box, so mirroring in x leaves it in place.
    // Front and back must then agree at the same point.
    const BKVector points[] = {BKVector(1.5f, 2.5f, 4), BKVector(4.25f, 6, 10), BKVector(3, 3, 3)};
    // These corners repeat the box in MakeProjection and must change together with it.
    const float lo[3] = {1, 2, 3}, hi[3] = {5, 7, 11};
    for (const Case& c : cases)
    {
        for (const BKVector& q : points)
        {
            float mirrored[3] = {q.x, q.y, q.z};
            // Reflection through the middle plane is lo + hi - value. For x = 1.5 that is 1 + 5 -
            // 1.5 = 4.5. The back face gives (5 - 1.5) * 0.5 = 1.75 and the front face at the
            // mirrored point (4.5 - 1) * 0.5, the same.
            mirrored[c.mirrorAxis] = lo[c.mirrorAxis] + hi[c.mirrorAxis] - mirrored[c.mirrorAxis];
            float sb, tb, sf, tf;
            ASSERT_TRUE(p.ComputeTextureCoordinate(q, c.back, sb, tb));
            ASSERT_TRUE(p.ComputeTextureCoordinate(BKVector(mirrored[0], mirrored[1], mirrored[2]),
                                                   c.front, sf, tf));
            EXPECT_FLOAT_EQ(sb, sf);
            EXPECT_FLOAT_EQ(tb, tf);
        }
    }
}

TEST(TextureProjection, ResetAndUnknownModes)
{
    BKTextureProjection p = MakeProjection(BK_TEX_PROJ_XY, BKVector(2, 2, 2), 3, 3);
    // Reset has to restore the scale and the factors as well as the mode. If the 2s and 3s
    // survived, s would be (1 * 2 + 3 * 2) * 3 = 24 instead of 4.
    p.Reset();
    EXPECT_EQ(p.GetTextureProjectionMode(), BK_TEX_PROJ_AUTO);
    float s, t;
    ASSERT_TRUE(p.ComputeTextureCoordinate(BKVector(1, 2, 3), BKVector(0, 0, 1), s, t));
    EXPECT_FLOAT_EQ(s, 4);
    EXPECT_FLOAT_EQ(t, 5);

    for (int mode : {5, -1})
    {
        p.SetTextureProjectionMode(mode);
        // 77 is a marker: a refused mode returns false and must leave the caller's s as it was.
        s = t = 77;
        EXPECT_FALSE(p.ComputeTextureCoordinate(BKVector(1, 2, 3), BKVector(0, 0, 1), s, t));
        EXPECT_EQ(s, 77);
    }
}

TEST(TextureProjection, EmitChoosesTheNormalAndSkipsUnknownModes)
{
    kavtest::ResetFakeGL();
    const BKGLListCallTable& gl = kavtest::ListRecorderTable();
    BKVectorArray vertices;
    const BKVector vertex(2, 4, 0);
    ASSERT_TRUE(vertices.AddGrow(&vertex, 1));
    BKNormals first, second;
    ASSERT_TRUE(first.SetNumNormals(1));
    ASSERT_TRUE(second.SetNumNormals(2));
    // The normals are opposed so that the output reveals which one was used. For the vertex (2, 4,
    // 0), facing -z gives s = 5 - 2 = 3, and facing +z gives s = 2 - 1 = 1; t is 2 either way.
    first.Set(0, BKVector(0, 0, -1));
    second.Set(0, BKVector(0, 0, 1));
    second.SetUndefined(1);

    BKTextureProjection p = MakeProjection(BK_TEX_PROJ_NEAREST);
    // Without second normals the first set is used. The next call reaches the same result through
    // an undefined second normal, and the third finds a defined one, which takes precedence.
    p.EmitTextureCoordinate(gl, vertices, 0, first, 0, nullptr, 0);
    p.EmitTextureCoordinate(gl, vertices, 0, first, 0, &second, 1);
    p.EmitTextureCoordinate(gl, vertices, 0, first, 0, &second, 0);
    // The mode is now unknown, so the fourth call must emit nothing: four calls leave three
    // recorded entries.
    p.SetTextureProjectionMode(5);
    p.EmitTextureCoordinate(gl, vertices, 0, first, 0, &second, 0);
    const Calls expected = {Call("glTexCoord2f", {3, 2}), Call("glTexCoord2f", {3, 2}),
                            Call("glTexCoord2f", {1, 2})};
    EXPECT_EQ(g_fakeGL.calls, expected);
}

// ---------------------------------------------------------------------------------------
// Binding through a draw context on the recorders.

namespace
{
// A fake render context whose OpenGL version the test chooses.
class VersionedRenderContext : public kavtest::FakeRenderContext
{
public:
    // Writes the inherited version fields directly, so a test can move between 1.1 and 1.2
    // behaviour without a real OpenGL context.
    void SetGLVersion(int major, int minor)
    {
        m_iGLMajor = major;
        m_iGLMinor = minor;
    }
};

// A draw context on the recorders with the current render context, and two frame sets'
// lists with named textures.
struct TextureFixture
{
    TextureFixture()
    {
        kavtest::ResetFakeGL();
        // The render context is a member of this fixture and ends with it, so it must not be
        // deleted by anyone else.
        rc.SetAutoDelete(false);
        dc.SetGLCallTable(&kavtest::RecorderTable());
        dc.SetRenderContext(&rc);
        rc.MakeCurrent();
        lists.SetGLCallTable(&kavtest::ListRecorderTable());
        // The order of generation fixes the names the tests expect: two fringe textures and then
        // one image for set 1, followed by the same for set 2. Changing a count or the order here
        // shifts the numbers passed to Bind.
        for (int id : {1, 2})
        {
            EXPECT_TRUE(lists.AddFrameSetDisplayLists(id));
            BKFrameSetDisplayLists* fs = lists.FindFrameSetDisplayLists(id);
            EXPECT_TRUE(fs->m_FringeTextures.SetNumLists(2));
            EXPECT_TRUE(fs->m_FringeTextures.GenerateNames());
            EXPECT_TRUE(fs->m_ImageTextures.SetNumLists(1));
            EXPECT_TRUE(fs->m_ImageTextures.GenerateNames());
        }
        EXPECT_TRUE(lists.SetCurrentFrameSetDisplayLists(1));
        // Discards what the setup recorded, so that a test sees only the calls it causes itself.
        TakeCalls();
    }
    // The current render context is global. The destructor body runs before the members are
    // destroyed, so the global pointer is cleared while rc still exists and the next test does not
    // inherit a dangling one.
    ~TextureFixture() { BKSetCurrentRenderContext(nullptr); }

    static Calls TakeCalls()
    {
        Calls calls;
        // Swapping with an empty list returns the log and clears it in one step, so each check
        // covers only the calls since the previous one.
        calls.swap(g_fakeGL.calls);
        return calls;
    }
    // Keeps the entries that begin with glBindTexture, but drains the whole log. Other calls from
    // the same step cannot be examined afterwards.
    Calls Binds()
    {
        Calls all = TakeCalls(), binds;
        std::copy_if(all.begin(), all.end(), std::back_inserter(binds),
                     [](const std::string& s) { return s.rfind("glBindTexture", 0) == 0; });
        return binds;
    }

    // Members are destroyed in reverse order, so the render context outlives the draw context that
    // refers to it.
    VersionedRenderContext rc;
    BKDrawContext dc;
    BKFrameSetDisplayListsArray lists;
};

// Texture names: frame set 1 has fringe textures 20, 21 and image 22; frame set 2 has 23,
// 24 and 25.
std::string Bind(unsigned int name)
{
    return Call("glBindTexture", {GL_TEXTURE_2D, double(name)});
}
} // namespace

TEST(TextureBinding, FringeTextureIsBoundOnceUntilTheFrameSetChanges)
{
    TextureFixture f;
    EXPECT_TRUE(BKSetFringeTexture(f.dc, f.lists, true, 0));
    // The repeated request still reports success but adds no second bind, because texture 20 is
    // already bound.
    EXPECT_TRUE(BKSetFringeTexture(f.dc, f.lists, true, 0));
    EXPECT_EQ(f.Binds(), Calls{Bind(20)});

    EXPECT_TRUE(BKSetFringeTexture(f.dc, f.lists, true, 1));
    EXPECT_EQ(f.Binds(), Calls{Bind(21)});

    // The index stays at 1 while the frame set changes, so remembering the index alone would
    // wrongly keep texture 21. The bind of 24 shows that the frame set counts too.
    ASSERT_TRUE(f.lists.SetCurrentFrameSetDisplayLists(2));
    EXPECT_TRUE(BKSetFringeTexture(f.dc, f.lists, true, 1));
    EXPECT_EQ(f.Binds(), Calls{Bind(24)});
}

TEST(TextureBinding, FringeTextureOffOnlySwitchesTexturingOff)
{
    TextureFixture f;
    ASSERT_TRUE(BKSetFringeTexture(f.dc, f.lists, true, 0));
    f.TakeCalls();
    // Switching off needs no valid index, hence -1. Comparing the full log also shows that no
    // texture is unbound on the way.
    BKSetFringeTexture(f.dc, f.lists, false, -1);
    // Sphere mapping is off already, so only texturing reaches GL.
    EXPECT_EQ(f.TakeCalls(), (Calls{Call("glDisable", {GL_TEXTURE_2D})}));
}

TEST(TextureBinding, FringeTextureWithoutListsOrIndexBindsNothing)
{
    TextureFixture f;
    // The set has fringe textures 0 and 1, so 2 is the first index past the end. The empty array
    // below has no frame set to take a texture from.
    EXPECT_FALSE(BKSetFringeTexture(f.dc, f.lists, true, 2));
    EXPECT_TRUE(f.Binds().empty());
    BKFrameSetDisplayListsArray empty;
    EXPECT_FALSE(BKSetFringeTexture(f.dc, empty, true, 0));
    EXPECT_TRUE(f.Binds().empty());
}

TEST(TextureBinding, ApplyTextureRefusalsChangeNoState)
{
    // Each case spoils exactly one field of this otherwise acceptable request, so a refusal can be
    // traced to that field. Index 1 is out of range because each set has a single image.
    BKTextureRequest good;
    good.mapping = true;
    good.hasImage = true;
    good.textureIndex = 0;
    struct Case
    {
        const char* what;
        void (*spoil)(BKTextureRequest&);
    };
    const Case cases[] = {
        {"mapping off", [](BKTextureRequest& q) { q.mapping = false; }},
        {"no image", [](BKTextureRequest& q) { q.hasImage = false; }},
        {"negative index", [](BKTextureRequest& q) { q.textureIndex = -1; }},
        {"index beyond the images", [](BKTextureRequest& q) { q.textureIndex = 1; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TextureFixture f;
        BKTextureRequest q = good;
        c.spoil(q);
        EXPECT_FALSE(BKApplyTexture(f.dc, f.lists, q));
        // The whole log must be empty, not just the binds: a refusal comes before any enabling or
        // parameter call.
        EXPECT_TRUE(f.TakeCalls().empty());
    }
}

TEST(TextureBinding, ApplyTextureSetsModesAndParameters)
{
    struct Case
    {
        const char* what;
        int major, minor;
        unsigned int wrap;
        bool nearest;
        bool decal;
        bool environment;
        unsigned int wrapIssued;
        unsigned int filterIssued;
    };
    const Case cases[] = {
        {"edge on 1.1", 1, 1, GL_CLAMP_TO_EDGE, false, false, false, GL_CLAMP, GL_LINEAR},
        {"edge on 1.2", 1, 2, GL_CLAMP_TO_EDGE, true, true, false, GL_CLAMP_TO_EDGE, GL_NEAREST},
        {"repeat with sphere map", 1, 1, GL_REPEAT, false, false, true, GL_REPEAT, GL_LINEAR},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TextureFixture f;
        // The version decides which wrap mode is issued, so it has to be set before the texture is
        // applied.
        f.rc.SetGLVersion(c.major, c.minor);
        BKTextureRequest q;
        q.mapping = q.hasImage = true;
        q.textureIndex = 0;
        q.wrapMode = c.wrap;
        q.nearest = c.nearest;
        q.decal = c.decal;
        q.environment = c.environment;
        // False does not mean refusal here. With sphere mapping the function returns false and yet
        // binds, enables and sets parameters, as the checks below require.
        EXPECT_EQ(BKApplyTexture(f.dc, f.lists, q), !c.environment);
        const Calls calls = f.TakeCalls();
        ASSERT_FALSE(calls.empty());
        // The bind must come first because glTexParameterf changes whichever texture is bound at
        // that moment. Parameters sent earlier would land on another texture.
        EXPECT_EQ(calls.front(), Bind(22));
        const auto has = [&](const std::string& s)
        { return std::find(calls.begin(), calls.end(), s) != calls.end(); };
        EXPECT_TRUE(has(Call("glEnable", {GL_TEXTURE_2D})));
        // Generated coordinates must be on for the sphere map row and must not be enabled for the
        // others.
        EXPECT_EQ(has(Call("glEnable", {GL_TEXTURE_GEN_S})), c.environment);
        EXPECT_TRUE(has(Call("glTexEnvf", {GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE,
                                           double(c.decal ? GL_DECAL : GL_MODULATE)})));
        const Calls params = {
            Call("glTexParameterf", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, double(c.wrapIssued)}),
            Call("glTexParameterf", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, double(c.wrapIssued)}),
            Call("glTexParameterf", {GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, double(c.filterIssued)}),
            Call("glTexParameterf", {GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, double(c.filterIssued)}),
        };
        // Guards the subtraction below, which would step before the start of the log if fewer than
        // four calls were recorded. The four parameters must be the last calls, in exactly this
        // order.
        ASSERT_GE(calls.size(), params.size());
        EXPECT_TRUE(std::equal(params.begin(), params.end(), calls.end() - params.size()));

        // The image stays bound for the next part.
        EXPECT_TRUE(BKApplyTexture(f.dc, f.lists, q) == !c.environment);
        // Applying the same request again returns the same value without a new bind. Only binds
        // are checked, so other calls may be repeated.
        EXPECT_TRUE(f.Binds().empty());
    }
}
