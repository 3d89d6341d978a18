// The image registry: ids and names made unique, refusals, removal and renumbering.
#include <gtest/gtest.h>

#include "BKOArray.h"
#include "BKODataImageManager.h"
#include "BKOImage.h"
#include "TestSupport.h"

#include <vector>

namespace
{

// The fixture holds a reference to the images made by Image(), so one that the registry refuses or
// removes can still be examined.
class ImageManagerTest : public ::testing::Test
{
protected:
    // The body runs before the members are destroyed, so the registry still exists here. Images in
    // it live on until the registry itself goes.
    ~ImageManagerTest() override
    {
        for (BKRGBImage* image : m_images)
            BKRefCountClass::Release(image);
    }
    // An image the test holds one reference to.
    BKRGBImage* Image(int id = -1, const char* name = "")
    {
        auto* image = new BKRGBImage;
        BKRefCountClass::AddRef(image);
        image->SetID(id);
        image->SetName(BKString(name));
        m_images.push_back(image);
        return image;
    }

    BKDataImageManager registry;

private:
    std::vector<BKRGBImage*> m_images;
};

TEST_F(ImageManagerTest, ImagesWithoutIdOrNameGetTheLowestFreeIdAndItsName)
{
    for (int i = 0; i < 3; ++i)
    {
        // With the default arguments the image brings neither id nor name. AddImage supplies both,
        // the name being built from the id it picked.
        BKRGBImage* image = Image();
        ASSERT_EQ(registry.AddImage(image), i);
        EXPECT_EQ(BKRGBImage::GetID(image), i);
        EXPECT_EQ(kavtest::U8(image->GetName()), "ID:" + std::to_string(i));
        EXPECT_EQ(image->GetRegistryIndex(), i);
        // One reference is the test's, the other the registry's.
        EXPECT_EQ(BKRefCountClass::GetRefCount(image), 2);
    }
    EXPECT_EQ(registry.GetModificationCounter(), 3);
    EXPECT_EQ(kavtest::U8(registry.GetImageByName(BKString("ID:1"))->GetName()), "ID:1");
    EXPECT_EQ(registry.GetImageByName(BKString("ID:9")), nullptr);
}

TEST_F(ImageManagerTest, LowestFreeIdFillsTheFirstGap)
{
    struct Case
    {
        // Ids in the order they are added, which must not matter: {0, 1, 5, 3} has 0 and 1 taken,
        // so the first gap is 2, while {2, 0, 1} has no gap and gives 3.
        std::vector<int> ids;
        int expected;
    } cases[] = {{{}, 0}, {{0, 2}, 1}, {{1, 2}, 0}, {{2, 0, 1}, 3}, {{0, 1, 5, 3}, 2}};
    for (const Case& c : cases)
    {
        BKDataImageManager images;
        int n = 0;
        // The running number keeps the names apart; equal names would be refused and the ids never
        // entered.
        for (int id : c.ids)
            ASSERT_GE(images.AddImage(Image(id, ("img" + std::to_string(n++)).c_str())), 0);
        EXPECT_EQ(images.GetLowestFreeID(), c.expected);
    }
}

TEST_F(ImageManagerTest, DuplicateIdsAndNamesAreRefused)
{
    ASSERT_EQ(registry.AddImage(Image(4, "logo")), 0);
    const int counter = registry.GetModificationCounter();
    // The two images clash in one respect each: the first has a free id and a taken name, the
    // second a free name and a taken id.
    BKRGBImage* sameName = Image(5, "logo");
    BKRGBImage* sameID = Image(4, "other");
    EXPECT_EQ(registry.AddImage(sameName), -1);
    EXPECT_EQ(registry.AddImage(sameID), -1);
    EXPECT_EQ(registry.AddImage(nullptr), -1);
    EXPECT_EQ(registry.GetModificationCounter(), counter);
    EXPECT_EQ(registry.GetNumImages(), 1);
    // A refused image gains no reference, so only the test's own is left.
    EXPECT_EQ(BKRefCountClass::GetRefCount(sameName), 1);
    // Names compare exactly.
    EXPECT_EQ(registry.AddImage(Image(6, "Logo")), 1);
}

// A free name comes back unchanged. Once it is taken the suffix starts at _2, and with that taken
// as well it moves on to _3.
TEST_F(ImageManagerTest, UniqueNamesCountFromTwo)
{
    EXPECT_EQ(kavtest::U8(registry.MakeUniqueName(BKString("logo"))), "logo");
    registry.AddImage(Image(-1, "logo"));
    EXPECT_EQ(kavtest::U8(registry.MakeUniqueName(BKString("logo"))), "logo_2");
    registry.AddImage(Image(-1, "logo_2"));
    EXPECT_EQ(kavtest::U8(registry.MakeUniqueName(BKString("logo"))), "logo_3");
}

TEST_F(ImageManagerTest, RemovalReleasesAndRenumbers)
{
    BKRGBImage* a = Image(0, "a");
    BKRGBImage* b = Image(1, "b");
    BKRGBImage* c = Image(2, "c");
    for (BKRGBImage* image : {a, b, c})
        registry.AddImage(image);
    int counter = registry.GetModificationCounter();
    // Index 3 is one past the last image, -1 lies before the first and id 7 is unknown. These
    // failures must leave the counter alone.
    EXPECT_FALSE(registry.RemoveImage(3));
    EXPECT_FALSE(registry.RemoveImage(-1));
    EXPECT_FALSE(registry.RemoveImageByID(7));
    EXPECT_EQ(registry.GetModificationCounter(), counter);

    // The later images move down, b from index 1 to 0 and c from 2 to 1, while their ids stay. An
    // index kept across a removal is therefore stale; an id is not.
    EXPECT_TRUE(registry.RemoveImage(0));
    EXPECT_EQ(a->GetRegistryIndex(), -1);
    EXPECT_EQ(BKRefCountClass::GetRefCount(a), 1);
    EXPECT_EQ(b->GetRegistryIndex(), 0);
    EXPECT_EQ(c->GetRegistryIndex(), 1);
    EXPECT_EQ(registry.GetModificationCounter(), counter + 1);

    // Id 2 belongs to c and id 9 to no image. The unknown id is passed over and the call still
    // succeeds.
    BKIntArray ids(2, 9);
    EXPECT_TRUE(registry.RemoveImages(&ids));
    EXPECT_EQ(registry.FindImageIndexByID(2), -1);
    EXPECT_EQ(registry.GetNumImages(), 1);

    counter = registry.GetModificationCounter();
    // Only b is left by now. Removing it raises the counter by one and resets its registry index
    // to -1.
    EXPECT_TRUE(registry.RemoveAllImages());
    EXPECT_EQ(registry.GetModificationCounter(), counter + 1);
    EXPECT_EQ(b->GetRegistryIndex(), -1);
    EXPECT_TRUE(registry.RemoveAllImages());
    EXPECT_EQ(registry.GetModificationCounter(), counter + 1) << "an empty registry stays put";
}

} // namespace

namespace
{

TEST(ImageManagerDump, ListsEveryImageInTheTrace)
{
    BKDataImageManager registry;
    auto* image = new BKRGBImage;
    ASSERT_TRUE(image->Alloc(4, 2, true));
    // The percent sign shows that the name reaches the trace as text and is not read as a format
    // directive.
    image->SetName(BKString("50% grey"));
    // The test takes no reference here, so the registry's is the only one and the dump shows
    // refcount=1.
    ASSERT_EQ(registry.AddImage(image), 0);
    registry.Dump();
    const std::string trace = kavtest::ReadFileBytes("APItrace.txt");
    // Searched for as substrings, since the trace file may hold other text, such as its header.
    EXPECT_NE(trace.find(">>>>BKDataImageManager (1 images)\n"), std::string::npos);
    EXPECT_NE(trace.find(">>>>------------------------------------\n"), std::string::npos);
    EXPECT_NE(trace.find("#0: id=0,  name='50% grey',  size=4x2,  refcount=1\n"),
              std::string::npos);
}

} // namespace
