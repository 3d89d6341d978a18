/*
 * Provides the maker's branding under id 1002 and under six further ids, so one object answers for
 * seven. Name and version are both read from XKApplication on each call, and the art and help
 * paths are shared constants.
 */
#include "XKUIMediaHintNorlind.h"

#include <initializer_list>

#include "BKOQString.h"
#include "XKApplication.h"

XKUIMediaHintNorlind::XKUIMediaHintNorlind() : XKUIMediaHint(1002)
{
    // An id listed here must not belong to another edition's constructor: adding 1003, for
    // example, would make this class and XKUIMediaHintTorMel claim the same number.
    for (int id : {1001, 1009, 1012, 1013, 1014, 1015})
        registerAlsoUnder(id);
}

QIcon XKUIMediaHintNorlind::windowIcon() const
{
    return QIcon(QString::fromLatin1(s_strMakerWindowIcon));
}

QIcon XKUIMediaHintNorlind::applicationIcon() const
{
    return QIcon(QString::fromLatin1(s_strMakerApplicationIcon));
}

QPixmap XKUIMediaHintNorlind::appLogo() const
{
    return QPixmap(QString::fromLatin1(s_strMakerAppLogo));
}

QString XKUIMediaHintNorlind::applicationName() const
{
    return BKQToQString(XKApplication::productNameString());
}

QString XKUIMediaHintNorlind::version() const
{
    return BKQToQString(XKApplication::versionString(true));
}

QString XKUIMediaHintNorlind::copyright() const
{
    return applicationName() + QLatin1Char('\n') +
           tr("Copyright (c) 2004-2024 Norlind AS.\nAll rights reserved.");
}

QPixmap XKUIMediaHintNorlind::oemLogo() const
{
    // A default-built pixmap is null, so isNull() tells a caller that there is no logo to draw.
    return QPixmap();
}

QString XKUIMediaHintNorlind::phoneNumber() const
{
    return QStringLiteral("+00 00 00 00 00");
}

QString XKUIMediaHintNorlind::faxNumber() const
{
    return QStringLiteral("+00 00 00 00 01");
}

QString XKUIMediaHintNorlind::skypeId() const
{
    return QString();
}

QString XKUIMediaHintNorlind::emailLink() const
{
    return QStringLiteral("<a href=\"mailto:info@norlind.example\">info@norlind.example</a>");
}

QString XKUIMediaHintNorlind::webLink() const
{
    return QStringLiteral("<a href=\"https://www.norlind.example\">www.norlind.example</a>");
}

QString XKUIMediaHintNorlind::legalNotice() const
{
    return translatedLegalNotice();
}

QString XKUIMediaHintNorlind::centralLogo() const
{
    return QString::fromLatin1(s_strMakerCentralLogo);
}

QString XKUIMediaHintNorlind::helpFile() const
{
    return QString::fromLatin1(s_strMakerHelpFile);
}
