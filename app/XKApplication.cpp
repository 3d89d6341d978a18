#include "XKApplication.h"

#include "BKAUInterfaceJRFKavrio6.h"
#include "BKODataInterfaceJRFx.h"
#include "BKODataManager.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOQ3DConnexion3DMouseHandler.h"
#include "BKOQString.h"
#include "BKOTrace.h"
#include "KavConsole.h"
#include "XKErrorMessageBox.h"
#include "XKInfoHandler.h"
#include "XKMainWindow.h"
#include "XKPreferences.h"
#include "XKSnaphotInfo.h"
#include "XKStatusBar.h"
#include "XKViewManager.h"

#include <QDir>
#include <QGridLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QSpacerItem>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace
{
const char* const s_strParseLocation = "XKApplication::parseCommandLine()";

BKString s_strLanguage;

XKApplication::ViewManagerInstaller s_pViewManagerInstaller = nullptr;

// The directory keeps only the application's readers: JRF as type 1, JRFx as type 2.
bool RegisterReaders(BKKavrioAPIInstance* instance)
{
    BKDataManager* data = instance->GetDataManager();
    BKDataInterfaceDirectory* directory = data ? data->GetInterfaceDirectory() : nullptr;
    if (!directory)
        return false;
    auto* jrf = new (std::nothrow) BKAUInterfaceJRFKavrio6(instance);
    if (!jrf || !jrf->GetParser())
    {
        delete jrf;
        return false;
    }
    directory->RemoveAllFactories();
    if (!directory->AddFactory(jrf))
    {
        delete jrf;
        return false;
    }
    auto* jrfx = new (std::nothrow) BKDataJRFxInterface(instance);
    if (!jrfx || !directory->AddFactory(jrfx))
    {
        delete jrfx;
        return false;
    }
    return true;
}

// The built-in translations; "en" is the program's own language.
const char* const s_astrBuiltInLanguages[] = {"chs", "de", "fr", "ja", "en"};

bool IsBuiltInLanguage(const QString& code)
{
    for (const char* builtIn : s_astrBuiltInLanguages)
        if (code == QLatin1String(builtIn))
            return true;
    return false;
}

bool LoadBuiltInTranslation(QTranslator& translator, const QString& code)
{
    return translator.load(QStringLiteral(":/qm/XK_%1").arg(code));
}

// A cursor over the ASCII text of one argument. The number readers follow the scanf
// conversions of the parameter patterns: white space before a number is skipped.
struct XKArgumentText
{
    std::string text;
    size_t pos = 0;

    bool Take(const char* literal)
    {
        size_t n = std::char_traits<char>::length(literal);
        if (text.compare(pos, n, literal) != 0)
            return false;
        pos += n;
        return true;
    }
    void SkipSpace()
    {
        while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r')))
            ++pos;
    }
    bool AtEnd() const { return pos == text.size(); }

    // base 10 (%d), 16 (%x, digits only) or 0 (%i: 0x hexadecimal, leading 0 octal).
    bool ReadInteger(int base, int64_t& value)
    {
        SkipSpace();
        bool negative = false;
        if (base != 16 && pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            negative = text[pos++] == '-';
        if (base == 0)
        {
            base = 10;
            if (text.compare(pos, 2, "0x") == 0 || text.compare(pos, 2, "0X") == 0)
            {
                base = 16;
                pos += 2;
            }
            else if (pos + 1 < text.size() && text[pos] == '0')
                base = 8;
        }
        const char* first = text.data() + pos;
        const char* last = text.data() + text.size();
        uint64_t magnitude = 0;
        auto [end, ec] = std::from_chars(first, last, magnitude, base);
        if (end == first)
            return false;
        pos = static_cast<size_t>(end - text.data());
        if (ec != std::errc() || magnitude > static_cast<uint64_t>(INT64_MAX))
            magnitude = static_cast<uint64_t>(INT64_MAX);
        value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
        return true;
    }
    bool ReadFloat(float& value)
    {
        SkipSpace();
        if (pos < text.size() && text[pos] == '+' && pos + 1 < text.size() && text[pos + 1] != '-')
            ++pos;
        const char* first = text.data() + pos;
        auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
        if (end == first || ec != std::errc() || !std::isfinite(value))
            return false;
        pos = static_cast<size_t>(end - text.data());
        return true;
    }
};

// prefix followed by one integer and nothing else.
bool MatchInteger(const std::string& argument, const char* prefix, int base, int64_t& value)
{
    XKArgumentText t{argument};
    return t.Take(prefix) && t.ReadInteger(base, value) && t.AtEnd();
}

bool MatchFloats(const std::string& argument, const char* prefix, float* values, int count)
{
    XKArgumentText t{argument};
    if (!t.Take(prefix))
        return false;
    for (int i = 0; i < count; ++i)
        if (!t.ReadFloat(values[i]))
            return false;
    return t.AtEnd();
}

bool MatchInt(const std::string& argument, const char* prefix, int& out)
{
    int64_t value = 0;
    if (!MatchInteger(argument, prefix, 0, value) || value < INT32_MIN || value > INT32_MAX)
        return false;
    out = static_cast<int>(value);
    return true;
}

bool MatchColor(const std::string& argument, const char* prefix, BKRGBColor& out)
{
    int64_t value = 0;
    if (!MatchInteger(argument, prefix, 16, value) || value > UINT32_MAX)
        return false;
    out = BKRGBColor(static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                     static_cast<uint8_t>(value));
    return true;
}

bool MatchVector(const std::string& argument, const char* prefix, BKVector& out)
{
    float v[3];
    if (!MatchFloats(argument, prefix, v, 3))
        return false;
    out.Set(v[0], v[1], v[2]);
    return true;
}

// An image edge; a size outside 1 to the maximum is recorded as the snapshot's error.
bool MatchSize(const std::string& argument, const char* prefix, const char16_t* what, int& out,
               XKSnapshotInfo& info)
{
    int64_t value = 0;
    if (!MatchInteger(argument, prefix, 10, value))
        return false;
    if (value < 1 || value > XKSnapshotInfo::s_iMaxImageSize)
        info.SetError(BK_LOCATION(s_strParseLocation), 1004,
                      u"Snapshot image %s %s is outside 1 to %d.", what,
                      BKString(argument.c_str() + 1).GetText(), XKSnapshotInfo::s_iMaxImageSize);
    else
        out = static_cast<int>(value);
    return true;
}

// One parameter after the snapshot option; false when no pattern converts.
bool ApplySnapshotParameter(const BKString& argument, XKSnapshotInfo& info)
{
    std::string a = BKQToQString(argument).toStdString();
    float zoom = 0.0f;
    if (MatchSize(a, "w", u"width", info.m_iWidth, info) ||
        MatchSize(a, "h", u"height", info.m_iHeight, info) ||
        MatchColor(a, "tc0x", info.m_TextColor) || MatchColor(a, "bc0x", info.m_BackgroundColor) ||
        MatchInt(a, "s", info.m_iStateID) || MatchInt(a, "c", info.m_iCaseID) ||
        MatchVector(a, "ep", info.m_Viewpoint.m_EyePoint) ||
        MatchVector(a, "rp", info.m_Viewpoint.m_ViewReferencePoint) ||
        MatchVector(a, "up", info.m_Viewpoint.m_UpVector))
        return true;
    if (MatchFloats(a, "z", &zoom, 1))
    {
        info.m_fZoomFactor = zoom;
        return true;
    }
    return false;
}
} // namespace

BKString XKApplication::companyNameString()
{
    return BKString(u"Norlind AS");
}

BKString XKApplication::productNameString()
{
    return BKString(u"Kavrio Vessa");
}

BKString XKApplication::versionString(bool withBuildNumber)
{
    return BKString(withBuildNumber ? u"9.0.17" : u"9.0");
}

BKString XKApplication::language()
{
    return s_strLanguage;
}

void XKApplication::setLanguage(const BKString& code)
{
    s_strLanguage = code;
}

bool XKApplication::parseCommandLine(const QStringList& arguments, bool& software,
                                     BKString& fileName, bool& associate, bool& associateAndQuit,
                                     bool& help, bool& snapshot, XKSnapshotInfo& snapshotInfo,
                                     BKString& language)
{
    return parseArguments(arguments, software, fileName, associate, associateAndQuit, help,
                          snapshot, snapshotInfo, language, true);
}

bool XKApplication::asksForSnapshot(const QStringList& arguments)
{
    bool software, associate, associateAndQuit, help, snapshot;
    BKString fileName, language;
    XKSnapshotInfo snapshotInfo;
    parseArguments(arguments, software, fileName, associate, associateAndQuit, help, snapshot,
                   snapshotInfo, language, false);
    return snapshot;
}

bool XKApplication::snapshotOptionMisplaced(const QStringList& arguments)
{
    bool software, associate, associateAndQuit, help, snapshot, misplaced = false;
    BKString fileName, language;
    XKSnapshotInfo snapshotInfo;
    parseArguments(arguments, software, fileName, associate, associateAndQuit, help, snapshot,
                   snapshotInfo, language, false, &misplaced);
    return misplaced;
}

bool XKApplication::parseArguments(const QStringList& arguments, bool& software, BKString& fileName,
                                   bool& associate, bool& associateAndQuit, bool& help,
                                   bool& snapshot, XKSnapshotInfo& snapshotInfo, BKString& language,
                                   bool printHelp, bool* snapshotMisplaced)
{
    bool snapshotOption = false;
    std::vector<BKString> args;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        args.push_back(BKQFromQString(arguments[i]));

    software = associate = associateAndQuit = help = snapshot = false;
    snapshotInfo = XKSnapshotInfo();
    snapshotInfo.ClearError();
    fileName = BKString();
    language = BKString();

    const size_t count = args.size();
    for (size_t i = 0; i < count; ++i)
    {
        BKString arg = args[i];
        arg.Trim(false);
        if (arg.IsEmpty())
            continue;
        if (arg.GetLength() > 1 && arg.GetText()[0] == u'-')
        {
            BKString name = arg.Mid(1);
            if (name.CompareNoCase(BKString(u"software")) == 0)
                software = true;
            else if (name.CompareNoCase(BKString(u"associateJRF")) == 0)
                associate = true;
            else if (name.CompareNoCase(BKString(u"associateJRFandquit")) == 0)
                associateAndQuit = true;
            else if (name.Find(BKString(u"lang")) >= 0)
            {
                // The code belongs to the option and is not read again as a parameter.
                if (i + 1 < count)
                    language = args[++i];
            }
            else if (name.CompareNoCase(BKString(u"help")) == 0)
            {
                if (printHelp)
                    printCommandLineHelp();
                help = true;
            }
            else if (name.CompareNoCase(BKString(u"snapshot")) == 0)
            {
                snapshotOption = true;
                snapshot = i != 0 && i + 1 < count;
            }
            continue;
        }
        if (snapshot)
        {
            if (!ApplySnapshotParameter(arg, snapshotInfo) && snapshotInfo.m_strFileName.IsBlank())
                snapshotInfo.m_strFileName = arg;
        }
        else if (i == 0)
            fileName = arg;
    }

    if (snapshotMisplaced)
        *snapshotMisplaced = snapshotOption && !snapshot;
    if (!snapshot)
    {
        snapshotInfo.ClearError();
        return true;
    }
    if (snapshotInfo.m_strFileName.IsBlank())
        snapshotInfo.SetError(BK_LOCATION(s_strParseLocation), 1103,
                              u"No snapshot file name follows the snapshot option.");
    return !snapshotInfo.HasError();
}

const char16_t* XKApplication::commandLineSyntax()
{
    return u"KavPrim.exe <filename.jrf/.jrfx> <command line options>";
}

void XKApplication::printCommandLineHelp()
{
    const char16_t* const astrLines[] = {
        u"Copyright (c) Norlind AS. Unauthorised copying or distribution of this program is "
        u"prohibited.",
        u"\n-- Syntax:",
        commandLineSyntax(),
        u"\n-- Command line options:",
        u"-help                : Overview of command line options.",
        u"-associateJRF        : Associate with .jrf and .jrfx files.",
        u"-associateJRFAndQuit : Associate with .jrf and .jrfx files and quit.",
        u"-snapshot <file.jpg> : Save JPG snapshot to given file and quit.",
        u"                       Requires that a JRF or JRFx file is supplied.",
        u"                       Optional additional parameters are listed below.",
        u"                       Default values apply if these are not specified.",
        u"",
        u"                       [w%d] [h%d] - Snapshot image size",
        u"                       [tc%x] - Text color",
        u"                       [bc%x] - Background color",
        u"                       [c%d] - Case ID",
        u"                       [s%d] - State ID",
        u"                       [ep%f %f %f] - Eye point",
        u"                       [rp%f %f %f] - Reference point",
        u"                       [up%f %f %f] - Up vector",
        u"                       [z%f] - Zoom factor",
        u"\n",
    };
    BKConsolePrintf(u"%s %s", productNameString().GetText(), versionString(true).GetText());
    for (const char16_t* line : astrLines)
        BKConsolePrintf(u"%s", line);
}

XKApplication::XKApplication(int& argc, char** argv) : BKQApplication(argc, argv) {}

XKApplication::~XKApplication()
{
    delete m_p3DMouseHandler;
    m_p3DMouseHandler = nullptr;
}

void XKApplication::setViewManagerInstaller(ViewManagerInstaller installer)
{
    s_pViewManagerInstaller = installer;
}

bool XKApplication::initialize()
{
    // Data managers created from now on know the JRF reader as their built-in type 1.
    BKInstallJRFInterface();
    if (!InitKavrioAPI())
        return false;
    BKKavrioAPIInstance* instance = GetKavrioAPIInstance();
    // The readers' warnings reach the user; without memory for it the library's stays.
    instance->SetInfoHandler(new (std::nothrow) XKInfoHandler);
    if (s_pViewManagerInstaller && !s_pViewManagerInstaller(instance))
        return false;
    if (!RegisterReaders(instance))
        return false;
    if (!m_p3DMouseHandler)
        m_p3DMouseHandler = new BKQ3DConnexion3DMouseHandler(this, productNameString());
    QTimer::singleShot(s_iCleanupFirstDelayMs, this, &XKApplication::slotCleanupData);
    return true;
}

void XKApplication::setMainWindow(QMainWindow* window)
{
    SetMainWindowHandle(window);
    m_pMainWindow = window;
    XKProgressScope::setStatusBarQuery(
        []() -> XKStatusBar*
        {
            QMainWindow* main = mainWindowInstance();
            return main ? main->findChild<XKStatusBar*>() : nullptr;
        });
}

void XKApplication::setMouse3DHandler(BKQ3DConnexion3DMouseHandler* handler)
{
    if (handler == m_p3DMouseHandler)
        return;
    delete m_p3DMouseHandler;
    m_p3DMouseHandler = handler;
}

void XKApplication::customEvent(QEvent* event)
{
    if (event->type() != static_cast<QEvent::Type>(BKQ_3DMOUSE_MOTION_EVENT) &&
        event->type() != static_cast<QEvent::Type>(BKQ_3DMOUSE_BUTTON_EVENT))
        return;
    if (XKStatusBar::isLettingWindowPaint())
        return;
    if (!m_p3DMouseHandler || !m_p3DMouseHandler->IsConnected() || !m_pMouse3DTarget)
        return;
    BKQ3DMouseView* view = m_pMouse3DTarget->activeMouseView();
    if (!view || !m_p3DMouseHandler->ApplyToView(event, *view))
        return;
    view->RequestRedraw(true);
    m_pMouse3DTarget->syncNavigationFromView(*view);
}

void XKApplication::OnAnimationTimer()
{
    if (!XKStatusBar::isLettingWindowPaint())
        BKQApplication::OnAnimationTimer();
}

XKApplication* XKApplication::instance()
{
    return qobject_cast<XKApplication*>(QCoreApplication::instance());
}

QMainWindow* XKApplication::mainWindowInstance()
{
    XKApplication* app = instance();
    return app ? app->m_pMainWindow : nullptr;
}

XKView* XKApplication::activeView()
{
    auto* window = qobject_cast<XKMainWindow*>(mainWindowInstance());
    return window ? window->activeView() : nullptr;
}

XKAPIViewWidget* XKApplication::activeViewWidget()
{
    auto* window = qobject_cast<XKMainWindow*>(mainWindowInstance());
    return window ? window->activeViewWidget() : nullptr;
}

XKViewManager* XKApplication::viewManager()
{
    return XKViewManager::instance();
}

void XKApplication::slotCleanupData()
{
    if (!XKPreferences::keepData)
    {
        // A modal box or a progress that lets events through runs a nested loop inside some
        // operation that may still hold the data: wait for the main loop itself.
        if (QThread::currentThread()->loopLevel() > 1 || XKProgressScope::depth() > 0)
        {
            QTimer::singleShot(s_iCleanupRetryMs, this, &XKApplication::slotCleanupData);
            return;
        }
        if (m_pDataCleaner)
            m_pDataCleaner->releaseUnusedData();
    }
    QTimer::singleShot(s_iCleanupPeriodMs, this, &XKApplication::slotCleanupData);
}

bool XKApplication::loadTranslation(QTranslator& translator, const BKString& code)
{
    return loadTranslation(translator, code, QCoreApplication::applicationDirPath(),
                           QLocale::system().name());
}

bool XKApplication::loadTranslation(QTranslator& translator, const BKString& code,
                                    const QString& directory, const QString& systemLocaleName)
{
    const QString requested = BKQToQString(code);
    if (requested == QLatin1String("en"))
    {
        loadQtTranslation(QString());
        return false;
    }
    QString loaded;
    if (IsBuiltInLanguage(requested) && LoadBuiltInTranslation(translator, requested))
        loaded = requested;
    if (loaded.isEmpty())
    {
        const QStringList files =
            QDir(directory).entryList({QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
        if (!files.isEmpty() && translator.load(QDir(directory).filePath(files.first())))
        {
            // XK_nl.qm gives nl: the text between the first "_" and the next ".".
            const QString& name = files.first();
            const qsizetype underscore = name.indexOf(u'_');
            const qsizetype dot = name.indexOf(u'.', underscore + 1);
            loaded = underscore < 0 ? QString() : name.mid(underscore + 1, dot - underscore - 1);
            if (loaded.isEmpty())
                loaded = name.left(name.indexOf(u'.'));
        }
    }
    if (loaded.isEmpty())
    {
        const QString piece = systemLocaleName.section(u'_', 0, 0);
        if (IsBuiltInLanguage(piece) && piece != QLatin1String("en") &&
            LoadBuiltInTranslation(translator, piece))
            loaded = piece;
    }
    loadQtTranslation(loaded);
    if (loaded.isEmpty())
        return false;
    setLanguage(BKQFromQString(loaded));
    QCoreApplication::installTranslator(&translator);
    return true;
}

void XKApplication::loadQtTranslation(const QString& code)
{
    // Qt's own texts in the program's windows (the standard buttons, the file, input and
    // print dialogs, the edit fields' menus) follow the program's language when Qt's
    // translations for it are installed; otherwise they stay English.
    if (m_pQtTranslator)
        QCoreApplication::removeTranslator(m_pQtTranslator);
    if (code.isEmpty())
        return;
    if (!m_pQtTranslator)
        m_pQtTranslator = new QTranslator(this);
    const QString name = code == QLatin1String("chs") ? QStringLiteral("zh_CN") : code;
    if (m_pQtTranslator->load(QStringLiteral("qtbase_") + name,
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(m_pQtTranslator);
}

bool XKApplication::s_bConsoleMessages = false;

void XKApplication::showMessage(int icon, BKErrorBase* error, const QString& text, int minimumWidth)
{
    QApplication::restoreOverrideCursor();
    if (s_bConsoleMessages)
    {
        // No one could close a box: the text and the error chain go to the console.
        QString line = text;
        BKError record;
        if (error && error->GetError(record, true))
            line += QLatin1Char('\n') + BKQToQString(record.GetText(true, -1));
        printConsoleError(line);
        return;
    }
    XKErrorMessageBox box(static_cast<QMessageBox::Icon>(icon), mainWindowInstance(), error, text);
    // The message box sizes itself when shown; a spacer row keeps it at least this wide.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()); grid && minimumWidth > 0)
        grid->addItem(new QSpacerItem(minimumWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

void XKApplication::printConsoleError(const QString& text)
{
    QString shown;
    shown.reserve(text.size() + 1);
    for (QChar c : text)
        if (c.category() != QChar::Other_Control || c == u'\n' || c == u'\t')
            shown += c;
    const QByteArray utf8 = shown.toUtf8() + '\n';
    KavConsoleWrite(KavConsoleStream::Err, utf8.constData(), static_cast<size_t>(utf8.size()));
}

void XKApplication::showErrorMessage(const QString& text)
{
    showMessage(QMessageBox::Critical, nullptr, text, 250);
}

void XKApplication::showLibraryErrorMessage(BKErrorBase& error, const QString& text)
{
    showMessage(QMessageBox::Critical, &error, text, 250);
}

void XKApplication::showWarningMessage(const QString& text)
{
    showMessage(QMessageBox::Warning, nullptr, text, 0);
}

void XKApplication::showLibraryWarningMessage(BKErrorBase& error, const QString& text)
{
    showMessage(QMessageBox::Warning, &error, text, 0);
}

Qt::CheckState XKApplication::toCheckState(unsigned char state)
{
    if (state == 0)
        return Qt::Unchecked;
    return state == 1 ? Qt::Checked : Qt::PartiallyChecked;
}

XKSignalBlocker::XKSignalBlocker(QObject* object) : m_pObject(object)
{
    if (m_pObject)
        m_pObject->blockSignals(true);
}

XKSignalBlocker::~XKSignalBlocker()
{
    if (m_pObject)
        m_pObject->blockSignals(false);
}
