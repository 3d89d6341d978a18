// The GL resources a draw context holds for its render context (shader programs, frame-set
// display lists and textures) and the texture caches, over the call recorders: what is
// released in which context on detach, and what an invalidation makes the cache forget.
#include "BKONodes.h"
#include "BKOOGLExtensions.h"
#include "DisplayListTestRecorder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using kavtest::Call;
using kavtest::FakeRenderContext;
using kavtest::g_fakeGL;
using kavtest::Rec;
using Calls = std::vector<std::string>;

namespace
{
// FakeGetProgramiv answers 1 for this query alone; that answer lets a program without sources pass
// as linked.
constexpr unsigned int kLinkStatus = 0x8B82;
// The one name the fake driver hands out, so a deletion can be expected as a literal 50.
constexpr unsigned int kProgramName = 50;

// Call and Rec take braced lists of doubles, where a non-constant unsigned int would be a
// narrowing error.
double E(unsigned int e)
{
    return static_cast<double>(e);
}

// The render context current at each GL deletion.
std::vector<const BKRenderContext*> g_currentAtDelete;

// The deletion fakes are plain function pointers and cannot capture, so what they see goes into a
// global that the fixture clears.
void NoteCurrent()
{
    g_currentAtDelete.push_back(BKGetCurrentRenderContext());
}

unsigned int FakeCreateProgram()
{
    return kProgramName;
}
void FakeLinkProgram(unsigned int) {}
// Queries other than the link status answer 0.
void FakeGetProgramiv(unsigned int, unsigned int pname, int* params)
{
    *params = pname == kLinkStatus ? 1 : 0;
}
// Writes into the same log as the list recorder, which is what makes the order of program and list
// deletions testable.
void FakeDeleteProgram(unsigned int program)
{
    NoteCurrent();
    Rec("glDeleteProgram", {E(program)});
}

// A GL 2.0 driver of which a program without sources can be linked and deleted.
class ProgramDriver : public BKGLDriver
{
public:
    const char* GetVersionString() override { return "2.1 Mesa"; }
    const char* GetExtensionsString() override { return ""; }
    const char* GetWindowSystemExtensions() override { return ""; }
    // An unknown name gets a non-null address that must not be called: only the four functions in
    // the map can really run.
    void* GetProcAddress(const char* name) override
    {
        static const std::map<std::string, void*> functions = {
            {"glCreateProgram", reinterpret_cast<void*>(&FakeCreateProgram)},
            {"glLinkProgram", reinterpret_cast<void*>(&FakeLinkProgram)},
            {"glGetProgramiv", reinterpret_cast<void*>(&FakeGetProgramiv)},
            {"glDeleteProgram", reinterpret_cast<void*>(&FakeDeleteProgram)},
        };
        auto it = functions.find(name);
        // Entry points these tests never call only have to be found.
        return it != functions.end() ? it->second : static_cast<void*>(&m_dummy);
    }

private:
    // Only its address is used, as a non-null answer.
    char m_dummy = 0;
};

// The list recorder, noting the current context at each deletion.
const BKGLListCallTable& DeletionTable()
{
    static const BKGLListCallTable table = []
    {
        // Starts from the plain recorder, so the entries not replaced below go on logging as
        // usual.
        BKGLListCallTable t = kavtest::MakeListRecorderTable();
        t.deleteLists = [](unsigned int l, int n)
        {
            NoteCurrent();
            Rec("glDeleteLists", {E(l), double(n)});
        };
        // Logs the count and then the names: one texture 20 reads "glDeleteTextures(1,20)".
        t.deleteTextures = [](int n, const unsigned int* names)
        {
            NoteCurrent();
            std::string s = "glDeleteTextures(" + kavtest::Num(n);
            for (int i = 0; i < n; ++i)
                s += "," + kavtest::Num(names[i]);
            g_fakeGL.calls.push_back(s + ")");
        };
        return t;
    }();
    return table;
}

// A draw context on both recorders, attached to a GL 2.0 fake context that is current,
// holding one assembled program and the lists of frame set 3: material lists 7 and 8 and
// fringe texture 20.
struct ResourceFixture
{
    ResourceFixture()
    {
        // Restarts the name counters, so lists begin at 7 and textures at 20 for every fixture,
        // whatever ran before.
        kavtest::ResetFakeGL();
        g_currentAtDelete.clear();
        ProgramDriver driver;
        rc.GetExtensions()->Load(driver);
        // rc is a member, not a heap object, so the draw context must not delete it on
        // destruction.
        rc.SetAutoDelete(false);
        // Both tables are function-local statics and so outlive the draw context that points to
        // them.
        dc.SetGLCallTable(&kavtest::RecorderTable(), &DeletionTable());
        dc.SetRenderContext(&rc);
        rc.MakeCurrent();

        // The program is deleted here only when Add refuses it; otherwise it stays with the
        // context's program list.
        program = new BKShaderProgram(1, BKString("p"));
        if (!dc.GetShaderPrograms().Add(program))
            delete program;
        dc.AddFrameSetDisplayLists(3);
        dc.SetCurrentFrameSetDisplayLists(3);
        if (BKFrameSetDisplayLists* lists = dc.FindFrameSetDisplayLists(3))
        {
            // Two lists take names 7 and 8 from the counter; the single texture below takes 20.
            lists->m_MaterialLists.SetNumLists(2);
            lists->m_MaterialLists.GenerateNames();
            lists->m_FringeTextures.SetNumLists(1);
            lists->m_FringeTextures.GenerateNames();
        }
        // Drops the calls made while setting up, so a test sees only its own.
        g_fakeGL.calls.clear();
    }
    // Runs before the members are destroyed, so no pointer to rc is left as the current context.
    ~ResourceFixture() { BKSetCurrentRenderContext(nullptr); }

    // Declared before dc, therefore destroyed after it: the draw context never outlives its render
    // context.
    FakeRenderContext rc;
    BKDrawContext dc;
    BKShaderProgram* program = nullptr;
};
} // namespace

// Runs a detach or a re-attach under four states of the current context and compares the
// deletions, what the draw context still holds and which context is current afterwards.
TEST(DrawContextResourceTest, DetachReleasesProgramsThenListsWithTheContextCurrent)
{
    struct Case
    {
        const char* name;
        bool otherCurrent;
        bool canMakeCurrent;
        bool reattach;
    };
    const Case cases[] = {
        {"nothing else current", false, true, false},
        {"another context current", true, true, false},
        {"re-attaching the same context", false, true, true},
        {"context cannot be made current", true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResourceFixture f;
        // Only an assembled program has a GL name to delete, here 50.
        ASSERT_TRUE(f.program->Assemble(&f.rc));
        ASSERT_NE(f.dc.GetCurrentFrameSetDisplayLists(), nullptr);
        EXPECT_TRUE(f.dc.IsGLSLSupported());
        FakeRenderContext other;
        if (c.otherCurrent)
            other.MakeCurrent();
        else
            BKReleaseCurrentRenderContext();
        // Set only now, because the fixture itself has to make the context current.
        f.rc.canMakeCurrent = c.canMakeCurrent;

        // Both calls return the context that was attached before, also when it is the same one
        // again.
        BKRenderContext* detached =
            c.reattach ? f.dc.SetRenderContext(&f.rc) : f.dc.DetachRenderContext();
        EXPECT_EQ(detached, &f.rc);

        // Stays empty when the context cannot be made current: the names mean nothing in another
        // context, so no deletion may be issued there.
        Calls expected;
        if (c.canMakeCurrent)
            expected = {Call("glDeleteProgram", {E(kProgramName)}), Call("glDeleteLists", {7, 1}),
                        Call("glDeleteLists", {8, 1}), "glDeleteTextures(1,20)"};
        EXPECT_EQ(g_fakeGL.calls, expected);
        for (const BKRenderContext* current : g_currentAtDelete)
            EXPECT_EQ(current, &f.rc) << "deleted in another context";
        // A program whose GL object could not be deleted still counts as assembled.
        EXPECT_EQ(f.program->IsAssembled(), !c.canMakeCurrent);
        EXPECT_EQ(f.dc.GetShaderPrograms().GetCount(), 1) << "programs stay, disbanded";
        // The holders go even when their GL objects could not be deleted.
        EXPECT_EQ(f.dc.FindFrameSetDisplayLists(3), nullptr);
        EXPECT_EQ(f.dc.GetCurrentFrameSetDisplayLists(), nullptr);
        EXPECT_EQ(f.dc.IsGLSLSupported(), c.reattach);
        // The context current before the call comes back; a re-attached context is not left
        // current either.
        EXPECT_EQ(BKGetCurrentRenderContext(), c.otherCurrent ? &other : nullptr);
        // other is about to go out of scope and must not stay current.
        BKSetCurrentRenderContext(nullptr);
    }
}

TEST(DrawContextResourceTest, ListsMadeAfterReattachingAreReleasedAgain)
{
    ResourceFixture f;
    ASSERT_EQ(f.dc.SetRenderContext(&f.rc), &f.rc);
    f.rc.MakeCurrent();
    // Add succeeds because the re-attach dropped the holder of set 3 made by the fixture.
    ASSERT_TRUE(f.dc.AddFrameSetDisplayLists(3)) << "the old lists of frame set 3 are gone";
    f.dc.FindFrameSetDisplayLists(3)->m_MaterialLists.SetNumLists(1);
    ASSERT_TRUE(f.dc.FindFrameSetDisplayLists(3)->m_MaterialLists.GenerateNames());
    g_fakeGL.calls.clear();
    f.dc.DetachRenderContext();
    // The fixture used names 7 and 8, and deleting does not rewind the counter, so the new list is
    // 9. No program was assembled and no texture generated since, so nothing else is deleted.
    EXPECT_EQ(g_fakeGL.calls, Calls{Call("glDeleteLists", {9, 1})});
}

TEST(DrawContextResourceTest, ForgottenTextureStateIsSetAgain)
{
    // Each case starts with fringe texture 20 bound through the cache and then changes the
    // cache in one way; the same request then issues exactly the calls listed.
    const Calls bindAndSwitches = {
        Call("glBindTexture", {E(GL_TEXTURE_2D), 20}), Call("glEnable", {E(GL_TEXTURE_2D)}),
        Call("glDisable", {E(GL_TEXTURE_GEN_S)}), Call("glDisable", {E(GL_TEXTURE_GEN_T)})};
    struct Case
    {
        const char* name;
        void (*change)(BKDrawContext&);
        Calls expected;
    };
    // A changed name or list-array flag costs only a new bind. The default state keeps the binding
    // but leaves texturing off, so only glEnable follows.
    const Case cases[] = {
        {"nothing", [](BKDrawContext&) {}, {}},
        {"cache marked valid", [](BKDrawContext& dc) { dc.SetStateCacheInvalid(false); }, {}},
        {"whole cache invalidated", [](BKDrawContext& dc) { dc.SetStateCacheInvalid(true); },
         bindAndSwitches},
        {"texture state reset", [](BKDrawContext& dc) { dc.ResetTextureState(); }, bindAndSwitches},
        {"bound texture reset",
         [](BKDrawContext& dc) { dc.ResetBoundTexture(); },
         {Call("glBindTexture", {E(GL_TEXTURE_2D), 20})}},
        {"another name recorded",
         [](BKDrawContext& dc) { dc.SetBoundTexture(21, false); },
         {Call("glBindTexture", {E(GL_TEXTURE_2D), 20})}},
        {"same name from a list array",
         [](BKDrawContext& dc) { dc.SetBoundTexture(20, true); },
         {Call("glBindTexture", {E(GL_TEXTURE_2D), 20})}},
        {"default state",
         [](BKDrawContext& dc) { dc.SetDefaultState(); },
         {Call("glEnable", {E(GL_TEXTURE_2D)})}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResourceFixture f;
        // Fills the cache: texture 20 is bound and the switches are set, which the next line
        // confirms.
        ASSERT_TRUE(f.dc.SetFringeTexture(true, 0));
        ASSERT_FALSE(f.dc.IsTextureBindNeeded(20, false));
        c.change(f.dc);
        // Cleared after the change, so calls the change itself makes are not counted.
        g_fakeGL.calls.clear();
        EXPECT_TRUE(f.dc.SetFringeTexture(true, 0));
        EXPECT_EQ(g_fakeGL.calls, c.expected);
    }
}

TEST(DrawContextResourceTest, TextureStateResetKeepsTheOtherStates)
{
    ResourceFixture f;
    // The separate specular colour control belongs to GL 1.2.
    f.rc.LoadVersion("1.2");
    f.dc.SetLighting(true);
    f.dc.SetTextureModulate(true);
    f.dc.SetSeparateSpecularColor(true);
    f.dc.SetTextureProjectionMode(5);
    f.dc.ResetTextureState();
    g_fakeGL.calls.clear();

    // Lighting is not texture state, so its cached value survives and this repeat issues no call;
    // the next two were forgotten and are sent again.
    f.dc.SetLighting(true);
    f.dc.SetTextureModulate(true);
    f.dc.SetSeparateSpecularColor(true);
    BKVectorArray vertices;
    // With mode 3 this gives s = 2 + 4 = 6 and t = 3 + 4 = 7; mode 5, set above, must be gone.
    const BKVector vertex(2, 3, 4);
    ASSERT_TRUE(vertices.AddGrow(&vertex, 1));
    BKNormals normals;
    ASSERT_TRUE(normals.SetNumNormals(1));
    normals.Set(0, BKVector(0, 0, 1));
    f.dc.EmitTextureCoordinate(vertices, 0, normals, 0, nullptr, 0);
    // Mode 3 again: s = x + z, t = y + z.
    const Calls expected = {
        Call("glTexEnvf", {E(GL_TEXTURE_ENV), E(GL_TEXTURE_ENV_MODE), E(GL_MODULATE)}),
        Call("glLightModeli", {E(GL_LIGHT_MODEL_COLOR_CONTROL), E(GL_SEPARATE_SPECULAR_COLOR)}),
        Call("glTexCoord2f", {6, 7})};
    EXPECT_EQ(g_fakeGL.calls, expected);
}

TEST(DrawContextResourceTest, InvalidationAndDefaultStateResetTheProjection)
{
    struct Case
    {
        const char* name;
        void (*reset)(BKDrawContext&);
    };
    const Case cases[] = {
        {"default state", [](BKDrawContext& dc) { dc.SetDefaultState(); }},
        {"cache invalidated", [](BKDrawContext& dc) { dc.SetStateCacheInvalid(true); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResourceFixture f;
        // Mode, scale, UV scale and box all get values that a reset has to drop; a leftover factor
        // would change the coordinates checked below.
        f.dc.SetTextureProjectionMode(BK_TEX_PROJ_XY);
        f.dc.SetTextureProjectionScale(BKVector(2, 2, 2));
        f.dc.SetTextureUVScale(3, 3);
        f.dc.SetTextureProjectionBox(BKBoundingBox(BKVector(1, 1, 1), BKVector(2, 2, 2)));
        c.reset(f.dc);
        BKVectorArray vertices;
        const BKVector vertex(2, 3, 4);
        ASSERT_TRUE(vertices.AddGrow(&vertex, 1));
        BKNormals normals;
        ASSERT_TRUE(normals.SetNumNormals(1));
        normals.Set(0, BKVector(0, 0, 1));
        // Cleared after the reset, so only the coordinate call is compared.
        g_fakeGL.calls.clear();
        f.dc.EmitTextureCoordinate(vertices, 0, normals, 0, nullptr, 0);
        // Again x + z = 6 and y + z = 7, unscaled.
        EXPECT_EQ(g_fakeGL.calls, Calls{Call("glTexCoord2f", {6, 7})});
        EXPECT_EQ(f.dc.GetTextureProjection().GetTextureProjectionMode(), BK_TEX_PROJ_AUTO);
    }
}
