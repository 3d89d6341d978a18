// Beam cross-sections: the beam kind of element expansion, with its offsets, and the nine
// shapes with their parameters in the order result files give them.
#pragma once

#include "BKOElementExpansionManager.h"

#include <cstdint>

class BKBeamCrossSection : public BKElementExpansion
{
public:
    explicit BKBeamCrossSection(int sectionType)
        : BKElementExpansion(kBeamCrossSection, sectionType)
    {
    }

    BKFloatArray* GetParameters() const override;
    // "OffsetY", "OffsetZ", then the shape's parameters.
    void GetParameterNames(BKStringArray& names, BKFloatArray& values) const override;
    // Offsets from values[0] and values[1], the shape's parameters from values[2] on;
    // values missing at the end leave their parameters as they are.
    void SetParameters(const BKFloatArray& values) override;
    // Offsets and every float parameter.
    void Scale(float factor) override;
    // The radius of the solid for picking; -1 for shapes that are not circular.
    virtual float GetRadius() const { return -1.0f; }

    void SetOffsets(float offsetY, float offsetZ)
    {
        m_fOffsetY = offsetY;
        m_fOffsetZ = offsetZ;
    }
    int GetNumShapeParameters() const;

    float m_fOffsetY = 0.0f;
    float m_fOffsetZ = 0.0f;

    // One parameter of a shape: a float, or the int Orientation.
    struct Parameter
    {
        const char16_t* name;
        float* value;
        int32_t* intValue;
    };
    static constexpr int kMaxParameters = 8;

protected:
    // The shape's parameters in order; their number.
    virtual int GetShapeParameters(Parameter* out) = 0;
    int GetShapeParametersConst(Parameter* out) const
    {
        return const_cast<BKBeamCrossSection*>(this)->GetShapeParameters(out);
    }
};

class BKBeamCrossSectionIORH : public BKBeamCrossSection
{
public:
    BKBeamCrossSectionIORH() : BKBeamCrossSection(0) {}
    float m_fHeight = 0, m_fWidthTop = 0, m_fThicknessTop = 0, m_fThicknessWeb = 0,
          m_fWidthBottom = 0, m_fThicknessBottom = 0;

protected:
    int GetShapeParameters(Parameter* out) override;
};

class BKBeamCrossSectionPipe : public BKBeamCrossSection
{
public:
    BKBeamCrossSectionPipe() : BKBeamCrossSection(1) {}
    float GetRadius() const override { return m_fOuterDiameter / 2.0f; }
    float m_fOuterDiameter = 0, m_fThickness = 0;

protected:
    int GetShapeParameters(Parameter* out) override;
};

class BKBeamCrossSectionBox : public BKBeamCrossSection
{
public:
    BKBeamCrossSectionBox() : BKBeamCrossSection(2) {}
    float m_fHeight = 0, m_fWidth = 0, m_fThicknessTop = 0, m_fThicknessWebs = 0,
          m_fThicknessBottom = 0;

protected:
    int GetShapeParameters(Parameter* out) override;
};

class BKBeamCrossSectionCylinder : public BKBeamCrossSection
{
public:
    BKBeamCrossSectionCylinder() : BKBeamCrossSection(3) {}
    float GetRadius() const override { return m_fOuterDiameter / 2.0f; }
    float m_fOuterDiameter = 0;

protected:
    int GetShapeParameters(Parameter* out) override;
};

// The angle and the channel share their parameters.
class BKBeamCrossSectionFlanged : public BKBeamCrossSection
{
public:
    explicit BKBeamCrossSectionFlanged(int sectionType) : BKBeamCrossSection(sectionType) {}
    float m_fHeight = 0, m_fWidth = 0, m_fThicknessWeb = 0, m_fThicknessFlange = 0;
    // 1 mirrors the section about its z axis.
    int32_t m_iOrientation = 0;

protected:
    int GetShapeParameters(Parameter* out) override;
};

class BKBeamCrossSectionL : public BKBeamCrossSectionFlanged
{
public:
    BKBeamCrossSectionL() : BKBeamCrossSectionFlanged(4) {}
};

class BKBeamCrossSectionChannel : public BKBeamCrossSectionFlanged
{
public:
    BKBeamCrossSectionChannel() : BKBeamCrossSectionFlanged(5) {}
};

class BKBeamCrossSectionBar : public BKBeamCrossSection
{
public:
    BKBeamCrossSectionBar() : BKBeamCrossSection(6) {}
    float m_fHeight = 0, m_fWidthTop = 0, m_fWidthBottom = 0;

protected:
    int GetShapeParameters(Parameter* out) override;
};

class BKBeamCrossSectionUnsymmetricI : public BKBeamCrossSection
{
public:
    BKBeamCrossSectionUnsymmetricI() : BKBeamCrossSection(7) {}
    float m_fHeight = 0, m_fThicknessWeb = 0, m_fWidthTop = 0, m_fWidthTopPos = 0,
          m_fThicknessTop = 0, m_fWidthBottom = 0, m_fWidthBottomPos = 0, m_fThicknessBottom = 0;

protected:
    int GetShapeParameters(Parameter* out) override;
};

class BKBeamCrossSectionCone : public BKBeamCrossSection
{
public:
    BKBeamCrossSectionCone() : BKBeamCrossSection(8) {}
    float GetRadius() const override
    {
        return (m_fOuterDiameter1 > m_fOuterDiameter2 ? m_fOuterDiameter1 : m_fOuterDiameter2) /
               2.0f;
    }
    float m_fOuterDiameter1 = 0, m_fOuterDiameter2 = 0;

protected:
    int GetShapeParameters(Parameter* out) override;
};

// A new shape of the type code (0 to 8) given the values with SetParameters; null for
// other codes or on allocation failure. The caller owns it.
BKBeamCrossSection* BKCreateBeamCrossSection(int type, const BKFloatArray& values);
