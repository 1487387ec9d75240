// The preview's widget-free logic: choosing a viewer by content, the picture viewer's fit and zoom
// arithmetic, the model viewer's framing, and a model turned into scene geometry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "preview/document_kind.h"
#include "preview/model_orbit.h"
#include "preview/model_scene.h"
#include "preview/model_viewer.h"
#include "preview/picture_viewport.h"
#include "platform/scene/geometry.h"
#include "platform/scene/material.h"
#include "platform/scene/vector_math.h"

using namespace preview;

TEST(DocumentKind, IsChosenByTheFirstBytesNotTheName) {
    struct Case {
        std::string_view head;
        DocumentKind kind;
    };
    using namespace std::string_view_literals;
    for (const Case& c : {Case{"\xFF\xD8\xFF\xE0\0\x10JFIF"sv, DocumentKind::picture},
                          Case{"\x89PNG\r\n\x1A\n\0\0\0\rIHDR"sv, DocumentKind::picture},
                          Case{"GIF89a\x01\0"sv, DocumentKind::picture},
                          Case{"II*\0\x08\0\0\0"sv, DocumentKind::picture},
                          Case{"RIFF\x10\0\0\0WEBPVP8 "sv, DocumentKind::picture},
                          Case{"\0\0\0\x18" "ftypheic\0\0\0\0"sv, DocumentKind::picture},
                          Case{"\0\0\0\x18" "ftypisom\0\0\0\0"sv, DocumentKind::unknown},  // a video
                          Case{"PK\x03\x04\x0A\0\0\0"sv, DocumentKind::usdzPackage},
                          Case{"#usda 1.0\n"sv, DocumentKind::usdaLayer},
                          Case{"\xEF\xBB\xBF#usda 1.0"sv, DocumentKind::usdaLayer},
                          Case{"PXR-USDC\x08\0"sv, DocumentKind::usdcLayer},
                          Case{"#usd"sv, DocumentKind::unknown},
                          Case{""sv, DocumentKind::unknown},
                          Case{"plain text"sv, DocumentKind::unknown}}) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.head.data());
        EXPECT_EQ(sniffDocumentKind({bytes, c.head.size()}), c.kind) << c.head;
    }
}

TEST(PictureViewport, FitsWithoutEnlargingAndCentres) {
    // A 2000 × 1000 picture in an 800 × 600 view: 0.4 points a pixel, centred vertically.
    PictureViewport large({2000, 1000}, {800, 600}, 1);
    EXPECT_DOUBLE_EQ(large.fitScale(), 0.4);
    EXPECT_EQ(large.pictureRect(), QRectF(0, 100, 800, 400));
    // A small picture is shown at one point a pixel, not blown up.
    PictureViewport small({640, 320}, {1000, 800}, 2);
    EXPECT_DOUBLE_EQ(small.scale(), 1.0);
    EXPECT_EQ(small.pictureRect(), QRectF(180, 240, 640, 320));
    // While fitted, a resized view fits again.
    large.setViewSize({400, 600});
    EXPECT_DOUBLE_EQ(large.scale(), 0.2);
    EXPECT_TRUE(large.isFitted());
}

TEST(PictureViewport, ZoomKeepsThePointUnderTheAnchorAndStaysInItsLimits) {
    PictureViewport v({2000, 1000}, {800, 600}, 1);
    const QPointF anchor(600, 300);
    auto pictureAt = [&](QPointF p) {
        const QRectF r = v.pictureRect();
        return QPointF((p.x() - r.left()) / r.width() * 2000, (p.y() - r.top()) / r.height() * 1000);
    };
    const QPointF before = pictureAt(anchor);
    v.zoomBy(2, anchor);
    EXPECT_DOUBLE_EQ(v.scale(), 0.8);
    EXPECT_FALSE(v.isFitted());
    EXPECT_NEAR(pictureAt(anchor).x(), before.x(), 1.0);
    EXPECT_NEAR(pictureAt(anchor).y(), before.y(), 1.0);
    // Out no further than the fit (or actual pixels, if smaller); in up to 32 device pixels a pixel.
    for (int i = 0; i < 20; ++i) v.zoomBy(1 / PictureViewport::kZoomStep);
    EXPECT_DOUBLE_EQ(v.scale(), v.fitScale());
    for (int i = 0; i < 40; ++i) v.zoomBy(PictureViewport::kZoomStep);
    EXPECT_DOUBLE_EQ(v.scale(), 32.0);
    v.fit();
    EXPECT_TRUE(v.isFitted());
    EXPECT_DOUBLE_EQ(v.scale(), 0.4);
    // Garbage factors change nothing.
    v.zoomBy(std::nan(""), anchor);
    v.zoomBy(-2, anchor);
    EXPECT_DOUBLE_EQ(v.scale(), 0.4);
}

TEST(PictureViewport, ActualPixelsAreOneDevicePixelAPixelAndSharpOnHiDpi) {
    PictureViewport v({3000, 2000}, {1000, 700}, 2);
    v.showActualPixels();
    EXPECT_DOUBLE_EQ(v.scale(), 0.5);  // 3000 pixels over 1500 points = 3000 device pixels
    const QRectF r = v.pictureRect();
    EXPECT_DOUBLE_EQ(r.width(), 1500);
    // Corners on device pixels: twice the coordinate is a whole number.
    EXPECT_DOUBLE_EQ(std::round(r.left() * 2), r.left() * 2);
    EXPECT_DOUBLE_EQ(std::round(r.top() * 2), r.top() * 2);
    // The view's centre shows the picture's centre.
    EXPECT_NEAR(r.center().x(), 500, 0.5);
    EXPECT_NEAR(r.center().y(), 350, 0.5);
}

TEST(PictureViewport, PanningStopsAtTheEdgesAndANarrowPictureStaysCentred) {
    PictureViewport v({2000, 400}, {800, 600}, 1);
    v.showActualPixels();  // 2000 × 400: wider than the view, lower than it
    v.pan({10000, 10000});
    EXPECT_EQ(v.pictureRect().topLeft(), QPointF(0, 100));
    v.pan({-10000, -10000});
    EXPECT_EQ(v.pictureRect().topLeft(), QPointF(800 - 2000, 100));
}

TEST(ModelOrbit, FramesTheSphereInAnyAspectAndKeepsItsAnglesAndZoomInBounds) {
    ModelOrbit orbit({1, 2, 3}, 10);
    for (double aspect : {0.5, 1.0, 4.0 / 3.0, 3.0}) {
        const auto view = orbit.pointOfView(aspect);
        const scene::Vector3 eye = scene::translationOf(view.transform);
        const float distance = scene::length(eye - scene::Vector3{1, 2, 3});
        // The sphere's silhouette fits both the vertical field and the horizontal one.
        const double halfVertical = ModelOrbit::kFieldOfViewDegrees / 2 * M_PI / 180;
        const double halfAngle = std::asin(10.0 / distance);
        EXPECT_LT(halfAngle, halfVertical) << aspect;
        EXPECT_LT(std::tan(halfAngle), std::tan(halfVertical) * aspect + 1e-9) << aspect;
        EXPECT_LT(view.zNear, distance - 10);
        EXPECT_GT(view.zFar, distance + 10);
        // The camera looks at the centre: its −Z axis points there.
        const scene::Vector3 forward = scene::normalize(-scene::Vector3{view.transform[8], view.transform[9], view.transform[10]});
        const scene::Vector3 toCenter = scene::normalize(scene::Vector3{1, 2, 3} - eye);
        EXPECT_NEAR(scene::dot(forward, toCenter), 1.0f, 1e-5f);
    }
    // From a little above: the camera is higher than the centre.
    EXPECT_GT(scene::translationOf(orbit.pointOfView(1).transform).y, 2);
    orbit.turn(0, 500);
    EXPECT_FLOAT_EQ(orbit.pitchDegrees(), ModelOrbit::kMaximumPitchDegrees);
    orbit.zoomBy(1000);
    EXPECT_FLOAT_EQ(orbit.zoom(), ModelOrbit::kMaximumZoom);
    orbit.zoomBy(std::nanf(""));
    orbit.zoomBy(0);
    EXPECT_FLOAT_EQ(orbit.zoom(), ModelOrbit::kMaximumZoom);
    orbit.reset();
    EXPECT_FLOAT_EQ(orbit.zoom(), 1);
    EXPECT_FLOAT_EQ(orbit.yawDegrees(), ModelOrbit::kInitialYawDegrees);
}

TEST(ModelScene, LargeMeshesSplitIntoSixteenBitPartsWithTextureOriginAtTheTop) {
    // A strip of 50,000 quads: 100,002 vertices, more than 16-bit indices reach.
    usd::UsdModel model;
    model.defaultPrim = "Strip";
    usd::ModelMesh mesh;
    mesh.path = "/Strip/Mesh";
    const std::uint32_t quads = 50000;
    for (std::uint32_t i = 0; i <= quads; ++i) {
        mesh.positions.push_back({float(i), 0, 0});
        mesh.positions.push_back({float(i), 1, 0});
        mesh.textureCoordinates.push_back({float(i) / quads, 0});
        mesh.textureCoordinates.push_back({float(i) / quads, 1});
    }
    mesh.normals.assign(mesh.positions.size(), {0, 0, 1});
    for (std::uint32_t i = 0; i < quads; ++i)
        mesh.triangles.insert(mesh.triangles.end(), {2 * i, 2 * i + 2, 2 * i + 3, 2 * i, 2 * i + 3, 2 * i + 1});
    mesh.displayColor = usd::LinearColor{1, 0, 0};
    model.meshes.push_back(mesh);
    model.upAxis = usd::UpAxis::z;

    const ModelScene s = buildModelScene(model, {});
    std::size_t triangles = 0;
    std::vector<std::shared_ptr<scene::Geometry>> parts;
    for (const auto& node : s.model->childNodes()) parts.push_back(node->geometry);
    ASSERT_GE(parts.size(), 2u);
    for (const auto& g : parts) {
        EXPECT_LE(g->source(scene::SourceSemantic::vertex)->vectors.size(), 65535u);
        triangles += g->element().primitiveCount;
        // Every triangle keeps its corners: positions along x grow by at most one per step.
        const auto& idx = g->element().indices;
        const auto& pos = g->source(scene::SourceSemantic::vertex)->vectors;
        for (std::size_t t = 0; t < idx.size(); t += 3)
            ASSERT_LE(std::abs(pos[idx[t]].x - pos[idx[t + 1]].x), 1.0f);
    }
    EXPECT_EQ(triangles, std::size_t(2 * quads));
    // v = 0 at USD's bottom is 1 in the scene's top-down texture space.
    const auto* uv = parts[0]->source(scene::SourceSemantic::texcoord);
    ASSERT_NE(uv, nullptr);
    EXPECT_DOUBLE_EQ(uv->points[0].y, 1.0);
    // No material: the display colour, sRGB-encoded.
    EXPECT_EQ(*parts[0]->firstMaterial()->diffuse.color(), (scene::Color{1, 0, 0, 1}));
    // Z up turns to the scene's +Y: the strip's y = 1 edge lies toward −Z.
    const scene::Vector3 turned = s.model->convertPosition({0, 1, 0}, nullptr);
    EXPECT_NEAR(turned.z, -1, 1e-5);
    EXPECT_NEAR(turned.y, 0, 1e-5);
}

TEST(ModelScene, MaterialsBecomeSceneMaterialsInSrgb) {
    usd::UsdModel model;
    usd::ModelMaterial m;
    m.diffuseColor = {0.18f, 0.18f, 0.18f};
    m.opacity = 0.5f;
    m.emissiveColor = {0, 0, 1};
    model.materials.push_back(m);
    usd::ModelMesh mesh;
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.normals.assign(3, {0, 0, 1});
    mesh.triangles = {0, 1, 2};
    mesh.material = 0;
    mesh.doubleSided = true;
    model.meshes.push_back(mesh);
    const ModelScene s = buildModelScene(model, {});
    const auto material = s.model->childNodes().at(0)->geometry->firstMaterial();
    EXPECT_NEAR(material->diffuse.color()->r, 0.461f, 0.002f);  // linear 0.18 is sRGB 0.461
    EXPECT_FLOAT_EQ(material->transparency, 0.5f);
    EXPECT_TRUE(material->doubleSided);
    EXPECT_EQ(*material->emission.color(), (scene::Color{0, 0, 1, 1}));
}

TEST(ModelSummary, GivesTheSizeInMetresAndTheTriangles) {
    EXPECT_EQ(lengthText(26.8), "26.8 m");
    EXPECT_EQ(lengthText(1234.5), "1.2 km");
    EXPECT_EQ(lengthText(0.25), "25 cm");
    EXPECT_EQ(lengthText(0.004), "4.0 mm");
    usd::UsdModel model;
    model.metersPerUnit = 0.01;
    model.extent = {{-50, 0, -10}, {50, 200, 10}};
    EXPECT_EQ(modelSummary(model).toStdString(), "1.0 m wide \u00D7 2.0 m high \u00D7 20 cm deep \u00B7 0 triangles");
}
