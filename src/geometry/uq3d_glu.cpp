/*
 * Builds camera matrices into scene::Matrix4. lookAt fills the view rotation and translation
 * directly, and perspective builds a symmetric frustum and then turns it with orientationRotation.
 * ortho writes its orientation straight into the scale slots, and the bool overloads map landscape
 * to orientation 3.
 */
#include "geometry/uq3d_glu.h"

#include <cmath>

#include "geometry/matrix4_ops.h"
#include "geometry/mesh_writing.h"

using scene::Matrix4;

namespace {

struct Vec {
    float x, y, z;
};

Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec normalised(Vec v) {
    const float scale = 1.0f / std::sqrt(dot(v, v));
    return {v.x * scale, v.y * scale, v.z * scale};
}

Matrix4 zero() {
    Matrix4 m;
    m.m.fill(0);
    return m;
}

// Rotation about Z for orientations 1–3 (columns as listed), identity otherwise.
Matrix4 orientationRotation(unsigned orientation) {
    Matrix4 r;  // identity
    switch (orientation) {
    case 1:
        // Column 0 becomes (0, 1) and column 1 becomes (−1, 0), so x maps to y and y maps to −x;
        // case 3 is the inverse turn.
        r[0] = 0, r[1] = 1, r[4] = -1, r[5] = 0;
        break;
    case 2:
        r[0] = -1, r[5] = -1;
        break;
    case 3:
        r[0] = 0, r[1] = -1, r[4] = 1, r[5] = 0;
        break;
    default: break;
    }
    return r;
}

}  // namespace

Matrix4 UQ3DGLU::lookAt(float eyex, float eyey, float eyez, float centerx, float centery, float centerz, float upx,
                        float upy, float upz) {
    const Vec eye{eyex, eyey, eyez};
    // n points from the centre back to the eye, so the camera looks along −n. s and u complete a
    // right-handed basis, written as rows with the translation −(basis · eye).
    const Vec n = normalised({eyex - centerx, eyey - centery, eyez - centerz});
    const Vec s = normalised(cross({upx, upy, upz}, n));
    const Vec u = cross(n, s);
    Matrix4 m = zero();
    m[0] = s.x, m[1] = u.x, m[2] = n.x;
    m[4] = s.y, m[5] = u.y, m[6] = n.y;
    m[8] = s.z, m[9] = u.z, m[10] = n.z;
    m[12] = -dot(s, eye), m[13] = -dot(u, eye), m[14] = -dot(n, eye), m[15] = 1;
    return m;
}

Matrix4 UQ3DGLU::perspective(float fovy, float aspect, float nearZ, float farZ, float zoom, unsigned orientation) {
    // Quarter turns swap the screen's width and height, so the aspect is inverted for them.
    if (orientation == 1 || orientation == 3) aspect = 1 / aspect;
    // fovy · π / 360 is half the field of view in radians: fovy 90, near 1 and zoom 2 give t =
    // 0.5.
    const float t = static_cast<float>(std::tan(fovy * uq3d_detail::pi / 360.0) * nearZ / zoom);
    const float r = aspect * t, l = -aspect * t;
    Matrix4 p = zero();
    p[0] = 2 * nearZ / (r - l);
    p[5] = 2 * nearZ / (2 * t);
    p[8] = (r + l) / (r - l);
    p[9] = (t - t) / (2 * t);
    p[10] = -(nearZ + farZ) / (farZ - nearZ);
    p[11] = -1;
    p[14] = -2 * farZ * nearZ / (farZ - nearZ);
    if (orientation < 1 || orientation > 3) return p;
    // Rz × P in the column-major reading is the renderer's product "P, then Rz".
    return uq3d_detail::product(p, orientationRotation(orientation));
}

Matrix4 UQ3DGLU::perspective(float fovy, float aspect, float nearZ, float farZ, float zoom, bool landscape) {
    return perspective(fovy, aspect, nearZ, farZ, zoom, landscape ? 3u : 0u);
}

Matrix4 UQ3DGLU::ortho(float left, float right, float bottom, float top, float nearZ, float farZ, float zoom,
                       unsigned orientation) {
    Matrix4 m = zero();
    if (orientation > 3) return m;
    const float sx = 2 / (right - left), sy = 2 / (top - bottom);
    // Only the translation is divided by zoom: left 0, right 2 and zoom 2 give sx = 1 and tx = 0.5
    // instead of 1.
    const float tx = (left + right) / ((right - left) * zoom), ty = (bottom + top) / ((top - bottom) * zoom);
    m[10] = -2 / (farZ - nearZ);
    m[14] = -(nearZ + farZ) / (farZ - nearZ);
    m[15] = 1;
    switch (orientation) {
    case 0: m[0] = sx, m[5] = sy, m[12] = -tx, m[13] = -ty; break;
    // Quarter turns put the scales off the diagonal, so screen x is fed by input y and screen y by
    // input x.
    case 1: m[1] = sy, m[4] = -sx, m[12] = tx, m[13] = -ty; break;
    case 2: m[0] = -sx, m[5] = -sy, m[12] = tx, m[13] = ty; break;
    default: m[1] = -sy, m[4] = sx, m[12] = -tx, m[13] = ty; break;
    }
    return m;
}

Matrix4 UQ3DGLU::ortho(float left, float right, float bottom, float top, float nearZ, float farZ, float zoom,
                       bool landscape) {
    return ortho(left, right, bottom, top, nearZ, farZ, zoom, landscape ? 3u : 0u);
}
