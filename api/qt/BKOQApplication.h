// BKQApplication: the library's Qt application object. It owns the library instance for the
// whole run, gives the main window to the library as the animation clock's target and turns
// the clock's message into one animation tick of the view manager. It also carries idle
// processing and a watch of keyboard modifiers, both off unless switched on.
#pragma once

#include "BKOString.h"

#include <QApplication>
#include <QEvent>

class BKKavrioAPIInstance;
class QWidget;

// The Qt event type that carries the animation clock's message to the application; the
// clock's message number, registered in Qt's user range.
QEvent::Type BKQGetTimerEventType();

// Whether keyboard or mouse input from the window system waits for the GUI thread: an event
// of a key, a button or pointer motion in the queue of Qt's X connection, which Qt's reader
// thread fills while the GUI thread draws. Posted events and timers do not count. False off
// the GUI thread and on platforms other than X. The application installs it as the
// library's input-pending query.
bool BKQIsInputPending();

class BKQApplication : public QApplication
{
    Q_OBJECT

public:
    BKQApplication(int& argc, char** argv);
    // Does not delete the library instance: ExitKavrioAPI does that before.
    ~BKQApplication() override;

    // Handles the animation clock's event before anything else: one tick, consumed.
    bool event(QEvent* e) override;

    // Creates and initialises the library instance. False when it cannot be made or its
    // initialisation fails (the instance is then deleted again; its error record is gone
    // with it, the reason was reported through the library's error output).
    virtual bool InitKavrioAPI();
    // Deletes the library instance with its managers, views and animation clock.
    virtual void ExitKavrioAPI();
    // The library creates the animation clock for this window. Needs the library instance.
    virtual void SetMainWindowHandle(QWidget* window);
    // One animation tick of the view manager; nothing without a library instance or a view
    // manager.
    virtual void OnAnimationTimer();
    // One idle step, numbered from 0 since the last user input; true asks for the next one.
    // The base has nothing to do.
    virtual bool OnIdle(int step);
    // Spontaneous events other than timers, mouse moves, enter, leave, paints and
    // non-client mouse moves.
    virtual bool IsUserInputEvent(QEvent* e) const;

    // The application watches its own events while idle processing is on or modifiers are
    // watched, and not otherwise.
    void UpdateEventFilter();
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool IsEventFilterInstalled() const { return m_bEventFilterInstalled; }

    void SetIdleProcessing(bool on);
    bool IsIdleProcessing() const { return m_bIdleProcessing; }
    bool IsIdleStepScheduled() const { return m_bIdleStepScheduled; }

    // The Qt::KeyboardModifier bits whose changes signalKeyboardModifiersChanged reports
    // (0: none); the running application's event filter follows.
    static void SetWatchedModifiers(int mask);
    static int GetWatchedModifiers();
    // The watched modifiers held at the last report.
    static int GetReportedModifiers();

    BKKavrioAPIInstance* GetKavrioAPIInstance() const { return m_pKavrioAPIInstance; }
    bool IsKavrioAPIInitialised() const { return m_bInitialised; }
    const BKString& GetApplicationDirectory() const { return m_sApplicationDirectory; }

    // The running application object when it is a BKQApplication, else null.
    static BKQApplication* GetInstance();

signals:
    void signalKeyboardModifiersChanged();

public slots:
    // Runs the due idle step. Each step has its own turn of the event loop, so events that
    // wait are handled between steps.
    void slotIdleTimerReceived();

private:
    void ScheduleIdleStep();
    void WatchModifiers(QEvent* e);

    bool m_bInitialised = false;
    BKKavrioAPIInstance* m_pKavrioAPIInstance = nullptr;
    bool m_bEventFilterInstalled = false;
    bool m_bIdleProcessing = false;
    bool m_bIdleStepScheduled = false;
    int m_iIdleStep = 0;
    BKString m_sApplicationDirectory;
};
