// The documented examples of every export, reproduced to the bit.
#include "worked_examples.h"

#include <gtest/gtest.h>

#include "export_calls.h"

namespace {

using namespace testing_support;

// Carries no state of its own: each example reaches the test body through GetParam.
class WorkedExampleTest : public ::testing::TestWithParam<WorkedExample> {};

TEST_P(WorkedExampleTest, ReproducesEveryBit) {
  const WorkedExample& example = GetParam();
  const std::vector<float> output =
      LibraryOutput(example.which, example.parameters, example.input, kUntouched);
  // A negative index means that nothing differs; otherwise the message gives the first differing
  // element.
  const auto [index, got] = FirstDifference(example, output);
  EXPECT_LT(index, 0) << "element " << index << " is " << Describe(got);
}

// GoogleTest needs these names unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(AllExports, WorkedExampleTest, ::testing::ValuesIn(WorkedExamples()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
