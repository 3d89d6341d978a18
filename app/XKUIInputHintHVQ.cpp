/*
 * Maps mouse events through one constant table in which the right button navigates: it rotates
 * alone, zooms with Shift and pans with Ctrl.
 */
#include "XKUIInputHintHVQ.h"

#include <QMouseEvent>

namespace
{
// With no button held only Ctrl gives an action, select. The middle button has no row, so lookUp()
// returns no action for it.
constexpr XKUIMouseActionType Z = XKMA_ZOOM, R = XKMA_ROTATE, P = XKMA_PAN, S = XKMA_SELECT,
                              B = XKMA_RUBBERBAND_ZOOM, L = XKMA_LOOK_AT, O = XKMA_ROLL,
                              H = XKMA_HIDE_PART, C = XKMA_CONTEXT_MENU, N = XKMA_NONE;

// Buttons, then the action for no modifier, Shift, Ctrl and any other combination.
const XKUIInputHintHVQ::MappingRow s_aMapping[] = {
    {Qt::NoButton, N, N, S, N},
    {Qt::LeftButton, S, S, S, S},
    {Qt::RightButton, {R, R, N}, {Z, Z, N}, {P, P, N}, N},
};
} // namespace

XKUIInputHintHVQ::XKUIInputHintHVQ() : XKUIInputHint(1008) {}

QString XKUIInputHintHVQ::name() const
{
    return QStringLiteral("Mirgol");
}

XKUIMouseAction XKUIInputHintHVQ::mouseAction(const QMouseEvent* event) const
{
    return lookUp(s_aMapping, event);
}

bool XKUIInputHintHVQ::hasActionModifier(const QMouseEvent* event) const
{
    return hasCtrlOrShift(event);
}
