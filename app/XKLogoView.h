// The central page shown while no case is shown: the current branding's central logo, an
// SVG drawing spanning a fixed share of the width or a PNG picture at its own size.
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

private:
    void scaleSvgToWidth();

    QGraphicsScene* m_pScene;
    QGraphicsSvgItem* m_pSvgItem = nullptr;
    QGraphicsPixmapItem* m_pPictureItem = nullptr;
    QString m_strLogoPath;
};
