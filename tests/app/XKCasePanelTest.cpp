// The case panel and its case tree on Qt's offscreen platform: the rows and their texts, the
// detailed and short forms, the overview page of a case, snapshot icons fitted into their
// box, the rows of the active and superimposed cases, the tree's context menu, activation and
// drags onto a view widget, and names from the file shown as they are spelt.
#include "XKCasePanel.h"
#include "AppTestSupport.h"
#include "BKOFrameSet.h"
#include "BKOString.h"
#include "ExampleModels.h"
#include "TestSupport.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKPanelSupport.h"
#include "XKTWCases.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLocale>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The example archive's fixed export date, its database and its writer's texts.
const QDate s_exportDate(2026, 12, 18);
const char* const s_strDatabase = "Hexahedron block";

std::string CasesFile(const std::vector<std::string>& names, const std::string& file)
{
    const std::string path = kavtest::SandboxDir() + "/" + file;
    std::string error;
    EXPECT_TRUE(kavexamples::WriteJRFxWithCases(path, names, error)) << error;
    return path;
}

int CaseOf(const XKView* view)
{
    const BKFrameSet* frameSet = view ? view->GetCurrentFrameSet() : nullptr;
    return frameSet ? frameSet->GetID() : -1;
}

class CasePanelTest : public MainWindowTest
{
protected:
    bool open(const std::vector<std::string>& names, const std::string& file = "cases.jrfx")
    {
        window->openFile(BKString(CasesFile(names, file).c_str()));
        return QTest::qWaitFor([&] { return !app->cases().isEmpty() && window->activeView(); },
                               5000);
    }
    XKCasePanel* panel() const { return window->casePanel(); }
    XKTWCases* tree() const { return panel()->m_pTWCases; }
    XKTWCaseItem* row(int i) const { return dynamic_cast<XKTWCaseItem*>(tree()->topLevelItem(i)); }
};

TEST_F(CasePanelTest, RowsCarryTheCasesAndSwitchBetweenDetailedAndShortTexts)
{
    // The second case is named as its database: its detailed text has no database line.
    ASSERT_TRUE(open({"Case 1", s_strDatabase}));
    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    const QString date = QLocale().toString(s_exportDate, QLocale::ShortFormat);
    EXPECT_EQ(row(0)->type(), XK_TW_CASE_ITEM);
    EXPECT_EQ(row(0)->text(0), QStringLiteral("Case 1\nHexahedron block\n") + date);
    EXPECT_EQ(row(1)->text(0), QStringLiteral("Hexahedron block\n") + date);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(row(i)->m_iCaseID, app->cases().keys().at(i));
        EXPECT_EQ(row(i)->data(0, Qt::UserRole).toInt(), row(i)->m_iCaseID);
        EXPECT_EQ(row(i)->m_iDatabaseID, app->cases().first().m_iDatabaseID);
    }
    EXPECT_EQ(tree()->iconSize(), QSize(128, 128));
    for (const QToolButton* zoom : {panel()->m_pZoomInButton, panel()->m_pZoomOutButton})
        EXPECT_TRUE(QFontInfo(zoom->font()).fixedPitch());

    QCheckBox* detailed = panel()->m_pChbShowLargeIcons;
    detailed->setChecked(false);
    EXPECT_EQ(row(0)->text(0), QStringLiteral("Case 1"));
    EXPECT_EQ(tree()->iconSize(), QSize(16, 16));
    // The same state again changes nothing; back to detailed gives back the large icons.
    panel()->slotChbShowLargeIconsChanged(Qt::Unchecked);
    EXPECT_EQ(tree()->iconSize(), QSize(16, 16));
    detailed->setChecked(true);
    EXPECT_EQ(tree()->iconSize(), QSize(128, 128));
    EXPECT_EQ(row(1)->text(0), QStringLiteral("Hexahedron block\n") + date);

    // The close empties tree and overview.
    window->slotFileClose();
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    EXPECT_TRUE(panel()->m_pTBCaseInfo->toPlainText().isEmpty());
}

TEST_F(CasePanelTest, OverviewSaysWhereACaseComesFromAndHowItIsShown)
{
    // Three cases: the first two are shown side by side, the third in no view.
    ASSERT_TRUE(open({"Case 1", "Case 2", ""}));
    const QList<int> ids = app->cases().keys();
    const QString shown = XKCasePanel::caseOverview(ids[0]);
    const QString date = QLocale().toString(s_exportDate, QLocale::ShortFormat);
    EXPECT_TRUE(shown.contains(QStringLiteral("size=5><b>Case 1</b></td></tr></table>")));
    EXPECT_TRUE(shown.contains(QStringLiteral("<font size=4>Temperature on the hexahedron block.\n"
                                              "</font>")));
    const QString rows[] = {
        QStringLiteral("Application</font></td><td>MakeExamples<br>KavPrim examples</td></tr>"),
        QStringLiteral("Export Date</font></td><td>%1<br>%2</td></tr>")
            .arg(date, QLocale().toString(QTime(12, 0), QLocale::ShortFormat)),
        QStringLiteral("Database</font></td><td>Hexahedron block</td></tr>"),
        QStringLiteral("Fringes</font></td><td>Temperature</td></tr>"),
        QStringLiteral("Num States</font></td><td>5</td></tr>")};
    for (const QString& text : rows)
        EXPECT_TRUE(shown.contains(text)) << text.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Vectors")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("</table>")));

    // The unnamed case is titled by its id and, shown nowhere, has no display rows.
    const QString unshown = XKCasePanel::caseOverview(ids[2]);
    EXPECT_TRUE(unshown.contains(QStringLiteral("<b>JRFx Case %1</b>").arg(ids[2])));
    for (const char* label : {"Fringes", "Iso Contour", "Vectors", "Num States"})
        EXPECT_FALSE(unshown.contains(QLatin1String(label))) << label;
    EXPECT_TRUE(XKCasePanel::caseOverview(9999).isEmpty());

    // The active case's row is current; selecting a row shows its overview.
    const int active = CaseOf(window->activeView());
    ASSERT_TRUE(tree()->currentItem());
    EXPECT_EQ(static_cast<XKTWCaseItem*>(tree()->currentItem())->m_iCaseID, active);
    tree()->setCurrentItem(row(2));
    EXPECT_TRUE(
        panel()->m_pTBCaseInfo->toPlainText().contains(QStringLiteral("JRFx Case %1").arg(ids[2])));
}

TEST_F(CasePanelTest, RowsOfTheActiveAndSuperimposedCasesAreMarked)
{
    ASSERT_TRUE(open({"Case 1", "Case 2", "Case 3"}));
    const QList<int> ids = app->cases().keys();
    XKAPIViewWidget* widget = window->activeViewWidget();
    widget->assignCase(ids[0], row(0)->m_iDatabaseID, false);
    widget->assignCase(ids[2], row(2)->m_iDatabaseID, true);
    const QStyleOptionViewItem plain;
    const QStyleOptionViewItem active = XKTWCases::rowOption(plain, ids[0]);
    EXPECT_EQ(active.font.weight(), QFont::Bold);
    EXPECT_FALSE(active.font.italic());
    EXPECT_EQ(active.palette.brush(QPalette::Inactive, QPalette::Base).color(),
              QColor(0, 0, 255, 85));
    const QStyleOptionViewItem superimposed = XKTWCases::rowOption(plain, ids[2]);
    EXPECT_TRUE(superimposed.font.italic());
    EXPECT_NE(superimposed.font.weight(), QFont::Bold);
    EXPECT_EQ(superimposed.palette.brush(QPalette::Inactive, QPalette::Base).color(),
              QColor(0, 0, 255, 41));
    const QStyleOptionViewItem other = XKTWCases::rowOption(plain, ids[1]);
    EXPECT_EQ(other.font, plain.font);
    EXPECT_EQ(other.palette, plain.palette);
}

TEST_F(CasePanelTest, ContextMenuAssignsAndSuperimposes)
{
    ASSERT_TRUE(open({"Case 1", "Case 2", "Case 3"}));
    const QList<int> ids = app->cases().keys();
    ASSERT_EQ(viewports()->GetNumViewports(), 2);
    auto menuAt = [&](int i, const QStringList& path)
    {
        MenuRun run;
        AnswerMenu(run, path);
        tree()->slotCustomContextMenuRequested(tree()->visualItemRect(row(i)).center());
        EXPECT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
        return run.entries.join(QLatin1Char('|')).toStdString();
    };
    // Widget 0 shows case 1 and is made active, widget 1 shows case 2.
    viewports()->viewWidget(0)->ActivateView();
    ASSERT_EQ(window->activeViewWidget(), viewports()->viewWidget(0));
    ASSERT_EQ(CaseOf(viewports()->view(0)), ids[0]);
    EXPECT_EQ(menuAt(0, {}), "Assign Case to Active View off [x]|Assign Case to View|"
                             "  View 0 off [x]|  View 1 [ ]|-|"
                             "Superimpose Case on Active View off [ ]|Superimpose Case to View|"
                             "  View 0 off [ ]|  View 1 [ ]");
    EXPECT_EQ(tree()->currentItem(), row(0));
    menuAt(2, {"Superimpose Case to View", "View 1"});
    EXPECT_NE(viewports()->view(1)->FindSuperimposedFrameSet(ids[2]), -1);
    EXPECT_TRUE(QString::fromStdString(menuAt(2, {})).endsWith(QLatin1String("  View 1 [x]")));
    // A checked superimpose entry takes the case away again.
    menuAt(2, {"Superimpose Case to View", "View 1"});
    EXPECT_EQ(viewports()->view(1)->FindSuperimposedFrameSet(ids[2]), -1);
    menuAt(2, {"Superimpose Case on Active View"});
    EXPECT_NE(window->activeView()->FindSuperimposedFrameSet(ids[2]), -1);
    menuAt(2, {"Assign Case to View", "View 1"});
    EXPECT_EQ(CaseOf(viewports()->view(1)), ids[2]);
    menuAt(1, {"Assign Case to Active View"});
    EXPECT_EQ(CaseOf(window->activeView()), ids[1]);

    // No menu below the rows.
    MenuRun none;
    AnswerMenu(none, {});
    tree()->slotCustomContextMenuRequested(QPoint(5, tree()->viewport()->height() - 2));
    QTest::qWait(100);
    EXPECT_FALSE(none.shown);
}

TEST_F(CasePanelTest, OneViewDisablesTheViewSubmenusAndActivationAssigns)
{
    ASSERT_TRUE(open({"Case 1", "Case 2", "Case 3"}));
    viewports()->setViewportLayout(1, false);
    ASSERT_EQ(viewports()->GetNumViewports(), 1);
    const QList<int> ids = app->cases().keys();
    MenuRun run;
    AnswerMenu(run, {"Assign Case to Active View"});
    tree()->slotCustomContextMenuRequested(tree()->visualItemRect(row(2)).center());
    EXPECT_TRUE(run.entries.contains(QStringLiteral("Assign Case to View off")));
    EXPECT_TRUE(run.entries.contains(QStringLiteral("Superimpose Case to View off")));
    EXPECT_EQ(CaseOf(window->activeView()), ids[2]);
    // Activation in column 0 assigns; in another column nothing happens.
    emit tree()->itemActivated(row(1), 1);
    EXPECT_EQ(CaseOf(window->activeView()), ids[2]);
    emit tree()->itemActivated(row(1), 0);
    EXPECT_EQ(CaseOf(window->activeView()), ids[1]);
}

TEST(XKTWCases, DragDataOfOneRowIsThreeUtf8Lines)
{
    QTreeWidget owner;
    struct Row
    {
        QString name;
        QByteArray data;
    };
    const Row rows[] = {
        {QStringLiteral("Case 1"), "Case 1\n7\n3"},
        {QString::fromUtf8("Fl\u00e4che \u5e94\u529b"), "Fl\xc3\xa4"
                                                        "che \xe5\xba\x94\xe5\x8a\x9b\n7\n3"},
        {QStringLiteral("two\nlines\r\nand\u2028more"), "two lines  and more\n7\n3"},
    };
    for (const Row& r : rows)
    {
        XKTWCaseItem item(nullptr, XK_TW_CASE_ITEM);
        item.m_sName = r.name;
        item.m_iCaseID = 7;
        item.m_iDatabaseID = 3;
        EXPECT_EQ(XKTWCases::caseDragData(item), r.data) << r.name.toStdString();
        int caseID = -1;
        EXPECT_TRUE(XKAPIViewWidget::parseCaseDrop(XKTWCases::caseDragData(item), caseID));
        EXPECT_EQ(caseID, 7);
    }
}

// Names that are markup, entities, a picture of a local file, a format and a line feed.
const char* const s_astrHostileNames[] = {
    "<b>bold</b> & co", "&amp;", "<img src=\"file:///etc/hostname\">", "%s %1", "line\nfeed"};

TEST_F(CasePanelTest, HostileNamesAreShownAsSpeltAndStillDragOntoAView)
{
    for (const char* hostile : s_astrHostileNames)
    {
        SCOPED_TRACE(hostile);
        window->slotFileClose();
        ASSERT_TRUE(open({"Plain", hostile}, "hostile.jrfx"));
        const int id = app->cases().keys().at(1);
        const QString name = app->cases().value(id).m_strName;
        EXPECT_TRUE(name.contains(QLatin1String("feed")) || name == QString::fromUtf8(hostile));
        EXPECT_TRUE(row(1)->text(0).startsWith(name));

        const QString html = XKCasePanel::caseOverview(id);
        EXPECT_TRUE(html.contains(name.toHtmlEscaped()));
        // Nothing of the name becomes markup: no picture to load, no bold run.
        EXPECT_FALSE(html.contains(QLatin1String("<img")));
        EXPECT_FALSE(html.contains(QLatin1String("<b>bold")));
        tree()->setCurrentItem(row(1));
        QString shown = name;
        shown.replace(QChar(u'\n'), QChar(u' '));
        EXPECT_TRUE(panel()->m_pTBCaseInfo->toPlainText().contains(shown));
        EXPECT_EQ(XKPlainToolTip(name), QStringLiteral("<qt>") + name.toHtmlEscaped() + "</qt>");

        // The tree's drag data of the row drops onto the second view widget.
        std::unique_ptr<QMimeData> data(tree()->model()->mimeData({tree()->indexFromItem(row(1))}));
        ASSERT_TRUE(data);
        ASSERT_TRUE(data->hasFormat(QLatin1String(XKAPIViewWidget::s_strCaseMimeType)));
        XKAPIViewWidget* target = viewports()->viewWidget(1);
        const QPoint centre = target->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(centre), Qt::CopyAction, data.get(), Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        ASSERT_TRUE(QTest::qWaitFor([&] { return CaseOf(target->view()) == id; }, 3000));
    }
}

TEST_F(CasePanelTest, TwoDraggedRowsCarryNoCase)
{
    ASSERT_TRUE(open({"Case 1", "Case 2"}));
    tree()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    std::unique_ptr<QMimeData> data(
        tree()->model()->mimeData({tree()->indexFromItem(row(0)), tree()->indexFromItem(row(1))}));
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->hasFormat(QLatin1String(XKAPIViewWidget::s_strCaseMimeType)));
}

TEST(XKPanelSupport, SnapshotsFitTheirBoxWithWhiteBandsOnlyWhenWider)
{
    struct Case
    {
        QSize source;
        QSize fitted;
        int top;
    };
    // Wide: bands above and below; tall: its own narrower width; one row short: no bands.
    const Case cases[] = {{{256, 96}, {128, 96}, 24},
                          {{96, 192}, {48, 96}, -1},
                          {{128, 96}, {128, 96}, -1},
                          {{128, 95}, {128, 95}, -1}};
    for (const Case& c : cases)
    {
        QImage source(c.source, QImage::Format_RGB32);
        source.fill(QColor(10, 20, 200));
        const QImage icon = XKFitIntoBox(source, 128, 96);
        EXPECT_EQ(icon.size(), c.fitted) << c.source.width() << "x" << c.source.height();
        if (c.top < 0)
            continue;
        EXPECT_EQ(icon.pixelColor(5, c.top - 1), QColor(Qt::white));
        EXPECT_EQ(icon.pixelColor(5, c.top), QColor(10, 20, 200));
        EXPECT_EQ(icon.pixelColor(120, 95 - c.top), QColor(10, 20, 200));
        EXPECT_EQ(icon.pixelColor(120, 96 - c.top), QColor(Qt::white));
    }
    // A null image (a failed render) becomes a white box.
    const QImage blank = XKFitIntoBox(QImage(), 96, 72);
    EXPECT_EQ(blank.size(), QSize(96, 72));
    EXPECT_EQ(blank.pixelColor(40, 40), QColor(Qt::white));
}
} // namespace
