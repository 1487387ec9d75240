#pragma once
// Evaluates one scene-math function named by its selector and returns its result as JSON:
// vectors [x, y, z], points [x, y], four-vectors [x, y, z, w], matrices the 16 floats in element
// order (column-major), scalars a number.

#include <string>
#include <vector>

namespace uq3d_export {

// Throws UsageError for an unknown selector or bad arguments.
std::string evaluateMath(const std::string& selector, const std::vector<std::string>& values);

// One line per selector with its arguments.
std::string mathUsage();

}  // namespace uq3d_export
