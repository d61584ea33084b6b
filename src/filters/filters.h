// Every export's filter as a pipeline of stages (core/stage_runner.h): <Export>Pipeline, taking the
// export's parameters in the order of its argument list, for each entry of the export list. The
// exports run it over a whole series; the streams one element at a time.
#pragma once

#include "filters/band_pass.h"
#include "filters/laguerre.h"
#include "filters/one_euro.h"
#include "filters/two_pole.h"
