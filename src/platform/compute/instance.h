#pragma once
// The Vulkan instance: the loader's entry to every device on the machine.
//
// Validation: when asked for (InstanceOptions::validation, or AREOLUX_VULKAN_VALIDATION=1 in the
// environment for the process's own instance), the Khronos validation layer is enabled and each
// of its warnings and errors becomes one line on standard error, "Vulkan validation: …", and is
// counted. The layer is optional: without it the instance works as before and says so once.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include <vulkan/vulkan.h>

#include "platform/compute/compute_error.h"

namespace platform::compute {

struct InstanceOptions {
    std::string applicationName = "Areolux";
    bool validation = false;

    // The options of the process's own instance: validation when AREOLUX_VULKAN_VALIDATION is "1".
    static InstanceOptions fromEnvironment();
};

class Instance {
public:
    static Result<std::shared_ptr<Instance>> create(const InstanceOptions& options);
    // True when the loader can find the Khronos validation layer.
    static bool validationLayerAvailable();

    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    VkInstance handle() const { return instance_; }
    bool validationEnabled() const { return messenger_ != VK_NULL_HANDLE; }
    // Warnings and errors the validation layer has reported so far (0 without the layer).
    std::uint64_t validationMessageCount() const { return messages_->load(); }
    // Whether objects and command buffers can carry debug names (VK_EXT_debug_utils).
    bool debugNamesAvailable() const { return setObjectName_ != nullptr; }

    // Gives the object a name tools and validation messages show; nothing without debug names.
    void setObjectName(VkDevice device, VkObjectType type, std::uint64_t handle, const std::string& name) const;

private:
    Instance() = default;

    VkInstance instance_ = VK_NULL_HANDLE;
    VkDebugUtilsMessengerEXT messenger_ = VK_NULL_HANDLE;
    PFN_vkSetDebugUtilsObjectNameEXT setObjectName_ = nullptr;
    // Shared with the messenger callback, which may run on any thread.
    std::unique_ptr<std::atomic<std::uint64_t>> messages_ = std::make_unique<std::atomic<std::uint64_t>>(0);
};

}  // namespace platform::compute
