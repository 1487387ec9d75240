#pragma once
// The indirection through which finished mesh buffers are uploaded.
//
// UQ3DGLVBOFactory is a process-wide singleton that forwards every request to a concrete factory
// (the object that really creates and deletes GPU buffers). Without one, each request logs why
// nothing happened and the id-returning requests answer 0. Nothing in Areolux installs a concrete
// factory: meshes reach the renderer through UQ3DPrimitive::geometry instead.

#include <cstdint>
#include <memory>

#include "geometry/uq3d_growable_array.h"

// What a real buffer factory answers. Buffer ids are unsigned 32-bit; 0 means none.
class UQ3DGLVBOConcreteFactory {
public:
    virtual ~UQ3DGLVBOConcreteFactory() = default;

    virtual std::uint32_t createBufferFromArray(const float* array, std::uint32_t size) = 0;
    virtual std::uint32_t createBufferFromFloatArray(const UQ3DFloatArray& array) = 0;
    virtual std::uint32_t createBufferFromElementArray(const std::uint16_t* array, std::uint32_t size) = 0;
    virtual std::uint32_t createBufferFromUShortElementArray(const UQ3DUShortArray& array) = 0;
    virtual std::uint32_t createBufferFromUnsignedCharArray(const std::uint8_t* array, std::uint32_t size) = 0;

    virtual void createBufferFromArray(const float* array, std::uint32_t size, std::uint32_t index) = 0;
    virtual void createBufferFromFloatArray(const UQ3DFloatArray& array, std::uint32_t index) = 0;
    virtual void createBufferFromElementArray(const std::uint16_t* array, std::uint32_t size,
                                              std::uint32_t index) = 0;
    virtual void createBufferFromUShortElementArray(const UQ3DUShortArray& array, std::uint32_t index) = 0;
    virtual void createBufferFromUnsignedCharArray(const std::uint8_t* array, std::uint32_t size,
                                                   std::uint32_t index) = 0;

    virtual void deleteBuffer(std::uint32_t bufferId) = 0;
};

class UQ3DGLVBOFactory {
public:
    // The singleton, created on first use (safe when several threads ask first at once).
    static std::shared_ptr<UQ3DGLVBOFactory> sharedInstance();
    // Drops the singleton; the next sharedInstance() is a new one without a concrete factory.
    static void resetInstance();

    void setConcreteFactory(std::shared_ptr<UQ3DGLVBOConcreteFactory> concreteFactory);

    // Each forwards its arguments unchanged to the concrete factory (see the class comment).
    std::uint32_t createBufferFromArray(const float* array, std::uint32_t size);
    std::uint32_t createBufferFromFloatArray(const UQ3DFloatArray& array);
    std::uint32_t createBufferFromElementArray(const std::uint16_t* array, std::uint32_t size);
    std::uint32_t createBufferFromUShortElementArray(const UQ3DUShortArray& array);
    // Without a concrete factory this one logs at INFO (every mesh build asks it); the others at ERROR.
    std::uint32_t createBufferFromUnsignedCharArray(const std::uint8_t* array, std::uint32_t size);

    void createBufferFromArray(const float* array, std::uint32_t size, std::uint32_t index);
    void createBufferFromFloatArray(const UQ3DFloatArray& array, std::uint32_t index);
    void createBufferFromElementArray(const std::uint16_t* array, std::uint32_t size, std::uint32_t index);
    void createBufferFromUShortElementArray(const UQ3DUShortArray& array, std::uint32_t index);
    void createBufferFromUnsignedCharArray(const std::uint8_t* array, std::uint32_t size, std::uint32_t index);

    void deleteBuffer(std::uint32_t bufferId);

private:
    UQ3DGLVBOFactory() = default;

    std::shared_ptr<UQ3DGLVBOConcreteFactory> _concreteFactory;
};
