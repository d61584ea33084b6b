// Several series side by side, one per vector lane: the value types over which the stages of
// src/filters/ run on kWidth series at once (the many-series functions of src/ext/).
//
// Lane k of every value belongs to series k, and every operation is the scalar IEEE operation of
// core/numeric.h done on each lane, with the same rounding, so the bits of a series never depend
// on which series share its registers, nor on how many do.
//
// The types are GCC's vector extensions, which the compiler maps to the unit's registers (SSE2,
// AVX, NEON), so the code is the same for every instruction set:
//   kWidth 2: two doubles in an SSE2 register; the floats in the low half of another.
//   kWidth 4: four doubles in an AVX register, four floats in an SSE one (with SSE2 or NEON, the
//             doubles in two registers: the banks keep four symbols a group whatever the kernel).
//   kWidth 8: eight doubles in an AVX-512 register, eight floats in an AVX one.
//
// Each translation unit that includes this compiles for one instruction set (src/ext/*_sse2.cpp,
// *_neon.cpp, *_avx2.cpp, *_avx512.cpp) and names it first in SERIESFILTERS_LANES_ISA: everything
// here, and in the kernels built on it, lives in an inline namespace of that name, so that the
// units' instantiations are distinct functions and no definition compiled for AVX2 can stand in for
// one that SSE2 code calls. Nothing here calls an inline function of one series.
#pragma once

#if !defined(SERIESFILTERS_LANES_ISA)
#error "name the unit's instruction set in SERIESFILTERS_LANES_ISA before including ext/lanes.h"
#endif

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include <cstdint>
#include <cstring>

#include "core/numeric.h"
#include "core/two_pole_coefficients.h"

namespace seriesfilters {
inline namespace SERIESFILTERS_LANES_ISA {

// Four floats: kBlock elements of one series, or the lanes of widths 2 and 4 (of width 2, the
// first two are lanes, the others unused).
using FloatVector = float __attribute__((vector_size(16)));

template <int kWidth>
struct LaneVectors;

template <>
struct LaneVectors<2> {
  using Double = double __attribute__((vector_size(16)));
  using DoubleBits = int64_t __attribute__((vector_size(16)));
  using Float = FloatVector;
  using FloatBits = int32_t __attribute__((vector_size(16)));
};

template <>
struct LaneVectors<4> {
  using Double = double __attribute__((vector_size(32)));
  using DoubleBits = int64_t __attribute__((vector_size(32)));
  using Float = FloatVector;
  using FloatBits = int32_t __attribute__((vector_size(16)));
};

template <>
struct LaneVectors<8> {
  using Double = double __attribute__((vector_size(64)));
  using DoubleBits = int64_t __attribute__((vector_size(64)));
  using Float = float __attribute__((vector_size(32)));
  using FloatBits = int32_t __attribute__((vector_size(32)));
};

// kWidth doubles, lane by lane.
template <int kWidth>
struct DoubleLanes {
  using Vector = typename LaneVectors<kWidth>::Double;
  Vector v;

  double operator[](int lane) const { return v[lane]; }
  void Set(int lane, double x) { v[lane] = x; }

#define SERIESFILTERS_LANE_OPERATOR(op)                                                 \
  friend DoubleLanes operator op(DoubleLanes a, DoubleLanes b) { return {a.v op b.v}; } \
  friend DoubleLanes operator op(DoubleLanes a, double b) { return {a.v op b}; }        \
  friend DoubleLanes operator op(double a, DoubleLanes b) { return {a op b.v}; }
  SERIESFILTERS_LANE_OPERATOR(+)
  SERIESFILTERS_LANE_OPERATOR(-)
  SERIESFILTERS_LANE_OPERATOR(*)
  SERIESFILTERS_LANE_OPERATOR(/)
#undef SERIESFILTERS_LANE_OPERATOR
};

// kWidth floats, lane by lane, in the first lanes of a LaneVectors::Float.
template <int kWidth>
struct FloatLanes {
  using Vector = typename LaneVectors<kWidth>::Float;
  Vector v;

  float operator[](int lane) const { return v[lane]; }
  void Set(int lane, float x) { v[lane] = x; }

#define SERIESFILTERS_LANE_OPERATOR(op)                                              \
  friend FloatLanes operator op(FloatLanes a, FloatLanes b) { return {a.v op b.v}; } \
  friend FloatLanes operator op(FloatLanes a, float b) { return {a.v op b}; }
  SERIESFILTERS_LANE_OPERATOR(+)
  SERIESFILTERS_LANE_OPERATOR(-)
  SERIESFILTERS_LANE_OPERATOR(*)
  SERIESFILTERS_LANE_OPERATOR(/)
#undef SERIESFILTERS_LANE_OPERATOR
};

// kWidth periods.
template <int kWidth>
struct IntLanes {
  int32_t lane[kWidth];

  int32_t operator[](int k) const { return lane[k]; }
};

// Two values of each series, as core/numeric.h's DoublePair is for one: [0] and [1].
template <class Double>
struct LanePair {
  Double v[2];

  Double& operator[](int k) { return v[k]; }
  const Double& operator[](int k) const { return v[k]; }

#define SERIESFILTERS_LANE_OPERATOR(op)                 \
  friend LanePair operator op(LanePair a, LanePair b) { \
    return {a.v[0] op b.v[0], a.v[1] op b.v[1]};        \
  }
  SERIESFILTERS_LANE_OPERATOR(+)
  SERIESFILTERS_LANE_OPERATOR(-)
  SERIESFILTERS_LANE_OPERATOR(*)
#undef SERIESFILTERS_LANE_OPERATOR
};

template <class Double>
LanePair<Double> FirstOfEach(const LanePair<Double>& a, const LanePair<Double>& b) {
  return {a[0], b[0]};
}

// The types of a stage run over kWidth series, as OneLane's over one.
template <int kWidth>
struct VectorLanes {
  using Double = DoubleLanes<kWidth>;
  using Float = FloatLanes<kWidth>;
  using Int = IntLanes<kWidth>;
  using Pair = LanePair<DoubleLanes<kWidth>>;
  static constexpr int kCount = kWidth;
};

// ---- numeric.h's operations, lane by lane ----

// Two floats, as the lanes of width 2 convert them.
using FloatPair = float __attribute__((vector_size(8)));

// On x86 the conversions are the instructions themselves, which GCC's generic forms do not always
// become; elsewhere (and for four lanes without AVX, and eight) the generic forms.
template <int kWidth>
DoubleLanes<kWidth> Widen(FloatLanes<kWidth> x) {
#if defined(__AVX__)
  if constexpr (kWidth == 4) return {_mm256_cvtps_pd(x.v)};
#endif
#if defined(__SSE2__)
  if constexpr (kWidth == 2) return {_mm_cvtps_pd(x.v)};
#endif
  if constexpr (kWidth == 2) {
    return {__builtin_convertvector(__builtin_shufflevector(x.v, x.v, 0, 1),
                                    typename LaneVectors<2>::Double)};
  } else {
    return {__builtin_convertvector(x.v, typename LaneVectors<kWidth>::Double)};
  }
}

// The unused lanes of a width-2 result are zero, so that they never hold a subnormal.
template <int kWidth>
FloatLanes<kWidth> RoundToFloat(DoubleLanes<kWidth> x) {
#if defined(__AVX__)
  if constexpr (kWidth == 4) return {_mm256_cvtpd_ps(x.v)};
#endif
#if defined(__SSE2__)
  if constexpr (kWidth == 2) return {_mm_cvtpd_ps(x.v)};
#endif
  if constexpr (kWidth == 2) {
    const FloatPair pair = __builtin_convertvector(x.v, FloatPair);
    return {__builtin_shufflevector(pair, FloatPair{}, 0, 1, 2, 3)};
  } else {
    return {__builtin_convertvector(x.v, typename FloatLanes<kWidth>::Vector)};
  }
}

template <int kWidth>
DoubleLanes<kWidth> Widen(IntLanes<kWidth> x) {
  DoubleLanes<kWidth> wide{};
  for (int k = 0; k < kWidth; ++k) wide.Set(k, static_cast<double>(x[k]));
  return wide;
}

template <int kWidth>
DoubleLanes<kWidth> Magnitude(DoubleLanes<kWidth> x) {
  using Bits = typename LaneVectors<kWidth>::DoubleBits;
  return {reinterpret_cast<typename DoubleLanes<kWidth>::Vector>(reinterpret_cast<Bits>(x.v) &
                                                                 INT64_MAX)};
}

// kComputedNaN in every lane that holds a NaN.
template <int kWidth>
FloatLanes<kWidth> StoredValue(FloatLanes<kWidth> y) {
  using Bits = typename LaneVectors<kWidth>::FloatBits;
  const Bits isNumber = y.v == y.v;
  const Bits nan = Bits{} + static_cast<int32_t>(0x7FC00000u);
  return {reinterpret_cast<typename FloatLanes<kWidth>::Vector>(
      (reinterpret_cast<Bits>(y.v) & isNumber) | (nan & ~isNumber))};
}

template <int kWidth>
double LaneValue(DoubleLanes<kWidth> x, int lane) {
  return x[lane];
}

// core/numeric.h's AddSquare on each lane: the square in single precision, added in double.
template <int kWidth>
DoubleLanes<kWidth> AddSquare(DoubleLanes<kWidth> sum, FloatLanes<kWidth> x) {
  const FloatLanes<kWidth> square = x * x;
  return sum + Widen(square);
}

static_assert(LaneTypes<VectorLanes<2>> && LaneTypes<VectorLanes<4>> && LaneTypes<VectorLanes<8>>);

// ---- Parameters, one per lane ----

template <int kWidth>
struct TwoPoleCoefficientLanes {
  DoubleLanes<kWidth> a1;
  DoubleLanes<kWidth> c2;
  DoubleLanes<kWidth> c3;
};

// The pole pair of each lane's period, each from MakeTwoPoleCoefficients.
template <int kWidth>
TwoPoleCoefficientLanes<kWidth> MakeTwoPoleCoefficients(IntLanes<kWidth> periods) {
  TwoPoleCoefficientLanes<kWidth> lanes{};
  for (int k = 0; k < kWidth; ++k) {
    const TwoPoleCoefficients one = seriesfilters::MakeTwoPoleCoefficients(periods[k]);
    lanes.a1.Set(k, one.a1);
    lanes.c2.Set(k, one.c2);
    lanes.c3.Set(k, one.c3);
  }
  return lanes;
}

// values[series[k]] in lane k.
template <int kWidth>
IntLanes<kWidth> GatherLanes(const int32_t* values, const int32_t (&series)[kWidth]) {
  IntLanes<kWidth> lanes{};
  for (int k = 0; k < kWidth; ++k) lanes.lane[k] = values[series[k]];
  return lanes;
}
template <int kWidth>
FloatLanes<kWidth> GatherLanes(const float* values, const int32_t (&series)[kWidth]) {
  FloatLanes<kWidth> lanes{};
  for (int k = 0; k < kWidth; ++k) lanes.Set(k, values[series[k]]);
  return lanes;
}

// ---- Between series and lanes: a block of kBlock elements of kWidth series ----

inline constexpr int32_t kBlock = 4;

// The kWidth floats at `source`, lane k from source[k].
template <int kWidth>
FloatLanes<kWidth> LoadLanes(const float* source) {
  FloatLanes<kWidth> lanes{};
  std::memcpy(&lanes.v, source, kWidth * sizeof(float));
  return lanes;
}
template <int kWidth>
void StoreLanes(float* target, FloatLanes<kWidth> lanes) {
  std::memcpy(target, &lanes.v, kWidth * sizeof(float));
}

// elements[j] gets element j of every series, from series[k] holding elements 0 to 3 of series k:
// a transposition.
template <int kWidth>
void ElementsOfSeries(const FloatVector (&series)[kWidth], FloatLanes<kWidth> (&elements)[kBlock]) {
  if constexpr (kWidth == 2) {
    elements[0].v = __builtin_shufflevector(series[0], series[1], 0, 4, 1, 5);
    elements[1].v = __builtin_shufflevector(elements[0].v, elements[0].v, 2, 3, 2, 3);
    elements[2].v = __builtin_shufflevector(series[0], series[1], 2, 6, 3, 7);
    elements[3].v = __builtin_shufflevector(elements[2].v, elements[2].v, 2, 3, 2, 3);
  } else if constexpr (kWidth == 8) {
    // Two transpositions of four series, side by side.
    const FloatVector low[4] = {series[0], series[1], series[2], series[3]};
    const FloatVector high[4] = {series[4], series[5], series[6], series[7]};
    FloatLanes<4> lows[kBlock];
    FloatLanes<4> highs[kBlock];
    ElementsOfSeries<4>(low, lows);
    ElementsOfSeries<4>(high, highs);
    for (int j = 0; j < kBlock; ++j) {
      elements[j].v = __builtin_shufflevector(lows[j].v, highs[j].v, 0, 1, 2, 3, 4, 5, 6, 7);
    }
  } else {
    static_assert(kWidth == kBlock);
    const FloatVector low01 = __builtin_shufflevector(series[0], series[1], 0, 4, 1, 5);
    const FloatVector high01 = __builtin_shufflevector(series[0], series[1], 2, 6, 3, 7);
    const FloatVector low23 = __builtin_shufflevector(series[2], series[3], 0, 4, 1, 5);
    const FloatVector high23 = __builtin_shufflevector(series[2], series[3], 2, 6, 3, 7);
    elements[0].v = __builtin_shufflevector(low01, low23, 0, 1, 4, 5);
    elements[1].v = __builtin_shufflevector(low01, low23, 2, 3, 6, 7);
    elements[2].v = __builtin_shufflevector(high01, high23, 0, 1, 4, 5);
    elements[3].v = __builtin_shufflevector(high01, high23, 2, 3, 6, 7);
  }
}

// The reverse: series[k] gets elements 0 to 3 of series k.
template <int kWidth>
void SeriesOfElements(const FloatLanes<kWidth> (&elements)[kBlock], FloatVector (&series)[kWidth]) {
  if constexpr (kWidth == 2) {
    const FloatVector low01 = __builtin_shufflevector(elements[0].v, elements[1].v, 0, 4, 1, 5);
    const FloatVector low23 = __builtin_shufflevector(elements[2].v, elements[3].v, 0, 4, 1, 5);
    series[0] = __builtin_shufflevector(low01, low23, 0, 1, 4, 5);
    series[1] = __builtin_shufflevector(low01, low23, 2, 3, 6, 7);
  } else if constexpr (kWidth == 8) {
    FloatLanes<4> lows[kBlock];
    FloatLanes<4> highs[kBlock];
    for (int j = 0; j < kBlock; ++j) {
      lows[j].v = __builtin_shufflevector(elements[j].v, elements[j].v, 0, 1, 2, 3);
      highs[j].v = __builtin_shufflevector(elements[j].v, elements[j].v, 4, 5, 6, 7);
    }
    FloatVector low[4];
    FloatVector high[4];
    SeriesOfElements<4>(lows, low);
    SeriesOfElements<4>(highs, high);
    for (int k = 0; k < 4; ++k) {
      series[k] = low[k];
      series[k + 4] = high[k];
    }
  } else {
    // A transposition is its own reverse.
    const FloatVector rows[kWidth] = {elements[0].v, elements[1].v, elements[2].v, elements[3].v};
    FloatLanes<kWidth> columns[kBlock];
    ElementsOfSeries(rows, columns);
    for (int k = 0; k < kWidth; ++k) series[k] = columns[k].v;
  }
}

}  // namespace SERIESFILTERS_LANES_ISA
}  // namespace seriesfilters
