// BKMirrorHandler, the symmetry settings of a frame set (property class 120): a master plane
// through which the whole model may be reflected once, and two planes whose reflections or
// rotations give a series of passes. A frame is drawn and picked once per (reflection, pass)
// copy.
#pragma once

#include "BKOMath.h"
#include "BKOObject.h"
#include "BKOPlane.h"

#include <cstdint>

class BKDrawContext;
class BKFrame;
class BKPropertyGroup;
class BKPropertyGroupAPI;

// Property ids of the mirror settings (class 120). Groups may also carry the older ids
// 16001 to 16016, each kOldMirrorIdOffset below the id of the same setting.
enum : int
{
    BK_PB_MI_ENABLE_MIRRORING = 17001,
    BK_PB_MI_REFLECTIVE_SYMMETRY = 17002,
    BK_PI_MI_NUM_PASSES = 17003,
    BK_PB_MI_SHOW_PLANE_1 = 17004,
    BK_PB_MI_SHOW_PLANE_2 = 17005,
    BK_PF_MI_PLANE_1_A = 17006,
    BK_PF_MI_PLANE_1_B = 17007,
    BK_PF_MI_PLANE_1_C = 17008,
    BK_PF_MI_PLANE_1_D = 17009,
    BK_PF_MI_PLANE_2_A = 17010,
    BK_PF_MI_PLANE_2_B = 17011,
    BK_PF_MI_PLANE_2_C = 17012,
    BK_PF_MI_PLANE_2_D = 17013,
    BK_PV_MI_ORIETATION_PLANE_1 = 17014,
    BK_PV_MI_ORIETATION_PLANE_2 = 17015,
    BK_PF_MI_ARROW_SIZE = 17016,
    BK_PF_MI_MASTER_PLANE_A = 17017,
    BK_PF_MI_MASTER_PLANE_B = 17018,
    BK_PF_MI_MASTER_PLANE_C = 17019,
    BK_PF_MI_MASTER_PLANE_D = 17020,
    BK_PB_MI_SHOW_MASTER_PLANE = 17021,
};
constexpr int kOldMirrorIdOffset = 1000;

class BKMirrorHandler : public BKObject
{
public:
    BKMirrorHandler();

    // Every setting to its default; the master orientation stays.
    void SetDefaults();

    // which 1: plane 1, any other value plane 2. Setting a plane derives its orientation.
    void SetPlane(int which, const BKPlane& plane);
    const BKPlane& GetPlane(int which) const { return which == 1 ? m_plane1 : m_plane2; }
    void SetPlaneOrientation(int which, const BKVector& orientation);
    const BKVector& GetPlaneOrientation(int which) const
    {
        return which == 1 ? m_vOrientation1 : m_vOrientation2;
    }
    void SetMasterPlane(const BKPlane& plane);
    const BKPlane& GetMasterPlane() const { return m_masterPlane; }
    const BKVector& GetMasterPlaneOrientation() const { return m_vMasterOrientation; }
    // which 0: both planes, 1 plane 1, 2 plane 2, other values nothing.
    void SetShowPlane(int which, bool show);
    bool GetShowPlane(int which) const { return which == 1 ? m_bShowPlane1 : m_bShowPlane2; }
    void SetShowMasterPlane(bool show) { m_bShowMasterPlane = show; }
    bool GetShowMasterPlane() const { return m_bShowMasterPlane; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetReflective(bool reflective) { m_bReflective = reflective; }
    bool IsReflective() const { return m_bReflective; }
    // At most 1024: each pass is another copy of the whole model in every draw.
    void SetNumPasses(int n) { m_iNumPasses = n < 0 ? 0 : (n > 1024 ? 1024 : n); }
    int GetNumPasses() const { return m_iNumPasses; }
    void SetArrowSize(float size) { m_fArrowSize = size; }
    float GetArrowSize() const { return m_fArrowSize; }

    // Whether pass k contains a reflection (never with rotational symmetry).
    bool IsPassReflected(int k) const;
    // The reflection through the master plane; the identity and false for a zero normal.
    bool GetReflectionMatrix(BKMatrix4& matrix) const;
    // The matrix of pass k; the identity and false when the pass has none.
    bool GetPassMatrix(int k, BKMatrix4* matrix) const;
    // Angles that turn the normal onto +z: by -alpha about x, then by -beta about y.
    static void ComputeAlignAngles(const BKVector& normal, float& alpha, float& beta);
    // Symbols of the shown planes around the frame's box.
    void DrawPlanes(BKDrawContext& drawContext, const BKFrame& frame) const;

    // The planes (orientations derived anew), then every setting in group order; orientations
    // given in the group replace the derived ones. Always true.
    bool ApplyPropertyGroup(const BKPropertyGroup& group);
    bool GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID) const;

private:
    bool m_bReflective;
    bool m_bEnabled;
    int32_t m_iNumPasses;
    bool m_bShowPlane1;
    bool m_bShowPlane2;
    BKPlane m_plane1;
    BKPlane m_plane2;
    BKVector m_vOrientation1;
    BKVector m_vOrientation2;
    BKPlane m_masterPlane;
    bool m_bShowMasterPlane;
    BKVector m_vMasterOrientation;
    float m_fArrowSize;
};
