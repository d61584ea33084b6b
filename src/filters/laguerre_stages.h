// Laguerre stages, run on the output of UltimateSmoother. Their state stays in double.
#pragma once

#include <cstdint>

#include "core/numeric.h"

namespace seriesfilters {

// One one-pole Laguerre stage: L[i] = (B[i-1] - g * B[i-1]) + g * L[i-1], where B is the stage
// below it.
constexpr double LaguerreStep(double below, double previous, double g) {
  return (below - g * below) + g * previous;
}

// Five stages fed by the previous element p, each from the previous value of the one below it.
// Output (L1 * 4 + x + L2 * 6 + L3 * 4 + L5, rounded to float) * 0.0625 in single precision;
// L4 only feeds L5. Element 0 only sets p and is not written.
class LaguerreCascade {
 public:
  static constexpr int32_t kWarmUp = 1;
  static constexpr bool kWritesFirst = false;

  explicit LaguerreCascade(float gamma) : g_(Widen(gamma)) {}

  float WarmUp(float u) {
    p_ = Widen(u);
    return 0.0f;  // not written
  }
  float Step(float u) {
    const double x = Widen(u);
    const double l1 = LaguerreStep(p_, l1_, g_);
    const double l2 = LaguerreStep(l1_, l2_, g_);
    const double l3 = LaguerreStep(l2_, l3_, g_);
    const double l4 = LaguerreStep(l3_, l4_, g_);
    const double l5 = LaguerreStep(l4_, l5_, g_);
    double sum = l1 * 4.0;
    sum = sum + x;
    sum = sum + l2 * 6.0;
    sum = sum + l3 * 4.0;
    sum = sum + l5;
    l1_ = l1;
    l2_ = l2;
    l3_ = l3;
    l4_ = l4;
    l5_ = l5;
    p_ = x;
    return RoundToFloat(sum) * 0.0625f;  // single precision
  }

 private:
  double g_;
  double p_ = 0.0;
  double l1_ = 0.0;
  double l2_ = 0.0;
  double l3_ = 0.0;
  double l4_ = 0.0;
  double l5_ = 0.0;
};

// D[i] = x[i] - L[i], rounded to float, where L is one Laguerre stage fed by the previous element.
// At element 0, L is still 0.0.
class LaguerreDifference {
 public:
  static constexpr int32_t kWarmUp = 1;
  static constexpr bool kWritesFirst = true;

  explicit LaguerreDifference(float gamma) : g_(Widen(gamma)) {}

  float WarmUp(float u) { return Difference(u); }
  float Step(float u) {
    l_ = LaguerreStep(p_, l_, g_);
    return Difference(u);
  }

 private:
  float Difference(float u) {
    p_ = Widen(u);
    return RoundToFloat(p_ - l_);
  }

  double g_;
  double p_ = 0.0;
  double l_ = 0.0;
};

}  // namespace seriesfilters
