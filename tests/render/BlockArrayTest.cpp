// The sparse block array: reads of missing blocks, allocation on first write, capacity
// changes that drop and reset elements, and the block-size rule.
#include "BKOBlockArray.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
// A record whose default construction differs from the array's default value, so that the
// two can be told apart.
struct Glyph
{
    int width = 0;
    int height = 0;
    int list = -1;
    bool operator==(const Glyph&) const = default;
};

const Glyph kDefault{7, 7, 7};
const Glyph kConstructed{0, 0, -1};

TEST(BlockArray, ReadsOfMissingBlocksGiveTheDefaultWithoutAllocating)
{
    BKBlockArray<Glyph> array(kDefault);
    EXPECT_EQ(256, array.GetBlockSize());
    EXPECT_EQ(kDefault, *array.GetAt(1000));
    EXPECT_EQ(kDefault, *array.GetAt(-1));
    EXPECT_EQ(0, array.GetCapacity());
}

TEST(BlockArray, WriteAllocatesOnlyItsBlock)
{
    BKBlockArray<Glyph> array(kDefault);
    ASSERT_TRUE(array.SetBlockSize(128));
    const Glyph value{1, 2, 3};
    Glyph* stored = array.SetAt(300, value);
    ASSERT_NE(nullptr, stored);
    EXPECT_EQ(value, *stored);
    EXPECT_EQ(384, array.GetCapacity()); // entries 0 to 2
    EXPECT_EQ(stored, array.GetAt(300));
    // Block 2 is allocated with constructed elements; blocks 0 and 1 are missing.
    EXPECT_EQ(kConstructed, *array.GetAt(299));
    EXPECT_EQ(kConstructed, *array.GetAt(256));
    EXPECT_EQ(&array.GetDefaultValue(), array.GetAt(10));
    EXPECT_EQ(&array.GetDefaultValue(), array.GetAt(255));
    EXPECT_EQ(&array.GetDefaultValue(), array.GetAt(384));

    // GetForWrite allocates a missing block; on an existing block it changes nothing.
    Glyph* fresh = array.GetForWrite(10);
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(kDefault, *fresh);
    EXPECT_EQ(kConstructed, *array.GetAt(11));
    EXPECT_EQ(stored, array.GetForWrite(300));
    EXPECT_EQ(value, *array.GetAt(300));
    EXPECT_EQ(nullptr, array.SetAt(-5, value));
    EXPECT_EQ(nullptr, array.GetForWrite(-5));
}

TEST(BlockArray, ShrinkingDropsBlocksAndResetsTheCutOffTail)
{
    BKBlockArray<Glyph> array(kDefault);
    ASSERT_TRUE(array.SetBlockSize(128));
    const Glyph value{1, 2, 3};
    ASSERT_NE(nullptr, array.SetAt(150, value));
    ASSERT_NE(nullptr, array.SetAt(210, value));
    ASSERT_NE(nullptr, array.SetAt(300, value));

    EXPECT_TRUE(array.SetCapacity(200));
    EXPECT_EQ(256, array.GetCapacity());
    EXPECT_EQ(value, *array.GetAt(150));
    EXPECT_EQ(kDefault, *array.GetAt(210)); // cut off inside the kept block
    EXPECT_EQ(&array.GetDefaultValue(), array.GetAt(300));

    // Growing again brings empty entries, not the old block.
    EXPECT_TRUE(array.SetCapacity(1000));
    EXPECT_EQ(1024, array.GetCapacity());
    EXPECT_EQ(&array.GetDefaultValue(), array.GetAt(300));
    EXPECT_TRUE(array.SetCapacity(1024));

    EXPECT_FALSE(array.SetCapacity(-1));
    EXPECT_EQ(1024, array.GetCapacity());
    EXPECT_FALSE(array.SetCapacity(0));
    EXPECT_EQ(0, array.GetCapacity());
    EXPECT_EQ(kDefault, *array.GetAt(150));
}

TEST(BlockArray, BlockSizeIsFixedOnceTheListHasAnEntry)
{
    BKBlockArray<Glyph> array(kDefault);
    EXPECT_FALSE(array.SetBlockSize(0));
    EXPECT_FALSE(array.SetBlockSize(-8));
    ASSERT_TRUE(array.SetCapacity(1)); // one null entry
    EXPECT_FALSE(array.SetBlockSize(64));
    EXPECT_EQ(256, array.GetBlockSize());
    array.RemoveAll();
    EXPECT_TRUE(array.SetBlockSize(64));
}

TEST(BlockArray, HighestIndexKeepsTheCapacityInRange)
{
    BKBlockArray<int> array(-1);
    ASSERT_TRUE(array.SetBlockSize(1 << 20));
    ASSERT_NE(nullptr, array.SetAt(INT_MAX, 5));
    EXPECT_EQ(INT_MAX, array.GetCapacity());
    EXPECT_EQ(5, *array.GetAt(INT_MAX));
    EXPECT_EQ(0, *array.GetAt(INT_MAX - 1));
    EXPECT_EQ(-1, *array.GetAt(0));
}
} // namespace
