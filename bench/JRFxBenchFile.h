// The JRFx twins of the JRF benchmark models: the same structured grid of hexahedra, the same
// node order, corners and nodal scalar per state, written through the library's JRFx block
// writers into one database folder (binary entries, deflated, signed only when asked), with
// a main document that lists the database and one case.
#pragma once

#include "BKOElementType.h"
#include "BKOError.h"
#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocksElements.h"
#include "BKOJRFxBlocksGeometry.h"
#include "BKOJRFxBlocksNodes.h"
#include "BKOJRFxBlocksResults.h"
#include "BKOJRFxBlocksStateInfo.h"
#include "BKOJRFxDatabase.h"
#include "BKOXmlDocument.h"
#include "JRFBenchFile.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace jrfxbench
{
// The ID written into the main document, Database.xml and the database object; the case refers to
// the database by it, so all of them take it from here.
constexpr int kDatabaseID = 1;
constexpr int kNodeBlockID = 1;
constexpr int kElementBlockID = 10;
// State s stores its values in block kFirstValuesBlockID + s - 1, so state 1 uses block 100 and
// state 10 uses block 109.
constexpr int kFirstValuesBlockID = 100;

// The grid of jrfbench::GenerateGrid: m x m x m nodes, n x n x n hexahedra, `steps` states
// of the nodal scalar `value`(state, node).
struct Grid
{
    // m counts the nodes and n the hexahedra along one edge. With n = m - 1 the elements just fill
    // the grid; with n = m the last layer wraps round to the first nodes.
    int m = 0;
    int n = 0;
    int steps = 1;
    // Must be set before WriteBlocks if steps is above zero, since calling an empty std::function
    // throws. States are passed from 1, nodes from 0.
    std::function<float(int, int)> value;
    // The name of the scalar result.
    const char16_t* result = u"Temperature";
};

// The main document with the database and one case, whose properties show states 1 to
// steps.
inline bool WriteMainDocument(JRFxAccess& access, int steps)
{
    JRFxXmlDocument document(true);
    TiXmlElement* jrf = BKXmlElement::AddChildElement(&document, "JRF");
    TiXmlElement* info = BKXmlElement::AddChildElement(jrf, "FileInfo");
    if (!info)
        return false;
    BKXmlElement::AddTextElement(info, "VendorName", u"KavPrim benchmarks");
    BKXmlElement::AddTextElement(info, "VendorID", u"0");
    BKXmlElement::AddTextElement(info, "ExportApplication", u"JRFxBenchFile");
    BKXmlElement::AddTextElement(info, "ExportDate", u"2026-12-18");
    BKXmlElement::AddTextElement(info, "ExportTime", u"12:00:00");
    BKXmlElement::AddChildElement(info, "DigitalSignature");
    TiXmlElement* databases = BKXmlElement::AddChildElement(jrf, "Databases");
    TiXmlElement* database = BKXmlElement::AddChildElement(databases, "Database", kDatabaseID);
    BKXmlElement::SetAttributeString(database, "Name", u"Grid");
    // The folder and name given here are repeated in WriteGridJRFx, on the database object and in
    // Database.xml; change them together.
    BKXmlElement::SetAttributeString(database, "Folder", u"Database1");
    TiXmlElement* cases = BKXmlElement::AddChildElement(jrf, "Cases");
    TiXmlElement* one = BKXmlElement::AddChildElement(cases, "Case", 1);
    BKXmlElement::SetAttributeString(one, "Name", u"Case 1");
    BKXmlElement::SetAttributeString(one, "Folder", u"Case1");
    BKXmlElement::SetAttributeInt(one, "DatabaseID", kDatabaseID);
    if (!access.WriteMainDocument(document))
        return false;
    JRFxXmlDocument caseDocument(true);
    TiXmlElement* caseRoot = BKXmlElement::AddChildElement(&caseDocument, "Case");
    // The name is relative to the case's folder: the document itself is written below as
    // Case1\Properties.xml.
    BKXmlElement::SetAttributeString(caseRoot, "Properties", u"Properties.xml");
    if (!access.WriteXmlFile(BKString(u"Case1\\Case.xml"), caseDocument, false))
        return false;
    // The case shows every state of FEM model 1, as the case of a JRF file does.
    JRFxXmlDocument properties(true);
    TiXmlElement* root = BKXmlElement::AddChildElement(&properties, "Properties");
    TiXmlElement* group =
        root ? BKXmlElement::AddChildElement(root, "BKPropertyGroupAPI", 1) : nullptr;
    if (!group)
        return false;
    BKXmlElement::SetAttributeString(group, "BKClassType", u"BK_CT_FRAME_GENERATOR_SETTINGS");
    // Adds one Property element to the group and tells whether it could be added.
    const auto property = [group](const char16_t* name, int value)
    {
        TiXmlElement* element = BKXmlElement::AddChildElement(group, "Property");
        BKXmlElement::SetAttributeString(element, "ID", name);
        BKXmlElement::SetAttributeString(element, "Value", BKString(std::to_string(value).c_str()));
        return element != nullptr;
    };
    // A list is stored as repeated elements with the same ID: three steps give three
    // BK_PI_FG_STATE_IDS properties with the values 1, 2 and 3.
    for (int state = 1; state <= steps; ++state)
        if (!property(u"BK_PI_FG_STATE_IDS", state))
            return false;
    return property(u"BK_PI_FG_FEM_MODEL_IDS", 1) &&
           access.WriteXmlFile(BKString(u"Case1\\Properties.xml"), properties, false);
}

// Writes nodes, elements, geometry, state list and results in turn, stopping at the first failure.
// The blocks refer to one another by ID: the geometry part names the element block, which names
// the node block, and the result names one values block per state. The inner braces end the life
// of each big block before the next one is built.
inline bool WriteBlocks(JRFxDatabase& database, const Grid& grid)
{
    const int m = grid.m, n = grid.n;
    // Computed in int, so m may be at most 1290; the connectivity size 8 * n * n * n below limits
    // n to 645.
    const int nodes = m * m * m;
    {
        JRFxNodeBlock block(&database, kNodeBlockID);
        BKVectorArray& coordinates = block.GetNodes();
        if (!coordinates.Alloc(nodes))
            return false;
        // x runs fastest, then y, then z: with m = 100, node 12345 lies at (45, 23, 1). The
        // connectivity and the scalar values rely on this order.
        for (int i = 0; i < nodes; ++i)
            coordinates.SetGrow(i,
                                BKVector(static_cast<float>(i % m), static_cast<float>(i / m % m),
                                         static_cast<float>(i / (m * m))));
        if (!block.WriteBlock())
            return false;
    }
    {
        JRFxElementBlock block(&database, kElementBlockID);
        block.SetNodeBlockID(kNodeBlockID);
        // The connectivity holds zero-based positions in the node block, not node IDs; no IDs are
        // written for the nodes here.
        block.SetMappedToNodeIDs(false);
        const int count = n * n * n;
        JRFxElementGroup* group = block.AddElementGroup(BK_ELEMENT_HEXAHEDRON, count);
        if (!group || !group->m_aiConnectivity.Alloc(8 * count))
            return false;
        for (int e = 0; e < count; ++e)
        {
            // The element number splits like the node number, but by n: with n = 100, element
            // 12345 is cell (45, 23, 1).
            const int x = e % n, y = e / n % n, z = e / (n * n);
            // The remainder by m keeps each corner inside the grid. With m = n = 100, a corner at
            // offset 1 from x = 99 gives 100 % 100 = 0, a node on the opposite face; without the
            // remainder it would land in the next row or past the last node. The order of the
            // offsets is the corner order of the hexahedron.
            for (const int* o : jrfbench::kCornerOffset)
                group->m_aiConnectivity.Add((x + o[0]) % m + (y + o[1]) % m * m +
                                            (z + o[2]) % m * m * m);
        }
        if (!block.WriteBlock())
            return false;
    }
    {
        JRFxGeometryBlock block(&database, 1);
        block.SetName(u"geometry");
        JRFxGeometryState* every = block.AddGeometryState();
        // A null geometry state leaves part null too, so the one check below covers both pointers.
        JRFxGeometryPart* part = every ? every->AddPart() : nullptr;
        if (!part)
            return false;
        every->SetStateID(1);
        every->SetGeometryID(1);
        part->SetBlockType(JRFX_BT_ELEMENTS);
        part->SetBlockID(kElementBlockID);
        part->SetPartID(1);
        part->SetPartName(u"solid");
        if (!block.WriteBlock())
            return false;
    }
    {
        JRFxStateInfoBlock block(&database, 1);
        // The state IDs start at 1 and must match those in the case's properties and in the state
        // results below.
        for (int s = 1; s <= grid.steps; ++s)
        {
            JRFxStateInfo* state = block.AddState();
            if (!state)
                return false;
            state->SetID(s);
            state->SetName(BKString(u""));
            state->SetRefValue(static_cast<float>(s));
            state->SetRefType(JRFX_STATE_TYPE_OTHER);
        }
        if (!block.WriteBlock())
            return false;
    }
    // Lives across the loop because it gathers one record per state, and is written last, when the
    // values blocks it names have been written.
    JRFxResultBlock results(&database, 1);
    results.SetName(grid.result);
    results.SetResultType(JRFX_RESULT_SCALAR);
    results.SetMapping(JRFX_MAPPING_NODE);
    // The same ID pair that the load benchmark puts in its list of scalar results.
    results.SetResultID(BKIntPair(1, -1));
    results.SetDefaultScaleFactor(1.0f);
    // One buffer serves all states: it is allocated once, and its count is reset to zero before
    // each state is filled in.
    BKFloatArray values;
    if (!values.Alloc(nodes))
        return false;
    for (int s = 1; s <= grid.steps; ++s)
    {
        JRFxResultValuesBlock block(&database, kFirstValuesBlockID + s - 1);
        // Ties the values to the node block: entry i belongs to node i, so there must be exactly
        // one value per node.
        block.SetMapToBlock(JRFX_BT_NODES, kNodeBlockID);
        block.SetNumDimensions(1);
        values.SetCount(0);
        for (int i = 0; i < nodes; ++i)
            values.SetGrow(i, grid.value(s, i));
        if (!block.SetScalarValues(values) || !block.WriteBlock())
            return false;
        auto record = std::make_unique<JRFxStateResult>();
        record->SetStateID(s);
        // Has to be the ID given to the values block above, otherwise the state points to other
        // data.
        record->GetBlockIDs().Add(kFirstValuesBlockID + s - 1);
        // release() gives up ownership in the call itself, so this function no longer frees the
        // record, even when false comes back.
        if (!results.AddStateResult(record.release()))
            return false;
    }
    return results.WriteBlock();
}

// Writes the grid to path; false (and the archive's error on stderr) on failure.
inline bool WriteGridJRFx(const std::string& path, const Grid& grid, bool sign)
{
    // Starts from a clean path; the result is ignored because usually there is no such file yet.
    std::remove(path.c_str());
    JRFxAccess access;
    // Declared after access, whose address it holds, so that it is destroyed first.
    JRFxDatabase database(&access);
    bool ok = access.Open(BKString(path.c_str()), JRFxAccess::kCreate);
    // Has to be set before Close below, which is when the signature is made.
    access.SetSignOnClose(sign);
    ok = ok && WriteMainDocument(access, grid.steps);
    if (ok)
    {
        database.SetID(kDatabaseID);
        database.SetName(u"Grid");
        database.SetFolder(u"Database1");
        database.SetStoreTOC(true);
        JRFxXmlDocument identity(true);
        TiXmlElement* root = BKXmlElement::AddChildElement(&identity, "Database", kDatabaseID);
        BKXmlElement::SetAttributeString(root, "Name", u"Grid");
        BKXmlElement::SetAttributeString(root, "Folder", u"Database1");
        // The chain stops at the first failure, so no blocks are written unless Database.xml and
        // the table of contents have succeeded.
        ok = database.WriteXml(u"Database.xml", identity, false) && database.CreateTOC() &&
             WriteBlocks(database, grid);
    }
    // Close stands first so that it runs even after an earlier failure; its own failure also makes
    // the result false.
    ok = access.Close() && ok;
    if (!ok)
    {
        BKError record;
        // The archive is asked first, and the database only if the archive has no error. If
        // neither has one, nothing is printed.
        if (access.GetError(record) || database.GetError(record))
        {
            int length = 0;
            std::unique_ptr<char[]> text(record.GetText(true, -1).ToUTF8(&length));
            fprintf(stderr, "cannot write %s: %s\n", path.c_str(), text ? text.get() : "");
        }
    }
    return ok;
}

// The twin of jrfbench::BigFile (10^6 nodes, 10^6 hexahedra, ten states) in a new
// temporary folder; empty on failure.
inline std::string GenerateBigTwin(bool sign)
{
    const char* base = getenv("TMPDIR");
    std::string dir = std::string(base && *base ? base : "/tmp") + "/kavjrfxbench-XXXXXX";
    // mkdtemp replaces the six X characters in place, so dir then holds the real folder name.
    if (!mkdtemp(dir.data()))
        return {};
    const std::string path = dir + (sign ? "/big-signed.jrfx" : "/big.jrfx");
    Grid grid;
    // With as many elements as nodes per edge the grid wraps round, which gives exactly 10^6 of
    // each.
    grid.m = 100;
    grid.n = 100;
    grid.steps = jrfbench::kSteps;
    // The value repeats every 1000 nodes and rises by 1 per state: state 3 at node 12345 gives 3 +
    // 0.001 * 345 = 3.345.
    grid.value = [](int s, int i)
    { return static_cast<float>(s) + 0.001f * static_cast<float>(i % 1000); };
    return WriteGridJRFx(path, grid, sign) ? path : std::string();
}
} // namespace jrfxbench
