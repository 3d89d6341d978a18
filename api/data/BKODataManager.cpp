/*
 * Keeps the databases of one library instance and turns file names into new ones. Creation runs in
 * a fixed chain: the interface directory finds a type for the files, a reader is made for that
 * type, and the database takes the reader, the file names, a unique name and an id before it joins
 * the array. A failure along the chain is recorded in the manager's own error state.
 */
#include "BKODataManager.h"

#include "BKODataImageManager.h"
#include "BKODataInterface.h"

#include <new>

namespace
{
constexpr int kInterfaceCreationFailed = 1301;
constexpr int kNoInterfaceType = 1302;
} // namespace

BKDataManager::BKDataManager(BKKavrioAPIInstance* instance)
    : BKErrorBase(false), m_apDatabases(this), m_pLibraryInstance(instance)
{
    SetClassName("BKDataManager");
    m_pImageManager = new (std::nothrow) BKDataImageManager;
    m_pInterfaceDirectory = new (std::nothrow) BKDataInterfaceDirectory(this);
    if (m_pInterfaceDirectory)
        m_pInterfaceDirectory->AddInterfaceFactory(1);
}

BKDataManager::~BKDataManager()
{
    // The databases go last, with both pointers already null, so a database that asks its parent
    // for the image manager or the directory while being deleted gets null and not a freed object.
    delete m_pImageManager;
    m_pImageManager = nullptr;
    delete m_pInterfaceDirectory;
    m_pInterfaceDirectory = nullptr;
    m_apDatabases.DeleteItemsFrom(0, -1);
}

BKDatabase* BKDataManager::CreateDatabase()
{
    return new (std::nothrow) BKDatabase;
}

int BKDataManager::DetectInterfaceType(const BKStringArray& files) const
{
    if (files.GetCount() == 0 || !m_pInterfaceDirectory)
        return 0;
    return m_pInterfaceDirectory->FindInterfaceType(files);
}

int BKDataManager::DetectInterfaceTypeForFile(const BKString& file) const
{
    BKStringArray files;
    if (!files.SetGrow(0, file))
        return 0;
    return DetectInterfaceType(files);
}

BKDataInterface* BKDataManager::CreateInterface(int type) const
{
    return m_pInterfaceDirectory ? m_pInterfaceDirectory->CreateInterface(type) : nullptr;
}

BKDatabase* BKDataManager::AddCreateDatabase(const BKStringArray& files, int id, int type)
{
    const BKString location = BK_LOCATION("BKDataManager::AddCreateDatabase()");
    if (type == 0)
        type = DetectInterfaceType(files);
    if (type == 0)
    {
        SetError(location, kNoInterfaceType, BKString(u""));
        return nullptr;
    }
    BKDataInterface* reader = CreateInterface(type);
    if (!reader)
    {
        SetError(location, kInterfaceCreationFailed, BKString(u""));
        return nullptr;
    }
    BKDatabase* database = CreateDatabase();
    if (!database)
    {
        // Up to here nothing else holds the reader. After SetInterface it is left to the database,
        // which is why the later failure path deletes only the database.
        delete reader;
        SetAllocError(location);
        return nullptr;
    }
    database->SetParent(this);
    database->SetInterface(reader);
    database->SetFileNames(files);

    const BKString first = files.GetCount() > 0 ? files[0] : BKString(u"");
    BKString name = BKString::GetFileName(first, true);
    name.RemoveChar(u'"');
    database->SetName(m_apDatabases.MakeUniqueName(name, false, true));

    if (id == -1)
    {
        // With a last id of 4 this tries 5. If 5 is taken and 2 is the lowest free id, 2 is used
        // and the next automatic try is 3. An id given by the caller leaves the counter alone.
        id = m_iLastDatabaseID + 1;
        if (m_apDatabases.GetByID(id))
            id = m_apDatabases.GetLowestFreeID();
        m_iLastDatabaseID = id;
    }
    database->SetID(id);
    if (!m_apDatabases.Add(database))
    {
        delete database;
        SetAllocError(location);
        return nullptr;
    }
    return database;
}

BKDatabase* BKDataManager::AddCreateDatabaseFromFile(const BKString& file, int id, int type)
{
    BKStringArray files;
    if (!files.SetGrow(0, file))
    {
        SetAllocError(BK_LOCATION("BKDataManager::AddCreateDatabase()"));
        return nullptr;
    }
    return AddCreateDatabase(files, id, type);
}

void BKDataManager::DeleteAllDatabases()
{
    m_apDatabases.DeleteItemsFrom(0, -1);
    if (m_pImageManager)
        m_pImageManager->RemoveAllImages();
}
