// The reader registered as interface type 2 for JRFx files. This build claims the files by
// their extension and refuses to open them with a clear error; the container is not read.
#pragma once

#include "BKODataInterface.h"

class BKDataJRFxInterface : public BKDataInterface
{
public:
    explicit BKDataJRFxInterface(BKKavrioAPIInstance* instance);

    BKDataFileTypeInfo GetFileTypeInfo() override;
    // A file whose name ends with ".jrfx" in any letter case.
    bool CanOpen(const BKStringArray& files) override;
    BKDataInterface* CreateInstance(BKKavrioAPIInstance* instance) override;
    // Always false with code 2002.
    bool Open(const BKStringArray& files, BKProgress* progress) override;
    bool ReadMetaData(BKDatabaseMetaData* metaData, BKProgress* progress) override;

    static const int s_iInterfaceType = 2;
};
