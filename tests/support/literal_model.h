// A plain, literal model of every export, kept independent of the library's code (but for exp and
// cos, the library's correctly rounded ones, which their own tests check against MPFR): each stage
// runs over the whole series before the next starts, the two-pole filters read their previous
// results back from the array they write, and the composites keep every intermediate series. The
// differential tests compare the library with it bit for bit.
#pragma once

#include <cstdint>

#include "export_list.h"

namespace literal_model {

// One function per export, with the export's argument list.
#define SERIESFILTERS_MODEL_PARAMETER(Type, name) Type name
#define SERIESFILTERS_DECLARE_MODEL(ordinal, Name, ...)                               \
  void Name(const float* input,                                                       \
            SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_MODEL_PARAMETER, __VA_ARGS__), \
            int32_t count, float* output);
SERIESFILTERS_EXPORTS(SERIESFILTERS_DECLARE_MODEL)
#undef SERIESFILTERS_DECLARE_MODEL
#undef SERIESFILTERS_MODEL_PARAMETER

// The scale of the oscillators: RMS of the first min(count, 100) elements, 0.0 for a zero sum.
double LeadingRms(const float* series, int32_t count);

}  // namespace literal_model
