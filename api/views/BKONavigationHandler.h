// BKNavigationHandler: the camera of one view. It holds the navigation matrix (world to eye
// coordinates), the zoom factor by which the view divides its frustum, the rotation point
// and the mouse-navigation settings; it turns mouse motion into camera changes (pan,
// trackball rotation about the rotation point, zoom, walk), places the camera from an eye
// point, a reference point and an up vector, frames the model and exchanges its settings as
// property groups of class 105.
#pragma once

#include "BKOBoundingBox.h"
#include "BKOMath.h"
#include "BKOObject.h"
#include "BKOValues.h"
#include "BKOViewpoint.h"

class BKPropertyGroup;
class BKPropertyGroupAPI;

// Property ids of the navigation setup (class 105).
enum
{
    BK_PM_NS_NAVIGATION_MATRIX = 4001,
    BK_PF_NS_ROTATE_SENSITIVITY_FACTOR = 4002,
    BK_PF_NS_ZOOM_FACTOR = 4003,
    BK_PB_NS_ALLOW_ZOOM = 4004,
    BK_PB_NS_ALLOW_WALK = 4005,
    BK_PB_NS_ALLOW_PAN = 4006,
    BK_PB_NS_ALLOW_ROTATION = 4007,
    BK_PV_NS_ROTATION_POINT = 4008,
    BK_PV_NS_EYE_POINT = 4009,
    BK_PV_NS_VIEW_REF_POINT = 4010,
    BK_PV_NS_UP_VECTOR = 4011,
    BK_PF_NS_WALK_SENSITIVITY_FACTOR = 4012,
};

// What the navigation handler needs of the view that owns it. The library's view implements
// it; the draw-context queries are those of the view's draw context at its last draw.
class BKNavigationView
{
public:
    virtual ~BKNavigationView() = default;

    virtual int GetID() const = 0;
    // Takes a new view stamp.
    virtual void Invalidate() = 0;
    // Repaints the view's window, before returning when now is set.
    virtual void RequestRedraw(bool now) = 0;
    // Viewport width and height in pixels.
    virtual BKIntPair GetViewportSize() const = 0;
    virtual int GetDrawCount() const = 0;
    // Move-as mode of the view settings; 0 draws the model in full while navigating.
    virtual int GetMoveAsMode() const = 0;
    // One tick of the view's animation control.
    virtual void UpdateAnimation() = 0;
    // Union of the frame sets' boxes; false without frame sets.
    virtual bool ComputeBoundingBox(BKBoundingBox& box, bool option, bool applyModelScale,
                                    bool withMirrorCopies) const = 0;

    // Projection.
    virtual bool IsPerspective() const = 0;
    // Frustum at zoom factor 1: x0 left, y0 bottom, x1 right, y1 top.
    virtual BKFloatRect GetFrustum() const = 0;
    // Viewport width / height, 1 for a zero height.
    virtual float GetAspectRatio() const = 0;
    // Vertical field of view in degrees; the horizontal one is written when asked.
    virtual float GetFieldOfView(float* horizontal) const = 0;
    virtual void GetClipPlanes(float* nearDist, float* farDist) const = 0;

    // Draw context.
    virtual BKVector GetEyePosition() const = 0;
    virtual float GetSceneExtent() const = 0;
    // Window pixels with y upward, rounded; false when the point cannot be projected.
    virtual bool ProjectToScreen(const BKVector& point, BKIntPair& out) const = 0;
    // Forgets the bound texture when flipbook animation is on in the draw context.
    virtual void ResetFlipbookTexture() = 0;

    // Navigation cube; points in window pixels with y downward.
    virtual bool IsNavigationCubeEnabled() const = 0;
    virtual bool IsInsideNavigationCube(int x, int y) const = 0;
    // x, y, width, height.
    virtual void GetNavigationCubeViewport(int out[4]) const = 0;
};

class BKNavigationHandler : public BKObject
{
public:
    enum
    {
        MODE_PAN = 0,
        MODE_ROTATE = 1,
        MODE_ZOOM = 2,
        MODE_WALK = 3,
        MODE_NONE = 4,
    };

    explicit BKNavigationHandler(BKNavigationView* view);
    ~BKNavigationHandler() override;
    BKNavigationHandler(const BKNavigationHandler&) = delete;
    BKNavigationHandler& operator=(const BKNavigationHandler&) = delete;

    // Everything but the rotation point back to its default; invalidates the view.
    void Reset();
    bool IsNavigating() const { return m_bNavigating; }
    void SetNavigating(bool navigating) { m_bNavigating = navigating; }
    bool IsCameraUnset() const { return m_bCameraUnset; }
    int GetMode() const { return m_iMode; }

    // Mouse navigation: begin, moves, end. Points in window pixels with y downward.
    bool BeginNavigation(int mode);
    bool BeginNavigationAt(int mode, int x, int y);
    // True when the camera step was processed.
    bool MouseMove(int x, int y, bool redraw);
    // True when the view drew during the navigation.
    bool EndNavigation(bool redraw);

    void SetNavigationMatrix(const BKMatrix4& matrix);
    const BKMatrix4& GetNavigationMatrix() const { return m_NavigationMatrix; }
    void SetZoomFactor(float zoom);
    float GetZoomFactor() const { return m_fZoomFactor; }
    // adjust 1 moves the camera so that the picture keeps its scale at the new point, -1
    // does so only while zooming is allowed, 0 never.
    void SetRotationPoint(const BKVector& point, signed char adjust);
    BKVector GetRotationPoint() const { return m_vRotationPoint; }
    // Turns the camera once more by the last rotate step; false when there is none.
    bool ApplySpin(bool redraw);
    void ResetSpin() { m_Spin = BKQuaternion(); }
    const BKQuaternion& GetSpin() const { return m_Spin; }

    // Camera placement. SetViewpoint returns false, the matrix unchanged, for a degenerate
    // camera; GetEyeVrpUp false when the matrix cannot be inverted (any pointer may be null).
    bool SetViewpoint(const BKVector& eye, const BKVector& vrp, const BKVector& up);
    bool SetViewpoint(const BKViewpoint& viewpoint);
    bool GetEyeVrpUp(BKVector* eye, BKVector* vrp, BKVector* up) const;
    bool GetViewpoint(BKViewpoint& out) const;
    BKViewpoint GetViewpoint() const;
    // Keeps the eye and looks along minus direction (direction points towards the eye).
    bool SetViewDirection(const BKVector& direction, const BKVector* up);
    // Centres the model and fits it into the view by zooming or by moving the eye.
    void FrameModel(bool fitByZoom, float factor);
    // After the view's size changed: fits again when the camera is still as the last fit
    // left it, so the framed model stays whole in a narrower view.
    void RefitAfterResize();
    // After walking: moves the eye back until it is outside the model's enlarged sphere.
    void MoveEyeOutsideModel(float factor);

    bool GetPropertyGroup(BKPropertyGroupAPI& group) const;
    bool ApplyPropertyGroup(const BKPropertyGroup& group);

    float GetRotateSensitivity() const { return m_fRotateSensitivity; }
    void SetRotateSensitivity(float s) { m_fRotateSensitivity = s; }
    float GetWalkSensitivity() const { return m_fWalkSensitivity; }
    void SetWalkSensitivity(float s) { m_fWalkSensitivity = s; }
    bool GetAllowZoom() const { return m_bAllowZoom; }
    void SetAllowZoom(bool allow) { m_bAllowZoom = allow; }
    bool GetAllowWalk() const { return m_bAllowWalk; }
    void SetAllowWalk(bool allow) { m_bAllowWalk = allow; }
    bool GetAllowPan() const { return m_bAllowPan; }
    void SetAllowPan(bool allow) { m_bAllowPan = allow; }
    bool GetAllowRotation() const { return m_bAllowRotation; }
    void SetAllowRotation(bool allow) { m_bAllowRotation = allow; }
    bool GetInvertZoom() const { return m_bInvertZoom; }
    void SetInvertZoom(bool invert) { m_bInvertZoom = invert; }

    // The virtual trackball of radius 0.8: the rotation from normalised window point p1 to
    // p2 (each coordinate in [-1, 1]) with the axis in world coordinates. The angle is scaled
    // by the depth of the rotation point r seen from eye e relative to the scene extent,
    // divided by zoom.
    static BKQuaternion Trackball(float p1x, float p1y, float p2x, float p2y,
                                  const BKMatrix4& navigation, float sensitivity, float zoom,
                                  const BKVector* rotationPoint, const BKVector* eye,
                                  float sceneExtent);

private:
    bool PanOrWalk(int dx, int dy, int w, int h, const BKVector& eye);
    void Rotate(int x, int yf, int prevX, int prevY, int w, int h, const BKVector& eye);
    void Zoom(int dy, int h);
    // N := N T(r) R(q) T(-r).
    void TurnAboutRotationPoint(const BKQuaternion& q);
    // The draw context's scene extent, 1 when it is not a usable length.
    float GetSceneExtent() const;
    // The eye's distance from the centre at which a sphere of the radius fits the view.
    float DollyDistance(float radius) const;
    void RememberFit(bool fitByZoom, float factor);

    BKNavigationView* m_pView;
    BKMatrix4 m_NavigationMatrix;
    float m_fRotateSensitivity;
    float m_fWalkSensitivity;
    float m_fZoomFactor;
    bool m_bInvertZoom;
    bool m_bNavigating;
    int m_iMode;
    int m_iDrawCountAtBegin;
    bool m_bAllowZoom;
    bool m_bAllowWalk;
    bool m_bAllowPan;
    bool m_bAllowRotation;
    int m_iLastX;
    int m_iLastY;
    BKVector m_vRotationPoint;
    BKQuaternion m_Spin;
    bool m_bCameraUnset;
    bool m_bRotatingOnCube;
    // The last fit and the camera it left.
    struct Fit
    {
        bool valid = false;
        bool byZoom = false;
        float factor = 1.0f;
        BKMatrix4 matrix;
        float zoom = 1.0f;
    } m_Fit;
};

// Height of the trackball surface of radius r above the normalised point (x, y): the
// sphere near the centre, the hyperbola beyond r / sqrt(2).
float BKTrackballProjectToSphere(float r, float x, float y);
