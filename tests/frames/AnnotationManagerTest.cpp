// The annotation list of a frame set: ids given to annotations that bring none or one taken,
// counts and removals by type and category, the frame set redrawn on every change, and the
// class 123 groups that make, update and save the annotations.
#include "AnnotationFixture.h"

#include "BKOAnnotation.h"
#include "BKOAnnotationManager.h"
#include "BKOClassType.h"
#include "BKOFrameSet.h"
#include "BKOPropertyGroup.h"
#include "BKOSelection.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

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
    const BKIntArray firstTwo = []
    {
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

namespace
{
using annotationtest::Anchor;
using annotationtest::Item;

BKAnnotationDistance* DistanceWith(int id, int category)
{
    auto* distance = new BKAnnotationDistance;
    distance->SetID(id);
    distance->SetCategoryID(category);
    return distance;
}

// A tree holding one class 123 group of the id and type.
struct GroupTree
{
    GroupTree() { BKRefCountClass::AddRef(root); }
    ~GroupTree() { BKRefCountClass::Release(root); }
    BKPropertyGroupAPI& Add(int id, int type)
    {
        return kavtest::AddChildGroup(*root, BK_CT_ANNOTATION, {3, id, type});
    }
    BKPropertyGroupAPI* root = new BKPropertyGroupAPI;
};
} // namespace

// Ids: the lowest free one for an annotation without one, and for one that brings an id
// already taken, so that every annotation keeps its own when its groups are applied again.
TEST(AnnotationManagerTest, LowestFreeIdsAndRepeatedIds)
{
    struct Case
    {
        std::vector<int> ids;
        int added;
        int expected;
    };
    const Case cases[] = {
        {{0, 1, 3}, -1, 2}, {{0, 1, 2}, -1, 3}, {{}, -1, 0}, {{0, 1, 3}, 1, 2}, {{0, 1, 3}, 7, 7},
    };
    for (const Case& c : cases)
    {
        BKFrameSet frameSet;
        BKAnnotationManager& manager = *frameSet.GetAnnotationManager();
        for (int id : c.ids)
            ASSERT_GE(manager.Add(DistanceWith(id, 0)), 0);
        BKAnnotation* added = DistanceWith(c.added, 0);
        ASSERT_GE(manager.Add(added), 0);
        EXPECT_EQ(added->GetID(), c.expected) << c.added;
    }
}

TEST(AnnotationManagerTest, CountsAndRemovalsByTypeAndCategory)
{
    BKFrameSet frameSet;
    BKAnnotationManager& manager = *frameSet.GetAnnotationManager();
    ASSERT_GE(manager.Add(DistanceWith(-1, 7)), 0);
    ASSERT_GE(manager.Add(DistanceWith(-1, 3)), 0);
    ASSERT_GE(manager.Add(DistanceWith(-1, 7)), 0);
    auto* note = new BKAnnotationNote;
    note->SetCategoryID(7);
    ASSERT_GE(manager.Add(note), 0);
    ASSERT_GE(manager.Add(new BKAnnotationAngle), 0);
    const struct
    {
        int type;
        int category;
        int expected;
    } counts[] = {{BK_ANNOTATION_DISTANCE, -1, 3},
                  {0, -1, 5},
                  {-3, 7, 3},
                  {BK_ANNOTATION_DISTANCE, 7, 2},
                  {BK_ANNOTATION_LINE, -1, 0}};
    for (const auto& c : counts)
        EXPECT_EQ(manager.GetCount(c.type, c.category), c.expected) << c.type << " " << c.category;

    const unsigned int stamp = frameSet.GetStamp();
    manager.RemoveAll(BK_ANNOTATION_DISTANCE, 7);
    EXPECT_NE(frameSet.GetStamp(), stamp);
    EXPECT_EQ(manager.GetCount(0, -1), 3);
    EXPECT_EQ(manager.GetCount(BK_ANNOTATION_DISTANCE, -1), 1) << "only distances of 7 went";
    EXPECT_EQ(manager.GetCount(0, 7), 1) << "the note of 7 stays";
    manager.RemoveAll(0, 3);
    EXPECT_EQ(manager.GetCount(0, -1), 2);
    manager.RemoveAll(0, -1);
    EXPECT_EQ(manager.GetNumAnnotations(), 0);
}

// A group makes the annotation of its id and type, or updates the one with its id in place,
// applying only the common properties and those of that annotation's own kind.
TEST(AnnotationManagerTest, GroupsMakeOrUpdateTheAnnotationOfTheirId)
{
    BKFrameSet frameSet;
    BKAnnotationManager& manager = *frameSet.GetAnnotationManager();
    GroupTree tree;
    BKPropertyGroupAPI& first = tree.Add(5, BK_ANNOTATION_DISTANCE);
    first.AddPropertyString(BK_PS_AN_DIST_PREFIX_STRING, BKString(u"d = "), false);
    first.AddPropertyString(BK_PS_AN_HYPERLINK, BKString(u"https://example.org/a"), false);
    first.AddPropertyString(BK_PS_AN_HYPERLINK, BKString(u"mailto:a@example.org"), false);
    first.AddPropertyInt(BK_PI_AN_DIST_ANCSTART_TYPE, BK_PICK_ITEM_NODE, false);
    first.AddPropertyPartItem(BK_PA_AN_DIST_ANCSTART_PART_ITEM, Item(10), false);
    ASSERT_TRUE(manager.CreateFromPropertyGroup(first));
    ASSERT_EQ(manager.GetNumAnnotations(), 1);
    auto* distance = dynamic_cast<BKAnnotationDistance*>(manager.FindByID(5));
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(kavtest::U8(distance->GetPrefix()), "d = ");
    EXPECT_EQ(distance->GetStartAnchor().GetType(), BK_PICK_ITEM_NODE);
    EXPECT_EQ(distance->GetStartAnchor().GetPartItem().itemIndex, 10);
    EXPECT_TRUE(BKIsUndefinedVector(distance->GetStartAnchor().GetPosition()))
        << "the members the group does not give stay";
    EXPECT_EQ(distance->GetHyperlinks().GetCount(), 2);

    // Applied again, the links replace the list rather than growing it.
    ASSERT_TRUE(manager.CreateFromPropertyGroup(first));
    EXPECT_EQ(distance->GetHyperlinks().GetCount(), 2);
    EXPECT_EQ(kavtest::U8(distance->GetHyperlinks()[1]), "mailto:a@example.org");

    // The same id with another type updates the distance: a note's text is not applied.
    BKPropertyGroupAPI& second = tree.Add(5, BK_ANNOTATION_NOTE);
    second.AddPropertyString(BK_PS_AN_NOTE_TEXT, BKString(u"ignored"), false);
    second.AddPropertyString(BK_PS_AN_DIST_POSTFIX_STRING, BKString(u" mm"), false);
    second.AddPropertyColor(BK_PC_AN_LABEL_BACKGROUND_COLOR, BKRGBColor(255, 0, 51), false);
    ASSERT_TRUE(manager.CreateFromPropertyGroup(second));
    ASSERT_EQ(manager.GetNumAnnotations(), 1);
    EXPECT_EQ(manager.FindByID(5), distance);
    EXPECT_EQ(kavtest::U8(distance->GetPostfix()), " mm");
    const float* background = distance->GetLabelStyle().m_backgroundColor;
    EXPECT_EQ(std::vector<float>(background, background + 4),
              (std::vector<float>{1.0f, 0.0f, 51 / 255.0f, 1.0f}));

    // A new annotation of no kind is refused and nothing changes.
    const unsigned int stamp = frameSet.GetStamp();
    EXPECT_FALSE(manager.CreateFromPropertyGroup(tree.Add(6, 4)));
    EXPECT_EQ(manager.GetNumAnnotations(), 1);
    EXPECT_EQ(frameSet.GetStamp(), stamp);
    // Without an id the lowest free one.
    ASSERT_TRUE(manager.CreateFromPropertyGroup(tree.Add(-1, BK_ANNOTATION_LINE)));
    EXPECT_EQ(manager.GetAnnotation(1)->GetID(), 0);
}

// The frame set hands its class 123 groups to the manager; a group it refuses fails the
// application with error 1300.
TEST(AnnotationManagerTest, FrameSetReportsARefusedGroup)
{
    BKFrameSet frameSet;
    GroupTree tree;
    tree.Add(2, BK_ANNOTATION_NOTE);
    tree.Add(3, 9);
    EXPECT_FALSE(frameSet.ApplyAllPropertyGroups(*tree.root));
    EXPECT_EQ(frameSet.GetErrorCode(false), 1300);
    EXPECT_EQ(frameSet.GetAnnotationManager()->GetNumAnnotations(), 1);
}

// Exported, applied to a fresh frame set and exported again, the annotations give the same
// groups: every member with a property makes the round trip.
TEST(AnnotationManagerTest, ExportAndApplyRoundTrip)
{
    BKFrameSet source;
    source.SetID(3);
    BKAnnotationManager& manager = *source.GetAnnotationManager();
    BKLabelStyle style;
    style.m_iFont = 3;
    style.m_bShowBox = false;
    style.m_bAlwaysVisible = true;
    style.m_textColor[1] = 0.5f;

    auto* note = new BKAnnotationNote;
    note->SetName(BKString(u"Hot spot"));
    note->SetCategoryID(4);
    note->SetComment(BKString(u"Checked"));
    note->SetCreationTime(BKString(u"2024-01-02 10:00"));
    note->AddHyperlink(BKString(u"https://example.org/report"));
    note->AddHyperlink(BKString(u"http://example.org/other"));
    note->SetLabelStyle(style);
    note->SetAnchor(Anchor(BK_PICK_ITEM_ELEMENT_NODE, Item(1, 6), {1, 2, 3}));
    note->SetNoteType(BK_NOTE_TYPE_SCALAR_VALUE);
    note->SetText(BKString(u"Peak"));
    auto* distance = new BKAnnotationDistance;
    distance->SetVisible(false);
    distance->SetStartAnchor(Anchor(BK_PICK_ITEM_NODE, Item(3)));
    distance->SetEndAnchor(annotationtest::PointAnchor({4, 5, 6}));
    distance->SetShowComponents(false);
    distance->SetForceDisplay(true);
    distance->SetLineColor(BKRGBColor(10, 20, 30));
    distance->SetEndPointColor(BKRGBColor(40, 50, 60));
    distance->SetPrefix(BKString(u"L = "));
    distance->SetPostfix(BKString(u" m"));
    auto* line = new BKAnnotationLine;
    line->SetText(BKString(u"Gap"));
    line->SetLineWidth(4);
    line->SetStartAnchor(Anchor(BK_PICK_ITEM_PART, Item(-1)));
    auto* angle = new BKAnnotationAngle;
    angle->SetShowInDegrees(true);
    angle->SetDrawArc(false);
    angle->SetLineWidth(3);
    angle->SetArcPosition(60);
    angle->SetArcColor(BKRGBColor(1, 2, 3));
    angle->SetCenterAnchor(Anchor(BK_PICK_ITEM_POLYGON, Item(2)));
    angle->SetPostfix(BKString(u" deg"));
    for (BKAnnotation* a : std::initializer_list<BKAnnotation*>{note, distance, line, angle})
        ASSERT_GE(manager.Add(a), 0);

    GroupTree exported;
    ASSERT_TRUE(source.GetAllPropertyGroups(*exported.root));
    GroupTree annotations;
    for (int i = 0; i < exported.root->GetNumChildGroups(); ++i)
        if (exported.root->GetChildGroup(i)->GetClassType() == BK_CT_ANNOTATION)
            ASSERT_TRUE(annotations.root->AppendChildGroup(exported.root->GetChildGroup(i)));
    ASSERT_EQ(annotations.root->GetNumChildGroups(), 4);
    const BKPropertyGroup& noteGroup = *annotations.root->GetChildGroup(0);
    EXPECT_EQ(BKGetGroupContext(noteGroup, 0), 3);
    EXPECT_EQ(BKGetGroupContext(noteGroup, 2), BK_ANNOTATION_NOTE);
    EXPECT_EQ(BKGetGroupContext(*annotations.root->GetChildGroup(3), 2), BK_ANNOTATION_ANGLE);

    BKFrameSet fresh;
    fresh.SetID(3);
    ASSERT_TRUE(fresh.ApplyAllPropertyGroups(*annotations.root));
    GroupTree again;
    ASSERT_TRUE(fresh.GetAnnotationManager()->GetPropertyGroups(*again.root, 3));
    kavtest::ExpectSameChildGroups(*annotations.root, *again.root);
    // Applying the groups once more keeps the two links.
    ASSERT_TRUE(fresh.ApplyAllPropertyGroups(*annotations.root));
    const BKAnnotation* restored = fresh.GetAnnotationManager()->FindByID(note->GetID());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetHyperlinks().GetCount(), 2);
    EXPECT_EQ(fresh.GetAnnotationManager()->GetNumAnnotations(), 4);
}
