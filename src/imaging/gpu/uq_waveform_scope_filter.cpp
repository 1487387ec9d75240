/*
 * Implements the scope filter's registration, its two parameters and its output. setValue and
 * value keep an image and a number. outputImage turns the number into a type 0–2 with
 * effectiveScopeType, fits the input into kScopeSide × kScopeSide with fittedForScope, and passes
 * the result to UQWaveformScopeKernel::applyWithExtent. When the kernel gives nothing, it logs and
 * falls back to the input. The constructor calls registerFilter, so making any instance registers
 * the class.
 */
#include "imaging/gpu/uq_waveform_scope_filter.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <fmt/core.h>

#include "imaging/gpu/uq_waveform_scope_kernel.h"
#include "imaging/image_transforms.h"

namespace imaging {

void UQWaveformScopeFilter::registerFilter() {
    static std::once_flag once;
    // call_once runs the registration a single time, even when the first instances are built on
    // several threads at once.
    std::call_once(once, [] {
        FilterRegistry::registerFilterName(
            std::string(kName), [] { return std::unique_ptr<ImageFilter>(new UQWaveformScopeFilter()); },
            customAttributes());
    });
}

std::unique_ptr<UQWaveformScopeFilter> UQWaveformScopeFilter::filterWithName(std::string_view) {
    return std::make_unique<UQWaveformScopeFilter>();
}

const FilterAttributes& UQWaveformScopeFilter::customAttributes() {
    static const FilterAttributes attributes{
        .displayName = "UQ WaveformScope",
        .categories = {"colour adjustment", "video", "still image", "interlaced", "non-square pixels"},
        .parameters = {{"scopeType", FilterParameter{.type = "scalar", .defaultValue = 0}}}};
    return attributes;
}

UQWaveformScopeFilter::UQWaveformScopeFilter() {
    registerFilter();
    setDefaults();
}

// Reads the default from customAttributes(), so the constructor and setDefaults share the one
// value declared there.
void UQWaveformScopeFilter::setDefaults() { scopeType_ = customAttributes().parameters.at("scopeType").defaultValue; }

void UQWaveformScopeFilter::setValue(std::string_view key, FilterValue value) {
    if (key == "inputImage") {
        const Image* image = std::get_if<Image>(&value);
        // A value that holds no Image clears the stored input instead of keeping the previous one.
        inputImage_ = image ? std::optional<Image>(*image) : std::nullopt;
    } else if (key == "scopeType") {
        const double* number = std::get_if<double>(&value);
        // A non-number clears the type, which effectiveScopeType then reads as 0.
        scopeType_ = number ? std::optional<double>(*number) : std::nullopt;
    }
}

FilterValue UQWaveformScopeFilter::value(std::string_view key) const {
    if (key == "inputImage" && inputImage_) return *inputImage_;
    if (key == "scopeType" && scopeType_) return *scopeType_;
    // An unknown key or an unset parameter gives a default-constructed FilterValue.
    return {};
}

int UQWaveformScopeFilter::effectiveScopeType(std::optional<double> scopeType) {
    if (!scopeType || !std::isfinite(*scopeType)) return 0;
    // Examples: 1.7 truncates to 1 (parade), 2.9 to 2, −0.5 to −0 which passes the ≥ 0 test and
    // gives 0, while 3 or NaN give 0.
    const double whole = std::trunc(*scopeType);
    return whole >= 0 && whole <= 2 ? static_cast<int>(whole) : 0;
}

Image UQWaveformScopeFilter::fittedForScope(const Image& input) {
    const Rect extent = input.extent();
    if (input.isEmpty() || extent.isInfinite() || extent.isEmpty()) return Image();
    // Example: 1024 × 768 gives min(0.5, 0.667) = 0.5, so 512 × 384. The scale also enlarges: 256
    // × 128 gives min(2, 4) = 2, so 512 × 256.
    return expanded::imageScale(input, std::min(kScopeSide / extent.width, kScopeSide / extent.height));
}

std::optional<Image> UQWaveformScopeFilter::scope(const Image& input, int scopeType, std::string* error) {
    const Image fitted = fittedForScope(input);
    if (fitted.isEmpty()) {
        if (error) *error = "the input image has no finite extent";
        return std::nullopt;
    }
    return UQWaveformScopeKernel::applyWithExtent(fitted.extent(), {fitted}, {{"scopeType", scopeType}}, error);
}

std::optional<Image> UQWaveformScopeFilter::outputImage() {
    if (!inputImage_) return std::nullopt;
    std::string error;
    std::optional<Image> result = scope(*inputImage_, effectiveScopeType(scopeType_), &error);
    if (result) return result;
    if (error.empty()) {
        fmt::print(stderr, "UQWaveformScopeKernel error\n");
    } else {
        fmt::print(stderr, "UQWaveformScopeKernel error: {}\n", error);
    }
    // The unchanged input keeps a filter chain supplied with an image when the scope cannot be
    // drawn.
    return inputImage_;
}

}  // namespace imaging
