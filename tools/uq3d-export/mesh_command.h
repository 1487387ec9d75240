#pragma once
// Builds one of the kit's primitives from its command-line name and arguments.

#include <memory>
#include <string>
#include <vector>

#include "geometry/uq3d_primitive.h"

namespace uq3d_export {

// Throws UsageError for an unknown primitive or bad arguments.
std::shared_ptr<UQ3DPrimitive> buildPrimitive(const std::string& name, const std::vector<std::string>& values);

// The primitives by name with their arguments ("sphere", "RADIUS LONGS LATS"), in table order.
struct PrimitiveSignature {
    std::string name;
    std::string arguments;
};
std::vector<PrimitiveSignature> primitiveSignatures();

}  // namespace uq3d_export
