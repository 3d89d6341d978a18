// The animation of a big model through its state and interstate frames: a block of 10^6
// hexahedra (100^3 on 101^3 nodes) in a generated binary JRF file with three states of a
// nodal scalar and a bending displacement, shown with two interstate frames between states
// (seven frames) by a view at 1024 x 768 on an off-screen context, fringes lit and drawn on
// the displaced nodes. After a warm-up pass that draws every frame once, the same run times
// each step's frame-to-frame time (the step set, one complete view draw, glFinish): live for
// the state frames and for the interpolated ones, then replayed from the flipbook once a
// running pass has recorded it. The counters give the median milliseconds of each kind, their
// ratios to the state frames and the flipbook's texture memory.
#include "BKAUInterfaceJRFKavrio6.h"
#include "BKOAnimationControl.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKODrawContext.h"
#include "BKOError.h"
#include "BKOFlipbook.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOPartAttributes.h"
#include "BKORenderContextWin.h"
#include "BKOView.h"
#include "JRFBenchFile.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace
{
constexpr int kNodesPerSide = 101;
constexpr int kCellsPerSide = 100;
constexpr int kStates = 3;
constexpr int kInterstateFrames = 2;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kDisplacementID = 2;
// Timed passes over all steps, for each kind.
constexpr int kPasses = 5;

// The block bends in z along x, more with every state.
void Displacement(int state, int node, float d[3])
{
    const float x = static_cast<float>(node % kNodesPerSide) / kCellsPerSide;
    d[0] = 0.0f;
    d[1] = 0.0f;
    d[2] = 8.0f * static_cast<float>(state) * x * x;
}

// Relative displacement result kDisplacementID: result blocks 100 + s over node block 1 and
// the displacement block naming them, state IDs stored.
void WriteDisplacementSteps(FILE* out, int nodes)
{
    using jrfbench::ByteWriter;
    for (int s = 1; s <= kStates; ++s)
    {
        ByteWriter fields, data;
        for (int32_t v : {3, 1, 0, 0, nodes}) // dimension, node block, per node, no IDs
            fields.Int(v);
        for (int i = 0; i < nodes; ++i)
        {
            float d[3];
            Displacement(s, i, d);
            for (float c : d)
                data.Float(c);
        }
        jrfbench::WriteBlock(out, 8, 100 + s, fields, data);
    }
    ByteWriter fields, data;
    fields.Text80("Bending");
    fields.Int(kStates);
    for (int32_t v : {kDisplacementID, 1}) // result ID, state IDs stored
        fields.Int(v);
    fields.Float(1.0f); // scale factor
    fields.Int(1);      // relative
    for (int s = 1; s <= kStates; ++s)
    {
        data.Int(s);
        data.Text80("");
        data.Float(static_cast<float>(s));
        for (int32_t v : {1, s, 100 + s}) // one result block, state ID, the result block
            data.Int(v);
    }
    jrfbench::WriteBlock(out, 31, kDisplacementID, fields, data);
}

std::string GenerateBlock()
{
    std::string path;
    FILE* out = jrfbench::NewFile("animated.jrf", path);
    if (!out)
        return {};
    const int m = kNodesPerSide, n = kCellsPerSide;
    const int nodes = m * m * m;
    jrfbench::WriteNodes(out, nodes,
                         [m](int i, float p[3])
                         {
                             p[0] = static_cast<float>(i % m);
                             p[1] = static_cast<float>(i / m % m);
                             p[2] = static_cast<float>(i / (m * m));
                         });
    jrfbench::WriteHexahedra(out, n * n * n,
                             [m, n](int e, int32_t node[8])
                             {
                                 const int x = e % n, y = e / n % n, z = e / (n * n);
                                 for (int c = 0; c < 8; ++c)
                                 {
                                     const int* o = jrfbench::kCornerOffset[c];
                                     node[c] = 1 + (x + o[0]) + (y + o[1]) * m + (z + o[2]) * m * m;
                                 }
                             });
    jrfbench::WriteGeometry(out);
    jrfbench::WriteNodalSteps(out, "Temperature", kStates, nodes,
                              [m](int s, int i)
                              { return static_cast<float>(s * 40 + i % m + i / (m * m)); });
    WriteDisplacementSteps(out, nodes);
    return jrfbench::Finish(out, path);
}

const std::string& BlockFile()
{
    static const jrfbench::GeneratedFile file(GenerateBlock());
    return file.path;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class AnimatedBlock
{
public:
    explicit AnimatedBlock(benchmark::State& state)
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
        {
            state.SkipWithError("no off-screen p-buffer");
            return;
        }
        if (BlockFile().empty())
        {
            state.SkipWithError("cannot generate the JRF file");
            return;
        }
        BKSetErrorReporting(false);
        BKInstallJRFInterface();
        m_instance = std::make_unique<BKKavrioAPIInstance>(1);
        m_frameSets = std::make_unique<BKFrameSetManager>(nullptr, m_instance.get());
        BKDatabase* db = m_instance->Init()
                             ? m_instance->GetDataManager()->AddCreateDatabaseFromFile(
                                   BKString(BlockFile().c_str()), -1, 0)
                             : nullptr;
        if (!db || !db->Open(nullptr))
        {
            state.SkipWithError("the block could not be read");
            return;
        }
        auto* frameSet = new BKFrameSet;
        BKRefCountClass::AddRef(frameSet);
        frameSet->SetID(1);
        m_frameSets->AddFrameSet(frameSet);
        BKRefCountClass::Release(frameSet);
        BKFrameGenerator& generator = *frameSet->GetFrameGenerator();
        generator.SetDatabaseID(db->GetID());
        BKIntArray states;
        for (int s = 1; s <= kStates; ++s)
            states.Add(s);
        generator.SetStateIDs(states);
        generator.SetFringeResultID(BKIntPair(1, -1));
        generator.SetDisplacementResultID(kDisplacementID);
        generator.SetNumInterstateFrames(kInterstateFrames);
        if (!generator.GenerateDisplayModel(nullptr, -1, false, false))
        {
            state.SkipWithError("no display model");
            return;
        }
        frameSet->SetPartAttributeBool(BK_PB_PA_DISPLACEMENTS, true, 0, -1);
        frameSet->SetPartAttributeBool(BK_PB_PA_DRAW_FRINGE_COLORS, true, 0, -1);
        m_context.SetAutoDelete(false);
        if (!m_context.CreatePBuffer(BKIntPair(kWidth, kHeight)))
        {
            state.SkipWithError("p-buffer creation failed");
            return;
        }
        m_view = std::make_unique<BKView>(1);
        m_view->SetUseFlipbookAnimation(true);
        m_view->SetRenderContext(&m_context);
        m_view->SetViewport(0, 0, kWidth, kHeight);
        m_view->AddFrameSet(frameSet);
        m_view->ResetView(false);
        m_frameSet = frameSet;
        if (!m_view->GetDrawContext()->GetFlipbookAnimation().IsEnabled())
        {
            state.SkipWithError("no flipbook on the off-screen context");
            return;
        }
        m_ok = Control().SetupAnimation() &&
               Control().GetNumAnimationSteps() == kStates + kInterstateFrames * (kStates - 1);
        if (!m_ok)
            state.SkipWithError("the animation has not its seven frames");
    }
    ~AnimatedBlock()
    {
        if (m_view)
            m_view->DetachRenderContext();
        m_view.reset();
        BKReleaseCurrentRenderContext();
        m_frameSets.reset();
        m_instance.reset();
    }
    AnimatedBlock(const AnimatedBlock&) = delete;
    AnimatedBlock& operator=(const AnimatedBlock&) = delete;

    bool Ok() const { return m_ok; }
    BKAnimationControl& Control() { return *m_view->GetAnimationControl(); }
    BKView& View() { return *m_view; }
    BKFrameSet& FrameSet() { return *m_frameSet; }

    // Milliseconds from setting the step to the finished picture.
    double Step(int step)
    {
        const auto t0 = std::chrono::steady_clock::now();
        bool ok = Control().SetCurrentAnimationStep(step);
        ok = m_view->Draw(true, true) && ok;
        glFinish();
        const std::chrono::duration<double, std::milli> dt = std::chrono::steady_clock::now() - t0;
        m_ok = m_ok && ok;
        return dt.count();
    }

private:
    std::unique_ptr<BKKavrioAPIInstance> m_instance;
    std::unique_ptr<BKFrameSetManager> m_frameSets;
    BKFrameSet* m_frameSet = nullptr; // held by the frame-set manager
    BKRenderContextWin m_context;
    std::unique_ptr<BKView> m_view;
    bool m_ok = false;
};

void BM_AnimateStateAndInterstateFrames(benchmark::State& state)
{
    AnimatedBlock block(state);
    if (!block.Ok())
        return;
    BKAnimationControl& control = block.Control();
    const int steps = control.GetNumAnimationSteps();
    for (auto _ : state)
    {
        // Warm-up: every frame's buffers are built once.
        for (int s = 0; s < steps; ++s)
            block.Step(s);
        std::vector<double> stateFrames, interpolated, cached;
        for (int pass = 0; pass < kPasses; ++pass)
            for (int s = 0; s < steps; ++s)
            {
                const double ms = block.Step(s);
                const int type = block.FrameSet().GetFrame(s)->GetFrameType();
                (type == BK_FRAME_TYPE_INTERSTATE ? interpolated : stateFrames).push_back(ms);
            }
        control.SetAnimationRunning(true);
        for (int s = 0; s < steps; ++s)
            block.Step(s);
        for (int pass = 0; pass < kPasses; ++pass)
            for (int s = 0; s < steps; ++s)
                cached.push_back(block.Step(s));
        control.SetAnimationRunning(false);
        if (!block.Ok())
        {
            state.SkipWithError("a step or its draw failed");
            return;
        }
        const double live = Median(stateFrames);
        state.counters["state_ms"] = live;
        state.counters["interpolated_ms"] = Median(interpolated);
        state.counters["cached_ms"] = Median(cached);
        state.counters["interpolated_ratio"] = live > 0 ? Median(interpolated) / live : 0;
        state.counters["cached_ratio"] = live > 0 ? Median(cached) / live : 0;
    }
    const BKFlipbookAnimation& flipbook = block.View().GetDrawContext()->GetFlipbookAnimation();
    state.counters["flipbook_MiB"] =
        static_cast<double>(int64_t(flipbook.GetFrameCount()) * flipbook.GetSize().first *
                            flipbook.GetSize().second * BK_FLIPBOOK_BYTES_PER_PIXEL) /
        (1 << 20);
}
BENCHMARK(BM_AnimateStateAndInterstateFrames)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace
