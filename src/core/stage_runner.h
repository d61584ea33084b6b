// Runs filter stages over a series in one ascending pass.
//
// A stage turns a series into another element by element and keeps what it needs of earlier
// elements in its own members, so that a loop holds them in registers instead of reading them back
// from memory. Its first kWarmUp elements go through WarmUp(x), the rest through Step(x); a stage
// whose kWritesElementZero is false computes element 0 but leaves output[0] as the caller supplied
// it. WarmUp's results are stored as they are (copies keep their bits); Step's, the computed
// elements, through StoredValue, which defines the bits of a NaN. Values passed from one stage to
// the next, or kept for a later step, are not touched: a NaN stays NaN through every later step.
//
// Every output element is stored once, and every input element is read before the output element
// of the same index is stored and never again, so `output` may be `input`.
//
// A stage's values are of its Lanes' types (core/numeric.h's OneLane for one series): its elements
// are of type Float. The runners here take one series; ext/lanes.h and src/ext/ run the same
// stages on several series at once.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <optional>

#include "core/numeric.h"
#include "core/rms.h"
#include "export_list_macros.h"

namespace seriesfilters {

// What the runner needs of a stage; a stage that lacks a member fails to compile here, with the
// member named.
template <class S>
concept FilterStage = requires(S stage, typename S::Float x) {
  typename S::Lanes;
  { S::kWarmUp } -> std::convertible_to<int32_t>;
  { S::kWritesElementZero } -> std::convertible_to<bool>;
  { stage.WarmUp(x) } -> std::same_as<typename S::Float>;
  { stage.Step(x) } -> std::same_as<typename S::Float>;
};

// Which of its stage's functions produced an element.
enum class ElementSource { kWarmUp, kStep };

template <FilterStage Stage>
typename Stage::Float StageElement(Stage& stage, int32_t i, typename Stage::Float x) {
  return i < Stage::kWarmUp ? stage.WarmUp(x) : stage.Step(x);
}

// Element i of `second` run on the output of `first`, for input element x.
template <class Float = float>
struct ChainedElement {
  Float value;
  ElementSource source;  // which of `second`'s functions produced it
  bool written;          // false: the output element keeps the caller's value
};

template <FilterStage First, FilterStage Second>
ChainedElement<typename Second::Float> NextChainedElement(First& first, Second& second, int32_t i,
                                                          typename First::Float x) {
  const typename Second::Float y = StageElement(second, i, StageElement(first, i, x));
  return {y, i < Second::kWarmUp ? ElementSource::kWarmUp : ElementSource::kStep,
          Second::kWritesElementZero || i > 0};
}

// The bits an element is stored with: warm-up results as they are (copies keep their bits),
// computed elements through StoredValue.
template <class Float>
constexpr Float StoredElement(Float y, ElementSource source) {
  return source == ElementSource::kStep ? StoredValue(y) : y;
}

// Runs `second` on the output of `first` for elements begin to end-1, element by element, and
// hands each element that is to be written to store(i, y, source). The stages carry on from where
// an earlier range stopped. Running them interleaved gives the same bits as running `first` over
// the whole series and then `second`, while the processor overlaps their recursions.
template <FilterStage First, FilterStage Second, class Store>
[[gnu::always_inline]] inline void RunChainedOver(First& first, Second& second, const float* input,
                                                  int32_t begin, int32_t end, Store&& store) {
  constexpr int32_t kWarmUp = std::max(First::kWarmUp, Second::kWarmUp);
  // Local copies, whose members the compiler can keep in registers across the loop: the caller's
  // stages might otherwise share memory with the output, as far as it can tell.
  First firstHere = first;
  Second secondHere = second;
  int32_t i = begin;
  for (; i < end && i < kWarmUp; ++i) {
    const ChainedElement<float> element = NextChainedElement(firstHere, secondHere, i, input[i]);
    if (element.written) store(i, element.value, element.source);
  }
  for (; i < end; ++i) store(i, secondHere.Step(firstHere.Step(input[i])), ElementSource::kStep);
  first = firstHere;
  second = secondHere;
}

template <FilterStage First, FilterStage Second>
void RunChained(First first, Second second, const float* input, int32_t count, float* output) {
  RunChainedOver(
      first, second, input, 0, count,
      [output](int32_t i, float y, ElementSource source) { output[i] = StoredElement(y, source); });
}

// An oscillator: the chained stages' output divided by the RMS of its first kRmsWindow elements,
// in one pass, without storing the series and writing each output element once. The first
// elements wait on the stack until their RMS is known (nothing is written when it is zero); then
// the stages carry on from where they stopped, a block at a time into a buffer on the stack, and
// each block is divided into the output, a loop the compiler turns into vector divisions.
template <FilterStage First, FilterStage Second>
void RunNormalisedByRms(First first, Second second, const float* input, int32_t count,
                        float* output) {
  static_assert(Second::kWritesElementZero, "the window needs every element");
  float window[kRmsWindow];
  const int32_t leading = std::clamp(count, 0, kRmsWindow);
  RunChainedOver(first, second, input, 0, leading,
                 [&window](int32_t i, float y, ElementSource) { window[i] = y; });
  const std::optional<float> scale = NormaliseByRms(window, leading, output);
  if (!scale) return;
  const float r = *scale;
  constexpr int32_t kBlock = 256;
  float block[kBlock];
  for (int32_t begin = leading; begin < count;) {
    const int32_t end = count - begin > kBlock ? begin + kBlock : count;
    RunChainedOver(first, second, input, begin, end,
                   [&block, begin](int32_t i, float y, ElementSource) { block[i - begin] = y; });
    for (int32_t i = begin; i < end; ++i) output[i] = StoredValue(block[i - begin] / r);
    begin = end;
  }
}

// The stage that hands each element on unchanged.
template <class L = OneLane>
struct PassThrough {
  using Lanes = L;
  using Float = typename L::Float;
  static constexpr int32_t kWarmUp = 0;
  static constexpr bool kWritesElementZero = true;
  Float WarmUp(Float x) const { return x; }
  Float Step(Float x) const { return x; }
};

// A filter as its stages: `first` feeds `second`, whose output is the filter's, divided by the RMS
// of its first kRmsWindow elements when kNormalisedByRms. Each export is one pipeline run over the
// caller's series; the streams run the same pipeline one element at a time.
template <FilterStage First, FilterStage Second, bool kNormalisedByRms = false>
struct Pipeline {
  static constexpr bool kNormalised = kNormalisedByRms;
  First first;
  Second second;
};

template <FilterStage Stage>
constexpr Pipeline<PassThrough<typename Stage::Lanes>, Stage> Single(Stage stage) {
  return {{}, stage};
}

template <FilterStage First, FilterStage Second>
constexpr Pipeline<First, Second> Chain(First first, Second second) {
  return {first, second};
}

template <FilterStage First, FilterStage Second>
constexpr Pipeline<First, Second, true> NormalisedByRms(Pipeline<First, Second> chain) {
  return {chain.first, chain.second};
}

// Which output elements a run of pipeline P may leave as the caller supplied them.
template <class P>
constexpr catalogue::Unwritten UnwrittenElements() {
  if constexpr (P::kNormalised) return catalogue::Unwritten::kAllWhenScaleZero;
  if constexpr (!decltype(P::second)::kWritesElementZero) return catalogue::Unwritten::kFirst;
  return catalogue::Unwritten::kNone;
}

template <class P>
void Run(P pipeline, const float* input, int32_t count, float* output) {
  if constexpr (P::kNormalised) {
    RunNormalisedByRms(pipeline.first, pipeline.second, input, count, output);
  } else {
    RunChained(pipeline.first, pipeline.second, input, count, output);
  }
}

}  // namespace seriesfilters
