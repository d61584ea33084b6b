// The compiled module's loops over a lane's elements (lane_loops.h).
#include "lane_loops.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace seriesfilters::python {
namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// Whether n contiguous elements may hold a NaN: x - x is 0 but for NaN and infinities, summed in
// eight independent sums so that the pass runs at the speed of its loads.
template <class T>
bool MayHaveNaN(const T* x, int32_t n) {
  T sums[8] = {};
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (int k = 0; k < 8; ++k) sums[k] += x[i + k] - x[i + k];
  }
  T total = 0;
  for (; i < n; ++i) total += x[i] - x[i];
  for (T sum : sums) total += sum;
  return total != total;
}

template <class T>
void MarkGapsOf(const T* source, int64_t step, float* y, int32_t n, bool firstUnwritten) {
  int32_t i = 0;
  if (firstUnwritten) {
    for (; i < n && std::isnan(source[i * step]); ++i) y[i] = kNan;
    if (i < n) y[i++] = kNan;
  }
  if (step == 1 && !MayHaveNaN(source + i, n - i)) return;
  for (; i < n; ++i) {
    if (std::isnan(source[i * step])) y[i] = kNan;
  }
}

template <class T>
void GatherOf(const T* base, const int64_t* offsets, int64_t step, const int32_t* counts,
              float* const* dst, ptrdiff_t lanes) {
  constexpr int32_t kTile = 64;
  int32_t longest = 0;
  for (ptrdiff_t k = 0; k < lanes; ++k) longest = std::max(longest, counts[k]);
  for (int32_t first = 0; first < longest; first += kTile) {
    for (ptrdiff_t k = 0; k < lanes; ++k) {
      const T* source = base + offsets[k];
      int32_t end = std::min(counts[k], first + std::min(kTile, longest - first));
      for (int32_t t = first; t < end; ++t) dst[k][t] = static_cast<float>(source[t * step]);
    }
  }
}

}  // namespace

void FillNaN(float* y, int32_t n) {
  for (int32_t i = 0; i < n; ++i) y[i] = kNan;
}

void Round(const double* source, int32_t n, float* y) {
  for (int32_t i = 0; i < n; ++i) y[i] = static_cast<float>(source[i]);
}

void Gather(const float* base, const int64_t* offsets, int64_t step, const int32_t* counts,
            float* const* dst, ptrdiff_t lanes) {
  GatherOf(base, offsets, step, counts, dst, lanes);
}
void Gather(const double* base, const int64_t* offsets, int64_t step, const int32_t* counts,
            float* const* dst, ptrdiff_t lanes) {
  GatherOf(base, offsets, step, counts, dst, lanes);
}

void MarkGaps(const float* source, int64_t step, float* y, int32_t n, bool firstUnwritten) {
  MarkGapsOf(source, step, y, n, firstUnwritten);
}
void MarkGaps(const double* source, int64_t step, float* y, int32_t n, bool firstUnwritten) {
  MarkGapsOf(source, step, y, n, firstUnwritten);
}

}  // namespace seriesfilters::python
