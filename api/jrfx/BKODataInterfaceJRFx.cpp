#include "BKODataInterfaceJRFx.h"

#include <new>

namespace
{
const char16_t* const s_strNotReadable = u"JRFx files cannot be read by this build: %s";
}

BKDataJRFxInterface::BKDataJRFxInterface(BKKavrioAPIInstance* instance)
    : BKDataInterface(s_iInterfaceType, instance)
{
    SetClassName("BKDataJRFxInterface");
}

BKDataFileTypeInfo BKDataJRFxInterface::GetFileTypeInfo()
{
    BKDataFileTypeInfo info;
    info.m_sTypeName = u"JRFx";
    info.m_sDescription = u"JRFx File";
    info.m_sFileFilter = u"*.jrfx";
    return info;
}

bool BKDataJRFxInterface::CanOpen(const BKStringArray& files)
{
    if (files.GetCount() == 0)
        return false;
    const BKString& name = files[0];
    const int length = name.GetLength();
    return length >= 5 && name.Mid(length - 5).CompareNoCase(BKString(u".jrfx")) == 0;
}

BKDataInterface* BKDataJRFxInterface::CreateInstance(BKKavrioAPIInstance* instance)
{
    auto* reader = new (std::nothrow) BKDataJRFxInterface(instance);
    if (reader)
        reader->InitFromFactory(*this);
    return reader;
}

bool BKDataJRFxInterface::Open(const BKStringArray& files, BKProgress* progress)
{
    SetError(BK_LOCATION("BKDataJRFxInterface::Open()"), 2002, s_strNotReadable,
             files.GetCount() > 0 ? files[0].GetText() : u"");
    return false;
}

bool BKDataJRFxInterface::ReadMetaData(BKDatabaseMetaData* metaData, BKProgress* progress)
{
    SetError(BK_LOCATION("BKDataJRFxInterface::ReadMetaData()"), 2002, s_strNotReadable, u"");
    return false;
}
