// The Laguerre family: LaguerreFilter and LaguerreOscillator, Laguerre stages run on the output of
// UltimateSmoother. Their state stays in double.
#pragma once

#include <cstdint>

#include "core/numeric.h"
#include "core/stage_runner.h"
#include "core/transfer_function.h"
#include "filters/two_pole.h"

namespace seriesfilters {

// One one-pole Laguerre stage: L[i] = (B[i-1] - g * B[i-1]) + g * L[i-1], where B is the stage
// below it; on a pair, two stages at once, lane by lane.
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
// stage at a time; the compiler shares each g * L between its own stage and the one above. (Over
// several series, L's Pair holds two vectors, one value of each series in each.)
template <class L = OneLane>
class LaguerreCascade {
  using Double = typename L::Double;
  using Pair = typename L::Pair;

 public:
  using Lanes = L;
  using Float = typename L::Float;
  static constexpr int32_t kWarmUp = 1;
  static constexpr bool kWritesElementZero = false;

  explicit LaguerreCascade(Float gamma) : gamma_{Widen(gamma), Widen(gamma)} {}

  Float WarmUp(Float smoothed) {
    previous_[0] = Widen(smoothed);
    return Float{};  // not written
  }
  Float Step(Float smoothed) {
    const Double x = Widen(smoothed);
    const Pair feed = FirstOfEach(previous_, third_);  // [p, L3]
    // From the top down, so that each stage still reads the old values below it.
    third_ = LaguerreStep(second_, third_, gamma_);
    second_ = LaguerreStep(first_, second_, gamma_);
    first_ = LaguerreStep(feed, first_, gamma_);
    Double sum = first_[0] * 4.0;
    sum = sum + x;
    sum = sum + second_[0] * 6.0;
    sum = sum + third_[0] * 4.0;
    sum = sum + second_[1];
    previous_[0] = x;
    return RoundToFloat(sum) * 0.0625f;  // single precision
  }
  // Each stage is u = (1 - g) z^-1 / (1 - g z^-1) of the one below it, so the output is
  // (1 + 4u + 6u^2 + 4u^3 + u^5) / 16.
  TransferFunction Transfer() const {
    const double g = gamma_[0];
    return TransferFunction::Of({Polynomial::Of({0.0, 1.0 - g}), Polynomial::Of({1.0, -g}),
                                 Polynomial::Of({0.0625, 0.25, 0.375, 0.25, 0.0, 0.0625})});
  }
  SERIESFILTERS_MEMBERS(gamma_, previous_, first_, second_, third_)
  SERIESFILTERS_FIXED(gamma_)
  SERIESFILTERS_WIDENED(previous_)  // [p, 0.0]

 private:
  Pair gamma_;
  Pair previous_{};  // [p, -]
  Pair first_{};     // [L1, L4]
  Pair second_{};    // [L2, L5]
  Pair third_{};     // [L3, L6]
};

// D[i] = x[i] - L[i], rounded to float, where L is one Laguerre stage fed by the previous element.
// At element 0, L is still 0.0.
template <class L = OneLane>
class LaguerreDifference {
  using Double = typename L::Double;

 public:
  using Lanes = L;
  using Float = typename L::Float;
  static constexpr int32_t kWarmUp = 1;
  static constexpr bool kWritesElementZero = true;

  explicit LaguerreDifference(Float gamma) : gamma_(Widen(gamma)) {}

  Float WarmUp(Float smoothed) { return Difference(smoothed); }
  Float Step(Float smoothed) {
    stage_ = LaguerreStep(previous_, stage_, gamma_);
    return Difference(smoothed);
  }
  SERIESFILTERS_MEMBERS(gamma_, previous_, stage_)
  SERIESFILTERS_FIXED(gamma_)
  SERIESFILTERS_WIDENED(previous_)

 private:
  Float Difference(Float smoothed) {
    previous_ = Widen(smoothed);
    return RoundToFloat(previous_ - stage_);
  }

  Double gamma_;
  Double previous_{};  // p, the previous element
  Double stage_{};     // L
};

// UltimateSmoother and the cascade interleaved: no intermediate series is stored.
template <class L = OneLane>
auto LaguerreFilterPipeline(typename L::Float gamma, typename L::Int period) {
  return Chain(UltimateSmootherStage<L>(period), LaguerreCascade<L>(gamma));
}

template <class L = OneLane>
auto LaguerreOscillatorPipeline(typename L::Float gamma, typename L::Int period) {
  return NormalisedByRms(Chain(UltimateSmootherStage<L>(period), LaguerreDifference<L>(gamma)));
}

}  // namespace seriesfilters
