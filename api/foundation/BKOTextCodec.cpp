#include "BKOTextCodec.h"

#include <wctype.h>

namespace
{
// Windows-1252 characters of the bytes 0x80 to 0x9F; the five undefined bytes keep their
// C1 code points.
const char16_t s_cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// A byte of a file name that is no UTF-8 stands as this unit plus the byte.
const char16_t s_cFileNameByteBase = 0xDC00;

// Length of the well-formed UTF-8 sequence at p (at most n bytes available), 0 when it is
// ill-formed; the code point goes to cp.
size_t DecodeSequence(const unsigned char* p, size_t n, char32_t& cp)
{
    unsigned char b = p[0];
    if (b < 0x80)
    {
        cp = b;
        return 1;
    }
    size_t len;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF)
    {
        len = 2;
        cp = b & 0x1F;
    }
    else if (b >= 0xE0 && b <= 0xEF)
    {
        len = 3;
        cp = b & 0x0F;
        if (b == 0xE0)
            lo = 0xA0;
        else if (b == 0xED)
            hi = 0x9F;
    }
    else if (b >= 0xF0 && b <= 0xF4)
    {
        len = 4;
        cp = b & 0x07;
        if (b == 0xF0)
            lo = 0x90;
        else if (b == 0xF4)
            hi = 0x8F;
    }
    else
        return 0;
    if (n < len)
        return 0;
    for (size_t i = 1; i < len; ++i)
    {
        unsigned char c = p[i];
        if (c < (i == 1 ? lo : 0x80) || c > (i == 1 ? hi : 0xBF))
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    return len;
}

bool IsSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// C.UTF-8 carries glibc's full Unicode tables; null when the locale is missing.
locale_t ClassLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return loc;
}
} // namespace

bool BKIsValidUTF8(const char* bytes, size_t n)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < n)
    {
        if (p[i] < 0x80)
        {
            ++i;
            continue;
        }
        char32_t cp;
        size_t len = DecodeSequence(p + i, n - i, cp);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

size_t BKDecode8Bit(const char* bytes, size_t n, char16_t* out)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t k = 0;
    if (!BKIsValidUTF8(bytes, n))
    {
        for (size_t i = 0; i < n; ++i)
            out[k++] = BKDecodeByte(p[i]);
        return k;
    }
    size_t i = 0;
    while (i < n)
    {
        char32_t cp;
        i += DecodeSequence(p + i, n - i, cp);
        if (cp >= 0x10000)
        {
            cp -= 0x10000;
            out[k++] = static_cast<char16_t>(0xD800 + (cp >> 10));
            out[k++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
        else
            out[k++] = static_cast<char16_t>(cp);
    }
    return k;
}

size_t BKDecodeFileName(const char* bytes, size_t n, char16_t* out)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t k = 0;
    for (size_t i = 0; i < n;)
    {
        char32_t cp;
        const size_t len = p[i] < 0x80 ? 1 : DecodeSequence(p + i, n - i, cp);
        if (len == 0)
        {
            out[k++] = static_cast<char16_t>(s_cFileNameByteBase + p[i++]);
            continue;
        }
        if (len == 1)
            cp = p[i];
        i += len;
        if (cp >= 0x10000)
        {
            cp -= 0x10000;
            out[k++] = static_cast<char16_t>(0xD800 + (cp >> 10));
            out[k++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
        else
            out[k++] = static_cast<char16_t>(cp);
    }
    return k;
}

bool BKEncodeFileName(const char16_t* text, size_t n, std::string& out)
{
    out.clear();
    // The text since the last byte, as UTF-8.
    size_t run = 0;
    const auto flush = [&](size_t end)
    {
        size_t bytes = 0;
        if (!BKUTF8Length(text + run, end - run, &bytes))
            return false;
        const size_t at = out.size();
        out.resize(at + bytes);
        BKEncodeUTF8(text + run, end - run, out.data() + at);
        return true;
    };
    for (size_t i = 0; i < n; ++i)
    {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
        {
            ++i;
            continue;
        }
        if (c < s_cFileNameByteBase + 0x80 || c > s_cFileNameByteBase + 0xFF)
            continue;
        if (!flush(i))
            return false;
        out.push_back(static_cast<char>(c - s_cFileNameByteBase));
        run = i + 1;
    }
    return flush(n);
}

char16_t BKDecodeByte(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return s_cp1252High[byte - 0x80];
    return byte;
}

bool BKUTF8Length(const char16_t* text, size_t n, size_t* bytes)
{
    size_t total = 0;
    for (size_t i = 0; i < n; ++i)
    {
        char16_t c = text[i];
        if (c < 0x80)
            total += 1;
        else if (c < 0x800)
            total += 2;
        else if (!IsSurrogate(c))
            total += 3;
        else if (c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        {
            total += 4;
            ++i;
        }
        else
            return false;
    }
    *bytes = total;
    return true;
}

size_t BKEncodeUTF8(const char16_t* text, size_t n, char* out)
{
    size_t k = 0;
    for (size_t i = 0; i < n; ++i)
    {
        char32_t c = text[i];
        if (c < 0x80)
            out[k++] = static_cast<char>(c);
        else if (c < 0x800)
        {
            out[k++] = static_cast<char>(0xC0 | (c >> 6));
            out[k++] = static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0xD800 || c > 0xDFFF)
        {
            out[k++] = static_cast<char>(0xE0 | (c >> 12));
            out[k++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[k++] = static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            char32_t cp = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
            out[k++] = static_cast<char>(0xF0 | (cp >> 18));
            out[k++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out[k++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out[k++] = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return k;
}

bool BKIsSpace(char16_t c)
{
    if (c < 0x80)
        return c == ' ' || (c >= 9 && c <= 13);
    locale_t loc = ClassLocale();
    return loc && !IsSurrogate(c) && iswspace_l(c, loc);
}

bool BKIsControl(char16_t c)
{
    if (c < 0x80)
        return c < 32 || c == 127;
    locale_t loc = ClassLocale();
    if (!loc)
        return c < 0xA0;
    return !IsSurrogate(c) && iswcntrl_l(c, loc);
}

char16_t BKToUpper(char16_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? static_cast<char16_t>(c - 32) : c;
    locale_t loc = ClassLocale();
    if (!loc || IsSurrogate(c))
        return c;
    wint_t u = towupper_l(c, loc);
    return (u > 0xFFFF || IsSurrogate(static_cast<char16_t>(u))) ? c : static_cast<char16_t>(u);
}

char16_t BKToLower(char16_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? static_cast<char16_t>(c + 32) : c;
    locale_t loc = ClassLocale();
    if (!loc || IsSurrogate(c))
        return c;
    wint_t u = towlower_l(c, loc);
    return (u > 0xFFFF || IsSurrogate(static_cast<char16_t>(u))) ? c : static_cast<char16_t>(u);
}

locale_t BKGetCLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}
