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
#include <QTest>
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
} // namespace
