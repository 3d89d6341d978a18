// The animation control on a clock the tests set: the steps its ticks go through by direction
// and cycle, the delays that hold a step, the particle steps inside frames whose traces span
// known times, and its property groups with the counts a file may give.
#include "FrameFixture.h"

#include "BKOAnimationControl.h"
#include "BKOClassType.h"
#include "BKOFrame.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOPropertyGroup.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <memory>
#include <vector>

namespace
{
unsigned int g_now = 0;
unsigned int Now()
{
    return g_now;
}

// A view of frame sets with ids 10, 11, ... whose frames hold traces of given time spans; it
// remembers the frames it was told to show.
class FakeView : public BKAnimatedView
{
public:
    explicit FakeView(const std::vector<int>& framesPerSet)
    {
        for (int n : framesPerSet)
        {
            sets.emplace_back();
            for (int j = 0; j < n; ++j)
                sets.back().push_back(std::make_unique<BKFrame>());
            auto* frameSet = new BKFrameSet;
            BKRefCountClass::AddRef(frameSet);
            frameSet->SetID(10 + static_cast<int>(frameSets.size()));
            frameSets.push_back(frameSet);
        }
    }
    ~FakeView() override
    {
        for (BKFrameSet* frameSet : frameSets)
            BKRefCountClass::Release(frameSet);
    }
    FakeView(const FakeView&) = delete;
    FakeView& operator=(const FakeView&) = delete;
    void AddTrace(int set, int frame, float t0, float t1)
    {
        frametest::AddParticleTrace(*sets[set][frame], t0, t1);
    }

    int GetID() const override { return 5; }
    int GetNumFrameSets() const override { return static_cast<int>(sets.size()); }
    BKFrameSet* GetFrameSet(int i) const override { return frameSets[i]; }
    int FindFrameSet(int id) const override
    {
        return id >= 10 && id - 10 < GetNumFrameSets() ? id - 10 : -1;
    }
    int GetNumFrames(int i) const override { return static_cast<int>(sets[i].size()); }
    const BKFrame* GetFrame(int i, int j) const override
    {
        return i >= 0 && i < GetNumFrameSets() && j >= 0 && j < GetNumFrames(i) ? sets[i][j].get()
                                                                                : nullptr;
    }
    bool IsValidFrameRef(int i, int j) const override
    {
        return (i == -1 && j == -1) ||
               (i >= 0 && i < GetNumFrameSets() && j >= -1 && j < GetNumFrames(i));
    }
    BKFrameReference& GetCurrentFrameRef() override { return current; }
    bool SetCurrentFrame(const BKFrameReference& frame) override
    {
        current = frame;
        return true;
    }
    unsigned int GetStamp() const override { return 1; }
    BKIntPair GetViewportSize() const override { return BKIntPair(0, 0); }
    BKDrawContext* GetDrawContext() override { return nullptr; }
    void UpdateAnimationTimer() override { ++timerUpdates; }

    std::vector<std::vector<std::unique_ptr<BKFrame>>> sets;
    std::vector<BKFrameSet*> frameSets;
    BKFrameReference current;
    int timerUpdates = 0;
};

class AnimationControlTest : public ::testing::Test
{
protected:
    // The control on the view with one step per frame, running, at time 1000.
    void Start(FakeView& view)
    {
        g_now = 1000;
        control.SetClock(Now);
        control.SetView(&view);
        control.Reset();
        ASSERT_TRUE(control.SetupAnimation());
        ASSERT_TRUE(control.SetCurrentAnimationFrame(0));
        control.SetAnimationRunning(true);
    }
    // One tick after ms milliseconds; whether the step changed.
    bool Tick(unsigned int ms)
    {
        g_now += ms;
        return control.UpdateAnimation(nullptr);
    }
    BKAnimationControl control;
};

TEST_F(AnimationControlTest, TicksGoByDirectionAndCycle)
{
    struct Case
    {
        const char* name;
        int frames;
        int direction;
        bool cycle;
        std::vector<int> indices; // after each tick
        std::vector<int> directions;
        std::vector<int> loops;
    };
    const Case cases[] = {
        {"forward", 3, 0, false, {1, 2, 0, 1}, {0, 0, 0, 0}, {0, 0, 1, 1}},
        {"cycling", 3, 0, true, {1, 2, 1, 0, 1}, {0, 0, 1, 1, 0}, {0, 0, 0, 0, 1}},
        {"backward", 3, 1, false, {2, 1, 0, 2}, {1, 1, 1, 1}, {1, 1, 1, 2}},
        {"backward cycling", 3, 1, true, {1, 2, 1, 0}, {0, 0, 1, 1}, {0, 0, 1, 1}},
        {"two frames cycling", 2, 0, true, {1, 0, 1}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeView view({c.frames});
        Start(view);
        control.SetAnimationDirection(c.direction);
        control.SetCycle(c.cycle);
        std::vector<int> indices, directions, loops;
        for (size_t i = 0; i < c.indices.size(); ++i)
        {
            EXPECT_TRUE(Tick(40));
            indices.push_back(control.GetCurrentAnimationStep());
            directions.push_back(control.GetCurrentDirection());
            loops.push_back(control.GetNumFinishedLoops());
            EXPECT_EQ(view.current.frameIndex, indices.back());
        }
        EXPECT_EQ(indices, c.indices);
        EXPECT_EQ(directions, c.directions);
        EXPECT_EQ(loops, c.loops);
        EXPECT_EQ(control.GetAnimationDirection(), c.direction) << "the requested one stays";
        control.SetCycle(false);
        EXPECT_EQ(control.GetCurrentDirection(), c.direction);
    }
}

TEST_F(AnimationControlTest, OneFrameWrapsWithoutAChange)
{
    FakeView view({1});
    Start(view);
    // The first tick gives the frame the time of its traces (none: undefined); then nothing
    // changes any more.
    Tick(40);
    EXPECT_EQ(control.GetParticleTime(), FLT_MAX);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(Tick(40));
        EXPECT_EQ(control.GetCurrentAnimationStep(), 0);
    }
    control.SetCycle(true);
    EXPECT_FALSE(Tick(40));
}

TEST_F(AnimationControlTest, DelaysHoldEachStep)
{
    struct Case
    {
        const char* name;
        float duration; // of every frame
        int first, change, last;
        unsigned int start;
        unsigned int waits[3]; // the hold of frames 0, 1, 2
    };
    const Case cases[] = {
        {"defaults", -1.0f, 40, 40, 40, 1000, {40, 40, 40}},
        {"first and last", -1.0f, 10, 40, 70, 1000, {10, 40, 70}},
        {"30 fps", -1.0f, 1000 / 30, 1000 / 30, 1000 / 30, 1000, {33, 33, 33}},
        {"duration 100.4", 100.4f, 40, 40, 40, 1000, {100, 100, 100}},
        {"duration 100.5", 100.5f, 40, 40, 40, 1000, {101, 101, 101}},
        {"clock wraps", -1.0f, 40, 40, 40, 0xFFFFFFF0u, {40, 40, 40}},
        {"negative delay", -1.0f, -5, -5, -5, 1000, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeView view({3});
        control.SetClock(Now);
        control.SetView(&view);
        control.Reset();
        for (int j = 0; j < 3; ++j)
        {
            BKAnimationFrame frame(0, j);
            frame.duration = c.duration;
            ASSERT_EQ(control.AddAnimationFrame(frame), j);
        }
        if (c.first == c.change && c.change == c.last)
        {
            control.SetFrameChangeDelay(c.change, true);
        }
        else
        {
            control.SetFrameChangeDelay(c.change, false);
            control.SetFirstFrameDelay(c.first);
            control.SetLastFrameDelay(c.last);
        }
        g_now = c.start;
        ASSERT_TRUE(control.SetCurrentAnimationFrame(0));
        control.SetAnimationRunning(true);
        for (int j = 0; j < 3; ++j)
        {
            const unsigned int wait = c.waits[j];
            if (wait > 0)
            {
                EXPECT_FALSE(Tick(wait - 1)) << "frame " << j << " is still shown";
            }
            EXPECT_TRUE(Tick(wait > 0 ? 1 : 0)) << "frame " << j << " has been shown";
            EXPECT_EQ(control.GetCurrentAnimationStep(), (j + 1) % 3);
        }
    }
}

TEST_F(AnimationControlTest, AStoppedOrEmptyAnimationDoesNotTick)
{
    FakeView view({3});
    Start(view);
    control.SetAnimationRunning(false);
    EXPECT_FALSE(Tick(1000));
    EXPECT_EQ(view.timerUpdates, 2) << "started and stopped";
    EXPECT_FALSE(control.SetAnimationRunning(false)) << "unchanged";
    EXPECT_EQ(view.timerUpdates, 2);
    control.SetAnimationRunning(true);
    ASSERT_TRUE(control.SetNumAnimationFrames(0));
    EXPECT_FALSE(Tick(1000));
    EXPECT_TRUE(control.SetCurrentAnimationFrame(5)) << "an empty list has only index 0";
}

TEST_F(AnimationControlTest, FramesThatLeftTheViewGoAndTheOthersKeepTheirOrder)
{
    FakeView view({3, 2});
    Start(view);
    ASSERT_TRUE(control.SetCurrentAnimationFrame(4));
    view.sets[0].resize(1);
    ASSERT_TRUE(control.RemoveInvalidFrames());
    std::vector<std::pair<int, int>> left;
    for (int i = 0; i < control.GetNumAnimationFrames(); ++i)
        left.emplace_back(control.GetAnimationFrame(i).frameSetIndex,
                          control.GetAnimationFrame(i).frameIndex);
    EXPECT_EQ(left, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_EQ(control.GetCurrentAnimationStep(), 2) << "the last that is left";
    EXPECT_TRUE(control.IsAnimationRunning());

    view.sets[1].clear();
    ASSERT_TRUE(control.RemoveInvalidFrames());
    EXPECT_EQ(control.GetNumAnimationFrames(), 1);
    EXPECT_EQ(control.GetCurrentAnimationStep(), 0);
    EXPECT_FALSE(control.IsAnimationRunning()) << "one frame left";
}

// Two frames of 100 and 0 particle steps: the traces of frame 0 span 2 to 4, those of frame 1
// 5 to 9.
class ParticleAnimationTest : public AnimationControlTest
{
protected:
    void SetUp() override
    {
        view.AddTrace(0, 0, 2.0f, 4.0f);
        view.AddTrace(0, 1, 5.0f, 9.0f);
        view.AddTrace(0, 1, 6.0f, 7.0f);
        Start(view);
        BKAnimationFrame second(0, 1);
        second.particleSteps = 0;
        ASSERT_TRUE(control.SetNumAnimationFrames(1));
        ASSERT_EQ(control.AddAnimationFrame(second), 1);
        control.SetParticleAnimation(true);
    }
    FakeView view{{2}};
};

TEST_F(ParticleAnimationTest, StepsCountTheFramesParticleSteps)
{
    EXPECT_EQ(control.GetNumAnimationSteps(), 101);
    struct Case
    {
        int step;
        int frame;
        int particleStep;
        float time;
    };
    const Case cases[] = {
        {0, 0, 0, 2.0f},
        {57, 0, 57, 2.0f + 57.0f * (2.0f / 99.0f)},
        {99, 0, 99, 4.0f},
        {100, 1, 0, 9.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.step);
        ASSERT_TRUE(control.SetCurrentAnimationStep(c.step));
        EXPECT_EQ(control.GetCurrentAnimationStep(), c.step);
        EXPECT_EQ(view.current.frameIndex, c.frame);
        EXPECT_EQ(control.GetParticleStep(), c.particleStep);
        EXPECT_FLOAT_EQ(view.current.particleTime, c.time);
    }
    EXPECT_FALSE(control.SetCurrentAnimationStep(101));
    EXPECT_FALSE(control.SetCurrentAnimationStep(-1));
    control.SetParticleAnimation(false);
    EXPECT_EQ(control.GetNumAnimationSteps(), 2);
}

TEST_F(ParticleAnimationTest, TicksGoThroughTheParticleStepsOfEachFrame)
{
    struct Case
    {
        const char* name;
        int direction;
        bool cycle;
        int start;
        std::vector<int> steps; // after each tick, in the window below
        int skip;               // ticks before the window
    };
    const Case cases[] = {
        {"forward", 0, false, 0, {1, 2}, 0},
        {"forward over the end", 0, false, 0, {99, 100, 0, 1}, 98},
        {"backward over the start", 1, false, 1, {0, 100, 99}, 0},
        {"cycling at the end", 0, true, 98, {99, 100, 99, 98}, 0},
        {"cycling at the start", 1, true, 1, {0, 1, 2}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        control.SetAnimationDirection(c.direction);
        control.SetCycle(c.cycle);
        ASSERT_TRUE(control.SetCurrentAnimationStep(c.start));
        for (int i = 0; i < c.skip; ++i)
            ASSERT_TRUE(Tick(40));
        std::vector<int> steps;
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            EXPECT_TRUE(Tick(40));
            steps.push_back(control.GetCurrentAnimationStep());
        }
        EXPECT_EQ(steps, c.steps);
    }
}

TEST_F(ParticleAnimationTest, TimesFollowEachFramesRange)
{
    // An empty span shows the traces at their one time; a frame without traces cannot be
    // stepped into, and outside particle mode shows its traces whole.
    view.sets[0].push_back(std::make_unique<BKFrame>());
    view.sets[0].push_back(std::make_unique<BKFrame>());
    view.AddTrace(0, 2, 3.0f, 3.0f);
    ASSERT_EQ(control.AddAnimationFrame(BKAnimationFrame(0, 2)), 2);
    ASSERT_EQ(control.AddAnimationFrame(BKAnimationFrame(0, 3)), 3);
    ASSERT_TRUE(control.SetCurrentAnimationStep(101 + 42));
    EXPECT_EQ(view.current.frameIndex, 2);
    EXPECT_EQ(view.current.particleTime, 3.0f);
    EXPECT_FALSE(control.SetCurrentAnimationStep(201));
    control.SetParticleAnimation(false);
    struct Case
    {
        int from;
        float time;
    };
    for (const Case& c : {Case{0, 9.0f}, Case{1, 3.0f}, Case{2, FLT_MAX}})
    {
        ASSERT_TRUE(control.SetCurrentAnimationFrame(c.from));
        EXPECT_TRUE(control.Advance(0, true, true, false));
        EXPECT_EQ(view.current.particleTime, c.time) << c.from;
    }
}

TEST_F(ParticleAnimationTest, StepTotalsDoNotOverflow)
{
    control.SetParticleAnimation(false);
    ASSERT_TRUE(control.SetNumAnimationFrames(0));
    for (int j = 0; j < 2; ++j)
    {
        BKAnimationFrame frame(0, j);
        frame.particleSteps = INT_MAX;
        ASSERT_EQ(control.AddAnimationFrame(frame), j);
    }
    control.SetParticleAnimation(true);
    EXPECT_EQ(control.GetNumAnimationSteps(), INT_MAX);
    ASSERT_TRUE(control.SetCurrentAnimationStep(INT_MAX - 1));
    EXPECT_EQ(view.current.frameIndex, 0);
    EXPECT_EQ(control.GetParticleStep(), INT_MAX - 1);
    EXPECT_TRUE(Tick(40)) << "from the last particle step of frame 0";
    EXPECT_EQ(view.current.frameIndex, 1);
    EXPECT_EQ(control.GetParticleStep(), 0);
    EXPECT_EQ(control.GetCurrentAnimationStep(), INT_MAX) << "saturated";
}

// A class 103 group with the given int and bool values.
BKPropertyGroupAPI* ControlGroup(const std::vector<std::pair<int, int>>& ints,
                                 const std::vector<std::pair<int, bool>>& bools)
{
    auto* group = new BKPropertyGroupAPI;
    group->SetClassType(BK_CT_ANIMATION_CONTROL);
    group->SetContext(0, 5);
    for (const auto& [id, v] : ints)
        group->AddPropertyInt(id, v, false);
    for (const auto& [id, v] : bools)
        group->AddPropertyBool(id, v, false);
    return group;
}

BKPropertyGroupAPI* FrameGroup(int index, const std::vector<std::pair<int, int>>& ints)
{
    auto* group = new BKPropertyGroupAPI;
    group->SetClassType(BK_CT_ANIMATION_FRAME);
    group->SetContext(0, 5);
    group->SetContext(1, index);
    for (const auto& [id, v] : ints)
        group->AddPropertyInt(id, v, false);
    return group;
}

struct Tree
{
    BKPropertyGroup root{1, 100};
    Tree& Add(BKPropertyGroup* group)
    {
        EXPECT_TRUE(root.AddChildGroup(group));
        return *this;
    }
};

// Every group of the export, value by value.
void ExpectSameGroups(const BKPropertyGroup& a, const BKPropertyGroup& b)
{
    ASSERT_EQ(a.GetNumChildGroups(), b.GetNumChildGroups());
    for (int i = 0; i < a.GetNumChildGroups(); ++i)
    {
        SCOPED_TRACE(i);
        const auto& ga = dynamic_cast<const BKPropertyGroupAPI&>(*a.GetChildGroup(i));
        const auto& gb = dynamic_cast<const BKPropertyGroupAPI&>(*b.GetChildGroup(i));
        EXPECT_EQ(ga.GetClassType(), gb.GetClassType());
        ASSERT_EQ(ga.GetNumContexts(), gb.GetNumContexts());
        for (int k = 0; k < ga.GetNumContexts(); ++k)
            EXPECT_EQ(ga.GetContext(k), gb.GetContext(k));
        ASSERT_EQ(ga.GetNumProperties(), gb.GetNumProperties());
        for (int k = 0; k < ga.GetNumProperties(); ++k)
            EXPECT_TRUE(*ga.GetProperty(k) == *gb.GetProperty(k)) << ga.GetProperty(k)->GetID();
    }
}

TEST_F(AnimationControlTest, GroupsSetTheControlAndItsSteps)
{
    FakeView view({3, 2});
    Start(view);
    control.SetAnimationRunning(false);
    Tree tree;
    // Steps are applied after the control whatever their order in the tree.
    tree.Add(FrameGroup(1, {{BK_PI_AF_FRAME_SET_INDEX, 0},
                            {BK_PI_AF_FRAME_INDEX, 2},
                            {BK_PI_AF_NUM_PARTICLE_STEPS, 7}}))
        .Add(FrameGroup(0, {{BK_PI_AF_FRAME_SET_INDEX, 0},
                            {BK_PI_AF_FRAME_INDEX, 1},
                            {BK_PI_AF_FRAME_SET_ID, 11}}))
        .Add(FrameGroup(2, {{BK_PI_AF_FRAME_SET_INDEX, 1},
                            {BK_PI_AF_FRAME_INDEX, 0},
                            {BK_PI_AF_FRAME_SET_ID, 42}}))
        .Add(ControlGroup({{BK_PI_AC_NUM_ANIMATION_FRAMES, 3},
                           {BK_PI_AC_ANIMATION_DIR, 1},
                           {BK_PI_AC_FIRST_FRAME_DELAY, 10},
                           {BK_PI_AC_LAST_FRAME_DELAY, 20},
                           {BK_PI_AC_FRAME_CHANGE_DELAY, 30}},
                          {{BK_PB_AC_ANIMATION_RUNNING, true},
                           {BK_PB_AC_CYCLE, true},
                           {BK_PB_AC_PARTICLE_ANIMATION, true}}));
    ASSERT_TRUE(control.ApplyAllPropertyGroups(tree.root));
    EXPECT_EQ(control.GetNumAnimationFrames(), 3);
    EXPECT_TRUE(control.IsAnimationRunning());
    EXPECT_EQ(view.timerUpdates, 3) << "the clock was told";
    EXPECT_EQ(control.GetAnimationDirection(), 1);
    EXPECT_TRUE(control.GetCycle());
    EXPECT_TRUE(control.GetParticleAnimation());
    EXPECT_EQ(control.GetFirstFrameDelay(), 10);
    EXPECT_EQ(control.GetLastFrameDelay(), 20);
    EXPECT_EQ(control.GetFrameChangeDelay(), 30);
    struct Step
    {
        int set, frame, steps;
    };
    const Step steps[] = {{1, 1, 100}, {0, 2, 7}, {1, 0, 100}};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(control.GetAnimationFrame(i).frameSetIndex, steps[i].set) << "by id";
        EXPECT_EQ(control.GetAnimationFrame(i).frameIndex, steps[i].frame);
        EXPECT_EQ(control.GetAnimationFrame(i).particleSteps, steps[i].steps);
    }

    // The export names each step's frame set by its id, and applies to a fresh control as
    // it was.
    Tree exported;
    ASSERT_TRUE(control.GetAllPropertyGroups(exported.root));
    ASSERT_EQ(exported.root.GetNumChildGroups(), 4);
    const std::vector<int> controlIds{3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008};
    const BKPropertyGroup& first = *exported.root.GetChildGroup(0);
    EXPECT_EQ(first.GetClassType(), BK_CT_ANIMATION_CONTROL);
    std::vector<int> ids;
    for (int k = 0; k < first.GetNumProperties(); ++k)
        ids.push_back(first.GetProperty(k)->GetID());
    EXPECT_EQ(ids, controlIds);
    EXPECT_EQ(exported.root.GetChildGroup(1)->GetInt(BK_PI_AF_FRAME_SET_ID, 0), 11);
    EXPECT_EQ(exported.root.GetChildGroup(2)->GetInt(BK_PI_AF_FRAME_SET_ID, 0), 10);

    BKAnimationControl fresh;
    fresh.SetView(&view);
    ASSERT_TRUE(fresh.ApplyAllPropertyGroups(exported.root));
    Tree again;
    ASSERT_TRUE(fresh.GetAllPropertyGroups(again.root));
    ExpectSameGroups(exported.root, again.root);
}

TEST_F(AnimationControlTest, AStepGroupOutsideTheListIsRefused)
{
    FakeView view({3});
    Start(view);
    const auto exportNow = [&]
    {
        auto tree = std::make_unique<Tree>();
        EXPECT_TRUE(control.GetAllPropertyGroups(tree->root));
        return tree;
    };
    const std::unique_ptr<Tree> before = exportNow();
    for (int context : {3, -1, 100000})
    {
        SCOPED_TRACE(context);
        Tree tree;
        tree.Add(
            FrameGroup(context, {{BK_PI_AF_FRAME_INDEX, 0}, {BK_PI_AF_NUM_PARTICLE_STEPS, 9}}));
        EXPECT_FALSE(control.ApplyAllPropertyGroups(tree.root));
        ExpectSameGroups(before->root, exportNow()->root);
    }
    // A plain group has no context to name its step.
    Tree plain;
    auto* group = new BKPropertyGroup(-1, BK_CT_ANIMATION_FRAME);
    group->AddPropertyInt(BK_PI_AF_FRAME_INDEX, 0, false);
    plain.Add(group);
    EXPECT_FALSE(control.ApplyAllPropertyGroups(plain.root));
    ExpectSameGroups(before->root, exportNow()->root);
}

// Counts a file may give that cannot be: a step list longer than the generator makes frames,
// a negative list or a negative particle-step count. The values before stay.
TEST_F(AnimationControlTest, CountsOutsideWhatCanBeAreIgnored)
{
    struct Case
    {
        int id;
        int value;
        int frames;        // after the apply
        int particleSteps; // of step 0 after the apply
    };
    const Case cases[] = {
        {BK_PI_AC_NUM_ANIMATION_FRAMES, -1, 3, 100},
        {BK_PI_AC_NUM_ANIMATION_FRAMES, BK_FG_MAX_NUM_FRAMES + 1, 3, 100},
        {BK_PI_AC_NUM_ANIMATION_FRAMES, INT_MAX, 3, 100},
        {BK_PI_AC_NUM_ANIMATION_FRAMES, BK_FG_MAX_NUM_FRAMES, BK_FG_MAX_NUM_FRAMES, 100},
        {BK_PI_AC_NUM_ANIMATION_FRAMES, 1, 1, 100},
        {BK_PI_AF_NUM_PARTICLE_STEPS, -1, 3, 100},
        {BK_PI_AF_NUM_PARTICLE_STEPS, INT_MIN, 3, 100},
        {BK_PI_AF_NUM_PARTICLE_STEPS, 0, 3, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.id << " = " << c.value);
        FakeView view({3});
        Start(view);
        Tree tree;
        if (c.id == BK_PI_AF_NUM_PARTICLE_STEPS)
            tree.Add(FrameGroup(0, {{c.id, c.value}}));
        else
            tree.Add(ControlGroup({{c.id, c.value}}, {}));
        EXPECT_TRUE(control.ApplyAllPropertyGroups(tree.root));
        EXPECT_EQ(control.GetNumAnimationFrames(), c.frames);
        EXPECT_EQ(control.GetAnimationFrame(0).particleSteps, c.particleSteps);
        EXPECT_EQ(control.GetAnimationFrame(0).frameIndex, 0);
    }
    // A value of another type is not read as the property.
    FakeView view({3});
    Start(view);
    Tree tree;
    BKPropertyGroupAPI* group = ControlGroup({}, {{BK_PI_AC_NUM_ANIMATION_FRAMES, true}});
    group->AddPropertyFloat(BK_PI_AC_FRAME_CHANGE_DELAY, 7.0f, false);
    group->AddPropertyInt(BK_PB_AC_CYCLE, 1, false);
    tree.Add(group);
    EXPECT_TRUE(control.ApplyAllPropertyGroups(tree.root));
    EXPECT_EQ(control.GetNumAnimationFrames(), 3);
    EXPECT_EQ(control.GetFrameChangeDelay(), 40);
    EXPECT_FALSE(control.GetCycle());
}
} // namespace
