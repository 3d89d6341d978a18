// GL feedback mode for the immediate-mode drawers: what a drawing sends down the pipeline,
// as primitives of vertices with their object positions, colours and texture coordinates,
// and (by drawing twice under six axis lights) the normal of every vertex. A fixture with
// an off-screen context whose window coordinates are object coordinates plus half the size.
#pragma once

#include "BKODrawContext.h"
#include "BKOMath.h"
#include "BKORenderContextWin.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kavtest
{
struct FBVertex
{
    BKVector p;
    float rgba[4];
    float s, t;
    // The colour as bytes (feedback gives floats 0 to 1).
    uint8_t Byte(int channel) const { return static_cast<uint8_t>(rgba[channel] * 255.0f + 0.5f); }
    // The rgb of a normal capture.
    BKVector Normal() const { return BKVector(rgba[0], rgba[1], rgba[2]); }
};

struct FBPrimitive
{
    enum Kind
    {
        POINT,
        LINE,
        POLYGON
    };
    Kind kind;
    std::vector<FBVertex> v;
    // The value of the last glPassThrough before the primitive, -1 before any.
    int pass = -1;
};

inline void ExpectNear(const BKVector& expected, const BKVector& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

constexpr int kFeedbackSize = 64;
constexpr float kFeedbackDepth = 64.0f;

// Viewport kFeedbackSize square; one object unit per pixel, the origin in the middle.
inline void SetUpFeedbackScene()
{
    glViewport(0, 0, kFeedbackSize, kFeedbackSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double h = kFeedbackSize / 2.0;
    glOrtho(-h, h, -h, h, -kFeedbackDepth, kFeedbackDepth);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The primitives the drawing produced; empty with a test failure when the buffer overflows.
inline std::vector<FBPrimitive> CaptureFeedback(const std::function<void()>& draw)
{
    // Left uninitialised: GL writes the first count values, and only those are read, so the
    // untouched pages of the big buffer cost nothing.
    constexpr GLsizei kBufferSize = 1 << 22;
    const std::unique_ptr<float[]> buffer(new float[kBufferSize]);
    glFeedbackBuffer(kBufferSize, GL_3D_COLOR_TEXTURE, buffer.get());
    glRenderMode(GL_FEEDBACK);
    draw();
    const int count = glRenderMode(GL_RENDER);
    std::vector<FBPrimitive> out;
    EXPECT_GE(count, 0) << "feedback buffer overflow";
    const float h = kFeedbackSize / 2.0f;
    int k = 0;
    int pass = -1;
    auto vertex = [&]
    {
        FBVertex v;
        v.p = BKVector(buffer[k] - h, buffer[k + 1] - h, kFeedbackDepth * (1 - 2 * buffer[k + 2]));
        for (int c = 0; c < 4; ++c)
            v.rgba[c] = buffer[k + 3 + c];
        v.s = buffer[k + 7];
        v.t = buffer[k + 8];
        k += 11;
        return v;
    };
    while (k < count)
    {
        const int token = static_cast<int>(buffer[k++]);
        const size_t before = out.size();
        switch (token)
        {
        case GL_POINT_TOKEN:
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            out.push_back({FBPrimitive::POINT, {vertex()}});
            break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
        {
            FBPrimitive line{FBPrimitive::LINE, {}};
            line.v.push_back(vertex());
            line.v.push_back(vertex());
            out.push_back(line);
            break;
        }
        case GL_POLYGON_TOKEN:
        {
            const int n = static_cast<int>(buffer[k++]);
            FBPrimitive polygon{FBPrimitive::POLYGON, {}};
            for (int i = 0; i < n; ++i)
                polygon.v.push_back(vertex());
            out.push_back(polygon);
            break;
        }
        case GL_PASS_THROUGH_TOKEN:
            pass = static_cast<int>(buffer[k++]);
            break;
        default:
            ADD_FAILURE() << "unknown feedback token " << token;
            return out;
        }
        if (out.size() > before)
            out.back().pass = pass;
    }
    return out;
}

// The drawing under three white-material directional lights along +x, +y and +z, coloured
// red, green and blue, then along -x, -y and -z: the difference of the two lit colours of a
// vertex is its normal (as GL sees it: unit when the drawing gives unit normals).
inline std::vector<FBPrimitive> CaptureNormals(const std::function<void()>& draw)
{
    const float zero[4] = {0, 0, 0, 1};
    const float white[4] = {1, 1, 1, 1};
    glDisable(GL_COLOR_MATERIAL);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, zero);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, zero);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, zero);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, zero);
    glShadeModel(GL_SMOOTH);
    for (int light = 3; light < 8; ++light)
        glDisable(GL_LIGHT0 + light);
    auto lights = [&](float sign)
    {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        for (int axis = 0; axis < 3; ++axis)
        {
            float position[4] = {0, 0, 0, 0};
            position[axis] = sign;
            float colour[4] = {0, 0, 0, 1};
            colour[axis] = 1;
            const GLenum light = GL_LIGHT0 + axis;
            glLightfv(light, GL_POSITION, position);
            glLightfv(light, GL_DIFFUSE, colour);
            glLightfv(light, GL_AMBIENT, zero);
            glLightfv(light, GL_SPECULAR, zero);
            glLightf(light, GL_SPOT_CUTOFF, 180);
            glEnable(light);
        }
        glPopMatrix();
        glEnable(GL_LIGHTING);
    };
    lights(1);
    std::vector<FBPrimitive> positive = CaptureFeedback(draw);
    lights(-1);
    const std::vector<FBPrimitive> negative = CaptureFeedback(draw);
    EXPECT_EQ(positive.size(), negative.size());
    for (size_t i = 0; i < positive.size() && i < negative.size(); ++i)
    {
        for (size_t j = 0; j < positive[i].v.size() && j < negative[i].v.size(); ++j)
        {
            for (int c = 0; c < 3; ++c)
                positive[i].v[j].rgba[c] -= negative[i].v[j].rgba[c];
        }
    }
    return positive;
}

// A turn of the view that leaves no axis-aligned plane edge-on, so that no primitive
// collapses on screen.
inline BKMatrix4 FeedbackViewRotation()
{
    BKMatrix4 m;
    m.RotateTransposed(BKVector(1.0f, 0.6f, 0.3f), 35.0f * 3.1415927f / 180.0f);
    return m;
}

// Feedback of the drawing (or its normals) under that turn of the model-view matrix,
// carried back to object coordinates. Lighting is off afterwards.
inline std::vector<FBPrimitive> CaptureTurned(const std::function<void()>& draw, bool normals)
{
    const BKMatrix4 turn = FeedbackViewRotation();
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(turn.m);
    std::vector<FBPrimitive> primitives = normals ? CaptureNormals(draw) : CaptureFeedback(draw);
    glDisable(GL_LIGHTING);
    BKMatrix4 inverse;
    EXPECT_TRUE(turn.GetInverse(inverse));
    for (FBPrimitive& primitive : primitives)
    {
        for (FBVertex& v : primitive.v)
        {
            v.p.TransformPoint(inverse);
            if (!normals)
                continue;
            BKVector n = v.Normal();
            n.TransformVector(inverse);
            v.rgba[0] = n.x;
            v.rgba[1] = n.y;
            v.rgba[2] = n.z;
        }
    }
    return primitives;
}

// Twice the area vector of a polygon: normal to it, towards the side from which its corners
// run counter-clockwise.
inline BKVector WindingVector(const FBPrimitive& polygon)
{
    BKVector n;
    for (size_t k = 0; k < polygon.v.size(); ++k)
        n += polygon.v[k].p.Cross(polygon.v[(k + 1) % polygon.v.size()].p);
    return n;
}

// Every vertex normal of a normal capture unit, and every polygon of some area facing the
// side its vertex normals point to.
inline void ExpectFrontFacesAlongNormals(const std::vector<FBPrimitive>& primitives)
{
    ASSERT_FALSE(primitives.empty());
    for (const FBPrimitive& p : primitives)
    {
        ASSERT_EQ(FBPrimitive::POLYGON, p.kind);
        BKVector sum;
        for (const FBVertex& v : p.v)
        {
            EXPECT_NEAR(1.0f, v.Normal().GetLength(), 2e-3f);
            sum += v.Normal();
        }
        const BKVector winding = WindingVector(p);
        if (winding.GetLength() > 2e-4f)
        {
            EXPECT_GT(winding.Dot(sum), 0.0f);
        }
    }
}

// An off-screen context with a draw context attached, current, set up for feedback.
class FeedbackGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
            GTEST_SKIP() << "no surfaceless EGL display with p-buffer configs";
        ASSERT_TRUE(m_context.CreatePBuffer(BKIntPair(kFeedbackSize, kFeedbackSize)));
        m_context.SetAutoDelete(false);
        ASSERT_EQ(m_dc.SetRenderContext(&m_context), nullptr);
        ASSERT_TRUE(m_dc.MakeCurrent());
        SetUpFeedbackScene();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glShadeModel(GL_SMOOTH);
    }
    void TearDown() override
    {
        m_dc.DetachRenderContext();
        BKReleaseCurrentRenderContext();
    }

    BKRenderContextWin m_context;
    BKDrawContext m_dc;
};
} // namespace kavtest
