// The flipbook on a real off-screen context: frames recorded through the framebuffer object
// land in their textures (not on screen) and replay pixel for pixel; stamps and dirty flags
// decide readiness; replay leaves a known GL state; the GL 1.1 driver refuses the flipbook.
#include "BKOFlipbook.h"
#include "BKOFramebuffer.h"
#include "BKORenderContextWin.h"

#include "GLPixels.h"
#include <GL/gl.h>
#include <GL/glext.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr int kSize = 32;

using kavtest::RGB;

bool OnGL11Profile()
{
    const char* value = std::getenv("MESA_GL_VERSION_OVERRIDE");
    return value && std::strcmp(value, "1.1") == 0;
}

RGB PixelAt(const std::vector<RGB>& pixels, int x, int y)
{
    return pixels[static_cast<size_t>(y) * kSize + x];
}

void ClearTo(RGB c)
{
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// A frame's picture: background, and a square over the lower left quarter.
struct FramePicture
{
    RGB background;
    RGB square;
};

void DrawPicture(const FramePicture& picture)
{
    ClearTo(picture.background);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kSize, 0, kSize, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3ub(picture.square.r, picture.square.g, picture.square.b);
    glBegin(GL_QUADS);
    glVertex2i(0, 0);
    glVertex2i(kSize / 2, 0);
    glVertex2i(kSize / 2, kSize / 2);
    glVertex2i(0, kSize / 2);
    glEnd();
}

void ExpectPicture(const std::vector<RGB>& pixels, const FramePicture& picture)
{
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const RGB expected =
                (x < kSize / 2 && y < kSize / 2) ? picture.square : picture.background;
            wrong += !(PixelAt(pixels, x, y) == expected);
        }
    EXPECT_EQ(wrong, 0);
}

class FlipbookContextGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
            GTEST_SKIP() << "no surfaceless EGL display with p-buffer configs";
        ASSERT_TRUE(m_context.CreatePBuffer(BKIntPair(kSize, kSize)));
        m_context.SetAutoDelete(false);
        ASSERT_TRUE(m_context.MakeCurrent());
        // The view's default texture environment: the texture colour replaces the fragment's.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        glViewport(0, 0, kSize, kSize);
    }
    void TearDown() override
    {
        m_flipbook.Release(&m_context);
        BKReleaseCurrentRenderContext();
    }
    bool Record(int n, unsigned int stamp, const FramePicture& picture, bool dirty = false)
    {
        if (!m_flipbook.BeginRenderFrame(&m_context, n, stamp))
            return false;
        DrawPicture(picture);
        return m_flipbook.EndRenderFrame(&m_context, dirty);
    }

    BKRenderContextWin m_context;
    BKFlipbookAnimation m_flipbook;
};

class FlipbookGL : public FlipbookContextGL
{
protected:
    void SetUp() override
    {
        if (OnGL11Profile())
            GTEST_SKIP() << "the GL 1.1 profile has no framebuffer objects";
        FlipbookContextGL::SetUp();
        if (!IsSkipped())
        {
            ASSERT_TRUE(BKIsFlipbookPossible(&m_context));
        }
    }
};

class FlipbookGL11 : public FlipbookContextGL
{
protected:
    void SetUp() override
    {
        if (!OnGL11Profile())
            GTEST_SKIP() << "only on the GL 1.1 profile";
        FlipbookContextGL::SetUp();
    }
};
} // namespace

TEST_F(FlipbookGL11, RefusesTheFlipbook)
{
    EXPECT_FALSE(BKHasFramebufferObject(&m_context));
    EXPECT_FALSE(BKIsFlipbookPossible(&m_context));
    EXPECT_FALSE(m_flipbook.SetEnabled(&m_context, true));
    EXPECT_FALSE(m_flipbook.Setup(&m_context, 2, kSize, kSize));
    EXPECT_FALSE(m_flipbook.IsEnabled());
    EXPECT_EQ(m_flipbook.GetFrameCount(), 0);
    BKFrameBufferObject fbo;
    EXPECT_FALSE(fbo.Generate(&m_context));
    BKRenderBufferObject depth;
    EXPECT_FALSE(depth.CreateDepth(&m_context, kSize, kSize));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FlipbookGL, RecordedFramesReplayExactly)
{
    ASSERT_TRUE(m_flipbook.Setup(&m_context, 3, kSize, kSize));
    EXPECT_TRUE(m_flipbook.IsEnabled());
    EXPECT_EQ(m_flipbook.GetFrameCount(), 3);
    EXPECT_EQ(m_flipbook.GetSize(), BKIntPair(kSize, kSize));

    const FramePicture pictures[] = {
        {{255, 0, 0}, {0, 0, 255}},
        {{0, 255, 0}, {255, 255, 0}},
        {{10, 20, 30}, {200, 100, 50}},
    };
    const RGB screen{40, 40, 40};
    ClearTo(screen);
    for (int n = 0; n < 3; ++n)
    {
        ASSERT_TRUE(Record(n, 5, pictures[n])) << n;
        EXPECT_FALSE(m_flipbook.IsRenderingFrame());
    }
    // Recording went into the textures and left the screen's framebuffer bound.
    GLint binding = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &binding);
    EXPECT_EQ(binding, 0);
    ExpectPicture(kavtest::ReadRGBPixels(kSize, kSize), {screen, screen});

    // Replayed out of order, each frame shows its own picture.
    for (int n : {2, 0, 1})
    {
        SCOPED_TRACE(n);
        ClearTo(screen);
        ASSERT_TRUE(m_flipbook.DrawFrame(&m_context, n, false));
        ExpectPicture(kavtest::ReadRGBPixels(kSize, kSize), pictures[n]);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FlipbookGL, StampsAndDirtyFlagsDecideReadiness)
{
    ASSERT_TRUE(m_flipbook.Setup(&m_context, 2, kSize, kSize));
    const FramePicture picture{{0, 0, 255}, {255, 255, 255}};
    // Frames are dirty from creation.
    EXPECT_TRUE(m_flipbook.IsFrameDirty(0));
    EXPECT_FALSE(m_flipbook.IsFrameReady(0, 0));

    const unsigned int s = 100;
    ASSERT_TRUE(Record(0, s, picture));
    ASSERT_TRUE(Record(1, s, picture, true)); // a failed scene draw
    struct Case
    {
        int n;
        unsigned int stamp;
        bool ready;
    };
    const Case cases[] = {
        {0, s, true},      {0, s - 1, true}, {0, 0, true},
        {0, s + 1, false}, {1, s, false}, // ended dirty: drawn again next pass
        {2, 0, false},     {-1, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_flipbook.IsFrameReady(c.n, c.stamp), c.ready) << c.n << " @ " << c.stamp;

    // Only one frame renders at a time.
    ASSERT_TRUE(m_flipbook.BeginRenderFrame(&m_context, 1, s));
    EXPECT_FALSE(m_flipbook.BeginRenderFrame(&m_context, 0, s));
    EXPECT_TRUE(m_flipbook.EndRenderFrame(&m_context, false));
    EXPECT_TRUE(m_flipbook.IsFrameReady(1, s));

    EXPECT_TRUE(m_flipbook.SetFrameDirty(0, true));
    EXPECT_FALSE(m_flipbook.IsFrameReady(0, s));
    EXPECT_FALSE(m_flipbook.SetFrameDirty(2, true));
    m_flipbook.SetAllFramesDirty();
    EXPECT_FALSE(m_flipbook.IsFrameReady(1, s));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FlipbookGL, UnchangedSetupKeepsFramesAndChangedOneRebuilds)
{
    ASSERT_TRUE(m_flipbook.Setup(&m_context, 2, kSize, kSize));
    const FramePicture picture{{90, 0, 90}, {0, 90, 0}};
    ASSERT_TRUE(Record(1, 7, picture));
    ASSERT_TRUE(m_flipbook.IsFrameReady(1, 7));

    // Same count and size: the texture keeps its picture and only becomes dirty.
    ASSERT_TRUE(m_flipbook.Setup(&m_context, 2, kSize, kSize));
    EXPECT_FALSE(m_flipbook.IsFrameReady(1, 7));
    EXPECT_TRUE(m_flipbook.IsFrameDirty(1));
    ClearTo({0, 0, 0});
    ASSERT_TRUE(m_flipbook.DrawFrame(&m_context, 1, false));
    ExpectPicture(kavtest::ReadRGBPixels(kSize, kSize), picture);

    struct Case
    {
        const char* name;
        int count, width, height;
    };
    const Case cases[] = {{"more frames", 4, kSize, kSize},
                          {"resized", 4, kSize / 2, kSize},
                          {"fewer frames", 1, kSize / 2, kSize}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_flipbook.Setup(&m_context, c.count, c.width, c.height));
        EXPECT_EQ(m_flipbook.GetFrameCount(), c.count);
        EXPECT_EQ(m_flipbook.GetSize(), BKIntPair(c.width, c.height));
        EXPECT_TRUE(m_flipbook.IsEnabled());
        for (int n = 0; n < c.count; ++n)
            EXPECT_TRUE(m_flipbook.IsFrameDirty(n));
    }
    ASSERT_TRUE(m_flipbook.SetupIfResized(&m_context, kSize, kSize));
    EXPECT_EQ(m_flipbook.GetFrameCount(), 1);
    EXPECT_EQ(m_flipbook.GetSize(), BKIntPair(kSize, kSize));

    EXPECT_TRUE(m_flipbook.SetNumFrames(&m_context, 0));
    EXPECT_EQ(m_flipbook.GetFrameCount(), 0);
    EXPECT_FALSE(m_flipbook.IsEnabled());
    EXPECT_FALSE(m_flipbook.DrawFrame(&m_context, 0, false));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FlipbookGL, TexturesTheDriverRefusesFailSetup)
{
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    ASSERT_GT(maxTexture, 0);
    ASSERT_TRUE(m_flipbook.Setup(&m_context, 2, kSize, kSize));
    EXPECT_FALSE(m_flipbook.Setup(&m_context, 2, maxTexture + 1, kSize));
    EXPECT_FALSE(m_flipbook.IsEnabled());
    EXPECT_EQ(m_flipbook.GetFrameCount(), 0);
    EXPECT_EQ(m_flipbook.GetSize(), BKIntPair(0, 0));
    EXPECT_FALSE(m_flipbook.IsFrameReady(0, 0));
    // The proxy test refuses before any texture name is taken.
    BKTextureParameters parameters;
    BKFlipbookAnimTexture texture;
    EXPECT_FALSE(texture.Create(maxTexture + 1, 1, parameters));
    EXPECT_FALSE(texture.IsCreated());
    EXPECT_EQ(texture.GetName(), 0u);
    EXPECT_TRUE(BKCanCreateTexture(kSize, kSize, parameters));
    glGetError(); // the refused proxy may leave an error behind
}

// Completeness as the driver sees it: a framebuffer is only rendered into when every
// attachment has storage it can draw to.
TEST_F(FlipbookGL, FramebufferCompletenessFollowsItsAttachments)
{
    BKFrameBufferObject fbo;
    ASSERT_TRUE(fbo.Generate(&m_context));
    EXPECT_FALSE(fbo.IsComplete(&m_context)) << "not bound";
    ASSERT_TRUE(fbo.Bind(&m_context));
    EXPECT_FALSE(fbo.IsComplete(&m_context)) << "no attachment";
    BKRenderBufferObject depth;
    ASSERT_TRUE(depth.CreateDepth(&m_context, kSize, kSize));
    ASSERT_TRUE(fbo.AttachDepthBuffer(&m_context, &depth));
    BKTextureParameters colour;
    BKFlipbookAnimTexture texture;
    ASSERT_TRUE(texture.Create(kSize, kSize, colour));
    ASSERT_TRUE(fbo.AttachTexture(&m_context, &texture));
    EXPECT_TRUE(fbo.IsComplete(&m_context));
    ASSERT_TRUE(fbo.AttachTexture(&m_context, nullptr));
    fbo.Unbind(&m_context, true);
    texture.Delete();
    depth.Delete(&m_context);
    fbo.Delete(&m_context);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FlipbookGL, ReplayLeavesAKnownState)
{
    ASSERT_TRUE(m_flipbook.Setup(&m_context, 1, kSize, kSize));
    ASSERT_TRUE(Record(0, 1, {{1, 2, 3}, {4, 5, 6}}));
    struct Case
    {
        bool lighting, depthTest, depthMask;
    };
    const Case cases[] = {{true, false, false}, {false, true, true}, {true, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.lighting << c.depthTest << c.depthMask);
        c.lighting ? glEnable(GL_LIGHTING) : glDisable(GL_LIGHTING);
        c.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        glDepthMask(c.depthMask ? GL_TRUE : GL_FALSE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 3, 0, 5, -1, 1);
        GLfloat before[16], after[16];
        glGetFloatv(GL_PROJECTION_MATRIX, before);
        glMatrixMode(GL_TEXTURE); // replay ends in model-view whatever mode it met
        ASSERT_TRUE(m_flipbook.DrawFrame(&m_context, 0, true));
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        GLboolean mask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        EXPECT_EQ(mask, GL_TRUE);
        GLint texture = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        EXPECT_EQ(texture, 0);
        glGetFloatv(GL_PROJECTION_MATRIX, after);
        EXPECT_EQ(std::memcmp(before, after, sizeof(before)), 0);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FlipbookGL, MarkerBlinksInTheUpperRightCorner)
{
    ASSERT_TRUE(m_flipbook.Setup(&m_context, 2, kSize, kSize));
    const FramePicture picture{{0, 0, 0}, {0, 0, 0}};
    struct Case
    {
        int n;
        uint8_t red;
    };
    const Case cases[] = {{0, 255}, {1, 168}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.n);
        ASSERT_TRUE(Record(c.n, 1, picture));
        // A caller's unpack row length must neither garble the marker nor be lost.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 16);
        ASSERT_TRUE(m_flipbook.DrawFrame(&m_context, c.n, true));
        GLint rowLength = 0;
        glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
        EXPECT_EQ(rowLength, 16);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        const std::vector<RGB> pixels = kavtest::ReadRGBPixels(kSize, kSize);
        // The 14 x 14 image starts at (size - 19, size - 19); over black, alpha 221 of 255.
        const int x0 = kSize - 19, y0 = kSize - 19;
        const RGB centre = PixelAt(pixels, x0 + 7, y0 + 7);
        EXPECT_NEAR(centre.r, c.red * 221 / 255.0, 1.0);
        EXPECT_NEAR(centre.g, 80 * 221 / 255.0, 1.0);
        EXPECT_NEAR(centre.b, 96 * 221 / 255.0, 1.0);
        const RGB black{0, 0, 0};
        for (auto [x, y] : {std::pair{x0, y0}, std::pair{x0 + 13, y0 + 13},
                            std::pair{x0 - 1, y0 + 7}, std::pair{x0 + 14, y0 + 7}, std::pair{3, 3}})
            EXPECT_EQ(PixelAt(pixels, x, y), black) << x << "," << y;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
