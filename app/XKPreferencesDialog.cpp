#include "XKPreferencesDialog.h"

#include "BKOView.h"
#include "BKOViewManager.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKPreferences.h"
#include "XKUIHintManager.h"
#include "XKUIInputHint.h"
#include "XKViewports.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSet>
#include <QSpinBox>

namespace
{
void FillComboBox(QComboBox* box, std::initializer_list<std::pair<QString, int>> items, int current)
{
    for (const auto& [text, value] : items)
        box->addItem(text, value);
    const int index = box->findData(current);
    box->setCurrentIndex(index >= 0 ? index : 0);
}
} // namespace

XKPreferencesDialog::XKPreferencesDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    // 0 stands for every value of no bound.
    m_pSpBMaxAnimFPS->setValue(std::max(XKPreferences::maxAnimFPS, 0));

    // A profile registered under several ids is listed once, under its own.
    m_pCmbNavProfile->addItem(tr("Automatic"), -1);
    QSet<const XKUIInputHint*> listed;
    for (const XKUIInputHint* hint : XKUIHintManager::instance()->inputHints())
        if (hint && !listed.contains(hint))
        {
            listed.insert(hint);
            m_pCmbNavProfile->addItem(hint->name(), hint->id());
        }
    const int profile = m_pCmbNavProfile->findData(XKPreferences::prefNavProfile);
    m_pCmbNavProfile->setCurrentIndex(profile >= 0 ? profile : 0);

    // Any value but off and automatic counts as on.
    const int fast = XKPreferences::fastSingleFrame;
    FillComboBox(m_pCmbFastSingleFrame, {{tr("Automatic"), 255}, {tr("On"), 1}, {tr("Off"), 0}},
                 fast == 0 || fast == 255 ? fast : 1);
    m_pChBSoftwareOpenGL->setChecked(XKPreferences::useSoftwareOpenGL);
    m_pChBFlipbook->setChecked(XKPreferences::useFlipbookAnim);
    m_pChBKeepData->setChecked(XKPreferences::keepData);
    FillComboBox(m_pCmbToolbarIconSize,
                 {{tr("Large (24 pixels)"), 24}, {tr("Small (16 pixels)"), 16}},
                 XKPreferences::toolbarIconSize);
}

void XKPreferencesDialog::accept()
{
    apply();
    QDialog::accept();
}

void XKPreferencesDialog::apply()
{
    const int fps = m_pSpBMaxAnimFPS->value();
    const bool fpsChanged =
        (fps > 0 ? fps : -1) != (XKPreferences::maxAnimFPS > 0 ? XKPreferences::maxAnimFPS : -1);
    XKPreferences::maxAnimFPS = fps > 0 ? fps : -1;
    XKPreferences::fastSingleFrame =
        static_cast<uint8_t>(m_pCmbFastSingleFrame->currentData().toInt());
    XKPreferences::useSoftwareOpenGL = m_pChBSoftwareOpenGL->isChecked();
    XKPreferences::useFlipbookAnim = m_pChBFlipbook->isChecked();
    XKPreferences::keepData = m_pChBKeepData->isChecked();

    auto* window = qobject_cast<XKMainWindow*>(XKApplication::mainWindowInstance());
    const int profile = m_pCmbNavProfile->currentData().toInt();
    if (profile != XKPreferences::prefNavProfile)
    {
        XKPreferences::prefNavProfile = profile;
        XKUIHintManager::instance()->setInputOverride(profile != -1, profile);
        if (window && window->viewports())
            window->viewports()->resetMouseActions();
    }
    if (fpsChanged)
        if (BKViewManager* manager = XKViewports::viewManager())
            for (int i = 0; i < manager->GetNumViews(); ++i)
                if (BKView* view = manager->GetView(i))
                    view->GetAnimationControl()->SetFrameChangeDelay(
                        fps > 0 ? 1000 / fps : s_iDefaultFrameChangeDelayMs, true);
    const int iconSize = m_pCmbToolbarIconSize->currentData().toInt();
    if (iconSize != XKPreferences::toolbarIconSize)
    {
        XKPreferences::toolbarIconSize = iconSize;
        if (window)
            window->setToolbarIconSize(iconSize);
    }
}
