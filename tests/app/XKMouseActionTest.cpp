// The view widget's mouse actions on the example hex block, on Qt's offscreen platform: press,
// drag and release by the navigation profiles, the special actions (select, measure, hide,
// rubber-band zoom, look-at, roll), the wheel, the cursors, the frame-buffer grab and how the
// viewports follow a finished action up.
#include "AppTestSupport.h"
#include "BKOAnnotation.h"
#include "BKOAnnotationManager.h"
#include "BKOBackground.h"
#include "BKOBoundingBox.h"
#include "BKODisplayManager.h"
#include "BKOFeatureManagers.h"
#include "BKOFrameSet.h"
#include "BKOImage.h"
#include "BKOKavrioAPIInstance.h"
#include "BKONavigationHandler.h"
#include "BKOPartAttributes.h"
#include "BKOQString.h"
#include "BKOViewManager.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKStaticSetup.h"
#include "XKUIHintManager.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
constexpr int kNorlind = 1002;
constexpr int kTorMel = 1003;

const XKUIMouseAction kNone(XKMA_NONE, XKMA_NONE, XKMA_NONE);

// A click: press and release of one button without a move.
void Click(QWidget& w, QPoint p, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    SendMouse(w, QEvent::MouseButtonPress, p, button, button, modifiers);
    SendMouse(w, QEvent::MouseButtonRelease, p, button, Qt::NoButton, modifiers);
}

void Paint(QWidget& w)
{
    QPaintEvent paint(w.rect());
    QCoreApplication::sendEvent(&w, &paint);
}

// Records the context menus instead of showing one.
class MenuCountingWidget : public XKAPIViewWidget
{
public:
    MenuCountingWidget() : XKAPIViewWidget(true, nullptr) {}
    XKUIMouseAction execContextMenu(const QPoint&) override
    {
        ++menus;
        return chosen;
    }
    int menus = 0;
    XKUIMouseAction chosen = kNone;
};

class XKMouseActionTest : public ExampleFileTest
{
protected:
    void SetUp() override
    {
        ExampleFileTest::SetUp();
        if (HasFatalFailure())
            return;
        previousProfile = XKUIHintManager::instance()->currentInputId();
        setProfile(kNorlind);
    }
    void TearDown() override
    {
        XKUIHintManager::instance()->setCurrentInputId(previousProfile);
        if (standalone)
            standalone->DeleteView();
        standalone.reset();
        ExampleFileTest::TearDown();
    }

    XKAPIViewWidget* widget() const { return viewports()->viewWidget(0); }
    static void setProfile(int id)
    {
        ASSERT_TRUE(XKUIHintManager::instance()->setCurrentInputId(id));
    }
    static XKUIMouseAction profileDefault()
    {
        return XKUIHintManager::instance()->currentInputHint()->mouseActionForModifiers();
    }

    // A widget of its own showing the case, drawn once so that it can be picked.
    MenuCountingWidget& makeStandalone()
    {
        standalone = std::make_unique<MenuCountingWidget>();
        standalone->resize(400, 300);
        standalone->show();
        QCoreApplication::processEvents();
        standalone->assignCase(caseID, databaseID, false);
        Paint(*standalone);
        return *standalone;
    }
    // The viewports' first widget, drawn.
    XKAPIViewWidget& drawnWidget()
    {
        Paint(*widget());
        return *widget();
    }
    static QPoint centre(const QWidget& w) { return QPoint(w.width() / 2, w.height() / 2); }
    static BKNavigationHandler& navigation(XKAPIViewWidget& w)
    {
        return *w.view()->GetNavigationHandler();
    }
    static BKFrameSet& frameSet(XKAPIViewWidget& w) { return *w.view()->GetCurrentFrameSet(); }

    std::unique_ptr<MenuCountingWidget> standalone;
    int previousProfile = -1;
};

bool SameAction(const XKUIMouseAction& a, const XKUIMouseAction& b)
{
    return a == b;
}

TEST_F(XKMouseActionTest, PressDragAndReleaseFollowTheProfile)
{
    struct Case
    {
        const char* name;
        int profile;
        // (16, 16, 16): the profile's default before the press.
        XKUIMouseAction preset;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool drag;
        std::vector<int> finished;
        int menus;
        bool cameraMoves;
    };
    const XKUIMouseAction kDefault(XKMA_UNSET, XKMA_UNSET, XKMA_UNSET);
    const XKUIMouseAction kSelectPart(XKMA_SELECT_PART);
    const Case cases[] = {
        {"left drag pans", kNorlind, kDefault, Qt::LeftButton, Qt::NoModifier, true, {}, 0, true},
        {"right click opens the menu",
         kNorlind,
         kDefault,
         Qt::RightButton,
         Qt::NoModifier,
         false,
         {},
         1,
         false},
        {"right drag rotates without a menu",
         kNorlind,
         kDefault,
         Qt::RightButton,
         Qt::NoModifier,
         true,
         {},
         0,
         true},
        {"a special action stays for plain left clicks",
         kNorlind,
         kSelectPart,
         Qt::LeftButton,
         Qt::NoModifier,
         false,
         {XKMA_SELECT_PART},
         0,
         false},
        {"the profile's modifier wins over the special action",
         kTorMel,
         kSelectPart,
         Qt::LeftButton,
         Qt::ControlModifier,
         true,
         {},
         0,
         true},
        {"a press of no action can still ask for the menu",
         kTorMel,
         kDefault,
         Qt::RightButton,
         Qt::NoModifier,
         false,
         {},
         1,
         false},
    };
    MenuCountingWidget& w = makeStandalone();
    std::vector<int> finished;
    QObject::connect(&w, &XKAPIViewWidget::signalSpecialMouseActionFinished,
                     [&](XKUIMouseActionType code, int) { finished.push_back(code); });
    const QPoint c = centre(w);
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        setProfile(k.profile);
        w.resetMouseAction();
        if (k.preset.m_ePrimary != XKMA_UNSET)
            w.setMouseAction(k.preset);
        finished.clear();
        w.menus = 0;
        navigation(w).ResetSpin();
        const BKMatrix4 before = navigation(w).GetNavigationMatrix();
        const float zoom = navigation(w).GetZoomFactor();

        SendMouse(w, QEvent::MouseButtonPress, c, k.button, k.button, k.modifiers);
        if (k.drag)
        {
            SendMouse(w, QEvent::MouseMove, c + QPoint(15, 10), Qt::NoButton, k.button,
                      k.modifiers);
            SendMouse(w, QEvent::MouseMove, c + QPoint(30, 20), Qt::NoButton, k.button,
                      k.modifiers);
            EXPECT_EQ(w.mouseAction().m_ePrimary, XKMA_NONE) << "a drag clears the click action";
        }
        SendMouse(w, QEvent::MouseButtonRelease, c + (k.drag ? QPoint(30, 20) : QPoint()), k.button,
                  Qt::NoButton, k.modifiers);

        EXPECT_EQ(finished, k.finished);
        EXPECT_EQ(w.menus, k.menus);
        EXPECT_EQ(navigation(w).GetNavigationMatrix() != before ||
                      navigation(w).GetZoomFactor() != zoom,
                  k.cameraMoves);
        EXPECT_FALSE(navigation(w).IsNavigating());
        EXPECT_TRUE(SameAction(w.mouseAction(), profileDefault())) << "reset on release";
    }

    // A select mode chosen in the menu stays in force after the release.
    setProfile(kNorlind);
    w.resetMouseAction();
    w.menus = 0;
    w.chosen = XKUIMouseAction(XKMA_SELECT_NODE);
    Click(w, c, Qt::RightButton);
    EXPECT_EQ(w.menus, 1);
    EXPECT_TRUE(SameAction(w.mouseAction(), XKUIMouseAction(XKMA_SELECT_NODE)));
}

TEST_F(XKMouseActionTest, WithoutAViewOnlyTheRightReleaseAsksForTheMenu)
{
    MenuCountingWidget w;
    w.resize(200, 150);
    const XKUIMouseAction before = w.mouseAction();
    w.setMouseAction(XKUIMouseAction(XKMA_ROTATE));
    EXPECT_TRUE(SameAction(w.mouseAction(), before)) << "no view, the action is kept";
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
    Click(w, QPoint(50, 50), Qt::LeftButton);
    Click(w, QPoint(50, 50), Qt::RightButton);
    SendWheel(w, QPoint(50, 50), 120);
    EXPECT_EQ(w.menus, 1);
    BKRGBImage image;
    EXPECT_FALSE(w.grabFrameBuffer(&image));
}

TEST_F(XKMouseActionTest, SelectSetsTheItemTypeAndLabelPrefix)
{
    struct Case
    {
        XKUIMouseActionType code;
        int itemType;
        const char* prefix;
    };
    const Case cases[] = {
        {XKMA_SELECT_PART, BK_PICK_ITEM_PART, ""},
        {XKMA_SELECT_NODE, BK_PICK_ITEM_NODE, "Node: "},
        {XKMA_SELECT_ELEMENT, BK_PICK_ITEM_ELEMENT, "Element: "},
    };
    viewports()->setViewportLayout(2, false);
    viewports()->viewWidget(1)->assignCase(caseID, databaseID, false);
    XKAPIViewWidget& w = drawnWidget();
    QSignalSpy selections(viewports(), &XKViewports::signalSelectionFinished);
    BKSelectionManager& selection = *frameSet(w).GetSelectionManager();
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.code);
        selections.clear();
        for (int i = 0; i < 2; ++i)
            viewports()->viewWidget(i)->setMouseAction(XKUIMouseAction(k.code));
        Click(w, centre(w));
        EXPECT_EQ(selection.GetItemType(), k.itemType);
        EXPECT_EQ(selection.GetNumItems(), 1);
        EXPECT_EQ(BKQToQString(selection.GetLabelPrefix()), k.prefix);
        ASSERT_EQ(selections.size(), 1);
        EXPECT_EQ(selections.first().at(0).toInt(), caseID);
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(SameAction(viewports()->viewWidget(i)->mouseAction(), profileDefault()))
                << "every widget returns to its default";
    }

    // A miss still finishes the select and empties the selection.
    w.setMouseAction(XKUIMouseAction(XKMA_SELECT_PART));
    selections.clear();
    Click(w, QPoint(2, 2));
    EXPECT_EQ(selections.size(), 1);
    EXPECT_EQ(selection.GetNumItems(), 0);

    // Code 3 selects by the main window's select mode.
    const int mode = window->currentSelectMouseAction().m_ePrimary;
    const Case* chosen = nullptr;
    for (const Case& k : cases)
        if (k.code == mode)
            chosen = &k;
    ASSERT_NE(chosen, nullptr);
    selections.clear();
    w.setMouseAction(XKUIMouseAction(XKMA_SELECT));
    Click(w, centre(w));
    EXPECT_EQ(selection.GetItemType(), chosen->itemType);
    EXPECT_EQ(selection.GetNumItems(), 1);
    EXPECT_EQ(selections.size(), 1);
}

TEST_F(XKMouseActionTest, MeasuringTwoPointsCreatesOneDistance)
{
    XKAPIViewWidget& w = drawnWidget();
    BKAnnotationManager& annotations = *frameSet(w).GetAnnotationManager();
    QSignalSpy done(viewports(), &XKViewports::signalAnnotationFinished);
    const QPoint c = centre(w);
    w.setMouseAction(XKUIMouseAction(XKMA_MEASURE_FIRST));

    // A miss keeps waiting for the first point.
    Click(w, QPoint(2, 2));
    EXPECT_EQ(w.mouseAction().m_ePrimary, XKMA_MEASURE_FIRST);
    Click(w, c);
    EXPECT_EQ(w.mouseAction().m_ePrimary, XKMA_MEASURE_SECOND) << "the follow-up action";
    EXPECT_EQ(annotations.GetCount(BK_ANNOTATION_DISTANCE, -1), 0);
    Click(w, QPoint(2, 2));
    EXPECT_EQ(w.mouseAction().m_ePrimary, XKMA_MEASURE_SECOND);
    Click(w, c + QPoint(20, 15));
    EXPECT_EQ(done.size(), 1);
    EXPECT_TRUE(SameAction(w.mouseAction(), profileDefault()));
    ASSERT_EQ(annotations.GetCount(BK_ANNOTATION_DISTANCE, -1), 1);
    ASSERT_EQ(annotations.GetCount(0, -1), 1);

    const auto* distance = dynamic_cast<const BKAnnotationDistance*>(annotations.GetAnnotation(0));
    ASSERT_NE(distance, nullptr);
    EXPECT_GE(distance->GetID(), 0);
    const int stateID = w.view()->GetCurrentFrame()->GetStateID();
    for (const BKAnnotationAnchor* anchor :
         {&distance->GetStartAnchor(), &distance->GetEndAnchor()})
    {
        EXPECT_EQ(anchor->GetType(), BK_PICK_ITEM_NODE) << "a node of the model part";
        EXPECT_TRUE(anchor->GetPartItem().IsValidForType(BK_PICK_ITEM_NODE));
        EXPECT_EQ(anchor->GetPartItem().key.stateID, stateID);
    }
    EXPECT_TRUE(distance->GetShowDistance() && distance->GetShowComponents() &&
                distance->GetDrawLine() && distance->GetDrawStartAndEnd() &&
                distance->GetForceDisplay());
}

TEST_F(XKMouseActionTest, HidePartAndShowAllOnAMiss)
{
    XKAPIViewWidget& w = drawnWidget();
    QSignalSpy finished(&w, &XKAPIViewWidget::signalSpecialMouseActionFinished);
    BKFrameSet& fs = frameSet(w);
    ASSERT_GT(fs.GetNumPartAttributes(), 0);
    auto anyHidden = [&]
    {
        for (int i = 0; i < fs.GetNumPartAttributes(); ++i)
            if (!fs.GetPartAttributes(i)->GetDrawAttributes().GetVisible())
                return true;
        return false;
    };
    struct Step
    {
        const char* name;
        QPoint at;
        bool hidden;
        int finished;
    };
    const Step steps[] = {
        {"a hit hides the part", centre(w), true, 1},
        {"a miss shows every part", QPoint(2, 2), false, 1},
        {"a miss with all shown changes nothing", QPoint(2, 2), false, 0},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.name);
        finished.clear();
        w.setMouseAction(XKUIMouseAction(XKMA_HIDE_PART));
        Click(w, s.at);
        EXPECT_EQ(anyHidden(), s.hidden);
        EXPECT_EQ(finished.size(), s.finished);
        EXPECT_TRUE(SameAction(w.mouseAction(), profileDefault()));
    }
}

TEST_F(XKMouseActionTest, RubberBandZoomsOnlyFromThirtyTwoPixels)
{
    XKAPIViewWidget& w = drawnWidget();
    QSignalSpy finished(&w, &XKAPIViewWidget::signalSpecialMouseActionFinished);
    struct Case
    {
        const char* name;
        QPoint extent;
        bool cancel;
        bool zooms;
    };
    const Case cases[] = {
        {"40 x 40 zooms", QPoint(40, 40), false, true},
        {"40 x 20 finishes without zooming", QPoint(40, 20), false, false},
        {"20 x 40 finishes without zooming", QPoint(-20, -40), false, false},
        {"Escape cancels", QPoint(60, 60), true, false},
    };
    const QPoint start = centre(w) - QPoint(10, 10);
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        finished.clear();
        w.setMouseAction(XKUIMouseAction(XKMA_RUBBERBAND_ZOOM));
        const float zoom = navigation(w).GetZoomFactor();
        // The band's own loop takes the move and the end once it runs; the first tick may
        // come before the band listens.
        int step = -1;
        QTimer feeder;
        feeder.setInterval(0);
        QObject::connect(&feeder, &QTimer::timeout,
                         [&]
                         {
                             if (step == 0)
                                 SendMouse(w, QEvent::MouseMove, start + k.extent, Qt::NoButton,
                                           Qt::LeftButton);
                             else if (step == 1 && k.cancel)
                             {
                                 QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                                 QCoreApplication::sendEvent(&w, &key);
                             }
                             else if (step == 1)
                                 SendMouse(w, QEvent::MouseButtonRelease, start + k.extent,
                                           Qt::LeftButton, Qt::NoButton);
                             ++step;
                         });
        feeder.start();
        SendMouse(w, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        feeder.stop();
        EXPECT_EQ(finished.size(), k.cancel ? 0 : 1);
        EXPECT_EQ(navigation(w).GetZoomFactor() != zoom, k.zooms);
        // Completed: the viewports reset the widget; cancelled: the band waits for the next.
        EXPECT_EQ(w.mouseAction().m_ePrimary,
                  k.cancel ? XKMA_RUBBERBAND_ZOOM : profileDefault().m_ePrimary);
    }
}

TEST_F(XKMouseActionTest, LookAtFliesOntoTheNormalOfThePickedPoint)
{
    XKAPIViewWidget& w = drawnWidget();
    BKNavigationHandler& handler = navigation(w);
    // An oblique camera on the block's centre.
    BKBoundingBox box;
    ASSERT_TRUE(w.view()->ComputeBoundingBox(box, false, false, false));
    const float distance = 4.0f * box.GetRadius();
    ASSERT_TRUE(handler.SetViewpoint(box.GetCenter() + BKVector(0.6f, 0.5f, 0.62f) * distance,
                                     box.GetCenter(), BKVector(0.0f, 1.0f, 0.0f)));
    w.view()->UpdateClippingAndFrustum(false, true);
    Paint(w);
    XKViewHit hit;
    BKVector eye;
    ASSERT_TRUE(w.view()->pickNearest(centre(w).x(), centre(w).y(), 2, hit));
    const BKVector point = hit.item.m_v3DCoordinate;
    ASSERT_TRUE(handler.GetEyeVrpUp(&eye, nullptr, nullptr));
    const float before = eye.GetDistance(point);

    w.setMouseAction(XKUIMouseAction(XKMA_LOOK_AT));
    Click(w, centre(w));
    BKVector newEye, newVrp;
    ASSERT_TRUE(handler.GetEyeVrpUp(&newEye, &newVrp, nullptr));
    // The camera looks at the point (the reference point it reports lies on that line).
    BKVector toPoint = point - newEye;
    BKVector forward = newVrp - newEye;
    ASSERT_TRUE(toPoint.Normalize() && forward.Normalize());
    EXPECT_NEAR(toPoint.Dot(forward), 1.0f, 1e-4f);
    EXPECT_NEAR(newEye.GetDistance(point), before, 1e-3f * distance) << "at the same distance";
    // The eye lies on an axis through the point (the block's faces are axis-aligned), on the
    // side the camera came from.
    BKVector direction = newEye - point;
    ASSERT_TRUE(direction.Normalize());
    const int axis = BKVector::GetMaxAbsAxis(direction);
    const float along[3] = {direction.x, direction.y, direction.z};
    EXPECT_NEAR(std::fabs(along[axis]), 1.0f, 1e-4f);
    EXPECT_GT(along[axis], 0.0f) << "the normal faces the eye";
    EXPECT_TRUE(SameAction(w.mouseAction(), profileDefault()));

    // A miss changes nothing and keeps the action for the next click.
    const BKMatrix4 matrix = handler.GetNavigationMatrix();
    w.setMouseAction(XKUIMouseAction(XKMA_LOOK_AT));
    Click(w, QPoint(2, 2));
    EXPECT_TRUE(handler.GetNavigationMatrix() == matrix);
    EXPECT_EQ(w.mouseAction().m_ePrimary, XKMA_LOOK_AT);
}

TEST_F(XKMouseActionTest, LookAtTakesAboutHalfASecond)
{
    struct Case
    {
        int drawTimeSum;
        int views;
        int steps;
    };
    const Case cases[] = {{0, 1, 4},  {10, 1, 50}, {100, 1, 5},
                          {50, 2, 5}, {600, 1, 1}, {5000, 3, 1}};
    for (const Case& k : cases)
        EXPECT_EQ(XKAPIViewWidget::lookAtStepCount(k.drawTimeSum, k.views), k.steps)
            << k.drawTimeSum << " ms over " << k.views;
}

TEST_F(XKMouseActionTest, RollTurnsTheUpVectorByTheSweptAngle)
{
    XKAPIViewWidget& w = drawnWidget();
    BKNavigationHandler& handler = navigation(w);
    BKVector eye, vrp, up;
    ASSERT_TRUE(handler.GetEyeVrpUp(&eye, &vrp, &up));
    const QPoint c((w.width() - 1) / 2, (w.height() - 1) / 2);
    w.setMouseAction(XKUIMouseAction(XKMA_ROLL, XKMA_ROLL, XKMA_NONE));
    // A quarter turn about the centre.
    SendMouse(w, QEvent::MouseButtonPress, c + QPoint(50, 0), Qt::LeftButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseMove, c + QPoint(0, 50), Qt::NoButton, Qt::LeftButton);
    BKVector newEye, newVrp, newUp;
    ASSERT_TRUE(handler.GetEyeVrpUp(&newEye, &newVrp, &newUp));
    EXPECT_NEAR(newUp.Dot(up), 0.0f, 1e-3f);
    EXPECT_NEAR(newEye.GetDistance(eye), 0.0f, 1e-3f * eye.GetDistance(vrp));
    // Moving over the centre itself has no direction: nothing turns.
    SendMouse(w, QEvent::MouseMove, c, Qt::NoButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseMove, c + QPoint(0, 30), Qt::NoButton, Qt::LeftButton);
    BKVector last;
    ASSERT_TRUE(handler.GetEyeVrpUp(nullptr, nullptr, &last));
    EXPECT_NEAR(last.Dot(newUp), 1.0f, 1e-3f);
    SendMouse(w, QEvent::MouseButtonRelease, c, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(SameAction(w.mouseAction(), profileDefault()));
}

TEST_F(XKMouseActionTest, RotationPointAtThePickedPoint)
{
    XKAPIViewWidget& w = drawnWidget();
    QSignalSpy finished(&w, &XKAPIViewWidget::signalSpecialMouseActionFinished);
    XKViewHit hit;
    ASSERT_TRUE(w.view()->pickNearest(centre(w).x() + 30, centre(w).y() + 20, 1, hit));
    w.setMouseAction(XKUIMouseAction(XKMA_SET_ROTATION_POINT));
    Click(w, centre(w) + QPoint(30, 20));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_LT(navigation(w).GetRotationPoint().GetDistance(hit.item.m_v3DCoordinate), 1e-4f);
}

TEST_F(XKMouseActionTest, WheelStepsByNavigationMode)
{
    XKAPIViewWidget& w = drawnWidget();
    XKView& view = *w.view();
    BKNavigationHandler& handler = navigation(w);
    const QPoint c = centre(w);
    auto eyeAfterWheel = [&](int delta)
    {
        BKVector before, after;
        handler.GetEyeVrpUp(&before, nullptr, nullptr);
        SendWheel(w, c, delta);
        handler.GetEyeVrpUp(&after, nullptr, nullptr);
        return after.GetDistance(before);
    };

    view.setNavigationMode(0);
    const float zoom = handler.GetZoomFactor();
    SendWheel(w, c, 120);
    const float zoomedIn = handler.GetZoomFactor();
    EXPECT_NE(zoomedIn, zoom);
    SendWheel(w, c, -120);
    EXPECT_NEAR(handler.GetZoomFactor(), zoom, 1e-4f * zoom) << "a notch back undoes it";
    SendWheel(w, c, 0);
    EXPECT_NEAR(handler.GetZoomFactor(), zoom, 1e-4f * zoom) << "no notch, no step";
    EXPECT_FALSE(handler.IsNavigating());

    // Walking: the step follows the zoom factor by which the walk divides, so the eye moves
    // as far at zoom 0.5 as at zoom 1.
    view.setNavigationMode(1);
    const BKMatrix4 start = handler.GetNavigationMatrix();
    handler.SetZoomFactor(1.0f);
    const float full = eyeAfterWheel(120);
    EXPECT_GT(full, 0.0f);
    handler.SetNavigationMatrix(start);
    handler.SetZoomFactor(0.5f);
    EXPECT_NEAR(eyeAfterWheel(120), full, 0.03f * full);

    view.setNavigationMode(2);
    const BKMatrix4 matrix = handler.GetNavigationMatrix();
    SendWheel(w, c, 120);
    EXPECT_TRUE(handler.GetNavigationMatrix() == matrix) << "no wheel navigation in mode 2";
}

TEST_F(XKMouseActionTest, CursorPerActionCode)
{
    // The strip with its grey made transparent, as the cursors show it.
    QImage strip = QPixmap(XKCursorStripXPM).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            if ((strip.pixel(x, y) & 0xffffff) == 0xc0c0c0)
                strip.setPixel(x, y, 0);
    struct Case
    {
        int code;
        int navigationMode;
        int cell;
        QPoint hotSpot;
    };
    const QPoint centreSpot(16, 16);
    const Case cases[] = {
        {0, 0, 5, centreSpot},      {0, 1, 4, centreSpot},      {1, 0, 3, centreSpot},
        {2, 0, 6, centreSpot},      {3, 0, 7, QPoint(10, 10)},  {4, 0, 1, QPoint(9, 9)},
        {5, 0, 12, QPoint(10, 10)}, {6, 0, 13, centreSpot},     {7, 0, 8, QPoint(10, 10)},
        {9, 0, 7, QPoint(10, 10)},  {11, 0, 9, QPoint(10, 10)}, {12, 0, 10, QPoint(10, 10)},
        {13, 0, 0, QPoint(9, 9)},   {15, 0, 0, QPoint(9, 9)},
    };
    XKAPIViewWidget& w = *widget();
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.code);
        w.view()->setNavigationMode(k.navigationMode);
        w.setMouseAction(XKUIMouseAction(XKMA_UNSET));
        w.setMouseAction(XKUIMouseAction(static_cast<XKUIMouseActionType>(k.code)));
        EXPECT_EQ(w.cursor().hotSpot(), k.hotSpot);
        // Compared premultiplied: a transparent pixel is transparent whatever colour it keeps.
        const QImage expected =
            strip.copy(k.cell * 32, 0, 32, 32).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(
            w.cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            expected);
    }
    w.view()->setNavigationMode(0);
}

TEST_F(XKMouseActionTest, GrabbedFrameBufferShowsTheDrawnPicture)
{
    XKAPIViewWidget& w = *widget();
    const BKRGBColor colour(30, 160, 90);
    w.view()->GetBackground()->SetType(BKBackground::SINGLE);
    w.view()->GetBackground()->SetColor(colour);
    QSignalSpy painted(&w, &XKAPIViewWidget::signalPainted);
    Paint(w);
    EXPECT_EQ(painted.size(), 1);
    BKRGBImage image;
    EXPECT_FALSE(w.grabFrameBuffer(nullptr));
    ASSERT_TRUE(w.grabFrameBuffer(&image));
    EXPECT_EQ(image.GetSize(), w.view()->GetViewportSize());
    EXPECT_EQ(image.GetPixel(1, 1), colour);
    EXPECT_EQ(image.GetPixel(image.GetSize().first - 2, image.GetSize().second - 2), colour);

    // A widget too small to draw its view paints the fill and reports no picture.
    w.resize(100, 300);
    painted.clear();
    Paint(w);
    EXPECT_EQ(painted.size(), 0);
}

TEST_F(XKMouseActionTest, SpinningViewsTickByTheirCount)
{
    viewports()->setViewportLayout(2, false);
    viewports()->viewWidget(1)->assignCase(caseID, databaseID, false);
    XKAPIViewWidget& w = drawnWidget();
    // A rotation drag leaves the spin step behind.
    SendMouse(w, QEvent::MouseButtonPress, centre(w), Qt::RightButton, Qt::RightButton);
    SendMouse(w, QEvent::MouseMove, centre(w) + QPoint(10, 2), Qt::NoButton, Qt::RightButton);
    SendMouse(w, QEvent::MouseMove, centre(w) + QPoint(20, 5), Qt::NoButton, Qt::RightButton);
    SendMouse(w, QEvent::MouseButtonRelease, centre(w) + QPoint(20, 5), Qt::RightButton,
              Qt::NoButton);
    const BKMatrix4 before = navigation(w).GetNavigationMatrix();
    viewports()->spinView(w.view()->GetID());
    EXPECT_TRUE(navigation(w).GetNavigationMatrix() != before) << "the first tick runs at once";
    const BKMatrix4 ticked = navigation(w).GetNavigationMatrix();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return navigation(w).GetNavigationMatrix() != ticked; }, 1000));

    // While a widget waits for a rubber band, the spin pauses.
    viewports()->viewWidget(1)->setMouseAction(XKUIMouseAction(XKMA_RUBBERBAND_ZOOM));
    QTest::qWait(150);
    const BKMatrix4 paused = navigation(w).GetNavigationMatrix();
    QTest::qWait(150);
    EXPECT_TRUE(navigation(w).GetNavigationMatrix() == paused);
    viewports()->viewWidget(1)->resetMouseAction();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return navigation(w).GetNavigationMatrix() != paused; }, 1000));

    EXPECT_EQ(viewports()->stopSpinningView(w.view()->GetID()), w.view());
    EXPECT_FALSE(w.view()->isSpinning());
    QTest::qWait(100);
    const BKMatrix4 stopped = navigation(w).GetNavigationMatrix();
    QTest::qWait(100);
    EXPECT_TRUE(navigation(w).GetNavigationMatrix() == stopped);
    EXPECT_EQ(viewports()->stopSpinningView(12345), nullptr);
}
} // namespace

TEST_F(XKMouseActionTest, OnlyARotationDragPlacesTheAutomaticRotationPoint)
{
    struct Case
    {
        const char* name;
        bool automatic;
        Qt::MouseButton button;
        bool places;
    };
    const Case cases[] = {
        {"rotation", true, Qt::RightButton, true},
        {"pan", true, Qt::LeftButton, false},
        {"rotation without the option", false, Qt::RightButton, false},
    };
    XKAPIViewWidget& w = drawnWidget();
    const QPoint c = centre(w);
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        w.view()->ResetView(false);
        Paint(w);
        w.view()->setAutomaticRotationPoint(k.automatic);
        w.resetMouseAction();
        const BKVector before = navigation(w).GetRotationPoint();
        SendMouse(w, QEvent::MouseButtonPress, c, k.button, k.button);
        SendMouse(w, QEvent::MouseMove, c + QPoint(3, 1), Qt::NoButton, k.button);
        SendMouse(w, QEvent::MouseMove, c + QPoint(6, 2), Qt::NoButton, k.button);
        SendMouse(w, QEvent::MouseButtonRelease, c + QPoint(6, 2), k.button, Qt::NoButton);
        EXPECT_EQ(navigation(w).GetRotationPoint() != before, k.places);
    }
}

TEST_F(XKMouseActionTest, AnAssignedCaseStartsWithTheProfilesDefault)
{
    XKAPIViewWidget& w = *widget();
    w.setMouseAction(XKUIMouseAction(XKMA_HIDE_PART));
    w.DeleteView();
    w.assignCase(caseID, databaseID, false);
    ASSERT_NE(w.view(), nullptr);
    EXPECT_TRUE(SameAction(w.mouseAction(), profileDefault()));
}
