#pragma once
// The waveform scope's GPU kernel: two compute passes over a picture texture that draw its
// waveform, RGB parade or luma waveform into an output texture of the same size (what the
// passes count and draw: shaders/uq_scope_waveform.glsl).
//
// Class-wide state, made once on first use from UQMetalContext::defaultContext(): the device,
// a sampler (clamp to edge, nearest, unnormalised coordinates) and four pipelines of the
// context's kernel library. A missing function or a pipeline the device refuses is logged and
// the set-up goes on with the others.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imaging/gpu/image_processor_kernel.h"
#include "imaging/gpu/uq_metal_context.h"
#include "imaging/image.h"
#include "platform/compute/compute_pipeline.h"
#include "platform/compute/sampler.h"

namespace imaging {

class UQWaveformScopeKernel {
public:
    // The first pass, then the second pass of scope types 0 (blend), 1 (parade), 2 (luma).
    static constexpr std::array<const char*, 4> kFunctionNames = {
        "uq_scope_waveform_compute", "uq_scope_waveform_blend", "uq_scope_waveform_parade", "uq_scope_waveform_luma"};
    static constexpr platform::compute::ThreadgroupSize kThreadsPerThreadgroup = {8, 8, 1};
    // The label of the command buffers the kernel records into.
    static constexpr const char* kCommandBufferLabel = "org.areolux.imaging.UQWaveformScopeKernel";

    struct ClassState {
        std::shared_ptr<UQMetalContext> context;
        std::shared_ptr<platform::compute::Device> device;
        std::shared_ptr<platform::compute::Sampler> sampler;
        // Indexed like kFunctionNames; null where the set-up failed.
        std::array<std::shared_ptr<platform::compute::ComputePipeline>, 4> pipelines;
    };
    static const ClassState& classState();

    // Records both passes into the output's command buffer. The argument "scopeType" (0, 1 or 2)
    // picks the second pass; any other value, none, or a missing pipeline gives false. One input,
    // whose texture has the output texture's size (at most 65535 pixels high).
    static bool processWithInputs(const std::vector<ImageProcessorInput>& inputs, const KernelArguments& arguments,
                                  const ImageProcessorOutput& output, std::string* error);

    // The kernel run over `extent` with the inputs (applyImageProcessor on the class state's
    // context).
    static std::optional<Image> applyWithExtent(const Rect& extent, const std::vector<Image>& inputs,
                                                const KernelArguments& arguments, std::string* error);
};

}  // namespace imaging
