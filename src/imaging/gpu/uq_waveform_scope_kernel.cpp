/*
 * Builds the kernel's class-wide state once and records the scope's two compute passes.
 * makeClassState takes the default context's device, a sampler and one pipeline per kFunctionNames
 * entry, logging and skipping each step that fails. processWithInputs checks the scope type, the
 * sizes and the device limits, then creates three zero-filled storage buffers of 4 bytes per
 * pixel. It then encodes the first pass and the chosen second pass with the same buffers bound.
 * applyWithExtent hands processWithInputs to applyImageProcessor on the state's context.
 */
#include "imaging/gpu/uq_waveform_scope_kernel.h"

#include <fmt/core.h>

#include "imaging/gpu/uq_kernel_bindings.h"
#include "platform/compute/buffer.h"

namespace imaging {
namespace {

using platform::compute::Binding;
using platform::compute::BindingKind;
using platform::compute::Buffer;

constexpr std::uint32_t kMaximumScopeHeight = 0xffff;  // a column's count must fit 16 bits

// The first pass binds the input texture, three buffers and the sampler. The second passes also
// bind the output as a storage image at textureBinding(1), matching what processWithInputs sets
// for them.
std::vector<Binding> bindingsOf(bool secondPass) {
    std::vector<Binding> bindings{{textureBinding(0), BindingKind::sampledImage},
                                  {bufferBinding(0), BindingKind::storageBuffer},
                                  {bufferBinding(1), BindingKind::storageBuffer},
                                  {bufferBinding(2), BindingKind::storageBuffer},
                                  {samplerBinding(0), BindingKind::sampler}};
    if (secondPass) bindings.push_back({textureBinding(1), BindingKind::storageImage});
    return bindings;
}

UQWaveformScopeKernel::ClassState makeClassState() {
    UQWaveformScopeKernel::ClassState state;
    state.context = UQMetalContext::defaultContext();
    state.device = state.context->device();
    // The state then keeps a null sampler and null pipelines, so processWithInputs declines every
    // call.
    if (!state.device) return state;  // the device's absence is already said
    // Vulkan accepts unnormalised coordinates only with equal min and mag filters and clamped
    // addressing, which these settings meet; shaders then address texels by pixel position.
    auto sampler = platform::compute::Sampler::create(
        state.device, {.minFilter = VK_FILTER_NEAREST,
                       .magFilter = VK_FILTER_NEAREST,
                       .addressModeU = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE,
                       .addressModeV = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE,
                       .unnormalizedCoordinates = true});
    if (sampler) {
        state.sampler = std::move(*sampler);
    } else {
        fmt::print(stderr, "UQWaveformScopeKernel: {}\n", sampler.error().description());
    }
    const auto kernels = state.context->kernels();
    for (std::size_t i = 0; i < UQWaveformScopeKernel::kFunctionNames.size(); ++i) {
        const char* name = UQWaveformScopeKernel::kFunctionNames[i];
        // A missing library (null kernels) logs every name and leaves every pipeline null.
        if (!kernels || !kernels->function(name)) {
            fmt::print(stderr, "kernel function ({}) not found\n", name);
            continue;
        }
        // Index 0 is the first pass; indices 1–3 are second passes and get the extra storage image
        // binding.
        auto pipeline = state.context->pipeline(kernels, name, bindingsOf(i > 0));
        if (!pipeline) {
            fmt::print(stderr, "error loading kernel function ({}): {}\n", name, pipeline.error().description());
            continue;
        }
        state.pipelines[i] = std::move(*pipeline);
    }
    return state;
}

// Sets *error only when the caller asked for it, and returns false so that each check fits on one
// line.
bool fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

}  // namespace

const UQWaveformScopeKernel::ClassState& UQWaveformScopeKernel::classState() {
    // A function-local static is initialised once and safely under concurrent first calls; a
    // failed set-up stays failed for the life of the program.
    static const ClassState state = makeClassState();
    return state;
}

bool UQWaveformScopeKernel::processWithInputs(const std::vector<ImageProcessorInput>& inputs,
                                              const KernelArguments& arguments, const ImageProcessorOutput& output,
                                              std::string* error) {
    const auto type = arguments.find("scopeType");
    // These early returns leave *error untouched, which the filter reports as the bare
    // "UQWaveformScopeKernel error".
    if (type == arguments.end() || !(type->second == 0 || type->second == 1 || type->second == 2)) return false;
    const ClassState& state = classState();
    const auto& firstPass = state.pipelines[0];
    // Scope type t selects pipelines[1 + t], for example 1 selects "uq_scope_waveform_parade".
    const auto& secondPass = state.pipelines[1 + static_cast<std::size_t>(type->second)];
    if (!firstPass || !secondPass || !state.sampler) return false;
    if (inputs.empty() || !inputs[0].texture || !output.texture || !output.commandBuffer) {
        return fail(error, "UQWaveformScopeKernel needs one input texture and an output texture");
    }
    platform::compute::CommandBuffer& commandBuffer = *output.commandBuffer;
    const auto& input = inputs[0].texture;
    const std::uint32_t w = input->width(), h = input->height();
    if (output.texture->width() != w || output.texture->height() != h) {
        return fail(error, "the input and output textures of UQWaveformScopeKernel differ in size");
    }
    if (h > kMaximumScopeHeight) return fail(error, "the input of UQWaveformScopeKernel is taller than 65535 pixels");
    // Computed in 64 bits because w × h × 4 overflows 32 bits for large inputs. A 512 × 384 fitted
    // input needs 786,432 bytes per buffer.
    const std::uint64_t bufferBytes = std::uint64_t{w} * h * 4;
    if (bufferBytes > commandBuffer.device()->info().maxStorageBufferRange) {
        return fail(error, "the input of UQWaveformScopeKernel needs larger buffers than the device allows");
    }

    commandBuffer.setLabel(kCommandBufferLabel);
    std::array<std::shared_ptr<Buffer>, 3> counts;
    for (auto& buffer : counts) {
        auto made = Buffer::create(commandBuffer.device(), bufferBytes, VK_BUFFER_USAGE_STORAGE_BUFFER_BIT);
        if (!made) return fail(error, made.error().description());
        buffer = std::move(*made);
        // The zero fill is recorded ahead of both passes in the same command buffer.
        commandBuffer.fillBuffer(buffer, 0);
    }
    // ⌈w / 8⌉ × ⌈h / 8⌉ groups, so that the last partial row and column of groups are drawn
    // too; the kernels skip the threads beyond the picture.
    const platform::compute::ThreadgroupSize groups = {(w + kThreadsPerThreadgroup[0] - 1) / kThreadsPerThreadgroup[0],
                                                       (h + kThreadsPerThreadgroup[1] - 1) / kThreadsPerThreadgroup[1], 1};
    // Each pass gets its own encoder with the same texture, buffers and sampler. Example: 512 ×
    // 384 dispatches 64 × 48 groups of 8 × 8 threads.
    for (const auto& pipeline : {firstPass, secondPass}) {
        platform::compute::ComputeEncoder encoder = commandBuffer.computeCommandEncoder();
        encoder.setComputePipelineState(pipeline);
        encoder.setTexture(input, textureBinding(0));
        if (pipeline == secondPass) encoder.setTexture(output.texture, textureBinding(1));
        for (std::uint32_t i = 0; i < 3; ++i) encoder.setBuffer(counts[i], 0, bufferBinding(i));
        encoder.setSampler(state.sampler, samplerBinding(0));
        encoder.dispatchThreadgroups(groups, kThreadsPerThreadgroup);
        encoder.endEncoding();
    }
    // True only means both passes are recorded; nothing has run on the device yet.
    return true;
}

std::optional<Image> UQWaveformScopeKernel::applyWithExtent(const Rect& extent, const std::vector<Image>& inputs,
                                                            const KernelArguments& arguments, std::string* error) {
    // Calling classState() here also performs the one-time set-up on the first use.
    return applyImageProcessor(&UQWaveformScopeKernel::processWithInputs, *classState().context, extent, inputs,
                               arguments, error);
}

}  // namespace imaging
