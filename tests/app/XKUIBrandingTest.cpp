/*
 * Compares the branding that vendor ids yield with fixed tables of names, resource paths and
 * navigation-cube calls. The hints come from the process-wide XKUIHintManager, so the tests share
 * its objects; the application language is shared as well, and the test that changes it sets it
 * back at the end. Pictures and help pages are also loaded or looked up, so a path that matches
 * its table but is absent from the resources fails too.
 */
#include "XKApplication.h"
#include "XKUIHintManager.h"
#include "XKUIMediaHint.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
XKUIMediaHint* Branding(int id)
{
    // An unregistered id gives null through value(). BrandingByVendorId checks for that before
    // use; most other callers rely on the id being registered.
    return XKUIHintManager::instance()->mediaHints().value(id);
}

// The icon shows the picture of the resource.
bool IconShows(const QIcon& icon, const char* resource)
{
    // A missing resource gives a null image and counts as not shown, so two empty pictures never
    // pass as equal. Both sides are brought to one pixel format, since images that look the same
    // may not compare equal in different formats.
    QImage expected(QString::fromLatin1(resource));
    return !expected.isNull() && icon.pixmap(expected.size())
                                         .toImage()
                                         .convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
                                     expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(XKUIMediaHint, BrandingByVendorId)
{
    // oemLogo and contacts only say whether something is present; the string fields name the exact
    // text or resource. An OEM logo does not rule out the maker's central logo: 1008 and 1010 have
    // both.
    struct Row
    {
        int id;
        const char* name;
        const char* windowIcon;
        const char* helpFile;
        const char* centralLogo;
        bool oemLogo;
        bool contacts;
    };
    const char* const makerHelp = ":/Kavrio Vessa Help.html";
    const char* const makerLogo = ":/norlind_blend_ungrouped.svg";
    const char* const makerIcon = ":/vessa_window_16x16.png";
    const Row rows[] = {
        {1001, "Kavrio Vessa", makerIcon, makerHelp, makerLogo, false, true},
        {1002, "Kavrio Vessa", makerIcon, makerHelp, makerLogo, false, true},
        {1012, "Kavrio Vessa", makerIcon, makerHelp, makerLogo, false, true},
        {1015, "Kavrio Vessa", makerIcon, makerHelp, makerLogo, false, true},
        {1003, "Quillan Flowsight Viewer", ":/tormel/1-title-bar-16x16-Tormel.png",
         ":/Tormel Help_en.html", ":/tormel/2-central-logo-Tormel.svg", false, true},
        {1004, "MARLO Lattice Viewer", ":/brondex/marlo_window_16x16.png", makerHelp,
         ":/brondex/Marlo_Lattice.png", true, true},
        {1005, "ULMARX Viewer", ":/placeholder/window_16x16.png", makerHelp,
         ":/placeholder/logo.svg", true, true},
        {1006, "Belvar Viewer", ":/placeholder/window_16x16.png", makerHelp,
         ":/placeholder/logo.svg", true, true},
        {1007, "Olvan Viewer", ":/placeholder/window_16x16.png", makerHelp,
         ":/placeholder/logo.svg", true, true},
        {1008, "Pavon Mirgol Viewer", ":/hvq/hvq_mirgol_32x32.png", makerHelp, makerLogo, true,
         false},
        {1010, "Fennick", makerIcon, makerHelp, makerLogo, true, true},
        {1011, "Talvino", ":/talvo/talvo_talvino_16x16.png", ":/Talvo_Talvino_Help.html",
         ":/talvo/talvo_logo.svg", true, true},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.id);
        XKUIMediaHint* h = Branding(r.id);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->applicationName().toStdString(), r.name);
        EXPECT_TRUE(IconShows(h->windowIcon(), r.windowIcon));
        EXPECT_FALSE(h->applicationIcon().isNull());
        EXPECT_FALSE(h->appLogo().isNull());
        EXPECT_EQ(!h->oemLogo().isNull(), r.oemLogo);
        EXPECT_EQ(h->helpFile().toStdString(), r.helpFile);
        EXPECT_TRUE(QFile::exists(h->helpFile()));
        EXPECT_EQ(h->centralLogo().toStdString(), r.centralLogo);
        if (h->centralLogo().endsWith(".svg"))
            EXPECT_TRUE(QSvgRenderer(h->centralLogo()).isValid());
        else
            EXPECT_FALSE(QPixmap(h->centralLogo()).isNull());
        EXPECT_FALSE(h->version().isEmpty());
        EXPECT_FALSE(h->copyright().isEmpty());
        EXPECT_FALSE(h->legalNotice().isEmpty());
        // An empty text hides its About row; the HVQ add-on shows none of them.
        EXPECT_EQ(!h->phoneNumber().isEmpty(), r.contacts);
        EXPECT_EQ(!h->emailLink().isEmpty(), r.contacts);
        EXPECT_EQ(!h->webLink().isEmpty(), r.contacts);
        bool hvq = r.id == 1008;
        // Company and product do not follow the application name: 1004 is called "MARLO Lattice
        // Viewer" but still reports "Norlind AS" and "Kavrio Vessa".
        EXPECT_EQ(h->companyName(), hvq ? "HVQS" : "Norlind AS");
        EXPECT_EQ(h->productName(), hvq ? "MirgolViewer" : "Kavrio Vessa");
    }
    EXPECT_EQ(Branding(1002)->version(), "9.0.17");
    EXPECT_EQ(Branding(1002)->oemLogo().isNull(), true);
    EXPECT_TRUE(IconShows(Branding(1010)->applicationIcon(), ":/vessa_app_32x32.png"));
    EXPECT_TRUE(Branding(1011)->version().contains("<a href="));
}

TEST(XKUIMediaHint, TorMelHelpPageFollowsTheLanguage)
{
    // Fetched once and asked again after each language change: the hint has to follow the current
    // language and not keep its first answer. "ja" has its own page, while "de" and the empty code
    // fall back to the English one.
    XKUIMediaHint* h = Branding(1003);
    for (auto [code, page] :
         {std::pair{u"ja", ":/Tormel Help_ja.html"}, std::pair{u"de", ":/Tormel Help_en.html"},
          std::pair{u"", ":/Tormel Help_en.html"}})
    {
        XKApplication::setLanguage(BKString(code));
        EXPECT_EQ(h->helpFile().toStdString(), page);
        EXPECT_TRUE(QFile::exists(h->helpFile()));
    }
    XKApplication::setLanguage(BKString());
}

// Records the calls of a navigation-cube set-up.
class RecordingCube : public XKUINavigationCubeSetup
{
public:
    // One string per call in the order made, so a single comparison checks order, arguments and
    // the absence of extra calls.
    std::vector<std::string> calls;
    void setAnchor(int a) override { calls.push_back("anchor " + std::to_string(a)); }
    void setViewportSize(int w, int h) override
    {
        calls.push_back("size " + std::to_string(w) + "x" + std::to_string(h));
    }
    void setUpVector(float x, float y, float z) override { calls.push_back("up " + V(x, y, z)); }
    void setAlternateUpVector(float x, float y, float z) override
    {
        calls.push_back("alt-up " + V(x, y, z));
    }
    void setFaceName(int face, const QString& name) override
    {
        calls.push_back("name " + std::to_string(face) + " " + name.toStdString());
    }
    void setFaceImage(int face, const QString& resource) override
    {
        EXPECT_FALSE(QPixmap(resource).isNull()) << resource.toStdString();
        calls.push_back("image " + std::to_string(face) + " " + resource.toStdString());
    }
    void setShowAxisLabels(bool show) override { calls.push_back(show ? "labels" : "no labels"); }

private:
    static std::string V(float x, float y, float z)
    {
        // The cast drops fractions and nothing separates the parts, so this suits whole components
        // of one digit: (0, 1, 0) becomes "010".
        return std::to_string(int(x)) + std::to_string(int(y)) + std::to_string(int(z));
    }
};

TEST(XKUIMediaHint, NavigationCubeSetUp)
{
    // The common set-up gives the size and then the six face pictures, in the order +X, -X, +Y,
    // -Y, +Z, -Z for faces 1 to 6; it leaves anchor, up vectors, names and axis labels alone.
    const std::vector<std::string> standard = {"size 100x100",
                                               "image 1 :/navCube/PosX.png",
                                               "image 2 :/navCube/NegX.png",
                                               "image 3 :/navCube/PosY.png",
                                               "image 4 :/navCube/NegY.png",
                                               "image 5 :/navCube/PosZ.png",
                                               "image 6 :/navCube/NegZ.png"};
    for (int id : {1002, 1004, 1006, 1008, 1010, 1011})
    {
        RecordingCube cube;
        EXPECT_FALSE(Branding(id)->setupNavigationCube(cube));
        EXPECT_EQ(cube.calls, standard) << id;
    }
    RecordingCube cube;
    // The result tells the two kinds of set-up apart: false goes with the common list, true with
    // the hint's own one.
    EXPECT_TRUE(Branding(1003)->setupNavigationCube(cube));
    // Face 3, the +Y side in the common set, is named Top here, in line with the up vector (0, 1,
    // 0). Resource paths are case-sensitive, so "left.png" must keep its lower case.
    const std::vector<std::string> tormel = {"anchor 2",
                                             "size 100x100",
                                             "up 010",
                                             "alt-up 001",
                                             "name 1 Right",
                                             "name 2 Left",
                                             "name 3 Top",
                                             "name 4 Bottom",
                                             "name 5 Front",
                                             "name 6 Back",
                                             "image 1 :/navCube/Right.png",
                                             "image 2 :/navCube/left.png",
                                             "image 3 :/navCube/Top.png",
                                             "image 4 :/navCube/Bottom.png",
                                             "image 5 :/navCube/Front.png",
                                             "image 6 :/navCube/Back.png",
                                             "labels"};
    EXPECT_EQ(cube.calls, tormel);
}

TEST(XKUIMediaHint, KnownToTheMetaObjectSystem)
{
    QObject* object = dynamic_cast<QObject*>(Branding(1004));
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->metaObject()->className(), "XKUIMediaHintBrondex");
    // qt_metacast returns an untyped address, so it must already point at the XKUIMediaHint part
    // of the object. Comparing as void pointers checks that very address; the qobject_cast below
    // relies on the same lookup.
    EXPECT_EQ(object->qt_metacast("XKUIMediaHint"), static_cast<void*>(Branding(1004)));
    EXPECT_EQ(qobject_cast<XKUIMediaHint*>(object), Branding(1004));
}
} // namespace
