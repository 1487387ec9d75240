/*
 * Creates the Vulkan instance, requiring a loader of version 1.1 or later. VK_EXT_debug_utils is
 * turned on whenever the loader offers it. The validation layer is turned on only when it was
 * asked for and both the layer and that extension are present. With validation, the messenger's
 * callback prints and counts each warning or error through a counter the Instance owns. The
 * instance is made before the messenger and destroyed after it; object naming goes through a
 * function pointer looked up once after creation.
 */
#include "platform/compute/instance.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace platform::compute {
namespace {

constexpr const char* kValidationLayer = "VK_LAYER_KHRONOS_validation";

// Uses the two-call enumeration, first for the count and then for the properties; any failed call
// counts as not having the extension.
bool hasInstanceExtension(const char* name) {
    std::uint32_t count = 0;
    if (vkEnumerateInstanceExtensionProperties(nullptr, &count, nullptr) != VK_SUCCESS) return false;
    std::vector<VkExtensionProperties> extensions(count);
    if (vkEnumerateInstanceExtensionProperties(nullptr, &count, extensions.data()) != VK_SUCCESS) return false;
    for (const VkExtensionProperties& e : extensions) {
        if (std::strcmp(e.extensionName, name) == 0) return true;
    }
    return false;
}

// Runs on whatever thread the layer reports from, hence the atomic counter passed in as user data.
VKAPI_ATTR VkBool32 VKAPI_CALL reportValidationMessage(VkDebugUtilsMessageSeverityFlagBitsEXT,
                                                       VkDebugUtilsMessageTypeFlagsEXT,
                                                       const VkDebugUtilsMessengerCallbackDataEXT* data,
                                                       void* counter) {
    // counter is the Instance's messages_ pointer, given as pUserData in create.
    static_cast<std::atomic<std::uint64_t>*>(counter)->fetch_add(1);
    std::fprintf(stderr, "Vulkan validation: %s\n", data && data->pMessage ? data->pMessage : "(no message)");
    return VK_FALSE;  // the call goes on as it would without the layer
}

}  // namespace

// Only the exact value "1" turns validation on; an unset variable, "true" or "0" leave it off.
InstanceOptions InstanceOptions::fromEnvironment() {
    InstanceOptions options;
    const char* validation = std::getenv("AREOLUX_VULKAN_VALIDATION");
    options.validation = validation && std::string_view(validation) == "1";
    return options;
}

// Same two-call enumeration as hasInstanceExtension; a failed call reads as no layer.
bool Instance::validationLayerAvailable() {
    std::uint32_t count = 0;
    if (vkEnumerateInstanceLayerProperties(&count, nullptr) != VK_SUCCESS) return false;
    std::vector<VkLayerProperties> layers(count);
    if (vkEnumerateInstanceLayerProperties(&count, layers.data()) != VK_SUCCESS) return false;
    for (const VkLayerProperties& layer : layers) {
        if (std::strcmp(layer.layerName, kValidationLayer) == 0) return true;
    }
    return false;
}

Result<std::shared_ptr<Instance>> Instance::create(const InstanceOptions& options) {
    std::uint32_t version = VK_API_VERSION_1_0;
    // version starts at 1.0, so a failed query also counts as too old.
    if (vkEnumerateInstanceVersion(&version) != VK_SUCCESS || version < VK_API_VERSION_1_1) {
        return ComputeError::other("vkCreateInstance", "the Vulkan loader is older than 1.1");
    }
    // Enabled even without validation, so that objects can still be named for tools.
    const bool debugUtils = hasInstanceExtension(VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
    bool validation = options.validation;
    // Each missing piece turns validation off with one line on standard error instead of failing
    // the whole instance.
    if (validation && !validationLayerAvailable()) {
        std::fprintf(stderr, "Vulkan: the validation layer %s is not installed; running without it\n", kValidationLayer);
        validation = false;
    }
    if (validation && !debugUtils) {
        std::fprintf(stderr, "Vulkan: %s is missing; running without validation\n", VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
        validation = false;
    }

    // Made before the create infos so that pUserData can point at its counter. The counter lives
    // on the heap and keeps its address for the instance's life.
    std::shared_ptr<Instance> instance(new Instance());
    const VkApplicationInfo application{.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO,
                                        .pApplicationName = options.applicationName.c_str(),
                                        .pEngineName = "Areolux compute",
                                        .apiVersion = VK_API_VERSION_1_1};
    // Only warnings and errors reach the callback; info and verbose messages are filtered out.
    const VkDebugUtilsMessengerCreateInfoEXT messengerInfo{
        .sType = VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT,
        .messageSeverity = VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT,
        .messageType = VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT |
                       VK_DEBUG_UTILS_MESSAGE_TYPE_PERFORMANCE_BIT_EXT,
        .pfnUserCallback = reportValidationMessage,
        .pUserData = instance->messages_.get()};
    std::vector<const char*> extensions;
    if (debugUtils) extensions.push_back(VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
    const VkInstanceCreateInfo info{
        .sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO,
        // Also reports what goes wrong while the instance itself is made and destroyed.
        .pNext = validation ? &messengerInfo : nullptr,
        .pApplicationInfo = &application,
        .enabledLayerCount = validation ? 1u : 0u,
        .ppEnabledLayerNames = validation ? &kValidationLayer : nullptr,
        .enabledExtensionCount = static_cast<std::uint32_t>(extensions.size()),
        .ppEnabledExtensionNames = extensions.data()};
    // On failure the handle is reset so the destructor destroys nothing.
    if (Status made = check(vkCreateInstance(&info, nullptr, &instance->instance_), "vkCreateInstance"); !made) {
        instance->instance_ = VK_NULL_HANDLE;
        return made.error();
    }
    if (debugUtils) {
        // Looked up whenever the extension is enabled. A null result leaves naming off, as
        // debugNamesAvailable reports.
        instance->setObjectName_ = reinterpret_cast<PFN_vkSetDebugUtilsObjectNameEXT>(
            vkGetInstanceProcAddr(instance->instance_, "vkSetDebugUtilsObjectNameEXT"));
    }
    if (validation) {
        auto createMessenger = reinterpret_cast<PFN_vkCreateDebugUtilsMessengerEXT>(
            vkGetInstanceProcAddr(instance->instance_, "vkCreateDebugUtilsMessengerEXT"));
        // Returning an error here drops the instance, whose destructor destroys the VkInstance
        // already made.
        if (!createMessenger) return ComputeError::other("vkCreateDebugUtilsMessengerEXT", "not exported");
        if (Status made = check(createMessenger(instance->instance_, &messengerInfo, nullptr, &instance->messenger_),
                                "vkCreateDebugUtilsMessengerEXT");
            !made) {
            instance->messenger_ = VK_NULL_HANDLE;
            return made.error();
        }
    }
    return instance;
}

// The messenger belongs to the instance and must be destroyed before it. Its destroy function is
// looked up again because it was not kept.
Instance::~Instance() {
    if (messenger_ != VK_NULL_HANDLE) {
        auto destroyMessenger = reinterpret_cast<PFN_vkDestroyDebugUtilsMessengerEXT>(
            vkGetInstanceProcAddr(instance_, "vkDestroyDebugUtilsMessengerEXT"));
        if (destroyMessenger) destroyMessenger(instance_, messenger_, nullptr);
    }
    if (instance_ != VK_NULL_HANDLE) vkDestroyInstance(instance_, nullptr);
}

void Instance::setObjectName(VkDevice device, VkObjectType type, std::uint64_t handle, const std::string& name) const {
    // Without the extension, or for a null handle, naming does nothing.
    if (!setObjectName_ || handle == 0) return;
    const VkDebugUtilsObjectNameInfoEXT info{.sType = VK_STRUCTURE_TYPE_DEBUG_UTILS_OBJECT_NAME_INFO_EXT,
                                             .objectType = type,
                                             .objectHandle = handle,
                                             .pObjectName = name.c_str()};
    setObjectName_(device, &info);
}

}  // namespace platform::compute
