#include "BKOMaterial.h"

#include <GL/gl.h>

namespace
{
void ApplyFace(GLenum face, const float* ambient, const float* diffuse, const float* specular,
               const float* emission, uint8_t shininess)
{
    glMaterialfv(face, GL_AMBIENT, ambient);
    glMaterialfv(face, GL_DIFFUSE, diffuse);
    glMaterialfv(face, GL_SPECULAR, specular);
    glMaterialfv(face, GL_EMISSION, emission);
    glMaterialf(face, GL_SHININESS, static_cast<float>(shininess));
}

void SetRGB(float* target, const BKRGBColor& color)
{
    target[0] = color.r / 255.0f;
    target[1] = color.g / 255.0f;
    target[2] = color.b / 255.0f;
}
} // namespace

void BKMaterial::Apply() const
{
    if (m_bTwoSided)
    {
        ApplyFace(GL_FRONT, m_afFrontAmbient, m_afFrontDiffuse, m_afFrontSpecular,
                  m_afFrontEmission, m_ucFrontShininess);
        ApplyFace(GL_BACK, m_afBackAmbient, m_afBackDiffuse, m_afBackSpecular, m_afBackEmission,
                  m_ucBackShininess);
    }
    else
    {
        ApplyFace(GL_FRONT_AND_BACK, m_afFrontAmbient, m_afFrontDiffuse, m_afFrontSpecular,
                  m_afFrontEmission, m_ucFrontShininess);
    }
}

void BKMaterial::SetAmbientColor(const BKRGBColor& color)
{
    SetRGB(m_afFrontAmbient, color);
    SetRGB(m_afBackAmbient, color);
}

void BKMaterial::SetDiffuseColor(const BKRGBColor& color)
{
    SetRGB(m_afFrontDiffuse, color);
    SetRGB(m_afBackDiffuse, color);
}

void BKMaterial::SetSpecularColor(const BKRGBColor& color)
{
    SetRGB(m_afFrontSpecular, color);
    SetRGB(m_afBackSpecular, color);
}

void BKMaterial::SetAmbientAndDiffuseColor(const BKRGBColor& color)
{
    SetAmbientColor(color);
    SetDiffuseColor(color);
}
