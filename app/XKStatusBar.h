// The main window's status bar, which is also the application's progress display: a
// progress bar and the operation's messages while a progress scope is open, with a busy
// cursor. The display is removed up to about a second after the last scope closes, so
// that operations in quick succession keep one display.
#pragma once

#include "BKOProgress.h"

#include <QStatusBar>

#include <cstdint>
#include <functional>

class QProgressBar;
class QPushButton;
class QTimer;

Q_DECLARE_INTERFACE(BKProgress, "BKProgress")

class XKStatusBar : public QStatusBar, public BKProgress
{
    Q_OBJECT
    Q_INTERFACES(BKProgress)

public:
    explicit XKStatusBar(QWidget* parent);

    void startProgress(bool showProgressBar, bool showMessages);
    void stopProgress();

    void OnPercent(int percent) override;
    bool OnQueryAbort() override;
    void OnMessage(const BKString& text) override;

    // A warning for the user, shown for ms milliseconds. Shown while progress is, the
    // operation's messages may cover it: it is shown again, for as long, once the progress
    // display is removed (removing the display clears only the operation's messages).
    void showWarning(const QString& text, int ms);

    bool isIdle() const { return m_bIdle; }
    QProgressBar* progressBar() const { return m_pProgressBar; }

    // At the start and at each shown step of an operation the window handles its waiting
    // paint, expose and resize events, so that it does not freeze while a big model loads;
    // user input and timers wait for the operation's end. Whatever else arrives meanwhile must
    // leave the data the operation builds alone: while this is true the views paint their
    // plain background, animation ticks and 3D mouse motion are dropped, a window's close
    // waits for the operation's end and a drag over a widget is refused.
    static bool isLettingWindowPaint();

    // Inside that event handling, posts call for context and returns true: it runs once the
    // operation is over (not at all if context is deleted before). Otherwise returns false.
    // A queued call cannot be held back by the event handling itself, so the commands that
    // destroy or replace what an operation builds wait so.
    static bool postponedToOperationEnd(QObject* context, std::function<void()> call);

public slots:
    void slotCancelButtonClicked();
    void slotDoStopProgress();

private:
    // Whether at least 100 ms have passed since last; then last becomes now.
    static bool Throttle(uint32_t& last);
    // Nothing for a window that is not shown (a snapshot's).
    void letWindowPaint() const;

    QProgressBar* m_pProgressBar;
    QPushButton* m_pCancelButton;
    bool m_bCancelRequested = false;
    bool m_bCancelButtonShown = false;
    bool m_bProgressBarShown = false;
    bool m_bMessagesShown = false;
    bool m_bIdle = true;
    uint32_t m_iLastPercentTime;
    uint32_t m_iLastMessageTime;
    // Monotonic milliseconds from which a requested stop may remove the display (the start
    // of the next whole second); 0: no stop requested.
    int64_t m_tStopDeadline = 0;
    // The pending stop check: a check is pending while the timer runs.
    QTimer* m_pStopCheckTimer;
    // The last warning that arrived while progress was shown, and how long it is to be shown.
    QString m_strWarning;
    int m_iWarningMs = 0;
};

// A stack object that shows progress on the status bar while it lives. Nested scopes share
// one display, which starts with the outermost and stops when it ends.
class XKProgressScope
{
public:
    XKProgressScope();
    ~XKProgressScope();
    XKProgressScope(const XKProgressScope&) = delete;
    XKProgressScope& operator=(const XKProgressScope&) = delete;

    // The status bar's progress for library operations; null without a status bar.
    BKProgress* progress() const { return m_pProgress; }

    // Where the scopes find the status bar (the main window's); none by default.
    typedef XKStatusBar* (*StatusBarQuery)();
    static void setStatusBarQuery(StatusBarQuery query);
    // Number of live scopes.
    static int depth();

private:
    BKProgress* m_pProgress;
};
