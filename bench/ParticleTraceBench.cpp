// Particle traces through a block of 10^6 hexahedra (100^3 unit cells) in a nodal velocity
// that swirls about the block's vertical axis and rises, against VTK 9.1's vtkStreamTracer.
// 1,000 seeds on a 10 x 10 x 10 lattice are traced in both directions: ours with the basic
// method (face to face through each element), the frame set's element search trees on and
// built inside the timed work; VTK with second-order Runge-Kutta at a fixed step of one cell
// length, its maximum step count chosen (untimed) so that its traces hold within 5 % of our
// points. The block is written as a JRF file, which the library reads into a frame set, and as
// a legacy VTK file, which VTK reads in a python subprocess (/usr/bin/python3 with Debian's
// python3-vtk9); reading and the display model are not timed. Each side runs five times: the
// table gives the medians of the times, the ratio, both point counts and the peak resident
// memory during the tracing (and what it added), and our time with the search trees off.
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
#include <memory>
#include <string>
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

// The VTK side: reads the file, chooses the step count (untimed), then times Update() alone.
// Line 1, at a step of one cell length: median seconds, points, maximum step count, peak MB,
// added MB. Every trace ends at the block's faces once the step limit is high enough, so when
// even then the points stay short of ours by more than 5 %, line 2 gives the same figures
// with the step shortened (in cell lengths, in place of the step count) until the points
// match ours within 5 %.
const char* const kPeerScript = R"(
reader = vtk.vtkUnstructuredGridReader()
reader.SetFileName(sys.argv[1])
reader.ReadAllVectorsOn()
reader.Update()
grid = reader.GetOutput()
grid.GetPointData().SetActiveVectors('Velocity')
runs = int(sys.argv[2])
target = int(sys.argv[3])
seeds = vtk.vtkPoints()
for line in sys.argv[4].split(';'):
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

def measured(steps, length):
    t, seconds, peak, add = timed(lambda: tracer(steps, length), runs)
    return seconds, t.GetOutput().GetNumberOfPoints(), peak, add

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
seconds, count, peak, add = measured(steps, 1.0)
print(seconds, count, steps, peak, add, flush=True)
if not close(count):
    length = 1.0
    for _ in range(8):
        n = points(unlimited, length)
        if close(n):
            break
        length *= n / target
    seconds, count, peak, add = measured(unlimited, length)
    print(seconds, count, length, peak, add, flush=True)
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

// Our traces, the search trees built anew inside every run when they are used.
Figures TimeOurs(BKFrameSet& frameSet, int runs, bool trees)
{
    frameSet.GetParticleTraceManager()->SetUseSearchTrees(trees);
    BKFrame& frame = *frameSet.GetFrame(0);
    Figures figures;
    static_cast<vtkbench::Sample&>(figures) = vtkbench::Measure(
        runs,
        [&frame]
        {
            for (int p = 0; p < frame.GetNumParts(); ++p)
                frame.GetPart(p)->GetDataPart()->DeleteSearchTree();
        },
        [&frameSet] { frameSet.ComputeParticleTraces(nullptr, true, false); });
    figures.points = TracePoints(frame);
    return figures;
}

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
    const Figures ours = TimeOurs(*frameSet, runs, true);
    if (ours.points == 0)
    {
        fprintf(stderr, "ParticleTraceBench: the traces are empty\n");
        return 1;
    }
    const int budget = manager.GetItem(0)->GetMaxNumPoints();
    printf("1,000 seeds in both directions through 10^6 hexahedra, medians of %d runs; memory: "
           "peak resident MB during the tracing (added)\n",
           runs);
    printf("%-46s %12s %10s %14s %17s\n", "", "time", "points", "steps", "memory");
    const auto row = [](const char* name, const Figures& f, const std::string& steps)
    {
        printf("%-46s %10.4f s %10ld %14s %9.1f (+%.1f)\n", name, f.seconds, f.points,
               steps.c_str(), f.peakMB, f.addedMB);
    };
    const std::string ourSteps = "<=" + std::to_string(budget) + " each";
    row("ours, basic, search trees on", ours, ourSteps);
    if (!oursOnly)
    {
        const Figures noTrees = TimeOurs(*frameSet, 1, false);
        row("ours, basic, search trees off (1 run)", noTrees, ourSteps);
        const std::string command = "/usr/bin/python3 " + files.scriptPath + " " + files.vtkPath +
                                    " " + std::to_string(runs) + " " + std::to_string(ours.points) +
                                    " '" + SeedList() + "'";
        Figures peer, matched;
        double length = 0.0;
        int lines = 0;
        bool answered = false;
        if (FILE* pipe = popen(command.c_str(), "r"))
        {
            if (fscanf(pipe, "%lf %ld %ld %lf %lf", &peer.seconds, &peer.points, &peer.steps,
                       &peer.peakMB, &peer.addedMB) == 5)
                lines = 1;
            if (lines == 1 && fscanf(pipe, "%lf %ld %lf %lf %lf", &matched.seconds, &matched.points,
                                     &length, &matched.peakMB, &matched.addedMB) == 5)
                lines = 2;
            answered = pclose(pipe) == 0 && lines > 0;
        }
        else
            answered = false;
        if (!answered)
        {
            fprintf(stderr, "ParticleTraceBench: VTK did not answer (python3-vtk9 installed?)\n");
            return 1;
        }
        const auto ratio = [&ours](const Figures& f)
        {
            printf("  ratio ours / VTK: %.3fx (our points %+.1f %%)\n",
                   f.seconds > 0 ? ours.seconds / f.seconds : 0.0,
                   f.points > 0 ? 100.0 * double(ours.points - f.points) / double(f.points) : 0.0);
        };
        row("vtkStreamTracer RK2, step 1 cell length", peer, "max " + std::to_string(peer.steps));
        ratio(peer);
        if (lines == 2)
        {
            char name[64];
            snprintf(name, sizeof name, "vtkStreamTracer RK2, step %.3f cell length", length);
            row(name, matched, "unlimited");
            ratio(matched);
        }
    }
    frameSets->RemoveFrom(0);
    BKRefCountClass::Release(frameSet);
    data->DeleteAllDatabases();
    files.Finish(keep);
    return 0;
}
