// Pictures from outside are held to their limits on the header, before any pixel is decoded,
// with a sentence naming the limit; within the limits they decode as a stream into the size
// asked for, upright.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include <sys/resource.h>

#include "fixture_images.h"
#include "imaging/fitted_picture.h"
#include "imaging/image_loading.h"
#include "imaging/picture_file.h"
#include "imaging/picture_limits.h"
#include "picture_headers.h"

namespace imaging {
namespace {

using testing::TemporaryDirectory;

// Encodes the image in memory in the format its suffix names (options in brackets), copies the
// bytes and frees the libvips buffer with g_free, which releases memory glib allocated.
std::vector<std::uint8_t> saved(const vips::VImage& image, const char* suffix) {
    void* data = nullptr;
    std::size_t length = 0;
    image.write_to_buffer(suffix, &data, &length);
    std::vector<std::uint8_t> bytes(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + length);
    g_free(data);
    return bytes;
}

// A small PNG whose header then claims width × height pixels: the header is all a refusal reads.
std::vector<std::uint8_t> pngClaiming(const std::vector<std::uint8_t>& png, std::uint32_t width, std::uint32_t height) {
    // The leading :: selects the std::string version from picture_headers.h instead of calling
    // this overload again.
    const std::string claimed = ::pngClaiming(std::string(png.begin(), png.end()), width, height);
    return {claimed.begin(), claimed.end()};
}
// Encodes the small image as PNG first, then rewrites the dimensions in its header.
std::vector<std::uint8_t> pngClaiming(const vips::VImage& small, std::uint32_t width, std::uint32_t height) {
    return pngClaiming(saved(small, ".png"), width, height);
}

// A small progressive JPEG whose frame header then claims width × height.
std::vector<std::uint8_t> progressiveJpegClaiming(std::uint16_t width, std::uint16_t height) {
    // Starts at 2 to skip the start-of-image marker; at + 9 < size keeps bytes up to at + 8 inside
    // the buffer.
    std::vector<std::uint8_t> bytes = saved(testing::gradient(16, 16), ".jpg[interlace]");
    for (std::size_t at = 2; at + 9 < bytes.size(); ++at) {
        if (bytes[at] != 0xFF || bytes[at + 1] != 0xC2) continue;  // start of a progressive frame
        // A frame header is marker (2 bytes), length (2), precision (1), then height and width
        // big-endian, hence offsets 5–6 and 7–8.
        bytes[at + 5] = std::uint8_t(height >> 8), bytes[at + 6] = std::uint8_t(height);
        bytes[at + 7] = std::uint8_t(width >> 8), bytes[at + 8] = std::uint8_t(width);
        // Only the first progressive frame header is rewritten.
        break;
    }
    return bytes;
}

// A small TIFF (little-endian, as libvips writes it) whose header then claims width × height,
// in strips of `rows` rows (0: as written).
std::vector<std::uint8_t> tiffClaiming(const vips::VImage& small, std::uint16_t width, std::uint16_t height,
                                       const char* suffix = ".tif", std::uint16_t rows = 0) {
    std::vector<std::uint8_t> bytes = saved(small, suffix);
    // Reads a little-endian 16-bit value at the given offset.
    const auto u16 = [&](std::size_t at) { return std::uint16_t(bytes[at] | bytes[at + 1] << 8); };
    std::uint32_t ifd = 0;
    // Bytes 4–7 of a TIFF header hold the offset of the first directory.
    std::memcpy(&ifd, bytes.data() + 4, 4);
    // A directory starts with a 2-byte entry count, then 12-byte entries: tag (2), type (2), count
    // (4) and value (4) at entry + 8.
    for (std::uint16_t i = 0, n = u16(ifd); i < n; ++i) {
        const std::size_t entry = ifd + 2 + 12u * i;
        const std::uint16_t tag = u16(entry);
        // Tags 256 and 257 are width and height; 278, rows per strip, is rewritten only when rows
        // is set, so rows = height makes the whole picture one strip.
        if (tag != 256 && tag != 257 && !(tag == 278 && rows)) continue;
        const std::uint32_t value = tag == 256 ? width : tag == 257 ? height : rows;
        // The value field is cleared first, then given 2 bytes when the type is SHORT (3) and 4
        // otherwise.
        std::memset(bytes.data() + entry + 8, 0, 4);
        std::memcpy(bytes.data() + entry + 8, &value, u16(entry + 2) == 3 ? 2 : 4);
    }
    return bytes;
}

// A side × side image of count bands, every sample 1, marked multiband so no colour interpretation
// applies to its bands.
vips::VImage bands(int count, VipsBandFormat format, int side = 16) {
    startVips();
    return (vips::VImage::black(side, side, vips::VImage::option()->set("bands", count)) + 1)
        .cast(format)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_MULTIBAND));
}

TEST(PictureLimits, AreHeldOnTheHeaderWithTheLimitNamed) {
    startVips();
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"eight float bands", tiffClaiming(bands(8, VIPS_FORMAT_FLOAT), 10000, 10000),
         "10000 × 10000 pixels × 8 bands of 32-bit floats is 3.2 GB, more than the 1 GB a picture may decode to."},
        {"huge PNG", pngClaiming(testing::gradient(8, 8), 100000, 100000),
         "100000 × 100000 pixels × 3 bands of 8-bit integers is 30 GB, more than the 1 GB a picture may decode to."},
        {"many grey pixels", pngClaiming(bands(1, VIPS_FORMAT_UCHAR), 12000, 12000),
         "12000 × 12000 pixels is 144 megapixels, more than the 100 megapixels a picture may have."},
        {"six bands", saved(bands(6, VIPS_FORMAT_UCHAR), ".tif"),
         "The picture has 6 bands (colour channels), more than the 5 a picture may have."},
        // Within those limits, but decoded whole or in one piece: held to what may decode at once.
        {"interlaced PNG", pngClaiming(saved(bands(4, VIPS_FORMAT_UCHAR), ".png[interlace]"), 9000, 9000),
         "An interlaced PNG is decoded whole: 9000 × 9000 pixels, 324 MB, more than the 256 MB a picture may decode "
         "at once."},
        {"progressive JPEG", progressiveJpegClaiming(10000, 10000),
         "A progressive JPEG is decoded whole, 2 bytes a sample: 10000 × 10000 pixels, 600 MB, more than the 256 MB a "
         "picture may decode at once."},
        {"one-strip TIFF", tiffClaiming(bands(3, VIPS_FORMAT_USHORT), 10000, 10000, ".tif[compression=deflate]", 10000),
         "A strip or tile of this TIFF is decoded at once, 600 MB, more than the 256 MB a picture may decode at once."},
    };
    // Every case goes through both entry points, a file path and the bytes in memory, and both
    // layouts, and must be refused with the exact sentence.
    TemporaryDirectory dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.path() / "picture";
        testing::writeBytes(file, c.bytes);
        EXPECT_EQ(decodeFittedPicture(file, 512, PixelLayout::premultipliedArgb32).refusal, c.reason);
        EXPECT_EQ(decodeFittedPicture(c.bytes, 512, PixelLayout::rgba).refusal, c.reason);
        // The kit's other loaders (landmark pictures, uq-scope) hold the same limits.
        EXPECT_NE(loadImageFile(file).error.find(c.reason), std::string::npos) << loadImageFile(file).error;
        EXPECT_NE(loadImageData(c.bytes).error.find(c.reason), std::string::npos);
    }
}

TEST(FittedPicture, DecodesReducedToTheBoxInEitherLayout) {
    // 16-bit RGBA, half transparent: reduced as it decodes, to 8 bits.
    vips::VImage rgba = vips::VImage::bandjoin({testing::gradient(3000, 1500), vips::VImage::black(3000, 1500) + 128})
                            .cast(VIPS_FORMAT_UCHAR)
                            .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    // Multiplying by 257 widens 8 bits to 16 with full scale kept (255 × 257 = 65535); the RGB16
    // interpretation makes the PNG 16-bit.
    const std::vector<std::uint8_t> png =
        saved((rgba.cast(VIPS_FORMAT_USHORT) * 257)
                  .cast(VIPS_FORMAT_USHORT)
                  .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16)),
              ".png");
    const DecodedPicture straight = decodeFittedPicture(png, 1024, PixelLayout::rgba);
    ASSERT_TRUE(straight.ok()) << straight.refusal;
    // The longer side becomes the box's 1024, so the height is 1500 × 1024 / 3000 = 512.
    EXPECT_EQ(straight.width, 1024);
    EXPECT_EQ(straight.height, 512);
    // The byte offset of the bottom-right pixel: (512 × 1024 − 1) × 4.
    const std::uint8_t* last = straight.pixels.get() + (std::size_t(512) * 1024 - 1) * 4;
    EXPECT_NEAR(last[0], 255, 2);  // red rises to the right
    EXPECT_NEAR(last[3], 128, 1);  // alpha as it was
    const DecodedPicture premultiplied = decodeFittedPicture(png, 1024, PixelLayout::premultipliedArgb32);
    ASSERT_TRUE(premultiplied.ok());
    const std::uint8_t* same = premultiplied.pixels.get() + (std::size_t(512) * 1024 - 1) * 4;
    // Red 255 at alpha 128 premultiplies to about 255 × 128 / 255 = 128.
    EXPECT_NEAR(same[2], 128, 2);  // B, G, R, A in memory; red premultiplied by half
    EXPECT_EQ(same[3], last[3]);
    // Small pictures are never enlarged.
    const DecodedPicture small = decodeFittedPicture(saved(testing::gradient(40, 20), ".png"), 1024, PixelLayout::rgba);
    ASSERT_TRUE(small.ok());
    EXPECT_EQ(small.width, 40);
}

TEST(FittedPicture, TurnsEveryOrientationUprightAsLibvipsDoes) {
    const vips::VImage stored = testing::gradient(40, 20);
    // TIFF keeps the orientation tag; the expected result is the same file loaded by libvips and
    // turned upright by autorot.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        vips::VImage tagged = stored.copy();
        tagged.set(VIPS_META_ORIENTATION, orientation);
        const std::vector<std::uint8_t> tiff = saved(tagged, ".tif");
        const DecodedPicture decoded = decodeFittedPicture(tiff, 512, PixelLayout::rgba);
        ASSERT_TRUE(decoded.ok()) << decoded.refusal;
        const vips::VImage expected = vips::VImage::new_from_buffer(tiff.data(), tiff.size(), "").autorot();
        ASSERT_EQ(decoded.width, expected.width());
        ASSERT_EQ(decoded.height, expected.height());
        // Three corners and one inner point, where any wrong flip or turn would show in red or
        // green.
        for (const auto& [x, y] : {std::pair{0, 0}, {decoded.width - 1, 0}, {0, decoded.height - 1}, {3, 7}}) {
            const std::vector<double> want = expected.getpoint(x, y);
            const std::uint8_t* got = decoded.pixels.get() + (std::size_t(y) * decoded.width + x) * 4;
            EXPECT_EQ(got[0], want[0]) << x << ", " << y;
            EXPECT_EQ(got[1], want[1]) << x << ", " << y;
        }
    }
}

TEST(FittedPicture, DamageAndVectorArtFromMemoryAreRefusedWithAReason) {
    std::vector<std::uint8_t> png = saved(testing::gradient(300, 300), ".png");
    // Halving the file cuts it off in the middle of its data.
    png.resize(png.size() / 2);
    const DecodedPicture cut = decodeFittedPicture(png, 512, PixelLayout::rgba);
    EXPECT_FALSE(cut.ok());
    EXPECT_NE(cut.refusal.find("damaged"), std::string::npos) << cut.refusal;
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'/>";
    EXPECT_EQ(decodeFittedPicture(std::vector<std::uint8_t>(svg.begin(), svg.end()), 512, PixelLayout::rgba).refusal,
              "SVG pictures are not read from inside other files.");
    // The flag is set before the call, so the decode must report cancellation.
    const std::atomic<bool> cancelled{true};
    EXPECT_TRUE(decodeFittedPicture(saved(testing::gradient(300, 300), ".png"), 512, PixelLayout::rgba, &cancelled).cancelled);
}

// Image export writes its file whole or not at all, never through a link at the target.
TEST(PictureFile, ExportReplacesALinkAndKeepsTheOldFileWhenTheWriteFails) {
    TemporaryDirectory dir;
    // A 64 × 32 RGBA bitmap, every byte 200.
    const Bitmap picture(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 200));
    const auto victim = dir.path() / "victim.txt", out = dir.path() / "export.png";
    testing::writeBytes(victim, {'o', 'l', 'd'});
    // The target path is a link to another file, which the export must replace and not write
    // through.
    std::filesystem::create_symlink(victim, out);
    EXPECT_EQ(writePictureFile(picture, out, PictureFileType::png), std::nullopt);
    EXPECT_EQ(testing::readBytes(victim), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_FALSE(std::filesystem::is_symlink(out));
    EXPECT_EQ(vips::VImage::new_from_file(out.c_str()).width(), 64);

    const auto before = testing::readBytes(out);
    // A 100-byte file size limit makes the JPEG write fail part way; SIGXFSZ is ignored so the
    // process is not killed and the write fails instead.
    struct rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    const struct rlimit saved = limit;
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = 100;  // bytes: the JPEG stops part of the way
    setrlimit(RLIMIT_FSIZE, &limit);
    const auto failure = writePictureFile(picture, out, PictureFileType::jpeg);
    // Limit and handler are restored at once so later writes in the test are not cut short.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, handler);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find(out.string()), std::string::npos) << *failure;
    EXPECT_EQ(testing::readBytes(out), before);
    // Only victim.txt and export.png remain: no temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "no partial file left";
}

}  // namespace
}  // namespace imaging
