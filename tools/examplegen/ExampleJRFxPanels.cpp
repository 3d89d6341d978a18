// The panels fixture: three parts on one node block, two scalar results, two element sets,
// two cases and a cut plane, written through the library's JRFx block writers.
#include "ExampleJRFxWriter.h"
#include "ExampleModels.h"
#include "ExampleText.h"

#include "BKOElementType.h"
#include "BKOJRFxBlocksElements.h"
#include "BKOJRFxBlocksGeometry.h"
#include "BKOJRFxBlocksNodes.h"
#include "BKOJRFxBlocksResults.h"
#include "BKOJRFxBlocksSet.h"
#include "BKOJRFxDatabase.h"

#include <tinyxml.h>

#include <memory>

namespace kavexamples
{
namespace
{
constexpr int kNodeBlock = 1;
// Element block of part p: kFirstElementBlock + p - 1.
constexpr int kFirstElementBlock = 11;
// ResultValues blocks: Temperature of state s kTemperatureValues + s, Pressure of state s and
// part p kPressureValues + 10 s + p.
constexpr int kTemperatureValues = 100;
constexpr int kPressureValues = 200;
constexpr int kBlockNX = kPanelsCellsX + 1;
constexpr int kBlockNY = kPanelsCellsY + 1;
constexpr int kBlockNodes = kBlockNX * kBlockNY * 2;
constexpr int kLidNX = kPanelsCellsX - kPanelsSplitX + 1;

int BlockNode(int i, int j, int k)
{
    return i + kBlockNX * j + kBlockNX * kBlockNY * k;
}

int LidNode(int i, int j)
{
    return kBlockNodes + i + kLidNX * j;
}

// The cells (i, j) of part 1 or 2 in element order.
std::vector<std::pair<int, int>> CellsOf(int part)
{
    std::vector<std::pair<int, int>> cells;
    for (int j = 0; j < kPanelsCellsY; ++j)
        for (int i = 0; i < kPanelsCellsX; ++i)
            if ((i < kPanelsSplitX) == (part == 1))
                cells.emplace_back(i, j);
    return cells;
}

bool WriteBlocks(JRFxDatabase& database, const PanelsNames& names, std::string& error)
{
    JRFxNodeBlock nodes(&database, kNodeBlock);
    BKIntArray nodeIDs;
    for (int i = 0; i < PanelsNumNodes(); ++i)
    {
        nodes.GetNodes().SetGrow(i, PanelsNode(i));
        nodeIDs.Add(i + 1);
    }
    if (!nodes.SetNodeIDs(&nodeIDs) || !WriteJRFxBlock(nodes, "node", error))
        return false;

    JRFxGeometryBlock geometry(&database, 1);
    geometry.SetName(u"Panels block");
    JRFxGeometryState* every = geometry.AddGeometryState();
    if (!every)
        return false;
    every->SetStateID(1);
    every->SetGeometryID(1);
    for (int p = 1; p <= kPanelsNumParts; ++p)
    {
        JRFxElementBlock elements(&database, kFirstElementBlock + p - 1);
        elements.SetNodeBlockID(kNodeBlock);
        elements.SetMappedToNodeIDs(true);
        elements.SetHasElementIDs(true);
        const int count = PanelsNumElements(p);
        JRFxElementGroup* group =
            elements.AddElementGroup(p == 3 ? BK_ELEMENT_QUAD : BK_ELEMENT_HEXAHEDRON, count);
        if (!group)
            return false;
        for (int node : PanelsElementNodes(p))
            group->m_aiConnectivity.Add(node + 1);
        for (int e = 0; e < count; ++e)
            group->m_aiElementIDs.Add(100 * p + e + 1);
        if (!WriteJRFxBlock(elements, "element", error))
            return false;
        JRFxGeometryPart* part = every->AddPart();
        if (!part)
            return false;
        part->SetBlockType(JRFX_BT_ELEMENTS);
        part->SetBlockID(kFirstElementBlock + p - 1);
        part->SetPartID(p);
        part->SetPartName(JRFxText(names.parts[size_t(p - 1)]));
    }
    if (!WriteJRFxBlock(geometry, "geometry", error))
        return false;

    if (!WriteJRFxStateInfo(database, kPanelsStates, error))
        return false;

    // Temperature: one values block per state on the node block; Pressure: one per state and
    // element block.
    const auto values = [&](int id, int mapToType, int mapTo, const BKFloatArray& array)
    {
        JRFxResultValuesBlock block(&database, id);
        block.SetMapToBlock(mapToType, mapTo);
        block.SetNumDimensions(1);
        block.SetScalarValues(array);
        return WriteJRFxBlock(block, "result values", error);
    };
    const auto results = [&](int id, int mapping, const std::string& name,
                             const std::function<bool(int state, JRFxStateResult& record)>& fill)
    {
        JRFxResultBlock block(&database, id);
        block.SetName(JRFxText(name));
        block.SetResultType(JRFX_RESULT_SCALAR);
        block.SetMapping(mapping);
        block.SetResultID(BKIntPair(id, -1));
        block.SetDefaultScaleFactor(1.0f);
        for (int s = 1; s <= kPanelsStates; ++s)
        {
            auto record = std::make_unique<JRFxStateResult>();
            record->SetStateID(s);
            if (!fill(s, *record) || !block.AddStateResult(record.release()))
                return false;
        }
        return WriteJRFxBlock(block, "results", error);
    };
    const bool temperature =
        results(kPanelsTemperatureID, JRFX_MAPPING_NODE, names.results[0],
                [&](int s, JRFxStateResult& record)
                {
                    BKFloatArray array;
                    for (int i = 0; i < PanelsNumNodes(); ++i)
                        array.SetGrow(i, PanelsTemperature(s, i));
                    record.GetBlockIDs().Add(kTemperatureValues + s);
                    return values(kTemperatureValues + s, JRFX_BT_NODES, kNodeBlock, array);
                });
    const bool pressure =
        temperature &&
        results(kPanelsPressureID, JRFX_MAPPING_ELEMENT, names.results[1],
                [&](int s, JRFxStateResult& record)
                {
                    for (int p = 1; p <= kPanelsNumParts; ++p)
                    {
                        BKFloatArray array;
                        for (int e = 0; e < PanelsNumElements(p); ++e)
                            array.SetGrow(e, PanelsPressure(s, p, e));
                        const int id = kPressureValues + 10 * s + p;
                        record.GetBlockIDs().Add(id);
                        if (!values(id, JRFX_BT_ELEMENTS, kFirstElementBlock + p - 1, array))
                            return false;
                    }
                    return true;
                });
    if (!pressure)
        return false;

    for (int set = 1; set <= 2; ++set)
    {
        JRFxSetBlock block(&database, set);
        block.SetSetID(set);
        block.SetName(JRFxText(names.sets[size_t(set - 1)]));
        block.SetSetType(JRFX_SET_TYPE_ELEMENT);
        block.SetItemsSpecifiedAsIDs(true);
        JRFxSetBlock::ItemGroup* group = block.AddItemGroup();
        if (!group)
            return false;
        const std::vector<int> items = PanelsSetElements(set);
        group->SetBlockID(kFirstElementBlock + items.front() / 100 - 1);
        group->SetBlockType(JRFX_BT_ELEMENTS);
        for (int id : items)
            group->GetItems().Add(id);
        if (!WriteJRFxBlock(block, "set", error))
            return false;
    }
    return true;
}

// The frame generator's fringe result, and for case 1 the cut plane.
bool WriteProperties(int caseID, TiXmlElement& root, const PanelsNames& names)
{
    TiXmlElement* generator = AddJRFxFrameGeneratorGroup(root, kPanelsStates);
    const int fringe = caseID == 1 ? kPanelsTemperatureID : kPanelsPressureID;
    if (!generator ||
        !AddJRFxProperty(*generator, u"BK_PR_FG_FRINGE_RESULT_ID", std::to_string(fringe) + " -1"))
        return false;
    if (caseID != 1)
        return true;
    TiXmlElement* plane =
        AddJRFxPropertyGroup(root, u"BK_CT_CUTPLANE", 2, {caseID, kPanelsCutPlaneID});
    return plane && AddJRFxProperty(*plane, u"BK_PS_CP_DESCRIPTION", names.cutPlane) &&
           AddJRFxProperty(*plane, u"BK_PV_CP_POSITION", Vec(BKVector(0.0f, 0.0f, kPanelsCutZ))) &&
           AddJRFxProperty(*plane, u"BK_PV_CP_NORMAL", Vec(BKVector(0.0f, 0.0f, 1.0f))) &&
           AddJRFxProperty(*plane, u"BK_PR_CP_MAP_SCALAR_RES_ID",
                           std::to_string(kPanelsPressureID) + " -1");
}
} // namespace

int PanelsNumNodes()
{
    return kBlockNodes + kLidNX * kBlockNY;
}

BKVector PanelsNode(int node)
{
    if (node < kBlockNodes)
        return BKVector(static_cast<float>(node % kBlockNX),
                        static_cast<float>((node / kBlockNX) % kBlockNY),
                        static_cast<float>(node / (kBlockNX * kBlockNY)));
    const int lid = node - kBlockNodes;
    return BKVector(static_cast<float>(kPanelsSplitX + lid % kLidNX),
                    static_cast<float>(lid / kLidNX), kPanelsLidZ);
}

int PanelsNumElements(int part)
{
    return part == 3 ? (kLidNX - 1) * kPanelsCellsY : static_cast<int>(CellsOf(part).size());
}

std::vector<int> PanelsElementNodes(int part)
{
    std::vector<int> nodes;
    if (part == 3)
    {
        for (int j = 0; j < kPanelsCellsY; ++j)
            for (int i = 0; i + 1 < kLidNX; ++i)
                nodes.insert(nodes.end(), {LidNode(i, j), LidNode(i + 1, j), LidNode(i + 1, j + 1),
                                           LidNode(i, j + 1)});
        return nodes;
    }
    for (const auto& [i, j] : CellsOf(part))
        for (int k = 0; k < 2; ++k)
            nodes.insert(nodes.end(), {BlockNode(i, j, k), BlockNode(i + 1, j, k),
                                       BlockNode(i + 1, j + 1, k), BlockNode(i, j + 1, k)});
    return nodes;
}

float PanelsTemperature(int state, int node)
{
    const BKVector p = PanelsNode(node);
    return 10.0f * static_cast<float>(state) + p.x + 2.0f * p.y + 4.0f * p.z;
}

float PanelsPressure(int state, int part, int element)
{
    return static_cast<float>(1000 * state + 100 * part + element + 1);
}

std::vector<int> PanelsSetElements(int set)
{
    if (set == 1)
        return {101, 102};
    std::vector<int> lid;
    for (int e = 0; e < PanelsNumElements(3); ++e)
        lid.push_back(301 + e);
    return lid;
}

bool WritePanelsJRFx(const std::string& path, std::string& error, const PanelsNames& names)
{
    if (names.cases.size() != 2 || names.parts.size() != kPanelsNumParts ||
        names.results.size() != 2 || names.sets.size() != 2)
    {
        error = "the panels fixture names two cases, three parts, two results and two sets";
        return false;
    }
    JRFxArchiveContent content;
    content.databaseName = "Panels block";
    content.caseNames = names.cases;
    content.description = [&names](int id)
    { return "The " + names.results[size_t(id - 1)] + " case of the panels block.\n"; };
    content.properties = [&names](int id, TiXmlElement& root)
    { return WriteProperties(id, root, names); };
    content.blocks = [&names](JRFxDatabase& database, std::string& reason)
    { return WriteBlocks(database, names, reason); };
    return WriteJRFxArchive(path, "", content, error);
}
} // namespace kavexamples
