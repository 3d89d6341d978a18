/*
 * Brands the viewer with id 1003 and also configures the navigation cube of new views. XKView's
 * constructor calls setupNavigationCube() with an adapter that passes each setting on to the
 * view's cube. The help page depends on the application's language.
 */
#include "XKUIMediaHintTorMel.h"

#include "BKOQString.h"
#include "XKApplication.h"

XKUIMediaHintTorMel::XKUIMediaHintTorMel() : XKUIMediaHint(1003) {}

QIcon XKUIMediaHintTorMel::windowIcon() const
{
    return QIcon(QStringLiteral(":/tormel/1-title-bar-16x16-Tormel.png"));
}

QIcon XKUIMediaHintTorMel::applicationIcon() const
{
    return QIcon(QStringLiteral(":/tormel/9-application-icon-32x32-Tormel.png"));
}

QPixmap XKUIMediaHintTorMel::appLogo() const
{
    return QPixmap(QStringLiteral(":/tormel/5-product-logo-Tormel.png"));
}

QString XKUIMediaHintTorMel::applicationName() const
{
    return tr("Quillan Flowsight Viewer");
}

QString XKUIMediaHintTorMel::version() const
{
    return tr("Version 2024.06");
}

QString XKUIMediaHintTorMel::copyright() const
{
    return applicationName() + QLatin1Char('\n') +
           tr("Copyright (c) TorMel Corporation. All rights reserved.");
}

QPixmap XKUIMediaHintTorMel::oemLogo() const
{
    return QPixmap();
}

QString XKUIMediaHintTorMel::phoneNumber() const
{
    return QStringLiteral("+00 11 11 11 11");
}

QString XKUIMediaHintTorMel::faxNumber() const
{
    return QStringLiteral("+00 11 11 11 12");
}

QString XKUIMediaHintTorMel::skypeId() const
{
    return QString();
}

QString XKUIMediaHintTorMel::emailLink() const
{
    return QStringLiteral("<a href=\"mailto:support@tormel.example\">support@tormel.example</a>");
}

QString XKUIMediaHintTorMel::webLink() const
{
    return QStringLiteral("<a href=\"https://www.tormel.example\">www.tormel.example</a>");
}

QString XKUIMediaHintTorMel::legalNotice() const
{
    return translatedLegalNotice();
}

QString XKUIMediaHintTorMel::centralLogo() const
{
    return QStringLiteral(":/tormel/2-central-logo-Tormel.svg");
}

QString XKUIMediaHintTorMel::helpFile() const
{
    // Only "ja" selects the Japanese page; any other language, such as "de", gets the English one.
    // The test runs on each call, so the answer follows a change of language.
    return XKApplication::language() == BKString(u"ja") ? QStringLiteral(":/Tormel Help_ja.html")
                                                        : QStringLiteral(":/Tormel Help_en.html");
}

bool XKUIMediaHintTorMel::setupNavigationCube(XKUINavigationCubeSetup& cube) const
{
    // The order is the cube's face numbering and must match that of the images below.
    static const char* const s_astrNames[] = {"Right", "Left", "Top", "Bottom", "Front", "Back"};
    // Qt resource paths are case-sensitive, so the lower-case left.png has to match the name in
    // the resource collection exactly.
    static const char* const s_astrImages[] = {":/navCube/Right.png", ":/navCube/left.png",
                                               ":/navCube/Top.png",   ":/navCube/Bottom.png",
                                               ":/navCube/Front.png", ":/navCube/Back.png"};
    cube.setAnchor(2);
    cube.setViewportSize(100, 100);
    // The view turns with Y up; the faces that look along Y take Z as their up direction.
    cube.setUpVector(0.0f, 1.0f, 0.0f);
    cube.setAlternateUpVector(0.0f, 0.0f, 1.0f);
    // Faces count from 1 and the arrays from 0: face 3 takes index 2, which is "Top" and its
    // Top.png.
    for (int face = 1; face <= 6; ++face)
        cube.setFaceName(face, QString::fromLatin1(s_astrNames[face - 1]));
    for (int face = 1; face <= 6; ++face)
        cube.setFaceImage(face, QString::fromLatin1(s_astrImages[face - 1]));
    cube.setShowAxisLabels(true);
    return true;
}
