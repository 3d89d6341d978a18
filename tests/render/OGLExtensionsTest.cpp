/*
 * Runs the extension loader against a fake driver and checks which function groups come on and
 * which entry points are filled in. A test gives TableDriver a version, two extension lists and
 * any missing names, passes it to Load and compares the loader's public flags with the expected
 * ones. The table of groups ties a flag to its range of slots, so flags, slots and the driver's
 * log of requested names can be checked against each other. Further tests cover version parsing
 * and the forwarding calls, both with and without loaded functions.
 */
#include "BKOOGLExtensions.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

// Driver strings and entry points from a table. Every name resolves (as the real proc
// lookup does here) unless listed as missing; a few names map to test functions.
class TableDriver : public BKGLDriver
{
public:
    // The three strings start as null, which is how the tests present a driver without a context.
    // An empty string is a different case, and the profile table checks both.
    const char* version = nullptr;
    const char* extensions = nullptr;
    const char* windowSystem = nullptr;
    // A name listed here fails to resolve even if it also has an entry in functions, because
    // GetProcAddress looks here first.
    std::set<std::string> missing;
    std::map<std::string, void*> functions;
    std::vector<std::string> requested;

    const char* GetVersionString() override { return version; }
    const char* GetExtensionsString() override { return extensions; }
    const char* GetWindowSystemExtensions() override { return windowSystem; }
    void* GetProcAddress(const char* name) override
    {
        // Logged before the lookup, so a name that turns out to be missing still counts as
        // requested.
        requested.emplace_back(name);
        if (missing.count(name))
            return nullptr;
        auto it = functions.find(name);
        // The address of m_dummy is only a non-null marker and must not be called. A test that
        // calls through the loader has to put a real function for that name into functions.
        return it != functions.end() ? it->second : static_cast<void*>(&m_dummy);
    }

    bool WasRequested(const std::string& name) const
    {
        for (const std::string& r : requested)
            if (r == name)
                return true;
        return false;
    }

private:
    char m_dummy = 0;
};

// Ties a flag of the loader to the slots it stands for, the half-open range from first to first +
// count. The flag is a pointer to member, read as ext.*flag, so one loop can check every group.
struct Group
{
    const char* name;
    int first;
    int count;
    bool BKOGLExtensions::*flag;
};

// A new function group needs a row here to be covered by the loops below. The cube map and texture
// float flags have no row and are checked by name instead.
const Group kGroups[] = {
    {"GL 1.2", BK_GLX_GL12_FIRST, BK_GLX_GL12_COUNT, &BKOGLExtensions::m_bGL12},
    {"GL 1.3", BK_GLX_GL13_FIRST, BK_GLX_GL13_COUNT, &BKOGLExtensions::m_bGL13},
    {"GL 1.4", BK_GLX_GL14_FIRST, BK_GLX_GL14_COUNT, &BKOGLExtensions::m_bGL14},
    {"GL 1.5", BK_GLX_GL15_FIRST, BK_GLX_GL15_COUNT, &BKOGLExtensions::m_bGL15},
    {"GL 2.0", BK_GLX_GL20_FIRST, BK_GLX_GL20_COUNT, &BKOGLExtensions::m_bGL20},
    {"draw range elements", BK_GLX_DRE_FIRST, BK_GLX_DRE_COUNT,
     &BKOGLExtensions::m_bDrawRangeElements},
    {"occlusion query", BK_GLX_OQ_FIRST, BK_GLX_OQ_COUNT, &BKOGLExtensions::m_bOcclusionQuery},
    {"vertex buffer object", BK_GLX_VBO_FIRST, BK_GLX_VBO_COUNT,
     &BKOGLExtensions::m_bVertexBufferObject},
    {"framebuffer object", BK_GLX_FBO_FIRST, BK_GLX_FBO_COUNT,
     &BKOGLExtensions::m_bFramebufferObject},
    {"p-buffer", BK_GLX_PBUFFER_FIRST, BK_GLX_PBUFFER_COUNT, &BKOGLExtensions::m_bPBuffer},
    {"pixel format", BK_GLX_PIXEL_FORMAT_FIRST, BK_GLX_PIXEL_FORMAT_COUNT,
     &BKOGLExtensions::m_bPixelFormat},
};

// Part of what llvmpipe lists under a compatibility profile.
const char* const kLlvmpipeExtensions =
    "GL_ARB_multisample GL_EXT_abgr GL_EXT_bgra GL_EXT_blend_color GL_EXT_blend_minmax "
    "GL_EXT_copy_texture GL_EXT_draw_range_elements GL_EXT_polygon_offset "
    "GL_EXT_texture_object GL_EXT_vertex_array GL_ARB_texture_cube_map GL_EXT_texture_cube_map "
    "GL_ARB_vertex_buffer_object GL_ARB_occlusion_query GL_ARB_texture_float "
    "GL_EXT_framebuffer_object GL_EXT_framebuffer_blit GL_ARB_framebuffer_object "
    "GL_ARB_vertex_buffer_object_rgb32 GL_KHR_debug GL_KHR_no_error ";

const char* const kAllWindowSystem = "WGL_ARB_pbuffer WGL_ARB_pixel_format";

// Each group is complete or empty, and a group that is off was never asked for unless a
// missing entry point switched it off.
void ExpectGroupsConsistent(const BKOGLExtensions& ext, const TableDriver& driver)
{
    const BKGLFunctionTable& table = ext.GetTable();
    for (const Group& g : kGroups)
    {
        bool groupMissing = false;
        for (int i = g.first; i < g.first + g.count; ++i)
        {
            // The comparison works in both directions: a group that is on must have every slot
            // filled, and a group that is off must have every slot null. A half-filled group fails
            // either way.
            EXPECT_EQ(table.m_pSlots[i] != nullptr, ext.*g.flag)
                << g.name << ": " << BKGetGLEntryPointName(i);
            // Remembers whether a missing name belongs to this group, since in that case its names
            // were rightly requested although the flag is off.
            groupMissing = groupMissing || driver.missing.count(BKGetGLEntryPointName(i));
        }
        // For a group that its version or extension name never allowed, asking for the first name
        // stands for asking for the group at all. The driver passed in must be the one used for
        // the latest Load, because the log belongs to it.
        if (!(ext.*g.flag) && !groupMissing)
        {
            EXPECT_FALSE(driver.WasRequested(BKGetGLEntryPointName(g.first))) << g.name;
        }
    }
}

TEST(OGLExtensionsTest, DriverProfilesSwitchGroups)
{
    struct Profile
    {
        const char* label;
        const char* version;
        // Names match as whole words, whatever their case, and commas and tabs separate them as
        // spaces do. The row with prefixes and longer names therefore switches nothing on, not
        // even for two valid names run together without a separator.
        const char* extensions;
        const char* windowSystem;
        // Versions are compared as two whole numbers and each level includes the lower ones.
        // "1.10" has minor 10 and so reaches GL 1.5 but not 2.0, while "10.1" reaches 2.0.
        bool gl12, gl13, gl14, gl15, gl20;
        // These groups follow the extension names and not the version: "2.0" with an empty list
        // leaves vertex buffer objects off. Loaded does not mean that a group is on. The row with
        // empty strings has every group off and still counts as loaded; in this table only the
        // rows with a null window-system string do not.
        bool dre, oq, vbo, cube, flt, fbo, pbuffer, pixelFormat, loaded;
    };
    // Flag columns: GL 1.2, 1.3, 1.4, 1.5, 2.0; draw range elements, occlusion query, VBO,
    // cube map, texture float, FBO, p-buffer, pixel format; loaded.
    const Profile profiles[] = {
        {"GL 1.1 without extensions", "1.1", "", nullptr, //
         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"GL 1.1 with FBO and VBO", "1.1 Mesa 22.3.6",
         "GL_ARB_vertex_buffer_object GL_EXT_framebuffer_object", "", //
         0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1},
        {"GL 1.4", "1.4", "", "", //
         1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
        {"GL 2.0", "2.0", "", kAllWindowSystem, //
         1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1},
        {"GL 4.6 llvmpipe", "4.6 (Compatibility Profile) Mesa 22.3.6", kLlvmpipeExtensions,
         kAllWindowSystem, //
         1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {"two-digit major", "10.1", "", "", //
         1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1},
        {"two-digit minor", "1.10", "", "", //
         1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
        {"padded version", " \t2.1.2 NVIDIA 390.25\r\n", "", "", //
         1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1},
        {"major 0", "0.9", "", "", //
         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
        {"garbage version", "OpenGL rocks", "", "", //
         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
        {"empty strings", "", "", "", //
         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
        {"no context", nullptr, nullptr, nullptr, //
         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"lower case, commas and tabs", "1.1",
         "gl_ext_framebuffer_object,GL_ARB_VERTEX_BUFFER_OBJECT\tGL_ARB_texture_float",
         "wgl_arb_pbuffer,", //
         0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1},
        {"EXT cube map alone", "1.1", "GL_EXT_texture_cube_map", "", //
         0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
        {"prefixes and longer names", "1.1",
         "GL_EXT_framebuffer GL_EXT_framebuffer_object_blit GL_ARB_vertex_buffer_objectGL_EXT_"
         "framebuffer_object GL_ARB_texture_float_linear GL_ARB_occlusion_query2",
         "WGL_ARB_pbuffer_float WGL_ARB_pixel", //
         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    };
    for (const Profile& p : profiles)
    {
        SCOPED_TRACE(p.label);
        TableDriver driver;
        driver.version = p.version;
        driver.extensions = p.extensions;
        driver.windowSystem = p.windowSystem;
        // A new loader for each row, so no flag can carry over from the profile before.
        BKOGLExtensions ext;
        ext.Load(driver);
        EXPECT_EQ(ext.m_bGL12, p.gl12);
        EXPECT_EQ(ext.m_bGL13, p.gl13);
        EXPECT_EQ(ext.m_bGL14, p.gl14);
        EXPECT_EQ(ext.m_bGL15, p.gl15);
        EXPECT_EQ(ext.m_bGL20, p.gl20);
        EXPECT_EQ(ext.m_bDrawRangeElements, p.dre);
        EXPECT_EQ(ext.m_bOcclusionQuery, p.oq);
        EXPECT_EQ(ext.m_bVertexBufferObject, p.vbo);
        EXPECT_EQ(ext.m_bTextureCubeMap, p.cube);
        EXPECT_EQ(ext.m_bTextureFloat, p.flt);
        EXPECT_EQ(ext.m_bFramebufferObject, p.fbo);
        EXPECT_EQ(ext.m_bPBuffer, p.pbuffer);
        EXPECT_EQ(ext.m_bPixelFormat, p.pixelFormat);
        EXPECT_EQ(BKOGLExtensions::IsLoaded(&ext), p.loaded);
        // The static queries must agree with the flags they report.
        EXPECT_EQ(BKOGLExtensions::HasGL12(&ext), p.gl12);
        EXPECT_EQ(BKOGLExtensions::HasGL20(&ext), p.gl20);
        EXPECT_EQ(BKOGLExtensions::HasVertexBufferObject(&ext), p.vbo);
        EXPECT_EQ(BKOGLExtensions::HasFramebufferObject(&ext), p.fbo);
        EXPECT_EQ(BKOGLExtensions::HasPBuffer(&ext), p.pbuffer);
        ExpectGroupsConsistent(ext, driver);
    }
}

// One missing entry point switches its own group off, keeps the others, and every other
// name of the group is still asked for.
TEST(OGLExtensionsTest, MissingEntryPointSwitchesGroupOff)
{
    for (const Group& g : kGroups)
    {
        // Tries the first and the last slot of the group, so a lookup loop that stops early or
        // misses an end is caught.
        for (int missingSlot : {g.first, g.first + g.count - 1})
        {
            const std::string missingName = BKGetGLEntryPointName(missingSlot);
            SCOPED_TRACE(missingName);
            TableDriver driver;
            // This version and the two full lists would switch on every group, so the one that is
            // off can only be due to the missing name.
            driver.version = "2.1.2";
            driver.extensions = kLlvmpipeExtensions;
            driver.windowSystem = kAllWindowSystem;
            driver.missing.insert(missingName);
            BKOGLExtensions ext;
            ext.Load(driver);
            // Rows are compared by address, which makes the expected value false for the group
            // under test and true for the others.
            for (const Group& other : kGroups)
                EXPECT_EQ(ext.*other.flag, &other != &g) << other.name;
            // A failed lookup must not end the search: with the first name missing, the rest of
            // the group still has to appear in the log.
            for (int i = g.first; i < g.first + g.count; ++i)
                EXPECT_TRUE(driver.WasRequested(BKGetGLEntryPointName(i)))
                    << BKGetGLEntryPointName(i);
            EXPECT_TRUE(BKOGLExtensions::IsLoaded(&ext));
            ExpectGroupsConsistent(ext, driver);
        }
    }
}

TEST(OGLExtensionsTest, SecondLoadReplacesFirst)
{
    TableDriver full;
    full.version = "4.6 (Compatibility Profile) Mesa 22.3.6";
    full.extensions = kLlvmpipeExtensions;
    full.windowSystem = kAllWindowSystem;
    // Its window-system string stays null, so the second load has nothing to offer.
    TableDriver bare;
    bare.version = "1.1";
    bare.extensions = "";

    BKOGLExtensions ext;
    ext.Load(full);
    ASSERT_TRUE(BKOGLExtensions::HasFramebufferObject(&ext));
    // Loading again on the same object must clear the earlier flags and slots, not add to them.
    ext.Load(bare);
    EXPECT_FALSE(BKOGLExtensions::IsLoaded(&ext));
    EXPECT_FALSE(ext.m_bTextureCubeMap);
    // Checked against the second driver's log: the groups are off now, so that driver must not
    // have been asked for their names.
    ExpectGroupsConsistent(ext, bare);
}

// Load without an argument uses the default driver, so this test must run while no GL context is
// current.
TEST(OGLExtensionsTest, DefaultDriverWithoutContextLoadsNothing)
{
    BKOGLExtensions ext;
    ext.Load();
    EXPECT_FALSE(BKOGLExtensions::IsLoaded(&ext));
    for (const Group& g : kGroups)
        EXPECT_FALSE(ext.*g.flag) << g.name;
    // Walks the whole slot array and not only the ranges listed in the group table.
    for (void* slot : ext.GetTable().m_pSlots)
        EXPECT_EQ(slot, nullptr);
}

// The queries are static and take the loader as a pointer, so code without a loader can ask and
// gets false.
TEST(OGLExtensionsTest, NullLoaderHasNothing)
{
    EXPECT_FALSE(BKOGLExtensions::HasGL12(nullptr));
    EXPECT_FALSE(BKOGLExtensions::HasGL20(nullptr));
    EXPECT_FALSE(BKOGLExtensions::HasVertexBufferObject(nullptr));
    EXPECT_FALSE(BKOGLExtensions::HasFramebufferObject(nullptr));
    EXPECT_FALSE(BKOGLExtensions::HasPBuffer(nullptr));
    EXPECT_FALSE(BKOGLExtensions::IsLoaded(nullptr));
}

TEST(OGLExtensionsTest, VersionParsing)
{
    struct Case
    {
        const char* text;
        bool ok;
        int major, minor;
    };
    // There must be a dot with something on both sides, so ".5", "5." and "45" fail. Words before
    // the number are skipped, as in the ES string. Text that holds no number can still pass: "x.y"
    // falls back to 1.0. A major number too big for an int is held at 0x7fffffff.
    const Case cases[] = {
        {"10.1", true, 10, 1},
        {"4.6 (Compatibility Profile) Mesa 22.3.6", true, 4, 6},
        {"2.1.2 NVIDIA 390.25", true, 2, 1},
        {"OpenGL ES 3.2 Mesa", true, 3, 2},
        {"\t 1.5 \n", true, 1, 5},
        {"x.y", true, 1, 0},
        {"99999999999.0", true, 0x7fffffff, 0},
        {".5", false, 0, 0},
        {"5.", false, 0, 0},
        {"45", false, 0, 0},
        {"garbage", false, 0, 0},
        {"", false, 0, 0},
        {nullptr, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        // No row expects -7, so a parser that returned true without writing its results would
        // fail.
        int major = -7, minor = -7;
        ASSERT_EQ(BKParseGLVersion(c.text, major, minor), c.ok);
        if (c.ok)
        {
            EXPECT_EQ(major, c.major);
            EXPECT_EQ(minor, c.minor);
        }
    }
}

// Test stand-ins for the forwarded entry points.
unsigned int g_usedProgram = 0;
// glUseProgram returns nothing, so the recorded argument is the only proof that the call arrived.
void TestUseProgram(unsigned int program)
{
    g_usedProgram = program;
}
unsigned int TestCreateProgram()
{
    return 42;
}
// The result depends on both arguments, so it shows that each was passed on: program 3 with
// "legend" gives 3 + 100 = 103.
int TestGetUniformLocation(unsigned int program, const char* name)
{
    return static_cast<int>(program) + (std::string(name) == "legend" ? 100 : 200);
}

TEST(OGLExtensionsTest, ForwardingCallsWithoutEntryPoints)
{
    // Load is never called on this object, so each call below meets an empty slot and must fall
    // back to a neutral result: -1 for a location, 0 for a new program, false or null otherwise.
    BKOGLExtensions ext;
    EXPECT_EQ(ext.glGetUniformLocation(1, "legend"), -1);
    EXPECT_EQ(ext.glCreateProgram(), 0u);
    EXPECT_FALSE(ext.glIsProgram(1));
    EXPECT_EQ(ext.glMapBufferARB(0x8892, 0x88B9), nullptr);
    // Calls without a result only have to return.
    ext.glUseProgram(3);
    ext.glShaderSource(1, 1, nullptr, nullptr);
    unsigned int buffers[2] = {7, 7};
    ext.glGenBuffersARB(2, buffers);
    // The output array keeps its old contents, so a caller cannot tell from it that no buffers
    // were created.
    EXPECT_EQ(buffers[0], 7u);

    unsigned int count = 99;
    int format = -1;
    EXPECT_FALSE(ext.wglChoosePixelFormatARB(nullptr, nullptr, nullptr, 1, &format, &count));
    // Unlike the buffer names above, the count is set to 0, so a caller that reads it finds no
    // formats instead of the stale 99.
    EXPECT_EQ(count, 0u);
}

TEST(OGLExtensionsTest, ForwardingCallsReachLoadedEntryPoints)
{
    TableDriver driver;
    driver.version = "2.0";
    // The loader calls through these pointers, so each function must have the signature of the GL
    // function it replaces. The other GL 2.0 names resolve to the marker address, which is enough
    // to switch the group on.
    driver.functions = {
        {"glUseProgram", reinterpret_cast<void*>(&TestUseProgram)},
        {"glCreateProgram", reinterpret_cast<void*>(&TestCreateProgram)},
        {"glGetUniformLocation", reinterpret_cast<void*>(&TestGetUniformLocation)},
    };
    BKOGLExtensions ext;
    ext.Load(driver);
    ASSERT_TRUE(BKOGLExtensions::HasGL20(&ext));
    g_usedProgram = 0;
    ext.glUseProgram(5);
    EXPECT_EQ(g_usedProgram, 5u);
    EXPECT_EQ(ext.glCreateProgram(), 42u);
    EXPECT_EQ(ext.glGetUniformLocation(3, "legend"), 103);

    // A group switched off by one missing name leaves no callable slot behind.
    driver.missing = {"glVertexAttribPointer"};
    // The same object is loaded again. glUseProgram still resolves, but its group is now
    // incomplete, so its slot has to be emptied as well.
    ext.Load(driver);
    ASSERT_FALSE(BKOGLExtensions::HasGL20(&ext));
    // The earlier call left 5 here; without the reset the check for 0 would fail even though
    // nothing was called.
    g_usedProgram = 0;
    ext.glUseProgram(5);
    EXPECT_EQ(g_usedProgram, 0u);
    EXPECT_EQ(ext.glCreateProgram(), 0u);
    EXPECT_EQ(ext.glGetUniformLocation(3, "legend"), -1);
}

} // namespace
