// Cut plane and iso surface of a block of 10^6 hexahedra (100^3 unit cells) with a nodal
// field, the distance from the block's centre over its side, against VTK 9.1: vtkCutter by
// the plane of normal (1, 2, 3) through the centre and vtkContourFilter at 0.3 (a sphere of
// radius 0.3 of the side). The block is written as a JRF file, which the library reads, and
// as a legacy VTK file, which VTK reads in a python subprocess (/usr/bin/python3 with
// Debian's python3-vtk9, tools/bench-packages.txt); the reads are not timed. Each side's
// operation runs five times: the table gives the medians of the times, the ratio, the areas
// of the surfaces and the peak resident memory during the operation (and what it added).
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
#include "PeakMemory.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int kCells = 100;
constexpr float kIsoValue = 0.3f;
const BKVector kNormal(1, 2, 3);

int Nodes()
{
    return (kCells + 1) * (kCells + 1) * (kCells + 1);
}

float Coordinate(int node, int axis)
{
    for (int a = 0; a < axis; ++a)
        node /= kCells + 1;
    return static_cast<float>(node % (kCells + 1));
}

float Field(int node)
{
    const float c = 0.5f * kCells;
    const float x = Coordinate(node, 0) - c, y = Coordinate(node, 1) - c,
                z = Coordinate(node, 2) - c;
    return std::sqrt(x * x + y * y + z * z) / static_cast<float>(kCells);
}

void Corners(int e, int32_t corner[8])
{
    const int m = kCells + 1;
    const int x = e % kCells, y = e / kCells % kCells, z = e / (kCells * kCells);
    for (int c = 0; c < 8; ++c)
    {
        const int* o = jrfbench::kCornerOffset[c];
        corner[c] = x + o[0] + (y + o[1]) * m + (z + o[2]) * m * m;
    }
}

bool WriteJRF(FILE* out, const std::string& path)
{
    jrfbench::WriteNodes(out, Nodes(),
                         [](int i, float p[3])
                         {
                             for (int axis = 0; axis < 3; ++axis)
                                 p[axis] = Coordinate(i, axis);
                         });
    jrfbench::WriteHexahedra(out, kCells * kCells * kCells,
                             [](int e, int32_t* node)
                             {
                                 Corners(e, node);
                                 for (int c = 0; c < 8; ++c)
                                     ++node[c];
                             });
    jrfbench::WriteGeometry(out);
    jrfbench::WriteNodalSteps(out, "Distance", 1, Nodes(), [](int, int i) { return Field(i); });
    return !jrfbench::Finish(out, path).empty();
}

// Legacy VTK binary data is big-endian.
void PutBig(std::vector<char>& bytes, const void* value)
{
    uint32_t u;
    memcpy(&u, value, 4);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>(u >> shift));
}

bool WriteVTK(const std::string& path)
{
    const int nodes = Nodes(), cells = kCells * kCells * kCells;
    std::vector<char> bytes;
    auto text = [&bytes](const std::string& s) { bytes.insert(bytes.end(), s.begin(), s.end()); };
    text("# vtk DataFile Version 3.0\nsurface feature benchmark\nBINARY\n"
         "DATASET UNSTRUCTURED_GRID\nPOINTS " +
         std::to_string(nodes) + " float\n");
    for (int i = 0; i < nodes; ++i)
        for (int axis = 0; axis < 3; ++axis)
        {
            const float c = Coordinate(i, axis);
            PutBig(bytes, &c);
        }
    text("\nCELLS " + std::to_string(cells) + " " + std::to_string(int64_t(cells) * 9) + "\n");
    int32_t corner[8];
    const int32_t eight = 8, hexahedron = 12;
    for (int e = 0; e < cells; ++e)
    {
        Corners(e, corner);
        PutBig(bytes, &eight);
        for (int32_t c : corner)
            PutBig(bytes, &c);
    }
    text("\nCELL_TYPES " + std::to_string(cells) + "\n");
    for (int e = 0; e < cells; ++e)
        PutBig(bytes, &hexahedron);
    text("\nPOINT_DATA " + std::to_string(nodes) +
         "\nSCALARS Distance float 1\n"
         "LOOKUP_TABLE default\n");
    for (int i = 0; i < nodes; ++i)
    {
        const float v = Field(i);
        PutBig(bytes, &v);
    }
    text("\n");
    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return fclose(out) == 0 && written;
}

// The VTK side: reads the file, then times each filter's Update() alone; one line per
// filter: name, median seconds, area, peak MB, added MB.
const char* const kPeerScript = R"(
import statistics, sys, time
import vtk

def status(key):
    with open('/proc/self/status') as f:
        for line in f:
            if line.startswith(key + ':'):
                return int(line.split()[1]) / 1024.0
    return -1.0

def run(name, algorithm, runs):
    times, peaks, added = [], [], []
    for _ in range(runs):
        algorithm.Modified()
        with open('/proc/self/clear_refs', 'w') as f:
            f.write('5')
        before = status('VmRSS')
        start = time.perf_counter()
        algorithm.Update()
        times.append(time.perf_counter() - start)
        peaks.append(status('VmHWM'))
        added.append(peaks[-1] - before)
    triangles = vtk.vtkTriangleFilter()
    triangles.SetInputConnection(algorithm.GetOutputPort())
    mass = vtk.vtkMassProperties()
    mass.SetInputConnection(triangles.GetOutputPort())
    mass.Update()
    print(name, statistics.median(times), mass.GetSurfaceArea(), statistics.median(peaks),
          statistics.median(added), flush=True)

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

struct Figures
{
    double seconds = 0.0;
    double area = 0.0;
    double peakMB = 0.0;
    double addedMB = 0.0;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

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
    std::vector<double> times, peaks, added;
    Figures figures;
    for (int r = 0; r < runs; ++r)
    {
        BKIntersectionSurface surface;
        benchmem::ResetPeak();
        const long before = benchmem::StatusKB("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        const bool made = extract(surface);
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        peaks.push_back(benchmem::PeakMB());
        added.push_back(peaks.back() - static_cast<double>(before) / 1024.0);
        if (!made)
            fprintf(stderr, "SurfaceFeatureBench: the extraction made no surface\n");
        figures.area = Area(surface);
    }
    figures.seconds = Median(times);
    figures.peakMB = Median(peaks);
    figures.addedMB = Median(added);
    return figures;
}

void Print(const char* what, const Figures& ours, const Figures& peer)
{
    const double ratio = peer.seconds > 0 ? ours.seconds / peer.seconds : 0.0;
    const double areaDifference =
        peer.area > 0 ? 100.0 * std::fabs(ours.area - peer.area) / peer.area : 0.0;
    printf("%-10s %10.4f s %10.4f s %7.3fx %14.3f %14.3f %7.3f %% %9.1f (+%.1f) %9.1f (+%.1f)\n",
           what, ours.seconds, peer.seconds, ratio, ours.area, peer.area, areaDifference,
           ours.peakMB, ours.addedMB, peer.peakMB, peer.addedMB);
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
    std::string jrfPath;
    FILE* out = jrfbench::NewFile("block.jrf", jrfPath);
    const std::string folder = jrfPath.substr(0, jrfPath.rfind('/'));
    const std::string vtkPath = folder + "/block.vtk";
    const std::string scriptPath = folder + "/peer.py";
    if (!out || !WriteJRF(out, jrfPath) || !WriteVTK(vtkPath))
    {
        fprintf(stderr, "SurfaceFeatureBench: cannot write the models into %s\n", folder.c_str());
        return 1;
    }
    if (FILE* script = fopen(scriptPath.c_str(), "wb"))
    {
        fputs(kPeerScript, script);
        fclose(script);
    }

    BKSetErrorReporting(false);
    BKInstallJRFInterface();
    BKDataManager manager(nullptr);
    BKDatabase* db = manager.AddCreateDatabaseFromFile(BKString(jrfPath.c_str()), -1, 0);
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
        fprintf(stderr, "SurfaceFeatureBench: cannot read %s\n", jrfPath.c_str());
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

    const std::string command = "/usr/bin/python3 " + scriptPath + " " + vtkPath + " " +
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
    printf("%-10s %12s %12s %8s %14s %14s %9s %17s %17s\n", "", "ours", "VTK", "ratio", "area ours",
           "area VTK", "area diff", "memory ours", "memory VTK");
    Print("cut plane", ourCut, peerCut);
    Print("iso 0.3", ourIso, peerIso);
    if (keep)
        printf("models in %s\n", folder.c_str());
    else
    {
        for (const std::string& path : {jrfPath, vtkPath, scriptPath})
            remove(path.c_str());
        rmdir(folder.c_str());
    }
    return peer ? 0 : 1;
}
