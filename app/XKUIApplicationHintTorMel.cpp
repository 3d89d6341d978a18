/*
 * Registers under 1003 through the base constructor; the three flags not overridden stay false.
 */
#include "XKUIApplicationHintTorMel.h"

XKUIApplicationHintTorMel::XKUIApplicationHintTorMel() : XKUIApplicationHint(1003) {}

bool XKUIApplicationHintTorMel::hasResultsPanel() const
{
    return true;
}

bool XKUIApplicationHintTorMel::hasMultiCaseAnimation() const
{
    return true;
}
