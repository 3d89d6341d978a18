// Particle traces drawn off screen and read back through GL feedback: the trace up to the
// particle with its markers, the particles an emitter releases, the tube mesh growing with
// the trace, the GLSL programs of spheres, cylinders and comets (every variant links, one is
// in use at a time) and the cases whose formulas divide by zero, which still send only finite
// vertices down the pipeline.
#include "../parts/PartFixture.h"

#include "BKODisplayFeatures.h"
#include "BKODrawContext.h"
#include "BKOPartServices.h"
#include "BKOParticleTraceGeometry.h"
#include "BKOParticleTraceSettings.h"
#include "BKOShaderProgram.h"
#include "GLFeedback.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using kavtest::FBPrimitive;

// Range 0 to 9 in 10 levels unless told otherwise.
using Legend = parttest::FakeLegend;

// A trace through the points with their times and, when given, scalars.
void Fill(BKDisplayParticleTrace& trace, const std::vector<BKVector>& points,
          const std::vector<float>& times, const std::vector<float>& scalars = {})
{
    BKVectorArray p;
    BKFloatArray t;
    BKFloatArray s;
    for (size_t i = 0; i < points.size(); ++i)
    {
        ASSERT_TRUE(p.SetGrow(static_cast<int>(i), points[i]));
        ASSERT_TRUE(t.SetGrow(static_cast<int>(i), times[i]));
        if (!scalars.empty())
            ASSERT_TRUE(s.SetGrow(static_cast<int>(i), scalars[i]));
    }
    ASSERT_TRUE(trace.Set(p, &t, scalars.empty() ? nullptr : &s, nullptr));
}

BKParticleTraceAttributes Attributes(int style, bool threeD)
{
    BKParticleTraceAttributes a;
    a.m_iDrawStyle = style;
    a.m_bDraw3DPrimitives = threeD;
    a.m_bShowStartPosition = false;
    a.m_color = BKRGBColor(255, 0, 0);
    a.m_bRelativeFeatureSize = false;
    a.m_fFeatureSize = 2.0f;
    return a;
}

BKParticleTraceFrameInfo Info(float time, float lo, float hi)
{
    BKParticleTraceFrameInfo info;
    info.particleTime = time;
    info.timeRange.Set(lo, hi);
    return info;
}

bool IsRed(const kavtest::FBVertex& v)
{
    return v.Byte(0) == 255 && v.Byte(1) == 0 && v.Byte(2) == 0;
}

bool AllFinite(const std::vector<FBPrimitive>& primitives)
{
    for (const FBPrimitive& p : primitives)
    {
        for (const kavtest::FBVertex& v : p.v)
        {
            if (!std::isfinite(v.p.x) || !std::isfinite(v.p.y) || !std::isfinite(v.p.z))
                return false;
        }
    }
    return true;
}

class ParticleTraceDrawGL : public kavtest::FeedbackGL
{
protected:
    std::vector<FBPrimitive> Draw(BKDisplayParticleTrace& trace,
                                  const BKParticleTraceAttributes& attributes,
                                  const BKParticleTraceFrameInfo& info)
    {
        std::vector<FBPrimitive> out = kavtest::CaptureFeedback(
            [&]
            {
                trace.Draw(m_dc, attributes, info);
                BKEndParticleTraceShaderPrograms(m_dc);
            });
        return out;
    }
};

TEST_F(ParticleTraceDrawGL, IncrementalLineEndsAtTheParticleWithItsMarker)
{
    BKDisplayParticleTrace trace;
    Fill(trace, {{-10, 0, 0}, {0, 0, 0}, {0, 10, 0}, {10, 10, 0}}, {0, 1, 2, 3});
    BKParticleTraceAttributes a = Attributes(1, false);
    a.m_bShowStartPosition = true;
    const std::vector<FBPrimitive> drawn = Draw(trace, a, Info(1.5f, 0, 3));
    std::vector<FBPrimitive> lines;
    std::vector<FBPrimitive> points;
    for (const FBPrimitive& p : drawn)
        (p.kind == FBPrimitive::LINE ? lines : points).push_back(p);
    // Up to point 1, the point the particle is at.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(IsRed(lines[0].v[0]));
    kavtest::ExpectNear(BKVector(-10, 0, 0), lines[0].v[0].p, 1e-3f);
    kavtest::ExpectNear(BKVector(0, 0, 0), lines[0].v[1].p, 1e-3f);
    // The start position of the definition (the origin here) and the particle, both white.
    ASSERT_EQ(points.size(), 2u);
    for (const FBPrimitive& p : points)
    {
        EXPECT_EQ(p.v[0].Byte(0), 255);
        EXPECT_EQ(p.v[0].Byte(1), 255);
    }

    // Not incremental: the whole trace, and past its end the out-of-range marker at the end.
    a.m_bIncremental = false;
    a.m_bShowStartPosition = false;
    const std::vector<FBPrimitive> whole = Draw(trace, a, Info(5.0f, 0, 3));
    int segments = 0;
    for (const FBPrimitive& p : whole)
    {
        if (p.kind == FBPrimitive::LINE)
            ++segments;
        else
        {
            kavtest::ExpectNear(BKVector(10, 10, 0), p.v[0].p, 1e-3f);
            EXPECT_EQ(p.v[0].Byte(1), 128);
        }
    }
    EXPECT_EQ(segments, 3);
    // An incremental trace before its start shows only the marker at its first point.
    a.m_bIncremental = true;
    const std::vector<FBPrimitive> before = Draw(trace, a, Info(-1.0f, 0, 3));
    ASSERT_EQ(before.size(), 1u);
    kavtest::ExpectNear(BKVector(-10, 0, 0), before[0].v[0].p, 1e-3f);
}

TEST_F(ParticleTraceDrawGL, EmitterReleasesEveryTenthSampleFromTheCurrentStep)
{
    // x = 2t - 10 over times 0 to 9.9.
    BKDisplayParticleTrace trace;
    Fill(trace, {{-10, 0, 0}, {9.8f, 0, 0}}, {0.0f, 9.9f});
    BKParticleTraceAttributes a = Attributes(2, false);
    a.m_iEmitFactor = 10;
    BKParticleTraceFrameInfo info = Info(10.0f, 0.0f, 9.9f);
    info.animationSteps = 100;
    info.currentAnimationStep = 3;
    std::vector<float> times;
    for (const FBPrimitive& p : Draw(trace, a, info))
    {
        if (p.kind == FBPrimitive::POINT && IsRed(p.v[0]))
            times.push_back((p.v[0].p.x + 10.0f) / 2.0f);
    }
    const std::vector<float> expected = {0.3f, 1.3f, 2.3f, 3.3f, 4.3f, 5.3f,
                                         6.3f, 7.3f, 8.3f, 9.3f, 9.9f};
    ASSERT_EQ(times.size(), expected.size());
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], expected[i], 1e-3f) << i;

    // Only up to the current time.
    info.particleTime = 5.0f;
    int released = 0;
    for (const FBPrimitive& p : Draw(trace, a, info))
        released += p.kind == FBPrimitive::POINT && IsRed(p.v[0]);
    EXPECT_EQ(released, 5);

    // A view counting 2^31 - 1 steps: samples 0, 1000, ..., 999000 of the most a draw takes,
    // and the last.
    a.m_iEmitFactor = 1000;
    a.m_bIncremental = false;
    info.animationSteps = 2147483647;
    info.currentAnimationStep = 0;
    info.particleTime = 10.0f;
    released = 0;
    for (const FBPrimitive& p : Draw(trace, a, info))
        released += p.kind == FBPrimitive::POINT && IsRed(p.v[0]);
    EXPECT_EQ(released, BKDisplayParticleTrace::MAX_DRAW_SAMPLES / 1000 + 1);
}

TEST_F(ParticleTraceDrawGL, TubeMeshGrowsWithTheParticle)
{
    BKDisplayParticleTrace trace;
    Fill(trace, {{-10, 0, 0}, {0, 0, 0}, {10, 0, 0}}, {0, 1, 2});
    const BKParticleTraceAttributes a = Attributes(1, true);
    ASSERT_TRUE(trace.ComputeTessellatedGeometry(a, 1.0f, nullptr, nullptr));
    ASSERT_NE(trace.GetGeometry(), nullptr);
    auto triangles = [&](float time)
    {
        int count = 0;
        for (const FBPrimitive& p : Draw(trace, a, Info(time, 0, 2)))
        {
            EXPECT_EQ(p.kind, FBPrimitive::POLYGON);
            EXPECT_EQ(p.v.size(), 3u);
            ++count;
        }
        return count;
    };
    // The pipeline sends each quad as two triangles; each cap is a fan of 10 triangles over
    // its ring of 12.
    EXPECT_EQ(triangles(1.5f), 2 * 12 + 2 * 10);
    EXPECT_EQ(triangles(2.0f), 2 * 24 + 2 * 10);
}

TEST_F(ParticleTraceDrawGL, EveryProgramVariantLinks)
{
    if (!m_dc.IsGLSLSupported())
        GTEST_SKIP() << "no OpenGL 2.0";
    BKDisplayParticleTrace trace;
    const Legend legend;
    const struct
    {
        int style;
        int base;
        int variants;
        const char* name;
    } kinds[] = {{2, BK_PT_PROGRAM_SPHERES, 4, "SphereShaderProgram (mod %d)"},
                 {1, BK_PT_PROGRAM_CYLINDERS, 8, "CylinderShaderProgram (mod %d)"},
                 {4, BK_PT_PROGRAM_COMETS, 4, "CometShaderProgram (mod %d)"}};
    for (const auto& kind : kinds)
    {
        for (int m = 0; m < kind.variants; ++m)
        {
            SCOPED_TRACE(kind.base + m);
            BKParticleTraceAttributes a = Attributes(kind.style, true);
            a.m_bShowHalo = (m & BK_PT_PROGRAM_MOD_HALO) != 0;
            a.m_bFringes = (m & BK_PT_PROGRAM_MOD_FRINGE_SCALARS) != 0;
            a.m_bRadiusMapping = (m & BK_PT_PROGRAM_MOD_RADIUS_MAPPING) != 0;
            a.m_bShowDirectionTexture = kind.style == 1;
            int id = -1;
            ASSERT_TRUE(
                trace.UseShaderProgram(m_dc, a, m > 1 || a.m_bFringes ? &legend : nullptr, &id));
            EXPECT_EQ(id, kind.base + m);
            BKShaderProgram* program = m_dc.GetShaderPrograms().GetByID(id);
            ASSERT_NE(program, nullptr);
            EXPECT_TRUE(program->IsAssembled());
            EXPECT_TRUE(program->IsInUse(m_dc.GetRenderContext()));
            EXPECT_TRUE(program->GetErrorText().IsEmpty())
                << BKString(program->GetErrorText()).GetAscii();
            EXPECT_EQ(program->GetName(), BKString::Formatted(kind.name, m));
        }
    }
    // Only the last one is in use; ending them leaves none.
    int inUse = 0;
    for (int i = 0; i < m_dc.GetShaderPrograms().GetCount(); ++i)
        inUse += m_dc.GetShaderPrograms().Get(i)->IsInUse(m_dc.GetRenderContext());
    EXPECT_EQ(inUse, 1);
    EXPECT_TRUE(BKEndParticleTraceShaderPrograms(m_dc));
    for (int i = 0; i < m_dc.GetShaderPrograms().GetCount(); ++i)
        EXPECT_FALSE(m_dc.GetShaderPrograms().Get(i)->IsInUse(m_dc.GetRenderContext()));
    // The arrow texture was made once, in the draw context.
    EXPECT_NE(m_dc.GetContextObject(BKParticleTraceTextureContext::CONTEXT_OBJECT_ID,
                                    BK_CTX_OBJ_TYPE_PARTICLE_TRACE_TEXTURES),
              nullptr);
}

TEST_F(ParticleTraceDrawGL, SwitchingSpheresToCometsEndsTheSphereProgram)
{
    if (!m_dc.IsGLSLSupported())
        GTEST_SKIP() << "no OpenGL 2.0";
    BKDisplayParticleTrace trace;
    Fill(trace, {{-10, 0, 0}, {10, 0, 0}}, {0, 1});
    BKRenderContext* rc = m_dc.GetRenderContext();
    trace.Draw(m_dc, Attributes(2, true), Info(0.5f, 0, 1));
    BKShaderProgram* spheres = m_dc.GetShaderPrograms().GetByID(BK_PT_PROGRAM_SPHERES);
    ASSERT_NE(spheres, nullptr);
    EXPECT_TRUE(spheres->IsInUse(rc));
    trace.Draw(m_dc, Attributes(4, true), Info(0.5f, 0, 1));
    BKShaderProgram* comets = m_dc.GetShaderPrograms().GetByID(BK_PT_PROGRAM_COMETS);
    ASSERT_NE(comets, nullptr);
    EXPECT_FALSE(spheres->IsInUse(rc));
    EXPECT_TRUE(comets->IsInUse(rc));
    // A fixed-function trace ends it too.
    trace.Draw(m_dc, Attributes(1, false), Info(0.5f, 0, 1));
    EXPECT_FALSE(comets->IsInUse(rc));
}

// The zero denominators of the emitter, the sphere, cylinder and comet positions and the
// radius mapping: every sample and point is drawn, at finite vertices.
TEST_F(ParticleTraceDrawGL, ZeroDenominatorsDrawFiniteVertices)
{
    Legend flat;
    flat.range = BKFloatRange(5.0f, 5.0f);
    struct Case
    {
        const char* name;
        BKParticleTraceAttributes attributes;
        BKParticleTraceFrameInfo info;
        bool glsl;
        const BKPartColorLegend* legend;
        // Red points drawn by the fixed-function emitter, or triangles of the impostors.
        int expected;
    };
    BKParticleTraceAttributes emitter = Attributes(2, false);
    emitter.m_iEmitFactor = 2;
    BKParticleTraceFrameInfo oneStep = Info(10.0f, 0.0f, 3.0f);
    oneStep.animationSteps = 1;
    BKParticleTraceFrameInfo fromStart = Info(10.0f, 0.0f, 3.0f);
    fromStart.currentAnimationStep = 0;
    BKParticleTraceAttributes spheres = Attributes(2, true);
    spheres.m_iEmitFactor = 1;
    spheres.m_bIncremental = false;
    BKParticleTraceAttributes sphereAtParticle = Attributes(2, true);
    BKParticleTraceAttributes cylinders = Attributes(1, true);
    BKParticleTraceAttributes mapped = cylinders;
    mapped.m_bRadiusMapping = true;
    mapped.m_bFringes = true;
    // Radius 25 around a trace 20 in front of the eye: the eye lies within the cylinder.
    BKParticleTraceAttributes wide = cylinders;
    wide.m_fFeatureSize = 25.0f;
    BKParticleTraceAttributes comets = Attributes(4, true);
    comets.m_fCometLength = 0.0f;
    BKParticleTraceFrameInfo glslCylinders = Info(1.0f, 0.0f, 3.0f);
    glslCylinders.managerDrawingFlag = true;
    BKParticleTraceFrameInfo mappedInfo = glslCylinders;
    mappedInfo.colorLegend = &flat;
    const Case cases[] = {
        // Two samples, of which the last (time 3, point 4) is taken.
        {"emitter of one step", emitter, oneStep, false, nullptr, 1},
        // Samples 0, 2, ..., 98 and the last; sample 0 lies on the segment of equal times.
        {"emitter over equal times", emitter, fromStart, false, nullptr, 51},
        // Samples 0 to 98 below 0.999 of the range, two triangles each.
        {"spheres over equal times", spheres, Info(10.0f, 0.0f, 3.0f), true, nullptr, 2 * 99},
        // Points 0 to 2; the next segment has no length in time.
        {"sphere at the particle", sphereAtParticle, Info(1.0f, 0.0f, 3.0f), true, nullptr, 6},
        // Vertex pairs at points 0, 1 and 2, the last at the particle on a segment of equal
        // times.
        {"cylinder up to equal times", cylinders, glslCylinders, true, nullptr, 4},
        {"cylinder radius of a flat legend", mapped, mappedInfo, true, &flat, 4},
        {"eye inside the cylinder", wide, glslCylinders, true, nullptr, 4},
        // A head at every sample's point and no tail.
        {"comets without length", comets, Info(10.0f, 0.0f, 3.0f), true, nullptr, 2 * 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.glsl && !m_dc.IsGLSLSupported())
            continue;
        BKDisplayParticleTrace trace;
        // Points 0 and 1 and points 2 and 3 share their times; the search of time 1 finds
        // point 2, the samples start at time 0.
        Fill(trace, {{-10, 0, 0}, {-5, 0, 0}, {0, 0, 0}, {0, 0, 0}, {10, 5, 0}}, {0, 0, 1, 1, 3},
             {5, 5, 5, 5, 5});
        if (c.legend)
            ASSERT_TRUE(trace.ComputeColorIndices(*c.legend));
        // In front of the eye, so that no impostor is seen end-on.
        glTranslatef(0.0f, 0.0f, -20.0f);
        const std::vector<FBPrimitive> drawn = Draw(trace, c.attributes, c.info);
        glLoadIdentity();
        EXPECT_TRUE(AllFinite(drawn));
        int count = 0;
        for (const FBPrimitive& p : drawn)
            count += c.glsl ? p.kind == FBPrimitive::POLYGON
                            : p.kind == FBPrimitive::POINT && IsRed(p.v[0]);
        EXPECT_EQ(count, c.expected);
    }
}
} // namespace
