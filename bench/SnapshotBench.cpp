// The command-line snapshot of three models, timed against F3D rendering the identical mesh
// and field from a legacy VTK file, both at 1024 x 768 under the same X server: a generated
// block of 10^6 hexahedra, a generated plate of 10^6 quadrilaterals with two states, and the
// small hexahedron example of examples/. Each program runs as a subprocess, the two in turn;
// the table gives the median wall time and the median peak resident memory (the child's
// ru_maxrss from wait4) of a few runs, and the median of the pairs' ratios. The block is
// also written as a JRFx file (binary entries, deflated, unsigned), whose snapshot is timed
// against the snapshot of the block's JRF file in the same way.
//
// SnapshotBench [--runs N] [--kavprim PATH] [--keep] [--formats-only] [--big]
// --formats-only runs only the JRFx and JRF snapshots of the block. --big adds the block of
// 10^7 hexahedra (215^3, a JRF file of about 760 MB, its VTK twin about 560 MB) after the
// block of 10^6 and prints how KavPrim's wall time grows from the one to the other.
// Beside F3D on the example it also runs SnapshotFloor, the least any snapshot through Qt
// widgets and the software driver costs (no model, none of KavPrim), as the floor of the
// example's figures.
// With DISPLAY unset the bench starts an Xvfb of its own for the runs; --keep leaves the
// models, the last images and the logs in the temporary folder for a look.
#include "ExampleModels.h"
#include "JRFBenchFile.h"
#include "JRFxBenchFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef KAV_PRIM_PATH
#define KAV_PRIM_PATH "app/KavPrim"
#endif
#ifndef KAV_EXAMPLES_PATH
#define KAV_EXAMPLES_PATH "examples"
#endif
#ifndef KAV_SNAPSHOT_FLOOR_PATH
#define KAV_SNAPSHOT_FLOOR_PATH "bench/SnapshotFloor"
#endif

namespace
{
// A structured mesh of unit cells, nodes numbered x fastest: an n x n x n block of
// hexahedra or an n x n plate of quadrilaterals in z = 0, with a nodal scalar per state.
struct GridModel
{
    int n = 0;
    int dimensions = 3;
    int states = 1;
    float (*scalar)(const GridModel&, int state, int node) = nullptr;

    // The binary element type code and the corner count.
    int TypeCode() const { return dimensions == 3 ? 9 : 5; }
    int CornerCount() const { return dimensions == 3 ? 8 : 4; }
    int VTKCellType() const { return dimensions == 3 ? 12 : 9; }
    int Nodes() const { return Power(n + 1); }
    int Elements() const { return Power(n); }
    float Coordinate(int node, int axis) const
    {
        if (axis >= dimensions)
            return 0.0f;
        int v = node;
        for (int a = 0; a < axis; ++a)
            v /= n + 1;
        return static_cast<float>(v % (n + 1));
    }
    float Scalar(int state, int node) const { return scalar(*this, state, node); }
    // The 0-based corner nodes of element e, in the order both file formats use.
    void Corners(int e, int32_t corner[8]) const
    {
        const int m = n + 1;
        const int x = e % n, y = e / n % n, z = dimensions == 3 ? e / (n * n) : 0;
        for (int c = 0; c < CornerCount(); ++c)
        {
            const int* o = jrfbench::kCornerOffset[c];
            corner[c] = x + o[0] + (y + o[1]) * m + (z + o[2]) * m * m;
        }
    }

private:
    int Power(int base) const { return dimensions == 3 ? base * base * base : base * base; }
};

// The distance from the origin over the block's edge: the fringe spans the colour range.
float BlockScalar(const GridModel& model, int, int node)
{
    const float x = model.Coordinate(node, 0), y = model.Coordinate(node, 1),
                z = model.Coordinate(node, 2);
    return std::sqrt(x * x + y * y + z * z) / static_cast<float>(model.n);
}

// Waves across the plate that move from one state to the next.
float PlateScalar(const GridModel& model, int state, int node)
{
    const float x = model.Coordinate(node, 0), y = model.Coordinate(node, 1);
    const float k = 12.0f / static_cast<float>(model.n);
    return std::sin(k * x + 0.5f * static_cast<float>(state)) * std::cos(k * y);
}

// The example's own temperature, so that the twin holds the field the example shows.
float ExampleScalar(const GridModel&, int state, int node)
{
    return kavexamples::HexTemperature(state, node);
}

bool WriteJRF(const GridModel& model, const std::string& path)
{
    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        return false;
    jrfbench::WriteHeader(out);
    jrfbench::WriteNodes(out, model.Nodes(),
                         [&model](int i, float p[3])
                         {
                             for (int axis = 0; axis < 3; ++axis)
                                 p[axis] = model.Coordinate(i, axis);
                         });
    jrfbench::WriteElements(out, "solid", model.TypeCode(), model.CornerCount(), model.Elements(),
                            [&model](int e, int32_t* node)
                            {
                                model.Corners(e, node);
                                for (int c = 0; c < model.CornerCount(); ++c)
                                    ++node[c]; // 1-based
                            });
    jrfbench::WriteGeometry(out);
    jrfbench::WriteNodalSteps(out, "Temperature", model.states, model.Nodes(),
                              [&model](int s, int i) { return model.Scalar(s, i); });
    return !jrfbench::Finish(out, path).empty();
}

// Legacy VTK binary data is big-endian whatever the machine. Written through a buffer of
// its own, so that the 10^7-element model is never held whole.
class BigEndianWriter
{
public:
    explicit BigEndianWriter(FILE* out) : m_out(out) {}
    ~BigEndianWriter() { Flush(); }
    void Int(int32_t v)
    {
        uint32_t u;
        memcpy(&u, &v, 4);
        Put(u);
    }
    void Float(float v)
    {
        uint32_t u;
        memcpy(&u, &v, 4);
        Put(u);
    }
    void Text(const std::string& text)
    {
        Flush();
        m_ok = m_ok && fwrite(text.data(), 1, text.size(), m_out) == text.size();
    }
    // Whether every byte so far was written.
    bool Flush()
    {
        m_ok = m_ok && fwrite(m_bytes.data(), 1, m_bytes.size(), m_out) == m_bytes.size();
        m_bytes.clear();
        return m_ok;
    }

private:
    static constexpr size_t kBufferBytes = size_t(1) << 20;
    void Put(uint32_t u)
    {
        const char b[4] = {static_cast<char>(u >> 24), static_cast<char>(u >> 16),
                           static_cast<char>(u >> 8), static_cast<char>(u)};
        m_bytes.insert(m_bytes.end(), b, b + 4);
        if (m_bytes.size() >= kBufferBytes)
            Flush();
    }
    FILE* m_out;
    bool m_ok = true;
    std::vector<char> m_bytes;
};

// The mesh and the first state's field as a legacy VTK file.
bool WriteVTK(const GridModel& model, const std::string& path)
{
    const int nodes = model.Nodes(), cells = model.Elements(), corners = model.CornerCount();
    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        return false;
    bool written;
    {
        BigEndianWriter w(out);
        w.Text("# vtk DataFile Version 3.0\nsnapshot benchmark model\nBINARY\n"
               "DATASET UNSTRUCTURED_GRID\nPOINTS " +
               std::to_string(nodes) + " float\n");
        for (int i = 0; i < nodes; ++i)
            for (int axis = 0; axis < 3; ++axis)
                w.Float(model.Coordinate(i, axis));
        w.Text("\nCELLS " + std::to_string(cells) + " " +
               std::to_string(static_cast<int64_t>(cells) * (corners + 1)) + "\n");
        int32_t corner[8];
        for (int e = 0; e < cells; ++e)
        {
            model.Corners(e, corner);
            w.Int(corners);
            for (int c = 0; c < corners; ++c)
                w.Int(corner[c]);
        }
        w.Text("\nCELL_TYPES " + std::to_string(cells) + "\n");
        for (int e = 0; e < cells; ++e)
            w.Int(model.VTKCellType());
        w.Text("\nPOINT_DATA " + std::to_string(nodes) +
               "\nSCALARS Temperature float 1\nLOOKUP_TABLE default\n");
        for (int i = 0; i < nodes; ++i)
            w.Float(model.Scalar(1, i));
        w.Text("\n");
        written = w.Flush();
    }
    return fclose(out) == 0 && written;
}

// A program that runs longer than this counts as hung and is killed.
constexpr double kTimeLimitSeconds = 300.0;

struct RunResult
{
    bool ok = false;
    std::string failure; // why the run does not count, with the program's own last words
    double seconds = 0.0;
    double peakMiB = 0.0;
};

std::string Tail(const std::string& path, size_t limit)
{
    std::string text;
    if (FILE* in = fopen(path.c_str(), "rb"))
    {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, in)) > 0)
        {
            text.append(buffer, got);
            if (text.size() > 2 * limit)
                text.erase(0, text.size() - limit);
        }
        fclose(in);
    }
    if (text.size() > limit)
        text.erase(0, text.size() - limit);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Runs argv with its output into logPath and waits for it; the run counts when the program
// exits 0 and leaves a non-empty output file.
RunResult Run(const std::vector<std::string>& argv, const std::string& output,
              const std::string& logPath)
{
    RunResult result;
    remove(output.c_str());
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
    {
        result.failure = std::string("cannot start: ") + strerror(errno);
        return result;
    }
    if (pid == 0)
    {
        const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0)
        {
            dup2(log, 1);
            dup2(log, 2);
            close(log);
        }
        execv(args[0], args.data());
        fprintf(stderr, "cannot run %s: %s\n", args[0], strerror(errno));
        _exit(127);
    }

    int status = 0;
    struct rusage usage = {};
    pid_t done;
    bool killed = false;
    while ((done = wait4(pid, &status, WNOHANG, &usage)) == 0)
    {
        const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
        if (!killed && waited.count() > kTimeLimitSeconds)
        {
            kill(pid, SIGKILL);
            killed = true;
        }
        usleep(1000);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    result.seconds = elapsed.count();
    result.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;

    struct stat info;
    if (done < 0)
        result.failure = std::string("lost the child: ") + strerror(errno);
    else if (killed)
        result.failure =
            "killed after " + std::to_string(static_cast<int>(kTimeLimitSeconds)) + " s";
    else if (WIFSIGNALED(status))
        result.failure = "died of signal " + std::to_string(WTERMSIG(status));
    else if (WEXITSTATUS(status) != 0)
        result.failure = "exit code " + std::to_string(WEXITSTATUS(status));
    else if (stat(output.c_str(), &info) != 0 || info.st_size == 0)
        result.failure = "wrote no image " + output;
    else
        result.ok = true;
    if (!result.ok)
    {
        const std::string said = Tail(logPath, 600);
        if (!said.empty())
            result.failure += ":\n    " + said;
    }
    return result;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

// One program's command for a model, its image and log; an empty argv skips it.
struct Contender
{
    std::vector<std::string> argv;
    std::string image, log;
    RunResult result;
};

struct Comparison
{
    Contender ours, theirs;
    // Medians of the pairs' ratios, ours over theirs; 0 without pairs.
    double wallRatio = 0.0, memoryRatio = 0.0;
};

// Runs both programs in turn, ours then theirs, so that a drift of the machine's speed
// touches both of a pair alike; each gets the medians of its runs, or its first failure,
// and the comparison the medians of the pairs' ratios.
void Measure(Comparison& c, int runs)
{
    Contender* both[2] = {&c.ours, &c.theirs};
    std::vector<double> seconds[2], peaks[2], wallRatios, memoryRatios;
    for (Contender* who : both)
        who->result.ok = !who->argv.empty();
    for (int r = 0; r < runs; ++r)
    {
        for (int k = 0; k < 2; ++k)
        {
            Contender& who = *both[k];
            if (!who.result.ok)
                continue;
            const RunResult run = Run(who.argv, who.image, who.log);
            if (!run.ok)
            {
                who.result = run;
                continue;
            }
            seconds[k].push_back(run.seconds);
            peaks[k].push_back(run.peakMiB);
        }
        if (c.ours.result.ok && c.theirs.result.ok)
        {
            wallRatios.push_back(seconds[0].back() / seconds[1].back());
            memoryRatios.push_back(peaks[0].back() / peaks[1].back());
        }
    }
    for (int k = 0; k < 2; ++k)
    {
        if (!both[k]->result.ok)
            continue;
        both[k]->result.seconds = Median(seconds[k]);
        both[k]->result.peakMiB = Median(peaks[k]);
    }
    const bool paired = c.ours.result.ok && c.theirs.result.ok;
    c.wallRatio = paired ? Median(wallRatios) : 0.0;
    c.memoryRatio = paired ? Median(memoryRatios) : 0.0;
}

std::string FindOnPath(const char* program)
{
    const char* path = getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/bin:/bin";
    size_t begin = 0;
    while (begin <= dirs.size())
    {
        size_t end = dirs.find(':', begin);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string dir = end > begin ? dirs.substr(begin, end - begin) : ".";
        const std::string candidate = dir + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        begin = end + 1;
    }
    return {};
}

// An Xvfb of the bench's own, on the first free display it reports back.
class OwnXServer
{
public:
    bool Start(std::string& error)
    {
        const std::string xvfb = FindOnPath("Xvfb");
        if (xvfb.empty())
        {
            error = "DISPLAY is not set and Xvfb is not on PATH";
            return false;
        }
        int fds[2];
        if (pipe(fds) != 0)
        {
            error = std::string("pipe: ") + strerror(errno);
            return false;
        }
        fflush(stdout);
        m_pid = fork();
        if (m_pid == 0)
        {
            close(fds[0]);
            const int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0)
            {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            const std::string fd = std::to_string(fds[1]);
            execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (m_pid < 0)
        {
            close(fds[0]);
            error = std::string("cannot start Xvfb: ") + strerror(errno);
            return false;
        }
        // Xvfb writes the display number and a newline once it accepts clients.
        std::string number;
        char c;
        while (number.size() < 16 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        {
            error = "Xvfb did not report a display";
            return false;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }
    ~OwnXServer()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = -1;
};

std::string Figures(const RunResult& r)
{
    char text[64];
    if (!r.ok)
        return "         n/a          n/a";
    snprintf(text, sizeof text, "%10.3f s %8.1f MiB", r.seconds, r.peakMiB);
    return text;
}

std::string Ratio(double ratio)
{
    if (ratio <= 0.0)
        return "   n/a";
    char text[32];
    snprintf(text, sizeof text, "%6.2f", ratio);
    return text;
}

// The model as a JRFx file with one state per state of the model.
bool WriteJRFx(const GridModel& model, const std::string& path)
{
    jrfxbench::Grid grid;
    grid.m = model.n + 1;
    grid.n = model.n;
    grid.steps = model.states;
    grid.value = [&model](int s, int i) { return model.Scalar(s, i); };
    return model.dimensions == 3 && jrfxbench::WriteGridJRFx(path, grid, false);
}

struct Options
{
    int runs = 3;
    std::string kavPrim = KAV_PRIM_PATH;
    bool keep = false;
    bool formatsOnly = false;
    bool big = false;
};

bool ParseArguments(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
        {
            char* end = nullptr;
            errno = 0;
            const long n = strtol(argv[++i], &end, 10);
            if (errno != 0 || *end != '\0' || n < 1 || n > 100)
            {
                fprintf(stderr, "--runs wants a number from 1 to 100, not '%s'\n", argv[i]);
                return false;
            }
            options.runs = static_cast<int>(n);
        }
        else if (arg == "--kavprim" && i + 1 < argc)
            options.kavPrim = argv[++i];
        else if (arg == "--keep")
            options.keep = true;
        else if (arg == "--formats-only")
            options.formatsOnly = true;
        else if (arg == "--big")
            options.big = true;
        else
        {
            fprintf(stderr,
                    "usage: %s [--runs N] [--kavprim PATH] [--keep] [--formats-only] [--big]\n",
                    argv[0]);
            return false;
        }
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseArguments(argc, argv, options))
        return 2;
    const int runs = options.runs;
    const std::string& kavPrim = options.kavPrim;
    const bool keep = options.keep;
    const bool formatsOnly = options.formatsOnly;

    OwnXServer xserver;
    const char* display = getenv("DISPLAY");
    const bool own = !display || !*display;
    if (own)
    {
        std::string error;
        if (!xserver.Start(error))
        {
            fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    printf("X display %s%s, %d runs each, medians\n", getenv("DISPLAY"),
           own ? " (Xvfb of the bench)" : "", runs);

    const std::string f3d = formatsOnly ? std::string() : FindOnPath("f3d");
    if (f3d.empty() && !formatsOnly)
        printf("F3D: f3d is not on PATH (Debian package f3d, tools/setup --bench); its runs are "
               "skipped\n");
    const bool haveOurs = access(kavPrim.c_str(), X_OK) == 0;
    if (!haveOurs)
        printf("KavPrim: no program at %s (build it, or give --kavprim PATH); its runs are "
               "skipped\n",
               kavPrim.c_str());

    const char* base = getenv("TMPDIR");
    std::string dir = std::string(base && *base ? base : "/tmp") + "/kavsnapbench-XXXXXX";
    if (!mkdtemp(dir.data()))
    {
        fprintf(stderr, "cannot make a temporary folder %s: %s\n", dir.c_str(), strerror(errno));
        return 1;
    }
    std::vector<std::string> written;

    // The example is the committed file; the bench writes the other models and every twin.
    struct Row
    {
        const char* name;
        GridModel model;
        std::string jrf;
        Comparison comparison;
    };
    std::vector<Row> rows = {
        {"block", GridModel{100, 3, 1, BlockScalar}, {}, {}},
        {"plate", GridModel{1000, 2, 2, PlateScalar}, {}, {}},
        {"example",
         GridModel{kavexamples::kHexCells, 3, 1, ExampleScalar},
         KAV_EXAMPLES_PATH "/hexblock.jrf",
         {}},
    };
    if (formatsOnly)
        rows.resize(1);
    else if (options.big)
        rows.insert(rows.begin() + 1, Row{"bigblock", GridModel{215, 3, 1, BlockScalar}, {}, {}});
    // Every model is written and flushed to the disk before the first run, so that no run of
    // either program competes with the writing back of files just generated.
    bool generated = true;
    for (Row& row : rows)
    {
        const std::string stem = dir + "/" + row.name;
        const std::string vtk = stem + ".vtk";
        Comparison& c = row.comparison;
        c.ours.image = stem + "-kav.jpg";
        c.theirs.image = stem + "-f3d.png";
        c.ours.log = stem + "-kav.log";
        c.theirs.log = stem + "-f3d.log";
        written.insert(written.end(),
                       {vtk, c.ours.image, c.theirs.image, c.ours.log, c.theirs.log});
        if (row.jrf.empty())
        {
            row.jrf = stem + ".jrf";
            written.push_back(row.jrf);
            generated = WriteJRF(row.model, row.jrf);
        }
        if (!generated || !WriteVTK(row.model, vtk))
        {
            fprintf(stderr, "cannot write the %s model into %s\n", row.name, dir.c_str());
            generated = false;
            break;
        }
        if (haveOurs && !formatsOnly)
            c.ours.argv = {kavPrim, row.jrf, "-snapshot", c.ours.image};
        if (!f3d.empty())
            c.theirs.argv = {f3d,
                             "--output=" + c.theirs.image,
                             "--resolution=1024,768",
                             "--scalars=Temperature",
                             "--bar",
                             "--dry-run",
                             vtk};
    }
    sync();
    for (Row& row : rows)
    {
        if (!generated)
            break;
        Comparison& c = row.comparison;
        Measure(c, runs);
        if (haveOurs && !c.ours.result.ok)
            printf("KavPrim on the %s model: %s\n", row.name, c.ours.result.failure.c_str());
        if (!f3d.empty() && !c.theirs.result.ok)
            printf("F3D on the %s model: %s\n", row.name, c.theirs.result.failure.c_str());
    }

    // The floor against F3D on the example, paired like the rows.
    Comparison floor;
    const std::string floorProgram = KAV_SNAPSHOT_FLOOR_PATH;
    const bool haveFloor = !formatsOnly && access(floorProgram.c_str(), X_OK) == 0;
    if (generated && haveFloor && !f3d.empty())
    {
        const Row& example = rows.back();
        const std::string stem = dir + "/floor";
        floor.ours.image = stem + ".ppm";
        floor.ours.log = stem + ".log";
        floor.theirs.image = example.comparison.theirs.image;
        floor.theirs.log = dir + "/floor-f3d.log";
        written.insert(written.end(), {floor.ours.image, floor.ours.log, floor.theirs.log});
        floor.ours.argv = {floorProgram, floor.ours.image};
        floor.theirs.argv = example.comparison.theirs.argv;
        Measure(floor, runs);
        if (!floor.ours.result.ok)
            printf("SnapshotFloor: %s\n", floor.ours.result.failure.c_str());
    }

    // The block as a JRFx file against its JRF file, both through KavPrim.
    Comparison formats;
    if (generated && haveOurs)
    {
        const Row& block = rows[0];
        const std::string stem = dir + "/" + block.name;
        const std::string jrfx = stem + ".jrfx";
        formats.ours.image = stem + "-jrfx.jpg";
        formats.theirs.image = stem + "-jrf.jpg";
        formats.ours.log = stem + "-jrfx.log";
        formats.theirs.log = stem + "-jrf.log";
        written.insert(written.end(), {jrfx, formats.ours.image, formats.theirs.image,
                                       formats.ours.log, formats.theirs.log});
        if (!WriteJRFx(block.model, jrfx))
        {
            fprintf(stderr, "cannot write the %s model as JRFx into %s\n", block.name, dir.c_str());
            generated = false;
        }
        else
        {
            sync();
            formats.ours.argv = {kavPrim, jrfx, "-snapshot", formats.ours.image};
            formats.theirs.argv = {kavPrim, block.jrf, "-snapshot", formats.theirs.image};
            Measure(formats, runs);
            if (!formats.ours.result.ok)
                printf("KavPrim on the %s model as JRFx: %s\n", block.name,
                       formats.ours.result.failure.c_str());
            if (!formats.theirs.result.ok)
                printf("KavPrim on the %s model as JRF: %s\n", block.name,
                       formats.theirs.result.failure.c_str());
        }
    }
    if (keep)
        printf("models, images and the last logs kept in %s\n", dir.c_str());
    else
    {
        for (const std::string& path : written)
            remove(path.c_str());
        rmdir(dir.c_str());
    }
    if (!generated)
        return 1;

    printf("\n%-8s %9s %-14s %9s %26s %26s %6s %6s\n", "model", "elements", "", "nodes",
           "KavPrim: wall, peak", "F3D: wall, peak", "wall", "memory");
    for (const Row& row : rows)
        printf("%-8s %9d %-14s %9d %26s %26s %6s %6s\n", row.name, row.model.Elements(),
               row.model.dimensions == 3 ? "hexahedra" : "quadrilaterals", row.model.Nodes(),
               Figures(row.comparison.ours.result).c_str(),
               Figures(row.comparison.theirs.result).c_str(),
               Ratio(row.comparison.wallRatio).c_str(), Ratio(row.comparison.memoryRatio).c_str());
    printf("wall and memory: the median of the pairs' ratios, KavPrim's figure over F3D's (the "
           "target is at most 0.50 each)\n");
    if (options.big && !formatsOnly)
    {
        const RunResult& small = rows[0].comparison.ours.result;
        const RunResult& big = rows[1].comparison.ours.result;
        const RunResult& smallTheirs = rows[0].comparison.theirs.result;
        const RunResult& bigTheirs = rows[1].comparison.theirs.result;
        auto growth = [](const RunResult& from, const RunResult& to)
        { return from.ok && to.ok && from.seconds > 0.0 ? to.seconds / from.seconds : 0.0; };
        printf("growth of the wall time from the block to the big block (%.2fx the elements): "
               "KavPrim %s, F3D %s (the target for KavPrim is at most 12)\n",
               static_cast<double>(rows[1].model.Elements()) / rows[0].model.Elements(),
               Ratio(growth(small, big)).c_str(), Ratio(growth(smallTheirs, bigTheirs)).c_str());
    }
    if (floor.ours.result.ok)
    {
        printf("%-8s %-34s %26s %26s %6s %6s\n", "floor", "Qt window, driver context, no model",
               Figures(floor.ours.result).c_str(), Figures(floor.theirs.result).c_str(),
               Ratio(floor.wallRatio).c_str(), Ratio(floor.memoryRatio).c_str());
        printf("floor: SnapshotFloor (a Qt main window never shown, one surfaceless context of the "
               "image size, one lit textured triangle, the read-back; none of KavPrim) over F3D on "
               "the example: the least any snapshot through Qt and the software driver costs "
               "here\n");
    }
    if (haveOurs)
    {
        printf("\n%-8s %26s %26s %6s %6s\n", "model", "KavPrim JRFx: wall, peak",
               "KavPrim JRF: wall, peak", "wall", "memory");
        printf("%-8s %26s %26s %6s %6s\n", rows[0].name, Figures(formats.ours.result).c_str(),
               Figures(formats.theirs.result).c_str(), Ratio(formats.wallRatio).c_str(),
               Ratio(formats.memoryRatio).c_str());
        printf("wall and memory: the median of the pairs' ratios, the JRFx snapshot's figure over "
               "the JRF one's (the target is at most 1.50 and 1.10)\n");
    }
    return 0;
}
