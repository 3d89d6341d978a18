// The semi-transparent box in the lower right corner of a view that says what is shown: the
// application and date, the view title, custom strings, the database, the analysis title,
// the models of the current state and each result shown with its range. In user mode it
// shows a list of custom text lines instead, optionally with date and time, where lines
// marked with a wrap token are wrapped to the box.
#pragma once

#include "BKOArray.h"
#include "BKOString.h"
#include "BKOValues.h"
#include "BKOViewSettingsItem.h"

#include <cstdint>

class BKBitmapFont;
class BKDrawContext;

// Pixel widths of texts in the font the box is drawn with.
class BKTextMeasure
{
public:
    virtual ~BKTextMeasure() = default;
    virtual int GetTextWidth(const BKString& text) = 0;
};

// One FEM model of the current state, and one result shown.
struct BKInfoBoxModel
{
    int id = -1;
    bool named = false; // the metadata has an info record for the id
    BKString name;
};

struct BKInfoBoxResult
{
    enum : int
    {
        FRINGE = 0,
        CONTOUR = 1,
        VECTOR = 2,
        DISPLACEMENT = 3,
    };
    int kind = FRINGE;
    int id = -1;
    bool named = false; // the metadata has an info for the result
    BKString name;
    bool hasRange = false; // the state's range of the result is known
    // The range ends printed with the view manager's number format.
    BKString minimum;
    BKString maximum;
};

// What the box shows of its view and the view's current frame set.
class BKInfoBoxSource
{
public:
    virtual ~BKInfoBoxSource() = default;
    virtual BKString GetViewTitle() const = 0;
    virtual BKString GetApplicationName() const = 0;
    // False without a frame set with frames and a database; nothing else is asked then.
    virtual bool HasDatabase() const = 0;
    virtual BKString GetDatabaseName() const = 0;
    virtual BKString GetAnalysisTitle() const = 0;
    // The FEM models of the current frame's state, none without a current frame.
    virtual int GetNumModels() const = 0;
    virtual BKInfoBoxModel GetModel(int index) const = 0;
    // Fringe, contour, each vector and displacement result, in this order.
    virtual int GetNumResults() const = 0;
    virtual BKInfoBoxResult GetResult(int index) const = 0;
};

class BKInfoBox : public BKViewSettingsItem
{
public:
    BKInfoBox();

    void SetShow(bool on) { Store(m_bShow, on); }
    void SetShowAppName(bool on) { Store(m_bShowAppName, on); }
    void SetShowViewTitle(bool on) { Store(m_bShowViewTitle, on); }
    void SetShowModelNames(bool on) { Store(m_bShowModelNames, on); }
    void SetShowDatabaseName(bool on) { Store(m_bShowDatabaseName, on); }
    void SetShowAnalysisTitle(bool on) { Store(m_bShowAnalysisTitle, on); }
    void SetShowCustom1(bool on) { Store(m_bShowCustom1, on); }
    void SetShowCustom2(bool on) { Store(m_bShowCustom2, on); }
    void SetShowResultNames(bool on) { Store(m_bShowResultNames, on); }
    void SetShowResultInfo(bool on) { Store(m_bShowResultInfo, on); }
    void SetShowIds(bool on) { Store(m_bShowIds, on); }
    void SetTransparent(bool on) { Store(m_bTransparent, on); }
    void SetWidth(int width) { Store(m_iWidth, width); }
    void SetAutoWidth(bool on) { Store(m_bAutoWidth, on); }
    void SetCustomString1(const BKString& s) { Store(m_sCustom1, s); }
    void SetCustomString2(const BKString& s) { Store(m_sCustom2, s); }
    void SetUserMode(bool on) { Store(m_bUserMode, on); }
    void SetUserModeDateAndTime(bool on) { Store(m_bUserModeDateAndTime, on); }
    // Split at "\n" into the custom text lines; a final line break adds no empty line.
    void SetCustomText(const BKString& text);
    BKString GetCustomText() const;
    void ResetColors();

    bool GetShow() const { return m_bShow; }
    bool GetShowAppName() const { return m_bShowAppName; }
    bool GetShowViewTitle() const { return m_bShowViewTitle; }
    bool GetShowModelNames() const { return m_bShowModelNames; }
    bool GetShowDatabaseName() const { return m_bShowDatabaseName; }
    bool GetShowAnalysisTitle() const { return m_bShowAnalysisTitle; }
    bool GetShowCustom1() const { return m_bShowCustom1; }
    bool GetShowCustom2() const { return m_bShowCustom2; }
    bool GetShowResultNames() const { return m_bShowResultNames; }
    bool GetShowResultInfo() const { return m_bShowResultInfo; }
    bool GetShowIds() const { return m_bShowIds; }
    bool GetTransparent() const { return m_bTransparent; }
    int GetWidth() const { return m_iWidth; }
    bool GetAutoWidth() const { return m_bAutoWidth; }
    BKString GetCustomString1() const { return m_sCustom1; }
    BKString GetCustomString2() const { return m_sCustom2; }
    bool GetUserMode() const { return m_bUserMode; }
    bool GetUserModeDateAndTime() const { return m_bUserModeDateAndTime; }
    const BKStringArray& GetCustomTextLines() const { return m_aCustomText; }
    const BKStringArray& GetModelLines() const { return m_aModelLines; }
    const BKStringArray& GetResultLabels() const { return m_aResultLabels; }
    const BKStringArray& GetResultNames() const { return m_aResultNames; }
    const BKStringArray& GetResultInfoLines() const { return m_aResultInfo; }
    const BKString& GetAppNameText() const { return m_sAppName; }
    const BKString& GetViewTitleText() const { return m_sViewTitle; }
    const BKString& GetDatabaseNameText() const { return m_sDatabaseName; }
    const BKString& GetAnalysisTitleText() const { return m_sAnalysisTitle; }

    // Rebuilds the texts of the box from its view and frame set.
    void UpdateTexts(const BKInfoBoxSource& source);

    // Box and text rectangle (pixels, origin bottom left) in a viewport of width x height
    // with line height lineHeight, measured with the measure (or null); false when the box
    // does not fit.
    bool ComputeLayout(int width, int height, int lineHeight, BKTextMeasure* measure,
                       BKIntRect& box, BKIntRect& text) const;
    void Draw(BKDrawContext& dc) const;

    // Wrap lines: a custom text line holding "{{WRAP" and later "}}"; the text between is
    // the maximum number of rows when it is a number (else -1, no maximum).
    static bool FindWrapToken(const BKString& line, int* maxRows);
    static BKString StripWrapTokens(const BKString& line);
    // The rows of the stripped line for the available width; at least one row, and each row
    // takes at least one character so that a too narrow box cannot stall the wrapping.
    static void WrapText(const BKString& line, int width, BKTextMeasure& measure,
                         BKStringArray& rows);
    static int CountWrappedLines(const BKString& line, int width, BKTextMeasure& measure);

private:
    int CountNormalLines() const;
    // The pixels between the header rows and the others in normal mode.
    int HeaderGap() const;
    int ComputeContentWidth(BKTextMeasure& measure) const;
    void DrawNormal(BKBitmapFont& font, const BKIntRect& text, int lineHeight) const;
    void DrawUserMode(BKBitmapFont& font, const BKIntRect& text, int lineHeight) const;

    bool m_bShow;
    bool m_bShowAppName;
    bool m_bShowViewTitle;
    bool m_bShowModelNames;
    bool m_bShowDatabaseName;
    bool m_bShowAnalysisTitle;
    bool m_bShowCustom1;
    bool m_bShowCustom2;
    bool m_bShowResultNames;
    bool m_bShowResultInfo;
    bool m_bShowIds;
    bool m_bTransparent;
    int32_t m_iWidth;
    bool m_bAutoWidth;
    BKString m_sAppName;
    BKString m_sViewTitle;
    BKString m_sDatabaseName;
    BKString m_sAnalysisTitle;
    BKString m_sCustom1;
    BKString m_sCustom2;
    BKStringArray m_aModelLines;
    BKStringArray m_aResultLabels;
    BKStringArray m_aResultNames;
    BKStringArray m_aResultInfo;
    BKStringArray m_aCustomText;
    bool m_bUserMode;
    bool m_bUserModeDateAndTime;
    uint8_t m_aucBackgroundColor[4];
    BKRGBColor m_BorderColor;
    BKRGBColor m_HeaderColor;
    BKRGBColor m_TextColor;
};
