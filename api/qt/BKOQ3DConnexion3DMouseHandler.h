// The 3D-mouse bridge: reads the spacenavd daemon through libspnav (when the library was
// built with it and the daemon runs) and turns its motion and button reports into two Qt
// events sent to the parent object, which applies them to a view's camera.
#pragma once

#include "BKOBoundingBox.h"
#include "BKOString.h"

#include <QEvent>
#include <QObject>

#include <cfloat>
#include <climits>

class BKNavigationHandler;
class QSocketNotifier;

enum : int
{
    BKQ_3DMOUSE_MOTION_EVENT = 2000,
    BKQ_3DMOUSE_BUTTON_EVENT = 2001,
    // The key that resets the view.
    BKQ_3DMOUSE_RESET_KEY = 31,
};

class BKQ3DConnexion3DMouseMotionEvent : public QEvent
{
public:
    BKQ3DConnexion3DMouseMotionEvent() : QEvent(static_cast<QEvent::Type>(BKQ_3DMOUSE_MOTION_EVENT)) {}

    double m_dAngle = DBL_MAX;
    double m_dAxisX = DBL_MAX;
    double m_dAxisY = DBL_MAX;
    double m_dAxisZ = DBL_MAX;
    double m_dLength = DBL_MAX;
    double m_dX = DBL_MAX;
    double m_dY = DBL_MAX;
    double m_dZ = DBL_MAX;
    double m_dPeriod = DBL_MAX;
};

class BKQ3DConnexion3DMouseButtonEvent : public QEvent
{
public:
    BKQ3DConnexion3DMouseButtonEvent() : QEvent(static_cast<QEvent::Type>(BKQ_3DMOUSE_BUTTON_EVENT)) {}

    int m_iKey = INT_MAX;
};

// A motion report of the daemon: translation and rotation counts per axis, period in ms.
struct BKQ3DMouseRawMotion
{
    int x = 0;
    int y = 0;
    int z = 0;
    int rx = 0;
    int ry = 0;
    int rz = 0;
    unsigned int period = 0;
};

// The daemon's axes in the camera's frame (x right, y up, z towards the viewer): the axis
// each one is read from and its sign. Both the translation and the rotation use it.
struct BKQ3DMouseAxisMap
{
    int source;
    int sign;
};
extern const BKQ3DMouseAxisMap BKQ_3DMOUSE_AXES[3];

// Rotation axis and angle from the rotation counts, direction and length from the
// translation counts; a zero part gives a zero axis or direction and length 0.
void BKQ3DMouseMotionFromRaw(const BKQ3DMouseRawMotion& raw, BKQ3DConnexion3DMouseMotionEvent& out);
// The key of a pressed daemon button: its number + 1, the fit button gives the reset key.
int BKQ3DMouseKeyFromButton(int button);

// What the 3D mouse needs of the view whose camera it moves.
class BKQ3DMouseView
{
public:
    virtual ~BKQ3DMouseView() = default;
    virtual BKNavigationHandler* GetNavigationHandler() = 0;
    // The model's box; false without frame sets.
    virtual bool ComputeBoundingBox(BKBoundingBox& box, bool option, bool applyModelScale,
                                    bool withMirrorCopies) const = 0;
    virtual void ResetView(bool redraw) = 0;
    // Repaints the view's window, before returning when now is set.
    virtual void RequestRedraw(bool now) = 0;
};

class BKQ3DConnexion3DMouseHandler : public QObject
{
    Q_OBJECT

public:
    // The parent receives the events; the name is the client name shown by the daemon.
    BKQ3DConnexion3DMouseHandler(QObject* parent, const BKString& preferencesName);
    ~BKQ3DConnexion3DMouseHandler() override;

    // Built with the daemon's client library.
    bool IsValid() const;
    virtual bool IsConnected() const;
    // Opens or closes the daemon connection; the state afterwards.
    bool Connect(bool on);
    // Applies a motion or the reset key to the view's camera; true when the camera changed.
    bool ApplyToView(QEvent* event, BKQ3DMouseView& view) const;

    float m_fRotationScale = 1.0f;
    float m_fTranslationScale = 1.0f;

public slots:
    void slotDeviceChanged(int) {}
    // Drains the daemon's reports; each is sent to the parent while a window is active.
    void slotSensorInput();
    void slotKeyDown(int key);
    void slotKeyUp(int) {}

public:
    // Sends a motion to the parent while one of the application's windows is active.
    void SendMotion(const BKQ3DMouseRawMotion& raw);

private:
    BKString m_sPreferencesName;
    QSocketNotifier* m_pNotifier = nullptr;
};
