// JRFxAccess: access to one JRFx archive. Over the ZIP access of BKZipArchive it reads the
// main document "JRF.xml" (vendor, export date, databases, cases, viewport layout, custom
// items), case snapshots and a summary of the archive's form, writes new text entries, and
// creates, checks and stores the archive's signature. "JRF.xml" is parsed once per open and
// kept (with its database and case lists indexed) until the archive changes; the accesses of
// one file can share it.
#pragma once

#include "BKOArray.h"
#include "BKOString.h"
#include "BKOZipArchive.h"

#include <cstdint>
#include <memory>
#include <string>

class BKRGBImage;
class JRFxXmlDocument;
class TiXmlElement;

class JRFxAccess : public BKZipArchive
{
public:
    // One database of the main document.
    struct DatabaseInfo
    {
        int32_t m_iID = -1;
        BKString m_sName;
        // Entry name of its document: folder, a backslash, "Database.xml".
        BKString m_sDocument;
        BKString m_sFolder;
    };

    // One case of the main document.
    struct CaseInfo
    {
        int32_t m_iID = -1;
        BKString m_sName;
        // Entry name of its document: folder, a backslash, "Case.xml".
        BKString m_sDocument;
        BKString m_sFolder;
        int32_t m_iDatabaseID = -1;
    };

    // The initial layout of up to four viewports as the main document gives it.
    struct ViewportConfiguration
    {
        // Layout code 1 to 9 once read; 0: the file gave none.
        int32_t m_iVPCID = 0;
        // The case shown in viewport 0 to 3; -1 none.
        int32_t m_aiAssignedCaseID[4] = {-1, -1, -1, -1};
        // Per viewport, the cases superimposed on the assigned one, in document order.
        BKIntArray m_aSuperimposedCaseIDs[4];
    };

    // Export date and time; the millisecond is never filled.
    struct ExportDate
    {
        int32_t m_iYear = 0;
        int32_t m_iMonth = 0;
        int32_t m_iDay = 0;
        int32_t m_iHour = 0;
        int32_t m_iMinute = 0;
        int32_t m_iSecond = 0;
        int32_t m_iMillisecond = 0;
    };

    // "JRF.xml" as parsed, with its database and case lists indexed (defined in the source).
    struct MainDocument;

    JRFxAccess();
    // Closes the archive (re-signing it when it was opened for writing with signing on).
    ~JRFxAccess() override;

    JRFxAccess(const JRFxAccess&) = delete;
    JRFxAccess& operator=(const JRFxAccess&) = delete;

    // True when the file exists, opens as a ZIP archive and has an entry named exactly
    // "JRF.xml" at its top level. Uses an archive of its own; records nothing.
    static bool IsJRFxFile(const BKString& fileName);
    // True when "JRF.xml" reads and parses with the password in force.
    bool IsPasswordValid();

    bool ReadMainDocument(JRFxXmlDocument& document);
    // The main document of this open (parsed now unless it is kept), for the other accesses
    // of the file to adopt; null when it cannot be read.
    std::shared_ptr<const MainDocument> ShareMainDocument();
    // Keeps a document another access parsed instead of parsing "JRF.xml" again, when this
    // read-only archive's "JRF.xml" is the same entry: unencrypted, with the same sizes,
    // method and CRC. False (nothing kept) otherwise.
    bool AdoptMainDocument(const std::shared_ptr<const MainDocument>& main);
    // Writes the document as "JRF.xml", replacing the entry.
    bool WriteMainDocument(JRFxXmlDocument& document);

    // True also without "VendorName"; the text is then left as it was.
    bool GetVendorName(BKString& name);
    bool GetVendorAppName(BKString& name);
    // -1 on failure.
    int GetVendorID();
    bool GetExportDate(ExportDate* date);
    // Empty for an unsigned archive; false only for a null pointer or an unreadable
    // "JRF.xml".
    bool GetDigitalSignature(BKString* signature);

    // Counts: 0 when a file-backed archive's password does not open "JRF.xml"; -1 on failure.
    int GetNumDatabases();
    bool GetDatabase(int index, DatabaseInfo& info);
    // False with nothing recorded when no database has the ID.
    bool GetDatabaseByID(int id, DatabaseInfo& info);
    int GetNumCases();
    bool GetCase(int index, CaseInfo& info);
    bool GetCaseByID(int id, CaseInfo& info);
    // False with nothing recorded when the case document names no snapshot.
    bool GetCaseSnapshot(int caseID, BKRGBImage* image);
    // False with nothing recorded when the main document has no viewport layout.
    bool GetViewportConfiguration(ViewportConfiguration& config);
    // Empty when the item is absent or "JRF.xml" cannot be read.
    BKString GetCustomConfigurationItem(const BKString& key);
    // Any pointer may be null; always true.
    bool GetFileDetails(bool* compressed, bool* isSigned, bool* encrypted, bool* binary);

    // A new entry written in pieces: the text is collected and the entry added when it is
    // closed. One at a time, on an archive opened for writing.
    bool OpenNewFile(const BKString& name);
    bool WriteNewFile(const BKString& text);
    bool CloseNewFile();

    // The digest of every entry in a database or case folder, in archive order, followed by
    // the signature text. It shows that those entries are unchanged since signing; it says
    // nothing about who signed them.
    bool CreateDigitalSignature(BKString* signature);
    // True when the created signature equals the stored one. False also when "JRF.xml"
    // names a database or case folder outside the DATABASE and CASE prefixes, since such a
    // folder's entries are not part of the digest.
    bool CheckDigitalSignature();
    // Rewrites "JRF.xml" with the signature.
    bool StoreDigitalSignature(const BKString& signature);

    // Closes the archive; an archive opened for writing is re-signed first when signing on
    // close is on.
    bool Close() override;

    // For writers and tools: re-sign a writable archive when it is closed (off at start).
    void SetSignOnClose(bool on) { m_bSignOnClose = on; }
    bool GetSignOnClose() const { return m_bSignOnClose; }
    // The text fed into every signature after the entries; the built-in text by default.
    void SetSignatureText(const BKString& text) { m_sSignatureText = text; }
    const BKString& GetSignatureText() const { return m_sSignatureText; }
    static const char16_t* GetBuiltInSignatureText();

    // Whether an entry name (backslash separators) lies in a signed folder: its folder part,
    // upper-cased and stripped of separators at both ends, begins with "DATABASE" or "CASE".
    static bool IsSignedEntry(const BKString& name);

private:
    // The main document of this open, parsed at the first read and kept until the archive
    // is opened, closed, written or given another password.
    struct MainCache;
    MainCache& Cache();
    // Parses "JRF.xml" into the cache unless it is there; false with ReadMainDocument's error.
    bool ParseMainDocument();
    // The parsed main document for one of the reads; null with 1252 (the read's error as
    // cause) recorded at the location.
    const JRFxXmlDocument* MainDocumentFor(const BKString& location);
    // Walks the database and case folders named in "JRF.xml"; false when one lies outside
    // the signed prefixes (or the document cannot be read).
    bool AreListedFoldersSigned();

    // The two lists of the main document, its databases and its cases (defined in the
    // source). Each read below answers an element of the parsed document; null once an
    // error is recorded (or, by ID, when none matches).
    struct MainList;
    static const MainList s_databaseList;
    static const MainList s_caseList;
    const TiXmlElement* ReadMainList(const MainList& list, const BKString& location,
                                     bool chainRootError);
    int CountMainList(const MainList& list, const BKString& location);
    const TiXmlElement* MainListAt(const MainList& list, int index, const BKString& location);
    const TiXmlElement* MainListWithID(const MainList& list, int id, const BKString& location);

    std::unique_ptr<MainCache> m_pMainCache;
    bool m_bSignOnClose = false;
    BKString m_sSignatureText;
    // The entry between OpenNewFile and CloseNewFile.
    bool m_bNewFileOpen = false;
    BKString m_sNewFileName;
    std::string m_sNewFileBytes;
};
