#pragma once
// Numbers as the tool prints them: floats with 9 significant digits and doubles with 17, so that
// both read back to the same value; infinities as Infinity / -Infinity and NaN as NaN.

#include <string>

namespace uq3d_export {

void appendFloat(std::string& out, float value);
void appendDouble(std::string& out, double value);

}  // namespace uq3d_export
