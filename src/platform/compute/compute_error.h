#pragma once
// What the compute layer returns when something fails: the operation, the Vulkan result it gave
// (when the failure came from Vulkan) and a detail for people. Operations that can fail return a
// Result<T>, which holds either the value or the error; nothing in this layer throws.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <vulkan/vulkan.h>

namespace platform::compute {

// The enumerator's name ("VK_ERROR_OUT_OF_DEVICE_MEMORY"); "VkResult(<n>)" for one this
// table does not know.
std::string vulkanResultName(VkResult result);

struct ComputeError {
    std::string operation;            // "vkCreateDevice", "load UQShaders.spv", …
    std::optional<VkResult> result;   // none for failures outside Vulkan (a missing file)
    std::string detail;               // may be empty

    static ComputeError vulkan(std::string operation, VkResult result, std::string detail = {}) {
        return {std::move(operation), result, std::move(detail)};
    }
    static ComputeError other(std::string operation, std::string detail) {
        return {std::move(operation), std::nullopt, std::move(detail)};
    }

    // One line: "<operation> failed: <VK_…>: <detail>", the parts that exist.
    std::string description() const;
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(ComputeError error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Only when !ok().
    const ComputeError& error() const { return std::get<1>(state_); }

private:
    std::variant<T, ComputeError> state_;
};

// The outcome of an operation that gives nothing back.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(ComputeError error) : error_(std::move(error)) {}

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    const ComputeError& error() const { return *error_; }

private:
    std::optional<ComputeError> error_;
};

using Status = Result<void>;

// Status of a Vulkan call: success for VK_SUCCESS, else the error naming `operation`.
inline Status check(VkResult result, std::string_view operation) {
    if (result == VK_SUCCESS) return {};
    return ComputeError::vulkan(std::string(operation), result);
}

}  // namespace platform::compute
