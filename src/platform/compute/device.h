#pragma once
// A Vulkan device with one compute queue: the GPU the kit's kernels run on.
//
// Choice: the first discrete GPU with a compute queue, else the first integrated one, then a
// virtual GPU, then a CPU implementation (Mesa's lavapipe), so that every machine has one.
// Devices older than Vulkan 1.1 are passed over.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <vulkan/vulkan.h>

#include "platform/compute/compute_error.h"
#include "platform/compute/instance.h"

namespace platform::compute {

enum class DeviceKind { discrete, integrated, virtualGpu, cpu, other };

// What the choice looks at, one per physical device in the loader's order.
struct DeviceCandidate {
    DeviceKind kind = DeviceKind::other;
    bool hasComputeQueue = false;
    bool supportsVulkan11 = true;
};

// The index of the device to use; none when no candidate has a compute queue and Vulkan 1.1.
std::optional<std::size_t> chooseDevice(std::span<const DeviceCandidate> candidates);

struct DeviceInfo {
    std::string name;
    DeviceKind kind = DeviceKind::other;
    std::uint32_t maxImageDimension2D = 0;     // pixels per side
    std::uint32_t maxComputeWorkGroupCount[3] = {};
    std::uint64_t maxStorageBufferRange = 0;   // bytes
    std::uint32_t maxComputeSharedMemorySize = 0;  // bytes per work group
};

class Device {
public:
    // The device chosen by the rules above on that instance.
    static Result<std::shared_ptr<Device>> create(std::shared_ptr<Instance> instance);

    // The process's default device (its own instance from InstanceOptions::fromEnvironment()),
    // made on first use and kept for the process; safe under concurrent first use. Null when the
    // machine has no usable device, which is said once on standard error.
    static std::shared_ptr<Device> systemDefault();

    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    VkDevice handle() const { return device_; }
    VkPhysicalDevice physicalDevice() const { return physical_; }
    const Instance& instance() const { return *instance_; }
    const DeviceInfo& info() const { return info_; }
    std::uint32_t queueFamilyIndex() const { return queueFamily_; }

    // A memory type allowed by `allowedTypes` (a memory requirements' bit mask) that has every
    // flag of `required`, preferring one that also has `preferred`.
    Result<std::uint32_t> memoryTypeIndex(std::uint32_t allowedTypes, VkMemoryPropertyFlags required,
                                          VkMemoryPropertyFlags preferred = 0) const;
    VkMemoryPropertyFlags memoryTypeFlags(std::uint32_t index) const;

    // Submits to the compute queue; callers on any thread (the queue is guarded).
    Status submit(VkCommandBuffer commandBuffer, VkFence fence);

    // Names a Vulkan object of this device for tools and validation messages.
    void setObjectName(VkObjectType type, std::uint64_t handle, const std::string& name) const;

private:
    Device() = default;

    std::shared_ptr<Instance> instance_;
    VkPhysicalDevice physical_ = VK_NULL_HANDLE;
    VkDevice device_ = VK_NULL_HANDLE;
    VkQueue queue_ = VK_NULL_HANDLE;
    std::uint32_t queueFamily_ = 0;
    DeviceInfo info_;
    VkPhysicalDeviceMemoryProperties memory_{};
    std::mutex queueMutex_;
};

}  // namespace platform::compute
