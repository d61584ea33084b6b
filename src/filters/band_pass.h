// BandPass and CyberneticOscillator: HighPass followed by SuperSmoother, the oscillator divided by
// the RMS of its first elements.
#pragma once

#include <cstdint>

#include "core/stage_runner.h"
#include "filters/two_pole.h"

namespace seriesfilters {

// HighPass and SuperSmoother interleaved: no intermediate series is stored, here or in the
// oscillator.
template <class L = OneLane>
auto BandPassPipeline(typename L::Int hpPeriod, typename L::Int lpPeriod) {
  return Chain(HighPassStage<L>(hpPeriod), SuperSmootherStage<L>(lpPeriod));
}

template <class L = OneLane>
auto CyberneticOscillatorPipeline(typename L::Int hpPeriod, typename L::Int lpPeriod) {
  return NormalisedByRms(BandPassPipeline<L>(hpPeriod, lpPeriod));
}

}  // namespace seriesfilters
