#include "core/rms.h"

#include <algorithm>

namespace seriesfilters {

double RmsOfLeadingWindow(const float* series, int32_t count) {
  const int32_t window = std::clamp(count, 0, kRmsWindow);
  double sum = 0.0;
  for (int32_t k = 0; k < window; ++k) sum = AddSquare(sum, series[k]);
  return RmsOfSumOfSquares(sum, window);
}

std::optional<float> NormaliseByRms(const float* series, int32_t count, float* output) {
  const double rms = RmsOfLeadingWindow(series, count);
  if (rms == 0.0) return std::nullopt;
  const float scale = RoundToFloat(rms);
  for (int32_t i = 0; i < count; ++i) output[i] = StoredValue(series[i] / scale);
  return scale;
}

}  // namespace seriesfilters
