#include "BKODataInterfaceJRF.h"

#include "BKOBeamCrossSection.h"
#include "BKOClassType.h"
#include "BKODataElementResults.h"
#include "BKODataImageManager.h"
#include "BKODataInterfaceJRFInternal.h"
#include "BKODataManager.h"
#include "BKODataResults.h"
#include "BKODataValueCollection.h"
#include "BKOElementExpansionManager.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOIFSGeometry.h"
#include "BKOImage.h"
#include "BKOJRFElementBlocks.h"
#include "BKOJRFGeometryBlocks.h"
#include "BKOJRFMiscBlocks.h"
#include "BKOJRFParser.h"
#include "BKOJRFPropertyBlocks.h"
#include "BKOJRFScan.h"
#include "BKOJRFSetBlock.h"
#include "BKOJRFStepBlocks.h"
#include "BKOJRFTransformBlocks.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOMetaData.h"
#include "BKONodes.h"
#include "BKOPartAttributes.h"
#include "BKOProgress.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"
#include "BKOSets.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

using namespace jrfinterface;

namespace
{
constexpr int kUnsupportedFormat = 1109;
constexpr int kNoGeometryBlock = 1208;
constexpr int kGeometryBlockID = 1;

// Result mapping kinds of "*RESULTS" blocks to the data model's mapping codes and back.
int JRFResultMappingToData(int kind)
{
    switch (kind)
    {
    case JRF_MAP_PER_NODE:
        return 1;
    case JRF_MAP_PER_ELEMENT:
        return 2;
    case JRF_MAP_PER_FACE:
        return 6;
    case JRF_MAP_PER_ELEMENT_NODE:
        return 3;
    case JRF_MAP_PER_ELEMENT_FACE:
        return 4;
    case JRF_MAP_PER_ELEMENT_FACE_NODE:
        return 5;
    default:
        return 99;
    }
}

const char16_t* MappingName(int kind)
{
    switch (kind)
    {
    case JRF_MAP_PER_FACE:
        return u"PER_FACE";
    case JRF_MAP_PER_ELEMENT_NODE:
        return u"PER_ELEMENT_NODE";
    case JRF_MAP_PER_ELEMENT_FACE:
        return u"PER_ELEMENT_FACE";
    case JRF_MAP_PER_ELEMENT_FACE_NODE:
        return u"PER_ELEMENT_FACE_NODE";
    default:
        return u"Unknown";
    }
}

// What a part offers to a result block of a mapping kind: the source block compared with
// the block's target and the number of values the part expects.
void PartTarget(const BKDataFEMPart& part, int kind, int& sourceID, int& expected)
{
    const int32_t* ids = part.GetSourceIDs().m_aiIDs;
    const BKDataFEMElements* elements = part.GetElements();
    int64_t count = 0;
    sourceID = ids[0];
    switch (kind)
    {
    case JRF_MAP_PER_NODE:
        sourceID = ids[2];
        count = part.GetNumNodes();
        break;
    case JRF_MAP_PER_ELEMENT:
        count = part.GetNumElements();
        break;
    case JRF_MAP_PER_FACE:
        sourceID = ids[1];
        count = part.GetIFS() ? part.GetIFS()->GetNumPolygons() : 0;
        break;
    case JRF_MAP_PER_ELEMENT_NODE:
        count = elements ? elements->m_aiConnectivity.GetCount() : 0;
        break;
    case JRF_MAP_PER_ELEMENT_FACE:
    case JRF_MAP_PER_ELEMENT_FACE_NODE:
        if (elements)
            for (int e = 0; e < elements->GetNumElements(); ++e)
                count += kind == JRF_MAP_PER_ELEMENT_FACE ? elements->GetNumFaces(e)
                                                          : elements->GetNumSurfaceIndices(e);
        break;
    default:
        sourceID = -2;
        break;
    }
    expected = count > INT32_MAX ? INT32_MAX : static_cast<int>(count);
}

// Whether a part is one that a result block of the mapping kind onto block target applies
// to; n: the number of values the part expects.
bool IsFinite(const BKVector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool PartIsTarget(const BKDataFEMPart* part, int kind, int target, int& n)
{
    if (!part)
        return false;
    int source = -1;
    PartTarget(*part, kind, source, n);
    return source == target;
}

// Whether a part after part i takes values of the same block.
bool LaterPartIsTarget(const BKDataFEMGeometry& geometry, int i, int kind, int target)
{
    for (int k = i + 1; k < geometry.GetNumParts(); ++k)
    {
        int n = 0;
        if (PartIsTarget(geometry.GetPart(k), kind, target, n))
            return true;
    }
    return false;
}

// Value index of item j of a part for node (kind 0) or element (kind 1) results.
int ItemValueIndex(const BKDataFEMPart& part, int kind, bool blockHasIDs,
                   const JRFResultBlock& block, int j)
{
    if (kind == JRF_MAP_PER_NODE)
    {
        const BKNodes* nodes = part.GetNodes();
        const BKIntArray* nodeIDs = nodes ? nodes->GetNodeIDs() : nullptr;
        if (blockHasIDs && nodeIDs && j < nodeIDs->GetCount())
            return block.GetIndexOfID((*nodeIDs)[j]);
        const BKIntArray* original = nodes ? nodes->GetSourceIndices() : nullptr;
        return original && j < original->GetCount() ? (*original)[j] : -1;
    }
    const BKDataFEMElements* elements = part.GetElements();
    if (blockHasIDs && elements && elements->m_paiElementIDs &&
        j < elements->m_paiElementIDs->GetCount())
        return block.GetIndexOfID((*elements->m_paiElementIDs)[j]);
    return j;
}

bool PartHasItemIDs(const BKDataFEMPart& part, int kind)
{
    if (kind == JRF_MAP_PER_NODE)
        return part.GetNodes() && part.GetNodes()->GetNodeIDs();
    return part.GetElements() && part.GetElements()->m_paiElementIDs;
}

// Text files store no result id for element results; those go by their block id, as the
// other result step blocks do, since the database loads no result of a negative id.
int PositionResultID(const JRFKavrioPositionResultBlock& block)
{
    return block.GetResultID() >= 0 ? block.GetResultID() : block.GetID();
}

BKString NameOrDescription(const BKString& name, const BKString& description)
{
    return name.IsEmpty() ? description : name;
}

template <class INFO> INFO* NewInfo(BKTemplateINPArray_NRP<INFO>& infos)
{
    INFO* info = new (std::nothrow) INFO;
    if (info && !infos.Add(info))
    {
        delete info;
        return nullptr;
    }
    return info;
}

// A new entry of a result list with its id, name, result type and mapping; null when the list
// cannot grow.
BKDataResultInfo* AddResultInfo(BKDataResultInfoINPArray& infos, int id, const BKString& name,
                                int32_t resultType, int32_t mapping)
{
    BKDataResultInfo* info = NewInfo(infos);
    if (info)
    {
        info->m_iID = id;
        info->m_sName = name;
        info->m_resultType = resultType;
        info->m_mapping = mapping;
    }
    return info;
}

bool ContainsTime(const BKString& name)
{
    BKString lower = name;
    lower.MakeLower();
    return lower.Find(BKString(u"time")) >= 0;
}
} // namespace

BKDataJRFInterface::BKDataJRFInterface(BKKavrioAPIInstance* instance) : BKDataInterface(1, instance)
{
    SetClassName("BKDataJRFInterface");
    m_pParser =
        new (std::nothrow) JRFParser(instance ? instance->GetInfoHandler() : nullptr, BKString());
}

BKDataJRFInterface::~BKDataJRFInterface()
{
    delete m_pParser;
}

void BKDataJRFInterface::SetParser(JRFParser* parser)
{
    if (parser == m_pParser)
        return;
    delete m_pParser;
    m_pParser = parser;
}

BKDataFileTypeInfo BKDataJRFInterface::GetFileTypeInfo()
{
    BKDataFileTypeInfo info;
    info.m_sTypeName = u"JRF";
    info.m_sDescription = u"JRF File";
    info.m_sFileFilter = u"*.jrf";
    return info;
}

bool BKDataJRFInterface::CanOpen(const BKStringArray& files)
{
    return m_pParser && files.GetCount() > 0 && m_pParser->IsJRFFile(files[0]);
}

BKDataInterface* BKDataJRFInterface::CreateInstance(BKKavrioAPIInstance* instance)
{
    auto* reader = new (std::nothrow) BKDataJRFInterface(instance);
    if (reader && !reader->GetParser())
    {
        delete reader;
        return nullptr;
    }
    if (reader)
        reader->InitFromFactory(*this);
    return reader;
}

bool BKDataJRFInterface::Open(const BKStringArray& files, BKProgress* progress)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::Open");
    if (!m_pParser)
        return SetAllocError(location);
    const BKString name = files.GetCount() > 0 ? files[0] : BKString();
    if (name.IsEmpty() || !m_pParser->IsJRFFile(name))
        return SetError(location, kUnsupportedFormat, BKString());
    m_pParser->Reset();
    m_pParser->SetFileName(name);
    BKProgress::Message(progress, u"Opening JRF file...");
    if (!m_pParser->ParseFile(progress))
        return SetErrorFrom(location, m_pParser, m_pParser->GetErrorCode(),
                            BKString(u"Error parsing JRF file"));
    if (HasGeometryBlock() && !ComputeStepInfo())
        return false;
    BKProgress::Message(progress, u"JRF file opened");
    return SetOpen();
}

bool BKDataJRFInterface::Close()
{
    if (m_pParser)
        m_pParser->Reset();
    m_aStateTable.SetSize(0);
    m_aiGeometryStepNumbers.Free();
    m_aiGeometryIDs.Free();
    m_aiCachePartBlockIDs.Free();
    m_aiCacheNodeBlockIDs.Free();
    m_aiScalarResultIDs.Free();
    m_aiVectorResultIDs.Free();
    m_iCacheGeometryID = -1;
    m_bTexturesLoaded = false;
    BKDataInterface::Close();
    return true;
}

bool BKDataJRFInterface::HasGeometryBlock() const
{
    return m_pParser && m_pParser->FindBlock(JRF_KAVRIOGEOMETRY, kGeometryBlockID);
}

int BKDataJRFInterface::GetVendorID()
{
    return m_pParser ? m_pParser->GetVendorID() : -1;
}

// ---------------------------------------------------------------------------------------
// States

JRFKavrioGeometryBlock* BKDataJRFInterface::ReadGeometryBlock(const BKString& location)
{
    auto* geometry =
        FindTyped<JRFKavrioGeometryBlock>(m_pParser, JRF_KAVRIOGEOMETRY, kGeometryBlockID);
    if (!geometry)
    {
        SetError(location, kNoGeometryBlock, BKString());
        return nullptr;
    }
    if (!geometry->ReadBlock())
    {
        PropagateError(location, geometry, BKString());
        return nullptr;
    }
    return geometry;
}

bool BKDataJRFInterface::ComputeStepInfo()
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::ComputeStepInfo");
    auto* geometry = ReadGeometryBlock(location);
    if (!geometry)
        return false;
    if (!geometry->GetStepNumbers(m_aiGeometryStepNumbers) ||
        !geometry->GetGeometryIDs(m_aiGeometryIDs))
        return SetAllocError(location);
    if (ReadStateInfoBlocks())
        return true;
    if (HasError())
        return false;

    // The states are the steps; the block with the most steps names them.
    int lastStep = geometry->GetLastStepNumber() > 0 ? geometry->GetLastStepNumber() : 0;
    int mostSteps = geometry->GetNumSteps();
    JRFStepBlockBase* reference = geometry;
    const BKStringArray* listNames = nullptr;
    const BKFloatArray* listTimes = nullptr;
    const int kinds[] = {JRF_KAVRIOSCALAR,     JRF_KAVRIOVECTOR,    JRF_KAVRIODISPLACEMENT,
                         JRF_KAVRIOVISIBILITY, JRF_TRANSFORMATIONS, JRF_KAVRIOTRANSFORMATION};
    for (int kind : kinds)
    {
        for (int b = 0; b < m_pParser->GetNumBlocks(kind); ++b)
        {
            JRFBlock* block = m_pParser->GetBlock(kind, b);
            if (!block)
                continue;
            if (!block->ReadBlock())
                return PropagateError(location, block, BKString());
            int last = 0;
            int steps = 0;
            const BKStringArray* names = nullptr;
            const BKFloatArray* times = nullptr;
            auto* stepBlock = dynamic_cast<JRFStepBlockBase*>(block);
            if (stepBlock)
            {
                last = stepBlock->GetLastStepNumber();
                steps = stepBlock->GetNumSteps();
            }
            else if (auto* visibility = dynamic_cast<JRFKavrioVisibilityBlock*>(block))
            {
                const BKIntArray& numbers = visibility->m_aStepNumbers;
                last = numbers.GetCount() > 0 ? numbers[numbers.GetCount() - 1] : 0;
                steps = visibility->m_iNumSteps;
                names = &visibility->m_aStepNames;
                times = &visibility->m_aStepTimes;
            }
            else if (auto* transformation = dynamic_cast<JRFTransformationBlock*>(block))
            {
                const BKIntArray& numbers = transformation->m_aStepNumbers;
                last = numbers.GetCount() > 0 ? numbers[numbers.GetCount() - 1] : 0;
                steps = transformation->m_iNumSteps;
                names = &transformation->m_aStepNames;
                times = &transformation->m_aStepTimes;
            }
            if (last > lastStep)
                lastStep = last;
            if (steps > mostSteps)
            {
                mostSteps = steps;
                reference = stepBlock;
                listNames = stepBlock ? nullptr : names;
                listTimes = stepBlock ? nullptr : times;
            }
        }
    }
    if (lastStep <= 0)
        return false;
    if (lastStep > JRFStepBlockBase::kMaxStepNumber || !m_aStateTable.SetSize(lastStep))
        return SetAllocError(location);
    // The reference block's step of each number, as JRFStepBlockBase::GetStepByNumber finds
    // it, taken in one pass over its steps rather than by a search per number.
    BKIntArray stepOfNumber;
    if (reference)
    {
        if (!stepOfNumber.Alloc(lastStep + 1, -1, true))
            return SetAllocError(location);
        stepOfNumber.SetAll(-1);
        for (int k = 0; k < reference->GetNumSteps(); ++k)
        {
            const int number = reference->GetStep(k)->m_iStepNumber;
            if (number >= 1 && number <= lastStep && (stepOfNumber[number] < 0 || number == k + 1))
                stepOfNumber[number] = k;
        }
    }
    for (int i = 1; i <= lastStep; ++i)
    {
        JRFStateInfoRecord& record = m_aStateTable[i - 1];
        record = JRFStateInfoRecord();
        record.m_iStep = i;
        if (reference)
        {
            if (const JRFStep* step =
                    stepOfNumber[i] >= 0 ? reference->GetStep(stepOfNumber[i]) : nullptr)
            {
                record.m_iStateID = step->m_iStateID;
                record.m_fRefValue = step->m_fStepTime;
                record.m_strName = step->m_sStepName;
            }
            else
                record.m_fRefValue = -1.0f;
        }
        else
        {
            record.m_iStateID = i;
            const bool listed = listNames && i <= listNames->GetCount();
            record.m_strName = listed ? (*listNames)[i - 1] : BKString();
            record.m_fRefValue =
                listTimes && i <= listTimes->GetCount() ? (*listTimes)[i - 1] : -1.0f;
        }
        if (record.m_strName.IsEmpty())
            record.m_strName = BKString::Formatted(u"Step : %d", i);
    }
    return AssignMissingStateIDs();
}

bool BKDataJRFInterface::AssignMissingStateIDs()
{
    // Steps that no record of the reference block describes still are states of their own:
    // each gets its step number as id, or the next free id when another state holds it.
    // Which step numbers are taken is kept per number, so that a file of a million steps
    // is not searched once per step.
    const int n = m_aStateTable.GetCount();
    BKUbyteArray taken;
    if (n > 0 && !taken.Alloc(n + 1, -1, true))
        return SetAllocError(BK_LOCATION("BKDataJRFInterface::ComputeStepInfo()"));
    taken.SetAll(0);
    auto take = [&](int id)
    {
        if (id >= 1 && id <= n)
            taken[id] = 1;
    };
    int highest = 0;
    for (int i = 0; i < n; ++i)
    {
        highest = m_aStateTable[i].m_iStateID > highest ? m_aStateTable[i].m_iStateID : highest;
        take(m_aStateTable[i].m_iStateID);
    }
    for (int i = 0; i < n; ++i)
    {
        JRFStateInfoRecord& record = m_aStateTable[i];
        if (record.m_iStateID >= 0)
            continue;
        const bool stepTaken = record.m_iStep >= 1 && record.m_iStep <= n && taken[record.m_iStep];
        record.m_iStateID = stepTaken ? ++highest : record.m_iStep;
        highest = record.m_iStateID > highest ? record.m_iStateID : highest;
        take(record.m_iStateID);
    }
    return true;
}

bool BKDataJRFInterface::ReadStateInfoBlocks()
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::ReadStateInfoBlocks()");
    const int numBlocks = m_pParser->GetNumBlocks(JRF_KAVRIOSTATEINFO);
    if (numBlocks <= 0)
        return false;
    m_aStateTable.SetSize(0);
    for (int b = 0; b < numBlocks; ++b)
    {
        auto* block = GetTyped<JRFKavrioStateInfoBlock>(m_pParser, JRF_KAVRIOSTATEINFO, b);
        if (!block)
            continue;
        if (!block->ReadBlock())
            return PropagateError(location, block, BKString());
        for (int r = 0; r < block->GetNumEntries(); ++r)
        {
            const JRFStateInfoRecord* record = block->GetState(r);
            if (!record)
                continue;
            bool replaced = false;
            for (int i = 0; i < m_aStateTable.GetCount() && !replaced; ++i)
            {
                if (m_aStateTable[i].m_iStateID == record->m_iStateID)
                {
                    m_aStateTable[i] = *record;
                    replaced = true;
                }
            }
            if (!replaced && !m_aStateTable.SetAtGrow(m_aStateTable.GetCount(), *record))
                return SetAllocError(location);
        }
    }
    return true;
}

int BKDataJRFInterface::GetNumStates() const
{
    int n = 0;
    for (int i = 0; i < m_aStateTable.GetCount(); ++i)
        n += m_aStateTable[i].m_iStep > 0 ? 1 : 0;
    return n;
}

const JRFStateInfoRecord* BKDataJRFInterface::FindStateRecord(int stateID) const
{
    for (int i = 0; i < m_aStateTable.GetCount(); ++i)
        if (m_aStateTable[i].m_iStateID == stateID)
            return &m_aStateTable[i];
    return nullptr;
}

int BKDataJRFInterface::GetStateIndex(int stateID) const
{
    const JRFStateInfoRecord* record = FindStateRecord(stateID);
    return record ? record->m_iStep - 1 : -1;
}

int BKDataJRFInterface::GetGeometryIDOfState(int stateIndex) const
{
    const int k = JRFFindSortedID(stateIndex, m_aiGeometryStepNumbers.GetData(),
                                  m_aiGeometryStepNumbers.GetCount());
    return k >= 0 && k < m_aiGeometryIDs.GetCount() ? m_aiGeometryIDs[k] : -1;
}

bool BKDataJRFInterface::HasPrecomputedItems()
{
    for (int b = 0; b < m_pParser->GetNumBlocks(JRF_INTERNALSTRING); ++b)
    {
        auto* block = GetTyped<JRFInternalStringBlock>(m_pParser, JRF_INTERNALSTRING, b);
        if (!block || !block->ReadBlock())
            continue;
        JRFLineWords words(block->GetText());
        const char16_t* word = nullptr;
        int length = 0;
        if (!words.Next(word, length))
            continue;
        BKString first;
        first.Set(word, length);
        if (first == u"%CUTPLANE" || first == u"%ISOSURFACE" || first == u"%PARTICLETRACE" ||
            first == u"%CUTSURFACE")
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Metadata

bool BKDataJRFInterface::ReadMetaData(BKDatabaseMetaData* metaData, BKProgress* progress)
{
    return GetFileDetails(metaData, progress);
}

bool BKDataJRFInterface::GetFileDetails(BKDatabaseMetaData* metaData, BKProgress*)
{
    if (!metaData)
        return SetAllocError(BK_LOCATION("BKDataJRFInterface::GetFileDetails"));
    if (!HasGeometryBlock())
        return true;
    BKDatabaseMetaData& m = *metaData;
    if (!GetGeometryInfo(m) || !GetScalarResultInfo(m) || !GetVectorResultInfo(m) ||
        !GetDisplacementInfo(m) || !GetElementResultInfo(m) || !GetVisibilityResultInfo(m) ||
        !GetTransformationInfo(m) || !GetStateInfo(m) || !GetResultSectionInfo(m) || !GetSetInfo(m))
        return false;
    BKDataFEMModelInfo* model = NewInfo(m.m_apFEMModelInfo);
    if (!model)
        return SetAllocError(BK_LOCATION("BKDataJRFInterface::GetFileDetails"));
    model->m_iID = 1;
    model->m_bReadFromInterface = true;
    m.m_stepKind = 4;
    m.m_sStepLabel = u"Step";
    m.m_bHasPrecomputedItems = HasPrecomputedItems() ? 1 : 0;
    if (m_pParser->IsASCII())
        m.m_sFileDetails = u"JRF ASCII file";
    else
    {
        m.m_sFileDetails =
            m_pParser->IsVessaFile() ? u"JRF Vessa file (binary)" : u"JRF Binary file";
        if (m_pParser->IsCompressed())
            m.m_sFileDetails += u" [Compressed]";
    }
    if (m.m_apStateInfo.GetCount() > 0 && ContainsTime(m.m_apStateInfo.Get(0)->GetName()))
    {
        m.m_stepKind = 1;
        m.m_sStepLabel = u"Time";
    }
    return true;
}

bool BKDataJRFInterface::GetGeometryInfo(BKDatabaseMetaData& metaData)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetGeometryInfo()");
    auto* geometry = ReadGeometryBlock(location);
    if (!geometry)
        return false;
    metaData.m_apFEMGeometryInfo.DeleteItemsFrom(0, -1);
    const BKString name = geometry->GetName();
    for (int j = 0; j < geometry->GetNumSteps(); ++j)
    {
        BKDataFEMGeometryInfo* info = NewInfo(metaData.m_apFEMGeometryInfo);
        // The geometry id the states name: a step without one goes by its step number.
        if (!info || !info->m_aiIDs.Add(geometry->GetStep(j)->GetGeometryID()))
            return SetAllocError(location);
        info->m_sName = name;
        const int numParts = geometry->GetNumIFSParts(j) + geometry->GetNumElementParts(j);
        for (int p = 0; p < numParts; ++p)
        {
            BKDataFEMPartInfo* part = NewInfo(info->m_apPartInfo);
            if (!part)
                return SetAllocError(location);
            const int id = geometry->GetPartID(p, j);
            part->m_iID = id >= 0 ? id : p + 1;
            part->m_sName = geometry->GetPartName(p, j);
            if (part->m_sName.IsEmpty())
                part->m_sName = BKString::Formatted(u"Part %d", part->m_iID);
            float color[3];
            if (geometry->GetPartColor(p, j, color))
            {
                auto* attributes = new (std::nothrow) BKFrameSetPartAttributes;
                if (!attributes)
                    return SetAllocError(location);
                attributes->SetPartIDs(part->m_iID, info->GetID());
                attributes->GetMaterialAttributes().SetAmbient(color, true);
                attributes->GetMaterialAttributes().SetDiffuse(color, true);
                part->SetAttributes(attributes);
            }
        }
    }
    return true;
}

namespace
{
// Scalar and vector result infos: one per distinct result id, with every section id.
template <class BLOCK>
bool AddResultInfos(BKErrorBase& errors, const BKString& location, JRFParser& parser, int type,
                    int resultType, BKDataResultInfoINPArray& infos, BKIntArray& resultIDs)
{
    infos.DeleteItemsFrom(0, -1);
    resultIDs.Free();
    for (int b = 0; b < parser.GetNumBlocks(type); ++b)
    {
        auto* block = GetTyped<BLOCK>(&parser, type, b);
        if (!block)
            continue;
        if (!block->ReadBlock())
            return errors.PropagateError(location, block, BKString());
        const int id = block->GetResultID();
        BKDataResultInfo* info = infos.GetByID(id);
        if (!info)
        {
            info = NewInfo(infos);
            if (!info || !resultIDs.Add(id))
                return errors.SetAllocError(location);
            info->m_iID = id;
            info->m_sName = NameOrDescription(block->m_sName, block->m_sDescription);
            info->m_resultType = resultType;
            const int kinds[] = {JRF_MAP_PER_NODE, JRF_MAP_PER_ELEMENT, JRF_MAP_PER_ELEMENT_NODE,
                                 JRF_MAP_PER_ELEMENT_FACE, JRF_MAP_PER_ELEMENT_FACE_NODE};
            for (int kind : kinds)
            {
                if (block->HasMapping(kind, -1))
                {
                    info->m_mapping = JRFResultMappingToData(kind);
                    break;
                }
            }
        }
        if (block->m_iSectionID >= 0 && !info->m_aiSectionIDs.Add(block->m_iSectionID))
            return errors.SetAllocError(location);
    }
    return true;
}
} // namespace

bool BKDataJRFInterface::GetScalarResultInfo(BKDatabaseMetaData& metaData)
{
    return AddResultInfos<JRFKavrioScalarBlock>(
        *this, BK_LOCATION("BKDataJRFInterface::GetScalarResultInfo()"), *m_pParser,
        JRF_KAVRIOSCALAR, 0, metaData.m_apScalarInfo, m_aiScalarResultIDs);
}

bool BKDataJRFInterface::GetVectorResultInfo(BKDatabaseMetaData& metaData)
{
    return AddResultInfos<JRFKavrioVectorBlock>(
        *this, BK_LOCATION("BKDataJRFInterface::GetVectorResultInfo()"), *m_pParser,
        JRF_KAVRIOVECTOR, 1, metaData.m_apVectorInfo, m_aiVectorResultIDs);
}

bool BKDataJRFInterface::GetDisplacementInfo(BKDatabaseMetaData& metaData)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetDisplacementInfo()");
    BKDataResultInfoINPArray& infos = metaData.m_apDisplacementInfo;
    infos.DeleteItemsFrom(0, -1);
    const int numDisplacements = m_pParser->GetNumBlocks(JRF_KAVRIODISPLACEMENT);
    const int type = numDisplacements > 0 ? JRF_KAVRIODISPLACEMENT : JRF_KAVRIOVECTOR;
    for (int b = 0; b < m_pParser->GetNumBlocks(type); ++b)
    {
        auto* block = GetTyped<JRFKavrioResultStepBlock>(m_pParser, type, b);
        if (!block)
            continue;
        auto* displacement = dynamic_cast<JRFKavrioDisplacementBlock*>(block);
        auto* vector = dynamic_cast<JRFKavrioVectorBlock*>(block);
        if (!displacement && !(vector && vector->HasMapping(JRF_MAP_PER_NODE, -1)))
            continue;
        // A vector serves by its result id, the id the vector request looks it up by.
        BKDataResultInfo* info =
            AddResultInfo(infos, block->GetResultID(),
                          NameOrDescription(block->m_sName, block->m_sDescription), 2, 1);
        if (!info)
            return SetAllocError(location);
        if (displacement)
        {
            info->m_fScaleFactor = displacement->GetScaleFactor();
            info->m_bHasScaleFactor = true;
        }
    }
    return true;
}

bool BKDataJRFInterface::GetVisibilityResultInfo(BKDatabaseMetaData& metaData)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetVisibilityResultInfo()");
    BKDataResultInfoINPArray& infos = metaData.m_apVisibilityResultInfo;
    infos.DeleteItemsFrom(0, -1);
    for (int b = 0; b < m_pParser->GetNumBlocks(JRF_KAVRIOVISIBILITY); ++b)
    {
        auto* block = GetTyped<JRFKavrioVisibilityBlock>(m_pParser, JRF_KAVRIOVISIBILITY, b);
        if (!block)
            continue;
        if (!AddResultInfo(infos, block->GetID(),
                           NameOrDescription(block->m_sName, block->m_sDescription), 3, 99))
            return SetAllocError(location);
    }
    return true;
}

bool BKDataJRFInterface::GetElementResultInfo(BKDatabaseMetaData& metaData)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetElementResultInfo()");
    BKDataResultInfoINPArray& infos = metaData.m_apElementResultInfo;
    infos.DeleteItemsFrom(0, -1);
    for (int b = 0; b < m_pParser->GetNumBlocks(JRF_KAVRIOPOSITIONRESULT); ++b)
    {
        auto* block =
            GetTyped<JRFKavrioPositionResultBlock>(m_pParser, JRF_KAVRIOPOSITIONRESULT, b);
        if (!block)
            continue;
        if (!block->ReadBlock())
            return PropagateError(location, block, BKString());
        if (infos.GetByID(PositionResultID(*block)))
            continue;
        if (!AddResultInfo(infos, PositionResultID(*block),
                           NameOrDescription(block->m_sName, block->m_sDescription), 5, 2))
            return SetAllocError(location);
    }
    return true;
}

bool BKDataJRFInterface::GetTransformationInfo(BKDatabaseMetaData& metaData)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetTransformationInfo()");
    BKDataTransformationInfoINPArray& infos = metaData.m_apTransformationInfo;
    infos.DeleteItemsFrom(0, -1);
    const bool newer = m_pParser->GetNumBlocks(JRF_KAVRIOTRANSFORMATION) > 0;
    const int type = newer ? JRF_KAVRIOTRANSFORMATION : JRF_TRANSFORMATIONS;
    for (int b = 0; b < m_pParser->GetNumBlocks(type); ++b)
    {
        JRFBlock* block = m_pParser->GetBlock(type, b);
        if (!block)
            continue;
        BKDataTransformationInfo* info = NewInfo(infos);
        if (!info)
            return SetAllocError(location);
        if (auto* kavrio = dynamic_cast<JRFKavrioTransformationBlock*>(block))
        {
            info->m_iID = kavrio->GetResultID();
            info->m_sName = NameOrDescription(kavrio->m_sName, kavrio->m_sDescription);
        }
        else if (auto* old = dynamic_cast<JRFTransformationBlock*>(block))
        {
            info->m_iID = old->GetID();
            info->m_sName = old->m_sName;
        }
    }
    return true;
}

bool BKDataJRFInterface::GetStateInfo(BKDatabaseMetaData& metaData)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetStateInfo()");
    BKDataStateInfoINPArray& infos = metaData.m_apStateInfo;
    infos.DeleteItemsFrom(0, -1);
    for (int i = 0; i < m_aStateTable.GetCount(); ++i)
    {
        const JRFStateInfoRecord& record = m_aStateTable[i];
        BKDataStateInfo* info = NewInfo(infos);
        // The geometry id comes from the state's index, as the geometry request finds its
        // step record, so that both agree for state info blocks too.
        if (!info || !info->m_aiModelIDs.Add(1) ||
            !info->m_aiGeometryIDs.Add(GetGeometryIDOfState(record.m_iStep - 1)))
            return SetAllocError(location);
        info->m_iID = record.m_iStateID;
        info->m_sName = record.m_strName;
        info->m_fRefValue = record.m_fRefValue;
        info->m_stateType = record.m_iRefType;
        info->m_bGroup = record.m_bGroup;
        info->m_iParentID = record.m_iParent;
    }
    return true;
}

bool BKDataJRFInterface::GetResultSectionInfo(BKDatabaseMetaData& metaData)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetResultSectionInfo()");
    const BKDataResultInfoINPArray* lists[] = {&metaData.m_apScalarInfo, &metaData.m_apVectorInfo};
    for (const BKDataResultInfoINPArray* list : lists)
    {
        for (int i = 0; i < list->GetCount(); ++i)
        {
            const BKIntArray& sections = list->Get(i)->m_aiSectionIDs;
            for (int s = 0; s < sections.GetCount(); ++s)
            {
                const int id = sections[s];
                if (id < 0 || metaData.m_apResultSectionInfo.GetByID(id))
                    continue;
                BKDataResultSectionInfo* info = NewInfo(metaData.m_apResultSectionInfo);
                if (!info)
                    return SetAllocError(location);
                info->m_iID = id;
                info->m_sName = BKString::Formatted(u"Section %d", id);
            }
        }
    }
    return true;
}

bool BKDataJRFInterface::GetSetInfo(BKDatabaseMetaData& metaData)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetSetInfo()");
    auto* geometry = ReadGeometryBlock(location);
    if (!geometry)
        return false;
    BKDataSetInfoINPArray& infos = metaData.m_apSetInfo;
    infos.DeleteItemsFrom(0, -1);
    for (int b = 0; b < m_pParser->GetNumBlocks(JRF_SET); ++b)
    {
        auto* block = GetTyped<JRFSetBlock>(m_pParser, JRF_SET, b);
        if (!block)
            continue;
        BKDataSetInfo* info = NewInfo(infos);
        if (!info)
            return SetAllocError(location);
        info->m_iID = block->GetSetID();
        info->m_sName = block->GetName();
        info->m_type = block->GetItemType();
        info->m_iNumItems = block->GetNumItems();
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Geometry

bool BKDataJRFInterface::GetGeometry(const BKFEMGeometrySpec& spec, BKDataFEMGeometry& geometry,
                                     BKProgress* progress)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetGeometry");
    const int stateIndex = GetStateIndex(spec.m_iStateID);
    // Any state of the table, whatever its step number: step numbers may leave gaps.
    if (stateIndex < 0)
        return SetError(location, kJRFError, "State %d does not exist", spec.m_iStateID);
    auto* block =
        FindTyped<JRFKavrioGeometryBlock>(m_pParser, JRF_KAVRIOGEOMETRY, kGeometryBlockID);
    if (!block)
        return SetError(location, kJRFError,
                        "Kavrio Geometry Block (*KAVRIOGEOMETRY) with id = %d not found in JRF "
                        "file.",
                        kGeometryBlockID);
    if (!block->ReadBlock())
        return PropagateError(location, block, BKString());
    geometry.RemovePartsFrom(0);
    geometry.SetID(spec.m_iGeometryID);
    const int record = block->FindStepIndex(stateIndex);
    const int numIFS = record >= 0 ? block->GetNumIFSParts(record) : 0;
    const int numElements = record >= 0 ? block->GetNumElementParts(record) : 0;
    const int total = numIFS + numElements;
    if (!geometry.m_apParts.SetSize(total))
        return SetAllocError(location);
    BKProgress::Message(progress, u"Getting geometry...");
    for (int p = 0; p < total; ++p)
    {
        BKDataFEMPart* part = nullptr;
        int partID = -1;
        if (p < numIFS)
        {
            const int id = block->GetIFSBlockID(stateIndex, p);
            auto* ifs = FindTyped<JRFIndexedFaceSetBlock>(m_pParser, JRF_INDEXEDFACESET, id);
            if (!ifs)
                return SetError(location, kBlockNotFound,
                                "The geometry refers to an IFS block with ID: %d, which does not "
                                "exist.",
                                id);
            partID = ifs->GetPartID() >= 0 ? ifs->GetPartID() : p + 1;
            part = CreateFEMPart(ifs, partID);
        }
        else
        {
            const int id = block->GetElementBlockID(stateIndex, p);
            auto* elements = FindTyped<JRFElementBlock>(m_pParser, JRF_ELEMENTS, id);
            if (!elements)
                return SetError(location, kBlockNotFound,
                                "The geometry refers to an Element block with ID: %d, which "
                                "does not exist.",
                                id);
            partID = elements->GetPartID() >= 0 ? elements->GetPartID() : p + 1;
            part = CreateFEMPart(elements, partID);
        }
        if (!part)
        {
            geometry.RemovePartsFrom(0);
            if (!HasError())
                SetAllocError(location);
            return false;
        }
        BKRefCountClass::AddRef(part);
        geometry.SetPart(p, part);
        BKRefCountClass::Release(part);
        BKProgress::SetPercent(progress, (p + 1) * 100 / total);
    }
    for (int type : {JRF_ELEMENTS, JRF_NODES})
        for (int b = 0; b < m_pParser->GetNumBlocks(type); ++b)
            if (JRFBlock* data = m_pParser->GetBlock(type, b))
                data->FreeBlock();
    BKProgress::SetPercent(progress, 100);
    return true;
}

bool BKDataJRFInterface::RenumberNodes(BKDataFEMPart& part, BKIntArray& connectivity,
                                       JRFNodeBlock& nodeBlock, bool holdsNodeIDs,
                                       const char16_t* blockKind, int blockID)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::CreateFEMPart");
    const int numNodes = nodeBlock.GetNodes().GetCount();
    BKIntArray used;
    if (!used.Alloc(numNodes, -1, true) && numNodes > 0)
        return false;
    used.SetAll(-1);
    int* marks = used.GetData();
    int* entries = connectivity.GetData();
    const int numEntries = connectivity.GetCount();
    int r = 0;
    // Node indices that all lie inside the node block are marked without a check each.
    if (!holdsNodeIDs && JRFAllInRange(entries, numEntries, numNodes))
        for (; r < numEntries; ++r)
            marks[entries[r]] = 1;
    for (; r < numEntries; ++r)
    {
        const int position = holdsNodeIDs ? nodeBlock.GetNodeIndex(entries[r]) : entries[r];
        if (position < 0 || position >= numNodes)
            return SetError(location, kJRFError,
                            u"%s block %d with Node block %d has a reference to node %d which "
                            u"does not exist.",
                            blockKind, blockID, nodeBlock.GetID(), entries[r]);
        entries[r] = position;
        marks[position] = 1;
    }
    int count = 0;
    for (int n = 0; n < numNodes; ++n)
        if (marks[n] == 1)
            marks[n] = count++;
    // Every node used: the numbering stays as it is.
    const bool allUsed = count == numNodes;
    if (!allUsed)
        for (r = 0; r < numEntries; ++r)
            entries[r] = marks[entries[r]];

    const bool withIDs = nodeBlock.HasNodeIDs() && nodeBlock.GetNodeIDs().GetCount() >= numNodes;
    auto* nodes = new (std::nothrow) BKNodes;
    auto* coordinates = new (std::nothrow) BKVectorArray;
    auto* ids = withIDs ? new (std::nothrow) BKIntArray : nullptr;
    auto* original = new (std::nothrow) BKIntArray;
    bool ok = nodes && coordinates && original && (!withIDs || ids) &&
              (original->Alloc(count, -1, true) || count == 0);
    // With all nodes used, the part takes over the node block's arrays (the geometry releases
    // the blocks' data anyway); otherwise the used nodes are copied.
    const bool taken = ok && allUsed && (!ids || nodeBlock.GetNodeIDs().GetCount() == numNodes) &&
                       nodeBlock.TakeNodes(*coordinates, ids);
    if (ok && !taken)
        ok = (coordinates->Alloc(count, -1, true) || count == 0) &&
             (!ids || ids->Alloc(count, -1, true) || count == 0);
    if (!ok)
    {
        delete nodes;
        delete coordinates;
        delete ids;
        delete original;
        return false;
    }
    if (allUsed)
        original->SetSequence(count, 0);
    else
    {
        const BKVectorArray& source = nodeBlock.GetNodes();
        for (int n = 0; n < numNodes; ++n)
        {
            const int m = used[n];
            if (m < 0)
                continue;
            (*coordinates)[m] = source[n];
            (*original)[m] = n;
            if (ids)
                (*ids)[m] = nodeBlock.GetNodeIDs()[n];
        }
    }
    if (allUsed && !taken && count > 0)
    {
        memcpy(coordinates->GetData(), nodeBlock.GetNodes().GetData(),
               static_cast<size_t>(count) * sizeof(BKVector));
        if (ids)
            memcpy(ids->GetData(), nodeBlock.GetNodeIDs().GetData(),
                   static_cast<size_t>(count) * sizeof(int));
    }
    nodes->SetCoordinates(coordinates);
    nodes->SetNodeIDs(ids);
    nodes->SetSourceIndices(original);
    part.SetNodes(nodes);
    return true;
}

BKDataFEMPart* BKDataJRFInterface::CreateFEMPart(JRFIndexedFaceSetBlock* block, int partID)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::CreateFEMPart");
    if (!block)
        return nullptr;
    const int ifsID = block->GetID();
    const int nodeID = block->GetNodeBlockID();
    if (nodeID < 0)
    {
        SetError(location, kJRFError, "IFS block %d is not associated with any node block", ifsID);
        return nullptr;
    }
    auto* nodeBlock = FindTyped<JRFNodeBlock>(m_pParser, JRF_NODES, nodeID);
    if (!nodeBlock)
    {
        SetError(location, kJRFError,
                 "IFS block %d has a reference to Node block %d which does "
                 "not exist.",
                 ifsID, nodeID);
        return nullptr;
    }
    BKPartIFS* ifs = block->GetIFS();
    if (!ifs)
    {
        SetErrorFrom(location, block, kJRFError,
                     "Error creating IFS from JRF file. IFS Block: %d, Node Block: %d", ifsID,
                     nodeID);
        return nullptr;
    }
    auto* part = new (std::nothrow) BKDataFEMPart;
    if (!part)
    {
        delete ifs;
        return nullptr;
    }
    part->SetID(partID);
    part->GetSourceIDs().m_aiIDs[1] = ifsID;
    part->GetSourceIDs().m_aiIDs[2] = nodeID;
    // The part holds the face set from here on and deletes it with itself.
    part->SetIFS(ifs);
    if (!nodeBlock->ReadBlock())
    {
        SetErrorFrom(location, nodeBlock, kJRFError,
                     "Error reading node block. IFS Block: %d, Node Block: %d", ifsID, nodeID);
        delete part;
        return nullptr;
    }
    if (!RenumberNodes(*part, ifs->GetConnectivity(), *nodeBlock, block->HoldsNodeIDs(), u"IFS",
                       ifsID))
    {
        delete part;
        return nullptr;
    }
    return part;
}

BKDataFEMPart* BKDataJRFInterface::CreateFEMPart(JRFElementBlock* block, int partID)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::CreateFEMPart");
    if (!block)
        return nullptr;
    const int elementID = block->GetID();
    if (!block->ReadBlock())
    {
        SetErrorFrom(location, block, kJRFError, "Error reading element block: %d", elementID);
        return nullptr;
    }
    const int nodeID = block->GetNodeBlockID();
    if (nodeID < 0)
    {
        SetError(location, kJRFError, "Element block %d is not associated with any node block",
                 elementID);
        return nullptr;
    }
    auto* nodeBlock = FindTyped<JRFNodeBlock>(m_pParser, JRF_NODES, nodeID);
    if (!nodeBlock)
    {
        SetError(location, kJRFError,
                 "Element block %d has a reference to Node block %d which does not exist.",
                 elementID, nodeID);
        return nullptr;
    }
    auto* part = new (std::nothrow) BKDataFEMPart;
    if (!part)
        return nullptr;
    part->SetID(partID);
    part->GetSourceIDs().m_aiIDs[0] = elementID;
    part->GetSourceIDs().m_aiIDs[2] = nodeID;
    // The element set is checked against the node block before anything uses it. It takes
    // over the block's arrays: the geometry releases the blocks' data anyway.
    BKDataFEMElements* elements = block->GetFEMElements(true);
    if (!elements)
    {
        SetErrorFrom(location, block, kJRFError,
                     "Error creating elements from JRF file. Element Block: %d, Node Block: %d",
                     elementID, nodeID);
        delete part;
        return nullptr;
    }
    BKRefCountClass::AddRef(elements);
    const auto fail = [&]() -> BKDataFEMPart*
    {
        BKRefCountClass::Release(elements);
        delete part;
        return nullptr;
    };
    if (!CreateFEMElementExpansions(*elements, *block))
    {
        SetErrorChained(location, kJRFError,
                        "Error creating element expansions from JRF file. Element Block: %d, "
                        "Node Block: %d",
                        elementID, nodeID);
        return fail();
    }
    if (!ReadElementProperties(*elements, elementID))
    {
        SetErrorChained(location, kJRFError,
                        "Error reading element properties from JRF file. Element Block: %d",
                        elementID);
        return fail();
    }
    if (!nodeBlock->ReadBlock())
    {
        SetErrorFrom(location, nodeBlock, kJRFError, "Error reading node block: %d", nodeID);
        return fail();
    }
    if (nodeBlock->GetNodes().GetCount() == 0)
    {
        auto* nodes = new (std::nothrow) BKNodes;
        if (!nodes)
            return fail();
        part->SetNodes(nodes);
        BKRefCountClass::Release(elements);
        return part;
    }
    if (block->GetNumElementNodes() < 1)
    {
        BKRefCountClass::Release(elements);
        return part;
    }
    if (!RenumberNodes(*part, elements->m_aiConnectivity, *nodeBlock, block->HoldsNodeIDs(),
                       u"Element", elementID))
        return fail();
    part->SetElements(elements);
    BKRefCountClass::Release(elements);
    return part;
}

bool BKDataJRFInterface::CreateFEMElementExpansions(BKDataFEMElements& elements,
                                                    JRFElementBlock& block)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::CreateFEMElementExpansions");
    if (!block.UsesSections())
        return true;
    auto* manager = new (std::nothrow) BKElementExpansionManager(3);
    const int numElements = block.GetNumElements();
    if (!manager || !manager->SetNumItems(numElements, true))
    {
        delete manager;
        return SetAllocError(location);
    }
    int first = 0;
    for (int g = 0; g < block.GetNumElementGroups(); ++g)
    {
        const JRFElementGroup* group = block.GetElementGroup(g);
        if (!group)
            continue;
        // Never past the element count, whatever a group claims.
        const int count = group->m_iNumElements < numElements - first ? group->m_iNumElements
                                                                      : numElements - first;
        auto* sections = group->GetCrossSectionBlockID() >= 0
                             ? FindTyped<JRFCrossections>(m_pParser, JRF_CROSSECTIONS,
                                                          group->GetCrossSectionBlockID())
                             : nullptr;
        if (sections && sections->ReadBlock())
        {
            const int numSections = sections->GetNumSections();
            for (int k = 0; k < numSections && k < count; ++k)
            {
                const int type = sections->GetSectionType(k);
                int index = -1;
                if (type == JRF_SECTION_NONE)
                    index = manager->AddExpansion(nullptr);
                else
                {
                    BKFloatArray values;
                    values.SetGrow(0, sections->GetOffsetY(k));
                    values.SetGrow(1, sections->GetOffsetZ(k));
                    const BKFloatArray parameters = sections->GetParameters(k);
                    if (!values.AddGrow(parameters))
                    {
                        delete manager;
                        return SetAllocError(location);
                    }
                    BKBeamCrossSection* shape = BKCreateBeamCrossSection(type, values);
                    if (!shape && type >= JRF_SECTION_IORH && type <= JRF_SECTION_CONE)
                    {
                        delete manager;
                        return SetAllocError(location);
                    }
                    // A section with fewer values than its shape takes is not expanded.
                    if (shape && parameters.GetCount() < shape->GetNumShapeParameters())
                    {
                        delete shape;
                        shape = nullptr;
                    }
                    if (shape && (index = manager->AddExpansion(shape)) < 0)
                    {
                        delete shape;
                        delete manager;
                        return SetAllocError(location);
                    }
                }
                const int targets = numSections == 1 ? count : 1;
                for (int e = first + k; e < first + k + targets; ++e)
                {
                    manager->SetExpansionIndex(e, index);
                    for (int j = 0; j < 3; ++j)
                        manager->SetEccentricity(e, j, sections->GetEccentricity(k, j));
                }
            }
        }
        auto* directions =
            group->GetDirectionBlockID() >= 0
                ? FindTyped<JRFDirections>(m_pParser, JRF_DIRECTIONS, group->GetDirectionBlockID())
                : nullptr;
        if (directions && directions->ReadBlock())
        {
            const BKVectorArray& vectors = directions->GetDirections();
            for (int d = 0; d < vectors.GetCount() && d < count; ++d)
                manager->SetDirection(first + d, vectors[d]);
        }
        first += count > 0 ? count : 0;
    }
    elements.SetElementExpansionManager(manager);
    return true;
}

bool BKDataJRFInterface::FindElementPropertiesBlocks(int elementBlockID, BKIntArray& out)
{
    for (int b = 0; b < m_pParser->GetNumBlocks(JRF_ELEMENTPROPERTIES); ++b)
    {
        auto* block = GetTyped<JRFElementPropertiesBlock>(m_pParser, JRF_ELEMENTPROPERTIES, b);
        if (block && block->GetElementBlockID() == elementBlockID)
            out.Add(b);
    }
    return true;
}

bool BKDataJRFInterface::ReadElementProperties(BKDataFEMElements& elements, int elementBlockID)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::ReadElementProperties()");
    BKIntArray found;
    FindElementPropertiesBlocks(elementBlockID, found);
    for (int k = 0; k < found.GetCount(); ++k)
    {
        auto* block =
            GetTyped<JRFElementPropertiesBlock>(m_pParser, JRF_ELEMENTPROPERTIES, found[k]);
        if (!block)
            continue;
        if (!block->ReadBlock())
            return SetErrorFrom(location, block, kJRFError,
                                "Error reading element properties from JRF file. Block ID: %d",
                                block->GetID());
        if (!elements.AddElementPropertyArray(block->GetPropertyIDs()))
            return false;
    }
    return true;
}

bool BKDataJRFInterface::GetNodeBlockBoundingBox(int nodeBlockID, BKBoundingBox& box)
{
    auto* block = FindTyped<JRFNodeBlock>(m_pParser, JRF_NODES, nodeBlockID);
    if (!block || !block->ReadBlock())
        return false;
    box.SetUndefined();
    box.Expand(block->GetNodes());
    return true;
}

bool BKDataJRFInterface::GetGeometryBoundingBox(int stateID, BKBoundingBox& box)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetGeometryBoundingBox");
    const int stateIndex = stateID == -1 ? 0 : GetStateIndex(stateID);
    if (stateIndex < 0 || (stateID != -1 && !FindStateRecord(stateID)) ||
        (stateID == -1 && GetNumStates() == 0))
        return SetError(location, kJRFError,
                        "Could not find Kavrio Geometry Block (*KAVRIOGEOMETRY) with id = %d",
                        stateID);
    auto* geometry =
        FindTyped<JRFKavrioGeometryBlock>(m_pParser, JRF_KAVRIOGEOMETRY, kGeometryBlockID);
    if (!geometry)
        return SetError(location, kJRFError,
                        "Kavrio Geometry Block (*KAVRIOGEOMETRY) with id = %d not found in JRF "
                        "file.",
                        kGeometryBlockID);
    box.SetUndefined();
    const int record = geometry->FindStepIndex(stateIndex);
    const int numIFS = record >= 0 ? geometry->GetNumIFSParts(record) : 0;
    const int numElements = record >= 0 ? geometry->GetNumElementParts(record) : 0;
    for (int p = 0; p < numIFS + numElements; ++p)
    {
        int nodeBlockID = -1;
        if (p < numIFS)
        {
            if (auto* ifs = FindTyped<JRFIndexedFaceSetBlock>(
                    m_pParser, JRF_INDEXEDFACESET, geometry->GetIFSBlockID(stateIndex, p)))
                nodeBlockID = ifs->GetNodeBlockID();
        }
        else if (auto* elements = FindTyped<JRFElementBlock>(
                     m_pParser, JRF_ELEMENTS, geometry->GetElementBlockID(stateIndex, p)))
            nodeBlockID = elements->GetNodeBlockID();
        BKBoundingBox nodeBox;
        if (nodeBlockID >= 0 && GetNodeBlockBoundingBox(nodeBlockID, nodeBox))
            box.Expand(nodeBox);
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Scalar and vector results

namespace
{
template <class BLOCK>
BLOCK* FindResultStepBlock(const JRFParser* parser, int type, int resultID, int sectionID)
{
    for (int b = 0; b < parser->GetNumBlocks(type); ++b)
    {
        auto* block = GetTyped<BLOCK>(parser, type, b);
        if (block && block->GetResultID() == resultID &&
            (sectionID < 0 || block->m_iSectionID == sectionID))
            return block;
    }
    return nullptr;
}
} // namespace

JRFKavrioScalarBlock* BKDataJRFInterface::FindScalarBlock(int resultID, int sectionID) const
{
    return FindResultStepBlock<JRFKavrioScalarBlock>(m_pParser, JRF_KAVRIOSCALAR, resultID,
                                                     sectionID);
}

JRFKavrioVectorBlock* BKDataJRFInterface::FindVectorBlock(int resultID, int sectionID) const
{
    return FindResultStepBlock<JRFKavrioVectorBlock>(m_pParser, JRF_KAVRIOVECTOR, resultID,
                                                     sectionID);
}

JRFKavrioPositionResultBlock* BKDataJRFInterface::FindPositionResultBlock(int resultID) const
{
    for (int b = 0; b < m_pParser->GetNumBlocks(JRF_KAVRIOPOSITIONRESULT); ++b)
    {
        auto* block =
            GetTyped<JRFKavrioPositionResultBlock>(m_pParser, JRF_KAVRIOPOSITIONRESULT, b);
        if (block && PositionResultID(*block) == resultID)
            return block;
    }
    return nullptr;
}

namespace
{
// The loop shared by the result getters: every "*RESULTS" (or "*POSITIONRESULTS") block the
// step block lists for the state index is found, read, applied and freed again.
template <class STEPBLOCK, class APPLY>
bool ApplyListedBlocks(BKErrorBase& errors, const BKString& location, JRFParser& parser,
                       STEPBLOCK& stepBlock, int stateIndex, int dataType,
                       const char16_t* stepKeyword, const char16_t* applyMessage,
                       BKProgress* progress, APPLY apply)
{
    const int m = stepBlock.GetNumResultBlockIDs(stateIndex);
    for (int i = 0; i < m; ++i)
    {
        BKProgress::SetPercent(progress, i * 100 / m);
        const int id = stepBlock.GetResultBlockID(stateIndex, i);
        JRFBlock* block = parser.FindBlock(dataType, id);
        if (!block)
            return errors.SetError(location, kJRFError,
                                   u"Could not find %s block with ID #%d. Referenced by %s block "
                                   u"with ID #%d",
                                   JRFBlockTypeToKeyword(dataType), id, stepKeyword,
                                   stepBlock.GetID());
        if (!block->ReadBlock())
            return errors.PropagateError(location, block, BKString());
        const bool ok = apply(*block);
        block->FreeBlock();
        if (!ok)
            return errors.SetErrorChained(location, kJRFError, BKString(applyMessage));
    }
    BKProgress::SetPercent(progress, 100);
    return true;
}

// Every getter leaves a result it failed to fill empty; the caller keeps and releases it.
template <class RESULT> bool EmptyAndFail(RESULT& result)
{
    result.SetNumParts(0);
    return false;
}
} // namespace

template <class RESULT, class BLOCK, class APPLY>
bool BKDataJRFInterface::GetStepResult(const BKFEMResultSpec& spec, BLOCK* block, RESULT& result,
                                       const BKString& location, const char16_t* progressMessage,
                                       const char16_t* stepKeyword, const char16_t* applyMessage,
                                       BKProgress* progress, APPLY apply)
{
    BKDataFEMGeometry* geometry = spec.GetGeometry();
    if (!block)
        return SetError(location, kBlockNotFound, BKString()), EmptyAndFail(result);
    if (!block->ReadBlock())
        return PropagateError(location, block, BKString()), EmptyAndFail(result);
    if (!geometry || !result.SetNumParts(geometry->GetNumParts()))
        return SetAllocError(location), EmptyAndFail(result);
    BKProgress::Message(progress, progressMessage);
    const bool ok =
        ApplyListedBlocks(*this, location, *m_pParser, *block, GetStateIndex(spec.m_iStateID),
                          JRF_RESULTS, stepKeyword, applyMessage, progress,
                          [&](JRFBlock& data)
                          {
                              auto* values = dynamic_cast<JRFResultBlock*>(&data);
                              return values && apply(*geometry, *values);
                          });
    return ok || EmptyAndFail(result);
}

bool BKDataJRFInterface::GetScalar(const BKFEMResultSpec& spec, BKDataScalarResult& result,
                                   BKProgress* progress)
{
    return GetStepResult(spec, FindScalarBlock(spec.m_iResultID, spec.m_iSectionID), result,
                         BK_LOCATION("BKDataJRFInterface::GetScalar"), u"Getting Scalar Result...",
                         u"*KAVRIOSCALAR", u"Error applying scalar results from JRF file.",
                         progress,
                         [&](BKDataFEMGeometry& geometry, JRFResultBlock& values)
                         { return ApplyScalarResultBlock(geometry, values, result); });
}

bool BKDataJRFInterface::GetVector(const BKFEMResultSpec& spec, BKDataVectorResult& result,
                                   BKProgress* progress)
{
    return GetStepResult(spec, FindVectorBlock(spec.m_iResultID, spec.m_iSectionID), result,
                         BK_LOCATION("BKDataJRFInterface::GetVector"), u"Getting Vector Result...",
                         u"*KAVRIOVECTOR", u"Error applying vector results from JRF file.",
                         progress,
                         [&](BKDataFEMGeometry& geometry, JRFResultBlock& values)
                         { return ApplyVectorResultBlock(geometry, values, result); });
}

bool BKDataJRFInterface::ApplyScalarResultBlock(BKDataFEMGeometry& geometry, JRFResultBlock& block,
                                                BKDataScalarResult& result)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::ApplyScalarResultBlock");
    const int kind = block.GetMappingType();
    const int target = block.GetMapToBlockID(-1);
    const bool ids = block.HasIDs();
    BKFloatArray magnitudes;
    const BKFloatArray* values = nullptr;
    if (block.GetDimension() == 1)
        values = &block.m_aScalarValues;
    else if (block.IsDataRead() && block.GetDimension() == 3 &&
             block.m_aVectorValues.GetCount() > 0)
    {
        const BKVectorArray& vectors = block.m_aVectorValues;
        if (!magnitudes.Alloc(vectors.GetCount(), -1, true))
            return SetAllocError(location);
        for (int k = 0; k < vectors.GetCount(); ++k)
        {
            const BKVector& v = vectors[k];
            magnitudes[k] = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        }
        values = &magnitudes;
    }
    if (!values || values->GetCount() == 0)
        return true;
    const int numValues = values->GetCount();
    for (int i = 0; i < geometry.GetNumParts(); ++i)
    {
        const BKDataFEMPart* part = geometry.GetPart(i);
        int n = 0;
        if (!PartIsTarget(part, kind, target, n))
            continue;
        if (ids && kind != JRF_MAP_PER_NODE && kind != JRF_MAP_PER_ELEMENT)
            return SetError(location, kInconsistentData,
                            u"ID mapped results not supported for %s mapping (*RESULTS block %d)",
                            MappingName(kind), block.GetID());
        BKDataPartScalarResult* partResult = result.GetPartResult(i);
        if (!partResult)
        {
            partResult = new (std::nothrow) BKDataPartScalarResult;
            if (!partResult)
                return SetAllocError(location);
            result.SetPartResult(i, partResult);
        }
        // New values are undefined where the block gives none; values already there stay.
        const bool fresh = partResult->GetNumValues() != n;
        if (fresh && !partResult->SetNumResults(n, false))
            return SetAllocError(location);
        BKFloatArray* out = partResult->GetValues();
        int c = n < numValues ? n : numValues;
        const bool byItem = kind == JRF_MAP_PER_NODE || kind == JRF_MAP_PER_ELEMENT;
        if (byItem && ids && PartHasItemIDs(*part, kind))
            c = n;
        if (out)
        {
            float* dst = out->GetData();
            const float* src = values->GetData();
            const auto put = [&](int j, int index)
            {
                if (index >= 0 && index < numValues)
                    dst[j] = src[index];
                else if (fresh)
                    dst[j] = FLT_MAX;
            };
            // Without IDs a node's value lies at its node block position, any other item's
            // at its own.
            const BKIntArray* original = kind == JRF_MAP_PER_NODE && part->GetNodes()
                                             ? part->GetNodes()->GetSourceIndices()
                                             : nullptr;
            if (byItem && ids)
                for (int j = 0; j < c; ++j)
                    put(j, ItemValueIndex(*part, kind, ids, block, j));
            else if (kind == JRF_MAP_PER_NODE)
            {
                const int known = original ? original->GetCount() : 0;
                // A part of all the block's nodes in block order takes the values as they are.
                const int same = c < known ? c : known;
                // The last part to take the block's values takes its array over when it
                // needs all of them as they are: no second array to fault in and fill.
                BKFloatArray& blockValues = block.m_aScalarValues;
                const bool takeOver = fresh && same == n && values == &blockValues &&
                                      blockValues.IsOwner() && blockValues.GetCount() == n &&
                                      out->GetCount() == n &&
                                      !LaterPartIsTarget(geometry, i, kind, target);
                if (same > 0 && JRFIsIdentity(original->GetData(), same))
                {
                    if (takeOver)
                    {
                        out->Swap(blockValues);
                        partResult->SetMapping(JRFResultMappingToData(kind));
                        continue;
                    }
                    std::memcpy(dst, src, static_cast<size_t>(same) * sizeof(float));
                }
                else
                    for (int j = 0; j < same; ++j)
                        put(j, (*original)[j]);
                for (int j = same > 0 ? same : 0; j < c; ++j)
                    put(j, -1);
            }
            else if (c > 0)
                std::memcpy(dst, src, static_cast<size_t>(c) * sizeof(float));
            if (fresh)
                for (int j = c > 0 ? c : 0; j < n; ++j)
                    dst[j] = FLT_MAX;
        }
        partResult->SetMapping(JRFResultMappingToData(kind));
    }
    return true;
}

bool BKDataJRFInterface::ApplyVectorResultBlock(BKDataFEMGeometry& geometry, JRFResultBlock& block,
                                                BKDataVectorResult& result)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::ApplyVectorResultBlock");
    if (!block.IsDataRead() || block.GetDimension() != 3 || block.m_aVectorValues.GetCount() == 0)
        return true;
    const int kind = block.GetMappingType();
    const int target = block.GetMapToBlockID(-1);
    const bool ids = block.HasIDs();
    const BKVectorArray& vectors = block.m_aVectorValues;
    const int numVectors = vectors.GetCount();
    for (int i = 0; i < geometry.GetNumParts(); ++i)
    {
        const BKDataFEMPart* part = geometry.GetPart(i);
        int n = 0;
        if (!PartIsTarget(part, kind, target, n))
            continue;
        BKDataPartVectorResult* partResult = result.GetPartResult(i);
        if (!partResult)
        {
            partResult = new (std::nothrow) BKDataPartVectorResult;
            if (!partResult)
                return SetAllocError(location);
            result.SetPartResult(i, partResult);
        }
        if (!partResult->GetVectors() && n > 0 && !partResult->SetNumVectors(n, true))
            return SetAllocError(location);
        BKVectorArray* out = partResult->GetVectors();
        const int room = out ? out->GetCount() : 0;
        const bool byItem = kind == JRF_MAP_PER_NODE || kind == JRF_MAP_PER_ELEMENT;
        int c = n < numVectors ? n : numVectors;
        if (byItem && ids && PartHasItemIDs(*part, kind))
            c = n;
        c = c < room ? c : room;
        for (int j = 0; j < c; ++j)
        {
            const int index = byItem ? ItemValueIndex(*part, kind, ids, block, j) : j;
            if (index >= 0 && index < numVectors)
                (*out)[j] = vectors[index];
        }
        partResult->SetMapping(JRFResultMappingToData(kind));
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Displacements, visibility and element results

bool BKDataJRFInterface::GetDisplacement(const BKFEMResultSpec& spec, BKDataDisplacements& result,
                                         BKProgress* progress)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetDisplacement");
    if (m_pParser->GetNumBlocks(JRF_KAVRIODISPLACEMENT) == 0)
        return CreateDisplacementFromVector(spec, result, progress);
    result.SetID(spec.m_iResultID);
    JRFKavrioDisplacementBlock* block = nullptr;
    for (int b = 0; b < m_pParser->GetNumBlocks(JRF_KAVRIODISPLACEMENT) && !block; ++b)
    {
        auto* candidate =
            GetTyped<JRFKavrioDisplacementBlock>(m_pParser, JRF_KAVRIODISPLACEMENT, b);
        if (candidate && candidate->GetResultID() == spec.m_iResultID)
            block = candidate;
    }
    const bool relative = block && block->IsRelative();
    return GetStepResult(
        spec, block, result, location, u"Getting Displacement Result...", u"*KAVRIODISPLACEMENT",
        u"Error applying displacement results from JRF file.", progress,
        [&](BKDataFEMGeometry& geometry, JRFResultBlock& values)
        { return ApplyDisplacementResultBlock(geometry, values, result, relative); });
}

bool BKDataJRFInterface::ApplyDisplacementResultBlock(BKDataFEMGeometry& geometry,
                                                      JRFResultBlock& block,
                                                      BKDataDisplacements& result, bool relative)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::ApplyDisplacementResultBlock");
    const int target = block.GetMapToBlockID(JRF_MAP_PER_NODE);
    if (!block.IsDataRead() || block.GetDimension() != 3 || block.m_aVectorValues.GetCount() == 0 ||
        target < 0)
        return true;
    const BKVectorArray& vectors = block.m_aVectorValues;
    const int numVectors = vectors.GetCount();
    const bool ids = block.HasIDs();
    for (int i = 0; i < geometry.GetNumParts(); ++i)
    {
        const BKDataFEMPart* part = geometry.GetPart(i);
        if (!part || part->GetSourceIDs().m_aiIDs[2] != target || !part->GetNodes())
            continue;
        BKDataPartDisplacements* displacements = result.GetPartDisplacements(i);
        if (!displacements)
        {
            displacements = new (std::nothrow) BKDataPartDisplacements;
            if (!displacements)
                return SetAllocError(location);
            result.SetPartDisplacements(i, displacements);
        }
        const BKNodes& partNodes = *part->GetNodes();
        const BKVectorArray* coordinates = partNodes.GetCoordinates();
        auto* nodes = new (std::nothrow) BKNodes;
        if (!nodes || (coordinates && !nodes->CopyCoordinates(*coordinates)))
        {
            delete nodes;
            return SetAllocError(location);
        }
        BKVectorArray* out = nodes->GetCoordinates();
        const int n = out ? out->GetCount() : 0;
        // With ids every node is looked up by its id, however few values the block holds.
        const bool byID = ids && partNodes.GetNodeIDs();
        const int c = byID ? n : (n < numVectors ? n : numVectors);
        for (int j = 0; j < c; ++j)
        {
            const int f = ItemValueIndex(*part, JRF_MAP_PER_NODE, ids, block, j);
            if (f < 0 || f >= numVectors)
                continue;
            (*out)[j] = relative ? (*out)[j] + vectors[f] : vectors[f];
            if (!IsFinite((*out)[j]))
            {
                delete nodes;
                return SetError(location, kInconsistentData,
                                u"Node %d of part %d is displaced to a coordinate that is not a "
                                u"finite number (*RESULTS block %d)",
                                j + 1, part->GetID(), block.GetID());
            }
        }
        nodes->MarkStale();
        nodes->ComputeBoundingBox();
        displacements->SetNodes(nodes);
    }
    return true;
}

bool BKDataJRFInterface::CreateDisplacementFromVector(const BKFEMResultSpec& spec,
                                                      BKDataDisplacements& result,
                                                      BKProgress* progress)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::CreateDisplacementFromVector");
    auto* vectors = new (std::nothrow) BKDataVectorResult;
    if (!vectors)
        return SetAllocError(location), EmptyAndFail(result);
    BKRefCountClass::AddRef(vectors);
    const auto done = [&](bool ok)
    {
        BKRefCountClass::Release(vectors);
        return ok || EmptyAndFail(result);
    };
    if (!GetVector(spec, *vectors, progress))
        return done(false);
    BKDataFEMGeometry* geometry = spec.GetGeometry();
    const int count = vectors->GetNumParts();
    if (!result.SetNumParts(count))
        return SetAllocError(location), done(false);
    result.SetID(spec.m_iResultID);
    BKProgress::Message(progress, u"Getting Displacement Result...");
    for (int i = 0; i < count; ++i)
    {
        BKProgress::SetPercent(progress, i * 100 / count);
        auto* displacements = new (std::nothrow) BKDataPartDisplacements;
        if (!displacements)
            return SetAllocError(location), done(false);
        result.SetPartDisplacements(i, displacements);
        const BKDataPartVectorResult* partVectors = vectors->GetPartResult(i);
        const BKDataFEMPart* part =
            geometry && i < geometry->GetNumParts() ? geometry->GetPart(i) : nullptr;
        if (!partVectors || !part)
            continue;
        const int n = part->GetNumNodes();
        auto* nodes = new (std::nothrow) BKNodes;
        if (!nodes || !nodes->SetNumNodes(n) || !nodes->GetCoordinates())
        {
            delete nodes;
            return SetAllocError(location), done(false);
        }
        BKVectorArray& out = *nodes->GetCoordinates();
        for (int j = 0; j < n; ++j)
        {
            BKNode node;
            part->GetNode(j, node);
            out[j] = node.m_vCoordinate + partVectors->GetVector(j);
            if (!IsFinite(out[j]))
            {
                delete nodes;
                return SetError(location, kInconsistentData,
                                u"Node %d of part %d is displaced to a coordinate that is not a "
                                u"finite number",
                                j + 1, part->GetID()),
                       done(false);
            }
        }
        nodes->MarkStale();
        nodes->ComputeBoundingBox();
        displacements->SetNodes(nodes);
    }
    BKProgress::SetPercent(progress, 100);
    return done(true);
}

bool BKDataJRFInterface::GetVisibility(const BKFEMResultSpec& spec, BKDataVisibilityResult& result,
                                       BKProgress* progress)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetVisibility");
    auto* block =
        FindTyped<JRFKavrioVisibilityBlock>(m_pParser, JRF_KAVRIOVISIBILITY, spec.m_iResultID);
    const bool ok = GetStepResult(
        spec, block, result, location, u"Getting Visibility Result...", u"*KAVRIOVISIBILITY",
        u"Error applying visibility results from JRF file.", progress,
        [&](BKDataFEMGeometry& geometry, JRFResultBlock& values)
        {
            const uint8_t visible = block->m_bDefaultVisible ? 1 : 0;
            const int target = values.GetMapToBlockID(JRF_MAP_PER_ELEMENT);
            if (target < 0 || values.GetDimension() != 1 || values.m_aScalarValues.GetCount() == 0)
                return true;
            const BKFloatArray& flags = values.m_aScalarValues;
            const int numValues = flags.GetCount();
            const bool ids = values.HasIDs();
            for (int i = 0; i < geometry.GetNumParts(); ++i)
            {
                const BKDataFEMPart* part = geometry.GetPart(i);
                if (!part || part->GetSourceIDs().m_aiIDs[0] != target)
                    continue;
                const int n = part->GetNumElements();
                auto* array = new (std::nothrow) BKUbyteArray;
                if (!array || (n > 0 && !array->Alloc(n, -1, true)))
                {
                    delete array;
                    return SetAllocError(location);
                }
                array->SetAll(visible);
                BKDataPartVisibilityResult* partResult = result.GetPartResult(i);
                if (!partResult)
                {
                    partResult = new (std::nothrow) BKDataPartVisibilityResult;
                    if (!partResult)
                    {
                        delete array;
                        return SetAllocError(location);
                    }
                    result.SetPartResult(i, partResult);
                }
                // Values with ids belong to the elements with those ids.
                const bool byID = ids && PartHasItemIDs(*part, JRF_MAP_PER_ELEMENT);
                const int c = byID ? n : (n < numValues ? n : numValues);
                for (int p = 0; p < c; ++p)
                {
                    const int index =
                        byID ? ItemValueIndex(*part, JRF_MAP_PER_ELEMENT, true, values, p) : p;
                    if (index >= 0 && index < numValues && flags[index] > 0.5f)
                        (*array)[p] = visible ? 0 : 1;
                }
                partResult->SetVisibilityArray(array);
            }
            return true;
        });
    if (ok)
        result.SetID(spec.m_iResultID);
    return ok;
}

bool BKDataJRFInterface::GetElementResult(const BKFEMResultSpec& spec, BKDataElementResult& result,
                                          BKProgress* progress)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetElementResult");
    const auto fail = [&result]()
    {
        result.RemovePartResultsFrom(0);
        return false;
    };
    JRFKavrioPositionResultBlock* block = FindPositionResultBlock(spec.m_iResultID);
    BKDataFEMGeometry* geometry = spec.GetGeometry();
    if (!block)
        return SetError(location, kBlockNotFound, BKString()), fail();
    if (!block->ReadBlock())
        return PropagateError(location, block, BKString()), fail();
    if (!geometry || !result.RemovePartResultsFrom(geometry->GetNumParts()))
        return SetAllocError(location), fail();
    BKProgress::Message(progress, u"Getting element result...");
    const bool ok = ApplyListedBlocks(
        *this, location, *m_pParser, *block, GetStateIndex(spec.m_iStateID), JRF_POSITIONRESULTS,
        u"*KAVRIOPOSITIONRESULT", u"Error applying element results from JRF file.", progress,
        [&](JRFBlock& data)
        {
            auto* values = dynamic_cast<JRFPositionResultBlock*>(&data);
            return values && ApplyElementResultBlock(*geometry, *values, result);
        });
    return ok || fail();
}

bool BKDataJRFInterface::ApplyElementResultBlock(BKDataFEMGeometry& geometry,
                                                 JRFPositionResultBlock& block,
                                                 BKDataElementResult& result)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::ApplyElementResultBlock");
    const bool oneD = block.m_iDimension == 1;
    const int numResults = block.m_iNumResults;
    // Every array the loop reads must hold the announced results.
    const bool complete = block.HasItemReferences() &&
                          block.m_aItemReferences.GetCount() >= numResults &&
                          block.m_aPositions.GetCount() >= numResults &&
                          (oneD ? block.m_aScalarValues.GetCount() >= numResults
                                : block.m_aVectorValues.GetCount() >= numResults &&
                                      block.m_aArrowTypes.GetCount() >= numResults);
    for (int i = 0; i < geometry.GetNumParts(); ++i)
    {
        const BKDataFEMPart* part = geometry.GetPart(i);
        if (!part || part->GetSourceIDs().m_aiIDs[0] != block.m_iMapToBlockID)
            continue;
        BKDataPartElementResult* partResult = result.GetPartResult(i);
        if (!partResult)
        {
            partResult = new (std::nothrow) BKDataPartElementResult;
            if (!partResult)
                return SetAllocError(location);
            partResult->SetColor(block.m_aucVectorColor);
            partResult->SetScaleFactor(block.m_fScalingFactor);
            result.SetPartResult(i, partResult);
        }
        const int numElements = part->GetNumElements();
        if (!(oneD ? partResult->Remove1DResultsFrom(numElements)
                   : partResult->Remove3DResultsFrom(numElements)))
            return SetAllocError(location);
        const BKDataFEMElements* elements = part->GetElements();
        if (!complete || !elements)
            continue;
        for (int j = 0; j < numResults; ++j)
        {
            const int reference = block.m_aItemReferences[j];
            // References are element ids, or element numbers counted from 1 with
            // "%MAP_INDEX"; either must name an element of the part.
            const int c = block.m_iIDMapping == JRFPositionResultBlock::MAP_INDEX
                              ? reference - 1
                              : elements->GetElementIndexFromID(reference);
            if (c < 0 || c >= numElements)
                continue;
            if (oneD)
            {
                BKDataElementResult1D* values = partResult->Get1DResult(c);
                if (!values)
                {
                    values = new (std::nothrow) BKDataElementResult1D;
                    if (!values || !partResult->Set1DResult(c, values))
                    {
                        delete values;
                        return SetAllocError(location);
                    }
                }
                if (!values->AddValue(block.m_aPositions[j], block.m_aScalarValues[j]))
                    return SetAllocError(location);
            }
            else
            {
                BKDataElementResult3D* values = partResult->Get3DResult(c);
                if (!values)
                {
                    values = new (std::nothrow) BKDataElementResult3D;
                    if (!values || !partResult->Set3DResult(c, values))
                    {
                        delete values;
                        return SetAllocError(location);
                    }
                }
                if (!values->AddValue(block.m_aPositions[j], block.m_aVectorValues[j],
                                      block.m_aArrowTypes[j]))
                    return SetAllocError(location);
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Transformations

bool BKDataJRFInterface::GetTransformations(const BKFEMResultSpec& spec,
                                            BKDataTransformations& result, BKProgress*)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetTransformations");
    const BKDataFEMGeometry* geometry = spec.GetGeometry();
    if (!geometry)
        return SetError(location, kBlockNotFound, BKString());
    if (auto* old =
            FindTyped<JRFTransformationBlock>(m_pParser, JRF_TRANSFORMATIONS, spec.m_iResultID))
        return GetOldTransformations(*old, spec.m_iStateID, spec.m_iResultID, *geometry, result);
    for (int b = 0; b < m_pParser->GetNumBlocks(JRF_KAVRIOTRANSFORMATION); ++b)
    {
        auto* block =
            GetTyped<JRFKavrioTransformationBlock>(m_pParser, JRF_KAVRIOTRANSFORMATION, b);
        if (block && block->GetResultID() == spec.m_iResultID)
            return GetKavrioTransformations(*block, spec.m_iStateID, spec.m_iResultID, *geometry,
                                            result);
    }
    return SetError(location, kBlockNotFound, BKString());
}

bool BKDataJRFInterface::GetOldTransformations(JRFTransformationBlock& block, int stateID,
                                               int resultID, const BKDataFEMGeometry& geometry,
                                               BKDataTransformations& result)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetOldTransformations");
    if (!block.ReadBlock())
        return PropagateError(location, &block, BKString());
    const int numParts = geometry.GetNumParts();
    if (!result.SetNumParts(numParts))
        return SetAllocError(location);
    // This older block counts its steps by state id; a state outside them keeps identities.
    const int step = stateID - 1;
    const JRFTransformationMatrixArray* elementMatrices = block.GetElementMatrices(step);
    const JRFTransformationMatrixArray* faceSetMatrices = block.GetFaceSetMatrices(step);
    const int ne = elementMatrices ? elementMatrices->GetCount() : 0;
    const int nf = faceSetMatrices ? faceSetMatrices->GetCount() : 0;
    for (int i = 0; i < numParts; ++i)
    {
        const BKDataFEMPart* part = geometry.GetPart(i);
        if (!part)
            continue;
        BKMatrix4 matrix;
        if (block.m_bWithIDs)
        {
            const int32_t* ids = part->GetSourceIDs().m_aiIDs;
            for (int k = 0; k < ne; ++k)
                if ((*elementMatrices)[k].m_iBlockID == ids[0])
                    matrix = (*elementMatrices)[k].m_Matrix;
            for (int k = 0; k < nf; ++k)
                if ((*faceSetMatrices)[k].m_iBlockID == ids[1])
                    matrix = (*faceSetMatrices)[k].m_Matrix;
        }
        else if (i < ne)
            matrix = (*elementMatrices)[i].m_Matrix;
        else if (i - ne < nf)
            matrix = (*faceSetMatrices)[i - ne].m_Matrix;
        result.SetMatrix(i, matrix);
    }
    result.SetID(resultID);
    return true;
}

bool BKDataJRFInterface::GetKavrioTransformations(JRFKavrioTransformationBlock& block, int stateID,
                                                  int resultID, const BKDataFEMGeometry& geometry,
                                                  BKDataTransformations& result)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetKavrioTransformations");
    if (!block.ReadBlock())
        return PropagateError(location, &block, BKString());
    const int stateIndex = GetStateIndex(stateID);
    const int numParts = geometry.GetNumParts();
    if (!result.SetNumParts(numParts))
        return SetAllocError(location);
    for (int i = 0; i < numParts; ++i)
        result.SetMatrix(i, BKMatrix4());
    const int m = block.GetNumResultBlockIDs(stateIndex);
    for (int k = 0; k < m; ++k)
    {
        const int id = block.GetResultBlockID(stateIndex, k);
        auto* matrixBlock =
            FindTyped<JRFTransformationResultBlock>(m_pParser, JRF_TRANSFORMATIONRESULT, id);
        if (!matrixBlock)
            return SetError(location, kJRFError,
                            "Could not find *TRANSFORMATIONRESULTS block with ID #%d. Referenced "
                            "by *KAVRIOTRANSFORMATION block with ID #%d",
                            id, block.GetID());
        if (!matrixBlock->ReadBlock())
            return PropagateError(location, matrixBlock, BKString());
        const BKMatrix4* matrix = matrixBlock->GetMatrix();
        const int elementID = matrixBlock->GetElementBlockID();
        const int faceSetID = matrixBlock->GetIFSBlockID();
        for (int j = 0; j < numParts && matrix; ++j)
        {
            const BKDataFEMPart* part = geometry.GetPart(j);
            if (!part)
                continue;
            const int32_t* ids = part->GetSourceIDs().m_aiIDs;
            const bool applies = ids[0] >= 0   ? ids[0] == elementID
                                 : ids[1] >= 0 ? ids[1] == faceSetID
                                               : false;
            if (applies || (elementID == -1 && faceSetID == -1))
                result.SetMatrix(j, *matrix);
        }
        matrixBlock->FreeBlock();
    }
    result.SetID(resultID);
    return true;
}

// ---------------------------------------------------------------------------------------
// Sets

bool BKDataJRFInterface::GetSet(const BKFEMSetSpec& spec, BKDataSet& set, BKProgress* progress)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetSet()");
    auto* geometry = ReadGeometryBlock(location);
    if (!geometry)
        return false;
    JRFSetBlock* block = nullptr;
    for (int b = 0; b < m_pParser->GetNumBlocks(JRF_SET) && !block; ++b)
    {
        auto* candidate = GetTyped<JRFSetBlock>(m_pParser, JRF_SET, b);
        if (candidate && candidate->GetSetID() == spec.m_iSetID)
            block = candidate;
    }
    if (!block)
        return SetError(location, kBlockNotFound, BKString());
    if (!block->ReadBlock())
        return PropagateError(location, block, BKString());
    set.SetID(spec.m_iSetID);
    set.SetType(block->GetItemType());
    // Room for the items held, never more: an announced total is only an upper bound.
    int64_t held = 0;
    for (int g = 0; g < block->GetNumItemBlocks(); ++g)
        held += block->GetItemBlock(g) ? block->GetItemBlock(g)->m_aItems.GetCount() : 0;
    const int announced = block->GetNumItems();
    const int total = static_cast<int>(announced >= 0 && announced < held ? announced : held);
    if (!set.SetNumItems(total))
        return SetAllocError(location);
    const bool byID = block->GetMapItemIDs();
    int position = 0;
    const int numItemBlocks = block->GetNumItemBlocks();
    // Items the set holds so far, however many the block announced.
    const auto keepFilled = [&]() { set.SetNumItems(position); };
    for (int g = 0; g < numItemBlocks; ++g)
    {
        BKProgress::SetStep(progress, g, numItemBlocks);
        const JRFSetItemBlock* items = block->GetItemBlock(g);
        if (!items)
            continue;
        int geometryID = -1;
        int partID = -1;
        JRFElementBlock* elements = nullptr;
        if (block->GetItemType() == JRFSetBlock::kElementItems)
        {
            geometryID = geometry->FindGeometryIDOfElementBlock(items->m_iBlockID);
            const BKDataFEMGeometry* held = spec.FindGeometryByID(geometryID);
            if (!held)
                return keepFilled(),
                       SetError(location, 1400, "Cannot find FEM geometry from element block (%d)",
                                items->m_iBlockID);
            for (int p = 0; p < held->GetNumParts() && partID < 0; ++p)
            {
                const BKDataFEMPart* part = held->GetPart(p);
                if (part && part->GetSourceIDs().m_aiIDs[0] == items->m_iBlockID)
                    partID = part->GetID();
            }
            elements = FindTyped<JRFElementBlock>(m_pParser, JRF_ELEMENTS, items->m_iBlockID);
            if (!elements)
                return keepFilled(),
                       SetError(location, kBlockNotFound,
                                "Set %d refers an Element Block %d that does not exist.",
                                spec.m_iSetID, items->m_iBlockID);
            if (!elements->ReadBlock())
                return keepFilled(), PropagateError(location, elements, BKString());
        }
        if (partID < 0)
            return keepFilled(),
                   SetError(location, kBlockNotFound,
                            "The block (%d) specified in the set items block: %d does not exist "
                            "in the geometry with ID: %d",
                            items->m_iBlockID, block->GetID(), geometryID);
        BKIntArray elementIDs;
        if (byID && !elements->GetCombinedElementIDArray(elementIDs))
            return keepFilled(), PropagateError(location, elements, BKString());
        BKIntSortedLookup lookup(elementIDs);
        if (byID && elementIDs.GetCount() > 0 && !lookup.Build())
            return keepFilled(), SetError(location, 1400, "Error sorting element indices");
        const int numElements = elements->GetNumElements();
        for (int k = 0; k < items->m_aItems.GetCount() && position < total; ++k)
        {
            const int u = items->m_aItems[k];
            const int index = byID ? lookup.Find(u) : u;
            if (byID && index < 0)
                return keepFilled(),
                       SetError(location, 1214,
                                "The set \"%s\" refers an Element with ID=%d in part with ID=%d "
                                "that does not exist.",
                                block->GetName().GetText(), u, partID);
            // Element numbers must name an element of the block as well.
            if (index < 0 || index >= numElements)
                return keepFilled(),
                       SetError(location, 1214,
                                "The set \"%s\" refers an Element with index=%d in part with "
                                "ID=%d that does not exist.",
                                block->GetName().GetText(), u + 1, partID);
            auto* item = new (std::nothrow) BKDataSetItem(geometryID, partID, index);
            if (!item)
                return keepFilled(), SetAllocError(location);
            set.SetItem(position++, item);
        }
    }
    keepFilled();
    set.SortItems();
    BKProgress::SetStep(progress, numItemBlocks, numItemBlocks);
    return true;
}

// ---------------------------------------------------------------------------------------
// Queries

namespace
{
int JRFResultMappingFromData(int mapping)
{
    switch (mapping)
    {
    case 1:
        return JRF_MAP_PER_NODE;
    case 2:
        return JRF_MAP_PER_ELEMENT;
    case 3:
        return JRF_MAP_PER_ELEMENT_NODE;
    case 4:
        return JRF_MAP_PER_ELEMENT_FACE;
    case 5:
        return JRF_MAP_PER_ELEMENT_FACE_NODE;
    case 6:
        return JRF_MAP_PER_FACE;
    default:
        return -1;
    }
}
} // namespace

bool BKDataJRFInterface::Query(BKFEMQuerySpec& query, BKDataValueCollection& values,
                               BKProgress* progress)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::Query");
    if (query.m_iModelID != 1)
        return SetError(location, kInconsistentData,
                        "Only model %d is avalable from the JRF interface", 1);
    if (query.m_iMapping == 99)
        return SetError(location, 1004, "No mapping specified");
    BKProgress::Message(progress, u"Processing Query...");
    BKFEMQuerySpec copy;
    if (!copy.Copy(query))
        return SetAllocError(location);
    ComputeIndices(copy);
    const BKIntArray& states = copy.m_aiStateIDs;
    const BKIntArray& results = copy.m_aiResultIDs;
    const int total = states.GetCount() * results.GetCount();
    int pair = 0;
    for (int si = 0; si < states.GetCount(); ++si)
    {
        const int stateID = states[si];
        for (int ri = 0; ri < results.GetCount(); ++ri, ++pair)
        {
            const int resultID = results[ri];
            BKProgress::SetPercent(progress, pair * 100 / total);
            JRFKavrioResultStepBlock* block = nullptr;
            const char16_t* keyword = u"*KAVRIOSCALAR";
            if (copy.m_iDimension == 1)
                block = FindScalarBlock(resultID, -1);
            else if (copy.m_iDimension == 3)
            {
                block = FindVectorBlock(resultID, -1);
                keyword = u"*KAVRIOVECTOR";
            }
            else
                return SetError(location, kJRFError, "Dimension %d not supported in JRF Query.",
                                copy.m_iDimension);
            if (!block)
                return SetError(location, kBlockNotFound, BKString());
            if (!block->ReadBlock())
                return PropagateError(location, block, BKString());
            if (!ApplyListedBlocks(*this, location, *m_pParser, *block, GetStateIndex(stateID),
                                   JRF_RESULTS, keyword,
                                   u"Error querying scalar results from JRF file.", nullptr,
                                   [&](JRFBlock& data)
                                   {
                                       auto* b = dynamic_cast<JRFResultBlock*>(&data);
                                       return b && QueryValues(copy, values, *b, stateID, resultID);
                                   }))
                return false;
        }
    }
    BKProgress::SetPercent(progress, 100);
    return true;
}

bool BKDataJRFInterface::QueryValues(const BKFEMQuerySpec& query, BKDataValueCollection& values,
                                     JRFResultBlock& block, int stateID, int resultID)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::QueryValues");
    const int target = block.GetMapToBlockID(JRFResultMappingFromData(query.m_iMapping));
    if (target < 0 || block.GetDimension() != query.m_iDimension)
        return true;
    const BKDataFEMGeometry* geometry = query.GetGeometry();
    for (int k = 0; k < query.GetNumItems(); ++k)
    {
        const BKFEMQueryItem& item = query.GetItem(k);
        if (GetPartBlockID(item.m_iPartIndex, query.m_iMapping, stateID) != target)
            continue;
        if (!block.IsDataRead() && !block.ReadBlock())
            return PropagateError(location, &block, BKString());
        BKDataValue value;
        value.m_iQueryKind = query.m_iQueryKind;
        value.m_iResultID = resultID;
        value.m_iStateID = stateID;
        value.m_iPartID = item.m_iPartID;
        value.m_iItemID = item.m_iItemID >= 0 ? item.m_iItemID : item.m_iItemIndex + 1;
        value.m_bFlag = item.m_bFlag;
        const bool ids = block.HasIDs();
        int g = ids ? block.GetIndexOfID(item.m_iItemID) : item.m_iItemIndex;
        // Item and part indices come from outside: anything that does not name a value of
        // the block answers undefined.
        const BKDataFEMPart* part =
            geometry && item.m_iPartIndex >= 0 && item.m_iPartIndex < geometry->GetNumParts()
                ? geometry->GetPart(item.m_iPartIndex)
                : nullptr;
        if (query.m_iDimension == 1)
        {
            if (!ids && query.m_iMapping == 1)
            {
                const BKIntArray* original =
                    part && part->GetNodes() ? part->GetNodes()->GetSourceIndices() : nullptr;
                g = original && g >= 0 && g < original->GetCount() ? (*original)[g] : -1;
            }
            const BKFloatArray& v = block.m_aScalarValues;
            float component = FLT_MAX;
            if (g >= 0 && g < v.GetCount())
            {
                if (query.m_iMapping == 1 || query.m_iMapping == 2)
                    component = v[g];
                else if (query.m_iMapping == 3)
                {
                    const BKDataFEMElements* elements = part ? part->GetElements() : nullptr;
                    if (elements && g < elements->GetNumElements() &&
                        item.m_bFlag < elements->GetNumElementNodes(g))
                    {
                        const int64_t at =
                            static_cast<int64_t>(elements->GetElementStart(g)) + item.m_bFlag;
                        component = at < v.GetCount() ? v[static_cast<int>(at)] : FLT_MAX;
                    }
                }
            }
            value.AddComponent(component);
        }
        else
        {
            const BKVectorArray& v = block.m_aVectorValues;
            value.SetVector(g >= 0 && g < v.GetCount() ? v[g]
                                                       : BKVector(FLT_MAX, FLT_MAX, FLT_MAX));
        }
        if (values.AddValue(value) < 0)
            return SetAllocError(location);
    }
    return true;
}

bool BKDataJRFInterface::ComputeIndices(BKFEMQuerySpec& query)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::ComputeIndices");
    if (query.GetGeometry())
        return query.ResolveItemIDs();
    for (int k = 0; k < query.GetNumItems(); ++k)
    {
        BKFEMQueryItem& item = query.GetItem(k);
        int p = item.m_iPartIndex;
        if (item.m_iPartID >= 0)
            p = item.m_iPartID - 1;
        int index = item.m_iItemIndex;
        const int d = item.m_iItemID;
        if (query.m_aiStateIDs.GetCount() > 0 && d >= 0)
        {
            const int stateIndex = GetStateIndex(query.m_aiStateIDs[0]);
            auto* geometry =
                FindTyped<JRFKavrioGeometryBlock>(m_pParser, JRF_KAVRIOGEOMETRY, kGeometryBlockID);
            if (!geometry)
                return SetError(location, kJRFError,
                                "Kavrio Geometry Block (*KAVRIOGEOMETRY) with id = %d not found "
                                "in JRF file.",
                                kGeometryBlockID);
            const int record = geometry->FindStepIndex(stateIndex);
            const int ni = record >= 0 ? geometry->GetNumIFSParts(record) : 0;
            int nodeBlockID = -1;
            if (p < ni)
            {
                const int id = geometry->GetIFSBlockID(stateIndex, p);
                auto* ifs = FindTyped<JRFIndexedFaceSetBlock>(m_pParser, JRF_INDEXEDFACESET, id);
                if (!ifs)
                    return SetError(location, kJRFError, "Cannot find IFS block %d.", id);
                nodeBlockID = ifs->GetNodeBlockID();
            }
            else
            {
                const int id = geometry->GetElementBlockID(stateIndex, p);
                auto* elements = FindTyped<JRFElementBlock>(m_pParser, JRF_ELEMENTS, id);
                if (!elements)
                    return SetError(location, kJRFError, "Cannot find element block %d.", id);
                if (query.m_iMapping >= 2 && query.m_iMapping <= 5)
                {
                    if (!elements->ReadBlock())
                        return PropagateError(location, elements, BKString());
                    const int found = elements->FindElementIndex(d);
                    index = found >= 0 ? found : d - 1;
                }
                nodeBlockID = elements->GetNodeBlockID();
            }
            if (query.m_iMapping == 1)
            {
                auto* nodes = FindTyped<JRFNodeBlock>(m_pParser, JRF_NODES, nodeBlockID);
                if (!nodes)
                    return SetError(location, kJRFError, "Cannot find node block %d.", nodeBlockID);
                if (!nodes->ReadBlock())
                    return PropagateError(location, nodes, BKString());
                index = nodes->HasNodeIDs() ? nodes->GetNodeIDs().Find(d) : d - 1;
            }
        }
        item.m_iPartIndex = p;
        item.m_iItemIndex = index;
    }
    return true;
}

int BKDataJRFInterface::GetPartBlockID(int partIndex, int mapping, int stateID)
{
    const int stateIndex = GetStateIndex(stateID);
    if (stateIndex < 0)
        return -1;
    const int geometryID = GetGeometryIDOfState(stateIndex);
    if (geometryID != m_iCacheGeometryID)
    {
        m_aiCachePartBlockIDs.Free();
        m_aiCacheNodeBlockIDs.Free();
        m_iCacheGeometryID = -1;
        auto* geometry =
            FindTyped<JRFKavrioGeometryBlock>(m_pParser, JRF_KAVRIOGEOMETRY, kGeometryBlockID);
        const int record = geometry ? geometry->FindStepIndex(stateIndex) : -1;
        if (record < 0)
            return -1;
        const int ni = geometry->GetNumIFSParts(record);
        const int total = ni + geometry->GetNumElementParts(record);
        if (total == 0 || !m_aiCachePartBlockIDs.Alloc(total, -1, true) ||
            !m_aiCacheNodeBlockIDs.Alloc(total, -1, true))
            return -1;
        for (int j = 0; j < total; ++j)
        {
            JRFBlock* block = nullptr;
            int nodeBlockID = -1;
            if (j < ni)
            {
                auto* ifs = FindTyped<JRFIndexedFaceSetBlock>(
                    m_pParser, JRF_INDEXEDFACESET, geometry->GetIFSBlockID(stateIndex, j));
                nodeBlockID = ifs ? ifs->GetNodeBlockID() : -1;
                block = ifs;
            }
            else
            {
                auto* elements = FindTyped<JRFElementBlock>(
                    m_pParser, JRF_ELEMENTS, geometry->GetElementBlockID(stateIndex, j));
                nodeBlockID = elements ? elements->GetNodeBlockID() : -1;
                block = elements;
            }
            // A part whose block the file lacks matches no result block.
            m_aiCachePartBlockIDs[j] = block ? block->GetID() : -2;
            m_aiCacheNodeBlockIDs[j] = block ? nodeBlockID : -2;
        }
        m_iCacheGeometryID = geometryID;
    }
    if (partIndex < 0 || partIndex >= m_aiCachePartBlockIDs.GetCount())
        return -1;
    return mapping == 1 ? m_aiCacheNodeBlockIDs[partIndex] : m_aiCachePartBlockIDs[partIndex];
}

bool jrfinterface::ResolveNodeReferences(const JRFIndexedFaceSetBlock& faces, JRFNodeBlock& nodes,
                                         BKPartIFS& ifs, BKString& message)
{
    BKIntArray& connects = ifs.GetConnectivity();
    const int numNodes = nodes.GetNodes().GetCount();
    const bool ids = faces.HoldsNodeIDs();
    for (int k = 0; k < connects.GetCount(); ++k)
    {
        const int reference = connects[k];
        const int index = ids ? nodes.GetNodeIndex(reference) : reference;
        if (index >= 0 && index < numNodes)
        {
            connects[k] = index;
            continue;
        }
        message = ids ? BKString::Formatted(
                            u"Face set block %d refers to node ID %d, which node block %d does "
                            u"not hold",
                            faces.GetID(), reference, nodes.GetID())
                      : BKString::Formatted(
                            u"Face set block %d refers to node %d outside the %d nodes of node "
                            u"block %d",
                            faces.GetID(), reference + 1, numNodes, nodes.GetID());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Property groups

namespace
{
constexpr int kFEMModelIDsProperty = 12003;
constexpr int kCutSurfaceIFSProperty = 18007;
constexpr int kCutSurfaceNodesProperty = 18008;
} // namespace

bool BKDataJRFInterface::LoadTexturesIntoImageManager()
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::LoadTexturesIntoImageManager()");
    if (m_bTexturesLoaded)
        return true;
    BKKavrioAPIInstance* instance = GetLibraryInstance();
    BKDataManager* manager = instance ? instance->GetDataManager() : nullptr;
    BKDataImageManager* images = manager ? manager->GetDataImageManager() : nullptr;
    for (int b = 0; images && b < m_pParser->GetNumBlocks(JRF_TEXTURES); ++b)
    {
        auto* block = GetTyped<JRFTextureBlock>(m_pParser, JRF_TEXTURES, b);
        if (!block || block->GetCategory() != 0 || !block->ReadBlock())
            continue;
        auto* image = new (std::nothrow) BKRGBImage;
        if (!image)
            return SetAllocError(location);
        BKRefCountClass::AddRef(image);
        if (image->SetRGBData(block->GetPixels(), block->GetWidth(), block->GetHeight()))
        {
            image->SetName(block->GetName());
            if (!images->GetImageByName(block->GetName()))
                images->AddImage(image);
        }
        BKRefCountClass::Release(image);
    }
    m_bTexturesLoaded = true;
    return true;
}

bool BKDataJRFInterface::GetProperties(BKPropertyGroupAPI* root)
{
    if (!root || !LoadTexturesIntoImageManager())
        return false;
    const int n = m_pParser->GetNumBlocks(JRF_PROPERTIES);
    if (n < 1)
        return false;
    root->SetID(1);
    root->SetClassType(100);
    for (int b = 0; b < n; ++b)
    {
        auto* block = GetTyped<JRFPropertiesBlock>(m_pParser, JRF_PROPERTIES, b);
        if (!block)
            continue;
        // A group that failed to read would hand over whatever part of it was read.
        if (!block->ReadBlock() || !block->GetGroup())
        {
            m_pParser->Warning(BKString::Formatted(
                u"Properties block %d could not be read and is skipped.", block->GetID()));
            continue;
        }
        BKPropertyGroupAPI* group = block->GetGroup();
        switch (group->GetClassType())
        {
        case BK_CT_PART_ATTRIBUTES:
            if (group->GetNumContexts() > 2)
                group->SetContext(2, 1);
            break;
        case BK_CT_FRAME_GENERATOR_SETTINGS:
            group->AddPropertyInt(kFEMModelIDsProperty, 1, true);
            break;
        case BK_CT_CUT_SURFACE:
            if (!CompleteCutSurface(*group))
            {
                // A cut surface whose face set cannot be read is left out with a warning: the
                // case still opens. Only running out of memory ends the query.
                if (GetErrorCode() == kAllocError)
                    return false;
                BKError error;
                GetError(error, true);
                m_pParser->Warning(error.GetText(false, -1) +
                                   BKString(u"\nThe cut surface is left out."));
                continue;
            }
            break;
        default:
            break;
        }
        root->AddChildGroup(group);
    }
    return true;
}

bool BKDataJRFInterface::CompleteCutSurface(BKPropertyGroupAPI& group)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetProperties");
    // A group handed over before holds the objects already (the case assigned again).
    const BKPropertyValue* heldIFS = group.GetPropertyByID(kCutSurfaceIFSProperty);
    const BKPropertyValue* heldNodes = group.GetPropertyByID(kCutSurfaceNodesProperty);
    if (heldIFS && heldNodes && heldIFS->GetType() == BK_PT_OBJECT &&
        heldNodes->GetType() == BK_PT_OBJECT)
        return true;
    const int context = group.GetNumContexts() > 1 ? group.GetContext(1) : -1;
    const int ifsID = group.GetInt(kCutSurfaceIFSProperty, -1);
    const int nodesID = group.GetInt(kCutSurfaceNodesProperty, -1);
    auto* ifsBlock = FindTyped<JRFIndexedFaceSetBlock>(m_pParser, JRF_INDEXEDFACESET, ifsID);
    if (!ifsBlock)
        return SetError(location, kJRFError, "Not able to read IFS block %d for cut surface %d",
                        ifsID, context);
    auto* nodeBlock = FindTyped<JRFNodeBlock>(m_pParser, JRF_NODES, nodesID);
    if (!nodeBlock)
        return SetError(location, kJRFError, "Not able to read Nodes block %d for cut surface %d",
                        nodesID, context);
    if (!ifsBlock->ReadBlock())
        return SetErrorFrom(location, ifsBlock, kFileReadError, BKString());
    if (!nodeBlock->ReadBlock())
        return SetErrorFrom(location, nodeBlock, kFileReadError, BKString());
    auto* nodes = new (std::nothrow) BKNodes;
    if (!nodes || !nodes->CopyCoordinates(nodeBlock->GetNodes()))
    {
        delete nodes;
        return SetAllocError(location);
    }
    BKRefCountClass::AddRef(nodes);
    BKPartIFS* ifs = ifsBlock->GetIFS();
    if (!ifs)
    {
        BKRefCountClass::Release(nodes);
        return PropagateError(location, ifsBlock, BKString(u"Error creating IFS for cut surface"));
    }
    BKRefCountClass::AddRef(ifs);
    BKString message;
    if (!ResolveNodeReferences(*ifsBlock, *nodeBlock, *ifs, message))
    {
        BKRefCountClass::Release(ifs);
        BKRefCountClass::Release(nodes);
        return SetError(location, kInconsistentData, message);
    }
    BKPropertyValue* ifsValue = group.GetPropertyByID(kCutSurfaceIFSProperty);
    BKPropertyValue* nodesValue = group.GetPropertyByID(kCutSurfaceNodesProperty);
    const bool ok =
        ifsValue && nodesValue && ifsValue->SetObject(ifs) && nodesValue->SetObject(nodes);
    BKRefCountClass::Release(ifs);
    BKRefCountClass::Release(nodes);
    return ok || SetAllocError(location);
}
