// The application's view widget: it shows one XKView, assigns and superimposes cases of the
// open file on it, takes cases dragged from the case panel and result files dropped from
// outside, and paints a plain fill with a hint while it has no view.
#pragma once

#include "BKOAnnotation.h"
#include "BKOQAPIViewWidget.h"

#include "XKUIInputHint.h"

#include <QColor>
#include <QPoint>

class BKRGBImage;
class QMimeData;
class XKView;
struct XKViewHit;

class XKAPIViewWidget : public BKQAPIViewWidget
{
    Q_OBJECT

public:
    XKAPIViewWidget(bool createRenderContext, QWidget* parent);
    ~XKAPIViewWidget() override;

    // The widget's view when it is the application's.
    XKView* view() const;
    bool CreateView(int viewId) override;

    // Shows the case in the view (a new view when there is none), or adds it on top of the
    // case the view shows.
    void assignCase(int caseID, int databaseID, bool superimpose);
    void removeSuperimposedCase(int caseID);
    void setSyncNavigation(bool on) { m_bSyncNavigation = on; }
    bool isSyncNavigation() const { return m_bSyncNavigation; }
    bool isDragHighlighted() const { return m_bDragHighlight; }
    // What the widget shows without a view.
    QColor fillColor() const { return m_colNormal; }
    // Makes the action current and shows its cursor; without a view the arrow cursor.
    void setMouseAction(const XKUIMouseAction& action);
    // The navigation profile's action for the keyboard modifiers held now.
    void resetMouseAction();
    XKUIMouseAction mouseAction() const { return m_mouseAction; }
    // Carries out an action code at the position of the last press.
    void performMouseAction(int code);
    // The context menu at the widget position; the action it chose, (15, 15, 15) for none.
    virtual XKUIMouseAction execContextMenu(const QPoint& pos);
    // The picture of the view as last drawn, rows bottom-up; false without a view or image.
    bool grabFrameBuffer(BKRGBImage* image);
    // Steps of each half of the look-at flight: about 500 ms in all at the summed last draw
    // time of the views drawn per step.
    static int lookAtStepCount(int drawTimeSum, int views);
    // The text the view puts before the labels of selected items of the pick item type:
    // "Element: ", "Node: ", or nothing for other kinds.
    static QString selectionLabelPrefix(int itemType);

    // The MIME type of a case dragged from the case tree: name, case id and database id as
    // text lines.
    static const char* const s_strCaseMimeType;
    // The case id of a case drag; false for data that is not three lines with a decimal
    // case id and database id.
    static bool parseCaseDrop(const QByteArray& data, int& caseID);
    // Whether a dropped URL names a result file this program opens.
    static bool isResultFileName(const QString& fileName);

signals:
    // A special action finished: its code and the id of the widget's view.
    void signalSpecialMouseActionFinished(XKUIMouseActionType code, int viewID);
    // The view was drawn.
    void signalPainted();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Without a view, or while the widget is too small to draw it: the plain fill.
    bool paintsFill() const;
    void paintFill(class QPainter& painter) const;
    // A view made by an assignment takes the animation and drawing preferences.
    void setupNewView(XKView& view);
    void emitFinished(int code, const XKView& view);
    // Copies the view's navigation to the other views when navigation is synchronised.
    void syncNavigation(XKView& view);
    // The action codes that do more than begin a navigation; each returns whether the mouse
    // action goes back to the profile's default on release.
    bool rubberBandZoom(XKView& view);
    bool lookAtPickedPoint(XKView& view);
    bool setRotationPointAtPick(XKView& view);
    void select(XKView& view);
    bool measure(XKView& view, int code);
    void hidePickedPart(XKView& view);
    // Turns the camera about the viewing direction by the angle the mouse swept about the
    // widget centre.
    void roll(XKView& view, const QPoint& pos);
    // The anchor of a measuring point from a pick of the view.
    static BKAnnotationAnchor makeAnchor(XKView& view, const XKViewHit& hit);

    bool m_bSyncNavigation = false;
    QColor m_colNormal{128, 128, 128};
    QColor m_colDragHighlight{128, 128, 160};
    bool m_bDragHighlight = false;
    XKUIMouseAction m_mouseAction{XKMA_UNSET, XKMA_UNSET, XKMA_UNSET};
    bool m_bResetMouseAction = true;
    BKAnnotationAnchor m_anchorStart;
    BKAnnotationAnchor m_anchorEnd;
    QPoint m_lastPos{0, 0};
};
