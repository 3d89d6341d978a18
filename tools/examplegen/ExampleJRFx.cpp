// The JRFx examples: the hexahedron block written through the library's JRFx block writers
// into one database folder, with the main document, two case documents and the signature.
#include "ExampleJRFxWriter.h"
#include "ExampleModels.h"

#include "BKOElementType.h"
#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocksElements.h"
#include "BKOJRFxBlocksGeometry.h"
#include "BKOJRFxBlocksNodes.h"
#include "BKOJRFxBlocksResults.h"
#include "BKOJRFxBlocksStateInfo.h"
#include "BKOJRFxDatabase.h"
#include "BKOPart.h"
#include "BKOXmlDocument.h"

#include <tinyxml.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kavexamples
{
namespace
{
const char16_t* const kDatabaseFolder = u"Database1";
// The result the second case draws as vectors.
constexpr int kVelocityResultID = 2;

std::string Utf8(const BKString& text)
{
    int length = 0;
    std::unique_ptr<char[]> bytes(text.ToUTF8(&length));
    return bytes && length > 0 ? std::string(bytes.get(), size_t(length - 1)) : std::string();
}

// The names of the examples' two cases.
const std::vector<std::string>& ExampleCaseNames()
{
    static const std::vector<std::string> names = {"Case 1", "Case 2"};
    return names;
}

// The main document: file information with an empty signature (filled when the archive is
// closed), the database, the cases and the side-by-side layout of the first two.
bool WriteMainDocument(JRFxAccess& access, const JRFxArchiveContent& content)
{
    const BKString databaseName = JRFxText(content.databaseName);
    JRFxXmlDocument document(true);
    TiXmlElement* jrf = BKXmlElement::AddChildElement(&document, "JRF");
    TiXmlElement* info = BKXmlElement::AddChildElement(jrf, "FileInfo");
    if (!info)
        return false;
    BKXmlElement::AddTextElement(info, "VendorName", u"KavPrim examples");
    BKXmlElement::AddTextElement(info, "VendorID", u"0");
    BKXmlElement::AddTextElement(info, "ExportApplication", u"MakeExamples");
    // A fixed date: the regenerated entries equal the committed ones.
    BKXmlElement::AddTextElement(info, "ExportDate", u"2026-12-18");
    BKXmlElement::AddTextElement(info, "ExportTime", u"12:00:00");
    BKXmlElement::AddChildElement(info, "DigitalSignature");

    TiXmlElement* databases = BKXmlElement::AddChildElement(jrf, "Databases");
    TiXmlElement* database =
        BKXmlElement::AddChildElement(databases, "Database", kJRFxExampleDatabaseID);
    BKXmlElement::SetAttributeString(database, "Name", databaseName);
    BKXmlElement::SetAttributeString(database, "Folder", kDatabaseFolder);

    TiXmlElement* cases = BKXmlElement::AddChildElement(jrf, "Cases");
    const int numCases = static_cast<int>(content.caseNames.size());
    for (int id = 1; id <= numCases; ++id)
    {
        TiXmlElement* element = BKXmlElement::AddChildElement(cases, "Case", id);
        BKXmlElement::SetAttributeString(element, "Name",
                                         JRFxText(content.caseNames[size_t(id - 1)]));
        BKXmlElement::SetAttributeString(element, "Folder", JRFxText("Case" + std::to_string(id)));
        BKXmlElement::SetAttributeInt(element, "DatabaseID", kJRFxExampleDatabaseID);
    }

    TiXmlElement* layout = BKXmlElement::AddChildElement(jrf, "ViewportConfiguration");
    if (!layout)
        return false;
    BKXmlElement::SetAttributeInt(layout, "VPCID", kJRFxExampleVPCID);
    for (int n = 0; n < 4; ++n)
    {
        TiXmlElement* assigned =
            BKXmlElement::AddChildElement(layout, ("AssignedCase" + std::to_string(n)).c_str());
        BKXmlElement::SetAttributeInt(assigned, "CaseID", n < 2 && n < numCases ? n + 1 : -1);
        if (!BKXmlElement::AddChildElement(layout,
                                           ("SuperimposedCases" + std::to_string(n)).c_str()))
            return false;
    }
    return access.WriteMainDocument(document);
}

// "Case.xml" of each case with its description entry and its properties document.
bool WriteCases(JRFxAccess& access, const JRFxArchiveContent& content)
{
    const int numCases = static_cast<int>(content.caseNames.size());
    for (int id = 1; id <= numCases; ++id)
    {
        const std::string folder = "Case" + std::to_string(id);
        JRFxXmlDocument document(true);
        TiXmlElement* root = BKXmlElement::AddChildElement(&document, "Case");
        BKXmlElement::SetAttributeString(root, "Properties", u"Properties.xml");
        if (!BKXmlElement::AddTextElement(root, "Description", u"Description.txt"))
            return false;
        if (!access.WriteXmlFile(JRFxText(folder + "\\Case.xml"), document, false))
            return false;
        JRFxXmlDocument properties(true);
        TiXmlElement* groups = BKXmlElement::AddChildElement(&properties, "Properties");
        if (!groups || !content.properties(id, *groups) ||
            !access.WriteXmlFile(JRFxText(folder + "\\Properties.xml"), properties, false))
            return false;
        if (!access.OpenNewFile(JRFxText(folder + "\\Description.txt")) ||
            !access.WriteNewFile(JRFxText(content.description(id))) || !access.CloseNewFile())
            return false;
    }
    return true;
}

// The hexahedron block's blocks.
bool WriteBlocks(JRFxDatabase& database, std::string& error)
{
    const auto written = [&error](JRFxBlock& block, const char* what)
    { return WriteJRFxBlock(block, what, error); };
    JRFxNodeBlock nodes(&database, kJRFxNodeBlockID);
    BKIntArray nodeIDs;
    for (int i = 0; i < HexNumNodes(); ++i)
    {
        nodes.GetNodes().SetGrow(i, HexNode(i));
        nodeIDs.Add(i + 1);
    }
    if (!nodes.SetNodeIDs(&nodeIDs) || !written(nodes, "node"))
        return false;

    JRFxElementBlock elements(&database, kJRFxElementBlockID);
    elements.SetNodeBlockID(kJRFxNodeBlockID);
    elements.SetMappedToNodeIDs(true);
    const int numElements = kHexCells * kHexCells * kHexCells;
    JRFxElementGroup* hexahedra = elements.AddElementGroup(BK_ELEMENT_HEXAHEDRON, numElements);
    if (!hexahedra)
        return false;
    for (int e = 0; e < numElements; ++e)
        for (int c : HexCorners(e))
            hexahedra->m_aiConnectivity.Add(c);
    if (!written(elements, "element"))
        return false;

    JRFxGeometryBlock geometry(&database, 1);
    geometry.SetName(u"Hexahedron block");
    JRFxGeometryState* every = geometry.AddGeometryState();
    JRFxGeometryPart* part = every ? every->AddPart() : nullptr;
    if (!part)
        return false;
    every->SetStateID(1);
    every->SetGeometryID(1);
    part->SetBlockType(JRFX_BT_ELEMENTS);
    part->SetBlockID(kJRFxElementBlockID);
    part->SetPartID(1);
    part->SetPartName(u"Block");
    if (!written(geometry, "geometry"))
        return false;

    if (!WriteJRFxStateInfo(database, kHexStates, error))
        return false;

    // One values block per state, all on the node block, and the results block listing them.
    const auto result = [&](int id, const char16_t* name, int type, int first,
                            const std::function<void(JRFxResultValuesBlock&, int)>& fill)
    {
        JRFxResultBlock results(&database, id);
        results.SetName(name);
        results.SetResultType(type);
        results.SetMapping(JRFX_MAPPING_NODE);
        results.SetResultID(BKIntPair(id, -1));
        results.SetDefaultScaleFactor(1.0f);
        for (int s = 1; s <= kHexStates; ++s)
        {
            JRFxResultValuesBlock values(&database, first + s - 1);
            values.SetMapToBlock(JRFX_BT_NODES, kJRFxNodeBlockID);
            fill(values, s);
            if (!written(values, "result values"))
                return false;
            auto record = std::make_unique<JRFxStateResult>();
            record->SetStateID(s);
            record->GetBlockIDs().Add(first + s - 1);
            if (!results.AddStateResult(record.release()))
                return false;
        }
        return written(results, "results");
    };
    const auto vectors = [](BKVector (*value)(int, int))
    {
        return [value](JRFxResultValuesBlock& block, int s)
        {
            BKVectorArray array;
            for (int i = 0; i < HexNumNodes(); ++i)
                array.SetGrow(i, value(s, i));
            block.SetNumDimensions(3);
            block.SetVectorValues(array);
        };
    };
    return result(1, u"Temperature", JRFX_RESULT_SCALAR, kJRFxTemperatureBlock,
                  [](JRFxResultValuesBlock& block, int s)
                  {
                      BKFloatArray array;
                      for (int i = 0; i < HexNumNodes(); ++i)
                          array.SetGrow(i, HexTemperature(s, i));
                      block.SetNumDimensions(1);
                      block.SetScalarValues(array);
                  }) &&
           result(kVelocityResultID, u"Velocity", JRFX_RESULT_VECTOR, kJRFxVelocityBlock,
                  vectors(HexVelocity)) &&
           result(3, u"Displacement", JRFX_RESULT_DISPLACEMENT, kJRFxDisplacementBlock,
                  vectors(HexDisplacement));
}

} // namespace

BKString JRFxText(const std::string& text)
{
    return BKString(text.c_str());
}

bool WriteJRFxBlock(JRFxBlock& block, const char* what, std::string& error)
{
    if (block.WriteBlock())
        return true;
    BKError record;
    block.GetError(record);
    error = std::string("cannot write the ") + what + " block: " + Utf8(record.GetText(true, -1));
    return false;
}

bool WriteJRFxStateInfo(JRFxDatabase& database, int numStates, std::string& error)
{
    JRFxStateInfoBlock states(&database, 1);
    for (int s = 1; s <= numStates; ++s)
    {
        JRFxStateInfo* state = states.AddState();
        if (!state)
            return false;
        state->SetID(s);
        state->SetName(JRFxText("Step " + std::to_string(s)));
        state->SetRefValue(static_cast<float>(s));
        state->SetRefType(JRFX_STATE_TYPE_OTHER);
    }
    return WriteJRFxBlock(states, "state info", error);
}

TiXmlElement* AddJRFxPropertyGroup(TiXmlElement& root, const char16_t* classType, int id,
                                   const std::vector<int>& contexts)
{
    TiXmlElement* group = BKXmlElement::AddChildElement(&root, "BKPropertyGroupAPI", id);
    if (!group)
        return nullptr;
    BKXmlElement::SetAttributeString(group, "BKClassType", classType);
    if (contexts.empty())
        return group;
    BKIntArray values;
    for (int context : contexts)
        values.Add(context);
    TiXmlElement* list = BKXmlElement::AddChildElement(group, "Contextlist");
    return list && BKXmlElement::WriteIntList(list, values) ? group : nullptr;
}

bool AddJRFxProperty(TiXmlElement& group, const char16_t* name, const std::string& value)
{
    TiXmlElement* element = BKXmlElement::AddChildElement(&group, "Property");
    if (!element)
        return false;
    BKXmlElement::SetAttributeString(element, "ID", name);
    BKXmlElement::SetAttributeString(element, "Value", JRFxText(value));
    return true;
}

TiXmlElement* AddJRFxFrameGeneratorGroup(TiXmlElement& root, int numStates)
{
    TiXmlElement* group = AddJRFxPropertyGroup(root, u"BK_CT_FRAME_GENERATOR_SETTINGS", 1);
    if (!group)
        return nullptr;
    for (int state = 1; state <= numStates; ++state)
        if (!AddJRFxProperty(*group, u"BK_PI_FG_STATE_IDS", std::to_string(state)))
            return nullptr;
    return AddJRFxProperty(*group, u"BK_PI_FG_FEM_MODEL_IDS", "1") ? group : nullptr;
}

TiXmlElement* AddJRFxDisplacedPartGroup(TiXmlElement& root, int caseID)
{
    // Part 1 of model 1 of the case's frame set, drawn on its displaced nodes.
    TiXmlElement* group =
        AddJRFxPropertyGroup(root, u"BK_CT_PART_ATTRIBUTES", 2, {caseID, BK_PART_TYPE_FEM, 1, 1});
    return group && AddJRFxProperty(*group, u"BK_PB_PA_DISPLACEMENTS", "true") ? group : nullptr;
}

bool WriteJRFxArchive(const std::string& path, const std::string& password,
                      const JRFxArchiveContent& content, std::string& error)
{
    std::remove(path.c_str());
    JRFxAccess access;
    const auto failed = [&](const std::string& what)
    {
        if (error.empty())
        {
            BKError record;
            access.GetError(record);
            error = what + " " + path + ": " + Utf8(record.GetText(true, -1));
        }
        return false;
    };
    if (!access.Open(JRFxText(path), JRFxAccess::kCreate))
        return failed("cannot create");
    if (!password.empty() && !access.SetPassword(JRFxText(password)))
        return failed("cannot set the password of");
    access.SetSignOnClose(true);
    if (!WriteMainDocument(access, content) || !WriteCases(access, content))
        return failed("cannot write the main or case documents of");

    const BKString databaseName = JRFxText(content.databaseName);
    JRFxDatabase database(&access);
    database.SetID(kJRFxExampleDatabaseID);
    database.SetName(databaseName);
    database.SetFolder(kDatabaseFolder);
    database.SetStoreTOC(true);
    JRFxXmlDocument identity(true);
    TiXmlElement* root =
        BKXmlElement::AddChildElement(&identity, "Database", kJRFxExampleDatabaseID);
    BKXmlElement::SetAttributeString(root, "Name", databaseName);
    BKXmlElement::SetAttributeString(root, "Folder", kDatabaseFolder);
    if (!database.WriteXml(u"Database.xml", identity, false) || !database.CreateTOC())
        return failed("cannot write the database of");
    if (!content.blocks(database, error))
        return failed("cannot write the blocks of");
    if (!access.Close())
        return failed("cannot sign and close");
    return true;
}

namespace
{
bool WriteJRFx(const std::string& path, const std::string& password,
               const std::vector<std::string>& caseNames, std::string& error)
{
    JRFxArchiveContent content;
    content.databaseName = "Hexahedron block";
    content.caseNames = caseNames;
    content.description = [](int id)
    {
        return id == 1 ? std::string("Temperature on the hexahedron block.\n")
                       : std::string("Velocity on the hexahedron block.\n");
    };
    // The frame generator's settings, all five states of FEM model 1 (the program shows the
    // first scalar result when no fringe is chosen), the part drawn displaced; the second case
    // also draws the velocity as vectors, as its description says.
    content.properties = [](int id, TiXmlElement& root)
    {
        TiXmlElement* generator = AddJRFxFrameGeneratorGroup(root, kHexStates);
        TiXmlElement* part = generator ? AddJRFxDisplacedPartGroup(root, id) : nullptr;
        if (!part || id == 1)
            return part != nullptr;
        // Parts do not draw vectors by default.
        return AddJRFxProperty(*generator, u"BK_PR_FG_VECTOR_RESULT_IDS",
                               std::to_string(kVelocityResultID) + " -1") &&
               AddJRFxProperty(*part, u"BK_PB_PA_DRAW_VECTORS", "true");
    };
    content.blocks = WriteBlocks;
    return WriteJRFxArchive(path, password, content, error);
}
} // namespace

const std::vector<JRFxExampleFile>& JRFxExampleFiles()
{
    static const std::vector<JRFxExampleFile> files = {
        {"hexblock.jrfx", ""},
        {"hexblock_encrypted.jrfx", kJRFxExamplePassword},
    };
    return files;
}

bool WriteJRFxExamples(const std::string& folder, std::string& error)
{
    for (const JRFxExampleFile& file : JRFxExampleFiles())
        if (!WriteJRFx(folder + "/" + file.name, file.password, ExampleCaseNames(), error))
            return false;
    return true;
}

bool WriteJRFxWithCases(const std::string& path, const std::vector<std::string>& caseNames,
                        std::string& error)
{
    if (caseNames.empty())
    {
        error = "a JRFx file needs at least one case";
        return false;
    }
    return WriteJRFx(path, "", caseNames, error);
}
} // namespace kavexamples
