// The companion library's whole-series functions beyond the exports, made from the export list
// (their declarations in seriesfilters_analysis.h must match, or this fails to compile): each
// export with NaN elements skipped as gaps, the bars each filter takes to settle, and the frequency
// response of the linear ones.
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "core/elementary_functions.h"
#include "core/floating_point_environment.h"
#include "core/numeric.h"
#include "core/series_function.h"
#include "core/stage_runner.h"
#include "core/transfer_function.h"
#include "export_list.h"
#include "ext/skip_nan.h"
#include "ext/stream.h"
#include "filters/filters.h"
#include "seriesfilters_analysis.h"

namespace seriesfilters {
namespace {

// ---- Settling ----

// The bars of the step test and the start-up, as include/seriesfilters.h defines them: a level of
// 100, stepping to 110 at bar 50.
constexpr double kLevel = 100.0;
constexpr double kStep = 10.0;
constexpr int64_t kStepBar = 50;
constexpr int64_t kFirstHorizon = 4096;
constexpr int64_t kLastHorizon = int64_t{1} << 20;
// The longest cycle a pipeline's state is looked for in once its output has stopped settling.
constexpr int64_t kLongestCycle = 64;

// The pipeline's stages without the oscillators' division: settling is measured before it, where
// the tolerance is the same fraction of the level whatever the scale.
template <bool kNormalised, class... Stages>
Pipeline<false, Stages...> Unscaled(const Pipeline<kNormalised, Stages...>& pipeline) {
  return {pipeline.stages};
}

// Element i of the pipeline for x, as its value (the index only counts up to the warm-up).
template <class P>
float ValueAt(P& pipeline, int64_t i, float x) {
  return NextElement(pipeline, i < kRmsWindow ? static_cast<int32_t>(i) : kRmsWindow, x).value;
}

// Whether two states of a pipeline hold the same bits in every member (padding aside).
template <class P>
bool SameState(const P& a, const P& b) {
  unsigned char bytes[2][sizeof(P)] = {};
  const P* states[2] = {&a, &b};
  for (int k = 0; k < 2; ++k) {
    const auto* base = reinterpret_cast<const unsigned char*>(states[k]);
    ForEachLeaf(*states[k], [&](const auto& leaf) {
      std::memcpy(bytes[k] + (reinterpret_cast<const unsigned char*>(&leaf) - base), &leaf,
                  sizeof leaf);
    });
  }
  return std::memcmp(bytes[0], bytes[1], sizeof(P)) == 0;
}

// What the pipeline settles to after a long history of level x: its value after 2 * horizon
// bars, and whether it has come to rest there (its state repeats within kLongestCycle bars).
// An average with a very long period may still be climbing from 0 by less than the tolerance
// over the whole horizon; it is at rest only once its elements stop changing.
struct SettledValue {
  double value;
  bool atRest;
};

template <class P>
SettledValue Settled(P pipeline, float x, int64_t horizon) {
  float y = 0.0f;
  for (int64_t i = 0; i < 2 * horizon; ++i) y = ValueAt(pipeline, i, x);
  const P there = pipeline;
  for (int64_t i = 2 * horizon; i < 2 * horizon + kLongestCycle; ++i) {
    ValueAt(pipeline, i, x);
    if (SameState(pipeline, there)) return {y, true};
  }
  return {y, false};
}

// One run of the test: level `before` until bar `step`, `after` from then on, for `horizon` bars.
struct Run {
  int64_t lastFar;  // the last bar from `from` on farther than the tolerance; from - 1 if none
  bool stoppedFar;  // the state ends in a cycle of numbers, one farther than the tolerance
  bool noNumber;    // the state ends in a cycle that holds an infinity or NaN
};

// The last bar before `horizon`, from `from` on, whose value lies farther than `tolerance` from
// `target` (NaN is never near). Where that bar lies in the horizon's last half, the run goes on
// for up to kLongestCycle bars to see whether its state has come back to where it was at the
// horizon: then the filter repeats those values for ever, and a far one among them means that
// its float elements have stopped short of the target.
template <class P>
Run RunTest(P pipeline, int64_t horizon, int64_t from, int64_t step, float before, float after,
            double target, double tolerance) {
  const auto far = [&](double y) { return !(Magnitude(y - target) <= tolerance); };
  Run run{from - 1, false, false};
  for (int64_t i = 0; i < horizon; ++i) {
    const double y = ValueAt(pipeline, i, i < step ? before : after);
    if (i >= from && far(y)) run.lastFar = i;
  }
  if (run.lastFar < horizon / 2) return run;
  const P atHorizon = pipeline;
  bool farInCycle = false;
  bool numbers = true;
  for (int64_t i = horizon; i < horizon + kLongestCycle; ++i) {
    const double y = ValueAt(pipeline, i, after);
    farInCycle = far(y) || farInCycle;
    numbers = Magnitude(y) < std::numeric_limits<double>::infinity() && numbers;
    if (SameState(pipeline, atHorizon)) {
      run.stoppedFar = farInCycle && numbers;
      run.noNumber = !numbers;
      break;
    }
  }
  return run;
}

// The larger of the step test's bars and the start-up's, for a horizon long enough that the
// filter is seen to stay settled; SERIESFILTERS_NEVER_SETTLES when no horizon up to kLastHorizon
// is, or the filter settles to no number; SERIESFILTERS_STOPS_SHORT when its state comes to rest
// farther than the tolerance from where it should settle; SERIESFILTERS_HARDLY_MOVES when no
// value of either test ever lies outside the tolerance and the step does not move the output
// out of it either, so that the figure would be 0 without the filter doing anything.
template <class P>
int32_t SettlingBars(const P& full, double tolerance) {
  if (!(tolerance > 0.0 && tolerance < 1.0)) return SERIESFILTERS_BAD_ARGUMENT;
  const auto pipeline = Unscaled(full);
  const int64_t firstWritten = P::kWritesElementZero ? 0 : 1;
  const auto level = static_cast<float>(kLevel);
  const auto high = static_cast<float>(kLevel + kStep);
  for (int64_t horizon = kFirstHorizon; horizon <= kLastHorizon; horizon *= 2) {
    const SettledValue towardsHigh = Settled(pipeline, high, horizon);
    const SettledValue towardsLevel = Settled(pipeline, level, horizon);
    const double settledHigh = towardsHigh.value;
    const double settledLevel = towardsLevel.value;
    if (!(Magnitude(settledHigh) < std::numeric_limits<double>::infinity()) ||
        !(Magnitude(settledLevel) < std::numeric_limits<double>::infinity())) {
      return SERIESFILTERS_NEVER_SETTLES;
    }
    if (!towardsHigh.atRest || !towardsLevel.atRest) continue;  // a longer horizon, then
    const Run afterStep =
        RunTest(pipeline, horizon, kStepBar, kStepBar, level, high, settledHigh, kStep * tolerance);
    const Run startUp =
        RunTest(pipeline, horizon, firstWritten, 0, level, level, settledLevel, kLevel * tolerance);
    if (afterStep.noNumber || startUp.noNumber) return SERIESFILTERS_NEVER_SETTLES;
    if (afterStep.stoppedFar || startUp.stoppedFar) return SERIESFILTERS_STOPS_SHORT;
    // Settled for good: no far bar in the horizon's last half.
    if (afterStep.lastFar < horizon / 2 && startUp.lastFar < horizon / 2) {
      const int64_t stepBars = afterStep.lastFar - kStepBar + 1;
      // The first bar from which every written value is near: 0 where all of them are.
      const int64_t startBars = startUp.lastFar < firstWritten ? 0 : startUp.lastFar + 1;
      if (stepBars == 0 && startBars == 0 &&
          RunTest(pipeline, horizon, kStepBar, kStepBar, level, high, settledLevel,
                  kStep * tolerance)
                  .lastFar < kStepBar) {
        return SERIESFILTERS_HARDLY_MOVES;
      }
      return static_cast<int32_t>(stepBars > startBars ? stepBars : startBars);
    }
  }
  return SERIESFILTERS_NEVER_SETTLES;
}

// ---- Frequency response ----

template <class S>
concept LinearStage = requires(const S stage) {
  { stage.Transfer() } -> std::same_as<TransferFunction>;
};

template <class P>
struct Linearity;
template <bool kNormalised, class... Stages>
struct Linearity<Pipeline<kNormalised, Stages...>> {
  static constexpr bool kLinear = !kNormalised && (LinearStage<Stages> && ...);
};

template <class P>
constexpr bool kIsLinear = Linearity<P>::kLinear;

template <class... Stages>
TransferFunction TransferOf(const StageChain<Stages...>& chain) {
  if constexpr (sizeof...(Stages) == 1) {
    return chain.stage.Transfer();
  } else {
    return chain.stage.Transfer() * TransferOf(chain.rest);
  }
}

struct Complex {
  double re;
  double im;
  friend Complex operator*(Complex a, Complex b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
  }
  friend Complex operator+(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
  friend Complex operator/(Complex a, Complex b) {
    const double d = b.re * b.re + b.im * b.im;
    return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
  }
};

constexpr double kPi = 3.141592653589793;

// atan2(y, x) in (-pi, pi], in double arithmetic alone: the library takes no trigonometry from
// the C runtime (a Windows DLL's would be x87 code). The argument is brought to within
// tan(pi / 24) of one of 0, pi/12 and pi/6 by the addition formula, where eight terms of the
// series are within a few units of the last place.
double Atan(double t) {                          // 0 <= t <= 1
  constexpr double kTan15 = 0.2679491924311227;  // tan(pi / 12) = 2 - sqrt(3)
  constexpr double kTan30 = 0.5773502691896258;  // tan(pi / 6)
  double base = 0.0;
  double c = 0.0;
  if (t > 0.6682786822) {  // tan(5 pi / 24): nearer pi/4
    base = kPi / 4;
    c = 1.0;
  } else if (t > 0.4142135624) {  // tan(pi / 8)
    base = kPi / 6;
    c = kTan30;
  } else if (t > 0.1316524976) {  // tan(pi / 24)
    base = kPi / 12;
    c = kTan15;
  }
  const double u = (t - c) / (1.0 + t * c);
  const double u2 = u * u;
  double series = 0.0;
  for (int k = 15; k >= 1; k -= 2) series = series * u2 + (((k / 2) % 2 == 0) ? 1.0 : -1.0) / k;
  return base + u * series;
}

double Atan2(double y, double x) {
  const double ay = Magnitude(y);
  const double ax = Magnitude(x);
  if (ax == 0.0 && ay == 0.0) return 0.0;
  double angle = ay <= ax ? Atan(ay / ax) : kPi / 2 - Atan(ax / ay);
  if (x < 0.0) angle = kPi - angle;
  return y < 0.0 ? -angle : angle;
}

// p(e^{-iw}) and the sum of k p_k e^{-ikw}, from the unit phasor e^{-iw}.
void Evaluate(const Polynomial& p, Complex phasor, Complex& value, Complex& weighted) {
  value = {0.0, 0.0};
  weighted = {0.0, 0.0};
  Complex power{1.0, 0.0};
  for (int k = 0; k < p.terms; ++k) {
    value = value + Complex{p.c[k] * power.re, p.c[k] * power.im};
    weighted = weighted + Complex{k * p.c[k] * power.re, k * p.c[k] * power.im};
    power = power * phasor;
  }
}

// q(u) and q'(u), by Horner's rule.
void EvaluateAt(const Polynomial& q, Complex u, Complex& value, Complex& slope) {
  value = {0.0, 0.0};
  slope = {0.0, 0.0};
  for (int k = q.terms - 1; k >= 0; --k) {
    slope = slope * u + value;
    value = value * u + Complex{q.c[k], 0.0};
  }
}

// The trend's and the shortest cycle's numerators of a factor: whether all of a polynomial's
// coefficients are zero, and its value at z^-1 = -1.
bool IsZero(const Polynomial& p) {
  for (int k = 0; k < p.terms; ++k) {
    if (p.c[k] != 0.0) return false;
  }
  return true;
}

// A factor of the transfer function as it is evaluated: a numerator N = (1 + z^-1)^m N', where m
// counts the zeros at 2 bars that the design places there (the smoothers' drive sums or cancels
// neighbouring inputs), found up to the rounding of the coefficients and taken out, so that they
// are exact: each has the gain |1 + z^-1| and a delay of half a bar at every period, and the
// delay at 2 bars is the limit from the longer periods instead of what rounding leaves there
// (SuperSmoother's residue gave 0.5 bar more, UltimateSmoother's -1e15 bars).
struct PreparedFactor {
  RationalFactor factor;
  int zerosAtTwoBars = 0;
  bool vanishes = false;  // N is zero: the factor's inner ratio u is 0 at every period
};

// A zero at z^-1 = -1 where N(-1) is within 2^-40 of the size of N's coefficients: rounding
// leaves some units of 2^-53, and no design puts a true zero that near without putting it there.
constexpr double kZeroAtTwoBars = 0x1p-40;

PreparedFactor Prepare(const RationalFactor& factor) {
  PreparedFactor prepared{factor};
  prepared.vanishes = IsZero(factor.numerator);
  // Only where the factor is the ratio itself (Q(u) = u), so that the zero is the filter's.
  const Polynomial& outer = factor.outer;
  if (prepared.vanishes || outer.terms != 2 || outer.c[0] != 0.0 || outer.c[1] != 1.0) {
    return prepared;
  }
  Polynomial& n = prepared.factor.numerator;
  while (n.terms > 1) {
    // N = (1 + z^-1) Q + r by synthetic division, from the highest power down.
    Polynomial q;
    q.terms = n.terms - 1;
    q.c[q.terms - 1] = n.c[n.terms - 1];
    double size = Magnitude(n.c[n.terms - 1]);
    for (int k = n.terms - 2; k >= 1; --k) {
      q.c[k - 1] = n.c[k] - q.c[k];
      size += Magnitude(n.c[k]);
    }
    size += Magnitude(n.c[0]);
    const double remainder = n.c[0] - q.c[0];
    if (!(Magnitude(remainder) <= kZeroAtTwoBars * size)) break;
    n = q;
    ++prepared.zerosAtTwoBars;
  }
  return prepared;
}

// Gain |H|, phase arg H (radians, in (-pi, pi]) and group delay (bars) at a cycle of `period`
// bars (infinite: the trend). H is a product of factors Q(u), u = N / D; each adds to the delay
// Re(u Q'(u) / Q(u) * (W_N / N - W_D / D)), where W_p is the sum of k p_k z^-k (for Q(u) = u, the
// delay of N less that of D), and half a bar for each zero taken out at 2 bars. The delay is NaN
// where the gain is zero (the trend for the high-pass filters: they have no lag behind a trend,
// since none of it passes).
void ResponseAt(const PreparedFactor* factors, int count, double period, double& gain,
                double& phase, double& delay) {
  const double w = period == std::numeric_limits<double>::infinity() ? 0.0 : 2.0 * kPi / period;
  const Complex phasor{CorrectlyRoundedCos(w), -CorrectlyRoundedCos(w - kPi / 2)};
  Complex value{1.0, 0.0};
  delay = 0.0;
  for (int f = 0; f < count; ++f) {
    const RationalFactor& factor = factors[f].factor;
    if (factors[f].vanishes) {  // Q(0), at every period
      value = value * Complex{factor.outer.c[0], 0.0};
      continue;
    }
    for (int k = 0; k < factors[f].zerosAtTwoBars; ++k) {
      value = value * Complex{1.0 + phasor.re, phasor.im};
      delay += 0.5;
    }
    Complex n, nk, d, dk, q, slope;
    Evaluate(factor.numerator, phasor, n, nk);
    Evaluate(factor.denominator, phasor, d, dk);
    const Complex u = n / d;
    EvaluateAt(factor.outer, u, q, slope);
    value = value * q;
    const Complex inner = (nk / n) + Complex{-(dk / d).re, -(dk / d).im};
    delay += ((u * slope / q) * inner).re;
  }
  gain = SquareRoot(value.re * value.re + value.im * value.im);
  phase = Atan2(value.im, value.re);
  if (gain == 0.0 || delay != delay) delay = std::numeric_limits<double>::quiet_NaN();
}

template <class P>
int32_t Response(const P& pipeline, int32_t count, const double* periods, double* gains,
                 double* phases, double* delays) {
  if constexpr (!kIsLinear<P>) {
    return SERIESFILTERS_BAD_ARGUMENT;
  } else {
    if (count < 0 || (count > 0 && periods == nullptr)) return SERIESFILTERS_BAD_ARGUMENT;
    // A cycle shorter than 2 bars is not one that a series sampled once a bar can hold: it would
    // be answered as the longer cycle it aliases to. Refused, as NaN is, before anything is
    // written.
    for (int32_t i = 0; i < count; ++i) {
      if (!(periods[i] >= 2.0)) return SERIESFILTERS_BAD_ARGUMENT;
    }
    const TransferFunction h = TransferOf(pipeline.stages);
    PreparedFactor factors[TransferFunction::kMostFactors];
    for (int f = 0; f < h.count; ++f) factors[f] = Prepare(h.factors[f]);
    for (int32_t i = 0; i < count; ++i) {
      double gain, phase, delay;
      ResponseAt(factors, h.count, periods[i], gain, phase, delay);
      if (gains != nullptr) gains[i] = gain;
      if (phases != nullptr) phases[i] = phase;
      if (delays != nullptr) delays[i] = delay;
    }
    return 0;
  }
}

}  // namespace
}  // namespace seriesfilters

extern "C" {

#define SERIESFILTERS_DECLARE(Type, name) Type name
#define SERIESFILTERS_PASS(Type, name) name
#define SERIESFILTERS_ANY_VALUE(Type, name) \
  Type {}
#define SERIESFILTERS_DEFINE_ANALYSIS(ordinal, Name, ...)                                          \
  SERIESFILTERS_DEFINE_SERIES_FUNCTION(Name##SkipNaN, float, RunSkippingNaN, Name, __VA_ARGS__)    \
  SERIESFILTERS_DEFINE_SERIES_FUNCTION(Name##FromDouble, double, Run, Name, __VA_ARGS__)           \
  SERIESFILTERS_DEFINE_SERIES_FUNCTION(Name##SkipNaNFromDouble, double, RunSkippingNaN, Name,      \
                                       __VA_ARGS__)                                                \
  int32_t SERIESFILTERS_CALL Name##SettlingBars(                                                   \
      SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_DECLARE, __VA_ARGS__), double tolerance) {        \
    const seriesfilters::DefaultFloatingPoint environment;                                         \
    return seriesfilters::SettlingBars(seriesfilters::Name##Pipeline(SERIESFILTERS_EACH_PARAMETER( \
                                           SERIESFILTERS_PASS, __VA_ARGS__)),                      \
                                       tolerance);                                                 \
  }                                                                                                \
  int32_t SERIESFILTERS_CALL Name##Response(                                                       \
      SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_DECLARE, __VA_ARGS__), int32_t count,             \
      const double* periods, double* gains, double* phases, double* delays) {                      \
    const seriesfilters::DefaultFloatingPoint environment;                                         \
    return seriesfilters::Response(seriesfilters::Name##Pipeline(SERIESFILTERS_EACH_PARAMETER(     \
                                       SERIESFILTERS_PASS, __VA_ARGS__)),                          \
                                   count, periods, gains, phases, delays);                         \
  }                                                                                                \
  static_assert(std::is_same_v<Name##SkipNaNFn, decltype(&Name##SkipNaN)>,                         \
                "the header's " #Name "SkipNaNFn differs");                                        \
  static_assert(std::is_same_v<Name##FromDoubleFn, decltype(&Name##FromDouble)>,                   \
                "the header's " #Name "FromDoubleFn differs");                                     \
  static_assert(std::is_same_v<Name##SkipNaNFromDoubleFn, decltype(&Name##SkipNaNFromDouble)>,     \
                "the header's " #Name "SkipNaNFromDoubleFn differs");                              \
  static_assert(std::is_same_v<Name##SettlingBarsFn, decltype(&Name##SettlingBars)>,               \
                "the header's " #Name "SettlingBarsFn differs");                                   \
  static_assert(std::is_same_v<Name##ResponseFn, decltype(&Name##Response)>,                       \
                "the header's " #Name "ResponseFn differs");                                       \
  static_assert(seriesfilters::catalogue::FilterOf(ordinal).linear ==                              \
                    seriesfilters::kIsLinear<decltype(seriesfilters::Name##Pipeline(               \
                        SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_ANY_VALUE, __VA_ARGS__)))>,     \
                "src/catalogue.json says otherwise of whether " #Name " is linear");
SERIESFILTERS_EXPORTS(SERIESFILTERS_DEFINE_ANALYSIS)
#undef SERIESFILTERS_DEFINE_ANALYSIS
#undef SERIESFILTERS_ANY_VALUE
#undef SERIESFILTERS_PASS
#undef SERIESFILTERS_DECLARE

}  // extern "C"
