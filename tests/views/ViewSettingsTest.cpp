/*
 * Checks a view's settings block and its sub-objects, from the values of a new block through the
 * setters to properties applied one at a time. For the stamp rules a helper ties a block to a view
 * that counts its stamps, and a change is judged by the difference in that count. The tie has to
 * come first, since an unowned block stores changes but has no view to stamp. The round trip
 * writes one block into a property group, checks the IDs and their order, and feeds the properties
 * to a second block. The last test applies half pairs, wrong types and foreign objects.
 */
#include "BKOClassType.h"
#include "BKODropShadow.h"
#include "BKOImage.h"
#include "BKOPropertyGroup.h"
#include "BKOStereo.h"
#include "BKOViewSettings.h"

#include "CountingView.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <vector>

namespace
{
using kavtest::CountingView;

// A settings block owned by a view that counts its new stamps.
struct OwnedSettings
{
    // Without this link the setters still store their values, but the count in the view would stay
    // at zero.
    OwnedSettings() { settings.SetView(&view); }
    // How many stamps the change gave.
    int StampsOf(const std::function<void(BKViewSettings&)>& change)
    {
        // Taking the difference leaves out stamps given earlier, so one object can serve many
        // checks in a row.
        const int before = view.stamps;
        change(settings);
        return view.stamps - before;
    }
    // Declared before the block that points to it, so it is built first and destroyed last.
    CountingView view;
    BKViewSettings settings;
};

// Keeps the order of the group, which the round trip test compares with fixed lists.
std::vector<int> IDsOf(const BKPropertyGroup& group)
{
    std::vector<int> ids;
    for (int k = 0; k < group.GetNumProperties(); ++k)
        ids.push_back(group.GetProperty(k)->GetID());
    return ids;
}
} // namespace

// Pins what a block holds before anything is set. Other tests lean on these values, such as the
// legend being on, the info box width of 160 and the axis size of 90 by 90.
TEST(ViewSettingsTest, FreshBlockDefaults)
{
    BKViewSettings s;
    EXPECT_FALSE(s.GetShowTitle());
    EXPECT_FALSE(s.GetShowDescription());
    EXPECT_TRUE(s.GetShowLegend());
    EXPECT_FALSE(s.GetShowRotationPoint());
    EXPECT_TRUE(s.GetShowStateInfo());
    EXPECT_EQ(s.GetStateInfoType(), 4);
    EXPECT_TRUE(s.GetShowFrameNumber());
    EXPECT_EQ(s.GetMoveAsMode(), 0);
    EXPECT_FALSE(s.GetViewFrustumCulling());
    EXPECT_FALSE(s.GetDistanceCulling());
    EXPECT_FALSE(s.GetPartPixelSizeCulling());
    EXPECT_FALSE(s.GetUsePartLOD());
    // The sub-objects exist from the start; the check on the shadow stops the test before the
    // reference taken below would use a null pointer.
    ASSERT_NE(s.GetStereo(), nullptr);
    ASSERT_NE(s.GetDropShadow(), nullptr);
    EXPECT_EQ(s.GetViewPartAttributes()->GetDrawStyleOverride(), 7);

    const BKDropShadow& sh = *s.GetDropShadow();
    EXPECT_FALSE(sh.GetShow());
    EXPECT_EQ(sh.GetShadowType(), 2);
    EXPECT_EQ(sh.GetColor(), BKRGBColor(64, 64, 64));
    EXPECT_EQ(sh.GetFixedDistance(), FLT_MAX);
    EXPECT_FALSE(sh.GetClipModel());
    EXPECT_TRUE(sh.GetClipShadowModel());
    EXPECT_FALSE(sh.GetOverlayModelOnShadow());

    const BKAxisCross& ax = *s.GetAxisCross();
    EXPECT_TRUE(ax.GetShowFixed());
    EXPECT_FALSE(ax.GetShowOrigin());
    EXPECT_TRUE(ax.GetFixedDraw3D());
    EXPECT_EQ(ax.GetFixedAnchor(), 2);
    EXPECT_EQ(ax.GetFixedOffset(), BKIntPair(45, 45));
    EXPECT_EQ(ax.GetFixedSize(), BKIntPair(90, 90));
    EXPECT_FLOAT_EQ(ax.GetFixed3DShaftRadius(), 0.045f);
    EXPECT_EQ(ax.GetXAxisName(), BKString(u"x"));
    EXPECT_EQ(ax.GetZAxisColor(), BKRGBColor(75, 75, 255));

    const BKInfoBox& ib = *s.GetInfoBox();
    EXPECT_TRUE(ib.GetShow());
    EXPECT_EQ(ib.GetWidth(), 160);
    EXPECT_TRUE(ib.GetAutoWidth());
    EXPECT_FALSE(ib.GetUserMode());

    const BKFog& fog = *s.GetFog();
    EXPECT_FALSE(fog.GetEnable());
    EXPECT_FLOAT_EQ(fog.GetDensity(), 0.35f);
    EXPECT_TRUE(fog.GetUseBackgroundColor());

    const BKViewLogo& logo = *s.GetLogo();
    EXPECT_TRUE(logo.GetShow());
    EXPECT_EQ(logo.GetPosition(), 2);
    EXPECT_EQ(logo.GetXOffset(), 5);
    // The logo counts as shown even though it has no image yet.
    EXPECT_EQ(logo.GetImage(), nullptr);
}

TEST(ViewSettingsTest, SettersStampTheViewOnlyOnceOwned)
{
    // Has no view, so the setters must work without one, both on the block and on a sub-object.
    BKViewSettings unowned;
    unowned.SetMoveAsMode(3);
    unowned.GetFog()->SetEnable(true);
    EXPECT_EQ(unowned.GetMoveAsMode(), 3);
    EXPECT_TRUE(unowned.GetFog()->GetEnable());

    OwnedSettings o;
    // The same value twice still stamps twice; enumerations are stored unchecked.
    EXPECT_EQ(o.StampsOf([](BKViewSettings& s) { s.SetShowLegend(true); }), 1);
    // The legend is already on in a new block, so neither call changes anything, and each still
    // stamps. Code that wants to avoid needless stamps has to compare before it calls.
    EXPECT_EQ(o.StampsOf([](BKViewSettings& s) { s.SetShowLegend(true); }), 1);
    EXPECT_EQ(o.StampsOf([](BKViewSettings& s) { s.SetStateInfoType(99); }), 1);
    // 99 comes back as it was given, neither refused nor limited.
    EXPECT_EQ(o.settings.GetStateInfoType(), 99);

    // Every sub-object reports through the block.
    const std::vector<std::function<void(BKViewSettings&)>> changes = {
        [](BKViewSettings& s) { s.GetBackground()->SetCenterColor(BKRGBColor(1, 2, 3)); },
        [](BKViewSettings& s) { s.GetDrawSettings()->SetTextColor(BKRGBColor(1, 2, 3)); },
        [](BKViewSettings& s) { s.GetRenderSettings()->SetDithering(false); },
        [](BKViewSettings& s) { s.GetFog()->SetMode(1); },
        [](BKViewSettings& s) { s.GetStereo()->SetEnabled(true); },
        [](BKViewSettings& s) { s.GetInfoBox()->SetWidth(100); },
        [](BKViewSettings& s) { s.GetAxisCross()->SetFixedSize(BKIntPair(10, 20)); },
        [](BKViewSettings& s) { s.GetLogo()->SetXOffset(9); },
        [](BKViewSettings& s) { s.GetDropShadow()->SetShow(true); },
    };
    // Each entry changes one sub-object and must reach the view exactly once; the index printed on
    // failure tells which entry it was.
    for (size_t i = 0; i < changes.size(); ++i)
        EXPECT_EQ(o.StampsOf(changes[i]), 1) << i;
}

TEST(ViewSettingsTest, StampRulesOfSingleSetters)
{
    OwnedSettings o;
    // The background type and the logo alpha are stored without a stamp.
    EXPECT_EQ(o.StampsOf([](BKViewSettings& s) { s.GetBackground()->SetType(3); }), 0);
    // The view learns nothing of these two changes, so a caller cannot rely on a new stamp after
    // them.
    EXPECT_EQ(o.StampsOf([](BKViewSettings& s) { s.GetLogo()->SetAlpha(0.5f); }), 0);
    // A group setter notifies once per inner setter and once more.
    EXPECT_EQ(o.StampsOf([](BKViewSettings& s) { s.GetBackground()->SetTopColor({}); }), 3);
    // Counts add up through nested setters. The top colour gives 3, two from inner setters and one
    // of its own; the whole colour gives 9, of which the last is its own.
    EXPECT_EQ(o.StampsOf([](BKViewSettings& s) { s.GetBackground()->SetColor({}); }), 9);

    // Lift factors refuse a value equal within the tolerance.
    BKDrawSettings& ds = *o.settings.GetDrawSettings();
    // The factor is 1 in a new block, so setting 1 returns false and gives no stamp. Setting 2
    // returns true and gives one.
    EXPECT_EQ(o.StampsOf([&](BKViewSettings&) { EXPECT_FALSE(ds.SetMeshFactor(1.0f)); }), 0);
    EXPECT_EQ(o.StampsOf([&](BKViewSettings&) { EXPECT_TRUE(ds.SetMeshFactor(2.0f)); }), 1);
    EXPECT_FLOAT_EQ(ds.GetMeshFactor(), 2.0f);

    // The same logo image again changes no reference and gives no stamp.
    BKRGBImage* image = new BKRGBImage;
    // The test's own reference keeps the image alive after the logo lets go. The count goes from 1
    // to 2 when the logo takes it, stays 2 when it is set again, and returns to 1 when the logo is
    // cleared.
    BKRefCountClass::AddRef(image);
    BKViewLogo& logo = *o.settings.GetLogo();
    EXPECT_EQ(o.StampsOf([&](BKViewSettings&) { logo.SetImage(image); }), 1);
    EXPECT_EQ(BKRefCountClass::GetRefCount(image), 2);
    EXPECT_EQ(o.StampsOf([&](BKViewSettings&) { logo.SetImage(image); }), 0);
    EXPECT_EQ(BKRefCountClass::GetRefCount(image), 2);
    // Clearing the logo gives back exactly the one reference it took.
    logo.SetImage(nullptr);
    EXPECT_EQ(BKRefCountClass::GetRefCount(image), 1);
    BKRefCountClass::Release(image);
}

TEST(ViewSettingsTest, PropertiesRoundTripInExportOrder)
{
    // The source needs no view, since exporting only reads the block.
    BKViewSettings source;
    source.SetShowTitle(true);
    source.SetMoveAsMode(2);
    source.GetInfoBox()->SetCustomText(BKString(u"first\nsecond"));
    source.GetInfoBox()->SetCustomString2(BKString(u"two"));
    source.GetRenderSettings()->SetByteNormals(false);
    source.GetDrawSettings()->SetVisualPriorityFactor(3.0f);
    source.GetAxisCross()->SetFixedOffset(BKIntPair(7, 8));
    source.GetAxisCross()->SetOrigin(BKVector(1, 2, 3));
    source.GetAxisCross()->SetYAxisName(BKString(u"up"));
    source.GetFog()->SetColor(BKRGBColor(9, 8, 7));
    source.GetLogo()->SetAlpha(0.25f);
    source.GetDropShadow()->SetFixedDistance(4.5f);

    BKPropertyGroup group(0, BK_CT_VIEW_SETTINGS);
    ASSERT_TRUE(source.AddProperties(group));
    const std::vector<int> ids = IDsOf(group);
    // Stops the test on a wrong count, because the slices below reach up to position 63 of the
    // list.
    ASSERT_EQ(ids.size(), 100u);
    // The order is the block's own and not numeric: 1012 comes before 1007, and 1019 before 1013.
    const std::vector<int> head = {1002, 1009, 1010, 1011, 1012, 1007, 1019, 1013, 1014, 1015};
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 10), head);
    // The info box's custom text follows its flags; the axis cross's pairs come as halves.
    const std::vector<int> around = {1039, 1901, 1040};
    // These are positions 29 to 31, where 1901 stands between two neighbouring numbers.
    EXPECT_EQ(std::vector<int>(ids.begin() + 29, ids.begin() + 32), around);
    const std::vector<int> halves = {1082, 1083, 1084, 1085, 1086, 1087};
    // A pair is written as two integer properties, one per half, so six IDs stand for three pairs.
    // The next test applies 1083 and 1086 alone.
    EXPECT_EQ(std::vector<int>(ids.begin() + 57, ids.begin() + 63), halves);
    EXPECT_EQ(ids.back(), 1507);
    EXPECT_EQ(group.GetPropertyByID(1901)->GetString(), BKString(u"first\nsecond"));
    // The source has no logo image, yet the property is written with the object type. Applied to
    // the target, it must be accepted like the others.
    EXPECT_EQ(group.GetPropertyByID(1402)->GetType(), BK_PT_OBJECT);

    OwnedSettings target;
    // The list of IDs and the group share their index, so a failure prints the ID of the property
    // that was refused.
    for (int k = 0; k < group.GetNumProperties(); ++k)
        EXPECT_TRUE(target.settings.ApplyProperty(*group.GetProperty(k))) << ids[k];
    const BKViewSettings& t = target.settings;
    EXPECT_TRUE(t.GetShowTitle());
    EXPECT_EQ(t.GetMoveAsMode(), 2);
    // The text was exported as one string; its line break gives two lines in the target.
    EXPECT_EQ(t.GetInfoBox()->GetCustomTextLines().GetCount(), 2);
    EXPECT_EQ(t.GetInfoBox()->GetCustomString2(), BKString(u"two"));
    EXPECT_FALSE(t.GetRenderSettings()->GetByteNormals());
    EXPECT_FLOAT_EQ(t.GetDrawSettings()->GetVisualPriorityFactor(), 3.0f);
    EXPECT_EQ(t.GetAxisCross()->GetFixedOffset(), BKIntPair(7, 8));
    EXPECT_EQ(t.GetAxisCross()->GetOrigin(), BKVector(1, 2, 3));
    EXPECT_EQ(t.GetAxisCross()->GetYAxisName(), BKString(u"up"));
    EXPECT_EQ(t.GetFog()->GetColor(), BKRGBColor(9, 8, 7));
    EXPECT_FLOAT_EQ(t.GetLogo()->GetAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(t.GetDropShadow()->GetFixedDistance(), 4.5f);
}

TEST(ViewSettingsTest, ApplyingKeepsOtherHalfAndRefusesWrongTypes)
{
    OwnedSettings o;
    BKAxisCross& ax = *o.settings.GetAxisCross();
    // The halves differ from each other, so a swapped or overwritten half would show.
    ax.SetFixedOffset(BKIntPair(45, 30));
    BKPropertyValue x(1083);
    x.SetInt(50);
    EXPECT_TRUE(o.settings.ApplyProperty(x));
    // Only the first half follows the property; 30 stays.
    EXPECT_EQ(ax.GetFixedOffset(), BKIntPair(50, 30));
    BKPropertyValue h(1086);
    h.SetInt(12);
    EXPECT_TRUE(o.settings.ApplyProperty(h));
    // The size still had its starting value of 90 by 90, and 1086 replaces the second half only.
    EXPECT_EQ(ax.GetFixedSize(), BKIntPair(90, 12));

    // A value of another type than the property's, or an id the block does not hold,
    // changes nothing and stamps nothing.
    struct Case
    {
        int id;
        // A function and not a plain value, because the setter that is called decides the type the
        // property carries.
        std::function<void(BKPropertyValue&)> set;
    };
    // 1010 and 1402 are IDs the block itself exports; they are refused here because the value
    // comes as an integer. No conversion is tried, not even from 0 to false.
    const std::vector<Case> refused = {
        {1029, [](BKPropertyValue& v) { v.SetFloat(3.5f); }},
        {1010, [](BKPropertyValue& v) { v.SetInt(0); }},
        {1066, [](BKPropertyValue& v) { v.SetString(BKString(u"red")); }},
        {1402, [](BKPropertyValue& v) { v.SetInt(1); }},
        {1001, [](BKPropertyValue& v) { v.SetString(BKString(u"title")); }},
        {1008, [](BKPropertyValue& v) { v.SetVector(BKVector(1, 1, 1)); }},
    };
    for (const Case& c : refused)
    {
        BKPropertyValue v(c.id);
        c.set(v);
        // Checks both sides of a refusal at once: the result is false and the view gets no stamp.
        EXPECT_EQ(o.StampsOf([&](BKViewSettings& s) { EXPECT_FALSE(s.ApplyProperty(v)); }), 0)
            << c.id;
    }
    // Both still have the values of a new block, so the refused properties left nothing behind.
    EXPECT_EQ(o.settings.GetInfoBox()->GetWidth(), 160);
    EXPECT_TRUE(o.settings.GetShowLegend());

    // An object that is not an image is no logo; none clears the logo.
    BKRGBImage* image = new BKRGBImage;
    BKPropertyValue logo(1402);
    logo.SetObject(image);
    EXPECT_TRUE(o.settings.ApplyProperty(logo));
    EXPECT_EQ(o.settings.GetLogo()->GetImage(), image);
    BKPropertyGroup* other = new BKPropertyGroup(0, 0);
    logo.SetObject(other);
    // An object of the wrong class is still a value of the right type, so the result is true while
    // the image stays as it was. This differs from the cases above, where the type itself was
    // wrong and the result false.
    EXPECT_TRUE(o.settings.ApplyProperty(logo));
    EXPECT_EQ(o.settings.GetLogo()->GetImage(), image);
    // Null is a valid value here and means no logo, so unlike the foreign object it does replace
    // the image.
    logo.SetObject(nullptr);
    EXPECT_TRUE(o.settings.ApplyProperty(logo));
    EXPECT_EQ(o.settings.GetLogo()->GetImage(), nullptr);
}
