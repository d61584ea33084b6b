// Nanoseconds per element of every many-series function, per kernel (each one the processor has,
// or the one that SERIESFILTERS_KERNEL names),
// against the same work done by looping the export over the series, and against a copy of the
// same bytes (the memory's ceiling): on a universe of 1000 series of 10^4 elements (80 MB read and
// written) and on 16 series of 2000 (in the caches). Then 8 threads, each calling the many-series
// function with the widest kernel on one contiguous block of the universe's series, against one
// thread looping the export, and against 8 threads copying their blocks.
//
//   seriesfilters_many_benchmark --benchmark_repetitions=5 --benchmark_min_time=0.2
// gives the table of medians; --paired_only prints only the paired ratios, which are medians of
// ratios of runs made right after each other (see bench/filters_benchmark.cpp), and
// --paired_rounds=N sets how many pairs (0: none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "catalogue.h"
#include "ext/many.h"
#include "kernel_choice.h"
#include "seriesfilters.h"
#include "seriesfilters_many.h"

namespace {

using seriesfilters::ManyKernel;

// Series side by side in one array, row after row, with the arrays of pointers and counts that
// the many-series functions take.
struct Universe {
  int32_t series;
  int32_t length;
  std::vector<float> input;
  std::vector<float> output;
  std::vector<const float*> inputs;
  std::vector<float*> outputs;
  std::vector<int32_t> counts;

  Universe(int32_t seriesCount, int32_t elements)
      : series(seriesCount),
        length(elements),
        input(static_cast<std::size_t>(seriesCount) * elements),
        output(input.size()),
        counts(seriesCount, elements) {
    // Price-like walks that revert slowly to 1000, one per series (as bench/filters_benchmark.cpp).
    std::mt19937_64 engine(42);
    std::normal_distribution<double> step(0.0, 1.0);
    for (int32_t s = 0; s < seriesCount; ++s) {
      double level = 1000.0 + 50.0 * step(engine);
      for (int32_t i = 0; i < elements; ++i) {
        level = 1000.0 + 0.995 * (level - 1000.0) + step(engine);
        input[static_cast<std::size_t>(s) * elements + i] = static_cast<float>(level);
      }
      inputs.push_back(input.data() + static_cast<std::size_t>(s) * elements);
      outputs.push_back(output.data() + static_cast<std::size_t>(s) * elements);
    }
  }
  double Elements() const { return static_cast<double>(series) * length; }
};

Universe& Large() {
  static Universe universe(1000, 10000);
  return universe;
}
Universe& Cached() {
  static Universe universe(16, 2000);
  return universe;
}

// Series first .. first + count - 1 of the universe.
using Work = std::function<void(Universe&, int32_t first, int32_t count)>;

struct Filter {
  std::string name;
  Work loop;  // the export called on each series
  Work many;  // one call of the many-series function
};

std::vector<Filter> Filters() {
#define SERIESFILTERS_COLUMN(Type, name) \
  std::vector<Type>(static_cast<std::size_t>(count), SERIESFILTERS_TYPICAL(Type, name)).data()
#define SERIESFILTERS_FILTER(ordinal, Name, ...)                                           \
  {#Name,                                                                                  \
   [](Universe& u, int32_t first, int32_t count) {                                         \
     constexpr int32_t kOrdinal = ordinal;                                                 \
     for (int32_t s = first; s < first + count; ++s) {                                     \
       Name(u.inputs[s], SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_TYPICAL, __VA_ARGS__), \
            u.counts[s], u.outputs[s]);                                                    \
     }                                                                                     \
   },                                                                                      \
   [](Universe& u, int32_t first, int32_t count) {                                         \
     constexpr int32_t kOrdinal = ordinal;                                                 \
     Name##Many(count, u.inputs.data() + first, u.counts.data() + first,                   \
                SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_COLUMN, __VA_ARGS__),           \
                u.outputs.data() + first);                                                 \
   }},
  return {SERIESFILTERS_EXPORTS(SERIESFILTERS_FILTER)};
#undef SERIESFILTERS_FILTER
#undef SERIESFILTERS_COLUMN
}

// The same bytes read and written, without the arithmetic.
void Copy(Universe& u, int32_t first, int32_t count) {
  for (int32_t s = first; s < first + count; ++s) {
    std::memcpy(u.outputs[s], u.inputs[s], static_cast<std::size_t>(u.counts[s]) * sizeof(float));
  }
}

constexpr int kThreads = 8;

// `work` on the whole universe: on this thread, or on kThreads threads with a contiguous block of
// series each.
void RunOn(int threads, const Work& work, Universe& u) {
  if (threads == 1) {
    work(u, 0, u.series);
    return;
  }
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    const int32_t first = static_cast<int32_t>(static_cast<int64_t>(u.series) * t / threads);
    const int32_t end = static_cast<int32_t>(static_cast<int64_t>(u.series) * (t + 1) / threads);
    pool.emplace_back([&work, &u, first, end] { work(u, first, end - first); });
  }
  for (std::thread& thread : pool) thread.join();
}

// One way of doing a filter's work: which function, with which kernel, on how many threads.
struct Way {
  std::string name;
  ManyKernel kernel;  // for `many`
  bool many;
  int threads;
};

const Way kLoop{"loop", ManyKernel::kScalar, false, 1};

// Every vector kernel that this build and processor run (or the one SERIESFILTERS_KERNEL
// chooses), on one thread each, named as the variable names them ("avx2").
const std::vector<Way>& KernelWays() {
  static const std::vector<Way> ways = [] {
    std::vector<Way> found;
    for (const ManyKernel kernel : bench_support::BenchedKernels(false)) {
      found.push_back({seriesfilters::KernelName(kernel), kernel, true, 1});
    }
    return found;
  }();
  return ways;
}

// The widest of them on kThreads threads, named as "avx2x8".
const Way& ThreadsWay() {
  static const Way way = [] {
    Way widest = KernelWays().back();
    widest.name.append("x").append(std::to_string(kThreads));
    widest.threads = kThreads;
    return widest;
  }();
  return way;
}

// Seconds for one run, after one run to warm the caches.
double SecondsFor(const std::function<void()>& run) {
  run();
  const auto start = std::chrono::steady_clock::now();
  run();
  benchmark::ClobberMemory();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::function<void()> RunOf(const Filter* filter, const Way& way, Universe& u) {
  return [filter, way, &u] {
    seriesfilters::ForceManyKernel(way.kernel);
    RunOn(way.threads, filter != nullptr ? (way.many ? filter->many : filter->loop) : Work(Copy),
          u);
  };
}

// Median and quartiles of ratios of one run over another, pairs taken in rounds over all filters.
void PrintPairedRatios(const std::vector<Filter>& filters, int rounds) {
  struct Pairing {
    std::string text;
    std::function<void()> slow, fast;
    std::vector<double> ratios;
  };
  std::vector<Pairing> pairings;
  for (Universe* u : {&Large(), &Cached()}) {
    const std::string size = std::to_string(u->series) + "x" + std::to_string(u->length);
    for (const Filter& filter : filters) {
      for (const Way& way : KernelWays()) {
        pairings.push_back({filter.name + " " + size + ": loop / " + way.name,
                            RunOf(&filter, kLoop, *u),
                            RunOf(&filter, way, *u),
                            {}});
        pairings.push_back({filter.name + " " + size + ": " + way.name + " / copy",
                            RunOf(&filter, way, *u),
                            RunOf(nullptr, way, *u),
                            {}});
      }
    }
  }
  {
    for (const Filter& filter : filters) {
      pairings.push_back({filter.name + " 1000x10000: loop / 8 threads",
                          RunOf(&filter, kLoop, Large()),
                          RunOf(&filter, ThreadsWay(), Large()),
                          {}});
      pairings.push_back({filter.name + " 1000x10000: 8 threads / copy on 8",
                          RunOf(&filter, ThreadsWay(), Large()),
                          RunOf(nullptr, ThreadsWay(), Large()),
                          {}});
    }
  }
  for (int round = 0; round < rounds; ++round) {
    for (Pairing& pairing : pairings) {
      const double slow = SecondsFor(pairing.slow);
      pairing.ratios.push_back(slow / SecondsFor(pairing.fast));
    }
  }
  std::printf("\nmedian (and quartiles) of %d paired ratios, in rounds\n", rounds);
  for (Pairing& pairing : pairings) {
    std::vector<double>& ratios = pairing.ratios;
    std::sort(ratios.begin(), ratios.end());
    const std::size_t n = ratios.size();
    std::printf("%-58s %7.2f  (%.2f to %.2f)\n", pairing.text.c_str(), ratios[n / 2], ratios[n / 4],
                ratios[(3 * n) / 4]);
  }
}

// Nanoseconds per element from the benchmark runs, medians where repetitions were run.
class Table : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      if (aggregate && run.aggregate_name != "median") continue;
      const double elements = run.counters.at("elements");
      (aggregate ? medians_ : singles_)[run.run_name.function_name] =
          run.GetAdjustedRealTime() / elements;
    }
  }

  void Print(const std::vector<Filter>& filters) const {
    std::printf("\nns per element (%s); ratio: the loop's time over the function's\n",
                medians_.empty() ? "single runs" : "medians of repetitions");
    for (Universe* u : {&Large(), &Cached()}) {
      const std::string size = std::to_string(u->series) + "x" + std::to_string(u->length);
      std::printf("\n%s: copy %.3f ns per element\n", size.c_str(), At("Copy/" + size));
      std::printf("%-22s %8s", "", "loop");
      for (const Way& way : KernelWays()) std::printf(" %8s", way.name.c_str());
      for (const Way& way : KernelWays()) std::printf(" %7s", (way.name + " x").c_str());
      std::printf("\n");
      for (const Filter& filter : filters) {
        const double loop = At(filter.name + "/loop/" + size);
        std::printf("%-22s %8.3f", filter.name.c_str(), loop);
        for (const Way& way : KernelWays()) {
          std::printf(" %8.3f", At(filter.name + "/" + way.name + "/" + size));
        }
        for (const Way& way : KernelWays()) {
          std::printf(" %7.2f", loop / At(filter.name + "/" + way.name + "/" + size));
        }
        std::printf("\n");
      }
    }
    const std::string copy = "Copy/" + ThreadsWay().name + "/1000x10000";
    std::printf("\n%d threads (%s), 1000x10000: copy %.3f ns per element\n", kThreads,
                ThreadsWay().name.c_str(), At(copy));
    for (const Filter& filter : filters) {
      const double threads = At(filter.name + "/" + ThreadsWay().name + "/1000x10000");
      std::printf("%-22s %8.3f  %.2f x the loop, %.2f x the copy's time\n", filter.name.c_str(),
                  threads, At(filter.name + "/loop/1000x10000") / threads, threads / At(copy));
    }
  }

 private:
  double At(const std::string& entry) const {
    for (const auto* table : {&medians_, &singles_}) {
      const auto found = table->find(entry);
      if (found != table->end()) return found->second;
    }
    return NAN;
  }

  std::map<std::string, double> singles_;
  std::map<std::string, double> medians_;
};

void Register(const std::string& name, const std::function<void()>& run, double elements) {
  benchmark::RegisterBenchmark(name.c_str(),
                               [run, elements](benchmark::State& state) {
                                 for (auto _ : state) {
                                   run();
                                   benchmark::ClobberMemory();
                                 }
                                 state.counters["elements"] = elements;
                               })
      ->Unit(benchmark::kNanosecond)
      ->UseRealTime();
}

// Removes `flag` (and returns its value after '=', or "" when bare) from the arguments.
bool TakeFlag(int& argc, char** argv, const std::string& flag, std::string* value) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == flag || argument.rfind(flag + "=", 0) == 0) {
      *value = argument.size() > flag.size() ? argument.substr(flag.size() + 1) : "";
      for (int k = i; k + 1 < argc; ++k) argv[k] = argv[k + 1];
      --argc;
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  bench_support::PrintKernelInUse();
  const std::vector<Filter> filters = Filters();
  for (Universe* u : {&Large(), &Cached()}) {
    const std::string size = std::to_string(u->series) + "x" + std::to_string(u->length);
    std::vector<Way> ways = {kLoop};
    ways.insert(ways.end(), KernelWays().begin(), KernelWays().end());
    if (u == &Large()) ways.push_back(ThreadsWay());
    for (const Way& way : ways) {
      if (way.name == "loop" || way.threads > 1) {
        Register("Copy/" + (way.threads > 1 ? way.name + "/" : "") + size, RunOf(nullptr, way, *u),
                 u->Elements());
      }
      for (const Filter& filter : filters) {
        Register(filter.name + "/" + way.name + "/" + size, RunOf(&filter, way, *u), u->Elements());
      }
    }
  }
  std::string value;
  const bool pairedOnly = TakeFlag(argc, argv, "--paired_only", &value);
  int rounds = 11;
  if (TakeFlag(argc, argv, "--paired_rounds", &value)) rounds = std::atoi(value.c_str());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!pairedOnly) {
    Table table;
    benchmark::RunSpecifiedBenchmarks(&table);
    table.Print(filters);
  }
  if (rounds > 0) PrintPairedRatios(filters, rounds);
  benchmark::Shutdown();
  return 0;
}
