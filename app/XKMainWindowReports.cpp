// The report commands of the main window: the report a loaded file carries, unpacked into a
// folder for showing or exporting.
#include "XKMainWindow.h"

#include "BKODataManager.h"
#include "BKOKavrioAPIInstance.h"
#include "XKApplication.h"

bool XKMainWindow::unpackReport(const BKString& folder, BKString*)
{
    XKApplication* app = XKApplication::instance();
    BKKavrioAPIInstance* instance = app ? app->GetKavrioAPIInstance() : nullptr;
    BKDataManager* data = instance ? instance->GetDataManager() : nullptr;
    if (!data || data->GetNumDatabases() == 0)
        return false;
    // Only JRFx files carry reports, and this build reads none of their custom items yet:
    // every file answers that it holds none.
    if (!folder.IsEmpty())
        XKApplication::showWarningMessage(
            tr("Unable to find Marlo report in file.\nPlease contact the application vendor if the "
               "problem persists."));
    return false;
}
