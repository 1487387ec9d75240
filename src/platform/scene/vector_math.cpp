/*
 * Implements the vector, quaternion and matrix arithmetic declared in vector_math.h. Matrices are
 * 16 floats indexed as m[4·row + column] and multiplied as row vectors. So rows 0–2 hold the
 * images of the x, y and z axes and elements 12–14 hold the translation. composeTransform builds a
 * matrix through the quaternion helpers, and decomposeTransform recovers translation, rotation and
 * scale from one without shear. Degenerate inputs such as a zero axis, a zero quaternion, a zero
 * scale or a singular matrix fall back to the identity rotation or matrix rather than producing
 * NaNs.
 */
#include "platform/scene/vector_math.h"

#include <algorithm>

namespace scene {

Vector4 quaternionIdentity() { return {0, 0, 0, 1}; }

// The quaternion uses half angles. For example, π/2 about z gives (0, 0, sin π/4, cos π/4) ≈ (0,
// 0, 0.707, 0.707). A zero axis stays zero after normalize, which is caught on the next line.
Vector4 quaternionFromAxisAngle(Vector3 axis, float angle) {
    Vector3 a = normalize(axis);
    if (length(a) == 0) return quaternionIdentity();
    float s = std::sin(angle / 2);
    return {a.x * s, a.y * s, a.z * s, std::cos(angle / 2)};
}

// The angle travels in w.
Vector4 quaternionFromAxisAngle(Vector4 aa) { return quaternionFromAxisAngle(Vector3{aa.x, aa.y, aa.z}, aa.w); }

Vector4 quaternionNormalize(Vector4 q) {
    float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (l == 0) return quaternionIdentity();
    return {q.x / l, q.y / l, q.z / l, q.w / l};
}

// q and −q are the same rotation, so flipping to w ≥ 0 keeps the angle in [0, π]. s is
// sin(angle/2), and the clamp keeps rounding from pushing acos out of its domain. Below about 1e-7
// the axis is undefined, so a zero rotation about y is returned. Example: (0, 0, 0.707, 0.707)
// gives the axis (0, 0, 1) and the angle π/2.
Vector4 axisAngleFromQuaternion(Vector4 q) {
    q = quaternionNormalize(q);
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    float s = std::sqrt(std::max(0.0f, 1 - q.w * q.w));
    float angle = 2 * std::acos(std::clamp(q.w, -1.0f, 1.0f));
    if (s < 1e-7f) return {0, 1, 0, 0};
    return {q.x / s, q.y / s, q.z / s, angle};
}

// Hamilton product: the rotation a∘b applies b first.
Vector4 quaternionMultiply(Vector4 a, Vector4 b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v without building a matrix, as v + w·t + u×t with t = 2·u×v. q must be unit length.
// Example: 90° about z, with u = (0, 0, 0.707) and v = (1, 0, 0), gives t = (0, 1.414, 0). The sum
// is (1,0,0) + (0,1,0) + (−1,0,0) = (0, 1, 0).
Vector3 rotate(Vector4 q, Vector3 v) {
    Vector3 u{q.x, q.y, q.z};
    Vector3 t = 2.0f * cross(u, v);
    return v + q.w * t + cross(u, t);
}

// Computes r[i][j] = Σ a[i][k]·b[k][j]. With row vectors, v·a·b applies a first.
Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a[4 * i + k] * b[4 * k + j];
            r[4 * i + j] = s;
        }
    return r;
}

// Translation goes in the last row because points are row vectors with w = 1. The rest stays as
// default-constructed.
Matrix4 translationMatrix(Vector3 t) {
    Matrix4 m;
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
    return m;
}

Matrix4 scaleMatrix(Vector3 s) {
    Matrix4 m;
    m[0] = s.x;
    m[5] = s.y;
    m[10] = s.z;
    return m;
}

// The input is normalised so that rotate yields a pure rotation.
Matrix4 rotationMatrix(Vector4 q) {
    q = quaternionNormalize(q);
    // Rows are the images of the unit axes (row-vector convention).
    Vector3 x = rotate(q, {1, 0, 0}), y = rotate(q, {0, 1, 0}), z = rotate(q, {0, 0, 1});
    Matrix4 m;
    m[0] = x.x, m[1] = x.y, m[2] = x.z;
    m[4] = y.x, m[5] = y.y, m[6] = y.z;
    m[8] = z.x, m[9] = z.y, m[10] = z.z;
    return m;
}

Matrix4 rotationMatrix(Vector3 axis, float angle) { return rotationMatrix(quaternionFromAxisAngle(axis, angle)); }

// Multiplying row j by the j-th scale is S·R in row-vector form, so scaling happens before
// rotating. The translation row is written last.
Matrix4 composeTransform(Vector3 t, Vector4 q, Vector3 s) {
    Matrix4 m = rotationMatrix(q);
    for (int j = 0; j < 3; ++j) {
        m[j] *= s.x;
        m[4 + j] *= s.y;
        m[8 + j] *= s.z;
    }
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
    return m;
}

namespace {
// Converts orthonormal rows into a quaternion. The branch is chosen by the largest of the trace
// and the diagonal entries, so the divisor s is never close to zero. Example: the identity rows
// give a trace of 3, s = 4 and q = (0, 0, 0, 1).
Vector4 quaternionFromRotationRows(Vector3 x, Vector3 y, Vector3 z) {
    // Standard conversion from a rotation matrix (column form R = rows transposed).
    float m00 = x.x, m01 = y.x, m02 = z.x;
    float m10 = x.y, m11 = y.y, m12 = z.y;
    float m20 = x.z, m21 = y.z, m22 = z.z;
    float trace = m00 + m11 + m22;
    Vector4 q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return quaternionNormalize(q);
}
}  // namespace

// Scales are read as the lengths of the axis rows. A zero scale leaves no rotation to recover, so
// the identity is returned.
void decomposeTransform(const Matrix4& m, Vector3& t, Vector4& q, Vector3& s) {
    t = {m[12], m[13], m[14]};
    Vector3 x{m[0], m[1], m[2]}, y{m[4], m[5], m[6]}, z{m[8], m[9], m[10]};
    s = {length(x), length(y), length(z)};
    if (s.x == 0 || s.y == 0 || s.z == 0) {
        q = quaternionIdentity();
        return;
    }
    x = x * (1 / s.x), y = y * (1 / s.y), z = z * (1 / s.z);
    // Example: a scale of (−1, 1, 1) gives the rows (−1,0,0), (0,1,0), (0,0,1). Here cross(x, y)·z
    // = −1, so s.x becomes −1 and x becomes (1, 0, 0), recovering the identity rotation.
    if (dot(cross(x, y), z) < 0) {  // a mirror: fold it into a negative x scale
        s.x = -s.x;
        x = -x;
    }
    q = quaternionFromRotationRows(x, y, z);
}

// Computes the adjugate by cofactor expansion. The determinant comes from the first row against
// the matching cofactors, and each entry is divided by it. A zero or non-finite determinant
// returns the identity.
Matrix4 inverse(const Matrix4& a) {
    const auto& m = a.m;
    std::array<float, 16> inv;
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (det == 0 || !std::isfinite(det)) return Matrix4::identity();
    Matrix4 r;
    for (int i = 0; i < 16; ++i) r[i] = inv[static_cast<std::size_t>(i)] / det;
    return r;
}

// Row vector times matrix: each output component is v dotted with one column.
Vector4 transformVector(const Matrix4& m, Vector4 v) {
    return {v.x * m[0] + v.y * m[4] + v.z * m[8] + v.w * m[12], v.x * m[1] + v.y * m[5] + v.z * m[9] + v.w * m[13],
            v.x * m[2] + v.y * m[6] + v.z * m[10] + v.w * m[14], v.x * m[3] + v.y * m[7] + v.z * m[11] + v.w * m[15]};
}

Vector3 transformPoint(const Matrix4& m, Vector3 p) {
    Vector4 r = transformVector(m, {p.x, p.y, p.z, 1});
    // Affine matrices give w = 1, which skips the division. A w of 0 is returned undivided instead
    // of producing infinities.
    if (r.w != 1 && r.w != 0) return {r.x / r.w, r.y / r.w, r.z / r.w};
    return {r.x, r.y, r.z};
}

Vector3 transformDirection(const Matrix4& m, Vector3 d) {
    // Since w = 0, the translation row contributes nothing.
    Vector4 r = transformVector(m, {d.x, d.y, d.z, 0});
    return {r.x, r.y, r.z};
}

// fovY is in degrees, and π/360 both converts it and halves it, so t = cot(fovY/2); 90° gives t =
// 1. z = −n maps to clip depth −1 and z = −f maps to +1. Setting m[11] = −1 makes w = −z for the
// perspective divide.
Matrix4 perspectiveMatrix(double fovY, double aspect, double n, double f) {
    double t = 1.0 / std::tan(fovY * 3.14159265358979323846 / 360.0);
    Matrix4 m;
    m.m.fill(0);
    m[0] = static_cast<float>(t / aspect);
    m[5] = static_cast<float>(t);
    m[10] = static_cast<float>(-(f + n) / (f - n));
    m[11] = -1;
    m[14] = static_cast<float>(-2 * f * n / (f - n));
    return m;
}

// Maps x in ±halfHeight·aspect and y in ±halfHeight to ±1, and view depth −n…−f to −1…+1. Example:
// at z = −n, depth = 2n/(f−n) − (f+n)/(f−n) = −1.
Matrix4 orthographicMatrix(double halfHeight, double aspect, double n, double f) {
    Matrix4 m;
    m[0] = static_cast<float>(1 / (halfHeight * aspect));
    m[5] = static_cast<float>(1 / halfHeight);
    m[10] = static_cast<float>(-2 / (f - n));
    m[14] = static_cast<float>(-(f + n) / (f - n));
    return m;
}

}  // namespace scene
