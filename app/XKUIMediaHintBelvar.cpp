/*
 * Answers requests for icons, texts and links for the branding with id 1006. Each getter builds
 * its value on the call and keeps no state, so the order of calls doesn't matter. The art and help
 * paths come from constants that other editions use too, while the name is fixed here and the
 * version is asked of XKApplication.
 */
#include "XKUIMediaHintBelvar.h"

#include "BKOQString.h"
#include "XKApplication.h"

XKUIMediaHintBelvar::XKUIMediaHintBelvar() : XKUIMediaHint(1006) {}

QIcon XKUIMediaHintBelvar::windowIcon() const
{
    // fromLatin1 turns each byte into one character, so the shared path has to stay within
    // Latin-1.
    return QIcon(QString::fromLatin1(s_strPlaceholderWindowIcon));
}

QIcon XKUIMediaHintBelvar::applicationIcon() const
{
    return QIcon(QString::fromLatin1(s_strPlaceholderApplicationIcon));
}

QPixmap XKUIMediaHintBelvar::appLogo() const
{
    return QPixmap(QString::fromLatin1(s_strPlaceholderAppLogo));
}

QString XKUIMediaHintBelvar::applicationName() const
{
    return QStringLiteral("Belvar Viewer");
}

QString XKUIMediaHintBelvar::version() const
{
    // The version follows the application, so a new release needs no edit in this edition.
    return BKQToQString(XKApplication::versionString(true));
}

QString XKUIMediaHintBelvar::copyright() const
{
    return tr("Norlind AS 2024");
}

QPixmap XKUIMediaHintBelvar::oemLogo() const
{
    return QPixmap(QString::fromLatin1(s_strPlaceholderOemLogo));
}

QString XKUIMediaHintBelvar::phoneNumber() const
{
    return tr("Telephone number");
}

QString XKUIMediaHintBelvar::faxNumber() const
{
    return tr("Fax number");
}

QString XKUIMediaHintBelvar::skypeId() const
{
    return tr("Messenger account");
}

QString XKUIMediaHintBelvar::emailLink() const
{
    return QStringLiteral("<a href=\"mailto:name@example.com\">name@example.com</a>");
}

QString XKUIMediaHintBelvar::webLink() const
{
    return QStringLiteral("<a href=\"https://www.example.com\">www.example.com</a>");
}

QString XKUIMediaHintBelvar::legalNotice() const
{
    return translatedLegalNotice();
}

QString XKUIMediaHintBelvar::centralLogo() const
{
    return QString::fromLatin1(s_strPlaceholderCentralLogo);
}

QString XKUIMediaHintBelvar::helpFile() const
{
    return QString::fromLatin1(s_strMakerHelpFile);
}
