// The Laguerre family: LaguerreFilter and LaguerreOscillator, Laguerre stages run on the output of
// UltimateSmoother. Their state stays in double.
#pragma once

#include <cstdint>

#include "core/numeric.h"
#include "core/stage_runner.h"
#include "filters/two_pole.h"

namespace seriesfilters {

// One one-pole Laguerre stage: L[i] = (B[i-1] - g * B[i-1]) + g * L[i-1], where B is the stage
// below it; on a DoublePair, two stages at once, lane by lane.
template <typename Value>
constexpr Value LaguerreStep(Value below, Value previous, Value g) {
  return (below - g * below) + g * previous;
}

// Five stages fed by the previous element p, each from the previous value of the one below it.
// Output (L1 * 4 + x + L2 * 6 + L3 * 4 + L5, rounded to float) * 0.0625 in single precision;
// L4 only feeds L5. Element 0 only sets p and is not written.
//
// Every new stage value is formed from old values only, so the stages are independent within an
// element and run two to a vector register, stage k beside stage k + 3: [L1, L4], [L2, L5] and
// [L3, L6]. A stage's feed then sits in the same lane of the register below, except for L1 (fed by
// p) and L4 (fed by L3), which share one shuffle. L6, a sixth stage fed by L5, fills the spare lane
// and is never read. Each lane does exactly the scalar arithmetic, so the bits are those of one
// stage at a time; the compiler shares each g * L between its own stage and the one above.
class LaguerreCascade {
 public:
  static constexpr int32_t kWarmUp = 1;
  static constexpr bool kWritesElementZero = false;

  explicit LaguerreCascade(float gamma) : gamma_{Widen(gamma), Widen(gamma)} {}

  float WarmUp(float smoothed) {
    previous_[0] = Widen(smoothed);
    return 0.0f;  // not written
  }
  float Step(float smoothed) {
    const double x = Widen(smoothed);
    const DoublePair feed = __builtin_shufflevector(previous_, third_, 0, 2);  // [p, L3]
    // From the top down, so that each stage still reads the old values below it.
    third_ = LaguerreStep(second_, third_, gamma_);
    second_ = LaguerreStep(first_, second_, gamma_);
    first_ = LaguerreStep(feed, first_, gamma_);
    double sum = first_[0] * 4.0;
    sum = sum + x;
    sum = sum + second_[0] * 6.0;
    sum = sum + third_[0] * 4.0;
    sum = sum + second_[1];
    previous_[0] = x;
    return RoundToFloat(sum) * 0.0625f;  // single precision
  }

 private:
  DoublePair gamma_;
  DoublePair previous_{};  // [p, -]
  DoublePair first_{};     // [L1, L4]
  DoublePair second_{};    // [L2, L5]
  DoublePair third_{};     // [L3, L6]
};

// D[i] = x[i] - L[i], rounded to float, where L is one Laguerre stage fed by the previous element.
// At element 0, L is still 0.0.
class LaguerreDifference {
 public:
  static constexpr int32_t kWarmUp = 1;
  static constexpr bool kWritesElementZero = true;

  explicit LaguerreDifference(float gamma) : gamma_(Widen(gamma)) {}

  float WarmUp(float smoothed) { return Difference(smoothed); }
  float Step(float smoothed) {
    stage_ = LaguerreStep(previous_, stage_, gamma_);
    return Difference(smoothed);
  }

 private:
  float Difference(float smoothed) {
    previous_ = Widen(smoothed);
    return RoundToFloat(previous_ - stage_);
  }

  double gamma_;
  double previous_ = 0.0;  // p, the previous element
  double stage_ = 0.0;     // L
};

// UltimateSmoother and the cascade interleaved: no intermediate series is stored.
inline auto LaguerreFilterPipeline(float gamma, int32_t period) {
  return Chain(UltimateSmootherStage(period), LaguerreCascade(gamma));
}

inline auto LaguerreOscillatorPipeline(float gamma, int32_t period) {
  return NormalisedByRms(Chain(UltimateSmootherStage(period), LaguerreDifference(gamma)));
}

}  // namespace seriesfilters
