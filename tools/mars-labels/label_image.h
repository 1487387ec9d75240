#pragma once
// A band's picture: the place name in capitals, light letters with a dark halo, centred on a
// transparent image whose aspect matches the band. Seen from outside the globe u grows from
// left to right and v = 0 is the band's top, so the picture is drawn the ordinary way up.

#include <string>

#include "asset-kit/canvas.h"

namespace assets {

// The name upper-cased (Unicode-aware).
std::string upperCase(const std::string& utf8);

// heightPx tall, heightPx * aspect wide; the text fills about half the height and shrinks to
// fit the width.
Canvas renderLabel(const std::string& name, double aspect, int heightPx);

}  // namespace assets
