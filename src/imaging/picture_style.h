#pragma once
// The looks the landmark list and inspector give a picture, by name:
//   "simple"    the picture in its own colours;
//   "grayscale" Rec. 709 luminance of the sRGB values, alpha kept;
//   "emboss"    a relief lit from the top-left: the luminance's diagonal derivative around mid
//               grey, mixed into the picture by the argument (0 = picture, 1 = pure relief;
//               the inspector uses 0.5). Edge pixels repeat outward.

#include <optional>
#include <string_view>

#include <QImage>

#include "imaging/image.h"

namespace imaging {

enum class PictureStyle { simple, grayscale, emboss };

inline constexpr float kEmbossArgument = 0.5f;

std::optional<PictureStyle> pictureStyleNamed(std::string_view name);
std::string_view pictureStyleName(PictureStyle style);

// The style as a lazy recipe in the float working format; `argument` is used by "emboss" only.
Image applyPictureStyle(const Image& image, PictureStyle style, float argument = kEmbossArgument);

// The style applied to a displayable image (rendered with sharedImageContext()); a null image
// stays null.
QImage applyPictureStyle(const QImage& image, PictureStyle style, float argument = kEmbossArgument);

}  // namespace imaging
