// A view for the navigation tests: it projects with the navigation handler's matrix and zoom
// through its own frustum (a 40 degree vertical field of view as the library's view uses),
// so tests can see where a world point lands in the window, and it counts what the handler
// asks of it.
#pragma once

#include "BKONavigationHandler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavtest
{
class FakeNavigationView : public BKNavigationView
{
public:
    FakeNavigationView(int width, int height) : m_iWidth(width), m_iHeight(height)
    {
        SetPerspective(true);
    }

    // The handler whose camera the projection uses.
    void Attach(BKNavigationHandler* handler) { m_pHandler = handler; }

    // Perspective: the library's default 40 degree frustum at near 0.01. Parallel: half height
    // extent / 1.83 at zoom 1, as the view sets it for a model of that extent.
    void SetPerspective(bool perspective, float extent = 1.0f)
    {
        m_bPerspective = perspective;
        m_fTop = perspective ? std::tan(0.34906584f) * m_fNear : extent / 1.83f;
    }
    void SetBox(const BKBoundingBox& box)
    {
        m_Box = box;
        m_bHasBox = true;
    }

    // Window point (y upward) and depth in front of the eye of a world point.
    bool Project(const BKVector& point, float& x, float& y, float* depth = nullptr) const
    {
        BKVector e = point;
        e.TransformPoint(m_pHandler->GetNavigationMatrix());
        const float zoom = m_pHandler->GetZoomFactor();
        const float top = m_fTop / zoom;
        const float right = top * GetAspectRatio();
        float nx = e.x, ny = e.y;
        if (m_bPerspective)
        {
            if (e.z >= 0.0f)
                return false;
            nx = e.x * m_fNear / -e.z;
            ny = e.y * m_fNear / -e.z;
        }
        x = (nx / right + 1.0f) * 0.5f * static_cast<float>(m_iWidth);
        y = (ny / top + 1.0f) * 0.5f * static_cast<float>(m_iHeight);
        if (depth)
            *depth = -e.z;
        return true;
    }

    int GetID() const override { return 7; }
    void Invalidate() override { ++m_nInvalidates; }
    void RequestRedraw(bool now) override { ++(now ? m_nRedrawsNow : m_nRedrawsDeferred); }
    BKIntPair GetViewportSize() const override { return BKIntPair(m_iWidth, m_iHeight); }
    int GetDrawCount() const override { return m_nDrawCount; }
    int GetMoveAsMode() const override { return m_iMoveAsMode; }
    void UpdateAnimation() override { ++m_nAnimationTicks; }
    bool ComputeBoundingBox(BKBoundingBox& box, bool, bool, bool) const override
    {
        if (m_bHasBox)
            box = m_Box;
        return m_bHasBox;
    }
    bool IsPerspective() const override { return m_bPerspective; }
    BKFloatRect GetFrustum() const override
    {
        const float right = m_fTop * GetAspectRatio();
        return BKFloatRect(-right, -m_fTop, right, m_fTop);
    }
    float GetAspectRatio() const override
    {
        return m_iHeight ? static_cast<float>(m_iWidth) / static_cast<float>(m_iHeight) : 1.0f;
    }
    float GetFieldOfView(float* horizontal) const override
    {
        const BKFloatRect f = GetFrustum();
        if (horizontal)
            *horizontal = 2.0f * std::atan(f.x1 / m_fNear) * 180.0f / 3.1415927f;
        return 2.0f * std::atan(f.y1 / m_fNear) * 180.0f / 3.1415927f;
    }
    void GetClipPlanes(float* nearDist, float* farDist) const override
    {
        if (nearDist)
            *nearDist = m_fNear;
        if (farDist)
            *farDist = 8.0f;
    }
    BKVector GetEyePosition() const override
    {
        BKVector eye;
        m_pHandler->GetEyeVrpUp(&eye, nullptr, nullptr);
        return eye;
    }
    float GetSceneExtent() const override { return m_fSceneExtent; }
    bool ProjectToScreen(const BKVector& point, BKIntPair& out) const override
    {
        float x, y;
        if (!Project(point, x, y))
            return false;
        out.Set(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
        return true;
    }
    void ResetFlipbookTexture() override { ++m_nTextureResets; }
    bool IsNavigationCubeEnabled() const override { return m_bCubeEnabled; }
    bool IsInsideNavigationCube(int x, int y) const override
    {
        const int gy = m_iHeight - y - 1;
        return x >= m_aiCube[0] && x < m_aiCube[0] + m_aiCube[2] && gy >= m_aiCube[1] &&
               gy < m_aiCube[1] + m_aiCube[3];
    }
    void GetNavigationCubeViewport(int out[4]) const override
    {
        for (int k = 0; k < 4; ++k)
            out[k] = m_aiCube[k];
    }

    BKNavigationHandler* m_pHandler = nullptr;
    int m_iWidth;
    int m_iHeight;
    bool m_bPerspective = true;
    float m_fNear = 0.01f;
    float m_fTop = 0.0f;
    float m_fSceneExtent = 1.0f;
    BKBoundingBox m_Box;
    bool m_bHasBox = false;
    int m_iMoveAsMode = 1;
    int m_nDrawCount = 0;
    bool m_bCubeEnabled = false;
    int m_aiCube[4] = {0, 0, 0, 0};

    int m_nInvalidates = 0;
    int m_nRedrawsNow = 0;
    int m_nRedrawsDeferred = 0;
    int m_nAnimationTicks = 0;
    int m_nTextureResets = 0;
};

inline void ExpectNear(const BKVector& actual, const BKVector& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A view with its handler, attached to each other.
struct NavigationFixture
{
    explicit NavigationFixture(int width = 400, int height = 300)
        : view(width, height), handler(&view)
    {
        view.Attach(&handler);
    }
    FakeNavigationView view;
    BKNavigationHandler handler;
};
} // namespace kavtest
