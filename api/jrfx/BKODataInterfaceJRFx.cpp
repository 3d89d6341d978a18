/*
 * Opens one JRFx archive and one database inside it, and forwards questions about the whole file
 * to the archive. Open and OpenMemory both end in OpenDatabase, which opens the archive, applies
 * the password, picks a database and parses it; SetPassword and ShareMainDocument must therefore
 * be called beforehand. The archive object is created once and kept until destruction, and the
 * parsed database works on that same object. CloseFile and OpenFile release and regain just the
 * archive, while Close also drops cached IDs. Most failures are copied from the archive or
 * database into this reader's own error state.
 */
#include "BKODataInterfaceJRFx.h"

#include "BKOImage.h"
#include "BKOJRFxDatabase.h"
#include "BKOProgress.h"
#include "BKOXmlDocument.h"
#include "BKOZipArchive.h"

#include <new>

namespace
{
const char* const s_szOpen = "BKDataJRFxInterface::Open";

// The "file|database ID" form, split at the last bar so that a file name may hold one.
void SplitName(const BKString& name, BKString& fileName, bool& hasID, int& databaseID)
{
    // With "a|b.jrfx|7" the last bar splits off database ID 7 and leaves "a|b.jrfx" as the file
    // name.
    const int bar = name.Find(u'|', name.GetLength() - 1, false);
    hasID = bar >= 0;
    if (!hasID)
    {
        // A name without a bar is taken as it stands, untrimmed. The -1 is only a filler: callers
        // must go by hasID, since OpenDatabase then takes the first database and looks up no ID.
        fileName = name;
        databaseID = -1;
        return;
    }
    fileName = name.Left(bar).GetTrimmed();
    databaseID = name.Mid(bar + 1).GetTrimmed().ToInt(0);
}
} // namespace

BKString JRFxInterfaceLocation(const char* function, int line)
{
    // The file name is fixed but the line is that of the calling source, so a reported line must
    // be looked up in the file that defines the named function.
    return BKMakeLocation("BKOJRFxInterface.cpp", function, line);
}

BKDataJRFxInterface::BKDataJRFxInterface(BKKavrioAPIInstance* instance)
    : BKDataInterface(s_iInterfaceType, instance)
{
    SetClassName("BKDataJRFxInterface");
    // A failed allocation leaves null here, as a constructor cannot report it. The methods that
    // use the archive test the pointer first, and OpenDatabase turns null into an allocation
    // error.
    m_pAccess = new (std::nothrow) JRFxAccess();
}

BKDataJRFxInterface::~BKDataJRFxInterface()
{
    if (m_pAccess)
        m_pAccess->Close();
    delete m_pAccess;
    delete m_pDatabase;
    m_sPassword.Wipe();
}

BKDataFileTypeInfo BKDataJRFxInterface::GetFileTypeInfo()
{
    BKDataFileTypeInfo info;
    info.m_sTypeName = u"JRFx";
    info.m_sDescription = u"JRFx (JRF 2.x) File";
    info.m_sFileFilter = u"*.jrfx";
    return info;
}

bool BKDataJRFxInterface::CanOpen(const BKStringArray& files)
{
    // Only the first name counts, and an empty list is refused. A "|database ID" suffix is not
    // removed here, so Open strips it before asking.
    return files.GetCount() > 0 && JRFxAccess::IsJRFxFile(files[0]);
}

BKDataInterface* BKDataJRFxInterface::CreateInstance(BKKavrioAPIInstance* instance)
{
    // Gives the caller a separate reader with its own archive, or null when memory runs out; this
    // object only acts as the factory.
    auto* reader = new (std::nothrow) BKDataJRFxInterface(instance);
    if (reader)
        reader->InitFromFactory(*this);
    return reader;
}

// The steps shared by both ways of opening. The callback gets the file part of the name and must
// open m_pAccess; it runs after the null check and after the previous archive is closed, so it
// needs neither itself.
template <typename OpenArchive>
bool BKDataJRFxInterface::OpenDatabase(const BKString& name, BKProgress* progress,
                                       OpenArchive openArchive)
{
    BKString fileName;
    bool hasID = false;
    int databaseID = -1;
    SplitName(name, fileName, hasID, databaseID);
    if (!m_pAccess)
        return SetAllocError(BK_JRFX_INTERFACE_LOCATION(s_szOpen));

    BKProgress::Message(progress, u"Opening JRFx file...");
    m_pAccess->Close();
    if (!openArchive(fileName))
        return PropagateError(BK_JRFX_INTERFACE_LOCATION(s_szOpen), m_pAccess,
                              u"Error opening JRFx file");
    // The password has to be in place before the database count below, which needs the main
    // document.
    if (!m_sPassword.IsEmpty() && !m_pAccess->SetPassword(m_sPassword))
        return PropagateError(BK_JRFX_INTERFACE_LOCATION(s_szOpen), m_pAccess, BKString());
    // Held by the archive from here on, for as long as it stays open.
    m_pAccess->AdoptMainDocument(m_pSharedMain);
    // The shared document serves one Open only. If opening or the password step fails earlier, it
    // stays for the next attempt.
    m_pSharedMain.reset();

    // Asked before the count: a read that the password fails closes the archive.
    const bool encrypted = m_pAccess->IsEncrypted();
    int count = m_pAccess->GetNumDatabases();
    // A file's count is 0 too when its main document cannot be read: only an encrypted
    // archive has a wrong password then; an unencrypted one has a broken main document.
    const bool readable = count != 0 || m_pAccess->IsPasswordValid();
    // A zero count has three outcomes: a readable file without databases and an encrypted one with
    // a wrong password both give 1001 with different texts, while an unencrypted unreadable one
    // becomes -1 and gets 1257 below.
    if (count == 0 && !readable && !encrypted)
        count = -1;
    if (count == 0)
        return SetErrorFrom(BK_JRFX_INTERFACE_LOCATION(s_szOpen),
                            m_pAccess->HasError() ? m_pAccess : nullptr, 1001,
                            readable ? u"The main document lists no database"
                                     : u"The password set for the password-protected file is "
                                       u"incorrect");
    if (count < 0)
        return SetErrorFrom(BK_JRFX_INTERFACE_LOCATION(s_szOpen), m_pAccess, 1257,
                            u"No databases found in file");

    JRFxAccess::DatabaseInfo info;
    // An ID is matched against the stored database IDs, not used as a position: "f.jrfx|7" needs a
    // database with ID 7, while plain "f.jrfx" takes the one at index 0.
    const bool found =
        hasID ? m_pAccess->GetDatabaseByID(databaseID, info) : m_pAccess->GetDatabase(0, info);
    if (!found)
        return SetErrorFrom(BK_JRFX_INTERFACE_LOCATION(s_szOpen),
                            m_pAccess->HasError() ? m_pAccess : nullptr, 1251, BKString());

    // Close does not delete the parsed database, so one from an earlier Open may still be here.
    // For the same reason a non-null m_pDatabase does not mean that the reader is open.
    delete m_pDatabase;
    m_pDatabase = new (std::nothrow) JRFxDatabase(m_pAccess);
    if (!m_pDatabase)
        return SetAllocError(BK_JRFX_INTERFACE_LOCATION(s_szOpen));
    if (!m_pDatabase->Parse(info.m_sDocument, progress))
        return PropagateError(BK_JRFX_INTERFACE_LOCATION(s_szOpen), m_pDatabase,
                              u"Error parsing database");

    BKProgress::Message(progress, u"JRFx file opened");
    // Reached only after a successful parse, so a failure at any step above returns without
    // marking the reader open.
    return SetOpen();
}

bool BKDataJRFxInterface::Open(const BKStringArray& files, BKProgress* progress)
{
    if (files.GetCount() != 1)
        return SetError(BK_JRFX_INTERFACE_LOCATION(s_szOpen), 1100,
                        u"Only one file supported, %d supplied", files.GetCount());
    BKString fileName;
    bool hasID = false;
    int databaseID = -1;
    SplitName(files[0], fileName, hasID, databaseID);
    BKStringArray names;
    names.SetGrow(0, fileName);
    if (!CanOpen(names))
        return SetError(BK_JRFX_INTERFACE_LOCATION(s_szOpen), 1109, u"'%s' is not a .jrfx file",
                        fileName.GetText());
    // The full name goes on, ID included, because OpenDatabase splits it again.
    return OpenDatabase(files[0], progress,
                        [this](const BKString& file)
                        { return m_pAccess->Open(file, BKZipArchive::kReadOnly); });
}

bool BKDataJRFxInterface::OpenMemory(BKZipMemorySource* source, const BKString& name,
                                     BKProgress* progress)
{
    // No file check is made here and the file part of the name is ignored; only the ID matters, so
    // "|7" selects database 7.
    return OpenDatabase(name, progress,
                        [this, source](const BKString&)
                        { return m_pAccess->Open(source, BKZipArchive::kReadOnly); });
}

bool BKDataJRFxInterface::Close()
{
    if (m_pAccess)
        m_pAccess->Close();
    // These lists belong to the file just closed. The block look-up is cached by geometry ID, so
    // another file with the same geometry ID would otherwise get the old file's block IDs.
    m_aiStateIDs.Free();
    m_aiGeometryIDs.Free();
    m_aiMapBlockIDs.Free();
    m_aiMapNodeBlockIDs.Free();
    m_iMapGeometryID = -1;
    BKDataInterface::Close();
    return true;
}

bool BKDataJRFxInterface::OpenFile()
{
    if (!m_pAccess)
        return false;
    // Only the archive is reopened; the parsed database and the cached IDs stay as they were.
    if (m_pAccess->Reopen())
        return true;
    return PropagateError(BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::OpenFile()"), m_pAccess,
                          BKString());
}

bool BKDataJRFxInterface::CloseFile()
{
    if (!m_pAccess)
        return true;
    // Unlike Close, this keeps the cached IDs and passes on a failure to close the archive.
    if (m_pAccess->Close())
        return true;
    return PropagateError(BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::CloseFile()"), m_pAccess,
                          BKString());
}

void BKDataJRFxInterface::SetPassword(const BKString& password)
{
    m_sPassword.Wipe();
    m_sPassword = password;
}

int BKDataJRFxInterface::GetNumDatabases()
{
    // This getter and the four after it leave an error in the archive and do not copy it to this
    // reader. Without an archive object the counts are -1 and the look-ups false.
    return m_pAccess ? m_pAccess->GetNumDatabases() : -1;
}

bool BKDataJRFxInterface::GetDatabase(int index, JRFxAccess::DatabaseInfo& info)
{
    return m_pAccess && m_pAccess->GetDatabase(index, info);
}

int BKDataJRFxInterface::GetNumCases()
{
    return m_pAccess ? m_pAccess->GetNumCases() : -1;
}

bool BKDataJRFxInterface::GetCase(int index, JRFxAccess::CaseInfo& info)
{
    return m_pAccess && m_pAccess->GetCase(index, info);
}

bool BKDataJRFxInterface::GetCaseByID(int caseID, JRFxAccess::CaseInfo& info)
{
    return m_pAccess && m_pAccess->GetCaseByID(caseID, info);
}

namespace
{
// The getters' common answer: true on success; a failure without an error in the archive
// (a case without snapshot, say) records nothing.
template <typename Read>
bool ForwardGetter(BKErrorBase& holder, JRFxAccess* access, const char* function,
                   const BKString& message, Read read)
{
    if (!access)
        return false;
    if (read(*access))
        return true;
    // The location names the getter that called, but its line is the one here for all of them.
    if (access->HasError())
        holder.PropagateError(BK_JRFX_INTERFACE_LOCATION(function), access, message);
    return false;
}
} // namespace

bool BKDataJRFxInterface::GetVendorAppName(BKString& text)
{
    return ForwardGetter(*this, m_pAccess, "BKDataJRFxInterface::GetVendorAppName()", BKString(),
                         [&text](JRFxAccess& access) { return access.GetVendorAppName(text); });
}

bool BKDataJRFxInterface::GetVendorName(BKString& text)
{
    return ForwardGetter(*this, m_pAccess, "BKDataJRFxInterface::GetVendorName()", BKString(),
                         [&text](JRFxAccess& access) { return access.GetVendorName(text); });
}

bool BKDataJRFxInterface::GetExportDate(JRFxAccess::ExportDate& date)
{
    return ForwardGetter(*this, m_pAccess, "BKDataJRFxInterface::GetExportDate()", BKString(),
                         [&date](JRFxAccess& access) { return access.GetExportDate(&date); });
}

bool BKDataJRFxInterface::GetCaseSnapshot(int caseID, BKRGBImage& image)
{
    return ForwardGetter(*this, m_pAccess, "BKDataJRFxInterface::GetCaseSnapshot()",
                         BKString::Formatted(u"(C ID %d)", caseID),
                         [&](JRFxAccess& access)
                         { return access.GetCaseSnapshot(caseID, &image); });
}

int BKDataJRFxInterface::GetVendorID()
{
    if (!m_pAccess)
        return -1;
    const int id = m_pAccess->GetVendorID();
    // -1 is also a plain answer, so it counts as a failure only when the archive holds an error.
    if (id == -1 && m_pAccess->HasError())
        PropagateError(BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::GetVendorID()"), m_pAccess,
                       BKString());
    return id;
}

BKString BKDataJRFxInterface::GetCustomConfigurationItem(const BKString& key)
{
    if (!m_pAccess)
        return BKString();
    BKString text = m_pAccess->GetCustomConfigurationItem(key);
    // An empty text may just mean that there is no such item; only an error in the archive is
    // recorded.
    if (text.IsEmpty() && m_pAccess->HasError())
        PropagateError(
            BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::GetCustomConfigurationItem()"),
            m_pAccess, BKString());
    return text;
}

// Works in two stages: the case document names a description entry, whose content then becomes the
// text. A case without a description succeeds with an empty text.
bool BKDataJRFxInterface::GetCaseDescription(int caseID, BKString& text)
{
    const char* const function = "BKDataJRFxInterface::GetCaseDescription()";
    const BKString caseText = BKString::Formatted(u"(C ID %d)", caseID);
    if (!m_pAccess)
        return false;
    JRFxAccess::CaseInfo info;
    if (!m_pAccess->GetCaseByID(caseID, info))
        return PropagateError(BK_JRFX_INTERFACE_LOCATION(function), m_pAccess, caseText);
    JRFxXmlDocument document(false);
    if (!m_pAccess->ReadXmlFile(info.m_sDocument, &document))
        return SetErrorFrom(BK_JRFX_INTERFACE_LOCATION(function), m_pAccess, 1251, caseText);
    const TiXmlElement* root = document.FindRootElement("Case");
    if (!root)
        return SetError(BK_JRFX_INTERFACE_LOCATION(function), 1251,
                        u"Invalid Case.xml file (C ID %d)", caseID);
    const TiXmlElement* description = root->FirstChildElement("Description");
    // Emptied only once the case document is known to be valid; the failures above leave the
    // caller's text untouched.
    text = BKString();
    // An empty element names no entry, as a missing one.
    const BKString named = description ? BKXmlElement::GetText(description) : BKString();
    if (named.IsBlank())
        return true;
    // The document gives the name relative to the case's folder, while the archive is searched by
    // full entry path.
    const BKString entry = info.m_sFolder + BKZipArchive::GetPathSeparator() + named;
    if (m_pAccess->FindFile(entry) < 0)
        return PropagateError(BK_JRFX_INTERFACE_LOCATION(function), m_pAccess, caseText);
    if (!m_pAccess->ReadDataString(entry, &text))
        return PropagateError(BK_JRFX_INTERFACE_LOCATION(function), m_pAccess, caseText);
    return true;
}

bool BKDataJRFxInterface::GetProperties(BKPropertyGroupAPI* group)
{
    const char* const function = "BKDataJRFxInterface::GetProperties()";
    if (!m_pAccess)
        return false;
    JRFxAccess::CaseInfo info;
    // The first case is found by position, but its properties are read by ID, and the ID need not
    // be 0. A file without cases fails here.
    if (m_pAccess->GetNumCases() <= 0 || !m_pAccess->GetCase(0, info))
        return PropagateError(BK_JRFX_INTERFACE_LOCATION(function), m_pAccess, BKString());
    return GetCaseProperties(info.m_iID, group);
}
