// Opening big binary JRF files through the data manager and loading every state with its
// geometry and scalar result, against reading the file's bytes with plain fread: the grid of
// 10^6 hexahedra with ten states, the plate of 10^6 quadrilaterals with two states, and the
// block of 10^6 hexahedra with one state. Counters: the loaded data's own size and the peak
// memory the load took beyond what was in use before it (both in MB), and the time of the
// last state's load alone.
#include "BKAUInterfaceJRFKavrio6.h"
#include "BKODataManager.h"
#include "BKODataResults.h"
#include "BKODatabase.h"
#include "BKOError.h"
#include "BKOFEMElements.h"
#include "BKOFEMModel.h"
#include "BKOFEMPart.h"
#include "BKOMetaData.h"
#include "BKONodes.h"
#include "JRFBenchFile.h"
#include "PeakMemory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <set>
#include <string>

namespace
{
using benchmem::ResetPeak;
using benchmem::StatusKB;

template <class ARRAY> double Bytes(const ARRAY* array, double elementSize)
{
    return array ? array->GetCount() * elementSize : 0.0;
}

// The bytes of the loaded values: geometry (once per shared geometry) and results.
double LoadedBytes(const BKDatabase& db)
{
    double total = 0;
    std::set<const BKDataFEMGeometry*> geometries;
    for (int s = 0; s < db.GetNumStates(); ++s)
    {
        const BKDataFEMModel* model = db.GetState(s)->GetFEMModel(1);
        if (!model)
            continue;
        const BKDataFEMGeometry* geometry = model->GetGeometry();
        if (geometry && geometries.insert(geometry).second)
            for (int p = 0; p < geometry->GetNumParts(); ++p)
            {
                const BKDataFEMPart* part = geometry->GetPart(p);
                const BKNodes* nodes = part ? part->GetNodes() : nullptr;
                const BKDataFEMElements* elements = part ? part->GetElements() : nullptr;
                if (nodes)
                    total += Bytes(nodes->GetCoordinates(), 12) + Bytes(nodes->GetNodeIDs(), 4) +
                             Bytes(nodes->GetSourceIndices(), 4);
                if (elements)
                    total += Bytes(&elements->m_aiConnectivity, 4) +
                             Bytes(&elements->m_aiElementStart, 4) +
                             Bytes(elements->m_paiElementIDs, 4);
            }
        for (int r = 0; r < model->GetNumScalarResults(); ++r)
        {
            const BKDataScalarResult* result = model->GetScalarResultAt(r);
            for (int p = 0; result && p < result->GetNumParts(); ++p)
            {
                const BKDataPartScalarResult* part = result->GetPartResult(p);
                if (part)
                    total += Bytes(part->GetValues(), 4) + Bytes(part->GetNodeAverages(), 4);
            }
        }
    }
    return total;
}

void OpenAndLoadAllStates(benchmark::State& state, const std::string& path)
{
    if (path.empty())
    {
        state.SkipWithError("cannot generate the JRF file");
        return;
    }
    BKSetErrorReporting(false);
    BKInstallJRFInterface();
    double loaded = 0;
    double peak = 0;
    double lastState = 0;
    for (auto _ : state)
    {
        ResetPeak();
        const long before = StatusKB("VmRSS");
        BKDataManager manager(nullptr);
        BKDatabase* db = manager.AddCreateDatabaseFromFile(BKString(path.c_str()), -1, 0);
        if (!db || !db->Open(nullptr))
        {
            state.SkipWithError("opening failed");
            return;
        }
        BKIntArray states;
        db->GetMetaData()->GetStateIDs(states);
        BKIntPairArray scalars;
        scalars.Add(BKIntPair(1, -1));
        BKDataStateSpec spec;
        spec.m_paScalarResults = &scalars;
        // All states but the last, then the last alone.
        BKIntArray first, last;
        for (int i = 0; i < states.GetCount(); ++i)
            (i + 1 < states.GetCount() ? first : last).Add(states[i]);
        if (first.GetCount() > 0 && !db->AddStates(first, &spec, false, nullptr))
        {
            state.SkipWithError("loading failed");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        if (!db->AddStates(last, &spec, false, nullptr))
        {
            state.SkipWithError("loading failed");
            return;
        }
        lastState =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        loaded = LoadedBytes(*db);
        peak = static_cast<double>(StatusKB("VmHWM") - before) * 1024.0;
        benchmark::DoNotOptimize(db);
    }
    state.counters["loaded_MB"] = loaded / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_per_loaded"] = loaded > 0 ? peak / loaded : 0;
    state.counters["last_state_ms"] = lastState;
}

void BM_OpenAndLoadAllStates(benchmark::State& state)
{
    OpenAndLoadAllStates(state, jrfbench::BigFile());
}

void BM_OpenAndLoadPlate(benchmark::State& state)
{
    OpenAndLoadAllStates(state, jrfbench::PlateFile());
}

void BM_OpenAndLoadHexBlock(benchmark::State& state)
{
    OpenAndLoadAllStates(state, jrfbench::HexBlockFile());
}

void BM_FreadSameBytes(benchmark::State& state)
{
    jrfbench::FreadSameBytes(state, jrfbench::BigFile());
}
} // namespace

BENCHMARK(BM_OpenAndLoadAllStates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndLoadPlate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndLoadHexBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadSameBytes)->Unit(benchmark::kMillisecond);
