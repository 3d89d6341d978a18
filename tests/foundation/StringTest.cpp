/*
 * Checks the behaviour of BKString outside its formatting: construction, capacity, comparison,
 * search, editing, number conversion, tokens and 8-bit text. Most tests run a table of rows
 * through Make, where nullptr stands for a null string, and compare through Text, which reads null
 * and empty alike; IsNull is added where the difference counts. Two rules recur throughout: a null
 * string has capacity 0 while an empty one has a buffer, and the token and word functions move a
 * cursor kept in the string, so the order of those calls matters.
 */
#include "BKOString.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Test texts: nullptr stands for a null string.
BKString Make(const char16_t* text)
{
    // The default constructor gives the null string, whereas u"" goes through the text constructor
    // and gives an empty one with a buffer. Tables rely on this to test both.
    return text ? BKString(text) : BKString();
}

// Makes a std::u16string so that EXPECT_EQ compares characters and not addresses. A null string
// comes out as empty text, so this alone cannot show whether a result was null.
std::u16string Text(const BKString& s)
{
    return s.GetText();
}

// Only a null text has no buffer.
bool IsNull(const BKString& s)
{
    // GetText cannot serve for this test, because it returns a readable empty text for a null
    // string too. An empty string has capacity 1 for its terminator.
    return s.GetCapacity() == 0;
}

// ---- construction, null and empty, capacity

TEST(StringBasics, DefaultStringIsNullButReadsAsEmpty)
{
    BKString null;
    BKString empty("");
    EXPECT_TRUE(null.IsEmpty());
    ASSERT_NE(null.GetText(), nullptr);
    EXPECT_EQ(null.GetText()[0], u'\0');
    EXPECT_EQ(null.GetLength(), 0);
    EXPECT_EQ(null.GetCapacity(), 0);
    // Here null and empty do differ: the null string has no 8-bit text at all, while the empty one
    // returns "".
    EXPECT_EQ(null.GetAscii(), nullptr);

    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetCapacity(), 1);
    ASSERT_NE(empty.GetAscii(), nullptr);
    EXPECT_STREQ(empty.GetAscii(), "");

    // Null and empty are unequal and Compare orders null first, yet neither < nor > holds between
    // them. Equality must therefore not be concluded from both order operators being false.
    EXPECT_FALSE(null == empty);
    EXPECT_TRUE(null != empty);
    EXPECT_EQ(null.Compare(empty), -1);
    EXPECT_EQ(empty.Compare(null), 1);
    EXPECT_FALSE(null < empty);
    EXPECT_FALSE(empty < null);
    EXPECT_FALSE(null > empty);
    // Comparing with a null pointer asks whether the string is null, so an empty string answers
    // false. The cast selects the pointer overload.
    EXPECT_TRUE(null == static_cast<const char16_t*>(nullptr));
    EXPECT_FALSE(empty == static_cast<const char16_t*>(nullptr));
    EXPECT_TRUE(empty == u"");
}

// Capacity follows the count and not the copied text: "ab" with count 5 gets capacity 6. Count -1
// takes the whole text. A zero inside the source ends the copy early, so "a\0bc" with count 4
// yields "a" but still capacity 5.
TEST(StringBasics, SetCopiesAtMostCountAndAllocatesCountPlusOne)
{
    struct Case
    {
        const char16_t* text;
        int count;
        const char16_t* expected;
        int capacity;
    } cases[] = {
        {u"abc", 2, u"ab", 3}, {u"ab", 5, u"ab", 6}, {u"abc", -1, u"abc", 4},
        {u"", -1, u"", 1},     {u"abc", 0, u"", 1},  {u"a\0bc", 4, u"a", 5},
    };
    for (const Case& c : cases)
    {
        BKString s(u"previous text");
        s.Set(c.text, c.count);
        EXPECT_EQ(Text(s), c.expected) << "count " << c.count;
        EXPECT_EQ(s.GetLength(), static_cast<int>(std::u16string(c.expected).size()));
        EXPECT_EQ(s.GetCapacity(), c.capacity);
    }
}

TEST(StringBasics, SetFromOwnBufferAndFromNull)
{
    BKString s(u"abcdef");
    // The source lies inside the buffer that is being replaced, so it has to be copied before that
    // buffer is released. Starting at index 2 and taking 3 units gives "cde" with capacity 4.
    s.Set(s.GetText() + 2, 3);
    EXPECT_EQ(Text(s), u"cde");
    EXPECT_EQ(s.GetCapacity(), 4);

    s.Set(nullptr);
    EXPECT_TRUE(IsNull(s));
    EXPECT_EQ(s.GetCapacity(), 0);
    EXPECT_EQ(s.GetLength(), 0);

    // A count whose buffer size overflows int fails like an allocation.
    BKString big(u"abc");
    // INT_MAX units plus a terminator exceed int. The string ends up null and does not keep its
    // previous "abc".
    big.Set(u"abc", INT_MAX);
    EXPECT_TRUE(IsNull(big));
}

TEST(StringBasics, SetCapacity)
{
    BKString s(u"abcdef");
    // Sizes below 1 are refused and leave the text alone, since there would be no room even for a
    // terminator.
    EXPECT_FALSE(s.SetCapacity(0));
    EXPECT_FALSE(s.SetCapacity(-5));
    EXPECT_EQ(Text(s), u"abcdef");
    EXPECT_TRUE(s.SetCapacity(7));
    EXPECT_EQ(s.GetCapacity(), 7);

    // Shrinking cuts the text to fit: capacity 3 leaves two units and the terminator, so "abcdef"
    // becomes "ab".
    EXPECT_TRUE(s.SetCapacity(3));
    EXPECT_EQ(Text(s), u"ab");
    EXPECT_EQ(s.GetLength(), 2);
    EXPECT_EQ(s.GetCapacity(), 3);

    BKString null;
    // Giving a null string a buffer turns it into an empty one, so it then equals u"".
    EXPECT_TRUE(null.SetCapacity(4));
    EXPECT_EQ(null.GetCapacity(), 4);
    EXPECT_TRUE(null == u"");
}

// Reserving room first makes repeated appends keep the same buffer, and pointers from GetText stay
// valid meanwhile. Ten pieces of five units use 50 of the 100 reserved.
TEST(StringBasics, AppendIntoSpareCapacityDoesNotReallocate)
{
    BKString s(u"");
    ASSERT_TRUE(s.SetCapacity(100));
    const char16_t* buffer = s.GetText();
    BKString piece(u"abcde");
    for (int i = 0; i < 10; ++i)
        s += piece;
    EXPECT_EQ(s.GetLength(), 50);
    EXPECT_EQ(s.GetCapacity(), 100);
    EXPECT_EQ(s.GetText(), buffer);

    // Once the spare room is used up the string is set to the exact concatenation.
    BKString big(std::u16string(49, u'x').c_str());
    // 50 + 49 = 99 units plus the terminator fill the capacity of 100 exactly, so this append
    // still fits.
    s += big;
    EXPECT_EQ(s.GetLength(), 99);
    EXPECT_EQ(s.GetCapacity(), 100);
    // Five more units no longer fit. The new capacity is exactly 104 + 1 and not a doubled size,
    // so a loop without reserved room may allocate on each append.
    s += piece;
    EXPECT_EQ(s.GetLength(), 104);
    EXPECT_EQ(s.GetCapacity(), 105);
}

TEST(StringBasics, DirectWritesAndRelease)
{
    BKString s(u"abcdef");
    char16_t* buffer = s.GetBuffer();
    // A zero written directly shortens the text at once, as GetLength follows the terminator. The
    // capacity stays 7 until ReleaseBuffer reduces it to the text's own 3 + 1.
    buffer[3] = 0;
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(s.GetCapacity(), 7);
    s.ReleaseBuffer();
    EXPECT_EQ(Text(s), u"abc");
    EXPECT_EQ(s.GetCapacity(), 4);

    BKString t(u"abcdef");
    // Truncate gives up the spare room as well. The later append of "!" ends with capacity 4,
    // where a kept buffer would still show 7.
    t.Truncate(2);
    EXPECT_EQ(t.GetLength(), 2);
    t.SetAt(0, u'X');
    EXPECT_EQ(Text(t), u"Xb");
    t += BKString(u"!");
    EXPECT_EQ(Text(t), u"Xb!");
    EXPECT_EQ(t.GetCapacity(), 4);

    // Out-of-range writes are refused rather than corrupting memory.
    BKString u(u"ab");
    // Valid indices run from 0 to length - 1. Index 2 in "ab" is the terminator, and overwriting
    // it would leave the text without an end, so it is refused like -1 and 100.
    u.SetAt(-1, u'x');
    u.SetAt(2, u'x');
    u.SetAt(100, u'x');
    EXPECT_EQ(Text(u), u"ab");
    BKString null;
    null.Truncate(0);
    EXPECT_TRUE(IsNull(null));
}

TEST(StringBasics, CopyAndMoveResetTheCursor)
{
    BKString s(u"a b c");
    // GetFirstWord moves the cursor behind "a", and GetRemainder returns what follows it. Neither
    // copying nor assigning takes the cursor along, so the target reads from its beginning even
    // when it had been partly read itself.
    s.GetFirstWord();
    ASSERT_EQ(Text(s.GetRemainder()), u"b c");

    BKString copy(s);
    EXPECT_EQ(Text(copy.GetRemainder()), u"a b c");

    BKString assigned(u"x y");
    assigned.GetFirstWord();
    assigned = s;
    EXPECT_EQ(Text(assigned.GetRemainder()), u"a b c");
    assigned.GetFirstWord();
    assigned = u"p q";
    EXPECT_EQ(Text(assigned.GetRemainder()), u"p q");

    BKString source(u"moved");
    // Fetching the 8-bit text and a word first gives the source extra state. After the move its
    // GetAscii must return nullptr and not the earlier bytes, and the new string must start with a
    // fresh cursor.
    source.GetAscii();
    source.GetFirstWord();
    BKString moved(std::move(source));
    EXPECT_EQ(Text(moved), u"moved");
    EXPECT_EQ(Text(moved.GetRemainder()), u"moved");
    // Reading the source after the move is deliberate: a moved-from string is expected to be null
    // and not merely unspecified.
    EXPECT_TRUE(IsNull(source));
    EXPECT_EQ(source.GetAscii(), nullptr);

    BKString target(u"old");
    target = std::move(moved);
    EXPECT_EQ(Text(target), u"moved");
    EXPECT_TRUE(IsNull(moved));

    // The braces matter, because with parentheses this line would declare a function.
    BKString nullCopy{BKString()};
    EXPECT_TRUE(IsNull(nullCopy));
    target = BKString();
    EXPECT_TRUE(IsNull(target));
}

// Null and empty count as blank. Only space, tab, carriage return and line feed are blank here;
// vertical tab and the ideographic space U+3000 are not, although Trim does remove U+3000.
TEST(StringBasics, IsBlank)
{
    struct Case
    {
        const char16_t* text;
        bool blank;
    } cases[] = {{nullptr, true}, {u"", true},    {u" \t\r\n", true},
                 {u" x ", false}, {u"\v", false}, {u"\x3000", false}};
    for (const Case& c : cases)
        EXPECT_EQ(Make(c.text).IsBlank(), c.blank) << (c.text ? "text" : "null");
}

// ---- comparison

TEST(StringCompare, CompareAndCompareNoCase)
{
    // Count -1 compares everything and 0 compares nothing, so it reports equality. In the first
    // row 'a' (97) sorts after 'A' (65), giving 1, but without case the difference lies in the
    // last letter, c before D, giving -1. A text that is a prefix of the other sorts first.
    struct Case
    {
        const char16_t* a;
        const char16_t* b;
        int count;
        int compare;
        int noCase;
    } cases[] = {
        {u"abc", u"ABD", -1, 1, -1},
        {u"abc", u"ABC", -1, 1, 0},
        {u"ab", u"abc", -1, -1, -1},
        {u"abc", u"ab", -1, 1, 1},
        {u"abc", u"abc", -1, 0, 0},
        {nullptr, nullptr, -1, 0, 0},
        {nullptr, u"", -1, -1, -1},
        {u"", nullptr, -1, 1, 1},
        {u"", u"", -1, 0, 0},
        {u"abcd", u"abcx", 3, 0, 0},
        {u"abcd", u"abcx", 4, -1, -1},
        {u"ab", u"abc", 2, 0, 0},
        {u"ab", u"abc", 3, -1, -1},
        {u"abc", u"xyz", 0, 0, 0},
        // Unsigned unit order: a non-ASCII letter sorts after 'z'.
        {u"\u00e9", u"z", -1, 1, 1},
        {u"\uffff", u"a", -1, 1, 1},
        // Case mapping beyond ASCII does not depend on the process locale.
        {u"\u00e4b\u00df", u"\u00c4B\u00df", -1, 1, 0},
        {u"\u0436", u"\u0416", -1, 1, 0},
    };
    for (const Case& c : cases)
    {
        BKString a = Make(c.a), b = Make(c.b);
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        int compare = a.Compare(b, c.count);
        // Reduces the result to -1, 0 or 1, so only the sign of Compare is checked here.
        // CompareNoCase is held to the exact values.
        EXPECT_EQ((compare > 0) - (compare < 0), c.compare);
        EXPECT_EQ(a.CompareNoCase(b, c.count), c.noCase);
    }
}

TEST(StringCompare, Operators)
{
    struct Case
    {
        const char16_t* a;
        const char16_t* b;
        bool less;
        bool greater;
        bool equal;
    } cases[] = {
        {nullptr, nullptr, false, false, true}, {u"", u"", false, false, true},
        {nullptr, u"a", true, false, false},    {u"a", u"", false, true, false},
        {u"a", u"b", true, false, false},       {u"b", u"a", false, true, false},
        {u"ab", u"a", false, true, false},      {u"a", u"a", false, false, true},
        {u"Z", u"a", true, false, false},       {u"\u00e9", u"z", false, true, false},
    };
    for (const Case& c : cases)
    {
        BKString a = Make(c.a), b = Make(c.b);
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(a < b, c.less);
        EXPECT_EQ(a > b, c.greater);
        EXPECT_EQ(a == b, c.equal);
        EXPECT_EQ(a != b, !c.equal);
        // These use the overloads taking a raw pointer, which may be nullptr here, and must agree
        // with the comparison of two strings.
        EXPECT_EQ(a == c.b, c.equal);
        EXPECT_EQ(a != c.b, !c.equal);
    }
}

// ---- search

TEST(StringSearch, FindSubstring)
{
    // A backward search with start -1 begins at the end. Start 3 looks for a match beginning at or
    // before index 3, so in "abcabc" the "bc" at 4 is passed over and 1 is returned. A start equal
    // to the length, or a negative one going forward, finds nothing. Empty and null search texts
    // are never found.
    struct Case
    {
        const char16_t* text;
        const char16_t* sub;
        int start;
        bool forward;
        bool caseSensitive;
        int expected;
    } cases[] = {
        {u"abcabc", u"bc", 0, true, true, 1},
        {u"abcabc", u"bc", 2, true, true, 4},
        {u"abcabc", u"bc", -1, false, true, 4},
        {u"abcabc", u"bc", 3, false, true, 1},
        {u"abcabc", u"BC", 0, true, true, -1},
        {u"abcabc", u"BC", 0, true, false, 1},
        {u"ab\u00e4c", u"\u00c4C", 0, true, false, 2},
        {u"abc", u"abc", 0, true, true, 0},
        {u"abc", u"abcd", 0, true, true, -1},
        {u"abc", u"c", 3, true, true, -1},
        {u"abc", u"c", -2, true, true, -1},
        {u"abc", u"bc", 2, true, true, -1},
        {u"abc", u"", 0, true, true, -1},
        {u"", u"a", 0, true, true, -1},
        {nullptr, u"a", 0, true, true, -1},
        {u"abc", nullptr, 0, true, true, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(Make(c.text).Find(Make(c.sub), c.start, c.forward, c.caseSensitive), c.expected);
    }
}

// CountChar has no case option, so its column is always case-sensitive: from index 1 of "abcAbc",
// Find without case returns 3 while the count of 'a' is 0. Both look from the start in the given
// direction, so going backward from 3 in "abcabc" meets only the b at 1.
TEST(StringSearch, FindCharacterAndCount)
{
    struct Case
    {
        const char16_t* text;
        char16_t c;
        int start;
        bool forward;
        bool caseSensitive;
        int found;
        int count;
    } cases[] = {
        {u"abcabc", u'b', 0, true, true, 1, 2},        {u"abcabc", u'b', 2, true, true, 4, 1},
        {u"abcabc", u'b', -1, false, true, 4, 2},      {u"abcabc", u'b', 3, false, true, 1, 1},
        {u"abcAbc", u'a', 1, true, true, -1, 0},       {u"abcAbc", u'a', 1, true, false, 3, 0},
        {u"x\u00c4", u'\u00e4', 0, true, false, 1, 0}, {u"abc", u'a', 3, true, true, -1, 0},
        {u"abc", u'a', -2, true, true, -1, 0},         {u"", u'a', -1, true, true, -1, 0},
        {nullptr, u'a', 0, true, true, -1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        BKString s = Make(c.text);
        EXPECT_EQ(s.Find(c.c, c.start, c.forward, c.caseSensitive), c.found);
        EXPECT_EQ(s.CountChar(c.c, c.start, c.forward), c.count);
    }
}

// A line feed ends a line and does not begin another, so "a\nb\n" has two lines and "\n" has one.
// Text after the last line feed counts as a line of its own.
TEST(StringSearch, GetNumLines)
{
    struct Case
    {
        const char16_t* text;
        int lines;
    } cases[] = {{nullptr, 0},   {u"", 0},   {u"a", 1},    {u"a\nb", 2},
                 {u"a\nb\n", 2}, {u"\n", 1}, {u"\n\n", 2}, {u"a\r\nb", 2}};
    for (const Case& c : cases)
        EXPECT_EQ(Make(c.text).GetNumLines(), c.lines) << "case " << (&c - cases);
}

// ---- editing

TEST(StringEdit, RemoveAndReplaceChar)
{
    BKString s(u"a,b,,c");
    // Returns the number of characters removed and shrinks the buffer to fit: three commas go,
    // leaving "abc" with capacity 4.
    EXPECT_EQ(s.RemoveChar(u','), 3);
    EXPECT_EQ(Text(s), u"abc");
    EXPECT_EQ(s.GetCapacity(), 4);
    EXPECT_EQ(s.RemoveChar(u'x'), 0);
    BKString null;
    EXPECT_EQ(null.RemoveChar(u'x'), 0);
    EXPECT_TRUE(IsNull(null));

    // A max of 0 means no limit; otherwise replacing stops after that many hits, so with max 3 the
    // last letter of "aAaA" stays. Replacing with a zero character ends the text there: "abc"
    // becomes "a", and the length must follow.
    struct Case
    {
        const char16_t* text;
        char16_t from, to;
        int max;
        bool caseSensitive;
        int count;
        const char16_t* expected;
    } cases[] = {
        {u"aAaA", u'a', u'x', 0, true, 2, u"xAxA"},
        {u"aAaA", u'a', u'x', 0, false, 4, u"xxxx"},
        {u"aAaA", u'A', u'x', 3, false, 3, u"xxxA"},
        {u"aaa", u'a', u'b', 1, true, 1, u"baa"},
        {u"\u00c4\u00e4", u'\u00e4', u'a', 0, false, 2, u"aa"},
        {u"", u'a', u'b', 0, true, 0, u""},
        {u"abc", u'b', u'\0', 0, true, 1, u"a"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        BKString t(c.text);
        EXPECT_EQ(t.ReplaceChar(c.from, c.to, c.max, c.caseSensitive), c.count);
        EXPECT_EQ(Text(t), c.expected);
        EXPECT_EQ(t.GetLength(), static_cast<int>(std::u16string(c.expected).size()));
    }
}

// The search goes on behind each match and does not look at inserted text again: "aaaa" with "aa"
// to "a" gives "aa" after two replacements, and "a" to "aa" comes to an end. A null replacement
// deletes like an empty one, and an empty search text changes nothing.
TEST(StringEdit, Replace)
{
    struct Case
    {
        const char16_t* text;
        const char16_t* search;
        const char16_t* replacement;
        int max;
        bool caseSensitive;
        int count;
        const char16_t* expected;
    } cases[] = {
        {u"aaaa", u"aa", u"a", 0, true, 2, u"aa"},
        {u"aba", u"a", u"aa", 0, true, 2, u"aabaa"},
        {u"a.b.c", u".", u"", 0, true, 2, u"abc"},
        {u"a.b.c", u".", nullptr, 0, true, 2, u"abc"},
        {u"xAx", u"a", u"yy", 0, true, 0, u"xAx"},
        {u"xAxa", u"a", u"yy", 0, false, 2, u"xyyxyy"},
        {u"1-2-3-4", u"-", u"+", 2, true, 2, u"1+2+3-4"},
        {u"abc", u"", u"x", 0, true, 0, u"abc"},
        {u"abc", u"abc", u"", 0, true, 1, u""},
        {u"abab", u"ab", u"ba", 0, true, 2, u"baba"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        BKString s(c.text);
        EXPECT_EQ(s.Replace(Make(c.search), Make(c.replacement), c.max, c.caseSensitive), c.count);
        EXPECT_EQ(Text(s), c.expected);
        // The buffer is expected to fit exactly whether the text grew, shrank or had no match at
        // all.
        EXPECT_EQ(s.GetCapacity(), s.GetLength() + 1);
    }
}

TEST(StringEdit, CaseMapping)
{
    // Letters beyond ASCII are mapped as well, and the emoji, stored as a surrogate pair, has to
    // come through unchanged in both directions.
    BKString s(u"abc\u00e4\u00f6\u00fc\u0436 \U0001F600 xyz");
    s.MakeUpper();
    EXPECT_EQ(Text(s), u"ABC\u00c4\u00d6\u00dc\u0416 \U0001F600 XYZ");
    s.MakeLower();
    EXPECT_EQ(Text(s), u"abc\u00e4\u00f6\u00fc\u0436 \U0001F600 xyz");
    BKString lone(u"a");
    // SetAt puts half of a surrogate pair into the text, which is not valid UTF-16. Upper-casing
    // must leave that unit as it is.
    lone.SetAt(0, 0xD800);
    lone.MakeUpper();
    EXPECT_EQ(lone.GetText()[0], 0xD800);

    BKString original(u"mixed Case");
    // GetUpper returns a converted copy, while MakeUpper changes the string itself.
    BKString upper = original.GetUpper();
    EXPECT_EQ(Text(upper), u"MIXED CASE");
    EXPECT_EQ(Text(original), u"mixed Case");
    BKString null;
    EXPECT_TRUE(IsNull(null));
    null.MakeUpper();
    EXPECT_TRUE(IsNull(null));
}

// White space at the ends includes wide characters such as U+3000 and U+2003. Control characters
// like 0x01 and 0x7f stay and also shield the blanks behind them, unless the flag is set; then
// "\x01 ab \x7f" comes down to "ab".
TEST(StringEdit, Trim)
{
    struct Case
    {
        const char16_t* text;
        bool control;
        const char16_t* left;
        const char16_t* right;
        const char16_t* both;
    } cases[] = {
        {u"  ab c \t\r\n", false, u"ab c \t\r\n", u"  ab c", u"ab c"},
        {u"\x01 ab \x7f", false, u"\x01 ab \x7f", u"\x01 ab \x7f", u"\x01 ab \x7f"},
        {u"\x01 ab \x7f", true, u"ab \x7f", u"\x01 ab", u"ab"},
        {u"\x3000x\x2003", false, u"x\x2003", u"\x3000x", u"x"},
        {u"   ", false, u"", u"", u""},
        {u"", false, u"", u"", u""},
        {u"abc", false, u"abc", u"abc", u"abc"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // Each trim function edits in place, so it needs its own copy of the text.
        BKString l(c.text), r(c.text), b(c.text);
        l.TrimLeft(c.control);
        r.TrimRight(c.control);
        b.Trim(c.control);
        EXPECT_EQ(Text(l), c.left);
        EXPECT_EQ(Text(r), c.right);
        EXPECT_EQ(Text(b), c.both);
        EXPECT_EQ(b.GetLength(), static_cast<int>(std::u16string(c.both).size()));
        // GetTrimmed is called without the control flag, so it can only be compared in rows that
        // leave control characters in place.
        if (!c.control)
        {
            EXPECT_EQ(Text(BKString(c.text).GetTrimmed()), c.both);
        }
    }
    BKString null;
    null.Trim(true);
    EXPECT_TRUE(IsNull(null));
}

TEST(StringEdit, SubStringMidLeft)
{
    BKString abc(u"abc");
    // GetSubString takes first and last index, both included, so (0, 1) gives "ab"; Mid takes a
    // start and a count. They also differ past the end: a last index of 3 in "abc" gives an empty
    // text, whereas Mid(1, 100) is cut to "bc".
    struct Case
    {
        BKString value;
        const char16_t* expected;
    } cases[] = {
        {abc.GetSubString(0, 1), u"ab"},
        {abc.GetSubString(1), u"bc"},
        {abc.GetSubString(2, 2), u"c"},
        {abc.GetSubString(2, 1), u""},
        {abc.GetSubString(-1, 1), u""},
        {abc.GetSubString(0, 3), u""},
        {abc.GetSubString(3), u""},
        {abc.Mid(1, 100), u"bc"},
        {abc.Mid(1), u"bc"},
        {abc.Mid(0, 0), u""},
        {abc.Mid(3), u""},
        {abc.Mid(-1, 2), u""},
        {abc.Left(2), u"ab"},
        {abc.Left(10), u"abc"},
        {abc.Left(0), u""},
        {BKString().Mid(0), u""},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(Text(c.value), c.expected);
        // Results without characters are empty and not null, even for Mid on a null string.
        EXPECT_FALSE(IsNull(c.value));
    }
}

// ---- concatenation

TEST(StringConcat, OperatorsWithNullAndValues)
{
    BKString null, ab(u"ab"), empty(u"");
    EXPECT_EQ(Text(null + ab), u"ab");
    EXPECT_EQ(Text(ab + null), u"ab");
    // The sum is null only if both sides are. One empty operand is enough to make the result a
    // real, empty string.
    BKString both = null + null;
    EXPECT_TRUE(IsNull(both));
    BKString emptyPlusNull = empty + null;
    EXPECT_FALSE(IsNull(emptyPlusNull));
    EXPECT_EQ(Text(ab + ab), u"abab");
    EXPECT_EQ(Text(ab + u'c'), u"abc");
    // An int operand is added as decimal digits and not as a character code.
    EXPECT_EQ(Text(ab + -12), u"ab-12");
    EXPECT_EQ(Text(ab + 0.25f), u"ab0.25");
    EXPECT_EQ(Text(null + u'x'), u"x");

    BKString s(u"n=");
    s += 7;
    s += u' ';
    s += 1.5f;
    s += u"|";
    s += static_cast<const char16_t*>(nullptr);
    s += 'A';
    s += '\x80';
    s += '\xe4';
    EXPECT_EQ(Text(s), u"n=7 1.5|A\u20ac\u00e4");
    EXPECT_EQ(s.GetCapacity(), s.GetLength() + 1);

    // Appending a string to itself is checked on two paths. The first append needs a larger
    // buffer, so the source must survive the change. With capacity 20 the second one fits in
    // place, where the copy overwrites the source's own terminator and so must not rely on it to
    // stop.
    BKString self(u"xy");
    self += self;
    EXPECT_EQ(Text(self), u"xyxy");
    ASSERT_TRUE(self.SetCapacity(20));
    self += self;
    EXPECT_EQ(Text(self), u"xyxyxyxy");

    BKString fromNull;
    // Adding null to null stays null, but adding an empty text turns the string into an empty one.
    fromNull += BKString();
    EXPECT_TRUE(IsNull(fromNull));
    fromNull += u"";
    EXPECT_FALSE(IsNull(fromNull));
}

// ---- numbers

TEST(StringNumbers, IsNumber)
{
    // This is a check of the characters used and not of the syntax: "1+2", "-.e+" and pure blanks
    // pass, so a true result does not promise a well-formed number. Blanks inside, a comma, or a d
    // without the flag make it false, as do empty and null strings.
    struct Case
    {
        const char16_t* text;
        bool allowD;
        bool expected;
    } cases[] = {
        {u" 1.5e3 ", false, true}, {u"1 2", false, false},  {u"1+2", false, true},
        {u"2d3", false, false},    {u"2d3", true, true},    {u"2D3", true, true},
        {u"", false, false},       {nullptr, false, false}, {u"   ", false, true},
        {u"-.e+", false, true},    {u"12a", false, false},  {u"\t-7\r\n", false, true},
        {u"1,5", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Make(c.text).IsNumber(c.allowD), c.expected) << "case " << (&c - cases);
}

TEST(StringNumbers, ToIntToFloatToBool)
{
    // ToInt takes the leading digits and ignores the rest, while ToFloat wants the whole text to
    // be a number: "12abc" gives 12 but the default 7.0. Integers out of range stop at INT_MAX or
    // INT_MIN. ToBool gives -1 for null, empty and blank text and not the passed default; in the
    // other rows the first character decides, so "True" gives 1, "no" gives 0 and "Off" gives the
    // default 99.
    struct Case
    {
        const char16_t* text;
        int toInt;
        float toFloat;
        int toBool;
    } cases[] = {
        {u"12abc", 12, 7.0f, 1},
        {u"  ", 7, 0.0f, -1},
        {u"", 7, 7.0f, -1},
        {nullptr, 7, 7.0f, -1},
        {u" -42 ", -42, -42.0f, 99},
        {u"+3", 3, 3.0f, 99},
        {u"1.5", 1, 1.5f, 1},
        {u"  2.5e2\t", 2, 250.0f, 99},
        {u"0x10", 0, 16.0f, 0},
        {u"abc", 7, 7.0f, 99},
        {u"- 5", 7, 7.0f, 99},
        {u"99999999999", INT_MAX, 99999999999.0f, 99},
        {u"-99999999999", INT_MIN, -99999999999.0f, 99},
        {u"-2147483648", INT_MIN, -2147483648.0f, 99},
        {u"yes", 7, 7.0f, 1},
        {u"Off", 7, 7.0f, 99},
        {u"no", 7, 7.0f, 0},
        {u"True", 7, 7.0f, 1},
        {u"f", 7, 7.0f, 0},
        {u"1,5", 1, 7.0f, 1},
        {u"3\u00e4", 3, 7.0f, 99},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        BKString s = Make(c.text);
        EXPECT_EQ(s.ToInt(7), c.toInt);
        EXPECT_FLOAT_EQ(s.ToFloat(7.0f), c.toFloat);
        EXPECT_EQ(s.ToBool(99), c.toBool);
    }
    // A value too large for float becomes infinity and not the default, and the words for infinity
    // and not-a-number are accepted as numbers.
    EXPECT_TRUE(std::isinf(BKString(u"1e300").ToFloat()));
    EXPECT_TRUE(std::isinf(BKString(u"-inf").ToFloat()));
    EXPECT_TRUE(std::isnan(BKString(u"nan").ToFloat()));
}

TEST(StringNumbers, NumericConstructors)
{
    EXPECT_EQ(Text(BKString(-5)), u"-5");
    EXPECT_EQ(Text(BKString(INT_MIN)), u"-2147483648");
    // This value lies above INT_MAX, so it must be treated as unsigned to keep it from printing as
    // negative.
    EXPECT_EQ(Text(BKString(4000000000u)), u"4000000000");
    EXPECT_EQ(Text(BKString(0.5f)), u"0.5");
    EXPECT_EQ(Text(BKString(1e20f)), u"1e+20");
    EXPECT_EQ(BKString(3).GetCapacity(), 2);
}

// Numbers read and written the same way under a comma-decimal process locale.
TEST(StringNumbers, IndependentOfCommaDecimalLocale)
{
    // The name is copied into a std::string because a later setlocale call may overwrite the text
    // that the returned pointer refers to.
    std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    // Makes sure the locale really uses a comma; otherwise the checks below would pass without
    // proving anything.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_FLOAT_EQ(BKString(u"0.5").ToFloat(), 0.5f);
    // A decimal comma is rejected even in this locale, so the default comes back. -1 cannot be
    // mistaken for a partly read 0.
    EXPECT_FLOAT_EQ(BKString(u"0,5").ToFloat(-1.0f), -1.0f);
    EXPECT_EQ(Text(BKString::Formatted(u"%g", 0.5)), u"0.5");
    EXPECT_EQ(Text(BKString::Formatted("%.3f|%e", 2.25, 1.5)), u"2.250|1.500000e+00");
    EXPECT_EQ(Text(BKString(0.25f)), u"0.25");
    // The thread's locale is back as it was after formatting.
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    // The locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    std::setlocale(LC_ALL, previous.c_str());
}

// ---- tokens and fields

TEST(StringTokens, SingleCharacterSeparator)
{
    // The flag tells whether a separator followed the token, not whether there was a token. The
    // last one, "b", is valid although the flag is false; only a null result means that nothing is
    // left.
    BKString s(u"a,b");
    bool found = false;
    EXPECT_EQ(Text(s.GetFirstToken(u',', &found)), u"a");
    EXPECT_TRUE(found);
    EXPECT_EQ(Text(s.GetNextToken(u',', &found)), u"b");
    EXPECT_FALSE(found);
    BKString third = s.GetNextToken(u',', &found);
    EXPECT_TRUE(IsNull(third));
    EXPECT_FALSE(found);

    // Without a preceding GetFirstToken, reading starts at the beginning. Neighbouring separators
    // enclose an empty token, but a separator at the very end starts no further one: ",x,," gives
    // "", "x", "" and then null.
    BKString t(u",x,,");
    const char16_t* expected[] = {u"", u"x", u""};
    for (const char16_t* e : expected)
    {
        BKString token = t.GetNextToken(u',');
        EXPECT_FALSE(IsNull(token));
        EXPECT_EQ(Text(token), e);
    }
    BKString end = t.GetNextToken(u',', &found);
    EXPECT_TRUE(IsNull(end));
    // GetFirstToken starts over even after the tokens have run out. Splitting at 'x' gives ",",
    // and the cursor is left behind the separator.
    EXPECT_EQ(Text(t.GetFirstToken(u'x')), u",");
    EXPECT_EQ(Text(t.GetRemainder()), u",,");

    BKString null;
    BKString none = null.GetFirstToken(u',', &found);
    EXPECT_TRUE(IsNull(none));
    EXPECT_FALSE(found);
}

TEST(StringTokens, TextSeparator)
{
    BKString s(u"key::value::x:");
    bool found = false;
    // The separator has to match as a whole, so the single colon at the end remains part of the
    // last token, "x:".
    BKString sep(u"::");
    EXPECT_EQ(Text(s.GetFirstToken(sep, &found)), u"key");
    EXPECT_TRUE(found);
    EXPECT_EQ(Text(s.GetNextToken(sep, &found)), u"value");
    EXPECT_TRUE(found);
    EXPECT_EQ(Text(s.GetNextToken(sep, &found)), u"x:");
    EXPECT_FALSE(found);
    BKString end = s.GetNextToken(sep, &found);
    EXPECT_TRUE(IsNull(end));
    EXPECT_FALSE(found);
}

TEST(StringTokens, QuotedTokens)
{
    // Separators between the quote characters do not split, and the quotes stay in the token.
    // Opening and closing characters may differ and may change from call to call, since each call
    // applies its own pair from the cursor onward.
    BKString s(u"\"a,b\",c,[d,e],f");
    bool found = false;
    EXPECT_EQ(Text(s.GetFirstQuotedToken(u',', u'"', u'"', &found)), u"\"a,b\"");
    EXPECT_TRUE(found);
    EXPECT_EQ(Text(s.GetNextQuotedToken(u',', u'[', u']', &found)), u"c");
    EXPECT_EQ(Text(s.GetNextQuotedToken(u',', u'[', u']', &found)), u"[d,e]");
    EXPECT_TRUE(found);
    EXPECT_EQ(Text(s.GetNextQuotedToken(u',', u'[', u']', &found)), u"f");
    EXPECT_FALSE(found);

    // An opening quote without its partner hides the separators behind it, so the rest of the text
    // is one token and no separator is reported.
    BKString open(u"\"x,y");
    EXPECT_EQ(Text(open.GetFirstQuotedToken(u',', u'"', u'"', &found)), u"\"x,y");
    EXPECT_FALSE(found);
}

TEST(StringTokens, Words)
{
    // A word ends at a blank, a tab or one comma. A second comma belongs to the next word, so
    // "1,,2" gives "1" and ",2", while blanks after a comma are skipped. A line end after a word
    // is dropped, but "\r\n" alone yields a word made of the carriage return.
    struct Case
    {
        const char16_t* text;
        std::vector<std::u16string> words;
    } cases[] = {
        {u"  A,B\r\n", {u"A", u"B"}},
        {u"1,,2", {u"1", u",2"}},
        {u"\tone  two\tthree", {u"one", u"two", u"three"}},
        {u"x\n", {u"x"}},
        {u"\r\n", {u"\r"}},
        {u"", {}},
        {nullptr, {}},
        {u"a, b", {u"a", u"b"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        BKString s = Make(c.text);
        std::vector<std::u16string> words;
        // The end shows as an empty string that is not null, unlike the null returned by the token
        // functions. The limit of 10 words keeps a cursor that fails to advance from looping
        // forever.
        for (BKString w = s.GetFirstWord(); !w.IsEmpty() && words.size() < 10; w = s.GetNextWord())
        {
            EXPECT_FALSE(IsNull(w));
            words.push_back(w.GetText());
        }
        EXPECT_EQ(words, c.words);
        BKString after = s.GetNextWord();
        EXPECT_FALSE(IsNull(after));
        EXPECT_TRUE(after.IsEmpty());
    }

    // GetWord counts from 0 and from the start of the text, not from the cursor: index 2 gives
    // "3.5" even after an earlier call. It leaves the cursor behind the word, so the remainder is
    // "end". An index past the last word gives an empty text and uses up the line.
    BKString line(u"NODE 12 3.5 end");
    EXPECT_EQ(Text(line.GetWord(0)), u"NODE");
    EXPECT_EQ(Text(line.GetWord(2)), u"3.5");
    EXPECT_EQ(Text(line.GetRemainder()), u"end");
    EXPECT_EQ(Text(line.GetWord(5)), u"");
    EXPECT_EQ(Text(line.GetRemainder()), u"");
}

TEST(StringTokens, CountTokensAndFields)
{
    // This count does not match the word loop: "1,,2" has three tokens here but gives two words
    // there. A line feed ends the counting, so "a\nb" has one token and "\r\n" has none.
    struct TokenCase
    {
        const char16_t* text;
        int tokens;
    } tokenCases[] = {{u"1,,2", 3}, {u"a b", 2},  {u"  a\tb ,c", 4}, {u"", 0},
                      {nullptr, 0}, {u"\r\n", 0}, {u"a\nb", 1},      {u",", 1}};
    for (const TokenCase& c : tokenCases)
        EXPECT_EQ(Make(c.text).GetNumTokens(), c.tokens) << "token case " << (&c - tokenCases);

    // A separator at the end, even one followed by a line end, adds no field, but one at the start
    // does: "a,b," has two fields and so has ",a". Null and empty texts still count as one field.
    struct FieldCase
    {
        const char16_t* text;
        int fields;
    } fieldCases[] = {
        {u"a,b", 2},    {u"a,,b", 2},      {u"a,b,", 2},    {u"a,b,\r\n", 2}, {u",a", 2},
        {u"", 1},       {u"\"x,y\",z", 2}, {u"\"x,y\"", 1}, {u",", 1},        {u"a", 1},
        {u"a,\"\"", 2}, {u"a,b,c", 3},     {nullptr, 1},
    };
    for (const FieldCase& c : fieldCases)
        EXPECT_EQ(Make(c.text).GetNumFields(u',', u'"', u'"'), c.fields)
            << "field case " << (&c - fieldCases);
}

// ---- 8-bit text

TEST(StringNarrow, ConstructorDecodesUtf8ElseWindows1252)
{
    struct Case
    {
        const char* bytes;
        const char16_t* expected;
    } cases[] = {
        {"plain", u"plain"},
        {"gr\xc3\xbc\xc3\x9f", u"gr\u00fc\u00df"},
        {"\xe2\x82\xac 5", u"\u20ac 5"},
        {"\xf0\x9f\x98\x80", u"\U0001F600"},
        {"gr\xfc\xdf", u"gr\u00fc\u00df"},
        {"\x80 \x9f \x81", u"\u20ac \u0178 \u0081"},
        {"\xc3\xbc and \xfc", u"\u00c3\u00bc and \u00fc"},
        {"", u""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        BKString s(c.bytes);
        EXPECT_EQ(Text(s), c.expected);
        EXPECT_EQ(s.GetCapacity(), s.GetLength() + 1);
    }
    BKString null(static_cast<const char*>(nullptr));
    EXPECT_TRUE(IsNull(null));
}

TEST(StringNarrow, GetAsciiRoundTripsThroughUtf8)
{
    const char16_t* texts[] = {u"abc", u"gr\u00fc\u00df", u"\u20ac\U0001F600", u"", u"\u0416\n"};
    for (const char16_t* t : texts)
    {
        BKString s(t);
        // Despite the name the bytes are UTF-8. The string keeps ownership, so nothing is deleted
        // here, in contrast to ToUTF8.
        const char* bytes = s.GetAscii();
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(Text(BKString(bytes)), t);
    }
    BKString euro(u"\u20ac");
    EXPECT_STREQ(euro.GetAscii(), "\xe2\x82\xac");

    BKString lone(u"ab");
    // Half of a surrogate pair cannot be written as UTF-8. The result is nullptr and not a partial
    // text, so callers must check it even for strings that are not null.
    lone.SetAt(1, 0xDC00);
    EXPECT_EQ(lone.GetAscii(), nullptr);
}

TEST(StringNarrow, CopyToAsciiKeepsWholeCharacters)
{
    struct Case
    {
        const char16_t* text;
        int n;
        const char* expected;
    } cases[] = {
        {u"abcdef", 3, "abc"},
        {u"ab", 5, "ab"},
        {u"a\u00fc", 2, "a"},
        {u"a\u00fc", 3, "a\xc3\xbc"},
        {u"\u20acx", 2, ""},
        {u"a\U0001F600", 4, "a"},
        {u"a\U0001F600", 5, "a\xf0\x9f\x98\x80"},
        {nullptr, 4, ""},
        {u"abc", 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        char buffer[16];
        // The fill byte makes writes visible. Position n must hold a zero even when the text is
        // shorter, as for "ab" with n = 5, and position n + 1 must still hold the fill byte.
        std::memset(buffer, 'Z', sizeof buffer);
        EXPECT_TRUE(Make(c.text).CopyToAscii(buffer, c.n));
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(buffer[c.n], '\0');
        EXPECT_EQ(buffer[c.n + 1], 'Z');
    }
}

// ---- hashing and UTF-8

TEST(StringUtf8, Hash)
{
    EXPECT_EQ(BKString(u"").GetHash(), 0);
    EXPECT_EQ(BKString().GetHash(), 0);
    EXPECT_EQ(BKString(u"A").GetHash(), 65);
    // Traced by hand: the first step gives 0 * 63689 + 97 = 97, the multiplier then becomes 63689
    // * 378551, and the second step gives 97 times that plus 98, all modulo 2 to the 32nd.
    EXPECT_EQ(BKString(u"ab").GetHash(), static_cast<int32_t>(97u * (63689u * 378551u) + 98u));
    // Repeats the calculation for a longer text, per UTF-16 unit. Unsigned arithmetic wraps by
    // definition, while the same products in int would overflow with undefined behaviour; only the
    // final value is turned into a signed one.
    uint32_t h = 0, a = 63689;
    for (char16_t c : std::u16string(u"NodeDisplacementScaleFactor\u00e4"))
    {
        h = h * a + c;
        a *= 378551u;
    }
    EXPECT_EQ(BKString(u"NodeDisplacementScaleFactor\u00e4").GetHash(), static_cast<int32_t>(h));
}

TEST(StringUtf8, ToUtf8)
{
    struct Case
    {
        const char16_t* text;
        const char* bytes;
        // Counts bytes including the terminator, so "abc" gives 4 and the empty text gives 1.
        int length;
    } cases[] = {
        {u"abc", "abc", 4},
        {u"", "", 1},
        {u"gr\u00fcn", "gr\xc3\xbcn", 6},
        {u"tab\there", "tab\there", 9},
        {u"\U0001F600", "\xf0\x9f\x98\x80", 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        int length = 0;
        char* bytes = BKString(c.text).ToUTF8(&length);
        ASSERT_NE(bytes, nullptr);
        EXPECT_STREQ(bytes, c.bytes);
        EXPECT_EQ(length, c.length);
        // The caller owns the returned array and has to release it with delete[].
        delete[] bytes;
    }
    BKString lone(u"a\u00e4b");
    // With half of a surrogate pair in the text the conversion fails as a whole: no array is
    // returned and the length is set to -1.
    lone.SetAt(1, 0xD834);
    int length = 0;
    EXPECT_EQ(lone.ToUTF8(&length), nullptr);
    EXPECT_EQ(length, -1);
}

TEST(StringUtf8, SetUtf8)
{
    struct Case
    {
        const char* bytes;
        int n;
        const char16_t* expected;
    } cases[] = {
        {"abc", 3, u"abc"},
        {"abcdef", 2, u"ab"},
        {"a\tb", 3, u"a\tb"},
        {"gr\xc3\xbcn", 5, u"gr\u00fcn"},
        {"gr\xfcn", 4, u"gr\u00fcn"},
        {"", 0, u""},
        {"a\0b", 3, u"a"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        BKString s(u"old");
        EXPECT_EQ(&s.SetUTF8(c.bytes, c.n), &s);
        EXPECT_EQ(Text(s), c.expected);
        EXPECT_FALSE(IsNull(s));
    }
    BKString s(u"old");
    // A null pointer leaves an empty string here, whereas Set and the 8-bit constructor turn it
    // into a null one.
    s.SetUTF8(nullptr, 3);
    EXPECT_FALSE(IsNull(s));
    EXPECT_TRUE(s.IsEmpty());

    BKString round(u"x\u00fc\u20ac\U0001F600");
    int length = 0;
    char* bytes = round.ToUTF8(&length);
    ASSERT_NE(bytes, nullptr);
    BKString back;
    // The length from ToUTF8 includes the terminator, which is not part of the text, hence the
    // subtraction.
    back.SetUTF8(bytes, length - 1);
    EXPECT_EQ(back, round);
    delete[] bytes;
}
} // namespace
