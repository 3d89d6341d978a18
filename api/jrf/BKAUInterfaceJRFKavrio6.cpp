#include "BKAUInterfaceJRFKavrio6.h"

#include "BKOKavrioAPIInstance.h"
#include "JRFVsParser.h"

#include <new>

namespace
{
BKDataInterface* CreateJRFInterface(BKKavrioAPIInstance* instance)
{
    auto* reader = new (std::nothrow) BKAUInterfaceJRFKavrio6(instance);
    if (reader && !reader->GetParser())
    {
        delete reader;
        return nullptr;
    }
    return reader;
}

const bool g_bInstalled = (BKInstallJRFInterface(), true);
} // namespace

void BKInstallJRFInterface()
{
    BKSetBuiltInInterfaceCreator(&CreateJRFInterface);
}

BKAUInterfaceJRFKavrio6::BKAUInterfaceJRFKavrio6(BKKavrioAPIInstance* instance)
    : BKDataJRFInterface(instance)
{
    SetClassName("BKAUInterfaceJRFKavrio6");
    SetParser(new (std::nothrow)
                  JRFVsParserJRF(instance ? instance->GetInfoHandler() : nullptr, BKString()));
}

BKDataInterface* BKAUInterfaceJRFKavrio6::CreateInstance(BKKavrioAPIInstance* instance)
{
    BKDataInterface* reader = CreateJRFInterface(instance);
    if (reader)
        reader->InitFromFactory(*this);
    return reader;
}
