// Opening a result file into the data manager and the lists of what it holds: the
// loaded-file record, the databases, the cases with their snapshots, and per case the parts
// and element sets.
#include "XKApplication.h"

#include "BKODataInterface.h"
#include "BKODataInterfaceJRF.h"
#include "BKODataInterfaceJRFx.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKODisplayServices.h"
#include "BKOFile.h"
#include "BKOFrame.h"
#include "BKOFrameSet.h"
#include "BKOInfoHandler.h"
#include "BKOJRFMiscBlocks.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOMetaData.h"
#include "BKOPart.h"
#include "BKOQRGBImage.h"
#include "BKOQString.h"
#include "JRFVsParser.h"
#include "XKStatusBar.h"
#include "XKUIHintManager.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace
{
// The snapshot as a Qt image scaled into the snapshot box; null when there is none.
QImage SnapshotImage(const BKQRGBImage& image)
{
    QImage picture;
    if (!image.ToQImage(picture) || picture.isNull())
        return QImage();
    return picture.scaled(XKApplication::s_iSnapshotWidth, XKApplication::s_iSnapshotHeight,
                          Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The first texture block of the parsed file when it is a snapshot; later snapshot blocks
// do not count.
QImage JrfSnapshot(JRFParser& parser)
{
    auto* block = dynamic_cast<JRFTextureBlock*>(parser.GetBlock(JRF_TEXTURES, 0));
    if (!block || block->GetCategory() != 1 || !block->ReadBlock() || !block->GetPixels())
        return QImage();
    BKQRGBImage image;
    if (!image.SetRGBData(block->GetPixels(), block->GetWidth(), block->GetHeight()))
        return QImage();
    return SnapshotImage(image);
}
} // namespace

bool XKApplication::openFile(const BKString& fileName, JRFxAccess::ViewportConfiguration& viewports,
                             unsigned char (&openFlags)[2])
{
    m_bOpenCancelled = false;
    if (fileName.IsBlank())
        return false;
    closeFile();
    // What a failed open read stays out of the lists: the file is closed again.
    if (openByInterface(fileName, viewports, openFlags) && readCaseList())
        return true;
    closeFile();
    return false;
}

bool XKApplication::openByInterface(const BKString& fileName,
                                    JRFxAccess::ViewportConfiguration& viewports,
                                    unsigned char (&openFlags)[2])
{
    const QString name = BKQToQString(fileName);
    // The readers open the file once each while they detect its type: a named pipe would
    // give its data to the first and leave the next waiting for a writer, so only regular
    // files go that far, and a file that cannot be read is told by its cause.
    // The name is the system's bytes (Qt's own file names would lose those that are no UTF-8).
    std::string path;
    struct stat status;
    if (!BKFileSystemName(fileName, path) || stat(path.c_str(), &status) != 0)
    {
        showErrorMessage(tr("Unable to open file '%1'\nThe file does not exist.").arg(name));
        return false;
    }
    if (!S_ISREG(status.st_mode))
    {
        showErrorMessage(tr("'%1' is not a regular file.").arg(name));
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        showErrorMessage(tr("Unable to open file '%1'\n%2.")
                             .arg(name, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    ::close(fd);
    BKKavrioAPIInstance* instance = GetKavrioAPIInstance();
    BKDataManager* manager = instance ? instance->GetDataManager() : nullptr;
    const int type = manager ? manager->DetectInterfaceTypeForFile(fileName) : 0;
    if (type == s_iJrfReaderType)
        return openJrfFile(fileName);
    if (type == s_iJrfxReaderType)
        return openJrfxFile(fileName, viewports, openFlags);
    showErrorMessage(tr("Unable to determine interface type for file\n'%1'\n\nThis "
                        "application supports JRF Vessa and JRFx Vessa files.")
                         .arg(name));
    return false;
}

bool XKApplication::openJrfFile(const BKString& fileName)
{
    XKProgressScope scope;
    BKKavrioAPIInstance* instance = GetKavrioAPIInstance();
    BKDataManager* manager = instance ? instance->GetDataManager() : nullptr;
    if (!manager)
        return false;
    manager->DeleteAllDatabases();
    const int type = manager->DetectInterfaceTypeForFile(fileName);
    BKProgress::Message(scope.progress(), BKQFromQString(tr("Reading JRF 1.x file...")));
    BKDatabase* database = manager->AddCreateDatabaseFromFile(fileName, -1, type);
    BKErrorBase* holder = database ? static_cast<BKErrorBase*>(database) : manager;
    const bool opened = database && database->Open(scope.progress());
    if (opened)
        return true;

    BKError error;
    if (!holder->GetError(error, false))
        return false;
    QApplication::restoreOverrideCursor();
    switch (error.GetCode())
    {
    case 1201:
        showErrorMessage(tr("Invalid JRF file format.\n\nIf the file was exported from Kavrio "
                            "Ordal, please make sure that \"Format\" is set to \"Vessa\".\n\nIf "
                            "the file was exported from other applications, please contact the "
                            "application vendor."));
        holder->ClearError();
        break;
    case 1202:
        showErrorMessage(tr("The JRF file requires a newer version of this program.\n\nSee the "
                            "About Box and contact the software vendor."));
        holder->ClearError();
        break;
    default:
        showLibraryErrorMessage(*holder,
                                tr("General error while opening the JRF file.\n\nPlease make "
                                   "sure the file had not been corrupted during export or file "
                                   "transfer.\n\nContact the software vendor if the problem "
                                   "persists."));
        break;
    }
    return false;
}

void XKApplication::clearCaseList()
{
    m_mapCases.clear();
    m_mapDatabases.clear();
    m_fileDateTime = QDateTime();
    m_strVendorAppName.clear();
    m_strVendorName.clear();
    m_mapCasePartLists.clear();
    m_mapCaseSetLists.clear();
}

bool XKApplication::readCaseList()
{
    clearCaseList();
    BKKavrioAPIInstance* instance = GetKavrioAPIInstance();
    BKDataManager* manager = instance ? instance->GetDataManager() : nullptr;
    BKDatabase* database =
        manager && manager->GetNumDatabases() > 0 ? manager->GetDatabase(0) : nullptr;
    BKDataInterface* reader = database ? database->GetInterface() : nullptr;
    const int type = reader ? reader->GetType() : 0;
    if (type == s_iJrfReaderType && dynamic_cast<BKDataJRFInterface*>(reader))
        return readJrfCaseList(*database);
    if (type == s_iJrfxReaderType)
        if (auto* jrfx = dynamic_cast<BKDataJRFxInterface*>(reader))
            return readJrfxCaseList(*jrfx);
    return false;
}

void XKApplication::selectHints(int vendorID, int overrideInputID)
{
    XKUIHintManager* hints = XKUIHintManager::instance();
    hints->setCurrentMediaId(vendorID);
    hints->setCurrentInputId(vendorID);
    // An override of the file opened before does not outlive it.
    hints->setInputOverride(false, -1);
    if (overrideInputID != -1)
        hints->setInputOverride(true, overrideInputID);
    if (m_pHintsTarget)
        m_pHintsTarget->applyHints();
}

bool XKApplication::readJrfxCaseList(BKDataJRFxInterface& reader)
{
    JRFxAccess::ExportDate date;
    if (reader.GetExportDate(date))
        m_fileDateTime = QDateTime(QDate(date.m_iYear, date.m_iMonth, date.m_iDay),
                                   QTime(date.m_iHour, date.m_iMinute, date.m_iSecond));
    BKString text;
    if (reader.GetVendorAppName(text))
        m_strVendorAppName = BKQToQString(text);
    if (reader.GetVendorName(text))
        m_strVendorName = BKQToQString(text);
    const BKString overrideText =
        reader.GetCustomConfigurationItem(BKString(u"KavPrimOverrideInputID"));
    selectHints(reader.GetVendorID(), overrideText.IsBlank() ? -1 : overrideText.ToInt(-1));
    // What the getters recorded while reading optional items is no reason to fail below.
    reader.ClearError();

    bool databasesRead = true;
    const int numDatabases = reader.GetNumDatabases();
    for (int i = 0; i < numDatabases; ++i)
    {
        JRFxAccess::DatabaseInfo info;
        if (!reader.GetDatabase(i, info))
        {
            showErrorMessage(
                tr("Error reading database information from JRFx file. (DB Idx %1)").arg(i));
            databasesRead = false;
            break;
        }
        // The first record of an ID is the database opened under it.
        if (m_mapDatabases.contains(info.m_iID))
            continue;
        XKDatabaseInfo record;
        record.m_iDatabaseID = info.m_iID;
        record.m_strName = BKQToQString(info.m_sName);
        m_mapDatabases.insert(record.m_iDatabaseID, record);
    }
    if (numDatabases < 1)
    {
        showErrorMessage(tr("The supplied JRFx file does not contain any databases. It is "
                            "either corrupted or simply empty."));
        databasesRead = false;
    }

    bool casesRead = true;
    const int numCases = reader.GetNumCases();
    if (numCases < 1)
    {
        showErrorMessage(tr("The supplied JRFx file does not contain any cases. It is either "
                            "corrupted or simply empty."));
        casesRead = false;
    }
    for (int i = 0; databasesRead && casesRead && i < numCases; ++i)
    {
        JRFxAccess::CaseInfo info;
        if (!reader.GetCase(i, info))
        {
            showErrorMessage(
                tr("Error reading case information from JRFx file. (Case Idx %1)").arg(i));
            casesRead = false;
            break;
        }
        XKCaseInfo entry;
        BKString description;
        if (!reader.GetCaseDescription(info.m_iID, description))
        {
            // A description that cannot be read costs the case its description, not the file.
            reader.ClearError();
            if (BKInfoHandler* handler = GetKavrioAPIInstance()->GetInfoHandler())
                handler->Output(BKInfoHandler::WARNING,
                                BKQFromQString(tr("The description of case %1 could not be read; "
                                                  "the case is shown without it.")
                                                   .arg(info.m_iID)));
            description = BKString();
        }
        BKQRGBImage snapshot;
        if (reader.GetCaseSnapshot(info.m_iID, snapshot))
            entry.m_snapshot = SnapshotImage(snapshot);
        else if (reader.HasError())
        {
            showLibraryWarningMessage(
                reader, tr("Error reading case snapshot image. (Case Idx %1)").arg(i));
            casesRead = false;
            break;
        }
        entry.m_strName = BKQToQString(info.m_sName);
        entry.m_strDescription = BKQToQString(description);
        entry.m_iCaseID = info.m_iID;
        entry.m_iDatabaseID = info.m_iDatabaseID;
        m_mapCases.insert(entry.m_iCaseID, entry);
    }
    return databasesRead && casesRead;
}

bool XKApplication::readCaseProperties(BKDataInterface* reader, int caseID,
                                       BKPropertyGroupAPI& group)
{
    const int type = reader ? reader->GetType() : 0;
    // Only this read's own error counts: an earlier operation (a precomputed item the frame
    // computed instead) may have left one in the reader.
    if (reader)
        reader->ClearError();
    // A JRF file without settings blocks shows the library's defaults.
    if (type == s_iJrfReaderType)
        return reader->GetProperties(&group) || !reader->HasError();
    if (type == s_iJrfxReaderType)
        if (auto* jrfx = dynamic_cast<BKDataJRFxInterface*>(reader))
            return jrfx->GetCaseProperties(caseID, &group);
    return true;
}

QStringList XKApplication::resultFilePatterns() const
{
    QStringList patterns;
    BKKavrioAPIInstance* instance = GetKavrioAPIInstance();
    BKDataManager* manager = instance ? instance->GetDataManager() : nullptr;
    const BKDataInterfaceDirectory* readers = manager ? manager->GetInterfaceDirectory() : nullptr;
    for (int i = 0; readers && i < readers->GetNumFactories(); ++i)
        if (BKDataInterfaceFactory* factory = readers->GetFactory(i))
        {
            // A filter may list several patterns, separated by blanks or semicolons.
            const QString filter = BKQToQString(factory->GetFileTypeInfo().m_sFileFilter);
            for (const QString& pattern :
                 filter.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts))
                if (!patterns.contains(pattern, Qt::CaseInsensitive))
                    patterns.append(pattern);
        }
    return patterns;
}

QString XKApplication::resultFileFilter() const
{
    // The newest format first in the name ("JRFx/JRF"), the patterns in registration order.
    QStringList names;
    BKKavrioAPIInstance* instance = GetKavrioAPIInstance();
    BKDataManager* manager = instance ? instance->GetDataManager() : nullptr;
    const BKDataInterfaceDirectory* readers = manager ? manager->GetInterfaceDirectory() : nullptr;
    for (int i = 0; readers && i < readers->GetNumFactories(); ++i)
        if (BKDataInterfaceFactory* factory = readers->GetFactory(i))
            names.prepend(BKQToQString(factory->GetFileTypeInfo().m_sTypeName));
    return tr("%1 files (%2)")
        .arg(names.join(QLatin1Char('/')), resultFilePatterns().join(QLatin1Char(' ')));
}

bool XKApplication::isResultFileName(const QString& fileName) const
{
    for (const QString& pattern : resultFilePatterns())
    {
        const QRegularExpression match(
            QRegularExpression::anchoredPattern(
                QRegularExpression::wildcardToRegularExpression(pattern)),
            QRegularExpression::CaseInsensitiveOption);
        if (match.match(QFileInfo(fileName).fileName()).hasMatch())
            return true;
    }
    return false;
}

bool XKApplication::readJrfCaseList(BKDatabase& database)
{
    const BKStringArray& files = database.GetFileNames();
    const BKString fileName = files.GetCount() > 0 ? files[0] : BKString();
    BKInfoHandler* info = GetKavrioAPIInstance()->GetInfoHandler();
    // Parsed once more for what the reader does not keep: the vendor and the snapshot.
    JRFVsParserJRF parser(info, fileName);
    {
        XKProgressScope scope;
        if (!parser.ParseFile(scope.progress()))
        {
            if (parser.HasError())
                showLibraryErrorMessage(parser, tr("Failed to parse JRF Vessa file."));
            else
                showErrorMessage(tr("Unknown error while parsing JRF Vessa file."));
            return false;
        }
    }
    selectHints(parser.GetVendorID());

    // A JRF file names no exporting application or vendor.
    m_strVendorAppName.clear();
    m_strVendorName.clear();
    std::string path;
    struct stat status;
    if (BKFileSystemName(fileName, path) && stat(path.c_str(), &status) == 0)
        m_fileDateTime = QDateTime::fromMSecsSinceEpoch(qint64(status.st_mtim.tv_sec) * 1000 +
                                                        status.st_mtim.tv_nsec / 1000000);

    XKCaseInfo entry;
    entry.m_snapshot = JrfSnapshot(parser);
    const BKDatabaseMetaData* meta = database.GetMetaData();
    entry.m_strName = meta && !meta->m_sFileDetails.IsEmpty()
                          ? BKQToQString(meta->m_sFileDetails)
                          : BKQToQString(BKString::GetFileName(fileName, false));
    entry.m_iCaseID = entry.m_iDatabaseID = database.GetID();
    m_mapCases.insert(entry.m_iCaseID, entry);
    XKDatabaseInfo record;
    record.m_iDatabaseID = database.GetID();
    m_mapDatabases.insert(record.m_iDatabaseID, record);
    return true;
}

void XKApplication::closeFile()
{
    if (BKKavrioAPIInstance* instance = GetKavrioAPIInstance())
    {
        if (BKDataManager* manager = instance->GetDataManager())
            manager->DeleteAllDatabases();
        if (BKDisplayManagerServices* display = instance->GetDisplayManager())
            display->Clear();
    }
    clearCaseList();
}

const XKCaseInfo& XKApplication::caseInfo(int caseID, bool& found) const
{
    auto it = m_mapCases.constFind(caseID);
    found = it != m_mapCases.constEnd();
    return found ? *it : m_defaultCase;
}

void XKApplication::setCaseFailedToShow(int caseID)
{
    auto it = m_mapCases.find(caseID);
    if (it != m_mapCases.end())
        it->m_bFailedToShow = true;
}

const XKDatabaseInfo& XKApplication::databaseInfo(int databaseID, bool& found) const
{
    auto it = m_mapDatabases.constFind(databaseID);
    found = it != m_mapDatabases.constEnd();
    return found ? *it : m_defaultDatabase;
}

bool XKApplication::nextCaseInfo(int caseID, XKCaseInfo& info) const
{
    info = XKCaseInfo();
    if (m_mapCases.isEmpty() || caseID < 0)
        return false;
    auto it = m_mapCases.constFind(caseID);
    if (it == m_mapCases.constEnd() || ++it == m_mapCases.constEnd())
        return false;
    info = *it;
    return true;
}

bool XKApplication::previousCaseInfo(int caseID, XKCaseInfo& info) const
{
    info = XKCaseInfo();
    if (m_mapCases.isEmpty() || caseID < 0)
        return false;
    auto it = m_mapCases.constFind(caseID);
    if (it == m_mapCases.constEnd() || it == m_mapCases.constBegin())
        return false;
    info = *--it;
    return true;
}

const BKFrameSet* XKApplication::findFrameSet(int id) const
{
    BKKavrioAPIInstance* instance = GetKavrioAPIInstance();
    const BKDisplayManagerServices* display = instance ? instance->GetDisplayManager() : nullptr;
    if (!display)
        return nullptr;
    for (int i = 0; i < display->GetNumFrameSets(); ++i)
    {
        const auto* frameSet = dynamic_cast<const BKFrameSet*>(display->GetFrameSetUsage(i));
        if (frameSet && frameSet->GetID() == id)
            return frameSet;
    }
    return nullptr;
}

namespace
{
// The case's list from the cache, else built by fill(frame set, metadata, case, list) from
// the case's frame set once that exists; the empty list with found false before that and
// for a case the file does not hold.
template <typename Entry, typename FindFrameSet, typename Fill>
const QVector<Entry>& CachedCaseList(int caseID, bool& found, const QMap<int, XKCaseInfo>& cases,
                                     QMap<int, QVector<Entry>>& lists, const QVector<Entry>& empty,
                                     FindFrameSet findFrameSet, Fill fill)
{
    found = false;
    auto caseIt = cases.constFind(caseID);
    if (caseIt == cases.constEnd())
        return empty;
    auto cached = lists.find(caseID);
    if (cached == lists.end())
    {
        const BKFrameSet* frameSet = findFrameSet(caseID);
        if (!frameSet)
            return empty;
        cached = lists.insert(caseID, {});
        const BKDatabase* database = frameSet->GetDatabase();
        fill(*frameSet, database ? database->GetMetaData() : nullptr, *caseIt, *cached);
    }
    found = true;
    return *cached;
}

// The first part of the frames, in order, with each part id: one pass over the frames
// instead of a search of them per part id.
std::unordered_map<int, const BKPart*> FirstShownParts(const BKFrameSet& frameSet)
{
    std::unordered_map<int, const BKPart*> first;
    for (int f = 0; f < frameSet.GetNumFrames(); ++f)
    {
        const BKFrame* frame = frameSet.GetFrame(f);
        for (int p = 0; frame && p < frame->GetNumParts(); ++p)
            if (const BKPart* part = frame->GetPart(p))
                first.emplace(part->GetIDs().pair.second, part);
    }
    return first;
}
} // namespace

const QVector<XKPartListEntry>& XKApplication::casePartList(int caseID, bool& found)
{
    auto fill = [](const BKFrameSet& frameSet, const BKDatabaseMetaData* meta,
                   const XKCaseInfo& caseInfo, QVector<XKPartListEntry>& list)
    {
        const std::unordered_map<int, const BKPart*> shownParts = FirstShownParts(frameSet);
        for (int a = 0; a < frameSet.GetNumPartAttributes(); ++a)
        {
            int partID = -1;
            if (const BKFrameSetPartAttributes* attributes = frameSet.GetPartAttributes(a))
                attributes->GetPartIDs(&partID, nullptr);
            const auto shown = shownParts.find(partID);
            if (shown == shownParts.end())
                continue;
            const BKIntPair& ids = shown->second->GetIDs().pair;
            XKPartListEntry entry;
            if (const BKDataFEMPartInfo* info = meta ? meta->GetPartInfo(ids) : nullptr)
            {
                entry.m_strName = BKQToQString(info->m_sName);
                entry.m_strDescription = BKQToQString(info->m_sDescription);
            }
            else
                // Still offered to the settings panel, under its id.
                entry.m_strName = tr("Part %1").arg(partID);
            entry.m_iCaseID = caseInfo.m_iCaseID;
            entry.m_iDatabaseID = caseInfo.m_iDatabaseID;
            entry.m_partKey = BKPartKey(-1, -1, ids.first, partID);
            list.append(entry);
        }
    };
    return CachedCaseList(
        caseID, found, m_mapCases, m_mapCasePartLists, m_emptyPartList,
        [this](int id) { return findFrameSet(id); }, fill);
}

const QVector<XKSetListEntry>& XKApplication::caseSetList(int caseID, bool& found)
{
    auto fill = [](const BKFrameSet&, const BKDatabaseMetaData* meta, const XKCaseInfo& caseInfo,
                   QVector<XKSetListEntry>& list)
    {
        for (int i = 0; meta && i < meta->m_apSetInfo.GetCount(); ++i)
        {
            const BKDataSetInfo* info = meta->m_apSetInfo.Get(i);
            if (!info)
                continue;
            XKSetListEntry entry;
            entry.m_strName = BKQToQString(info->m_sName);
            entry.m_strDescription = BKQToQString(info->m_sDescription);
            entry.m_iCaseID = caseInfo.m_iCaseID;
            entry.m_iDatabaseID = caseInfo.m_iDatabaseID;
            entry.m_iSetID = info->m_iID;
            list.append(entry);
        }
    };
    return CachedCaseList(
        caseID, found, m_mapCases, m_mapCaseSetLists, m_emptySetList,
        [this](int id) { return findFrameSet(id); }, fill);
}
