// Scaling of an intermediate series to unit root mean square, shared by both oscillators.
#pragma once

#include <cstdint>
#include <optional>

#include "core/numeric.h"

namespace seriesfilters {

// Elements at the start of the series that set the scale.
inline constexpr int32_t kRmsWindow = 100;

// An oscillator's scale: the divisor of its intermediate series, or none.
struct Scale {
  float value;
  bool present;  // false: the RMS is zero and nothing is written
};

// The scale of `elements` elements whose squares, added in index order, make `sum`: their RMS
// (the mean over the elements summed) rounded to float; none when the sum is exactly zero
// (including an empty window). Every oscillator, whole-series, stream or lanes, takes its scale
// from here. Out of line and free of library templates, so that the kernels compiled for wider
// instruction sets hold no copy of scalar code that other code could end up calling.
Scale ScaleOfSumOfSquares(double sum, int32_t elements);

// The running window of an oscillator's scale: each element of the intermediate series is added
// in index order (squared in single precision, summed in double), for each lane of L.
template <class L = OneLane>
class RmsScale {
 public:
  RmsScale() = default;
  explicit RmsScale(typename L::Double sumOfSquares) : sumOfSquares_(sumOfSquares) {}

  void Add(typename L::Float y) { sumOfSquares_ = AddSquare(sumOfSquares_, y); }
  typename L::Double SumOfSquares() const { return sumOfSquares_; }

  // The scale of lane `lane` (0 for one series) once its first `elements` elements were added.
  Scale Of(int lane, int32_t elements) const {
    return ScaleOfSumOfSquares(LaneValue(sumOfSquares_, lane), elements);
  }

 private:
  typename L::Double sumOfSquares_{};
};

// The scale of the first min(count, kRmsWindow) elements of a series.
Scale ScaleOfLeadingWindow(const float* series, int32_t count);

// output[i] = series[i] / scale, in single precision and through StoredValue, for every element,
// and returns the scale; when there is none, writes nothing and returns nothing. `series` and
// `output` may be the same array.
std::optional<float> NormaliseByRms(const float* series, int32_t count, float* output);

}  // namespace seriesfilters
