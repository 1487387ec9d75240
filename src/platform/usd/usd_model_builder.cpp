/*
 * Turns a read Stage into a UsdModel. build checks the default prim and stage metadata, then visit
 * walks every root's subtree, composing transforms, skipping pruned prims and handing each Mesh
 * prim to mesh. mesh resolves the bound material, triangulates the mesh and grows the model's
 * extent. materials_ makes each Material prim read once, shared by index. triangleBudget_ and
 * spelledPathBytes_ are counters kept across all meshes and materials. Any failure is thrown as
 * ReadError. build moves model_ out, so each Builder builds once.
 */
#include "platform/usd/usd_model_builder.h"

#include <cmath>
#include <unordered_map>

#include "platform/usd/read_error.h"
#include "platform/usd/usd_mesh.h"
#include "platform/usd/usd_shading.h"
#include "platform/usd/usd_xform.h"
#include "platform/usd/usda_stage_reader.h"
#include "platform/scene/vector_math.h"

namespace usd {
namespace {

// Empty when the attribute is missing or holds no text.
std::string textOf(const Prim& prim, std::string_view name) {
    const Attribute* a = prim.attribute(name);
    return a && !a->texts.empty() ? a->texts[0] : std::string();
}

class Builder {
public:
    Builder(const Stage& stage, std::string_view layerDirectory, const ReadLimits& limits)
        : stage_(stage), layerDirectory_(layerDirectory), limits_(limits), triangleBudget_(limits.maxTriangles),
          spelledPathBytes_(stage.spelledPathBytes) {}

    UsdModel build() {
        if (stage_.defaultPrim.empty()) throw ReadError("the layer names no default prim (defaultPrim)");
        const Prim* root = stage_.prim("/" + stage_.defaultPrim);
        // The default prim must exist as a top-level prim and be a def; an over or class is
        // refused.
        if (!root || root->specifier != Specifier::def)
            throw ReadError("the default prim \"" + stage_.defaultPrim + "\" is not defined in the layer");
        model_.defaultPrim = stage_.defaultPrim;
        model_.documentation = stage_.documentation;
        if (stage_.metersPerUnit) {
            // Zero, negative, infinite and NaN are all refused; an absent value keeps the 0.01
            // fallback.
            if (!std::isfinite(*stage_.metersPerUnit) || *stage_.metersPerUnit <= 0)
                throw ReadError("the layer's metersPerUnit must be a positive number");
            model_.metersPerUnit = *stage_.metersPerUnit;
        }
        if (stage_.upAxis) {
            // An absent upAxis keeps Y; only "Y" and "Z" are accepted.
            if (*stage_.upAxis == "Z") model_.upAxis = UpAxis::z;
            else if (*stage_.upAxis != "Y") throw ReadError("the layer's upAxis must be \"Y\" or \"Z\", not \"" + *stage_.upAxis + "\"");
        }
        // Every root is walked, not only the default prim, each starting from the identity.
        for (std::size_t r : stage_.roots) visit(stage_.prims[r], scene::Matrix4::identity());
        return std::move(model_);
    }

private:
    void visit(const Prim& prim, const scene::Matrix4& parentWorld) {
        // Only defined, active, visible prims meant for rendering are drawn; overs and classes
        // are not, and neither is anything below them.
        if (prim.specifier != Specifier::def || !prim.active) return;
        // Returning here prunes the whole subtree, because children are visited only at the end.
        if (textOf(prim, "visibility") == "invisible") return;
        if (const std::string purpose = textOf(prim, "purpose"); purpose == "guide" || purpose == "proxy") return;
        const LocalTransform local = localTransform(prim);
        // Row vectors: local · parentWorld applies the prim's own transform first. With
        // !resetXformStack! the parent's transform is dropped.
        const scene::Matrix4 world = local.resetsParent ? local.matrix : local.matrix * parentWorld;
        if (prim.typeName == "Mesh") mesh(prim, world);
        // A mesh's children are visited too, under the mesh's world matrix.
        for (std::size_t child : prim.children) visit(stage_.prims[child], world);
    }

    // The model keeps its meshes' and materials' paths in full.
    void spell(const Prim& prim) {
        // The prim's path length is passed to spellPaths with the running total, the layer size
        // and the limits; any reason it returns is thrown.
        if (const auto why = spellPaths(spelledPathBytes_, prim.path.length(), stage_.layerBytes, limits_))
            throw ReadError(*why);
    }

    void mesh(const Prim& prim, const scene::Matrix4& world) {
        spell(prim);
        std::optional<std::size_t> material;
        if (const Prim* bound = boundMaterial(stage_, prim)) material = materialIndex(*bound);
        // The mesh is triangulated with the primvar its material's texture reads, or "st" without
        // a material.
        const std::string uvName = material ? model_.materials[*material].textureCoordinates : std::string("st");
        ModelMesh mesh = triangulateMesh(prim, world, uvName, triangleBudget_);
        // The extent grows before the empty check, so a mesh that yields no triangles still counts
        // toward the model's size.
        model_.extent.add(meshExtent(prim, world));
        if (mesh.triangles.empty()) return;
        mesh.material = material;
        model_.meshes.push_back(std::move(mesh));
    }

    std::size_t materialIndex(const Prim& material) {
        // Lookups give the first prim of a path, so one prim stands for each material path.
        const auto [it, added] = materials_.try_emplace(&material, model_.materials.size());
        if (added) {
            spell(material);
            model_.materials.push_back(readMaterial(stage_, material, layerDirectory_));
        }
        return it->second;
    }

    const Stage& stage_;
    std::string_view layerDirectory_;
    const ReadLimits& limits_;
    // Starts at the limit and is handed to each triangulateMesh call.
    std::uint64_t triangleBudget_;
    // Starts from the stage's count, so paths the stage reader already spelled out count against
    // the same limit.
    std::uint64_t spelledPathBytes_;
    UsdModel model_;
    std::unordered_map<const Prim*, std::size_t> materials_;
};

}  // namespace

UsdModel buildModel(const Stage& stage, std::string_view layerDirectory, const ReadLimits& limits) {
    return Builder(stage, layerDirectory, limits).build();
}

}  // namespace usd
