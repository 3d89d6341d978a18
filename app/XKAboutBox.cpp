#include "XKAboutBox.h"

#include "XKUIHintManager.h"
#include "XKUIMediaHint.h"

XKAboutBox::XKAboutBox(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    const XKUIMediaHint* media = XKUIHintManager::instance()->currentMediaHint();
    if (!media)
        return;
    setWindowTitle(tr("About %1").arg(media->applicationName()));
    m_pLblAppLogo->setPixmap(media->appLogo());
    m_pLblApplicationName->setText(media->applicationName());
    // The links are the branding's own markup; every other text is shown as it is spelt.
    const std::pair<QLabel*, QString> rows[] = {
        {m_pLblVersion, media->version()},   {m_pLblCompany, media->companyName()},
        {m_pLblPhone, media->phoneNumber()}, {m_pLblFax, media->faxNumber()},
        {m_pLblSkype, media->skypeId()},     {m_pLblEmail, media->emailLink()},
        {m_pLblWeb, media->webLink()}};
    for (const auto& [label, text] : rows)
    {
        label->setText(text);
        m_pRows->setRowVisible(label, !text.isEmpty());
    }
    const QPixmap oem = media->oemLogo();
    m_pLblOemLogo->setPixmap(oem);
    m_pLblOemLogo->setVisible(!oem.isNull());
    m_pLblCopyright->setText(media->copyright());
    m_pLblLegalNotice->setText(media->legalNotice());
}
