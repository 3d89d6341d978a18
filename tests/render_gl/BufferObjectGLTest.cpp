// Buffer objects and VBO sets on a real off-screen render context: the buffer lifecycle, sets
// filled by upload and by mapping drawn and read back, and the release of frame-set buffers
// on detach. On the GL 1.1 profile the buffer group is missing and every road is refused.
#include "BKOBufferObject.h"
#include "BKOContextObject.h"
#include "BKODrawContext.h"
#include "BKOOGLExtensions.h"
#include "BKORenderContextWin.h"

#include "GLPixels.h"
#include <GL/gl.h>
#include <GL/glext.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kSize = 8;

using kavtest::RGB;

constexpr RGB kBlack{0, 0, 0};
constexpr RGB kRed{255, 0, 0};

bool OnGL11Profile()
{
    const char* value = std::getenv("MESA_GL_VERSION_OVERRIDE");
    return value && std::strcmp(value, "1.1") == 0;
}

// Triangle (0,0) (8,0) (8,8) below the diagonal, then (0,0) (8,8) (0,8) above it.
const float kTriangles[18] = {0, 0, 0, 8, 0, 0, 8, 8, 0, 0, 0, 0, 8, 8, 0, 0, 8, 0};
// The left half as one quad.
const float kLeftQuad[12] = {0, 0, 0, 4, 0, 0, 4, 8, 0, 0, 8, 0};
const float kUpNormals[18] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};

class BufferObjectGL : public ::testing::Test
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
        m_ext = BKGetVBOExtensions(&m_context);
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kSize, 0, kSize, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_DITHER);
        ClearBlack();
        glColor3ub(255, 0, 0);
    }
    void TearDown() override
    {
        m_dc.DetachRenderContext();
        BKReleaseCurrentRenderContext();
    }

    bool NeedBuffers()
    {
        if (m_ext)
            return true;
        EXPECT_TRUE(OnGL11Profile()) << "buffer objects missing outside the GL 1.1 profile";
        return false;
    }
    static void ClearBlack()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    static RGB Pixel(const std::vector<RGB>& pixels, int x, int y)
    {
        return pixels[static_cast<size_t>(y) * kSize + x];
    }
    static int ArrayBinding()
    {
        GLint binding = -1;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING_ARB, &binding);
        return binding;
    }

    BKRenderContextWin m_context;
    BKDrawContext m_dc;
    BKOGLExtensions* m_ext = nullptr;
};
} // namespace

TEST_F(BufferObjectGL, BufferGroupIsMissingExactlyOnTheGL11Profile)
{
    EXPECT_EQ(m_ext == nullptr, OnGL11Profile());
}

TEST_F(BufferObjectGL, BufferLifecycle)
{
    if (!NeedBuffers())
        GTEST_SKIP() << "no buffer objects on this profile";
    BKBufferObject buffer(true);
    EXPECT_EQ(buffer.Map(&m_context), nullptr); // no name
    EXPECT_FALSE(buffer.Bind(&m_context));
    ASSERT_TRUE(buffer.Generate(&m_context));
    const unsigned int name = buffer.GetName();
    EXPECT_NE(name, 0u);
    EXPECT_TRUE(buffer.Generate(&m_context)); // keeps its name
    EXPECT_EQ(buffer.GetName(), name);
    EXPECT_FALSE(buffer.HasData());
    EXPECT_EQ(buffer.Map(&m_context), nullptr); // no data

    EXPECT_FALSE(buffer.SetData(&m_context, 0, kTriangles, GL_STATIC_DRAW_ARB));
    EXPECT_EQ(buffer.GetSize(), 0);
    ASSERT_TRUE(buffer.SetData(&m_context, sizeof(kTriangles), kTriangles, GL_STATIC_DRAW_ARB));
    EXPECT_TRUE(buffer.HasData());
    EXPECT_EQ(buffer.GetSize(), static_cast<int>(sizeof(kTriangles)));
    EXPECT_EQ(ArrayBinding(), 0);

    void* mapped = buffer.Map(&m_context);
    ASSERT_NE(mapped, nullptr);
    EXPECT_TRUE(buffer.IsMapped());
    EXPECT_EQ(buffer.Map(&m_context), nullptr); // twice
    EXPECT_FALSE(buffer.SetData(&m_context, 12, kTriangles, GL_STATIC_DRAW_ARB));
    EXPECT_TRUE(buffer.Unmap(&m_context));
    EXPECT_FALSE(buffer.Unmap(&m_context));
    EXPECT_EQ(ArrayBinding(), 0);

    EXPECT_TRUE(buffer.Bind(&m_context));
    EXPECT_EQ(ArrayBinding(), static_cast<int>(name));
    EXPECT_TRUE(buffer.Unbind(&m_context));
    EXPECT_EQ(ArrayBinding(), 0);

    // A mapped buffer deleted is gone with its mapping; the holder can be reused.
    ASSERT_NE(buffer.Map(&m_context), nullptr);
    EXPECT_TRUE(buffer.Delete(&m_context));
    EXPECT_EQ(buffer.GetName(), 0u);
    EXPECT_FALSE(buffer.HasData());
    EXPECT_FALSE(buffer.IsMapped());
    EXPECT_FALSE(m_ext->glIsBufferARB(name));
    EXPECT_TRUE(buffer.SetData(&m_context, 12, kTriangles, GL_STATIC_DRAW_ARB));
    EXPECT_TRUE(buffer.Delete(&m_context));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(BufferObjectGL, UploadedQuadIsDrawnAndClientStateRestored)
{
    if (!NeedBuffers())
        GTEST_SKIP() << "no buffer objects on this profile";
    BKVBOSet set;
    ASSERT_TRUE(set.Configure(&m_context, false, true, false));
    ASSERT_TRUE(set.SetData(&m_context, 4, 1, GL_STATIC_DRAW_ARB, kLeftQuad, kUpNormals, nullptr));
    EXPECT_EQ(set.GetNumPrimitivesToDraw(), 1);
    ASSERT_TRUE(set.Draw(&m_context));

    const std::vector<RGB> pixels = kavtest::ReadRGBPixels(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_EQ(Pixel(pixels, x, y), x < 4 ? kRed : kBlack);
        }
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(ArrayBinding(), 0);
    EXPECT_TRUE(set.Release(&m_context));
    EXPECT_EQ(set.GetNumPrimitives(), 0);
    EXPECT_FALSE(set.Draw(&m_context));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(BufferObjectGL, MappedTrianglesDrawOnlyTheDrawCount)
{
    if (!NeedBuffers())
        GTEST_SKIP() << "no buffer objects on this profile";
    struct Case
    {
        int drawCount;
        bool lowerRight, upperLeft; // which triangles show
    };
    const Case cases[] = {{2, true, true}, {1, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.drawCount);
        ClearBlack();
        BKVBOSet set;
        ASSERT_TRUE(set.Configure(&m_context, false, true, true));
        ASSERT_TRUE(set.Allocate(&m_context, 3, 2, GL_DYNAMIC_DRAW_ARB));
        float* v = nullptr;
        float* n = nullptr;
        float* t = nullptr;
        ASSERT_TRUE(set.Map(&m_context, &v, &n, &t));
        ASSERT_TRUE(v && n && t);
        std::memcpy(v, kTriangles, sizeof(kTriangles));
        std::memcpy(n, kUpNormals, sizeof(kUpNormals));
        std::memset(t, 0, 12 * sizeof(float));
        // A mapped set is not drawn.
        EXPECT_FALSE(set.Draw(&m_context));
        ASSERT_TRUE(set.Unmap(&m_context));
        ASSERT_TRUE(set.SetNumPrimitivesToDraw(c.drawCount));
        ASSERT_TRUE(set.Draw(&m_context));

        const std::vector<RGB> pixels = kavtest::ReadRGBPixels(kSize, kSize);
        EXPECT_EQ(Pixel(pixels, 6, 1), c.lowerRight ? kRed : kBlack);
        EXPECT_EQ(Pixel(pixels, 1, 6), c.upperLeft ? kRed : kBlack);
        EXPECT_TRUE(set.Release(&m_context));
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A big set is drawn in runs of 4096 quads: quads on both sides of a run's end and the last
// one, alone in its run, all show; quads past the draw count do not. The others are empty.
TEST_F(BufferObjectGL, BigSetsDrawEveryPrimitiveAcrossTheirRuns)
{
    if (!NeedBuffers())
        GTEST_SKIP() << "no buffer objects on this profile";
    struct Case
    {
        int numQuads, drawCount;
        bool atRunStart, last; // whether quad 4096 and the last quad show
    };
    const Case cases[] = {
        {4098, 4098, true, true}, {8193, 8193, true, true}, {8193, 4096, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.numQuads << " quads, " << c.drawCount << " drawn");
        ClearBlack();
        BKVBOSet set;
        ASSERT_TRUE(set.Configure(&m_context, false, false, false));
        ASSERT_TRUE(set.Allocate(&m_context, 4, c.numQuads, GL_DYNAMIC_DRAW_ARB));
        float* v = nullptr;
        ASSERT_TRUE(set.Map(&m_context, &v, nullptr, nullptr));
        ASSERT_TRUE(v);
        std::memset(v, 0, static_cast<size_t>(c.numQuads) * 12 * sizeof(float));
        // Quad q fills the two-pixel column starting at x.
        auto column = [&](int q, float x)
        {
            const float quad[12] = {x, 0, 0, x + 2, 0, 0, x + 2, 8, 0, x, 8, 0};
            std::memcpy(v + static_cast<size_t>(q) * 12, quad, sizeof(quad));
        };
        column(0, 0);
        column(4095, 2);
        column(4096, 4);
        column(c.numQuads - 1, 6);
        ASSERT_TRUE(set.Unmap(&m_context));
        ASSERT_TRUE(set.SetNumPrimitivesToDraw(c.drawCount));
        ASSERT_TRUE(set.Draw(&m_context));

        const std::vector<RGB> pixels = kavtest::ReadRGBPixels(kSize, kSize);
        EXPECT_EQ(Pixel(pixels, 1, 4), kRed);
        EXPECT_EQ(Pixel(pixels, 3, 4), kRed);
        EXPECT_EQ(Pixel(pixels, 5, 4), c.atRunStart ? kRed : kBlack);
        EXPECT_EQ(Pixel(pixels, 7, 4), c.last ? kRed : kBlack);
        EXPECT_TRUE(set.Release(&m_context));
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Small sets are not flushed one by one: the context asks for a flush once its draws since
// the last one come to a run of 4096 primitives, a draw of few primitives counting as 32,
// and every primitive of the many small sets drawn before the read still shows.
TEST_F(BufferObjectGL, SmallSetsShareAFlush)
{
    struct Step
    {
        int draws, primitives;
        bool flushAtLast;
    };
    const Step steps[] = {{128, 1, true}, {1, 4096, true}, {1, 4000, false},
                          {1, 95, false}, {1, 1, true},    {1, 9000, true}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(testing::Message() << step.draws << " x " << step.primitives);
        for (int d = 1; d < step.draws; ++d)
            ASSERT_FALSE(m_context.CountPrimitivesToFlush(step.primitives)) << d;
        EXPECT_EQ(m_context.CountPrimitivesToFlush(step.primitives), step.flushAtLast);
    }
    if (!NeedBuffers())
        GTEST_SKIP() << "no buffer objects on this profile";
    std::vector<std::unique_ptr<BKVBOSet>> sets;
    for (int x = 0; x < kSize; ++x)
        for (int y = 0; y < kSize; ++y)
        {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            const float quad[12] = {fx, fy, 0, fx + 1, fy, 0, fx + 1, fy + 1, 0, fx, fy + 1, 0};
            sets.push_back(std::make_unique<BKVBOSet>());
            ASSERT_TRUE(
                sets.back()->SetData(&m_context, 4, 1, GL_STATIC_DRAW_ARB, quad, nullptr, nullptr));
            ASSERT_TRUE(sets.back()->Draw(&m_context));
        }
    const std::vector<RGB> pixels = kavtest::ReadRGBPixels(kSize, kSize);
    for (int x = 0; x < kSize; ++x)
        for (int y = 0; y < kSize; ++y)
            EXPECT_EQ(Pixel(pixels, x, y), kRed) << x << "," << y;
    for (auto& set : sets)
        EXPECT_TRUE(set->Release(&m_context));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(BufferObjectGL, CountsOutsideTheirRangesAreRefused)
{
    if (!NeedBuffers())
        GTEST_SKIP() << "no buffer objects on this profile";
    BKVBOSet set;
    ASSERT_TRUE(set.Configure(&m_context, false, false, false));
    EXPECT_FALSE(set.SetData(&m_context, 5, 1, GL_STATIC_DRAW_ARB, kTriangles, nullptr, nullptr));
    EXPECT_FALSE(set.SetData(&m_context, 0, 1, GL_STATIC_DRAW_ARB, kTriangles, nullptr, nullptr));
    EXPECT_FALSE(set.Allocate(&m_context, 3, 0, GL_STATIC_DRAW_ARB));
    EXPECT_EQ(set.GetVerticesPerPrimitive(), 0);

    // One vertex per primitive uploads, but points are not drawn from a set.
    ASSERT_TRUE(set.SetData(&m_context, 1, 6, GL_STATIC_DRAW_ARB, kTriangles, nullptr, nullptr));
    EXPECT_FALSE(set.Draw(&m_context));

    ASSERT_TRUE(set.SetData(&m_context, 3, 2, GL_STATIC_DRAW_ARB, kTriangles, nullptr, nullptr));
    EXPECT_FALSE(set.SetNumPrimitivesToDraw(3));
    EXPECT_FALSE(set.SetNumPrimitivesToDraw(-1));
    EXPECT_EQ(set.GetNumPrimitivesToDraw(), 2);
    ASSERT_TRUE(set.SetNumPrimitivesToDraw(0));
    EXPECT_FALSE(set.Draw(&m_context));

    // A failed upload of a larger batch leaves the old counts, which must not draw beyond
    // what the buffers now hold.
    ASSERT_TRUE(set.Configure(&m_context, false, true, false));
    ASSERT_TRUE(set.SetData(&m_context, 3, 2, GL_STATIC_DRAW_ARB, kTriangles, kUpNormals, nullptr));
    float* n = nullptr;
    ASSERT_TRUE(set.Map(&m_context, nullptr, &n, nullptr)); // the normal upload will fail
    EXPECT_FALSE(
        set.SetData(&m_context, 3, 1, GL_STATIC_DRAW_ARB, kTriangles, kUpNormals, nullptr));
    EXPECT_TRUE(set.Unmap(&m_context));
    EXPECT_EQ(set.GetNumPrimitives(), 2);
    EXPECT_EQ(set.GetVertexBuffer().GetSize(), 36);
    EXPECT_FALSE(set.Draw(&m_context));
    EXPECT_TRUE(set.Release(&m_context));
    while (glGetError() != GL_NO_ERROR)
    {
    }
}

TEST_F(BufferObjectGL, MapNeedsEveryRequestedBuffer)
{
    if (!NeedBuffers())
        GTEST_SKIP() << "no buffer objects on this profile";
    BKVBOSet set;
    ASSERT_TRUE(set.Configure(&m_context, false, true, false));
    float* v = nullptr;
    float* n = nullptr;
    float* t = nullptr;
    EXPECT_FALSE(set.Map(&m_context, &v, nullptr, nullptr)); // no data yet
    ASSERT_TRUE(set.Allocate(&m_context, 3, 2, GL_DYNAMIC_DRAW_ARB));
    EXPECT_FALSE(set.Map(&m_context, &v, &n, &t)); // no texture coordinates
    EXPECT_EQ(v, nullptr);
    EXPECT_FALSE(set.GetVertexBuffer().IsMapped());
    ASSERT_TRUE(set.Map(&m_context, nullptr, &n, nullptr));
    EXPECT_NE(n, nullptr);
    EXPECT_FALSE(set.Map(&m_context, nullptr, &n, nullptr)); // already mapped
    EXPECT_TRUE(set.Unmap(&m_context));

    // Interleaving drops the separate buffers, and the layout is never mapped.
    ASSERT_TRUE(set.Configure(&m_context, true, true, true));
    EXPECT_EQ(set.GetNormalBuffer(), nullptr);
    EXPECT_EQ(set.GetTexCoordBuffer(), nullptr);
    EXPECT_FALSE(set.Map(&m_context, &v, nullptr, nullptr));
    ASSERT_TRUE(set.Allocate(&m_context, 3, 2, GL_DYNAMIC_DRAW_ARB));
    EXPECT_EQ(set.GetVertexBuffer().GetSize(), 6 * 8 * 4);
    EXPECT_TRUE(set.Release(&m_context));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(BufferObjectGL, DetachDeletesTheBuffersOfFrameSetObjects)
{
    if (!NeedBuffers())
        GTEST_SKIP() << "no buffer objects on this profile";
    BKFrameSetCtxObj* fs = new BKFrameSetCtxObj(3);
    ASSERT_TRUE(m_dc.AddFrameSetCtxObj(fs));
    ASSERT_TRUE(fs->SetNumPartCtxObjs(&m_context, 2));
    BKVBOSet* set = new BKVBOSet();
    ASSERT_TRUE(fs->GetPartCtxObj(1)->AddVBOSet(set));
    ASSERT_TRUE(set->Configure(&m_context, false, true, false));
    ASSERT_TRUE(
        set->SetData(&m_context, 3, 2, GL_STATIC_DRAW_ARB, kTriangles, kUpNormals, nullptr));
    const unsigned int names[2] = {set->GetVertexBuffer().GetName(),
                                   set->GetNormalBuffer()->GetName()};

    // Shrinking releases the sets of the removed part objects.
    BKVBOSet* second = new BKVBOSet();
    ASSERT_TRUE(fs->SetNumPartCtxObjs(&m_context, 3));
    ASSERT_TRUE(fs->GetPartCtxObj(2)->AddVBOSet(second));
    ASSERT_TRUE(
        second->SetData(&m_context, 3, 2, GL_STATIC_DRAW_ARB, kTriangles, nullptr, nullptr));
    const unsigned int secondName = second->GetVertexBuffer().GetName();
    ASSERT_TRUE(fs->SetNumPartCtxObjs(&m_context, 2));
    EXPECT_FALSE(m_ext->glIsBufferARB(secondName));
    for (unsigned int name : names)
        EXPECT_TRUE(m_ext->glIsBufferARB(name));

    EXPECT_EQ(m_dc.DetachRenderContext(), &m_context);
    EXPECT_EQ(m_dc.GetFrameSetCtxObj(3), nullptr);
    ASSERT_TRUE(m_context.MakeCurrent());
    for (unsigned int name : names)
        EXPECT_FALSE(m_ext->glIsBufferARB(name));
}

TEST_F(BufferObjectGL, WithoutTheBufferGroupSetsAreRefusedAndNothingIsDrawn)
{
    if (m_ext)
        GTEST_SKIP() << "this profile has buffer objects";
    BKVBOSet set;
    ASSERT_TRUE(set.Configure(&m_context, false, true, false));
    EXPECT_FALSE(set.SetData(&m_context, 4, 1, GL_STATIC_DRAW_ARB, kLeftQuad, kUpNormals, nullptr));
    EXPECT_FALSE(set.Allocate(&m_context, 3, 2, GL_DYNAMIC_DRAW_ARB));
    EXPECT_FALSE(set.Draw(&m_context));
    BKPartCtxObj part;
    part.DrawAll(&m_context);
    EXPECT_EQ(kavtest::ReadRGBPixels(kSize, kSize),
              std::vector<RGB>(static_cast<size_t>(kSize) * kSize, kBlack));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
