// The data clean-up on real files: what no view shows loses its frames and, when no shown case
// reads its database, the database's states; what is shown, superimposed or kept by the
// preference stays; a case shown again is rebuilt.
#include "AppTestSupport.h"

#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKODisplayManager.h"
#include "BKOFrameSet.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOString.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKPreferences.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QTest>

#include <gtest/gtest.h>

namespace
{
class DataCleanupTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_bKeepData = XKPreferences::keepData;
        XKPreferences::keepData = false;
    }
    void TearDown() override
    {
        XKPreferences::keepData = m_bKeepData;
        MainWindowTest::TearDown();
    }

    // Opens the example and waits until its layout shows views of its cases.
    void Open(const char* name, int views)
    {
        window->openFile(BKString((std::string(KAV_EXAMPLES_DIR "/") + name).c_str()));
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                for (int i = 0; i < views; ++i)
                    if (!viewports()->view(i) || !viewports()->view(i)->GetCurrentFrameSet())
                        return false;
                return true;
            },
            10000));
    }
    BKKavrioAPIInstance* instance() const { return app->GetKavrioAPIInstance(); }
    BKFrameSet* frameSet(int caseID) const
    {
        auto* display = dynamic_cast<BKDisplayManager*>(instance()->GetDisplayManager());
        return display->GetFrameSetManager()->FindFrameSet(caseID);
    }
    BKDatabase* database() const { return instance()->GetDataManager()->GetDatabase(0); }
    int frames(int caseID) const
    {
        return frameSet(caseID) ? frameSet(caseID)->GetNumFrames() : -1;
    }
    void Assign(int widget, int caseID, bool superimpose)
    {
        viewports()->viewWidget(widget)->assignCase(
            caseID, app->cases().value(caseID).m_iDatabaseID, superimpose);
    }

private:
    bool m_bKeepData = false;
};

TEST_F(DataCleanupTest, ACaseNoViewShowsLosesItsFramesAndStatesUnlessDataIsKept)
{
    Open("hexblock_binary.jrf", 1);
    const int caseID = app->cases().firstKey();
    const int states = database()->GetNumStates();
    ASSERT_GT(states, 1);
    ASSERT_EQ(frames(caseID), states);

    app->slotCleanupData();
    EXPECT_EQ(frames(caseID), states) << "the shown case keeps its display model";
    EXPECT_EQ(database()->GetNumStates(), states);

    viewports()->clearViews();
    XKPreferences::keepData = true;
    app->slotCleanupData();
    EXPECT_EQ(frames(caseID), states) << "kept while the preference asks";
    EXPECT_EQ(database()->GetNumStates(), states);

    XKPreferences::keepData = false;
    app->slotCleanupData();
    EXPECT_EQ(frames(caseID), 0);
    EXPECT_EQ(database()->GetNumStates(), 0);
    EXPECT_NE(frameSet(caseID), nullptr) << "the view case itself stays";

    Assign(0, caseID, false);
    ASSERT_NE(viewports()->view(0), nullptr);
    EXPECT_EQ(frames(caseID), states) << "shown again, it is rebuilt";
    EXPECT_EQ(database()->GetNumStates(), states);
    EXPECT_TRUE(viewports()->view(0)->Draw(true, false));
}

TEST_F(DataCleanupTest, ShownAndSuperimposedCasesOfADatabaseKeepItsStates)
{
    // Two cases of one database side by side.
    Open("hexblock.jrfx", 2);
    ASSERT_EQ(app->cases().size(), 2);
    const int first = app->cases().firstKey();
    const int second = app->cases().lastKey();
    const int states = database()->GetNumStates();
    ASSERT_GT(frames(second), 0);

    Assign(1, first, false);
    Assign(0, second, true);
    app->slotCleanupData();
    EXPECT_GT(frames(second), 0) << "a superimposed case is in use";

    viewports()->viewWidget(0)->removeSuperimposedCase(second);
    app->slotCleanupData();
    EXPECT_EQ(frames(second), 0);
    EXPECT_GT(frames(first), 0);
    EXPECT_EQ(database()->GetNumStates(), states) << "the shown case still reads the database";
}
} // namespace
