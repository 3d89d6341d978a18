// Math of the library: near-zero tests, the relative float comparison used instead of == on
// computed values, safe division and powers of two, and the geometry values BKVector,
// BKVectorD, BKMatrix4 (column-major, as OpenGL takes it), BKQuaternion and BKAxisPair, and
// the look-at view matrix.
#pragma once

#include <cfloat>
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

// A float result value above 2.99e38 is undefined; FLT_MAX is written for it.
inline constexpr float BK_UNDEFINED_FLOAT = FLT_MAX;
inline constexpr bool BKIsUndefinedFloat(float x)
{
    return x > 2.99e38f;
}

struct BKVectorD;
struct BKMatrix4;

// Three floats: a point, a direction, a normal or a node coordinate.
struct BKVector
{
    float x;
    float y;
    float z;

    constexpr BKVector() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr BKVector(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}

    constexpr void Set(float vx, float vy, float vz)
    {
        x = vx;
        y = vy;
        z = vz;
    }
    constexpr void Copy(const BKVector& other) { *this = other; }
    void SetFromDouble(const BKVectorD& v);
    constexpr void SetUndefined();

    // Exact comparisons: a NaN component is never equal.
    constexpr bool operator==(const BKVector& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const BKVector& o) const { return !(*this == o); }
    constexpr bool IsEqualExact(const BKVector& o) const { return *this == o; }
    // BKIsEqualRelative on each component.
    bool IsEqual(const BKVector& o) const
    {
        return BKIsEqualRelative(x, o.x) && BKIsEqualRelative(y, o.y) && BKIsEqualRelative(z, o.z);
    }
    // exact: every component is 0; otherwise every component passes BKIsZero.
    bool IsZero(bool exact = false) const
    {
        if (exact)
            return x == 0.0f && y == 0.0f && z == 0.0f;
        return BKIsZero(x) && BKIsZero(y) && BKIsZero(z);
    }

    constexpr BKVector operator+(const BKVector& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr BKVector operator-(const BKVector& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr BKVector operator-() const { return {-x, -y, -z}; }
    constexpr BKVector operator*(float f) const { return {x * f, y * f, z * f}; }
    constexpr BKVector operator/(float f) const { return {x / f, y / f, z / f}; }
    constexpr BKVector& operator+=(const BKVector& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr BKVector& operator-=(const BKVector& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr BKVector& operator*=(float f)
    {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    constexpr BKVector& operator/=(float f)
    {
        x /= f;
        y /= f;
        z /= f;
        return *this;
    }

    constexpr float Dot(const BKVector& o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr BKVector Cross(const BKVector& o) const
    {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    constexpr float GetLengthSq() const { return x * x + y * y + z * z; }
    float GetLength() const { return std::sqrt(GetLengthSq()); }
    float GetDistanceSq(const BKVector& p) const { return (*this - p).GetLengthSq(); }
    float GetDistance(const BKVector& p) const { return std::sqrt(GetDistanceSq(p)); }
    // Squared distance of q from the infinite line through this point and p1; from this point
    // when p1 equals it exactly.
    float GetDistanceSqToLine(const BKVector& p1, const BKVector& q) const;

    // Unit length; (0, 0, 0) and false when the squared length is not above 1e-60.
    bool Normalize();
    // Scales to the length len. A squared length below 1e-60 or len 0 gives (0, 0, 0); false
    // only for a zero vector with len not 0.
    bool SetLength(float len);

    // The largest signed component; index 0, 1 or 2 (lower index on ties) when given.
    float GetMaxComponent(int* index = nullptr) const;
    // Index of the component of largest magnitude: z only when strictly larger than both
    // others, y only when strictly larger than x.
    static int GetMaxAbsAxis(const BKVector& v);

    // (x, y, z) := M (x, y, z, 1), and the upper-left 3x3 of M times (x, y, z).
    inline void TransformPoint(const BKMatrix4& matrix);
    inline void TransformVector(const BKMatrix4& matrix);

    // Right-handed rotation by angle radians about an axis through the origin. The axis is
    // normalised in place (the const form works on a copy); a zero axis leaves the vector
    // unchanged and gives false.
    bool Rotate(BKVector& axis, float angle);
    bool Rotate(const BKVector& axis, float angle);
    // Counter-clockwise rotation about a coordinate axis seen from its positive end, given the
    // cosine c and sine s of the angle. A null vector is ignored.
    static void RotateX(BKVector* v, float c, float s);
    static void RotateY(BKVector* v, float c, float s);
    static void RotateZ(BKVector* v, float c, float s);

    // Replaces the vector by its part perpendicular to d; false, unchanged, when the vector
    // is parallel to d or either is zero.
    bool ProjectPerpendicular(const BKVector& d);
    // Some vector perpendicular to this one, not normalised; returns out.
    BKVector& GetPerpendicular(BKVector& out) const;
    // True when this = f * other for some f (relative tolerance); opposite directions count,
    // and a zero vector is parallel to a zero vector.
    bool IsParallel(const BKVector& other) const;
    // Angle to other in radians (degrees when asked): 0 when either vector is zero or the
    // cosine is above 0.999999, pi when it is below -0.999999.
    float GetAngle(const BKVector& other, bool degrees = false) const;
};

inline constexpr BKVector BK_VECTOR_ONE(1.0f, 1.0f, 1.0f);
inline constexpr BKVector BK_UNIT_X(1.0f, 0.0f, 0.0f);
inline constexpr BKVector BK_UNIT_Y(0.0f, 1.0f, 0.0f);
inline constexpr BKVector BK_UNIT_Z(0.0f, 0.0f, 1.0f);
inline constexpr BKVector BK_UNIT_NEG_X(-1.0f, 0.0f, 0.0f);
inline constexpr BKVector BK_UNIT_NEG_Y(0.0f, -1.0f, 0.0f);
inline constexpr BKVector BK_UNIT_NEG_Z(0.0f, 0.0f, -1.0f);
inline constexpr BKVector BK_UNDEFINED_VECTOR(FLT_MAX, FLT_MAX, FLT_MAX);

constexpr void BKVector::SetUndefined()
{
    *this = BK_UNDEFINED_VECTOR;
}

constexpr BKVector operator*(float f, const BKVector& v)
{
    return v * f;
}

// A component above 2.99e38 makes a vector undefined.
inline constexpr bool BKIsUndefinedVector(const BKVector& v)
{
    return BKIsUndefinedFloat(v.x) || BKIsUndefinedFloat(v.y) || BKIsUndefinedFloat(v.z);
}

// The double-precision twin of BKVector.
struct BKVectorD
{
    double x;
    double y;
    double z;

    constexpr BKVectorD() : x(0.0), y(0.0), z(0.0) {}
    constexpr BKVectorD(double vx, double vy, double vz) : x(vx), y(vy), z(vz) {}
    constexpr explicit BKVectorD(const BKVector& v) : x(v.x), y(v.y), z(v.z) {}

    constexpr void Set(double vx, double vy, double vz)
    {
        x = vx;
        y = vy;
        z = vz;
    }
    // exact: every component is 0; otherwise every component passes BKIsZeroD.
    bool IsZero(bool exact = false) const
    {
        if (exact)
            return x == 0.0 && y == 0.0 && z == 0.0;
        return BKIsZeroD(x) && BKIsZeroD(y) && BKIsZeroD(z);
    }
    // Unit length; (0, 0, 0) and false when the squared length is not above 1e-60.
    bool Normalize();
};

inline void BKVector::SetFromDouble(const BKVectorD& v)
{
    x = static_cast<float>(v.x);
    y = static_cast<float>(v.y);
    z = static_cast<float>(v.z);
}

// A rotation: (u sin(t/2), cos(t/2)) turns by t about the unit axis u.
struct BKQuaternion
{
    float x;
    float y;
    float z;
    float w;

    constexpr BKQuaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    constexpr BKQuaternion(float qx, float qy, float qz, float qw) : x(qx), y(qy), z(qz), w(qw) {}

    constexpr bool operator==(const BKQuaternion& o) const
    {
        return x == o.x && y == o.y && z == o.z && w == o.w;
    }
    constexpr bool operator!=(const BKQuaternion& o) const { return !(*this == o); }

    // Normalises the axis in place (a zero axis becomes (0, 0, 0), which gives no rotation)
    // and writes (axis sin(angle/2), cos(angle/2)) into out. The const form works on a copy.
    static void SetFromAxisAngle(BKVector& axis, float angle, BKQuaternion& out);
    static void SetFromAxisAngle(const BKVector& axis, float angle, BKQuaternion& out);
    // Divides by the length. Note the inverted result: true when the length is below 1e-30
    // (quaternion unchanged), false after a normalisation.
    bool Normalize();
    // out = this * other (Hamilton product), normalised; out may be this.
    void Multiply(const BKQuaternion& other, BKQuaternion& out) const;
};

// The axis-angle quaternion of the axis (x, y, z), normalised on a temporary.
void BKQuaternionFromAxisAngle(float x, float y, float z, float angle, BKQuaternion& out);

double BKDeterminant2(double a, double b, double c, double d);
double BKDeterminant3(double a1, double a2, double a3, double b1, double b2, double b3, double c1,
                      double c2, double c3);

// A 4x4 float matrix, column-major as glMultMatrixf takes it: element k is row k % 4 of
// column k / 4, the translation of an affine matrix is in elements 12 to 14. Points and
// directions are column vectors multiplied from the right. Default-constructed it is the
// identity.
struct BKMatrix4
{
    float m[16];

    constexpr BKMatrix4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

    constexpr float& operator[](int k) { return m[k]; }
    constexpr const float& operator[](int k) const { return m[k]; }
    float* GetData() { return m; }
    const float* GetData() const { return m; }

    constexpr BKMatrix4& Set(const BKMatrix4& other)
    {
        *this = other;
        return *this;
    }
    constexpr void Assign(const BKMatrix4& other) { *this = other; }
    // Copies 16 floats in column-major order.
    constexpr void CopyFrom(const float* values)
    {
        for (int k = 0; k < 16; ++k)
            m[k] = values[k];
    }
    constexpr void Fill(float v)
    {
        for (float& e : m)
            e = v;
    }
    constexpr void Zero() { Fill(0.0f); }
    constexpr void SetIdentity() { *this = BKMatrix4(); }
    // Diagonal relatively equal to 1, every other element passing BKIsZero.
    bool IsIdentity() const;

    // Column i for i = 1, 2, 3; column 0 for any other i.
    float* GetColumn(int i) { return m + 4 * (i >= 1 && i <= 3 ? i : 0); }
    const float* GetColumn(int i) const { return m + 4 * (i >= 1 && i <= 3 ? i : 0); }

    bool IsEqual(const BKMatrix4& other, bool exact) const;
    bool operator==(const BKMatrix4& other) const { return IsEqual(other, true); }
    bool operator!=(const BKMatrix4& other) const { return !IsEqual(other, true); }

    // out = a * b on 16-float arrays; out may alias either operand.
    static void Multiply(const float* a, const float* b, float* out);
    static void Multiply(const BKMatrix4& a, const BKMatrix4& b, BKMatrix4& out)
    {
        Multiply(a.m, b.m, out.m);
    }
    BKMatrix4& operator*=(const BKMatrix4& b)
    {
        Multiply(m, b.m, m);
        return *this;
    }
    // this = a * b.
    void SetProduct(const BKMatrix4& a, const BKMatrix4& b) { Multiply(a.m, b.m, m); }

    // M := T(x, y, z) M.
    void PreTranslate(float x, float y, float z);
    void PreTranslate(const BKVector& t) { PreTranslate(t.x, t.y, t.z); }
    // M := M T(x, y, z).
    void Translate(float x, float y, float z);
    // M := S(x, y, z) M.
    void PreScale(float x, float y, float z);

    // The rotation matrix of q, normalised through 2 / |q|^2; a zero quaternion gives the
    // identity. On column vectors it turns by the opposite of the quaternion's angle.
    void SetRotation(const BKQuaternion& q);
    void SetRotationTransposed(const BKQuaternion& q);
    // M := SetRotation(q) M with q the axis-angle quaternion: turns by -angle about the axis.
    void Rotate(float x, float y, float z, float angle);
    void Rotate(const BKVector& axis, float angle) { Rotate(axis.x, axis.y, axis.z, angle); }
    // M := SetRotationTransposed(q) M: the right-handed rotation by angle about the axis.
    void RotateTransposed(float x, float y, float z, float angle);
    void RotateTransposed(const BKVector& axis, float angle)
    {
        RotateTransposed(axis.x, axis.y, axis.z, angle);
    }

    // False for a mirroring or degenerate upper 3x3.
    bool IsRightHanded() const;

    // Computed in doubles from the float elements.
    double GetDeterminant() const;
    // The adjugate (transposed cofactor matrix).
    void GetAdjoint(BKMatrix4& out) const;
    // False, out untouched, when |determinant| < 1e-60 (or it is NaN); out may be this.
    bool GetInverse(BKMatrix4& out) const;
    // The inverse, or the zero matrix when singular; returns out.
    BKMatrix4& Inverse(BKMatrix4& out) const;
    // In place; false and unchanged when singular.
    bool Invert() { return GetInverse(*this); }
};

inline void BKVector::TransformPoint(const BKMatrix4& matrix)
{
    const float* a = matrix.m;
    float px = x, py = y, pz = z;
    x = a[0] * px + a[4] * py + a[8] * pz + a[12];
    y = a[1] * px + a[5] * py + a[9] * pz + a[13];
    z = a[2] * px + a[6] * py + a[10] * pz + a[14];
}

inline void BKVector::TransformVector(const BKMatrix4& matrix)
{
    const float* a = matrix.m;
    float px = x, py = y, pz = z;
    x = a[0] * px + a[4] * py + a[8] * pz;
    y = a[1] * px + a[5] * py + a[9] * pz;
    z = a[2] * px + a[6] * py + a[10] * pz;
}

// The orientation of a drawn glyph: the first axis of its frame and its second (up) axis.
struct BKAxisPair
{
    BKVector direction;
    BKVector up;

    constexpr BKAxisPair() = default;
    constexpr BKAxisPair(const BKVector& d, const BKVector& u) : direction(d), up(u) {}

    // The rotation that turns this pair onto target: direction onto direction exactly, the
    // up vector as closely as that allows. With both points given it is followed by the
    // translation carrying fromPoint onto toPoint. Always true.
    bool GetRotationTo(const BKAxisPair& target, const BKVector* fromPoint, const BKVector* toPoint,
                       BKMatrix4& out) const;
};

// The value at point from the values of up to 16 nodes (coordinates indexed by indices),
// weighted by inverse squared distance (power 1) or inverse fourth power (any other power).
// A point on a node takes that node's value. Null scalars or vectors leave the matching
// output at 0; negative indices are skipped.
void BKInterpolateInverseDistance(const BKVector* nodes, const int* indices, int count,
                                  const float* scalars, const BKVector* vectors, int power,
                                  const BKVector* point, float* outScalar, BKVector* outVector);

// The matrix of gluLookAt; false, out untouched, when eye equals vrp or up is parallel to the
// view direction.
bool BKLookAt(const BKVector& eye, const BKVector& vrp, const BKVector& up, BKMatrix4& out);
bool BKLookAtDir(const BKVector& eye, const BKVector& forward, const BKVector& up, BKMatrix4& out);
