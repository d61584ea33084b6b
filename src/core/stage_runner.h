// Runs filter stages over a series in one ascending pass.
//
// A stage turns a series into another element by element and keeps what it needs of earlier
// elements in its own members, so that a loop holds them in registers instead of reading them back
// from memory. Its first kWarmUp elements go through WarmUp(x), the rest through Step(x); a stage
// with kWritesFirst false computes element 0 but leaves output[0] as the caller supplied it.
// WarmUp's results are stored as they are (copies keep their bits); Step's, the computed
// elements, through StoredValue, which defines the bits of a NaN. Values passed from one stage to
// the next are not touched: a NaN stays NaN through every later step.
//
// Every input element is read before the output element of the same index is written, and never
// again, so `output` may be `input`.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/numeric.h"

namespace seriesfilters {

// Element i of a stage in its raw form, for handing on to another stage.
template <class Stage>
float StageElement(Stage& stage, int32_t i, float x) {
  return i < Stage::kWarmUp ? stage.WarmUp(x) : stage.Step(x);
}

// Element i of a stage as it is stored.
template <class Stage>
float StoredElement(Stage& stage, int32_t i, float x) {
  return i < Stage::kWarmUp ? stage.WarmUp(x) : StoredValue(stage.Step(x));
}

// Runs `second` on the output of `first`, element by element: the same bits as running `first`
// over the whole series and then `second`, while the processor overlaps their recursions.
template <class First, class Second>
void RunChained(First first, Second second, const float* input, int32_t count, float* output) {
  constexpr int32_t kWarmUp = std::max(First::kWarmUp, Second::kWarmUp);
  int32_t i = 0;
  for (; i < count && i < kWarmUp; ++i) {
    const float y = StoredElement(second, i, StageElement(first, i, input[i]));
    if (Second::kWritesFirst || i > 0) output[i] = y;
  }
  for (; i < count; ++i) output[i] = StoredValue(second.Step(first.Step(input[i])));
}

// The stage that hands each element on unchanged.
struct PassThrough {
  static constexpr int32_t kWarmUp = 0;
  static constexpr bool kWritesFirst = true;
  float WarmUp(float x) const { return x; }
  float Step(float x) const { return x; }
};

template <class Stage>
void RunStage(Stage stage, const float* input, int32_t count, float* output) {
  RunChained(PassThrough{}, stage, input, count, output);
}

}  // namespace seriesfilters
