#include "XKSystemDetailsDialog.h"

#include "BKORenderContextWin.h"

#include <QLabel>

XKSystemDetailsDialog::XKSystemDetailsDialog(BKRenderContext* context, QWidget* parent,
                                             Qt::WindowFlags flags)
    : XKSystemDetailsDialog(gatherValues(context), parent, flags)
{
}

XKSystemDetailsDialog::XKSystemDetailsDialog(const XKSystemDetailsValues& values, QWidget* parent,
                                             Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    connect(m_pCopyToClipboardBtn, &QPushButton::clicked, this,
            &XKSystemDetailsDialog::slotCopyToClipboard);
    connect(m_pSaveToFileBtn, &QPushButton::clicked, this, &XKSystemDetailsDialog::slotSaveToFile);
    connect(m_pPrintBtn, &QPushButton::clicked, this, &XKSystemDetailsDialog::slotPrint);
    fillValues(values);
}

XKSystemDetailsDialog::~XKSystemDetailsDialog() = default;

XKSystemDetailsValues XKSystemDetailsDialog::gatherValues(BKRenderContext*)
{
    return XKSystemDetailsValues();
}

void XKSystemDetailsDialog::fillValues(const XKSystemDetailsValues&) {}
void XKSystemDetailsDialog::setMainVersion(const BKString&, const BKString&) {}
void XKSystemDetailsDialog::addVersionRow(const BKString&, const BKString&) {}
QString XKSystemDetailsDialog::reportText() const { return QString(); }
QString XKSystemDetailsDialog::reportLine(const QLabel*, const QLabel*, const QString& fallback) const
{
    return fallback + QLatin1Char('\n');
}
void XKSystemDetailsDialog::slotCopyToClipboard() {}
void XKSystemDetailsDialog::slotSaveToFile() {}
void XKSystemDetailsDialog::slotPrint() {}
