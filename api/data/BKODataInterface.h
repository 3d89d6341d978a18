// The reader side of the data model: BKDataInterface, the abstract reader of one result
// database (every reader is also its own factory), the request records a database passes to
// it, and the directory of registered reader factories that detects a file's reader type.
#pragma once

#include "BKOArray.h"
#include "BKOError.h"
#include "BKOObject.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"

#include <cstdint>

class BKDataManager;
class BKDataInterface;
class BKDatabaseMetaData;
class BKDataFEMGeometry;
class BKDataSet;
class BKDataScalarResult;
class BKDataVectorResult;
class BKDataDisplacements;
class BKDataVisibilityResult;
class BKDataElementResult;
class BKDataTransformations;
class BKDataValueCollection;
class BKKavrioAPIInstance;
class BKProgress;
class BKPropertyGroupAPI;
class BKFrame;
class BKCutPlaneSettings;
class BKCutSurfaceSettings;
class BKIsoSurfaceSettings;
class BKParticleTraceSettings;
class BKDisplayCutPlane;
class BKDisplayCutSurface;
class BKDisplayIsoSurface;
class BKDisplayParticleTrace;

struct BKDataFileTypeInfo
{
    BKString m_sTypeName = u"UNKNOWN";
    BKString m_sDescription;
    BKString m_sFileFilter;
};

class BKDataInterfaceFactory : public BKObject, public BKErrorBase
{
public:
    explicit BKDataInterfaceFactory(int type = 0);

    virtual BKDataFileTypeInfo GetFileTypeInfo() = 0;
    // Whether this reader can open the files; asked on the registered (never opened) object.
    virtual bool CanOpen(const BKStringArray& files) = 0;
    // A new reader of the same class after InitFromFactory; null on failure.
    virtual BKDataInterface* CreateInstance(BKKavrioAPIInstance* instance) = 0;

    int GetType() const { return m_iType; }
    bool GetAlwaysReload() const { return m_bAlwaysReload; }
    bool GetNodeAverageFlag() const { return m_bNodeAverage; }
    void CopyNodeAverageFlag(const BKDataInterfaceFactory& other)
    {
        m_bNodeAverage = other.m_bNodeAverage;
    }

protected:
    int32_t m_iType;
    // The database computes node averages of every scalar and vector result it loads.
    bool m_bNodeAverage = true;
    // The frame generator may ask for already loaded data again.
    bool m_bAlwaysReload = false;
};

// What GetGeometry reads: the geometry of one model in one state.
class BKFEMGeometrySpec
{
public:
    BKFEMGeometrySpec() = default;
    virtual ~BKFEMGeometrySpec();
    BKFEMGeometrySpec(const BKFEMGeometrySpec&) = delete;
    BKFEMGeometrySpec& operator=(const BKFEMGeometrySpec&) = delete;

    // Null drops the ids; otherwise they are copied into the owned array.
    void SetSetIDs(const BKIntArray* ids);
    const BKIntArray* GetSetIDs() const { return m_paiSetIDs; }

    int32_t m_iGeometryID = -1;
    int32_t m_iStateID = -1;
    int32_t m_iModelID = -1;
    // 0 sets off, 1 or 2 as the frame generator shows sets.
    int32_t m_iSetMode = 0;

private:
    BKIntArray* m_paiSetIDs = nullptr;
};

// What the result reads take: one result of one model in one state, laid onto the parts
// of the geometry.
class BKFEMResultSpec
{
public:
    BKFEMResultSpec() = default;
    virtual ~BKFEMResultSpec();
    BKFEMResultSpec(const BKFEMResultSpec&) = delete;
    BKFEMResultSpec& operator=(const BKFEMResultSpec&) = delete;

    // Keeps a reference to the new geometry and releases the old one.
    void SetGeometry(BKDataFEMGeometry* geometry);
    BKDataFEMGeometry* GetGeometry() const { return m_pGeometry; }

    int32_t m_iStateID = -1;
    int32_t m_iModelID = -1;
    int32_t m_iResultID = -1;
    // -1 for results without sections.
    int32_t m_iSectionID = -1;

private:
    BKDataFEMGeometry* m_pGeometry = nullptr;
};

// What GetSet reads: one set, with the database's geometries to resolve part ids against.
class BKFEMSetSpec
{
public:
    BKFEMSetSpec() = default;
    virtual ~BKFEMSetSpec();
    BKFEMSetSpec(const BKFEMSetSpec&) = delete;
    BKFEMSetSpec& operator=(const BKFEMSetSpec&) = delete;

    // Releases the held geometries and keeps a reference to each given one, in order.
    bool SetGeometries(BKDataFEMGeometry* const* geometries, int n);
    int GetNumGeometries() const { return m_apGeometries.GetCount(); }
    BKDataFEMGeometry* GetGeometry(int i) const { return m_apGeometries[i]; }
    BKDataFEMGeometry* FindGeometryByID(int id) const;

    int32_t m_iSetID = -1;

private:
    void ReleaseGeometries();

    BKOArray<BKDataFEMGeometry*, BKDataFEMGeometry*> m_apGeometries;
};

struct BKFEMQueryItem
{
    int32_t m_iPartIndex = -1;
    int32_t m_iPartID = -1;
    int32_t m_iItemIndex = -1;
    int32_t m_iItemID = -1;
    // Carried along unchanged into the answers.
    uint8_t m_bFlag = 255;
};

using BKFEMQueryItemArray = BKOArray<BKFEMQueryItem>;

// What Query looks up: values of results in states for items of the geometry's parts.
class BKFEMQuerySpec
{
public:
    BKFEMQuerySpec() = default;
    BKFEMQuerySpec(const BKFEMQuerySpec& other);
    BKFEMQuerySpec& operator=(const BKFEMQuerySpec&) = delete;
    virtual ~BKFEMQuerySpec();

    // All fields; the geometry is shared. False when the copy could not be allocated.
    bool Copy(const BKFEMQuerySpec& other);
    bool CopyItems(BKFEMQueryItemArray& out) const;
    int GetNumItems() const { return m_aItems.GetCount(); }
    // No bounds check.
    BKFEMQueryItem& GetItem(int i) { return m_aItems[i]; }
    const BKFEMQueryItem& GetItem(int i) const { return m_aItems[i]; }
    BKFEMQueryItemArray& GetItems() { return m_aItems; }

    void SetGeometry(BKDataFEMGeometry* geometry);
    BKDataFEMGeometry* GetGeometry() const { return m_pGeometry; }
    // Part ids to part indices, then item ids to node (mapping 1) or element (2 to 5)
    // indices; -1 where an id is not found. False without a geometry.
    bool ResolveItemIDs();

    BKIntArray m_aiResultIDs;
    // The results' section; -1 = any.
    int32_t m_iSectionID = -1;
    int32_t m_iModelID = -1;
    BKIntArray m_aiStateIDs;
    // 1 scalar, 3 vector results.
    int32_t m_iDimension = 1;
    // 1 node items, 2 to 5 element-based items, 99 none.
    int32_t m_iMapping = 99;
    int32_t m_iQueryKind = 1;

private:
    BKDataFEMGeometry* m_pGeometry = nullptr;
    BKFEMQueryItemArray m_aItems;
};

// A reader of one result database. Reading operations return false with the reason in the
// reader's error holder; a failed call leaves the reader usable, and the caller discards
// the object it was filling. Progress pointers may be null.
class BKDataInterface : public BKDataInterfaceFactory
{
public:
    BKDataInterface(int type, BKKavrioAPIInstance* instance);

    virtual bool Open(const BKStringArray& files, BKProgress* progress) = 0;
    // Drops what was read; readers free their data, then call the base.
    virtual bool Close();
    // Reacquire and release the underlying file while the reader stays open.
    virtual bool OpenFile();
    virtual bool CloseFile();
    virtual bool ReadMetaData(BKDatabaseMetaData* metaData, BKProgress* progress) = 0;
    // Fills the geometry's parts and gives it the requested geometry id.
    virtual bool GetGeometry(const BKFEMGeometrySpec& spec, BKDataFEMGeometry& geometry,
                             BKProgress* progress);
    virtual bool GetSet(const BKFEMSetSpec& spec, BKDataSet& set, BKProgress* progress);
    // One part result per part of the request's geometry.
    virtual bool GetScalar(const BKFEMResultSpec& spec, BKDataScalarResult& result,
                           BKProgress* progress);
    virtual bool GetVector(const BKFEMResultSpec& spec, BKDataVectorResult& result,
                           BKProgress* progress);
    // These three also give the result its id.
    virtual bool GetDisplacement(const BKFEMResultSpec& spec, BKDataDisplacements& result,
                                 BKProgress* progress);
    virtual bool GetVisibility(const BKFEMResultSpec& spec, BKDataVisibilityResult& result,
                               BKProgress* progress);
    virtual bool GetElementResult(const BKFEMResultSpec& spec, BKDataElementResult& result,
                                  BKProgress* progress);
    virtual bool Query(BKFEMQuerySpec& spec, BKDataValueCollection& values, BKProgress* progress);
    virtual bool GetTransformations(const BKFEMResultSpec& spec, BKDataTransformations& result,
                                    BKProgress* progress);
    virtual bool GetProperties(BKPropertyGroupAPI* group);
    // Precomputed scene features stored in the file; true when the object was filled.
    virtual bool GetCutPlane(BKFrame* frame, BKCutPlaneSettings* settings, int stateID, int index,
                             BKDisplayCutPlane* out, bool option);
    virtual bool GetCutSurface(BKFrame* frame, BKCutSurfaceSettings* settings, int stateID,
                               int index, BKDisplayCutSurface* out, bool option);
    virtual bool GetIsoSurface(BKFrame* frame, BKIsoSurfaceSettings* settings, int stateID,
                               int index, BKDisplayIsoSurface* out, bool option);
    virtual bool GetParticleTrace(BKFrame* frame, BKParticleTraceSettings* settings, int stateID,
                                  BKDisplayParticleTrace* out, bool option);
    // The 2D plots stored in the file.
    virtual int GetNumPlots();
    virtual BKString GetPlotName(int plot);
    virtual int FindPlotIndex(int plotID);
    virtual int GetNumPlotXVariables(int plot);
    virtual int GetNumPlotYVariables(int plot);
    virtual BKStringArray GetPlotXVariableNames(int plot);
    virtual BKStringArray GetPlotYVariableNames(int plot);
    virtual BKStringArray GetPlotXVariableUnits(int plot);
    virtual BKStringArray GetPlotYVariableUnits(int plot);
    virtual bool GetPlotValues(int plot, int xVariable, int yVariable, BKFloatArray& x,
                               BKFloatArray& y);

    // Copies the factory's node-average flag into this new instance.
    void InitFromFactory(const BKDataInterfaceFactory& factory) { CopyNodeAverageFlag(factory); }
    bool SetOpen()
    {
        m_bOpen = true;
        return true;
    }
    bool IsOpen() const { return m_bOpen; }
    BKKavrioAPIInstance* GetLibraryInstance() const { return m_pLibraryInstance; }

private:
    BKKavrioAPIInstance* m_pLibraryInstance;
    bool m_bOpen = false;
};

// Creates the built-in reader of interface type 1. The JRF reader installs it; while none
// is installed, type 1 has no built-in reader.
using BKDataInterfaceCreator = BKDataInterface* (*)(BKKavrioAPIInstance* instance);
void BKSetBuiltInInterfaceCreator(BKDataInterfaceCreator creator);
BKDataInterfaceCreator BKGetBuiltInInterfaceCreator();

// The data manager's registered reader factories, at most one per type, in registration
// order (the order in which type detection asks them).
class BKDataInterfaceDirectory
{
public:
    explicit BKDataInterfaceDirectory(BKDataManager* owner);
    virtual ~BKDataInterfaceDirectory();
    BKDataInterfaceDirectory(const BKDataInterfaceDirectory&) = delete;
    BKDataInterfaceDirectory& operator=(const BKDataInterfaceDirectory&) = delete;

    // Takes the factory; false (the caller keeps it) when its type is registered already.
    bool AddFactory(BKDataInterfaceFactory* factory);
    // Registers the built-in factory of the type; only type 1 has one.
    bool AddInterfaceFactory(int type);
    BKDataInterfaceFactory* FindFactory(int type) const;
    int GetNumFactories() const { return m_apFactories.GetCount(); }
    // In registration order; null outside 0 to GetNumFactories() - 1.
    BKDataInterfaceFactory* GetFactory(int index) const
    {
        return index >= 0 && index < m_apFactories.GetCount() ? m_apFactories[index] : nullptr;
    }
    // The type of the first factory that can open the files; 0 when none can.
    int FindInterfaceType(const BKStringArray& files) const;
    // A new reader of the type; null when no factory has it or creation failed.
    BKDataInterface* CreateInterface(int type) const;
    bool RemoveAllFactories();

private:
    BKDataManager* m_pDataManager;
    BKOArray<BKDataInterfaceFactory*, BKDataInterfaceFactory*> m_apFactories;
};
