// The application's view manager on Qt's offscreen platform: views of the viewports whose
// animations have given numbers of frames, played, stopped, stepped and moved together; the
// multi-case animation over several databases; and a case assignment that re-arms the
// animation of a running view.
#include "XKViewManager.h"
#include "BKOAnimationControl.h"
#include "BKOClassType.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKODisplayManager.h"
#include "BKOFrame.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOPlot.h"
#include "BKOPlotManager.h"
#include "BKOPropertyGroup.h"
#include "InMemoryReader.h"
#include "TestSupport.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A case of n empty frames that draws nothing.
class StepsFrameSet : public BKFrameSet
{
public:
    StepsFrameSet(int id, int frames)
    {
        SetID(id);
        SetNumFrames(frames);
        for (int i = 0; i < frames; ++i)
            SetFrame(i, new BKFrame);
    }
    bool Draw(BKDrawContext&, BKView*, const BKFrameDrawRequest&, bool, bool) override
    {
        return true;
    }
};

// An in-memory reader in the JRF reader's place whose case properties choose every state
// of its file, as an exported file's do.
class AllStatesReader : public kavtest::InMemoryReader
{
public:
    explicit AllStatesReader(BKKavrioAPIInstance* instance) : InMemoryReader(1, instance) {}
    BKDataInterface* CreateInstance(BKKavrioAPIInstance* instance) override
    {
        return new AllStatesReader(instance);
    }
    bool Open(const BKStringArray& files, BKProgress* progress) override
    {
        if (!InMemoryReader::Open(files, progress))
            return false;
        std::ifstream in(kavtest::U8(files[0]));
        std::string word;
        int id = 0;
        while (in >> word)
            if (word == "state" && in >> id)
                m_aiStates.Add(id);
        return true;
    }
    bool GetProperties(BKPropertyGroupAPI* root) override
    {
        auto* group = new BKPropertyGroupAPI;
        group->SetClassType(BK_CT_FRAME_GENERATOR_SETTINGS);
        group->AddPropertyIntArray(BK_PI_FG_STATE_IDS, &m_aiStates);
        root->AddChildGroup(group);
        return true;
    }

private:
    BKIntArray m_aiStates;
};

std::vector<int> Ids(const BKIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetCount());
}

class XKViewManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app = XKApplication::instance();
        ASSERT_TRUE(app->initialize());
        manager = XKViewManager::instance();
        ASSERT_NE(manager, nullptr) << "the initialisation installs the application's manager";
        window = std::make_unique<XKMainWindow>(false, nullptr, Qt::Window);
        window->init();
        app->setMainWindow(window.get());
        window->resize(800, 600);
        window->show();
        window->viewports()->setViewportLayout(8, false);
        ASSERT_EQ(window->viewports()->GetNumViewports(), 4);
    }
    void TearDown() override
    {
        app->setMainWindow(nullptr);
        window.reset();
        app->ExitKavrioAPI();
    }

    // A view in each of the first widgets showing a case of the given number of frames (-1:
    // a view without a case), with its animation set up from it.
    std::vector<BKView*> ShowFrames(const std::vector<int>& frames)
    {
        std::vector<BKView*> views;
        for (size_t i = 0; i < frames.size(); ++i)
        {
            XKAPIViewWidget* widget = window->viewports()->viewWidget(static_cast<int>(i));
            EXPECT_TRUE(widget->CreateView(-1));
            BKView* view = widget->GetView();
            if (frames[i] >= 0)
            {
                AddCase(*view, 100 + static_cast<int>(i), frames[i]);
                EXPECT_TRUE(view->GetAnimationControl()->SetupAnimation());
            }
            views.push_back(view);
        }
        return views;
    }
    // A view of the manager that no widget shows, so without a render context.
    BKView* AddViewWithoutWidget(int frames)
    {
        BKView* view = new XKView(manager->GetFreeViewId());
        EXPECT_GE(manager->AddView(view), 0);
        AddCase(*view, 200, frames);
        return view;
    }
    static void AddCase(BKView& view, int id, int frames)
    {
        auto* frameSet = new StepsFrameSet(id, frames);
        BKRefCountClass::AddRef(frameSet);
        view.AddFrameSet(frameSet);
        BKRefCountClass::Release(frameSet);
    }
    static std::vector<int> Steps(const std::vector<BKView*>& views)
    {
        std::vector<int> steps;
        for (const BKView* view : views)
            steps.push_back(view->GetAnimationControl()->GetCurrentAnimationStep());
        return steps;
    }
    static std::vector<bool> Running(const std::vector<BKView*>& views)
    {
        std::vector<bool> running;
        for (const BKView* view : views)
            running.push_back(view->GetAnimationControl()->IsAnimationRunning());
        return running;
    }

    XKApplication* app = nullptr;
    XKViewManager* manager = nullptr;
    std::unique_ptr<XKMainWindow> window;
};
} // namespace

TEST_F(XKViewManagerTest, AnimatedViewsAndTheirSetUp)
{
    EXPECT_TRUE(manager->canAnimateAll()) << "no views";
    EXPECT_FALSE(manager->setupAnimation(BKIntArray()));

    // Views with 10 frames, one frame, no frames and no case.
    std::vector<BKView*> views = ShowFrames({10, 1, 0, -1});
    AddViewWithoutWidget(4);
    // A second case on the one-frame view makes it animate.
    const std::vector<int> withoutSecond = {views[0]->GetID(), views[2]->GetID()};
    EXPECT_EQ(Ids(manager->animatedViewIds()), withoutSecond);
    AddCase(*views[1], 300, 1);
    const std::vector<int> animated = {views[0]->GetID(), views[1]->GetID(), views[2]->GetID()};
    EXPECT_EQ(Ids(manager->animatedViewIds()), animated);
    EXPECT_FALSE(manager->canAnimateAll());

    // A view whose animation has several frames keeps them.
    BKAnimationControl& first = *views[0]->GetAnimationControl();
    ASSERT_TRUE(first.SetNumAnimationFrames(3));
    EXPECT_TRUE(manager->setupAnimation(manager->animatedViewIds()));
    EXPECT_EQ(first.GetNumAnimationFrames(), 3);
    EXPECT_EQ(views[1]->GetAnimationControl()->GetNumAnimationFrames(), 2);
    EXPECT_EQ(views[2]->GetAnimationControl()->GetNumAnimationFrames(), 0);
    // Unknown ids are passed over.
    BKIntArray unknown;
    unknown.Add(77);
    EXPECT_TRUE(manager->setupAnimation(unknown));
}

// The view of the most steps leads, the first of them on a tie; views of one step stay.
TEST_F(XKViewManagerTest, PlayStartsTheAnimatableViewsInStepWithTheLongest)
{
    struct Case
    {
        const char* name;
        std::vector<int> frames;
        std::vector<bool> running;
        int masterIndex;
    };
    const Case cases[] = {
        {"the longer second", {10, 25, 1}, {true, true, false}, 1},
        {"a tie", {7, 3, 7}, {true, true, true}, 0},
        {"nothing to play", {1, 0}, {false, false}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 4; ++i)
            window->viewports()->viewWidget(i)->DeleteView();
        std::vector<BKView*> views = ShowFrames(c.frames);
        manager->SetUseActiveViewAsMaster(true);
        const bool any = c.masterIndex >= 0;
        EXPECT_EQ(manager->playAnimation(), any);
        EXPECT_EQ(Running(views), c.running);
        EXPECT_FALSE(manager->GetUseActiveViewAsMaster());
        if (any)
        {
            EXPECT_EQ(manager->GetAnimationMasterView(), views[static_cast<size_t>(c.masterIndex)]);
            std::vector<int> synchronised;
            for (size_t i = 0; i < views.size(); ++i)
                if (c.running[i])
                    synchronised.push_back(views[i]->GetID());
            EXPECT_EQ(Ids(manager->GetAnimationSyncViews()), synchronised);
        }
        // Again: nothing changes.
        EXPECT_FALSE(manager->playAnimation());
        EXPECT_TRUE(manager->IsAnimationRunning() == any);
        manager->stopAnimation(false);
    }
}

TEST_F(XKViewManagerTest, PlayStopsViewsWithoutRenderContext)
{
    std::vector<BKView*> views = ShowFrames({5});
    BKAnimationControl& hidden = *AddViewWithoutWidget(4)->GetAnimationControl();
    ASSERT_TRUE(hidden.SetupAnimation());
    hidden.SetAnimationRunning(true);
    EXPECT_TRUE(manager->playAnimation());
    EXPECT_FALSE(hidden.IsAnimationRunning());
    EXPECT_EQ(Running(views), std::vector<bool>{true});
    EXPECT_EQ(Ids(manager->GetAnimationSyncViews()), std::vector<int>{views[0]->GetID()});
}

TEST_F(XKViewManagerTest, StopStepAndGotoFrame)
{
    std::vector<BKView*> views = ShowFrames({25, 40, 1});
    struct Step
    {
        const char* name;
        int direction;
        int steps;
        std::vector<int> expected;
    };
    const Step steps[] = {
        {"forward", 0, 3, {3, 3, 0}},
        {"backward", 1, 5, {23, 38, 0}},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(manager->setAnimationMode(s.direction));
        for (int i = 0; i < s.steps; ++i)
            EXPECT_TRUE(manager->stepAnimation());
        EXPECT_EQ(Steps(views), s.expected);
    }
    for (const BKView* view : views)
        EXPECT_EQ(view->GetAnimationControl()->GetAnimationDirection(), 1);

    // Without going to the first frame the views stop where they are.
    ASSERT_TRUE(manager->playAnimation());
    EXPECT_TRUE(manager->stopAnimation(false));
    EXPECT_EQ(Running(views), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Steps(views), (std::vector<int>{23, 38, 0}));
    EXPECT_FALSE(manager->stopAnimation(false)) << "nothing left to stop";
    EXPECT_TRUE(manager->stopAnimation(true));
    EXPECT_EQ(Steps(views), (std::vector<int>{0, 0, 0}));

    // A frame beyond a view's frames, or a running view, does not move it.
    EXPECT_TRUE(manager->gotoFrame(30));
    EXPECT_EQ(Steps(views), (std::vector<int>{0, 30, 0}));
    views[0]->GetAnimationControl()->SetAnimationRunning(true);
    EXPECT_TRUE(manager->gotoFrame(24));
    EXPECT_EQ(Steps(views), (std::vector<int>{0, 24, 0}));
    views[0]->GetAnimationControl()->SetAnimationRunning(false);
    for (int frame : {-1, 40})
    {
        EXPECT_TRUE(manager->gotoFrame(frame));
        EXPECT_EQ(Steps(views), (std::vector<int>{0, 24, 0})) << frame;
    }
    EXPECT_EQ(views[1]->GetCurrentFrameRef().frameIndex, 24);
}

// Three cases of 5, 1 and 10 states play one after the other in case-id order, whatever
// the order of their databases.
TEST_F(XKViewManagerTest, MultiCaseAnimationRunsThroughEveryCase)
{
    EXPECT_FALSE(manager->setupMultiCaseAnimation()) << "no active view";
    BKDataManager* data = app->GetKavrioAPIInstance()->GetDataManager();
    BKDataInterfaceDirectory* directory = data->GetInterfaceDirectory();
    directory->RemoveAllFactories();
    ASSERT_TRUE(directory->AddFactory(new AllStatesReader(app->GetKavrioAPIInstance())));
    struct Case
    {
        int caseID;
        int states;
    };
    // In the order the databases are opened.
    const Case cases[] = {{9, 10}, {5, 1}, {3, 5}};
    QMap<int, XKCaseInfo> caseMap;
    for (const Case& c : cases)
    {
        std::vector<std::string> lines;
        for (int s = 1; s <= c.states; ++s)
            lines.push_back("state " + std::to_string(s) + " S" + std::to_string(s) + " 1,2 7,8");
        const std::string path =
            kavtest::SandboxDir() + "/case" + std::to_string(c.caseID) + ".mem";
        ASSERT_TRUE(kavtest::WriteInMemoryDatabase(path, lines));
        BKDatabase* database = data->AddCreateDatabaseFromFile(BKString(path.c_str()), -1, 1);
        ASSERT_NE(database, nullptr);
        ASSERT_TRUE(database->Open(nullptr));
        XKCaseInfo info;
        info.m_iCaseID = c.caseID;
        info.m_iDatabaseID = database->GetID();
        caseMap.insert(c.caseID, info);
    }
    // A case of a database that is not loaded has nothing to show.
    XKCaseInfo missing;
    missing.m_iCaseID = 4;
    missing.m_iDatabaseID = 999;
    caseMap.insert(missing.m_iCaseID, missing);

    std::vector<BKView*> views = ShowFrames({2});
    BKView* view = views[0];
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_TRUE(manager->setupMultiCaseAnimation(view, caseMap));
        ASSERT_EQ(view->GetNumFrameSets(), 3);
        const int order[] = {3, 5, 9};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(view->GetFrameSet(i)->GetID(), order[i]);
        const BKAnimationControl& control = *view->GetAnimationControl();
        ASSERT_EQ(control.GetNumAnimationFrames(), 16);
        std::vector<std::pair<int, int>> frames;
        for (int i = 0; i < control.GetNumAnimationFrames(); ++i)
            frames.emplace_back(control.GetAnimationFrame(i).frameSetIndex,
                                control.GetAnimationFrame(i).frameIndex);
        std::vector<std::pair<int, int>> expected;
        for (int f = 0; f < 5; ++f)
            expected.emplace_back(0, f);
        expected.emplace_back(1, 0);
        for (int f = 0; f < 10; ++f)
            expected.emplace_back(2, f);
        EXPECT_EQ(frames, expected);
        EXPECT_EQ(view->GetCurrentFrameSet()->GetID(), 3) << "the first step shows";
        EXPECT_EQ(view->GetFrameSet(2)->GetNumFrames(), 10);
        // The second round finds the view cases made by the first.
        auto* display =
            static_cast<BKDisplayManager*>(app->GetKavrioAPIInstance()->GetDisplayManager());
        EXPECT_EQ(display->GetFrameSetManager()->GetNumFrameSets(), 3);
    }

    // Through the main window: its active view and the application's (empty) case list.
    window->viewports()->viewWidget(0)->ActivateView();
    ASSERT_EQ(window->activeView(), view);
    EXPECT_TRUE(manager->setupMultiCaseAnimation());
    EXPECT_EQ(view->GetNumFrameSets(), 0);
    EXPECT_EQ(view->GetAnimationControl()->GetNumAnimationFrames(), 0);
}

// A case whose settings ask for more frames than a frame generator builds gets no more
// animation steps than that limit.
TEST_F(XKViewManagerTest, MultiCaseAnimationStopsAtTheFrameLimit)
{
    BKDataManager* data = app->GetKavrioAPIInstance()->GetDataManager();
    BKDataInterfaceDirectory* directory = data->GetInterfaceDirectory();
    directory->RemoveAllFactories();
    ASSERT_TRUE(directory->AddFactory(new AllStatesReader(app->GetKavrioAPIInstance())));
    const std::string path = kavtest::SandboxDir() + "/limit.mem";
    ASSERT_TRUE(kavtest::WriteInMemoryDatabase(
        path, {"state 1 S1 1,2 7,8", "state 2 S2 1,2 7,8", "state 3 S3 1,2 7,8"}));
    BKDatabase* database = data->AddCreateDatabaseFromFile(BKString(path.c_str()), -1, 1);
    ASSERT_NE(database, nullptr);
    ASSERT_TRUE(database->Open(nullptr));
    QMap<int, XKCaseInfo> caseMap;
    XKCaseInfo info;
    info.m_iCaseID = 6;
    info.m_iDatabaseID = database->GetID();
    caseMap.insert(info.m_iCaseID, info);
    BKView* view = ShowFrames({1})[0];
    ASSERT_TRUE(manager->setupMultiCaseAnimation(view, caseMap));
    ASSERT_EQ(view->GetNumFrameSets(), 1);
    EXPECT_EQ(view->GetAnimationControl()->GetNumAnimationFrames(), 3);

    struct Case
    {
        int interstates;
        int steps;
    };
    // 3 states and n frames between each two: 3 + 2 n frames.
    const Case cases[] = {
        {49998, 99999},
        {49999, 100000},
        {50000, BK_FG_MAX_NUM_FRAMES},
        {1000000, BK_FG_MAX_NUM_FRAMES},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.interstates);
        // The next set-up finds the view case made by the first.
        BKFrameGenerator* generator = view->GetFrameSet(0)->GetFrameGenerator();
        generator->SetNumInterstateFrames(c.interstates);
        ASSERT_TRUE(manager->setupMultiCaseAnimation(view, caseMap));
        ASSERT_EQ(view->GetNumFrameSets(), 1);
        EXPECT_EQ(view->GetAnimationControl()->GetNumAnimationFrames(), c.steps);
    }
}

// A case superimposed on a running view: the views are set up again and run on together,
// and every 2D plot is gone; a case assigned to another view gives that view its animation
// frames.
TEST_F(XKViewManagerTest, AssignmentReArmsTheAnimation)
{
    window->viewports()->setViewportLayout(1, false);
    window->openFile(BKString(KAV_EXAMPLES_DIR "/hexblock_binary.jrf"));
    XKViewports* viewports = window->viewports();
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewports->view(0) != nullptr; }, 5000));
    viewports->setViewportLayout(2, false);
    const int caseID = app->cases().firstKey();
    const int databaseID = app->cases().first().m_iDatabaseID;
    XKView* first = viewports->view(0);
    BKAnimationControl& running = *first->GetAnimationControl();
    ASSERT_EQ(running.GetNumAnimationFrames(), 5) << "the assignment set the animation up";
    EXPECT_FALSE(running.IsAnimationRunning());

    XKAPIViewWidget* second = viewports->viewWidget(1);
    second->assignCase(caseID, databaseID, false);
    ASSERT_NE(second->view(), nullptr);
    BKAnimationControl& other = *second->view()->GetAnimationControl();
    EXPECT_EQ(other.GetNumAnimationFrames(), 5);

    auto* plot = new BKPlot;
    BKRefCountClass::AddRef(plot);
    BKPlotManager* plots = manager->GetDisplayManager()->GetPlotManager();
    ASSERT_GE(plots->Add(plot), 0);
    ASSERT_EQ(first->AddPlot(plot), 0);
    ASSERT_EQ(second->view()->AddPlot(plot), 0);
    manager->setAnimationMode(1);
    ASSERT_TRUE(manager->playAnimation());
    viewports->viewWidget(0)->assignCase(caseID + 10, databaseID, true);
    ASSERT_EQ(first->GetNumSuperimposedFrameSets(), 1);
    EXPECT_EQ(plots->GetNumPlots(), 0);
    EXPECT_EQ(first->GetNumPlots(), 0);
    EXPECT_EQ(second->view()->GetNumPlots(), 1) << "another view keeps what it shows";
    EXPECT_EQ(BKRefCountClass::GetRefCount(plot), 2);
    BKRefCountClass::Release(plot);
    EXPECT_TRUE(running.IsAnimationRunning());
    EXPECT_TRUE(other.IsAnimationRunning());
    EXPECT_EQ(running.GetNumAnimationFrames(), 5);
    EXPECT_EQ(running.GetAnimationDirection(), 1);
    EXPECT_EQ(other.GetAnimationDirection(), 1);
    EXPECT_EQ(Ids(manager->GetAnimationSyncViews()),
              (std::vector<int>{first->GetID(), second->view()->GetID()}));

    // A new case on a view starts it afresh: stopped, forward.
    viewports->viewWidget(0)->assignCase(caseID + 10, databaseID, false);
    EXPECT_FALSE(running.IsAnimationRunning());
    EXPECT_EQ(running.GetAnimationDirection(), 0);
    EXPECT_EQ(other.GetAnimationDirection(), 0);
    EXPECT_EQ(running.GetNumAnimationFrames(), 5);
    manager->stopAnimation(true);
}
