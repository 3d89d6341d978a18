// The logo page: which paths give a drawing or a picture, the share of the width an SVG
// logo spans, and result files dragged onto it as the main window's central page.
#include "XKLogoView.h"

#include "AppTestSupport.h"
#include "TestSupport.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKViewports.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsSvgItem>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{
// Both logos are Qt resources, so the tests do not depend on files on disk or on the current
// directory.
const QString s_strSvg = QStringLiteral(":/norlind_blend_ungrouped.svg");
const QString s_strPng = QStringLiteral(":/norlind_logo_228x52.png");

TEST(XKLogoView, PathDecidesTheItem)
{
    struct Case
    {
        QString path;
        bool svg;
        bool picture;
    };
    const Case cases[] = {
        {s_strSvg, true, false},
        {s_strPng, false, true},
        // The extension test is case-sensitive.
        {QStringLiteral(":/norlind_blend_ungrouped.SVG"), false, false},
        {QString(), false, false},
    };
    // The view starts with the picture, so the first case already has to replace an item of the
    // other kind.
    XKLogoView view(s_strPng, nullptr);
    for (const Case& c : cases)
    {
        view.setCentralLogo(c.path);
        EXPECT_EQ(view.svgItem() != nullptr, c.svg) << c.path.toStdString();
        EXPECT_EQ(view.pictureItem() != nullptr, c.picture) << c.path.toStdString();
        // One item at most: the old logo has to leave the scene when a new path is set, also when
        // the new path yields no item. The path itself is stored in either case.
        EXPECT_EQ(view.scene()->items().size(), c.svg || c.picture ? 1 : 0);
        EXPECT_EQ(view.centralLogo(), c.path);
    }
    view.setCentralLogo(s_strPng);
    EXPECT_EQ(view.pictureItem()->pixmap().size(), QSize(228, 52));
    // The same path again keeps the item.
    QGraphicsPixmapItem* item = view.pictureItem();
    view.setCentralLogo(s_strPng);
    // Comparing the pointers shows that the item was kept and not rebuilt from the same file.
    EXPECT_EQ(view.pictureItem(), item);
}

TEST(XKLogoView, SvgLogoSpansAFixedShareOfTheWidth)
{
    XKLogoView view(s_strSvg, nullptr);
    ASSERT_NE(view.svgItem(), nullptr);
    const double svgWidth = view.svgItem()->boundingRect().width();
    ASSERT_GT(svgWidth, 0.0);
    for (int width : {1764, 882})
    {
        // A hidden widget receives its resize event when it is shown, so the scale is read after
        // show(). The logo is to span the width divided by 1.764: 1000 pixels at 1764 and 500 at
        // 882.
        view.resize(width, 400);
        view.show();
        const double shown = view.transform().m11() * svgWidth;
        EXPECT_NEAR(shown, view.width() / 1.764, 0.5) << width;
    }
}
// A drawing that cannot be read has no width: the view keeps its transformation instead of
// scaling by an infinite factor.
TEST(XKLogoView, SvgLogoWithoutWidthStaysUnscaled)
{
    const std::string empty = kavtest::SandboxDir() + "/empty.svg";
    const std::string broken = kavtest::SandboxDir() + "/broken.svg";
    // Both temporary streams are closed at the end of their statement, so the files are complete
    // before a view reads them. One is empty, the other stops inside its first tag, and the third
    // path in the loop has no file at all.
    std::ofstream(empty).close();
    std::ofstream(broken) << "<svg xmlns=\"http://www.w3.org/2000/svg\"";
    for (const std::string& path : {empty, broken, kavtest::SandboxDir() + "/missing.svg"})
    {
        SCOPED_TRACE(path);
        XKLogoView view(QString::fromStdString(path), nullptr);
        ASSERT_NE(view.svgItem(), nullptr);
        // Guards the premise of the test: with a positive width the view would scale normally and
        // the check for the identity would prove nothing.
        ASSERT_LE(view.svgItem()->boundingRect().width(), 0.0);
        for (int width : {1764, 300})
        {
            view.resize(width, 400);
            view.show();
            // Lets pending resize and layout events run, so a wrong scale would have been set
            // before the check.
            QCoreApplication::processEvents();
            EXPECT_TRUE(view.transform().isIdentity()) << width;
        }
    }
}

using XKLogoViewDropTest = MainWindowTest;

// Sends the drag events by hand, first a single enter event for each kind of data and then a whole
// sequence of enter, move and drop with a real result file. The name alone decides in the first
// part, as the test creates none of the files in /tmp.
TEST_F(XKLogoViewDropTest, ResultFilesAreAcceptedAndOpenedByTheMainWindow)
{
    XKLogoView* logo = window->logoView();
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->acceptDrops());
    EXPECT_TRUE(window->acceptDrops());
    // Qt hands a drag to the widget under the pointer: the view's viewport.
    struct Case
    {
        QList<QUrl> urls;
        bool accepted;
    };
    const Case cases[] = {
        {{QUrl::fromLocalFile("/tmp/a.jrf")}, true},
        {{QUrl::fromLocalFile("/tmp/B.JRFX")}, true},
        {{QUrl::fromLocalFile("/tmp/c.Jrf")}, true},
        {{QUrl::fromLocalFile("/tmp/c.txt")}, false},
        {{QUrl::fromLocalFile("/tmp/jrf")}, false},
        {{QUrl::fromLocalFile("/tmp/a.jrf.bak")}, false},
        // Only the first URL counts.
        {{QUrl::fromLocalFile("/tmp/c.txt"), QUrl::fromLocalFile("/tmp/a.jrf")}, false},
        {{QUrl::fromLocalFile("/tmp/a.jrfx"), QUrl::fromLocalFile("/tmp/c.txt")}, true},
        // A remote URL names no local file.
        {{QUrl(QStringLiteral("http://example.com/a.jrf"))}, false},
        {{}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.urls.isEmpty() ? std::string("no URL") : c.urls[0].toString().toStdString());
        QMimeData data;
        // Without a URL the data carries plain text that looks like a result file's name; it must
        // be refused all the same.
        if (!c.urls.isEmpty())
            data.setUrls(c.urls);
        else
            data.setText(QStringLiteral("a.jrf"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Clearing the flag first means that a later true can come only from the code that handled
        // the event.
        enter.setAccepted(false);
        QCoreApplication::sendEvent(logo->viewport(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted);
    }

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral(KAV_EXAMPLES_DIR "/hexblock_binary.jrf"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QCoreApplication::sendEvent(logo->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    // A drop is possible only where the move is accepted too, so this event is checked separately
    // from the enter event.
    QDragMoveEvent move(QPoint(8, 8), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    move.setAccepted(false);
    QCoreApplication::sendEvent(logo->viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(8, 8), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QCoreApplication::sendEvent(logo->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The main window opens it after its delay.
    EXPECT_TRUE(app->cases().isEmpty());
    // Right after the drop no case is open yet, since opening is put off until the event loop
    // runs. The wait runs that loop, and the count of one afterwards shows that enter, move and
    // drop together opened the file once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewports()->view(0) != nullptr; }, 5000));
    EXPECT_EQ(app->cases().size(), 1);
}
} // namespace
