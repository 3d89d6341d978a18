// Placeholders of the View menu's commands until they are built; each does nothing.
#include "XKMainWindow.h"

void XKMainWindow::slotViewMenu_R() {}
void XKMainWindow::slotViewInfo(bool) {}
void XKMainWindow::slotViewText(bool) {}
void XKMainWindow::slotViewLegend(bool) {}
void XKMainWindow::slotViewNavCube(bool) {}
void XKMainWindow::slotViewDropShadow(bool) {}
void XKMainWindow::slotViewWhiteBackground() {}
void XKMainWindow::slotViewFringes(bool) {}
void XKMainWindow::slotViewMoveAsOutline(bool) {}
void XKMainWindow::slotViewModifyActTriggered(QAction*) {}
void XKMainWindow::slotSubMenuViewModifyActTriggered() {}
void XKMainWindow::slotViewPerspective(bool) {}
void XKMainWindow::slotViewRubberbandZoom() {}
void XKMainWindow::slotViewSyncNavigation(bool) {}
void XKMainWindow::slotViewAutomaticRotationPoint(bool) {}
void XKMainWindow::slotViewSetRotationPoint() {}
void XKMainWindow::slotViewNavigationActTriggered(QAction*) {}
void XKMainWindow::slotViewSpinModel(bool) {}
void XKMainWindow::slotViewSelectActTriggered(QAction*) {}
void XKMainWindow::slotSubMenuViewSelectActTriggered() {}
void XKMainWindow::slotViewMeasureDistance() {}
void XKMainWindow::slotViewDeleteDistanceMeasurement() {}
void XKMainWindow::slotViewFullscreen(bool) {}
void XKMainWindow::slotViewViewportActTriggered(QAction*) {}
void XKMainWindow::slotViewViewFromActTriggered(QAction*) {}
