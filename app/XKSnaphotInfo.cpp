#include "XKSnaphotInfo.h"

#include "BKOBackground.h"
#include "BKODrawSettings.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKONavigationHandler.h"
#include "BKOQImageExport.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKView.h"

namespace
{
const char* const s_strExportLocation = "XKSnapshotInfo::Export";
}

XKSnapshotInfo::XKSnapshotInfo() = default;

XKSnapshotInfo::~XKSnapshotInfo() = default;

bool XKSnapshotInfo::Export(XKAPIViewWidget& widget)
{
    XKApplication* app = XKApplication::instance();
    if (!app || app->cases().isEmpty())
        return SetError(BK_LOCATION(s_strExportLocation), 1001, u"No cases available.");
    const QMap<int, XKCaseInfo>& cases = app->cases();
    const auto found = m_iCaseID < 0 ? cases.constBegin() : cases.constFind(m_iCaseID);
    if (found == cases.constEnd())
        return SetError(BK_LOCATION(s_strExportLocation), 1001, u"No case with ID %d available.",
                        m_iCaseID);

    widget.assignCase(found->m_iCaseID, found->m_iDatabaseID, false);
    XKView* view = widget.view();
    BKFrameSet* frameSet = view ? view->GetCurrentFrameSet() : nullptr;
    if (!frameSet || frameSet->GetID() != found->m_iCaseID)
        return SetError(BK_LOCATION(s_strExportLocation), 1001,
                        u"Could not assign case (ID %d) to view.", found->m_iCaseID);

    if (m_iStateID >= 0)
    {
        BKFrameGenerator* generator = frameSet->GetFrameGenerator();
        if (!generator->SetStateID(m_iStateID) ||
            !generator->GenerateDisplayModel(nullptr, -1, false, false))
            return PropagateError(BK_LOCATION(s_strExportLocation), generator,
                                  u"Setting up case to display state ID %d failed.",
                                  m_iStateID);
        view->ValidateCurrentFrame();
    }
    BKNavigationHandler* navigation = view->GetNavigationHandler();
    if (navigation && m_Viewpoint.IsValid())
        navigation->SetViewpoint(m_Viewpoint);
    if (navigation && m_fZoomFactor > 0.0f)
        navigation->SetZoomFactor(m_fZoomFactor);
    if (m_TextColor.r != m_BackgroundColor.r || m_TextColor.g != m_BackgroundColor.g ||
        m_TextColor.b != m_BackgroundColor.b)
    {
        view->GetBackground()->SetColor(m_BackgroundColor);
        view->GetViewSettings()->GetDrawSettings()->SetTextColor(m_TextColor);
    }

    BKString errorText;
    const BKIntPair size(m_iWidth, m_iHeight);
    if (!BKQRenderViewToFile(m_strFileName, BKString(u"jpg"), *view, &size, &errorText, false))
        return SetError(BK_LOCATION(s_strExportLocation), 1001,
                        u"Unable to render view to image: '%s'", errorText.GetText());
    return true;
}
