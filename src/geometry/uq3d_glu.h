#pragma once
// Look-at, perspective and orthographic matrices in the GL convention, with a zoom factor and a
// screen orientation. Matrices are 16 floats, column-major: element 4c + r is column c, row r,
// elements 12, 13, 14 the translation (the same memory as scene::Matrix4).
//
// Orientation 0 is upright; 1, 2 and 3 turn the projection about Z by +90°, 180° and −90°;
// "landscape" means orientation 3.

#include "platform/scene/math_types.h"

class UQ3DGLU {
public:
    static scene::Matrix4 lookAt(float eyex, float eyey, float eyez, float centerx, float centery, float centerz,
                                 float upx, float upy, float upz);

    // fovy in degrees. The zoom narrows the frustum (t = tan(fovy/2)·near / zoom). Orientations
    // above 3 leave the matrix unrotated.
    static scene::Matrix4 perspective(float fovy, float aspect, float nearZ, float farZ, float zoom,
                                      unsigned orientation);
    static scene::Matrix4 perspective(float fovy, float aspect, float nearZ, float farZ, float zoom, bool landscape);

    // The zoom divides only the translation terms. Orientations above 3 give the zero matrix.
    static scene::Matrix4 ortho(float left, float right, float bottom, float top, float nearZ, float farZ, float zoom,
                                unsigned orientation);
    static scene::Matrix4 ortho(float left, float right, float bottom, float top, float nearZ, float farZ, float zoom,
                                bool landscape);
};
