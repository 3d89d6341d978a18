// BKColorLegend: turns the values of one scalar result, or the sets or parts of a frame set,
// into colours. It holds the levels (flat levels, or the gradient segments of interpolated
// mode), the colour scheme, the value range, a colour table indexed by 16-bit colour indices
// and a W x 8 texture strip that fringes sample, plus what its on-screen drawing needs.
//
// Colour indices: 0 undefined, 1 below the range, 2 above it, 3 + k colour k of the table.
// Texture row 0: below columns, the E colour columns centred, above columns; rows 1 to 7 the
// undefined colour.
#pragma once

#include "BKOColorLegendInterface.h"
#include "BKOObject.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include <cstdint>

class BKBitmapFont;
class BKDrawContext;
class BKPropertyGroup;
class BKPropertyGroupAPI;
class BKRGBImage;
class BKScalarSettings;

// Property ids of the legend (class 110) and of its levels (class 111).
enum : int
{
    BK_PI_CL_NUM_LEVELS = 9001,
    BK_PC_CL_UNDEFINED_COLOR = 9002,
    BK_PC_CL_BELOW_COLOR = 9003,
    BK_PC_CL_ABOVE_COLOR = 9004,
    BK_PI_CL_DRAW_ABOVE_BELOW_COLORS = 9005,
    BK_PB_CL_DRAW_UNDEFINED_COLOR = 9006,
    BK_PS_CL_ABOVE_COLOR_TEXT = 9007,
    BK_PS_CL_BELOW_COLOR_TEXT = 9008,
    BK_PS_CL_UNDEFINED_COLOR_TEXT = 9009,
    BK_PI_CL_LEGEND_MODE = 9010,
    BK_PF_CL_RANGE_MIN = 9011,
    BK_PF_CL_RANGE_MAX = 9012,
    BK_PB_CL_TEXTURED_FRINGES = 9013,
    BK_PS_CL_DESCRIPTION = 9016,
    BK_PB_CL_AUTO_DESCRIPTION = 9017,
    BK_PI_CL_MAX_NUM_DRAW_LEVELS = 9018,
    BK_PI_CL_MAX_NUM_TICKMARKS = 9019,
    BK_PI_CL_DISPLAY_MODE = 9020,
    BK_PF_CL_DRAW_POSITION_X = 9021,
    BK_PF_CL_DRAW_POSITION_Y = 9022,
    BK_PF_CL_DRAW_SIZE_X = 9023,
    BK_PF_CL_DRAW_SIZE_Y = 9024,
    BK_PB_CL_AUTO_PLACEMENT = 9025,
    BK_PF_CL_SCALE_FIRST_DEGREE_TERM = 9026,
    BK_PF_CL_SCALE_CONSTANT_TERM = 9027,
    BK_PB_CL_DRAW_TICKMARKS = 9028,
    BK_PB_CL_LOGARITHMIC_MODE = 9029,
    BK_PI_CL_NUM_INTERP_CONT_LEVELS = 9030,
    BK_PI_CL_LEGEND_COLORING = 9031,
    BK_PF_CL_MIN_TICK_MARK_TEXT_DIST = 9032,
    BK_PI_CL_BELOW_ALPHA = 9033,
    BK_PI_CL_ABOVE_ALPHA = 9034,
    BK_PB_CL_DRAW_TEXT_CONTRAST_COLOR = 9035,

    BK_PC_LL_TOP_COLOR = 9501,
    BK_PC_LL_BOTTOM_COLOR = 9502,
    BK_PF_LL_RANGE_MIN = 9503,
    BK_PF_LL_RANGE_MAX = 9504,
    BK_PF_LL_SIZE = 9505,
    BK_PB_LL_COLOR_SPECIFIED = 9506,
    BK_PI_LL_LEVEL_ID = 9507,
    BK_PS_LL_LEVEL_NAME = 9508,
    BK_PI_LL_TOP_ALPHA = 9509,
    BK_PI_LL_BOTTOM_ALPHA = 9510,
};

// Legend types and modes.
enum : int
{
    BK_CL_TYPE_SCALAR = 0,
    BK_CL_TYPE_SETS = 1,
    BK_CL_TYPE_PARTS = 2,
    BK_CL_MODE_LEVELS = 0,
    BK_CL_MODE_INTERPOLATED = 1,
};

// Colour indices are 16 bits, so a legend holds at most 65535 - 3 + 1 levels of its own.
constexpr int BK_CL_MAX_NUM_LEVELS = 65533;

// One level of a legend, or one gradient segment of interpolated mode.
struct BKColorLegendLevel
{
    BKRGBColor m_cTopColor{255, 255, 255};
    uint8_t m_ucTopAlpha = 255;
    BKRGBColor m_cBottomColor{255, 255, 255};
    uint8_t m_ucBottomAlpha = 255;
    BKFloatRange m_Range{0.0f, 1.0f};
    // Relative height in the drawn bar; not positive: the range extent is used.
    float m_fSize = -1.0f;
    // The colour survives a change of the level count.
    bool m_bColorSpecified = false;
    // Set or part id of set and part legends.
    int32_t m_iLevelID = -1;
    BKString m_sName;

    // Each also marks the level colour-specified.
    void SetColor(const BKRGBColor& color, uint8_t alpha);
    void SetTopColor(const BKRGBColor& color, uint8_t alpha);
    void SetBottomColor(const BKRGBColor& color, uint8_t alpha);

    // Class 111 with the context (frame set, legend type, result id, section, level index).
    bool GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID, int legendType,
                          const BKIntPair& resultID, int levelIndex) const;
    // The level is colour-specified afterwards, whatever 9506 says.
    bool ApplyPropertyGroup(const BKPropertyGroup& group);
};

class BKColorLegend : public BKObject, public BKColorLegendInterface
{
public:
    BKColorLegend();
    ~BKColorLegend() override;
    BKColorLegend(const BKColorLegend&) = delete;
    BKColorLegend& operator=(const BKColorLegend&) = delete;

    virtual bool ApplyPropertyGroup(const BKPropertyGroup& group);
    virtual bool GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID) const;
    // The scheme's hooks; a derived legend may replace them.
    virtual bool BuildInterpolatedStops();
    virtual bool GetAboveBelowColors(int scheme, BKRGBColor& above, BKRGBColor& below) const;
    virtual bool GetAboveBelowAlpha(int scheme, uint8_t& above, uint8_t& below) const;
    virtual bool GetSchemeColor(float t, BKRGBColor& color, uint8_t* alpha) const;
    virtual bool DrawTicks(BKDrawContext& dc, const BKFloatRect& bar, const BKRGBColor& textColor,
                           float scale, bool labelsRight);
    virtual BKString FormatValue(BKDrawContext& dc, float value, const BKString& suffix) const;

    void SetDefaults();
    int GetLegendType() const { return m_iLegendType; }
    void SetLegendType(int type);
    BKIntPair GetResultID() const { return m_ResultID; }
    void SetResultID(const BKIntPair& id) { m_ResultID = id; }

    // BKColorLegendInterface.
    bool GetTexturedFringes() const override { return m_bTexturedFringes; }
    BKRGBColor GetColorByIndex(uint16_t index) const override;
    float GetTextureSByIndex(uint16_t index) const override;

    // Mapping. indexList may be null (item i reads value i).
    void MapValuesToColorIndices(const float* values, int valueCount, const int* indexList,
                                 int itemCount, uint16_t* out) const;
    uint16_t GetColorIndex(float value) const;
    static int LevelIndexToColorIndex(int level) { return level < 0 ? 0 : level + 3; }
    int GetColorIndexOfLevelId(int id) const;
    bool GetLevelIds(BKIntArray& ids) const;
    bool FindLevel(float value, BKColorLegendLevel* level, int* position) const;
    // Texture coordinate of the value's index in textured mode, else its colour.
    void SetGLColorOrTexCoord(float value, uint8_t alpha) const;
    void SetTexturedFringes(bool on);
    int GetTextureIndex() const { return m_iTextureIndex; }
    void SetTextureIndex(int index) { m_iTextureIndex = index; }
    int GetTextureChangeCount() const;
    const BKRGBImage* GetTextureImage() const { return m_pTextureImage; }
    // With the legend's GL texture bound and the render context current.
    bool UploadTexture();
    bool IsReady() const;
    bool LacksColorTables() const { return !m_pColorTable || !m_pTextureCoords; }

    // Levels and colours.
    bool SetNumLevels(int n, bool resetRanges);
    int GetNumLevels() const { return m_Levels.GetCount(); }
    // No bounds check.
    BKColorLegendLevel& GetLevel(int i) { return m_Levels[i]; }
    const BKColorLegendLevel& GetLevel(int i) const { return m_Levels[i]; }
    bool SetLegendMode(int mode);
    int GetLegendMode() const { return m_iLegendMode; }
    bool SetRange(const BKFloatRange& range, bool rescaleLevels);
    const BKFloatRange& GetRange() const { return m_Range; }
    bool SetLogarithmicMode(bool on, bool redistribute);
    bool GetLogarithmicMode() const { return m_bLogarithmic; }
    // Numbers outside 0..14 are refused.
    bool SetColorScheme(int scheme, bool applyDefaults);
    int GetColorScheme() const { return m_iColorScheme; }
    bool SetNumInterpolatedContourLevels(int n);
    int GetNumInterpolatedContourLevels() const { return m_iNumInterpTextureColors; }
    bool UpdateLevelColors(bool reverse, bool keepSpecified);
    void DistributeLevelRanges();
    bool AddColorStop(float value, const BKRGBColor& color, uint8_t alpha);
    void GetLevelColor(int i, int n, float t, BKRGBColor& color, uint8_t& alpha) const;
    bool GetPresetLevelColor(int i, int n, BKRGBColor& color) const;
    // The colour and alpha at a value inside a level.
    static void GetLevelColorAt(const BKColorLegendLevel& level, float value, BKRGBColor& color,
                                uint8_t& alpha);
    bool SetNumLevelColors(int n);
    int GetNumLevelColors() const { return m_iNumLevelColors; }
    bool SetTextureColorCount(int n);
    int GetTextureColorCount() const { return m_iTextureColorCount; }
    void SetMaxTextureWidth(int width);
    int GetMaxTextureWidth() const { return m_iMaxTextureWidth; }
    bool UpdateColors();
    void FreeColorTables();
    // Applies a class 111 group to level i; false outside the levels.
    bool ApplyLevelPropertyGroup(int i, const BKPropertyGroup& group);

    void SetUndefinedColor(const BKRGBColor& color);
    void SetBelowColor(const BKRGBColor& color, uint8_t alpha);
    void SetAboveColor(const BKRGBColor& color, uint8_t alpha);
    const BKRGBColor& GetUndefinedColor() const { return m_cUndefinedColor; }
    const BKRGBColor& GetBelowColor() const { return m_cBelowColor; }
    const BKRGBColor& GetAboveColor() const { return m_cAboveColor; }
    uint8_t GetBelowAlpha() const { return m_ucBelowAlpha; }
    uint8_t GetAboveAlpha() const { return m_ucAboveAlpha; }
    void SetAboveBelowFromLevels();
    // A level colour or the below or above colour has an alpha below 255.
    bool HasTransparentColors() const;
    bool ShouldDrawAboveBelow() const;
    float ApplyUserScaling(float value) const { return value * m_fScaleFirst + m_fScaleConstant; }

    // Drawing, in window pixels under a pixel projection the caller sets up.
    bool Draw(BKDrawContext& dc, const BKScalarSettings* settings, const BKRGBColor& textColor);
    // Lower left corner (x, y) and size (width, height).
    bool DrawLegend(BKDrawContext& dc, float x, float y, float width, float height,
                    const BKScalarSettings* settings, const BKRGBColor& textColor,
                    bool labelsRight);
    void DrawColorBox(BKDrawContext& dc, const BKFloatRect& box, const BKRGBColor& textColor,
                      uint16_t index, const BKString& text);
    void DrawFilterRange(BKDrawContext& dc, const BKFloatRect& bar,
                         const BKScalarSettings& settings, float scale);
    float GetLevelSize(int i) const;
    float GetTotalLevelSize(bool limitToDrawn) const;

    // Plain settings.
    const BKString& GetAboveText() const { return m_sAboveText; }
    const BKString& GetBelowText() const { return m_sBelowText; }
    const BKString& GetUndefinedText() const { return m_sUndefinedText; }
    void SetAboveText(const BKString& text) { m_sAboveText = text; }
    void SetBelowText(const BKString& text) { m_sBelowText = text; }
    void SetUndefinedText(const BKString& text) { m_sUndefinedText = text; }
    const BKString& GetDescription() const { return m_sDescription; }
    void SetDescription(const BKString& text) { m_sDescription = text; }
    bool GetAutoDescription() const { return m_bAutoDescription; }
    void SetAutoDescription(bool on) { m_bAutoDescription = on; }
    int GetMaxNumDrawLevels() const { return m_iMaxNumDrawLevels; }
    // Below 1 becomes 1.
    void SetMaxNumDrawLevels(int n) { m_iMaxNumDrawLevels = n < 1 ? 1 : n; }
    int GetMaxNumTickMarks() const { return m_iMaxNumTickMarks; }
    // Below 1 is ignored.
    void SetMaxNumTickMarks(int n)
    {
        if (n >= 1)
            m_iMaxNumTickMarks = n;
    }
    float GetMinTickMarkTextDist() const { return m_fMinTickTextDist; }
    void SetMinTickMarkTextDist(float d) { m_fMinTickTextDist = d; }
    int GetDisplayMode() const { return m_iDisplayMode; }
    void SetDisplayMode(int mode) { m_iDisplayMode = mode; }
    // Lower left corner and size in pixels.
    float GetDrawPositionX() const { return m_fDrawPositionX; }
    float GetDrawPositionY() const { return m_fDrawPositionY; }
    void SetDrawPosition(float x, float y)
    {
        m_fDrawPositionX = x;
        m_fDrawPositionY = y;
    }
    float GetDrawSizeX() const { return m_fDrawSizeX; }
    float GetDrawSizeY() const { return m_fDrawSizeY; }
    void SetDrawSize(float x, float y)
    {
        m_fDrawSizeX = x;
        m_fDrawSizeY = y;
    }
    bool GetAutoPlacement() const { return m_bAutoPlacement; }
    void SetAutoPlacement(bool on) { m_bAutoPlacement = on; }
    bool GetDrawTickMarks() const { return m_bDrawTicks; }
    void SetDrawTickMarks(bool on) { m_bDrawTicks = on; }
    bool GetDrawTextContrastColor() const { return m_bTextContrast; }
    void SetDrawTextContrastColor(bool on) { m_bTextContrast = on; }
    int GetDrawAboveBelowColors() const { return m_iDrawAboveBelow; }
    void SetDrawAboveBelowColors(int mode);
    bool GetDrawUndefinedColor() const { return m_bDrawUndefined; }
    void SetDrawUndefinedColor(bool on) { m_bDrawUndefined = on; }
    float GetScaleFirstDegreeTerm() const { return m_fScaleFirst; }
    float GetScaleConstantTerm() const { return m_fScaleConstant; }
    void SetUserScaling(float firstDegree, float constant)
    {
        m_fScaleFirst = firstDegree;
        m_fScaleConstant = constant;
    }
    bool GetColorsChanged() const { return m_bColorsChanged; }
    void SetColorsChanged(bool on) { m_bColorsChanged = on; }
    bool GetMappingChanged() const { return m_bMappingChanged; }
    void SetMappingChanged(bool on) { m_bMappingChanged = on; }
    bool GetReleaseWhenIdle() const { return m_bReleaseWhenIdle; }
    void SetReleaseWhenIdle(bool on) { m_bReleaseWhenIdle = on; }

    // The class 110 group and one class 111 group per level, as children of parent.
    bool GetPropertyGroups(BKPropertyGroup& parent, int frameSetID) const;

private:
    void SetBothChanged()
    {
        m_bColorsChanged = true;
        m_bMappingChanged = true;
    }
    // The range the logarithmic tables use: the lower end at least 1e-30.
    static BKFloatRange BoundForLogarithm(const BKFloatRange& range);
    bool BuildColorTable();
    bool BuildTexture();
    void ComputeTextureCoordinates(int first, int width);
    void FreeTables();
    // The levels with their ranges mapped affinely from one range onto another.
    void RescaleLevels(const BKFloatRange& from, const BKFloatRange& to);
    // Legend drawing helpers.
    void DrawLabel(BKDrawContext& dc, float x, float y, const BKString& text, int hAlign,
                   int vAlign);
    void DrawLevels(BKDrawContext& dc, const BKFloatRect& bar, const BKRGBColor& textColor,
                    bool labelsRight);
    void DrawInterpolated(BKDrawContext& dc, const BKFloatRect& bar);

    BKOArray<BKColorLegendLevel> m_Levels;
    int32_t m_iNumInterpTextureColors = 24;
    int32_t m_iNumLevelColors = 0;
    int32_t m_iTextureColorCount = 0;
    int32_t m_iScalarTableSize = 20000;
    int32_t m_iMaxTextureWidth = 1024;
    BKRGBColor* m_pColorTable = nullptr;
    float* m_pTextureCoords = nullptr;
    BKRGBImage* m_pTextureImage = nullptr;
    BKRGBColor m_cUndefinedColor{150, 150, 150};
    BKRGBColor m_cBelowColor{0, 0, 255};
    BKRGBColor m_cAboveColor{255, 0, 0};
    uint8_t m_ucAboveAlpha = 255;
    uint8_t m_ucBelowAlpha = 255;
    int32_t m_iDrawAboveBelow = 2;
    bool m_bDrawUndefined = false;
    BKString m_sAboveText;
    BKString m_sBelowText;
    BKString m_sUndefinedText;
    bool m_bTextContrast = false;
    int32_t m_iLegendMode = BK_CL_MODE_INTERPOLATED;
    BKFloatRange m_Range{0.0f, 1.0f};
    bool m_bTexturedFringes = true;
    int32_t m_iLegendType = BK_CL_TYPE_SCALAR;
    BKIntPair m_ResultID;
    BKString m_sDescription;
    bool m_bAutoDescription = true;
    int32_t m_iMaxNumDrawLevels = 25;
    int32_t m_iMaxNumTickMarks = 10;
    int32_t m_iDisplayMode = 0;
    int32_t m_iTextureIndex = -1;
    float m_fMinTickTextDist = 15.0f;
    float m_fDrawPositionX = 100.0f;
    float m_fDrawPositionY = 100.0f;
    float m_fDrawSizeX = 100.0f;
    float m_fDrawSizeY = 300.0f;
    bool m_bAutoPlacement = true;
    float m_fScaleFirst = 1.0f;
    float m_fScaleConstant = 0.0f;
    bool m_bDrawTicks = true;
    bool m_bColorsChanged = true;
    bool m_bMappingChanged = false;
    bool m_bReleaseWhenIdle = true;
    bool m_bLogarithmic = false;
    int32_t m_iColorScheme = 0;
};
