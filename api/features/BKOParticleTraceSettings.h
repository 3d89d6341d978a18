// A particle trace described by two plain records: its definition (what to trace: seed,
// tracing method, directions, point budget, results, extrapolation out of a part; class 117)
// and its drawing attributes (how a computed trace is drawn; class 118). The definition
// holds one reference to its tracing method, whose parameters travel as class 124.
#pragma once

#include "BKOFeatureSettings.h"
#include "BKOMath.h"
#include "BKOString.h"
#include "BKOValues.h"

#include <cfloat>
#include <cstdint>

class BKParticleTraceMethod;
class BKPropertyGroup;
class BKPropertyGroupAPI;

// Properties of class 117, the trace definition.
enum : int
{
    BK_PS_PT_DESCRIPTION = 15001,
    BK_PI_PT_METHOD = 15002,
    BK_PV_PT_START_POSITION = 15003,
    BK_PB_PT_FORWARD = 15004,
    BK_PB_PT_BACKWARD = 15005,
    BK_PI_PT_MAX_NUM_POINTS = 15006,
    BK_PR_PT_TRACE_VECTOR_ID = 15007,
    BK_PR_PT_MAP_SCALAR_RES_ID = 15008,
    BK_PR_PT_MAP_VECTOR_ID = 15009,
    BK_PB_PT_TRANSIENT_TRACE = 15010,
    BK_PF_PT_POINT_ON_SURF_THRESHOLD = 15011,
    BK_PB_PT_EXTRAPOLATE_OOP = 15012,
    BK_PI_PT_EXTRAPOLATE_NUM_INTER = 15013,
    BK_PF_PT_EXTRAPOLATE_RATIO = 15014,
    BK_PV_PT_START_VELOCITY = 15015,
};

// Properties of class 118, the drawing attributes.
enum : int
{
    BK_PB_TA_SHOW_TRACE = 15501,
    BK_PI_TA_DRAW_STYLE = 15502,
    BK_PB_TA_INCREMENTAL = 15503,
    BK_PC_TA_COLOR = 15504,
    BK_PI_TA_LINE_WIDTH = 15505,
    BK_PI_TA_POINT_SIZE = 15506,
    BK_PB_TA_FRINGES = 15507,
    BK_PB_TA_VECTORS = 15508,
    BK_PB_TA_SHOW_TAIL = 15509,
    BK_PI_TA_TAIL_DRAW_STYLE = 15510,
    BK_PF_TA_TAIL_TIME_SPAN = 15511,
    BK_PC_TA_TAIL_COLOR = 15512,
    BK_PI_TA_TAIL_LINE_WIDTH = 15513,
    BK_PI_TA_TAIL_POINT_SIZE = 15514,
    BK_PB_TA_TAIL_FRINGES = 15515,
    BK_PB_TA_TAIL_VECTORS = 15516,
    BK_PB_TA_VECTOR_ARROW_HEADS = 15517,
    BK_PB_TA_COLOR_VEC_BY_SCALAR = 15518,
    BK_PF_TA_VECTOR_SCALE_FACTOR = 15519,
    BK_PB_TA_SHOW_START_POSITION = 15520,
    BK_PB_TA_SMOOTH_LINES = 15521,
    BK_PB_TA_DRAW_3D_PRIMITIVES = 15522,
    BK_PI_TA_EMIT_FACTOR = 15523,
    BK_PF_TA_FEATURE_SIZE = 15524,
    BK_PB_TA_SHOW_HALO = 15525,
    BK_PF_TA_HALO_SIZE = 15526,
    BK_PF_TA_SMOOTH_FACTOR = 15527,
    BK_PB_TA_RADIUS_MAPPING = 15528,
    BK_PB_TA_SHOW_DIRECTION_TEXTURE = 15529,
    BK_PI_TA_ARROW_REPEAT_FACTOR = 15530,
    BK_PB_TA_RELATIVE_FEATURE_SIZE = 15531,
    BK_PF_TA_COMET_LENGTH = 15541,
    BK_PF_TA_COMET_MIN_WIDTH = 15542,
    BK_PF_TA_COMET_MAX_WIDTH = 15543,
    BK_PF_TA_RIBBON_REL_WIDTH = 15544,
    BK_PF_TA_RIBBON_REL_THICKNESS = 15545,
};

// Makes tracing methods by type; the particle-trace manager is the library's.
class BKParticleTraceMethodFactory
{
public:
    virtual ~BKParticleTraceMethodFactory() = default;
    // A new method without holders, or null for an unknown type or no memory.
    virtual BKParticleTraceMethod* CreateMethod(int type) = 0;
};

// The definition of one trace. The identity, description, mapped scalar and vector results
// and the change counter are the feature definition's; every setter counts a change only
// when the value differs. Replacing the method counts none.
class BKParticleTraceSettings : public BKFeatureDefinition
{
public:
    // The most points a trace is computed with, whatever the budget asks; the larger
    // budgets of a file are kept and exported as they are.
    static constexpr int MAX_TRACE_POINTS = 1000000;
    // The most extrapolation steps taken out of a part.
    static constexpr int MAX_EXTRAPOLATION_ITERATIONS = 1000;

    // Without a method; seed and velocity zero, both directions, no budget, no end time.
    BKParticleTraceSettings();
    BKParticleTraceSettings(const BKParticleTraceSettings&) = delete;
    BKParticleTraceSettings& operator=(const BKParticleTraceSettings&) = delete;
    // Releases the method.
    ~BKParticleTraceSettings();

    // A fresh definition with the template values (5000 points, threshold 1e-6,
    // extrapolation on with 20 iterations and ratio 0.2) and a basic method from the factory;
    // the result ids are kept. False when the factory gives no method.
    bool Init(BKParticleTraceMethodFactory& factory);
    // Every field but the end time, the change counter included; deep gives the copy a clone
    // of the other's method (its own kept when the clone fails), else the method is shared.
    void Copy(const BKParticleTraceSettings& other, bool deepMethod);
    // A new definition copied from other; null when memory runs out.
    static BKParticleTraceSettings* Clone(const BKParticleTraceSettings& other, bool deepMethod);

    bool SetStartPosition(const BKVector& position) { return Change(m_vStartPosition, position); }
    bool SetStartVelocity(const BKVector& velocity) { return Change(m_vStartVelocity, velocity); }
    bool SetForward(bool on) { return Change(m_bForward, on); }
    bool SetBackward(bool on) { return Change(m_bBackward, on); }
    bool SetMaxNumPoints(int n) { return Change(m_iMaxNumPoints, int32_t(n)); }
    bool SetEndTime(float time) { return Change(m_fEndTime, time); }
    // Equal within the relative tolerance counts as unchanged.
    bool SetPointOnSurfaceThreshold(float threshold);
    bool SetExtrapolate(bool on) { return Change(m_bExtrapolate, on); }
    bool SetExtrapolateNumIterations(int n)
    {
        return Change(m_iExtrapolateNumIterations, int32_t(n));
    }
    bool SetExtrapolateRatio(float ratio);
    bool SetTraceVectorResultID(const BKIntPair& ids) { return Change(m_TraceVectorResultID, ids); }
    bool SetTransient(bool on) { return Change(m_bTransient, on); }

    // The method's type number, -1 without a method.
    int GetMethodType() const;
    // Keeps the method when it already has the type; else a new one from the factory
    // replaces it. False, the old one kept, when the factory gives none.
    bool SetMethodType(int type, BKParticleTraceMethodFactory& factory);
    BKParticleTraceMethod* GetMethod() const { return m_pMethod; }

    const BKVector& GetStartPosition() const { return m_vStartPosition; }
    const BKVector& GetStartVelocity() const { return m_vStartVelocity; }
    bool GetForward() const { return m_bForward; }
    bool GetBackward() const { return m_bBackward; }
    int GetMaxNumPoints() const { return m_iMaxNumPoints; }
    float GetEndTime() const { return m_fEndTime; }
    float GetPointOnSurfaceThreshold() const { return m_fPointOnSurfaceThreshold; }
    bool GetExtrapolate() const { return m_bExtrapolate; }
    int GetExtrapolateNumIterations() const { return m_iExtrapolateNumIterations; }
    float GetExtrapolateRatio() const { return m_fExtrapolateRatio; }
    const BKIntPair& GetTraceVectorResultID() const { return m_TraceVectorResultID; }
    bool GetTransient() const { return m_bTransient; }

    // What a computation uses of the stored values: the budget within 0..MAX_TRACE_POINTS
    // (a negative budget traces nothing); extrapolation only with a finite ratio, with the
    // iterations within 0..MAX_EXTRAPOLATION_ITERATIONS.
    int GetPointBudget() const;
    bool UsesExtrapolation() const;
    int GetExtrapolationSteps() const;

    // Every value of the group by id, a later one overriding an earlier; 15002 asks the
    // factory (an unknown type keeps the method). An empty description then becomes
    // "Particle Trace %d" of the id. Always true.
    bool ApplyPropertyGroup(const BKPropertyGroup& group, BKParticleTraceMethodFactory& factory);
    // Class 117, context 0 the frame-set id and 1 the id, the values in export order.
    bool GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID) const;

private:
    BKParticleTraceMethod* m_pMethod;
    BKVector m_vStartPosition;
    BKVector m_vStartVelocity;
    bool m_bForward;
    bool m_bBackward;
    int32_t m_iMaxNumPoints;
    float m_fEndTime;
    float m_fPointOnSurfaceThreshold;
    bool m_bExtrapolate;
    int32_t m_iExtrapolateNumIterations;
    float m_fExtrapolateRatio;
    BKIntPair m_TraceVectorResultID;
    bool m_bTransient;
};

// How a computed trace is drawn. Draw styles: 1 lines (tubes with 3D primitives), 2 points
// (spheres), 3 ribbons, 4 comets; tail styles 1 lines, 2 points, anything else none. Nothing
// is clamped; the last three flags have no property and steer the comet drawing.
class BKParticleTraceAttributes
{
public:
    BKParticleTraceAttributes();
    BKParticleTraceAttributes(const BKParticleTraceAttributes& other) = default;
    BKParticleTraceAttributes& operator=(const BKParticleTraceAttributes& other) = default;
    void Copy(const BKParticleTraceAttributes& other) { *this = other; }

    void SetDrawStyle(int style) { m_iDrawStyle = style; }
    void SetTailDrawStyle(int style) { m_iTailDrawStyle = style; }
    void SetTailTimeSpan(float span) { m_fTailTimeSpan = span; }
    void SetFeatureSize(float size) { m_fFeatureSize = size; }
    void SetHaloSize(float size) { m_fHaloSize = size; }
    void SetSmoothFactor(float factor) { m_fSmoothFactor = factor; }

    // The values of the group's ids of class 118; other ids are ignored. Always true.
    bool ApplyPropertyGroup(const BKPropertyGroup& group);
    // Class 118, context 0 the frame-set id and 1 the trace id.
    bool GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID, int traceID) const;
    // feature size x 0.006 x extent when relative, else the feature size.
    float GetFeatureRadius(float extent) const;

    bool m_bShowTrace;
    int32_t m_iDrawStyle;
    bool m_bIncremental;
    BKRGBColor m_color;
    int32_t m_iLineWidth;
    int32_t m_iPointSize;
    bool m_bFringes;
    bool m_bVectors;
    bool m_bShowTail;
    int32_t m_iTailDrawStyle;
    float m_fTailTimeSpan;
    BKRGBColor m_tailColor;
    int32_t m_iTailLineWidth;
    int32_t m_iTailPointSize;
    bool m_bTailFringes;
    bool m_bTailVectors;
    bool m_bVectorArrowHeads;
    bool m_bColorVectorsByScalar;
    float m_fVectorScaleFactor;
    bool m_bShowStartPosition;
    bool m_bSmoothLines;
    float m_fFeatureSize;
    bool m_bRelativeFeatureSize;
    float m_fRibbonRelativeWidth;
    float m_fRibbonRelativeThickness;
    bool m_bDraw3DPrimitives;
    bool m_bRadiusMapping;
    bool m_bShowDirectionTexture;
    int32_t m_iArrowRepeatFactor;
    int32_t m_iEmitFactor;
    bool m_bShowHalo;
    float m_fHaloSize;
    float m_fSmoothFactor;
    float m_fCometLength;
    float m_fCometMinWidth;
    float m_fCometMaxWidth;
    bool m_bCometTailSingleColor;
    bool m_bCometTailBeforeTimeZero;
    bool m_bCometHeadsBlended;
};
