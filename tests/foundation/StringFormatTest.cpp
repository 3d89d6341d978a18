/*
 * Checks the printf-style formatting of BKString by building tables of finished results and
 * comparing them with expected UTF-16 texts. The formatting calls run while a table is being
 * initialised, and ExpectCases afterwards checks both the content and the exact buffer size. In
 * wide and narrow formats alike, %s reads UTF-16 text and %S reads 8-bit text, so arguments must
 * be chosen by the conversion and not by the type of the format. The Via helpers take the same
 * kind of arguments through the va_list entry points. The expected results for %ld assume a 64-bit
 * long.
 */
#include "BKOString.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

namespace
{
// Holds the formatted string by value, so it stays alive until the comparison. The expected text
// is a std::u16string and not a pointer because some tests compute it, for instance one of 100002
// characters.
struct Case
{
    const char* name;
    BKString value;
    std::u16string expected;
};

// Capacity must be length plus one, so a result has room for its text and terminator and nothing
// more. This also separates an empty result from a null one: empty needs capacity 1, while a null
// string has 0 and fails.
void ExpectCases(const Case* cases, size_t n)
{
    for (size_t i = 0; i < n; ++i)
    {
        const Case& c = cases[i];
        EXPECT_EQ(std::u16string(c.value.GetText()), c.expected) << c.name;
        EXPECT_EQ(c.value.GetCapacity(), c.value.GetLength() + 1) << c.name;
    }
}

// Deduces the row count from the array, so rows can be added without keeping a number in step. The
// call with two arguments selects the pointer overload and does not recurse.
template <size_t N> void ExpectCases(const Case (&cases)[N])
{
    ExpectCases(cases, N);
}

// The result is stored before va_end because va_end must run in the function that called va_start.
// The list is handed on once only, since its state is indeterminate after the callee has read from
// it.
BKString ViaWideV(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    BKString out = BKString::FormattedV(format, args);
    va_end(args);
    return out;
}

BKString ViaNarrowV(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    BKString out = BKString::FormattedV(format, args);
    va_end(args);
    return out;
}

BKString ViaMemberV(const char16_t* format, ...)
{
    // Starts with other text, so the test shows that FormatV replaces the content and does not
    // append to it.
    BKString out(u"previous");
    va_list args;
    va_start(args, format);
    out.FormatV(format, args);
    va_end(args);
    return out;
}

// The less obvious rules are these: zero padding goes after the sign, so -7 in %05d gives -0007;
// precision 0 prints nothing for the value 0; and a negative star width means left-justified, so
// -4 with value 1 gives "1" and three spaces.
TEST(StringFormat, IntegersWithFlagsWidthsAndPrecisions)
{
    Case cases[] = {
        {"widths", BKString::Formatted(u"%5d|%-5d|%05d|%+d|% d", 42, 42, 42, 42, 42),
         u"   42|42   |00042|+42| 42"},
        {"negative", BKString::Formatted(u"%d|%5d|%05d", -7, -7, -7), u"-7|   -7|-0007"},
        {"bases", BKString::Formatted(u"%x %X %#x %o %#o %u", 255, 255, 255, 255, 255, 255u),
         u"ff FF 0xff 377 0377 255"},
        {"precision", BKString::Formatted(u"%.3d|%6.3d|%.0d|", 7, 7, 0), u"007|   007||"},
        {"star", BKString::Formatted(u"[%*d][%*d][%.*d]", 4, 1, -4, 1, 3, 5), u"[   1][1   ][005]"},
        {"limits", BKString::Formatted(u"%d %d %u", INT_MIN, INT_MAX, UINT_MAX),
         u"-2147483648 2147483647 4294967295"},
    };
    ExpectCases(cases);
}

// Short prefixes cut the value down: 70000 - 65536 = 4464 for %hd and 300 - 256 = 44 for %hhd. The
// row with a 64-bit item followed by others checks that the whole argument is consumed, as the
// later ones would otherwise be misread. N and F are skipped as prefixes, but F with no conversion
// after it is itself the floating-point conversion.
TEST(StringFormat, SizePrefixesTakeThePlatformTypes)
{
    // Minus 2 to the 40th has only zeros in its low 32 bits, so reading it as a 32-bit value would
    // print 0.
    const long long big = -(1LL << 40);
    Case cases[] = {
        {"I64d", BKString::Formatted(u"%I64d", big), u"-1099511627776"},
        {"I64u", BKString::Formatted(u"%I64u", UINT64_MAX), u"18446744073709551615"},
        {"I64x", BKString::Formatted(u"%I64X", 0x1234567890ABCDEFULL), u"1234567890ABCDEF"},
        {"lld", BKString::Formatted(u"%lld|%llu", LLONG_MIN, ULLONG_MAX),
         u"-9223372036854775808|18446744073709551615"},
        {"ld", BKString::Formatted(u"%ld|%lx", LONG_MAX, 0xFFFFFFFFFFUL),
         u"9223372036854775807|ffffffffff"},
        {"I32d", BKString::Formatted(u"%I32d", -3), u"-3"},
        {"h", BKString::Formatted(u"%hd|%hu|%hhd|%hhu", 70000, 65537, 300, 257), u"4464|1|44|1"},
        {"j z t",
         BKString::Formatted(u"%jd|%zu|%td|%Iu", INTMAX_MIN, SIZE_MAX, ptrdiff_t(-5), size_t(9)),
         u"-9223372036854775808|18446744073709551615|-5|9"},
        {"after a 64-bit item", BKString::Formatted(u"%I64d %d %s", 1LL << 33, 5, u"x"),
         u"8589934592 5 x"},
        {"ignored F N", BKString::Formatted(u"%Nd|%Fs|%F", 4, u"far", 1.5), u"4|far|1.500000"},
    };
    ExpectCases(cases);
}

// Exact ties go to the even digit: 0.25 with one decimal gives 0.2, and 2.5 with none gives +2.
// The product of the two long doubles is 1e600, beyond the range of double, so it must not be
// narrowed on the way.
TEST(StringFormat, FloatingPoint)
{
    Case cases[] = {
        {"5.2f of 1e30", BKString::Formatted(u"%5.2f", 1e30),
         u"1000000000000000019884624838656.00"},
        {"f", BKString::Formatted(u"%f|%.1f|%8.3f|%-8.2f|%+.0f", 1.5, 0.25, 3.14159, 2.5, 2.5),
         u"1.500000|0.2|   3.142|2.50    |+2"},
        {"e", BKString::Formatted(u"%e|%.2E", 12345.678, 0.000123), u"1.234568e+04|1.23E-04"},
        {"g", BKString::Formatted(u"%g|%g|%g|%G|%#g", 0.5, 100000.0, 1e6, 1e-10, 1.0),
         u"0.5|100000|1e+06|1E-10|1.00000"},
        {"a", BKString::Formatted(u"%a|%A", 1.0, 0.5), u"0x1p+0|0X1P-1"},
        {"long double", BKString::Formatted(u"%Lf|%.2Le", 1.5L, 1e300L * 1e300L),
         u"1.500000|1.00e+600"},
        {"float argument", BKString::Formatted(u"%g", 0.1f), u"0.1"},
        {"special", BKString::Formatted(u"%f|%e", HUGE_VAL, -HUGE_VAL), u"inf|-inf"},
        {"star precision", BKString::Formatted(u"%.*f|%*.*f", 2, 1.0, 6, 1, 2.25), u"1.00|   2.2"},
    };
    ExpectCases(cases);
}

// Null pointers print as (null), and precision and width treat that like ordinary text: %.3s gives
// "(nu". Precision never splits a surrogate pair, so two units of "a" plus an emoji yield only
// "a". For %S it counts decoded characters and not bytes. A zero passed to %c ends the result
// there, and the "de" after it is lost.
TEST(StringFormat, TextAndCharacters)
{
    // Typed variables make the variadic call pass a pointer of the kind that the conversion reads.
    const char16_t* nullWide = nullptr;
    const char* nullNarrow = nullptr;
    Case cases[] = {
        {"s width precision", BKString::Formatted(u"%10.3s|%-6s|%.0s|", u"abcdef", u"ab", u"x"),
         u"       abc|ab    ||"},
        {"s null",
         BKString::Formatted(u"%s|%.3s|%8s|%-7S|", nullWide, nullWide, nullWide, nullNarrow),
         u"(null)|(nu|  (null)|(null) |"},
        {"S utf-8", BKString::Formatted(u"%S", "n\xc3\xa4he \xe2\x82\xac"), u"n\u00e4he \u20ac"},
        {"S windows-1252", BKString::Formatted(u"%S", "n\xe4he \x80"), u"n\u00e4he \u20ac"},
        {"S width", BKString::Formatted(u"[%5S][%-4.2S]", "\xc3\xa4", "abc"),
         u"[    \u00e4][ab  ]"},
        {"prefixes for s",
         BKString::Formatted(u"%hs|%ls|%ws|%lS|%hS|%wS", "a", u"b", u"c", u"d", "e", u"f"),
         u"a|b|c|d|e|f"},
        {"c and C",
         BKString::Formatted(u"%c%C%hc%lc%lC%wc%hC", u'\u00e4', 'b', 'c', u'\u20ac', u'E', u'F',
                             '\xe4'),
         u"\u00e4bc\u20acEF\u00e4"},
        {"c width", BKString::Formatted(u"[%3c][%-3C]", u'x', 'y'), u"[  x][y  ]"},
        {"C windows-1252", BKString::Formatted(u"%C", '\x80'), u"\u20ac"},
        {"surrogate pair kept whole",
         BKString::Formatted(u"%.2s|%.3s", u"a\U0001F600", u"a\U0001F600"), u"a|a\U0001F600"},
        {"S precision counts characters",
         BKString::Formatted(u"%.1S|%.1S|%.2S", "\xc3\xbc\xc3\xbc", "\xe2\x82\xac\xe2\x82\xac",
                             "ab\xfc"),
         u"\u00fc|\u20ac|ab"},
        {"zero character ends the text", BKString::Formatted(u"ab%cde", 0), u"ab"},
    };
    ExpectCases(cases);
}

// An incomplete item at the end of the format disappears without output. An unknown conversion
// prints its letter and takes no argument, so in "%y%d" the 5 goes to %d. In contrast %n does take
// its pointer, which keeps the following arguments aligned, but writes nothing through it.
TEST(StringFormat, SpecialSequences)
{
    int untouched = 1234;
    Case cases[] = {
        {"percent", BKString::Formatted(u"100%% sure %5%"), u"100% sure %"},
        {"trailing percent", BKString::Formatted(u"100%"), u"100"},
        {"trailing conversion", BKString::Formatted(u"a%-5"), u"a"},
        {"trailing precision", BKString::Formatted(u"a%5.2"), u"a"},
        {"trailing prefix", BKString::Formatted(u"a%I64"), u"a"},
        {"unknown conversion", BKString::Formatted(u"%y%d|%5k", 5), u"y5|k"},
        {"n consumes", BKString::Formatted(u"a%nb%d", &untouched, 3), u"ab3"},
        {"pointer", BKString::Formatted(u"%p", reinterpret_cast<void*>(0x1234)), u"0x1234"},
        {"empty format", BKString::Formatted(u""), u""},
        {"error location", BKString::Formatted("%%%s\n%s\n%d", u"Open", u"file.jrf", 12),
         u"%Open\nfile.jrf\n12"},
    };
    ExpectCases(cases);
    EXPECT_EQ(untouched, 1234);

    // A null format gives a null string with capacity 0, unlike the empty format in the table,
    // whose result has capacity 1. The casts choose between the wide and narrow overloads.
    BKString null = BKString::Formatted(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(null.GetCapacity(), 0);
    BKString narrowNull = BKString::Formatted(static_cast<const char*>(nullptr));
    EXPECT_EQ(narrowNull.GetCapacity(), 0);
}

TEST(StringFormat, NarrowFormatsReadArgumentsLikeWideFormats)
{
    Case cases[] = {
        {"s S c C",
         BKString::Formatted("%s|%S|%c|%C|%d", u"w\u00e4", "n\xc3\xa4", u'\u20ac', 'y', 3),
         u"w\u00e4|n\u00e4|\u20ac|y|3"},
        {"utf-8 format", BKString::Formatted("gr\xc3\xbcn %d", 1), u"gr\u00fcn 1"},
        {"windows-1252 format", BKString::Formatted("gr\xfcn %s", u"x"), u"gr\u00fcn x"},
        {"narrow V", ViaNarrowV("%s-%I64d-%.2f", u"v", 1LL << 40, 0.125), u"v-1099511627776-0.12"},
        {"wide V", ViaWideV(u"%S+%ld", "w", 1L << 40), u"w+1099511627776"},
        {"member V", ViaMemberV(u"%c%c", u'o', u'k'), u"ok"},
    };
    ExpectCases(cases);

    BKString s;
    s.Format("%d%%", 50);
    EXPECT_EQ(std::u16string(s.GetText()), u"50%");
    // The argument points into the string that is being overwritten, so the new text must be
    // complete before the old buffer goes. The percent sign in the argument is copied as text and
    // not read as a format item.
    s.Format(u"[%s]", s.GetText());
    EXPECT_EQ(std::u16string(s.GetText()), u"[50%]");
    EXPECT_EQ(s.GetCapacity(), 6);
}

// Covers output far longer than a small fixed buffer would hold, through text, precision and
// width. For example, width 1000 for the value 7 gives 999 spaces and one digit, and width 100005
// puts 5 spaces before 100000 characters.
TEST(StringFormat, OutputIsNeverCutShort)
{
    std::u16string longText(100000, u'q');
    std::u16string expectedLong = u"<" + longText + u">";
    std::u16string wide400 = u"1." + std::u16string(400, u'0');
    std::u16string padded = std::u16string(999, u' ') + u"7";
    std::u16string many;
    for (int i = 0; i < 3; ++i)
        many += u"1.234560e+300 " + longText.substr(0, 50) + u" ";
    BKString fifty(longText.substr(0, 50).c_str());
    Case cases[] = {
        {"long text", BKString::Formatted(u"<%s>", longText.c_str()), expectedLong},
        {"long precision", BKString::Formatted(u"%.400f", 1.0), wide400},
        {"wide field", BKString::Formatted(u"%1000d", 7), padded},
        {"long text field", BKString::Formatted(u"%100005s", longText.c_str()),
         u"     " + longText},
        {"several items",
         BKString::Formatted(u"%e %s %e %s %e %s ", 1.23456e300, fifty.GetText(), 1.23456e300,
                             fifty.GetText(), 1.23456e300, fifty.GetText()),
         many},
    };
    ExpectCases(cases);
}
// Lengths are int: output that cannot be held fails as an allocation failure would.
TEST(StringFormat, OutputBeyondIntRangeGivesANullString)
{
    // Width 2147483647 is INT_MAX, so with the terminator the size no longer fits an int. INT_MIN
    // as a star width asks for left justification, yet its magnitude cannot be held in an int. In
    // the last item the written width alone is already too large.
    BKString cases[] = {
        BKString::Formatted(u"%2147483647d", 1),       BKString::Formatted(u"%.2147483647f", 1.0),
        BKString::Formatted(u"%2147483647s", u"x"),    BKString::Formatted(u"%*c", INT_MIN, u'x'),
        BKString::Formatted(u"%99999999999999C", 'x'),
    };
    for (const BKString& s : cases)
        EXPECT_EQ(s.GetCapacity(), 0) << "case " << (&s - cases);
}
} // namespace
