#include "BKOArray.h"
#include "BKOError.h"
#include "BKOObject.h"
#include "ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{
BKFloatArray Floats(const std::vector<float>& v)
{
    BKFloatArray a;
    EXPECT_TRUE(a.Set(v.data(), static_cast<int>(v.size()), 0));
    return a;
}

std::vector<float> Values(const BKFloatArray& a)
{
    return std::vector<float>(a.GetData(), a.GetData() + a.GetCount());
}

std::u16string Text(const BKString& s)
{
    return s.GetText() ? std::u16string(s.GetText()) : std::u16string();
}

std::vector<std::u16string> Texts(const BKStringArray& a)
{
    std::vector<std::u16string> v;
    for (int k = 0; k < a.GetCount(); ++k)
        v.push_back(Text(a[k]));
    return v;
}

BKStringArray Strings(const std::vector<std::u16string>& v)
{
    BKStringArray a;
    for (const std::u16string& s : v)
        EXPECT_TRUE(a.SetGrow(a.GetCount(), BKString(s.c_str())));
    return a;
}
} // namespace

TEST(FloatArray, SumScaleAndRangeSkipUndefinedValues)
{
    struct Case
    {
        std::vector<float> values;
        int index;
        int n;
        float sum;
    };
    const Case cases[] = {{{1.0f, FLT_MAX, 2.0f}, 0, -1, 3.0f},
                          {{}, 0, -1, 0.0f},
                          {{1.0f, 2.0f, 4.0f, 8.0f}, 1, 2, 6.0f},
                          {{1.0f, 2.0f, 4.0f, 8.0f}, 2, -1, 12.0f},
                          {{3.0e38f, 1.0f}, 0, -1, 1.0f}};
    for (const Case& c : cases)
        EXPECT_EQ(Floats(c.values).GetSum(c.index, c.n), c.sum);

    BKFloatArray a = Floats({1.0f, 3.0e38f, -2.0f});
    a.Scale(1.0f);
    EXPECT_EQ(Values(a), (std::vector<float>{1.0f, 3.0e38f, -2.0f}));
    a.Scale(2.0f);
    EXPECT_EQ(Values(a), (std::vector<float>{2.0f, 3.0e38f, -4.0f}));

    const BKFloatRangeIndex r = Floats({5.0f, FLT_MAX, -3.0f, 9.0f, -3.0f}).GetRange();
    EXPECT_EQ(r.minimum, -3.0f);
    EXPECT_EQ(r.minimumIndex, 2);
    EXPECT_EQ(r.maximum, 9.0f);
    EXPECT_EQ(r.maximumIndex, 3);
    const BKFloatRangeIndex none = Floats({FLT_MAX}).GetRange();
    EXPECT_EQ(none.minimumIndex, -1);
    EXPECT_EQ(none.maximumIndex, -1);
}

TEST(FloatArray, SetInterpolated)
{
    const BKFloatArray a = Floats({1.0f, 1.0f, FLT_MAX, 0.0f});
    const BKFloatArray b = Floats({3.0f, FLT_MAX, 2.0f, -4.0f});
    BKFloatArray out;
    ASSERT_TRUE(out.Alloc(1, 6, false));
    ASSERT_TRUE(out.SetInterpolated(a, b, 0.5f));
    EXPECT_EQ(Values(out), (std::vector<float>{2.0f, FLT_MAX, FLT_MAX, -2.0f}));
    EXPECT_EQ(out.GetGrowStep(), -1);

    // A second array shorter than the first is refused rather than read past its end.
    EXPECT_FALSE(out.SetInterpolated(a, Floats({1.0f}), 0.5f));
    ASSERT_TRUE(out.SetInterpolated(BKFloatArray(), b, 0.5f));
    EXPECT_EQ(out.GetCapacity(), 0);
}

TEST(FloatArray, FindSortedExactAndRelative)
{
    const BKFloatArray a = Floats({1.0f, 2.0f, 3.0f});
    int pos = -1;
    EXPECT_EQ(a.FindSorted(2.000002f, false, 0, -1, &pos), 1);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(a.FindSorted(2.000002f, true, 0, -1, &pos), -1);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(a.FindSorted(0.9999995f, false, 0, -1, &pos), 0);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(a.FindSorted(3.000002f, false, 0, -1, &pos), 2);
    EXPECT_EQ(a.FindSorted(2.5f, false, 0, -1, &pos), -1);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(a.FindSorted(3.0f, true, 0, 1, &pos), -1);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(BKFloatArray().FindSorted(1.0f, true, 0, -1, &pos), -1);
    EXPECT_EQ(pos, 0);
    EXPECT_TRUE(a.IsSorted());
    EXPECT_FALSE(Floats({2.0f, 1.0f}).IsSorted());
}

TEST(FloatArray, SortIndexCoversTheCapacity)
{
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> dist(-10.0f, 10.0f);
    std::vector<float> v(500);
    for (float& x : v)
        x = dist(rng);
    BKFloatArray a = Floats(v);
    ASSERT_TRUE(a.Resize(600, -1, false));
    int* order = a.GetSortIndex(true);
    ASSERT_NE(order, nullptr);
    std::vector<float> seen;
    for (int k = 0; k < 500; ++k)
        seen.push_back(v[order[k]]);
    std::vector<float> expected = v;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
    delete[] order;

    BKIntArray out;
    ASSERT_TRUE(a.GetSortIndex(out, false));
    ASSERT_EQ(out.GetCount(), 500);
    for (int k = 1; k < 500; ++k)
        ASSERT_LE(v[out[k - 1]], v[out[k]]);

    const BKFloatArray sorted = Floats({1.0f, 2.0f, 2.0f, 5.0f});
    ASSERT_TRUE(sorted.GetSortIndex(out, true));
    EXPECT_EQ(std::vector<int>(out.GetData(), out.GetData() + 4), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_TRUE(BKFloatArray().GetSortIndex(out, true));
    EXPECT_EQ(out.GetCapacity(), 0);
    EXPECT_EQ(BKFloatArray().GetSortIndex(true), nullptr);
}

TEST(FloatArray, AssignmentTakesTheSourceStepAndGrowthFollowsTheRule)
{
    BKFloatArray src;
    ASSERT_TRUE(src.Alloc(3, 7, true));
    src.SetAll(1.5f);
    BKFloatArray dst;
    dst = src;
    EXPECT_EQ(dst.GetGrowStep(), 7);
    EXPECT_EQ(Values(dst), (std::vector<float>{1.5f, 1.5f, 1.5f}));
    const BKFloatArray copy(src);
    EXPECT_EQ(copy.GetCapacity(), 3);

    ASSERT_TRUE(dst.AddGrow(dst));
    EXPECT_EQ(dst.GetCount(), 6);
    EXPECT_EQ(dst.GetCapacity(), 6 + 7);
    dst.AppendNoCheck(src);
    EXPECT_EQ(dst.GetCount(), 9);
    ASSERT_TRUE(dst.SetGrow(20, 4.0f));
    EXPECT_EQ(dst.GetCapacity(), 27);
    EXPECT_EQ(dst.GetCount(), 21);
    ASSERT_TRUE(dst.Set(src, -1, 21, 1));
    EXPECT_EQ(dst.GetCount(), 23);
    EXPECT_EQ(dst[22], 1.5f);
}

TEST(UshortArray, GrowsByTheRule)
{
    BKUshortArray a;
    ASSERT_TRUE(a.SetGrow(0, 65535));
    EXPECT_EQ(a.GetCapacity(), 4);
    ASSERT_TRUE(a.SetGrow(4, 7));
    EXPECT_EQ(a.GetCapacity(), 8);
    EXPECT_EQ(a.GetCount(), 5);
    EXPECT_EQ(a[0], 65535);
    ASSERT_TRUE(a.Resize(2, -1, false));
    EXPECT_EQ(a.GetCount(), 2);
    EXPECT_EQ(a[0], 65535);
}

TEST(UbyteArray, BitMasks)
{
    BKUbyteArray empty;
    empty.SetBits(4, 0, -1);
    EXPECT_EQ(empty.GetCapacity(), 0);
    EXPECT_EQ(empty.GetBitsOr(0, -1), 0);

    BKUbyteArray a;
    ASSERT_TRUE(a.Add(1));
    ASSERT_TRUE(a.Add(4));
    EXPECT_EQ(a.GetBitsOr(0, -1), 5);
    EXPECT_EQ(a.GetBitsOr(1, 1), 4);
    a.SetBits(0x82, 1, -1);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[1], 0x86);
    a.SetBits(0x10, 0, 1);
    EXPECT_EQ(a[0], 0x11);
    a.ClearBits(0x05, 0, -1);
    EXPECT_EQ(a[0], 0x10);
    EXPECT_EQ(a[1], 0x82);
}

TEST(UbyteArray, CopySetAndEquality)
{
    BKUbyteArray a;
    const uint8_t v[] = {9, 8, 7};
    ASSERT_TRUE(a.Set(v, 3, 0));
    EXPECT_EQ(a.GetCapacity(), 3);
    ASSERT_TRUE(a.Set(v, 2, 0));
    EXPECT_EQ(a.GetCount(), 3);
    BKUbyteArray b(a);
    EXPECT_TRUE(b.IsEqual(a));
    b[2] = 0;
    EXPECT_FALSE(b.IsEqual(a));
    ASSERT_TRUE(b.AddGrow(a));
    EXPECT_EQ(b.GetCount(), 6);
    EXPECT_EQ(b[5], 7);
    b.SetAll(0xff);
    EXPECT_EQ(b.GetBitsOr(), 0xff);
    BKUbyteArray c;
    ASSERT_TRUE(c.Alloc(10, 3, false));
    c.AppendNoCheck(a);
    EXPECT_EQ(c.GetCount(), 3);
    c = a;
    EXPECT_EQ(c.GetGrowStep(), -1);
    EXPECT_TRUE(c.IsEqual(a));
}

TEST(StringArray, JoinReservesAndSeparates)
{
    EXPECT_EQ(Text(BKStringArray().Join(BKString(u", "))), u"");
    const BKStringArray a = Strings({u"a", u"b"});
    const BKString joined = a.Join(BKString(u", "));
    EXPECT_EQ(Text(joined), u"a, b");
    EXPECT_EQ(joined.GetCapacity(), 5);

    BKStringArray b = Strings({u"x"});
    ASSERT_TRUE(b.SetGrow(2, BKString(u"z"))); // element 1 stays empty
    EXPECT_EQ(Text(b.Join(BKString(u"-"))), u"x--z");
    EXPECT_EQ(Text(b.Join(BKString())), u"xz");
}

TEST(StringArray, FindCaseSensitiveOrNot)
{
    BKStringArray a = Strings({u"abd", u"ABC", u"abc"});
    ASSERT_TRUE(a.SetGrow(3, BKString()));
    EXPECT_EQ(a.Find(BKString(u"abc"), 0, false), 1);
    EXPECT_EQ(a.Find(BKString(u"abc"), 0, true), 2);
    EXPECT_EQ(a.Find(BKString(u"ABC"), 2, false), 2);
    EXPECT_EQ(a.Find(BKString(u"ab"), 0, false), -1);
    EXPECT_EQ(a.Find(BKString(), 0, true), 3);
    EXPECT_EQ(a.Find(BKString(u"abc"), 3, true), -1);
    EXPECT_EQ(BKStringArray().Find(BKString(u"abc"), 0, true), -1);
}

TEST(StringArray, AddTokens)
{
    struct Case
    {
        std::u16string text;
        std::u16string separator;
        bool trim;
        bool keepBlank;
        std::vector<std::u16string> parts;
    };
    const Case cases[] = {
        {u"a;;b", u";", false, false, {u"a", u"b"}},
        {u"a;;b", u";", false, true, {u"a", u"", u"b"}},
        {u"", u";", false, true, {u""}},
        {u"", u";", false, false, {}},
        {u"a;b;", u";", false, true, {u"a", u"b"}},
        {u" a ; b", u";", true, false, {u"a", u"b"}},
        {u" a ; b", u";", false, false, {u" a ", u" b"}},
        {u"x, y, , z", u", ", false, false, {u"x", u"y", u"z"}},
        {u"one", u"::", false, false, {u"one"}},
    };
    for (const Case& c : cases)
    {
        BKStringArray a = Strings({u"first"});
        ASSERT_TRUE(a.AddTokens(BKString(c.text.c_str()), BKString(c.separator.c_str()), c.trim,
                                c.keepBlank));
        std::vector<std::u16string> expected = {u"first"};
        expected.insert(expected.end(), c.parts.begin(), c.parts.end());
        EXPECT_EQ(Texts(a), expected) << a.GetCount();
    }
}

TEST(StringArray, SortAndRemoveDuplicates)
{
    BKStringArray a = Strings({u"b", u"a", u"B", u"", u"a", u"b"});
    EXPECT_FALSE(a.IsSorted());
    a.Sort(true);
    EXPECT_EQ(Texts(a), (std::vector<std::u16string>{u"", u"B", u"a", u"a", u"b", u"b"}));
    EXPECT_TRUE(a.IsSorted());

    BKStringArray d = Strings({u"b", u"a", u"B", u"a", u"b", u"b"});
    d.SetGrowStep(5);
    ASSERT_TRUE(d.RemoveDuplicates(false));
    EXPECT_EQ(Texts(d), (std::vector<std::u16string>{u"B", u"a", u"b"}));
    EXPECT_EQ(d.GetCapacity(), 6);
    EXPECT_EQ(d.GetGrowStep(), 5);
    EXPECT_FALSE(BKStringArray().RemoveDuplicates(false));

    std::mt19937 rng(4);
    std::uniform_int_distribution<int> pick(0, 40);
    std::vector<std::u16string> words;
    for (int k = 0; k < 2000; ++k)
        words.push_back(u"w" + std::u16string(1, static_cast<char16_t>(u'A' + pick(rng))));
    BKStringArray r = Strings(words);
    ASSERT_TRUE(r.RemoveDuplicates(false));
    std::set<std::u16string> oracle(words.begin(), words.end());
    EXPECT_EQ(Texts(r), std::vector<std::u16string>(oracle.begin(), oracle.end()));
}

TEST(StringArray, StorageKeepsStringsAndItsOwnStep)
{
    BKStringArray a;
    ASSERT_TRUE(a.Alloc(2, 3, true));
    a[0] = BKString(u"zero");
    a[1] = BKString(u"one");
    ASSERT_TRUE(a.Resize(5, 8, false));
    EXPECT_EQ(a.GetGrowStep(), 8);
    EXPECT_EQ(Text(a[1]), u"one");
    EXPECT_TRUE(a[4].IsEmpty());
    ASSERT_TRUE(a.Resize(5, 2, false)); // no reallocation, so the step stays
    EXPECT_EQ(a.GetGrowStep(), 8);

    // The value written may be one of the strings that the growth moves.
    a.SetCount(5);
    ASSERT_TRUE(a.SetGrow(5, a[0]));
    EXPECT_EQ(a.GetCapacity(), 13);
    EXPECT_EQ(Text(a[5]), u"zero");
    EXPECT_EQ(Text(a[0]), u"zero");

    BKStringArray b;
    ASSERT_TRUE(b.Alloc(1, 11, false));
    b = a;
    EXPECT_EQ(b.GetGrowStep(), 11);
    EXPECT_EQ(b.GetCapacity(), 13);
    EXPECT_EQ(b.GetCount(), 6);
    EXPECT_EQ(Texts(b), Texts(a));
    b[0] = BKString(u"changed");
    EXPECT_EQ(Text(a[0]), u"zero");
    const BKStringArray c(a);
    EXPECT_EQ(Texts(c), Texts(a));

    b = BKStringArray();
    EXPECT_EQ(b.GetCapacity(), 0);
    EXPECT_FALSE(a.Alloc(0, -1, false));
    EXPECT_EQ(a.GetData(), nullptr);
}

TEST(VectorArray, UndefinedVectorsAreLeftAlone)
{
    BKVectorArray a(BKVector(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(a.GetCount(), 1);
    ASSERT_TRUE(a.SetGrow(1, BK_UNDEFINED_VECTOR));
    ASSERT_TRUE(a.SetGrow(2, BKVector(0.0f, FLT_MAX, 0.0f)));
    ASSERT_TRUE(a.SetGrow(3, BKVector(-1.0f, 0.0f, 0.0f)));
    a.Translate(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(a[0], BKVector(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(a[1], BK_UNDEFINED_VECTOR);
    EXPECT_EQ(a[2], BKVector(0.0f, FLT_MAX, 0.0f));
    EXPECT_EQ(a[3], BKVector(0.0f, 1.0f, 1.0f));
    EXPECT_EQ(a.FindUndefined(0), 1);
    EXPECT_EQ(a.FindUndefined(2), 2);
    EXPECT_EQ(a.FindUndefined(3), -1);
    EXPECT_EQ(BKVectorArray().FindUndefined(0), -1);
}

TEST(VectorArray, FindExactOrRelative)
{
    BKVectorArray a;
    ASSERT_TRUE(a.SetGrow(0, BKVector(1.0f, 2.0f, 3.0f)));
    ASSERT_TRUE(a.SetGrow(1, BKVector(1.000002f, 2.0f, 3.0f)));
    EXPECT_EQ(a.Find(BKVector(1.000002f, 2.0f, 3.0f), true, 0), 1);
    EXPECT_EQ(a.Find(BKVector(1.000002f, 2.0f, 3.0f), false, 0), 0);
    EXPECT_EQ(a.Find(BKVector(1.0f, 2.0f, 3.0f), true, 1), -1);
    EXPECT_EQ(a.Find(BKVector(1.1f, 2.0f, 3.0f), false, 0), -1);
    a.SetAt(1, 7.0f, 8.0f, 9.0f);
    EXPECT_EQ(a[1], BKVector(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(a.GetCount(), 2);
    EXPECT_EQ(BKVectorArray().Find(BKVector(), true, 0), -1);
}

TEST(VectorArray, TransformsAPartOfTheArray)
{
    BKMatrix4 m; // rotation of 90 degrees about z, then a shift by (10, 20, 30)
    m[0] = 0.0f;
    m[1] = 1.0f;
    m[4] = -1.0f;
    m[5] = 0.0f;
    m[12] = 10.0f;
    m[13] = 20.0f;
    m[14] = 30.0f;
    BKVectorArray a;
    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE(a.SetGrow(k, BKVector(1.0f, 0.0f, static_cast<float>(k))));
    BKVectorArray b(a);

    a.TransformPoints(m, 1, 2);
    EXPECT_EQ(a[0], BKVector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(a[1], BKVector(10.0f, 21.0f, 31.0f));
    EXPECT_EQ(a[2], BKVector(10.0f, 21.0f, 32.0f));
    EXPECT_EQ(a[3], BKVector(1.0f, 0.0f, 3.0f));

    b.TransformVectors(m, 2, -1);
    EXPECT_EQ(b[1], BKVector(1.0f, 0.0f, 1.0f));
    EXPECT_EQ(b[2], BKVector(0.0f, 1.0f, 2.0f));
    EXPECT_EQ(b[3], BKVector(0.0f, 1.0f, 3.0f));
}

TEST(VectorArray, InterpolateRemoveAndGrow)
{
    BKVectorArray a;
    BKVectorArray b;
    ASSERT_TRUE(a.SetGrow(0, BKVector(0.0f, 2.0f, 4.0f)));
    ASSERT_TRUE(a.SetGrow(1, BKVector(1.0f, 1.0f, 1.0f)));
    ASSERT_TRUE(b.SetGrow(0, BKVector(2.0f, 2.0f, 0.0f)));
    ASSERT_TRUE(b.SetGrow(1, BKVector(1.0f, FLT_MAX, 1.0f)));
    BKVectorArray out;
    ASSERT_TRUE(out.SetInterpolated(a, b, 0.25f));
    ASSERT_EQ(out.GetCount(), 2);
    EXPECT_EQ(out[0], BKVector(0.5f, 2.0f, 3.0f));
    EXPECT_EQ(out[1], BK_UNDEFINED_VECTOR);
    ASSERT_TRUE(out.SetInterpolated(BKVectorArray(), b, 0.5f));
    EXPECT_EQ(out.GetCapacity(), 0);

    BKVectorArray c;
    c.SetGrowStep(2);
    ASSERT_TRUE(c.AddGrow(a));
    ASSERT_TRUE(c.AddGrow(c));
    ASSERT_TRUE(c.AddGrow(b.GetData(), 1));
    EXPECT_EQ(c.GetCount(), 5);
    EXPECT_EQ(c[2], a[0]);
    EXPECT_EQ(c[4], b[0]);
    c.Remove(1, 2);
    EXPECT_EQ(c.GetCount(), 3);
    EXPECT_EQ(c[1], a[1]);
    c.Remove(1, -1);
    EXPECT_EQ(c.GetCount(), 1);

    BKVectorArray d;
    d.SetGrowStep(3);
    d = a;
    EXPECT_EQ(d.GetGrowStep(), 3);
    EXPECT_EQ(d.GetCount(), 2);
    d.SetAll(BKVector(5.0f, 5.0f, 5.0f));
    EXPECT_EQ(d[1], BKVector(5.0f, 5.0f, 5.0f));
    ASSERT_TRUE(d.Set(a, -1, 1, 0));
    EXPECT_EQ(d.GetCount(), 3);
    EXPECT_EQ(d[2], a[1]);
}

TEST(VectorArray, UnsizableGrowthIsReported)
{
    kavtest::ConsoleCapture console;
    const bool reporting = BKIsErrorReporting();
    BKSetErrorReporting(true);
    BKClearAllocErrorFlag();
    BKVectorArray a(BKVector(1.0f, 2.0f, 3.0f));
    const BKVector* buffer = a.GetData();
    // The count alone cannot be sized, so nothing is read from the values.
    EXPECT_FALSE(a.AddGrow(buffer, INT_MAX));
    EXPECT_TRUE(BKCheckAllocErrorFlag(true));
    EXPECT_NE(console.Err().find("Function:   BKVectorArray::AddGrow()"), std::string::npos);
    EXPECT_EQ(a.GetCount(), 1);
    EXPECT_EQ(a.GetData(), buffer);
    BKSetErrorReporting(reporting);
    BKClearAllocErrorFlag();
}

TEST(Matrix4Array, StorageContract)
{
    BKMatrix4Array a;
    ASSERT_TRUE(a.Alloc(2, -1, true));
    BKMatrix4 m;
    m[12] = 4.0f;
    a[0] = m;
    a.SetAt(1, BKMatrix4());
    ASSERT_TRUE(a.Resize(40, -1, false));
    EXPECT_EQ(a.GetCount(), 2);
    EXPECT_EQ(a[0], m);
    EXPECT_EQ(a.GetAt(1), BKMatrix4());
    EXPECT_EQ(a.GetGrowBy(), 5);
    a.Free();
    EXPECT_EQ(a.GetCapacity(), 0);
}
