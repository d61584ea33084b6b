// Random series and parameters that reach the edges of the arithmetic, from a fixed seed.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

#include "export_calls.h"

namespace testing_support {

// Draws test inputs of ordinary and extreme values: whole series, their lengths and filter
// parameters. Every draw goes through one engine, so a case depends on the seed and on all draws
// made before it; adding or reordering a draw changes every later case.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class RandomCases {
 public:
  explicit RandomCases(unsigned seed) : engine_(seed) {}

  // A random walk around 100 with, now and then, a value that tests the arithmetic's edges.
  std::vector<float> Series(int32_t count) {
    static const float kSpecial[] = {kNaN,    kInfinity, -kInfinity,  0.0f,    -0.0f,
                                     1e-45f,  -3e-39f,   1.17e-38f,   3.4e38f, -3.4e38f,
                                     1.8e19f, -2.0e-23f, 16777217.0f, 1e-30f};
    // Two of the five entries are 0.0, so about 40% of series get no special value: Uniform() is
    // never below zero.
    const double specialChance = Pick({0.0, 0.0, 0.001, 0.02, 0.3});
    // At 1e-40 the walk sits near 1e-38, among the subnormal floats.
    const double scale = Pick({1e-40, 1e-20, 1.0, 1e3, 1e30});
    std::vector<float> series(count);
    double level = 100.0;
    for (auto& x : series) {
      level += Normal();
      x = static_cast<float>(level * scale);
      // Replaces only the element; level is kept, so the walk resumes after a NaN or infinity.
      if (Uniform() < specialChance) x = kSpecial[Below(std::size(kSpecial))];
    }
    return series;
  }

  Parameters Params() {
    Parameters p;
    p.period = PeriodLike();
    p.hpPeriod = PeriodLike();
    p.lpPeriod = PeriodLike();
    p.gamma = Factor();
    p.minPeriod = PeriodLike();
    p.beta = Factor();
    return p;
  }

  int32_t Length() {
    return static_cast<int32_t>(Pick({0, 1, 2, 3, 4, 5, 6, 99, 100, 101}) +
                                (Uniform() < 0.5 ? Below(3000) : 0));
  }

 private:
  int32_t PeriodLike() {
    if (Uniform() < 0.3) return static_cast<int32_t>(Pick({-5, -1, 0, 1, 2, 3, 10, 48, 500}));
    // The cast comes before the subtraction, so a draw of 0 gives -5 instead of wrapping; the
    // range is -5 to 500.
    return static_cast<int32_t>(Below(506)) - 5;
  }
  float Factor() {
    if (Uniform() < 0.3) return static_cast<float>(Pick({0.0, 1.0, -0.5, 2.0, 0.8, 1e30}));
    if (Uniform() < 0.05) return kNaN;
    return static_cast<float>(Uniform() * 2.0 - 0.5);
  }

  double Pick(std::initializer_list<double> values) {
    return *(values.begin() + Below(values.size()));
  }
  std::size_t Below(std::size_t n) {
    // n must be at least 1, since n - 1 wraps at zero.
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(engine_);
  }
  double Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
  double Normal() { return std::normal_distribution<double>(0.0, 1.0)(engine_); }

  std::mt19937_64 engine_;
};

}  // namespace testing_support
