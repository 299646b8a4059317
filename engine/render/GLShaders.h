/*
 * Holds the GPU programs as plain strings, which GL compiles at run time. A vertex shader's
 * outputs must keep the name and type of the matching fragment shader's inputs, and the uniform
 * names are part of the contract with the calling code. Attribute slots differ between programs:
 * slot 1 is the normal for lit meshes, the uv for sprites and the colour for lines, so their
 * vertex layouts are not interchangeable. The sky, post and overlay shaders read only vUV, which
 * FULLSCREEN_VS derives from gl_VertexID without a vertex buffer.
 */
#pragma once

// GLSL sources of the OpenGL backend (version 330 core).
namespace engine::glsl {

inline constexpr const char* LIT_VS = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
uniform vec4 uUVScaleOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vUV = aUV * uUVScaleOffset.xy + uUVScaleOffset.zw;
    vColor = aColor;
    vShadow = uShadowMatrix * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)";

// Shadow() averages nine depth comparisons: with 3 of 9 lit and strength 0.5 it returns mix(1,
// 1/3, 0.5) = 0.67. Points outside the map count as lit. Terrain divides the blended layers by the
// sum of the splat weights, floored at 1e-4 so that a texel without weights does not divide by
// zero. Smoothness 0.2 gives a highlight exponent of 2^3 = 8, smoothness 1 gives 2^11 = 2048.
// Point lights fade with the square of the remaining range, leaving 0.25 at half range.
// uPointCount must not exceed 8, the size of the arrays.
inline constexpr const char* LIT_FS = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSmoothness;
uniform int uUnlit;
uniform sampler2D uMainTex;
uniform sampler2DShadow uShadowMap;
uniform int uShadows;
uniform float uShadowStrength;
uniform float uShadowBias;
uniform float uShadowTexel;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform int uFogOn;
uniform int uPointCount;
uniform vec4 uPointPosRange[8];
uniform vec3 uPointColor[8];
uniform int uTerrain;
uniform sampler2D uSplat;
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform sampler2D uLayer3;
uniform vec4 uLayerTiling01;
uniform vec4 uLayerTiling23;
uniform vec2 uTerrainOrigin;
out vec4 fragColor;

float Shadow() {
    if (uShadows == 0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - uShadowBias));
    lit /= 9.0;
    return mix(1.0, lit, uShadowStrength);
}

void main() {
    vec4 albedo;
    if (uTerrain != 0) {
        vec2 local = vWorld.xz - uTerrainOrigin;
        vec4 w = texture(uSplat, vUV);
        float sum = max(w.r + w.g + w.b + w.a, 1e-4);
        albedo = (texture(uLayer0, local * uLayerTiling01.xy) * w.r +
                  texture(uLayer1, local * uLayerTiling01.zw) * w.g +
                  texture(uLayer2, local * uLayerTiling23.xy) * w.b +
                  texture(uLayer3, local * uLayerTiling23.zw) * w.a) / sum;
        albedo.a = 1.0;
    } else {
        albedo = texture(uMainTex, vUV) * uColor * vColor;
    }
    vec3 color;
    if (uUnlit != 0) {
        color = albedo.rgb + uEmission;
    } else {
        vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
        vec3 sky = n.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, n.y) : mix(uSkyHorizon, uSkyBottom, -n.y);
        vec3 light = sky;
        vec3 toCamera = normalize(uCameraPos - vWorld);
        vec3 l = -uSunDir;
        float ndl = max(dot(n, l), 0.0);
        float shadow = ndl > 0.0 ? Shadow() : 1.0;
        light += uSunColor * ndl * shadow;
        float specPower = exp2(uSmoothness * 10.0 + 1.0);
        vec3 h = normalize(l + toCamera);
        vec3 spec = uSunColor * pow(max(dot(n, h), 0.0), specPower) * uSmoothness * shadow *
                    step(0.0, ndl);
        for (int i = 0; i < uPointCount; ++i) {
            vec3 d = uPointPosRange[i].xyz - vWorld;
            float dist = length(d);
            float range = uPointPosRange[i].w;
            float fall = clamp(1.0 - dist / range, 0.0, 1.0);
            light += uPointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * fall * fall;
        }
        color = albedo.rgb * light + spec + uEmission;
    }
    if (uFogOn != 0) {
        float f = smoothstep(uFog.x, uFog.y, length(vWorld - uCameraPos));
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, albedo.a);
}
)";

// Reads only the position, from the same slot 0 as LIT_VS, so a lit mesh's vertex layout works
// here unchanged.
inline constexpr const char* SHADOW_VS = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uMVP;
void main() { gl_Position = uMVP * vec4(aPosition, 1.0); }
)";

// Writes no colour; the rasteriser still stores depth, which is what the shadow lookup compares
// against. No texture is read, so a surface with see-through texels casts the shadow of its whole
// triangles.
inline constexpr const char* SHADOW_FS = R"(#version 330 core
void main() {}
)";

// A triangle covering the screen; uv 0..1 over the visible part.
inline constexpr const char* FULLSCREEN_VS = R"(#version 330 core
out vec2 vUV;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Unprojects each pixel at the far plane and subtracts the camera position to get a view
// direction. In the panorama, +Z lands at u = 0.5 and +X at 0.75, with the horizon at v = 0.5.
// Exponents below 1 make the gradient leave the horizon colour quickly: at dir.y = 0.5 the upper
// blend is already 0.66. The sun is a tight disc (power 900) plus a faint wide glow (power 12),
// added after the tint.
inline constexpr const char* SKY_FS = R"(#version 330 core
in vec2 vUV;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uSun;
uniform int uPanoramaOn;
uniform sampler2D uPanorama;
uniform vec3 uTint;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vUV * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    vec3 c;
    if (uPanoramaOn != 0) {
        // Equirectangular: u from the compass direction (-Z at the seam), v from the height.
        float u = atan(dir.x, dir.z) / 6.28318531 + 0.5;
        float v = asin(clamp(dir.y, -1.0, 1.0)) / 3.14159265 + 0.5;
        // Explicit gradients of the unwrapped u would jump at the seam: sample the top level.
        c = textureLod(uPanorama, vec2(u, v), 0.0).rgb * uTint;
    } else {
        c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6))
                         : mix(uHorizon, uBottom, pow(-dir.y, 0.4));
    }
    if (uSun != 0) {
        float s = max(dot(dir, -uSunDir), 0.0);
        c += uSunColor * (pow(s, 900.0) * 4.0 + pow(s, 12.0) * 0.15);
    }
    fragColor = vec4(c, 1.0);
}
)";

// Expects corners already in world space: there is no model matrix, so sprites with different
// transforms can share one draw call.
inline constexpr const char* SPRITE_VS = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The cut-off lies below one 8-bit alpha step (1/255 = 0.0039): at full vertex alpha the faintest
// visible texel survives and only alpha 0 is dropped. Dropped fragments write neither colour nor
// depth.
inline constexpr const char* SPRITE_FS = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUV) * vColor;
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

inline constexpr const char* LINE_VS = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* LINE_FS = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The aberration step grows with the cube of the distance from the centre: at a corner it is
// 0.0125 x uAberration per sample, at the centre 0. Dividing by the summed weights keeps evenly
// coloured areas unchanged. For the vignette, roundness 1 gives exponent 1 and a circle corrected
// by the aspect, roundness 0 gives exponent 6 and a boxy frame. With intensity 0.4, roundness 1
// and smoothness 0.2, the middle of the top edge has d = 0.6 and keeps 1 - 0.36 = 0.64 of its
// colour.
inline constexpr const char* POST_FS = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uScene;
uniform float uAspect;
uniform float uVignetteIntensity;
uniform float uVignetteSmoothness;
uniform float uVignetteRoundness;
uniform vec3 uVignetteColor;
uniform vec2 uVignetteCenter;
uniform float uAberration;
uniform int uHasLut;
uniform sampler2D uLut;
out vec4 fragColor;

vec3 Spectral(float t) {
    if (uHasLut != 0) return texture(uLut, vec2(t, 0.5)).rgb;
    return vec3((1.0 - t) * (1.0 - t), 1.0 - (2.0 * t - 1.0) * (2.0 * t - 1.0), t * t);
}

void main() {
    vec3 color;
    if (uAberration > 0.0) {
        // Sample along the line from this pixel towards the centre, each sample tinted by the
        // spectrum, so that edges fan out into coloured fringes.
        vec2 coords = 2.0 * vUV - 1.0;
        vec2 delta = -coords * dot(coords, coords) * uAberration * 0.05 / 8.0;
        vec3 sum = vec3(0.0);
        vec3 weight = vec3(0.0);
        vec2 uv = vUV;
        for (int i = 0; i < 8; ++i) {
            vec3 w = Spectral((float(i) + 0.5) / 8.0);
            sum += texture(uScene, uv).rgb * w;
            weight += w;
            uv += delta;
        }
        color = sum / max(weight, vec3(1e-4));
    } else {
        color = texture(uScene, vUV).rgb;
    }
    if (uVignetteIntensity > 0.0) {
        vec2 d = abs(vUV - uVignetteCenter) * uVignetteIntensity * 3.0;
        d.x *= mix(1.0, uAspect, uVignetteRoundness);
        float roundness = (1.0 - uVignetteRoundness) * 6.0 + uVignetteRoundness;
        d = pow(clamp(d, 0.0, 1.0), vec2(roundness));
        float keep = pow(clamp(1.0 - dot(d, d), 0.0, 1.0), uVignetteSmoothness * 5.0);
        color = mix(uVignetteColor, color, keep);
    }
    fragColor = vec4(color, 1.0);
}
)";

// Alpha is passed through multiplied by uColor.a, so fading an overlay needs only that uniform and
// alpha blending.
inline constexpr const char* OVERLAY_FS = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uTex;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUV) * uColor; }
)";

}  // namespace engine::glsl
