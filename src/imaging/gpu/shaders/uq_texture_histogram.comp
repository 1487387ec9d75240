#version 450
// uq_texture_histogram: 256 bins per channel of an 8-bit texture's red, green and blue.
//
// Bindings: texture 0, the picture (read with texelFetch, any 8-bit normalised colour format;
// a BGRA texture reads back as RGBA through its view); buffer 0, 768 unsigned 32-bit counts:
// red bins 0–255, then green, then blue. The buffer must be zero before the dispatch.
//
// Each work group counts a tile of kTileSide × kTileSide pixels into a histogram of its own in
// shared memory, then adds it to the buffer: far fewer contended global atomics than one per
// pixel. Dispatch ⌈width / kTileSide⌉ × ⌈height / kTileSide⌉ groups.

#extension GL_GOOGLE_include_directive : require
#extension GL_EXT_samplerless_texture_functions : require
#include "uq_kernel_bindings.glsl"

layout(local_size_x = 16, local_size_y = 16) in;

const uint kTileSide = 64u;

layout(set = 0, binding = UQ_TEXTURE(0)) uniform texture2D picture;
layout(set = 0, binding = UQ_BUFFER(0), std430) buffer Counts { uint counts[768]; };

shared uint tileCounts[768];

void main() {
    const uint threads = gl_WorkGroupSize.x * gl_WorkGroupSize.y;
    for (uint i = gl_LocalInvocationIndex; i < 768u; i += threads) tileCounts[i] = 0u;
    barrier();

    const ivec2 size = textureSize(picture, 0);
    const uvec2 tileOrigin = gl_WorkGroupID.xy * kTileSide;
    for (uint y = gl_LocalInvocationID.y; y < kTileSide; y += gl_WorkGroupSize.y) {
        for (uint x = gl_LocalInvocationID.x; x < kTileSide; x += gl_WorkGroupSize.x) {
            const ivec2 p = ivec2(tileOrigin + uvec2(x, y));
            if (p.x >= size.x || p.y >= size.y) continue;
            // Exact for 8-bit normalised texels: v × 255 is within rounding of a whole number.
            const uvec3 level = uvec3(roundEven(texelFetch(picture, p, 0).rgb * 255.0));
            atomicAdd(tileCounts[level.r], 1u);
            atomicAdd(tileCounts[256u + level.g], 1u);
            atomicAdd(tileCounts[512u + level.b], 1u);
        }
    }
    barrier();

    for (uint i = gl_LocalInvocationIndex; i < 768u; i += threads) {
        if (tileCounts[i] != 0u) atomicAdd(counts[i], tileCounts[i]);
    }
}
