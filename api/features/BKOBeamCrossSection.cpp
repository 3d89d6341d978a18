/*
 * Describes beam cross-sections by lists of named parameters and draws them along beam segments.
 * Each shape hands out its parameters as names with pointers to its members, and the shared code
 * reads, writes and scales them through those pointers without knowing the shape. Profiles made of
 * flat walls return an outline of four-cornered prisms, which one common routine sweeps from one
 * end of the segment to the other; cylinder, cone and pipe call round drawing helpers instead. A
 * section is created from a type number and an array that holds the two offsets first and the
 * shape's parameters after them.
 */
#include "BKOBeamCrossSection.h"

#include "BKOPolygonDrawing.h"
#include "BKOShapes.h"
#include "BKOString.h"

#include <algorithm>
#include <cmath>
#include <new>

// The caller owns the array, and null means no memory. It holds the shape's parameters without the
// offsets, so index 0 here corresponds to index 2 in SetParameters.
BKFloatArray* BKBeamCrossSection::GetParameters() const
{
    // The shape fills this array without being told its size, so kMaxParameters must be at least
    // the longest list, the 8 entries of the unsymmetric I.
    Parameter parameters[kMaxParameters];
    const int n = GetShapeParametersConst(parameters);
    auto* values = new (std::nothrow) BKFloatArray;
    if (!values || !values->Alloc(n, -1, true))
    {
        delete values;
        return nullptr;
    }
    // An entry has either a float or an integer pointer and the other is null; integers are
    // converted, as the array holds floats.
    for (int i = 0; i < n; ++i)
        (*values)[i] = parameters[i].value ? *parameters[i].value
                                           : static_cast<float>(*parameters[i].intValue);
    return values;
}

// Appends to both arrays at the same pace, so a name and its value share an index if the arrays
// had equal lengths before. The offsets lead, which gives the layout that SetParameters reads when
// the arrays start empty.
void BKBeamCrossSection::GetParameterNames(BKStringArray& names, BKFloatArray& values) const
{
    names.SetGrow(names.GetCount(), BKString(u"OffsetY"));
    names.SetGrow(names.GetCount(), BKString(u"OffsetZ"));
    values.SetGrow(values.GetCount(), m_fOffsetY);
    values.SetGrow(values.GetCount(), m_fOffsetZ);
    Parameter parameters[kMaxParameters];
    const int n = GetShapeParametersConst(parameters);
    for (int i = 0; i < n; ++i)
    {
        names.SetGrow(names.GetCount(), BKString(parameters[i].name));
        values.SetGrow(values.GetCount(), parameters[i].value
                                              ? *parameters[i].value
                                              : static_cast<float>(*parameters[i].intValue));
    }
}

namespace
{
// An integer parameter from a file's float; the undefined value, NaN and anything outside the
// int range become 0 instead of an undefined conversion.
int32_t ToIntParameter(float value)
{
    // The cast drops the fraction, so 2.9 gives 2 and -1.5 gives -1. NaN fails both comparisons
    // and ends as 0. The bounds are exclusive, so exactly -2147483648 gives 0 as well.
    return value > -2147483648.0f && value < 2147483648.0f ? static_cast<int32_t>(value) : 0;
}
} // namespace

// Takes as many values as there are: parameters past the end of a short array keep what they had,
// and surplus values are ignored. For a pipe, {0, 0, 10, 1} sets both offsets to 0, the outer
// diameter to 10 and the thickness to 1.
void BKBeamCrossSection::SetParameters(const BKFloatArray& values)
{
    const int count = values.GetCount();
    if (count > 0)
        m_fOffsetY = values[0];
    if (count > 1)
        m_fOffsetZ = values[1];
    Parameter parameters[kMaxParameters];
    const int n = GetShapeParameters(parameters);
    for (int i = 0; i < n && 2 + i < count; ++i)
    {
        if (parameters[i].value)
            *parameters[i].value = values[2 + i];
        else
            *parameters[i].intValue = ToIntParameter(values[2 + i]);
    }
}

// Lengths and offsets are scaled. Integer parameters are left alone, since the one in use, the
// orientation, is a choice and not a length. Repeated calls multiply up.
void BKBeamCrossSection::Scale(float factor)
{
    m_fOffsetY *= factor;
    m_fOffsetZ *= factor;
    Parameter parameters[kMaxParameters];
    const int n = GetShapeParameters(parameters);
    for (int i = 0; i < n; ++i)
        if (parameters[i].value)
            *parameters[i].value *= factor;
}

int BKBeamCrossSection::GetNumShapeParameters() const
{
    // The list is filled just to learn its length; the two offsets are not in the count.
    Parameter parameters[kMaxParameters];
    return GetShapeParametersConst(parameters);
}

namespace
{
// Takes the list's length from its type, so the returned count cannot drift from the entries. The
// entries are copied because the list is local to the caller; the pointers in them lead to members
// of the section and stay good as long as it lives.
template <size_t N>
int Fill(BKBeamCrossSection::Parameter* out, const BKBeamCrossSection::Parameter (&list)[N])
{
    for (size_t i = 0; i < N; ++i)
        out[i] = list[i];
    return static_cast<int>(N);
}
} // namespace

// The order of the list is the order of the values: entry i is read from values[2 + i]. Moving an
// entry or inserting one in the middle changes what existing arrays mean. This holds for the lists
// of the other shapes too.
int BKBeamCrossSectionIORH::GetShapeParameters(Parameter* out)
{
    const Parameter list[] = {{u"Height", &m_fHeight, nullptr},
                              {u"WidthTop", &m_fWidthTop, nullptr},
                              {u"ThicknessTop", &m_fThicknessTop, nullptr},
                              {u"ThicknessWeb", &m_fThicknessWeb, nullptr},
                              {u"WidthBottom", &m_fWidthBottom, nullptr},
                              {u"ThicknessBottom", &m_fThicknessBottom, nullptr}};
    return Fill(out, list);
}

int BKBeamCrossSectionPipe::GetShapeParameters(Parameter* out)
{
    const Parameter list[] = {{u"OuterDiameter", &m_fOuterDiameter, nullptr},
                              {u"Thickness", &m_fThickness, nullptr}};
    return Fill(out, list);
}

int BKBeamCrossSectionBox::GetShapeParameters(Parameter* out)
{
    const Parameter list[] = {{u"Height", &m_fHeight, nullptr},
                              {u"Width", &m_fWidth, nullptr},
                              {u"ThicknessTop", &m_fThicknessTop, nullptr},
                              {u"ThicknessWebs", &m_fThicknessWebs, nullptr},
                              {u"ThicknessBottom", &m_fThicknessBottom, nullptr}};
    return Fill(out, list);
}

int BKBeamCrossSectionCylinder::GetShapeParameters(Parameter* out)
{
    const Parameter list[] = {{u"OuterDiameter", &m_fOuterDiameter, nullptr}};
    return Fill(out, list);
}

// Orientation is the one integer parameter, so its float pointer is null and Scale passes it by.
int BKBeamCrossSectionFlanged::GetShapeParameters(Parameter* out)
{
    const Parameter list[] = {{u"Height", &m_fHeight, nullptr},
                              {u"Width", &m_fWidth, nullptr},
                              {u"ThicknessWeb", &m_fThicknessWeb, nullptr},
                              {u"ThicknessFlange", &m_fThicknessFlange, nullptr},
                              {u"Orientation", nullptr, &m_iOrientation}};
    return Fill(out, list);
}

int BKBeamCrossSectionBar::GetShapeParameters(Parameter* out)
{
    const Parameter list[] = {{u"Height", &m_fHeight, nullptr},
                              {u"WidthTop", &m_fWidthTop, nullptr},
                              {u"WidthBottom", &m_fWidthBottom, nullptr}};
    return Fill(out, list);
}

int BKBeamCrossSectionUnsymmetricI::GetShapeParameters(Parameter* out)
{
    const Parameter list[] = {{u"Height", &m_fHeight, nullptr},
                              {u"ThicknessWeb", &m_fThicknessWeb, nullptr},
                              {u"WidthTop", &m_fWidthTop, nullptr},
                              {u"WidthTopPos", &m_fWidthTopPos, nullptr},
                              {u"ThicknessTop", &m_fThicknessTop, nullptr},
                              {u"WidthBottom", &m_fWidthBottom, nullptr},
                              {u"WidthBottomPos", &m_fWidthBottomPos, nullptr},
                              {u"ThicknessBottom", &m_fThicknessBottom, nullptr}};
    return Fill(out, list);
}

int BKBeamCrossSectionCone::GetShapeParameters(Parameter* out)
{
    const Parameter list[] = {{u"OuterDiameter1", &m_fOuterDiameter1, nullptr},
                              {u"OuterDiameter2", &m_fOuterDiameter2, nullptr}};
    return Fill(out, list);
}

// The caller owns the section. Null means a type outside 0 to 8 or no memory. If the array is
// short, the parameters it does not reach keep the values the constructor gave them.
BKBeamCrossSection* BKCreateBeamCrossSection(int type, const BKFloatArray& values)
{
    BKBeamCrossSection* section = nullptr;
    switch (type)
    {
    case 0:
        section = new (std::nothrow) BKBeamCrossSectionIORH;
        break;
    case 1:
        section = new (std::nothrow) BKBeamCrossSectionPipe;
        break;
    case 2:
        section = new (std::nothrow) BKBeamCrossSectionBox;
        break;
    case 3:
        section = new (std::nothrow) BKBeamCrossSectionCylinder;
        break;
    case 4:
        section = new (std::nothrow) BKBeamCrossSectionL;
        break;
    case 5:
        section = new (std::nothrow) BKBeamCrossSectionChannel;
        break;
    case 6:
        section = new (std::nothrow) BKBeamCrossSectionBar;
        break;
    case 7:
        section = new (std::nothrow) BKBeamCrossSectionUnsymmetricI;
        break;
    case 8:
        section = new (std::nothrow) BKBeamCrossSectionCone;
        break;
    default:
        return nullptr;
    }
    if (section)
        section->SetParameters(values);
    return section;
}

namespace
{
// Where a segment's section lies: the end points moved by their eccentricities, and the
// section's axes (y across the segment, z the direction as given).
struct SegmentFrame
{
    // With direction (0, 0, 1) and a segment along x, y becomes (0, 1, 0). The direction must not
    // run along the segment, as the cross product would then be zero and give no y. It is used as
    // z without being normalized, so its length scales the section's heights.
    SegmentFrame(const BKVector& direction, const BKVector& node1, const BKVector& node2,
                 const BKVector& eccentricity1, const BKVector& eccentricity2, float factor)
        : start(node1 + eccentricity1 * factor), end(node2 + eccentricity2 * factor), z(direction)
    {
        BKVector axis = end - start;
        axis.Normalize();
        y = direction.Cross(axis);
        y.Normalize();
    }
    BKVector start, end, y, z;
};
} // namespace

void BKBeamCrossSection::ExpandElement(const BKVector& direction, const BKVector& node1,
                                       const BKVector& node2, const BKVector& node3,
                                       const BKVector& eccentricity1, const BKVector& eccentricity2,
                                       const BKVector& eccentricity3, float factor, bool smooth,
                                       const BKColorLegendInterface* legend, uint16_t colour1,
                                       uint16_t colour2, uint16_t colour3) const
{
    // The element is drawn as two straight segments. Both use the same node, eccentricity and
    // colour in the middle, so their axes meet there and the colour runs on.
    ExpandSegment(direction, node1, node2, eccentricity1, eccentricity2, factor, smooth, legend,
                  colour1, colour2);
    ExpandSegment(direction, node2, node3, eccentricity2, eccentricity3, factor, smooth, legend,
                  colour2, colour3);
}

BKBeamCrossSectionProfile::Prism BKBeamCrossSectionProfile::Box(float y0, float y1, float z0,
                                                                float z1) const
{
    const float dy = GetShiftY();
    const float dz = -m_fOffsetZ;
    // Corner order is (y1, z0), (y0, z0), (y1, z1), (y0, z1), so 2 and 3 are the upper ones; the
    // bar relies on this. The shift is built in here: Box(-1, 1, -2, 2) with no y shift and an
    // offset Z of 0.5 gives y of 1, -1, 1, -1 and z of -2.5, -2.5, 1.5, 1.5.
    return {{y1 + dy, y0 + dy, y1 + dy, y0 + dy}, {z0 + dz, z0 + dz, z1 + dz, z1 + dz}};
}

void BKBeamCrossSectionProfile::ExpandSegment(const BKVector& direction, const BKVector& node1,
                                              const BKVector& node2, const BKVector& eccentricity1,
                                              const BKVector& eccentricity2, float factor, bool,
                                              const BKColorLegendInterface* legend,
                                              uint16_t colour1, uint16_t colour2) const
{
    const SegmentFrame frame(direction, node1, node2, eccentricity1, eccentricity2, factor);
    // GetOutline writes without a bound, so kMaxPrisms must cover the largest outline, the 4 walls
    // of the box.
    Prism prisms[kMaxPrisms];
    const int n = GetOutline(prisms);
    for (int i = 0; i < n; ++i)
    {
        BKVector corners[8];
        for (int k = 0; k < 4; ++k)
        {
            const BKVector across = frame.y * prisms[i].y[k] + frame.z * prisms[i].z[k];
            // Corners 0 to 3 lie at the start and 4 to 7 at the end in the same order, so k and 4
            // + k are joined by an edge along the segment.
            corners[k] = frame.start + across;
            corners[4 + k] = frame.end + across;
        }
        BKDrawHexahedronQuads(corners, legend, colour1, colour2);
    }
}

// A radius around the section's origin that encloses the outline: half the diagonal of its
// bounding rectangle plus the distance of the rectangle's centre from the origin. For y from -3 to
// 3 and z from -4 to 4 it is 5. Shifted to y from 0 to 6 it is 5 + 3 = 8, a little more than the
// true 7.2 of the farthest corner. Eccentricities are not part of it.
float BKBeamCrossSectionProfile::GetSize() const
{
    Prism prisms[kMaxPrisms];
    const int n = GetOutline(prisms);
    if (n <= 0)
        return 0.0f;
    // Starts from a real corner and not from zero, so a section shifted away from the origin does
    // not get a rectangle stretched back to it.
    float y0 = prisms[0].y[0], y1 = y0, z0 = prisms[0].z[0], z1 = z0;
    for (int i = 0; i < n; ++i)
    {
        for (int k = 0; k < 4; ++k)
        {
            y0 = std::min(y0, prisms[i].y[k]);
            y1 = std::max(y1, prisms[i].y[k]);
            z0 = std::min(z0, prisms[i].z[k]);
            z1 = std::max(z1, prisms[i].z[k]);
        }
    }
    return std::hypot(y1 - y0, z1 - z0) / 2.0f + std::hypot((y0 + y1) / 2.0f, (z0 + z1) / 2.0f);
}

// The flanges lie inside the height: with height 10 and a bottom thickness of 1 the lower one
// spans z from -5 to -4. The web runs through the full height and overlaps both.
int BKBeamCrossSectionIORH::GetOutline(Prism* out) const
{
    const float h = m_fHeight / 2.0f;
    out[0] = Box(-m_fWidthBottom / 2.0f, m_fWidthBottom / 2.0f, -h, -h + m_fThicknessBottom);
    out[1] = Box(-m_fWidthTop / 2.0f, m_fWidthTop / 2.0f, h - m_fThicknessTop, h);
    out[2] = Box(-m_fThicknessWeb / 2.0f, m_fThicknessWeb / 2.0f, -h, h);
    return 3;
}

int BKBeamCrossSectionBox::GetOutline(Prism* out) const
{
    const float h = m_fHeight / 2.0f;
    const float w = m_fWidth / 2.0f;
    // The side walls take the full height, and the top and bottom walls fit between them without
    // overlap. Width 10 with webs of 1 gives inner = 4, so the sides span 4 to 5 and -5 to -4 and
    // the others -4 to 4.
    const float inner = w - m_fThicknessWebs;
    out[0] = Box(inner, w, -h, h);
    out[1] = Box(-w, -inner, -h, h);
    out[2] = Box(-inner, inner, h - m_fThicknessTop, h);
    out[3] = Box(-inner, inner, -h, -h + m_fThicknessBottom);
    return 4;
}

// Orientation 1 puts the web on the positive y side; any other value puts it on the negative side.
// Flange must make the same choice, or the two would not meet.
BKBeamCrossSectionProfile::Prism BKBeamCrossSectionFlanged::Web() const
{
    const float h = m_fHeight / 2.0f;
    const float w = m_fWidth / 2.0f;
    return m_iOrientation == 1 ? Box(w - m_fThicknessWeb, w, -h, h)
                               : Box(-w, -w + m_fThicknessWeb, -h, h);
}

// Fills the width the web leaves free, so they touch without overlapping. With width 6 and a web
// of 1, the web spans y from -3 to -2 and the flange -2 to 3; for orientation 1 it is 2 to 3 and
// -3 to 2.
BKBeamCrossSectionProfile::Prism BKBeamCrossSectionFlanged::Flange(bool top) const
{
    const float h = m_fHeight / 2.0f;
    const float w = m_fWidth / 2.0f;
    const float z0 = top ? h - m_fThicknessFlange : -h;
    const float z1 = top ? h : -h + m_fThicknessFlange;
    return m_iOrientation == 1 ? Box(-w, w - m_fThicknessWeb, z0, z1)
                               : Box(-w + m_fThicknessWeb, w, z0, z1);
}

int BKBeamCrossSectionL::GetOutline(Prism* out) const
{
    out[0] = Web();
    // The flange is at the bottom; the channel is the same section with a second one at the top.
    out[1] = Flange(false);
    return 2;
}

int BKBeamCrossSectionChannel::GetOutline(Prism* out) const
{
    out[0] = Web();
    out[1] = Flange(true);
    out[2] = Flange(false);
    return 3;
}

int BKBeamCrossSectionBar::GetOutline(Prism* out) const
{
    // A box whose top corners are drawn in: the trapezoid.
    const float h = m_fHeight / 2.0f;
    Prism trapezoid = Box(-m_fWidthBottom / 2.0f, m_fWidthBottom / 2.0f, -h, h);
    const float dy = GetShiftY();
    // These replace values that Box had already shifted, so the shift has to be added again.
    // Bottom width 4 and top width 2 without a shift give y of 2, -2, 1, -1.
    trapezoid.y[2] = m_fWidthTop / 2.0f + dy;
    trapezoid.y[3] = -m_fWidthTop / 2.0f + dy;
    out[0] = trapezoid;
    return 1;
}

int BKBeamCrossSectionUnsymmetricI::GetOutline(Prism* out) const
{
    const float h = m_fHeight / 2.0f;
    out[0] =
        Box(m_fWidthBottomPos - m_fWidthBottom, m_fWidthBottomPos, -h - m_fThicknessBottom, -h);
    // The position is the flange's edge on the larger y side, not its centre: width 4 at position
    // 1 spans y from -3 to 1. The bottom flange uses its position the same way.
    out[1] = Box(m_fWidthTopPos - m_fWidthTop, m_fWidthTopPos, h - m_fThicknessTop, h);
    out[2] = Box(-m_fThicknessWeb / 2.0f, m_fThicknessWeb / 2.0f, -h, h);
    return 3;
}

void BKBeamCrossSectionCylinder::ExpandSegment(const BKVector&, const BKVector& node1,
                                               const BKVector& node2, const BKVector&,
                                               const BKVector&, float, bool smooth,
                                               const BKColorLegendInterface* legend,
                                               uint16_t colour1, uint16_t colour2) const
{
    // Runs from node to node: direction, eccentricities and factor are unnamed because they have
    // no part in it. The ends stay open.
    BKDrawCylinderBetween(node1, node2, m_fOuterDiameter / 2.0f, smooth, kBeamCircleSegments,
                          legend, colour1, colour2, BK_SHAPE_CAP_NONE, BK_SHAPE_CAP_NONE);
}

void BKBeamCrossSectionCone::ExpandSegment(const BKVector&, const BKVector& node1,
                                           const BKVector& node2, const BKVector&, const BKVector&,
                                           float, bool smooth, const BKColorLegendInterface* legend,
                                           uint16_t colour1, uint16_t colour2) const
{
    // The first diameter belongs to node1 and the second to node2, each halved to a radius. This
    // helper takes the segment count before smooth, the reverse of the cylinder's and the pipe's,
    // and since bool and integers convert silently a swap would still compile.
    BKDrawConeBetween(node1, node2, m_fOuterDiameter1 / 2.0f, m_fOuterDiameter2 / 2.0f,
                      kBeamCircleSegments, smooth, legend, colour1, colour2, BK_SHAPE_CAP_NONE,
                      BK_SHAPE_CAP_NONE);
}

void BKBeamCrossSectionPipe::ExpandSegment(const BKVector& direction, const BKVector& node1,
                                           const BKVector& node2, const BKVector& eccentricity1,
                                           const BKVector& eccentricity2, float factor, bool smooth,
                                           const BKColorLegendInterface* legend, uint16_t colour1,
                                           uint16_t colour2) const
{
    // Only the shifted end points are used, as a round section needs no y or z axis.
    // Eccentricities therefore move a pipe, while the section's offsets are not applied here.
    const SegmentFrame frame(direction, node1, node2, eccentricity1, eccentricity2, factor);
    // Both ends get a disk cap, unlike the cylinder and the cone.
    BKDrawPipeBetween(frame.start, frame.end, m_fOuterDiameter / 2.0f, m_fThickness, smooth,
                      kBeamCircleSegments, legend, colour1, colour2, BK_SHAPE_CAP_DISK,
                      BK_SHAPE_CAP_DISK);
}
