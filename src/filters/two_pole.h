// The two-pole filters as stages: SuperSmoother, HighPass and UltimateSmoother.
//
// All three share the feedback part y[i] = (drive + c2 * y[i-1]) + c3 * y[i-2] on the rounded
// float outputs, and differ in the drive they compute from the inputs x[i], x[i-1], x[i-2].
#pragma once

#include <cstdint>

#include "core/numeric.h"
#include "core/stage_runner.h"
#include "core/two_pole_coefficients.h"

namespace seriesfilters {

// The last two inputs, x1 = x[i-1] and x2 = x[i-2], kept as Value: float where the filter
// combines them in single precision, double (widened once, which is exact) where it does not.
template <typename Value>
class InputHistory {
 public:
  void Push(Value x) {
    x2_ = x1_;
    x1_ = x;
  }
  Value x1() const { return x1_; }
  Value x2() const { return x2_; }

 private:
  Value x1_ = 0;
  Value x2_ = 0;
};

// y = (drive + c2 * y1) + c3 * y2, rounded to float; y1 and y2 are the last two float outputs,
// kept widened to double (exact) so that each is widened once.
class TwoPoleFeedback {
 public:
  explicit TwoPoleFeedback(const TwoPoleCoefficients& k) : c2_(k.c2), c3_(k.c3) {}

  // The output for this element's drive, kept as the previous output.
  float NextOutput(double drive) {
    return KeepOutput(RoundToFloat((drive + c2_ * y1_) + c3_ * y2_));
  }
  // Keeps y, an output made without the recursion (a warm-up copy), as the previous output.
  float KeepOutput(float y) {
    y2_ = y1_;
    y1_ = Widen(y);
    return y;
  }

 private:
  double c2_;
  double c3_;
  double y1_ = 0.0;
  double y2_ = 0.0;
};

// y[i] = ((x[i-1] + x[i]) * c1) * 0.5 + c2 * y[i-1] + c3 * y[i-2], the input sum in single
// precision, c1 = (1 - c2) - c3. Elements 0 and 1 are copies of the input.
class SuperSmootherStage {
 public:
  static constexpr int32_t kWarmUp = 2;
  static constexpr bool kWritesElementZero = true;

  explicit SuperSmootherStage(int32_t period)
      : SuperSmootherStage(MakeTwoPoleCoefficients(period)) {}
  explicit SuperSmootherStage(const TwoPoleCoefficients& k)
      : c1_((1.0 - k.c2) - k.c3), feedback_(k) {}

  float WarmUp(float x) {
    inputs_.Push(x);
    return feedback_.KeepOutput(x);
  }
  float Step(float x) {
    const float inputSum = inputs_.x1() + x;  // single precision
    inputs_.Push(x);
    return feedback_.NextOutput((Widen(inputSum) * c1_) * 0.5);
  }

 private:
  double c1_;
  InputHistory<float> inputs_;
  TwoPoleFeedback feedback_;
};

// y[i] = d * c1 + c2 * y[i-1] + c3 * y[i-2], with the second difference
// d = (x[i] - (x[i-1] + x[i-1])) + x[i-2] in single precision, c1 = ((c2 + 1) - c3) * 0.25.
// Elements 0 to 3 are +0.0.
class HighPassStage {
 public:
  static constexpr int32_t kWarmUp = 4;
  static constexpr bool kWritesElementZero = true;

  explicit HighPassStage(int32_t period) : HighPassStage(MakeTwoPoleCoefficients(period)) {}
  explicit HighPassStage(const TwoPoleCoefficients& k)
      : c1_(((k.c2 + 1.0) - k.c3) * 0.25), feedback_(k) {}

  float WarmUp(float x) {
    inputs_.Push(x);
    return 0.0f;  // the feedback's memory is already +0.0
  }
  float Step(float x) {
    const float twice = inputs_.x1() + inputs_.x1();  // single precision, in this order
    const float rise = x - twice;
    const float secondDifference = rise + inputs_.x2();
    inputs_.Push(x);
    return feedback_.NextOutput(Widen(secondDifference) * c1_);
  }

 private:
  double c1_;
  InputHistory<float> inputs_;
  TwoPoleFeedback feedback_;
};

// y[i] = ((((2c1 - c2) * x[i-1] + (1 - c1) * x[i]) - (c3 + c1) * x[i-2]) + c2 * y[i-1])
//        + c3 * y[i-2], every term in double, c1 = ((c2 + 1) - c3) * 0.25.
// Elements 0 to 3 are copies of the input.
class UltimateSmootherStage {
 public:
  static constexpr int32_t kWarmUp = 4;
  static constexpr bool kWritesElementZero = true;

  explicit UltimateSmootherStage(int32_t period)
      : UltimateSmootherStage(MakeTwoPoleCoefficients(period)) {}
  explicit UltimateSmootherStage(const TwoPoleCoefficients& k)
      : UltimateSmootherStage(((k.c2 + 1.0) - k.c3) * 0.25, k) {}

  float WarmUp(float x) {
    inputs_.Push(Widen(x));
    return feedback_.KeepOutput(x);
  }
  float Step(float x) {
    const double wide = Widen(x);
    double drive = previousWeight_ * inputs_.x1();
    drive = drive + currentWeight_ * wide;
    drive = drive - secondWeight_ * inputs_.x2();
    inputs_.Push(wide);
    return feedback_.NextOutput(drive);
  }

 private:
  UltimateSmootherStage(double c1, const TwoPoleCoefficients& k)
      : previousWeight_((c1 + c1) - k.c2),
        currentWeight_(1.0 - c1),
        secondWeight_(k.c3 + c1),
        feedback_(k) {}

  double previousWeight_;
  double currentWeight_;
  double secondWeight_;
  InputHistory<double> inputs_;
  TwoPoleFeedback feedback_;
};

inline auto SuperSmootherPipeline(int32_t period) { return Single(SuperSmootherStage(period)); }
inline auto HighPassPipeline(int32_t period) { return Single(HighPassStage(period)); }
inline auto UltimateSmootherPipeline(int32_t period) {
  return Single(UltimateSmootherStage(period));
}

}  // namespace seriesfilters
