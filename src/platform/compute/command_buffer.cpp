/*
 * Records fills, buffer/image copies and compute encoders into one primary Vulkan command buffer,
 * then ends it and submits it with a fence on commit(); waitUntilCompleted() blocks on that fence.
 * Calls must come in this order: create, record (an open encoder must be ended first), commit,
 * then wait. Each command is fenced from the one before by a global memory barrier. Image layouts
 * are tracked on the images themselves, and if the buffer is never committed the destructor
 * restores them. Recording mistakes do not stop recording: the first one is stored and returned by
 * commit(), which then submits nothing.
 */
#include "platform/compute/command_buffer.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace platform::compute {
namespace {

// Every shader and transfer read and write, used on both sides of the barriers so that any
// command's effects are ordered against any other's.
constexpr VkAccessFlags kAllReadsAndWrites = VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_SHADER_WRITE_BIT |
                                             VK_ACCESS_TRANSFER_READ_BIT | VK_ACCESS_TRANSFER_WRITE_BIT;
// The stages the recorded work runs in: compute dispatches, and fills and copies.
constexpr VkPipelineStageFlags kWorkStages = VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT | VK_PIPELINE_STAGE_TRANSFER_BIT;
// Sets per descriptor pool; a command buffer that needs more opens another pool.
constexpr std::uint32_t kSetsPerPool = 16;

// Bytes per pixel of the formats the kit moves between buffers and images; 0 for others.
std::uint32_t texelSize(VkFormat format) {
    // A 0 makes copy() compute zero bytes and reject the transfer. Example: a 256-wide R8G8B8A8
    // image copied 10 rows at a time needs 4 × 256 × 10 = 10240 bytes.
    switch (format) {
        case VK_FORMAT_R8_UNORM: return 1;
        case VK_FORMAT_R8G8B8A8_UNORM:
        case VK_FORMAT_R8G8B8A8_SRGB:
        case VK_FORMAT_B8G8R8A8_UNORM:
        case VK_FORMAT_B8G8R8A8_SRGB:
        case VK_FORMAT_R32_UINT:
        case VK_FORMAT_R32_SFLOAT: return 4;
        case VK_FORMAT_R16G16B16A16_SFLOAT: return 8;
        case VK_FORMAT_R32G32B32A32_SFLOAT: return 16;
        default: return 0;
    }
}

}  // namespace

// The pool is transient and the buffer one-time-submit; recording begins before create() returns,
// so commands can be added at once.
Result<std::unique_ptr<CommandBuffer>> CommandBuffer::create(std::shared_ptr<Device> device) {
    std::unique_ptr<CommandBuffer> buffer(new CommandBuffer());
    buffer->device_ = std::move(device);
    const VkDevice vk = buffer->device_->handle();
    const VkCommandPoolCreateInfo poolInfo{.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO,
                                           .flags = VK_COMMAND_POOL_CREATE_TRANSIENT_BIT,
                                           .queueFamilyIndex = buffer->device_->queueFamilyIndex()};
    if (Status made = check(vkCreateCommandPool(vk, &poolInfo, nullptr, &buffer->pool_), "vkCreateCommandPool"); !made) {
        // Handles are nulled after a failed create so the destructor skips them.
        buffer->pool_ = VK_NULL_HANDLE;
        return made.error();
    }
    const VkCommandBufferAllocateInfo allocation{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO,
                                                 .commandPool = buffer->pool_,
                                                 .level = VK_COMMAND_BUFFER_LEVEL_PRIMARY,
                                                 .commandBufferCount = 1};
    if (Status made = check(vkAllocateCommandBuffers(vk, &allocation, &buffer->commandBuffer_), "vkAllocateCommandBuffers");
        !made) {
        buffer->commandBuffer_ = VK_NULL_HANDLE;
        return made.error();
    }
    // No flags, so the fence starts unsignalled and a wait on it lasts until the submitted work
    // finishes.
    const VkFenceCreateInfo fenceInfo{.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
    if (Status made = check(vkCreateFence(vk, &fenceInfo, nullptr, &buffer->fence_), "vkCreateFence"); !made) {
        buffer->fence_ = VK_NULL_HANDLE;
        return made.error();
    }
    const VkCommandBufferBeginInfo begin{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO,
                                         .flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT};
    if (Status began = check(vkBeginCommandBuffer(buffer->commandBuffer_, &begin), "vkBeginCommandBuffer"); !began) {
        return began.error();
    }
    return buffer;
}

CommandBuffer::~CommandBuffer() {
    const VkDevice vk = device_->handle();
    // A submitted buffer must finish before its command pool and descriptor pools are destroyed
    // beneath the GPU's work.
    if (committed_ && !completed_) vkWaitForFences(vk, 1, &fence_, VK_TRUE, std::numeric_limits<std::uint64_t>::max());
    if (!committed_) {
        // The layouts this buffer recorded never happened.
        for (const auto& [image, layout] : touched_) image->setRecordedLayout(layout);
    }
    for (VkDescriptorPool pool : descriptorPools_) vkDestroyDescriptorPool(vk, pool, nullptr);
    if (fence_ != VK_NULL_HANDLE) vkDestroyFence(vk, fence_, nullptr);
    if (pool_ != VK_NULL_HANDLE) vkDestroyCommandPool(vk, pool_, nullptr);  // frees the command buffer
}

void CommandBuffer::setLabel(std::string label) {
    label_ = std::move(label);
    device_->setObjectName(VK_OBJECT_TYPE_COMMAND_BUFFER, reinterpret_cast<std::uint64_t>(commandBuffer_), label_);
}

void CommandBuffer::fail(ComputeError error) {
    // Later errors are dropped, so commit() reports the first thing that went wrong.
    if (!error_) error_ = std::make_unique<ComputeError>(std::move(error));
}

void CommandBuffer::prepareCommand(std::span<Image2D* const> images) {
    // The first command has nothing to wait for; every later one waits until the writes of all
    // earlier ones are visible. A global barrier covers buffers and images alike.
    if (anyCommand_) {
        const VkMemoryBarrier barrier{.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER,
                                      .srcAccessMask = VK_ACCESS_SHADER_WRITE_BIT | VK_ACCESS_TRANSFER_WRITE_BIT,
                                      .dstAccessMask = kAllReadsAndWrites};
        vkCmdPipelineBarrier(commandBuffer_, kWorkStages, kWorkStages, 0, 1, &barrier, 0, nullptr, 0, nullptr);
    }
    anyCommand_ = true;
    // Kernels and fills expect images in GENERAL.
    for (Image2D* image : images) transition(*image, VK_IMAGE_LAYOUT_GENERAL);
}

void CommandBuffer::transition(Image2D& image, VkImageLayout layout) {
    // The recorded layout is the one the image will have after the commands recorded so far, not
    // the one it has on the device now.
    const VkImageLayout from = image.recordedLayout();
    if (from == layout) return;
    const auto seen = std::find_if(touched_.begin(), touched_.end(), [&](const auto& t) { return t.first == &image; });
    // Only the layout before this buffer's first change is kept, since that is the one to restore
    // if the buffer is never committed.
    if (seen == touched_.end()) touched_.emplace_back(&image, from);
    const VkImageMemoryBarrier barrier{.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER,
                                       .srcAccessMask = from == VK_IMAGE_LAYOUT_UNDEFINED ? 0u : kAllReadsAndWrites,
                                       .dstAccessMask = kAllReadsAndWrites,
                                       .oldLayout = from,
                                       .newLayout = layout,
                                       .srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
                                       .dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
                                       .image = image.handle(),
                                       .subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1}};
    // Leaving UNDEFINED discards the contents, so there is no earlier access to wait for and the
    // top of the pipe is enough as the source.
    const VkPipelineStageFlags source =
        from == VK_IMAGE_LAYOUT_UNDEFINED ? VkPipelineStageFlags{VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT} : kWorkStages;
    vkCmdPipelineBarrier(commandBuffer_, source, kWorkStages, 0, 0, nullptr, 0, nullptr, 1, &barrier);
    image.setRecordedLayout(layout);
}

VkDescriptorSet CommandBuffer::allocateDescriptorSet(VkDescriptorSetLayout layout) {
    const VkDevice vk = device_->handle();
    // First try the newest pool. If it is out of memory or fragmented, open a new pool and try
    // once more. A failure in an empty pool means a single set is too big.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!descriptorPools_.empty()) {
            const VkDescriptorSetAllocateInfo info{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO,
                                                   .descriptorPool = descriptorPools_.back(),
                                                   .descriptorSetCount = 1,
                                                   .pSetLayouts = &layout};
            VkDescriptorSet set = VK_NULL_HANDLE;
            const VkResult result = vkAllocateDescriptorSets(vk, &info, &set);
            if (result == VK_SUCCESS) return set;
            if (result != VK_ERROR_OUT_OF_POOL_MEMORY && result != VK_ERROR_FRAGMENTED_POOL) {
                fail(ComputeError::vulkan("vkAllocateDescriptorSets", result));
                return VK_NULL_HANDLE;
            }
        }
        // Each set may hold 4 sampled images, 4 storage images, 8 storage buffers and 4 samplers;
        // with 16 sets per pool that is 64, 64, 128 and 64.
        const VkDescriptorPoolSize sizes[] = {{VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE, 4 * kSetsPerPool},
                                              {VK_DESCRIPTOR_TYPE_STORAGE_IMAGE, 4 * kSetsPerPool},
                                              {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, 8 * kSetsPerPool},
                                              {VK_DESCRIPTOR_TYPE_SAMPLER, 4 * kSetsPerPool}};
        const VkDescriptorPoolCreateInfo poolInfo{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO,
                                                  .maxSets = kSetsPerPool,
                                                  .poolSizeCount = 4,
                                                  .pPoolSizes = sizes};
        VkDescriptorPool pool = VK_NULL_HANDLE;
        if (Status made = check(vkCreateDescriptorPool(vk, &poolInfo, nullptr, &pool), "vkCreateDescriptorPool"); !made) {
            fail(made.error());
            return VK_NULL_HANDLE;
        }
        descriptorPools_.push_back(pool);
    }
    // Reached only when even a freshly made pool refused the set.
    fail(ComputeError::other("vkAllocateDescriptorSets", "a pipeline binds more resources than a pool holds"));
    return VK_NULL_HANDLE;
}

ComputeEncoder CommandBuffer::computeCommandEncoder() {
    // Misuse is recorded, not refused: an encoder is still returned so recording can go on, and
    // commit() will report the error.
    if (encoding_) fail(ComputeError::other("computeCommandEncoder", "the previous encoder was not ended"));
    if (committed_) fail(ComputeError::other("computeCommandEncoder", "the command buffer is already committed"));
    encoding_ = true;
    return ComputeEncoder(*this);
}

void CommandBuffer::fillBuffer(std::shared_ptr<Buffer> buffer, std::uint32_t value) {
    // The value is written as 32-bit words across the whole buffer.
    if (encoding_ || committed_) return fail(ComputeError::other("fillBuffer", "an encoder is open or the buffer committed"));
    prepareCommand({});
    vkCmdFillBuffer(commandBuffer_, buffer->handle(), 0, VK_WHOLE_SIZE, value);
    retain(std::move(buffer));
}

void CommandBuffer::copyBufferToImage(std::shared_ptr<Buffer> buffer, std::shared_ptr<Image2D> image) {
    const std::uint32_t height = image->height();
    copy(std::move(buffer), std::move(image), true, 0, height);
}

void CommandBuffer::copyImageToBuffer(std::shared_ptr<Image2D> image, std::shared_ptr<Buffer> buffer) {
    const std::uint32_t height = image->height();
    copy(std::move(buffer), std::move(image), false, 0, height);
}

void CommandBuffer::copyImageRowsToBuffer(std::shared_ptr<Image2D> image, std::uint32_t firstRow, std::uint32_t rowCount,
                                          std::shared_ptr<Buffer> buffer) {
    // firstRow is checked first so that height − firstRow cannot wrap. Example: height 100,
    // firstRow 90, rowCount 20 fails because 20 > 10.
    if (firstRow >= image->height() || rowCount > image->height() - firstRow) {
        return fail(ComputeError::other("copyImageToBuffer", "the rows are outside the image"));
    }
    copy(std::move(buffer), std::move(image), false, firstRow, rowCount);
}

void CommandBuffer::copy(std::shared_ptr<Buffer> buffer, std::shared_ptr<Image2D> image, bool toImage,
                         std::uint32_t firstRow, std::uint32_t rowCount) {
    const char* operation = toImage ? "copyBufferToImage" : "copyImageToBuffer";
    if (encoding_ || committed_) return fail(ComputeError::other(operation, "an encoder is open or the buffer committed"));
    // The product is taken in 64 bits so a large image cannot overflow the byte count.
    const std::uint64_t bytes = std::uint64_t{texelSize(image->format())} * image->width() * rowCount;
    // Zero bytes comes from an unsupported format or a rowCount of 0.
    if (bytes == 0 || buffer->size() < bytes) {
        return fail(ComputeError::other(operation, "the buffer holds " + std::to_string(buffer->size()) +
                                                       " bytes, the image needs " + std::to_string(bytes)));
    }
    prepareCommand({});
    // Copies want the transfer layouts; kernels find the image in GENERAL again afterwards.
    const VkImageLayout copyLayout = toImage ? VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL : VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
    transition(*image, copyLayout);
    const VkBufferImageCopy region{.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1},
                                   .imageOffset = {0, static_cast<std::int32_t>(firstRow), 0},
                                   .imageExtent = {image->width(), rowCount, 1}};
    if (toImage) {
        vkCmdCopyBufferToImage(commandBuffer_, buffer->handle(), image->handle(), copyLayout, 1, &region);
    } else {
        vkCmdCopyImageToBuffer(commandBuffer_, image->handle(), copyLayout, buffer->handle(), 1, &region);
    }
    // Return to GENERAL at once so later kernels need no transition of their own.
    transition(*image, VK_IMAGE_LAYOUT_GENERAL);
    retain(std::move(buffer));
    retain(std::move(image));
}

Status CommandBuffer::commit() {
    // A second commit is refused outright and does not go through error_.
    if (committed_) return ComputeError::other("commit", "the command buffer is already committed");
    if (encoding_) fail(ComputeError::other("commit", "an encoder was not ended"));
    // Nothing is submitted after a recording error; the buffer stays uncommitted, so its
    // destructor restores the layouts it recorded.
    if (error_) return *error_;
    // Makes the device's writes visible to the host once the fence has signalled.
    const VkMemoryBarrier toHost{.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER,
                                 .srcAccessMask = VK_ACCESS_SHADER_WRITE_BIT | VK_ACCESS_TRANSFER_WRITE_BIT,
                                 .dstAccessMask = VK_ACCESS_HOST_READ_BIT};
    // Recorded last, after all the work, so the host may read any buffer once the fence has
    // signalled.
    vkCmdPipelineBarrier(commandBuffer_, kWorkStages, VK_PIPELINE_STAGE_HOST_BIT, 0, 1, &toHost, 0, nullptr, 0, nullptr);
    if (Status ended = check(vkEndCommandBuffer(commandBuffer_), "vkEndCommandBuffer"); !ended) return ended;
    if (Status submitted = device_->submit(commandBuffer_, fence_); !submitted) return submitted;
    // Set only after a successful submit. On an earlier failure the buffer counts as never
    // committed, so the destructor does not wait and restores layouts.
    committed_ = true;
    return {};
}

Status CommandBuffer::waitUntilCompleted() {
    if (!committed_) return ComputeError::other("waitUntilCompleted", "the command buffer was not committed");
    // Once the fence has been seen, later calls return at once without waiting again.
    if (completed_) return {};
    if (Status waited = check(vkWaitForFences(device_->handle(), 1, &fence_, VK_TRUE, std::numeric_limits<std::uint64_t>::max()),
                              "vkWaitForFences");
        !waited) {
        return waited;
    }
    completed_ = true;
    return {};
}

}  // namespace platform::compute
