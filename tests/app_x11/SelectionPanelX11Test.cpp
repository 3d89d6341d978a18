// The selection panel on the X server over the panels fixture: a click on an element in
// select-element mode shows its page, its links show details and the nodes, a keyboard zoom
// in one browser zooms the others, the View menu's select commands switch the tab, and a
// click on the cut plane gives the page of its point.
#include "MainWindowX11Test.h"

#include "BKOFrameSet.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"
#include "BKOSelection.h"
#include "BKOString.h"
#include "BKOViewManager.h"
#include "ExampleModels.h"
#include "TestSupport.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKSelectionPanel.h"
#include "XKTextBrowser.h"
#include "XKView.h"
#include "XKViewports.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QImage>
#include <QMenu>
#include <QTest>

#include <functional>
#include <string>

namespace
{
bool WaitFor(const std::function<bool()>& condition, int ms = 10000)
{
    return WaitForX11(condition, ms);
}

class SelectionPanelX11Test : public MainWindowX11Test
{
protected:
    void SetUp() override
    {
        ShowWindow(1100, 700);
        if (IsSkipped() || HasFatalFailure())
            return;
        const std::string path = kavtest::SandboxDir() + "/panels.jrfx";
        std::string error;
        ASSERT_TRUE(kavexamples::WritePanelsJRFx(path, error)) << error;
        window->openFile(BKString(path.c_str()));
        ASSERT_TRUE(WaitFor([&] { return viewports()->view(1) != nullptr; }));
        panel = window->selectionPanel();
        window->showDock(window->dock(2));
        ASSERT_TRUE(WaitFor([&] { return panel->isVisible() && widget().width() > 200; }));
        // The temperature case from above.
        XKViewports::viewManager()->SetActiveViewById(view().GetID(), true);
        ASSERT_EQ(window->activeView(), &view());
        act(QStringLiteral("View from positive Z axis"))->trigger();
        ASSERT_TRUE(WaitFor([&] { return Saturated(ScreenShot(m_pDisplay, widget())) > 2000; }));
    }

    XKAPIViewWidget& widget() const { return *viewports()->viewWidget(0); }
    XKView& view() const { return *viewports()->view(0); }
    QAction* selectAction(const char* what) const
    {
        return act(QStringLiteral("Select %1 and show details in the selection panel")
                       .arg(QString::fromLatin1(what)));
    }
    // A left click on the first place of the view (on a grid, from the centre outwards in
    // rows) whose pick the test accepts, once the view is drawn as it is set; false when
    // there is none.
    bool ClickWhere(const std::function<bool(const BKPickItem&)>& accept)
    {
        return WaitFor([&] { return ClickOnce(accept); }, 5000);
    }
    bool ClickOnce(const std::function<bool(const BKPickItem&)>& accept)
    {
        const int w = widget().width();
        const int h = widget().height();
        for (int y = h / 2, k = 0; y > 0 && y < h; y += (++k % 2 ? k : -k) * 4)
            for (int x = 4; x < w; x += 4)
            {
                XKViewHit hit;
                if (view().pickNearest(x, y, 2, hit) && hit.isHit() && accept(hit.item))
                {
                    QTest::mouseClick(&widget(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
                    return true;
                }
            }
        return false;
    }
    // A click on the browser's link to the target, found where the page shows it.
    static bool ClickLink(XKTextBrowser& browser, const QString& target)
    {
        QWidget* area = browser.viewport();
        for (int y = 2; y < area->height(); y += 3)
            for (int x = 2; x < area->width(); x += 3)
                if (browser.anchorAt(QPoint(x, y)) == target)
                {
                    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
                    return true;
                }
        return false;
    }
    static QString Text(const XKTextBrowser* browser) { return browser->toPlainText(); }

    XKSelectionPanel* panel = nullptr;
};

TEST_F(SelectionPanelX11Test, AnElementsPageLeadsToItsDetailsAndNodes)
{
    selectAction("an element")->trigger();
    EXPECT_EQ(panel->m_pTabWidget->currentIndex(), XKSelectionPanel::s_iElementTab);
    // Element 101, cell (0, 0) of part "Left".
    ASSERT_TRUE(ClickWhere([](const BKPickItem& item)
                           { return item.m_ucPartType == 0 && item.m_element.second == 101; }));
    ASSERT_TRUE(WaitFor([&] { return Text(panel->m_pTBElement).contains("Element: 101"); }))
        << Text(panel->m_pTBElement).toStdString();
    EXPECT_EQ(panel->m_pLblActiveCase->text(), QStringLiteral("Temperature case"));
    const QString pressure = QString::number(kavexamples::PanelsPressure(1, 1, 0));
    EXPECT_TRUE(Text(panel->m_pTBElement).contains(pressure)) << pressure.toStdString();
    EXPECT_FALSE(Text(panel->m_pTBElement).contains("Element Nodes"));

    ASSERT_TRUE(ClickLink(*panel->m_pTBElement, QStringLiteral("#details")));
    ASSERT_TRUE(WaitFor([&] { return Text(panel->m_pTBElement).contains("Element Nodes"); }));
    // Node ID 1 (index 0 of the block) is the element's first node.
    const QString node = QStringLiteral("#NODE,1$1");
    ASSERT_TRUE(ClickLink(*panel->m_pTBElement, node));
    ASSERT_TRUE(WaitFor([&] { return Text(panel->m_pTBNode).contains("Node: 1"); }));
    EXPECT_EQ(panel->m_pTabWidget->currentIndex(), XKSelectionPanel::s_iNodeTab);
    EXPECT_TRUE(
        Text(panel->m_pTBNode).contains(QString::number(kavexamples::PanelsTemperature(1, 0))));

    // Ctrl with + in the node browser zooms the part and element browsers too.
    const double before = panel->m_pTBPart->font().pointSizeF();
    panel->m_pTBNode->setFocus();
    QTest::keyClick(panel->m_pTBNode, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(panel->m_pTBPart->font().pointSizeF(), before + 1);
    EXPECT_DOUBLE_EQ(panel->m_pTBElement->font().pointSizeF(), before + 1);
    EXPECT_DOUBLE_EQ(panel->m_pTBNode->font().pointSizeF(), before + 1);
}

// A node link on an element's page selects the node in the view at once: the element's
// highlight goes without waiting for another redraw.
TEST_F(SelectionPanelX11Test, ALinkedNodeReplacesTheElementInTheViewAtOnce)
{
    // A highlight colour of its own, counted on the screen.
    view().GetCurrentFrameSet()->GetSelectionManager()->SetHighlightColor(BKRGBColor(255, 0, 255));
    // The legends leave the narrow view's model uncovered.
    view().GetViewSettings()->SetShowLegend(false);
    view().RequestRedraw(false);
    const auto highlighted = [&]
    {
        const QImage shot = ScreenShot(m_pDisplay, widget());
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
            {
                const QColor c = shot.pixelColor(x, y);
                n += c.red() > 200 && c.blue() > 200 && c.green() < c.red() - 80 ? 1 : 0;
            }
        return n;
    };
    selectAction("an element")->trigger();
    ASSERT_TRUE(ClickWhere([](const BKPickItem& item)
                           { return item.m_ucPartType == 0 && item.m_element.second == 101; }));
    int element = 0;
    ASSERT_TRUE(WaitFor([&] { return (element = highlighted()) > 100; })) << element;
    ASSERT_TRUE(ClickLink(*panel->m_pTBElement, QStringLiteral("#details")));
    ASSERT_TRUE(WaitFor([&] { return Text(panel->m_pTBElement).contains("Element Nodes"); }));
    // Node ID 1, the element's first node.
    ASSERT_TRUE(ClickLink(*panel->m_pTBElement, QStringLiteral("#NODE,1$1")));
    ASSERT_TRUE(WaitFor([&] { return Text(panel->m_pTBNode).contains("Node: 1"); }));
    int after = element;
    EXPECT_TRUE(WaitFor([&] { return (after = highlighted()) < element / 4; }, 3000))
        << element << " highlighted pixels before, " << after << " after";
    EXPECT_EQ(kavtest::U8(view().GetCurrentFrameSet()->GetSelectionManager()->GetLabelPrefix()),
              "Node: ");
}

TEST_F(SelectionPanelX11Test, TheSelectCommandsSwitchTheTab)
{
    const std::pair<const char*, int> commands[] = {
        {"a part", XKSelectionPanel::s_iPartTab},
        {"a node", XKSelectionPanel::s_iNodeTab},
        {"an element", XKSelectionPanel::s_iElementTab}};
    for (const auto& [what, tab] : commands)
    {
        selectAction(what)->trigger();
        EXPECT_EQ(panel->m_pTabWidget->currentIndex(), tab) << what;
    }
    // A click on the part tab makes the tab's kind the select mode.
    panel->m_pTabWidget->setCurrentIndex(XKSelectionPanel::s_iPartTab);
    EXPECT_EQ(window->currentSelectMouseAction(), XKUIMouseAction(XKMA_SELECT_PART));
}

TEST_F(SelectionPanelX11Test, AClickOnTheCutPlaneGivesThePageOfItsPoint)
{
    // Only the cut plane through z = 0.5 is left to be hit.
    view().GetCurrentFrameSet()->SetPartAttributeBool(BK_PB_PA_VISIBLE, false, 0, -1);
    view().RequestRedraw(false);
    selectAction("a node")->trigger();
    ASSERT_TRUE(WaitFor([&] { return Saturated(ScreenShot(m_pDisplay, widget())) > 2000; }));
    ASSERT_TRUE(ClickWhere([](const BKPickItem& item)
                           { return item.m_ucPartType == BK_PART_TYPE_CUT_PLANE; }));
    ASSERT_TRUE(WaitFor([&] { return Text(panel->m_pTBNode).contains("Point on"); }))
        << Text(panel->m_pTBNode).toStdString();
    const QString page = Text(panel->m_pTBNode);
    EXPECT_TRUE(page.contains("Point on Middle cut")) << page.toStdString();
    EXPECT_TRUE(page.contains("Source Part"));
    EXPECT_TRUE(page.contains("Left"));
    // The plane maps Pressure: the value of element 101 there, interpolated.
    EXPECT_TRUE(page.contains("Pressure"));
    EXPECT_TRUE(page.contains(" (interpolated)"));
}
} // namespace
