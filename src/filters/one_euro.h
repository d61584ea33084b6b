// OneEuroFilter: an adaptive exponential average, as a stage.
#pragma once

#include <cstdint>

#include "core/numeric.h"
#include "core/stage_runner.h"

namespace seriesfilters {

// smoothedDelta = smoothedDelta * (1 - kDeltaAlpha) + (x[i] - x[i-1]) * kDeltaAlpha,
// alpha = 2pi / ((|smoothedDelta| * beta + minPeriod) + 4pi), pi as 3.14159,
// smoothed = smoothed * (1 - alpha) + x[i] * alpha; both averages start at 0.0 and stay in
// double. Element 0 only records x[0] and is not written.
class OneEuroStage {
 public:
  static constexpr int32_t kWarmUp = 1;
  static constexpr bool kWritesElementZero = false;

  // The change's factor: the main factor for a period of 10 with no change term.
  static constexpr double kDeltaAlpha = 0.2784312578546119;
  static constexpr double kDeltaDecay = 0.721568742145388;
  static constexpr double kTwoPi = 6.28318;
  static constexpr double kFourPi = 12.56636;

  OneEuroStage(int32_t minPeriod, float beta) : minPeriod_(minPeriod), beta_(Widen(beta)) {}

  float WarmUp(float x) {
    previous_ = x;
    return 0.0f;  // not written
  }
  float Step(float x) {
    const float delta = x - previous_;  // single precision
    previous_ = x;
    smoothedDelta_ = smoothedDelta_ * kDeltaDecay + Widen(delta) * kDeltaAlpha;
    const double alpha = kTwoPi / ((Magnitude(smoothedDelta_) * beta_ + minPeriod_) + kFourPi);
    smoothed_ = smoothed_ * (1.0 - alpha) + Widen(x) * alpha;
    return RoundToFloat(smoothed_);
  }

 private:
  double minPeriod_;
  double beta_;
  float previous_ = 0.0f;
  double smoothedDelta_ = 0.0;
  double smoothed_ = 0.0;
};

inline auto OneEuroFilterPipeline(int32_t minPeriod, float beta) {
  return Single(OneEuroStage(minPeriod, beta));
}

}  // namespace seriesfilters
