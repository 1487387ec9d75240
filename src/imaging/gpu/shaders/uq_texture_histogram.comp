#version 450
// uq_texture_histogram: 256 bins per channel of an 8-bit texture's red, green and blue.
//
// Bindings: texture 0, the picture (read with texelFetch, any 8-bit normalised colour format;
// a BGRA texture reads back as RGBA through its view); buffer 0, 768 unsigned 32-bit counts:
// red bins 0–255, then green, then blue. The buffer must be zero before the dispatch.
//
// The picture is shared out in equal tiles, one per work group: a dispatch of gx × gy groups
// gives each group a tile of ⌈width / gx⌉ × ⌈height / gy⌉ pixels, so the host picks the number
// of tiles to suit the device. Each of the group's kLanes invocations counts every kLanes-th
// column of its tile into a histogram of its own in shared memory: no invocation ever touches
// another's counts, so the count is a plain increment instead of an atomic one. (On CPU drivers
// such as lavapipe an atomic on shared memory costs many times a plain store; a group of
// kLanes invocations is one SIMD row there, and its 24 KiB of counts fit the 32 KiB that
// Vulkan guarantees.) At the end the group adds the kLanes histograms and then its total to the
// buffer: 768 global atomics per tile.

#extension GL_GOOGLE_include_directive : require
#extension GL_EXT_samplerless_texture_functions : require
#include "uq_kernel_bindings.glsl"

const uint kLanes = 8u;
const uint kBins = 768u;

layout(local_size_x = 8) in;  // kLanes

layout(set = 0, binding = UQ_TEXTURE(0)) uniform texture2D picture;
layout(set = 0, binding = UQ_BUFFER(0), std430) buffer Counts { uint counts[kBins]; };

shared uint laneCounts[kLanes * kBins];

void main() {
    const uint lane = gl_LocalInvocationID.x;
    const uint own = lane * kBins;
    for (uint i = 0u; i < kBins; ++i) laneCounts[own + i] = 0u;

    const uvec2 size = uvec2(textureSize(picture, 0));
    const uvec2 tile = (size + gl_NumWorkGroups.xy - 1u) / gl_NumWorkGroups.xy;
    const uvec2 origin = gl_WorkGroupID.xy * tile;
    const uvec2 end = min(origin + tile, size);
    for (uint y = origin.y; y < end.y; ++y) {
        for (uint x = origin.x + lane; x < end.x; x += kLanes) {
            // Exact for 8-bit normalised texels: v × 255 is within rounding of a whole number.
            const uvec3 level = uvec3(roundEven(texelFetch(picture, ivec2(x, y), 0).rgb * 255.0));
            laneCounts[own + level.r] += 1u;
            laneCounts[own + 256u + level.g] += 1u;
            laneCounts[own + 512u + level.b] += 1u;
        }
    }
    barrier();

    for (uint i = lane; i < kBins; i += kLanes) {
        uint sum = 0u;
        for (uint other = 0u; other < kLanes; ++other) sum += laneCounts[other * kBins + i];
        if (sum != 0u) atomicAdd(counts[i], sum);
    }
}
