#version 450
// uq_scope_waveform_parade: the RGB parade, red, green and blue side by side, each in its own
// colour (see uq_scope_waveform.glsl). Bindings as uq_scope_waveform_blend.

#extension GL_GOOGLE_include_directive : require
#extension GL_EXT_samplerless_texture_functions : require
#include "uq_scope_waveform.glsl"

layout(local_size_x = 8, local_size_y = 8) in;

layout(set = 0, binding = UQ_TEXTURE(1), rgba8) uniform writeonly image2D scope;
layout(set = 0, binding = UQ_BUFFER(0), std430) readonly buffer RedAndLuma { uint redAndLuma[]; };
layout(set = 0, binding = UQ_BUFFER(1), std430) readonly buffer Green { uint green[]; };
layout(set = 0, binding = UQ_BUFFER(2), std430) readonly buffer Blue { uint blue[]; };

uint countAt(uint channel, uint cell) {
    if (channel == 0u) return redAndLuma[cell] & kLowCount;
    return channel == 1u ? green[cell] : blue[cell];
}

void main() {
    const uvec2 size = uvec2(imageSize(scope));
    const uvec2 p = gl_GlobalInvocationID.xy;
    if (p.x >= size.x || p.y >= size.y) return;
    const uint panelWidth = size.x / 3u;
    const uint channel = panelWidth == 0u ? 3u : p.x / panelWidth;
    vec3 trace = vec3(0.0);
    if (channel < 3u) {
        // The picture columns this panel column gathers: [first, end).
        const uint column = p.x - channel * panelWidth;
        const uint first = column * size.x / panelWidth, end = (column + 1u) * size.x / panelWidth;
        const uint row = levelOfRow(p.y, size.y) * size.x;
        uint count = 0u;
        for (uint x = first; x < end; ++x) count += countAt(channel, row + x);
        const float reference = max(1.0, float(size.y) * float(end - first) / 4.0);
        trace[channel] = traceBrightness(count, reference);
    }
    imageStore(scope, ivec2(p), vec4(onGraticule(trace, p.y, size.y), 1.0));
}
