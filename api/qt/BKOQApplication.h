// BKQApplication: the library's Qt application object. It owns the library instance for the
// whole run, gives the main window to the library as the animation clock's target and turns
// the clock's message into one animation tick of the view manager.
#pragma once

#include "BKOString.h"

#include <QApplication>
#include <QEvent>

class BKKavrioAPIInstance;
class QWidget;

// The Qt event type that carries the animation clock's message to the application; the
// clock's message number, registered in Qt's user range.
QEvent::Type BKQGetTimerEventType();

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

    BKKavrioAPIInstance* GetKavrioAPIInstance() const { return m_pKavrioAPIInstance; }
    bool IsKavrioAPIInitialised() const { return m_bInitialised; }
    const BKString& GetApplicationDirectory() const { return m_sApplicationDirectory; }

    // The running application object when it is a BKQApplication, else null.
    static BKQApplication* GetInstance();

private:
    bool m_bInitialised = false;
    BKKavrioAPIInstance* m_pKavrioAPIInstance = nullptr;
    BKString m_sApplicationDirectory;
};
