// The application's view: a library view with the home camera of its case, the navigation
// mode the widget's wheel and zoom codes follow, and the repaint of the views that show the
// same cases.
#pragma once

#include "BKOSelection.h"
#include "BKOView.h"
#include "BKOViewpoint.h"
#include "XKCaseInfo.h"

#include <QMap>

class BKFrameSet;

// The nearest hit of a pick over the view's current frame and its superimposed frame sets.
struct XKViewHit
{
    BKPickItem item;
    // The frame set and frame that gave the hit; null without one.
    BKFrameSet* frameSet = nullptr;
    int frameIndex = -1;

    bool isHit() const { return frameSet != nullptr; }
};

class XKView : public BKView
{
public:
    explicit XKView(int id);
    ~XKView() override;

    // 0 zoom, 1 walk.
    int navigationMode() const { return m_iNavigationMode; }
    void setNavigationMode(int mode) { m_iNavigationMode = mode; }
    bool isSpinning() const { return m_bSpinning; }
    void setSpinning(bool on) { m_bSpinning = on; }
    // Each rotation drag first places the rotation point on the model under the centre.
    bool isAutomaticRotationPoint() const { return m_bAutomaticRotationPoint; }
    void setAutomaticRotationPoint(bool on) { m_bAutomaticRotationPoint = on; }
    // The rotation point at the mean of the hits of five probes around the viewport centre;
    // unchanged when none hits.
    void computeAutomaticRotationPoint();
    // A mouse drag at the window point (y downward): continues the navigation that the press
    // began; the first move of a rotation places the automatic rotation point.
    void navigationMove(int x, int y);
    void navigationEnd();
    // Picks at the window point without selecting: the current frame set's current frame,
    // then every superimposed frame set at that frame index (frame 0 where it has fewer
    // frames). The nearest hit wins; false when nothing was hit.
    bool pickNearest(int x, int y, int pickMode, XKViewHit& hit);
    // The camera that the view returns to on a reset.
    void setInitialCamera(const BKViewpoint& viewpoint, float zoom);
    bool hasInitialCamera() const { return m_bHasInitialCamera; }
    // To the home camera once there is one; before that the library's fit to the model.
    void ResetView(bool redraw) override;
    // This view and every view of the manager that shows one of its cases.
    void repaintLinkedViews(bool immediate);
    // Whether the view shows or superimposes the frame set (case) of the id.
    bool showsFrameSet(int id) const;
    // Switches between perspective and parallel projection keeping the camera and the model's
    // size on the screen: new near and far planes and frustum, the zoom that shows the height
    // of before at the model's centre, a redraw when asked. Nothing when the projection is
    // already so.
    void setPerspective(bool on, bool redraw);
    // The view's own title, or when that is blank the name of its current case in the
    // application's case list; then " + name" for every superimposed case with a name.
    // Empty when both are blank.
    BKString GetTitle() const override;
    // The same title from the given case list.
    BKString titleFromCases(const QMap<int, XKCaseInfo>& cases) const;

private:
    // Half the height the view shows at the depth of the model's centre, in model units;
    // false without a model or, in perspective, when the centre is not beyond the near plane.
    bool halfHeightAtModel(float& half) const;

    bool m_bNavigationStarted = false;
    bool m_bAutomaticRotationPoint = false;
    bool m_bSpinning = false;
    int m_iNavigationMode = 0;
    bool m_bHasInitialCamera = false;
    BKViewpoint m_InitialViewpoint;
    float m_fInitialZoom = 1.0f;
};
