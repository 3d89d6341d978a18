#include "BKODataInterfaceJRFx.h"

bool BKDataJRFxInterface::ReadMetaData(BKDatabaseMetaData* metaData, BKProgress* progress)
{
    return GetFileDetails(metaData, progress);
}

bool BKDataJRFxInterface::GetFileDetails(BKDatabaseMetaData* metaData, BKProgress* progress)
{
    return SetError(BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::GetFileDetails()"), 2002,
                    u"JRFx metadata cannot be read yet");
}
