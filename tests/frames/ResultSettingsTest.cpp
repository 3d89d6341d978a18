// Scalar and vector settings: defaults, change-reporting setters, the filter flag that also
// shows the filter range, automatic vector scaling and the class 108 and 109 groups.
#include "BKOBoundingBox.h"
#include "BKOClassType.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"
#include "BKOScalarSettings.h"
#include "BKOVectorSettings.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
// Keeps the group's own order and any duplicates, so the comparisons below fix the sequence in
// which properties are written as well as which ones are.
std::vector<int> PropertyIDs(const BKPropertyGroup& group)
{
    std::vector<int> ids;
    for (int i = 0; i < group.GetNumProperties(); ++i)
        ids.push_back(group.GetProperty(i)->GetID());
    return ids;
}
} // namespace

TEST(ScalarSettings, DefaultsAndSetters)
{
    BKScalarSettings s;
    EXPECT_TRUE(s.GetAutoFullRange());
    EXPECT_FALSE(s.GetFilter() || s.GetShowFilterRange() || s.GetInvertedFiltering() ||
                 s.GetSecondFilter() || s.GetPartRangeFilter());
    EXPECT_TRUE(s.GetRangeFromDrawnItems());
    EXPECT_EQ(*s.GetVisibleRange(), BKFloatRange(0.0f, 0.0f));
    EXPECT_EQ(s.GetNumContourLevels(), 17);
    EXPECT_EQ(s.GetResultID(), BKIntPair(-1, -1));

    // The setters return whether something changed. Switching the filter on also switches the
    // range display on, which can then be turned off by itself while the filter stays.
    EXPECT_TRUE(s.SetFilter(true));
    EXPECT_TRUE(s.GetShowFilterRange());
    EXPECT_FALSE(s.SetFilter(true));
    EXPECT_TRUE(s.SetShowFilterRange(false));
    EXPECT_FALSE(s.SetVisibleRange(0.0f, 0.0f));
    EXPECT_TRUE(s.SetVisibleRange(1.0f, 2.0f));
    // The range is compared with a tolerance: 1.000001 counts as the stored 1.0, so no change is
    // reported.
    EXPECT_FALSE(s.SetVisibleRange(1.000001f, 2.0f));
    EXPECT_FALSE(s.SetNumContourLevels(17));
}

TEST(ScalarSettings, PropertyGroups)
{
    BKScalarSettings s;
    s.SetResultID(BKIntPair(4, 2));
    BKPropertyGroupAPI group;
    // The 9 passed in becomes context 0, and the two halves of the result ID, 4 and 2, become
    // contexts 1 and 2.
    ASSERT_TRUE(s.GetPropertyGroup(group, 9));
    EXPECT_EQ(group.GetClassType(), BK_CT_SCALAR_SETTINGS);
    EXPECT_EQ(group.GetContext(0), 9);
    EXPECT_EQ(group.GetContext(1), 4);
    EXPECT_EQ(group.GetContext(2), 2);
    EXPECT_EQ(PropertyIDs(group),
              (std::vector<int>{7001, 7002, 7003, 7004, 7005, 7006, 7007, 7008, 7009, 7010}));

    // Only 7005: the minimum changes, the maximum stays.
    s.SetVisibleRange(1.0f, 5.0f);
    BKPropertyGroup minOnly(0, BK_CT_SCALAR_SETTINGS);
    minOnly.AddPropertyFloat(BK_PF_SA_VISIBLE_RANGE_MIN, -3.0f, false);
    ASSERT_TRUE(s.ApplyPropertyGroup(minOnly));
    EXPECT_EQ(*s.GetVisibleRange(), BKFloatRange(-3.0f, 5.0f));

    // A filter switched on turns the range display on unless a later 7003 says otherwise.
    BKPropertyGroup filter(0, BK_CT_SCALAR_SETTINGS);
    filter.AddPropertyBool(BK_PB_SA_FILTER, true, false);
    filter.AddPropertyBool(BK_PB_SA_SHOW_FILTER_RANGE, false, false);
    filter.AddPropertyInt(BK_PI_SA_NUM_CONTOUR_LEVELS, 5, false);
    ASSERT_TRUE(s.ApplyPropertyGroup(filter));
    EXPECT_TRUE(s.GetFilter());
    EXPECT_FALSE(s.GetShowFilterRange());
    EXPECT_EQ(s.GetNumContourLevels(), 5);
}

// The contour-level count sizes the contour values and every triangle's walk over them: a
// count beyond the bound is refused, by the setter and through a class 108 group (the road
// of case properties and of legacy settings), and the count before it stays.
TEST(ScalarSettings, ContourLevelCountsBeyondTheBoundAreRefused)
{
    struct Case
    {
        int count;
        bool taken;
    };
    const Case cases[] = {
        {BK_SA_MAX_NUM_CONTOUR_LEVELS, true},
        {BK_SA_MAX_NUM_CONTOUR_LEVELS + 1, false},
        {std::numeric_limits<int>::max(), false},
        {1, true},
        {0, true},
        // Negative: the contour values come from the legend's levels.
        {-1, true},
        {std::numeric_limits<int>::min(), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        BKScalarSettings set;
        // Starting from 5 makes the answers clear: no listed count equals 5, so false from the
        // setter means a refusal and not an unchanged value, and a refused count must leave 5
        // behind.
        ASSERT_TRUE(set.SetNumContourLevels(5));
        EXPECT_EQ(set.SetNumContourLevels(c.count), c.taken);
        EXPECT_EQ(set.GetNumContourLevels(), c.taken ? c.count : 5);

        BKScalarSettings applied;
        BKPropertyGroup group(0, BK_CT_SCALAR_SETTINGS);
        group.AddPropertyInt(BK_PI_SA_NUM_CONTOUR_LEVELS, c.count, false);
        // Applying the group succeeds even when the count in it is refused, so the refusal shows
        // only in the value, which stays at the default 17.
        ASSERT_TRUE(applied.ApplyPropertyGroup(group));
        EXPECT_EQ(applied.GetNumContourLevels(), c.taken ? c.count : 17);
    }
}

TEST(VectorSettings, DefaultsAndSetters)
{
    BKVectorSettings v;
    EXPECT_TRUE(v.GetShowVectors());
    EXPECT_EQ(v.GetDrawMode(), 0);
    EXPECT_TRUE(v.GetLocalCoords());
    EXPECT_EQ(v.GetVectorType(), 1);
    EXPECT_EQ(v.GetLineWidth(), 1);
    EXPECT_EQ(v.GetVectorColor(), BKRGBColor(255, 255, 255));
    EXPECT_FLOAT_EQ(v.GetNullVectorThreshold(), 0.003f);
    EXPECT_EQ(v.GetNullVectorPointSize(), 2);
    EXPECT_TRUE(v.GetAutomaticScaling());
    EXPECT_FLOAT_EQ(v.GetMaxVectorModelExtentRatio(), 0.2f);
    EXPECT_FLOAT_EQ(v.GetAutomaticScaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(v.GetVectorScaleFactor(), 1.0f);

    // Shows two things at once: the default arrow size is 1, and a difference of one millionth is
    // taken as no change.
    EXPECT_FALSE(v.SetArrowSize(1.000001f));
    // The user factor compares exactly.
    EXPECT_TRUE(v.SetVectorScaleFactor(1.000001f));
    EXPECT_TRUE(v.SetClampRange(0.0f, 3.0f));
    EXPECT_FALSE(v.SetClampRange(0.0f, 3.0f));
    EXPECT_TRUE(v.SetDisplayOffsetVector(BKVector(0, 0, 1)));
    EXPECT_FALSE(v.SetDisplayOffsetVector(BKVector(0, 0, 1)));
}

TEST(VectorSettings, AutomaticScaling)
{
    BKVectorSettings v;
    // A flat box uses its largest side: 10 x 0.2 / 4.
    ASSERT_TRUE(v.ComputeAutomaticScaleFactor(BKBoundingBox(0, 0, 0, 10, 5, 0), 4.0f));
    EXPECT_FLOAT_EQ(v.GetAutomaticScaleFactor(), 0.5f);
    // A negative ratio is refused and leaves the old ratio in place.
    EXPECT_FALSE(v.SetMaxVectorModelExtentRatio(-0.1f));
    EXPECT_FLOAT_EQ(v.GetMaxVectorModelExtentRatio(), 0.2f);
    // A new ratio rescales the factor without the box or the largest vector being given again: 0.5
    // x 0.4 / 0.2 = 1.0.
    EXPECT_TRUE(v.SetMaxVectorModelExtentRatio(0.4f));
    EXPECT_FLOAT_EQ(v.GetAutomaticScaleFactor(), 1.0f);
    // Unlike the setters that report a change, this one returns true for a ratio it already holds.
    // The factor is multiplied by 0.4 / 0.4 and so stays at 1.0.
    EXPECT_TRUE(v.SetMaxVectorModelExtentRatio(0.4f));
    EXPECT_FLOAT_EQ(v.GetAutomaticScaleFactor(), 1.0f);
    // From a ratio of 0 the old factor is multiplied by the new ratio.
    ASSERT_TRUE(v.SetMaxVectorModelExtentRatio(0.0f));
    EXPECT_FLOAT_EQ(v.GetAutomaticScaleFactor(), 0.0f);
    // With a largest vector of 0 there is nothing to divide by, so the factor falls back to 1.0,
    // even though the ratio is still 0 at this point.
    ASSERT_TRUE(v.ComputeAutomaticScaleFactor(BKBoundingBox(0, 0, 0, 1, 1, 1), 0.0f));
    EXPECT_FLOAT_EQ(v.GetAutomaticScaleFactor(), 1.0f);
    // The usual new / old ratio would divide by 0 here, so the factor becomes 1.0 x 0.3.
    ASSERT_TRUE(v.SetMaxVectorModelExtentRatio(0.3f));
    EXPECT_FLOAT_EQ(v.GetAutomaticScaleFactor(), 0.3f);
    // A box without extent would give 0.3 x 0 / 5 = 0 and shrink the vectors to nothing; the
    // factor falls back to 1.0 instead.
    ASSERT_TRUE(v.ComputeAutomaticScaleFactor(BKBoundingBox(0, 0, 0, 0, 0, 0), 5.0f));
    EXPECT_FLOAT_EQ(v.GetAutomaticScaleFactor(), 1.0f);
}

TEST(VectorSettings, PropertyGroups)
{
    BKVectorSettings v;
    v.SetResultID(BKIntPair(6, 0));
    BKPropertyGroupAPI group;
    ASSERT_TRUE(v.GetPropertyGroup(group, 2));
    EXPECT_EQ(group.GetClassType(), BK_CT_VECTOR_SETTINGS);
    EXPECT_EQ(group.GetContext(1), 6);
    // The properties are not written in numeric order, and 8009 is not among them. Code that
    // compares or stores groups by position depends on this sequence.
    EXPECT_EQ(
        PropertyIDs(group),
        (std::vector<int>{8001, 8024, 8023, 8021, 8002, 8003, 8004, 8005, 8006, 8007, 8022, 8008,
                          8010, 8011, 8012, 8013, 8014, 8015, 8016, 8017, 8018, 8019, 8020, 8025}));

    BKPropertyGroup apply(0, BK_CT_VECTOR_SETTINGS);
    apply.AddPropertyFloat(BK_PF_VA_VISIBLE_RANGE_MAX, 9.0f, false);
    apply.AddPropertyColor(BK_PC_VA_VECTOR_COLOR, BKRGBColor(1, 2, 3), false);
    apply.AddPropertyInt(BK_PI_VA_DRAW_SKIP_BY, 3, false);
    // Goes through the same rescaling as the setter: from the default ratio 0.2 and factor 1.0 the
    // factor becomes 1.0 x 0.4 / 0.2 = 2.0.
    apply.AddPropertyFloat(BK_PF_VA_MAX_VECTOR_MODEL_EXT_RAT, 0.4f, false);
    apply.AddPropertyVector(BK_PV_VA_DISPLAY_OFFSET_VECTOR, BKVector(1, 2, 3), false);
    // An ID that GetPropertyGroup does not write; its presence must not make the whole group fail.
    apply.AddPropertyInt(8009, 5, false);
    ASSERT_TRUE(v.ApplyPropertyGroup(apply));
    // Only the maximum was in the group, so the minimum keeps its default 0.
    EXPECT_EQ(v.GetVisibleRange(), BKFloatRange(0.0f, 9.0f));
    EXPECT_EQ(v.GetVectorColor(), BKRGBColor(1, 2, 3));
    EXPECT_EQ(v.GetSkipBy(), 3);
    EXPECT_FLOAT_EQ(v.GetAutomaticScaleFactor(), 2.0f);
    EXPECT_FLOAT_EQ(v.GetDisplayOffsetVector().z, 3.0f);
}
