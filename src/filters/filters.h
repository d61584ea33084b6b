// Every export's filter as a pipeline of stages (core/stage_runner.h): <Export>Pipeline, taking the
// export's parameters in the order of its argument list, for each entry of the export list. The
// exports run it over a whole series; the streams one element at a time. <Export>Pipeline<L>
// with ext/lanes.h's lane types is the same pipeline over several series, one per vector lane,
// which the many-series functions run (src/ext/many*.cpp).
#pragma once

// BEGIN GENERATED stages: the stages the catalogue names, written by tools/catalogue/expand.py.
#include "filters/band_pass.h"
#include "filters/laguerre.h"
#include "filters/one_euro.h"
#include "filters/two_pole.h"
// END GENERATED stages
