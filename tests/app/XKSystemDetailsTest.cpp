#include "XKSystemDetailsDialog.h"

#include "AppTestSupport.h"
#include "BKORenderContextWin.h"
#include "BKOString.h"
#include "KavEGL.h"
#include "ProgramRun.h"
#include "TestSupport.h"
#include "XKAPIViewWidget.h"
#include "XKMainWindow.h"
#include "XKViewports.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace
{
std::string S(const QString& text)
{
    return text.toStdString();
}

// Values as a system could report them, with every fallback of the report in play: an empty
// CPU vendor and driver vendor, extension strings with repeated and trailing blanks.
XKSystemDetailsValues FixedValues()
{
    XKSystemDetailsValues v;
    v.osVersion = QStringLiteral("Debian GNU/Linux 12 (bookworm), kernel 6.1.0-18-amd64");
    v.cpuVendorIdentifier = QString();
    v.cpuName = QStringLiteral("Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz");
    v.cpuIdentifier = QStringLiteral("Family 6 Model 158 Stepping 10");
    v.physicalMemory = QStringLiteral("17 GB ");
    v.apiVersion = QStringLiteral("2.4 (Build 12)");
    v.qtVersion = QStringLiteral("6.4.2");
    v.zipVersion = QStringLiteral("1.7.3");
    v.tinyXmlVersion = QStringLiteral("2.6.2");
    v.vendor = QString();
    v.renderer = QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");
    v.glVersion = QStringLiteral("4.5 (Compatibility Profile) Mesa 22.3.6");
    v.gluVersion = QStringLiteral("1.3");
    v.displayMode = {QStringLiteral("Disabled"), QStringLiteral("Enabled"),
                     QStringLiteral("Disabled"), QStringLiteral("32"),
                     QStringLiteral("24"),       QStringLiteral("8"),
                     QStringLiteral("8-8-8-8"),  QStringLiteral("0-0-0-0"),
                     QStringLiteral("Disabled"), QString()};
    v.glExtensions = QStringLiteral("GL_EXT_b  GL_ARB_a GL_EXT_b   ");
    v.gluExtensions = QStringLiteral(" GLU_EXT_object_space_tess GLU_EXT_nurbs_tessellator ");
    return v;
}

// Answers the modal windows that open while body runs, one step per window, in order; a
// step returns false to look at the same window again later. Each window's title is kept.
// A details dialog under test is left alone.
struct ModalAnswers
{
    std::vector<std::function<bool(QWidget*)>> steps;
    std::vector<QString> titles;

    void run(const std::function<void()>& body)
    {
        size_t next = 0;
        // Guarded: a later window may be made at the address of one answered before.
        QPointer<QWidget> last;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout,
                         [&]
                         {
                             QWidget* modal = QApplication::activeModalWidget();
                             // The details dialog is modal itself.
                             if (!modal || !modal->isVisible() || modal == last ||
                                 qobject_cast<XKSystemDetailsDialog*>(modal))
                                 return;
                             if (next >= steps.size())
                             {
                                 ADD_FAILURE() << "unexpected window " << S(modal->windowTitle());
                                 modal->close();
                                 return;
                             }
                             if (steps[next](modal))
                             {
                                 titles.push_back(modal->windowTitle());
                                 last = modal;
                                 ++next;
                             }
                         });
        timer.start();
        body();
        timer.stop();
        EXPECT_EQ(next, steps.size()) << "windows left unanswered";
    }
};

std::function<bool(QWidget*)> ChooseFile(const std::string& path)
{
    return [path](QWidget* w)
    {
        auto* chooser = qobject_cast<QFileDialog*>(w);
        if (!chooser)
            return false;
        // Typed as a whole path: the chooser may still be moving to its start folder.
        auto* edit = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit)
            return false;
        edit->setText(QString::fromStdString(path));
        static_cast<QDialog*>(chooser)->accept();
        return true;
    };
}

std::function<bool(QWidget*)> CancelChooser()
{
    return [](QWidget* w)
    {
        auto* chooser = qobject_cast<QFileDialog*>(w);
        if (!chooser)
            return false;
        chooser->reject();
        return true;
    };
}

std::function<bool(QWidget*)> AnswerBox(QMessageBox::StandardButton button, QString* text)
{
    return [button, text](QWidget* w)
    {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->button(button))
            return false;
        if (text)
            *text = box->text();
        box->button(button)->click();
        return true;
    };
}

TEST(XKSystemDetails, MemoryTexts)
{
    const struct
    {
        uint64_t bytes;
        const char* text;
    } cases[] = {
        {4294967296ull, "4 GB "},
        {17179869184ull, "17 GB "},
        {8589934592ull, "8 GB "},
        {1000000000000000000ull, "1000000 TB "},
        // 999,999.999 KB and 999.999999 MB both lie above 999.
        {999999999ull, "0 GB "},
        {999000ull, "999 KB "},
        {999001ull, "0 MB "},
        {0ull, "0 KB "},
        {UINT64_MAX, "18446744 TB "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(XKSystemDetailsDialog::physicalMemoryText(c.bytes)), c.text) << c.bytes;
    EXPECT_TRUE(XKSystemDetailsDialog::physicalMemoryText().endsWith(QLatin1String("B ")));
}

TEST(XKSystemDetails, ProcessorTextsFromCpuinfo)
{
    const struct
    {
        const char* file;
        const char* vendor;
        const char* name;
        const char* identifier;
    } cases[] = {
        {"system/cpuinfo-x86", "GenuineIntel", "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz",
         "Family 6 Model 158 Stepping 10"},
        {"system/cpuinfo-arm64", "0x41", "N/A",
         "Implementer 0x41 Architecture 8 Variant 0x4 Part 0xd0c Revision 1"},
        // An empty model name stays empty; the report falls back for it.
        {"system/cpuinfo-crlf-empty-name", "GenuineIntel", "", "N/A"},
        {"system/no-such-cpuinfo", "N/A", "N/A", "N/A"},
    };
    for (const auto& c : cases)
    {
        QString vendor, name, identifier;
        XKSystemDetailsDialog::cpuInfo(vendor, name, identifier,
                                       BKString(kavtest::DataPath(c.file).c_str()));
        EXPECT_EQ(S(vendor), c.vendor) << c.file;
        EXPECT_EQ(S(name), c.name) << c.file;
        EXPECT_EQ(S(identifier), c.identifier) << c.file;
    }
}

TEST(XKSystemDetails, DisplayModeTextsFromEGLConfigs)
{
    KavEGLConfigInfo rgba;
    rgba.configId = 3;
    rgba.redBits = rgba.greenBits = rgba.blueBits = rgba.alphaBits = 8;
    rgba.bufferBits = 24;
    rgba.bufferSize = 32;
    rgba.depthBits = 24;
    rgba.stencilBits = 8;
    rgba.rgb = rgba.window = rgba.pbuffer = rgba.openGL = true;
    KavEGLConfigInfo rgb565 = rgba;
    rgb565.redBits = 5;
    rgb565.greenBits = 6;
    rgb565.blueBits = 5;
    rgb565.alphaBits = 0;
    rgb565.bufferBits = rgb565.bufferSize = 16;
    rgb565.depthBits = 16;
    rgb565.stencilBits = 0;
    KavEGLConfigInfo slow = rgba;
    slow.slow = true;

    // Each config gives a double- and a single-buffered window format, then its p-buffer one.
    const struct
    {
        const char* name;
        const KavEGLConfigInfo* config;
        bool generic;
        int format;
        const char* texts[10];
    } cases[] = {
        {"hardware double",
         &rgba,
         false,
         0,
         {"Enabled (ICD)", "Enabled", "Disabled", "32", "24", "8", "8-8-8-8", "0-0-0-0", "Disabled",
          "0"}},
        {"hardware single",
         &rgba,
         false,
         1,
         {"Enabled (ICD)", "Disabled", "Disabled", "32", "24", "8", "8-8-8-8", "0-0-0-0",
          "Disabled", "0"}},
        {"hardware p-buffer",
         &rgba,
         false,
         2,
         {"Enabled (ICD)", "Disabled", "Disabled", "32", "24", "8", "8-8-8-8", "0-0-0-0", "Enabled",
          "0"}},
        {"software",
         &rgba,
         true,
         0,
         {"Disabled", "Enabled", "Disabled", "32", "24", "8", "8-8-8-8", "0-0-0-0", "Disabled",
          "0"}},
        {"slow config",
         &slow,
         false,
         0,
         {"Disabled", "Enabled", "Disabled", "32", "24", "8", "8-8-8-8", "0-0-0-0", "Disabled",
          "0"}},
        {"565 without alpha",
         &rgb565,
         false,
         2,
         {"Enabled (ICD)", "Disabled", "Disabled", "16", "16", "0", "5-6-5-0", "0-0-0-0", "Enabled",
          "0"}},
    };
    for (const auto& c : cases)
    {
        BKPixelFormatDescriptor formats[3];
        ASSERT_EQ(BKDescribeEGLConfigs(c.config, 1, c.generic, 0, formats), 3) << c.name;
        const XKDisplayModeTexts t = XKSystemDetailsDialog::displayModeTexts(formats[c.format]);
        const QString got[] = {t.acceleration,    t.doubleBuffering,    t.stereoView,
                               t.colorDepth,      t.depthBufferSize,    t.stencilBufferSize,
                               t.colorBuffer,     t.accumulationBuffer, t.offscreenRendering,
                               t.auxiliaryBuffers};
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(S(got[i]), c.texts[i]) << c.name << ", value " << i;
    }

    BKPixelFormatDescriptor mcd;
    mcd.dwFlags = BK_PFD_GENERIC_FORMAT | BK_PFD_GENERIC_ACCELERATED;
    EXPECT_EQ(S(XKSystemDetailsDialog::displayModeTexts(mcd).acceleration), "Partially (MCD)");

    QString out[10];
    XKSystemDetailsDialog::pixelFormatInfo(nullptr, out[0], out[1], out[2], out[3], out[4], out[5],
                                           out[6], out[7], out[8], out[9]);
    for (const QString& text : out)
        EXPECT_EQ(S(text), "N/A");
}

TEST(XKSystemDetails, ReportOfFixedValues)
{
    XKSystemDetailsDialog dialog(FixedValues(), nullptr, Qt::Tool);
    dialog.addVersionRow(u"Viewer core", u"8.0.1");
    dialog.addVersionRow(u"   ", u"ignored");
    dialog.addVersionRow(u"Ignored", u" \t\r\n");
    dialog.addVersionRow(u"Shell:", u"3.2");
    const std::string golden =
        kavtest::ReadFileBytes(kavtest::DataPath("system/details-report.txt"));
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(dialog.reportText().toStdString(), golden);

    // The list keeps its entries sorted, whichever order they came in.
    ASSERT_EQ(dialog.m_pExtensionListView->count(), 5);
    EXPECT_EQ(S(dialog.m_pExtensionListView->item(0)->text()), "(GL) GL_ARB_a");
    // Added rows sit below the fixed ones in the grid, label in column 0.
    const int rows = dialog.m_pSoftwareModulesGridLayout->rowCount();
    auto* label = qobject_cast<QLabel*>(
        dialog.m_pSoftwareModulesGridLayout->itemAtPosition(rows - 1, 0)->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(S(label->text()), "Shell:");
    EXPECT_EQ(rows, 7);
}

TEST(XKSystemDetails, MainVersionRowAndEmptyExtensions)
{
    XKSystemDetailsValues values = FixedValues();
    values.glExtensions = QString();
    values.gluExtensions = QStringLiteral("   ");
    XKSystemDetailsDialog dialog(values, nullptr, Qt::Tool);
    const QString report = dialog.reportText();
    EXPECT_TRUE(report.contains(QLatin1String("Main Software Version: N/A\n")));
    EXPECT_TRUE(report.endsWith(QLatin1String("Available GL/GLU Extensions:\n") +
                                QString(49, QLatin1Char('-')) +
                                QLatin1String("\nNo Available Extensions\n")))
        << S(report);
    EXPECT_TRUE(dialog.m_pMainSoftwareVersionLabel->isHidden());

    const struct
    {
        const char16_t* label;
        const char16_t* text;
        bool shown;
        const char* line;
    } cases[] = {
        {u"Kavrio Vessa", u"4.1.0", true, "Kavrio Vessa: 4.1.0\n"},
        {u"Kavrio Vessa:", u"4.1.0", true, "Kavrio Vessa: 4.1.0\n"},
        {u"Kavrio Vessa", u"\t", false, "Main Software Version: N/A\n"},
        {u"", u"4.1.0", false, "Main Software Version: N/A\n"},
    };
    for (const auto& c : cases)
    {
        dialog.setMainVersion(c.label, c.text);
        EXPECT_EQ(dialog.m_pMainSoftwareVersionLabel->isHidden(), !c.shown) << c.line;
        EXPECT_EQ(dialog.m_pMainSoftwareVersionText->isHidden(), !c.shown) << c.line;
        EXPECT_TRUE(dialog.reportText().contains(QLatin1String(c.line))) << c.line;
    }
}

TEST(XKSystemDetails, HiddenGroupsStayInTheReport)
{
    XKSystemDetailsDialog dialog(FixedValues(), nullptr, Qt::Tool);
    dialog.show();
    const QString before = dialog.reportText();
    for (QGroupBox* group :
         {dialog.m_pSystemInfoGroup, dialog.m_pSoftwareModulesGroup, dialog.m_pDriverInfoGroup})
        group->setChecked(false);
    EXPECT_FALSE(dialog.m_pSystemInfoGroupFrame->isVisible());
    EXPECT_FALSE(dialog.m_pCPUNameText->isVisible());
    EXPECT_FALSE(dialog.m_pDriverInfoFrame->isVisible());
    EXPECT_EQ(S(dialog.reportText()), S(before));
    dialog.m_pSoftwareModulesGroup->setChecked(true);
    EXPECT_TRUE(dialog.m_pQtVersionText->isVisible());
}

// The dialog shown and active, so that its buttons' shortcuts reach them.
class XKSystemDetailsShown : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog = std::make_unique<XKSystemDetailsDialog>(FixedValues(), nullptr, Qt::Tool);
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    void press(char key)
    {
        // A closed chooser or box may leave no window active.
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        // Through the window, where shortcuts are matched; a button's shortcut clicks it
        // after a short animation.
        QTest::keyClick(dialog->windowHandle(), static_cast<Qt::Key>(key), Qt::ControlModifier);
        QTest::qWait(250);
    }
    std::string sandbox(const char* name) const { return kavtest::SandboxDir() + "/" + name; }

    std::unique_ptr<XKSystemDetailsDialog> dialog;
};

TEST_F(XKSystemDetailsShown, CtrlCCopiesTheReport)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    press('C');
    EXPECT_EQ(S(QGuiApplication::clipboard()->text()), S(dialog->reportText()));
}

TEST_F(XKSystemDetailsShown, CtrlSSavesTheReport)
{
    // Text beyond 8 bits is written as UTF-8.
    dialog->addVersionRow(u"Pr\u00fcfmodul", u"1.0 \u2122 \u8a66");
    const std::string expected = dialog->reportText().toStdString();
    ASSERT_NE(expected.find("Pr\xc3\xbc"
                            "fmodul: 1.0 \xe2\x84\xa2 \xe8\xa9\xa6\n"),
              std::string::npos);
    const struct
    {
        const char* typed;
        const char* written;
    } cases[] = {{"report", "report.txt"}, {"notes.log", "notes.log"}, {"plain.txt", "plain.txt"}};
    for (const auto& c : cases)
    {
        ModalAnswers answers;
        answers.steps = {ChooseFile(sandbox(c.typed))};
        answers.run([&] { press('S'); });
        ASSERT_EQ(answers.titles.size(), 1u);
        EXPECT_EQ(S(answers.titles[0]), "Save Information to File");
        EXPECT_EQ(kavtest::ReadFileBytes(sandbox(c.written)), expected) << c.typed;
    }
    EXPECT_FALSE(std::filesystem::exists(sandbox("report")));
    EXPECT_FALSE(std::filesystem::exists(sandbox("notes.log.txt")));

    // A cancelled chooser writes nothing.
    auto entries = [&]
    {
        return std::distance(std::filesystem::directory_iterator(kavtest::SandboxDir()),
                             std::filesystem::directory_iterator());
    };
    const auto before = entries();
    ModalAnswers cancelled;
    cancelled.steps = {CancelChooser()};
    cancelled.run([&] { press('S'); });
    EXPECT_EQ(entries(), before);
}

// The chooser opens at the desktop folder with no name proposed; without a desktop folder it
// proposes no name either (not the folder's).
TEST_F(XKSystemDetailsShown, TheChooserProposesNoName)
{
    const std::string desktop =
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
    ASSERT_FALSE(std::filesystem::exists(desktop));
    for (bool exists : {false, true})
    {
        if (exists)
            ASSERT_TRUE(std::filesystem::create_directory(desktop));
        QString proposed = QStringLiteral("unread"), folder;
        ModalAnswers answers;
        answers.steps = {[&](QWidget* w)
                         {
                             auto* chooser = qobject_cast<QFileDialog*>(w);
                             auto* edit = chooser ? chooser->findChild<QLineEdit*>(
                                                        QStringLiteral("fileNameEdit"))
                                                  : nullptr;
                             if (!edit)
                                 return false;
                             proposed = edit->text();
                             folder = chooser->directory().absolutePath();
                             chooser->reject();
                             return true;
                         }};
        answers.run([&] { dialog->slotSaveToFile(); });
        EXPECT_EQ(S(proposed), "") << exists;
        if (exists)
            EXPECT_EQ(S(folder), desktop);
    }
}

TEST_F(XKSystemDetailsShown, AnExistingFileIsAskedAbout)
{
    const std::string path = sandbox("report.txt");
    ASSERT_TRUE(kavtest::WriteFileBytes(path, "earlier"));

    // No: nothing written, and the chooser opens again.
    QString question;
    ModalAnswers no;
    no.steps = {ChooseFile(sandbox("report")), AnswerBox(QMessageBox::No, &question),
                CancelChooser()};
    no.run([&] { dialog->slotSaveToFile(); });
    EXPECT_EQ(S(question), "Do you want to overwrite " + path + "?\n");
    ASSERT_EQ(no.titles.size(), 3u);
    EXPECT_EQ(S(no.titles[1]), "Save Information to File");
    EXPECT_EQ(kavtest::ReadFileBytes(path), "earlier");

    // No as the default: Return in the box declines.
    ModalAnswers byDefault;
    byDefault.steps = {ChooseFile(sandbox("report.txt")),
                       [](QWidget* w)
                       {
                           auto* box = qobject_cast<QMessageBox*>(w);
                           if (!box)
                               return false;
                           EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
                           box->defaultButton()->click();
                           return true;
                       },
                       CancelChooser()};
    byDefault.run([&] { dialog->slotSaveToFile(); });
    EXPECT_EQ(kavtest::ReadFileBytes(path), "earlier");

    ModalAnswers yes;
    yes.steps = {ChooseFile(sandbox("report")), AnswerBox(QMessageBox::Yes, nullptr)};
    yes.run([&] { dialog->slotSaveToFile(); });
    EXPECT_EQ(kavtest::ReadFileBytes(path), dialog->reportText().toStdString());
}

TEST_F(XKSystemDetailsShown, AnUnwritableFileGivesTheErrorBox)
{
    // Even root cannot create files in /proc.
    QString error;
    ModalAnswers answers;
    answers.steps = {ChooseFile("/proc/kav-report"), AnswerBox(QMessageBox::Ok, &error)};
    answers.run([&] { press('S'); });
    EXPECT_TRUE(error.contains(QLatin1String("/proc/kav-report.txt"))) << S(error);
    EXPECT_FALSE(std::filesystem::exists("/proc/kav-report.txt"));
}

TEST_F(XKSystemDetailsShown, CtrlPPrintsOnlyWhenAccepted)
{
    const std::string cancelledPdf = sandbox("cancelled.pdf");
    ModalAnswers cancelled;
    cancelled.steps = {
        [&](QWidget* w)
        {
            auto* print = qobject_cast<QPrintDialog*>(w);
            if (!print)
                return false;
            print->printer()->setOutputFileName(QString::fromStdString(cancelledPdf));
            print->reject();
            return true;
        }};
    cancelled.run([&] { press('P'); });
    EXPECT_FALSE(std::filesystem::exists(cancelledPdf));

    // Accepted, the report goes to the printer: here the PDF file printer.
    const std::string pdf = sandbox("printed.pdf");
    ModalAnswers accepted;
    accepted.steps = {
        [&](QWidget* w)
        {
            auto* print = qobject_cast<QPrintDialog*>(w);
            auto* file = print ? print->findChild<QLineEdit*>(QStringLiteral("filename")) : nullptr;
            if (!file)
                return false;
            file->setText(QString::fromStdString(pdf));
            static_cast<QDialog*>(print)->accept();
            return true;
        }};
    accepted.run([&] { press('P'); });
    ASSERT_TRUE(std::filesystem::exists(pdf));
    kavtest::ProgramRun gs;
    gs.program = "/usr/bin/gs";
    gs.arguments = {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=txtwrite", "-sOutputFile=-",
                    pdf};
    const kavtest::ProgramResult result = gs.Run();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The text device puts tabs between words.
    std::string text = result.out;
    std::replace(text.begin(), text.end(), '\t', ' ');
    for (const char* line : {"System Details:", "Renderer: llvmpipe (LLVM 15.0.6, 256 bits)",
                             "(GLU) GLU_EXT_object_space_tess"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

// The values of a running system and of the view's render context.
class XKSystemDetailsOfView : public ExampleFileTest
{
};

TEST_F(XKSystemDetailsOfView, DriverAndDisplayModeOfTheViewsContext)
{
    BKRenderContextWin* context = viewports()->viewWidget(0)->GetRenderContext();
    ASSERT_NE(context, nullptr);
    BKScopedRenderContext current(*context);
    ASSERT_TRUE(current.IsCurrent());
    XKSystemDetailsDialog dialog(context, window.get(), Qt::Tool);

    EXPECT_TRUE(dialog.m_pRendererText->text().contains(QLatin1String("llvmpipe")))
        << S(dialog.m_pRendererText->text());
    EXPECT_EQ(S(dialog.m_pVendorText->text()),
              reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
    EXPECT_EQ(S(dialog.m_pAccelerationText->text()), "Disabled");
    // The sizes the context itself reports.
    GLint bits[6] = {};
    const GLenum names[] = {GL_RED_BITS,   GL_GREEN_BITS, GL_BLUE_BITS,
                            GL_ALPHA_BITS, GL_DEPTH_BITS, GL_STENCIL_BITS};
    for (int i = 0; i < 6; ++i)
        glGetIntegerv(names[i], &bits[i]);
    EXPECT_EQ(S(dialog.m_pRGBAText->text()),
              S(QStringLiteral("%1-%2-%3-%4").arg(bits[0]).arg(bits[1]).arg(bits[2]).arg(bits[3])));
    EXPECT_EQ(dialog.m_pColorDepthText->text().toInt(), bits[0] + bits[1] + bits[2] + bits[3]);
    EXPECT_EQ(dialog.m_pDepthBufferSizeText->text().toInt(), bits[4]);
    EXPECT_EQ(dialog.m_pStencilBufferSizeText->text().toInt(), bits[5]);
    // Without an X window the view draws into a p-buffer.
    EXPECT_EQ(S(dialog.m_pOffscreenText->text()), "Enabled");
    EXPECT_EQ(S(dialog.m_pStereoViewText->text()), "Disabled");
    EXPECT_EQ(S(dialog.m_pAccumRGBAText->text()), "0-0-0-0");
    EXPECT_EQ(S(dialog.m_pAuxBufferText->text()), "0");

    // Sorted entries of both kinds, none of them blank.
    QListWidget* list = dialog.m_pExtensionListView;
    ASSERT_GT(list->count(), 10);
    bool gl = false, glu = false;
    for (int i = 0; i < list->count(); ++i)
    {
        const QString entry = list->item(i)->text();
        gl = gl || entry.startsWith(QLatin1String("(GL) GL_"));
        glu = glu || entry.startsWith(QLatin1String("(GLU) GLU_"));
        EXPECT_FALSE(entry.endsWith(QLatin1Char(' '))) << S(entry);
        if (i > 0)
        {
            EXPECT_LT(list->item(i - 1)->text(), entry);
        }
    }
    EXPECT_TRUE(gl);
    EXPECT_TRUE(glu);

    const QString report = dialog.reportText();
    EXPECT_TRUE(report.contains(QLatin1String("Renderer: ") + dialog.m_pRendererText->text()));
    EXPECT_TRUE(report.contains(QLatin1String("Qt version: ") + QLatin1String(qVersion())));
    EXPECT_TRUE(report.contains(QLatin1String("TinyXML version: 2.")));
    EXPECT_TRUE(report.contains(QLatin1String("libzip version: 1.")));
    EXPECT_TRUE(report.contains(QLatin1String("Kavrio API version: ")));
}

TEST(XKSystemDetails, WithoutContextTheDriverRowsReadNA)
{
    BKReleaseCurrentRenderContext();
    XKSystemDetailsDialog dialog(static_cast<BKRenderContext*>(nullptr), nullptr, Qt::Tool);
    for (QLabel* value : {dialog.m_pVendorText, dialog.m_pRendererText, dialog.m_pGLVersionText,
                          dialog.m_pAccelerationText, dialog.m_pAuxBufferText})
        EXPECT_EQ(S(value->text()), "N/A") << S(value->objectName());
    const QString report = dialog.reportText();
    EXPECT_TRUE(report.contains(QLatin1String("\nVendor: N/A\nRenderer: N/A\nGL version: N/A\n")))
        << S(report);
    EXPECT_TRUE(report.contains(QLatin1String("\nAcceleration: N/A\nDouble buffering: N/A\n")));
    // Only GLU's entries without a GL context.
    for (int i = 0; i < dialog.m_pExtensionListView->count(); ++i)
        EXPECT_TRUE(
            dialog.m_pExtensionListView->item(i)->text().startsWith(QLatin1String("(GLU) ")));
    EXPECT_FALSE(dialog.m_pOSVersionText->text().isEmpty());
    EXPECT_TRUE(dialog.m_pPhysicalMemoryText->text().endsWith(QLatin1String("B ")));
}
} // namespace
