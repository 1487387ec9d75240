/*
 * Picks a physical device and makes the logical device with one compute queue, then serves
 * memory-type queries and queue submissions. create enumerates the devices, describes each as a
 * DeviceCandidate and lets chooseDevice pick one. It then copies that device's name, kind and
 * limits into info_, keeps its memory properties, and creates the device and its queue.
 * systemDefault wraps this in one lazily made device for the process, and submit serializes access
 * to the shared queue.
 */
#include "platform/compute/device.h"

#include <cstdio>

namespace platform::compute {
namespace {

DeviceKind kindOf(VkPhysicalDeviceType type) {
    switch (type) {
        case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU: return DeviceKind::discrete;
        case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU: return DeviceKind::integrated;
        case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU: return DeviceKind::virtualGpu;
        case VK_PHYSICAL_DEVICE_TYPE_CPU: return DeviceKind::cpu;
        default: return DeviceKind::other;
    }
}

// The first queue family that runs compute work.
std::optional<std::uint32_t> computeQueueFamily(VkPhysicalDevice device) {
    std::uint32_t count = 0;
    // The usual two-call pattern: first the count, then the properties into a vector of that size.
    vkGetPhysicalDeviceQueueFamilyProperties(device, &count, nullptr);
    std::vector<VkQueueFamilyProperties> families(count);
    vkGetPhysicalDeviceQueueFamilyProperties(device, &count, families.data());
    for (std::uint32_t i = 0; i < count; ++i) {
        // The lowest-index family that offers compute and has at least one queue is chosen.
        if ((families[i].queueFlags & VK_QUEUE_COMPUTE_BIT) && families[i].queueCount > 0) return i;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::size_t> chooseDevice(std::span<const DeviceCandidate> candidates) {
    constexpr DeviceKind preference[] = {DeviceKind::discrete, DeviceKind::integrated, DeviceKind::virtualGpu,
                                         DeviceKind::cpu, DeviceKind::other};
    // Kind outranks list order. With [integrated and usable, discrete without compute, discrete
    // and usable], the discrete pass returns index 2 before the integrated one is considered. An
    // empty span, or no candidate with both a compute queue and Vulkan 1.1, gives nullopt.
    for (DeviceKind kind : preference) {
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const DeviceCandidate& c = candidates[i];
            if (c.kind == kind && c.hasComputeQueue && c.supportsVulkan11) return i;
        }
    }
    return std::nullopt;
}

Result<std::shared_ptr<Device>> Device::create(std::shared_ptr<Instance> instance) {
    std::uint32_t count = 0;
    if (Status listed = check(vkEnumeratePhysicalDevices(instance->handle(), &count, nullptr), "vkEnumeratePhysicalDevices");
        !listed) {
        return listed.error();
    }
    std::vector<VkPhysicalDevice> physical(count);
    if (Status listed = check(vkEnumeratePhysicalDevices(instance->handle(), &count, physical.data()),
                              "vkEnumeratePhysicalDevices");
        !listed) {
        return listed.error();
    }
    std::vector<DeviceCandidate> candidates;
    std::vector<VkPhysicalDeviceProperties> properties(physical.size());
    for (std::size_t i = 0; i < physical.size(); ++i) {
        vkGetPhysicalDeviceProperties(physical[i], &properties[i]);
        candidates.push_back({kindOf(properties[i].deviceType), computeQueueFamily(physical[i]).has_value(),
                              properties[i].apiVersion >= VK_API_VERSION_1_1});
    }
    const std::optional<std::size_t> chosen = chooseDevice(candidates);
    if (!chosen) {
        // The detail tells an empty device list apart from devices that all lack a compute queue
        // or Vulkan 1.1.
        return ComputeError::other("choose a Vulkan device",
                                   physical.empty() ? "the loader lists no device"
                                                    : "no device has a compute queue and Vulkan 1.1");
    }

    std::shared_ptr<Device> device(new Device());
    device->instance_ = std::move(instance);
    device->physical_ = physical[*chosen];
    // The optional has a value, since chooseDevice only returns a candidate whose hasComputeQueue
    // came from this same query.
    device->queueFamily_ = *computeQueueFamily(device->physical_);
    const VkPhysicalDeviceProperties& p = properties[*chosen];
    device->info_.name = p.deviceName;
    device->info_.kind = kindOf(p.deviceType);
    device->info_.maxImageDimension2D = p.limits.maxImageDimension2D;
    for (int i = 0; i < 3; ++i) device->info_.maxComputeWorkGroupCount[i] = p.limits.maxComputeWorkGroupCount[i];
    device->info_.maxStorageBufferRange = p.limits.maxStorageBufferRange;
    device->info_.maxComputeSharedMemorySize = p.limits.maxComputeSharedMemorySize;
    // Kept so memoryTypeIndex and memoryTypeFlags answer without asking the physical device again.
    vkGetPhysicalDeviceMemoryProperties(device->physical_, &device->memory_);

    const float priority = 1.0f;
    const VkDeviceQueueCreateInfo queueInfo{.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO,
                                            .queueFamilyIndex = device->queueFamily_,
                                            .queueCount = 1,
                                            .pQueuePriorities = &priority};
    // Only the one queue is requested; no extensions or optional features are enabled.
    const VkDeviceCreateInfo info{.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO,
                                  .queueCreateInfoCount = 1,
                                  .pQueueCreateInfos = &queueInfo};
    if (Status made = check(vkCreateDevice(device->physical_, &info, nullptr, &device->device_), "vkCreateDevice"); !made) {
        // Reset so the destructor skips the wait and destroy for a device that was never made.
        device->device_ = VK_NULL_HANDLE;
        return made.error();
    }
    vkGetDeviceQueue(device->device_, device->queueFamily_, 0, &device->queue_);
    return device;
}

std::shared_ptr<Device> Device::systemDefault() {
    // A function-local static is initialized once even with concurrent callers. A failure is
    // cached too, so the message prints once and later calls return nullptr without retrying.
    static const std::shared_ptr<Device> device = [] () -> std::shared_ptr<Device> {
        Result<std::shared_ptr<Instance>> instance = Instance::create(InstanceOptions::fromEnvironment());
        if (!instance) {
            std::fprintf(stderr, "Vulkan: no GPU device, GPU image kernels are off (%s)\n",
                         instance.error().description().c_str());
            return nullptr;
        }
        Result<std::shared_ptr<Device>> made = Device::create(std::move(*instance));
        if (!made) {
            std::fprintf(stderr, "Vulkan: no GPU device, GPU image kernels are off (%s)\n",
                         made.error().description().c_str());
            return nullptr;
        }
        return std::move(*made);
    }();
    return device;
}

Device::~Device() {
    if (device_ != VK_NULL_HANDLE) {
        // Waits for all queued work before the device is destroyed.
        vkDeviceWaitIdle(device_);
        vkDestroyDevice(device_, nullptr);
    }
}

Result<std::uint32_t> Device::memoryTypeIndex(std::uint32_t allowedTypes, VkMemoryPropertyFlags required,
                                              VkMemoryPropertyFlags preferred) const {
    std::optional<std::uint32_t> fallback;
    // Bit i of allowedTypes permits type i. With required DEVICE_LOCAL and preferred HOST_VISIBLE,
    // a device-local-only type 1 becomes the fallback and a type 2 with both flags is returned;
    // without type 2, type 1 is. An empty preferred mask matches every type, giving the first
    // allowed type with the required flags.
    for (std::uint32_t i = 0; i < memory_.memoryTypeCount; ++i) {
        if (!(allowedTypes & (1u << i))) continue;
        const VkMemoryPropertyFlags flags = memory_.memoryTypes[i].propertyFlags;
        if ((flags & required) != required) continue;
        if ((flags & preferred) == preferred) return i;
        if (!fallback) fallback = i;
    }
    if (fallback) return *fallback;
    return ComputeError::other("choose a memory type", "the device has no memory type with the needed properties");
}

VkMemoryPropertyFlags Device::memoryTypeFlags(std::uint32_t index) const {
    // An index past the device's types gives no flags instead of reading beyond memoryTypes.
    return index < memory_.memoryTypeCount ? memory_.memoryTypes[index].propertyFlags : 0;
}

Status Device::submit(VkCommandBuffer commandBuffer, VkFence fence) {
    const VkSubmitInfo info{.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO, .commandBufferCount = 1, .pCommandBuffers = &commandBuffer};
    // The lock serializes vkQueueSubmit, because Vulkan requires external synchronization of a
    // queue, and command buffers committed from different threads share this one.
    std::lock_guard lock(queueMutex_);
    return check(vkQueueSubmit(queue_, 1, &info, fence), "vkQueueSubmit");
}

void Device::setObjectName(VkObjectType type, std::uint64_t handle, const std::string& name) const {
    instance_->setObjectName(device_, type, handle, name);
}

}  // namespace platform::compute
