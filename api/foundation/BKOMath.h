// Scalar math of the library: near-zero tests, the relative float comparison used instead
// of == on computed values, safe division and powers of two.
#pragma once

#include <cmath>

inline bool BKIsZero(float x)
{
    return std::fabs(x) < 1e-30f;
}
inline bool BKIsZeroD(double x)
{
    return std::fabs(x) < 1e-60;
}

// Identical values, a ratio of the smaller to the larger within 0.99999 to 1.00001, or,
// against an exact 0, a magnitude below 1e-30. Values of opposite sign and NaN never match.
bool BKIsEqualRelative(float a, float b);
bool BKIsLessRelative(float a, float b);
bool BKIsGreaterRelative(float a, float b);
bool BKIsLessOrEqualRelative(float a, float b);
bool BKIsGreaterOrEqualRelative(float a, float b);

// DBL_MAX when b is exactly 0.
double BKSafeDivide(double a, double b);
// a / b truncated towards zero; INT_MAX when b passes BKIsZero. Quotients beyond the int
// range saturate, a NaN quotient gives 0.
int BKSafeDivideInt(float a, float b);

// Magnitudes below 1e-18 square to 0; keepSign gives -x*x for negative x.
inline float BKSquare(float x, bool keepSign = false)
{
    if (std::fabs(x) < 1e-18f)
        return 0.0f;
    return keepSign && x < 0.0f ? -x * x : x * x;
}

inline int BKSign(float x)
{
    return x < 0.0f ? -1 : 1;
}

double BKLog2(double x);
// 1 shifted left by k, the shift count taken modulo 32.
int BKPowerOfTwo(int k);
// The smallest power of two not below n; 1 for 0, and 0 above 2^31 where none fits.
unsigned BKNextPowerOfTwo(unsigned n);
bool BKIsPowerOfTwo(unsigned n);
