// KavPrim: builds the application, reads the command line, installs the translation,
// initialises the library and the main window, then runs interactively, renders the
// command-line snapshot or ends after the help text or the file association. Snapshots, and
// without a display every run, take Qt's offscreen platform.
#include "BKOError.h"
#include "BKOFile.h"
#include "BKOQ3DConnexion3DMouseHandler.h"
#include "BKOQString.h"
#include "BKORenderContextWin.h"
#include "KavX11.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKSnaphotInfo.h"
#include "XKUIHintManager.h"
#include "XKViewManager.h"
#include "XKViewports.h"

#include <QTranslator>

#include <cstdlib>
#include <new>
#include <string_view>

namespace
{
// Errors and notices go to standard error, followed by a line end.
void PrintError(const BKString& text)
{
    XKApplication::printConsoleError(BKQToQString(text));
}

void PrintError(XKSnapshotInfo& info)
{
    BKError error;
    info.GetError(error, true);
    PrintError(error.GetText(true, -1) + BKString(u"\n"));
}

// The snapshot is always JPEG data; a name that says another format is told so.
void NoteJpegUnderAnotherName(const BKString& fileName)
{
    BKString extension = BKString::GetExtension(fileName);
    extension.MakeLower();
    if (!extension.IsEmpty() && extension != u".jpg" && extension != u".jpeg")
        PrintError(BKString::Formatted(u"Note: %s holds JPEG data, whatever its name says.",
                                       fileName.GetText()));
}

// The arguments as the system's bytes: a file name that is no UTF-8 still names its file.
QStringList ArgumentList(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(BKQToQString(BKFromFileSystemName(argv[i])));
    return arguments;
}

// Unless Qt's platform was chosen by the caller, Qt's offscreen platform is taken without an X
// or Wayland display (the runs without a window work on it, an interactive run ends with a
// message) and for a snapshot, which shows no window and so spares the display connection
// and the window system's set-up. An X display that is named but cannot be reached counts as
// none, since Qt would end the process on it. Returns the missing display's message, empty
// when there is a display.
BKString SelectOffscreenPlatform(int argc, char** argv)
{
    const bool noDisplay =
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const BKString noDisplayText(
        u"No display: set DISPLAY, or use -snapshot to render without one.");
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return BKString();
    if (noDisplay)
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return noDisplayText;
    }
    if (XKApplication::asksForSnapshot(ArgumentList(argc, argv)))
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return BKString();
    }
    const QByteArray x11Display = qgetenv("DISPLAY");
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !KavX11CanOpenDisplay(x11Display.constData()))
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return BKQFromQString(QStringLiteral("No display: cannot open the X display '%1'; set "
                                             "DISPLAY, or use -snapshot to render without one.")
                                  .arg(QString::fromLocal8Bit(x11Display)));
    }
    return BKString();
}

// Notices of a platform without windows or a session (the offscreen plug-in's missing window
// operations, the missing runtime folder) say nothing about the run.
constexpr std::u16string_view s_astrPlatformNotices[] = {
    u"This plugin does not support ",
    u"QStandardPaths: XDG_RUNTIME_DIR not set",
};

QtMessageHandler s_pQtMessageHandler = nullptr;

void FilterPlatformNotices(QtMsgType type, const QMessageLogContext& context,
                           const QString& message)
{
    if (type == QtWarningMsg || type == QtInfoMsg || type == QtDebugMsg)
        for (std::u16string_view notice : s_astrPlatformNotices)
            if (message.startsWith(QStringView(notice.data(), qsizetype(notice.size()))))
                return;
    if (s_pQtMessageHandler)
        s_pQtMessageHandler(type, context, message);
}
} // namespace

int main(int argc, char** argv)
{
    int exitCode = 1;
    const BKString noDisplay = SelectOffscreenPlatform(argc, argv);
    s_pQtMessageHandler = qInstallMessageHandler(FilterPlatformNotices);
    {
        XKApplication app(argc, argv);
        bool software = false, associate = false, associateAndQuit = false, help = false,
             snapshot = false;
        BKString fileName, language;
        XKSnapshotInfo snapshotInfo;
        // Off before the command line is read: a bad snapshot parameter is then printed once,
        // as the snapshot's error, not also as the library's echo of the record.
        BKSetErrorReporting(false);
        const QStringList arguments = ArgumentList(argc, argv);
        const bool snapshotUsable = XKApplication::parseCommandLine(
            arguments, software, fileName, associate, associateAndQuit, help, snapshot,
            snapshotInfo, language);
        const bool interactive = !snapshot && !associateAndQuit && !help;
        // A snapshot option first or last asks for a snapshot that cannot be made: the run
        // says what it needs instead of opening the window.
        if (interactive && XKApplication::snapshotOptionMisplaced(arguments))
        {
            PrintError(BKString(u"The snapshot option needs the JRF or JRFx file before it and "
                                u"the image file after it:\nKavPrim.exe <filename.jrf/.jrfx> "
                                u"-snapshot <file.jpg> <parameters> (-help lists them)"));
            return 1;
        }
        if (interactive && !noDisplay.IsBlank())
        {
            PrintError(noDisplay);
            return 1;
        }
        QTranslator translator;
        app.loadTranslation(translator, language);
        // The driver reads this before the first context is made.
        if (software)
            setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        // The snapshot draws off screen: the driver loads while the window is made.
        if (snapshot && snapshotUsable && !fileName.IsBlank())
            BKRenderContextWin::PrepareOffscreen(
                BKIntPair(snapshotInfo.m_iWidth, snapshotInfo.m_iHeight));
        XKApplication::setViewManagerInstaller(&XKViewManager::install);

        if (app.initialize())
        {
            XKMainWindow* window = new (std::nothrow) XKMainWindow(software, nullptr, Qt::Window);
            if (window)
            {
                app.setMainWindow(window);
                // Without a window no one could close a box: failures, also those of the
                // window's set-up, go to the console.
                if (!interactive)
                    XKApplication::setConsoleMessages(true);
                window->init();
                // -associateJRFandquit then ends with exit code 1, -associateJRF starts.
                if (associate || associateAndQuit)
                    XKMainWindow::associateFileTypesQuietly();
                if (snapshot)
                {
                    if (!snapshotUsable)
                        PrintError(snapshotInfo);
                    else if (fileName.IsBlank())
                        PrintError(BKString(u"The snapshot needs the JRF or JRFx file as the first "
                                            u"argument:\n") +
                                   XKApplication::commandLineSyntax());
                    else
                    {
                        window->openFile(fileName);
                        // The delayed open runs at once: nothing is shown that the delay could
                        // let appear first, and a snapshot should not wait for it.
                        window->runPendingOpen();
                        QCoreApplication::processEvents();
                        window->viewports()->setViewportLayout(1, true);
                        XKAPIViewWidget* widget = window->viewports()->viewWidget(0);
                        if (widget && snapshotInfo.Export(*widget))
                        {
                            exitCode = 0;
                            NoteJpegUnderAnotherName(snapshotInfo.m_strFileName);
                        }
                        else
                        {
                            if (!widget)
                                snapshotInfo.SetError(BK_LOCATION("main()"), 1001,
                                                      u"No view to render the snapshot.");
                            PrintError(snapshotInfo);
                        }
                    }
                }
                else if (interactive)
                {
                    window->show();
                    if (app.mouse3DHandler())
                        app.mouse3DHandler()->Connect(true);
                    if (!fileName.IsBlank())
                        window->openFile(fileName);
                    exitCode = QApplication::exec();
                    if (app.mouse3DHandler())
                        app.mouse3DHandler()->Connect(false);
                }
                app.setMainWindow(nullptr);
                delete window;
            }
        }
        // Also after a failed initialisation, which may leave the library instance behind.
        app.ExitKavrioAPI();
        XKUIHintManager::destroyInstance();
    }
    return exitCode;
}
