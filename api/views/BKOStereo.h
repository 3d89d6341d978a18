// Quad-buffer stereo of a view: its settings and the steps around each eye of a stereo draw
// (the eye's draw buffer, the saved matrices and, with per-eye projection on, an off-axis
// frustum with the eye shifted sideways so that both frusta meet at the focal distance).
#pragma once

#include "BKOMath.h"
#include "BKOValues.h"
#include "BKOViewSettingsItem.h"

#include <cstdint>

class BKDrawContext;
class BKView;

// Where the zero-parallax plane lies.
enum : int
{
    BK_STEREO_FOCUS_FIXED_DISTANCE = 0,
    BK_STEREO_FOCUS_FIXED_POINT = 1,
    BK_STEREO_FOCUS_ROTATION_POINT = 2,
};

// The eye's box at the near plane: the box shifted sideways by -(asymmetry x e) x
// (near / focal), e = width x (focal / near) x 0.07 x separation / 2, negative for the left
// eye; e goes to eyeOffset. farDist is not used.
BKFloatRect& BKComputeStereoFrustum(BKFloatRect& out, bool rightEye, float nearDist, float farDist,
                                    const BKFloatRect& box, float focalDistance, float separation,
                                    float asymmetry, float& eyeOffset);

class BKStereo : public BKViewSettingsItem
{
public:
    BKStereo();

    // Per-eye projections.
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool on) { Store(m_bEnabled, on); }
    int GetFocusMode() const { return m_iFocusMode; }
    void SetFocusMode(int mode) { Store(m_iFocusMode, static_cast<int32_t>(mode)); }
    float GetFocalDistance() const { return m_fFocalDistance; }
    void SetFocalDistance(float distance) { Store(m_fFocalDistance, distance); }
    const BKVector& GetFocusPoint() const { return m_vFocusPoint; }
    void SetFocusPoint(const BKVector& point) { Store(m_vFocusPoint, point); }
    float GetEyeSeparationFactor() const { return m_fEyeSeparation; }
    void SetEyeSeparationFactor(float factor) { Store(m_fEyeSeparation, factor); }
    float GetFrustumAsymmetryFactor() const { return m_fFrustumAsymmetry; }
    void SetFrustumAsymmetryFactor(float factor) { Store(m_fFrustumAsymmetry, factor); }

    // Selects the eye's left or right buffer (back buffers of a double-buffered context,
    // front buffers otherwise) and saves both matrices; with setProjection the eye's
    // projection follows. Always true.
    bool BeginEye(bool rightEye, const BKView& view, BKDrawContext& dc, bool setProjection);
    // Restores both matrices and the plain back (or front) buffer.
    void End(BKDrawContext& dc);
    // The eye's box at the near plane for the view's camera, with the near distance, the
    // eye's sideways offset and (when asked) the focal distance used.
    BKFloatRect& GetEyeFrustum(BKFloatRect& out, bool rightEye, const BKView& view, float& nearDist,
                               float& eyeOffset, float* focalDistance) const;
    // The eye's frustum as the projection and its offset on the model-view matrix.
    void SetEyeProjection(bool rightEye, const BKView& view, BKDrawContext& dc) const;

private:
    float ComputeFocalDistance(const BKView& view) const;

    bool m_bEnabled = false;
    int32_t m_iFocusMode = BK_STEREO_FOCUS_ROTATION_POINT;
    float m_fFocalDistance = 1.0f;
    BKVector m_vFocusPoint{0.0f, 0.0f, 0.0f};
    float m_fEyeSeparation = 1.0f;
    float m_fFrustumAsymmetry = 1.0f;
};
