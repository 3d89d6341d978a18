// BKQRubberBand: a rubber-band rectangle or dimension line over a view widget, drawn with
// OpenGL in XOR into the front buffer (so the view is never redrawn during the band) while
// a local event loop follows the mouse until the band's button is released.
#pragma once

#include <QObject>
#include <QRect>

class BKQAPIViewWidget;

class BKQRubberBand : public QObject
{
public:
    BKQRubberBand();
    ~BKQRubberBand() override;

    // The modal band from (x, y) in widget pixels: true when it ended by releasing its
    // button, false when it was cancelled.
    bool Run(BKQAPIViewWidget* widget, int x, int y, bool rectangleShape);
    // The start point is (x1, y2), the current point (x2, y1); not normalised.
    QRect GetRect() const { return m_Rect; }
    bool IsActive() const { return m_bActive; }
    bool IsCancelled() const { return m_bCancelled; }
    void SetButton(Qt::MouseButton button) { m_Button = button; }

    void Begin(int x, int y);
    void Update(int x, int y);
    void End(bool erase);
    void Draw();

    // While active: the band's mouse and Escape input, swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ClampToWidget(int& x, int& y) const;
    void Finish(bool cancelled);

    BKQAPIViewWidget* m_pWidget;
    bool m_bActive;
    QRect m_Rect;
    bool m_bCancelled;
    bool m_bRectangleShape;
    Qt::MouseButton m_Button;
};
