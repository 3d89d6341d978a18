// The results panel on Qt's offscreen platform: the numbers behind the range controls as
// tables (dial positions, field bounds, the fields' number format, also under a German
// locale), the listing of a case's results, and what each control does to the legend of the
// active view's frame set: typed bounds, dials and their stepping, auto apply, automatic
// range, colour scale, leveled and continuous colouring, levels, logarithmic scaling and the
// out-of-range colours; a field that holds no number is never applied.
#include "XKResultsPanel.h"
#include "AppTestSupport.h"
#include "BKOColorLegend.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOString.h"
#include "ExampleModels.h"
#include "TestSupport.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKCasePanel.h"
#include "XKMainWindow.h"
#include "XKPanelSupport.h"
#include "XKTWCases.h"
#include "XKUIApplicationHint.h"
#include "XKUIHintManager.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QDoubleValidator>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
const float s_fInf = std::numeric_limits<float>::infinity();

struct RangeRow
{
    const char* what;
    BKFloatRange full;
    bool dials;
    // Positions of the bounds 2.5 and 1e30.
    int atQuarter;
    int atHuge;
};

TEST(XKResultsPanelNumbers, DialsMapOnlyAFiniteFullRangeOfPositiveExtent)
{
    const RangeRow rows[] = {
        {"0 to 10", {0.0f, 10.0f}, true, 25, 100},
        {"-10 to 0", {-10.0f, 0.0f}, true, 100, 100},
        {"zero extent", {5.0f, 5.0f}, false, 0, 0},
        {"infinite extent", {-3e38f, 3e38f}, false, 0, 0},
        {"infinite end", {0.0f, s_fInf}, false, 0, 0},
        {"undefined", BKFloatRange(), false, 0, 0},
        {"not a number", {std::nanf(""), 1.0f}, false, 0, 0},
    };
    for (const RangeRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(XKResultsPanel::isDialRange(row.full), row.dials);
        EXPECT_EQ(XKResultsPanel::dialPosition(2.5f, row.full), row.atQuarter);
        EXPECT_EQ(XKResultsPanel::dialPosition(1e30f, row.full), row.atHuge);
        EXPECT_EQ(XKResultsPanel::dialPosition(-1e30f, row.full), 0);
    }
    // Positions round to the nearest step; values step by a hundredth of the extent.
    EXPECT_EQ(XKResultsPanel::dialPosition(0.049f, {0.0f, 10.0f}), 0);
    EXPECT_EQ(XKResultsPanel::dialPosition(0.051f, {0.0f, 10.0f}), 1);
    EXPECT_FLOAT_EQ(XKResultsPanel::dialValue(37, {-1.0f, 3.0f}), 0.48f);
}

TEST(XKResultsPanelNumbers, FieldsKeepATenThousandthOfTheExtentBetweenTheBounds)
{
    const XKResultsPanel::FieldBounds usable =
        XKResultsPanel::fieldBounds({0.0f, 10.0f}, {2.0f, 8.0f});
    EXPECT_DOUBLE_EQ(usable.minimumLow, 0.0);
    EXPECT_NEAR(usable.minimumHigh, 7.999, 1e-9);
    EXPECT_NEAR(usable.maximumLow, 2.001, 1e-9);
    EXPECT_DOUBLE_EQ(usable.maximumHigh, 10.0);
    // Without a usable full range only the other bound limits a field.
    for (const BKFloatRange& full :
         {BKFloatRange(5.0f, 5.0f), BKFloatRange(-3e38f, 3e38f), BKFloatRange()})
    {
        const XKResultsPanel::FieldBounds bounds = XKResultsPanel::fieldBounds(full, {2.0f, 8.0f});
        EXPECT_DOUBLE_EQ(bounds.minimumLow, -double(FLT_MAX));
        EXPECT_DOUBLE_EQ(bounds.minimumHigh, 8.0);
        EXPECT_DOUBLE_EQ(bounds.maximumLow, 2.0);
        EXPECT_DOUBLE_EQ(bounds.maximumHigh, double(FLT_MAX));
        EXPECT_TRUE(std::isfinite(bounds.minimumHigh) && std::isfinite(bounds.maximumLow));
    }
}

// The fields' one number format, whatever the user's locale.
void CheckNumberFormat()
{
    EXPECT_EQ(XKResultsPanel::formatBound(0.5f), QStringLiteral("0.5"));
    EXPECT_EQ(XKResultsPanel::formatBound(1234567.0f), QStringLiteral("1.23457e+06"));
    EXPECT_EQ(XKResultsPanel::formatBound(-0.000125f), QStringLiteral("-0.000125"));
    struct Parse
    {
        const char* text;
        bool ok;
        float value;
    };
    const Parse parses[] = {{"0.5", true, 0.5f},      {" -2.25e3 ", true, -2250.0f},
                            {"0,5", false, 0},        {"1,000", false, 0},
                            {"x", false, 0},          {"f", false, 0},
                            {"", false, 0},           {"inf", false, 0},
                            {"nan", false, 0},        {"1e39", false, 0},
                            {"3.4e38", true, 3.4e38f}};
    for (const Parse& p : parses)
    {
        float value = -7.0f;
        EXPECT_EQ(XKResultsPanel::parseBound(QString::fromLatin1(p.text), value), p.ok) << p.text;
        if (p.ok)
        {
            EXPECT_FLOAT_EQ(value, p.value) << p.text;
        }
    }
}

TEST(XKResultsPanelNumbers, FieldsUseThePointWhateverTheLocale)
{
    CheckNumberFormat();
    // A German user: the program's numbers still read and validate.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* previous = std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    CheckNumberFormat();
    std::setlocale(LC_ALL, previous ? previous : "C");
    QLocale::setDefault(QLocale::c());
}

// The feature hint of an edition with the custom colour scale and the out-of-range box.
class CustomScaleHint : public XKUIApplicationHint
{
public:
    CustomScaleHint() : XKUIApplicationHint(4242) {}
    bool hasResultsPanel() const override { return true; }
    bool hasCustomColorScale() const override { return true; }
    bool hasOutOfRangeOption() const override { return true; }
};

class ResultsPanelTest : public MainWindowTest
{
protected:
    bool open(const std::string& path)
    {
        window->slotFileClose();
        window->openFile(BKString(path.c_str()));
        return QTest::qWaitFor([&] { return !app->cases().isEmpty() && window->activeView(); },
                               5000) &&
               QTest::qWaitFor([&] { return panel()->m_pTWResults->topLevelItemCount() == 1; },
                               3000);
    }
    bool openExample() { return open(KAV_EXAMPLES_DIR "/hexblock_binary.jrf"); }
    XKResultsPanel* panel() const { return window->resultsPanel(); }
    BKFrameSet* frameSet() const { return window->activeView()->GetCurrentFrameSet(); }
    BKIntPair fringe() const { return frameSet()->GetFrameGenerator()->GetFringeResultID(); }
    BKColorLegend* legend() const
    {
        return frameSet()->FindColorLegend(BK_CL_TYPE_SCALAR, fringe());
    }
    BKFloatRange full() const
    {
        BKFloatRange range;
        panel()->fullRange(frameSet(), fringe(), &range);
        return range;
    }
    void type(QLineEdit* field, const QString& text)
    {
        field->setText(text);
        emit field->editingFinished();
    }
};

// The panel of a German user.
class GermanResultsPanelTest : public ResultsPanelTest
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        std::setlocale(LC_ALL, "de_DE.UTF-8");
        ResultsPanelTest::SetUp();
    }
    void TearDown() override
    {
        ResultsPanelTest::TearDown();
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(QLocale::c());
    }
};

TEST_F(GermanResultsPanelTest, TypedBoundsReadAsThePanelWritesThem)
{
    ASSERT_TRUE(openExample());
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    const BKFloatRange whole = full();
    const double middle = std::round((whole.minimum + 0.5 * whole.GetExtent()) * 100.0) / 100.0;
    panel()->m_pGBRangeSettings->setChecked(false);
    QLineEdit* field = panel()->m_pLEMin;
    // The field shows the point, and a bound typed with it is taken on Return.
    EXPECT_FALSE(field->text().contains(QLatin1Char(',')));
    const QString typed = QString::number(middle, 'f', 2);
    field->selectAll();
    QTest::keyClicks(field, typed);
    QString text = field->text();
    int position = 0;
    EXPECT_EQ(field->validator()->validate(text, position), QValidator::Acceptable);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FLOAT_EQ(legend()->GetRange().minimum, float(middle));
    // The locale's comma is no number for the field: Return applies nothing.
    QString comma = typed;
    comma.replace(QLatin1Char('.'), QLatin1Char(','));
    field->selectAll();
    QTest::keyClicks(field, comma);
    EXPECT_EQ(field->text(), comma);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FLOAT_EQ(legend()->GetRange().minimum, float(middle));
    EXPECT_EQ(field->palette().color(QPalette::Active, QPalette::Base), QColor(255, 235, 235));
}

TEST_F(ResultsPanelTest, ListsTheFringeResultAndLoadsItsLegend)
{
    ASSERT_TRUE(openExample());
    QTreeWidgetItem* group = panel()->m_pTWResults->topLevelItem(0);
    EXPECT_EQ(group->text(0), QStringLiteral("Scalars"));
    ASSERT_EQ(group->childCount(), 1);
    auto* result = dynamic_cast<XKTWResultItem*>(group->child(0));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->type(), XK_TW_RESULT_ITEM);
    EXPECT_EQ(result->m_resultID, fringe());
    EXPECT_EQ(result->m_iResultType, 0);
    EXPECT_EQ(result->text(0), QStringLiteral("Temperature"));
    EXPECT_TRUE(result->isSelected());
    EXPECT_TRUE(panel()->m_pSWResultSettings->isEnabled());
    EXPECT_EQ(panel()->m_pLblActiveCase->textFormat(), Qt::PlainText);

    // The stored full range is the result's over all frames; the fields show the legend's.
    BKFloatRangeIndex computed;
    ASSERT_TRUE(frameSet()->ComputeScalarRange(fringe(), computed));
    EXPECT_EQ(full(), BKFloatRange(computed.minimum, computed.maximum));
    const BKFloatRange range = legend()->GetRange();
    EXPECT_EQ(panel()->m_pLEMin->text(), XKResultsPanel::formatBound(range.minimum));
    EXPECT_EQ(panel()->m_pLEMax->text(), XKResultsPanel::formatBound(range.maximum));
    EXPECT_EQ(panel()->m_pDialMin->value(), XKResultsPanel::dialPosition(range.minimum, full()));
    EXPECT_EQ(panel()->m_pDialMax->value(), XKResultsPanel::dialPosition(range.maximum, full()));
    EXPECT_TRUE(panel()->m_pDialMin->isEnabledTo(panel()->m_pFrmRangeSettings));
    EXPECT_EQ(panel()->m_pCmbColorMap->currentIndex(), legend()->GetColorScheme());
    EXPECT_EQ(panel()->m_pRBLeveled->isChecked(), legend()->GetLegendMode() == BK_CL_MODE_LEVELS);
    EXPECT_EQ(panel()->m_pSBNumLevels->isEnabled(), panel()->m_pRBLeveled->isChecked());
    EXPECT_EQ(panel()->m_pGBRangeSettings->isChecked(), !panel()->m_pFrmRangeSettings->isEnabled());

    // The group disables the settings; the close forgets the list.
    group->child(0)->setSelected(false);
    group->setSelected(true);
    EXPECT_FALSE(panel()->m_pSWResultSettings->isEnabled());
    window->slotFileClose();
    EXPECT_EQ(panel()->m_pTWResults->topLevelItemCount(), 0);
    BKFloatRange none;
    EXPECT_FALSE(panel()->fullRange(nullptr, BKIntPair(1, -1), &none));
}

TEST_F(ResultsPanelTest, TypedBoundsApplyAtOnceAndNonNumbersNever)
{
    ASSERT_TRUE(openExample());
    const BKFloatRange whole = full();
    const float middle = whole.minimum + whole.GetExtent() * 0.5f;
    type(panel()->m_pLEMin, XKResultsPanel::formatBound(middle));
    EXPECT_FLOAT_EQ(legend()->GetRange().minimum, middle);
    EXPECT_EQ(panel()->m_pDialMin->value(), 50);
    QString text = XKResultsPanel::formatBound(whole.minimum);
    int position = 0;
    // The maximum may now not go below the new minimum.
    EXPECT_NE(panel()->m_pLEMax->validator()->validate(text, position), QValidator::Acceptable);

    // Leveled, the automatic range and a dial release keep the legend's range while a field
    // holds no number.
    const BKFloatRange kept = legend()->GetRange();
    panel()->m_pLEMax->setText(QStringLiteral("abc"));
    panel()->m_pRBLeveled->click();
    EXPECT_EQ(legend()->GetRange(), kept);
    EXPECT_EQ(legend()->GetLegendMode(), BK_CL_MODE_LEVELS);
    panel()->m_pGBRangeSettings->setChecked(true);
    panel()->m_pGBRangeSettings->setChecked(false);
    EXPECT_EQ(legend()->GetRange(), kept);
    panel()->m_pChbDialRangeAutoApply->setChecked(false);
    emit panel()->m_pDialMax->sliderReleased();
    EXPECT_EQ(legend()->GetRange(), kept);
    type(panel()->m_pLEMax, QStringLiteral("abc"));
    EXPECT_EQ(legend()->GetRange(), kept);

    // Typing marks the field by the validator's verdict; letters are taken, not refused.
    panel()->m_pLEMax->clear();
    QTest::keyClicks(panel()->m_pLEMax, QStringLiteral("abc"));
    EXPECT_EQ(panel()->m_pLEMax->text(), QStringLiteral("abc"));
    EXPECT_EQ(panel()->m_pLEMax->palette().color(QPalette::Active, QPalette::Base),
              QColor(255, 235, 235));
    panel()->m_pLEMax->setText(XKResultsPanel::formatBound(whole.maximum));
    emit panel()->m_pLEMax->textEdited(panel()->m_pLEMax->text());
    EXPECT_EQ(panel()->m_pLEMax->palette().color(QPalette::Active, QPalette::Base),
              QColor(255, 255, 255));

    // The automatic range goes back to the stored full range.
    panel()->m_pGBRangeSettings->setChecked(true);
    EXPECT_EQ(legend()->GetRange(), whole);
    EXPECT_FALSE(panel()->m_pFrmRangeSettings->isEnabled());
}

TEST_F(ResultsPanelTest, DialsStepBackFromTheOtherBound)
{
    ASSERT_TRUE(openExample());
    const BKFloatRange whole = full();
    panel()->m_pGBRangeSettings->setChecked(false);
    type(panel()->m_pLEMin, XKResultsPanel::formatBound(whole.minimum));
    type(panel()->m_pLEMax, XKResultsPanel::formatBound(whole.maximum));
    // The minimum may come no nearer the maximum than half a percent of the extent.
    panel()->m_pDialMin->setValue(100);
    EXPECT_EQ(panel()->m_pDialMin->value(), 99);
    const float at99 = XKResultsPanel::dialValue(99, whole);
    EXPECT_EQ(panel()->m_pLEMin->text(), XKResultsPanel::formatBound(at99));
    EXPECT_FLOAT_EQ(legend()->GetRange().minimum, at99);
    panel()->m_pDialMax->setValue(0);
    EXPECT_EQ(panel()->m_pDialMax->value(), 100);

    // Without auto apply a dial changes only its field; the release applies both.
    panel()->m_pDialMin->setValue(20);
    panel()->m_pChbDialRangeAutoApply->setChecked(false);
    const BKFloatRange before = legend()->GetRange();
    panel()->m_pDialMin->setValue(40);
    EXPECT_EQ(panel()->m_pLEMin->text(),
              XKResultsPanel::formatBound(XKResultsPanel::dialValue(40, whole)));
    EXPECT_EQ(legend()->GetRange(), before);
    emit panel()->m_pDialMin->sliderReleased();
    float shown = 0.0f;
    ASSERT_TRUE(XKResultsPanel::parseBound(panel()->m_pLEMin->text(), shown));
    EXPECT_FLOAT_EQ(legend()->GetRange().minimum, shown);

    // Against a field without a number the dial steps back to its end.
    panel()->m_pLEMax->setText(QStringLiteral("x"));
    panel()->m_pDialMin->setValue(60);
    EXPECT_EQ(panel()->m_pDialMin->value(), 0);
}

TEST_F(ResultsPanelTest, AConstantResultDisablesTheDials)
{
    const std::string plate = kavexamples::WritePlateJRF(kavtest::SandboxDir() + "/flat.jrf", 3, 2,
                                                         "Flat", [](int, int) { return 4.0f; });
    ASSERT_FALSE(plate.empty());
    ASSERT_TRUE(open(plate));
    EXPECT_FALSE(panel()->m_pDialMin->isEnabledTo(panel()->m_pFrmRangeSettings));
    EXPECT_FALSE(panel()->m_pDialMax->isEnabledTo(panel()->m_pFrmRangeSettings));
    const BKFloatRange before = legend()->GetRange();
    // A dial moved all the same changes nothing and divides by nothing.
    panel()->m_pDialMin->setValue(30);
    panel()->m_pDialMax->setValue(60);
    EXPECT_EQ(legend()->GetRange(), before);
    EXPECT_EQ(panel()->m_pLEMin->text(), XKResultsPanel::formatBound(before.minimum));
}

TEST_F(ResultsPanelTest, LegendSettingsGoStraightToTheLegend)
{
    ASSERT_TRUE(openExample());
    panel()->m_pCmbColorMap->setCurrentIndex(2);
    EXPECT_EQ(legend()->GetColorScheme(), 2);
    panel()->m_pRBContinuous->click();
    EXPECT_EQ(legend()->GetLegendMode(), BK_CL_MODE_INTERPOLATED);
    EXPECT_EQ(legend()->GetNumInterpolatedContourLevels(), XKResultsPanel::s_iContinuousLevels);
    EXPECT_FALSE(panel()->m_pSBNumLevels->isEnabled());
    EXPECT_FALSE(legend()->GetLogarithmicMode());
    // Logarithmic scaling leaves the continuous mode.
    panel()->m_pChbLogarithmicScaling->setChecked(true);
    EXPECT_EQ(legend()->GetLegendMode(), BK_CL_MODE_LEVELS);
    EXPECT_TRUE(legend()->GetLogarithmicMode());
    EXPECT_TRUE(panel()->m_pRBLeveled->isChecked());
    EXPECT_TRUE(panel()->m_pSBNumLevels->isEnabled());
    panel()->m_pChbLogarithmicScaling->setChecked(false);
    panel()->m_pSBNumLevels->setValue(7);
    EXPECT_EQ(legend()->GetNumLevels(), 7);

    // Out of range as undefined takes the undefined colour; off gives the end levels' back.
    panel()->m_pChbOutOfRangeAsUndefined->setChecked(true);
    EXPECT_EQ(legend()->GetAboveColor(), legend()->GetUndefinedColor());
    EXPECT_EQ(legend()->GetBelowColor(), legend()->GetUndefinedColor());
    EXPECT_EQ(legend()->GetDrawAboveBelowColors(), 0);
    panel()->m_pChbOutOfRangeAsUndefined->setChecked(false);
    EXPECT_EQ(legend()->GetAboveColor(),
              legend()->GetLevel(legend()->GetNumLevels() - 1).m_cTopColor);
    EXPECT_EQ(legend()->GetBelowColor(), legend()->GetLevel(0).m_cBottomColor);
}

TEST_F(ResultsPanelTest, TheFeatureHintOffersTheCustomScale)
{
    static CustomScaleHint hint;
    XKUIHintManager* hints = XKUIHintManager::instance();
    const int before = hints->currentApplicationId();
    ASSERT_TRUE(hints->setCurrentApplicationId(hint.id()));
    window->applyHints();
    ASSERT_EQ(panel()->m_pCmbColorMap->count(), 11);
    EXPECT_EQ(panel()->m_pCmbColorMap->itemText(10), QStringLiteral("Custom"));
    EXPECT_EQ(panel()->m_pCmbColorMap->itemData(10).toInt(), XKResultsPanel::s_iCustomColorScale);
    EXPECT_FALSE(panel()->m_pChbOutOfRangeAsUndefined->isHidden());
    ASSERT_TRUE(openExample());
    const int scheme = legend()->GetColorScheme();
    // "Custom" only shows a legend that already uses it.
    panel()->m_pCmbColorMap->setCurrentIndex(10);
    EXPECT_EQ(legend()->GetColorScheme(), scheme);
    ASSERT_TRUE(hints->setCurrentApplicationId(before));
    window->applyHints();
    EXPECT_EQ(panel()->m_pCmbColorMap->count(), 10);
    EXPECT_TRUE(panel()->m_pChbOutOfRangeAsUndefined->isHidden());
}

TEST_F(ResultsPanelTest, ResultNamesFromTheFileAreShownAsSpelt)
{
    kavexamples::PanelsNames names;
    names.results = {"<b>T</b> & \"co\"", "<img src=\"file:///etc/hostname\">"};
    const std::string path = kavtest::SandboxDir() + "/panels.jrfx";
    std::string error;
    ASSERT_TRUE(kavexamples::WritePanelsJRFx(path, error, names)) << error;
    ASSERT_TRUE(open(path));
    viewports()->viewWidget(0)->ActivateView();
    QTreeWidgetItem* group = panel()->m_pTWResults->topLevelItem(0);
    ASSERT_GE(group->childCount(), 1);
    const QString fringeName = QString::fromStdString(names.results[0]);
    EXPECT_EQ(group->child(0)->text(0), fringeName);
    EXPECT_EQ(group->child(0)->toolTip(0), XKPlainToolTip(fringeName));
    // The overview names the fringe result escaped: no markup of it survives (the case
    // description above, which names it too, keeps its HTML).
    const QString page = XKCasePanel::caseOverview(app->cases().firstKey());
    const QString overview = page.mid(page.indexOf(QLatin1String("General Information")));
    EXPECT_TRUE(overview.contains(QStringLiteral("Fringes</font></td><td>") +
                                  fringeName.toHtmlEscaped() + QStringLiteral("</td>")));
    EXPECT_FALSE(overview.contains(QLatin1String("<b>T</b>")));
    EXPECT_FALSE(overview.contains(QLatin1String("<img")));
}

TEST_F(ResultsPanelTest, EachCaseKeepsItsListAndReselectsItsFringe)
{
    const std::string path = kavtest::SandboxDir() + "/two.jrfx";
    std::string error;
    ASSERT_TRUE(kavexamples::WriteJRFxWithCases(path, {"One", "Two"}, error)) << error;
    ASSERT_TRUE(open(path));
    const QList<int> ids = app->cases().keys();
    viewports()->viewWidget(0)->ActivateView();
    QTreeWidgetItem* first = panel()->m_pTWResults->topLevelItem(0);
    EXPECT_EQ(panel()->m_pLblActiveCase->text(), QStringLiteral("One"));
    viewports()->viewWidget(1)->ActivateView();
    EXPECT_EQ(panel()->m_pLblActiveCase->text(), QStringLiteral("Two"));
    QTreeWidgetItem* second = panel()->m_pTWResults->topLevelItem(0);
    EXPECT_NE(first, second);
    EXPECT_EQ(panel()->m_pTWResults->topLevelItemCount(), 1);
    viewports()->viewWidget(0)->ActivateView();
    EXPECT_EQ(panel()->m_pTWResults->topLevelItem(0), first);
    ASSERT_EQ(first->childCount(), 1);
    EXPECT_TRUE(first->child(0)->isSelected());
    EXPECT_EQ(static_cast<XKTWResultItem*>(first->child(0))->m_iCaseID, ids[0]);

    // A view without a case lists nothing, and names no case; the lists stay for later.
    panel()->slotActiveCaseChanged(-1);
    EXPECT_EQ(panel()->m_pTWResults->topLevelItemCount(), 0);
    EXPECT_TRUE(panel()->m_pLblActiveCase->text().isEmpty());
    EXPECT_FALSE(panel()->m_pSWResultSettings->isEnabled());
    panel()->slotActiveCaseChanged(ids[0]);
    EXPECT_EQ(panel()->m_pTWResults->topLevelItem(0), first);
    EXPECT_EQ(panel()->m_pLblActiveCase->text(), QStringLiteral("One"));
}
} // namespace

TEST_F(ResultsPanelTest, TheCloseLeavesNoResultToEdit)
{
    ASSERT_TRUE(openExample());
    ASSERT_TRUE(panel()->m_pSWResultSettings->isEnabled());
    window->slotFileClose();
    // The rows are gone with the file: the controls have no result left to edit, and a
    // control changed before the next open reaches no legend.
    EXPECT_FALSE(panel()->m_pSWResultSettings->isEnabled());
    panel()->m_pCmbColorMap->setCurrentIndex(3);
    panel()->m_pRBContinuous->click();
    ASSERT_TRUE(openExample());
    EXPECT_TRUE(panel()->m_pTWResults->topLevelItem(0)->child(0)->isSelected());
    EXPECT_NE(legend()->GetColorScheme(), 3);
    panel()->m_pCmbColorMap->setCurrentIndex(3);
    EXPECT_EQ(legend()->GetColorScheme(), 3);
}
