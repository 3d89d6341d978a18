#include "XKUIMediaHintKivu.h"

#include "BKOQString.h"
#include "XKApplication.h"

XKUIMediaHintKivu::XKUIMediaHintKivu() : XKUIMediaHint(1010) {}

QIcon XKUIMediaHintKivu::windowIcon() const
{
    return QIcon(QString::fromLatin1(s_strMakerWindowIcon));
}

QIcon XKUIMediaHintKivu::applicationIcon() const
{
    return QIcon(QString::fromLatin1(s_strMakerApplicationIcon));
}

QPixmap XKUIMediaHintKivu::appLogo() const
{
    return QPixmap(QString::fromLatin1(s_strMakerAppLogo));
}

QString XKUIMediaHintKivu::applicationName() const
{
    return QStringLiteral("Fennick");
}

QString XKUIMediaHintKivu::version() const
{
    return BKQToQString(XKApplication::versionString(true));
}

QString XKUIMediaHintKivu::copyright() const
{
    // The years are part of the text that tr() looks up, so changing them shows the untranslated
    // notice until the translations are updated.
    return applicationName() + QLatin1Char('\n') +
           tr("Copyright (c) 2004-2024 Norlind AS. All rights reserved.");
}

QPixmap XKUIMediaHintKivu::oemLogo() const
{
    // This path is written out here, while the icons and the application logo use shared
    // constants.
    return QPixmap(QStringLiteral(":/norlind_logo_293x72.png"));
}

QString XKUIMediaHintKivu::phoneNumber() const
{
    // The contact values repeat those in XKUIMediaHintNorlind, so a change there has to be made
    // here as well.
    return QStringLiteral("+00 00 00 00 00");
}

QString XKUIMediaHintKivu::faxNumber() const
{
    return QStringLiteral("+00 00 00 00 01");
}

QString XKUIMediaHintKivu::skypeId() const
{
    return QString();
}

QString XKUIMediaHintKivu::emailLink() const
{
    return QStringLiteral("<a href=\"mailto:info@norlind.example\">info@norlind.example</a>");
}

QString XKUIMediaHintKivu::webLink() const
{
    return QStringLiteral("<a href=\"https://www.norlind.example\">www.norlind.example</a>");
}

QString XKUIMediaHintKivu::legalNotice() const
{
    return translatedLegalNotice();
}

QString XKUIMediaHintKivu::centralLogo() const
{
    return QString::fromLatin1(s_strMakerCentralLogo);
}

QString XKUIMediaHintKivu::helpFile() const
{
    return QString::fromLatin1(s_strMakerHelpFile);
}
