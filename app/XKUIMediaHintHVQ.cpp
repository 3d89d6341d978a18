/*
 * Brands the add-on viewer with id 1008 and, beyond the usual getters, gives it a company and a
 * product name. It has no contact details: those getters return null strings, for which isEmpty()
 * is true. The central logo and the help page come from shared constants.
 */
#include "XKUIMediaHintHVQ.h"

XKUIMediaHintHVQ::XKUIMediaHintHVQ() : XKUIMediaHint(1008) {}

QIcon XKUIMediaHintHVQ::windowIcon() const
{
    return QIcon(QStringLiteral(":/hvq/hvq_mirgol_32x32.png"));
}

QIcon XKUIMediaHintHVQ::applicationIcon() const
{
    return QIcon(QStringLiteral(":/hvq/hvq_mirgol_32x32.png"));
}

QPixmap XKUIMediaHintHVQ::appLogo() const
{
    return QPixmap(QStringLiteral(":/hvq/hvq_mirgol_64x64.png"));
}

QString XKUIMediaHintHVQ::applicationName() const
{
    return QStringLiteral("Pavon Mirgol Viewer");
}

QString XKUIMediaHintHVQ::version() const
{
    return QStringLiteral("Version 1.4");
}

QString XKUIMediaHintHVQ::copyright() const
{
    // The name is written into the translatable sentence instead of being joined from
    // applicationName(), so a rename has to touch both texts and the translations.
    return tr("Pavon Mirgol Viewer is an add-on to the Mirgol product of HVQS.");
}

QPixmap XKUIMediaHintHVQ::oemLogo() const
{
    return QPixmap(QStringLiteral(":/hvq/HVQ_logo.png"));
}

QString XKUIMediaHintHVQ::phoneNumber() const
{
    return QString();
}

QString XKUIMediaHintHVQ::faxNumber() const
{
    return QString();
}

QString XKUIMediaHintHVQ::skypeId() const
{
    return QString();
}

QString XKUIMediaHintHVQ::emailLink() const
{
    return QString();
}

QString XKUIMediaHintHVQ::webLink() const
{
    return QString();
}

QString XKUIMediaHintHVQ::legalNotice() const
{
    return translatedLegalNotice();
}

QString XKUIMediaHintHVQ::centralLogo() const
{
    return QString::fromLatin1(s_strMakerCentralLogo);
}

QString XKUIMediaHintHVQ::helpFile() const
{
    return QString::fromLatin1(s_strMakerHelpFile);
}

QString XKUIMediaHintHVQ::companyName() const
{
    return QStringLiteral("HVQS");
}

QString XKUIMediaHintHVQ::productName() const
{
    // This form without spaces is independent of applicationName().
    return QStringLiteral("MirgolViewer");
}
