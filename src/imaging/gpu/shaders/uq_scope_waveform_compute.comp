#version 450
// uq_scope_waveform_compute: the scope's first pass (see uq_scope_waveform.glsl).
// Bindings: texture 0 (the input), buffers 0–2 (zeroed before the pass), sampler 0 (nearest,
// clamp to edge, unnormalised coordinates).

#extension GL_GOOGLE_include_directive : require
#extension GL_EXT_samplerless_texture_functions : require
#include "uq_scope_waveform.glsl"

layout(local_size_x = 8, local_size_y = 8) in;

layout(set = 0, binding = UQ_TEXTURE(0)) uniform texture2D inputTexture;
layout(set = 0, binding = UQ_SAMPLER(0)) uniform sampler inputSampler;
layout(set = 0, binding = UQ_BUFFER(0), std430) buffer RedAndLuma { uint redAndLuma[]; };
layout(set = 0, binding = UQ_BUFFER(1), std430) buffer Green { uint green[]; };
layout(set = 0, binding = UQ_BUFFER(2), std430) buffer Blue { uint blue[]; };

void main() {
    const uvec2 size = uvec2(textureSize(inputTexture, 0));
    const uvec2 p = gl_GlobalInvocationID.xy;
    if (p.x >= size.x || p.y >= size.y) return;
    // Pixel centres in unnormalised coordinates, level of detail 0 as such a sampler requires.
    const vec4 pixel = clamp(textureLod(sampler2D(inputTexture, inputSampler), vec2(p) + 0.5, 0.0), 0.0, 1.0);
    if (pixel.a == 0.0) return;
    const float top = float(size.y - 1u);
    const uvec3 level = uvec3(roundEven(pixel.rgb * top));
    const uint lumaLevel = uint(roundEven(dot(pixel.rgb, vec3(0.2126, 0.7152, 0.0722)) * top));
    atomicAdd(redAndLuma[level.r * size.x + p.x], 1u);
    atomicAdd(redAndLuma[lumaLevel * size.x + p.x], 0x10000u);
    atomicAdd(green[level.g * size.x + p.x], 1u);
    atomicAdd(blue[level.b * size.x + p.x], 1u);
}
