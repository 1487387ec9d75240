#pragma once
// A landmark's picture: an orthographic view of Mars centred on the feature, wide enough
// for three times its diameter (at least 300 km), with a thin ring at its extent and a scale
// bar in km.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "asset-kit/canvas.h"

namespace assets {

// A global equirectangular colour map held as 8-bit RGB (0°E at the left, north up).
struct ColourMap {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    Rgb sample(double latitudeDeg, double longitudeDeg) const;  // bilinear, wraps in longitude
};

std::optional<ColourMap> loadColourMap(const std::filesystem::path& file, std::string& error);

// The colours of `colours` brightened and darkened by the relief map's luminance (flat ground
// keeps its colour, slopes toward the light brighten by up to half); same size required.
ColourMap shadeWithRelief(const ColourMap& colours, const ColourMap& relief);

struct PictureStyle {
    int width = 640;
    int height = 320;
};

// Pre-rendered scale-bar captions ("1 km" … "5000 km"); build once, share between threads.
using ScaleCaptions = std::map<int, Mask>;
ScaleCaptions renderScaleCaptions();

// A picture name from the catalogue becomes a file name only when it is lower-case letters,
// digits and '-' before ".jpg", so no catalogue text can reach outside the output dir.
bool isSafePictureName(const std::string& name);

// Field of view across the picture, km: 3 × diameter, at least 300 (diameter 0 = unknown).
double fieldOfViewKm(double diameterKm);

// The longest 1-2-5 length not above limitKm.
int niceScaleLengthKm(double limitKm);

// surface: the globe's colours, e.g. the elevation map mixed with some shaded relief.
Canvas renderLandmarkPicture(const ColourMap& surface, const ScaleCaptions& captions,
                             double latitudeDeg, double longitudeDeg, double diameterKm,
                             const PictureStyle& style = {});

}  // namespace assets
