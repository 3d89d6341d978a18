// Cut plane and iso surface of a block of 10^6 hexahedra (100^3 unit cells) with a nodal
// field, the distance from the block's centre over its side, against VTK 9.1: vtkCutter by
// the plane of normal (1, 2, 3) through the centre and vtkContourFilter at 0.3 (a sphere of
// radius 0.3 of the side). The block is written as a JRF file, which the library reads, and
// as a legacy VTK file, which VTK reads in a python subprocess (/usr/bin/python3 with
// Debian's python3-vtk9, tools/bench-packages.txt); the reads are not timed. Each side's
// operation runs five times: the table gives the medians of the times, the ratio, the areas
// of the surfaces and the peak resident memory during the operation (and what it added),
// and the times of our first two runs: the first cut of the part's nodes makes the part's
// element leaves and their boxes (VTK's cutter builds its cell locator in its first run),
// the others look only at the leaves near the plane.
//
// SurfaceFeatureBench [--runs N] [--keep]
#include "BKAUInterfaceJRFKavrio6.h"
#include "BKODataManager.h"
#include "BKODataResults.h"
#include "BKODataState.h"
#include "BKODatabase.h"
#include "BKOError.h"
#include "BKOFEMModel.h"
#include "BKOFEMPart.h"
#include "BKOFeatureSettings.h"
#include "BKOIFSGeometry.h"
#include "BKOIntersectionSurface.h"
#include "BKOMetaData.h"
#include "BKONodes.h"
#include "JRFBenchFile.h"
#include "VTKBenchFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kCells = 100;
constexpr float kIsoValue = 0.3f;
const BKVector kNormal(1, 2, 3);

int Nodes()
{
    return vtkbench::BlockNodes(kCells);
}

float Coordinate(int node, int axis)
{
    return vtkbench::BlockCoordinate(kCells, node, axis);
}

float Field(int node)
{
    const float c = 0.5f * kCells;
    const float x = Coordinate(node, 0) - c, y = Coordinate(node, 1) - c,
                z = Coordinate(node, 2) - c;
    return std::sqrt(x * x + y * y + z * z) / static_cast<float>(kCells);
}

bool WriteJRF(FILE* out, const std::string& path)
{
    vtkbench::WriteJRFBlock(out, kCells);
    jrfbench::WriteNodalSteps(out, "Distance", 1, Nodes(), [](int, int i) { return Field(i); });
    return !jrfbench::Finish(out, path).empty();
}

bool WriteVTK(const std::string& path)
{
    return vtkbench::WriteHexahedronBlock(path, kCells,
                                          "SCALARS Distance float 1\nLOOKUP_TABLE default", 1,
                                          [](int i, float* v) { v[0] = Field(i); });
}

// The VTK side: reads the file, then times each filter's Update() alone; one line per
// filter: name, median seconds, area, peak MB, added MB.
const char* const kPeerScript = R"(
def run(name, algorithm, runs):
    def make():
        algorithm.Modified()
        return algorithm
    _, seconds, peak, add = timed(make, runs)
    triangles = vtk.vtkTriangleFilter()
    triangles.SetInputConnection(algorithm.GetOutputPort())
    mass = vtk.vtkMassProperties()
    mass.SetInputConnection(triangles.GetOutputPort())
    mass.Update()
    print(name, seconds, mass.GetSurfaceArea(), peak, add, flush=True)

reader = vtk.vtkUnstructuredGridReader()
reader.SetFileName(sys.argv[1])
reader.ReadAllScalarsOn()
reader.Update()
grid = reader.GetOutput()
runs = int(sys.argv[2])
centre = [0.5 * c for c in grid.GetBounds()[1::2]]
plane = vtk.vtkPlane()
plane.SetOrigin(centre)
plane.SetNormal(1, 2, 3)
cutter = vtk.vtkCutter()
cutter.SetCutFunction(plane)
cutter.SetInputData(grid)
run('cut', cutter, runs)
contour = vtk.vtkContourFilter()
contour.SetInputData(grid)
contour.SetValue(0, float(sys.argv[3]))
run('iso', contour, runs)
)";

struct Figures : vtkbench::Sample
{
    double area = 0.0;
    double firstSeconds[2] = {0.0, 0.0};
};

double Area(const BKIntersectionSurface& surface)
{
    if (!surface.m_pIFS || !surface.m_pNodes)
        return 0.0;
    const BKPartIFS& ifs = *surface.m_pIFS;
    const BKVectorArray& points = *surface.m_pNodes->GetCoordinates();
    double area = 0.0;
    for (int p = 0; p < ifs.GetNumPolygons(); ++p)
    {
        const int* corners = ifs.GetPolygonNodes(p);
        double n[3] = {0, 0, 0};
        for (int k = 1; k + 1 < ifs.GetPolygonNumNodes(p); ++k)
        {
            const BKVector c = (points[corners[k]] - points[corners[0]])
                                   .Cross(points[corners[k + 1]] - points[corners[0]]);
            n[0] += c.x;
            n[1] += c.y;
            n[2] += c.z;
        }
        area += 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    }
    return area;
}

Figures Time(int runs, const std::function<bool(BKIntersectionSurface&)>& extract)
{
    Figures figures;
    // A fresh surface for every run, the last one's freed before the timing.
    std::unique_ptr<BKIntersectionSurface> surface;
    std::vector<vtkbench::Sample> samples;
    for (int r = 0; r < runs; ++r)
    {
        surface = std::make_unique<BKIntersectionSurface>();
        samples.push_back(vtkbench::MeasureOnce(
            [&]
            {
                if (!extract(*surface))
                    fprintf(stderr, "SurfaceFeatureBench: the extraction made no surface\n");
            }));
    }
    static_cast<vtkbench::Sample&>(figures) = vtkbench::MedianOf(samples);
    for (size_t r = 0; r < 2 && r < samples.size(); ++r)
        figures.firstSeconds[r] = samples[r].seconds;
    figures.area = surface ? Area(*surface) : 0.0;
    return figures;
}

void Print(const char* what, const Figures& ours, const Figures& peer)
{
    const double ratio = peer.seconds > 0 ? ours.seconds / peer.seconds : 0.0;
    const double areaDifference =
        peer.area > 0 ? 100.0 * std::fabs(ours.area - peer.area) / peer.area : 0.0;
    printf("%-10s %10.4f s %10.4f s %7.3fx %14.3f %14.3f %7.3f %% %9.1f (+%.1f) %9.1f (+%.1f) "
           "%8.4f %8.4f s\n",
           what, ours.seconds, peer.seconds, ratio, ours.area, peer.area, areaDifference,
           ours.peakMB, ours.addedMB, peer.peakMB, peer.addedMB, ours.firstSeconds[0],
           ours.firstSeconds[1]);
}
} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    bool keep = false;
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, atoi(argv[++i]));
        else if (strcmp(argv[i], "--keep") == 0)
            keep = true;
    }
    vtkbench::PeerFiles files;
    if (!files.Make("block", kPeerScript) || !WriteJRF(files.jrf, files.jrfPath) ||
        !WriteVTK(files.vtkPath))
    {
        fprintf(stderr, "SurfaceFeatureBench: cannot write the models into %s\n",
                files.folder.c_str());
        return 1;
    }

    BKSetErrorReporting(false);
    BKInstallJRFInterface();
    BKDataManager manager(nullptr);
    BKDatabase* db = manager.AddCreateDatabaseFromFile(BKString(files.jrfPath.c_str()), -1, 0);
    BKIntArray states;
    BKIntPairArray scalars;
    scalars.Add(BKIntPair(1, -1));
    BKDataStateSpec spec;
    spec.m_paScalarResults = &scalars;
    const bool opened = db && db->Open(nullptr);
    if (opened)
        db->GetMetaData()->GetStateIDs(states);
    if (!opened || !db->AddStates(states, &spec, false, nullptr) || db->GetNumStates() < 1)
    {
        fprintf(stderr, "SurfaceFeatureBench: cannot read %s\n", files.jrfPath.c_str());
        return 1;
    }
    const BKDataFEMModel* model = db->GetState(0)->GetFEMModel(1);
    const BKDataFEMPart* part = model ? model->GetGeometry()->GetPart(0) : nullptr;
    const BKDataScalarResult* result = model ? model->GetScalarResult(BKIntPair(1, -1)) : nullptr;
    const BKFloatArray* values =
        result && result->GetPartResult(0) ? result->GetPartResult(0)->GetValues() : nullptr;
    if (!part || !values)
    {
        fprintf(stderr, "SurfaceFeatureBench: the model has no part or field\n");
        return 1;
    }
    const BKNodes& nodes = *part->GetNodes();
    BKCutPlaneSettings plane;
    plane.SetPosition(BKVector(0.5f * kCells, 0.5f * kCells, 0.5f * kCells));
    plane.SetNormal(kNormal);
    BKIsoSurfaceSettings iso;
    iso.SetIsoValue(kIsoValue);
    const Figures ourCut = Time(runs,
                                [&](BKIntersectionSurface& s) {
                                    return part->CreateCutPlaneSurface(
                                        s, plane, 1, nodes, nullptr, values, nullptr, 99, nullptr);
                                });
    const Figures ourIso = Time(runs,
                                [&](BKIntersectionSurface& s)
                                {
                                    return part->CreateIsoSurface(s, iso, 1, nodes, values, nullptr,
                                                                  nullptr, nullptr, 99, nullptr);
                                });

    const std::string command = "/usr/bin/python3 " + files.scriptPath + " " + files.vtkPath + " " +
                                std::to_string(runs) + " " + std::to_string(kIsoValue);
    Figures peerCut, peerIso;
    bool peer = false;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char name[16];
        Figures f;
        while (fscanf(pipe, "%15s %lf %lf %lf %lf", name, &f.seconds, &f.area, &f.peakMB,
                      &f.addedMB) == 5)
        {
            (strcmp(name, "cut") == 0 ? peerCut : peerIso) = f;
            peer = true;
        }
        peer = pclose(pipe) == 0 && peer;
    }
    if (!peer)
        fprintf(stderr, "SurfaceFeatureBench: VTK did not answer (python3-vtk9 installed?)\n");

    printf("10^6 hexahedra, medians of %d runs; memory: peak resident MB during the operation "
           "(added)\n",
           runs);
    printf("%-10s %12s %12s %8s %14s %14s %9s %17s %17s %19s\n", "", "ours", "VTK", "ratio",
           "area ours", "area VTK", "area diff", "memory ours", "memory VTK", "our runs 1 and 2");
    Print("cut plane", ourCut, peerCut);
    Print("iso 0.3", ourIso, peerIso);
    files.Finish(keep);
    return peer ? 0 : 1;
}
