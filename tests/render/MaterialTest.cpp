// The material record's constructors and colour setters (Apply is checked against the GL
// state in the GL suite).
#include "BKOMaterial.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using RGBA = std::array<float, 4>;

// Turns a material's float array into a value that EXPECT_EQ can compare and print; it reads
// exactly four floats.
RGBA Get(const float* v)
{
    return {v[0], v[1], v[2], v[3]};
}

// The back face must hold the same values as the front even though the material is one-sided.
// Emission has no parameter because it is expected to stay opaque black. The last check makes this
// helper unfit for two-sided materials.
void ExpectBothFaces(const BKMaterial& m, const RGBA& ambient, const RGBA& diffuse,
                     const RGBA& specular, int shininess)
{
    const RGBA black{0, 0, 0, 1};
    EXPECT_EQ(ambient, Get(m.m_afFrontAmbient));
    EXPECT_EQ(diffuse, Get(m.m_afFrontDiffuse));
    EXPECT_EQ(specular, Get(m.m_afFrontSpecular));
    EXPECT_EQ(black, Get(m.m_afFrontEmission));
    EXPECT_EQ(ambient, Get(m.m_afBackAmbient));
    EXPECT_EQ(diffuse, Get(m.m_afBackDiffuse));
    EXPECT_EQ(specular, Get(m.m_afBackSpecular));
    EXPECT_EQ(black, Get(m.m_afBackEmission));
    EXPECT_EQ(shininess, m.m_ucFrontShininess);
    EXPECT_EQ(shininess, m.m_ucBackShininess);
    EXPECT_FALSE(m.m_bTwoSided);
}

TEST(MaterialTest, ConstructorsMakeOneSidedMaterials)
{
    ExpectBothFaces(BKMaterial(), {0.2f, 0.2f, 0.2f, 1}, {0.8f, 0.8f, 0.8f, 1}, {0, 0, 0, 1}, 0);
    const BKColorRGBAFloat c(0.1f, 0.5f, 0.9f, 0.25f);
    // One colour serves as both ambient and diffuse, with its alpha of 0.25 kept in each, while
    // specular stays black.
    ExpectBothFaces(BKMaterial(c), {0.1f, 0.5f, 0.9f, 0.25f}, {0.1f, 0.5f, 0.9f, 0.25f},
                    {0, 0, 0, 1}, 0);
    ExpectBothFaces(BKMaterial(BKColorRGBAFloat(0.1f, 0.2f, 0.3f, 1),
                               BKColorRGBAFloat(0.4f, 0.5f, 0.6f, 0.7f),
                               BKColorRGBAFloat(1, 1, 0.5f, 1), 40),
                    {0.1f, 0.2f, 0.3f, 1}, {0.4f, 0.5f, 0.6f, 0.7f}, {1, 1, 0.5f, 1}, 40);
}

// Each setter changes the colour of its own reflectance on both faces and keeps every alpha.
TEST(MaterialTest, ColourSettersKeepAlphaAndTouchOnlyTheirReflectance)
{
    // The values are separate bits, so the combined setter can be described as Ambient | Diffuse.
    enum Which
    {
        Ambient = 1,
        Diffuse = 2,
        Specular = 4
    };
    struct Case
    {
        void (BKMaterial::*setter)(const BKRGBColor&);
        int changed;
    };
    const Case cases[] = {
        {&BKMaterial::SetAmbientColor, Ambient},
        {&BKMaterial::SetDiffuseColor, Diffuse},
        {&BKMaterial::SetSpecularColor, Specular},
        {&BKMaterial::SetAmbientAndDiffuseColor, Ambient | Diffuse},
    };
    // Each reflectance has its own alpha, so an alpha copied from the wrong one or reset to 1
    // shows up.
    const RGBA ambient{0.1f, 0.1f, 0.1f, 0.3f};
    const RGBA diffuse{0.2f, 0.2f, 0.2f, 0.5f};
    const RGBA specular{0.3f, 0.3f, 0.3f, 0.7f};
    for (const Case& c : cases)
    {
        BKMaterial m(BKColorRGBAFloat(ambient[0], ambient[1], ambient[2], ambient[3]),
                     BKColorRGBAFloat(diffuse[0], diffuse[1], diffuse[2], diffuse[3]),
                     BKColorRGBAFloat(specular[0], specular[1], specular[2], specular[3]), 10);
        (m.*c.setter)(BKRGBColor(255, 0, 51));
        // Works out the colour after the setter ran. The bytes 255, 0 and 51 become 1.0, 0.0 and
        // 51 / 255 = 0.2, and alpha comes from the old colour: ambient ends as {1, 0, 0.2, 0.3}. A
        // reflectance whose bit is not set must be unchanged.
        auto expect = [&](int bit, const RGBA& before) -> RGBA {
            return (c.changed & bit) ? RGBA{1.0f, 0.0f, 0.2f, before[3]} : before;
        };
        ExpectBothFaces(m, expect(Ambient, ambient), expect(Diffuse, diffuse),
                        expect(Specular, specular), 10);
    }
}

TEST(MaterialTest, SetDiffuseColorOnTwoSidedMaterialSetsBothFaces)
{
    BKMaterial m;
    m.m_bTwoSided = true;
    // An alpha of 0.5 differs from the default 1, so a setter that overwrote it would be noticed
    // on either face.
    m.m_afFrontDiffuse[3] = 0.5f;
    m.m_afBackDiffuse[3] = 0.5f;
    m.SetDiffuseColor(BKRGBColor(255, 0, 0));
    EXPECT_EQ((RGBA{1, 0, 0, 0.5f}), Get(m.m_afFrontDiffuse));
    EXPECT_EQ((RGBA{1, 0, 0, 0.5f}), Get(m.m_afBackDiffuse));
    EXPECT_TRUE(m.m_bTwoSided);
}
} // namespace
