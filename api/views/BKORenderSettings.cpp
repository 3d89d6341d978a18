#include "BKORenderSettings.h"

#include "BKODrawContext.h"
#include "BKORenderContextWin.h"

BKRenderSettings::BKRenderSettings()
    : m_bDithering(true), m_bUseZBuffer(true), m_bFastTransparency(false), m_bPolygonOffset(false),
      m_bByteNormals(true), m_bReserved(false), m_bLinesOneAtATime(false),
      m_bFinishAfterDrawing(false), m_bFastSingleFrame(false), m_iReservedCount(60000),
      m_bAutoDetectRenderer(true)
{
    SetClassName("BKRenderSettings");
}

void BKRenderSettings::Apply(BKDrawContext& dc) const
{
    dc.SetDither(m_bDithering);
    dc.SetDepthTest(m_bUseZBuffer);
}

void BKRenderSettings::AutoDetect(const BKRenderContext& rc)
{
    if (m_bAutoDetectRenderer)
        ApplyDriverRules(rc.GetGLVendorString(), rc.GetGLRendererString());
}

namespace
{
bool Contains(const BKString& text, const char16_t* part)
{
    return !text.IsEmpty() && text.Find(BKString(part), 0, true, false) >= 0;
}

// Known drivers: a rule holds when the vendor and every renderer text are found anywhere in
// their strings, in any case.
struct DriverRule
{
    const char16_t* vendor;
    const char16_t* renderer[2];
    bool finish; // else byte normals off
};

constexpr DriverRule kDriverRules[] = {
    {u"3dlabs", {nullptr, nullptr}, false},
    {u"nvidia", {u"geforce", u"go"}, true},
    {u"ATI Technologies", {u"Fire GL", nullptr}, false},
    {u"s3 incorporated", {nullptr, nullptr}, false},
    {u"Intergraph Corporation", {u"wcgdrv", nullptr}, false},
};
} // namespace

void BKRenderSettings::ApplyDriverRules(const BKString& vendor, const BKString& renderer)
{
    for (const DriverRule& rule : kDriverRules)
    {
        bool holds = Contains(vendor, rule.vendor);
        for (const char16_t* part : rule.renderer)
            holds = holds && (!part || Contains(renderer, part));
        if (!holds)
            continue;
        if (rule.finish)
            m_bFinishAfterDrawing = true;
        else
            m_bByteNormals = false;
    }
}
