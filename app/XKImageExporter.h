// Renders the views the viewports show, one to four, into one image: the requested size is
// shared out by the views' window sizes, each view is rendered off screen into its region
// and the regions are joined in the arrangement of the layout with a gap between them.
#pragma once

#include "BKOString.h"
#include "BKOValues.h"

class BKRGBImage;
class BKView;
class XKViewports;

class XKImageExporter
{
public:
    explicit XKImageExporter(XKViewports* viewports);
    virtual ~XKImageExporter();

    // The number of views rendered; 0 when no view of the layout has a render context (the
    // image is left alone), -1 on failure with the reason in errorText when given.
    int exportImage(BKRGBImage* image, const BKIntPair* size, int gap, const BKRGBColor* textColor,
                    const BKRGBColor* backgroundColor, BKString* errorText);
    // The size of the joined image of a layout (type 1 to 9) for the requested size: larger by
    // the gap once across for views beside each other and once down for views below others.
    static BKIntPair joinedSize(int layout, const BKIntPair& size, int gap);
    // Region sizes of the four slots (top left, top right, bottom left, bottom right) from
    // the views' window sizes; false when the slots span no area.
    static bool layoutViews(const BKIntPair& size, BKView* const views[4], BKIntPair regions[4]);
    // The same from the slots' window sizes; a slot counts only when filled.
    static bool layoutWindows(const BKIntPair& size, const BKIntPair windows[4],
                              const bool filled[4], BKIntPair regions[4]);
    // The view alone at the size, in the colours when given; the view is left as it was.
    static bool renderView(BKRGBImage& image, BKView* view, const BKIntPair& size,
                           const BKRGBColor* textColor, const BKRGBColor* backgroundColor,
                           BKString* errorText);

private:
    XKViewports* m_pViewports;
};
