/*
 * Runs each two-pole filter over a whole series as a single stage, built from the period on each
 * call, so no state passes from one call to another.
 */
#include "core/stage_runner.h"
#include "filters/filters.h"
#include "filters/two_pole_stages.h"

namespace seriesfilters {

void SuperSmoother(const float* input, int32_t period, int32_t count, float* output) {
  RunStage(SuperSmootherStage(period), input, count, output);
}

void HighPass(const float* input, int32_t period, int32_t count, float* output) {
  RunStage(HighPassStage(period), input, count, output);
}

void UltimateSmoother(const float* input, int32_t period, int32_t count, float* output) {
  RunStage(UltimateSmootherStage(period), input, count, output);
}

}  // namespace seriesfilters
