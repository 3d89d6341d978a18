// User clip planes of a frame set: BKClipPlane, one plane equation with an id and an enabled
// flag, and BKClipPlaneManager, their list. The GL clip-plane number of an enabled plane is
// its rank among the enabled planes in list order.
#pragma once

#include "BKOObject.h"
#include "BKOPlane.h"
#include "BKOTemplateArray.h"

#include <cstdint>

class BKDrawContext;
class BKPropertyGroup;
class BKPropertyGroupAPI;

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

    // Class 112; context 1 the plane's id.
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

private:
    // Walks the enabled planes up to the GL limit, switching every one (id null: the count
    // switched) or the first with the id (1 when found).
    int ApplyEnabled(BKDrawContext& drawContext, const int* id, bool on) const;

    BKClipPlaneIPArray m_apPlanes;
};

// GL_MAX_CLIP_PLANES of the current context, asked afresh.
int BKGetMaxClipPlanes();
