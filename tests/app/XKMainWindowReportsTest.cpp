// The report commands of the main window on a JRFx file whose custom items name a report:
// the probe, unpacking the page and its auxiliary files (up to the first gap, into
// subfolders, over older files), names that would leave the folder, the export to a chosen
// folder, and the show in a new private temporary folder through the program "marlo_browser"
// names or the desktop's handler.
#include "AppTestSupport.h"
#include "BKODataInterface.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOQString.h"
#include "BKOZipArchive.h"
#include "TestArchives.h"
#include "TestSupport.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKUIHintManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
const char* const s_strFixture = "jrfxrd-reports.jrfx";
const char* const s_strNoReport =
    "Unable to find Marlo report in file.\nPlease contact the application vendor if the problem "
    "persists.";
const char* const s_strWriteFailed =
    "Could not show MARLO report in browser.\nFailed writing files to temporary directory.";

// The files the fixture's items name up to the gap in their numbers, as stored.
const std::map<QString, std::string> s_aReportFiles = {
    {"report.html", "jrfxrd-reports/UserData/report.html"},
    {"style.css", "jrfxrd-reports/UserData/style.css"},
    {"img/logo.png", "jrfxrd-reports/UserData/img/logo.png"},
    {"img/deep/notes.txt", "jrfxrd-reports/UserData/img/deep/notes.txt"},
};

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Every file below folder, by its path relative to folder.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

QStringList ReportFileNames()
{
    QStringList names;
    for (const auto& [name, source] : s_aReportFiles)
        names << name;
    names.sort();
    return names;
}

// The texts of the message boxes body shows, each closed with its first button.
QStringList BoxesOf(const std::function<void()>& body)
{
    QStringList texts;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout,
                     [&]
                     {
                         if (auto* box =
                                 qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                         {
                             texts << box->text();
                             box->buttons().first()->click();
                         }
                     });
    timer.start();
    body();
    return texts;
}

// Stands in for the desktop's handler of file URLs.
class UrlHandler : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

// The custom items and extra entries of a variant of the fixture.
struct Variant
{
    std::vector<std::pair<std::string, std::string>> items;
    std::vector<std::pair<std::string, std::string>> entries;
};

class XKMainWindowReports : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // The edition with the report features.
        m_iFeatures = XKUIHintManager::instance()->currentApplicationId();
        XKUIHintManager::instance()->setCurrentApplicationId(1004);
        window->applyHints();
    }

    void TearDown() override
    {
        XKUIHintManager::instance()->setCurrentApplicationId(m_iFeatures);
        MainWindowTest::TearDown();
    }

    BKDataManager* data() const { return app->GetKavrioAPIInstance()->GetDataManager(); }

    // The file as the data manager's first database, read by the JRFx reader.
    bool Load(const std::string& path)
    {
        data()->DeleteAllDatabases();
        BKDatabase* database = data()->AddCreateDatabaseFromFile(BKString(path.c_str()), -1, 2);
        if (!database || !database->GetInterface())
            return false;
        BKStringArray files;
        files.SetGrow(0, BKString(path.c_str()));
        return database->GetInterface()->Open(files, nullptr);
    }

    // A copy of the fixture whose custom items are replaced and which holds the extra
    // entries, written as they are named.
    std::string MakeVariant(const std::string& name, const Variant& variant)
    {
        const std::string path = kavtest::SandboxDir() + "/" + name;
        EXPECT_TRUE(kavtest::WriteFileBytes(
            path, kavtest::ReadFileBytes(kavtest::ArchivePath(s_strFixture))));
        std::string main = kavtest::ReadFileBytes(kavtest::DataPath("jrfxrd-reports/JRF.xml"));
        const size_t start = main.find("<CustomConfiguration>");
        const size_t end = main.find("</CustomConfiguration>");
        EXPECT_NE(start, std::string::npos);
        std::string items = "<CustomConfiguration>\n";
        for (const auto& [key, value] : variant.items)
            items += "\t\t<" + key + ">" + value + "</" + key + ">\n";
        main.replace(start, end - start, items + "\t");
        BKZipArchive archive;
        EXPECT_TRUE(archive.Open(BKString(path.c_str()), BKZipArchive::kModify));
        EXPECT_TRUE(archive.WriteDataRaw(BKString(u"JRF.xml"), main.data(), main.size(), true));
        for (const auto& [entry, bytes] : variant.entries)
            EXPECT_TRUE(
                archive.WriteDataRaw(BKString(entry.c_str()), bytes.data(), bytes.size(), true))
                << entry;
        EXPECT_TRUE(archive.Close());
        return path;
    }

    // A new folder below the sandbox.
    static QString NewFolder(const std::string& name)
    {
        const QString folder = Q(kavtest::SandboxDir() + "/" + name);
        QDir().mkpath(folder);
        return folder;
    }

    // The report files in folder hold the fixture's bytes.
    static void ExpectReportFiles(const QString& folder)
    {
        for (const auto& [name, source] : s_aReportFiles)
            EXPECT_EQ(kavtest::ReadFileBytes((folder + "/" + name).toStdString()),
                      kavtest::ReadFileBytes(kavtest::DataPath(source)))
                << name.toStdString();
    }

    QAction* reportAction(const QString& text) const
    {
        for (QAction* entry : window->fileMenu()->actions())
            if (entry->menu() && entry->menu()->title() == "Marlo Report")
                for (QAction* action : entry->menu()->actions())
                    if (action->text() == text)
                        return action;
        return nullptr;
    }

    int m_iFeatures = 0;
};

TEST_F(XKMainWindowReports, TheProbeAnswersWhetherTheFirstDatabaseNamesAReportPage)
{
    struct Case
    {
        const char* description;
        bool load;
        Variant variant;
        bool report;
    };
    const Case cases[] = {
        {"no database", false, {}, false},
        {"the report item", true, {{{"Marlo_ReportFile", "report.html"}}, {}}, true},
        // The probe reads no file: a page that is not stored still counts.
        {"a page not stored", true, {{{"Marlo_ReportFile", "missing.html"}}, {}}, true},
        {"an empty report item", true, {{{"Marlo_ReportFile", ""}}, {}}, false},
        {"auxiliary files only", true, {{{"Marlo_AuxFile000", "style.css"}}, {}}, false},
    };
    int i = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        data()->DeleteAllDatabases();
        if (c.load)
        {
            ASSERT_TRUE(Load(MakeVariant("probe" + std::to_string(i++) + ".jrfx", c.variant)));
        }
        BKString name(u"untouched");
        bool answer = true;
        const QStringList boxes =
            BoxesOf([&] { answer = window->unpackReport(BKString(), &name); });
        EXPECT_EQ(answer, c.report);
        EXPECT_TRUE(boxes.isEmpty());
        EXPECT_EQ(kavtest::U8(name), "untouched");
    }
}

TEST_F(XKMainWindowReports, UnpackWritesThePageAndItsFilesUpToTheFirstGapIntoSubfolders)
{
    ASSERT_TRUE(Load(kavtest::ArchivePath(s_strFixture)));
    const QString folder = NewFolder("out");
    // Older files of the same names are overwritten.
    ASSERT_TRUE(kavtest::WriteFileBytes((folder + "/style.css").toStdString(), "old contents"));
    BKString name;
    bool unpacked = false;
    const QStringList boxes =
        BoxesOf([&] { unpacked = window->unpackReport(BKQFromQString(folder), &name); });
    EXPECT_TRUE(unpacked);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
    EXPECT_EQ(kavtest::U8(name), "report.html");
    // Item 004 follows the missing 003 and is not written.
    EXPECT_EQ(FilesBelow(folder), ReportFileNames());
    ExpectReportFiles(folder);
}

TEST_F(XKMainWindowReports, NamesThatLeaveTheFolderOrAreMissingCountAsUnreadable)
{
    // Each bad name is stored under exactly that entry name; the files before and after it
    // are still written, the result is false and the warning is shown.
    const char* const names[] = {
        "../evil.txt", "img/../../evil.txt",    "/evil.txt",    "./evil.txt", "img//evil.txt",
        "img/.",       "img\\..\\..\\evil.txt", "ev\x7Fil.txt", "img/",       "missing.txt",
    };
    int i = 0;
    for (const char* bad : names)
    {
        SCOPED_TRACE(bad);
        Variant variant;
        variant.items = {{"Marlo_ReportFile", "report.html"},
                         {"Marlo_AuxFile000", bad},
                         {"Marlo_AuxFile001", "style.css"}};
        if (std::string(bad) != "missing.txt")
            variant.entries = {{std::string("UserData/") + bad, "evil"}};
        const std::string tag = "bad" + std::to_string(i++);
        ASSERT_TRUE(Load(MakeVariant(tag + ".jrfx", variant)));
        // The target lies two levels down, so that a way out of it would still land in the
        // case's own folder.
        const QString root = NewFolder(tag);
        const QString folder = NewFolder(tag + "/a/out");
        bool unpacked = true;
        const QStringList boxes =
            BoxesOf([&] { unpacked = window->unpackReport(BKQFromQString(folder), nullptr); });
        EXPECT_FALSE(unpacked);
        EXPECT_EQ(boxes, QStringList(s_strNoReport));
        EXPECT_EQ(FilesBelow(root), QStringList({"a/out/report.html", "a/out/style.css"}));
    }
    // A file whose name does not leave the folder but cannot be written there (a folder of
    // that name is in the way) is left out without changing the result.
    ASSERT_TRUE(Load(kavtest::ArchivePath(s_strFixture)));
    const QString folder = NewFolder("blocked");
    NewFolder("blocked/style.css");
    bool unpacked = false;
    const QStringList boxes =
        BoxesOf([&] { unpacked = window->unpackReport(BKQFromQString(folder), nullptr); });
    EXPECT_TRUE(unpacked);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(QFileInfo(folder + "/style.css").isFile());
    EXPECT_TRUE(QFileInfo(folder + "/img/deep/notes.txt").isFile());
}

// The files of a report take at most the budget together: those beyond it are left out (a
// file named again is written once), and the result says a file is missing.
TEST_F(XKMainWindowReports, TheFilesBeyondTheBudgetAreLeftOut)
{
    const std::string kilobyte(1024, 'k');
    Variant variant;
    variant.items = {{"Marlo_ReportFile", "report.html"},
                     {"Marlo_AuxFile000", "a.bin"},
                     {"Marlo_AuxFile001", "a.bin"},
                     {"Marlo_AuxFile002", "b.bin"},
                     {"Marlo_AuxFile003", "c.bin"}};
    variant.entries = {
        {"UserData/a.bin", kilobyte}, {"UserData/b.bin", kilobyte}, {"UserData/c.bin", "c"}};
    ASSERT_TRUE(Load(MakeVariant("budget.jrfx", variant)));
    const uint64_t page =
        kavtest::ReadFileBytes(kavtest::DataPath(s_aReportFiles.at("report.html"))).size();
    const QString folder = NewFolder("budget");
    bool unpacked = true;
    const QStringList boxes = BoxesOf(
        [&] { unpacked = window->unpackReport(BKQFromQString(folder), nullptr, page + 1500); });
    EXPECT_FALSE(unpacked);
    EXPECT_EQ(boxes, QStringList(s_strNoReport));
    // The page and a.bin fit; b.bin does not, the byte of c.bin after it still does.
    EXPECT_EQ(FilesBelow(folder), QStringList({"a.bin", "c.bin", "report.html"}));
}

// A link (or a pipe) already at a report file's name in the chosen folder is not followed:
// the file is left out and what the link points at stays as it was.
TEST_F(XKMainWindowReports, ALinkAtAFileNameIsNotFollowed)
{
    ASSERT_TRUE(Load(kavtest::ArchivePath(s_strFixture)));
    const QString folder = NewFolder("links");
    const std::string outside = kavtest::SandboxDir() + "/precious.txt";
    ASSERT_TRUE(kavtest::WriteFileBytes(outside, "precious"));
    ASSERT_EQ(symlink(outside.c_str(), (folder + "/style.css").toLocal8Bit().constData()), 0);
    ASSERT_EQ(mkfifo((folder + "/report.html").toLocal8Bit().constData(), 0600), 0);
    bool unpacked = false;
    const QStringList boxes =
        BoxesOf([&] { unpacked = window->unpackReport(BKQFromQString(folder), nullptr); });
    EXPECT_TRUE(unpacked);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
    EXPECT_EQ(kavtest::ReadFileBytes(outside), "precious");
    EXPECT_TRUE(QFileInfo(folder + "/style.css").isSymLink());
    EXPECT_TRUE(QFileInfo(folder + "/img/logo.png").isFile());
}

// What may be planted in the chosen folder to reach outside it (a second name of a file
// outside, a link to an outside folder on a file's way), and a write that fails (the
// process's file-size limit stands in for a full disk): nothing outside is made, written or
// truncated, and no part of a file is left in the folder.
TEST_F(XKMainWindowReports, WhatIsPlantedOrAFailedWriteLosesNothing)
{
    struct Case
    {
        const char* description;
        // Plants into folder what reaches outside, a folder holding the file precious.txt.
        std::function<void(const QString& folder, const QString& outside)> plant;
        // Writes of more than a byte fail.
        bool failWrites;
        bool unpacked;
        QStringList files;
        // What folder/style.css holds afterwards; null: the report's own.
        const char* styleSheet;
    };
    const auto path = [](const QString& p) { return p.toLocal8Bit(); };
    const Case cases[] = {
        {"a second name of a file outside",
         [&](const QString& folder, const QString& outside)
         { ASSERT_EQ(link(path(outside + "/precious.txt"), path(folder + "/style.css")), 0); },
         false, true, ReportFileNames(), "precious"},
        {"a link to an outside folder for a file's folder",
         [&](const QString& folder, const QString& outside)
         { ASSERT_EQ(symlink(path(outside), path(folder + "/img")), 0); },
         false, true, QStringList({"report.html", "style.css"}), nullptr},
        {"a link to an outside folder deeper on the way",
         [&](const QString& folder, const QString& outside)
         {
             ASSERT_TRUE(QDir().mkpath(folder + "/img"));
             ASSERT_EQ(symlink(path(outside), path(folder + "/img/deep")), 0);
         },
         false, true, QStringList({"img/logo.png", "report.html", "style.css"}), nullptr},
        {"a failed write",
         [&](const QString& folder, const QString&) {
             ASSERT_TRUE(
                 kavtest::WriteFileBytes((folder + "/style.css").toStdString(), "old contents"));
         },
         true, false, QStringList({"style.css"}), "old contents"},
    };
    ASSERT_TRUE(Load(kavtest::ArchivePath(s_strFixture)));
    int i = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        const std::string tag = "planted" + std::to_string(i++);
        const QString folder = NewFolder(tag + "/folder");
        const QString outside = NewFolder(tag + "/outside");
        ASSERT_TRUE(kavtest::WriteFileBytes((outside + "/precious.txt").toStdString(), "precious"));
        c.plant(folder, outside);
        if (HasFatalFailure())
            return;
        rlimit limit = {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
        if (c.failWrites)
        {
            rlimit one = limit;
            one.rlim_cur = 1;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &one), 0);
        }
        bool unpacked = !c.unpacked;
        const QStringList boxes =
            BoxesOf([&] { unpacked = window->unpackReport(BKQFromQString(folder), nullptr); });
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, ignored);
        EXPECT_EQ(unpacked, c.unpacked);
        // A failed write says which file and why; the first failure stands for the others.
        const QStringList expected =
            c.failWrites ? QStringList("Could not write the report file " + folder +
                                       "/report.html.\n" + QString(std::strerror(EFBIG)))
                         : QStringList();
        EXPECT_EQ(boxes, expected);
        EXPECT_EQ(FilesBelow(folder), c.files);
        EXPECT_EQ(kavtest::ReadFileBytes((folder + "/style.css").toStdString()),
                  c.styleSheet
                      ? std::string(c.styleSheet)
                      : kavtest::ReadFileBytes(kavtest::DataPath(s_aReportFiles.at("style.css"))));
        QStringList outsideEntries;
        QDirIterator it(outside, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            outsideEntries << QDir(outside).relativeFilePath(it.next());
        EXPECT_EQ(outsideEntries, QStringList("precious.txt"));
        EXPECT_EQ(kavtest::ReadFileBytes((outside + "/precious.txt").toStdString()), "precious");
    }
}

TEST_F(XKMainWindowReports, AFileWithoutAReportWarnsWhenAFolderIsGiven)
{
    for (bool load : {false, true})
    {
        SCOPED_TRACE(load ? "a file without report items" : "no database");
        data()->DeleteAllDatabases();
        if (load)
        {
            ASSERT_TRUE(Load(MakeVariant("plain.jrfx", {{{"KavPrimShowInfo", "x"}}, {}})));
        }
        const QString folder = NewFolder(load ? "plain" : "none");
        bool unpacked = true;
        const QStringList boxes =
            BoxesOf([&] { unpacked = window->unpackReport(BKQFromQString(folder), nullptr); });
        EXPECT_FALSE(unpacked);
        // Without any database nothing is shown at all.
        EXPECT_EQ(boxes, load ? QStringList(s_strNoReport) : QStringList());
        EXPECT_TRUE(FilesBelow(folder).isEmpty());
    }
}

TEST_F(XKMainWindowReports, ExportAsksForAFolderAndUnpacksIntoIt)
{
    ASSERT_TRUE(Load(kavtest::ArchivePath(s_strFixture)));
    QAction* exportAction = reportAction("Export Marlo Report...");
    ASSERT_NE(exportAction, nullptr);
    const QString folder = NewFolder("exported");
    struct Run
    {
        bool accept;
        QStringList files;
    };
    for (const Run& run : {Run{false, {}}, Run{true, ReportFileNames()}})
    {
        SCOPED_TRACE(run.accept ? "a folder chosen" : "cancelled");
        QString title;
        bool dirsOnly = false;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout,
                         [&]
                         {
                             auto* dialog =
                                 qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                             if (!dialog)
                                 return;
                             title = dialog->windowTitle();
                             dirsOnly = dialog->testOption(QFileDialog::ShowDirsOnly) &&
                                        dialog->fileMode() == QFileDialog::Directory;
                             if (!run.accept)
                             {
                                 dialog->reject();
                                 return;
                             }
                             dialog->setDirectory(folder);
                             dialog->selectFile(folder);
                             static_cast<QDialog*>(dialog)->accept();
                         });
        timer.start();
        const QStringList boxes = BoxesOf([&] { exportAction->trigger(); });
        EXPECT_EQ(title, "Export Marlo report to directory");
        EXPECT_TRUE(dirsOnly);
        EXPECT_TRUE(boxes.isEmpty());
        EXPECT_EQ(FilesBelow(folder), run.files);
    }
    ExpectReportFiles(folder);
}

// A stub browser that writes its arguments, one a line, and a last line "end".
class XKMainWindowReportsShow : public XKMainWindowReports
{
protected:
    void SetUp() override
    {
        XKMainWindowReports::SetUp();
        if (HasFatalFailure())
            return;
        m_sArgs = kavtest::SandboxDir() + "/browser-args.txt";
        m_sStub = kavtest::SandboxDir() + "/marlo browser";
        ASSERT_TRUE(kavtest::WriteFileBytes(
            m_sStub, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + m_sArgs +
                         ".part'\necho end >> '" + m_sArgs + ".part'\nmv '" + m_sArgs + ".part' '" +
                         m_sArgs + "'\n"));
        ASSERT_EQ(chmod(m_sStub.c_str(), 0755), 0);
        m_sTemp = std::getenv("TEMP") ? std::getenv("TEMP") : "";
        m_sTmpDir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    }

    void TearDown() override
    {
        unsetenv("marlo_browser");
        setenv("TEMP", m_sTemp.c_str(), 1);
        setenv("TMPDIR", m_sTmpDir.c_str(), 1);
        XKMainWindowReports::TearDown();
    }

    // The stub's arguments once it has run.
    QStringList BrowserArguments()
    {
        const QString path = Q(m_sArgs);
        if (!QTest::qWaitFor([&] { return QFileInfo::exists(path); }, 10000))
            return {};
        QStringList lines = Q(kavtest::ReadFileBytes(m_sArgs)).split('\n', Qt::SkipEmptyParts);
        QFile::remove(path);
        if (lines.isEmpty() || lines.takeLast() != "end")
            return {"(incomplete)"};
        return lines;
    }

    std::string m_sArgs;
    std::string m_sStub;
    std::string m_sTemp;
    std::string m_sTmpDir;
};

TEST_F(XKMainWindowReportsShow, ShowUnpacksIntoANewPrivateFolderAndHandsTheBrowserTheUrl)
{
    ASSERT_TRUE(Load(kavtest::ArchivePath(s_strFixture)));
    QAction* show = reportAction("Show Marlo Report...");
    ASSERT_NE(show, nullptr);
    // Quotes around the program's name are dropped; its blank is no separator.
    setenv("marlo_browser", ("\"" + m_sStub + "\"").c_str(), 1);
    struct Case
    {
        const char* description;
        const char* temp;
        const char* tmpdir;
        const char* base;
    };
    const Case cases[] = {
        {"TEMP", "temp-a", "temp-b", "temp-a"},
        {"TEMP empty: TMPDIR", "", "temp-b", "temp-b"},
    };
    QStringList made;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        const auto folderOf = [](const char* name)
        { return *name ? NewFolder(name).toStdString() : std::string(); };
        setenv("TEMP", folderOf(c.temp).c_str(), 1);
        setenv("TMPDIR", folderOf(c.tmpdir).c_str(), 1);
        const QString base = Q(kavtest::SandboxDir() + "/" + c.base);
        for (int round = 0; round < 2; ++round)
        {
            const QStringList boxes = BoxesOf([&] { show->trigger(); });
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
            const QStringList args = BrowserArguments();
            ASSERT_EQ(args.size(), 1) << args.join("|").toStdString();
            const QUrl url(args[0]);
            ASSERT_TRUE(url.isLocalFile()) << args[0].toStdString();
            const QFileInfo page(url.toLocalFile());
            EXPECT_EQ(page.fileName(), "report.html");
            const QString folder = page.absolutePath();
            // A fresh folder directly in the base, only for this user.
            EXPECT_EQ(QFileInfo(folder).absolutePath(), base);
            EXPECT_FALSE(made.contains(folder));
            made << folder;
            struct stat info = {};
            ASSERT_EQ(stat(folder.toLocal8Bit().constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0700u);
            EXPECT_EQ(FilesBelow(folder), ReportFileNames());
            ExpectReportFiles(folder);
        }
    }
    QStringList kept;
    for (int i = 0; i < window->reportFolders().GetCount(); ++i)
        kept << BKQToQString(window->reportFolders()[i]);
    EXPECT_EQ(kept, made);
    // The folders go with the window, subfolders and all.
    app->setMainWindow(nullptr);
    window.reset();
    for (const QString& folder : made)
        EXPECT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();
}

// The report of a file opened through the File menu's road: the probe after the open
// enables the submenu only for the edition with the report features.
TEST_F(XKMainWindowReportsShow, AnOpenedFileWithAReportOffersItAndShowsIt)
{
    // The JRFx example with report items and files; its signature covers neither.
    const std::string path = kavtest::SandboxDir() + "/reported.jrfx";
    ASSERT_TRUE(kavtest::WriteFileBytes(
        path, kavtest::ReadFileBytes(std::string(KAV_EXAMPLES_DIR) + "/hexblock.jrfx")));
    {
        BKZipArchive archive;
        ASSERT_TRUE(archive.Open(BKString(path.c_str()), BKZipArchive::kModify));
        BKString text;
        ASSERT_TRUE(archive.ReadDataString(BKString(u"JRF.xml"), &text));
        std::string main = kavtest::U8(text);
        const size_t end = main.rfind("</JRF>");
        ASSERT_NE(end, std::string::npos);
        main.insert(end, "\t<CustomConfiguration>\n\t\t<Marlo_ReportFile>index.html"
                         "</Marlo_ReportFile>\n\t\t<Marlo_AuxFile000>pics/a.png"
                         "</Marlo_AuxFile000>\n\t</CustomConfiguration>\n");
        ASSERT_TRUE(archive.WriteDataRaw(BKString(u"JRF.xml"), main.data(), main.size(), true));
        for (const char* entry : {"UserData/index.html", "UserData/pics/a.png"})
            ASSERT_TRUE(archive.WriteDataRaw(BKString(entry), entry, strlen(entry), true));
        ASSERT_TRUE(archive.Close());
    }
    setenv("marlo_browser", m_sStub.c_str(), 1);
    QMenu* menu = nullptr;
    for (QAction* entry : window->fileMenu()->actions())
        if (entry->menu() && entry->menu()->title() == "Marlo Report")
            menu = entry->menu();
    ASSERT_NE(menu, nullptr);
    struct Case
    {
        const char* description;
        bool features;
        bool offered;
    };
    for (const Case& c :
         {Case{"the report edition", true, true}, Case{"the default edition", false, false}})
    {
        SCOPED_TRACE(c.description);
        XKUIHintManager::instance()->setCurrentApplicationId(c.features ? 1004 : m_iFeatures);
        window->applyHints();
        window->slotFileClose();
        window->openFile(BKString(path.c_str()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !app->cases().isEmpty(); }, 10000));
        EXPECT_EQ(window->isReportAvailable(), c.offered);
        emit window->fileMenu()->aboutToShow();
        EXPECT_EQ(menu->isEnabled(), c.offered);
    }
    XKUIHintManager::instance()->setCurrentApplicationId(1004);
    window->applyHints();
    const QStringList boxes = BoxesOf([&] { reportAction("Show Marlo Report...")->trigger(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
    const QStringList args = BrowserArguments();
    ASSERT_EQ(args.size(), 1);
    const QString folder = QFileInfo(QUrl(args[0]).toLocalFile()).absolutePath();
    EXPECT_EQ(QUrl(args[0]).toLocalFile(), folder + "/index.html");
    EXPECT_EQ(FilesBelow(folder), QStringList({"index.html", "pics/a.png"}));
    EXPECT_EQ(kavtest::ReadFileBytes((folder + "/pics/a.png").toStdString()),
              "UserData/pics/a.png");
    // Closing the file leaves nothing to offer.
    window->slotFileClose();
    emit window->fileMenu()->aboutToShow();
    EXPECT_FALSE(menu->isEnabled());
}

TEST_F(XKMainWindowReportsShow, WithoutANamedBrowserTheDesktopOpensThePage)
{
    ASSERT_TRUE(Load(kavtest::ArchivePath(s_strFixture)));
    unsetenv("marlo_browser");
    UrlHandler handler;
    QDesktopServices::setUrlHandler("file", &handler, "open");
    const QStringList boxes = BoxesOf([&] { window->slotFileShowMarloReport(); });
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_TRUE(boxes.isEmpty());
    ASSERT_EQ(handler.urls.size(), 1);
    EXPECT_TRUE(handler.urls[0].isLocalFile());
    EXPECT_TRUE(QFileInfo(handler.urls[0].toLocalFile()).isFile());
    EXPECT_EQ(QFileInfo(handler.urls[0].toLocalFile()).fileName(), "report.html");
}

TEST_F(XKMainWindowReportsShow, FailuresOfTheShowSayWhatFailed)
{
    const std::string missing = kavtest::SandboxDir() + "/no such browser";
    const QString temp = Q(m_sTemp);
    struct Case
    {
        const char* description;
        bool report;
        std::string temp;
        std::string browser;
        // One pattern per box, matched whole.
        QStringList boxes;
        int folders;
    };
    const Case cases[] = {
        {"no report",
         false,
         m_sTemp,
         m_sStub,
         {QRegularExpression::escape(s_strNoReport), QRegularExpression::escape(s_strWriteFailed)},
         1},
        {"the temporary folder cannot be made",
         true,
         kavtest::SandboxDir() + "/missing-temp",
         m_sStub,
         {QRegularExpression::escape(
             "Could not show MARLO report in browser.\nCould not create a temporary directory.")},
         0},
        // The command line names the program and the page's URL; the reason is the system's.
        {"the browser cannot start",
         true,
         m_sTemp,
         missing,
         {QRegularExpression::escape("Could not show MARLO report in browser.\n" + Q(missing) +
                                     " " + QUrl::fromLocalFile(temp).toString() + "/") +
          "XK[^/]+/report\\.html" +
          QRegularExpression::escape(" failed to execute.\nError code: ") + ".+"},
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        ASSERT_TRUE(Load(c.report ? kavtest::ArchivePath(s_strFixture)
                                  : MakeVariant("plain.jrfx", {{{"KavPrimShowInfo", "x"}}, {}})));
        setenv("TEMP", c.temp.c_str(), 1);
        setenv("marlo_browser", c.browser.c_str(), 1);
        const int before = window->reportFolders().GetCount();
        const QStringList boxes = BoxesOf([&] { window->slotFileShowMarloReport(); });
        ASSERT_EQ(boxes.size(), c.boxes.size()) << boxes.join("|").toStdString();
        for (int i = 0; i < boxes.size(); ++i)
            EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(c.boxes[i]))
                            .match(boxes[i])
                            .hasMatch())
                << boxes[i].toStdString() << "\n  does not match\n"
                << c.boxes[i].toStdString();
        EXPECT_EQ(window->reportFolders().GetCount() - before, c.folders);
    }
}
} // namespace

#include "XKMainWindowReportsTest.moc"
