/*
 * Parses a usda layer in one recursive-descent pass over a UsdaText cursor, filling a Stage with
 * the layer's metadata, its prims in the order they are read, and the values of the attributes a
 * preview uses. Reader::read walks the top-level prims; prim recurses into children and hands each
 * property to property, which routes values through value, element, tuple and number, or to
 * targets and timeSamples. Every element parsed into an attribute or a target list is counted
 * against ReadLimits::maxValues, and every target made absolute is charged to the layer's path
 * budget through spellPaths. Any failure throws ReadError from the cursor, and a Reader is used
 * for a single read() call.
 */
#include "platform/usd/usda_stage_reader.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/usd/usda_text.h"

namespace usd {
namespace {

// How a value of a given USD type is parsed and stored; skipped marks values that are read over
// without being stored.
enum class ElementKind { real, integer, boolean, text, asset, skipped };

// arity is how many numbers one element holds, e.g. 3 for float3 or 16 for matrix4d; the defaults
// describe the skipped type.
struct ElementType {
    ElementKind kind = ElementKind::skipped;
    int arity = 1;
};

ElementType elementType(std::string_view type) {
    struct Entry {
        std::string_view name;
        ElementType type;
    };
    // Names whose arity is not given by a final digit; matrix types are read as nested tuples of
    // 4, 9 or 16 reals.
    static constexpr std::array<Entry, 11> exact{{
        {"bool", {ElementKind::boolean, 1}},
        {"int", {ElementKind::integer, 1}},
        {"uchar", {ElementKind::integer, 1}},
        {"uint", {ElementKind::integer, 1}},
        {"token", {ElementKind::text, 1}},
        {"string", {ElementKind::text, 1}},
        {"asset", {ElementKind::asset, 1}},
        {"matrix2d", {ElementKind::real, 4}},
        {"matrix3d", {ElementKind::real, 9}},
        {"matrix4d", {ElementKind::real, 16}},
        {"frame4d", {ElementKind::real, 16}},
    }};
    for (const Entry& e : exact)
        if (e.name == type) return e.type;
    if (type == "half" || type == "float" || type == "double" || type == "timecode") return {ElementKind::real, 1};
    // Sized vectors: the last digit is the arity, e.g. "double3" gives base "double" and 3 reals,
    // "int4" four integers; any other base falls through.
    if (type.size() >= 2 && type.back() >= '2' && type.back() <= '4') {
        const std::string_view base = type.substr(0, type.size() - 1);
        const int arity = type.back() - '0';
        if (base == "int") return {ElementKind::integer, arity};
        if (base == "half" || base == "float" || base == "double") return {ElementKind::real, arity};
    }
    // Role types: point3f, normal3d, vector3h, color4f, texCoord2f, quatd, …
    for (std::string_view role : {"point3", "normal3", "vector3", "color3", "color4", "texCoord2", "texCoord3"}) {
        // The name must be the role plus exactly one precision letter, e.g. "point3f" is 6 + 1
        // bytes; the role's own last digit is the arity, so "texCoord2h" gives 2 reals.
        if (type.size() == role.size() + 1 && type.starts_with(role) &&
            (type.back() == 'h' || type.back() == 'f' || type.back() == 'd'))
            return {ElementKind::real, role.back() - '0'};
    }
    if (type == "quath" || type == "quatf" || type == "quatd") return {ElementKind::real, 4};
    // Any other type name yields the skipped kind, so its value is read over.
    return {};
}

// The attributes a model preview reads; the values of all others are skipped unread.
bool isReadAttribute(std::string_view name) {
    static constexpr std::array<std::string_view, 11> names{"points", "normals", "faceVertexCounts", "faceVertexIndices",
                                                            "holeIndices", "extent", "doubleSided", "orientation",
                                                            "visibility", "purpose", "xformOpOrder"};
    // Exact names first, then namespaces all of whose members are read, such as primvars:st or
    // inputs:diffuseColor.
    if (std::find(names.begin(), names.end(), name) != names.end()) return true;
    for (std::string_view prefix : {"primvars:", "xformOp:", "inputs:", "outputs:", "info:", "!invert!xformOp:"})
        if (name.starts_with(prefix)) return true;
    return false;
}

// Each byte must be an ASCII letter, digit or '_', or a byte over 127 for UTF-8 names; an empty
// name or one starting with a digit fails. Unlike identifiers, ':' and '.' are refused.
bool isValidPrimName(std::string_view name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               static_cast<unsigned char>(c) >= 128;
    });
}

// A target path as an absolute one: "../Looks/Red" and "Child.outputs:rgb" are read from the
// prim at `base`. A path that climbs above the root stays as written (and so finds nothing).
// The prefix is found on the shared path, so only the result is spelled out; `spell` is told its
// length first and may refuse it.
template <typename Spell>
std::string absolutePath(PrimPath base, const std::string& path, Spell spell) {
    // Absolute and empty paths need no base, but `spell` is still told their full length.
    if (path.empty() || path.front() == '/') {
        spell(path.size());
        return path;
    }
    std::string_view rest = path;
    // Each leading "../" moves the base up one prim and each "./" is dropped; e.g. base
    // /World/Mesh with "../Looks/Red" leaves base /World and rest "Looks/Red".
    while (true) {
        if (rest.starts_with("../")) {
            base = base.parent();
            // Once a "../" step reaches the root, the path is kept as written.
            if (base.isRoot()) {
                spell(path.size());
                return path;
            }
            rest.remove_prefix(3);
        } else if (rest.starts_with("./")) {
            rest.remove_prefix(2);
        } else {
            break;
        }
    }
    // A bare ".." or "." left after the steps names no child to append, so the path stays as
    // written.
    if (rest == ".." || rest == ".") {
        spell(path.size());
        return path;
    }
    // `spell` may throw before the string is built; for the example above the result is
    // "/World/Looks/Red".
    spell(base.length() + 1 + rest.size());
    return base.text() + "/" + std::string(rest);
}

// Owns the cursor and the Stage being built; limits_ is held by reference, so the ReadLimits must
// outlive the Reader.
class Reader {
public:
    Reader(std::string_view text, const ReadLimits& limits) : text_(text, limits.maxNesting), limits_(limits) {
        // The layer's size sets its path budget in spellPaths; this is the size after
        // readUsdaStage has dropped a byte order mark.
        stage_.layerBytes = text.size();
    }

    Stage read() {
        // Layer metadata can only come first; the "#usda" header line before it is skipped by the
        // cursor as a '#' comment.
        if (text_.peek() == '(') layerMetadata();
        while (!text_.atEnd()) {
            if (const auto specifier = primSpecifier()) {
                prim(*specifier, std::nullopt);
            } else {
                // Only prims may stand at the top level; any other token ends the read.
                text_.fail("expected a prim (def, over or class)");
            }
        }
        // The stage is moved out, so read is called once per Reader.
        return std::move(stage_);
    }

private:
    // acceptWord checks word boundaries, so an identifier such as "overrides" is not taken for
    // "over".
    std::optional<Specifier> primSpecifier() {
        if (text_.acceptWord("def")) return Specifier::def;
        if (text_.acceptWord("over")) return Specifier::over;
        if (text_.acceptWord("class")) return Specifier::class_;
        return std::nullopt;
    }

    // Paths are shared, so only what is spelled out in full counts: the targets made absolute.
    void spellPath(std::size_t bytes) {
        // Fails the read as soon as the running total of spelled path bytes passes the layer's
        // budget.
        if (const auto why = spellPaths(stage_.spelledPathBytes, bytes, stage_.layerBytes, limits_)) text_.fail(*why);
    }

    // values_ accumulates across the whole layer, so the limit caps the total numbers, strings and
    // targets stored, not a count per attribute.
    void countValues(std::size_t n) {
        values_ += n;
        if (values_ > limits_.maxValues)
            text_.fail("the layer holds more than " + std::to_string(limits_.maxValues) + " values");
    }

    void layerMetadata() {
        metadata([&](std::string_view key) {
            // Only these keys are kept; metersPerUnit goes through real and the others must be
            // quoted strings.
            if (key == "defaultPrim") {
                stage_.defaultPrim = text_.quotedString();
            } else if (key == "metersPerUnit") {
                stage_.metersPerUnit = text_.real();
            } else if (key == "upAxis") {
                stage_.upAxis = text_.quotedString();
            } else if (key == "doc") {
                stage_.documentation = text_.quotedString();
            } else {
                return false;
            }
            return true;
        });
    }

    // '(' entries ')': each "[listop] key = value" or a bare string (documentation). `entry`
    // reads the value of the keys it knows and returns false for the others, which are skipped.
    template <typename Entry>
    void metadata(Entry&& entry) {
        text_.expect('(', "'('");
        text_.enter();
        // Entries need no separator between them; stray ';' are passed over.
        while (!text_.accept(')')) {
            if (text_.accept(';')) continue;
            if (text_.atQuotedString()) {
                std::string doc = text_.quotedString();
                // A bare string becomes the layer's documentation only while no prim has been
                // added and none is set yet; otherwise it is dropped.
                if (stage_.prims.empty() && stage_.documentation.empty()) stage_.documentation = std::move(doc);
                continue;
            }
            // At most one list-op keyword is consumed before the key, and which one is not kept.
            for (std::string_view op : {"add", "append", "prepend", "delete", "reorder"})
                if (text_.acceptWord(op)) break;
            const std::string_view key = text_.identifier("a metadata name or ')'");
            text_.expect('=', "'=' after the metadata name");
            // Values of unknown keys are read over whatever their shape.
            if (!entry(key)) text_.skipValue();
        }
        text_.leave();
    }

    void prim(Specifier specifier, std::optional<std::size_t> parent) {
        // Counts this prim against the nesting limit, so a hierarchy deeper than maxNesting fails.
        text_.enter();
        Prim p;
        p.specifier = specifier;
        // The type is optional: def "Ball" has none, def Sphere "Ball" has one.
        if (!text_.atQuotedString()) p.typeName = std::string(text_.identifier("a prim type or name"));
        p.name = text_.quotedString();
        if (p.name.size() > limits_.maxNameBytes)
            text_.fail("a prim name is " + std::to_string(p.name.size()) + " bytes long, more than the " +
                       std::to_string(limits_.maxNameBytes) + " bytes a name may have");
        if (!isValidPrimName(p.name)) text_.fail("the prim name \"" + p.name + "\" is not a valid identifier");
        // Top-level prims hang from the root path; children extend their parent's path.
        p.path = (parent ? stage_.prims[*parent].path : PrimPath()).child(p.name);
        // Prim metadata is read before the prim is added, so active is set on p before the move.
        if (text_.peek() == '(') {
            metadata([&](std::string_view key) {
                if (key == "active") {
                    p.active = boolean();
                    return true;
                }
                return false;
            });
        }
        p.parent = parent;
        // From here on the prim is reached through its index rather than a reference held across
        // the loop, since child prims read in between are added to the same stage.
        const std::size_t index = stage_.add(std::move(p));
        text_.expect('{', "'{' to open the prim's body");
        while (!text_.accept('}')) {
            if (text_.atEnd()) text_.fail("the text ends inside the prim " + stage_.prims[index].path.text());
            if (const auto child = primSpecifier()) {
                prim(*child, index);
            } else if (text_.acceptWord("variantSet")) {
                text_.quotedString();
                text_.expect('=', "'=' after the variant set's name");
                text_.skipGroup();
            } else if (text_.acceptWord("reorder")) {
                text_.identifier("nameChildren or properties");
                text_.expect('=', "'='");
                text_.skipValue();
            } else if (!text_.accept(';')) {
                // Anything else in the body is a property; property adds no prims, so the
                // reference it receives stays usable for the whole call.
                property(stage_.prims[index]);
            }
        }
        text_.leave();
    }

    void property(Prim& prim) {
        // Qualifiers are accepted in a fixed order: one optional list op, then custom, uniform and
        // varying; only uniform is kept.
        for (std::string_view op : {"add", "append", "prepend", "delete"})
            if (text_.acceptWord(op)) break;
        text_.acceptWord("custom");
        const bool uniform = text_.acceptWord("uniform");
        text_.acceptWord("varying");
        if (text_.acceptWord("rel")) {
            relationship(prim);
            return;
        }
        Attribute attribute;
        attribute.uniform = uniform;
        attribute.typeName = std::string(text_.identifier("a property"));
        // "[]" after the type marks an array; nothing may sit between the brackets.
        if (text_.accept('[')) {
            text_.expect(']', "']' after '['");
            attribute.isArray = true;
        }
        std::string_view name = text_.identifier("the property's name");
        std::string_view suffix;
        // Identifiers include '.', so the suffix arrives inside the name:
        // "xformOp:translate.timeSamples" becomes name "xformOp:translate" with suffix
        // ".timeSamples".
        for (std::string_view s : {".connect", ".timeSamples", ".spline", ".default"}) {
            if (name.ends_with(s)) {
                suffix = s;
                name.remove_suffix(s.size());
                break;
            }
        }
        attribute.name = std::string(name);
        // Attributes the preview does not read get the skipped type whatever their declared type,
        // so their values are read over.
        const ElementType type = isReadAttribute(name) ? elementType(attribute.typeName) : ElementType{};
        attribute.arity = type.arity;
        // A property may be declared without '='; it then keeps no value.
        if (text_.accept('=')) {
            if (suffix == ".connect") {
                attribute.connections = targets(prim.path);
            } else if (suffix == ".timeSamples") {
                timeSamples(attribute, type);
                // Stays false when the earliest sample is None or the type is skipped.
                attribute.timeSampled = attribute.hasValue;
            } else if (suffix == ".spline" || type.kind == ElementKind::skipped) {
                text_.skipValue();
            } else {
                value(attribute, type);
            }
        }
        if (text_.peek() == '(') {
            metadata([&](std::string_view key) {
                if (key == "interpolation") {
                    attribute.interpolation = text_.quotedString();
                } else if (key == "elementSize") {
                    attribute.elementSize = text_.integer();
                } else {
                    return false;
                }
                return true;
            });
        }
        // Connections alone keep an attribute whose type is skipped, e.g. a connected input of a
        // type this reader does not parse.
        if (type.kind != ElementKind::skipped || !attribute.connections.empty())
            prim.attributes.push_back(std::move(attribute));
    }

    void relationship(Prim& prim) {
        Relationship r;
        r.name = std::string(text_.identifier("the relationship's name"));
        // 8 is the length of ".default".
        if (r.name.ends_with(".default")) r.name.resize(r.name.size() - 8);
        if (text_.accept('=')) r.targets = targets(prim.path);
        // Relationship metadata is read over entirely; the relationship itself is always kept,
        // even with no targets.
        if (text_.peek() == '(') metadata([](std::string_view) { return false; });
        prim.relationships.push_back(std::move(r));
    }

    // None, <path> or [<path>, …]; relative paths are made absolute from the prim's own.
    std::vector<std::string> targets(const PrimPath& primPath) {
        std::vector<std::string> out;
        // None gives an empty list.
        if (text_.acceptWord("None")) return out;
        const auto spell = [this](std::size_t bytes) { spellPath(bytes); };
        // A single <path> without brackets becomes a one-target list.
        if (!text_.accept('[')) {
            out.push_back(absolutePath(primPath, text_.primPath(), spell));
            countValues(1);
            return out;
        }
        // Each target counts as one value; a ',' right before ']' is allowed, since the loop tests
        // for ']' first.
        while (!text_.accept(']')) {
            out.push_back(absolutePath(primPath, text_.primPath(), spell));
            countValues(1);
            if (!text_.accept(',')) {
                text_.expect(']', "',' or ']' in the list of paths");
                break;
            }
        }
        return out;
    }

    // { time: value, … }: the earliest sample stands for the value (a preview shows one moment).
    void timeSamples(Attribute& attribute, ElementType type) {
        text_.expect('{', "'{' to open the time samples");
        text_.enter();
        // Only a strictly earlier time replaces the kept sample, so with {10: a, 0: b, 0: c} the
        // sample b is kept; a sample at inf or nan is never kept.
        double earliest = std::numeric_limits<double>::infinity();
        while (!text_.accept('}')) {
            const double time = text_.real();
            text_.expect(':', "':' after the sample's time");
            // Samples of a skipped type are still read over one by one so the braces stay
            // balanced.
            if (type.kind == ElementKind::skipped) {
                text_.skipValue();
            } else {
                // Each sample is parsed into a fresh attribute carrying only the type fields, so
                // samples never append to each other's values; every parsed sample is counted,
                // kept or not.
                Attribute sample;
                sample.name = attribute.name;
                sample.typeName = attribute.typeName;
                sample.isArray = attribute.isArray;
                sample.arity = attribute.arity;
                value(sample, type);
                if (time < earliest) {
                    earliest = time;
                    // The kept sample replaces the whole attribute, including hasValue.
                    attribute = std::move(sample);
                }
            }
            // A ',' before '}' is allowed, as the loop tests for '}' first.
            if (!text_.accept(',')) {
                text_.expect('}', "',' or '}' after a time sample");
                break;
            }
        }
        text_.leave();
    }

    void value(Attribute& attribute, ElementType type) {
        // None leaves hasValue false and stores nothing.
        if (text_.acceptWord("None")) return;
        attribute.hasValue = true;
        if (!attribute.isArray) {
            element(attribute, type, false);
            return;
        }
        text_.expect('[', "'[' to open the array");
        text_.enter();
        // Large arrays (points, indices) grow without copying, within what the limit leaves.
        const std::size_t expected = std::min<std::uint64_t>(text_.arrayNumberEstimate(), limits_.maxValues - values_ + 1);
        // Only numeric arrays are reserved; text and asset arrays grow as they are read.
        if (type.kind == ElementKind::real) attribute.realArray.reserve(expected);
        if (type.kind == ElementKind::integer || type.kind == ElementKind::boolean) attribute.intArray.reserve(expected);
        // An empty "[]" stores nothing but still sets hasValue.
        if (!text_.accept(']')) {
            while (true) {
                element(attribute, type, true);
                if (text_.accept(',')) {
                    // A trailing ',' before ']' is allowed.
                    if (text_.accept(']')) break;
                    continue;
                }
                text_.expect(']', "',' or ']' in the array");
                break;
            }
        }
        text_.leave();
    }

    void element(Attribute& attribute, ElementType type, bool inArray) {
        switch (type.kind) {
            case ElementKind::text:
                attribute.texts.push_back(text_.quotedString());
                countValues(1);
                return;
            case ElementKind::asset:
                attribute.texts.push_back(text_.assetPath());
                countValues(1);
                return;
            case ElementKind::boolean: {
                // Booleans are stored as 0 or 1 alongside integers: in intArray inside arrays, in
                // numbers otherwise.
                const int b = boolean() ? 1 : 0;
                if (inArray) attribute.intArray.push_back(b);
                else attribute.numbers.push_back(b);
                countValues(1);
                return;
            }
            case ElementKind::integer:
            case ElementKind::real:
                // Scalars are one bare number; sized types need a parenthesised tuple whose total
                // count must match, so a float3 written (1, 2) fails with "takes 3 numbers, not
                // 2".
                if (type.arity == 1) {
                    number(attribute, type.kind, inArray);
                } else {
                    int count = 0;
                    tuple(attribute, type.kind, inArray, count);
                    if (count != type.arity)
                        text_.fail(attribute.typeName + " takes " + std::to_string(type.arity) + " numbers, not " +
                                   std::to_string(count));
                }
                // Counts the whole arity, e.g. 16 values for one matrix4d.
                countValues(static_cast<std::size_t>(type.arity));
                return;
            case ElementKind::skipped:
                text_.skipValue();
                return;
        }
    }

    // ( n, n, … ), possibly nested (matrix rows); the numbers in order.
    void tuple(Attribute& attribute, ElementKind kind, bool inArray, int& count) {
        text_.expect('(', "'(' to open a tuple");
        text_.enter();
        while (true) {
            if (text_.peek() == '(') {
                tuple(attribute, kind, inArray, count);
            } else {
                number(attribute, kind, inArray);
                // count runs across nested tuples, so four rows of four give 16; the cap at 16,
                // the largest arity, stops an overlong tuple before the arity check.
                if (++count > 16) text_.fail("a tuple with more than 16 numbers");
            }
            if (text_.accept(',')) continue;
            text_.expect(')', "',' or ')' in the tuple");
            break;
        }
        text_.leave();
    }

    void number(Attribute& attribute, ElementKind kind, bool inArray) {
        // Integers must fit 32 bits; reals are stored as float inside arrays and as double in
        // scalars.
        if (kind == ElementKind::integer) {
            const std::int32_t i = text_.integer();
            if (inArray) attribute.intArray.push_back(i);
            else attribute.numbers.push_back(i);
        } else if (inArray) {
            attribute.realArray.push_back(text_.realAsFloat());
        } else {
            attribute.numbers.push_back(text_.real());
        }
    }

    // Accepts true, false, 0 or 1; any other integer fails.
    bool boolean() {
        if (text_.acceptWord("true")) return true;
        if (text_.acceptWord("false")) return false;
        const std::int32_t i = text_.integer();
        if (i != 0 && i != 1) text_.fail("expected true, false, 0 or 1");
        return i == 1;
    }

    UsdaText text_;
    const ReadLimits& limits_;
    Stage stage_;
    // Values counted so far in the whole layer; never above limits_.maxValues once countValues
    // returns.
    std::uint64_t values_ = 0;
};

}  // namespace

std::optional<std::string> spellPaths(std::uint64_t& spelled, std::uint64_t bytes, std::uint64_t layerBytes,
                                      const ReadLimits& limits) {
    const std::uint64_t allowed = limits.pathBytesFor(layerBytes);
    // Two comparisons so spelled + bytes is never computed and cannot overflow: with allowed 100
    // and spelled 90, bytes 20 is refused because 90 > 100 - 20. A refused amount is not added.
    if (bytes <= allowed && spelled <= allowed - bytes) {
        spelled += bytes;
        return std::nullopt;
    }
    return "the paths the layer spells out in full (its targets, and its meshes and materials) come to more than the " +
           std::to_string(allowed) + " bytes a layer of " + std::to_string(layerBytes) + " bytes may spell out (" +
           std::to_string(limits.pathBytesPerLayerByte) + " for each byte, and 64 KiB)";
}

Stage readUsdaStage(std::string_view text, const ReadLimits& limits) {
    // The size is checked before the byte order mark is dropped, so it counts those 3 bytes.
    if (text.size() > limits.maxLayerBytes)
        throw ReadError("the layer is larger than the " + std::to_string(limits.maxLayerBytes) + " bytes this preview reads");
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // The binary header is tested before the text header so a usdc file gets its own message.
    if (text.starts_with("PXR-USDC")) throw ReadError("binary USD layers (usdc) are not supported; only text layers (usda) are");
    if (!text.starts_with("#usda ")) throw ReadError("not a USD text layer: it does not start with \"#usda 1.0\"");
    return Reader(text, limits).read();  // the header line reads as a comment
}

}  // namespace usd
