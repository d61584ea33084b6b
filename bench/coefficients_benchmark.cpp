// The cost of the library's correctly rounded exp and cos against the C runtime's: the coefficient
// design with each, and a 100-element SuperSmoother with each (the export's steps written out
// here, so that only exp and cos differ), besides the export itself. Periods cycle through 2 to
// 129. After the runs, the ratios of the medians.
//
//   taskset -c 2 seriesfilters_coefficients_benchmark --benchmark_repetitions=15
//       --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/elementary_functions.h"
#include "core/two_pole_coefficients.h"
#include "seriesfilters.h"

namespace {

using seriesfilters::TwoPoleCoefficients;

// The coefficient design's steps with the C runtime's exp and cos.
TwoPoleCoefficients MakeWithRuntimeFunctions(int32_t period) {
  const double p = period;
  const double a1 = std::exp(-4.442208259999999 / p);
  const double theta = (254.51999999999998 / p) * 0.017453292519444445;
  const double c2 = std::cos(theta) * (a1 + a1);
  const double c3 = (-a1) * a1;
  return {a1, c2, c3};
}

using Design = TwoPoleCoefficients (*)(int32_t);

// SuperSmoother's steps with the given coefficient design, the two previous outputs kept as the
// floats stored.
void SuperSmootherWith(Design design, const float* input, int32_t period, int32_t count,
                       float* output) {
  const TwoPoleCoefficients k = design(period);
  const double c1 = (1.0 - k.c2) - k.c3;
  float before = 0.0f;
  float last = 0.0f;
  for (int32_t i = 0; i < count; ++i) {
    float y;
    if (i < 2) {
      y = input[i];
    } else {
      const float s = input[i - 1] + input[i];
      y = static_cast<float>(((s * c1) * 0.5 + k.c2 * last) + k.c3 * before);
    }
    output[i] = y;
    before = last;
    last = y;
  }
}

constexpr int32_t kFirstPeriod = 2;
constexpr int32_t kPeriods = 128;

int32_t PeriodAt(int64_t iteration) {
  return kFirstPeriod + static_cast<int32_t>(iteration % kPeriods);
}

const std::vector<float>& Series() {
  static const std::vector<float> series = [] {
    std::vector<float> values(100);
    for (int i = 0; i < 100; ++i) values[i] = static_cast<float>(1000.0 + 10.0 * std::sin(0.3 * i));
    return values;
  }();
  return series;
}

void Coefficients(benchmark::State& state, Design design) {
  int64_t iteration = 0;
  for (auto _ : state) benchmark::DoNotOptimize(design(PeriodAt(iteration++)));
}

void SuperSmoother100(benchmark::State& state, Design design) {
  const std::vector<float>& input = Series();
  std::vector<float> output(input.size());
  int64_t iteration = 0;
  for (auto _ : state) {
    SuperSmootherWith(design, input.data(), PeriodAt(iteration++), 100, output.data());
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
  }
}

void SuperSmoother100Export(benchmark::State& state) {
  const std::vector<float>& input = Series();
  std::vector<float> output(input.size());
  int64_t iteration = 0;
  for (auto _ : state) {
    SuperSmoother(input.data(), PeriodAt(iteration++), 100, output.data());
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
  }
}

// The console table, and the medians kept for the ratios.
class MedianCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatio(const char* what, const std::string& numerator,
                  const std::string& denominator) const {
    const auto n = medians_.find(numerator);
    const auto d = medians_.find(denominator);
    if (n == medians_.end() || d == medians_.end()) return;
    std::printf("%s: %.2f ns / %.2f ns = %.3f\n", what, n->second, d->second,
                n->second / d->second);
  }

 private:
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  // The written-out filter is the export's: the same bits for every period benchmarked.
  const std::vector<float>& input = Series();
  std::vector<float> expected(100), written(100);
  for (int32_t period = kFirstPeriod; period < kFirstPeriod + kPeriods; ++period) {
    SuperSmoother(input.data(), period, 100, expected.data());
    SuperSmootherWith(seriesfilters::MakeTwoPoleCoefficients, input.data(), period, 100,
                      written.data());
    if (expected != written) {
      std::fprintf(stderr, "the written-out SuperSmoother differs at period %d\n", period);
      return 1;
    }
  }

  benchmark::RegisterBenchmark("Coefficients/correctly_rounded", Coefficients,
                               seriesfilters::MakeTwoPoleCoefficients);
  benchmark::RegisterBenchmark("Coefficients/runtime", Coefficients, MakeWithRuntimeFunctions);
  benchmark::RegisterBenchmark("SuperSmoother100/correctly_rounded", SuperSmoother100,
                               seriesfilters::MakeTwoPoleCoefficients);
  benchmark::RegisterBenchmark("SuperSmoother100/runtime", SuperSmoother100,
                               MakeWithRuntimeFunctions);
  benchmark::RegisterBenchmark("SuperSmoother100/export", SuperSmoother100Export);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  MedianCollector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("coefficients, correctly rounded / runtime", "Coefficients/correctly_rounded",
                      "Coefficients/runtime");
  reporter.PrintRatio("SuperSmoother on 100 elements, correctly rounded / runtime",
                      "SuperSmoother100/correctly_rounded", "SuperSmoother100/runtime");
  benchmark::Shutdown();
  return 0;
}
