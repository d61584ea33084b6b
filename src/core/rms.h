// Scaling of an intermediate series to unit root mean square, shared by both oscillators.
#pragma once

#include <cstdint>
#include <optional>

namespace seriesfilters {

// Elements at the start of the series that set the scale.
inline constexpr int32_t kRmsWindow = 100;

// RMS of the first min(count, kRmsWindow) elements: each square taken in single precision, the
// squares summed in double in index order, the mean taken over the elements summed. A sum of
// exactly zero (including an empty window) gives 0.0.
double RmsOfLeadingWindow(const float* series, int32_t count);

// output[i] = series[i] / (RMS rounded to float), in single precision, for every element, and
// returns that divisor; when the RMS is zero, writes nothing and returns nothing. `series` and
// `output` may be the same array.
std::optional<float> NormaliseByRms(const float* series, int32_t count, float* output);

}  // namespace seriesfilters
