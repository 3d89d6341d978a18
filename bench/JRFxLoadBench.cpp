// Opening the grid of 10^6 hexahedra with ten states as a JRFx file (binary entries,
// deflated, unsigned) through the data manager and loading every state with its geometry and
// scalar result, against the same model as a binary JRF file in the same run; and the signed
// twin with its signature checked first, as the application opens a signed file. Every
// iteration is one open and load in a new process of this program, so that its peak memory
// (beyond what was resident before the open) is not lowered by memory an earlier iteration
// freed. Counters: that peak (MB) and the time of the signature check alone; at the end the
// medians of the JRFx figures over the JRF ones.
//
// JRFxLoadBench [benchmark options]
// JRFxLoadBench --generate DIR   writes the three files into DIR (for profiling one road by
//                                hand with --load-once PATH TYPE plain|check)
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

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

// Per benchmark: every iteration's time (ms) and peak memory beyond the start (MB).
struct Figures
{
    std::vector<double> ms;
    std::vector<double> peakMB;
};
std::map<std::string, Figures>& Results()
{
    static std::map<std::string, Figures> results;
    return results;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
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

// One open and load in this process (a fresh one, so that no memory freed earlier is reused):
// prints the time, the peak memory beyond what was resident before, and the time of the
// signature check. False on failure.
bool LoadOnce(const std::string& path, int type, bool checkSignature)
{
    BKSetErrorReporting(false);
    BKInstallJRFInterface();
    // The JRFx reader opens one database of the archive by its "file|ID" name.
    const std::string name = type == BKDataJRFxInterface::s_iInterfaceType
                                 ? path + "|" + std::to_string(jrfxbench::kDatabaseID)
                                 : path;
    ResetPeak();
    const long before = StatusKB("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    double signatureMs = 0;
    if (checkSignature)
    {
        JRFxAccess access;
        if (!access.Open(BKString(path.c_str()), JRFxAccess::kReadOnly) ||
            !access.CheckDigitalSignature())
            return false;
        access.Close();
        signatureMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    if (!OpenAndLoad(name, type))
        return false;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double peakMB = static_cast<double>(StatusKB("VmHWM") - before) * 1024.0 / 1e6;
    printf("%.3f %.3f %.3f\n", ms, peakMB, signatureMs);
    return true;
}

// Each iteration is a run of this program with --load-once in a new process.
void Load(benchmark::State& state, const char* label, const std::string& path, int type,
          bool checkSignature)
{
    if (path.empty())
    {
        state.SkipWithError("cannot generate the file");
        return;
    }
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
    {
        state.SkipWithError("cannot find the program itself");
        return;
    }
    const std::string command = std::string("'") + self + "' --load-once '" + path + "' " +
                                std::to_string(type) + (checkSignature ? " check" : " plain");
    Figures& figures = Results()[label];
    std::vector<double> signature;
    for (auto _ : state)
    {
        FILE* child = popen(command.c_str(), "r");
        double ms = 0, peak = 0, signatureMs = 0;
        const bool read = child && fscanf(child, "%lf %lf %lf", &ms, &peak, &signatureMs) == 3;
        const bool ended = child && pclose(child) == 0;
        if (!read || !ended)
        {
            state.SkipWithError("opening or loading failed");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        figures.ms.push_back(ms);
        figures.peakMB.push_back(peak);
        signature.push_back(signatureMs);
    }
    state.counters["peak_MB"] = Median(figures.peakMB);
    if (checkSignature)
        state.counters["signature_ms"] = Median(signature);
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
// Runs of each road: single JRF loads swing between 50 and 200 ms here, so the medians need
// more than a handful.
constexpr int kRuns = 15;
} // namespace

BENCHMARK(BM_JRFOpenAndLoadAllStates)
    ->UseManualTime()
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JRFxOpenAndLoadAllStates)
    ->UseManualTime()
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignedJRFxCheckOpenAndLoadAllStates)
    ->UseManualTime()
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--generate")
    {
        std::error_code error;
        for (const std::string* path : {&jrfbench::BigFile(), &JRFxFile(), &SignedJRFxFile()})
        {
            const std::filesystem::path from(*path);
            const std::filesystem::path to = std::filesystem::path(argv[2]) / from.filename();
            if (path->empty() ||
                !std::filesystem::copy_file(
                    from, to, std::filesystem::copy_options::overwrite_existing, error))
                return 1;
            printf("%s\n", to.c_str());
        }
        return 0;
    }
    if (argc == 5 && std::string(argv[1]) == "--load-once")
        return LoadOnce(argv[2], atoi(argv[3]), std::string(argv[4]) == "check") ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& results = Results();
    const auto jrf = results.find("JRF");
    if (jrf == results.end() || Median(jrf->second.ms) <= 0 || Median(jrf->second.peakMB) <= 0)
        return 0;
    for (const char* name : {"JRFx", "signed JRFx"})
    {
        const auto jrfx = results.find(name);
        if (jrfx == results.end())
            continue;
        printf("%s over JRF: time %.2f, peak memory %.2f (medians of %zu and %zu runs)\n", name,
               Median(jrfx->second.ms) / Median(jrf->second.ms),
               Median(jrfx->second.peakMB) / Median(jrf->second.peakMB), jrfx->second.ms.size(),
               jrf->second.ms.size());
    }
    printf("(targets: time at most 1.50, peak memory at most 1.10 for the unsigned file)\n");
    return 0;
}
