// Opening JRFx archives in the application: the case list, the password and signature
// questions and their answers, the configuration items, the runs without a window that
// answer the questions themselves, and the file types the readers give the open dialog and
// the drop check.
#include "AppTestSupport.h"
#include "BKOAnimationControl.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKOError.h"
#include "BKOFrameSet.h"
#include "BKOJRFxAccess.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOQString.h"
#include "JRFxRawZip.h"
#include "KavConsole.h"
#include "TestSupport.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKStatusBar.h"
#include "XKUIHintManager.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
// The tests read these two files in place and make their changes on a SandboxCopy, so the examples
// themselves stay as they are.
const std::string kExample = std::string(KAV_EXAMPLES_DIR) + "/hexblock.jrfx";
const std::string kEncrypted = std::string(KAV_EXAMPLES_DIR) + "/hexblock_encrypted.jrfx";
const char* const kPassword = "hexblock-example";

// One modal window the open showed, as the user saw it.
struct Shown
{
    // Decides which other fields mean something: echo is filled for a question, icon and
    // defaultButton for a box, and the rest keep their defaults.
    bool input = false; // a QInputDialog, else a QMessageBox
    QString title;
    QString text;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString defaultButton;
    // How the text is read: a file's text and names are shown as they stand.
    Qt::TextFormat format = Qt::AutoText;
};

// How the next modal window is answered: a text typed into a question (accepted), a
// cancelled question, or a button of a box (the default one when empty).
struct Answer
{
    enum Kind
    {
        Type,
        Cancel,
        Button
    } kind;
    QString text;
};

// Runs body, answering the modal windows it shows in order; once the answers run out, boxes
// get OK or their default button and questions are cancelled.
std::vector<Shown> Answering(const std::vector<Answer>& answers, const std::function<void()>& body)
{
    // body blocks while a modal window is open, so the answers have to come from a timer that
    // fires in the window's own event loop. Each tick handles one window; the next window is met
    // by a later tick.
    std::vector<Shown> shown;
    size_t next = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(
        &timer, &QTimer::timeout,
        [&]
        {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            // Past the end of the list the answer is Cancel. A question is then rejected, while a
            // box has no button for Cancel and falls through to its default button or OK.
            const Answer answer =
                next < answers.size() ? answers[next] : Answer{Answer::Cancel, {}};
            ++next;
            Shown s;
            // Title, text and settings are copied before the window is answered, since it may be
            // gone afterwards.
            s.title = modal->windowTitle();
            if (auto* input = qobject_cast<QInputDialog*>(modal))
            {
                s.input = true;
                s.text = input->labelText();
                s.echo = input->textEchoMode();
                // QInputDialog has no getter for the format of its text, so it is read from the
                // label inside the dialog.
                if (auto* label = input->findChild<QLabel*>())
                    s.format = label->textFormat();
                shown.push_back(s);
                if (answer.kind == Answer::Type)
                {
                    input->setTextValue(answer.text);
                    input->accept();
                }
                else
                    input->reject();
                return;
            }
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return;
            s.text = box->text();
            s.icon = box->icon();
            s.format = box->textFormat();
            s.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            shown.push_back(s);
            QAbstractButton* press = nullptr;
            // Buttons are matched by their full text including the mnemonic, as in "&No". An
            // Answer with the kind Button and an empty text matches none and so leads to the
            // default button below.
            for (QAbstractButton* button : box->buttons())
                if (answer.kind == Answer::Button && button->text() == answer.text)
                    press = button;
            if (!press)
                press = box->defaultButton() ? box->defaultButton() : box->button(QMessageBox::Ok);
            if (press)
                press->click();
        });
    // Has to be started before body, which does not return until the last window is closed. The
    // timer stops when it goes out of scope with this function.
    timer.start();
    body();
    return shown;
}

// Returns the path of the copy. Tests that loop reuse one name and so start each case from the
// unchanged example. EXPECT is used because ASSERT cannot be used in a function that returns a
// value.
std::string SandboxCopy(const std::string& from, const std::string& name)
{
    const std::string path = kavtest::SandboxDir() + "/" + name;
    EXPECT_TRUE(kavtest::WriteFileBytes(path, kavtest::ReadFileBytes(from)));
    return path;
}

// Changes the copy's entries in place: each named entry gets the text edit makes of it.
void EditEntries(const std::string& path,
                 const std::map<std::string, std::function<std::string(std::string)>>& edits)
{
    // The entries are read as text, passed through edit as UTF-8 and written back under the same
    // name. An ASSERT that fails here ends the helper, not the calling test.
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(path.c_str()), BKZipArchive::kModify));
    for (const auto& [name, edit] : edits)
    {
        BKString text;
        ASSERT_TRUE(access.ReadDataString(BKString(name.c_str()), &text)) << name;
        // The caller's function gets the whole text of the entry and returns the whole new text,
        // so it can also ignore the old one, as the Description.txt edits do.
        const std::string changed = edit(kavtest::U8(text));
        ASSERT_TRUE(
            access.WriteDataRaw(BKString(name.c_str()), changed.data(), changed.size(), true));
    }
    ASSERT_TRUE(access.Close());
}

// The main document's custom configuration items; not part of the signature.
void SetItems(const std::string& path, const std::map<std::string, std::string>& items)
{
    // Values go into the XML as they stand, so a caller has to escape them itself. Two tests rely
    // on this to pass in markup and control characters as references.
    std::string block = "\t<CustomConfiguration>\n";
    for (const auto& [key, value] : items)
        block += "\t\t<" + key + ">" + value + "</" + key + ">\n";
    block += "\t</CustomConfiguration>\n";
    EditEntries(path, {{"JRF.xml", [&](std::string text)
                        {
                            // The block goes in front of the last closing tag, so it ends up as
                            // the last child of the root element.
                            const size_t end = text.rfind("</JRF>");
                            EXPECT_NE(end, std::string::npos);
                            return text.insert(end, block);
                        }}});
}

std::string Replace(std::string text, const std::string& what, const std::string& with)
{
    // Replaces the first occurrence. If the text is not there, the failure is recorded and the
    // text comes back unchanged, so the test goes on without an exception from replace.
    const size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

// The copy's main document without its signature, so that its case folders may change.
void RemoveSignature(const std::string& path)
{
    EditEntries(path, {{"JRF.xml", [](std::string text)
                        {
                            const size_t from = text.find("<DigitalSignature>");
                            const size_t to = text.find("</DigitalSignature>");
                            EXPECT_NE(to, std::string::npos);
                            // 19 is the length of the closing tag </DigitalSignature>. The count
                            // to + 19 - from runs from the start of the opening tag to the end of
                            // the closing one, so nothing of the element remains.
                            return text.erase(from, to + 19 - from);
                        }}});
}

// Unlike EditEntries this is for a name the archive does not have yet, which is why the last
// argument of WriteDataRaw is false here and true there.
void AddEntry(const std::string& path, const std::string& name, const std::string& bytes)
{
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(path.c_str()), BKZipArchive::kModify));
    ASSERT_TRUE(access.WriteDataRaw(BKString(name.c_str()), bytes.data(), bytes.size(), false));
    ASSERT_TRUE(access.Close());
}

// Collects what goes to the error stream while CaptureConsole is the sink. It is a global because
// the sink is a plain function without a place for data of its own, and tests clear it before each
// case.
std::string s_strConsole;

void CaptureConsole(KavConsoleStream stream, const char* utf8, size_t size)
{
    // Text for the other stream is dropped, so the comparisons see nothing but messages and
    // warnings.
    if (stream == KavConsoleStream::Err)
        s_strConsole.append(utf8, size);
}

class XKApplicationOpenJRFx : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Read after the base SetUp and before a file is opened, since a file may change the input
        // profile through its configuration items.
        m_iInputID = XKUIHintManager::instance()->currentInputId();
        // The program's setting: errors reach the user through the boxes only.
        m_bReporting = BKIsErrorReporting();
        BKSetErrorReporting(false);
    }
    // Global settings outlive a test, so all of them are put back here. The file is closed while
    // app still exists, and the override goes before the saved input profile is selected again.
    void TearDown() override
    {
        BKSetErrorReporting(m_bReporting);
        KavConsoleSetSink(nullptr);
        app->closeFile();
        XKUIHintManager::instance()->setInputOverride(false, -1);
        XKUIHintManager::instance()->setCurrentInputId(m_iInputID);
        MainWindowTest::TearDown();
    }

    // Opens the file and answers the windows it brings up. If the caller passes no list for the
    // windows, none are expected, and each one that appears is recorded as a failure with its
    // text.
    bool Open(const std::string& path, const std::vector<Answer>& answers = {},
              std::vector<Shown>* shown = nullptr)
    {
        // Both outputs are reset on each call, so a loop over several files cannot read the values
        // of the file before.
        viewportConfig = JRFxAccess::ViewportConfiguration();
        flags[0] = flags[1] = 255;
        bool opened = false;
        std::vector<Shown> windows =
            Answering(answers, [&]
                      { opened = app->openFile(BKString(path.c_str()), viewportConfig, flags); });
        if (shown)
            *shown = windows;
        else
            for (const Shown& s : windows)
                ADD_FAILURE() << "shown: " << s.text.toStdString();
        return opened;
    }

    int NumDatabases() const
    {
        return app->GetKavrioAPIInstance()->GetDataManager()->GetNumDatabases();
    }

    JRFxAccess::ViewportConfiguration viewportConfig;
    // The first flag is for synchronised navigation and the second for the animation over several
    // cases: 1 is on, 0 is off, and 255 remains when the file does not decide.
    unsigned char flags[2] = {255, 255};

private:
    int m_iInputID = -1;
    bool m_bReporting = false;
};

TEST_F(XKApplicationOpenJRFx, TheExampleListsItsCasesDatabaseLayoutAndVendor)
{
    // No window list is passed, so this also checks that the unchanged example opens without a
    // question.
    ASSERT_TRUE(Open(kExample));
    ASSERT_EQ(NumDatabases(), 1);
    BKDatabase* database = app->GetKavrioAPIInstance()->GetDataManager()->GetDatabase(0);
    EXPECT_EQ(database->GetID(), 1);
    // The file name of a database inside an archive is the path of the archive, a bar and the
    // database ID, which keeps several databases of one archive apart.
    EXPECT_EQ(kavtest::U8(database->GetFileNames()[0]), kExample + "|1");
    // What the info box shows: the file's name.
    EXPECT_EQ(kavtest::U8(database->GetName()), "hexblock.jrfx");

    ASSERT_EQ(app->databases().size(), 1);
    EXPECT_EQ(app->databases().first().m_iDatabaseID, 1);
    // This name comes from the database record in the archive, while the name of the opened
    // database above is that of the file.
    EXPECT_EQ(app->databases().first().m_strName.toStdString(), "Hexahedron block");
    ASSERT_EQ(app->cases().keys(), QList<int>({1, 2}));
    for (int id : {1, 2})
    {
        SCOPED_TRACE(id);
        bool found = false;
        const XKCaseInfo& info = app->caseInfo(id, found);
        ASSERT_TRUE(found);
        EXPECT_EQ(info.m_strName, QStringLiteral("Case %1").arg(id));
        EXPECT_EQ(info.m_iDatabaseID, 1);
        EXPECT_FALSE(info.m_strDescription.isEmpty());
        EXPECT_TRUE(info.m_snapshot.isNull()) << "the example stores no snapshot";
    }
    XKCaseInfo next;
    // Case 2 follows case 1. Nothing follows the last case, so the call returns false and does not
    // start again from the front.
    ASSERT_TRUE(app->nextCaseInfo(1, next));
    EXPECT_EQ(next.m_iCaseID, 2);
    EXPECT_FALSE(app->nextCaseInfo(2, next));

    EXPECT_EQ(app->vendorName().toStdString(), "KavPrim examples");
    EXPECT_EQ(app->vendorAppName().toStdString(), "MakeExamples");
    EXPECT_EQ(*app->fileDateTime(), QDateTime(QDate(2026, 12, 18), QTime(12, 0, 0)));

    EXPECT_EQ(viewportConfig.m_iVPCID, 3);
    // The first two viewports get cases 1 and 2, and -1 marks a viewport without a case.
    EXPECT_EQ(viewportConfig.m_aiAssignedCaseID[0], 1);
    EXPECT_EQ(viewportConfig.m_aiAssignedCaseID[1], 2);
    EXPECT_EQ(viewportConfig.m_aiAssignedCaseID[2], -1);
    // The example has no configuration items, so both flags keep the value that Open gave them.
    EXPECT_EQ(flags[0], 255);
    EXPECT_EQ(flags[1], 255);
}

TEST_F(XKApplicationOpenJRFx, TheEncryptedExampleAsksUntilThePasswordFits)
{
    // The first question names the file by its full path, while the one repeated after a wrong
    // password does not name it at all.
    const QString first = QStringLiteral("The JRFx file '%1' is encrypted.\n\nPlease enter the "
                                         "password:")
                              .arg(QString::fromStdString(kEncrypted));
    const QString again = QStringLiteral("Invalid password.\n\nPlease enter the correct password:");
    struct Case
    {
        const char* name;
        std::vector<Answer> answers;
        // The texts expected in order, one for each answer given. Three answers thus mean first,
        // again, again.
        std::vector<QString> questions;
        bool opened;
    };
    // An empty password that is accepted counts as a wrong one and leads to the next question;
    // rejecting the question is what ends the opening. There is no limit after two wrong attempts.
    const Case cases[] = {
        {"right at once", {{Answer::Type, kPassword}}, {first}, true},
        {"wrong twice, then right",
         {{Answer::Type, "wrong"}, {Answer::Type, ""}, {Answer::Type, kPassword}},
         {first, again, again},
         true},
        {"cancelled", {{Answer::Cancel, {}}}, {first}, false},
        {"wrong, then cancelled",
         {{Answer::Type, "hexblock"}, {Answer::Cancel, {}}},
         {first, again},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<Shown> shown;
        // shown is passed, so Open does not report the windows as failures and they can be
        // compared here.
        EXPECT_EQ(Open(kEncrypted, c.answers, &shown), c.opened);
        // Nothing but the questions: a cancel is no failure to report.
        ASSERT_EQ(shown.size(), c.questions.size());
        for (size_t i = 0; i < shown.size(); ++i)
        {
            EXPECT_TRUE(shown[i].input);
            EXPECT_EQ(shown[i].title.toStdString(), "JRFx password");
            EXPECT_EQ(shown[i].text, c.questions[i]);
            EXPECT_EQ(shown[i].echo, QLineEdit::Password);
            // The path is part of the text, and plain text keeps characters in a file name from
            // being read as markup.
            EXPECT_EQ(shown[i].format, Qt::PlainText);
        }
        // A cancelled opening also leaves the earlier file closed: the second row ends with one
        // database and two cases, and after the third both counts are 0.
        EXPECT_EQ(NumDatabases(), c.opened ? 1 : 0);
        EXPECT_EQ(app->cases().size(), c.opened ? 2 : 0);
        // The status bar's busy cursor may linger a moment; the question's arrow does not.
        EXPECT_TRUE(!QApplication::overrideCursor() ||
                    QApplication::overrideCursor()->shape() != Qt::ArrowCursor);
    }
}

TEST_F(XKApplicationOpenJRFx, AChangedSignedFileAsksWhetherToGoOnWithNoPreselected)
{
    // The tag in the file name is there on purpose. The question contains the path, so the name
    // would turn into formatting if the box did not show plain text.
    const std::string changed = SandboxCopy(kExample, "<b>changed.jrfx");
    // The description belongs to the content the signature covers, so changing it is enough to
    // bring up the question.
    EditEntries(changed, {{"Case1\\Description.txt", [](std::string) { return "Changed."; }}});
    const std::string unsigned_ = SandboxCopy(kExample, "unsigned.jrfx");
    // The same change to a file without a stored signature must pass in silence, because there is
    // nothing to compare with.
    RemoveSignature(unsigned_);
    EditEntries(unsigned_, {{"Case1\\Description.txt", [](std::string) { return "Changed."; }}});
    const QString question =
        QStringLiteral("The content of file '%1' has changed since it was exported.\n\nDo you "
                       "want to continue loading this file?\n")
            .arg(QString::fromStdString(changed));
    struct Case
    {
        const char* name;
        std::string path;
        std::vector<Answer> answers;
        // asked and opened are separate, as a question answered with Yes still opens the file. The
        // empty Button answer in the first row presses the default, which is No, and so gives the
        // same result as the second.
        bool asked;
        bool opened;
    };
    const Case cases[] = {
        {"default answer", changed, {{Answer::Button, {}}}, true, false},
        {"No", changed, {{Answer::Button, "&No"}}, true, false},
        {"Yes", changed, {{Answer::Button, "&Yes"}}, true, true},
        {"no stored signature", unsigned_, {}, false, true},
        {"unchanged", kExample, {}, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<Shown> shown;
        EXPECT_EQ(Open(c.path, c.answers, &shown), c.opened);
        // ASSERT is needed here, since shown[0] is read below whenever a question is expected.
        ASSERT_EQ(shown.size(), c.asked ? 1u : 0u);
        if (c.asked)
        {
            EXPECT_EQ(shown[0].title.toStdString(), "Digital Signature Check");
            EXPECT_EQ(shown[0].text, question);
            EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
            EXPECT_EQ(shown[0].defaultButton.toStdString(), "&No");
            EXPECT_EQ(shown[0].format, Qt::PlainText);
        }
        EXPECT_EQ(NumDatabases(), c.opened ? 1 : 0);
    }
}

// A signature the check could not be made for says why, before the same question.
TEST_F(XKApplicationOpenJRFx, ASignatureThatCannotBeCheckedSaysWhy)
{
    // A signed entry whose bzip2 data could unpack to anything declares 3 GiB.
    kavtest::RawZipEntry declared;
    declared.name = "Database1/values.dat";
    declared.method = 12;
    declared.data = "BZh91AY&SY";
    // 3 * 2^30 is 3221225472, the number quoted in the message. It fits into 32 unsigned bits,
    // where the limit is 4294967295, but as a signed int the shift would overflow, hence the cast
    // before it.
    declared.size = uint32_t(3) << 30;
    const std::string path = kavtest::SandboxDir() + "/declaring.jrfx";
    // The archive is written by hand because the size it declares does not agree with its data.
    // The ten bytes of the entry are the "10 packed bytes" of the message, and a hundred times
    // that is far below 3 GiB.
    ASSERT_TRUE(kavtest::WriteRawZip(
        path, kavtest::RawZip({kavtest::RawStored(
                                   "JRF.xml", "<JRF><FileInfo><DigitalSignature>"
                                              "B61210B6078070FDCC055E0941FA8A53</DigitalSignature>"
                                              "</FileInfo></JRF>"),
                               declared})));
    std::vector<Shown> shown;
    // No answer is given, so the default button is pressed. It is No, and the file stays closed.
    EXPECT_FALSE(Open(path, {}, &shown));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title.toStdString(), "Digital Signature Check");
    EXPECT_EQ(shown[0].text.toStdString(),
              "The digital signature of file '" + path +
                  "' could not be checked:\nThe signed entries declare 3221225472 bytes, more "
                  "than 100 times their 10 packed bytes, which no results reach: they are not "
                  "unpacked to check the signature\n\nDo you want to continue loading this "
                  "file?\n");
    EXPECT_EQ(shown[0].defaultButton.toStdString(), "&No");
    EXPECT_EQ(NumDatabases(), 0);
}

TEST_F(XKApplicationOpenJRFx, ConfigurationItemsSetTheOpenFlagsTheInformationAndTheProfile)
{
    XKUIHintManager* hints = XKUIHintManager::instance();
    // The profile case needs an input profile with this id. Without one it could fail for a reason
    // that has nothing to do with the file.
    ASSERT_TRUE(hints->inputHints().contains(1008));
    struct Case
    {
        const char* name;
        std::map<std::string, std::string> items;
        unsigned char sync;
        unsigned char animation;
        const char* information; // the box's text, null: no box
        // The id of the input profile the file asks for, or -1 when no override is expected.
        int overrideID;
    };
    // Only the words true and false in lower case set a flag: "True" and "yes" leave 255, as if
    // the item were missing. Blank information brings up no box, and a profile that is not a
    // number sets no override.
    const Case cases[] = {
        {"none", {}, 255, 255, nullptr, -1},
        {"on and off",
         {{"KavPrimEnableSyncNavigation", "true"}, {"KavPrimAutoSetupMultiCaseAnimation", "false"}},
         1,
         0,
         nullptr,
         -1},
        {"off and on",
         {{"KavPrimEnableSyncNavigation", "false"}, {"KavPrimAutoSetupMultiCaseAnimation", "true"}},
         0,
         1,
         nullptr,
         -1},
        {"exact words only",
         {{"KavPrimEnableSyncNavigation", "True"}, {"KavPrimAutoSetupMultiCaseAnimation", "yes"}},
         255,
         255,
         nullptr,
         -1},
        {"blank information", {{"KavPrimShowInfo", "   "}}, 255, 255, nullptr, -1},
        {"markup as it stands",
         {{"KavPrimShowInfo", "&lt;img src=&quot;/etc/logo.png&quot;&gt;&lt;b&gt;Exported"}},
         255,
         255,
         "<img src=\"/etc/logo.png\"><b>Exported",
         -1},
        {"information",
         {{"KavPrimShowInfo", "Exported for the tests."}},
         255,
         255,
         "Exported for the tests.",
         -1},
        {"profile", {{"KavPrimOverrideInputID", "1008"}}, 255, 255, nullptr, 1008},
        {"no number", {{"KavPrimOverrideInputID", "mouse"}}, 255, 255, nullptr, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the items of the row before are not in the file.
        const std::string path = SandboxCopy(kExample, "items.jrfx");
        if (!c.items.empty())
            SetItems(path, c.items);
        std::vector<Shown> shown;
        ASSERT_TRUE(Open(path, {}, &shown));
        // The flags were 255 when the call began, so 0 or 1 here can only have come from the file.
        EXPECT_EQ(flags[0], c.sync);
        EXPECT_EQ(flags[1], c.animation);
        ASSERT_EQ(shown.size(), c.information ? 1u : 0u);
        if (c.information)
        {
            EXPECT_EQ(shown[0].title.toStdString(), "File Information");
            EXPECT_EQ(shown[0].text.toStdString(), c.information);
            EXPECT_EQ(shown[0].icon, QMessageBox::Information);
            // The information text comes from the file. In the markup row its escaped characters
            // turn into a real tag when the XML is read, and plain text shows that tag as
            // characters instead of loading an image.
            EXPECT_EQ(shown[0].format, Qt::PlainText);
        }
        EXPECT_EQ(hints->inputOverrideId(), c.overrideID);
    }
    // The profile of one file is not the next file's.
    ASSERT_TRUE(Open(kExample));
    EXPECT_FALSE(hints->hasInputOverride());
}

TEST_F(XKApplicationOpenJRFx, WithoutAWindowTheQuestionsAnswerThemselvesOnTheConsole)
{
    const std::string changed = SandboxCopy(kExample, "changed.jrfx");
    EditEntries(changed, {{"Case1\\Description.txt", [](std::string) { return "Changed."; }}});
    const std::string informed = SandboxCopy(kExample, "informed.jrfx");
    // The configuration items are outside the signature, so this file brings up its information
    // and no question about changed content.
    SetItems(informed, {{"KavPrimShowInfo", "Exported for the tests."}});
    // Escape sequences and a bell that would drive the terminal.
    const std::string escapes = SandboxCopy(kExample, "escapes.jrfx");
    // The XML reader turns the references into real control characters. These are dropped on the
    // way to the console and the printable rest stays: the escape in front of [2J goes, and "for",
    // 9B, "1m" comes out as "for1m".
    SetItems(escapes,
             {{"KavPrimShowInfo", "&#x1B;[2JExported&#x1B;]0;title&#x7; for&#x9B;1m the tests."}});
    struct Case
    {
        const char* name;
        std::string path;
        std::string console;
        bool opened;
    };
    // Without a window a question gets the cautious answer: an encrypted or changed file is not
    // opened, but its message is still written. Information asks nothing, so the file opens after
    // the text. One line end follows each message.
    const Case cases[] = {
        {"encrypted", kEncrypted, "The JRFx file '" + kEncrypted + "' is encrypted.\n", false},
        {"changed", changed,
         "The content of file '" + changed +
             "' has changed since it was exported.\n\nDo you want to continue loading this "
             "file?\n\n",
         false},
        {"information", informed, "Exported for the tests.\n", true},
        {"control characters", escapes, "[2JExported]0;title for1m the tests.\n", true},
    };
    // From here messages go to the console instead of into boxes, and the sink set below catches
    // them for the comparison.
    XKApplication::setConsoleMessages(true);
    KavConsoleSetSink(&CaptureConsole);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_strConsole.clear();
        // No window list is passed, so a box that still appeared would be reported as a failure.
        EXPECT_EQ(Open(c.path), c.opened);
        EXPECT_EQ(s_strConsole, c.console);
        EXPECT_EQ(NumDatabases(), c.opened ? 1 : 0);
    }
}

// A description the case document names but the archive cannot give costs that case its
// description, not the file: the other case keeps its own and the reader's warning says why.
TEST_F(XKApplicationOpenJRFx, AnUnreadableCaseDescriptionLeavesItEmpty)
{
    struct Case
    {
        const char* name;
        const char* element;
        // An empty or blank element means that the case has no description, which is no problem to
        // report. A name that leads to no entry is one, and the warning is expected there alone.
        bool warned;
    };
    const Case cases[] = {
        {"empty element", "<Description/>", false},
        {"blank text", "<Description>  </Description>", false},
        {"missing entry", "<Description>Missing.txt</Description>", true},
    };
    KavConsoleSetSink(&CaptureConsole);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = SandboxCopy(kExample, "description.jrfx");
        // The case document is covered by the signature, so without this step the change would
        // bring up the question about changed content.
        RemoveSignature(path);
        EditEntries(path, {{"Case1\\Case.xml", [&](std::string text) {
                                return Replace(text, "<Description>Description.txt</Description>",
                                               c.element);
                            }}});
        s_strConsole.clear();
        // Opening succeeds in all three cases, and without a window: the problem costs one
        // description and is reported on the console.
        ASSERT_TRUE(Open(path));
        bool found = false;
        EXPECT_TRUE(app->caseInfo(1, found).m_strDescription.isEmpty());
        EXPECT_FALSE(app->caseInfo(2, found).m_strDescription.isEmpty());
        // Compares whether the warning is present with whether it is expected, so a warning too
        // many fails just like a missing one.
        EXPECT_EQ(s_strConsole.find("WARNING: The description of case 1 could not be read") !=
                      std::string::npos,
                  c.warned)
            << s_strConsole;
    }
}

// A case whose properties choose no state opens with an empty view that says why.
TEST_F(XKApplicationOpenJRFx, ACaseWithoutStatesSaysSo)
{
    const std::string path = SandboxCopy(kExample, "nostates.jrfx");
    RemoveSignature(path);
    EditEntries(path, {{"Case1\\Properties.xml", [](std::string text)
                        {
                            // Removes each matching element in turn: the count find("/>", at) + 2
                            // - at covers it from its start up to and including the two closing
                            // characters. The search then starts again from the front and ends
                            // when no element is left.
                            for (size_t at;
                                 (at = text.find("<Property ID=\"BK_PI_FG_STATE_IDS\"")) !=
                                 std::string::npos;)
                                text.erase(at, text.find("/>", at) + 2 - at);
                            return text;
                        }}});
    KavConsoleSetSink(&CaptureConsole);
    s_strConsole.clear();
    // Goes through the main window and not through Open, because the views and the status bar are
    // what is checked.
    window->openFile(BKString(path.c_str()));
    // The views arrive after openFile has returned. Waiting for the second one gives the first,
    // which is the one without states, time to be there as well.
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewports()->view(1) != nullptr; }, 10000));
    ASSERT_NE(viewports()->view(0), nullptr);
    EXPECT_EQ(viewports()->view(0)->GetCurrentFrameSet()->GetNumFrames(), 0);
    EXPECT_NE(s_strConsole.find("WARNING: The case 'Case 1' selects no states to show."),
              std::string::npos)
        << s_strConsole;
    // The second case still has its states, so its name must not turn up in any message.
    EXPECT_EQ(s_strConsole.find("'Case 2'"), std::string::npos) << s_strConsole;
    // And on the status bar, once the opening's progress display is gone.
    auto* bar = qobject_cast<XKStatusBar*>(window->statusBar());
    ASSERT_NE(bar, nullptr);
    // While the progress display is running the bar may show other texts, so the message is read
    // after the bar has become idle.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->isIdle(); }, 5000));
    EXPECT_EQ(bar->currentMessage().toStdString(), "The case 'Case 1' selects no states to show.");
}

TEST_F(XKApplicationOpenJRFx, FailuresOfTheArchiveAreShownAndLeaveNothingOpen)
{
    // The signature is left in this file and in the next one. The single box expected below is
    // therefore the one about the failure and not a question about changed content.
    const std::string noDatabases = SandboxCopy(kExample, "nodatabases.jrfx");
    EditEntries(noDatabases, {{"JRF.xml", [](std::string text)
                               {
                                   return Replace(text,
                                                  "<Database ID=\"1\" Name=\"Hexahedron block\" "
                                                  "Folder=\"Database1\" />",
                                                  "");
                               }}});
    // The record now names a folder that the archive does not have, so the list of databases can
    // be read but the database itself cannot be opened.
    const std::string brokenFolder = SandboxCopy(kExample, "brokenfolder.jrfx");
    EditEntries(brokenFolder,
                {{"JRF.xml", [](std::string text)
                  { return Replace(text, "Folder=\"Database1\"", "Folder=\"Database9\""); }}});
    struct Case
    {
        const char* name;
        std::string path;
        const char* text; // the start of the one box
    };
    const Case cases[] = {
        {"no databases", noDatabases,
         "The supplied JRFx file does not contain any databases. It is either corrupted or "
         "simply empty."},
        {"database folder missing", brokenFolder,
         "General error while opening the JRFx file.\n\nPlease make sure the file had not been "
         "corrupted during export or file transfer."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<Shown> shown;
        EXPECT_FALSE(Open(c.path, {}, &shown));
        ASSERT_EQ(shown.size(), 1u);
        // Just the start is compared, so the box may add details after it.
        EXPECT_TRUE(shown[0].text.startsWith(QString::fromUtf8(c.text)))
            << shown[0].text.toStdString();
        // A failed opening has to clean up after itself: neither a database nor an entry in the
        // case list may remain.
        EXPECT_EQ(NumDatabases(), 0);
        EXPECT_TRUE(app->cases().isEmpty());
    }
}

TEST_F(XKApplicationOpenJRFx, TheMainWindowLaysOutTheViewsAndFollowsTheItems)
{
    struct Case
    {
        const char* name;
        std::map<std::string, std::string> items;
        // The state set by hand before the opening. The last row starts with synchronisation on,
        // so it shows that the file can switch it off and not just leave it off.
        bool syncBefore;
        bool sync;
        bool multiCase;
    };
    const Case cases[] = {
        {"as the file lays out", {}, false, false, false},
        {"synchronised, one animation of both cases",
         {{"KavPrimEnableSyncNavigation", "true"}, {"KavPrimAutoSetupMultiCaseAnimation", "true"}},
         false,
         true,
         true},
        {"not synchronised", {{"KavPrimEnableSyncNavigation", "false"}}, true, false, false},
    };
    // The action is found through its status tip, so a change to that text makes the ASSERT below
    // fail.
    QAction* syncAction = nullptr;
    for (QAction* action : window->findChildren<QAction*>())
        if (action->statusTip() == QStringLiteral("Synchronize navigation for all viewports"))
            syncAction = action;
    ASSERT_NE(syncAction, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = SandboxCopy(kExample, "window.jrfx");
        if (!c.items.empty())
            SetItems(path, c.items);
        // Closing first matters for the wait below: the views of the case before would otherwise
        // satisfy it at once.
        window->slotFileClose();
        // setChecked does not emit triggered as a click does, so the menu entry and the viewports
        // are both set here to make them start out equal.
        syncAction->setChecked(c.syncBefore);
        viewports()->setSyncNavigation(c.syncBefore, false);
        std::vector<Shown> shown =
            Answering({},
                      [&]
                      {
                          window->openFile(BKString(path.c_str()));
                          EXPECT_TRUE(QTest::qWaitFor(
                              [&] { return viewports()->view(1) != nullptr; }, 10000));
                      });
        EXPECT_TRUE(shown.empty()) << shown.front().text.toStdString();
        ASSERT_NE(viewports()->view(0), nullptr);
        ASSERT_NE(viewports()->view(1), nullptr);
        EXPECT_EQ(viewports()->view(2), nullptr);
        // Side by side: the same row, the second to the right of the first.
        const auto placed = [&](QWidget* w)
        { return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()); };
        const QRect left = placed(viewports()->viewWidget(0));
        const QRect right = placed(viewports()->viewWidget(1));
        EXPECT_EQ(left.top(), right.top());
        EXPECT_GT(right.left(), left.right());
        EXPECT_EQ(viewports()->isSyncNavigation(), c.sync);
        // The View menu shows what the file chose, and its first click changes it.
        EXPECT_EQ(syncAction->isChecked(), c.sync);
        // trigger acts like a click. If the entry and the viewports disagreed after the opening,
        // this first click would change nothing. The second click puts the state from the file
        // back.
        syncAction->trigger();
        EXPECT_EQ(viewports()->isSyncNavigation(), !c.sync);
        syncAction->trigger();
        // Without the animation over both cases each view has the frame set of its own case, so
        // the check ends here for those rows.
        if (!c.multiCase)
        {
            EXPECT_EQ(viewports()->view(0)->GetCurrentFrameSet()->GetID(), 1);
            EXPECT_EQ(viewports()->view(1)->GetCurrentFrameSet()->GetID(), 2);
            continue;
        }
        // The active view shows both cases one after the other.
        XKView* active = window->activeView();
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(active->GetNumFrameSets(), 2);
        EXPECT_GT(active->GetAnimationControl()->GetNumAnimationFrames(), 2);
    }
}

// The status bar that records what the open reports, in order.
class RecordingStatusBar : public XKStatusBar
{
public:
    using XKStatusBar::XKStatusBar;
    // Each override notes its value first and then calls the base class, so the bar still behaves
    // as usual while it is being watched.
    void OnPercent(int percent) override
    {
        percents.push_back(percent);
        XKStatusBar::OnPercent(percent);
    }
    void OnMessage(const BKString& text) override
    {
        messages.push_back(kavtest::U8(text));
        XKStatusBar::OnMessage(text);
    }
    std::vector<int> percents;
    std::vector<std::string> messages;
};

// The status bar query below is a lambda that captures nothing, so it takes the bar from this
// global. It is null outside the test that uses it.
RecordingStatusBar* s_pRecording = nullptr;

TEST_F(XKApplicationOpenJRFx, EachDatabaseOpensInItsShareOfTheProgress)
{
    const std::string path = SandboxCopy(kExample, "three.jrfx");
    // One record becomes three that share a folder, so the same data is opened under the IDs 3, 7
    // and 9. The blank name of the second makes its message fall back on the ID.
    EditEntries(path,
                {{"JRF.xml", [](std::string text)
                  {
                      return Replace(text,
                                     "<Database ID=\"1\" Name=\"Hexahedron block\" "
                                     "Folder=\"Database1\" />",
                                     "<Database ID=\"3\" Name=\"First\" Folder=\"Database1\" />"
                                     "<Database ID=\"7\" Name=\" \" Folder=\"Database1\" />"
                                     "<Database ID=\"9\" Name=\"Third\" Folder=\"Database1\" />");
                  }}});
    RecordingStatusBar bar(nullptr);
    s_pRecording = &bar;
    XKProgressScope::setStatusBarQuery([]() -> XKStatusBar* { return s_pRecording; });
    // The result is kept and not asserted yet. An ASSERT that failed here would leave the test
    // while the application still used bar, a local object that is about to be destroyed.
    const bool opened = Open(path);
    // The main window's own status bar again.
    app->setMainWindow(window.get());
    s_pRecording = nullptr;
    ASSERT_TRUE(opened);

    const BKDataManager* manager = app->GetKavrioAPIInstance()->GetDataManager();
    ASSERT_EQ(manager->GetNumDatabases(), 3);
    // The databases keep the IDs and the order of their records, gaps included, and do not get
    // numbers of their own.
    const int ids[] = {3, 7, 9};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(manager->GetDatabase(i)->GetID(), ids[i]);
        EXPECT_EQ(kavtest::U8(manager->GetDatabase(i)->GetFileNames()[0]),
                  path + "|" + std::to_string(ids[i]));
    }
    // The five steps, then 0 and each database's end in shares of 100 / 3.
    const std::vector<int> expected = {0, 20, 40, 80, 100, 0, 33, 66, 99};
    // Later progress may follow, so only the first nine values are compared. The min keeps the
    // range valid when fewer were recorded, and the comparison then fails in the normal way.
    EXPECT_EQ(
        std::vector<int>(bar.percents.begin(),
                         bar.percents.begin() + std::min(bar.percents.size(), expected.size())),
        expected);
    const std::vector<std::string> opening = {"Opening JRFx database 'First' ...",
                                              "Opening JRFx database '7' ...",
                                              "Opening JRFx database 'Third' ..."};
    std::vector<std::string> seen;
    // Other messages of the opening are skipped by their start, so the test depends on the order
    // of the database messages alone.
    for (const std::string& m : bar.messages)
        if (m.rfind("Opening JRFx database", 0) == 0)
            seen.push_back(m);
    EXPECT_EQ(seen, opening);
}

// Database records beyond the first of an ID would open that database again and are left
// out; a file of more databases than can be open at once is refused before any opens.
TEST_F(XKApplicationOpenJRFx, ManyDatabaseRecordsOpenEachDatabaseOnce)
{
    // Adds records behind the one the example has: repeats more for ID 1, then one for each ID
    // from 2 to distinct. With 3 and 500 the file lists 1 + 500 + 2 = 503 records but just three
    // databases.
    const auto withRecords = [](const std::string& name, int distinct, int repeats)
    {
        const std::string path = SandboxCopy(kExample, name);
        std::string records;
        for (int i = 0; i < repeats; ++i)
            records += "<Database ID=\"1\" Name=\"Again\" Folder=\"Database1\" />";
        for (int id = 2; id <= distinct; ++id)
            records += "<Database ID=\"" + std::to_string(id) + "\" Folder=\"Database1\" />";
        EditEntries(path, {{"JRF.xml", [&](std::string text)
                            { return Replace(text, "</Databases>", records + "</Databases>"); }}});
        return path;
    };
    const std::string repeated = withRecords("repeated.jrfx", 3, 500);
    ASSERT_TRUE(Open(repeated));
    const BKDataManager* manager = app->GetKavrioAPIInstance()->GetDataManager();
    ASSERT_EQ(manager->GetNumDatabases(), 3);
    // All three come from one file and would have the same name, so the second and third get a
    // number.
    const char* const names[] = {"repeated.jrfx", "repeated.jrfx (2)", "repeated.jrfx (3)"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(manager->GetDatabase(i)->GetID(), i + 1);
        EXPECT_EQ(kavtest::U8(manager->GetDatabase(i)->GetName()), names[i]);
    }
    // The first record of an ID counts. The 500 later ones are called "Again", and that name must
    // not replace this one.
    EXPECT_EQ(app->databases().value(1).m_strName.toStdString(), "Hexahedron block");
    app->closeFile();

    // One more than the limit, with no repeats: the IDs run from 1 to 257 while 256 are allowed.
    const std::string many = withRecords("many.jrfx", XKApplication::s_iMostJrfxDatabases + 1, 0);
    std::vector<Shown> shown;
    EXPECT_FALSE(Open(many, {}, &shown));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.toStdString(),
              "The JRFx file lists more than 256 databases, more than can be opened at once.");
    EXPECT_EQ(NumDatabases(), 0);
}

TEST_F(XKApplicationOpenJRFx, CaseSnapshotsAndTheCaseListsFailures)
{
    // A 256 x 64 snapshot, red: its width, height and RGB rows.
    std::string raw;
    // Writes each number as four bytes, lowest first: 256 becomes 00 01 00 00 and 64 becomes 40 00
    // 00 00.
    for (int32_t v : {256, 64})
        for (int k = 0; k < 4; ++k)
            raw.push_back(static_cast<char>((v >> (8 * k)) & 0xff));
    // One pixel is the three bytes ff 00 00. The length 3 is passed along because the literal
    // contains zero bytes, and without it the string would end after the first byte. The whole
    // entry has 8 + 256 * 64 * 3 = 49160 bytes.
    for (int i = 0; i < 256 * 64; ++i)
        raw += std::string("\xff\x00\x00", 3);
    // The snapshot element is inserted directly behind this opening tag, so the text has to match
    // the example's case document exactly.
    const std::string caseXml = "<Case Properties=\"Properties.xml\">";
    struct Case
    {
        const char* name;
        // Makes the change to the copy given by its path. The signature has already been removed
        // by then.
        std::function<void(const std::string&)> change;
        const char* box; // the start of the one box; null: none, the file opens
    };
    // A case without a snapshot element is fine, but one that names an entry the archive does not
    // have makes the whole opening fail. The message counts cases from 0, so case ID 1 appears
    // there as index 0.
    const Case cases[] = {
        {"snapshot",
         [&](const std::string& path)
         {
             AddEntry(path, "Case1\\Snapshot.raw", raw);
             EditEntries(path, {{"Case1\\Case.xml", [&](std::string text) {
                                     return Replace(text, caseXml,
                                                    caseXml + "<Snapshot>Snapshot.raw</Snapshot>");
                                 }}});
         },
         nullptr},
        {"snapshot entry missing",
         [&](const std::string& path)
         {
             EditEntries(path, {{"Case1\\Case.xml", [&](std::string text) {
                                     return Replace(text, caseXml,
                                                    caseXml + "<Snapshot>Gone.raw</Snapshot>");
                                 }}});
         },
         "Error reading case snapshot image. (Case Idx 0)"},
        {"no cases",
         [&](const std::string& path)
         {
             EditEntries(path, {{"JRF.xml", [](std::string text)
                                 {
                                     text = Replace(text,
                                                    "<Case ID=\"1\" Name=\"Case 1\" "
                                                    "Folder=\"Case1\" DatabaseID=\"1\" />",
                                                    "");
                                     return Replace(text,
                                                    "<Case ID=\"2\" Name=\"Case 2\" "
                                                    "Folder=\"Case2\" DatabaseID=\"1\" />",
                                                    "");
                                 }}});
         },
         "The supplied JRFx file does not contain any cases. It is either corrupted or simply "
         "empty."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = SandboxCopy(kExample, "cases.jrfx");
        RemoveSignature(path);
        c.change(path);
        std::vector<Shown> shown;
        const bool opened = Open(path, {}, &shown);
        // An expected box means a failed opening and no box a successful one, so one field
        // describes both.
        EXPECT_EQ(opened, c.box == nullptr);
        ASSERT_EQ(shown.size(), c.box ? 1u : 0u);
        if (c.box)
        {
            EXPECT_TRUE(shown[0].text.startsWith(QString::fromUtf8(c.box)))
                << shown[0].text.toStdString();
            EXPECT_TRUE(app->cases().isEmpty()) << "a failed list leaves no file open";
            continue;
        }
        bool found = false;
        const QImage& snapshot = app->caseInfo(1, found).m_snapshot;
        ASSERT_TRUE(found);
        // The image is reduced from 256 x 64 to 128 x 32, which keeps its 4 to 1 proportions.
        EXPECT_EQ(snapshot.size(), QSize(128, 32));
        // Samples the middle of the reduced image. Red there shows that the header was skipped and
        // the channels were read in the right order.
        EXPECT_EQ(QColor(snapshot.pixel(64, 16)), QColor(Qt::red));
        EXPECT_TRUE(app->caseInfo(2, found).m_snapshot.isNull()) << "the second has none";
    }
}

TEST_F(XKApplicationOpenJRFx, TheReadersGiveTheFileTypes)
{
    // The patterns and the filter text come from the registered readers, and the open dialog and
    // the drop check have to agree on them.
    EXPECT_EQ(app->resultFilePatterns(), QStringList({"*.jrf", "*.jrfx"}));
    EXPECT_EQ(app->resultFileFilter().toStdString(), "JRFx/JRF files (*.jrf *.jrfx)");
    struct Case
    {
        const char* name;
        bool result;
    };
    // The last extension decides, in upper or lower case: model.JRFX passes, but model.jrfx.txt
    // ends in txt. It has to match in full, so jrfxx fails, and /data/jrf has no dot and thus no
    // extension.
    const Case cases[] = {
        {"/data/model.jrf", true},
        {"/data/model.JRFX", true},
        {"C:\\data\\model.Jrf", true},
        {"/data/model.jrfx.txt", false},
        {"/data/model.jrfxx", false},
        {"/data/jrf", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The name alone is examined, so none of these files has to exist.
        EXPECT_EQ(XKAPIViewWidget::isResultFileName(QString::fromUtf8(c.name)), c.result);
    }
}
} // namespace
