// A live universe: 10^4 symbols (or --symbols N) of one filter moved on by one bar each, per
// tick, by a bank (SeriesFilterBankUpdate), against a loop over one C stream per symbol and against
// the many-series function doing the same arithmetic over whole series (the lanes' cost per
// element). With every symbol present, and with a tenth of them absent at random each tick. Each
// vector kernel (SSE2, AVX2) forced in turn, or only the one that SERIESFILTERS_KERNEL names; the
// first line names the kernel that the library chose ("kernel in use: avx2 ..."). The figures are
// medians of ratios of runs made right after each other, in rounds over all the filters.
//
//   seriesfilters_bank_benchmark [--rounds N] [--ticks N] [--symbols N] [--only Filter]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "catalogue.h"
#include "ext/many.h"
#include "kernel_choice.h"
#include "seriesfilters_bank.h"
#include "seriesfilters_many.h"
#include "seriesfilters_stream.h"

namespace {

using seriesfilters::ManyKernel;

// Ticks and the function-local statics inside each filter's lambdas take their sizes from this,
// and the statics are made only once. It must therefore have its final value before main builds
// the Ticks, and must not change afterwards.
int32_t symbolCount = 10000;  // --symbols

// One bar per symbol per tick: price-like walks around 1000.
struct Ticks {
  int32_t ticks;
  std::vector<float> bars;  // tick t's bars at t * symbolCount
  // Same layout as bars: 1 where the symbol has a bar at that tick, 0 where it is absent. Read
  // only by the runs with somePresent set; the others pass a null mask.
  std::vector<uint8_t> present;

  // Members are initialised in the order they are declared, so present can take its length from
  // bars only while bars stays declared above it. Widening count to size_t first keeps the product
  // from overflowing 32 bits, as 300000 ticks of 10000 symbols would.
  explicit Ticks(int32_t count)
      : ticks(count), bars(std::size_t(count) * symbolCount), present(bars.size()) {
    // The fixed seed gives the same bars and absences in each run of the program for the same
    // ticks and symbols, so figures from separate runs rest on the same data.
    std::mt19937_64 engine(42);
    std::normal_distribution<double> step(0.0, 1.0);
    std::bernoulli_distribution absent(0.1);
    // The walk is carried in double and rounded only when a bar is stored, so the float rounding
    // does not feed back into the next level.
    std::vector<double> level(symbolCount, 1000.0);
    for (int32_t t = 0; t < count; ++t) {
      for (int32_t s = 0; s < symbolCount; ++s) {
        // Each step keeps 99.5% of the distance from 1000, so a level of 1010 moves to 1009.95
        // before the random step is added. The pull holds the spread at about 10 however many
        // ticks are made.
        level[s] = 1000.0 + 0.995 * (level[s] - 1000.0) + step(engine);
        bars[std::size_t(t) * symbolCount + s] = static_cast<float>(level[s]);
        // Drawn from the same engine as the steps, right after each one, so adding, removing or
        // reordering draws changes the bars that follow too.
        present[std::size_t(t) * symbolCount + s] = absent(engine) ? 0 : 1;
      }
    }
  }
};

// The ways one filter's work is done, each over all the ticks.
struct Filter {
  // The export's own spelling, stringised by the macro. --only is compared with it exactly.
  std::string name;
  std::function<void(const Ticks&, bool somePresent)> bank;
  std::function<void(const Ticks&)> streams;
  std::function<void(const Ticks&)> many;  // the same bars as whole series of `ticks` elements
};

// Storage for one bank, starting on a 64-byte boundary. The pointer refers into space, so a copy
// of this struct would still point into the original's buffer; the filters keep each one as a
// static and never copy it.
struct AlignedBank {
  std::vector<unsigned char> space;
  SeriesFilterBank* bank;
  explicit AlignedBank(int64_t bytes) : space(static_cast<std::size_t>(bytes) + 64) {
    auto address = reinterpret_cast<std::uintptr_t>(space.data());
    // Moves up to the next multiple of 64: an address with remainder 16 advances by 48, and the
    // outer remainder turns 64 into 0 for an address already aligned. The shift is at most 63, so
    // the 64 spare bytes leave room for the whole bank.
    bank = reinterpret_cast<SeriesFilterBank*>(space.data() + (64 - address % 64) % 64);
  }
};

// Builds the table without making any universe: banks, streams and transposed series are statics
// inside the captureless lambdas, created at the first call. They belong to the lambda's code, not
// to the Filter object, so copies of a Filter share them and their state carries on through later
// runs, rounds and kernels.
std::vector<Filter> Filters() {
// One parameter's column, the same typical value for every symbol. The vector is a temporary that
// lives until the end of the full expression, so the pointer holds good only during the call it is
// passed to.
#define SERIESFILTERS_COLUMN(Type, name) \
  std::vector<Type>(symbolCount, SERIESFILTERS_TYPICAL(Type, name)).data()
// The static made runs the bank's init once, so later calls continue the bank instead of
// restarting it. The third lambda turns tick-major bars into one series per symbol: with 10000
// symbols and 300 ticks, symbol 2 at tick 5 moves from index 50002 to 605. That copy and its
// counts are fixed by the first Ticks passed, so every call must pass the same one.
#define SERIESFILTERS_FILTER(ordinal, Name, ...)                                                   \
  Filter{#Name,                                                                                    \
         [](const Ticks& t, bool somePresent) {                                                    \
           constexpr int32_t kOrdinal = ordinal;                                                   \
           static AlignedBank memory(Name##BankBytes(symbolCount));                                \
           static const int32_t made =                                                             \
               Name##BankInit(memory.bank, symbolCount,                                            \
                              SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_COLUMN, __VA_ARGS__));    \
           (void)made;                                                                             \
           static std::vector<float> values(symbolCount);                                          \
           for (int32_t k = 0; k < t.ticks; ++k) {                                                 \
             SeriesFilterBankUpdate(                                                               \
                 memory.bank, t.bars.data() + std::size_t(k) * symbolCount,                        \
                 somePresent ? t.present.data() + std::size_t(k) * symbolCount : nullptr,          \
                 values.data(), nullptr);                                                          \
           }                                                                                       \
           benchmark::DoNotOptimize(values.data());                                                \
         },                                                                                        \
         [](const Ticks& t) {                                                                      \
           constexpr int32_t kOrdinal = ordinal;                                                   \
           static std::vector<SeriesFilterStream> streams = [] {                                   \
             std::vector<SeriesFilterStream> made(symbolCount);                                    \
             for (SeriesFilterStream & s : made) {                                                 \
               Name##StreamInit(&s,                                                                \
                                SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_TYPICAL, __VA_ARGS__)); \
             }                                                                                     \
             return made;                                                                          \
           }();                                                                                    \
           static std::vector<float> values(symbolCount);                                          \
           for (int32_t k = 0; k < t.ticks; ++k) {                                                 \
             const float* bars = t.bars.data() + std::size_t(k) * symbolCount;                     \
             for (int32_t s = 0; s < symbolCount; ++s) {                                           \
               SeriesFilterStreamUpdate(&streams[s], bars[s], &values[s]);                         \
             }                                                                                     \
           }                                                                                       \
           benchmark::DoNotOptimize(values.data());                                                \
         },                                                                                        \
         [](const Ticks& t) {                                                                      \
           constexpr int32_t kOrdinal = ordinal;                                                   \
           static std::vector<float> series = [&t] {                                               \
             std::vector<float> bySymbol(std::size_t(symbolCount) * t.ticks);                      \
             for (int32_t k = 0; k < t.ticks; ++k) {                                               \
               for (int32_t s = 0; s < symbolCount; ++s) {                                         \
                 bySymbol[std::size_t(s) * t.ticks + k] =                                          \
                     t.bars[std::size_t(k) * symbolCount + s];                                     \
               }                                                                                   \
             }                                                                                     \
             return bySymbol;                                                                      \
           }();                                                                                    \
           static std::vector<float> output(series.size());                                        \
           static std::vector<const float*> inputs(symbolCount);                                   \
           static std::vector<float*> outputs(symbolCount);                                        \
           static std::vector<int32_t> counts(symbolCount, t.ticks);                               \
           for (int32_t s = 0; s < symbolCount; ++s) {                                             \
             inputs[s] = series.data() + std::size_t(s) * t.ticks;                                 \
             outputs[s] = output.data() + std::size_t(s) * t.ticks;                                \
           }                                                                                       \
           const int32_t count = symbolCount;                                                      \
           Name##Many(count, inputs.data(), counts.data(),                                         \
                      SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_COLUMN, __VA_ARGS__),             \
                      outputs.data());                                                             \
           benchmark::DoNotOptimize(output.data());                                                \
         }},
  return {SERIESFILTERS_EXPORTS(SERIESFILTERS_FILTER)};
#undef SERIESFILTERS_FILTER
#undef SERIESFILTERS_COLUMN
}

// Wall time of one run in seconds, on a clock that never goes back. The clobber before the second
// reading makes the compiler treat the run's memory writes as observed, so they cannot be dropped
// or put off past it.
double SecondsFor(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  benchmark::ClobberMemory();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy, so sorting leaves the caller's list in round order. Needs at least one value; with
// an even number it returns the upper of the two middle ones, such as index 2 of 4.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 7;
  int32_t tickCount = 300;
  std::string only;  // one filter's name: the others are not run (their universes are not made)
  // Arguments are read as flag and value pairs. An unknown flag is skipped with its value, and a
  // last flag without a value is ignored. Text that is not a number becomes 0 through atoi and is
  // then raised to the option's minimum.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
    // One pass over the ticks is also the untimed warm-up, so this minimum guarantees each symbol
    // 120 bars before anything is timed.
    if (std::strcmp(argv[i], "--ticks") == 0) tickCount = std::max(120, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--symbols") == 0) symbolCount = std::max(4, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--only") == 0) only = argv[i + 1];
  }
  // Comes before any ForceManyKernel call, so that it reports the library's own choice and not a
  // forced kernel.
  bench_support::PrintKernelInUse();
  const std::vector<ManyKernel> kernels = bench_support::BenchedKernels(false);
  // Must follow the option parsing, since its size comes from tickCount and symbolCount.
  const Ticks ticks(tickCount);
  const std::vector<Filter> filters = Filters();
  // Turns the seconds of a whole run into nanoseconds per symbol and tick: with 300 ticks and
  // 10000 symbols the factor is about 333.3, so a run of 0.003 s prints as 1.00.
  const double perTick = 1e9 / (static_cast<double>(tickCount) * symbolCount);
  std::printf("%d symbols, %d ticks, medians of %d rounds; ns per symbol and tick\n", symbolCount,
              tickCount, rounds);
  std::printf("%-22s %-6s %8s %8s %8s %8s %10s %12s\n", "", "", "bank", "bank90%", "streams",
              "many", "bank/many", "streams/bank");
  for (const ManyKernel kernel : kernels) {
    // Stays in force for all the filters and rounds below. Banks and streams made under an earlier
    // kernel are not made again; they carry on from the state it left.
    seriesfilters::ForceManyKernel(kernel);
    for (const Filter& filter : filters) {
      // Skipped before any of its functions is called, so its statics are never allocated. A name
      // that matches no filter leaves just the heading lines.
      if (!only.empty() && filter.name != only) continue;
      std::vector<double> bank, partial, streams, many, bankOverMany, streamsOverBank;
      for (int round = 0; round < rounds; ++round) {
        // The first runs take every symbol past its warm-up and the oscillators' window, and warm
        // the caches.
        if (round == 0) {
          filter.bank(ticks, false);
          filter.streams(ticks);
        }
        const double b = SecondsFor([&] { filter.bank(ticks, false); });
        // Absent symbols still count in the divisor, so the bank90% figure is the cost per symbol
        // of the universe, not per bar delivered.
        const double p = SecondsFor([&] { filter.bank(ticks, true); });
        const double s = SecondsFor([&] { filter.streams(ticks); });
        // Untimed: the very first call builds the transposed series and the output buffers, and in
        // each round this run brings them back into the caches after the bank and stream runs have
        // used their own.
        filter.many(ticks);
        const double m = SecondsFor([&] { filter.many(ticks); });
        bank.push_back(b);
        partial.push_back(p);
        streams.push_back(s);
        many.push_back(m);
        // Divided within the round, so a change in the machine's speed between rounds largely
        // cancels. The printed ratio is the median of these and need not equal the quotient of the
        // printed medians: bank times 2, 4, 3 over many times 1, 4, 1 give a median ratio of 2,
        // though the medians are 3 and 1.
        bankOverMany.push_back(b / m);
        // Above 1 the bank is the faster: 6 ms for the streams against 2 ms for the bank gives 3.
        streamsOverBank.push_back(s / b);
      }
      std::printf("%-22s %-6s %8.2f %8.2f %8.2f %8.2f %10.2f %12.2f\n", filter.name.c_str(),
                  seriesfilters::KernelName(kernel), Median(bank) * perTick,
                  Median(partial) * perTick, Median(streams) * perTick, Median(many) * perTick,
                  Median(bankOverMany), Median(streamsOverBank));
    }
  }
  return 0;
}
