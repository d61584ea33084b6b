// What every export does at its edges: empty series, warm-up elements, degenerate periods and
// factors, constant series and the short series of the oscillators.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "export_calls.h"
#include "float_bits.h"
#include "test_series.h"

namespace {

using namespace testing_support;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
const float kNaN = FromBits(0x7FC00000u);         // the NaN of computed elements
const float kPayloadNaN = FromBits(0xFFA00001u);  // a negative signalling NaN with payload
const float kQuietPayloadNaN = FromBits(0x7FC12345u);

class EveryExport : public ::testing::TestWithParam<Export> {};

TEST_P(EveryExport, EmptySeriesReadsAndWritesNothing) {
  std::vector<float> output(4, kUntouched);
  for (const int32_t count : {0, -1, -100, std::numeric_limits<int32_t>::min()}) {
    for (const int32_t period : {10, 0, -3}) {
      const Parameters p{
          .hpPeriod = period, .lpPeriod = period, .period = period, .minPeriod = period};
      CallLibrary(GetParam(), p, nullptr, count, output.data());
      CallLibrary(GetParam(), p, nullptr, count, nullptr);
    }
  }
  EXPECT_TRUE(SameBits(output, std::vector<float>(4, kUntouched)));
}

INSTANTIATE_TEST_SUITE_P(AllExports, EveryExport, ::testing::ValuesIn(kAllExports),
                         [](const auto& info) { return NameOf(info.param); });

// Whole outputs for small inputs where the result is known exactly without running a filter.
struct ExactCase {
  const char* name;
  Export which;
  Parameters parameters;
  std::vector<float> input;
  std::vector<float> expected;  // kUntouched: not written
};

std::ostream& operator<<(std::ostream& out, const ExactCase& c) { return out << c.name; }

const std::vector<float> kSpecials = {
    kPayloadNaN, kInfinity, kQuietPayloadNaN, -kInfinity, kNaN, 1.0f, 2.0f, 3.0f};
const std::vector<float> kRamp8 = Ramp(8);
const float u = kUntouched;

const ExactCase kExactCases[] = {
    // Warm-up elements: copies keep every bit, NaN payloads included; zeros are +0.0.
    {"SuperSmootherCopiesNaNPayloads",
     Export::kSuperSmoother,
     {},
     kSpecials,
     {kPayloadNaN, kInfinity, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}},
    {"UltimateSmootherCopiesFourElements",
     Export::kUltimateSmoother,
     {},
     kSpecials,
     {kPayloadNaN, kInfinity, kQuietPayloadNaN, -kInfinity, kNaN, kNaN, kNaN, kNaN}},
    {"HighPassWarmUpIsPositiveZero",
     Export::kHighPass,
     {},
     kSpecials,
     {0, 0, 0, 0, kNaN, kNaN, kNaN, kNaN}},
    {"BandPassWarmUpIsZero",
     Export::kBandPass,
     {},
     kSpecials,
     {0, 0, 0, 0, kNaN, kNaN, kNaN, kNaN}},
    // Period 0: a1 = 0 and c2 = NaN, so every computed element is NaN.
    {"SuperSmootherPeriodZero",
     Export::kSuperSmoother,
     {.period = 0},
     kRamp8,
     {100, 101, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}},
    {"HighPassPeriodZero",
     Export::kHighPass,
     {.period = 0},
     kRamp8,
     {0, 0, 0, 0, kNaN, kNaN, kNaN, kNaN}},
    {"UltimateSmootherPeriodZero",
     Export::kUltimateSmoother,
     {.period = 0},
     kRamp8,
     {100, 101, 102, 103, kNaN, kNaN, kNaN, kNaN}},
    {"BandPassHighPassPeriodZero",
     Export::kBandPass,
     {.hpPeriod = 0, .lpPeriod = 10},
     kRamp8,
     {0, 0, 0, 0, kNaN, kNaN, kNaN, kNaN}},
    {"BandPassSmootherPeriodZero",
     Export::kBandPass,
     {.hpPeriod = 10, .lpPeriod = 0},
     kRamp8,
     {0, 0, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}},
    {"CyberneticOscillatorPeriodZero",
     Export::kCyberneticOscillator,
     {.hpPeriod = 0, .lpPeriod = 10},
     kRamp8,
     {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}},
    {"LaguerreOscillatorPeriodZero",
     Export::kLaguerreOscillator,
     {.period = 0},
     kRamp8,
     {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}},
    // Factors: gamma 1 freezes every Laguerre stage at 0, so the filter is U / 16; a NaN factor
    // makes every computed element NaN.
    {"LaguerreFilterGammaOne",
     Export::kLaguerreFilter,
     {.gamma = 1.0f},
     kRamp8,
     {u, 6.3125f, 6.375f, 6.4375f, 6.5f, 6.5625f, 6.625f, 6.6875f}},
    {"LaguerreFilterGammaNaN",
     Export::kLaguerreFilter,
     {.gamma = kNaN},
     kRamp8,
     {u, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}},
    {"OneEuroFilterBetaNaN",
     Export::kOneEuroFilter,
     {.beta = kNaN},
     kRamp8,
     {u, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}},
    {"LaguerreOscillatorGammaNaN",
     Export::kLaguerreOscillator,
     {.gamma = kNaN},
     kRamp8,
     {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}},
    // Zero scale: nothing is written.
    {"CyberneticOscillatorOnConstantWritesNothing",
     Export::kCyberneticOscillator,
     {.hpPeriod = 48, .lpPeriod = 10},
     Constant(150, 42),
     std::vector<float>(150, u)},
    {"LaguerreOscillatorOnZerosWritesNothing",
     Export::kLaguerreOscillator,
     {},
     Constant(150, 0),
     std::vector<float>(150, u)},
    // The smoothers pass constants and ramps; the high-pass and band-pass remove them.
    {"SuperSmootherPassesConstant",
     Export::kSuperSmoother,
     {},
     Constant(50, 7.25f),
     Constant(50, 7.25f)},
    {"UltimateSmootherPassesRamp", Export::kUltimateSmoother, {}, Ramp(50), Ramp(50)},
    {"HighPassRemovesRamp", Export::kHighPass, {}, Ramp(50), Constant(50, 0)},
    {"BandPassRemovesConstant", Export::kBandPass, {}, Constant(50, 3), Constant(50, 0)},
    // Short oscillator series: the scale is the RMS of the elements that exist.
    {"LaguerreOscillatorSingleElement", Export::kLaguerreOscillator, {}, {-2.5f}, {-1.0f}},
    {"CyberneticOscillatorSingleElement", Export::kCyberneticOscillator, {}, {5.0f}, {u}},
};

class ExactCaseTest : public ::testing::TestWithParam<ExactCase> {};

TEST_P(ExactCaseTest, GivesTheKnownBits) {
  const ExactCase& c = GetParam();
  EXPECT_TRUE(SameBits(LibraryOutput(c.which, c.parameters, c.input, kUntouched), c.expected));
}

INSTANTIATE_TEST_SUITE_P(Edges, ExactCaseTest, ::testing::ValuesIn(kExactCases),
                         [](const auto& info) { return info.param.name; });

// Element 0 of LaguerreFilter and OneEuroFilter keeps the caller's value for every count.
TEST(UntouchedFirstElement, KeepsTheCallersValueForAnyCount) {
  for (const Export which : {Export::kLaguerreFilter, Export::kOneEuroFilter}) {
    for (const int32_t count : {1, 2, 5, 300}) {
      const std::vector<float> output = LibraryOutput(which, {}, SineOnRamp(count), kUntouched);
      EXPECT_TRUE(SameBits(output[0], kUntouched)) << NameOf(which) << ", count " << count;
    }
  }
}

// Below 100 elements the oscillators scale by the RMS of all the elements there are; from 100 on,
// by the RMS of the first 100, so later elements change nothing before them.
TEST(ShortOscillatorSeries, ScaleByTheElementsThatExist) {
  // The Laguerre differences of a constant series with gamma 1 are the series itself.
  for (const int32_t count : {1, 2, 50, 99, 100, 101, 250}) {
    const std::vector<float> output =
        LibraryOutput(Export::kLaguerreOscillator, {.gamma = 1.0f}, Constant(count, -3.0f), u);
    EXPECT_TRUE(SameBits(output, Constant(count, -1.0f))) << "count " << count;
  }
  for (const Export which : {Export::kCyberneticOscillator, Export::kLaguerreOscillator}) {
    std::vector<float> input = SineOnRamp(300);
    const std::vector<float> first = LibraryOutput(which, {}, input, u);
    for (std::size_t i = 100; i < input.size(); ++i) input[i] = 1e6f * static_cast<float>(i % 7);
    const std::vector<float> changed = LibraryOutput(which, {}, input, u);
    EXPECT_TRUE(SameBits(std::vector<float>(changed.begin(), changed.begin() + 100),
                         std::vector<float>(first.begin(), first.begin() + 100)))
        << NameOf(which);
  }
}

}  // namespace
