#pragma once
// The picture cache: landmark pictures reduced to the box they are shown in, rendered once per
// process and kept as displayable images. Entries are never removed.

#include <atomic>
#include <cstddef>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include <QImage>

#include "platform/resources/resource_directory.h"

namespace imaging {

class CachedMemoryImage {
public:
    // The process-wide cache over the main resource directory, created on first use (safe under
    // concurrent first use); it lives until the process ends.
    static CachedMemoryImage& shared();

    explicit CachedMemoryImage(platform::ResourceDirectory bundle = platform::ResourceDirectory::main());

    // The picture "<name>.<type>" (or the named image, see bundleImage) scaled by its fill scale
    // for a width × height box when that is below 1, never enlarged, rendered with
    // sharedImageContext(). A picture that cannot be loaded or rendered gives the questionmark,
    // which is cached too. Concurrent requests for one key load the picture once. Thread-safe.
    QImage image(std::string_view name, int width, int height, std::string_view type);

    // The cache key: name, "_", then "_<type>_<width>_<height>_"; "Gale__jpg_250_120_".
    static std::string key(std::string_view name, int width, int height, std::string_view type);

    std::size_t count() const;
    // How many pictures were loaded, i.e. cache misses so far.
    std::size_t loadCount() const { return loads_.load(std::memory_order_relaxed); }

private:
    QImage load(std::string_view name, int width, int height, std::string_view type);

    platform::ResourceDirectory bundle_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::shared_future<QImage>> cache_;
    std::atomic<std::size_t> loads_{0};
};

}  // namespace imaging
