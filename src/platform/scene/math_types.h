#pragma once
// The scene layer's plain math values, shared by the renderer, the geometry kit and the globe.
// All are 32-bit float records except Point, which is two doubles (a 2D view or texture point).

#include <array>
#include <cstddef>

namespace scene {

struct Vector3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vector3&, const Vector3&) = default;
};

// A four-lane vector; also used as an axis–angle rotation (x, y, z axis, w angle in radians)
// and as a quaternion (x, y, z imaginary, w real), as the context says.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    friend bool operator==(const Vector4&, const Vector4&) = default;
};

struct Point {
    double x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A view size in the same units as Point (logical pixels of a view).
struct Size {
    double width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A 4×4 matrix as 16 floats. Element 4·i + j is row i, column j in the row-vector convention
// (v' = v·M), which is the same memory as column-major for column vectors: elements 12, 13, 14
// hold the translation.
struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& operator[](int i) { return m[static_cast<std::size_t>(i)]; }
    float operator[](int i) const { return m[static_cast<std::size_t>(i)]; }
    static Matrix4 identity() { return {}; }
    friend bool operator==(const Matrix4&, const Matrix4&) = default;
};

}  // namespace scene
