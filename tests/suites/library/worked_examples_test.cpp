// The documented examples of every export, reproduced to the bit.
#include "worked_examples.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "export_calls.h"

namespace {

using namespace testing_support;

class WorkedExampleTest : public ::testing::TestWithParam<WorkedExample> {};

TEST_P(WorkedExampleTest, ReproducesEveryBit) {
  const WorkedExample& example = GetParam();
  // Elements the export leaves unwritten come back as kUntouched.
  const std::vector<float> output =
      LibraryOutput(example.which, example.parameters, example.input, kUntouched);
  // A negative index means no element differs; otherwise `got` is the value the failure message
  // describes.
  const auto [index, got] = FirstDifference(example, output);
  EXPECT_LT(index, 0) << "element " << index << " is " << Describe(got);
}

// A new export comes with its documented examples.
TEST(WorkedExamples, CoverEveryExport) {
  for (const Export which : kAllExports) {
    // Both WorkedExamples() calls must refer to the same container, or the iterator pair is
    // invalid. EXPECT lets the loop go on, so one run names each export without an example.
    EXPECT_TRUE(std::any_of(WorkedExamples().begin(), WorkedExamples().end(),
                            [which](const WorkedExample& e) { return e.which == which; }))
        << NameOf(which);
  }
}

// GoogleTest accepts only unique, non-empty names of letters, digits and underscores here, which
// binds each example's `name`.
INSTANTIATE_TEST_SUITE_P(AllExports, WorkedExampleTest, ::testing::ValuesIn(WorkedExamples()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
