// Settling and response: the settling bars are the larger of the step test's and the start-up's
// figures that include/seriesfilters.h quotes (and tests/suites/library/settling_test.cpp
// measures); the gain, phase and lag are those measured on the filters themselves: a slow sine's
// amplitude and shift, a ramp's lag.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "seriesfilters.h"
#include "seriesfilters_analysis.h"

namespace {

uint64_t Bits(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

struct SettlingCase {
  const char* call;
  int32_t bars;
  int32_t expected;  // max(step, start-up) of the header's figures
};

TEST(Settling, TheLargerOfTheHeadersFigures) {
  const SettlingCase cases[] = {
      {"SuperSmoother(10)", SuperSmootherSettlingBars(10, 0.01), 10},
      {"SuperSmoother(20)", SuperSmootherSettlingBars(20, 0.01), 21},
      {"SuperSmoother(48)", SuperSmootherSettlingBars(48, 0.01), 50},
      {"HighPass(10)", HighPassSettlingBars(10, 0.01), 8},
      {"HighPass(48)", HighPassSettlingBars(48, 0.01), 39},
      {"UltimateSmoother(20)", UltimateSmootherSettlingBars(20, 0.01), 16},
      {"BandPass(48, 10)", BandPassSettlingBars(48, 10, 0.01), 41},
      {"CyberneticOscillator(48, 10)", CyberneticOscillatorSettlingBars(48, 10, 0.01), 41},
      {"LaguerreFilter(0.5, 10)", LaguerreFilterSettlingBars(0.5f, 10, 0.01), 14},
      {"LaguerreFilter(0.8, 20)", LaguerreFilterSettlingBars(0.8f, 20, 0.01), 38},
      {"LaguerreOscillator(0.5, 20)", LaguerreOscillatorSettlingBars(0.5f, 20, 0.01), 20},
      {"LaguerreOscillator(0.8, 10)", LaguerreOscillatorSettlingBars(0.8f, 10, 0.01), 21},
      {"OneEuroFilter(10, 0.5)", OneEuroFilterSettlingBars(10, 0.5f, 0.01), 15},
  };
  for (const SettlingCase& c : cases) EXPECT_EQ(c.bars, c.expected) << c.call;
  // A looser tolerance settles sooner; a long period later. From a period of 1024, the float
  // elements stop short of the level (a step's change rounds away): never within 1% of the step.
  EXPECT_LT(SuperSmootherSettlingBars(20, 0.1), SuperSmootherSettlingBars(20, 0.01));
  EXPECT_EQ(SuperSmootherSettlingBars(1000, 0.01), 1052);
  EXPECT_EQ(SuperSmootherSettlingBars(2000, 0.01), SERIESFILTERS_STOPS_SHORT);
}

// Where no figure says how fast the filter settles, the status says why; 0 is a filter within the
// tolerance from its first written bar while the step moves it by more.
TEST(Settling, AtItsLimits) {
  constexpr int32_t kLongest = 2147483647;
  const SettlingCase cases[] = {
      // Within the tolerance from the first written bar (element 0 is not written).
      {"LaguerreFilter(0, 10) at 99%", LaguerreFilterSettlingBars(0.0f, 10, 0.99), 0},
      {"LaguerreFilter(0.5, 10) at 99%", LaguerreFilterSettlingBars(0.5f, 10, 0.99), 0},
      {"OneEuroFilter(0, 0) at 60%", OneEuroFilterSettlingBars(0, 0.0f, 0.6), 0},
      {"OneEuroFilter(10, 0.5) at 80%", OneEuroFilterSettlingBars(10, 0.5f, 0.8), 0},
      {"SuperSmoother(10) at 90%", SuperSmootherSettlingBars(10, 0.9), 0},
      // The float recursion comes to rest short of the level, from the periods the header gives.
      {"SuperSmoother(1023) at 1%", SuperSmootherSettlingBars(1023, 0.01), 1075},
      {"SuperSmoother(1024) at 1%", SuperSmootherSettlingBars(1024, 0.01),
       SERIESFILTERS_STOPS_SHORT},
      {"SuperSmoother(328) at 0.1%", SuperSmootherSettlingBars(328, 0.001), 556},
      {"SuperSmoother(329) at 0.1%", SuperSmootherSettlingBars(329, 0.001),
       SERIESFILTERS_STOPS_SHORT},
      {"UltimateSmoother(1024) at 1%", UltimateSmootherSettlingBars(1024, 0.01),
       SERIESFILTERS_STOPS_SHORT},
      {"UltimateSmoother(1027) at 1%", UltimateSmootherSettlingBars(1027, 0.01),
       SERIESFILTERS_STOPS_SHORT},
      {"UltimateSmoother(329) at 0.1%", UltimateSmootherSettlingBars(329, 0.001),
       SERIESFILTERS_STOPS_SHORT},
      {"LaguerreFilter(0.8, 1024) at 1%", LaguerreFilterSettlingBars(0.8f, 1024, 0.01),
       SERIESFILTERS_STOPS_SHORT},
      {"HighPass(28997) at 1%", HighPassSettlingBars(28997, 0.01), SERIESFILTERS_STOPS_SHORT},
      {"BandPass(30000, 10) at 1%", BandPassSettlingBars(30000, 10, 0.01),
       SERIESFILTERS_STOPS_SHORT},
      // Unstable or NaN parameters never settle, though their state repeats too (as NaN).
      {"SuperSmoother(0)", SuperSmootherSettlingBars(0, 0.01), SERIESFILTERS_NEVER_SETTLES},
      {"SuperSmoother(-3)", SuperSmootherSettlingBars(-3, 0.01), SERIESFILTERS_NEVER_SETTLES},
      // An average still climbing from 0 after 2^21 bars has settled to nothing yet.
      {"OneEuroFilter(2^31 - 1, 0.5)", OneEuroFilterSettlingBars(kLongest, 0.5f, 0.01),
       SERIESFILTERS_NEVER_SETTLES},
      // A step that hardly moves the output meets the tolerance without the filter settling.
      {"BandPass(2^31 - 1, 2^31 - 1)", BandPassSettlingBars(kLongest, kLongest, 0.01),
       SERIESFILTERS_HARDLY_MOVES},
      {"CyberneticOscillator(48, 100000)", CyberneticOscillatorSettlingBars(48, 100000, 0.01),
       SERIESFILTERS_HARDLY_MOVES},
      {"BandPass(48, 410)", BandPassSettlingBars(48, 410, 0.01), 24},
      {"BandPass(48, 411)", BandPassSettlingBars(48, 411, 0.01), SERIESFILTERS_HARDLY_MOVES},
      {"HighPass(10) at 80%", HighPassSettlingBars(10, 0.8), SERIESFILTERS_HARDLY_MOVES},
  };
  for (const SettlingCase& c : cases) EXPECT_EQ(c.bars, c.expected) << c.call;
}

TEST(Settling, OddArguments) {
  for (const double tolerance : {0.0, 1.0, -0.5, 2.0, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(SuperSmootherSettlingBars(20, tolerance), SERIESFILTERS_BAD_ARGUMENT) << tolerance;
  }
  EXPECT_EQ(SuperSmootherSettlingBars(0, 0.01), SERIESFILTERS_NEVER_SETTLES);
  EXPECT_EQ(SuperSmootherSettlingBars(-3, 0.01), SERIESFILTERS_NEVER_SETTLES);
  EXPECT_EQ(LaguerreFilterSettlingBars(std::numeric_limits<float>::quiet_NaN(), 20, 0.01),
            SERIESFILTERS_NEVER_SETTLES);
  EXPECT_EQ(LaguerreFilterSettlingBars(1.5f, 20, 0.01), SERIESFILTERS_NEVER_SETTLES);
}

// The response of a linear filter against the filter itself, run in float on a sine of a long
// period (amplitude and phase from a least-squares fit over whole cycles, after the transient)
// and on a ramp (the lag: how far behind the output runs).
struct Measured {
  double gain, phase, lag;
};

using Filter = void (*)(const std::vector<float>& x, std::vector<float>& y);

Measured Measure(Filter filter, double period) {
  constexpr double kPi = 3.141592653589793;
  const int32_t n = 20000;
  std::vector<float> x(n), y(n);
  const double w = 2 * kPi / period;
  for (int32_t i = 0; i < n; ++i) x[i] = static_cast<float>(1000.0 * std::sin(w * i));
  filter(x, y);
  // y ~ a sin(wt) + b cos(wt) over the last cycles.
  const int32_t from = n / 2 - static_cast<int32_t>(std::fmod(n / 2, period));
  double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
  for (int32_t i = from; i < n; ++i) {
    const double s = std::sin(w * i), c = std::cos(w * i);
    ss += s * s, sc += s * c, cc += c * c, ys += y[i] * s, yc += y[i] * c;
  }
  const double det = ss * cc - sc * sc;
  const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
  Measured m{std::hypot(a, b) / 1000.0, std::atan2(b, a), 0.0};
  // A ramp: y[i] = slope * (i - lag) once settled.
  for (int32_t i = 0; i < n; ++i) x[i] = static_cast<float>(0.05 * i);
  filter(x, y);
  m.lag = (n - 1) - y[n - 1] / 0.05;
  return m;
}

struct ResponseCase {
  const char* name;
  Filter filter;
  int32_t (*response)(int32_t, const double*, double*, double*, double*);
};

TEST(Response, TheFiltersOwnGainPhaseAndLag) {
  const ResponseCase cases[] = {
      {"SuperSmoother(20)",
       [](const std::vector<float>& x, std::vector<float>& y) {
         SuperSmoother(x.data(), 20, static_cast<int32_t>(x.size()), y.data());
       },
       [](int32_t n, const double* p, double* g, double* ph, double* d) {
         return SuperSmootherResponse(20, n, p, g, ph, d);
       }},
      {"UltimateSmoother(20)",
       [](const std::vector<float>& x, std::vector<float>& y) {
         UltimateSmoother(x.data(), 20, static_cast<int32_t>(x.size()), y.data());
       },
       [](int32_t n, const double* p, double* g, double* ph, double* d) {
         return UltimateSmootherResponse(20, n, p, g, ph, d);
       }},
      {"LaguerreFilter(0.8, 20)",
       [](const std::vector<float>& x, std::vector<float>& y) {
         LaguerreFilter(x.data(), 0.8f, 20, static_cast<int32_t>(x.size()), y.data());
       },
       [](int32_t n, const double* p, double* g, double* ph, double* d) {
         return LaguerreFilterResponse(0.8f, 20, n, p, g, ph, d);
       }},
      {"BandPass(48, 10)",
       [](const std::vector<float>& x, std::vector<float>& y) {
         BandPass(x.data(), 48, 10, static_cast<int32_t>(x.size()), y.data());
       },
       [](int32_t n, const double* p, double* g, double* ph, double* d) {
         return BandPassResponse(48, 10, n, p, g, ph, d);
       }},
      {"HighPass(20)",
       [](const std::vector<float>& x, std::vector<float>& y) {
         HighPass(x.data(), 20, static_cast<int32_t>(x.size()), y.data());
       },
       [](int32_t n, const double* p, double* g, double* ph, double* d) {
         return HighPassResponse(20, n, p, g, ph, d);
       }},
  };
  const double periods[] = {100.0, 30.0, std::numeric_limits<double>::infinity()};
  for (const ResponseCase& c : cases) {
    double gains[3], phases[3], delays[3];
    ASSERT_EQ(c.response(3, periods, gains, phases, delays), 0) << c.name;
    for (int k = 0; k < 2; ++k) {
      const Measured m = Measure(c.filter, periods[k]);
      EXPECT_NEAR(gains[k], m.gain, 2e-4 * (1 + m.gain)) << c.name << " at " << periods[k];
      EXPECT_NEAR(std::remainder(phases[k] - m.phase, 2 * 3.141592653589793), 0.0, 1e-3)
          << c.name << " at " << periods[k];
    }
    // The trend's gain and lag: the smoothers pass the level, the high-pass removes it.
    const bool passesTheLevel = std::string(c.name).find("Pass") == std::string::npos;
    EXPECT_NEAR(gains[2], passesTheLevel ? 1.0 : 0.0, 1e-12) << c.name;
    if (passesTheLevel) {
      const Measured m = Measure(c.filter, 100.0);
      EXPECT_NEAR(delays[2], m.lag, 0.02) << c.name;
    } else {
      EXPECT_TRUE(std::isnan(delays[2])) << c.name;
    }
  }
}

using ResponseFn = int32_t (*)(int32_t, const double*, double*, double*, double*);

struct LinearCase {
  const char* name;
  ResponseFn response;
};

const LinearCase kLinear[] = {
    {"SuperSmoother(20)", [](int32_t n, const double* p, double* g, double* ph,
                             double* d) { return SuperSmootherResponse(20, n, p, g, ph, d); }},
    {"SuperSmoother(1000)", [](int32_t n, const double* p, double* g, double* ph,
                               double* d) { return SuperSmootherResponse(1000, n, p, g, ph, d); }},
    {"UltimateSmoother(20)",
     [](int32_t n, const double* p, double* g, double* ph, double* d) {
       return UltimateSmootherResponse(20, n, p, g, ph, d);
     }},
    {"HighPass(20)", [](int32_t n, const double* p, double* g, double* ph,
                        double* d) { return HighPassResponse(20, n, p, g, ph, d); }},
    {"BandPass(48, 10)", [](int32_t n, const double* p, double* g, double* ph,
                            double* d) { return BandPassResponse(48, 10, n, p, g, ph, d); }},
    {"LaguerreFilter(0.8, 20)",
     [](int32_t n, const double* p, double* g, double* ph, double* d) {
       return LaguerreFilterResponse(0.8f, 20, n, p, g, ph, d);
     }},
    {"LaguerreFilter(0, 10)",
     [](int32_t n, const double* p, double* g, double* ph, double* d) {
       return LaguerreFilterResponse(0.0f, 10, n, p, g, ph, d);
     }},
};

// At 2 bars, where the smoothers' gain is 0 to within rounding, the delay is the one of the
// slightly longer cycles, and none of the shortest cycles' delays is a rounding residue's.
TEST(Response, AtTwoBarsTheLimitFromLongerPeriods) {
  // 2 bars, and cycles a little and a lot longer: the delay is even about 2 bars (in frequency),
  // so it moves by the square of the distance.
  const double periods[] = {2.0, 2.0000001, 2.001, 2.1};
  for (const LinearCase& c : kLinear) {
    double gains[4], phases[4], delays[4];
    ASSERT_EQ(c.response(4, periods, gains, phases, delays), 0) << c.name;
    EXPECT_NEAR(delays[0], delays[1], 1e-9) << c.name;
    EXPECT_NEAR(delays[0], delays[2], 1e-3) << c.name;
    EXPECT_NEAR(delays[0], delays[3], 0.1) << c.name;
    EXPECT_NEAR(phases[0], phases[1], 1e-6) << c.name;
  }
}

// gamma 1: the stages stay 0, and the filter is UltimateSmoother over 16, bit for bit.
TEST(Response, LaguerreFilterAtGammaOneIsUltimateSmootherOverSixteen) {
  const double periods[] = {2.0, 3.0, 10.0, 20.0, 100.0, std::numeric_limits<double>::infinity()};
  constexpr int n = 6;
  for (const int32_t period : {10, 20, 48}) {
    double g[n], ph[n], d[n], ug[n], uph[n], ud[n];
    ASSERT_EQ(LaguerreFilterResponse(1.0f, period, n, periods, g, ph, d), 0);
    ASSERT_EQ(UltimateSmootherResponse(period, n, periods, ug, uph, ud), 0);
    for (int i = 0; i < n; ++i) {
      const std::string at =
          "period " + std::to_string(period) + " at " + std::to_string(periods[i]);
      EXPECT_EQ(Bits(g[i]), Bits(ug[i] * 0.0625)) << at;
      EXPECT_EQ(Bits(ph[i]), Bits(uph[i])) << at;
      EXPECT_EQ(Bits(d[i]), Bits(ud[i])) << at;
    }
  }
}

// A cycle shorter than 2 bars (or NaN) is refused, and nothing is written.
TEST(Response, PeriodsBelowTwoBarsAreRefused) {
  const double bad[] = {1.9999999999999998,
                        1.0,
                        0.5,
                        0.0,
                        -3.0,
                        -std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()};
  for (const LinearCase& c : kLinear) {
    for (const double period : bad) {
      const double periods[] = {20.0, period};
      double arrays[3][2] = {{-7.0, -7.0}, {-7.0, -7.0}, {-7.0, -7.0}};
      EXPECT_EQ(c.response(2, periods, arrays[0], arrays[1], arrays[2]), SERIESFILTERS_BAD_ARGUMENT)
          << c.name << " at " << period;
      for (const auto& array : arrays) {
        for (const double value : array)
          EXPECT_EQ(Bits(value), Bits(-7.0)) << c.name << " at " << period;
      }
    }
  }
}

TEST(Response, OnlyForLinearFilters) {
  const double period = 20.0;
  double gain = 0;
  EXPECT_EQ(CyberneticOscillatorResponse(48, 10, 1, &period, &gain, nullptr, nullptr),
            SERIESFILTERS_BAD_ARGUMENT);
  EXPECT_EQ(OneEuroFilterResponse(10, 0.5f, 1, &period, &gain, nullptr, nullptr),
            SERIESFILTERS_BAD_ARGUMENT);
  EXPECT_EQ(SuperSmootherResponse(20, -1, &period, &gain, nullptr, nullptr),
            SERIESFILTERS_BAD_ARGUMENT);
  EXPECT_EQ(SuperSmootherResponse(20, 1, nullptr, &gain, nullptr, nullptr),
            SERIESFILTERS_BAD_ARGUMENT);
  EXPECT_EQ(SuperSmootherResponse(20, 1, &period, nullptr, nullptr, nullptr), 0);
}

}  // namespace
