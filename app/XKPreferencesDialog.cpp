#include "XKPreferencesDialog.h"

#include "BKODrawContext.h"
#include "BKOFlipbook.h"
#include "BKOOGLExtensions.h"
#include "BKORenderContextWin.h"
#include "BKORenderSettings.h"
#include "BKOView.h"
#include "XKApplication.h"
#include "XKFileTypeAssociation.h"
#include "XKMainWindow.h"
#include "XKPreferences.h"
#include "XKUIHintManager.h"
#include "XKUIInputHint.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

namespace
{
// Pixels between an association button's text and its border, on each side.
constexpr int s_iAssociationButtonPadding = 12;
// The entries of the fast-single-frame box, in their order, and the value each stands for.
constexpr int s_aiFastSingleFrameValues[] = {255, 1, 0};

XKViewports* MainViewports()
{
    auto* window = qobject_cast<XKMainWindow*>(XKApplication::mainWindowInstance());
    return window ? window->viewports() : nullptr;
}

// Every view the main window's viewports show.
void ForEachView(const std::function<void(BKView&)>& apply)
{
    XKViewports* viewports = MainViewports();
    for (int i = 0; viewports && i < viewports->GetNumViewports(); ++i)
        if (XKView* view = viewports->view(i))
            apply(*view);
}
} // namespace

XKPreferencesDialog::XKPreferencesDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    // The style's own size leaves the association buttons' texts touching their borders.
    for (QPushButton* button : {m_pAssociateWithJRFxButton, m_pUnassociateWithJRFxButton})
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) +
                                2 * s_iAssociationButtonPadding);
    // Before the connections: the states the fill sets fire no slot, it applies the same
    // enabling rules itself.
    fillFromPreferences();
    connect(m_pAssociateWithJRFxButton, &QPushButton::clicked, this,
            qOverload<>(&XKPreferencesDialog::slotAssociateWithJRFxButtonClicked));
    connect(m_pUnassociateWithJRFxButton, &QPushButton::clicked, this,
            &XKPreferencesDialog::slotUnassociateWithJRFxButtonClicked);
    connect(m_pChbMaxAnimationFPS, &QCheckBox::stateChanged, this,
            &XKPreferencesDialog::slotChbMaxAnimationFPSChanged);
    connect(m_pChbUseSoftwareOpenGL, &QCheckBox::stateChanged, this,
            &XKPreferencesDialog::slotChbUseSoftwareOpenGLChanged);
    m_pCmbToolbarIconSize->setItemData(0, 24);
    m_pCmbToolbarIconSize->setItemData(1, 16);
}

void XKPreferencesDialog::fillFromPreferences()
{
    // Navigation profiles: each once, under its own id, in the order of the ids.
    XKUIHintManager* hints = XKUIHintManager::instance();
    m_pCmbNavigationProfile->clear();
    m_pCmbNavigationProfile->addItem(tr("Automatic"), -1);
    const QMap<int, XKUIInputHint*>& profiles = hints->inputHints();
    for (auto it = profiles.cbegin(); it != profiles.cend(); ++it)
        if (it.value() && it.key() == it.value()->id())
            m_pCmbNavigationProfile->addItem(it.value()->name(), it.key());
    int profile = 0;
    if (hints->hasInputOverride())
        if (const XKUIInputHint* current = hints->currentInputHint())
            profile = std::max(0, m_pCmbNavigationProfile->findText(
                                      current->name(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_pCmbNavigationProfile->setCurrentIndex(profile);

    m_pChbUseFlipbook->setChecked(XKPreferences::useFlipbookAnim);

    // A value the box has no entry for selects none.
    int fast = -1;
    for (int i = 0; i < 3; ++i)
        if (XKPreferences::fastSingleFrame == s_aiFastSingleFrameValues[i])
            fast = i;
    m_pCmbBFastSingleFrame->setCurrentIndex(fast);

    m_pChbUseSoftwareOpenGL->setChecked(XKPreferences::useSoftwareOpenGL);
    if (XKPreferences::useSoftwareOpenGL)
    {
        // Off from now on, also when the dialog is cancelled.
        XKPreferences::useFlipbookAnim = false;
        setSoftwareOpenGLRows(true);
    }

    m_pChbKeepDataInMemory->setChecked(XKPreferences::keepData);

    if (XKPreferences::maxAnimFPS <= 0)
    {
        m_pChbMaxAnimationFPS->setChecked(false);
        m_pSpbMaxAnimationFPS->setEnabled(false);
        XKSignalBlocker blocker(m_pSpbMaxAnimationFPS);
        m_pSpbMaxAnimationFPS->setValue(s_iDefaultMaxAnimationFPS);
    }
    else
    {
        m_pChbMaxAnimationFPS->setChecked(true);
        m_pSpbMaxAnimationFPS->setEnabled(true);
        // The spin box clamps a rate above its range.
        m_pSpbMaxAnimationFPS->setValue(XKPreferences::maxAnimFPS);
    }

    // Any other size keeps the form's entry, the default size.
    if (XKPreferences::toolbarIconSize == 24)
        m_pCmbToolbarIconSize->setCurrentIndex(0);
    else if (XKPreferences::toolbarIconSize == 16)
        m_pCmbToolbarIconSize->setCurrentIndex(1);
}

void XKPreferencesDialog::setSoftwareOpenGLRows(bool software)
{
    if (software)
        m_pChbUseFlipbook->setChecked(false);
    m_pChbUseFlipbook->setEnabled(!software);
    m_pLblFastSingleFrame->setEnabled(!software);
    m_pCmbBFastSingleFrame->setEnabled(!software);
}

void XKPreferencesDialog::slotChbMaxAnimationFPSChanged(int state)
{
    m_pSpbMaxAnimationFPS->setEnabled(state == Qt::Checked);
}

void XKPreferencesDialog::slotChbUseSoftwareOpenGLChanged(int state)
{
    if (state == Qt::Checked || state == Qt::Unchecked)
        setSoftwareOpenGLRows(state == Qt::Checked);
}

void XKPreferencesDialog::accept()
{
    XKViewports* viewports = MainViewports();

    const int profile = m_pCmbNavigationProfile->currentIndex() == 0
                            ? -1
                            : m_pCmbNavigationProfile->currentData().toInt();
    if (profile != XKPreferences::prefNavProfile)
    {
        XKPreferences::prefNavProfile = profile;
        XKUIHintManager::instance()->setInputOverride(profile != -1, profile);
        if (viewports)
            viewports->resetMouseActions();
    }

    const bool flipbook = m_pChbUseFlipbook->isChecked();
    if (flipbook != XKPreferences::useFlipbookAnim)
    {
        XKPreferences::useFlipbookAnim = flipbook;
        ForEachView(
            [flipbook](BKView& view)
            {
                view.SetUseFlipbookAnimation(flipbook);
                if (BKDrawContext* context = view.GetDrawContext())
                {
                    context->GetFlipbookAnimation().SetEnabled(context->GetRenderContext(),
                                                               flipbook);
                    if (!flipbook)
                        context->ResetTextureState();
                }
            });
    }

    const int fastIndex = m_pCmbBFastSingleFrame->currentIndex();
    const int fast = fastIndex == 0 ? 255 : (fastIndex == 1 ? 1 : 0);
    if (fast != XKPreferences::fastSingleFrame)
    {
        XKPreferences::fastSingleFrame = static_cast<uint8_t>(fast);
        ForEachView(
            [fast](BKView& view)
            {
                if (fast != 255)
                    view.GetRenderSettings()->SetFastSingleFrame(fast == 1);
                else if (BKDrawContext* context = view.GetDrawContext();
                         context && context->GetRenderContext())
                    view.GetRenderSettings()->SetFastSingleFrame(
                        BKOGLExtensions::HasVertexBufferObject(
                            context->GetRenderContext()->GetExtensions()));
            });
    }

    const int fps = m_pChbMaxAnimationFPS->isChecked() ? m_pSpbMaxAnimationFPS->value() : -1;
    if (fps != XKPreferences::maxAnimFPS)
    {
        XKPreferences::maxAnimFPS = fps;
        const int delay = fps > 0 ? 1000 / fps : s_iDefaultFrameChangeDelayMs;
        ForEachView([delay](BKView& view)
                    { view.GetAnimationControl()->SetFrameChangeDelay(delay, true); });
    }

    const bool software = m_pChbUseSoftwareOpenGL->isChecked();
    if (software != XKPreferences::useSoftwareOpenGL)
    {
        XKPreferences::useSoftwareOpenGL = software;
        // New view widgets choose their pixel format by the preference.
        if (viewports)
            viewports->setViewportLayout(viewports->GetLayoutType(), true);
    }

    // Read by the application's periodic data cleanup.
    XKPreferences::keepData = m_pChbKeepDataInMemory->isChecked();

    const int iconSize = m_pCmbToolbarIconSize->currentData().toInt();
    if (iconSize != XKPreferences::toolbarIconSize)
    {
        XKPreferences::toolbarIconSize = iconSize;
        if (auto* window = qobject_cast<XKMainWindow*>(XKApplication::mainWindowInstance()))
            window->setToolbarIconSize(iconSize);
    }

    QDialog::accept();
}

void XKPreferencesDialog::slotAssociateWithJRFxButtonClicked()
{
    slotAssociateWithJRFxButtonClicked(true);
}

void XKPreferencesDialog::slotAssociateWithJRFxButtonClicked(bool ask)
{
    if (ask && QMessageBox::question(
                   this, tr("JRF(x) file type association."),
                   tr("This program will be associated with .jrf and .jrfx files,\noverwriting "
                      "previous program associations for these file types.\n\nDo you want to "
                      "continue?"),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    const QStringList failures =
        XKFileTypeAssociation::associate(XKFileTypeAssociation::programPath());
    if (failures.isEmpty())
        return;
    const QString text = tr("The file types could not be associated:") + QLatin1Char('\n') +
                         failures.join(QLatin1Char('\n'));
    if (ask)
        XKApplication::showErrorMessage(text);
    else
        XKFileTypeAssociation::printError(text);
}

void XKPreferencesDialog::slotUnassociateWithJRFxButtonClicked()
{
    const QStringList failures = XKFileTypeAssociation::unassociate();
    if (!failures.isEmpty())
        XKApplication::showErrorMessage(tr("The file types could not be unassociated:") +
                                        QLatin1Char('\n') + failures.join(QLatin1Char('\n')));
}
