#pragma once
// Encoding images to JPEG, PNG, TIFF and HEIF data. Each returns none when the image renders
// nothing or the encoder fails. The disparity image (depth data) is accepted and not written.
// The CPU flag picks the context as in imageFromCIImage; both render on the CPU.

#include <cstdint>
#include <optional>
#include <vector>

#include "imaging/image.h"

namespace imaging::expanded {

using EncodedData = std::vector<std::uint8_t>;

// True when this libvips has a HEIF writer at all.
bool heifDestinationSupported();
// True when encoding an image as HEIF actually works here (a writer with a usable HEVC encoder);
// tried once per process.
bool heifEncodingSupported();

// PNG of the 8-bit RGBA render.
std::optional<EncodedData> pngRepresentationUseCPU(const Image& image, bool useCPU);
// Uncompressed TIFF with 16-bit RGBA samples (libvips writes no half-float TIFF; 16-bit
// integers keep the float working format's precision for display values).
std::optional<EncodedData> tiffRepresentationUseCPU(const Image& image, bool useCPU);
// Baseline JPEG at quality × 100 (quality 0–1, clamped), alpha dropped. No embedded thumbnail:
// libvips does not write one.
std::optional<EncodedData> jpegRepresentationWithCompressionQuality(const Image& image, float quality,
                                                                    const Image* disparityImage, bool useCPU);
// HEIF (HEVC) at quality × 100, alpha kept; none where heifEncodingSupported() is false.
std::optional<EncodedData> heifRepresentationWithCompressionQuality(const Image& image, float quality,
                                                                    const Image* disparityImage, bool useCPU);

// 0 → JPEG, 1 → PNG, 2 → TIFF, 3 → HEIF (quality for JPEG and HEIF); other types → none.
std::optional<EncodedData> imageDataRepresentation(const Image& image, long type, const Image* disparityImage,
                                                   float compressionQualityJPG, bool useCPU);

}  // namespace imaging::expanded
