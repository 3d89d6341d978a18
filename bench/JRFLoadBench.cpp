// Opening the big binary JRF file through the data manager and loading every state with its
// geometry and scalar result, against reading the file's bytes with plain fread. Counters:
// the loaded data's own size and the peak memory the load took beyond what was in use
// before it (both in MB).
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

void BM_OpenAndLoadAllStates(benchmark::State& state)
{
    const std::string& path = jrfbench::BigFile();
    if (path.empty())
    {
        state.SkipWithError("cannot generate the JRF file");
        return;
    }
    BKSetErrorReporting(false);
    BKInstallJRFInterface();
    double loaded = 0;
    double peak = 0;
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
        if (!db->AddStates(states, &spec, false, nullptr))
        {
            state.SkipWithError("loading failed");
            return;
        }
        loaded = LoadedBytes(*db);
        peak = static_cast<double>(StatusKB("VmHWM") - before) * 1024.0;
        benchmark::DoNotOptimize(db);
    }
    state.counters["loaded_MB"] = loaded / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_per_loaded"] = loaded > 0 ? peak / loaded : 0;
}

void BM_FreadSameBytes(benchmark::State& state)
{
    jrfbench::FreadSameBytes(state);
}
} // namespace

BENCHMARK(BM_OpenAndLoadAllStates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadSameBytes)->Unit(benchmark::kMillisecond);
