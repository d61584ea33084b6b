/*
 * Runs one adaptive averaging stage, built anew for each call, over a whole series.
 */
#include "core/stage_runner.h"
#include "filters/filters.h"
#include "filters/one_euro_stage.h"

namespace seriesfilters {

void OneEuroFilter(const float* input, int32_t minPeriod, float beta, int32_t count,
                   float* output) {
  RunStage(OneEuroStage(minPeriod, beta), input, count, output);
}

}  // namespace seriesfilters
