// Labels and the label drawer's collection, without GL: styles and colour roles, copies kept
// in scene coordinates, the text labels of the draw context and its number formats.
#include "BKODrawContext.h"
#include "BKOLabel.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
// Aligned allocations (those of the library's arrays) fail while this is set.
thread_local bool t_failAlignedAllocations = false;

// Expects the floats in the order red, green, blue, alpha. EXPECT_FLOAT_EQ allows a few units in
// the last place, so values computed from bytes, such as 51 / 255, match 0.2f.
void ExpectColor(const float* c, float r, float g, float b, float a)
{
    EXPECT_FLOAT_EQ(c[0], r);
    EXPECT_FLOAT_EQ(c[1], g);
    EXPECT_FLOAT_EQ(c[2], b);
    EXPECT_FLOAT_EQ(c[3], a);
}
} // namespace

// Every aligned form is replaced together, so that allocation and release always meet.
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    // The other aligned forms of new all end up here, so this one test of the flag covers them.
    // The flag is thread_local, so allocations on other threads go on working.
    if (t_failAlignedAllocations)
        return nullptr;
    const std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc expects a size that is a multiple of the alignment, so it is rounded up: 100
    // bytes at alignment 64 become (100 + 63) / 64 * 64 = 128.
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}
void* operator new(std::size_t size, std::align_val_t align)
{
    // Turns the null of the nothrow form into the exception that callers of this form rely on.
    void* p = operator new(size, align, std::nothrow);
    if (!p)
        throw std::bad_alloc();
    return p;
}
void* operator new[](std::size_t size, std::align_val_t align)
{
    return operator new(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return operator new(size, align, std::nothrow);
}
// Memory from aligned_alloc is released with free. Each delete form below must do the same,
// because the compiler may choose the sized or the array form for a block that came from any of
// the matching news.
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

TEST(LabelTest, ColourRolesOutsideZeroToThreeAreIgnored)
{
    BKLabel label(u"text");
    ExpectColor(label.m_style.GetColor(BK_LABEL_TEXT_COLOR), 0, 0, 0, 1);
    ExpectColor(label.m_style.GetColor(BK_LABEL_BACKGROUND_COLOR), 1, 1, 0.8f, 1);
    ExpectColor(label.m_style.GetColor(BK_LABEL_BORDER_COLOR), 0, 0, 0, 1);
    ExpectColor(label.m_style.GetColor(BK_LABEL_ANCHOR_COLOR), 1, 0, 1, 1);
    EXPECT_TRUE(label.m_style.m_bShowBox);
    EXPECT_TRUE(label.m_style.m_bShowAnchorPoint);
    EXPECT_EQ(label.m_style.m_iAnchorPointSize, 3);
    EXPECT_FALSE(label.m_style.m_bAlwaysVisible);
    EXPECT_EQ(label.m_style.m_iFont, 0);

    // The roles tried lie just below and just above the valid range, plus one further out.
    // Comparing the whole style bytewise also reveals a write that landed in a neighbouring field
    // instead of a colour.
    const BKLabelStyle before = label.m_style;
    for (int role : {-1, 4, 7})
        label.SetColor(role, 0.25f, 0.5f, 0.75f, 1.0f);
    EXPECT_EQ(std::memcmp(&before, &label.m_style, sizeof(before)), 0);
    // Any other role reads the text colour.
    EXPECT_EQ(label.m_style.GetColor(7), label.m_style.GetColor(BK_LABEL_TEXT_COLOR));

    // Byte colours are divided by 255, so 51 becomes 0.2 and 102 becomes 0.4.
    label.SetColorBytes(BK_LABEL_BORDER_COLOR, 255, 51, 0, 102);
    ExpectColor(label.m_style.GetColor(BK_LABEL_BORDER_COLOR), 1, 0.2f, 0, 0.4f);
    label.SetColor(BK_LABEL_ANCHOR_COLOR, 0.1f, 0.2f, 0.3f, 0.4f);
    ExpectColor(label.m_style.GetColor(BK_LABEL_ANCHOR_COLOR), 0.1f, 0.2f, 0.3f, 0.4f);

    // The border colour was changed above, so finding it black again shows that Reset restores the
    // style as well as clearing the text.
    label.Reset();
    EXPECT_TRUE(label.m_text.IsEmpty());
    ExpectColor(label.m_style.GetColor(BK_LABEL_BORDER_COLOR), 0, 0, 0, 1);
}

TEST(LabelTest, CopiesCarryEveryMember)
{
    // The style values set here differ from the defaults, for example anchor size 7 instead of 3
    // and font 5 instead of 0, so a member left out of the copy would show up as its default.
    BKLabel label(u"node 12");
    label.SetPosition(BKVector(1, 2, 3));
    label.m_windowPosition.Set(4, 5, 0.5f);
    label.m_bVisible = true;
    label.SetShowBox(false);
    label.SetAlwaysVisible(true);
    label.SetAnchorPointSize(7);
    label.m_style.m_iFont = 5;
    const BKLabel copy(label);
    EXPECT_EQ(copy.m_text, BKString(u"node 12"));
    EXPECT_EQ(copy.m_position, BKVector(1, 2, 3));
    EXPECT_EQ(copy.m_windowPosition, BKVector(4, 5, 0.5f));
    EXPECT_TRUE(copy.m_bVisible);
    EXPECT_FALSE(copy.m_style.m_bShowBox);
    EXPECT_TRUE(copy.m_style.m_bAlwaysVisible);
    EXPECT_EQ(copy.m_style.m_iAnchorPointSize, 7);
    EXPECT_EQ(copy.m_style.m_iFont, 5);
    EXPECT_EQ(BKString(copy.GetClassName()), BKString(u"BKLabel"));
}

TEST(LabelTest, LabelsOfATransformedPartAreKeptInSceneCoordinates)
{
    BKDrawContext dc;
    BKLabelDrawer& drawer = *dc.GetLabelDrawer();
    BKLabel label(u"a");
    label.SetPosition(BKVector(1, 0, 0));
    ASSERT_TRUE(dc.AddLabel(label));
    BKMatrix4 shift;
    // The shift moves the label from (1, 0, 0) to (1, 5, 0).
    shift.PreTranslate(0, 5, 0);
    dc.SetModelMatrix(&shift);
    // Adding straight to the drawer, not through the context, still has to apply the context's
    // current model matrix.
    ASSERT_TRUE(drawer.Add(label));
    // Null removes the model matrix again. The first label was added without one and so keeps its
    // coordinates.
    dc.SetModelMatrix(nullptr);
    ASSERT_EQ(drawer.GetNumLabels(), 2);
    EXPECT_EQ(drawer.GetLabel(0)->m_position, BKVector(1, 0, 0));
    EXPECT_EQ(drawer.GetLabel(1)->m_position, BKVector(1, 5, 0));
    // The caller's label is untouched.
    EXPECT_EQ(label.m_position, BKVector(1, 0, 0));
    EXPECT_TRUE(dc.ClearLabels());
    EXPECT_EQ(drawer.GetNumLabels(), 0);
    EXPECT_TRUE(dc.DrawLabels()); // nothing to draw: no GL call at all
}

TEST(LabelTest, ALabelTheCollectionCannotTakeIsReportedAsDropped)
{
    BKDrawContext dc;
    ASSERT_TRUE(dc.AddTextLabel(u"first", BKVector(), nullptr));
    // The error flag is cleared first, so that finding it set below can only come from the failed
    // add.
    BKClearAllocErrorFlag();
    // The switch is on for a single call and is reset before any check, so the assertions and
    // later adds run with working allocation.
    t_failAlignedAllocations = true;
    const bool added = dc.AddTextLabel(u"second", BKVector(), nullptr);
    t_failAlignedAllocations = false;
    EXPECT_FALSE(added);
    EXPECT_TRUE(BKCheckAllocErrorFlag(true));
    ASSERT_EQ(dc.GetLabelDrawer()->GetNumLabels(), 1);
    EXPECT_EQ(dc.GetLabelDrawer()->GetLabel(0)->m_text, BKString(u"first"));
    // The failed add must leave the collection usable: the first label is still there, and the
    // next add brings the count to 2.
    EXPECT_TRUE(dc.AddTextLabel(u"third", BKVector(), nullptr));
    EXPECT_EQ(dc.GetLabelDrawer()->GetNumLabels(), 2);
}

TEST(LabelTest, TextLabelsTakeTheirColourAsTextColour)
{
    BKDrawContext dc;
    // The blue value 51 gives 0.2 as a float. The colour has no alpha, so 1 is expected. Only the
    // text colour may change: the anchor keeps its default, and a null colour leaves the text
    // black.
    const BKRGBColor red(255, 0, 51);
    ASSERT_TRUE(dc.AddTextLabel(u"a", BKVector(1, 2, 3), &red));
    ASSERT_TRUE(dc.AddTextLabel(u"b", BKVector(), nullptr));
    const BKLabel* coloured = dc.GetLabelDrawer()->GetLabel(0);
    EXPECT_EQ(coloured->m_position, BKVector(1, 2, 3));
    ExpectColor(coloured->m_style.m_textColor, 1, 0, 0.2f, 1);
    ExpectColor(coloured->m_style.m_anchorColor, 1, 0, 1, 1);
    ExpectColor(dc.GetLabelDrawer()->GetLabel(1)->m_style.m_textColor, 0, 0, 0, 1);
}

TEST(LabelTest, NumberLabelsPrintWithOneFloatingPointConversion)
{
    struct Case
    {
        const char16_t* format;
        float value;
        const char* text;
    };
    // Formats come from view settings that result files carry: any format that is not one
    // floating-point conversion prints as "%g" instead of reading arguments that are not there.
    const Case cases[] = {
        {u"%.5G", 2.5f, "2.5"},
        {u"%g", 1e-7f, "1e-07"},
        {u"v = %8.3f mm", 2.5f, "v =    2.500 mm"},
        {u"%%%+.2e%%", 1250.0f, "%+1.25e+03%"},
        {u"%lf", 0.5f, "0.500000"},
        {u"%s", 2.5f, "2.5"},
        {u"%d", 2.5f, "2.5"},
        {u"%g %g", 2.5f, "2.5"},
        {u"%*g", 2.5f, "2.5"},
        {u"%n", 2.5f, "2.5"},
        {u"%", 2.5f, "2.5"},
        {u"no conversion", 2.5f, "2.5"},
        {u"", 2.5f, "2.5"},
    };
    for (const Case& c : cases)
    {
        // A new context for each case makes its label number 0 and keeps the previous format from
        // carrying over.
        BKDrawContext dc;
        dc.SetNumberFormat(c.format);
        ASSERT_TRUE(dc.AddNumberLabel(c.value, BKVector(), nullptr));
        EXPECT_EQ(kavtest::U8(dc.GetLabelDrawer()->GetLabel(0)->m_text), c.text)
            << kavtest::U8(BKString(c.format));
    }
    BKDrawContext dc;
    dc.SetNumberFormat(u"%.5G");
    // The vector format repeats the number format three times with spaces between, one for each
    // coordinate.
    EXPECT_EQ(kavtest::U8(dc.GetVectorNumberFormat()), "%.5G %.5G %.5G");
}
