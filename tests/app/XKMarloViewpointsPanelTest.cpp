// The viewpoints panel on Qt's offscreen platform: viewpoints taken from the active view, the
// editors and buttons by selection and position, the report written at the close (its ten
// lines per viewpoint, LF line ends, UTF-8 texts, one-line descriptions, JPEG snapshots only
// when asked by exactly "on") and its error boxes, which also empty the list.
#include "XKMarloViewpointsPanel.h"
#include "AppTestSupport.h"
#include "BKOFrameSet.h"
#include "BKONavigationHandler.h"
#include "BKOString.h"
#include "BKOViewpoint.h"
#include "TestSupport.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKTWCases.h"
#include "XKUIHintManager.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
const char* const s_strDirVariable = "KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR";
const char* const s_strSnapshotsVariable = "KAVPRIM_MARLO_VIEWPOINTS_EXPORT_SNAPSHOTS";

// The texts of the message boxes body shows, each answered with OK.
QStringList Boxes(const std::function<void()>& body)
{
    QStringList texts;
    AnswerModal<QMessageBox>(body,
                             [&](QMessageBox* box)
                             {
                                 texts << box->text();
                                 box->button(QMessageBox::Ok)->click();
                             });
    return texts;
}

QString Utf8File(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class ViewpointsPanelTest : public ExampleFileTest
{
protected:
    void SetUp() override
    {
        ExampleFileTest::SetUp();
        m_folder = QString::fromStdString(kavtest::SandboxDir()) + QStringLiteral("/report");
        QDir().mkpath(m_folder);
        unsetenv(s_strDirVariable);
        unsetenv(s_strSnapshotsVariable);
    }
    // The window's close at the end would report what a test left in the list.
    void TearDown() override
    {
        panel()->clearViewpoints();
        ExampleFileTest::TearDown();
    }
    XKMarloViewpointsPanel* panel() const { return window->viewpointsPanel(); }
    QTreeWidget* list() const { return panel()->m_pTWViewpoints; }
    XKTWMarloViewpointItem* item(int i) const
    {
        return dynamic_cast<XKTWMarloViewpointItem*>(list()->topLevelItem(i));
    }
    void addViewpoints(int n)
    {
        for (int i = 0; i < n; ++i)
            panel()->m_pTBNew->click();
    }
    QString reportFile() const { return m_folder + QStringLiteral("/marlo_report.viewpoints"); }
    QString m_folder;
};

TEST_F(ViewpointsPanelTest, NewTakesTheActiveViewsCaseStateCameraAndSnapshot)
{
    EXPECT_FALSE(panel()->m_pGBDescription->isEnabled());
    EXPECT_FALSE(panel()->m_pTBUpdate->isEnabled());
    XKView* view = window->activeView();
    BKNavigationHandler* navigation = view->GetNavigationHandler();
    navigation->SetZoomFactor(2.5f);
    addViewpoints(1);
    ASSERT_EQ(list()->topLevelItemCount(), 1);
    XKTWMarloViewpointItem* viewpoint = item(0);
    EXPECT_EQ(viewpoint->type(), XK_TW_MARLO_VIEWPOINT_ITEM);
    EXPECT_EQ(viewpoint->text(0), QStringLiteral("New viewpoint"));
    EXPECT_TRUE(viewpoint->isSelected());
    EXPECT_EQ(viewpoint->field(1), QString::number(caseID));
    EXPECT_EQ(viewpoint->field(2),
              QString::number(view->GetCurrentFrameSet()->GetFrame(0)->GetStateID()));
    const BKViewpoint camera = navigation->GetViewpoint();
    EXPECT_EQ(viewpoint->field(3), QStringLiteral("%1 %2 %3")
                                       .arg(double(camera.m_EyePoint.x))
                                       .arg(double(camera.m_EyePoint.y))
                                       .arg(double(camera.m_EyePoint.z)));
    EXPECT_EQ(viewpoint->field(5), QStringLiteral("%1 %2 %3")
                                       .arg(double(camera.m_UpVector.x))
                                       .arg(double(camera.m_UpVector.y))
                                       .arg(double(camera.m_UpVector.z)));
    EXPECT_EQ(viewpoint->field(6), QStringLiteral("2.5"));
    EXPECT_EQ(viewpoint->snapshot().size(), QSize(1024, 768));
    EXPECT_FALSE(viewpoint->icon(0).isNull());
    EXPECT_TRUE(panel()->m_pGBDescription->isEnabled());
    EXPECT_FALSE(panel()->m_pTBUp->isEnabled());
    EXPECT_FALSE(panel()->m_pTBDown->isEnabled());
    EXPECT_EQ(panel()->m_pLETitle->text(), QStringLiteral("New viewpoint"));

    // Update takes the camera again and keeps the title.
    navigation->SetZoomFactor(4.0f);
    panel()->m_pTBUpdate->click();
    EXPECT_EQ(viewpoint->field(6), QStringLiteral("4"));
    EXPECT_EQ(viewpoint->title(), QStringLiteral("New viewpoint"));
}

TEST_F(ViewpointsPanelTest, UpAndDownFollowTheSelectedRow)
{
    addViewpoints(3);
    for (int i = 0; i < 3; ++i)
        item(i)->setTitle(QStringLiteral("V%1").arg(i));
    list()->clearSelection();
    item(0)->setSelected(true);
    EXPECT_FALSE(panel()->m_pTBUp->isEnabled());
    EXPECT_TRUE(panel()->m_pTBDown->isEnabled());
    list()->clearSelection();
    item(2)->setSelected(true);
    EXPECT_TRUE(panel()->m_pTBUp->isEnabled());
    EXPECT_FALSE(panel()->m_pTBDown->isEnabled());
    panel()->m_pTBUp->click();
    panel()->m_pTBUp->click();
    EXPECT_EQ(item(0)->title(), QStringLiteral("V2"));
    EXPECT_EQ(item(1)->title(), QStringLiteral("V0"));
    EXPECT_FALSE(panel()->m_pTBUp->isEnabled());
    panel()->m_pTBDown->click();
    EXPECT_EQ(item(1)->title(), QStringLiteral("V2"));
    EXPECT_TRUE(item(1)->isSelected());

    // A cleared title turns the field light red, a typed one white again.
    QTest::keyClick(panel()->m_pLETitle, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(panel()->m_pLETitle, Qt::Key_Delete);
    EXPECT_EQ(panel()->m_pLETitle->palette().color(QPalette::Active, QPalette::Base),
              QColor(255, 235, 235));
    QTest::keyClicks(panel()->m_pLETitle, QStringLiteral("xf"));
    EXPECT_EQ(panel()->m_pLETitle->palette().color(QPalette::Active, QPalette::Base),
              QColor(255, 255, 255));
    EXPECT_EQ(item(1)->text(0), QStringLiteral("xf"));
}

TEST_F(ViewpointsPanelTest, TheReportHasTenLinesPerViewpointAndSnapshotsWhenOn)
{
    addViewpoints(2);
    item(0)->setTitle(QString::fromUtf8("Fl\u00e4che \u5e94\u529b"));
    list()->clearSelection();
    item(1)->setSelected(true);
    panel()->m_pTEDescription->setPlainText(QStringLiteral("first line\nsecond <line>"));
    const QString fields1 = item(1)->field(1);
    setenv(s_strDirVariable, m_folder.toUtf8().constData(), 1);
    setenv(s_strSnapshotsVariable, "on", 1);
    EXPECT_TRUE(Boxes([&] { panel()->exportViewpoints(); }).isEmpty());
    EXPECT_EQ(list()->topLevelItemCount(), 0);

    QFile file(reportFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains('\r'));
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 21);
    EXPECT_TRUE(lines[20].isEmpty());
    const char* const keywords[] = {"viewpoint*", "database ", "state ", "ep ",    "rp ",
                                    "up ",        "zoom ",     "desc ",  "title ", "snapshot "};
    for (int record = 0; record < 2; ++record)
        for (int k = 0; k < 10; ++k)
            EXPECT_TRUE(lines[record * 10 + k].startsWith(QLatin1String(keywords[k])))
                << record << " " << k;
    EXPECT_EQ(lines[0], QStringLiteral("viewpoint*"));
    EXPECT_EQ(lines[8], QString::fromUtf8("title Fl\u00e4che \u5e94\u529b"));
    EXPECT_TRUE(bytes.contains("title Fl\xc3\xa4"
                               "che \xe5\xba\x94\xe5\x8a\x9b\n"));
    EXPECT_EQ(lines[11], QStringLiteral("database ") + fields1);
    EXPECT_EQ(lines[9], QStringLiteral("snapshot marlo_report_img0000.jpg"));
    EXPECT_EQ(lines[19], QStringLiteral("snapshot marlo_report_img0001.jpg"));
    // The description is the editor's HTML on one line, without its boilerplate.
    const QString& desc = lines[17];
    EXPECT_TRUE(desc.contains(QStringLiteral("first line")));
    EXPECT_TRUE(desc.contains(QStringLiteral("second &lt;line&gt;")));
    for (const char* removed : {"<!DOCTYPE", "</body></html>", "margin-top:", "-qt-block-indent"})
        EXPECT_FALSE(desc.contains(QLatin1String(removed))) << removed;

    QImage snapshot(m_folder + QStringLiteral("/marlo_report_img0000.jpg"));
    EXPECT_EQ(snapshot.size(), QSize(1024, 768));
    EXPECT_TRUE(QFile::exists(m_folder + QStringLiteral("/marlo_report_img0001.jpg")));
}

// A viewpoint whose snapshot could not be rendered keeps its place in the numbering: its
// record names the file of its index, which is not written, and nothing is reported.
TEST_F(ViewpointsPanelTest, AViewpointWithoutSnapshotIsNamedButWritesNoPicture)
{
    addViewpoints(2);
    item(0)->setSnapshot(QImage());
    setenv(s_strDirVariable, m_folder.toUtf8().constData(), 1);
    setenv(s_strSnapshotsVariable, "on", 1);
    EXPECT_TRUE(Boxes([&] { panel()->exportViewpoints(); }).isEmpty());
    const QStringList lines = Utf8File(reportFile()).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines[9], QStringLiteral("snapshot marlo_report_img0000.jpg"));
    EXPECT_EQ(lines[19], QStringLiteral("snapshot marlo_report_img0001.jpg"));
    EXPECT_FALSE(QFile::exists(m_folder + QStringLiteral("/marlo_report_img0000.jpg")));
    EXPECT_EQ(QImage(m_folder + QStringLiteral("/marlo_report_img0001.jpg")).size(),
              QSize(1024, 768));
}

TEST_F(ViewpointsPanelTest, SnapshotsNeedExactlyOn)
{
    setenv(s_strDirVariable, m_folder.toUtf8().constData(), 1);
    for (const char* value : {"ON", "on ", " on", "1", ""})
    {
        SCOPED_TRACE(value);
        setenv(s_strSnapshotsVariable, value, 1);
        addViewpoints(1);
        EXPECT_TRUE(Boxes([&] { panel()->exportViewpoints(); }).isEmpty());
        const QStringList lines = Utf8File(reportFile()).split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 10);
        EXPECT_EQ(lines[9], QStringLiteral("snapshot "));
        EXPECT_FALSE(QFile::exists(m_folder + QStringLiteral("/marlo_report_img0000.jpg")));
    }
    setenv("KAVPRIM_MARLO_VIEWPOINTS_PANEL_AUTOSHOW", "on ", 1);
    EXPECT_FALSE(XKMarloViewpointsPanel::isAutoShowRequested());
    setenv("KAVPRIM_MARLO_VIEWPOINTS_PANEL_AUTOSHOW", "on", 1);
    EXPECT_TRUE(XKMarloViewpointsPanel::isAutoShowRequested());
}

TEST_F(ViewpointsPanelTest, EveryFailedExportSaysWhyAndEmptiesTheList)
{
    struct Row
    {
        const char* what;
        std::function<QString()> prepare;
    };
    const QString blocked = m_folder + QStringLiteral("/blocked");
    const Row rows[] = {
        {"no folder",
         [&]
         {
             unsetenv(s_strDirVariable);
             return QStringLiteral("Directory KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR\nfor Marlo "
                                   "viewpoints not defined.");
         }},
        {"missing folder",
         [&]
         {
             setenv(s_strDirVariable, (m_folder + "/gone").toUtf8().constData(), 1);
             return QStringLiteral("Directory KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR\n'%1'\nfor "
                                   "Marlo viewpoints does not exist.")
                 .arg(m_folder + "/gone");
         }},
        {"report not writable",
         [&]
         {
             QDir().mkpath(blocked + QStringLiteral("/marlo_report.viewpoints"));
             setenv(s_strDirVariable, blocked.toUtf8().constData(), 1);
             return QStringLiteral("Unable to open Marlo viewpoints file\n'%1'\nfor writing.")
                 .arg(blocked + QStringLiteral("/marlo_report.viewpoints"));
         }},
        {"snapshot not writable",
         [&]
         {
             QDir().mkpath(m_folder + QStringLiteral("/marlo_report_img0000.jpg"));
             setenv(s_strDirVariable, m_folder.toUtf8().constData(), 1);
             setenv(s_strSnapshotsVariable, "on", 1);
             return QStringLiteral("Unable to open Marlo viewpoints file\n'%1'\nfor writing.")
                 .arg(m_folder + QStringLiteral("/marlo_report_img0000.jpg"));
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        addViewpoints(1);
        const QString expected = row.prepare();
        EXPECT_EQ(Boxes([&] { panel()->exportViewpoints(); }), QStringList{expected});
        EXPECT_EQ(list()->topLevelItemCount(), 0);
    }
    // The report beside the unwritable snapshot is still written.
    EXPECT_TRUE(Utf8File(reportFile()).startsWith(QStringLiteral("viewpoint*\n")));
    // An empty list writes nothing and says nothing.
    unsetenv(s_strDirVariable);
    EXPECT_TRUE(Boxes([&] { panel()->exportViewpoints(); }).isEmpty());
}

TEST_F(ViewpointsPanelTest, TheCloseWritesTheReportAndTheOpenCanShowTheDock)
{
    addViewpoints(1);
    setenv(s_strDirVariable, m_folder.toUtf8().constData(), 1);
    window->slotFileClose();
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_TRUE(Utf8File(reportFile()).startsWith(QStringLiteral("viewpoint*\ndatabase ")));

    // The edition with the report features shows the dock after an open when asked.
    XKUIHintManager* hints = XKUIHintManager::instance();
    const int before = hints->currentApplicationId();
    ASSERT_TRUE(hints->setCurrentApplicationId(1004));
    window->applyHints();
    setenv("KAVPRIM_MARLO_VIEWPOINTS_PANEL_AUTOSHOW", "on", 1);
    window->openFile(BKString(KAV_EXAMPLES_DIR "/hexblock_binary.jrf"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->activeView() != nullptr; }, 5000));
    QDockWidget* dock = window->dock(4);
    EXPECT_TRUE(dock->isVisible());
    hints->setCurrentApplicationId(before);
}
} // namespace
