/*
 * Maps mouse events through one constant table and registers the profile under twelve ids, 1002
 * first.
 */
#include "XKUIInputHintNorlind.h"

#include <initializer_list>

#include <QMouseEvent>

namespace
{
// Left and right together need their own row, as lookUp() compares the whole button set. {R, R, C}
// rotates during a drag and offers the context menu on release.
constexpr XKUIMouseActionType Z = XKMA_ZOOM, R = XKMA_ROTATE, P = XKMA_PAN, S = XKMA_SELECT,
                              B = XKMA_RUBBERBAND_ZOOM, L = XKMA_LOOK_AT, O = XKMA_ROLL,
                              H = XKMA_HIDE_PART, C = XKMA_CONTEXT_MENU, N = XKMA_NONE;

// Buttons, then the action for no modifier, Shift, Ctrl and any other combination.
const XKUIInputHintNorlind::MappingRow s_aMapping[] = {
    {Qt::NoButton, N, N, S, N},
    {Qt::LeftButton, {P, P, N}, N, S, N},
    {Qt::RightButton, {R, R, C}, N, H, N},
    {Qt::MiddleButton, {Z, Z, N}, N, N, N},
    {Qt::LeftButton | Qt::RightButton, {Z, Z, N}, N, N, N},
};
} // namespace

XKUIInputHintNorlind::XKUIInputHintNorlind() : XKUIInputHint(1002)
{
    // 1008 is left out because the HVQ profile registers under it; the later registration would
    // replace the earlier.
    for (int id : {1001, 1005, 1006, 1007, 1009, 1010, 1011, 1012, 1013, 1014, 1015})
        registerAlsoUnder(id);
}

QString XKUIInputHintNorlind::name() const
{
    return QStringLiteral("Kavrio Ordal");
}

XKUIMouseAction XKUIInputHintNorlind::mouseAction(const QMouseEvent* event) const
{
    return lookUp(s_aMapping, event);
}

bool XKUIInputHintNorlind::hasActionModifier(const QMouseEvent* event) const
{
    // Shift does not count here: its column holds no action in any row.
    return event->modifiers() == Qt::ControlModifier;
}
