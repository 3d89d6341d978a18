/*
 * Turns mouse events into actions: a profile passes its table to lookUp(), which finds the row by
 * the buttons and the column by the modifiers. Function keys are not Qt modifiers, so their state
 * is polled through a replaceable query instead.
 */
#include "XKUIInputHint.h"

#include "KavX11.h"
#include "XKUIHintManager.h"

#include <QGuiApplication>
#include <QMouseEvent>

namespace
{
// The asynchronous key state of the X server; false without an X connection.
bool QueryX11KeyState(int key)
{
    // Null without a Qt application or on a platform other than X11. Qt numbers the F keys in
    // sequence, so Qt::Key_F3 gives 3 here.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 && KavX11IsFunctionKeyDown(x11->display(), key - Qt::Key_F1 + 1);
}

XKUIInputHint::KeyStateQuery s_pKeyStateQuery = QueryX11KeyState;
} // namespace

XKUIMouseAction XKUIMouseAction::followUpAction() const
{
    return m_ePrimary == XKMA_MEASURE_FIRST ? XKUIMouseAction(XKMA_MEASURE_SECOND)
                                            : XKUIMouseAction(XKMA_NONE);
}

XKUIInputHint::XKUIInputHint(int id) : m_iID(id)
{
    XKUIHintManager::instance()->registerInputHint(id, this);
}

XKUIInputHint::~XKUIInputHint() = default;

bool XKUIInputHint::invertZoom() const
{
    return false;
}

// Wraps the current modifiers in a made-up event without buttons, so the idle action comes from
// the same mapping as real events; the position is a dummy.
XKUIMouseAction XKUIInputHint::mouseActionForModifiers() const
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(0, 0), QPointF(0, 0), Qt::NoButton,
                      Qt::NoButton, QGuiApplication::keyboardModifiers());
    return mouseAction(&event);
}

bool XKUIInputHint::isFunctionKeyHeld(int key)
{
    if (key != Qt::Key_F2 && key != Qt::Key_F3 && key != Qt::Key_F4)
        return false;
    return s_pKeyStateQuery(key);
}

void XKUIInputHint::setKeyStateQuery(KeyStateQuery query)
{
    s_pKeyStateQuery = query ? query : QueryX11KeyState;
}

void XKUIInputHint::registerAlsoUnder(int id)
{
    XKUIHintManager::instance()->registerInputHint(id, this);
}

// Compares the whole modifier set, so Ctrl and Shift held together give false.
bool XKUIInputHint::hasCtrlOrShift(const QMouseEvent* event)
{
    Qt::KeyboardModifiers modifiers = event->modifiers();
    return modifiers == Qt::ControlModifier || modifiers == Qt::ShiftModifier;
}

// The button set must match exactly: left and right held together do not match a row for the left
// button. Modifiers are compared the same way, so Ctrl+Shift takes the "other" column.
XKUIMouseAction XKUIInputHint::lookUp(const MappingRow* rows, size_t count,
                                      const QMouseEvent* event)
{
    Qt::MouseButtons buttons = event->buttons();
    Qt::KeyboardModifiers modifiers = event->modifiers();
    for (size_t i = 0; i < count; ++i)
    {
        if (rows[i].buttons != buttons)
            continue;
        if (modifiers == Qt::NoModifier)
            return rows[i].none;
        if (modifiers == Qt::ShiftModifier)
            return rows[i].shift;
        if (modifiers == Qt::ControlModifier)
            return rows[i].ctrl;
        return rows[i].other;
    }
    return XKUIMouseAction();
}
