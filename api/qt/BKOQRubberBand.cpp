#include "BKOQRubberBand.h"

#include "BKODrawContext.h"
#include "BKOQAPIViewWidget.h"
#include "BKORenderContextWin.h"
#include "BKOView.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

BKQRubberBand::BKQRubberBand()
    : m_pWidget(nullptr), m_bActive(false), m_bCancelled(false), m_bRectangleShape(true),
      m_Button(Qt::LeftButton)
{
}

BKQRubberBand::~BKQRubberBand() = default;

bool BKQRubberBand::Run(BKQAPIViewWidget* widget, int x, int y, bool rectangleShape)
{
    m_bCancelled = false;
    if (!widget)
        return false;
    m_pWidget = widget;
    m_bRectangleShape = rectangleShape;
    // A widget that goes away during the band cancels it rather than leave it dangling.
    const QMetaObject::Connection gone = connect(widget, &QObject::destroyed, this,
                                                 [this]
                                                 {
                                                     m_pWidget = nullptr;
                                                     Finish(true);
                                                 });
    QCoreApplication::processEvents(QEventLoop::AllEvents);

    Begin(x, y);
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(this);
    while (m_bActive)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    app->removeEventFilter(this);
    disconnect(gone);
    return !m_bCancelled;
}

void BKQRubberBand::ClampToWidget(int& x, int& y) const
{
    if (!m_pWidget)
        return;
    x = std::clamp(x, 0, std::max(0, m_pWidget->width() - 1));
    y = std::clamp(y, 0, std::max(0, m_pWidget->height() - 1));
}

void BKQRubberBand::Begin(int x, int y)
{
    m_bActive = true;
    ClampToWidget(x, y);
    m_Rect.setCoords(x, y, x, y);
    m_aPicture.clear();
    KeepPicture();
}

void BKQRubberBand::Update(int x, int y)
{
    const bool kept = !m_aPicture.empty();
    if (!kept)
        Draw();
    ClampToWidget(x, y);
    m_Rect.setRight(x);
    m_Rect.setTop(y);
    if (kept)
    {
        Present(true);
        return;
    }
    Draw();
    glFlush();
}

void BKQRubberBand::End(bool erase)
{
    m_bActive = false;
    if (!m_aPicture.empty())
    {
        if (erase)
            Present(false);
    }
    else if (erase)
        Draw();
    m_aPicture.clear();
    m_pWidget = nullptr;
}

void BKQRubberBand::Finish(bool cancelled)
{
    if (cancelled)
        m_bCancelled = true;
    End(true);
}

bool BKQRubberBand::KeepPicture()
{
    BKRenderContextWin* rc = m_pWidget ? m_pWidget->GetRenderContext() : nullptr;
    BKView* view = m_pWidget ? m_pWidget->GetView() : nullptr;
    if (!rc || !view || !rc->IsDoubleBuffered() || rc->IsOffscreen())
        return false;
    // Into the back buffer without the swap: the band goes over it before it is shown.
    if (!view->Draw(true, false) || !rc->MakeCurrent())
        return false;
    const int w = m_pWidget->width();
    const int h = m_pWidget->height();
    if (w < 1 || h < 1)
        return false;
    m_aPicture.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, m_aPicture.data());
    m_iPictureWidth = w;
    m_iPictureHeight = h;
    return true;
}

void BKQRubberBand::Present(bool withBand)
{
    BKRenderContextWin* rc = m_pWidget ? m_pWidget->GetRenderContext() : nullptr;
    BKView* view = m_pWidget ? m_pWidget->GetView() : nullptr;
    BKDrawContext* dc = view ? view->GetDrawContext() : nullptr;
    if (!rc || !dc || !rc->MakeCurrent())
        return;
    int viewport[4];
    std::copy(dc->GetViewport(), dc->GetViewport() + 4, viewport);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    for (GLenum cap : {GL_DEPTH_TEST, GL_LIGHTING, GL_TEXTURE_2D, GL_BLEND, GL_FOG, GL_ALPHA_TEST,
                       GL_STENCIL_TEST})
        glDisable(cap);
    for (int i = 0; i < 6; ++i)
        glDisable(GL_CLIP_PLANE0 + i);
    glDrawBuffer(GL_BACK);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, m_iPictureWidth, 0.0, m_iPictureHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, m_iPictureWidth, m_iPictureHeight);
    glRasterPos2i(0, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(m_iPictureWidth, m_iPictureHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_aPicture.data());
    if (withBand)
        DrawShape();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    rc->SwapBuffers(false);
    dc->SetViewport(viewport[0], viewport[1], viewport[2], viewport[3], 0);
}

void BKQRubberBand::DrawShape()
{
    const int h = m_pWidget->height();
    glEnable(GL_COLOR_LOGIC_OP);
    glLogicOp(GL_XOR);
    glColor3f(1.0f, 1.0f, 1.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);

    const float ax = static_cast<float>(m_Rect.left());
    const float ay = static_cast<float>(h - m_Rect.bottom());
    const float bx = static_cast<float>(m_Rect.right());
    const float by = static_cast<float>(h - m_Rect.top());
    if (m_bRectangleShape)
        glRectf(ax, ay, bx, by);
    else
    {
        // Ticks of 10 pixels perpendicular to the line at both ends, none for a point.
        const float dx = ax - bx;
        const float dy = ay - by;
        const float length = std::sqrt(dx * dx + dy * dy);
        const float vx = length > 0.0f ? dx / length * 10.0f : 0.0f;
        const float vy = length > 0.0f ? dy / length * 10.0f : 0.0f;
        glBegin(GL_LINE_STRIP);
        glVertex2f(ax - vy, ay + vx);
        glVertex2f(ax, ay);
        glVertex2f(bx, by);
        glVertex2f(bx - vy, by + vx);
        glEnd();
    }

    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_COLOR_LOGIC_OP);
}

void BKQRubberBand::Draw()
{
    BKRenderContextWin* rc = m_pWidget ? m_pWidget->GetRenderContext() : nullptr;
    BKView* view = m_pWidget ? m_pWidget->GetView() : nullptr;
    if (!rc || !view || !rc->MakeCurrent())
        return;
    BKDrawContext* dc = view->GetDrawContext();
    if (!dc)
        return;
    int viewport[4];
    std::copy(dc->GetViewport(), dc->GetViewport() + 4, viewport);
    dc->SetDepthTest(false);

    // Into the front buffer of a double-buffered window whose picture could not be kept; a
    // single-buffered or off-screen context has only the buffer it draws into.
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    if (rc->IsDoubleBuffered() && !rc->IsOffscreen())
        glDrawBuffer(GL_FRONT);
    const int w = m_pWidget->width();
    const int h = m_pWidget->height();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, w, 0.0, h, -1.0, 1.0);
    // The band is given in window pixels whatever camera the view left in the model-view.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, w, h);
    DrawShape();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glDrawBuffer(static_cast<GLenum>(drawBuffer));
    dc->SetViewport(viewport[0], viewport[1], viewport[2], viewport[3], 0);
    dc->SetDepthTest(true);
}

bool BKQRubberBand::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_bActive)
        return QObject::eventFilter(watched, event);
    switch (event->type())
    {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        Finish(true);
        return true;
    case QEvent::MouseButtonRelease:
        Finish(static_cast<QMouseEvent*>(event)->button() != m_Button);
        return true;
    case QEvent::MouseMove:
    {
        const QMouseEvent* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & m_Button) || !m_pWidget)
        {
            Finish(true);
            return true;
        }
        const QPoint p = m_pWidget->mapFromGlobal(mouse->globalPosition().toPoint());
        Update(p.x(), p.y());
        return true;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        {
            Finish(true);
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
