// The display model of a block of hexahedra: one state through a reader that makes the block
// in memory, the block's displacements animated as mode-shape frames, and every state of a
// binary JRF file through the JRF reader. The frame generator reads the states, builds the
// part with its outer surface and normals, the fringe result, then the attributes.
// Arguments: the element count. Peak memory is the resident size's high-water mark during
// the case.
#include "BKODataInterface.h"
#include "BKODataManager.h"
#include "BKODataResults.h"
#include "BKODatabase.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFEMModel.h"
#include "BKOFEMPart.h"
#include "BKOFrame.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOMetaData.h"
#include "BKONodes.h"
#include "BKOPart.h"
#include "BKAUInterfaceJRFKavrio6.h"
#include "BKOError.h"
#include "JRFBenchFile.h"
#include "PeakMemory.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace
{
// One state, one model on geometry 1 with one part: an n x n x n block of unit hexahedra.
class HexBlockReader : public BKDataInterface
{
public:
    HexBlockReader(int edge, BKKavrioAPIInstance* instance)
        : BKDataInterface(9, instance), m_iEdge(edge)
    {
    }
    BKDataFileTypeInfo GetFileTypeInfo() override
    {
        BKDataFileTypeInfo info;
        info.m_sTypeName = u"HEX";
        return info;
    }
    // Accepts a single file whatever its name or content, which works because RunHexBlock removes
    // the other factories before it registers this one.
    bool CanOpen(const BKStringArray& files) override { return files.GetCount() == 1; }
    BKDataInterface* CreateInstance(BKKavrioAPIInstance* instance) override
    {
        // The edge length passes on to the new reader, so the size given to the registered factory
        // decides the block that gets built.
        return new HexBlockReader(m_iEdge, instance);
    }
    bool Open(const BKStringArray&, BKProgress*) override { return SetOpen(); }
    // The IDs here tie the pieces together: state 1 names model 1 and geometry 1, GetGeometry
    // builds a part with ID 1, and RunHexBlock asks for state 1 and displacement result 0.
    // Changing one of them means changing its counterparts.
    bool ReadMetaData(BKDatabaseMetaData* meta, BKProgress*) override
    {
        auto* model = new BKDataFEMModelInfo;
        model->m_iID = 1;
        model->m_bReadFromInterface = true;
        meta->m_apFEMModelInfo.Add(model);
        auto* state = new BKDataStateInfo;
        state->m_iID = 1;
        state->m_sName = BKString("Step_1");
        state->m_aiModelIDs.Add(1);
        state->m_aiGeometryIDs.Add(1);
        meta->m_apStateInfo.Add(state);
        auto* geometry = new BKDataFEMGeometryInfo;
        geometry->m_aiIDs.Add(1);
        meta->m_apFEMGeometryInfo.Add(geometry);
        auto* displacement = new BKDataResultInfo;
        displacement->m_iID = 0;
        displacement->m_sName = BKString("Displacement");
        displacement->m_resultType = 2;
        displacement->m_mapping = 1;
        meta->m_apDisplacementInfo.Add(displacement);
        return true;
    }
    // The block bent along x: each node moves up by a tenth of its squared x.
    bool GetDisplacement(const BKFEMResultSpec& spec, BKDataDisplacements& result,
                         BKProgress*) override
    {
        // The result holds full displaced positions, not offsets: each node starts from its
        // coordinates in the geometry, and only z is raised. A node at x = 10, z = 2 ends at z =
        // 12. The positions go into new node objects, so the geometry's own coordinates stay as
        // they were read.
        const BKDataFEMGeometry* geometry = spec.GetGeometry();
        result.SetNumParts(geometry->GetNumParts());
        for (int p = 0; p < geometry->GetNumParts(); ++p)
        {
            const BKNodes* source = geometry->GetPart(p)->GetNodes();
            auto* nodes = new BKNodes;
            nodes->SetNumNodes(source->GetNumNodes());
            for (int i = 0; i < source->GetNumNodes(); ++i)
            {
                BKVector v = (*source->GetCoordinates())[i];
                v.z += 0.1f * v.x * v.x;
                nodes->GetCoordinates()->SetAt(i, v);
            }
            auto* displaced = new BKDataPartDisplacements;
            displaced->SetNodes(nodes);
            result.SetPartDisplacements(p, displaced);
        }
        result.SetID(spec.m_iResultID);
        return true;
    }
    bool GetGeometry(const BKFEMGeometrySpec& spec, BKDataFEMGeometry& geometry,
                     BKProgress*) override
    {
        const int n = m_iEdge;
        const int m = n + 1;
        auto* nodes = new BKNodes;
        nodes->SetNumNodes(m * m * m);
        // Nodes are numbered with x running fastest, then j, then k. The node lambda below
        // computes the same numbering, so the two must change together.
        for (int k = 0, i = 0; k < m; ++k)
            for (int j = 0; j < m; ++j)
                for (int x = 0; x < m; ++x, ++i)
                    nodes->GetCoordinates()->SetAt(i, static_cast<float>(x), static_cast<float>(j),
                                                   static_cast<float>(k));
        auto* elements = new BKDataFEMElements;
        const int count = n * n * n;
        // Room for count elements and eight node indices for each of them.
        elements->Allocate(count, 8 * count, false, false, false, 0, true);
        elements->SetElementType(BK_ELEMENT_HEXAHEDRON);
        // The 0-based index of a grid node. With m = 3, node (1, 2, 0) is 1 + 3 * 2 = 7.
        auto node = [m](int i, int j, int k) { return i + m * (j + m * k); };
        int e = 0;
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i, ++e)
                {
                    // The bottom face goes round first, then the top face in the same order, so
                    // that corner c + 4 lies straight above corner c. With n = 2 and m = 3,
                    // element 0 gets nodes 0, 1, 4, 3, 9, 10, 13, 12.
                    const int c[8] = {node(i, j, k),         node(i + 1, j, k),
                                      node(i + 1, j + 1, k), node(i, j + 1, k),
                                      node(i, j, k + 1),     node(i + 1, j, k + 1),
                                      node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1)};
                    // As each element has eight corners, element e starts at 8 * e in the shared
                    // index list.
                    elements->SetElementStart(e, 8 * e);
                    elements->SetElementNodes(e, c);
                }
        auto* part = new BKDataFEMPart;
        part->SetID(1);
        part->SetNodes(nodes);
        part->SetElements(elements);
        // Parts the geometry may still hold go first, then the array is sized to the single part
        // set below.
        geometry.RemovePartsFrom(0);
        geometry.m_apParts.SetSize(1);
        geometry.SetPart(0, part);
        geometry.SetID(spec.m_iGeometryID);
        return true;
    }

private:
    int m_iEdge;
};

// modeShapeFrames 0: the read frame only; else that many frames with the displacements.
void RunHexBlock(benchmark::State& state, int modeShapeFrames)
{
    // The edge is the rounded cube root of the requested count, so the block has only about that
    // many elements: 100000 gives n = 46 and 97336 elements, 1000000 gives n = 100 exactly.
    // Rounding also keeps a root computed a hair under 100 from becoming 99.
    const int n = static_cast<int>(std::lround(std::cbrt(static_cast<double>(state.range(0)))));
    auto instance = std::make_unique<BKKavrioAPIInstance>(1);
    if (!instance->Init())
    {
        state.SkipWithError("no library instance");
        return;
    }
    BKDataManager* data = instance->GetDataManager();
    // With the other factories gone, HexBlockReader is the one left to take the file.
    data->GetInterfaceDirectory()->RemoveAllFactories();
    data->GetInterfaceDirectory()->AddFactory(new HexBlockReader(n, instance.get()));
    const std::string path = "/tmp/kav_hexblock_" + std::to_string(n) + ".hex";
    // The file is left empty, since the reader makes the block in memory and never looks inside.
    if (FILE* f = std::fopen(path.c_str(), "w"))
        std::fclose(f);
    BKFrameSetManager frameSets(nullptr, instance.get());
    int polygons = 0;
    // The peak counts from here on, and it also covers the paused parts of the loop.
    benchmem::ResetPeak();
    for (auto _ : state)
    {
        // Creating and opening the database and setting up the frame set stay outside the measured
        // time, which covers GenerateDisplayModel alone.
        state.PauseTiming();
        data->DeleteAllDatabases();
        BKDatabase* database = data->AddCreateDatabaseFromFile(BKString(path.c_str()), -1, 0);
        if (!database || !database->Open(nullptr))
        {
            state.SkipWithError("no database");
            break;
        }
        auto* frameSet = new BKFrameSet;
        // The benchmark's own reference, given back by Release at the end of the pass, after the
        // frame set has left the manager.
        BKRefCountClass::AddRef(frameSet);
        frameSet->SetID(1);
        frameSets.AddFrameSet(frameSet);
        frameSet->GetFrameGenerator()->SetDatabaseID(database->GetID());
        frameSet->GetFrameGenerator()->SetStateID(1);
        if (modeShapeFrames > 0)
        {
            frameSet->GetFrameGenerator()->SetDisplacementResultID(0);
            frameSet->GetFrameGenerator()->SetNumModeShapeFrames(modeShapeFrames);
        }
        state.ResumeTiming();
        // Success also needs the right number of frames: one for the plain state, modeShapeFrames
        // for the animated displacements.
        if (!frameSet->GetFrameGenerator()->GenerateDisplayModel(nullptr, -1, true, false) ||
            frameSet->GetNumFrames() != (modeShapeFrames > 0 ? modeShapeFrames : 1))
            state.SkipWithError("generation failed");
        state.PauseTiming();
        // The polygon count has to be read before the frame set is released below. The guards
        // leave the earlier value when there is no frame or no part.
        if (frameSet->GetNumFrames() > 0 && frameSet->GetFrame(0)->GetNumParts() > 0)
            polygons = frameSet->GetFrame(0)->GetPart(0)->GetNumPolygons();
        // The frame set goes before the databases it was generated from, and the next pass starts
        // with neither.
        frameSets.RemoveFrom(0);
        BKRefCountClass::Release(frameSet);
        data->DeleteAllDatabases();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    // The true count from the rounded edge, 97336 for the argument 100000, not the argument
    // itself.
    state.counters["elements"] = static_cast<double>(n) * n * n;
    state.counters["polygons"] = polygons;
    state.counters["peak_MB"] = benchmem::PeakMB();
    // The element count is that of one pass; the flag multiplies it by the number of passes before
    // dividing by the time.
    state.counters["elements_per_s"] =
        benchmark::Counter(static_cast<double>(n) * n * n, benchmark::Counter::kIsIterationInvariantRate);
}
void BM_DisplayModelOfHexBlock(benchmark::State& state)
{
    RunHexBlock(state, 0);
}

void BM_ModeShapeFramesOfHexBlock(benchmark::State& state)
{
    RunHexBlock(state, 24);
}

BENCHMARK(BM_DisplayModelOfHexBlock)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModeShapeFramesOfHexBlock)->Arg(100000)->Unit(benchmark::kMillisecond);

// Every state of a JRF file of a block of hexahedra with a nodal scalar per state, from
// opening the file to the display model with the scalar as fringe.
void BM_DisplayModelOfJRFFile(benchmark::State& state)
{
    // The number of states written to the file, checked against what the reader reports before the
    // model is generated.
    constexpr int kStates = 3;
    const int n = static_cast<int>(std::lround(std::cbrt(static_cast<double>(state.range(0)))));
    // One more node than hexahedra along each edge gives a plain block without wrap-around. The
    // file is made before the timed loop, and its destructor removes it with its folder on every
    // return below.
    const jrfbench::GeneratedFile file(jrfbench::GenerateGrid(n + 1, n, kStates));
    if (file.path.empty())
    {
        state.SkipWithError("cannot generate the JRF file");
        return;
    }
    BKSetErrorReporting(false);
    BKInstallJRFInterface();
    auto instance = std::make_unique<BKKavrioAPIInstance>(1);
    if (!instance->Init())
    {
        state.SkipWithError("no library instance");
        return;
    }
    BKDataManager* data = instance->GetDataManager();
    BKFrameSetManager frameSets(nullptr, instance.get());
    int frames = 0;
    int polygons = 0;
    benchmem::ResetPeak();
    for (auto _ : state)
    {
        // Unlike in RunHexBlock, the clock runs from here, so opening the database, reading its
        // metadata and setting up the frame set count in the time.
        BKDatabase* database = data->AddCreateDatabaseFromFile(BKString(file.path.c_str()), -1, 0);
        if (!database || !database->Open(nullptr))
        {
            state.SkipWithError("no database");
            break;
        }
        BKIntArray states;
        database->GetMetaData()->GetStateIDs(states);
        auto* frameSet = new BKFrameSet;
        BKRefCountClass::AddRef(frameSet);
        frameSet->SetID(1);
        frameSets.AddFrameSet(frameSet);
        BKFrameGenerator* generator = frameSet->GetFrameGenerator();
        generator->SetDatabaseID(database->GetID());
        // All states found in the file are generated in one call, not one call for each state.
        generator->SetStateIDs(states);
        generator->SetFringeResultID(BKIntPair(1, -1));
        if (states.GetCount() != kStates ||
            !generator->GenerateDisplayModel(nullptr, -1, true, false))
            state.SkipWithError("generation failed");
        // Reading the counts and tearing down are not timed. Deleting the databases makes the next
        // pass open the file again.
        state.PauseTiming();
        frames = frameSet->GetNumFrames();
        if (frames > 0 && frameSet->GetFrame(0)->GetNumParts() > 0)
            polygons = frameSet->GetFrame(0)->GetPart(0)->GetNumPolygons();
        frameSets.RemoveFrom(0);
        BKRefCountClass::Release(frameSet);
        data->DeleteAllDatabases();
        state.ResumeTiming();
    }
    state.counters["elements"] = static_cast<double>(n) * n * n;
    state.counters["frames"] = frames;
    state.counters["polygons"] = polygons;
    state.counters["peak_MB"] = benchmem::PeakMB();
}
BENCHMARK(BM_DisplayModelOfJRFFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
} // namespace
