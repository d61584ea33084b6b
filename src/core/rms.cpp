#include "core/rms.h"

#include <algorithm>

#include "core/numeric.h"

namespace seriesfilters {

double RmsOfLeadingWindow(const float* series, int32_t count) {
  const int32_t window = std::clamp(count, 0, kRmsWindow);
  double sum = 0.0;
  for (int32_t k = 0; k < window; ++k) {
    const float square = series[k] * series[k];
    sum = sum + Widen(square);
  }
  if (sum == 0.0) return 0.0;
  return SquareRoot(sum / static_cast<double>(window));
}

std::optional<float> NormaliseByRms(const float* series, int32_t count, float* output) {
  const double rms = RmsOfLeadingWindow(series, count);
  if (rms == 0.0) return std::nullopt;
  const float scale = RoundToFloat(rms);
  for (int32_t i = 0; i < count; ++i) output[i] = StoredValue(series[i] / scale);
  return scale;
}

}  // namespace seriesfilters
