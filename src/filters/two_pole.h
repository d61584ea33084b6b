// The two-pole filters as stages: SuperSmoother, HighPass and UltimateSmoother.
//
// All three share the feedback part y[i] = (drive + c2 * y[i-1]) + c3 * y[i-2] on the rounded
// float outputs, and differ in the drive they compute from the inputs x[i], x[i-1], x[i-2].
//
// Each stage is a template over its value types L (core/numeric.h's OneLane for one series,
// ext/lanes.h's for several side by side), so that every way of running a filter does the same
// operations on each series.
#pragma once

#include <cstdint>
#include <utility>

#include "core/numeric.h"
#include "core/stage_runner.h"
#include "core/transfer_function.h"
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
  SERIESFILTERS_MEMBERS(x1_, x2_)
  SERIESFILTERS_FIXED()
  SERIESFILTERS_WIDENED(x1_, x2_)  // as floats, or widened from them

 private:
  Value x1_{};
  Value x2_{};
};

// The pole pair for L's periods: TwoPoleCoefficients for one series, one per lane for several.
template <class L>
using TwoPoleCoefficientsOf = decltype(MakeTwoPoleCoefficients(std::declval<typename L::Int>()));

// y = (drive + c2 * y1) + c3 * y2, rounded to float; y1 and y2 are the last two float outputs,
// kept widened to double (exact) so that each is widened once.
template <class L>
class TwoPoleFeedback {
  using Double = typename L::Double;
  using Float = typename L::Float;

 public:
  explicit TwoPoleFeedback(const TwoPoleCoefficientsOf<L>& k) : c2_(k.c2), c3_(k.c3) {}

  // The output for this element's drive, kept as the previous output.
  Float NextOutput(Double drive) {
    return KeepOutput(RoundToFloat((drive + c2_ * y1_) + c3_ * y2_));
  }
  // 1 - c2 z^-1 - c3 z^-2: the feedback's part of a stage's transfer function (one series).
  Polynomial Denominator() const { return Polynomial::Of({1.0, -c2_, -c3_}); }
  // Keeps y, an output made without the recursion (a warm-up copy), as the previous output.
  Float KeepOutput(Float y) {
    y2_ = y1_;
    y1_ = Widen(y);
    return y;
  }
  SERIESFILTERS_MEMBERS(c2_, c3_, y1_, y2_)
  SERIESFILTERS_FIXED(c2_, c3_)
  SERIESFILTERS_WIDENED(y1_, y2_)

 private:
  Double c2_;
  Double c3_;
  Double y1_{};
  Double y2_{};
};

// y[i] = ((x[i-1] + x[i]) * c1) * 0.5 + c2 * y[i-1] + c3 * y[i-2], the input sum in single
// precision, c1 = (1 - c2) - c3. Elements 0 and 1 are copies of the input.
template <class L = OneLane>
class SuperSmootherStage {
  using Double = typename L::Double;

 public:
  using Lanes = L;
  using Float = typename L::Float;
  static constexpr int32_t kWarmUp = 2;
  static constexpr bool kWritesElementZero = true;

  explicit SuperSmootherStage(typename L::Int period)
      : SuperSmootherStage(MakeTwoPoleCoefficients(period)) {}
  explicit SuperSmootherStage(const TwoPoleCoefficientsOf<L>& k)
      : c1_((1.0 - k.c2) - k.c3), feedback_(k) {}

  Float WarmUp(Float x) {
    inputs_.Push(x);
    return feedback_.KeepOutput(x);
  }
  Float Step(Float x) {
    const Float inputSum = inputs_.x1() + x;  // single precision
    inputs_.Push(x);
    return feedback_.NextOutput((Widen(inputSum) * c1_) * 0.5);
  }
  TransferFunction Transfer() const {
    return TransferFunction::Of({Polynomial::Of({c1_ * 0.5, c1_ * 0.5}), feedback_.Denominator()});
  }
  SERIESFILTERS_MEMBERS(c1_, inputs_, feedback_)
  SERIESFILTERS_FIXED(c1_, feedback_)
  SERIESFILTERS_WIDENED(inputs_, feedback_)

 private:
  Double c1_;
  InputHistory<Float> inputs_;
  TwoPoleFeedback<L> feedback_;
};

// y[i] = d * c1 + c2 * y[i-1] + c3 * y[i-2], with the second difference
// d = (x[i] - (x[i-1] + x[i-1])) + x[i-2] in single precision, c1 = ((c2 + 1) - c3) * 0.25.
// Elements 0 to 3 are +0.0.
template <class L = OneLane>
class HighPassStage {
  using Double = typename L::Double;

 public:
  using Lanes = L;
  using Float = typename L::Float;
  static constexpr int32_t kWarmUp = 4;
  static constexpr bool kWritesElementZero = true;

  explicit HighPassStage(typename L::Int period) : HighPassStage(MakeTwoPoleCoefficients(period)) {}
  explicit HighPassStage(const TwoPoleCoefficientsOf<L>& k)
      : c1_(((k.c2 + 1.0) - k.c3) * 0.25), feedback_(k) {}

  Float WarmUp(Float x) {
    inputs_.Push(x);
    return Float{};  // +0.0, as the feedback's memory already is
  }
  Float Step(Float x) {
    const Float twice = inputs_.x1() + inputs_.x1();  // single precision, in this order
    const Float rise = x - twice;
    const Float secondDifference = rise + inputs_.x2();
    inputs_.Push(x);
    return feedback_.NextOutput(Widen(secondDifference) * c1_);
  }
  TransferFunction Transfer() const {
    return TransferFunction::Of({Polynomial::Of({c1_, -2.0 * c1_, c1_}), feedback_.Denominator()});
  }
  SERIESFILTERS_MEMBERS(c1_, inputs_, feedback_)
  SERIESFILTERS_FIXED(c1_, feedback_)
  SERIESFILTERS_WIDENED(inputs_, feedback_)

 private:
  Double c1_;
  InputHistory<Float> inputs_;
  TwoPoleFeedback<L> feedback_;
};

// y[i] = ((((2c1 - c2) * x[i-1] + (1 - c1) * x[i]) - (c3 + c1) * x[i-2]) + c2 * y[i-1])
//        + c3 * y[i-2], every term in double, c1 = ((c2 + 1) - c3) * 0.25.
// Elements 0 to 3 are copies of the input.
template <class L = OneLane>
class UltimateSmootherStage {
  using Double = typename L::Double;

 public:
  using Lanes = L;
  using Float = typename L::Float;
  static constexpr int32_t kWarmUp = 4;
  static constexpr bool kWritesElementZero = true;

  explicit UltimateSmootherStage(typename L::Int period)
      : UltimateSmootherStage(MakeTwoPoleCoefficients(period)) {}
  explicit UltimateSmootherStage(const TwoPoleCoefficientsOf<L>& k)
      : UltimateSmootherStage(((k.c2 + 1.0) - k.c3) * 0.25, k) {}

  Float WarmUp(Float x) {
    inputs_.Push(Widen(x));
    return feedback_.KeepOutput(x);
  }
  Float Step(Float x) {
    const Double wide = Widen(x);
    Double drive = previousWeight_ * inputs_.x1();
    drive = drive + currentWeight_ * wide;
    drive = drive - secondWeight_ * inputs_.x2();
    inputs_.Push(wide);
    return feedback_.NextOutput(drive);
  }
  TransferFunction Transfer() const {
    return TransferFunction::Of({Polynomial::Of({currentWeight_, previousWeight_, -secondWeight_}),
                                 feedback_.Denominator()});
  }
  SERIESFILTERS_MEMBERS(previousWeight_, currentWeight_, secondWeight_, inputs_, feedback_)
  SERIESFILTERS_FIXED(previousWeight_, currentWeight_, secondWeight_, feedback_)
  SERIESFILTERS_WIDENED(inputs_, feedback_)

 private:
  UltimateSmootherStage(Double c1, const TwoPoleCoefficientsOf<L>& k)
      : previousWeight_((c1 + c1) - k.c2),
        currentWeight_(1.0 - c1),
        secondWeight_(k.c3 + c1),
        feedback_(k) {}

  Double previousWeight_;
  Double currentWeight_;
  Double secondWeight_;
  InputHistory<Double> inputs_;
  TwoPoleFeedback<L> feedback_;
};

template <class L = OneLane>
auto SuperSmootherPipeline(typename L::Int period) {
  return Single(SuperSmootherStage<L>(period));
}
template <class L = OneLane>
auto HighPassPipeline(typename L::Int period) {
  return Single(HighPassStage<L>(period));
}
template <class L = OneLane>
auto UltimateSmootherPipeline(typename L::Int period) {
  return Single(UltimateSmootherStage<L>(period));
}

}  // namespace seriesfilters
