#pragma once
// libvips start-up for the image kit. Every entry point of the kit calls startVips() before it
// touches libvips, so users never initialise it themselves.

#include <cstdint>
#include <string>

namespace imaging {

// Largest decoded image the kit accepts from a file or a buffer, in pixels (width × height).
// Larger pictures (decompression bombs, absurd headers) load as an empty image.
inline constexpr std::int64_t kMaximumDecodedPixels = 100'000'000;

// Starts libvips once per process; safe under concurrent first calls. Configures the loaders the
// kit trusts (JPEG, PNG, SVG, TIFF, HEIF, WebP, GIF; everything else is blocked) and turns off
// libvips' operation cache, whose file-keyed entries would outlive edits to the files and hold
// decoded images the picture cache already keeps in a smaller form.
void startVips();

// The message of the last libvips failure on this thread's call, trimmed, never empty; clears
// libvips' error buffer so that messages do not pile up.
std::string takeVipsError(const std::exception& error);

}  // namespace imaging
