// The preferences dialog over the example file's view: what it shows for stored values, what
// OK stores and applies to the views, the widgets and the toolbars (and what it leaves alone
// when nothing changed), the software OpenGL rule, the navigation profiles, Cancel.
#include "XKPreferencesDialog.h"
#include "AppTestSupport.h"
#include "BKODrawContext.h"
#include "BKOFlipbook.h"
#include "BKOOGLExtensions.h"
#include "BKORenderContextWin.h"
#include "BKORenderSettings.h"
#include "BKOView.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKPreferences.h"
#include "XKUIHintManager.h"
#include "XKUIInputHint.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace
{
// Values the dialog would never set, to tell "left alone" from "applied".
const int s_iSentinelDelay = 777;
const int s_iSentinelIconSize = 20;
const XKUIMouseAction s_sentinelAction(XKMA_ROLL, XKMA_ROLL, XKMA_ROLL);

class XKPreferencesDialogTest : public ExampleFileTest
{
protected:
    void SetUp() override
    {
        ExampleFileTest::SetUp();
        if (HasFatalFailure())
            return;
        XKPreferences::maxAnimFPS = -1;
        XKPreferences::fastSingleFrame = 255;
        XKPreferences::toolbarIconSize = 24;
        XKPreferences::useFlipbookAnim = false;
        XKPreferences::useSoftwareOpenGL = false;
        XKPreferences::keepData = true;
        XKPreferences::prefNavProfile = -1;
        XKUIHintManager::instance()->setInputOverride(false, -1);
    }

    BKView* view() const { return viewports()->view(0); }
    XKAPIViewWidget* widget() const { return viewports()->viewWidget(0); }

    std::unique_ptr<XKPreferencesDialog> open() const
    {
        return std::make_unique<XKPreferencesDialog>(window.get(), Qt::Tool);
    }

    // What the dialog would change if it applied something.
    void setSentinels(bool fastSingleFrame)
    {
        view()->GetAnimationControl()->SetFrameChangeDelay(s_iSentinelDelay, true);
        view()->GetRenderSettings()->SetFastSingleFrame(fastSingleFrame);
        for (int i = 0; i < XKMainWindow::s_iNumToolBars; ++i)
            window->toolBar(i)->setIconSize(QSize(s_iSentinelIconSize, s_iSentinelIconSize));
        widget()->setMouseAction(s_sentinelAction);
        ASSERT_EQ(widget()->mouseAction(), s_sentinelAction);
    }
};

TEST_F(XKPreferencesDialogTest, ShowsTheStoredValuesAndAppliesOnlyWhatOkChanges)
{
    using Edit = std::function<void(XKPreferencesDialog&)>;
    const auto checkRate = [](int rate) -> Edit
    {
        return [rate](XKPreferencesDialog& d)
        {
            d.m_pChbMaxAnimationFPS->setChecked(true);
            EXPECT_TRUE(d.m_pSpbMaxAnimationFPS->isEnabled());
            if (rate > 0)
                d.m_pSpbMaxAnimationFPS->setValue(rate);
        };
    };
    // Fast single frame "Automatic" takes the render context's vertex-buffer support.
    const int vbo = BKOGLExtensions::HasVertexBufferObject(
        view()->GetDrawContext()->GetRenderContext()->GetExtensions());
    struct Case
    {
        const char* name;
        int storedFPS, storedFast, storedIcon;
        Edit edit;
        // Shown: rate box checked, spin box enabled and value, fast and icon entries.
        bool rateChecked, spinEnabled;
        int spinValue, fastIndex, iconIndex;
        // After OK: stored values; the view's delays (-1 untouched), its fast single frame
        // setting (-1 untouched), the toolbars' icon size (0 untouched).
        int fps, fast, icon, delay, fastApplied, toolbars;
    } cases[] = {
        {"no bound, defaults", -1, 255, 24, nullptr, false, false, 25, 0, 0, -1, 255, 24, -1, -1,
         0},
        {"bound 30, on, small", 30, 1, 16, nullptr, true, true, 30, 1, 1, 30, 1, 16, -1, -1, 0},
        {"bound 100, off", 100, 0, 24, nullptr, true, true, 100, 2, 0, 100, 0, 24, -1, -1, 0},
        {"bound 1", 1, 255, 16, nullptr, true, true, 1, 0, 1, 1, 255, 16, -1, -1, 0},
        {"stored 0 becomes -1", 0, 255, 24, nullptr, false, false, 25, 0, 0, -1, 255, 24, 40, -1,
         0},
        {"checked at 25", -1, 255, 24, checkRate(0), false, false, 25, 0, 0, 25, 255, 24, 40, -1,
         0},
        {"checked at 100", -1, 255, 24, checkRate(100), false, false, 25, 0, 0, 100, 255, 24, 10,
         -1, 0},
        {"checked at 3", -1, 255, 24, checkRate(3), false, false, 25, 0, 0, 3, 255, 24, 333, -1, 0},
        {"unchecked after a bound", 30, 255, 24,
         [](XKPreferencesDialog& d) { d.m_pChbMaxAnimationFPS->setChecked(false); }, true, true, 30,
         0, 0, -1, 255, 24, 40, -1, 0},
        {"stored 200 shows 100", 200, 255, 24, nullptr, true, true, 100, 0, 0, 100, 255, 24, 10, -1,
         0},
        {"fast 7 shows none, stores off", -1, 7, 24, nullptr, false, false, 25, -1, 0, -1, 0, 24,
         -1, 0, 0},
        {"fast automatic", -1, 0, 24,
         [](XKPreferencesDialog& d) { d.m_pCmbBFastSingleFrame->setCurrentIndex(0); }, false, false,
         25, 2, 0, -1, 255, 24, -1, vbo, 0},
        {"fast on", -1, 0, 24,
         [](XKPreferencesDialog& d) { d.m_pCmbBFastSingleFrame->setCurrentIndex(1); }, false, false,
         25, 2, 0, -1, 1, 24, -1, 1, 0},
        {"icon size 32 shows the default", -1, 255, 32, nullptr, false, false, 25, 0, 0, -1, 255,
         24, -1, -1, 24},
        {"small icons", -1, 255, 24,
         [](XKPreferencesDialog& d) { d.m_pCmbToolbarIconSize->setCurrentIndex(1); }, false, false,
         25, 0, 0, -1, 255, 16, -1, -1, 16},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        XKPreferences::maxAnimFPS = c.storedFPS;
        XKPreferences::fastSingleFrame = static_cast<uint8_t>(c.storedFast);
        XKPreferences::toolbarIconSize = c.storedIcon;
        const bool fastSentinel = c.fastApplied == -1 ? true : c.fastApplied == 0;
        setSentinels(fastSentinel);
        const QPointer<XKAPIViewWidget> before = widget();

        auto dialog = open();
        EXPECT_EQ(dialog->m_pChbMaxAnimationFPS->isChecked(), c.rateChecked);
        EXPECT_EQ(dialog->m_pSpbMaxAnimationFPS->isEnabled(), c.spinEnabled);
        EXPECT_EQ(dialog->m_pSpbMaxAnimationFPS->value(), c.spinValue);
        EXPECT_EQ(dialog->m_pCmbBFastSingleFrame->currentIndex(), c.fastIndex);
        EXPECT_EQ(dialog->m_pCmbToolbarIconSize->currentIndex(), c.iconIndex);
        if (c.edit)
            c.edit(*dialog);
        dialog->accept();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);

        EXPECT_EQ(XKPreferences::maxAnimFPS, c.fps);
        EXPECT_EQ(XKPreferences::fastSingleFrame, c.fast);
        EXPECT_EQ(XKPreferences::toolbarIconSize, c.icon);
        const BKAnimationControl* animation = view()->GetAnimationControl();
        const int delay = c.delay == -1 ? s_iSentinelDelay : c.delay;
        EXPECT_EQ(animation->GetFrameChangeDelay(), delay);
        EXPECT_EQ(animation->GetFirstFrameDelay(), delay);
        EXPECT_EQ(animation->GetLastFrameDelay(), delay);
        EXPECT_EQ(view()->GetRenderSettings()->GetFastSingleFrame(),
                  c.fastApplied == -1 ? fastSentinel : c.fastApplied == 1);
        const int icon = c.toolbars == 0 ? s_iSentinelIconSize : c.toolbars;
        for (int i = 0; i < XKMainWindow::s_iNumToolBars; ++i)
            EXPECT_EQ(window->toolBar(i)->iconSize(), QSize(icon, icon)) << i;
        // Neither the profile nor software OpenGL changed: the widget and its mapping stay.
        EXPECT_EQ(widget(), before.data());
        EXPECT_EQ(widget()->mouseAction(), s_sentinelAction);
    }
}

TEST_F(XKPreferencesDialogTest, SoftwareOpenGLRulesOutTheFlipbookAndRecreatesTheWidgets)
{
    XKPreferences::useSoftwareOpenGL = true;
    XKPreferences::useFlipbookAnim = true;
    XKPreferences::maxAnimFPS = 30;
    XKPreferences::keepData = false;
    const auto rowsEnabled = [](XKPreferencesDialog& d, bool enabled)
    {
        EXPECT_FALSE(d.m_pChbUseFlipbook->isChecked());
        EXPECT_EQ(d.m_pChbUseFlipbook->isEnabled(), enabled);
        EXPECT_EQ(d.m_pLblFastSingleFrame->isEnabled(), enabled);
        EXPECT_EQ(d.m_pCmbBFastSingleFrame->isEnabled(), enabled);
    };
    {
        auto dialog = open();
        EXPECT_TRUE(dialog->m_pChbUseSoftwareOpenGL->isChecked());
        rowsEnabled(*dialog, false);
        // Switched off at once, and it stays off after Cancel, which changes nothing else.
        EXPECT_FALSE(XKPreferences::useFlipbookAnim);
        dialog->m_pChbUseSoftwareOpenGL->setChecked(false);
        dialog->m_pChbMaxAnimationFPS->setChecked(false);
        dialog->m_pChbKeepDataInMemory->setChecked(true);
        dialog->reject();
    }
    EXPECT_FALSE(XKPreferences::useFlipbookAnim);
    EXPECT_TRUE(XKPreferences::useSoftwareOpenGL);
    EXPECT_EQ(XKPreferences::maxAnimFPS, 30);
    EXPECT_FALSE(XKPreferences::keepData);

    auto dialog = open();
    dialog->m_pChbUseSoftwareOpenGL->setChecked(false);
    rowsEnabled(*dialog, true);
    dialog->m_pChbUseFlipbook->setChecked(true);
    dialog->m_pChbUseSoftwareOpenGL->setChecked(true);
    rowsEnabled(*dialog, false);
    // A partial state changes nothing.
    dialog->m_pChbUseSoftwareOpenGL->setChecked(false);
    dialog->slotChbUseSoftwareOpenGLChanged(Qt::PartiallyChecked);
    rowsEnabled(*dialog, true);
    dialog->m_pChbUseSoftwareOpenGL->setChecked(true);
    dialog->slotChbUseSoftwareOpenGLChanged(Qt::PartiallyChecked);
    rowsEnabled(*dialog, false);

    // Changing it on OK re-creates the view widgets, which show the views again.
    for (bool software : {false, true})
    {
        SCOPED_TRACE(software);
        const QPointer<XKAPIViewWidget> before = widget();
        const int viewID = view()->GetID();
        auto next = open();
        next->m_pChbUseSoftwareOpenGL->setChecked(software);
        next->accept();
        EXPECT_EQ(XKPreferences::useSoftwareOpenGL, software);
        EXPECT_TRUE(before.isNull());
        ASSERT_NE(widget(), nullptr);
        EXPECT_NE(widget()->GetRenderContext(), nullptr);
        ASSERT_NE(view(), nullptr);
        EXPECT_EQ(view()->GetID(), viewID);
    }
}

TEST_F(XKPreferencesDialogTest, FlipbookAnimationIsSwitchedInEveryView)
{
    for (bool on : {true, false})
    {
        SCOPED_TRACE(on);
        auto dialog = open();
        EXPECT_EQ(dialog->m_pChbUseFlipbook->isChecked(), !on);
        EXPECT_TRUE(dialog->m_pChbUseFlipbook->isEnabled());
        dialog->m_pChbUseFlipbook->setChecked(on);
        dialog->accept();
        EXPECT_EQ(XKPreferences::useFlipbookAnim, on);
        EXPECT_EQ(view()->GetUseFlipbookAnimation(), on);
        EXPECT_EQ(view()->GetDrawContext()->GetFlipbookAnimation().IsEnabled(), on);
    }
}

TEST_F(XKPreferencesDialogTest, NavigationProfilesAreListedOnceAndSetTheOverride)
{
    XKUIHintManager* hints = XKUIHintManager::instance();
    // Every profile once, under its own id, in the order of the ids.
    std::set<const XKUIInputHint*> profiles;
    for (XKUIInputHint* hint : hints->inputHints())
        profiles.insert(hint);
    auto dialog = open();
    QComboBox* box = dialog->m_pCmbNavigationProfile;
    ASSERT_EQ(box->count(), static_cast<int>(profiles.size()) + 1);
    EXPECT_EQ(box->itemText(0), "Automatic");
    EXPECT_EQ(box->itemData(0).toInt(), -1);
    EXPECT_EQ(box->currentIndex(), 0);
    for (int i = 1; i < box->count(); ++i)
    {
        const XKUIInputHint* hint = hints->inputHints().value(box->itemData(i).toInt());
        ASSERT_NE(hint, nullptr) << i;
        EXPECT_EQ(hint->id(), box->itemData(i).toInt());
        EXPECT_EQ(hint->name(), box->itemText(i));
        if (i > 1)
        {
            EXPECT_LT(box->itemData(i - 1).toInt(), box->itemData(i).toInt());
        }
    }

    // A profile other than the branding's: the override and every widget's mapping.
    const XKUIInputHint* branding = hints->currentInputHint();
    int chosen = 1;
    while (chosen < box->count() && box->itemData(chosen).toInt() == branding->id())
        ++chosen;
    ASSERT_LT(chosen, box->count());
    const int id = box->itemData(chosen).toInt();
    const XKUIInputHint* profile = hints->inputHints().value(id);
    setSentinels(true);
    box->setCurrentIndex(chosen);
    dialog->accept();
    EXPECT_EQ(XKPreferences::prefNavProfile, id);
    EXPECT_EQ(hints->inputOverrideId(), id);
    EXPECT_EQ(hints->currentInputHint(), profile);
    EXPECT_EQ(widget()->mouseAction(), profile->mouseActionForModifiers());

    // Shown again by name; "Automatic" clears the override and the branding's profile rules.
    dialog = open();
    EXPECT_EQ(dialog->m_pCmbNavigationProfile->currentIndex(), chosen);
    setSentinels(true);
    dialog->m_pCmbNavigationProfile->setCurrentIndex(0);
    dialog->accept();
    EXPECT_EQ(XKPreferences::prefNavProfile, -1);
    EXPECT_FALSE(hints->hasInputOverride());
    EXPECT_EQ(hints->currentInputHint(), branding);
    EXPECT_EQ(widget()->mouseAction(), branding->mouseActionForModifiers());
}

TEST_F(XKPreferencesDialogTest, CancelChangesNothing)
{
    XKPreferences::maxAnimFPS = 30;
    XKPreferences::fastSingleFrame = 1;
    XKPreferences::toolbarIconSize = 16;
    XKPreferences::keepData = true;
    setSentinels(true);
    const QPointer<XKAPIViewWidget> before = widget();
    auto dialog = open();
    dialog->m_pCmbNavigationProfile->setCurrentIndex(dialog->m_pCmbNavigationProfile->count() - 1);
    dialog->m_pChbUseFlipbook->setChecked(true);
    dialog->m_pCmbBFastSingleFrame->setCurrentIndex(2);
    dialog->m_pSpbMaxAnimationFPS->setValue(90);
    dialog->m_pChbUseSoftwareOpenGL->setChecked(true);
    dialog->m_pChbKeepDataInMemory->setChecked(false);
    dialog->m_pCmbToolbarIconSize->setCurrentIndex(0);
    dialog->reject();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(XKPreferences::prefNavProfile, -1);
    EXPECT_FALSE(XKUIHintManager::instance()->hasInputOverride());
    EXPECT_FALSE(XKPreferences::useFlipbookAnim);
    EXPECT_EQ(XKPreferences::fastSingleFrame, 1);
    EXPECT_EQ(XKPreferences::maxAnimFPS, 30);
    EXPECT_FALSE(XKPreferences::useSoftwareOpenGL);
    EXPECT_TRUE(XKPreferences::keepData);
    EXPECT_EQ(XKPreferences::toolbarIconSize, 16);
    EXPECT_EQ(view()->GetAnimationControl()->GetFrameChangeDelay(), s_iSentinelDelay);
    EXPECT_EQ(window->toolBar(0)->iconSize(), QSize(s_iSentinelIconSize, s_iSentinelIconSize));
    EXPECT_EQ(widget(), before.data());
    EXPECT_EQ(widget()->mouseAction(), s_sentinelAction);
}

// The File menu's command runs the dialog modally as a tool window and destroys it after.
TEST_F(XKPreferencesDialogTest, TheFileCommandRunsItModallyAsAToolWindow)
{
    QPointer<XKPreferencesDialog> seen;
    bool modal = false;
    Qt::WindowType type = Qt::Widget;
    QWidget* parent = nullptr;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout,
                     [&]
                     {
                         auto* dialog =
                             qobject_cast<XKPreferencesDialog*>(QApplication::activeModalWidget());
                         if (!dialog || seen)
                             return;
                         seen = dialog;
                         modal = dialog->isModal();
                         type = dialog->windowType();
                         parent = dialog->parentWidget();
                         dialog->m_pChbKeepDataInMemory->setChecked(false);
                         dialog->m_pBBDialogButtons->button(QDialogButtonBox::Ok)->click();
                     });
    timer.start();
    window->slotFilePreferences();
    EXPECT_TRUE(modal);
    EXPECT_EQ(type, Qt::Tool);
    EXPECT_EQ(parent, window.get());
    EXPECT_TRUE(seen.isNull());
    EXPECT_FALSE(XKPreferences::keepData);
}
} // namespace
// The association buttons leave room around their texts, which the style's own size leaves
// touching the border.
TEST_F(XKPreferencesDialogTest, TheAssociationButtonsFitTheirTexts)
{
    auto d = open();
    d->show();
    for (const char* name : {"m_pAssociateWithJRFxButton", "m_pUnassociateWithJRFxButton"})
    {
        auto* button = d->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        const int text = button->fontMetrics().horizontalAdvance(button->text());
        EXPECT_GE(button->width() - text, 20) << name;
    }
}
