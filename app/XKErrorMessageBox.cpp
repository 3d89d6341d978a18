#include "XKErrorMessageBox.h"

#include "BKOError.h"
#include "BKOQString.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

XKErrorMessageBox::XKErrorMessageBox(QMessageBox::Icon icon, QWidget* parent, BKErrorBase* error,
                                     const QString& text)
    : QMessageBox(icon, tr("Error"), QString(), QMessageBox::Ok, parent, Qt::Tool)
{
    m_pCopyButton = addButton(tr("Copy"), QMessageBox::ActionRole);
    m_pCopyButton->setToolTip(tr("Copy text to clipboard"));
    // Without the box's own connection, pressing Copy does not close the box.
    disconnect(m_pCopyButton, &QAbstractButton::clicked, nullptr, nullptr);
    connect(m_pCopyButton, &QAbstractButton::pressed, this,
            &XKErrorMessageBox::slotCopyToClipboard);

    if (!text.isEmpty())
        m_strText = text;
    BKError record;
    if (error && error->GetError(record, true))
    {
        if (!m_strText.isEmpty())
            m_strText += QStringLiteral("\n\n");
        m_strText += BKQToQString(record.GetText(false, 0));
        m_strDetails = BKQToQString(record.GetText(true, -1));
    }
    // The texts carry file and case names from result files: never read them as markup.
    setTextFormat(Qt::PlainText);
    setText(m_strText);
    if (!m_strDetails.isEmpty())
        setDetailedText(m_strDetails);
}

void XKErrorMessageBox::slotCopyToClipboard()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_strText + QStringLiteral("\n\n") + m_strDetails);
}
