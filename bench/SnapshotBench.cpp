// The command-line snapshot of a generated hexahedral model, timed against F3D rendering the
// identical mesh from a legacy VTK file, both at 1024 x 768 under the same X server. Each
// program runs as a subprocess; the table gives the median wall time and the median peak
// resident memory (the child's ru_maxrss from wait4) of a few runs, and our share of F3D's.
//
// SnapshotBench [--runs N] [--kavprim PATH] [--keep]
// With DISPLAY unset the bench starts an Xvfb of its own for the runs; --keep leaves the
// models and the last images in the temporary folder for a look.
#include "JRFBenchFile.h"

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

namespace
{
using jrfbench::ByteWriter;
using jrfbench::WriteBlock;

// A block of n x n x n unit hexahedra on (n+1)^3 nodes, numbered x fastest, with one nodal
// scalar that varies over the whole block so that the fringe spans the colour range.
struct GridModel
{
    int n = 0;
    int Nodes() const { return (n + 1) * (n + 1) * (n + 1); }
    int Hexahedra() const { return n * n * n; }
    float Coordinate(int node, int axis) const
    {
        int v = node;
        for (int a = 0; a < axis; ++a)
            v /= n + 1;
        return static_cast<float>(v % (n + 1));
    }
    float Scalar(int node) const
    {
        const float x = Coordinate(node, 0), y = Coordinate(node, 1), z = Coordinate(node, 2);
        return std::sqrt(x * x + y * y + z * z) / static_cast<float>(n);
    }
    // The 0-based corner nodes of hexahedron e, in the order both file formats use.
    void Corners(int e, int32_t corner[8]) const
    {
        const int x = e % n, y = e / n % n, z = e / (n * n), m = n + 1;
        for (int c = 0; c < 8; ++c)
        {
            const int* o = jrfbench::kCornerOffset[c];
            corner[c] = x + o[0] + (y + o[1]) * m + (z + o[2]) * m * m;
        }
    }
};

bool WriteJRF(const GridModel& model, const std::string& path)
{
    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        return false;
    jrfbench::WriteHeader(out);

    ByteWriter fields, data;
    fields.Int(0);
    fields.Int(model.Nodes());
    for (int i = 0; i < model.Nodes(); ++i)
        for (int axis = 0; axis < 3; ++axis)
            data.Float(model.Coordinate(i, axis));
    WriteBlock(out, 0, 1, fields, data);

    jrfbench::WriteHexahedra(out, model.Hexahedra(), [&model](int e, int32_t node[8]) {
        model.Corners(e, node);
        for (int c = 0; c < 8; ++c)
            ++node[c]; // 1-based
    });
    jrfbench::WriteGeometry(out);

    fields = ByteWriter();
    data = ByteWriter();
    for (int32_t v : {1, 1, 0, 0, model.Nodes()}) // dimension, node block, per node, no IDs
        fields.Int(v);
    for (int i = 0; i < model.Nodes(); ++i)
        data.Float(model.Scalar(i));
    WriteBlock(out, 8, 1, fields, data);

    fields = ByteWriter();
    data = ByteWriter();
    fields.Text80("Temperature");
    for (int32_t v : {1, -1, -1, 1}) // one step
        fields.Int(v);
    data.Int(1);
    data.Text80("");
    data.Float(1.0f);
    for (int32_t v : {1, 1, 1}) // one result block, state ID, the result block
        data.Int(v);
    WriteBlock(out, 9, 1, fields, data);
    const bool written = !ferror(out);
    return fclose(out) == 0 && written;
}

// Legacy VTK binary data is big-endian whatever the machine.
class BigEndianWriter
{
public:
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
    void Text(const std::string& text) { m_bytes.insert(m_bytes.end(), text.begin(), text.end()); }
    const std::vector<char>& Bytes() const { return m_bytes; }

private:
    void Put(uint32_t u)
    {
        const char b[4] = {static_cast<char>(u >> 24), static_cast<char>(u >> 16),
                           static_cast<char>(u >> 8), static_cast<char>(u)};
        m_bytes.insert(m_bytes.end(), b, b + 4);
    }
    std::vector<char> m_bytes;
};

bool WriteVTK(const GridModel& model, const std::string& path)
{
    const int nodes = model.Nodes(), cells = model.Hexahedra();
    BigEndianWriter w;
    w.Text("# vtk DataFile Version 3.0\nsnapshot benchmark model\nBINARY\n"
           "DATASET UNSTRUCTURED_GRID\nPOINTS " +
           std::to_string(nodes) + " float\n");
    for (int i = 0; i < nodes; ++i)
        for (int axis = 0; axis < 3; ++axis)
            w.Float(model.Coordinate(i, axis));
    w.Text("\nCELLS " + std::to_string(cells) + " " + std::to_string(cells * 9) + "\n");
    int32_t corner[8];
    for (int e = 0; e < cells; ++e)
    {
        model.Corners(e, corner);
        w.Int(8);
        for (int32_t c : corner)
            w.Int(c);
    }
    w.Text("\nCELL_TYPES " + std::to_string(cells) + "\n");
    for (int e = 0; e < cells; ++e)
        w.Int(12); // hexahedron
    w.Text("\nPOINT_DATA " + std::to_string(nodes) +
           "\nSCALARS Temperature float 1\nLOOKUP_TABLE default\n");
    for (int i = 0; i < nodes; ++i)
        w.Float(model.Scalar(i));
    w.Text("\n");

    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool written = fwrite(w.Bytes().data(), 1, w.Bytes().size(), out) == w.Bytes().size();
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
        result.failure = "killed after " + std::to_string(static_cast<int>(kTimeLimitSeconds)) + " s";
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

// The medians of the runs' times and peaks, or the first failure.
RunResult Measure(const std::vector<std::string>& argv, const std::string& output,
                  const std::string& logPath, int runs)
{
    std::vector<double> seconds, peaks;
    for (int r = 0; r < runs; ++r)
    {
        RunResult run = Run(argv, output, logPath);
        if (!run.ok)
            return run;
        seconds.push_back(run.seconds);
        peaks.push_back(run.peakMiB);
    }
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
    };
    RunResult result;
    result.ok = true;
    result.seconds = median(seconds);
    result.peakMiB = median(peaks);
    return result;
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

std::string Ratio(const RunResult& ours, const RunResult& theirs, bool memory)
{
    if (!ours.ok || !theirs.ok)
        return "   n/a";
    char text[32];
    snprintf(text, sizeof text, "%6.2f",
             memory ? ours.peakMiB / theirs.peakMiB : ours.seconds / theirs.seconds);
    return text;
}

bool ParseArguments(int argc, char** argv, int& runs, std::string& kavPrim, bool& keep)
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
            runs = static_cast<int>(n);
        }
        else if (arg == "--kavprim" && i + 1 < argc)
            kavPrim = argv[++i];
        else if (arg == "--keep")
            keep = true;
        else
        {
            fprintf(stderr, "usage: %s [--runs N] [--kavprim PATH] [--keep]\n", argv[0]);
            return false;
        }
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    int runs = 3;
    std::string kavPrim = KAV_PRIM_PATH;
    bool keep = false;
    if (!ParseArguments(argc, argv, runs, kavPrim, keep))
        return 2;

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

    const std::string f3d = FindOnPath("f3d");
    if (f3d.empty())
        printf("F3D: f3d is not on PATH (Debian package f3d, tools/setup --bench); its runs are skipped\n");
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

    struct Row
    {
        const char* name;
        GridModel model;
        RunResult ours, theirs;
    };
    std::vector<Row> rows = {{"small", GridModel{20}, {}, {}}, {"big", GridModel{100}, {}, {}}};
    bool generated = true;
    for (Row& row : rows)
    {
        const std::string stem = dir + "/" + row.name;
        const std::string jrf = stem + ".jrf", vtk = stem + ".vtk";
        const std::string ourImage = stem + "-kav.jpg", theirImage = stem + "-f3d.png";
        const std::string log = stem + ".log";
        written.insert(written.end(), {jrf, vtk, ourImage, theirImage, log});
        if (!WriteJRF(row.model, jrf) || !WriteVTK(row.model, vtk))
        {
            fprintf(stderr, "cannot write the %s model into %s\n", row.name, dir.c_str());
            generated = false;
            break;
        }
        if (haveOurs)
        {
            row.ours = Measure({kavPrim, jrf, "-snapshot", ourImage}, ourImage, log, runs);
            if (!row.ours.ok)
                printf("KavPrim on the %s model: %s\n", row.name, row.ours.failure.c_str());
        }
        if (!f3d.empty())
        {
            row.theirs = Measure({f3d, "--output=" + theirImage, "--resolution=1024,768",
                                  "--scalars=Temperature", "--bar", "--dry-run", vtk},
                                 theirImage, log, runs);
            if (!row.theirs.ok)
                printf("F3D on the %s model: %s\n", row.name, row.theirs.failure.c_str());
        }
    }
    if (keep)
        printf("models, images and the last log kept in %s\n", dir.c_str());
    else
    {
        for (const std::string& path : written)
            remove(path.c_str());
        rmdir(dir.c_str());
    }
    if (!generated)
        return 1;

    printf("\n%-6s %9s %9s %26s %26s %6s %6s\n", "model", "hexahedra", "nodes",
           "KavPrim: wall, peak", "F3D: wall, peak", "wall", "memory");
    for (const Row& row : rows)
        printf("%-6s %9d %9d %26s %26s %6s %6s\n", row.name, row.model.Hexahedra(),
               row.model.Nodes(), Figures(row.ours).c_str(), Figures(row.theirs).c_str(),
               Ratio(row.ours, row.theirs, false).c_str(),
               Ratio(row.ours, row.theirs, true).c_str());
    printf("wall and memory: KavPrim's figure over F3D's (the target for the big model is at "
           "most 0.50 each)\n");
    return 0;
}
