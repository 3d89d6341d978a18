/*
 * Puts XKTextBrowser to work through its slots, its document and synthetic input, then looks at
 * what reached the disk, the URL handler, the signals and the shown text. Most tests load the same
 * small page and search the output for a piece of it. Two tests have to act while the browser
 * does: a timer answers the modal windows of the save slot, and a catcher object takes the URLs
 * meant for the desktop.
 */
#include "XKTextBrowser.h"
#include "BKOQString.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>

namespace
{
// "Node " is the searched text because it is one unbroken run: the number after it is bold, so
// markup may stand between the two in saved HTML. The link text "details" is what the click test
// looks for.
const char* const s_strPage = "<html><body><p>Node <b>42</b></p>"
                              "<p><a href=\"file:///etc/hostname\">details</a></p></body></html>";

TEST(BKQTextBrowser, SaveToFile)
{
    XKTextBrowser browser(nullptr);
    browser.setHtml(s_strPage);
    const std::string path = kavtest::SandboxDir() + "/work/Info.html";
    // The old file must exist first, or the later search for "old content" would succeed without
    // proving that saving replaces a file instead of adding to it.
    ASSERT_TRUE(kavtest::WriteFileBytes(path, "old content that is longer than nothing"));
    EXPECT_TRUE(browser.SaveToFile(BKString(path.c_str())));
    std::string html = kavtest::ReadFileBytes(path);
    EXPECT_NE(html.find("Node "), std::string::npos);
    EXPECT_EQ(html.find("old content"), std::string::npos);
    EXPECT_TRUE(browser.SaveToFile(BKString())) << "an empty name has nothing to do";
    EXPECT_FALSE(
        browser.SaveToFile(BKString((kavtest::SandboxDir() + "/no/such/Info.html").c_str())));
    EXPECT_FALSE(browser.SaveToFile(BKString(kavtest::SandboxDir().c_str())));
}

// Answers the save dialog with name, then records the text of the box that follows.
TEST(BKQTextBrowser, SaveAsHtmlReportsAFailedWrite)
{
    for (bool fail : {false, true})
    {
        SCOPED_TRACE(fail);
        XKTextBrowser browser(nullptr);
        browser.setHtml(s_strPage);
        // No one may create files in /proc, not even root.
        const QString target =
            fail ? QStringLiteral("/proc/kav_page.html")
                 : QString::fromStdString(kavtest::SandboxDir()) + "/work/page.html";
        QString warning;
        // slotSaveHTML is expected to stay inside modal windows until they close, so the answers
        // have to come from a timer that fires in their event loops. It must be running before the
        // slot is called.
        QTimer answer;
        answer.setInterval(20);
        int dialogTicks = 0;
        QObject::connect(&answer, &QTimer::timeout,
                         [&]
                         {
                             QWidget* modal = QApplication::activeModalWidget();
                             if (auto* dialog = qobject_cast<QFileDialog*>(modal))
                             {
                                 // The dialog loads its folder after it shows and may then
                                 // put its proposed name back, so the name is typed late.
                                 if (++dialogTicks < 3)
                                     return;
                                 if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
                                     edit->setText(target);
                                 else
                                     dialog->selectFile(target);
                                 // QFileDialog::accept is protected while QDialog::accept is
                                 // public; the call is virtual and still runs the file dialog's
                                 // own version.
                                 static_cast<QDialog*>(dialog)->accept();
                             }
                             else if (auto* box = qobject_cast<QMessageBox*>(modal))
                             {
                                 warning = box->text();
                                 box->accept();
                             }
                         });
        answer.start();
        browser.slotSaveHTML();
        answer.stop();
        EXPECT_EQ(warning.isEmpty(), !fail) << warning.toStdString();
        if (fail)
            EXPECT_TRUE(warning.contains("/proc/kav_page.html")) << warning.toStdString();
        else
            EXPECT_NE(kavtest::ReadFileBytes(target.toStdString()).find("Node "),
                      std::string::npos);
    }
}

// Takes the place of the desktop's URL opener and keeps the URLs in order of arrival.
// QDesktopServices calls the slot by name through the meta object, which is why the class needs
// Q_OBJECT and the .moc include at the end.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

TEST(BKQTextBrowser, ShowInBrowserWritesAFreshTemporaryPage)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    XKTextBrowser browser(nullptr);
    browser.setHtml(s_strPage);
    browser.slotShowInBrowser();
    browser.slotShowInBrowser();
    // Comes before the ASSERT, since a failed one leaves the test at once and would skip this.
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_NE(catcher.urls[0], catcher.urls[1]);
    QFileInfo page(catcher.urls[0].toLocalFile());
    EXPECT_EQ(page.absolutePath().toStdString(), kavtest::SandboxDir() + "/temp");
    EXPECT_TRUE(page.fileName().startsWith("xqv"));
    EXPECT_TRUE(page.fileName().endsWith(".html"));
    EXPECT_NE(kavtest::ReadFileBytes(page.filePath().toStdString()).find("Node "),
              std::string::npos);
}

TEST(BKQTextBrowser, OnlyTheProgramsOwnResources)
{
    const std::string outside = kavtest::SandboxDir() + "/work/outside.png";
    // The size of 4 by 4 serves as a mark: an image of that size in the document would mean that
    // the outside file was read.
    QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(outside));
    XKTextBrowser browser(nullptr);
    browser.setHtml(QStringLiteral("<img src=\":/elements/Beam.png\"><img src=\"%1\">")
                        .arg(QString::fromStdString(outside)));
    QTextDocument* doc = browser.document();
    EXPECT_TRUE(doc->resource(QTextDocument::ImageResource, QUrl(":/elements/Beam.png")).isValid());
    EXPECT_TRUE(
        doc->resource(QTextDocument::ImageResource, QUrl("qrc:/elements/Quad.png")).isValid());
    // Compared by size and not by validity, so a substitute image of another size or an empty
    // value passes; a QVariant without an image yields a null QImage of size 0 by 0.
    EXPECT_NE(doc->resource(QTextDocument::ImageResource,
                            QUrl::fromLocalFile(QString::fromStdString(outside)))
                  .value<QImage>()
                  .size(),
              QSize(4, 4));
    // Laying out the page has not read the outside picture either.
    QVariant plain =
        doc->resource(QTextDocument::ImageResource, QUrl(QString::fromStdString(outside)));
    EXPECT_NE(plain.value<QImage>().size(), QSize(4, 4));
    EXPECT_FALSE(doc->resource(QTextDocument::StyleSheetResource, QUrl("http://example.com/a.css"))
                     .isValid());
}

TEST(BKQTextBrowser, LinksAreNotFollowed)
{
    XKTextBrowser browser(nullptr);
    browser.resize(300, 200);
    browser.setHtml(s_strPage);
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    QSignalSpy clicked(&browser, &QTextBrowser::anchorClicked);
    const QString before = browser.toPlainText();
    QTextCursor cursor = browser.document()->find("details");
    ASSERT_FALSE(cursor.isNull());
    // find selects the word; two characters past its start lies between "de" and "tails", well
    // inside the link.
    cursor.setPosition(cursor.selectionStart() + 2);
    QPoint at = browser.cursorRect(cursor).center();
    // cursorRect is in viewport coordinates, so the click goes to the viewport and not to the
    // browser widget.
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // Without this count a click beside the link would satisfy the two checks below as well.
    EXPECT_EQ(clicked.count(), 1) << "the click reached the link";
    EXPECT_TRUE(browser.source().isEmpty());
    EXPECT_EQ(browser.toPlainText(), before);
}

TEST(XKTextBrowser, ZoomKeys)
{
    QWidget parent;
    // Declared after its parent, so it is destroyed first and the parent never tries to delete a
    // stack object. Keys that the browser ignores travel on to this parent.
    XKTextBrowser browser(&parent);
    browser.setHtml(s_strPage);
    QSignalSpy zoomed(&browser, &XKTextBrowser::signalZoomedByKey);
    const qreal size = browser.font().pointSizeF();
    struct Row
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool handled;
    };
    const Row rows[] = {
        {Qt::Key_Plus, Qt::ControlModifier, true},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, true},
        {Qt::Key_Minus, Qt::ControlModifier, true},
        {Qt::Key_A, Qt::ControlModifier, false},
        {Qt::Key_Plus, Qt::NoModifier, false},
        {Qt::Key_Down, Qt::NoModifier, false},
        {Qt::Key_PageDown, Qt::NoModifier, false},
    };
    for (const Row& r : rows)
    {
        QKeyEvent event(QEvent::KeyPress, r.key, r.modifiers);
        event.setAccepted(true);
        QCoreApplication::sendEvent(&browser, &event);
        EXPECT_EQ(event.isAccepted(), r.handled) << r.key;
    }
    // The application takes a key press's modifiers as the held ones: the table ends
    // without any, so that later tests find none held.
    EXPECT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
    // Three of the seven rows are handled, giving in, in, out. The ASSERT guards the indexing that
    // follows.
    ASSERT_EQ(zoomed.count(), 3);
    EXPECT_TRUE(zoomed[0][0].toBool());
    EXPECT_TRUE(zoomed[1][0].toBool());
    EXPECT_FALSE(zoomed[2][0].toBool());
    EXPECT_GT(browser.font().pointSizeF(), size) << "two steps in, one out";
}
} // namespace

#include "XKTextBrowserTest.moc"
