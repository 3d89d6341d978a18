/*
 * Answers queries about a zip archive's main document JRF.xml (vendor, databases, cases, viewport
 * layout), adds new entries, and creates, checks and stores the archive's digital signature. The
 * document is parsed once by ParseMainDocument and kept behind Cache(), which drops it when the
 * archive's change count moves. Database and case lookups share one set of list functions, steered
 * by s_databaseList and s_caseList. A new entry goes through OpenNewFile, WriteNewFile and
 * CloseNewFile in that order. Close ties the parts together: a writable archive with signing on is
 * written, reopened, digested and given its signature.
 */
#include "BKOJRFxAccess.h"

#include "BKODigitalSignature.h"
#include "BKOFile.h"
#include "BKOImage.h"
#include "BKOParallel.h"
#include "BKOXmlDocument.h"
#include "KavZip.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
// Default for m_sSignatureText, which CreateDigitalSignature feeds last into the digest. Archives
// signed with one text do not verify under another, so changing it invalidates signatures made
// with it.
const char16_t* const s_szBuiltInSignatureText = u"KavrioSign:9B2E4C71-5A3F-4D86-B0E9-7C1F2A6D8E35";
const char16_t* const s_szMainDocument = u"JRF.xml";

// The element's first child element of that name; null for a null element.
const TiXmlElement* Child(const TiXmlElement* element, const char* name)
{
    return BKXmlElement::FirstChildElement(element, name);
}

// "JRF" as the document's first element, else null.
const TiXmlElement* MainRoot(const JRFxXmlDocument& document)
{
    return document.FindRootElement("JRF");
}

// The text with separators ('\\' and '/') removed at both ends, upper-cased.
BKString StrippedUpper(const BKString& folder)
{
    // Both positions are inclusive. For "\Case1\" they end at 1 and 5, which gives "CASE1"; an
    // empty text starts with last = -1, so neither loop reads a character.
    int first = 0;
    int last = folder.GetLength() - 1;
    const char16_t* text = folder.GetText();
    while (first <= last && (text[first] == u'\\' || text[first] == u'/'))
        ++first;
    while (last >= first && (text[last] == u'\\' || text[last] == u'/'))
        --last;
    // A text made up of separters alone leaves first beyond last and gives the empty text.
    BKString result = first <= last ? folder.GetSubString(first, last) : BKString(u"");
    result.MakeUpper();
    return result;
}

// Compares just the start of the folder, so "CASE12" and "DATABASE3\SUB" both count. The folder
// must already have passed through StrippedUpper, because the comparison is made against
// upper-case text.
bool HasSignedPrefix(const BKString& upperFolder)
{
    return upperFolder.Compare(BKString(u"DATABASE"), 8) == 0 ||
           upperFolder.Compare(BKString(u"CASE"), 4) == 0;
}

// The record fields of a database or case element.
void FillEntryRecord(const TiXmlElement* element, const char16_t* documentName, int32_t& id,
                     BKString& name, BKString& document, BKString& folder)
{
    id = BKXmlElement::GetID(element);
    folder = BKXmlElement::GetAttributeString(element, "Folder", BKString(u""));
    // The document's entry name is built from the folder: "Case7" gives "Case7\Case.xml".
    // GetCaseSnapshot reads the case document by this name.
    document = folder + u'\\' + BKString(documentName);
    name = BKXmlElement::GetAttributeString(element, "Name", BKString(u""));
}

void Fill(const TiXmlElement* element, JRFxAccess::DatabaseInfo& info)
{
    FillEntryRecord(element, u"Database.xml", info.m_iID, info.m_sName, info.m_sDocument,
                    info.m_sFolder);
}

void Fill(const TiXmlElement* element, JRFxAccess::CaseInfo& info)
{
    FillEntryRecord(element, u"Case.xml", info.m_iID, info.m_sName, info.m_sDocument,
                    info.m_sFolder);
    // A case without the attribute gets -1 as its database ID.
    info.m_iDatabaseID = BKXmlElement::GetAttributeInt(element, "DatabaseID", -1);
}

// Fills the record from the element when there is one; false otherwise.
template <class Info> bool FillFrom(const TiXmlElement* element, Info& info)
{
    // Without an element the caller's record is left as it was. The overload of Fill is chosen by
    // the record type, so one template serves databases and cases.
    if (element)
        Fill(element, info);
    return element != nullptr;
}
} // namespace

// The main document as parsed once, with its two lists indexed: a document of thousands of
// cases is read by index and by ID without walking it again. It does not change once made,
// so the accesses of one file share it.
struct JRFxAccess::MainDocument
{
    JRFxXmlDocument document{false};
    struct List
    {
        // This pointer, like those in children and byID, points into the document above. They stay
        // good just as long as this MainDocument lives, so whoever uses them must keep it alive.
        const TiXmlElement* element = nullptr;
        std::vector<const TiXmlElement*> children;
        // The first child of each ID.
        std::unordered_map<int, const TiXmlElement*> byID;
    };
    // Indexed by MainList::slot: 0 holds the databases, 1 the cases.
    List lists[2];
    // The entry it was read from; another archive adopts it only when it holds the same.
    KavZipHeader entry;
    // Set by ParseMainDocument when the archive is read-only and its JRF.xml entry is not
    // encrypted; AdoptMainDocument refuses the document otherwise.
    bool shareable = false;
};

// What an open archive keeps of its main document.
struct JRFxAccess::MainCache
{
    // The archive's change count when this cache was made. Cache() compares it with the present
    // one and starts afresh on a difference.
    uint64_t changeCount = 0;
    // -1 not asked yet, else whether the file is a JRFx file (for the counts).
    int isJRFxFile = -1;
    // Shared and const, because accesses that adopted the document read the same object; an edit
    // has to work on a separate copy, as StoreDigitalSignature does.
    std::shared_ptr<const MainDocument> main;
};

JRFxAccess::JRFxAccess() : m_sSignatureText(s_szBuiltInSignatureText)
{
    SetClassName("JRFxAccess");
}

// Closing has to happen here, while the members that signing uses still exist; by the time the
// base destructor runs they are gone. The result is lost, so a caller who must know whether
// signing worked calls Close first.
JRFxAccess::~JRFxAccess()
{
    Close();
}

const char16_t* JRFxAccess::GetBuiltInSignatureText()
{
    return s_szBuiltInSignatureText;
}

// Works from the file on disk and needs no open archive. F_OK asks just whether the path exists,
// not whether it can be read.
bool JRFxAccess::IsJRFxFile(const BKString& fileName)
{
    std::string path;
    if (!BKFileSystemName(fileName, path) || access(path.c_str(), F_OK) != 0)
        return false;
    return KavZipHasEntryNamed(path.c_str(), "JRF.xml");
}

bool JRFxAccess::IsPasswordValid()
{
    if (IsClosed())
        return false;
    return ParseMainDocument();
}

bool JRFxAccess::ReadMainDocument(JRFxXmlDocument& document)
{
    // Lookups ignore letter case, but the main document is "JRF.xml" exactly: "jrf.xml" (or
    // a "jrf.xml" listed before it) does not stand in for it.
    const BKString name(s_szMainDocument);
    // A missing entry or an unreadable header is not reported here but left to ReadXmlFile below;
    // this check rejects just an entry found under a different spelling.
    const int index = FindFile(name);
    KavZipHeader header;
    if (index >= 0 && m_pZip->GetHeader(index, header) && header.name != "JRF.xml")
        return SetError(BK_LOCATION("JRFxAccess::ReadMainDocument"), 1105,
                        u"The archive holds no entry named exactly 'JRF.xml'");
    return ReadXmlFile(name, &document);
}

bool JRFxAccess::WriteMainDocument(JRFxXmlDocument& document)
{
    return WriteXmlFile(BKString(s_szMainDocument), document, true);
}

namespace
{
// "JRF" / "FileInfo" of the main document, recording the file-information errors.
const TiXmlElement* FileInfo(BKErrorBase& errors, const BKString& location,
                             const JRFxXmlDocument& document)
{
    // The two failures share code 1256 and differ in their text. The returned element belongs to
    // the document passed in.
    const TiXmlElement* root = MainRoot(document);
    if (!root)
    {
        errors.SetError(location, 1256, u"<JRF> missing");
        return nullptr;
    }
    const TiXmlElement* info = Child(root, "FileInfo");
    if (!info)
        errors.SetError(location, 1256, u"<FileInfo> missing");
    return info;
}
} // namespace

// A missing <VendorName> is no error: the result is true and name keeps what the caller put there.
// GetVendorAppName treats its missing element as a failure instead.
bool JRFxAccess::GetVendorName(BKString& name)
{
    const BKString location = BK_LOCATION("JRFxAccess::GetVendorName");
    const JRFxXmlDocument* document = MainDocumentFor(location);
    if (!document)
        return false;
    const TiXmlElement* info = FileInfo(*this, location, *document);
    if (!info)
        return false;
    if (const TiXmlElement* vendor = Child(info, "VendorName"))
        name = BKXmlElement::GetText(vendor);
    return true;
}

bool JRFxAccess::GetVendorAppName(BKString& name)
{
    const BKString location = BK_LOCATION("JRFxAccess::GetVendorAppName");
    const JRFxXmlDocument* document = MainDocumentFor(location);
    if (!document)
        return false;
    const TiXmlElement* info = FileInfo(*this, location, *document);
    if (!info)
        return false;
    const TiXmlElement* application = Child(info, "ExportApplication");
    if (!application)
        return SetError(location, 1256, u"<ExportApplication> missing");
    name = BKXmlElement::GetText(application);
    return true;
}

// Gives -1 for a failure, with the error recorded. A stored "-1" yields the same number, so the
// error state is what tells the two apart.
int JRFxAccess::GetVendorID()
{
    const BKString location = BK_LOCATION("JRFxAccess::GetVendorID");
    const JRFxXmlDocument* document = MainDocumentFor(location);
    if (!document)
        return -1;
    const TiXmlElement* info = FileInfo(*this, location, *document);
    if (!info)
        return -1;
    const TiXmlElement* id = Child(info, "VendorID");
    if (!id)
    {
        SetError(location, 1256, u"<VendorID> missing");
        return -1;
    }
    return BKXmlElement::GetText(id).ToInt(0);
}

// The destination is reset before anything is read, so a failure leaves the default date rather
// than an older one. Missing date or time elements still give true, with the defaults.
bool JRFxAccess::GetExportDate(ExportDate* date)
{
    const BKString location = BK_LOCATION("JRFxAccess::GetExportDate");
    if (!date)
        return SetError(location, 1004, u"Date and time destination is NULL");
    *date = ExportDate();
    const JRFxXmlDocument* document = MainDocumentFor(location);
    if (!document)
        return false;
    const TiXmlElement* info = FileInfo(*this, location, *document);
    if (!info)
        return false;
    const TiXmlElement* dateElement = Child(info, "ExportDate");
    const TiXmlElement* timeElement = Child(info, "ExportTime");
    BKString dateText = dateElement ? BKXmlElement::GetText(dateElement) : BKString(u"");
    BKString timeText = timeElement ? BKXmlElement::GetText(timeElement) : BKString(u"");
    // Both texts are needed: a date without a time leaves the whole result at its defaults.
    // "2024-03-15" sets year 2024, month 3 and day 15, while "2024-03" stops after the month and
    // the day keeps its default.
    if (!dateText.IsEmpty() && !timeText.IsEmpty())
    {
        // %d scanning does not depend on the locale.
        std::sscanf(dateText.GetAscii(), "%d-%d-%d", &date->m_iYear, &date->m_iMonth,
                    &date->m_iDay);
        std::sscanf(timeText.GetAscii(), "%d:%d:%d", &date->m_iHour, &date->m_iMinute,
                    &date->m_iSecond);
    }
    return true;
}

// True means that the main document could be read, not that a signature exists: a missing element
// gives an empty text. CheckDigitalSignature and GetFileDetails therefore test the text for
// emptiness too.
bool JRFxAccess::GetDigitalSignature(BKString* signature)
{
    const BKString location = BK_LOCATION("JRFxAccess::GetDigitalSignature");
    if (!signature)
        return SetError(location, 1004, u"Pointer to destination string is NULL");
    const JRFxXmlDocument* document = MainDocumentFor(location);
    if (!document)
        return false;
    // Any first node named "JRF", not only the first element.
    const TiXmlNode* jrf = document->FirstChild("JRF");
    const TiXmlNode* info = jrf ? jrf->FirstChild("FileInfo") : nullptr;
    const TiXmlNode* node = info ? info->FirstChild("DigitalSignature") : nullptr;
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    // The text counts when it is the element's first child; an element that starts with a comment
    // or another element gives an empty signature.
    const TiXmlNode* first = element ? element->FirstChild() : nullptr;
    BKString text(u"");
    if (first && first->ToText())
        text = BKXmlElement::GetText(element);
    *signature = text;
    return true;
}

// Describes one of the two lists, so that counting and lookup by index or ID are written once. The
// member pointer picks the getter that finds the list element in a parsed document.
struct JRFxAccess::MainList
{
    const TiXmlElement* (JRFxXmlDocument::*element)() const;
    const char16_t* rootMissing;
    const char16_t* noneAtIndex;
    // The count keeps an error already held as the cause of a missing list.
    bool countChainsRootError;
    // Which of the parsed document's lists this is.
    int slot;
};

const JRFxAccess::MainList JRFxAccess::s_databaseList{
    &JRFxXmlDocument::GetDatabasesElement, u"Databases root not found in main document",
    u"No database at index %d in main document", false, 0};
const JRFxAccess::MainList JRFxAccess::s_caseList{&JRFxXmlDocument::GetCasesElement,
                                                  u"Cases root not found in main document",
                                                  u"No case at index %d in main document", true, 1};

// Every use of the cache starts here, which is what keeps stale data out. A change of the archive
// replaces the cache, and a closed archive gets a new empty one on each call. References and
// element pointers taken from it must therefore not be kept across a write or a close.
JRFxAccess::MainCache& JRFxAccess::Cache()
{
    if (!m_pMainCache || m_pMainCache->changeCount != GetChangeCount() || IsClosed())
    {
        m_pMainCache = std::make_unique<MainCache>();
        m_pMainCache->changeCount = GetChangeCount();
    }
    return *m_pMainCache;
}

// Does nothing when the cache already holds a document, whether parsed here or adopted. A failed
// read stores nothing, so the next call tries again.
bool JRFxAccess::ParseMainDocument()
{
    if (Cache().main)
        return true;
    std::shared_ptr<MainDocument> main;
    try
    {
        main = std::make_shared<MainDocument>();
    }
    catch (const std::bad_alloc&)
    {
        return SetAllocError(BK_LOCATION("JRFxAccess::ReadMainDocument"));
    }
    // The archive is tested again after the read, because on a closed one Cache() hands out an
    // empty cache each time and callers that then follow Cache().main would meet a null pointer.
    if (!ReadMainDocument(main->document) || IsClosed())
        return false;
    for (const MainList* list : {&s_databaseList, &s_caseList})
    {
        MainDocument::List& indexed = main->lists[list->slot];
        // A missing list is not an error at this point: element stays null and the indexes stay
        // empty, and ReadMainList reports it when that list is asked for.
        indexed.element = (main->document.*list->element)();
        for (const TiXmlElement* child = indexed.element ? indexed.element->FirstChildElement()
                                                         : nullptr;
             child; child = child->NextSiblingElement())
        {
            indexed.children.push_back(child);
            // emplace leaves an existing key alone, so the first of several equal IDs wins. With
            // IDs 3, 5, 3 children holds three elements, while byID leads from 3 to the first of
            // them.
            indexed.byID.emplace(BKXmlElement::GetID(child), child);
        }
    }
    const int64_t index = m_pZip->Find("JRF.xml");
    // An encrypted entry is never marked, so another access cannot obtain its contents without
    // reading it with a password of its own. A writable archive is left out too, since its
    // document may still change.
    main->shareable = IsReadOnly() && index >= 0 && m_pZip->GetHeader(index, main->entry) &&
                      main->entry.encryptionMethod == kKavZipNoEncryption;
    Cache().main = std::move(main);
    return true;
}

// Hands out the document whether or not it is marked shareable; the decision is made by
// AdoptMainDocument on the receiving side. Null when the document cannot be parsed.
std::shared_ptr<const JRFxAccess::MainDocument> JRFxAccess::ShareMainDocument()
{
    return ParseMainDocument() ? Cache().main : nullptr;
}

// Saves unpacking and parsing JRF.xml when another access has already done so. False is no failure
// to report: the document is then parsed from this archive when first needed.
bool JRFxAccess::AdoptMainDocument(const std::shared_ptr<const MainDocument>& main)
{
    if (!main || !main->shareable || IsClosed() || !IsReadOnly())
        return false;
    const int64_t index = m_pZip->Find("JRF.xml");
    KavZipHeader header;
    if (index < 0 || !m_pZip->GetHeader(index, header))
        return false;
    const KavZipHeader& kept = main->entry;
    // Name, both sizes, compression method and CRC stand in for comparing the contents. The kept
    // entry needs no encryption test, because shareable already implies that it has none; this
    // archive's entry does.
    if (header.name != kept.name || header.size != kept.size ||
        header.compressedSize != kept.compressedSize ||
        header.compressionMethod != kept.compressionMethod || header.crc != kept.crc ||
        header.encryptionMethod != kKavZipNoEncryption)
        return false;
    Cache().main = main;
    return true;
}

// The pointer belongs to the cache, so it must not be kept beyond the next change or close. On
// failure error 1252 is chained, which keeps the reason recorded by the read beneath it.
const JRFxXmlDocument* JRFxAccess::MainDocumentFor(const BKString& location)
{
    if (ParseMainDocument())
        return &Cache().main->document;
    SetErrorChained(location, 1252, u"");
    return nullptr;
}

// chainRootError decides whether an error already held stays as the cause of a missing list or is
// replaced. A document that could not be read has been reported by MainDocumentFor by then.
const TiXmlElement* JRFxAccess::ReadMainList(const MainList& list, const BKString& location,
                                             bool chainRootError)
{
    if (!MainDocumentFor(location))
        return nullptr;
    const TiXmlElement* element = Cache().main->lists[list.slot].element;
    if (!element)
    {
        if (chainRootError)
            SetErrorChained(location, 1256, list.rootMissing);
        else
            SetError(location, 1256, list.rootMissing);
    }
    return element;
}

// Has two results for failure: 0 when the file is a JRFx file but its main document cannot be
// read, for instance with a wrong password, and -1 when the list itself cannot be had. A caller
// looping up to the count does nothing in either case.
int JRFxAccess::CountMainList(const MainList& list, const BKString& location)
{
    const BKString fileName = GetFileName();
    if (!fileName.IsEmpty())
    {
        MainCache& cache = Cache();
        // The test goes to the file on disk, so its answer is kept for repeated counts until the
        // cache is replaced. An archive without a file name skips the test and goes straight to
        // the list.
        if (cache.isJRFxFile < 0)
            cache.isJRFxFile = IsJRFxFile(fileName) ? 1 : 0;
        if (cache.isJRFxFile == 1 && !IsPasswordValid())
            return 0;
    }
    if (!ReadMainList(list, location, list.countChainsRootError))
        return -1;
    return int(Cache().main->lists[list.slot].children.size());
}

const TiXmlElement* JRFxAccess::MainListAt(const MainList& list, int index,
                                           const BKString& location)
{
    if (!ReadMainList(list, location, false))
        return nullptr;
    const MainDocument::List& cached = Cache().main->lists[list.slot];
    // The sign is tested before the cast, as a negative index would turn into a huge size_t. With
    // three children the indexes 0 to 2 are accepted.
    if (index >= 0 && size_t(index) < cached.children.size())
        return cached.children[size_t(index)];
    SetError(location, 1256, list.noneAtIndex, index);
    return nullptr;
}

// An ID that is not listed gives null without recording an error, unlike an index out of range in
// MainListAt. GetCaseSnapshot adds its own error for that case.
const TiXmlElement* JRFxAccess::MainListWithID(const MainList& list, int id,
                                               const BKString& location)
{
    if (!ReadMainList(list, location, false))
        return nullptr;
    const MainDocument::List& cached = Cache().main->lists[list.slot];
    const auto found = cached.byID.find(id);
    return found == cached.byID.end() ? nullptr : found->second;
}

int JRFxAccess::GetNumDatabases()
{
    return CountMainList(s_databaseList, BK_LOCATION("JRFxAccess::GetNumDatabases"));
}

bool JRFxAccess::GetDatabase(int index, DatabaseInfo& info)
{
    return FillFrom(MainListAt(s_databaseList, index, BK_LOCATION("JRFxAccess::GetDatabase")),
                    info);
}

bool JRFxAccess::GetDatabaseByID(int id, DatabaseInfo& info)
{
    return FillFrom(MainListWithID(s_databaseList, id, BK_LOCATION("JRFxAccess::GetDatabaseByID")),
                    info);
}

int JRFxAccess::GetNumCases()
{
    return CountMainList(s_caseList, BK_LOCATION("JRFxAccess::GetNumCases"));
}

bool JRFxAccess::GetCase(int index, CaseInfo& info)
{
    return FillFrom(MainListAt(s_caseList, index, BK_LOCATION("JRFxAccess::GetCase")), info);
}

bool JRFxAccess::GetCaseByID(int id, CaseInfo& info)
{
    return FillFrom(MainListWithID(s_caseList, id, BK_LOCATION("JRFxAccess::GetCaseByID")), info);
}

// Goes from the case ID to the case's folder, from there to its Case.xml, and from the <Snapshot>
// text to the image entry in the same folder.
bool JRFxAccess::GetCaseSnapshot(int caseID, BKRGBImage* image)
{
    const BKString location = BK_LOCATION("JRFxAccess::GetCaseSnapshot");
    CaseInfo info;
    if (!GetCaseByID(caseID, info))
        return SetErrorChained(location, 1251, u"");
    JRFxXmlDocument caseDocument(false);
    if (!ReadXmlFile(info.m_sDocument, &caseDocument))
        return SetErrorChained(location, 1256, u"Cannot read Case.xml (case ID %d)", caseID);
    const TiXmlElement* root = caseDocument.FindRootElement("Case");
    if (!root)
        return SetError(location, 1256, u"Invalid Case.xml file (case ID %d)", caseID);
    const TiXmlElement* snapshot = Child(root, "Snapshot");
    const BKString file = snapshot ? BKXmlElement::GetText(snapshot) : BKString(u"");
    // A case without a snapshot gives false with no error recorded here, which sets it apart from
    // a snapshot that is named but cannot be found or read.
    if (file.IsEmpty())
        return false;
    // The name in <Snapshot> is relative to the case folder: "Case7" and "view.png" give
    // "Case7\view.png".
    const BKString entry = info.m_sFolder + u'\\' + file;
    // Looked up before reading, so that a missing image reports 1257 and one that cannot be read
    // reports 1105.
    if (FindFile(entry) < 0)
        return SetErrorChained(location, 1257, u"Cannot find snapshot (case ID %d)", caseID);
    if (!ReadImage(entry, image))
        return SetErrorChained(location, 1105, u"Error reading snapshot (case ID %d)", caseID);
    return true;
}

// The configuration is filled as the elements are read, so after false it may hold a mixture of
// new and earlier values. A document without the <ViewportConfiguration> element gives false
// without an error of its own.
bool JRFxAccess::GetViewportConfiguration(ViewportConfiguration& config)
{
    const BKString location = BK_LOCATION("JRFxAccess::GetViewportConfiguration");
    const JRFxXmlDocument* document = MainDocumentFor(location);
    if (!document)
        return false;
    const TiXmlElement* layout = Child(MainRoot(*document), "ViewportConfiguration");
    if (!layout)
        return false;
    bool found = false;
    int vpcid = BKXmlElement::GetAttributeInt(layout, "VPCID", 0, &found);
    if (!found)
        return SetError(location, 1256, u"Could not find VPCID attribute");
    // Values outside 1 to 9 fall back to 1: both 0 and 12 become 1, while 9 is kept.
    config.m_iVPCID = vpcid < 1 || vpcid > 9 ? 1 : vpcid;
    // All four slots must be present, whatever VPCID says. They are read from the elements
    // AssignedCase0 to AssignedCase3 and SuperimposedCases0 to SuperimposedCases3.
    for (int n = 0; n < 4; ++n)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "AssignedCase%d", n);
        const TiXmlElement* assigned = Child(layout, name);
        if (!assigned)
            return SetError(location, 1256, u"Could not find XML elemenmt for assigned cases");
        const int caseID = BKXmlElement::GetAttributeInt(assigned, "CaseID", -1, &found);
        if (!found)
            return SetError(location, 1256, u"Could not find XML attribute for assigned case ID");
        // Anything below -1 is stored as -1, so a reader has one negative value to test for.
        config.m_aiAssignedCaseID[n] = caseID < -1 ? -1 : caseID;
        std::snprintf(name, sizeof(name), "SuperimposedCases%d", n);
        const TiXmlElement* superimposed = Child(layout, name);
        if (!superimposed)
            return SetError(location, 1256, u"Could not find XML element for superimposed cases");
        BKXmlElement::ReadIntList(superimposed, config.m_aSuperimposedCaseIDs[n]);
    }
    return true;
}

BKString JRFxAccess::GetCustomConfigurationItem(const BKString& key)
{
    const BKString location = BK_LOCATION("JRFxAccess::GetCustomConfigurationItem");
    const JRFxXmlDocument* document = MainDocumentFor(location);
    if (!document)
        return BKString(u"");
    // A blank key names no item (the element lookup would take it for any element).
    if (key.IsBlank())
        return BKString(u"");
    // No null checks are needed between the steps, since a lookup on a null element gives null
    // again. A missing root, a missing section and an unknown key thus all end in the empty text.
    const TiXmlElement* items = Child(MainRoot(*document), "CustomConfiguration");
    const TiXmlElement* item = BKXmlElement::FirstChildElement(items, BKXmlName(key));
    return item ? BKXmlElement::GetText(item) : BKString(u"");
}

// Each of the four pointers may be null when the caller does not want that answer. The result is
// true even for a closed archive, whose flags all come out false.
bool JRFxAccess::GetFileDetails(bool* compressed, bool* isSigned, bool* encrypted, bool* binary)
{
    bool isCompressed = false;
    bool isBinary = false;
    const int64_t count = IsClosed() ? 0 : m_pZip->GetCount();
    // Stops as soon as both flags are set, because further entries cannot change them. Entries
    // whose header cannot be read are passed over.
    for (int64_t i = 0; i < count && !(isCompressed && isBinary); ++i)
    {
        KavZipHeader header;
        if (!m_pZip->GetHeader(i, header))
            continue;
        // One entry smaller than its unpacked size is enough: 400 of 1000 bytes is 40 percent and
        // counts, 1000 of 1000 does not. An empty entry counts as compressed, and testing it first
        // avoids the division by zero.
        if (header.size == 0 || float(header.compressedSize) * 100.0f / float(header.size) < 100.0f)
            isCompressed = true;
        const size_t slash = header.name.rfind('\\');
        const std::string file =
            slash == std::string::npos ? header.name : header.name.substr(slash + 1);
        const size_t dot = file.rfind('.');
        // The dot must be followed by exactly three characters: "a.dat" matches with 5 - 1 = 4,
        // "a.data" does not.
        if (dot != std::string::npos && file.size() - dot == 4 &&
            BKString(file.substr(dot).c_str()).CompareNoCase(BKString(u".DAT")) == 0)
            isBinary = true;
    }
    BKString signature;
    // Tells whether a signature is stored, not whether it matches the contents;
    // CheckDigitalSignature compares them.
    const bool hasSignature = GetDigitalSignature(&signature) && !signature.IsEmpty();
    if (compressed)
        *compressed = isCompressed;
    if (isSigned)
        *isSigned = hasSignature;
    // Reports whether a password is set on the open archive, without looking at how the entries
    // are stored.
    if (encrypted)
        *encrypted = !IsClosed() && !m_pZip->GetPassword().empty();
    if (binary)
        *binary = isBinary;
    return true;
}

// Starts an entry that is collected in memory; nothing reaches the archive before CloseNewFile.
// One entry can be open at a time, and a second call fails and leaves the first one as it is.
bool JRFxAccess::OpenNewFile(const BKString& name)
{
    const BKString location = BK_LOCATION("JRFxAccess::OpenNewFile");
    if (IsClosed())
        return SetError(location, 1104, u"Archive is not open.");
    if (IsReadOnly())
        return SetError(location, 1254, u"");
    if (name.IsBlank())
        return SetError(location, 1103, u"");
    if (m_bNewFileOpen)
        return SetError(location, 1004, u"Another new entry is open: '%s'",
                        m_sNewFileName.GetText());
    m_sNewFileName = name;
    m_sNewFileBytes.clear();
    m_bNewFileOpen = true;
    return true;
}

// May be called repeatedly; the texts are joined in call order without anything between them. A
// failed call leaves the bytes collected so far unchanged.
bool JRFxAccess::WriteNewFile(const BKString& text)
{
    const BKString location = BK_LOCATION("JRFxAccess::WriteNewFile");
    if (!m_bNewFileOpen)
        return SetError(location, 1004, u"No new entry is open");
    int length = 0;
    char* utf8 = text.IsEmpty() ? nullptr : text.ToUTF8(&length);
    if (!text.IsEmpty() && !utf8)
        return false;
    try
    {
        // The converted length includes the terminating zero, which must not end up in the entry:
        // "ab" comes back with length 3 and two bytes are appended. The append may throw, so both
        // ways out release the converted text.
        m_sNewFileBytes.append(utf8 ? utf8 : "", length > 0 ? size_t(length - 1) : 0);
    }
    catch (const std::bad_alloc&)
    {
        delete[] utf8;
        return false;
    }
    delete[] utf8;
    return true;
}

bool JRFxAccess::CloseNewFile()
{
    const BKString location = BK_LOCATION("JRFxAccess::CloseNewFile");
    if (!m_bNewFileOpen)
        return SetError(location, 1004, u"No new entry is open");
    // The entry ends here even when the write below fails, so another can be opened afterwards.
    // The collected bytes are moved to a local string and released on return.
    m_bNewFileOpen = false;
    std::string bytes;
    bytes.swap(m_sNewFileBytes);
    return WriteDataRaw(m_sNewFileName, bytes.data(), bytes.size(), false);
}

// An entry is signed according to its folder: "Case7\Case.xml" is, "JRF.xml" at the top level is
// not. This exclusion is what allows the signature to be stored in JRF.xml without changing the
// digest it records.
bool JRFxAccess::IsSignedEntry(const BKString& name)
{
    const int slash = name.Find(u'\\', name.GetLength() - 1, false);
    if (slash < 0)
        return false;
    return HasSignedPrefix(StrippedUpper(name.Left(slash)));
}

namespace
{
// The entries unpacked together while the ones before them are digested: at most this many
// bytes at a time (at least one entry).
constexpr uint64_t kDigestWindow = uint64_t(16) << 20;

// What the signed entries may declare before they are unpacked: up to the floor whatever
// they hold, beyond it no more than the ratio to their packed bytes. Deflate packs a result
// array of zeros a thousandfold, but a whole model beside it stays far below the ratio; the
// digest takes about 1.5 s a GiB, so an archive of 10 MB is checked within a few seconds.
constexpr uint64_t kSignedFloor = uint64_t(1) << 30;
constexpr uint64_t kSignedRatio = 100;

// Stops at the largest value instead of wrapping round. A wrapped total of declared sizes would
// look small and pass the limit in CreateDigitalSignature.
uint64_t SaturatingAdd(uint64_t a, uint64_t b)
{
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

void Digest(BKODigitalSignature& digest, const uint8_t* bytes, uint64_t count)
{
    for (uint64_t done = 0; done < count;)
    {
        // Update takes its length as an int, so larger buffers are fed in pieces of at most 1 GiB:
        // 3 GiB makes three calls. The digest does not depend on where the pieces are cut.
        const uint64_t n = std::min<uint64_t>(count - done, uint64_t(1) << 30);
        digest.Update(bytes + done, int(n));
        done += n;
    }
}
} // namespace

// The digest covers the unpacked bytes of the signed entries in archive order, followed by
// m_sSignatureText. How the entries are packed does not matter, but their order does, so the
// parallel unpacking must never alter the order of feeding.
bool JRFxAccess::CreateDigitalSignature(BKString* signature)
{
    const BKString location = BK_LOCATION("JRFxAccess::CreateDigitalSignature");
    if (!signature)
        return SetError(location, 1004, u"");
    if (IsClosed())
        return SetError(location, 1104, u"Archive is not open.");
    // The digest runs over the signed entries in archive order on a thread of its own, while
    // the next entries are unpacked together on the worker threads; entries that cannot be
    // unpacked so (encrypted, bzip2, beyond the budget) are streamed into it in pieces.
    struct Entry
    {
        int64_t index = -1;
        uint64_t size = 0;
        bool together = false;
    };
    std::vector<Entry> entries;
    uint64_t declared = 0;
    uint64_t packed = 0;
    const int64_t count = m_pZip->GetCount();
    for (int64_t i = 0; i < count; ++i)
    {
        KavZipHeader header;
        if (!m_pZip->GetHeader(i, header))
            return SetLibraryError(location, m_pZip->IsOpen() ? 1253 : 1105);
        if (!IsSignedEntry(BKString(header.name.c_str())))
            continue;
        // Tested before any buffer is sized from the header, so an entry cannot claim memory far
        // beyond what its packed data could produce.
        if (!m_pZip->CanHoldDeclaredSize(i))
        {
            m_pZip->FailWith("Entry declares more bytes than its data can hold");
            return SetLibraryError(location, 1105);
        }
        declared = SaturatingAdd(declared, header.size);
        packed = SaturatingAdd(packed, header.compressedSize);
        Entry entry;
        entry.index = i;
        entry.size = header.size;
        // The entry is unpacked whole into a buffer when these three conditions hold; otherwise it
        // is streamed in its turn.
        entry.together = m_pZip->HasBoundedRatio(i) &&
                         header.encryptionMethod == kKavZipNoEncryption &&
                         header.size <= GetPrefetchBudget();
        entries.push_back(entry);
    }
    // Dividing the declared total avoids the overflow that multiplying the packed total could
    // cause. With 2 GiB declared, a hundredth is about 20 MiB: 10 MiB packed is refused, 30 MiB
    // passes.
    if (declared > kSignedFloor && declared / kSignedRatio > packed)
        return SetError(location, 1253,
                        u"The signed entries declare %llu bytes, more than %d times their %llu "
                        u"packed bytes, which no results reach: they are not unpacked to check "
                        u"the signature",
                        static_cast<unsigned long long>(declared), int(kSignedRatio),
                        static_cast<unsigned long long>(packed));

    // The buffers of a window, released once digested.
    struct Window
    {
        // The jobs hold plain pointers, and the window owns the buffers behind them. Taking a job
        // out of the vector does not free its buffer, so code that removes one has to pass the
        // buffer on or release it.
        std::vector<TogetherJob> jobs;
        ~Window()
        {
            for (TogetherJob& job : jobs)
                std::free(job.buffer);
        }
    };
    // Used by one thread at a time: either digester, or this thread after finishDigest has joined
    // it.
    BKODigitalSignature digest;
    std::thread digester;
    std::unique_ptr<Window> digesting;
    // Joins before releasing the window, as the thread is still reading its buffers. It must also
    // come before each return once a digest has been started, because destroying a joinable
    // std::thread terminates the program.
    const auto finishDigest = [&]
    {
        if (digester.joinable())
            digester.join();
        digesting.reset();
    };
    // Waits for the previous window first, which keeps the bytes in archive order and limits
    // memory to one window being digested and one being unpacked. The thread gets a plain pointer,
    // while digesting keeps the ownership until the join.
    const auto startDigest = [&](std::unique_ptr<Window> unpacked)
    {
        finishDigest();
        digesting = std::move(unpacked);
        digester = std::thread(
            [&digest, window = digesting.get()]
            {
                for (const TogetherJob& job : window->jobs)
                    Digest(digest, job.buffer, job.size);
            });
    };
    // Fed in pieces as it is unpacked, after everything before it: never held whole.
    const auto stream = [&](int64_t index)
    {
        finishDigest();
        return m_pZip->UnpackChunks(index,
                                    [&digest](const uint8_t* bytes, size_t n)
                                    {
                                        digest.Update(bytes, int(n));
                                        return true;
                                    });
    };
    for (size_t next = 0; next < entries.size();)
    {
        if (!entries[next].together)
        {
            if (!stream(entries[next].index))
                return SetLibraryError(location, m_pZip->IsOpen() ? 1253 : 1105);
            ++next;
            continue;
        }
        // Collects neighbouring entries while they fit the window. Sizes of 10, 5 and 4 MiB give a
        // window of the first two, as the third would make 19; an entry of 40 MiB gets a window to
        // itself through end == next.
        size_t end = next;
        uint64_t window = 0;
        while (end < entries.size() && entries[end].together &&
               (end == next || window + entries[end].size <= kDigestWindow))
            window += entries[end++].size;
        auto unpacked = std::make_unique<Window>();
        for (size_t k = next; k < end; ++k)
        {
            // At least one byte is requested for the buffer, so that an empty entry is not
            // mistaken for a failed allocation by the null test below.
            TogetherJob job;
            job.index = entries[k].index;
            job.size = entries[k].size;
            // Unfilled, so that the pages are left to the workers (a zero fill here would
            // fault them in on this thread), and in huge pages where the block is big.
            job.buffer = static_cast<uint8_t*>(
                BKMallocLarge(size_t(std::max<uint64_t>(job.size, 1))));
            // Handed to the window before the test, so that the buffers allocated so far are
            // released with it when this one fails.
            unpacked->jobs.push_back(std::move(job));
            if (!unpacked->jobs.back().buffer)
            {
                finishDigest();
                return SetAllocError(location);
            }
        }
        // The workers fill these buffers while digester may still be busy with the previous
        // window; the two share no buffers.
        UnpackTogether(unpacked->jobs);
        for (size_t k = 0; k < unpacked->jobs.size(); ++k)
        {
            const TogetherJob& job = unpacked->jobs[k];
            if (!job.handled)
            {
                // Unpacked in order with the ones before it digested first.
                auto before = std::make_unique<Window>();
                // The finished jobs move to a window of their own, and exchange leaves empty jobs
                // behind so that no buffer has two owners. Their digest has to finish before the
                // unhandled entry is streamed, which stream sees to.
                for (size_t j = 0; j < k; ++j)
                    before->jobs.push_back(std::exchange(unpacked->jobs[j], TogetherJob()));
                startDigest(std::move(before));
                if (!stream(job.index))
                    return SetLibraryError(location, m_pZip->IsOpen() ? 1253 : 1105);
                std::free(unpacked->jobs[k].buffer);
                // The remaining jobs move to the front, and k wraps from its largest value to 0 at
                // the next step. If job 2 of five was not handled, 0 and 1 are digested, 2 is
                // streamed, and 3 and 4 are examined again as 0 and 1.
                unpacked->jobs.erase(unpacked->jobs.begin(), unpacked->jobs.begin() + k + 1);
                k = size_t(-1);
                continue;
            }
            if (!job.ok)
            {
                finishDigest();
                // The job's message is passed to the archive first, so that the error recorded
                // next can report the worker's reason.
                m_pZip->FailWith(job.error);
                return SetLibraryError(location, 1105);
            }
        }
        // What is left in the window is handled and unpacked without error. It is digested in the
        // background while the loop goes on to the next entries.
        startDigest(std::move(unpacked));
        next = end;
    }
    // The last window may still be in progress, and GetDigest must not read the state before it is
    // complete.
    finishDigest();
    *signature = digest.GetDigest(m_sSignatureText);
    return true;
}

// Requires that the folder of each listed database and case falls under the signed prefixes. The
// digest leaves other folders out, so a matching digest would say nothing about data listed there.
bool JRFxAccess::AreListedFoldersSigned()
{
    const JRFxXmlDocument* document = ParseMainDocument() ? &Cache().main->document : nullptr;
    if (!document)
        return false;
    for (const TiXmlElement* list : {document->GetDatabasesElement(), document->GetCasesElement()})
    {
        if (!list)
            continue;
        for (const TiXmlElement* element = list->FirstChildElement(); element;
             element = element->NextSiblingElement())
        {
            const BKString folder =
                BKXmlElement::GetAttributeString(element, "Folder", BKString(u""));
            // A missing or empty Folder attribute has no signed prefix and gives false as well; a
            // missing list is simply skipped above.
            if (!HasSignedPrefix(StrippedUpper(folder)))
                return false;
        }
    }
    return true;
}

// False covers a mismatch, an unsigned archive and a failure to read alike; the recorded error
// helps to tell the last one apart. The stored text is tested for emptiness, since
// GetDigitalSignature succeeds without one.
bool JRFxAccess::CheckDigitalSignature()
{
    BKString created;
    BKString stored;
    if (!CreateDigitalSignature(&created) || !GetDigitalSignature(&stored))
        return false;
    return !stored.IsEmpty() && created == stored && AreListedFoldersSigned();
}

bool JRFxAccess::StoreDigitalSignature(const BKString& signature)
{
    const BKString location = BK_LOCATION("JRFxAccess::StoreDigitalSignature");
    // Reads a fresh copy to edit instead of using the cached document, which is const and may be
    // shared with other accesses.
    JRFxXmlDocument document(false);
    if (!ReadMainDocument(document))
        return SetErrorChained(location, 1252, u"");
    TiXmlNode* jrf = document.FirstChild("JRF");
    TiXmlNode* info = jrf ? jrf->FirstChild("FileInfo") : nullptr;
    TiXmlNode* node = info ? info->FirstChild("DigitalSignature") : nullptr;
    TiXmlElement* element = node ? node->ToElement() : nullptr;
    // The element must already exist in the document, even if empty; it is not added here.
    if (!element)
        return SetError(location, 1256, u"<DigitalSignature> not found in main document.");
    BKString copy(signature);
    const char* text = copy.GetAscii();
    TiXmlNode* first = element->FirstChild();
    // Existing text is replaced, otherwise a text node is added at the end. LinkEndChild takes
    // over the node, so it is not deleted here.
    if (first && first->ToText())
    {
        first->SetValue(text ? text : "");
    }
    else
    {
        TiXmlText* node = new (std::nothrow) TiXmlText(text ? text : "");
        if (!node)
            return SetAllocError(location);
        element->LinkEndChild(node);
    }
    if (!WriteMainDocument(document))
        return SetErrorChained(location, 1106,
                               u"Could not write main document with new digital signature.");
    return true;
}

// The result for an archive that signs on close tells whether it was reopened, digested and given
// its signature. An archive already closed gives true, so a repeated call, such as the
// destructor's, does nothing.
bool JRFxAccess::Close()
{
    if (IsClosed())
        return true;
    if (IsReadOnly() || !m_bSignOnClose)
        return BKZipArchive::Close();
    // The signature covers what the closed archive holds, so it is written first, then
    // opened again with the same password (a close wipes it) to be signed.
    std::string password = m_pZip->GetPassword();
    BKZipArchive::Close();
    const bool reopened = Reopen();
    if (reopened)
    {
        // Set before any entry is read again, since both the digest and the main document may need
        // it.
        m_pZip->SetPassword(password);
        NoteChange();
    }
    // explicit_bzero is used because a plain memset just before the string is destroyed could be
    // optimised away, leaving the password in freed memory.
    if (!password.empty())
        explicit_bzero(password.data(), password.size());
    BKString signature;
    const bool signedOk =
        reopened && CreateDigitalSignature(&signature) && StoreDigitalSignature(signature);
    // Calls the base class directly, as this class's own Close would start signing again. It also
    // runs when signing failed, so the archive ends up closed either way.
    BKZipArchive::Close();
    return signedOk;
}
