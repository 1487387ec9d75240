#version 450
// uq_scope_waveform_blend: the combined waveform, red, green and blue traces overlaid in their
// colours (see uq_scope_waveform.glsl). Bindings: texture 0 (the input), texture 1 (the scope,
// written), buffers 0–2 (the first pass's counts), sampler 0.

#extension GL_GOOGLE_include_directive : require
#extension GL_EXT_samplerless_texture_functions : require
#include "uq_scope_waveform.glsl"

layout(local_size_x = 8, local_size_y = 8) in;

layout(set = 0, binding = UQ_TEXTURE(1), rgba8) uniform writeonly image2D scope;
layout(set = 0, binding = UQ_BUFFER(0), std430) readonly buffer RedAndLuma { uint redAndLuma[]; };
layout(set = 0, binding = UQ_BUFFER(1), std430) readonly buffer Green { uint green[]; };
layout(set = 0, binding = UQ_BUFFER(2), std430) readonly buffer Blue { uint blue[]; };

void main() {
    const uvec2 size = uvec2(imageSize(scope));
    const uvec2 p = gl_GlobalInvocationID.xy;
    if (p.x >= size.x || p.y >= size.y) return;
    const uint cell = levelOfRow(p.y, size.y) * size.x + p.x;
    const float reference = max(1.0, float(size.y) / 4.0);
    const vec3 trace = vec3(traceBrightness(redAndLuma[cell] & kLowCount, reference),
                            traceBrightness(green[cell], reference), traceBrightness(blue[cell], reference));
    imageStore(scope, ivec2(p), vec4(onGraticule(trace, p.y, size.y), 1.0));
}
