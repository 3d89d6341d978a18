/*
 * Maps mouse events through one constant table in which Ctrl turns each button into navigation:
 * left zooms, right pans, middle rotates.
 */
#include "XKUIInputHintTorMel.h"

#include <QMouseEvent>

namespace
{
// The middle button alone finds N and does nothing; with Shift it finds {O, O, N} and rolls on
// press and while dragging.
constexpr XKUIMouseActionType Z = XKMA_ZOOM, R = XKMA_ROTATE, P = XKMA_PAN, S = XKMA_SELECT,
                              B = XKMA_RUBBERBAND_ZOOM, L = XKMA_LOOK_AT, O = XKMA_ROLL,
                              H = XKMA_HIDE_PART, C = XKMA_CONTEXT_MENU, N = XKMA_NONE;

// Buttons, then the action for no modifier, Shift, Ctrl and any other combination.
const XKUIInputHintTorMel::MappingRow s_aMapping[] = {
    {Qt::NoButton, S, N, N, N},
    {Qt::LeftButton, S, B, {Z, Z, N}, N},
    {Qt::RightButton, {N, N, C}, L, {P, P, N}, N},
    {Qt::MiddleButton, N, {O, O, N}, {R, R, N}, N},
};
} // namespace

XKUIInputHintTorMel::XKUIInputHintTorMel() : XKUIInputHint(1003) {}

QString XKUIInputHintTorMel::name() const
{
    return QStringLiteral("Tormel");
}

XKUIMouseAction XKUIInputHintTorMel::mouseAction(const QMouseEvent* event) const
{
    return lookUp(s_aMapping, event);
}

bool XKUIInputHintTorMel::hasActionModifier(const QMouseEvent* event) const
{
    return hasCtrlOrShift(event);
}

// The base class answers false; the mouse table is the same either way, as only the zoom direction
// depends on this.
bool XKUIInputHintTorMel::invertZoom() const
{
    return true;
}
