#pragma once
// The globe as its window shows it now (map, dots, labels, selection, camera), drawn offscreen
// at any size with 4× multisampling, for "Export Image…".
//
// The picture is framed as the window frames the globe: the camera's vertical field of view is
// the same, so the disc takes the same share of the picture's height, centred as on screen.
// Drawing reads the window's scene on the GUI thread, as the window's own frames do, and moves
// nothing in it (no frame step, no particle time).

#include <string>

#include <QImage>
#include <QSize>

namespace globe {

class SceneCoordinator;

inline constexpr int largestGlobePictureSide = 8192;  // pixels

// The picture, `pixels` in size (each side 1 to largestGlobePictureSide), in RGBA8888; a null
// image with the reason in `error` when it cannot be drawn (no OpenGL 3.3, a size out of range,
// too little graphics memory).
QImage renderGlobePicture(const SceneCoordinator& coordinator, QSize pixels, std::string* error = nullptr);

}  // namespace globe
