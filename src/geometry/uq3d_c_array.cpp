/*
 * Implements the byte-level growable array. iaInit sets an empty record with room for at least one
 * element, iaAdd doubles capacity as needed and copies an element's bytes to the end, and iaGet
 * bounds-checks and returns element addresses. Sizes go through byteSize, which throws
 * std::bad_alloc when capacity × elementSize would not fit in size_t. reallocate moves the live
 * bytes into a new buffer.
 */
#include "geometry/uq3d_c_array.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::size_t byteSize(std::uint64_t capacity, std::uint64_t elementSize) {
    // With elementSize 0 each size is 0, and the check is skipped so nothing is divided by zero.
    if (elementSize != 0 && capacity > SIZE_MAX / elementSize) throw std::bad_alloc();
    return static_cast<std::size_t>(capacity * elementSize);
}

void reallocate(UQ3DCArray* array, std::uint32_t capacity) {
    // The new buffer is complete before the old one is released, so a throwing allocation leaves
    // the array unchanged; only count × elementSize bytes are copied.
    std::unique_ptr<std::byte[]> bigger(new std::byte[byteSize(capacity, array->elementSize)]);
    if (array->count > 0)
        std::memcpy(bigger.get(), array->data.get(), byteSize(array->count, array->elementSize));
    array->data = std::move(bigger);
    array->capacity = capacity;
}

}  // namespace

void iaInit(UQ3DCArray* array, std::uint64_t elementSize, std::uint32_t capacity) {
    array->elementSize = elementSize;
    // Count is reset before reallocating so no bytes are copied from an old buffer.
    array->count = 0;
    array->capacity = 0;
    array->data.reset();
    reallocate(array, capacity < 1 ? 1 : capacity);
}

void iaAdd(UQ3DCArray* array, const void* element) {
    if (array->capacity < array->count + 1) {
        // Capacity doubles from its current value in 64 bits; for example capacity 4 with count 4
        // grows to 8.
        std::uint64_t capacity = array->capacity == 0 ? 1 : array->capacity;
        while (capacity < std::uint64_t{array->count} + 1) capacity *= 2;
        // A doubled capacity above UINT32_MAX throws rather than truncating.
        if (capacity > UINT32_MAX) throw std::bad_alloc();
        reallocate(array, static_cast<std::uint32_t>(capacity));
    }
    std::memcpy(array->data.get() + byteSize(array->count, array->elementSize), element,
                static_cast<std::size_t>(array->elementSize));
    ++array->count;
}

const void* iaGet(const UQ3DCArray* array, std::uint32_t index) {
    if (!(index < array->count)) {
        std::fputs("Assertion failed: index < array->count\n", stderr);
        std::abort();
    }
    return array->data.get() + byteSize(index, array->elementSize);
}

// Delegates to the const overload, so the bounds check exists in one place.
void* iaGet(UQ3DCArray* array, std::uint32_t index) {
    return const_cast<void*>(iaGet(static_cast<const UQ3DCArray*>(array), index));
}

UQ3DArray::UQ3DArray(std::uint64_t elementSize) { iaInit(&_cArray, elementSize, 1); }

UQ3DArray::UQ3DArray(std::uint64_t elementSize, std::uint32_t capacity) {
    iaInit(&_cArray, elementSize, capacity);
}

UQ3DArray::UQ3DArray(std::uint64_t elementSize, const void* elements, std::uint32_t count) {
    // For example count 5 gives capacity 8, and count 0 keeps capacity 1.
    std::uint64_t capacity = 1;
    while (capacity < count) capacity *= 2;
    if (capacity > UINT32_MAX) throw std::bad_alloc();
    iaInit(&_cArray, elementSize, static_cast<std::uint32_t>(capacity));
    // With count 0 no bytes are read from elements.
    if (count > 0) std::memcpy(_cArray.data.get(), elements, byteSize(count, elementSize));
    _cArray.count = count;
}
