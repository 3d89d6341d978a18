// User clip planes of a frame set: BKClipPlane, one plane equation with an id and an enabled
// flag (property class 112), and BKClipPlaneManager, their list. The GL clip-plane number of
// an enabled plane is its rank among the enabled planes in list order.
#pragma once

#include "BKOObject.h"
#include "BKOPlane.h"
#include "BKOTemplateArray.h"

#include <cstdint>

class BKDrawContext;
class BKPropertyGroup;
class BKPropertyGroupAPI;
struct BKPartPickRay;

// Property ids of a clip plane (class 112; context 1 the plane's id).
enum : int
{
    BK_PF_CS_PLANE_A = 10001,
    BK_PF_CS_PLANE_B = 10002,
    BK_PF_CS_PLANE_C = 10003,
    BK_PF_CS_PLANE_D = 10004,
    BK_PB_CS_ENABLE_PLANE = 10005,
};

class BKClipPlane : public BKObject
{
public:
    BKClipPlane();

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    // Points with a x + b y + c z + d >= 0 stay visible.
    const BKPlane& GetPlane() const { return m_plane; }
    void SetPlane(const BKPlane& plane) { m_plane = plane; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }

    // The equation's components present in the group, and the last enabled flag in it.
    // Always true.
    bool ApplyPropertyGroup(const BKPropertyGroup& group);
    bool GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID) const;

private:
    int32_t m_iID;
    BKPlane m_plane;
    bool m_bEnabled;
};

using BKClipPlaneIPArray = BKTemplateIPArray_NRP<BKClipPlane>;

class BKClipPlaneManager : public BKObject
{
public:
    BKClipPlaneManager();

    // A new default plane with the id (a negative id takes a free one); its index, or -1.
    int AddClipPlane(int id);
    // Appends and owns the plane; its index, or -1 (the plane still the caller's).
    int Add(BKClipPlane* plane);
    // The smallest id from 0 on that no plane has.
    int GetFreeId() const;
    int GetClipPlaneIndex(int id) const;
    BKClipPlane* GetClipPlane(int id) const;
    bool RemoveClipPlane(int id);
    bool RemoveClipPlaneAt(int index);
    void RemoveAll();
    int GetNumClipPlanes() const { return m_apPlanes.GetCount(); }
    // No index check.
    BKClipPlane* GetClipPlaneAt(int index) const { return m_apPlanes.Get(index); }
    int GetNumFreeGLClipPlanes() const;

    // Switches every enabled plane (up to the GL limit) on or off in the current model-view;
    // true when any was.
    virtual bool ApplyAll(BKDrawContext& drawContext, bool on);
    // The enabled plane with the id; false when there is none within the GL limit.
    virtual bool ApplyOne(BKDrawContext& drawContext, int id, bool on);

    // Limits a pick ray to the side every enabled plane keeps: farLimit becomes the nearest
    // ray parameter beyond which a plane clips, nearLimit the farthest before which one
    // does (FLT_MAX when none). A limit passed as 0 is off and stays 0. Always true.
    bool ClipPickRay(const BKPartPickRay& ray, float& farLimit, float& nearLimit) const;

private:
    // Walks the enabled planes up to the GL limit, switching every one (id null: the count
    // switched) or the first with the id (1 when found).
    int ApplyEnabled(BKDrawContext& drawContext, const int* id, bool on) const;

    BKClipPlaneIPArray m_apPlanes;
};

// GL_MAX_CLIP_PLANES of the current context, asked afresh.
int BKGetMaxClipPlanes();
