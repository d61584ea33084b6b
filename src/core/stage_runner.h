// Runs filter stages over a series in one ascending pass.
//
// A stage turns a series into another element by element and keeps what it needs of earlier
// elements in its own members, so that a loop holds them in registers instead of reading them back
// from memory. Its first kWarmUp elements go through WarmUp(x), the rest through Step(x). A
// pipeline is one or more stages, each feeding the next, whose last stage's output is the
// filter's, divided by the RMS of its first kRmsWindow elements for an oscillator.
//
// The rules every stage and pipeline keeps, checked by the concepts and static_asserts below:
// - a stage's warm-up is at most kLongestWarmUp elements (the lanes run it in their first block);
// - only element 0 may be left unwritten, by a last stage whose kWritesElementZero is false
//   (it computes element 0 but leaves output[0] as the caller supplied it);
// - an element that every stage made in its warm-up is stored as it is (copies keep their bits);
//   every other element, computed, through StoredValue, which defines the bits of a NaN. Values
//   passed from one stage to the next, or kept for a later step, are not touched: a NaN stays NaN
//   through every later step;
// - every output element is stored once, and every input element is read before the output
//   element of the same index is stored and never again, so `output` may be `input`.
//
// The runners read float or double series (SeriesElement): a double is rounded to the nearest
// float as it is read (ElementOf), which gives the bits of the series rounded beforehand.
//
// A stage's values are of its Lanes' types (core/numeric.h's OneLane for one series), which
// satisfy LaneTypes: its elements are of type Float. The runners here take one series; the
// companion library (src/ext/) runs the same stages one element at a time (stream.h) and on
// several series at once (lanes.h).
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/numeric.h"
#include "core/rms.h"
#include "export_list_macros.h"

namespace seriesfilters {

// The longest warm-up a stage may have.
inline constexpr int32_t kLongestWarmUp = 4;

// Every member of a stage (or of a part of one), in order, as references: Members() lets code that
// knows nothing of the stage visit its state, as the banks do to move one series' state between
// the lanes of a group and a stream of its own. A member is a value of the lane types (Double,
// Float, Pair) or a part that lists its own members.
#define SERIESFILTERS_MEMBERS(...)                 \
  auto Members() { return std::tie(__VA_ARGS__); } \
  auto Members() const { return std::tie(__VA_ARGS__); }

// Members by what a run does to them, for code that checks a state it did not make (a saved one):
// Fixed() lists the members that the parameters set at construction and no element changes
// (coefficients, widened parameters); Widened() those that only ever hold a float widened to
// double. A part listed there is visited through its own lists; every part with Members() has
// both, empty where none of its members is of the kind.
#define SERIESFILTERS_FIXED(...) \
  auto Fixed() const { return std::tie(__VA_ARGS__); }
#define SERIESFILTERS_WIDENED(...) \
  auto Widened() const { return std::tie(__VA_ARGS__); }

// What the runners need of a stage; a stage that lacks a member, or breaks a rule, fails to
// compile here, with the requirement named.
template <class S>
concept FilterStage = LaneTypes<typename S::Lanes> &&
    std::same_as<typename S::Float, typename S::Lanes::Float> &&
    requires(S stage, typename S::Float x) {
  { S::kWarmUp } -> std::convertible_to<int32_t>;
  { S::kWritesElementZero } -> std::convertible_to<bool>;
  { stage.WarmUp(x) } -> std::same_as<typename S::Float>;
  { stage.Step(x) } -> std::same_as<typename S::Float>;
  requires S::kWarmUp >= 0 && S::kWarmUp <= kLongestWarmUp;
};

// The stages of a pipeline, the first feeding the second and so on: a plain aggregate (trivially
// copyable when its stages are, as the streams need), with Stage<k>() for the k-th.
template <FilterStage... Stages>
struct StageChain;

template <FilterStage Last>
struct StageChain<Last> {
  Last stage;
  SERIESFILTERS_MEMBERS(stage)
  SERIESFILTERS_FIXED(stage)
  SERIESFILTERS_WIDENED(stage)

  template <std::size_t k>
  constexpr auto& Stage() {
    static_assert(k == 0);
    return stage;
  }
};

template <FilterStage First, FilterStage... Rest>
struct StageChain<First, Rest...> {
  First stage;
  StageChain<Rest...> rest;
  SERIESFILTERS_MEMBERS(stage, rest)
  SERIESFILTERS_FIXED(stage, rest)
  SERIESFILTERS_WIDENED(stage, rest)

  template <std::size_t k>
  constexpr auto& Stage() {
    if constexpr (k == 0) {
      return stage;
    } else {
      return rest.template Stage<k - 1>();
    }
  }
};

// Which functions of the stages produced an element.
enum class ElementSource {
  kWarmUp,  // every stage's WarmUp: stored as it is
  kStep,    // a computed element: stored through StoredValue
};

// A filter as its stages, whose last stage's output is the filter's, divided by the RMS of its
// first kRmsWindow elements when kNormalisedByRms. Each export is one pipeline run over the
// caller's series; the streams and the lanes run the same pipeline.
template <bool kNormalisedByRms, FilterStage... Stages>
struct Pipeline {
  static_assert(sizeof...(Stages) >= 1, "a pipeline has a stage");
  using Last = std::tuple_element_t<sizeof...(Stages) - 1, std::tuple<Stages...>>;
  using Lanes = typename Last::Lanes;
  using Float = typename Last::Float;

  static constexpr bool kNormalised = kNormalisedByRms;
  static constexpr std::size_t kStages = sizeof...(Stages);
  // Elements before kWarmUp go through some stage's WarmUp; from kWarmUp on, only Step.
  static constexpr int32_t kWarmUp = std::max({Stages::kWarmUp...});
  // Elements before kCopies go through every stage's WarmUp.
  static constexpr int32_t kCopies = std::min({Stages::kWarmUp...});
  static constexpr bool kWritesElementZero = Last::kWritesElementZero;
  static_assert(!kNormalised || kWritesElementZero, "an oscillator's window needs every element");
  static_assert((std::same_as<typename Stages::Lanes, Lanes> && ...), "stages of one lane type");

  StageChain<Stages...> stages;
  SERIESFILTERS_MEMBERS(stages)
  SERIESFILTERS_FIXED(stages)
  SERIESFILTERS_WIDENED(stages)
};

template <FilterStage First, FilterStage... Rest>
constexpr StageChain<First, Rest...> MakeChain(First first, Rest... rest) {
  if constexpr (sizeof...(Rest) == 0) {
    return {first};
  } else {
    return {first, MakeChain(rest...)};
  }
}

template <FilterStage Stage>
constexpr Pipeline<false, Stage> Single(Stage stage) {
  return {MakeChain(stage)};
}

template <FilterStage First, FilterStage... Rest>
constexpr Pipeline<false, First, Rest...> Chain(First first, Rest... rest) {
  return {MakeChain(first, rest...)};
}

template <FilterStage... Stages>
constexpr Pipeline<true, Stages...> NormalisedByRms(Pipeline<false, Stages...> chain) {
  return {chain.stages};
}

template <class P>
concept FilterPipeline = requires(P pipeline) {
  { P::kNormalised } -> std::convertible_to<bool>;
  { P::kStages } -> std::convertible_to<std::size_t>;
  pipeline.stages;
};

// Which output elements a run of pipeline P may leave as the caller supplied them.
template <FilterPipeline P>
constexpr catalogue::Unwritten UnwrittenElements() {
  if constexpr (P::kNormalised) return catalogue::Unwritten::kAllWhenScaleZero;
  if constexpr (!P::kWritesElementZero) return catalogue::Unwritten::kFirst;
  return catalogue::Unwritten::kNone;
}

namespace pipeline_detail {

template <FilterStage Stage>
typename Stage::Float StageElement(Stage& stage, int32_t i, typename Stage::Float x) {
  return i < Stage::kWarmUp ? stage.WarmUp(x) : stage.Step(x);
}

template <FilterStage... Stages>
auto ChainElement(StageChain<Stages...>& chain, int32_t i, auto x) {
  if constexpr (sizeof...(Stages) == 1) {
    return StageElement(chain.stage, i, x);
  } else {
    return ChainElement(chain.rest, i, StageElement(chain.stage, i, x));
  }
}

template <FilterStage... Stages>
auto ChainStep(StageChain<Stages...>& chain, auto x) {
  if constexpr (sizeof...(Stages) == 1) {
    return chain.stage.Step(x);
  } else {
    return ChainStep(chain.rest, chain.stage.Step(x));
  }
}

}  // namespace pipeline_detail

// What a series given to a runner may hold, and its element i as the stages take it.
template <class T>
concept SeriesElement = std::same_as<T, float> || std::same_as<T, double>;
template <SeriesElement T>
[[gnu::always_inline]] inline float ElementOf(const T* input, int32_t i) {
  return static_cast<float>(input[i]);
}

// Element i of the pipeline, for input element x.
template <class Float>
struct PipelineElement {
  Float value;
  ElementSource source;
  bool written;  // false: the output element keeps the caller's value
};

template <FilterPipeline P>
PipelineElement<typename P::Float> NextElement(P& pipeline, int32_t i, typename P::Float x) {
  return {pipeline_detail::ChainElement(pipeline.stages, i, x),
          i < P::kCopies ? ElementSource::kWarmUp : ElementSource::kStep,
          P::kWritesElementZero || i > 0};
}

// Element i of the pipeline past its warm-up (i >= P::kWarmUp), which every stage computes.
template <FilterPipeline P>
typename P::Float NextStep(P& pipeline, typename P::Float x) {
  return pipeline_detail::ChainStep(pipeline.stages, x);
}

// The bits an element is stored with.
template <class Float>
constexpr Float StoredElement(Float y, ElementSource source) {
  return source == ElementSource::kStep ? StoredValue(y) : y;
}

// Runs the pipeline's stages for elements begin to end-1, element by element, and hands each
// element that is to be written to store(i, y, source). The stages carry on from where an earlier
// range stopped. Running the stages interleaved gives the same bits as running each over the
// whole series before the next, while the processor overlaps their recursions.
template <FilterPipeline P, SeriesElement T, class Store>
[[gnu::always_inline]] inline void RunOver(P& pipeline, const T* input, int32_t begin, int32_t end,
                                           Store&& store) {
  // A local copy, whose members the compiler can keep in registers across the loop: the caller's
  // pipeline might otherwise share memory with the output, as far as it can tell.
  P here = pipeline;
  int32_t i = begin;
  for (; i < end && i < P::kWarmUp; ++i) {
    const PipelineElement<float> element = NextElement(here, i, ElementOf(input, i));
    if (element.written) store(i, element.value, element.source);
  }
  for (; i < end; ++i) store(i, NextStep(here, ElementOf(input, i)), ElementSource::kStep);
  pipeline = here;
}

// An oscillator: the stages' output divided by the RMS of its first kRmsWindow elements, in one
// pass, without storing the series and writing each output element once. The first elements
// wait on the stack until their scale is known (nothing is written when there is none); then the
// stages carry on from where they stopped, a block at a time into a buffer on the stack, and each
// block is divided into the output, a loop the compiler turns into vector divisions.
template <FilterPipeline P, SeriesElement T>
void RunNormalisedByRms(P pipeline, const T* input, int32_t count, float* output) {
  float window[kRmsWindow];
  const int32_t leading = std::clamp(count, 0, kRmsWindow);
  RunOver(pipeline, input, 0, leading,
          [&window](int32_t i, float y, ElementSource) { window[i] = y; });
  const std::optional<float> scale = NormaliseByRms(window, leading, output);
  if (!scale) return;
  const float r = *scale;
  constexpr int32_t kBlock = 256;
  float block[kBlock];
  for (int32_t begin = leading; begin < count;) {
    const int32_t end = count - begin > kBlock ? begin + kBlock : count;
    RunOver(pipeline, input, begin, end,
            [&block, begin](int32_t i, float y, ElementSource) { block[i - begin] = y; });
    for (int32_t i = begin; i < end; ++i) output[i] = StoredValue(block[i - begin] / r);
    begin = end;
  }
}

// A stage whose step comes in two parts: LeadStep(x), all that does not depend on what the stage
// carries from its own output, and FollowStep(lead), the rest; Step(x) is
// FollowStep(LeadStep(x)).
template <class S>
concept SplitStepStage = FilterStage<S> && requires(S stage, typename S::Float x) {
  { stage.FollowStep(stage.LeadStep(x)) } -> std::same_as<typename S::Float>;
};

// A pipeline of one split stage: past its warm-up, the lead part of each element runs in the same
// iteration as the follow part of the element before, which gave the processor the most overlap of
// the two recursions (more elements ahead cost more than they gave). Each element's operations are
// the same, in the same order, as Step's. The elements go a block at a time into a buffer on the
// stack, and each block is stored through StoredValue in a loop of its own, which the compiler
// vectorises, instead of a test per element in the recursion's loop. Each input element is still
// read before the output element of its index is stored, and never again; each output element is
// stored once.
template <FilterPipeline P, SeriesElement T>
void RunLeadingAhead(P pipeline, const T* input, int32_t count, float* output) {
  const int32_t warmUp = std::clamp(count, 0, P::kWarmUp);
  RunOver(pipeline, input, 0, warmUp, [output](int32_t i, float y, ElementSource source) {
    output[i] = StoredElement(y, source);
  });
  if (count <= warmUp) return;  // an empty series (count <= 0) too
  typename P::Last stage = pipeline.stages.stage;
  constexpr int32_t kBlock = 256;
  float block[kBlock];
  auto next = stage.LeadStep(ElementOf(input, warmUp));
  for (int32_t begin = warmUp; begin < count;) {
    const int32_t end = count - begin > kBlock ? begin + kBlock : count;
    const int32_t led = end < count ? end : count - 1;  // the elements whose successor is led
    for (int32_t i = begin; i < led; ++i) {
      const auto lead = next;
      next = stage.LeadStep(ElementOf(input, i + 1));
      block[i - begin] = stage.FollowStep(lead);
    }
    if (led < end) block[led - begin] = stage.FollowStep(next);  // the last element
    for (int32_t i = begin; i < end; ++i) output[i] = StoredValue(block[i - begin]);
    begin = end;
  }
}

template <FilterPipeline P, SeriesElement T>
void Run(P pipeline, const T* input, int32_t count, float* output) {
  if constexpr (P::kNormalised) {
    RunNormalisedByRms(pipeline, input, count, output);
  } else if constexpr (P::kStages == 1 && SplitStepStage<typename P::Last>) {
    RunLeadingAhead(pipeline, input, count, output);
  } else {
    RunOver(pipeline, input, 0, count, [output](int32_t i, float y, ElementSource source) {
      output[i] = StoredElement(y, source);
    });
  }
}

}  // namespace seriesfilters
