// The settling figures that seriesfilters.h quotes, measured as it defines them: a series of 1000
// bars at 100 that steps to 100 + s at bar 50, and a series constant at 100 for the start-up. The
// library's bits are fixed, so the bar counts are exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "seriesfilters.h"

namespace {

constexpr int32_t kBars = 1000;
constexpr int32_t kStepBar = 50;
constexpr float kLevel = 100.0f;
constexpr float kStep = 10.0f;

std::vector<float> Constant() { return std::vector<float>(kBars, kLevel); }

std::vector<float> Step(float size = kStep) {
  std::vector<float> x = Constant();
  std::fill(x.begin() + kStepBar, x.end(), kLevel + size);
  return x;
}

// The smallest n such that every element from `from` + n to the end lies within `tolerance` of
// `target`. A NaN is never within.
int32_t BarsToSettle(const std::vector<float>& y, int32_t from, double target, double tolerance) {
  int32_t n = 0;
  for (int32_t i = from; i < kBars; ++i) {
    if (!(std::fabs(static_cast<double>(y[i]) - target) <= tolerance)) n = i - from + 1;
  }
  return n;
}

// After the step: within 1% of the step of the final value.
int32_t AfterStep(const std::vector<float>& y, double target, double scale = 1.0,
                  float size = kStep) {
  return BarsToSettle(y, kStepBar, target, size / 100.0 / scale);
}

// From the start of a constant series: the first bar from which every element lies within 1% of
// the level of the final value. Element 0 counts only when it is written.
int32_t StartUp(const std::vector<float>& y, double target, int32_t firstWritten = 0,
                double scale = 1.0) {
  return firstWritten + BarsToSettle(y, firstWritten, target, kLevel / 100.0 / scale);
}

using TwoPoleFn = void (*)(const float*, int32_t, int32_t, float*);

std::vector<float> Filtered(TwoPoleFn filter, const std::vector<float>& x, int32_t period) {
  std::vector<float> y(kBars);
  filter(x.data(), period, kBars, y.data());
  return y;
}

struct TwoPoleCase {
  int32_t period;
  int32_t superSmoother, highPass, ultimateSmoother;
};

TEST(Settling, TwoPoleFilters) {
  const TwoPoleCase cases[] = {{10, 10, 8, 8}, {20, 21, 16, 16}, {48, 50, 39, 39}};
  for (const TwoPoleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "period " << c.period);
    EXPECT_EQ(AfterStep(Filtered(SuperSmoother, Step(), c.period), kLevel + kStep),
              c.superSmoother);
    EXPECT_EQ(AfterStep(Filtered(HighPass, Step(), c.period), 0.0), c.highPass);
    EXPECT_EQ(AfterStep(Filtered(UltimateSmoother, Step(), c.period), kLevel + kStep),
              c.ultimateSmoother);
    EXPECT_EQ(StartUp(Filtered(SuperSmoother, Constant(), c.period), kLevel), 0);
    EXPECT_EQ(StartUp(Filtered(HighPass, Constant(), c.period), 0.0), 0);
    EXPECT_EQ(StartUp(Filtered(UltimateSmoother, Constant(), c.period), kLevel), 0);
  }
}

TEST(Settling, BandPassAndCyberneticOscillator) {
  const std::vector<float> x = Step();
  std::vector<float> band(kBars), oscillator(kBars);
  BandPass(x.data(), 48, 10, kBars, band.data());
  CyberneticOscillator(x.data(), 48, 10, kBars, oscillator.data());
  EXPECT_EQ(AfterStep(band, 0.0), 41);
  // The oscillator is the band-pass divided by its scale; the step lies inside the scale's window.
  const double scale = static_cast<double>(band[kStepBar]) / oscillator[kStepBar];
  ASSERT_GT(scale, 0.0);
  EXPECT_EQ(AfterStep(oscillator, 0.0, scale), 41);

  const std::vector<float> constant = Constant();
  BandPass(constant.data(), 48, 10, kBars, band.data());
  EXPECT_EQ(StartUp(band, 0.0), 0);
}

struct LaguerreCase {
  float gamma;
  int32_t period;
  int32_t filterStep, filterStartUp, oscillatorStep, oscillatorStartUp;
};

TEST(Settling, LaguerreFilterAndOscillator) {
  const LaguerreCase cases[] = {{0.5f, 10, 9, 14, 12, 7},
                                {0.5f, 20, 22, 14, 20, 7},
                                {0.8f, 10, 38, 38, 20, 21},
                                {0.8f, 20, 36, 38, 24, 21}};
  for (const LaguerreCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "gamma " << c.gamma << ", period " << c.period);
    const std::vector<float> step = Step(), constant = Constant();
    std::vector<float> y(kBars);
    LaguerreFilter(step.data(), c.gamma, c.period, kBars, y.data());
    EXPECT_EQ(AfterStep(y, kLevel + kStep), c.filterStep);
    LaguerreFilter(constant.data(), c.gamma, c.period, kBars, y.data());
    EXPECT_EQ(StartUp(y, kLevel, 1), c.filterStartUp);

    // The first difference is the first smoothed element, that is x[0] = 100, so the scale is
    // 100 / y[0].
    LaguerreOscillator(step.data(), c.gamma, c.period, kBars, y.data());
    EXPECT_EQ(AfterStep(y, 0.0, kLevel / y[0]), c.oscillatorStep);
    LaguerreOscillator(constant.data(), c.gamma, c.period, kBars, y.data());
    EXPECT_EQ(StartUp(y, 0.0, 0, kLevel / y[0]), c.oscillatorStartUp);
  }
}

TEST(Settling, OneEuroFilter) {
  for (const float beta : {0.0f, 0.5f}) {
    SCOPED_TRACE(testing::Message() << "beta " << beta);
    const std::vector<float> step = Step(), constant = Constant();
    std::vector<float> y(kBars);
    OneEuroFilter(step.data(), 10, beta, kBars, y.data());
    EXPECT_EQ(AfterStep(y, kLevel + kStep), 14);
    OneEuroFilter(constant.data(), 10, beta, kBars, y.data());
    EXPECT_EQ(StartUp(y, kLevel, 1), 15);
  }
  // The change term acts on large moves: a step of 1000 takes longer with beta 0.5.
  const float size = 1000.0f;
  const std::vector<float> large = Step(size);
  std::vector<float> y(kBars);
  OneEuroFilter(large.data(), 10, 0.5f, kBars, y.data());
  EXPECT_EQ(AfterStep(y, kLevel + size, 1.0, size), 20);
}

}  // namespace
