// The library's view as the Qt glue's view seams see it.
#pragma once

#include "BKOQ3DConnexion3DMouseHandler.h"

class BKView;

// The 3D mouse moves the camera of the view.
class BKQ3DMouseViewAdapter : public BKQ3DMouseView
{
public:
    explicit BKQ3DMouseViewAdapter(BKView& view) : m_view(view) {}

    BKNavigationHandler* GetNavigationHandler() override;
    bool ComputeBoundingBox(BKBoundingBox& box, bool option, bool applyModelScale,
                            bool withMirrorCopies) const override;
    void ResetView(bool redraw) override;
    void RequestRedraw(bool now) override;

private:
    BKView& m_view;
};
