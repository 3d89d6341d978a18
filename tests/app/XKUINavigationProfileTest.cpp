// The mouse-button mapping of every navigation profile, from synthetic mouse events.
#include "XKUIHintManager.h"
#include "XKUIInputHint.h"

#include <QGuiApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The names in s_astrButtons belong to these entries by index, so both arrays must grow together.
const Qt::MouseButtons s_aButtons[] = {Qt::NoButton,
                                       Qt::LeftButton,
                                       Qt::RightButton,
                                       Qt::MiddleButton,
                                       Qt::LeftButton | Qt::RightButton,
                                       Qt::LeftButton | Qt::MiddleButton,
                                       Qt::RightButton | Qt::MiddleButton};
// Also the keys of a Mapping: a misspelt key is never looked up, and the row it was meant for then
// counts as "-" throughout.
const char* const s_astrButtons[] = {"none", "L", "R", "M", "L+R", "L+M", "R+M"};
// The order gives the six columns of a Mapping row. The last entry adds the keypad flag to Ctrl,
// which shows whether a profile treats the two alike.
const Qt::KeyboardModifiers s_aModifiers[] = {Qt::NoModifier,
                                              Qt::ShiftModifier,
                                              Qt::ControlModifier,
                                              Qt::AltModifier,
                                              Qt::ControlModifier | Qt::ShiftModifier,
                                              Qt::ControlModifier | Qt::KeypadModifier};

// "-" no action, "n" the code alone, "p.n.s" a triple.
std::string Text(const XKUIMouseAction& a)
{
    if (a == XKUIMouseAction())
        return "-";
    std::ostringstream out;
    // The enum prints as a number. The other two parts follow only when at least one of them is
    // set, so a primary of 3 alone gives "3", while one with navigation 2 and secondary 15 gives a
    // form like "2.2.15".
    out << a.m_ePrimary;
    if (a.m_eNavigation != XKMA_NONE || a.m_eSecondary != XKMA_NONE)
        out << "." << a.m_eNavigation << "." << a.m_eSecondary;
    return out.str();
}

XKUIMouseAction Map(const XKUIInputHint* hint, Qt::MouseButtons buttons,
                    Qt::KeyboardModifiers modifiers)
{
    // The button that changed stays NoButton and the held ones go into the buttons argument, so a
    // mapping must read buttons() to tell the rows apart.
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, buttons,
                  modifiers);
    return hint->mouseAction(&e);
}

// Expected actions per button row for the modifiers none, Shift, Ctrl, Alt, Ctrl+Shift and
// Ctrl with the keypad flag; rows not given give no action everywhere.
typedef std::map<std::string, std::vector<std::string>> Mapping;

// Tries all 7 by 6 combinations, so a profile that acts where the table is silent fails as well.
void CheckProfile(int id, const Mapping& expected)
{
    const XKUIInputHint* hint = XKUIHintManager::instance()->inputHints().value(id);
    ASSERT_NE(hint, nullptr) << id;
    for (size_t b = 0; b < std::size(s_aButtons); ++b)
    {
        auto row = expected.find(s_astrButtons[b]);
        for (size_t m = 0; m < std::size(s_aModifiers); ++m)
        {
            // The index is not checked: a row that is given needs all six entries.
            std::string want = row == expected.end() ? "-" : row->second[m];
            EXPECT_EQ(Text(Map(hint, s_aButtons[b], s_aModifiers[m])), want)
                << "profile " << id << ", buttons " << s_astrButtons[b] << ", modifiers #" << m;
        }
    }
}

bool NoKeyHeld(int)
{
    return false;
}

// Key queries are replaced for each test of this fixture, so keys held on a real keyboard cannot
// sway the result. A test may install its own query over this one; TearDown removes either.
class XKUINavigationProfile : public testing::Test
{
protected:
    void SetUp() override { XKUIInputHint::setKeyStateQuery(NoKeyHeld); }
    void TearDown() override { XKUIInputHint::setKeyStateQuery(nullptr); }
};

TEST_F(XKUINavigationProfile, MouseMappings)
{
    // Read as button row, then modifier column: with the left button this profile gives "2.2.15"
    // unmodified and "3" with Ctrl, but nothing with Ctrl plus the keypad flag, so the extra flag
    // counts here.
    CheckProfile(1002, {{"none", {"-", "-", "3", "-", "-", "-"}},
                        {"L", {"2.2.15", "-", "3", "-", "-", "-"}},
                        {"R", {"1.1.14", "-", "13", "-", "-", "-"}},
                        {"M", {"0.0.15", "-", "-", "-", "-", "-"}},
                        {"L+R", {"0.0.15", "-", "-", "-", "-", "-"}}});
    CheckProfile(1003, {{"none", {"3", "-", "-", "-", "-", "-"}},
                        {"L", {"3", "4", "0.0.15", "-", "-", "-"}},
                        {"R", {"15.15.14", "5", "2.2.15", "-", "-", "-"}},
                        {"M", {"-", "6.6.15", "1.1.15", "-", "-", "-"}}});
    CheckProfile(1008, {{"none", {"-", "-", "3", "-", "-", "-"}},
                        {"L", {"3", "3", "3", "3", "3", "3"}},
                        {"R", {"1.1.15", "0.0.15", "2.2.15", "-", "-", "-"}}});
    CheckProfile(1004, {{"none", {"3", "4", "1", "3", "3", "3"}},
                        {"L", {"3", "4", "1.1.15", "-", "-", "-"}},
                        {"R", {"15.15.14", "13", "6.6.15", "-", "-", "-"}},
                        {"M", {"-", "5", "2.2.15", "-", "-", "-"}},
                        {"L+M", {"-", "-", "0.0.15", "-", "-", "-"}}});
    CheckProfile(10032, {{"none", {"3", "-", "-", "-", "-", "-"}},
                         {"L", {"3", "4", "-", "-", "-", "-"}},
                         {"R", {"15.15.14", "5", "-", "-", "-", "-"}},
                         {"M", {"1.1.15", "0.0.15", "2.2.15", "-", "-", "-"}}});
    // Differs from 10032 above only in the middle button, where the Shift and Ctrl actions are
    // swapped.
    CheckProfile(10033, {{"none", {"3", "-", "-", "-", "-", "-"}},
                         {"L", {"3", "4", "-", "-", "-", "-"}},
                         {"R", {"15.15.14", "5", "-", "-", "-", "-"}},
                         {"M", {"1.1.15", "2.2.15", "0.0.15", "-", "-", "-"}}});
    CheckProfile(10031, {{"none", {"3", "-", "-", "-", "-", "-"}},
                         {"L", {"3", "-", "-", "-", "-", "-"}},
                         {"R", {"15.15.14", "5", "-", "-", "-", "-"}},
                         {"M", {"-", "6.6.15", "-", "-", "-", "-"}}});
}

int g_iHeldKeys = 0; // bit 0 F2, bit 1 F3, bit 2 F4
bool HeldKeys(int key)
{
    // Qt numbers the function keys in sequence, so F2 asks for bit 0 and F4 for bit 2. With 6
    // held, F2 gives 0 while F3 and F4 give 1. A key below F2 would make the shift negative and
    // must not be asked for.
    return (g_iHeldKeys >> (key - Qt::Key_F2)) & 1;
}

TEST_F(XKUINavigationProfile, CorvaneFunctionKeys)
{
    XKUIInputHint::setKeyStateQuery(HeldKeys);
    // The first held of F2, F3, F4 decides; only without modifiers.
    const std::map<int, Mapping> expected = {
        {1,
         {{"none", {"2.2.15", "-", "-", "-", "-", "-"}},
          {"L", {"2.2.15", "-", "-", "-", "-", "-"}},
          {"M", {"2.2.15", "-", "-", "-", "-", "-"}}}},
        {2,
         {{"none", {"0.0.15", "-", "-", "-", "-", "-"}},
          {"L", {"0.0.15", "-", "-", "-", "-", "-"}}}},
        {4,
         {{"none", {"1.1.15", "-", "-", "-", "-", "-"}},
          {"L", {"1.1.15", "-", "-", "-", "-", "-"}}}},
    };
    for (int held : {1, 2, 4, 3, 6})
    {
        SCOPED_TRACE(held);
        g_iHeldKeys = held;
        // Picks the table of the lowest set bit: 3 (F2 with F3) takes entry 1, 6 (F3 with F4)
        // takes entry 2 and 4 takes entry 4.
        CheckProfile(10031, expected.at(held & 1 ? 1 : held & 2 ? 2 : 4));
    }
}

TEST_F(XKUINavigationProfile, ActionModifiers)
{
    struct Row
    {
        int id;
        int heldKeys;
        std::vector<bool> expected; // none, Shift, Ctrl, Alt, Ctrl+Shift, Ctrl+keypad
    };
    // Shift and Ctrl together count for none of the profiles while no function key is held. 10031
    // appears twice: only Shift counts with nothing held, while F4 (value 4, bit 2) makes every
    // column true.
    const Row rows[] = {
        {1002, 0, {false, false, true, false, false, false}},
        {1003, 0, {false, true, true, false, false, false}},
        {1004, 0, {false, true, true, false, false, false}},
        {1008, 0, {false, true, true, false, false, false}},
        {10032, 0, {false, true, true, false, false, false}},
        {10033, 0, {false, true, true, false, false, false}},
        {10031, 0, {false, true, false, false, false, false}},
        {10031, 4, {true, true, true, true, true, true}},
    };
    XKUIInputHint::setKeyStateQuery(HeldKeys);
    for (const Row& r : rows)
    {
        g_iHeldKeys = r.heldKeys;
        const XKUIInputHint* hint = XKUIHintManager::instance()->inputHints().value(r.id);
        for (size_t m = 0; m < std::size(s_aModifiers); ++m)
        {
            QMouseEvent e(QEvent::MouseButtonPress, QPointF(), QPointF(), Qt::NoButton,
                          Qt::LeftButton, s_aModifiers[m]);
            EXPECT_EQ(hint->hasActionModifier(&e), r.expected[m])
                << "profile " << r.id << ", modifiers #" << m;
        }
    }
}

TEST_F(XKUINavigationProfile, IdleActionFollowsTheHeldModifiers)
{
    // No modifier is held: the no-button row of each profile.
    const XKUIHintManager* reg = XKUIHintManager::instance();
    // mouseActionForModifiers gets no event and goes by the modifiers held in the application, so
    // the expectations below make sense only when there are none.
    ASSERT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
    // Agrees with the first column of the "none" rows in MouseMappings, where 1002 has "-" and
    // both 1003 and 1004 have "3".
    EXPECT_EQ(reg->inputHints().value(1002)->mouseActionForModifiers(), XKUIMouseAction());
    EXPECT_EQ(reg->inputHints().value(1003)->mouseActionForModifiers(),
              XKUIMouseAction(XKMA_SELECT));
    EXPECT_EQ(reg->inputHints().value(1004)->mouseActionForModifiers(),
              XKUIMouseAction(XKMA_SELECT));
}
} // namespace
