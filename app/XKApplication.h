// The program's application object: it initialises the library, keeps the 3D-mouse bridge
// and the main window, frees data that no view shows between events, installs the
// translation and offers the whole application its static services (the identity texts,
// the command line, modal boxes, the running application and its main window).
#pragma once

#include "BKOQApplication.h"
#include "BKOString.h"

#include "BKOJRFxAccess.h"
#include "XKCaseInfo.h"

#include <QDateTime>
#include <QMap>
#include <QStringList>
#include <QVector>

class BKDataInterface;
class BKDatabase;
class BKErrorBase;
class BKFrameSet;
class BKKavrioAPIInstance;
class BKProgress;
class BKPropertyGroupAPI;
class BKQ3DConnexion3DMouseHandler;
class BKQ3DMouseView;
class QMainWindow;
class XKAPIViewWidget;
class XKView;
class XKViewManager;
class QTranslator;
class XKSnapshotInfo;

// Frees the display and result data that no view shows. The view manager installs it; the
// application decides when it runs.
class XKDataCleaner
{
public:
    virtual ~XKDataCleaner() = default;
    virtual void releaseUnusedData() = 0;
};

// What the 3D mouse reaches in the main window: the active view and, when the viewports
// synchronise navigation, the other views. The main window installs it.
class XK3DMouseTarget
{
public:
    virtual ~XK3DMouseTarget() = default;
    // Null when no view is active.
    virtual BKQ3DMouseView* activeMouseView() = 0;
    // Copies the view's camera to the other views when navigation is synchronised.
    virtual void syncNavigationFromView(BKQ3DMouseView& view) = 0;
};

// What a file open changes in the main window: the branding and the navigation profile
// that the file's vendor selected. The main window installs it.
class XKHintsTarget
{
public:
    virtual ~XKHintsTarget() = default;
    virtual void applyHints() = 0;
};

class XKApplication : public BKQApplication
{
    Q_OBJECT

public:
    XKApplication(int& argc, char** argv);
    ~XKApplication() override;

    // The library instance with the application's view manager and the JRF (type 1) and
    // JRFx (type 2) readers, the 3D-mouse bridge and the periodic data clean-up. False when
    // any of the first three fails (no message; main ends with exit code 1).
    virtual bool initialize();
    // The library takes the window as the animation clock's target.
    virtual void setMainWindow(QMainWindow* window);
    QMainWindow* mainWindow() const { return m_pMainWindow; }
    BKQ3DConnexion3DMouseHandler* mouse3DHandler() const { return m_p3DMouseHandler; }
    // Takes the handler (another device bridge, a test's); the previous one is deleted.
    void setMouse3DHandler(BKQ3DConnexion3DMouseHandler* handler);
    // Not owned; null: 3D-mouse events are dropped.
    void setMouse3DTarget(XK3DMouseTarget* target) { m_pMouse3DTarget = target; }
    // Not owned; null: nothing is freed.
    void setDataCleaner(XKDataCleaner* cleaner) { m_pDataCleaner = cleaner; }
    XKDataCleaner* dataCleaner() const { return m_pDataCleaner; }

    // Replaces the display manager's view manager with the application's own while
    // initialize runs; false fails the initialisation. The application view manager installs
    // it; while none is installed the library keeps its default view manager.
    typedef bool (*ViewManagerInstaller)(BKKavrioAPIInstance* instance);
    static void setViewManagerInstaller(ViewManagerInstaller installer);

    // Installs the translation for code: a built-in one, else the first "*.qm" file in
    // directory, else the system locale's when it is built in, and with it Qt's own for the
    // same language. "en" installs none. Returns whether a translation was installed.
    bool loadTranslation(QTranslator& translator, const BKString& code);
    bool loadTranslation(QTranslator& translator, const BKString& code, const QString& directory,
                         const QString& systemLocaleName);
    // Qt's own translation for code ("chs": Simplified Chinese), when Qt has one installed;
    // none for an empty code.
    void loadQtTranslation(const QString& code);

    // The running application object, null when it is not an XKApplication.
    static XKApplication* instance();
    static QMainWindow* mainWindowInstance();
    // The view of the main window's active view widget, if one shows a view.
    static XKView* activeView();
    // The main window's active view widget: the widget of the active view, else the first
    // widget without a view; null without a main window.
    static XKAPIViewWidget* activeViewWidget();
    // The view manager of the application's views (made by the installed installer).
    static XKViewManager* viewManager();
    // Modal boxes over the main window; a busy cursor is taken away first. With a library
    // error holder the box shows its error chain and clears it.
    static void showErrorMessage(const QString& text);
    static void showLibraryErrorMessage(BKErrorBase& error, const QString& text);
    static void showWarningMessage(const QString& text);
    static void showLibraryWarningMessage(BKErrorBase& error, const QString& text);
    // On: the boxes above write their text to the console instead (a run without a window,
    // where no one could close them).
    static void setConsoleMessages(bool on) { s_bConsoleMessages = on; }
    // The text and a line end on standard error; control characters other than line ends
    // and tabs are left out, so that text from a file cannot drive the terminal.
    static void printConsoleError(const QString& text);
    static bool consoleMessages() { return s_bConsoleMessages; }
    // 0 unchecked, 1 checked, anything else (rows that differ) partially checked.
    static Qt::CheckState toCheckState(unsigned char state);

    // First run of the clean-up after initialize, and the period after it.
    static const int s_iCleanupFirstDelayMs = 5000;
    static const int s_iCleanupPeriodMs = 3000;
    // While a modal box or a progress runs, how soon the clean-up looks again.
    static const int s_iCleanupRetryMs = 100;

public slots:
    // Frees data that no view shows, unless the keepData preference is set, and re-arms.
    // Inside a nested event loop (a modal box, a progress that lets events through) it
    // frees nothing and tries again on a later turn of the main loop.
    void slotCleanupData();

public:
    static BKString companyNameString();
    static BKString productNameString();
    // "9.0"; with the build number "9.0.17".
    static BKString versionString(bool withBuildNumber);
    // Code of the installed translation ("" when none); brandings pick help pages by it.
    static BKString language();
    static void setLanguage(const BKString& code);

    // Fills every output from the argument list (its first entry, the program path, is
    // skipped). Returns false when the snapshot request is unusable (no snapshot file name,
    // an image size outside 1 to s_iMaxImageSize); the reason is then the snapshot
    // settings' error. Without a snapshot request it returns true.
    static bool parseCommandLine(const QStringList& arguments, bool& software, BKString& fileName,
                                 bool& associate, bool& associateAndQuit, bool& help,
                                 bool& snapshot, XKSnapshotInfo& snapshotInfo, BKString& language);
    // Whether the arguments ask for a snapshot, by the same rule as parseCommandLine; it
    // prints nothing and needs no application object.
    static bool asksForSnapshot(const QStringList& arguments);
    // Whether the snapshot option is given only where it cannot take effect: as the first or
    // the last argument, which leaves no snapshot request.
    static bool snapshotOptionMisplaced(const QStringList& arguments);
    // The overview of the options, on the console.
    static void printCommandLineHelp();
    // The help's syntax line: the file to open comes first, the options after it.
    static const char16_t* commandLineSyntax();

public:
    // The open result file and its case list.
    //
    // Closes the open file, opens fileName with the reader that claims it and reads its case
    // list. A JRFx file fills the viewport configuration and the open flags ([0]
    // synchronised navigation, [1] multi-case animation: 1 on, 0 off, 255 not given). A
    // blank name returns false and closes nothing; any other failure leaves no file open and
    // is shown in a box when a reason is known.
    bool openFile(const BKString& fileName, JRFxAccess::ViewportConfiguration& viewports,
                  unsigned char (&openFlags)[2]);
    // Whether the last open ended because the user declined a question (the password, a
    // changed signature): no failure to report.
    bool openCancelled() const { return m_bOpenCancelled; }
    bool openByInterface(const BKString& fileName, JRFxAccess::ViewportConfiguration& viewports,
                         unsigned char (&openFlags)[2]);
    bool openJrfFile(const BKString& fileName);
    // Asks for the password of an encrypted file and whether to go on with a file changed
    // since it was signed, reads the file's viewport configuration and configuration items
    // and opens one database per database of the file. With console messages on (a run that
    // shows no window) the password question counts as cancelled and the signature question
    // as answered No; both print their text.
    bool openJrfxFile(const BKString& fileName, JRFxAccess::ViewportConfiguration& viewports,
                      unsigned char (&openFlags)[2]);
    // Reads the databases, the cases and the loaded-file record of the first database.
    bool readCaseList();
    void closeFile();

    // The entry of the id, or the default entry with found false. Valid until the map
    // changes.
    const XKCaseInfo& caseInfo(int caseID, bool& found) const;
    // Notes that a view could not show the case and has reported why.
    void setCaseFailedToShow(int caseID);
    const XKDatabaseInfo& databaseInfo(int databaseID, bool& found) const;
    // The case after (before) caseID in ascending id order; false at the end or for an id
    // that is not listed.
    bool nextCaseInfo(int caseID, XKCaseInfo& info) const;
    bool previousCaseInfo(int caseID, XKCaseInfo& info) const;
    // Built from the case's frame set once it exists, then kept until the file closes; the
    // empty list with found false before that or for an unknown case.
    const QVector<XKPartListEntry>& casePartList(int caseID, bool& found);
    const QVector<XKSetListEntry>& caseSetList(int caseID, bool& found);

    const QMap<int, XKCaseInfo>& cases() const { return m_mapCases; }
    const QMap<int, XKDatabaseInfo>& databases() const { return m_mapDatabases; }
    // The loaded file's date and time; null while no file is open.
    const QDateTime* fileDateTime() const { return &m_fileDateTime; }
    const QString& vendorAppName() const { return m_strVendorAppName; }
    const QString& vendorName() const { return m_strVendorName; }
    // Not owned; null: the hints are selected but not applied.
    void setHintsTarget(XKHintsTarget* target) { m_pHintsTarget = target; }

    // The interface types of the two readers the application registers.
    static const int s_iJrfReaderType = 1;
    static const int s_iJrfxReaderType = 2;
    // The most databases of one JRFx file that are opened: each holds the archive open (two
    // of the process's file handles, of which 1024 is the usual limit) and its folder's
    // blocks.
    static const int s_iMostJrfxDatabases = 256;
    // The file patterns of the registered readers ("*.jrf"), in registration order.
    QStringList resultFilePatterns() const;
    // The open dialog's filter made of the readers' type names and patterns.
    QString resultFileFilter() const;
    // Whether a registered reader's pattern matches the name (any letter case).
    bool isResultFileName(const QString& fileName) const;
    // The case's property groups as its reader keeps them: the JRF reader's for the file,
    // the JRFx reader's for the case; other readers leave the group empty. False when the
    // reader has them but cannot read them (the reason is the reader's error).
    static bool readCaseProperties(BKDataInterface* reader, int caseID, BKPropertyGroupAPI& group);

    // The box a case snapshot is scaled into.
    static const int s_iSnapshotWidth = 128;
    static const int s_iSnapshotHeight = 96;

private:
    bool readJrfCaseList(BKDatabase& database);
    bool readJrfxCaseList(class BKDataJRFxInterface& reader);
    void clearCaseList();
    // The first frame set of the display with the id; null when there is none.
    const BKFrameSet* findFrameSet(int id) const;
    // The vendor's branding and navigation profile, the profile of overrideInputID instead
    // when it is not -1, then applied to the hints target.
    void selectHints(int vendorID, int overrideInputID = -1);

    QDateTime m_fileDateTime;
    QString m_strVendorAppName;
    QString m_strVendorName;
    QMap<int, XKDatabaseInfo> m_mapDatabases;
    XKDatabaseInfo m_defaultDatabase;
    QMap<int, XKCaseInfo> m_mapCases;
    bool m_bOpenCancelled = false;
    XKCaseInfo m_defaultCase;
    QMap<int, QVector<XKPartListEntry>> m_mapCasePartLists;
    QVector<XKPartListEntry> m_emptyPartList;
    QMap<int, QVector<XKSetListEntry>> m_mapCaseSetLists;
    QVector<XKSetListEntry> m_emptySetList;
    XKHintsTarget* m_pHintsTarget = nullptr;

protected:
    // The 3D mouse's motions and keys move the active view's camera while it is connected.
    void customEvent(QEvent* event) override;
    // No tick while an operation lets the window paint: the views may show half-built frames.
    void OnAnimationTimer() override;

private:
    // The walk of parseCommandLine; the help text is printed only when printHelp is set.
    static bool parseArguments(const QStringList& arguments, bool& software, BKString& fileName,
                               bool& associate, bool& associateAndQuit, bool& help, bool& snapshot,
                               XKSnapshotInfo& snapshotInfo, BKString& language, bool printHelp,
                               bool* snapshotMisplaced = nullptr);
    static void showMessage(int icon, BKErrorBase* error, const QString& text, int minimumWidth);
    static bool s_bConsoleMessages;

    BKQ3DConnexion3DMouseHandler* m_p3DMouseHandler = nullptr;
    QMainWindow* m_pMainWindow = nullptr;
    XKDataCleaner* m_pDataCleaner = nullptr;
    XK3DMouseTarget* m_pMouse3DTarget = nullptr;
    // Qt's own texts in the program's language; a child of the application.
    QTranslator* m_pQtTranslator = nullptr;
};

// Blocks an object's signals for its lifetime; afterwards they are unblocked.
class XKSignalBlocker
{
public:
    explicit XKSignalBlocker(QObject* object);
    ~XKSignalBlocker();
    XKSignalBlocker(const XKSignalBlocker&) = delete;
    XKSignalBlocker& operator=(const XKSignalBlocker&) = delete;

private:
    QObject* m_pObject;
};
