// Branding: icons, logos, names, version, About texts, help page and the look of the
// navigation cube of one edition. Concrete hints derive from QObject first (their texts are
// translated in their own class context) and from this class second.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QtPlugin>

class BKNavigationCube;

// What a branding sets on the navigation cube of a new view. The view glue implements it
// over the view's cube; setFaceImage loads the resource picture into the library's image
// registry and gives it to the face (faces 1 to 6: +X, -X, +Y, -Y, +Z, -Z).
class XKUINavigationCubeSetup
{
public:
    virtual ~XKUINavigationCubeSetup() = default;
    // 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    virtual void setAnchor(int anchor) = 0;
    virtual void setViewportSize(int width, int height) = 0;
    virtual void setUpVector(float x, float y, float z) = 0;
    virtual void setAlternateUpVector(float x, float y, float z) = 0;
    virtual void setFaceName(int face, const QString& name) = 0;
    virtual void setFaceImage(int face, const QString& resource) = 0;
    virtual void setShowAxisLabels(bool show) = 0;
};

class XKUIMediaHint
{
public:
    // Registers the hint under its own id.
    explicit XKUIMediaHint(int id);
    virtual ~XKUIMediaHint();
    XKUIMediaHint(const XKUIMediaHint&) = delete;
    XKUIMediaHint& operator=(const XKUIMediaHint&) = delete;

    int id() const { return m_iID; }

    virtual QIcon windowIcon() const = 0;
    virtual QIcon applicationIcon() const = 0;
    virtual QPixmap appLogo() const = 0;
    virtual QString applicationName() const = 0;
    virtual QString version() const = 0;
    virtual QString copyright() const = 0;
    // A null pixmap hides the partner logo.
    virtual QPixmap oemLogo() const = 0;
    // An empty text hides its row of the About dialog.
    virtual QString phoneNumber() const = 0;
    virtual QString faxNumber() const = 0;
    virtual QString skypeId() const = 0;
    virtual QString emailLink() const = 0;
    virtual QString webLink() const = 0;
    virtual QString legalNotice() const = 0;
    // Qt resource paths.
    virtual QString centralLogo() const = 0;
    virtual QString helpFile() const = 0;
    // The names of the settings store.
    virtual QString companyName() const;
    virtual QString productName() const;
    // 100 x 100 pixels and the six axis pictures; true when the hint set more than that.
    virtual bool setupNavigationCube(XKUINavigationCubeSetup& cube) const;
    // Loads the resource picture into the library's image registry and gives it to the face
    // (1 to 6); false, the face unchanged, when the picture cannot be loaded.
    static bool setCubeFaceImage(BKNavigationCube& cube, const QString& resource, int face);

protected:
    void registerAlsoUnder(int id);
    // The legal notice every edition shows.
    static QString translatedLegalNotice();

    // The maker's art and help page, which several editions share.
    static const char* const s_strMakerWindowIcon;
    static const char* const s_strMakerApplicationIcon;
    static const char* const s_strMakerAppLogo;
    static const char* const s_strMakerCentralLogo;
    static const char* const s_strMakerHelpFile;
    // The placeholder art of the editions that have none of their own.
    static const char* const s_strPlaceholderWindowIcon;
    static const char* const s_strPlaceholderApplicationIcon;
    static const char* const s_strPlaceholderAppLogo;
    static const char* const s_strPlaceholderOemLogo;
    static const char* const s_strPlaceholderCentralLogo;

private:
    int m_iID;
};

// The overrides every branding class declares.
#define XKUI_MEDIA_HINT_OVERRIDES                                                                  \
    QIcon windowIcon() const override;                                                             \
    QIcon applicationIcon() const override;                                                        \
    QPixmap appLogo() const override;                                                              \
    QString applicationName() const override;                                                      \
    QString version() const override;                                                              \
    QString copyright() const override;                                                            \
    QPixmap oemLogo() const override;                                                              \
    QString phoneNumber() const override;                                                          \
    QString faxNumber() const override;                                                            \
    QString skypeId() const override;                                                              \
    QString emailLink() const override;                                                            \
    QString webLink() const override;                                                              \
    QString legalNotice() const override;                                                          \
    QString centralLogo() const override;                                                          \
    QString helpFile() const override;

#define XKUIMediaHint_iid "XKUIMediaHint"
Q_DECLARE_INTERFACE(XKUIMediaHint, XKUIMediaHint_iid)
