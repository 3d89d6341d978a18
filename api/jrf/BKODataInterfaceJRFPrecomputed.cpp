// Precomputed cut planes, cut surfaces and iso surfaces: the surface parts of a state (and a
// cut plane's regular grid) that an exporting program stored as face-set, node and
// "*RESULTS" blocks, found through the item directory of an "*INTERNALSTRING" block.
// Everything a state line names is looked up, read and checked against what it is paired
// with before a part is made of it.
#include "BKODataInterfaceJRF.h"

#include "BKOColorLegendInterface.h"
#include "BKOCutPlaneGrid.h"
#include "BKODataInterfaceJRFInternal.h"
#include "BKODataResults.h"
#include "BKODisplayFeatures.h"
#include "BKODisplayNodes.h"
#include "BKOFeatureSettings.h"
#include "BKOFrame.h"
#include "BKOIFSGeometry.h"
#include "BKOJRFGeometryBlocks.h"
#include "BKOJRFItemDirectory.h"
#include "BKOJRFMiscBlocks.h"
#include "BKOJRFStepBlocks.h"
#include "BKONodes.h"
#include "BKOPart.h"
#include "BKOPartResults.h"
#include "BKOPartServices.h"

#include <cfloat>
#include <new>

using namespace jrfinterface;

namespace
{
// What differs between the three surface items.
struct SurfaceKind
{
    const char16_t* keyword;
    int partType;
    const char* function;
    // Ends the messages: "Could not find IFS or node block for cutplane".
    const char16_t* name;
    bool cutPlane;
};

const SurfaceKind kCutPlane = {u"%CUTPLANE", BK_PART_TYPE_CUT_PLANE,
                               "BKDataJRFInterface::GetCutPlane()", u"cutplane", true};
const SurfaceKind kCutSurface = {u"%CUTSURFACE", BK_PART_TYPE_CUT_SURFACE,
                                 "BKDataJRFInterface::GetCutSurface()", u"cut surface", false};
const SurfaceKind kIsoSurface = {u"%ISOSURFACE", BK_PART_TYPE_ISO_SURFACE,
                                 "BKDataJRFInterface::GetIsoSurface()", u"iso surface", false};

const char16_t* const kGridName = u"cutplane grid";

// The data model's mapping codes a precomputed surface can carry: it has nodes and polygons
// but no elements.
constexpr int kPerNode = 1;
constexpr int kPerPolygon = 6;
constexpr int kPerPolygonNode = 7;

// What the definition gives the parts.
struct SurfaceSettings
{
    int itemID = -1;
    BKIntPair fringesIDs;
    BKIntPair contourIDs;
    BKIntPair vectorIDs;
    // Cut planes: every node and polygon gets the plane's normal, unless the plane is a
    // carpet (its stored nodes follow the vectors) whose normals follow the surface.
    bool planeNormals = false;
    BKVector normal;
    // Cut surfaces: the placement, null for the identity.
    const BKMatrix4* matrix = nullptr;
};

template <class Settings> SurfaceSettings FromDefinition(const Settings& definition)
{
    SurfaceSettings settings;
    settings.itemID = definition.GetID();
    settings.fringesIDs = definition.GetMapScalarResultID();
    settings.contourIDs = definition.GetContourLinesResultID();
    settings.vectorIDs = definition.GetMapVectorResultID();
    return settings;
}

// One part entry, its blocks found, read and checked.
struct PartBlocks
{
    JRFIndexedFaceSetBlock* faces = nullptr;
    JRFNodeBlock* nodes = nullptr;
    JRFResultBlock* fringes = nullptr;
    JRFResultBlock* contour = nullptr;
    JRFResultBlock* vectors = nullptr;
    int fringesMapping = kPerNode;
};

// One request: the reader, where its errors go, and the item.
class Request
{
public:
    Request(BKDataJRFInterface& reader, const SurfaceKind& kind, const SurfaceSettings& settings,
            int stateID)
        : m_reader(reader), m_kind(kind), m_settings(settings), m_iStateID(stateID)
    {
    }

    // The parts of the state into out; a cut plane's grid into gridOwner.
    bool Run(BKFrame* frame, int index, BKDisplaySurfaceFeature& out,
             BKDisplayCutPlane* gridOwner = nullptr);

private:
    BKString Location() const { return BK_LOCATION(m_kind.function); }
    bool Inconsistent(const BKString& message) const
    {
        return m_reader.SetError(Location(), kInconsistentData, message);
    }
    bool AllocError() const { return m_reader.SetAllocError(Location()); }
    // A read block; false with error 1105 and the block's error as cause.
    bool Read(JRFBlock* block) const
    {
        return block->ReadBlock() ||
               m_reader.SetErrorFrom(Location(), block, kFileReadError, BKString());
    }
    // The results block with the ID, read; null with error 1210 (the message "Could not find
    // <what> for <whose>", the item's name by default) or 1105.
    JRFResultBlock* FindResults(int id, const char16_t* what,
                                const char16_t* whose = nullptr) const;
    bool CheckStateLine(const JRFPrecomputedSurfaceState& state, int directoryID) const;
    bool FindPartBlocks(const JRFPrecomputedSurfacePart& entry, PartBlocks& blocks) const;
    bool AddPart(const PartBlocks& blocks, BKFrame* frame, int index,
                 BKDisplaySurfaceFeature& out) const;
    bool ReadGrid(const JRFPrecomputedGridEntry& entry, BKDisplayCutPlane& out) const;

    BKDataJRFInterface& m_reader;
    const SurfaceKind& m_kind;
    const SurfaceSettings& m_settings;
    int m_iStateID;
};

JRFResultBlock* Request::FindResults(int id, const char16_t* what, const char16_t* whose) const
{
    auto* block = FindTyped<JRFResultBlock>(m_reader.GetParser(), JRF_RESULTS, id);
    if (!block)
    {
        m_reader.SetError(
            Location(), kBlockNotFound,
            BKString::Formatted(u"Could not find %s for %s", what, whose ? whose : m_kind.name));
        return nullptr;
    }
    return Read(block) ? block : nullptr;
}

bool Request::CheckStateLine(const JRFPrecomputedSurfaceState& state, int directoryID) const
{
    if (state.m_iNumParts >= 0 && state.m_aParts.GetCount() == state.m_iNumParts)
        return true;
    return Inconsistent(BKString::Formatted(
        u"Internal string block %d: the line of state %d of %s %d lists %d part entries for %d "
        u"parts",
        directoryID, m_iStateID, m_kind.name, m_settings.itemID, state.m_aParts.GetCount(),
        state.m_iNumParts));
}

// The number of values a surface holds for a mapping code; -1 for a code it cannot hold.
int64_t ValuesExpected(int mapping, const JRFIndexedFaceSetBlock& faces, JRFNodeBlock& nodes)
{
    switch (mapping)
    {
    case kPerNode:
        return nodes.GetNodes().GetCount();
    case kPerPolygon:
        return faces.GetPolygonStarts().GetCount();
    case kPerPolygonNode:
        return faces.GetConnectivity().GetCount();
    default:
        return -1;
    }
}

bool Request::FindPartBlocks(const JRFPrecomputedSurfacePart& entry, PartBlocks& blocks) const
{
    JRFParser* parser = m_reader.GetParser();
    blocks.faces =
        FindTyped<JRFIndexedFaceSetBlock>(parser, JRF_INDEXEDFACESET, entry.m_iSurfaceBlockID);
    blocks.nodes = FindTyped<JRFNodeBlock>(parser, JRF_NODES, entry.m_iSurfaceBlockID);
    if (!blocks.faces || !blocks.nodes)
        return m_reader.SetError(
            Location(), kBlockNotFound,
            BKString::Formatted(u"Could not find IFS or node block for %s", m_kind.name));
    if (!Read(blocks.faces) || !Read(blocks.nodes))
        return false;
    blocks.fringesMapping = m_kind.cutPlane ? entry.m_iFringesMapping : kPerNode;
    const struct
    {
        int id;
        JRFResultBlock** block;
        int mapping;
        const char16_t* what;
    } results[] = {
        {entry.m_iFringesBlockID, &blocks.fringes, blocks.fringesMapping, u"scalar results block"},
        {entry.m_iContourBlockID, &blocks.contour, kPerNode, u"contour results block"},
        {entry.m_iVectorBlockID, &blocks.vectors, kPerNode, u"vector results block"},
    };
    for (const auto& r : results)
    {
        if (r.id < 0)
            continue;
        *r.block = FindResults(r.id, r.what);
        if (!*r.block)
            return false;
        const int64_t expected = ValuesExpected(r.mapping, *blocks.faces, *blocks.nodes);
        if (expected < 0)
            return Inconsistent(BKString::Formatted(
                u"Results block %d: mapping code %d does not fit a surface of %s %d (1 per node, "
                u"6 per polygon, 7 per polygon node)",
                r.id, r.mapping, m_kind.name, m_settings.itemID));
        if ((*r.block)->GetNumValues() != expected)
            return Inconsistent(BKString::Formatted(
                u"Results block %d holds %d values; mapping %d over face set block %d needs %d",
                r.id, (*r.block)->GetNumValues(), r.mapping, entry.m_iSurfaceBlockID,
                static_cast<int>(expected)));
    }
    return true;
}

bool CopyScalars(const BKFloatArray& from, BKDataPartScalarResult& to)
{
    to.CopyValues(from);
    return to.GetNumValues() == from.GetCount();
}

// The result objects a part takes: created together, so that a failure frees both.
template <class PartResult, class DataResult> struct NewResult
{
    PartResult* result = new (std::nothrow) PartResult;
    DataResult* data = new (std::nothrow) DataResult;

    bool Made()
    {
        if (result && data)
            return true;
        delete result;
        delete data;
        return false;
    }
};

bool Request::AddPart(const PartBlocks& blocks, BKFrame* frame, int index,
                      BKDisplaySurfaceFeature& out) const
{
    BKPartIFS* ifs = blocks.faces->GetIFS();
    if (!ifs)
        return m_reader.SetErrorFrom(Location(), blocks.faces, kFileReadError, BKString());
    // The part holds each piece as soon as it exists, so deleting it releases them all.
    auto* part = new (std::nothrow) BKPart(m_kind.partType);
    if (!part)
    {
        delete ifs;
        return AllocError();
    }
    part->SetPartIFS(ifs);
    BKString message;
    if (!ResolveNodeReferences(*blocks.faces, *blocks.nodes, *ifs, message))
    {
        delete part;
        return Inconsistent(message);
    }
    auto* displayNodes = new (std::nothrow) BKDisplayNodes;
    auto* nodes = displayNodes ? new (std::nothrow) BKNodes : nullptr;
    if (!nodes)
    {
        delete displayNodes;
        delete part;
        return AllocError();
    }
    part->SetDisplayNodes(displayNodes);
    displayNodes->SetNodes(nodes);
    const bool made = nodes->CopyCoordinates(blocks.nodes->GetNodes()) &&
                      (m_settings.planeNormals
                           ? displayNodes->ComputeNormals(m_settings.normal, ifs->GetNumPolygons())
                           : ifs->ComputeNormals(displayNodes, false, nullptr, FLT_MAX));
    if (!made)
    {
        delete part;
        return AllocError();
    }
    part->SetIndex(index);
    part->SetFrame(frame);
    ifs->SetUpdated(false);
    part->UpdateNodeAndEdgeTypes();
    if (m_settings.matrix)
        part->SetMatrix(m_settings.matrix);
    part->UpdateBoundingBoxes(true, true, true);

    bool ok = true;
    if (blocks.fringes)
    {
        NewResult<BKPartScalarResult, BKDataPartScalarResult> fringes;
        ok = fringes.Made();
        if (ok)
        {
            fringes.data->SetMapping(blocks.fringesMapping);
            if (const BKFloatArray* values = blocks.fringes->GetScalarArray())
                ok = CopyScalars(*values, *fringes.data);
            fringes.result->SetDataResult(fringes.data);
            fringes.result->SetResultIDs(m_settings.fringesIDs);
            part->SetScalarResult(fringes.result);
            part->UpdateFringeColors(false);
        }
    }
    if (ok && blocks.contour)
    {
        NewResult<BKPartContourLines, BKDataPartScalarResult> contour;
        ok = contour.Made();
        if (ok)
        {
            contour.data->SetMapping(kPerNode);
            if (const BKFloatArray* values = blocks.contour->GetScalarArray())
                ok = CopyScalars(*values, *contour.data);
            if (m_kind.cutPlane)
                contour.data->ComputeRange();
            contour.result->SetDataResult(contour.data);
            contour.result->SetResultIDs(m_settings.contourIDs);
            part->SetContourLines(contour.result);
            part->UpdateContourLines();
        }
    }
    if (ok && blocks.vectors)
    {
        NewResult<BKPartVectorResult, BKDataPartVectorResult> vectors;
        ok = vectors.Made();
        if (ok)
        {
            vectors.data->SetMapping(kPerNode);
            if (const BKVectorArray* values = blocks.vectors->GetVectorArray())
                ok = vectors.data->CopyVectors(*values);
            if (m_kind.cutPlane)
                vectors.data->ComputeRange();
            vectors.result->SetDataResult(vectors.data);
            vectors.result->SetResultIDs(m_settings.vectorIDs);
            if (part->AddVectorResult(vectors.result) < 0)
            {
                delete vectors.result;
                ok = false;
            }
        }
    }
    if (!ok || out.AddPart(part) < 0)
    {
        delete part;
        return AllocError();
    }
    return true;
}

// Flag values as bytes: truncated toward zero; values no int holds give 0.
uint8_t GridFlag(float value)
{
    if (!(value > -2147483648.0f && value < 2147483648.0f))
        return 0;
    return static_cast<uint8_t>(static_cast<int>(value));
}

bool Request::ReadGrid(const JRFPrecomputedGridEntry& entry, BKDisplayCutPlane& out) const
{
    const int64_t numPoints = BKCutPlaneGrid::PointCount(entry.m_iNumI, entry.m_iNumJ);
    if (numPoints < 0)
        return Inconsistent(BKString::Formatted(
            u"Node block %d: a cutplane grid of %d x %d points (%s %d)", entry.m_iNodeBlockID,
            entry.m_iNumI, entry.m_iNumJ, m_kind.name, m_settings.itemID));
    JRFParser* parser = m_reader.GetParser();
    auto* nodes = FindTyped<JRFNodeBlock>(parser, JRF_NODES, entry.m_iNodeBlockID);
    auto* flags = FindTyped<JRFResultBlock>(parser, JRF_RESULTS, entry.m_iFlagBlockID);
    if (!nodes || !flags)
        return m_reader.SetError(Location(), kBlockNotFound,
                                 BKString(u"Could not find node and computed blocks for cutplane "
                                          u"grid"));
    if (!Read(nodes) || !Read(flags))
        return false;
    const auto fits = [&](int id, int count, const char16_t* what)
    {
        return count == numPoints ||
               Inconsistent(BKString::Formatted(
                   u"%s block %d holds %d items for a cutplane grid of %d x %d points", what, id,
                   count, entry.m_iNumI, entry.m_iNumJ));
    };
    if (!fits(nodes->GetID(), nodes->GetNodes().GetCount(), u"Node") ||
        !fits(flags->GetID(), flags->GetNumValues(), u"Results"))
        return false;
    JRFResultBlock* scalars = nullptr;
    if (entry.m_iScalarBlockID >= 0)
    {
        scalars = FindResults(entry.m_iScalarBlockID, u"scalar results block", kGridName);
        if (!scalars || !fits(scalars->GetID(), scalars->GetNumValues(), u"Results"))
            return false;
    }
    JRFResultBlock* vectors = nullptr;
    if (entry.m_iVectorBlockID >= 0)
    {
        vectors = FindResults(entry.m_iVectorBlockID, u"vector results block", kGridName);
        if (!vectors || !fits(vectors->GetID(), vectors->GetNumValues(), u"Results"))
            return false;
    }

    auto* grid = new (std::nothrow)
        BKCutPlaneGrid(entry.m_iNumI, entry.m_iNumJ, scalars != nullptr, vectors != nullptr);
    if (!grid || !grid->IsValid())
    {
        delete grid;
        return AllocError();
    }
    const int n = static_cast<int>(numPoints);
    const BKVectorArray& points = nodes->GetNodes();
    const BKFloatArray* flagValues = flags->GetScalarArray();
    const BKFloatArray* scalarValues = scalars ? scalars->GetScalarArray() : nullptr;
    const BKVectorArray* vectorValues = vectors ? vectors->GetVectorArray() : nullptr;
    for (int i = 0; i < n; ++i)
    {
        grid->GetPoints()[i] = points[i];
        if (flagValues)
            grid->GetFlags()[i] = GridFlag((*flagValues)[i]);
        if (scalarValues)
            grid->GetScalars()[i] = (*scalarValues)[i];
        if (vectorValues)
            grid->GetVectors()[i] = (*vectorValues)[i];
    }
    out.SetGrid(grid);
    return true;
}

bool Request::Run(BKFrame* frame, int index, BKDisplaySurfaceFeature& out,
                  BKDisplayCutPlane* gridOwner)
{
    JRFInternalStringBlock* directory =
        m_reader.FindItemDirectory(m_kind.keyword, m_settings.itemID);
    BKString line;
    if (!directory || !JRFFindItemStateLine(directory->GetText(), m_iStateID, line))
        return false;
    JRFPrecomputedSurfaceState state;
    if (!JRFReadSurfaceStateLine(line, m_kind.cutPlane, state))
        return AllocError();
    if (!CheckStateLine(state, directory->GetID()))
        return false;
    for (int k = 0; k < state.m_aParts.GetCount(); ++k)
    {
        PartBlocks blocks;
        if (!FindPartBlocks(state.m_aParts[k], blocks) || !AddPart(blocks, frame, index, out))
            return false;
    }
    return !state.m_bHasGrid || !gridOwner || ReadGrid(state.m_grid, *gridOwner);
}
} // namespace

JRFInternalStringBlock* BKDataJRFInterface::FindItemDirectory(const char16_t* keyword, int itemID)
{
    for (int b = 0; b < m_pParser->GetNumBlocks(JRF_INTERNALSTRING); ++b)
    {
        auto* block = GetTyped<JRFInternalStringBlock>(m_pParser, JRF_INTERNALSTRING, b);
        if (!block || !block->ReadBlock())
            continue;
        if (JRFItemDirectoryNames(block->GetText(), keyword, itemID))
            return block;
    }
    return nullptr;
}

bool BKDataJRFInterface::GetCutPlane(BKFrame* frame, BKCutPlaneSettings* settings, int stateID,
                                     int index, BKDisplayCutPlane* out, bool)
{
    if (!settings || !out || !m_pParser)
        return false;
    SurfaceSettings surface = FromDefinition(*settings);
    surface.planeNormals = !settings->GetVectorResultAsDisplacement();
    surface.normal = settings->GetNormal();
    return Request(*this, kCutPlane, surface, stateID).Run(frame, index, *out, out);
}

bool BKDataJRFInterface::GetCutSurface(BKFrame* frame, BKCutSurfaceSettings* settings, int stateID,
                                       int index, BKDisplayCutSurface* out, bool)
{
    if (!settings || !out || !m_pParser)
        return false;
    SurfaceSettings surface = FromDefinition(*settings);
    if (!settings->GetMatrix().IsIdentity())
        surface.matrix = &settings->GetMatrix();
    return Request(*this, kCutSurface, surface, stateID).Run(frame, index, *out);
}

bool BKDataJRFInterface::GetIsoSurface(BKFrame* frame, BKIsoSurfaceSettings* settings, int stateID,
                                       int index, BKDisplayIsoSurface* out, bool)
{
    if (!settings || !out || !m_pParser)
        return false;
    return Request(*this, kIsoSurface, FromDefinition(*settings), stateID).Run(frame, index, *out);
}
