// The waveform scope: the filter, its kernel, and scopes a person can check by eye (the tests
// leave them in build/<preset>/tests/gpu/) and the tests by numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "gpu_pictures.h"
#include "imaging/gpu/image_filter.h"
#include "imaging/gpu/texture_transfer.h"
#include "imaging/gpu/uq_metal_context.h"
#include "imaging/gpu/uq_waveform_scope_filter.h"
#include "imaging/gpu/uq_waveform_scope_kernel.h"
#include "imaging/image_context.h"
#include "imaging/image_loading.h"
#include "imaging/gpu/uq_image_util.h"
#include "scope_reference.h"
#include "validated_gpu_test.h"

namespace imaging {
namespace {

using gpu_pictures::Rgba;

// A failed render gives an empty bitmap, which the later size and isNull checks then reject.
Bitmap rendered(const Image& image) {
    std::optional<Bitmap> bitmap = sharedImageContext().render(image);
    return bitmap ? *bitmap : Bitmap();
}

// The sizes are compared first, so the byte comparison only runs on bitmaps of equal width and
// height.
bool samePixels(const Bitmap& a, const Bitmap& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.data(), a.data() + a.byteCount(), b.data());
}

// A picture with something in every channel: gradients, a bright square, noise.
Bitmap busyPicture(int width, int height) {
    return gpu_pictures::bitmap(width, height, [&](int x, int y) {
        // A multiplicative hash of x and y, keeping its top 8 bits, gives a value from 0 to 255
        // for each pixel that looks random but is the same on every run.
        const unsigned noise = (unsigned(x) * 2654435761u ^ unsigned(y) * 40503u) >> 24;
        const bool square = x > width / 3 && x < width / 2 && y > height / 4 && y < height / 2;
        // Red rises across the picture except inside the square, where it is 250. Green rises down
        // the picture plus noise / 8 (0 to 31). Blue is the noise itself.
        return Rgba{std::uint8_t(square ? 250 : x * 255 / width), std::uint8_t((y * 200 / height + noise / 8) % 256),
                    std::uint8_t(noise), 255};
    });
}

// Goes through the filter's public setters. A missing output becomes an empty Image.
Image scopeOf(const Bitmap& picture, double type) {
    UQWaveformScopeFilter filter;
    filter.setInputImage(imageFromBitmap(picture));
    filter.setScopeType(type);
    return filter.outputImage().value_or(Image());
}

class WaveformScope : public ValidatedGpuTest {};

TEST(WaveformScopeFilterClass, AttributesDefaultsAndRegistration) {
    const FilterAttributes& attributes = UQWaveformScopeFilter::customAttributes();
    EXPECT_EQ(attributes.displayName, "UQ WaveformScope");
    EXPECT_EQ(attributes.categories, (std::vector<std::string>{"colour adjustment", "video", "still image", "interlaced",
                                                               "non-square pixels"}));
    ASSERT_EQ(attributes.parameters.count("scopeType"), 1u);
    EXPECT_EQ(attributes.parameters.at("scopeType").type, "scalar");
    EXPECT_EQ(attributes.parameters.at("scopeType").defaultValue, 0);

    // filterWithName on the class takes any name and returns a filter with default values.
    const auto anyName = UQWaveformScopeFilter::filterWithName("whatever");
    ASSERT_TRUE(anyName);
    EXPECT_EQ(anyName->scopeType(), 0.0) << "made with the defaults";
    EXPECT_FALSE(anyName->outputImage()) << "no input image, no output";

    // The class's first use registered it under its name, with its attributes.
    const auto registered = FilterRegistry::filterWithName("UQWaveformScopeFilter");
    ASSERT_TRUE(registered);
    // The dynamic_cast checks that the registry builds the real class, not some other filter.
    ASSERT_TRUE(dynamic_cast<UQWaveformScopeFilter*>(registered.get()));
    EXPECT_EQ(FilterRegistry::attributes("UQWaveformScopeFilter")->displayName, "UQ WaveformScope");
    EXPECT_FALSE(FilterRegistry::filterWithName("NoSuchFilter"));

    registered->setValue("scopeType", 2.0);
    EXPECT_EQ(std::get<double>(registered->value("scopeType")), 2.0);
    // setDefaults puts scopeType back to 0 and leaves inputImage unset (monostate).
    registered->setDefaults();
    EXPECT_EQ(std::get<double>(registered->value("scopeType")), 0.0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(registered->value("inputImage")));
}

TEST(WaveformScopeFilterClass, ScopeTypesOutsideZeroToTwoDrawTypeZero) {
    // The fractional part is dropped (1.5 gives 1, 2.9 gives 2). Any value outside [0, 3),
    // including 3, 5, negatives, NaN and infinity, and no value at all, gives 0.
    const std::pair<std::optional<double>, int> cases[] = {
        {std::nullopt, 0}, {0.0, 0}, {1.0, 1}, {2.0, 2}, {1.5, 1}, {2.9, 2}, {5.0, 0},
        {3.0, 0},          {-1.0, 0}, {-0.5, 0}, {NAN, 0}, {INFINITY, 0}};
    for (auto [value, type] : cases) {
        EXPECT_EQ(UQWaveformScopeFilter::effectiveScopeType(value), type) << (value ? *value : -99);
    }
}

TEST_F(WaveformScope, TypeFiveRendersAsTypeZero) {
    const Bitmap picture = busyPicture(256, 128);
    // Type 5 must equal type 0 pixel for pixel. Type 1 must differ, which shows that the
    // comparison can fail.
    const Bitmap five = rendered(scopeOf(picture, 5)), zero = rendered(scopeOf(picture, 0));
    ASSERT_FALSE(zero.isNull());
    EXPECT_TRUE(samePixels(five, zero));
    EXPECT_FALSE(samePixels(rendered(scopeOf(picture, 1)), zero));
}

TEST_F(WaveformScope, InputIsFittedIntoFiveHundredTwelveSquare) {
    // The longer side becomes 512 and the other keeps the ratio. So 1024 × 512 halves to 512 ×
    // 256, 300 × 600 becomes 256 × 512, and 100 × 50 is enlarged to 512 × 256.
    const std::pair<Size, Size> cases[] = {{{1024, 512}, {512, 256}}, {{300, 600}, {256, 512}}, {{100, 50}, {512, 256}}};
    for (auto [in, out] : cases) {
        const Image scope = scopeOf(gpu_pictures::flat(int(in.width), int(in.height), {90, 90, 90, 255}), 0);
        EXPECT_EQ(scope.extent(), (Rect{0, 0, out.width, out.height})) << in.width << "×" << in.height;
    }
}

// The outcome of one direct kernel call. commandBuffer holds whatever dispatches were recorded,
// whether or not the kernel accepted.
struct KernelRun {
    bool accepted = false;
    std::string error;
    std::unique_ptr<platform::compute::CommandBuffer> commandBuffer;
};

KernelRun runKernel(std::uint32_t width, std::uint32_t height, const KernelArguments& arguments) {
    const auto context = UQMetalContext::defaultContext();
    const UQMTLTextureDescriptor descriptor{.width = width, .height = height};
    auto input = platform::compute::Image2D::create(context->device(), descriptor.image2D());
    auto output = platform::compute::Image2D::create(context->device(), descriptor.image2D());
    auto commandBuffer = context->commandQueue()->commandBuffer();
    KernelRun run;
    // If the textures or the command buffer cannot be made, the run is returned unaccepted and
    // without a command buffer.
    if (!input || !output || !commandBuffer) return run;
    run.commandBuffer = std::move(*commandBuffer);
    // The input's pixels are never written: upload something so that reading them is defined.
    EXPECT_TRUE(encodeUpload(*run.commandBuffer, gpu_pictures::flat(int(width), int(height), {1, 2, 3, 255}), *input));
    // The output region covers the whole texture, and the input is passed with the same region.
    const ImageProcessorOutput out{*output, run.commandBuffer.get(), {0, 0, double(width), double(height)}};
    run.accepted = UQWaveformScopeKernel::processWithInputs({{*input, out.region}}, arguments, out, &run.error);
    return run;
}

TEST_F(WaveformScope, KernelDispatchesBothPassesInEightByEightGroups) {
    // 512 × 256 in groups of 8 × 8 is 64 × 32 groups, for each of the two passes.
    KernelRun run = runKernel(512, 256, {{"scopeType", 1}});
    ASSERT_TRUE(run.accepted) << run.error;
    EXPECT_EQ(run.commandBuffer->label(), "org.areolux.imaging.UQWaveformScopeKernel");
    const auto& dispatches = run.commandBuffer->dispatches();
    ASSERT_EQ(dispatches.size(), 2u);
    EXPECT_EQ(dispatches[0].function, "uq_scope_waveform_compute");
    EXPECT_EQ(dispatches[1].function, "uq_scope_waveform_parade");
    for (const auto& dispatch : dispatches) {
        EXPECT_EQ(dispatch.threadgroups, (platform::compute::ThreadgroupSize{64, 32, 1}));
        EXPECT_EQ(dispatch.threadsPerThreadgroup, (platform::compute::ThreadgroupSize{8, 8, 1}));
    }
    // Committing and waiting runs the recorded passes on the device, so the validation layer has
    // seen them before TearDown counts its messages.
    ASSERT_TRUE(run.commandBuffer->commit());
    ASSERT_TRUE(run.commandBuffer->waitUntilCompleted());

    // Sides that are not multiples of 8 get a last partial group, so no pixel is left undrawn.
    KernelRun ragged = runKernel(100, 61, {{"scopeType", 0}});
    ASSERT_TRUE(ragged.accepted) << ragged.error;
    // 100 / 8 rounds up to 13 groups. 61 / 8 rounds up to 8 groups: 7 full groups plus one of 5
    // rows.
    EXPECT_EQ(ragged.commandBuffer->dispatches()[1].threadgroups, (platform::compute::ThreadgroupSize{13, 8, 1}));
}

TEST_F(WaveformScope, KernelRefusesScopeTypesOutsideZeroToTwo) {
    // A missing scopeType, 3, −1, 1.5 and a wrongly named key are each refused without an error
    // message and without any dispatch, unlike the filter, which falls back to type 0.
    for (const KernelArguments& arguments :
         {KernelArguments{}, KernelArguments{{"scopeType", 3}}, KernelArguments{{"scopeType", -1}},
          KernelArguments{{"scopeType", 1.5}}, KernelArguments{{"type", 1}}}) {
        KernelRun run = runKernel(64, 64, arguments);
        EXPECT_FALSE(run.accepted);
        EXPECT_TRUE(run.error.empty()) << run.error;
        EXPECT_TRUE(run.commandBuffer->dispatches().empty());
    }
}

// Per channel within `tolerance`, and at most `allowedOff` pixels beyond it (luma levels that
// fall a rounding error apart on the two machines).
void expectCloseTo(const Bitmap& gpu, const Bitmap& cpu, int tolerance, int allowedOff, const std::string& what) {
    ASSERT_EQ(gpu.width(), cpu.width()) << what;
    ASSERT_EQ(gpu.height(), cpu.height()) << what;
    int off = 0;
    // Counts bytes, alpha included, that differ by more than tolerance, so a pixel with three
    // channels off counts three.
    for (std::size_t i = 0; i < gpu.byteCount(); ++i) off += std::abs(int(gpu.data()[i]) - int(cpu.data()[i])) > tolerance;
    EXPECT_LE(off, allowedOff) << what;
}

TEST_F(WaveformScope, EveryTypeDrawsWhatThePlainCpuPassesDraw) {
    // 512 × 256 is drawn as it is (no fitting), and 509 × 203 has partial groups on both axes.
    for (const auto& [w, h] : {std::pair{512, 256}, std::pair{509, 203}}) {
        const Bitmap picture = busyPicture(w, h);
        // The CPU reference counts are made once per picture and used for all three types.
        const auto counts = scope_reference::countLevels(picture);
        for (int type = 0; type <= 2; ++type) {
            std::string error;
            const auto scope = UQWaveformScopeKernel::applyWithExtent({0, 0, double(w), double(h)},
                                                                      {imageFromBitmap(picture)}, {{"scopeType", type}},
                                                                      &error);
            ASSERT_TRUE(scope) << error;
            // Allows a difference of 1 per byte, and up to w·h/500 bytes beyond that: 262 at 512 ×
            // 256 and 206 at 509 × 203.
            expectCloseTo(rendered(*scope), scope_reference::draw(counts, type), 1, w * h / 500,
                          "type " + std::to_string(type) + " at " + std::to_string(w) + "×" + std::to_string(h));
        }
    }
}

// The brightest row of a scope column (by the sum of its channels) and the brightest value
// among the other rows.
struct Column {
    int brightestRow = -1;
    int brightestValue = 0;
    int otherRowsMaximum = 0;
};

// A channel of -1 takes the largest of R, G and B. Because the comparison is strict, a tie keeps
// the topmost row. A column that is all zeros leaves brightestRow at -1, and then every row counts
// as an "other" row.
Column column(const Bitmap& scope, int x, int channel = -1) {
    Column c;
    auto value = [&](int y) -> int {
        const std::uint8_t* p = scope.pixel(x, y);
        return channel < 0 ? std::max({p[0], p[1], p[2]}) : p[channel];
    };
    for (int y = 0; y < scope.height(); ++y) {
        if (value(y) > c.brightestValue) c.brightestValue = value(y), c.brightestRow = y;
    }
    for (int y = 0; y < scope.height(); ++y) {
        if (y != c.brightestRow) c.otherRowsMaximum = std::max(c.otherRowsMaximum, value(y));
    }
    return c;
}

// 51 of 255.
constexpr int kGraticuleValue = 51;  // 0.2 of full scale: the graticule shines no brighter

TEST_F(WaveformScope, AHorizontalGreyRampDrawsOneRisingDiagonalLine) {
    // A 512 × 256 ramp is drawn at 1:1, so scope column x shows picture column x.
    const Image scope = scopeOf(gpu_pictures::greyRamp(512, 256), 0);
    gpu_pictures::writeForReview(scope, "scope_grey_ramp_blend");
    const Bitmap pixels = rendered(scope);
    ASSERT_EQ(pixels.width(), 512);
    ASSERT_EQ(pixels.height(), 256);
    // Starts below the bottom row so that the first column passes.
    int previousRow = 256;
    for (int x = 0; x < 512; ++x) {
        const Column c = column(pixels, x);
        const std::uint8_t* p = pixels.pixel(x, c.brightestRow);
        ASSERT_EQ(p[0], 255) << "column " << x;  // white: the three channels on one level
        ASSERT_EQ(p[1], 255);
        ASSERT_EQ(p[2], 255);
        ASSERT_LE(c.otherRowsMaximum, kGraticuleValue) << "column " << x;
        ASSERT_LE(c.brightestRow, previousRow) << "the line rises to the right";
        previousRow = c.brightestRow;
    }
    EXPECT_EQ(column(pixels, 0).brightestRow, 255) << "black at 0 %";
    EXPECT_EQ(column(pixels, 511).brightestRow, 0) << "white at 100 %";
    // Row r shows level 255 − r, so level 128 in the middle column lies on row 127.
    EXPECT_EQ(column(pixels, 256).brightestRow, 255 - 128);
}

TEST_F(WaveformScope, AFlatMidGreyPictureDrawsOneLineAtFiftyPercent) {
    const Image scope = scopeOf(gpu_pictures::flat(640, 320, {128, 128, 128, 255}), 0);
    gpu_pictures::writeForReview(scope, "scope_mid_grey_blend");
    const Bitmap pixels = rendered(scope);
    ASSERT_EQ(pixels.height(), 256);
    const int fiftyPercentRow = 255 - 128;  // level 128 of 255 rows; the 50 % graticule line
    for (int x = 0; x < pixels.width(); ++x) {
        const Column c = column(pixels, x);
        ASSERT_EQ(c.brightestRow, fiftyPercentRow) << "column " << x;
        ASSERT_EQ(c.brightestValue, 255);
        ASSERT_LE(c.otherRowsMaximum, kGraticuleValue) << "column " << x;
    }
    // The other graticule lines (0, 25, 75, 100 %) are there, faint.
    for (int row : {255, 255 - 64, 255 - 191, 0}) {
        // Rows 255, 191, 64 and 0 are levels 0, 64, 191 and 255. Column 10 is away from the trace,
        // so its green there is only the graticule.
        EXPECT_EQ(pixels.pixel(10, row)[1], kGraticuleValue) << row;
    }
    // Row 100 is level 155, which lies on no graticule line.
    EXPECT_EQ(pixels.pixel(10, 100)[1], 0) << "black between the lines";
}

TEST_F(WaveformScope, APureRedPictureLightsOnlyTheRedPanelOfTheParade) {
    const Image scope = scopeOf(gpu_pictures::flat(512, 256, {255, 0, 0, 255}), 1);
    gpu_pictures::writeForReview(scope, "scope_red_parade");
    const Bitmap pixels = rendered(scope);
    ASSERT_EQ(pixels.width(), 512);
    // 512 / 3 is 170 columns per panel, so the red panel is columns 0 to 169.
    const int panel = 512 / 3;
    for (int x = 0; x < pixels.width(); ++x) {
        for (int y = 0; y < pixels.height(); ++y) {
            const std::uint8_t* p = pixels.pixel(x, y);
            // Red at level 255 lands on row 0 of its panel. Green and blue at level 0 land on row
            // 255, which the else-if leaves out.
            if (x < panel && y == 0) {
                ASSERT_EQ(p[0], 255) << "the red trace at 100 %, column " << x;
            } else if (y < 255) {
                // Above the black level nothing shines but the faint graticule.
                ASSERT_LE(std::max({p[0], p[1], p[2]}), kGraticuleValue) << x << "," << y;
            }
            // This check also covers row 255, where green and blue draw their traces.
            if (x >= panel) {
                ASSERT_LE(p[0], kGraticuleValue) << "no red outside the red panel: " << x << "," << y;
            }
        }
    }
    // Green and blue sit at 0 % in their own panels, as on a waveform monitor.
    EXPECT_EQ(pixels.pixel(panel + 5, 255)[1], 255);
    EXPECT_EQ(pixels.pixel(2 * panel + 5, 255)[2], 255);
}

TEST_F(WaveformScope, ScopesOfTheElevationMapForReview) {
    // The test expects this map's scope at 512 × 256 for every type.
    const ImageLoadResult map = loadImageFile(std::filesystem::path(AREOLUX_TEST_RESOURCE_DIR) / "maps" / "mola_elevation.jpg");
    ASSERT_TRUE(map.ok()) << map.error;
    const char* names[] = {"scope_mars_elevation_blend", "scope_mars_elevation_parade", "scope_mars_elevation_luma"};
    for (int type = 0; type <= 2; ++type) {
        UQWaveformScopeFilter filter;
        filter.setInputImage(map.image);
        filter.setScopeType(type);
        const auto scope = filter.outputImage();
        ASSERT_TRUE(scope);
        EXPECT_EQ(scope->extent(), (Rect{0, 0, 512, 256}));
        gpu_pictures::writeForReview(*scope, names[type]);
    }
}

TEST_F(WaveformScope, ImageUtilWaveformTypeReturnsTheScope) {
    const Bitmap picture = busyPicture(1024, 512);
    // The long 2 selects type 2, and the result must match the filter's type 2 pixel for pixel.
    const Image scope = UQImageUtil::sharedInstance().image(imageFromBitmap(picture), 2L);
    EXPECT_EQ(scope.extent(), (Rect{0, 0, 512, 256}));
    EXPECT_TRUE(samePixels(rendered(scope), rendered(scopeOf(picture, 2))));
}

}  // namespace
}  // namespace imaging
