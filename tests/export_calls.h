// Every export with one set of parameters, callable through the library or through the literal
// model, so that tests can run all eight the same way.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "exports_binding.h"
#include "literal_model.h"

namespace testing_support {

// Holds the arguments of all exports at once; each call reads just the fields its filter takes.
// Tests also fill it by position, as in {48, 10, 0.5f, 0.1f}, so the field order matters.
struct Parameters {
  int32_t period = 10;        // period, hpPeriod and minPeriod
  int32_t secondPeriod = 10;  // lpPeriod
  float gamma = 0.8f;
  float beta = 0.5f;
};

// The numeric values feed the random seeds of the differential tests, from 0 for kBandPass to 7
// for kUltimateSmoother, so reordering the enumerators changes those tests' cases.
enum class Export {
  kBandPass,
  kCyberneticOscillator,
  kHighPass,
  kLaguerreFilter,
  kLaguerreOscillator,
  kOneEuroFilter,
  kSuperSmoother,
  kUltimateSmoother,
};

// The parameterised suites run over this list, so an enumerator missing here is not tested. The
// fuzz harnesses pick from it by index, so its order decides which filter a stored input reaches.
inline const Export kAllExports[] = {Export::kBandPass,           Export::kCyberneticOscillator,
                                     Export::kHighPass,           Export::kLaguerreFilter,
                                     Export::kLaguerreOscillator, Export::kOneEuroFilter,
                                     Export::kSuperSmoother,      Export::kUltimateSmoother};

// The suites use these strings as test name suffixes, so each must be unique and made of
// characters GoogleTest accepts in a name.
inline std::string NameOf(Export which) {
  switch (which) {
    case Export::kBandPass:
      return "BandPass";
    case Export::kCyberneticOscillator:
      return "CyberneticOscillator";
    case Export::kHighPass:
      return "HighPass";
    case Export::kLaguerreFilter:
      return "LaguerreFilter";
    case Export::kLaguerreOscillator:
      return "LaguerreOscillator";
    case Export::kOneEuroFilter:
      return "OneEuroFilter";
    case Export::kSuperSmoother:
      return "SuperSmoother";
    case Export::kUltimateSmoother:
      return "UltimateSmoother";
  }
  // Reached only by a value that is none of the enumerators.
  return "?";
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Export;
// failures then show the filter's name instead of a raw value.
inline void PrintTo(Export which, std::ostream* out) { *out << NameOf(which); }

// Calls one export of the library under test.
inline void CallLibrary(Export which, const Parameters& p, const float* input, int32_t count,
                        float* output) {
  const Exports& e = TestedExports();
  // Having no default lets a compiler warn when a new enumerator has no case. The exports return
  // void, which is why their calls can stand in return statements.
  switch (which) {
    case Export::kBandPass:
      return e.bandPass(input, p.period, p.secondPeriod, count, output);
    case Export::kCyberneticOscillator:
      return e.cyberneticOscillator(input, p.period, p.secondPeriod, count, output);
    case Export::kHighPass:
      return e.highPass(input, p.period, count, output);
    case Export::kLaguerreFilter:
      // gamma goes before the period here, while OneEuroFilter takes its period before beta.
      // Integers and floats convert implicitly, so swapped arguments could compile unnoticed.
      return e.laguerreFilter(input, p.gamma, p.period, count, output);
    case Export::kLaguerreOscillator:
      return e.laguerreOscillator(input, p.gamma, p.period, count, output);
    case Export::kOneEuroFilter:
      return e.oneEuroFilter(input, p.period, p.beta, count, output);
    case Export::kSuperSmoother:
      return e.superSmoother(input, p.period, count, output);
    case Export::kUltimateSmoother:
      return e.ultimateSmoother(input, p.period, count, output);
  }
}

// Calls the literal model of one export.
inline void CallModel(Export which, const Parameters& p, const float* input, int32_t count,
                      float* output) {
  namespace m = literal_model;
  // Each case must pass the same fields in the same order as CallLibrary, or a difference in
  // arguments would show up as a difference in results.
  switch (which) {
    case Export::kBandPass:
      return m::BandPass(input, p.period, p.secondPeriod, count, output);
    case Export::kCyberneticOscillator:
      return m::CyberneticOscillator(input, p.period, p.secondPeriod, count, output);
    case Export::kHighPass:
      return m::HighPass(input, p.period, count, output);
    case Export::kLaguerreFilter:
      return m::LaguerreFilter(input, p.gamma, p.period, count, output);
    case Export::kLaguerreOscillator:
      return m::LaguerreOscillator(input, p.gamma, p.period, count, output);
    case Export::kOneEuroFilter:
      return m::OneEuroFilter(input, p.period, p.beta, count, output);
    case Export::kSuperSmoother:
      return m::SuperSmoother(input, p.period, count, output);
    case Export::kUltimateSmoother:
      return m::UltimateSmoother(input, p.period, count, output);
  }
}

// The library's output for a series, on an output array that starts as `initial`.
inline std::vector<float> LibraryOutput(Export which, const Parameters& p,
                                        const std::vector<float>& input, float initial) {
  // Sized exactly to the input. Passing kUntouched as the initial value lets a caller tell which
  // elements were written.
  std::vector<float> output(input.size(), initial);
  // The count is an int32_t, so the series must be shorter than 2^31 elements. An empty series is
  // passed as count 0, and its data() may be null.
  CallLibrary(which, p, input.data(), static_cast<int32_t>(input.size()), output.data());
  return output;
}

inline std::vector<float> ModelOutput(Export which, const Parameters& p,
                                      const std::vector<float>& input, float initial) {
  // Prepared just as in LibraryOutput, so that with equal initial values the two vectors can be
  // compared whole, unwritten elements included.
  std::vector<float> output(input.size(), initial);
  CallModel(which, p, input.data(), static_cast<int32_t>(input.size()), output.data());
  return output;
}

}  // namespace testing_support
