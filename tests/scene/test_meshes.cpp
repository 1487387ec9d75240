/*
 * Builds indexed triangle meshes for scene tests, and a globe-shaped scene from them. Each shape
 * function appends vertices row by row into a Builder, lets grid stitch consecutive rows into
 * triangles, and hands the arrays to a Geometry through finish. The sphere and the cone family
 * differ only in how a row and column map to a point, a normal and a texture coordinate.
 * makeGlobeScene hangs rings, dots and label bands under the planet node and adds a camera that
 * carries a light.
 */
#include "tests/scene/test_meshes.h"

#include <cmath>

#include "platform/scene/vector_math.h"

namespace scene::fixtures {

namespace {

constexpr double pi = 3.14159265358979323846;

// Collects one mesh: vertex i is entry i of positions, normals and uvs alike, and indices hold
// three entries per triangle.
struct Builder {
    std::vector<Vector3> positions, normals;
    std::vector<Point> uvs;
    std::vector<std::uint16_t> indices;

    void vertex(Vector3 p, Vector3 n, double u, double v) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back({u, v});
    }
    // Stitches rows of n + 1 vertices into two triangles per cell, so it needs rows × (n + 1)
    // vertices appended row by row; with n = 2, cell (0, 0) has a = 0, b = 3 and yields triangles
    // 0-1-3 and 3-1-4.
    void grid(int rows, int n) {
        for (int r = 0; r < rows - 1; ++r)
            for (int j = 0; j < n; ++j) {
                // Indices are 16-bit, so a mesh must stay below 65 536 vertices; the 100 × 100
                // planet sphere has 101 × 101 = 10 201.
                auto a = static_cast<std::uint16_t>(r * (n + 1) + j), b = static_cast<std::uint16_t>(a + n + 1);
                indices.insert(indices.end(), {a, static_cast<std::uint16_t>(a + 1), b, b, static_cast<std::uint16_t>(a + 1),
                                               static_cast<std::uint16_t>(b + 1)});
            }
    }
    std::shared_ptr<Geometry> finish() {
        GeometryElement e;
        e.indices = indices;
        // The triangle count comes from the index list, so an empty list gives zero primitives.
        e.primitiveCount = indices.size() / 3;
        std::vector<GeometrySource> sources(3);
        sources[0] = {SourceSemantic::vertex, positions, {}};
        sources[1] = {SourceSemantic::normal, normals, {}};
        sources[2] = {SourceSemantic::texcoord, {}, uvs};
        return std::make_shared<Geometry>(std::move(sources), std::move(e));
    }
};

// The cone family: `axisZ` builds the disc (axis Z, angle from +X toward +Y), otherwise axis Y.
std::shared_ptr<Geometry> coneFamily(float h, float rt, float rb, int ns, int nt, bool closed, bool axisZ, double span,
                                     double start) {
    Builder b;
    // g is how much the radius shrinks from bottom to top and e is the slant length; the side
    // normal is h/e outward plus g/e along the axis, so a cylinder (g = 0) gets purely radial
    // normals.
    float g = rb - rt, e = std::sqrt(h * h + g * g);
    // When closed, texture v is measured along the bottom cap radius, the side and the top cap
    // radius, with f offsetting the side by the bottom radius; when open, v runs along the side
    // alone.
    float f = closed ? rb : 0, d = closed ? rb + h + rt : h;
    auto place = [&](float m, float along, float angle) {
        return axisZ ? Vector3{m * std::cos(angle), m * std::sin(angle), along} : Vector3{m * std::sin(angle), along, m * std::cos(angle)};
    };
    auto sideNormal = [&](float angle) {
        return axisZ ? Vector3{std::cos(angle) * h / e, std::sin(angle) * h / e, g / e}
                     : Vector3{std::sin(angle) * h / e, g / e, std::cos(angle) * h / e};
    };
    Vector3 axis = axisZ ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
    // The bottom cap is a row of ns + 1 copies of the centre point with a downward normal, so grid
    // turns it and the first side row into a fan.
    if (closed)
        for (int j = 0; j <= ns; ++j) b.vertex(axis * (-h / 2), -axis, double(j) / ns, 1);
    for (int i = 0; i <= nt; ++i) {
        // Row i goes from radius rb at along = −h/2 to radius rt at +h/2.
        float m = rb - (rb - rt) * i / nt, along = h * i / nt - h / 2;
        for (int j = 0; j <= ns; ++j) {
            // When span is 1, column ns repeats column 0's angle, which gives the seam its own
            // vertices so u can reach 1.
            auto angle = static_cast<float>(2.0 * j * pi / ns * span + start);
            b.vertex(place(m, along, angle), sideNormal(angle), double(j) / ns, 1 - (f + h * i / nt) / d);
        }
    }
    if (closed)
        for (int j = 0; j <= ns; ++j) b.vertex(axis * (h / 2), axis, double(j) / ns, 0);
    // The rows are the side rows plus the two cap rows: the dots' closed disc with ns = nt = 24
    // has 27 rows of 25 vertices, 675 in all.
    b.grid(closed ? nt + 3 : nt + 1, ns);
    return b.finish();
}

}  // namespace

std::shared_ptr<Geometry> sphere(float radius, int longs, int lats) {
    Builder b;
    for (int i = 0; i <= lats; ++i)
        for (int j = 0; j <= longs; ++j) {
            auto theta = static_cast<float>(i * pi / lats), phi = static_cast<float>(2.0 * j * pi / longs);
            Vector3 n{std::cos(phi) * std::sin(theta), std::cos(theta), std::sin(phi) * std::sin(theta)};
            // θ runs from 0 at +Y to π at −Y and φ runs around Y; u falls from 1 to 0 as φ grows,
            // and v rises from 0 at the top.
            b.vertex(n * radius, n, 1 - double(j) / longs, double(i) / lats);
        }
    b.grid(lats + 1, longs);
    return b.finish();
}

std::shared_ptr<Geometry> disc(float h, float rt, float rb, int ns, int nt, bool closed) {
    return coneFamily(h, rt, rb, ns, nt, closed, true, 1, 0);
}

std::shared_ptr<Geometry> cylinder(float h, float r, int ns, int nt) { return coneFamily(h, r, r, ns, nt, false, false, 1, 0); }

std::shared_ptr<Geometry> coneSegment(float h, float rt, float rb, int ns, int nt) {
    return coneFamily(h, rt, rb, ns, nt, false, false, 0.10000000149011612, 2.8299999237060547);
}

std::shared_ptr<Material> colorMaterial(Color diffuse, LightingModel model) {
    auto m = std::make_shared<Material>();
    m->diffuse.setColor(diffuse);
    m->lightingModel = model;
    return m;
}

namespace {
// A checker of warm tones, so a textured planet is visibly not one colour.
ImagePtr planetTexture() {
    const int w = 256, h = 128;
    std::vector<std::uint8_t> px(w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The 16-pixel squares alternate: x = 16, y = 0 gives odd = 1 and the lighter tone.
            bool odd = ((x / 16) + (y / 16)) % 2;
            std::uint8_t* p = &px[(y * w + x) * 4];
            p[0] = odd ? 200 : 160, p[1] = odd ? 110 : 80, p[2] = odd ? 70 : 50, p[3] = 255;
        }
    return Image::fromRgba8(w, h, std::move(px));
}
ImagePtr dotTexture() { return Image::filled(16, 16, Color{0.95f, 0.85f, 0.2f, 1}); }
}  // namespace

GlobeScene makeGlobeScene(int dotCount, bool labels, float orbit, bool withTexture) {
    GlobeScene g;
    g.scene = std::make_shared<Scene>();
    auto planetGeometry = sphere(8, 100, 100);
    auto planetMaterial = std::make_shared<Material>();
    if (withTexture) planetMaterial->diffuse.setImage(planetTexture());
    planetMaterial->specular.setColor(Color::white(0.2f, 0.7f));
    planetMaterial->shininess = 0.7f;
    planetMaterial->lightingModel = LightingModel::phong;
    planetGeometry->materials = {planetMaterial};
    g.planet = std::make_shared<Node>(planetGeometry);
    g.scene->rootNode()->addChildNode(g.planet);

    // Rings: five parallels, six meridians sharing one geometry.
    const float a = 8.03f;
    // Each parallel sits at height a·cos and radius a·sin of the same angle, so it lies on a
    // sphere of radius a, just outside the planet's radius of 8.
    const float ys[5] = {a * std::cos(0.5236f), a * std::cos(1.0472f), 0, -a * std::cos(1.0472f), -a * std::cos(0.5236f)};
    const float rs[5] = {a * std::sin(0.5236f), a * std::sin(1.0472f), a, a * std::sin(1.0472f), a * std::sin(0.5236f)};
    for (int i = 0; i < 5; ++i) {
        auto geometry = cylinder(i == 2 ? 0.04f : 0.03f, rs[i], 128, 2);
        auto m = colorMaterial(Color::white());
        m->doubleSided = true;
        m->transparency = i % 2 ? 0.25f : 0.3f;
        geometry->materials = {m};
        auto ring = std::make_shared<Node>(geometry);
        ring->setPosition({0, ys[i], 0});
        g.planet->addChildNode(ring);
    }
    auto meridian = cylinder(0.02f, a, 128, 2);
    auto meridianMaterial = colorMaterial(Color::white());
    meridianMaterial->doubleSided = true;
    meridianMaterial->transparency = 0.5f;
    meridian->materials = {meridianMaterial};
    for (int c = 0; c < 6; ++c) {
        auto ring = std::make_shared<Node>(meridian);
        ring->setTransform(rotationMatrix(Vector3{1, 0, 0}, float(c * 30 * pi / 180)) * rotationMatrix(Vector3{0, 0, 1}, float(pi / 2)));
        g.planet->addChildNode(ring);
    }

    // Dots on a golden-angle spiral, so they cover the globe evenly.
    auto dotGeometry = disc(0.01f, 0.05f, 0.05f, 24, 24, true);
    auto dotMaterial = std::make_shared<Material>();
    dotMaterial->diffuse.setImage(dotTexture());
    dotMaterial->specular.setColor(Color::white(0.3f));
    dotMaterial->shininess = 0.5f;
    dotGeometry->materials = {dotMaterial};
    g.dotGeometry = dotGeometry;
    auto billboard = std::make_shared<BillboardConstraint>();
    for (int i = 0; i < dotCount; ++i) {
        // y steps evenly from 1 − 1/N to −1 + 1/N, and r keeps each point on the unit sphere
        // before it is scaled to 8.1; with dotCount 0 no dots are made.
        double y = 1 - 2 * (i + 0.5) / dotCount, r = std::sqrt(1 - y * y), t = i * 2.399963229728653;
        auto dot = std::make_shared<Node>(dotGeometry);
        dot->setPosition(Vector3{float(r * std::cos(t)), float(y), float(r * std::sin(t))} * 8.1f);
        dot->setScale({5.5f, 5.5f, 5.5f});
        dot->castsShadow = false;
        dot->constraints = {billboard};
        g.planet->addChildNode(dot);
        g.dots.push_back(dot);
    }

    if (labels) {
        auto labelImage = Image::filled(64, 16, Color{1, 1, 1, 0.8f});
        for (int i = 0; i < 56; ++i) {
            // d lies in [−144, −30], so each band's polar angle pRad is between 30° and 144° from
            // +Y, and its Y rotation e is in [0, 360).
            float d = -30.0f - float((i * 37) % 115), e = float((i * 53) % 360);
            float pRad = float(-d * pi / 180);
            // The top and bottom radii follow the sphere at slightly different polar angles, so
            // the band hugs the surface at radius 8.08.
            auto geometry = coneSegment(0.9f, 8.08f * std::sin(pRad - 0.0698f), 8.08f * std::sin(pRad + 0.0873f), 128, 2);
            auto m = std::make_shared<Material>();
            m->diffuse.setImage(labelImage);
            m->specular.setColor(Color::clear());
            m->shininess = 0.8f;
            m->transparency = 0.9f;
            m->lightingModel = LightingModel::constant;
            geometry->materials = {m};
            auto band = std::make_shared<Node>(geometry);
            band->categoryBitMask = 4;
            band->setPosition({0, 8.08f * std::cos(pRad), 0});
            band->setRotation({0, 1, 0, float(e * pi / 180)});
            g.planet->addChildNode(band);
        }
    }

    auto target = std::make_shared<Node>();
    g.scene->rootNode()->addChildNode(target);
    g.camera = std::make_shared<Node>();
    g.camera->camera = std::make_shared<Camera>();
    g.camera->setPosition({0, 0, orbit});
    // One LookAtConstraint aims both the camera and the light at the empty target node at the
    // origin; the light is a child of the camera, so it travels with it.
    auto lookAt = std::make_shared<LookAtConstraint>(target);
    lookAt->gimbalLockEnabled = true;
    g.camera->constraints = {lookAt};
    auto lightNode = std::make_shared<Node>();
    lightNode->light = std::make_shared<Light>();
    lightNode->light->intensity = 1100;
    lightNode->setPosition({0, 0, 30});
    lightNode->constraints = {lookAt};
    lightNode->categoryBitMask = 2;
    g.camera->addChildNode(lightNode);
    g.scene->rootNode()->addChildNode(g.camera);
    return g;
}

}  // namespace scene::fixtures
