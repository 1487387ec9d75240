/*
 * Multiplies and inverts the scene's 4×4 matrices, stored as 16 floats where element 4i + j is row
 * i, column j. product sums row i of a against column j of b in float. inverted widens all sixteen
 * entries to double, builds the adjugate from cofactors and checks the determinant. It then
 * divides and rounds to float once per entry, or returns nothing when the determinant is zero or
 * not finite.
 */
#include "geometry/matrix4_ops.h"

#include <cmath>

namespace uq3d_detail {

scene::Matrix4 product(const scene::Matrix4& a, const scene::Matrix4& b) {
    scene::Matrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            // Each output is a four-term float dot product; for example r[1] = a[0]·b[1] +
            // a[1]·b[5] + a[2]·b[9] + a[3]·b[13].
            for (int k = 0; k < 4; ++k) sum += a[4 * i + k] * b[4 * k + j];
            r[4 * i + j] = sum;
        }
    }
    return r;
}

std::optional<scene::Matrix4> inverted(const scene::Matrix4& matrix) {
    // Cofactors in double precision (the classic adjugate expansion), rounded once at the end.
    double m[16], inv[16];
    // Widening first keeps the three-factor products and their sums from rounding to float at
    // every step.
    for (int i = 0; i < 16; ++i) m[i] = matrix[i];
    // Each inv[k] is the cofactor of the transposed position, so inv is the adjugate in the same
    // 4i + j layout; for example inv[4] is the cofactor of m[1], built from rows 1 to 3 without
    // column 1.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expanding along row 0 reuses the adjugate's first column: det = m0·C00 + m1·C01 + m2·C02 +
    // m3·C03. For the identity, inv[0] is 1 and inv[4], inv[8] and inv[12] are 0, so det is 1.
    const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // Only an exact zero or a NaN or infinite determinant yields no inverse; a tiny nonzero
    // determinant still passes this check.
    if (det == 0 || !std::isfinite(det)) return std::nullopt;
    scene::Matrix4 r;
    // Dividing in double and narrowing once is the only float rounding the inverse undergoes.
    for (int i = 0; i < 16; ++i) r[i] = static_cast<float>(inv[i] / det);
    return r;
}

}  // namespace uq3d_detail
