#include "XKFileTypeAssociation.h"

#include "BKOQString.h"
#include "BKOSystem.h"
#include "KavConsole.h"
#include "KavXdg.h"
#include "XKMainWindow.h"
#include "XKPreferencesDialog.h"
#include "XKUIHintManager.h"
#include "XKUIMediaHint.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <new>

const XKFileTypeAssociation::Format XKFileTypeAssociation::s_aFormats[2] = {
    {u".jrf", u"NlqKavPrim.jrf.8", u" File", 1, "jrf"},
    {u".jrfx", u"NlqKavPrim.jrfx.8", u" File (JRFx)", 2, "jrfx"},
};

const int XKFileTypeAssociation::s_aiIconSizes[5] = {16, 32, 48, 64, 128};

namespace
{
QString FromU16(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Copies a picture of the program's resources to path, replacing what was there.
bool InstallIcon(const QString& resource, const QString& path)
{
    QFile source(resource);
    if (!source.open(QIODevice::ReadOnly) || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile target(path);
    return target.open(QIODevice::WriteOnly) && target.write(source.readAll()) == source.size() &&
           target.commit();
}
} // namespace

BKString XKFileTypeAssociation::programPath()
{
    return BKString::GetModulePath(nullptr, false, false);
}

QString XKFileTypeAssociation::iconName(const BKString& programPath, int iconIndex)
{
    return BKQToQString(BKString::GetFileName(programPath, false)) + QLatin1Char('-') +
           QString::number(iconIndex);
}

QString XKFileTypeAssociation::iconPath(const QString& name, int size)
{
    const QString data = QString::fromStdString(KavXdgDataHome());
    if (data.isEmpty())
        return QString();
    return QStringLiteral("%1/icons/hicolor/%2x%2/mimetypes/%3.png").arg(data).arg(size).arg(name);
}

void XKFileTypeAssociation::printError(const QString& text)
{
    const QByteArray utf8 = text.toUtf8() + '\n';
    KavConsoleWrite(KavConsoleStream::Err, utf8.constData(), static_cast<size_t>(utf8.size()));
}

QStringList XKFileTypeAssociation::associate(const BKString& programPath)
{
    const XKUIMediaHint* media = XKUIHintManager::instance()->currentMediaHint();
    const QString name = media ? media->applicationName() : QString();
    // "%1" unquoted: the registration writes it as the Exec line's %f, and quotes the
    // program's path by the desktop entry rules itself.
    const BKString arguments(u"%1");
    const BKString verb = BKQFromQString(QStringLiteral("&Open with ") + name);
    QStringList failures;
    for (const Format& format : s_aFormats)
    {
        const QString progID = FromU16(format.progID);
        const QString extension = FromU16(format.extension);
        if (!BKString::RegisterFileType(BKString(format.progID),
                                        BKQFromQString(name + FromU16(format.descriptionSuffix)),
                                        programPath, format.iconIndex, arguments, verb, true, true))
            failures << tr("Could not write the desktop entry %1.").arg(progID);
        if (!BKString::SetRegistryDefault(BKString(format.extension), BKString(format.progID), true,
                                          true))
            failures << tr("Could not make %1 the default for %2 files.").arg(progID, extension);
        const QString icon = iconName(programPath, format.iconIndex);
        for (int size : s_aiIconSizes)
        {
            const QString path = iconPath(icon, size);
            if (path.isEmpty() || !InstallIcon(QStringLiteral(":/filetypes/%1_%2x%2.png")
                                                   .arg(QLatin1String(format.iconStem))
                                                   .arg(size),
                                               path))
                failures
                    << tr("Could not write the icon file %1.").arg(path.isEmpty() ? icon : path);
        }
    }
    BKString failure;
    if (!BKNotifyFileTypesChanged(true, &failure))
        failures << tr("Could not update the file-type databases: %1").arg(BKQToQString(failure));
    return failures;
}

QStringList XKFileTypeAssociation::unassociate()
{
    QStringList failures;
    for (const Format& format : s_aFormats)
    {
        const BKString extension(format.extension), progID(format.progID);
        BKRegistryClearDefault(extension, progID, true);
        if (BKRegistryDefaultEquals(extension, progID))
            failures << tr("Could not take back the default of %1 files.")
                            .arg(FromU16(format.extension));
    }
    BKString failure;
    if (!BKNotifyFileTypesChanged(true, &failure))
        failures << tr("Could not update the file-type databases: %1").arg(BKQToQString(failure));
    return failures;
}

void XKMainWindow::associateFileTypesQuietly()
{
    // Hidden and without parent: only its association runs, which asks nothing and prints
    // its failures.
    XKPreferencesDialog* dialog = new (std::nothrow) XKPreferencesDialog(nullptr, Qt::Tool);
    if (!dialog)
    {
        XKFileTypeAssociation::printError(
            XKFileTypeAssociation::tr("The file types could not be associated: out of memory."));
        return;
    }
    dialog->hide();
    dialog->slotAssociateWithJRFxButtonClicked(false);
    delete dialog;
}
