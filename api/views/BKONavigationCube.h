// BKNavigationCube: the clickable orientation cube in a corner of a view. It shows a small
// cube turned like the model, with named or textured faces, an axis cross, a home button and,
// while the camera looks along a principal axis, turn and roll arrows. The region under the
// mouse is highlighted; a click turns the camera to look from the clicked face, edge or
// corner (or turns, rolls or goes home) in a short animation drawn step by step.
#pragma once

#include "BKOMath.h"
#include "BKOObject.h"
#include "BKOString.h"
#include "BKOValues.h"

#include <cstdint>

class BKDrawContext;
class BKPolygonFont;
class BKPropertyGroup;
class BKPropertyGroupAPI;
class BKRGBImage;
class BKView;
struct BKPickRay;
struct BKViewpoint;

// Property ids of the navigation cube (class 127).
enum
{
    BK_PB_NC_ENABLE = 23001,
    BK_PI_NC_ANCHOR = 23002,
    BK_PI_NC_ANCHOR_OFFSET_X = 23003,
    BK_PI_NC_ANCHOR_OFFSET_Y = 23004,
    BK_PI_NC_VIEWPORT_SIZE_X = 23005,
    BK_PI_NC_VIEWPORT_SIZE_Y = 23006,
    BK_PS_NC_POS_X_FACE_NAME = 23007,
    BK_PS_NC_NEG_X_FACE_NAME = 23008,
    BK_PS_NC_POS_Y_FACE_NAME = 23009,
    BK_PS_NC_NEG_Y_FACE_NAME = 23010,
    BK_PS_NC_POS_Z_FACE_NAME = 23011,
    BK_PS_NC_NEG_Z_FACE_NAME = 23012,
    BK_PC_NC_X_FACE_COLOR = 23013,
    BK_PC_NC_Y_FACE_COLOR = 23014,
    BK_PC_NC_Z_FACE_COLOR = 23015,
    BK_PB_NC_SHOW_AXIS_CROSS = 23016,
    BK_PC_NC_X_AXIS_COLOR = 23017,
    BK_PC_NC_Y_AXIS_COLOR = 23018,
    BK_PC_NC_Z_AXIS_COLOR = 23019,
    BK_PF_NC_FONT_SIZE = 23020,
    BK_PG_NC_POS_X_IMAGE = 23021,
    BK_PG_NC_NEG_X_IMAGE = 23022,
    BK_PG_NC_POS_Y_IMAGE = 23023,
    BK_PG_NC_NEG_Y_IMAGE = 23024,
    BK_PG_NC_POS_Z_IMAGE = 23025,
    BK_PG_NC_NEG_Z_IMAGE = 23026,
    BK_PB_NC_SHOW_AXIS_LABELS = 23027,
    BK_PS_NC_X_AXIS_LABEL = 23028,
    BK_PS_NC_Y_AXIS_LABEL = 23029,
    BK_PS_NC_Z_AXIS_LABEL = 23030,
};

class BKNavigationCube : public BKObject
{
public:
    enum : int
    {
        TOP_LEFT = 0,
        TOP_RIGHT = 1,
        BOTTOM_LEFT = 2,
        BOTTOM_RIGHT = 3,
        HIDDEN = 4,
    };
    // Faces 1 to 6: +X, -X, +Y, -Y, +Z, -Z.
    enum : int
    {
        NUM_FACES = 6,
    };
    // Hit codes: 1 to 8 corners, 9 to 20 edges, 21 to 26 faces (each with its direction of
    // GetRegionDirection), then the buttons.
    enum : int
    {
        HIT_NONE = 0,
        HIT_LAST_REGION = 26,
        HIT_LEFT_ARROW = 27,
        HIT_RIGHT_ARROW = 28,
        HIT_UP_ARROW = 29,
        HIT_DOWN_ARROW = 30,
        HIT_HOME = 31,
        HIT_ROLL_NEGATIVE = 32,
        HIT_ROLL_POSITIVE = 33,
    };

    explicit BKNavigationCube(BKView* view);
    ~BKNavigationCube() override;
    BKNavigationCube(const BKNavigationCube&) = delete;
    BKNavigationCube& operator=(const BKNavigationCube&) = delete;

    // Every setting back to its default; the face images are released.
    void SetDefaults();

    // Plain accessors; none of them redraws.
    void SetEnabled(bool on) { m_bEnabled = on; }
    bool IsEnabled() const { return m_bEnabled; }
    // The world direction shown upward on the side faces.
    void SetUpAxis(const BKVector& axis) { m_vUpAxis = axis; }
    const BKVector& GetUpAxis() const { return m_vUpAxis; }
    // The up direction of the face on the negative side of the up axis; its negation serves
    // the face on the positive side.
    void SetPolarUp(const BKVector& up) { m_vPolarUp = up; }
    const BKVector& GetPolarUp() const { return m_vPolarUp; }
    // Anchors outside 0 to 3 hide the cube; the value is kept for export.
    void SetAnchor(int anchor) { m_iAnchor = anchor; }
    int GetAnchor() const { return m_iAnchor; }
    // Pixels from the corner.
    void SetAnchorOffset(const BKIntPair& offset) { m_AnchorOffset = offset; }
    const BKIntPair& GetAnchorOffset() const { return m_AnchorOffset; }
    // The square the cube and its buttons occupy, in pixels.
    void SetViewportSize(const BKIntPair& size) { m_ViewportSize = size; }
    const BKIntPair& GetViewportSize() const { return m_ViewportSize; }
    // Faces outside 1 to 6: the setters do nothing, names read "N/A" and images null.
    void SetFaceName(int face, const BKString& name);
    BKString GetFaceName(int face) const;
    // Takes a reference on the new image and releases the old one.
    void SetFaceImage(int face, BKRGBImage* image);
    BKRGBImage* GetFaceImage(int face) const;
    void SetXFaceColor(const BKRGBColor& c) { m_aFaceColors[0] = c; }
    void SetYFaceColor(const BKRGBColor& c) { m_aFaceColors[1] = c; }
    void SetZFaceColor(const BKRGBColor& c) { m_aFaceColors[2] = c; }
    const BKRGBColor& GetXFaceColor() const { return m_aFaceColors[0]; }
    const BKRGBColor& GetYFaceColor() const { return m_aFaceColors[1]; }
    const BKRGBColor& GetZFaceColor() const { return m_aFaceColors[2]; }
    // Height of the face names in cube units.
    void SetFontSize(float size) { m_fFontSize = size; }
    float GetFontSize() const { return m_fFontSize; }
    void SetShowAxisCross(bool on) { m_bShowAxisCross = on; }
    bool GetShowAxisCross() const { return m_bShowAxisCross; }
    void SetXAxisColor(const BKRGBColor& c) { m_aAxisColors[0] = c; }
    void SetYAxisColor(const BKRGBColor& c) { m_aAxisColors[1] = c; }
    void SetZAxisColor(const BKRGBColor& c) { m_aAxisColors[2] = c; }
    const BKRGBColor& GetXAxisColor() const { return m_aAxisColors[0]; }
    const BKRGBColor& GetYAxisColor() const { return m_aAxisColors[1]; }
    const BKRGBColor& GetZAxisColor() const { return m_aAxisColors[2]; }
    void SetShowAxisLabels(bool on) { m_bShowAxisLabels = on; }
    bool GetShowAxisLabels() const { return m_bShowAxisLabels; }
    void SetXAxisLabel(const BKString& s) { m_asAxisLabels[0] = s; }
    void SetYAxisLabel(const BKString& s) { m_asAxisLabels[1] = s; }
    void SetZAxisLabel(const BKString& s) { m_asAxisLabels[2] = s; }
    BKString GetXAxisLabel() const { return m_asAxisLabels[0]; }
    BKString GetYAxisLabel() const { return m_asAxisLabels[1]; }
    BKString GetZAxisLabel() const { return m_asAxisLabels[2]; }
    // The hit code under the mouse, 0 for none.
    int GetHighlightedRegion() const { return m_iHighlightedRegion; }
    // True during the orbit phase of a turn.
    bool IsTurning() const { return m_bTurning; }

    // The cube's square in the view's viewport, y upward; false when it is not shown there
    // (no size, hidden, or it does not fit).
    bool GetViewport(int& x0, int& y0, int& width, int& height) const;
    // Window points as the widget reports them (y downward).
    bool IsInside(int x, int y) const;
    int HitTest(int x, int y) const;
    // Stores the code under the point and asks for one deferred redraw when it changed.
    void UpdateHighlight(int x, int y);
    // Clears a highlight and asks for a deferred redraw; nothing when none is set.
    void ClearHighlight();

    // The action of the code under the point: turn, roll or home in an animated turn. False
    // for no code, and for a turn the view's model box cannot place (no case shown, or a
    // box without extent).
    bool Click(int x, int y);
    // The animated turn to the target camera, drawing the view after every step. A target
    // zoom of 0 keeps the zoom factor the turn started with.
    void AnimateTo(const BKViewpoint& target, float targetZoom);
    // The up vector for the new view direction -d, from the current camera: the current up
    // turned with the view direction and snapped to a principal axis.
    static BKVector ComputeUpVector(const BKVector& d, const BKViewpoint& current);
    // The direction from the model towards the eye of a region code 1 to 26; false for other
    // codes.
    static bool GetRegionDirection(int code, BKVector& d);

    // Draws the cube into its viewport when it is enabled and shown.
    void Draw(BKDrawContext& dc);
    // The ray of a window point in cube space.
    bool ComputePickRay(int x, int y, BKPickRay& ray) const;
    // The camera looks along a principal axis with an up vector along one.
    bool IsViewAxisAligned() const;
    // The buttons' colours (RGB floats) against the background behind the cube.
    void GetButtonColors(float normal[3], float hover[3]) const;
    // A flat arrow from p to q in the plane z = 0.
    static void DrawArrow2D(float px, float py, float qx, float qy);

    // Class 127; both always true.
    bool GetPropertyGroup(BKPropertyGroupAPI& group, int viewID) const;
    bool ApplyPropertyGroup(const BKPropertyGroup& group);

private:
    // One face divided into its 3 x 3 regions: the 4 x 4 grid points (column-major from the
    // bottom-left corner, along right then up) and the hit code of each region.
    struct FaceRegions
    {
        // Half the cube's edge, and where the grid lines divide a face edge (fractions).
        static constexpr float halfEdge = 0.325f;
        static constexpr float grid[4] = {0.0f, 0.175f, 0.825f, 1.0f};

        BKVector axis;
        BKVector up;
        BKVector right;
        BKVector points[4][4];
        int codes[3][3];
        // The four corners of region (column i, row j), counter-clockwise from outside.
        void GetQuad(int i, int j, BKVector out[4]) const;
    };
    // Face frame and regions of face 1 to 6. With an upright direction (the screen's up in
    // cube space) the frame turns by the quarter turn that brings its up nearest to it, so
    // that the face's picture and name stand upright; the regions and their codes stay.
    void GetFaceRegions(int face, FaceRegions& out, const BKVector* upright = nullptr) const;
    // Ray against the faces; the code of the nearest region hit, 0 for none.
    int HitTestCube(const BKVector& origin, const BKVector& direction) const;
    // The cube's projection, half width and half height of the near plane.
    static void GetFrustum(int width, int height, float& halfWidth, float& halfHeight);
    void DrawFace(BKDrawContext& dc, int face, const BKVector& upright);
    void DrawFaceName(BKDrawContext& dc, const FaceRegions& regions, const BKString& name);
    void DrawAxisCross(BKDrawContext& dc, const float labelColor[3]);
    void DrawButtons(BKDrawContext& dc);
    // The view's camera, false without one.
    bool GetCurrentViewpoint(BKViewpoint& out) const;
    // The centre and largest side of the view's model box; false when it cannot place a
    // camera (invalid, without extent, or not finite).
    bool GetModelBox(BKVector& centre, float& size) const;
    // The animated turn's phases; each draws the view after every step.
    void RunZoom(float from, float to, float seconds, bool easeOut);
    void RunAim(const BKViewpoint& start, const BKVector& centre);
    void RunDistance(const BKViewpoint& start, const BKViewpoint& target, const BKVector& centre,
                     float size);
    void RunOrbit(const BKViewpoint& start, const BKViewpoint& target, const BKVector& centre);

    BKView* m_pView;
    bool m_bEnabled;
    BKVector m_vUpAxis;
    BKVector m_vPolarUp;
    int32_t m_iAnchor;
    BKIntPair m_AnchorOffset;
    BKIntPair m_ViewportSize;
    BKString m_asFaceNames[NUM_FACES];
    BKRGBImage* m_apFaceImages[NUM_FACES];
    // X, Y, Z.
    BKRGBColor m_aFaceColors[3];
    float m_fFontSize;
    bool m_bShowAxisCross;
    BKRGBColor m_aAxisColors[3];
    bool m_bShowAxisLabels;
    BKString m_asAxisLabels[3];
    int32_t m_iHighlightedRegion;
    bool m_bTurning;
    // The face-name font, built at its first use and kept for later draws.
    BKPolygonFont* m_pFont;
};
