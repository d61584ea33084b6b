// The compiled module's loops over a lane's elements (lane_loops.h).
#include "lane_loops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// The quiet NaN for a NaN, on the float's bits (so that a loop of it vectorizes); else value.
inline float Quiet(float value) {
  constexpr int32_t kQuietNaN = 0x7FC00000, kInfinity = 0x7F800000;
  int32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  bits = (bits & 0x7FFFFFFF) > kInfinity ? kQuietNaN : bits;
  std::memcpy(&value, &bits, sizeof bits);
  return value;
}

template <bool kMarksGaps, class T>
void GatherOf(const T* base, const int64_t* offsets, int64_t step, const int32_t* counts,
              float* const* dst, ptrdiff_t lanes) {
  if (step == 1) {  // each lane in one piece: one lane after another, a stream the cache follows
    for (ptrdiff_t k = 0; k < lanes; ++k) {
      const T* source = base + offsets[k];
      for (int32_t t = 0; t < counts[k]; ++t) {
        const float value = static_cast<float>(source[t]);
        dst[k][t] = kMarksGaps ? Quiet(value) : value;
      }
    }
    return;
  }
  constexpr int32_t kTile = 64;
  int32_t longest = 0;
  for (ptrdiff_t k = 0; k < lanes; ++k) longest = std::max(longest, counts[k]);
  for (int32_t first = 0; first < longest; first += kTile) {
    for (ptrdiff_t k = 0; k < lanes; ++k) {
      const T* source = base + offsets[k];
      int32_t end = std::min(counts[k], first + std::min(kTile, longest - first));
      for (int32_t t = first; t < end; ++t) {
        const float value = static_cast<float>(source[t * step]);
        dst[k][t] = kMarksGaps ? Quiet(value) : value;
      }
    }
  }
}

}  // namespace

void FillNaN(float* y, int32_t n) {
  for (int32_t i = 0; i < n; ++i) y[i] = kNan;
}

void Gather(const float* base, const int64_t* offsets, int64_t step, const int32_t* counts,
            float* const* dst, ptrdiff_t lanes, bool marksGaps) {
  if (marksGaps) return GatherOf<true>(base, offsets, step, counts, dst, lanes);
  GatherOf<false>(base, offsets, step, counts, dst, lanes);
}
void Gather(const double* base, const int64_t* offsets, int64_t step, const int32_t* counts,
            float* const* dst, ptrdiff_t lanes, bool marksGaps) {
  if (marksGaps) return GatherOf<true>(base, offsets, step, counts, dst, lanes);
  GatherOf<false>(base, offsets, step, counts, dst, lanes);
}

void MarkGaps(const float* source, int64_t step, float* y, int32_t n, bool firstUnwritten) {
  MarkGapsOf(source, step, y, n, firstUnwritten);
}
void MarkGaps(const double* source, int64_t step, float* y, int32_t n, bool firstUnwritten) {
  MarkGapsOf(source, step, y, n, firstUnwritten);
}

}  // namespace seriesfilters::python
