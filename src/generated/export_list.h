// Generated from src/catalogue.json by tools/catalogue/expand.py: do not edit.
// clang-format off
// The export list in C++, for the code that every export needs (the C boundary, the companion
// library's functions, the tests, the tools). src/export_list_macros.h documents its use.
#pragma once

#include "export_list_macros.h"

// X(ordinal, Name, (Type, name)...) for every export, by ordinal: the ordinals run 1, 2, 3, ...
// with no gap, so a table made from this list is indexed by ordinal - 1.
#define SERIESFILTERS_EXPORTS(X) \
  X(1, BandPass, (int32_t, hpPeriod), (int32_t, lpPeriod)) \
  X(2, CyberneticOscillator, (int32_t, hpPeriod), (int32_t, lpPeriod)) \
  X(3, HighPass, (int32_t, period)) \
  X(4, LaguerreFilter, (float, gamma), (int32_t, period)) \
  X(5, LaguerreOscillator, (float, gamma), (int32_t, period)) \
  X(6, OneEuroFilter, (int32_t, minPeriod), (float, beta)) \
  X(7, SuperSmoother, (int32_t, period)) \
  X(8, UltimateSmoother, (int32_t, period))

// X(Type, name) for every parameter name of the exports, once.
#define SERIESFILTERS_PARAMETER_NAMES(X) \
  X(int32_t, hpPeriod) \
  X(int32_t, lpPeriod) \
  X(int32_t, period) \
  X(float, gamma) \
  X(int32_t, minPeriod) \
  X(float, beta)

namespace seriesfilters::catalogue {

// By ordinal: kFilters[ordinal - 1].
inline constexpr Filter kFilters[] = {
    {1, "BandPass", "band-pass",
     "HighPass with hpPeriod, then SuperSmoother with lpPeriod: the cycles between the two periods.",
     Unwritten::kNone, true, 2,
     {
         {"hpPeriod", "hp-period", ParameterKind::kPeriod, 48, 1, kUnbounded,
          2, kUnbounded,
          "The high-pass period in bars: slower swings are removed (typically 48)."},
         {"lpPeriod", "lp-period", ParameterKind::kPeriod, 10, 1, kUnbounded,
          2, kUnbounded,
          "The low-pass (SuperSmoother) period in bars: faster swings are smoothed away (typically 10)."},
     }},
    {2, "CyberneticOscillator", "cybernetic-oscillator",
     "BandPass divided by its root mean square over the first 100 elements.",
     Unwritten::kAllWhenScaleZero, false, 2,
     {
         {"hpPeriod", "hp-period", ParameterKind::kPeriod, 48, 1, kUnbounded,
          2, kUnbounded,
          "The high-pass period in bars: slower swings are removed (typically 48)."},
         {"lpPeriod", "lp-period", ParameterKind::kPeriod, 10, 1, kUnbounded,
          2, kUnbounded,
          "The low-pass (SuperSmoother) period in bars: faster swings are smoothed away (typically 10)."},
     }},
    {3, "HighPass", "high-pass",
     "Two-pole high-pass filter: the swings shorter than the period; elements 0 to 3 are 0.",
     Unwritten::kNone, true, 1,
     {
         {"period", "period", ParameterKind::kPeriod, 20, 1, kUnbounded,
          2, kUnbounded,
          "The cutoff period in bars (typically 10 to 50)."},
     }},
    {4, "LaguerreFilter", "laguerre-filter",
     "UltimateSmoother, then a five-stage Laguerre smoother with feedback gamma.",
     Unwritten::kFirst, true, 2,
     {
         {"gamma", "gamma", ParameterKind::kFactor, 0.8, 0, 1,
          0, 1,
          "The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8)."},
         {"period", "period", ParameterKind::kPeriod, 20, 1, kUnbounded,
          2, kUnbounded,
          "The UltimateSmoother period in bars that feeds the Laguerre stages."},
     }},
    {5, "LaguerreOscillator", "laguerre-oscillator",
     "UltimateSmoother minus one Laguerre stage of itself, over its root mean square.",
     Unwritten::kAllWhenScaleZero, false, 2,
     {
         {"gamma", "gamma", ParameterKind::kFactor, 0.8, 0, 1,
          0, 1,
          "The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8)."},
         {"period", "period", ParameterKind::kPeriod, 20, 1, kUnbounded,
          2, kUnbounded,
          "The UltimateSmoother period in bars that feeds the Laguerre stage."},
     }},
    {6, "OneEuroFilter", "one-euro-filter",
     "Adaptive exponential average whose period, minPeriod plus beta times the size of the smoothed change, grows as the series moves.",
     Unwritten::kFirst, false, 2,
     {
         {"minPeriod", "min-period", ParameterKind::kPeriod, 10, 0, kUnbounded,
          1, kUnbounded,
          "The smallest smoothing period in bars, when the series is still."},
         {"beta", "beta", ParameterKind::kFactor, 0.5, 0, kUnbounded,
          0, kUnbounded,
          "How fast the period grows with the smoothed change (typically 0 to 1)."},
     }},
    {7, "SuperSmoother", "super-smoother",
     "Two-pole low-pass filter; elements 0 and 1 are copies of the input.",
     Unwritten::kNone, true, 1,
     {
         {"period", "period", ParameterKind::kPeriod, 20, 1, kUnbounded,
          2, kUnbounded,
          "The cutoff period in bars (typically 10 to 50)."},
     }},
    {8, "UltimateSmoother", "ultimate-smoother",
     "Two-pole low-lag smoother; elements 0 to 3 are copies of the input.",
     Unwritten::kNone, true, 1,
     {
         {"period", "period", ParameterKind::kPeriod, 20, 1, kUnbounded,
          2, kUnbounded,
          "The cutoff period in bars (typically 10 to 50)."},
     }},
};

inline constexpr int kFilterCount = sizeof kFilters / sizeof kFilters[0];

// The ordinals in the order every listing shows the exports: by name.
inline constexpr int32_t kListingOrder[] = {1, 2, 3, 4, 5, 6, 7, 8};

// The export with that ordinal (from 1 to kFilterCount).
constexpr const Filter& FilterOf(int32_t ordinal) { return kFilters[ordinal - 1]; }

}  // namespace seriesfilters::catalogue
