// Fuzz target: 3D models from outside, as a USDZ package or a USD text layer, read at the limits
// the program ships with. Every input goes through both readers (a package that is really a
// layer, or the reverse, must be refused cleanly). What a reader accepts must be safe to upload:
// indices within their vertices, per-vertex arrays of one length, materials that exist, and the
// limits held. And the readers' memory is paid for by their input: while a layer or a package
// is read, the heap never holds more than kBytesPerInputByte bytes for each byte of it, plus
// kBaseBytes. A path copied for every child, a target spelled out in full for every use, a count
// believed before it is checked: each shows here as memory the input did not pay for.
// Links: platform_usd

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <span>
#include <string_view>

#include "platform/usd/usd_reader.h"
#include "support/fuzz_check.h"

namespace {

constexpr std::int64_t kBytesPerInputByte = 8;
constexpr std::int64_t kBaseBytes = 4 << 20;

// The heap in use since counting started (negative when older blocks are freed), and its peak.
std::atomic<std::int64_t> live{0}, peak{0};
std::atomic<bool> counting{false};

void noteAllocated(void* block) {
    if (!counting.load(std::memory_order_relaxed)) return;
    const std::int64_t now = live.fetch_add(std::int64_t(malloc_usable_size(block)), std::memory_order_relaxed) +
                             std::int64_t(malloc_usable_size(block));
    std::int64_t seen = peak.load(std::memory_order_relaxed);
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
}

void noteFreed(void* block) {
    if (block && counting.load(std::memory_order_relaxed))
        live.fetch_sub(std::int64_t(malloc_usable_size(block)), std::memory_order_relaxed);
}

void* allocate(std::size_t size, std::size_t alignment = 0) {
    void* block = alignment > alignof(std::max_align_t)
                      ? std::aligned_alloc(alignment, (std::max<std::size_t>(size, 1) + alignment - 1) / alignment * alignment)
                      : std::malloc(std::max<std::size_t>(size, 1));
    if (block) noteAllocated(block);
    return block;
}

void release(void* block) {
    noteFreed(block);
    std::free(block);
}

// The heap's peak above where it stood when `read` began, in bytes.
template <typename Read>
std::int64_t peakWhile(Read&& read) {
    live = 0;
    peak = 0;
    counting = true;
    read();
    counting = false;
    return peak.load();
}

void checkModel(const usd::UsdModel& model, const usd::ReadLimits& limits) {
    FUZZ_CHECK(model.triangleCount() <= limits.maxTriangles, "%zu triangles over the limit", model.triangleCount());
    for (const usd::ModelMesh& mesh : model.meshes) {
        const std::size_t vertices = mesh.positions.size();
        FUZZ_CHECK(mesh.triangles.size() % 3 == 0, "%zu indices is not whole triangles", mesh.triangles.size());
        for (const std::uint32_t index : mesh.triangles)
            FUZZ_CHECK(index < vertices, "index %u of %zu vertices", index, vertices);
        FUZZ_CHECK(mesh.normals.empty() || mesh.normals.size() == vertices, "%zu normals for %zu vertices",
                   mesh.normals.size(), vertices);
        FUZZ_CHECK(mesh.textureCoordinates.empty() || mesh.textureCoordinates.size() == vertices,
                   "%zu texture coordinates for %zu vertices", mesh.textureCoordinates.size(), vertices);
        FUZZ_CHECK(!mesh.material || *mesh.material < model.materials.size(), "material %zu of %zu", *mesh.material,
                   model.materials.size());
    }
    const auto size = model.sizeInMeters();
    for (const double extent : size) FUZZ_CHECK(!(extent < 0), "a negative size %g", extent);
}

}  // namespace

// Every allocation of the C++ library goes through these while a model is read. The readers'
// own containers are all C++; libzip's few blocks are malloc's and not counted.
void* operator new(std::size_t size) {
    if (void* block = allocate(size)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* block = allocate(size, std::size_t(alignment))) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { release(block); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const usd::ReadLimits limits;  // as shipped
    const std::int64_t allowed = kBytesPerInputByte * std::int64_t(size) + kBaseBytes;
    const std::int64_t layer = peakWhile([&] {
        const auto result = usd::parseUsdaLayer(std::string_view(reinterpret_cast<const char*>(data), size), limits);
        if (result.ok()) {
            checkModel(*result.value, limits);
        } else {
            FUZZ_CHECK(!result.error.empty(), "a refused layer without a reason");
        }
    });
    FUZZ_CHECK(layer <= allowed, "reading a layer of %zu bytes took %lld bytes of memory, more than %lld", size,
               static_cast<long long>(layer), static_cast<long long>(allowed));
    const std::int64_t package = peakWhile([&] {
        const auto result = usd::readUsdzPackage(std::span(data, size), limits);
        if (result.ok()) {
            checkModel(result.value->model, limits);
        } else {
            FUZZ_CHECK(!result.error.empty(), "a refused package without a reason");
        }
    });
    FUZZ_CHECK(package <= allowed, "reading a package of %zu bytes took %lld bytes of memory, more than %lld", size,
               static_cast<long long>(package), static_cast<long long>(allowed));
    return 0;
}
