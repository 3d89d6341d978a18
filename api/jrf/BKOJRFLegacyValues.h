// What the conversions of the legacy settings share: property ids by their registry names,
// the values added to one converted group, and the number rules of the old records.
#pragma once

#include "BKOMath.h"
#include "BKOString.h"
#include "BKOValues.h"

class BKPropertyGroup;

// The id the property registry gives the name; -1 when it has none.
int JRFLegacyPropertyID(const char16_t* name);

// Truncates value toward zero into out when it is finite and the result fits an int.
bool JRFLegacyToInt(double value, int& out);
// A float of a record that holds a value: finite and not the undefined marker.
inline bool JRFLegacyIsDefined(float value)
{
    return std::isfinite(value) && !BKIsUndefinedFloat(value);
}

// Adds values to one group, named by their registry names, reusing a value of the same id;
// remembers whether every value could be added.
class JRFLegacyValues
{
public:
    explicit JRFLegacyValues(BKPropertyGroup& group) : m_group(group) {}

    JRFLegacyValues& Bool(const char16_t* name, bool value);
    JRFLegacyValues& Int(const char16_t* name, int value);
    JRFLegacyValues& Float(const char16_t* name, float value);
    JRFLegacyValues& Vector(const char16_t* name, const BKVector& value);
    JRFLegacyValues& Matrix(const char16_t* name, const BKMatrix4& value);
    JRFLegacyValues& Text(const char16_t* name, const BKString& value);
    // Components 0 to 1, each times 255 truncated to a byte.
    JRFLegacyValues& Color(const char16_t* name, const BKVector& rgb);
    JRFLegacyValues& Color(const char16_t* name, const BKRGBColor& value);
    JRFLegacyValues& Pair(const char16_t* name, const BKIntPair& value);
    // By id, for user properties, which have no registry name; no reuse with several.
    JRFLegacyValues& IntByID(int id, int value, bool reuse = true);
    JRFLegacyValues& FloatByID(int id, float value);
    JRFLegacyValues& TextByID(int id, const BKString& value);

    bool IsComplete() const { return m_bComplete; }

private:
    JRFLegacyValues& Note(bool added);
    // A name the registry does not know leaves the group incomplete.
    template <class ADD> JRFLegacyValues& ByName(const char16_t* name, ADD add)
    {
        const int id = JRFLegacyPropertyID(name);
        return Note(id >= 0 && add(m_group, id));
    }

    BKPropertyGroup& m_group;
    bool m_bComplete = true;
};
