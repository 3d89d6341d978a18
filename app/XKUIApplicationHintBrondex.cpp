/*
 * Registers under 1004 through the base constructor; the three flags not overridden stay false.
 */
#include "XKUIApplicationHintBrondex.h"

XKUIApplicationHintBrondex::XKUIApplicationHintBrondex() : XKUIApplicationHint(1004) {}

bool XKUIApplicationHintBrondex::hasResultsPanel() const
{
    return true;
}

bool XKUIApplicationHintBrondex::hasReportFeatures() const
{
    return true;
}
