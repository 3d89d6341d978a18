/*
 * Checks how the hint manager stores input, media and application hints by id and picks the
 * current one, then what the built-in hints answer. One test fills an XKUIHintManager of its own,
 * while others read or change the process registry. The setters for the current ids refuse an
 * unknown id and leave the old one standing, and several checks build on that. The last tests
 * cover follow-up mouse actions and the key-state query, which is global and is reset after use.
 */
#include "XKApplication.h"
#include "XKUIApplicationHint.h"
#include "XKUIHintManager.h"
#include "XKUIInputHint.h"
#include "XKUIMediaHint.h"

#include <QMouseEvent>
#include <QPixmap>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The registry as static initialisation left it; each test runs in a process of its own.
XKUIHintManager& Registry()
{
    return *XKUIHintManager::instance();
}

// The least that makes the input hint base concrete; what it answers does not matter, as the test
// compares only addresses.
class FakeInputHint : public XKUIInputHint
{
public:
    explicit FakeInputHint(int id) : XKUIInputHint(id) {}
    QString name() const override { return QStringLiteral("fake"); }
    XKUIMouseAction mouseAction(const QMouseEvent*) const override { return {}; }
    bool hasActionModifier(const QMouseEvent*) const override { return false; }
};

class FakeApplicationHint : public XKUIApplicationHint
{
public:
    explicit FakeApplicationHint(int id) : XKUIApplicationHint(id) {}
};

TEST(XKUIHintManager, RegistrationAndCurrentIds)
{
    // Hints register themselves with the process registry; these use ids nothing else has.
    FakeInputHint a(9001), b(9002), c(9001);
    FakeApplicationHint f(9003);

    // Created after the hints it points to, so it goes away before them. It starts empty and knows
    // nothing of the ones in the process registry.
    XKUIHintManager mgr;
    EXPECT_EQ(mgr.currentInputHint(), nullptr);
    EXPECT_EQ(mgr.currentMediaHint(), nullptr);
    mgr.registerInputHint(9001, &a);
    mgr.registerInputHint(9002, &b);
    EXPECT_EQ(mgr.currentInputId(), 9001) << "the first registration makes its id current";
    mgr.registerInputHint(9001, &c);
    EXPECT_EQ(mgr.currentInputHint(), &c) << "a second hint under an id replaces the first";
    mgr.registerApplicationHint(9003, &f);
    EXPECT_EQ(mgr.currentApplicationHint(), &f);

    EXPECT_FALSE(mgr.setCurrentInputId(9005));
    EXPECT_FALSE(mgr.setCurrentMediaId(9001)) << "the id belongs to another kind";
    EXPECT_EQ(mgr.currentInputId(), 9001);
    EXPECT_TRUE(mgr.setCurrentInputId(9002));
    EXPECT_EQ(mgr.currentInputHint(), &b);

    // Override: refused for -1 and unregistered ids, kept when refused, cleared by false.
    EXPECT_FALSE(mgr.setInputOverride(true, -1));
    EXPECT_FALSE(mgr.hasInputOverride());
    EXPECT_TRUE(mgr.setInputOverride(true, 9001));
    // This is c and not a, because c took over id 9001 above.
    EXPECT_EQ(mgr.currentInputHint(), &c);
    EXPECT_FALSE(mgr.setInputOverride(true, -1));
    EXPECT_FALSE(mgr.setInputOverride(true, 4711));
    EXPECT_EQ(mgr.inputOverrideId(), 9001);
    // The current id can still change below an override. It becomes 9002 here, which shows only
    // after the override is cleared and b comes back.
    EXPECT_TRUE(mgr.setCurrentInputId(9002));
    EXPECT_EQ(mgr.currentInputHint(), &c) << "the override wins over the current id";
    // With false the id does not matter: 4711 is unregistered and the call succeeds all the same.
    EXPECT_TRUE(mgr.setInputOverride(false, 4711));
    EXPECT_FALSE(mgr.hasInputOverride());
    EXPECT_EQ(mgr.currentInputHint(), &b);
}

TEST(XKUIHintManager, StaticSetUp)
{
    XKUIHintManager& reg = Registry();
    EXPECT_EQ(reg.currentMediaId(), 1006);
    EXPECT_EQ(reg.currentInputId(), 1002);
    EXPECT_EQ(reg.currentApplicationId(), 1002);
    EXPECT_FALSE(reg.hasInputOverride());
    EXPECT_EQ(reg.currentMediaHint()->companyName(), "Norlind AS");
    EXPECT_EQ(reg.currentMediaHint()->productName(), "Kavrio Vessa");
    for (int id = 1001; id <= 1015; ++id)
    {
        SCOPED_TRACE(id);
        EXPECT_NE(reg.mediaHints().value(id), nullptr);
        EXPECT_NE(reg.inputHints().value(id), nullptr);
        EXPECT_NE(reg.applicationHints().value(id), nullptr);
    }
    // Each profile once under its own id, in ascending order, as the preferences list them.
    std::vector<std::pair<int, std::string>> profiles;
    // One profile can be registered under several ids, so only entries whose key is the hint's own
    // id count. All of 1001 to 1015 have an input hint, yet just 1002, 1003, 1004 and 1008 remain
    // from that range.
    for (auto it = reg.inputHints().begin(); it != reg.inputHints().end(); ++it)
        if (it.key() == it.value()->id())
            profiles.emplace_back(it.key(), it.value()->name().toStdString());
    const std::vector<std::pair<int, std::string>> expected = {
        {1002, "Kavrio Ordal"},    {1003, "Tormel"},           {1004, "MARLO Lattice Viewer"},
        {1008, "Mirgol"},          {10031, "Quillan Corvane"}, {10032, "Faldmark"},
        {10033, "Tarnix Glowmere"}};
    EXPECT_EQ(profiles, expected);
    // These three are input profiles alone; FileVendorIds depends on that when 10032 changes the
    // profile but not the branding.
    for (int id : {10031, 10032, 10033})
    {
        EXPECT_EQ(reg.mediaHints().value(id), nullptr);
        EXPECT_EQ(reg.applicationHints().value(id), nullptr);
    }
    // Only TorMel inverts the zoom of new views.
    for (const auto& [id, name] : expected)
        EXPECT_EQ(reg.inputHints().value(id)->invertZoom(), id == 1003) << name;
}

TEST(XKUIHintManager, FileVendorIds)
{
    XKUIHintManager& reg = Registry();
    // Set to a value apart from the 1002 of start-up, so the later check shows that media and
    // input ids leave the application id alone.
    ASSERT_TRUE(reg.setCurrentApplicationId(1001));
    // A file of vendor 1003, then one of an unregistered vendor: the first stays.
    for (int vendor : {1003, 2000})
    {
        // The results are ignored: for 2000 both calls are refused and the ids from 1003 stay.
        reg.setCurrentMediaId(vendor);
        reg.setCurrentInputId(vendor);
    }
    EXPECT_EQ(reg.currentMediaHint()->applicationName(), "Quillan Flowsight Viewer");
    EXPECT_EQ(reg.currentInputHint()->name(), "Tormel");
    EXPECT_EQ(reg.currentApplicationId(), 1001);
    // A profile-only vendor id changes the profile and keeps the branding.
    EXPECT_FALSE(reg.setCurrentMediaId(10032));
    EXPECT_TRUE(reg.setCurrentInputId(10032));
    EXPECT_EQ(reg.currentMediaId(), 1003);
    EXPECT_EQ(reg.currentInputHint()->name(), "Faldmark");
}

TEST(XKUIApplicationHint, FeatureFlagsById)
{
    struct Row
    {
        int id;
        bool results, colourScale, outOfRange, multiCase, report;
    };
    // Only 1003 and 1004 turn flags on: both have results, 1003 adds multiCase and 1004 adds
    // report. colourScale and outOfRange are false in all rows.
    const Row rows[] = {
        {1001, false, false, false, false, false}, {1002, false, false, false, false, false},
        {1003, true, false, false, true, false},   {1004, true, false, false, false, true},
        {1008, false, false, false, false, false}, {1015, false, false, false, false, false}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.id);
        const XKUIApplicationHint* h = Registry().applicationHints().value(r.id);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->hasResultsPanel(), r.results);
        EXPECT_EQ(h->hasCustomColorScale(), r.colourScale);
        EXPECT_EQ(h->hasOutOfRangeOption(), r.outOfRange);
        EXPECT_EQ(h->hasMultiCaseAnimation(), r.multiCase);
        EXPECT_EQ(h->hasReportFeatures(), r.report);
    }
}

TEST(XKUIMouseAction, FollowUpAction)
{
    // The first measuring action leads to the second; the navigation and secondary parts are not
    // carried over but become XKMA_NONE.
    EXPECT_EQ(XKUIMouseAction(XKMA_MEASURE_FIRST, XKMA_ROTATE, XKMA_CONTEXT_MENU).followUpAction(),
              XKUIMouseAction(XKMA_MEASURE_SECOND, XKMA_NONE, XKMA_NONE));
    EXPECT_EQ(XKUIMouseAction(XKMA_MEASURE_SECOND).followUpAction(), XKUIMouseAction(XKMA_NONE));
    EXPECT_EQ(XKUIMouseAction(XKMA_PAN).followUpAction(), XKUIMouseAction());
}

TEST(XKUIInputHint, FunctionKeysOnlyF2ToF4)
{
    // Claiming that every key is held leaves only the F2 to F4 range to say no, so F5 and F1 have
    // to be turned down whatever the query answers.
    XKUIInputHint::setKeyStateQuery([](int) { return true; });
    EXPECT_TRUE(XKUIInputHint::isFunctionKeyHeld(Qt::Key_F3));
    EXPECT_FALSE(XKUIInputHint::isFunctionKeyHeld(Qt::Key_F5));
    EXPECT_FALSE(XKUIInputHint::isFunctionKeyHeld(Qt::Key_F1));
    XKUIInputHint::setKeyStateQuery(nullptr);
    // Without an X connection (offscreen) nothing counts as held.
    EXPECT_FALSE(XKUIInputHint::isFunctionKeyHeld(Qt::Key_F2));
}
} // namespace
