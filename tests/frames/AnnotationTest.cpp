// Annotation anchors resolved against frames, and the texts of notes and distances. The
// stack of two hexahedra (AnnotationFixture.h) is drawn deformed: every drawn z is twice the
// model's, so that anchors on the drawn model and the model's own distances differ.
#include "AnnotationFixture.h"

#include "BKOAnnotation.h"
#include "BKOAnnotationManager.h"
#include "BKOSelection.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>

using annotationtest::Anchor;
using annotationtest::Item;
using annotationtest::PointAnchor;

namespace
{
// GoogleTest builds a new fixture object for each test, so each test gets its own pair of frame
// sets. A test may therefore set a matrix or a scalar result on a part without changing what the
// next test sees.
class AnnotationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture keeps its reference to each set until TearDown releases it, so the tests use
        // the two pointers without releasing them.
        m_deformed = annotationtest::MakeStackFrameSet(true);
        m_plain = annotationtest::MakeStackFrameSet(false);
    }
    void TearDown() override
    {
        BKRefCountClass::Release(m_deformed);
        BKRefCountClass::Release(m_plain);
    }
    // The frame argument is an index into the set, not a state number: in the deformed set index 0
    // is state 7 and index 1 is state 8. The index must exist, because the frame pointer is
    // dereferenced at once. The eye matters to element anchors, which choose a face by it.
    static BKVector Resolve(const BKFrameSet* frameSet, int frame, const BKAnnotationAnchor& a,
                            const BKVector& eye)
    {
        return a.ComputePosition(BKFeatureFrameAdapter(*frameSet->GetFrame(frame)), eye);
    }
    static std::string Text(const BKString& s) { return kavtest::U8(s); }

    BKFrameSet* m_deformed = nullptr;
    BKFrameSet* m_plain = nullptr;
};

// The eye stands over the middle of the stack's top face, drawn at z = 4, so that face is the
// nearest one of the upper element.
constexpr BKVector kAbove(0.5f, 0.5f, 10.0f);
const BKVector kUndefined = BK_UNDEFINED_VECTOR;

TEST_F(AnnotationTest, AnchorsOfEveryTypeResolveOnTheDrawnModel)
{
    struct Case
    {
        const char* what;
        BKAnnotationAnchor anchor;
        BKVector eye;
        BKVector expected;
    };
    // Node 10 is at (1, 1, 2) in the model and drawn at (1, 1, 4). A node's offset is added to
    // that point, giving z = 5, while a part's offset is the position itself and is not added to
    // the centre. For the lower element the eye at (0.5, 3, 10) is about 9.2 from (0.5, 1, 1), the
    // centre of the face y = 1, and farther from the other outer faces. The shared face, centred
    // at (0.5, 0.5, 2), would win at about 8.4 if it took part.
    const Case cases[] = {
        {"none", Anchor(BK_PICK_ITEM_NONE, Item(10)), kAbove, kUndefined},
        {"node", Anchor(BK_PICK_ITEM_NODE, Item(10)), kAbove, {1, 1, 4}},
        {"node with offset", Anchor(BK_PICK_ITEM_NODE, Item(10), {0, 0, 1}), kAbove, {1, 1, 5}},
        {"node of no part", Anchor(BK_PICK_ITEM_NODE, BKPartItem(7, 1, 1, 99, 10, 255)), kAbove,
         kUndefined},
        {"node without index", Anchor(BK_PICK_ITEM_NODE, Item(-1)), kAbove, kUndefined},
        // The face nearest the eye among the drawn ones; the shared face is not drawn.
        {"element from above", Anchor(BK_PICK_ITEM_ELEMENT, Item(1)), kAbove, {0.5f, 0.5f, 4}},
        {"element from the side",
         Anchor(BK_PICK_ITEM_ELEMENT, Item(1)),
         {0.5f, -10, 3},
         {0.5f, 0, 3}},
        {"lower element from above",
         Anchor(BK_PICK_ITEM_ELEMENT, Item(0)),
         {0.5f, 3, 10},
         {0.5f, 1, 1}},
        // Node 10 a quarter of the way to the centre of the top face.
        {"element node",
         Anchor(BK_PICK_ITEM_ELEMENT_NODE, Item(1, 6)),
         kAbove,
         {0.875f, 0.875f, 4}},
        {"part centre", Anchor(BK_PICK_ITEM_PART, Item(-1)), kAbove, {0.5f, 0.5f, 2}},
        {"part point", Anchor(BK_PICK_ITEM_PART, Item(-1), {3, 4, 5}), kAbove, {3, 4, 5}},
        {"3D point", PointAnchor({3, 4, 5}), kAbove, {3, 4, 5}},
        {"2D point",
         Anchor(BK_PICK_ITEM_2D_COORDINATE, BKPartItem(), {6, 7, 0}),
         kAbove,
         {6, 7, 0}},
        {"point of this state",
         Anchor(BK_ANCHOR_STATE_3D_COORDINATE, Item(-1), {1, 2, 3}),
         kAbove,
         {1, 2, 3}},
        // Indices a file may give that the part does not have.
        {"node outside", Anchor(BK_PICK_ITEM_NODE, Item(12)), kAbove, kUndefined},
        {"polygon outside", Anchor(BK_PICK_ITEM_POLYGON, Item(999)), kAbove, kUndefined},
        {"element outside", Anchor(BK_PICK_ITEM_ELEMENT, Item(2)), kAbove, kUndefined},
        {"element node outside", Anchor(BK_PICK_ITEM_ELEMENT_NODE, Item(1, 8)), kAbove, kUndefined},
        {"element node without sub-item", Anchor(BK_PICK_ITEM_ELEMENT_NODE, Item(1)), kAbove,
         kUndefined},
    };
    // The stack has nodes 0 to 11, elements 0 and 1, and eight nodes per element, so the indices
    // 12, 2 and 8 in the last rows are the first ones past the end. They must resolve to the
    // undefined vector.
    for (const Case& c : cases)
    {
        const BKVector p = Resolve(m_deformed, 0, c.anchor, c.eye);
        // The expected value picks the check: an undefined one asks for the undefined marker, and
        // a real one is compared as a position and printed on failure.
        if (BKIsUndefinedVector(c.expected))
            EXPECT_TRUE(BKIsUndefinedVector(p)) << c.what;
        else
            EXPECT_TRUE(p.IsEqual(c.expected)) << c.what << ": " << p.x << " " << p.y << " " << p.z;
    }

    // A polygon at the mean of its drawn nodes.
    const BKPart& part = *m_deformed->GetFrame(0)->GetPart(0);
    const BKPartIFS& ifs = *part.GetPartIFS();
    // The expected point is worked out from the part's own arrays, so it holds for any number of
    // nodes per polygon. The polygon's node list indexes the drawn coordinates, and each node
    // weighs 1/n, which is 0.25 for a four-sided face.
    for (int polygon = 0; polygon < ifs.GetNumPolygons(); ++polygon)
    {
        BKVector mean(0, 0, 0);
        const int n = ifs.GetPolygonNumNodes(polygon);
        for (int k = 0; k < n; ++k)
            mean += (*part.GetDrawCoordinates())[ifs.GetPolygonNodes(polygon)[k]] * (1.0f / n);
        EXPECT_TRUE(Resolve(m_deformed, 0, Anchor(BK_PICK_ITEM_POLYGON, Item(polygon)), kAbove)
                        .IsEqual(mean))
            << polygon;
    }
}

// The anchors follow the drawn nodes from frame to frame, in frames of another state too;
// only an anchor of one state's point stays in its state.
TEST_F(AnnotationTest, AnchorsFollowTheFramesOfEveryState)
{
    const BKAnnotationAnchor node = Anchor(BK_PICK_ITEM_NODE, Item(10));
    // The same anchor gives z = 2 on the undeformed set and z = 4 on the deformed one, which shows
    // that it stores the item and not a position.
    EXPECT_TRUE(Resolve(m_plain, 0, node, kAbove).IsEqual(BKVector(1, 1, 2)));
    EXPECT_TRUE(Resolve(m_deformed, 0, node, kAbove).IsEqual(BKVector(1, 1, 4)));
    EXPECT_TRUE(Resolve(m_deformed, 1, node, kAbove).IsEqual(BKVector(1, 1, 4)))
        << "found in the frame of state 8 although picked in state 7";
    const BKAnnotationAnchor element = Anchor(BK_PICK_ITEM_ELEMENT, Item(1));
    EXPECT_TRUE(Resolve(m_deformed, 1, element, kAbove).IsEqual(BKVector(0.5f, 0.5f, 4)));
    // This anchor carries the state it was made in along with its point. Frame 0 is of that state
    // and shows the point, while frame 1 is of another state and must report it as undefined.
    const BKAnnotationAnchor statePoint =
        Anchor(BK_ANCHOR_STATE_3D_COORDINATE, Item(-1), {1, 2, 3});
    EXPECT_FALSE(BKIsUndefinedVector(Resolve(m_deformed, 0, statePoint, kAbove)));
    EXPECT_TRUE(BKIsUndefinedVector(Resolve(m_deformed, 1, statePoint, kAbove)));
}

// Element and element-node anchors lie where a transformed part is drawn, as every other
// item of it does.
TEST_F(AnnotationTest, AnchorsOfATransformedPartMoveWithIt)
{
    BKMatrix4 shift;
    shift.PreTranslate(BKVector(10, 0, 0));
    // The matrix goes into the part's attributes in the frame set, so the node coordinates stay as
    // they were and resolving has to apply the shift itself.
    ASSERT_TRUE(m_deformed->GetPartAttributes(0)->SetMatrix(&shift));
    // The eye moves by the same 10 as the part, so it still stands right above the top face.
    const BKVector eye(10.5f, 0.5f, 10);
    // These are the positions of the unshifted part plus 10 in x: 1 becomes 11, 0.5 becomes 10.5
    // and 0.875 becomes 10.875.
    const struct
    {
        BKAnnotationAnchor anchor;
        BKVector expected;
    } cases[] = {
        {Anchor(BK_PICK_ITEM_NODE, Item(10)), {11, 1, 4}},
        {Anchor(BK_PICK_ITEM_ELEMENT, Item(1)), {10.5f, 0.5f, 4}},
        {Anchor(BK_PICK_ITEM_ELEMENT_NODE, Item(1, 6)), {10.875f, 0.875f, 4}},
    };
    for (const auto& c : cases)
    {
        const BKVector p = Resolve(m_deformed, 0, c.anchor, eye);
        EXPECT_TRUE(p.IsEqual(c.expected)) << c.anchor.GetType() << ": " << p.x;
    }
}

TEST_F(AnnotationTest, NoteTexts)
{
    // One adapter serves the whole test although the scalar result is set and later removed after
    // it is made. The texts must follow what the part holds when they are asked for.
    const BKFeatureFrameAdapter frame(*m_plain->GetFrame(0));
    // Node values 0 to 11: per node exact, per element the mean of its nodes.
    std::vector<float> values;
    for (int i = 0; i < 12; ++i)
        values.push_back(static_cast<float>(i));
    parttest::Held<BKDataPartScalarResult> data(parttest::MakeScalarData(1, values));
    parttest::Held<BKPartScalarResult> scalar(
        parttest::MakeScalarResult(BKIntPair(1, -1), data.get()));
    m_plain->GetFrame(0)->GetPart(0)->SetScalarResult(scalar.get());
    struct Case
    {
        int noteType;
        BKAnnotationAnchor anchor;
        const char* expected;
    };
    // Notes describe the item, not the point where its anchor is drawn. The element note gives the
    // centroid at z = 1.5, not a face centre, and the element-node note gives node 10 itself, not
    // the point a quarter of the way inwards. Element 1 has nodes 4 to 11, so its value is 60 / 8
    // = 7.5. A coordinate note on a missing node prints the undefined vector's numbers, whereas a
    // value note without a value, or an unknown note type, prints "N/A".
    const Case cases[] = {
        {BK_NOTE_TYPE_TEXT, PointAnchor({0, 0, 0}), "Hello"},
        {BK_NOTE_TYPE_COORDINATE, Anchor(BK_PICK_ITEM_ELEMENT, Item(1)),
         "Elt. centroid: 0.5 0.5 1.5"},
        {BK_NOTE_TYPE_COORDINATE, Anchor(BK_PICK_ITEM_ELEMENT_NODE, Item(1, 6)),
         "Node coord: 1 1 2"},
        {BK_NOTE_TYPE_COORDINATE, Anchor(BK_PICK_ITEM_NODE, Item(9)), "1 0 2"},
        {BK_NOTE_TYPE_COORDINATE, PointAnchor({3, 4, 5}), "3 4 5"},
        {BK_NOTE_TYPE_COORDINATE, Anchor(BK_PICK_ITEM_NODE, Item(99)),
         "3.40282e+38 3.40282e+38 3.40282e+38"},
        {BK_NOTE_TYPE_SCALAR_VALUE, Anchor(BK_PICK_ITEM_NODE, Item(9)), "9"},
        {BK_NOTE_TYPE_SCALAR_VALUE, Anchor(BK_PICK_ITEM_ELEMENT, Item(1)), "7.5 (interpolated)"},
        {BK_NOTE_TYPE_SCALAR_VALUE, Anchor(BK_PICK_ITEM_ELEMENT_NODE, Item(1, 6)), "10"},
        {BK_NOTE_TYPE_SCALAR_VALUE, Anchor(BK_PICK_ITEM_ELEMENT_NODE, Item(1, 200)), "N/A"},
        {BK_NOTE_TYPE_SCALAR_VALUE, PointAnchor({3, 4, 5}), "N/A"},
        {7, PointAnchor({0, 0, 0}), "N/A"},
    };
    for (const Case& c : cases)
    {
        BKAnnotationNote note;
        // The text is set for every note type, so the other rows also show that a stored text does
        // not leak into a computed one.
        note.SetText(BKString(u"Hello"));
        note.SetNoteType(c.noteType);
        note.SetAnchor(c.anchor);
        EXPECT_EQ(Text(note.GetDisplayText(frame)), c.expected) << c.noteType;
    }
    // A part without scalar result has no value.
    m_plain->GetFrame(0)->GetPart(0)->SetScalarResult(nullptr);
    BKAnnotationNote note;
    note.SetNoteType(BK_NOTE_TYPE_SCALAR_VALUE);
    note.SetAnchor(Anchor(BK_PICK_ITEM_NODE, Item(9)));
    EXPECT_EQ(Text(note.GetDisplayText(frame)), "N/A");
}

// The views' number format prints the numbers; one that does not print exactly one number
// (a result file's settings may carry any) falls back to "%g".
TEST_F(AnnotationTest, NumbersTakeTheViewsFormatWhenItPrintsOneNumber)
{
    // Only the number format differs from the plain adapter; anchors resolve through the base
    // class as before.
    class FormattedFrame : public BKFeatureFrameAdapter
    {
    public:
        FormattedFrame(const BKFrame& frame, const char16_t* format)
            : BKFeatureFrameAdapter(frame), m_format(format)
        {
        }
        BKString GetNumberFormat() const override { return m_format; }
        BKString m_format;
    };
    BKAnnotationNote note;
    note.SetNoteType(BK_NOTE_TYPE_COORDINATE);
    note.SetAnchor(PointAnchor({1, 2.5f, -3}));
    // A format may carry text around its number, as "[%g]" does, and is then applied to each of
    // the three coordinates. "%s" takes no number and "%g %g" wants two, and in printf-style
    // formatting such a mismatch with the arguments is undefined behaviour, so both rows expect
    // the plain "%g" output.
    const struct
    {
        const char16_t* format;
        const char* expected;
    } cases[] = {
        {u"%.2f", "1.00 2.50 -3.00"},
        {u"[%g]", "[1] [2.5] [-3]"},
        {u"%s", "1 2.5 -3"},
        {u"%g %g", "1 2.5 -3"},
    };
    for (const auto& c : cases)
    {
        const FormattedFrame frame(*m_plain->GetFrame(0), c.format);
        EXPECT_EQ(Text(note.GetDisplayText(frame)), c.expected) << Text(BKString(c.format));
    }
}

// The distance label shows the model's distance: node anchors at their nodes with the drawn
// displacement scaled back to 1.
TEST_F(AnnotationTest, DistanceTextsShowTheModelsDistance)
{
    const BKFeatureFrameAdapter frame(*m_deformed->GetFrame(0));
    BKAnnotationDistance distance;
    // Nodes 0 (0, 0, 0) and 10 (1, 1, 2), drawn at (1, 1, 4); the model's node lies at
    // (1, 1, 2.2): the drawn displacement (0, 0, 2) at a tenth.
    distance.SetStartAnchor(Anchor(BK_PICK_ITEM_NODE, Item(0)));
    distance.SetEndAnchor(Anchor(BK_PICK_ITEM_NODE, Item(10)));
    BKVector start, end, middle;
    // The positions are those on the drawn model, where the label and its line belong, so the
    // middle is half of (1, 1, 4).
    distance.GetPositions(frame, kAbove, start, end, &middle);
    EXPECT_TRUE(end.IsEqual(BKVector(1, 1, 4)));
    EXPECT_TRUE(middle.IsEqual(BKVector(0.5f, 0.5f, 2)));
    // The length is sqrt(1 + 1 + 2.2 * 2.2) = sqrt(6.84) = 2.61534. The drawn end points passed in
    // would give sqrt(18), about 4.24, so the text must come from the anchors' nodes. With both
    // flags off the text is empty.
    const struct
    {
        bool length;
        bool components;
        const char* expected;
    } cases[] = {
        {true, true, "2.61534 <x: 1, y: 1, z: 2.2>"},
        {true, false, "2.61534"},
        {false, true, "<x: 1, y: 1, z: 2.2>"},
        {false, false, ""},
    };
    for (const auto& c : cases)
    {
        distance.SetShowDistance(c.length);
        distance.SetShowComponents(c.components);
        EXPECT_EQ(Text(distance.GetDisplayText(frame, start, end)), c.expected);
    }
    // Components are magnitudes; points are taken as they are.
    BKAnnotationDistance points;
    // The start is the larger point, so end minus start is (-3, -4, 0) and the text must drop the
    // signs. No flag is set here: a new distance shows both the length and the components.
    points.SetStartAnchor(PointAnchor({3, 4, 0}));
    points.SetEndAnchor(PointAnchor({0, 0, 0}));
    // The middle is optional, and null leaves it out.
    points.GetPositions(frame, kAbove, start, end, nullptr);
    EXPECT_EQ(Text(points.GetDisplayText(frame, start, end)), "5 <x: 3, y: 4, z: 0>");
    // One undefined end is enough to make the text empty, so no distance to the undefined marker's
    // huge numbers is shown.
    EXPECT_EQ(Text(points.GetDisplayText(frame, start, BK_UNDEFINED_VECTOR)), "");
}

// The annotations are added to the manager before their setters run, because the stamp checks
// below need them to belong to a frame set. The test does not delete them itself.
TEST(AnnotationKindsTest, SettersClampAndNotify)
{
    BKFrameSet frameSet;
    BKAnnotationManager& manager = *frameSet.GetAnnotationManager();
    auto* angle = new BKAnnotationAngle;
    ASSERT_GE(manager.Add(angle), 0);
    EXPECT_FALSE(angle->GetShowInDegrees()) << "a new angle shows radians";
    EXPECT_FLOAT_EQ(angle->GetArcPosition(), 33.33f);
    // An angle's line width is held between 1 and 5.
    for (const auto& [width, expected] : {std::pair{0, 1}, {9, 5}, {3, 3}, {-4, 1}})
    {
        angle->SetLineWidth(width);
        EXPECT_EQ(angle->GetLineWidth(), expected) << width;
    }
    // The arc position is held between 0 and 100. NAN needs its own care, since it compares false
    // with both bounds and would pass through a plain clamp; it must become 0.
    for (const auto& [arc, expected] :
         {std::pair{-5.0f, 0.0f}, {250.0f, 100.0f}, {25.0f, 25.0f}, {NAN, 0.0f}})
    {
        angle->SetArcPosition(arc);
        EXPECT_EQ(angle->GetArcPosition(), expected) << arc;
    }
    auto* line = new BKAnnotationLine;
    ASSERT_GE(manager.Add(line), 0);
    EXPECT_EQ(line->GetLineWidth(), 2);
    line->SetLineWidth(40);
    EXPECT_EQ(line->GetLineWidth(), 40) << "a line's width is not clamped";

    // Every setter redraws the frame set but adding a link.
    unsigned int stamp = frameSet.GetStamp();
    EXPECT_TRUE(line->AddHyperlink(BKString(u"https://example.org/a")));
    EXPECT_EQ(frameSet.GetStamp(), stamp);
    EXPECT_EQ(line->GetHyperlinks().GetCount(), 1);
    // The calls are stored and not run here, so that the loop can read the stamp right before each
    // one.
    const std::function<void()> setters[] = {
        [&] { line->SetComment(BKString(u"c")); },
        [&] { line->SetCreationTime(BKString(u"t")); },
        [&] { line->SetLabelStyle(BKLabelStyle()); },
        [&] { line->SetText(BKString(u"x")); },
        [&] { angle->SetArcColor(BKRGBColor(1, 2, 3)); },
        [&] {
            angle->SetCenterAnchor(PointAnchor({0, 0, 0}));
        },
    };
    for (const auto& set : setters)
    {
        // The stamp is read again for each setter; otherwise one that fails to notify would be
        // hidden by the change an earlier one made.
        stamp = frameSet.GetStamp();
        set();
        EXPECT_NE(frameSet.GetStamp(), stamp);
    }
}
} // namespace
