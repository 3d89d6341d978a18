// The drop shadow of an off-screen view: the shadow below the model in the picture, in the
// framebuffer mode with its mean filter or, on a driver without framebuffer objects (these
// tests also run on the OpenGL 1.1 profile), in the copy mode; the quad's place for each
// shadow type and projection, and the clip planes the shadow adds to the frame set.
#include "ViewGLFixture.h"

#include "BKOClipPlane.h"
#include "BKODrawContext.h"
#include "BKODropShadow.h"
#include "BKOShaderProgram.h"

#include <GL/gl.h>

#include <cmath>

namespace
{
using kavtest::RGB;
using viewtest::Box;
using viewtest::Difference;
using viewtest::Extent;
using viewtest::ToRGB;

constexpr BKRGBColor kBackground(200, 210, 220);
constexpr int kWidth = 300;
constexpr int kHeight = 200;

void FixedDate(BKDateTime& date)
{
    date = BKDateTime{2001, 2, 3, 4, 5, 6, 7};
}

bool Darker(const RGB& a, const RGB& b)
{
    return a.r < b.r && a.g < b.g && a.b < b.b;
}

class DropShadowGL : public viewtest::ViewGL
{
protected:
    // The plate of 10 x 5 (centre (5, 2.5, 0), largest side 10) seen from the front and
    // above, z up, over a flat background without overlays.
    void ShowPlate()
    {
        OpenView(kWidth, kHeight);
        m_plate = MakePlate(10, 5);
        ASSERT_NE(m_plate, nullptr);
        HideLegends(*m_plate);
        m_view->GetBackground()->SetColor(kBackground);
        ASSERT_EQ(m_view->AddFrameSet(m_plate), 0);
        m_view->ResetView(false);
        HideOverlays();
        ASSERT_TRUE(m_view->GetNavigationHandler()->SetViewpoint(
            kCentre + BKVector(0.0f, -20.0f, 12.0f), kCentre, BKVector(0.0f, 0.0f, 1.0f)));
        m_view->UpdateClippingAndFrustum(false, true);
        m_shadow = m_view->GetViewSettings()->GetDropShadow();
        m_shadow->SetDateSource(&FixedDate);
    }
    BKDropShadowContext* Context() const { return m_shadow->GetContext(*m_view->GetDrawContext()); }
    BKVector Up() const
    {
        BKVector up = m_view->GetNavigationHandler()->GetViewpoint().m_UpVector;
        up.Normalize();
        return up;
    }
    // Height of a point above the centre along the camera's up vector.
    float Height(const BKVector& p) const { return (p - kCentre).Dot(Up()); }

    const BKVector kCentre{5.0f, 2.5f, 0.0f};
    const float kRadius = 0.5f * std::sqrt(125.0f);
    BKFrameSet* m_plate = nullptr;
    BKDropShadow* m_shadow = nullptr;
};

TEST_F(DropShadowGL, ShadowIsDarkerThanTheBackgroundBelowTheModel)
{
    ShowPlate();
    const std::vector<RGB> plain = DrawAndRead();
    const Box model = Extent(plain, ToRGB(kBackground), kWidth);
    ASSERT_FALSE(model.Empty());
    ASSERT_GT(model.y0, 40) << "room below the plate";

    m_shadow->SetShow(true);
    const std::vector<RGB> shaded = DrawAndRead();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const Box shadow = Difference(plain, shaded, kWidth);
    ASSERT_FALSE(shadow.Empty());
    EXPECT_LT(shadow.y1, model.y0) << "the shadow lies below the plate in the picture";
    int darker = 0;
    for (size_t i = 0; i < plain.size(); ++i)
    {
        if (plain[i] == shaded[i])
            continue;
        EXPECT_TRUE(Darker(shaded[i], plain[i])) << i % kWidth << "," << i / kWidth;
        darker += Darker(shaded[i], ToRGB(kBackground)) ? 1 : 0;
    }
    EXPECT_GT(darker, 500);
    // The middle of the shadow is the shadow colour blended over the background.
    const RGB middle = At(shaded, (shadow.x0 + shadow.x1) / 2, (shadow.y0 + shadow.y1) / 2);
    EXPECT_LT(middle.r, 130) << int(middle.r);

    // Framebuffer objects give the blurred 512-texel texture, the copy mode the largest power
    // of two in the viewport.
    const BKDropShadowContext* context = Context();
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context->GetTexture(), nullptr);
    const bool framebuffer = BKHasFramebufferObject(m_context.get());
    EXPECT_EQ(m_shadow->GetEffectiveMode(),
              framebuffer ? BK_DROP_SHADOW_MODE_FRAMEBUFFER : BK_DROP_SHADOW_MODE_COPY);
    EXPECT_EQ(context->HasFrameBuffer(), framebuffer);
    if (framebuffer)
    {
        EXPECT_TRUE(m_shadow->IsAlphaAvailable());
    }
    EXPECT_EQ(context->GetTexture()->GetSize(),
              framebuffer ? BKIntPair(512, 512) : BKIntPair(128, 128));
    const BKShaderProgram* program =
        m_view->GetDrawContext()->GetShaderPrograms().GetByID(BK_DROP_SHADOW_PROGRAM_ID);
    if (framebuffer && m_context->IsGLVersionAtLeast(2, 0))
    {
        ASSERT_NE(program, nullptr);
        EXPECT_TRUE(program->IsAssembled());
        EXPECT_FALSE(program->IsInUse(m_context.get()));
        EXPECT_EQ(program->GetName(), BKString(u"DropShadowShaderMeanFilter"));
        EXPECT_EQ(context->GetKernelWidth(), 13);
        BKDateTime date;
        FixedDate(date);
        EXPECT_EQ(program->GetFragmentShaderSource()->GetSource(),
                  BKDropShadow::GenerateMeanFilterSource(13, 1.0f / 512.0f, date));
    }
    else
    {
        EXPECT_EQ(program, nullptr);
    }

    // Off again: no shadow, and the next shadowless render gives the resources back.
    m_shadow->SetShow(false);
    EXPECT_EQ(DrawAndRead(), plain);
    EXPECT_FALSE(m_shadow->Render(*m_view));
    EXPECT_EQ(Context()->GetTexture(), nullptr);
    EXPECT_TRUE(BKIsUndefinedVector(m_shadow->GetShadowQuadCorner(0)));
}

TEST_F(DropShadowGL, QuadOfEachTypeAndProjection)
{
    ShowPlate();
    m_shadow->SetShow(true);
    const float side = 10.0f;
    struct Case
    {
        const char* name;
        int type;
        float fixedDistance;
        bool perspective;
        // Heights of the near and the far edge above the centre.
        float nearHeight, farHeight;
    } cases[] = {
        {"bottom", BKDropShadow::BOTTOM, FLT_MAX, true, -kRadius, -kRadius},
        {"bottom ignores the fixed distance", BKDropShadow::BOTTOM, 2.0f, true, -kRadius, -kRadius},
        {"bottom in parallel projection", BKDropShadow::BOTTOM, FLT_MAX, false,
         -kRadius - 0.15f * side, -kRadius + 0.15f * side},
        // The rotation point is the centre: the plane lies the distance below it.
        {"below the model", BKDropShadow::BELOW_MODEL, FLT_MAX, true, -kRadius, -kRadius},
        {"below the model, fixed", BKDropShadow::BELOW_MODEL, 2.0f, true, -2.0f, -2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_shadow->SetShadowType(c.type);
        m_shadow->SetFixedDistance(c.fixedDistance);
        m_view->SetPerspective(c.perspective, false);
        ASSERT_TRUE(m_shadow->Render(*m_view));
        BKVector q[4];
        for (int k = 0; k < 4; ++k)
            q[k] = m_shadow->GetShadowQuadCorner(k);
        EXPECT_NEAR(Height(q[0]), c.nearHeight, 1e-3f);
        EXPECT_NEAR(Height(q[1]), c.nearHeight, 1e-3f);
        EXPECT_NEAR(Height(q[2]), c.farHeight, 1e-3f);
        EXPECT_NEAR(Height(q[3]), c.farHeight, 1e-3f);
        // The quad is the silhouette's square grown by 1 / 0.75, with the view's aspect.
        const float h = kRadius / 0.75f;
        EXPECT_NEAR(q[0].GetDistance(q[1]), 2.0f * h * kWidth / kHeight, 1e-3f);
        EXPECT_NEAR((q[3] - q[0]).GetLength(),
                    c.perspective ? 2.0f * h : std::hypot(2.0f * h, 0.3f * side), 1e-3f);
    }
}

TEST_F(DropShadowGL, ClipPlanesOfTheModelAndTheSilhouettes)
{
    ShowPlate();
    BKClipPlaneManager& planes = *m_plate->GetClipPlaneManager();
    m_shadow->SetShow(true);
    const std::vector<RGB> whole = DrawAndRead();
    // The silhouettes' plane is gone again after each pass.
    EXPECT_EQ(planes.GetNumClipPlanes(), 0);
    EXPECT_EQ(Context()->GetClipPlaneID(BK_DROP_SHADOW_SHADOW_MODEL_PLANE), -1);

    m_shadow->SetClipModel(true);
    DrawAndRead();
    ASSERT_EQ(planes.GetNumClipPlanes(), 1);
    const BKClipPlane* plane = planes.GetClipPlaneAt(0);
    EXPECT_EQ(plane->GetID(), Context()->GetClipPlaneID(BK_DROP_SHADOW_MODEL_PLANE));
    EXPECT_TRUE(plane->IsEnabled());
    // The plane runs through the quad and keeps the side above it.
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(plane->GetPlane().GetDistance(m_shadow->GetShadowQuadCorner(k)), 0.0f, 1e-3f);
    EXPECT_GT(plane->GetPlane().Evaluate(kCentre), 0.0f);
    // The whole plate lies above the plane.
    EXPECT_EQ(DrawAndRead(), whole);
    for (int i = 0; i < BKGetMaxClipPlanes(); ++i)
        EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0 + i)) << i;

    // A plane through the rotation point, the plate's centre, cuts away its near half.
    const Box plate = Extent(whole, ToRGB(kBackground), kWidth);
    m_shadow->SetShadowType(BKDropShadow::BELOW_MODEL);
    m_shadow->SetFixedDistance(0.0f);
    DrawAndRead();
    const std::vector<RGB> cut = DrawAndRead();
    const int x = (plate.x0 + plate.x1) / 2;
    EXPECT_NE(At(whole, x, plate.y1 - 2), ToRGB(kBackground));
    EXPECT_EQ(At(cut, x, plate.y1 - 2), At(whole, x, plate.y1 - 2)) << "the far edge stays";
    for (int y : {plate.y0 + 1, plate.y0 + (plate.y1 - plate.y0) / 4})
        EXPECT_EQ(At(cut, x, y), ToRGB(kBackground)) << y;

    m_shadow->SetClipModel(false);
    EXPECT_EQ(planes.GetNumClipPlanes(), 0);
    m_shadow->SetClipModel(true);
    DrawAndRead();
    EXPECT_EQ(planes.GetNumClipPlanes(), 1);
    m_shadow->SetShow(false);
    EXPECT_EQ(planes.GetNumClipPlanes(), 0);
}
} // namespace
