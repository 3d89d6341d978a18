/*
 * Stores one value of a changeable type as raw bytes plus a type code, and converts it to and from
 * text. Setters first drop a held object, then pass their bytes to StoreBytes, which sets the type
 * only once the bytes are in. Getters go through GetBytesOf, which refuses a wrong type or too few
 * bytes, so a failed store reads as a default. SetFromString cuts the text into spans, reads
 * numbers with the local helpers and mostly ends in the ordinary setters. Object values own one
 * reference, which Copy, SetObject and ReleaseObject keep balanced.
 */
#include "BKOProperty.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <new>
#include <string>

#include "BKOObject.h"
#include "BKOTrace.h"

namespace
{

// In-memory layout of a part item: geometry id, part id, state id, FEM model id, item
// index, sub-item byte, three zero bytes (so equal items compare equal byte for byte).
constexpr int kPartItemBytes = 24;

// Five 4-byte integers fill bytes 0 to 19, the sub-item is byte 20, and bytes 21 to 23 are
// padding. UnpackPartItem relies on the same order, so both must change together.
void PackPartItem(const BKPartItem& item, uint8_t* out)
{
    const int32_t ints[5] = {item.key.pair.first, item.key.pair.second, item.key.stateID,
                             item.key.femModelID, item.itemIndex};
    // Clears the padding, which operator== compares along with the rest; stack garbage there would
    // make equal items differ.
    std::memset(out, 0, kPartItemBytes);
    std::memcpy(out, ints, sizeof(ints));
    out[sizeof(ints)] = item.subItemIndex;
}

void UnpackPartItem(const uint8_t* in, BKPartItem& item)
{
    int32_t ints[5];
    std::memcpy(ints, in, sizeof(ints));
    item.key.pair.first = ints[0];
    item.key.pair.second = ints[1];
    item.key.stateID = ints[2];
    item.key.femModelID = ints[3];
    item.itemIndex = ints[4];
    item.subItemIndex = in[sizeof(ints)];
}

// The C white-space set; the number readers accept nothing else around a number.
bool IsCSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// A view of part of a text.
struct Span
{
    const char16_t* p;
    int n;
};

// Token `index` of the text, tokens separated by exactly one blank; a missing token is empty.
Span GetToken(Span text, int index)
{
    int start = 0;
    for (int t = 0; t < index; ++t)
    {
        while (start < text.n && text.p[start] != u' ')
            ++start;
        // The text ran out before the wanted token. The empty span still points at the end of the
        // text, so it can be read like any other.
        if (start >= text.n)
            return {text.p + text.n, 0};
        ++start;
    }
    int end = start;
    while (end < text.n && text.p[end] != u' ')
        ++end;
    return {text.p + start, end - start};
}

// The index-th blank-separated token that is not empty. Four-float values are written with
// two blanks before the third number, so reading them by plain token index would lose it.
Span GetNonEmptyToken(Span text, int index)
{
    int start = 0;
    for (;;)
    {
        while (start < text.n && text.p[start] == u' ')
            ++start;
        int end = start;
        while (end < text.n && text.p[end] != u' ')
            ++end;
        // Stops at the end of the text as well as at the wanted token, so a missing token comes
        // back empty and the loop always ends.
        if (start >= text.n || index == 0)
            return {text.p + start, end - start};
        --index;
        start = end;
    }
}

// Skips leading white space and reads a decimal integer, saturating at the int32 range;
// trailing characters are ignored.
int ReadInt(Span s, int fallback)
{
    int i = 0;
    while (i < s.n && IsCSpace(s.p[i]))
        ++i;
    bool negative = false;
    if (i < s.n && (s.p[i] == u'+' || s.p[i] == u'-'))
    {
        negative = s.p[i] == u'-';
        ++i;
    }
    // Without a digit there is no number, so "", "-" and "abc" give the fallback, while "-42abc"
    // gives -42.
    if (i >= s.n || !IsDigit(s.p[i]))
        return fallback;
    // Widened before negating, because -INT_MIN does not fit an int. The negative limit is one
    // larger than the positive one, so that INT_MIN itself can be read.
    const int64_t limit = negative ? -static_cast<int64_t>(INT_MIN) : INT_MAX;
    int64_t value = 0;
    for (; i < s.n && IsDigit(s.p[i]); ++i)
    {
        // Once the limit is reached, further digits are consumed but change nothing. The value
        // stays below the limit before each multiplication, so the 64-bit product cannot overflow:
        // "99999999999" ends as 2147483647.
        if (value < limit)
        {
            value = value * 10 + (s.p[i] - u'0');
            if (value > limit)
                value = limit;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

// A decimal float (infinities and NaN included) with only white space around it; anything
// else gives 0.
float ReadFloat(Span s)
{
    int begin = 0;
    int end = s.n;
    while (begin < end && IsCSpace(s.p[begin]))
        ++begin;
    while (end > begin && IsCSpace(s.p[end - 1]))
        --end;
    // std::from_chars does not accept a leading plus sign, so it is skipped here.
    if (begin < end && s.p[begin] == u'+')
        ++begin;
    if (begin >= end)
        return 0.0f;
    std::string ascii;
    try
    {
        ascii.reserve(static_cast<size_t>(end - begin));
        for (int i = begin; i < end; ++i)
        {
            // Tested before the narrowing cast, which could otherwise turn a foreign character
            // into a digit: U+0131 would become 0x31, the character '1'.
            if (s.p[i] > 0x7f)
                return 0.0f;
            ascii.push_back(static_cast<char>(s.p[i]));
        }
    }
    catch (const std::bad_alloc&)
    {
        return 0.0f;
    }
    float value = 0.0f;
    const char* last = ascii.data() + ascii.size();
    const auto result = std::from_chars(ascii.data(), last, value, std::chars_format::general);
    // The whole text must be consumed, so "1.5x" gives 0 and not 1.5. A number outside the float
    // range, such as "1e99", is reported as an error and also gives 0.
    if (result.ec != std::errc() || result.ptr != last)
        return 0.0f;
    return value;
}

// Empty or only blanks, tabs and line ends: 255; otherwise the first character decides.
uint8_t ReadBool(Span s)
{
    bool blank = true;
    for (int i = 0; i < s.n && blank; ++i)
        blank = s.p[i] == u' ' || s.p[i] == u'\t' || s.p[i] == u'\r' || s.p[i] == u'\n';
    // 255 keeps "no text" apart from a written true (1) in the stored byte, though GetBool reads
    // both as true.
    if (blank)
        return 255;
    // White space is not skipped here, so "true" gives 1 but " 1" gives 0, because its first
    // character is a blank.
    switch (s.p[0])
    {
    case u'1':
    case u'T':
    case u't':
    case u'Y':
    case u'y':
        return 1;
    default:
        return 0;
    }
}

// Only digits, signs, points and exponent letters, with white space allowed around them.
bool IsNumberText(Span s)
{
    int begin = 0;
    int end = s.n;
    while (begin < end && IsCSpace(s.p[begin]))
        ++begin;
    while (end > begin && IsCSpace(s.p[end - 1]))
        --end;
    if (begin >= end)
        return false;
    for (int i = begin; i < end; ++i)
    {
        const char16_t c = s.p[i];
        if (!IsDigit(c) && c != u'+' && c != u'-' && c != u'.' && c != u'E' && c != u'e')
            return false;
    }
    return true;
}

} // namespace

BKPropertyValue::BKPropertyValue(int id) : m_iID(id), m_iType(BK_PT_UNDEFINED) {}

BKPropertyValue::~BKPropertyValue()
{
    ReleaseObject();
}

bool BKPropertyValue::StoreBytes(int type, const void* data, int n)
{
    // Writes from offset 0 and leaves bytes beyond n in place. A held object must already be
    // released, since its pointer would be overwritten here.
    if (!m_aBytes.Set(static_cast<const uint8_t*>(data), n, 0))
    {
        m_iType = BK_PT_UNDEFINED;
        return false;
    }
    m_iType = type;
    return true;
}

// Asks for at least size bytes, not exactly size, because an earlier, longer value may have left
// the array larger. The pointer leads into the array, so it must not be kept across a setter.
const uint8_t* BKPropertyValue::GetBytesOf(int type, int size) const
{
    if (m_iType != type || m_aBytes.GetCount() < size)
        return nullptr;
    return m_aBytes.GetData();
}

void BKPropertyValue::ReleaseObject()
{
    if (m_iType != BK_PT_OBJECT || m_aBytes.GetCount() < static_cast<int>(sizeof(void*)))
        return;
    // GetObject needs the type still to be BK_PT_OBJECT, so setters call this before they store a
    // new type. A second call finds null and does nothing.
    BKRefCountClass* object = GetObject();
    if (!object)
        return;
    // Cleared first so that the value never holds a pointer it no longer owns.
    std::memset(m_aBytes.GetData(), 0, sizeof(void*));
    BKRefCountClass::Release(object);
}

bool BKPropertyValue::Copy(const BKPropertyValue& other)
{
    // Copying onto itself must stop here, as the release below would clear the very pointer that
    // is to be copied.
    if (&other == this)
        return true;
    ReleaseObject();
    m_iID = other.m_iID;
    const int n = other.m_aBytes.GetCount();
    if (n == 0)
        m_aBytes.SetCount(0);
    else if (!m_aBytes.Resize(n, -1, true))
    {
        m_iType = BK_PT_UNDEFINED;
        return false;
    }
    if (n > 0)
        std::memcpy(m_aBytes.GetData(), other.m_aBytes.GetData(), static_cast<size_t>(n));
    m_iType = other.m_iType;
    // The copied bytes include the raw pointer, so this value needs a reference of its own to
    // match its later release. The type has to be set before this line, because GetObject checks
    // it.
    BKRefCountClass::AddRef(GetObject());
    return true;
}

// Floats are compared by their bits: 0.0 and -0.0 differ, while a NaN equals a NaN with the same
// bits. Objects are equal only when they are the same object.
bool BKPropertyValue::operator==(const BKPropertyValue& other) const
{
    const int n = m_aBytes.GetCount();
    return m_iID == other.m_iID && m_iType == other.m_iType && n == other.m_aBytes.GetCount() &&
           (n == 0 ||
            std::memcmp(m_aBytes.GetData(), other.m_aBytes.GetData(), static_cast<size_t>(n)) == 0);
}

bool BKPropertyValue::SetInt(int value)
{
    ReleaseObject();
    const int32_t v = value;
    return StoreBytes(BK_PT_INT, &v, sizeof(v));
}

bool BKPropertyValue::SetFloat(float value)
{
    ReleaseObject();
    return StoreBytes(BK_PT_FLOAT, &value, sizeof(value));
}

bool BKPropertyValue::SetBool(bool value)
{
    ReleaseObject();
    const uint8_t v = value ? 1 : 0;
    return StoreBytes(BK_PT_BOOL, &v, 1);
}

bool BKPropertyValue::SetVector(const BKVector& value)
{
    ReleaseObject();
    const float v[3] = {value.x, value.y, value.z};
    return StoreBytes(BK_PT_VECTOR, v, sizeof(v));
}

bool BKPropertyValue::SetMatrix(const BKMatrix4& value)
{
    ReleaseObject();
    return StoreBytes(BK_PT_MATRIX, value.m, sizeof(value.m));
}

bool BKPropertyValue::SetString(const BKString& value)
{
    ReleaseObject();
    const int length = value.GetLength();
    const char16_t* text = value.GetText();
    if (length <= 0 || !text)
    {
        // An empty string is stored as a lone two-byte terminator, so GetBytesOf finds the two
        // bytes GetString asks for.
        if (!m_aBytes.Resize(2, -1, true))
        {
            m_iType = BK_PT_UNDEFINED;
            return false;
        }
        m_aBytes[0] = 0;
        m_aBytes[1] = 0;
        m_iType = BK_PT_STRING;
        return true;
    }
    // Two bytes per character plus the terminator, so "abc" takes 8. Computed in 64 bits because a
    // length of 1073741823 needs 2147483648 bytes, one more than an int holds.
    const int64_t bytes = static_cast<int64_t>(length) * 2 + 2;
    if (bytes > INT_MAX)
    {
        m_iType = BK_PT_UNDEFINED;
        return false;
    }
    // The text's own terminator is stored with it.
    return StoreBytes(BK_PT_STRING, text, static_cast<int>(bytes));
}

bool BKPropertyValue::SetColor(const BKRGBColor& value)
{
    ReleaseObject();
    const uint8_t v[3] = {value.r, value.g, value.b};
    return StoreBytes(BK_PT_COLOR, v, sizeof(v));
}

bool BKPropertyValue::SetIntPair(const BKIntPair& value)
{
    ReleaseObject();
    const int32_t v[2] = {value.first, value.second};
    return StoreBytes(BK_PT_INT_PAIR, v, sizeof(v));
}

bool BKPropertyValue::SetObject(BKRefCountClass* object)
{
    // Setting the held object again must not release it first, as that could drop its last
    // reference. The type test lets a null object still turn, say, an int value into an object
    // value.
    if (m_iType == BK_PT_OBJECT && GetObject() == object)
        return true;
    ReleaseObject();
    // Drops the old count, so no bytes of a longer earlier value remain behind the pointer.
    m_aBytes.SetCount(0);
    if (!StoreBytes(BK_PT_OBJECT, &object, sizeof(object)))
        return false;
    // Taken only after the pointer is stored, so a failed store leaves no reference that nobody
    // would release.
    BKRefCountClass::AddRef(object);
    return true;
}

bool BKPropertyValue::SetFloat4(const BKColorRGBAFloat& value)
{
    ReleaseObject();
    const float v[4] = {value.r, value.g, value.b, value.a};
    return StoreBytes(BK_PT_FLOAT4, v, sizeof(v));
}

bool BKPropertyValue::SetPartItem(const BKPartItem& value)
{
    ReleaseObject();
    uint8_t v[kPartItemBytes];
    PackPartItem(value, v);
    return StoreBytes(BK_PT_PART_ITEM, v, sizeof(v));
}

int BKPropertyValue::GetInt() const
{
    int32_t v = 0;
    if (const uint8_t* p = GetBytesOf(BK_PT_INT, sizeof(v)))
        std::memcpy(&v, p, sizeof(v));
    return v;
}

float BKPropertyValue::GetFloat() const
{
    float v = 0.0f;
    if (const uint8_t* p = GetBytesOf(BK_PT_FLOAT, sizeof(v)))
        std::memcpy(&v, p, sizeof(v));
    return v;
}

bool BKPropertyValue::GetBool() const
{
    const uint8_t* p = GetBytesOf(BK_PT_BOOL, 1);
    return p && p[0] != 0;
}

BKVector& BKPropertyValue::GetVector(BKVector& out) const
{
    float v[3] = {0.0f, 0.0f, 0.0f};
    if (const uint8_t* p = GetBytesOf(BK_PT_VECTOR, sizeof(v)))
        std::memcpy(v, p, sizeof(v));
    out.Set(v[0], v[1], v[2]);
    return out;
}

BKMatrix4& BKPropertyValue::GetMatrix(BKMatrix4& out) const
{
    if (const uint8_t* p = GetBytesOf(BK_PT_MATRIX, sizeof(out.m)))
        std::memcpy(out.m, p, sizeof(out.m));
    else
        out = BKMatrix4();
    return out;
}

BKString BKPropertyValue::GetString() const
{
    BKString text;
    const uint8_t* p = GetBytesOf(BK_PT_STRING, 2);
    if (!p)
        return text;
    // The count may be longer than the text when a longer value was stored before.
    const int units = m_aBytes.GetCount() / 2;
    const char16_t* chars = reinterpret_cast<const char16_t*>(p);
    // Stops at the first zero. After "abcdef" (14 bytes) is replaced by "ab" (6 bytes), the count
    // still covers 7 units, but the scan ends at 2.
    int length = 0;
    while (length < units && chars[length] != 0)
        ++length;
    if (length > 0)
        text.Set(chars, length);
    return text;
}

BKRGBColor& BKPropertyValue::GetColor(BKRGBColor& out) const
{
    if (const uint8_t* p = GetBytesOf(BK_PT_COLOR, 3))
        out = BKRGBColor(p[0], p[1], p[2]);
    else
        out = BKRGBColor();
    return out;
}

BKIntPair& BKPropertyValue::GetIntPair(BKIntPair& out) const
{
    int32_t v[2];
    if (const uint8_t* p = GetBytesOf(BK_PT_INT_PAIR, sizeof(v)))
    {
        std::memcpy(v, p, sizeof(v));
        out.Set(v[0], v[1]);
    }
    else
        out = BKIntPair();
    return out;
}

BKRefCountClass* BKPropertyValue::GetObject() const
{
    BKRefCountClass* object = nullptr;
    if (const uint8_t* p = GetBytesOf(BK_PT_OBJECT, sizeof(object)))
        std::memcpy(&object, p, sizeof(object));
    return object;
}

BKColorRGBAFloat& BKPropertyValue::GetFloat4(BKColorRGBAFloat& out) const
{
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (const uint8_t* p = GetBytesOf(BK_PT_FLOAT4, sizeof(v)))
        std::memcpy(v, p, sizeof(v));
    out = BKColorRGBAFloat(v[0], v[1], v[2], v[3]);
    return out;
}

BKPartItem& BKPropertyValue::GetPartItem(BKPartItem& out) const
{
    if (const uint8_t* p = GetBytesOf(BK_PT_PART_ITEM, kPartItemBytes))
        UnpackPartItem(p, out);
    else
        out = BKPartItem();
    return out;
}

// The text can be coarser than the value: "%g" keeps six significant digits, so 1234567 shows as
// 1.23457e+06 and reads back as 1234570.
BKString BKPropertyValue::GetAsString() const
{
    switch (m_iType)
    {
    case BK_PT_UNDEFINED:
        return BKString(u"Undefined");
    case BK_PT_INT:
        return BKString::Formatted("%d", GetInt());
    case BK_PT_FLOAT:
        return BKString::Formatted("%g", static_cast<double>(GetFloat()));
    case BK_PT_BOOL:
        return BKString(GetBool() ? u"TRUE" : u"FALSE");
    case BK_PT_VECTOR:
    {
        BKVector v;
        GetVector(v);
        return BKString::Formatted("%e %e %e", static_cast<double>(v.x), static_cast<double>(v.y),
                                   static_cast<double>(v.z));
    }
    case BK_PT_MATRIX:
    {
        BKMatrix4 m;
        GetMatrix(m);
        BKString text;
        // Leaves a blank after the last number; SetFromString asks only for tokens 0 to 15 and
        // never meets it.
        for (float f : m.m)
            text += BKString::Formatted("%e ", static_cast<double>(f));
        return text;
    }
    case BK_PT_STRING:
        return GetString();
    case BK_PT_COLOR:
    {
        BKRGBColor c;
        GetColor(c);
        return BKString::Formatted("%d %d %d", c.r, c.g, c.b);
    }
    case BK_PT_INT_PAIR:
    {
        BKIntPair pair;
        GetIntPair(pair);
        return BKString::Formatted("%d %d", pair.first, pair.second);
    }
    // Shows the address in hexadecimal, for display only; SetFromString cannot turn it back into
    // an object.
    case BK_PT_OBJECT:
        return BKString::Formatted(
            "%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(GetObject())));
    case BK_PT_RAW:
        return BKString::Formatted("Raw: %d bytes", m_aBytes.GetCount());
    case BK_PT_FLOAT4:
    {
        BKColorRGBAFloat c;
        GetFloat4(c);
        return BKString::Formatted("%f %f  %f %f", static_cast<double>(c.r),
                                   static_cast<double>(c.g), static_cast<double>(c.b),
                                   static_cast<double>(c.a));
    }
    case BK_PT_PART_ITEM:
    {
        BKPartItem item;
        GetPartItem(item);
        // The part id (second) is written before the geometry id (first), the reverse of the
        // packed byte order. SetFromString swaps them back.
        return BKString::Formatted("%d %d %d %d %d %d", item.key.pair.second, item.key.pair.first,
                                   item.key.stateID, item.key.femModelID, item.itemIndex,
                                   static_cast<int>(item.subItemIndex));
    }
    default:
        return BKString(u"Unknown datatype");
    }
}

bool BKPropertyValue::SetFromString(const BKString& text, int type)
{
    // A null text is replaced by an empty one, so the span helpers always have a valid pointer to
    // work from.
    const Span all{text.GetText() ? text.GetText() : u"", text.GetLength()};
    switch (type)
    {
    case BK_PT_UNDEFINED:
        return true;
    case BK_PT_INT:
        return SetInt(ReadInt(all, 0));
    case BK_PT_FLOAT:
        return SetFloat(ReadFloat(all));
    case BK_PT_BOOL:
    {
        // SetBool would reduce the byte to 0 or 1 and lose the 255 of a blank text, so the byte is
        // stored directly. That is why the object has to be released by hand here.
        ReleaseObject();
        const uint8_t b = ReadBool(all);
        return StoreBytes(BK_PT_BOOL, &b, 1);
    }
    case BK_PT_VECTOR:
        return SetVector(BKVector(ReadFloat(GetToken(all, 0)), ReadFloat(GetToken(all, 1)),
                                  ReadFloat(GetToken(all, 2))));
    case BK_PT_MATRIX:
    {
        BKMatrix4 m;
        // Missing numbers become 0, not the entries of a default matrix, because an empty token
        // reads as 0.
        for (int k = 0; k < 16; ++k)
            m.m[k] = ReadFloat(GetToken(all, k));
        return SetMatrix(m);
    }
    case BK_PT_STRING:
        return SetString(text);
    case BK_PT_COLOR:
        // Components wrap to their low byte and are not clamped: 300 becomes 44 and -1 becomes
        // 255.
        return SetColor(BKRGBColor(static_cast<uint8_t>(ReadInt(GetToken(all, 0), 0) & 0xff),
                                   static_cast<uint8_t>(ReadInt(GetToken(all, 1), 0) & 0xff),
                                   static_cast<uint8_t>(ReadInt(GetToken(all, 2), 0) & 0xff)));
    case BK_PT_INT_PAIR:
    {
        const Span first = GetToken(all, 0);
        // Everything behind the first blank, blanks included.
        const int restStart = first.n < all.n ? first.n + 1 : all.n;
        // ReadInt skips the extra blanks, so "3  4" still gives 3 and 4, where a plain token 1
        // would be empty. A lone "7" gives 7 and -1.
        const Span rest{all.p + restStart, all.n - restStart};
        return SetIntPair(BKIntPair(ReadInt(first, 0), ReadInt(rest, -1)));
    }
    case BK_PT_OBJECT:
        // Objects cannot come from text: a number becomes an int, anything else a string.
        if (IsNumberText(all))
            return SetInt(ReadInt(all, 0));
        return SetString(text);
    // Returns true, but the value keeps its earlier type and bytes; the same holds for
    // BK_PT_UNDEFINED.
    case BK_PT_RAW:
        BKTraceLine("Property BK_PT_RAW not supported in Xml.");
        return true;
    case BK_PT_FLOAT4:
        // For "1 0.5  0.25 1" the plain token 2 would be empty and 0.25 would slip into the fourth
        // place.
        return SetFloat4(BKColorRGBAFloat(
            ReadFloat(GetNonEmptyToken(all, 0)), ReadFloat(GetNonEmptyToken(all, 1)),
            ReadFloat(GetNonEmptyToken(all, 2)), ReadFloat(GetNonEmptyToken(all, 3))));
    case BK_PT_PART_ITEM:
    {
        int n[6];
        for (int k = 0; k < 6; ++k)
            n[k] = ReadInt(GetToken(all, k), 0);
        // Text order: part id, geometry id, state id, FEM model id, item, sub-item.
        return SetPartItem(
            BKPartItem(n[2], n[3], n[1], n[0], n[4], static_cast<uint8_t>(n[5] & 0xff)));
    }
    // The stored value, including a held object, is left as it was.
    default:
        BKTraceLine("Unknown property type");
        return false;
    }
}
