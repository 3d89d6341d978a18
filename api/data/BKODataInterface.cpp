/*
 * Supplies the shared base of the result readers: the request records passed to them, default
 * answers for optional reads, and the directory that owns the registered factories. The records
 * hold counted references to geometries, so a geometry outlives its other users while a request
 * points at it. A reader type is found by asking the factories in turn with FindInterfaceType, and
 * CreateInterface then has the matching factory make a separate reader. The directory passes the
 * data manager's library instance along, or null when it has no manager.
 */
#include "BKODataInterface.h"

#include "BKODataManager.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKONodes.h"

#include <new>

namespace
{
// Shared by all directories and read only when AddInterfaceFactory runs, so changing it leaves
// factories that are already registered as they are.
BKDataInterfaceCreator g_builtInCreator = nullptr;

void ReplaceGeometry(BKDataFEMGeometry*& held, BKDataFEMGeometry* geometry)
{
    if (held == geometry)
        return;
    // The new reference is taken before the old one is dropped, because destroying the old
    // geometry could otherwise release the last reference to the new one.
    BKRefCountClass::AddRef(geometry);
    BKRefCountClass::Release(held);
    held = geometry;
}
} // namespace

void BKSetBuiltInInterfaceCreator(BKDataInterfaceCreator creator)
{
    g_builtInCreator = creator;
}

BKDataInterfaceCreator BKGetBuiltInInterfaceCreator()
{
    return g_builtInCreator;
}

BKDataInterfaceFactory::BKDataInterfaceFactory(int type) : BKErrorBase(false), m_iType(type) {}

BKFEMGeometrySpec::~BKFEMGeometrySpec()
{
    delete m_paiSetIDs;
}

// Null and an empty list differ: null leaves GetSetIDs() returning null, an empty list leaves an
// array with count 0. An existing array is reused for the next list.
void BKFEMGeometrySpec::SetSetIDs(const BKIntArray* ids)
{
    if (!ids)
    {
        delete m_paiSetIDs;
        m_paiSetIDs = nullptr;
        return;
    }
    if (!m_paiSetIDs)
    {
        m_paiSetIDs = new (std::nothrow) BKIntArray;
        if (!m_paiSetIDs)
        {
            BKReportAllocError("BKFEMGeometrySpec::SetSetIDs()", __FILE__, __LINE__);
            return;
        }
    }
    *m_paiSetIDs = *ids;
    // A differing count after the assignment is taken as a failed allocation. The method returns
    // nothing, so the error report is the only sign of it.
    if (m_paiSetIDs->GetCount() != ids->GetCount())
        BKReportAllocError("BKFEMGeometrySpec::SetSetIDs()", __FILE__, __LINE__);
}

BKFEMResultSpec::~BKFEMResultSpec()
{
    BKRefCountClass::Release(m_pGeometry);
}

void BKFEMResultSpec::SetGeometry(BKDataFEMGeometry* geometry)
{
    ReplaceGeometry(m_pGeometry, geometry);
}

BKFEMSetSpec::~BKFEMSetSpec()
{
    ReleaseGeometries();
}

// The array holds plain pointers, so each reference has to be released by hand before the size
// drops to 0.
void BKFEMSetSpec::ReleaseGeometries()
{
    for (int i = 0; i < m_apGeometries.GetCount(); ++i)
        BKRefCountClass::Release(m_apGeometries[i]);
    m_apGeometries.SetSize(0);
}

// The old geometries are gone whatever the result, also when n is 0 or the array cannot grow.
// Positions match the input, so GetGeometry(i) returns geometries[i].
bool BKFEMSetSpec::SetGeometries(BKDataFEMGeometry* const* geometries, int n)
{
    ReleaseGeometries();
    if (n <= 0)
        return true;
    if (!m_apGeometries.SetSize(n))
        return false;
    for (int i = 0; i < n; ++i)
    {
        m_apGeometries[i] = geometries[i];
        BKRefCountClass::AddRef(geometries[i]);
    }
    return true;
}

// Returns the first match without adding a reference; a caller that keeps it longer than this
// record needs its own.
BKDataFEMGeometry* BKFEMSetSpec::FindGeometryByID(int id) const
{
    for (int i = 0; i < m_apGeometries.GetCount(); ++i)
    {
        if (m_apGeometries[i] && m_apGeometries[i]->GetID() == id)
            return m_apGeometries[i];
    }
    return nullptr;
}

// Going through Copy gives the new record its own geometry reference, which its destructor
// releases. A constructor cannot return Copy's result; a caller that needs it can
// default-construct the record and call Copy.
BKFEMQuerySpec::BKFEMQuerySpec(const BKFEMQuerySpec& other)
{
    Copy(other);
}

BKFEMQuerySpec::~BKFEMQuerySpec()
{
    BKRefCountClass::Release(m_pGeometry);
}

bool BKFEMQuerySpec::Copy(const BKFEMQuerySpec& other)
{
    if (this == &other)
        return true;
    m_aiResultIDs = other.m_aiResultIDs;
    m_iSectionID = other.m_iSectionID;
    m_iModelID = other.m_iModelID;
    m_aiStateIDs = other.m_aiStateIDs;
    m_iDimension = other.m_iDimension;
    m_iMapping = other.m_iMapping;
    m_iQueryKind = other.m_iQueryKind;
    SetGeometry(other.m_pGeometry);
    // The array assignments return no status here, so success is judged by equal counts. The items
    // are copied last, from other into this record, and only if both id lists arrived complete.
    return m_aiResultIDs.GetCount() == other.m_aiResultIDs.GetCount() &&
           m_aiStateIDs.GetCount() == other.m_aiStateIDs.GetCount() && other.CopyItems(m_aItems);
}

bool BKFEMQuerySpec::CopyItems(BKFEMQueryItemArray& out) const
{
    // Copying onto its own array is already done, so it succeeds at once.
    if (&out == &m_aItems)
        return true;
    const int n = m_aItems.GetCount();
    if (!out.SetSize(n))
        return false;
    for (int i = 0; i < n; ++i)
        out[i] = m_aItems[i];
    return true;
}

void BKFEMQuerySpec::SetGeometry(BKDataFEMGeometry* geometry)
{
    ReplaceGeometry(m_pGeometry, geometry);
}

// True means only that a geometry was there to search, not that every id was found, so callers
// have to check the indices of each item. For mapping 1, an item with part id 7 and item id 40
// first gets the index of part 7, then the index of node 40 within that part. Other mappings
// outside 2 to 5 resolve the part index alone.
bool BKFEMQuerySpec::ResolveItemIDs()
{
    if (!m_pGeometry)
        return false;
    for (int i = 0; i < m_aItems.GetCount(); ++i)
    {
        BKFEMQueryItem& item = m_aItems[i];
        // A part id wins over an index set earlier; with a negative part id the given index is
        // used as it is.
        if (item.m_iPartID >= 0)
            item.m_iPartIndex = m_pGeometry->FindPartIndexByID(item.m_iPartID);
        // Without a valid part or an item id there is nothing to look up, and the item index keeps
        // its earlier value.
        if (item.m_iPartIndex < 0 || item.m_iItemID < 0 ||
            item.m_iPartIndex >= m_pGeometry->GetNumParts())
            continue;
        const BKDataFEMPart* part = m_pGeometry->GetPart(item.m_iPartIndex);
        if (!part)
        {
            item.m_iItemIndex = -1;
            continue;
        }
        if (m_iMapping == 1)
        {
            const BKNodes* nodes = part->GetNodes();
            item.m_iItemIndex = nodes ? nodes->GetNodeIndexFromID(item.m_iItemID) : -1;
        }
        else if (m_iMapping >= 2 && m_iMapping <= 5)
        {
            const BKDataFEMElements* elements = part->GetElements();
            item.m_iItemIndex = elements ? elements->GetElementIndexFromID(item.m_iItemID) : -1;
        }
    }
    return true;
}

BKDataInterface::BKDataInterface(int type, BKKavrioAPIInstance* instance)
    : BKDataInterfaceFactory(type), m_pLibraryInstance(instance)
{
    SetClassName("BKDataInterface");
}

// Clears only the flag that SetOpen sets, so repeated calls do no harm.
bool BKDataInterface::Close()
{
    m_bOpen = false;
    return true;
}

// Succeeds without doing anything, which suits a reader that holds no file between calls. One that
// does hold a file overrides this together with CloseFile.
bool BKDataInterface::OpenFile()
{
    return true;
}

bool BKDataInterface::CloseFile()
{
    return true;
}

// From here to GetParticleTrace the defaults return false, leave the output object untouched and
// record no error reason. A reader overrides just the kinds of data its format offers.
bool BKDataInterface::GetGeometry(const BKFEMGeometrySpec&, BKDataFEMGeometry&, BKProgress*)
{
    return false;
}

bool BKDataInterface::GetSet(const BKFEMSetSpec&, BKDataSet&, BKProgress*)
{
    return false;
}

bool BKDataInterface::GetScalar(const BKFEMResultSpec&, BKDataScalarResult&, BKProgress*)
{
    return false;
}

bool BKDataInterface::GetVector(const BKFEMResultSpec&, BKDataVectorResult&, BKProgress*)
{
    return false;
}

bool BKDataInterface::GetDisplacement(const BKFEMResultSpec&, BKDataDisplacements&, BKProgress*)
{
    return false;
}

bool BKDataInterface::GetVisibility(const BKFEMResultSpec&, BKDataVisibilityResult&, BKProgress*)
{
    return false;
}

bool BKDataInterface::GetElementResult(const BKFEMResultSpec&, BKDataElementResult&, BKProgress*)
{
    return false;
}

bool BKDataInterface::Query(BKFEMQuerySpec&, BKDataValueCollection&, BKProgress*)
{
    return false;
}

bool BKDataInterface::GetTransformations(const BKFEMResultSpec&, BKDataTransformations&,
                                         BKProgress*)
{
    return false;
}

bool BKDataInterface::GetProperties(BKPropertyGroupAPI*)
{
    return false;
}

bool BKDataInterface::GetCutPlane(BKFrame*, BKCutPlaneSettings*, int, int, BKDisplayCutPlane*, bool)
{
    return false;
}

bool BKDataInterface::GetCutSurface(BKFrame*, BKCutSurfaceSettings*, int, int, BKDisplayCutSurface*,
                                    bool)
{
    return false;
}

bool BKDataInterface::GetIsoSurface(BKFrame*, BKIsoSurfaceSettings*, int, int, BKDisplayIsoSurface*,
                                    bool)
{
    return false;
}

bool BKDataInterface::GetParticleTrace(BKFrame*, BKParticleTraceSettings*, int,
                                       BKDisplayParticleTrace*, bool)
{
    return false;
}

// The plot defaults agree with each other: no plots, index -1 for any plot id, no variables and no
// values. A reader that reports plots has to override the whole group, or its plots would appear
// without variables.
int BKDataInterface::GetNumPlots()
{
    return 0;
}

BKString BKDataInterface::GetPlotName(int)
{
    return BKString(u"");
}

int BKDataInterface::FindPlotIndex(int)
{
    return -1;
}

int BKDataInterface::GetNumPlotXVariables(int)
{
    return 0;
}

int BKDataInterface::GetNumPlotYVariables(int)
{
    return 0;
}

BKStringArray BKDataInterface::GetPlotXVariableNames(int)
{
    return BKStringArray();
}

BKStringArray BKDataInterface::GetPlotYVariableNames(int)
{
    return BKStringArray();
}

BKStringArray BKDataInterface::GetPlotXVariableUnits(int)
{
    return BKStringArray();
}

BKStringArray BKDataInterface::GetPlotYVariableUnits(int)
{
    return BKStringArray();
}

bool BKDataInterface::GetPlotValues(int, int, int, BKFloatArray&, BKFloatArray&)
{
    return false;
}

BKDataInterfaceDirectory::BKDataInterfaceDirectory(BKDataManager* owner) : m_pDataManager(owner) {}

BKDataInterfaceDirectory::~BKDataInterfaceDirectory()
{
    RemoveAllFactories();
}

// Ownership passes only on true, and the directory later deletes the factory. Appending at the end
// keeps the registration order, and refusing null lets the searches below use each entry
// unchecked.
bool BKDataInterfaceDirectory::AddFactory(BKDataInterfaceFactory* factory)
{
    if (!factory || FindFactory(factory->GetType()))
        return false;
    return m_apFactories.SetAtGrow(m_apFactories.GetCount(), factory);
}

bool BKDataInterfaceDirectory::AddInterfaceFactory(int type)
{
    if (type != 1 || !g_builtInCreator)
        return false;
    BKDataInterface* reader =
        g_builtInCreator(m_pDataManager ? m_pDataManager->GetLibraryInstance() : nullptr);
    // AddFactory has not taken the reader when it returns false, so it is still owned here and
    // must be deleted. Deleting null has no effect if the creator made nothing.
    if (!reader || !AddFactory(reader))
    {
        delete reader;
        return BKReportAllocError("BKDataInterfaceDirectory::AddInterfaceFactory()", __FILE__,
                                  __LINE__);
    }
    return true;
}

BKDataInterfaceFactory* BKDataInterfaceDirectory::FindFactory(int type) const
{
    for (int i = 0; i < m_apFactories.GetCount(); ++i)
    {
        if (m_apFactories[i]->GetType() == type)
            return m_apFactories[i];
    }
    return nullptr;
}

// When several factories accept the files, the one registered first wins, so a specific reader
// should be added before a more general one. As 0 stands for no match, a factory of type 0, the
// constructor's default, could not be told apart from failure.
int BKDataInterfaceDirectory::FindInterfaceType(const BKStringArray& files) const
{
    for (int i = 0; i < m_apFactories.GetCount(); ++i)
    {
        if (m_apFactories[i]->CanOpen(files))
            return m_apFactories[i]->GetType();
    }
    return 0;
}

BKDataInterface* BKDataInterfaceDirectory::CreateInterface(int type) const
{
    BKDataInterfaceFactory* factory = FindFactory(type);
    if (!factory)
        return nullptr;
    // The registered factory stays in the directory and serves only as the source; the caller gets
    // what CreateInstance returns, null included.
    return factory->CreateInstance(m_pDataManager ? m_pDataManager->GetLibraryInstance() : nullptr);
}

bool BKDataInterfaceDirectory::RemoveAllFactories()
{
    for (int i = 0; i < m_apFactories.GetCount(); ++i)
    {
        BKDataInterfaceFactory* factory = m_apFactories[i];
        // The slot is cleared before the delete, so the array holds no pointer to a destroyed
        // factory while its destructor runs.
        m_apFactories[i] = nullptr;
        delete factory;
    }
    return m_apFactories.SetSize(0);
}
