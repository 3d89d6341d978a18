#include "BKOMath.h"

#include <bit>
#include <cfloat>
#include <climits>

bool BKIsEqualRelative(float a, float b)
{
    if (a == b)
        return true;
    if (std::isnan(a) || std::isnan(b))
        return false;
    float absA = std::fabs(a);
    float absB = std::fabs(b);
    float larger = absA <= absB ? b : a;
    float smaller = absA <= absB ? a : b;
    float absLarger = std::fabs(larger);
    if (absLarger <= 0.0f)
        return true;
    if (smaller == 0.0f)
        return absLarger < 1e-30f;
    float ratio = smaller / larger;
    return ratio >= 0.99999f && ratio <= 1.00001f;
}

bool BKIsLessRelative(float a, float b)
{
    return !BKIsEqualRelative(a, b) && a < b;
}

bool BKIsGreaterRelative(float a, float b)
{
    return !BKIsEqualRelative(a, b) && a > b;
}

bool BKIsLessOrEqualRelative(float a, float b)
{
    return !BKIsGreaterRelative(a, b);
}

bool BKIsGreaterOrEqualRelative(float a, float b)
{
    return !BKIsLessRelative(a, b);
}

double BKSafeDivide(double a, double b)
{
    if (b == 0.0)
        return DBL_MAX;
    return a / b;
}

int BKSafeDivideInt(float a, float b)
{
    if (BKIsZero(b))
        return INT_MAX;
    float q = a / b;
    if (std::isnan(q))
        return 0;
    // 2^31 is exact in float; INT_MIN is exactly -2^31.
    if (q >= 2147483648.0f)
        return INT_MAX;
    if (q <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(q);
}

double BKLog2(double x)
{
    return std::log(x) / 0.6931471805599453;
}

int BKPowerOfTwo(int k)
{
    return static_cast<int>(1u << (static_cast<unsigned>(k) & 31u));
}

// Bit arithmetic rather than BKLog2: ln(2^k) / ln 2 is not exactly k for k = 29 and 31,
// which would double those powers.
unsigned BKNextPowerOfTwo(unsigned n)
{
    if (n > (1u << 31))
        return 0;
    return std::bit_ceil(n);
}

bool BKIsPowerOfTwo(unsigned n)
{
    return std::has_single_bit(n);
}
