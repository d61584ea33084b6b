// The filters behind the exported functions, one C++ definition each, declared from the export
// list with the exports' argument lists.
#pragma once

#include <cstdint>

#include "export_list.h"

namespace seriesfilters {

#define SERIESFILTERS_DECLARE_PARAMETER(Type, name) Type name
#define SERIESFILTERS_DECLARE_FILTER(ordinal, Name, ...)                                \
  void Name(const float* input,                                                         \
            SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_DECLARE_PARAMETER, __VA_ARGS__), \
            int32_t count, float* output);
SERIESFILTERS_EXPORTS(SERIESFILTERS_DECLARE_FILTER)
#undef SERIESFILTERS_DECLARE_FILTER
#undef SERIESFILTERS_DECLARE_PARAMETER

}  // namespace seriesfilters
