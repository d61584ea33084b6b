// GoogleTest assertions that compare floats as bit patterns, NaN payloads included.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "bits.h"

namespace testing_support {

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
