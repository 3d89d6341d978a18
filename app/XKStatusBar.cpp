#include "XKStatusBar.h"

#include "BKOQString.h"
#include "KavClock.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace
{
constexpr uint32_t s_iShowInterval = 100;
constexpr int s_iStopCheckDelay = 250;

XKStatusBar* NoStatusBar()
{
    return nullptr;
}

XKProgressScope::StatusBarQuery s_pStatusBarQuery = NoStatusBar;
int s_iProgressDepth = 0;
bool s_bLettingWindowPaint = false;

// Installed on the application while an operation lets the window paint, it sees every event.
// What gets through there without being user input must not reach what could change the
// operation's data: a window's close (a posted one, or close() called by a queued call) is
// done again once the operation is over, and another program's drag is refused as a widget
// refuses it. The drag events are stopped at the widget rather than at its window, which keeps
// the window's drag target in step.
class OperationEventFilter : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type())
        {
        case QEvent::Close:
            if (!widget->isWindow())
                return false;
            XKStatusBar::postponedToOperationEnd(widget, [widget] { widget->close(); });
            event->ignore();
            return true;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            event->ignore();
            return true;
        default:
            return false;
        }
    }
};

// Signed distance now - t of two wrapping millisecond readings.
int32_t Since(uint32_t now, int64_t t)
{
    return static_cast<int32_t>(now - static_cast<uint32_t>(t));
}
} // namespace

XKStatusBar::XKStatusBar(QWidget* parent)
    : QStatusBar(parent), m_iLastPercentTime(KavMonotonicMs()),
      m_iLastMessageTime(m_iLastPercentTime), m_pStopCheckTimer(new QTimer(this))
{
    SetClassName("XKStatusBar");
    setMaximumHeight(24);
    m_pCancelButton = new QPushButton(tr("Cancel"), this);
    connect(m_pCancelButton, &QPushButton::clicked, this, &XKStatusBar::slotCancelButtonClicked);
    addPermanentWidget(m_pCancelButton, 0);
    m_pProgressBar = new QProgressBar(this);
    m_pProgressBar->setRange(0, 100);
    m_pProgressBar->setMinimumWidth(200);
    m_pProgressBar->setMaximumWidth(200);
    addPermanentWidget(m_pProgressBar, 0);
    m_pCancelButton->hide();
    m_pProgressBar->hide();
    setSizeGripEnabled(true);
    m_pStopCheckTimer->setSingleShot(true);
    m_pStopCheckTimer->setInterval(s_iStopCheckDelay);
    connect(m_pStopCheckTimer, &QTimer::timeout, this, &XKStatusBar::slotDoStopProgress);
}

void XKStatusBar::startProgress(bool showProgressBar, bool showMessages)
{
    m_tStopDeadline = 0;
    if (!m_bIdle && showProgressBar == m_bProgressBarShown && showMessages == m_bMessagesShown)
        return;
    m_bProgressBarShown = showProgressBar;
    m_bMessagesShown = showMessages;
    m_bCancelButtonShown = false;
    m_bCancelRequested = false;
    m_pCancelButton->hide();
    m_pProgressBar->setVisible(showProgressBar);
    if (m_bIdle)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    m_bIdle = false;
    letWindowPaint();
}

bool XKStatusBar::isLettingWindowPaint()
{
    return s_bLettingWindowPaint;
}

bool XKStatusBar::postponedToOperationEnd(QObject* context, std::function<void()> call)
{
    if (!s_bLettingWindowPaint)
        return false;
    // Each step of the operation finds the call once more and posts it again.
    QMetaObject::invokeMethod(
        context,
        [context, call = std::move(call)]
        {
            if (!postponedToOperationEnd(context, call))
                call();
        },
        Qt::QueuedConnection);
    return true;
}

void XKStatusBar::letWindowPaint() const
{
    if (s_bLettingWindowPaint || !isVisible())
        return;
    s_bLettingWindowPaint = true;
    OperationEventFilter filter;
    QCoreApplication::instance()->installEventFilter(&filter);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::X11ExcludeTimers);
    QCoreApplication::instance()->removeEventFilter(&filter);
    s_bLettingWindowPaint = false;
}

void XKStatusBar::stopProgress()
{
    slotDoStopProgress();
}

bool XKStatusBar::Throttle(uint32_t& last)
{
    uint32_t now = KavMonotonicMs();
    if (now - last < s_iShowInterval)
        return false;
    last = now;
    return true;
}

void XKStatusBar::OnPercent(int percent)
{
    if (!m_bProgressBarShown)
        return;
    m_tStopDeadline = 0;
    if (!Throttle(m_iLastPercentTime))
        return;
    m_pProgressBar->setValue(percent);
    letWindowPaint();
}

bool XKStatusBar::OnQueryAbort()
{
    return m_bCancelButtonShown && m_bCancelRequested;
}

void XKStatusBar::OnMessage(const BKString& text)
{
    if (!m_bMessagesShown)
        return;
    m_tStopDeadline = 0;
    if (!Throttle(m_iLastMessageTime))
        return;
    showMessage(BKQToQString(text));
    letWindowPaint();
}

void XKStatusBar::showWarning(const QString& text, int ms)
{
    showMessage(text, m_bIdle ? ms : 0);
    if (!m_bIdle)
    {
        m_strWarning = text;
        m_iWarningMs = ms;
    }
}

void XKStatusBar::slotCancelButtonClicked()
{
    m_bCancelRequested = true;
}

void XKStatusBar::slotDoStopProgress()
{
    if (m_bIdle)
        return;
    uint32_t now = KavMonotonicMs();
    if (m_tStopDeadline == 0)
    {
        m_tStopDeadline = (static_cast<int64_t>(now / 1000) + 1) * 1000;
        if (!m_pStopCheckTimer->isActive())
            m_pStopCheckTimer->start();
        return;
    }
    if (Since(now, m_tStopDeadline) < 0)
    {
        m_pStopCheckTimer->start();
        return;
    }
    m_tStopDeadline = 0;
    m_pStopCheckTimer->stop();
    if (m_bCancelButtonShown)
        m_pCancelButton->hide();
    if (m_bProgressBarShown)
        m_pProgressBar->hide();
    m_bCancelButtonShown = m_bProgressBarShown = m_bMessagesShown = false;
    if (m_strWarning.isEmpty())
        clearMessage();
    else
        showMessage(m_strWarning, m_iWarningMs);
    m_strWarning.clear();
    QApplication::restoreOverrideCursor();
    m_bIdle = true;
}

XKProgressScope::XKProgressScope() : m_pProgress(nullptr)
{
    XKStatusBar* statusBar = s_pStatusBarQuery();
    m_pProgress = statusBar;
    if (s_iProgressDepth == 0 && statusBar)
        statusBar->startProgress(true, true);
    ++s_iProgressDepth;
}

XKProgressScope::~XKProgressScope()
{
    if (--s_iProgressDepth == 0)
        if (XKStatusBar* statusBar = s_pStatusBarQuery())
            statusBar->stopProgress();
}

int XKProgressScope::depth()
{
    return s_iProgressDepth;
}

void XKProgressScope::setStatusBarQuery(StatusBarQuery query)
{
    s_pStatusBarQuery = query ? query : NoStatusBar;
}
