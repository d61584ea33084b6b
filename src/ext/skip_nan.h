// A pipeline run over a series whose NaN elements are gaps: each NaN element leaves the stages
// untouched and its output element as the caller supplied it, and every other element gets what
// the pipeline gives on the series with the NaN elements taken out. The element index that the
// warm-up and the oscillators' window count is the index in that shorter series.
//
// A series without a NaN runs as the export runs it, and one whose NaN elements all lead runs from
// its first number; only a series with NaN inside goes element by element through this runner.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/numeric.h"
#include "core/rms.h"
#include "core/stage_runner.h"

namespace seriesfilters {

// The first element of input that is not NaN (count when there is none), and whether a NaN
// follows it.
struct Gaps {
  int32_t leading;
  bool inside;
};

// Whether a block of kGapBlock elements holds a NaN, with no branch between its elements. Floats:
// the NaN are counted, a loop that compilers make vector compares of. Doubles: that loop stays
// scalar (about 0.45 ns an element against 0.07 for floats on Zen 3), so the block is compared two
// doubles at a time in vector registers and the results ORed (0.15 ns).
inline constexpr int32_t kGapBlock = 32;
inline bool BlockHasNaN(const float* block) {
  int32_t gaps = 0;
  for (int32_t k = 0; k < kGapBlock; ++k) gaps += block[k] != block[k];
  return gaps != 0;
}
inline bool BlockHasNaN(const double* block) {
  typedef double Two __attribute__((vector_size(16)));
  decltype(Two{} != Two{}) gaps{};
  for (int32_t k = 0; k < kGapBlock; k += 2) {
    Two two;
    std::memcpy(&two, block + k, sizeof two);
    gaps |= two != two;
  }
  return (gaps[0] | gaps[1]) != 0;
}

// After the leading gaps, a block at a time (BlockHasNaN). An element-by-element scan that stops
// at the first NaN runs at one element a cycle at best, and its speed hangs on where the linker
// puts the loop (1.7 times slower across a 64-byte line on Zen 3).
template <SeriesElement T>
Gaps GapsOf(const T* input, int32_t count) {
  int32_t i = 0;
  while (i < count && input[i] != input[i]) ++i;
  const int32_t leading = i;
  for (; count - i >= kGapBlock; i += kGapBlock) {
    if (BlockHasNaN(input + i)) return {leading, true};
  }
  for (; i < count; ++i) {
    if (input[i] != input[i]) return {leading, true};
  }
  return {leading, false};
}

template <FilterPipeline P, SeriesElement T>
void RunSkippingNaN(P pipeline, const T* input, int32_t count, float* output) {
  const Gaps gaps = GapsOf(input, count);
  if (!gaps.inside) {
    if (gaps.leading < count) {
      Run(pipeline, input + gaps.leading, count - gaps.leading, output + gaps.leading);
    }
    return;
  }
  // The index of an element in the series without gaps, as far as the stages tell them apart.
  int32_t present = 0;
  const auto index = [&present] { return present < kRmsWindow ? present : kRmsWindow; };
  int32_t i = gaps.leading;
  if constexpr (!P::kNormalised) {
    for (; i < count; ++i) {
      const float x = ElementOf(input, i);
      if (x != x) continue;
      const PipelineElement<float> element = NextElement(pipeline, index(), x);
      ++present;
      if (element.written) output[i] = StoredElement(element.value, element.source);
    }
  } else {
    // The first kRmsWindow elements wait, with where they go, until their scale is known.
    float window[kRmsWindow] = {};
    int32_t places[kRmsWindow];
    for (; i < count && present < kRmsWindow; ++i) {
      const float x = ElementOf(input, i);
      if (x != x) continue;
      window[present] = NextElement(pipeline, index(), x).value;
      places[present] = i;
      ++present;
    }
    const Scale scale = ScaleOfLeadingWindow(window, present);
    if (!scale.present) return;
    for (int32_t k = 0; k < present; ++k) output[places[k]] = StoredValue(window[k] / scale.value);
    for (; i < count; ++i) {
      const float x = ElementOf(input, i);
      if (x != x) continue;
      output[i] = StoredValue(NextElement(pipeline, kRmsWindow, x).value / scale.value);
    }
  }
}

}  // namespace seriesfilters
