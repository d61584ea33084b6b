// What the floating-point guard of every C function costs: each export on 100 elements (guarded)
// beside the same pipeline run directly (unguarded), one stream update, and the guard alone, with
// the caller's settings the default (the guard only reads them) and with flush-to-zero set (the
// guard writes the default and, on return, the caller's settings back).
//
//   seriesfilters_environment_benchmark --benchmark_repetitions=12
//       --benchmark_enable_random_interleaving=true --benchmark_min_time=0.05
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue.h"
#include "core/floating_point_environment.h"
#include "core/stage_runner.h"
#include "export_list.h"
#include "filters/filters.h"
#include "seriesfilters.h"
#include "seriesfilters_stream.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace {

// The 100 in the benchmark names below is this count, written out by hand. Export and unguarded
// times are for a whole series of this length, stream times for one bar.
constexpr int32_t kCount = 100;

// A sawtooth from 1000 to 1004 in steps of 0.25 that starts again every 17 elements: element 16 is
// 1004 and element 17 is 1000. All its values are exact in float and far from the denormal range.
std::vector<float> Prices() {
  std::vector<float> series(kCount);
  for (int32_t i = 0; i < kCount; ++i) series[i] = 1000.0f + static_cast<float>(i % 17) * 0.25f;
  return series;
}

// The caller's settings for a benchmark: the default, or flush-to-zero and denormals-are-zero.
struct CallerSettings {
  // Must outlive the timing loop and be made before it, so that the register is changed once and
  // outside the timed part.
  explicit CallerSettings(bool flushToZero) {
#if defined(__SSE2__)
    // Saved before any change, and also when nothing is changed, because the destructor writes it
    // back in both cases.
    saved_ = _mm_getcsr();
    // Sets flush-to-zero (0x8000) and denormals-are-zero (0x0040) and keeps the other bits, such
    // as the rounding mode and exception masks: the default 0x1F80 becomes 0x9FC0.
    if (flushToZero) _mm_setcsr(saved_ | 0x8040u);
#else
    (void)flushToZero;
#endif
  }
  // The register belongs to the thread and outlasts the benchmark function, so without this the
  // next benchmark would start with flush-to-zero still set.
  ~CallerSettings() {
#if defined(__SSE2__)
    _mm_setcsr(saved_);
#endif
  }
  // Stays 0 and unused without SSE2; both arguments then measure the same settings.
  unsigned saved_ = 0;
};

void GuardAlone(benchmark::State& state) {
  const CallerSettings settings(state.range(0) != 0);
  for (auto _ : state) {
    // Made and destroyed in each iteration, so one iteration times both the entry and the return
    // of the guard.
    const seriesfilters::DefaultFloatingPoint environment;
    benchmark::ClobberMemory();
  }
}
// Two runs, with state.range(0) 0 for the caller's settings as they are and 1 for flush-to-zero.
BENCHMARK(GuardAlone)->Arg(0)->Arg(1)->ArgName("flushToZero");

// Three benchmarks per export. The unguarded one builds its pipeline inside the loop, so the work
// on the parameters is timed there too, and it leaves the settings alone, so it compares with the
// export's run at argument 0. The stream is initialised once, outside the loop, and its state runs
// on through all iterations; its input climbs from 1000 to 1010 by 0.25 and starts again, a cycle
// of 41 values.
#define SERIESFILTERS_BENCHMARKS(ordinal, Name, ...)                                               \
  void Name##Export100(benchmark::State& state) {                                                  \
    constexpr int32_t kOrdinal = ordinal;                                                          \
    const CallerSettings settings(state.range(0) != 0);                                            \
    const std::vector<float> input = Prices();                                                     \
    std::vector<float> output(kCount);                                                             \
    for (auto _ : state) {                                                                         \
      Name(input.data(), SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_TYPICAL, __VA_ARGS__), kCount, \
           output.data());                                                                         \
      benchmark::ClobberMemory();                                                                  \
    }                                                                                              \
  }                                                                                                \
  BENCHMARK(Name##Export100)->Arg(0)->Arg(1)->ArgName("flushToZero");                              \
  void Name##Unguarded100(benchmark::State& state) {                                               \
    constexpr int32_t kOrdinal = ordinal;                                                          \
    const std::vector<float> input = Prices();                                                     \
    std::vector<float> output(kCount);                                                             \
    for (auto _ : state) {                                                                         \
      seriesfilters::Run(seriesfilters::Name##Pipeline(                                            \
                             SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_TYPICAL, __VA_ARGS__)),    \
                         input.data(), kCount, output.data());                                     \
      benchmark::ClobberMemory();                                                                  \
    }                                                                                              \
  }                                                                                                \
  BENCHMARK(Name##Unguarded100);                                                                   \
  void Name##StreamUpdate(benchmark::State& state) {                                               \
    constexpr int32_t kOrdinal = ordinal;                                                          \
    const CallerSettings settings(state.range(0) != 0);                                            \
    SeriesFilterStream stream;                                                                     \
    Name##StreamInit(&stream, SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_TYPICAL, __VA_ARGS__));   \
    float x = 1000.0f;                                                                             \
    float y = 0.0f;                                                                                \
    for (auto _ : state) {                                                                         \
      SeriesFilterStreamUpdate(&stream, x, &y);                                                    \
      x = x < 1010.0f ? x + 0.25f : 1000.0f;                                                       \
      benchmark::DoNotOptimize(y);                                                                 \
    }                                                                                              \
  }                                                                                                \
  BENCHMARK(Name##StreamUpdate)->Arg(0)->Arg(1)->ArgName("flushToZero");
// Expanded at namespace scope, because each BENCHMARK defines a static object that registers its
// function before main runs. The expansions end in their own semicolons, so none follows here.
SERIESFILTERS_EXPORTS(SERIESFILTERS_BENCHMARKS)
#undef SERIESFILTERS_BENCHMARKS

}  // namespace

// Supplies main, which reads the --benchmark_ options, stops on arguments it does not know and
// runs what was registered above.
BENCHMARK_MAIN();
