#include "BKODataInterfaceJRFx.h"

bool BKDataJRFxInterface::GetCaseProperties(int caseID, BKPropertyGroupAPI* group)
{
    return SetError(BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::GetCaseProperties()"), 2002,
                    u"JRFx case properties cannot be read yet (C ID %d)", caseID);
}
