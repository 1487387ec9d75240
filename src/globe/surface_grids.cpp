/*
 * Converts four float layers to 16-bit samples and moves them to and from the little-endian grid
 * file. quantized picks each layer's offset and scale from its finite range; encode writes the
 * header, one 32-byte entry per layer, then all samples; decode checks header, size and every
 * entry before copying samples back; load reads a file of bounded size and passes its bytes to
 * decode. The byte helpers put the low byte first whatever the host's byte order.
 */
#include "globe/surface_grids.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>

namespace globe {
namespace {

// Eight bytes, written without a terminator and compared byte for byte at offset 0.
constexpr std::string_view magic = "AREOGRID";
constexpr std::size_t nameField = 16;
constexpr std::size_t unitField = 8;
constexpr int sampleLimit = 32767;  // symmetric: −32767 … 32767

void put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v & 0xff));
    out.push_back(std::uint8_t(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8) out.push_back(std::uint8_t((v >> shift) & 0xff));
}

// Writes exactly `field` bytes: the text cut off there or padded with zeros, so a text as long as
// the field gets no terminator.
void putText(std::vector<std::uint8_t>& out, std::string_view text, std::size_t field)
{
    for (std::size_t i = 0; i < field; ++i) out.push_back(i < text.size() ? std::uint8_t(text[i]) : 0);
}

std::uint16_t get16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

std::uint32_t get32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// Reads the four little-endian bytes back as the float whose bits encode stored.
float getFloat(const std::uint8_t* p) { return std::bit_cast<float>(get32(p)); }

// A NUL-padded ASCII field: its text, or nothing when it is not one.
bool readText(const std::uint8_t* p, std::size_t field, std::string& text)
{
    const auto* end = std::find(p, p + field, std::uint8_t(0));
    if (end == p + field) return false;  // no terminator inside the field
    // Everything after the first NUL must be NUL as well, so stray bytes in the padding are
    // refused.
    if (std::any_of(end, p + field, [](std::uint8_t c) { return c != 0; })) return false;
    // The text itself must be printable ASCII, space to tilde.
    if (std::any_of(p, end, [](std::uint8_t c) { return c < 0x20 || c > 0x7e; })) return false;
    text.assign(reinterpret_cast<const char*>(p), std::size_t(end - p));
    return true;
}

}  // namespace

SurfaceGrids SurfaceGrids::quantized(int width, int height,
                                     const std::array<std::span<const float>, layerCount>& values)
{
    SurfaceGrids grids;
    grids.width_ = width;
    grids.height_ = height;
    const std::size_t cells = std::size_t(width) * std::size_t(height);
    for (int i = 0; i < layerCount; ++i) {
        const std::span<const float> in = values[std::size_t(i)];
        Layer& layer = grids.layers_[std::size_t(i)];
        float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
        // A span shorter than the grid leaves its last cells out of the range; they are filled
        // with the offset below.
        for (std::size_t c = 0; c < cells && c < in.size(); ++c) {
            if (!std::isfinite(in[c])) continue;
            low = std::min(low, in[c]);
            high = std::max(high, in[c]);
        }
        if (low > high) low = high = 0;  // nothing finite: all zero
        // Centred on the range, so both ends use the full 16 bits.
        layer.offset = float((double(low) + double(high)) / 2);
        // Half the range per 32767 steps, with a floor of 1e-6 so a constant layer does not divide
        // by zero. For elevations from −8000 to 22000 m: offset 7000, scale 30000 / 65534 ≈ 0.458
        // m, and 22000 maps to +32767.
        layer.scale = float(std::max((double(high) - double(low)) / (2.0 * sampleLimit), 1e-6));
        layer.samples.resize(cells);
        for (std::size_t c = 0; c < cells; ++c) {
            // Missing and non-finite cells take the offset, which quantises to sample 0.
            const double v = c < in.size() && std::isfinite(in[c]) ? in[c] : layer.offset;
            const double step = std::round((v - layer.offset) / layer.scale);
            // The clamp keeps rounding of the float offset and scale from stepping past ±32767.
            layer.samples[c] = std::int16_t(std::clamp(step, double(-sampleLimit), double(sampleLimit)));
        }
    }
    return grids;
}

std::vector<std::uint8_t> SurfaceGrids::encode() const
{
    std::vector<std::uint8_t> out;
    out.reserve(headerSize + layerCount * std::size_t(width_) * std::size_t(height_) * 2);
    putText(out, magic, magic.size());
    put16(out, version);
    put16(out, layerCount);
    put32(out, std::uint32_t(width_));
    put32(out, std::uint32_t(height_));
    for (int i = 0; i < layerCount; ++i) {
        putText(out, layerNames[std::size_t(i)], nameField);
        putText(out, layerUnits[std::size_t(i)], unitField);
        // Scale and offset are stored as the raw bits of their floats, so decode restores them
        // exactly.
        put32(out, std::bit_cast<std::uint32_t>(layers_[std::size_t(i)].scale));
        put32(out, std::bit_cast<std::uint32_t>(layers_[std::size_t(i)].offset));
    }
    for (const Layer& layer : layers_) {
        for (const std::int16_t s : layer.samples) put16(out, std::uint16_t(s));
    }
    return out;
}

std::variant<SurfaceGrids, std::string> SurfaceGrids::decode(std::span<const std::uint8_t> bytes)
{
    // Checked before any field is read, so the fixed offsets below stay inside the buffer.
    if (bytes.size() < headerSize) {
        return "the file is " + std::to_string(bytes.size()) + " bytes long, shorter than the " +
               std::to_string(headerSize) + "-byte header";
    }
    const std::uint8_t* p = bytes.data();
    if (std::memcmp(p, magic.data(), magic.size()) != 0) return std::string("it is not a surface grid file (no AREOGRID mark)");
    if (const std::uint16_t v = get16(p + 8); v != version) {
        return "it is of version " + std::to_string(v) + "; this program reads version " + std::to_string(version);
    }
    if (const std::uint16_t n = get16(p + 10); n != layerCount) {
        return "it holds " + std::to_string(n) + " layers instead of " + std::to_string(layerCount);
    }
    const std::uint32_t width = get32(p + 12), height = get32(p + 16);
    // Fewer than 2 cells per side or more than the maximum is refused; the maximum bounds the
    // arithmetic below to at most 33,554,432 cells and 268,435,604 bytes.
    if (width < 2 || height < 2 || width > std::uint32_t(maximumWidth) || height > std::uint32_t(maximumHeight)) {
        return "its grid of " + std::to_string(width) + " × " + std::to_string(height) +
               " cells is outside 2 × 2 … " + std::to_string(maximumWidth) + " × " + std::to_string(maximumHeight);
    }
    const std::size_t cells = std::size_t(width) * height;
    const std::size_t expected = headerSize + layerCount * cells * 2;
    // An exact match catches truncation and trailing bytes, and guarantees every sample read below
    // is in bounds.
    if (bytes.size() != expected) {
        return "it is " + std::to_string(bytes.size()) + " bytes long where its header promises " +
               std::to_string(expected) + (bytes.size() < expected ? " (truncated)" : " (trailing bytes)");
    }

    SurfaceGrids grids;
    grids.width_ = int(width);
    grids.height_ = int(height);
    for (int i = 0; i < layerCount; ++i) {
        // Each 32-byte entry holds the name (16), unit (8), scale (4) and offset (4); layer 2
        // starts at 20 + 64 = 84.
        const std::uint8_t* entry = p + 20 + std::size_t(i) * 32;
        std::string name, unit;
        if (!readText(entry, nameField, name) || !readText(entry + nameField, unitField, unit)) {
            return "the name or unit of layer " + std::to_string(i + 1) + " is not NUL-padded ASCII";
        }
        if (name != layerNames[std::size_t(i)] || unit != layerUnits[std::size_t(i)]) {
            return "layer " + std::to_string(i + 1) + " is \"" + name + "\" in \"" + unit + "\" where \"" +
                   std::string(layerNames[std::size_t(i)]) + "\" in \"" + std::string(layerUnits[std::size_t(i)]) +
                   "\" belongs";
        }
        Layer& layer = grids.layers_[std::size_t(i)];
        layer.scale = getFloat(entry + nameField + unitField);
        layer.offset = getFloat(entry + nameField + unitField + 4);
        // A zero, negative or non-finite scale, or a non-finite offset, would make value()
        // meaningless, so the file is refused.
        if (!std::isfinite(layer.scale) || !(layer.scale > 0) || !std::isfinite(layer.offset)) {
            return "layer \"" + name + "\" has an unusable scale or offset";
        }
        // Layer i's samples start after the header and i full layers of cells × 2 bytes.
        const std::uint8_t* samples = p + headerSize + std::size_t(i) * cells * 2;
        layer.samples.resize(cells);
        for (std::size_t c = 0; c < cells; ++c) layer.samples[c] = std::int16_t(get16(samples + 2 * c));
    }
    return grids;
}

std::variant<SurfaceGrids, std::string> SurfaceGrids::load(const std::filesystem::path& file)
{
    std::error_code status;
    if (!std::filesystem::is_regular_file(file, status)) {
        return "cannot read the surface grids " + file.string() + " (no such file)";
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot read the surface grids " + file.string();
    std::vector<std::uint8_t> bytes;
    // Never more than the largest file we accept: a huge or endless file is refused unread.
    constexpr std::size_t limit = headerSize + layerCount * std::size_t(maximumWidth) * maximumHeight * 2;
    // The size is taken by seeking to the end; tellg gives −1 when that fails.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // Negative sizes and anything above the largest decodable file, 268,435,604 bytes, are refused
    // before allocating.
    if (size < 0 || std::size_t(size) > limit) return "the surface grids " + file.string() + " are too large to be ours";
    in.seekg(0);
    bytes.resize(std::size_t(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return "cannot read the surface grids " + file.string();
    auto decoded = decode(bytes);
    // decode's sentence is kept and prefixed with the file's path.
    if (auto* error = std::get_if<std::string>(&decoded)) {
        return "the surface grids " + file.string() + " are unusable: " + *error;
    }
    return decoded;
}

}  // namespace globe
