/*
 * Keeps one shared future per key, so the first caller of a key loads and scales the picture
 * outside the lock while later callers get or wait for that same result. A failed load is stored
 * as the questionmark.
 */
#include "imaging/cached_memory_image.h"

#include <charconv>

#include "imaging/display_image.h"
#include "imaging/image_loading.h"

namespace imaging {
namespace {

void appendNumber(std::string& text, int value) {
    char digits[16];
    // An int needs at most 11 characters, so 16 always has room.
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, end);
}

}  // namespace

CachedMemoryImage& CachedMemoryImage::shared() {
    static CachedMemoryImage cache;
    return cache;
}

CachedMemoryImage::CachedMemoryImage(platform::ResourceDirectory bundle) : bundle_(std::move(bundle)) {}

std::string CachedMemoryImage::key(std::string_view name, int width, int height, std::string_view type) {
    std::string key;
    key.reserve(name.size() + type.size() + 28);
    // For name "Gale", type "jpg" and a 250 × 120 box this builds "Gale__jpg_250_120_".
    key.append(name).append("__").append(type).push_back('_');
    appendNumber(key, width);
    key.push_back('_');
    appendNumber(key, height);
    key.push_back('_');
    return key;
}

std::size_t CachedMemoryImage::count() const {
    std::lock_guard lock(mutex_);
    return cache_.size();
}

QImage CachedMemoryImage::image(std::string_view name, int width, int height, std::string_view type) {
    std::string k = key(name, width, height, type);
    std::shared_future<QImage> entry;
    std::promise<QImage> promise;
    bool loading = false;
    {
        std::lock_guard lock(mutex_);
        if (auto it = cache_.find(k); it != cache_.end()) {
            entry = it->second;
        } else {
            // The future is published before loading, so a second request for the key finds it and
            // waits instead of loading again.
            entry = promise.get_future().share();
            cache_.emplace(std::move(k), entry);
            loading = true;
        }
    }
    // A hit is ready, unless another thread is still loading this key: then this waits for it.
    if (!loading) return entry.get();
    // Loaded outside the lock so that other keys are served meanwhile.
    QImage result;
    try {
        result = load(name, width, height, type);
    } catch (...) {
        result = questionmarkImage();
    }
    promise.set_value(result);
    return result;
}

QImage CachedMemoryImage::load(std::string_view name, int width, int height, std::string_view type) {
    loads_.fetch_add(1, std::memory_order_relaxed);
    Image picture = bundleImage(name, type, bundle_);
    const float fill = picture.fillScale(width, height);
    // Only reductions apply: a fill of 0.5 halves the picture, while a fill of 1 or more, or of 0
    // or less, keeps it as loaded.
    if (fill > 0 && fill < 1) picture = picture.scaled(fill);
    return viewImage(picture);
}

}  // namespace imaging
