/*
 * Holds a layer's prims in one vector linked by parent and child indices. Paths are found through
 * a map keyed by a child's name and the first prim of its parent's path, so prims repeating a path
 * resolve to the first one added. PrimPath shares parent nodes and spells text only on request.
 */
#include "platform/usd/usd_stage.h"

namespace usd {

std::size_t Attribute::elementCount() const {
    // An array's count is its texts, else its reals, else its integers, divided by arity: 9 floats
    // at arity 3 give 3.
    if (!isArray) return hasValue ? 1 : 0;
    const std::size_t values = !texts.empty() ? texts.size() : !realArray.empty() ? realArray.size() : intArray.size();
    return arity > 0 ? values / static_cast<std::size_t>(arity) : 0;
}

const Attribute* Prim::attribute(std::string_view name) const {
    const Attribute* found = nullptr;
    for (const Attribute& a : attributes)
        if (a.hasValue && a.name == name && (!found || a.timeSampled || !found->timeSampled)) found = &a;
    return found;
}

const std::vector<std::string>* Prim::connections(std::string_view name) const {
    for (const Attribute& a : attributes)
        if (!a.connections.empty() && a.name == name) return &a.connections;
    return nullptr;
}

const Relationship* Prim::relationship(std::string_view name) const {
    for (const Relationship& r : relationships)
        if (r.name == name) return &r;
    return nullptr;
}

PrimPath PrimPath::child(std::string name) const {
    // The length adds a slash and the name to the parent's: "/A" is 2 and "/A/B" is 4.
    const std::size_t length = (node_ ? node_->length : 0) + 1 + name.size();
    return PrimPath(std::make_shared<const Node>(Node{node_, std::move(name), length}));
}

PrimPath PrimPath::parent() const { return node_ ? PrimPath(node_->parent) : PrimPath(); }

const std::string& PrimPath::name() const {
    static const std::string root;
    return node_ ? node_->name : root;
}

std::size_t PrimPath::length() const { return node_ ? node_->length : 1; }

std::string PrimPath::text() const {
    if (!node_) return "/";
    // The string starts as all slashes. Each node's name is written ending at its own length,
    // leaving the separators in place.
    std::string out(node_->length, '/');
    for (const Node* n = node_.get(); n; n = n->parent.get())
        out.replace(n->length - n->name.size(), n->name.size(), n->name);
    return out;
}

std::size_t Stage::ChildKeyHash::operator()(const ChildKey& key) const noexcept {
    return std::hash<std::string_view>()(key.name) * 31 + std::hash<std::size_t>()(key.parent);
}

std::size_t Stage::add(Prim prim) {
    const std::size_t index = prims.size();
    // Children are keyed under the first prim of their parent's path, so children of prims
    // repeating a path share one namespace.
    const std::size_t parentPath = prim.parent ? firstOfPath_[*prim.parent] : std::string_view::npos;
    // The key's name lives in the path's shared node, which outlives the prim's moves.
    const auto [found, added] = firstByName_.try_emplace(ChildKey{parentPath, prim.path.name()}, index);
    firstOfPath_.push_back(found->second);
    if (prim.parent) {
        prims[*prim.parent].children.push_back(index);
    } else {
        roots.push_back(index);
    }
    prims.push_back(std::move(prim));
    return index;
}

const Prim* Stage::prim(std::string_view path) const {
    // Relative paths and "/" alone give null. Each segment is then looked up under the prim found
    // for the one before.
    if (!path.starts_with('/') || path.size() == 1) return nullptr;
    std::size_t at = std::string_view::npos;
    for (std::size_t start = 1; start <= path.size();) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const auto it = firstByName_.find(ChildKey{at, path.substr(start, slash - start)});
        if (it == firstByName_.end()) return nullptr;
        at = it->second;
        start = slash + 1;
    }
    return &prims[at];
}

}  // namespace usd
