/*
 * Serves the branding with id 1005, with a fixed product name and with art and help paths from
 * constants that other editions use as well. The getters hold no state; the version is fetched
 * from XKApplication whenever it is asked for.
 */
#include "XKUIMediaHintUlmar.h"

#include "BKOQString.h"
#include "XKApplication.h"

XKUIMediaHintUlmar::XKUIMediaHintUlmar() : XKUIMediaHint(1005) {}

QIcon XKUIMediaHintUlmar::windowIcon() const
{
    return QIcon(QString::fromLatin1(s_strPlaceholderWindowIcon));
}

QIcon XKUIMediaHintUlmar::applicationIcon() const
{
    return QIcon(QString::fromLatin1(s_strPlaceholderApplicationIcon));
}

QPixmap XKUIMediaHintUlmar::appLogo() const
{
    return QPixmap(QString::fromLatin1(s_strPlaceholderAppLogo));
}

QString XKUIMediaHintUlmar::applicationName() const
{
    return QStringLiteral("ULMARX Viewer");
}

QString XKUIMediaHintUlmar::version() const
{
    return BKQToQString(XKApplication::versionString(true));
}

QString XKUIMediaHintUlmar::copyright() const
{
    // The literal is the lookup key for tr(), so rewording it detaches the existing translations.
    return tr("Rights notice");
}

QPixmap XKUIMediaHintUlmar::oemLogo() const
{
    return QPixmap(QString::fromLatin1(s_strPlaceholderOemLogo));
}

QString XKUIMediaHintUlmar::phoneNumber() const
{
    // Contact labels are translated while the product name and the links are not, so those read
    // the same in every language.
    return tr("Telephone number");
}

QString XKUIMediaHintUlmar::faxNumber() const
{
    return tr("Fax number");
}

QString XKUIMediaHintUlmar::skypeId() const
{
    return tr("Messenger account");
}

QString XKUIMediaHintUlmar::emailLink() const
{
    // The address stands twice, once as the link target and once as the visible text, and both
    // have to change together.
    return QStringLiteral("<a href=\"mailto:name@example.com\">name@example.com</a>");
}

QString XKUIMediaHintUlmar::webLink() const
{
    return QStringLiteral("<a href=\"https://www.example.com\">www.example.com</a>");
}

QString XKUIMediaHintUlmar::legalNotice() const
{
    return translatedLegalNotice();
}

QString XKUIMediaHintUlmar::centralLogo() const
{
    return QString::fromLatin1(s_strPlaceholderCentralLogo);
}

QString XKUIMediaHintUlmar::helpFile() const
{
    return QString::fromLatin1(s_strMakerHelpFile);
}
