// KavPrim: builds the application, reads the command line, installs the translation,
// initialises the library and the main window, then runs interactively, renders the
// command-line snapshot or ends after the help text or the file association.
#include "BKOError.h"
#include "BKOQ3DConnexion3DMouseHandler.h"
#include "BKOQString.h"
#include "KavConsole.h"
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
#include <strings.h>

namespace
{
// Whether the command line asks for a snapshot, as the parser reads it: the option after the
// first argument, with something after it.
bool AsksForSnapshot(int argc, char** argv)
{
    for (int i = 2; i + 1 < argc; ++i)
    {
        if (strcasecmp(argv[i], "-snapshot") == 0)
            return true;
    }
    return false;
}

// Errors and notices go to standard error, followed by a line end.
void PrintError(const BKString& text)
{
    const QByteArray utf8 = BKQToQString(text).toUtf8() + '\n';
    KavConsoleWrite(KavConsoleStream::Err, utf8.constData(), static_cast<size_t>(utf8.size()));
}

void PrintError(XKSnapshotInfo& info)
{
    BKError error;
    info.GetError(error, true);
    PrintError(error.GetText(true, -1) + BKString(u"\n"));
}
} // namespace

int main(int argc, char** argv)
{
    int exitCode = 1;
    // A snapshot shows no window: unless a platform is asked for (an empty name asks for
    // none), Qt's offscreen one spares the connection to a display and the window system's
    // set-up.
    const char* platform = getenv("QT_QPA_PLATFORM");
    if ((!platform || !*platform) && AsksForSnapshot(argc, argv))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    {
        XKApplication app(argc, argv);
        bool software = false, associate = false, associateAndQuit = false, help = false,
             snapshot = false;
        BKString fileName, language;
        XKSnapshotInfo snapshotInfo;
        const bool snapshotUsable = XKApplication::parseCommandLine(
            QCoreApplication::arguments(), software, fileName, associate, associateAndQuit, help,
            snapshot, snapshotInfo, language);
        QTranslator translator;
        app.loadTranslation(translator, language);
        // The driver reads this before the first context is made.
        if (software)
            setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        BKSetErrorReporting(false);
        XKApplication::setViewManagerInstaller(&XKViewManager::install);

        if (app.initialize())
        {
            XKMainWindow* window = new (std::nothrow) XKMainWindow(software, nullptr, Qt::Window);
            if (window)
            {
                app.setMainWindow(window);
                window->init();
                if (associate || associateAndQuit)
                    PrintError(BKString(u"Registering the file types is not available in this "
                                        u"build."));
                if (snapshot)
                {
                    // The window stays hidden: failures go to the console, not into boxes.
                    XKApplication::setConsoleMessages(true);
                    if (!snapshotUsable)
                        PrintError(snapshotInfo);
                    else if (!fileName.IsBlank())
                    {
                        window->openFile(fileName);
                        // The delayed open runs at once: nothing is shown that the delay could
                        // let appear first, and a snapshot should not wait for it.
                        window->runPendingOpen();
                        QCoreApplication::processEvents();
                        window->viewports()->setViewportLayout(1, true);
                        XKAPIViewWidget* widget = window->viewports()->viewWidget(0);
                        if (widget && snapshotInfo.Export(*widget))
                            exitCode = 0;
                        else
                        {
                            if (!widget)
                                snapshotInfo.SetError(BK_LOCATION("main()"), 1001,
                                                      u"No view to render the snapshot.");
                            PrintError(snapshotInfo);
                        }
                    }
                }
                else if (!associateAndQuit && !help)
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
