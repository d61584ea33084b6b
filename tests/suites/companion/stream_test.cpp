// The streams against the whole-series exports, bit for bit: every filter on random series (NaN,
// infinities, subnormals, the parameters' special values) and on the bundled data, fed one bar at
// a time, peeked, in chunks, in place and from a copied state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "random_cases.h"
#include "sample_data.h"
#include "stream_checks.h"

namespace {

using namespace testing_support;

std::string Joined(const std::vector<std::string>& failures) {
  std::string text;
  for (std::size_t k = 0; k < failures.size() && k < 5; ++k) text += failures[k] + "\n";
  return text;
}

class StreamTest : public ::testing::TestWithParam<Export> {};

TEST_P(StreamTest, GivesTheExportsBitsOnRandomSeries) {
  RandomCases cases(4242u + static_cast<unsigned>(GetParam()));
  for (int trial = 0; trial < 60; ++trial) {
    const std::vector<float> input = cases.Series(cases.Length() % 400);
    const std::vector<std::string> failures = CheckStream(GetParam(), cases.Params(), input);
    ASSERT_TRUE(failures.empty()) << "trial " << trial << ", count " << input.size() << "\n"
                                  << Joined(failures);
  }
}

TEST_P(StreamTest, GivesTheExportsBitsOnTheBundledSeries) {
  const std::vector<std::string> failures = CheckStream(GetParam(), {}, SampleColumn(1));
  EXPECT_TRUE(failures.empty()) << Joined(failures);
}

INSTANTIATE_TEST_SUITE_P(AllExports, StreamTest, ::testing::ValuesIn(kAllExports),
                         [](const auto& info) { return NameOf(info.param); });

TEST(StreamStates, BadStatesAreRefused) {
  const std::vector<std::string> failures = CheckBadStates();
  EXPECT_TRUE(failures.empty()) << Joined(failures);
}

}  // namespace
