#include "XKUIMediaHintBrondex.h"

// XKView skips enabling the navigation cube for id 1004, so its s_iBrandingWithoutCube has to
// change together with this number.
XKUIMediaHintBrondex::XKUIMediaHintBrondex() : XKUIMediaHint(1004) {}

QIcon XKUIMediaHintBrondex::windowIcon() const
{
    return QIcon(QStringLiteral(":/brondex/marlo_window_16x16.png"));
}

QIcon XKUIMediaHintBrondex::applicationIcon() const
{
    return QIcon(QStringLiteral(":/brondex/marlo_app_32x32.png"));
}

QPixmap XKUIMediaHintBrondex::appLogo() const
{
    return QPixmap(QStringLiteral(":/brondex/MARLO_LATTICE_Media_Customizations_PRODUCT_LOGO.png"));
}

QString XKUIMediaHintBrondex::applicationName() const
{
    return QStringLiteral("MARLO Lattice Viewer");
}

QString XKUIMediaHintBrondex::version() const
{
    // This text is fixed and doesn't follow XKApplication::versionString().
    return QStringLiteral("Version 3.2");
}

QString XKUIMediaHintBrondex::copyright() const
{
    // The product name stays outside tr(), so the first line reads the same in every language and
    // translators receive just the notice.
    return applicationName() + QLatin1Char('\n') +
           tr("Copyright (c) Brondex. All rights reserved.");
}

QPixmap XKUIMediaHintBrondex::oemLogo() const
{
    return QPixmap(QStringLiteral(":/brondex/BRX-Logo-228x204.png"));
}

QString XKUIMediaHintBrondex::phoneNumber() const
{
    return QStringLiteral("+00 22 22 22 22");
}

QString XKUIMediaHintBrondex::faxNumber() const
{
    return QStringLiteral("+00 22 22 22 23");
}

QString XKUIMediaHintBrondex::skypeId() const
{
    return QString();
}

QString XKUIMediaHintBrondex::emailLink() const
{
    return QStringLiteral("<a href=\"mailto:support@brondex.example\">support@brondex.example</a>");
}

QString XKUIMediaHintBrondex::webLink() const
{
    return QStringLiteral("<a href=\"https://www.brondex.example\">www.brondex.example</a>");
}

QString XKUIMediaHintBrondex::legalNotice() const
{
    return translatedLegalNotice();
}

QString XKUIMediaHintBrondex::centralLogo() const
{
    return QStringLiteral(":/brondex/Marlo_Lattice.png");
}

QString XKUIMediaHintBrondex::helpFile() const
{
    return QString::fromLatin1(s_strMakerHelpFile);
}
