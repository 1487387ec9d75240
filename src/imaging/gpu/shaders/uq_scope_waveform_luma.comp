#version 450
// uq_scope_waveform_luma: the luma waveform, Rec. 709 luma in white (see
// uq_scope_waveform.glsl). Bindings as uq_scope_waveform_blend.

#extension GL_GOOGLE_include_directive : require
#extension GL_EXT_samplerless_texture_functions : require
#include "uq_scope_waveform.glsl"

layout(local_size_x = 8, local_size_y = 8) in;

layout(set = 0, binding = UQ_TEXTURE(1), rgba8) uniform writeonly image2D scope;
layout(set = 0, binding = UQ_BUFFER(0), std430) readonly buffer RedAndLuma { uint redAndLuma[]; };

void main() {
    const uvec2 size = uvec2(imageSize(scope));
    const uvec2 p = gl_GlobalInvocationID.xy;
    if (p.x >= size.x || p.y >= size.y) return;
    const uint cell = levelOfRow(p.y, size.y) * size.x + p.x;
    const float brightness = traceBrightness(redAndLuma[cell] >> 16, max(1.0, float(size.y) / 4.0));
    imageStore(scope, ivec2(p), vec4(onGraticule(vec3(brightness), p.y, size.y), 1.0));
}
