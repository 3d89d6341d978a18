// BKQAPIViewWidget: the Qt widget through which one view reaches the screen. It owns the
// render context made on its own native X window (an off-screen one of its size when Qt
// runs without X windows), shows a view the view manager owns, hands paint and resize to
// it and turns mouse and wheel input into navigation of the view's camera.
#pragma once

#include "BKOString.h"
#include "BKOValues.h"

#include <QWidget>

class BKKavrioAPIInstance;
class BKRenderContextWin;
class BKView;
class BKViewManager;

class BKQAPIViewWidget : public QWidget
{
    Q_OBJECT

public:
    BKQAPIViewWidget(bool createRenderContext, QWidget* parent,
                     Qt::WindowFlags flags = Qt::WindowFlags());
    // Detaches the view (it stays with the view manager), then destroys the render context.
    ~BKQAPIViewWidget() override;

    // Null: the widget draws through Qt only where a subclass lets it.
    QPaintEngine* paintEngine() const override;

    virtual bool SetView(BKView* view);
    // Creates, numbers and registers a view and shows it; false when the manager refuses it.
    virtual bool CreateView(int viewId);
    virtual void DeleteView();
    // Makes the view the manager's active view; emits signalActiveViewChanged when it was not.
    virtual void ActivateView();
    virtual BKKavrioAPIInstance* GetKavrioAPIInstance();
    virtual BKViewManager* GetViewManager();

    // A window context on the native window, or off screen of the widget's size when the
    // application has no X display. False, with no context kept, when it cannot be made.
    bool CreateRenderContext(bool software);
    BKRenderContextWin* GetRenderContext() const { return m_pRenderContext; }
    BKView* GetView() const { return m_pView; }
    const BKString& GetNoViewText() const { return m_sNoViewText; }
    void SetNoViewText(const BKString& text) { m_sNoViewText = text; }

    // Navigation mode of a press: from the held buttons, Shift and whether walking is
    // allowed (0 pan, 1 rotate, 2 zoom, 3 walk, 4 none).
    static int GetNavigationMode(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                                 bool allowWalk);
    // The drag of one wheel notch: a fifth of the viewport height, upwards for a positive
    // delta.
    static int GetWheelStep(int viewportHeight, int delta);

signals:
    void signalActiveViewChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The render context goes with the widget's X window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // An off-screen context follows the widget's size: the view is moved onto a new one.
    void ResizeOffscreenContext();

    BKRenderContextWin* m_pRenderContext;
    BKView* m_pView;
    BKString m_sNoViewText;
    bool m_bPressOnCube;
    // The size of an off-screen render context.
    BKIntPair m_OffscreenSize;
};
