// The OpenGL material record: front and back reflectances, emission and shininess. The
// constructors are constexpr so that the library's preset materials are constant-initialised
// and usable from any static initialiser.
#pragma once

#include "BKOValues.h"

#include <cstdint>

struct BKMaterial
{
    float m_afFrontAmbient[4];
    float m_afFrontDiffuse[4];
    float m_afFrontSpecular[4];
    float m_afFrontEmission[4];
    uint8_t m_ucFrontShininess; // GL specular exponent, 0 to 128
    float m_afBackAmbient[4];
    float m_afBackDiffuse[4];
    float m_afBackSpecular[4];
    float m_afBackEmission[4];
    uint8_t m_ucBackShininess;
    bool m_bTwoSided; // false: the front values apply to both faces

    // Every constructor makes a one-sided material with the back equal to the front.
    constexpr BKMaterial()
        : BKMaterial(BKColorRGBAFloat(0.2f, 0.2f, 0.2f, 1.0f),
                     BKColorRGBAFloat(0.8f, 0.8f, 0.8f, 1.0f),
                     BKColorRGBAFloat(0.0f, 0.0f, 0.0f, 1.0f), 0)
    {
    }
    // Ambient and diffuse both the colour.
    constexpr explicit BKMaterial(const BKColorRGBAFloat& color)
        : BKMaterial(color, color, BKColorRGBAFloat(0.0f, 0.0f, 0.0f, 1.0f), 0)
    {
    }
    // shininess is clamped to 0..128, the range GL accepts.
    constexpr BKMaterial(const BKColorRGBAFloat& ambient, const BKColorRGBAFloat& diffuse,
                         const BKColorRGBAFloat& specular, int shininess)
        : m_afFrontAmbient{ambient.r, ambient.g, ambient.b, ambient.a}, m_afFrontDiffuse{diffuse.r,
                                                                                         diffuse.g,
                                                                                         diffuse.b,
                                                                                         diffuse.a},
          m_afFrontSpecular{specular.r, specular.g, specular.b, specular.a},
          m_afFrontEmission{0.0f, 0.0f, 0.0f, 1.0f},
          m_ucFrontShininess(ClampShininess(shininess)), m_afBackAmbient{ambient.r, ambient.g,
                                                                         ambient.b, ambient.a},
          m_afBackDiffuse{diffuse.r, diffuse.g, diffuse.b, diffuse.a}, m_afBackSpecular{specular.r,
                                                                                        specular.g,
                                                                                        specular.b,
                                                                                        specular.a},
          m_afBackEmission{0.0f, 0.0f, 0.0f, 1.0f}, m_ucBackShininess(ClampShininess(shininess)),
          m_bTwoSided(false)
    {
    }

    // glMaterial for both faces: the front values on GL_FRONT and the back values on GL_BACK
    // when two-sided, else the front values once on GL_FRONT_AND_BACK.
    void Apply() const;

    // Red, green and blue of that reflectance on both faces become the bytes / 255; the
    // alphas stay.
    void SetAmbientColor(const BKRGBColor& color);
    void SetDiffuseColor(const BKRGBColor& color);
    void SetSpecularColor(const BKRGBColor& color);
    void SetAmbientAndDiffuseColor(const BKRGBColor& color);

private:
    static constexpr uint8_t ClampShininess(int n)
    {
        return static_cast<uint8_t>(n < 0 ? 0 : (n > 128 ? 128 : n));
    }
};

inline void BKApplyMaterial(const BKMaterial& material)
{
    material.Apply();
}
