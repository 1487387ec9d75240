/*
 * Forwards buffer creation and deletion requests from a lazily created, mutex-guarded singleton to
 * whatever concrete factory setConcreteFactory installed. The singleton sits in an
 * anonymous-namespace shared_ptr, so callers that already hold it keep it alive after
 * resetInstance. Each forwarding method checks _concreteFactory and delegates when it is set.
 * Otherwise it logs through notInitialised, and then the id-returning overloads answer 0 while the
 * index overloads return nothing.
 */
#include "geometry/uq3d_glvbo_factory.h"

#include <mutex>

namespace {

// Guards only the creation and reset of instance; setConcreteFactory and the forwarding methods
// run without it.
std::mutex instanceMutex;
std::shared_ptr<UQ3DGLVBOFactory> instance;

// Shared by every forwarding method so the message keeps one shape; operation is the method name
// printed after the class name, as in UQ3DGLVBOFactory.deleteBuffer.
void notInitialised(int level, const char* operation) {
    UQ3DLog(level, "UQ3DGLVBOFactory.%s: not initialised with concrete factory", operation);
}

}  // namespace

std::shared_ptr<UQ3DGLVBOFactory> UQ3DGLVBOFactory::sharedInstance() {
    std::lock_guard lock(instanceMutex);
    // new rather than make_shared because the constructor is private.
    if (!instance) instance.reset(new UQ3DGLVBOFactory());
    return instance;
}

void UQ3DGLVBOFactory::resetInstance() {
    std::lock_guard lock(instanceMutex);
    // Drops only the singleton's own reference: pointers already handed out keep that instance and
    // its concrete factory alive, and the next sharedInstance builds a fresh one with none.
    instance.reset();
}

void UQ3DGLVBOFactory::setConcreteFactory(std::shared_ptr<UQ3DGLVBOConcreteFactory> concreteFactory) {
    _concreteFactory = std::move(concreteFactory);
}

std::uint32_t UQ3DGLVBOFactory::createBufferFromArray(const float* array, std::uint32_t size) {
    // Arguments pass through unchanged; with no concrete factory the caller gets 0, which the
    // concrete interface reserves for "no buffer".
    if (_concreteFactory) return _concreteFactory->createBufferFromArray(array, size);
    notInitialised(UQ3DLogLevelError, "createBufferFromArray");
    return 0;
}

std::uint32_t UQ3DGLVBOFactory::createBufferFromFloatArray(const UQ3DFloatArray& array) {
    if (_concreteFactory) return _concreteFactory->createBufferFromFloatArray(array);
    notInitialised(UQ3DLogLevelError, "createBufferFromFloatArray");
    return 0;
}

std::uint32_t UQ3DGLVBOFactory::createBufferFromElementArray(const std::uint16_t* array, std::uint32_t size) {
    if (_concreteFactory) return _concreteFactory->createBufferFromElementArray(array, size);
    notInitialised(UQ3DLogLevelError, "createBufferFromElementArray");
    return 0;
}

std::uint32_t UQ3DGLVBOFactory::createBufferFromUShortElementArray(const UQ3DUShortArray& array) {
    if (_concreteFactory) return _concreteFactory->createBufferFromUShortElementArray(array);
    notInitialised(UQ3DLogLevelError, "createBufferFromUShortElementArray");
    return 0;
}

std::uint32_t UQ3DGLVBOFactory::createBufferFromUnsignedCharArray(const std::uint8_t* array, std::uint32_t size) {
    if (_concreteFactory) return _concreteFactory->createBufferFromUnsignedCharArray(array, size);
    // The only forwarding method that logs a missing concrete factory at INFO instead of ERROR.
    notInitialised(UQ3DLogLevelInfo, "createBufferFromUnsignedCharArray");
    return 0;
}

void UQ3DGLVBOFactory::createBufferFromArray(const float* array, std::uint32_t size, std::uint32_t index) {
    // These index overloads return nothing, so without a concrete factory the log line is the only
    // trace of the dropped request.
    if (_concreteFactory) return _concreteFactory->createBufferFromArray(array, size, index);
    notInitialised(UQ3DLogLevelError, "createBufferFromArray");
}

void UQ3DGLVBOFactory::createBufferFromFloatArray(const UQ3DFloatArray& array, std::uint32_t index) {
    if (_concreteFactory) return _concreteFactory->createBufferFromFloatArray(array, index);
    notInitialised(UQ3DLogLevelError, "createBufferFromFloatArray");
}

void UQ3DGLVBOFactory::createBufferFromElementArray(const std::uint16_t* array, std::uint32_t size,
                                                    std::uint32_t index) {
    if (_concreteFactory) return _concreteFactory->createBufferFromElementArray(array, size, index);
    notInitialised(UQ3DLogLevelError, "createBufferFromElementArray");
}

void UQ3DGLVBOFactory::createBufferFromUShortElementArray(const UQ3DUShortArray& array, std::uint32_t index) {
    if (_concreteFactory) return _concreteFactory->createBufferFromUShortElementArray(array, index);
    notInitialised(UQ3DLogLevelError, "createBufferFromUShortElementArray");
}

void UQ3DGLVBOFactory::createBufferFromUnsignedCharArray(const std::uint8_t* array, std::uint32_t size,
                                                         std::uint32_t index) {
    if (_concreteFactory) return _concreteFactory->createBufferFromUnsignedCharArray(array, size, index);
    notInitialised(UQ3DLogLevelError, "createBufferFromUnsignedCharArray");
}

void UQ3DGLVBOFactory::deleteBuffer(std::uint32_t bufferId) {
    // The id goes to whichever concrete factory is installed now, which need not be the one that
    // created it.
    if (_concreteFactory) return _concreteFactory->deleteBuffer(bufferId);
    notInitialised(UQ3DLogLevelError, "deleteBuffer");
}
