// Loading pictures: resource lookup and outside input that must never crash or hang.
#include <gtest/gtest.h>

#include "fixture_images.h"
#include "imaging/display_image.h"
#include "imaging/image_context.h"
#include "imaging/image_loading.h"

namespace imaging {
namespace {

using testing::TemporaryDirectory;

// This is the bitwise CRC-32 with the reflected polynomial 0xedb88320, the one PNG chunks use. 0u
// - (crc & 1u) is all ones when the low bit is set and zero otherwise, which selects the
// polynomial without a branch.
std::uint32_t crc32(const std::uint8_t* data, std::size_t length) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes the value most significant byte first, as PNG stores integers. The caller must make sure
// at + 4 does not exceed the vector's size.
void putBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

class ImageLoading : public ::testing::Test {
protected:
    TemporaryDirectory dir;
};

TEST_F(ImageLoading, LoadsAndRendersAJpeg) {
    const auto path = testing::writeJpeg(dir.path() / "gale.jpg", 64, 32);
    ImageLoadResult loaded = loadImageFile(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(loaded.image.extent(), (Rect{0, 0, 64, 32}));
    EXPECT_TRUE(sharedImageContext().render(loaded.image));
    // Shrink-on-load gives the same size a full decode would.
    const Image small = loaded.image.scaled(0.25f);
    EXPECT_EQ(small.extent(), (Rect{0, 0, 16, 8}));
    EXPECT_TRUE(sharedImageContext().render(small));
}

TEST_F(ImageLoading, BadFilesGiveNoImageAndNeverCrash) {
    const auto good = testing::readBytes(testing::writeJpeg(dir.path() / "good.jpg", 200, 200));
    // Keeps only the first half of a valid JPEG, so the header is intact but the pixel data ends
    // early.
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<std::uint8_t> garbage(4096);
    // Filled with a fixed pattern rather than random bytes, so every run tests the same input.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 7919 % 251);
    std::vector<std::uint8_t> fakeJpeg = garbage;
    // The same bytes with a JPEG start-of-image marker in front, so only their start makes them
    // look like a JPEG.
    fakeJpeg[0] = 0xff, fakeJpeg[1] = 0xd8, fakeJpeg[2] = 0xff;
    // A tiny, well-formed PGM that is still expected to give no image, like the damaged cases.
    const std::vector<std::uint8_t> netpbm = {'P', '5', ' ', '2', ' ', '2', ' ', '2', '5', '5', '\n', 1, 2, 3, 4};

    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {{"zero.jpg", {}}, {"garbage.jpg", garbage}, {"fake.jpg", fakeJpeg},
                 {"truncated.jpg", truncated}, {"blocked.pgm", netpbm}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::writeBytes(dir.path() / c.name, c.bytes);
        // Each case goes through both the file and the memory loader, and each result is also
        // rendered after scaling.
        for (const Image& image : {loadImageFile(dir.path() / c.name).image, loadImageData(c.bytes).image}) {
            // Either refused at the header or refused when the pixels are decoded.
            EXPECT_FALSE(sharedImageContext().render(image));
            EXPECT_FALSE(sharedImageContext().render(image.scaled(0.5f)));
        }
    }
    EXPECT_FALSE(loadImageFile(dir.path() / "missing.jpg").ok());
    EXPECT_FALSE(loadImageFile(dir.path()).ok()) << "a directory is not a picture";
}

TEST_F(ImageLoading, ARefusedPictureAlwaysSaysWhy) {
    // A palette PNG whose palette fails its checksum: libvips only warns about the checksum and
    // then fails without a message of its own, which left the error empty.
    testing::gradient(16, 8).pngsave((dir.path() / "palette.png").c_str(),
                                     vips::VImage::option()->set("palette", true)->set("bitdepth", 4));
    auto bytes = testing::readBytes(dir.path() / "palette.png");
    const std::string png(bytes.begin(), bytes.end());
    const std::size_t palette = png.find("PLTE");
    ASSERT_NE(palette, std::string::npos);
    // find returns the position of the chunk type, so offset 4 is the first palette byte. Flipping
    // it leaves the stored CRC wrong.
    bytes[palette + 4] ^= 0x5a;
    testing::writeBytes(dir.path() / "broken.png", bytes);
    for (const ImageLoadResult& loaded : {loadImageData(bytes), loadImageFile(dir.path() / "broken.png")}) {
        if (loaded.ok()) continue;  // or the damage shows only when the pixels are decoded
        EXPECT_FALSE(loaded.error.empty());
        // A message ending in a space would be a prefix with nothing after it.
        EXPECT_NE(loaded.error.back(), ' ') << loaded.error;
    }
}

TEST_F(ImageLoading, RefusesImagesOverTheDecodedPixelLimit) {
    // A valid PNG whose header claims 20000 × 20000 pixels (400 megapixels).
    auto bytes = testing::readBytes(testing::writePng(dir.path() / "small.png", 8, 8));
    // After the 8-byte signature and the IHDR length and type, width sits at 16 and height at 20.
    // The CRC covers the type plus 13 data bytes, 17 bytes from offset 12, and is stored at 29.
    // 20000 × 20000 RGB is 1.2 × 10^9 bytes.
    putBigEndian(bytes, 16, 20000);
    putBigEndian(bytes, 20, 20000);
    putBigEndian(bytes, 29, crc32(bytes.data() + 12, 17));
    testing::writeBytes(dir.path() / "bomb.png", bytes);
    ImageLoadResult loaded = loadImageFile(dir.path() / "bomb.png");
    EXPECT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error.find("more than the 1 GB a picture may decode to"), std::string::npos) << loaded.error;
    EXPECT_FALSE(loadImageData(bytes).ok());
}

TEST_F(ImageLoading, SvgOnlyFromFiles) {
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                            "<rect width='20' height='10' fill='red'/></svg>";
    testing::writeBytes(dir.path() / "art.svg", {svg.begin(), svg.end()});
    ImageLoadResult fromFile = loadImageFile(dir.path() / "art.svg");
    ASSERT_TRUE(fromFile.ok()) << fromFile.error;
    EXPECT_EQ(fromFile.image.extent().size(), (Size{20, 10}));
    // The same SVG text is refused when it comes from memory.
    EXPECT_FALSE(loadImageData(std::vector<std::uint8_t>(svg.begin(), svg.end())).ok());
}

TEST_F(ImageLoading, NamedAndBundleImagesComeFromTheResourceDirectory) {
    const platform::ResourceDirectory bundle(dir.path());
    testing::writeJpeg(dir.path() / "gale.jpg", 30, 20);
    testing::writePng(dir.path() / "gale.png", 10, 10);
    std::filesystem::create_directories(dir.path() / "maps");
    testing::writeJpeg(dir.path() / "maps" / "shaded_relief.jpg", 40, 20);

    EXPECT_EQ(namedImage("gale", bundle).extent().size(), (Size{10, 10})) << "png is tried before jpg";
    EXPECT_EQ(bundleImage("gale", "jpg", bundle).extent().size(), (Size{30, 20}));
    // An extension with no matching file falls back to the named lookup. A subdirectory is
    // searched, while a missing name or one that climbs out with .. gives an empty image.
    EXPECT_EQ(bundleImage("gale", "tiff", bundle).extent().size(), (Size{10, 10})) << "falls back to the named image";
    EXPECT_EQ(bundleImage("shaded_relief", "jpg", bundle).extent().size(), (Size{40, 20}));
    EXPECT_TRUE(bundleImage("olympus-mons", "jpg", bundle).isEmpty());
    EXPECT_TRUE(bundleImage("../gale", "jpg", bundle).isEmpty());
}

TEST_F(ImageLoading, BitmapRoundTrip) {
    const std::vector<std::uint8_t> pixels{10, 20, 30, 255, 200, 100, 50, 128};
    // The image must own its pixels: the bitmap is gone before the render.
    const Image image = imageFromBitmap(Bitmap(2, 1, pixels));
    auto rendered = sharedImageContext().render(image);
    ASSERT_TRUE(rendered);
    // Rendering gives back the same bytes in the same RGBA order.
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), rendered->data()));
    EXPECT_TRUE(imageFromBitmap(Bitmap()).isEmpty());
}

TEST(DisplayImage, NothingRenderedShowsTheQuestionmark) {
    // An empty image renders nothing, so viewImage substitutes the placeholder.
    const QImage shown = viewImage(Image());
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown, questionmarkImage());
    EXPECT_EQ(shown.size(), QSize(128, 128)) << "the shipped placeholder, not the built-in grey square";
}

TEST(DisplayImage, QImageSharesTheBitmapPixels) {
    Bitmap bitmap(1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
    QImage image = toQImage(bitmap);
    // The QImage wraps the bitmap's memory without copying it, so both point to the same bytes.
    EXPECT_EQ(image.constBits(), bitmap.data());
    EXPECT_EQ(image.pixelColor(0, 0), QColor(1, 2, 3, 4));
    bitmap = Bitmap();  // the QImage keeps the pixels alive
    EXPECT_EQ(image.pixelColor(0, 0).red(), 1);
}

}  // namespace
}  // namespace imaging
