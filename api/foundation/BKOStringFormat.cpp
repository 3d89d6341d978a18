/*
 * Expands printf-style formats into UTF-16 text. BKString::FormatV copies the argument list and
 * hands it to BKFormatInto, which copies literal runs, lets ParseItem fill an Item after a '%' and
 * passes that Item to an append helper chosen by the conversion character. The va_list travels by
 * pointer, so an argument taken in a helper stays taken for the next item. Plain integers of int
 * size or wider go through std::to_chars, other numbers through snprintf under the "C" locale. A
 * helper that returns false ends the run, and FormatV then sets the string from nullptr.
 */
#include "BKOStringFormat.h"

#include "BKOString.h"
#include "BKOTextCodec.h"

#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string_view>

namespace
{
// The size prefix of an item. It selects the type that va_arg reads, so a wrong value misreads
// this argument and those after it. None, Int32 and Wide read a plain int in the integer helpers.
enum class Size
{
    None,
    Char,
    Short,
    Long,
    LongLong,
    IntMax,
    SizeT,
    PtrDiff,
    LongDouble,
    Int32,
    Wide
};

// One parsed conversion. Precision -1 means none was given, which differs from 0: "%.0s" prints no
// text, "%s" prints it all. snprintf also takes a negative precision as absent, so the value is
// passed on unchanged.
struct Item
{
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    bool alt = false;
    int width = 0;
    int precision = -1;
    Size size = Size::None;
};

// Output beyond this cannot become a BKString (lengths are int).
constexpr size_t s_maxOutput = static_cast<size_t>(INT_MAX) - 1;

// Installs the "C" locale for the calling thread on first use and restores the previous one.
class CLocaleScope
{
public:
    CLocaleScope() = default;
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;
    ~CLocaleScope()
    {
        if (m_bActive)
            uselocale(m_old);
    }
    void Enter()
    {
        if (m_bActive)
            return;
        locale_t c = BKGetCLocale();
        if (c)
        {
            // uselocale affects the calling thread only and returns the locale that was in force.
            // The destructor puts it back on each way out, a thrown exception included.
            m_old = uselocale(c);
            m_bActive = true;
        }
    }

private:
    locale_t m_old = static_cast<locale_t>(0);
    bool m_bActive = false;
};

// The order of the two tests matters: s_maxOutput - extra is unsigned and would wrap to a huge
// value for a larger extra.
bool Fits(const std::u16string& out, size_t extra)
{
    return extra <= s_maxOutput && out.size() <= s_maxOutput - extra;
}

bool IsConversion(char16_t c)
{
    // strchr also finds the terminating 0, hence the first test. The cast keeps only the low byte,
    // so U+0164 would look like 'd' (0x64); the test against 0x80 turns such characters away.
    return c != 0 && std::strchr("diouxXpeEfFgGaAcCsSn", static_cast<char>(c)) && c < 0x80;
}

bool IsSizeStart(char16_t c)
{
    return c == 'I' || c == 'h' || c == 'l' || c == 'j' || c == 'z' || c == 't' || c == 'L' ||
           c == 'w';
}

// Leaves p on the first character after the digits; no digits give 0. The value is held at INT_MAX
// after each digit, so a long run cannot overflow. A width of INT_MAX is one more than
// s_maxOutput, so Fits refuses it later.
int ReadNumber(const char16_t*& p)
{
    int64_t value = 0;
    while (*p >= '0' && *p <= '9')
    {
        value = value * 10 + (*p - '0');
        if (value > INT_MAX)
            value = INT_MAX;
        ++p;
    }
    return static_cast<int>(value);
}

void AppendAscii(std::u16string& out, const char* text, size_t n)
{
    size_t at = out.size();
    out.resize(at + n);
    for (size_t i = 0; i < n; ++i)
        out[at + i] = static_cast<unsigned char>(text[i]);
}

bool AppendPadded(std::u16string& out, const char16_t* text, size_t n, const Item& item)
{
    size_t pad = static_cast<size_t>(item.width) > n ? static_cast<size_t>(item.width) - n : 0;
    if (!Fits(out, n + pad))
        return false;
    if (!item.left)
        out.append(pad, u' ');
    out.append(text, n);
    if (item.left)
        out.append(pad, u' ');
    return true;
}

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool AppendText16(std::u16string& out, const char16_t* text, const Item& item)
{
    if (!text)
        text = u"(null)";
    size_t n = 0;
    size_t limit = item.precision >= 0 ? static_cast<size_t>(item.precision) : SIZE_MAX;
    // The limit is tested before the unit is read, so text cut by a precision needs no terminating
    // 0. With precision 3, 'A', 'B' and a surrogate pair stop at n = 3 on the high half, and n
    // goes back to 2.
    while (n < limit && text[n])
        ++n;
    // A cut by the precision does not keep half of a surrogate pair.
    if (n == limit && n > 0 && IsHighSurrogate(text[n - 1]))
        --n;
    return AppendPadded(out, text, n, item);
}

// Drops an incomplete UTF-8 sequence at the end of a window cut out of a longer text.
size_t DropCutSequence(const char* bytes, size_t n)
{
    // Looks back for the lead byte of the last sequence. A window ending in E2 82 meets the
    // continuation byte 82, then E2 with back = 2 and need = 3, so both bytes are dropped. A
    // complete sequence leaves n unchanged.
    for (size_t back = 1; back <= 3 && back <= n; ++back)
    {
        unsigned char b = static_cast<unsigned char>(bytes[n - back]);
        if (b < 0x80)
            return n;
        if (b >= 0xC0)
        {
            size_t need = b >= 0xF0 ? 4 : (b >= 0xE0 ? 3 : 2);
            return need > back ? n - back : n;
        }
    }
    return n;
}

bool AppendText8(std::u16string& out, const char* text, const Item& item)
{
    if (!text)
        return AppendText16(out, nullptr, item);
    size_t n;
    if (item.precision >= 0)
    {
        // No character needs more than 4 bytes per 2 units, so the precision bounds the read.
        size_t window = static_cast<size_t>(item.precision) * 4;
        n = strnlen(text, window);
        if (n == window)
            n = DropCutSequence(text, n);
    }
    else
        n = std::strlen(text);
    // The decoder gets room for one unit per byte, and the string is then cut to the count it
    // returns. AppendText16 applies the precision again in units, since the window above is only
    // an upper bound in bytes.
    std::u16string decoded(n, u'\0');
    decoded.resize(BKDecode8Bit(text, n, decoded.data()));
    return AppendText16(out, decoded.c_str(), item);
}

// Width and precision are written as '*', so their digits need no room. The longest result is '%',
// five flags, "*.*", a two-letter modifier, the conversion and the 0: 13 characters, within the
// caller's 24.
void BuildCFormat(char* fmt, const Item& item, const char* modifier, char conversion)
{
    char* p = fmt;
    *p++ = '%';
    if (item.left)
        *p++ = '-';
    if (item.plus)
        *p++ = '+';
    if (item.space)
        *p++ = ' ';
    if (item.zero)
        *p++ = '0';
    if (item.alt)
        *p++ = '#';
    *p++ = '*';
    *p++ = '.';
    *p++ = '*';
    while (*modifier)
        *p++ = *modifier++;
    *p++ = conversion;
    *p = 0;
}

template <class T>
bool AppendPrinted(std::u16string& out, CLocaleScope& scope, const Item& item, const char* modifier,
                   char conversion, T value)
{
    // The item is at least as long as its width and precision; refuse what cannot fit
    // before the C library spends time producing it.
    size_t least = static_cast<size_t>(item.width > item.precision ? item.width : item.precision);
    if (!Fits(out, least))
        return false;
    char fmt[24];
    BuildCFormat(fmt, item, modifier, conversion);
    scope.Enter();
    char small[128];
    int n = std::snprintf(small, sizeof small, fmt, item.width, item.precision, value);
    if (n < 0 || !Fits(out, static_cast<size_t>(n)))
        return false;
    if (static_cast<size_t>(n) < sizeof small)
    {
        AppendAscii(out, small, static_cast<size_t>(n));
        return true;
    }
    // snprintf reports the full length even when small is too short. An n of 128 already comes
    // here, as small holds 127 characters and the 0. The value was taken from the va_list once, so
    // it can be printed twice.
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), fmt, item.width, item.precision, value);
    AppendAscii(out, big.data(), static_cast<size_t>(n));
    return true;
}

bool IsPlain(const Item& item)
{
    return !item.left && !item.plus && !item.space && !item.zero && !item.alt && item.width == 0 &&
           item.precision < 0;
}

template <class T>
bool AppendInteger(std::u16string& out, CLocaleScope& scope, const Item& item, const char* modifier,
                   char conversion, T value)
{
    // Without flags, width or precision the bare digits are the result, and no locale is needed. A
    // 64-bit number with its sign takes at most 20 characters, so 24 are enough.
    if (IsPlain(item) && (conversion == 'd' || conversion == 'i' || conversion == 'u'))
    {
        char buffer[24];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        AppendAscii(out, buffer, static_cast<size_t>(result.ptr - buffer));
        return true;
    }
    return AppendPrinted(out, scope, item, modifier, conversion, value);
}

bool AppendSigned(std::u16string& out, CLocaleScope& scope, const Item& item, char conversion,
                  va_list* args)
{
    switch (item.size)
    {
    // Char and Short arrive promoted to int and skip the to_chars shortcut, because "hh" or "h"
    // makes snprintf narrow them: "%hhd" with 300 prints 44.
    case Size::Char:
        return AppendPrinted(out, scope, item, "hh", conversion, va_arg(*args, int));
    case Size::Short:
        return AppendPrinted(out, scope, item, "h", conversion, va_arg(*args, int));
    case Size::Long:
        return AppendInteger(out, scope, item, "l", conversion, va_arg(*args, long));
    case Size::LongLong:
    case Size::LongDouble:
        return AppendInteger(out, scope, item, "ll", conversion, va_arg(*args, long long));
    case Size::IntMax:
        return AppendInteger(out, scope, item, "j", conversion, va_arg(*args, intmax_t));
    case Size::SizeT:
    case Size::PtrDiff:
        return AppendInteger(out, scope, item, "t", conversion, va_arg(*args, ptrdiff_t));
    default:
        return AppendInteger(out, scope, item, "", conversion, va_arg(*args, int));
    }
}

bool AppendUnsigned(std::u16string& out, CLocaleScope& scope, const Item& item, char conversion,
                    va_list* args)
{
    switch (item.size)
    {
    case Size::Char:
        return AppendPrinted(out, scope, item, "hh", conversion, va_arg(*args, unsigned));
    case Size::Short:
        return AppendPrinted(out, scope, item, "h", conversion, va_arg(*args, unsigned));
    case Size::Long:
        return AppendInteger(out, scope, item, "l", conversion, va_arg(*args, unsigned long));
    case Size::LongLong:
    case Size::LongDouble:
        return AppendInteger(out, scope, item, "ll", conversion, va_arg(*args, unsigned long long));
    case Size::IntMax:
        return AppendInteger(out, scope, item, "j", conversion, va_arg(*args, uintmax_t));
    case Size::SizeT:
    case Size::PtrDiff:
        return AppendInteger(out, scope, item, "z", conversion, va_arg(*args, size_t));
    default:
        return AppendInteger(out, scope, item, "", conversion, va_arg(*args, unsigned));
    }
}

// Reads the flags, width, precision and size prefix after a '%'.
void ParseItem(const char16_t*& p, Item& item, va_list* args)
{
    for (;; ++p)
    {
        if (*p == '-')
            item.left = true;
        else if (*p == '+')
            item.plus = true;
        else if (*p == ' ')
            item.space = true;
        else if (*p == '0')
            item.zero = true;
        else if (*p == '#')
            item.alt = true;
        else
            break;
    }
    if (*p == '*')
    {
        int width = va_arg(*args, int);
        // A negative width argument means left alignment, so -8 acts as "%-8". INT_MIN has no
        // positive counterpart in int and becomes INT_MAX.
        if (width < 0)
        {
            item.left = true;
            width = width == INT_MIN ? INT_MAX : -width;
        }
        item.width = width;
        ++p;
    }
    else
        item.width = ReadNumber(p);
    if (*p == '.')
    {
        ++p;
        if (*p == '*')
        {
            // A negative precision argument counts as none given, whereas a '.' without digits
            // reads as 0, so "%.f" prints no decimals.
            int precision = va_arg(*args, int);
            item.precision = precision < 0 ? -1 : precision;
            ++p;
        }
        else
            item.precision = ReadNumber(p);
    }
    // 'F' and 'N' (far and near pointers) are size prefixes only before a conversion.
    if ((*p == 'F' || *p == 'N') && (IsConversion(p[1]) || IsSizeStart(p[1])))
        ++p;
    switch (*p)
    {
    case 'I':
        // "%I64d" skips three characters and leaves p on 'd'. The && stops at the first mismatch,
        // so a format ending after 'I' is not read past its 0.
        if (p[1] == '6' && p[2] == '4')
        {
            item.size = Size::LongLong;
            p += 3;
        }
        else if (p[1] == '3' && p[2] == '2')
        {
            item.size = Size::Int32;
            p += 3;
        }
        else
        {
            item.size = Size::SizeT;
            ++p;
        }
        break;
    case 'h':
        item.size = p[1] == 'h' ? Size::Char : Size::Short;
        p += p[1] == 'h' ? 2 : 1;
        break;
    case 'l':
        item.size = p[1] == 'l' ? Size::LongLong : Size::Long;
        p += p[1] == 'l' ? 2 : 1;
        break;
    case 'j':
        item.size = Size::IntMax;
        ++p;
        break;
    case 'z':
        item.size = Size::SizeT;
        ++p;
        break;
    case 't':
        item.size = Size::PtrDiff;
        ++p;
        break;
    case 'L':
        item.size = Size::LongDouble;
        ++p;
        break;
    case 'w':
        item.size = Size::Wide;
        ++p;
        break;
    default:
        break;
    }
}
} // namespace

bool BKFormatInto(std::u16string& out, const char16_t* format, va_list* args)
{
    CLocaleScope scope;
    const char16_t* p = format;
    while (*p)
    {
        if (*p != '%')
        {
            const char16_t* run = p;
            while (*p && *p != '%')
                ++p;
            if (!Fits(out, static_cast<size_t>(p - run)))
                return false;
            out.append(run, static_cast<size_t>(p - run));
            continue;
        }
        ++p;
        Item item;
        ParseItem(p, item, args);
        char16_t type = *p;
        if (type == 0)
            break;
        ++p;
        bool ok = true;
        // 'c' and 's' take UTF-16 arguments unless "h" or "hh" asks for bytes; 'C' and 'S' take
        // bytes unless "l" or "w" asks for UTF-16. The caller's argument types must follow this.
        bool narrowPrefix = item.size == Size::Short || item.size == Size::Char;
        bool widePrefix = item.size == Size::Long || item.size == Size::Wide;
        switch (type)
        {
        case 'd':
        case 'i':
            ok = AppendSigned(out, scope, item, static_cast<char>(type), args);
            break;
        case 'o':
        case 'u':
        case 'x':
        case 'X':
            ok = AppendUnsigned(out, scope, item, static_cast<char>(type), args);
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            if (item.size == Size::LongDouble)
                ok = AppendPrinted(out, scope, item, "L", static_cast<char>(type),
                                   va_arg(*args, long double));
            else
                ok = AppendPrinted(out, scope, item, "", static_cast<char>(type),
                                   va_arg(*args, double));
            break;
        // Only alignment and width are carried over, since C leaves '#', '0' and a precision
        // undefined for 'p'.
        case 'p':
        {
            Item pointer;
            pointer.left = item.left;
            pointer.width = item.width;
            ok = AppendPrinted(out, scope, pointer, "", 'p', va_arg(*args, void*));
            break;
        }
        case 'c':
        case 'C':
        {
            int value = va_arg(*args, int);
            bool wide = type == 'c' ? !narrowPrefix : widePrefix;
            char16_t c = wide ? static_cast<char16_t>(value)
                              : BKDecodeByte(static_cast<unsigned char>(value));
            Item one = item;
            one.precision = -1;
            ok = AppendPadded(out, &c, 1, one);
            break;
        }
        case 's':
        case 'S':
        {
            bool wide = type == 's' ? !narrowPrefix : widePrefix;
            if (wide)
                ok = AppendText16(out, va_arg(*args, const char16_t*), item);
            else
                ok = AppendText8(out, va_arg(*args, const char*), item);
            break;
        }
        // The argument is still taken, so that the items after it read their own.
        case 'n':
            // Writing through a pointer taken from a format is not supported.
            (void)va_arg(*args, void*);
            break;
        default:
            // "%%", and any unknown conversion character, stand as they are.
            ok = Fits(out, 1);
            if (ok)
                out.push_back(type);
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

void BKString::FormatV(const char16_t* format, va_list args)
{
    if (!format)
    {
        Set(nullptr);
        return;
    }
    // The result is built apart from this string, which stays unchanged until formatting is over,
    // so an argument may point into its own text.
    std::u16string out;
    bool ok = false;
    // BKFormatInto needs a va_list*, and where va_list is an array type the parameter has decayed
    // to a pointer, so &args would have the wrong type. The copy also leaves the caller's list
    // where it was.
    va_list copy;
    va_copy(copy, args);
    try
    {
        ok = BKFormatInto(out, format, &copy);
    }
    catch (const std::exception&)
    {
        ok = false;
    }
    va_end(copy);
    if (!ok)
    {
        Set(nullptr);
        return;
    }
    // A formatted 0 character ends the text, as it ends a C string.
    size_t n = out.find(u'\0');
    SetJoined(out.data(), n == std::u16string::npos ? out.size() : n, nullptr, 0);
}

void BKString::Format(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

// Only the format is widened. The arguments follow the same rules as with a char16_t format, so
// "%s" still expects UTF-16 text and bytes need "%hs".
void BKString::Format(const char* format, ...)
{
    BKString wide(format);
    va_list args;
    va_start(args, format);
    FormatV(wide.m_pText, args);
    va_end(args);
}

BKString BKString::Formatted(const char16_t* format, ...)
{
    BKString out;
    va_list args;
    va_start(args, format);
    out.FormatV(format, args);
    va_end(args);
    return out;
}

BKString BKString::Formatted(const char* format, ...)
{
    BKString wide(format);
    BKString out;
    va_list args;
    va_start(args, format);
    out.FormatV(wide.m_pText, args);
    va_end(args);
    return out;
}

BKString BKString::FormattedV(const char16_t* format, va_list args)
{
    BKString out;
    out.FormatV(format, args);
    return out;
}

BKString BKString::FormattedV(const char* format, va_list args)
{
    BKString wide(format);
    BKString out;
    out.FormatV(wide.m_pText, args);
    return out;
}

// "%.2f mm" counts one conversion and is accepted; "100%%" counts none and "%f-%f" counts two, so
// both are refused, as is a null format.
bool BKIsSingleNumberFormat(const char16_t* format)
{
    if (!format)
        return false;
    int conversions = 0;
    for (const char16_t* p = format; *p; ++p)
    {
        if (*p != u'%')
            continue;
        ++p;
        if (*p == u'%')
            continue;
        while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0')
            ++p;
        while (*p >= u'0' && *p <= u'9')
            ++p;
        if (*p == u'.')
            for (++p; *p >= u'0' && *p <= u'9'; ++p)
            {
            }
        if (*p == u'l')
            ++p;
        // A '*' and the integer and text conversions are not in this list. A format that ends
        // inside an item returns here too, before the loop's ++p could step over the terminating
        // 0.
        if (!*p || std::u16string_view(u"eEfFgGaA").find(*p) == std::u16string_view::npos)
            return false;
        ++conversions;
    }
    return conversions == 1;
}
