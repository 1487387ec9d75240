#pragma once
// Work for the device's compute queue, recorded in order and run when committed.
//
// Commands run one after another as recorded: each waits for the memory writes of the commands
// before it (a full barrier between commands, as a GPU framework with automatic hazard
// tracking would give), and the host sees every write once waitUntilCompleted() returns.
// Images are in the GENERAL layout between commands (copies move them to a transfer layout and
// back).
// A command buffer keeps every resource it uses alive until its work has completed, and
// waits for that work when it is destroyed.
//
// Recording never fails on the spot: the first error is kept and returned by commit(), and
// nothing is submitted then. One thread records a command buffer; different command buffers
// may be recorded and committed on different threads at once.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <vulkan/vulkan.h>

#include "platform/compute/buffer.h"
#include "platform/compute/compute_encoder.h"
#include "platform/compute/compute_error.h"
#include "platform/compute/device.h"
#include "platform/compute/image2d.h"

namespace platform::compute {

// One dispatch as recorded, for logs and tests.
struct DispatchRecord {
    std::string function;
    ThreadgroupSize threadgroups{};
    ThreadgroupSize threadsPerThreadgroup{};
};

class CommandBuffer {
public:
    static Result<std::unique_ptr<CommandBuffer>> create(std::shared_ptr<Device> device);

    ~CommandBuffer();
    CommandBuffer(const CommandBuffer&) = delete;
    CommandBuffer& operator=(const CommandBuffer&) = delete;

    // A name for tools and validation messages.
    void setLabel(std::string label);
    const std::string& label() const { return label_; }

    // An encoder of compute dispatches into this buffer; end it before the next encoder or
    // transfer command.
    ComputeEncoder computeCommandEncoder();

    // Every 32-bit word of the buffer set to `value`.
    void fillBuffer(std::shared_ptr<Buffer> buffer, std::uint32_t value);
    // The whole image from / to a buffer of tightly packed rows (width × texel size bytes each).
    void copyBufferToImage(std::shared_ptr<Buffer> buffer, std::shared_ptr<Image2D> image);
    void copyImageToBuffer(std::shared_ptr<Image2D> image, std::shared_ptr<Buffer> buffer);
    // Rows firstRow … firstRow + rowCount − 1 of the image to the start of a buffer, tightly packed.
    void copyImageRowsToBuffer(std::shared_ptr<Image2D> image, std::uint32_t firstRow, std::uint32_t rowCount,
                               std::shared_ptr<Buffer> buffer);

    // Submits the recorded work; the first recording error instead, with nothing submitted.
    Status commit();
    // Blocks until the committed work has run.
    Status waitUntilCompleted();

    const std::vector<DispatchRecord>& dispatches() const { return dispatches_; }
    const std::shared_ptr<Device>& device() const { return device_; }

private:
    friend class ComputeEncoder;
    CommandBuffer() = default;

    // Waits for the writes of earlier commands and moves the images to GENERAL.
    void prepareCommand(std::span<Image2D* const> images);
    // Records the image's move from its recorded layout to `layout`.
    void transition(Image2D& image, VkImageLayout layout);
    void copy(std::shared_ptr<Buffer> buffer, std::shared_ptr<Image2D> image, bool toImage, std::uint32_t firstRow,
              std::uint32_t rowCount);
    VkDescriptorSet allocateDescriptorSet(VkDescriptorSetLayout layout);
    void fail(ComputeError error);
    void retain(std::shared_ptr<const void> resource) { retained_.push_back(std::move(resource)); }

    std::shared_ptr<Device> device_;
    VkCommandPool pool_ = VK_NULL_HANDLE;
    VkCommandBuffer commandBuffer_ = VK_NULL_HANDLE;
    VkFence fence_ = VK_NULL_HANDLE;
    std::vector<VkDescriptorPool> descriptorPools_;
    std::vector<std::shared_ptr<const void>> retained_;
    // Each image this buffer moved, with its layout before; kept alive by retained_.
    std::vector<std::pair<Image2D*, VkImageLayout>> touched_;
    std::vector<DispatchRecord> dispatches_;
    std::string label_;
    std::unique_ptr<ComputeError> error_;
    bool anyCommand_ = false;
    bool encoding_ = false;
    bool committed_ = false;
    bool completed_ = false;
};

}  // namespace platform::compute
