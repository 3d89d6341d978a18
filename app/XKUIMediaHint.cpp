/*
 * Gives the branding classes their shared part: registration with the manager, default names taken
 * from the application, a default look for the navigation cube and the common legal notice.
 * Derived hints supply the rest through the pure virtual methods. The default cube setup only
 * passes resource paths to the setup object, while setCubeFaceImage() loads a picture and gives it
 * to a real cube.
 */
#include "XKUIMediaHint.h"

#include "BKODataImageManager.h"
#include "BKODataManager.h"
#include "BKOKavrioAPIInstance.h"
#include "BKONavigationCube.h"
#include "BKOQRGBImage.h"
#include "BKOQString.h"
#include "XKApplication.h"
#include "XKUIHintManager.h"

#include <QCoreApplication>
#include <QPixmap>

#include <new>

// These pointers are set before any constructor of a static object runs, so hints built at that
// time can use them.
const char* const XKUIMediaHint::s_strMakerWindowIcon = ":/vessa_window_16x16.png";
const char* const XKUIMediaHint::s_strMakerApplicationIcon = ":/vessa_app_32x32.png";
const char* const XKUIMediaHint::s_strMakerAppLogo = ":/vessa_logo_72x72.png";
const char* const XKUIMediaHint::s_strMakerCentralLogo = ":/norlind_blend_ungrouped.svg";
const char* const XKUIMediaHint::s_strMakerHelpFile = ":/Kavrio Vessa Help.html";
const char* const XKUIMediaHint::s_strPlaceholderWindowIcon = ":/placeholder/window_16x16.png";
const char* const XKUIMediaHint::s_strPlaceholderApplicationIcon = ":/placeholder/app_32x32.png";
const char* const XKUIMediaHint::s_strPlaceholderAppLogo = ":/placeholder/logo_64x64.png";
const char* const XKUIMediaHint::s_strPlaceholderOemLogo = ":/placeholder/logo_192x64.png";
const char* const XKUIMediaHint::s_strPlaceholderCentralLogo = ":/placeholder/logo.svg";

XKUIMediaHint::XKUIMediaHint(int id) : m_iID(id)
{
    XKUIHintManager::instance()->registerMediaHint(id, this);
}

XKUIMediaHint::~XKUIMediaHint() = default;

QString XKUIMediaHint::companyName() const
{
    return BKQToQString(XKApplication::companyNameString());
}

QString XKUIMediaHint::productName() const
{
    return BKQToQString(XKApplication::productNameString());
}

bool XKUIMediaHint::setupNavigationCube(XKUINavigationCubeSetup& cube) const
{
    // The order must follow the face numbers, which count from 1: face 3 takes entry 2, PosY.
    static const char* const s_astrFaces[] = {":/navCube/PosX.png", ":/navCube/NegX.png",
                                              ":/navCube/PosY.png", ":/navCube/NegY.png",
                                              ":/navCube/PosZ.png", ":/navCube/NegZ.png"};
    cube.setViewportSize(100, 100);
    for (int face = 1; face <= 6; ++face)
        cube.setFaceImage(face, QString::fromLatin1(s_astrFaces[face - 1]));
    // False tells the caller that nothing beyond the defaults was set; an override that adds to
    // them returns true.
    return false;
}

bool XKUIMediaHint::setCubeFaceImage(BKNavigationCube& cube, const QString& resource, int face)
{
    const QPixmap pixmap(resource);
    auto* image = new (std::nothrow) BKQRGBImage;
    // This reference is held until the Release() below, so the image stays alive through the
    // registry and cube calls.
    BKRefCountClass::AddRef(image);
    // The order matters: a failed allocation or a null pixmap ends the test before FromPixmap() is
    // called.
    const bool loaded = image && !pixmap.isNull() && image->FromPixmap(pixmap);
    if (loaded)
    {
        // Each step may give null. Without a registry the picture still goes to the face and the
        // result is still true.
        const XKApplication* app = XKApplication::instance();
        const BKKavrioAPIInstance* instance = app ? app->GetKavrioAPIInstance() : nullptr;
        const BKDataManager* data = instance ? instance->GetDataManager() : nullptr;
        // The registry gives the picture its id and name; the frame sets make its texture.
        if (BKDataImageManager* registry = data ? data->GetDataImageManager() : nullptr)
            registry->AddImage(image);
        // Comes after AddImage(), so the image already has its registry id and name when the face
        // gets it.
        cube.SetFaceImage(face, image);
    }
    // Reached on success and failure alike; the image must not be used here after this.
    BKRefCountClass::Release(image);
    return loaded;
}

void XKUIMediaHint::registerAlsoUnder(int id)
{
    XKUIHintManager::instance()->registerMediaHint(id, this);
}

QString XKUIMediaHint::translatedLegalNotice()
{
    // The context is named by hand because this class is not a QObject. Translations are found by
    // this context and the exact English text, so changing a word here detaches the existing ones.
    return QCoreApplication::translate(
        "XKUIMediaHint",
        "This program is protected by copyright law. Copying or distributing it, in "
        "whole or in part, without the permission of the rights holder is prohibited "
        "and may be prosecuted.");
}
