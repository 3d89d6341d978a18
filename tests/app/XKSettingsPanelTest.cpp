// The settings panel on Qt's offscreen platform with the panels fixture (three parts, two
// element sets): part ticks and the "All parts" root, the draw-style group from the selected
// parts, highlights, the context-menu mode, the element-set table with its modes and the
// regeneration they cause, and part and set names from the file shown as they are spelt.
#include "XKSettingsPanel.h"
#include "AppTestSupport.h"
#include "BKOBoundingBox.h"
#include "BKODatabase.h"
#include "BKOFrame.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"
#include "BKOString.h"
#include "ExampleModels.h"
#include "TestSupport.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKPanelSupport.h"
#include "XKPreferences.h"
#include "XKTWCases.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QAbstractButton>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace
{
class SettingsPanelTest : public MainWindowTest
{
protected:
    bool open(const kavexamples::PanelsNames& names = kavexamples::PanelsNames())
    {
        const std::string path = kavtest::SandboxDir() + "/panels.jrfx";
        std::string error;
        EXPECT_TRUE(kavexamples::WritePanelsJRFx(path, error, names)) << error;
        window->openFile(BKString(path.c_str()));
        if (!QTest::qWaitFor([&] { return viewports()->view(0) != nullptr; }, 5000))
            return false;
        viewports()->viewWidget(0)->ActivateView();
        return QTest::qWaitFor([&] { return panel()->m_pTWParts->topLevelItemCount() == 1; }, 3000);
    }
    XKSettingsPanel* panel() const { return window->settingsPanel(); }
    QTreeWidgetItem* partRoot() const { return panel()->m_pTWParts->topLevelItem(0); }
    QTreeWidgetItem* part(int i) const { return partRoot()->child(i); }
    QTreeWidgetItem* setRoot() const { return panel()->m_pTWSets->topLevelItem(0); }
    QTreeWidgetItem* set(int i) const { return setRoot()->child(i); }
    BKFrameSet* frameSet() const { return window->activeView()->GetCurrentFrameSet(); }
    const BKPartDrawAttributes& attributes(int i) const
    {
        const auto* row = dynamic_cast<const XKTWPartItem*>(part(i));
        return frameSet()->FindPartAttributes(row->m_partKey)->GetDrawAttributes();
    }
    // A click on a row's box: the box takes the state, then the click is reported.
    void tick(QTreeWidget* table, QTreeWidgetItem* row, Qt::CheckState state)
    {
        row->setCheckState(0, state);
        emit table->itemClicked(row, 0);
    }
    void select(QTreeWidget* table, std::initializer_list<QTreeWidgetItem*> rows)
    {
        table->clearSelection();
        for (QTreeWidgetItem* row : rows)
            row->setSelected(true);
    }
    // Polygons of the part with the id in the current frame; -1 when it has none.
    int polygons(int partID) const
    {
        const BKFrame* frame = window->activeView()->GetCurrentFrame();
        for (int p = 0; frame && p < frame->GetNumParts(); ++p)
            if (const BKPart* shown = frame->GetPart(p);
                shown && shown->GetIDs().pair.second == partID)
                return shown->GetNumPolygons();
        return -1;
    }
};

TEST_F(SettingsPanelTest, PartTicksShowAndHideParts)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(partRoot()->text(0), QStringLiteral("All parts"));
    ASSERT_EQ(partRoot()->childCount(), kavexamples::kPanelsNumParts);
    const QString names[] = {"Left", "Right", "Lid"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(part(i)->type(), XK_TW_PART_ITEM);
        EXPECT_EQ(part(i)->text(0), names[i]);
        EXPECT_EQ(part(i)->checkState(0), Qt::Checked);
    }
    EXPECT_EQ(partRoot()->checkState(0), Qt::Checked);
    EXPECT_EQ(panel()->m_pLblActiveCase->text(), QStringLiteral("Temperature case"));

    // A click on a row's text applies its unchanged state.
    emit panel()->m_pTWParts->itemClicked(part(1), 0);
    EXPECT_TRUE(attributes(1).GetVisible());
    tick(panel()->m_pTWParts, part(1), Qt::Unchecked);
    EXPECT_FALSE(attributes(1).GetVisible());
    EXPECT_EQ(partRoot()->checkState(0), Qt::PartiallyChecked);
    // The root's click outside its box changes nothing; ticking it shows every part.
    emit panel()->m_pTWParts->itemClicked(partRoot(), 0);
    EXPECT_FALSE(attributes(1).GetVisible());
    tick(panel()->m_pTWParts, partRoot(), Qt::Checked);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(attributes(i).GetVisible()) << i;
    EXPECT_EQ(part(1)->checkState(0), Qt::Checked);
    tick(panel()->m_pTWParts, partRoot(), Qt::Unchecked);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(part(i)->checkState(0), Qt::Unchecked) << i;
}

TEST_F(SettingsPanelTest, TheDrawStyleGroupFollowsTheSelectedParts)
{
    ASSERT_TRUE(open());
    tick(panel()->m_pTWParts, part(0), Qt::Unchecked);
    select(panel()->m_pTWParts, {part(0), part(1)});
    EXPECT_TRUE(panel()->m_pGBDrawStyle->isEnabled());
    EXPECT_TRUE(panel()->m_pChbPartVisible->isTristate());
    EXPECT_EQ(panel()->m_pChbPartVisible->checkState(), Qt::PartiallyChecked);
    // The selected parts are highlighted, the others not.
    EXPECT_TRUE(attributes(0).GetHighlight());
    EXPECT_TRUE(attributes(1).GetHighlight());
    EXPECT_FALSE(attributes(2).GetHighlight());
    panel()->m_pChbPartVisible->click();
    EXPECT_TRUE(attributes(0).GetVisible() && attributes(1).GetVisible());
    EXPECT_FALSE(panel()->m_pChbPartVisible->isTristate());
    EXPECT_EQ(panel()->m_pChbPartVisible->checkState(), Qt::Checked);

    panel()->m_pRBDrawAsLines->click();
    EXPECT_EQ(attributes(0).GetDrawStyle(), 1);
    EXPECT_EQ(attributes(1).GetDrawStyle(), 1);
    EXPECT_EQ(attributes(2).GetDrawStyle(), 0);
    // The group shows every part's combined state: mixed styles leave the buttons.
    EXPECT_TRUE(panel()->m_pRBDrawAsLines->isChecked());
    select(panel()->m_pTWParts, {part(0)});
    EXPECT_TRUE(panel()->m_pRBDrawAsLines->isChecked());
    EXPECT_FALSE(panel()->m_pChbShowMesh->isEnabled());
    select(panel()->m_pTWParts, {part(2)});
    EXPECT_TRUE(panel()->m_pRBDrawAsSurface->isChecked());
    EXPECT_TRUE(panel()->m_pChbShowMesh->isEnabled());
    panel()->m_pChbShowMesh->setCheckState(Qt::Unchecked);
    panel()->m_pChbShowMesh->click();
    EXPECT_TRUE(attributes(2).GetMesh());

    // A right click below the rows clears selection and highlights.
    panel()->slotPartContextMenuRequested(QPoint(5, panel()->m_pTWParts->viewport()->height() - 2));
    EXPECT_TRUE(panel()->m_pTWParts->selectedItems().isEmpty());
    EXPECT_FALSE(panel()->m_pGBDrawStyle->isEnabled());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(attributes(i).GetHighlight()) << i;
}

TEST_F(SettingsPanelTest, TheDrawStyleGroupCanLiveInAContextMenu)
{
    ASSERT_TRUE(open());
    panel()->m_pChbPartSettingsAsContextMenu->setChecked(true);
    EXPECT_TRUE(XKPreferences::partSettingsAsContextMenu);
    ASSERT_TRUE(panel()->partContextMenu());
    EXPECT_EQ(panel()->m_pGBDrawStyle->parentWidget(), panel()->partContextMenu());
    EXPECT_EQ(panel()->m_pTableAndDrawStyleLayout->indexOf(panel()->m_pGBDrawStyle), -1);
    MenuRun run;
    AnswerMenu(run, {});
    panel()->slotPartContextMenuRequested(panel()->m_pTWParts->visualItemRect(part(0)).center());
    EXPECT_TRUE(run.shown);
    panel()->m_pChbPartSettingsAsContextMenu->setChecked(false);
    EXPECT_FALSE(XKPreferences::partSettingsAsContextMenu);
    EXPECT_FALSE(panel()->partContextMenu());
    EXPECT_NE(panel()->m_pTableAndDrawStyleLayout->indexOf(panel()->m_pGBDrawStyle), -1);
}

TEST_F(SettingsPanelTest, ElementSetsChooseTheElementsTheModelIsBuiltFrom)
{
    ASSERT_TRUE(open());
    EXPECT_TRUE(panel()->m_pTabWidget->isTabEnabled(1));
    EXPECT_EQ(panel()->m_pTabWidget->count(), 2);
    EXPECT_EQ(setRoot()->text(0), QStringLiteral("All sets"));
    ASSERT_EQ(setRoot()->childCount(), 2);
    EXPECT_EQ(set(0)->text(0), QStringLiteral("Left corner"));
    EXPECT_EQ(set(1)->text(0), QStringLiteral("Lid"));
    BKFrameGenerator* generator = frameSet()->GetFrameGenerator();
    ASSERT_EQ(generator->GetSetMode(), 0);
    EXPECT_TRUE(panel()->m_pRBIgnoreSets->isChecked());
    EXPECT_FALSE(panel()->m_pTWSets->isEnabled());
    const int leftAll = polygons(1);
    const int lidAll = polygons(3);
    ASSERT_GT(leftAll, 0);
    ASSERT_GT(lidAll, 0);

    tick(panel()->m_pTWSets, setRoot(), Qt::Checked);
    EXPECT_EQ(generator->GetVisibleSetIDs().GetCount(), 2);
    panel()->m_pRBShowVisibleSets->click();
    EXPECT_EQ(generator->GetSetMode(), 1);
    EXPECT_TRUE(panel()->m_pTWSets->isEnabled());
    // Only the two elements of the corner set are left of the left part.
    EXPECT_GT(polygons(1), 0);
    EXPECT_LT(polygons(1), leftAll);
    EXPECT_EQ(polygons(3), lidAll);
    tick(panel()->m_pTWSets, set(1), Qt::Unchecked);
    EXPECT_EQ(generator->GetVisibleSetIDs().GetCount(), 1);
    EXPECT_LE(polygons(3), 0);
    EXPECT_EQ(setRoot()->checkState(0), Qt::PartiallyChecked);

    // The context menu's box opens partially ticked over both sets and ticks both.
    select(panel()->m_pTWSets, {set(0), set(1)});
    EXPECT_TRUE(panel()->setVisibleBox()->isTristate());
    EXPECT_EQ(panel()->setVisibleBox()->checkState(), Qt::PartiallyChecked);
    panel()->setVisibleBox()->setCheckState(Qt::Checked);
    EXPECT_EQ(generator->GetVisibleSetIDs().GetCount(), 2);
    EXPECT_FALSE(panel()->setVisibleBox()->isTristate());
    EXPECT_EQ(polygons(3), lidAll);

    panel()->m_pRBIgnoreSets->click();
    EXPECT_EQ(generator->GetSetMode(), 0);
    EXPECT_FALSE(panel()->m_pTWSets->isEnabled());
    EXPECT_EQ(polygons(1), leftAll);
}

TEST_F(SettingsPanelTest, NamesFromTheFileAreShownAsSpelt)
{
    kavexamples::PanelsNames names;
    names.parts = {"<b>bold</b> & co", "<img src=\"file:///etc/hostname\">", "%s\nline"};
    names.sets = {"&amp;", "<i>set</i>"};
    ASSERT_TRUE(open(names));
    for (int i = 0; i < 3; ++i)
    {
        const QString name = QString::fromStdString(names.parts[size_t(i)]);
        EXPECT_EQ(part(i)->text(0), name);
        EXPECT_EQ(part(i)->toolTip(0), XKPlainToolTip(name));
    }
    for (int i = 0; i < 2; ++i)
    {
        const QString name = QString::fromStdString(names.sets[size_t(i)]);
        EXPECT_EQ(set(i)->text(0), name);
        EXPECT_EQ(set(i)->toolTip(0), XKPlainToolTip(name));
    }
    EXPECT_EQ(panel()->m_pLblActiveCase->textFormat(), Qt::PlainText);

    // A regeneration that fails names the set in a plain-text box.
    panel()->m_pRBShowVisibleSets->click();
    QFile archive(QString::fromStdString(kavtest::SandboxDir() + "/panels.jrfx"));
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly | QIODevice::Truncate));
    archive.write("not an archive any more");
    archive.close();
    QStringList boxes;
    AnswerModal<QMessageBox>([&] { tick(panel()->m_pTWSets, set(1), Qt::Checked); },
                             [&](QMessageBox* box)
                             {
                                 EXPECT_EQ(box->textFormat(), Qt::PlainText);
                                 boxes << box->text();
                                 box->button(QMessageBox::Ok)->click();
                             });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(
        QStringLiteral("Error while updating element set visibility for '<i>set</i>'.\n")))
        << boxes[0].toStdString();
}

TEST_F(MainWindowTest, TheHiddenDisplacementFieldScalesOnlyByAPositiveNumber)
{
    window->openFile(BKString(KAV_EXAMPLES_DIR "/hexblock_binary.jrf"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->activeView() != nullptr; }, 5000));
    BKFrameSet* frameSet = window->activeView()->GetCurrentFrameSet();
    const int displacement = frameSet->GetFrameGenerator()->GetDisplacementResultID();
    ASSERT_GE(displacement, 0);
    BKDatabase* database = frameSet->GetDatabase();
    const float before = database->GetDisplacementScaleFactor(displacement);
    XKSettingsPanel* panel = window->settingsPanel();
    for (const char* refused : {"abc", "0", "-2", "2,5"})
    {
        panel->m_pDisplacementScaling->setText(QLatin1String(refused));
        ASSERT_TRUE(QMetaObject::invokeMethod(panel, "slotSetDisplacementScaling"));
        EXPECT_EQ(database->GetDisplacementScaleFactor(displacement), before) << refused;
    }
    // The example draws its block displaced: the x = 4 end rises by 2 in the last state.
    const auto height = [&]
    {
        BKBoundingBox box;
        return frameSet->GetBoundingBox(box, 0, false, false, false) ? box.GetExtent().z : -1.0f;
    };
    EXPECT_NEAR(height(), 6.0f, 1e-3f);
    panel->m_pDisplacementScaling->setText(QStringLiteral("2.5"));
    ASSERT_TRUE(QMetaObject::invokeMethod(panel, "slotSetDisplacementScaling"));
    EXPECT_FLOAT_EQ(database->GetDisplacementScaleFactor(displacement), 2.5f);
    EXPECT_NEAR(height(), 9.0f, 1e-3f) << "the drawn shape follows the factor";
}

TEST_F(SettingsPanelTest, EachCaseKeepsItsTablesUntilTheClose)
{
    ASSERT_TRUE(open());
    QTreeWidgetItem* first = partRoot();
    tick(panel()->m_pTWParts, part(2), Qt::Unchecked);
    viewports()->viewWidget(1)->ActivateView();
    EXPECT_EQ(panel()->m_pLblActiveCase->text(), QStringLiteral("Pressure case"));
    EXPECT_NE(partRoot(), first);
    viewports()->viewWidget(0)->ActivateView();
    EXPECT_EQ(partRoot(), first);
    EXPECT_EQ(part(2)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(panel()->m_pTWParts->selectedItems().isEmpty());
    window->slotFileClose();
    EXPECT_EQ(panel()->m_pTWParts->topLevelItemCount(), 0);
    EXPECT_EQ(panel()->m_pTWSets->topLevelItemCount(), 0);
}
} // namespace
