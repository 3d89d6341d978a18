// Reading the blocks of a JRFx database: the grid of 10^6 nodes and 10^6 hexahedra of the JRF
// benchmarks (JRFBenchFile.h) with one nodal scalar, written as a Nodes, an Elements and a
// ResultValues block (data entries deflated, binary and text form, one database each).
// Times ReadBlock of each block (for the Elements block with GetFEMElements, as the reader
// builds a part) against BKZipArchive::ReadDataRaw of the same data entries in the same run,
// alternating which goes first. The counters give the means (for the Elements block also
// that of GetFEMElements alone), their ratio, the entries' unpacked size and the time the
// block's writer took.
#include "BKOArray.h"
#include "BKOFEMElements.h"
#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocks.h"
#include "BKOJRFxBlocksElements.h"
#include "BKOJRFxBlocksNodes.h"
#include "BKOJRFxBlocksResults.h"
#include "BKOJRFxDatabase.h"

#include "JRFBenchFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// The grid of the JRF benchmarks' big file: m^3 nodes, as many hexahedra wrapping around.
constexpr int kM = 100;
constexpr int kNodes = kM * kM * kM;
constexpr int kElements = kNodes;
constexpr int kHexahedron = 9;

double Millis(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The CPU time of this thread: on a shared machine the wall time also counts the time the
// thread waited for a core.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

struct Grid
{
    BKVectorArray nodes;
    BKIntArray connectivity; // 0-based
    BKFloatArray temperature;
    Grid()
    {
        nodes.Resize(kNodes, -1, true);
        for (int i = 0; i < kNodes; ++i)
            nodes.SetAt(i, float(i % kM), float(i / kM % kM), float(i / (kM * kM)));
        connectivity.Resize(8 * kElements, -1, true);
        for (int e = 0; e < kElements; ++e)
        {
            const int x = e % kM, y = e / kM % kM, z = e / (kM * kM);
            for (int c = 0; c < 8; ++c)
            {
                const int* o = jrfbench::kCornerOffset[c];
                connectivity[8 * e + c] =
                    (x + o[0]) % kM + (y + o[1]) % kM * kM + (z + o[2]) % kM * kM * kM;
            }
        }
        temperature.Resize(kNodes, -1, true);
        for (int i = 0; i < kNodes; ++i)
            temperature[i] = 1.0f + 0.001f * float(i % 1000);
    }
};

enum Kind
{
    kNodesBlock,
    kElementsBlock,
    kValuesBlock,
    kNumKinds
};
constexpr int kTypes[kNumKinds] = {JRFX_BT_NODES, JRFX_BT_ELEMENTS, JRFX_BT_RESULT_VALUES};

// The archive with database 1 (binary entries, folder DB1) and 2 (text, DB2), each holding
// block 1 of the three kinds; written once per process.
struct Archive
{
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("kav-jrfx-blocks-bench-" + std::to_string(getpid()) + ".jrfx");
    // Below 0 when the block could not be written.
    double writeMs[2][kNumKinds] = {};
    Archive()
    {
        const Grid grid;
        JRFxAccess access;
        if (!access.Open(BKString(path.c_str()), BKZipArchive::kCreate))
            std::abort();
        for (int text = 0; text < 2; ++text)
        {
            JRFxDatabase db(&access);
            const BKString folder = BKString::Formatted("DB%d", text + 1);
            db.SetID(text + 1);
            db.SetFolder(folder);
            db.SetTextDataMode(text == 1);
            const std::string document = "<Database ID=\"" + std::to_string(text + 1) +
                                         "\" Name=\"grid\" Folder=\"DB" +
                                         std::to_string(text + 1) + "\"/>\n";
            if (!db.CreateTOC() ||
                !access.WriteDataRaw(folder + BKString(u"\\Database.xml"), document.data(),
                                     document.size(), false))
                std::abort();
            db.SetStoreTOC(true);

            bool ok = false;
            auto start = std::chrono::steady_clock::now();
            {
                JRFxNodeBlock nodes(&db, 1);
                nodes.GetNodes() = grid.nodes;
                ok = nodes.WriteBlock();
            }
            writeMs[text][kNodesBlock] = ok ? Millis(start) : -1;

            start = std::chrono::steady_clock::now();
            {
                JRFxElementBlock elements(&db, 1);
                elements.SetNodeBlockID(1);
                JRFxElementGroup* group = elements.AddElementGroup(kHexahedron, kElements);
                if (group)
                    group->m_aiConnectivity = grid.connectivity;
                ok = group && elements.WriteBlock();
            }
            writeMs[text][kElementsBlock] = ok ? Millis(start) : -1;

            start = std::chrono::steady_clock::now();
            {
                JRFxResultValuesBlock values(&db, 1);
                values.SetMapToBlock(JRFX_BT_NODES, 1);
                values.SetNumDimensions(1);
                ok = values.SetScalarValues(grid.temperature) && values.WriteBlock();
            }
            writeMs[text][kValuesBlock] = ok ? Millis(start) : -1;
        }
        if (!access.Close())
            std::abort();
    }
    ~Archive()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

const Archive& TheArchive()
{
    static Archive archive;
    return archive;
}

// The data entries a block of the kind reads, as full archive names.
std::vector<BKString> DataEntries(const JRFxDatabase& db, const JRFxBlock& block, Kind kind,
                                  bool text)
{
    BKString name = block.GetXmlFileName();
    if (kind == kElementsBlock)
        name += BKString(u"-0001");
    name += BKString(text ? u".txt" : u".dat");
    return {db.GetEntryName(name)};
}

// One pass of what the reader does with the block: read, for elements build the element
// set (its time also added to femMs), free.
bool ReadOnce(JRFxBlock* block, Kind kind, double& femMs)
{
    if (!block->ReadBlock())
        return false;
    if (kind == kElementsBlock)
    {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<BKDataFEMElements> elements(
            static_cast<JRFxElementBlock*>(block)->GetFEMElements());
        femMs += Millis(start);
        if (!elements || elements->GetNumElements() != kElements)
            return false;
        benchmark::DoNotOptimize(elements->m_aiConnectivity.GetData());
    }
    block->FreeBlock();
    return true;
}

// arg 0: the block kind; arg 1: text entries.
void BM_ReadBlock(benchmark::State& state)
{
    const Kind kind = Kind(state.range(0));
    const int text = int(state.range(1));
    const Archive& archive = TheArchive();
    if (archive.writeMs[text][kind] < 0)
    {
        state.SkipWithError("the block could not be written");
        return;
    }
    JRFxAccess access;
    if (!access.Open(BKString(archive.path.c_str()), BKZipArchive::kReadOnly))
        std::abort();
    JRFxDatabase db(&access);
    if (!db.Parse(BKString::Formatted("DB%d\\Database.xml", text + 1), nullptr))
    {
        state.SkipWithError("the database does not parse");
        return;
    }
    JRFxBlock* block = db.FindBlock(kTypes[kind], 1);
    if (!block)
    {
        state.SkipWithError("no block");
        return;
    }
    const std::vector<BKString> entries = DataEntries(db, *block, kind, text == 1);
    double readMs = 0;
    double femMs = 0;
    double rawMs = 0;
    double readCpuMs = 0;
    double rawCpuMs = 0;
    double bytes = 0;
    bool rawFirst = true;
    for (auto _ : state)
    {
        const auto raw = [&]
        {
            const auto start = std::chrono::steady_clock::now();
            const double cpu = ThreadCpuMs();
            bytes = 0;
            for (const BKString& entry : entries)
            {
                int size = 0;
                uint8_t* data = access.ReadDataRaw(entry, &size);
                if (!data)
                    std::abort();
                benchmark::DoNotOptimize(data);
                std::free(data);
                bytes += size;
            }
            rawMs += Millis(start);
            rawCpuMs += ThreadCpuMs() - cpu;
        };
        if (rawFirst)
            raw();
        const auto start = std::chrono::steady_clock::now();
        const double cpu = ThreadCpuMs();
        if (!ReadOnce(block, kind, femMs))
        {
            state.SkipWithError("the block does not read");
            return;
        }
        readMs += Millis(start);
        readCpuMs += ThreadCpuMs() - cpu;
        if (!rawFirst)
            raw();
        rawFirst = !rawFirst;
    }
    const double n = double(state.iterations());
    state.counters["read_ms"] = readMs / n;
    state.counters["raw_ms"] = rawMs / n;
    if (kind == kElementsBlock)
        state.counters["fem_ms"] = femMs / n;
    state.counters["ratio"] = readMs / rawMs;
    state.counters["cpu_ratio"] = readCpuMs / rawCpuMs;
    state.counters["entry_MB"] = bytes / 1e6;
    state.counters["write_ms"] = archive.writeMs[text][kind];
}
BENCHMARK(BM_ReadBlock)
    ->ArgsProduct({{kNodesBlock, kElementsBlock, kValuesBlock}, {0, 1}})
    ->ArgNames({"block", "text"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);
} // namespace
