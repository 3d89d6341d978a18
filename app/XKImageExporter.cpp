#include "XKImageExporter.h"

#include "BKOBackground.h"
#include "BKODrawSettings.h"
#include "BKOQImageExport.h"
#include "BKOQMapXPM2Image.h"
#include "BKOQRGBImage.h"
#include "BKOView.h"
#include "XKAPIViewWidget.h"
#include "XKView.h"
#include "XKViewports.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Slot of each view index per layout type 1 to 9; -1 past the layout's views.
const int s_aaiSlots[9][4] = {
    {0, -1, -1, -1}, {0, 2, -1, -1}, {0, 1, -1, -1}, {0, 2, 3, -1}, {0, 1, 2, -1},
    {0, 1, 3, -1},   {0, 1, 2, -1},  {0, 1, 2, 3},   {0, 1, 2, 3},
};

// Gaps across and down in the joined image per layout type 1 to 9.
const int s_aaiGaps[9][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 1},
                             {1, 1}, {1, 1}, {1, 1}, {1, 1}};

// value x target / total cut towards zero, in integers: a view as wide as the row takes the
// whole target, which the double product target / total x total can miss by one.
int Scaled(int value, int target, int total)
{
    return static_cast<int>(static_cast<int64_t>(value) * target / total);
}
} // namespace

XKImageExporter::XKImageExporter(XKViewports* viewports) : m_pViewports(viewports) {}

XKImageExporter::~XKImageExporter() = default;

BKIntPair XKImageExporter::joinedSize(int layout, const BKIntPair& size, int gap)
{
    if (layout < 1 || layout > 9)
        return size;
    const int* gaps = s_aaiGaps[layout - 1];
    return BKIntPair(size.first + gaps[0] * gap, size.second + gaps[1] * gap);
}

bool XKImageExporter::layoutViews(const BKIntPair& size, BKView* const views[4],
                                  BKIntPair regions[4])
{
    BKIntPair window[4];
    bool filled[4];
    for (int i = 0; i < 4; ++i)
    {
        filled[i] = views[i] != nullptr;
        window[i] = views[i] ? views[i]->GetViewportSize() : BKIntPair(0, 0);
    }
    return layoutWindows(size, window, filled, regions);
}

bool XKImageExporter::layoutWindows(const BKIntPair& size, const BKIntPair windows[4],
                                    const bool filled[4], BKIntPair regions[4])
{
    const auto widthOf = [&](int i) { return filled[i] ? windows[i].first : 0; };
    const auto heightOf = [&](int i) { return filled[i] ? windows[i].second : 0; };
    const int w = std::max(widthOf(0) + widthOf(1), widthOf(2) + widthOf(3));
    const int h = std::max(heightOf(0) + heightOf(2), heightOf(1) + heightOf(3));
    if (w <= 0 || h <= 0)
        return false;
    for (int i = 0; i < 4; ++i)
        regions[i] = BKIntPair(0, 0);
    if (filled[0])
        regions[0] =
            BKIntPair(Scaled(widthOf(0), size.first, w), Scaled(heightOf(0), size.second, h));
    if (filled[1])
        regions[1] =
            BKIntPair(filled[0] ? size.first - regions[0].first : Scaled(widthOf(1), size.first, w),
                      Scaled(heightOf(1), size.second, h));
    if (filled[2])
        regions[2] = BKIntPair(Scaled(widthOf(2), size.first, w),
                               filled[0] ? size.second - regions[0].second
                                         : Scaled(heightOf(2), size.second, h));
    if (filled[3])
        regions[3] = BKIntPair(filled[2]   ? size.first - regions[2].first
                               : filled[0] ? size.first - regions[0].first
                                           : Scaled(widthOf(3), size.first, w),
                               filled[1] ? size.second - regions[1].second
                                         : Scaled(heightOf(3), size.second, h));
    return true;
}

bool XKImageExporter::renderView(BKRGBImage& image, BKView* view, const BKIntPair& size,
                                 const BKRGBColor* textColor, const BKRGBColor* backgroundColor,
                                 BKString* errorText)
{
    if (!view || !view->HasRenderContext())
        return false;
    // Rendering a large image off screen takes a while.
    BKQWaitCursor wait;
    BKBackground* background = view->GetBackground();
    BKDrawSettings* draw = view->GetViewSettings()->GetDrawSettings();
    const BKBackground saved(*background);
    const BKRGBColor savedText = draw->GetTextColor();
    const bool border = view->GetShowActiveBorder();
    if (textColor)
        draw->SetTextColor(*textColor);
    if (backgroundColor)
        background->SetColor(*backgroundColor);
    view->SetShowActiveBorder(false);

    BKQRGBImage rendered;
    const bool ok =
        BKQRenderViewOffScreen(rendered, *view, &size, errorText, true) && image.Assign(rendered);

    background->SetType(saved.GetType());
    background->SetCenterColor(saved.GetCenterColor());
    background->SetTopLeftColor(saved.GetTopLeftColor());
    background->SetTopRightColor(saved.GetTopRightColor());
    background->SetBottomLeftColor(saved.GetBottomLeftColor());
    background->SetBottomRightColor(saved.GetBottomRightColor());
    view->SetShowActiveBorder(border);
    draw->SetTextColor(savedText);
    view->RequestRedraw(false);
    return ok;
}

int XKImageExporter::exportImage(BKRGBImage* image, const BKIntPair* size, int gap,
                                 const BKRGBColor* textColor, const BKRGBColor* backgroundColor,
                                 BKString* errorText)
{
    const auto fail = [&](const char16_t* message)
    {
        if (errorText)
            *errorText = BKString(message);
        return -1;
    };
    if (!image)
        return fail(u"Invalid image: None provided!");
    if (!size)
        return fail(u"Invalid image size: None provided!");
    if (!size->IsDefined())
        return fail(u"Invalid image size: Undefined!");
    if (size->IsZero())
        return fail(u"Invalid image size: Is zero!");

    // A viewport that shows no case takes its place in the picture as what it shows: its
    // fill, or the export's background colour.
    BKView* slotViews[4] = {};
    const XKAPIViewWidget* slotWidgets[4] = {};
    BKIntPair windows[4];
    bool filled[4] = {};
    const int layout = m_pViewports ? m_pViewports->GetLayoutType() : 0;
    if (layout >= 1 && layout <= 9)
        for (int i = 0; i < 4; ++i)
        {
            const int slot = s_aaiSlots[layout - 1][i];
            const XKAPIViewWidget* widget = slot >= 0 ? m_pViewports->viewWidget(i) : nullptr;
            if (!widget)
                continue;
            slotWidgets[slot] = widget;
            slotViews[slot] = widget->view();
            windows[slot] = slotViews[slot] ? slotViews[slot]->GetViewportSize()
                                            : BKIntPair(widget->width(), widget->height());
            filled[slot] = true;
        }
    BKIntPair regions[4];
    if (!layoutWindows(*size, windows, filled, regions))
        return -1;

    BKQRGBImage parts[4];
    int rendered = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (!filled[i])
            continue;
        if (!slotViews[i])
        {
            const QColor fill = slotWidgets[i]->fillColor();
            if (parts[i].Alloc(regions[i].first, regions[i].second, false))
                parts[i].Fill(backgroundColor ? *backgroundColor
                                              : BKRGBColor(static_cast<uint8_t>(fill.red()),
                                                           static_cast<uint8_t>(fill.green()),
                                                           static_cast<uint8_t>(fill.blue())));
        }
        else if (slotViews[i]->HasRenderContext())
        {
            BKString error;
            if (!renderView(parts[i], slotViews[i], regions[i], textColor, backgroundColor, &error))
            {
                if (errorText)
                    *errorText = *errorText + error;
                return -1;
            }
            ++rendered;
        }
        else if (parts[i].Alloc(regions[i].first, regions[i].second, false))
            parts[i].Fill(BKRGBColor(128, 128, 128));
    }
    if (rendered == 0)
        return 0;

    const BKRGBColor black(0, 0, 0);
    const auto beside = [&](int a, int b) { return parts[a].Append(parts[b], true, gap, black); };
    const auto below = [&](int a, int b) { return parts[a].Append(parts[b], false, gap, black); };
    bool joined = true;
    switch (layout)
    {
    case 2:
        joined = below(0, 2);
        break;
    case 3:
        joined = beside(0, 1);
        break;
    case 4:
        joined = beside(2, 3) && below(0, 2);
        break;
    case 5:
        joined = beside(0, 1) && below(0, 2);
        break;
    case 6:
        joined = below(1, 3) && beside(0, 1);
        break;
    case 7:
        joined = below(0, 2) && beside(0, 1);
        break;
    case 8:
    case 9:
        joined = beside(0, 1) && beside(2, 3) && below(0, 2);
        break;
    default:
        break;
    }
    if (!joined || !image->Assign(parts[0]))
        return -1;
    return rendered;
}
