// The registry of the documented properties: for each property id its name, value type,
// default text and description. Ids outside the registry are user properties.
#pragma once

#include "BKOObject.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"

#include <cstdint>

// One documented property. The default text and the description are documentation only;
// nothing parses them.
struct BKPropertyDoc
{
    int GetID() const { return m_iID; }

    int32_t m_iID = 0;
    // Value type code (BKOProperty.h), set from the name by SetTypesFromNames.
    int32_t m_iType = 0;
    BKString m_sName;
    BKString m_sDefault;
    BKString m_sDescription;
    // BKString::GetHash of the name.
    int32_t m_iNameHash = 0;
};

class BKAPIProperties : public BKObject
{
public:
    // Registers the documented properties and sets their types and hashes.
    BKAPIProperties();
    ~BKAPIProperties() override;
    BKAPIProperties(const BKAPIProperties&) = delete;
    BKAPIProperties& operator=(const BKAPIProperties&) = delete;

    // Appends a record; false when it cannot be stored.
    bool AddPropertyDoc(int id, int type, const BKString& name, const BKString& defaultText,
                        const BKString& description);
    // Appends the records of the documented property table in its order.
    bool RegisterProperties();
    // Sets every record's value type from its name and stores its name hash.
    void SetTypesFromNames();

    // The first record with the id, or null.
    const BKPropertyDoc* FindByID(int id) const;
    // The first record with exactly this name (hash compared first), or null.
    const BKPropertyDoc* FindByName(const BKString& name) const;

    int GetCount() const { return m_apDocs.GetCount(); }
    // Null outside 0..count-1.
    const BKPropertyDoc* GetPropertyDoc(int index) const;

    // The type code given by the second underscore-separated token of a property name
    // (PI int, PF float, ...); 0 when the token is none of the known ones.
    static int GetTypeFromName(const BKString& name);

private:
    BKTemplateIPArray_NRP<BKPropertyDoc> m_apDocs;
};

// The registry instance. Built on first use and, at the latest, during static
// initialisation, so it is valid in any static initialiser and before main.
const BKAPIProperties& BKGetAPIProperties();

// The registered name of the id, or "N/A".
BKString BKGetPropertyName(int id);

// True for the ids that applications and files define: 15900..16000 and 50000 up.
bool BKIsUserPropertyID(int id);

// The documented property table in registration order. Constant-initialised data.
struct BKPropertyTableRow
{
    int32_t id;
    const char16_t* name;
    const char16_t* defaultText;
    const char16_t* description;
};

constexpr int BK_NUM_DOCUMENTED_PROPERTIES = 599;
extern const BKPropertyTableRow BKPropertyTable[BK_NUM_DOCUMENTED_PROPERTIES];
