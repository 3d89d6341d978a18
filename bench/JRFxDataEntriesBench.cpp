// Reading the data entries of a JRFx database: JRFxDatabase::ReadDataVector and ReadDataInt
// of 10^6 vectors and 8 x 10^6 ints (a hexahedron connectivity), in text and binary form,
// against BKZipArchive::ReadDataRaw of the same entry in the same run (the unpack alone).
// Also the time the writers take.
#include "BKOArray.h"
#include "BKOJRFxAccess.h"
#include "BKOJRFxDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
constexpr int kVectors = 1000 * 1000;
constexpr int kInts = 8 * 1000 * 1000;

// The vectors form a 1000 x 1000 sheet with 0.01 spacing and a wavy height: i = 2345 gives x =
// 3.45 and y = 0.02. The ints come in groups of eight whose corners lie 1001 apart: i = 17 is
// corner 1 of group 2, so 2 + 1001 = 1003. The largest is 999999 + 7007 = 1007006.
struct Data
{
    BKVectorArray vectors;
    BKIntArray ints;
    Data()
    {
        vectors.Resize(kVectors, -1, true);
        for (int i = 0; i < kVectors; ++i)
        {
            const float x = float(i % 1000) * 0.01f;
            const float y = float(i / 1000) * 0.01f;
            vectors.SetAt(i, x, y, 0.5f * std::sin(x) * std::cos(y));
        }
        ints.Resize(kInts, -1, true);
        for (int i = 0; i < kInts; ++i)
            ints[i] = (i / 8) + (i % 8) * 1001;
    }
};

const Data& TheData()
{
    static Data data;
    return data;
}

struct Archive
{
    // The process id keeps benchmark processes running at the same time from writing to one
    // another's file.
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("kav-jrfx-data-bench-" + std::to_string(getpid()) + ".jrfx");
    double writeTextMs = 0;
    double writeBinaryMs = 0;
    Archive()
    {
        JRFxAccess access;
        if (!access.Open(BKString(path.c_str()), BKZipArchive::kCreate))
            std::abort();
        JRFxDatabase db(&access);
        db.SetFolder(BKString(u"DB"));
        // Both passes use the names v and i in one folder; the mode set here decides which form is
        // written, and the benchmark then picks a form by its .txt or .dat ending.
        for (bool text : {true, false})
        {
            db.SetTextDataMode(text);
            const auto start = std::chrono::steady_clock::now();
            if (!db.WriteDataVector(BKString(u"v"), TheData().vectors) ||
                !db.WriteDataInt(BKString(u"i"), TheData().ints, 1))
                std::abort();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            (text ? writeTextMs : writeBinaryMs) = ms;
        }
        // The archive must be closed before a benchmark opens the same path for reading.
        if (!access.Close())
            std::abort();
    }
    ~Archive()
    {
        // With an error code the removal reports failure without throwing, which a destructor must
        // not do.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

const Archive& TheArchive()
{
    static Archive archive;
    return archive;
}

double Millis(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// arg 0: vectors, 1: ints; arg 1: text.
void BM_ReadDataEntry(benchmark::State& state)
{
    const bool ints = state.range(0) == 1;
    const bool text = state.range(1) == 1;
    const Archive& archive = TheArchive();
    JRFxAccess access;
    if (!access.Open(BKString(archive.path.c_str()), BKZipArchive::kReadOnly))
        std::abort();
    JRFxDatabase db(&access);
    db.SetFolder(BKString(u"DB"));
    // ReadDataInt and ReadDataVector take the name relative to the folder set above, while
    // ReadDataRaw needs the folder in front: binary ints are i.dat for the first two and DB\i.dat
    // for the last.
    const BKString name = BKString(ints ? u"i" : u"v") + BKString(text ? u".txt" : u".dat");
    const BKString entry = BKString(u"DB\\") + name;
    double readMs = 0;
    double rawMs = 0;
    int size = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        uint8_t* raw = access.ReadDataRaw(entry, &size);
        rawMs += Millis(start);
        benchmark::DoNotOptimize(raw);
        // Freed after rawMs is taken, so the release is not counted in the unpack time.
        std::free(raw);
        start = std::chrono::steady_clock::now();
        bool ok = false;
        if (ints)
        {
            // The array lives only in this scope, so readMs includes allocating and releasing it.
            BKIntArray data;
            ok = db.ReadDataInt(name, &data, kInts);
        }
        else
        {
            BKVectorArray data;
            ok = db.ReadDataVector(name, &data, kVectors);
        }
        readMs += Millis(start);
        if (!ok)
            std::abort();
    }
    const double n = double(state.iterations());
    state.counters["read_ms"] = readMs / n;
    state.counters["raw_ms"] = rawMs / n;
    // Both sums cover the same iterations, so this equals the ratio of the means: 500 ms over 100
    // ms gives 5.
    state.counters["ratio"] = readMs / rawMs;
    state.counters["entry_MB"] = size / 1e6;
    state.counters["write_ms"] = text ? archive.writeTextMs : archive.writeBinaryMs;
}
BENCHMARK(BM_ReadDataEntry)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"ints", "text"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
} // namespace
