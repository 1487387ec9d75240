#include "platform/scene/gl/gl_renderer.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <unordered_map>

#include "platform/resources/resource_directory.h"
#include "platform/scene/gl/gl_batches.h"
#include "platform/scene/gl/gl_resources.h"
#include "platform/scene/gl/gl_shaders.h"
#include "platform/scene/gl/qt_image.h"
#include "platform/scene/material.h"
#include "platform/scene/presentation.h"
#include "platform/scene/vector_math.h"

// Screen-space ambient occlusion is deliberately not drawn. On Mesa llvmpipe at 1280×800 one
// shading pass over the planet alone takes about 20 ms; the effect needs a depth-and-normal pass,
// an occlusion pass of 8–16 depth samples per pixel and a blur, several times that work, far over
// the 20% of a frame it may cost. On the globe (one convex sphere with decals a hair above it)
// there is also almost nothing for it to darken. The camera keeps its settings so the effect can
// return on a renderer that can afford it.

namespace scene {

namespace {

constexpr int instanceFloats = 25;  // model matrix (16) + normal matrix (9)
constexpr int maxLights = 4;

float srgbToLinear(float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }
Color linear(Color c) { return {srgbToLinear(c.r), srgbToLinear(c.g), srgbToLinear(c.b), c.a}; }

struct Instance {
    const Matrix4* world;
    float depth;  // of the bounding sphere's centre along the view direction
    float radius;
};

struct Group {
    std::shared_ptr<Geometry> geometry;
    std::vector<Instance> full, simplified, facing;
};

// Members a static batch needs before it is worth one (fewer draw as they are).
constexpr std::size_t minimumBatch = 4;

enum class Detail { full, simplified, facing };

// A billboard free about all axes as the last constraint: the eye is always on the node's +Z axis.
bool facesTheEye(const Node& n) {
    if (n.constraints.empty()) return false;
    auto* b = dynamic_cast<const BillboardConstraint*>(n.constraints.back().get());
    return b && b->freeAxes == BillboardAxis::all;
}

struct Draw {
    const gl::StaticBatch* batch;  // or a mesh:
    const gl::GpuMesh* mesh;
    const Material* material;
    Detail detail;
    std::size_t firstInstance;
    std::size_t instanceCount;
    float sortDepth;     // farthest instance: transparent draws go back to front
    float nearestDepth;  // nearest instance: solid draws go front to back
};

GLint wrapOf(WrapMode m) {
    switch (m) {
    case WrapMode::repeat: return GL_REPEAT;
    case WrapMode::mirror: return GL_MIRRORED_REPEAT;
    case WrapMode::clamp: break;
    }
    return GL_CLAMP_TO_EDGE;
}

bool envFlag(const char* name) {
    const char* v = std::getenv(name);
    return v && std::strcmp(v, "1") == 0;
}

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    GLint operator[](const std::string& name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end()) return it->second;
        return uniforms[name] = -1;
    }
};

}  // namespace

struct GLRenderer::Impl {
    QOpenGLFunctions_3_3_Core* f = nullptr;
    QOpenGLContext* context = nullptr;
    Program solidMesh, mesh, particles;  // mesh: with alpha discard
    std::unique_ptr<gl::MeshCache> meshes;
    std::unique_ptr<gl::TextureCache> textures;
    std::unique_ptr<gl::BatchCache> batches;
    GLuint instanceBuffer = 0;
    GLuint particleVao = 0, particleQuad = 0, particleInstances = 0;
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    int msaaWidth = 0, msaaHeight = 0, msaaSamples = 0;
    GLint maxSamples = 0;
    bool software = false;
    FrameStatistics stats;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    double lastTime = -1;
    std::unordered_map<const ParticleSystem*, std::pair<std::string, ImagePtr>> particleImages;
    std::vector<float> instanceData;

    GLuint compile(const char* vs, const char* fs, std::string* error);
    void cacheUniforms(Program& p);
    void ensureMultisampleTarget(int w, int h, int samples);
    void releaseMultisampleTarget();
    void drawScene(GLRenderer& r, int w, int h, double time);
    void drawParticles(const Scene& scene, const Matrix4& viewProjection, const Matrix4& povWorld, double dt);
    void bindTexture(int unit, GLint flagLocation, const MaterialProperty& p, bool srgb);
};

GLuint GLRenderer::Impl::compile(const char* vs, const char* fs, std::string* error) {
    auto stage = [&](GLenum type, const char* src) -> GLuint {
        GLuint s = f->glCreateShader(type);
        f->glShaderSource(s, 1, &src, nullptr);
        f->glCompileShader(s);
        GLint ok = 0;
        f->glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            f->glGetShaderInfoLog(s, sizeof log, nullptr, log);
            if (error) *error = std::string("shader compilation failed: ") + log;
            f->glDeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint v = stage(GL_VERTEX_SHADER, vs);
    if (!v) return 0;
    GLuint fr = stage(GL_FRAGMENT_SHADER, fs);
    if (!fr) return f->glDeleteShader(v), 0;
    GLuint p = f->glCreateProgram();
    f->glAttachShader(p, v);
    f->glAttachShader(p, fr);
    f->glLinkProgram(p);
    f->glDeleteShader(v);
    f->glDeleteShader(fr);
    GLint ok = 0;
    f->glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        f->glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("shader linking failed: ") + log;
        f->glDeleteProgram(p);
        return 0;
    }
    return p;
}

void GLRenderer::Impl::cacheUniforms(Program& p) {
    GLint count = 0;
    f->glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        f->glGetActiveUniform(p.id, static_cast<GLuint>(i), sizeof name, &len, &size, &type, name);
        std::string n(name, static_cast<std::size_t>(len));
        if (auto bracket = n.find('['); bracket != std::string::npos) n.resize(bracket);
        p.uniforms[n] = f->glGetUniformLocation(p.id, n.c_str());
    }
}

GLRenderer::GLRenderer() : impl_(std::make_unique<Impl>()) {
    forceMultisampling = envFlag("AREOLUX_FORCE_MSAA");
}

GLRenderer::~GLRenderer() {
    // GL objects can only be deleted with their context current; the owner calls
    // releaseResources() while it is. Otherwise the context's destruction frees them.
    if (impl_->context && QOpenGLContext::currentContext() == impl_->context) releaseResources();
}

bool GLRenderer::isInitialized() const { return impl_->f != nullptr; }

bool GLRenderer::initialize(std::string* error) {
    QOpenGLContext* ctx = QOpenGLContext::currentContext();
    if (!ctx) {
        if (error) *error = "no current OpenGL context";
        return false;
    }
    QSurfaceFormat fmt = ctx->format();
    if (ctx->isOpenGLES() || fmt.version() < qMakePair(3, 3)) {
        if (error)
            *error = "OpenGL 3.3 is required, but this system offers only " + std::string(ctx->isOpenGLES() ? "OpenGL ES " : "OpenGL ") +
                     std::to_string(fmt.majorVersion()) + "." + std::to_string(fmt.minorVersion());
        return false;
    }
    auto* f = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(ctx);
    if (!f || !f->initializeOpenGLFunctions()) {
        if (error) *error = "OpenGL 3.3 core functions are unavailable";
        return false;
    }
    impl_->f = f;
    impl_->context = ctx;
    const char* rendererName = reinterpret_cast<const char*>(f->glGetString(GL_RENDERER));
    std::string name = rendererName ? rendererName : "";
    impl_->software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                      name.find("swrast") != std::string::npos || name.find("SwiftShader") != std::string::npos;
    f->glGetIntegerv(GL_MAX_SAMPLES, &impl_->maxSamples);

    const std::string solidSource = std::string("#version 330 core\n") + gl::meshFragmentShader;
    const std::string discardSource = std::string("#version 330 core\n#define ALPHA_DISCARD\n") + gl::meshFragmentShader;
    impl_->solidMesh.id = impl_->compile(gl::meshVertexShader, solidSource.c_str(), error);
    impl_->mesh.id = impl_->compile(gl::meshVertexShader, discardSource.c_str(), error);
    impl_->particles.id = impl_->compile(gl::particleVertexShader, gl::particleFragmentShader, error);
    if (!impl_->solidMesh.id || !impl_->mesh.id || !impl_->particles.id) {
        impl_->f = nullptr;
        return false;
    }
    impl_->cacheUniforms(impl_->particles);
    for (Program* p : {&impl_->solidMesh, &impl_->mesh}) {
        impl_->cacheUniforms(*p);
        // Every sampler keeps its own unit: samplers of different types may not share one.
        f->glUseProgram(p->id);
        f->glUniform1i((*p)["uDiffuseMap"], 0);
        f->glUniform1i((*p)["uSpecularMap"], 1);
        f->glUniform1i((*p)["uNormalMap"], 2);
        f->glUniform1i((*p)["uDiffuseArray"], 3);
    }
    f->glUseProgram(0);
    impl_->meshes = std::make_unique<gl::MeshCache>(f);
    impl_->textures = std::make_unique<gl::TextureCache>(f);
    impl_->batches = std::make_unique<gl::BatchCache>(f);
    f->glGenBuffers(1, &impl_->instanceBuffer);

    // The particle sprite: one quad of corners (±1, ±1), instanced per particle.
    f->glGenVertexArrays(1, &impl_->particleVao);
    f->glBindVertexArray(impl_->particleVao);
    const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    f->glGenBuffers(1, &impl_->particleQuad);
    f->glBindBuffer(GL_ARRAY_BUFFER, impl_->particleQuad);
    f->glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    f->glEnableVertexAttribArray(0);
    f->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    f->glGenBuffers(1, &impl_->particleInstances);
    f->glBindBuffer(GL_ARRAY_BUFFER, impl_->particleInstances);
    for (GLuint a : {1u, 2u}) {
        f->glEnableVertexAttribArray(a);
        f->glVertexAttribDivisor(a, 1);
        f->glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>((a - 1) * 4 * sizeof(float)));
    }
    f->glBindVertexArray(0);
    return true;
}

void GLRenderer::releaseResources() {
    auto* f = impl_->f;
    if (!f) return;
    impl_->f = nullptr;  // a second call (the context's own teardown) finds nothing to do
    if (impl_->meshes) impl_->meshes->clear();
    if (impl_->textures) impl_->textures->clear();
    if (impl_->batches) impl_->batches->clear();
    impl_->meshes.reset();
    impl_->textures.reset();
    impl_->batches.reset();
    f->glDeleteProgram(impl_->mesh.id);
    f->glDeleteProgram(impl_->solidMesh.id);
    f->glDeleteProgram(impl_->particles.id);
    GLuint buffers[3] = {impl_->instanceBuffer, impl_->particleQuad, impl_->particleInstances};
    f->glDeleteBuffers(3, buffers);
    f->glDeleteVertexArrays(1, &impl_->particleVao);
    impl_->f = f;  // for releaseMultisampleTarget
    impl_->releaseMultisampleTarget();
    impl_->f = nullptr;
    impl_->context = nullptr;
    impl_->particleImages.clear();
}

const FrameStatistics& GLRenderer::lastFrameStatistics() const { return impl_->stats; }
bool GLRenderer::isSoftwareRasterizer() const { return impl_->software; }

int GLRenderer::effectiveSamples() const {
    int wanted = antialiasingMode == AntialiasingMode::multisampling4X ? 4 : antialiasingMode == AntialiasingMode::multisampling2X ? 2 : 1;
    // A software rasteriser shades every sample: 4× costs about three times the frame, which
    // would take the globe below 30 frames a second, so it draws without unless forced.
    if (impl_->software && !forceMultisampling) wanted = 1;
    return std::max(1, std::min(wanted, static_cast<int>(impl_->maxSamples)));
}

void GLRenderer::Impl::releaseMultisampleTarget() {
    if (msaaFbo) f->glDeleteFramebuffers(1, &msaaFbo);
    GLuint rbs[2] = {msaaColor, msaaDepth};
    if (msaaColor || msaaDepth) f->glDeleteRenderbuffers(2, rbs);
    msaaFbo = msaaColor = msaaDepth = 0;
    msaaWidth = msaaHeight = msaaSamples = 0;
}

void GLRenderer::Impl::ensureMultisampleTarget(int w, int h, int samples) {
    if (msaaFbo && msaaWidth == w && msaaHeight == h && msaaSamples == samples) return;
    releaseMultisampleTarget();
    f->glGenFramebuffers(1, &msaaFbo);
    f->glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    f->glGenRenderbuffers(1, &msaaColor);
    f->glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
    f->glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
    f->glGenRenderbuffers(1, &msaaDepth);
    f->glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
    f->glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
    msaaWidth = w, msaaHeight = h, msaaSamples = samples;
}

void GLRenderer::render(int w, int h, Size viewSize, double timeSeconds) {
    auto t0 = std::chrono::steady_clock::now();
    Impl& d = *impl_;
    if (!d.f || w <= 0 || h <= 0) return;
    auto* f = d.f;
    double time = timeSeconds >= 0 ? timeSeconds : std::chrono::duration<double>(t0 - d.start).count();
    viewSize_ = viewSize;
    if (delegate) delegate->updateAtTime(*this, time);

    GLint target = 0;
    f->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    int samples = effectiveSamples();
    if (samples > 1) {
        d.ensureMultisampleTarget(w, h, samples);
        f->glBindFramebuffer(GL_FRAMEBUFFER, d.msaaFbo);
    }
    f->glViewport(0, 0, w, h);
    Color bg = scene ? scene->background : Color::black();
    f->glClearColor(bg.r, bg.g, bg.b, bg.a);
    f->glDepthMask(GL_TRUE);
    f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    d.stats = {};
    if (scene && pointOfView && pointOfView->camera) d.drawScene(*this, w, h, time);
    if (samples > 1) {
        f->glBindFramebuffer(GL_READ_FRAMEBUFFER, d.msaaFbo);
        f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
        f->glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        f->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    }
    d.lastTime = time;
    d.meshes->collect();
    d.textures->collect();
    d.batches->collect();
    d.stats.frameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void GLRenderer::Impl::bindTexture(int unit, GLint flagLocation, const MaterialProperty& p, bool srgb) {
    ImagePtr image = p.image();
    // The unit must be active before a first use uploads the texture: the upload binds it, and
    // on another unit it would replace what that unit shows for this frame.
    f->glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    GLuint tex = image ? textures->get(image, srgb) : 0;
    f->glUniform1i(flagLocation, tex != 0);
    if (!tex) return;
    f->glBindTexture(GL_TEXTURE_2D, tex);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapOf(p.wrapS));
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapOf(p.wrapT));
}

void GLRenderer::Impl::drawScene(GLRenderer& r, int w, int h, double time) {
    const Scene& scene = *r.scene;
    const Camera& camera = *r.pointOfView->camera;
    Presentation pres = present(scene, r.pointOfView.get());
    const Matrix4& povWorld = pres.pointOfViewWorld;
    double aspect = static_cast<double>(w) / h;
    Matrix4 viewProjection = inverse(povWorld) * camera.projectionTransform(aspect);
    Vector3 eye = translationOf(povWorld);
    Vector3 forward = normalize(-Vector3{povWorld[8], povWorld[9], povWorld[10]});
    double tanHalf = std::tan(camera.fieldOfView * 3.14159265358979323846 / 360.0);

    // Frustum planes (a·x + b·y + c·z + d ≥ 0 inside), from the columns of the matrix.
    Vector4 planes[6];
    {
        auto col = [&](int j) { return Vector4{viewProjection[j], viewProjection[4 + j], viewProjection[8 + j], viewProjection[12 + j]}; };
        Vector4 c0 = col(0), c1 = col(1), c2 = col(2), c3 = col(3);
        auto add = [](Vector4 a, Vector4 b, float s) { return Vector4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w}; };
        planes[0] = add(c3, c0, 1), planes[1] = add(c3, c0, -1), planes[2] = add(c3, c1, 1);
        planes[3] = add(c3, c1, -1), planes[4] = add(c3, c2, 1), planes[5] = add(c3, c2, -1);
        for (auto& p : planes) {
            float l = length(Vector3{p.x, p.y, p.z});
            if (l > 0) p = {p.x / l, p.y / l, p.z / l, p.w / l};
        }
    }

    // Lights and occluders.
    Vector3 lightDirection[maxLights];
    Vector3 lightColor[maxLights];
    int lightCount = 0;
    Vector3 ambient{0, 0, 0};
    struct Occluder {
        const Node* node;
        Vector3 centre;
        float radius;
    };
    std::vector<Occluder> occluders;
    for (const PresentedNode& pn : pres.nodes) {
        if (pn.hidden) continue;
        const Node& n = *pn.node;
        if (n.light) {
            Color c = linear(n.light->color);
            float k = n.light->intensity / 1000.0f;
            Vector3 rgb{c.r * k, c.g * k, c.b * k};
            if (n.light->type == LightType::ambient) {
                ambient = ambient + rgb;
            } else if (lightCount < maxLights) {
                // Directional lights shine along the node's −Z; an omni light is approximated by
                // a directional light from its position toward the point of view's target.
                Vector3 dir = n.light->type == LightType::directional ? -Vector3{pn.world[8], pn.world[9], pn.world[10]}
                                                                       : (eye + forward) - translationOf(pn.world);
                lightDirection[lightCount] = normalize(dir);
                lightColor[lightCount++] = rgb;
            }
        }
        if (r.cullingEnabled && n.geometry && n.geometry->occluderRadius() > 0) {
            auto m = n.geometry->firstMaterial();
            if (m && !m->isTransparent()) {
                const Matrix4& wm = pn.world;
                float s = std::min({length(Vector3{wm[0], wm[1], wm[2]}), length(Vector3{wm[4], wm[5], wm[6]}),
                                    length(Vector3{wm[8], wm[9], wm[10]})});
                occluders.push_back({&n, transformPoint(wm, n.geometry->boundingSphereCenter()), n.geometry->occluderRadius() * s});
            }
        }
    }

    // Single-use geometries whose materials differ only in their image join a static batch.
    // Membership is decided before culling, so turning the camera does not rebuild batches.
    std::unordered_map<const Geometry*, int> users;
    for (const PresentedNode& pn : pres.nodes)
        if (!pn.hidden && pn.node->geometry && pn.node->geometry->firstMaterial()) ++users[pn.node->geometry.get()];
    std::map<std::string, std::vector<gl::BatchItem>> batchItems;
    for (const PresentedNode& pn : pres.nodes) {
        const Node& n = *pn.node;
        if (!r.batchingEnabled) break;
        if (pn.hidden || !n.geometry || !n.geometry->firstMaterial() || users[n.geometry.get()] != 1) continue;
        std::string key = gl::batchKey(*n.geometry->firstMaterial());
        if (!key.empty()) batchItems[key].push_back({n.geometry, pn.world, n.geometry->firstMaterial()->diffuse.image()});
    }
    for (auto it = batchItems.begin(); it != batchItems.end();)
        it = it->second.size() < minimumBatch ? batchItems.erase(it) : std::next(it);
    std::unordered_map<const Geometry*, bool> inBatch;
    for (const auto& [key, items] : batchItems)
        for (const auto& item : items) inBatch[item.geometry.get()] = true;

    // Gather instances by geometry, skipping what cannot be seen.
    std::unordered_map<const Geometry*, Group> groups;
    std::vector<const Geometry*> order;  // first-seen order keeps drawing stable
    for (const PresentedNode& pn : pres.nodes) {
        const Node& n = *pn.node;
        if (pn.hidden || !n.geometry || !n.geometry->firstMaterial()) continue;
        if (inBatch.count(n.geometry.get())) continue;
        const Geometry& g = *n.geometry;
        const Matrix4& wm = pn.world;
        Vector3 centre = transformPoint(wm, g.boundingSphereCenter());
        float scale = std::max({length(Vector3{wm[0], wm[1], wm[2]}), length(Vector3{wm[4], wm[5], wm[6]}),
                                length(Vector3{wm[8], wm[9], wm[10]})});
        float radius = g.boundingSphereRadius() * scale;
        if (r.cullingEnabled) {
            bool outside = false;
            for (const auto& p : planes)
                if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w < -radius) {
                    outside = true;
                    break;
                }
            bool occluded = false;
            if (!outside && !camera.usesOrthographicProjection) {
                Vector3 toObject = centre - eye;
                float objectDistance = length(toObject);
                for (const Occluder& o : occluders) {
                    if (o.node == &n) continue;
                    Vector3 toOccluder = o.centre - eye;
                    float occluderDistance = length(toOccluder);
                    if (occluderDistance <= o.radius || objectDistance - radius < occluderDistance) continue;
                    // The object's cone must lie inside the occluder's cone; anything beyond the
                    // occluder's centre distance along such a ray is behind its front surface.
                    float cosAngle = dot(toObject, toOccluder) / (objectDistance * occluderDistance);
                    float angle = std::acos(std::clamp(cosAngle, -1.0f, 1.0f));
                    float objectHalf = std::asin(std::min(1.0f, radius / objectDistance));
                    float occluderHalf = std::asin(o.radius / occluderDistance);
                    if (angle + objectHalf <= occluderHalf) {
                        occluded = true;
                        break;
                    }
                }
            }
            if (outside || occluded) {
                ++stats.instancesCulled;
                continue;
            }
        }
        float depth = dot(centre - eye, forward);
        float pixels = camera.usesOrthographicProjection
                           ? static_cast<float>(radius / camera.orthographicScale * h)
                           : static_cast<float>(radius / (std::max(depth, 1e-4f) * tanHalf) * h);
        auto [it, inserted] = groups.try_emplace(&g);
        if (inserted) {
            it->second.geometry = n.geometry;
            order.push_back(&g);
        }
        bool small = r.levelOfDetailEnabled && pixels < r.levelOfDetailPixels;
        // A billboarded node shows only its eye-facing triangles, at any size: exactly the same
        // picture for a fraction of the triangles (the landmark discs keep 24 of 1,248).
        bool facing = r.levelOfDetailEnabled && facesTheEye(n);
        (facing ? it->second.facing : small ? it->second.simplified : it->second.full).push_back({&pn.world, depth, radius});
    }

    // Lay out the instance data and the draw list.
    instanceData.clear();
    std::vector<Draw> opaque, transparent;
    auto appendInstances = [&](std::vector<Instance>& list, const gl::GpuMesh* mesh, const Material* mat, Detail detail) {
        if (list.empty()) return;
        bool isTransparent = mat->isTransparent();
        if (isTransparent)
            std::sort(list.begin(), list.end(), [](const Instance& a, const Instance& b) { return a.depth > b.depth; });
        std::size_t first = instanceData.size() / instanceFloats;
        float farthest = -1e30f, nearest = 1e30f;
        for (const Instance& in : list) {
            const Matrix4& m = *in.world;
            instanceData.insert(instanceData.end(), m.m.begin(), m.m.end());
            Matrix4 inv = inverse(m);
            for (int k = 0; k < 3; ++k) instanceData.insert(instanceData.end(), {inv[k], inv[4 + k], inv[8 + k]});
            farthest = std::max(farthest, in.depth);
            nearest = std::min(nearest, in.depth - in.radius);
        }
        Draw dr{nullptr, mesh, mat, detail, first, list.size(), farthest, nearest};
        (isTransparent ? transparent : opaque).push_back(dr);
        ++stats.drawCalls;
        stats.instancesDrawn += static_cast<int>(list.size());
        if (detail != Detail::full) stats.instancesSimplified += static_cast<int>(list.size());
    };
    for (const Geometry* key : order) {
        Group& grp = groups[key];
        const gl::GpuMesh* mesh = meshes->get(grp.geometry, instanceBuffer, !grp.simplified.empty(), !grp.facing.empty());
        if (!mesh) continue;
        const Material* mat = grp.geometry->firstMaterial().get();
        if (!mesh->lodIndexCount) {
            grp.full.insert(grp.full.end(), grp.simplified.begin(), grp.simplified.end());
            grp.simplified.clear();
        }
        if (!mesh->facingIndexCount) grp.facing.clear();  // nothing of it can face the eye
        appendInstances(grp.full, mesh, mat, Detail::full);
        appendInstances(grp.simplified, mesh, mat, Detail::simplified);
        appendInstances(grp.facing, mesh, mat, Detail::facing);
    }
    for (const auto& [key, items] : batchItems) {
        const gl::StaticBatch* batch = batches->get(key, items, instanceBuffer);
        if (!batch) continue;
        if (r.cullingEnabled) {
            bool outside = false;
            for (const auto& p : planes)
                outside = outside || p.x * batch->centre.x + p.y * batch->centre.y + p.z * batch->centre.z + p.w < -batch->radius;
            if (outside) {
                stats.instancesCulled += static_cast<int>(items.size());
                continue;
            }
        }
        std::size_t first = instanceData.size() / instanceFloats;
        Matrix4 identity;
        instanceData.insert(instanceData.end(), identity.m.begin(), identity.m.end());
        instanceData.insert(instanceData.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
        // Sorted by its farthest point, so transparent batches come before what lies inside them.
        float centreDepth = dot(batch->centre - eye, forward);
        Draw dr{batch, nullptr, batch->material.get(), Detail::full, first, 1, centreDepth + batch->radius, centreDepth - batch->radius};
        (batch->material->isTransparent() ? transparent : opaque).push_back(dr);
        ++stats.drawCalls;
        stats.instancesDrawn += static_cast<int>(items.size());
    }
    // Solid geometry front to back, so what lies behind it is rejected before it is shaded; then
    // the rest of the opaque geometry (clear texels), then the transparent back to front.
    std::stable_partition(opaque.begin(), opaque.end(), [](const Draw& d) { return d.material->isSolid(); });
    auto solidEnd = std::find_if(opaque.begin(), opaque.end(), [](const Draw& d) { return !d.material->isSolid(); });
    std::stable_sort(opaque.begin(), solidEnd, [](const Draw& a, const Draw& b) { return a.nearestDepth < b.nearestDepth; });
    std::stable_sort(transparent.begin(), transparent.end(), [](const Draw& a, const Draw& b) { return a.sortDepth > b.sortDepth; });

    f->glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    f->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(), GL_STREAM_DRAW);

    f->glEnable(GL_DEPTH_TEST);
    f->glDepthFunc(GL_LEQUAL);
    f->glEnable(GL_BLEND);
    f->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    f->glFrontFace(GL_CCW);
    bool wireframe = (r.debugOptions.load() & debugShowWireframe) != 0;
    f->glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);

    for (Program* p : {&solidMesh, &mesh}) {
        Program& prog = *p;
        f->glUseProgram(prog.id);
        f->glUniformMatrix4fv(prog["uViewProjection"], 1, GL_FALSE, viewProjection.m.data());
        f->glUniform3f(prog["uEye"], eye.x, eye.y, eye.z);
        f->glUniform1i(prog["uLightCount"], lightCount);
        if (lightCount) {
            f->glUniform3fv(prog["uLightDirection"], lightCount, &lightDirection[0].x);
            f->glUniform3fv(prog["uLightColor"], lightCount, &lightColor[0].x);
        }
        f->glUniform3f(prog["uAmbient"], ambient.x, ambient.y, ambient.z);
        f->glUniform1i(prog["uWireframe"], wireframe);
    }

    GLuint currentProgram = 0;
    auto issue = [&](const Draw& dr, bool transparentPass) {
        const Material& m = *dr.material;
        Program& mesh = m.isSolid() ? solidMesh : this->mesh;
        if (currentProgram != mesh.id) f->glUseProgram(currentProgram = mesh.id);
        auto colorOf = [](const MaterialProperty& p, Color fallback) {
            if (const Color* c = p.color()) return linear(*c);
            return p.image() ? Color::white() : fallback;
        };
        Color diffuse = colorOf(m.diffuse, Color::clear());
        float di = m.diffuse.intensity;
        f->glUniform4f(mesh["uDiffuse"], diffuse.r * di, diffuse.g * di, diffuse.b * di, diffuse.a);
        Color specular = colorOf(m.specular, Color::clear());
        float si = m.specular.intensity;
        f->glUniform4f(mesh["uSpecular"], specular.r * si, specular.g * si, specular.b * si, specular.a);
        Color emission = colorOf(m.emission, Color::black());
        float ei = m.emission.isEmpty() ? 0.0f : m.emission.intensity * emission.a;
        f->glUniform3f(mesh["uEmission"], emission.r * ei, emission.g * ei, emission.b * ei);
        int lighting = m.lightingModel == LightingModel::phong ? 0 : m.lightingModel == LightingModel::blinn ? 1 : m.lightingModel == LightingModel::lambert ? 2 : 3;
        f->glUniform1i(mesh["uLighting"], lighting);
        f->glUniform1f(mesh["uShininess"], m.shininess);
        f->glUniform1f(mesh["uTransparency"], m.transparency);
        f->glUniform1f(mesh["uNormalIntensity"], m.normal.intensity);
        if (dr.batch) {
            f->glUniform1i(mesh["uHasDiffuseMap"], 0);
            f->glUniform1i(mesh["uHasDiffuseArray"], 1);
            f->glActiveTexture(GL_TEXTURE3);
            f->glBindTexture(GL_TEXTURE_2D_ARRAY, dr.batch->textureArray);
            f->glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, wrapOf(m.diffuse.wrapS));
            f->glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, wrapOf(m.diffuse.wrapT));
        } else {
            f->glUniform1i(mesh["uHasDiffuseArray"], 0);
            bindTexture(0, mesh["uHasDiffuseMap"], m.diffuse, true);
        }
        bindTexture(1, mesh["uHasSpecularMap"], m.specular, true);
        bindTexture(2, mesh["uHasNormalMap"], m.normal, false);
        if (m.doubleSided) f->glDisable(GL_CULL_FACE);
        else f->glEnable(GL_CULL_FACE), f->glCullFace(GL_BACK);
        if (m.readsFromDepthBuffer) f->glEnable(GL_DEPTH_TEST);
        else f->glDisable(GL_DEPTH_TEST);
        f->glDepthMask(m.writesToDepthBuffer && !transparentPass ? GL_TRUE : GL_FALSE);

        f->glBindVertexArray(dr.batch ? dr.batch->vao : dr.mesh->vao);
        f->glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const GLsizei stride = instanceFloats * sizeof(float);
        std::size_t base = dr.firstInstance * instanceFloats * sizeof(float);
        for (GLuint c = 0; c < 4; ++c)
            f->glVertexAttribPointer(gl::attrModel + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + c * 16));
        for (GLuint c = 0; c < 3; ++c)
            f->glVertexAttribPointer(gl::attrNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 64 + c * 12));
        GLuint indexBuffer = dr.batch                        ? dr.batch->indexBuffer
                             : dr.detail == Detail::simplified ? dr.mesh->lodIndexBuffer
                             : dr.detail == Detail::facing     ? dr.mesh->facingIndexBuffer
                                                               : dr.mesh->indexBuffer;
        GLsizei count = dr.batch                        ? dr.batch->indexCount
                        : dr.detail == Detail::simplified ? dr.mesh->lodIndexCount
                        : dr.detail == Detail::facing     ? dr.mesh->facingIndexCount
                                                          : dr.mesh->indexCount;
        f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        f->glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(dr.instanceCount));
        stats.triangles += static_cast<long long>(count / 3) * static_cast<long long>(dr.instanceCount);
    };
    for (const Draw& dr : opaque) issue(dr, false);
    for (const Draw& dr : transparent) issue(dr, true);
    f->glBindVertexArray(0);

    double dt = lastTime >= 0 ? std::clamp(time - lastTime, 0.0, 0.25) : 0.0;
    f->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    drawParticles(scene, viewProjection, povWorld, scene.paused ? 0.0 : dt);
    f->glDepthMask(GL_TRUE);
    f->glDisable(GL_BLEND);
}

void GLRenderer::Impl::drawParticles(const Scene& scene, const Matrix4& viewProjection, const Matrix4& povWorld, double dt) {
    if (scene.particleSystems().empty()) return;
    Vector3 right = normalize(Vector3{povWorld[0], povWorld[1], povWorld[2]});
    Vector3 up = normalize(Vector3{povWorld[4], povWorld[5], povWorld[6]});
    f->glUseProgram(particles.id);
    f->glUniformMatrix4fv(particles["uViewProjection"], 1, GL_FALSE, viewProjection.m.data());
    f->glUniform3f(particles["uRight"], right.x, right.y, right.z);
    f->glUniform3f(particles["uUp"], up.x, up.y, up.z);
    f->glDisable(GL_CULL_FACE);
    f->glEnable(GL_DEPTH_TEST);
    f->glDepthMask(GL_FALSE);
    f->glBindVertexArray(particleVao);
    std::vector<float> data;
    for (const AttachedParticleSystem& attached : scene.particleSystems()) {
        ParticleSystem& ps = *attached.system;
        if (!ps.hasStarted()) ps.reset();
        else if (dt > 0) ps.advance(dt);
        if (ps.particles().empty()) continue;
        ImagePtr image = ps.particleImage;
        if (!image && !ps.particleImageName.empty()) {
            auto& cached = particleImages[&ps];
            if (cached.first != ps.particleImageName) {
                cached.first = ps.particleImageName;
                auto path = platform::ResourceDirectory::main().findAny(ps.particleImageName, {"png", "jpg", ""});
                cached.second = path ? loadImageFile(QString::fromStdString(path->string())) : nullptr;
                if (!cached.second) std::cerr << "Particle image \"" << ps.particleImageName << "\" not found\n";
            }
            image = cached.second;
        }
        data.clear();
        data.reserve(ps.particles().size() * 8);
        for (const Particle& p : ps.particles()) {
            Vector3 w = transformPoint(attached.transform, p.position);
            data.insert(data.end(), {w.x, w.y, w.z, p.size, p.color.r, p.color.g, p.color.b, p.color.a});
        }
        f->glBindBuffer(GL_ARRAY_BUFFER, particleInstances);
        f->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
        f->glActiveTexture(GL_TEXTURE0);
        GLuint tex = image ? textures->get(image, false) : 0;
        f->glUniform1i(particles["uHasImage"], tex != 0);
        if (tex) {
            f->glBindTexture(GL_TEXTURE_2D, tex);
            f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            f->glUniform1i(particles["uImage"], 0);
        }
        f->glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(ps.particles().size()));
        ++stats.drawCalls;
        stats.triangles += 2 * static_cast<long long>(ps.particles().size());
    }
    f->glBindVertexArray(0);
}

}  // namespace scene
