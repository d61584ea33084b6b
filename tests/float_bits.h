// Bit-level comparison of floats: results are compared as bit patterns, NaN payloads included.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testing_support {

inline std::uint32_t Bits(float x) { return std::bit_cast<std::uint32_t>(x); }
inline float FromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// A signalling NaN with a payload no computation produces: an element that still holds it was
// never written.
inline const float kUntouched = FromBits(0x7FA5A5A5u);

inline std::string Describe(float x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g (0x%08X)", static_cast<double>(x),
                static_cast<unsigned>(Bits(x)));
  return text;
}

inline ::testing::AssertionResult SameBits(float actual, float expected) {
  if (Bits(actual) == Bits(expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got " << Describe(actual) << ", expected " << Describe(expected);
}

// Element-by-element bit comparison of two series; reports the first difference.
inline ::testing::AssertionResult SameBits(const std::vector<float>& actual,
                                           const std::vector<float>& expected) {
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure()
           << "length " << actual.size() << ", expected " << expected.size();
  }
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (Bits(actual[i]) != Bits(expected[i])) {
      return ::testing::AssertionFailure() << "element " << i << ": got " << Describe(actual[i])
                                           << ", expected " << Describe(expected[i]);
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
