/*
 * Exercises property group trees: typed values with repeated ids, child numbering, reference
 * counts, deep copies, context lists and a round trip through text. BuildTree makes one fixed
 * sample tree, and TreeDiff walks two trees in step and names the first place where they part, so
 * the copy and round-trip tests come down to comparing its result with an empty string. A group
 * made with new starts with no holder: it is either handed to a parent, which then holds it, or
 * kept with AddRef and given up with Release. The tests share no state, so they can run in any
 * order.
 */
#include "BKOClassType.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
// A new API group (no holders) of the class type with the given context list.
BKPropertyGroupAPI* NewAPIGroup(int id, int classType, const std::vector<int>& contexts)
{
    BKPropertyGroupAPI* group = new BKPropertyGroupAPI();
    group->SetID(id);
    // The class type must be set before the contexts, because SetClassType replaces the list with
    // unset entries in the number that belongs to the type. SetNumContexts then forces the length
    // the caller asked for, which may differ from that number.
    group->SetClassType(classType);
    group->SetNumContexts(static_cast<int>(contexts.size()));
    for (size_t i = 0; i < contexts.size(); ++i)
        group->SetContext(static_cast<int>(i), contexts[i]);
    return group;
}

std::vector<int> Contexts(const BKPropertyGroup& group)
{
    // A plain group has no context list and gives an empty vector, the same as an API group with
    // zero contexts. Callers that care about the difference must check the dynamic type
    // themselves, as TreeDiff does.
    std::vector<int> out;
    if (const auto* api = dynamic_cast<const BKPropertyGroupAPI*>(&group))
    {
        for (int i = 0; i < api->GetNumContexts(); ++i)
            out.push_back(api->GetContext(i));
    }
    return out;
}

// The first difference between two trees (empty when equal): dynamic type, class type, id,
// context list, values in order and children in order.
std::string TreeDiff(const BKPropertyGroup& a, const BKPropertyGroup& b, const std::string& at)
{
    // The kind is compared first because Contexts cannot tell a plain group from an API group with
    // an empty list. Without this check a copy that lost the API type of such a child would pass
    // as equal.
    const bool apiA = dynamic_cast<const BKPropertyGroupAPI*>(&a) != nullptr;
    const bool apiB = dynamic_cast<const BKPropertyGroupAPI*>(&b) != nullptr;
    if (apiA != apiB)
        return at + ": group kind differs";
    if (a.GetClassType() != b.GetClassType())
        return at + ": class type differs";
    if (a.GetID() != b.GetID())
        return at + ": id differs";
    if (Contexts(a) != Contexts(b))
        return at + ": context list differs";
    // Equal counts are a precondition of the loop below, which uses one index for both groups. The
    // child loop relies on its own count check in the same way.
    if (a.GetNumProperties() != b.GetNumProperties())
        return at + ": value count differs";
    for (int i = 0; i < a.GetNumProperties(); ++i)
    {
        // The verdict comes from the comparison operator of the values. Text and type only feed
        // the message, which does not show the value's id.
        if (*a.GetProperty(i) != *b.GetProperty(i))
            return at + ": value " + std::to_string(i) + " differs: '" +
                   kavtest::U8(a.GetProperty(i)->GetAsString()) + "' type " +
                   std::to_string(a.GetProperty(i)->GetType()) + " vs '" +
                   kavtest::U8(b.GetProperty(i)->GetAsString()) + "' type " +
                   std::to_string(b.GetProperty(i)->GetType());
    }
    if (a.GetNumChildGroups() != b.GetNumChildGroups())
        return at + ": child count differs";
    for (int i = 0; i < a.GetNumChildGroups(); ++i)
    {
        // The path grows by one child index per level, so a difference in the first child of the
        // second child of the root is reported as "root/1/0".
        const std::string diff =
            TreeDiff(*a.GetChildGroup(i), *b.GetChildGroup(i), at + "/" + std::to_string(i));
        // The walk is depth first and stops at the first difference, so later children are not
        // compared once one has failed.
        if (!diff.empty())
            return diff;
    }
    return {};
}

// A small settings tree below root: an API child with repeated ids, a plain child, and an
// API grandchild with one context still unset. It holds every value type that has a parse
// form.
void BuildTree(BKPropertyGroup& root)
{
    // Three contexts, all set, is the full list for this class type, so this child is complete,
    // unlike the grandchild made further down.
    BKPropertyGroupAPI* scalar = NewAPIGroup(0, BK_CT_SCALAR_SETTINGS, {2, 7, 0});
    // 0.1f has no exact binary form, so the round trip only succeeds if the text form keeps enough
    // digits to give back the same float.
    scalar->AddPropertyFloat(7001, 0.1f, false);
    scalar->AddPropertyInt(7002, -12, false);
    scalar->AddPropertyBool(7003, true, false);
    scalar->AddPropertyBool(7004, false, false);
    scalar->AddPropertyIntPair(7005, BKIntPair(4, -1), false);
    scalar->AddPropertyFloat4(7006, BKColorRGBAFloat(0.5f, 0.25f, 1.0f, 0.75f), false);
    // The three states become three separate values with id 12002, in the order 9, 3, 5. The order
    // is deliberately not ascending here, so sorting or merging repeated ids shows up in TreeDiff.
    // With the six values above, the child holds nine.
    BKIntArray states;
    for (int s : {9, 3, 5})
        states.Add(s);
    scalar->AddPropertyIntArray(12002, &states);

    // The constructor takes the id first and the class type second: this child has id 3 and no
    // class type.
    BKPropertyGroup* plain = new BKPropertyGroup(3, -1);
    plain->AddPropertyVector(1, BKVector(1.5f, -2.0f, 1e-3f), false);
    BKMatrix4 matrix;
    // The elements run from -1.0 to 2.75 in steps of 0.25, all different, so a transposed or
    // shifted matrix would not compare equal.
    for (int k = 0; k < 16; ++k)
        matrix[k] = 0.25f * static_cast<float>(k) - 1.0f;
    plain->AddPropertyMatrix(2, matrix, false);
    // The comma, the double space and the non-ASCII letter must come through the text form
    // unchanged; splitting or trimming the text would be noticed.
    plain->AddPropertyString(3, BKString(u"Ansicht 1,5  \u00dcbersicht"), false);
    plain->AddPropertyString(4, BKString(u""), false);
    plain->AddPropertyColor(5, BKRGBColor(255, 0, 17), false);
    plain->AddPropertyPartItem(6, BKPartItem(3, 4, 2, 1, 17, 2), false);
    // This value is created but never filled in, so copying and the text forms also have to carry
    // a value that has only its id.
    plain->AddCreateProperty(7, false);

    // The third of the four contexts stays unset. The deep copy test and the round-trip test both
    // fill exactly this entry later, so its position matters to them.
    BKPropertyGroupAPI* part = NewAPIGroup(1, BK_CT_PART_ATTRIBUTES, {2, 0, BK_CONTEXT_UNSET, 15});
    part->AddPropertyInt(16001, 1, false);
    plain->AppendChildGroup(part);

    root.AddPropertyString(50001, BKString(u"user"), false);
    // The order of these two calls is relied on: the tests reach the API grandchild as child 0 of
    // child 1. From here on the root holds the whole tree, and the caller has nothing to release
    // but the root.
    root.AppendChildGroup(scalar);
    root.AppendChildGroup(plain);
}

// A fresh group counts 0, so one AddRef plus one insertion into a parent or an array reads as 2.
int CountOf(BKPropertyGroup* group)
{
    return BKRefCountClass::GetRefCount(group);
}
} // namespace

// The plain constructor keeps the id and class type it is given, while a default API group starts
// at -1 for both. That -1 is also what AddChildGroup takes to mean that a child has no number yet.
TEST(PropertyGroupTest, NewGroupIsEmpty)
{
    BKPropertyGroup group(4, BK_CT_CUTPLANE);
    EXPECT_EQ(kavtest::U8(BKString(group.GetClassName())), "BKPropertyGroup");
    EXPECT_EQ(group.GetID(), 4);
    EXPECT_EQ(group.GetClassType(), BK_CT_CUTPLANE);
    EXPECT_EQ(group.GetNumProperties(), 0);
    EXPECT_EQ(group.GetNumChildGroups(), 0);

    BKPropertyGroupAPI api;
    EXPECT_EQ(api.GetID(), -1);
    EXPECT_EQ(api.GetClassType(), -1);
    EXPECT_EQ(api.GetNumContexts(), 0);
}

// Repeated ids: single lookups answer the first occurrence, lists are read back in order.
TEST(PropertyGroupTest, RepeatedIdsAndReuse)
{
    // After the three adds, index 0 holds id 5 with 1, index 1 holds id 6 with 100 and index 2
    // holds id 5 with 2. The last argument, false, asks for a new value even when the id is
    // already there.
    BKPropertyGroup group(-1, -1);
    ASSERT_TRUE(group.AddPropertyInt(5, 1, false));
    ASSERT_TRUE(group.AddPropertyInt(6, 100, false));
    ASSERT_TRUE(group.AddPropertyInt(5, 2, false));
    EXPECT_EQ(group.GetNumProperties(), 3);
    EXPECT_EQ(group.GetInt(5, -1), 1);
    EXPECT_EQ(group.GetPropertyByID(5), group.GetProperty(0));
    // The second argument is the index where the search begins. Starting at 1 skips the first
    // value with id 5 and finds the one at index 2; starting at 3, past the end, gives -1.
    EXPECT_EQ(group.FindPropertyIndex(5, 0), 0);
    EXPECT_EQ(group.FindPropertyIndex(5, 1), 2);
    EXPECT_EQ(group.FindPropertyIndex(5, 3), -1);
    EXPECT_EQ(group.FindPropertyIndex(7, 0), -1);

    // Reuse overwrites the first occurrence in place and leaves the second alone.
    ASSERT_TRUE(group.AddPropertyInt(5, 9, true));
    EXPECT_EQ(group.GetNumProperties(), 3);
    EXPECT_EQ(group.GetProperty(0)->GetInt(), 9);
    EXPECT_EQ(group.GetProperty(2)->GetInt(), 2);
    // Reuse of an absent id appends.
    ASSERT_TRUE(group.AddPropertyFloat(8, 2.5f, true));
    EXPECT_EQ(group.GetNumProperties(), 4);
    EXPECT_EQ(group.GetProperty(3)->GetID(), 8);

    // The array adders append one value per element, never reusing, interleaving kept.
    BKIntArray ints;
    ints.Add(30);
    ints.Add(10);
    BKStringArray strings;
    strings.SetGrow(0, BKString(u"b"));
    strings.SetGrow(1, BKString(u"a"));
    BKIntPairArray pairs;
    pairs.Add(BKIntPair(1, 2));
    pairs.Add(BKIntPair(3, -1));
    // Id 5 already occurs twice at this point, which is what shows that the array adder leaves
    // existing values alone and appends 30 and 10 behind them.
    ASSERT_TRUE(group.AddPropertyIntArray(5, &ints));
    ASSERT_TRUE(group.AddPropertyStringArray(20, &strings));
    ASSERT_TRUE(group.AddPropertyIntPairArray(21, &pairs));

    std::vector<int> list5;
    std::vector<std::string> list20;
    std::vector<std::pair<int, int>> list21;
    for (int i = 0; i < group.GetNumProperties(); ++i)
    {
        const BKPropertyValue* v = group.GetProperty(i);
        // GetIntPair writes into this variable. The braces at the push_back below evaluate from
        // left to right, so the second number is read after the call has filled it; plain function
        // arguments would not guarantee that order.
        BKIntPair pair;
        if (v->GetID() == 5)
            list5.push_back(v->GetInt());
        else if (v->GetID() == 20)
            list20.push_back(kavtest::U8(v->GetString()));
        else if (v->GetID() == 21)
            list21.push_back({v->GetIntPair(pair).first, pair.second});
    }
    // 9 is the reused value at index 0, 2 the untouched one at index 2, and 30 and 10 came from
    // the array in its own order.
    EXPECT_EQ(list5, (std::vector<int>{9, 2, 30, 10}));
    EXPECT_EQ(list20, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(list21, (std::vector<std::pair<int, int>>{{1, 2}, {3, -1}}));
    EXPECT_EQ(group.GetInt(5, -1), 9);

    // A null array fails, an empty one succeeds; neither adds anything.
    const int before = group.GetNumProperties();
    BKIntArray noInts;
    EXPECT_FALSE(group.AddPropertyIntArray(5, nullptr));
    EXPECT_FALSE(group.AddPropertyStringArray(5, nullptr));
    EXPECT_FALSE(group.AddPropertyIntPairArray(5, nullptr));
    EXPECT_TRUE(group.AddPropertyIntArray(5, &noInts));
    EXPECT_EQ(group.GetNumProperties(), before);

    group.RemoveAllProperties();
    EXPECT_EQ(group.GetNumProperties(), 0);
    EXPECT_EQ(group.GetPropertyByID(5), nullptr);
}

// Each typed adder stores its own value type, and the group getters read it back.
TEST(PropertyGroupTest, TypedAddersAndGetters)
{
    BKPropertyGroup group(-1, -1);
    struct Case
    {
        int id;
        // Each adder receives the id from its table row, so the id used for adding and the id used
        // for the lookup cannot drift apart.
        std::function<bool(BKPropertyGroup&, int)> add;
        int type;
    };
    // The ids must differ from row to row: all rows fill the same group, and GetPropertyByID
    // answers the first match, so a repeated id would check the value of an earlier row.
    const Case cases[] = {
        {1, [](BKPropertyGroup& g, int id) { return g.AddPropertyInt(id, -7, false); }, BK_PT_INT},
        {2, [](BKPropertyGroup& g, int id) { return g.AddPropertyFloat(id, 0.5f, false); },
         BK_PT_FLOAT},
        {3, [](BKPropertyGroup& g, int id) { return g.AddPropertyBool(id, true, false); },
         BK_PT_BOOL},
        {4,
         [](BKPropertyGroup& g, int id)
         { return g.AddPropertyVector(id, BKVector(1, 2, 3), false); },
         BK_PT_VECTOR},
        {5, [](BKPropertyGroup& g, int id) { return g.AddPropertyMatrix(id, BKMatrix4(), false); },
         BK_PT_MATRIX},
        {6,
         [](BKPropertyGroup& g, int id) { return g.AddPropertyString(id, BKString(u"x"), false); },
         BK_PT_STRING},
        {7,
         [](BKPropertyGroup& g, int id)
         { return g.AddPropertyColor(id, BKRGBColor(1, 2, 3), false); },
         BK_PT_COLOR},
        {8,
         [](BKPropertyGroup& g, int id)
         { return g.AddPropertyIntPair(id, BKIntPair(5, 6), false); },
         BK_PT_INT_PAIR},
        {9, [](BKPropertyGroup& g, int id) { return g.AddPropertyObject(id, nullptr, false); },
         BK_PT_OBJECT},
        {11,
         [](BKPropertyGroup& g, int id)
         { return g.AddPropertyFloat4(id, BKColorRGBAFloat(0.1f, 0.2f, 0.3f, 1), false); },
         BK_PT_FLOAT4},
        {12,
         [](BKPropertyGroup& g, int id)
         { return g.AddPropertyPartItem(id, BKPartItem(1, 2, 3, 4, 5, 6), false); },
         BK_PT_PART_ITEM},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(c.add(group, c.id)) << c.id;
        // This has to be a fatal check, since the next line dereferences the result.
        ASSERT_NE(group.GetPropertyByID(c.id), nullptr) << c.id;
        EXPECT_EQ(group.GetPropertyByID(c.id)->GetType(), c.type) << c.id;
    }
    // The defaults passed for int, float and bool differ from the stored values, so a getter that
    // merely hands back its default fails here.
    EXPECT_EQ(group.GetInt(1, 0), -7);
    EXPECT_EQ(group.GetFloat(2, 0.0f), 0.5f);
    EXPECT_TRUE(group.GetBool(3, false));
    const BKVector v = group.GetVector(4, BKVector());
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 2.0f);
    EXPECT_EQ(v.z, 3.0f);
    const BKRGBColor c = group.GetColor(7, BKRGBColor());
    EXPECT_EQ(c.r, 1);
    EXPECT_EQ(c.g, 2);
    EXPECT_EQ(c.b, 3);
}

// An absent id gives the caller's default, in an empty group and among other ids.
TEST(PropertyGroupTest, GettersFallBackToDefaults)
{
    BKPropertyGroup empty(-1, -1);
    BKPropertyGroup other(-1, -1);
    other.AddPropertyInt(1, 5, false);
    other.AddPropertyVector(2, BKVector(9, 9, 9), false);
    for (const BKPropertyGroup* g : {&empty, &other})
    {
        // Id 99 is in neither group. The second group does hold an int and a vector under other
        // ids, so a getter that searched by type instead of id would answer 5 rather than 42.
        EXPECT_EQ(g->GetPropertyByID(99), nullptr);
        EXPECT_EQ(g->GetInt(99, 42), 42);
        EXPECT_EQ(g->GetFloat(99, -1.5f), -1.5f);
        // Both defaults are tried because a getter with a fixed answer would pass one of the two
        // checks.
        EXPECT_TRUE(g->GetBool(99, true));
        EXPECT_FALSE(g->GetBool(99, false));
        const BKVector v = g->GetVector(99, BKVector(1, 2, 3));
        EXPECT_EQ(v.x, 1.0f);
        EXPECT_EQ(v.z, 3.0f);
        const BKRGBColor c = g->GetColor(99, BKRGBColor(4, 5, 6));
        EXPECT_EQ(c.r, 4);
        EXPECT_EQ(c.b, 6);
    }
}

// A component is multiplied by 255 and truncated, not rounded: 0.5 gives 127.5 and becomes 127,
// and 0.9999 gives about 254.97 and becomes 254. Beyond the range only the low 8 bits remain: 510
// - 256 = 254, -127 + 256 = 129 and 25500 - 99 * 256 = 156. NaN and minus infinity end at 0, plus
// infinity at 255.
TEST(PropertyGroupTest, ColorFromFloats)
{
    struct Case
    {
        float r, g, b;
        int er, eg, eb;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {1.0f, 0.5f, 0.0f, 255, 127, 0},
        {0.999f, 0.004f, 0.9999f, 254, 1, 254},
        // Out of range: the low 8 bits of the truncated product (510, -127, 25500).
        {2.0f, -0.5f, 100.0f, 254, 129, 156},
        // Not representable as an int: pinned, never undefined.
        {nan, inf, -inf, 0, 255, 0},
    };
    for (const Case& c : cases)
    {
        // A new group per case keeps the colour under test at index 0.
        BKPropertyGroup group(-1, -1);
        ASSERT_TRUE(group.AddPropertyColorFloat(3, c.r, c.g, c.b, false));
        EXPECT_EQ(group.GetProperty(0)->GetType(), BK_PT_COLOR);
        const BKRGBColor color = group.GetColor(3, BKRGBColor());
        EXPECT_EQ(color.r, c.er) << c.r;
        EXPECT_EQ(color.g, c.eg) << c.g;
        EXPECT_EQ(color.b, c.eb) << c.b;
    }
}

TEST(PropertyGroupTest, ChildIdsAndReferences)
{
    BKPropertyGroup parent(-1, -1);
    EXPECT_EQ(parent.GetNextFreeChildGroupID(), 0);

    BKPropertyGroup* unnumbered = new BKPropertyGroup(-1, 101);
    // AppendChildGroup leaves the id at -1, whereas AddChildGroup further down assigns one. Such a
    // child does not move the next free id, which stays 0.
    ASSERT_TRUE(parent.AppendChildGroup(unnumbered));
    EXPECT_EQ(unnumbered->GetID(), -1);
    EXPECT_EQ(parent.GetNextFreeChildGroupID(), 0);

    BKPropertyGroup* a = new BKPropertyGroup(0, 102);
    BKPropertyGroup* b = new BKPropertyGroup(5, 101);
    ASSERT_TRUE(parent.AppendChildGroup(a));
    ASSERT_TRUE(parent.AppendChildGroup(b));
    // The next free id is one above the highest id in use, here 5 + 1. The gap from 1 to 4 is not
    // filled.
    EXPECT_EQ(parent.GetNextFreeChildGroupID(), 6);

    // AddChildGroup numbers a child without an id and keeps an id it has.
    BKPropertyGroup* c = new BKPropertyGroup(-1, 101);
    BKPropertyGroup* d = new BKPropertyGroup(3, 103);
    ASSERT_TRUE(parent.AddChildGroup(c));
    ASSERT_TRUE(parent.AddChildGroup(d));
    // c had no id and takes the next free one, 6. d keeps its 3, and since that is below 6 the
    // next free id is then 7.
    EXPECT_EQ(c->GetID(), 6);
    EXPECT_EQ(d->GetID(), 3);
    EXPECT_EQ(parent.GetNextFreeChildGroupID(), 7);
    EXPECT_EQ(parent.GetNumChildGroups(), 5);
    EXPECT_EQ(parent.GetChildGroup(2), b);

    // Null is refused by both calls, and a group cannot become its own child: that would close a
    // cycle which a recursive walk such as TreeDiff or Export would never leave. The child count
    // stays at 5 after the refusals.
    EXPECT_FALSE(parent.AppendChildGroup(nullptr));
    EXPECT_FALSE(parent.AddChildGroup(nullptr));
    EXPECT_FALSE(parent.AppendChildGroup(&parent));
    EXPECT_EQ(parent.GetNumChildGroups(), 5);

    // Children: -1/101, 0/102, 5/101, 6/101, 3/103.
    struct Find
    {
        // An id or class type of -1 matches anything, and both conditions must hold for the same
        // child. start is the first index looked at.
        int id, classType, start, expected;
    };
    // For example, type 101 from index 1 passes over the 102 there and finds index 2. Id 6 with
    // type 102 finds nothing, because the child with id 6 has type 101. Id 5 from index 3 finds
    // nothing either, since its only match lies at index 2.
    const Find finds[] = {
        {-1, -1, 0, 0}, {-1, -1, 3, 3},  {-1, -1, 4, 4},   {-1, -1, 5, -1}, {-1, 101, 1, 2},
        {6, -1, 0, 3},  {6, 101, 0, 3},  {6, 102, 0, -1},  {5, 101, 3, -1}, {-1, 103, 0, 4},
        {0, -1, 0, 1},  {42, -1, 0, -1}, {-1, 999, 0, -1},
    };
    for (const Find& f : finds)
        EXPECT_EQ(parent.FindChildGroup(f.id, f.classType, f.start), f.expected)
            << f.id << " " << f.classType << " " << f.start;

    // Collecting by class type replaces what the output held, adds a reference per child.
    BKRefCountClass::AddRef(b);
    BKPropertyGroupIPArray out;
    BKPropertyGroup* stale = new BKPropertyGroup(9, 9);
    // The extra reference keeps the stale group alive after the output array drops it, so that its
    // count can still be read.
    BKRefCountClass::AddRef(stale);
    ASSERT_TRUE(out.Add(stale));
    EXPECT_EQ(CountOf(stale), 2);
    ASSERT_TRUE(parent.GetChildGroupsOfType(out, 101));
    EXPECT_EQ(CountOf(stale), 1);
    BKRefCountClass::Release(stale);
    ASSERT_EQ(out.GetCount(), 3);
    EXPECT_EQ(out.Get(0), unnumbered);
    EXPECT_EQ(out.Get(1), b);
    EXPECT_EQ(out.Get(2), c);
    EXPECT_EQ(CountOf(b), 3);
    out.DeleteItemsFrom(0, -1);
    EXPECT_EQ(CountOf(b), 2);

    // Removing the children releases the parent's reference; our own keeps b alive.
    parent.RemoveAllChildGroups();
    EXPECT_EQ(parent.GetNumChildGroups(), 0);
    EXPECT_EQ(CountOf(b), 1);
    BKRefCountClass::Release(b);
}

// Deep copy keeps the dynamic type and context list of every child, shares nothing with
// the source, and replaces what the destination held.
TEST(PropertyGroupTest, DeepCopyKeepsChildKindsAndContexts)
{
    BKPropertyGroup source(8, 600);
    BuildTree(source);
    BKRefCountClass* image = new BKRefCountClass();
    BKRefCountClass::AddRef(image);
    // An object value holds a reference to the object and does not clone it. The count is 2 here,
    // our own and the one in source, and copying the tree makes it 3.
    source.AddPropertyObject(50002, image, false);
    source.AddPropertyFloat4(50003, BKColorRGBAFloat(0.5f, 0.25f, 1.0f, 0.75f), false);
    EXPECT_EQ(BKRefCountClass::GetRefCount(image), 2);

    // The destination starts with its own id, class type, value and child, so anything left over
    // after the copy appears as a difference.
    BKPropertyGroup copy(1, 2);
    copy.AddPropertyInt(1, 1, false);
    BKPropertyGroup* old = new BKPropertyGroup(0, 0);
    // Held here so that the count can show that the copy let go of the old child: it falls from 2
    // to 1.
    BKRefCountClass::AddRef(old);
    copy.AppendChildGroup(old);

    ASSERT_TRUE(copy.Copy(source));
    EXPECT_EQ(TreeDiff(source, copy, "root"), "");
    EXPECT_EQ(CountOf(old), 1);
    BKRefCountClass::Release(old);
    EXPECT_EQ(BKRefCountClass::GetRefCount(image), 3);

    // Nothing is shared: children and values are new objects.
    EXPECT_NE(copy.GetChildGroup(0), source.GetChildGroup(0));
    EXPECT_NE(copy.GetProperty(0), source.GetProperty(0));
    auto* copiedPart = dynamic_cast<BKPropertyGroupAPI*>(copy.GetChildGroup(1)->GetChildGroup(0));
    ASSERT_NE(copiedPart, nullptr);
    EXPECT_EQ(Contexts(*copiedPart), (std::vector<int>{2, 0, BK_CONTEXT_UNSET, 15}));
    // The copied grandchild is changed in two ways, a context and an added value. The source must
    // still show the unset entry and its single value, which proves that the two levels below the
    // root were copied as well.
    copiedPart->SetContext(2, 1);
    copiedPart->AddPropertyInt(16002, 0, false);
    EXPECT_NE(TreeDiff(source, copy, "root"), "");
    EXPECT_EQ(Contexts(*source.GetChildGroup(1)->GetChildGroup(0)),
              (std::vector<int>{2, 0, BK_CONTEXT_UNSET, 15}));
    EXPECT_EQ(source.GetChildGroup(1)->GetChildGroup(0)->GetNumProperties(), 1);

    // Each removal gives back one reference to the image, from 3 to 2 and then to 1, so the final
    // Release is the last one.
    copy.RemoveAllProperties();
    EXPECT_EQ(BKRefCountClass::GetRefCount(image), 2);
    source.RemoveAllProperties();
    BKRefCountClass::Release(image);
}

TEST(PropertyGroupTest, TopLevelContextListNeedsTheAPICopy)
{
    BKPropertyGroupAPI source;
    source.SetID(2);
    source.SetClassType(BK_CT_CUTPLANE);
    source.SetContext(0, 4);
    source.SetContext(1, 1);
    source.AddPropertyInt(13001, 3, false);

    // The API copy takes the context list along.
    BKPropertyGroupAPI full;
    // Both arguments have the API type at compile time, which selects the copy that includes
    // contexts.
    ASSERT_TRUE(full.Copy(source));
    EXPECT_EQ(TreeDiff(source, full, "root"), "");

    // Copying as a plain group leaves the destination's own context list alone.
    BKPropertyGroupAPI own;
    // This class type has a list of one entry, so only index 0 is filled.
    own.SetClassType(BK_CT_VIEW_SETTINGS);
    own.SetContext(0, 77);
    // The cast to the base type selects the plain copy. It replaces the class type but does not
    // rebuild the context list as SetClassType would, so the single 77 remains beside the new
    // type.
    ASSERT_TRUE(own.Copy(static_cast<const BKPropertyGroup&>(source)));
    EXPECT_EQ(own.GetClassType(), BK_CT_CUTPLANE);
    EXPECT_EQ(own.GetInt(13001, 0), 3);
    EXPECT_EQ(Contexts(own), std::vector<int>{77});

    BKPropertyGroup plain(-1, -1);
    ASSERT_TRUE(plain.Copy(source));
    EXPECT_EQ(plain.GetID(), 2);
    EXPECT_EQ(plain.GetInt(13001, 0), 3);
}

// A group copied from itself, or from a child that only it keeps alive, ends as that
// source (the child must not be read after the old children are released).
TEST(PropertyGroupTest, CopyFromItselfOrItsOwnChild)
{
    BKPropertyGroup root(8, 600);
    BuildTree(root);
    // The expected state has to be copied before the self copy, because root is both source and
    // destination and nothing else would remember how it looked.
    BKPropertyGroup expected(-1, -1);
    ASSERT_TRUE(expected.Copy(root));
    ASSERT_TRUE(root.Copy(root));
    EXPECT_EQ(TreeDiff(expected, root, "root"), "");

    BKPropertyGroup expectedChild(-1, -1);
    ASSERT_TRUE(expectedChild.Copy(*root.GetChildGroup(1)));
    // A count of 1 is the precondition that gives this case its point: releasing the old children
    // during the copy would destroy the very group being read.
    ASSERT_EQ(CountOf(root.GetChildGroup(1)), 1);
    ASSERT_TRUE(root.Copy(*root.GetChildGroup(1)));
    EXPECT_EQ(TreeDiff(expectedChild, root, "root"), "");

    BKPropertyGroupAPI api;
    api.AppendChildGroup(NewAPIGroup(3, BK_CT_CUTPLANE, {1, 2}));
    // The cast is valid because NewAPIGroup made this child, and it is needed to reach the copy
    // that carries contexts, since GetChildGroup returns the base type. The child has no children
    // of its own, so api ends with none.
    ASSERT_TRUE(api.Copy(*static_cast<BKPropertyGroupAPI*>(api.GetChildGroup(0))));
    EXPECT_EQ(api.GetID(), 3);
    EXPECT_EQ(Contexts(api), (std::vector<int>{1, 2}));
    EXPECT_EQ(api.GetNumChildGroups(), 0);
}

TEST(PropertyGroupTest, ContextListsByClassType)
{
    struct Case
    {
        int classType;
        // Number of entries that SetClassType creates for the type; 0 for types without a fixed
        // count.
        int contexts;
    };
    const Case cases[] = {
        {BK_CT_COLOR_LEGEND_LEVEL, 5},
        {BK_CT_VIEW_SETTINGS, 1},
        {BK_CT_PART_ATTRIBUTES, 4},
        {BK_CT_VIEW_CASE, 1},
        {106, 0},
        {99, 0},
        {-1, 0},
        {500, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.classType);
        BKPropertyGroupAPI group;
        // A list left from an earlier type is replaced.
        group.SetClassType(BK_CT_ANIMATION_FRAME);
        group.SetContext(0, 1);
        group.SetContext(1, 2);
        ASSERT_TRUE(group.SetClassType(c.classType));
        EXPECT_EQ(group.GetClassType(), c.classType);
        // Fatal on purpose, as the loop below indexes that many entries.
        ASSERT_EQ(group.GetNumContexts(), c.contexts);
        // Entries are filled one at a time. At the top of every pass entry i is still unset, so
        // the list must count as incomplete until the last pass has ended.
        for (int i = 0; i < c.contexts; ++i)
        {
            EXPECT_EQ(group.GetContext(i), BK_CONTEXT_UNSET);
            EXPECT_FALSE(group.IsContextComplete());
            group.SetContext(i, i);
        }
        // Types without a context count are never complete; free types take any list.
        EXPECT_EQ(group.IsContextComplete(), c.contexts > 0 || c.classType >= 500);
    }
}

TEST(PropertyGroupTest, ContextCompleteness)
{
    struct Case
    {
        const char* what;
        int classType;
        std::vector<int> contexts;
        bool complete;
    };
    // Three contexts complete the scalar settings, so two or four fail even when all are set. An
    // empty list is complete for type 500 but not for 106, because a free type only demands that
    // no entry is unset. The largest int is an ordinary context and must not be taken for the
    // unset marker.
    const Case cases[] = {
        {"exact count", BK_CT_SCALAR_SETTINGS, {1, 2, 0}, true},
        {"short list", BK_CT_SCALAR_SETTINGS, {1, 2}, false},
        {"long list", BK_CT_SCALAR_SETTINGS, {1, 2, 0, 0}, false},
        {"unset entry", BK_CT_SCALAR_SETTINGS, {1, BK_CONTEXT_UNSET, 0}, false},
        {"largest int is a value", BK_CT_VIEW_SETTINGS, {2147483647}, true},
        {"free type, empty", 500, {}, true},
        {"free type, any length", 731, {4, 5, 6, 7, 8, 9}, true},
        {"free type, unset entry", 731, {4, BK_CONTEXT_UNSET}, false},
        {"unknown type", 106, {}, false},
        {"unknown type with list", 99, {1}, false},
    };
    for (const Case& c : cases)
    {
        BKPropertyGroupAPI group;
        // Must come before the list is set, since a change of class type discards the contexts.
        // SetContextList then accepts any length; only IsContextComplete judges it.
        group.SetClassType(c.classType);
        BKIntArray list;
        for (int v : c.contexts)
            list.Add(v);
        ASSERT_TRUE(group.SetContextList(list)) << c.what;
        EXPECT_EQ(Contexts(group), c.contexts) << c.what;
        EXPECT_EQ(group.IsContextComplete(), c.complete) << c.what;
    }
}

TEST(PropertyGroupTest, ResizingTheContextList)
{
    BKPropertyGroupAPI group;
    group.SetClassType(600);
    ASSERT_TRUE(group.SetNumContexts(2));
    group.SetContext(0, 10);
    group.SetContext(1, 11);
    ASSERT_TRUE(group.SetNumContexts(4));
    EXPECT_EQ(Contexts(group), (std::vector<int>{10, 11, BK_CONTEXT_UNSET, BK_CONTEXT_UNSET}));
    ASSERT_TRUE(group.SetNumContexts(1));
    EXPECT_EQ(Contexts(group), std::vector<int>{10});
    // Shrinking really drops the tail: the 11 that was at index 1 does not come back when the list
    // grows again, and the new entries are unset.
    ASSERT_TRUE(group.SetNumContexts(3));
    EXPECT_EQ(Contexts(group), (std::vector<int>{10, BK_CONTEXT_UNSET, BK_CONTEXT_UNSET}));
    ASSERT_TRUE(group.SetNumContexts(0));
    EXPECT_EQ(group.GetNumContexts(), 0);
    EXPECT_FALSE(group.SetNumContexts(-1));
}

namespace
{
// A group tree written out through the values' text forms and read back with the parse
// forms, as the property documents of result files store it.
struct ValueText
{
    int id;
    // Stored beside the text because SetFromString has to be told which type to parse.
    int type;
    BKString text;
};
struct GroupText
{
    // Decides which class Import creates; without it the context list and the dynamic type would
    // be lost.
    bool api;
    int classType;
    int id;
    std::vector<int> contexts;
    std::vector<ValueText> values;
    std::vector<GroupText> children;
};

GroupText Export(const BKPropertyGroup& group)
{
    // The initialisers follow the field order of GroupText. Class type and id are both int, so
    // swapping those two fields there without changing this list would still compile and exchange
    // them silently.
    GroupText out{dynamic_cast<const BKPropertyGroupAPI*>(&group) != nullptr,
                  group.GetClassType(),
                  group.GetID(),
                  Contexts(group),
                  {},
                  {}};
    for (int i = 0; i < group.GetNumProperties(); ++i)
    {
        const BKPropertyValue* v = group.GetProperty(i);
        out.values.push_back({v->GetID(), v->GetType(), v->GetAsString()});
    }
    for (int i = 0; i < group.GetNumChildGroups(); ++i)
        out.children.push_back(Export(*group.GetChildGroup(i)));
    return out;
}

// A new tree without holders.
BKPropertyGroup* Import(const GroupText& text)
{
    BKPropertyGroup* group;
    if (text.api)
    {
        auto* api = new BKPropertyGroupAPI();
        // The type goes first here too, because setting it would wipe contexts already restored.
        api->SetClassType(text.classType);
        api->SetNumContexts(static_cast<int>(text.contexts.size()));
        for (size_t i = 0; i < text.contexts.size(); ++i)
            api->SetContext(static_cast<int>(i), text.contexts[i]);
        group = api;
    }
    else
        group = new BKPropertyGroup(-1, text.classType);
    group->SetID(text.id);
    for (const ValueText& v : text.values)
    {
        // Passing false appends a value even when the id exists. With reuse, the three values with
        // id 12002 would collapse into one.
        BKPropertyValue* value = group->AddCreateProperty(v.id, false);
        // A failed parse is reported with its id but does not stop the import, so the remaining
        // values are still rebuilt and checked.
        EXPECT_TRUE(value && value->SetFromString(v.text, v.type)) << v.id;
    }
    // Every imported child comes back without a holder, and appending it gives it the one
    // reference that keeps it alive.
    for (const GroupText& child : text.children)
        group->AppendChildGroup(Import(child));
    return group;
}
} // namespace

TEST(PropertyGroupTest, TreeRoundTripThroughTextForms)
{
    // Type 600 accepts a list of any length. The list mixes an unset entry with a negative
    // context, which must stay distinct from each other after the trip.
    BKPropertyGroupAPI* source = NewAPIGroup(8, 600, {4, BK_CONTEXT_UNSET, -3});
    BKRefCountClass::AddRef(source);
    BuildTree(*source);

    BKPropertyGroup* restored = Import(Export(*source));
    BKRefCountClass::AddRef(restored);
    EXPECT_EQ(TreeDiff(*source, *restored, "root"), "");
    auto* part = dynamic_cast<BKPropertyGroupAPI*>(restored->GetChildGroup(1)->GetChildGroup(0));
    ASSERT_NE(part, nullptr);
    // The grandchild comes back as {2, 0, unset, 15}. It has the right length of four but is
    // incomplete until index 2 is filled, so the unset marker itself survived the text form.
    EXPECT_FALSE(part->IsContextComplete());
    part->SetContext(2, 0);
    EXPECT_TRUE(part->IsContextComplete());

    // Each tree has just this one reference on its root, so releasing the root lets go of the
    // children as well.
    BKRefCountClass::Release(restored);
    BKRefCountClass::Release(source);
}
