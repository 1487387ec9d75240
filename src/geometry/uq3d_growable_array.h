#pragma once
// A growable array of plain numbers: the buffer that primitives append vertex floats and indices
// to. UQ3DFloatArray and UQ3DUShortArray are its two instances.
//
// Capacity is a power of two; when full it doubles and the elements are copied over.

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "geometry/uq3d_log.h"

template <typename T>
class UQ3DGrowableArray {
public:
    // Capacity 1, count 0.
    UQ3DGrowableArray() : _array(new T[1]), _arraySize(1) {}

    // Capacity 2^ceil(log2 n) (1 -> 1, 3 -> 4, 5 -> 8), count 0. A size of 0 gives capacity 0,
    // which the first add grows to 1.
    explicit UQ3DGrowableArray(std::uint32_t size) : _arraySize(capacityFor(size)) {
        _array.reset(new T[static_cast<std::size_t>(_arraySize)]);
    }

    // Capacity 1, then each of the count elements added in order.
    UQ3DGrowableArray(std::uint32_t count, const T* elements) : UQ3DGrowableArray() {
        for (std::uint32_t i = 0; i < count; ++i) add(elements[i]);
    }

    UQ3DGrowableArray(const UQ3DGrowableArray&) = delete;
    UQ3DGrowableArray& operator=(const UQ3DGrowableArray&) = delete;

    void add(T value) {
        if (_size == _arraySize) resize();
        _array[static_cast<std::size_t>(_size)] = value;
        ++_size;
    }

    // Doubles the capacity (0 becomes 1) and keeps the elements.
    void resize() {
        const std::int64_t grown = _arraySize == 0 ? 1 : std::int64_t{_arraySize} * 2;
        if (grown > INT32_MAX) throw std::bad_alloc();
        std::unique_ptr<T[]> bigger(new T[static_cast<std::size_t>(grown)]);
        if (_size > 0) std::memcpy(bigger.get(), _array.get(), sizeof(T) * static_cast<std::size_t>(_size));
        _array = std::move(bigger);
        _arraySize = static_cast<std::int32_t>(grown);
    }

    // The element at index; outside 0 ... size-1 logs an ERROR line and yields 0.
    T get(std::int32_t index) const {
        if (index < 0 || index >= _size) {
            UQ3DLog(UQ3DLogLevelError, "Requested index %i is out of bounds [0, %i]", index, _size - 1);
            return T{};
        }
        return _array[static_cast<std::size_t>(index)];
    }

    // Hands the element buffer over; the array is left empty with capacity 0.
    std::unique_ptr<T[]> releaseArray() {
        _arraySize = 0;
        _size = 0;
        return std::move(_array);
    }

    // The element buffer, valid until the next add.
    const T* array() const { return _array.get(); }
    std::int32_t size() const { return _size; }
    std::int32_t capacity() const { return _arraySize; }

private:
    static std::int32_t capacityFor(std::uint32_t size) {
        if (size == 0) return 0;
        std::int64_t capacity = 1;
        while (capacity < size) capacity *= 2;
        if (capacity > INT32_MAX) throw std::bad_alloc();
        return static_cast<std::int32_t>(capacity);
    }

    std::unique_ptr<T[]> _array;
    std::int32_t _arraySize = 0;  // capacity
    std::int32_t _size = 0;       // element count
};

// Vertex floats, eight per vertex.
using UQ3DFloatArray = UQ3DGrowableArray<float>;
// Unsigned 16-bit vertex numbers, three per triangle.
using UQ3DUShortArray = UQ3DGrowableArray<std::uint16_t>;
