// A part's draw as a whole: which passes run in which draw style and move-as mode, the
// primitives each pass sends, the winding under a mirroring matrix, the stipples of the
// surface step (also for stipple indices out of range) and the dimming of parts while
// another part of the frame set is highlighted.
#include "PartDrawFixture.h"

#include <gtest/gtest.h>

namespace
{
using kavtest::FBPrimitive;
using partdraw::Count;
using partdraw::DrawPart;
using partdraw::DrawViewSettings;
using partdraw::Held;
using partdraw::PassRecorder;

// Draws a small triangle grid in GL feedback mode and checks the primitives that come back, the
// passes that ran and the GL state left behind. The recorder, registered as observer for the
// fixture's lifetime, notes the state as a pass begins and puts the pass number into the feedback,
// so that primitives can be counted by pass. Its records add up over draws, so a test that draws
// repeatedly clears them before checking passes. The view settings and the context also persist
// within a test, while the table cases make a fresh part.
class PartDrawPipelineGL : public kavtest::FeedbackGL
{
protected:
    // Navigating decides whether the view's move-as mode applies, and surfaces whether the surface
    // step runs. Primitives come back in drawing order.
    std::vector<FBPrimitive> Draw(DrawPart& p, bool navigating = false, bool surfaces = true)
    {
        return kavtest::CaptureFeedback([&]
                                        { p.part->Draw(m_dc, m_view, navigating, surfaces, 0); });
    }

    DrawViewSettings m_view;
    PassRecorder m_recorder;
};

TEST_F(PartDrawPipelineGL, PassesOfEachStyleAndMoveAsMode)
{
    struct Case
    {
        const char* name;
        int style;
        int moveAs;
        bool navigating;
        std::vector<int> passes;
        // Totals over the passes that ran. The 33 edges are 12 across, 12 upright and 9 diagonals.
        // A normal is sent as one line and one point per triangle, which adds 18 to both counts
        // wherever BK_PDP_NORMALS runs.
        int polygons, lines, points;
    } cases[] = {
        // The grid has 18 triangles, 33 distinct edges (12 on the boundary) and 16 nodes.
        {"surface with mesh, outline and normals",
         0,
         0,
         false,
         {BK_PDP_SURFACE, BK_PDP_MESH_LINES, BK_PDP_OUTLINE_LINES, BK_PDP_NORMALS},
         18,
         33 + 12 + 18,
         18},
        {"lines: the edges come from the style",
         1,
         0,
         false,
         {BK_PDP_SURFACE, BK_PDP_NORMALS},
         0,
         33 + 18,
         18},
        {"points", 2, 0, false, {BK_PDP_SURFACE, BK_PDP_NORMALS}, 0, 18, 16 + 18},
        {"outline", 3, 0, false, {BK_PDP_SURFACE, BK_PDP_NORMALS}, 0, 12 + 18, 18},
        {"hidden lines", 4, 0, false, {BK_PDP_SURFACE, BK_PDP_NORMALS}, 0, 33 + 18, 18},
        {"hidden: the frame's depth pass is all", 5, 0, false, {BK_PDP_NORMALS}, 0, 18, 18},
        {"outline with hidden-line removal",
         6,
         0,
         false,
         {BK_PDP_SURFACE, BK_PDP_NORMALS},
         0,
         12 + 18,
         18},
        {"move as points while navigating", 0, 2, true, {BK_PDP_SURFACE}, 0, 0, 16},
        {"move as points when not navigating",
         0,
         2,
         false,
         {BK_PDP_SURFACE, BK_PDP_MESH_LINES, BK_PDP_OUTLINE_LINES, BK_PDP_NORMALS},
         18,
         33 + 12 + 18,
         18},
        {"move as box while navigating", 0, 1, true, {}, 0, 0, 0},
        {"move as outline while navigating", 1, 4, true, {BK_PDP_SURFACE}, 0, 12, 0},
    };
    // Mesh and outline are switched on throughout, but get passes of their own in style 0 only. In
    // the last case style 1 alone would give 33 edges; move-as mode 4 cuts them to the 12 on the
    // boundary.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DrawPart p(partdraw::GridPoints(), partdraw::GridTriangles());
        p.Draw().SetDrawStyle(c.style);
        p.Draw().SetMesh(true);
        p.Draw().SetOutlineMesh(true);
        p.Draw().SetDrawNormals(true);
        m_view.moveAs = c.moveAs;
        m_recorder.states.clear();
        const auto primitives = Draw(p, c.navigating);
        EXPECT_EQ(c.passes, m_recorder.Passes());
        EXPECT_EQ(c.polygons, Count(primitives, FBPrimitive::POLYGON));
        EXPECT_EQ(c.lines, Count(primitives, FBPrimitive::LINE));
        EXPECT_EQ(c.points, Count(primitives, FBPrimitive::POINT));
    }
}

TEST_F(PartDrawPipelineGL, InvisiblePartDrawsNothing)
{
    DrawPart p(partdraw::GridPoints(), partdraw::GridTriangles());
    p.Draw().SetVisible(false);
    p.Draw().SetMesh(true);
    // Equal depths before and after show that no pushed matrix is left on the stack.
    GLint depthBefore = 0, depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    EXPECT_TRUE(Draw(p).empty());
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_TRUE(m_recorder.states.empty());
    EXPECT_EQ(depthBefore, depthAfter);
    // A part without face set neither.
    p.Draw().SetVisible(true);
    // The part is visible again, so the missing face set is the one reason for an empty stream.
    p.part->SetPartIFS(nullptr);
    EXPECT_TRUE(Draw(p).empty());
}

TEST_F(PartDrawPipelineGL, DrawSurfacesFalseLeavesOutTheSurfaceStep)
{
    DrawPart p(partdraw::GridPoints(), partdraw::GridTriangles());
    p.Draw().SetMesh(true);
    const auto primitives = Draw(p, false, false);
    EXPECT_EQ(std::vector<int>{BK_PDP_MESH_LINES}, m_recorder.Passes());
    EXPECT_EQ(0, Count(primitives, FBPrimitive::POLYGON));
}

TEST_F(PartDrawPipelineGL, MirroringMatrixTurnsTheWindingForTheDraw)
{
    DrawPart p(partdraw::GridPoints(), partdraw::GridTriangles());
    p.Draw().SetDrawNormals(true);
    BKMatrix4 mirror;
    // Negating x gives a negative determinant and reverses the triangles' winding on screen. The
    // front face has to turn with it, or front and back would be swapped.
    mirror.m[0] = -1.0f;
    p.part->SetMatrix(&mirror);
    m_dc.SetFrontFaceClockwise(false);
    GLint depthBefore = 0, depthAfter = 0, frontAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    const auto primitives = Draw(p);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    glGetIntegerv(GL_FRONT_FACE, &frontAfter);
    // The surface and the normals pass, and the turned winding must hold in both.
    ASSERT_EQ(2u, m_recorder.states.size());
    for (const auto& s : m_recorder.states)
    {
        EXPECT_EQ(GL_CW, s.frontFace);
    }
    EXPECT_EQ(GL_CCW, frontAfter);
    EXPECT_EQ(depthBefore, depthAfter);
    EXPECT_EQ(nullptr, m_dc.GetModelMatrix());
    // Node 0 at (-12, -12) is drawn mirrored at x = 12.
    bool mirrored = false;
    // The first primitive is the triangle 0, 1, 5, so node 0 is among its vertices; which place it
    // takes is left open.
    for (const auto& v : primitives[0].v)
        mirrored = mirrored || v.p.GetDistance(BKVector(12, -12, 0)) < 1e-3f;
    EXPECT_TRUE(mirrored);
}

TEST_F(PartDrawPipelineGL, StipplesOfTheSurfaceStepAreReset)
{
    struct Case
    {
        int polygonStipple;
        int lineStipple;
        // Whether the polygon stipple is on as the pass begins. Index 16 still gives a pattern,
        // while 99 gives none, like the indices out of range.
        bool stippled;
    } cases[] = {{4, 3, true},
                 {16, 0, true},
                 {99, 0, false},
                 // Out of range (as a result file may give): no stipple.
                 {20, 12, false},
                 {-3, -1, false}};
    for (const Case& c : cases)
    {
        DrawPart p(partdraw::GridPoints(), partdraw::GridTriangles());
        p.Draw().SetPolygonStipple(c.polygonStipple);
        p.Draw().SetLineStipple(c.lineStipple);
        m_recorder.states.clear();
        Draw(p);
        ASSERT_EQ(1u, m_recorder.states.size());
        EXPECT_EQ(c.stippled, m_recorder.states[0].stipple) << c.polygonStipple;
        // A stipple left on would carry over into whatever is drawn next.
        EXPECT_FALSE(glIsEnabled(GL_POLYGON_STIPPLE));
        EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    }
}

TEST_F(PartDrawPipelineGL, OtherPartsAreDimmedWhileOneIsHighlighted)
{
    struct Case
    {
        int mode;
        bool highlighted;
        bool stippled;
        // OpenGL's polygon stipple has no effect on lines, so a dimmed part's lines are drawn with
        // alpha 0.4 instead.
        float lineAlpha;
    } cases[] = {{2, false, true, 0.4f},
                 {3, false, true, 0.4f},
                 {2, true, false, 1.0f},
                 {1, false, false, 1.0f},
                 {0, false, false, 1.0f}};
    for (const Case& c : cases)
    {
        DrawPart p(partdraw::GridPoints(), partdraw::GridTriangles());
        // In the line style the first primitive is a line, whose first vertex carries the alpha to
        // check.
        p.Draw().SetDrawStyle(1);
        p.frameSet.highlightMode = c.mode;
        p.part->SetHighlighted(c.highlighted);
        // Tells the context that some part is highlighted. The part drawn here is dimmed if it is
        // not highlighted itself and the mode is 2 or 3.
        m_dc.SetHighlightActive(true);
        m_recorder.states.clear();
        const auto primitives = Draw(p);
        ASSERT_FALSE(m_recorder.states.empty());
        EXPECT_EQ(c.stippled, m_recorder.states[0].stipple) << "mode " << c.mode;
        ASSERT_FALSE(primitives.empty());
        EXPECT_NEAR(c.lineAlpha, primitives[0].v[0].rgba[3], 0.01f) << "mode " << c.mode;
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
    }
}

TEST_F(PartDrawPipelineGL, HiddenLineStylesAreLiftedTowardTheEye)
{
    // Near and far 128 apart: the offset of factor f is 128 * 0.0003 * f toward the eye.
    m_dc.SetProjection(-64.0f, 64.0f, false, BKFloatRect(-32.0f, -32.0f, 32.0f, 32.0f), 1);
    kavtest::SetUpFeedbackScene();
    m_dc.UpdateModelviewMatrix();
    // With factor 1 the offset would be 0.0384, within the tolerance of 0.05 used below; 100 makes
    // it 3.84.
    m_view.meshFactor = 100.0f;
    float z[2] = {};
    // Both styles draw the same 12 boundary edges, so the difference in depth is the lift of style
    // 6.
    const int styles[2] = {3, 6};
    for (int k = 0; k < 2; ++k)
    {
        DrawPart p(partdraw::GridPoints(), partdraw::GridTriangles());
        p.Draw().SetDrawStyle(styles[k]);
        const auto primitives = Draw(p);
        ASSERT_EQ(12, Count(primitives, FBPrimitive::LINE));
        z[k] = primitives[0].v[0].p.z;
    }
    EXPECT_NEAR(0.0f, z[0], 1e-3f);
    EXPECT_NEAR(128.0f * 0.0003f * 100.0f, z[1], 0.05f);
}
} // namespace

namespace
{
TEST_F(PartDrawPipelineGL, ComplementMeshWhenTheFrameSetAsks)
{
    DrawPart p(partdraw::GridPoints(), partdraw::GridTriangles());
    p.Attributes().GetFringeAttributes().SetAllUndefinedColor(BKRGBColor(10, 20, 30));
    // The complement: one quad on the part's own nodes, all its edges mesh edges.
    Held<BKPartIFS> complement(parttest::MakeIFS({{{0, 1, 5, 4}}}));
    // Edge types belong to a face set; DrawPart's constructor updates them for its own, not for
    // this one.
    ASSERT_TRUE(complement->ComputeEdgeTypes(nullptr, 1.0f, nullptr, 0));
    p.part->SetComplementIFS(complement.get());
    // The complement is set in both rounds, so having one is not enough to get it drawn.
    for (bool on : {false, true})
    {
        p.frameSet.complementMesh = on;
        m_recorder.states.clear();
        const auto primitives = Draw(p);
        const int lines = Count(primitives, FBPrimitive::LINE, BK_PDP_COMPLEMENT_MESH);
        EXPECT_EQ(on ? 4 : 0, lines);
        for (const auto& line : primitives)
        {
            if (line.pass == BK_PDP_COMPLEMENT_MESH)
            {
                // The lines take the colour set above for undefined values, whose blue part is 30.
                EXPECT_EQ(30, line.v[0].Byte(2));
            }
        }
        EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    }
}

TEST_F(PartDrawPipelineGL, PlainPolygonsAndCulling)
{
    DrawPart p(partdraw::GridPoints(), partdraw::GridTriangles());
    // One polygon gets the flag, then the part is told that this flag is in use; 18 - 1 = 17
    // triangles remain.
    p.part->GetPolygonFlags()[3] = BK_POLYGON_FLAG_INVISIBLE;
    p.part->SetPolygonFlagUsed(BK_POLYGON_FLAG_INVISIBLE, true);
    const auto plain = kavtest::CaptureFeedback([&] { p.part->DrawPolygonsPlain(m_dc); });
    EXPECT_EQ(17, Count(plain, FBPrimitive::POLYGON));
    EXPECT_EQ(std::vector<int>{BK_PDP_PLAIN}, m_recorder.Passes());
    // Back-face culling holds for the surface step only.
    p.Draw().SetBackfaceCulling(true);
    // The primitives are ignored here, as the check is that culling is off again after the draw.
    Draw(p);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
}
} // namespace
