// Annotations drawn and picked off screen. The scene is seen from z = 100 down the z axis
// through an orthographic box of 16 units over 256 pixels (16 pixels a unit, the origin at
// the centre), so that a point's pick radius is 100 times its factor.
#include "../frames/AnnotationFixture.h"

#include "BKOAnnotation.h"
#include "BKOAnnotationManager.h"
#include "BKODrawContext.h"
#include "BKOExportableView.h"
#include "BKOLabel.h"
#include "BKORenderContextWin.h"
#include "BKOSelection.h"
#include "GLPixels.h"
#include "PBufferScene.h"
#include "TestSupport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

using annotationtest::Anchor;
using annotationtest::Item;
using annotationtest::PointAnchor;

namespace
{
constexpr int kSize = 256;

// The view a pick request names: it lends the test's draw context.
class PickView : public BKExportableView
{
public:
    explicit PickView(BKDrawContext& dc) : m_dc(dc) {}
    BKDrawContext* GetDrawContext() override { return &m_dc; }
    BKIntPair GetViewportSize() const override { return BKIntPair(kSize, kSize); }
    void SetViewport(int, int, int, int) override {}
    BKRenderContext* SetRenderContext(BKRenderContext*) override { return nullptr; }
    bool Draw(bool, bool) override { return false; }
    unsigned int UpdateStamp() override { return 0; }
    void ResetFlipbookAnimation() override {}
    BKRGBColor GetBackgroundColor() const override { return BKRGBColor(0, 0, 0); }
    BKRGBColor GetTextColor() const override { return BKRGBColor(255, 255, 255); }

private:
    BKDrawContext& m_dc;
};

class AnnotationDrawGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
            GTEST_SKIP() << "no surfaceless EGL display with p-buffer configs";
        ASSERT_TRUE(
            kavtest::MakePBufferScene(m_context, m_dc, kSize, BKFloatRect(-8, -8, 8, 8), false));
        m_dc.SetSceneExtent(16.0f);
        m_dc.SetZoomFactor(1.0f);
        glDisable(GL_DITHER);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_frameSet = annotationtest::MakeStackFrameSet(false);
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        BKRefCountClass::Release(m_frameSet);
        m_dc.DetachRenderContext();
        BKReleaseCurrentRenderContext();
    }
    BKFeatureFrameAdapter Frame() const { return BKFeatureFrameAdapter(*m_frameSet->GetFrame(0)); }
    // The texts of the labels the annotations added, in order.
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> texts;
        const BKLabelDrawer* drawer = m_dc.GetLabelDrawer();
        for (int i = 0; drawer && i < drawer->GetNumLabels(); ++i)
            texts.push_back(kavtest::U8(drawer->GetLabel(i)->m_text));
        return texts;
    }
    // The pixel of the world point (x, y) in the plane z = 0.
    static kavtest::RGB At(float x, float y)
    {
        const int px = static_cast<int>((x + 8.0f) * 16.0f);
        const int py = static_cast<int>((y + 8.0f) * 16.0f);
        return kavtest::ReadRGBPixels(kSize, kSize)[py * kSize + px];
    }

    BKRenderContextWin m_context;
    BKDrawContext m_dc;
    BKFrameSet* m_frameSet = nullptr;
};

// A 3-4-5 triangle's right angle, in radians for a new angle and in degrees when asked.
TEST_F(AnnotationDrawGL, AngleLabelsReadTheAngle)
{
    BKAnnotationAngle angle;
    angle.SetStartAnchor(PointAnchor({3, 0, 0}));
    angle.SetCenterAnchor(PointAnchor({0, 0, 0}));
    angle.SetEndAnchor(PointAnchor({0, 4, 0}));
    angle.Draw(m_dc, Frame());
    angle.SetShowInDegrees(true);
    angle.SetPrefix(BKString(u"a = "));
    angle.Draw(m_dc, Frame());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"1.571", "a = 90.000"}));
    // Along the bisector at a third of the shorter leg.
    const BKVector at = m_dc.GetLabelDrawer()->GetLabel(1)->m_position;
    EXPECT_NEAR(at.GetLength(), 3 * 0.3333f, 1e-3f);
    EXPECT_NEAR(at.x, at.y, 1e-4f);
}

// Forced on display, an angle's legs and arc show through the model it lies on: hidden by
// a square in front of them otherwise.
TEST_F(AnnotationDrawGL, ForcedAngleShowsItsArcThroughTheModel)
{
    BKAnnotationAngle angle;
    angle.SetStartAnchor(PointAnchor({4, 0, 0}));
    angle.SetCenterAnchor(PointAnchor({0, 0, 0}));
    angle.SetEndAnchor(PointAnchor({0, 4, 0}));
    angle.SetArcPosition(50);
    angle.SetDrawLine(false);
    const auto magenta = [&](bool forced)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_dc.SetDepthTest(true);
        m_dc.SetDepthMask(true);
        glColor3ub(0, 0, 255);
        glRectf(-1, -1, 6, 6);
        glTranslatef(0, 0, -0.5f);
        angle.SetForceDisplay(forced);
        angle.Draw(m_dc, Frame());
        glTranslatef(0, 0, 0.5f);
        int n = 0;
        for (const kavtest::RGB& p : kavtest::ReadRGBPixels(kSize, kSize))
            n += p == kavtest::RGB{255, 0, 255} ? 1 : 0;
        return n;
    };
    EXPECT_EQ(magenta(false), 0);
    // A quarter circle of radius 2 (32 pixels), stippled: some 25 pixels at least.
    EXPECT_GT(magenta(true), 20);
    angle.SetDrawLine(true);
    EXPECT_GT(magenta(true), 20) << "after the legs as well";
}

// Notes, distances and lines add their labels; the manager draws the visible ones in order.
TEST_F(AnnotationDrawGL, ManagerDrawsTheVisibleAnnotationsLabels)
{
    BKAnnotationManager& manager = *m_frameSet->GetAnnotationManager();
    auto* note = new BKAnnotationNote;
    note->SetText(BKString(u"Corner"));
    note->SetAnchor(Anchor(BK_PICK_ITEM_NODE, Item(10)));
    auto* distance = new BKAnnotationDistance;
    // The element anchor is measured at the element's centre.
    distance->SetStartAnchor(Anchor(BK_PICK_ITEM_ELEMENT, Item(1)));
    distance->SetEndAnchor(PointAnchor({0.5f, 0.5f, -2.5f}));
    distance->SetShowComponents(false);
    distance->SetPrefix(BKString(u"d = "));
    auto* hidden = new BKAnnotationNote;
    hidden->SetText(BKString(u"Hidden"));
    hidden->SetAnchor(PointAnchor({0, 0, 0}));
    hidden->SetVisible(false);
    auto* line = new BKAnnotationLine;
    line->SetText(BKString(u"Gap"));
    line->SetStartAnchor(PointAnchor({-2, 0, 0}));
    line->SetEndAnchor(PointAnchor({2, 0, 0}));
    auto* undefined = new BKAnnotationNote;
    undefined->SetText(BKString(u"Nowhere"));
    undefined->SetAnchor(Anchor(BK_PICK_ITEM_NODE, Item(40)));
    for (BKAnnotation* a :
         std::initializer_list<BKAnnotation*>{note, distance, hidden, line, undefined})
        ASSERT_GE(manager.Add(a), 0);
    manager.Draw(m_dc, Frame());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Corner", "d = 4", "Gap"}));
    EXPECT_TRUE(m_dc.GetLabelDrawer()->GetLabel(0)->m_position.IsEqual(BKVector(1, 1, 2)));
    EXPECT_TRUE(
        m_dc.GetLabelDrawer()->GetLabel(1)->m_position.IsEqual(BKVector(0.5f, 0.5f, -0.5f)));
    // The line itself is magenta whatever its label looks like.
    EXPECT_EQ(At(1.0f, 0.0f), (kavtest::RGB{255, 0, 255}));

    // Shown again, the hidden note is drawn next time.
    m_dc.ClearLabels();
    hidden->SetVisible(true);
    manager.Draw(m_dc, Frame());
    EXPECT_EQ(Labels().size(), 4u);
}

// The frame set draws its annotations after the frame: a note's box in the label style's
// background colour at the note's anchor.
TEST_F(AnnotationDrawGL, NoteBoxShowsAtItsAnchor)
{
    auto* note = new BKAnnotationNote;
    note->SetText(BKString(u"          "));
    note->SetAnchor(PointAnchor({-2, -3, 0}));
    ASSERT_GE(m_frameSet->GetAnnotationManager()->Add(note), 0);
    class Settings : public BKPartViewSettings
    {
    public:
        int GetPartDrawStyle() const override { return 7; }
    } plain;
    BKFrameReference reference(0, 0);
    BKFrameDrawRequest request;
    request.currentFrame = &reference;
    request.viewSettings = &plain;
    request.showLegends = false;
    m_frameSet->PrepareFrame(reference);
    ASSERT_TRUE(m_frameSet->Draw(m_dc, nullptr, request, true, true));
    // Two pixels right of and above the anchor: inside the box, clear of its border, its
    // anchor point and its text.
    const std::vector<kavtest::RGB> image = kavtest::ReadRGBPixels(kSize, kSize);
    const int x = static_cast<int>((-2.0f + 8.0f) * 16.0f) + 2;
    const int y = static_cast<int>((-3.0f + 8.0f) * 16.0f) + 2;
    EXPECT_EQ(image[y * kSize + x], (kavtest::RGB{255, 255, 204}));
}

// Picks: a sphere of 0.009 of the view around a note's anchor, a capsule of 0.01 around a
// distance or line, and for an angle around the chord from its start to its end.
TEST_F(AnnotationDrawGL, PicksWithTheirRadii)
{
    PickView view(m_dc);
    BKAnnotationNote note;
    note.SetAnchor(PointAnchor({0, 0, 0}));
    BKAnnotationDistance distance;
    distance.SetStartAnchor(PointAnchor({-5, 0, 0}));
    distance.SetEndAnchor(PointAnchor({5, 0, 0}));
    BKAnnotationLine line;
    line.SetStartAnchor(PointAnchor({-5, 0, 0}));
    line.SetEndAnchor(PointAnchor({5, 0, 0}));
    BKAnnotationAngle angle;
    angle.SetStartAnchor(PointAnchor({3, 0, 0}));
    angle.SetCenterAnchor(PointAnchor({0, 0, 0}));
    angle.SetEndAnchor(PointAnchor({0, 4, 0}));
    struct Case
    {
        const BKAnnotation* annotation;
        float x, y;
        bool hit;
    };
    // Radii 0.9 for the note and 1 for the segments, 100 units from the eye.
    const Case cases[] = {
        {&note, 0.85f, 0, true},      {&note, 0, -0.95f, false},   {&distance, 3, 0.95f, true},
        {&distance, 3, 1.05f, false}, {&distance, 5.5f, 0, false}, {&line, -4, -0.9f, true},
        {&angle, 1.5f, 2, true},      {&angle, 0, 0, false},       {&angle, 1.5f, 0, false},
    };
    const BKVector eye(0, 0, 100);
    for (const Case& c : cases)
    {
        BKAnnotationPickRequest request;
        request.origin = BKVector(c.x, c.y, 100);
        request.direction = BKVector(0, 0, -1);
        request.view = &view;
        int item = 0;
        BKVector hit;
        float distanceOut = 0;
        const bool picked = c.annotation->Pick(eye, Frame(), request, item, hit, distanceOut);
        EXPECT_EQ(picked, c.hit) << c.annotation->GetType() << " at " << c.x << ", " << c.y;
        EXPECT_EQ(item, -1);
        if (picked)
            EXPECT_NEAR(distanceOut, 100.0f, 1.0f);
        else
            EXPECT_EQ(distanceOut, 1e30f);
        // Without a view nothing is picked.
        request.view = nullptr;
        EXPECT_FALSE(c.annotation->Pick(eye, Frame(), request, item, hit, distanceOut));
    }
}
} // namespace
