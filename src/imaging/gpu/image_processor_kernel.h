#pragma once
// Running a GPU image-processor kernel inside an image recipe: the inputs are rendered and
// uploaded as textures, the kernel records its passes into the command buffer of the output,
// and the output texture comes back as an image over the requested extent.
//
// Textures are 8-bit RGBA (pixel format 70): inputs sampled or read, the output written as a
// storage image.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imaging/gpu/uq_metal_context.h"
#include "imaging/image.h"
#include "imaging/image_geometry.h"
#include "platform/compute/command_buffer.h"
#include "platform/compute/image2d.h"

namespace imaging {

using KernelArguments = std::map<std::string, double, std::less<>>;

struct ImageProcessorInput {
    std::shared_ptr<platform::compute::Image2D> texture;
    Rect region;  // the part of image space the texture covers
};

struct ImageProcessorOutput {
    std::shared_ptr<platform::compute::Image2D> texture;
    platform::compute::CommandBuffer* commandBuffer = nullptr;  // record the kernel's work here
    Rect region;
};

// Records the kernel's work; false (with *error set, or left empty when there is nothing to
// say) when it cannot.
using ImageProcessorFunction = bool (*)(const std::vector<ImageProcessorInput>& inputs, const KernelArguments& arguments,
                                        const ImageProcessorOutput& output, std::string* error);

// The kernel's output over `extent` (whole pixels), each input cropped to the extent. None when
// the kernel declines or anything fails, with *error saying why where there is something to say
// (no device, an extent the device cannot hold, a Vulkan failure).
std::optional<Image> applyImageProcessor(ImageProcessorFunction process, const UQMetalContext& context, const Rect& extent,
                                         const std::vector<Image>& inputs, const KernelArguments& arguments,
                                         std::string* error);

}  // namespace imaging
