// BKQRubberBand: a rubber-band rectangle or dimension line over a view widget while a local
// event loop follows the mouse until the band's button is released. The view's picture is
// drawn once and kept: on a double-buffered window each move puts it back into the back
// buffer, draws the band over it and swaps (a window system's front buffer keeps no picture
// to draw into); a single-buffered or off-screen context gets the band in XOR.
#pragma once

#include <QObject>
#include <QRect>

#include <vector>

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
    // Draws the view into the back buffer and keeps its pixels; false when the context has
    // no separate back buffer or the view cannot be drawn.
    bool KeepPicture();
    // The kept picture, with the band unless erase, swapped onto the window.
    void Present(bool withBand);
    void DrawShape();

    BKQAPIViewWidget* m_pWidget;
    bool m_bActive;
    QRect m_Rect;
    bool m_bCancelled;
    bool m_bRectangleShape;
    Qt::MouseButton m_Button;
    // The view's picture while the band runs on a back buffer (RGBA rows, bottom-up).
    std::vector<unsigned char> m_aPicture;
    int m_iPictureWidth = 0;
    int m_iPictureHeight = 0;
};
