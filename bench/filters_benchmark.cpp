// Nanoseconds per element of every export, beside the bare loop-carried arithmetic ("chain") that
// bounds it: each element needs the rounded result of the one before, so the latency of that
// chain is the speed limit. After the runs, a table gives each export's ratio to its chain, and
// each stream's (one bar per call) to its export.
//
//   seriesfilters_benchmark --benchmark_repetitions=12 --benchmark_enable_random_interleaving=true
//       --benchmark_min_time=0.05
// gives ratios of medians, with the repetitions of all entries interleaved so that a change in
// the machine's speed during the run falls on every entry alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue.h"
#include "one_euro_plain_loop.h"
#include "seriesfilters.h"
#include "seriesfilters_stream.h"

namespace {

const std::vector<int64_t> kCounts = {100, 1000, 100000, 1000000, 10000000};

// A price-like series, the same for every benchmark: a walk that reverts slowly to 1000, so that
// every prefix has the same spread of values (the divider's speed depends on its operands).
const std::vector<float>& Prices() {
  static const std::vector<float> prices = [] {
    std::vector<float> series(kCounts.back());
    std::mt19937_64 engine(42);
    std::normal_distribution<double> step(0.0, 1.0);
    double level = 1000.0;
    for (float& x : series) {
      level = 1000.0 + 0.995 * (level - 1000.0) + step(engine);
      x = static_cast<float>(level);
    }
    return series;
  }();
  return prices;
}

using Kernel = std::function<void(const float*, int32_t, float*)>;

struct Entry {
  std::string name;
  std::string chain;  // the kernel whose latency bounds it; empty for a kernel itself
  Kernel run;
};

// The names of the kernels in an entry's `chain`, separated by '|'.
std::vector<std::string> BoundsOf(const Entry& entry) {
  std::vector<std::string> bounds;
  std::size_t start = 0;
  while (start <= entry.chain.size()) {
    const std::size_t end = std::min(entry.chain.find('|', start), entry.chain.size());
    bounds.push_back(entry.chain.substr(start, end - start));
    start = end + 1;
  }
  return bounds;
}

// ---- Chain kernels: the loop-carried arithmetic alone, carried values in registers ----

// Two-pole: widen the previous float output, multiply by c2, add, add the c3 term, round.
void TwoPoleChain(const float* input, int32_t count, float* output) {
  const double c1 = 0.067, c2 = 1.158161, c3 = -0.411296;
  float y1 = 0.0f, y2 = 0.0f;
  for (int32_t i = 0; i < count; ++i) {
    const float y = static_cast<float>((input[i] * c1 + c2 * y1) + c3 * y2);
    y2 = y1;
    y1 = y;
  }
  output[0] = y1;
}

// OneEuroFilter: each average carries one multiply and one add in double.
void OneEuroChain(const float* input, int32_t count, float* output) {
  const double decay = 0.721568742145388, alpha = 0.2784312578546119;
  double smoothedDelta = 0.0, smoothed = 0.0;
  for (int32_t i = 0; i < count; ++i) {
    smoothedDelta = smoothedDelta * decay + input[i] * alpha;
    smoothed = smoothed * (1.0 - alpha) + input[i] * smoothedDelta;
  }
  output[0] = static_cast<float>(smoothed);
}

// OneEuroFilter's per-element arithmetic, division, rounding and store included, with the carried
// state cut (each element's averages start from the previous input): a throughput-bound kernel,
// kept scalar as the filter is, for the core check below. It is no floor for the export: its
// elements share no state, so the processor overlaps them in a way the filter cannot.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-tree-vectorize")))
#endif
void OneEuroThroughputKernel(const float* input, int32_t count, float* output) {
  const double decay = 0.721568742145388, deltaAlpha = 0.2784312578546119;
  const double beta = 0.5, minPeriod = 10.0;
  for (int32_t i = 1; i < count; ++i) {
    const float delta = input[i] - input[i - 1];
    const double previous = input[i - 1];
    const double smoothedDelta = previous * decay + delta * deltaAlpha;
    const double alpha = 6.28318 / ((__builtin_fabs(smoothedDelta) * beta + minPeriod) + 12.56636);
    const float y = static_cast<float>(previous * (1.0 - alpha) + input[i] * alpha);
    output[i] = y == y ? y : 0.0f;
  }
}

// OneEuroFilter's floor: the same recursion as a plain loop written from the header's equations,
// with the export's typical parameters and the same bits (a test checks them).
void OneEuroPlainLoop(const float* input, int32_t count, float* output) {
  constexpr int32_t kOrdinal = 6;
  static_assert(seriesfilters::catalogue::FilterOf(kOrdinal).name ==
                std::string_view("OneEuroFilter"));
  seriesfilters_bench::OneEuroPlainLoop(input, SERIESFILTERS_TYPICAL(int32_t, minPeriod),
                                        SERIESFILTERS_TYPICAL(float, beta), count, output);
}

// One Laguerre stage: L = (p - g p) + g L, a multiply and an add carried in double.
void LaguerreChain(const float* input, int32_t count, float* output) {
  const double g = 0.8;
  double l = 0.0;
  for (int32_t i = 0; i < count; ++i) {
    const double p = input[i];
    l = (p - g * p) + g * l;
  }
  output[0] = static_cast<float>(l);
}

// The kernel (or kernels, separated by '|') that bounds an export: the two-pole chain, unless
// named here.
std::string BoundOf(const std::string& exportName) {
  if (exportName == "OneEuroFilter") return "OneEuroChain|OneEuroPlainLoop";
  return "TwoPoleChain";
}

// The bars of one SeriesFilterStreamUpdateMany call in the "Stream16" entries.
constexpr int32_t kBlockBars = 16;

std::vector<Entry> Entries() {
#define SERIESFILTERS_ENTRY(ordinal, Name, ...)                                          \
  {#Name, BoundOf(#Name), [](const float* in, int32_t n, float* out) {                   \
     constexpr int32_t kOrdinal = ordinal;                                               \
     Name(in, SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_TYPICAL, __VA_ARGS__), n, out); \
   }},
// A stream fed one bar per call, and 16 bars per call (SeriesFilterStreamUpdateMany, which
// checks the caller's floating-point settings once per call), against its export's whole-series
// call.
#define SERIESFILTERS_STREAM_ENTRY(ordinal, Name, ...)                                            \
  {#Name "Stream", #Name,                                                                         \
   [](const float* in, int32_t n, float* out) {                                                   \
     constexpr int32_t kOrdinal = ordinal;                                                        \
     SeriesFilterStream stream;                                                                   \
     Name##StreamInit(&stream, SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_TYPICAL, __VA_ARGS__)); \
     for (int32_t i = 0; i < n; ++i) SeriesFilterStreamUpdate(&stream, in[i], &out[i]);           \
   }},                                                                                            \
      {#Name "Stream16", #Name, [](const float* in, int32_t n, float* out) {                      \
         constexpr int32_t kOrdinal = ordinal;                                                    \
         SeriesFilterStream stream;                                                               \
         Name##StreamInit(&stream,                                                                \
                          SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_TYPICAL, __VA_ARGS__));      \
         for (int32_t i = 0; i < n; i += kBlockBars) {                                            \
           SeriesFilterStreamUpdateMany(&stream, in + i, std::min(kBlockBars, n - i), out + i);   \
         }                                                                                        \
       }},
  return {{"TwoPoleChain", "", TwoPoleChain},
          {"OneEuroChain", "", OneEuroChain},
          {"OneEuroThroughputKernel", "", OneEuroThroughputKernel},
          {"OneEuroPlainLoop", "", OneEuroPlainLoop},
          {"LaguerreChain", "", LaguerreChain},
          SERIESFILTERS_EXPORTS(SERIESFILTERS_ENTRY)
              SERIESFILTERS_EXPORTS(SERIESFILTERS_STREAM_ENTRY)};
#undef SERIESFILTERS_STREAM_ENTRY
#undef SERIESFILTERS_ENTRY
}

void RunEntry(benchmark::State& state, const Kernel& run) {
  const auto count = static_cast<int32_t>(state.range(0));
  std::vector<float> output(count);
  const float* input = Prices().data();
  for (auto _ : state) {
    run(input, count, output.data());
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

// Collects nanoseconds per element, from the medians when repetitions are asked for.
class RatioCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      if (aggregate && run.aggregate_name != "median") continue;
      const std::string& entry = run.run_name.function_name;
      const int64_t count = std::stoll(run.run_name.args);
      const double nsPerElement = run.GetAdjustedRealTime() / static_cast<double>(count);
      (aggregate ? medians_ : singles_)[entry][count] = nsPerElement;
    }
  }

  void PrintRatios(const std::vector<Entry>& entries) const {
    std::printf("\nns per element (%s), and the ratio to the chain that bounds each export\n",
                medians_.empty() ? "single runs" : "medians of repetitions");
    std::printf("%-24s %10s %10s %10s %10s %10s  %-22s %7s %7s\n", "", "100", "1e3", "1e5", "1e6",
                "1e7", "bound", "ratio@1e6", "1e7/1e3");
    for (const Entry& entry : entries) {
      std::printf("%-24s", entry.name.c_str());
      for (const int64_t count : kCounts) std::printf(" %10.3f", At(entry.name, count));
      if (entry.chain.empty()) {
        std::printf("\n");
        continue;
      }
      // The bound is the slower of the named kernels (a chain, or a plain loop).
      std::string bound;
      double boundNs = 0.0;
      for (const std::string& kernel : BoundsOf(entry)) {
        if (At(kernel, 1000000) > boundNs) {
          boundNs = At(kernel, 1000000);
          bound = kernel;
        }
      }
      std::printf("  %-22s %7.3f %7.3f\n", bound.c_str(), At(entry.name, 1000000) / boundNs,
                  At(entry.name, 10000000) / At(entry.name, 1000));
    }
  }

 private:
  using Table = std::map<std::string, std::map<int64_t, double>>;

  // The median where repetitions were run, else the single run.
  double At(const std::string& entry, int64_t count) const {
    for (const Table* table : {&medians_, &singles_}) {
      const auto byCount = table->find(entry);
      if (byCount == table->end()) continue;
      const auto found = byCount->second.find(count);
      if (found != byCount->second.end()) return found->second;
    }
    return NAN;
  }

  Table singles_;
  Table medians_;
};

// Seconds for one run of a kernel over `count` elements, after one run to warm the caches.
double SecondsFor(const Kernel& run, int32_t count, float* output) {
  run(Prices().data(), count, output);
  const auto start = std::chrono::steady_clock::now();
  run(Prices().data(), count, output);
  benchmark::DoNotOptimize(output);
  benchmark::ClobberMemory();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The ratio of each export to its bound as the median of many ratios, each of one run of the
// export and one of the bound made right after each other: a change in the machine's speed
// between pairs (a clock change, a neighbour's load) then cancels out. The pairs of all exports
// are taken in turn, round after round, so that a slow phase of the machine, which can last
// seconds, falls on every export alike instead of on the one being measured; the quartiles show
// how far the ratios spread.
void PrintPairedRatios(const std::vector<Entry>& entries, int32_t count, int rounds) {
  struct Pairing {
    const Entry* entry;
    const Entry* bound;
    std::vector<double> ratios;
  };
  std::map<std::string, const Entry*> byName;
  for (const Entry& entry : entries) byName[entry.name] = &entry;
  std::vector<Pairing> pairings;
  for (const Entry& entry : entries) {
    if (entry.chain.empty()) continue;
    for (const std::string& bound : BoundsOf(entry))
      pairings.push_back({&entry, byName.at(bound), {}});
  }
  // A throughput-bound kernel against a latency-bound one: it rises when another thread shares
  // the core's execution units, which slows the wider loops but not the chains.
  pairings.push_back({byName.at("OneEuroThroughputKernel"), byName.at("TwoPoleChain"), {}});
  std::vector<float> output(count);
  for (int round = 0; round < rounds; ++round) {
    for (Pairing& pairing : pairings) {
      const double exportSeconds = SecondsFor(pairing.entry->run, count, output.data());
      pairing.ratios.push_back(exportSeconds /
                               SecondsFor(pairing.bound->run, count, output.data()));
    }
  }
  std::printf("\nmedian (and quartiles) of %d paired ratios at %d elements, in rounds\n", rounds,
              count);
  for (Pairing& pairing : pairings) {
    if (&pairing == &pairings.back()) {
      std::printf(
          "core check: a throughput-bound kernel over a latency-bound one, higher when "
          "the core is shared\n");
    }
    std::vector<double>& ratios = pairing.ratios;
    std::sort(ratios.begin(), ratios.end());
    const std::size_t n = ratios.size();
    std::printf("%-24s %-24s %6.3f  (%.3f to %.3f)\n", pairing.entry->name.c_str(),
                pairing.bound->name.c_str(), ratios[n / 2], ratios[n / 4], ratios[(3 * n) / 4]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Entry> entries = Entries();
  for (const Entry& entry : entries) {
    auto* registered = benchmark::RegisterBenchmark(
        entry.name.c_str(), [&entry](benchmark::State& state) { RunEntry(state, entry.run); });
    for (const int64_t count : kCounts) registered->Arg(count);
    registered->Unit(benchmark::kNanosecond);
  }
  // --paired_only: just the paired ratios, without the benchmark runs.
  bool pairedOnly = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--paired_only") {
      pairedOnly = true;
      for (int k = i; k + 1 < argc; ++k) argv[k] = argv[k + 1];
      --argc;
      break;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!pairedOnly) {
    RatioCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(entries);
  }
  const std::string filter = benchmark::GetBenchmarkFilter();
  if (pairedOnly || filter.empty() || filter == "." || filter == "all") {  // not for a selection
    PrintPairedRatios(entries, 1000000, 41);
  }
  benchmark::Shutdown();
  return 0;
}
