/*
 * Keeps one process-wide table from filter name to constructor and attributes, guarded by a single
 * mutex. Lookups copy what they need out while holding the lock, so a constructed filter or
 * returned attributes do not depend on later registrations.
 */
#include "imaging/gpu/image_filter.h"

#include <mutex>

namespace imaging {
namespace {

struct Registration {
    FilterRegistry::Constructor constructor;
    FilterAttributes attributes;
};

struct Registry {
    std::mutex mutex;
    // The std::less<> comparator lets find take a string_view without building a std::string.
    std::map<std::string, Registration, std::less<>> filters;
};

Registry& registry() {
    // A function-local static is built on first use, so registrations made from other static
    // initialisers find it ready.
    static Registry instance;
    return instance;
}

}  // namespace

void FilterRegistry::registerFilterName(const std::string& name, Constructor constructor, FilterAttributes attributes) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.filters[name] = Registration{std::move(constructor), std::move(attributes)};
}

std::unique_ptr<ImageFilter> FilterRegistry::filterWithName(std::string_view name) {
    Constructor constructor;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        const auto found = r.filters.find(name);
        if (found == r.filters.end()) return nullptr;
        constructor = found->second.constructor;
    }
    // Outside the lock: a filter's constructor may itself use the registry.
    return constructor();
}

std::optional<FilterAttributes> FilterRegistry::attributes(std::string_view name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto found = r.filters.find(name);
    if (found == r.filters.end()) return std::nullopt;
    return found->second.attributes;
}

}  // namespace imaging
