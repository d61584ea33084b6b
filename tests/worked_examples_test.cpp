// The documented examples of every export, reproduced to the bit.
#include "worked_examples.h"

#include <gtest/gtest.h>

#include "export_calls.h"
#include "float_bits.h"

namespace {

using namespace testing_support;

class WorkedExampleTest : public ::testing::TestWithParam<WorkedExample> {};

TEST_P(WorkedExampleTest, ReproducesEveryBit) {
  const WorkedExample& example = GetParam();
  const std::vector<float> output =
      LibraryOutput(example.which, example.parameters, example.input, kUntouched);
  for (std::size_t i = 0; i < example.expectedPrefix.size(); ++i) {
    EXPECT_TRUE(SameBits(output[i], example.expectedPrefix[i])) << "element " << i;
  }
  for (const auto& [index, expected] : example.expectedAt) {
    EXPECT_TRUE(SameBits(output[index], expected)) << "element " << index;
  }
}

INSTANTIATE_TEST_SUITE_P(AllExports, WorkedExampleTest, ::testing::ValuesIn(WorkedExamples()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
