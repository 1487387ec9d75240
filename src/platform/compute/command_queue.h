#pragma once
// Where command buffers come from: the device's compute queue. Any thread may ask for command
// buffers and commit them.

#include <memory>

#include "platform/compute/command_buffer.h"
#include "platform/compute/compute_error.h"
#include "platform/compute/device.h"

namespace platform::compute {

class CommandQueue {
public:
    explicit CommandQueue(std::shared_ptr<Device> device) : device_(std::move(device)) {}

    // A new command buffer, ready to record.
    Result<std::unique_ptr<CommandBuffer>> commandBuffer() const { return CommandBuffer::create(device_); }
    const std::shared_ptr<Device>& device() const { return device_; }

private:
    std::shared_ptr<Device> device_;
};

}  // namespace platform::compute
