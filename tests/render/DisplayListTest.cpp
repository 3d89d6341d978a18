/*
 * Checks the display list array and the per-frame-set container against a fake GL that writes each
 * call down as text. Two small fixtures reset the fake and hand its call table to the object under
 * test, so every test starts from the same names: lists from 7, textures from 20. Tests then drive
 * the object, drain the call log and compare it with the exact calls expected. The log and the
 * fake's settings are globals, so a setting must be changed after the fixture is built.
 */
#include "DisplayListTestRecorder.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

using kavtest::Call;
using kavtest::g_fakeGL;
using kavtest::g_fakeListGL;
using Calls = std::vector<std::string>;

namespace
{
// Swapping with an empty vector also clears the shared log, so the next comparison sees only calls
// made since this one.
Calls TakeCalls()
{
    Calls calls;
    calls.swap(g_fakeGL.calls);
    return calls;
}

// An array wired to the recorder. True selects GL display lists; false makes the same class manage
// texture names.
struct RecordedArray
{
    explicit RecordedArray(bool listMode)
    {
        kavtest::ResetFakeGL();
        array.SetGLCallTable(&kavtest::ListRecorderTable());
        array.SetListMode(listMode);
    }
    BKDisplayListArray array;
};

// An unbuilt entry has name 0 and validity -1. With no entries the loop checks nothing, so callers
// that care about the count test it separately.
void ExpectUnbuilt(const BKDisplayListArray& a)
{
    for (int i = 0; i < a.GetNumLists(); ++i)
    {
        EXPECT_EQ(a.GetListName(i), 0u) << i;
        EXPECT_EQ(a.GetListValidity(i), -1) << i;
    }
}
} // namespace

TEST(DisplayListArray, StartsEmptyInListMode)
{
    BKDisplayListArray a;
    EXPECT_TRUE(a.IsListMode());
    EXPECT_EQ(a.GetNumLists(), 0);
    EXPECT_EQ(a.GetSourceCount(), 0);
    EXPECT_EQ(std::u16string(a.GetClassName()), u"BKDisplayListAr");
}

TEST(DisplayListArray, SetNumListsKeepsEntriesOnlyForTheSameCount)
{
    RecordedArray r(true);
    ASSERT_TRUE(r.array.SetNumLists(3));
    ASSERT_TRUE(r.array.GenerateNames());
    r.array.SetListValidity(1, 42);

    // Asking for the current count is a no-op: names 7, 8, 9 and the validity of 42 survive.
    ASSERT_TRUE(r.array.SetNumLists(3));
    EXPECT_EQ(r.array.GetListName(2), 9u);
    EXPECT_EQ(r.array.GetListValidity(1), 42);

    // A different count discards every entry, even when growing, so the old names are not carried
    // over.
    ASSERT_TRUE(r.array.SetNumLists(4));
    EXPECT_EQ(r.array.GetNumLists(), 4);
    ExpectUnbuilt(r.array);

    ASSERT_TRUE(r.array.SetNumLists(0));
    EXPECT_EQ(r.array.GetNumLists(), 0);
    ASSERT_TRUE(r.array.SetNumLists(2));
    // A negative count is refused, yet the two existing entries are dropped and the count ends at
    // 0.
    EXPECT_FALSE(r.array.SetNumLists(-2));
    EXPECT_EQ(r.array.GetNumLists(), 0);
    // Resizing never touches GL objects: that is DeleteAll's job.
    Calls expected = {Call("glGenLists", {3})};
    EXPECT_EQ(TakeCalls(), expected);
}

TEST(DisplayListArray, GenerateNamesInListModeGivesOneConsecutiveBlock)
{
    RecordedArray r(true);
    ASSERT_TRUE(r.array.SetNumLists(3));
    // Validity set before naming must survive, as GenerateNames fills in names only.
    r.array.SetListValidity(0, 5);
    ASSERT_TRUE(r.array.GenerateNames());
    EXPECT_EQ(r.array.GetListName(0), 7u);
    EXPECT_EQ(r.array.GetListName(1), 8u);
    EXPECT_EQ(r.array.GetListName(2), 9u);
    EXPECT_EQ(r.array.GetListValidity(0), 5);
    Calls expected = {Call("glGenLists", {3})};
    EXPECT_EQ(TakeCalls(), expected);
}

TEST(DisplayListArray, GenerateNamesFailsWhenGLGivesNoNames)
{
    {
        RecordedArray r(true);
        // glGenLists reports failure by returning 0; the entries must then stay unbuilt.
        g_fakeListGL.nextList = 0;
        ASSERT_TRUE(r.array.SetNumLists(2));
        EXPECT_FALSE(r.array.GenerateNames());
        ExpectUnbuilt(r.array);
    }
    {
        RecordedArray r(false);
        // In texture mode a single zero name is enough to fail the whole request.
        g_fakeListGL.zeroTextureAt = 1;
        ASSERT_TRUE(r.array.SetNumLists(3));
        EXPECT_FALSE(r.array.GenerateNames());
    }
    {
        RecordedArray r(true);
        // With no entries there is nothing to generate, which counts as success and makes no GL
        // call.
        EXPECT_TRUE(r.array.GenerateNames());
        EXPECT_TRUE(TakeCalls().empty());
    }
}

TEST(DisplayListArray, UseAndDeleteAllFollowTheMode)
{
    struct Case
    {
        bool listMode;
        Calls use;
        Calls deleteAll;
    };
    // Two entries get lists 7 and 8, or textures 20 and 21, so Use(1) must pick 8 or 21. Lists are
    // deleted one call per name with a range of 1, while textures go in one call covering both.
    const Case cases[] = {
        {true,
         {Call("glCallList", {8})},
         {Call("glDeleteLists", {7, 1}), Call("glDeleteLists", {8, 1})}},
        {false, {Call("glBindTexture", {GL_TEXTURE_2D, 21})}, {"glDeleteTextures(2,20,21)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.listMode);
        RecordedArray r(c.listMode);
        ASSERT_TRUE(r.array.SetNumLists(2));
        ASSERT_TRUE(r.array.GenerateNames());
        r.array.SetListValidity(0, 3);
        // Drops the name generation calls so that the next check sees Use alone.
        TakeCalls();
        r.array.Use(1);
        EXPECT_EQ(TakeCalls(), c.use);
        r.array.DeleteAll();
        EXPECT_EQ(TakeCalls(), c.deleteAll);
        ExpectUnbuilt(r.array);
        // DeleteAll resets the entries but keeps their number, so names can be generated again
        // without resizing.
        EXPECT_EQ(r.array.GetNumLists(), 2);
    }
}

TEST(DisplayListArray, DeleteAllInListModeSkipsUnnamedEntries)
{
    RecordedArray r(true);
    g_fakeListGL.nextList = 0;
    ASSERT_TRUE(r.array.SetNumLists(2));
    EXPECT_FALSE(r.array.GenerateNames());
    // Discards the failed glGenLists call; after that, deleting entries named 0 must log nothing.
    TakeCalls();
    r.array.DeleteAll();
    EXPECT_TRUE(TakeCalls().empty());
}

namespace
{
// The call table is set on the container before entries are added. Entries get no table of their
// own in these tests, yet their GL calls are still recorded.
struct RecordedLists
{
    RecordedLists()
    {
        kavtest::ResetFakeGL();
        lists.SetGLCallTable(&kavtest::ListRecorderTable());
    }
    BKFrameSetDisplayListsArray lists;
};
} // namespace

TEST(FrameSetDisplayLists, AddMakesOneEntryPerIdWithTextureArrays)
{
    RecordedLists r;
    EXPECT_EQ(r.lists.GetCurrentFrameSetDisplayLists(), nullptr);
    EXPECT_TRUE(r.lists.AddFrameSetDisplayLists(4));
    EXPECT_FALSE(r.lists.AddFrameSetDisplayLists(4));
    EXPECT_EQ(r.lists.GetCount(), 1);

    BKFrameSetDisplayLists* fs = r.lists.FindFrameSetDisplayLists(4);
    ASSERT_NE(fs, nullptr);
    EXPECT_EQ(fs->GetFrameSetID(), 4);
    EXPECT_TRUE(fs->m_MaterialLists.IsListMode());
    EXPECT_FALSE(fs->m_FringeTextures.IsListMode());
    EXPECT_FALSE(fs->m_ImageTextures.IsListMode());
    EXPECT_EQ(r.lists.FindFrameSetDisplayLists(5), nullptr);
    // The first entry added is current without being selected, because the index starts at 0.
    EXPECT_EQ(r.lists.GetCurrentFrameSetDisplayLists(), fs);
}

TEST(FrameSetDisplayLists, SetCurrentSelectsByIdAndKeepsTheIndexForUnknownIds)
{
    RecordedLists r;
    ASSERT_TRUE(r.lists.AddFrameSetDisplayLists(10));
    ASSERT_TRUE(r.lists.AddFrameSetDisplayLists(20));
    EXPECT_TRUE(r.lists.SetCurrentFrameSetDisplayLists(20));
    EXPECT_EQ(r.lists.GetCurrentIndex(), 1);
    EXPECT_EQ(r.lists.GetCurrentFrameSetDisplayLists()->GetFrameSetID(), 20);

    // An unknown id reports failure but leaves index 1, and so frame set 20, selected.
    EXPECT_FALSE(r.lists.SetCurrentFrameSetDisplayLists(30));
    EXPECT_EQ(r.lists.GetCurrentIndex(), 1);
    EXPECT_EQ(r.lists.GetCurrentFrameSetDisplayLists()->GetFrameSetID(), 20);
}

TEST(FrameSetDisplayLists, BoundTextureRecordIsForgottenWhenTheCurrentEntryMayChange)
{
    struct Case
    {
        const char* what;
        int selectID; // 0: RemoveAll instead
        bool forgotten;
    };
    // The record survives only reselecting the current entry. An unknown id clears it even though
    // the selection itself does not move.
    const Case cases[] = {
        {"same entry again", 10, false},
        {"another entry", 20, true},
        {"unknown id", 99, true},
        {"remove all", 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RecordedLists r;
        ASSERT_TRUE(r.lists.AddFrameSetDisplayLists(10));
        ASSERT_TRUE(r.lists.AddFrameSetDisplayLists(20));
        ASSERT_TRUE(r.lists.SetCurrentFrameSetDisplayLists(10));
        EXPECT_TRUE(r.lists.IsTextureBindNeeded(5, false));
        r.lists.SetBoundTexture(5, false);
        EXPECT_FALSE(r.lists.IsTextureBindNeeded(5, false));
        // The flag is part of the record: the same texture with the other flag value still needs a
        // bind.
        EXPECT_TRUE(r.lists.IsTextureBindNeeded(5, true));
        EXPECT_TRUE(r.lists.IsTextureBindNeeded(6, false));

        if (c.selectID)
            r.lists.SetCurrentFrameSetDisplayLists(c.selectID);
        else
            r.lists.RemoveAllFrameSetDisplayLists(false);
        EXPECT_EQ(r.lists.IsTextureBindNeeded(5, false), c.forgotten);
    }
}

TEST(FrameSetDisplayLists, RemoveAllDeletesGLObjectsOnlyWhenAsked)
{
    for (bool deleteGL : {false, true})
    {
        SCOPED_TRACE(deleteGL);
        RecordedLists r;
        ASSERT_TRUE(r.lists.AddFrameSetDisplayLists(1));
        ASSERT_TRUE(r.lists.AddFrameSetDisplayLists(2));
        // Selecting the second entry moves the index to 1, so its return to 0 after removal is a
        // real change.
        ASSERT_TRUE(r.lists.SetCurrentFrameSetDisplayLists(2));
        BKFrameSetDisplayLists* fs = r.lists.FindFrameSetDisplayLists(2);
        ASSERT_TRUE(fs->m_MaterialLists.SetNumLists(1));
        ASSERT_TRUE(fs->m_MaterialLists.GenerateNames());
        ASSERT_TRUE(fs->m_FringeTextures.SetNumLists(2));
        ASSERT_TRUE(fs->m_FringeTextures.GenerateNames());
        TakeCalls();

        EXPECT_TRUE(r.lists.RemoveAllFrameSetDisplayLists(deleteGL));
        EXPECT_EQ(r.lists.GetCount(), 0);
        EXPECT_EQ(r.lists.GetCurrentIndex(), 0);
        EXPECT_EQ(r.lists.GetCurrentFrameSetDisplayLists(), nullptr);
        Calls expected;
        // Only frame set 2 holds names: list 7 and textures 20 and 21. Its material lists go
        // before its fringe textures, and arrays without entries add no calls. When deletion is
        // not requested, the expected log stays empty.
        if (deleteGL)
            expected = {Call("glDeleteLists", {7, 1}), "glDeleteTextures(2,20,21)"};
        EXPECT_EQ(TakeCalls(), expected);
        // The array is usable again after emptying.
        EXPECT_TRUE(r.lists.AddFrameSetDisplayLists(2));
    }
}
