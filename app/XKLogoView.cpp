/*
 * Shows one logo in a graphics scene and turns file drops into open requests. A new path replaces
 * the scene's item, and an SVG item is then fitted to the view's width through the view transform,
 * again on each resize. The test on drag enter and the drop itself read the same first URL.
 */
#include "XKLogoView.h"

#include "BKOQString.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>

namespace
{
// The local file of the data's first URL; empty without URLs.
QString FirstLocalFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return QString();
    return data->urls().first().toLocalFile();
}
} // namespace

XKLogoView::XKLogoView(const QString& logoPath, QWidget* parent)
    : QGraphicsView(parent), m_pScene(new QGraphicsScene(this))
{
    setScene(m_pScene);
    setCentralLogo(logoPath);
    setAcceptDrops(true);
}

void XKLogoView::setCentralLogo(const QString& logoPath)
{
    if (logoPath == m_strLogoPath)
        return;
    // Deleting a graphics item also takes it out of its scene. Both pointers are cleared, so a
    // path with neither ending leaves none dangling.
    delete m_pSvgItem;
    m_pSvgItem = nullptr;
    delete m_pPictureItem;
    m_pPictureItem = nullptr;
    if (logoPath.endsWith(QLatin1String(".svg")))
    {
        m_pSvgItem = new QGraphicsSvgItem(logoPath);
        m_pScene->addItem(m_pSvgItem);
    }
    else if (logoPath.endsWith(QLatin1String(".png")))
        m_pPictureItem = m_pScene->addPixmap(QPixmap(logoPath));
    resetTransform();
    // Set for each logo, since a scene's automatic rectangle grows but never shrinks.
    m_pScene->setSceneRect(m_pScene->itemsBoundingRect());
    scaleSvgToWidth();
    m_strLogoPath = logoPath;
}

void XKLogoView::scaleSvgToWidth()
{
    if (!m_pSvgItem)
        return;
    const double svgWidth = m_pSvgItem->boundingRect().width();
    // scale() multiplies into the current transform, so without the reset each resize would add to
    // the last one.
    resetTransform();
    // An unreadable drawing has no width: it stays unscaled rather than infinitely large.
    if (svgWidth > 0.0)
    {
        // A view 1764 pixels wide and a drawing 500 units wide give 1764 / 882 = 2, so the drawing
        // spans 1000 pixels.
        const double s = width() / (svgWidth * s_dSvgWidthDivisor);
        scale(s, s);
    }
}

void XKLogoView::resizeEvent(QResizeEvent* event)
{
    scaleSvgToWidth();
    QGraphicsView::resizeEvent(event);
}

void XKLogoView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!XKAPIViewWidget::isResultFileName(FirstLocalFile(event->mimeData())))
    {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (QWidget* window = XKApplication::mainWindowInstance())
        window->activateWindow();
}

void XKLogoView::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

void XKLogoView::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    const QString file = FirstLocalFile(event->mimeData());
    auto* window = qobject_cast<XKMainWindow*>(XKApplication::mainWindowInstance());
    if (window && !file.isEmpty())
        window->openFile(BKQFromQString(file));
}
