// What the off-screen image exporter needs of a view: the view lends its draw context to
// the exporter's render context for the length of an export. The library's view
// implements it.
#pragma once

#include "BKOValues.h"

class BKDrawContext;
class BKRenderContext;

class BKExportableView
{
public:
    virtual ~BKExportableView() = default;

    virtual BKDrawContext* GetDrawContext() = 0;
    // Viewport width and height in pixels.
    virtual BKIntPair GetViewportSize() const = 0;
    // Stores the viewport for the next draw.
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    // Hands the render context (or none) to the draw context and enables the flipbook in it
    // exactly when the view's flipbook setting is on and the context can hold it; returns
    // the previous render context.
    virtual BKRenderContext* SetRenderContext(BKRenderContext* rc) = 0;
    // One complete draw into the current render context; false when nothing was drawn.
    virtual bool Draw(bool noSwap, bool strict) = 0;
    // Takes a new modification stamp, so that cached flipbook frames are stale.
    virtual unsigned int UpdateStamp() = 0;
    // The view's animation control discards its cached flipbook frames.
    virtual void ResetFlipbookAnimation() = 0;
    // Colours of texts written over the view.
    virtual BKRGBColor GetBackgroundColor() const = 0;
    virtual BKRGBColor GetTextColor() const = 0;
};
