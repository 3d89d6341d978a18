#include "XKPanelSupport.h"

#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKODisplayManager.h"
#include "BKOFrameSet.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOViewManager.h"
#include "XKApplication.h"
#include "XKView.h"

#include <QFontDatabase>
#include <QLabel>

#include <algorithm>
#include <cstring>

namespace
{
BKDisplayManager* DisplayManager()
{
    XKApplication* app = XKApplication::instance();
    BKKavrioAPIInstance* instance = app ? app->GetKavrioAPIInstance() : nullptr;
    return instance ? dynamic_cast<BKDisplayManager*>(instance->GetDisplayManager()) : nullptr;
}
} // namespace

BKFrameSetManager* XKFrameSetManager()
{
    BKDisplayManager* display = DisplayManager();
    return display ? display->GetFrameSetManager() : nullptr;
}

BKFrameSet* XKFindCaseFrameSet(int caseID)
{
    BKFrameSetManager* manager = XKFrameSetManager();
    for (int i = 0; manager && i < manager->GetNumFrameSets(); ++i)
        if (BKFrameSet* frameSet = manager->GetFrameSet(i); frameSet && frameSet->GetID() == caseID)
            return frameSet;
    return nullptr;
}

BKDatabase* XKFindDatabase(int databaseID)
{
    XKApplication* app = XKApplication::instance();
    BKKavrioAPIInstance* instance = app ? app->GetKavrioAPIInstance() : nullptr;
    BKDataManager* data = instance ? instance->GetDataManager() : nullptr;
    for (int i = 0; data && i < data->GetNumDatabases(); ++i)
        if (BKDatabase* database = data->GetDatabase(i);
            database && database->GetID() == databaseID)
            return database;
    return nullptr;
}

void XKRepaintActiveView()
{
    if (XKView* view = XKApplication::activeView())
        view->repaintLinkedViews(false);
}

void XKRepaintCaseViews(int caseID)
{
    BKDisplayManager* display = DisplayManager();
    BKViewManager* views = display ? display->GetViewManager() : nullptr;
    for (int v = 0; views && v < views->GetNumViews(); ++v)
        if (auto* view = dynamic_cast<XKView*>(views->GetView(v));
            view && view->showsFrameSet(caseID))
            view->RequestRedraw(false);
}

QString XKPlainToolTip(const QString& text)
{
    return QStringLiteral("<qt>%1</qt>").arg(text.toHtmlEscaped());
}

void XKUseMonospaceFont(QWidget* widget)
{
    QFont font = widget->font();
    font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    widget->setFont(font);
}

void XKMakePlainTextLabel(QLabel* label)
{
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
}

QImage XKFitIntoBox(const QImage& image, int width, int height)
{
    const QImage scaled =
        image.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (height - scaled.height() <= 1)
        return scaled;
    QImage boxed(width, height, QImage::Format_RGB32);
    boxed.fill(Qt::white);
    const QImage rows = scaled.convertToFormat(QImage::Format_RGB32);
    const int top = (height - rows.height()) / 2;
    const size_t bytes = size_t(std::min(rows.width(), width)) * 4;
    for (int y = 0; y < rows.height(); ++y)
        std::memcpy(boxed.scanLine(top + y), rows.constScanLine(y), bytes);
    return boxed;
}
