#pragma once
// Text equality as the catalogue defines it between a landmark's category and a category's type.

#include <string>

// Unicode string equality on UTF-8: canonically equivalent sequences are equal ("é" precomposed
// and "e" + combining acute); letter case matters.
bool canonicallyEqual(const std::string& a, const std::string& b);
