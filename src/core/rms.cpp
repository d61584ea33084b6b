/*
 * Sums the squares of a series' leading window, turns them into one divisor and divides every
 * element by it.
 */
#include "core/rms.h"

#include <algorithm>

namespace seriesfilters {

Scale ScaleOfSumOfSquares(double sum, int32_t elements) {
  // Also keeps an empty window from dividing 0 by 0; a NaN sum passes through as a present scale.
  if (sum == 0.0) return {0.0f, false};
  return {RoundToFloat(SquareRoot(sum / static_cast<double>(elements))), true};
}

Scale ScaleOfLeadingWindow(const float* series, int32_t count) {
  const int32_t window = std::clamp(count, 0, kRmsWindow);
  RmsScale<> scale;
  for (int32_t k = 0; k < window; ++k) scale.Add(series[k]);
  return scale.Of(0, window);
}

std::optional<float> NormaliseByRms(const float* series, int32_t count, float* output) {
  // Taken before the first store, so in-place output cannot alter it.
  const Scale scale = ScaleOfLeadingWindow(series, count);
  if (!scale.present) return std::nullopt;
  for (int32_t i = 0; i < count; ++i) output[i] = StoredValue(series[i] / scale.value);
  return scale.value;
}

}  // namespace seriesfilters
