// BKVectorSettings: how one vector result is shown in a frame set (visibility, arrow style,
// colour, scaling, clamping, length filter, thinning), property class 109. Setters report
// whether they changed anything; floats compare relatively, the user scale factor exactly.
#pragma once

#include "BKOMath.h"
#include "BKOObject.h"
#include "BKOValues.h"

#include <cstdint>

// Forward declarations suffice, because these types appear here just as reference parameters.
class BKBoundingBox;
class BKPropertyGroup;
class BKPropertyGroupAPI;

// Property ids of the vector settings (class 109); there is no 8009.
enum : int
{
    BK_PB_VA_SHOW_VECTORS = 8001,
    BK_PF_VA_ARROW_SIZE = 8002,
    BK_PI_VA_LINE_WIDTH = 8003,
    BK_PI_VA_COLOR_MODE = 8004,
    BK_PC_VA_VECTOR_COLOR = 8005,
    BK_PB_VA_SHOW_ONLY_REF_NODES = 8006,
    BK_PB_VA_AUTO_SCALE = 8007,
    BK_PF_VA_MAX_VECTOR_MODEL_EXT_RAT = 8008,
    BK_PB_VA_CLAMP = 8010,
    // The two ends of a range have ids of their own, but ApplyPropertyGroup sets them together
    // through SetClampRange.
    BK_PF_VA_CLAMP_RANGE_MIN = 8011,
    BK_PF_VA_CLAMP_RANGE_MAX = 8012,
    BK_PB_VA_FILTER = 8013,
    BK_PF_VA_VISIBLE_RANGE_MIN = 8014,
    BK_PF_VA_VISIBLE_RANGE_MAX = 8015,
    BK_PF_VA_NULL_VECTOR_THRESHOLD = 8016,
    BK_PB_VA_NULL_VECTOR_POINTS = 8017,
    BK_PI_VA_NULL_VECTOR_POINT_SIZE = 8018,
    BK_PI_VA_DRAW_SKIP_BY = 8019,
    BK_PI_VA_DRAW_START_OFFSET = 8020,
    BK_PI_VA_VECTOR_TYPE = 8021,
    BK_PF_VA_VECTOR_SCALE_FACTOR = 8022,
    BK_PB_VA_LOCAL_COORDS = 8023,
    BK_PI_VA_VECTOR_DRAW_MODE = 8024,
    BK_PV_VA_DISPLAY_OFFSET_VECTOR = 8025,
};

// Holds plain values with ready defaults, so a new object is usable before any group is applied.
// Two scale factors are kept side by side: the automatic one, derived from model size and longest
// vector, and the user's own. Setting one does not alter the other, and neither depends on the
// switch m_bAutomaticScaling.
class BKVectorSettings : public BKObject
{
public:
    BKVectorSettings();

    // Identifies the result these settings belong to; GetPropertyGroup puts the pair into contexts
    // 1 and 2.
    void SetResultID(const BKIntPair& id) { m_ResultID = id; }
    BKIntPair GetResultID() const { return m_ResultID; }

    bool SetShowVectors(bool on) { return Change(m_bShowVectors, on); }
    // Modes and types are stored as given, without a range check.
    bool SetDrawMode(int mode) { return Change(m_iDrawMode, mode); }
    // Gives no change report, like SetSkipBy and SetStartOffset; a caller that needs to know has
    // to compare before the call.
    void SetLocalCoords(bool on) { m_bLocalCoords = on; }
    bool SetVectorType(int type) { return Change(m_iVectorType, type); }
    bool SetArrowSize(float size) { return ChangeRelative(m_fArrowSize, size); }
    bool SetLineWidth(int width) { return Change(m_iLineWidth, width); }
    bool SetColorMode(int mode) { return Change(m_iColorMode, mode); }
    bool SetVectorColor(const BKRGBColor& color) { return Change(m_cVectorColor, color); }
    bool SetShowOnlyRefNodes(bool on) { return Change(m_bShowOnlyRefNodes, on); }
    bool SetNullVectorThreshold(float t) { return ChangeRelative(m_fNullVectorThreshold, t); }
    bool SetNullVectorPoints(bool on) { return Change(m_bNullVectorPoints, on); }
    bool SetNullVectorPointSize(int size) { return Change(m_iNullVectorPointSize, size); }
    bool SetAutomaticScaling(bool on) { return Change(m_bAutomaticScaling, on); }
    // A negative ratio is refused. The automatic factor follows the new ratio.
    bool SetMaxVectorModelExtentRatio(float ratio);
    // The exact comparison means that even a tiny adjustment by the user is stored.
    bool SetVectorScaleFactor(float factor) { return Change(m_fVectorScaleFactor, factor); }
    bool SetDisplayOffsetVector(const BKVector& offset);
    bool SetClamp(bool on) { return Change(m_bClamp, on); }
    // Stores the range without switching clamping on; SetClamp does that separately, as SetFilter
    // does for the visible range.
    bool SetClampRange(float min, float max) { return ChangeRange(m_ClampRange, min, max); }
    bool SetFilter(bool on) { return Change(m_bFilter, on); }
    bool SetVisibleRange(float min, float max) { return ChangeRange(m_VisibleRange, min, max); }
    void SetSkipBy(int n) { m_iSkipBy = n; }
    void SetStartOffset(int n) { m_iStartOffset = n; }
    // The automatic factor from the largest side of the box and the longest vector.
    bool ComputeAutomaticScaleFactor(const BKBoundingBox& box, float largestLength);

    bool GetShowVectors() const { return m_bShowVectors; }
    int GetDrawMode() const { return m_iDrawMode; }
    bool GetLocalCoords() const { return m_bLocalCoords; }
    int GetVectorType() const { return m_iVectorType; }
    float GetArrowSize() const { return m_fArrowSize; }
    int GetLineWidth() const { return m_iLineWidth; }
    int GetColorMode() const { return m_iColorMode; }
    const BKRGBColor& GetVectorColor() const { return m_cVectorColor; }
    bool GetShowOnlyRefNodes() const { return m_bShowOnlyRefNodes; }
    float GetNullVectorThreshold() const { return m_fNullVectorThreshold; }
    bool GetNullVectorPoints() const { return m_bNullVectorPoints; }
    int GetNullVectorPointSize() const { return m_iNullVectorPointSize; }
    bool GetAutomaticScaling() const { return m_bAutomaticScaling; }
    float GetMaxVectorModelExtentRatio() const { return m_fExtentRatio; }
    // The last computed factor, adjusted for later changes of the ratio; 1 until one of the two
    // methods that write it has run. It is returned whether or not automatic scaling is on.
    float GetAutomaticScaleFactor() const { return m_fAutomaticScaleFactor; }
    float GetVectorScaleFactor() const { return m_fVectorScaleFactor; }
    BKVector GetDisplayOffsetVector() const { return m_vDisplayOffset; }
    bool GetClamp() const { return m_bClamp; }
    // Refers to the member itself, so a held reference shows later changes and must not outlive
    // the object. GetDisplayOffsetVector, in contrast, returns a copy.
    const BKFloatRange& GetClampRange() const { return m_ClampRange; }
    bool GetFilter() const { return m_bFilter; }
    const BKFloatRange& GetVisibleRange() const { return m_VisibleRange; }
    int GetSkipBy() const { return m_iSkipBy; }
    int GetStartOffset() const { return m_iStartOffset; }

    bool ApplyPropertyGroup(const BKPropertyGroup& group);
    bool GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID) const;

private:
    // T is deduced from both arguments, so field and value must have the same type. The test is
    // ==, so with a float NaN it never finds equality and reports a change each time.
    template <class T> static bool Change(T& field, const T& value)
    {
        if (field == value)
            return false;
        field = value;
        return true;
    }
    // For floats where rounding noise should not count as a change, such as sizes and thresholds.
    static bool ChangeRelative(float& field, float value);
    static bool ChangeRange(BKFloatRange& range, float min, float max);

    BKIntPair m_ResultID;
    bool m_bShowVectors = true;
    int32_t m_iDrawMode = 0;
    bool m_bLocalCoords = true;
    int32_t m_iVectorType = 1;
    // A change is judged relative to this value, so the same absolute step may count at 1 and be
    // ignored at a much larger size.
    float m_fArrowSize = 1.0f;
    int32_t m_iLineWidth = 1;
    int32_t m_iColorMode = 0;
    BKRGBColor m_cVectorColor{255, 255, 255};
    bool m_bShowOnlyRefNodes = true;
    float m_fNullVectorThreshold = 0.003f;
    bool m_bNullVectorPoints = false;
    int32_t m_iNullVectorPointSize = 2;
    bool m_bAutomaticScaling = true;
    // Share of the box's largest side that the longest vector takes under automatic scaling: 0.2
    // is a fifth. Never negative, because the setter refuses that.
    float m_fExtentRatio = 0.2f;
    // Derived, not a setting: extent times ratio over longest length. Code that writes
    // m_fExtentRatio directly would leave this factor out of step.
    float m_fAutomaticScaleFactor = 1.0f;
    float m_fVectorScaleFactor = 1.0f;
    BKVector m_vDisplayOffset{0.0f, 0.0f, 0.0f};
    bool m_bClamp = false;
    // Starts as 0 to 0 with clamping off; the filter and m_VisibleRange start the same way.
    BKFloatRange m_ClampRange{0.0f, 0.0f};
    bool m_bFilter = false;
    BKFloatRange m_VisibleRange{0.0f, 0.0f};
    int32_t m_iSkipBy = 0;
    int32_t m_iStartOffset = 0;
};
