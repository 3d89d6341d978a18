// The annotation list of a frame set: ids given to annotations that bring none, counts by
// type and category, and the frame set redrawn on every change.
#include "BKOAnnotation.h"
#include "BKOAnnotationManager.h"
#include "BKOFeatureManagers.h"
#include "BKOFrameSet.h"

#include <gtest/gtest.h>

TEST(AnnotationManagerTest, IdsCountsAndRedraws)
{
    BKFrameSet frameSet;
    BKAnnotationManager& manager = *frameSet.GetAnnotationManager();
    EXPECT_EQ(manager.Add(nullptr), -1);

    struct Case
    {
        int id;
        int category;
        int expectedID;
    };
    // The lowest id from 0 that no annotation has, counted up to the number listed.
    const Case cases[] = {{-1, 0, 0}, {5, 3, 5}, {-1, 0, 1}, {-1, 3, 2}};
    for (const Case& c : cases)
    {
        auto* distance = new BKAnnotationDistance;
        distance->SetID(c.id);
        distance->SetCategoryID(c.category);
        const unsigned int stamp = frameSet.GetStamp();
        const int index = manager.Add(distance);
        EXPECT_EQ(index, manager.GetNumAnnotations() - 1);
        EXPECT_EQ(distance->GetID(), c.expectedID);
        EXPECT_EQ(distance->GetManager(), &manager);
        EXPECT_NE(frameSet.GetStamp(), stamp) << "an added annotation is drawn";
    }
    EXPECT_EQ(manager.GetCount(0, -1), 4);
    EXPECT_EQ(manager.GetCount(BK_ANNOTATION_DISTANCE, -1), 4);
    EXPECT_EQ(manager.GetCount(BK_ANNOTATION_DISTANCE, 3), 2);
    EXPECT_EQ(manager.GetCount(BK_ANNOTATION_NOTE, -1), 0);
    EXPECT_EQ(manager.GetAnnotation(4), nullptr);

    // A change of a listed annotation redraws the frame set too.
    auto* first = static_cast<BKAnnotationDistance*>(manager.GetAnnotation(0));
    const unsigned int stamp = frameSet.GetStamp();
    first->SetForceDisplay(true);
    EXPECT_NE(frameSet.GetStamp(), stamp);

    manager.RemoveAll(-1, -1);
    EXPECT_EQ(manager.GetCount(0, -1), 0);
}

// Removal by id frees only that annotation and redraws; lookups by id.
TEST(AnnotationManagerTest, RemoveByIdAndFindById)
{
    BKFrameSet frameSet;
    BKAnnotationManager& manager = *frameSet.GetAnnotationManager();
    for (int id : {4, 7, 9})
    {
        auto* distance = new BKAnnotationDistance;
        distance->SetID(id);
        ASSERT_GE(manager.Add(distance), 0);
    }
    EXPECT_EQ(manager.FindIndexByID(7), 1);
    EXPECT_EQ(manager.FindByID(9), manager.GetAnnotation(2));
    EXPECT_EQ(manager.FindByID(8), nullptr);
    const BKIntArray firstTwo = [] {
        BKIntArray a;
        a.SetGrow(0, 0);
        a.SetGrow(1, 1);
        return a;
    }();
    EXPECT_EQ(manager.FindIndexByID(9, &firstTwo), -1) << "only the listed positions";
    EXPECT_EQ(manager.FindIndexByID(7, &firstTwo), 1);

    unsigned int stamp = frameSet.GetStamp();
    EXPECT_FALSE(manager.RemoveByID(5));
    EXPECT_EQ(frameSet.GetStamp(), stamp) << "nothing removed, nothing redrawn";
    EXPECT_TRUE(manager.RemoveByID(7));
    EXPECT_NE(frameSet.GetStamp(), stamp);
    ASSERT_EQ(manager.GetNumAnnotations(), 2);
    EXPECT_EQ(manager.GetAnnotation(0)->GetID(), 4);
    EXPECT_EQ(manager.GetAnnotation(1)->GetID(), 9);
    EXPECT_FALSE(manager.RemoveByID(7)) << "an id is removed once";
    EXPECT_TRUE(manager.RemoveByID(4));
    EXPECT_TRUE(manager.RemoveByID(9));
    EXPECT_EQ(manager.GetCount(0, -1), 0);
}
