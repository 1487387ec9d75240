/*
 * Reads how a preview should shade a mesh. boundMaterial finds the nearest material:binding up the
 * prim's ancestry. resolve follows an input's connections to the shader output or authored value
 * behind it, with a hop limit. readMaterial uses resolve to read a UsdPreviewSurface: its diffuse
 * colour, either constant or from a UsdUVTexture, plus emission, opacity and roughness.
 * packagePath turns a texture's asset path into a normalised path that stays inside the package.
 */
#include "platform/usd/usd_shading.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace usd {
namespace {

// Connections may pass through node graphs and material interface inputs, but never forever.
constexpr int kMaxConnectionHops = 16;

// Where a chain ended: prim and property name it; value is set only when it ends in an authored
// attribute, and all fields stay empty when it cannot be followed.
struct Source {
    const Prim* prim = nullptr;
    std::string property;
    const Attribute* value = nullptr;  // an authored value, when the chain ends in one
};

// "/A/B.outputs:rgb" → the prim /A/B and its property "outputs:rgb".
std::optional<std::pair<const Prim*, std::string>> connectionTarget(const Stage& stage, const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // The dot is sought after the last slash, so the split falls in the final element:
    // "/A/B.outputs:rgb" splits at 4 into "/A/B" and "outputs:rgb".
    const std::size_t dot = path.find('.', slash == std::string::npos ? 0 : slash);
    if (dot == std::string::npos) return std::nullopt;
    const Prim* prim = stage.prim(std::string_view(path).substr(0, dot));
    if (!prim) return std::nullopt;
    return std::make_pair(prim, path.substr(dot + 1));
}

std::string shaderId(const Prim& prim) {
    // Empty for a prim that is not a Shader or has no info:id.
    if (prim.typeName != "Shader") return {};
    const Attribute* id = prim.attribute("info:id");
    return id && !id->texts.empty() ? id->texts[0] : std::string();
}

// Where the property's value comes from: its own value, or the shader output (or value) at the
// end of its connections.
Source resolve(const Stage& stage, const Prim& prim, const std::string& property, int hops = 0) {
    // Allows up to 16 forwarding hops; a cycle ends here as unresolved instead of recursing
    // forever.
    if (hops > kMaxConnectionHops) return {};
    // A connection wins over a value authored on the same property, and only the first target is
    // followed.
    if (const auto* targets = prim.connections(property); targets && !targets->empty()) {
        const auto target = connectionTarget(stage, targets->front());
        if (!target) return {};
        // A shader output ends the chain with no value. Anything else, such as a node graph or
        // material input, is followed further.
        if (target->first->typeName == "Shader" && target->second.starts_with("outputs:"))
            return {target->first, target->second, nullptr};
        return resolve(stage, *target->first, target->second, hops + 1);
    }
    if (const Attribute* a = prim.attribute(property)) return {&prim, property, a};
    return {};
}

std::optional<LinearColor> colorValue(const Attribute* a, std::size_t components = 3) {
    // Needs at least `components` numbers but reads only the first three; a four-number texture
    // fallback gives its RGB, and its alpha is ignored.
    if (!a || a->isArray || a->numbers.size() < components) return std::nullopt;
    for (std::size_t i = 0; i < 3; ++i)
        if (!std::isfinite(a->numbers[i])) return std::nullopt;
    return LinearColor{float(a->numbers[0]), float(a->numbers[1]), float(a->numbers[2])};
}

std::optional<float> floatValue(const Attribute* a) {
    // Exactly one finite number; an array or tuple gives none.
    if (!a || a->isArray || a->numbers.size() != 1 || !std::isfinite(a->numbers[0])) return std::nullopt;
    return float(a->numbers[0]);
}

std::optional<std::string> textValue(const Attribute* a) {
    if (!a || a->isArray || a->texts.empty()) return std::nullopt;
    return a->texts[0];
}

TextureWrap wrapMode(const Stage& stage, const Prim& texture, const std::string& input) {
    const std::optional<std::string> mode = textValue(resolve(stage, texture, input).value);
    if (mode == "mirror") return TextureWrap::mirror;
    // "black" is shown as clamp, and an unset or unknown mode falls back to repeat.
    if (mode == "clamp" || mode == "black") return TextureWrap::clamp;
    return TextureWrap::repeat;
}

const Prim* surfaceShader(const Stage& stage, const Prim& material) {
    const Source surface = resolve(stage, material, "outputs:surface");
    // Prefers the shader that outputs:surface connects to when it is a preview surface. Otherwise
    // the first child Shader with that id is used.
    if (surface.prim && shaderId(*surface.prim) == "UsdPreviewSurface") return surface.prim;
    for (std::size_t child : material.children)
        if (shaderId(stage.prims[child]) == "UsdPreviewSurface") return &stage.prims[child];
    return nullptr;
}

}  // namespace

const Prim* boundMaterial(const Stage& stage, const Prim& prim) {
    // The nearest ancestor with a binding decides. An empty binding, or one whose target is not a
    // Material, gives null instead of looking further up.
    for (const Prim* p = &prim; p; p = p->parent ? &stage.prims[*p->parent] : nullptr) {
        const Relationship* binding = p->relationship("material:binding");
        if (!binding) continue;
        if (binding->targets.empty()) return nullptr;
        const Prim* material = stage.prim(binding->targets.front());
        return material && material->typeName == "Material" ? material : nullptr;
    }
    return nullptr;
}

ModelMaterial readMaterial(const Stage& stage, const Prim& material, std::string_view layerDirectory) {
    ModelMaterial out;
    out.path = material.path.text();
    const Prim* shader = surfaceShader(stage, material);
    // Without a preview surface, the material keeps its path and all the defaults.
    if (!shader) return out;

    const Source diffuse = resolve(stage, *shader, "inputs:diffuseColor");
    // A constant colour wins. The texture is read only when the input resolves to a UsdUVTexture.
    if (const auto color = colorValue(diffuse.value)) {
        out.diffuseColor = *color;
    } else if (diffuse.prim && shaderId(*diffuse.prim) == "UsdUVTexture") {
        const Prim& texture = *diffuse.prim;
        if (const auto file = textValue(resolve(stage, texture, "inputs:file").value))
            out.diffuseTexture = packagePath(*file, layerDirectory);
        // Without the texture the preview shows the texture's fallback colour.
        if (const auto fallback = colorValue(resolve(stage, texture, "inputs:fallback").value, 4)) out.diffuseColor = *fallback;
        out.wrapS = wrapMode(stage, texture, "inputs:wrapS");
        out.wrapT = wrapMode(stage, texture, "inputs:wrapT");
        const Source st = resolve(stage, texture, "inputs:st");
        // The texture reads the coordinates named by a primvar reader's varname; a missing or
        // empty name keeps "st".
        if (st.prim && shaderId(*st.prim).starts_with("UsdPrimvarReader")) {
            if (const auto name = textValue(resolve(stage, *st.prim, "inputs:varname").value); name && !name->empty())
                out.textureCoordinates = *name;
        }
    }
    if (const auto emissive = colorValue(resolve(stage, *shader, "inputs:emissiveColor").value)) out.emissiveColor = *emissive;
    // Opacity and roughness are clamped into 0…1; a non-finite value is ignored, keeping the
    // default.
    if (const auto opacity = floatValue(resolve(stage, *shader, "inputs:opacity").value)) out.opacity = std::clamp(*opacity, 0.0f, 1.0f);
    if (const auto roughness = floatValue(resolve(stage, *shader, "inputs:roughness").value))
        out.roughness = std::clamp(*roughness, 0.0f, 1.0f);
    return out;
}

std::optional<std::string> packagePath(std::string_view asset, std::string_view directory) {
    // Empty and absolute paths are refused, as are backslashes, '[' and ':'.
    if (asset.empty() || asset.front() == '/' || asset.find('\\') != std::string_view::npos ||
        asset.find('[') != std::string_view::npos || asset.find(':') != std::string_view::npos)
        return std::nullopt;
    std::vector<std::string_view> parts;
    // Empty and "." parts are skipped and ".." drops the last part. The walk fails when ".." would
    // climb above the package's top.
    auto walk = [&](std::string_view path) {
        while (!path.empty()) {
            const std::size_t slash = path.find('/');
            const std::string_view part = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                if (parts.empty()) return false;
                parts.pop_back();
            } else {
                parts.push_back(part);
            }
        }
        return true;
    };
    // The directory is walked first so the asset's ".." can climb out of it but not out of the
    // package. From "models", "../textures/rock.png" gives "textures/rock.png", while "../../x"
    // fails. A path that ends at the top, such as ".", also gives none.
    if (!walk(directory) || !walk(asset) || parts.empty()) return std::nullopt;
    std::string out;
    for (std::string_view part : parts) {
        if (!out.empty()) out += '/';
        out += part;
    }
    return out;
}

}  // namespace usd
