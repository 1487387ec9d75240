/*
 * Turns a scene into GL drawing in two steps that may run on different threads: prepareFrame
 * evaluates the scene into a FramePlan (culled instances at chosen detail, static batches, lights,
 * texts, particles and a fingerprint of the geometry), and drawFrame draws a plan with the GL
 * context current. Impl groups its state by thread: GL objects and caches for the drawing thread,
 * evaluation caches and the last plan for the evaluating thread, and atomic or mutex-guarded
 * values (statistics, texts, the picking snapshot) for readers on any thread. initialize must run
 * first with a current 3.3 core context, and releaseResources while that context is still current.
 * A frame with particles whose geometry fingerprint matches the one drawn last can be composed
 * over a stored copy of that geometry's picture, and prepareParticleFrame makes such frames
 * without evaluating the scene again.
 */
#include "platform/scene/gl/gl_renderer.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <unordered_map>

#include "platform/resources/resource_directory.h"
#include "platform/scene/fingerprint.h"
#include "platform/scene/gl/gl_batches.h"
#include "platform/scene/gl/gl_frame_plan.h"
#include "platform/scene/gl/gl_resources.h"
#include "platform/scene/gl/gl_screen_text.h"
#include "platform/scene/gl/gl_shaders.h"
#include "platform/scene/gl/gl_sprites.h"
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

// Floats per instance in instanceData and in the GL instance buffer; the attribute offsets in
// drawGeometry (bytes 0–63 model, 64–99 normal matrix) depend on this layout.
constexpr int instanceFloats = 25;  // model matrix (16) + normal matrix (9)
// Bound on the directional lights sent to the mesh programs; evaluate drops any further
// non-ambient lights, and the FramePlan light arrays hold exactly this many.
constexpr int maxLights = 4;
// GL_TEXTURE_MAX_ANISOTROPY and GL_MAX_TEXTURE_MAX_ANISOTROPY: one value for the ARB and EXT
// extensions and GL 4.6, absent from the 3.3 headers.
constexpr GLenum glTextureMaxAnisotropy = 0x84FE;
constexpr GLenum glMaxTextureMaxAnisotropy = 0x84FF;
// Members a static batch needs before it is worth one (fewer draw as they are).
constexpr std::size_t minimumBatch = 4;
// Probes kept per frame to measure camera motion.
constexpr std::size_t maxProbes = 256;

using Detail = FramePlan::Detail;

// The sRGB transfer curve from an encoded channel to linear light: 0.5 becomes ((0.5 + 0.055) /
// 1.055)^2.4 ≈ 0.214, and values up to 0.04045 take the straight segment.
float srgbToLinear(float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }
// Alpha passes through unchanged; only the colour channels are converted.
Color linear(Color c) { return {srgbToLinear(c.r), srgbToLinear(c.g), srgbToLinear(c.b), c.a}; }

// Measured on the monotonic clock, so changes to the wall clock cannot make frame times negative.
double secondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// One visible instance within a group: a pointer into the Presentation's world matrices, valid
// only while evaluate runs, plus the values used for sorting and probes.
struct Instance {
    const Matrix4* world;
    float depth;  // of the bounding sphere's centre along the view direction
    float radius;
    Vector3 centre;
};

// Instances that share a geometry and a rendering order, split by the detail they draw with; each
// non-empty list becomes one instanced draw.
struct Group {
    std::shared_ptr<const Geometry> geometry;
    std::shared_ptr<const Material> material;
    int renderingOrder = 0;
    bool spriteFits = false;  // flat eye-facing triangles and a material a sprite can show
    std::vector<Instance> full, simplified, facing, sprites;
};

// A draw with its sort keys.
struct SortedDraw {
    FramePlan::Draw draw;
    float sortDepth;     // farthest point: transparent draws go back to front
    float nearestDepth;  // nearest point: solid draws go front to back
    bool solid;
};

// A billboard free about all axes as the last constraint: the eye is always on the node's +Z axis.
bool facesTheEye(const Node& n) {
    // A billboard restricted to some axes does not count: it can still show triangles turned away
    // from the eye.
    if (n.constraints.empty()) return false;
    auto* b = dynamic_cast<const BillboardConstraint*>(n.constraints.back().get());
    return b && b->freeAxes == BillboardAxis::all;
}

// Largest axis scale of a world matrix (the length of each of its first three 4-float groups), so
// a bounding radius scaled by it still encloses the geometry under non-uniform scale; scales (2,
// 1, 0.5) give 2.
float maxScale(const Matrix4& wm) {
    return std::max({length(Vector3{wm[0], wm[1], wm[2]}), length(Vector3{wm[4], wm[5], wm[6]}), length(Vector3{wm[8], wm[9], wm[10]})});
}

// Clamp, and any value not listed, reaches GL_CLAMP_TO_EDGE through the return after the switch.
GLint wrapOf(WrapMode m) {
    switch (m) {
    case WrapMode::repeat: return GL_REPEAT;
    case WrapMode::mirror: return GL_MIRRORED_REPEAT;
    case WrapMode::clamp: break;
    }
    return GL_CLAMP_TO_EDGE;
}

// True only for a variable set to exactly "1"; unset, empty, "true" or "2" all read as false.
bool envFlag(const char* name) {
    const char* v = std::getenv(name);
    return v && std::strcmp(v, "1") == 0;
}

// A linked GL program with the locations of its active uniforms, read once after linking by
// cacheUniforms.
struct Program {
    GLuint id = 0;
    // Compared with Impl::frameSerial so that the camera and light uniforms go to each program at
    // most once per geometry pass.
    std::uint64_t frame = 0;  // the frame whose camera and lights it was last given
    std::unordered_map<std::string, GLint> uniforms;
    // A name the program lacks (absent in this variant or removed by the GL compiler) is stored as
    // -1; GL ignores glUniform calls at location -1, so callers can set every uniform whatever the
    // program's features.
    GLint operator[](const std::string& name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end()) return it->second;
        return uniforms[name] = -1;
    }
};

// Flags above the two lighting-model bits of meshProgramKey; meshProgram turns each one into a
// #define.
enum MeshFeature : unsigned {
    featureDiffuseMap = 1u << 2,
    featureDiffuseArray = 1u << 3,
    featureSpecularMap = 1u << 4,
    featureNormalMap = 1u << 5,
    featureAlphaDiscard = 1u << 6,
    featureSprite = 1u << 7,
    featureDaylight = 1u << 8,
};

// What a material needs of the mesh program: its lighting model in the low two bits, then the
// features above.
unsigned meshProgramKey(const Material& m, bool batch, bool sprite) {
    // The lighting model as 0–3, read back by meshProgram as the LIGHTING define; constant and any
    // other model share 3.
    unsigned key = m.lightingModel == LightingModel::phong     ? 0u
                   : m.lightingModel == LightingModel::blinn   ? 1u
                   : m.lightingModel == LightingModel::lambert ? 2u
                                                               : 3u;
    // A sprite shows a picture made in advance, so none of the material's other maps, alpha
    // discard or daylight enter its key.
    if (sprite) return key | featureSprite | featureDiffuseMap;  // the picture holds the diffuse image
    // A batch samples its members' images from the texture array on unit 3, never from the plain
    // diffuse map.
    if (batch) key |= featureDiffuseArray;
    else if (m.diffuse.image()) key |= featureDiffuseMap;
    if (m.specular.image()) key |= featureSpecularMap;
    if (m.normal.image()) key |= featureNormalMap;
    // Materials that are not solid get alpha discard, as judged by Material::isSolid.
    if (!m.isSolid()) key |= featureAlphaDiscard;
    // Daylight is ignored under constant lighting.
    if (m.daylight.enabled && m.lightingModel != LightingModel::constant) key |= featureDaylight;
    return key;
}

// The copy of a material a plan draws with, one per material and frame.
class MaterialCopies {
public:
    // Returns the same snapshot for every call with the same material during one evaluation, so
    // draws sharing a material share one copy, and edits made on the scene thread after evaluation
    // never reach the plan; a null material gives null.
    std::shared_ptr<const Material> of(const Material* m) {
        if (!m) return nullptr;
        auto [it, inserted] = copies_.try_emplace(m);
        if (inserted) it->second = std::make_shared<const Material>(*m);
        return it->second;
    }

private:
    std::unordered_map<const Material*, std::shared_ptr<const Material>> copies_;
};

// The batches' bounds, found again only when a batch's members change.
struct BoundsCache {
    struct Entry {
        std::vector<float> signature;
        gl::BatchBounds bounds;
    };
    std::map<std::string, Entry> entries;

    // batchBounds reads every member's transformed vertices, so it runs only when the signature
    // (geometries, images, transforms) differs from the one stored under this key; otherwise the
    // stored bounds are returned.
    gl::BatchBounds of(const std::string& key, const std::vector<gl::BatchItem>& items) {
        std::vector<float> signature = gl::batchSignature(items);
        Entry& e = entries[key];
        if (e.signature != signature) {
            e.signature = std::move(signature);
            e.bounds = gl::batchBounds(items);
        }
        return e.bounds;
    }
};

}  // namespace

// All renderer state, sectioned by the thread that touches it; whatever crosses threads is atomic
// or guarded by mutex.
struct GLRenderer::Impl {
    // --- GL objects: used on the thread whose context is current ---
    QOpenGLFunctions_3_3_Core* f = nullptr;
    QOpenGLContext* context = nullptr;
    // Mesh programs by the features they are specialised for (meshProgramKey).
    std::map<unsigned, Program> meshPrograms;
    // Instanced-quad and point particle programs, built from one fragment source that differs only
    // by the POINT define.
    Program particles, particlePoints;
    // Bumped once per geometry pass; a Program whose frame differs is given this pass's camera and
    // light uniforms on first use.
    std::uint64_t frameSerial = 0;
    std::unique_ptr<gl::MeshCache> meshes;
    std::unique_ptr<gl::TextureCache> textures;
    std::unique_ptr<gl::BatchCache> batches;
    std::unique_ptr<gl::SpriteCache> sprites;
    gl::ScreenTextFonts fonts;  // also measures, on the evaluating thread
    std::unique_ptr<gl::ScreenTextPainter> texts;
    // Holds the current plan's instanceData, uploaded again at the start of each geometry pass;
    // mesh, batch and sprite vertex arrays read their instance attributes from it.
    GLuint instanceBuffer = 0;
    // Both particle vertex arrays read particleInstances, which is refilled for each system and
    // kind; particleQuad holds the four fixed corners.
    GLuint particleVao = 0, particlePointVao = 0, particleQuad = 0, particleInstances = 0;
    // The multisampled drawing target, rebuilt when width, height or sample count change and
    // resolved into the caller's framebuffer at the end of drawFrame.
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    int msaaWidth = 0, msaaHeight = 0, msaaSamples = 0;
    // The picture of a frame's geometry, for frames in which only particles move.
    struct GeometryCache {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0, samples = 0;
        // geometryKey of the picture held; it must equal the plan's before the copy is reused.
        std::uint64_t key = 0;
        // Set only after a copy into the target finished without a GL error.
        bool holds = false;
        bool unusable = false;  // the target's formats do not allow copies: draw everything
    } cache;
    // Together these tell whether the geometry last drawn came from a plan with a given key;
    // drewGeometry is false before the first frame and again after releaseResources.
    std::uint64_t lastDrawnGeometryKey = 0;
    bool drewGeometry = false;
    // Filled on first use of a name; a name that was not found stays stored as null, so the search
    // and its warning happen once.
    std::map<std::string, ImagePtr> particleImages;  // by resource name

    // --- Evaluation: the thread that calls beginFrame and prepareFrame ---
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    // particleTime is the time particles were last advanced to; -1 marks that they never were,
    // which makes the first step 0 seconds.
    double frameTime = 0;
    double particleTime = -1;
    // Base of prepareParticleFrame and source for pointOfViewShift and lastPointOfViewWorld.
    FramePlanPtr lastPlan;
    BoundsCache batchBounds;
    // Whether a geometry's eye-facing triangles are flat, found once per geometry.
    std::unordered_map<const Geometry*, std::pair<std::weak_ptr<const Geometry>, bool>> flatFacing;
    bool hasFlatFacing(const std::shared_ptr<const Geometry>& g);
    std::vector<float> scratch;

    // --- Read from any thread ---
    std::atomic<bool> ready{false};
    // Set in initialize from the GL renderer name; on a software rasteriser multisampling (unless
    // forced) and anisotropic filtering stay off.
    std::atomic<bool> software{false};
    // GL_MAX_SAMPLES; 0 until initialize, which makes effectiveSamples return 1.
    std::atomic<int> maxSamples{0};
    // Largest GL point size; prepareParticles turns particles too large for a point into quads.
    std::atomic<float> maxPointSize{1};
    // The GL's largest anisotropy (ARB/EXT_texture_filter_anisotropic, core in 4.6); 1 without.
    float maxAnisotropy = 1;
    // Shared with the reader methods on other threads; held only to copy values in or out, never
    // across GL calls.
    mutable std::mutex mutex;  // guards the members below
    Size viewSize;
    FrameStatistics stats;
    GLDescription description;
    std::vector<ScreenText> lastTexts;
    bool lastTextsAnimating = false;
    // The picking snapshot: hit tests and projections from other threads use the point of view and
    // nodes of the last evaluated frame. It is replaced whole under the mutex and read through a
    // shared pointer, so a reader keeps a consistent snapshot while a newer one is published.
    struct Pick {
        std::vector<PickableNode> nodes;
        Matrix4 pointOfViewWorld;
        Camera camera;
        Size viewSize;
    };
    std::shared_ptr<const Pick> pick;
    std::shared_ptr<const Pick> currentPick() const {
        std::lock_guard lock(mutex);
        return pick;
    }

    GLuint compile(const char* vs, const char* fs, std::string* error);
    void cacheUniforms(Program& p);
    // The program for a key, compiled the first time; null when it does not compile.
    Program* meshProgram(unsigned key, std::string* error = nullptr);
    void ensureMultisampleTarget(int w, int h, int samples);
    void releaseMultisampleTarget();
    bool ensureCacheTarget(int w, int h, int samples);
    void releaseCacheTarget();
    void copyFramebuffer(GLuint from, GLuint to, int w, int h);

    void evaluate(const GLRenderer& r, FramePlan& plan);
    void prepareParticles(Scene& scene, FramePlan& plan, const FramePlan& view, double dt, bool pointsEnabled);
    void drawGeometry(const FramePlan& plan, FrameStatistics& stats);
    void drawParticles(const FramePlan& plan, const FramePlan& camera, FrameStatistics& stats);
    void bindTexture(int unit, const MaterialProperty& p, bool srgb);
};

// Compiles a vertex and a fragment stage and links them; on any failure it writes the GL log (at
// most 2047 characters) into error when given, deletes what it created and returns 0.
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
    // The comma expression deletes the compiled vertex stage and then returns 0.
    if (!fr) return f->glDeleteShader(v), 0;
    GLuint p = f->glCreateProgram();
    f->glAttachShader(p, v);
    f->glAttachShader(p, fr);
    f->glLinkProgram(p);
    // The stages can go once linked: GL deletes them only when they are detached, and the linked
    // program does not need them.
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

// Records the location of every active uniform by name. GL reports arrays as "name[0]"; the suffix
// is cut so lookups use the plain name, whose location is that of element 0, as the glUniform3fv
// calls for the light arrays need.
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

// Each key compiles at most once: the entry is inserted before compiling, so a key that failed
// keeps id 0 and returns null from then on without another attempt or message.
Program* GLRenderer::Impl::meshProgram(unsigned key, std::string* error) {
    auto [it, inserted] = meshPrograms.try_emplace(key);
    Program& p = it->second;
    if (!inserted) return p.id ? &p : nullptr;
    // The #version line must precede everything, so it is written here with the defines and the
    // shared sources follow; the two low key bits become LIGHTING 0–3.
    std::string defines = "#version 330 core\n#define LIGHTING " + std::to_string(key & 3u) + "\n";
    if (key & featureDiffuseMap) defines += "#define DIFFUSE_MAP\n";
    if (key & featureDiffuseArray) defines += "#define DIFFUSE_ARRAY\n";
    if (key & featureSpecularMap) defines += "#define SPECULAR_MAP\n";
    if (key & featureNormalMap) defines += "#define NORMAL_MAP\n";
    if (key & featureAlphaDiscard) defines += "#define ALPHA_DISCARD\n";
    if (key & featureSprite) defines += "#define SPRITE\n";
    if (key & featureDaylight) defines += "#define DAYLIGHT\n";
    const std::string vs = defines + gl::meshVertexShader, fs = defines + gl::meshFragmentShader;
    std::string reason;
    p.id = compile(vs.c_str(), fs.c_str(), &reason);
    if (!p.id) {
        std::cerr << "Scene renderer: a mesh program did not compile: " << reason << "\n";
        if (error) *error = reason;
        return nullptr;
    }
    // Sampler units are set once here and stay with the program, so draws only bind textures to
    // units 0–3.
    cacheUniforms(p);
    // Every sampler keeps its own unit: samplers of different types may not share one.
    f->glUseProgram(p.id);
    f->glUniform1i(p["uDiffuseMap"], 0);
    f->glUniform1i(p["uSpecularMap"], 1);
    f->glUniform1i(p["uNormalMap"], 2);
    f->glUniform1i(p["uDiffuseArray"], 3);
    return &p;
}

// An environment flag set to exactly 1 lets multisampling run even on a software rasteriser (see
// effectiveSamples).
GLRenderer::GLRenderer() : impl_(std::make_unique<Impl>()) {
    forceMultisampling = envFlag("AREOLUX_FORCE_MSAA");
}

GLRenderer::~GLRenderer() {
    retireHandle();  // holders of the handle hit-test from other threads
    // GL objects can only be deleted with their context current; the owner calls
    // releaseResources() while it is. Otherwise the context's destruction frees them.
    if (impl_->context && QOpenGLContext::currentContext() == impl_->context) releaseResources();
}

bool GLRenderer::isInitialized() const { return impl_->ready.load(); }

// Needs the context current. Checks for desktop GL 3.3 or later, resolves the 3.3 core functions,
// detects a software rasteriser, compiles the programs every frame needs, creates the caches and
// particle buffers and only then marks the renderer ready; any failure returns false with a
// message and leaves it not ready.
bool GLRenderer::initialize(std::string* error) {
    QOpenGLContext* ctx = QOpenGLContext::currentContext();
    if (!ctx) {
        if (error) *error = "no current OpenGL context";
        return false;
    }
    QSurfaceFormat fmt = ctx->format();
    // OpenGL ES is refused at any version; desktop versions below 3.3 fail too.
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
    // glGetString can return null; that becomes an empty string.
    auto text = [&](GLenum name) {
        const char* s = reinterpret_cast<const char*>(f->glGetString(name));
        return std::string(s ? s : "");
    };
    GLDescription description{text(GL_VENDOR), text(GL_RENDERER), text(GL_VERSION)};
    const std::string& name = description.renderer;
    // Detected only by substrings of the renderer name; any other renderer counts as hardware.
    impl_->software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                      name.find("swrast") != std::string::npos || name.find("SwiftShader") != std::string::npos;
    GLint maxSamples = 0;
    f->glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    impl_->maxSamples = maxSamples;

    // The particle programs and the most common mesh program: if these compile, all will.
    const std::string quadSource = std::string("#version 330 core\n") + gl::particleFragmentShader;
    const std::string pointSource = std::string("#version 330 core\n#define POINT\n") + gl::particleFragmentShader;
    // Both compilations write the same error string, so when both fail the message is the point
    // program's.
    impl_->particles.id = impl_->compile(gl::particleVertexShader, quadSource.c_str(), error);
    impl_->particlePoints.id = impl_->compile(gl::particlePointVertexShader, pointSource.c_str(), error);
    // Key 1 | featureDiffuseMap is the blinn program with a diffuse map. On failure f is reset, so
    // releaseResources finds nothing to do and ready stays false.
    if (!impl_->particles.id || !impl_->particlePoints.id || !impl_->meshProgram(1u | featureDiffuseMap, error)) {
        impl_->f = nullptr;
        return false;
    }
    impl_->cacheUniforms(impl_->particles);
    impl_->cacheUniforms(impl_->particlePoints);
    GLfloat pointSizes[2] = {1, 1};
    // GL_POINT_SIZE_RANGE yields the smallest and largest sizes; only the largest is kept.
    f->glGetFloatv(GL_POINT_SIZE_RANGE, pointSizes);
    impl_->maxPointSize = pointSizes[1];
    impl_->maxAnisotropy = 1;
    // Not on a software rasterizer: there 2× anisotropy alone made the bare planet's frame 1.75
    // times as costly at the closest orbit (llvmpipe, measured by the globe benchmark).
    if (!impl_->software && (ctx->hasExtension("GL_ARB_texture_filter_anisotropic") || ctx->hasExtension("GL_EXT_texture_filter_anisotropic"))) {
        GLfloat largest = 1;
        f->glGetFloatv(glMaxTextureMaxAnisotropy, &largest);
        // The queried value is used only if the query raised no error and it is at least 1;
        // otherwise filtering stays at 1.
        if (f->glGetError() == GL_NO_ERROR && largest >= 1) impl_->maxAnisotropy = largest;
    }
    description.maxAnisotropy = impl_->maxAnisotropy;
    f->glUseProgram(0);
    // Each cache gets the same function table and so must be used on the thread of this context.
    impl_->meshes = std::make_unique<gl::MeshCache>(f);
    impl_->textures = std::make_unique<gl::TextureCache>(f);
    impl_->batches = std::make_unique<gl::BatchCache>(f);
    impl_->sprites = std::make_unique<gl::SpriteCache>(f);
    impl_->texts = std::make_unique<gl::ScreenTextPainter>(f, impl_->fonts);
    // A failure of the text painter fails initialization as well, with its message.
    if (!impl_->texts->initialize(error)) {
        impl_->f = nullptr;
        return false;
    }
    // One instance buffer serves every mesh, batch and sprite draw; drawGeometry refills it each
    // pass and points the attributes at each draw's first instance.
    f->glGenBuffers(1, &impl_->instanceBuffer);

    // The particle sprite: one quad of corners (±1, ±1), instanced per particle.
    f->glGenVertexArrays(1, &impl_->particleVao);
    f->glBindVertexArray(impl_->particleVao);
    const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    f->glGenBuffers(1, &impl_->particleQuad);
    f->glBindBuffer(GL_ARRAY_BUFFER, impl_->particleQuad);
    f->glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    // Attribute 0 is the corner, read per vertex; a particle quad is a 4-vertex triangle strip.
    f->glEnableVertexAttribArray(0);
    f->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    f->glGenBuffers(1, &impl_->particleInstances);
    f->glBindBuffer(GL_ARRAY_BUFFER, impl_->particleInstances);
    // Attributes 1 and 2 read floats 0–3 (position and size) and 4–7 (colour) of each 8-float
    // particle, advancing once per instance because of the divisor.
    for (GLuint a : {1u, 2u}) {
        f->glEnableVertexAttribArray(a);
        f->glVertexAttribDivisor(a, 1);
        f->glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>((a - 1) * 4 * sizeof(float)));
    }
    // As points: the same particle data, one vertex each.
    f->glGenVertexArrays(1, &impl_->particlePointVao);
    f->glBindVertexArray(impl_->particlePointVao);
    // The buffer bound when glVertexAttribPointer runs is stored in the vertex array, so both
    // arrays keep reading particleInstances after it is refilled.
    f->glBindBuffer(GL_ARRAY_BUFFER, impl_->particleInstances);
    // Without a divisor each particle is one vertex of a GL_POINTS draw.
    for (GLuint a : {1u, 2u}) {
        f->glEnableVertexAttribArray(a);
        f->glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>((a - 1) * 4 * sizeof(float)));
    }
    f->glBindVertexArray(0);
    {
        // Published under the mutex because description() reads it from any thread.
        std::lock_guard lock(impl_->mutex);
        impl_->description = std::move(description);
    }
    // Set last, so isInitialized, render and drawFrame see true only once every object exists.
    impl_->ready = true;
    return true;
}

// Needs the context current. Marks the renderer not ready first, deletes each cache's GL objects
// through clear() before destroying the cache (whose destructor only forgets them), then the
// programs, buffers, vertex arrays and offscreen targets.
void GLRenderer::releaseResources() {
    auto* f = impl_->f;
    if (!f) return;
    impl_->ready = false;
    if (impl_->meshes) impl_->meshes->clear();
    if (impl_->textures) impl_->textures->clear();
    if (impl_->batches) impl_->batches->clear();
    if (impl_->sprites) impl_->sprites->clear();
    if (impl_->texts) impl_->texts->release();
    impl_->texts.reset();
    impl_->sprites.reset();
    impl_->meshes.reset();
    impl_->textures.reset();
    impl_->batches.reset();
    // Keys that failed to compile hold program 0, which glDeleteProgram ignores.
    for (auto& [key, program] : impl_->meshPrograms) f->glDeleteProgram(program.id);
    impl_->meshPrograms.clear();
    f->glDeleteProgram(impl_->particles.id);
    f->glDeleteProgram(impl_->particlePoints.id);
    impl_->particles = {};
    impl_->particlePoints = {};
    GLuint buffers[3] = {impl_->instanceBuffer, impl_->particleQuad, impl_->particleInstances};
    // glDeleteBuffers and glDeleteVertexArrays skip names that are 0.
    f->glDeleteBuffers(3, buffers);
    GLuint arrays[2] = {impl_->particleVao, impl_->particlePointVao};
    f->glDeleteVertexArrays(2, arrays);
    impl_->releaseMultisampleTarget();
    impl_->releaseCacheTarget();
    impl_->f = nullptr;  // a second call (the context's own teardown) finds nothing to do
    impl_->context = nullptr;
    impl_->particleImages.clear();
    // The targets holding the last picture are gone, so the next frame cannot count as matching
    // it.
    impl_->drewGeometry = false;
}

Size GLRenderer::viewSize() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->viewSize;
}

FrameStatistics GLRenderer::lastFrameStatistics() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->stats;
}

GLDescription GLRenderer::description() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->description;
}

bool GLRenderer::isSoftwareRasterizer() const { return impl_->software; }

// Samples a plan asks for: 4 or 2 from the antialiasing mode, else 1, limited to GL_MAX_SAMPLES
// and at least 1. 4× with a limit of 8 gives 4; before initialize the limit is 0, giving 1.
int GLRenderer::effectiveSamples() const {
    int wanted = antialiasingMode == AntialiasingMode::multisampling4X ? 4 : antialiasingMode == AntialiasingMode::multisampling2X ? 2 : 1;
    // A software rasteriser shades every sample: 4× costs about three times the frame, which
    // would take the globe below 30 frames a second, so it draws without unless forced.
    if (impl_->software && !forceMultisampling) wanted = 1;
    return std::max(1, std::min(wanted, impl_->maxSamples.load()));
}

// --- Picking on the last prepared frame ---

std::vector<HitTestResult> GLRenderer::hitTest(Point viewPoint, const HitTestOptions& options) const {
    // The snapshot is taken once, so every value below comes from the same frame even if a newer
    // one is published meanwhile.
    std::shared_ptr<const Impl::Pick> pick = impl_->currentPick();
    // Before any frame is evaluated the base Renderer answers.
    if (!pick) return Renderer::hitTest(viewPoint, options);
    // A view size that is not positive in both directions gives no hits rather than a ray through
    // a degenerate projection.
    if (!(pick->viewSize.width > 0 && pick->viewSize.height > 0)) return {};
    return hitTestRay(pick->nodes, rayThroughViewPoint(pick->camera, pick->pointOfViewWorld, pick->viewSize, viewPoint), options);
}

Vector3 GLRenderer::projectPoint(Vector3 world) const {
    std::shared_ptr<const Impl::Pick> pick = impl_->currentPick();
    if (!pick) return Renderer::projectPoint(world);
    return scene::projectPoint(pick->camera, pick->pointOfViewWorld, pick->viewSize, world);
}

Vector3 GLRenderer::unprojectPoint(Vector3 p) const {
    std::shared_ptr<const Impl::Pick> pick = impl_->currentPick();
    if (!pick) return Renderer::unprojectPoint(p);
    return scene::unprojectPoint(pick->camera, pick->pointOfViewWorld, pick->viewSize, p);
}

// --- Steps of a frame ---

void GLRenderer::render(int w, int h, Size viewSize, double timeSeconds) {
    // Runs the three steps on the calling thread, which must have the context current;
    // frameSeconds is then overwritten with the time of all three, where drawFrame had stored only
    // its own.
    if (!impl_->ready || w <= 0 || h <= 0) return;
    auto t0 = std::chrono::steady_clock::now();
    beginFrame(viewSize, timeSeconds);
    FramePlanPtr plan = prepareFrame(w, h);
    drawFrame(*plan);
    std::lock_guard lock(impl_->mutex);
    impl_->stats.frameSeconds = secondsSince(t0);
}

double GLRenderer::beginFrame(Size viewSize, double timeSeconds) {
    Impl& d = *impl_;
    // A negative time means seconds since this renderer was constructed.
    double time = timeSeconds >= 0 ? timeSeconds : secondsSince(d.start);
    {
        std::lock_guard lock(d.mutex);
        d.viewSize = viewSize;
    }
    d.frameTime = time;
    // The delegate may change the scene here, before prepareFrame evaluates it.
    if (delegate) delegate->updateAtTime(*this, time);
    return time;
}

// Builds a new plan from the scene and the renderer's current properties; the scene must not
// change while this runs.
FramePlanPtr GLRenderer::prepareFrame(int w, int h) {
    Impl& d = *impl_;
    auto plan = std::make_shared<FramePlan>();
    plan->width = w;
    plan->height = h;
    plan->samples = effectiveSamples();
    plan->cachingEnabled = geometryCachingEnabled;
    plan->background = scene ? scene->background : Color::black();
    plan->viewSize = viewSize();
    // Particles advance by the time since the last particle step, 0 on the first one and clamped
    // to 0–0.25 s: frameTime 10.0 after 9.9 gives 0.1 s, a 2-second stall only 0.25 s.
    double dt = d.particleTime >= 0 ? std::clamp(d.frameTime - d.particleTime, 0.0, 0.25) : 0.0;
    d.particleTime = d.frameTime;
    // Without a scene, a point of view with a camera or a positive size the plan has no view, and
    // only the background is drawn.
    if (scene && pointOfView && pointOfView->camera && w > 0 && h > 0) {
        plan->hasView = true;
        d.evaluate(*this, *plan);
        // The plan is both target and view here, so particles use the camera just evaluated; a
        // paused scene places its particles without advancing them.
        d.prepareParticles(*scene, *plan, *plan, scene->paused ? 0.0 : dt, particlePointsEnabled);
    } else {
        std::lock_guard lock(d.mutex);
        d.pick = nullptr;  // nothing drawn, nothing to pick
    }
    // The key of the geometry's picture: everything the geometry pass reads.
    Fingerprint key;
    // Width goes in the high 32 bits and height in the low ones, so 800×600 and 600×800 give
    // different values.
    key.add(std::uint64_t(plan->width) << 32 | std::uint64_t(plan->height));
    key.add(std::uint64_t(plan->samples));
    key.addBytes(&plan->background, sizeof plan->background);
    key.add(plan->hasView);
    key.add(plan->viewProjection);
    key.add(plan->eye);
    key.add(std::uint64_t(plan->lightCount));
    for (int i = 0; i < plan->lightCount; ++i) key.add(plan->lightDirection[i]), key.add(plan->lightColor[i]);
    key.add(plan->ambient);
    key.add(plan->wireframe);
    for (const FramePlan::Draw& dr : plan->draws) {
        key.add(std::uint64_t(dr.kind) | std::uint64_t(dr.detail) << 8 | std::uint64_t(dr.transparent) << 16);
        key.add(std::uint64_t(std::int64_t(dr.renderingOrder)));
        // Geometries enter by address, their vertices never changing; materials enter by value, so
        // any edit to a material changes the key.
        key.add(static_cast<const void*>(dr.geometry.get()));
        key.add(std::uint64_t(dr.batch));
        if (dr.material) key.add(*dr.material);
        key.add(std::uint64_t(dr.firstInstance) << 32 | std::uint64_t(dr.instanceCount));
    }
    // Every instance's matrices, which carry the node transforms and the culling and detail
    // choices of the draw list.
    key.addBytes(plan->instanceData.data(), plan->instanceData.size() * sizeof(float));
    for (const FramePlan::Batch& b : plan->batches) {
        key.add(b.key);
        for (const gl::BatchItem& item : b.items) {
            key.add(static_cast<const void*>(item.geometry.get()));
            key.add(static_cast<const void*>(item.image.get()));
            key.add(item.world);
        }
    }
    // Particles are left out, so frames that differ only in particles get equal keys and drawFrame
    // can reuse the geometry's picture.
    plan->geometryKey = key.value();
    // Kept for prepareParticleFrame, pointOfViewShift and lastPointOfViewWorld.
    d.lastPlan = plan;
    return plan;
}

// Makes a plan that takes lastPlan's geometry, statistics and size and has only freshly advanced
// particles, so particles can move without the scene being evaluated; null before the first
// prepareFrame or without a scene. It shares particleTime with prepareFrame, so each particle step
// follows the previous one whichever function made it.
FramePlanPtr GLRenderer::prepareParticleFrame(double timeSeconds) {
    Impl& d = *impl_;
    FramePlanPtr base = d.lastPlan;
    if (!base || !scene) return nullptr;
    double time = timeSeconds >= 0 ? timeSeconds : secondsSince(d.start);
    double dt = d.particleTime >= 0 ? std::clamp(time - d.particleTime, 0.0, 0.25) : 0.0;
    d.particleTime = time;
    auto plan = std::make_shared<FramePlan>();
    plan->width = base->width;
    plan->height = base->height;
    plan->samples = base->samples;
    plan->cachingEnabled = base->cachingEnabled;
    plan->background = base->background;
    plan->hasView = base->hasView;
    plan->geometrySource = base;
    plan->statistics = base->statistics;
    // Particles are placed with the base plan's camera, the one its geometry was drawn with.
    if (base->hasView) d.prepareParticles(*scene, *plan, *base, scene->paused ? 0.0 : dt, particlePointsEnabled);
    return plan;
}

// The largest on-screen movement, in framebuffer pixels, of the last plan's probes when the point
// of view moves from one world transform to the other, using that plan's camera and aspect; 0
// without a plan or probes. A probe whose normalised x changes by 0.01 in a 1280-pixel-wide frame
// moves 0.01 × 0.5 × 1280 = 6.4 pixels.
float GLRenderer::pointOfViewShift(const Matrix4& from, const Matrix4& to) const {
    const FramePlanPtr& plan = impl_->lastPlan;
    if (!plan || !plan->hasView || plan->height <= 0) return 0;
    double aspect = static_cast<double>(plan->width) / plan->height;
    Matrix4 projection = plan->camera.projectionTransform(aspect);
    Matrix4 a = inverse(from) * projection, b = inverse(to) * projection;
    float shift = 0;
    for (const Vector3& p : plan->probes) {
        Vector4 ca = transformVector(a, {p.x, p.y, p.z, 1}), cb = transformVector(b, {p.x, p.y, p.z, 1});
        // A probe behind the eye (w ≤ 0) in both transforms is skipped; one that crosses the eye
        // plane returns 1e9, more than any on-screen distance.
        if (ca.w <= 0 || cb.w <= 0) {
            if ((ca.w <= 0) != (cb.w <= 0)) return 1e9f;  // crossed the eye plane
            continue;
        }
        float dx = (ca.x / ca.w - cb.x / cb.w) * 0.5f * static_cast<float>(plan->width);
        float dy = (ca.y / ca.w - cb.y / cb.w) * 0.5f * static_cast<float>(plan->height);
        shift = std::max(shift, std::sqrt(dx * dx + dy * dy));
    }
    return shift;
}

std::vector<ScreenText> GLRenderer::lastScreenTexts() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->lastTexts;
}

bool GLRenderer::screenTextAnimating() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->lastTextsAnimating;
}

Matrix4 GLRenderer::lastPointOfViewWorld() const {
    const FramePlanPtr& plan = impl_->lastPlan;
    // Identity before the first prepared frame.
    return plan ? plan->pointOfViewWorld : Matrix4::identity();
}

// Whether a geometry's eye-facing triangles are flat, found by gl::spriteShape once per geometry.
// Entries are keyed by address and their weak pointer must lock to this very geometry, so a new
// geometry at a freed one's address is measured afresh. Past 256 entries the expired ones are
// erased; g's entry survives because g is alive, so the reference stays valid.
bool GLRenderer::Impl::hasFlatFacing(const std::shared_ptr<const Geometry>& g) {
    auto& entry = flatFacing[g.get()];
    if (entry.first.lock() != g) entry = {g, gl::spriteShape(*g).flat};
    if (flatFacing.size() > 256)  // forget geometries that are gone
        for (auto it = flatFacing.begin(); it != flatFacing.end();) it = it->second.first.expired() ? flatFacing.erase(it) : std::next(it);
    return entry.second;
}

// Fills a plan from the scene: lays out the screen texts, computes camera and light values,
// publishes the picking snapshot, chooses static batch members, culls and groups the other
// instances by geometry, writes instance data and the sorted draw list, and keeps probes for
// pointOfViewShift.
void GLRenderer::Impl::evaluate(const GLRenderer& r, FramePlan& plan) {
    const Camera& camera = *r.pointOfView->camera;
    // The texts first: their layout may hide what they make room for.
    if (const std::shared_ptr<ScreenTextLayout> layout = r.scene->screenTextLayout) {
        ScreenTextFrame frame;
        frame.viewSize = plan.viewSize;
        frame.time = frameTime;
        frame.pointOfViewWorld = presentedWorldTransform(*r.pointOfView, r.pointOfView.get());
        const Matrix4 povWorld = frame.pointOfViewWorld;
        const Size viewSize = plan.viewSize;
        // As projectPoint does, with the matrix made once for the frame's many points.
        const double aspect = viewSize.height > 0 ? viewSize.width / viewSize.height : 1;
        const Matrix4 toClip = inverse(povWorld) * camera.projectionTransform(aspect);
        // Maps a world point to view points with y downward and depth in 0–1; the normalised
        // centre (0, 0, 0) lands at (width / 2, height / 2, 0.5). A point at w = 0 maps to the
        // origin.
        frame.project = [toClip, viewSize](Vector3 world) {
            Vector4 clip = transformVector(toClip, {world.x, world.y, world.z, 1});
            if (clip.w == 0) return Vector3{0, 0, 0};
            float x = clip.x / clip.w, y = clip.y / clip.w, z = clip.z / clip.w;
            return Vector3{static_cast<float>((x + 1) / 2 * viewSize.width), static_cast<float>((1 - y) / 2 * viewSize.height),
                           (z + 1) / 2};
        };
        frame.measure = [this](const std::string& text, ScreenTextStyle style) { return fonts.measure(text, style); };
        frame.animated = r.animatesScreenText;
        ScreenTextLayoutResult placed = layout->layout(*r.scene, frame);
        plan.texts = std::move(placed.texts);
        // Texts count as animating only when the renderer allows it, whatever the layout reports.
        plan.textsAnimating = placed.animating && r.animatesScreenText;
    }
    // Device pixels per view point: a 2560-pixel framebuffer for a 1280-point view gives 2.
    plan.textScale = plan.viewSize.width > 0 ? plan.width / plan.viewSize.width : 1.0;
    {
        // Readers on other threads get the texts of the last evaluated frame.
        std::lock_guard lock(mutex);
        lastTexts = plan.texts;
        lastTextsAnimating = plan.textsAnimating;
    }
    const Scene& scene = *r.scene;
    // World transforms and visibility of every node as presented for this point of view;
    // everything below reads these rather than the nodes' own transforms.
    Presentation pres = present(scene, r.pointOfView.get());
    const Matrix4& povWorld = pres.pointOfViewWorld;
    const int w = plan.width, h = plan.height;
    // The framebuffer's aspect; h is positive, as prepareFrame checked.
    double aspect = static_cast<double>(w) / h;
    Matrix4 viewProjection = inverse(povWorld) * camera.projectionTransform(aspect);
    Vector3 eye = translationOf(povWorld);
    // The point of view looks along its −Z axis; its first two axes give right and up, which
    // orient the particle quads.
    Vector3 forward = normalize(-Vector3{povWorld[8], povWorld[9], povWorld[10]});
    // Tangent of half the camera's field of view, given in degrees; with it an object's radius is
    // measured against the frame's height.
    double tanHalf = std::tan(camera.fieldOfView * 3.14159265358979323846 / 360.0);
    plan.camera = camera;
    plan.pointOfViewWorld = povWorld;
    plan.viewProjection = viewProjection;
    plan.eye = eye;
    plan.forward = forward;
    plan.right = normalize(Vector3{povWorld[0], povWorld[1], povWorld[2]});
    plan.up = normalize(Vector3{povWorld[4], povWorld[5], povWorld[6]});
    plan.wireframe = (r.debugOptions.load() & debugShowWireframe) != 0;

    // What picks see until the next frame.
    auto pickFrame = std::make_shared<Pick>();
    // Built from the same Presentation as the plan, so picks match what is drawn.
    pickFrame->nodes = pickableNodes(pres);
    pickFrame->pointOfViewWorld = povWorld;
    pickFrame->camera = camera;
    pickFrame->viewSize = plan.viewSize;
    {
        std::lock_guard lock(mutex);
        pick = std::move(pickFrame);
    }

    // Frustum planes (a·x + b·y + c·z + d ≥ 0 inside), from the columns of the matrix.
    Vector4 planes[6];
    {
        // Each plane is the fourth column plus or minus one of the first three; dividing by the
        // length of (a, b, c) makes the plane value a signed distance, which the radius test below
        // needs.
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
    // A sphere is outside only when its centre lies more than its radius behind some plane;
    // spheres crossing a plane count as inside.
    auto outsideFrustum = [&](Vector3 centre, float radius) {
        for (const auto& p : planes)
            if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w < -radius) return true;
        return false;
    };

    // Lights and occluders.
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
            // An intensity of 1000 gives the light's colour at full strength, 500 half.
            float k = n.light->intensity / 1000.0f;
            Vector3 rgb{c.r * k, c.g * k, c.b * k};
            // Ambient lights add up without limit; the others fill the maxLights slots in node
            // order and any beyond are left out.
            if (n.light->type == LightType::ambient) {
                ambient = ambient + rgb;
            } else if (plan.lightCount < maxLights) {
                // Directional lights shine along the node's −Z; an omni light is approximated by
                // a directional light from its position toward the point of view's target.
                Vector3 dir = n.light->type == LightType::directional ? -Vector3{pn.world[8], pn.world[9], pn.world[10]}
                                                                       : (eye + forward) - translationOf(pn.world);
                plan.lightDirection[plan.lightCount] = normalize(dir);
                plan.lightColor[plan.lightCount++] = rgb;
            }
        }
        // Occluders are gathered only with culling on, from nodes whose geometry has an occluder
        // radius and whose first material is not transparent.
        if (r.cullingEnabled && n.geometry && n.geometry->occluderRadius() > 0) {
            auto m = n.geometry->firstMaterial();
            if (m && !m->isTransparent()) {
                const Matrix4& wm = pn.world;
                // The smallest axis scale keeps the occluding sphere within the geometry under
                // non-uniform scale, where maxScale keeps bounds around it.
                float s = std::min({length(Vector3{wm[0], wm[1], wm[2]}), length(Vector3{wm[4], wm[5], wm[6]}),
                                    length(Vector3{wm[8], wm[9], wm[10]})});
                occluders.push_back({&n, transformPoint(wm, n.geometry->boundingSphereCenter()), n.geometry->occluderRadius() * s});
            }
        }
    }
    plan.ambient = ambient;

    MaterialCopies copies;
    std::vector<SortedDraw> draws;

    // Single-use geometries whose materials differ only in their image join a static batch.
    // Membership is decided before culling, so turning the camera does not rebuild batches.
    std::unordered_map<const Geometry*, int> users;
    // How many visible nodes use each geometry; only a geometry with exactly one user can have its
    // vertices placed in world space within a batch.
    for (const PresentedNode& pn : pres.nodes)
        if (!pn.hidden && pn.node->geometry && pn.node->geometry->firstMaterial()) ++users[pn.node->geometry.get()];
    std::map<std::string, std::vector<gl::BatchItem>> batchItems;
    for (const PresentedNode& pn : pres.nodes) {
        const Node& n = *pn.node;
        // With batching off batchItems stays empty and every node draws on its own.
        if (!r.batchingEnabled) break;
        // Nodes with a non-zero rendering order keep their own draws, which the final sort places
        // by order.
        if (pn.hidden || !n.geometry || !n.geometry->firstMaterial() || users[n.geometry.get()] != 1 || n.renderingOrder != 0)
            continue;
        std::string key = gl::batchKey(*n.geometry->firstMaterial());
        if (!key.empty()) batchItems[key].push_back({n.geometry, pn.world, n.geometry->firstMaterial()->diffuse.image()});
    }
    // Keys with fewer than minimumBatch (4) members are dropped; inBatch marks only the members
    // kept, so the dropped ones become ordinary draws below.
    for (auto it = batchItems.begin(); it != batchItems.end();)
        it = it->second.size() < minimumBatch ? batchItems.erase(it) : std::next(it);
    std::unordered_map<const Geometry*, bool> inBatch;
    // Keyed by geometry address; each batched geometry has one user, so this marks exactly its
    // node.
    for (const auto& [key, items] : batchItems)
        for (const auto& item : items) inBatch[item.geometry.get()] = true;

    // Outside the view, or completely behind an occluder (other than `self`).
    auto unseen = [&](Vector3 centre, float radius, const Node* self) {
        // Orthographic views skip the occluder test, which works with angles seen from the eye.
        if (outsideFrustum(centre, radius)) return true;
        if (camera.usesOrthographicProjection) return false;
        Vector3 toObject = centre - eye;
        float objectDistance = length(toObject);
        for (const Occluder& o : occluders) {
            if (o.node == self) continue;
            Vector3 toOccluder = o.centre - eye;
            float occluderDistance = length(toOccluder);
            // An occluder is ignored when the eye is inside it, or when the object's near side is
            // closer than the occluder's centre; the second check also keeps objectDistance above
            // zero for the divisions below.
            if (occluderDistance <= o.radius || objectDistance - radius < occluderDistance) continue;
            // The object's cone must lie inside the occluder's cone; anything beyond the
            // occluder's centre distance along such a ray is behind its front surface.
            float cosAngle = dot(toObject, toOccluder) / (objectDistance * occluderDistance);
            float angle = std::acos(std::clamp(cosAngle, -1.0f, 1.0f));
            float objectHalf = std::asin(std::min(1.0f, radius / objectDistance));
            float occluderHalf = std::asin(o.radius / occluderDistance);
            // Hidden when the object's angular disc lies within the occluder's: an occluder of
            // radius 1 at distance 2 spans asin(0.5) = 30°, an object of radius 1 at distance 10
            // about 5.7°, so the object is hidden when its direction is within about 24.3° of the
            // occluder's.
            if (angle + objectHalf <= occluderHalf) return true;
        }
        return false;
    };

    // Gather instances by geometry, skipping what cannot be seen.
    using GroupKey = std::pair<const Geometry*, int>;  // geometry and rendering order
    // Nodes that share a geometry but not a rendering order fall into different groups, since the
    // order decides when each is drawn.
    std::map<GroupKey, Group> groups;
    std::vector<GroupKey> order;  // first-seen order keeps drawing stable
    for (const PresentedNode& pn : pres.nodes) {
        const Node& n = *pn.node;
        if (pn.hidden || !n.geometry || !n.geometry->firstMaterial()) continue;
        // Batch members are culled one by one later, not here.
        if (inBatch.count(n.geometry.get())) continue;
        const Geometry& g = *n.geometry;
        const Matrix4& wm = pn.world;
        Vector3 centre = transformPoint(wm, g.boundingSphereCenter());
        float radius = g.boundingSphereRadius() * maxScale(wm);
        if (r.cullingEnabled && unseen(centre, radius, &n)) {
            ++plan.statistics.instancesCulled;
            continue;
        }
        float depth = dot(centre - eye, forward);
        // Approximate projected radius in framebuffer pixels: radius 1 at depth 100 with a 60°
        // field of view (tanHalf ≈ 0.577) in an 800-pixel-high frame gives about 13.9. Depth is
        // floored at 1e-4, so things at or behind the eye measure very large and keep full detail.
        float pixels = camera.usesOrthographicProjection
                           ? static_cast<float>(radius / camera.orthographicScale * h)
                           : static_cast<float>(radius / (std::max(depth, 1e-4f) * tanHalf) * h);
        auto [it, inserted] = groups.try_emplace(GroupKey{&g, n.renderingOrder});
        Group& group = it->second;
        // A group's material copy, sprite suitability and place in the order come from the first
        // node seen with it.
        if (inserted) {
            group.geometry = n.geometry;
            group.renderingOrder = n.renderingOrder;
            group.material = copies.of(g.firstMaterial().get());
            // Sprites need level of detail on, a single sample per pixel, a material the sprite
            // picture can show and flat eye-facing triangles.
            group.spriteFits = r.levelOfDetailEnabled && plan.samples == 1 && gl::materialSuitsSprite(*group.material) &&
                               hasFlatFacing(group.geometry);
            order.push_back(it->first);
        }
        bool small = r.levelOfDetailEnabled && pixels < r.levelOfDetailPixels;
        // A billboarded node shows only its eye-facing triangles, at any size: exactly the same
        // picture for a fraction of the triangles (the landmark discs keep 24 of 1,248); a small
        // flat one is a sprite.
        bool facing = r.levelOfDetailEnabled && facesTheEye(n);
        // A sprite comes before facing triangles, and those before the simplified mesh, so a
        // billboard is never simplified.
        bool sprite = facing && group.spriteFits && pixels < r.spritePixels;
        (sprite ? group.sprites : facing ? group.facing : small ? group.simplified : group.full).push_back({&pn.world, depth, radius, centre});
    }

    // Lay out the instance data and the draw list.
    std::vector<float>& data = plan.instanceData;
    data.clear();
    std::vector<Vector3> probes;
    // Adds one instanced draw for a non-empty list: sorts it, writes each instance's 25 floats,
    // and records the depths for the final sort with two probes per instance.
    auto appendInstances = [&](std::vector<Instance>& list, const Group& group, Detail detail) {
        if (list.empty()) return;
        // Transparent instances back to front; the others front to back, so that those behind
        // are rejected before they are shaded. Instances of an explicit rendering order go back
        // to front too: they are drawn over what came before them (the landmark dots, which
        // write no depth), so the nearest must come last to lie on top.
        bool isTransparent = group.material->isTransparent();
        if (isTransparent || group.renderingOrder != 0)
            std::sort(list.begin(), list.end(), [](const Instance& a, const Instance& b) { return a.depth > b.depth; });
        else
            std::sort(list.begin(), list.end(), [](const Instance& a, const Instance& b) { return a.depth < b.depth; });
        // Index of the draw's first instance in whole instances: with 50 floats already written
        // the draw starts at instance 2.
        std::size_t first = data.size() / instanceFloats;
        float farthest = -1e30f, nearest = 1e30f;
        for (const Instance& in : list) {
            const Matrix4& m = *in.world;
            data.insert(data.end(), m.m.begin(), m.m.end());
            Matrix4 inv = inverse(m);
            // The normal matrix is the upper 3×3 of the inverse, read across its 4-float groups so
            // that it is stored transposed.
            for (int k = 0; k < 3; ++k) data.insert(data.end(), {inv[k], inv[4 + k], inv[8 + k]});
            // sortDepth takes the farthest centre, nearestDepth the nearest sphere surface.
            farthest = std::max(farthest, in.depth);
            nearest = std::min(nearest, in.depth - in.radius);
            // The centre and the sphere's point nearest the eye along the view direction.
            probes.push_back(in.centre);
            probes.push_back(in.centre - forward * in.radius);
        }
        FramePlan::Draw dr;
        dr.kind = FramePlan::Kind::mesh;
        dr.geometry = group.geometry;
        dr.material = group.material;
        dr.detail = detail;
        dr.firstInstance = first;
        dr.instanceCount = list.size();
        dr.members = static_cast<int>(list.size());
        dr.transparent = isTransparent;
        dr.renderingOrder = group.renderingOrder;
        draws.push_back({dr, farthest, nearest, group.material->isSolid()});
        plan.statistics.instancesDrawn += static_cast<int>(list.size());
        // Sprites, facing triangles and simplified meshes all count as simplified.
        if (detail != Detail::full) plan.statistics.instancesSimplified += static_cast<int>(list.size());
    };
    // Per group, full detail first, then simplified, facing and sprite, each as its own draw; the
    // final sort may reorder them.
    for (const GroupKey& key : order) {
        Group& grp = groups[key];
        appendInstances(grp.full, grp, Detail::full);
        appendInstances(grp.simplified, grp, Detail::simplified);
        appendInstances(grp.facing, grp, Detail::facing);
        appendInstances(grp.sprites, grp, Detail::sprite);
    }
    // Each remaining batch becomes one draw of a single identity instance, because its vertices
    // are built in world space; the identity normal matrix leaves their normals as built.
    for (auto& [key, items] : batchItems) {
        gl::BatchBounds bounds = batchBounds.of(key, items);
        // Members are culled one by one (label bands behind the planet): the batch draws the
        // index ranges of those left.
        std::vector<bool> visible(items.size(), true);
        int shown = static_cast<int>(items.size());
        if (r.cullingEnabled) {
            for (std::size_t i = 0; i < items.size(); ++i) {
                const gl::BatchItem& item = items[i];
                Vector3 centre = transformPoint(item.world, item.geometry->boundingSphereCenter());
                if (unseen(centre, item.geometry->boundingSphereRadius() * maxScale(item.world), nullptr)) visible[i] = false, --shown;
            }
        }
        plan.statistics.instancesCulled += static_cast<int>(items.size()) - shown;
        // A batch whose members are all culled gets no draw and so is not requested from the
        // BatchCache this frame, which ages it toward release.
        if (shown == 0) continue;
        std::size_t first = data.size() / instanceFloats;
        Matrix4 identity;
        // The identity model matrix and then the identity normal matrix, the same 25 floats as any
        // instance.
        data.insert(data.end(), identity.m.begin(), identity.m.end());
        data.insert(data.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
        FramePlan::Draw dr;
        dr.kind = FramePlan::Kind::batch;
        dr.batch = plan.batches.size();
        // All members share a batch key, so the first member's material stands for all; their
        // images come from the array layers.
        dr.material = copies.of(items.front().geometry->firstMaterial().get());
        dr.firstInstance = first;
        dr.instanceCount = 1;
        dr.members = shown;
        dr.transparent = dr.material->isTransparent();
        // Sorted by its farthest point, so transparent batches come before what lies inside them.
        float centreDepth = dot(bounds.centre - eye, forward);
        // sortDepth is the bounding sphere's far side and nearestDepth its near side.
        draws.push_back({dr, centreDepth + bounds.radius, centreDepth - bounds.radius, dr.material->isSolid()});
        probes.push_back(bounds.centre);
        probes.push_back(bounds.centre - forward * bounds.radius);
        plan.statistics.instancesDrawn += shown;
        // An empty visible list tells drawGeometry to draw the whole index buffer in one call.
        if (shown == static_cast<int>(items.size())) visible.clear();  // all: one range
        plan.batches.push_back({key, std::move(items), std::move(visible)});
    }

    // Solid geometry front to back, so what lies behind it is rejected before it is shaded; then
    // the rest of the opaque geometry (clear texels), then the transparent back to front.
    auto opaqueEnd = std::stable_partition(draws.begin(), draws.end(), [](const SortedDraw& d) { return !d.draw.transparent; });
    // Stable partitions and sorts keep draws with equal keys in the first-seen group order.
    auto solidEnd = std::stable_partition(draws.begin(), opaqueEnd, [](const SortedDraw& d) { return d.solid; });
    // Opaque draws that are not solid keep their original order between the two sorted parts.
    std::stable_sort(draws.begin(), solidEnd, [](const SortedDraw& a, const SortedDraw& b) { return a.nearestDepth < b.nearestDepth; });
    std::stable_sort(opaqueEnd, draws.end(), [](const SortedDraw& a, const SortedDraw& b) { return a.sortDepth > b.sortDepth; });
    // Then the rendering orders, each after all draws of a lower one.
    std::stable_sort(draws.begin(), draws.end(),
                     [](const SortedDraw& a, const SortedDraw& b) { return a.draw.renderingOrder < b.draw.renderingOrder; });
    plan.draws.reserve(draws.size());
    for (SortedDraw& d : draws) plan.draws.push_back(std::move(d.draw));

    // Keep an even spread of at most maxProbes probes.
    if (probes.size() > maxProbes) {
        std::vector<Vector3> kept;
        kept.reserve(maxProbes);
        // Evenly strided picks: with 1000 probes the indices are 0, 3, 7, 11 and so on (i × 1000 /
        // 256).
        for (std::size_t i = 0; i < maxProbes; ++i) kept.push_back(probes[i * probes.size() / maxProbes]);
        probes.swap(kept);
    }
    plan.probes = std::move(probes);
}

// Advances each attached particle system by dt (resetting one that has not started) and sorts each
// particle into the points or quads list using view's camera and size; a system with no particles
// adds nothing. The systems themselves change, so this runs on the evaluating thread.
void GLRenderer::Impl::prepareParticles(Scene& scene, FramePlan& plan, const FramePlan& view, double dt, bool pointsEnabled) {
    // A particle's half side in pixels, as the point stage computes it; larger ones than a point
    // can be, or those at the eye, are drawn as quads.
    const double aspect = view.height > 0 ? static_cast<double>(view.width) / view.height : 1.0;
    // Pixels per world unit at distance 1: element 5 of the projection (its vertical scale) times
    // half the height; the point program receives the same value, so both agree on sizes.
    const float pixelsPerUnit = view.camera.projectionTransform(aspect)[5] * 0.5f * static_cast<float>(view.height);
    // Largest half side a point may have, with a pixel spare on each side; with points off it is 0
    // and every particle is a quad. A largest point size of 64 allows half sides below 31.
    const float largestHalf = pointsEnabled ? (maxPointSize.load() - 2) / 2 : 0.0f;
    const float halfWidth = 0.5f * static_cast<float>(view.width), halfHeight = 0.5f * static_cast<float>(view.height);
    for (const AttachedParticleSystem& attached : scene.particleSystems()) {
        ParticleSystem& ps = *attached.system;
        // A system that has not started is reset rather than advanced.
        if (!ps.hasStarted()) ps.reset();
        else if (dt > 0) ps.advance(dt);
        if (ps.particles().empty()) continue;
        FramePlan::Particles out;
        out.image = ps.particleImage;
        // A name is kept only when there is no image; drawParticles loads it on the drawing
        // thread.
        if (!out.image) out.imageName = ps.particleImageName;
        out.points.reserve(ps.particles().size() * 8);
        for (const Particle& p : ps.particles()) {
            Vector3 w = transformPoint(attached.transform, p.position);
            // GL drops a point whose centre is outside the view: those near the edges are quads.
            Vector4 clip = transformVector(view.viewProjection, {w.x, w.y, w.z, 1});
            // Half side in pixels: size 0.2 at w = 10 with 800 pixels per unit gives 0.5 × 0.2 ×
            // 800 / 10 = 8; behind the eye it counts as huge.
            float halfSide = clip.w > 0 ? 0.5f * p.size * pixelsPerUnit / clip.w : 1e9f;
            // A point must lie beyond the near distance and wholly inside the frame with a pixel
            // to spare: at x = 0.9 in a 1280-wide frame, 576 + 8 + 1 < 640 passes.
            bool inside = clip.w > static_cast<float>(view.camera.zNear) &&
                          std::fabs(clip.x / clip.w) * halfWidth + halfSide + 1 < halfWidth &&
                          std::fabs(clip.y / clip.w) * halfHeight + halfSide + 1 < halfHeight;
            // Each particle is eight floats, position, size and RGBA colour, matching the particle
            // vertex arrays.
            bool point = inside && halfSide < largestHalf;
            (point ? out.points : out.quads).insert((point ? out.points : out.quads).end(),
                                                   {w.x, w.y, w.z, p.size, p.color.r, p.color.g, p.color.b, p.color.a});
        }
        plan.particles.push_back(std::move(out));
    }
}

// --- Drawing ---

void GLRenderer::Impl::releaseMultisampleTarget() {
    // Deletes only names that exist and zeroes every field, so it can run when nothing was
    // created.
    if (msaaFbo) f->glDeleteFramebuffers(1, &msaaFbo);
    GLuint rbs[2] = {msaaColor, msaaDepth};
    if (msaaColor || msaaDepth) f->glDeleteRenderbuffers(2, rbs);
    msaaFbo = msaaColor = msaaDepth = 0;
    msaaWidth = msaaHeight = msaaSamples = 0;
}

// Rebuilt only when size or sample count change; the new framebuffer is left bound, and drawFrame
// binds its target right after.
void GLRenderer::Impl::ensureMultisampleTarget(int w, int h, int samples) {
    if (msaaFbo && msaaWidth == w && msaaHeight == h && msaaSamples == samples) return;
    releaseMultisampleTarget();
    f->glGenFramebuffers(1, &msaaFbo);
    f->glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    f->glGenRenderbuffers(1, &msaaColor);
    f->glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
    // Colour and depth-stencil formats match ensureCacheTarget's, which the blits between them
    // rely on.
    f->glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
    f->glGenRenderbuffers(1, &msaaDepth);
    f->glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
    f->glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
    msaaWidth = w, msaaHeight = h, msaaSamples = samples;
}

void GLRenderer::Impl::releaseCacheTarget() {
    if (cache.fbo) f->glDeleteFramebuffers(1, &cache.fbo);
    GLuint rbs[2] = {cache.color, cache.depth};
    if (cache.color || cache.depth) f->glDeleteRenderbuffers(2, rbs);
    cache.fbo = cache.color = cache.depth = 0;
    cache.width = cache.height = cache.samples = 0;
    cache.holds = false;
}

// Makes or reuses the offscreen target that stores a geometry picture at the plan's size and
// samples, restoring the draw binding it found. If GL reports the target incomplete it is deleted
// and unusable is set; releaseCacheTarget never clears that flag, so caching stays off for this
// renderer from then on.
bool GLRenderer::Impl::ensureCacheTarget(int w, int h, int samples) {
    if (cache.fbo && cache.width == w && cache.height == h && cache.samples == samples) return true;
    releaseCacheTarget();
    GLint previous = 0;
    f->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    f->glGenFramebuffers(1, &cache.fbo);
    f->glBindFramebuffer(GL_FRAMEBUFFER, cache.fbo);
    GLuint rbs[2];
    f->glGenRenderbuffers(2, rbs);
    cache.color = rbs[0], cache.depth = rbs[1];
    // The same formats as the drawing targets (the renderer's and the views'), so copies work.
    f->glBindRenderbuffer(GL_RENDERBUFFER, cache.color);
    // Multisampled storage only for more than one sample; a single sample uses plain storage.
    if (samples > 1) f->glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    else f->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, cache.color);
    f->glBindRenderbuffer(GL_RENDERBUFFER, cache.depth);
    if (samples > 1) f->glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    else f->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, cache.depth);
    bool complete = f->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    f->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        releaseCacheTarget();
        cache.unusable = true;
        return false;
    }
    cache.width = w, cache.height = h, cache.samples = samples;
    return true;
}

// Copies colour, depth and stencil; GL requires GL_NEAREST when depth or stencil are blitted. Read
// and draw bindings stay on the two targets, so callers bind again.
void GLRenderer::Impl::copyFramebuffer(GLuint from, GLuint to, int w, int h) {
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    f->glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
}

// Draws a plan into the framebuffer bound on entry (through the multisample target when the plan
// asks for samples), restores that binding, lets each cache drop what went unused and publishes
// the statistics. For a particle frame the geometry, texts and statistics come from
// geometrySource, and only the particles from the plan itself.
void GLRenderer::drawFrame(const FramePlan& plan) {
    Impl& d = *impl_;
    if (!d.ready || plan.width <= 0 || plan.height <= 0) return;
    auto t0 = std::chrono::steady_clock::now();
    auto* f = d.f;
    const int w = plan.width, h = plan.height;
    const FramePlan& geometry = plan.geometrySource ? *plan.geometrySource : plan;
    FrameStatistics stats = geometry.statistics;

    // The binding on entry is the caller's target, which the frame is drawn into or resolved into.
    GLint target = 0;
    f->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    GLuint drawTarget = static_cast<GLuint>(target);
    if (plan.samples > 1) {
        d.ensureMultisampleTarget(w, h, plan.samples);
        drawTarget = d.msaaFbo;
    }
    f->glBindFramebuffer(GL_FRAMEBUFFER, drawTarget);
    f->glViewport(0, 0, w, h);

    // A frame whose geometry is that of the frame before (only particles move) is composed over
    // a copy of that geometry's picture: the copy is made the first time and reused after.
    const bool atRest = plan.cachingEnabled && !d.cache.unusable && geometry.hasView && !plan.particles.empty() &&
                        (plan.geometrySource || (d.drewGeometry && geometry.geometryKey == d.lastDrawnGeometryKey));
    // Reuse is considered only with caching allowed and possible, a view and particles, and either
    // a particle frame or a key equal to the geometry drawn last; the stored copy is used only if
    // its key, size and samples all match.
    if (atRest && d.cache.holds && d.cache.key == geometry.geometryKey && d.cache.width == w && d.cache.height == h &&
        d.cache.samples == plan.samples) {
        d.copyFramebuffer(d.cache.fbo, drawTarget, w, h);
        f->glBindFramebuffer(GL_FRAMEBUFFER, drawTarget);
        stats.geometryReused = true;
    } else {
        Color bg = geometry.background;
        f->glClearColor(bg.r, bg.g, bg.b, bg.a);
        // glClear writes depth only while the depth mask is on, so it is turned on first.
        f->glDepthMask(GL_TRUE);
        f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (geometry.hasView) d.drawGeometry(geometry, stats);
        if (atRest && d.ensureCacheTarget(w, h, plan.samples)) {
            // Pending errors are drained so the check after the copy sees only the copy's own; a
            // failed copy marks the cache unusable for good.
            while (f->glGetError() != GL_NO_ERROR) {
            }
            d.copyFramebuffer(drawTarget, d.cache.fbo, w, h);
            d.cache.holds = f->glGetError() == GL_NO_ERROR;
            d.cache.unusable = !d.cache.holds;
            d.cache.key = geometry.geometryKey;
            f->glBindFramebuffer(GL_FRAMEBUFFER, drawTarget);
        }
    }
    // Recorded whether or not a copy was made, so the next frame with the same key can start
    // caching.
    d.lastDrawnGeometryKey = geometry.geometryKey;
    d.drewGeometry = true;
    // Particles use the geometry plan's camera; texts are drawn last, over them.
    if (plan.hasView) d.drawParticles(plan, geometry, stats);
    if (geometry.hasView && d.texts) d.texts->draw(geometry.texts, w, h, geometry.textScale);

    if (plan.samples > 1) {
        f->glBindFramebuffer(GL_READ_FRAMEBUFFER, d.msaaFbo);
        f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
        // Only colour is resolved into the caller's target.
        f->glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    f->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    // Each cache's collect runs once per drawn frame, the unit in which BatchCache counts
    // keptFrames.
    d.meshes->collect();
    d.textures->collect();
    d.batches->collect();
    d.sprites->collect();
    stats.frameSeconds = secondsSince(t0);
    std::lock_guard lock(d.mutex);
    d.stats = stats;
}

void GLRenderer::Impl::bindTexture(int unit, const MaterialProperty& p, bool srgb) {
    ImagePtr image = p.image();
    if (!image) return;  // the program does not sample this unit
    // The unit must be active before a first use uploads the texture: the upload binds it, and
    // on another unit it would replace what that unit shows for this frame.
    f->glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    // textures->get may upload, which is why the unit was activated first; without a texture
    // nothing is bound here.
    GLuint tex = textures->get(image, srgb);
    if (!tex) return;
    f->glBindTexture(GL_TEXTURE_2D, tex);
    // Wrap modes and anisotropy are set at every bind because one texture may serve materials that
    // want different ones.
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapOf(p.wrapS));
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapOf(p.wrapT));
    // The material's anisotropy is clamped between 1 and the GL's maximum: 16 with a maximum of 8
    // becomes 8.
    if (maxAnisotropy > 1) f->glTexParameterf(GL_TEXTURE_2D, glTextureMaxAnisotropy, std::clamp(p.maxAnisotropy, 1.0f, maxAnisotropy));
}

// Draws plan.draws in order into the bound target: uploads the instance data once, sets shared
// state, then for each draw gets its GL mesh, batch or sprite (skipping the draw when the cache
// yields none), picks the mesh program for the material, sets material uniforms and textures,
// points the instance attributes at the draw's first instance and draws. Counts draw calls and
// triangles into stats and restores blending, depth mask, polygon mode and vertex array at the
// end.
void GLRenderer::Impl::drawGeometry(const FramePlan& plan, FrameStatistics& stats) {
    f->glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    f->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan.instanceData.size() * sizeof(float)), plan.instanceData.data(),
                    GL_STREAM_DRAW);

    f->glEnable(GL_DEPTH_TEST);
    f->glDepthFunc(GL_LEQUAL);
    f->glEnable(GL_BLEND);
    // Colour blends by source alpha; destination alpha accumulates coverage as the source alpha
    // plus the rest of what was there.
    f->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    f->glFrontFace(GL_CCW);
    f->glPolygonMode(GL_FRONT_AND_BACK, plan.wireframe ? GL_LINE : GL_FILL);

    // A new serial makes each program take this pass's camera and light uniforms on its first use.
    ++frameSerial;
    auto prepare = [&](Program& prog) {
        if (prog.frame == frameSerial) return;
        prog.frame = frameSerial;
        f->glUseProgram(prog.id);
        f->glUniformMatrix4fv(prog["uViewProjection"], 1, GL_FALSE, plan.viewProjection.m.data());
        f->glUniform3f(prog["uEye"], plan.eye.x, plan.eye.y, plan.eye.z);
        f->glUniform1i(prog["uLightCount"], plan.lightCount);
        if (plan.lightCount) {
            f->glUniform3fv(prog["uLightDirection"], plan.lightCount, &plan.lightDirection[0].x);
            f->glUniform3fv(prog["uLightColor"], plan.lightCount, &plan.lightColor[0].x);
        }
        f->glUniform3f(prog["uAmbient"], plan.ambient.x, plan.ambient.y, plan.ambient.z);
        f->glUniform1i(prog["uWireframe"], plan.wireframe);
    };

    stats.drawCalls = 0;
    stats.triangles = 0;
    GLuint currentProgram = 0;
    for (const FramePlan::Draw& dr : plan.draws) {
        const gl::StaticBatch* batch = nullptr;
        const gl::GpuMesh* gpuMesh = nullptr;
        const gl::GpuSprite* sprite = nullptr;
        // A sprite is recognised by its detail before the batch check, and draws six indices (two
        // triangles) from the sprite cache's buffers and textures.
        if (dr.detail == Detail::sprite) {
            sprite = sprites->get(dr.geometry, dr.material->diffuse, instanceBuffer);
            if (!sprite) continue;
        } else if (dr.kind == FramePlan::Kind::batch) {
            const FramePlan::Batch& b = plan.batches[dr.batch];
            batch = batches->get(b.key, b.items, instanceBuffer);
            if (!batch) continue;
        } else {
            gpuMesh = meshes->get(dr.geometry, instanceBuffer, dr.detail == Detail::simplified, dr.detail == Detail::facing);
            if (!gpuMesh) continue;
        }
        GLuint indexBuffer = 0;
        GLsizei count = 0;
        if (sprite) {
            indexBuffer = sprite->indexBuffer, count = 6;
        } else if (batch) {
            indexBuffer = batch->indexBuffer, count = batch->indexCount;
        } else if (dr.detail == Detail::simplified && gpuMesh->lodIndexCount) {
            // A simplified draw uses the full index buffer when the mesh has no simplified
            // indices.
            indexBuffer = gpuMesh->lodIndexBuffer, count = gpuMesh->lodIndexCount;
        } else if (dr.detail == Detail::facing) {
            // Nothing of a mesh without eye-facing triangles can face the eye.
            if (!gpuMesh->facingIndexCount) continue;
            indexBuffer = gpuMesh->facingIndexBuffer, count = gpuMesh->facingIndexCount;
        } else {
            indexBuffer = gpuMesh->indexBuffer, count = gpuMesh->indexCount;
        }

        const Material& m = *dr.material;
        // The key follows the material and the kind of draw; a key that does not compile skips the
        // draw.
        Program* found = meshProgram(meshProgramKey(m, batch != nullptr, sprite != nullptr));
        if (!found) continue;
        Program& program = *found;
        prepare(program);
        // prepare binds a program on its first use in the pass; this bind covers programs prepared
        // earlier in the pass.
        if (currentProgram != program.id) f->glUseProgram(currentProgram = program.id);
        // A colour property gives its linearised colour; an image gives white, so the texture
        // alone sets the colour; neither gives the fallback.
        auto colorOf = [](const MaterialProperty& p, Color fallback) {
            if (const Color* c = p.color()) return linear(*c);
            return p.image() ? Color::white() : fallback;
        };
        Color diffuse = colorOf(m.diffuse, Color::clear());
        float di = m.diffuse.intensity;
        f->glUniform4f(program["uDiffuse"], diffuse.r * di, diffuse.g * di, diffuse.b * di, diffuse.a);
        Color specular = colorOf(m.specular, Color::clear());
        float si = m.specular.intensity;
        f->glUniform4f(program["uSpecular"], specular.r * si, specular.g * si, specular.b * si, specular.a);
        Color emission = colorOf(m.emission, Color::black());
        // Empty emission gives black; otherwise the intensity is scaled by the colour's alpha, so
        // alpha 0.5 at intensity 2 gives 1.
        float ei = m.emission.isEmpty() ? 0.0f : m.emission.intensity * emission.a;
        f->glUniform3f(program["uEmission"], emission.r * ei, emission.g * ei, emission.b * ei);
        f->glUniform1f(program["uShininess"], m.shininess);
        f->glUniform1f(program["uTransparency"], m.transparency);
        f->glUniform1f(program["uNormalIntensity"], m.normal.intensity);
        if (const Daylight& d = m.daylight; d.enabled) {
            const Vector3 toward = normalize(d.towardSun);
            f->glUniform3f(program["uTowardSun"], toward.x, toward.y, toward.z);
            f->glUniform3f(program["uSunColor"], d.sunStrength, d.sunStrength, d.sunStrength);
            // The twilight width is kept above zero.
            f->glUniform1f(program["uTwilightWidth"], std::max(d.twilightWidth, 1e-4f));
            f->glUniform1f(program["uTwilightGlow"], d.twilightGlow);
            f->glUniform1f(program["uNightLevel"], d.nightLevel);
            const Color line = linear(d.terminatorColor);
            // Colour channels are linearised; alpha passes as given.
            f->glUniform4f(program["uTerminator"], line.r, line.g, line.b, d.terminatorColor.a);
        }
        if (batch) {
            // A batch samples its members' images as layers of the array on unit 3, wrapped as the
            // shared material's diffuse property says.
            f->glActiveTexture(GL_TEXTURE3);
            f->glBindTexture(GL_TEXTURE_2D_ARRAY, batch->textureArray);
            f->glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, wrapOf(m.diffuse.wrapS));
            f->glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, wrapOf(m.diffuse.wrapT));
        } else if (sprite) {
            // A sprite binds its normal picture to unit 2 and its colour picture to unit 0,
            // leaving unit 0 active.
            f->glActiveTexture(GL_TEXTURE2);
            f->glBindTexture(GL_TEXTURE_2D, sprite->normalTexture);
            f->glActiveTexture(GL_TEXTURE0);
            f->glBindTexture(GL_TEXTURE_2D, sprite->texture);
        } else {
            bindTexture(0, m.diffuse, true);
        }
        // Specular and normal maps bind only when the material has an image; the normal map is not
        // sRGB-decoded, since it holds directions.
        bindTexture(1, m.specular, true);
        bindTexture(2, m.normal, false);
        if (m.doubleSided) f->glDisable(GL_CULL_FACE);
        else f->glEnable(GL_CULL_FACE), f->glCullFace(GL_BACK);
        if (m.readsFromDepthBuffer) f->glEnable(GL_DEPTH_TEST);
        else f->glDisable(GL_DEPTH_TEST);
        // Transparent draws never write depth, so what lies behind them still blends in; opaque
        // ones write depth only if the material allows it.
        f->glDepthMask(m.writesToDepthBuffer && !dr.transparent ? GL_TRUE : GL_FALSE);

        // Instance attributes are pointed at this draw's first instance: with firstInstance 3 the
        // model matrix starts at 3 × 25 × 4 = 300 bytes, its four columns 16 bytes apart, and the
        // normal matrix at +64 in three 12-byte columns.
        f->glBindVertexArray(sprite ? sprite->vao : batch ? batch->vao : gpuMesh->vao);
        f->glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const GLsizei stride = instanceFloats * sizeof(float);
        std::size_t base = dr.firstInstance * instanceFloats * sizeof(float);
        for (GLuint c = 0; c < 4; ++c)
            f->glVertexAttribPointer(gl::attrModel + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + c * 16));
        for (GLuint c = 0; c < 3; ++c)
            f->glVertexAttribPointer(gl::attrNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 64 + c * 12));
        f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        const std::vector<bool>* visibleMembers = batch ? &plan.batches[dr.batch].visible : nullptr;
        // A partially culled batch draws only the index ranges of its visible members; this needs
        // one flag per member of the GL batch, otherwise the whole batch is drawn.
        if (visibleMembers && !visibleMembers->empty() && visibleMembers->size() == batch->members.size()) {
            // The index ranges of the members left after culling, in one call.
            std::vector<GLsizei> counts;
            std::vector<const void*> offsets;
            for (std::size_t i = 0; i < batch->members.size(); ++i) {
                // Members with no indices are skipped; offsets are in bytes of 32-bit indices.
                if (!(*visibleMembers)[i] || !batch->members[i].second) continue;
                counts.push_back(batch->members[i].second);
                offsets.push_back(reinterpret_cast<const void*>(std::uintptr_t(batch->members[i].first) * sizeof(std::uint32_t)));
                stats.triangles += batch->members[i].second / 3;
            }
            // When every range is empty no call is made, yet the draw is still counted.
            if (!counts.empty())
                f->glMultiDrawElements(GL_TRIANGLES, counts.data(), GL_UNSIGNED_INT, offsets.data(), static_cast<GLsizei>(counts.size()));
        } else {
            f->glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(dr.instanceCount));
            // Triangles are indices over three, times the instance count.
            stats.triangles += static_cast<long long>(count / 3) * static_cast<long long>(dr.instanceCount);
        }
        ++stats.drawCalls;
    }
    // Restores defaults for the passes that follow and for the next frame's clear.
    f->glBindVertexArray(0);
    f->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    f->glDepthMask(GL_TRUE);
    f->glDisable(GL_BLEND);
}

// Draws each system's points, then its quads, over the geometry with view's camera, testing depth
// without writing it, so particles hide behind geometry but not behind each other. Both programs
// get their frame uniforms once, before the loop.
void GLRenderer::Impl::drawParticles(const FramePlan& plan, const FramePlan& view, FrameStatistics& stats) {
    if (plan.particles.empty()) return;
    f->glEnable(GL_BLEND);
    f->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    f->glDisable(GL_CULL_FACE);
    f->glEnable(GL_DEPTH_TEST);
    f->glDepthFunc(GL_LEQUAL);
    f->glDepthMask(GL_FALSE);
    f->glEnable(GL_PROGRAM_POINT_SIZE);
    const double aspect = view.height > 0 ? static_cast<double>(view.width) / view.height : 1.0;
    f->glUseProgram(particlePoints.id);
    f->glUniformMatrix4fv(particlePoints["uViewProjection"], 1, GL_FALSE, view.viewProjection.m.data());
    // The same pixels-per-unit prepareParticles used to choose points, so its size estimate
    // matches what the point program draws.
    f->glUniform1f(particlePoints["uPixelsPerUnit"], view.camera.projectionTransform(aspect)[5] * 0.5f * static_cast<float>(view.height));
    f->glUniform2f(particlePoints["uViewport"], static_cast<float>(view.width), static_cast<float>(view.height));
    f->glUniform1i(particlePoints["uImage"], 0);
    f->glUseProgram(particles.id);
    f->glUniformMatrix4fv(particles["uViewProjection"], 1, GL_FALSE, view.viewProjection.m.data());
    // Quads are spread along the camera's right and up axes, so they face the view.
    f->glUniform3f(particles["uRight"], view.right.x, view.right.y, view.right.z);
    f->glUniform3f(particles["uUp"], view.up.x, view.up.y, view.up.z);
    f->glUniform1i(particles["uImage"], 0);
    for (const FramePlan::Particles& system : plan.particles) {
        ImagePtr image = system.image;
        if (!image && !system.imageName.empty()) {
            // A name is looked up once with the extensions png, jpg or none; a failure is
            // remembered as null and warned about once.
            auto [it, inserted] = particleImages.try_emplace(system.imageName);
            if (inserted) {
                auto path = platform::ResourceDirectory::main().findAny(system.imageName, {"png", "jpg", ""});
                it->second = path ? loadImageFile(QString::fromStdString(path->string())) : nullptr;
                if (!it->second) std::cerr << "Particle image \"" << system.imageName << "\" not found\n";
            }
            image = it->second;
        }
        f->glActiveTexture(GL_TEXTURE0);
        // Particles always sample unit 0; uHasImage tells each program whether a texture was bound
        // there.
        GLuint tex = image ? textures->get(image, false) : 0;
        if (tex) {
            f->glBindTexture(GL_TEXTURE_2D, tex);
            f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        // Points first, then quads, each refilling the shared particle buffer that both vertex
        // arrays read.
        for (bool points : {true, false}) {
            const std::vector<float>& data = points ? system.points : system.quads;
            if (data.empty()) continue;
            Program& program = points ? particlePoints : particles;
            f->glUseProgram(program.id);
            f->glUniform1i(program["uHasImage"], tex != 0);
            f->glBindVertexArray(points ? particlePointVao : particleVao);
            f->glBindBuffer(GL_ARRAY_BUFFER, particleInstances);
            f->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
            auto count = static_cast<GLsizei>(data.size() / 8);
            if (points) f->glDrawArrays(GL_POINTS, 0, count);
            else f->glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
            ++stats.drawCalls;
            // Each particle counts as two triangles, points included.
            stats.triangles += 2 * static_cast<long long>(count);
        }
    }
    f->glBindVertexArray(0);
    // Program point size is switched off again, and depth writes and blending are left as the
    // geometry pass expects.
    f->glDisable(GL_PROGRAM_POINT_SIZE);
    f->glDepthMask(GL_TRUE);
    f->glDisable(GL_BLEND);
}

}  // namespace scene
