#pragma once
// Real spherical harmonics in the geodesy convention: fully normalised over the sphere
// (mean square of every term is 1, "4-pi"), no Condon-Shortley phase:
//   P̄_lm = sqrt((2 - δ_m0)(2l + 1)(l - m)!/(l + m)!) P_lm,
//   f(φ, λ) = Σ_l Σ_m P̄_lm(sin φ) (C_lm cos mλ + S_lm sin mλ),
// φ planetocentric latitude, λ east longitude. Schmidt semi-normalised coefficients (the
// geomagnetic convention) convert with fromSchmidt.

#include <functional>
#include <vector>

#include "grid.h"

namespace assets {

class ShCoefficients {
public:
    explicit ShCoefficients(int maxDegree = 0);

    int maxDegree() const { return maxDegree_; }
    double& c(int l, int m) { return c_[index(l, m)]; }
    double& s(int l, int m) { return s_[index(l, m)]; }
    double c(int l, int m) const { return c_[index(l, m)]; }
    double s(int l, int m) const { return s_[index(l, m)]; }

    static int index(int l, int m) { return l * (l + 1) / 2 + m; }
    static int count(int maxDegree) { return index(maxDegree + 1, 0); }

private:
    int maxDegree_;
    std::vector<double> c_;
    std::vector<double> s_;
};

// P̄_lm(t) for 0 <= m <= l <= maxDegree at t = sin(latitude), written at ShCoefficients::index.
void legendreFullyNormalised(int maxDegree, double t, std::vector<double>& out);

// Each degree l multiplied by factor(l) (use 0 to drop a degree).
ShCoefficients scaledByDegree(const ShCoefficients& in, const std::function<double(int)>& factor);

// Schmidt semi-normalised (g, h) to fully normalised: divide degree l by sqrt(2l + 1).
ShCoefficients fromSchmidt(const ShCoefficients& schmidt);

// The field on a width x height grid (see grid.h for the cell centres); uses all cores.
Grid synthesize(const ShCoefficients& coefficients, int width, int height);

// Coefficients up to maxDegree of a grid of cell values, by quadrature over the cells.
ShCoefficients analyze(const Grid& grid, int maxDegree);

}  // namespace assets
