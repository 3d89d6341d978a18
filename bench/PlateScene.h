// A 10^5-element plate of quadrilaterals (400 x 250) with unlit node fringes, read from a
// generated JRF file through the frame generator and shown by a view on a 1024 x 768
// off-screen context, drawn once; for the benchmarks of views and of what the user does in
// them. Other models and vector results can take the plate's place.
#pragma once

#include "BKAUInterfaceJRFKavrio6.h"
#include "BKOColorLegend.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKOError.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOKavrioAPIInstance.h"
#include "BKORenderContextWin.h"
#include "BKOView.h"
#include "ExampleModels.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace plate
{
constexpr int kNx = 400;
constexpr int kNy = 250;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// What a scene reads and how it shows it; the defaults are the plate above with unlit
// fringes coloured by vertex.
struct Setup
{
    // Writes the model into the file, nodal scalar 1 the fringe result; the plate above
    // when empty.
    std::function<bool(const std::string& path)> write;
    // Vector results the frame generator takes as well.
    std::vector<BKIntPair> vectors;
    bool unlitFringes = true;
};

class Scene
{
public:
    // The view shown; a library view when none is given.
    explicit Scene(benchmark::State& state, std::unique_ptr<BKView> view = nullptr,
                   const Setup& setup = Setup())
        : m_view(std::move(view))
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
        {
            state.SkipWithError("no off-screen p-buffer");
            return;
        }
        char folder[] = "/tmp/kavviewbenchXXXXXX";
        if (!mkdtemp(folder))
        {
            state.SkipWithError("no temporary folder");
            return;
        }
        m_folder = folder;
        BKSetErrorReporting(false);
        BKInstallJRFInterface();
        m_instance = std::make_unique<BKKavrioAPIInstance>(1);
        m_frameSets = std::make_unique<BKFrameSetManager>(nullptr, m_instance.get());
        const std::string path = m_folder + "/plate.jrf";
        const bool written =
            setup.write ? setup.write(path)
                        : !kavexamples::WritePlateJRF(path, kNx, kNy, "Sum",
                                                      [](int i, int j) { return float(i + j); })
                               .empty();
        const std::string file = written ? path : std::string();
        BKDatabase* db = m_instance->Init() && !file.empty()
                             ? m_instance->GetDataManager()->AddCreateDatabaseFromFile(
                                   BKString(file.c_str()), -1, 0)
                             : nullptr;
        if (!db || !db->Open(nullptr))
        {
            state.SkipWithError("the plate could not be read");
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
        states.Add(1);
        generator.SetStateIDs(states);
        generator.SetFringeResultID(BKIntPair(1, -1));
        BKIntPairArray vectors;
        for (const BKIntPair& ids : setup.vectors)
            vectors.Add(ids);
        generator.SetVectorResultIDs(vectors);
        if (!generator.GenerateDisplayModel(nullptr, -1, false, false))
        {
            state.SkipWithError("no display model");
            return;
        }
        m_frameSet = frameSet;
        for (int i = 0; setup.unlitFringes && i < frameSet->GetNumPartAttributes(); ++i)
        {
            frameSet->GetPartAttributes(i)->GetDrawAttributes().SetLighting(false);
            frameSet->GetPartAttributes(i)->GetFringeAttributes().SetDrawFringeColors(true);
        }
        BKColorLegend* legend = frameSet->FindColorLegend(0, BKIntPair(-1, -1));
        if (legend && setup.unlitFringes)
            legend->SetTexturedFringes(false);
        m_context.SetAutoDelete(false);
        if (!m_context.CreatePBuffer(BKIntPair(kWidth, kHeight)))
        {
            state.SkipWithError("p-buffer creation failed");
            return;
        }
        if (!m_view)
            m_view = std::make_unique<BKView>(1);
        m_view->SetRenderContext(&m_context);
        m_view->SetViewport(0, 0, kWidth, kHeight);
        m_view->AddFrameSet(frameSet);
        m_view->ResetView(false);
        m_ok = m_view->Draw(true, true);
        if (!m_ok)
            state.SkipWithError("the first draw failed");
    }
    ~Scene()
    {
        if (m_view)
            m_view->DetachRenderContext();
        m_view.reset();
        BKReleaseCurrentRenderContext();
        m_frameSets.reset();
        m_instance.reset();
        if (!m_folder.empty())
        {
            std::remove((m_folder + "/plate.jrf").c_str());
            rmdir(m_folder.c_str());
        }
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool Ok() const { return m_ok; }
    BKView& View() { return *m_view; }
    BKFrameSet& FrameSet() { return *m_frameSet; }

private:
    std::string m_folder;
    std::unique_ptr<BKKavrioAPIInstance> m_instance;
    std::unique_ptr<BKFrameSetManager> m_frameSets;
    BKFrameSet* m_frameSet = nullptr; // held by the frame-set manager
    BKRenderContextWin m_context;
    std::unique_ptr<BKView> m_view;
    bool m_ok = false;
};
} // namespace plate
