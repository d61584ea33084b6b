// The definition of a C function that runs an export's pipeline over a whole series, given the
// function's name, the series' element type (float, or double rounded as it is read) and the
// runner (Run, or RunSkippingNaN): the exports and the companion library's forms of them are
// all made by it. Each computes in the default floating-point environment, whatever the
// caller's (core/floating_point_environment.h).
#pragma once

#include "core/floating_point_environment.h"
#include "core/stage_runner.h"
#include "export_list_macros.h"

#define SERIESFILTERS_SERIES_DECLARE(Type, name) Type name
#define SERIESFILTERS_SERIES_PASS(Type, name) name
#define SERIESFILTERS_DEFINE_SERIES_FUNCTION(Function, Element, runner, Name, ...)            \
  void SERIESFILTERS_CALL Function(                                                           \
      const Element* input,                                                                   \
      SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_SERIES_DECLARE, __VA_ARGS__), int32_t count, \
      float* output) {                                                                        \
    const seriesfilters::DefaultFloatingPoint environment;                                    \
    seriesfilters::runner(seriesfilters::Name##Pipeline(SERIESFILTERS_EACH_PARAMETER(         \
                              SERIESFILTERS_SERIES_PASS, __VA_ARGS__)),                       \
                          input, count, output);                                              \
  }
