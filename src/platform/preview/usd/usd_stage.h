#pragma once
// A USD text layer as read, before it is checked as a model: prims with the attributes and
// relationships a model preview uses. Attributes the preview never reads are skipped by the
// reader and do not appear here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace usd {

enum class Specifier { def, over, class_ };

struct Attribute {
    std::string name;      // "points", "primvars:st", "xformOp:rotateXYZ", "inputs:diffuseColor"
    std::string typeName;  // "point3f", without "[]"
    bool isArray = false;
    bool uniform = false;
    bool hasValue = false;  // false when only declared, or blocked with None
    bool timeSampled = false;  // the value is the earliest of its time samples
    int arity = 1;          // numbers per element (3 for point3f, 16 for matrix4d)

    // A single value's numbers in double precision (components of a tuple, a matrix row by row,
    // a bool as 0 or 1).
    std::vector<double> numbers;
    // An array's elements, their components in order: reals as float, integers and bools as int.
    std::vector<float> realArray;
    std::vector<std::int32_t> intArray;
    // Token, string and asset values (one for a single value).
    std::vector<std::string> texts;
    // Targets of ".connect", e.g. "/Material/Surface.outputs:surface".
    std::vector<std::string> connections;

    // Metadata.
    std::string interpolation;  // empty when not authored
    int elementSize = 1;

    std::size_t elementCount() const;
};

struct Relationship {
    std::string name;
    std::vector<std::string> targets;
};

struct Prim {
    std::string name;
    std::string path;      // "/Phobos/Surface"
    std::string typeName;  // "Mesh", "Xform", "Material", "Shader"; empty when untyped
    Specifier specifier = Specifier::def;
    bool active = true;
    std::optional<std::size_t> parent;
    std::vector<std::size_t> children;
    std::vector<Attribute> attributes;
    std::vector<Relationship> relationships;

    // The attribute carrying a value under that name, or null. Time samples win over a default
    // value, and a later opinion over an earlier one.
    const Attribute* attribute(std::string_view name) const;
    // The connection targets authored for that attribute name (empty when none).
    const std::vector<std::string>* connections(std::string_view name) const;
    const Relationship* relationship(std::string_view name) const;
};

struct Stage {
    std::string defaultPrim;
    std::optional<double> metersPerUnit;
    std::optional<std::string> upAxis;
    std::string documentation;

    std::vector<Prim> prims;           // parents before their children
    std::vector<std::size_t> roots;
    std::unordered_map<std::string, std::size_t> primsByPath;  // the first prim of each path

    const Prim* prim(std::string_view path) const;
};

}  // namespace usd
