// A camera as eye point, view reference point (the point looked at) and up vector.
#pragma once

#include "BKOMath.h"

struct BKViewpoint
{
    BKVector m_EyePoint;
    BKVector m_ViewReferencePoint;
    BKVector m_UpVector;

    // All nine floats 0.
    BKViewpoint() = default;
    void Clear() { *this = BKViewpoint(); }
    void Copy(const BKViewpoint& other) { *this = other; }
    // Reference point minus eye point, of unit length when asked.
    BKVector GetDirection(bool normalize) const;
    // False when the eye equals the reference point, when the up vector is zero or when it
    // is parallel to the viewing direction (all tests exact).
    bool IsValid() const;
};
