/*
 * Holds the GLSL sources of the mesh and particle programs. The mesh stages have no version line
 * and are specialised by prepended defines, so one source yields a variant per material feature
 * set. The vertex stage writes world position, normal, texture coordinates, tangent, array layer
 * and the sprite's normal matrix only in variants whose fragment stage reads them. Particles are
 * drawn either as instanced camera-facing quads or as one point each, and the two paths share one
 * fragment stage in which POINT selects the path. Mesh colours are lit in linear light and encoded
 * to sRGB in the shader, while particle colours arrive already encoded.
 */
#include "platform/scene/gl/gl_shaders.h"

namespace scene::gl {

// Both mesh stages are specialised by defines (see gl_shaders.h): what a material does not use
// is left out, so a software rasteriser neither interpolates nor shades it.
const char* const meshVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexcoord;
layout(location = 3) in vec4 aTangent;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec3 aNormalMatrix0;
layout(location = 9) in vec3 aNormalMatrix1;
layout(location = 10) in vec3 aNormalMatrix2;
layout(location = 11) in float aLayer;
uniform mat4 uViewProjection;
#if LIGHTING != 3
out vec3 vWorldPosition;
out vec3 vNormal;
#endif
#if defined(DIFFUSE_MAP) || defined(DIFFUSE_ARRAY) || defined(SPECULAR_MAP) || defined(NORMAL_MAP)
out vec2 vTexcoord;
#endif
#ifdef NORMAL_MAP
out vec4 vTangent;
#endif
#ifdef DIFFUSE_ARRAY
out float vLayer;
#endif
#ifdef SPRITE
flat out mat3 vNormalMatrix;  // the sprite's normals come from its normal picture
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
#if LIGHTING != 3
    vWorldPosition = world.xyz;
    vNormal = mat3(aNormalMatrix0, aNormalMatrix1, aNormalMatrix2) * aNormal;
#endif
#ifdef NORMAL_MAP
    vTangent = vec4(mat3(aModel) * aTangent.xyz, aTangent.w);
#endif
#if defined(DIFFUSE_MAP) || defined(DIFFUSE_ARRAY) || defined(SPECULAR_MAP) || defined(NORMAL_MAP)
    vTexcoord = aTexcoord;
#endif
#ifdef DIFFUSE_ARRAY
    vLayer = aLayer;
#endif
#ifdef SPRITE
    vNormalMatrix = mat3(aNormalMatrix0, aNormalMatrix1, aNormalMatrix2);
#endif
    gl_Position = uViewProjection * world;
}
)";

// Base colour is uDiffuse times the diffuse texel or array layer. In a sprite, texels below half
// alpha are discarded and the rest made opaque. Back faces flip the normal. A normal map tilts it
// in a tangent frame orthogonalised against it, skipped when the tangent is parallel to the
// normal. With DAYLIGHT, the day weight is smoothstep over ±uTwilightWidth of the Sun's height
// above the unmapped normal: width 0.1 and height 0.05 give 0.84. Otherwise the first uLightCount
// entries of the four-entry arrays light it, and LIGHTING chooses reflected-ray, half-vector or no
// specular. Specular is scaled by the specular alpha.
const char* const meshFragmentShader = R"(
#if LIGHTING != 3
in vec3 vWorldPosition;
in vec3 vNormal;
#endif
#if defined(DIFFUSE_MAP) || defined(DIFFUSE_ARRAY) || defined(SPECULAR_MAP) || defined(NORMAL_MAP)
in vec2 vTexcoord;
#endif
#ifdef NORMAL_MAP
in vec4 vTangent;
#endif
#ifdef DIFFUSE_ARRAY
in float vLayer;
#endif
#ifdef SPRITE
flat in mat3 vNormalMatrix;
#endif
out vec4 fragColor;
uniform vec4 uDiffuse;  // linear colour, straight alpha
uniform sampler2D uDiffuseMap;
uniform sampler2DArray uDiffuseArray;  // a static batch: the diffuse image is a layer of an array
uniform vec4 uSpecular;
uniform sampler2D uSpecularMap;
uniform sampler2D uNormalMap;
uniform float uNormalIntensity;
uniform vec3 uEmission;
uniform float uShininess;
uniform float uTransparency;
uniform vec3 uEye;
uniform int uLightCount;
uniform vec3 uLightDirection[4];  // the way the light travels
uniform vec3 uLightColor[4];
uniform vec3 uAmbient;
uniform bool uWireframe;
#ifdef DAYLIGHT
uniform vec3 uTowardSun;       // world space, unit
uniform vec3 uSunColor;
uniform float uTwilightWidth;  // half the band, in the sine of the Sun's elevation
uniform float uTwilightGlow;
uniform float uNightLevel;
uniform vec4 uTerminator;      // linear colour, alpha its strength
#endif

vec3 linearToSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}

void main() {
    vec4 base = uDiffuse;
#ifdef DIFFUSE_MAP
    vec4 texel = texture(uDiffuseMap, vTexcoord);
#ifdef SPRITE
    if (texel.a < 0.5) discard;  // outside the shape the sprite stands for (alpha is coverage)
    texel.a = 1.0;
#endif
    base *= texel;
#endif
#ifdef DIFFUSE_ARRAY
    base *= texture(uDiffuseArray, vec3(vTexcoord, vLayer));
#endif
    float alpha = base.a * uTransparency;
#ifdef ALPHA_DISCARD
    if (alpha <= 0.002) discard;  // clear texels leave the depth buffer alone
#endif
    vec3 color = base.rgb;
#if LIGHTING != 3
#ifdef SPRITE
    vec3 n = normalize(vNormalMatrix * texture(uNormalMap, vTexcoord).xyz);
#else
    vec3 n = normalize(vNormal);
#endif
    if (!gl_FrontFacing) n = -n;
#ifdef DAYLIGHT
    // The Sun's height over the smooth sphere decides day and night, so that the normal map's
    // slopes shade the day side but never light up the night.
    float sunHeight = dot(n, uTowardSun);
#endif
#ifdef NORMAL_MAP
    vec3 t = vTangent.xyz - n * dot(n, vTangent.xyz);
    if (dot(t, t) > 1e-12) {
        t = normalize(t);
        vec3 b = cross(n, t) * (vTangent.w < 0.0 ? -1.0 : 1.0);
        vec3 m = texture(uNormalMap, vTexcoord).xyz * 2.0 - 1.0;
        m.xy *= uNormalIntensity;
        n = normalize(mat3(t, b, n) * m);
    }
#endif
    vec3 v = normalize(uEye - vWorldPosition);
    vec3 diffuseLight = uAmbient;
    vec3 specularLight = vec3(0.0);
    float shininess = max(uShininess, 0.01);
#ifdef DAYLIGHT
    float day = smoothstep(-uTwilightWidth, uTwilightWidth, sunHeight);
    float sunNdl = max(dot(n, uTowardSun), 0.0);
    diffuseLight += vec3(uNightLevel) + uSunColor * (sunNdl + uTwilightGlow) * day;
#if LIGHTING != 2
    if (sunNdl > 0.0 && day > 0.0) {
#if LIGHTING == 0
        float s = max(dot(reflect(-uTowardSun, n), v), 0.0);
#else
        float s = max(dot(n, normalize(uTowardSun + v)), 0.0);
#endif
        specularLight += uSunColor * pow(s, shininess) * day;
    }
#endif
#else
    for (int i = 0; i < uLightCount; ++i) {
        vec3 l = -uLightDirection[i];
        float ndl = max(dot(n, l), 0.0);
        diffuseLight += uLightColor[i] * ndl;
#if LIGHTING != 2
        if (ndl > 0.0) {
#if LIGHTING == 0
            float s = max(dot(reflect(-l, n), v), 0.0);
#else
            float s = max(dot(n, normalize(l + v)), 0.0);
#endif
            specularLight += uLightColor[i] * pow(s, shininess);
        }
#endif
    }
#endif
    vec4 specular = uSpecular;
#ifdef SPECULAR_MAP
    specular *= texture(uSpecularMap, vTexcoord);
#endif
    color = base.rgb * diffuseLight + specular.rgb * specular.a * specularLight;
#ifdef DAYLIGHT
    // A line about a pixel and a half wide, whatever the zoom: measured in screen derivatives.
    float line = 1.0 - smoothstep(0.0, 1.5 * fwidth(sunHeight), abs(sunHeight));
    color = mix(color, uTerminator.rgb, uTerminator.a * line);
#endif
#endif
    color += uEmission;
    if (uWireframe) color = vec3(1.0);
    fragColor = vec4(linearToSrgb(color), alpha);
}
)";

// Each instance's centre is offset along the camera's right and up vectors by the corner (each
// axis from −1 to 1) times half the size. v is flipped so that the upper corner gets v = 0. For
// example, corner (1,1) with size 2 moves one unit right and one unit up, with texture coordinates
// (1,0).
const char* const particleVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vTexcoord;
out vec4 vColor;
void main() {
    vec3 p = aCentreSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (0.5 * aCentreSize.w);
    vTexcoord = vec2(aCorner.x * 0.5 + 0.5, 0.5 - aCorner.y * 0.5);
    vColor = aColor;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// The same sprite as one point: a square facing the camera projects to a screen-aligned
// square, so the fragment stage keeps the pixels inside that square and finds the texture
// coordinates the quad would have given them.
const char* const particlePointVertexShader = R"(#version 330 core
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform float uPixelsPerUnit;  // a unit at clip w 1, in pixels (projection's y scale × half height)
uniform vec2 uViewport;
flat out vec4 vColor;
flat out vec3 vSquare;  // centre in window pixels, half the side
void main() {
    vec4 clip = uViewProjection * vec4(aCentreSize.xyz, 1.0);
    float halfSide = 0.5 * aCentreSize.w * uPixelsPerUnit / clip.w;
    vSquare = vec3((clip.xy / clip.w * 0.5 + 0.5) * uViewport, halfSide);
    vColor = aColor;
    gl_PointSize = 2.0 * ceil(halfSide) + 2.0;
    gl_Position = clip;
}
)";

const char* const particleFragmentShader = R"(
#ifdef POINT
flat in vec4 vColor;
flat in vec3 vSquare;
#else
in vec2 vTexcoord;
in vec4 vColor;
#endif
out vec4 fragColor;
uniform bool uHasImage;
uniform sampler2D uImage;
void main() {
#ifdef POINT
    vec2 corner = (gl_FragCoord.xy - vSquare.xy) / vSquare.z;  // -1 … 1 across the square
    if (abs(corner.x) > 1.0 || abs(corner.y) > 1.0) discard;
    vec2 texcoord = vec2(corner.x * 0.5 + 0.5, 0.5 - corner.y * 0.5);
#else
    vec2 texcoord = vTexcoord;
#endif
    vec4 c = vColor;
    if (uHasImage) {
        c *= texture(uImage, texcoord);
    } else {
        float r = length(texcoord - 0.5) * 2.0;
        c.a *= clamp(1.0 - r * r, 0.0, 1.0);
    }
    if (c.a <= 0.002) discard;
    fragColor = c;  // colours arrive sRGB-encoded and are blended as such
}
)";

}  // namespace scene::gl
