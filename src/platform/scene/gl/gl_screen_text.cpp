/*
 * Renders short screen-space labels with OpenGL. ScreenTextFonts builds two fonts lazily and
 * measures strings in view points, and ScreenTextPainter paints each distinct text, style and
 * scale once with QPainter into an outlined, premultiplied image, uploads it as a texture, and
 * draws it as a screen quad. The painter needs its context current throughout: initialize()
 * compiles the program and makes the empty vertex array, draw() uses them with the texture cache
 * each frame, and release() deletes everything. Cached textures are keyed by text, style and scale
 * in sixty-fourths, and they are evicted by the frame in which they were last drawn.
 */
#include "platform/scene/gl/gl_screen_text.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace scene::gl {

namespace {

// No vertex buffer is needed. gl_VertexID 0 to 3 gives the corners (0,0), (1,0), (0,1), (1,1),
// which as a triangle strip cover the rectangle. Because uRect holds the top y before the bottom
// y, v = 0 falls on the top edge, matching the image rows uploaded top first.
const char* const vertexShader = R"(#version 330 core
uniform vec4 uRect;  // left, top, right, bottom in normalised device coordinates
out vec2 vUv;
void main() {
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    vUv = corner;
    gl_Position = vec4(mix(uRect.x, uRect.z, corner.x), mix(uRect.y, uRect.w, corner.y), 0.0, 1.0);
}
)";

// Multiplying the whole premultiplied texel by the opacity fades colour and alpha together, as the
// GL_ONE, GL_ONE_MINUS_SRC_ALPHA blending in draw() expects.
const char* const fragmentShader = R"(#version 330 core
uniform sampler2D uImage;
uniform float uOpacity;
in vec2 vUv;
out vec4 fragColor;
void main() {
    fragColor = texture(uImage, vUv) * uOpacity;  // premultiplied, already in display colours
}
)";

// Returns the compiled shader name. If compilation fails, it deletes the shader, returns 0, and
// writes the log (at most 1023 characters) into *error when error is not null.
GLuint compileStage(QOpenGLFunctions_3_3_Core* f, GLenum type, const char* source, std::string* error) {
    GLuint shader = f->glCreateShader(type);
    f->glShaderSource(shader, 1, &source, nullptr);
    f->glCompileShader(shader);
    GLint ok = 0;
    f->glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        f->glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        if (error) *error = std::string("screen text shader: ") + log;
        f->glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

void ScreenTextFonts::make() const {
    // Uses a default QFont when the application object is missing or is not a QGuiApplication.
    QFont base = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::font() : QFont();
    // Pixel sizes, so measures do not depend on a paint device's resolution.
    double pixels = base.pixelSize() > 0 ? base.pixelSize() : base.pointSizeF() * 96.0 / 72.0;
    // The negated comparison also catches NaN. For example, a 10-point font gives 10 × 96 / 72 ≈
    // 13.3 pixels, which is inside the 11 to 24 clamp, so regular is 13 px and emphasis is
    // lround(13.33 × 1.15) = 15 px.
    if (!(pixels > 0)) pixels = 13;
    pixels = std::clamp(pixels, 11.0, 24.0);
    regular_ = base;
    regular_.setPixelSize(int(std::lround(pixels)));
    regular_.setWeight(QFont::DemiBold);
    emphasis_ = base;
    emphasis_.setPixelSize(int(std::lround(pixels * 1.15)));
    emphasis_.setWeight(QFont::Bold);
}

QFont ScreenTextFonts::font(ScreenTextStyle style, double devicePixelRatio) const {
    // call_once makes the fonts exactly once, even when several threads call font() or measure()
    // together. make() writes the mutable members, which lets font() stay const.
    std::call_once(made_, [this] { make(); });
    QFont f = style == ScreenTextStyle::emphasis ? emphasis_ : regular_;
    // Converts view-point pixels to device pixels, never below 1. For example, 13 px at ratio 1.5
    // gives lround(19.5) = 20.
    f.setPixelSize(std::max(1, int(std::lround(f.pixelSize() * devicePixelRatio))));
    return f;
}

// Measures at ratio 1, so the result is in view points. The outline is added on each side and the
// total rounded up: a string 40.3 wide and 15.2 high gives 45 × 20.
Size ScreenTextFonts::measure(const std::string& text, ScreenTextStyle style) const {
    const QFontMetricsF metrics(font(style, 1));
    const double width = metrics.horizontalAdvance(QString::fromStdString(text));
    return {std::ceil(width + 2 * outline), std::ceil(metrics.height() + 2 * outline)};
}

ScreenTextPainter::ScreenTextPainter(QOpenGLFunctions_3_3_Core* f, const ScreenTextFonts& fonts) : f_(f), fonts_(fonts) {}

ScreenTextPainter::~ScreenTextPainter() = default;

// Must run with the context current, before draw(). On failure program_ stays 0, so draw() returns
// at once. The fragment stage is compiled only if the vertex stage succeeded, so error reports the
// first failure.
bool ScreenTextPainter::initialize(std::string* error) {
    GLuint vs = compileStage(f_, GL_VERTEX_SHADER, vertexShader, error);
    GLuint fs = vs ? compileStage(f_, GL_FRAGMENT_SHADER, fragmentShader, error) : 0;
    if (!vs || !fs) {
        if (vs) f_->glDeleteShader(vs);
        return false;
    }
    program_ = f_->glCreateProgram();
    f_->glAttachShader(program_, vs);
    f_->glAttachShader(program_, fs);
    f_->glLinkProgram(program_);
    // Deleting attached shaders only flags them; GL frees them together with the program.
    f_->glDeleteShader(vs);
    f_->glDeleteShader(fs);
    GLint ok = 0;
    f_->glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (error) *error = "screen text program does not link";
        f_->glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    uRect_ = f_->glGetUniformLocation(program_, "uRect");
    uOpacity_ = f_->glGetUniformLocation(program_, "uOpacity");
    uImage_ = f_->glGetUniformLocation(program_, "uImage");
    f_->glGenVertexArrays(1, &vao_);  // the corners come from gl_VertexID
    return true;
}

// Needs the same context current. It zeroes program_ and vao_, so a later draw() returns early and
// a second call deletes nothing.
void ScreenTextPainter::release() {
    for (auto& [key, entry] : textures_) f_->glDeleteTextures(1, &entry.texture);
    textures_.clear();
    if (program_) f_->glDeleteProgram(program_);
    if (vao_) f_->glDeleteVertexArrays(1, &vao_);
    program_ = vao_ = 0;
}

const ScreenTextPainter::Entry* ScreenTextPainter::texture(const ScreenText& text, double scale) {
    // The scale is rounded to sixty-fourths so that close ratios share a texture: 1.5 and 1.505
    // both give 96.
    const Key key{text.text, int(text.style), int(std::lround(scale * 64))};
    auto found = textures_.find(key);
    if (found != textures_.end()) {
        found->second.lastFrame = frame_;
        return &found->second;
    }
    const QString string = QString::fromStdString(text.text);
    const QFont font = fonts_.font(text.style, scale);
    const QFontMetricsF metrics(font);
    // The outline padding lies on every side. The stroke is twice as wide as the pad, so the half
    // of it outside the glyph edges exactly fills the padding.
    const double pad = ScreenTextFonts::outline * scale;
    const int width = std::max(1, int(std::ceil(metrics.horizontalAdvance(string) + 2 * pad)));
    const int height = std::max(1, int(std::ceil(metrics.height() + 2 * pad)));
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The baseline sits pad + ascent below the top, so ascenders begin right under the
        // padding.
        path.addText(QPointF(pad, pad + metrics.ascent()), font, string);
        painter.strokePath(path, QPen(QColor(12, 10, 8, 215), 2 * pad, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Filling after stroking paints the letters over the inner half of the outline stroke.
        painter.fillPath(path, text.style == ScreenTextStyle::emphasis ? QColor(255, 236, 200) : QColor(250, 250, 246));
    }
    Entry entry;
    entry.width = width;
    entry.height = height;
    entry.lastFrame = frame_;
    f_->glGenTextures(1, &entry.texture);
    f_->glActiveTexture(GL_TEXTURE0);
    f_->glBindTexture(GL_TEXTURE_2D, entry.texture);
    f_->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows top first: the quad's v = 0 is its top.
    f_->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.constBits());
    f_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    f_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    f_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    f_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Once the cache holds keptTextures entries, the half with the smallest lastFrame is deleted
    // before the new entry is added; with 400 entries, the 200 oldest go. Pairs sort by frame
    // first and then by key, so ties are broken by key.
    if (textures_.size() >= keptTextures) {
        // Forget those unused the longest.
        std::vector<std::pair<std::uint64_t, Key>> ages;
        for (const auto& [k, e] : textures_) ages.emplace_back(e.lastFrame, k);
        std::sort(ages.begin(), ages.end());
        for (std::size_t i = 0; i < ages.size() / 2; ++i) {
            auto it = textures_.find(ages[i].second);
            f_->glDeleteTextures(1, &it->second.texture);
            textures_.erase(it);
        }
    }
    // The pointer stays valid until an eviction or release(), because std::map nodes do not move
    // when others are inserted.
    return &textures_.emplace(key, entry).first->second;
}

void ScreenTextPainter::draw(const std::vector<ScreenText>& texts, int w, int h, double scale) {
    // Without texts, a program or a viewport, nothing is drawn and frame_ does not advance.
    if (texts.empty() || !program_ || w <= 0 || h <= 0) return;
    // Textures fetched during this call get the new frame_ as lastFrame, so they survive evictions
    // longest.
    ++frame_;
    // Labels overlay everything, so the depth test, depth writes and culling are off. Afterwards
    // blending is turned off and the depth test and writes are turned back on, whatever their
    // earlier state was; culling stays off.
    f_->glDisable(GL_DEPTH_TEST);
    f_->glDisable(GL_CULL_FACE);
    f_->glDepthMask(GL_FALSE);
    f_->glEnable(GL_BLEND);
    f_->glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    f_->glUseProgram(program_);
    f_->glUniform1i(uImage_, 0);
    f_->glBindVertexArray(vao_);
    for (const ScreenText& text : texts) {
        if (!text.drawn || !(text.opacity > 0) || text.text.empty()) continue;
        const Entry* entry = texture(text, scale);
        if (!entry) continue;
        // Whole device pixels, so the letters stay sharp.
        const double left = std::round(text.origin.x * scale), top = std::round(text.origin.y * scale);
        const double right = left + entry->width, bottom = top + entry->height;
        f_->glUniform4f(uRect_, float(2 * left / w - 1), float(1 - 2 * top / h), float(2 * right / w - 1),
                        float(1 - 2 * bottom / h));
        f_->glUniform1f(uOpacity_, std::clamp(text.opacity, 0.0f, 1.0f));
        f_->glActiveTexture(GL_TEXTURE0);
        f_->glBindTexture(GL_TEXTURE_2D, entry->texture);
        f_->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    f_->glBindVertexArray(0);
    f_->glDisable(GL_BLEND);
    f_->glDepthMask(GL_TRUE);
    f_->glEnable(GL_DEPTH_TEST);
}

}  // namespace scene::gl
