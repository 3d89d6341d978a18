// Text in a frame on the software renderer: the full label budget of a frame set (233 labels)
// resolved by the depth probe and drawn in the overlay, and plain bitmap-font text. Then a
// view of a 10^6-element plate (1000 x 1000 quadrilaterals) at 1024 x 768: with nothing
// selected, with selected elements drawn highlighted with their labels, and with node
// labels, numeric values or element labels chosen within the label budget from every node
// or polygon of the part; and the choice of the node labels alone, without drawing them.
#include "BKOBitmapFont.h"
#include "BKODrawContext.h"
#include "BKOFrame.h"
#include "BKOLabel.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"
#include "BKORenderContextWin.h"
#include "BKOSelection.h"
#include "PlateScene.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

namespace
{
constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct Scene
{
    BKRenderContextWin context;
    BKDrawContext dc;

    bool Setup()
    {
        if (!BKRenderContextWin::IsPBufferAvailable() ||
            !context.CreatePBuffer(BKIntPair(kWidth, kHeight)))
            return false;
        context.SetAutoDelete(false);
        dc.SetRenderContext(&context);
        if (!dc.MakeCurrent())
            return false;
        dc.SetDefaultState();
        dc.SetViewport(0, 0, kWidth, kHeight, 1);
        const float a = static_cast<float>(kWidth) / kHeight;
        dc.SetProjection(1, 100, true, BKFloatRect(-0.5f, -0.5f / a, 0.5f, 0.5f / a), 1);
        glTranslatef(0, 0, -20);
        dc.UpdateModelviewMatrix();
        dc.SetZoomFactor(1);
        dc.SetSceneExtent(20);
        return true;
    }
    ~Scene() { dc.DetachRenderContext(); }
};

void BM_DrawLabelBudget(benchmark::State& state)
{
    Scene scene;
    if (!scene.Setup())
    {
        state.SkipWithError("no p-buffer context");
        return;
    }
    BKDrawContext& dc = scene.dc;
    for (int i = 0; i < 233; ++i)
    {
        BKLabel label(BKString::Formatted(u"node %d", 1000 + i));
        label.SetPosition(BKVector(-8.0f + (i % 16), -6.0f + (i / 16) * 0.8f, 0.0f));
        dc.AddLabel(label);
    }
    // The first draw builds the glyph lists and the renderer's shaders.
    dc.DrawLabels();
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        benchmark::DoNotOptimize(dc.DrawLabels());
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * 233);
}
BENCHMARK(BM_DrawLabelBudget)->Unit(benchmark::kMillisecond);

void BM_DrawTextLines(benchmark::State& state)
{
    Scene scene;
    if (!scene.Setup())
    {
        state.SkipWithError("no p-buffer context");
        return;
    }
    BKDrawContext& dc = scene.dc;
    dc.BeginOverlayPixels();
    dc.SetDepthTest(false);
    BKBitmapFont& font = *dc.GetFont(2);
    const BKString line(u"Displacement magnitude 1.234E-03 mm, state 17 of 40");
    font.DrawTextAt(10, 10, line);
    glFinish();
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        for (int y = 10; y < kHeight; y += 15)
            font.DrawTextAt(10, static_cast<float>(y), line);
        glFinish();
    }
    dc.EndOverlay();
    state.SetItemsProcessed(state.iterations() * (kHeight / 15));
}
BENCHMARK(BM_DrawTextLines)->Unit(benchmark::kMillisecond);

constexpr int kMillionSide = 1000;

// What the plate view shows besides the fringes.
enum MillionCase : int
{
    NOTHING_SELECTED,
    ONE_ELEMENT_SELECTED,
    THOUSAND_ELEMENTS_SELECTED,
    THOUSAND_ELEMENTS_SELECTED_UNLABELLED,
    NODE_LABELS,
    NUMERIC_VALUES,
    ELEMENT_LABELS,
};

plate::Setup MillionElementPlate()
{
    plate::Setup setup;
    setup.write = [](const std::string& path)
    {
        return !kavexamples::WritePlateJRF(path, kMillionSide, kMillionSide, "Sum",
                                           [](int i, int j) { return float(i + j); })
                    .empty();
    };
    return setup;
}

void BM_MillionElementView(benchmark::State& state)
{
    plate::Scene scene(state, nullptr, MillionElementPlate());
    if (!scene.Ok())
        return;
    BKFrameSet& frameSet = scene.FrameSet();
    BKFrameSetPartAttributes& attributes = *frameSet.GetPartAttributes(0);
    BKSelectionManager& selection = *frameSet.GetSelectionManager();
    selection.SetItemType(BK_PICK_ITEM_ELEMENT);
    selection.SetHighlight(true);
    selection.SetAppend(true);
    selection.SetLabelMode(state.range(0) == THOUSAND_ELEMENTS_SELECTED_UNLABELLED ? 0 : 4);
    auto select = [&](int count)
    {
        for (int k = 0; k < count; ++k)
        {
            BKSelectItem item;
            item.m_part.Set(0, -1);
            item.m_element.Set(k * 997 % (kMillionSide * kMillionSide), -1);
            selection.Add(item);
        }
    };
    switch (state.range(0))
    {
    case ONE_ELEMENT_SELECTED:
        select(1);
        break;
    case THOUSAND_ELEMENTS_SELECTED:
    case THOUSAND_ELEMENTS_SELECTED_UNLABELLED:
        select(1000);
        break;
    case NODE_LABELS:
        attributes.GetDrawAttributes().SetNodeLabelType(2);
        break;
    case NUMERIC_VALUES:
        attributes.GetFringeAttributes().SetDrawNumericValues(true);
        break;
    case ELEMENT_LABELS:
        attributes.GetDrawAttributes().SetElementLabelType(2);
        break;
    default:
        break;
    }
    scene.View().Draw(true, true);
    glFinish();
    for (auto _ : state)
    {
        scene.View().Draw(true, true);
        glFinish();
    }
}
BENCHMARK(BM_MillionElementView)
    ->ArgName("case")
    ->DenseRange(NOTHING_SELECTED, ELEMENT_LABELS)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The label pass over the plate's 10^6 nodes in the view's projection: frustum test of
// every node, then every k-th node, as the part's draw runs it.
void BM_MillionNodeLabelChoice(benchmark::State& state)
{
    plate::Scene scene(state, nullptr, MillionElementPlate());
    if (!scene.Ok())
        return;
    BKPart& part = *scene.FrameSet().GetFrame(0)->GetPart(0);
    BKDrawContext& dc = *scene.View().GetDrawContext();
    const BKPartViewSettings& settings = scene.View().GetPartViewSettings();
    for (auto _ : state)
    {
        dc.ClearLabels();
        part.DrawNodeLabels(dc, true, 2, settings);
    }
    state.counters["labels"] = dc.GetLabelDrawer()->GetNumLabels();
}
BENCHMARK(BM_MillionNodeLabelChoice)->Unit(benchmark::kMillisecond);
} // namespace
