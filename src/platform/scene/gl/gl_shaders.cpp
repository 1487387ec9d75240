#include "platform/scene/gl/gl_shaders.h"

namespace scene::gl {

const char* const meshVertexShader = R"(#version 330 core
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
out float vLayer;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vTexcoord;
out vec4 vTangent;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = mat3(aNormalMatrix0, aNormalMatrix1, aNormalMatrix2) * aNormal;
    vTangent = vec4(mat3(aModel) * aTangent.xyz, aTangent.w);
    vTexcoord = aTexcoord;
    vLayer = aLayer;
    gl_Position = uViewProjection * world;
}
)";

const char* const meshFragmentShader = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vTexcoord;
in vec4 vTangent;
in float vLayer;
out vec4 fragColor;
uniform int uLighting;  // 0 Phong, 1 Blinn, 2 Lambert, 3 constant
uniform vec4 uDiffuse;  // linear colour, straight alpha
uniform bool uHasDiffuseMap;
uniform sampler2D uDiffuseMap;
uniform bool uHasDiffuseArray;  // a static batch: the diffuse image is a layer of an array
uniform sampler2DArray uDiffuseArray;
uniform vec4 uSpecular;
uniform bool uHasSpecularMap;
uniform sampler2D uSpecularMap;
uniform bool uHasNormalMap;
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

vec3 linearToSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}

void main() {
    vec4 base = uDiffuse;
    if (uHasDiffuseMap) base *= texture(uDiffuseMap, vTexcoord);
    if (uHasDiffuseArray) base *= texture(uDiffuseArray, vec3(vTexcoord, vLayer));
    float alpha = base.a * uTransparency;
#ifdef ALPHA_DISCARD
    if (alpha <= 0.002) discard;  // clear texels leave the depth buffer alone
#endif
    vec3 color = base.rgb;
    if (uLighting != 3) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        if (uHasNormalMap) {
            vec3 t = vTangent.xyz - n * dot(n, vTangent.xyz);
            if (dot(t, t) > 1e-12) {
                t = normalize(t);
                vec3 b = cross(n, t) * (vTangent.w < 0.0 ? -1.0 : 1.0);
                vec3 m = texture(uNormalMap, vTexcoord).xyz * 2.0 - 1.0;
                m.xy *= uNormalIntensity;
                n = normalize(mat3(t, b, n) * m);
            }
        }
        vec3 v = normalize(uEye - vWorldPosition);
        vec3 diffuseLight = uAmbient;
        vec3 specularLight = vec3(0.0);
        float shininess = max(uShininess, 0.01);
        for (int i = 0; i < uLightCount; ++i) {
            vec3 l = -uLightDirection[i];
            float ndl = max(dot(n, l), 0.0);
            diffuseLight += uLightColor[i] * ndl;
            if (ndl > 0.0 && uLighting != 2) {
                float s = uLighting == 0 ? max(dot(reflect(-l, n), v), 0.0) : max(dot(n, normalize(l + v)), 0.0);
                specularLight += uLightColor[i] * pow(s, shininess);
            }
        }
        vec4 specular = uSpecular;
        if (uHasSpecularMap) specular *= texture(uSpecularMap, vTexcoord);
        color = base.rgb * diffuseLight + specular.rgb * specular.a * specularLight;
    }
    color += uEmission;
    if (uWireframe) color = vec3(1.0);
    fragColor = vec4(linearToSrgb(color), alpha);
}
)";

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

const char* const particleFragmentShader = R"(#version 330 core
in vec2 vTexcoord;
in vec4 vColor;
out vec4 fragColor;
uniform bool uHasImage;
uniform sampler2D uImage;
void main() {
    vec4 c = vColor;
    if (uHasImage) {
        c *= texture(uImage, vTexcoord);
    } else {
        float r = length(vTexcoord - 0.5) * 2.0;
        c.a *= clamp(1.0 - r * r, 0.0, 1.0);
    }
    if (c.a <= 0.002) discard;
    fragColor = c;  // colours arrive sRGB-encoded and are blended as such
}
)";

}  // namespace scene::gl
