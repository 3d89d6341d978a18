// Fuzz target of the scene-feature property groups: the input is the tail of a binary JRF
// file (little-endian, uncompressed), appended to the hexahedron block of
// examples/hexblock_binary.jrf: properties blocks of cut planes, iso surfaces, cut surfaces
// and part attributes, and whatever blocks they name. The file is opened through a library
// instance, its property groups are applied to a frame set, which generates two frames with
// their cut planes, iso surfaces and cut surfaces, and a view draws both off screen. With
// FEATURE_GROUPS_FUZZ_TRACE set the outcome of each step goes to stderr.
#include "BKAUInterfaceJRFKavrio6.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKODisplayFeatures.h"
#include "BKODisplayManager.h"
#include "BKOError.h"
#include "BKOFrame.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOPropertyGroup.h"
#include "BKORenderContextWin.h"
#include "BKOView.h"
#include "JRFFuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace
{
constexpr int kViewSize = 96;

bool Tracing()
{
    static const bool on = getenv("FEATURE_GROUPS_FUZZ_TRACE") != nullptr;
    return on;
}

void Trace(const char* step, bool ok)
{
    if (Tracing())
        fprintf(stderr, "%-24s %s\n", step, ok ? "ok" : "failed");
}

// The parts every item of the frame holds (the frame computes them as it is drawn).
void TraceItems(const BKFrame& frame)
{
    if (!Tracing())
        return;
    const auto parts = [](const char* kind, int count, auto item)
    {
        for (int i = 0; i < count; ++i)
            fprintf(stderr, "  %s %d: %d parts\n", kind, i, item(i) ? item(i)->GetNumParts() : -1);
    };
    parts("cut plane", frame.GetNumDisplayCutPlanes(),
          [&](int i) { return frame.GetDisplayCutPlane(i); });
    parts("iso surface", frame.GetNumDisplayIsoSurfaces(),
          [&](int i) { return frame.GetDisplayIsoSurface(i); });
    parts("cut surface", frame.GetNumDisplayCutSurfaces(),
          [&](int i) { return frame.GetDisplayCutSurface(i); });
}

const std::string& BlockModel()
{
    static const std::string bytes = []
    {
        std::ifstream in(std::string(KAV_EXAMPLES_DIR) + "/hexblock_binary.jrf", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

// One off-screen context for every input; null when there is none.
BKRenderContextWin* Context()
{
    static BKRenderContextWin* context = []() -> BKRenderContextWin*
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
            return nullptr;
        auto* rc = new BKRenderContextWin;
        if (!rc->CreatePBuffer(BKIntPair(kViewSize, kViewSize)))
        {
            delete rc;
            return nullptr;
        }
        rc->SetAutoDelete(false);
        return rc;
    }();
    return context;
}

// The frame set over the database with the file's groups applied and two frames generated.
BKFrameSet* MakeFrameSet(BKFrameSetManager& frameSets, BKDatabase& database)
{
    auto* frameSet = new BKFrameSet;
    BKRefCountClass::AddRef(frameSet);
    frameSet->SetID(1);
    const bool added = frameSets.AddFrameSet(frameSet);
    BKRefCountClass::Release(frameSet);
    if (!added)
        return nullptr;
    // The database first, as a case is set up: a generator given another database later
    // starts the frame set afresh.
    BKFrameGenerator& generator = *frameSet->GetFrameGenerator();
    generator.SetDatabaseID(database.GetID());
    auto* root = new BKPropertyGroupAPI;
    BKRefCountClass::AddRef(root);
    Trace("GetProperties", database.GetInterface()->GetProperties(root));
    Trace("ApplyAllPropertyGroups", frameSet->ApplyAllPropertyGroups(*root));
    BKRefCountClass::Release(root);
    // Two states whatever the groups asked, so that a frame without an item follows one.
    BKIntArray states;
    states.Add(1);
    states.Add(3);
    generator.SetStateIDs(states);
    if (generator.GetFringeResultID().first < 0)
        generator.SetFringeResultID(BKIntPair(1, -1));
    Trace("GenerateDisplayModel", generator.GenerateDisplayModel(nullptr, -1, false, false));
    return frameSet;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Errors are expected here; echoing each would only slow the run down.
    static const bool quiet = (BKSetErrorReporting(false), BKInstallJRFInterface(), true);
    (void)quiet;
    static const std::string input = JRFFuzzTempPath("feature-groups-fuzz");
    std::string bytes = BlockModel();
    bytes.append(reinterpret_cast<const char*>(data), size);
    if (bytes.size() == size ||
        !JRFFuzzWriteFile(input, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
        return 0;

    BKKavrioAPIInstance instance(1);
    if (!instance.Init())
        return 0;
    // The display manager's frame sets tell the data side which results to keep.
    auto* display = dynamic_cast<BKDisplayManager*>(instance.GetDisplayManager());
    BKFrameSetManager* frameSets = display ? display->GetFrameSetManager() : nullptr;
    BKDatabase* database =
        instance.GetDataManager()->AddCreateDatabaseFromFile(BKString(input.c_str()), -1, 0);
    if (!frameSets || !database || !database->Open(nullptr))
        return 0;
    BKFrameSet* frameSet = MakeFrameSet(*frameSets, *database);
    BKRenderContextWin* context = Context();
    if (frameSet && context)
    {
        BKView view(1);
        view.SetRenderContext(context);
        view.SetViewport(0, 0, kViewSize, kViewSize);
        view.AddFrameSet(frameSet);
        for (int frame = 0; frame < frameSet->GetNumFrames(); ++frame)
        {
            view.SetCurrentFrame(BKFrameReference(0, frame));
            Trace("Draw", view.Draw(true, true));
            if (frameSet->GetFrame(frame))
                TraceItems(*frameSet->GetFrame(frame));
        }
        view.RemoveFrameSets(0);
        view.DetachRenderContext();
        BKReleaseCurrentRenderContext();
    }
    display->RemoveAll();
    return 0;
}
