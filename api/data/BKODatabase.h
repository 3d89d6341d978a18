// One opened result database: the files it was made from, the reader that reads them, the
// metadata describing their content, the loaded sets and the states loaded so far on
// demand, each with its FEM models, geometries and results.
#pragma once

#include "BKOArray.h"
#include "BKOError.h"
#include "BKOObject.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include "BKODataState.h"

#include <cstdint>
#include <unordered_map>

class BKDataInterface;
class BKDataManager;
class BKDatabaseMetaData;
class BKDataSetManager;
class BKDataFEMGeometry;
class BKDataFEMModel;
class BKProgress;

// Storing a state keeps a reference and makes this database its owner.
using BKDataStateIPArray = BKAIP<BKDataState, BKARC, BKDatabase, BKAP>;

// The request of one state load. Null lists mean none, except that null model ids mean
// every FEM model of the metadata. Negative ids in the lists are skipped.
struct BKDataStateSpec
{
    BKIntArray* m_paiModelIDs = nullptr;
    // (result id, section id) pairs; section -1 for results without sections.
    BKIntPairArray* m_paScalarResults = nullptr;
    BKIntPairArray* m_paVectorResults = nullptr;
    BKIntPairArray* m_paElementResults = nullptr;
    BKIntArray* m_paiDisplacements = nullptr;
    BKIntArray* m_paiTransformations = nullptr;
    BKIntArray* m_paiVisibilityResults = nullptr;
    int32_t m_iSetMode = 0;
    BKIntArray* m_paiSetIDs = nullptr;
};

class BKDatabase : public BKObject, public BKErrorBase
{
public:
    BKDatabase();
    ~BKDatabase() override;
    BKDatabase(const BKDatabase&) = delete;
    BKDatabase& operator=(const BKDatabase&) = delete;

    virtual bool IsOpen() const;
    virtual bool Open(BKProgress* progress);
    virtual void Close();
    // Reopens the files and keeps the loaded states whose names still exist.
    virtual bool Reload(BKProgress* progress);
    virtual bool UpdateMetaData(BKProgress* progress);
    // Loads what the spec asks for into the state; what is loaded already is read again
    // only with reload. spec may be null (every model, geometry only).
    virtual bool AddState(int stateID, const BKDataStateSpec* spec, bool reload,
                          BKProgress* progress);
    // Stops at the first failure.
    virtual bool AddStates(const BKIntArray& stateIDs, const BKDataStateSpec* spec, bool reload,
                           BKProgress* progress);
    // The geometry of the first non-group state.
    virtual bool AddFirstState();
    // Drops states and results that no frame set uses.
    virtual bool DeleteUnusedData();
    virtual bool AddSets(const BKIntArray& setIDs);
    virtual bool Clear();

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    const BKString& GetName() const { return m_sName; }
    void SetName(const BKString& name) { m_sName = name; }
    const BKStringArray& GetFileNames() const { return m_asFileNames; }
    void SetFileNames(const BKStringArray& files) { m_asFileNames = files; }
    BKDataInterface* GetInterface() const { return m_pInterface; }
    // The database owns the reader; a different present one is deleted.
    void SetInterface(BKDataInterface* reader);
    BKDataManager* GetDataManager() const { return m_pDataManager; }
    void SetParent(BKDataManager* manager) { m_pDataManager = manager; }
    BKDatabaseMetaData* GetMetaData() const { return m_pMetaData; }
    BKDataSetManager* GetSetManager() const { return m_pSetManager; }

    int GetNumStates() const { return m_apStates.GetCount(); }
    BKDataState* GetState(int index) const { return m_apStates.Get(index); }
    BKDataState* GetStateByID(int id) const;
    const BKDataStateIPArray& GetStates() const { return m_apStates; }
    // Releases count states from index; they no longer name this database. States are read
    // again on demand.
    void RemoveStates(int index, int count);

    // Applied to every loaded state and remembered for states loaded later. vectorID names
    // the vector result to scale along; the undefined pair means none.
    void SetDisplacementScaleFactor(float factor, int displacementID, const BKIntPair& vectorID);
    // The undefined float when the id has none.
    float GetDisplacementScaleFactor(int displacementID) const;
    void ApplyDefaultDisplacementScaleFactors();

    // Append without duplicates; the id lists filter when given and not empty.
    void GetGeometries(BKOArray<BKDataFEMGeometry*, BKDataFEMGeometry*>& out,
                       const BKIntArray* stateIDs = nullptr,
                       const BKIntArray* modelIDs = nullptr) const;
    BKDataFEMGeometry* FindGeometry(int geometryID) const;
    // Only models whose geometry has the id when it is 0 or more.
    void GetFEMModels(int geometryID, BKOArray<BKDataFEMModel*, BKDataFEMModel*>& out,
                      const BKIntArray* stateIDs = nullptr,
                      const BKIntArray* modelIDs = nullptr) const;
    // The per-element visibility of one part ANDed over the states; false when two states'
    // parts differ in element count.
    bool GetElementVisibility(int visibilityID, const BKIntArray* stateIDs, int geometryID,
                              int partIndex, BKUbyteArray& out) const;

    // Hands the text to the info handler of the library instance (8-bit format).
    void PrintInfo(const char* format, ...) const;

private:
    // Records the reader's failure with a non-zero code and the reader's error as cause.
    bool PropagateReaderError(const BKString& location, const BKString& message);
    bool LoadModel(BKDataState& state, int stateIndex, const BKDataStateInfo& info, int modelID,
                   const BKDataStateSpec& spec, bool reload, BKProgress* progress, bool& stop);

    // States and shared geometries are found by id through hashes rather than a walk of
    // every state per look-up. Built on first use, kept up to date as AddState adds, and
    // dropped whenever states go, change their ids or models lose their geometries.
    struct GeometrySlot
    {
        int state = -1;
        int model = -1;
        BKDataFEMGeometry* geometry = nullptr;
    };
    void BuildStateIndex() const;
    void ForgetStateIndex() const { m_bStateIndexBuilt = false; }
    // The first index of a state with the id, or -1.
    int FindStateIndex(int stateID) const;
    // The model at (stateIndex, modelIndex) now shows the geometry.
    void NoteGeometry(int stateIndex, int modelIndex, BKDataFEMGeometry* geometry) const;

    int32_t m_iID = -1;
    BKString m_sName;
    BKStringArray m_asFileNames;
    BKDataInterface* m_pInterface = nullptr;
    BKDataManager* m_pDataManager = nullptr;
    BKDatabaseMetaData* m_pMetaData = nullptr;
    BKDataSetManager* m_pSetManager = nullptr;
    BKDataStateIPArray m_apStates;
    BKIntArray m_aiDisplacementIDs;
    BKFloatArray m_afDisplacementScaleFactors;
    // Index of the state info AddState used last.
    int32_t m_iStateCursor = -2;
    mutable std::unordered_map<int, int> m_stateIndexByID;
    // Where each geometry id first occurs, in state order and model order.
    mutable std::unordered_map<int, GeometrySlot> m_geometryByID;
    mutable bool m_bStateIndexBuilt = false;
};
