// Particle traces through a block of 10^6 hexahedra (100^3 unit cells) in a nodal velocity
// that swirls about the block's vertical axis and rises, against VTK 9.1's vtkStreamTracer.
// 1,000 seeds on a 10 x 10 x 10 lattice are traced in both directions: ours with the basic
// method (face to face through each element), the frame set's element search trees on and
// built inside the timed work; VTK with second-order Runge-Kutta at a fixed step of one cell
// length, its maximum step count chosen (untimed) so that its points come nearest ours. Its
// traces end at the block's faces before they reach our point count (a cell length is VTK's
// cell diagonal, and ours has a point at every face crossed), so a second VTK row gives the
// step at which its points match ours within 5 %. The block is written as a JRF file, which
// the library reads into a frame set, and as a legacy VTK file, which VTK reads in a python
// subprocess (/usr/bin/python3 with Debian's python3-vtk9); reading and the display model are
// not timed. Our runs and VTK's take turns, five each: the table gives the medians of the
// times, both point counts, the ratios, the peak resident memory during the tracing (and what
// it added) and, last, our time with the search trees off.
//
// ParticleTraceBench [--runs N] [--keep] [--ours]   (--ours: only our time with the trees on,
// for profiling)
#include "BKAUInterfaceJRFKavrio6.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKODisplayFeatures.h"
#include "BKODisplayManager.h"
#include "BKOError.h"
#include "BKOFEMPart.h"
#include "BKOFeatureManagers.h"
#include "BKOFrame.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOMetaData.h"
#include "BKOPart.h"
#include "BKOParticleTraceMethods.h"
#include "BKOParticleTraceSettings.h"
#include "JRFBenchFile.h"
#include "VTKBenchFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kCells = 100;
constexpr int kSeedsPerAxis = 10;
constexpr float kRise = 0.15f;
// The lattice's offsets inside the cells keep seeds off the grid's planes.
constexpr float kSeedOffset[3] = {0.37f, 0.61f, 0.23f};
const BKIntPair kVelocity(1, -1);

int Nodes()
{
    return vtkbench::BlockNodes(kCells);
}

float Coordinate(int node, int axis)
{
    return vtkbench::BlockCoordinate(kCells, node, axis);
}

// About the vertical axis through the centre, unit speed at the block's half side, rising.
void Velocity(int node, float* v)
{
    const float c = 0.5f * kCells;
    v[0] = -(Coordinate(node, 1) - c) / c;
    v[1] = (Coordinate(node, 0) - c) / c;
    v[2] = kRise;
}

BKVector Seed(int k)
{
    const int step = kCells / kSeedsPerAxis;
    const int index[3] = {k % kSeedsPerAxis, k / kSeedsPerAxis % kSeedsPerAxis,
                          k / (kSeedsPerAxis * kSeedsPerAxis)};
    float p[3];
    for (int axis = 0; axis < 3; ++axis)
        p[axis] = static_cast<float>(step / 2 + step * index[axis]) + kSeedOffset[axis];
    return BKVector(p[0], p[1], p[2]);
}

bool WriteJRF(FILE* out, const std::string& path)
{
    vtkbench::WriteJRFBlock(out, kCells);
    jrfbench::WriteNodalVectorSteps(out, "Velocity", 1, Nodes(),
                                    [](int, int i, float* v) { Velocity(i, v); });
    return !jrfbench::Finish(out, path).empty();
}

// The VTK side: reads the file and chooses its settings (untimed), then times one Update()
// alone for every line "a" or "b" on the command pipe, so that its runs take turns with ours.
// "a" runs at a step of one cell length with the maximum step count that brings its points
// nearest ours; every trace ends at the block's faces once that count is high enough, so when
// even then the points stay short of ours by more than 5 %, "b" runs with the step shortened
// until they match within 5 %. First line: the step count and the shortened step (cell
// lengths, 0 when not needed); one line a run: seconds, points, peak MB, added MB.
const char* const kPeerScript = R"(
reader = vtk.vtkUnstructuredGridReader()
reader.SetFileName(sys.argv[1])
reader.ReadAllVectorsOn()
reader.Update()
grid = reader.GetOutput()
grid.GetPointData().SetActiveVectors('Velocity')
target = int(sys.argv[2])
seeds = vtk.vtkPoints()
for line in sys.argv[3].split(';'):
    seeds.InsertNextPoint([float(c) for c in line.split(',')])
source = vtk.vtkPolyData()
source.SetPoints(seeds)
unlimited = 10**7

def tracer(steps, length):
    t = vtk.vtkStreamTracer()
    t.SetInputData(grid)
    t.SetSourceData(source)
    t.SetInputArrayToProcess(0, 0, 0, 0, 'Velocity')
    t.SetIntegratorTypeToRungeKutta2()
    t.SetIntegrationStepUnit(2)
    t.SetInitialIntegrationStep(length)
    t.SetMaximumPropagation(1e9)
    t.SetMaximumNumberOfSteps(steps)
    t.SetTerminalSpeed(1e-12)
    t.SetComputeVorticity(False)
    t.SetIntegrationDirectionToBoth()
    return t

def points(steps, length=1.0):
    t = tracer(steps, length)
    t.Update()
    return t.GetOutput().GetNumberOfPoints()

def close(n):
    return abs(n - target) <= 0.05 * target

low, high, last = 1, 1, -1
while True:
    n = points(high)
    if n >= target or n == last or high >= unlimited:
        break
    low, high, last = high, high * 2, n
while n >= target and high - low > 1 and not close(points(high)):
    middle = (low + high) // 2
    if points(middle) < target:
        low = middle
    else:
        high = middle
steps = high if abs(points(high) - target) <= abs(points(low) - target) else low
length = 0.0
if not close(points(steps)):
    length = 1.0
    for _ in range(8):
        n = points(unlimited, length)
        if close(n):
            break
        length *= n / target
print(steps, length, flush=True)
for command in open(sys.argv[4]):
    settings = (steps, 1.0) if command.strip() == 'a' else (unlimited, length)
    t, seconds, peak, add = timed(lambda: tracer(*settings), 1)
    print(seconds, t.GetOutput().GetNumberOfPoints(), peak, add, flush=True)
)";

struct Figures : vtkbench::Sample
{
    long points = 0;
    long steps = 0;
};

long TracePoints(const BKFrame& frame)
{
    long points = 0;
    for (int i = 0; i < frame.GetNumDisplayParticleTraces(); ++i)
    {
        if (const BKDisplayParticleTrace* trace = frame.GetDisplayParticleTrace(i))
            points += trace->GetNumPoints();
    }
    return points;
}

// One run of our traces, the search trees built anew inside it when they are used.
Figures TraceOnce(BKFrameSet& frameSet, bool trees)
{
    frameSet.GetParticleTraceManager()->SetUseSearchTrees(trees);
    BKFrame& frame = *frameSet.GetFrame(0);
    for (int p = 0; p < frame.GetNumParts(); ++p)
        frame.GetPart(p)->GetDataPart()->DeleteSearchTree();
    Figures figures;
    static_cast<vtkbench::Sample&>(figures) = vtkbench::MeasureOnce(
        [&frameSet] { frameSet.ComputeParticleTraces(nullptr, true, false); });
    figures.points = TracePoints(frame);
    return figures;
}

// The VTK side, started on the model; a run at a time when asked.
class Peer
{
public:
    bool Start(const vtkbench::PeerFiles& files, long target, const std::string& seeds)
    {
        m_sCommands = files.folder + "/commands";
        if (mkfifo(m_sCommands.c_str(), 0600) != 0)
            return false;
        const std::string command = "/usr/bin/python3 " + files.scriptPath + " " + files.vtkPath +
                                    " " + std::to_string(target) + " '" + seeds + "' " +
                                    m_sCommands;
        m_pAnswers = popen(command.c_str(), "r");
        if (!m_pAnswers || fscanf(m_pAnswers, "%ld %lf", &m_iSteps, &m_fShortStep) != 2)
            return false;
        // The script opens the pipe once it has answered; a script gone by then leaves no
        // reader, and the open fails instead of waiting.
        for (int tries = 0; tries < 100 && m_iCommands < 0; ++tries)
        {
            m_iCommands = open(m_sCommands.c_str(), O_WRONLY | O_NONBLOCK);
            if (m_iCommands < 0)
                usleep(100000);
        }
        return m_iCommands >= 0;
    }
    // One run at one cell length ('a') or at the shortened step ('b').
    bool Run(char which, Figures& out)
    {
        const char line[2] = {which, '\n'};
        out.steps = which == 'a' ? m_iSteps : 0;
        return write(m_iCommands, line, 2) == 2 &&
               fscanf(m_pAnswers, "%lf %ld %lf %lf", &out.seconds, &out.points, &out.peakMB,
                      &out.addedMB) == 4;
    }
    long GetSteps() const { return m_iSteps; }
    double GetShortStep() const { return m_fShortStep; }
    // Ends the script; true when it ended well.
    bool Stop()
    {
        if (m_iCommands >= 0)
            close(m_iCommands);
        m_iCommands = -1;
        const bool ended = m_pAnswers && pclose(m_pAnswers) == 0;
        m_pAnswers = nullptr;
        if (!m_sCommands.empty())
            remove(m_sCommands.c_str());
        return ended;
    }
    ~Peer() { Stop(); }

private:
    std::string m_sCommands;
    FILE* m_pAnswers = nullptr;
    int m_iCommands = -1;
    long m_iSteps = 0;
    double m_fShortStep = 0.0;
};

std::string SeedList()
{
    std::string list;
    for (int k = 0; k < kSeedsPerAxis * kSeedsPerAxis * kSeedsPerAxis; ++k)
    {
        const BKVector p = Seed(k);
        char text[64];
        snprintf(text, sizeof text, "%s%.6g,%.6g,%.6g", k ? ";" : "", p.x, p.y, p.z);
        list += text;
    }
    return list;
}
} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    bool keep = false, oursOnly = false;
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, atoi(argv[++i]));
        else if (strcmp(argv[i], "--keep") == 0)
            keep = true;
        else if (strcmp(argv[i], "--ours") == 0)
            oursOnly = true;
    }
    vtkbench::PeerFiles files;
    if (!files.Make("swirl", kPeerScript) || !WriteJRF(files.jrf, files.jrfPath) ||
        !vtkbench::WriteHexahedronBlock(files.vtkPath, kCells, "VECTORS Velocity float", 3,
                                        Velocity))
    {
        fprintf(stderr, "ParticleTraceBench: cannot write the models into %s\n",
                files.folder.c_str());
        return 1;
    }

    BKSetErrorReporting(false);
    BKInstallJRFInterface();
    BKInstallDisplayManager();
    auto instance = std::make_unique<BKKavrioAPIInstance>(1);
    // The frame set goes into the display manager's list: the database keeps only the
    // results that the frame sets listed there use, the velocity among them.
    auto* display =
        instance->Init() ? dynamic_cast<BKDisplayManager*>(instance->GetDisplayManager()) : nullptr;
    BKFrameSetManager* frameSets = display ? display->GetFrameSetManager() : nullptr;
    if (!frameSets)
    {
        fprintf(stderr, "ParticleTraceBench: no library instance\n");
        return 1;
    }
    BKDataManager* data = instance->GetDataManager();
    BKDatabase* database = data->AddCreateDatabaseFromFile(BKString(files.jrfPath.c_str()), -1, 0);
    BKIntArray states;
    if (!database || !database->Open(nullptr))
    {
        fprintf(stderr, "ParticleTraceBench: cannot read %s\n", files.jrfPath.c_str());
        return 1;
    }
    database->GetMetaData()->GetStateIDs(states);
    auto* frameSet = new BKFrameSet;
    BKRefCountClass::AddRef(frameSet);
    frameSet->SetID(1);
    frameSets->AddFrameSet(frameSet);
    BKFrameGenerator* generator = frameSet->GetFrameGenerator();
    generator->SetDatabaseID(database->GetID());
    generator->SetStateIDs(states);
    // The generator reads the velocity the traces follow.
    BKParticleTraceManager& manager = *frameSet->GetParticleTraceManager();
    for (int k = 0; k < kSeedsPerAxis * kSeedsPerAxis * kSeedsPerAxis; ++k)
    {
        const int index = manager.Add(-1, false);
        BKParticleTraceSettings& trace = *manager.GetItem(index);
        trace.SetStartPosition(Seed(k));
        trace.SetTraceVectorResultID(kVelocity);
    }
    if (!generator->GenerateDisplayModel(nullptr, -1, true, false) ||
        frameSet->GetNumFrames() < 1 || frameSet->GetFrame(0)->GetNumParts() < 1)
    {
        fprintf(stderr, "ParticleTraceBench: no display model of %s\n", files.jrfPath.c_str());
        return 1;
    }
    // A first run, untimed, gives the point count the VTK side matches.
    const long points = TraceOnce(*frameSet, true).points;
    if (points == 0)
    {
        fprintf(stderr, "ParticleTraceBench: the traces are empty\n");
        return 1;
    }
    Peer peer;
    if (!oursOnly && !peer.Start(files, points, SeedList()))
    {
        fprintf(stderr, "ParticleTraceBench: VTK did not answer (python3-vtk9 installed?)\n");
        return 1;
    }
    // Our runs and VTK's take turns, so that both meet the same load of the machine.
    std::vector<vtkbench::Sample> ourRuns, peerRuns, shortRuns;
    Figures ours, peerLast, shortLast;
    for (int r = 0; r < runs; ++r)
    {
        ours = TraceOnce(*frameSet, true);
        ourRuns.push_back(ours);
        if (oursOnly)
            continue;
        const bool answered =
            peer.Run('a', peerLast) && (peer.GetShortStep() <= 0.0 || peer.Run('b', shortLast));
        if (!answered)
        {
            fprintf(stderr, "ParticleTraceBench: VTK stopped answering\n");
            return 1;
        }
        peerRuns.push_back(peerLast);
        if (peer.GetShortStep() > 0.0)
            shortRuns.push_back(shortLast);
    }
    static_cast<vtkbench::Sample&>(ours) = vtkbench::MedianOf(ourRuns);
    const int budget = manager.GetItem(0)->GetMaxNumPoints();
    printf("1,000 seeds in both directions through 10^6 hexahedra, medians of %d runs taking "
           "turns; memory: peak resident MB during the tracing (added)\n",
           runs);
    printf("%-46s %12s %10s %14s %17s\n", "", "time", "points", "steps", "memory");
    const auto row = [](const char* name, const Figures& f, const std::string& steps)
    {
        printf("%-46s %10.4f s %10ld %14s %9.1f (+%.1f)\n", name, f.seconds, f.points,
               steps.c_str(), f.peakMB, f.addedMB);
    };
    const auto ratio = [&ours](const Figures& f)
    {
        printf("  ratio ours / VTK: %.3fx (our points %+.1f %%)\n",
               f.seconds > 0 ? ours.seconds / f.seconds : 0.0,
               f.points > 0 ? 100.0 * double(ours.points - f.points) / double(f.points) : 0.0);
    };
    const std::string ourSteps = "<=" + std::to_string(budget) + " each";
    row("ours, basic, search trees on", ours, ourSteps);
    if (!oursOnly)
    {
        static_cast<vtkbench::Sample&>(peerLast) = vtkbench::MedianOf(peerRuns);
        row("vtkStreamTracer RK2, step 1 cell length", peerLast,
            "max " + std::to_string(peer.GetSteps()));
        ratio(peerLast);
        if (peer.GetShortStep() > 0.0)
        {
            static_cast<vtkbench::Sample&>(shortLast) = vtkbench::MedianOf(shortRuns);
            char name[64];
            snprintf(name, sizeof name, "vtkStreamTracer RK2, step %.3f cell length",
                     peer.GetShortStep());
            row(name, shortLast, "unlimited");
            ratio(shortLast);
        }
        if (!peer.Stop())
            fprintf(stderr, "ParticleTraceBench: the VTK side ended with an error\n");
        row("ours, basic, search trees off (1 run)", TraceOnce(*frameSet, false), ourSteps);
    }
    frameSets->RemoveFrom(0);
    BKRefCountClass::Release(frameSet);
    data->DeleteAllDatabases();
    files.Finish(keep);
    return 0;
}
