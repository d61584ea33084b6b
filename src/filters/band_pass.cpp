#include "core/rms.h"
#include "core/scratch_series.h"
#include "core/stage_runner.h"
#include "filters/filters.h"
#include "filters/two_pole_stages.h"

namespace seriesfilters {

// HighPass and SuperSmoother interleaved: no intermediate series is stored.
void BandPass(const float* input, int32_t hpPeriod, int32_t lpPeriod, int32_t count,
              float* output) {
  RunChained(HighPassStage(hpPeriod), SuperSmootherStage(lpPeriod), input, count, output);
}

// The band-passed series is kept until its scale is known: a zero RMS leaves `output` untouched.
void CyberneticOscillator(const float* input, int32_t hpPeriod, int32_t lpPeriod, int32_t count,
                          float* output) {
  if (count <= 0) return;
  const ScratchSeries bandPassed(count);
  if (!bandPassed.ok()) return;
  BandPass(input, hpPeriod, lpPeriod, count, bandPassed.data());
  NormaliseByRms(bandPassed.data(), count, output);
}

}  // namespace seriesfilters
