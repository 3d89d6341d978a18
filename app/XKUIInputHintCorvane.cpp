#include "XKUIInputHintCorvane.h"

#include <QMouseEvent>

namespace
{
constexpr XKUIMouseActionType Z = XKMA_ZOOM, R = XKMA_ROTATE, P = XKMA_PAN, S = XKMA_SELECT,
                              L = XKMA_LOOK_AT, O = XKMA_ROLL, C = XKMA_CONTEXT_MENU, N = XKMA_NONE;

// Buttons, then the action for no modifier, Shift, Ctrl and any other combination.
const XKUIInputHint::MappingRow s_aMapping[] = {
    {Qt::NoButton, S, N, N, N},
    {Qt::LeftButton, S, N, N, N},
    {Qt::RightButton, {N, N, C}, L, N, N},
    {Qt::MiddleButton, N, {O, O, N}, N, N},
};

// While a function key is held (no modifiers): the action of F2, F3 and F4 per button.
struct FunctionKeyRow
{
    Qt::MouseButtons buttons;
    XKUIMouseAction actions[3];
};
const FunctionKeyRow s_aFunctionKeyMapping[] = {
    {Qt::NoButton, {{P, P, N}, {Z, Z, N}, {R, R, N}}},
    {Qt::LeftButton, {{P, P, N}, {Z, Z, N}, {R, R, N}}},
    {Qt::MiddleButton, {{P, P, N}, N, N}},
};

// 0, 1, 2 for the first of F2, F3, F4 that is held; -1 when none is.
int HeldFunctionKey()
{
    const int keys[] = {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4};
    for (int i = 0; i < 3; ++i)
        if (XKUIInputHint::isFunctionKeyHeld(keys[i]))
            return i;
    return -1;
}
} // namespace

XKUIInputHintCorvane::XKUIInputHintCorvane() : XKUIInputHint(10031) {}

QString XKUIInputHintCorvane::name() const
{
    return QStringLiteral("Quillan Corvane");
}

XKUIMouseAction XKUIInputHintCorvane::mouseAction(const QMouseEvent* event) const
{
    int key = HeldFunctionKey();
    if (key < 0)
        return lookUp(s_aMapping, event);
    if (event->modifiers() != Qt::NoModifier)
        return XKUIMouseAction();
    for (const FunctionKeyRow& row : s_aFunctionKeyMapping)
        if (row.buttons == event->buttons())
            return row.actions[key];
    return XKUIMouseAction();
}

bool XKUIInputHintCorvane::hasActionModifier(const QMouseEvent* event) const
{
    return event->modifiers() == Qt::ShiftModifier || HeldFunctionKey() >= 0;
}
