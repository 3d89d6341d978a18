// One loaded state of a database (a time step, frequency or load case): the FEM models
// loaded for it, and through them its geometries and results. Parts of a state are
// addressed by a part key or by a running index over the state's models.
#pragma once

#include "BKOArray.h"
#include "BKOObject.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include "BKOFEMModel.h"

#include <cstdint>

class BKDatabase;
class BKDataFEMPart;
class BKDataStateInfo;
class BKDataPartScalarResult;
class BKDataPartVectorResult;
class BKDataPartElementResult;
class BKDataPartDisplacements;
class BKDataPartVisibilityResult;

using BKDataFEMModelIPArray = BKTemplateIPArray_NP<BKDataFEMModel, BKARC>;

class BKDataState : public BKRefCountClass
{
public:
    BKDataState();
    ~BKDataState() override;
    BKDataState(const BKDataState&) = delete;
    BKDataState& operator=(const BKDataState&) = delete;

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    BKDatabase* GetDatabase() const { return m_pDatabase; }
    // Set by the database's state array.
    void SetParent(BKDatabase* database) { m_pDatabase = database; }

    int FindFEMModelIndex(int modelID) const { return m_apFEMModels.FindIndexByID(modelID); }
    BKDataFEMModel* GetFEMModel(int modelID) const { return m_apFEMModels.GetByID(modelID); }
    BKDataFEMModel* FindFEMModel(int modelID) const { return m_apFEMModels.GetByID(modelID); }
    // Keeps a reference; the new index, or -1.
    int AddFEMModel(BKDataFEMModel* model);
    // False for an empty entry or an index outside the list.
    bool RemoveFEMModel(int index);
    int GetNumFEMModels() const { return m_apFEMModels.GetCount(); }
    BKDataFEMModel* GetFEMModelAt(int index) const { return m_apFEMModels.Get(index); }
    // The state info of this id in the database's metadata; null without one.
    BKDataStateInfo* GetStateInfo() const;

    void SetDisplacementScaleFactor(float factor, int displacementID, const BKIntPair& vectorID);
    // Merged over the models with the id (all for -1); true when out is a valid range.
    bool GetScalarRange(int modelID, const BKIntPair& resultID, BKFloatRangeIndex& out,
                        int mapping) const;
    bool GetVectorRange(int modelID, const BKIntPair& resultID, BKFloatRangeIndex& out) const;
    bool GetDisplacementRange(int modelID, int displacementID, BKFloatRangeIndex& out) const;
    // Number of results removed.
    int DeleteUnusedResults(const BKIntPairArray& usedScalars, const BKIntPairArray& usedVectors);

    // Per-part records by key (model id and part id); null when anything is missing.
    BKDataPartScalarResult* GetPartScalarResult(const BKPartKey& key,
                                                const BKIntPair& resultID) const;
    BKDataPartVectorResult* GetPartVectorResult(const BKPartKey& key,
                                                const BKIntPair& resultID) const;
    BKDataPartElementResult* GetPartElementResult(const BKPartKey& key,
                                                  const BKIntPair& resultID) const;
    BKDataPartDisplacements* GetPartDisplacements(const BKPartKey& key, int displacementID) const;
    BKDataPartVisibilityResult* GetPartVisibility(const BKPartKey& key, int visibilityID) const;
    // The 16 floats of the part's matrix, column-major.
    float* GetPartTransformation(const BKPartKey& key, int transformationID) const;

    // Running part index over the models in order, or over the listed model ids in list
    // order (null or empty: every model).
    int GetNumParts(const BKIntArray* modelIDs = nullptr) const;
    bool LocatePart(int index, int& localIndex, BKDataFEMModel*& model,
                    const BKIntArray* modelIDs = nullptr) const;
    BKDataFEMModel* GetFEMModelOfPart(int index, const BKIntArray* modelIDs = nullptr) const;
    BKDataFEMPart* GetPartByIndex(int index, const BKIntArray* modelIDs = nullptr) const;
    BKPartKey& GetPartItemID(BKPartKey& out, int index, const BKIntArray* modelIDs = nullptr) const;

private:
    // The model and local part index of a key; false when either is missing.
    bool FindKeyPart(const BKPartKey& key, BKDataFEMModel*& model, int& partIndex) const;

    int32_t m_iID = -1;
    BKDataFEMModelIPArray m_apFEMModels;
    BKDatabase* m_pDatabase = nullptr;
};
