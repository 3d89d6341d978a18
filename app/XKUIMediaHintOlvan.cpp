/*
 * Serves the branding with id 1007, combining a fixed product name with art and help paths that
 * other editions share. The version comes from XKApplication, and no getter depends on an earlier
 * call.
 */
#include "XKUIMediaHintOlvan.h"

#include "BKOQString.h"
#include "XKApplication.h"

XKUIMediaHintOlvan::XKUIMediaHintOlvan() : XKUIMediaHint(1007) {}

QIcon XKUIMediaHintOlvan::windowIcon() const
{
    return QIcon(QString::fromLatin1(s_strPlaceholderWindowIcon));
}

QIcon XKUIMediaHintOlvan::applicationIcon() const
{
    return QIcon(QString::fromLatin1(s_strPlaceholderApplicationIcon));
}

QPixmap XKUIMediaHintOlvan::appLogo() const
{
    return QPixmap(QString::fromLatin1(s_strPlaceholderAppLogo));
}

QString XKUIMediaHintOlvan::applicationName() const
{
    return QStringLiteral("Olvan Viewer");
}

QString XKUIMediaHintOlvan::version() const
{
    return BKQToQString(XKApplication::versionString(true));
}

QString XKUIMediaHintOlvan::copyright() const
{
    // Unlike the editions that join applicationName() to their notice, this text stands alone, so
    // a renamed product leaves it unchanged.
    return tr("Rights notice");
}

QPixmap XKUIMediaHintOlvan::oemLogo() const
{
    return QPixmap(QString::fromLatin1(s_strPlaceholderOemLogo));
}

QString XKUIMediaHintOlvan::phoneNumber() const
{
    // Q_OBJECT gives the class a translation context of its own, so this text needs an entry there
    // even though XKUIMediaHintUlmar uses the same words.
    return tr("Telephone number");
}

QString XKUIMediaHintOlvan::faxNumber() const
{
    return tr("Fax number");
}

QString XKUIMediaHintOlvan::skypeId() const
{
    return tr("Messenger account");
}

QString XKUIMediaHintOlvan::emailLink() const
{
    return QStringLiteral("<a href=\"mailto:name@example.com\">name@example.com</a>");
}

QString XKUIMediaHintOlvan::webLink() const
{
    return QStringLiteral("<a href=\"https://www.example.com\">www.example.com</a>");
}

QString XKUIMediaHintOlvan::legalNotice() const
{
    return translatedLegalNotice();
}

QString XKUIMediaHintOlvan::centralLogo() const
{
    return QString::fromLatin1(s_strPlaceholderCentralLogo);
}

QString XKUIMediaHintOlvan::helpFile() const
{
    return QString::fromLatin1(s_strMakerHelpFile);
}
