#include "XKView.h"

#include "BKOFrameSet.h"
#include "BKONavigationHandler.h"
#include "BKOViewManager.h"

XKView::XKView(int id) : BKView(id) {}

XKView::~XKView() = default;

void XKView::setInitialCamera(const BKViewpoint& viewpoint, float zoom)
{
    m_InitialViewpoint = viewpoint;
    m_fInitialZoom = zoom;
    m_bHasInitialCamera = true;
}

void XKView::ResetView(bool redraw)
{
    BKNavigationHandler* navigation = GetNavigationHandler();
    if (!m_bHasInitialCamera || !navigation || !navigation->SetViewpoint(m_InitialViewpoint))
    {
        BKView::ResetView(redraw);
        return;
    }
    navigation->SetZoomFactor(m_fInitialZoom);
    UpdateClippingAndFrustum(false, false);
    if (redraw)
        RequestRedraw(false);
}

bool XKView::showsFrameSet(int id) const
{
    for (int i = 0; i < GetNumFrameSets(); ++i)
        if (GetFrameSet(i) && GetFrameSet(i)->GetID() == id)
            return true;
    return FindSuperimposedFrameSet(id) >= 0;
}

void XKView::repaintLinkedViews(bool immediate)
{
    RequestRedraw(immediate);
    auto* manager = dynamic_cast<BKViewManager*>(GetViewManager());
    if (!manager)
        return;
    for (int v = 0; v < manager->GetNumViews(); ++v)
    {
        auto* other = dynamic_cast<XKView*>(manager->GetView(v));
        if (!other || other == this)
            continue;
        bool linked = false;
        for (int i = 0; i < GetNumFrameSets() && !linked; ++i)
            linked = GetFrameSet(i) && other->showsFrameSet(GetFrameSet(i)->GetID());
        for (int i = 0; i < GetNumSuperimposedFrameSets() && !linked; ++i)
            linked = other->showsFrameSet(GetSuperimposedFrameSet(i)->GetID());
        if (linked)
            other->RequestRedraw(immediate);
    }
}
