// The waveform scope's two passes share this description and these helpers.
//
// The scope draws into an output texture of the input's size, w × h pixels. Its vertical axis is
// the signal level: row h − 1 (the bottom) is 0 %, row 0 (the top) is 100 %, and a value v in
// 0…1 falls on level v · (h − 1) rounded to the nearest (ties to even), drawn in row
// h − 1 − level. Its horizontal axis is the picture's: column x of the scope shows column x of
// the picture (blend, luma), or the picture squeezed into one of three side-by-side panels
// (parade: red, green, blue from left to right, each ⌊w / 3⌋ columns wide; what is left at the
// right stays black).
//
// First pass (uq_scope_waveform_compute), one thread per input pixel:
//   buffer 0, 1, 2: w · h unsigned 32-bit cells each, cell (level · w + x) counting how many
//   pixels of column x have their red (buffer 0), green (1) or blue (2) value on that level, in
//   the low 16 bits. The high 16 bits of buffer 0 count the pixels whose Rec. 709 luma
//   (0.2126 R' + 0.7152 G' + 0.0722 B', on the encoded values) is on that level. A column has
//   h pixels, so no count passes h; the kernel refuses inputs taller than 65535 pixels.
//   Fully transparent pixels are not part of the picture and are not counted.
// Second pass (blend, parade, luma), one thread per output pixel:
//   a trace whose brightness grows with the count on a log scale, on black: a cell counting c
//   pixels out of a reference of r = max(1, h · columns / 4) (columns: how many picture
//   columns the scope column gathers) shines at 0.3 + 0.7 · log2(1 + c) / log2(1 + r), capped at
//   1, and not at all for c = 0. So one stray pixel is visible, and a quarter of a column on
//   one level is full brightness. Blend adds red, green and blue traces in their colours
//   (white where they meet); parade draws each channel in its own panel and colour; luma
//   draws luma in white. Faint grey graticule lines mark 0, 25, 50, 75 and 100 %; traces
//   cover them.

#include "uq_kernel_bindings.glsl"

const float kGraticule = 0.2;
const uint kLowCount = 0xffffu;

float traceBrightness(uint count, float reference) {
    if (count == 0u) return 0.0;
    return min(1.0, 0.3 + 0.7 * log2(1.0 + float(count)) / log2(1.0 + reference));
}

// The level a scope row shows.
uint levelOfRow(uint row, uint height) { return height - 1u - row; }

bool isGraticuleRow(uint row, uint height) {
    for (int quarter = 0; quarter <= 4; ++quarter) {
        const uint level = uint(roundEven(float(quarter) * 0.25 * float(height - 1u)));
        if (row == height - 1u - level) return true;
    }
    return false;
}

vec3 onGraticule(vec3 trace, uint row, uint height) {
    return isGraticuleRow(row, height) ? max(trace, vec3(kGraticule)) : trace;
}
