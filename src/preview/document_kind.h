#pragma once
// What a file holds, judged by its first bytes rather than its name, so that the preview picks
// its viewer by content.

#include <cstdint>
#include <span>

namespace preview {

enum class DocumentKind {
    picture,      // JPEG, PNG, GIF, TIFF, WebP, HEIF/AVIF
    usdzPackage,  // a zip archive (a USDZ package if it reads as one)
    usdaLayer,    // a USD text layer
    usdcLayer,    // a binary USD layer, which the preview does not read
    unknown,
};

// How many leading bytes sniffDocumentKind looks at.
inline constexpr std::size_t kDocumentSniffBytes = 16;

DocumentKind sniffDocumentKind(std::span<const std::uint8_t> head);

}  // namespace preview
