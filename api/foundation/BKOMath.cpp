/*
 * Implements the geometry arithmetic of the library: tolerant comparison, guarded division, powers
 * of two, vectors, quaternions, column-major 4x4 matrices, inverse-distance interpolation and
 * viewing matrices. An axis and angle become a quaternion and then, through SetRotation, a matrix
 * that turns column vectors by the opposite angle; GetRotationTo negates its angles to suit.
 * PreTranslate, PreScale and Rotate multiply from the left and so act after what the matrix
 * already does, while Translate acts before it. Determinant, adjugate and inverse share one
 * cofactor routine.
 */
#include "BKOMath.h"

#include "BKOObject.h"

#include <bit>
#include <cfloat>
#include <climits>

// Compares by ratio, so the tolerance grows with the values: 100000 and 100000.5 give 0.999995 and
// are equal, 1 and 1.0001 give about 0.9999 and are not. Opposite signs give a negative ratio and
// differ.
bool BKIsEqualRelative(float a, float b)
{
    // Settles equal infinities and two zeros before a ratio is formed, which would be NaN for
    // them.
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
    // A ratio with 0 is 0 however small the other value is, so closeness to zero needs this
    // absolute limit.
    if (smaller == 0.0f)
        return absLarger < 1e-30f;
    float ratio = smaller / larger;
    return ratio >= 0.99999f && ratio <= 1.00001f;
}

// Values within the relative tolerance count as equal, so this is false for them even when a is
// slightly smaller.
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

// A zero divisor gives DBL_MAX whatever the sign of a, also for 0 / 0.
double BKSafeDivide(double a, double b)
{
    if (b == 0.0)
        return DBL_MAX;
    return a / b;
}

// Truncates toward zero (7 / 2 gives 3, -7 / 2 gives -3) and clamps to the int range, because
// converting a NaN or an out-of-range float to int is undefined in C++.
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

// The mask keeps the shift below the width of the type: k = 32 wraps to 0 and gives 1, and k = 31
// gives INT_MIN.
int BKPowerOfTwo(int k)
{
    return static_cast<int>(1u << (static_cast<unsigned>(k) & 31u));
}

// Bit arithmetic rather than BKLog2: ln(2^k) / ln 2 is not exactly k for k = 29 and 31,
// which would double those powers.
unsigned BKNextPowerOfTwo(unsigned n)
{
    // Above 2^31 the next power does not fit in 32 bits, where std::bit_ceil is undefined.
    // Otherwise 0 gives 1, 5 gives 8 and 8 stays 8.
    if (n > (1u << 31))
        return 0;
    return std::bit_ceil(n);
}

bool BKIsPowerOfTwo(unsigned n)
{
    return std::has_single_bit(n);
}

// The line runs without ends through this point and p1. The cross product of the offsets to q and
// p1 has length distance x |p1 - this|, so its square over lineSq is the squared distance: from
// the origin with p1 (2,0,0) and q (5,3,0) it is 36 / 4 = 9.
float BKVector::GetDistanceSqToLine(const BKVector& p1, const BKVector& q) const
{
    // In doubles: squared differences of nearby float points underflow in float.
    double dx = double(p1.x) - x, dy = double(p1.y) - y, dz = double(p1.z) - z;
    double qx = double(q.x) - x, qy = double(q.y) - y, qz = double(q.z) - z;
    double lineSq = dx * dx + dy * dy + dz * dz;
    // With both line points equal there is no direction, and the squared distance to that point is
    // the answer.
    if (lineSq == 0.0)
        return static_cast<float>(qx * qx + qy * qy + qz * qz);
    double cx = qy * dz - qz * dy;
    double cy = qz * dx - qx * dz;
    double cz = qx * dy - qy * dx;
    return static_cast<float>((cx * cx + cy * cy + cz * cz) / lineSq);
}

// The squared length is taken in doubles: 1e-60 is below the float range.
bool BKVector::Normalize()
{
    double lengthSq = double(x) * x + double(y) * y + double(z) * z;
    // Written as a negated comparison so that a NaN length also ends here, with the vector set to
    // zero.
    if (!(lengthSq > 1e-60))
    {
        Set(0.0f, 0.0f, 0.0f);
        return false;
    }
    double inv = 1.0 / std::sqrt(lengthSq);
    Set(static_cast<float>(x * inv), static_cast<float>(y * inv), static_cast<float>(z * inv));
    return true;
}

// A negative len reverses the direction. Length 0 succeeds for a zero vector too; a zero vector
// asked for another length stays zero and gives false.
bool BKVector::SetLength(float len)
{
    double lengthSq = double(x) * x + double(y) * y + double(z) * z;
    if (lengthSq < 1e-60 || len == 0.0f)
    {
        bool wasZero = lengthSq < 1e-60;
        Set(0.0f, 0.0f, 0.0f);
        return !(wasZero && len != 0.0f);
    }
    // Dividing by old length / new length scales the vector: (3,4,0) set to length 10 has factor
    // 0.5 and becomes (6,8,0).
    double factor = std::sqrt(lengthSq) / len;
    Set(static_cast<float>(x / factor), static_cast<float>(y / factor),
        static_cast<float>(z / factor));
    return true;
}

// Compares signed values, so (-5,2,2) gives 2 with index 1; on a tie the earlier axis wins.
float BKVector::GetMaxComponent(int* index) const
{
    int i = 0;
    float best = x;
    if (y > best)
    {
        best = y;
        i = 1;
    }
    if (z > best)
    {
        best = z;
        i = 2;
    }
    if (index)
        *index = i;
    return best;
}

int BKVector::GetMaxAbsAxis(const BKVector& v)
{
    float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    // Z must beat both others strictly, so ties go to the earlier axis, and a zero vector gives 0.
    if (az > ax && az > ay)
        return 2;
    return ay > ax ? 1 : 0;
}

// Normalizes the caller's axis in place, then applies the axis-angle rotation matrix, right-handed
// and in radians: (1,0,0) turned by a quarter turn about z becomes (0,1,0). A zero axis gives
// false and leaves this vector as it was.
bool BKVector::Rotate(BKVector& axis, float angle)
{
    if (!axis.Normalize())
        return false;
    float c = static_cast<float>(std::cos(double(angle)));
    float s = static_cast<float>(std::sin(double(angle)));
    float k = 1.0f - c;
    float ax = axis.x, ay = axis.y, az = axis.z;
    // The old components are kept because x is overwritten before y and z are computed from it.
    float px = x, py = y, pz = z;
    x = (ax * ax * k + c) * px + (ax * ay * k - az * s) * py + (ax * az * k + ay * s) * pz;
    y = (ax * ay * k + az * s) * px + (ay * ay * k + c) * py + (ay * az * k - ax * s) * pz;
    z = (ax * az * k - ay * s) * px + (ay * az * k + ax * s) * py + (az * az * k + c) * pz;
    return true;
}

bool BKVector::Rotate(const BKVector& axis, float angle)
{
    // The copy spares the caller's axis, and being non-const it selects the other overload instead
    // of calling this one again.
    BKVector unit = axis;
    return Rotate(unit, angle);
}

// Takes the cosine and sine ready-made, so that a caller can reuse them over many vectors; the
// pair should belong to one angle, or the length changes too.
void BKVector::RotateX(BKVector* v, float c, float s)
{
    if (!v)
        return;
    float py = v->y, pz = v->z;
    v->y = py * c - pz * s;
    v->z = py * s + pz * c;
}

void BKVector::RotateY(BKVector* v, float c, float s)
{
    if (!v)
        return;
    float px = v->x, pz = v->z;
    v->x = px * c + pz * s;
    v->z = pz * c - px * s;
}

void BKVector::RotateZ(BKVector* v, float c, float s)
{
    if (!v)
        return;
    float px = v->x, py = v->y;
    v->x = px * c - py * s;
    v->y = px * s + py * c;
}

// Replaces the vector by its part perpendicular to d, which need not have unit length: (3,4,0)
// with d (2,0,0) gives n (0,16,0), then (0,1,0), then (0,4,0). When d is zero or parallel to the
// vector there is no such direction, and the vector stays unchanged.
bool BKVector::ProjectPerpendicular(const BKVector& d)
{
    BKVector n = d.Cross(Cross(d));
    if (BKIsZero(n.GetLength()))
        return false;
    n /= n.GetLength();
    *this = n * n.Dot(*this);
    return true;
}

// Divides by a component known to be nonzero so that the dot product cancels: with z set it is x -
// x = 0. The result is not normalized, and a zero vector gets (0,1,0).
BKVector& BKVector::GetPerpendicular(BKVector& out) const
{
    if (z != 0.0f)
        out.Set(1.0f, 0.0f, -x / z);
    else if (y != 0.0f)
        out.Set(1.0f, -x / y, 0.0f);
    else
        out.Set(0.0f, 1.0f, 0.0f);
    return out;
}

// Takes the factor f from the first component of other that is not near zero, then checks it on
// all three. Opposite directions count as parallel: (2,-4,6) against (-1,2,-3) gives f = -2. A
// zero vector is parallel to anything here when it is this one, but as other only to another zero
// vector.
bool BKVector::IsParallel(const BKVector& other) const
{
    float f;
    if (!BKIsZero(other.x))
        f = x / other.x;
    else if (!BKIsZero(x))
        return false;
    else if (!BKIsZero(other.y))
        f = y / other.y;
    else if (!BKIsZero(y))
        return false;
    else if (!BKIsZero(other.z))
        f = z / other.z;
    else if (!BKIsZero(z))
        return false;
    else
        f = 0.0f;
    return BKIsEqualRelative(f * other.x, x) && BKIsEqualRelative(f * other.y, y) &&
           BKIsEqualRelative(f * other.z, z);
}

// Products in doubles so that long vectors do not overflow the float range.
float BKVector::GetAngle(const BKVector& other, bool degrees) const
{
    const float pi = 3.1415927f;
    double lengthSqA = double(x) * x + double(y) * y + double(z) * z;
    double lengthSqB =
        double(other.x) * other.x + double(other.y) * other.y + double(other.z) * other.z;
    double h = std::sqrt(lengthSqA * lengthSqB);
    if (BKIsZero(static_cast<float>(h)))
        return 0.0f;
    double c = (double(x) * other.x + double(y) * other.y + double(z) * other.z) / h;
    float angle;
    // Rounding can push the cosine past 1 in size, where acos gives NaN. The snap also makes
    // angles within about 0.0014 radians of 0 or pi exactly 0 or pi.
    if (c < -0.999999)
        angle = pi;
    else if (c > 0.999999)
        angle = 0.0f;
    else
        angle = static_cast<float>(std::acos(c));
    if (degrees)
        angle = static_cast<float>(double(angle) * 180.0 / double(pi));
    return angle;
}

bool BKVectorD::Normalize()
{
    double lengthSq = x * x + y * y + z * z;
    if (!(lengthSq > 1e-60))
    {
        Set(0.0, 0.0, 0.0);
        return false;
    }
    double inv = 1.0 / std::sqrt(lengthSq);
    Set(x * inv, y * inv, z * inv);
    return true;
}

void BKQuaternion::SetFromAxisAngle(BKVector& axis, float angle, BKQuaternion& out)
{
    // Changes the caller's axis. A zero axis stays zero and leaves x, y and z of the quaternion 0,
    // which SetRotation turns into the identity.
    axis.Normalize();
    double half = double(angle) * 0.5;
    float s = static_cast<float>(std::sin(half));
    out = BKQuaternion(axis.x * s, axis.y * s, axis.z * s, static_cast<float>(std::cos(half)));
}

void BKQuaternion::SetFromAxisAngle(const BKVector& axis, float angle, BKQuaternion& out)
{
    BKVector unit = axis;
    SetFromAxisAngle(unit, angle, out);
}

void BKQuaternionFromAxisAngle(float x, float y, float z, float angle, BKQuaternion& out)
{
    BKVector axis(x, y, z);
    BKQuaternion::SetFromAxisAngle(axis, angle, out);
}

// The result is the reverse of the vector's Normalize: true means the quaternion was too short and
// was left as it is, false that it was scaled to unit length.
bool BKQuaternion::Normalize()
{
    double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (length < 1e-30)
        return true;
    x = static_cast<float>(x / length);
    y = static_cast<float>(y / length);
    z = static_cast<float>(z / length);
    w = static_cast<float>(w / length);
    return false;
}

void BKQuaternion::Multiply(const BKQuaternion& o, BKQuaternion& out) const
{
    // The product is built in a local, so out may be either operand, as in GetRotationTo.
    // Normalizing it keeps rounding errors from growing over a chain of products.
    BKQuaternion p(w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                   w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z);
    p.Normalize();
    out = p;
}

double BKDeterminant2(double a, double b, double c, double d)
{
    return a * d - b * c;
}

double BKDeterminant3(double a1, double a2, double a3, double b1, double b2, double b3, double c1,
                      double c2, double c3)
{
    // Expands along a1, b1, c1. Swapping rows and columns does not change a determinant, so
    // callers may pass the elements in either order.
    return a1 * BKDeterminant2(b2, b3, c2, c3) - b1 * BKDeterminant2(a2, a3, c2, c3) +
           c1 * BKDeterminant2(a2, a3, b2, b3);
}

bool BKMatrix4::IsIdentity() const
{
    for (int k = 0; k < 16; ++k)
    {
        // The diagonal elements are 0, 5, 10 and 15, the multiples of 5. The others are tested
        // against zero absolutely, as a ratio to 0 would say nothing.
        bool diagonal = k % 5 == 0;
        if (diagonal ? !BKIsEqualRelative(m[k], 1.0f) : !BKIsZero(m[k]))
            return false;
    }
    return true;
}

bool BKMatrix4::IsEqual(const BKMatrix4& other, bool exact) const
{
    for (int k = 0; k < 16; ++k)
    {
        if (exact ? m[k] != other.m[k] : !BKIsEqualRelative(m[k], other.m[k]))
            return false;
    }
    return true;
}

// Computes a x b for column-major matrices, so b acts first on a column vector. The local product
// lets out be a or b, which Rotate relies on.
void BKMatrix4::Multiply(const float* a, const float* b, float* out)
{
    float product[16];
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 4; ++r)
        {
            product[4 * c + r] = a[r] * b[4 * c] + a[4 + r] * b[4 * c + 1] +
                                 a[8 + r] * b[4 * c + 2] + a[12 + r] * b[4 * c + 3];
        }
    }
    for (int k = 0; k < 16; ++k)
        out[k] = product[k];
}

void BKMatrix4::PreTranslate(float x, float y, float z)
{
    for (int c = 0; c < 4; ++c)
    {
        float* col = m + 4 * c;
        // Element 3 of a column is its bottom row. In an affine matrix it is 0 for the first three
        // columns and 1 for the last, so just the translation changes.
        col[0] += x * col[3];
        col[1] += y * col[3];
        col[2] += z * col[3];
    }
}

// Multiplies by the translation from the right: the offset passes through the matrix's own
// rotation and scale before it reaches the last column.
void BKMatrix4::Translate(float x, float y, float z)
{
    for (int r = 0; r < 4; ++r)
        m[12 + r] += x * m[r] + y * m[4 + r] + z * m[8 + r];
}

void BKMatrix4::PreScale(float x, float y, float z)
{
    for (int c = 0; c < 4; ++c)
    {
        m[4 * c] *= x;
        m[4 * c + 1] *= y;
        m[4 * c + 2] *= z;
    }
}

void BKMatrix4::SetRotation(const BKQuaternion& q)
{
    float sum = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // Dividing by the squared length gives a pure rotation from a quaternion of any length; a zero
    // quaternion gives s = 0 and so the identity.
    float s = sum > 0.0f ? 2.0f / sum : 0.0f;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    m[0] = 1.0f - s * (yy + zz);
    // In column-major order this is row 1, column 0. The minus sign before wz makes the matrix the
    // transpose of the usual column-vector rotation: a quarter turn about z sends (1,0,0) to
    // (0,-1,0). Callers that negate angles or transpose depend on this.
    m[1] = s * (xy - wz);
    m[2] = s * (xz + wy);
    m[3] = 0.0f;
    m[4] = s * (xy + wz);
    m[5] = 1.0f - s * (xx + zz);
    m[6] = s * (yz - wx);
    m[7] = 0.0f;
    m[8] = s * (xz - wy);
    m[9] = s * (yz + wx);
    m[10] = 1.0f - s * (xx + yy);
    m[11] = 0.0f;
    m[12] = 0.0f;
    m[13] = 0.0f;
    m[14] = 0.0f;
    m[15] = 1.0f;
}

void BKMatrix4::SetRotationTransposed(const BKQuaternion& q)
{
    SetRotation(q);
    // Swaps the elements across the diagonal of the upper 3x3 block, which for a rotation is its
    // inverse and so reverses the sense of turning.
    for (int r = 0; r < 3; ++r)
    {
        for (int c = r + 1; c < 3; ++c)
        {
            float t = m[4 * c + r];
            m[4 * c + r] = m[4 * r + c];
            m[4 * r + c] = t;
        }
    }
}

void BKMatrix4::Rotate(float x, float y, float z, float angle)
{
    BKQuaternion q;
    BKQuaternionFromAxisAngle(x, y, z, angle, q);
    BKMatrix4 rotation;
    rotation.SetRotation(q);
    // Multiplying from the left turns the existing translation along with the axes.
    Multiply(rotation.m, m, m);
}

void BKMatrix4::RotateTransposed(float x, float y, float z, float angle)
{
    BKQuaternion q;
    BKQuaternionFromAxisAngle(x, y, z, angle, q);
    BKMatrix4 rotation;
    rotation.SetRotationTransposed(q);
    Multiply(rotation.m, m, m);
}

// Tests the sign of the triple product of the three transformed axes: a mirroring matrix makes it
// negative and a flattening one 0, and both give false.
bool BKMatrix4::IsRightHanded() const
{
    BKVector ex = BK_UNIT_X, ey = BK_UNIT_Y, ez = BK_UNIT_Z;
    ex.TransformVector(*this);
    ey.TransformVector(*this);
    ez.TransformVector(*this);
    BKVectorD a(ex), b(ey), c(ez);
    double triple = (a.y * b.z - a.z * b.y) * c.x + (a.z * b.x - a.x * b.z) * c.y +
                    (a.x * b.y - a.y * b.x) * c.z;
    return triple > 0.0;
}

namespace
{
// Cofactor of row r, column c: the signed determinant of the 3x3 minor left when that row and
// column are removed.
double Cofactor(const float* m, int r, int c)
{
    double minor[9];
    int n = 0;
    for (int cc = 0; cc < 4; ++cc)
    {
        if (cc == c)
            continue;
        for (int rr = 0; rr < 4; ++rr)
        {
            if (rr != r)
                minor[n++] = m[4 * cc + rr];
        }
    }
    // The minor was gathered column by column, so this is the determinant of its transpose, which
    // is the same value.
    double det = BKDeterminant3(minor[0], minor[1], minor[2], minor[3], minor[4], minor[5],
                                minor[6], minor[7], minor[8]);
    return (r + c) % 2 == 0 ? det : -det;
}

// The adjugate in column-major order and the determinant (expansion along row 0).
double Adjugate(const float* m, double* adj)
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
            adj[4 * r + c] = Cofactor(m, r, c); // element (c, r) of the adjugate
    }
    double det = 0.0;
    for (int c = 0; c < 4; ++c)
        det += double(m[4 * c]) * adj[c];
    return det;
}
} // namespace

double BKMatrix4::GetDeterminant() const
{
    double det = 0.0;
    for (int c = 0; c < 4; ++c)
        det += double(m[4 * c]) * Cofactor(m, 0, c);
    return det;
}

// Needs no division and so also works for a singular matrix. The local array lets out be this
// matrix.
void BKMatrix4::GetAdjoint(BKMatrix4& out) const
{
    double adj[16];
    Adjugate(m, adj);
    for (int k = 0; k < 16; ++k)
        out.m[k] = static_cast<float>(adj[k]);
}

bool BKMatrix4::GetInverse(BKMatrix4& out) const
{
    double adj[16];
    double det = Adjugate(m, adj);
    // The negated comparison refuses a NaN determinant as well. On failure out is left untouched;
    // the limit is low enough that a uniform scale of 0.001, with determinant 1e-9, still inverts.
    if (!(std::fabs(det) >= 1e-60))
        return false;
    for (int k = 0; k < 16; ++k)
        out.m[k] = static_cast<float>(adj[k] / det);
    return true;
}

BKMatrix4& BKMatrix4::Inverse(BKMatrix4& out) const
{
    // Starts from zeros because GetInverse writes nothing for a singular matrix; the caller then
    // gets the zero matrix and no other sign of failure.
    BKMatrix4 inverse;
    inverse.Zero();
    GetInverse(inverse);
    out = inverse;
    return out;
}

// Works in two turns: the first brings direction onto the target's direction, the second turns
// about it until the up vectors meet. This needs up perpendicular to direction in both pairs, or
// the second turn moves the direction away again.
bool BKAxisPair::GetRotationTo(const BKAxisPair& target, const BKVector* fromPoint,
                               const BKVector* toPoint, BKMatrix4& out) const
{
    BKQuaternion q;
    float a = direction.GetAngle(target.direction, false);
    if (!BKIsZero(a))
    {
        BKVector axis = direction.Cross(target.direction);
        // Opposite directions have a zero cross product though the angle is pi; any perpendicular
        // axis then serves, and the target's up is one.
        if (axis.IsZero(true))
            axis = target.up;
        BKQuaternion::SetFromAxisAngle(axis, -a, q);
    }
    out.SetRotation(q);

    BKVector v = up;
    // The remaining angle has to be measured from the up vector as the first turn left it, so out
    // is filled once before this and again at the end.
    v.TransformVector(out);
    float c = v.GetAngle(target.up, false);
    if (!BKIsZero(c))
    {
        BKVector axis = v.Cross(target.up);
        if (axis.IsZero(true))
            axis = target.direction;
        BKQuaternion q2;
        BKQuaternion::SetFromAxisAngle(axis, -c, q2);
        // Since SetRotation builds transposed matrices, the product q x q2 gives a matrix that
        // applies q first and q2 second.
        q.Multiply(q2, q);
    }
    out.SetRotation(q);

    if (fromPoint && toPoint)
    {
        BKVector p = *fromPoint;
        p.TransformPoint(out);
        // The shift is taken after the rotation, so fromPoint lands exactly where toPoint is, up
        // to rounding.
        out.PreTranslate(*toPoint - p);
    }
    return true;
}

// Weights each node by 1/d^2 when power is 1 and by 1/d^4 otherwise. Distances 1 and 2 give
// weights 1 and 0.25, so shares 0.8 and 0.2; with the fourth power about 0.94 and 0.06. Null
// nodes, indices or point leave the outputs untouched.
void BKInterpolateInverseDistance(const BKVector* nodes, const int* indices, int count,
                                  const float* scalars, const BKVector* vectors, int power,
                                  const BKVector* point, float* outScalar, BKVector* outVector)
{
    if (!nodes || !indices || !point)
        return;
    if (outScalar)
        *outScalar = 0.0f;
    if (outVector)
        outVector->Set(0.0f, 0.0f, 0.0f);

    // Squares as BKSquare takes them (below 1e-18 counting as 0), but in doubles so that the
    // fourth power of a large distance does not overflow into a zero weight.
    auto square = [](double d) { return std::fabs(d) < 1e-18 ? 0.0 : d * d; };
    // Entries beyond the sixteenth are ignored, matching the size of the weights array.
    int n = count < 16 ? count : 16;
    double weights[16];
    double total = 0.0;
    for (int i = 0; i < n; ++i)
    {
        weights[i] = 0.0;
        int index = indices[i];
        // A negative index marks an unused entry; its weight stays 0 and the second loop passes
        // over it.
        if (index < 0)
            continue;
        const BKVector& node = nodes[index];
        double g = square(double(point->x) - node.x) + square(double(point->y) - node.y) +
                   square(double(point->z) - node.z);
        if (power != 1)
            g = square(g);
        // The point lies on this node, where the weight would be infinite, so the node's own
        // values are the result.
        if (g < 1e-30)
        {
            if (outScalar && scalars)
                *outScalar = scalars[index];
            if (outVector && vectors)
                *outVector = vectors[index];
            return;
        }
        weights[i] = 1.0 / g;
        total += weights[i];
    }
    // No usable node was found; the outputs keep the zeros set at the start.
    if (total == 0.0)
        return;

    double s = 0.0, vx = 0.0, vy = 0.0, vz = 0.0;
    for (int i = 0; i < n; ++i)
    {
        if (weights[i] == 0.0)
            continue;
        int index = indices[i];
        double w = weights[i] / total;
        if (scalars)
            s += w * scalars[index];
        if (vectors)
        {
            vx += w * vectors[index].x;
            vy += w * vectors[index].y;
            vz += w * vectors[index].z;
        }
    }
    if (outScalar && scalars)
        *outScalar = static_cast<float>(s);
    if (outVector && vectors)
        outVector->Set(static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vz));
}

bool BKLookAtDir(const BKVector& eye, const BKVector& forward, const BKVector& up, BKMatrix4& out)
{
    if (forward.IsZero(true))
    {
        BKReportDebugError("BKLookAtDir()", __FILE__, __LINE__,
                           "Viewing forward direction vector is zero");
        return false;
    }
    BKVector f = forward;
    f.Normalize();
    // Side, up and backward form the rows of the view rotation, so the viewer looks along -z. The
    // given up need not be perpendicular to forward, as u is rebuilt from s and f, but it must not
    // be parallel to it.
    BKVector s = f.Cross(up);
    if (s.IsZero(true))
    {
        BKReportDebugError("BKLookAtDir()", __FILE__, __LINE__,
                           "Cross product of forward direction and up vector is zero");
        return false;
    }
    s.Normalize();
    BKVector u = s.Cross(f);
    BKMatrix4 m;
    const BKVector rows[3] = {s, u, -f};
    for (int r = 0; r < 3; ++r)
    {
        m[r] = rows[r].x;
        m[4 + r] = rows[r].y;
        m[8 + r] = rows[r].z;
    }
    // Translating from the right moves the eye to the origin before the rotation. With the eye at
    // (0,0,5) looking along -z, the world origin ends at (0,0,-5).
    m.Translate(-eye.x, -eye.y, -eye.z);
    out = m;
    return true;
}

// On failure, here or in BKLookAtDir, out keeps its old value.
bool BKLookAt(const BKVector& eye, const BKVector& vrp, const BKVector& up, BKMatrix4& out)
{
    if (eye == vrp)
    {
        BKReportDebugError("BKLookAt()", __FILE__, __LINE__,
                           "Eye point and view reference point are equal");
        return false;
    }
    BKVector forward = vrp - eye;
    forward.Normalize();
    return BKLookAtDir(eye, forward, up, out);
}
