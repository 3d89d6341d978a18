// The preferences dialog's file-type association in the test's own XDG folders: the
// question and its No, the entries the desktop's tools accept and resolve, the icons, an odd
// program path, unassociating beside another program, the database tools' argument vectors
// and their failures, and the quiet association of the command line.
#include "XKFileTypeAssociation.h"
#include "AppTestSupport.h"
#include "BKOQString.h"
#include "KavConsole.h"
#include "KavXdg.h"
#include "PrefsXdgSupport.h"
#include "TestSupport.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKPreferences.h"
#include "XKPreferencesDialog.h"
#include "XKUIHintManager.h"
#include "XKUIMediaHint.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using kavtest::prefs::ExecArguments;
using kavtest::prefs::EntryPath;
using kavtest::prefs::ReadDesktopEntry;
using kavtest::prefs::Sandbox;

const std::string& ToolLog()
{
    static const std::string log = Sandbox("tools.log");
    return log;
}

// Fake database tools that end with exitCode come first in PATH.
void UseFakeTools(int exitCode)
{
    kavtest::prefs::WriteFakeUpdateTools(Sandbox("fakebin"), ToolLog(), exitCode);
    setenv("PATH", kavtest::prefs::PathWithFirst(Sandbox("fakebin")).c_str(), 1);
}


// The files the association writes (not the databases the tools build from them).
std::map<std::string, std::string> WrittenFiles()
{
    std::map<std::string, std::string> files;
    for (const char* top : {"data", "config"})
    {
        const fs::path root = Sandbox(top);
        if (!fs::exists(root))
            continue;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
        {
            const std::string relative = fs::relative(e.path(), Sandbox("")).string();
            const bool ours =
                relative.starts_with("data/icons/") ||
                relative.starts_with("data/mime/packages/") || relative == "config/mimeapps.list" ||
                (relative.starts_with("data/applications/") && relative.ends_with(".desktop"));
            if (e.is_regular_file() && ours)
                files[relative] = kavtest::ReadFileBytes(e.path().string());
        }
    }
    return files;
}

std::string RunTool(const std::vector<std::string>& argv, bool* ok = nullptr)
{
    std::string output, error;
    const bool ran = KavRunProgram(argv, &output, error);
    if (ok)
        *ok = ran;
    else
        EXPECT_TRUE(ran) << argv[0] << ": " << error;
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    return ran ? output : output + error;
}

std::string g_strConsole;
void CaptureConsole(KavConsoleStream stream, const char* utf8, size_t size)
{
    if (stream == KavConsoleStream::Err)
        g_strConsole.append(utf8, size);
}

class XKFileTypeAssociationTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        KavConsoleSetSink(nullptr);
        MainWindowTest::TearDown();
    }

    QString applicationName() const
    {
        return XKUIHintManager::instance()->currentMediaHint()->applicationName();
    }

    // Clicks a button of a fresh preferences dialog; the question gets answer (null: no
    // question expected). Returns the texts of the error boxes shown.
    QStringList click(bool associate, const std::function<void(QMessageBox*)>& answer)
    {
        XKPreferencesDialog dialog(window.get(), Qt::Tool);
        QStringList errors;
        int questions = 0;
        AnswerModal<QMessageBox>(
            [&] {
                (associate ? dialog.m_pAssociateWithJRFxButton
                           : dialog.m_pUnassociateWithJRFxButton)
                    ->click();
            },
            [&](QMessageBox* box)
            {
                if (box->icon() == QMessageBox::Critical)
                {
                    errors << box->text();
                    box->button(QMessageBox::Ok)->click();
                    return;
                }
                ++questions;
                EXPECT_TRUE(answer) << "unexpected question";
                EXPECT_EQ(box->parentWidget(), &dialog);
                EXPECT_EQ(box->windowTitle(), "JRF(x) file type association.");
                EXPECT_EQ(box->text(), "This program will be associated with .jrf and .jrfx "
                                       "files,\noverwriting previous program associations for "
                                       "these file types.\n\nDo you want to continue?");
                EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
                EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
                if (answer)
                    answer(box);
                else
                    box->button(QMessageBox::No)->click();
            });
        EXPECT_EQ(questions, answer ? 1 : 0);
        return errors;
    }

    QStringList associateWithYes()
    {
        return click(true, [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    }
};

TEST_F(XKFileTypeAssociationTest, NoEscapeOrClosingTheQuestionWritesNothing)
{
    UseFakeTools(0);
    const std::pair<const char*, std::function<void(QMessageBox*)>> answers[] = {
        {"No", [](QMessageBox* box) { box->button(QMessageBox::No)->click(); }},
        {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }},
        {"closed", [](QMessageBox* box) { box->close(); }},
    };
    for (const auto& [name, answer] : answers)
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(click(true, answer).isEmpty());
        EXPECT_TRUE(WrittenFiles().empty());
        EXPECT_FALSE(fs::exists(ToolLog()));
    }
}

TEST_F(XKFileTypeAssociationTest, YesRegistersBothFormatsWithTheDesktopsTools)
{
    for (const char* tool : {"desktop-file-validate", "xdg-mime", "update-mime-database",
                             "update-desktop-database", "gio"})
        if (!kavtest::prefs::HasProgram(tool))
            GTEST_SKIP() << "needs " << tool
                         << " (desktop-file-utils, xdg-utils, shared-mime-info, libglib2.0-bin)";
    // Without a desktop, xdg-mime asks file(1) for a file's type, which knows no registered
    // types; under GNOME it asks gio, which reads the MIME database.
    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    ASSERT_EQ(associateWithYes(), QStringList());

    const BKString program = XKFileTypeAssociation::programPath();
    const QString name = applicationName();
    struct Expected
    {
        const char* progID;
        const char* type;
        const char* file;
        QString description;
        int icon;
    } formats[] = {
        {"NlqKavPrim.jrf.8", "application/x-jrf", "some.jrf", name + " File", 1},
        {"NlqKavPrim.jrfx.8", "application/x-jrfx", "some.jrfx", name + " File (JRFx)", 2},
    };
    ASSERT_TRUE(kavtest::WriteFileBytes("some.jrf", "JRF text\n"));
    ASSERT_TRUE(
        kavtest::WriteFileBytes("some.jrfx", std::string("PK\x05\x06", 4) + std::string(18, '\0')));
    for (const Expected& f : formats)
    {
        SCOPED_TRACE(f.progID);
        bool valid = false;
        const std::string report = RunTool({"desktop-file-validate", EntryPath(f.progID)}, &valid);
        EXPECT_TRUE(valid) << report;
        EXPECT_EQ(RunTool({"xdg-mime", "query", "default", f.type}),
                  std::string(f.progID) + ".desktop");
        EXPECT_EQ(RunTool({"xdg-mime", "query", "filetype", f.file}), f.type);

        std::map<std::string, std::string> entry = ReadDesktopEntry(EntryPath(f.progID));
        EXPECT_EQ(entry["Comment"], f.description.toStdString());
        EXPECT_EQ(entry["Name"], "Open with " + name.toStdString());
        EXPECT_EQ(entry["MimeType"], std::string(f.type) + ";");
        const auto args = ExecArguments(entry["Exec"]);
        ASSERT_TRUE(args.has_value()) << entry["Exec"];
        EXPECT_EQ(*args, (std::vector<std::string>{kavtest::U8(program), "%f"}));
        // The icon the entry names is in the user's theme at every size.
        const QString icon = XKFileTypeAssociation::iconName(program, f.icon);
        EXPECT_EQ(entry["Icon"], icon.toStdString());
        for (int size : XKFileTypeAssociation::s_aiIconSizes)
        {
            const QImage image(XKFileTypeAssociation::iconPath(icon, size));
            EXPECT_EQ(image.size(), QSize(size, size)) << size;
        }
    }
    EXPECT_TRUE(fs::exists(Sandbox("data/icons/hicolor/48x48/mimetypes/") +
                           XKFileTypeAssociation::iconName(program, 2).toStdString() + ".png"));

    // A second association rewrites the same files with the same bytes.
    const std::map<std::string, std::string> first = WrittenFiles();
    ASSERT_EQ(associateWithYes(), QStringList());
    EXPECT_EQ(WrittenFiles(), first);
}

TEST_F(XKFileTypeAssociationTest, AnOddProgramPathReadsBackFromTheExecLine)
{
    UseFakeTools(0);
    const std::string program = Sandbox("odd dir \"q\" $HOME `tick` back\\slash 50%/kav prog");
    const QStringList failures =
        XKFileTypeAssociation::associate(BKQFromQString(QString::fromStdString(program)));
    EXPECT_EQ(failures, QStringList());
    for (const char* progID : {"NlqKavPrim.jrf.8", "NlqKavPrim.jrfx.8"})
    {
        SCOPED_TRACE(progID);
        std::map<std::string, std::string> entry = ReadDesktopEntry(EntryPath(progID));
        const auto args = ExecArguments(entry["Exec"]);
        ASSERT_TRUE(args.has_value()) << entry["Exec"];
        EXPECT_EQ(*args, (std::vector<std::string>{program, "%f"})) << entry["Exec"];
        if (kavtest::prefs::HasProgram("desktop-file-validate"))
        {
            bool valid = false;
            const std::string report =
                RunTool({"desktop-file-validate", EntryPath(progID)}, &valid);
            EXPECT_TRUE(valid) << report;
        }
    }
    EXPECT_TRUE(fs::exists(Sandbox("data/icons/hicolor/16x16/mimetypes/kav prog-1.png")));
}

TEST_F(XKFileTypeAssociationTest, UnassociatingTakesBackOnlyOurDefaults)
{
    UseFakeTools(0);
    const std::string mimeapps = Sandbox("config/mimeapps.list");
    // Never associated: nothing is written.
    EXPECT_TRUE(click(false, nullptr).isEmpty());
    EXPECT_TRUE(WrittenFiles().empty());

    ASSERT_EQ(associateWithYes(), QStringList());
    const std::string entryJRF = kavtest::ReadFileBytes(EntryPath("NlqKavPrim.jrf.8"));
    const std::string entryJRFx = kavtest::ReadFileBytes(EntryPath("NlqKavPrim.jrfx.8"));
    struct Case
    {
        const char* jrfxLine;
    } cases[] = {
        {"application/x-jrfx=viewer.desktop;NlqKavPrim.jrfx.8.desktop;\n"},
        {"application/x-jrfx=nlqkavprim.jrfx.8.desktop;\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.jrfxLine);
        ASSERT_TRUE(kavtest::WriteFileBytes(
            mimeapps, std::string("[Default Applications]\ntext/plain=editor.desktop;\n"
                                  "application/x-jrf=NlqKavPrim.jrf.8.desktop;other.desktop;\n") +
                          c.jrfxLine));
        fs::remove(ToolLog());
        EXPECT_TRUE(click(false, nullptr).isEmpty());
        EXPECT_EQ(kavtest::ReadFileBytes(mimeapps),
                  std::string("[Default Applications]\ntext/plain=editor.desktop;\n"
                              "application/x-jrf=other.desktop;\n") +
                      c.jrfxLine);
        // The databases are rebuilt; the ProgIDs' entries stay, the .jrfx one untouched.
        EXPECT_NE(kavtest::ReadFileBytes(ToolLog()).find("update-desktop-database"),
                  std::string::npos);
        EXPECT_TRUE(fs::exists(EntryPath("NlqKavPrim.jrf.8")));
        EXPECT_EQ(kavtest::ReadFileBytes(EntryPath("NlqKavPrim.jrfx.8")), entryJRFx);
    }
    EXPECT_EQ(ReadDesktopEntry(EntryPath("NlqKavPrim.jrf.8")).count("MimeType"), 0u);
    EXPECT_NE(entryJRF, kavtest::ReadFileBytes(EntryPath("NlqKavPrim.jrf.8")));
}

TEST_F(XKFileTypeAssociationTest, TheToolsRunFromArgumentVectorsAndFailuresAreShown)
{
    UseFakeTools(0);
    ASSERT_EQ(associateWithYes(), QStringList());
    EXPECT_EQ(kavtest::ReadFileBytes(ToolLog()), "update-mime-database\n" + Sandbox("data/mime") +
                                                     "\n\nupdate-desktop-database\n" +
                                                     Sandbox("data/applications") + "\n\n");

    // Failing tools: the dialog shows one error box naming both.
    UseFakeTools(3);
    QStringList errors = associateWithYes();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("update-mime-database")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("update-desktop-database")) << errors[0].toStdString();
    errors = click(false, nullptr);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("The file types could not be unassociated:"));

    // A desktop entry that cannot be written is named, and the other steps still run.
    UseFakeTools(0);
    fs::remove_all(Sandbox("data/applications"));
    ASSERT_TRUE(kavtest::WriteFileBytes(Sandbox("data/applications"), "in the way"));
    fs::remove(ToolLog());
    errors = associateWithYes();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("Could not write the desktop entry NlqKavPrim.jrf.8."))
        << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("Could not write the desktop entry NlqKavPrim.jrfx.8."));
    EXPECT_TRUE(fs::exists(Sandbox("data/mime/packages/NlqKavPrim.jrfx.8.xml")));
    EXPECT_NE(kavtest::ReadFileBytes(ToolLog()).find("update-mime-database"), std::string::npos);
}

TEST_F(XKFileTypeAssociationTest, TheQuietAssociationWritesTheSameFilesAndShowsNothing)
{
    UseFakeTools(0);
    ASSERT_EQ(associateWithYes(), QStringList());
    const std::map<std::string, std::string> withYes = WrittenFiles();
    ASSERT_FALSE(withYes.empty());
    fs::remove_all(Sandbox("data"));
    fs::remove_all(Sandbox("config"));

    // Its dialog's fill runs too: under software OpenGL the flipbook goes off.
    XKPreferences::useSoftwareOpenGL = true;
    XKPreferences::useFlipbookAnim = true;
    QStringList shown;
    QTimer timer;
    timer.setInterval(2);
    QObject::connect(&timer, &QTimer::timeout,
                     [&]
                     {
                         for (QWidget* w : QApplication::topLevelWidgets())
                             if (w->isVisible() && w != window.get())
                                 shown << w->metaObject()->className();
                     });
    timer.start();
    g_strConsole.clear();
    KavConsoleSetSink(CaptureConsole);
    XKMainWindow::associateFileTypesQuietly();
    // Whatever it would have shown gets the chance.
    QTest::qWait(20);
    EXPECT_EQ(shown, QStringList());
    EXPECT_EQ(g_strConsole, "");
    EXPECT_EQ(WrittenFiles(), withYes);
    EXPECT_FALSE(XKPreferences::useFlipbookAnim);

    // Its failures go to standard error, not into a box.
    UseFakeTools(3);
    const int boxes = AnswerModal<QMessageBox>([] { XKMainWindow::associateFileTypesQuietly(); },
                                               [](QMessageBox* box) { box->reject(); });
    EXPECT_EQ(boxes, 0);
    EXPECT_TRUE(g_strConsole.starts_with("The file types could not be associated:\n"))
        << g_strConsole;
    EXPECT_NE(g_strConsole.find("update-mime-database failed on purpose"), std::string::npos)
        << g_strConsole;
}
} // namespace
