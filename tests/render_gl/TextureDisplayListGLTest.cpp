// Textures and display lists of a frame set's lists on a real off-screen context: a 2 x 2
// texture drawn through projected coordinates, and material lists compiled and called.
#include "BKODisplayList.h"
#include "BKODrawContext.h"
#include "BKONodes.h"
#include "BKORenderContextWin.h"
#include "BKOTextureBinding.h"

#include "GLPixels.h"
#include <GL/gl.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Fills a frame set's texture and display lists with raw GL calls on an 8 x 8 p-buffer, draws
// through them and compares the pixels read back. The fixture makes the context current before it
// adds the lists and sets the view, and both tests take their lists from that one set. View, quad
// and buffer share this size, so one world unit is one pixel.
constexpr int kSize = 8;

using kavtest::RGB;

constexpr RGB kRed{255, 0, 0};
constexpr RGB kGreen{0, 255, 0};
constexpr RGB kBlue{0, 0, 255};
constexpr RGB kWhite{255, 255, 255};

std::vector<RGB> ReadPixels()
{
    return kavtest::ReadRGBPixels(kSize, kSize);
}

// Pixel (x, y) of the window shows world point (x + 0.5, y + 0.5).
void SetUpPixelView()
{
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kSize, 0, kSize, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The colour buffer alone is cleared, so with depth testing on, a second quad at z = 0 would
    // fail the default GL_LESS test against the first. Lighting or dithering could change the
    // exact colours compared.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

// A null projection draws the quad untextured in the current colour; only then may normals be
// null, as it is dereferenced for each projected corner.
void DrawFullQuad(const BKTextureProjection* projection, const BKGLListCallTable& gl,
                  const BKNormals* normals)
{
    BKVectorArray vertices;
    const BKVector corners[4] = {BKVector(0, 0, 0), BKVector(kSize, 0, 0),
                                 BKVector(kSize, kSize, 0), BKVector(0, kSize, 0)};
    ASSERT_TRUE(vertices.AddGrow(corners, 4));
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i)
    {
        // glVertex takes the texture coordinate current at its call, so the coordinate has to be
        // emitted first.
        if (projection)
            projection->EmitTextureCoordinate(gl, vertices, i, *normals, i, nullptr, 0);
        glVertex3fv(&corners[i].x);
    }
    glEnd();
    glFinish();
}

class TextureDisplayListGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
            GTEST_SKIP() << "no surfaceless EGL display with p-buffer configs";
        ASSERT_TRUE(m_context.CreatePBuffer(BKIntPair(kSize, kSize)));
        m_context.SetAutoDelete(false);
        ASSERT_TRUE(m_context.MakeCurrent());
        m_dc.SetRenderContext(&m_context);
        ASSERT_TRUE(m_lists.AddFrameSetDisplayLists(1));
        SetUpPixelView();
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped or failed SetUp, when there may be no context to
        // clean up.
        if (!m_context.IsCreated())
            return;
        m_context.MakeCurrent();
        // Deleting GL names needs the current context, so the lists go before it is detached and
        // destroyed; the error check then covers the deletion too.
        m_lists.RemoveAllFrameSetDisplayLists(true);
        EXPECT_EQ(glGetError(), unsigned(GL_NO_ERROR));
        m_dc.DetachRenderContext();
        m_context.Destroy();
    }

    BKRenderContextWin m_context;
    BKDrawContext m_dc;
    BKFrameSetDisplayListsArray m_lists;
};
} // namespace

TEST_F(TextureDisplayListGL, ImageTextureDrawnThroughProjectedCoordinates)
{
    BKFrameSetDisplayLists* fs = m_lists.GetCurrentFrameSetDisplayLists();
    ASSERT_NE(fs, nullptr);
    BKDisplayListArray& images = fs->m_ImageTextures;
    ASSERT_TRUE(images.SetNumLists(1));
    ASSERT_TRUE(images.GenerateNames());
    // Texels bottom row first: red, green / blue, white.
    const uint8_t texels[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    images.Use(0);
    // A row of two RGB texels is 6 bytes. Under the default alignment of 4 the second row would be
    // read from byte 8 instead of 6, running past the 12-byte array.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    m_lists.ResetBoundTexture();

    BKTextureRequest request;
    request.mapping = request.hasImage = true;
    request.textureIndex = 0;
    request.decal = true;
    // Unfiltered, each texel fills a 4 x 4 block of pixels in its own colour; blending between
    // texels would break the exact comparison.
    request.nearest = true;
    request.wrapMode = GL_CLAMP;
    ASSERT_TRUE(BKApplyTexture(m_dc, m_lists, request));

    BKNormals normals;
    ASSERT_TRUE(normals.SetNumNormals(4));
    struct Case
    {
        const char* what;
        int mode;
        BKVector normal;
        bool mirrored;
    };
    const Case cases[] = {
        {"XY plane", BK_TEX_PROJ_XY, BKVector(0, 0, 1), false},
        {"nearest plane, facing away", BK_TEX_PROJ_NEAREST, BKVector(0, 0, -1), true},
    };
    const BKGLListCallTable& gl = BKGetDefaultGLListCallTable();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        normals.SetAll(c.normal);
        BKTextureProjection projection;
        projection.SetTextureProjectionMode(c.mode);
        projection.SetTextureProjectionBox(BKBoundingBox(0, 0, 0, kSize, kSize, 0));
        // Maps 0..8 to 0..1: pixel centre 3.5 gives 0.4375, in the first texel, and 4.5 gives
        // 0.5625, in the second.
        projection.SetTextureProjectionScale(BKVector(1.0f / kSize, 1.0f / kSize, 1));
        glClear(GL_COLOR_BUFFER_BIT);
        DrawFullQuad(&projection, gl, &normals);
        const std::vector<RGB> pixels = ReadPixels();
        int wrong = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                // Mirroring swaps left and right only: pixel (6, 1) is expected green in the first
                // case and red in the mirrored one.
                const bool right = (x >= kSize / 2) != c.mirrored;
                const bool top = y >= kSize / 2;
                const RGB want = top ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
                const RGB got = pixels[y * kSize + x];
                // Every mismatch is counted, but only the first four are reported in detail.
                if (!(got == want) && ++wrong <= 4)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(got.r) << ","
                                  << int(got.g) << "," << int(got.b);
            }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_EQ(glGetError(), unsigned(GL_NO_ERROR));
}

TEST_F(TextureDisplayListGL, MaterialListsAreCompiledCalledAndDeleted)
{
    BKDisplayListArray& materials = m_lists.GetCurrentFrameSetDisplayLists()->m_MaterialLists;
    ASSERT_TRUE(materials.SetNumLists(2));
    ASSERT_TRUE(materials.GenerateNames());
    const uint32_t first = materials.GetListName(0);
    EXPECT_EQ(materials.GetListName(1), first + 1);
    const RGB colors[2] = {kGreen, RGB{255, 0, 255}};
    for (int i = 0; i < 2; ++i)
    {
        // GL_COMPILE records the colour without executing it, so compiling leaves the current
        // colour alone.
        glNewList(materials.GetListName(i), GL_COMPILE);
        glColor3ub(colors[i].r, colors[i].g, colors[i].b);
        glEndList();
        // Values other than -1, so that the -1 expected after DeleteAll shows a reset.
        materials.SetListValidity(i, 10 + i);
    }
    glColor3ub(0, 0, 0);
    // Calling the lists in reverse order of compilation shows that the index picks the list. The
    // picture isn't cleared between rounds, so a second list without effect would leave the first
    // one's magenta.
    for (int i : {1, 0})
    {
        SCOPED_TRACE(i);
        materials.Use(i);
        DrawFullQuad(nullptr, BKGetDefaultGLListCallTable(), nullptr);
        const std::vector<RGB> pixels = ReadPixels();
        // Front and back are pixels (0, 0) and (7, 7), opposite corners of the quad.
        EXPECT_EQ(pixels.front(), colors[i]);
        EXPECT_EQ(pixels.back(), colors[i]);
    }

    materials.DeleteAll();
    EXPECT_EQ(glIsList(first), GL_FALSE);
    EXPECT_EQ(glIsList(first + 1), GL_FALSE);
    EXPECT_EQ(materials.GetListValidity(1), -1);
    EXPECT_EQ(glGetError(), unsigned(GL_NO_ERROR));
}
