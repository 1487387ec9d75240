#pragma once
// The 3D scene of one window: Mars as a textured, normal-mapped sphere of radius 8 with a thin
// graticule, star dust around it, a camera that always looks at the centre and a directional
// light that travels with the camera (or, with daylight, the Sun's light); the landmark dots of one category and, on request, the
// curved place-name label bands.
//
// Scene units: planet radius 8, graticule at 8.03, label bands at 8.08 and 8.09, dots at 8.1.
// Missing resources degrade quietly: a missing image leaves its material property empty (a map
// without its image gives a plain planet), a missing "starDust.scnp" means no particles.
//
// The scene is built and changed on the GUI thread; a SceneView finds the changes by itself
// and its rendering thread reads the scene only while the GUI thread waits for it.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/mars_records.h"
#include "catalogue/rover_site.h"
#include "globe/landmark_scn_node.h"
#include "globe/place_names.h"
#include "globe/rover_site_scn_node.h"
#include "imaging/image.h"
#include "imaging/image_geometry.h"
#include "platform/scene/geometry.h"
#include "platform/scene/material.h"
#include "platform/scene/node.h"
#include "platform/scene/particle_system.h"
#include "platform/scene/scene.h"

class MarsDataManager;

namespace globe {

class MarsScene : public scene::Scene {
public:
    // Builds everything, with map 0 of the catalogue as the planet's texture.
    MarsScene();
    explicit MarsScene(MarsDataManager& catalogue);

    // The texture for the map at `mapIndex` of the indx-ordered map list: the map's image,
    // reduced to fit 2048 × 2048 when the image context could not take it whole. Null (a plain
    // planet) when the map has no file name, its image is missing or does not render, or the
    // index is not a position of the list.
    scene::ImagePtr mapTexture(int mapIndex) const;

    // The reduction rule of mapTexture: an image wider or higher than the smaller of the two
    // limits is scaled uniformly by min(2048 / width, 2048 / height) and moved to start at
    // (0, 0); others are returned unchanged.
    static imaging::Image fitToImageLimits(const imaging::Image& image, imaging::Size maximumInput,
                                           imaging::Size maximumOutput);

    // --- Landmark dots and labels ---

    // Closer than this orbit the dots keep the size in pixels they have at it: each dot's scale
    // shrinks with its own distance to the camera, so that markers never hide the ground one
    // zooms in to see. At and beyond it they have the sizes of their looks.
    static constexpr float dotScreenSizeOrbit = 30;
    // How the dots are drawn: after everything else, tested against the planet's depth but
    // writing none, each look after the one below it (normal, highlighted, selected) and within
    // a look back to front; so the selected look lies above every other dot, the highlighted
    // one above the normal dots, and no dot cuts into another. Picks find the dot on top.
    static constexpr int normalDotOrder = 1, highlightedDotOrder = 2, selectedDotOrder = 3;

    // Replaces the dots with one per landmark, in list order, all in the normal look. Keeps
    // selectedIndex and highlightedIndex.
    void showLandmarks(const std::vector<MarsLandmark>& landmarks);
    // Shows the dot of landmark index i highlighted (−1: none) and returns its feature name; the
    // selected dot keeps its look, and hovering it returns the empty text.
    std::string highlightLandmark(long i);
    // Shows the dot of landmark index k selected, every other dot normal; clears the highlight.
    void markSelectedLandmark(long k);
    // true adds the 56 label bands unless they are shown; false removes them.
    void showLabels(bool on);
    // A label band on `parent`: a 36° cone segment of height h carrying the image, following the
    // sphere of radius r around the polar parameter d (degrees; −d is the polar angle from the
    // north pole to the band centre), turned e degrees about Y. Null when the band cannot be built.
    scene::NodePtr addLabel(const scene::NodePtr& parent, std::string_view imageName, float h, float r,
                            float d, float e);

    // --- Rover landing sites ---

    // Replaces the rover markers with one per site, in list order, in the given accent colour
    // (an empty list removes them). Markers sit at radius 8.16, above the dots.
    void showRoverSites(const std::vector<RoverSite>& sites, scene::Color accent);
    std::vector<std::shared_ptr<RoverSiteSCNNode>> roverMarkers;  // while shown

    // --- Daylight ---

    // Lights the planet's surface by the Sun standing over planetographic latitude `latitude`
    // (degrees north) and `westLongitude` (degrees west): a light fixed to the planet, not to
    // the camera, with a dark night side, a soft twilight band and a faint terminator line. The
    // dots, graticule and label bands keep the light that travels with the camera, so they stay
    // readable at night. Asks for a frame.
    void showDaylight(double latitude, double westLongitude);
    // Back to the light that travels with the camera, exactly as before. Asks for a frame.
    void hideDaylight();
    bool showsDaylight() const { return planetMaterial->daylight.enabled; }
    // The unit vector in scene space from the centre toward the point at `latitude` (degrees,
    // north positive) and `westLongitude` (degrees west) of the globe's sphere, in the
    // orientation of its maps and dots.
    static scene::Vector3 surfaceDirection(double latitude, double westLongitude);

    // --- Stored properties ---

    const float planetGeometry = 8.0f;  // planet radius
    // Anisotropic filtering of the planet's map and normal map: up close the camera looks at the
    // ground at a slant, where trilinear filtering alone blurs it along the view. The renderer
    // offers none on a software rasterizer, where it would cost most of a frame.
    static constexpr float surfaceAnisotropy = 4;
    scene::NodePtr planetNode;          // null when the sphere could not be built
    const std::shared_ptr<scene::Material> planetMaterial = std::make_shared<scene::Material>();
    scene::ParticleSystemPtr particleSystem;
    std::shared_ptr<scene::Geometry> planetSphere;
    std::vector<scene::NodePtr> tagsArr;                      // label bands while shown
    std::vector<BandText> bandTexts;                          // the shown bands' text, for the place names
    // The names drawn over the globe (also the scene's screenTextLayout).
    const std::shared_ptr<PlaceNameLayout> placeNames = std::make_shared<PlaceNameLayout>();
    std::vector<std::shared_ptr<LandmarkSCNNode>> dotsArr;    // the dots of the shown category
    long selectedIndex = -1;                                  // landmark index of the selected dot
    long highlightedIndex = -1;                               // landmark index of the highlighted dot
    const scene::Vector3 normalScale{5.5f, 5.5f, 5.5f};
    const scene::Vector3 selectedScale{2.5f, 2.5f, 2.5f};
    const std::shared_ptr<scene::Material> normalMaterial = std::make_shared<scene::Material>();
    const std::shared_ptr<scene::Material> selectedMaterial = std::make_shared<scene::Material>();
    const std::shared_ptr<scene::Material> highlightedMaterial = std::make_shared<scene::Material>();
    std::shared_ptr<scene::Geometry> normalGeom, selectedGeom, highlightedGeom;
    const scene::NodePtr cameraNode = std::make_shared<scene::Node>();
    const scene::Vector3 identityScale{1, 1, 1};

private:
    void addPlanet();
    void addGraticule();
    void addParallel(float h, float r, float y, float transparency);
    void applyLook(LandmarkSCNNode& dot, const std::shared_ptr<scene::Geometry>& geometry, scene::Vector3 scale,
                   int renderingOrder) const;
    scene::ImagePtr labelImage(std::string_view name);
    BandText bandText(const scene::NodePtr& band, std::size_t row, const scene::ImagePtr& image) const;

    MarsDataManager& catalogue_;
    // Label pictures are decoded once per scene; switching labels on again reuses them.
    std::unordered_map<std::string, scene::ImagePtr> labelImages_;
};

}  // namespace globe
