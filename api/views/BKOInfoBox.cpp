#include "BKOInfoBox.h"

#include "BKOBitmapFont.h"
#include "BKODrawContext.h"
#include "BKOUtils.h"

#include <GL/gl.h>

namespace
{
const char16_t* const kResultLabels[4] = {u"Frin:", u"Cont:", u"Vec:", u"Disp:"};
constexpr char16_t kWrapOpen[] = u"{{WRAP";
constexpr char16_t kWrapClose[] = u"}}";
constexpr int kWrapOpenLength = 6;
constexpr int kWrapCloseLength = 2;

void Append(BKStringArray& array, const BKString& text)
{
    array.SetGrow(array.GetCount(), text);
}

int Max(int a, int b)
{
    return a > b ? a : b;
}

class BitmapFontMeasure : public BKTextMeasure
{
public:
    explicit BitmapFontMeasure(BKBitmapFont& font) : m_font(font) {}
    int GetTextWidth(const BKString& text) override { return m_font.GetTextWidth(text); }

private:
    BKBitmapFont& m_font;
};

void SetColor(const BKRGBColor& c)
{
    glColor3ub(c.r, c.g, c.b);
}

BKString Today()
{
    BKDateTime now;
    BKGetDateTime(now, true);
    return BKString::Formatted(u"%04d-%02d-%02d", now.iYear, now.iMonth, now.iDay);
}
} // namespace

BKInfoBox::BKInfoBox()
    : m_bShow(true), m_bShowAppName(true), m_bShowViewTitle(true), m_bShowModelNames(true),
      m_bShowDatabaseName(true), m_bShowAnalysisTitle(true), m_bShowCustom1(false),
      m_bShowCustom2(false), m_bShowResultNames(true), m_bShowResultInfo(false), m_bShowIds(false),
      m_bTransparent(true), m_iWidth(160), m_bAutoWidth(true), m_bUserMode(false),
      m_bUserModeDateAndTime(false), m_aucBackgroundColor{}
{
    SetClassName("BKInfoBox");
    ResetColors();
}

void BKInfoBox::SetCustomText(const BKString& text)
{
    m_aCustomText.Free();
    if (!text.IsEmpty())
        m_aCustomText.AddTokens(text, BKString(u"\n"), false, true);
    Notify();
}

BKString BKInfoBox::GetCustomText() const
{
    return m_aCustomText.Join(BKString(u"\n"));
}

void BKInfoBox::ResetColors()
{
    const uint8_t background[4] = {0, 0, 200, 170};
    for (int k = 0; k < 4; ++k)
        m_aucBackgroundColor[k] = background[k];
    m_BorderColor = BKRGBColor(50, 200, 255);
    m_HeaderColor = BKRGBColor(50, 200, 255);
    m_TextColor = BKRGBColor(255, 255, 255);
    Notify();
}

void BKInfoBox::UpdateTexts(const BKInfoBoxSource& source)
{
    m_sViewTitle = source.GetViewTitle();
    m_sAppName = source.GetApplicationName();
    m_aModelLines.Free();
    m_aResultLabels.Free();
    m_aResultNames.Free();
    m_aResultInfo.Free();
    // A view whose case went away must not go on naming its database.
    m_sDatabaseName = BKString();
    m_sAnalysisTitle = BKString();
    if (!source.HasDatabase())
        return;
    m_sDatabaseName = source.GetDatabaseName();
    m_sAnalysisTitle = source.GetAnalysisTitle();
    for (int i = 0; i < source.GetNumModels(); ++i)
    {
        const BKInfoBoxModel model = source.GetModel(i);
        BKString line;
        if (m_bShowIds)
            line = BKString::Formatted(u"[%d] ", model.id);
        if (model.named)
            line += model.name;
        if (!line.IsBlank())
            Append(m_aModelLines, line);
    }
    for (int i = 0; i < source.GetNumResults(); ++i)
    {
        const BKInfoBoxResult result = source.GetResult(i);
        if (result.kind < 0 || result.kind > 3)
            continue;
        BKString name;
        if (m_bShowIds)
            name = BKString::Formatted(u"[%d] ", result.id);
        name += result.named ? result.name : BKString(u"???");
        BKString info;
        if (result.named && result.hasRange)
            info = BKString::Formatted(u"min: %s  max: %s", result.minimum.GetText(),
                                       result.maximum.GetText());
        Append(m_aResultLabels, BKString(kResultLabels[result.kind]));
        Append(m_aResultNames, name);
        Append(m_aResultInfo, info);
    }
}

int BKInfoBox::CountNormalLines() const
{
    int n = m_bShowAppName ? 1 : 0;
    const bool shown[5] = {m_bShowViewTitle, m_bShowDatabaseName, m_bShowAnalysisTitle,
                           m_bShowCustom1, m_bShowCustom2};
    const BKString* texts[5] = {&m_sViewTitle, &m_sDatabaseName, &m_sAnalysisTitle, &m_sCustom1,
                                &m_sCustom2};
    for (int k = 0; k < 5; ++k)
        if (shown[k] && !texts[k]->IsBlank())
            ++n;
    if (m_bShowModelNames)
        n += m_aModelLines.GetCount();
    if (m_bShowResultNames)
        n += m_aResultNames.GetCount();
    if (m_bShowResultInfo)
        n += m_aResultInfo.GetCount();
    return n;
}

int BKInfoBox::ComputeContentWidth(BKTextMeasure& measure) const
{
    const int label = measure.GetTextWidth(BKString(u"Cont:")) + 3;
    int e = 0;
    if (m_bShowAppName)
    {
        const int w =
            measure.GetTextWidth(m_sAppName) + measure.GetTextWidth(BKString(u"  2001-08-29 "));
        e = Max(e, w < 1 ? 0 : w);
    }
    if (m_bShowViewTitle)
        e = Max(e, measure.GetTextWidth(m_sViewTitle));
    if (m_bShowDatabaseName)
        e = Max(e, measure.GetTextWidth(m_sDatabaseName) + label);
    if (m_bShowAnalysisTitle)
        e = Max(e, measure.GetTextWidth(m_sAnalysisTitle) + label);
    if (m_bShowModelNames)
        for (int i = 0; i < m_aModelLines.GetCount(); ++i)
            e = Max(e, measure.GetTextWidth(m_aModelLines[i]) + label);
    if (m_bShowResultNames)
        for (int i = 0; i < m_aResultNames.GetCount(); ++i)
            e = Max(e, measure.GetTextWidth(m_aResultNames[i]) + label);
    if (m_bShowCustom1)
        e = Max(e, measure.GetTextWidth(m_sCustom1));
    if (m_bShowCustom2)
        e = Max(e, measure.GetTextWidth(m_sCustom2));
    if (m_bShowResultInfo && m_aResultInfo.GetCount() > 0)
        e = Max(e, measure.GetTextWidth(BKString(u"min: 0.000000000  max: 0.000000000")) + label);
    return e;
}

bool BKInfoBox::ComputeLayout(int width, int height, int lineHeight, BKTextMeasure* measure,
                              BKIntRect& box, BKIntRect& text) const
{
    if (width / 2 < m_iWidth)
        return false;
    int n = 0;
    int boxWidth = m_iWidth;
    if (!m_bUserMode)
    {
        n = CountNormalLines();
        if (m_bAutoWidth && measure)
            boxWidth = Max(m_iWidth, ComputeContentWidth(*measure) + 10);
    }
    else
    {
        n = m_aCustomText.GetCount() + (m_bShowAppName ? 1 : 0);
        if (m_bAutoWidth && measure)
        {
            // Wrap lines follow the final width, so they are counted after the widest of
            // the other lines is known.
            int e = 0;
            for (int i = 0; i < m_aCustomText.GetCount(); ++i)
            {
                if (FindWrapToken(m_aCustomText[i], nullptr))
                    continue;
                int w = measure->GetTextWidth(m_aCustomText[i]);
                if (i == 0 && m_bUserModeDateAndTime)
                    w += measure->GetTextWidth(BKString(u"0000-00-00"));
                e = Max(e, w);
            }
            boxWidth = Max(m_iWidth, e + 10);
            for (int i = 0; i < m_aCustomText.GetCount(); ++i)
                if (FindWrapToken(m_aCustomText[i], nullptr))
                    n += CountWrappedLines(m_aCustomText[i], boxWidth - 6, *measure) - 1;
        }
    }
    if (height / 2 < static_cast<int64_t>(n) * lineHeight)
        return false;
    // The rows fill the text rectangle from the ascent of the first to the descent of the
    // last (the line gap of the last row falls away), so that the margins above and below
    // them are the same; a box wider than the view is narrowed to it.
    const int rows = Max(0, n * lineHeight - 1 + HeaderGap());
    box.x1 = width - 3;
    box.x0 = Max(3, box.x1 - boxWidth);
    box.y0 = 2;
    box.y1 = box.y0 + rows + 6;
    text.Set(box.x0 + 3, box.y0 + 3, box.x1 - 3, box.y1 - 3);
    return true;
}

int BKInfoBox::HeaderGap() const
{
    return !m_bUserMode && (m_bShowAppName || m_bShowViewTitle) ? 2 : 0;
}

bool BKInfoBox::FindWrapToken(const BKString& line, int* maxRows)
{
    const int open = line.Find(BKString(kWrapOpen));
    const int close = open < 0 ? -1 : line.Find(BKString(kWrapClose), open + kWrapOpenLength);
    if (close < 0)
        return false;
    if (maxRows)
    {
        const BKString inner = line.Mid(open + kWrapOpenLength, close - open - kWrapOpenLength);
        *maxRows = inner.IsNumber() ? inner.ToInt(-1) : -1;
    }
    return true;
}

BKString BKInfoBox::StripWrapTokens(const BKString& line)
{
    BKString out = line;
    for (;;)
    {
        const int open = out.Find(BKString(kWrapOpen));
        const int close = open < 0 ? -1 : out.Find(BKString(kWrapClose), open + kWrapOpenLength);
        if (close < 0)
            return out;
        out = out.Left(open) + out.Mid(close + kWrapCloseLength);
    }
}

void BKInfoBox::WrapText(const BKString& line, int width, BKTextMeasure& measure,
                         BKStringArray& rows)
{
    rows.Free();
    int maxRows = -1;
    FindWrapToken(line, &maxRows);
    const BKString text = StripWrapTokens(line);
    const int n = text.GetLength();
    const BKString dots(u"...");
    const BKString hyphen(u"-");
    int start = 0;
    while (start < n)
    {
        const bool last = maxRows > 0 && rows.GetCount() + 1 >= maxRows;
        const BKString& tail = last ? dots : BKString();
        // The longest row from start that stays below the width; always one character.
        int count = 1;
        while (start + count < n && measure.GetTextWidth(text.Mid(start, count + 1) + tail) < width)
            ++count;
        BKString row = text.Mid(start, count);
        if (last)
        {
            if (start + count < n)
                row += dots;
            Append(rows, row);
            return;
        }
        if (start + count < n && count > 1 && text.GetText()[start + count - 1] != u' ')
        {
            --count;
            row = text.Mid(start, count) + hyphen;
        }
        Append(rows, row);
        start += count;
    }
    if (rows.GetCount() == 0)
        Append(rows, BKString());
}

int BKInfoBox::CountWrappedLines(const BKString& line, int width, BKTextMeasure& measure)
{
    BKStringArray rows;
    WrapText(line, width, measure, rows);
    return rows.GetCount();
}

void BKInfoBox::Draw(BKDrawContext& dc) const
{
    BKBitmapFont* font = dc.GetFont(0);
    if (!font)
        return;
    const int lineHeight = font->GetTextHeight(BKString(u"A")) + 1;
    BitmapFontMeasure measure(*font);
    BKIntPair size;
    dc.GetViewportSize(size);
    BKIntRect box;
    BKIntRect text;
    if (!ComputeLayout(size.first, size.second, lineHeight, &measure, box, text))
        return;
    dc.SetDepthTest(false);
    dc.SetDepthMask(false);
    dc.SetLighting(false);
    dc.SetBlending(m_bTransparent);
    dc.SetLineWidth(1);
    dc.SetLineSmooth(false);
    const bool overlay = dc.BeginOverlayPixels();
    glLoadIdentity();
    if (m_bTransparent)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(m_aucBackgroundColor[0], m_aucBackgroundColor[1], m_aucBackgroundColor[2],
               m_aucBackgroundColor[3]);
    glRecti(box.x0, box.y0, box.x1, box.y1);
    dc.SetBlending(false);
    SetColor(m_BorderColor);
    glBegin(GL_LINE_LOOP);
    glVertex2f(box.x0 + 0.5f, box.y0 + 0.5f);
    glVertex2f(box.x1 - 0.5f, box.y0 + 0.5f);
    glVertex2f(box.x1 - 0.5f, box.y1 - 0.5f);
    glVertex2f(box.x0 + 0.5f, box.y1 - 0.5f);
    glEnd();
    if (m_bUserMode)
        DrawUserMode(*font, text, lineHeight);
    else
        DrawNormal(*font, text, lineHeight);
    dc.SetDepthTest(true);
    dc.SetDepthMask(true);
    if (overlay)
        dc.EndOverlay();
}

void BKInfoBox::DrawNormal(BKBitmapFont& font, const BKIntRect& text, int lineHeight) const
{
    const float left = static_cast<float>(text.x0);
    const float right = static_cast<float>(text.x1);
    const int textWidth = text.x1 - text.x0;
    float y = static_cast<float>(text.y1 - font.GetAscent());
    SetColor(m_HeaderColor);
    if (m_bShowAppName)
    {
        font.DrawTextAt(left, y, m_sAppName);
        font.DrawTextAligned(right, y, Today(), 3, 3, -1, nullptr, false, false);
        y -= lineHeight;
    }
    if (m_bShowViewTitle && !m_sViewTitle.IsBlank())
    {
        font.DrawTextFitted(left, y, m_sViewTitle, textWidth, false);
        y -= lineHeight;
    }
    y -= HeaderGap();
    SetColor(m_TextColor);
    const BKString* customs[2] = {&m_sCustom1, &m_sCustom2};
    const bool customShown[2] = {m_bShowCustom1, m_bShowCustom2};
    for (int k = 0; k < 2; ++k)
    {
        if (customShown[k] && !customs[k]->IsBlank())
        {
            font.DrawTextFitted(left, y, *customs[k], textWidth, false);
            y -= lineHeight;
        }
    }
    const int labelWidth = font.GetTextWidth(BKString(u"Cont:")) + 3;
    const float valueX = left + labelWidth;
    const int valueWidth = textWidth - labelWidth;
    auto row = [&](const char16_t* label, const BKString& value)
    {
        if (label)
            font.DrawTextAt(left, y, BKString(label));
        font.DrawTextFitted(valueX, y, value, valueWidth, false);
        y -= lineHeight;
    };
    if (m_bShowDatabaseName && !m_sDatabaseName.IsBlank())
        row(u"DB:", m_sDatabaseName);
    if (m_bShowAnalysisTitle && !m_sAnalysisTitle.IsBlank())
        row(u"AT:", m_sAnalysisTitle);
    if (m_bShowModelNames)
        for (int i = 0; i < m_aModelLines.GetCount(); ++i)
            row(i == 0 ? u"Mod:" : nullptr, m_aModelLines[i]);
    // A result shows on the rows of its name and range; with neither it has no row to label.
    for (int i = 0; i < m_aResultLabels.GetCount() && (m_bShowResultNames || m_bShowResultInfo);
         ++i)
    {
        font.DrawTextAt(left, y, m_aResultLabels[i]);
        if (m_bShowResultNames)
            row(nullptr, m_aResultNames[i]);
        if (m_bShowResultInfo && i < m_aResultInfo.GetCount())
            row(nullptr, m_aResultInfo[i]);
    }
}

void BKInfoBox::DrawUserMode(BKBitmapFont& font, const BKIntRect& text, int lineHeight) const
{
    const float left = static_cast<float>(text.x0);
    const float right = static_cast<float>(text.x1);
    const float top = static_cast<float>(text.y1 - font.GetAscent());
    BitmapFontMeasure measure(font);
    float y = top;
    for (int i = 0; i < m_aCustomText.GetCount(); ++i)
    {
        SetColor(i == 0 && m_bShowAppName ? m_HeaderColor : m_TextColor);
        const BKString& line = m_aCustomText[i];
        if (FindWrapToken(line, nullptr))
        {
            BKStringArray rows;
            WrapText(line, text.x1 - text.x0, measure, rows);
            for (int r = 0; r < rows.GetCount(); ++r)
            {
                font.DrawTextAt(left, y, rows[r]);
                y -= lineHeight;
            }
        }
        else
        {
            font.DrawTextFitted(left, y, line, text.x1 - text.x0, false);
            y -= lineHeight;
        }
        if (i == 0 && m_bShowAppName)
            y -= lineHeight;
    }
    if (m_bUserModeDateAndTime)
    {
        SetColor(m_HeaderColor);
        BKDateTime now;
        BKGetDateTime(now, true);
        font.DrawTextAligned(right, top, Today(), 3, 3, -1, nullptr, false, false);
        font.DrawTextAligned(right, top - lineHeight,
                             BKString::Formatted(u"%02d:%02d", now.iHour, now.iMinute), 3, 3, -1,
                             nullptr, false, false);
    }
}
