#pragma once
// Plane geometry of the image kit: points, sizes, rectangles and affine transforms in image
// space. Image space is y-up with the origin at the bottom-left, like a PDF page; a raster's
// first row is therefore the top of its extent. Units are pixels unless stated otherwise.

#include <cmath>
#include <limits>

namespace imaging {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // The unbounded rectangle an edge-clamped image reports as its extent.
    static Rect infinite() {
        constexpr double big = std::numeric_limits<double>::max() / 4;
        return {-big / 2, -big / 2, big, big};
    }
    bool isInfinite() const { return width >= infinite().width; }
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }

    // The common part of both rectangles; an empty rectangle when they do not overlap.
    Rect intersection(const Rect& other) const {
        const double left = std::fmax(x, other.x), bottom = std::fmax(y, other.y);
        const double right = std::fmin(maxX(), other.maxX()), top = std::fmin(maxY(), other.maxY());
        if (right <= left || top <= bottom) return {};
        return {left, bottom, right - left, top - bottom};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// x' = a·x + c·y + tx,  y' = b·x + d·y + ty.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise for positive radians (y-up).
    static AffineTransform rotation(double radians) {
        const double s = std::sin(radians), co = std::cos(radians);
        return {co, s, -s, co, 0, 0};
    }

    // The transform that applies `first`, then this one.
    AffineTransform after(const AffineTransform& first) const {
        return {a * first.a + c * first.b,       b * first.a + d * first.b,
                a * first.c + c * first.d,       b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    // This transform preceded by a translation (tx, ty): point p maps to this(p + t).
    AffineTransform translatedBefore(double dx, double dy) const { return after(translation(dx, dy)); }

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const {
        const Point corners[] = {apply(Point{r.x, r.y}), apply(Point{r.maxX(), r.y}),
                                 apply(Point{r.x, r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
        double left = corners[0].x, right = left, bottom = corners[0].y, top = bottom;
        for (const Point& p : corners) {
            left = std::fmin(left, p.x), right = std::fmax(right, p.x);
            bottom = std::fmin(bottom, p.y), top = std::fmax(top, p.y);
        }
        return {left, bottom, right - left, top - bottom};
    }
    bool isIdentity() const { return *this == identity(); }
    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

}  // namespace imaging
