/*
 * Brands the product with id 1011 entirely from its own values: art, version, contacts and even
 * the help page are literals here, with no shared path constants. The legal notice alone comes
 * from a common helper.
 */
#include "XKUIMediaHintTalvo.h"

XKUIMediaHintTalvo::XKUIMediaHintTalvo() : XKUIMediaHint(1011) {}

QIcon XKUIMediaHintTalvo::windowIcon() const
{
    return QIcon(QStringLiteral(":/talvo/talvo_talvino_16x16.png"));
}

QIcon XKUIMediaHintTalvo::applicationIcon() const
{
    return QIcon(QStringLiteral(":/talvo/talvo_talvino_32x32.png"));
}

QPixmap XKUIMediaHintTalvo::appLogo() const
{
    return QPixmap(QStringLiteral(":/talvo/talvo_talvino_72x72.png"));
}

QString XKUIMediaHintTalvo::applicationName() const
{
    return QStringLiteral("Talvino");
}

QString XKUIMediaHintTalvo::version() const
{
    // The version holds an HTML link, so the widget that shows it has to treat the text as rich
    // text, or the tags become visible.
    return QStringLiteral(
        "Version 5.1 <a href=\"https://www.talvo.example/release-notes\">Release notes</a>");
}

QString XKUIMediaHintTalvo::copyright() const
{
    return applicationName() + QLatin1Char('\n') + tr("Copyright (c) Talvo. All rights reserved.");
}

QPixmap XKUIMediaHintTalvo::oemLogo() const
{
    return QPixmap(QStringLiteral(":/talvo/talvo-logo-about.png"));
}

QString XKUIMediaHintTalvo::phoneNumber() const
{
    return QStringLiteral("+00 33 33 33 33");
}

QString XKUIMediaHintTalvo::faxNumber() const
{
    // A null string, unlike the phone number above, means that there is no number to show.
    return QString();
}

QString XKUIMediaHintTalvo::skypeId() const
{
    return QStringLiteral("<a href=\"callto:talvo.support\">talvo.support</a>");
}

QString XKUIMediaHintTalvo::emailLink() const
{
    return QStringLiteral("<a href=\"mailto:support@talvo.example\">support@talvo.example</a>");
}

QString XKUIMediaHintTalvo::webLink() const
{
    return QStringLiteral("<a href=\"https://www.talvo.example\">www.talvo.example</a>");
}

QString XKUIMediaHintTalvo::legalNotice() const
{
    return translatedLegalNotice();
}

QString XKUIMediaHintTalvo::centralLogo() const
{
    // A path is returned instead of a pixmap, so the caller can render the SVG at the size it
    // needs.
    return QStringLiteral(":/talvo/talvo_logo.svg");
}

QString XKUIMediaHintTalvo::helpFile() const
{
    return QStringLiteral(":/Talvo_Talvino_Help.html");
}
