// Fuzz target of the JRFx block classes. The input is
//   type byte, flags byte, block document [SEP entry [SEP entry [SEP entry [SEP entry]]]]
// with SEP the four bytes "\n--\n" (the fourth entry takes the rest). The type byte picks one
// of the 14 block types that have a class; the block document and the data entries are
// stored in an archive built in memory, in the folder "DB" beside a fixed "Database.xml" and
// a table of contents that lists the block as ID 1. The entries get the names the block
// class writes (its XML name without ".xml" plus the class's suffixes, ".dat" or ".txt").
// Flags: bit 0 text entries, bit 1 the class's second list of entry names, bit 2 no table
// of contents (the folder is scanned).
//
// The database is parsed; the block (or, when the parse refused it, one made by the
// factory) reads its metadata and its data, the reader's accessors run over it, it is
// freed, read again and its accessors run once more, and a last read stays until the
// block is released. Types whose class is not in the factory make no block. With
// JRFX_BLOCK_FUZZ_TRACE set each step's outcome goes to stderr.
#include "BKOError.h"
#include "BKOFEMElements.h"
#include "BKOIFSGeometry.h"
#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocks.h"
#include "BKOJRFxBlocksCrossSections.h"
#include "BKOJRFxBlocksElements.h"
#include "BKOJRFxBlocksGeometry.h"
#include "BKOJRFxBlocksNodes.h"
#include "BKOJRFxBlocksPlot.h"
#include "BKOJRFxBlocksPositions.h"
#include "BKOJRFxBlocksPrecomputed.h"
#include "BKOJRFxBlocksResults.h"
#include "BKOJRFxBlocksSet.h"
#include "BKOJRFxBlocksStateInfo.h"
#include "BKOJRFxBlocksTransformations.h"
#include "BKOJRFxDatabase.h"
#include "BKOZipArchive.h"

#include "FuzzStoredZip.h"

#include <array>
#include <climits>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using kavfuzz::StoredZip;

constexpr char kSeparator[] = "\n--\n";
constexpr size_t kSeparatorSize = sizeof(kSeparator) - 1;
constexpr size_t kMaxEntries = 4;

struct BlockKind
{
    int type;
    // Suffixes of the data entries after the block's base name, and a second list for the
    // entries a class writes only in some cases.
    std::array<const char*, kMaxEntries> names;
    std::array<const char*, kMaxEntries> otherNames;
};

// The 14 types that have a class.
constexpr BlockKind kKinds[] = {
    {JRFX_BT_NODES, {"", "-IDs", nullptr, nullptr}, {"", "-IDs", nullptr, nullptr}},
    {JRFX_BT_INDEXED_FACE_SET, {"", "-IDs", nullptr, nullptr}, {"", "-IDs", nullptr, nullptr}},
    {JRFX_BT_ELEMENTS,
     {"-0001", "-0001-IDs", "-0002", "-0001-Properties"},
     {"-0001", "-0001-ExpansionMapping", "-0001-Directions", "-0001-Eccentricities"}},
    {JRFX_BT_GEOMETRY, {}, {}},
    {JRFX_BT_RESULT_VALUES, {"", "-IDs", nullptr, nullptr}, {"", "-IDs", nullptr, nullptr}},
    {JRFX_BT_RESULTS, {}, {}},
    {JRFX_BT_CROSS_SECTIONS, {}, {}},
    {JRFX_BT_STATE_INFO, {}, {}},
    {JRFX_BT_SET, {"-0001", "-0002", "-0003", "-0004"}, {"-0001", "-0002", "-0003", "-0004"}},
    {JRFX_BT_PLOT_2D, {"-0001", "-0002", "-0003", "-0004"}, {"-0001", "-0002", "-0003", "-0004"}},
    {JRFX_BT_TRANSFORMATION_RESULT_VALUES, {}, {}},
    {JRFX_BT_TRANSFORMATION_RESULTS, {}, {}},
    {JRFX_BT_PRECOMPUTED_ITEM, {}, {}},
    {JRFX_BT_POSITION_RESULT_VALUES,
     {"-Positions", "-PositionIDs", "-VectorResult", "-VectorTypes"},
     {"-Positions", "-PositionIDs", "-ScalarResult", nullptr}},
};
constexpr size_t kNumKinds = sizeof(kKinds) / sizeof(kKinds[0]);

constexpr int kBlockID = 1;

std::string U8(const char16_t* text)
{
    std::string out;
    for (; *text; ++text)
        out += static_cast<char>(*text); // type names are ASCII
    return out;
}

struct Piece
{
    const uint8_t* data;
    size_t size;
};

// The block document and up to four entries.
std::vector<Piece> Split(const uint8_t* data, size_t size)
{
    std::vector<Piece> pieces;
    size_t start = 0;
    for (size_t i = 0; i + kSeparatorSize <= size && pieces.size() < kMaxEntries;)
    {
        if (std::memcmp(data + i, kSeparator, kSeparatorSize) == 0)
        {
            pieces.push_back({data + start, i - start});
            i += kSeparatorSize;
            start = i;
        }
        else
            ++i;
    }
    pieces.push_back({data + start, size - start});
    return pieces;
}

// With JRFX_BLOCK_FUZZ_TRACE set, the outcome of each step and its error go to stderr, to
// check that an input reads as meant.
bool Tracing()
{
    static const bool on = getenv("JRFX_BLOCK_FUZZ_TRACE") != nullptr;
    return on;
}

bool Trace(const char* step, bool ok, BKErrorBase* holder)
{
    if (!Tracing())
        return ok;
    BKError error;
    std::string text;
    if (!ok && holder && holder->GetError(error))
        text = BKString(error.GetText(false, -1)).GetAscii();
    fprintf(stderr, "  %s: %s %s\n", step, ok ? "ok" : "failed", text.c_str());
    return ok;
}

void Note(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Note(const char* format, ...)
{
    if (!Tracing())
        return;
    va_list args;
    va_start(args, format);
    fputs("    ", stderr);
    vfprintf(stderr, format, args);
    fputc('\n', stderr);
    va_end(args);
}

// A broken promise of a block's accessors is a fault like a crash.
#define EXPECT(condition)                                                                          \
    do                                                                                             \
    {                                                                                              \
        if (!(condition))                                                                          \
        {                                                                                          \
            fprintf(stderr, "%s:%d: expected %s\n", __FILE__, __LINE__, #condition);               \
            abort();                                                                               \
        }                                                                                          \
    } while (false)

// Bounds the lookups of one input.
constexpr int kMaxLookups = 16;
// Items checked one by one: the first ones and the last (an element group of a type without
// nodes may count millions of elements that no entry backs).
constexpr int kMaxChecked = 4096;

// The indices 0 to count-1 to check: the first kMaxChecked and the last.
template <class Check> void ForCheckedItems(int count, Check check)
{
    for (int i = 0; i < count && i < kMaxChecked; ++i)
        check(i);
    if (count > kMaxChecked)
        check(count - 1);
}

// An ID lookup over ids (null: none, the implicit IDs first to first + count - 1): every
// found index holds the ID, an ID that is there is found at its first place or before.
template <class Lookup>
void CheckIDLookup(const BKIntArray* ids, int count, int first, Lookup lookup)
{
    // IDs next to the listed ones are asked for only where they exist as ints.
    if (!ids)
    {
        const int64_t end = int64_t(first) + count;
        for (int64_t id : {int64_t(first) - 1, int64_t(first), end - 1, end})
        {
            if (id < INT_MIN || id > INT_MAX)
                continue;
            const int index = lookup(int(id));
            EXPECT(index == (id >= first && id < end ? int(id - first) : -1));
        }
        return;
    }
    for (int k = 0; k < ids->GetCount() && k < kMaxLookups; ++k)
    {
        const int id = (*ids)[k];
        const int index = lookup(id);
        EXPECT(index >= 0 && index <= k && (*ids)[index] == id);
        if (id == INT_MAX)
            continue;
        const int other = lookup(id + 1);
        EXPECT(other == -1 || (other >= 0 && other < ids->GetCount() && (*ids)[other] == id + 1));
    }
}

void UseNodes(JRFxNodeBlock& block, bool read)
{
    if (!read)
        return;
    const BKVectorArray& nodes = block.GetNodes();
    Note("%d nodes, IDs %d", nodes.GetCount(), block.HasNodeIDs());
    EXPECT(!block.HasNodeIDs() || block.GetNodeIDs()->GetCount() == nodes.GetCount());
    CheckIDLookup(block.GetNodeIDs(), nodes.GetCount(), 0,
                  [&](int id) { return block.GetIndexOfID(id); });
}

void UseFaceSet(JRFxIndexedFaceSetBlock& block, bool read)
{
    if (!read)
    {
        block.ReadNodeBlockID();
        return;
    }
    block.GetNodeBlockID();
    block.IsMappedToNodeIDs();
    BKPartIFS* ifs = block.GetIFS();
    if (!ifs)
        return;
    const int connects = ifs->GetConnectivity().GetCount();
    Note("%d polygons, %d connects", ifs->GetNumPolygons(), connects);
    ForCheckedItems(ifs->GetNumPolygons(),
                    [&](int i)
                    {
                        const int start = ifs->GetPolygonStart(i);
                        const int size = ifs->GetPolygonNumNodes(i);
                        EXPECT(start >= 0 && size >= 1 && start + size <= connects);
                        const int* nodes = ifs->GetPolygonNodes(i);
                        for (int k = 0; k < size; ++k)
                            EXPECT(nodes[k] >= 0 || block.IsMappedToNodeIDs());
                    });
    delete ifs;
}

void UseResultValues(JRFxResultValuesBlock& block, bool read)
{
    if (!read)
        return;
    const int count = block.GetNumValues();
    const BKFloatArray* scalars = block.GetScalarValues();
    const BKVectorArray* vectors = block.GetVectorValues();
    EXPECT(scalars || vectors);
    Note("%d values of dimension %d, IDs %d", count, block.GetNumDimensions(), block.HasIDs());
    EXPECT(count == (scalars ? scalars->GetCount() : vectors->GetCount()));
    block.GetMapToBlockID();
    block.GetMapToBlockType();
    EXPECT(!block.HasIDs() || block.GetIDs()->GetCount() == count);
    CheckIDLookup(block.GetIDs(), count, 1, [&](int id) { return block.GetIndexOfID(id); });
}

int StateIDOf(const JRFxStateResult* record)
{
    return record->GetStateID();
}
int StateIDOf(const JRFxPrecomputedItemBlock::PrecomputedState* record)
{
    return record->m_iStateID;
}

// The record of a state: the first with the ID asked or, with minusOneAnswers, the only
// record when its state is -1. record(i) is record i in document order.
template <class Find, class Record>
void CheckFindState(int count, bool minusOneAnswers, Find find, Record record)
{
    for (int stateID : {-1, 0, 1, 2, 7})
    {
        const auto* found = find(stateID);
        const auto* expected = decltype(found)(nullptr);
        if (minusOneAnswers && count == 1 && StateIDOf(record(0)) == -1)
            expected = record(0);
        for (int i = 0; i < count && !expected; ++i)
            if (StateIDOf(record(i)) == stateID)
                expected = record(i);
        EXPECT(found == expected);
    }
}

void UseResults(JRFxResultBlock& block, bool read)
{
    block.GetName();
    block.GetResultType();
    block.GetMapping();
    block.GetResultID();
    block.GetDefaultScaleFactor();
    if (!read)
        return;
    Note("%d state records", block.GetNumStateResults());
    CheckFindState(
        block.GetNumStateResults(), true, [&](int id) { return block.FindStateResult(id); },
        [&](int i) { return block.GetStateResult(i); });
}

void UseElements(JRFxElementBlock& block, bool read)
{
    if (!read)
    {
        block.ReadNodeBlockID();
        block.GetNumElements();
        return;
    }
    const int elements = block.GetNumElements();
    const int connectivity = block.GetConnectivitySize();
    Note("%d groups, %d elements, %d connects", block.GetNumElementGroups(), elements,
         connectivity);
    EXPECT(elements >= 0 && connectivity >= 0);
    int64_t sum = 0;
    for (int g = 0; g < block.GetNumElementGroups(); ++g)
    {
        const JRFxElementGroup* group = block.GetElementGroup(g);
        EXPECT(group && group->m_iNumElements >= 0);
        EXPECT(group->m_aiConnectivity.GetCount() == group->GetExpectedConnectivitySize());
        EXPECT(!block.HasElementIDs() || group->m_aiElementIDs.GetCount() == group->m_iNumElements);
        sum += group->m_iNumElements;
    }
    EXPECT(sum == elements);
    BKIntArray ids;
    if (block.GetCombinedElementIDArray(ids))
    {
        EXPECT(ids.GetCount() == (block.HasElementIDs() ? elements : 0));
        for (int k = 0; k < ids.GetCount() && k < kMaxLookups; ++k)
        {
            const int index = block.GetElementIndex(ids[k]);
            EXPECT(index >= 0 && index <= k && ids[index] == ids[k]);
        }
    }
    for (int k = 0; k < block.GetNumPropertyArrays(); ++k)
        EXPECT(block.GetPropertyArray(k));
    block.GetCrossSectionsID();
    block.GetNumEccPerElement();

    BKDataFEMElements* fem = block.GetFEMElements();
    if (!fem)
        return;
    EXPECT(fem->GetNumElements() == elements);
    const int count = fem->m_aiConnectivity.GetCount();
    EXPECT(count == connectivity);
    ForCheckedItems(fem->GetNumElements(),
                    [&](int i)
                    {
                        const int start = fem->GetElementStart(i);
                        const int nodes = fem->GetNumElementNodes(i);
                        EXPECT(fem->GetElementType(i) >= 0 && fem->GetElementType(i) <= 21);
                        EXPECT(start >= 0 && nodes >= 0 && start + nodes <= count);
                        if (block.HasElementIDs())
                            EXPECT(fem->m_paiElementIDs && (*fem->m_paiElementIDs)[i] == ids[i]);
                    });
    delete fem;
}

void UseGeometry(JRFxGeometryBlock& block, bool read)
{
    if (!read)
        return;
    const int states = block.GetNumGeometryStates();
    Note("%d geometry states", states);
    for (int stateID : {-1, 0, 1, 2, 7})
    {
        const JRFxGeometryState* found = block.FindGeometryState(stateID);
        EXPECT(states != 0 || !found);
        EXPECT(states != 1 || found == block.GetGeometryState(0));
        EXPECT(states < 2 || !found || found->GetStateID() == stateID);
    }
    for (int s = 0; s < states; ++s)
    {
        const JRFxGeometryState* state = block.GetGeometryState(s);
        for (int p = 0; p < state->GetNumParts(); ++p)
        {
            const JRFxGeometryPart* part = state->GetPart(p);
            EXPECT(part->GetBlockType() == JRFX_BT_ELEMENTS ||
                   part->GetBlockType() == JRFX_BT_INDEXED_FACE_SET);
            // The first state that lists the part gives its geometry.
            int first = -1;
            for (int t = 0; t <= s && first < 0; ++t)
                for (int q = 0; q < block.GetGeometryState(t)->GetNumParts(); ++q)
                {
                    const JRFxGeometryPart* other = block.GetGeometryState(t)->GetPart(q);
                    if (other->GetBlockType() == part->GetBlockType() &&
                        other->GetBlockID() == part->GetBlockID())
                    {
                        first = block.GetGeometryState(t)->GetGeometryID();
                        break;
                    }
                }
            EXPECT(block.FindGeometryID(part->GetBlockType(), part->GetBlockID()) == first);
        }
    }
}

void UseSet(JRFxSetBlock& block, bool read)
{
    block.GetSetID();
    block.GetName();
    block.GetItemsSpecifiedAsIDs();
    const int total = block.GetTotalNumItems();
    if (!read)
        return;
    Note("%d item groups, %d items", block.GetNumItemGroups(), total);
    for (int g = 0; g < block.GetNumItemGroups(); ++g)
    {
        const JRFxSetBlock::ItemGroup* group = block.GetItemGroup(g);
        EXPECT(group->GetBlockType() == JRFX_BT_ELEMENTS);
        const BKIntArray& items = group->GetItems();
        for (int k = 0; k < items.GetCount(); ++k)
            (void)items[k];
    }
}

void UseStateInfo(JRFxStateInfoBlock& block, bool read)
{
    if (!read)
        return;
    Note("%d states", block.GetNumStates());
    for (int s = 0; s < block.GetNumStates(); ++s)
    {
        const JRFxStateInfo* state = block.GetState(s);
        EXPECT(state && state->GetRefType() >= 0 && state->GetRefType() <= 3);
        state->GetName();
        state->GetVisibleSetIDs();
        state->GetPartFlags();
    }
}

void UseTransformationValues(JRFxTransformationResultValuesBlock& block, bool read)
{
    if (!read)
        return;
    block.GetMatrix();
    block.GetMapToBlockID();
    block.GetMapToBlockType();
}

void UseTransformationResults(JRFxTransformationResultsBlock& block, bool read)
{
    block.GetName();
    block.GetResultID();
    if (!read)
        return;
    const JRFxStateResultArray& records = block.GetStateResults();
    Note("%d state records", records.GetCount());
    CheckFindState(
        records.GetCount(), false, [&](int id) { return block.FindStateResult(id); },
        [&](int i) { return records.Get(i); });
}

void UsePositions(JRFxPositionResultValuesBlock& block, bool read)
{
    if (!read)
        return;
    const int positions = block.GetNumPositions();
    Note("%d positions of dimension %d", positions, block.GetDimension());
    // The element-result request takes entry i of every array for position i.
    EXPECT(block.GetElementIndices().GetCount() == positions);
    if (block.GetDimension() == 1)
        EXPECT(block.GetScalarResults().GetCount() == positions);
    else
        EXPECT(block.GetVectorResults().GetCount() == positions &&
               block.GetVectorTypes().GetCount() == positions);
    block.GetMapToBlockID();
    block.GetVectorColor();
    block.GetScalingFactor();
}

void UseCrossSections(JRFxCrossSectionsBlock& block, bool read)
{
    if (!read)
        return;
    Note("%d sections", block.GetNumCrossSections());
    for (int i = 0; i < block.GetNumCrossSections(); ++i)
    {
        const JRFxCrossSection* section = block.GetCrossSection(i);
        EXPECT(section &&
               section->m_aParameterNames.GetCount() == section->m_aParameterValues.GetCount());
    }
    EXPECT(!block.GetCrossSection(-1) && !block.GetCrossSection(block.GetNumCrossSections()));
}

void UsePlot(JRFx2DPlotDataBlock& block, bool read)
{
    if (!read)
        return;
    Note("%d variables", block.GetNumVariables());
    block.GetName();
    for (int i = 0; i < block.GetNumVariables(); ++i)
    {
        const JRFx2DPlotDataBlock::Variable* variable = block.GetVariable(i);
        EXPECT(variable);
        for (int k = 0; k < variable->m_aValues.GetCount(); ++k)
            (void)variable->m_aValues[k];
    }
    EXPECT(!block.GetVariable(-1) && !block.GetVariable(block.GetNumVariables()));
}

void UsePrecomputed(JRFxPrecomputedItemBlock& block, bool read)
{
    if (!read)
        return;
    Note("item type %d, %d states", block.GetItemType(), block.GetNumStates());
    block.GetItemID();
    block.GetCaseID();
    CheckFindState(
        block.GetNumStates(), true, [&](int id) { return block.FindState(id); },
        [&](int i) { return block.GetState(i); });
    for (int i = 0; i < block.GetNumStates(); ++i)
    {
        const JRFxPrecomputedItemBlock::PrecomputedState* state = block.GetState(i);
        EXPECT(state);
        for (int p = 0; p < state->GetNumParts(); ++p)
            EXPECT(state->GetPart(p));
    }
}

// What the reader asks of a block of each class: after a successful read (read true) the
// accessors of its data, before any read those that look into the document alone.
void UseBlock(JRFxBlock* block, bool read)
{
    if (auto* nodes = dynamic_cast<JRFxNodeBlock*>(block))
        UseNodes(*nodes, read);
    else if (auto* faceSet = dynamic_cast<JRFxIndexedFaceSetBlock*>(block))
        UseFaceSet(*faceSet, read);
    else if (auto* values = dynamic_cast<JRFxResultValuesBlock*>(block))
        UseResultValues(*values, read);
    else if (auto* results = dynamic_cast<JRFxResultBlock*>(block))
        UseResults(*results, read);
    else if (auto* elements = dynamic_cast<JRFxElementBlock*>(block))
        UseElements(*elements, read);
    else if (auto* geometry = dynamic_cast<JRFxGeometryBlock*>(block))
        UseGeometry(*geometry, read);
    else if (auto* set = dynamic_cast<JRFxSetBlock*>(block))
        UseSet(*set, read);
    else if (auto* stateInfo = dynamic_cast<JRFxStateInfoBlock*>(block))
        UseStateInfo(*stateInfo, read);
    else if (auto* matrix = dynamic_cast<JRFxTransformationResultValuesBlock*>(block))
        UseTransformationValues(*matrix, read);
    else if (auto* transformations = dynamic_cast<JRFxTransformationResultsBlock*>(block))
        UseTransformationResults(*transformations, read);
    else if (auto* positions = dynamic_cast<JRFxPositionResultValuesBlock*>(block))
        UsePositions(*positions, read);
    else if (auto* sections = dynamic_cast<JRFxCrossSectionsBlock*>(block))
        UseCrossSections(*sections, read);
    else if (auto* plot = dynamic_cast<JRFx2DPlotDataBlock*>(block))
        UsePlot(*plot, read);
    else if (auto* item = dynamic_cast<JRFxPrecomputedItemBlock*>(block))
        UsePrecomputed(*item, read);
}

// Metadata, then read, use, free, twice over, and a last read that stays in memory until
// the block is released.
void Exercise(JRFxBlock* block)
{
    UseBlock(block, false);
    Trace("ReadMetaData", block->ReadMetaData(), block);
    for (int pass = 0; pass < 3; ++pass)
    {
        if (Trace("ReadBlock", block->ReadBlock(), block))
        {
            UseBlock(block, true);
            // At once while the data is in memory.
            block->ReadBlock();
        }
        if (pass < 2)
            block->FreeBlock();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Errors are expected here; echoing each would only slow the run down.
    static const bool quiet = (BKSetErrorReporting(false), true);
    (void)quiet;
    if (size < 2)
        return 0;
    const BlockKind& kind = kKinds[data[0] % kNumKinds];
    const uint8_t flags = data[1];
    const bool text = flags & 1;
    const bool otherNames = flags & 2;
    const bool withTOC = !(flags & 4);

    const std::string typeName = U8(JRFxBlockTypeToName(kind.type));
    char id[16];
    snprintf(id, sizeof id, "%.4d", kBlockID);
    const std::string base = typeName + "\\" + typeName + id;

    StoredZip zip;
    zip.Add("DB/Database.xml", "<Database ID=\"3\" Name=\"Fuzz\" Folder=\"DB\"/>\n");
    if (withTOC)
        zip.Add("DB/Database-TOC.xml", "<DatabaseTOC DatabaseID=\"3\"><" + typeName + " ID=\"" +
                                           std::to_string(kBlockID) + "\" File=\"" + base +
                                           ".xml\"/></DatabaseTOC>\n");
    const std::vector<Piece> pieces = Split(data + 2, size - 2);
    zip.Add("DB/" + typeName + "/" + typeName + id + ".xml", pieces[0].data, pieces[0].size);
    const auto& names = otherNames ? kind.otherNames : kind.names;
    for (size_t i = 1; i < pieces.size(); ++i)
    {
        if (!names[i - 1])
            break;
        zip.Add("DB/" + typeName + "/" + typeName + id + names[i - 1] + (text ? ".txt" : ".dat"),
                pieces[i].data, pieces[i].size);
    }
    const std::vector<uint8_t>& bytes = zip.Finish();

    BKZipMemorySource source;
    source.m_pData = bytes.data();
    source.m_nSize = bytes.size();
    JRFxAccess access;
    if (!access.Open(&source, BKZipArchive::kReadOnly))
        return 0;
    JRFxDatabase database(&access);
    Trace("Parse", database.Parse(BKString(u"DB\\Database.xml"), nullptr), &database);
    // Every block the parse listed (a scan lists the document's type whatever the type
    // byte says). Without the block of the table of contents, because its metadata read
    // failed, it is made here as the parse made it.
    for (int type = 0; type < JRFX_NUM_BLOCK_TYPES; ++type)
        for (int i = 0; i < database.GetNumBlocks(type); ++i)
            Exercise(database.GetBlock(type, i));
    if (database.FindBlock(kind.type, kBlockID))
        return 0;
    if (access.IsClosed() && !access.Reopen())
        return 0;
    JRFxBlock* block = JRFxBlockFactory(kind.type, &database, kBlockID);
    if (!Trace("JRFxBlockFactory", block != nullptr, nullptr))
        return 0;
    BKRefCountClass::AddRef(block);
    block->SetXmlFileName(BKString((base + ".xml").c_str()));
    Exercise(block);
    BKRefCountClass::Release(block);
    return 0;
}
