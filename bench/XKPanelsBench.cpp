// The dock panels against what they show, in the same run:
// - on a file of 1,000 parts and 100 states, opening it without the panels (the case list,
//   the first case assigned and its display model generated), filling the panels after the
//   open (case tree, overview, the active case in the settings and results panels) and the
//   case tree's refresh on a change of the active case (target: each at most a tenth of the
//   open);
// - on the block of 10^6 hexahedra, a typed range in the results panel, which maps the
//   fringes again, against the frame set's own forced fringe update (target: at most 1.2
//   times).
#include "BKOColorLegend.h"
#include "BKOError.h"
#include "BKOFrame.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOPart.h"
#include "JRFBenchFile.h"
#include "StripBenchFile.h"
#include "XKApplication.h"
#include "XKCasePanel.h"
#include "XKMainWindow.h"
#include "XKResultsPanel.h"
#include "XKSettingsPanel.h"
#include "XKView.h"
#include "XKViewManager.h"
#include "XKViewports.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
XKApplication* s_pApp = nullptr;
XKMainWindow* s_pWindow = nullptr;
std::string s_strStrip;

int ActiveCase()
{
    const XKView* view = s_pWindow->activeView();
    const BKFrameSet* frameSet = view ? view->GetCurrentFrameSet() : nullptr;
    return frameSet ? frameSet->GetID() : -1;
}

// The open the main window runs, without the panels: the case list, the first case in the
// first view with its display model.
bool OpenWithoutPanels(const std::string& path)
{
    JRFxAccess::ViewportConfiguration viewports;
    unsigned char flags[2] = {255, 255};
    if (!s_pApp->openFile(BKString(path.c_str()), viewports, flags))
        return false;
    s_pWindow->viewports()->setupFromViewportConfig(viewports);
    return ActiveCase() >= 0;
}

void FillPanels()
{
    const int caseID = ActiveCase();
    s_pWindow->casePanel()->fillCaseTree();
    s_pWindow->settingsPanel()->slotActiveCaseChanged(caseID);
    s_pWindow->casePanel()->selectCase(caseID);
    s_pWindow->casePanel()->m_pTWCases->repaintRows();
    s_pWindow->resultsPanel()->slotActiveCaseChanged(caseID);
}

void BM_OpenWithoutPanels(benchmark::State& state)
{
    for (auto _ : state)
    {
        if (!OpenWithoutPanels(s_strStrip))
        {
            state.SkipWithError("opening failed");
            return;
        }
        state.PauseTiming();
        s_pWindow->slotFileClose();
        state.ResumeTiming();
    }
}

void BM_FillPanelsAfterOpen(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        if (!OpenWithoutPanels(s_strStrip))
        {
            state.SkipWithError("opening failed");
            return;
        }
        state.ResumeTiming();
        FillPanels();
        state.PauseTiming();
        if (s_pWindow->settingsPanel()->m_pTWParts->topLevelItem(0)->childCount() !=
            stripbench::kParts)
        {
            state.SkipWithError("the parts table is not filled");
            return;
        }
        s_pWindow->slotFileClose();
        state.ResumeTiming();
    }
}

void BM_RefreshCaseTreeOnActiveCaseChange(benchmark::State& state)
{
    if (!OpenWithoutPanels(s_strStrip))
    {
        state.SkipWithError("opening failed");
        return;
    }
    FillPanels();
    const int caseID = ActiveCase();
    // The tree in its shown dock, so that its rows are painted.
    s_pWindow->showDock(s_pWindow->dock(0));
    XKTWCases* tree = s_pWindow->casePanel()->m_pTWCases;
    for (auto _ : state)
    {
        // The file's one case comes back as the active case: without a current row the tree
        // looks its row up again and rebuilds the overview, as for a newly active case.
        tree->setCurrentItem(nullptr);
        s_pWindow->casePanel()->selectCase(caseID);
        tree->repaintRows();
        tree->viewport()->repaint();
    }
    s_pWindow->slotFileClose();
}

// The nodes of the current frame's parts whose fringe colours follow the legend: the two
// fringe benchmarks mean something only when it is the whole block.
int64_t FringeNodes()
{
    const BKFrame* frame = s_pWindow->activeView()->GetCurrentFrame();
    int64_t nodes = 0;
    for (int i = 0; frame && i < frame->GetNumParts(); ++i)
        if (const BKPart* part = frame->GetPart(i); part && part->GetScalarResult())
            nodes += part->GetNumNodes();
    return nodes;
}

// The block of 10^6 hexahedra shown with its fringe result listed in the results panel,
// opened by the first benchmark that needs it.
bool BlockShown()
{
    static bool shown = false;
    if (shown)
        return true;
    const std::string& block = jrfbench::HexBlockFile();
    s_pWindow->slotFileClose();
    if (block.empty() || !OpenWithoutPanels(block))
        return false;
    FillPanels();
    s_pWindow->resultsPanel()->m_pGBRangeSettings->setChecked(false);
    shown = FringeNodes() > 0;
    return shown;
}

// The typed minimum of the results panel alternates between two values, so that every
// entry changes the range.
void BM_TypedRangeInTheResultsPanel(benchmark::State& state)
{
    if (!BlockShown())
    {
        state.SkipWithError("cannot show the hexahedron block with its fringes");
        return;
    }
    XKResultsPanel* panel = s_pWindow->resultsPanel();
    BKFrameSet* frameSet = s_pWindow->activeView()->GetCurrentFrameSet();
    const BKIntPair fringe = frameSet->GetFrameGenerator()->GetFringeResultID();
    const BKColorLegend* legend = frameSet->FindColorLegend(BK_CL_TYPE_SCALAR, fringe);
    const BKFloatRange range = legend->GetRange();
    const QString bounds[2] = {
        XKResultsPanel::formatBound(range.minimum + 0.25f * range.GetExtent()),
        XKResultsPanel::formatBound(range.minimum + 0.5f * range.GetExtent())};
    int k = 0;
    for (auto _ : state)
    {
        panel->m_pLEMin->setText(bounds[k]);
        k = 1 - k;
        panel->slotMinValueEditingFinished();
    }
    state.counters["fringe nodes"] = static_cast<double>(FringeNodes());
}

void BM_FrameSetUpdateFringes(benchmark::State& state)
{
    if (!BlockShown())
    {
        state.SkipWithError("cannot show the hexahedron block with its fringes");
        return;
    }
    BKFrameSet* frameSet = s_pWindow->activeView()->GetCurrentFrameSet();
    const BKIntPair fringe = frameSet->GetFrameGenerator()->GetFringeResultID();
    for (auto _ : state)
        frameSet->UpdateFringes(fringe, true);
    state.counters["fringe nodes"] = static_cast<double>(FringeNodes());
}
} // namespace

BENCHMARK(BM_OpenWithoutPanels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPanelsAfterOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshCaseTreeOnActiveCaseChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedRangeInTheResultsPanel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameSetUpdateFringes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    BKSetErrorReporting(false);
    char folder[] = "/tmp/kavpanelsbench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    s_strStrip = stripbench::WriteFile(std::string(folder) + "/strip.jrf");
    XKApplication app(argc, argv);
    s_pApp = &app;
    XKApplication::setViewManagerInstaller(&XKViewManager::install);
    if (s_strStrip.empty() || !app.initialize())
        return 1;
    {
        auto window = std::make_unique<XKMainWindow>(false, nullptr, Qt::Window);
        window->init();
        app.setMainWindow(window.get());
        window->resize(1024, 768);
        window->show();
        s_pWindow = window.get();
        // The panels are timed on their own: the viewports' reports of the active case reach
        // none of them.
        XKViewports* viewports = window->viewports();
        QObject::disconnect(viewports, &XKViewports::signalActiveCaseChanged, nullptr, nullptr);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        window->slotFileClose();
        app.setMainWindow(nullptr);
    }
    app.ExitKavrioAPI();
    std::remove(s_strStrip.c_str());
    rmdir(folder);
    return 0;
}
