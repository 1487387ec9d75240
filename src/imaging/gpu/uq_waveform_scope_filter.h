#pragma once
// The waveform scope as an image filter, registered as "UQWaveformScopeFilter": its output is
// the waveform (scope type 0, blend), RGB parade (1) or luma waveform (2) of the input image,
// drawn by UQWaveformScopeKernel on the input fitted into 512 × 512.
//
// When the kernel cannot run (no device, a library or kernel missing) the filter writes one
// line, "UQWaveformScopeKernel error: <why>" (or "UQWaveformScopeKernel error" when the kernel
// declines without a reason), to standard error and returns its input unchanged.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "imaging/gpu/image_filter.h"
#include "imaging/image.h"

namespace imaging {

class UQWaveformScopeFilter : public ImageFilter {
public:
    static constexpr std::string_view kName = "UQWaveformScopeFilter";
    static constexpr double kScopeSide = 512;  // the input is fitted into kScopeSide × kScopeSide

    // Registers the class under kName with customAttributes(); done once, on the class's first
    // use (any of its operations), safe under concurrent first use.
    static void registerFilter();

    // A new scope filter, whatever the name.
    static std::unique_ptr<UQWaveformScopeFilter> filterWithName(std::string_view name);
    // Display name "UQ WaveformScope", its categories, and "scopeType": scalar, default 0.
    static const FilterAttributes& customAttributes();

    // With the defaults set.
    UQWaveformScopeFilter();

    void setDefaults() override;
    void setValue(std::string_view key, FilterValue value) override;  // "inputImage", "scopeType"
    FilterValue value(std::string_view key) const override;
    // None without an input image; the input itself when the kernel cannot run (see above).
    std::optional<Image> outputImage() override;

    const std::optional<Image>& inputImage() const { return inputImage_; }
    void setInputImage(std::optional<Image> image) { inputImage_ = std::move(image); }
    std::optional<double> scopeType() const { return scopeType_; }
    void setScopeType(std::optional<double> type) { scopeType_ = type; }

    // The type the filter draws for a "scopeType" value: its whole part when that is 0, 1 or 2,
    // else 0.
    static int effectiveScopeType(std::optional<double> scopeType);

    // The input scaled by min(512 / width, 512 / height), its extent moved to the origin.
    static Image fittedForScope(const Image& input);
    // The scope of `input` (type 0–2): the input fitted into 512 × 512, then the kernel. None
    // when the kernel cannot run, with *error saying why (empty when the kernel gave no reason).
    static std::optional<Image> scope(const Image& input, int scopeType, std::string* error);

private:
    std::optional<Image> inputImage_;
    std::optional<double> scopeType_;
};

}  // namespace imaging
