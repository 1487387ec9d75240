/*
 * Stores spherical-harmonic coefficients and evaluates fully normalised associated Legendre
 * functions. It synthesises an equirectangular Grid from coefficients and analyses a Grid back
 * into coefficients. Both directions compute the Legendre values once per row, at the cell-centre
 * latitude, and spread the rows over threads with parallelRows. Each row writes only its own
 * output slot, so the workers share read-only inputs and need no locking.
 */
#include "spherical_harmonics.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>

namespace assets {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Runs body(row) for rows [0, rows) on every core.
void parallelRows(int rows, const std::function<void(int)>& body) {
    // hardware_concurrency may report 0, hence the floor of 1. Rows are dealt out by stride, so
    // worker w runs rows w, w + workers, and so on, and body must tolerate concurrent calls on
    // different rows.
    const int workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back([&, w] {
            for (int r = w; r < rows; r += workers) body(r);
        });
    for (auto& t : threads) t.join();
}

}  // namespace

ShCoefficients::ShCoefficients(int maxDegree)
    : maxDegree_(maxDegree), c_(count(maxDegree), 0.0), s_(count(maxDegree), 0.0) {}

void legendreFullyNormalised(int maxDegree, double t, std::vector<double>& out) {
    // The output is laid out by ShCoefficients::index(l, m), the same layout as the coefficients.
    out.assign(ShCoefficients::count(maxDegree), 0.0);
    // With t = sin(latitude), u is cos(latitude).
    const double u = std::sqrt(std::max(0.0, 1.0 - t * t));
    double pmm = 1.0;
    for (int m = 0; m <= maxDegree; ++m) {
        // These are the sectoral seeds: P00 = 1, P11 = √3·u, then Pmm = P(m−1)(m−1)·u·√((2m +
        // 1)/(2m)). For m = 2 that gives √3·u·u·√(5/4) = (√15/2)·u².
        if (m == 1)
            pmm = std::sqrt(3.0) * u;
        else if (m > 1)
            pmm *= u * std::sqrt((2.0 * m + 1.0) / (2.0 * m));
        out[ShCoefficients::index(m, m)] = pmm;
        // At m = maxDegree there is no P(m+1)m to seed.
        if (m + 1 > maxDegree) break;
        double previous = pmm;
        // From the seed Pmm and P(m+1)m, the loop climbs in l with the three-term recurrence.
        double current = std::sqrt(2.0 * m + 3.0) * t * pmm;
        out[ShCoefficients::index(m + 1, m)] = current;
        for (int l = m + 2; l <= maxDegree; ++l) {
            const double a = std::sqrt((2.0 * l - 1) * (2.0 * l + 1) / double((l - m) * (l + m)));
            const double b = std::sqrt((2.0 * l + 1) * (l + m - 1) * (l - m - 1) /
                                       double((l - m) * (l + m) * (2.0 * l - 3)));
            const double next = a * t * current - b * previous;
            previous = current;
            current = next;
            out[ShCoefficients::index(l, m)] = current;
        }
    }
}

ShCoefficients scaledByDegree(const ShCoefficients& in, const std::function<double(int)>& factor) {
    ShCoefficients out(in.maxDegree());
    for (int l = 0; l <= in.maxDegree(); ++l) {
        // The factor is called once per degree, including degree 0.
        const double f = factor(l);
        for (int m = 0; m <= l; ++m) {
            out.c(l, m) = in.c(l, m) * f;
            out.s(l, m) = in.s(l, m) * f;
        }
    }
    return out;
}

ShCoefficients fromSchmidt(const ShCoefficients& schmidt) {
    // Dividing degree l by √(2l + 1) converts Schmidt semi-normalised terms to full normalisation.
    // For l = 1 the divisor is √3.
    return scaledByDegree(schmidt, [](int l) { return 1.0 / std::sqrt(2.0 * l + 1.0); });
}

Grid synthesize(const ShCoefficients& coefficients, int width, int height) {
    const int lmax = coefficients.maxDegree();
    // cos(mλ), sin(mλ) for every column, computed once.
    std::vector<double> cosTable(std::size_t(width) * (lmax + 1)), sinTable(cosTable.size());
    for (int col = 0; col < width; ++col) {
        // The column-centre longitude in radians, matching Grid::longitudeDeg.
        const double lambda = (col + 0.5) * 2.0 * std::numbers::pi / width;
        for (int m = 0; m <= lmax; ++m) {
            cosTable[std::size_t(col) * (lmax + 1) + m] = std::cos(m * lambda);
            sinTable[std::size_t(col) * (lmax + 1) + m] = std::sin(m * lambda);
        }
    }
    Grid grid(width, height);
    parallelRows(height, [&](int row) {
        std::vector<double> p;
        legendreFullyNormalised(lmax, std::sin(grid.latitudeDeg(row) * kDegree), p);
        std::vector<double> a(lmax + 1, 0.0), b(lmax + 1, 0.0);
        // First a[m] and b[m] are collapsed over l at this latitude. Each column then needs only
        // one sum over m, so a row costs about lmax² + width·lmax operations.
        for (int m = 0; m <= lmax; ++m)
            for (int l = m; l <= lmax; ++l) {
                const double plm = p[ShCoefficients::index(l, m)];
                a[m] += coefficients.c(l, m) * plm;
                b[m] += coefficients.s(l, m) * plm;
            }
        for (int col = 0; col < width; ++col) {
            const double* cs = &cosTable[std::size_t(col) * (lmax + 1)];
            const double* sn = &sinTable[std::size_t(col) * (lmax + 1)];
            double sum = 0.0;
            for (int m = 0; m <= lmax; ++m) sum += a[m] * cs[m] + b[m] * sn[m];
            grid.at(row, col) = float(sum);
        }
    });
    return grid;
}

ShCoefficients analyze(const Grid& grid, int maxDegree) {
    // Per row: the longitude integrals a_m = ∫ f cos mλ dλ, b_m = ∫ f sin mλ dλ; then the
    // latitude integral with the exact area of each cell band (sin φ_top - sin φ_bottom).
    const int lmax = maxDegree;
    std::vector<std::vector<double>> rowC(grid.height), rowS(grid.height);
    parallelRows(grid.height, [&](int row) {
        std::vector<double> a(lmax + 1, 0.0), b(lmax + 1, 0.0);
        // The longitude integral is a midpoint sum over the cell centres.
        const double dLambda = 2.0 * std::numbers::pi / grid.width;
        for (int col = 0; col < grid.width; ++col) {
            const double lambda = (col + 0.5) * dLambda;
            const double f = grid.at(row, col) * dLambda;
            for (int m = 0; m <= lmax; ++m) {
                a[m] += f * std::cos(m * lambda);
                b[m] += f * std::sin(m * lambda);
            }
        }
        const double top = (90.0 - row * 180.0 / grid.height) * kDegree;
        const double bottom = (90.0 - (row + 1) * 180.0 / grid.height) * kDegree;
        // The band between the cell's top and bottom edges covers this fraction of the sphere,
        // divided by 2π, when multiplied by the 2π of the longitude sum. For height 720, row 0
        // runs from 90° to 89.75° and its weight is about 7.6e-7.
        const double weight = (std::sin(top) - std::sin(bottom)) / (4.0 * std::numbers::pi);
        std::vector<double> p;
        legendreFullyNormalised(lmax, std::sin(grid.latitudeDeg(row) * kDegree), p);
        rowC[row].assign(ShCoefficients::count(lmax), 0.0);
        rowS[row].assign(ShCoefficients::count(lmax), 0.0);
        // The per-row partial sums go into separate vectors, so the threads never write the same
        // memory. They are added up serially afterwards.
        for (int l = 0; l <= lmax; ++l)
            for (int m = 0; m <= l; ++m) {
                const int i = ShCoefficients::index(l, m);
                rowC[row][i] = weight * p[i] * a[m];
                rowS[row][i] = weight * p[i] * b[m];
            }
    });
    ShCoefficients out(lmax);
    for (int row = 0; row < grid.height; ++row)
        for (int l = 0; l <= lmax; ++l)
            for (int m = 0; m <= l; ++m) {
                out.c(l, m) += rowC[row][ShCoefficients::index(l, m)];
                // The s terms for m = 0 are left at zero, since sin(0·λ) is zero.
                if (m > 0) out.s(l, m) += rowS[row][ShCoefficients::index(l, m)];
            }
    return out;
}

}  // namespace assets
