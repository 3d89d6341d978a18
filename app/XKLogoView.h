// The central page shown while no case is shown: the current branding's central logo, an
// SVG drawing spanning a fixed share of the width or a PNG picture at its own size. A result
// file dropped onto it is opened by the main window.
#pragma once

#include <QGraphicsView>

class QGraphicsPixmapItem;
class QGraphicsScene;
class QGraphicsSvgItem;

class XKLogoView : public QGraphicsView
{
    Q_OBJECT

public:
    XKLogoView(const QString& logoPath, QWidget* parent);

    // ".svg" or ".png" (exact letter case); any other path leaves the view empty.
    void setCentralLogo(const QString& logoPath);
    const QString& centralLogo() const { return m_strLogoPath; }
    QGraphicsSvgItem* svgItem() const { return m_pSvgItem; }
    QGraphicsPixmapItem* pictureItem() const { return m_pPictureItem; }

    // An SVG logo spans the view's width divided by this.
    static constexpr double s_dSvgWidthDivisor = 1.764;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A drag whose first URL names a .jrf or .jrfx file (any letter case) is accepted and
    // brings the main window to the front; anything else is refused.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    // The first URL's file opens through the main window after its delay.
    void dropEvent(QDropEvent* event) override;

private:
    void scaleSvgToWidth();

    QGraphicsScene* m_pScene;
    QGraphicsSvgItem* m_pSvgItem = nullptr;
    QGraphicsPixmapItem* m_pPictureItem = nullptr;
    QString m_strLogoPath;
};
