// The many-series functions against the exports, bit for bit, with each kernel forced in turn:
// random universes (series of one length, of random lengths, one series swept over parameters; in
// place, shared series, NaN, infinities, subnormals, odd parameters), the bundled data, calls on
// nothing, and every array flush against inaccessible pages. Linked with the kernels directly.
#include "ext/many.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "guarded_series.h"
#include "many_checks.h"
#include "many_fixture.h"
#include "sample_data.h"

namespace {

using namespace testing_support;
using seriesfilters::ManyKernel;

std::string Joined(const std::vector<std::string>& failures) {
  std::string text;
  for (std::size_t k = 0; k < failures.size() && k < 5; ++k) text += failures[k] + "\n";
  return text;
}

using ManyTest = ExportAndKernelTest;

TEST_P(ManyTest, EveryLaneGivesTheExportsBits) {
  RandomUniverses universes(777u + static_cast<unsigned>(Which()));
  for (int trial = 0; trial < 60; ++trial) {
    const Universe universe = universes.Next();
    const std::vector<std::string> failures = CheckMany(Which(), universe);
    ASSERT_TRUE(failures.empty()) << "trial " << trial << ", " << universe.lanes.size()
                                  << " lanes\n"
                                  << Joined(failures);
  }
}

// The bundled columns at their typical parameters, and the first column swept over periods and
// factors in one call.
TEST_P(ManyTest, TheBundledSeries) {
  Universe universe;
  for (int column = 1; column <= 4; ++column) {
    universe.series.push_back(SampleColumn(column));
    universe.lanes.push_back({column - 1, static_cast<int32_t>(universe.series.back().size()),
                              false, false, Parameters{}});
  }
  for (int k = 0; k < 21; ++k) {
    Parameters p{.hpPeriod = 20 + 2 * k,
                 .lpPeriod = 5 + k,
                 .period = 5 + 3 * k,
                 .gamma = 0.04f * static_cast<float>(k),
                 .minPeriod = 2 + k,
                 .beta = 0.1f * static_cast<float>(k)};
    universe.lanes.push_back({0, static_cast<int32_t>(universe.series[0].size()), false, false, p});
  }
  const std::vector<std::string> failures = CheckMany(Which(), universe);
  EXPECT_TRUE(failures.empty()) << Joined(failures);
}

TEST_P(ManyTest, CallsOnNothingTouchNothing) {
  const std::vector<std::string> failures = CheckEmptyCalls(Which());
  EXPECT_TRUE(failures.empty()) << Joined(failures);
}

TEST_P(ManyTest, NeverTouchesOutsideTheArrays) {
  for (const auto flush : {GuardedSeries::Flush::kAfter, GuardedSeries::Flush::kBefore}) {
    for (int32_t count = 0; count <= 130; ++count) {
      for (const int lanes : {1, 2, 3, 5, 9, 18})
        CallManyBetweenGuards(Which(), lanes, count, flush);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllExportsAndKernels, ManyTest, EveryExportAndKernel(),
                         ExportAndKernelName);

// The processor check agrees with the compiler's, and the first call takes the widest kernel.
TEST(ManyKernels, TheWidestSupportedIsTheDefault) {
#if defined(__x86_64__) || defined(__i386__)
  EXPECT_TRUE(seriesfilters::ManyKernelSupported(ManyKernel::kSse2));
  EXPECT_FALSE(seriesfilters::ManyKernelSupported(ManyKernel::kNeon));
  EXPECT_EQ(seriesfilters::ManyKernelSupported(ManyKernel::kAvx2),
            __builtin_cpu_supports("avx2") != 0);
#if defined(__x86_64__)
  EXPECT_EQ(seriesfilters::ManyKernelSupported(ManyKernel::kAvx512),
            __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512vl") != 0);
#endif
#elif defined(__aarch64__)
  EXPECT_TRUE(seriesfilters::ManyKernelSupported(ManyKernel::kNeon));
  EXPECT_FALSE(seriesfilters::ManyKernelSupported(ManyKernel::kSse2));
#endif
  ManyKernel widest = ManyKernel::kScalar;
  for (const ManyKernel kernel : seriesfilters::kEveryManyKernel) {
    if (seriesfilters::ManyKernelSupported(kernel)) widest = kernel;
  }
  EXPECT_EQ(seriesfilters::ActiveManyKernel(), widest);
}

}  // namespace
