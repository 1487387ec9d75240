/*
 * Answers the emptiness, transparency and opacity queries on material properties and materials,
 * and sets the default white diffuse and black specular.
 */
#include "platform/scene/material.h"

namespace scene {

bool MaterialProperty::isEmpty() const {
    if (std::holds_alternative<std::monostate>(contents)) return true;
    // An image slot holding a null pointer counts as empty, like no contents at all.
    if (auto* image = std::get_if<ImagePtr>(&contents)) return *image == nullptr;
    return false;
}

ImagePtr MaterialProperty::image() const {
    auto* image = std::get_if<ImagePtr>(&contents);
    return image ? *image : nullptr;
}

Material::Material() {
    diffuse.setColor(Color::white());
    specular.setColor(Color::black());
}

bool Material::isTransparent() const {
    // Only a diffuse colour's alpha counts here; a diffuse image with transparent pixels leaves
    // the material not transparent.
    if (transparency < 1) return true;
    if (const Color* c = diffuse.color()) return c->a < 1;
    return false;
}

}  // namespace scene

namespace scene {

bool Material::isSolid() const {
    if (isTransparent()) return false;
    // Transparent image pixels are caught here instead; an empty diffuse slot counts as solid.
    if (ImagePtr image = diffuse.image()) return !image->hasTransparentPixels();
    return true;
}

}  // namespace scene
