#include "engine/render/GLRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/DebugLog.h"
#include "engine/math/Mathf.h"
#include "engine/render/GLShaders.h"

namespace engine {

namespace {

// Samples per pixel of the scene target where the context allows that many (fewer where it
// allows fewer, none where it has none).
constexpr int MSAA_SAMPLES = 4;
// Anisotropic filtering of mipmapped textures, capped by the context's maximum.
constexpr float MAX_ANISOTROPY = 8.0f;

struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};

struct SpriteVertex {
    float position[3];
    float uv[2];
    std::uint8_t color[4];
};

struct LineVertex {
    float position[3];
    std::uint8_t color[4];
};

struct GLMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    bool used = false;
};

struct GLTex {
    GLuint id = 0;
    bool used = false;
};

GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v)
        return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link failed: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

void SetColor3(GLint loc, const Color& c) {
    glUniform3f(loc, c.r, c.g, c.b);
}
void SetVec3(GLint loc, const Vector3& v) {
    glUniform3f(loc, v.x, v.y, v.z);
}
void SetMat4(GLint loc, const Matrix4x4& m) {
    glUniformMatrix4fv(loc, 1, GL_FALSE, m.m);
}

// Frustum planes (a, b, c, d) with inward normals, from a view-projection matrix.
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4x4& vp) {
        const Vector4 r0 = vp.GetRow(0), r1 = vp.GetRow(1), r2 = vp.GetRow(2), r3 = vp.GetRow(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }
    bool Visible(const Vector3& c, float r) const {
        for (const Vector4& p : planes) {
            const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r * len)
                return false;
        }
        return true;
    }
};

}  // namespace

struct GLRenderBackend::Impl {
    int shadowSize = 2048;
    bool ready = false;

    GLuint litProgram = 0, shadowProgram = 0, skyProgram = 0, spriteProgram = 0, lineProgram = 0,
           postProgram = 0, overlayProgram = 0;
    struct {
        GLint model, viewProj, normalMatrix, shadowMatrix, shadowNormalOffset, uvScaleOffset, color,
            emission, smoothness, unlit, mainTex, shadowMap, shadows, shadowStrength, shadowBias,
            shadowTexel, sunDir, sunColor, skyTop, skyHorizon, skyBottom, cameraPos, fogColor, fog,
            fogOn, pointCount, pointPosRange, pointColor, terrain, splat, layer[4], tiling01,
            tiling23, terrainOrigin;
    } lit{};
    struct {
        GLint mvp;
    } shadow{};
    struct {
        GLint invViewProj, cameraPos, top, horizon, bottom, sunDir, sunColor, sun, panoramaOn,
            panorama, tint;
    } sky{};
    struct {
        GLint viewProj, tex;
    } sprite{};
    struct {
        GLint viewProj;
    } line{};
    struct {
        GLint scene, aspect, vIntensity, vSmoothness, vRoundness, vColor, vCenter, aberration,
            hasLut, lut;
    } post{};
    struct {
        GLint tex, color;
    } overlay{};

    GLuint emptyVao = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    GLuint lineVao = 0, lineVbo = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    // The multisampled target the views are drawn into, resolved into the scene target before
    // the post pass (jagged ramp and beam edges otherwise). 0 samples: drawn into the scene
    // target directly (a context without multisampled renderbuffers).
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    int msSamples = -1;           // -1 until the context was asked
    float maxAnisotropy = -1.0f;  // of the context; 0 without the extension
    int sceneW = 0, sceneH = 0;

    std::vector<GLMesh> meshes;
    std::vector<std::uint32_t> freeMeshes;
    std::vector<GLTex> textures;
    std::vector<std::uint32_t> freeTextures;
    std::vector<std::uint32_t> releasedMeshes, releasedTextures;

    // Scratch, reused every frame.
    std::vector<MeshVertex> meshScratch;
    std::vector<SpriteVertex> spriteScratch;
    std::vector<LineVertex> lineScratch;
    std::vector<std::uint8_t> flipScratch;
    std::vector<const RenderFrame::Draw*> transparent;

    std::uint32_t owner = 0;

    bool Init(std::string& error);
    void Destroy();
    void ProcessReleases();
    void EnsureSceneTarget(int w, int h);
    GLuint TextureId(const Texture& t);
    const GLMesh& MeshData(const Mesh& m);
    void RenderShadows(const RenderFrame& f, Matrix4x4& shadowMatrix, float& texel,
                       RenderStats& stats);
    void RenderView(const RenderFrame& f, const RenderFrame::View& v, const Matrix4x4& shadowMatrix,
                    float texel, RenderStats& stats);
    void DrawMesh(const RenderFrame::Draw& d, const RenderFrame& f);
    void DrawSprites(const RenderFrame& f, const RenderFrame::View& v, const Matrix4x4& viewProj,
                     RenderStats& stats);
    void DrawLines(const RenderFrame& f, const Matrix4x4& viewProj);
    void PostAndOverlays(const RenderFrame& f, RenderStats& stats);
    void DrawScreenUi(const RenderFrame& f, RenderStats& stats);
};

bool GLRenderBackend::Impl::Init(std::string& error) {
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 or newer is needed, the context offers " +
                std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    litProgram = Link(glsl::LIT_VS, glsl::LIT_FS, error);
    shadowProgram = litProgram ? Link(glsl::SHADOW_VS, glsl::SHADOW_FS, error) : 0;
    skyProgram = shadowProgram ? Link(glsl::FULLSCREEN_VS, glsl::SKY_FS, error) : 0;
    spriteProgram = skyProgram ? Link(glsl::SPRITE_VS, glsl::SPRITE_FS, error) : 0;
    lineProgram = spriteProgram ? Link(glsl::LINE_VS, glsl::LINE_FS, error) : 0;
    postProgram = lineProgram ? Link(glsl::FULLSCREEN_VS, glsl::POST_FS, error) : 0;
    overlayProgram = postProgram ? Link(glsl::FULLSCREEN_VS, glsl::OVERLAY_FS, error) : 0;
    if (!overlayProgram)
        return false;

    auto L = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    GLuint p = litProgram;
    lit.model = L(p, "uModel");
    lit.viewProj = L(p, "uViewProj");
    lit.normalMatrix = L(p, "uNormalMatrix");
    lit.shadowMatrix = L(p, "uShadowMatrix");
    lit.shadowNormalOffset = L(p, "uShadowNormalOffset");
    lit.uvScaleOffset = L(p, "uUVScaleOffset");
    lit.color = L(p, "uColor");
    lit.emission = L(p, "uEmission");
    lit.smoothness = L(p, "uSmoothness");
    lit.unlit = L(p, "uUnlit");
    lit.mainTex = L(p, "uMainTex");
    lit.shadowMap = L(p, "uShadowMap");
    lit.shadows = L(p, "uShadows");
    lit.shadowStrength = L(p, "uShadowStrength");
    lit.shadowBias = L(p, "uShadowBias");
    lit.shadowTexel = L(p, "uShadowTexel");
    lit.sunDir = L(p, "uSunDir");
    lit.sunColor = L(p, "uSunColor");
    lit.skyTop = L(p, "uSkyTop");
    lit.skyHorizon = L(p, "uSkyHorizon");
    lit.skyBottom = L(p, "uSkyBottom");
    lit.cameraPos = L(p, "uCameraPos");
    lit.fogColor = L(p, "uFogColor");
    lit.fog = L(p, "uFog");
    lit.fogOn = L(p, "uFogOn");
    lit.pointCount = L(p, "uPointCount");
    lit.pointPosRange = L(p, "uPointPosRange");
    lit.pointColor = L(p, "uPointColor");
    lit.terrain = L(p, "uTerrain");
    lit.splat = L(p, "uSplat");
    lit.layer[0] = L(p, "uLayer0");
    lit.layer[1] = L(p, "uLayer1");
    lit.layer[2] = L(p, "uLayer2");
    lit.layer[3] = L(p, "uLayer3");
    lit.tiling01 = L(p, "uLayerTiling01");
    lit.tiling23 = L(p, "uLayerTiling23");
    lit.terrainOrigin = L(p, "uTerrainOrigin");
    glUseProgram(litProgram);
    glUniform1i(lit.mainTex, 0);
    glUniform1i(lit.shadowMap, 1);
    glUniform1i(lit.splat, 2);
    for (int i = 0; i < 4; ++i)
        glUniform1i(lit.layer[i], 3 + i);

    shadow.mvp = L(shadowProgram, "uMVP");
    sky.invViewProj = L(skyProgram, "uInvViewProj");
    sky.cameraPos = L(skyProgram, "uCameraPos");
    sky.top = L(skyProgram, "uTop");
    sky.horizon = L(skyProgram, "uHorizon");
    sky.bottom = L(skyProgram, "uBottom");
    sky.sunDir = L(skyProgram, "uSunDir");
    sky.sunColor = L(skyProgram, "uSunColor");
    sky.sun = L(skyProgram, "uSun");
    sky.panoramaOn = L(skyProgram, "uPanoramaOn");
    sky.panorama = L(skyProgram, "uPanorama");
    sky.tint = L(skyProgram, "uTint");
    sprite.viewProj = L(spriteProgram, "uViewProj");
    sprite.tex = L(spriteProgram, "uTex");
    line.viewProj = L(lineProgram, "uViewProj");
    post.scene = L(postProgram, "uScene");
    post.aspect = L(postProgram, "uAspect");
    post.vIntensity = L(postProgram, "uVignetteIntensity");
    post.vSmoothness = L(postProgram, "uVignetteSmoothness");
    post.vRoundness = L(postProgram, "uVignetteRoundness");
    post.vColor = L(postProgram, "uVignetteColor");
    post.vCenter = L(postProgram, "uVignetteCenter");
    post.aberration = L(postProgram, "uAberration");
    post.hasLut = L(postProgram, "uHasLut");
    post.lut = L(postProgram, "uLut");
    overlay.tex = L(overlayProgram, "uTex");
    overlay.color = L(overlayProgram, "uColor");

    glGenVertexArrays(1, &emptyVao);

    glGenVertexArrays(1, &spriteVao);
    glGenBuffers(1, &spriteVbo);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, color)));

    glGenVertexArrays(1, &lineVao);
    glGenBuffers(1, &lineVbo);
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<void*>(offsetof(LineVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(LineVertex),
                          reinterpret_cast<void*>(offsetof(LineVertex, color)));
    glBindVertexArray(0);

    // Shadow map: a depth texture compared in the shader (hardware 2x2 filtering per tap).
    glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ready = true;
    return true;
}

void GLRenderBackend::Impl::Destroy() {
    if (!ready)
        return;
    for (GLMesh& m : meshes) {
        if (m.used) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
    }
    for (GLTex& t : textures) {
        if (t.used)
            glDeleteTextures(1, &t.id);
    }
    for (GLuint prog : {litProgram, shadowProgram, skyProgram, spriteProgram, lineProgram,
                        postProgram, overlayProgram})
        glDeleteProgram(prog);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &spriteVao);
    glDeleteBuffers(1, &spriteVbo);
    glDeleteVertexArrays(1, &lineVao);
    glDeleteBuffers(1, &lineVbo);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowTex);
    if (sceneFbo) {
        glDeleteFramebuffers(1, &sceneFbo);
        glDeleteTextures(1, &sceneColor);
        glDeleteRenderbuffers(1, &sceneDepth);
    }
    if (msFbo) {
        glDeleteFramebuffers(1, &msFbo);
        glDeleteRenderbuffers(1, &msColor);
        glDeleteRenderbuffers(1, &msDepth);
        msFbo = 0;
    }
    ready = false;
}

void GLRenderBackend::Impl::ProcessReleases() {
    for (std::uint32_t i : releasedMeshes) {
        GLMesh& m = meshes[i];
        if (!m.used)
            continue;
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        m = GLMesh();
        freeMeshes.push_back(i);
    }
    releasedMeshes.clear();
    for (std::uint32_t i : releasedTextures) {
        GLTex& t = textures[i];
        if (!t.used)
            continue;
        glDeleteTextures(1, &t.id);
        t = GLTex();
        freeTextures.push_back(i);
    }
    releasedTextures.clear();
}

void GLRenderBackend::Impl::EnsureSceneTarget(int w, int h) {
    if (sceneFbo && w == sceneW && h == sceneH)
        return;
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenTextures(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    sceneW = w;
    sceneH = h;
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              sceneDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        DebugLog::Error("renderer: the scene framebuffer is incomplete");

    if (msSamples < 0) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        msSamples = most >= 2 ? std::min<int>(MSAA_SAMPLES, most) : 0;
    }
    if (msSamples == 0)
        return;
    if (!msFbo) {
        glGenFramebuffers(1, &msFbo);
        glGenRenderbuffers(1, &msColor);
        glGenRenderbuffers(1, &msDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, msSamples, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, msSamples, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              msDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Drawn without anti-aliasing from now on rather than not at all.
        DebugLog::Warning(
            "renderer: no multisampled framebuffer here; drawing without "
            "anti-aliasing");
        glDeleteFramebuffers(1, &msFbo);
        glDeleteRenderbuffers(1, &msColor);
        glDeleteRenderbuffers(1, &msDepth);
        msFbo = 0;
        msSamples = 0;
    }
}

GLuint GLRenderBackend::Impl::TextureId(const Texture& t) {
    GpuHandle& h = t.Gpu();
    if (h.owner != owner) {
        std::uint32_t index;
        if (!freeTextures.empty()) {
            index = freeTextures.back();
            freeTextures.pop_back();
        } else {
            index = static_cast<std::uint32_t>(textures.size());
            textures.emplace_back();
        }
        GLTex& gt = textures[index];
        glGenTextures(1, &gt.id);
        gt.used = true;
        h.owner = owner;
        h.index = index;
        h.version = 0;
    }
    GLTex& gt = textures[h.index];
    if (h.version != t.Version()) {
        h.version = t.Version();
        const Image& img = t.GetImage();
        glBindTexture(GL_TEXTURE_2D, gt.id);
        // Image rows run top first; GL's first row is v = 0, the bottom.
        const std::size_t row = static_cast<std::size_t>(img.Width()) * 4u;
        flipScratch.resize(row * static_cast<std::size_t>(img.Height()));
        for (int y = 0; y < img.Height(); ++y)
            std::memcpy(flipScratch.data() + row * y,
                        img.Bytes().data() + row * (img.Height() - 1 - y), row);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.Width(), img.Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, flipScratch.data());
        const bool mips = t.filterMode == FilterMode::Trilinear;
        if (mips)
            glGenerateMipmap(GL_TEXTURE_2D);
        // Surfaces seen at a grazing angle (stair treads, the ground) keep their detail instead
        // of smearing or shimmering.
        if (maxAnisotropy < 0.0f) {
            maxAnisotropy = 0.0f;
            if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
                glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);
            // A software rasterizer (no GPU: tests, the tour, screenshots on a server) takes
            // seconds a frame with it, even at 2x: there the mipmaps alone filter.
            const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            const std::string name = renderer ? renderer : "";
            if (name.find("llvmpipe") != std::string::npos ||
                name.find("softpipe") != std::string::npos ||
                name.find("SwiftShader") != std::string::npos)
                maxAnisotropy = 0.0f;
        }
        if (mips && maxAnisotropy > 1.0f)
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            std::min(MAX_ANISOTROPY, maxAnisotropy));
        const GLint mag = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        const GLint min = t.filterMode == FilterMode::Point
                              ? GL_NEAREST
                              : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        const GLint wrap = t.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    return gt.id;
}

const GLMesh& GLRenderBackend::Impl::MeshData(const Mesh& m) {
    GpuHandle& h = m.Gpu();
    if (h.owner != owner) {
        std::uint32_t index;
        if (!freeMeshes.empty()) {
            index = freeMeshes.back();
            freeMeshes.pop_back();
        } else {
            index = static_cast<std::uint32_t>(meshes.size());
            meshes.emplace_back();
        }
        GLMesh& gm = meshes[index];
        glGenVertexArrays(1, &gm.vao);
        glGenBuffers(1, &gm.vbo);
        glGenBuffers(1, &gm.ibo);
        gm.used = true;
        glBindVertexArray(gm.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        glBindVertexArray(0);
        h.owner = owner;
        h.index = index;
        h.version = 0;
    }
    GLMesh& gm = meshes[h.index];
    if (h.version != m.Version()) {
        h.version = m.Version();
        const std::string problem = m.Validate();
        if (!problem.empty()) {
            DebugLog::Error("mesh \"" + m.name + "\": " + problem + "; not drawn");
            gm.indexCount = 0;
            return gm;
        }
        const std::size_t n = m.vertices.size();
        meshScratch.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            MeshVertex& v = meshScratch[i];
            v.position[0] = m.vertices[i].x;
            v.position[1] = m.vertices[i].y;
            v.position[2] = m.vertices[i].z;
            const Vector3 nn = m.normals.empty() ? Vector3::up : m.normals[i];
            v.normal[0] = nn.x;
            v.normal[1] = nn.y;
            v.normal[2] = nn.z;
            const Vector2 uv = m.uv.empty() ? Vector2::zero : m.uv[i];
            v.uv[0] = uv.x;
            v.uv[1] = uv.y;
            const Color32 c = m.colors.empty() ? Color32(255, 255, 255, 255) : m.colors[i];
            v.color[0] = c.r;
            v.color[1] = c.g;
            v.color[2] = c.b;
            v.color[3] = c.a;
        }
        glBindVertexArray(gm.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(MeshVertex)),
                     meshScratch.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(m.triangles.size() * sizeof(std::uint32_t)),
                     m.triangles.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        gm.indexCount = static_cast<GLsizei>(m.triangles.size());
    }
    return gm;
}

void GLRenderBackend::Impl::RenderShadows(const RenderFrame& f, Matrix4x4& shadowMatrix,
                                          float& texel, RenderStats& stats) {
    const RenderFrame::View& main = f.views.front();
    const float radius = f.sun.shadowDistance * 0.5f;
    Vector3 center = main.position + main.forward * radius;
    const Vector3 dir = f.sun.direction;
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::forward : Vector3::up;
    const Quaternion rot = Quaternion::LookRotation(dir, up);
    // Snap the centre to whole shadow texels in light space, so that the shadows do not crawl
    // while the camera moves.
    const float texelWorld = 2.0f * radius / static_cast<float>(shadowSize);
    Vector3 local = Quaternion::Inverse(rot) * center;
    local.x = std::floor(local.x / texelWorld) * texelWorld;
    local.y = std::floor(local.y / texelWorld) * texelWorld;
    center = rot * local;
    const float depthRange = radius * 6.0f;
    const Matrix4x4 view = Matrix4x4::WorldToCamera(center - dir * (depthRange * 0.5f), rot);
    const Matrix4x4 proj = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.0f, depthRange);
    const Matrix4x4 lightVP = proj * view;
    Matrix4x4 bias = Matrix4x4::identity;
    bias(0, 0) = bias(1, 1) = bias(2, 2) = 0.5f;
    bias(0, 3) = bias(1, 3) = bias(2, 3) = 0.5f;
    shadowMatrix = bias * lightVP;
    texel = 1.0f / static_cast<float>(shadowSize);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(shadowProgram);
    const Frustum frustum(lightVP);
    for (const RenderFrame::Draw& d : f.draws) {
        if (!d.castShadows || d.material->blendMode != BlendMode::Opaque)
            continue;
        if (!frustum.Visible(d.center, d.radius))
            continue;
        const GLMesh& gm = MeshData(*d.mesh);
        if (gm.indexCount == 0)
            continue;
        SetMat4(shadow.mvp, lightVP * d.model);
        glBindVertexArray(gm.vao);
        glDrawElements(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.shadowCasters;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GLRenderBackend::Impl::DrawMesh(const RenderFrame::Draw& d, const RenderFrame& f) {
    (void)f;
    const GLMesh& gm = MeshData(*d.mesh);
    if (gm.indexCount == 0)
        return;
    const Material& mat = *d.material;
    SetMat4(lit.model, d.model);
    // Normal matrix: inverse transpose of the model's 3x3 (handles non-uniform scale).
    const Matrix4x4 inv = Matrix4x4::Transpose(Matrix4x4::Inverse(d.model));
    const float nm[9] = {inv(0, 0), inv(1, 0), inv(2, 0), inv(0, 1), inv(1, 1),
                         inv(2, 1), inv(0, 2), inv(1, 2), inv(2, 2)};
    glUniformMatrix3fv(lit.normalMatrix, 1, GL_FALSE, nm);
    glUniform4f(lit.uvScaleOffset, mat.mainTextureScale.x, mat.mainTextureScale.y,
                mat.mainTextureOffset.x, mat.mainTextureOffset.y);
    glUniform4f(lit.color, mat.color.r, mat.color.g, mat.color.b, mat.color.a);
    SetColor3(lit.emission, mat.emissionColor);
    glUniform1f(lit.smoothness, Mathf::Clamp01(mat.smoothness));
    glUniform1i(lit.unlit, mat.unlit ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureId(mat.mainTexture ? *mat.mainTexture : *Texture::White()));
    const bool terrain = d.splat != nullptr;
    glUniform1i(lit.terrain, terrain ? 1 : 0);
    if (terrain) {
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, TextureId(*d.splat));
        for (int i = 0; i < 4; ++i) {
            glActiveTexture(GL_TEXTURE3 + i);
            glBindTexture(GL_TEXTURE_2D, TextureId(d.layers[i] ? *d.layers[i] : *Texture::White()));
        }
        glUniform4f(lit.tiling01, d.layerTiling[0].x, d.layerTiling[0].y, d.layerTiling[1].x,
                    d.layerTiling[1].y);
        glUniform4f(lit.tiling23, d.layerTiling[2].x, d.layerTiling[2].y, d.layerTiling[3].x,
                    d.layerTiling[3].y);
        glUniform2f(lit.terrainOrigin, d.model(0, 3), d.model(2, 3));
        glActiveTexture(GL_TEXTURE0);
    }
    glUniform1i(lit.shadows, (f.sun.shadows && d.receiveShadows) ? 1 : 0);
    if (mat.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    glBindVertexArray(gm.vao);
    glDrawElements(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr);
}

void GLRenderBackend::Impl::RenderView(const RenderFrame& f, const RenderFrame::View& v,
                                       const Matrix4x4& shadowMatrix, float texel,
                                       RenderStats& stats) {
    const int x = static_cast<int>(v.pixelRect.x), y = static_cast<int>(v.pixelRect.y);
    const int w = static_cast<int>(v.pixelRect.width), h = static_cast<int>(v.pixelRect.height);
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Matrix4x4 viewProj = v.projection * v.view;
    const RenderFrame::Environment& env = f.environment;
    switch (v.clearFlags) {
        case CameraClearFlags::Skybox:
            if (env.mode == SkyMode::SolidColor)
                glClearColor(env.solid.r, env.solid.g, env.solid.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(v.background.r, v.background.g, v.background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    if (v.clearFlags == CameraClearFlags::Skybox && env.mode != SkyMode::SolidColor) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glUseProgram(skyProgram);
        SetMat4(sky.invViewProj, Matrix4x4::Inverse(viewProj));
        SetVec3(sky.cameraPos, v.position);
        SetColor3(sky.top, env.top);
        SetColor3(sky.horizon, env.horizon);
        SetColor3(sky.bottom, env.bottom);
        SetVec3(sky.sunDir, f.sun.direction);
        SetColor3(sky.sunColor, f.sun.color);
        glUniform1i(sky.sun, (f.sun.present && env.showSun) ? 1 : 0);
        const bool panorama = env.mode == SkyMode::Texture && env.panorama != nullptr;
        glUniform1i(sky.panoramaOn, panorama ? 1 : 0);
        glUniform1i(sky.panorama, 0);
        SetColor3(sky.tint, env.tint);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureId(panorama ? *env.panorama : *Texture::White()));
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glUseProgram(litProgram);
    SetMat4(lit.viewProj, viewProj);
    SetMat4(lit.shadowMatrix, shadowMatrix);
    glUniform1f(lit.shadowNormalOffset, f.sun.shadowDistance / static_cast<float>(shadowSize));
    glUniform1f(lit.shadowStrength, f.sun.shadowStrength);
    glUniform1f(lit.shadowBias, f.sun.shadowBias / (f.sun.shadowDistance * 3.0f));
    glUniform1f(lit.shadowTexel, texel);
    SetVec3(lit.sunDir, f.sun.direction);
    SetColor3(lit.sunColor, f.sun.present ? f.sun.color : Color::black);
    const float amb = env.ambientIntensity;
    // The texture sky lights and fogs the scene with the gradient's colours.
    const bool gradient = env.mode != SkyMode::SolidColor;
    SetColor3(lit.skyTop, (gradient ? env.top : env.solid) * amb);
    SetColor3(lit.skyHorizon, (gradient ? env.horizon : env.solid) * amb);
    SetColor3(lit.skyBottom, (gradient ? env.bottom : env.solid) * amb);
    SetVec3(lit.cameraPos, v.position);
    SetColor3(lit.fogColor, gradient ? env.horizon : env.solid);
    glUniform2f(lit.fog, env.fogStart, env.fogEnd);
    glUniform1i(lit.fogOn, env.fog ? 1 : 0);
    const int points = Mathf::Min(static_cast<int>(f.pointLights.size()), 8);
    glUniform1i(lit.pointCount, points);
    for (int i = 0; i < points; ++i) {
        const RenderFrame::PointLight& p = f.pointLights[static_cast<std::size_t>(i)];
        glUniform4f(lit.pointPosRange + i, p.position.x, p.position.y, p.position.z, p.range);
        glUniform3f(lit.pointColor + i, p.color.r, p.color.g, p.color.b);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glActiveTexture(GL_TEXTURE0);

    const Frustum frustum(viewProj);
    transparent.clear();
    glDisable(GL_BLEND);
    for (const RenderFrame::Draw& d : f.draws) {
        if ((d.layerMask & v.cullingMask) == 0 || !frustum.Visible(d.center, d.radius))
            continue;
        if (d.material->blendMode != BlendMode::Opaque) {
            transparent.push_back(&d);
            continue;
        }
        DrawMesh(d, f);
        ++stats.drawCalls;
        stats.triangles += d.mesh->TriangleCount();
    }
    // See-through surfaces last, farthest first.
    const Vector3 eye = v.position;
    std::sort(transparent.begin(), transparent.end(),
              [&](const RenderFrame::Draw* a, const RenderFrame::Draw* b) {
                  return (a->center - eye).SqrMagnitude() > (b->center - eye).SqrMagnitude();
              });
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const RenderFrame::Draw* d : transparent) {
        if (d->material->blendMode == BlendMode::Additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawMesh(*d, f);
        ++stats.drawCalls;
        stats.triangles += d->mesh->TriangleCount();
    }
    DrawSprites(f, v, viewProj, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawLines(f, viewProj);
}

void GLRenderBackend::Impl::DrawSprites(const RenderFrame& f, const RenderFrame::View& v,
                                        const Matrix4x4& viewProj, RenderStats& stats) {
    if (f.billboards.empty() && f.textQuads.empty())
        return;
    // Camera right and up in world space: the first two rows of the view rotation.
    const Vector3 right(v.view(0, 0), v.view(0, 1), v.view(0, 2));
    const Vector3 up(v.view(1, 0), v.view(1, 1), v.view(1, 2));
    glUseProgram(spriteProgram);
    SetMat4(sprite.viewProj, viewProj);
    glUniform1i(sprite.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);

    auto push = [&](const Vector3& p, float u, float vv, const Color32& c) {
        spriteScratch.push_back({{p.x, p.y, p.z}, {u, vv}, {c.r, c.g, c.b, c.a}});
    };
    auto flush = [&](const Texture* tex, BlendMode blend) {
        if (spriteScratch.empty())
            return;
        glBlendFunc(GL_SRC_ALPHA, blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, TextureId(*tex));
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(spriteScratch.size() * sizeof(SpriteVertex)),
                     spriteScratch.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(spriteScratch.size()));
        spriteScratch.clear();
    };

    // Particles: consecutive billboards with the same texture and blend form one batch.
    spriteScratch.clear();
    const Texture* batchTex = nullptr;
    BlendMode batchBlend = BlendMode::Additive;
    for (const RenderFrame::Billboard& b : f.billboards) {
        if ((b.layerMask & v.cullingMask) == 0)
            continue;
        if (b.texture != batchTex || b.blend != batchBlend) {
            flush(batchTex, batchBlend);
            batchTex = b.texture;
            batchBlend = b.blend;
        }
        const Vector3 r = right * (b.size * 0.5f), u = up * (b.size * 0.5f);
        const Vector3 p0 = b.position - r - u, p1 = b.position + r - u, p2 = b.position + r + u,
                      p3 = b.position - r + u;
        push(p0, 0, 0, b.color);
        push(p1, 1, 0, b.color);
        push(p2, 1, 1, b.color);
        push(p0, 0, 0, b.color);
        push(p2, 1, 1, b.color);
        push(p3, 0, 1, b.color);
        ++stats.billboards;
    }
    flush(batchTex, batchBlend);

    if (f.fontAtlas) {
        for (const RenderFrame::WorldQuad& q : f.textQuads) {
            if ((q.layerMask & v.cullingMask) == 0)
                continue;
            push(q.corners[0], q.uvMin.x, q.uvMin.y, q.color);
            push(q.corners[1], q.uvMax.x, q.uvMin.y, q.color);
            push(q.corners[2], q.uvMax.x, q.uvMax.y, q.color);
            push(q.corners[0], q.uvMin.x, q.uvMin.y, q.color);
            push(q.corners[2], q.uvMax.x, q.uvMax.y, q.color);
            push(q.corners[3], q.uvMin.x, q.uvMax.y, q.color);
            ++stats.textQuads;
        }
        flush(f.fontAtlas, BlendMode::Transparent);
    }
}

void GLRenderBackend::Impl::DrawLines(const RenderFrame& f, const Matrix4x4& viewProj) {
    if (f.lines.empty())
        return;
    lineScratch.clear();
    for (const DebugDraw::Line& l : f.lines) {
        lineScratch.push_back(
            {{l.from.x, l.from.y, l.from.z}, {l.color.r, l.color.g, l.color.b, l.color.a}});
        lineScratch.push_back(
            {{l.to.x, l.to.y, l.to.z}, {l.color.r, l.color.g, l.color.b, l.color.a}});
    }
    glUseProgram(lineProgram);
    SetMat4(line.viewProj, viewProj);
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineScratch.size() * sizeof(LineVertex)),
                 lineScratch.data(), GL_STREAM_DRAW);
    // Drawn through walls so that hidden shapes can be debugged too.
    glDisable(GL_DEPTH_TEST);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineScratch.size()));
    glEnable(GL_DEPTH_TEST);
}

void GLRenderBackend::Impl::PostAndOverlays(const RenderFrame& f, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, f.width, f.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(postProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glUniform1i(post.scene, 0);
    glUniform1f(post.aspect,
                static_cast<float>(f.width) / static_cast<float>(Mathf::Max(f.height, 1)));
    const VignetteSettings& vg = f.vignette;
    const float vIntensity = vg.enabled ? Mathf::Clamp01(vg.intensity) : 0.0f;
    glUniform1f(post.vIntensity, vIntensity);
    glUniform1f(post.vSmoothness, Mathf::Clamp(vg.smoothness, 0.01f, 1.0f));
    glUniform1f(post.vRoundness, Mathf::Clamp01(vg.roundness));
    SetColor3(post.vColor, vg.color);
    glUniform2f(post.vCenter, vg.center.x, vg.center.y);
    const ChromaticAberrationSettings& ca = f.chromaticAberration;
    const float aberration = ca.enabled ? Mathf::Clamp01(ca.intensity) : 0.0f;
    glUniform1f(post.aberration, aberration);
    glUniform1i(post.hasLut, ca.spectralLut ? 1 : 0);
    glUniform1i(post.lut, 1);
    if (ca.spectralLut) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, TextureId(*ca.spectralLut));
        glActiveTexture(GL_TEXTURE0);
    }
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats.postProcessed = vIntensity > 0.0f || aberration > 0.0f;

    if (!f.overlays.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(overlayProgram);
        glUniform1i(overlay.tex, 0);
        for (const RenderFrame::Overlay& o : f.overlays) {
            glBindTexture(GL_TEXTURE_2D, TextureId(o.texture ? *o.texture : *Texture::White()));
            glUniform4f(overlay.color, o.color.r, o.color.g, o.color.b, o.color.a);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++stats.overlays;
        }
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glUseProgram(0);
}

void GLRenderBackend::Impl::DrawScreenUi(const RenderFrame& f, RenderStats& stats) {
    if (f.uiBatches.empty() || f.uiVertices.empty())
        return;
    static_assert(sizeof(RenderFrame::UiVertex) == sizeof(SpriteVertex),
                  "UI vertices are uploaded as sprite vertices");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, f.width, f.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Premultiplied-free "over" for colour, and alpha accumulated the same way.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(spriteProgram);
    SetMat4(sprite.viewProj, Matrix4x4::Ortho(0.0f, static_cast<float>(f.width), 0.0f,
                                              static_cast<float>(f.height), -1.0f, 1.0f));
    glUniform1i(sprite.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(f.uiVertices.size() * sizeof(RenderFrame::UiVertex)),
                 f.uiVertices.data(), GL_STREAM_DRAW);
    for (const RenderFrame::UiBatch& b : f.uiBatches) {
        if (b.count == 0)
            continue;
        glBindTexture(GL_TEXTURE_2D, TextureId(b.texture ? *b.texture : *Texture::White()));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++stats.uiBatches;
    }
    stats.uiVertices = static_cast<int>(f.uiVertices.size());
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
}

GLRenderBackend::GLRenderBackend(int shadowMapSize) : impl_(std::make_unique<Impl>()) {
    impl_->shadowSize = Mathf::Clamp(shadowMapSize, 256, 8192);
    impl_->owner = Id();
}

GLRenderBackend::~GLRenderBackend() {
    impl_->Destroy();
}

bool GLRenderBackend::Initialize(std::string& error) {
    if (impl_->ready)
        return true;
    if (!impl_->Init(error)) {
        impl_->Destroy();
        return false;
    }
    return true;
}

void GLRenderBackend::Draw(const RenderFrame& f) {
    Impl& d = *impl_;
    if (!d.ready)
        return;
    RenderStats stats;
    d.ProcessReleases();
    const int w = Mathf::Max(f.width, 1), h = Mathf::Max(f.height, 1);
    Matrix4x4 shadowMatrix = Matrix4x4::identity;
    float texel = 0.0f;
    if (f.sun.present && f.sun.shadows && !f.views.empty())
        d.RenderShadows(f, shadowMatrix, texel, stats);
    d.EnsureSceneTarget(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, d.msFbo ? d.msFbo : d.sceneFbo);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    stats.views = static_cast<int>(f.views.size());
    for (const RenderFrame::View& v : f.views)
        d.RenderView(f, v, shadowMatrix, texel, stats);
    if (d.msFbo) {
        // Resolve the samples (and the depth, which the post pass may read) into the scene
        // target. The blit obeys the scissor test: left on, it would resolve only the last
        // camera's rectangle and leave every other view black.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, d.msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.sceneFbo);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, d.sceneFbo);
    }
    stats.lines = static_cast<int>(f.lines.size());
    d.PostAndOverlays(f, stats);
    d.DrawScreenUi(f, stats);
    stats_ = stats;
}

void GLRenderBackend::Finish() {
    glFinish();
}

bool GLRenderBackend::ReadPixels(Image& out, std::string& error) {
    if (!impl_->ready) {
        error = "the renderer is not initialised";
        return false;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int w = impl_->sceneW > 0 ? impl_->sceneW : viewport[2];
    const int h = impl_->sceneH > 0 ? impl_->sceneH : viewport[3];
    if (w <= 0 || h <= 0) {
        error = "nothing has been drawn yet";
        return false;
    }
    out.Reset(w, h);
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.Bytes().data());
    out.FlipVertically();
    // The back buffer may carry a meaningless alpha; screenshots are opaque.
    for (std::size_t i = 3; i < out.Bytes().size(); i += 4)
        out.Bytes()[i] = 255;
    if (glGetError() != GL_NO_ERROR) {
        error = "reading the back buffer failed";
        return false;
    }
    return true;
}

std::uintptr_t GLRenderBackend::NativeTexture(const Texture& texture) {
    if (!impl_->ready)
        return 0;
    return impl_->TextureId(texture);
}

void GLRenderBackend::Release(std::uint32_t index, bool isTexture) {
    if (isTexture)
        impl_->releasedTextures.push_back(index);
    else
        impl_->releasedMeshes.push_back(index);
}

}  // namespace engine
