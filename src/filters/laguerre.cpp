#include "core/rms.h"
#include "core/scratch_series.h"
#include "core/stage_runner.h"
#include "filters/filters.h"
#include "filters/laguerre_stages.h"
#include "filters/two_pole_stages.h"

namespace seriesfilters {

// UltimateSmoother and the cascade interleaved: no intermediate series is stored.
void LaguerreFilter(const float* input, float gamma, int32_t period, int32_t count, float* output) {
  RunChained(UltimateSmootherStage(period), LaguerreCascade(gamma), input, count, output);
}

// The differences are kept until their scale is known: a zero RMS leaves `output` untouched.
void LaguerreOscillator(const float* input, float gamma, int32_t period, int32_t count,
                        float* output) {
  if (count <= 0) return;
  const ScratchSeries differences(count);
  if (!differences.ok()) return;
  RunChained(UltimateSmootherStage(period), LaguerreDifference(gamma), input, count,
             differences.data());
  NormaliseByRms(differences.data(), count, output);
}

}  // namespace seriesfilters
