#include "XKAboutBox.h"

#include "BKODrawContext.h"
#include "BKOQString.h"
#include "BKORenderContextWin.h"
#include "XKApplication.h"
#include "XKSystemDetailsDialog.h"
#include "XKUIHintManager.h"
#include "XKUIMediaHint.h"
#include "XKView.h"

#include <QDesktopServices>
#include <QUrl>

namespace
{
const char* const s_strNorlindLogo = ":/norlind_logo_228x52.png";

void ShowOrHide(QLabel* label, const QString& text)
{
    if (!text.isEmpty())
        label->setText(text);
    label->setVisible(!text.isEmpty());
}
} // namespace

XKAboutBox::XKAboutBox(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    // The default branding registers itself at start-up, so there always is one.
    const XKUIMediaHint* media = XKUIHintManager::instance()->currentMediaHint();
    if (media)
    {
        setWindowTitle(tr("About") + QLatin1Char(' ') + media->applicationName());
        m_pAppLogo->setPixmap(media->appLogo());
        m_pAppNameLabel->setText(media->applicationName());
        m_pVersionLabel->setText(media->version());
        m_pVersionLabel->setOpenExternalLinks(true);
    }
    m_pNumBitsLabel->setText(sizeof(void*) == 8 ? tr("64-bit") : tr("32-bit"));
    m_pNorlindLogo->setPixmap(QPixmap(QString::fromLatin1(s_strNorlindLogo)));

    const QString copyright = media ? media->copyright() : QString();
    const QPixmap oemLogo = media ? media->oemLogo() : QPixmap();
    ShowOrHide(m_pOEMCopyrightLabel, copyright);
    if (!oemLogo.isNull())
        m_pOEMLogo->setPixmap(oemLogo);
    m_pOEMLogo->setVisible(!oemLogo.isNull());
    // A thin gap before the library's block, only below something.
    if (copyright.isEmpty() && oemLogo.isNull())
        m_pLogoSpacerLabel->hide();
    else
        m_pLogoSpacerLabel->setText(QString());

    const struct
    {
        QLabel* caption;
        QLabel* value;
        QString text;
    } rows[] = {
        {m_pTelephoneLabel, m_pTelephoneNumberLabel, media ? media->phoneNumber() : QString()},
        {m_pFaxLabel, m_pFaxNumberLabel, media ? media->faxNumber() : QString()},
        {m_pSkypeLabel, m_pSkypeIDLabel, media ? media->skypeId() : QString()},
        {m_pEmailLabel, m_pEmailAddressLabel, media ? media->emailLink() : QString()},
        {m_pInternetLabel, m_pInternetURLLabel, media ? media->webLink() : QString()},
    };
    for (const auto& row : rows)
    {
        ShowOrHide(row.value, row.text);
        row.caption->setVisible(!row.text.isEmpty());
    }
    m_pLegalLabel->setText(media ? media->legalNotice() : QString());

    connect(m_pDetailsButton, &QPushButton::clicked, this,
            &XKAboutBox::slotShowSystemDetailsDialog);
    connect(m_pOKButton, &QPushButton::clicked, this, &QDialog::accept);
    adjustSize();
}

QString XKAboutBox::buildDate()
{
    // __DATE__ is "Mmm dd yyyy" with the day padded by a blank, in English.
    return QString::fromLatin1(__DATE__);
}

void XKAboutBox::slotShowSystemDetailsDialog()
{
    BKRenderContext* context = nullptr;
    if (XKView* view = XKApplication::activeView())
        if (BKDrawContext* draw = view->GetDrawContext())
            context = draw->GetRenderContext();
    // The details ask the driver through the current context.
    if (context)
        context->MakeCurrent();
    close();

    XKSystemDetailsDialog details(context, XKApplication::mainWindowInstance(), Qt::Tool);
    details.activateWindow();
    details.addVersionRow(BKString(u"Kavrio Vessa"), XKApplication::versionString(true) +
                                                         BKString(u" ") +
                                                         BKQFromQString(buildDate()));
    if (!context)
        details.addVersionRow(
            BKQFromQString(tr("Note")),
            BKQFromQString(tr("Load a JRF(x) file to obtain OpenGL information.")));
    details.exec();
}

void XKAboutBox::slotEMailLinkActivated(const QString& link)
{
    if (!link.startsWith(QLatin1String("mailto:"), Qt::CaseSensitive))
        return;
    // Only a well-formed mailto URL reaches the desktop, and through its URL handler only.
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("mailto"))
        return;
    QDesktopServices::openUrl(url);
}
