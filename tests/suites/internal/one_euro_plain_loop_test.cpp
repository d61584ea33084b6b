// The benchmarks' floor for OneEuroFilter, a plain loop written from the header's equations
// (bench/one_euro_plain_loop.h), gives the export's bits: on the bundled series, on random walks
// with NaNs and infinities, for a table of parameters, in place and not.
#include "one_euro_plain_loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "float_bits.h"
#include "sample_data.h"
#include "seriesfilters.h"

namespace {

using testing_support::SameBits;

struct Parameters {
  int32_t minPeriod;
  float beta;
};

const Parameters kParameters[] = {{10, 0.5f}, {10, 0.0f}, {1, 2.0f},     {40, 0.05f},
                                  {0, 0.5f},  {-8, 0.5f}, {5, -0.3f},    {10, 1e30f},
                                  {10, NAN},  {-12, 0.f}, {10, INFINITY}};

// Both ways, not in place and in place, from an output that starts as a marker.
void ExpectSameBits(const std::vector<float>& x, const Parameters& p) {
  const auto n = static_cast<int32_t>(x.size());
  std::vector<float> expected(x.size(), -7.0f);
  std::vector<float> actual(x.size(), -7.0f);
  seriesfilters_bench::OneEuroPlainLoop(x.data(), p.minPeriod, p.beta, n, expected.data());
  OneEuroFilter(x.data(), p.minPeriod, p.beta, n, actual.data());
  EXPECT_TRUE(SameBits(actual, expected)) << p.minPeriod << " " << p.beta << " count " << n;
  std::vector<float> inPlace = x;
  std::vector<float> expectedInPlace = x;
  OneEuroFilter(inPlace.data(), p.minPeriod, p.beta, n, inPlace.data());
  seriesfilters_bench::OneEuroPlainLoop(expectedInPlace.data(), p.minPeriod, p.beta, n,
                                        expectedInPlace.data());
  EXPECT_TRUE(SameBits(inPlace, expectedInPlace)) << "in place, " << p.minPeriod << " " << p.beta;
}

TEST(OneEuroPlainLoop, GivesTheExportsBitsOnTheBundledSeries) {
  for (int column = 1; column <= 4; ++column) {
    const std::vector<float> x = testing_support::SampleColumn(column);
    ASSERT_GT(x.size(), 1000u);
    for (const Parameters& p : kParameters) ExpectSameBits(x, p);
  }
}

TEST(OneEuroPlainLoop, GivesTheExportsBitsOnRandomSeries) {
  std::mt19937_64 engine(20240611);
  std::normal_distribution<double> step(0.0, 1.0);
  std::uniform_int_distribution<int32_t> length(0, 3000);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::quiet_NaN(),
                            INFINITY,
                            -INFINITY,
                            std::numeric_limits<float>::denorm_min(),
                            3e38f};
  for (int series = 0; series < 200; ++series) {
    std::vector<float> x(length(engine));
    double level = 1000.0 * unit(engine);
    const double scale = std::pow(10.0, 6.0 * unit(engine) - 3.0);
    for (float& v : x) {
      level += scale * step(engine);
      v = static_cast<float>(level);
    }
    // A third of the series carry a special value somewhere (a NaN with a payload among them).
    if (!x.empty() && series % 3 == 0) {
      x[static_cast<std::size_t>(unit(engine) * x.size())] = specials[series / 3 % 6];
    }
    if (!x.empty() && series % 7 == 0) x.back() = std::nanf("0x1234");
    for (const Parameters& p : kParameters) ExpectSameBits(x, p);
  }
}

TEST(OneEuroPlainLoop, LeavesAnEmptySeriesUntouched) {
  const float x[2] = {1.0f, 2.0f};
  for (const int32_t n : {0, -1, -2, INT32_MIN}) {
    float y[2] = {-7.0f, -7.0f};
    OneEuroFilter(x, 10, 0.5f, n, y);
    EXPECT_TRUE(SameBits(std::vector<float>(y, y + 2), {-7.0f, -7.0f})) << n;
  }
}

TEST(OneEuroPlainLoop, GivesTheExportsBitsOnShortSeries) {
  for (int32_t n = 0; n <= 5; ++n) {
    std::vector<float> x(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = 100.0f + 1.5f * i;
    for (const Parameters& p : kParameters) ExpectSameBits(x, p);
  }
}

}  // namespace
