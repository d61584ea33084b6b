// The catalogue's data for C++ code, looked up by ordinal and parameter name: what tools,
// benchmarks and tests take from it (typical values, sensible ranges, summaries).
#pragma once

#include <cstdint>
#include <string_view>

#include "export_list.h"

namespace seriesfilters::catalogue {

// The parameter of that name of the export with that ordinal; a name it lacks does not compile
// where a constant is needed.
constexpr const Parameter& ParameterOf(int32_t ordinal, std::string_view name) {
  const Filter& filter = FilterOf(ordinal);
  for (int32_t k = 0; k < filter.parameterCount; ++k) {
    if (name == filter.parameters[k].name) return filter.parameters[k];
  }
  throw "no such parameter";
}

// The parameter's typical value as the export takes it.
template <class Type>
constexpr Type Typical(int32_t ordinal, std::string_view name) {
  return static_cast<Type>(ParameterOf(ordinal, name).typical);
}

}  // namespace seriesfilters::catalogue

// Within X(ordinal, Name, ...) of SERIESFILTERS_EXPORTS, where kOrdinal is that ordinal: the
// typical value of parameter (Type, name), for SERIESFILTERS_EACH_PARAMETER.
#define SERIESFILTERS_TYPICAL(Type, name) seriesfilters::catalogue::Typical<Type>(kOrdinal, #name)
