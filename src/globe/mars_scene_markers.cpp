// The landmark dots and the place-name label bands of MarsScene.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "geometry/uq3d_angle_conversion.h"
#include "geometry/uq3d_cone_segment.h"
#include "geometry/uq3d_scene_util.h"
#include "globe/label_placement.h"
#include "globe/mars_scene.h"
#include "globe/scene_images.h"
#include "platform/resources/resource_directory.h"
#include "platform/scene/constraint.h"
#include "platform/scene/vector_math.h"

namespace globe {

namespace {

// The diameter in a catalogue size text ("154.1 km"); 0 when there is none.
double diameterKmOf(const std::optional<std::string>& size)
{
    // No size text means no diameter.
    if (!size) return 0;
    const char* text = size->c_str();
    char* end = nullptr;
    // strtod skips leading blanks and stops at the first character that is not part of a number.
    // So "154.1 km" gives 154.1, while "km" leaves end at text and gives 0.
    const double value = std::strtod(text, &end);
    // Non-finite values, values of 0 or less, and values of 100000 or more all give 0.
    return end != text && std::isfinite(value) && value > 0 && value < 1e5 ? value : 0;
}

struct BandName {
    std::string name;
    double diameterKm = 0;
};

// What the band pictures say, by placement row (0-based), from the table that ships beside
// them (labels.csv: row, image, latitude, longitude, name, code, distance, diameter, covers).
// Missing or malformed rows leave their bands without a name.
std::vector<BandName> bandNames()
{
    // Pre-sized to one empty entry per placement, because showLabels reads names[row] without
    // checking the size.
    std::vector<BandName> names(labelPlacementCount);
    const auto file = platform::ResourceDirectory::main().find("labels", "csv");
    if (!file) return names;
    std::ifstream in(*file);
    std::string line;
    // At most 1000 lines are read and longer lines are skipped, which bounds the work on a
    // malformed file. A header line fails the number test and is dropped.
    for (int lines = 0; lines < 1000 && std::getline(in, line); ++lines) {
        if (line.size() > 1000) continue;
        std::vector<std::string> fields;
        std::stringstream row(line);
        // Splits on every comma; quoting is not recognized.
        for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
        // Column index 7, the diameter, must exist.
        if (fields.size() < 8) continue;
        char* end = nullptr;
        const long number = std::strtol(fields[0].c_str(), &end, 10);
        // File rows are 1-based: a line starting "3," fills names[2]. If a row number appears
        // twice, the later line wins.
        if (end == fields[0].c_str() || number < 1 || number > long(labelPlacementCount)) continue;
        // Column 4 is the name. An unparsable diameter reads as 0, and a negative one is clamped
        // to 0.
        names[std::size_t(number - 1)] = {fields[4], std::max(0.0, std::strtod(fields[7].c_str(), nullptr))};
    }
    return names;
}

}  // namespace

// Changes the geometry and, with it, the material. Position and constraints are left alone.
void MarsScene::applyLook(LandmarkSCNNode& dot, const std::shared_ptr<scene::Geometry>& geometry, scene::Vector3 scale,
                          int renderingOrder) const
{
    dot.geometry = geometry;
    dot.setScale(scale);
    dot.renderingOrder = renderingOrder;
}

void MarsScene::showLandmarks(const std::vector<MarsLandmark>& landmarks)
{
    // Old dots are detached from the planet before the list is emptied.
    if (!dotsArr.empty()) {
        for (const auto& dot : dotsArr) {
            dot->removeFromParentNode();
        }
        dotsArr.clear();
    }
    // The old dots are gone by this point, so an empty list, a missing disc or a missing planet
    // leaves no dots at all.
    if (!normalGeom || landmarks.empty() || !planetNode) {
        return;
    }
    // Dots sit at 8.1, above the label bands.
    const float r = planetGeometry + 0.1f;
    // One pair of constraint objects serves every dot: they keep no per-node state. The size
    // is kept from the distance between the camera at dotScreenSizeOrbit and the dot right
    // below it.
    const auto keepingScreenSize = std::make_shared<scene::ScreenSizeConstraint>(dotScreenSizeOrbit - r);
    const auto facingViewer = std::make_shared<scene::BillboardConstraint>(scene::BillboardAxis::all);
    dotsArr.reserve(landmarks.size());
    for (const MarsLandmark& landmark : landmarks) {
        const scene::Vector3 position =
            UQ3DSceneUtil::vectorFromTheta(landmark._longitude(), landmark._latitude(), r);
        auto dot = std::make_shared<LandmarkSCNNode>(normalGeom);
        dot->index = landmark._index();
        dot->feature = landmark._feature().value_or(std::string());
        dot->diameterKm = diameterKmOf(landmark._size());
        dot->castsShadow = false;
        // A child of the planet, so its position is in the planet's frame and it turns with the
        // planet.
        planetNode->addChildNode(dot);
        dot->setPosition(position);
        // Every dot starts normal. The stored selection and highlight looks are not reapplied
        // until highlightLandmark or markSelectedLandmark runs.
        dot->setScale(normalScale);
        dot->renderingOrder = normalDotOrder;
        dot->constraints = {keepingScreenSize, facingViewer};
        dotsArr.push_back(std::move(dot));
    }
}

std::string MarsScene::highlightLandmark(long i)
{
    // Reset first, so an index with no dot leaves −1 and returns the empty text.
    highlightedIndex = -1;
    std::string feature;
    for (const auto& dot : dotsArr) {
        // Tested before i, so hovering the selected dot keeps it selected, leaves highlightedIndex
        // at −1 and returns "". If several dots share an index, all of them change and the last
        // one's feature is returned.
        if (dot->index == selectedIndex) {
            applyLook(*dot, selectedGeom, selectedScale, selectedDotOrder);
        } else if (dot->index == i) {
            applyLook(*dot, highlightedGeom, selectedScale, highlightedDotOrder);
            highlightedIndex = i;
            feature = dot->feature;
        } else {
            applyLook(*dot, normalGeom, normalScale, normalDotOrder);
        }
    }
    return feature;
}

// If no dot has index k, selectedIndex stays −1 and every dot becomes normal.
void MarsScene::markSelectedLandmark(long k)
{
    selectedIndex = -1;
    for (const auto& dot : dotsArr) {
        if (dot->index == k) {
            applyLook(*dot, selectedGeom, selectedScale, selectedDotOrder);
            selectedIndex = k;
        } else {
            applyLook(*dot, normalGeom, normalScale, normalDotOrder);
        }
    }
    highlightedIndex = -1;
}

void MarsScene::showLabels(bool on)
{
    // tagsArr and bandTexts are cleared together so the two lists stay parallel.
    if (!on) {
        for (const auto& tag : tagsArr) {
            tag->removeFromParentNode();
        }
        tagsArr.clear();
        bandTexts.clear();
        return;
    }
    // Bands already shown are not rebuilt. Without a planet nothing is added.
    if (!tagsArr.empty() || !planetNode) {
        return;
    }
    // Inner radius 8.08, outer radius 8.09.
    const float inner = planetGeometry + 0.08f;
    const float outer = inner + 0.01f;
    tagsArr.reserve(labelPlacementCount);
    // labels.csv is read again every time the bands are switched on.
    const std::vector<BandName> names = bandNames();
    for (std::size_t row = 0; row < labelPlacementCount; ++row) {
        const LabelPlacement& label = labelPlacements()[row];
        const float r = label.radius == LabelRadius::outer ? outer : inner;
        // A band that cannot be built is skipped, so later entries of tagsArr no longer line up
        // with table rows.
        if (scene::NodePtr band = addLabel(planetNode, label.image, label.height, r, label.d, label.e)) {
            // Served from the cache that addLabel just filled.
            BandText text = bandText(band, row, labelImage(label.image));
            text.name = names[row].name;
            text.diameterKm = names[row].diameterKm;
            bandTexts.push_back(std::move(text));
            tagsArr.push_back(std::move(band));
        }
    }
}

scene::NodePtr MarsScene::addLabel(const scene::NodePtr& parent, std::string_view imageName, float h, float r,
                                   float d, float e)
{
    if (!parent) {
        return nullptr;
    }
    // Only the y and z components are used. The y values at d + 4 and d − 5 set the segment's
    // ends, and z sets the band's height.
    const scene::Vector3 centre = UQ3DSceneUtil::vectorFromPhi(d, r);
    const scene::Vector3 top = UQ3DSceneUtil::vectorFromPhi(d + 4, r);
    const scene::Vector3 bottom = UQ3DSceneUtil::vectorFromPhi(d - 5, r);

    const auto segment = UQ3DConeSegment::meshWithGeometry(h, top.y, bottom.y, 128, 2, true);
    if (!segment || segment->numberOfVertices() == 0) {
        return nullptr;
    }
    std::shared_ptr<scene::Geometry> geometry = segment->geometry();
    if (!geometry) {
        return nullptr;
    }
    // Each band gets its own material because each carries its own picture.
    auto material = std::make_shared<scene::Material>();
    material->diffuse.setImage(labelImage(imageName));
    // Clamping keeps the picture from repeating outside 0…1.
    material->diffuse.wrapS = scene::WrapMode::clamp;
    material->diffuse.wrapT = scene::WrapMode::clamp;
    material->specular.setColor(scene::Color::clear());
    material->shininess = 0.8f;
    material->transparency = 0.9f;
    // With constant lighting, the band's look does not depend on either light.
    material->lightingModel = scene::LightingModel::constant;
    geometry->materials = {material};

    auto band = std::make_shared<scene::Node>(geometry);
    band->name = std::string(imageName);
    // The band is centred on the Y axis, raised to the centre's height.
    const scene::Vector3 position{0, centre.z, 0};
    band->setPosition(position);
    band->categoryBitMask = 4;
    band->castsShadow = false;
    // The pivot lies on the Y axis, so the turn spins the band in place; e = 0 leaves it unturned.
    band->rotate(scene::quaternionFromAxisAngle(scene::Vector3{0, 1, 0}, UQ3DDegreesToRadians(e)), position);
    parent->addChildNode(band);
    return band;
}

// Finds the letters' box in texture space, then maps sample points of that box onto the band's 3D
// surface.
BandText MarsScene::bandText(const scene::NodePtr& band, std::size_t, const scene::ImagePtr& image) const
{
    BandText text;
    text.node = band;
    const std::shared_ptr<scene::Geometry> geometry = band ? band->geometry : nullptr;
    if (!geometry) return text;
    // The letters' box in texture coordinates: the picture's opaque part (all of it without one).
    double u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (image && image->width() > 0 && image->height() > 0) {
        // The minimums start past the image and the maximums at −1, so the first opaque pixel sets
        // all four. maxX < 0 therefore means no pixel passed.
        int minX = image->width(), minY = image->height(), maxX = -1, maxY = -1;
        const bool bytes = image->format() == scene::PixelFormat::rgba8;
        const std::size_t w = std::size_t(image->width());
        for (int y = 0; y < image->height(); ++y) {
            for (int x = 0; x < image->width(); ++x) {
                // Alpha is the fourth of four channels per pixel. Byte values are scaled to 0…1 so
                // both formats share the 0.25 threshold.
                const float alpha = bytes ? image->rgba8()[(std::size_t(y) * w + std::size_t(x)) * 4 + 3] / 255.0f
                                          : image->rgbaFloat()[(std::size_t(y) * w + std::size_t(x)) * 4 + 3];
                if (alpha < 0.25f) continue;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
        if (maxX < 0) return text;  // a clear picture: no letters
        // The +1 includes the last opaque pixel: opaque columns 10 to 89 of a 100-wide picture
        // give u from 0.10 to 0.90.
        u0 = double(minX) / image->width(), u1 = double(maxX + 1) / image->width();
        v0 = double(minY) / image->height(), v1 = double(maxY + 1) / image->height();
    }
    // Points of the band's surface around the box: where those texture coordinates fall on its
    // triangles.
    const scene::GeometrySource* positions = geometry->source(scene::SourceSemantic::vertex);
    const scene::GeometrySource* uvs = geometry->source(scene::SourceSemantic::texcoord);
    // Both sources are read through the same indices, so their counts must match.
    if (!positions || !uvs || uvs->points.size() != positions->vectors.size()) return text;
    const auto& indices = geometry->element().indices;
    // Seven steps across and three rows (top, middle, bottom) give up to 21 outline points.
    constexpr int across = 6;
    for (int i = 0; i <= across; ++i) {
        for (double v : {v0, (v0 + v1) / 2, v1}) {
            const double u = u0 + (u1 - u0) * i / across;
            for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
                const scene::Point a = uvs->points[indices[t]], b = uvs->points[indices[t + 1]], c = uvs->points[indices[t + 2]];
                const double det = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
                if (std::fabs(det) < 1e-12) continue;
                // Barycentric weights of (u, v) in the triangle's texture coordinates. Applying
                // the same weights to the triangle's 3D corners gives the surface point.
                const double wa = ((b.y - c.y) * (u - c.x) + (c.x - b.x) * (v - c.y)) / det;
                const double wb = ((c.y - a.y) * (u - c.x) + (a.x - c.x) * (v - c.y)) / det;
                const double wc = 1 - wa - wb;
                // The small tolerance accepts points lying exactly on shared edges.
                if (wa < -1e-6 || wb < -1e-6 || wc < -1e-6) continue;
                const scene::Vector3 pa = positions->vectors[indices[t]], pb = positions->vectors[indices[t + 1]],
                                     pc = positions->vectors[indices[t + 2]];
                text.outline.push_back(pa * float(wa) + pb * float(wb) + pc * float(wc));
                // The first containing triangle wins. A sample that falls in no triangle adds no
                // point.
                break;
            }
        }
    }
    return text;
}

scene::ImagePtr MarsScene::labelImage(std::string_view name)
{
    const std::string key(name);
    if (const auto found = labelImages_.find(key); found != labelImages_.end()) {
        return found->second;
    }
    scene::ImagePtr image = sceneImageNamed(name);
    // Null results are cached too, so a missing picture is looked up only once per scene.
    labelImages_.emplace(key, image);
    return image;
}

}  // namespace globe
