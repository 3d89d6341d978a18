#include "XKAboutBox.h"

#include "XKUIHintManager.h"
#include "XKUIMediaHint.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{
QLabel* TextLabel(const QString& text, Qt::TextFormat format, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(format);
    label->setText(text);
    label->setWordWrap(true);
    label->setTextInteractionFlags(format == Qt::RichText ? Qt::TextBrowserInteraction
                                                          : Qt::TextSelectableByMouse);
    label->setOpenExternalLinks(format == Qt::RichText);
    return label;
}
} // namespace

XKAboutBox::XKAboutBox(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    auto* layout = new QVBoxLayout(this);
    const XKUIMediaHint* media = XKUIHintManager::instance()->currentMediaHint();
    if (media)
    {
        setWindowTitle(tr("About %1").arg(media->applicationName()));
        auto* logo = new QLabel(this);
        logo->setObjectName(QStringLiteral("m_pLblAppLogo"));
        logo->setPixmap(media->appLogo());
        layout->addWidget(logo);

        auto* name = TextLabel(media->applicationName(), Qt::PlainText, this);
        name->setObjectName(QStringLiteral("m_pLblApplicationName"));
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        layout->addWidget(name);

        auto* rows = new QFormLayout;
        const auto addRow = [&](const QString& title, const QString& text, Qt::TextFormat format,
                                const char* objectName)
        {
            if (text.isEmpty())
                return;
            QLabel* value = TextLabel(text, format, this);
            value->setObjectName(QLatin1String(objectName));
            rows->addRow(title, value);
        };
        // Links are the branding's own markup; every other text is shown as it is spelt.
        addRow(tr("Version:"), media->version(), Qt::PlainText, "m_pLblVersion");
        addRow(tr("Vendor:"), media->companyName(), Qt::PlainText, "m_pLblCompany");
        addRow(tr("Phone:"), media->phoneNumber(), Qt::PlainText, "m_pLblPhone");
        addRow(tr("Fax:"), media->faxNumber(), Qt::PlainText, "m_pLblFax");
        addRow(tr("Skype:"), media->skypeId(), Qt::PlainText, "m_pLblSkype");
        addRow(tr("E-mail:"), media->emailLink(), Qt::RichText, "m_pLblEmail");
        addRow(tr("Web:"), media->webLink(), Qt::RichText, "m_pLblWeb");
        layout->addLayout(rows);

        const QPixmap oem = media->oemLogo();
        if (!oem.isNull())
        {
            auto* oemLogo = new QLabel(this);
            oemLogo->setObjectName(QStringLiteral("m_pLblOemLogo"));
            oemLogo->setPixmap(oem);
            layout->addWidget(oemLogo);
        }
        auto* copyright = TextLabel(media->copyright(), Qt::PlainText, this);
        copyright->setObjectName(QStringLiteral("m_pLblCopyright"));
        layout->addWidget(copyright);
        auto* legal = TextLabel(media->legalNotice(), Qt::PlainText, this);
        legal->setObjectName(QStringLiteral("m_pLblLegalNotice"));
        layout->addWidget(legal);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
