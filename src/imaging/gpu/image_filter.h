#pragma once
// Image filters that programs find by name: a filter takes its inputs as key–value pairs and
// gives an output image. The registry maps names to filter classes and their attributes.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "imaging/image.h"

namespace imaging {

// A filter input: nothing, a number or an image.
using FilterValue = std::variant<std::monostate, double, Image>;

class ImageFilter {
public:
    virtual ~ImageFilter() = default;

    // Sets every input that has a default to it.
    virtual void setDefaults() {}
    // Inputs by key; unknown keys are ignored and read back as nothing.
    virtual void setValue(std::string_view key, FilterValue value) = 0;
    virtual FilterValue value(std::string_view key) const = 0;
    // The filtered image; none without the inputs it needs.
    virtual std::optional<Image> outputImage() = 0;
};

struct FilterParameter {
    std::string type;  // "scalar", …
    double defaultValue = 0;
};

struct FilterAttributes {
    std::string displayName;
    std::vector<std::string> categories;
    std::map<std::string, FilterParameter> parameters;  // by input key
};

// The process's filter registry; any thread may register and look up.
class FilterRegistry {
public:
    using Constructor = std::function<std::unique_ptr<ImageFilter>()>;

    // Registers (or re-registers) the filter class under `name`.
    static void registerFilterName(const std::string& name, Constructor constructor, FilterAttributes attributes);
    // A new filter of the class registered under `name`; null when there is none.
    static std::unique_ptr<ImageFilter> filterWithName(std::string_view name);
    static std::optional<FilterAttributes> attributes(std::string_view name);
};

}  // namespace imaging
