// BKDataJRFInterface: the data interface through which a database reads one JRF file. It
// parses the file's blocks when opened, works out the states from the step blocks (or the
// state info blocks), describes the file in the metadata, and answers geometry and result
// requests from the blocks, reading their data on demand and freeing it again.
//
// Results a getter fails to fill stay the caller's: every getter empties the result's part
// list before it answers false and never deletes the object it was handed.
#pragma once

#include "BKOArray.h"
#include "BKODataInterface.h"
#include "BKOJRFNodeBlocks.h"
#include "BKOTemplateArray.h"

#include <cstdint>

class JRFParser;
class JRFBlock;
class JRFIndexedFaceSetBlock;
class JRFInternalStringBlock;
class JRFElementBlock;
class JRFResultBlock;
class JRFPositionResultBlock;
class JRFKavrioScalarBlock;
class JRFKavrioVectorBlock;
class JRFKavrioPositionResultBlock;
class JRFTransformationBlock;
class JRFKavrioTransformationBlock;
class JRFKavrioGeometryBlock;
class JRF2DPlotDataBlock;
class JRF2DPlotSeriesBlock;
class BKDataFEMPart;
class BKDataFEMElements;
class BKBoundingBox;

class BKDataJRFInterface : public BKDataInterface
{
public:
    explicit BKDataJRFInterface(BKKavrioAPIInstance* instance);
    ~BKDataJRFInterface() override;
    BKDataJRFInterface(const BKDataJRFInterface&) = delete;
    BKDataJRFInterface& operator=(const BKDataJRFInterface&) = delete;

    BKDataFileTypeInfo GetFileTypeInfo() override;
    // Only the first file name is looked at.
    bool CanOpen(const BKStringArray& files) override;
    BKDataInterface* CreateInstance(BKKavrioAPIInstance* instance) override;
    bool Open(const BKStringArray& files, BKProgress* progress) override;
    bool Close() override;
    bool ReadMetaData(BKDatabaseMetaData* metaData, BKProgress* progress) override;
    bool GetGeometry(const BKFEMGeometrySpec& spec, BKDataFEMGeometry& geometry,
                     BKProgress* progress) override;
    bool GetScalar(const BKFEMResultSpec& spec, BKDataScalarResult& result,
                   BKProgress* progress) override;
    bool GetVector(const BKFEMResultSpec& spec, BKDataVectorResult& result,
                   BKProgress* progress) override;
    bool GetDisplacement(const BKFEMResultSpec& spec, BKDataDisplacements& result,
                         BKProgress* progress) override;
    bool GetVisibility(const BKFEMResultSpec& spec, BKDataVisibilityResult& result,
                       BKProgress* progress) override;
    bool GetElementResult(const BKFEMResultSpec& spec, BKDataElementResult& result,
                          BKProgress* progress) override;
    bool GetTransformations(const BKFEMResultSpec& spec, BKDataTransformations& result,
                            BKProgress* progress) override;
    bool GetSet(const BKFEMSetSpec& spec, BKDataSet& set, BKProgress* progress) override;
    // One child of the root per properties block; false when the file has none.
    bool GetProperties(BKPropertyGroupAPI* root) override;
    // Hands the file's textures to the image registry, once per interface.
    bool LoadTexturesIntoImageManager();
    // Appends the values of the query's items; the caller's query stays as it is.
    bool Query(BKFEMQuerySpec& query, BKDataValueCollection& values, BKProgress* progress) override;
    // Precomputed surfaces of the state, as their item directory names them: the parts (and a
    // cut plane's grid) are added to the display object. False when the file holds none for
    // the definition's ID and the state (nothing recorded), or after recording an error; the
    // frame then computes the item.
    bool GetCutPlane(BKFrame* frame, BKCutPlaneSettings* settings, int stateID, int index,
                     BKDisplayCutPlane* out, bool option) override;
    bool GetCutSurface(BKFrame* frame, BKCutSurfaceSettings* settings, int stateID, int index,
                       BKDisplayCutSurface* out, bool option) override;
    bool GetIsoSurface(BKFrame* frame, BKIsoSurfaceSettings* settings, int stateID, int index,
                       BKDisplayIsoSurface* out, bool option) override;
    // The precomputed trace of the state: its points and the times, scalars and vectors of
    // the "*RESULTS" blocks its directory's state line names ("state p,t,s,v", -1 none).
    // False as above; the arrays must be as long as the points (1002).
    bool GetParticleTrace(BKFrame* frame, BKParticleTraceSettings* settings, int stateID,
                          BKDisplayParticleTrace* out, bool option) override;
    // The first item directory, in block ID order, of the keyword and item ID; null when there
    // is none. Blocks that cannot be read are passed over.
    JRFInternalStringBlock* FindItemDirectory(const char16_t* keyword, int itemID);

    // 2D plots: indices 0 .. D - 1 name the "*2DPLOTDATA" blocks, D .. D + S - 1 the
    // "*2DPLOTSERIES" blocks, in the parser's order. A block that fails to read leaves its
    // error in the interface: the next name, count or list answers empty and clears it, and
    // values are refused while it is kept.
    int GetNumPlots() override;
    BKString GetPlotName(int plot) override;
    // The plot index of the data block with the id, else of the series block; -1 for none.
    int FindPlotIndex(int blockID) override;
    int GetNumPlotXVariables(int plot) override;
    int GetNumPlotYVariables(int plot) override;
    BKStringArray GetPlotXVariableNames(int plot) override;
    BKStringArray GetPlotYVariableNames(int plot) override;
    BKStringArray GetPlotXVariableUnits(int plot) override;
    BKStringArray GetPlotYVariableUnits(int plot) override;
    // A data block gives variables x and y; a series block the x and y values of series y.
    bool GetPlotValues(int plot, int xVariable, int yVariable, BKFloatArray& x,
                       BKFloatArray& y) override;
    // The block of the plot index, read; null outside its kind's range or when it cannot be
    // read (the error recorded).
    JRF2DPlotDataBlock* Get2DPlotDataBlock(int plot);
    JRF2DPlotSeriesBlock* Get2DPlotSeriesBlock(int plot);

    // The metadata: geometries with their parts, results, states, sections, sets, the FEM
    // model and the file details text. Without the geometry block nothing is added.
    bool GetFileDetails(BKDatabaseMetaData* metaData, BKProgress* progress);
    bool GetGeometryInfo(BKDatabaseMetaData& metaData);
    bool GetScalarResultInfo(BKDatabaseMetaData& metaData);
    bool GetVectorResultInfo(BKDatabaseMetaData& metaData);
    // Virtual: the registered reader takes default scale factors from legacy blocks.
    virtual bool GetDisplacementInfo(BKDatabaseMetaData& metaData);
    bool GetVisibilityResultInfo(BKDatabaseMetaData& metaData);
    bool GetElementResultInfo(BKDatabaseMetaData& metaData);
    bool GetTransformationInfo(BKDatabaseMetaData& metaData);
    bool GetStateInfo(BKDatabaseMetaData& metaData);
    bool GetResultSectionInfo(BKDatabaseMetaData& metaData);
    bool GetSetInfo(BKDatabaseMetaData& metaData);

    // The "*KAVRIOGEOMETRY" block with ID 1, the only geometry block used.
    bool HasGeometryBlock() const;
    int GetVendorID();
    JRFParser* GetParser() const { return m_pParser; }

    // The file's geometry block, read; null with the error recorded when it is missing or
    // cannot be read.
    JRFKavrioGeometryBlock* ReadGeometryBlock(const BKString& location);
    // States: the state table is worked out when the file is opened.
    bool ComputeStepInfo();
    bool ReadStateInfoBlocks();
    int GetNumStates() const;
    int GetNumStateRecords() const { return m_aStateTable.GetCount(); }
    const JRFStateInfoRecord* GetStateRecord(int i) const { return &m_aStateTable[i]; }
    const JRFStateInfoRecord* FindStateRecord(int stateID) const;
    // Step number - 1 of the state's record; -1 for a state id the table does not hold.
    int GetStateIndex(int stateID) const;
    // The geometry id of the geometry step record covering the state index; -1 when none.
    int GetGeometryIDOfState(int stateIndex) const;
    bool HasPrecomputedItems();

    // Geometry.
    BKDataFEMPart* CreateFEMPart(JRFIndexedFaceSetBlock* block, int partID);
    BKDataFEMPart* CreateFEMPart(JRFElementBlock* block, int partID);
    bool CreateFEMElementExpansions(BKDataFEMElements& elements, JRFElementBlock& block);
    bool ReadElementProperties(BKDataFEMElements& elements, int elementBlockID);
    bool FindElementPropertiesBlocks(int elementBlockID, BKIntArray& out);
    bool GetNodeBlockBoundingBox(int nodeBlockID, BKBoundingBox& box);
    bool GetGeometryBoundingBox(int stateID, BKBoundingBox& box);

    // Results.
    JRFKavrioScalarBlock* FindScalarBlock(int resultID, int sectionID) const;
    JRFKavrioVectorBlock* FindVectorBlock(int resultID, int sectionID) const;
    JRFKavrioPositionResultBlock* FindPositionResultBlock(int resultID) const;
    bool ApplyScalarResultBlock(BKDataFEMGeometry& geometry, JRFResultBlock& block,
                                BKDataScalarResult& result);
    bool ApplyVectorResultBlock(BKDataFEMGeometry& geometry, JRFResultBlock& block,
                                BKDataVectorResult& result);
    bool ApplyDisplacementResultBlock(BKDataFEMGeometry& geometry, JRFResultBlock& block,
                                      BKDataDisplacements& result, bool relative);
    bool CreateDisplacementFromVector(const BKFEMResultSpec& spec, BKDataDisplacements& result,
                                      BKProgress* progress);
    bool GetOldTransformations(JRFTransformationBlock& block, int stateID, int resultID,
                               const BKDataFEMGeometry& geometry, BKDataTransformations& result);
    bool GetKavrioTransformations(JRFKavrioTransformationBlock& block, int stateID, int resultID,
                                  const BKDataFEMGeometry& geometry, BKDataTransformations& result);
    // Builds the surface and nodes a cut surface group names by block ids.
    bool CompleteCutSurface(BKPropertyGroupAPI& group);
    bool ComputeIndices(BKFEMQuerySpec& query);
    bool QueryValues(const BKFEMQuerySpec& query, BKDataValueCollection& values,
                     JRFResultBlock& block, int stateID, int resultID);
    int GetPartBlockID(int partIndex, int mapping, int stateID);
    bool ApplyElementResultBlock(BKDataFEMGeometry& geometry, JRFPositionResultBlock& block,
                                 BKDataElementResult& result);

protected:
    // Replaces the owned parser (subclasses read variants of the format).
    void SetParser(JRFParser* parser);

private:
    // Both blocks of a plot index (at most one exists); false when an error is kept, which
    // is taken and cleared.
    bool LookUpPlot(int plot, JRF2DPlotDataBlock*& data, JRF2DPlotSeriesBlock*& series);
    // The number of the plot's x or y variables, and their names or units.
    int GetPlotCount(int plot, bool y);
    BKStringArray GetPlotList(int plot, bool y, bool units);
    // The part of a renumbering shared by both part forms: keeps the used nodes of the node
    // block in block order and rewrites the connectivity to them.
    bool RenumberNodes(BKDataFEMPart& part, BKIntArray& connectivity, JRFNodeBlock& nodes,
                       bool holdsNodeIDs, const char16_t* blockKind, int blockID);
    // The road shared by the results read from "*RESULTS" blocks.
    template <class RESULT, class BLOCK, class APPLY>
    bool GetStepResult(const BKFEMResultSpec& spec, BLOCK* block, RESULT& result,
                       const BKString& location, const char16_t* progressMessage,
                       const char16_t* stepKeyword, const char16_t* applyMessage,
                       BKProgress* progress, APPLY apply);
    // Gives state records that no step names a state id of their own; false without memory.
    bool AssignMissingStateIDs();
    // Orders the table by state id for FindStateRecord; false without memory.
    bool IndexStates();
    // Error 1200 for a file of more states than frames can be shown; always false.
    bool TooManyStates(const BKString& location);

    JRFParser* m_pParser = nullptr;
    BKOArray<JRFStateInfoRecord> m_aStateTable;
    // Positions in the state table sorted by state id (stable: the first record of an id
    // first).
    BKIntArray m_aiStateOrder;
    // The geometry block's step numbers, for the geometry step of each state.
    JRFSortedIDIndex m_geometrySteps;
    BKIntArray m_aiGeometryIDs;
    int32_t m_iCacheGeometryID = -1;
    BKIntArray m_aiCachePartBlockIDs;
    BKIntArray m_aiCacheNodeBlockIDs;
    bool m_bTexturesLoaded = false;
    BKIntArray m_aiScalarResultIDs;
    BKIntArray m_aiVectorResultIDs;
    // The renumbering's mark per node of a node block, -1 between parts, so that each part
    // of a geometry costs its own entries rather than the whole block; freed with the
    // geometry read.
    BKIntArray m_aiNodeMarks;
};
