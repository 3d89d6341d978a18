// Materials and lights on a real GL context: the state they leave (read back with
// glGetMaterial and glGetLight) and the pixels of lit quads against the fixed-function
// lighting equation evaluated here.
#include "BKODrawContext.h"
#include "BKOLight.h"
#include "BKOMaterial.h"
#include "BKORenderContextWin.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace
{
using RGBA = std::array<float, 4>;
constexpr int kSize = 16;

class LightMaterialGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
            GTEST_SKIP() << "no surfaceless EGL display with p-buffer configs";
        context = std::make_unique<BKRenderContextWin>();
        ASSERT_TRUE(context->CreatePBuffer(BKIntPair(kSize, kSize)));
        ASSERT_TRUE(context->MakeCurrent());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override
    {
        if (context)
            BKReleaseCurrentRenderContext();
    }
    std::unique_ptr<BKRenderContextWin> context;
};

RGBA GetMaterial(GLenum face, GLenum pname)
{
    RGBA v{-1, -1, -1, -1};
    glGetMaterialfv(face, pname, v.data());
    return v;
}

RGBA GetLight(GLenum light, GLenum pname)
{
    RGBA v{-1, -1, -1, -1};
    glGetLightfv(light, pname, v.data());
    return v;
}

TEST_F(LightMaterialGL, MaterialApplyOneAndTwoSided)
{
    BKMaterial one;
    one.m_afBackDiffuse[0] = 0.0f; // ignored while one-sided
    one.Apply();
    for (GLenum face : {GL_FRONT, GL_BACK})
    {
        EXPECT_EQ((RGBA{0.2f, 0.2f, 0.2f, 1}), GetMaterial(face, GL_AMBIENT));
        EXPECT_EQ((RGBA{0.8f, 0.8f, 0.8f, 1}), GetMaterial(face, GL_DIFFUSE));
        EXPECT_EQ((RGBA{0, 0, 0, 1}), GetMaterial(face, GL_SPECULAR));
        EXPECT_EQ(0.0f, GetMaterial(face, GL_SHININESS)[0]);
    }

    BKMaterial two(BKColorRGBAFloat(0.1f, 0.2f, 0.3f, 1), BKColorRGBAFloat(0.4f, 0.5f, 0.6f, 1),
                   BKColorRGBAFloat(0.7f, 0.8f, 0.9f, 1), 20);
    two.m_bTwoSided = true;
    two.m_afBackDiffuse[1] = 0.0f;
    two.m_afBackEmission[2] = 0.5f;
    two.m_ucBackShininess = 64;
    BKApplyMaterial(two);
    EXPECT_EQ((RGBA{0.4f, 0.5f, 0.6f, 1}), GetMaterial(GL_FRONT, GL_DIFFUSE));
    EXPECT_EQ((RGBA{0.4f, 0.0f, 0.6f, 1}), GetMaterial(GL_BACK, GL_DIFFUSE));
    EXPECT_EQ((RGBA{0, 0, 0, 1}), GetMaterial(GL_FRONT, GL_EMISSION));
    EXPECT_EQ((RGBA{0, 0, 0.5f, 1}), GetMaterial(GL_BACK, GL_EMISSION));
    EXPECT_EQ((RGBA{0.7f, 0.8f, 0.9f, 1}), GetMaterial(GL_BACK, GL_SPECULAR));
    EXPECT_EQ(20.0f, GetMaterial(GL_FRONT, GL_SHININESS)[0]);
    EXPECT_EQ(64.0f, GetMaterial(GL_BACK, GL_SHININESS)[0]);
}

TEST_F(LightMaterialGL, LightSourceApplyPositionAndCutoff)
{
    struct Case
    {
        int type;
        RGBA position;
        float cutoff;
    };
    const Case cases[] = {
        {BKOpenGLLightSource::TYPE_DIRECTIONAL, {0, 0, 1, 0}, 180},
        {BKOpenGLLightSource::TYPE_POINT, {1, 2, 3, 1}, 180},
        {BKOpenGLLightSource::TYPE_SPOT, {1, 2, 3, 1}, 45},
    };
    for (const Case& c : cases)
    {
        BKOpenGLLightSource light;
        light.SetType(c.type);
        light.SetPosition(BKVector(1, 2, 3));
        light.SetDiffuse(0.25f, 0.5f, 0.75f, 1);
        light.Apply(5, true, true);
        EXPECT_EQ(c.position, GetLight(GL_LIGHT5, GL_POSITION)) << c.type;
        EXPECT_EQ(c.cutoff, GetLight(GL_LIGHT5, GL_SPOT_CUTOFF)[0]) << c.type;
        EXPECT_EQ((RGBA{0.25f, 0.5f, 0.75f, 1}), GetLight(GL_LIGHT5, GL_DIFFUSE));
        EXPECT_EQ(64.0f, GetLight(GL_LIGHT5, GL_SPOT_EXPONENT)[0]);
        RGBA direction = GetLight(GL_LIGHT5, GL_SPOT_DIRECTION);
        EXPECT_EQ((RGBA{0, 0, -1, direction[3]}), direction);
    }
    // Colours only: the position stays.
    BKOpenGLLightSource light;
    light.SetDirection(BKVector(1, 0, 0));
    light.Apply(5, false, true);
    EXPECT_EQ((RGBA{1, 2, 3, 1}), GetLight(GL_LIGHT5, GL_POSITION));
}

TEST_F(LightMaterialGL, LightModelAndWorldFixedSelection)
{
    BKOpenGLLighting lighting;
    lighting.GetLight(4).SetEnabled(true);
    lighting.GetLight(4).SetWorldFixed(true);
    // Two-sided lighting goes through the draw context's cache, which starts not set.
    BKDrawContext dc;
    dc.SetRenderContext(context.get());
    ASSERT_TRUE(context->MakeCurrent());
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    lighting.ApplyLightModel(&dc);
    dc.DetachRenderContext();
    ASSERT_TRUE(context->MakeCurrent());
    GLint twoSided = -1;
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSided);
    EXPECT_EQ(GL_TRUE, twoSided);
    EXPECT_FALSE(lighting.IsDirty());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(i == 1 || i == 4, glIsEnabled(GL_LIGHT0 + i) == GL_TRUE) << i;
    RGBA ambient{};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
    EXPECT_EQ((RGBA{0.3f, 0.3f, 0.3f, 1}), ambient);
    GLint localViewer = -1;
    glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &localViewer);
    EXPECT_EQ(0, localViewer);

    // A marker colour on both lights shows which ones an apply writes.
    const RGBA marker{0.125f, 0.125f, 0.125f, 1};
    glLightfv(GL_LIGHT1, GL_DIFFUSE, marker.data());
    glLightfv(GL_LIGHT4, GL_DIFFUSE, marker.data());
    lighting.GetLight(1).SetDirty(true);
    lighting.ApplyLights(nullptr, true);
    EXPECT_EQ(marker, GetLight(GL_LIGHT1, GL_DIFFUSE)); // eye-fixed: left alone
    EXPECT_EQ((RGBA{0.5f, 0.5f, 0.5f, 1}), GetLight(GL_LIGHT4, GL_DIFFUSE));
    EXPECT_TRUE(lighting.GetLight(1).IsDirty());
    EXPECT_FALSE(lighting.GetLight(4).IsDirty());
    lighting.ApplyLights(nullptr, false);
    EXPECT_EQ((RGBA{0.6f, 0.6f, 0.6f, 1}), GetLight(GL_LIGHT1, GL_DIFFUSE));
    EXPECT_FALSE(lighting.GetLight(1).IsDirty());
}

// A quad filling the view with one normal, lit by the default headlight and the default
// global ambient; the pixel against ambient + diffuse + specular evaluated for a viewer at
// infinity (the half vector is +z).
TEST_F(LightMaterialGL, LitQuadMatchesLightingEquation)
{
    BKOpenGLLighting lighting;
    BKMaterial material(BKColorRGBAFloat(0.4f, 0.2f, 0.1f, 1),
                        BKColorRGBAFloat(0.5f, 0.8f, 0.3f, 1),
                        BKColorRGBAFloat(0.3f, 0.3f, 0.6f, 1), 8);
    struct Case
    {
        float angleDegrees; // normal tilted from +z toward +y
        bool back;          // quad wound clockwise, lit on its back with two-sided lighting
    };
    const Case cases[] = {{0, false}, {40, false}, {75, false}, {0, true}, {60, true}};
    for (const Case& c : cases)
    {
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
        lighting.ApplyLightModel(nullptr);
        lighting.ApplyLights(nullptr, false);
        BKMaterial m = material;
        if (c.back)
        {
            m.m_bTwoSided = true;
            m.m_afBackDiffuse[0] = 0.9f;
            m.m_afBackAmbient[2] = 0.6f;
        }
        m.Apply();

        float a = c.angleDegrees * 3.14159265f / 180.0f;
        float ny = std::sin(a), nz = std::cos(a);
        // Two-sided lighting lights a back face with the negated normal, so the normal given
        // is the opposite of the one that faces the viewer.
        float sign = c.back ? -1.0f : 1.0f;
        glNormal3f(0, sign * ny, sign * nz);
        glBegin(GL_QUADS);
        if (c.back)
        {
            glVertex2f(-1, -1);
            glVertex2f(-1, 1);
            glVertex2f(1, 1);
            glVertex2f(1, -1);
        }
        else
        {
            glVertex2f(-1, -1);
            glVertex2f(1, -1);
            glVertex2f(1, 1);
            glVertex2f(-1, 1);
        }
        glEnd();
        glFinish();
        glDisable(GL_LIGHTING);

        const float* ambient = c.back ? m.m_afBackAmbient : m.m_afFrontAmbient;
        const float* diffuse = c.back ? m.m_afBackDiffuse : m.m_afFrontDiffuse;
        const float* specular = c.back ? m.m_afBackSpecular : m.m_afFrontSpecular;
        float shininess = c.back ? m.m_ucBackShininess : m.m_ucFrontShininess;
        // The headlight shines along -z: the direction to it is +z, as is the half vector.
        float nDotL = std::max(0.0f, nz);
        float specFactor = nDotL > 0.0f ? std::pow(nz, shininess) : 0.0f;
        unsigned char pixel[4] = {0, 0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        for (int k = 0; k < 3; ++k)
        {
            float expected =
                ambient[k] * 0.3f + diffuse[k] * 0.6f * nDotL + specular[k] * 1.0f * specFactor;
            expected = std::min(1.0f, expected);
            EXPECT_NEAR(expected * 255.0f, pixel[k], 2.0f)
                << "channel " << k << " angle " << c.angleDegrees << " back " << c.back;
        }
    }
}
} // namespace
