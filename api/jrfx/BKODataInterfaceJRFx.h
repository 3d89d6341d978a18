// The reader registered as interface type 2 for JRFx files. Each working instance owns its own
// archive access and reads exactly one database folder of the archive, selected by the
// "file|database ID" form of the name it is opened with. The operations are split by concern
// into BKODataInterfaceJRFx<Concern>.cpp.
#pragma once

#include "BKOArray.h"
#include "BKODataInterface.h"
#include "BKOIndexByID.h"
#include "BKOJRFxAccess.h"
#include "BKOString.h"

#include <cstdint>
#include <memory>
#include <utility>

class BKRGBImage;
struct BKZipMemorySource;
class JRFxDatabase;
class BKDataFEMElements;
class BKDataFEMPart;
class BKIntArray;
class JRFxElementBlock;
class JRFxGeometryState;
class JRFxIndexedFaceSetBlock;
class JRFxNodeBlock;
class JRFxPrecomputedItemBlock;

// The slots of a part's source block IDs (BKDataFEMPartSourceIDs) that this reader fills:
// the element block, the face-set block and the node block the part was built from.
enum JRFxPartSource
{
    kJRFxElementSource = 0,
    kJRFxFaceSetSource = 1,
    kJRFxNodeSource = 2
};

// Errors of this reader name one source file whatever concern file records them.
BKString JRFxInterfaceLocation(const char* function, int line);
#define BK_JRFX_INTERFACE_LOCATION(function) JRFxInterfaceLocation(function, __LINE__)

class BKDataJRFxInterface : public BKDataInterface
{
public:
    explicit BKDataJRFxInterface(BKKavrioAPIInstance* instance);
    ~BKDataJRFxInterface() override;
    BKDataJRFxInterface(const BKDataJRFxInterface&) = delete;
    BKDataJRFxInterface& operator=(const BKDataJRFxInterface&) = delete;

    // ---- Factory and file frame
    BKDataFileTypeInfo GetFileTypeInfo() override;
    // JRFxAccess::IsJRFxFile of the first name.
    bool CanOpen(const BKStringArray& files) override;
    BKDataInterface* CreateInstance(BKKavrioAPIInstance* instance) override;
    // One name, "file" or "file|database ID": opens the archive, applies the password and
    // parses the selected database folder.
    bool Open(const BKStringArray& files, BKProgress* progress) override;
    // Test seam: Open on an archive held in memory (the caller keeps the bytes alive).
    bool OpenMemory(BKZipMemorySource* source, const BKString& name, BKProgress* progress);
    bool Close() override;
    bool OpenFile() override;
    bool CloseFile() override;
    // Takes effect at the next Open. The old text is wiped first.
    void SetPassword(const BKString& password);
    // The main document another access of the file parsed, adopted at the next Open when
    // the archive holds the same "JRF.xml" (JRFxAccess::AdoptMainDocument), so that the
    // databases of one file do not each parse and keep it again.
    void ShareMainDocument(std::shared_ptr<const JRFxAccess::MainDocument> main)
    {
        m_pSharedMain = std::move(main);
    }

    // File-level getters, forwarded to the archive.
    int GetNumDatabases();
    bool GetDatabase(int index, JRFxAccess::DatabaseInfo& info);
    int GetNumCases();
    bool GetCase(int index, JRFxAccess::CaseInfo& info);
    bool GetCaseByID(int caseID, JRFxAccess::CaseInfo& info);
    bool GetVendorAppName(BKString& text);
    bool GetVendorName(BKString& text);
    bool GetExportDate(JRFxAccess::ExportDate& date);
    bool GetCaseSnapshot(int caseID, BKRGBImage& image);
    int GetVendorID();
    BKString GetCustomConfigurationItem(const BKString& key);
    bool GetCaseDescription(int caseID, BKString& text);
    JRFxAccess* GetAccess() const { return m_pAccess; }
    JRFxDatabase* GetJRFxDatabase() const { return m_pDatabase; }
    // The properties of the file's first case.
    bool GetProperties(BKPropertyGroupAPI* group) override;

    static const int s_iInterfaceType = 2;

    // ---- Database metadata
    // GetFileDetails under the data model's name.
    bool ReadMetaData(BKDatabaseMetaData* metaData, BKProgress* progress) override;
    bool GetFileDetails(BKDatabaseMetaData* metaData, BKProgress* progress);
    // The info readers of GetFileDetails, each filling its own lists of the metadata.
    bool GetGeometryInfo(BKDatabaseMetaData& metaData);
    bool GetResultInfo(BKDatabaseMetaData& metaData);
    bool GetTransformationInfo(BKDatabaseMetaData& metaData);
    bool GetStateInfo(BKDatabaseMetaData& metaData);
    bool GetResultSectionInfo(BKDatabaseMetaData& metaData);
    bool GetSetInfo(BKDatabaseMetaData& metaData);
    bool HasGeometryBlock() const;
    bool HasPrecomputedItems() const;

    // ---- Geometry and FEM parts
    // The parts of the geometry state of the request's state ID, each with its own compact
    // node set in node-block order; releases the element and node blocks' data afterwards.
    bool GetGeometry(const BKFEMGeometrySpec& spec, BKDataFEMGeometry& geometry,
                     BKProgress* progress) override;

    // ---- Node and element results, state-to-geometry and part-to-block look-ups
    // One part result per part of the request's geometry, from the values blocks that the
    // Results block of the (result ID, section ID) pair lists for the state.
    bool GetScalar(const BKFEMResultSpec& spec, BKDataScalarResult& result,
                   BKProgress* progress) override;
    bool GetVector(const BKFEMResultSpec& spec, BKDataVectorResult& result,
                   BKProgress* progress) override;
    bool GetDisplacement(const BKFEMResultSpec& spec, BKDataDisplacements& result,
                         BKProgress* progress) override;
    bool GetElementResult(const BKFEMResultSpec& spec, BKDataElementResult& result,
                          BKProgress* progress) override;
    // One values block laid onto every part built from the block it maps to. The mapping is
    // the Results block's; displacements always map to the parts' node blocks.
    bool ApplyScalarResultBlock(BKDataFEMGeometry& geometry, class JRFxResultValuesBlock& block,
                                int mapping, BKDataScalarResult& result);
    bool ApplyVectorResultBlock(BKDataFEMGeometry& geometry, class JRFxResultValuesBlock& block,
                                int mapping, BKDataVectorResult& result);
    bool ApplyDisplacementResultBlock(BKDataFEMGeometry& geometry,
                                      class JRFxResultValuesBlock& block,
                                      BKDataDisplacements& result);
    bool ApplyElementResultBlock(BKDataFEMGeometry& geometry,
                                 class JRFxPositionResultValuesBlock& block,
                                 BKDataElementResult& result);
    // The first Results block of the type with the (result ID, section ID) pair, not read;
    // null when none.
    class JRFxResultBlock* FindResultBlock(int resultType, const BKIntPair& resultID) const;
    // The only geometry ID when the geometry block defines one state, else that of the
    // first definition of the state; -1 when none.
    int GetGeometryIDOfState(int stateID) const;
    // The node block ID (mapping 1) or the element or face-set block ID (other mappings) of
    // a part of the state's geometry; -1 when unknown. Cached per geometry ID.
    int GetMapResultBlockID(int partIndex, int mapping, int stateID);
    // Part IDs and item IDs of the query's items turned into indices, against the query's
    // geometry when it has one, else against the blocks of the first geometry state.
    bool ComputeIndices(BKFEMQuerySpec& query);

    // ---- Transformations
    // One matrix per part of the request's geometry: the identity, or the matrix of the last
    // listed values block that names the part's element or face-set block.
    bool GetTransformations(const BKFEMResultSpec& spec, BKDataTransformations& result,
                            BKProgress* progress) override;

    // ---- Sets, 2D plots and queries
    // The element set of the Set block with the request's set ID, its items sorted.
    bool GetSet(const BKFEMSetSpec& spec, BKDataSet& set, BKProgress* progress) override;
    // One plot per Plot2D block, by list index; a plot's x and y variables are the same list.
    int GetNumPlots() override;
    BKString GetPlotName(int plot) override;
    int FindPlotIndex(int plotID) override;
    int GetNumPlotXVariables(int plot) override;
    int GetNumPlotYVariables(int plot) override;
    BKStringArray GetPlotXVariableNames(int plot) override;
    BKStringArray GetPlotYVariableNames(int plot) override;
    // False with 1004 when a variable index lies outside the plot's variables.
    bool GetPlotValues(int plot, int xVariable, int yVariable, BKFloatArray& x,
                       BKFloatArray& y) override;
    // The Plot2D block at the list index, read; null with the error recorded.
    class JRFx2DPlotDataBlock* Get2DPlotDataBlock(int plot);
    // Values of single nodes or elements, one per item for every state and result asked.
    bool Query(BKFEMQuerySpec& spec, BKDataValueCollection& values, BKProgress* progress) override;

    // ---- Precomputed items
    // The case ID that the case-ID translation gives; the ID itself when it lists none.
    int MapCaseID(int caseID) const;
    // The first precomputed item block, by ascending block ID, of the item type, item ID and
    // (translated) case ID, read. Null when none matches or a block on the way fails to
    // read (then recorded).
    JRFxPrecomputedItemBlock* GetPrecomputedItemBlock(int itemType, int itemID, int caseID);
    // The item of the definition in the state as the file stores it, for the case whose ID
    // the frame's frame set carries. False, with the error recorded, when the file has none
    // or it cannot be read; a failure part-way leaves the parts added before it.
    bool GetCutPlane(BKFrame* frame, BKCutPlaneSettings* settings, int stateID, int index,
                     BKDisplayCutPlane* out, bool option) override;
    bool GetCutSurface(BKFrame* frame, BKCutSurfaceSettings* settings, int stateID, int index,
                       BKDisplayCutSurface* out, bool option) override;
    bool GetIsoSurface(BKFrame* frame, BKIsoSurfaceSettings* settings, int stateID, int index,
                       BKDisplayIsoSurface* out, bool option) override;
    bool GetParticleTrace(BKFrame* frame, BKParticleTraceSettings* settings, int stateID,
                          BKDisplayParticleTrace* out, bool option) override;

    // ---- Case properties and textures
    // Reads the case's properties document into the group (emptied first) and completes the
    // groups: textures, navigation-cube faces and the logo in the image registry, model 1 for
    // part attributes and frame generators, the face and node sets of cut surfaces.
    bool GetCaseProperties(int caseID, BKPropertyGroupAPI* group);
    // Registers the texture named by each part-attribute group; a name that another image
    // holds gets a numbered variant, written back into the group.
    bool LoadTexturesIntoImageManager(BKPropertyGroupAPI* root);
    // A text value naming an archive image becomes that image, registered as "caseID_file";
    // other values become a null object. A null value is left alone.
    bool ImportRGBImageProperty(int caseID, class BKPropertyValue* value);

protected:
    // Steps 4 to 12 of Open once the archive is chosen; `openArchive` opens m_pAccess.
    template <typename OpenArchive>
    bool OpenDatabase(const BKString& name, BKProgress* progress, OpenArchive openArchive);

    JRFxAccess* m_pAccess = nullptr;
    JRFxDatabase* m_pDatabase = nullptr;
    BKIntArray m_aiStateIDs;
    BKIntArray m_aiGeometryIDs;
    BKFirstIndexByID m_stateIDIndex;
    BKIntArray m_aiCaseMapValues;
    BKIntArray m_aiCaseMapKeys;
    int32_t m_iMapGeometryID = -1;
    BKIntArray m_aiMapBlockIDs;
    BKIntArray m_aiMapNodeBlockIDs;
    BKString m_sPassword;
    std::shared_ptr<const JRFxAccess::MainDocument> m_pSharedMain;

    // ---- Members of the concerns (keep each concern's own block)
    // geometry
    // A new part (reference count 0) from a face-set or an element block, or null with the
    // error recorded.
    BKDataFEMPart* CreateFEMPart(JRFxIndexedFaceSetBlock* block, int partID);
    BKDataFEMPart* CreateFEMPart(JRFxElementBlock* block, int partID);
    // The beam expansions of the block's element groups, attached to the elements; true
    // without a cross-sections block.
    bool CreateFEMElementExpansions(BKDataFEMElements& elements, JRFxElementBlock& block);
    // Gives the part the nodes the connectivity uses, in node-block order, and rewrites the
    // connectivity to their new numbers. The two messages take node block ID, owner block
    // ID, the stored reference and the database ID.
    bool CompactNodes(BKDataFEMPart& part, BKIntArray& connectivity, JRFxNodeBlock& nodeBlock,
                      bool mappedToIDs, int ownerBlockID, const char16_t* missingID,
                      const char16_t* missingIndex);
    // Whether a part after the one being built uses the block (type and ID); while no
    // geometry is being built, every block counts as used later.
    bool IsUsedByLaterPart(int blockType, int blockID);
    // The first of the node IDs when they run up by one from it (so that an ID's position is
    // its distance to the first), else INT_MIN; found once per block and geometry.
    int GetIDRunStart(JRFxNodeBlock& nodeBlock);
    // The geometry state and the part index GetGeometry is building.
    const JRFxGeometryState* m_pBuildState = nullptr;
    int32_t m_iBuildPart = -1;
    // While it builds: the node block ID of each part of the state (filled when first
    // asked), and pairs of node block ID and GetIDRunStart's answer.
    BKIntArray m_aiBuildNodeBlocks;
    BKIntArray m_aiBuildIDRuns;
    // sets
    // The number of variables of a plot: -1 without any Plot2D block, 0 when it is not
    // readable.
    int GetNum2DPlotVariables(int plot);
    BKStringArray Get2DPlotVariableNames(int plot);
    // The items of one values block; false without a map-to block, with nothing recorded.
    bool QueryValues(const BKFEMQuerySpec& query, BKDataValueCollection& values,
                     class JRFxResultValuesBlock& block, int stateID, int resultID);
};
