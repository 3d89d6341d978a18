/*
 * Holds the plane equations of a frame set, moves them to and from property groups, and applies
 * the enabled ones in two ways: as GL clip planes for drawing and as limits on a pick ray.
 * ApplyAll and ApplyOne both go through ApplyEnabled, which works out the GL numbers afresh on
 * each call instead of storing them. The enabled flags, the ids and the list order must therefore
 * stay the same between switching planes on and switching them off, or other numbers would be
 * switched off than were switched on.
 */
#include "BKOClipPlane.h"

#include "BKOClassType.h"
#include "BKODrawContext.h"
#include "BKOIFSGeometry.h"
#include "BKOIntersection.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <new>

BKClipPlane::BKClipPlane() : m_iID(-1), m_plane(0, 0, 0, 0), m_bEnabled(true)
{
    SetClassName("BKClipPlane");
}

bool BKClipPlane::ApplyPropertyGroup(const BKPropertyGroup& group)
{
    m_plane.Set(
        group.GetFloat(BK_PF_CS_PLANE_A, m_plane.a), group.GetFloat(BK_PF_CS_PLANE_B, m_plane.b),
        group.GetFloat(BK_PF_CS_PLANE_C, m_plane.c), group.GetFloat(BK_PF_CS_PLANE_D, m_plane.d));
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (value && value->GetID() == BK_PB_CS_ENABLE_PLANE)
            m_bEnabled = value->GetBool();
    }
    return true;
}

bool BKClipPlane::GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID) const
{
    group.SetClassType(BK_CT_CLIPPING_SETTINGS);
    // A group with fewer than two contexts still receives the plane's values; just its contexts
    // stay as they were.
    if (group.GetNumContexts() >= 2)
    {
        group.SetContext(0, frameSetID);
        group.SetContext(1, m_iID);
    }
    group.AddPropertyFloat(BK_PF_CS_PLANE_A, m_plane.a, true);
    group.AddPropertyFloat(BK_PF_CS_PLANE_B, m_plane.b, true);
    group.AddPropertyFloat(BK_PF_CS_PLANE_C, m_plane.c, true);
    group.AddPropertyFloat(BK_PF_CS_PLANE_D, m_plane.d, true);
    group.AddPropertyBool(BK_PB_CS_ENABLE_PLANE, m_bEnabled, true);
    return true;
}

BKClipPlaneManager::BKClipPlaneManager()
{
    SetClassName("BKClipPlaneManager");
}

int BKClipPlaneManager::AddClipPlane(int id)
{
    auto* plane = new (std::nothrow) BKClipPlane;
    if (!plane)
        return -1;
    // An id of 0 or more is taken as given, without looking for a plane that already has it.
    plane->SetID(id < 0 ? GetFreeId() : id);
    const int index = Add(plane);
    // Add takes ownership only on success, so a refused plane is still this method's to delete.
    if (index < 0)
        delete plane;
    return index;
}

int BKClipPlaneManager::Add(BKClipPlane* plane)
{
    if (!plane || !m_apPlanes.Add(plane))
        return -1;
    return m_apPlanes.GetCount() - 1;
}

// With n planes at most n ids are in use, so one of 0 to n is free. Ids 0, 1 and 3 give 2; ids 0,
// 1 and 2 fall through the loop and give 3.
int BKClipPlaneManager::GetFreeId() const
{
    const int n = GetNumClipPlanes();
    for (int id = 0; id < n; ++id)
    {
        if (GetClipPlaneIndex(id) < 0)
            return id;
    }
    return n;
}

int BKClipPlaneManager::GetClipPlaneIndex(int id) const
{
    return m_apPlanes.FindIndexByID(id);
}

BKClipPlane* BKClipPlaneManager::GetClipPlane(int id) const
{
    const int i = GetClipPlaneIndex(id);
    return i < 0 ? nullptr : m_apPlanes.Get(i);
}

bool BKClipPlaneManager::RemoveClipPlane(int id)
{
    return RemoveClipPlaneAt(GetClipPlaneIndex(id));
}

bool BKClipPlaneManager::RemoveClipPlaneAt(int index)
{
    if (index < 0 || index >= GetNumClipPlanes())
        return false;
    m_apPlanes.RemoveRange(index, 1, true);
    return true;
}

void BKClipPlaneManager::RemoveAll()
{
    m_apPlanes.DeleteItemsFrom(0, -1);
}

int BKClipPlaneManager::GetNumFreeGLClipPlanes() const
{
    // Disabled planes count as well, and the result is negative when the list is longer than the
    // GL limit.
    return BKGetMaxClipPlanes() - GetNumClipPlanes();
}

int BKClipPlaneManager::ApplyEnabled(BKDrawContext& drawContext, const int* id, bool on) const
{
    const int limit = BKGetMaxClipPlanes();
    int n = 0;
    for (int i = 0; i < GetNumClipPlanes() && n < limit; ++i)
    {
        const BKClipPlane* plane = m_apPlanes.Get(i);
        if (!plane || !plane->IsEnabled())
            continue;
        if (!id || plane->GetID() == *id)
        {
            drawContext.SetClipPlane(n, on ? &plane->GetPlane() : nullptr);
            if (id)
                return 1;
        }
        // An enabled plane uses up a number even when it is not the one asked for. With planes
        // enabled, disabled, enabled, the third is number 1 in ApplyOne just as in ApplyAll.
        ++n;
    }
    return id ? 0 : n;
}

bool BKClipPlaneManager::ApplyAll(BKDrawContext& drawContext, bool on)
{
    return ApplyEnabled(drawContext, nullptr, on) > 0;
}

bool BKClipPlaneManager::ApplyOne(BKDrawContext& drawContext, int id, bool on)
{
    return ApplyEnabled(drawContext, &id, on) > 0;
}

bool BKClipPlaneManager::ClipPickRay(const BKPartPickRay& ray, float& farLimit,
                                     float& nearLimit) const
{
    // Zero is the caller's mark for a limit that is off, so it must be read before FLT_MAX
    // overwrites the limits.
    const bool farOn = farLimit != 0.0f;
    const bool nearOn = nearLimit != 0.0f;
    if (farOn)
        farLimit = FLT_MAX;
    if (nearOn)
        nearLimit = FLT_MAX;
    for (int i = 0; i < GetNumClipPlanes(); ++i)
    {
        const BKClipPlane* plane = m_apPlanes.Get(i);
        if (!plane || !plane->IsEnabled())
            continue;
        const BKPlane& equation = plane->GetPlane();
        const BKVector normal(equation.a, equation.b, equation.c);
        BKVector point;
        equation.GetPointNearestOrigin(point);
        float t = 0.0f;
        if (!BKIntersectLinePlane(normal, point, ray.m_vOrigin, ray.m_vDirection, nullptr, &t))
            continue;
        // Facing against the ray, the plane keeps what lies before t; along it, what lies
        // beyond.
        if (normal.Dot(ray.m_vDirection) < 0.0f)
        {
            // FLT_MAX stands for no hit yet, so the first hit replaces it. Far hits at 9 and 7
            // leave 7; near hits at 2 and 5 leave 5, where a plain maximum would stay at FLT_MAX.
            if (farOn)
                farLimit = BKIsUndefinedFloat(farLimit) ? t : std::min(farLimit, t);
        }
        else if (nearOn)
            nearLimit = BKIsUndefinedFloat(nearLimit) ? t : std::max(nearLimit, t);
    }
    return true;
}

int BKGetMaxClipPlanes()
{
    GLint n = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &n);
    return n;
}
