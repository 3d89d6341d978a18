// The data manager: owns every database, the image registry and the directory of reader
// factories, and turns a list of file names into a new, uniquely named database.
#pragma once

#include "BKOError.h"
#include "BKOObject.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"

#include "BKODatabase.h"

#include <cstdint>

class BKDataImageManager;
class BKDataInterface;
class BKDataInterfaceDirectory;
class BKKavrioAPIInstance;

// Owns its databases; storing one makes the data manager its parent.
using BKDatabaseINPArray = BKAINP<BKDatabase, BKANRC, BKDataManager, BKAP>;

class BKDataManager : public BKObject, public BKErrorBase
{
public:
    explicit BKDataManager(BKKavrioAPIInstance* instance);
    ~BKDataManager() override;
    BKDataManager(const BKDataManager&) = delete;
    BKDataManager& operator=(const BKDataManager&) = delete;

    // A new, empty database (a subclass may make its own class); null on failure.
    virtual BKDatabase* CreateDatabase();

    // 0 for an empty list or when no factory can open the files.
    int DetectInterfaceType(const BKStringArray& files) const;
    int DetectInterfaceTypeForFile(const BKString& file) const;
    BKDataInterface* CreateInterface(int type) const;
    // Detects the type when it is 0, creates the reader and the database, names it after
    // the first file and gives it an id (-1: automatic). Not opened. Null on failure, with
    // the error recorded here.
    BKDatabase* AddCreateDatabase(const BKStringArray& files, int id, int type);
    BKDatabase* AddCreateDatabaseFromFile(const BKString& file, int id, int type);
    // Also empties the image registry.
    void DeleteAllDatabases();

    int GetNumDatabases() const { return m_apDatabases.GetCount(); }
    BKDatabase* GetDatabase(int index) const { return m_apDatabases.Get(index); }
    const BKDatabaseINPArray& GetDatabases() const { return m_apDatabases; }
    BKDataImageManager* GetDataImageManager() const { return m_pImageManager; }
    BKDataInterfaceDirectory* GetInterfaceDirectory() const { return m_pInterfaceDirectory; }
    BKKavrioAPIInstance* GetLibraryInstance() const { return m_pLibraryInstance; }
    bool GetDeleteUnusedStates() const { return m_bDeleteUnusedStates; }
    bool GetDeleteUnusedResults() const { return m_bDeleteUnusedResults; }
    int GetLastDatabaseID() const { return m_iLastDatabaseID; }

private:
    BKDataImageManager* m_pImageManager = nullptr;
    BKDatabaseINPArray m_apDatabases;
    BKDataInterfaceDirectory* m_pInterfaceDirectory = nullptr;
    BKKavrioAPIInstance* m_pLibraryInstance;
    bool m_bDeleteUnusedStates = true;
    bool m_bDeleteUnusedResults = true;
    int32_t m_iLastDatabaseID = 0;
};
