// Hostile and damaged input: each malformed package and layer is refused with one clear sentence,
// and nothing crashes (this program also runs under the address and UB sanitizers).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "fixture_packages.h"
#include "platform/usd/usd_reader.h"

using namespace usd;
using ::testing::HasSubstr;
using fixtures::layerWithMesh;
using fixtures::quadMesh;

namespace {

// Builds a layer of `depth` Xform prims named P0 to P(depth-1), each inside the one before: all
// openings come first, then all closings, so nested(2) gives def Xform "P0" { def Xform "P1" { }
// }. The header names P0, the outermost prim, so the depth is the layer's only fault.
std::string nested(int depth) {
    std::string text = "#usda 1.0\n(\n    defaultPrim = \"P0\"\n)\n";
    for (int i = 0; i < depth; ++i) text += "def Xform \"P" + std::to_string(i) + "\" {\n";
    for (int i = 0; i < depth; ++i) text += "}\n";
    return text;
}

// A prim with a name of `nameBytes` bytes holding `body` (the layer's default prim).
std::string longNamedPrim(std::size_t nameBytes, const std::string& body) {
    // The same name serves as defaultPrim and as the prim's own name, so the only thing that can
    // be refused is what the length of that name costs.
    const std::string name(nameBytes, 'N');
    return "#usda 1.0\n(\n    defaultPrim = \"" + name + "\"\n)\ndef Xform \"" + name + "\" {\n" + body + "}\n";
}

// `count` copies of `item`, one a line.
std::string repeated(const std::string& item, int count) {
    std::string out;
    // Each copy ends with a newline; a count of zero or less yields an empty string.
    for (int i = 0; i < count; ++i) out += item + "\n";
    return out;
}

// `count` copies of `item`, separated by commas.
std::string listOf(const std::string& item, int count) {
    std::string out;
    // The comma goes before every item but the first, so listOf("<../x>", 3) gives "<../x>,
    // <../x>, <../x>".
    for (int i = 0; i < count; ++i) out += (i ? ", " : "") + item;
    return out;
}

// `count` one-triangle meshes named m0, m1, ….
std::string triangleMeshes(int count) {
    std::string out;
    // Each mesh has three points, one face of 3 vertices and indices 0 to 2, so a refusal of a
    // layer built from them comes from the length of the meshes' paths and not from their
    // topology.
    for (int i = 0; i < count; ++i)
        out += "def Mesh \"m" + std::to_string(i) + "\" { point3f[] points = [(0,0,0),(1,0,0),(0,1,0)] " +
               "int[] faceVertexCounts = [3] int[] faceVertexIndices = [0,1,2] }\n";
    return out;
}

// Adds four normals to the mesh from quadMesh; cases use this layer where only a tightened limit,
// or damage to the package around it, should cause the refusal.
std::string phobosLikeLayer() {
    return layerWithMesh(quadMesh("normal3f[] normals = [(0,0,1), (0,0,1), (0,0,1), (0,0,1)]"));
}

// Checks that a refusal is one sentence: not empty, a capital first, a full stop last and no line
// break. The ASSERT returns from the function on an empty message, so front() and back() are never
// called on an empty string. The cast to unsigned char keeps std::isupper defined for bytes above
// 127.
void expectSentence(const std::string& message) {
    ASSERT_FALSE(message.empty());
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(message.front()))) << message;
    EXPECT_EQ(message.back(), '.') << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

}  // namespace

// One refused layer: `name` becomes the test's name, `text` is handed to parseUsdaLayer, and
// `limits` stays default-constructed unless a case tightens it through limited().
struct LayerCase {
    const char* name;
    std::string text;
    const char* message;  // a part of the one sentence that explains the refusal
    ReadLimits limits = {};
};

// Parameterized over LayerCase; it holds no state of its own.
class MalformedLayers : public ::testing::TestWithParam<LayerCase> {};

// ASSERT_FALSE ends the test on a layer that parses, so the error is only examined on a refusal.
// The match is on a part of the message, and expectSentence then checks the form of the whole.
TEST_P(MalformedLayers, AreRefusedWithTheirReason) {
    const LayerCase& c = GetParam();
    const ReadResult<UsdModel> result = parseUsdaLayer(c.text, c.limits);
    ASSERT_FALSE(result.ok());
    EXPECT_THAT(result.error, HasSubstr(c.message));
    expectSentence(result.error);
}

// Starts from the default limits and applies one change, so a case can tighten a single limit
// while every other limit keeps its default. limited([](ReadLimits& l) { l.maxValues = 10; })
// differs from the defaults only in maxValues.
ReadLimits limited(std::function<void(ReadLimits&)> change) {
    ReadLimits limits;
    change(limits);
    return limits;
}

// The case names become test names, so each must be unique and hold only letters, digits and
// underscores. Several cases probe arithmetic edges. HugeCount's 2147483647 is the largest 32-bit
// int, and the message must report it as the sum rather than overflow. CountsDisagreeWithIndices
// sums 3 + 3 = 6 against 3 indices. IntegerPast32Bits uses 4294967296, one past the largest 32-bit
// unsigned value. 1e39 exceeds the largest float (about 3.4e38), and 1e999 exceeds the largest
// double (about 1.8e308). The three deep-nesting cases use 100 and 5000 levels against the limit
// of 64 their message names.
INSTANTIATE_TEST_SUITE_P(
    Usda, MalformedLayers,
    ::testing::Values(
        LayerCase{"Empty", "", "Not a USD text layer"},
        LayerCase{"PlainText", "hello, world", "Not a USD text layer"},
        LayerCase{"Binary", "PXR-USDC\x01\x02", "Binary USD layers (usdc) are not supported"},
        LayerCase{"NoDefaultPrim", layerWithMesh(quadMesh(), "upAxis = \"Y\""), "names no default prim"},
        LayerCase{"DefaultPrimMissing", layerWithMesh(quadMesh(), "defaultPrim = \"Elsewhere\""),
                  "default prim \"Elsewhere\" is not defined"},
        LayerCase{"DefaultPrimOnlyAnOver", "#usda 1.0\n(\n defaultPrim = \"A\"\n)\nover \"A\" {}\n", "is not defined"},
        LayerCase{"IndexOutOfRange", layerWithMesh(R"(point3f[] points = [(0,0,0), (1,0,0), (0,1,0)]
            int[] faceVertexCounts = [3]
            int[] faceVertexIndices = [0, 1, 3])"),
                  "faceVertexIndices[2] = 3, out of range for 3 points"},
        LayerCase{"NegativeIndex", layerWithMesh(R"(point3f[] points = [(0,0,0), (1,0,0), (0,1,0)]
            int[] faceVertexCounts = [3]
            int[] faceVertexIndices = [0, -1, 2])"),
                  "out of range"},
        LayerCase{"CountsDisagreeWithIndices", layerWithMesh(R"(point3f[] points = [(0,0,0), (1,0,0), (0,1,0)]
            int[] faceVertexCounts = [3, 3]
            int[] faceVertexIndices = [0, 1, 2])"),
                  "adding up to 6 but 3 faceVertexIndices"},
        LayerCase{"HugeCount", layerWithMesh(R"(point3f[] points = [(0,0,0), (1,0,0), (0,1,0)]
            int[] faceVertexCounts = [2147483647]
            int[] faceVertexIndices = [0, 1, 2])"),
                  "adding up to 2147483647"},
        LayerCase{"NegativeCount", layerWithMesh(R"(point3f[] points = [(0,0,0), (1,0,0), (0,1,0)]
            int[] faceVertexCounts = [-3, 6]
            int[] faceVertexIndices = [0, 1, 2])"),
                  "negative vertex count"},
        LayerCase{"NotANumberPoint", layerWithMesh(R"(point3f[] points = [(0,0,0), (nan,0,0), (0,1,0)]
            int[] faceVertexCounts = [3]
            int[] faceVertexIndices = [0, 1, 2])"),
                  "point that is not a finite number (point 1)"},
        LayerCase{"InfinitePoint", layerWithMesh(R"(point3f[] points = [(0,0,0), (1,0,0), (0,-inf,0)]
            int[] faceVertexCounts = [3]
            int[] faceVertexIndices = [0, 1, 2])"),
                  "not a finite number (point 2)"},
        LayerCase{"NumberPastFloat", layerWithMesh(R"(point3f[] points = [(0,0,0), (1e39,0,0), (0,1,0)])"), "number out of range"},
        LayerCase{"NumberPastDouble", layerWithMesh(R"(point3f[] points = [(0,0,0), (1e999,0,0), (0,1,0)])"), "number out of range"},
        LayerCase{"IntegerPast32Bits", layerWithMesh("int[] faceVertexCounts = [4294967296]"), "integer out of range"},
        LayerCase{"RealWhereIntegerBelongs", layerWithMesh("int[] faceVertexCounts = [3.5]"), "expected an integer"},
        LayerCase{"ShortTuple", layerWithMesh("point3f[] points = [(0, 0)]"), "point3f takes 3 numbers, not 2"},
        LayerCase{"LongTuple", layerWithMesh("float3[] extent = [(0, 0, 0, 0)]"), "takes 3 numbers, not 4"},
        LayerCase{"NormalsForTooFewVertices", layerWithMesh(quadMesh("normal3f[] normals = [(0,0,1)] (interpolation = \"vertex\")")),
                  "1 values in normals where its topology needs 4"},
        LayerCase{"FaceVaryingCountWrong",
                  layerWithMesh(quadMesh("texCoord2f[] primvars:st = [(0,0), (1,0)] (interpolation = \"faceVarying\")")),
                  "2 values in primvars:st where its topology needs 4"},
        LayerCase{"TextureIndexOutOfRange",
                  layerWithMesh(quadMesh(R"(texCoord2f[] primvars:st = [(0,0), (1,0)] (interpolation = "faceVarying")
                      int[] primvars:st:indices = [0, 1, 2, 1])")),
                  "index 2 in primvars:st:indices, out of range for 2 values"},
        LayerCase{"UnknownInterpolation", layerWithMesh(quadMesh("normal3f[] normals = [(0,0,1)] (interpolation = \"sideways\")")),
                  "unknown interpolation \"sideways\""},
        LayerCase{"NonFiniteNormal", layerWithMesh(quadMesh("normal3f[] normals = [(0,0,1), (0,0,1), (0,0,nan), (0,0,1)]")),
                  "value in normals that is not a finite number"},
        LayerCase{"HoleThatIsNoFace", layerWithMesh(quadMesh("int[] holeIndices = [1]")), "hole index 1, which is not a face"},
        LayerCase{"MalformedExtent", layerWithMesh(quadMesh("float3[] extent = [(1, 1, 1), (0, 0, 0)]")), "malformed extent"},
        LayerCase{"BadUpAxis", layerWithMesh(quadMesh(), "defaultPrim = \"Model\"\n upAxis = \"X\""), "upAxis must be \"Y\" or \"Z\""},
        LayerCase{"ZeroMetersPerUnit", layerWithMesh(quadMesh(), "defaultPrim = \"Model\"\n metersPerUnit = 0"),
                  "metersPerUnit must be a positive number"},
        LayerCase{"InfiniteMetersPerUnit", layerWithMesh(quadMesh(), "defaultPrim = \"Model\"\n metersPerUnit = inf"),
                  "metersPerUnit must be a positive number"},
        LayerCase{"OperationMissing", layerWithMesh(quadMesh("uniform token[] xformOpOrder = [\"xformOp:translate\"]")),
                  "xformOp:translate is listed in xformOpOrder but has no value"},
        LayerCase{"OperationUnknown",
                  layerWithMesh(quadMesh("float3 xformOp:shear = (1, 2, 3)\n uniform token[] xformOpOrder = [\"xformOp:shear\"]")),
                  "is not an operation this preview knows"},
        LayerCase{"RotationOrderInvalid",
                  layerWithMesh(quadMesh("float3 xformOp:rotateXXZ = (1, 2, 3)\n uniform token[] xformOpOrder = [\"xformOp:rotateXXZ\"]")),
                  "is not a rotation order"},
        LayerCase{"ResetNotFirst",
                  layerWithMesh(quadMesh("float3 xformOp:translate = (1, 2, 3)\n uniform token[] xformOpOrder = [\"xformOp:translate\", "
                                         "\"!resetXformStack!\"]")),
                  "must come first"},
        LayerCase{"InvalidPrimName", "#usda 1.0\ndef Xform \"a/b\" {}\n", "not a valid identifier"},
        LayerCase{"DeeplyNestedPrims", nested(100), "nested more than 64 levels deep"},
        LayerCase{"DeeplyNestedValues", layerWithMesh("custom string stuff = " + std::string(5000, '[') + std::string(5000, ']')),
                  "nested more than 64 levels deep"},
        LayerCase{"DeeplyNestedTuple", layerWithMesh("float3 xformOp:translate = " + std::string(100, '(') + "1" + std::string(100, ')')),
                  "nested more than 64 levels deep"},
        LayerCase{"EndlessString", "#usda 1.0\n(\n    doc = \"\"\"never closed\n" + std::string(10000, 'x'), "a string that never ends"},
        LayerCase{"StringPastItsLine", "#usda 1.0\n(\n    doc = \"no closing quote\n)\n", "runs past the end of its line"},
        LayerCase{"EndlessPrim", "#usda 1.0\ndef Xform \"A\" {\n def Mesh \"M\" {\n int[] faceVertexCounts = [3]\n",
                  "ends inside the prim /A/M"},
        LayerCase{"EndlessArray", "#usda 1.0\ndef Mesh \"M\" {\n point3f[] points = [(0, 0, 0), (1, 1", "the text ends where ',' or ')' in the tuple was expected"},
        LayerCase{"EndlessMetadata", "#usda 1.0\n(\n    defaultPrim = \"A\"\n", "the text ends where"},
        LayerCase{"EndlessComment", "#usda 1.0\n/* and so on", "a comment that never ends"},
        LayerCase{"EndlessGroup", "#usda 1.0\n(\n    customLayerData = { string a = \"b\" \n", "that is never closed"},
        LayerCase{"UnbalancedGroup", "#usda 1.0\n(\n    customLayerData = { string a = ] }\n)\n", "where '}' was expected"},
        LayerCase{"StrayText", "#usda 1.0\n(\n defaultPrim = \"A\"\n)\ndef Xform \"A\" {}\n42\n", "expected a prim"},
        LayerCase{"TooManyValues", phobosLikeLayer(), "holds more than 10 values", limited([](ReadLimits& l) { l.maxValues = 10; })},
        LayerCase{"TooManyTriangles", phobosLikeLayer(), "more triangles than this preview draws",
                  limited([](ReadLimits& l) { l.maxTriangles = 1; })},
        LayerCase{"LayerTooLarge", phobosLikeLayer(), "larger than the 16 bytes", limited([](ReadLimits& l) { l.maxLayerBytes = 16; })},
        // The layers that once cost a thousand times their size: one long name, its path copied
        // into each child's path and each target under it.
        LayerCase{"NameTooLong", longNamedPrim(1000000, repeated("def \"c\" {}", 1500)),
                  "a prim name is 1000000 bytes long, more than the 1024 bytes a name may have"},
        LayerCase{"TargetsSpelledOutPastTheLayer",
                  longNamedPrim(1024, "def Xform \"" + std::string(1000, 'M') + "\" {\n def \"c\" { rel r = [" +
                                          listOf("<../x>", 4000) + "] }\n}\n"),
                  "may spell out (4 for each byte, and 64 KiB)"},
        LayerCase{"MeshPathsSpelledOutPastTheLayer",
                  longNamedPrim(1024, "def Xform \"" + std::string(1024, 'M') + "\" {\n" + triangleMeshes(400) + "}\n"),
                  "its targets, and its meshes and materials"}),
    [](const auto& info) { return std::string(info.param.name); });

// One refused package. `bytes` is a function that is called inside the test, so each case builds
// its archive only when it runs, and a plain function such as validPackage can serve as a case's
// bytes.
struct PackageCase {
    const char* name;
    std::function<std::vector<std::uint8_t>()> bytes;
    const char* message;
    ReadLimits limits = {};
};

class MalformedPackages : public ::testing::TestWithParam<PackageCase> {};

// The same checks as for layers, but through readUsdzPackage. A layer refused inside a package is
// expected to carry the layer's own reason, as LayerRefused shows.
TEST_P(MalformedPackages, AreRefusedWithTheirReason) {
    const PackageCase& c = GetParam();
    const ReadResult<UsdzModel> result = readUsdzPackage(c.bytes(), c.limits);
    ASSERT_FALSE(result.ok());
    EXPECT_THAT(result.error, HasSubstr(c.message));
    expectSentence(result.error);
}

namespace {

// A package of two files with the layer first. Cases cut it, damage it or read it under tightened
// limits, so that change is the only difference from this package.
std::vector<std::uint8_t> validPackage() { return fixtures::alignedPackage({{"Model.usda", phobosLikeLayer()}, {"tex.png", "png"}}); }

// Copies each char of the text into one byte, with no terminating zero.
std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

// Empty is a bare zip end-of-central-directory record: the 4-byte signature followed by 18 zero
// bytes, 22 bytes in all, declaring no entries. DeclaredSizesPastTheLimit and TooManyFiles pass
// validPackage unchanged. With maxPackageFiles = 1, its two files exceed the limit; with
// maxPackageBytes = 64, the sizes its directory declares do. Compressed and Misaligned differ only
// in the storage plainZip uses, and each is refused for its own rule.
INSTANTIATE_TEST_SUITE_P(
    Usdz, MalformedPackages,
    ::testing::Values(
        PackageCase{"Nothing", [] { return std::vector<std::uint8_t>{}; }, "not a zip archive"},
        PackageCase{"NotAZip", [] { return bytesOf("hello, this is not a package"); }, "not a zip archive"},
        PackageCase{"ZipSignatureOnly", [] { return bytesOf("PK"); }, "not a zip archive"},
        PackageCase{"TruncatedInTheMiddle",
                    [] {
                        // Halving drops the second half of the archive, and with it the end, where
                        // the zip directory lies.
                        auto b = validPackage();
                        b.resize(b.size() / 2);
                        return b;
                    },
                    "truncated"},
        PackageCase{"TruncatedDirectory",
                    [] {
                        // Dropping the last 30 bytes takes off more than the 22-byte end record of
                        // a zip archive and cuts into the directory before it.
                        auto b = validPackage();
                        b.resize(b.size() - 30);
                        return b;
                    },
                    "truncated"},
        PackageCase{"Empty", [] { return bytesOf(std::string("PK\x05\x06", 4) + std::string(18, '\0')); }, "is empty"},
        PackageCase{"Compressed",
                    [] { return fixtures::plainZip({{"Model.usda", phobosLikeLayer()}}, fixtures::ZipStorage::deflated); },
                    "The file \u201CModel.usda\u201D is compressed"},
        PackageCase{"Misaligned",
                    [] { return fixtures::plainZip({{"Model.usda", phobosLikeLayer()}}, fixtures::ZipStorage::stored); },
                    "does not start on a 64-byte boundary"},
        PackageCase{"NameLeavesThePackage",
                    [] { return fixtures::alignedPackage({{"Model.usda", phobosLikeLayer()}, {"../../evil.png", "x"}}); },
                    "\u201C../../evil.png\u201D, which points outside the package"},
        PackageCase{"AbsoluteName", [] { return fixtures::alignedPackage({{"/etc/Model.usda", phobosLikeLayer()}}); },
                    "points outside the package"},
        PackageCase{"BackslashName", [] { return fixtures::alignedPackage({{"..\\Model.usda", phobosLikeLayer()}}); },
                    "points outside the package"},
        PackageCase{"ControlCharacterName", [] { return fixtures::alignedPackage({{std::string("Mo\x01.usda"), phobosLikeLayer()}}); },
                    "control characters"},
        PackageCase{"DuplicateNames",
                    [] { return fixtures::alignedPackage({{"Model.usda", phobosLikeLayer()}, {"Model.usda", "again"}}); },
                    "two files with the same name"},
        PackageCase{"DeclaredSizesPastTheLimit", validPackage, "declare more than 64 bytes in total",
                    limited([](ReadLimits& l) { l.maxPackageBytes = 64; })},
        PackageCase{"TooManyFiles", validPackage, "holds more than 1 files", limited([](ReadLimits& l) { l.maxPackageFiles = 1; })},
        PackageCase{"ChecksumWrong",
                    [] {
                        // Flipping bit 0x20 changes one data byte but leaves sizes, names and
                        // directory intact, so the stored checksum is the only thing that can
                        // disagree.
                        auto b = validPackage();
                        b[64 + 20] ^= 0x20;  // a byte of the layer's text
                        return b;
                    },
                    "checksum does not match"},
        PackageCase{"FirstFileNotALayer", [] { return fixtures::alignedPackage({{"readme.txt", "hello"}, {"Model.usda", phobosLikeLayer()}}); },
                    "first file \u201Creadme.txt\u201D is not a USD layer"},
        PackageCase{"BinaryLayer", [] { return fixtures::alignedPackage({{"Model.usdc", std::string("PXR-USDC") + std::string(80, '\0')}}); },
                    "layer \u201CModel.usdc\u201D is binary USD (usdc); only text layers (usda) are supported"},
        PackageCase{"LayerRefused",
                    [] { return fixtures::alignedPackage({{"Model.usda", layerWithMesh(quadMesh(), "upAxis = \"Y\"")}}); },
                    "Model.usda: the layer names no default prim"}),
    [](const auto& info) { return std::string(info.param.name); });

// Paths are shared between a prim and its children: a tree of long names reads at the cost of its
// text, its paths come out whole where they are used, and targets find their prims.
TEST(SharedPaths, ALongNamedTreeReadsWithItsPathsWhole) {
    // By the NameTooLong case, 1024 bytes is the longest name a prim may have, so this tree sits
    // exactly at the limit and must still be read.
    const std::string name(1024, 'N');
    const std::string layer = longNamedPrim(1024, R"(
        def Xform "Looks" { def Material "Red" { color3f inputs:diffuseColor = (1, 0, 0) } }
        def Mesh "Mesh" {
            rel material:binding = <../Looks/Red>
            point3f[] points = [(0,0,0), (1,0,0), (0,1,0)]
            int[] faceVertexCounts = [3]
            int[] faceVertexIndices = [0, 1, 2]
        }
    )");
    // Default limits, since the second argument is left out.
    const auto result = parseUsdaLayer(layer);
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.value->meshes.size(), 1u);
    EXPECT_EQ(result.value->meshes[0].path, "/" + name + "/Mesh");
    ASSERT_EQ(result.value->materials.size(), 1u);
    EXPECT_EQ(result.value->materials[0].path, "/" + name + "/Looks/Red");
    // The binding <../Looks/Red>, relative to the Mesh prim, resolves to the only material, which
    // is index 0 in materials.
    EXPECT_EQ(result.value->meshes[0].material, 0u);
}

// Every truncation of a valid package and every single flipped byte of its directories gives a
// result, never a crash; a few kinds of damage are common in files cut short by a download.
TEST(DamagedPackages, AnyTruncationOrFlippedDirectoryByteIsHandled) {
    // The directory offset computed below depends on this package holding exactly two files, named
    // Model.usda and a.png.
    const auto valid = fixtures::alignedPackage({{"Model.usda", phobosLikeLayer()}, {"a.png", "x"}});
    // Steps of 7 bytes keep the number of reads down. n stays below the full size, so every read
    // gets a proper prefix, starting with the empty one, and each prefix must be refused.
    for (std::size_t n = 0; n < valid.size(); n += 7) {
        // long(n) converts the count to a signed type for the iterator arithmetic.
        const std::vector<std::uint8_t> cut(valid.begin(), valid.begin() + long(n));
        EXPECT_FALSE(readUsdzPackage(cut).ok()) << n;
    }
    // Counting from the end: the 22-byte end record, two 46-byte fixed directory headers, then the
    // names of 10 and 5 bytes. That gives 22 + 92 + 10 + 5 = 129, so the loop flips every byte of
    // the last 129, with no extra fields or comments assumed.
    const std::size_t directory = valid.size() - 22 - 2 * 46 - 10 - 5;  // where the central directory starts
    for (std::size_t at = directory; at < valid.size(); ++at) {
        // Each byte gets its lowest bit and then its highest bit flipped, each time on a fresh
        // copy of the valid package.
        for (std::uint8_t bit : {0x01, 0x80}) {
            auto damaged = valid;
            damaged[at] ^= bit;
            const auto result = readUsdzPackage(damaged);
            // Some flips may still read successfully, so success is allowed. Only a refusal's
            // wording is checked, and a crash fails the whole program.
            if (!result.ok()) expectSentence(result.error);
        }
    }
}
