// Reading a JRFx archive: BKZipArchive::ReadVector of a 48 MB vector entry, deflated and
// deflated with AES-256, against a bare libzip zip_fread loop into one buffer on the same
// entry in the same run. Each iteration times both (in alternating order); the counters give
// the mean of each, their ratio and the sizes. The arrays allocate big blocks on huge pages
// (BKMallocLarge), which spares most page faults of a plain malloc; the peer is timed a
// second time into such a block ("libzip_large_ms", "ratio_large"), which shows what the
// archive layer itself costs over libzip.
// Also the digest of the archive signature over 256 MB against md5sum on the same bytes.
#include "BKOArray.h"
#include "BKODigitalSignature.h"
#include "BKOObject.h"
#include "BKOZipArchive.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kVectors = 4 * 1024 * 1024; // 48 MiB of x, y, z floats
constexpr const char* kEntry = "DATABASE1\\Nodes0001.dat";
constexpr const char* kPassword = "bench-password";

// Node coordinates of a curved plate of 2048 x 2048 nodes: smooth, as result files hold.
const BKVectorArray& Coordinates()
{
    static BKVectorArray vectors = []
    {
        BKVectorArray v;
        v.Resize(kVectors, -1, true);
        for (int i = 0; i < kVectors; ++i)
        {
            const float x = float(i % 2048) * 0.01f;
            const float y = float(i / 2048) * 0.01f;
            v.SetAt(i, x, y, 0.5f * std::sin(x) * std::cos(y));
        }
        return v;
    }();
    return vectors;
}

// A temporary folder of this process, removed at exit.
struct BenchFolder
{
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kav-jrfx-bench-" + std::to_string(getpid()));
    BenchFolder() { std::filesystem::create_directories(path); }
    ~BenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// The archive, written once per process.
const std::string& Archive(bool aes)
{
    static BenchFolder bench;
    static std::string paths[2];
    std::string& path = paths[aes ? 1 : 0];
    if (path.empty())
    {
        const std::filesystem::path& folder = bench.path;
        path = (folder / (aes ? "aes.jrfx" : "deflated.jrfx")).string();
        BKZipArchive zip;
        if (!zip.Open(BKString(path.c_str()), BKZipArchive::kCreate) ||
            (aes && !zip.SetPassword(BKString(kPassword))) ||
            !zip.WriteDataVector(BKString(kEntry), Coordinates()) || !zip.Close())
            std::abort();
    }
    return path;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The peer: zip_fopen_index and a zip_fread loop into one malloc'd buffer of the entry's size.
size_t BareRead(zip_t* za, zip_int64_t index, zip_uint64_t size, bool large)
{
    auto* buffer = static_cast<char*>(large ? BKMallocLarge(size) : std::malloc(size));
    zip_file_t* file = zip_fopen_index(za, zip_uint64_t(index), 0);
    size_t done = 0;
    while (file && done < size)
    {
        const zip_int64_t got = zip_fread(file, buffer + done, size - done);
        if (got <= 0)
            break;
        done += size_t(got);
    }
    if (file)
        zip_fclose(file);
    benchmark::DoNotOptimize(buffer);
    std::free(buffer);
    return done;
}

void ReadVectorAgainstLibzip(benchmark::State& state, bool aes)
{
    const std::string& path = Archive(aes);
    BKZipArchive ours;
    if (!ours.Open(BKString(path.c_str()), BKZipArchive::kReadOnly) ||
        (aes && !ours.SetPassword(BKString(kPassword))))
    {
        state.SkipWithError("cannot open the archive");
        return;
    }
    int error = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!za)
    {
        state.SkipWithError("libzip cannot open the archive");
        return;
    }
    if (aes)
        zip_set_default_password(za, kPassword);
    std::string stored = kEntry;
    for (char& c : stored)
        c = c == '\\' ? '/' : c;
    const zip_int64_t index = zip_name_locate(za, stored.c_str(), ZIP_FL_NOCASE);
    zip_stat_t st;
    zip_stat_index(za, zip_uint64_t(index), 0, &st);

    double oursTime = 0, peerTime = 0, largeTime = 0;
    int64_t runs = 0;
    for (auto _ : state)
    {
        for (int pass = 0; pass < 2; ++pass)
        {
            const bool peerFirst = (runs & 1) != 0;
            const auto start = std::chrono::steady_clock::now();
            if ((pass == 0) == peerFirst)
            {
                if (BareRead(za, index, st.size, false) != st.size)
                    state.SkipWithError("libzip read failed");
                const auto middle = std::chrono::steady_clock::now();
                peerTime += Seconds(middle - start);
                if (BareRead(za, index, st.size, true) != st.size)
                    state.SkipWithError("libzip read failed");
                largeTime += Seconds(std::chrono::steady_clock::now() - middle);
            }
            else
            {
                BKVectorArray vectors;
                if (!ours.ReadVector(BKString(kEntry), &vectors) || vectors.GetCount() != kVectors)
                    state.SkipWithError("ReadVector failed");
                benchmark::DoNotOptimize(vectors.GetData());
                oursTime += Seconds(std::chrono::steady_clock::now() - start);
            }
        }
        ++runs;
    }
    zip_discard(za);
    if (runs == 0)
        return;
    state.counters["ours_ms"] = 1000.0 * oursTime / double(runs);
    state.counters["libzip_ms"] = 1000.0 * peerTime / double(runs);
    state.counters["ratio"] = peerTime > 0 ? oursTime / peerTime : 0;
    state.counters["libzip_large_ms"] = 1000.0 * largeTime / double(runs);
    state.counters["ratio_large"] = largeTime > 0 ? oursTime / largeTime : 0;
    state.counters["entry_MB"] = double(st.size) / 1e6;
    state.counters["stored_MB"] = double(st.comp_size) / 1e6;
    state.counters["ours_out_MB"] = double(kVectors) * 12 / 1e6;
}

void BM_ReadVectorDeflated(benchmark::State& state)
{
    ReadVectorAgainstLibzip(state, false);
}
BENCHMARK(BM_ReadVectorDeflated)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_ReadVectorAes(benchmark::State& state)
{
    ReadVectorAgainstLibzip(state, true);
}
BENCHMARK(BM_ReadVectorAes)->Unit(benchmark::kMillisecond)->MinTime(3);
// The archive signature's digest: BKODigitalSignature over 256 MB against md5sum over the
// same bytes (a file in the page cache, so md5sum's time is its reading from the cache and
// its digest), in alternating order. The counters give both means, their ratio and whether
// the two digests agree.
void BM_DigitalSignatureAgainstMd5sum(benchmark::State& state)
{
    static BenchFolder bench;
    const size_t size = size_t(256) << 20;
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 131 + i / 4096);
    const std::string path = (bench.path / "signed.bin").string();
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(size));
        if (!out)
        {
            state.SkipWithError("cannot write the input file");
            return;
        }
    }
    const std::string command = "md5sum '" + path + "'";
    double oursTime = 0, peerTime = 0;
    bool agree = true;
    int64_t runs = 0;
    for (auto _ : state)
    {
        std::string ours, theirs;
        for (int pass = 0; pass < 2; ++pass)
        {
            const bool peerFirst = (runs & 1) != 0;
            const auto start = std::chrono::steady_clock::now();
            if ((pass == 0) == peerFirst)
            {
                char line[128] = {};
                FILE* pipe = popen(command.c_str(), "r");
                if (!pipe || !std::fgets(line, sizeof(line), pipe))
                    state.SkipWithError("md5sum failed");
                if (pipe)
                    pclose(pipe);
                peerTime += Seconds(std::chrono::steady_clock::now() - start);
                theirs.assign(line, 32);
                for (char& c : theirs)
                    c = char(std::toupper(static_cast<unsigned char>(c)));
            }
            else
            {
                BKODigitalSignature digest;
                digest.Update(bytes.data(), int(size));
                BKString text = digest.GetDigest(BKString());
                oursTime += Seconds(std::chrono::steady_clock::now() - start);
                ours = text.GetAscii();
            }
        }
        agree = agree && ours == theirs;
        ++runs;
    }
    std::remove(path.c_str());
    if (runs == 0)
        return;
    state.counters["ours_ms"] = 1000.0 * oursTime / double(runs);
    state.counters["md5sum_ms"] = 1000.0 * peerTime / double(runs);
    state.counters["ratio"] = peerTime > 0 ? oursTime / peerTime : 0;
    state.counters["input_MB"] = double(size) / 1e6;
    state.counters["digests_agree"] = agree ? 1 : 0;
}
BENCHMARK(BM_DigitalSignatureAgainstMd5sum)->Unit(benchmark::kMillisecond)->MinTime(5);
} // namespace
