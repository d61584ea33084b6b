/*
 * Runs the two Laguerre filters over a whole series, passing each element through
 * UltimateSmootherStage and then a Laguerre stage; the oscillator's result is also normalised by
 * its RMS.
 */
#include "core/stage_runner.h"
#include "filters/filters.h"
#include "filters/laguerre_stages.h"
#include "filters/two_pole_stages.h"

namespace seriesfilters {

// UltimateSmoother and the cascade interleaved: no intermediate series is stored.
void LaguerreFilter(const float* input, float gamma, int32_t period, int32_t count, float* output) {
  RunChained(UltimateSmootherStage(period), LaguerreCascade(gamma), input, count, output);
}

void LaguerreOscillator(const float* input, float gamma, int32_t period, int32_t count,
                        float* output) {
  RunNormalisedByRms(UltimateSmootherStage(period), LaguerreDifference(gamma), input, count,
                     output);
}

}  // namespace seriesfilters
