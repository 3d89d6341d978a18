/*
 * Zooms the text one step on Ctrl with plus or minus and then emits the direction; the event
 * counts as handled only in those two cases.
 */
#include "XKTextBrowser.h"

#include <QKeyEvent>

XKTextBrowser::XKTextBrowser(QWidget* parent) : BKQTextBrowser(parent) {}

void XKTextBrowser::keyPressEvent(QKeyEvent* event)
{
    // Tests the Ctrl flag alone, so Ctrl+Shift+plus zooms too, as on keyboards where plus needs
    // Shift.
    bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    if (ctrl && event->key() == Qt::Key_Plus)
    {
        zoomIn(1);
        event->accept();
        emit signalZoomedByKey(true);
    }
    else if (ctrl && event->key() == Qt::Key_Minus)
    {
        zoomOut(1);
        event->accept();
        emit signalZoomedByKey(false);
    }
    else
        event->ignore();
}
