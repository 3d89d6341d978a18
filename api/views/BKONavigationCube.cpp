// The cube's settings, placement, regions, hit testing and property groups.
#include "BKONavigationCube.h"

#include "BKOBackground.h"
#include "BKOClassType.h"
#include "BKOImage.h"
#include "BKOIntersection.h"
#include "BKONavigationHandler.h"
#include "BKOPolygonFont.h"
#include "BKOPropertyGroup.h"
#include "BKOSelection.h"
#include "BKOView.h"
#include "BKOViewpoint.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cfloat>
#include <cmath>
#include <utility>

namespace
{
// The direction from the model towards the eye of region codes 1 to 26.
constexpr int kRegionDirections[BKNavigationCube::HIT_LAST_REGION][3] = {
    {-1, -1, -1}, {1, -1, -1}, {1, 1, -1},  {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1},
    {-1, 1, 1},   {0, -1, -1}, {1, 0, -1},  {0, 1, -1},  {-1, 0, -1}, {0, -1, 1}, {1, 0, 1},
    {0, 1, 1},    {-1, 0, 1},  {-1, -1, 0}, {1, -1, 0},  {1, 1, 0},   {-1, 1, 0}, {1, 0, 0},
    {-1, 0, 0},   {0, 1, 0},   {0, -1, 0},  {0, 0, 1},   {0, 0, -1}};

const BKVector kFaceAxes[BKNavigationCube::NUM_FACES] = {
    BK_UNIT_X, BK_UNIT_NEG_X, BK_UNIT_Y, BK_UNIT_NEG_Y, BK_UNIT_Z, BK_UNIT_NEG_Z};

// -1, 0 or 1 by the side of a coordinate on the cube.
int SideOf(float v)
{
    return v > 1e-3f ? 1 : (v < -1e-3f ? -1 : 0);
}

// The region code whose direction is the sign vector of a point on the cube.
int CodeOfPoint(const BKVector& p)
{
    const int s[3] = {SideOf(p.x), SideOf(p.y), SideOf(p.z)};
    for (int code = 1; code <= BKNavigationCube::HIT_LAST_REGION; ++code)
    {
        const int* d = kRegionDirections[code - 1];
        if (d[0] == s[0] && d[1] == s[1] && d[2] == s[2])
            return code;
    }
    return BKNavigationCube::HIT_NONE;
}

struct ButtonRect
{
    int code;
    float x0, x1, y0, y1;
};

// The arrows, tried in this order; they exist only while the camera is axis aligned.
constexpr ButtonRect kArrowRects[] = {
    {BKNavigationCube::HIT_LEFT_ARROW, -0.9f, -0.7f, -0.12f, 0.12f},
    {BKNavigationCube::HIT_RIGHT_ARROW, 0.7f, 0.9f, -0.12f, 0.12f},
    {BKNavigationCube::HIT_UP_ARROW, -0.12f, 0.12f, 0.7f, 0.9f},
    {BKNavigationCube::HIT_DOWN_ARROW, -0.12f, 0.12f, -0.9f, -0.7f},
    {BKNavigationCube::HIT_ROLL_NEGATIVE, 0.75f, 0.87f, 0.49f, 0.65f},
    {BKNavigationCube::HIT_ROLL_POSITIVE, 0.59f, 0.71f, 0.7f, 0.86f},
};
constexpr ButtonRect kHomeRect = {BKNavigationCube::HIT_HOME, -0.97f, -0.75f, 0.76f, 1.0f};

bool Contains(const ButtonRect& r, double x, double y)
{
    return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
}

bool ValidFace(int face)
{
    return face >= 1 && face <= BKNavigationCube::NUM_FACES;
}
} // namespace

BKNavigationCube::BKNavigationCube(BKView* view)
    : m_pView(view), m_apFaceImages{}, m_iHighlightedRegion(HIT_NONE), m_bTurning(false),
      m_pFont(nullptr)
{
    SetClassName("BKNavigationCube");
    SetDefaults();
}

BKNavigationCube::~BKNavigationCube()
{
    for (BKRGBImage*& image : m_apFaceImages)
        BKRefCountClass::Release(image);
    delete m_pFont;
}

void BKNavigationCube::SetDefaults()
{
    m_bEnabled = false;
    m_vUpAxis = BK_UNIT_Z;
    m_vPolarUp = BK_UNIT_NEG_Y;
    m_iAnchor = TOP_RIGHT;
    m_AnchorOffset = BKIntPair(2, 2);
    m_ViewportSize = BKIntPair(125, 125);
    static const char16_t* const names[NUM_FACES] = {u"Pos X", u"Neg X", u"Pos Y",
                                                     u"Neg Y", u"Pos Z", u"Neg Z"};
    for (int face = 1; face <= NUM_FACES; ++face)
    {
        m_asFaceNames[face - 1] = BKString(names[face - 1]);
        SetFaceImage(face, nullptr);
    }
    m_aFaceColors[0] = BKRGBColor(255, 75, 75);
    m_aFaceColors[1] = BKRGBColor(100, 255, 100);
    m_aFaceColors[2] = BKRGBColor(100, 135, 255);
    m_fFontSize = 0.18f;
    m_bShowAxisCross = true;
    m_aAxisColors[0] = BKRGBColor(255, 0, 0);
    m_aAxisColors[1] = BKRGBColor(0, 255, 0);
    m_aAxisColors[2] = BKRGBColor(0, 0, 255);
    m_bShowAxisLabels = false;
    m_asAxisLabels[0] = BKString(u"x");
    m_asAxisLabels[1] = BKString(u"y");
    m_asAxisLabels[2] = BKString(u"z");
}

void BKNavigationCube::SetFaceName(int face, const BKString& name)
{
    if (ValidFace(face))
        m_asFaceNames[face - 1] = name;
}

BKString BKNavigationCube::GetFaceName(int face) const
{
    return ValidFace(face) ? m_asFaceNames[face - 1] : BKString(u"N/A");
}

void BKNavigationCube::SetFaceImage(int face, BKRGBImage* image)
{
    if (!ValidFace(face) || m_apFaceImages[face - 1] == image)
        return;
    BKRefCountClass::AddRef(image);
    BKRefCountClass::Release(m_apFaceImages[face - 1]);
    m_apFaceImages[face - 1] = image;
}

BKRGBImage* BKNavigationCube::GetFaceImage(int face) const
{
    return ValidFace(face) ? m_apFaceImages[face - 1] : nullptr;
}

bool BKNavigationCube::GetRegionDirection(int code, BKVector& d)
{
    if (code < 1 || code > HIT_LAST_REGION)
        return false;
    const int* v = kRegionDirections[code - 1];
    d = BKVector(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
    return true;
}

// Placement

bool BKNavigationCube::GetViewport(int& x0, int& y0, int& width, int& height) const
{
    const int w = m_ViewportSize.first;
    const int h = m_ViewportSize.second;
    if (w <= 0 || h <= 0 || !m_pView)
        return false;
    // 64-bit: offsets and sizes come from property files.
    const BKIntPair view = m_pView->GetViewportSize();
    const int64_t W = view.first;
    const int64_t H = view.second;
    const int64_t ox = m_AnchorOffset.first;
    const int64_t oy = m_AnchorOffset.second;
    int64_t x = 0;
    int64_t y = 0;
    switch (m_iAnchor)
    {
    case TOP_LEFT:
        x = ox;
        y = H - oy - h;
        break;
    case TOP_RIGHT:
        x = W - ox - w;
        y = H - oy - h;
        break;
    case BOTTOM_LEFT:
        x = ox;
        y = oy;
        break;
    case BOTTOM_RIGHT:
        x = W - ox - w;
        y = oy;
        break;
    default:
        // Hidden, and so is any corner a file names that does not exist.
        return false;
    }
    x = x < 0 ? 0 : (x > W - 1 ? W - 1 : x);
    y = y < 0 ? 0 : (y > H - 1 ? H - 1 : y);
    if (x < 0 || y < 0 || x + w > W || y + h > H)
        return false;
    x0 = static_cast<int>(x);
    y0 = static_cast<int>(y);
    width = w;
    height = h;
    return true;
}

bool BKNavigationCube::IsInside(int x, int y) const
{
    int x0, y0, w, h;
    if (!GetViewport(x0, y0, w, h))
        return false;
    const int64_t yUp = static_cast<int64_t>(m_pView->GetViewportSize().second) - y - 1;
    return x >= x0 && x < static_cast<int64_t>(x0) + w && yUp >= y0 &&
           yUp < static_cast<int64_t>(y0) + h;
}

// Camera

bool BKNavigationCube::GetCurrentViewpoint(BKViewpoint& out) const
{
    const BKNavigationHandler* handler = m_pView ? m_pView->GetNavigationHandler() : nullptr;
    return handler && handler->GetViewpoint(out);
}

bool BKNavigationCube::IsViewAxisAligned() const
{
    BKViewpoint viewpoint;
    if (!GetCurrentViewpoint(viewpoint))
        return false;
    BKVector d = viewpoint.GetDirection(false);
    BKVector u = viewpoint.m_UpVector;
    if (!d.Normalize() || !u.Normalize())
        return false;
    const BKVector axes[3] = {BK_UNIT_X, BK_UNIT_Y, BK_UNIT_Z};
    bool upAligned = false;
    for (const BKVector& a : axes)
        upAligned = upAligned || std::fabs(u.Dot(a)) >= 0.999f;
    if (!upAligned)
        return false;
    for (const BKVector& a : axes)
        if (d.Dot(a) > 0.999f || d.Dot(a) < -0.999f)
            return true;
    return false;
}

// Regions

void BKNavigationCube::FaceRegions::GetQuad(int i, int j, BKVector out[4]) const
{
    out[0] = points[i][j];
    out[1] = points[i + 1][j];
    out[2] = points[i + 1][j + 1];
    out[3] = points[i][j + 1];
}

void BKNavigationCube::GetFaceRegions(int face, FaceRegions& out, const BKVector* upright) const
{
    const BKVector e = kFaceAxes[face - 1];
    BKVector upAxis = m_vUpAxis;
    upAxis.Normalize();
    BKVector up;
    if (!e.IsParallel(upAxis))
        up = upAxis;
    else
        up = e.IsEqual(upAxis) ? -m_vPolarUp : m_vPolarUp;
    BKVector right = up.Cross(e);
    up.Normalize();
    right.Normalize();
    if (upright)
    {
        // A face seen edge-on ties all four turns and keeps its own frame.
        const BKVector turns[3] = {right, -up, -right};
        float best = up.Dot(*upright);
        for (const BKVector& turn : turns)
            if (turn.Dot(*upright) > best + 1e-4f)
            {
                best = turn.Dot(*upright);
                up = turn;
            }
        right = up.Cross(e);
        right.Normalize();
    }
    out.axis = e;
    out.up = up;
    out.right = right;

    // The face's corners, ordered bottom-left, bottom-right, top-left, top-right.
    BKVector corners[4];
    float keys[4];
    int n = 0;
    for (int a = -1; a <= 1; a += 2)
        for (int b = -1; b <= 1; b += 2)
        {
            BKVector c = e * FaceRegions::halfEdge;
            // The two coordinates the face does not fix take both signs.
            float* free[2];
            int k = 0;
            for (float* v : {&c.x, &c.y, &c.z})
                if (*v == 0.0f)
                    free[k++] = v;
            *free[0] = a * FaceRegions::halfEdge;
            *free[1] = b * FaceRegions::halfEdge;
            corners[n] = c;
            keys[n] = 10.0f * c.Dot(up) + c.Dot(right);
            ++n;
        }
    for (int i = 1; i < 4; ++i)
        for (int j = i; j > 0 && keys[j] < keys[j - 1]; --j)
        {
            std::swap(keys[j], keys[j - 1]);
            std::swap(corners[j], corners[j - 1]);
        }
    const BKVector& origin = corners[0];
    const BKVector along = corners[1] - corners[0];
    const BKVector upward = corners[2] - corners[0];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out.points[i][j] =
                origin + along * FaceRegions::grid[i] + upward * FaceRegions::grid[j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            const BKVector centre = (out.points[i][j] + out.points[i + 1][j + 1]) * 0.5f;
            out.codes[i][j] = CodeOfPoint(centre);
        }
}

int BKNavigationCube::HitTestCube(const BKVector& origin, const BKVector& direction) const
{
    // Faces -Y, +Y, +Z, -Z, -X, +X; on a face the centre, the strips, then the corners.
    static constexpr int faces[NUM_FACES] = {4, 3, 5, 6, 2, 1};
    static constexpr int regions[9][2] = {{1, 1}, {1, 0}, {0, 1}, {2, 1}, {1, 2},
                                          {0, 0}, {2, 0}, {0, 2}, {2, 2}};
    int best = HIT_NONE;
    float nearest = FLT_MAX;
    for (int face : faces)
    {
        FaceRegions f;
        GetFaceRegions(face, f);
        for (const auto& r : regions)
        {
            BKVector quad[4];
            f.GetQuad(r[0], r[1], quad);
            BKVector point;
            float t = 0.0f;
            if (!BKIntersectRayPolygonFan(quad, 4, origin, direction, point, t))
                continue;
            if (t < nearest)
            {
                nearest = t;
                best = f.codes[r[0]][r[1]];
            }
            break;
        }
    }
    return best;
}

void BKNavigationCube::GetFrustum(int width, int height, float& halfWidth, float& halfHeight)
{
    halfHeight = 0.1f * std::tan(0.34906584f);
    halfWidth = halfHeight * static_cast<float>(width) / static_cast<float>(height);
}

bool BKNavigationCube::ComputePickRay(int x, int y, BKPickRay& ray) const
{
    ray = BKPickRay();
    int x0, y0, w, h;
    const BKNavigationHandler* handler = m_pView ? m_pView->GetNavigationHandler() : nullptr;
    if (!handler || !IsInside(x, y) || !GetViewport(x0, y0, w, h))
        return false;
    // Model-view: the view's rotation, then back by 2 along the eye axis.
    const BKMatrix4& navigation = handler->GetNavigationMatrix();
    double modelview[16];
    for (int i = 0; i < 16; ++i)
        modelview[i] = navigation.m[i];
    modelview[12] = 0.0;
    modelview[13] = 0.0;
    modelview[14] = -2.0;
    float hw, hh;
    GetFrustum(w, h, hw, hh);
    const double n = 0.1, f = 5.0;
    double projection[16] = {};
    projection[0] = n / hw;
    projection[5] = n / hh;
    projection[10] = -(f + n) / (f - n);
    projection[11] = -1.0;
    projection[14] = -2.0 * f * n / (f - n);
    const GLint viewport[4] = {x0, y0, w, h};
    const double wx = x + 0.5;
    const double wy = (m_pView->GetViewportSize().second - y - 1) + 0.5;
    double a[3], b[3];
    if (gluUnProject(wx, wy, 0.0, modelview, projection, viewport, &a[0], &a[1], &a[2]) !=
            GL_TRUE ||
        gluUnProject(wx, wy, 1.0, modelview, projection, viewport, &b[0], &b[1], &b[2]) != GL_TRUE)
        return false;
    BKVector d(static_cast<float>(b[0] - a[0]), static_cast<float>(b[1] - a[1]),
               static_cast<float>(b[2] - a[2]));
    if (!d.Normalize())
        return false;
    ray.m_vOrigin =
        BKVector(static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2]));
    ray.m_vDirection = d;
    ray.m_fTolerance /= handler->GetZoomFactor();
    ray.m_pView = m_pView;
    ray.m_aiWindowPoint[0] = x;
    ray.m_aiWindowPoint[1] = y;
    return true;
}

int BKNavigationCube::HitTest(int x, int y) const
{
    int x0, y0, w, h;
    if (!m_bEnabled || !IsInside(x, y) || !GetViewport(x0, y0, w, h))
        return HIT_NONE;
    const double H = m_pView->GetViewportSize().second;
    const double bx = (x - (x0 + w / 2.0)) / (w / 2.0);
    const double by = ((H - y - 1) - (y0 + h / 2.0)) / (h / 2.0);
    if (Contains(kHomeRect, bx, by))
        return HIT_HOME;
    if (IsViewAxisAligned())
        for (const ButtonRect& r : kArrowRects)
            if (Contains(r, bx, by))
                return r.code;
    BKPickRay ray;
    if (!ComputePickRay(x, y, ray))
        return HIT_NONE;
    return HitTestCube(ray.m_vOrigin, ray.m_vDirection);
}

void BKNavigationCube::UpdateHighlight(int x, int y)
{
    const int code = HitTest(x, y);
    if (code == m_iHighlightedRegion)
        return;
    m_iHighlightedRegion = code;
    if (m_pView)
        m_pView->RequestRedraw(false);
}

void BKNavigationCube::ClearHighlight()
{
    if (m_iHighlightedRegion == HIT_NONE)
        return;
    m_iHighlightedRegion = HIT_NONE;
    if (m_pView)
        m_pView->RequestRedraw(false);
}

void BKNavigationCube::GetButtonColors(float normal[3], float hover[3]) const
{
    for (int k = 0; k < 3; ++k)
        normal[k] = 128.0f / 255.0f;
    BKRGBColor behind(0, 0, 0);
    if (const BKBackground* background = m_pView ? m_pView->GetBackground() : nullptr)
        behind = m_iAnchor == TOP_LEFT || m_iAnchor == TOP_RIGHT ? background->GetTopLeftColor()
                                                                 : background->GetBottomLeftColor();
    const float b[3] = {behind.r / 255.0f, behind.g / 255.0f, behind.b / 255.0f};
    const float lb = BKGetLuminance(b);
    const float lh = BKGetLuminance(normal);
    float white = 1.0f;
    if (lb > 0.5f)
    {
        white = 0.0f;
        if (std::fabs(1.0f - lb) > std::fabs(lb - lh))
            normal[0] = normal[1] = normal[2] = 1.0f;
    }
    else if (lb > std::fabs(lb - lh))
        normal[0] = normal[1] = normal[2] = 0.0f;
    hover[0] = hover[1] = hover[2] = white;
}

// Property groups

bool BKNavigationCube::GetPropertyGroup(BKPropertyGroupAPI& group, int viewID) const
{
    group.SetClassType(BK_CT_NAVIGATION_CUBE);
    if (group.GetNumContexts() > 0)
        group.SetContext(0, viewID);
    group.AddPropertyBool(BK_PB_NC_ENABLE, m_bEnabled, true);
    group.AddPropertyInt(BK_PI_NC_ANCHOR, m_iAnchor, true);
    group.AddPropertyInt(BK_PI_NC_ANCHOR_OFFSET_X, m_AnchorOffset.first, true);
    group.AddPropertyInt(BK_PI_NC_ANCHOR_OFFSET_Y, m_AnchorOffset.second, true);
    group.AddPropertyInt(BK_PI_NC_VIEWPORT_SIZE_X, m_ViewportSize.first, true);
    group.AddPropertyInt(BK_PI_NC_VIEWPORT_SIZE_Y, m_ViewportSize.second, true);
    for (int k = 0; k < NUM_FACES; ++k)
        group.AddPropertyString(BK_PS_NC_POS_X_FACE_NAME + k, m_asFaceNames[k], true);
    for (int k = 0; k < 3; ++k)
        group.AddPropertyColor(BK_PC_NC_X_FACE_COLOR + k, m_aFaceColors[k], true);
    group.AddPropertyBool(BK_PB_NC_SHOW_AXIS_CROSS, m_bShowAxisCross, true);
    for (int k = 0; k < 3; ++k)
        group.AddPropertyColor(BK_PC_NC_X_AXIS_COLOR + k, m_aAxisColors[k], true);
    group.AddPropertyFloat(BK_PF_NC_FONT_SIZE, m_fFontSize, true);
    for (int k = 0; k < NUM_FACES; ++k)
        group.AddPropertyObject(BK_PG_NC_POS_X_IMAGE + k, m_apFaceImages[k], true);
    group.AddPropertyBool(BK_PB_NC_SHOW_AXIS_LABELS, m_bShowAxisLabels, true);
    for (int k = 0; k < 3; ++k)
        group.AddPropertyString(BK_PS_NC_X_AXIS_LABEL + k, m_asAxisLabels[k], true);
    return true;
}

bool BKNavigationCube::ApplyPropertyGroup(const BKPropertyGroup& group)
{
    BKIntPair offset = m_AnchorOffset;
    BKIntPair size = m_ViewportSize;
    // Each id takes only values of its own type (files may carry any).
    auto is = [](const BKPropertyValue& v, int first, int last, int type)
    { return v.GetID() >= first && v.GetID() <= last && v.GetType() == type; };
    for (int i = 0; i < group.GetNumProperties(); ++i)
    {
        const BKPropertyValue* value = group.GetProperty(i);
        if (!value)
            continue;
        const BKPropertyValue& v = *value;
        const int id = v.GetID();
        BKRGBColor color;
        if (is(v, BK_PB_NC_ENABLE, BK_PB_NC_ENABLE, BK_PT_BOOL))
            m_bEnabled = v.GetBool();
        else if (is(v, BK_PI_NC_ANCHOR, BK_PI_NC_ANCHOR, BK_PT_INT))
            m_iAnchor = v.GetInt();
        else if (is(v, BK_PI_NC_ANCHOR_OFFSET_X, BK_PI_NC_ANCHOR_OFFSET_X, BK_PT_INT))
            offset.first = v.GetInt();
        else if (is(v, BK_PI_NC_ANCHOR_OFFSET_Y, BK_PI_NC_ANCHOR_OFFSET_Y, BK_PT_INT))
            offset.second = v.GetInt();
        else if (is(v, BK_PI_NC_VIEWPORT_SIZE_X, BK_PI_NC_VIEWPORT_SIZE_X, BK_PT_INT))
            size.first = v.GetInt();
        else if (is(v, BK_PI_NC_VIEWPORT_SIZE_Y, BK_PI_NC_VIEWPORT_SIZE_Y, BK_PT_INT))
            size.second = v.GetInt();
        else if (is(v, BK_PS_NC_POS_X_FACE_NAME, BK_PS_NC_NEG_Z_FACE_NAME, BK_PT_STRING))
            m_asFaceNames[id - BK_PS_NC_POS_X_FACE_NAME] = v.GetString();
        else if (is(v, BK_PC_NC_X_FACE_COLOR, BK_PC_NC_Z_FACE_COLOR, BK_PT_COLOR))
            m_aFaceColors[id - BK_PC_NC_X_FACE_COLOR] = v.GetColor(color);
        else if (is(v, BK_PB_NC_SHOW_AXIS_CROSS, BK_PB_NC_SHOW_AXIS_CROSS, BK_PT_BOOL))
            m_bShowAxisCross = v.GetBool();
        else if (is(v, BK_PC_NC_X_AXIS_COLOR, BK_PC_NC_Z_AXIS_COLOR, BK_PT_COLOR))
            m_aAxisColors[id - BK_PC_NC_X_AXIS_COLOR] = v.GetColor(color);
        else if (is(v, BK_PF_NC_FONT_SIZE, BK_PF_NC_FONT_SIZE, BK_PT_FLOAT))
            m_fFontSize = v.GetFloat();
        else if (is(v, BK_PG_NC_POS_X_IMAGE, BK_PG_NC_NEG_Z_IMAGE, BK_PT_OBJECT))
        {
            // Anything but an image (or none) is no face picture.
            BKRefCountClass* object = v.GetObject();
            auto* image = dynamic_cast<BKRGBImage*>(object);
            if (image || !object)
                SetFaceImage(id - BK_PG_NC_POS_X_IMAGE + 1, image);
        }
        else if (is(v, BK_PB_NC_SHOW_AXIS_LABELS, BK_PB_NC_SHOW_AXIS_LABELS, BK_PT_BOOL))
            m_bShowAxisLabels = v.GetBool();
        else if (is(v, BK_PS_NC_X_AXIS_LABEL, BK_PS_NC_Z_AXIS_LABEL, BK_PT_STRING))
            m_asAxisLabels[id - BK_PS_NC_X_AXIS_LABEL] = v.GetString();
    }
    m_AnchorOffset = offset;
    m_ViewportSize = size;
    return true;
}
