// Opening the grid of 10^6 hexahedra with ten states as a JRFx file (binary entries,
// deflated, unsigned) through the data manager and loading every state with its geometry and
// scalar result, against the same model as a binary JRF file in the same run; and the signed
// twin with its signature checked first, as the application opens a signed file. Counters:
// the peak memory the load took beyond what was in use before it (MB), and the time of the
// signature check alone. At the end the JRFx figures over the JRF ones.
//
// JRFxLoadBench [benchmark options]
#include "BKAUInterfaceJRFKavrio6.h"
#include "BKODataInterfaceJRFx.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKOError.h"
#include "BKOJRFxAccess.h"
#include "BKOMetaData.h"
#include "JRFBenchFile.h"
#include "JRFxBenchFile.h"
#include "PeakMemory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace
{
using benchmem::ResetPeak;
using benchmem::StatusKB;

const std::string& JRFxFile()
{
    static const jrfbench::GeneratedFile file(jrfxbench::GenerateBigTwin(false));
    return file.path;
}

const std::string& SignedJRFxFile()
{
    static const jrfbench::GeneratedFile file(jrfxbench::GenerateBigTwin(true));
    return file.path;
}

// Per benchmark: the mean time of an iteration (ms) and the last iteration's peak (MB).
struct Figures
{
    double ms = 0;
    double peakMB = 0;
};
std::map<std::string, Figures>& Results()
{
    static std::map<std::string, Figures> results;
    return results;
}

// Opens name as a database of the reader type and loads every state with scalar result 1.
bool OpenAndLoad(const std::string& name, int type)
{
    BKDataManager manager(nullptr);
    if (type == BKDataJRFxInterface::s_iInterfaceType)
    {
        auto* reader = new BKDataJRFxInterface(nullptr);
        if (!manager.GetInterfaceDirectory()->AddFactory(reader))
        {
            delete reader;
            return false;
        }
    }
    BKDatabase* db = manager.AddCreateDatabaseFromFile(BKString(name.c_str()), -1, type);
    if (!db || !db->Open(nullptr))
        return false;
    BKIntArray states;
    db->GetMetaData()->GetStateIDs(states);
    BKIntPairArray scalars;
    scalars.Add(BKIntPair(1, -1));
    BKDataStateSpec spec;
    spec.m_paScalarResults = &scalars;
    const bool loaded = states.GetCount() > 0 && db->AddStates(states, &spec, false, nullptr);
    benchmark::DoNotOptimize(db);
    return loaded;
}

void Load(benchmark::State& state, const char* label, const std::string& path, int type,
          bool checkSignature)
{
    if (path.empty())
    {
        state.SkipWithError("cannot generate the file");
        return;
    }
    BKSetErrorReporting(false);
    BKInstallJRFInterface();
    // The JRFx reader opens one database of the archive by its "file|ID" name.
    const std::string name =
        type == BKDataJRFxInterface::s_iInterfaceType
            ? path + "|" + std::to_string(jrfxbench::kDatabaseID)
            : path;
    double peak = 0;
    double signatureMs = 0;
    double totalMs = 0;
    for (auto _ : state)
    {
        ResetPeak();
        const long before = StatusKB("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        if (checkSignature)
        {
            JRFxAccess access;
            if (!access.Open(BKString(path.c_str()), JRFxAccess::kReadOnly) ||
                !access.CheckDigitalSignature())
            {
                state.SkipWithError("the signature does not check");
                return;
            }
            access.Close();
            signatureMs = std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - start)
                              .count();
        }
        if (!OpenAndLoad(name, type))
        {
            state.SkipWithError("opening or loading failed");
            return;
        }
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        peak = static_cast<double>(StatusKB("VmHWM") - before) * 1024.0;
    }
    state.counters["peak_MB"] = peak / 1e6;
    if (checkSignature)
        state.counters["signature_ms"] = signatureMs;
    Results()[label] = {totalMs / static_cast<double>(state.iterations()), peak / 1e6};
}

void BM_JRFOpenAndLoadAllStates(benchmark::State& state)
{
    Load(state, "JRF", jrfbench::BigFile(), 0, false);
}

void BM_JRFxOpenAndLoadAllStates(benchmark::State& state)
{
    Load(state, "JRFx", JRFxFile(), BKDataJRFxInterface::s_iInterfaceType, false);
}

void BM_SignedJRFxCheckOpenAndLoadAllStates(benchmark::State& state)
{
    Load(state, "signed JRFx", SignedJRFxFile(), BKDataJRFxInterface::s_iInterfaceType, true);
}
} // namespace

BENCHMARK(BM_JRFOpenAndLoadAllStates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JRFxOpenAndLoadAllStates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignedJRFxCheckOpenAndLoadAllStates)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& results = Results();
    const auto jrf = results.find("JRF");
    if (jrf == results.end() || jrf->second.ms <= 0 || jrf->second.peakMB <= 0)
        return 0;
    for (const char* name : {"JRFx", "signed JRFx"})
    {
        const auto jrfx = results.find(name);
        if (jrfx == results.end())
            continue;
        printf("%s over JRF: time %.2f, peak memory %.2f\n", name, jrfx->second.ms / jrf->second.ms,
               jrfx->second.peakMB / jrf->second.peakMB);
    }
    printf("(targets: time at most 1.50, peak memory at most 1.10 for the unsigned file)\n");
    return 0;
}
