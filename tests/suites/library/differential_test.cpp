// The library against the literal model, bit for bit, on random and real series: interleaving
// stages and carrying values in registers may change only the speed, never a bit.
#include <gtest/gtest.h>

#include <vector>

#include "export_calls.h"
#include "float_bits.h"
#include "random_cases.h"
#include "sample_data.h"

namespace {

using namespace testing_support;

class DifferentialTest : public ::testing::TestWithParam<Export> {};

TEST_P(DifferentialTest, MatchesTheLiteralModelOnRandomSeries) {
  RandomCases cases(20261221u + static_cast<unsigned>(GetParam()));
  for (int trial = 0; trial < 400; ++trial) {
    const std::vector<float> input = cases.Series(cases.Length());
    const Parameters p = cases.Params();
    ASSERT_TRUE(SameBits(LibraryOutput(GetParam(), p, input, kUntouched),
                         ModelOutput(GetParam(), p, input, kUntouched)))
        << "trial " << trial << ", count " << input.size() << ", " << Describe(GetParam(), p);
  }
}

TEST_P(DifferentialTest, MatchesTheLiteralModelOnTheBundledSeries) {
  const Parameters kParameterSets[] = {
      {},
      {.hpPeriod = 48, .lpPeriod = 10, .period = 48, .gamma = 0.5f, .minPeriod = 48, .beta = 0.1f},
      {.hpPeriod = 2, .lpPeriod = 200, .period = 2, .gamma = 0.2f, .minPeriod = 2, .beta = 2.0f}};
  for (int column = 1; column <= 4; ++column) {
    const std::vector<float> input = SampleColumn(column);
    ASSERT_EQ(input.size(), 1860u);
    for (const Parameters& p : kParameterSets) {
      ASSERT_TRUE(SameBits(LibraryOutput(GetParam(), p, input, kUntouched),
                           ModelOutput(GetParam(), p, input, kUntouched)))
          << "column " << column << ", " << Describe(GetParam(), p);
    }
  }
}

// An output array that shares its storage with the input gives the same result as a separate one.
TEST_P(DifferentialTest, InPlaceEqualsSeparateOutput) {
  RandomCases cases(77u + static_cast<unsigned>(GetParam()));
  for (int trial = 0; trial < 100; ++trial) {
    const std::vector<float> input = cases.Series(cases.Length());
    const Parameters p = cases.Params();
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
  const std::vector<float> first = LibraryOutput(GetParam(), p, input, kUntouched);
  EXPECT_TRUE(SameBits(LibraryOutput(GetParam(), p, input, kUntouched), first));

  std::vector<float> onDirty = dirty;
  CallLibrary(GetParam(), p, input.data(), 777, onDirty.data());
  for (std::size_t i = 0; i < first.size(); ++i) {
    const float expected = Bits(first[i]) == Bits(kUntouched) ? dirty[i] : first[i];
    ASSERT_TRUE(SameBits(onDirty[i], expected)) << "element " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(AllExports, DifferentialTest, ::testing::ValuesIn(kAllExports),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
