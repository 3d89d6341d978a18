// The application's view: a library view with the home camera of its case, the navigation
// mode the widget's wheel and zoom codes follow, and the repaint of the views that show the
// same cases.
#pragma once

#include "BKOView.h"
#include "BKOViewpoint.h"

class XKView : public BKView
{
public:
    explicit XKView(int id);
    ~XKView() override;

    // 0 zoom, 1 walk.
    int navigationMode() const { return m_iNavigationMode; }
    void setNavigationMode(int mode) { m_iNavigationMode = mode; }
    // The camera that the view returns to on a reset.
    void setInitialCamera(const BKViewpoint& viewpoint, float zoom);
    bool hasInitialCamera() const { return m_bHasInitialCamera; }
    // To the home camera once there is one; before that the library's fit to the model.
    void ResetView(bool redraw) override;
    // This view and every view of the manager that shows one of its cases.
    void repaintLinkedViews(bool immediate);

private:
    bool showsFrameSet(int id) const;

    int m_iNavigationMode = 0;
    bool m_bHasInitialCamera = false;
    BKViewpoint m_InitialViewpoint;
    float m_fInitialZoom = 1.0f;
};
