#include "BKODataState.h"

#include "BKODataElementResults.h"
#include "BKODataResults.h"
#include "BKODatabase.h"
#include "BKOFEMPart.h"
#include "BKOMetaData.h"

BKDataState::BKDataState()
{
    SetClassName("BKDataState");
}

BKDataState::~BKDataState() = default;

int BKDataState::AddFEMModel(BKDataFEMModel* model)
{
    if (!m_apFEMModels.Add(model))
        return -1;
    return m_apFEMModels.GetCount() - 1;
}

bool BKDataState::RemoveFEMModel(int index)
{
    if (index < 0 || index >= m_apFEMModels.GetCount() || !m_apFEMModels.Get(index))
        return false;
    m_apFEMModels.RemoveRange(index, 1, true);
    return true;
}

BKDataStateInfo* BKDataState::GetStateInfo() const
{
    const BKDatabaseMetaData* metaData = m_pDatabase ? m_pDatabase->GetMetaData() : nullptr;
    return metaData ? metaData->FindStateInfo(m_iID) : nullptr;
}

void BKDataState::SetDisplacementScaleFactor(float factor, int displacementID,
                                             const BKIntPair& vectorID)
{
    for (int i = 0; i < m_apFEMModels.GetCount(); ++i)
    {
        if (BKDataFEMModel* model = m_apFEMModels.Get(i))
            model->SetDisplacementScaleFactor(factor, displacementID, vectorID);
    }
}

namespace
{
template <class RANGE_OF>
bool MergeModelRanges(const BKDataFEMModelIPArray& models, int modelID, BKFloatRangeIndex& out,
                      RANGE_OF rangeOf)
{
    out.SetUndefined();
    for (int i = 0; i < models.GetCount(); ++i)
    {
        const BKDataFEMModel* model = models.Get(i);
        if (!model || (modelID != -1 && model->GetID() != modelID))
            continue;
        BKFloatRangeIndex range;
        if (rangeOf(*model, range))
            out.Expand(range);
    }
    return BKFloatRange(out.minimum, out.maximum).IsValid();
}
} // namespace

bool BKDataState::GetScalarRange(int modelID, const BKIntPair& resultID, BKFloatRangeIndex& out,
                                 int mapping) const
{
    return MergeModelRanges(m_apFEMModels, modelID, out,
                            [&](const BKDataFEMModel& m, BKFloatRangeIndex& r)
                            { return m.GetScalarRange(resultID, mapping, r); });
}

bool BKDataState::GetVectorRange(int modelID, const BKIntPair& resultID,
                                 BKFloatRangeIndex& out) const
{
    return MergeModelRanges(m_apFEMModels, modelID, out,
                            [&](const BKDataFEMModel& m, BKFloatRangeIndex& r)
                            { return m.GetVectorRange(resultID, r); });
}

bool BKDataState::GetDisplacementRange(int modelID, int displacementID,
                                       BKFloatRangeIndex& out) const
{
    return MergeModelRanges(m_apFEMModels, modelID, out,
                            [&](const BKDataFEMModel& m, BKFloatRangeIndex& r)
                            { return m.GetDisplacementRange(displacementID, r); });
}

int BKDataState::DeleteUnusedResults(const BKIntPairArray& usedScalars,
                                     const BKIntPairArray& usedVectors)
{
    int removed = 0;
    for (int i = 0; i < m_apFEMModels.GetCount(); ++i)
    {
        if (BKDataFEMModel* model = m_apFEMModels.Get(i))
            removed += model->RemoveUnreferencedResults(usedScalars, usedVectors);
    }
    return removed;
}

bool BKDataState::FindKeyPart(const BKPartKey& key, BKDataFEMModel*& model, int& partIndex) const
{
    model = GetFEMModel(key.femModelID);
    if (!model)
        return false;
    partIndex = model->FindPartIndexByID(key.pair.second);
    return partIndex >= 0;
}

BKDataPartScalarResult* BKDataState::GetPartScalarResult(const BKPartKey& key,
                                                         const BKIntPair& resultID) const
{
    BKDataFEMModel* model;
    int index;
    if (!FindKeyPart(key, model, index))
        return nullptr;
    const BKDataScalarResult* result = model->GetScalarResult(resultID);
    return result ? result->GetPartResult(index) : nullptr;
}

BKDataPartVectorResult* BKDataState::GetPartVectorResult(const BKPartKey& key,
                                                         const BKIntPair& resultID) const
{
    BKDataFEMModel* model;
    int index;
    if (!FindKeyPart(key, model, index))
        return nullptr;
    const BKDataVectorResult* result = model->GetVectorResult(resultID);
    return result ? result->GetPartResult(index) : nullptr;
}

BKDataPartElementResult* BKDataState::GetPartElementResult(const BKPartKey& key,
                                                           const BKIntPair& resultID) const
{
    BKDataFEMModel* model;
    int index;
    if (!FindKeyPart(key, model, index))
        return nullptr;
    const BKDataElementResult* result = model->GetElementResultByID(resultID);
    return result ? result->GetPartResult(index) : nullptr;
}

BKDataPartDisplacements* BKDataState::GetPartDisplacements(const BKPartKey& key,
                                                           int displacementID) const
{
    BKDataFEMModel* model;
    int index;
    if (!FindKeyPart(key, model, index))
        return nullptr;
    const BKDataDisplacements* result = model->GetDisplacement(displacementID);
    return result ? result->GetPartDisplacements(index) : nullptr;
}

BKDataPartVisibilityResult* BKDataState::GetPartVisibility(const BKPartKey& key,
                                                           int visibilityID) const
{
    BKDataFEMModel* model;
    int index;
    if (!FindKeyPart(key, model, index))
        return nullptr;
    const BKDataVisibilityResult* result = model->GetVisibilityResult(visibilityID);
    return result ? result->GetPartResult(index) : nullptr;
}

float* BKDataState::GetPartTransformation(const BKPartKey& key, int transformationID) const
{
    BKDataFEMModel* model;
    int index;
    if (!FindKeyPart(key, model, index))
        return nullptr;
    BKDataTransformations* result = model->GetTransformation(transformationID);
    return result && index < result->GetNumParts() ? result->GetMatrix(index) : nullptr;
}

namespace
{
int NumGeometryParts(const BKDataFEMModel* model)
{
    const BKDataFEMGeometry* geometry = model ? model->GetGeometry() : nullptr;
    return geometry ? geometry->GetNumParts() : 0;
}
} // namespace

int BKDataState::GetNumParts(const BKIntArray* modelIDs) const
{
    int64_t total = 0;
    if (modelIDs && modelIDs->GetCount() > 0)
    {
        for (int k = 0; k < modelIDs->GetCount(); ++k)
            total += NumGeometryParts(FindFEMModel((*modelIDs)[k]));
    }
    else
    {
        for (int i = 0; i < m_apFEMModels.GetCount(); ++i)
            total += NumGeometryParts(m_apFEMModels.Get(i));
    }
    return total > INT32_MAX ? INT32_MAX : static_cast<int>(total);
}

bool BKDataState::LocatePart(int index, int& localIndex, BKDataFEMModel*& model,
                             const BKIntArray* modelIDs) const
{
    if (index < 0)
        return false;
    const bool listed = modelIDs && modelIDs->GetCount() > 0;
    const int n = listed ? modelIDs->GetCount() : m_apFEMModels.GetCount();
    int remaining = index;
    for (int k = 0; k < n; ++k)
    {
        BKDataFEMModel* candidate = listed ? FindFEMModel((*modelIDs)[k]) : m_apFEMModels.Get(k);
        const int parts = NumGeometryParts(candidate);
        if (remaining < parts)
        {
            localIndex = remaining;
            model = candidate;
            return true;
        }
        remaining -= parts;
    }
    return false;
}

BKDataFEMModel* BKDataState::GetFEMModelOfPart(int index, const BKIntArray* modelIDs) const
{
    int local;
    BKDataFEMModel* model;
    return LocatePart(index, local, model, modelIDs) ? model : nullptr;
}

BKDataFEMPart* BKDataState::GetPartByIndex(int index, const BKIntArray* modelIDs) const
{
    int local;
    BKDataFEMModel* model;
    if (!LocatePart(index, local, model, modelIDs))
        return nullptr;
    return model->GetGeometry()->GetPart(local);
}

BKPartKey& BKDataState::GetPartItemID(BKPartKey& out, int index, const BKIntArray* modelIDs) const
{
    out.SetUndefined();
    int local;
    BKDataFEMModel* model;
    if (!LocatePart(index, local, model, modelIDs))
        return out;
    const BKDataFEMPart* part = model->GetGeometry()->GetPart(local);
    if (!part)
        return out;
    part->GetIDPair(out.pair);
    out.stateID = m_iID;
    out.femModelID = model->GetID();
    return out;
}
