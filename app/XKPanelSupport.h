// What the dock panels share: the frame set and database of a case, the repaint of the
// active view's linked views and of a case's views, and texts from a file made safe for
// rich text.
#pragma once

#include <QImage>
#include <QString>

class BKDatabase;
class BKFrameSet;
class BKFrameSetManager;
class QLabel;
class QWidget;

// The running library's frame-set manager; null before initialisation.
BKFrameSetManager* XKFrameSetManager();
// The first frame set of the manager whose id is the case id (a view case carries its
// case's id); null when there is none.
BKFrameSet* XKFindCaseFrameSet(int caseID);
// The open database with the id; null when there is none.
BKDatabase* XKFindDatabase(int databaseID);
// The views that show the active view's cases are drawn again; nothing without an active
// view.
void XKRepaintActiveView();
// Every view that shows the case, or superimposes it, is drawn again.
void XKRepaintCaseViews(int caseID);
// A text from a file as a rich-text tool tip that shows it as it is spelt.
QString XKPlainToolTip(const QString& text);
// The widget's text in the system's monospace family (the zoom buttons' "Courier").
void XKUseMonospaceFont(QWidget* widget);
// The label shows its texts as they are spelt, never as markup.
void XKMakePlainTextLabel(QLabel* label);
// The image scaled smoothly to fit the box keeping its aspect ratio; one that comes out more
// than a row lower than the box is centred on a white image of the box's size.
QImage XKFitIntoBox(const QImage& image, int width, int height);
