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
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSet>
#include <QSpinBox>

namespace
{
const int s_iMaxFPS = 1000;

QComboBox* ComboBox(QWidget* parent, const char* name,
                    std::initializer_list<std::pair<QString, int>> items, int current)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    for (const auto& [text, value] : items)
        box->addItem(text, value);
    const int index = box->findData(current);
    box->setCurrentIndex(index >= 0 ? index : 0);
    return box;
}

QCheckBox* CheckBox(const QString& text, QWidget* parent, const char* name, bool checked)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    return box;
}
} // namespace

XKPreferencesDialog::XKPreferencesDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setWindowTitle(tr("Preferences"));
    auto* form = new QFormLayout(this);

    m_pSpBMaxAnimFPS = new QSpinBox(this);
    m_pSpBMaxAnimFPS->setObjectName(QStringLiteral("m_pSpBMaxAnimFPS"));
    m_pSpBMaxAnimFPS->setRange(0, s_iMaxFPS);
    // 0 stands for every value of no bound.
    m_pSpBMaxAnimFPS->setSpecialValueText(tr("No limit"));
    m_pSpBMaxAnimFPS->setValue(std::max(XKPreferences::maxAnimFPS, 0));
    form->addRow(tr("Maximum animation frame rate:"), m_pSpBMaxAnimFPS);

    m_pCmbNavProfile = ComboBox(this, "m_pCmbNavProfile", {{tr("Automatic"), -1}}, -1);
    // A profile registered under several ids is listed once, under its own.
    QSet<const XKUIInputHint*> listed;
    for (const XKUIInputHint* hint : XKUIHintManager::instance()->inputHints())
        if (hint && !listed.contains(hint))
        {
            listed.insert(hint);
            m_pCmbNavProfile->addItem(hint->name(), hint->id());
        }
    const int profile = m_pCmbNavProfile->findData(XKPreferences::prefNavProfile);
    m_pCmbNavProfile->setCurrentIndex(profile >= 0 ? profile : 0);
    form->addRow(tr("Navigation profile:"), m_pCmbNavProfile);

    m_pCmbFastSingleFrame = ComboBox(
        this, "m_pCmbFastSingleFrame", {{tr("Automatic"), 255}, {tr("On"), 1}, {tr("Off"), 0}},
        XKPreferences::fastSingleFrame == 0 || XKPreferences::fastSingleFrame == 255
            ? XKPreferences::fastSingleFrame
            : 1);
    form->addRow(tr("Fast single frame drawing:"), m_pCmbFastSingleFrame);

    m_pChBSoftwareOpenGL = CheckBox(tr("Use software OpenGL (for views created from now on)"), this,
                                    "m_pChBSoftwareOpenGL", XKPreferences::useSoftwareOpenGL);
    m_pChBFlipbook = CheckBox(tr("Cache animation frames (for views created from now on)"), this,
                              "m_pChBFlipbook", XKPreferences::useFlipbookAnim);
    m_pChBKeepData = CheckBox(tr("Keep data of cases that no view shows"), this, "m_pChBKeepData",
                              XKPreferences::keepData);
    form->addRow(m_pChBSoftwareOpenGL);
    form->addRow(m_pChBFlipbook);
    form->addRow(m_pChBKeepData);

    m_pCmbToolbarIconSize = ComboBox(this, "m_pCmbToolbarIconSize",
                                     {{tr("Large (24 pixels)"), 24}, {tr("Small (16 pixels)"), 16}},
                                     XKPreferences::toolbarIconSize);
    form->addRow(tr("Toolbar icons:"), m_pCmbToolbarIconSize);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &XKPreferencesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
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
