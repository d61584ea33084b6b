// The many-series functions' kernels: an export's pipeline run over a group of series side by
// side, kVectors registers of kWidth lanes each, one series per lane, with the stages of
// src/filters/ over ext/lanes.h's types. The C functions (many.cpp) form the groups and pick the
// kernels of the widest instruction set the processor has (many_sse2.cpp, many_avx2.cpp).
//
// A group runs in blocks of kBlock elements: each block of every series is loaded with one read
// and transposed into registers of one element of every lane, the pipelines take their steps for
// the four elements, and the results are transposed back and stored with one write per series.
// Where a lane's series ends inside a block (or has ended), that lane's elements are read and
// written one at a time, and only those before its end; it steps on zeros from there, and its
// results are dropped. Lanes without a series do the same from the start.
//
// The oscillators keep their first kRmsWindow results of every lane on the stack until the lane's
// scale is known, as RunNormalisedByRms does, and divide every later block before its one store.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "core/rms.h"
#include "core/stage_runner.h"
#include "export_list.h"
#include "ext/lanes.h"
#include "ext/many.h"
#include "filters/filters.h"

namespace seriesfilters {
inline namespace SERIESFILTERS_LANES_ISA {

// Where the lanes of a group read and write, and how far.
template <int kWidth, int kVectors>
struct GroupLanes {
  static constexpr int kLanes = kWidth * kVectors;

  const float* input[kLanes];
  float* output[kLanes];
  int32_t count[kLanes];  // 0 for a lane without a series
  bool writes[kLanes];    // false: the lane's output is left untouched
  int32_t longest;
  // Per register: the elements that all its lanes read, and that all of them write; blocks
  // within them are read or written whole.
  int32_t wholeReads[kVectors];
  int32_t wholeWrites[kVectors];

  void FindWholeBlocks() {
    for (int m = 0; m < kVectors; ++m) {
      wholeReads[m] = wholeWrites[m] = INT32_MAX;
      for (int k = m * kWidth; k < (m + 1) * kWidth; ++k) {
        if (count[k] < wholeReads[m]) wholeReads[m] = count[k];
        const int32_t written = writes[k] ? count[k] : 0;
        if (written < wholeWrites[m]) wholeWrites[m] = written;
      }
    }
  }
};

// Whole blocks prefetch their series this many elements ahead, once per cache line (a prefetch
// never faults, so past a series' end it is harmless).
inline constexpr int64_t kElementsPerLine = 64 / sizeof(float);
inline constexpr int64_t kPrefetchAhead = 1 * kElementsPerLine;

// Elements begin .. begin + kBlock - 1 of every lane: x[m][j] holds element begin + j of the
// lanes of register m; zero in a lane whose series has fewer elements.
template <int kWidth, int kVectors>
[[gnu::always_inline]] inline void LoadBlock(const GroupLanes<kWidth, kVectors>& lanes,
                                             int64_t begin,
                                             FloatLanes<kWidth> (&x)[kVectors][kBlock]) {
  for (int m = 0; m < kVectors; ++m) {
    if (lanes.wholeReads[m] - begin >= kBlock) {
      FloatVector series[kWidth];
      for (int k = 0; k < kWidth; ++k) {
        const float* input = lanes.input[m * kWidth + k];
        // A group reads and writes more streams than the processor follows on its own.
        if (begin % kElementsPerLine == 0) {
          __builtin_prefetch(input + begin + kPrefetchAhead);
          __builtin_prefetch(lanes.output[m * kWidth + k] + begin + kPrefetchAhead, 1);
        }
        std::memcpy(&series[k], input + begin, sizeof(FloatVector));
      }
      ElementsOfSeries(series, x[m]);
      continue;
    }
    float part[kBlock][kWidth] = {};
    for (int k = 0; k < kWidth; ++k) {
      const int lane = m * kWidth + k;
      const int64_t remaining = lanes.count[lane] - begin;
      for (int j = 0; j < kBlock && j < remaining; ++j) part[j][k] = lanes.input[lane][begin + j];
    }
    for (int j = 0; j < kBlock; ++j) x[m][j] = LoadLanes<kWidth>(part[j]);
  }
}

// Stores y[m][j] as element begin + j of each lane that writes and has it, from element
// begin + first on.
template <int kWidth, int kVectors>
[[gnu::always_inline]] inline void StoreBlock(const GroupLanes<kWidth, kVectors>& lanes,
                                              int64_t begin, int first,
                                              const FloatLanes<kWidth> (&y)[kVectors][kBlock]) {
  for (int m = 0; m < kVectors; ++m) {
    if (first == 0 && lanes.wholeWrites[m] - begin >= kBlock) {
      FloatVector series[kWidth];
      SeriesOfElements(y[m], series);
      for (int k = 0; k < kWidth; ++k) {
        std::memcpy(lanes.output[m * kWidth + k] + begin, &series[k], sizeof(FloatVector));
      }
      continue;
    }
    for (int k = 0; k < kWidth; ++k) {
      const int lane = m * kWidth + k;
      if (!lanes.writes[lane]) continue;
      const int64_t remaining = lanes.count[lane] - begin;
      for (int j = first; j < kBlock && j < remaining; ++j) {
        lanes.output[lane][begin + j] = y[m][j][k];
      }
    }
  }
}

// f(pipelines[m], m) for every register m, with m a constant, so that the compiler keeps every
// pipeline's members in registers.
template <class P, std::size_t kVectors, class F>
[[gnu::always_inline]] inline void ForEachRegister(std::array<P, kVectors>& pipelines, F&& f) {
  [&]<std::size_t... m>(std::index_sequence<m...>) {
    (f(std::get<m>(pipelines), std::integral_constant<std::size_t, m>{}), ...);
  }
  (std::make_index_sequence<kVectors>{});
}

// The first block: the warm-up elements, through the stages' WarmUp. y[m][j] is what the pipeline
// gives for element j, stored as Run stores it (`stored`) or as it comes (for the window).
static_assert(kLongestWarmUp <= kBlock, "every stage's warm-up fits in the first block");
template <bool kStored, class P, int kWidth, std::size_t kVectors>
[[gnu::always_inline]] inline void FirstBlockOf(std::array<P, kVectors>& pipelines,
                                                const FloatLanes<kWidth> (&x)[kVectors][kBlock],
                                                FloatLanes<kWidth> (&y)[kVectors][kBlock]) {
#pragma GCC unroll 4
  for (int32_t j = 0; j < kBlock; ++j) {
    ForEachRegister(pipelines, [&](P& pipeline, auto m) {
      const auto element = NextElement(pipeline, j, x[m][j]);
      y[m][j] = kStored ? StoredElement(element.value, element.source) : element.value;
    });
  }
}

// A block past the warm-up: y[m][j] as the stages give it. With several stages, each stage takes
// its four steps before the next starts (the same operations on each lane in the same order), so
// that the registers hold one stage's state of the four pipelines at a time: all the stages and a
// block do not fit in them together. A single stage runs element by element. The loops over a
// block's elements are unrolled: rolled, GCC keeps the state that shifts from one element to the
// next (the last inputs and outputs) on the stack.
template <class P, int kWidth, std::size_t kVectors>
[[gnu::always_inline]] inline void NextBlockOf(std::array<P, kVectors>& pipelines,
                                               const FloatLanes<kWidth> (&x)[kVectors][kBlock],
                                               FloatLanes<kWidth> (&y)[kVectors][kBlock]) {
  if constexpr (P::kStages == 1) {
#pragma GCC unroll 4
    for (int32_t j = 0; j < kBlock; ++j) {
      ForEachRegister(pipelines,
                      [&](P& pipeline, auto m) { y[m][j] = NextStep(pipeline, x[m][j]); });
    }
  } else {
    [&]<std::size_t... s>(std::index_sequence<s...>) {
      const auto stage = [&]<std::size_t k>(std::integral_constant<std::size_t, k>) {
#pragma GCC unroll 4
        for (int32_t j = 0; j < kBlock; ++j) {
          ForEachRegister(pipelines, [&](P& pipeline, auto m) {
            y[m][j] = pipeline.stages.template Stage<k>().Step(k == 0 ? x[m][j] : y[m][j]);
          });
        }
      };
      (stage(std::integral_constant<std::size_t, s>{}), ...);
    }
    (std::make_index_sequence<P::kStages>{});
  }
}

template <int kWidth, std::size_t kVectors>
[[gnu::always_inline]] inline void Stored(FloatLanes<kWidth> (&y)[kVectors][kBlock]) {
  for (auto& lanes : y) {
    for (auto& element : lanes) element = StoredValue(element);
  }
}

// y / scale, in single precision, through StoredValue.
template <int kWidth, std::size_t kVectors>
[[gnu::always_inline]] inline void Divided(const FloatLanes<kWidth> (&scale)[kVectors],
                                           FloatLanes<kWidth> (&y)[kVectors][kBlock]) {
  for (std::size_t m = 0; m < kVectors; ++m) {
    for (auto& element : y[m]) element = StoredValue(element / scale[m]);
  }
}

// Runs the pipelines made by make(series of the lanes of one register) over the group.
template <int kWidth, int kVectors, class MakePipeline>
void RunGroup(const ManyCall& call, const int32_t* series, int32_t size, MakePipeline&& make) {
  using Lanes = GroupLanes<kWidth, kVectors>;
  Lanes lanes;
  lanes.longest = 0;
  for (int lane = 0; lane < Lanes::kLanes; ++lane) {
    const bool used = lane < size;
    const int32_t s = series[used ? lane : 0];
    lanes.input[lane] = used ? call.inputs[s] : nullptr;
    lanes.output[lane] = used ? call.outputs[s] : nullptr;
    lanes.count[lane] = used ? call.counts[s] : 0;
    lanes.writes[lane] = used;
    if (lanes.count[lane] > lanes.longest) lanes.longest = lanes.count[lane];
  }
  lanes.FindWholeBlocks();

  // A lane without a series takes the parameters of the group's first.
  using P = decltype(make(std::declval<const int32_t(&)[kWidth]>()));
  std::array<P, kVectors> pipelines = [&]<std::size_t... m>(std::index_sequence<m...>) {
    const auto makeFor = [&](int vector) {
      int32_t ofLanes[kWidth];
      for (int k = 0; k < kWidth; ++k) {
        const int lane = vector * kWidth + k;
        ofLanes[k] = series[lane < size ? lane : 0];
      }
      return make(ofLanes);
    };
    return std::array<P, kVectors>{makeFor(m)...};
  }
  (std::make_index_sequence<kVectors>{});

  using Block = FloatLanes<kWidth>[kVectors][kBlock];
  Block x;
  Block y;
  if constexpr (!P::kNormalised) {
    LoadBlock(lanes, 0, x);
    FirstBlockOf<true>(pipelines, x, y);
    StoreBlock(lanes, 0, P::kWritesElementZero ? 0 : 1, y);
    for (int64_t begin = kBlock; begin < lanes.longest; begin += kBlock) {
      LoadBlock(lanes, begin, x);
      NextBlockOf(pipelines, x, y);
      Stored(y);
      StoreBlock(lanes, begin, 0, y);
    }
  } else {
    static_assert(kRmsWindow % kBlock == 0);
    // The first kRmsWindow results of every lane, as they come.
    Block window[kRmsWindow / kBlock];
    const int32_t windowEnd = lanes.longest < kRmsWindow ? lanes.longest : kRmsWindow;
    const int32_t windowBlocks = (windowEnd + kBlock - 1) / kBlock;
    LoadBlock(lanes, 0, x);
    FirstBlockOf<false>(pipelines, x, window[0]);
    for (int32_t b = 1; b < windowBlocks; ++b) {
      LoadBlock(lanes, b * kBlock, x);
      NextBlockOf(pipelines, x, window[b]);
    }

    // Each lane's scale, from its own elements: those past a lane's end count as zeros, which
    // leave its sum as it is.
    FloatLanes<kWidth> scale[kVectors] = {};
    bool anyWrites = false;
    for (int m = 0; m < kVectors; ++m) {
      for (int k = 0; k < kWidth; ++k) {
        for (int32_t i = lanes.count[m * kWidth + k]; i < windowBlocks * kBlock; ++i) {
          window[i / kBlock][m][i % kBlock].Set(k, 0.0f);
        }
      }
      RmsScale<VectorLanes<kWidth>> sum;
      for (int32_t i = 0; i < windowBlocks * kBlock; ++i)
        sum.Add(window[i / kBlock][m][i % kBlock]);
      for (int k = 0; k < kWidth; ++k) {
        const int lane = m * kWidth + k;
        const int32_t leading = lanes.count[lane] < kRmsWindow ? lanes.count[lane] : kRmsWindow;
        const Scale laneScale = sum.Of(k, leading);
        lanes.writes[lane] = lanes.writes[lane] && laneScale.present;
        scale[m].Set(k, laneScale.present ? laneScale.value : 1.0f);
        anyWrites = anyWrites || lanes.writes[lane];
      }
    }
    if (!anyWrites) return;
    lanes.FindWholeBlocks();

    for (int32_t b = 0; b < windowBlocks; ++b) {
      Divided(scale, window[b]);
      StoreBlock(lanes, b * kBlock, 0, window[b]);
    }
    for (int64_t begin = kRmsWindow; begin < lanes.longest; begin += kBlock) {
      LoadBlock(lanes, begin, x);
      NextBlockOf(pipelines, x, y);
      Divided(scale, y);
      StoreBlock(lanes, begin, 0, y);
    }
  }
}

// Registers per wide group, per export (indexed by ordinal - 1).
using GroupVectors = std::array<int, kExportCount>;
constexpr GroupVectors EveryExport(int vectors) {
  GroupVectors each{};
  for (int& v : each) v = vectors;
  return each;
}

// The kernels of one width for every export: `narrow` on one register, `wide` on kWide of the
// export's.
template <int kWidth, GroupVectors kWide = EveryExport(4)>
struct KernelsOfWidth {
#define SERIESFILTERS_GATHER(Type, name) GatherLanes(call.name##s, ofLanes)
#define SERIESFILTERS_GROUP_KERNEL(ordinal, Name, ...)                                        \
  template <int kVectors>                                                                     \
  static void Name(const ManyCall& call, const int32_t* series, int32_t size) {               \
    RunGroup<kWidth, kVectors>(call, series, size, [&call](const int32_t(&ofLanes)[kWidth]) { \
      return Name##Pipeline<VectorLanes<kWidth>>(                                             \
          SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_GATHER, __VA_ARGS__));                   \
    });                                                                                       \
  }
  SERIESFILTERS_EXPORTS(SERIESFILTERS_GROUP_KERNEL)
#undef SERIESFILTERS_GROUP_KERNEL
#undef SERIESFILTERS_GATHER

#define SERIESFILTERS_NARROW(ordinal, Name, ...) &Name<1>,
#define SERIESFILTERS_WIDE(ordinal, Name, ...) &Name<kWide[ordinal - 1]>,
#define SERIESFILTERS_WIDE_LANES(ordinal, Name, ...) (kWidth * kWide[ordinal - 1]),
  static constexpr GroupKernels kKernels = {kWidth,
                                            {SERIESFILTERS_EXPORTS(SERIESFILTERS_WIDE_LANES)},
                                            {SERIESFILTERS_EXPORTS(SERIESFILTERS_NARROW)},
                                            {SERIESFILTERS_EXPORTS(SERIESFILTERS_WIDE)}};
#undef SERIESFILTERS_WIDE_LANES
#undef SERIESFILTERS_WIDE
#undef SERIESFILTERS_NARROW
};

}  // namespace SERIESFILTERS_LANES_ISA
}  // namespace seriesfilters
