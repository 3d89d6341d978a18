/*
 * Maps registry names to property ids and pushes typed values into one property group. The named
 * adders hand ByName a lambda; ByName looks up the id, runs the lambda when there is one, and
 * passes the outcome to Note. The ByID adders go to Note directly. Each adder returns the object,
 * so calls can be chained and the result asked once at the end through IsComplete.
 */
#include "BKOJRFLegacyValues.h"

#include "BKOAPIProperties.h"
#include "BKOPropertyGroup.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>
#include <utility>

// Binary search over a table built on the first call. The name must be a zero-terminated string,
// because a string view is made from it.
int JRFLegacyPropertyID(const char16_t* name)
{
    using Entry = std::pair<std::u16string_view, int>;
    // Sorted once from the documented table, whose names live as long as the program.
    static const std::array<Entry, BK_NUM_DOCUMENTED_PROPERTIES> ids = []
    {
        std::array<Entry, BK_NUM_DOCUMENTED_PROPERTIES> sorted;
        for (int i = 0; i < BK_NUM_DOCUMENTED_PROPERTIES; ++i)
            sorted[static_cast<size_t>(i)] = {BKPropertyTable[i].name, BKPropertyTable[i].id};
        // Pairs compare by name first and then by id, which gives the name order that the search
        // below relies on.
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }();
    const std::u16string_view key(name);
    const auto found =
        std::lower_bound(ids.begin(), ids.end(), key,
                         [](const Entry& e, std::u16string_view k) { return e.first < k; });
    // lower_bound stops at the first name not less than the key, which can be the end or a
    // different name, so both are tested.
    return found != ids.end() && found->first == key ? found->second : -1;
}

bool JRFLegacyToInt(double value, int& out)
{
    // Truncating before the range test lets 2147483647.9 pass as 2147483647, while 2147483648.0
    // fails. NaN and infinity stay what they are and are refused; out is then left untouched.
    const double truncated = std::trunc(value);
    if (!std::isfinite(truncated) || truncated < INT_MIN || truncated > INT_MAX)
        return false;
    out = static_cast<int>(truncated);
    return true;
}

JRFLegacyValues& JRFLegacyValues::Note(bool added)
{
    // One failed add keeps the flag false for good; later values are still added.
    m_bComplete = m_bComplete && added;
    return *this;
}

JRFLegacyValues& JRFLegacyValues::Bool(const char16_t* name, bool value)
{
    return ByName(name, [&](BKPropertyGroup& group, int id)
                  { return group.AddPropertyBool(id, value, true); });
}

JRFLegacyValues& JRFLegacyValues::Int(const char16_t* name, int value)
{
    return ByName(name, [&](BKPropertyGroup& group, int id)
                  { return group.AddPropertyInt(id, value, true); });
}

JRFLegacyValues& JRFLegacyValues::Float(const char16_t* name, float value)
{
    return ByName(name, [&](BKPropertyGroup& group, int id)
                  { return group.AddPropertyFloat(id, value, true); });
}

JRFLegacyValues& JRFLegacyValues::Vector(const char16_t* name, const BKVector& value)
{
    return ByName(name, [&](BKPropertyGroup& group, int id)
                  { return group.AddPropertyVector(id, value, true); });
}

JRFLegacyValues& JRFLegacyValues::Matrix(const char16_t* name, const BKMatrix4& value)
{
    return ByName(name, [&](BKPropertyGroup& group, int id)
                  { return group.AddPropertyMatrix(id, value, true); });
}

JRFLegacyValues& JRFLegacyValues::Text(const char16_t* name, const BKString& value)
{
    return ByName(name, [&](BKPropertyGroup& group, int id)
                  { return group.AddPropertyString(id, value, true); });
}

JRFLegacyValues& JRFLegacyValues::Color(const char16_t* name, const BKVector& rgb)
{
    return ByName(name, [&](BKPropertyGroup& group, int id)
                  { return group.AddPropertyColorFloat(id, rgb.x, rgb.y, rgb.z, true); });
}

JRFLegacyValues& JRFLegacyValues::Color(const char16_t* name, const BKRGBColor& value)
{
    return ByName(name, [&](BKPropertyGroup& group, int id)
                  { return group.AddPropertyColor(id, value, true); });
}

JRFLegacyValues& JRFLegacyValues::Pair(const char16_t* name, const BKIntPair& value)
{
    return ByName(name, [&](BKPropertyGroup& group, int id)
                  { return group.AddPropertyIntPair(id, value, true); });
}

JRFLegacyValues& JRFLegacyValues::IntByID(int id, int value, bool reuse)
{
    // No registry lookup and no test for a negative id here: the group's answer alone decides.
    return Note(m_group.AddPropertyInt(id, value, reuse));
}

JRFLegacyValues& JRFLegacyValues::FloatByID(int id, float value)
{
    return Note(m_group.AddPropertyFloat(id, value, true));
}

JRFLegacyValues& JRFLegacyValues::TextByID(int id, const BKString& value)
{
    return Note(m_group.AddPropertyString(id, value, true));
}
