// The reader registered as interface type 2 for JRFx files. Each working instance owns its own
// archive access and reads exactly one database folder of the archive, selected by the
// "file|database ID" form of the name it is opened with. The operations are split by concern
// into BKODataInterfaceJRFx<Concern>.cpp.
#pragma once

#include "BKOArray.h"
#include "BKODataInterface.h"
#include "BKOJRFxAccess.h"
#include "BKOString.h"

#include <cstdint>

class BKRGBImage;
struct BKZipMemorySource;
class JRFxDatabase;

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

    // ---- Node and element results, state-to-geometry and part-to-block look-ups

    // ---- Transformations

    // ---- Sets, 2D plots and queries

    // ---- Precomputed items

    // ---- Case properties and textures
    bool GetCaseProperties(int caseID, BKPropertyGroupAPI* group);

protected:
    // Steps 4 to 12 of Open once the archive is chosen; `openArchive` opens m_pAccess.
    template <typename OpenArchive>
    bool OpenDatabase(const BKString& name, BKProgress* progress, OpenArchive openArchive);

    JRFxAccess* m_pAccess = nullptr;
    JRFxDatabase* m_pDatabase = nullptr;
    BKIntArray m_aiStateIDs;
    BKIntArray m_aiGeometryIDs;
    BKIntArray m_aiCaseMapValues;
    BKIntArray m_aiCaseMapKeys;
    int32_t m_iMapGeometryID = -1;
    BKIntArray m_aiMapBlockIDs;
    BKIntArray m_aiMapNodeBlockIDs;
    BKString m_sPassword;

    // ---- Members of the concerns (keep each concern's own block)
};
