// The selection panel over the panels fixture opened in the main window: the fixture as the
// application reads it, the pages of finished selections in their tabs, the details
// switches, the links turned into selections (and the ones that do not parse ignored), the
// tabs' position, the browsers zoomed together, and the tab that follows the select mode.
#include "XKSelectionPanel.h"
#include "AppTestSupport.h"
#include "BKODataResults.h"
#include "BKODatabase.h"
#include "BKODisplayFeatures.h"
#include "BKODisplayManager.h"
#include "BKOElementType.h"
#include "BKOFEMModel.h"
#include "BKOFeatureManagers.h"
#include "BKOFrame.h"
#include "BKOFrameGenerator.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOMetaData.h"
#include "BKOPart.h"
#include "BKOQString.h"
#include "BKOSelection.h"
#include "ExampleModels.h"
#include "TestSupport.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKTextBrowser.h"
#include "XKView.h"
#include "XKViewCase.h"
#include "XKViewports.h"

#include <QAction>
#include <QDockWidget>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>

namespace
{
class XKSelectionPanelTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        const std::string path = kavtest::SandboxDir() + "/panels.jrfx";
        std::string error;
        ASSERT_TRUE(kavexamples::WritePanelsJRFx(path, error)) << error;
        window->openFile(BKString(path.c_str()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return viewports()->view(1) != nullptr; }, 5000));
        panel = window->selectionPanel();
        ASSERT_NE(panel, nullptr);
    }

    XKViewCase* viewCase(int caseID) const
    {
        auto* display =
            static_cast<BKDisplayManager*>(app->GetKavrioAPIInstance()->GetDisplayManager());
        return dynamic_cast<XKViewCase*>(display->GetFrameSetManager()->FindFrameSet(caseID));
    }

    // Selects item index `index` of kind 1 or 4 of part index `part` in case 1's frame 0
    // and reports the selection finished.
    void Select(int kind, int part, int index)
    {
        XKViewCase& first = *viewCase(1);
        first.GetSelectionManager()->SetItemType(kind);
        int item[2] = {index, -1};
        const int parts[2] = {part, -1};
        ASSERT_TRUE(first.SelectNumberedItem(kind, first.GetFrame(0), item, parts, -1));
        panel->slotSelectionFinished(1);
    }
    static QString Plain(const QTextBrowser& browser) { return browser.toPlainText(); }
    static QString Plain(const QString& html)
    {
        QTextDocument document;
        document.setHtml(html);
        return document.toPlainText();
    }
    // The three browsers' texts.
    QStringList Texts() const
    {
        return {Plain(*panel->m_pTBPart), Plain(*panel->m_pTBElement), Plain(*panel->m_pTBNode)};
    }
    void Click(const QString& link) { panel->slotAnchorClicked(QUrl(link)); }

    XKSelectionPanel* panel = nullptr;
};

TEST_F(XKSelectionPanelTest, TheFixtureHoldsTwoCasesThreePartsTwoScalarsTwoSetsAndACutPlane)
{
    ASSERT_EQ(app->cases().size(), 2);
    EXPECT_EQ(app->cases().value(1).m_strName, QString("Temperature case"));
    EXPECT_EQ(app->cases().value(2).m_strName, QString("Pressure case"));
    XKViewCase* first = viewCase(1);
    XKViewCase* second = viewCase(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetFrameGenerator()->GetFringeResultID(),
              BKIntPair(kavexamples::kPanelsTemperatureID, -1));
    EXPECT_EQ(second->GetFrameGenerator()->GetFringeResultID(),
              BKIntPair(kavexamples::kPanelsPressureID, -1));
    ASSERT_GE(first->GetNumFrames(), 1);
    const BKFrame& frame = *first->GetFrame(0);
    ASSERT_EQ(frame.GetNumParts(), kavexamples::kPanelsNumParts);
    const BKDatabaseMetaData& meta = *first->GetDatabase()->GetMetaData();
    const char* const names[] = {"Left", "Right", "Lid"};
    for (int p = 0; p < frame.GetNumParts(); ++p)
    {
        SCOPED_TRACE(p);
        const BKPart& part = *frame.GetPart(p);
        EXPECT_EQ(part.GetNumDataElements(),
                  kavexamples::PanelsNumElements(part.GetIDs().pair.second));
        const BKDataFEMPartInfo* info = meta.GetPartInfo(BKIntPair(part.GetIDs().pair));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(kavtest::U8(info->m_sName), names[part.GetIDs().pair.second - 1]);
    }
    const BKDataFEMModel& model = *frame.GetPart(0)->GetFEMModel();
    EXPECT_EQ(model.GetNumScalarResults(), 2);
    ASSERT_EQ(meta.m_apSetInfo.GetCount(), 2);
    EXPECT_EQ(kavtest::U8(meta.m_apSetInfo.GetByID(2)->m_sName), "Lid");
    // The cut plane is computed for the frames a view draws; here for all of them.
    ASSERT_EQ(first->GetCutPlaneManager()->GetNumItems(), 1);
    first->UpdateDerivedItems(nullptr);
    ASSERT_EQ(frame.GetNumDisplayCutPlanes(), 1);
    const BKDisplayCutPlane& plane = *frame.GetDisplayCutPlane(0);
    EXPECT_EQ(kavtest::U8(plane.GetDefinition().GetDescription()), "Middle cut");
    EXPECT_EQ(plane.GetDefinition().GetMapScalarResultID(),
              BKIntPair(kavexamples::kPanelsPressureID, -1));
    EXPECT_GT(plane.GetNumParts(), 0);
}

TEST_F(XKSelectionPanelTest, AFinishedSelectionFillsTheCurrentTabAndResetsTheOthers)
{
    const QString noPart = Plain(panel->noPartSelectedPage());
    const QString noElement = Plain(panel->noElementSelectedPage());
    const QString noNode = Plain(panel->noNodeSelectedPage());
    EXPECT_EQ(noPart.trimmed(), QString("No part selected."));
    EXPECT_EQ(noElement.trimmed(), QString("No element selected."));
    EXPECT_EQ(noNode.trimmed(), QString("No node selected."));
    const XKSelectionPanel fresh(nullptr, Qt::WindowFlags());
    EXPECT_TRUE(fresh.m_pTBPart->toPlainText().isEmpty()) << "empty until the first selection";

    // Element 2 of part "Left" (ID 102) on the element tab.
    panel->m_pTabWidget->setCurrentIndex(XKSelectionPanel::s_iElementTab);
    Select(BK_PICK_ITEM_ELEMENT, 0, 1);
    EXPECT_EQ(panel->m_pLblActiveCase->text(), QString("Temperature case"));
    EXPECT_EQ(panel->shownCaseID(), 1);
    QStringList texts = Texts();
    EXPECT_EQ(texts[0], noPart);
    EXPECT_EQ(texts[2], noNode);
    EXPECT_TRUE(texts[1].contains("Element: 102")) << texts[1].toStdString();
    // Its Pressure, and Temperature as fringe first, the mean of its nodes.
    EXPECT_TRUE(texts[1].contains(QString::number(kavexamples::PanelsPressure(1, 1, 1))))
        << texts[1].toStdString();
    float mean = 0.0f;
    const std::vector<int> nodes = kavexamples::PanelsElementNodes(1);
    for (int k = 8; k < 16; ++k)
        mean += kavexamples::PanelsTemperature(1, nodes[size_t(k)]) / 8.0f;
    EXPECT_LT(texts[1].indexOf("Temperature"), texts[1].indexOf("Pressure"));
    EXPECT_TRUE(texts[1].contains(QString::number(mean) + " (interpolated)"));
    EXPECT_EQ(window->currentSelectMouseAction(), XKUIMouseAction(XKMA_SELECT_ELEMENT));

    // The same case again on the node tab: the element tab gets its default, the node tab
    // the default too while the selection is of elements.
    panel->m_pTabWidget->setCurrentIndex(XKSelectionPanel::s_iNodeTab);
    panel->slotSelectionFinished(1);
    texts = Texts();
    EXPECT_EQ(texts, QStringList({noPart, noElement, noNode}));
    EXPECT_EQ(window->currentSelectMouseAction(), XKUIMouseAction(XKMA_SELECT_NODE));

    // Node 1 (ID 1) of part "Left"; then a case without selection resets the name too.
    Select(BK_PICK_ITEM_NODE, 0, 0);
    EXPECT_TRUE(Plain(*panel->m_pTBNode).contains("Node: 1"));
    panel->slotSelectionFinished(2);
    EXPECT_EQ(panel->m_pLblActiveCase->text(), QString("Pressure case"));
    EXPECT_EQ(Texts(), QStringList({noPart, noElement, noNode}));
    panel->slotSelectionFinished(99);
    EXPECT_TRUE(panel->m_pLblActiveCase->text().isEmpty());

    // Closing the file clears the name and shows the defaults; the shown case stays.
    Select(BK_PICK_ITEM_NODE, 0, 0);
    panel->clear();
    EXPECT_TRUE(panel->m_pLblActiveCase->text().isEmpty());
    EXPECT_EQ(Texts(), QStringList({noPart, noElement, noNode}));
    EXPECT_EQ(panel->shownCaseID(), 1);
}

TEST_F(XKSelectionPanelTest, DetailsSwitchesAreOnePerTabAndOutliveTheFile)
{
    panel->m_pTabWidget->setCurrentIndex(XKSelectionPanel::s_iElementTab);
    Select(BK_PICK_ITEM_ELEMENT, 0, 0);
    EXPECT_FALSE(Plain(*panel->m_pTBElement).contains("Element Nodes"));
    EXPECT_TRUE(Plain(*panel->m_pTBElement).contains("Show details"));
    Click("#details");
    EXPECT_TRUE(panel->elementDetails());
    EXPECT_FALSE(panel->nodeDetails());
    EXPECT_TRUE(Plain(*panel->m_pTBElement).contains("Element Nodes"));
    EXPECT_TRUE(Plain(*panel->m_pTBElement).contains("Hide details"));

    // "#details" on the part tab changes nothing.
    panel->m_pTabWidget->setCurrentIndex(XKSelectionPanel::s_iPartTab);
    Click("#details");
    Click("#nodetails");
    EXPECT_TRUE(panel->elementDetails());

    panel->m_pTabWidget->setCurrentIndex(XKSelectionPanel::s_iNodeTab);
    Select(BK_PICK_ITEM_NODE, 0, 0);
    Click("#details");
    EXPECT_TRUE(panel->nodeDetails());
    EXPECT_TRUE(Plain(*panel->m_pTBNode).contains("Connectivity for Node 1"));

    // Another file: both switches stay.
    window->slotFileClose();
    const std::string path = kavtest::SandboxDir() + "/again.jrfx";
    std::string error;
    ASSERT_TRUE(kavexamples::WritePanelsJRFx(path, error)) << error;
    window->openFile(BKString(path.c_str()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewports()->view(1) != nullptr; }, 5000));
    EXPECT_TRUE(panel->elementDetails());
    EXPECT_TRUE(panel->nodeDetails());
    Select(BK_PICK_ITEM_NODE, 0, 0);
    EXPECT_TRUE(Plain(*panel->m_pTBNode).contains("Connectivity for Node 1"));
    Click("#nodetails");
    EXPECT_FALSE(panel->nodeDetails());
    EXPECT_FALSE(Plain(*panel->m_pTBNode).contains("Connectivity"));
}

TEST_F(XKSelectionPanelTest, LinksSelectWhatTheyNameAndOthersDoNothing)
{
    panel->m_pTabWidget->setCurrentIndex(XKSelectionPanel::s_iElementTab);
    Select(BK_PICK_ITEM_ELEMENT, 0, 0);
    BKSelectionManager& selection = *viewCase(1)->GetSelectionManager();
    struct Link
    {
        const char* link;
        int tab;
        int type;
        // The selected item: part (index, ID) and node or element (index, ID).
        BKIntPair part;
        BKIntPair item;
        const char* shows;
        // What the view writes before the item's label.
        const char* prefix;
    };
    const Link links[] = {
        {"#PART,2", XKSelectionPanel::s_iPartTab, BK_PICK_ITEM_PART, BKIntPair(1, 2),
         BKIntPair(-1, -1), "Part Right", ""},
        // Part 1's element 2 by its place, and an element and a node by their IDs.
        {"#ELEMENT,1:#2$1", XKSelectionPanel::s_iElementTab, BK_PICK_ITEM_ELEMENT, BKIntPair(0, 1),
         BKIntPair(1, 102), "Element: 102", "Element: "},
        {"#ELEMENT,203$2", XKSelectionPanel::s_iElementTab, BK_PICK_ITEM_ELEMENT, BKIntPair(1, 2),
         BKIntPair(2, 203), "Element: 203", "Element: "},
        {"#NODE,7$1", XKSelectionPanel::s_iNodeTab, BK_PICK_ITEM_NODE, BKIntPair(0, 1),
         BKIntPair(-1, 7), "Node: 7", "Node: "},
    };
    for (const Link& l : links)
    {
        SCOPED_TRACE(l.link);
        panel->m_pTabWidget->setCurrentIndex(XKSelectionPanel::s_iElementTab);
        // Left by a pick of another kind in the view.
        selection.SetLabelPrefix(BKString(u"Other: "));
        Click(QString::fromLatin1(l.link));
        EXPECT_EQ(kavtest::U8(selection.GetLabelPrefix()), l.prefix);
        EXPECT_EQ(panel->m_pTabWidget->currentIndex(), l.tab);
        EXPECT_EQ(selection.GetItemType(), l.type);
        ASSERT_EQ(selection.GetNumItems(), 1);
        const BKSelectItem& item = *selection.GetItem(0);
        EXPECT_EQ(item.m_part, l.part);
        const BKIntPair& numbered = l.type == BK_PICK_ITEM_NODE ? item.m_node : item.m_element;
        if (l.item.first >= 0)
            EXPECT_EQ(numbered.first, l.item.first);
        EXPECT_EQ(numbered.second, l.item.second);
        const XKTextBrowser* browser = l.tab == XKSelectionPanel::s_iPartTab ? panel->m_pTBPart
                                       : l.tab == XKSelectionPanel::s_iNodeTab
                                           ? panel->m_pTBNode
                                           : panel->m_pTBElement;
        EXPECT_TRUE(Plain(*browser).contains(l.shows)) << Plain(*browser).toStdString();
    }

    // Targets that do not parse, and ones that name no item, leave selection, tab and pages
    // as they are.
    panel->m_pTabWidget->setCurrentIndex(XKSelectionPanel::s_iElementTab);
    Click("#ELEMENT,1:#2$1");
    const QStringList before = Texts();
    const char* const broken[] = {
        "#PART",
        "#PART,",
        "#PART,two",
        "#PART,99999999999",
        "#NODE",
        "#NODE,7",
        "#NODE,7$",
        "#NODE,$1",
        "#NODE,x$1",
        "#NODE,7$x",
        "#NODE,-7$1",
        "#NODE,99999999999$1",
        "#ELEMENT,0:#1$1",
        "#ELEMENT,1:2$1",
        "#ELEMENT,1:#$1",
        "#ELEMENT,:#1$1",
        "#ELEMENT,1:#0$1",
        "#OTHER,1",
        "#ELEMENT,999$1",
        "#ELEMENT,9:#1$1",
        "http://example.com/#NODE,7$1",
        "",
    };
    for (const char* link : broken)
    {
        SCOPED_TRACE(link);
        Click(QString::fromLatin1(link));
        EXPECT_EQ(panel->m_pTabWidget->currentIndex(), XKSelectionPanel::s_iElementTab);
        EXPECT_EQ(selection.GetItemType(), BK_PICK_ITEM_ELEMENT);
        ASSERT_EQ(selection.GetNumItems(), 1);
        EXPECT_EQ(selection.GetItem(0)->m_element, BKIntPair(1, 102));
        EXPECT_EQ(Texts(), before);
    }

    // With nothing selected a link does nothing.
    selection.Clear();
    Click("#ELEMENT,1:#1$1");
    EXPECT_EQ(selection.GetNumItems(), 0);
    EXPECT_EQ(Texts(), before);
}

TEST_F(XKSelectionPanelTest, TheFormsTabsAndTheElementImagesAreThere)
{
    const char* const titles[] = {"Part", "Element", "Node"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(panel->m_pTabWidget->tabText(i), QString(titles[i]));
        EXPECT_FALSE(panel->m_pTabWidget->tabIcon(i).isNull()) << i;
    }
    EXPECT_EQ(panel->m_pTabWidget->tabToolTip(0), QString("Part information"));
    EXPECT_EQ(panel->m_pTabWidget->tabToolTip(2), QString("Node information"));
    EXPECT_EQ(panel->m_pLblActiveCase->textFormat(), Qt::PlainText);
    EXPECT_EQ(panel->m_pTBElement->lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_LE(panel->maximumWidth(), 300);
    for (const QToolButton* zoom : {panel->m_pZoomInButton, panel->m_pZoomOutButton})
        EXPECT_TRUE(QFontInfo(zoom->font()).fixedPitch());
    for (int type = 0; type < BK_ELEMENT_UNKNOWN; ++type)
    {
        const QString name = BKQToQString(BKElementTypeGetName(type));
        const bool drawn = !name.contains(' ') && name != "Brick" && name != "Shell";
        EXPECT_EQ(QImage(":/elements/" + name + ".png").isNull(), !drawn) << name.toStdString();
    }
}

TEST_F(XKSelectionPanelTest, TheCaseNameShowsAsSpelt)
{
    window->slotFileClose();
    const std::string path = kavtest::SandboxDir() + "/hostile.jrfx";
    kavexamples::PanelsNames names;
    names.cases = {"<b>Salt</b> &amp; <img src=\"file:///etc/hostname\">", "%s\nsecond"};
    std::string error;
    ASSERT_TRUE(kavexamples::WritePanelsJRFx(path, error, names)) << error;
    window->openFile(BKString(path.c_str()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewports()->view(1) != nullptr; }, 5000));
    for (int caseID : {1, 2})
    {
        panel->slotSelectionFinished(caseID);
        EXPECT_EQ(panel->m_pLblActiveCase->text().toStdString(), names.cases[size_t(caseID - 1)]);
    }
}

TEST_F(XKSelectionPanelTest, TabsMoveAndBrowsersZoomTogether)
{
    panel->m_pChbTabsOnTop->setChecked(false);
    EXPECT_EQ(panel->m_pTabWidget->tabPosition(), QTabWidget::West);
    panel->m_pChbTabsOnTop->setChecked(true);
    EXPECT_EQ(panel->m_pTabWidget->tabPosition(), QTabWidget::North);
    panel->slotChbTabsOnTopChanged(Qt::PartiallyChecked);
    EXPECT_EQ(panel->m_pTabWidget->tabPosition(), QTabWidget::North);
    EXPECT_FALSE(panel->m_pHelpButton->isVisibleTo(panel));

    XKTextBrowser* browsers[] = {panel->m_pTBPart, panel->m_pTBElement, panel->m_pTBNode};
    const auto sizes = [&]
    {
        std::vector<double> points;
        for (XKTextBrowser* browser : browsers)
            points.push_back(browser->font().pointSizeF());
        return points;
    };
    const std::vector<double> start = sizes();
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier, "+");
        QCoreApplication::sendEvent(browsers[i], &plus);
        for (int k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ(sizes()[k], start[k] + i + 1) << "browser " << k;
    }
    QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::ControlModifier, "-");
    QCoreApplication::sendEvent(panel->m_pTBNode, &minus);
    panel->m_pZoomOutButton->click();
    panel->m_pZoomOutButton->click();
    EXPECT_EQ(sizes(), start);
    panel->m_pZoomInButton->click();
    for (int k = 0; k < 3; ++k)
        EXPECT_DOUBLE_EQ(sizes()[k], start[k] + 1);
}

TEST_F(XKSelectionPanelTest, TheTabFollowsTheSelectModeAndDecidesItWhileShown)
{
    QDockWidget* dock = window->dock(2);
    ASSERT_EQ(dock->widget(), panel);
    const std::pair<int, int> modes[] = {{XKMA_SELECT_PART, XKSelectionPanel::s_iPartTab},
                                         {XKMA_SELECT_NODE, XKSelectionPanel::s_iNodeTab},
                                         {XKMA_SELECT_ELEMENT, XKSelectionPanel::s_iElementTab}};
    for (const auto& [code, tab] : modes)
    {
        window->setSelectMouseAction(code);
        EXPECT_EQ(panel->m_pTabWidget->currentIndex(), tab);
    }
    window->setSelectMouseAction(XKMA_ROTATE);
    EXPECT_EQ(panel->m_pTabWidget->currentIndex(), XKSelectionPanel::s_iElementTab);

    // Hidden, the Selection submenu decides; shown, the tab.
    window->setSelectMouseAction(XKMA_SELECT_NODE);
    panel->m_pTabWidget->setCurrentIndex(XKSelectionPanel::s_iPartTab);
    EXPECT_EQ(window->currentSelectMouseAction(), XKUIMouseAction(XKMA_SELECT_NODE));
    window->showDock(dock);
    ASSERT_TRUE(dock->isVisible());
    EXPECT_EQ(window->currentSelectMouseAction(), XKUIMouseAction(XKMA_SELECT_PART));
    panel->m_pTabWidget->setCurrentIndex(XKSelectionPanel::s_iElementTab);
    EXPECT_EQ(window->currentSelectMouseAction(), XKUIMouseAction(XKMA_SELECT_ELEMENT));
}
} // namespace
