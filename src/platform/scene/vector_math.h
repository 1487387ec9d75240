#pragma once
// Arithmetic on the scene's math values: vectors, quaternions and 4×4 matrices.
//
// Matrices follow math_types.h: row-vector convention (v' = v·M), so A·B applies A first and then
// B, and a node's world transform is local · parentWorld. The same 16 floats are the column-major
// matrix OpenGL expects for column vectors.
// Quaternions are Vector4 (x, y, z imaginary, w real); rotations are right-handed.

#include <cmath>

#include "platform/scene/math_types.h"

namespace scene {

inline Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
inline Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator*(float s, Vector3 a) { return a * s; }
inline float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vector3 a) { return std::sqrt(dot(a, a)); }
// The unit vector along a; the zero vector stays zero.
inline Vector3 normalize(Vector3 a) {
    float l = length(a);
    return l > 0 ? a * (1.0f / l) : a;
}
inline Vector3 minVector(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
inline Vector3 maxVector(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }

// Quaternions.
Vector4 quaternionIdentity();
Vector4 quaternionFromAxisAngle(Vector3 axis, float angleRadians);  // axis need not be unit
Vector4 quaternionFromAxisAngle(Vector4 axisAngle);                 // (x, y, z axis, w radians)
Vector4 axisAngleFromQuaternion(Vector4 q);                         // angle in [0, π], unit axis
Vector4 quaternionMultiply(Vector4 a, Vector4 b);                   // rotation b first, then a
Vector4 quaternionNormalize(Vector4 q);
Vector3 rotate(Vector4 q, Vector3 v);

// Matrices.
Matrix4 operator*(const Matrix4& a, const Matrix4& b);  // a first, then b
Matrix4 translationMatrix(Vector3 t);
Matrix4 scaleMatrix(Vector3 s);
Matrix4 rotationMatrix(Vector4 quaternion);
Matrix4 rotationMatrix(Vector3 axis, float angleRadians);
// scale, then rotate, then translate: the transform of a node with those values.
Matrix4 composeTransform(Vector3 translation, Vector4 quaternion, Vector3 scale);
// The inverse of composeTransform for matrices without shear or projection. Negative scale
// shows as a rotation of 180° and positive scales.
void decomposeTransform(const Matrix4& m, Vector3& translation, Vector4& quaternion, Vector3& scale);
// General inverse; the identity when the matrix is singular.
Matrix4 inverse(const Matrix4& m);
Vector3 transformPoint(const Matrix4& m, Vector3 p);      // w = 1, with perspective divide
Vector3 transformDirection(const Matrix4& m, Vector3 d);  // w = 0
Vector4 transformVector(const Matrix4& m, Vector4 v);     // v·M
inline Vector3 translationOf(const Matrix4& m) { return {m[12], m[13], m[14]}; }

// Projections mapping view space (camera looking along −Z, +Y up) to OpenGL clip space.
Matrix4 perspectiveMatrix(double fieldOfViewYDegrees, double aspect, double zNear, double zFar);
Matrix4 orthographicMatrix(double halfHeight, double aspect, double zNear, double zFar);

}  // namespace scene
