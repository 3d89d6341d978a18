#include "XKImageExporter.h"

#include "BKOBackground.h"
#include "BKODrawSettings.h"
#include "BKOQImageExport.h"
#include "BKOQMapXPM2Image.h"
#include "BKOQRGBImage.h"
#include "BKOView.h"
#include "XKView.h"
#include "XKViewports.h"

#include <algorithm>

namespace
{
// Slot of each view index per layout type 1 to 9; -1 past the layout's views.
const int s_aaiSlots[9][4] = {
    {0, -1, -1, -1}, {0, 2, -1, -1}, {0, 1, -1, -1}, {0, 2, 3, -1}, {0, 1, 2, -1},
    {0, 1, 3, -1},   {0, 1, 2, -1},  {0, 1, 2, 3},   {0, 1, 2, 3},
};

int Scaled(int value, double factor)
{
    return static_cast<int>(static_cast<double>(value) * factor);
}
} // namespace

XKImageExporter::XKImageExporter(XKViewports* viewports) : m_pViewports(viewports) {}

XKImageExporter::~XKImageExporter() = default;

bool XKImageExporter::layoutViews(const BKIntPair& size, BKView* const views[4],
                                  BKIntPair regions[4])
{
    BKIntPair window[4];
    for (int i = 0; i < 4; ++i)
        window[i] = views[i] ? views[i]->GetViewportSize() : BKIntPair(0, 0);
    const int w = std::max(window[0].first + window[1].first, window[2].first + window[3].first);
    const int h =
        std::max(window[0].second + window[2].second, window[1].second + window[3].second);
    if (w <= 0 || h <= 0)
        return false;
    const double sx = static_cast<double>(size.first) / w;
    const double sy = static_cast<double>(size.second) / h;
    for (int i = 0; i < 4; ++i)
        regions[i] = BKIntPair(0, 0);
    if (views[0])
        regions[0] = BKIntPair(Scaled(window[0].first, sx), Scaled(window[0].second, sy));
    if (views[1])
        regions[1] =
            BKIntPair(views[0] ? size.first - regions[0].first : Scaled(window[1].first, sx),
                      Scaled(window[1].second, sy));
    if (views[2])
        regions[2] =
            BKIntPair(Scaled(window[2].first, sx),
                      views[0] ? size.second - regions[0].second : Scaled(window[2].second, sy));
    if (views[3])
        regions[3] =
            BKIntPair(views[2]   ? size.first - regions[2].first
                      : views[0] ? size.first - regions[0].first
                                 : Scaled(window[3].first, sx),
                      views[1] ? size.second - regions[1].second : Scaled(window[3].second, sy));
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

    BKView* slotViews[4] = {};
    const int layout = m_pViewports ? m_pViewports->GetLayoutType() : 0;
    if (layout >= 1 && layout <= 9)
        for (int i = 0; i < 4; ++i)
            if (s_aaiSlots[layout - 1][i] >= 0)
                slotViews[s_aaiSlots[layout - 1][i]] = m_pViewports->view(i);
    BKIntPair regions[4];
    if (!layoutViews(*size, slotViews, regions))
        return -1;

    BKQRGBImage parts[4];
    int rendered = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (!slotViews[i])
            continue;
        if (slotViews[i]->HasRenderContext())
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
