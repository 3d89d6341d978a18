// What the benchmarks that compare with VTK share: the legacy binary VTK file of the block
// they compare on (n^3 unit hexahedra on (n + 1)^3 nodes, x running fastest, with one
// point-data array), the timing of our side and the python helpers of the VTK side.
#pragma once

#include "JRFBenchFile.h"
#include "PeakMemory.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace vtkbench
{
// Medians over the runs: seconds, peak resident MB during the run and what the run added to
// the resident size before it.
struct Sample
{
    double seconds = 0.0;
    double peakMB = 0.0;
    double addedMB = 0.0;
};

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// One run of run(): its seconds, the peak resident MB during it and what it added.
template <class Run> Sample MeasureOnce(Run run)
{
    benchmem::ResetPeak();
    const long before = benchmem::StatusKB("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    run();
    Sample sample;
    sample.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sample.peakMB = benchmem::PeakMB();
    sample.addedMB = sample.peakMB - static_cast<double>(before) / 1024.0;
    return sample;
}

// The median of each figure.
inline Sample MedianOf(const std::vector<Sample>& samples)
{
    std::vector<double> figures[3];
    for (const Sample& s : samples)
    {
        figures[0].push_back(s.seconds);
        figures[1].push_back(s.peakMB);
        figures[2].push_back(s.addedMB);
    }
    return Sample{Median(figures[0]), Median(figures[1]), Median(figures[2])};
}

// Times run() alone, `runs` times; prepare() (untimed) comes before each.
template <class Prepare, class Run> Sample Measure(int runs, Prepare prepare, Run run)
{
    std::vector<Sample> samples;
    for (int r = 0; r < runs; ++r)
    {
        prepare();
        samples.push_back(MeasureOnce(run));
    }
    return MedianOf(samples);
}

// The python side's counterpart, put before each peer script: timed(make, runs) makes an
// algorithm with make() for every run and times its Update() alone; it gives the last
// algorithm and the medians of the seconds, the peak MB and the added MB.
constexpr const char* kPythonTiming = R"(
import statistics, sys, time
import vtk

def status(key):
    with open('/proc/self/status') as f:
        for line in f:
            if line.startswith(key + ':'):
                return int(line.split()[1]) / 1024.0
    return -1.0

def timed(make, runs):
    times, peaks, added = [], [], []
    for _ in range(runs):
        algorithm = make()
        with open('/proc/self/clear_refs', 'w') as f:
            f.write('5')
        before = status('VmRSS')
        start = time.perf_counter()
        algorithm.Update()
        times.append(time.perf_counter() - start)
        peaks.append(status('VmHWM'))
        added.append(peaks[-1] - before)
    return (algorithm, statistics.median(times), statistics.median(peaks),
            statistics.median(added))
)";

// Writes the peer script: kPythonTiming, then body.
inline bool WritePeerScript(const std::string& path, const char* body)
{
    FILE* script = fopen(path.c_str(), "wb");
    if (!script)
        return false;
    const bool written = fputs(kPythonTiming, script) >= 0 && fputs(body, script) >= 0;
    return fclose(script) == 0 && written;
}

// The files of a comparison, in a new temporary folder: the JRF file that `jrf` writes (its
// header written), the VTK file and the peer script (written here from its body), named
// after `base`.
struct PeerFiles
{
    std::string folder, jrfPath, vtkPath, scriptPath;
    FILE* jrf = nullptr;

    bool Make(const char* base, const char* scriptBody)
    {
        jrf = jrfbench::NewFile((std::string(base) + ".jrf").c_str(), jrfPath);
        if (!jrf)
            return false;
        folder = jrfPath.substr(0, jrfPath.rfind('/'));
        vtkPath = folder + "/" + base + ".vtk";
        scriptPath = folder + "/peer.py";
        return WritePeerScript(scriptPath, scriptBody);
    }
    // Removes the files and the folder, or with keep names the folder.
    void Finish(bool keep) const
    {
        if (keep)
        {
            printf("models in %s\n", folder.c_str());
            return;
        }
        for (const std::string& path : {jrfPath, vtkPath, scriptPath})
            remove(path.c_str());
        rmdir(folder.c_str());
    }
};

// Legacy VTK binary data is big-endian.
inline void PutBig(std::vector<char>& bytes, const void* value)
{
    uint32_t u;
    memcpy(&u, value, 4);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>(u >> shift));
}

// The block of n^3 unit cells: its node count, coordinate `axis` of a node and the eight
// zero-based corner nodes of cell e (jrfbench::kCornerOffset order).
inline int BlockNodes(int n)
{
    return (n + 1) * (n + 1) * (n + 1);
}

inline float BlockCoordinate(int n, int node, int axis)
{
    for (int a = 0; a < axis; ++a)
        node /= n + 1;
    return static_cast<float>(node % (n + 1));
}

inline void BlockCorners(int n, int e, int32_t corner[8])
{
    const int m = n + 1;
    const int x = e % n, y = e / n % n, z = e / (n * n);
    for (int c = 0; c < 8; ++c)
    {
        const int* o = jrfbench::kCornerOffset[c];
        corner[c] = x + o[0] + (y + o[1]) * m + (z + o[2]) * m * m;
    }
}

// The block's nodes, hexahedra and geometry into a JRF file.
inline void WriteJRFBlock(FILE* out, int n)
{
    jrfbench::WriteNodes(out, BlockNodes(n),
                         [n](int i, float p[3])
                         {
                             for (int axis = 0; axis < 3; ++axis)
                                 p[axis] = BlockCoordinate(n, i, axis);
                         });
    jrfbench::WriteHexahedra(out, n * n * n,
                             [n](int e, int32_t* node)
                             {
                                 BlockCorners(n, e, node);
                                 for (int c = 0; c < 8; ++c)
                                     ++node[c];
                             });
    jrfbench::WriteGeometry(out);
}

// The block of n^3 cells; arrayHeader is the point-data line ("SCALARS Distance float 1\n
// LOOKUP_TABLE default" or "VECTORS Velocity float"), components the floats per node and
// value(i, out) fills those of node i.
template <class Value>
bool WriteHexahedronBlock(const std::string& path, int n, const std::string& arrayHeader,
                          int components, Value value)
{
    const int nodes = BlockNodes(n), cells = n * n * n;
    std::vector<char> bytes;
    auto text = [&bytes](const std::string& s) { bytes.insert(bytes.end(), s.begin(), s.end()); };
    text("# vtk DataFile Version 3.0\nbenchmark block\nBINARY\n"
         "DATASET UNSTRUCTURED_GRID\nPOINTS " +
         std::to_string(nodes) + " float\n");
    for (int i = 0; i < nodes; ++i)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            const float c = BlockCoordinate(n, i, axis);
            PutBig(bytes, &c);
        }
    }
    text("\nCELLS " + std::to_string(cells) + " " + std::to_string(int64_t(cells) * 9) + "\n");
    const int32_t eight = 8, hexahedron = 12;
    int32_t corner[8];
    for (int e = 0; e < cells; ++e)
    {
        PutBig(bytes, &eight);
        BlockCorners(n, e, corner);
        for (const int32_t& c : corner)
            PutBig(bytes, &c);
    }
    text("\nCELL_TYPES " + std::to_string(cells) + "\n");
    for (int e = 0; e < cells; ++e)
        PutBig(bytes, &hexahedron);
    text("\nPOINT_DATA " + std::to_string(nodes) + "\n" + arrayHeader + "\n");
    std::vector<float> values(static_cast<size_t>(components));
    for (int i = 0; i < nodes; ++i)
    {
        value(i, values.data());
        for (const float& v : values)
            PutBig(bytes, &v);
    }
    text("\n");
    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return fclose(out) == 0 && written;
}
} // namespace vtkbench
