#version 450
// uq_texture_histogram: 256 bins per channel of an 8-bit texture's red, green and blue.
//
// Bindings: texture 0, the picture (read with texelFetch, any 8-bit normalised colour format;
// a BGRA texture reads back as RGBA through its view); buffer 0, 768 unsigned 32-bit counts:
// red bins 0–255, then green, then blue. The buffer must be zero before the dispatch.
//
// The picture is shared out in equal tiles, one per work group: a dispatch of gx × gy groups
// gives each group a tile of ⌈width / gx⌉ × ⌈height / gy⌉ pixels, so the host picks the number
// of tiles to suit the device. A tile may hold at most 8 × 65535 pixels.
//
// Each of the group's kLanes invocations counts every kLanes-th column of its tile into a
// histogram of its own in shared memory, so no invocation ever touches another's counts and a
// count is a plain increment instead of an atomic one: on CPU drivers such as lavapipe, where a
// group of kLanes invocations is one SIMD row, an atomic on shared memory costs several times a
// plain store. An invocation counts at most 65535 pixels, so its counts are 16 bits, two to a
// word: the kLanes histograms take 12 KiB, within the 16 KiB that every Vulkan device has. At
// the end the group adds up the kLanes histograms and adds its totals to the buffer: 768
// global atomics per tile.

#extension GL_GOOGLE_include_directive : require
#extension GL_EXT_samplerless_texture_functions : require
#include "uq_kernel_bindings.glsl"

const uint kLanes = 8u;
const uint kBins = 768u;
const uint kWords = kBins / 2u;  // per invocation: bin b in the low (b even) or high half of word b / 2

layout(local_size_x = 8) in;  // kLanes

layout(set = 0, binding = UQ_TEXTURE(0)) uniform texture2D picture;
layout(set = 0, binding = UQ_BUFFER(0), std430) buffer Counts { uint counts[kBins]; };

shared uint laneCounts[kLanes * kWords];

void count(uint own, uint bin) { laneCounts[own + (bin >> 1u)] += 1u << ((bin & 1u) << 4u); }

void main() {
    const uint lane = gl_LocalInvocationID.x;
    const uint own = lane * kWords;
    for (uint i = 0u; i < kWords; ++i) laneCounts[own + i] = 0u;

    const uvec2 size = uvec2(textureSize(picture, 0));
    const uvec2 tile = (size + gl_NumWorkGroups.xy - 1u) / gl_NumWorkGroups.xy;
    const uvec2 origin = gl_WorkGroupID.xy * tile;
    const uvec2 end = min(origin + tile, size);
    for (uint y = origin.y; y < end.y; ++y) {
        for (uint x = origin.x + lane; x < end.x; x += kLanes) {
            // Exact for 8-bit normalised texels: v × 255 is within rounding of a whole number.
            const uvec3 level = uvec3(roundEven(texelFetch(picture, ivec2(x, y), 0).rgb * 255.0));
            count(own, level.r);
            count(own, 256u + level.g);
            count(own, 512u + level.b);
        }
    }
    barrier();

    for (uint i = lane; i < kWords; i += kLanes) {
        uint low = 0u, high = 0u;
        for (uint other = 0u; other < kLanes; ++other) {
            const uint word = laneCounts[other * kWords + i];
            low += word & 0xffffu;
            high += word >> 16u;
        }
        if (low != 0u) atomicAdd(counts[2u * i], low);
        if (high != 0u) atomicAdd(counts[2u * i + 1u], high);
    }
}
