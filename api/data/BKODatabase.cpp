#include "BKODatabase.h"

#include "BKODataElementResults.h"
#include "BKODataInterface.h"
#include "BKODataManager.h"
#include "BKODataResults.h"
#include "BKODisplayServices.h"
#include "BKOFEMModel.h"
#include "BKOFEMPart.h"
#include "BKOInfoHandler.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOMetaData.h"
#include "BKONodes.h"
#include "BKOProgress.h"
#include "BKOSets.h"
#include "BKOUtils.h"

#include <cfloat>
#include <cstdarg>
#include <new>
#include <string_view>
#include <type_traits>
#include <unordered_set>

namespace
{
constexpr int kGeneralError = 1001;
constexpr int kIllegalValue = 1007;
constexpr int kTransformationNotFound = 1006;
constexpr int kFileNotFound = 1101;
constexpr int kNoInterfaceType = 1302;
constexpr int kGeometryNotFound = 1501;
constexpr int kScalarNotFound = 1502;
constexpr int kVectorNotFound = 1503;
constexpr int kDisplacementNotFound = 1504;
constexpr int kStateNotFound = 1505;
constexpr int kElementResultNotFound = 1506;

bool IsAbove(float value)
{
    return value > 2.99e38f;
}

// Holds one reference to a new object for the length of a load step.
template <class T> class NewRef
{
public:
    NewRef() : m_p(new (std::nothrow) T) { BKRefCountClass::AddRef(m_p); }
    ~NewRef() { BKRefCountClass::Release(m_p); }
    NewRef(const NewRef&) = delete;
    NewRef& operator=(const NewRef&) = delete;
    T* get() const { return m_p; }

private:
    T* m_p;
};

// An optional id list that filters when given and not empty; a long list is hashed once, so
// filtering every state by the list of every state stays linear.
class IDFilter
{
public:
    explicit IDFilter(const BKIntArray* ids) : m_pIDs(ids && ids->GetCount() > 0 ? ids : nullptr)
    {
        if (m_pIDs && m_pIDs->GetCount() > kLinearCount)
            m_hashed.insert(m_pIDs->GetData(), m_pIDs->GetData() + m_pIDs->GetCount());
    }
    bool Passes(int id) const
    {
        if (!m_pIDs)
            return true;
        return m_hashed.empty() ? m_pIDs->Find(id) >= 0 : m_hashed.count(id) > 0;
    }

private:
    static constexpr int kLinearCount = 16;
    const BKIntArray* m_pIDs;
    std::unordered_set<int> m_hashed;
};

// Appends pointers to an array without duplicates, what it held already included.
template <class T> class UniqueAppender
{
public:
    explicit UniqueAppender(BKOArray<T*, T*>& out) : m_out(out)
    {
        for (int k = 0; k < out.GetCount(); ++k)
            m_seen.insert(out[k]);
    }
    void Add(T* item)
    {
        if (m_seen.insert(item).second)
            m_out.SetAtGrow(m_out.GetCount(), item);
    }

private:
    BKOArray<T*, T*>& m_out;
    std::unordered_set<const T*> m_seen;
};

// The index of the first state info of each name, a null name being a name of its own. The
// infos must outlive it.
class FirstByName
{
public:
    explicit FirstByName(const BKDataStateInfoINPArray& infos)
    {
        for (int k = 0; k < infos.GetCount(); ++k)
        {
            const BKDataStateInfo* info = infos.Get(k);
            if (!info)
                continue;
            if (!info->GetName().GetText())
                m_iNullNamed = m_iNullNamed < 0 ? k : m_iNullNamed;
            else
                m_byName.emplace(View(info->GetName()), k);
        }
    }
    int Find(const BKString& name) const
    {
        if (!name.GetText())
            return m_iNullNamed;
        const auto found = m_byName.find(View(name));
        return found != m_byName.end() ? found->second : -1;
    }

private:
    static std::u16string_view View(const BKString& name)
    {
        return std::u16string_view(name.GetText(), static_cast<size_t>(name.GetLength()));
    }
    std::unordered_map<std::u16string_view, int> m_byName;
    int m_iNullNamed = -1;
};
} // namespace

BKDatabase::BKDatabase() : BKErrorBase(false), m_apStates(this)
{
    SetClassName("BKDatabase");
    m_pMetaData = new (std::nothrow) BKDatabaseMetaData(this);
    m_pSetManager = new (std::nothrow) BKDataSetManager(this);
}

BKDatabase::~BKDatabase()
{
    delete m_pMetaData;
    m_pMetaData = nullptr;
    delete m_pSetManager;
    m_pSetManager = nullptr;
    delete m_pInterface;
    m_pInterface = nullptr;
    RemoveStates(0, m_apStates.GetCount());
}

void BKDatabase::RemoveStates(int index, int count)
{
    for (int i = index; i < index + count && i < m_apStates.GetCount(); ++i)
    {
        // A frame may hold the state longer than this database lives.
        BKDataState* state = m_apStates.Get(i);
        if (state && state->GetDatabase() == this)
            state->SetParent(nullptr);
    }
    m_apStates.RemoveRange(index, count, true);
    ForgetStateIndex();
}

void BKDatabase::BuildStateIndex() const
{
    m_stateIndexByID.clear();
    m_geometryByID.clear();
    for (int s = 0; s < m_apStates.GetCount(); ++s)
    {
        const BKDataState* state = m_apStates.Get(s);
        if (!state)
            continue;
        m_stateIndexByID.emplace(state->GetID(), s);
        for (int m = 0; m < state->GetNumFEMModels(); ++m)
        {
            const BKDataFEMModel* model = state->GetFEMModelAt(m);
            if (BKDataFEMGeometry* geometry = model ? model->GetGeometry() : nullptr)
                m_geometryByID.emplace(geometry->GetID(), GeometrySlot{s, m, geometry});
        }
    }
    m_bStateIndexBuilt = true;
}

int BKDatabase::FindStateIndex(int stateID) const
{
    if (!m_bStateIndexBuilt)
        BuildStateIndex();
    const auto found = m_stateIndexByID.find(stateID);
    if (found == m_stateIndexByID.end())
        return -1;
    const int index = found->second;
    const BKDataState* state = index < m_apStates.GetCount() ? m_apStates.Get(index) : nullptr;
    if (state && state->GetID() == stateID)
        return index;
    ForgetStateIndex();
    return m_apStates.FindIndexByID(stateID);
}

BKDataState* BKDatabase::GetStateByID(int id) const
{
    const int index = FindStateIndex(id);
    return index >= 0 ? m_apStates.Get(index) : nullptr;
}

void BKDatabase::NoteGeometry(int stateIndex, int modelIndex, BKDataFEMGeometry* geometry) const
{
    if (!m_bStateIndexBuilt || !geometry)
        return;
    const GeometrySlot slot{stateIndex, modelIndex, geometry};
    const auto [found, added] = m_geometryByID.emplace(geometry->GetID(), slot);
    // The first model in state order keeps the entry.
    if (!added &&
        std::pair(stateIndex, modelIndex) <= std::pair(found->second.state, found->second.model))
        found->second = slot;
}

void BKDatabase::SetInterface(BKDataInterface* reader)
{
    if (reader == m_pInterface)
        return;
    delete m_pInterface;
    m_pInterface = reader;
}

bool BKDatabase::IsOpen() const
{
    return m_pInterface && m_pInterface->IsOpen();
}

void BKDatabase::PrintInfo(const char* format, ...) const
{
    const BKKavrioAPIInstance* instance =
        m_pDataManager ? m_pDataManager->GetLibraryInstance() : nullptr;
    BKInfoHandler* handler = instance ? instance->GetInfoHandler() : nullptr;
    if (!handler)
        return;
    va_list args;
    va_start(args, format);
    BKString text = BKString::FormattedV(format, args);
    va_end(args);
    BKInfoHandler::Info(handler, text);
}

bool BKDatabase::PropagateReaderError(const BKString& location, const BKString& message)
{
    // A reader that failed without recording a code must not read as success.
    int code = m_pInterface ? m_pInterface->GetErrorCode() : 0;
    if (code == 0)
        code = kGeneralError;
    return SetErrorFrom(location, m_pInterface, code, message);
}

bool BKDatabase::Open(BKProgress* progress)
{
    BKStopwatch watch;
    PrintInfo("BKDatabase::Open() called. Database ID: %d", m_iID);
    if (!m_pInterface)
    {
        const int type = m_pDataManager ? m_pDataManager->DetectInterfaceType(m_asFileNames) : 0;
        if (type == 0)
            return SetError(BK_LOCATION("BKDatabase::Open()"), kNoInterfaceType, BKString(u""));
        BKDataInterface* reader = m_pDataManager->CreateInterface(type);
        if (!reader)
            return SetAllocError(BK_LOCATION("BKDatabase::Open()"));
        m_pInterface = reader;
        PrintInfo("Interface created. Type: %d", type);
    }
    if (!m_pMetaData)
        return SetAllocError(BK_LOCATION("BKDatabase::Open()"));
    if (!m_pInterface->Open(m_asFileNames, progress))
        return PropagateReaderError(BK_LOCATION("BKDatabase::Open()"), BKString(u""));
    m_pMetaData->Clear();
    if (!m_pInterface->ReadMetaData(m_pMetaData, nullptr))
        return PropagateReaderError(BK_LOCATION("BKDatabase::Open()"), BKString(u""));
    ApplyDefaultDisplacementScaleFactors();
    PrintInfo("Interface created. Type: %d", m_pInterface->GetType());
    BKString elapsed = watch.GetElapsedText();
    PrintInfo("Database opened. Time used: %s", elapsed.GetText());
    return true;
}

void BKDatabase::Close()
{
    if (m_pInterface)
        m_pInterface->Close();
}

bool BKDatabase::UpdateMetaData(BKProgress* progress)
{
    if (!m_pInterface || !m_pMetaData)
        return SetError(BK_LOCATION("BKDatabase::UpdateMetaData()"), kGeneralError, BKString(u""));
    m_pMetaData->Clear();
    if (!m_pInterface->ReadMetaData(m_pMetaData, progress))
        return PropagateReaderError(BK_LOCATION("BKDatabase::UpdateMetaData()"), BKString(u""));
    ApplyDefaultDisplacementScaleFactors();
    return true;
}

bool BKDatabase::Reload(BKProgress* progress)
{
    const int numStates = m_apStates.GetCount();
    BKStringArray names;
    if (numStates > 0)
    {
        if (!names.Alloc(numStates, -1, true))
            return SetAllocError(BK_LOCATION("BKDatabase::Reload()"));
        for (int i = 0; i < numStates; ++i)
        {
            const BKDataState* state = m_apStates.Get(i);
            const BKDataStateInfo* info = state ? state->GetStateInfo() : nullptr;
            names[i] = info ? info->GetName() : BKString(u"");
        }
    }
    Close();
    if (!Open(progress))
    {
        Clear();
        return SetError(BK_LOCATION("BKDatabase::Reload()"), kFileNotFound,
                        BKString(u"Error reloading database, file not found."));
    }
    // Ids, models and geometries change below.
    ForgetStateIndex();
    const FirstByName infoByName(m_pMetaData->m_apStateInfo);
    for (int i = numStates - 1; i >= 0; --i)
    {
        BKDataState* state = m_apStates.Get(i);
        const int found = infoByName.Find(names[i]);
        if (!state || found < 0)
        {
            RemoveStates(i, 1);
            continue;
        }
        const BKDataStateInfo* info = m_pMetaData->m_apStateInfo.Get(found);
        state->SetID(info->GetID());
        if (info->m_aiGeometryIDs.GetCount() == 0)
            continue;
        for (int m = state->GetNumFEMModels() - 1; m >= 0; --m)
        {
            BKDataFEMModel* model = state->GetFEMModelAt(m);
            if (!model || !model->GetGeometry())
                continue;
            const int listed = info->m_aiModelIDs.Find(model->GetID());
            // A model the new file gives no geometry id for cannot keep its geometry.
            const int geometryID = listed >= 0 ? info->GetGeometryIDAt(listed) : -1;
            if (geometryID < 0)
                state->RemoveFEMModel(m);
            else
                model->GetGeometry()->SetID(geometryID);
        }
    }
    return true;
}

bool BKDatabase::DeleteUnusedData()
{
    if (!m_pInterface || !m_pDataManager)
        return true;
    const bool deleteStates = m_pDataManager->GetDeleteUnusedStates();
    const bool deleteResults = m_pDataManager->GetDeleteUnusedResults();
    BKIntPairArray usedScalars;
    BKIntPairArray usedVectors;
    if (deleteResults)
    {
        const BKKavrioAPIInstance* instance = m_pDataManager->GetLibraryInstance();
        const BKDisplayManagerServices* display =
            instance ? instance->GetDisplayManager() : nullptr;
        const int numFrameSets = display ? display->GetNumFrameSets() : 0;
        for (int i = 0; i < numFrameSets; ++i)
        {
            const BKFrameSetUsage* frameSet = display->GetFrameSetUsage(i);
            if (!frameSet || frameSet->GetDatabaseConst() != this)
                continue;
            frameSet->GetUsedScalarResultIDs(usedScalars);
            frameSet->GetUsedVectorResultIDs(usedVectors);
        }
    }
    for (int i = m_apStates.GetCount() - 1; i >= 0; --i)
    {
        BKDataState* state = m_apStates.Get(i);
        if (!state)
            continue;
        if (deleteStates && BKRefCountClass::GetRefCount(state) == 1)
        {
            const int id = state->GetID();
            RemoveStates(i, 1);
            PrintInfo("State %d, ID: %d  deleted", i, id);
        }
        else if (deleteResults)
        {
            const int removed = state->DeleteUnusedResults(usedScalars, usedVectors);
            if (removed > 0)
                PrintInfo("State %d, ID %d:  %d results deleted", i, state->GetID(), removed);
        }
    }
    return true;
}

bool BKDatabase::AddSets(const BKIntArray& setIDs)
{
    if (!m_pInterface)
        return true;
    if (!m_pMetaData || !m_pSetManager)
        return SetAllocError(BK_LOCATION("BKDatabase::AddSets()"));
    for (int k = 0; k < setIDs.GetCount(); ++k)
    {
        const int id = setIDs[k];
        if (id < 0 || m_pSetManager->GetSet(id))
            continue;
        BKDataSetInfo* info = m_pMetaData->m_apSetInfo.GetByID(id);
        if (!info)
            return SetError(BK_LOCATION("BKDatabase::AddSets()"), kIllegalValue,
                            BKString(u"Illegal set ID specified"));
        BKOArray<BKDataFEMGeometry*, BKDataFEMGeometry*> geometries;
        GetGeometries(geometries);
        BKFEMSetSpec spec;
        spec.m_iSetID = id;
        BKDataSet* set = new (std::nothrow) BKDataSet;
        if (!set || !spec.SetGeometries(geometries.GetData(), geometries.GetCount()))
        {
            delete set;
            return SetAllocError(BK_LOCATION("BKDatabase::AddSets()"));
        }
        if (!m_pInterface->GetSet(spec, *set, nullptr))
        {
            delete set;
            return PropagateReaderError(BK_LOCATION("BKDatabase::AddSets()"),
                                        BKString::Formatted(u"Error reading set. ID: %d.", id));
        }
        set->SetID(id);
        if (info->m_iNumItems == INT32_MAX)
            info->m_iNumItems = set->GetNumItems();
        PrintInfo("Set loaded from current interface. ID: %d", id);
        if (m_pSetManager->AddSet(set) < 0)
        {
            delete set;
            return SetAllocError(BK_LOCATION("BKDatabase::AddSets()"));
        }
    }
    return true;
}

bool BKDatabase::Clear()
{
    RemoveStates(0, m_apStates.GetCount());
    if (m_pMetaData)
        m_pMetaData->Clear();
    if (!m_pSetManager)
        return false;
    m_pSetManager->RemoveSetsFrom(0);
    return true;
}

void BKDatabase::SetDisplacementScaleFactor(float factor, int displacementID,
                                            const BKIntPair& vectorID)
{
    for (int i = 0; i < m_apStates.GetCount(); ++i)
    {
        if (BKDataState* state = m_apStates.Get(i))
            state->SetDisplacementScaleFactor(factor, displacementID, vectorID);
    }
    const int index = m_aiDisplacementIDs.Find(displacementID);
    if (index >= 0)
    {
        m_afDisplacementScaleFactors[index] = factor;
        return;
    }
    const int n = m_aiDisplacementIDs.GetCount();
    if (!m_afDisplacementScaleFactors.SetGrow(n, factor) ||
        !m_aiDisplacementIDs.Add(displacementID))
    {
        m_afDisplacementScaleFactors.SetCount(n);
        BKReportAllocError("BKDatabase::SetDisplacementScaleFactor()", __FILE__, __LINE__);
    }
}

float BKDatabase::GetDisplacementScaleFactor(int displacementID) const
{
    const int index = m_aiDisplacementIDs.Find(displacementID);
    return index >= 0 ? m_afDisplacementScaleFactors[index] : FLT_MAX;
}

void BKDatabase::ApplyDefaultDisplacementScaleFactors()
{
    if (!m_pMetaData)
        return;
    const BKDataResultInfoINPArray& infos = m_pMetaData->m_apDisplacementInfo;
    for (int i = 0; i < infos.GetCount(); ++i)
    {
        const BKDataResultInfo* info = infos.Get(i);
        if (info && !BKIsEqualRelative(info->m_fScaleFactor, 1.0f))
            SetDisplacementScaleFactor(info->m_fScaleFactor, info->GetID(), BKIntPair(-1, -1));
    }
}

void BKDatabase::GetGeometries(BKOArray<BKDataFEMGeometry*, BKDataFEMGeometry*>& out,
                               const BKIntArray* stateIDs, const BKIntArray* modelIDs) const
{
    const IDFilter states(stateIDs);
    const IDFilter models(modelIDs);
    UniqueAppender<BKDataFEMGeometry> geometries(out);
    for (int s = 0; s < m_apStates.GetCount(); ++s)
    {
        const BKDataState* state = m_apStates.Get(s);
        if (!state || !states.Passes(state->GetID()))
            continue;
        for (int m = 0; m < state->GetNumFEMModels(); ++m)
        {
            const BKDataFEMModel* model = state->GetFEMModelAt(m);
            if (model && model->GetGeometry() && models.Passes(model->GetID()))
                geometries.Add(model->GetGeometry());
        }
    }
}

BKDataFEMGeometry* BKDatabase::FindGeometry(int geometryID) const
{
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        if (!m_bStateIndexBuilt)
            BuildStateIndex();
        const auto found = m_geometryByID.find(geometryID);
        if (found == m_geometryByID.end())
            return nullptr;
        // The slot still holds the geometry unless models changed behind the index.
        const GeometrySlot& slot = found->second;
        const BKDataState* state =
            slot.state < m_apStates.GetCount() ? m_apStates.Get(slot.state) : nullptr;
        const BKDataFEMModel* model = state && slot.model < state->GetNumFEMModels()
                                          ? state->GetFEMModelAt(slot.model)
                                          : nullptr;
        if (model && model->GetGeometry() == slot.geometry && slot.geometry->GetID() == geometryID)
            return slot.geometry;
        ForgetStateIndex();
    }
    return nullptr;
}

void BKDatabase::GetFEMModels(int geometryID, BKOArray<BKDataFEMModel*, BKDataFEMModel*>& out,
                              const BKIntArray* stateIDs, const BKIntArray* modelIDs) const
{
    const IDFilter states(stateIDs);
    const IDFilter models(modelIDs);
    UniqueAppender<BKDataFEMModel> found(out);
    for (int s = 0; s < m_apStates.GetCount(); ++s)
    {
        const BKDataState* state = m_apStates.Get(s);
        if (!state || !states.Passes(state->GetID()))
            continue;
        for (int m = 0; m < state->GetNumFEMModels(); ++m)
        {
            BKDataFEMModel* model = state->GetFEMModelAt(m);
            if (!model || !models.Passes(model->GetID()))
                continue;
            if (geometryID >= 0 &&
                !(model->GetGeometry() && model->GetGeometry()->GetID() == geometryID))
                continue;
            found.Add(model);
        }
    }
}

bool BKDatabase::GetElementVisibility(int visibilityID, const BKIntArray* stateIDs, int geometryID,
                                      int partIndex, BKUbyteArray& out) const
{
    bool first = true;
    const IDFilter states(stateIDs);
    for (int s = 0; s < m_apStates.GetCount(); ++s)
    {
        const BKDataState* state = m_apStates.Get(s);
        if (!state || !states.Passes(state->GetID()))
            continue;
        for (int m = 0; m < state->GetNumFEMModels(); ++m)
        {
            const BKDataFEMModel* model = state->GetFEMModelAt(m);
            const BKDataFEMGeometry* geometry = model ? model->GetGeometry() : nullptr;
            if (!geometry || geometry->GetID() != geometryID || partIndex < 0 ||
                partIndex >= geometry->GetNumParts())
                continue;
            const BKDataFEMPart* part = geometry->GetPart(partIndex);
            if (!part || part->GetNumElements() <= 0)
                continue;
            const BKDataVisibilityResult* result = model->GetVisibilityResult(visibilityID);
            const BKDataPartVisibilityResult* partResult =
                result ? result->GetPartResult(partIndex) : nullptr;
            if (!partResult)
                continue;
            const int numElements = part->GetNumElements();
            if (first)
            {
                if (!out.Alloc(numElements, -1, true))
                    return BKReportAllocError("BKDatabase::GetElementVisibility()", __FILE__,
                                              __LINE__);
                out.SetAll(1);
                first = false;
            }
            else if (out.GetCount() != numElements)
                return false;
            const BKUbyteArray* flags = partResult->GetVisibilityArray();
            const int numFlags = flags ? flags->GetCount() : 0;
            for (int k = 0; k < numElements && k < numFlags; ++k)
            {
                if (((*flags)[k] & 1) == 0)
                    out[k] = 0;
            }
        }
    }
    return true;
}

bool BKDatabase::AddStates(const BKIntArray& stateIDs, const BKDataStateSpec* spec, bool reload,
                           BKProgress* progress)
{
    for (int i = 0; i < stateIDs.GetCount(); ++i)
    {
        if (!AddState(stateIDs[i], spec, reload, progress))
            return false;
    }
    return true;
}

bool BKDatabase::AddFirstState()
{
    if (!m_pMetaData)
        return false;
    const BKDataStateInfoINPArray& infos = m_pMetaData->m_apStateInfo;
    for (int i = 0; i < infos.GetCount(); ++i)
    {
        const BKDataStateInfo* info = infos.Get(i);
        if (!info || info->m_bGroup)
            continue;
        if (info->GetID() == -1)
            return false;
        const BKDataStateSpec spec;
        return AddState(info->GetID(), &spec, false, nullptr);
    }
    return false;
}

namespace
{
int CountEntries(const BKIntPairArray* pairs)
{
    return pairs ? pairs->GetCount() : 0;
}

int CountEntries(const BKIntArray* ids)
{
    return ids ? ids->GetCount() : 0;
}

// The progress ranges of the result reads: each read takes the next slice.
class ResultRanges
{
public:
    ResultRanges(BKProgress* progress, int start, int count)
        : m_pProgress(progress), m_iNext(start), m_iWidth(count > 0 ? (100 - start) / count : 0)
    {
    }
    BKIntPair Push()
    {
        const int from = m_iNext;
        m_iNext += m_iWidth;
        return BKProgress::PushRange(m_pProgress, from, m_iNext);
    }
    void Pop(const BKIntPair& saved) { BKProgress::PopRange(m_pProgress, saved); }

private:
    BKProgress* m_pProgress;
    int m_iNext;
    int m_iWidth;
};

// Section rules of a (result id, section id) request; false with the error recorded.
bool CheckSection(BKErrorBase& errors, const BKString& location, int code,
                  const BKDatabaseMetaData& metaData, const BKDataResultInfo& info, int section)
{
    if (info.m_aiSectionIDs.GetCount() > 0)
    {
        if (info.m_aiSectionIDs.Find(section) >= 0)
            return true;
        const BKDataResultSectionInfo* sectionInfo =
            metaData.m_apResultSectionInfo.GetByID(section);
        if (sectionInfo)
            return errors.SetError(location, code, "Section \"%s\" not available for result \"%s\"",
                                   sectionInfo->GetName().GetText(), info.GetName().GetText());
        return errors.SetError(location, code, "Illegal result section specified: %d", section);
    }
    if (section == -1)
        return true;
    return errors.SetError(location, code,
                           "Section %d specified for results with no section information: \"%s\"",
                           section, info.GetName().GetText());
}

bool ListsModel(const BKIntArray& modelIDs, int modelID)
{
    return modelIDs.GetCount() == 0 || modelIDs.Find(modelID) >= 0;
}

bool HasUndefinedDisplacement(const BKDataDisplacements& result)
{
    for (int p = 0; p < result.GetNumParts(); ++p)
    {
        const BKNodes* nodes = BKDataPartDisplacements::GetNodes(result.GetPartDisplacements(p));
        const BKVectorArray* coordinates = nodes ? nodes->GetCoordinates() : nullptr;
        if (!coordinates)
            continue;
        for (int i = 0; i < coordinates->GetCount(); ++i)
        {
            const BKVector& v = (*coordinates)[i];
            if (IsAbove(v.x) || IsAbove(v.y) || IsAbove(v.z))
                return true;
        }
    }
    return false;
}
} // namespace

bool BKDatabase::AddState(int stateID, const BKDataStateSpec* requested, bool reload,
                          BKProgress* progress)
{
    if (!m_pInterface)
        return true;
    const BKString location = BK_LOCATION("BKDatabase::AddState()");
    if (!m_pMetaData)
        return SetAllocError(location);
    const BKDataStateSpec none;
    const BKDataStateSpec& spec = requested ? *requested : none;

    const BKDataStateInfoINPArray& infos = m_pMetaData->m_apStateInfo;
    int infoIndex = m_iStateCursor + 1;
    if (infoIndex < 0 || infoIndex >= infos.GetCount() || !infos.Get(infoIndex) ||
        infos.Get(infoIndex)->GetID() != stateID)
        infoIndex = m_pMetaData->FindStateInfoIndex(stateID);
    if (infoIndex < 0)
        return SetError(location, kStateNotFound, BKString(u""));
    m_iStateCursor = infoIndex;
    const BKDataStateInfo& info = *infos.Get(infoIndex);

    int stateIndex = infoIndex;
    BKDataState* state = infoIndex < m_apStates.GetCount() ? m_apStates.Get(infoIndex) : nullptr;
    if (!state || state->GetID() != stateID)
    {
        stateIndex = FindStateIndex(stateID);
        state = stateIndex >= 0 ? m_apStates.Get(stateIndex) : nullptr;
    }
    if (!state)
    {
        state = new (std::nothrow) BKDataState;
        if (!state)
            return SetAllocError(location);
        state->SetID(stateID);
        if (!m_apStates.Add(state))
        {
            delete state;
            return SetAllocError(location);
        }
        stateIndex = m_apStates.GetCount() - 1;
        if (m_bStateIndexBuilt)
            m_stateIndexByID.emplace(stateID, stateIndex);
        PrintInfo("Adding a new state with id: %d", stateID);
    }

    BKIntArray allModels;
    const BKIntArray* modelIDs = spec.m_paiModelIDs;
    if (!modelIDs)
    {
        m_pMetaData->GetFEMModelIDs(allModels);
        modelIDs = &allModels;
    }
    for (int k = 0; k < modelIDs->GetCount(); ++k)
    {
        bool stop = false;
        if (!LoadModel(*state, stateIndex, info, (*modelIDs)[k], spec, reload, progress, stop))
            return false;
        if (stop)
            return SetError(location, kGeometryNotFound, BKString(u""));
    }
    BKProgress::SetPercent(progress, 100);
    return true;
}

bool BKDatabase::LoadModel(BKDataState& state, int stateIndex, const BKDataStateInfo& info,
                           int modelID, const BKDataStateSpec& spec, bool reload,
                           BKProgress* progress, bool& stop)
{
    const BKString location = BK_LOCATION("BKDatabase::AddState()");
    const int stateID = state.GetID();

    int geometryID = -1;
    if (info.m_aiModelIDs.GetCount() == 0)
    {
        const BKDataFEMGeometryInfo* first = m_pMetaData->m_apFEMGeometryInfo.GetCount() > 0
                                                 ? m_pMetaData->m_apFEMGeometryInfo.Get(0)
                                                 : nullptr;
        if (!first)
        {
            stop = true;
            return true;
        }
        geometryID = first->m_aiIDs.GetCount() > 0 ? first->m_aiIDs[0] : -1;
    }
    else
    {
        const int listed = info.m_aiModelIDs.Find(modelID);
        if (listed < 0)
            return true;
        // A geometry list shorter than the model list gives -1 here, never a read past it.
        geometryID = info.GetGeometryIDAt(listed);
    }
    if (geometryID < 0)
    {
        stop = true;
        return true;
    }
    const BKDataFEMModelInfo* modelInfo = m_pMetaData->m_apFEMModelInfo.GetByID(modelID);
    if (!modelInfo || !modelInfo->m_bReadFromInterface)
        return true;

    BKDataFEMModel* model = state.GetFEMModel(modelID);
    if (!model)
    {
        model = new (std::nothrow) BKDataFEMModel;
        if (!model)
            return SetAllocError(location);
        model->SetID(modelID);
        if (state.AddFEMModel(model) < 0)
        {
            delete model;
            return SetAllocError(location);
        }
    }

    const int numResults =
        CountEntries(spec.m_paScalarResults) + CountEntries(spec.m_paVectorResults) +
        CountEntries(spec.m_paElementResults) + CountEntries(spec.m_paiDisplacements) +
        CountEntries(spec.m_paiTransformations) + CountEntries(spec.m_paiVisibilityResults);
    BKProgress::SetPercent(progress, 5);

    bool readGeometry = reload;
    const int geometryEnd = numResults == 0 ? 100 : 50;
    if (!reload && (!model->GetGeometry() || model->GetGeometry()->GetID() != geometryID))
    {
        if (BKDataFEMGeometry* shared = FindGeometry(geometryID))
        {
            model->SetGeometry(shared);
            PrintInfo("Geometry reused from another state. GeoID: %d", geometryID);
        }
        else
            readGeometry = true;
    }
    if (readGeometry)
    {
        NewRef<BKDataFEMGeometry> geometry;
        BKFEMGeometrySpec request;
        if (!geometry.get())
            return SetAllocError(location);
        request.m_iGeometryID = geometryID;
        request.m_iStateID = stateID;
        request.m_iModelID = modelID;
        request.m_iSetMode = spec.m_iSetMode;
        request.SetSetIDs(spec.m_paiSetIDs);
        const BKIntPair saved = BKProgress::PushRange(progress, 5, geometryEnd);
        const bool ok = m_pInterface->GetGeometry(request, *geometry.get(), progress);
        BKProgress::PopRange(progress, saved);
        if (!ok)
            return PropagateReaderError(location,
                                        BKString(u"Error getting geometry from interface"));
        // The geometry id is what states share the geometry by.
        geometry.get()->SetID(geometryID);
        model->SetGeometry(geometry.get());
        PrintInfo("Geometry loaded from current interface. GeoID: %d", geometryID);
    }
    BKDataFEMGeometry* geometry = model->GetGeometry();
    if (!geometry)
    {
        stop = true;
        return true;
    }
    NoteGeometry(stateIndex, state.FindFEMModelIndex(modelID), geometry);

    ResultRanges ranges(progress, readGeometry ? geometryEnd : 5, numResults);
    const bool nodeAverage = m_pInterface->GetNodeAverageFlag();
    BKFEMResultSpec request;
    request.m_iStateID = stateID;
    request.m_iModelID = modelID;
    request.SetGeometry(geometry);

    // Scalar and vector results load the same way; only their lists, getters and texts differ.
    auto loadResults = [&](auto* resultTag, const BKIntPairArray* ids) -> bool
    {
        using Result = std::remove_pointer_t<decltype(resultTag)>;
        constexpr bool scalar = std::is_same_v<Result, BKDataScalarResult>;
        const int notFound = scalar ? kScalarNotFound : kVectorNotFound;
        const int count = CountEntries(ids);
        for (int k = 0; k < count; ++k)
        {
            const BKIntPair id = ids->GetAt(k);
            if (id.first < 0)
                continue;
            const BKDataResultInfo* resultInfo =
                scalar ? m_pMetaData->m_apScalarInfo.GetByID(id.first)
                       : m_pMetaData->m_apVectorInfo.GetByID(id.first);
            if (!resultInfo)
                return SetError(location, notFound,
                                scalar ? "Could not find scalar result with ID: %d in state ID: %d"
                                       : "Could not find vector result with ID: %d in state ID: %d",
                                id.first, stateID);
            if (!CheckSection(*this, location, notFound, *m_pMetaData, *resultInfo, id.second))
                return false;
            if (!ListsModel(resultInfo->m_aiFEMModelIDs, modelID))
                continue;
            const bool held = scalar ? model->GetScalarResult(id) != nullptr
                                     : model->GetVectorResult(id) != nullptr;
            if (held && !reload)
                continue;
            NewRef<Result> result;
            if (!result.get())
                return SetAllocError(location);
            request.m_iResultID = id.first;
            request.m_iSectionID = id.second;
            const BKIntPair saved = ranges.Push();
            bool ok;
            if constexpr (scalar)
                ok = m_pInterface->GetScalar(request, *result.get(), progress);
            else
                ok = m_pInterface->GetVector(request, *result.get(), progress);
            ranges.Pop(saved);
            if (!ok)
                return PropagateReaderError(location,
                                            BKString(scalar ? u"Error getting scalar result"
                                                            : u"Error getting vector result"));
            PrintInfo(scalar ? "Scalar result loaded from current interface. ID: %d, %d"
                             : "Vector result loaded from current interface. ID: %d, %d",
                      id.first, id.second);
            if (nodeAverage)
                result.get()->ComputeNodeAverages(*geometry);
            result.get()->SetResultID(id);
            result.get()->UpdateRange();
            int added;
            if constexpr (scalar)
            {
                model->RemoveScalarResult(id);
                added = model->AddScalarResult(result.get());
            }
            else
            {
                model->RemoveVectorResult(id);
                added = model->AddVectorResult(result.get());
            }
            if (added < 0)
                return SetAllocError(location);
        }
        return true;
    };
    if (!loadResults(static_cast<BKDataScalarResult*>(nullptr), spec.m_paScalarResults) ||
        !loadResults(static_cast<BKDataVectorResult*>(nullptr), spec.m_paVectorResults))
        return false;

    request.m_iSectionID = -1;
    const int numDisplacements = CountEntries(spec.m_paiDisplacements);
    for (int k = 0; k < numDisplacements; ++k)
    {
        const int id = (*spec.m_paiDisplacements)[k];
        if (id < 0)
            continue;
        const BKDataResultInfo* resultInfo = m_pMetaData->m_apDisplacementInfo.GetByID(id);
        if (!resultInfo)
        {
            SetError(location, kDisplacementNotFound,
                     "Could not find displacement result with ID: %d in state ID: %d", id, stateID);
            continue;
        }
        if (!ListsModel(resultInfo->m_aiFEMModelIDs, modelID))
            continue;
        if (model->GetDisplacement(id) && !reload)
            continue;
        NewRef<BKDataDisplacements> result;
        if (!result.get())
            return SetAllocError(location);
        request.m_iResultID = id;
        const BKIntPair saved = ranges.Push();
        const bool ok = m_pInterface->GetDisplacement(request, *result.get(), progress);
        ranges.Pop(saved);
        if (!ok)
            return PropagateReaderError(location, BKString(u"Error getting displacement result"));
        if (HasUndefinedDisplacement(*result.get()))
            return SetError(location, kIllegalValue,
                            BKString(u"Undefined displacement results are not allowed."));
        // Later loads find the result by the requested id.
        result.get()->SetID(id);
        PrintInfo("Displacements loaded from current interface. ID: %d", id);
        model->RemoveDisplacement(id);
        if (model->AddDisplacement(result.get()) < 0)
            return SetAllocError(location);
        const float factor = GetDisplacementScaleFactor(id);
        if (!IsAbove(factor))
            model->SetDisplacementScaleFactor(factor, id, BKIntPair(-1, -1));
    }

    const int numTransformations = CountEntries(spec.m_paiTransformations);
    for (int k = 0; k < numTransformations; ++k)
    {
        const int id = (*spec.m_paiTransformations)[k];
        if (id < 0)
            continue;
        const BKDataTransformationInfo* transformationInfo =
            m_pMetaData->m_apTransformationInfo.GetByID(id);
        if (!transformationInfo)
        {
            SetError(location, kTransformationNotFound,
                     "Could not find transformation result with ID: %d in state ID: %d", id,
                     stateID);
            continue;
        }
        if (!ListsModel(transformationInfo->m_aiFEMModelIDs, modelID))
            continue;
        if (model->GetTransformation(id) && !reload)
            continue;
        NewRef<BKDataTransformations> result;
        if (!result.get())
            return SetAllocError(location);
        request.m_iResultID = id;
        const BKIntPair saved = ranges.Push();
        const bool ok = m_pInterface->GetTransformations(request, *result.get(), progress);
        ranges.Pop(saved);
        if (!ok)
            return PropagateReaderError(
                location, BKString::Formatted(
                              u"Error reading transformations from state with ID: %d.", stateID));
        result.get()->SetID(id);
        model->RemoveTransformation(id);
        if (model->AddTransformation(result.get()) < 0)
            return SetAllocError(location);
        PrintInfo("Transformation Result loaded from current interface. ID: %d", id);
    }

    const int numVisibility = CountEntries(spec.m_paiVisibilityResults);
    for (int k = 0; k < numVisibility; ++k)
    {
        const int id = (*spec.m_paiVisibilityResults)[k];
        if (id < 0)
            continue;
        if (model->GetVisibilityResult(id) && !reload)
            continue;
        NewRef<BKDataVisibilityResult> result;
        if (!result.get())
            return SetAllocError(location);
        request.m_iResultID = id;
        const BKIntPair saved = ranges.Push();
        const bool ok = m_pInterface->GetVisibility(request, *result.get(), progress);
        ranges.Pop(saved);
        if (!ok)
            return PropagateReaderError(
                location, BKString::Formatted(
                              u"Error reading visibility result from state with ID: %d.", stateID));
        result.get()->SetID(id);
        PrintInfo("Visibility Result loaded from current interface. ID: %d.", id);
        model->RemoveVisibilityResult(id);
        if (model->AddVisibilityResult(result.get()) < 0)
            return SetAllocError(location);
    }

    const int numElementResults = CountEntries(spec.m_paElementResults);
    for (int k = 0; k < numElementResults; ++k)
    {
        const BKIntPair id = spec.m_paElementResults->GetAt(k);
        if (id.first < 0)
            continue;
        const BKDataResultInfo* resultInfo = m_pMetaData->m_apElementResultInfo.GetByID(id.first);
        if (!resultInfo)
            return SetError(location, kElementResultNotFound,
                            "Could not find element result with ID: %d in state ID: %d", id.first,
                            stateID);
        if (!CheckSection(*this, location, kElementResultNotFound, *m_pMetaData, *resultInfo,
                          id.second))
            return false;
        if (!ListsModel(resultInfo->m_aiFEMModelIDs, modelID))
            continue;
        if (model->GetElementResultByID(id) && !reload)
            continue;
        NewRef<BKDataElementResult> result;
        if (!result.get())
            return SetAllocError(location);
        request.m_iResultID = id.first;
        request.m_iSectionID = id.second;
        const BKIntPair saved = ranges.Push();
        const bool ok = m_pInterface->GetElementResult(request, *result.get(), progress);
        ranges.Pop(saved);
        if (!ok)
            return PropagateReaderError(location, BKString(u"Error getting element result"));
        PrintInfo("Element result loaded from current interface. ID: %d, %d", id.first, id.second);
        result.get()->SetResultID(id);
        model->RemoveElementResult(id);
        if (model->AddElementResult(result.get()) < 0)
            return SetAllocError(location);
    }
    return true;
}
