#include "BKOViewpoint.h"

BKVector BKViewpoint::GetDirection(bool normalize) const
{
    BKVector d = m_ViewReferencePoint - m_EyePoint;
    if (normalize)
    {
        float length = d.GetLength();
        if (length > 0.0f)
            d /= length;
    }
    return d;
}

bool BKViewpoint::IsValid() const
{
    if (m_EyePoint == m_ViewReferencePoint)
        return false;
    if (m_UpVector.IsZero(true))
        return false;
    return !GetDirection(false).Cross(m_UpVector).IsZero(true);
}
