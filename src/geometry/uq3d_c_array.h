#pragma once
// A growable array of fixed-size elements of any type, as a plain record with free functions,
// and UQ3DArray, the object that owns one.
//
// Elements are copied in and out as raw bytes, so only trivially copyable types belong here.

#include <cstddef>
#include <cstdint>
#include <memory>

struct UQ3DCArray {
    std::uint32_t capacity = 0;
    std::uint32_t count = 0;
    std::uint64_t elementSize = 0;     // bytes
    std::unique_ptr<std::byte[]> data;  // capacity x elementSize bytes
};

// Capacity at least 1; count 0.
void iaInit(UQ3DCArray* array, std::uint64_t elementSize, std::uint32_t capacity);
// Doubles the capacity until one more element fits, then copies the element's bytes to the end.
void iaAdd(UQ3DCArray* array, const void* element);
// The element at index. An index at or past count is a broken invariant: the process stops with
// "index < array->count" (in every build type, so a bad index never reads stray memory).
void* iaGet(UQ3DCArray* array, std::uint32_t index);
const void* iaGet(const UQ3DCArray* array, std::uint32_t index);

class UQ3DArray {
public:
    // Capacity 1, count 0.
    explicit UQ3DArray(std::uint64_t elementSize);
    // The given capacity (at least 1), count 0.
    UQ3DArray(std::uint64_t elementSize, std::uint32_t capacity);
    // Capacity the smallest power of two >= count (at least 1), holding copies of the elements.
    UQ3DArray(std::uint64_t elementSize, const void* elements, std::uint32_t count);

    void add(const void* element) { iaAdd(&_cArray, element); }
    void* get(std::uint32_t index) { return iaGet(&_cArray, index); }
    const void* get(std::uint32_t index) const { return iaGet(&_cArray, index); }
    // Count becomes 0; capacity and buffer stay.
    void clear() { _cArray.count = 0; }
    void* array() { return _cArray.data.get(); }
    std::uint32_t count() const { return _cArray.count; }
    std::uint32_t capacity() const { return _cArray.capacity; }

private:
    UQ3DCArray _cArray;
};
