#include "BKOString.h"

#include "BKOTextCodec.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace
{
const char16_t s_emptyText[1] = {0};

size_t Length16(const char16_t* text)
{
    size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

// Length of a text of at most max units that need not be terminated.
size_t BoundedLength16(const char16_t* text, size_t max)
{
    size_t n = 0;
    while (n < max && text[n])
        ++n;
    return n;
}

char16_t* Allocate(size_t count)
{
    if (count == 0 || count > static_cast<size_t>(INT_MAX))
        return nullptr;
    return new (std::nothrow) char16_t[count];
}

bool IsWordGap(char16_t c)
{
    return c == ' ' || c == '\t';
}

bool IsLineEnd(char16_t c)
{
    return c == '\n' || c == '\r';
}
} // namespace

// ---- construction and assignment

BKString::BKString() = default;

BKString::BKString(const char16_t* text)
{
    Set(text);
}

BKString::BKString(const char* text)
{
    if (!text)
        return;
    size_t n = std::strlen(text);
    if (n >= static_cast<size_t>(INT_MAX))
        return;
    char16_t* buffer = Allocate(n + 1);
    if (!buffer)
        return;
    Adopt(buffer, BKDecode8Bit(text, n, buffer), n + 1);
}

BKString::BKString(const BKString& other)
{
    if (other.m_pText)
        Set(other.m_pText, other.GetLength());
}

BKString::BKString(BKString&& other) noexcept
    : m_pText(other.m_pText), m_iLength(other.m_iLength), m_iCapacity(other.m_iCapacity)
{
    other.m_pText = nullptr;
    other.m_iLength = 0;
    other.m_iCapacity = 0;
    other.m_iTokenPos = 0;
    delete[] other.m_pAscii;
    other.m_pAscii = nullptr;
}

BKString::BKString(int value)
{
    Format(u"%d", value);
}

BKString::BKString(unsigned value)
{
    Format(u"%u", value);
}

BKString::BKString(float value)
{
    Format(u"%g", static_cast<double>(value));
}

BKString::~BKString()
{
    delete[] m_pText;
    delete[] m_pAscii;
}

BKString& BKString::operator=(const BKString& other)
{
    if (other.m_pText)
        Set(other.m_pText, other.GetLength());
    else
        Set(nullptr);
    m_iTokenPos = 0;
    return *this;
}

BKString& BKString::operator=(BKString&& other) noexcept
{
    if (this != &other)
    {
        delete[] m_pText;
        delete[] m_pAscii;
        m_pAscii = nullptr;
        m_pText = other.m_pText;
        m_iLength = other.m_iLength;
        m_iCapacity = other.m_iCapacity;
        other.m_pText = nullptr;
        other.m_iLength = 0;
        other.m_iCapacity = 0;
        other.m_iTokenPos = 0;
        delete[] other.m_pAscii;
        other.m_pAscii = nullptr;
    }
    m_iTokenPos = 0;
    return *this;
}

BKString& BKString::operator=(const char16_t* text)
{
    Set(text);
    m_iTokenPos = 0;
    return *this;
}

void BKString::Set(const char16_t* text, int count)
{
    if (!text)
    {
        delete[] m_pText;
        m_pText = nullptr;
        m_iLength = 0;
        m_iCapacity = 0;
        return;
    }
    size_t n = count < 0 ? Length16(text) : static_cast<size_t>(count);
    char16_t* buffer = n < static_cast<size_t>(INT_MAX) ? Allocate(n + 1) : nullptr;
    if (!buffer)
    {
        Set(nullptr);
        return;
    }
    size_t copied = BoundedLength16(text, n);
    std::memcpy(buffer, text, copied * sizeof(char16_t));
    std::memset(buffer + copied, 0, (n + 1 - copied) * sizeof(char16_t));
    delete[] m_pText;
    m_pText = buffer;
    m_iCapacity = static_cast<int>(n + 1);
    m_iLength = static_cast<int>(copied);
}

bool BKString::SetJoined(const char16_t* a, size_t na, const char16_t* b, size_t nb)
{
    size_t total = na + nb;
    char16_t* buffer = total < static_cast<size_t>(INT_MAX) ? Allocate(total + 1) : nullptr;
    if (!buffer)
    {
        Set(nullptr);
        return false;
    }
    if (na)
        std::memcpy(buffer, a, na * sizeof(char16_t));
    if (nb)
        std::memcpy(buffer + na, b, nb * sizeof(char16_t));
    buffer[total] = 0;
    delete[] m_pText;
    m_pText = buffer;
    m_iCapacity = static_cast<int>(total + 1);
    m_iLength = static_cast<int>(total);
    return true;
}

void BKString::Adopt(char16_t* buffer, size_t length, size_t capacity)
{
    // Decoded text can be shorter than its bytes; keep the exact-size rule then.
    buffer[length] = 0;
    if (length + 1 == capacity)
    {
        delete[] m_pText;
        m_pText = buffer;
        m_iCapacity = static_cast<int>(capacity);
        m_iLength = static_cast<int>(length);
        return;
    }
    SetJoined(buffer, length, nullptr, 0);
    delete[] buffer;
}

int BKString::CountLength() const
{
    if (!m_pText)
        return 0;
    if (m_iLength >= 0)
        return m_iLength;
    size_t n = BoundedLength16(m_pText, static_cast<size_t>(m_iCapacity));
    // A buffer written up to its end without a terminator still reads as capacity - 1.
    return static_cast<int>(n < static_cast<size_t>(m_iCapacity) ? n : n - 1);
}

int BKString::SyncLength()
{
    if (m_iLength < 0)
    {
        m_iLength = CountLength();
        if (m_pText)
            m_pText[m_iLength] = 0;
    }
    return m_iLength;
}

const char16_t* BKString::GetText() const
{
    return m_pText ? m_pText : s_emptyText;
}

int BKString::GetLength() const
{
    return CountLength();
}

char16_t* BKString::GetBuffer()
{
    if (m_pText)
        m_iLength = -1;
    return m_pText;
}

void BKString::ReleaseBuffer()
{
    if (m_pText)
        Set(m_pText, CountLength());
}

int BKString::GetCapacity() const
{
    return m_iCapacity;
}

bool BKString::SetCapacity(int n)
{
    if (n == m_iCapacity)
        return true;
    if (n < 1)
        return false;
    char16_t* buffer = Allocate(static_cast<size_t>(n));
    if (!buffer)
        return false;
    size_t old = static_cast<size_t>(CountLength());
    size_t keep = old < static_cast<size_t>(n) ? old : static_cast<size_t>(n) - 1;
    if (keep)
        std::memcpy(buffer, m_pText, keep * sizeof(char16_t));
    std::memset(buffer + keep, 0, (static_cast<size_t>(n) - keep) * sizeof(char16_t));
    delete[] m_pText;
    m_pText = buffer;
    m_iCapacity = n;
    m_iLength = static_cast<int>(keep);
    return true;
}

void BKString::SetAt(int index, char16_t c)
{
    // Writes stay inside the buffer and never touch its last (terminating) unit.
    if (!m_pText || index < 0 || index >= m_iCapacity - 1)
        return;
    m_pText[index] = c;
    m_iLength = -1;
}

void BKString::Truncate(int index)
{
    SetAt(index, 0);
}

bool BKString::IsEmpty() const
{
    return !m_pText || CountLength() == 0;
}

bool BKString::IsBlank() const
{
    if (IsEmpty())
        return true;
    int n = CountLength();
    for (int i = 0; i < n; ++i)
    {
        char16_t c = m_pText[i];
        if (c != '\t' && c != '\n' && c != '\r' && c != ' ')
            return false;
    }
    return true;
}

const char* BKString::GetAscii()
{
    delete[] m_pAscii;
    m_pAscii = nullptr;
    if (!m_pText)
        return nullptr;
    size_t n = static_cast<size_t>(CountLength());
    size_t bytes;
    if (!BKUTF8Length(m_pText, n, &bytes))
        return nullptr;
    m_pAscii = new (std::nothrow) char[bytes + 1];
    if (!m_pAscii)
        return nullptr;
    BKEncodeUTF8(m_pText, n, m_pAscii);
    m_pAscii[bytes] = 0;
    return m_pAscii;
}

bool BKString::CopyToAscii(char* buffer, int n) const
{
    if (!buffer)
        return false;
    if (n < 0)
        n = 0;
    std::memset(buffer, 0, static_cast<size_t>(n) + 1);
    if (!m_pText)
        return true;
    // Whole characters only: a sequence that does not fit is left out entirely.
    int length = CountLength();
    size_t used = 0;
    for (int i = 0; i < length; ++i)
    {
        int units = (m_pText[i] >= 0xD800 && m_pText[i] <= 0xDBFF && i + 1 < length) ? 2 : 1;
        size_t bytes;
        if (!BKUTF8Length(m_pText + i, static_cast<size_t>(units), &bytes))
            return false;
        if (used + bytes > static_cast<size_t>(n))
            break;
        used += BKEncodeUTF8(m_pText + i, static_cast<size_t>(units), buffer + used);
        i += units - 1;
    }
    return true;
}

// ---- comparison and search

int BKString::Compare(const BKString& other, int count) const
{
    if (!m_pText || !other.m_pText)
        return (!m_pText && !other.m_pText) ? 0 : (!m_pText ? -1 : 1);
    if (count == 0)
        return 0;
    size_t limit = count < 0 ? SIZE_MAX : static_cast<size_t>(count);
    const char16_t* a = m_pText;
    const char16_t* b = other.m_pText;
    size_t na = static_cast<size_t>(CountLength());
    size_t nb = static_cast<size_t>(other.CountLength());
    for (size_t i = 0; i < limit; ++i)
    {
        char16_t ca = i < na ? a[i] : 0;
        char16_t cb = i < nb ? b[i] : 0;
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
    return 0;
}

int BKString::CompareNoCase(const BKString& other, int count) const
{
    if (!m_pText || !other.m_pText)
        return (!m_pText && !other.m_pText) ? 0 : (!m_pText ? -1 : 1);
    if (count != -1 && count <= 0)
        return 0;
    size_t limit = count < 0 ? SIZE_MAX : static_cast<size_t>(count);
    size_t na = static_cast<size_t>(CountLength());
    size_t nb = static_cast<size_t>(other.CountLength());
    for (size_t i = 0; i < limit; ++i)
    {
        if (i >= na || i >= nb)
            return (na == nb) ? 0 : (i >= na ? -1 : 1);
        char16_t ca = BKToUpper(m_pText[i]);
        char16_t cb = BKToUpper(other.m_pText[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return 0;
}

bool BKString::operator<(const BKString& other) const
{
    bool emptyThis = IsEmpty(), emptyOther = other.IsEmpty();
    if (emptyThis || emptyOther)
        return emptyThis && !emptyOther;
    return Compare(other) < 0;
}

bool BKString::operator>(const BKString& other) const
{
    bool emptyThis = IsEmpty(), emptyOther = other.IsEmpty();
    if (emptyThis || emptyOther)
        return !emptyThis && emptyOther;
    return Compare(other) > 0;
}

bool BKString::operator==(const BKString& other) const
{
    if (!m_pText || !other.m_pText)
        return !m_pText && !other.m_pText;
    int n = CountLength();
    return n == other.CountLength() &&
           std::memcmp(m_pText, other.m_pText, static_cast<size_t>(n) * sizeof(char16_t)) == 0;
}

bool BKString::operator!=(const BKString& other) const
{
    return !(*this == other);
}

bool BKString::operator==(const char16_t* other) const
{
    if (!m_pText || !other)
        return !m_pText && !other;
    size_t n = static_cast<size_t>(CountLength());
    return BoundedLength16(other, n + 1) == n &&
           std::memcmp(m_pText, other, n * sizeof(char16_t)) == 0;
}

bool BKString::operator!=(const char16_t* other) const
{
    return !(*this == other);
}

int BKString::Find(const BKString& sub, int start, bool forward, bool caseSensitive) const
{
    int length = CountLength();
    int subLength = sub.CountLength();
    if (length == 0 || subLength == 0)
        return -1;
    if (start == -1)
        start = length - subLength;
    if (start < 0 || start >= length || start > length - subLength)
        return -1;
    auto matchesAt = [&](int at)
    {
        for (int k = 0; k < subLength; ++k)
        {
            char16_t a = m_pText[at + k], b = sub.m_pText[k];
            if (!caseSensitive)
            {
                a = BKToUpper(a);
                b = BKToUpper(b);
            }
            if (a != b)
                return false;
        }
        return true;
    };
    if (forward)
    {
        for (int i = start; i <= length - subLength; ++i)
            if (matchesAt(i))
                return i;
    }
    else
    {
        for (int i = start; i >= 0; --i)
            if (matchesAt(i))
                return i;
    }
    return -1;
}

void BKString::Wipe()
{
    const int length = GetLength();
    if (length > 0)
    {
        volatile char16_t* buffer = GetBuffer();
        for (int i = 0; i < length; ++i)
            buffer[i] = 0;
        ReleaseBuffer();
    }
    *this = BKString();
}

int BKString::Find(char16_t c, int start, bool forward, bool caseSensitive) const
{
    int length = CountLength();
    if (start == -1)
        start = length - 1;
    if (start < 0 || start >= length)
        return -1;
    char16_t wanted = caseSensitive ? c : BKToLower(c);
    int step = forward ? 1 : -1;
    for (int i = start; i >= 0 && i < length; i += step)
    {
        char16_t here = caseSensitive ? m_pText[i] : BKToLower(m_pText[i]);
        if (here == wanted)
            return i;
    }
    return -1;
}

int BKString::CountChar(char16_t c, int start, bool forward) const
{
    int length = CountLength();
    if (start == -1)
        start = length - 1;
    if (start < 0 || start >= length)
        return 0;
    int count = 0;
    int step = forward ? 1 : -1;
    for (int i = start; i >= 0 && i < length; i += step)
        if (m_pText[i] == c)
            ++count;
    return count;
}

int BKString::GetNumLines() const
{
    int length = CountLength();
    if (length == 0)
        return 0;
    int lines = CountChar(u'\n') + 1;
    if (m_pText[length - 1] == '\n')
        --lines;
    return lines;
}

// ---- editing

int BKString::RemoveChar(char16_t c)
{
    int length = SyncLength();
    int kept = 0;
    for (int i = 0; i < length; ++i)
        if (m_pText[i] != c)
            m_pText[kept++] = m_pText[i];
    int removed = length - kept;
    if (removed > 0)
        Set(m_pText, kept);
    return removed;
}

int BKString::ReplaceChar(char16_t from, char16_t to, int max, bool caseSensitive)
{
    int length = SyncLength();
    if (length == 0)
        return 0;
    char16_t wanted = caseSensitive ? from : BKToLower(from);
    int count = 0;
    for (int i = 0; i < length && (max <= 0 || count < max); ++i)
    {
        char16_t here = caseSensitive ? m_pText[i] : BKToLower(m_pText[i]);
        if (here == wanted)
        {
            m_pText[i] = to;
            ++count;
        }
    }
    if (to == 0 && count > 0)
    {
        m_iLength = -1;
        SyncLength();
    }
    return count;
}

int BKString::Replace(const BKString& search, const BKString& replacement, int max,
                      bool caseSensitive)
{
    int at = Find(search, 0, true, caseSensitive);
    if (at < 0)
        return 0;
    int length = SyncLength();
    size_t searchLength = static_cast<size_t>(search.CountLength());
    size_t replacementLength = static_cast<size_t>(replacement.CountLength());
    try
    {
        std::u16string out;
        int count = 0;
        int done = 0;
        while (at >= 0)
        {
            out.append(m_pText + done, static_cast<size_t>(at - done));
            if (replacementLength)
                out.append(replacement.m_pText, replacementLength);
            done = at + static_cast<int>(searchLength);
            ++count;
            if (max > 0 && count >= max)
                break;
            at = done < length ? Find(search, done, true, caseSensitive) : -1;
        }
        out.append(m_pText + done, static_cast<size_t>(length - done));
        return SetJoined(out.data(), out.size(), nullptr, 0) ? count : 0;
    }
    catch (const std::exception&)
    {
        Set(nullptr);
        return 0;
    }
}

void BKString::MakeUpper()
{
    int length = SyncLength();
    for (int i = 0; i < length; ++i)
        m_pText[i] = BKToUpper(m_pText[i]);
}

void BKString::MakeLower()
{
    int length = SyncLength();
    for (int i = 0; i < length; ++i)
        m_pText[i] = BKToLower(m_pText[i]);
}

BKString BKString::GetUpper() const
{
    BKString copy(*this);
    copy.MakeUpper();
    return copy;
}

namespace
{
bool IsTrimmed(char16_t c, bool control)
{
    return BKIsSpace(c) || (control && BKIsControl(c));
}
} // namespace

void BKString::TrimLeft(bool control)
{
    if (!m_pText)
        return;
    int length = SyncLength();
    int first = 0;
    while (first < length && IsTrimmed(m_pText[first], control))
        ++first;
    if (first > 0)
    {
        std::memmove(m_pText, m_pText + first,
                     static_cast<size_t>(length - first) * sizeof(char16_t));
        m_iLength = length - first;
        m_pText[m_iLength] = 0;
    }
}

void BKString::TrimRight(bool control)
{
    if (!m_pText)
        return;
    int length = SyncLength();
    while (length > 0 && IsTrimmed(m_pText[length - 1], control))
        --length;
    m_iLength = length;
    m_pText[length] = 0;
}

void BKString::Trim(bool control)
{
    TrimLeft(control);
    TrimRight(control);
}

BKString BKString::GetTrimmed() const
{
    BKString copy(*this);
    copy.Trim(false);
    return copy;
}

BKString BKString::GetSubString(int first, int last) const
{
    int length = CountLength();
    if (last < 0)
        last = length - 1;
    BKString out(u"");
    if (first < 0 || first >= length || first > last || last >= length)
        return out;
    out.Set(m_pText + first, last - first + 1);
    return out;
}

BKString BKString::Mid(int start, int count) const
{
    int length = CountLength();
    BKString out(u"");
    if (start < 0 || start >= length)
        return out;
    int rest = length - start;
    out.Set(m_pText + start, (count < 0 || count > rest) ? rest : count);
    return out;
}

BKString BKString::Left(int count) const
{
    return Mid(0, count);
}

// ---- concatenation

BKString BKString::operator+(const BKString& other) const
{
    if (!m_pText)
        return other;
    if (!other.m_pText)
        return *this;
    BKString out;
    out.SetJoined(m_pText, static_cast<size_t>(CountLength()), other.m_pText,
                  static_cast<size_t>(other.CountLength()));
    return out;
}

BKString BKString::operator+(char16_t c) const
{
    BKString out(*this);
    out += c;
    return out;
}

BKString BKString::operator+(int value) const
{
    return *this + BKString(value);
}

BKString BKString::operator+(float value) const
{
    return *this + BKString(value);
}

void BKString::Append(const char16_t* text, size_t n)
{
    if (m_iLength >= 0)
    {
        if (n == 0)
            return;
        if (m_pText && static_cast<size_t>(m_iLength) + n < static_cast<size_t>(m_iCapacity))
        {
            std::memcpy(m_pText + m_iLength, text, n * sizeof(char16_t));
            m_iLength += static_cast<int>(n);
            m_pText[m_iLength] = 0;
            return;
        }
    }
    if (!m_pText && !text)
        return;
    SetJoined(m_pText, static_cast<size_t>(CountLength()), text, n);
}

BKString& BKString::operator+=(const BKString& other)
{
    Append(other.m_pText, static_cast<size_t>(other.CountLength()));
    return *this;
}

BKString& BKString::operator+=(const char16_t* text)
{
    if (!m_pText && !text)
        return *this;
    SetJoined(m_pText, static_cast<size_t>(CountLength()), text, text ? Length16(text) : 0);
    return *this;
}

BKString& BKString::operator+=(char16_t c)
{
    if (c != 0)
        Append(&c, 1);
    return *this;
}

BKString& BKString::operator+=(int value)
{
    return *this += BKString(value);
}

BKString& BKString::operator+=(float value)
{
    return *this += BKString(value);
}

BKString& BKString::operator+=(char c)
{
    return *this += BKDecodeByte(static_cast<unsigned char>(c));
}

// ---- numbers

bool BKString::IsNumber(bool allowD) const
{
    int length = CountLength();
    if (length == 0)
        return false;
    bool seen = false;
    bool gapAfter = false;
    for (int i = 0; i < length; ++i)
    {
        char16_t c = m_pText[i];
        if (BKIsSpace(c))
        {
            gapAfter = seen;
            continue;
        }
        bool allowed = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' ||
                       c == 'e' || (allowD && (c == 'd' || c == 'D'));
        if (!allowed || gapAfter)
            return false;
        seen = true;
    }
    return true;
}

int BKString::ToInt(int def) const
{
    int length = CountLength();
    if (length == 0)
        return def;
    int i = 0;
    while (i < length && BKIsSpace(m_pText[i]))
        ++i;
    bool negative = false;
    if (i < length && (m_pText[i] == '+' || m_pText[i] == '-'))
        negative = m_pText[i++] == '-';
    if (i >= length || m_pText[i] < '0' || m_pText[i] > '9')
        return def;
    int64_t value = 0;
    const int64_t limit = negative ? -static_cast<int64_t>(INT_MIN) : INT_MAX;
    for (; i < length && m_pText[i] >= '0' && m_pText[i] <= '9'; ++i)
    {
        value = value * 10 + (m_pText[i] - '0');
        if (value > limit)
            value = limit;
    }
    return static_cast<int>(negative ? -value : value);
}

float BKString::ToFloat(float def) const
{
    int length = CountLength();
    if (length == 0)
        return def;
    int first = 0;
    while (first < length && BKIsSpace(m_pText[first]))
        ++first;
    int end = first;
    while (end < length && m_pText[end] > 0 && m_pText[end] < 0x80)
        ++end;
    double value = 0.0;
    int used = 0;
    try
    {
        std::string ascii(m_pText + first, m_pText + end);
        char* stop = nullptr;
        locale_t loc = BKGetCLocale();
        value = loc ? strtod_l(ascii.c_str(), &stop, loc) : std::strtod(ascii.c_str(), &stop);
        used = static_cast<int>(stop - ascii.c_str());
    }
    catch (const std::exception&)
    {
        return def;
    }
    for (int i = first + used; i < length; ++i)
        if (!BKIsSpace(m_pText[i]))
            return def;
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX)
        return value < 0 ? -HUGE_VALF : HUGE_VALF;
    return static_cast<float>(value);
}

int8_t BKString::ToBool(int8_t def) const
{
    if (IsBlank())
        return -1;
    switch (m_pText[0])
    {
    case '0':
    case 'F':
    case 'N':
    case 'f':
    case 'n':
        return 0;
    case '1':
    case 'T':
    case 'Y':
    case 't':
    case 'y':
        return 1;
    default:
        return def;
    }
}

// ---- tokens

BKString BKString::GetNextToken(char16_t separator, bool* found)
{
    if (found)
        *found = true;
    int length = SyncLength();
    if (m_iTokenPos < 0)
        m_iTokenPos = 0;
    if (m_iTokenPos >= length)
    {
        if (found)
            *found = false;
        return BKString();
    }
    int start = m_iTokenPos;
    int end = start;
    while (end < length && m_pText[end] != separator)
        ++end;
    if (end >= length && found)
        *found = false;
    m_iTokenPos = end + 1;
    BKString token;
    token.Set(m_pText + start, end - start);
    return token;
}

BKString BKString::GetFirstToken(char16_t separator, bool* found)
{
    m_iTokenPos = 0;
    return GetNextToken(separator, found);
}

BKString BKString::GetNextToken(const BKString& separator, bool* found)
{
    if (found)
        *found = true;
    int length = SyncLength();
    if (m_iTokenPos < 0)
        m_iTokenPos = 0;
    if (m_iTokenPos >= length)
    {
        if (found)
            *found = false;
        return BKString();
    }
    int start = m_iTokenPos;
    int at = Find(separator, start, true, true);
    BKString token;
    if (at < 0)
    {
        if (found)
            *found = false;
        token.Set(m_pText + start, length - start);
        m_iTokenPos = length + 1;
    }
    else
    {
        token.Set(m_pText + start, at - start);
        m_iTokenPos = at + separator.CountLength();
    }
    return token;
}

BKString BKString::GetFirstToken(const BKString& separator, bool* found)
{
    m_iTokenPos = 0;
    return GetNextToken(separator, found);
}

BKString BKString::GetNextQuotedToken(char16_t separator, char16_t openQuote, char16_t closeQuote,
                                      bool* found)
{
    if (found)
        *found = true;
    int length = SyncLength();
    if (m_iTokenPos < 0)
        m_iTokenPos = 0;
    if (m_iTokenPos >= length)
    {
        if (found)
            *found = false;
        return BKString();
    }
    int start = m_iTokenPos;
    int end = start;
    bool quoted = false;
    for (; end < length; ++end)
    {
        char16_t c = m_pText[end];
        if (quoted)
        {
            if (c == closeQuote)
                quoted = false;
        }
        else if (c == openQuote)
            quoted = true;
        else if (c == separator)
            break;
    }
    if (end >= length && found)
        *found = false;
    m_iTokenPos = end + 1;
    BKString token;
    token.Set(m_pText + start, end - start);
    return token;
}

BKString BKString::GetFirstQuotedToken(char16_t separator, char16_t openQuote, char16_t closeQuote,
                                       bool* found)
{
    m_iTokenPos = 0;
    return GetNextQuotedToken(separator, openQuote, closeQuote, found);
}

BKString BKString::GetNextWord()
{
    BKString word(u"");
    int length = SyncLength();
    if (m_iTokenPos < 0)
        m_iTokenPos = 0;
    while (m_iTokenPos < length && IsWordGap(m_pText[m_iTokenPos]))
        ++m_iTokenPos;
    if (m_iTokenPos >= length)
        return word;
    int start = m_iTokenPos;
    int end = start + 1;
    while (end < length && !IsWordGap(m_pText[end]) && m_pText[end] != ',')
        ++end;
    m_iTokenPos = end + 1;
    int count = end - start;
    if (count > 0 && IsLineEnd(m_pText[start + count - 1]))
        --count;
    if (count > 1 && IsLineEnd(m_pText[start + count - 1]))
        --count;
    word.Set(m_pText + start, count);
    return word;
}

BKString BKString::GetFirstWord()
{
    m_iTokenPos = 0;
    return GetNextWord();
}

BKString BKString::GetRemainder() const
{
    int length = CountLength();
    int from = m_iTokenPos < 0 ? 0 : m_iTokenPos;
    BKString out(u"");
    if (from < length)
        out.Set(m_pText + from, length - from);
    return out;
}

BKString BKString::GetWord(int n)
{
    BKString word = GetFirstWord();
    for (int i = 0; i < n && !word.IsEmpty(); ++i)
        word = GetNextWord();
    return word;
}

int BKString::GetNumTokens() const
{
    int length = CountLength();
    int count = 0;
    char16_t previous = ' ';
    for (int i = 0; i < length; ++i)
    {
        char16_t c = m_pText[i];
        bool gap = c == ' ' || c == '\t' || IsLineEnd(c);
        if (!gap && (previous == ' ' || previous == '\t' || previous == ','))
            ++count;
        previous = c;
    }
    return count;
}

int BKString::GetNumFields(char16_t separator, char16_t openQuote, char16_t closeQuote) const
{
    int length = CountLength();
    int count = 1;
    bool quoted = false;
    bool previousWasSeparator = false;
    int lastSeparator = -1;
    int lastContent = -1;
    for (int i = 0; i < length; ++i)
    {
        char16_t c = m_pText[i];
        if (c != separator && !BKIsControl(c))
            lastContent = i;
        if (quoted)
        {
            if (c == closeQuote)
            {
                quoted = false;
                previousWasSeparator = false;
            }
        }
        else if (c == openQuote)
            quoted = true;
        else if (c == separator)
        {
            if (!previousWasSeparator)
                ++count;
            previousWasSeparator = true;
            lastSeparator = i;
        }
        else
            previousWasSeparator = false;
    }
    if (lastSeparator >= 0 && lastSeparator > lastContent)
        --count;
    return count;
}

// ---- hashing and UTF-8

int32_t BKString::GetHash() const
{
    int length = CountLength();
    uint32_t h = 0, a = 63689;
    for (int i = 0; i < length; ++i)
    {
        h = h * a + m_pText[i];
        a *= 378551u;
    }
    return static_cast<int32_t>(h);
}

char* BKString::ToUTF8(int* outLength) const
{
    if (outLength)
        *outLength = -1;
    size_t n = static_cast<size_t>(CountLength());
    bool printable = true;
    for (size_t i = 0; i < n && printable; ++i)
        printable = m_pText[i] >= 32 && m_pText[i] <= 126;
    size_t bytes = n;
    if (!printable && !BKUTF8Length(m_pText, n, &bytes))
        return nullptr;
    if (bytes >= static_cast<size_t>(INT_MAX))
        return nullptr;
    char* out = new (std::nothrow) char[bytes + 1];
    if (!out)
        return nullptr;
    if (printable)
    {
        for (size_t i = 0; i < n; ++i)
            out[i] = static_cast<char>(m_pText[i]);
    }
    else
        BKEncodeUTF8(m_pText, n, out);
    out[bytes] = 0;
    if (outLength)
        *outLength = static_cast<int>(bytes + 1);
    return out;
}

BKString& BKString::SetUTF8(const char* bytes, int n)
{
    if (!bytes)
    {
        Set(u"");
        return *this;
    }
    size_t count = n < 0 ? std::strlen(bytes) : strnlen(bytes, static_cast<size_t>(n));
    char16_t* buffer = count < static_cast<size_t>(INT_MAX) ? Allocate(count + 1) : nullptr;
    if (!buffer)
    {
        Set(u"");
        return *this;
    }
    Adopt(buffer, BKDecode8Bit(bytes, count, buffer), count + 1);
    if (!m_pText)
        Set(u"");
    return *this;
}
