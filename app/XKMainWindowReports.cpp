// The report commands of the main window: the report a loaded file carries, unpacked into a
// folder for showing or exporting.
#include "XKMainWindow.h"

#include "BKODataInterfaceJRFx.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOQString.h"
#include "XKApplication.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char* const s_strReportFileItem = "Marlo_ReportFile";
// Auxiliary files are numbered from 0; the first missing or empty item ends the list.
const char* const s_strAuxFileItem = "Marlo_AuxFile%03d";
const int s_iMaxAuxFiles = 1000;
const char* const s_strReportFolder = "UserData/";

// A report file name may hold "/" folders, but it must stay inside the folder it is
// unpacked into: every part non-empty, not "." or "..", without "\" or control characters.
bool IsSafeReportName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (const QString& part : name.split(QLatin1Char('/')))
    {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
        for (const QChar c : part)
            if (c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
                return false;
    }
    return true;
}

// The folder a report's files are written into, made below folder when the name holds
// folders. Empty when it cannot be made or does not lie inside folder (a link on the way).
QString MakeParentFolder(const QString& folder, const QString& name)
{
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return folder;
    const QString parent = folder + QLatin1Char('/') + name.left(slash);
    if (!QDir().mkpath(parent))
        return QString();
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString made = QFileInfo(parent).canonicalFilePath();
    if (root.isEmpty() || !made.startsWith(root + QLatin1Char('/')))
        return QString();
    return parent;
}

// The file at path opened for writing anew: a link there, or anything but a regular file
// (a folder, a pipe, a device), is refused and left as it is. -1 on failure.
int OpenReportFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd =
        ::open(native.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ftruncate(fd, 0) != 0 ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t count)
{
    while (count)
    {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        count -= size_t(written);
    }
    return true;
}

// Folders for shown reports go to TEMP, else TMPDIR, else the system's temporary folder.
QString TemporaryBase()
{
    for (const char* variable : {"TEMP", "TMPDIR"})
    {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return QDir::tempPath();
}

// A new folder only this user may enter, directly in base; empty on failure.
QString MakeTemporaryFolder(const QString& base)
{
    QByteArray path = QFile::encodeName(base + QStringLiteral("/XKXXXXXX"));
    if (!::mkdtemp(path.data()))
        return QString();
    return QFile::decodeName(path);
}
} // namespace

XKReportFolders::~XKReportFolders()
{
    for (int i = 0; i < m_astrFolders.GetCount(); ++i)
    {
        const QString folder = BKQToQString(m_astrFolders[i]);
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    }
}

void XKReportFolders::add(const BKString& folder)
{
    m_astrFolders.SetGrow(m_astrFolders.GetCount(), folder);
}

bool XKMainWindow::unpackReport(const BKString& folder, BKString* reportName, uint64_t budget)
{
    XKApplication* app = XKApplication::instance();
    BKKavrioAPIInstance* instance = app ? app->GetKavrioAPIInstance() : nullptr;
    BKDataManager* data = instance ? instance->GetDataManager() : nullptr;
    if (!data || data->GetNumDatabases() == 0)
        return false;
    BKDatabase* database = data->GetDatabase(0);
    auto* reader =
        database ? dynamic_cast<BKDataJRFxInterface*>(database->GetInterface()) : nullptr;
    JRFxAccess* access = reader ? reader->GetAccess() : nullptr;
    const BKString report =
        reader ? reader->GetCustomConfigurationItem(BKString(s_strReportFileItem)) : BKString();
    if (access && !report.IsEmpty())
    {
        if (folder.IsEmpty())
            return true;
        QStringList names(BKQToQString(report));
        for (int i = 0; i < s_iMaxAuxFiles; ++i)
        {
            const BKString aux =
                reader->GetCustomConfigurationItem(BKString::Formatted(s_strAuxFileItem, i));
            if (aux.IsEmpty())
                break;
            names << BKQToQString(aux);
        }
        // A file named twice is written once.
        names.removeDuplicates();
        uint64_t written = 0;
        if (reportName)
            *reportName = report;
        const QString target = BKQToQString(folder);
        bool readAll = true;
        for (const QString& name : names)
        {
            // Each entry is read on its own: an earlier failure, recorded in the archive or
            // closing it, must not fail the entries after it.
            access->ClearError();
            if (access->IsClosed())
                reader->OpenFile();
            const BKString entry = BKQFromQString(QLatin1String(s_strReportFolder) + name);
            uint64_t declared = 0;
            if (!IsSafeReportName(name) || !access->GetDeclaredSize(entry, declared) ||
                declared > budget - written)
            {
                readAll = false;
                continue;
            }
            // A file that cannot be written is left out; the others still are.
            const QString parent = MakeParentFolder(target, name);
            const QString path = parent + QLatin1Char('/') + QFileInfo(name).fileName();
            const int fd = parent.isEmpty() ? -1 : OpenReportFile(path);
            if (fd < 0)
                continue;
            // Streamed to the file as it is unpacked; a damaged entry leaves no file.
            bool writeFailed = false;
            const bool read = access->ReadDataPieces(entry,
                                                     [&](const uint8_t* bytes, size_t count)
                                                     {
                                                         writeFailed = !WriteAll(fd, bytes, count);
                                                         return !writeFailed;
                                                     });
            ::close(fd);
            written += declared;
            if (!read && !writeFailed)
            {
                QFile::remove(path);
                readAll = false;
            }
        }
        if (readAll)
            return true;
    }
    if (!folder.IsEmpty())
        XKApplication::showWarningMessage(
            tr("Unable to find Marlo report in file.\nPlease contact the application vendor if the "
               "problem persists."));
    return false;
}

void XKMainWindow::slotFileShowMarloReport()
{
    const QString folder = MakeTemporaryFolder(TemporaryBase());
    if (folder.isEmpty())
    {
        XKApplication::showErrorMessage(
            tr("Could not show MARLO report in browser.\nCould not create a temporary directory."));
        return;
    }
    m_astrTempFolders.add(BKQFromQString(folder));
    BKString reportName;
    if (!unpackReport(BKQFromQString(folder), &reportName))
    {
        XKApplication::showErrorMessage(
            tr("Could not show MARLO report in browser.\nFailed writing files to temporary "
               "directory."));
        return;
    }
    const QString url =
        QUrl::fromLocalFile(folder + QLatin1Char('/') + BKQToQString(reportName)).toString();
    QString browser = qEnvironmentVariable("marlo_browser");
    if (browser.isEmpty())
    {
        if (!QDesktopServices::openUrl(QUrl(url)))
            XKApplication::showErrorMessage(
                tr("Could not show MARLO report in browser.\nEnvironment variable 'marlo_browser' "
                   "undefined and\nthe shell failed to execute."));
        return;
    }
    browser.remove(QLatin1Char('"'));
    const QString commandLine = browser + QLatin1Char(' ') + url;
    BKQFromQString(commandLine).TraceLine();
    // The program gets the URL as its one argument; no shell reads the line. The reason a
    // start failed comes back from the child as the process's error text, not in errno.
    QProcess process;
    process.setProgram(browser);
    process.setArguments({url});
    if (!process.startDetached())
        XKApplication::showErrorMessage(
            tr("Could not show MARLO report in browser.\n%1 failed to execute.\nError code: %2")
                .arg(commandLine, process.errorString()));
}

void XKMainWindow::slotFileExportMarloReport()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Export Marlo report to directory"), QString(), QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty())
        unpackReport(BKQFromQString(folder), nullptr);
}
