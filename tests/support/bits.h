// Floats as bit patterns: results are compared bit for bit, NaN payloads included.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/numeric.h"

namespace testing_support {

inline std::uint32_t Bits(float x) { return seriesfilters::BitCast<std::uint32_t>(x); }
inline float FromBits(std::uint32_t bits) { return seriesfilters::BitCast<float>(bits); }

// A signalling NaN with a payload no computation produces: an element that still holds it was
// never written.
inline const float kUntouched = FromBits(0x7FA5A5A5u);

inline std::string Describe(float x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g (0x%08X)", static_cast<double>(x),
                static_cast<unsigned>(Bits(x)));
  return text;
}

inline bool SameBitPatterns(const std::vector<float>& a, const std::vector<float>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](float x, float y) { return Bits(x) == Bits(y); });
}

}  // namespace testing_support
