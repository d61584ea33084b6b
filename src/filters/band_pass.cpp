#include "core/stage_runner.h"
#include "filters/filters.h"
#include "filters/two_pole_stages.h"

namespace seriesfilters {

// HighPass and SuperSmoother interleaved: no intermediate series is stored, here or in the
// oscillator.
void BandPass(const float* input, int32_t hpPeriod, int32_t lpPeriod, int32_t count,
              float* output) {
  RunChained(HighPassStage(hpPeriod), SuperSmootherStage(lpPeriod), input, count, output);
}

void CyberneticOscillator(const float* input, int32_t hpPeriod, int32_t lpPeriod, int32_t count,
                          float* output) {
  RunNormalisedByRms(HighPassStage(hpPeriod), SuperSmootherStage(lpPeriod), input, count, output);
}

}  // namespace seriesfilters
