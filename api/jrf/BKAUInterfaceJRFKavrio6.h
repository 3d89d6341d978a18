// The JRF reader registered as interface type 1: the JRF data interface over the parser
// that also reads the binary JRFVs variant.
#pragma once

#include "BKODataInterfaceJRF.h"

class BKAUInterfaceJRFKavrio6 : public BKDataJRFInterface
{
public:
    explicit BKAUInterfaceJRFKavrio6(BKKavrioAPIInstance* instance);

    BKDataInterface* CreateInstance(BKKavrioAPIInstance* instance) override;
};

// Makes this reader the built-in reader of interface type 1 of data managers created from
// now on. Linking this reader installs it as well.
void BKInstallJRFInterface();
