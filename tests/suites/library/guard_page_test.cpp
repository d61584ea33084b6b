// Every export, and every many-series function, with its arrays placed against inaccessible pages:
// a read or write of one element before index 0 or after index count-1 kills the test.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "export_calls.h"
#include "guarded_series.h"
#include "test_series.h"

namespace {

using namespace testing_support;

class GuardPageTest : public ::testing::TestWithParam<Export> {};

TEST_P(GuardPageTest, NeverTouchesOutsideTheArrays) {
  const std::vector<float> series = SineOnRamp(260);
  for (const auto flush : {GuardedSeries::Flush::kAfter, GuardedSeries::Flush::kBefore}) {
    for (int32_t count = 0; count <= 260; ++count) {
      for (const Parameters& p : GuardParameterSets()) {
        GuardedSeries input(count, flush);
        GuardedSeries output(count, flush);
        std::memcpy(input.data(), series.data(), count * sizeof(float));
        CallLibrary(GetParam(), p, input.data(), count, output.data());
        CallLibrary(GetParam(), p, input.data(), count, input.data());  // in place
      }
    }
  }
}

// The many-series function, on groups of every size class: alone, one register, several.
TEST_P(GuardPageTest, ManySeriesNeverTouchOutsideTheArrays) {
  for (const auto flush : {GuardedSeries::Flush::kAfter, GuardedSeries::Flush::kBefore}) {
    for (int32_t count = 0; count <= 130; ++count) {
      for (const int lanes : {1, 3, 7, 18}) CallManyBetweenGuards(GetParam(), lanes, count, flush);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllExports, GuardPageTest, ::testing::ValuesIn(kAllExports),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
