// The export list in C++: tools/catalogue/expand.py writes src/generated/export_list.h from the
// catalogue (src/catalogue.json), and everything in C++ that names the exports is made from it: the
// C boundary (src/exports.cpp), the companion library's functions, the tests' dispatch and
// bindings, the fuzz harness, the benchmarks and the command-line tool.
//
// SERIESFILTERS_EXPORTS(X) expands X(ordinal, Name, (Type, name)...) once per export, by ordinal:
// its frozen ordinal in the Windows export table, its name, and its own parameters in the order of
// its argument list, which is always (const float* input, <parameters>, int32_t count, float*
// output). seriesfilters::catalogue::kFilters holds the rest of each entry as data.
#pragma once

#include <cstdint>
#include <limits>

// SERIESFILTERS_EACH_PARAMETER(F, (Type, name)...) applies F(Type, name) to each parameter of an
// entry, separated by commas: with F(Type, name) defined as `Type name` it gives a parameter list,
// as `name` an argument list.
#define SERIESFILTERS_EACH_PARAMETER(F, ...)                                           \
  SERIESFILTERS_PICK_BY_COUNT(__VA_ARGS__, SERIESFILTERS_EACH_4, SERIESFILTERS_EACH_3, \
                              SERIESFILTERS_EACH_2, SERIESFILTERS_EACH_1)              \
  (F, __VA_ARGS__)
#define SERIESFILTERS_PICK_BY_COUNT(_1, _2, _3, _4, chosen, ...) chosen
#define SERIESFILTERS_EACH_1(F, a) F a
#define SERIESFILTERS_EACH_2(F, a, b) F a, F b
#define SERIESFILTERS_EACH_3(F, a, b, c) F a, F b, F c
#define SERIESFILTERS_EACH_4(F, a, b, c, d) F a, F b, F c, F d

namespace seriesfilters::catalogue {

// What a parameter is: a length in bars (int32_t) or a factor (float).
enum class ParameterKind { kPeriod, kFactor };

// The output elements an export may leave as the caller supplied them.
enum class Unwritten {
  kNone,              // it writes every element
  kFirst,             // element 0
  kAllWhenScaleZero,  // the whole output, when its scale (an RMS) is zero
};

inline constexpr double kUnbounded = std::numeric_limits<double>::infinity();

struct Parameter {
  const char* name;        // as the C headers write it: hpPeriod
  const char* optionName;  // as the command-line tool writes it: hp-period
  ParameterKind kind;
  double typical;  // what examples and benchmarks use
  // The domain, where the filter is defined: every front end refuses a value outside it (and a
  // factor that is not finite as a float). -kUnbounded or kUnbounded: no bound.
  double domainLowest;
  double domainHighest;
  // The sensible range, outside which a tool warns.
  double lowest;
  double highest;
  const char* summary;
};

inline constexpr int kMostParameters = 4;

struct Filter {
  int32_t ordinal;
  const char* name;         // SuperSmoother
  const char* commandName;  // super-smoother
  const char* summary;
  Unwritten unwritten;
  bool linear;  // a linear filter, whose gain and delay a frequency response describes
  int32_t parameterCount;
  Parameter parameters[kMostParameters];
};

}  // namespace seriesfilters::catalogue
