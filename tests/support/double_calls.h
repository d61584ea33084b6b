// The companion library's forms of every export that read a series of doubles, callable by
// export. Made from the export list.
#pragma once

#include <cstdint>

#include "export_calls.h"
#include "seriesfilters_analysis.h"

namespace testing_support {

// <Name>FromDouble, or <Name>SkipNaNFromDouble where skip.
inline void CallFromDouble(Export which, bool skip, const Parameters& p, const double* input,
                           int32_t count, float* output) {
  switch (which) {
#define SERIESFILTERS_ARGUMENT(Type, name) p.name
#define SERIESFILTERS_CASE(ordinal, Name, ...)                  \
  case Export::k##Name:                                         \
    return (skip ? Name##SkipNaNFromDouble : Name##FromDouble)( \
        input, SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_ARGUMENT, __VA_ARGS__), count, output);
    SERIESFILTERS_EXPORTS(SERIESFILTERS_CASE)
#undef SERIESFILTERS_CASE
#undef SERIESFILTERS_ARGUMENT
  }
}

}  // namespace testing_support
