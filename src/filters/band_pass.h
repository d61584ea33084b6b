// BandPass and CyberneticOscillator: HighPass followed by SuperSmoother, the oscillator divided by
// the RMS of its first elements.
#pragma once

#include <cstdint>

#include "core/stage_runner.h"
#include "filters/two_pole.h"

namespace seriesfilters {

// HighPass and SuperSmoother interleaved: no intermediate series is stored, here or in the
// oscillator.
inline auto BandPassPipeline(int32_t hpPeriod, int32_t lpPeriod) {
  return Chain(HighPassStage(hpPeriod), SuperSmootherStage(lpPeriod));
}

inline auto CyberneticOscillatorPipeline(int32_t hpPeriod, int32_t lpPeriod) {
  return NormalisedByRms(BandPassPipeline(hpPeriod, lpPeriod));
}

}  // namespace seriesfilters
