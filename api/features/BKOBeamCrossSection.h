// Beam cross-sections: the beam kind of element expansion, with its offsets, and the nine
// shapes with their parameters in the order result files give them. A shape draws the solid
// of a beam segment in immediate mode into the current GL context, outside glBegin/glEnd.
#pragma once

#include "BKOElementExpansionManager.h"

#include <cstdint>

class BKColorLegendInterface;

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
    // A three-node beam: the segments node1-node2 and node2-node3.
    virtual void ExpandElement(const BKVector& direction, const BKVector& node1,
                               const BKVector& node2, const BKVector& node3,
                               const BKVector& eccentricity1, const BKVector& eccentricity2,
                               const BKVector& eccentricity3, float factor, bool smooth,
                               const BKColorLegendInterface* legend, uint16_t colour1,
                               uint16_t colour2, uint16_t colour3) const;
    // The solid of one segment from node1 to node2, each end moved by factor times its
    // eccentricity; direction is the section's z axis, as given (not normalised). With a
    // legend the ends take the colour indices, without one the current colour.
    virtual void ExpandSegment(const BKVector& direction, const BKVector& node1,
                               const BKVector& node2, const BKVector& eccentricity1,
                               const BKVector& eccentricity2, float factor, bool smooth,
                               const BKColorLegendInterface* legend, uint16_t colour1,
                               uint16_t colour2) const = 0;
    // How far the solid reaches from the beam's line: the radius of a circular shape; for
    // the others half the diagonal of the outline's bounding rectangle plus the distance of
    // its centre from the line (the offsets).
    virtual float GetSize() const { return GetRadius(); }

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

// The shapes built from straight prisms swept along the segment.
class BKBeamCrossSectionProfile : public BKBeamCrossSection
{
public:
    explicit BKBeamCrossSectionProfile(int sectionType) : BKBeamCrossSection(sectionType) {}

    // One prism: the four corners of its face in section coordinates, relative to the beam's
    // line (the offsets applied), in the order (y1, z0), (y0, z0), (y1, z1), (y0, z1) of a
    // rectangle, with which the swept faces look outward.
    struct Prism
    {
        float y[4];
        float z[4];
    };
    static constexpr int kMaxPrisms = 4;
    // The prisms in drawing order; their number.
    virtual int GetOutline(Prism* out) const = 0;

    void ExpandSegment(const BKVector& direction, const BKVector& node1, const BKVector& node2,
                       const BKVector& eccentricity1, const BKVector& eccentricity2, float factor,
                       bool smooth, const BKColorLegendInterface* legend, uint16_t colour1,
                       uint16_t colour2) const override;
    float GetSize() const override;

protected:
    // The prism of the rectangle y0..y1, z0..z1 at the offsets.
    Prism Box(float y0, float y1, float z0, float z1) const;
    // What moves a section point in y onto the line: -OffsetY.
    virtual float GetShiftY() const { return -m_fOffsetY; }
};

class BKBeamCrossSectionIORH : public BKBeamCrossSectionProfile
{
public:
    BKBeamCrossSectionIORH() : BKBeamCrossSectionProfile(0) {}
    int GetOutline(Prism* out) const override;
    float m_fHeight = 0, m_fWidthTop = 0, m_fThicknessTop = 0, m_fThicknessWeb = 0,
          m_fWidthBottom = 0, m_fThicknessBottom = 0;

protected:
    int GetShapeParameters(Parameter* out) override;
};

// The circular shapes: 10 segments around, without offsets.
constexpr int kBeamCircleSegments = 10;

class BKBeamCrossSectionPipe : public BKBeamCrossSection
{
public:
    BKBeamCrossSectionPipe() : BKBeamCrossSection(1) {}
    float GetRadius() const override { return m_fOuterDiameter / 2.0f; }
    // From end to end of the eccentric segment, with flat rings at both ends.
    void ExpandSegment(const BKVector& direction, const BKVector& node1, const BKVector& node2,
                       const BKVector& eccentricity1, const BKVector& eccentricity2, float factor,
                       bool smooth, const BKColorLegendInterface* legend, uint16_t colour1,
                       uint16_t colour2) const override;
    float m_fOuterDiameter = 0, m_fThickness = 0;

protected:
    int GetShapeParameters(Parameter* out) override;
};

class BKBeamCrossSectionBox : public BKBeamCrossSectionProfile
{
public:
    BKBeamCrossSectionBox() : BKBeamCrossSectionProfile(2) {}
    int GetOutline(Prism* out) const override;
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
    // From node to node without caps; the eccentricities are not used.
    void ExpandSegment(const BKVector& direction, const BKVector& node1, const BKVector& node2,
                       const BKVector& eccentricity1, const BKVector& eccentricity2, float factor,
                       bool smooth, const BKColorLegendInterface* legend, uint16_t colour1,
                       uint16_t colour2) const override;
    float m_fOuterDiameter = 0;

protected:
    int GetShapeParameters(Parameter* out) override;
};

// The angle and the channel share their parameters and their web.
class BKBeamCrossSectionFlanged : public BKBeamCrossSectionProfile
{
public:
    explicit BKBeamCrossSectionFlanged(int sectionType) : BKBeamCrossSectionProfile(sectionType) {}
    float m_fHeight = 0, m_fWidth = 0, m_fThicknessWeb = 0, m_fThicknessFlange = 0;
    // 1 mirrors the section about its z axis.
    int32_t m_iOrientation = 0;

protected:
    int GetShapeParameters(Parameter* out) override;
    // The web, and a flange at the bottom (or at the top) beside it.
    Prism Web() const;
    Prism Flange(bool top) const;
};

class BKBeamCrossSectionL : public BKBeamCrossSectionFlanged
{
public:
    BKBeamCrossSectionL() : BKBeamCrossSectionFlanged(4) {}
    int GetOutline(Prism* out) const override;
};

class BKBeamCrossSectionChannel : public BKBeamCrossSectionFlanged
{
public:
    BKBeamCrossSectionChannel() : BKBeamCrossSectionFlanged(5) {}
    int GetOutline(Prism* out) const override;
};

class BKBeamCrossSectionBar : public BKBeamCrossSectionProfile
{
public:
    BKBeamCrossSectionBar() : BKBeamCrossSectionProfile(6) {}
    // One swept trapezoid.
    int GetOutline(Prism* out) const override;
    float m_fHeight = 0, m_fWidthTop = 0, m_fWidthBottom = 0;

protected:
    int GetShapeParameters(Parameter* out) override;
};

// Its offset in y is added where the other profiles subtract it.
class BKBeamCrossSectionUnsymmetricI : public BKBeamCrossSectionProfile
{
public:
    BKBeamCrossSectionUnsymmetricI() : BKBeamCrossSectionProfile(7) {}
    int GetOutline(Prism* out) const override;
    float m_fHeight = 0, m_fThicknessWeb = 0, m_fWidthTop = 0, m_fWidthTopPos = 0,
          m_fThicknessTop = 0, m_fWidthBottom = 0, m_fWidthBottomPos = 0, m_fThicknessBottom = 0;

protected:
    int GetShapeParameters(Parameter* out) override;
    float GetShiftY() const override { return m_fOffsetY; }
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
    // From node to node without caps; the eccentricities are not used.
    void ExpandSegment(const BKVector& direction, const BKVector& node1, const BKVector& node2,
                       const BKVector& eccentricity1, const BKVector& eccentricity2, float factor,
                       bool smooth, const BKColorLegendInterface* legend, uint16_t colour1,
                       uint16_t colour2) const override;
    float m_fOuterDiameter1 = 0, m_fOuterDiameter2 = 0;

protected:
    int GetShapeParameters(Parameter* out) override;
};

// A new shape of the type code (0 to 8) given the values with SetParameters; null for
// other codes or on allocation failure. The caller owns it.
BKBeamCrossSection* BKCreateBeamCrossSection(int type, const BKFloatArray& values);

// The element's expansion when it is a beam cross-section that is switched on, else null.
inline const BKBeamCrossSection* BKGetBeamCrossSection(const BKElementExpansionManager& manager,
                                                       int element)
{
    const BKElementExpansion* expansion = manager.GetExpansion(element);
    if (!expansion || !expansion->m_bEnabled ||
        expansion->GetKind() != BKElementExpansion::kBeamCrossSection)
        return nullptr;
    return dynamic_cast<const BKBeamCrossSection*>(expansion);
}
