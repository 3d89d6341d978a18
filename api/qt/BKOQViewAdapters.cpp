/*
 * Forwards the 3D mouse's calls with unchanged arguments to the view. The adapter holds that view
 * by reference and does not own it, so the view must outlive it.
 */
#include "BKOQViewAdapters.h"

#include "BKOView.h"

BKNavigationHandler* BKQ3DMouseViewAdapter::GetNavigationHandler()
{
    return m_view.GetNavigationHandler();
}

bool BKQ3DMouseViewAdapter::ComputeBoundingBox(BKBoundingBox& box, bool option,
                                               bool applyModelScale, bool withMirrorCopies) const
{
    return m_view.ComputeBoundingBox(box, option, applyModelScale, withMirrorCopies);
}

void BKQ3DMouseViewAdapter::ResetView(bool redraw)
{
    m_view.ResetView(redraw);
}

void BKQ3DMouseViewAdapter::RequestRedraw(bool now)
{
    m_view.RequestRedraw(now);
}
