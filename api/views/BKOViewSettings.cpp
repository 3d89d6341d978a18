/*
 * Builds the settings block of a view and moves its values in and out of property groups through
 * one static table. Each table row pairs a property id and value type with two functions, one that
 * writes a value through the ordinary setter and one that adds the current value to a group.
 * ApplyProperty looks up a single row, while AddProperties walks all rows in table order. Changes
 * climb a chain of back-pointers: a sub-object's setter calls Notify, which calls NotifyChanged on
 * the block, which asks the view for a new stamp. The chain is live only after the constructor has
 * handed itself to its items and the view has called SetView.
 */
#include "BKOViewSettings.h"

#include "BKODropShadow.h"
#include "BKOImage.h"
#include "BKOPropertyGroup.h"
#include "BKOStereo.h"

#include <new>

// Defined here because the item's header only forward declares BKViewSettings. It can be const
// since the item merely follows its pointer to the block and changes nothing in itself.
void BKViewSettingsItem::Notify() const
{
    // The pointer is null for an item that stands alone, such as a fresh copy, and for the block's
    // own items until the constructor body has linked them. Their setters then store the value and
    // report to no one.
    if (m_pSettings)
        m_pSettings->NotifyChanged(true);
}

// The two heap-allocated sub-objects use the nothrow form of new, so running out of memory leaves
// a null pointer instead of throwing out of the constructor. The members are initialised in the
// order the class declares them, so keep this list in the same order when adding one.
BKViewSettings::BKViewSettings()
    : m_pView(nullptr), m_bShowTitle(false), m_bShowDescription(false), m_bShowLegend(true),
      m_bShowRotationPoint(false), m_bShowStateInfo(true), m_iStateInfoType(STATE_INFO_ALL),
      m_bShowFrameNumber(true), m_iMoveAsMode(MOVE_AS_NORMAL), m_bViewFrustumCulling(false),
      m_bDistanceCulling(false), m_bPartPixelSizeCulling(false), m_bUsePartLOD(false),
      m_pStereo(new (std::nothrow) BKStereo), m_pDropShadow(new (std::nothrow) BKDropShadow)
{
    SetClassName("BKViewSettings");
    // The failure is reported but construction goes on, so a block can exist with either pointer
    // null. GetStereo and GetDropShadow hand that null on to their callers.
    if (!m_pStereo || !m_pDropShadow)
        BKReportAllocError("BKViewSettings::BKViewSettings()", __FILE__, __LINE__);
    // A new sub-object has to be added to this array as well. Without its back-pointer its setters
    // would still store values, but the view would keep its old stamp.
    BKViewSettingsItem* items[] = {
        &m_Background, &m_DrawSettings, &m_RenderSettings, &m_ViewPartAttributes, &m_Fog, m_pStereo,
        &m_InfoBox,    &m_AxisCross,    &m_Logo,           m_pDropShadow};
    for (BKViewSettingsItem* item : items)
        if (item)
            item->SetSettings(this);
}

// Must stay out of line in this file, where both heap types are complete; the header only forward
// declares them.
BKViewSettings::~BKViewSettings()
{
    // Deleting a null pointer does nothing, so a block whose allocation failed needs no extra
    // check.
    delete m_pStereo;
    delete m_pDropShadow;
}

// The end of the chain for the block's own setters and for those of its items. Without a view, as
// during construction, the call has no effect.
void BKViewSettings::NotifyChanged(bool notify)
{
    if (notify && m_pView)
        m_pView->UpdateStamp();
}

namespace
{
// One property of the block: its value type, how a value is applied through the setter
// and how the stored value is added to a group.
struct PropertyEntry
{
    int id;
    int type;
    // Plain function pointers are enough because the lambdas in the table capture nothing and
    // receive the block as an argument.
    void (*apply)(BKViewSettings& s, const BKPropertyValue& v);
    // The returned flag is what the group's add call reported, and AddProperties stops at the
    // first false.
    bool (*add)(const BKViewSettings& s, BKPropertyGroup& g, int id);
};

// GetColor needs a caller's buffer. Returning by value copies the result while that local buffer
// still exists, so no reference to it can escape.
BKRGBColor ColorOf(const BKPropertyValue& v)
{
    BKRGBColor c;
    return v.GetColor(c);
}

BKVector VectorOf(const BKPropertyValue& v)
{
    BKVector out;
    return v.GetVector(out);
}

// The pair is taken by value, so the stored pair stays untouched until the caller passes the
// result to a setter.
BKIntPair WithFirst(BKIntPair pair, int value)
{
    pair.first = value;
    return pair;
}

BKIntPair WithSecond(BKIntPair pair, int value)
{
    pair.second = value;
    return pair;
}

// OBJ names the sub-object getter (empty for the block itself).
#define KAV_PROP(ID, TYPE, READ, ADD, OBJ, GET, SET)                                               \
    {                                                                                              \
        ID, TYPE, [](BKViewSettings& s, const BKPropertyValue& v) { s OBJ SET(READ(v)); },         \
            [](const BKViewSettings& s, BKPropertyGroup& g, int id)                                \
        { return g.ADD(id, s OBJ GET(), false); }                                                  \
    }
// The short macros fix the type, reader and add call, so a row names only id, object and property.
// For example, KAV_BOOL(BK_PB_VS_FG_ENABLE_FOG, FG, Enable) applies with
// s.GetFog()->SetEnable(ReadBool(v)) and exports with g.AddPropertyBool(id,
// s.GetFog()->GetEnable(), false). A property therefore needs a matching Get and Set pair, with
// the getter callable on a const object.
#define KAV_BOOL(ID, OBJ, NAME)                                                                    \
    KAV_PROP(ID, BK_PT_BOOL, ReadBool, AddPropertyBool, OBJ, Get##NAME, Set##NAME)
#define KAV_INT(ID, OBJ, NAME)                                                                     \
    KAV_PROP(ID, BK_PT_INT, ReadInt, AddPropertyInt, OBJ, Get##NAME, Set##NAME)
#define KAV_FLOAT(ID, OBJ, NAME)                                                                   \
    KAV_PROP(ID, BK_PT_FLOAT, ReadFloat, AddPropertyFloat, OBJ, Get##NAME, Set##NAME)
#define KAV_COLOR(ID, OBJ, NAME)                                                                   \
    KAV_PROP(ID, BK_PT_COLOR, ColorOf, AddPropertyColor, OBJ, Get##NAME, Set##NAME)
#define KAV_VECTOR(ID, OBJ, NAME)                                                                  \
    KAV_PROP(ID, BK_PT_VECTOR, VectorOf, AddPropertyVector, OBJ, Get##NAME, Set##NAME)
#define KAV_STRING(ID, OBJ, NAME)                                                                  \
    KAV_PROP(ID, BK_PT_STRING, ReadString, AddPropertyString, OBJ, Get##NAME, Set##NAME)
// For properties that are one half of an integer pair in the axis cross. Applying reads the stored
// pair, replaces one half and sets the whole pair again: with (10, 20) stored, an X value of 5
// passes through WithFirst and stores (5, 20). The X and Y properties can thus arrive in either
// order, or one without the other.
#define KAV_HALF(ID, NAME, WITH, PART)                                                             \
    {                                                                                              \
        ID, BK_PT_INT,                                                                             \
            [](BKViewSettings& s, const BKPropertyValue& v)                                        \
        {                                                                                          \
            BKAxisCross* a = s.GetAxisCross();                                                     \
            a->Set##NAME(WITH(a->Get##NAME(), v.GetInt()));                                        \
        },                                                                                         \
            [](const BKViewSettings& s, BKPropertyGroup& g, int id)                                \
        { return g.AddPropertyInt(id, s.GetAxisCross()->Get##NAME().PART, false); }                \
    }

// These wrappers give every value type the same call form, READ(v), which the row macro relies on.
// They may follow the macros because the names are looked up only where a row is expanded.
bool ReadBool(const BKPropertyValue& v)
{
    return v.GetBool();
}
int ReadInt(const BKPropertyValue& v)
{
    return v.GetInt();
}
float ReadFloat(const BKPropertyValue& v)
{
    return v.GetFloat();
}
BKString ReadString(const BKPropertyValue& v)
{
    return v.GetString();
}

// Each of these ends in a member access operator, so a Set or Get name can follow directly. SELF
// is the bare dot because the block itself is reached by reference.
#define SELF .
#define IB .GetInfoBox()->
#define RS .GetRenderSettings()->
#define DS .GetDrawSettings()->
#define AX .GetAxisCross()->
#define FG .GetFog()->
#define LO .GetLogo()->
// The one accessor used in the table whose pointer can be null; the others return addresses of
// embedded members. Both loops over the table test m_pDropShadow before they run a row that uses
// it.
#define SH .GetDropShadow()->

// In the export order of the view's class 101 group.
const PropertyEntry kProperties[] = {
    KAV_BOOL(BK_PB_VS_SHOW_TITLE, SELF, ShowTitle),
    KAV_BOOL(BK_PB_VS_SHOW_DESCRIPTION, SELF, ShowDescription),
    KAV_BOOL(BK_PB_VS_SHOW_LEGEND, SELF, ShowLegend),
    KAV_BOOL(BK_PB_VS_SHOW_ROTATION_POINT, SELF, ShowRotationPoint),
    KAV_BOOL(BK_PB_VS_SHOW_STATE_INFO, SELF, ShowStateInfo),
    KAV_INT(BK_PI_VS_STATE_INFO_TYPE, SELF, StateInfoType),
    KAV_BOOL(BK_PB_VS_SHOW_FRAME_NUMBER, SELF, ShowFrameNumber),
    KAV_INT(BK_PI_VS_MOVE_AS_MODE, SELF, MoveAsMode),
    KAV_BOOL(BK_PB_VS_VIEW_FRUSTUM_CULLING, SELF, ViewFrustumCulling),
    KAV_BOOL(BK_PB_VS_DISTANCE_CULLING, SELF, DistanceCulling),
    KAV_BOOL(BK_PB_VS_PART_PIXEL_SIZE_CULLING, SELF, PartPixelSizeCulling),
    KAV_BOOL(BK_PB_VS_USE_PART_LOD, SELF, UsePartLOD),
    KAV_BOOL(BK_PB_VS_IB_SHOW, IB, Show),
    KAV_BOOL(BK_PB_VS_IB_SHOW_APP_NAME, IB, ShowAppName),
    KAV_BOOL(BK_PB_VS_IB_SHOW_VIEW_TITLE, IB, ShowViewTitle),
    KAV_BOOL(BK_PB_VS_IB_SHOW_MODEL_NAMES, IB, ShowModelNames),
    KAV_BOOL(BK_PB_VS_IB_SHOW_CUSTOM_1, IB, ShowCustom1),
    KAV_BOOL(BK_PB_VS_IB_SHOW_CUSTOM_2, IB, ShowCustom2),
    KAV_BOOL(BK_PB_VS_IB_SHOW_RESULT_NAMES, IB, ShowResultNames),
    KAV_BOOL(BK_PB_VS_IB_SHOW_RESULT_INFO, IB, ShowResultInfo),
    KAV_BOOL(BK_PB_VS_IB_TRANSPARENT, IB, Transparent),
    KAV_INT(BK_PI_VS_IB_WIDTH, IB, Width),
    KAV_BOOL(BK_PB_VS_IB_AUTO_WIDTH, IB, AutoWidth),
    KAV_STRING(BK_PS_VS_IB_CUSTOM_1, IB, CustomString1),
    KAV_STRING(BK_PS_VS_IB_CUSTOM_2, IB, CustomString2),
    KAV_BOOL(BK_PB_VS_IB_USER_MODE, IB, UserMode),
    KAV_BOOL(BK_PB_VS_IB_USER_MODE_D_AND_T, IB, UserModeDateAndTime),
    KAV_BOOL(BK_PB_VS_IB_SHOW_IDS, IB, ShowIds),
    KAV_BOOL(BK_PB_VS_IB_SHOW_DATABASE_NAME, IB, ShowDatabaseName),
    KAV_BOOL(BK_PB_VS_IB_SHOW_ANALYSIS_TITLE, IB, ShowAnalysisTitle),
    KAV_STRING(BK_PS_VS_IB_CUSTOMTEXT, IB, CustomText),
    KAV_BOOL(BK_PB_VS_RS_DITHERING, RS, Dithering),
    KAV_BOOL(BK_PB_VS_RS_USE_ZBUFFER, RS, UseZBuffer),
    KAV_BOOL(BK_PB_VS_RS_POLYGON_OFFSET, RS, PolygonOffset),
    KAV_BOOL(BK_PB_VS_RS_DRAW_LINES_OAAT, RS, DrawLinesOneAtATime),
    KAV_BOOL(BK_PB_VS_RS_FAST_TRANSPARENT, RS, FastTransparency),
    KAV_BOOL(BK_PB_VS_RS_BYTE_NORMALS, RS, ByteNormals),
    KAV_BOOL(BK_PB_VS_RS_AUTO_DETECT_RENDERER, RS, AutoDetectRenderer),
    KAV_BOOL(BK_PB_VS_DS_SMOOTH_LINES, DS, SmoothLines),
    KAV_BOOL(BK_PB_VS_DS_SMOOTH_POINTS, DS, SmoothPoints),
    KAV_FLOAT(BK_PF_VS_DS_MESH_FACTOR, DS, MeshFactor),
    KAV_FLOAT(BK_PF_VS_DS_VEC_AND_LABEL_LIFT_F, DS, VecAndLabelLift),
    KAV_FLOAT(BK_PF_VS_DS_VISUAL_PRIORITY_F, DS, VisualPriorityFactor),
    KAV_COLOR(BK_PC_VS_DS_MESH_COLOR, DS, MeshColor),
    KAV_COLOR(BK_PC_VS_DS_OUTLINE_MESH_COLOR, DS, OutlineMeshColor),
    KAV_COLOR(BK_PC_VS_DS_TEXT_COLOR, DS, TextColor),
    KAV_BOOL(BK_PB_VS_DS_HIDDEN_LINE_OBSCURE, DS, HiddenLineObscure),
    KAV_BOOL(BK_PB_VS_AX_SHOW_FIXED, AX, ShowFixed),
    KAV_BOOL(BK_PB_VS_AX_SHOW_ORIGIN, AX, ShowOrigin),
    KAV_BOOL(BK_PB_VS_AX_FIXED_DRAW_3D, AX, FixedDraw3D),
    KAV_BOOL(BK_PB_VS_AX_ORIGIN_DRAW_3D, AX, OriginDraw3D),
    KAV_FLOAT(BK_PF_VS_AX_FIXED3D_CYL_REL_RAD, AX, Fixed3DShaftRadius),
    KAV_FLOAT(BK_PF_VS_AX_FIXED3D_CONE_REL_RAD, AX, Fixed3DHeadRadius),
    KAV_FLOAT(BK_PF_VS_AX_FIXED3D_HEAD_REL_LEN, AX, Fixed3DHeadLength),
    KAV_FLOAT(BK_PF_VS_AX_ORIGIN3D_CYL_REL_RAD, AX, Origin3DShaftRadius),
    KAV_FLOAT(BK_PF_VS_AX_ORIGIN3D_CONE_REL_RAD, AX, Origin3DHeadRadius),
    KAV_FLOAT(BK_PF_VS_AX_ORIGIN3D_HEAD_REL_LEN, AX, Origin3DHeadLength),
    KAV_INT(BK_PI_VS_AX_FIXED_ANCHOR, AX, FixedAnchor),
    KAV_HALF(BK_PI_VS_AX_FIXED_ANCHOR_OFFSET_X, FixedOffset, WithFirst, first),
    KAV_HALF(BK_PI_VS_AX_FIXED_ANCHOR_OFFSET_Y, FixedOffset, WithSecond, second),
    KAV_HALF(BK_PI_VS_AX_FIXED_ANCHOR_SIZE_X, FixedSize, WithFirst, first),
    KAV_HALF(BK_PI_VS_AX_FIXED_ANCHOR_SIZE_Y, FixedSize, WithSecond, second),
    KAV_BOOL(BK_PB_VS_AX_DIM_INWARD_AXIS, AX, DimInwardAxis),
    KAV_VECTOR(BK_PV_VS_AX_ORIGIN, AX, Origin),
    KAV_FLOAT(BK_PF_VS_AX_ORIGIN_AXIS_SIZE, AX, OriginAxisSize),
    KAV_BOOL(BK_PB_VS_AX_WITH_ORIGIN_SPHERE, AX, OriginSphere),
    KAV_INT(BK_PI_VS_AX_ORIGIN_MAX_TICKS, AX, OriginMaxTicks),
    KAV_VECTOR(BK_PV_VS_AX_X_AXIS, AX, XAxis),
    KAV_VECTOR(BK_PV_VS_AX_Y_AXIS, AX, YAxis),
    KAV_VECTOR(BK_PV_VS_AX_Z_AXIS, AX, ZAxis),
    KAV_STRING(BK_PS_VS_AX_X_AXIS_NAME, AX, XAxisName),
    KAV_STRING(BK_PS_VS_AX_Y_AXIS_NAME, AX, YAxisName),
    KAV_STRING(BK_PS_VS_AX_Z_AXIS_NAME, AX, ZAxisName),
    KAV_COLOR(BK_PC_VS_AX_X_AXIS_COLOR, AX, XAxisColor),
    KAV_COLOR(BK_PC_VS_AX_Y_AXIS_COLOR, AX, YAxisColor),
    KAV_COLOR(BK_PC_VS_AX_Z_AXIS_COLOR, AX, ZAxisColor),
    KAV_FLOAT(BK_PF_VS_AX_AXIS_ARROW_SIZE, AX, ArrowSize),
    KAV_BOOL(BK_PB_VS_FG_ENABLE_FOG, FG, Enable),
    KAV_INT(BK_PI_VS_FG_FOG_MODE, FG, Mode),
    KAV_FLOAT(BK_PF_VS_FG_LIN_FOG_START, FG, LinearStart),
    KAV_FLOAT(BK_PF_VS_FG_LIN_FOG_RANGE, FG, LinearRange),
    KAV_BOOL(BK_PB_VS_FG_LIN_FOG_EXTENDS, FG, LinearExtends),
    KAV_FLOAT(BK_PF_VS_FG_EXP_FOG_DENSITY, FG, Density),
    KAV_COLOR(BK_PC_VS_FG_FOG_COLOR, FG, Color),
    KAV_BOOL(BK_PB_VS_FG_FOG_COLOR_USE_BKGRD, FG, UseBackgroundColor),
    KAV_BOOL(BK_PB_VS_LO_LOGO_SHOW, LO, Show),
    {BK_PG_VS_LO_LOGO_IMAGE, BK_PT_OBJECT,
     [](BKViewSettings& s, const BKPropertyValue& v)
     {
         // Three cases are told apart here. An image replaces the logo, a null object clears it
         // because the cast of null is null too, and an object of another class leaves the logo as
         // it was. In the last case ApplyProperty still returns true, since id and type matched.
         BKRefCountClass* object = v.GetObject();
         BKRGBImage* image = dynamic_cast<BKRGBImage*>(object);
         // Anything but an image (or none) is not a logo.
         if (image || !object)
             s.GetLogo()->SetImage(image);
     },
     [](const BKViewSettings& s, BKPropertyGroup& g, int id)
     { return g.AddPropertyObject(id, s.GetLogo()->GetImage(), false); }},
    KAV_INT(BK_PI_VS_LO_LOGO_POSITION, LO, Position),
    KAV_FLOAT(BK_PF_VS_LO_LOGO_XSCALE, LO, XScale),
    KAV_FLOAT(BK_PF_VS_LO_LOGO_YSCALE, LO, YScale),
    KAV_INT(BK_PI_VS_LO_LOGO_XOFFSET, LO, XOffset),
    KAV_INT(BK_PI_VS_LO_LOGO_YOFFSET, LO, YOffset),
    KAV_FLOAT(BK_PF_VS_LO_LOGO_ALPHA, LO, Alpha),
    KAV_BOOL(BK_PB_VS_SH_SHOW, SH, Show),
    KAV_INT(BK_PI_VS_SH_TYPE, SH, ShadowType),
    KAV_COLOR(BK_PC_VS_SH_COLOR, SH, Color),
    KAV_FLOAT(BK_PF_VS_SH_FIXED_DISTANCE, SH, FixedDistance),
    KAV_BOOL(BK_PB_VS_SH_CLIP_MODEL, SH, ClipModel),
    KAV_BOOL(BK_PB_VS_SH_CLIP_SHADOWMODEL, SH, ClipShadowModel),
    KAV_BOOL(BK_PB_VS_SH_OVERLAY_MODEL_ON_SHADOW, SH, OverlayModelOnShadow),
};

#undef SELF
#undef IB
#undef RS
#undef DS
#undef AX
#undef FG
#undef LO
#undef SH
#undef KAV_PROP
#undef KAV_BOOL
#undef KAV_INT
#undef KAV_FLOAT
#undef KAV_COLOR
#undef KAV_VECTOR
#undef KAV_STRING
#undef KAV_HALF
} // namespace

// Searches from the top, since the rows follow the export order and not the id order: 1019 stands
// before 1013, for instance. Each id has a single row, so the first match decides.
bool BKViewSettings::ApplyProperty(const BKPropertyValue& value)
{
    for (const PropertyEntry& entry : kProperties)
    {
        if (entry.id != value.GetID())
            continue;
        // The type is checked before the reader runs, so a value is never read as something it
        // does not hold. An integer value with id 1303, whose row is a float, is refused here and
        // the fog start keeps its value.
        if (entry.type != value.GetType())
            return false;
        // The drop shadow is missing only after a failed allocation.
        if (entry.id >= BK_PB_VS_SH_SHOW && !m_pDropShadow)
            return false;
        // Going through the public setter means that an applied value stamps the view just as a
        // direct call does.
        entry.apply(*this, value);
        return true;
    }
    return false;
}

// The order of the rows is the order of the output, so moving a row changes the export. The
// background, the view part attributes and the stereo settings have no rows and do not appear
// here.
bool BKViewSettings::AddProperties(BKPropertyGroup& group) const
{
    for (const PropertyEntry& entry : kProperties)
    {
        if (entry.id >= BK_PB_VS_SH_SHOW && !m_pDropShadow)
            return false;
        // Stops at the first failure. Properties added before it stay in the group, so after a
        // false result the caller holds a partial list.
        if (!entry.add(*this, group, entry.id))
            return false;
    }
    return true;
}
