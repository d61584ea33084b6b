// The library against the literal model, bit for bit, on random and real series: interleaving
// stages and carrying values in registers may change only the speed, never a bit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "export_calls.h"
#include "float_bits.h"
#include "sample_data.h"

namespace {

using namespace testing_support;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// All draws come from one seeded engine, so a seed fixes the whole sequence for a given build.
// Adding, removing or reordering a draw changes every later case, and a failing trial is replayed
// by running the trials before it too.
class RandomCases {
 public:
  explicit RandomCases(unsigned seed) : engine_(seed) {}

  // A random walk around 100 with, now and then, a value that tests the arithmetic's edges.
  std::vector<float> Series(int32_t count) {
    // Chosen for rounding and range limits: 1e-45f, -3e-39f and 1.17e-38f are subnormal, 3.4e38f
    // overflows when doubled, 1.8e19f squared is about 3.24e38 and just fits, -2.0e-23f squared
    // underflows to zero, and 16777217.0f rounds to 16777216.
    static const float kSpecial[] = {kNaN,    kInfinity, -kInfinity,  0.0f,    -0.0f,
                                     1e-45f,  -3e-39f,   1.17e-38f,   3.4e38f, -3.4e38f,
                                     1.8e19f, -2.0e-23f, 16777217.0f, 1e-30f};
    // Zero is listed twice to weight it: about two series in five are a plain walk with no special
    // value.
    const double specialChance = Pick({0.0, 0.0, 0.001, 0.02, 0.3});
    // At 1e-40 a level near 100 becomes about 1e-38, a subnormal float; at 1e30 it becomes 1e32,
    // which fits in a float although its square does not.
    const double scale = Pick({1e-40, 1e-20, 1.0, 1e3, 1e30});
    std::vector<float> series(count);
    double level = 100.0;
    for (auto& x : series) {
      level += Normal();
      x = static_cast<float>(level * scale);
      // Only the element is replaced; level walks on, so the series returns to its course
      // afterwards.
      if (Uniform() < specialChance) x = kSpecial[Below(std::size(kSpecial))];
    }
    return series;
  }

  Parameters Params() {
    Parameters p;
    p.period = PeriodLike();
    p.secondPeriod = PeriodLike();
    p.gamma = Factor();
    p.beta = Factor();
    return p;
  }

  int32_t Length() {
    // About half of the lengths stay at the listed values; the others add 0 to 2999, for at most
    // 101 + 2999 = 3100.
    return static_cast<int32_t>(Pick({0, 1, 2, 3, 4, 5, 6, 99, 100, 101}) +
                                (Uniform() < 0.5 ? Below(3000) : 0));
  }

 private:
  int32_t PeriodLike() {
    if (Uniform() < 0.3) return static_cast<int32_t>(Pick({-5, -1, 0, 1, 2, 3, 10, 48, 500}));
    // Below(506) gives 0 to 505, hence -5 to 500. The cast comes before the subtraction so that
    // the result can be negative.
    return static_cast<int32_t>(Below(506)) - 5;
  }
  float Factor() {
    if (Uniform() < 0.3) return static_cast<float>(Pick({0.0, 1.0, -0.5, 2.0, 0.8, 1e30}));
    // Reached by the 70% of draws not taken above, so NaN makes up about 3.5% of all factors; the
    // remainder lies between -0.5 and 1.5.
    if (Uniform() < 0.05) return kNaN;
    return static_cast<float>(Uniform() * 2.0 - 0.5);
  }

  double Pick(std::initializer_list<double> values) {
    return *(values.begin() + Below(values.size()));
  }
  // n must be at least 1: with 0, n - 1 wraps to the largest size_t and the index leaves the list.
  std::size_t Below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(engine_);
  }
  double Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
  // A distribution may keep a spare value; building a new one on each call leaves the engine as
  // the only state.
  double Normal() { return std::normal_distribution<double>(0.0, 1.0)(engine_); }

  std::mt19937_64 engine_;
};

class DifferentialTest : public ::testing::TestWithParam<Export> {};

TEST_P(DifferentialTest, MatchesTheLiteralModelOnRandomSeries) {
  // Adding the export's enum value gives each filter its own sequence of cases.
  RandomCases cases(20261221u + static_cast<unsigned>(GetParam()));
  for (int trial = 0; trial < 400; ++trial) {
    const std::vector<float> input = cases.Series(cases.Length());
    const Parameters p = cases.Params();
    // Both outputs start as kUntouched, so an element written by only one side counts as a
    // mismatch as well.
    ASSERT_TRUE(SameBits(LibraryOutput(GetParam(), p, input, kUntouched),
                         ModelOutput(GetParam(), p, input, kUntouched)))
        << "trial " << trial << ", count " << input.size() << ", periods " << p.period << "/"
        << p.secondPeriod << ", gamma " << p.gamma << ", beta " << p.beta;
  }
}

TEST_P(DifferentialTest, MatchesTheLiteralModelOnTheBundledSeries) {
  const Parameters kParameterSets[] = {
      {10, 10, 0.8f, 0.5f}, {48, 10, 0.5f, 0.1f}, {2, 200, 0.2f, 2.0f}};
  for (int column = 1; column <= 4; ++column) {
    const std::vector<float> input = SampleColumn(column);
    // Two empty series would compare equal, so the length is checked before any comparison counts.
    ASSERT_EQ(input.size(), 1860u);
    for (const Parameters& p : kParameterSets) {
      ASSERT_TRUE(SameBits(LibraryOutput(GetParam(), p, input, kUntouched),
                           ModelOutput(GetParam(), p, input, kUntouched)))
          << "column " << column << ", period " << p.period;
    }
  }
}

// An output array that shares its storage with the input gives the same result as a separate one.
TEST_P(DifferentialTest, InPlaceEqualsSeparateOutput) {
  RandomCases cases(77u + static_cast<unsigned>(GetParam()));
  for (int trial = 0; trial < 100; ++trial) {
    const std::vector<float> input = cases.Series(cases.Length());
    const Parameters p = cases.Params();
    // Starts as a copy of the input because that is what an in-place call finds in its output:
    // elements the filter leaves unwritten then hold the same value on both sides.
    std::vector<float> separate = input;
    CallLibrary(GetParam(), p, input.data(), static_cast<int32_t>(input.size()), separate.data());
    std::vector<float> inPlace = input;
    CallLibrary(GetParam(), p, inPlace.data(), static_cast<int32_t>(inPlace.size()),
                inPlace.data());
    ASSERT_TRUE(SameBits(inPlace, separate)) << "trial " << trial << ", count " << input.size();
  }
}

// No state carries over between calls, and what is written does not depend on what was there.
TEST_P(DifferentialTest, RepeatedCallsGiveTheSameBitsOnFreshAndDirtyOutputs) {
  RandomCases cases(5u + static_cast<unsigned>(GetParam()));
  const std::vector<float> input = cases.Series(777);
  const std::vector<float> dirty = cases.Series(777);
  const Parameters p;
  // The kUntouched fill makes this run a record of which elements the filter writes, used below.
  const std::vector<float> first = LibraryOutput(GetParam(), p, input, kUntouched);
  EXPECT_TRUE(SameBits(LibraryOutput(GetParam(), p, input, kUntouched), first));

  std::vector<float> onDirty = dirty;
  CallLibrary(GetParam(), p, input.data(), 777, onDirty.data());
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Where the first run left the marker, the dirty value must survive; elsewhere the written
    // result must replace it.
    const float expected = Bits(first[i]) == Bits(kUntouched) ? dirty[i] : first[i];
    ASSERT_TRUE(SameBits(onDirty[i], expected)) << "element " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(AllExports, DifferentialTest, ::testing::ValuesIn(kAllExports),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
