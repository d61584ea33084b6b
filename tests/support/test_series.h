// Series used across the tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace testing_support {

// 100, 101, 102, ...
inline std::vector<float> Ramp(int32_t count, float start = 100.0f) {
  std::vector<float> series(count);
  for (int32_t i = 0; i < count; ++i) series[i] = start + static_cast<float>(i);
  return series;
}

inline std::vector<float> Constant(int32_t count, float value) {
  return std::vector<float>(count, value);
}

// The twelve-element zigzag of the worked examples.
inline std::vector<float> Zigzag() {
  return {100, 101, 103, 102, 105, 104, 108, 107, 106, 109, 111, 110};
}

// The float nearest to 100 + 5 sin(2 pi i / 40) + 0.05 i, evaluated in double.
inline std::vector<float> SineOnRamp(int32_t count) {
  std::vector<float> series(count);
  for (int32_t i = 0; i < count; ++i) {
    const double angle = 2.0 * std::numbers::pi * i / 40.0;
    series[i] = static_cast<float>(100.0 + 5.0 * std::sin(angle) + 0.05 * i);
  }
  return series;
}

}  // namespace testing_support
