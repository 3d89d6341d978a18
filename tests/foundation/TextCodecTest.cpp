#include "BKOTextCodec.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

namespace
{
std::u16string Decode(const std::string& bytes)
{
    std::u16string out(bytes.size(), u'\0');
    out.resize(BKDecode8Bit(bytes.data(), bytes.size(), out.data()));
    return out;
}

TEST(TextCodec, Utf8Validity)
{
    struct Case
    {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"ascii \x7f", true},
        {"\xc3\xa4", true},
        {"\xe2\x82\xac", true},
        {"\xf0\x9f\x98\x80", true},
        {"\xf4\x8f\xbf\xbf", true},
        {std::string("a\0b", 3), true},
        {"\xc3", false},             // cut short
        {"\xe2\x82", false},         // cut short
        {"\x80", false},             // lone continuation byte
        {"\xc0\xaf", false},         // overlong '/'
        {"\xe0\x80\xaf", false},     // overlong
        {"\xf0\x80\x80\xaf", false}, // overlong
        {"\xed\xa0\x80", false},     // encoded surrogate
        {"\xf4\x90\x80\x80", false}, // beyond U+10FFFF
        {"\xf5\x80\x80\x80", false},
        {"\xff", false},
        {"\xc3\x28", false}, // continuation missing
    };
    for (const Case& c : cases)
        EXPECT_EQ(BKIsValidUTF8(c.bytes.data(), c.bytes.size()), c.valid)
            << "case " << (&c - cases);
}

TEST(TextCodec, DecodesUtf8ElseWindows1252)
{
    struct Case
    {
        std::string bytes;
        std::u16string expected;
    } cases[] = {
        {"abc", u"abc"},
        {"\xc3\xa4\xc3\x9f", u"\u00e4\u00df"},
        {"\xe2\x82\xac", u"\u20ac"},
        {"\xf0\x9f\x98\x80!", u"\U0001F600!"},
        {"\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
        // One bad byte makes the whole text Windows-1252.
        {"\xc3\xa4 \xe4", u"\u00c3\u00a4 \u00e4"},
        {"\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8e",
         u"\u20ac\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u017d"},
        {"\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9a\x9b\x9c\x9e\x9f",
         u"\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u017e"
         u"\u0178"},
        // The five bytes Windows-1252 leaves undefined keep their C1 code points.
        {"\x81\x8d\x8f\x90\x9d", u"\u0081\u008d\u008f\u0090\u009d"},
        {"\xa0\xff", u"\u00a0\u00ff"},
        {"\xed\xa0\x80", u"\u00ed\u00a0\u20ac"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.bytes), c.expected) << "case " << (&c - cases);

    EXPECT_EQ(BKDecodeByte('A'), u'A');
    EXPECT_EQ(BKDecodeByte(0x80), u'\u20ac');
    EXPECT_EQ(BKDecodeByte(0x9d), u'\u009d');
    EXPECT_EQ(BKDecodeByte(0xe9), u'\u00e9');
}

TEST(TextCodec, EncodesUtf8AndRejectsLoneSurrogates)
{
    struct Case
    {
        std::u16string text;
        bool ok;
        std::string bytes;
    } cases[] = {
        {u"", true, ""},
        {u"a\u007f", true, "a\x7f"},
        {u"\u0080\u07ff", true, "\xc2\x80\xdf\xbf"},
        {u"\u0800\uffff", true, "\xe0\xa0\x80\xef\xbf\xbf"},
        {u"\U00010000\U0010FFFF", true, "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf"},
        {std::u16string(1, u'\xd800'), false, ""},
        {std::u16string(1, u'\xdc00'), false, ""},
        {std::u16string(u"a") + u'\xd800' + u"b", false, ""},
        {std::u16string(1, u'\xdc00') + u'\xd800', false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        size_t n = 12345;
        ASSERT_EQ(BKUTF8Length(c.text.data(), c.text.size(), &n), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(n, c.bytes.size());
        std::string out(n, '\0');
        EXPECT_EQ(BKEncodeUTF8(c.text.data(), c.text.size(), out.data()), n);
        EXPECT_EQ(out, c.bytes);
        EXPECT_EQ(Decode(out), c.text);
    }
}

// Any bytes a system gives as a name come back the same; the bytes that are no UTF-8 stand
// as lone surrogates between the UTF-8 text around them.
TEST(TextCodec, FileNamesKeepTheSystemsBytes)
{
    const std::u16string escaped = u"h" + std::u16string(1, u'\xdce9') + u".jrf";
    struct Case
    {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"plain.jrf", u"plain.jrf"},
        {"\xc3\xa4\xf0\x9f\x98\x80", u"\u00e4\U0001F600"},
        {"h\xe9.jrf", escaped},
        // A cut sequence and a lone continuation byte, each byte on its own.
        {"\xc3", std::u16string(1, u'\xdcc3')},
        {"\xe2\x82!", std::u16string(u"\xdce2\xdc82") + u"!"},
        {"\xed\xa0\x80", std::u16string(u"\xdced\xdca0\xdc80")},
        {"\xff\xc3\xa4", std::u16string(1, u'\xdcff') + u"\u00e4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        std::u16string text(c.bytes.size(), u'\0');
        text.resize(BKDecodeFileName(c.bytes.data(), c.bytes.size(), text.data()));
        EXPECT_EQ(text, c.text);
        std::string bytes;
        ASSERT_TRUE(BKEncodeFileName(text.data(), text.size(), bytes));
        EXPECT_EQ(bytes, c.bytes);
    }
    // Other lone surrogates name no bytes.
    std::string bytes;
    for (const std::u16string& text : {std::u16string(1, u'\xd800'), std::u16string(1, u'\xdc7f'),
                                       std::u16string(u"a\xdce9") + u'\xdbff'})
        EXPECT_FALSE(BKEncodeFileName(text.data(), text.size(), bytes));
}

TEST(TextCodec, CharacterClassesAndCaseIgnoreTheProcessLocale)
{
    // The process locale is C here; the results must still be the Unicode ones.
    std::string previous = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    struct Case
    {
        char16_t c;
        bool space;
        bool control;
        char16_t upper;
        char16_t lower;
    } cases[] = {
        {u' ', true, false, u' ', u' '},
        {u'\t', true, true, u'\t', u'\t'},
        {u'\n', true, true, u'\n', u'\n'},
        {u'\v', true, true, u'\v', u'\v'},
        {u'\x01', false, true, u'\x01', u'\x01'},
        {u'\x7f', false, true, u'\x7f', u'\x7f'},
        {u'a', false, false, u'A', u'a'},
        {u'Z', false, false, u'Z', u'z'},
        {u'\u0085', false, true, u'\u0085', u'\u0085'},
        {u'\u00a0', false, false, u'\u00a0', u'\u00a0'},
        {u'\u00e4', false, false, u'\u00c4', u'\u00e4'},
        {u'\u00c4', false, false, u'\u00c4', u'\u00e4'},
        {u'\u00ff', false, false, u'\u0178', u'\u00ff'},
        {u'\u0416', false, false, u'\u0416', u'\u0436'},
        {u'\u03c9', false, false, u'\u03a9', u'\u03c9'},
        {u'\u3000', true, false, u'\u3000', u'\u3000'},
        {u'\u2028', true, true, u'\u2028', u'\u2028'},
        {u'\xd800', false, false, u'\xd800', u'\xd800'},
        {u'\xdfff', false, false, u'\xdfff', u'\xdfff'},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(c.c));
        EXPECT_EQ(BKIsSpace(c.c), c.space);
        EXPECT_EQ(BKIsControl(c.c), c.control);
        EXPECT_EQ(BKToUpper(c.c), c.upper);
        EXPECT_EQ(BKToLower(c.c), c.lower);
    }
    std::setlocale(LC_ALL, previous.c_str());
}
} // namespace
