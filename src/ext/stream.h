// A pipeline run one element at a time, for series that grow bar by bar: the stream is the
// pipeline's stages kept between calls, and every element goes through the same per-element
// functions as in a whole-series run, so both give the same bits.
#pragma once

#include <cstdint>
#include <optional>

#include "core/numeric.h"
#include "core/rms.h"
#include "core/stage_runner.h"

namespace seriesfilters {

template <class P>
class PipelineStream {
 public:
  explicit PipelineStream(P pipeline) : pipeline_(pipeline) {}

  // Commits x as the next element and returns what Run gives for it as the last element of the
  // series so far; nothing where Run leaves that element unwritten. For a normalised pipeline,
  // element k < kRmsWindow is therefore scaled by the RMS of elements 0 to k; from element
  // kRmsWindow - 1 on, the scale is fixed.
  std::optional<float> Update(float x) {
    // Past the warm-up and the window, the index only has to say so.
    const int32_t i = elements_ < kRmsWindow ? static_cast<int32_t>(elements_) : kRmsWindow;
    ++elements_;
    const ChainedElement element = NextChainedElement(pipeline_.first, pipeline_.second, i, x);
    if constexpr (!P::kNormalised) {
      if (!element.written) return std::nullopt;
      return StoredElement(element.value, element.source);
    } else {
      if (i < kRmsWindow) {
        sumOfSquares_ = AddSquare(sumOfSquares_, element.value);
        const double rms = RmsOfSumOfSquares(sumOfSquares_, i + 1);
        const std::optional<float> scale =
            rms == 0.0 ? std::nullopt : std::optional<float>(RoundToFloat(rms));
        if (i == kRmsWindow - 1) scale_ = scale;
        if (!scale) return std::nullopt;
        return StoredValue(element.value / *scale);
      }
      if (!scale_) return std::nullopt;
      return StoredValue(element.value / *scale_);
    }
  }

  // The elements committed so far.
  int64_t Elements() const { return elements_; }

 private:
  P pipeline_;
  int64_t elements_ = 0;
  double sumOfSquares_ = 0.0;   // of the first kRmsWindow elements (normalised pipelines)
  std::optional<float> scale_;  // from element kRmsWindow - 1 on; nothing for a zero RMS
};

}  // namespace seriesfilters
