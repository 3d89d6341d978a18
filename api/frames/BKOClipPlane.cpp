#include "BKOClipPlane.h"

#include "BKOClassType.h"
#include "BKODrawContext.h"
#include "BKOPropertyGroup.h"

#include <GL/gl.h>

#include <new>

BKClipPlane::BKClipPlane() : m_iID(-1), m_plane(0, 0, 0, 0), m_bEnabled(true)
{
    SetClassName("BKClipPlane");
}

// The plane's values are not read or written yet: a group is taken as it comes and the
// export names the plane only.
bool BKClipPlane::ApplyPropertyGroup(const BKPropertyGroup& group)
{
    (void)group;
    return true;
}

bool BKClipPlane::GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID) const
{
    group.SetClassType(BK_CT_CLIPPING_SETTINGS);
    if (group.GetNumContexts() >= 2)
    {
        group.SetContext(0, frameSetID);
        group.SetContext(1, m_iID);
    }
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
    plane->SetID(id < 0 ? GetFreeId() : id);
    const int index = Add(plane);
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

int BKGetMaxClipPlanes()
{
    GLint n = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &n);
    return n;
}
