// The library's exports, listed once. Everything that names them is made from this list: the C
// boundary (src/exports.cpp), the C++ declarations of the filters, the Linux export map, the
// Windows module-definition file and the symbol checks (read by cmake/ExportList.cmake), the tests'
// dispatch and bindings, the fuzz harness, the benchmark and the demo host.
//
// SERIESFILTERS_EXPORTS(X) expands X(ordinal, Name, (Type, name)...) once per export: its ordinal
// in the Windows export table, its name, and its own parameters in the order of its argument list,
// which is always (const float* input, <parameters>, int32_t count, float* output).
//
// The ordinals are frozen: hosts may bind by ordinal, so an entry never changes its number and a
// new export takes the next free one at the end of the list. Ordinals 1 to 8 follow the
// alphabetical order of the first eight exports.
#pragma once

#define SERIESFILTERS_EXPORTS(X)                                       \
  X(1, BandPass, (int32_t, hpPeriod), (int32_t, lpPeriod))             \
  X(2, CyberneticOscillator, (int32_t, hpPeriod), (int32_t, lpPeriod)) \
  X(3, HighPass, (int32_t, period))                                    \
  X(4, LaguerreFilter, (float, gamma), (int32_t, period))              \
  X(5, LaguerreOscillator, (float, gamma), (int32_t, period))          \
  X(6, OneEuroFilter, (int32_t, minPeriod), (float, beta))             \
  X(7, SuperSmoother, (int32_t, period))                               \
  X(8, UltimateSmoother, (int32_t, period))

// SERIESFILTERS_EACH_PARAMETER(F, (Type, name)...) applies F(Type, name) to each parameter of an
// entry, separated by commas: with F(Type, name) defined as `Type name` it gives a parameter list,
// as `name` an argument list.
#define SERIESFILTERS_EACH_PARAMETER(F, ...)                                           \
  SERIESFILTERS_PICK_BY_COUNT(__VA_ARGS__, SERIESFILTERS_EACH_3, SERIESFILTERS_EACH_2, \
                              SERIESFILTERS_EACH_1)                                    \
  (F, __VA_ARGS__)
#define SERIESFILTERS_PICK_BY_COUNT(_1, _2, _3, chosen, ...) chosen
#define SERIESFILTERS_EACH_1(F, a) F a
#define SERIESFILTERS_EACH_2(F, a, b) F a, F b
#define SERIESFILTERS_EACH_3(F, a, b, c) F a, F b, F c
