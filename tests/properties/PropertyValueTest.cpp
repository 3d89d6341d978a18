/*
 * Pins down how a BKPropertyValue stores typed data: what text it accepts for a type, what text it
 * gives back, and what its getters, byte count, copying and equality do afterwards. A table of
 * texts drives the parsing tests through one shared helper, run once in the current locale and
 * once under a comma decimal point. The other tests put several values in turn into the same
 * object, because the byte count and the held object reference depend on what was stored before.
 * Order therefore matters inside a test, while the tests share no property value with each other.
 */
#include "BKOObject.h"
#include "BKOProperty.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

using kavtest::U8;

namespace
{

// One row of the table: parse text as type, then expect storedType and display. The two types
// differ just in the BK_PT_OBJECT rows, where text that reads wholly as a number is stored as an
// int and other text as a string. The int is read up to the decimal point, so " -1.5e3 " gives -1,
// not -1500.
struct ParseCase
{
    int type;
    const char16_t* text;
    int storedType;
    // Compared as UTF-8 and character by character, so it also fixes blanks: the matrix form ends
    // in one and the float4 form has two in the middle.
    const char* display;
};

// Text -> value -> display text, malformed numbers included.
const ParseCase kParseCases[] = {
    {BK_PT_INT, u"42", BK_PT_INT, "42"},
    {BK_PT_INT, u"  -17", BK_PT_INT, "-17"},
    {BK_PT_INT, u"12abc", BK_PT_INT, "12"},
    {BK_PT_INT, u"abc", BK_PT_INT, "0"},
    {BK_PT_INT, u"", BK_PT_INT, "0"},
    {BK_PT_INT, u"99999999999", BK_PT_INT, "2147483647"},
    {BK_PT_INT, u"-99999999999", BK_PT_INT, "-2147483648"},
    {BK_PT_FLOAT, u"2.5", BK_PT_FLOAT, "2.5"},
    {BK_PT_FLOAT, u" -1e-3 \t", BK_PT_FLOAT, "-0.001"},
    {BK_PT_FLOAT, u"+3", BK_PT_FLOAT, "3"},
    {BK_PT_FLOAT, u"1.5x", BK_PT_FLOAT, "0"},
    {BK_PT_FLOAT, u"1,5", BK_PT_FLOAT, "0"},
    {BK_PT_FLOAT, u"0x10", BK_PT_FLOAT, "0"},
    {BK_PT_FLOAT, u"1e999", BK_PT_FLOAT, "0"},
    {BK_PT_FLOAT, u"", BK_PT_FLOAT, "0"},
    {BK_PT_BOOL, u"TRUE", BK_PT_BOOL, "TRUE"},
    {BK_PT_BOOL, u"yes", BK_PT_BOOL, "TRUE"},
    {BK_PT_BOOL, u"0", BK_PT_BOOL, "FALSE"},
    {BK_PT_BOOL, u"no", BK_PT_BOOL, "FALSE"},
    {BK_PT_BOOL, u"on", BK_PT_BOOL, "FALSE"},
    {BK_PT_BOOL, u" y", BK_PT_BOOL, "FALSE"},
    {BK_PT_BOOL, u"", BK_PT_BOOL, "TRUE"},
    {BK_PT_BOOL, u" \t\r\n", BK_PT_BOOL, "TRUE"},
    {BK_PT_VECTOR, u"1 2 3", BK_PT_VECTOR, "1.000000e+00 2.000000e+00 3.000000e+00"},
    {BK_PT_VECTOR, u"1  2 3", BK_PT_VECTOR, "1.000000e+00 0.000000e+00 2.000000e+00"},
    {BK_PT_VECTOR, u"1.5,2", BK_PT_VECTOR, "0.000000e+00 0.000000e+00 0.000000e+00"},
    {BK_PT_VECTOR, u"-0.25", BK_PT_VECTOR, "-2.500000e-01 0.000000e+00 0.000000e+00"},
    {BK_PT_MATRIX, u"1 0 0 0 0 2 0 0 0 0 3 0 4 5 6 1", BK_PT_MATRIX,
     "1.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 2.000000e+00 "
     "0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 3.000000e+00 0.000000e+00 "
     "4.000000e+00 5.000000e+00 6.000000e+00 1.000000e+00 "},
    {BK_PT_MATRIX, u"7", BK_PT_MATRIX,
     "7.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 "
     "0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 "
     "0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 "},
    {BK_PT_STRING, u"  a b  ", BK_PT_STRING, "  a b  "},
    {BK_PT_STRING, u"", BK_PT_STRING, ""},
    {BK_PT_STRING, u"%s %d \u00e9", BK_PT_STRING, "%s %d \u00e9"},
    {BK_PT_COLOR, u"10 20 30", BK_PT_COLOR, "10 20 30"},
    {BK_PT_COLOR, u"300 -1 256", BK_PT_COLOR, "44 255 0"},
    {BK_PT_COLOR, u"5", BK_PT_COLOR, "5 0 0"},
    {BK_PT_INT_PAIR, u"3 4", BK_PT_INT_PAIR, "3 4"},
    {BK_PT_INT_PAIR, u"7", BK_PT_INT_PAIR, "7 -1"},
    {BK_PT_INT_PAIR, u"7   8", BK_PT_INT_PAIR, "7 8"},
    {BK_PT_INT_PAIR, u"x y", BK_PT_INT_PAIR, "0 -1"},
    {BK_PT_OBJECT, u"42", BK_PT_INT, "42"},
    {BK_PT_OBJECT, u" -1.5e3 ", BK_PT_INT, "-1"},
    {BK_PT_OBJECT, u"4 2", BK_PT_STRING, "4 2"},
    {BK_PT_OBJECT, u"model.jrf", BK_PT_STRING, "model.jrf"},
    {BK_PT_OBJECT, u"", BK_PT_STRING, ""},
    {BK_PT_FLOAT4, u"0.5 0.25 1 0", BK_PT_FLOAT4, "0.500000 0.250000  1.000000 0.000000"},
    // The display form's double blank must not lose the third number.
    {BK_PT_FLOAT4, u"0.5 0.25  1 0.75", BK_PT_FLOAT4, "0.500000 0.250000  1.000000 0.750000"},
    {BK_PT_PART_ITEM, u"1 2 3 4 5 6", BK_PT_PART_ITEM, "1 2 3 4 5 6"},
    {BK_PT_PART_ITEM, u"-1 -1 -1 -1 -1 255", BK_PT_PART_ITEM, "-1 -1 -1 -1 -1 255"},
    {BK_PT_PART_ITEM, u"1 2 3 4 5 300", BK_PT_PART_ITEM, "1 2 3 4 5 44"},
    {BK_PT_PART_ITEM, u"9", BK_PT_PART_ITEM, "9 0 0 0 0 0"},
};

// Returns void because a failing ASSERT_TRUE leaves the function by a plain return. That ends the
// table at the failing row but not the calling test, so the locale test still gets to restore its
// locale.
void CheckParseTable()
{
    for (const ParseCase& c : kParseCases)
    {
        // Names the row in failure messages, since all rows fail on the same source lines.
        SCOPED_TRACE(std::string("type ") + std::to_string(c.type) + " text '" +
                     U8(BKString(c.text)) + "'");
        // The ID 5 appears in no parsing rule; it is checked below to show that parsing leaves the
        // ID alone.
        BKPropertyValue v(5);
        ASSERT_TRUE(v.SetFromString(BKString(c.text), c.type));
        EXPECT_EQ(v.GetType(), c.storedType);
        EXPECT_EQ(v.GetID(), 5);
        // Out-of-range numbers differ by type: ints clamp, floats that overflow give 0, and colour
        // channels wrap to a byte, so "300 -1 256" shows 44 (300 - 256), 255 and 0.
        EXPECT_EQ(U8(v.GetAsString()), c.display);
        // The display form reads back to the same value.
        if (c.storedType == c.type)
        {
            // Object rows are left out because their stored type is no longer the requested one.
            // The comparison is between display texts, so a lossy first parse is fine: "12abc"
            // shows "12", which must show "12" again.
            BKPropertyValue again(5);
            ASSERT_TRUE(again.SetFromString(v.GetAsString(), c.type));
            EXPECT_EQ(U8(again.GetAsString()), c.display);
        }
    }
}

} // namespace

TEST(PropertyValue, ParseAndDisplayTable)
{
    CheckParseTable();
}

// Numbers stay in the C form even when the process runs with a comma decimal point.
TEST(PropertyValue, ParseAndDisplayTableUnderCommaLocale)
{
    // Copied into a string because a later setlocale call may overwrite the buffer that this query
    // returns.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale changes nothing, so skipping here needs no restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 not installed";
    CheckParseTable();
    BKPropertyValue v(1);
    v.SetFloat(0.5f);
    EXPECT_EQ(U8(v.GetAsString()), "0.5");
    // The locale belongs to the whole process; left in place it would leak into the tests that run
    // after this one.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(PropertyValue, DisplayOfSetValues)
{
    BKPropertyValue v(1);
    // A new value has the undefined type and holds no bytes, and asking it for a string gives an
    // empty one.
    EXPECT_EQ(U8(v.GetAsString()), "Undefined");
    EXPECT_EQ(v.GetNumBytes(), 0);
    EXPECT_EQ(U8(v.GetString()), "");

    ASSERT_TRUE(v.SetBool(true));
    EXPECT_EQ(U8(v.GetAsString()), "TRUE");
    ASSERT_TRUE(v.SetFloat(1.0e10f));
    EXPECT_EQ(U8(v.GetAsString()), "1e+10");
    ASSERT_TRUE(v.SetColor(BKRGBColor(255, 0, 128)));
    EXPECT_EQ(U8(v.GetAsString()), "255 0 128");
    // The constructor order is not the display order: state 30, model 40 and pair (20, 10) are
    // shown as the pair backwards, then state and model, hence 10 20 30 40.
    ASSERT_TRUE(v.SetPartItem(BKPartItem(30, 40, 20, 10, 50, 6)));
    EXPECT_EQ(U8(v.GetAsString()), "10 20 30 40 50 6");

    BKRefCountClass* object = new BKRefCountClass;
    ASSERT_TRUE(v.SetObject(object));
    char expected[32];
    // An object is shown as its address in lower-case hex without a prefix, so a null object below
    // shows as a plain 0.
    std::snprintf(expected, sizeof(expected), "%llx",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(object)));
    EXPECT_EQ(U8(v.GetAsString()), expected);
    ASSERT_TRUE(v.SetObject(nullptr));
    EXPECT_EQ(U8(v.GetAsString()), "0");
}

TEST(PropertyValue, SettersRoundTripThroughTheirGetters)
{
    BKPropertyValue v(1);
    ASSERT_TRUE(v.SetInt(-5));
    EXPECT_EQ(v.GetInt(), -5);
    ASSERT_TRUE(v.SetFloat(0.1f));
    // Exact comparison is right here: the float is stored and read back without passing through
    // text.
    EXPECT_EQ(v.GetFloat(), 0.1f);
    ASSERT_TRUE(v.SetVector(BKVector(1, 2, 3)));
    BKVector vec;
    EXPECT_EQ(v.GetVector(vec), BKVector(1, 2, 3));
    BKMatrix4 m;
    // Two off-diagonal cells make a row and column swap visible: it would move the 7 from index 3
    // to 12 and the -2 from 14 to 11.
    m.m[3] = 7.0f;
    m.m[14] = -2.0f;
    ASSERT_TRUE(v.SetMatrix(m));
    BKMatrix4 back;
    v.GetMatrix(back);
    EXPECT_EQ(std::memcmp(back.m, m.m, sizeof(m.m)), 0);
    ASSERT_TRUE(v.SetIntPair(BKIntPair(8, 9)));
    BKIntPair pair;
    EXPECT_EQ(v.GetIntPair(pair), BKIntPair(8, 9));
    ASSERT_TRUE(v.SetFloat4(BKColorRGBAFloat(0.1f, 0.2f, 0.3f, 0.4f)));
    BKColorRGBAFloat f4;
    EXPECT_EQ(v.GetFloat4(f4), BKColorRGBAFloat(0.1f, 0.2f, 0.3f, 0.4f));
    // A new value is needed for the size check: v has held a 64-byte matrix and its byte count
    // would not drop to 24.
    BKPropertyValue p(2);
    ASSERT_TRUE(p.SetPartItem(BKPartItem(3, 4, 2, 1, 5, 6)));
    EXPECT_EQ(p.GetNumBytes(), 24);
    BKPartItem item;
    p.GetPartItem(item);
    EXPECT_EQ(item.key.stateID, 3);
    EXPECT_EQ(item.key.femModelID, 4);
    EXPECT_EQ(item.key.pair, BKIntPair(2, 1));
    EXPECT_EQ(item.itemIndex, 5);
    EXPECT_EQ(item.subItemIndex, 6);
}

// Stored bytes are never read as another type, and a parsed value never yields an object.
TEST(PropertyValue, GettersOfOtherTypesGiveDefaults)
{
    const struct
    {
        int type;
        const char16_t* text;
    } cases[] = {
        {BK_PT_INT, u"1234567"},
        {BK_PT_FLOAT, u"2.5"},
        {BK_PT_BOOL, u"1"},
        {BK_PT_VECTOR, u"1 2 3"},
        {BK_PT_MATRIX, u"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"},
        {BK_PT_STRING, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {BK_PT_COLOR, u"1 2 3"},
        {BK_PT_INT_PAIR, u"1 2"},
        {BK_PT_OBJECT, u"12345678"},
        {BK_PT_OBJECT, u"C:\\models\\image.bmp"},
        {BK_PT_FLOAT4, u"1 2 3 4"},
        {BK_PT_PART_ITEM, u"1 2 3 4 5 6"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(U8(BKString(c.text)));
        BKPropertyValue v(1);
        ASSERT_TRUE(v.SetFromString(BKString(c.text), c.type));
        // Covers the rows parsed as BK_PT_OBJECT too: the digits "12345678" must not come back as
        // an address.
        EXPECT_EQ(v.GetObject(), nullptr);

        // The getters of every other type answer with their defaults.
        for (int asked = BK_PT_INT; asked <= BK_PT_PART_ITEM; ++asked)
        {
            // Skips by the stored type, not by c.type: "12345678" parsed as an object is held as
            // an int, so GetInt rightly answers for it. Raw has no case below, and the object
            // getter was checked above.
            if (asked == v.GetType() || asked == BK_PT_RAW || asked == BK_PT_OBJECT)
                continue;
            SCOPED_TRACE(asked);
            switch (asked)
            {
            case BK_PT_INT:
                EXPECT_EQ(v.GetInt(), 0);
                break;
            case BK_PT_FLOAT:
                EXPECT_EQ(v.GetFloat(), 0.0f);
                break;
            case BK_PT_BOOL:
                EXPECT_FALSE(v.GetBool());
                break;
            case BK_PT_VECTOR:
            {
                // The 9s here and in the cases below differ from the defaults, so a getter that
                // leaves its out parameter untouched fails.
                BKVector r(9, 9, 9);
                EXPECT_EQ(v.GetVector(r), BKVector());
                break;
            }
            case BK_PT_MATRIX:
            {
                BKMatrix4 r;
                r.m[0] = 9.0f;
                v.GetMatrix(r);
                EXPECT_EQ(std::memcmp(r.m, BKMatrix4().m, sizeof(r.m)), 0);
                break;
            }
            case BK_PT_STRING:
                EXPECT_TRUE(v.GetString().IsEmpty());
                break;
            case BK_PT_COLOR:
            {
                BKRGBColor r(9, 9, 9);
                EXPECT_EQ(v.GetColor(r), BKRGBColor());
                break;
            }
            case BK_PT_INT_PAIR:
            {
                BKIntPair r(9, 9);
                EXPECT_EQ(v.GetIntPair(r), BKIntPair());
                break;
            }
            case BK_PT_FLOAT4:
            {
                BKColorRGBAFloat r(9, 9, 9, 9);
                EXPECT_EQ(v.GetFloat4(r), BKColorRGBAFloat());
                break;
            }
            case BK_PT_PART_ITEM:
            {
                BKPartItem r(9, 9, 9, 9, 9, 9);
                v.GetPartItem(r);
                // An unset part item is marked by -1, except for the sub item index, whose mark is
                // 255.
                EXPECT_EQ(r.itemIndex, -1);
                EXPECT_EQ(r.subItemIndex, 255);
                EXPECT_EQ(r.key.stateID, -1);
                break;
            }
            }
        }
    }
}

TEST(PropertyValue, ByteCountKeepsLongerValues)
{
    BKPropertyValue v(3);
    ASSERT_TRUE(v.SetVector(BKVector(1, 2, 3)));
    ASSERT_TRUE(v.SetInt(4));
    // The int needs 4 bytes, but the count stays at the vector's 12.
    EXPECT_EQ(v.GetNumBytes(), 12);
    EXPECT_EQ(v.GetInt(), 4);
    BKPropertyValue fresh(3);
    ASSERT_TRUE(fresh.SetInt(4));
    EXPECT_EQ(fresh.GetNumBytes(), 4);
    // ID, type and int agree; the values differ in the byte count and what the vector left behind
    // it.
    EXPECT_TRUE(v != fresh);

    // A shorter string over a longer one reads up to its own terminator.
    ASSERT_TRUE(v.SetString(u"long text here"));
    ASSERT_TRUE(v.SetString(u"ab"));
    // 14 characters and the terminator at 2 bytes each make 30; "ab" alone would need 6.
    EXPECT_EQ(v.GetNumBytes(), 30);
    EXPECT_EQ(U8(v.GetString()), "ab");

    // The empty string is exactly one 0 character.
    ASSERT_TRUE(v.SetString(BKString()));
    // The count falls from 30 to 2 here, so an empty string, unlike a shorter one, does not keep
    // the old length.
    EXPECT_EQ(v.GetNumBytes(), 2);
    EXPECT_EQ(v.GetType(), BK_PT_STRING);
    EXPECT_EQ(U8(v.GetString()), "");
    EXPECT_EQ(U8(v.GetAsString()), "");

    // Parsing a bool over it keeps the count; the parsed blank text is the byte 255.
    ASSERT_TRUE(v.SetFromString(BKString(u""), BK_PT_BOOL));
    EXPECT_EQ(v.GetNumBytes(), 2);
    EXPECT_TRUE(v.GetBool());
}

TEST(PropertyValue, CopyAndEquality)
{
    BKPropertyValue a(7);
    ASSERT_TRUE(a.SetMatrix(BKMatrix4()));
    ASSERT_TRUE(a.SetColor(BKRGBColor(1, 2, 3)));
    BKPropertyValue b(-1);
    // 52 characters and a terminator take 106 bytes, more than a holds, so the copy below has to
    // bring the count down to 64 instead of keeping the larger one.
    ASSERT_TRUE(b.SetString(u"something longer than the matrix, surely, yes indeed"));
    ASSERT_TRUE(b.Copy(a));
    EXPECT_EQ(b.GetID(), 7);
    EXPECT_EQ(b.GetType(), BK_PT_COLOR);
    EXPECT_EQ(b.GetNumBytes(), 64);
    EXPECT_TRUE(a == b);
    // The ID takes part in equality, so it is put back before the colour is changed by a single
    // channel.
    b.SetID(8);
    EXPECT_TRUE(a != b);
    b.SetID(7);
    ASSERT_TRUE(b.SetColor(BKRGBColor(1, 2, 4)));
    EXPECT_TRUE(a != b);

    BKPropertyValue empty(7);
    ASSERT_TRUE(b.Copy(empty));
    EXPECT_EQ(b.GetNumBytes(), 0);
    EXPECT_EQ(b.GetType(), BK_PT_UNDEFINED);
    EXPECT_TRUE(b == empty);
    // Copying a value onto itself must succeed; b is empty at this point.
    ASSERT_TRUE(b.Copy(b));
}

TEST(PropertyValue, ObjectReferences)
{
    BKRefCountClass* first = new BKRefCountClass;
    BKRefCountClass* second = new BKRefCountClass;
    // The test keeps a reference of its own to both objects, so they outlive the values and their
    // counts can still be read. A count of 2 below thus means the test and one value.
    BKRefCountClass::AddRef(first);
    BKRefCountClass::AddRef(second);
    {
        BKPropertyValue v(1);
        ASSERT_TRUE(v.SetVector(BKVector(1, 2, 3)));
        ASSERT_TRUE(v.SetObject(first));
        // Storing an object sets the count to the 8 bytes of a pointer, though the vector before
        // it took 12.
        EXPECT_EQ(v.GetNumBytes(), 8);
        EXPECT_EQ(v.GetObject(), first);
        EXPECT_EQ(BKRefCountClass::GetRefCount(first), 2);
        // Setting the object already held must not add a second reference.
        ASSERT_TRUE(v.SetObject(first));
        EXPECT_EQ(BKRefCountClass::GetRefCount(first), 2);
        ASSERT_TRUE(v.SetObject(second));
        EXPECT_EQ(BKRefCountClass::GetRefCount(first), 1);
        EXPECT_EQ(BKRefCountClass::GetRefCount(second), 2);

        BKPropertyValue copy(2);
        ASSERT_TRUE(copy.Copy(v));
        EXPECT_EQ(BKRefCountClass::GetRefCount(second), 3);
        // Equal although copy was made with ID 2, because Copy takes over the ID as well.
        EXPECT_TRUE(copy == v);
        // Overwriting a copy that holds the object releases only its own reference.
        ASSERT_TRUE(copy.Copy(v));
        EXPECT_EQ(BKRefCountClass::GetRefCount(second), 3);
        ASSERT_TRUE(copy.SetInt(3));
        EXPECT_EQ(BKRefCountClass::GetRefCount(second), 2);
        EXPECT_EQ(copy.GetObject(), nullptr);

        // An explicit release leaves nothing for the destructor to release again.
        v.ReleaseObject();
        EXPECT_EQ(BKRefCountClass::GetRefCount(second), 1);
        EXPECT_EQ(v.GetObject(), nullptr);

        ASSERT_TRUE(v.SetObject(first));
        // Parsing text over an object drops the reference just as the setters do.
        ASSERT_TRUE(v.SetFromString(BKString(u"yes"), BK_PT_BOOL));
        EXPECT_EQ(BKRefCountClass::GetRefCount(first), 1);
        // Leaves v holding first at the end of the block, so the count of 1 checked after it
        // proves that the destructor releases.
        ASSERT_TRUE(v.SetObject(first));
    }
    EXPECT_EQ(BKRefCountClass::GetRefCount(first), 1);
    EXPECT_EQ(BKRefCountClass::GetRefCount(second), 1);
    BKRefCountClass::Release(first);
    BKRefCountClass::Release(second);
}

TEST(PropertyValue, UnparsableTypesLeaveTheValueAndTrace)
{
    BKPropertyValue v(4);
    ASSERT_TRUE(v.SetInt(11));
    // Undefined and raw are known types that text cannot fill: the call reports success and
    // changes nothing. Type numbers outside the known ones report failure, also without touching
    // the stored 11.
    EXPECT_TRUE(v.SetFromString(BKString(u"1 2"), BK_PT_UNDEFINED));
    EXPECT_TRUE(v.SetFromString(BKString(u"1 2"), BK_PT_RAW));
    EXPECT_FALSE(v.SetFromString(BKString(u"1 2"), 13));
    EXPECT_FALSE(v.SetFromString(BKString(u"1 2"), -1));
    EXPECT_EQ(v.GetType(), BK_PT_INT);
    EXPECT_EQ(v.GetInt(), 11);
    EXPECT_EQ(v.GetNumBytes(), 4);

    const std::string trace = kavtest::ReadFileBytes("APItrace.txt");
    EXPECT_NE(trace.find("Property BK_PT_RAW not supported in Xml."), std::string::npos);
    EXPECT_NE(trace.find("Unknown property type"), std::string::npos);
}

// Parsing costs time linear in the text, whatever the text holds.
TEST(PropertyValue, LongTextsParse)
{
    // Each text has about a million characters: blanks alone, an integer far out of range, and a
    // fraction whose last digit lies beyond any float precision.
    const std::u16string kinds[] = {std::u16string(1 << 20, u' '), std::u16string(1 << 20, u'9'),
                                    u"1." + std::u16string(1 << 20, u'0') + u"1"};
    for (const std::u16string& text : kinds)
    {
        const BKString s(text.c_str());
        // Relies on the type constants being consecutive. Undefined and raw are included, as they
        // report success too.
        for (int type = BK_PT_UNDEFINED; type <= BK_PT_PART_ITEM; ++type)
        {
            BKPropertyValue v(1);
            EXPECT_TRUE(v.SetFromString(s, type));
            (void)v.GetAsString();
        }
    }
    BKPropertyValue v(1);
    ASSERT_TRUE(v.SetFromString(BKString(kinds[2].c_str()), BK_PT_FLOAT));
    // The final 1 after the million zeros is too small to matter, so the nearest float is exactly
    // 1.
    EXPECT_EQ(v.GetFloat(), 1.0f);
}
