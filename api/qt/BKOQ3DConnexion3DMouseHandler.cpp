/*
 * Moves a camera from 3D-mouse reports in two halves that meet in the Qt parent object. A socket
 * notifier wakes slotSensorInput, which turns waiting reports into events and sends them to the
 * parent synchronously. ApplyToView is the other half: given such an event and a view, it computes
 * a new navigation matrix and zoom factor. Connect has to succeed before reports arrive, and
 * repainting is left to the caller.
 */
#include "BKOQ3DConnexion3DMouseHandler.h"

#include "BKOMath.h"
#include "BKONavigationHandler.h"

#include <QApplication>
#include <QByteArray>
#include <QSocketNotifier>

#include <cmath>

#include "BKOQString.h"

#if KAV_HAVE_SPNAV
#include <spnav.h>
#endif

// spacenavd reports x right, y up and z into the screen; the camera's z points to the
// viewer. Kept in this one table because it cannot be checked against a device here.
const BKQ3DMouseAxisMap BKQ_3DMOUSE_AXES[3] = {{0, 1}, {1, 1}, {2, -1}};

namespace
{
// On the two-button devices the right button is the fit button.
const int s_iFitButton = 1;

// Each output axis picks its source and sign from the table, so counts (10, 20, 30) become (10,
// 20, -30).
void MapAxes(const int in[3], double out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<double>(BKQ_3DMOUSE_AXES[i].sign) * in[BKQ_3DMOUSE_AXES[i].source];
}

// Unit direction and length; a zero vector stays zero with length 0.
void SplitLength(double v[3], double& length)
{
    length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // Without this test a zero vector would be divided by zero and put NaN into the event.
    if (length > 0.0)
        for (int i = 0; i < 3; ++i)
            v[i] /= length;
}
} // namespace

// Counts x = 30, z = 40 map to (30, 0, -40), which gives length 50 and direction (0.6, 0, -0.8).
// The angle and length are still in device counts; ApplyToView scales them.
void BKQ3DMouseMotionFromRaw(const BKQ3DMouseRawMotion& raw, BKQ3DConnexion3DMouseMotionEvent& out)
{
    const int rotation[3] = {raw.rx, raw.ry, raw.rz};
    const int translation[3] = {raw.x, raw.y, raw.z};
    double axis[3], move[3];
    MapAxes(rotation, axis);
    MapAxes(translation, move);
    SplitLength(axis, out.m_dAngle);
    SplitLength(move, out.m_dLength);
    out.m_dAxisX = axis[0];
    out.m_dAxisY = axis[1];
    out.m_dAxisZ = axis[2];
    out.m_dX = move[0];
    out.m_dY = move[1];
    out.m_dZ = move[2];
    out.m_dPeriod = raw.period;
}

// Button 0 gives key 1, button 1 the reset key 31, and button 2 key 3.
int BKQ3DMouseKeyFromButton(int button)
{
    return button == s_iFitButton ? BKQ_3DMOUSE_RESET_KEY : button + 1;
}

BKQ3DConnexion3DMouseHandler::BKQ3DConnexion3DMouseHandler(QObject* parent,
                                                           const BKString& preferencesName)
    : QObject(parent), m_sPreferencesName(preferencesName)
{
}

BKQ3DConnexion3DMouseHandler::~BKQ3DConnexion3DMouseHandler()
{
    // During destruction the virtual call resolves to this class's own IsConnected, not to an
    // override.
    if (IsConnected())
        Connect(false);
}

bool BKQ3DConnexion3DMouseHandler::IsValid() const
{
    return KAV_HAVE_SPNAV != 0;
}

bool BKQ3DConnexion3DMouseHandler::IsConnected() const
{
#if KAV_HAVE_SPNAV
    return m_pNotifier && spnav_fd() != -1;
#else
    return false;
#endif
}

bool BKQ3DConnexion3DMouseHandler::Connect(bool on)
{
    if (!IsValid())
        return false;
    // Already in the wanted state: this keeps a second Connect(true) from opening the connection
    // again and replacing the notifier.
    if (on == IsConnected())
        return on;
#if KAV_HAVE_SPNAV
    if (on)
    {
        // Fails quietly without the daemon: the feature is then absent.
        if (spnav_open() == -1)
            return false;
        // The temporary byte array lives until the end of the full statement, so the pointer stays
        // valid for the call.
        if (!m_sPreferencesName.IsEmpty())
            spnav_client_name(BKQToQString(m_sPreferencesName).toUtf8().constData());
        m_pNotifier = new QSocketNotifier(spnav_fd(), QSocketNotifier::Read, this);
        connect(m_pNotifier, &QSocketNotifier::activated, this,
                &BKQ3DConnexion3DMouseHandler::slotSensorInput);
    }
    else
    {
        // The notifier goes first, so that it does not watch a descriptor that spnav_close has
        // closed.
        delete m_pNotifier;
        m_pNotifier = nullptr;
        spnav_close();
    }
#endif
    return IsConnected();
}

void BKQ3DConnexion3DMouseHandler::SendMotion(const BKQ3DMouseRawMotion& raw)
{
    // There is no active window while another program has the focus, so the device then leaves the
    // view alone.
    if (!QApplication::activeWindow() || !parent())
        return;
    BKQ3DConnexion3DMouseMotionEvent event;
    BKQ3DMouseMotionFromRaw(raw, event);
    // sendEvent returns after the event has been handled and takes no ownership, which is why the
    // event can live on the stack.
    QCoreApplication::sendEvent(parent(), &event);
}

void BKQ3DConnexion3DMouseHandler::slotSensorInput()
{
#if KAV_HAVE_SPNAV
    spnav_event report;
    // Several reports may be waiting at one wake-up, so the loop polls until none is left. Button
    // releases are read and dropped.
    while (spnav_poll_event(&report) > 0)
    {
        if (report.type == SPNAV_EVENT_MOTION)
        {
            BKQ3DMouseRawMotion raw;
            raw.x = report.motion.x;
            raw.y = report.motion.y;
            raw.z = report.motion.z;
            raw.rx = report.motion.rx;
            raw.ry = report.motion.ry;
            raw.rz = report.motion.rz;
            raw.period = report.motion.period;
            SendMotion(raw);
        }
        else if (report.type == SPNAV_EVENT_BUTTON && report.button.press)
            slotKeyDown(BKQ3DMouseKeyFromButton(report.button.bnum));
    }
#endif
}

void BKQ3DConnexion3DMouseHandler::slotKeyDown(int key)
{
    if (!QApplication::activeWindow() || !parent())
        return;
    BKQ3DConnexion3DMouseButtonEvent event;
    event.m_iKey = key;
    QCoreApplication::sendEvent(parent(), &event);
}

bool BKQ3DConnexion3DMouseHandler::ApplyToView(QEvent* event, BKQ3DMouseView& view) const
{
    if (!event)
        return false;
    if (event->type() == static_cast<QEvent::Type>(BKQ_3DMOUSE_BUTTON_EVENT))
    {
        if (static_cast<BKQ3DConnexion3DMouseButtonEvent*>(event)->m_iKey != BKQ_3DMOUSE_RESET_KEY)
            return false;
        // False asks for a reset without a redraw.
        view.ResetView(false);
        return true;
    }
    if (event->type() != static_cast<QEvent::Type>(BKQ_3DMOUSE_MOTION_EVENT))
        return false;
    BKNavigationHandler* handler = view.GetNavigationHandler();
    if (!handler)
        return false;
    // The cast relies on the type number checked above, as the event carries no other proof of its
    // class.
    const auto* motion = static_cast<const BKQ3DConnexion3DMouseMotionEvent*>(event);
    const BKMatrix4 navigation = handler->GetNavigationMatrix();
    // At scale 1, 100 counts turn by 0.12 and move by 0.06 of the model's extent.
    const double rotationScale = m_fRotationScale * 0.0012;
    const double translationScale = m_fTranslationScale * 0.0006;

    BKMatrix4 rotation;
    rotation.RotateTransposed(static_cast<float>(motion->m_dAxisX),
                              static_cast<float>(motion->m_dAxisY),
                              static_cast<float>(motion->m_dAxisZ),
                              static_cast<float>(motion->m_dAngle * rotationScale));
    BKVector move(static_cast<float>(motion->m_dX), static_cast<float>(motion->m_dY),
                  static_cast<float>(motion->m_dZ));
    move.SetLength(static_cast<float>(motion->m_dLength * translationScale));
    // The rotation point is brought into the navigated space, because the new rotation is applied
    // there, on top of the existing navigation.
    BKVector pivot = handler->GetRotationPoint();
    pivot.TransformPoint(navigation);

    // The rotation about the rotation point in the navigated space, then the camera.
    rotation.Translate(-pivot.x, -pivot.y, -pivot.z);
    rotation.PreTranslate(pivot);
    BKMatrix4 result;
    result.SetProduct(rotation, navigation);

    BKBoundingBox box;
    // Without a model the translation has no scale.
    const float extent = view.ComputeBoundingBox(box, true, true, false) ? box.GetMaxExtent() : 0.0f;
    // Saved before the extent is multiplied in, so zooming does not depend on model size. A z of
    // 0.06 with extent 200 shifts by 12 without zoom, or scales the zoom factor by 1.06.
    const float pushPull = move.z;
    move = move * extent;
    const bool zoom = handler->GetAllowZoom();
    // With zoom allowed, push and pull act through the zoom factor, so z is left out here to avoid
    // applying it twice.
    result.PreTranslate(move.x, move.y, zoom ? 0.0f : move.z);
    handler->SetNavigationMatrix(result);

    float factor = 1.0f;
    if (zoom)
    {
        factor = handler->GetZoomFactor();
        // Multiplying one way and dividing the other makes equal pushes and pulls cancel: 0.25
        // multiplies by 1.25 and -0.25 divides by 1.25. The divisor is above 1, so the factor
        // keeps its sign.
        factor = pushPull >= 0.0f ? factor * (1.0f + pushPull) : factor / (1.0f - pushPull);
    }
    // When zoom is not allowed this sets the factor to 1.
    handler->SetZoomFactor(factor);
    return true;
}
