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
#include <QProcess>
#include <QRandomGenerator>
#include <QUrl>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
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

// A file descriptor closed with its holder.
class XKFileDescriptor
{
public:
    explicit XKFileDescriptor(int fd = -1) : m_iFD(fd) {}
    XKFileDescriptor(const XKFileDescriptor&) = delete;
    XKFileDescriptor& operator=(const XKFileDescriptor&) = delete;
    ~XKFileDescriptor() { reset(); }
    int get() const { return m_iFD; }
    bool valid() const { return m_iFD >= 0; }
    void reset(int fd = -1)
    {
        if (m_iFD >= 0)
            ::close(m_iFD);
        m_iFD = fd;
    }
    int release()
    {
        const int fd = m_iFD;
        m_iFD = -1;
        return fd;
    }

private:
    int m_iFD;
};

// The folder of the report file name, opened below the folder root: its folders are made one
// level at a time where missing, and a link or anything but a folder on the way is refused
// (-1) before anything is made through it, so nothing lands outside root.
int OpenParentFolder(int root, const QString& name)
{
    const QStringList parts = name.split(QLatin1Char('/'));
    XKFileDescriptor folder(::fcntl(root, F_DUPFD_CLOEXEC, 0));
    for (qsizetype i = 0; folder.valid() && i + 1 < parts.size(); ++i)
    {
        const QByteArray part = QFile::encodeName(parts[i]);
        const int flags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int next = ::openat(folder.get(), part.constData(), flags);
        if (next < 0 && errno == ENOENT &&
            (::mkdirat(folder.get(), part.constData(), 0777) == 0 || errno == EEXIST))
            next = ::openat(folder.get(), part.constData(), flags);
        folder.reset(next);
    }
    return folder.release();
}

// A new file of a name of its own in folder, for writing; its name in name. -1 on failure.
int CreateTemporaryFile(int folder, QByteArray& name)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        name = ".XK" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + ".part";
        const int fd = ::openat(folder, name.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t count)
{
    while (count)
    {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = ENOSPC;
        if (written <= 0)
            return false;
        bytes += written;
        count -= size_t(written);
    }
    return true;
}

// What became of one report file.
enum class XKReportFileResult
{
    Written,
    // Nothing was written: the name cannot be made in the folder, or a link or anything but a
    // regular file of its own is there (left as it is).
    Skipped,
    // The entry could not be read; nothing of it is left.
    ReadFailed,
    // Writing failed; nothing of it is left, an older file stays as it was.
    WriteFailed,
};

using XKReportSink = std::function<bool(const uint8_t*, size_t)>;

// The report file name written below root from the bytes read hands to its sink. They go
// to a new file that is renamed to the name once complete, so the name never holds part of
// a file and an older file there is replaced, never written through. error receives the
// errno of a failed write.
XKReportFileResult WriteReportFile(int root, const QString& name,
                                   const std::function<bool(const XKReportSink&)>& read, int& error)
{
    error = 0;
    const XKFileDescriptor folder(OpenParentFolder(root, name));
    if (!folder.valid())
        return XKReportFileResult::Skipped;
    const QByteArray leaf = QFile::encodeName(name.section(QLatin1Char('/'), -1));
    struct stat st;
    if (::fstatat(folder.get(), leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
            ? !S_ISREG(st.st_mode) || st.st_nlink != 1
            : errno != ENOENT)
        return XKReportFileResult::Skipped;
    QByteArray temporary;
    const int fd = CreateTemporaryFile(folder.get(), temporary);
    if (fd < 0)
        return XKReportFileResult::Skipped;
    const bool complete = read(
        [&](const uint8_t* bytes, size_t count)
        {
            if (WriteAll(fd, bytes, count))
                return true;
            error = errno;
            return false;
        });
    // Errors of delayed writes come with the flush and the close.
    if (complete && !error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && complete && !error)
        error = errno;
    if (complete && !error &&
        ::renameat(folder.get(), temporary.constData(), folder.get(), leaf.constData()) != 0)
        error = errno;
    if (complete && !error)
        return XKReportFileResult::Written;
    ::unlinkat(folder.get(), temporary.constData(), 0);
    return error ? XKReportFileResult::WriteFailed : XKReportFileResult::ReadFailed;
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
        // The chosen folder itself may be a link; below it none is followed.
        const XKFileDescriptor root(
            ::open(QFile::encodeName(target).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        bool readAll = true;
        QString writeFailure;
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
            // A file that cannot be made is left out; the others still are written.
            if (!root.valid())
                continue;
            int error = 0;
            const XKReportFileResult result = WriteReportFile(
                root.get(), name,
                [&](const XKReportSink& sink) { return access->ReadDataPieces(entry, sink); },
                error);
            if (result != XKReportFileResult::Skipped)
                written += declared;
            if (result == XKReportFileResult::ReadFailed)
                readAll = false;
            // The first failure says why; a full disk fails the files after it alike.
            if (result == XKReportFileResult::WriteFailed && writeFailure.isEmpty())
                writeFailure = tr("Could not write the report file %1.\n%2")
                                   .arg(target + QLatin1Char('/') + name,
                                        QString::fromLocal8Bit(std::strerror(error)));
        }
        if (!writeFailure.isEmpty())
            XKApplication::showErrorMessage(writeFailure);
        if (readAll)
            return writeFailure.isEmpty();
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
