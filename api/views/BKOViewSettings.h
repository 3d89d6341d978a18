// The settings block embedded in every view: the view-level display flags, the draw mode
// while navigating, the culling switches, and the sub-objects for background, draw and
// render settings, fog, stereo, info box, axis crosses, logo and drop shadow. Every setter
// of the block and of its sub-objects gives the owning view a new change stamp; none
// redraws.
#pragma once

#include "BKOAxisCross.h"
#include "BKOBackground.h"
#include "BKODrawSettings.h"
#include "BKOFog.h"
#include "BKOInfoBox.h"
#include "BKORenderSettings.h"
#include "BKOViewLogo.h"

#include <cstdint>

class BKDropShadow;
class BKPropertyGroup;
class BKPropertyValue;
class BKStereo;

// The properties of class 101 that the settings block holds.
enum : int
{
    BK_PB_VS_SHOW_TITLE = 1002,
    BK_PI_VS_STATE_INFO_TYPE = 1007,
    BK_PB_VS_SHOW_DESCRIPTION = 1009,
    BK_PB_VS_SHOW_LEGEND = 1010,
    BK_PB_VS_SHOW_ROTATION_POINT = 1011,
    BK_PB_VS_SHOW_STATE_INFO = 1012,
    BK_PI_VS_MOVE_AS_MODE = 1013,
    BK_PB_VS_VIEW_FRUSTUM_CULLING = 1014,
    BK_PB_VS_DISTANCE_CULLING = 1015,
    BK_PB_VS_PART_PIXEL_SIZE_CULLING = 1016,
    BK_PB_VS_USE_PART_LOD = 1017,
    BK_PB_VS_SHOW_FRAME_NUMBER = 1019,
    BK_PB_VS_IB_SHOW = 1020,
    BK_PB_VS_IB_SHOW_APP_NAME = 1021,
    BK_PB_VS_IB_SHOW_VIEW_TITLE = 1022,
    BK_PB_VS_IB_SHOW_MODEL_NAMES = 1023,
    BK_PB_VS_IB_SHOW_CUSTOM_1 = 1024,
    BK_PB_VS_IB_SHOW_CUSTOM_2 = 1025,
    BK_PB_VS_IB_SHOW_RESULT_NAMES = 1026,
    BK_PB_VS_IB_SHOW_RESULT_INFO = 1027,
    BK_PB_VS_IB_TRANSPARENT = 1028,
    BK_PI_VS_IB_WIDTH = 1029,
    BK_PB_VS_IB_AUTO_WIDTH = 1030,
    BK_PS_VS_IB_CUSTOM_1 = 1033,
    BK_PS_VS_IB_CUSTOM_2 = 1034,
    BK_PB_VS_IB_USER_MODE = 1035,
    BK_PB_VS_IB_USER_MODE_D_AND_T = 1036,
    BK_PB_VS_IB_SHOW_IDS = 1037,
    BK_PB_VS_IB_SHOW_DATABASE_NAME = 1038,
    BK_PB_VS_IB_SHOW_ANALYSIS_TITLE = 1039,
    BK_PS_VS_IB_CUSTOMTEXT = 1901,
    BK_PB_VS_RS_DITHERING = 1040,
    BK_PB_VS_RS_USE_ZBUFFER = 1041,
    BK_PB_VS_RS_POLYGON_OFFSET = 1043,
    BK_PB_VS_RS_DRAW_LINES_OAAT = 1046,
    BK_PB_VS_RS_FAST_TRANSPARENT = 1048,
    BK_PB_VS_RS_BYTE_NORMALS = 1049,
    BK_PB_VS_RS_AUTO_DETECT_RENDERER = 1050,
    BK_PB_VS_DS_SMOOTH_LINES = 1060,
    BK_PB_VS_DS_SMOOTH_POINTS = 1061,
    BK_PF_VS_DS_MESH_FACTOR = 1062,
    BK_PF_VS_DS_VEC_AND_LABEL_LIFT_F = 1063,
    BK_PC_VS_DS_MESH_COLOR = 1064,
    BK_PC_VS_DS_OUTLINE_MESH_COLOR = 1065,
    BK_PC_VS_DS_TEXT_COLOR = 1066,
    BK_PF_VS_DS_VISUAL_PRIORITY_F = 1067,
    BK_PB_VS_DS_HIDDEN_LINE_OBSCURE = 1068,
    BK_PB_VS_AX_SHOW_FIXED = 1080,
    BK_PB_VS_AX_SHOW_ORIGIN = 1081,
    BK_PI_VS_AX_FIXED_ANCHOR = 1082,
    BK_PI_VS_AX_FIXED_ANCHOR_OFFSET_X = 1083,
    BK_PI_VS_AX_FIXED_ANCHOR_OFFSET_Y = 1084,
    BK_PI_VS_AX_FIXED_ANCHOR_SIZE_X = 1085,
    BK_PI_VS_AX_FIXED_ANCHOR_SIZE_Y = 1086,
    BK_PB_VS_AX_DIM_INWARD_AXIS = 1087,
    BK_PV_VS_AX_ORIGIN = 1088,
    BK_PF_VS_AX_ORIGIN_AXIS_SIZE = 1089,
    BK_PB_VS_AX_WITH_ORIGIN_SPHERE = 1090,
    BK_PV_VS_AX_X_AXIS = 1091,
    BK_PV_VS_AX_Y_AXIS = 1092,
    BK_PV_VS_AX_Z_AXIS = 1093,
    BK_PS_VS_AX_X_AXIS_NAME = 1094,
    BK_PS_VS_AX_Y_AXIS_NAME = 1095,
    BK_PS_VS_AX_Z_AXIS_NAME = 1096,
    BK_PC_VS_AX_X_AXIS_COLOR = 1098,
    BK_PC_VS_AX_Y_AXIS_COLOR = 1099,
    BK_PC_VS_AX_Z_AXIS_COLOR = 1100,
    BK_PF_VS_AX_AXIS_ARROW_SIZE = 1101,
    BK_PB_VS_AX_FIXED_DRAW_3D = 1102,
    BK_PB_VS_AX_ORIGIN_DRAW_3D = 1103,
    BK_PF_VS_AX_FIXED3D_CYL_REL_RAD = 1104,
    BK_PF_VS_AX_FIXED3D_CONE_REL_RAD = 1105,
    BK_PF_VS_AX_FIXED3D_HEAD_REL_LEN = 1106,
    BK_PF_VS_AX_ORIGIN3D_CYL_REL_RAD = 1107,
    BK_PF_VS_AX_ORIGIN3D_CONE_REL_RAD = 1108,
    BK_PF_VS_AX_ORIGIN3D_HEAD_REL_LEN = 1109,
    BK_PI_VS_AX_ORIGIN_MAX_TICKS = 1110,
    BK_PB_VS_FG_ENABLE_FOG = 1301,
    BK_PI_VS_FG_FOG_MODE = 1302,
    BK_PF_VS_FG_LIN_FOG_START = 1303,
    BK_PF_VS_FG_LIN_FOG_RANGE = 1304,
    BK_PB_VS_FG_LIN_FOG_EXTENDS = 1305,
    BK_PF_VS_FG_EXP_FOG_DENSITY = 1306,
    BK_PC_VS_FG_FOG_COLOR = 1307,
    BK_PB_VS_FG_FOG_COLOR_USE_BKGRD = 1308,
    BK_PB_VS_LO_LOGO_SHOW = 1401,
    BK_PG_VS_LO_LOGO_IMAGE = 1402,
    BK_PI_VS_LO_LOGO_POSITION = 1403,
    BK_PF_VS_LO_LOGO_XSCALE = 1404,
    BK_PF_VS_LO_LOGO_YSCALE = 1405,
    BK_PI_VS_LO_LOGO_XOFFSET = 1406,
    BK_PI_VS_LO_LOGO_YOFFSET = 1407,
    BK_PF_VS_LO_LOGO_ALPHA = 1408,
    BK_PB_VS_SH_SHOW = 1501,
    BK_PI_VS_SH_TYPE = 1502,
    BK_PC_VS_SH_COLOR = 1503,
    BK_PF_VS_SH_FIXED_DISTANCE = 1504,
    BK_PB_VS_SH_CLIP_MODEL = 1505,
    BK_PB_VS_SH_CLIP_SHADOWMODEL = 1506,
    BK_PB_VS_SH_OVERLAY_MODEL_ON_SHADOW = 1507,
};

// What a settings block needs of the view that owns it.
class BKViewSettingsOwner
{
public:
    virtual ~BKViewSettingsOwner() = default;
    // Takes a new value of the library-wide change counter as the view's stamp; the stamp.
    virtual unsigned int UpdateStamp() = 0;
};

class BKViewSettings : public BKObject
{
public:
    enum : int
    {
        STATE_INFO_NONE = 0,
        STATE_INFO_AUTO = 1,
        STATE_INFO_REFERENCEVALUE = 2,
        STATE_INFO_TEXT = 3,
        STATE_INFO_ALL = 4,
    };
    enum : int
    {
        MOVE_AS_NORMAL = 0,
        MOVE_AS_BOX = 1,
        MOVE_AS_POINTS = 2,
        MOVE_AS_LINES = 3,
        MOVE_AS_OUTLINE = 4,
    };

    BKViewSettings();
    ~BKViewSettings() override;
    BKViewSettings(const BKViewSettings&) = delete;
    BKViewSettings& operator=(const BKViewSettings&) = delete;

    // The view calls it once, right after constructing its settings.
    void SetView(BKViewSettingsOwner* view) { m_pView = view; }
    BKViewSettingsOwner* GetView() const { return m_pView; }
    // With notify and a view, the view takes a new change stamp; nothing is redrawn.
    void NotifyChanged(bool notify);

    // Stored unchecked; each notifies, also when the value stays.
    void SetShowTitle(bool on) { Store(m_bShowTitle, on); }
    void SetShowDescription(bool on) { Store(m_bShowDescription, on); }
    void SetShowLegend(bool on) { Store(m_bShowLegend, on); }
    void SetShowRotationPoint(bool on) { Store(m_bShowRotationPoint, on); }
    void SetShowStateInfo(bool on) { Store(m_bShowStateInfo, on); }
    void SetStateInfoType(int type) { Store(m_iStateInfoType, type); }
    void SetShowFrameNumber(bool on) { Store(m_bShowFrameNumber, on); }
    void SetMoveAsMode(int mode) { Store(m_iMoveAsMode, mode); }
    void SetViewFrustumCulling(bool on) { Store(m_bViewFrustumCulling, on); }
    void SetDistanceCulling(bool on) { Store(m_bDistanceCulling, on); }
    void SetPartPixelSizeCulling(bool on) { Store(m_bPartPixelSizeCulling, on); }
    void SetUsePartLOD(bool on) { Store(m_bUsePartLOD, on); }

    bool GetShowTitle() const { return m_bShowTitle; }
    bool GetShowDescription() const { return m_bShowDescription; }
    bool GetShowLegend() const { return m_bShowLegend; }
    bool GetShowRotationPoint() const { return m_bShowRotationPoint; }
    bool GetShowStateInfo() const { return m_bShowStateInfo; }
    int GetStateInfoType() const { return m_iStateInfoType; }
    bool GetShowFrameNumber() const { return m_bShowFrameNumber; }
    int GetMoveAsMode() const { return m_iMoveAsMode; }
    bool GetViewFrustumCulling() const { return m_bViewFrustumCulling; }
    bool GetDistanceCulling() const { return m_bDistanceCulling; }
    bool GetPartPixelSizeCulling() const { return m_bPartPixelSizeCulling; }
    bool GetUsePartLOD() const { return m_bUsePartLOD; }

    BKBackground* GetBackground() { return &m_Background; }
    const BKBackground* GetBackground() const { return &m_Background; }
    BKDrawSettings* GetDrawSettings() { return &m_DrawSettings; }
    const BKDrawSettings* GetDrawSettings() const { return &m_DrawSettings; }
    BKRenderSettings* GetRenderSettings() { return &m_RenderSettings; }
    const BKRenderSettings* GetRenderSettings() const { return &m_RenderSettings; }
    BKViewPartAttributes* GetViewPartAttributes() { return &m_ViewPartAttributes; }
    const BKViewPartAttributes* GetViewPartAttributes() const { return &m_ViewPartAttributes; }
    BKFog* GetFog() { return &m_Fog; }
    const BKFog* GetFog() const { return &m_Fog; }
    BKStereo* GetStereo() const { return m_pStereo; }
    BKInfoBox* GetInfoBox() { return &m_InfoBox; }
    const BKInfoBox* GetInfoBox() const { return &m_InfoBox; }
    BKAxisCross* GetAxisCross() { return &m_AxisCross; }
    const BKAxisCross* GetAxisCross() const { return &m_AxisCross; }
    BKViewLogo* GetLogo() { return &m_Logo; }
    const BKViewLogo* GetLogo() const { return &m_Logo; }
    BKDropShadow* GetDropShadow() const { return m_pDropShadow; }

    // For the view's class 101 group: applies one value of a property the block holds
    // through its setter, false for any other id or a value of another type than the
    // property's (values read from files may carry any type). An offset or size half of
    // the fixed axis cross keeps the stored other half.
    bool ApplyProperty(const BKPropertyValue& value);
    // Appends the block's properties in the export order of the view's class 101 group.
    bool AddProperties(BKPropertyGroup& group) const;

private:
    template <class T> void Store(T& field, const T& value)
    {
        field = value;
        NotifyChanged(true);
    }

    BKViewSettingsOwner* m_pView;
    bool m_bShowTitle;
    bool m_bShowDescription;
    bool m_bShowLegend;
    bool m_bShowRotationPoint;
    bool m_bShowStateInfo;
    int32_t m_iStateInfoType;
    bool m_bShowFrameNumber;
    int32_t m_iMoveAsMode;
    bool m_bViewFrustumCulling;
    bool m_bDistanceCulling;
    bool m_bPartPixelSizeCulling;
    bool m_bUsePartLOD;
    BKBackground m_Background;
    BKDrawSettings m_DrawSettings;
    BKRenderSettings m_RenderSettings;
    BKViewPartAttributes m_ViewPartAttributes;
    BKFog m_Fog;
    BKStereo* m_pStereo;
    BKInfoBox m_InfoBox;
    BKAxisCross m_AxisCross;
    BKViewLogo m_Logo;
    BKDropShadow* m_pDropShadow;
};
