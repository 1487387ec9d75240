// Reading USD models: the shipped moons, and the parts of the text format a preview needs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fixture_packages.h"
#include "platform/usd/usd_reader.h"
#include "platform/usd/usd_shading.h"
#include "platform/scene/vector_math.h"

using namespace usd;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Reads the whole file as bytes. A file that cannot be opened yields an empty vector, which the
// shipped-moon test rejects with ASSERT_FALSE before parsing.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A parse failure is recorded together with the parser's error text, and an empty UsdModel comes
// back so that the test body keeps running. Later size assertions then report the failure.
UsdModel parsed(const std::string& text) {
    auto result = parseUsdaLayer(text);
    EXPECT_TRUE(result.ok()) << result.error;
    return result.ok() ? *result.value : UsdModel{};
}

// Compares component by component, so a failure names the axis that is off. The default 1e-5
// tolerance absorbs float rounding from transforms and normalisation.
void expectNear(scene::Vector3 a, scene::Vector3 b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

struct ShippedMoon {
    const char* name;
    std::array<double, 3> sizeMeters;  // width (X) × height (Y, up) × depth (Z)
};

// Runs one test body per ShippedMoon value. GetParam gives the current moon's name and expected
// size.
class ShippedMoons : public ::testing::TestWithParam<ShippedMoon> {};

// Reads the packaged `.usdz` from the test resource directory, then checks the layer name, stage
// metadata, mesh topology, measured size, normals and the single bound material.
TEST_P(ShippedMoons, ParseWithTheirExtentTrianglesAndMaterial) {
    const ShippedMoon& moon = GetParam();
    const auto bytes = readFile(std::filesystem::path(AREOLUX_TEST_RESOURCE_DIR) / (std::string(moon.name) + ".usdz"));
    ASSERT_FALSE(bytes.empty());
    const ReadResult<UsdzModel> result = readUsdzPackage(bytes);
    ASSERT_TRUE(result.ok()) << result.error;
    const UsdzModel& package = *result.value;
    const UsdModel& model = package.model;
    EXPECT_EQ(package.layerPath, std::string(moon.name) + ".usda");
    EXPECT_EQ(model.defaultPrim, moon.name);
    EXPECT_EQ(model.upAxis, UpAxis::y);
    EXPECT_EQ(model.metersPerUnit, 1.0);
    EXPECT_THAT(model.documentation, HasSubstr("1:1000"));
    // 240 × 120 cells: two triangles a cell except one at each pole.
    ASSERT_EQ(model.meshes.size(), 1u);
    // With 120 rows of 240 cells, the 118 middle rows give 240 × 118 × 2 = 56640 triangles. The
    // two pole rows give 240 each, for 57120 in all.
    EXPECT_EQ(model.triangleCount(), 240u * 118u * 2u + 2u * 240u);
    // A grid of 240 × 120 cells has one more point than cells along each edge: 241 × 121 = 29161
    // points.
    EXPECT_EQ(model.meshes[0].positions.size(), 241u * 121u);
    const auto size = model.sizeInMeters();
    // Each axis is allowed 0.1 m of slack. Index 1 is the up axis whatever `upAxis` says, as the
    // Z-up test below relies on. The streamed k names the failing axis.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(size[k], moon.sizeMeters[k], 0.1) << k;
    // ASSERT stops at the first normal that is not unit length, rather than logging one failure
    // for each of the thousands of vertices.
    for (const auto& n : model.meshes[0].normals) ASSERT_NEAR(scene::length(n), 1.0f, 1e-4f);
    ASSERT_EQ(model.materials.size(), 1u);
    EXPECT_EQ(model.meshes[0].material, 0u);
    EXPECT_EQ(model.materials[0].path, "/" + std::string(moon.name) + "/Materials/Regolith");
    // LinearColor is compared with ==, so the authored components must come through exactly. The
    // extra parentheses keep the braced commas out of the macro's argument list.
    EXPECT_EQ(model.materials[0].diffuseColor, (LinearColor{0.42f, 0.4f, 0.38f}));
    EXPECT_FLOAT_EQ(model.materials[0].roughness, 0.93f);
    EXPECT_FALSE(model.meshes[0].doubleSided);
}

// The name generator makes the instances read as Usdz/ShippedMoons.…/Phobos and …/Deimos.
INSTANTIATE_TEST_SUITE_P(Usdz, ShippedMoons,
                         ::testing::Values(ShippedMoon{"Phobos", {26.8, 18.4, 22.4}}, ShippedMoon{"Deimos", {15.0, 10.4, 12.2}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The layer holds a pentagon, a triangle (listed as a hole by `holeIndices = [1]`) and a
// two-corner face. Only the pentagon is drawn, fanned from corner 0 as (0,1,2), (0,2,3), (0,3,4).
// The hole's triangle 0,1,5 and the line face 0,5 add no triangles, so point 5 is never indexed.
TEST(UsdaLayer, PolygonsFanFromTheirFirstCornerAndHolesAndLineFacesDrawNothing) {
    const UsdModel model = parsed(fixtures::layerWithMesh(R"(
        point3f[] points = [(0,0,0), (1,0,0), (2,1,0), (1,2,0), (0,1,0), (5,5,5)]
        int[] faceVertexCounts = [5, 3, 2]
        int[] faceVertexIndices = [0, 1, 2, 3, 4,  0, 1, 5,  0, 5]
        int[] holeIndices = [1]
    )"));
    ASSERT_EQ(model.meshes.size(), 1u);
    EXPECT_THAT(model.meshes[0].triangles, ElementsAre(0, 1, 2, 0, 2, 3, 0, 3, 4));
    // Without normals, each vertex gets the mean of its faces' normals: the pentagon faces +Z.
    expectNear(model.meshes[0].normals[2], {0, 0, 1});
}

// Under leftHanded orientation each fan triangle is reversed, giving 0,2,1 and 0,3,2 rather than
// 0,1,2 and 0,2,3. A negative-determinant transform flips winding in the same way, as the second
// layer checks.
TEST(UsdaLayer, LeftHandedFacesAndMirroringTransformsAreWoundToFaceTheFront) {
    EXPECT_THAT(parsed(fixtures::layerWithMesh(fixtures::quadMesh("uniform token orientation = \"leftHanded\""))).meshes[0].triangles,
                ElementsAre(0, 2, 1, 0, 3, 2));
    const UsdModel mirrored = parsed(R"(#usda 1.0
(
    defaultPrim = "M"
)
def Xform "M" {
    float3 xformOp:scale = (-1, 1, 1)
    uniform token[] xformOpOrder = ["xformOp:scale"]
    def Mesh "Q" {
        point3f[] points = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)]
        int[] faceVertexCounts = [4]
        int[] faceVertexIndices = [0, 1, 2, 3]
        normal3f[] normals = [(0,0,1), (0,0,1), (0,0,1), (0,0,1)] (interpolation = "vertex")
    }
})");
    const ModelMesh& mesh = mirrored.meshes[0];
    EXPECT_THAT(mesh.triangles, ElementsAre(0, 2, 1, 0, 3, 2));
    // The X scale of −1 moves point 1 from (1,0,0) to (−1,0,0). For the first triangle this gives
    // a=(0,0,0), b=(−1,1,0), c=(−1,0,0), whose cross product is (0,0,1).
    expectNear(mesh.positions[1], {-1, 0, 0});
    // The winding and the normal agree: (b − a) × (c − a) points along the normal.
    const scene::Vector3 face = scene::cross(mesh.positions[mesh.triangles[1]] - mesh.positions[mesh.triangles[0]],
                                             mesh.positions[mesh.triangles[2]] - mesh.positions[mesh.triangles[0]]);
    // The authored +Z normal is unchanged by an X mirror. The reversed winding is therefore what
    // makes the face normal agree with it.
    EXPECT_GT(scene::dot(face, mesh.normals[0]), 0);
}

// Ops compose in xformOpOrder, and a parent's transform wraps its child's.
// `xformOp:translate:unused` is not listed in the order, so it must not move anything; applying it
// would shift every point by 100.
TEST(UsdaLayer, TransformOpsApplyInTheirOrderDownTheHierarchy) {
    const UsdModel model = parsed(R"(#usda 1.0
(
    defaultPrim = "Root"
    metersPerUnit = 0.01
    upAxis = "Z"
)
def Xform "Root" {
    double3 xformOp:translate = (10, 0, 0)
    float xformOp:rotateZ = 90
    float3 xformOp:scale = (2, 2, 2)
    uniform token[] xformOpOrder = ["xformOp:translate", "xformOp:rotateZ", "xformOp:scale"]
    float3 xformOp:translate:unused = (100, 100, 100)

    def Xform "Child" {
        quatf xformOp:orient = (0.70710678, 0.70710678, 0, 0)
        matrix4d xformOp:transform = ( (1, 0, 0, 0), (0, 1, 0, 0), (0, 0, 1, 0), (0, 0, 3, 1) )
        uniform token[] xformOpOrder = ["xformOp:transform", "xformOp:orient"]
        def Mesh "Tri" {
            float3[] extent = [(0, 0, 0), (1, 1, 0)]
            point3f[] points = [(1, 0, 0), (0, 1, 0), (0, 0, 0)]
            int[] faceVertexCounts = [3]
            int[] faceVertexIndices = [0, 1, 2]
        }
    }
    def Xform "Reset" {
        float3 xformOp:translate = (0, 0, -7)
        uniform token[] xformOpOrder = ["!resetXformStack!", "xformOp:translate"]
        def Mesh "Tri" {
            point3f[] points = [(0, 0, 0), (1, 0, 0), (0, 1, 0)]
            int[] faceVertexCounts = [3]
            int[] faceVertexIndices = [0, 1, 2]
        }
    }
}
)");
    ASSERT_EQ(model.meshes.size(), 2u);
    // Child: orient (90° about X) first, then +3 along Z; then the root scales by 2, turns 90°
    // about Z and moves +10 along X. (0, 1, 0) → (0, 0, 1) → (0, 0, 4) → (0, 0, 8) → (10, 0, 8).
    expectNear(model.meshes[0].positions[1], {10, 0, 8});
    // (1, 0, 0) → (1, 0, 3) → (2, 0, 6) → (0, 2, 6) → (10, 2, 6).
    expectNear(model.meshes[0].positions[0], {10, 2, 6});
    // `!resetXformStack!` drops Root's scale, turn and shift, so Reset's point (1,0,0) is only
    // moved by (0,0,−7).
    expectNear(model.meshes[1].positions[1], {1, 0, -7});
    EXPECT_EQ(model.upAxis, UpAxis::z);
    EXPECT_DOUBLE_EQ(model.metersPerUnit, 0.01);
    // Height is along Z here, and units are centimetres.
    const auto size = model.sizeInMeters();
    // The points span z from −7 to 8, which is 15 units; at 0.01 m per unit that is 0.15 m. Index
    // 1 follows the Z up axis.
    EXPECT_NEAR(size[1], 0.15, 1e-5);  // z from −7 to 8
}

// Corners are keyed by point, normal and texture coordinate. Point 1 is used with uv (1,0) in the
// first face and uv (0,0) in the second. Point 2 is used with (1,1) and (0,1). So no corner welds.
TEST(UsdaLayer, FaceVaryingNormalsAndIndexedTextureCoordinatesWeldSharedCorners) {
    const UsdModel model = parsed(fixtures::layerWithMesh(R"(
        point3f[] points = [(0,0,0), (1,0,0), (1,1,0), (0,1,0), (2,0,0), (2,1,0)]
        int[] faceVertexCounts = [4, 4]
        int[] faceVertexIndices = [0, 1, 2, 3,  1, 4, 5, 2]
        normal3f[] normals = [(0,0,1), (0,0,1), (0,0,1), (0,0,1),  (0,0,2), (0,0,2), (0,0,2), (0,0,2)] (
            interpolation = "faceVarying"
        )
        texCoord2f[] primvars:st = [(0, 0), (1, 0), (1, 1), (0, 1)] (
            interpolation = "faceVarying"
        )
        int[] primvars:st:indices = [0, 1, 2, 3,  0, 1, 2, 3]
    )"));
    const ModelMesh& mesh = model.meshes[0];
    // Eight corners; none shares its (point, normal, uv) with another.
    EXPECT_EQ(mesh.positions.size(), 8u);
    ASSERT_EQ(mesh.textureCoordinates.size(), 8u);
    // Corner 5 is the second face's second corner: point 4, with st index 1, which is (1,0).
    EXPECT_EQ(mesh.textureCoordinates[5], (std::array<float, 2>{1, 0}));
    expectNear(mesh.positions[5], {2, 0, 0});
    // The second face's authored normal (0,0,2) comes out unit length.
    expectNear(mesh.normals[5], {0, 0, 1});

    // With per-point normals and one uv per face corner, the corners of point 1 and point 2
    // that carry equal uvs weld.
    const UsdModel shared = parsed(fixtures::layerWithMesh(R"(
        point3f[] points = [(0,0,0), (1,0,0), (1,1,0), (0,1,0), (2,0,0), (2,1,0)]
        int[] faceVertexCounts = [4, 4]
        int[] faceVertexIndices = [0, 1, 2, 3,  1, 4, 5, 2]
        texCoord2f[] primvars:st = [(0,0), (0.5,0), (0.5,1), (0,1), (1,0), (1,1)] (interpolation = "faceVarying")
        int[] primvars:st:indices = [0, 1, 2, 3,  1, 4, 5, 2]
    )"));
    // Here the st indices repeat at the shared corners: index 1 for point 1 and index 2 for point
    // 2. Both faces compute the same +Z normal, so the 8 corners weld back to the 6 points.
    EXPECT_EQ(shared.meshes[0].positions.size(), 6u);
}

// The diffuse input is followed through a NodeGraph output to a UsdUVTexture. That texture's st
// comes from a primvar reader whose varname connects to a material input, which names `uv0`.
TEST(UsdaLayer, MaterialsFollowConnectionsToTexturesAndTheirPrimvarName) {
    const UsdModel model = parsed(R"(#usda 1.0
(
    defaultPrim = "Asset"
    metersPerUnit = 1
)
def Xform "Asset" (
    prepend apiSchemas = ["MaterialBindingAPI"]
)
{
    rel material:binding = </Asset/Looks/Rock>
    def Mesh "Ground" {
        point3f[] points = [(0, 0, 0), (1, 0, 0), (1, 1, 0)]
        int[] faceVertexCounts = [3]
        int[] faceVertexIndices = [0, 1, 2]
        float2[] primvars:uv0 = [(0, 0), (1, 0), (1, 1)] (interpolation = "vertex")
        color3f[] primvars:displayColor = [(1, 0, 0), (0, 1, 0), (0, 0, 1)] (interpolation = "vertex")
    }
    def Scope "Looks" {
        def Material "Rock" {
            token inputs:frame:stPrimvarName = "uv0"
            token outputs:surface.connect = </Asset/Looks/Rock/Surface.outputs:surface>
            def Shader "Surface" {
                uniform token info:id = "UsdPreviewSurface"
                color3f inputs:diffuseColor.connect = </Asset/Looks/Rock/Graph.outputs:color>
                color3f inputs:emissiveColor = (0.1, 0.2, 0.3)
                float inputs:opacity = 0.5
                float inputs:roughness = 2
                token outputs:surface
            }
            def NodeGraph "Graph" {
                color3f outputs:color.connect = </Asset/Looks/Rock/Texture.outputs:rgb>
            }
            def Shader "Texture" {
                uniform token info:id = "UsdUVTexture"
                asset inputs:file = @./textures/../textures/rock.png@
                float4 inputs:fallback = (0.5, 0.25, 0.125, 1)
                token inputs:wrapS = "mirror"
                token inputs:wrapT = "clamp"
                float2 inputs:st.connect = </Asset/Looks/Rock/Reader.outputs:result>
                float3 outputs:rgb
            }
            def Shader "Reader" {
                uniform token info:id = "UsdPrimvarReader_float2"
                token inputs:varname.connect = </Asset/Looks/Rock.inputs:frame:stPrimvarName>
                float2 outputs:result
            }
        }
    }
}
)");
    ASSERT_EQ(model.materials.size(), 1u);
    const ModelMaterial& m = model.materials[0];
    // `./textures/../textures/rock.png` is reduced to its plain relative form.
    EXPECT_EQ(m.diffuseTexture, "textures/rock.png");
    EXPECT_EQ(m.textureCoordinates, "uv0");
    // With a texture bound, the diffuse colour is the texture's fallback with its alpha dropped.
    EXPECT_EQ(m.diffuseColor, (LinearColor{0.5f, 0.25f, 0.125f}));
    EXPECT_EQ(m.wrapS, TextureWrap::mirror);
    EXPECT_EQ(m.wrapT, TextureWrap::clamp);
    EXPECT_EQ(m.emissiveColor, (LinearColor{0.1f, 0.2f, 0.3f}));
    EXPECT_FLOAT_EQ(m.opacity, 0.5f);
    // The authored roughness of 2 is held to 1.
    EXPECT_FLOAT_EQ(m.roughness, 1.0f);
    ASSERT_EQ(model.meshes.size(), 1u);
    // The mesh carries no binding of its own; `material:binding` on Asset covers it.
    EXPECT_EQ(model.meshes[0].material, 0u);  // bound on the ancestor
    ASSERT_EQ(model.meshes[0].textureCoordinates.size(), 3u);
    EXPECT_EQ(model.meshes[0].textureCoordinates[1], (std::array<float, 2>{1, 0}));
    ASSERT_TRUE(model.meshes[0].displayColor);
    // The three vertex colours average to a red of (1 + 0 + 0) / 3.
    EXPECT_NEAR(model.meshes[0].displayColor->r, 1.0f / 3, 1e-6);
}

// Only the defined, active, visible, non-guide meshes are kept: Shown and SecondRoot. Hidden,
// Guide, Off, meshes under `over` and `class`, and the mesh inside the variant are skipped. The
// metadata here holds nested parentheses inside strings, dictionaries, sub-layers, references and
// time-sampled attributes, and all of it must be parsed past without error.
TEST(UsdaLayer, OnlyDefinedActiveVisibleRenderPrimsAreDrawnAndTheRestIsReadOver) {
    const std::string tri = R"(
            point3f[] points = [(0, 0, 0), (1, 0, 0), (0, 1, 0)]
            int[] faceVertexCounts = [3]
            int[] faceVertexIndices = [0, 1, 2])";
    const UsdModel model = parsed(R"(#usda 1.0
(
    """A layer with the things a preview reads over."""
    defaultPrim = "Root"
    customLayerData = {
        string creator = "hand (with a ) in it"
        dictionary nested = { int[] list = [1, 2, 3] }
    }
    subLayers = [@other.usda@ (offset = 2; scale = 1)]
)
# a comment
def Xform "Root" (
    kind = "component"
    variants = { string look = "red" }
    prepend variantSets = "look"
    references = @./lib.usda@</Thing> (offset = 1)
)
{
    custom string note = "ignored" (doc = "not read")
    double3 somethingElse.timeSamples = { 0: (1, 2, 3), 10: (4, 5, 6) }
    def Mesh "Shown" {)" + tri + R"(
        point3f[] points.timeSamples = { 4: [(0,0,0), (2,0,0), (0,2,0)], 2: [(0,0,0), (3,0,0), (0,3,0)] }
    }
    def Mesh "Hidden" {)" + tri + R"(
        token visibility = "invisible"
    }
    def Mesh "Guide" {)" + tri + R"(
        uniform token purpose = "guide"
    }
    def Mesh "Off" (active = false) {)" + tri + R"(
    }
    over "Over" { def Mesh "Below" {)" + tri + R"(
    } }
    class "Template" { def Mesh "Below" {)" + tri + R"(
    } }
    variantSet "look" = {
        "red" { def Mesh "InVariant" {)" + tri + R"(
        } }
    }
    reorder nameChildren = ["Shown", "Hidden"]
}
def Mesh "SecondRoot" {)" + tri + R"(
}
)");
    ASSERT_EQ(model.meshes.size(), 2u);
    // Meshes keep document order, which puts the nested /Root/Shown ahead of the later root prim.
    EXPECT_EQ(model.meshes[0].path, "/Root/Shown");
    EXPECT_EQ(model.meshes[1].path, "/SecondRoot");
    EXPECT_EQ(model.documentation, "A layer with the things a preview reads over.");
    // Time samples: the earliest stands for the value, whatever their order.
    expectNear(model.meshes[0].positions[1], {3, 0, 0});
}

// `<../Looks/Red>` on /A/M resolves to /A/Looks/Red. `<Surface.outputs:surface>` on the material
// resolves to /A/Looks/Red/Surface.
TEST(UsdaLayer, RelativeTargetPathsResolveFromTheirPrim) {
    const UsdModel model = parsed(R"(#usda 1.0
(
    defaultPrim = "A"
)
def Xform "A" {
    def Mesh "M" {
        rel material:binding = <../Looks/Red>
        point3f[] points = [(0, 0, 0), (1, 0, 0), (0, 1, 0)]
        int[] faceVertexCounts = [3]
        int[] faceVertexIndices = [0, 1, 2]
    }
    def Scope "Looks" {
        def Material "Red" {
            token outputs:surface.connect = <Surface.outputs:surface>
            def Shader "Surface" {
                uniform token info:id = "UsdPreviewSurface"
                color3f inputs:diffuseColor = (1, 0, 0)
            }
        }
    }
}
)");
    ASSERT_EQ(model.materials.size(), 1u);
    EXPECT_EQ(model.materials[0].path, "/A/Looks/Red");
    EXPECT_EQ(model.materials[0].diffuseColor, (LinearColor{1, 0, 0}));
}

// The second argument is the directory the path is relative to. `..` may climb back to the package
// root but no higher. Absolute, drive-letter, bracketed nested-package and empty paths all give
// nullopt.
TEST(PackagePaths, ResolveInsideThePackageOnly) {
    EXPECT_EQ(packagePath("textures/a.png", ""), "textures/a.png");
    EXPECT_EQ(packagePath("./a.png", "models"), "models/a.png");
    EXPECT_EQ(packagePath("../a.png", "models"), "a.png");
    EXPECT_EQ(packagePath("../../a.png", "models"), std::nullopt);
    EXPECT_EQ(packagePath("/etc/passwd", ""), std::nullopt);
    EXPECT_EQ(packagePath("C:/a.png", ""), std::nullopt);
    EXPECT_EQ(packagePath("other.usdz[a.png]", ""), std::nullopt);
    EXPECT_EQ(packagePath("", ""), std::nullopt);
}

// The layer sits in `model/`, so `tex/skin.png` resolves to model/tex/skin.png. Only textures a
// material names are returned, so unused.png is left out.
TEST(UsdzPackage, TexturesNamedByMaterialsComeWithTheModel) {
    const std::string layer = R"(#usda 1.0
(
    defaultPrim = "A"
)
def Mesh "A" {
    rel material:binding = </A/M>
    point3f[] points = [(0, 0, 0), (1, 0, 0), (0, 1, 0)]
    int[] faceVertexCounts = [3]
    int[] faceVertexIndices = [0, 1, 2]
    def Material "M" {
        token outputs:surface.connect = </A/M/S.outputs:surface>
        def Shader "S" {
            uniform token info:id = "UsdPreviewSurface"
            color3f inputs:diffuseColor.connect = </A/M/T.outputs:rgb>
        }
        def Shader "T" {
            uniform token info:id = "UsdUVTexture"
            asset inputs:file = @tex/skin.png@
        }
    }
}
)";
    const auto package = fixtures::alignedPackage({{"model/a.usda", layer}, {"model/tex/skin.png", "PNGDATA"}, {"unused.png", "X"}});
    const auto result = readUsdzPackage(package);
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.value->textures.size(), 1u);
    EXPECT_EQ(result.value->textures[0].path, "model/tex/skin.png");
    EXPECT_EQ(std::string(result.value->textures[0].bytes.begin(), result.value->textures[0].bytes.end()), "PNGDATA");
    // The material's texture path is rewritten to the same package path as the returned texture
    // entry, so the two can be matched.
    EXPECT_EQ(result.value->model.materials[0].diffuseTexture, "model/tex/skin.png");
}
