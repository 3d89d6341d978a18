/*
 * Maps mouse events through one constant table, with Shift for rubberband zoom, look-at and hiding
 * a part, and Ctrl for navigation.
 */
#include "XKUIInputHintBrondex.h"

#include <QMouseEvent>

namespace
{
// A bare letter in the table is a primary action alone; braces give primary, navigation and
// secondary. Ctrl with the left button finds {R, R, N}: rotate on press and while dragging,
// nothing on release.
constexpr XKUIMouseActionType Z = XKMA_ZOOM, R = XKMA_ROTATE, P = XKMA_PAN, S = XKMA_SELECT,
                              B = XKMA_RUBBERBAND_ZOOM, L = XKMA_LOOK_AT, O = XKMA_ROLL,
                              H = XKMA_HIDE_PART, C = XKMA_CONTEXT_MENU, N = XKMA_NONE;

// Buttons, then the action for no modifier, Shift, Ctrl and any other combination.
const XKUIInputHintBrondex::MappingRow s_aMapping[] = {
    {Qt::NoButton, S, B, R, S},
    {Qt::LeftButton, S, B, {R, R, N}, N},
    {Qt::RightButton, {N, N, C}, H, {O, O, N}, N},
    {Qt::MiddleButton, N, L, {P, P, N}, N},
    {Qt::LeftButton | Qt::MiddleButton, N, N, {Z, Z, N}, N},
};
} // namespace

XKUIInputHintBrondex::XKUIInputHintBrondex() : XKUIInputHint(1004) {}

QString XKUIInputHintBrondex::name() const
{
    return QStringLiteral("MARLO Lattice Viewer");
}

XKUIMouseAction XKUIInputHintBrondex::mouseAction(const QMouseEvent* event) const
{
    return lookUp(s_aMapping, event);
}

bool XKUIInputHintBrondex::hasActionModifier(const QMouseEvent* event) const
{
    return hasCtrlOrShift(event);
}
