// The numeric model shared by every filter: series are stored as float, arithmetic is double,
// and the few single-precision steps are written as float expressions where they occur.
#pragma once

#include <cfloat>
#include <concepts>
#include <cstdint>

// A float expression must round to float at once; excess precision (x87) would change the bits.
static_assert(FLT_EVAL_METHOD == 0, "build with SSE2 arithmetic (-msse2 -mfpmath=sse)");

namespace seriesfilters {

// The bits of a value as another type of the same size: std::bit_cast, which the C++ library of
// some C++20 compilers (emscripten's) lacks.
template <class To, class From>
constexpr To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}

// A float entering a double expression, and a period.
constexpr double Widen(float x) { return x; }
constexpr double Widen(int32_t x) { return x; }

// A double result stored as an element: round to nearest, ties to even.
constexpr float RoundToFloat(double x) { return static_cast<float>(x); }

// |x| and the square root as single SSE2 instructions. Some C runtimes' headers implement fabs
// and sqrt with x87 code (mingw-w64's on 32-bit x86), which depends on the caller's x87 settings.
constexpr double Magnitude(double x) { return __builtin_fabs(x); }
inline double SquareRoot(double x) { return __builtin_sqrt(x); }

// The one NaN that computed elements carry: positive, quiet, no payload. Which NaN an operation
// on NaNs yields is left open by IEEE 754 (x86 keeps the first operand's, whichever the compiler
// put first, or makes a negative one), so each computed element is passed through StoredValue
// to define its bits. Copied elements keep theirs.
inline constexpr float kComputedNaN = BitCast<float>(std::uint32_t{0x7FC00000u});

constexpr float StoredValue(float y) { return y == y ? y : kComputedNaN; }

// Two doubles in one vector register. Arithmetic on it is done lane by lane with the same IEEE
// rounding as on a scalar, so it only lets independent operations share an instruction.
using DoublePair = double __attribute__((vector_size(2 * sizeof(double))));

// [a[0], b[0]].
inline DoublePair FirstOfEach(DoublePair a, DoublePair b) {
  return __builtin_shufflevector(a, b, 0, 2);
}

// The square of x in single precision, added to sum in double: the step of a root mean square.
constexpr double AddSquare(double sum, float x) {
  const float square = x * x;
  return sum + Widen(square);
}

// The value of one lane: for one series, the value itself.
constexpr double LaneValue(double x, int) { return x; }

// The types a stage computes with when it runs over one series: double arithmetic, float
// elements and single-precision steps, int32_t periods, and a DoublePair for two values of the
// series that share a register. The stages are templates over such a set, so that ext/lanes.h
// can run the same code on several series side by side, one per vector lane.
struct OneLane {
  using Double = double;
  using Float = float;
  using Int = int32_t;
  using Pair = DoublePair;
};

// What a set of lane types must offer the stages: the numeric model's operations, each done lane
// by lane with the IEEE rounding of its scalar form, so that a series' bits never depend on the
// lanes beside it. OneLane and every vector lane type of ext/lanes.h satisfy it.
template <class L>
concept LaneTypes = requires(typename L::Double d, typename L::Float f, typename L::Int n,
                             typename L::Pair p, double scalar, float single) {
  // Widening is exact; rounding to float is to nearest, ties to even.
  { Widen(f) } -> std::same_as<typename L::Double>;
  { Widen(n) } -> std::same_as<typename L::Double>;
  { RoundToFloat(d) } -> std::same_as<typename L::Float>;
  { StoredValue(f) } -> std::same_as<typename L::Float>;
  { Magnitude(d) } -> std::same_as<typename L::Double>;
  { AddSquare(d, f) } -> std::same_as<typename L::Double>;
  { LaneValue(d, 0) } -> std::same_as<double>;
  // Double arithmetic, also with a scalar constant on either side.
  { d + d } -> std::same_as<typename L::Double>;
  { d - d } -> std::same_as<typename L::Double>;
  { d* d } -> std::same_as<typename L::Double>;
  { d / d } -> std::same_as<typename L::Double>;
  { d* scalar } -> std::same_as<typename L::Double>;
  { scalar - d } -> std::same_as<typename L::Double>;
  { scalar / d } -> std::same_as<typename L::Double>;
  // Single-precision steps.
  { f + f } -> std::same_as<typename L::Float>;
  { f - f } -> std::same_as<typename L::Float>;
  { f* f } -> std::same_as<typename L::Float>;
  { f / f } -> std::same_as<typename L::Float>;
  { f* single } -> std::same_as<typename L::Float>;
  // Two values of each series side by side.
  { FirstOfEach(p, p) } -> std::same_as<typename L::Pair>;
  { p + p } -> std::same_as<typename L::Pair>;
  { p - p } -> std::same_as<typename L::Pair>;
  { p* p } -> std::same_as<typename L::Pair>;
};
static_assert(LaneTypes<OneLane>);

}  // namespace seriesfilters
