/*
 * Keeps the parameters and the drawing attributes of a particle trace and carries both into and
 * out of property groups. The settings hold one counted reference to a trace method, which Init
 * creates, SetMethodType replaces by type and Copy shares or clones. A newly constructed settings
 * object has no method and a point budget of 0, so Init, Copy or the property groups have to fill
 * it before it can drive a trace. Counts are limited where the budget and step getters read them,
 * while the exported group carries the stored values. The attributes run import and export through
 * one table of member pointers, so both directions cover the same ids.
 */
#include "BKOParticleTraceSettings.h"

#include "BKOClassType.h"
#include "BKOFeatureGroupValues.h"
#include "BKOParticleTraceMethods.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
// Template values of a new trace.
constexpr int kTemplateNumPoints = 5000;
constexpr float kTemplateThreshold = 1e-6f;
constexpr int kTemplateIterations = 20;
constexpr float kTemplateRatio = 0.2f;

// Share of the model extent that a relative feature size of 1 gives as radius.
constexpr float kRelativeRadius = 0.006f;

constexpr auto SetContexts = BKSetFeatureContexts;
constexpr auto IntPair = BKGetIntPairValue;
constexpr auto Vector = BKGetVectorValue;

BKRGBColor Color(const BKPropertyValue& value)
{
    BKRGBColor c;
    return value.GetColor(c);
}

// Swaps the held method for another (null allowed).
void Hold(BKParticleTraceMethod*& slot, BKParticleTraceMethod* method)
{
    // Without this return, setting the held method again would only add and drop a reference. For
    // a different method the new reference is taken first, and a method fresh from the factory or
    // from Clone, which has no holder yet, gets its first one here.
    if (slot == method)
        return;
    BKRefCountClass::AddRef(method);
    BKRefCountClass::Release(slot);
    slot = method;
}
} // namespace

// Neutral values, not the template ones: no points, no extrapolation iterations and no method. The
// end time of FLT_MAX set here is also what Clone hands out, because Copy never takes over the end
// time of its source.
BKParticleTraceSettings::BKParticleTraceSettings()
    : m_pMethod(nullptr), m_vStartPosition(0.0f, 0.0f, 0.0f), m_vStartVelocity(0.0f, 0.0f, 0.0f),
      m_bForward(true), m_bBackward(true), m_iMaxNumPoints(0), m_fEndTime(FLT_MAX),
      m_fPointOnSurfaceThreshold(0.0f), m_bExtrapolate(true), m_iExtrapolateNumIterations(0),
      m_fExtrapolateRatio(0.0f), m_TraceVectorResultID(-1, -1), m_bTransient(false)
{
}

BKParticleTraceSettings::~BKParticleTraceSettings()
{
    // Gives up only this object's reference; after a shallow Copy other settings may still hold
    // the same method.
    BKRefCountClass::Release(m_pMethod);
}

// Puts the template values in place and creates a basic method. When the factory fails the result
// is false, the values are already set and a method held before stays. The trace vector and mapped
// result ids are not touched here.
bool BKParticleTraceSettings::Init(BKParticleTraceMethodFactory& factory)
{
    SetID(-1);
    SetDescription(BKString());
    SetStartPosition(BKVector(0.0f, 0.0f, 0.0f));
    SetStartVelocity(BKVector(0.0f, 0.0f, 0.0f));
    SetForward(true);
    SetBackward(true);
    SetTransient(false);
    SetMaxNumPoints(kTemplateNumPoints);
    SetPointOnSurfaceThreshold(kTemplateThreshold);
    SetExtrapolate(true);
    SetExtrapolateNumIterations(kTemplateIterations);
    SetExtrapolateRatio(kTemplateRatio);
    SetEndTime(FLT_MAX);
    // Has to follow the setters above, so that filling in the template does not leave the trace
    // counted as changed.
    ResetChangeCounter();
    BKParticleTraceMethod* method = factory.CreateMethod(BK_PT_METHOD_BASIC);
    if (!method)
        return false;
    Hold(m_pMethod, method);
    return true;
}

// Takes over the other definition except its end time. With deepMethod false both objects then
// hold the same method, so a parameter changed through one is seen by the other; with true this
// one gets a clone with parameters of its own.
void BKParticleTraceSettings::Copy(const BKParticleTraceSettings& other, bool deepMethod)
{
    if (this == &other)
        return;
    // The end time is saved before the base assignment and put back afterwards, so it stays the
    // one this object had.
    const float endTime = m_fEndTime;
    BKParticleTraceMethod* own = m_pMethod;
    // An extra reference keeps the old method alive until the end of the copy, since it may still
    // be needed as the fallback; the Release on the last line balances it.
    BKRefCountClass::AddRef(own);
    BKFeatureDefinition::operator=(other);
    m_vStartPosition = other.m_vStartPosition;
    m_vStartVelocity = other.m_vStartVelocity;
    m_bForward = other.m_bForward;
    m_bBackward = other.m_bBackward;
    m_iMaxNumPoints = other.m_iMaxNumPoints;
    m_fPointOnSurfaceThreshold = other.m_fPointOnSurfaceThreshold;
    m_bExtrapolate = other.m_bExtrapolate;
    m_iExtrapolateNumIterations = other.m_iExtrapolateNumIterations;
    m_fExtrapolateRatio = other.m_fExtrapolateRatio;
    m_TraceVectorResultID = other.m_TraceVectorResultID;
    m_bTransient = other.m_bTransient;
    m_fEndTime = endTime;
    BKParticleTraceMethod* method = other.m_pMethod;
    if (deepMethod && method)
        method = method->Clone();
    // Falls back to the old method when the other has none or when cloning fails. The copied
    // values then go with the previous method type, and Hold returns at once because the slot has
    // not changed.
    Hold(m_pMethod, method ? method : own);
    BKRefCountClass::Release(own);
}

// Null when the allocation fails. The copy starts without a method, so if the source has none or a
// deep clone of it fails, there is nothing to fall back on and GetMethodType of the copy gives -1.
// Its end time is FLT_MAX whatever the source has.
BKParticleTraceSettings* BKParticleTraceSettings::Clone(const BKParticleTraceSettings& other,
                                                        bool deepMethod)
{
    auto* copy = new (std::nothrow) BKParticleTraceSettings;
    if (copy)
        copy->Copy(other, deepMethod);
    return copy;
}

bool BKParticleTraceSettings::SetPointOnSurfaceThreshold(float threshold)
{
    // A value that compares equal within the relative tolerance is dropped: the old number stays
    // stored and the caller is told that nothing changed.
    if (BKIsEqualRelative(m_fPointOnSurfaceThreshold, threshold))
        return false;
    return Change(m_fPointOnSurfaceThreshold, threshold);
}

bool BKParticleTraceSettings::SetExtrapolateRatio(float ratio)
{
    if (BKIsEqualRelative(m_fExtrapolateRatio, ratio))
        return false;
    return Change(m_fExtrapolateRatio, ratio);
}

int BKParticleTraceSettings::GetMethodType() const
{
    return m_pMethod ? m_pMethod->GetMethodType() : -1;
}

// Asking for the type already held keeps the method with its parameters. Another type brings a new
// method, and the parameters of the old one are not carried over. If the factory cannot make the
// type, the old method stays and the result is false.
bool BKParticleTraceSettings::SetMethodType(int type, BKParticleTraceMethodFactory& factory)
{
    if (m_pMethod && m_pMethod->GetMethodType() == type)
        return true;
    BKParticleTraceMethod* method = factory.CreateMethod(type);
    if (!method)
        return false;
    Hold(m_pMethod, method);
    return true;
}

int BKParticleTraceSettings::GetPointBudget() const
{
    // The stored number may lie outside the range, for example -5, which gives a budget of 0. The
    // cast gives clamp the same type for its arguments.
    return std::clamp(int(m_iMaxNumPoints), 0, MAX_TRACE_POINTS);
}

bool BKParticleTraceSettings::UsesExtrapolation() const
{
    // An infinite or NaN ratio turns extrapolation off even with the flag set, and
    // GetExtrapolationSteps then gives 0. Zero and negative ratios are finite and pass.
    return m_bExtrapolate && std::isfinite(m_fExtrapolateRatio);
}

int BKParticleTraceSettings::GetExtrapolationSteps() const
{
    return UsesExtrapolation()
               ? std::clamp(int(m_iExtrapolateNumIterations), 0, MAX_EXTRAPOLATION_ITERATIONS)
               : 0;
}

// Properties are taken in group order, so the later of two with the same id wins, and ids absent
// from the group leave their values alone. The parameters of the method travel in a group of their
// own, class 124; that one has to be applied after this one, because a change of type here
// replaces the method.
bool BKParticleTraceSettings::ApplyPropertyGroup(const BKPropertyGroup& group,
                                                 BKParticleTraceMethodFactory& factory)
{
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (!value)
            continue;
        switch (value->GetID())
        {
        case BK_PS_PT_DESCRIPTION:
            SetDescription(value->GetString());
            break;
        case BK_PI_PT_METHOD:
            // The result is not passed on: a type the factory cannot make leaves the current
            // method, and the rest of the group is still applied.
            SetMethodType(value->GetInt(), factory);
            break;
        case BK_PV_PT_START_POSITION:
            SetStartPosition(Vector(*value));
            break;
        case BK_PV_PT_START_VELOCITY:
            SetStartVelocity(Vector(*value));
            break;
        case BK_PB_PT_FORWARD:
            SetForward(value->GetBool());
            break;
        case BK_PB_PT_BACKWARD:
            SetBackward(value->GetBool());
            break;
        case BK_PB_PT_TRANSIENT_TRACE:
            SetTransient(value->GetBool());
            break;
        case BK_PB_PT_EXTRAPOLATE_OOP:
            SetExtrapolate(value->GetBool());
            break;
        case BK_PI_PT_MAX_NUM_POINTS:
            SetMaxNumPoints(value->GetInt());
            break;
        case BK_PI_PT_EXTRAPOLATE_NUM_INTER:
            SetExtrapolateNumIterations(value->GetInt());
            break;
        case BK_PR_PT_TRACE_VECTOR_ID:
            SetTraceVectorResultID(IntPair(*value));
            break;
        case BK_PR_PT_MAP_SCALAR_RES_ID:
            SetMapScalarResultID(IntPair(*value));
            break;
        case BK_PR_PT_MAP_VECTOR_ID:
            SetMapVectorResultID(IntPair(*value));
            break;
        case BK_PF_PT_POINT_ON_SURF_THRESHOLD:
            SetPointOnSurfaceThreshold(value->GetFloat());
            break;
        case BK_PF_PT_EXTRAPOLATE_RATIO:
            SetExtrapolateRatio(value->GetFloat());
            break;
        default:
            break;
        }
    }
    // Checked after the loop, so it also replaces an empty description that came with the group. A
    // trace with id 3 becomes "Particle Trace 3".
    if (GetDescription().IsEmpty())
        SetDescription(BKString::Formatted(u"Particle Trace %d", GetID()));
    return true;
}

// Writes stored values, so a point count beyond the budget limit goes out unclamped. Without a
// method the type is written as -1. The end time has no property here.
bool BKParticleTraceSettings::GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID) const
{
    SetContexts(group, BK_CT_PARTICLE_TRACE, frameSetID, GetID());
    group.AddPropertyString(BK_PS_PT_DESCRIPTION, GetDescription(), true);
    group.AddPropertyInt(BK_PI_PT_METHOD, GetMethodType(), true);
    group.AddPropertyVector(BK_PV_PT_START_POSITION, m_vStartPosition, true);
    group.AddPropertyVector(BK_PV_PT_START_VELOCITY, m_vStartVelocity, true);
    group.AddPropertyBool(BK_PB_PT_FORWARD, m_bForward, true);
    group.AddPropertyBool(BK_PB_PT_BACKWARD, m_bBackward, true);
    group.AddPropertyInt(BK_PI_PT_MAX_NUM_POINTS, m_iMaxNumPoints, true);
    group.AddPropertyIntPair(BK_PR_PT_TRACE_VECTOR_ID, m_TraceVectorResultID, true);
    group.AddPropertyIntPair(BK_PR_PT_MAP_SCALAR_RES_ID, GetMapScalarResultID(), true);
    group.AddPropertyIntPair(BK_PR_PT_MAP_VECTOR_ID, GetMapVectorResultID(), true);
    group.AddPropertyBool(BK_PB_PT_TRANSIENT_TRACE, m_bTransient, true);
    group.AddPropertyFloat(BK_PF_PT_POINT_ON_SURF_THRESHOLD, m_fPointOnSurfaceThreshold, true);
    group.AddPropertyBool(BK_PB_PT_EXTRAPOLATE_OOP, m_bExtrapolate, true);
    group.AddPropertyInt(BK_PI_PT_EXTRAPOLATE_NUM_INTER, m_iExtrapolateNumIterations, true);
    group.AddPropertyFloat(BK_PF_PT_EXTRAPOLATE_RATIO, m_fExtrapolateRatio, true);
    return true;
}

// The three last flags, for the comet tail and heads, have no row in the table below, so property
// groups neither set nor return them.
BKParticleTraceAttributes::BKParticleTraceAttributes()
    : m_bShowTrace(true), m_iDrawStyle(1), m_bIncremental(true), m_color(255, 255, 255),
      m_iLineWidth(1), m_iPointSize(1), m_bFringes(true), m_bVectors(true), m_bShowTail(false),
      m_iTailDrawStyle(1), m_fTailTimeSpan(1.0f), m_tailColor(255, 255, 255), m_iTailLineWidth(3),
      m_iTailPointSize(3), m_bTailFringes(false), m_bTailVectors(false), m_bVectorArrowHeads(true),
      m_bColorVectorsByScalar(false), m_fVectorScaleFactor(1.0f), m_bShowStartPosition(true),
      m_bSmoothLines(false), m_fFeatureSize(1.0f), m_bRelativeFeatureSize(true),
      m_fRibbonRelativeWidth(2.0f), m_fRibbonRelativeThickness(0.1667f), m_bDraw3DPrimitives(false),
      m_bRadiusMapping(false), m_bShowDirectionTexture(false), m_iArrowRepeatFactor(1),
      m_iEmitFactor(0), m_bShowHalo(false), m_fHaloSize(0.2f), m_fSmoothFactor(0.2f),
      m_fCometLength(0.1f), m_fCometMinWidth(1.0f), m_fCometMaxWidth(1.5f),
      m_bCometTailSingleColor(false), m_bCometTailBeforeTimeZero(true), m_bCometHeadsBlended(true)
{
}

namespace
{
// The attributes of class 118 in export order, each a property id with its member.
struct AttributeField
{
    // Exactly one of the four member pointers is set, and the one that is set decides the value
    // type. The loops below test three and take the colour for granted, so a row with all four
    // null would go through a null member pointer. The helpers below keep this rule.
    int id;
    bool BKParticleTraceAttributes::*flag;
    int32_t BKParticleTraceAttributes::*number;
    float BKParticleTraceAttributes::*real;
    BKRGBColor BKParticleTraceAttributes::*color;
};

using A = BKParticleTraceAttributes;
constexpr AttributeField Flag(int id, bool A::*m)
{
    return {id, m, nullptr, nullptr, nullptr};
}
constexpr AttributeField Number(int id, int32_t A::*m)
{
    return {id, nullptr, m, nullptr, nullptr};
}
constexpr AttributeField Real(int id, float A::*m)
{
    return {id, nullptr, nullptr, m, nullptr};
}
constexpr AttributeField Colour(int id, BKRGBColor A::*m)
{
    return {id, nullptr, nullptr, nullptr, m};
}

// A new attribute needs one row here to be both read and written. The position of a row fixes its
// place in the export, and an id must not appear twice, since import stops at the first match.
constexpr AttributeField kAttributeFields[] = {
    Flag(BK_PB_TA_SHOW_TRACE, &A::m_bShowTrace),
    Number(BK_PI_TA_DRAW_STYLE, &A::m_iDrawStyle),
    Flag(BK_PB_TA_INCREMENTAL, &A::m_bIncremental),
    Colour(BK_PC_TA_COLOR, &A::m_color),
    Number(BK_PI_TA_LINE_WIDTH, &A::m_iLineWidth),
    Number(BK_PI_TA_POINT_SIZE, &A::m_iPointSize),
    Flag(BK_PB_TA_FRINGES, &A::m_bFringes),
    Flag(BK_PB_TA_VECTORS, &A::m_bVectors),
    Flag(BK_PB_TA_SHOW_TAIL, &A::m_bShowTail),
    Number(BK_PI_TA_TAIL_DRAW_STYLE, &A::m_iTailDrawStyle),
    Real(BK_PF_TA_TAIL_TIME_SPAN, &A::m_fTailTimeSpan),
    Colour(BK_PC_TA_TAIL_COLOR, &A::m_tailColor),
    Number(BK_PI_TA_TAIL_LINE_WIDTH, &A::m_iTailLineWidth),
    Number(BK_PI_TA_TAIL_POINT_SIZE, &A::m_iTailPointSize),
    Flag(BK_PB_TA_TAIL_FRINGES, &A::m_bTailFringes),
    Flag(BK_PB_TA_TAIL_VECTORS, &A::m_bTailVectors),
    Flag(BK_PB_TA_VECTOR_ARROW_HEADS, &A::m_bVectorArrowHeads),
    Flag(BK_PB_TA_COLOR_VEC_BY_SCALAR, &A::m_bColorVectorsByScalar),
    Real(BK_PF_TA_VECTOR_SCALE_FACTOR, &A::m_fVectorScaleFactor),
    Flag(BK_PB_TA_SHOW_START_POSITION, &A::m_bShowStartPosition),
    Flag(BK_PB_TA_SMOOTH_LINES, &A::m_bSmoothLines),
    Flag(BK_PB_TA_DRAW_3D_PRIMITIVES, &A::m_bDraw3DPrimitives),
    Number(BK_PI_TA_EMIT_FACTOR, &A::m_iEmitFactor),
    Real(BK_PF_TA_FEATURE_SIZE, &A::m_fFeatureSize),
    Flag(BK_PB_TA_SHOW_HALO, &A::m_bShowHalo),
    Real(BK_PF_TA_HALO_SIZE, &A::m_fHaloSize),
    Real(BK_PF_TA_SMOOTH_FACTOR, &A::m_fSmoothFactor),
    Flag(BK_PB_TA_RADIUS_MAPPING, &A::m_bRadiusMapping),
    Flag(BK_PB_TA_SHOW_DIRECTION_TEXTURE, &A::m_bShowDirectionTexture),
    Number(BK_PI_TA_ARROW_REPEAT_FACTOR, &A::m_iArrowRepeatFactor),
    Flag(BK_PB_TA_RELATIVE_FEATURE_SIZE, &A::m_bRelativeFeatureSize),
    Real(BK_PF_TA_COMET_LENGTH, &A::m_fCometLength),
    Real(BK_PF_TA_COMET_MIN_WIDTH, &A::m_fCometMinWidth),
    Real(BK_PF_TA_COMET_MAX_WIDTH, &A::m_fCometMaxWidth),
    Real(BK_PF_TA_RIBBON_REL_WIDTH, &A::m_fRibbonRelativeWidth),
    Real(BK_PF_TA_RIBBON_REL_THICKNESS, &A::m_fRibbonRelativeThickness),
};
} // namespace

// Ids not in the table are passed over, and values are stored without a range check. The result is
// always true.
bool BKParticleTraceAttributes::ApplyPropertyGroup(const BKPropertyGroup& group)
{
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (!value)
            continue;
        for (const AttributeField& field : kAttributeFields)
        {
            if (field.id != value->GetID())
                continue;
            if (field.flag)
                this->*field.flag = value->GetBool();
            else if (field.number)
                this->*field.number = value->GetInt();
            else if (field.real)
                this->*field.real = value->GetFloat();
            else
                this->*field.color = Color(*value);
            break;
        }
    }
    return true;
}

// The trace id comes from the caller because it serves only as a context of the group, and each
// row yields one property.
bool BKParticleTraceAttributes::GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID,
                                                 int traceID) const
{
    SetContexts(group, BK_CT_PARTICLE_TRACE_ATTRIBUTES, frameSetID, traceID);
    for (const AttributeField& field : kAttributeFields)
    {
        if (field.flag)
            group.AddPropertyBool(field.id, this->*field.flag, true);
        else if (field.number)
            group.AddPropertyInt(field.id, this->*field.number, true);
        else if (field.real)
            group.AddPropertyFloat(field.id, this->*field.real, true);
        else
            group.AddPropertyColor(field.id, this->*field.color, true);
    }
    return true;
}

// A relative size is scaled by the model extent: size 1 with an extent of 100 gives 1 * 0.006 *
// 100 = 0.6. An absolute size is the radius itself and the extent is ignored.
float BKParticleTraceAttributes::GetFeatureRadius(float extent) const
{
    return m_bRelativeFeatureSize ? m_fFeatureSize * kRelativeRadius * extent : m_fFeatureSize;
}
