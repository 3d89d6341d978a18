#include "BKOBeamCrossSection.h"

#include "BKOString.h"

#include <new>

BKFloatArray* BKBeamCrossSection::GetParameters() const
{
    Parameter parameters[kMaxParameters];
    const int n = GetShapeParametersConst(parameters);
    auto* values = new (std::nothrow) BKFloatArray;
    if (!values || !values->Alloc(n, -1, true))
    {
        delete values;
        return nullptr;
    }
    for (int i = 0; i < n; ++i)
        (*values)[i] = parameters[i].value ? *parameters[i].value
                                           : static_cast<float>(*parameters[i].intValue);
    return values;
}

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
    return value > -2147483648.0f && value < 2147483648.0f ? static_cast<int32_t>(value) : 0;
}
} // namespace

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
    Parameter parameters[kMaxParameters];
    return GetShapeParametersConst(parameters);
}

namespace
{
template <size_t N>
int Fill(BKBeamCrossSection::Parameter* out, const BKBeamCrossSection::Parameter (&list)[N])
{
    for (size_t i = 0; i < N; ++i)
        out[i] = list[i];
    return static_cast<int>(N);
}
} // namespace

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
