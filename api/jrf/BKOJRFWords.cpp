#include "BKOJRFWords.h"

#include "BKOTextCodec.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>

bool JRFIsWordSeparator(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u',' || c == u'\r' || c == u'\n';
}

bool JRFStartsWith(const BKString& line, char16_t c)
{
    const char16_t* text = line.GetText();
    return text && text[0] == c;
}

bool JRFLineWords::Next(const char16_t*& word, int& length)
{
    while (m_iPos < m_iLength && JRFIsWordSeparator(m_pText[m_iPos]))
        ++m_iPos;
    if (m_iPos >= m_iLength)
        return false;
    const int start = m_iPos;
    while (m_iPos < m_iLength && !JRFIsWordSeparator(m_pText[m_iPos]))
        ++m_iPos;
    word = m_pText + start;
    length = m_iPos - start;
    return true;
}

int JRFLineWords::CountRest() const
{
    int count = 0;
    bool inWord = false;
    for (int i = m_iPos; i < m_iLength; ++i)
    {
        const bool separator = JRFIsWordSeparator(m_pText[i]);
        if (!separator && !inWord)
            ++count;
        inWord = !separator;
    }
    return count;
}

namespace
{
bool GetLineWord(const BKString& line, int n, const char16_t*& word, int& length,
                 int* endOffset = nullptr)
{
    JRFLineWords words(line);
    for (int i = 0; i <= n; ++i)
    {
        if (!words.Next(word, length))
        {
            if (endOffset)
                *endOffset = line.GetLength();
            return false;
        }
    }
    if (endOffset)
        *endOffset = words.GetPosition();
    return true;
}
} // namespace

BKString JRFLineWord(const BKString& line, int n, int* endOffset)
{
    const char16_t* word = nullptr;
    int length = 0;
    BKString result;
    if (GetLineWord(line, n, word, length, endOffset))
        result.Set(word, length);
    return result;
}

int JRFWordToInt(const char16_t* word, int length)
{
    int i = 0;
    bool negative = false;
    if (i < length && (word[i] == u'+' || word[i] == u'-'))
        negative = word[i++] == u'-';
    int64_t value = 0;
    for (; i < length && word[i] >= u'0' && word[i] <= u'9'; ++i)
    {
        value = value * 10 + (word[i] - u'0');
        if (value > static_cast<int64_t>(INT_MAX) + 1)
            value = static_cast<int64_t>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

float JRFWordToFloat(const char16_t* word, int length)
{
    char ascii[64];
    int n = 0;
    int i = 0;
    if (length > 0 && word[0] == u'+')
        i = 1;
    for (; i < length && n < static_cast<int>(sizeof ascii); ++i)
    {
        if (word[i] >= 0x80)
            break;
        ascii[n++] = static_cast<char>(word[i]);
    }
    float value = 0.0f;
    const auto result = std::from_chars(ascii, ascii + n, value);
    if (result.ec == std::errc::result_out_of_range)
    {
        // Beyond the float range: keep the sign, saturate.
        double wide = 0.0;
        std::from_chars(ascii, ascii + n, wide);
        return wide < 0 ? -FLT_MAX : (wide > 0 ? FLT_MAX : 0.0f);
    }
    return result.ec == std::errc() ? value : 0.0f;
}

int JRFLineIntWord(const BKString& line, int n)
{
    const char16_t* word = nullptr;
    int length = 0;
    return GetLineWord(line, n, word, length) ? JRFWordToInt(word, length) : 0;
}

float JRFLineFloatWord(const BKString& line, int n)
{
    const char16_t* word = nullptr;
    int length = 0;
    return GetLineWord(line, n, word, length) ? JRFWordToFloat(word, length) : 0.0f;
}

bool JRFLineIsDirective(const BKString& line, const char16_t* directive)
{
    const char16_t* word = nullptr;
    int length = 0;
    if (!GetLineWord(line, 0, word, length))
        return false;
    int i = 0;
    for (; i < length && directive[i]; ++i)
    {
        if (word[i] != directive[i])
            return false;
    }
    return i == length && !directive[i];
}

bool JRFIsScanSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

bool JRFScanInt(const char16_t*& p, const char16_t* end, int& out)
{
    const char16_t* q = p;
    while (q < end && JRFIsScanSpace(*q))
        ++q;
    bool negative = false;
    if (q < end && (*q == u'+' || *q == u'-'))
        negative = *q++ == u'-';
    if (q >= end || *q < u'0' || *q > u'9')
        return false;
    int64_t value = 0;
    const int64_t limit = negative ? -static_cast<int64_t>(INT_MIN) : INT_MAX;
    for (; q < end && *q >= u'0' && *q <= u'9'; ++q)
    {
        value = value * 10 + (*q - u'0');
        if (value > limit)
            value = limit;
    }
    out = static_cast<int>(negative ? -value : value);
    p = q;
    return true;
}

namespace
{
// The characters strtod can take: digits, signs, the point, exponents, hexadecimal digits,
// "inf", "nan" and the parenthesised text of "nan(...)".
bool IsNumberChar(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           c == u'.' || c == u'+' || c == u'-' || c == u'(' || c == u')' || c == u'_';
}
} // namespace

bool JRFScanFloat(const char16_t*& p, const char16_t* end, float& out)
{
    const char16_t* q = p;
    while (q < end && JRFIsScanSpace(*q))
        ++q;
    char buffer[96];
    int n = 0;
    while (q + n < end && n < static_cast<int>(sizeof(buffer)) - 1 && IsNumberChar(q[n]))
    {
        buffer[n] = static_cast<char>(q[n]);
        ++n;
    }
    buffer[n] = 0;
    if (n == 0)
        return false;
    char* stop = nullptr;
    const double value = strtod_l(buffer, &stop, BKGetCLocale());
    if (stop == buffer)
        return false;
    out = static_cast<float>(value);
    p = q + (stop - buffer);
    return true;
}

void JRFLineBounds(const BKString& line, const char16_t*& begin, const char16_t*& end)
{
    begin = line.GetText();
    end = begin ? begin + line.GetLength() : begin;
}
