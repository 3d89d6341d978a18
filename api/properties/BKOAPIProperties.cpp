#include "BKOAPIProperties.h"

#include "BKOProperty.h"

#include <new>

namespace
{
struct TypeToken
{
    char16_t first;
    char16_t second;
    int type;
};

// The second token of a property name and the value type it gives.
constexpr TypeToken kTypeTokens[] = {
    {u'P', u'I', BK_PT_INT},       {u'P', u'F', BK_PT_FLOAT},    {u'P', u'B', BK_PT_BOOL},
    {u'P', u'V', BK_PT_VECTOR},    {u'P', u'M', BK_PT_MATRIX},   {u'P', u'S', BK_PT_STRING},
    {u'P', u'C', BK_PT_COLOR},     {u'P', u'R', BK_PT_INT_PAIR}, {u'P', u'T', BK_PT_FLOAT4},
    {u'P', u'A', BK_PT_PART_ITEM}, {u'P', u'P', BK_PT_OBJECT},   {u'P', u'N', BK_PT_OBJECT},
    {u'P', u'G', BK_PT_OBJECT},
};
} // namespace

BKAPIProperties::BKAPIProperties()
{
    SetClassName("BKAPIProperties");
    RegisterProperties();
    SetTypesFromNames();
}

BKAPIProperties::~BKAPIProperties() = default;

bool BKAPIProperties::AddPropertyDoc(int id, int type, const BKString& name,
                                     const BKString& defaultText, const BKString& description)
{
    BKPropertyDoc* doc = new (std::nothrow) BKPropertyDoc;
    if (!doc)
        return BKReportAllocError("BKAPIProperties::AddPropertyDoc()", __FILE__, __LINE__);
    doc->m_iID = id;
    doc->m_iType = type;
    doc->m_sName = name;
    doc->m_sDefault = defaultText;
    doc->m_sDescription = description;
    doc->m_iNameHash = 0;
    if (!m_apDocs.Add(doc))
    {
        delete doc;
        return false;
    }
    return true;
}

bool BKAPIProperties::RegisterProperties()
{
    for (const BKPropertyTableRow& row : BKPropertyTable)
    {
        if (!AddPropertyDoc(row.id, BK_PT_UNDEFINED, BKString(row.name), BKString(row.defaultText),
                            BKString(row.description)))
            return false;
    }
    return true;
}

void BKAPIProperties::SetTypesFromNames()
{
    const int count = m_apDocs.GetCount();
    for (int i = 0; i < count; ++i)
    {
        BKPropertyDoc* doc = m_apDocs.Get(i);
        if (!doc)
            continue;
        doc->m_iType = GetTypeFromName(doc->m_sName);
        doc->m_iNameHash = doc->m_sName.GetHash();
    }
}

const BKPropertyDoc* BKAPIProperties::FindByID(int id) const
{
    return m_apDocs.GetByID(id);
}

// Equal hashes alone do not make equal names, so a hash match is confirmed on the text.
const BKPropertyDoc* BKAPIProperties::FindByName(const BKString& name) const
{
    const int32_t hash = name.GetHash();
    const int count = m_apDocs.GetCount();
    for (int i = 0; i < count; ++i)
    {
        const BKPropertyDoc* doc = m_apDocs.Get(i);
        if (doc && doc->m_iNameHash == hash && doc->m_sName == name)
            return doc;
    }
    return nullptr;
}

const BKPropertyDoc* BKAPIProperties::GetPropertyDoc(int index) const
{
    if (index < 0 || index >= m_apDocs.GetCount())
        return nullptr;
    return m_apDocs.Get(index);
}

int BKAPIProperties::GetTypeFromName(const BKString& name)
{
    const char16_t* text = name.GetText();
    const int length = name.GetLength();
    if (!text)
        return BK_PT_UNDEFINED;
    int start = 0;
    while (start < length && text[start] != u'_')
        ++start;
    ++start;
    int end = start;
    while (end < length && text[end] != u'_')
        ++end;
    if (end - start != 2)
        return BK_PT_UNDEFINED;
    for (const TypeToken& token : kTypeTokens)
    {
        if (text[start] == token.first && text[start + 1] == token.second)
            return token.type;
    }
    return BK_PT_UNDEFINED;
}

const BKAPIProperties& BKGetAPIProperties()
{
    static const BKAPIProperties registry;
    return registry;
}

namespace
{
// Builds the registry during static initialisation even when nothing asks for it earlier.
[[maybe_unused]] const BKAPIProperties& g_rStaticRegistry = BKGetAPIProperties();
} // namespace

BKString BKGetPropertyName(int id)
{
    const BKPropertyDoc* doc = BKGetAPIProperties().FindByID(id);
    return doc ? doc->m_sName : BKString(u"N/A");
}

bool BKIsUserPropertyID(int id)
{
    return (id >= 15900 && id <= 16000) || id >= 50000;
}
