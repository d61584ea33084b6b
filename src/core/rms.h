// Scaling of an intermediate series to unit root mean square, shared by both oscillators.
#pragma once

#include <cstdint>
#include <optional>

#include "core/numeric.h"

namespace seriesfilters {

// Elements at the start of the series that set the scale.
inline constexpr int32_t kRmsWindow = 100;

// The running sum of the window: x's square taken in single precision, added in double.
constexpr double AddSquare(double sum, float x) {
  const float square = x * x;
  return sum + Widen(square);
}

// The RMS of `elements` elements whose squares, added in index order, make `sum`; a sum of
// exactly zero (including an empty window) gives 0.0.
inline double RmsOfSumOfSquares(double sum, int32_t elements) {
  if (sum == 0.0) return 0.0;
  return SquareRoot(sum / static_cast<double>(elements));
}

// RMS of the first min(count, kRmsWindow) elements, the mean taken over the elements summed.
double RmsOfLeadingWindow(const float* series, int32_t count);

// output[i] = series[i] / (RMS rounded to float), in single precision, for every element, and
// returns that divisor; when the RMS is zero, writes nothing and returns nothing. `series` and
// `output` may be the same array.
std::optional<float> NormaliseByRms(const float* series, int32_t count, float* output);

}  // namespace seriesfilters
