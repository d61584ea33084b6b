// OneEuroFilter as a plain loop, written from the equations in seriesfilters.h and nothing else:
// no stages, no guard of the floating-point environment, the state in locals. It is the floor the
// export is measured against (bench/filters_benchmark.cpp), and a test checks that its bits equal
// the export's (tests/suites/internal/one_euro_plain_loop_test.cpp).
#pragma once

#include <cstdint>
#include <cstring>

namespace seriesfilters_bench {

inline void OneEuroPlainLoop(const float* x, int32_t minPeriod, float beta, int32_t count,
                             float* y) {
  const double m = minPeriod;
  const double b = beta;
  const uint32_t quietNaNBits = 0x7FC00000u;
  float quietNaN;
  std::memcpy(&quietNaN, &quietNaNBits, sizeof quietNaN);
  double smoothedDelta = 0.0;
  double smoothed = 0.0;
  if (count < 1) return;
  float previous = x[0];  // kept, since y may be x
  for (int32_t i = 1; i < count; ++i) {
    const float xi = x[i];
    const float delta = xi - previous;
    previous = xi;
    smoothedDelta =
        smoothedDelta * 0.721568742145388 + static_cast<double>(delta) * 0.2784312578546119;
    const double alpha = 6.28318 / ((__builtin_fabs(smoothedDelta) * b + m) + 12.56636);
    smoothed = smoothed * (1.0 - alpha) + static_cast<double>(xi) * alpha;
    const float out = static_cast<float>(smoothed);
    y[i] = out == out ? out : quietNaN;
  }
}

}  // namespace seriesfilters_bench
