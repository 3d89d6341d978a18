/*
 * Maps mouse events through one constant table in which the middle button does all the navigation:
 * it rotates alone, pans with Shift and zooms with Ctrl.
 */
#include "XKUIInputHintGlowmere.h"

#include <QMouseEvent>

namespace
{
// A bare letter in the table is a primary action alone. The right button's {N, N, C} does nothing
// on press or drag and opens the context menu on release.
constexpr XKUIMouseActionType Z = XKMA_ZOOM, R = XKMA_ROTATE, P = XKMA_PAN, S = XKMA_SELECT,
                              B = XKMA_RUBBERBAND_ZOOM, L = XKMA_LOOK_AT, O = XKMA_ROLL,
                              H = XKMA_HIDE_PART, C = XKMA_CONTEXT_MENU, N = XKMA_NONE;

// Buttons, then the action for no modifier, Shift, Ctrl and any other combination.
const XKUIInputHintGlowmere::MappingRow s_aMapping[] = {
    {Qt::NoButton, S, N, N, N},
    {Qt::LeftButton, S, B, N, N},
    {Qt::RightButton, {N, N, C}, L, N, N},
    {Qt::MiddleButton, {R, R, N}, {P, P, N}, {Z, Z, N}, N},
};
} // namespace

XKUIInputHintGlowmere::XKUIInputHintGlowmere() : XKUIInputHint(10033) {}

QString XKUIInputHintGlowmere::name() const
{
    return QStringLiteral("Tarnix Glowmere");
}

XKUIMouseAction XKUIInputHintGlowmere::mouseAction(const QMouseEvent* event) const
{
    return lookUp(s_aMapping, event);
}

bool XKUIInputHintGlowmere::hasActionModifier(const QMouseEvent* event) const
{
    return hasCtrlOrShift(event);
}
