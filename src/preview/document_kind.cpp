/*
 * Classifies a file by comparing its leading bytes with fixed signatures at fixed offsets: picture
 * signatures, then ISO media brands at byte 8, zip headers, then USD text and binary headers. The
 * first match wins, and anything else is unknown.
 */
#include "preview/document_kind.h"

#include <cstring>
#include <string_view>

namespace preview {
namespace {

// False whenever the head is too short, so a 10-byte head cannot match a 4-byte prefix at offset
// 8, which needs 12 bytes.
bool startsWith(std::span<const std::uint8_t> head, std::string_view prefix, std::size_t at = 0) {
    return head.size() >= at + prefix.size() && std::memcmp(head.data() + at, prefix.data(), prefix.size()) == 0;
}

}  // namespace

DocumentKind sniffDocumentKind(std::span<const std::uint8_t> head) {
    using namespace std::string_view_literals;
    if (startsWith(head, "\xFF\xD8\xFF"sv) || startsWith(head, "\x89PNG\r\n\x1A\n"sv) || startsWith(head, "GIF87a"sv) ||
        startsWith(head, "GIF89a"sv) || startsWith(head, "II*\0"sv) || startsWith(head, "MM\0*"sv) ||
        (startsWith(head, "RIFF"sv) && startsWith(head, "WEBP"sv, 8)))
        return DocumentKind::picture;
    // An ISO media file is a picture only with a HEIF or AVIF brand (others are videos).
    if (startsWith(head, "ftyp"sv, 4))
        for (std::string_view brand : {"heic"sv, "heix"sv, "heim"sv, "heis"sv, "mif1"sv, "msf1"sv, "avif"sv, "avis"sv})
            if (startsWith(head, brand, 8)) return DocumentKind::picture;
    if (startsWith(head, "PK\x03\x04"sv) || startsWith(head, "PK\x05\x06"sv)) return DocumentKind::usdzPackage;
    if (startsWith(head, "#usda "sv) || startsWith(head, "\xEF\xBB\xBF#usda "sv)) return DocumentKind::usdaLayer;
    if (startsWith(head, "PXR-USDC"sv)) return DocumentKind::usdcLayer;
    return DocumentKind::unknown;
}

}  // namespace preview
