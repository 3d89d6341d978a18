// The transparent-legend program of parts, with exact pixels: the part colour where the legend
// texel is clear, the legend colour where it is opaque, both darkened (or brightened) by as
// much as lighting changed the part colour; its vertex stage on a driver of the vendor ATI
// (these tests also run with Mesa's force_gl_vendor=ATI) and no program below OpenGL 2.0 (and
// on the OpenGL 1.1 profile); and when the fringe drawing starts it.
#include "PartDrawFixture.h"

#include "BKOPartAttributes.h"
#include "BKORenderContextWin.h"
#include "GLPixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace
{
using partdraw::DrawPart;
using partdraw::DrawViewSettings;

constexpr int kProgramID = 10001;
constexpr float kPartColor[3] = {0.8f, 0.6f, 0.4f};
// The legend texel's colour: bytes (51, 102, 255).
constexpr float kLegendColor[3] = {0.2f, 0.4f, 1.0f};

bool VendorForcedToATI()
{
    const char* value = std::getenv("force_gl_vendor");
    return value && std::strcmp(value, "ATI") == 0;
}

class TransparentLegendGL : public kavtest::FeedbackGL
{
protected:
    BKShaderProgram* Program() const { return m_dc.GetShaderPrograms().GetByID(kProgramID); }
    bool HasGLSL() const { return m_context.IsGLVersionAtLeast(2, 0); }
    // The viewport filled with one texel of the alpha under the lit colour: the current
    // colour without lighting, and the same colour from the materials that the vertex stage
    // of the ATI program lights (diffuse + 0.3 ambient, the normal facing the light).
    kavtest::RGB DrawTexel(BKPart& part, const BKFrameSetPartAttributes& attributes, uint8_t alpha,
                           const float lit[3])
    {
        const uint8_t texel[4] = {51, 102, 255, alpha};
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
        const float diffuse[4] = {lit[0] - 0.06f, lit[1] - 0.06f, lit[2] - 0.06f, 1.0f};
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
        glColor4f(lit[0], lit[1], lit[2], 1.0f);
        glNormal3f(0.0f, 0.0f, 1.0f);
        EXPECT_TRUE(part.BeginTransparentLegendShader(m_dc, attributes));
        const float h = kavtest::kFeedbackSize / 2.0f;
        glBegin(GL_QUADS);
        glTexCoord2f(0.5f, 0.5f);
        glVertex2f(-h, -h);
        glVertex2f(h, -h);
        glVertex2f(h, h);
        glVertex2f(-h, h);
        glEnd();
        part.EndTransparentLegendShader(m_dc);
        glDeleteTextures(1, &texture);
        const int n = kavtest::kFeedbackSize;
        return kavtest::ReadRGBPixels(n, n)[static_cast<size_t>(n / 2) * n + n / 2];
    }
};

TEST_F(TransparentLegendGL, MixesPartAndLegendColourShadedByTheLighting)
{
    BKFrameSetPartAttributes attributes;
    attributes.GetMaterialAttributes().SetDiffuse(kPartColor, true);
    BKPart part(BK_PART_TYPE_FEM);
    if (!HasGLSL())
    {
        EXPECT_FALSE(part.BeginTransparentLegendShader(m_dc, attributes));
        EXPECT_EQ(Program(), nullptr);
        return;
    }
    struct Case
    {
        const char* name;
        uint8_t alpha;
        float lit[3];
        float factor; // 1 - the largest darkening of a channel
        bool legend;
    } cases[] = {
        {"clear, darkened", 0, {0.56f, 0.46f, 0.36f}, 0.76f, false},
        {"opaque, darkened", 255, {0.56f, 0.46f, 0.36f}, 0.76f, true},
        {"clear, brightened", 0, {0.9f, 0.9f, 0.9f}, 1.1f, false},
        {"opaque, unchanged", 255, {0.8f, 0.6f, 0.4f}, 1.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const kavtest::RGB pixel = DrawTexel(part, attributes, c.alpha, c.lit);
        const float* base = c.legend ? kLegendColor : kPartColor;
        const uint8_t* got = &pixel.r;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[k], std::min(255.0f, base[k] * c.factor * 255.0f), 1.0f) << k;
    }
    // One program, made once, not in use between parts.
    BKShaderProgram* program = Program();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(m_dc.GetShaderPrograms().GetCount(), 1);
    EXPECT_EQ(program->GetName(), BKString(u"TransparentLegendShaderProgram"));
    EXPECT_TRUE(program->IsAssembled());
    EXPECT_FALSE(program->IsInUse(&m_context));
    ASSERT_NE(program->GetFragmentShaderSource(), nullptr);
    EXPECT_EQ(program->GetFragmentShaderSource()->GetName(),
              BKString(u"TransparentLegendFragmentShader"));
    const bool ati = m_context.GetGLVendorString().Find(BKString(u"ATI")) >= 0;
    EXPECT_EQ(ati, VendorForcedToATI());
    if (ati)
    {
        ASSERT_NE(program->GetVertexShaderSource(), nullptr);
        EXPECT_EQ(program->GetVertexShaderSource()->GetName(),
                  BKString(u"TransparentLegendVertexShader"));
    }
    else
    {
        EXPECT_EQ(program->GetVertexShaderSource(), nullptr);
    }
}

TEST_F(TransparentLegendGL, FringesOfALitPartWithTransparentLegendColoursStartIt)
{
    DrawViewSettings view;
    struct Case
    {
        const char* name;
        bool transparent, lit;
        bool program;
    } cases[] = {
        {"opaque legend", false, true, false},
        {"unlit part", true, false, false},
        {"lit part, transparent legend", true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int k = 0; k < 2; ++k)
        {
            DrawPart p({{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}}, {{{0, 1, 2}}});
            p.Attributes().GetFringeAttributes().SetDrawFringeColors(true);
            p.Draw().SetLighting(c.lit);
            p.frameSet.legend.textured = true;
            p.frameSet.transparentLegend = c.transparent;
            p.SetScalar(1, {0.5f, 1.5f, 2.5f});
            p.part->Draw(m_dc, view, false, true, 0);
        }
        const bool expected = c.program && HasGLSL();
        ASSERT_EQ(Program() != nullptr, expected);
        if (expected)
        {
            // Both parts used the one program; it is not left in use.
            EXPECT_EQ(m_dc.GetShaderPrograms().GetCount(), 1);
            EXPECT_FALSE(Program()->IsInUse(&m_context));
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}
} // namespace
