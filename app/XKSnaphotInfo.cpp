#include "XKSnaphotInfo.h"

#include "BKOBackground.h"
#include "BKODataInterfaceJRFx.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKODrawSettings.h"
#include "BKOFile.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOKavrioAPIInstance.h"
#include "BKONavigationHandler.h"
#include "BKOQImageExport.h"
#include "BKOQString.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKView.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace
{
const char* const s_strExportLocation = "XKSnapshotInfo::Export";
const char16_t* const s_strSnapshotFormat = u"jpg";

std::filesystem::path FilePath(const BKString& name)
{
    std::string bytes;
    return BKFileSystemName(name, bytes) ? std::filesystem::path(bytes) : std::filesystem::path();
}

bool IsSameFile(const std::filesystem::path& target, const BKString& name)
{
    std::error_code error;
    return std::filesystem::equivalent(target, FilePath(name), error);
}

// Whether the name leads to a file an open database reads (the same device and inode). A
// JRFx database is named "archive|ID": its file is the archive its reader opened.
bool IsOpenResultFile(const XKApplication& app, const BKString& name)
{
    BKKavrioAPIInstance* instance = app.GetKavrioAPIInstance();
    BKDataManager* manager = instance ? instance->GetDataManager() : nullptr;
    if (!manager)
        return false;
    const std::filesystem::path target = FilePath(name);
    for (int i = 0; i < manager->GetDatabases().GetCount(); ++i)
    {
        const BKDatabase* database = manager->GetDatabase(i);
        if (!database)
            continue;
        const auto* jrfx = dynamic_cast<const BKDataJRFxInterface*>(database->GetInterface());
        if (jrfx && jrfx->GetAccess() && IsSameFile(target, jrfx->GetAccess()->GetFileName()))
            return true;
        const BKStringArray& files = database->GetFileNames();
        for (int k = 0; k < files.GetCount(); ++k)
            if (IsSameFile(target, files[k]))
                return true;
    }
    return false;
}
} // namespace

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

    // A case that a view of the open could not show has had its failure printed.
    if (!found->m_bFailedToShow)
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
                                  u"Setting up case to display state ID %d failed.", m_iStateID);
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

    const BKString format(s_strSnapshotFormat);
    const BKString target = BKQImageFileName(m_strFileName, format);
    if (IsOpenResultFile(*app, target))
        return SetError(
            BK_LOCATION(s_strExportLocation), 1001, u"Unable to render view to image: '%s'",
            BKString::Formatted(u"The image would replace the result file %s.", target.GetText())
                .GetText());

    BKString errorText;
    const BKIntPair size(m_iWidth, m_iHeight);
    if (!BKQRenderViewToFile(m_strFileName, format, *view, &size, &errorText, false))
        return SetError(BK_LOCATION(s_strExportLocation), 1001,
                        u"Unable to render view to image: '%s'", errorText.GetText());
    return true;
}
