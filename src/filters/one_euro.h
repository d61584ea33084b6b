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
template <class L = OneLane>
class OneEuroStage {
  using Double = typename L::Double;

 public:
  using Lanes = L;
  using Float = typename L::Float;
  static constexpr int32_t kWarmUp = 1;
  static constexpr bool kWritesElementZero = false;

  // The change's factor: the main factor for a period of 10 with no change term.
  static constexpr double kDeltaAlpha = 0.2784312578546119;
  static constexpr double kDeltaDecay = 0.721568742145388;
  static constexpr double kTwoPi = 6.28318;
  static constexpr double kFourPi = 12.56636;

  OneEuroStage(typename L::Int minPeriod, Float beta)
      : minPeriod_(Widen(minPeriod)), beta_(Widen(beta)) {}

  Float WarmUp(Float x) {
    previous_ = x;
    return Float{};  // not written
  }
  // The step in two parts: Lead, all that does not depend on the average (the change, alpha and
  // the average's two factors), and Follow, the average itself. Step is Follow(Lead(x)); a runner
  // may lead some elements ahead of the average (core/stage_runner.h's RunLeadingAhead).
  struct Lead {
    Double decay;      // 1 - alpha
    Double increment;  // x * alpha
  };
  Lead LeadStep(Float x) {
    const Float delta = x - previous_;  // single precision
    previous_ = x;
    smoothedDelta_ = smoothedDelta_ * kDeltaDecay + Widen(delta) * kDeltaAlpha;
    const Double alpha = kTwoPi / ((Magnitude(smoothedDelta_) * beta_ + minPeriod_) + kFourPi);
    return {1.0 - alpha, Widen(x) * alpha};
  }
  Float FollowStep(Lead lead) {
    smoothed_ = smoothed_ * lead.decay + lead.increment;
    return RoundToFloat(smoothed_);
  }
  Float Step(Float x) { return FollowStep(LeadStep(x)); }
  SERIESFILTERS_MEMBERS(minPeriod_, beta_, previous_, smoothedDelta_, smoothed_)
  SERIESFILTERS_FIXED(minPeriod_, beta_)
  SERIESFILTERS_WIDENED()

 private:
  Double minPeriod_;
  Double beta_;
  Float previous_{};
  Double smoothedDelta_{};
  Double smoothed_{};
};

template <class L = OneLane>
auto OneEuroFilterPipeline(typename L::Int minPeriod, typename L::Float beta) {
  return Single(OneEuroStage<L>(minPeriod, beta));
}

}  // namespace seriesfilters
