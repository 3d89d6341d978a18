// A frame set drawn off screen: an opaque part behind two transparent ones of alpha 128
// listed in the wrong depth order. Transparent polygons are blended without depth writes, so
// the centre pixel shows the order they were drawn in: the nearest last when opaque parts
// come first and the sorted pass draws far to near. Draws given up midway must leave
// blending and depth writes as they found them.
#include "../foundation/TimingTraces.h"
#include "../frames/FrameFixture.h"

#include "BKOClipPlane.h"
#include "BKOColorLegend.h"
#include "BKOColorLegendHandler.h"
#include "BKODisplayList.h"
#include "BKODrawContext.h"
#include "BKOLabel.h"
#include "BKOMirrorHandler.h"
#include "BKORenderContextWin.h"
#include "GLPixels.h"
#include "PBufferScene.h"
#include "TextGLFixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int kSize = 256;
// Green, then blue at half alpha, then red at half alpha over it: the sorted order. The
// fast path draws in list order, red before blue.
constexpr kavtest::RGB kSorted{128, 63, 64};
constexpr kavtest::RGB kListOrder{64, 63, 128};

class ViewSettings : public BKPartViewSettings
{
public:
    int GetPartDrawStyle() const override { return 7; }
    bool GetFastSingleFrame() const override { return m_bFastSingleFrame; }
    bool m_bFastSingleFrame = false;
};

// Input waits from the call after the given number on.
class InputAfter : public BKFrameInputCheck
{
public:
    explicit InputAfter(int calls) : m_iCalls(calls) {}
    bool IsInputPending() override { return ++m_iAsked > m_iCalls; }
    int m_iCalls;
    int m_iAsked = 0;
};

class FrameSetDrawGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
            GTEST_SKIP() << "no surfaceless EGL display with p-buffer configs";
        ASSERT_TRUE(
            kavtest::MakePBufferScene(m_context, m_dc, kSize, BKFloatRect(-8, -8, 8, 8), false));
        glDisable(GL_DITHER);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        // Opaque green far behind, then red near and blue between them.
        m_frameSet = frametest::MakeSquareFrameSet({{6, -10, 0, false, {0, 255, 0}},
                                                    {4, 5, 0, true, {255, 0, 0}},
                                                    {4, 0, 0, true, {0, 0, 255}}});
        m_frameSet->SetID(5);
        ASSERT_TRUE(m_dc.AddFrameSetDisplayLists(5));
        ASSERT_TRUE(m_dc.SetCurrentFrameSetDisplayLists(5));
        m_request.currentFrame = &m_reference;
        m_request.viewSettings = &m_settings;
        m_frameSet->PrepareFrame(m_reference);
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        BKRefCountClass::Release(m_frameSet);
        m_dc.RemoveAllFrameSetDisplayLists(true);
        m_dc.DetachRenderContext();
        BKReleaseCurrentRenderContext();
    }

    static kavtest::RGB Centre()
    {
        return kavtest::ReadRGBPixels(kSize, kSize)[(kSize / 2) * kSize + kSize / 2];
    }
    // The pixel showing the world point (x, y) of the plane z = 0 (16 pixels a unit).
    static kavtest::RGB At(float x, float y)
    {
        const int px = static_cast<int>((x + 8.0f) * 16.0f);
        const int py = static_cast<int>((y + 8.0f) * 16.0f);
        return kavtest::ReadRGBPixels(kSize, kSize)[py * kSize + px];
    }
    // Replaces the frame set by one of opaque squares, square i moved by offsets[i].
    void UseSquares(const std::vector<frametest::SquareSpec>& squares,
                    const std::vector<BKVector>& offsets)
    {
        BKRefCountClass::Release(m_frameSet);
        m_frameSet = frametest::MakeSquareFrameSet(squares);
        m_frameSet->SetID(5);
        for (size_t i = 0; i < offsets.size(); ++i)
        {
            BKMatrix4 shift;
            shift.PreTranslate(offsets[i]);
            ASSERT_TRUE(m_frameSet->GetPartAttributes(static_cast<int>(i))->SetMatrix(&shift));
            m_frameSet->GetFrame(0)
                ->GetPart(static_cast<int>(i))
                ->UpdateBoundingBoxes(true, true, true);
        }
        m_frameSet->PrepareFrame(m_reference);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    static GLint Integer(GLenum name)
    {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    }
    static bool BlendingOff() { return glIsEnabled(GL_BLEND) == GL_FALSE; }
    static bool DepthWrites()
    {
        GLboolean mask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        return mask == GL_TRUE;
    }

    BKRenderContextWin m_context;
    BKDrawContext m_dc;
    BKFrameSet* m_frameSet = nullptr;
    ViewSettings m_settings;
    BKFrameReference m_reference{0, 0};
    BKFrameDrawRequest m_request;
};

TEST_F(FrameSetDrawGL, OpaquePartsFirstThenTransparencyFarToNear)
{
    for (bool fast : {false, true})
    {
        SCOPED_TRACE(fast);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_request.fastTransparent = fast;
        ASSERT_TRUE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
        // The fast path draws the transparent parts in list order, red then blue.
        EXPECT_EQ(Centre(), fast ? kListOrder : kSorted);
        EXPECT_EQ(kavtest::ReadRGBPixels(kSize, kSize)[(kSize / 2) * kSize + kSize / 2 + 80],
                  (kavtest::RGB{0, 255, 0}))
            << "the opaque part around the transparent ones";
        EXPECT_TRUE(BlendingOff());
        EXPECT_TRUE(DepthWrites());
        // Outside the squares nothing is drawn.
        EXPECT_EQ(kavtest::ReadRGBPixels(kSize, kSize)[1], (kavtest::RGB{0, 0, 0}));
    }
}

// With timing traces on, the sorted path marks its steps in order; the fast path has none.
TEST_F(FrameSetDrawGL, TheSortedPathTracesItsSteps)
{
    kavtest::TimingTraces traces;
    ASSERT_TRUE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
    EXPECT_EQ(traces.Steps("SortAndDrawSortedPolygons"),
              (std::vector<std::string>{"0: SortAndDrawSortedPolygons: Count polys",
                                        "1: SortAndDrawSortedPolygons: ComputePolygonDrawOrder"}));
    EXPECT_EQ(traces.Steps("ComputeSortedPolyDrawOrder"),
              (std::vector<std::string>{"0: ComputeSortedPolyDrawOrder: Comp dist:",
                                        "1: ComputeSortedPolyDrawOrder: Sort time:",
                                        "2: ComputeSortedPolyDrawOrder: Reorder time:",
                                        "3: ComputeSortedPolyDrawOrder: Total"}));
    traces.Clear();
    m_request.fastTransparent = true;
    ASSERT_TRUE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
    EXPECT_TRUE(traces.Steps("SortAndDrawSortedPolygons").empty());
    EXPECT_TRUE(traces.Steps("ComputeSortedPolyDrawOrder").empty());
}

TEST_F(FrameSetDrawGL, DrawGivenUpMidwayRestoresTheState)
{
    struct Case
    {
        bool fast;
        int callsBeforeInput;
    };
    // In the opaque list, and inside the blended pass of the fast path.
    const Case cases[] = {{false, 0}, {true, 1}, {false, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.callsBeforeInput);
        InputAfter input(c.callsBeforeInput);
        m_request.fastTransparent = c.fast;
        m_request.inputCheck = &input;
        // A strict draw may be abandoned.
        EXPECT_FALSE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
        EXPECT_TRUE(BlendingOff());
        EXPECT_TRUE(DepthWrites());
        EXPECT_EQ(Integer(GL_FRONT_FACE), GL_CCW);
    }
    EXPECT_TRUE(m_frameSet->Draw(m_dc, nullptr, m_request, true, false))
        << "a draw that is not strict does not ask for input";
}

TEST_F(FrameSetDrawGL, MirroredDrawGivenUpAnywhereRestoresWindingAndMatrices)
{
    // Four copies, two of them reflected and drawn with clockwise front faces.
    BKMirrorHandler& mirror = *m_frameSet->GetMirrorHandler();
    mirror.SetEnabled(true);
    mirror.SetNumPasses(1);
    mirror.SetMasterPlane(BKPlane(0, 1, 0, -3));
    InputAfter never(1 << 30);
    m_request.inputCheck = &never;
    ASSERT_TRUE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
    ASSERT_GT(never.m_iAsked, 4) << "asked in every copy";
    for (int k = 0; k < never.m_iAsked; ++k)
    {
        SCOPED_TRACE(k);
        InputAfter input(k);
        m_request.inputCheck = &input;
        EXPECT_FALSE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
        EXPECT_EQ(Integer(GL_FRONT_FACE), GL_CCW);
        EXPECT_EQ(Integer(GL_MODELVIEW_STACK_DEPTH), 1);
        EXPECT_TRUE(BlendingOff());
        EXPECT_TRUE(DepthWrites());
    }
}

TEST_F(FrameSetDrawGL, PartLegendIsPlacedInTheLeftColumn)
{
    kavtest::PinMenuFont();
    BKColorLegend* legend = m_frameSet->CreateColorLegend();
    legend->SetLegendType(BK_LEGEND_TYPE_PARTS);
    legend->SetResultID(BKIntPair(-1, -1));
    ASSERT_TRUE(legend->SetNumLevels(3, true));
    ASSERT_TRUE(legend->UpdateColors());
    ASSERT_GE(m_frameSet->GetColorLegendHandler()->AddLegend(legend), 0);
    BKFloatRect rect;
    ASSERT_TRUE(m_frameSet->ComputeLegendLayout(BKIntPair(kSize, kSize), 0, 1, rect, nullptr));
    const int x = static_cast<int>((rect.x0 + rect.x1) / 2);
    const int y = static_cast<int>((rect.y0 + rect.y1) / 2);
    auto lit = [&]()
    {
        const kavtest::RGB c = kavtest::ReadRGBPixels(kSize, kSize)[y * kSize + x];
        return c.r + c.g + c.b > 0;
    };
    ASSERT_TRUE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
    EXPECT_FALSE(lit()) << "legends skipped";
    ASSERT_TRUE(m_frameSet->Draw(m_dc, nullptr, m_request, false, true));
    EXPECT_TRUE(lit());
    EXPECT_TRUE(BlendingOff());
}

TEST_F(FrameSetDrawGL, MirrorCopiesAreDrawnWhereTheyBelong)
{
    UseSquares({{1, 0, 0, false, {255, 0, 0}}}, {BKVector(4, 0, 0)});
    BKMirrorHandler& mirror = *m_frameSet->GetMirrorHandler();
    mirror.SetEnabled(true);
    mirror.SetNumPasses(1);
    mirror.SetMasterPlane(BKPlane(0, 1, 0, -3));
    ASSERT_TRUE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
    const kavtest::RGB red{255, 0, 0};
    const kavtest::RGB black{0, 0, 0};
    // The part, its image in x = 0, and both reflected through y = 3.
    EXPECT_EQ(At(4.1f, 0.1f), red);
    EXPECT_EQ(At(-4.1f, 0.1f), red);
    EXPECT_EQ(At(4.1f, 6.1f), red);
    EXPECT_EQ(At(-4.1f, 6.1f), red);
    EXPECT_EQ(At(0.1f, 0.1f), black);
    EXPECT_EQ(At(0.1f, 3.1f), black);
    EXPECT_EQ(Integer(GL_FRONT_FACE), GL_CCW);
    EXPECT_EQ(Integer(GL_MODELVIEW_STACK_DEPTH), 1);
}

TEST_F(FrameSetDrawGL, ClipPlanesCutEveryCopyAndAreSwitchedOff)
{
    UseSquares({{2, 0, 0, false, {0, 255, 0}}}, {BKVector(4, 0, 0)});
    BKClipPlaneManager& clip = *m_frameSet->GetClipPlaneManager();
    ASSERT_EQ(clip.AddClipPlane(-1), 0);
    clip.GetClipPlaneAt(0)->SetPlane(BKPlane(-1, 0, 0, 4)); // keeps x <= 4
    ASSERT_EQ(clip.AddClipPlane(-1), 1);
    clip.GetClipPlaneAt(1)->SetEnabled(false);
    BKMirrorHandler& mirror = *m_frameSet->GetMirrorHandler();
    mirror.SetEnabled(true);
    mirror.SetNumPasses(1);
    ASSERT_TRUE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
    const kavtest::RGB green{0, 255, 0};
    const kavtest::RGB black{0, 0, 0};
    EXPECT_EQ(At(3.1f, 0.1f), green);
    EXPECT_EQ(At(4.9f, 0.1f), black);
    // The mirrored copy is clipped by the mirrored plane: x >= -4 is kept.
    EXPECT_EQ(At(-3.1f, 0.1f), green);
    EXPECT_EQ(At(-4.9f, 0.1f), black);
    EXPECT_EQ(glIsEnabled(GL_CLIP_PLANE0), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_CLIP_PLANE1), GL_FALSE);
}

TEST_F(FrameSetDrawGL, BoundingBoxIsDrawnInItsColour)
{
    UseSquares({{1, 0, 0, false, {255, 0, 0}}}, {});
    BKFrameSetAttributes& attributes = *m_frameSet->GetFrameSetAttributes();
    attributes.m_bShowBoundingBox = true;
    attributes.m_cBoundingBoxColor = BKRGBColor(255, 255, 0);
    ASSERT_TRUE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
    const std::vector<kavtest::RGB> pixels = kavtest::ReadRGBPixels(kSize, kSize);
    int yellow = 0;
    for (int x = 140; x < 150; ++x)
        yellow += pixels[(kSize / 2) * kSize + x] == kavtest::RGB{255, 255, 0};
    EXPECT_GE(yellow, 1) << "the right edge of the box";
    EXPECT_EQ(Centre(), (kavtest::RGB{255, 0, 0}));
}

TEST_F(FrameSetDrawGL, CullingAndLevelsOfDetail)
{
    // A part in view, one far to the side, one in view with a coarser companion.
    UseSquares({{1, 0, 0, false, {255, 0, 0}},
                {1, 0, 0, false, {0, 255, 0}},
                {1, 0, 0, false, {0, 0, 255}}},
               {BKVector(0, 0, 0), BKVector(2000, 0, 0), BKVector(-3, 0, 0)});
    BKFrame& frame = *m_frameSet->GetFrame(0);
    auto* lod = new BKPartLOD;
    lod->SetPartIFS(frame.GetPart(2)->GetPartIFS());
    lod->SetDistance(50.0f);
    ASSERT_TRUE(frame.GetPart(2)->AddLODPart(lod));

    BKIntArray levels(0, 0, 0);
    ASSERT_TRUE(frame.CullByViewFrustum(m_dc, levels));
    EXPECT_EQ(levels[0], 0);
    EXPECT_EQ(levels[1], -1);
    EXPECT_EQ(levels[2], 0);
    ASSERT_TRUE(frame.SelectPartLODs(m_dc, levels));
    EXPECT_EQ(levels[1], -1);
    EXPECT_EQ(levels[2], 1) << "the eye is 100 away, beyond the switch distance";
    lod->SetDistance(150.0f);
    ASSERT_TRUE(frame.SelectPartLODs(m_dc, levels));
    EXPECT_EQ(levels[2], 0);

    struct Case
    {
        float minDistance;
        float maxDistance;
        int level;
    };
    const float none = 3.4028235e38f;
    const Case cases[] = {{none, 50.0f, -1},
                          {50.0f, none, 0},
                          {150.0f, none, -1},
                          {none, 100.0f, 0},
                          {none, none, 0}};
    BKFrameDrawRequest request = m_request;
    request.distanceCulling = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.minDistance << " " << c.maxDistance);
        BKPartDrawAttributes& d = m_frameSet->GetPartAttributes(0)->GetDrawAttributes();
        d.SetMinVisibleDistance(c.minDistance);
        d.SetMaxVisibleDistance(c.maxDistance);
        BKIntArray distanceLevels(0, 0, 0);
        ASSERT_TRUE(frame.CullByDistanceAndPixelSize(m_dc, request, distanceLevels));
        EXPECT_EQ(distanceLevels[0], c.level);
    }

    // A culled part is not drawn; the frustum test keeps the others.
    m_request.frustumCulling = true;
    ASSERT_TRUE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
    EXPECT_EQ(Centre(), (kavtest::RGB{255, 0, 0}));
    EXPECT_EQ(At(-3.1f, 0.1f), (kavtest::RGB{0, 0, 255}));
}

TEST_F(FrameSetDrawGL, PartBuffersLiveWhileOneFrameIsShown)
{
    ASSERT_TRUE(m_frameSet->PrepareContextObject(m_dc));
    BKFrameSetCtxObj* buffers = m_dc.GetFrameSetCtxObj(5);
    ASSERT_NE(buffers, nullptr);
    EXPECT_EQ(buffers->GetNumPartCtxObjs(), 3);
    ASSERT_TRUE(m_frameSet->PrepareContextObject(m_dc));
    EXPECT_EQ(m_dc.GetNumFrameSetCtxObjs(), 1) << "made once";

    m_settings.m_bFastSingleFrame = true;
    ASSERT_TRUE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
    EXPECT_TRUE(buffers->IsUseVBOs());
    EXPECT_EQ(buffers->GetStamp(), m_frameSet->GetDisplayChangeCount());
    EXPECT_EQ(buffers->GetFrameIndex(), 0);
    EXPECT_EQ(Centre(), kSorted) << "the same picture from the buffers";

    m_frameSet->IncrementDisplayChangeCount();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ASSERT_TRUE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
    EXPECT_EQ(buffers->GetStamp(), m_frameSet->GetDisplayChangeCount());
    EXPECT_EQ(Centre(), kSorted);

    // An animation through two frames releases them.
    ASSERT_TRUE(m_frameSet->SetNumFrames(2));
    m_frameSet->SetFrame(1, m_frameSet->GetFrame(0)->Clone());
    m_request.animationRunning = true;
    ASSERT_TRUE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
    EXPECT_FALSE(buffers->IsUseVBOs());
    EXPECT_EQ(buffers->GetStamp(), -1);
    EXPECT_EQ(buffers->GetFrameIndex(), -1);
}

TEST_F(FrameSetDrawGL, DisplayListsAreRebuiltWhenTheirSourcesChange)
{
    ASSERT_TRUE(m_frameSet->PrepareDisplayLists(m_dc, false));
    BKFrameSetDisplayLists* lists = m_dc.GetCurrentFrameSetDisplayLists();
    ASSERT_NE(lists, nullptr);
    ASSERT_EQ(lists->GetFrameSetID(), 5);
    BKDisplayListArray& materials = lists->m_MaterialLists;
    ASSERT_EQ(materials.GetNumLists(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NE(materials.GetListName(i), 0u);
        EXPECT_EQ(materials.GetListValidity(i),
                  m_frameSet->GetPartAttributes(i)->GetMaterialChangeCount());
    }
    const unsigned int firstName = materials.GetListName(0);
    BKFrameSetPartAttributes& record = *m_frameSet->GetPartAttributes(1);
    const float yellow[3] = {1, 1, 0};
    ASSERT_TRUE(record.GetMaterialAttributes().SetColor(yellow));
    EXPECT_NE(materials.GetListValidity(1), record.GetMaterialChangeCount());
    ASSERT_TRUE(m_frameSet->PrepareDisplayLists(m_dc, false));
    EXPECT_EQ(materials.GetListValidity(1), record.GetMaterialChangeCount());
    EXPECT_EQ(materials.GetListName(0), firstName) << "same count: the lists are kept";

    // The compiled list sets the material: a lit white quad takes its diffuse colour.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const float ambient[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    materials.Use(1);
    glNormal3f(0, 0, 1);
    glRectf(-1, -1, 1, 1);
    glDisable(GL_LIGHTING);
    const kavtest::RGB lit = Centre();
    EXPECT_GT(lit.r, lit.b + 50);
    EXPECT_GT(lit.g, lit.b + 50);

    BKColorLegend* legend = m_frameSet->CreateColorLegend();
    legend->SetLegendType(BK_LEGEND_TYPE_SCALAR_RESULT);
    legend->SetResultID(BKIntPair(1, 0));
    ASSERT_TRUE(legend->UpdateColors());
    ASSERT_GE(m_frameSet->GetColorLegendHandler()->AddLegend(legend), 0);
    ASSERT_TRUE(m_frameSet->PrepareDisplayLists(m_dc, false));
    ASSERT_EQ(lists->m_FringeTextures.GetNumLists(), 1);
    EXPECT_EQ(lists->m_FringeTextures.GetListValidity(0), legend->GetTextureChangeCount());
    EXPECT_EQ(lists->m_ImageTextures.GetNumLists(), 0) << "no data manager, no images";
}

// Entries that got no GL name are not marked built, and nothing is compiled into list 0:
// they stay stale until names can be made, and are then built by the next preparation.
TEST_F(FrameSetDrawGL, DisplayListsWithoutANameStayStale)
{
    static BKGLListCallTable table = BKGetDefaultGLListCallTable();
    static bool refuse = true;
    refuse = true;
    table.genLists = [](int n) { return refuse ? 0u : BKGetDefaultGLListCallTable().genLists(n); };
    BKFrameSetDisplayLists* lists = m_dc.FindFrameSetDisplayLists(5);
    ASSERT_NE(lists, nullptr);
    lists->SetGLCallTable(&table);
    while (glGetError() != GL_NO_ERROR)
    {
    }

    for (const bool force : {false, true})
    {
        SCOPED_TRACE(force ? "forced" : "not forced");
        m_frameSet->PrepareDisplayLists(m_dc, force);
        const BKDisplayListArray& materials = lists->m_MaterialLists;
        ASSERT_EQ(materials.GetNumLists(), 3);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(materials.GetListName(i), 0u);
            EXPECT_NE(materials.GetListValidity(i),
                      m_frameSet->GetPartAttributes(i)->GetMaterialChangeCount())
                << "entry " << i << " is not built";
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "nothing compiled";
    }

    refuse = false;
    ASSERT_TRUE(m_frameSet->PrepareDisplayLists(m_dc, false));
    const BKDisplayListArray& materials = lists->m_MaterialLists;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NE(materials.GetListName(i), 0u);
        EXPECT_EQ(materials.GetListValidity(i),
                  m_frameSet->GetPartAttributes(i)->GetMaterialChangeCount());
    }
    const unsigned int first = materials.GetListName(0);
    ASSERT_TRUE(m_frameSet->PrepareDisplayLists(m_dc, false));
    EXPECT_EQ(materials.GetListName(0), first) << "named lists are kept";
}

TEST_F(FrameSetDrawGL, LegendsPlacedByHandAndTheShowLegendSwitch)
{
    kavtest::PinMenuFont();
    BKColorLegend* legend = m_frameSet->CreateColorLegend();
    legend->SetLegendType(BK_LEGEND_TYPE_SCALAR_RESULT);
    legend->SetResultID(BKIntPair(4, 0));
    ASSERT_TRUE(legend->UpdateColors());
    legend->SetAutoPlacement(false);
    legend->SetDrawPosition(230, 40);
    legend->SetDrawSize(20, 150);
    ASSERT_GE(m_frameSet->GetColorLegendHandler()->AddLegend(legend), 0);
    auto lit = [&]()
    {
        const kavtest::RGB c = kavtest::ReadRGBPixels(kSize, kSize)[110 * kSize + 240];
        return c.r + c.g + c.b > 0;
    };
    m_request.showLegends = false;
    ASSERT_TRUE(m_frameSet->Draw(m_dc, nullptr, m_request, false, true));
    EXPECT_FALSE(lit());
    m_request.showLegends = true;
    ASSERT_TRUE(m_frameSet->Draw(m_dc, nullptr, m_request, false, true));
    EXPECT_TRUE(lit()) << "drawn at its own place although no part uses its result";
}

// The draw hooks reset the drawing state; the view's two-sided lighting is on again after
// them. Labels still waiting when the draw begins are drawn, not dropped.
TEST_F(FrameSetDrawGL, HooksKeepTwoSidedLightingAndWaitingLabelsAreDrawn)
{
    for (const bool twoSided : {true, false})
    {
        m_request.twoSidedLighting = twoSided;
        ASSERT_TRUE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
        EXPECT_EQ(Integer(GL_LIGHT_MODEL_TWO_SIDE), twoSided ? 1 : 0);
    }
    kavtest::PinMenuFont();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    BKLabel label(u"W");
    label.SetPosition(BKVector(-7.5f, -7.5f, 0.0f));
    label.SetAlwaysVisible(true);
    ASSERT_TRUE(m_dc.AddLabel(label));
    ASSERT_TRUE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
    // The label's box in its default colour.
    int box = 0;
    for (const kavtest::RGB& p : kavtest::ReadRGBPixels(kSize, kSize))
        box += p == kavtest::RGB{255, 255, 204} ? 1 : 0;
    EXPECT_GT(box, 20) << "the waiting label beside the squares";
}

TEST_F(FrameSetDrawGL, BlockedOrMissingFrameDrawsNothing)
{
    m_frameSet->SetDrawingBlocked(true);
    EXPECT_FALSE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
    m_frameSet->SetDrawingBlocked(false);
    BKFrameReference missing{0, 3};
    m_request.currentFrame = &missing;
    EXPECT_FALSE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
    EXPECT_EQ(Centre(), (kavtest::RGB{0, 0, 0}));
}
} // namespace
