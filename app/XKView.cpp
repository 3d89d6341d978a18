/*
 * Extends the toolkit's view with a branded navigation cube, a stored start camera, a projection
 * switch that keeps the model's size, titles built from case names, and picking across
 * superimposed frame sets. The constructor takes its settings from the current media and input
 * hints. During a drag, navigationMove() may first place the rotation point through
 * computeAutomaticRotationPoint(), which relies on pickNearest(), and navigationEnd() prepares for
 * the next drag.
 */
#include "XKView.h"

#include "BKOBoundingBox.h"
#include "BKOFrameSet.h"
#include "BKONavigationCube.h"
#include "BKONavigationHandler.h"
#include "BKOQString.h"
#include "BKORenderSettings.h"
#include "BKOViewManager.h"
#include "XKApplication.h"
#include "XKUIHintManager.h"
#include "XKUIInputHint.h"
#include "XKUIMediaHint.h"

#include <cfloat>
#include <cmath>

namespace
{
// The branding whose views start without a navigation cube.
constexpr int s_iBrandingWithoutCube = 1004;

// What a branding sets on the cube of a new view, applied to the view's cube.
class CubeSetup : public XKUINavigationCubeSetup
{
public:
    // Keeps a reference, so the cube must outlive this object.
    explicit CubeSetup(BKNavigationCube& cube) : m_cube(cube) {}
    void setAnchor(int anchor) override { m_cube.SetAnchor(anchor); }
    void setViewportSize(int width, int height) override
    {
        m_cube.SetViewportSize(BKIntPair(width, height));
    }
    void setUpVector(float x, float y, float z) override { m_cube.SetUpAxis(BKVector(x, y, z)); }
    void setAlternateUpVector(float x, float y, float z) override
    {
        m_cube.SetPolarUp(BKVector(x, y, z));
    }
    void setFaceName(int face, const QString& name) override
    {
        m_cube.SetFaceName(face, BKQFromQString(name));
    }
    void setFaceImage(int face, const QString& resource) override
    {
        // The branding passes a resource path, which the shared helper turns into an image on the
        // cube.
        XKUIMediaHint::setCubeFaceImage(m_cube, resource, face);
    }
    void setShowAxisLabels(bool show) override { m_cube.SetShowAxisLabels(show); }

private:
    BKNavigationCube& m_cube;
};
} // namespace

XKView::XKView(int id) : BKView(id)
{
    // The lift of mesh lines toward the eye is a fixed length: on a face seen at a grazing
    // angle the fill's depth changes by more within a pixel, and only the polygon offset,
    // which grows with that slope, keeps the lines in front of the fill.
    GetRenderSettings()->SetPolygonOffset(true);
    BKNavigationCube* cube = GetNavigationCube();
    const XKUIMediaHint* branding = XKUIHintManager::instance()->currentMediaHint();
    if (!cube || !branding)
        return;
    // Id 1004 keeps the cube state that BKView set; the branding's cube settings below are applied
    // either way.
    if (branding->id() != s_iBrandingWithoutCube)
        cube->SetEnabled(true);
    // The adapter lives on the stack, so a branding must not keep a reference to it after the
    // call.
    CubeSetup setup(*cube);
    branding->setupNavigationCube(setup);
    const XKUIInputHint* profile = XKUIHintManager::instance()->currentInputHint();
    if (profile && GetNavigationHandler())
        GetNavigationHandler()->SetInvertZoom(profile->invertZoom());
}

XKView::~XKView() = default;

// Only stores the camera; the view doesn't move until ResetView() is called.
void XKView::setInitialCamera(const BKViewpoint& viewpoint, float zoom)
{
    m_InitialViewpoint = viewpoint;
    m_fInitialZoom = zoom;
    m_bHasInitialCamera = true;
}

void XKView::ResetView(bool redraw)
{
    BKNavigationHandler* navigation = GetNavigationHandler();
    // SetViewpoint() is tried last, once a stored camera and a handler are known to exist. If it
    // refuses the viewpoint, the base class does its ordinary reset.
    if (!m_bHasInitialCamera || !navigation || !navigation->SetViewpoint(m_InitialViewpoint))
    {
        BKView::ResetView(redraw);
        return;
    }
    navigation->SetZoomFactor(m_fInitialZoom);
    // The clip planes and frustum still belong to the old camera and have to be computed again
    // before drawing.
    UpdateClippingAndFrustum(false, true);
    if (redraw)
        RequestRedraw(false);
}

void XKView::setPerspective(bool on, bool redraw)
{
    if (on == IsPerspective())
        return;
    float before = 0.0f;
    // This has to run before the flag changes, because the measurement depends on the current
    // projection and frustum.
    const bool measured = halfHeightAtModel(before);
    SetPerspectiveFlag(on);
    UpdateClippingAndFrustum(false, true);
    // The model keeps its size on the screen: the zoom gives the new projection the height
    // the old one showed at the model's centre. A model whose centre is not in front of the
    // eye has no such height in perspective; its zoom stays.
    float after = 0.0f;
    if (measured && halfHeightAtModel(after))
    {
        BKNavigationHandler* navigation = GetNavigationHandler();
        // The visible height is inversely proportional to the zoom. With before 10, after 20 and
        // zoom 1.5, the new zoom is 3, which halves the 20 back to 10.
        const float zoom = navigation->GetZoomFactor() * (after / before);
        if (std::isfinite(zoom) && zoom > 0.0f)
            navigation->SetZoomFactor(zoom);
    }
    if (redraw)
        RequestRedraw(false);
}

// Measures half the height that the view shows at the depth of the model's centre. It returns
// false when there is no handler, no valid box or no usable camera, and callers must then ignore
// the value.
bool XKView::halfHeightAtModel(float& half) const
{
    const BKNavigationHandler* navigation = GetNavigationHandler();
    BKBoundingBox box;
    BKVector eye;
    BKVector vrp;
    if (!navigation || !ComputeBoundingBox(box, true, true, true) || !box.IsValid() ||
        !navigation->GetEyeVrpUp(&eye, &vrp, nullptr))
        return false;
    BKVector forward = vrp - eye;
    const float zoom = navigation->GetZoomFactor();
    const float top = GetFrustum().y1;
    // The negated comparisons also reject NaN, which a plain "zoom <= 0" would let through.
    if (!forward.Normalize() || !(zoom > 0.0f) || !(top > 0.0f))
        return false;
    half = top / zoom;
    if (IsPerspective())
    {
        // The frustum is that at the near plane; what it shows grows with the depth.
        float nearDist = 0.0f;
        GetClipPlanes(&nearDist, nullptr);
        const float depth = (box.GetCenter() - eye).Dot(forward);
        if (!(nearDist > 0.0f) || !(depth > nearDist))
            return false;
        // With top 1, zoom 2, near plane 10 and depth 50, half goes from 0.5 to 2.5.
        half *= depth / nearDist;
    }
    return std::isfinite(half) && half > 0.0f;
}

BKString XKView::GetTitle() const
{
    const XKApplication* app = XKApplication::instance();
    // Without an application the map is empty, so names can come only from the view's own title.
    return titleFromCases(app ? app->cases() : QMap<int, XKCaseInfo>());
}

// Prefers the view's own title, then the current case's name, and appends the superimposed cases.
// "Wing" with "Tail" on top gives "Wing + Tail"; an unknown case adds nothing, not even a plus
// sign.
BKString XKView::titleFromCases(const QMap<int, XKCaseInfo>& cases) const
{
    // The name of the case the frame set shows; empty for an unknown one.
    auto caseName = [&cases](const BKFrameSet* frameSet)
    {
        if (!frameSet)
            return QString();
        auto it = cases.constFind(frameSet->GetID());
        return it != cases.constEnd() ? it->m_strName : QString();
    };
    BKString title = BKView::GetTitle();
    if (title.IsBlank() && GetCurrentFrameSet())
        title = BKQFromQString(caseName(GetCurrentFrameSet()));
    if (title.IsBlank())
        return BKString();
    for (int i = 0; i < GetNumSuperimposedFrameSets(); ++i)
    {
        const QString name = caseName(GetSuperimposedFrameSet(i));
        // The temporary BKString lives until the end of the full statement, so the pointer from
        // GetText() stays valid while the text is formatted.
        if (!name.isEmpty())
            title += BKString::Formatted(u" + %s", BKQFromQString(name).GetText());
    }
    return title;
}

bool XKView::showsFrameSet(int id) const
{
    for (int i = 0; i < GetNumFrameSets(); ++i)
        if (GetFrameSet(i) && GetFrameSet(i)->GetID() == id)
            return true;
    return FindSuperimposedFrameSet(id) >= 0;
}

// Redraws this view and each other XKView of the same manager that shares a frame set with it,
// whether main or superimposed on either side. If this view shows set 3 and another one
// superimposes set 3, both are redrawn.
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
        // Both loops stop at the first match, so a view sharing several sets gets a single
        // request.
        for (int i = 0; i < GetNumSuperimposedFrameSets() && !linked; ++i)
            linked = other->showsFrameSet(GetSuperimposedFrameSet(i)->GetID());
        if (linked)
            other->RequestRedraw(immediate);
    }
}

bool XKView::pickNearest(int x, int y, int pickMode, XKViewHit& hit)
{
    // Clears the caller's old result, so a miss can't be mistaken for an earlier hit.
    hit = XKViewHit();
    float best = FLT_MAX;
    BKPickResult result;
    if (PickAtPoint(x, y, &result, false, pickMode) && result.GetFirstItem())
    {
        // The item is copied because result is used again for the superimposed sets.
        hit.item = *result.GetFirstItem();
        hit.frameSet = GetCurrentFrameSet();
        hit.frameIndex = GetCurrentFrameRef().frameIndex;
        best = hit.item.m_fDistance;
    }
    BKPickRay ray;
    if (GetNumSuperimposedFrameSets() == 0 || !ComputePickRay(x, y, ray))
        return hit.isHit();
    ray.m_iPickMode = pickMode;
    const int current = GetCurrentFrameRef().frameIndex;
    for (int i = 0; i < GetNumSuperimposedFrameSets(); ++i)
    {
        BKFrameSet* frameSet = GetSuperimposedFrameSet(i);
        if (!frameSet || frameSet->GetNumFrames() == 0)
            continue;
        // A superimposed set may have fewer frames: with current frame 7, a set of 10 is picked at
        // 7 and a set of 5 at 0.
        const int frame = current >= 0 && current < frameSet->GetNumFrames() ? current : 0;
        // The comparison is strict, so at equal distance the earlier hit stays, and the current
        // frame set comes before the superimposed ones.
        if (!frameSet->Pick(ray, frame, result) || !result.GetFirstItem() ||
            !(result.GetFirstItem()->m_fDistance < best))
            continue;
        hit.item = *result.GetFirstItem();
        hit.frameSet = frameSet;
        hit.frameIndex = frame;
        best = hit.item.m_fDistance;
    }
    return hit.isHit();
}

// Sets the rotation point to the mean of the surface points hit at the viewport's centre and four
// places around it. If no probe hits, the previous point stays.
void XKView::computeAutomaticRotationPoint()
{
    BKNavigationHandler* navigation = GetNavigationHandler();
    if (!navigation)
        return;
    const int cx = GetViewportSize().first / 2;
    const int cy = GetViewportSize().second / 2;
    // For a viewport of 800 by 600 the probes are (400,300), (320,250), (480,250), (480,350) and
    // (320,350).
    const int probes[5][2] = {
        {cx, cy}, {cx - 80, cy - 50}, {cx + 80, cy - 50}, {cx + 80, cy + 50}, {cx - 80, cy + 50}};
    BKVector sum(0.0f, 0.0f, 0.0f);
    int used = 0;
    for (const auto& probe : probes)
    {
        XKViewHit hit;
        // Misses and undefined coordinates are left out of both sum and count, so they don't
        // distort the mean.
        if (!pickNearest(probe[0], probe[1], 1, hit) ||
            BKIsUndefinedVector(hit.item.m_v3DCoordinate))
            continue;
        sum += hit.item.m_v3DCoordinate;
        ++used;
    }
    // -1: the camera follows the point only when the handler's own setting asks for it.
    if (used > 0)
        navigation->SetRotationPoint(sum / static_cast<float>(used), -1);
}

void XKView::navigationMove(int x, int y)
{
    BKNavigationHandler* navigation = GetNavigationHandler();
    if (!navigation)
        return;
    // The flag is still false on the first move after navigationEnd(), so the point is placed
    // before the camera turns and then stays fixed for the rest of the drag.
    if (navigation->GetMode() == BKNavigationHandler::MODE_ROTATE && !m_bNavigationStarted &&
        m_bAutomaticRotationPoint)
        computeAutomaticRotationPoint();
    if (navigation->IsNavigating())
        navigation->MouseMove(x, y, true);
    m_bNavigationStarted = true;
}

void XKView::navigationEnd()
{
    BKNavigationHandler* navigation = GetNavigationHandler();
    if (navigation && navigation->IsNavigating())
        navigation->EndNavigation(true);
    // Cleared even without active navigation, so the next rotation can compute a fresh point.
    m_bNavigationStarted = false;
}
