#include "BKOInfoBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Every character 10 pixels wide.
class FixedWidth : public BKTextMeasure
{
public:
    int GetTextWidth(const BKString& text) override { return 10 * text.GetLength(); }
};

std::vector<std::u16string> Rows(const char16_t* line, int width)
{
    FixedWidth measure;
    BKStringArray rows;
    BKInfoBox::WrapText(BKString(line), width, measure, rows);
    std::vector<std::u16string> out;
    for (int i = 0; i < rows.GetCount(); ++i)
        out.emplace_back(rows[i].GetText() ? rows[i].GetText() : u"");
    return out;
}

class FakeSource : public BKInfoBoxSource
{
public:
    BKString GetViewTitle() const override { return BKString(u"View 1"); }
    BKString GetApplicationName() const override { return BKString(u"Kavrio"); }
    bool HasDatabase() const override { return hasDatabase; }
    BKString GetDatabaseName() const override { return BKString(u"crash.jrf"); }
    BKString GetAnalysisTitle() const override { return BKString(u"Front impact"); }
    int GetNumModels() const override { return static_cast<int>(models.size()); }
    BKInfoBoxModel GetModel(int i) const override { return models[i]; }
    int GetNumResults() const override { return static_cast<int>(results.size()); }
    BKInfoBoxResult GetResult(int i) const override { return results[i]; }

    bool hasDatabase = true;
    std::vector<BKInfoBoxModel> models;
    std::vector<BKInfoBoxResult> results;
};

BKInfoBoxResult Result(int kind, int id, const char16_t* name, bool range)
{
    BKInfoBoxResult r;
    r.kind = kind;
    r.id = id;
    r.named = name != nullptr;
    r.name = BKString(name ? name : u"");
    r.hasRange = range;
    r.minimum = BKString(u"-1.5");
    r.maximum = BKString(u"2");
    return r;
}

std::vector<int> Corners(const BKIntRect& r)
{
    return {r.x0, r.y0, r.x1, r.y1};
}

std::vector<std::u16string> Texts(const BKStringArray& a)
{
    std::vector<std::u16string> out;
    for (int i = 0; i < a.GetCount(); ++i)
        out.emplace_back(a[i].GetText() ? a[i].GetText() : u"");
    return out;
}
} // namespace

TEST(InfoBoxTest, WrapRows)
{
    using R = std::vector<std::u16string>;
    // 35 pixels take three characters; a row ending inside a word gives back one for "-".
    EXPECT_EQ(Rows(u"{{WRAP}}abcdef", 35), (R{u"ab-", u"cd-", u"ef"}));
    EXPECT_EQ(Rows(u"{{WRAP}}ab cd", 35), (R{u"ab ", u"cd"}));
    EXPECT_EQ(Rows(u"{{WRAP}}ab", 100), (R{u"ab"}));
    // A maximum of two rows for a text that needs three: the second ends in "...".
    EXPECT_EQ(Rows(u"{{WRAP2}}abcdefgh", 45), (R{u"abc-", u"d..."}));
    // On the last row a text that ends there gets no "...".
    EXPECT_EQ(Rows(u"{{WRAP1}}ab", 100), (R{u"ab"}));
    EXPECT_EQ(Rows(u"{{WRAPx}}abcdef", 35), (R{u"ab-", u"cd-", u"ef"}));
    // Every token is removed; an empty text is still one row.
    EXPECT_EQ(Rows(u"a{{WRAP}}b{{WRAP3}}c", 100), (R{u"abc"}));
    EXPECT_EQ(Rows(u"{{WRAP}}", 100), (R{u""}));
    // Narrower than one character: one character per row, so wrapping always ends.
    EXPECT_EQ(Rows(u"{{WRAP}}abc", 5), (R{u"a", u"b", u"c"}));
    EXPECT_EQ(Rows(u"{{WRAP}}abc", 0), (R{u"a", u"b", u"c"}));
    EXPECT_EQ(Rows(u"{{WRAP2}}abc", -7), (R{u"a", u"b..."}));
}

TEST(InfoBoxTest, WrapTokens)
{
    struct Case
    {
        const char16_t* line;
        bool wrap;
        int maxRows;
    };
    const std::vector<Case> cases = {
        {u"{{WRAP}}text", true, -1},   {u"{{WRAP3}}text", true, 3}, {u"x {{WRAP12}} y", true, 12},
        {u"{{WRAPab}}text", true, -1}, {u"{{WRAP text", false, 0},  {u"}} {{WRAP", false, 0},
        {u"plain", false, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        int maxRows = 0;
        EXPECT_EQ(BKInfoBox::FindWrapToken(BKString(c.line), &maxRows), c.wrap) << i;
        if (c.wrap)
        {
            EXPECT_EQ(maxRows, c.maxRows) << i;
        }
    }
    EXPECT_EQ(BKInfoBox::StripWrapTokens(BKString(u"x {{WRAP2}}y}}")), BKString(u"x y}}"));
}

TEST(InfoBoxTest, CustomTextLines)
{
    BKInfoBox box;
    box.SetCustomText(BKString(u"one\ntwo"));
    EXPECT_EQ(box.GetCustomTextLines().GetCount(), 2);
    EXPECT_EQ(box.GetCustomText(), BKString(u"one\ntwo"));
    box.SetCustomText(BKString(u"one\n"));
    EXPECT_EQ(box.GetCustomTextLines().GetCount(), 1);
    EXPECT_EQ(box.GetCustomText(), BKString(u"one"));
    box.SetCustomText(BKString(u"a\n\nb"));
    EXPECT_EQ(box.GetCustomTextLines().GetCount(), 3);
    EXPECT_EQ(box.GetCustomText(), BKString(u"a\n\nb"));
    box.SetCustomText(BKString());
    EXPECT_EQ(box.GetCustomTextLines().GetCount(), 0);
}

TEST(InfoBoxTest, TextsFromTheSource)
{
    FakeSource source;
    BKInfoBoxModel named{7, true, BKString(u"Car")};
    BKInfoBoxModel unnamed{8, false, BKString()};
    source.models = {named, unnamed};
    source.results = {Result(0, 3, u"Stress", true), Result(1, 4, nullptr, true),
                      Result(2, 5, u"Velocity", false), Result(2, 6, u"Force", true),
                      Result(3, 1, u"Displacement", true)};
    BKInfoBox box;
    box.UpdateTexts(source);
    using T = std::vector<std::u16string>;
    EXPECT_EQ(box.GetViewTitleText(), BKString(u"View 1"));
    EXPECT_EQ(box.GetAppNameText(), BKString(u"Kavrio"));
    EXPECT_EQ(box.GetDatabaseNameText(), BKString(u"crash.jrf"));
    // A model without a name and without ids gives a blank line, which is left out.
    EXPECT_EQ(Texts(box.GetModelLines()), (T{u"Car"}));
    EXPECT_EQ(Texts(box.GetResultLabels()), (T{u"Frin:", u"Cont:", u"Vec:", u"Vec:", u"Disp:"}));
    EXPECT_EQ(Texts(box.GetResultNames()),
              (T{u"Stress", u"???", u"Velocity", u"Force", u"Displacement"}));
    EXPECT_EQ(Texts(box.GetResultInfoLines()),
              (T{u"min: -1.5  max: 2", u"", u"", u"min: -1.5  max: 2", u"min: -1.5  max: 2"}));

    box.SetShowIds(true);
    box.UpdateTexts(source);
    EXPECT_EQ(Texts(box.GetModelLines()), (T{u"[7] Car", u"[8] "}));
    EXPECT_EQ(box.GetResultNames()[1], BKString(u"[4] ???"));

    // Without a database only the view's texts are taken; the database's are gone.
    source.hasDatabase = false;
    box.UpdateTexts(source);
    EXPECT_TRUE(box.GetDatabaseNameText().IsEmpty());
    EXPECT_TRUE(box.GetAnalysisTitleText().IsEmpty());
    EXPECT_EQ(box.GetViewTitleText(), BKString(u"View 1"));
    EXPECT_EQ(box.GetModelLines().GetCount(), 0);
    EXPECT_EQ(box.GetResultLabels().GetCount(), 0);
}

TEST(InfoBoxTest, Layout)
{
    FakeSource source;
    source.results = {Result(0, 3, u"Stress", true), Result(2, 5, u"Velocity", true)};
    source.models = {BKInfoBoxModel{1, true, BKString(u"Car")}};
    FixedWidth measure;
    struct Case
    {
        const char* what;
        int width, height;
        bool measured, resultInfo, userMode;
        const char16_t* customText;
        bool drawn;
        BKIntRect box;
    };
    // Lines of the default box: application, title, database, analysis title, one model
    // and two result names: 7 lines of 12 pixels without the last one's gap, 2 pixels below
    // the header and 3 pixels of margin above and below the text: top = 2 + 7 x 12 - 1 + 2
    // + 6.
    const std::vector<Case> cases = {
        {"fixed width", 400, 200, false, false, false, nullptr, true, {237, 2, 397, 93}},
        {"narrower than twice the width", 319, 200, false, false, false, nullptr, false, {}},
        {"exactly twice the width",
         320,
         200,
         false,
         false,
         false,
         nullptr,
         true,
         {157, 2, 317, 93}},
        {"lower than twice the text", 400, 167, false, false, false, nullptr, false, {}},
        {"just high enough", 400, 168, false, false, false, nullptr, true, {237, 2, 397, 93}},
        // Widest: the application name with the date sample, 60 + 130, plus 10.
        {"auto width", 400, 200, true, false, false, nullptr, true, {197, 2, 397, 93}},
        // The range lines add two rows and the range sample's width, 340 + 53 + 10.
        {"range lines", 1000, 400, true, true, false, nullptr, true, {594, 2, 997, 117}},
        // User mode: the lines plus the application row, fixed width without a measure, and
        // no header gap.
        {"user mode", 400, 200, false, false, true, u"a\nb", true, {237, 2, 397, 43}},
        // A line wider than the view: the box is narrowed to the view less its margins.
        {"wider than the view",
         400,
         200,
         true,
         false,
         true,
         u"a\nThis line of fifty characters is wider than 400 px",
         true,
         {3, 2, 397, 43}},
        // A wrap line of 40 characters in a 154-pixel text width needs 3 rows.
        {"user mode wrap",
         400,
         200,
         true,
         false,
         true,
         u"short\n{{WRAP}}aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
         true,
         {237, 2, 397, 67}},
    };
    for (const Case& c : cases)
    {
        BKInfoBox box;
        box.SetShowResultInfo(c.resultInfo);
        box.SetUserMode(c.userMode);
        if (c.customText)
            box.SetCustomText(BKString(c.customText));
        box.UpdateTexts(source);
        BKIntRect rect, text;
        const bool drawn =
            box.ComputeLayout(c.width, c.height, 12, c.measured ? &measure : nullptr, rect, text);
        EXPECT_EQ(drawn, c.drawn) << c.what;
        if (!drawn || !c.drawn)
            continue;
        EXPECT_EQ(Corners(rect), Corners(c.box)) << c.what;
        EXPECT_EQ(Corners(text),
                  Corners(BKIntRect(rect.x0 + 3, rect.y0 + 3, rect.x1 - 3, rect.y1 - 3)))
            << c.what;
    }
}
