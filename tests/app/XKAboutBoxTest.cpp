// The About box over the default branding and over a test branding whose texts and partner
// logo each case sets: title, word size, logos, the contact rows and the gap label, the
// buttons, the mail links that reach the desktop, and Details opening the system details.
#include "XKAboutBox.h"
#include "AppTestSupport.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKSystemDetailsDialog.h"
#include "XKUIHintManager.h"
#include "XKUIMediaHint.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A branding whose About texts and partner logo the test sets.
class TestBranding : public XKUIMediaHint
{
public:
    // The id under which the branding is registered and by which useTestBranding selects it.
    static const int s_iID = 9917;
    TestBranding() : XKUIMediaHint(s_iID) {}

    QIcon windowIcon() const override { return QIcon(); }
    QIcon applicationIcon() const override { return QIcon(); }
    QPixmap appLogo() const override { return QPixmap(); }
    QString applicationName() const override { return QStringLiteral("Test Viewer"); }
    QString version() const override { return QStringLiteral("1.2.3"); }
    QString copyright() const override { return copyrightText; }
    QPixmap oemLogo() const override { return partnerLogo; }
    QString phoneNumber() const override { return phone; }
    QString faxNumber() const override { return fax; }
    QString skypeId() const override { return skype; }
    QString emailLink() const override { return email; }
    QString webLink() const override { return web; }
    QString legalNotice() const override { return QStringLiteral("Legal."); }
    QString centralLogo() const override { return QString(); }
    QString helpFile() const override { return QString(); }

    // The overrides above return these fields as they are at the time of the call, so a test has
    // to set them before it constructs the box.
    QString copyrightText, phone, fax, skype, email, web;
    QPixmap partnerLogo;
};

// Registered once per process; the registry keeps the pointer.
TestBranding& Branding()
{
    // Created on first use and never deleted, because the registry goes on holding the pointer
    // after a test ends. One object per process also avoids registering the id a second time.
    static TestBranding* branding = new TestBranding;
    return *branding;
}

// Receives the links the desktop services would open, per scheme.
class UrlSink : public QObject
{
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public slots:
    // QDesktopServices finds the method by its name, so it has to remain a slot called open that
    // takes a QUrl. That is also why the class needs Q_OBJECT and the moc include at the end.
    void open(const QUrl& url) { urls.push_back(url); }
};

class XKAboutBoxTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        // Puts back the branding that was current when the fixture was created, before the base
        // class takes the application down, so the next test does not start with the test
        // branding.
        XKUIHintManager::instance()->setCurrentMediaId(m_iMedia);
        MainWindowTest::TearDown();
    }
    void useTestBranding()
    {
        // The call is made for its side effect: the branding has to be registered before its id
        // can be selected.
        Branding();
        ASSERT_TRUE(XKUIHintManager::instance()->setCurrentMediaId(TestBranding::s_iID));
    }

    // Help > About, then Details; what the details dialog shows, with the box's state then.
    struct Details
    {
        int shown = 0;
        // Starts as true so that the test's expectation of false fails if the details dialog never
        // came up to set it.
        bool aboutVisible = true;
        bool tool = false;
        QWidget* parent = nullptr;
        QStringList texts;
        QString report;
    };
    // slotHelpAbout blocks in the event loops of the modal dialogs, so a timer running inside
    // those loops does the clicking. Its first hits find the About box and queue a click on
    // Details; a later one finds the details dialog, records it and closes it.
    Details pressDetails()
    {
        Details d;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout,
                         [&]
                         {
                             QWidget* modal = QApplication::activeModalWidget();
                             // Clicked from the event loop: this timer does not fire again
                             // while its handler runs, and Details runs the next dialog.
                             if (auto* box = qobject_cast<XKAboutBox*>(modal))
                                 QMetaObject::invokeMethod(box->m_pDetailsButton, "click",
                                                           Qt::QueuedConnection);
                             else if (auto* details = qobject_cast<XKSystemDetailsDialog*>(modal))
                             {
                                 ++d.shown;
                                 // The box may already have been deleted or may just be hidden.
                                 // Both count as not visible, and the test for an empty list keeps
                                 // findChild from being used as a null pointer.
                                 d.aboutVisible = !window->findChildren<XKAboutBox*>().isEmpty() &&
                                                  window->findChild<XKAboutBox*>()->isVisible();
                                 d.tool = details->windowFlags().testFlag(Qt::Tool);
                                 d.parent = details->parentWidget();
                                 for (QLabel* label : details->findChildren<QLabel*>())
                                     d.texts.append(label->text());
                                 d.report = details->reportText();
                                 // Everything has been copied into d by now, as the dialog may not
                                 // outlive this call. Closing it is what lets slotHelpAbout
                                 // return.
                                 details->reject();
                             }
                         });
        timer.start();
        window->slotHelpAbout();
        return d;
    }

    // Read while the fixture is constructed, which is before a test can switch the branding.
    int m_iMedia = XKUIHintManager::instance()->currentMediaId();
};
} // namespace

TEST_F(XKAboutBoxTest, TheDefaultBrandingFillsTheBox)
{
    const XKUIMediaHint* media = XKUIHintManager::instance()->currentMediaHint();
    ASSERT_NE(media, nullptr);
    XKAboutBox box(window.get(), Qt::Tool);
    EXPECT_EQ(box.objectName(), QStringLiteral("XKAboutBox_base"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About ") + media->applicationName());
    EXPECT_EQ(box.m_pAppNameLabel->text(), media->applicationName());
    EXPECT_EQ(box.m_pVersionLabel->text(), media->version());
    EXPECT_EQ(box.m_pNumBitsLabel->text(), QStringLiteral("64-bit"));
    EXPECT_EQ(box.m_pLegalLabel->text(), media->legalNotice());
    EXPECT_FALSE(box.m_pAppLogo->pixmap().isNull());
    EXPECT_EQ(box.m_pNorlindLogo->pixmap().size(), QSize(228, 52));
    EXPECT_TRUE(box.m_pPowerdByNorlindLabel->text().startsWith(
        QStringLiteral("Graphics powered by Kavrio 3D Visualization API \n")));
    // The point sizes of the form stay, whatever family the platform gives.
    EXPECT_EQ(box.m_pAppNameLabel->font().pointSize(), 16);
    EXPECT_EQ(box.m_pVersionLabel->font().pointSize(), 12);
    EXPECT_EQ(box.m_pEmailAddressLabel->font().pointSize(), 10);
    // Links open on the desktop, from the version and the three link rows.
    for (QLabel* label : {box.m_pVersionLabel, box.m_pSkypeIDLabel, box.m_pEmailAddressLabel,
                          box.m_pInternetURLLabel})
        EXPECT_TRUE(label->openExternalLinks()) << label->objectName().toStdString();
    // A QDialog can make an autoDefault button the default when it gets the focus. With that off
    // for Details, Enter stays with OK and closes the box.
    EXPECT_FALSE(box.m_pDetailsButton->isDefault());
    EXPECT_FALSE(box.m_pDetailsButton->autoDefault());
    EXPECT_TRUE(box.m_pOKButton->isDefault());
    // The constructor ends at the size the layout asks for.
    EXPECT_EQ(box.size(), box.sizeHint());
}

TEST_F(XKAboutBoxTest, ContactRowsAndTheGapLabelFollowTheBrandingTexts)
{
    useTestBranding();
    TestBranding& b = Branding();
    // Any pixmap that is not null counts as a partner logo; a null one means there is none.
    QPixmap logo(40, 20);
    logo.fill(Qt::red);
    const struct Case
    {
        const char* what;
        QString copyright;
        bool withLogo;
        QString phone, fax, skype, email, web;
        bool gapShown;
    } cases[] = {
        {"nothing", "", false, "", "", "", "", "", false},
        {"copyright only", "(c) Someone", false, "1", "", "", "", "", true},
        {"partner logo only", "", true, "", "2", "<a href=\"skype:x\">x</a>", "", "", true},
        {"everything", "(c) Someone", true, "1", "2", "<a href=\"skype:x\">x</a>",
         "<a href=\"mailto:a@b.invalid\">a@b.invalid</a>", "<a href=\"http://x\">x</a>", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The branding object is shared by all passes, so each field is set every time, the empty
        // ones included. Otherwise a row would inherit texts from the row before.
        b.copyrightText = c.copyright;
        b.partnerLogo = c.withLogo ? logo : QPixmap();
        b.phone = c.phone;
        b.fax = c.fax;
        b.skype = c.skype;
        b.email = c.email;
        b.web = c.web;
        XKAboutBox box(window.get(), Qt::Tool);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("About Test Viewer"));
        // The box is never shown here, so isVisible would be false for every child. isVisibleTo
        // tells whether the label would appear once the box does.
        EXPECT_EQ(box.m_pOEMCopyrightLabel->isVisibleTo(&box), !c.copyright.isEmpty());
        if (!c.copyright.isEmpty())
        {
            EXPECT_EQ(box.m_pOEMCopyrightLabel->text(), c.copyright);
        }
        EXPECT_EQ(box.m_pOEMLogo->isVisibleTo(&box), c.withLogo);
        EXPECT_EQ(box.m_pLogoSpacerLabel->isVisibleTo(&box), c.gapShown);
        if (c.gapShown)
        {
            EXPECT_TRUE(box.m_pLogoSpacerLabel->text().isEmpty());
            EXPECT_LE(box.m_pLogoSpacerLabel->height(), 6);
        }
        const struct
        {
            QLabel* caption;
            QLabel* value;
            QString text;
            const char* captionText;
        } rows[] = {{box.m_pTelephoneLabel, box.m_pTelephoneNumberLabel, c.phone, "Phone:   "},
                    {box.m_pFaxLabel, box.m_pFaxNumberLabel, c.fax, "Fax:   "},
                    {box.m_pSkypeLabel, box.m_pSkypeIDLabel, c.skype, "Skype:"},
                    {box.m_pEmailLabel, box.m_pEmailAddressLabel, c.email, "Email:"},
                    {box.m_pInternetLabel, box.m_pInternetURLLabel, c.web, "Internet:   "}};
        // Caption and value appear and disappear together. The caption keeps its text even while
        // hidden, so that text is checked in every case.
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.captionText);
            EXPECT_EQ(row.caption->text(), QString::fromLatin1(row.captionText));
            EXPECT_EQ(row.caption->isVisibleTo(&box), !row.text.isEmpty());
            EXPECT_EQ(row.value->isVisibleTo(&box), !row.text.isEmpty());
            if (!row.text.isEmpty())
            {
                EXPECT_EQ(row.value->text(), row.text);
            }
        }
        // The separating lines stay in every case.
        for (const char* line : {"Line1", "Line1_2", "Line1_3"})
            EXPECT_TRUE(box.findChild<QFrame*>(line)->isVisibleTo(&box)) << line;
    }
}

TEST_F(XKAboutBoxTest, OnlyValidMailtoLinksReachTheDesktop)
{
    // Declared before the handlers object and therefore destroyed after it, so the desktop
    // services never hold a sink that is gone.
    UrlSink mail, other;
    // Schemes are matched in lower case. Anything else that leaked would land in other
    // instead of a real browser or file manager.
    static const char* const s_astrOther[] = {"http", "https", "file", "skype"};
    // Registers in the constructor and unregisters in the destructor, so the handlers are also
    // removed when a failed ASSERT leaves the test early.
    struct Handlers
    {
        Handlers(UrlSink& mail, UrlSink& other)
        {
            QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &mail, "open");
            for (const char* scheme : s_astrOther)
                QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &other, "open");
        }
        ~Handlers()
        {
            QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
            for (const char* scheme : s_astrOther)
                QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    } handlers(mail, other);
    XKAboutBox box(window.get(), Qt::Tool);
    // None of these may be opened. QUrl turns a scheme into lower case itself, so a check of the
    // parsed scheme alone would let MAILTO:x through. The others fail on a different scheme, a
    // broken percent code, a blank inside or in front, or an empty text.
    for (const char* link : {"MAILTO:x", "http://x", "file:///etc/passwd", "mailto:%zz",
                             "mailto:a b@c", " mailto:a@b.invalid", "Mailto:a@b.invalid", ""})
        box.slotEMailLinkActivated(QString::fromLatin1(link));
    // The message after << is evaluated when the check fails, and then the list has an entry, so
    // front() is valid.
    EXPECT_TRUE(mail.urls.empty()) << mail.urls.front().toString().toStdString();
    box.slotEMailLinkActivated(QStringLiteral("mailto:a@b.invalid"));
    ASSERT_EQ(mail.urls.size(), 1u);
    EXPECT_EQ(mail.urls.front(), QUrl(QStringLiteral("mailto:a@b.invalid")));
    // Checked at the end so that it covers the rejected links as well as the accepted one.
    EXPECT_TRUE(other.urls.empty());
}

TEST_F(XKAboutBoxTest, DetailsClosesTheBoxAndShowsTheProductRowAndWithoutAFileTheNote)
{
    const QString note = QStringLiteral("Load a JRF(x) file to obtain OpenGL information.");
    // The version is followed by a date whose day is padded with a blank below 10, so "Mar  5" has
    // two blanks; the class [ 123] allows for that.
    const QRegularExpression product(QStringLiteral(
        "^9\\.0\\.17 (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123]\\d \\d{4}$"));
    // The product name may stand with or without a colon. The version text is looked for once the
    // name has been found, so a version without its caption does not pass.
    const auto hasProductRow = [&](const QStringList& texts)
    {
        return texts.contains(QStringLiteral("Kavrio Vessa")) ||
                       texts.contains(QStringLiteral("Kavrio Vessa:"))
                   ? !texts.filter(product).isEmpty()
                   : false;
    };
    const Details without = pressDetails();
    ASSERT_EQ(without.shown, 1);
    EXPECT_FALSE(without.aboutVisible);
    EXPECT_TRUE(without.tool);
    // The dialog belongs to the main window and not to the About box, which is already closed when
    // the dialog opens.
    EXPECT_EQ(without.parent, window.get());
    EXPECT_TRUE(hasProductRow(without.texts)) << without.texts.join('|').toStdString();
    EXPECT_TRUE(without.texts.contains(note));
    EXPECT_TRUE(window->findChildren<XKAboutBox*>().isEmpty());
    EXPECT_TRUE(window->findChildren<XKSystemDetailsDialog*>().isEmpty());

    // The view does not have to exist when openFile returns, so the wait runs the event loop for
    // up to five seconds until there is one.
    window->openFile(BKString(KAV_EXAMPLES_DIR "/hexblock_binary.jrf"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->activeView() != nullptr; }, 5000));
    const Details with = pressDetails();
    ASSERT_EQ(with.shown, 1);
    EXPECT_TRUE(hasProductRow(with.texts));
    EXPECT_FALSE(with.texts.contains(note));
    // The driver was asked through the view's context: the software renderer of the tests.
    EXPECT_TRUE(with.report.contains(QStringLiteral("llvmpipe"))) << with.report.toStdString();
}

#include "XKAboutBoxTest.moc"
