// A draw context on a real off-screen render context: the default state and the viewport as
// GL reports them, pixels drawn through the cached setters, and the release of the context's
// GL objects on detach.
#include "BKODrawContext.h"
#include "BKOGLStateCache.h"
#include "BKOOGLExtensions.h"
#include "BKORenderContextWin.h"

#include "BKOPlane.h"
#include "GLPixels.h"
#include <EGL/egl.h>
#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr int kSize = 8;

using kavtest::RGB;

constexpr RGB kRed{255, 0, 0};
constexpr RGB kBlue{0, 0, 255};

std::vector<RGB> ReadPixels()
{
    return kavtest::ReadRGBPixels(kSize, kSize);
}

void DrawFullQuad()
{
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(kSize, 0);
    glVertex2f(kSize, kSize);
    glVertex2f(0, kSize);
    glEnd();
}

bool OnGL11Profile()
{
    const char* value = std::getenv("MESA_GL_VERSION_OVERRIDE");
    return value && std::strcmp(value, "1.1") == 0;
}

class DrawContextGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
            GTEST_SKIP() << "no surfaceless EGL display with p-buffer configs";
        ASSERT_TRUE(m_context.CreatePBuffer(BKIntPair(kSize, kSize)));
        m_context.SetAutoDelete(false);
        ASSERT_EQ(m_dc.SetRenderContext(&m_context), nullptr);
        ASSERT_TRUE(m_dc.MakeCurrent());
    }
    void TearDown() override
    {
        m_dc.DetachRenderContext();
        BKReleaseCurrentRenderContext();
    }

    BKRenderContextWin m_context;
    BKDrawContext m_dc;
};
} // namespace

TEST_F(DrawContextGL, DefaultStateReachesGL)
{
    ASSERT_TRUE(m_dc.SetDefaultState());
    struct Case
    {
        unsigned int cap;
        bool enabled;
    };
    // Depth test is off in a new context, so its being on shows the default state was set.
    const Case cases[] = {
        {GL_DEPTH_TEST, true},       {GL_DITHER, true},         {GL_LIGHTING, false},
        {GL_COLOR_MATERIAL, false},  {GL_BLEND, false},         {GL_LINE_SMOOTH, false},
        {GL_TEXTURE_2D, false},      {GL_TEXTURE_GEN_S, false}, {GL_LINE_STIPPLE, false},
        {GL_POLYGON_STIPPLE, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(glIsEnabled(c.cap) == GL_TRUE, c.enabled) << "capability " << c.cap;
    int value = 0;
    glGetIntegerv(GL_SHADE_MODEL, &value);
    EXPECT_EQ(value, GL_FLAT);
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LESS);
    glGetIntegerv(GL_FRONT_FACE, &value);
    EXPECT_EQ(value, GL_CCW);
    float mode = 0;
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(static_cast<int>(mode), GL_DECAL);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DrawContextGL, ViewportIsReadBackFromGL)
{
    struct Case
    {
        int x, y, width, height;
        uint8_t mode;
        int expected[4];
    };
    // Applied in order; GL's viewport is changed behind the cache before each step.
    const Case cases[] = {
        {2, 1, 4, 3, 0, {2, 1, 4, 3}},
        {2, 1, 4, 3, 0, {0, 0, 1, 1}},   // unchanged request: skipped, GL keeps the stray value
        {2, 1, 4, 3, 1, {2, 1, 4, 3}},   // forced
        {5, 5, 1, 1, 255, {0, 0, 1, 1}}, // read only: the cache takes GL's value
    };
    ASSERT_TRUE(m_dc.SetDefaultState());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        glViewport(0, 0, 1, 1);
        ASSERT_TRUE(m_dc.SetViewport(c.x, c.y, c.width, c.height, c.mode));
        int gl[4] = {-1, -1, -1, -1};
        glGetIntegerv(GL_VIEWPORT, gl);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(gl[k], c.expected[k]) << "component " << k;
        if (c.mode == 0)
            continue;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(m_dc.GetViewport()[k], c.expected[k]) << "cached component " << k;
    }
}

TEST_F(DrawContextGL, CachedSettersDecideThePixels)
{
    ASSERT_TRUE(m_dc.SetDefaultState());
    ASSERT_TRUE(m_dc.SetViewport(0, 0, kSize, kSize, 1));
    ASSERT_TRUE(m_dc.SetProjection(-1, 1, false, BKFloatRect(0, 0, kSize, kSize), 1));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    m_dc.SetDepthTest(false);
    m_dc.SetDither(false);
    const BKRGBColor blue{0, 0, 255};
    m_dc.Clear(&blue);

    // Screen door of half the pixels, then a quad that the colour mask holds back.
    const int stipple = 8;
    m_dc.SetPolygonStipple(stipple);
    const uint8_t red[3] = {255, 0, 0};
    m_dc.SetColor3ub(red);
    DrawFullQuad();
    m_dc.SetPolygonStipple(BK_POLYGON_STIPPLE_OFF);
    m_dc.SetColorMask(false);
    const uint8_t green[3] = {0, 255, 0};
    m_dc.SetColor3ub(green);
    DrawFullQuad();
    m_dc.SetColorMask(true);
    glFinish();

    // The mask's bit of window pixel (x, y): row y from the bottom, first byte's high bit
    // for x = 0.
    const uint8_t* mask = BKGetPolygonStippleMask(stipple);
    ASSERT_NE(mask, nullptr);
    const std::vector<RGB> pixels = ReadPixels();
    int redPixels = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const bool through = (mask[y * 4 + x / 8] & (0x80 >> (x % 8))) != 0;
            const RGB got = pixels[static_cast<size_t>(y) * kSize + x];
            EXPECT_EQ(got, through ? kRed : kBlue) << "pixel " << x << ", " << y;
            redPixels += through ? 1 : 0;
        }
    EXPECT_EQ(redPixels, kSize * kSize / 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DrawContextGL, ClipPlaneCutsTheQuadAndSwitchesOff)
{
    ASSERT_TRUE(m_dc.SetDefaultState());
    ASSERT_TRUE(m_dc.SetViewport(0, 0, kSize, kSize, 1));
    // Window pixel (x, y) shows eye point (x + 0.5, y + 0.5).
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kSize, 0, kSize, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    m_dc.SetDepthTest(false);
    m_dc.SetDither(false);
    const BKRGBColor blue{0, 0, 255};
    const uint8_t red[3] = {255, 0, 0};

    // Keeps x >= 3: pixel column 2 (centre 2.5) is cut, column 3 (centre 3.5) drawn.
    const BKPlane keepRight(1, 0, 0, -3);
    m_dc.Clear(&blue);
    m_dc.SetClipPlane(0, &keepRight);
    m_dc.SetColor3ub(red);
    DrawFullQuad();
    glFinish();
    std::vector<RGB> pixels = ReadPixels();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            EXPECT_EQ(pixels[static_cast<size_t>(y) * kSize + x], x >= 3 ? kRed : kBlue)
                << "pixel " << x << ", " << y;

    m_dc.SetClipPlane(0, nullptr);
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
    m_dc.Clear(&blue);
    DrawFullQuad();
    glFinish();
    pixels = ReadPixels();
    for (const RGB& p : pixels)
        EXPECT_EQ(p, kRed);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DrawContextGL, DetachDeletesTheContextsObjectsAndLeavesNothingCurrent)
{
    // A texture of frame set 1 and, where the driver has OpenGL 2.0, a linked program.
    ASSERT_TRUE(m_dc.AddFrameSetDisplayLists(1));
    BKFrameSetDisplayLists* lists = m_dc.FindFrameSetDisplayLists(1);
    ASSERT_NE(lists, nullptr);
    ASSERT_TRUE(lists->m_FringeTextures.SetNumLists(1));
    ASSERT_TRUE(lists->m_FringeTextures.GenerateNames());
    ASSERT_TRUE(lists->m_MaterialLists.SetNumLists(1));
    ASSERT_TRUE(lists->m_MaterialLists.GenerateNames());
    const unsigned int texture = lists->m_FringeTextures.GetListName(0);
    const unsigned int list = lists->m_MaterialLists.GetListName(0);
    glBindTexture(GL_TEXTURE_2D, texture); // a name becomes a texture when first bound
    glBindTexture(GL_TEXTURE_2D, 0);
    glNewList(list, GL_COMPILE);
    glEndList();
    ASSERT_TRUE(glIsTexture(texture));
    ASSERT_TRUE(glIsList(list));

    BKShaderProgram* program = nullptr;
    const bool glsl = !OnGL11Profile() && m_dc.IsGLSLSupported();
    if (glsl)
    {
        program = new BKShaderProgram(7, BKString("white"));
        auto* vs = new BKShaderSource(BK_SHADER_STAGE_VERTEX, BKString("w.vert"));
        vs->SetSource(BKString("void main() { gl_Position = ftransform(); }"));
        auto* fs = new BKShaderSource(BK_SHADER_STAGE_FRAGMENT, BKString("w.frag"));
        fs->SetSource(BKString("void main() { gl_FragColor = vec4(1.0); }"));
        program->SetVertexShaderSource(vs);
        program->SetFragmentShaderSource(fs);
        ASSERT_TRUE(m_dc.GetShaderPrograms().Add(program));
        ASSERT_TRUE(program->Assemble(&m_context));
    }
    const unsigned int programObject = program ? program->GetProgramObject() : 0;

    // Detached from a thread where nothing is current.
    BKReleaseCurrentRenderContext();
    EXPECT_EQ(m_dc.DetachRenderContext(), &m_context);
    EXPECT_EQ(m_dc.GetRenderContext(), nullptr);
    EXPECT_EQ(BKGetCurrentRenderContext(), nullptr);
    EXPECT_FALSE(m_context.IsCurrent());
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    EXPECT_EQ(m_dc.FindFrameSetDisplayLists(1), nullptr);

    ASSERT_TRUE(m_context.MakeCurrent());
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_FALSE(glIsList(list));
    if (glsl)
    {
        EXPECT_FALSE(program->IsAssembled());
        EXPECT_FALSE(m_context.GetExtensions()->glIsProgram(programObject));
    }
    m_context.DoneCurrent();
}
