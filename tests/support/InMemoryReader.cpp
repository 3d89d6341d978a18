#include "InMemoryReader.h"

#include "BKODataElementResults.h"
#include "BKODataManager.h"
#include "BKODataResults.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOMetaData.h"
#include "BKONodes.h"
#include "BKOSets.h"

#include <cfloat>
#include <fstream>
#include <locale>
#include <sstream>

namespace kavtest
{
namespace
{
struct PartShape
{
    int id;
    int type;
    int numNodes;
    std::vector<std::vector<int>> elements;
};

const std::vector<PartShape>& ShapesOf(int geometryID, bool stackedHexahedra)
{
    static const std::vector<PartShape> body = {
        {1, BK_ELEMENT_QUAD, 6, {{0, 1, 4, 3}, {1, 2, 5, 4}}},
        {2, BK_ELEMENT_HEXAHEDRON, 8, {{0, 1, 2, 3, 4, 5, 6, 7}}}};
    // The second hexahedron stands on the first: nodes 4 to 7 are their common face.
    static const std::vector<PartShape> stacked = {
        body[0],
        {2, BK_ELEMENT_HEXAHEDRON, 12, {{0, 1, 2, 3, 4, 5, 6, 7}, {4, 5, 6, 7, 8, 9, 10, 11}}}};
    static const std::vector<PartShape> plate = {{5, BK_ELEMENT_QUAD, 4, {{0, 1, 2, 3}}}};
    static const std::vector<PartShape> none;
    if (geometryID == 7)
        return stackedHexahedra ? stacked : body;
    return geometryID == 8 ? plate : none;
}

BKDataFEMPart* MakePart(const PartShape& shape)
{
    auto* nodes = new BKNodes;
    nodes->SetNumNodes(shape.numNodes);
    for (int i = 0; i < shape.numNodes; ++i)
        nodes->GetCoordinates()->SetAt(i, static_cast<float>(i % 3), static_cast<float>(i / 3),
                                       static_cast<float>(i / 4));
    int connectivity = 0;
    for (const auto& e : shape.elements)
        connectivity += static_cast<int>(e.size());
    auto* elements = new BKDataFEMElements;
    elements->Allocate(static_cast<int>(shape.elements.size()), connectivity, false, false, false,
                       0, true);
    elements->SetElementType(shape.type);
    int start = 0;
    for (size_t i = 0; i < shape.elements.size(); ++i)
    {
        elements->SetElementStart(static_cast<int>(i), start);
        elements->SetElementNodes(static_cast<int>(i), shape.elements[i].data());
        start += static_cast<int>(shape.elements[i].size());
    }
    auto* part = new BKDataFEMPart;
    part->SetID(shape.id);
    part->SetNodes(nodes);
    part->SetElements(elements);
    return part;
}

std::vector<int> ParseIDs(const std::string& text)
{
    std::vector<int> ids;
    if (text == "-")
        return ids;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::string item;
    while (std::getline(in, item, ','))
        ids.push_back(std::stoi(item));
    return ids;
}

void FillIDs(BKIntArray& out, const std::vector<int>& ids)
{
    for (int id : ids)
        out.Add(id);
}

template <class INFO> INFO* AddInfo(BKTemplateINPArray_NRP<INFO>& infos, int id, const char* name)
{
    auto* info = new INFO;
    info->m_iID = id;
    info->m_sName = BKString(name);
    infos.Add(info);
    return info;
}

BKDataResultInfo* AddResult(BKDataResultInfoINPArray& infos, int id, const char* name, int type,
                            int mapping)
{
    BKDataResultInfo* info = AddInfo(infos, id, name);
    info->m_resultType = type;
    info->m_mapping = mapping;
    return info;
}
} // namespace

InMemoryReader::InMemoryReader(int type, BKKavrioAPIInstance* instance)
    : BKDataInterface(type, instance)
{
}

BKDataFileTypeInfo InMemoryReader::GetFileTypeInfo()
{
    BKDataFileTypeInfo info;
    info.m_sTypeName = u"MEM";
    info.m_sDescription = u"In-memory test data";
    info.m_sFileFilter = u"*.mem";
    return info;
}

bool InMemoryReader::CanOpen(const BKStringArray& files)
{
    if (files.GetCount() != 1)
        return false;
    BKString name = files[0];
    const std::string path = name.GetAscii() ? name.GetAscii() : "";
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".mem") != 0)
        return false;
    std::ifstream in(path);
    std::string magic;
    return std::getline(in, magic) && magic.rfind("MEMDB", 0) == 0;
}

BKDataInterface* InMemoryReader::CreateInstance(BKKavrioAPIInstance* instance)
{
    auto* reader = new InMemoryReader(GetType(), instance);
    reader->InitFromFactory(*this);
    return reader;
}

int InMemoryReader::CountCalls(const std::string& operation) const
{
    int n = 0;
    for (const ReaderCall& call : m_calls)
        n += call.operation == operation ? 1 : 0;
    return n;
}

bool InMemoryReader::Enter(const char* operation, BKProgress* progress, int state, int model,
                           int id, int section)
{
    m_calls.push_back({operation, state, model, id, section, BKProgress::MapPercent(progress, 0),
                       BKProgress::MapPercent(progress, 100)});
    for (const auto& failure : m_failures)
    {
        if (failure.first != operation)
            continue;
        if (failure.second >= 0)
            SetError(BK_LOCATION("InMemoryReader::Enter()"), failure.second,
                     "Injected failure of %S", operation);
        return false;
    }
    return true;
}

bool InMemoryReader::Open(const BKStringArray& files, BKProgress* progress)
{
    m_states.clear();
    m_failures.clear();
    m_bUndefinedDisplacement = false;
    m_bNoGeometryInfos = false;
    m_bStackedHexahedra = false;
    BKString name = files.GetCount() > 0 ? files[0] : BKString(u"");
    std::ifstream in(name.GetAscii() ? name.GetAscii() : "");
    std::string line;
    if (!std::getline(in, line) || line.rfind("MEMDB", 0) != 0)
        return SetError(BK_LOCATION("InMemoryReader::Open()"), 1100, "No database: %s",
                        name.GetText());
    while (std::getline(in, line))
    {
        std::istringstream words(line);
        words.imbue(std::locale::classic());
        std::string keyword;
        words >> keyword;
        if (keyword == "state" || keyword == "group")
        {
            StateLine state{-1, "", {}, {}, keyword == "group"};
            std::string models = "-";
            std::string geometries = "-";
            words >> state.id >> state.name >> models >> geometries;
            state.models = ParseIDs(models);
            state.geometries = ParseIDs(geometries);
            m_states.push_back(state);
        }
        else if (keyword == "fail")
        {
            std::string operation;
            int code = -1;
            words >> operation >> code;
            m_failures.emplace_back(operation, code);
        }
        else if (keyword == "undefined-displacement")
            m_bUndefinedDisplacement = true;
        else if (keyword == "no-geometry-infos")
            m_bNoGeometryInfos = true;
        else if (keyword == "stacked-hexahedra")
            m_bStackedHexahedra = true;
    }
    bool onlyGroups = true;
    for (const StateLine& state : m_states)
        onlyGroups = onlyGroups && state.group;
    if (onlyGroups)
    {
        for (int id = 1; id <= 3; ++id)
            m_states.push_back({id, "Step_" + std::to_string(id), {1, 2}, {7, 8}, false});
    }
    if (!Enter("open", progress, -1, -1, -1, -1))
        return false;
    return SetOpen();
}

bool InMemoryReader::Close()
{
    m_states.clear();
    return BKDataInterface::Close();
}

bool InMemoryReader::ReadMetaData(BKDatabaseMetaData* metaData, BKProgress* progress)
{
    if (!Enter("metadata", progress, -1, -1, -1, -1))
        return false;
    AddInfo(metaData->m_apFEMModelInfo, 1, "Body")->m_bReadFromInterface = true;
    AddInfo(metaData->m_apFEMModelInfo, 2, "Plate")->m_bReadFromInterface = true;
    AddInfo(metaData->m_apFEMModelInfo, 3, "Ghost")->m_bReadFromInterface = false;
    for (const StateLine& line : m_states)
    {
        BKDataStateInfo* info = AddInfo(metaData->m_apStateInfo, line.id, line.name.c_str());
        info->m_bGroup = line.group;
        FillIDs(info->m_aiModelIDs, line.models);
        FillIDs(info->m_aiGeometryIDs, line.geometries);
    }
    for (int id : {7, 8})
    {
        if (m_bNoGeometryInfos)
            break;
        auto* geometry = new BKDataFEMGeometryInfo;
        geometry->m_aiIDs.Add(id);
        geometry->m_sName = BKString(id == 7 ? "Body geometry" : "Plate geometry");
        metaData->m_apFEMGeometryInfo.Add(geometry);
    }
    AddResult(metaData->m_apScalarInfo, 0, "Temperature", 0, 1);
    BKDataResultInfo* stress = AddResult(metaData->m_apScalarInfo, 1, "Stress", 0, 2);
    stress->m_aiSectionIDs.Add(1);
    stress->m_aiSectionIDs.Add(3);
    AddResult(metaData->m_apScalarInfo, 2, "PlateOnly", 0, 1)->m_aiFEMModelIDs.Add(2);
    AddInfo(metaData->m_apResultSectionInfo, 1, "Top");
    AddInfo(metaData->m_apResultSectionInfo, 3, "Bottom");
    AddInfo(metaData->m_apResultSectionInfo, 4, "Middle");
    AddResult(metaData->m_apVectorInfo, 0, "Velocity", 1, 1);
    AddResult(metaData->m_apDisplacementInfo, 0, "Displacement", 2, 1);
    BKDataResultInfo* scaled = AddResult(metaData->m_apDisplacementInfo, 1, "Scaled", 2, 1);
    scaled->m_fScaleFactor = 10.0f;
    scaled->m_bHasScaleFactor = true;
    AddResult(metaData->m_apVisibilityResultInfo, 0, "Erosion", 3, 2);
    AddResult(metaData->m_apElementResultInfo, 0, "Fibres", 5, 2);
    AddInfo(metaData->m_apTransformationInfo, 0, "Rigid");
    AddInfo(metaData->m_apSetInfo, 0, "Corner elements")->m_type = BKDataSet::kElementSet;
    return true;
}

bool InMemoryReader::GetGeometry(const BKFEMGeometrySpec& spec, BKDataFEMGeometry& geometry,
                                 BKProgress* progress)
{
    if (!Enter("geometry", progress, spec.m_iStateID, spec.m_iModelID, spec.m_iGeometryID, -1))
        return false;
    const std::vector<PartShape>& shapes = ShapesOf(spec.m_iGeometryID, m_bStackedHexahedra);
    if (shapes.empty())
        return SetError(BK_LOCATION("InMemoryReader::GetGeometry()"), 1210, "No geometry %d",
                        spec.m_iGeometryID);
    geometry.RemovePartsFrom(0);
    geometry.m_apParts.SetSize(static_cast<int>(shapes.size()));
    for (size_t i = 0; i < shapes.size(); ++i)
        geometry.SetPart(static_cast<int>(i), MakePart(shapes[i]));
    geometry.SetID(spec.m_iGeometryID);
    return true;
}

bool InMemoryReader::GetSet(const BKFEMSetSpec& spec, BKDataSet& set, BKProgress* progress)
{
    if (!Enter("set", progress, -1, -1, spec.m_iSetID, -1))
        return false;
    set.SetType(BKDataSet::kElementSet);
    std::vector<BKDataSetItem> items;
    if (spec.FindGeometryByID(7))
        items = {BKDataSetItem(7, 1, 1), BKDataSetItem(7, 2, 0), BKDataSetItem(7, 1, 0)};
    set.SetNumItems(static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i)
        set.SetItem(static_cast<int>(i), new BKDataSetItem(items[i]));
    set.SortItems();
    return true;
}

float InMemoryReader::ScalarValue(int state, int part, int section, int item)
{
    return static_cast<float>(state * 1000 + part * 100 + (section > 0 ? section * 10 : 0) + item);
}

BKVector InMemoryReader::VectorValue(int state, int part, int node)
{
    return BKVector(static_cast<float>(state), static_cast<float>(part), static_cast<float>(node));
}

float InMemoryReader::DisplacementOffset(int state)
{
    return 0.5f * static_cast<float>(state);
}

uint8_t InMemoryReader::VisibilityFlag(int state, int element)
{
    return (element + state) % 3 != 0 ? 1 : 0;
}

bool InMemoryReader::GetScalar(const BKFEMResultSpec& spec, BKDataScalarResult& result,
                               BKProgress* progress)
{
    if (!Enter("scalar", progress, spec.m_iStateID, spec.m_iModelID, spec.m_iResultID,
               spec.m_iSectionID))
        return false;
    const BKDataFEMGeometry* geometry = spec.GetGeometry();
    const bool perElement = spec.m_iResultID == 1;
    result.SetNumParts(geometry->GetNumParts());
    for (int p = 0; p < geometry->GetNumParts(); ++p)
    {
        const BKDataFEMPart* part = geometry->GetPart(p);
        auto* values = new BKDataPartScalarResult;
        values->SetMapping(perElement ? 2 : 1);
        const int n = perElement ? part->GetNumElements() : part->GetNumNodes();
        values->SetNumResults(n, false);
        for (int i = 0; i < n; ++i)
            values->SetValue(i, ScalarValue(spec.m_iStateID, part->GetID(), spec.m_iSectionID, i));
        result.SetPartResult(p, values);
    }
    return true;
}

bool InMemoryReader::GetVector(const BKFEMResultSpec& spec, BKDataVectorResult& result,
                               BKProgress* progress)
{
    if (!Enter("vector", progress, spec.m_iStateID, spec.m_iModelID, spec.m_iResultID,
               spec.m_iSectionID))
        return false;
    const BKDataFEMGeometry* geometry = spec.GetGeometry();
    result.SetNumParts(geometry->GetNumParts());
    for (int p = 0; p < geometry->GetNumParts(); ++p)
    {
        const BKDataFEMPart* part = geometry->GetPart(p);
        auto* vectors = new BKDataPartVectorResult;
        vectors->SetMapping(1);
        vectors->SetNumVectors(part->GetNumNodes(), false);
        for (int i = 0; i < part->GetNumNodes(); ++i)
            vectors->SetVector(i, VectorValue(spec.m_iStateID, part->GetID(), i));
        result.SetPartResult(p, vectors);
    }
    return true;
}

bool InMemoryReader::GetDisplacement(const BKFEMResultSpec& spec, BKDataDisplacements& result,
                                     BKProgress* progress)
{
    if (!Enter("displacement", progress, spec.m_iStateID, spec.m_iModelID, spec.m_iResultID, -1))
        return false;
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
            v.x += DisplacementOffset(spec.m_iStateID);
            if (m_bUndefinedDisplacement && i == 0)
                v.y = FLT_MAX;
            nodes->GetCoordinates()->SetAt(i, v);
        }
        auto* displaced = new BKDataPartDisplacements;
        displaced->SetNodes(nodes);
        result.SetPartDisplacements(p, displaced);
    }
    result.SetID(spec.m_iResultID);
    return true;
}

bool InMemoryReader::GetVisibility(const BKFEMResultSpec& spec, BKDataVisibilityResult& result,
                                   BKProgress* progress)
{
    if (!Enter("visibility", progress, spec.m_iStateID, spec.m_iModelID, spec.m_iResultID, -1))
        return false;
    const BKDataFEMGeometry* geometry = spec.GetGeometry();
    result.SetNumParts(geometry->GetNumParts());
    for (int p = 0; p < geometry->GetNumParts(); ++p)
    {
        const int n = geometry->GetPart(p)->GetNumElements();
        auto* flags = new BKDataPartVisibilityResult;
        flags->GetVisibilityArray()->Alloc(n, -1, true);
        for (int e = 0; e < n; ++e)
            (*flags->GetVisibilityArray())[e] = VisibilityFlag(spec.m_iStateID, e);
        result.SetPartResult(p, flags);
    }
    result.SetID(spec.m_iResultID);
    return true;
}

bool InMemoryReader::GetElementResult(const BKFEMResultSpec& spec, BKDataElementResult& result,
                                      BKProgress* progress)
{
    if (!Enter("element", progress, spec.m_iStateID, spec.m_iModelID, spec.m_iResultID,
               spec.m_iSectionID))
        return false;
    const BKDataFEMGeometry* geometry = spec.GetGeometry();
    result.RemovePartResultsFrom(geometry->GetNumParts());
    for (int p = 0; p < geometry->GetNumParts(); ++p)
    {
        const BKDataFEMPart* part = geometry->GetPart(p);
        auto* values = new BKDataPartElementResult;
        values->Remove1DResultsFrom(part->GetNumElements());
        for (int e = 0; e < part->GetNumElements(); ++e)
        {
            auto* value = new BKDataElementResult1D;
            value->AddValue(BKVector(0.0f, 0.0f, 0.0f),
                            ScalarValue(spec.m_iStateID, part->GetID(), -1, e));
            values->Set1DResult(e, value);
        }
        result.SetPartResult(p, values);
    }
    return true;
}

bool InMemoryReader::GetTransformations(const BKFEMResultSpec& spec, BKDataTransformations& result,
                                        BKProgress* progress)
{
    if (!Enter("transformation", progress, spec.m_iStateID, spec.m_iModelID, spec.m_iResultID, -1))
        return false;
    const BKDataFEMGeometry* geometry = spec.GetGeometry();
    result.SetNumParts(geometry->GetNumParts());
    for (int p = 0; p < geometry->GetNumParts(); ++p)
        result.GetMatrix(p)[12] = static_cast<float>(spec.m_iStateID);
    result.SetID(spec.m_iResultID);
    return true;
}

bool RegisterInMemoryReader(BKDataManager& manager, int type)
{
    BKDataInterfaceDirectory* directory = manager.GetInterfaceDirectory();
    if (!directory)
        return false;
    directory->RemoveAllFactories();
    auto* factory = new InMemoryReader(type, manager.GetLibraryInstance());
    if (directory->AddFactory(factory))
        return true;
    delete factory;
    return false;
}

bool WriteInMemoryDatabase(const std::string& path, const std::vector<std::string>& lines)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "MEMDB\n";
    for (const std::string& line : lines)
        out << line << '\n';
    return static_cast<bool>(out);
}

} // namespace kavtest
