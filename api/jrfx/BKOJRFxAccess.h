// JRFxAccess: access to a JRFx archive and its main document. So far it holds the records
// that a file open hands on to the viewports.
#pragma once

#include "BKOArray.h"

#include <cstdint>

class JRFxAccess
{
public:
    // The initial layout of up to four viewports as the main document gives it.
    struct ViewportConfiguration
    {
        // Layout code 1 to 9 once read; 0: the file gave none.
        int32_t m_iVPCID = 0;
        // The case shown in viewport 0 to 3; -1 none.
        int32_t m_aiAssignedCaseID[4] = {-1, -1, -1, -1};
        // Per viewport, the cases superimposed on the assigned one, in document order.
        BKIntArray m_aSuperimposedCaseIDs[4];
    };
};
