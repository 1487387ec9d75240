#pragma once
// A USD text layer as read, before it is checked as a model: prims with the attributes and
// relationships a model preview uses. Attributes the preview never reads are skipped by the
// reader and do not appear here.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace usd {

enum class Specifier { def, over, class_ };

// A prim's path ("/Phobos/Surface"), held as its name and its parent's path: a child shares its
// parent's, so the paths of a tree cost its names' bytes once however deep or wide it is. The
// text is spelled out only when asked for.
class PrimPath {
public:
    PrimPath() = default;  // the root, "/"
    PrimPath child(std::string name) const;
    PrimPath parent() const;  // the root's parent is the root

    bool isRoot() const { return !node_; }
    const std::string& name() const;  // empty for the root
    std::size_t length() const;       // the bytes of text()
    std::string text() const;

private:
    struct Node {
        std::shared_ptr<const Node> parent;
        std::string name;
        std::size_t length;
    };
    explicit PrimPath(std::shared_ptr<const Node> node) : node_(std::move(node)) {}
    std::shared_ptr<const Node> node_;
};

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
    PrimPath path;         // "/Phobos/Surface"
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
    std::uint64_t layerBytes = 0;        // the size of the text it was read from
    std::uint64_t spelledPathBytes = 0;  // paths spelled out in full so far (see ReadLimits)

    std::vector<Prim> prims;           // parents before their children
    std::vector<std::size_t> roots;

    // Adds a prim whose parent (if any) is already here, as its parent's last child or the last
    // root; returns its index.
    std::size_t add(Prim prim);
    // The first prim added with that path ("/A/B"), or null.
    const Prim* prim(std::string_view path) const;

private:
    // A child's name under the first prim of its parent's path (npos for a root).
    struct ChildKey {
        std::size_t parent;
        std::string_view name;  // the name held by the prim's path
        friend bool operator==(const ChildKey&, const ChildKey&) = default;
    };
    struct ChildKeyHash {
        std::size_t operator()(const ChildKey& key) const noexcept;
    };
    std::unordered_map<ChildKey, std::size_t, ChildKeyHash> firstByName_;
    std::vector<std::size_t> firstOfPath_;  // per prim: the first prim with its path
};

}  // namespace usd
