/*
 * Lookups over a read USD stage: the element count of an attribute, and finding attributes,
 * connections, relationships and prims by name or path.
 */
#include "platform/preview/usd/usd_stage.h"

namespace usd {

std::size_t Attribute::elementCount() const {
    if (!isArray) return hasValue ? 1 : 0;
    // The values are counted from the first non-empty list among texts, reals and integers; with
    // arity 3, nine point3f numbers make 3 elements.
    const std::size_t values = !texts.empty() ? texts.size() : !realArray.empty() ? realArray.size() : intArray.size();
    // An arity of zero or less counts as no elements rather than dividing by zero.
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

const Prim* Stage::prim(std::string_view path) const {
    const auto it = primsByPath.find(std::string(path));
    // primsByPath holds an index into prims; a path it lacks gives null.
    return it == primsByPath.end() ? nullptr : &prims[it->second];
}

}  // namespace usd
