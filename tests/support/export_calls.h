// Every export, callable through the library or through the literal model with one set of
// parameters, so that tests can run all of them the same way. Made from the export list.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export_list.h"
#include "exports_binding.h"
#include "literal_model.h"

namespace testing_support {

// The typical value of the parameter of that name, in the first export that takes it.
template <class Type>
consteval Type TypicalOfName(std::string_view name) {
  for (const auto& filter : seriesfilters::catalogue::kFilters) {
    for (int32_t k = 0; k < filter.parameterCount; ++k) {
      if (name == filter.parameters[k].name) return static_cast<Type>(filter.parameters[k].typical);
    }
  }
  return Type{};
}

// One member per parameter name of the export list, at its typical value; each export takes the
// ones it names.
struct Parameters {
#define SERIESFILTERS_PARAMETER_MEMBER(Type, name) Type name = TypicalOfName<Type>(#name);
  SERIESFILTERS_PARAMETER_NAMES(SERIESFILTERS_PARAMETER_MEMBER)
#undef SERIESFILTERS_PARAMETER_MEMBER
};

enum class Export {
#define SERIESFILTERS_ENUMERATOR(ordinal, Name, ...) k##Name,
  SERIESFILTERS_EXPORTS(SERIESFILTERS_ENUMERATOR)
#undef SERIESFILTERS_ENUMERATOR
};

inline constexpr Export kAllExports[] = {
#define SERIESFILTERS_ENUMERATOR(ordinal, Name, ...) Export::k##Name,
    SERIESFILTERS_EXPORTS(SERIESFILTERS_ENUMERATOR)
#undef SERIESFILTERS_ENUMERATOR
};

// The export's name, and the names of its parameters in the order of its argument list.
struct ExportNames {
  const char* name;
  std::vector<std::string> parameters;
};

inline const ExportNames& NamesOf(Export which) {
#define SERIESFILTERS_PARAMETER_NAME(Type, name) #name
#define SERIESFILTERS_NAMES(ordinal, Name, ...) \
  {#Name, {SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_PARAMETER_NAME, __VA_ARGS__)}},
  static const ExportNames kNames[] = {SERIESFILTERS_EXPORTS(SERIESFILTERS_NAMES)};
#undef SERIESFILTERS_NAMES
#undef SERIESFILTERS_PARAMETER_NAME
  return kNames[static_cast<int>(which)];
}

inline std::string NameOf(Export which) { return NamesOf(which).name; }

inline void PrintTo(Export which, std::ostream* out) { *out << NameOf(which); }

#define SERIESFILTERS_ARGUMENT(Type, name) p.name

// Calls one export of the library under test.
inline void CallLibrary(Export which, const Parameters& p, const float* input, int32_t count,
                        float* output) {
  const Exports& e = TestedExports();
  switch (which) {
#define SERIESFILTERS_CALL_LIBRARY(ordinal, Name, ...)                                             \
  case Export::k##Name:                                                                            \
    return e.Name(input, SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_ARGUMENT, __VA_ARGS__), count, \
                  output);
    SERIESFILTERS_EXPORTS(SERIESFILTERS_CALL_LIBRARY)
#undef SERIESFILTERS_CALL_LIBRARY
  }
}

// Calls the literal model of one export.
inline void CallModel(Export which, const Parameters& p, const float* input, int32_t count,
                      float* output) {
  switch (which) {
#define SERIESFILTERS_CALL_MODEL(ordinal, Name, ...) \
  case Export::k##Name:                              \
    return literal_model::Name(                      \
        input, SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_ARGUMENT, __VA_ARGS__), count, output);
    SERIESFILTERS_EXPORTS(SERIESFILTERS_CALL_MODEL)
#undef SERIESFILTERS_CALL_MODEL
  }
}

#undef SERIESFILTERS_ARGUMENT

// The export's own parameters with their values, in the order of its argument list.
inline std::vector<std::pair<std::string, double>> ParametersOf(Export which, const Parameters& p) {
  switch (which) {
#define SERIESFILTERS_NAMED_VALUE(Type, name) {#name, static_cast<double>(p.name)}
#define SERIESFILTERS_VALUES(ordinal, Name, ...) \
  case Export::k##Name:                          \
    return {SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_NAMED_VALUE, __VA_ARGS__)};
    SERIESFILTERS_EXPORTS(SERIESFILTERS_VALUES)
#undef SERIESFILTERS_VALUES
#undef SERIESFILTERS_NAMED_VALUE
  }
  return {};
}

// A call's text for failure messages, e.g. "BandPass(hpPeriod=48, lpPeriod=10)".
inline std::string Describe(Export which, const Parameters& p) {
  std::string text = NameOf(which) + "(";
  for (const auto& [name, value] : ParametersOf(which, p)) {
    char number[32];
    std::snprintf(number, sizeof number, "%.9g", value);
    text += (text.back() == '(' ? "" : ", ") + name + "=" + number;
  }
  return text + ")";
}

// The library's output for a series, on an output array that starts as `initial`.
inline std::vector<float> LibraryOutput(Export which, const Parameters& p,
                                        const std::vector<float>& input, float initial) {
  std::vector<float> output(input.size(), initial);
  CallLibrary(which, p, input.data(), static_cast<int32_t>(input.size()), output.data());
  return output;
}

inline std::vector<float> ModelOutput(Export which, const Parameters& p,
                                      const std::vector<float>& input, float initial) {
  std::vector<float> output(input.size(), initial);
  CallModel(which, p, input.data(), static_cast<int32_t>(input.size()), output.data());
  return output;
}

}  // namespace testing_support
