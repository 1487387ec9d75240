#pragma once
// Drawing the texts of screen_text.h: each text is painted once into a picture (light letters
// in a dark outline) and kept as a texture while it is used; a frame draws each as a quad over
// the finished picture. Measuring uses the same fonts, so a layout's boxes are what is drawn.

#include <QFont>
#include <QOpenGLFunctions_3_3_Core>

#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "platform/scene/screen_text.h"

namespace scene::gl {

// Fonts and measures; from any thread.
class ScreenTextFonts {
public:
    // The fonts are made on first use, from the application's font when there is an
    // application (a renderer may be made before one).
    QFont font(ScreenTextStyle style, double devicePixelRatio) const;
    Size measure(const std::string& text, ScreenTextStyle style) const;
    static constexpr double outline = 2;  // view points of dark outline around the letters

private:
    void make() const;
    mutable std::once_flag made_;
    mutable QFont regular_, emphasis_;
};

class ScreenTextPainter {
public:
    ScreenTextPainter(QOpenGLFunctions_3_3_Core* f, const ScreenTextFonts& fonts);
    ~ScreenTextPainter();  // forgets the GL objects; release() deletes them (needs the context)
    bool initialize(std::string* error);
    void release();

    // Draws over the bound framebuffer (w × h device pixels, `scale` device pixels a view point).
    void draw(const std::vector<ScreenText>& texts, int w, int h, double scale);

private:
    struct Entry {
        GLuint texture = 0;
        int width = 0, height = 0;
        std::uint64_t lastFrame = 0;
    };
    using Key = std::tuple<std::string, int, int>;  // text, style, scale in 1/64
    const Entry* texture(const ScreenText& text, double scale);

    QOpenGLFunctions_3_3_Core* f_;
    const ScreenTextFonts& fonts_;
    GLuint program_ = 0, vao_ = 0;
    GLint uRect_ = -1, uOpacity_ = -1, uImage_ = -1;
    std::map<Key, Entry> textures_;
    std::uint64_t frame_ = 0;
    static constexpr std::size_t keptTextures = 400;
};

}  // namespace scene::gl
