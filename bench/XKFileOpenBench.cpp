// Opening the big binary JRF file through the application, which reads the case list after
// the database opened (a second pass over the file's block framing for the vendor and the
// snapshot), against opening the database alone.
#include "BKAUInterfaceJRFKavrio6.h"
#include "BKODataInterface.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKOError.h"
#include "BKOKavrioAPIInstance.h"
#include "JRFBenchFile.h"
#include "XKApplication.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace
{
using jrfbench::BigFile;

// Set by main before the benchmarks run; DataManager() dereferences it without a check.
XKApplication* s_pApp = nullptr;

BKDataManager* DataManager()
{
    return s_pApp->GetKavrioAPIInstance()->GetDataManager();
}

void BM_OpenFileWithCaseList(benchmark::State& state)
{
    const std::string& path = BigFile();
    if (path.empty())
    {
        state.SkipWithError("cannot generate the JRF file");
        return;
    }
    for (auto _ : state)
    {
        // Fresh variables for every open, so that nothing carries over from the iteration before.
        JRFxAccess::ViewportConfiguration viewports;
        unsigned char flags[2] = {255, 255};
        if (!s_pApp->openFile(BKString(path.c_str()), viewports, flags))
        {
            state.SkipWithError("opening failed");
            return;
        }
        // Closing stays out of the measured time, and the next iteration starts with no file open.
        state.PauseTiming();
        s_pApp->closeFile();
        state.ResumeTiming();
    }
}

// Goes straight to the data manager and past the application's openFile, so the difference from
// the other benchmark is what the application adds to an open.
void BM_DatabaseOpenOnly(benchmark::State& state)
{
    const std::string& path = BigFile();
    if (path.empty())
    {
        state.SkipWithError("cannot generate the JRF file");
        return;
    }
    for (auto _ : state)
    {
        BKDatabase* database =
            DataManager()->AddCreateDatabaseFromFile(BKString(path.c_str()), -1, 1);
        // A null database ends the test before Open is called on it.
        if (!database || !database->Open(nullptr))
        {
            state.SkipWithError("opening failed");
            return;
        }
        state.PauseTiming();
        // Without this the databases of earlier iterations would pile up in the manager; the pause
        // keeps the deletion out of the result.
        DataManager()->DeleteAllDatabases();
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(BM_OpenFileWithCaseList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatabaseOpenOnly)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Has to precede the application object, since Qt chooses its platform plugin on construction.
    // The final 0 keeps a value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    BKSetErrorReporting(false);
    XKApplication app(argc, argv);
    s_pApp = &app;
    if (!app.initialize())
        return 1;
    BKDataInterfaceDirectory* readers = DataManager()->GetInterfaceDirectory();
    // Leaves a single reader registered, so that both benchmarks open the file through the same
    // one. This has to happen before any benchmark runs.
    readers->RemoveAllFactories();
    readers->AddFactory(new BKAUInterfaceJRFKavrio6(app.GetKavrioAPIInstance()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Shut down explicitly while app is still alive; it is a local of main and is destroyed only
    // on return.
    app.closeFile();
    app.ExitKavrioAPI();
    return 0;
}
