// How often each export evaluates exp and cos, observed from outside: this executable defines
// both, which the shared library's calls bind to. The coefficient design costs one of each per
// two-pole stage and call, never one per element.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <vector>

#include "export_calls.h"
#include "test_series.h"

namespace {

bool counting = false;
int expCalls = 0;
int cosCalls = 0;

using MathFunction = double (*)(double);

MathFunction Next(const char* name) {
  static_assert(sizeof(void*) == sizeof(MathFunction));
  return reinterpret_cast<MathFunction>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" double exp(double x) {
  static const MathFunction next = Next("exp");
  if (counting) ++expCalls;
  return next(x);
}

extern "C" double cos(double x) {
  static const MathFunction next = Next("cos");
  if (counting) ++cosCalls;
  return next(x);
}

namespace {

using namespace testing_support;

int TwoPoleStagesOf(Export which) {
  switch (which) {
    case Export::kBandPass:
    case Export::kCyberneticOscillator:
      return 2;
    case Export::kOneEuroFilter:
      return 0;
    default:
      return 1;
  }
}

class MathCallTest : public ::testing::TestWithParam<Export> {};

TEST_P(MathCallTest, ExpAndCosOncePerTwoPoleStage) {
  const std::vector<float> input = SineOnRamp(1000);
  std::vector<float> output(1000);
  for (const int32_t count : {1, 5, 1000}) {
    expCalls = cosCalls = 0;
    counting = true;
    CallLibrary(GetParam(), {}, input.data(), count, output.data());
    counting = false;
    EXPECT_EQ(expCalls, TwoPoleStagesOf(GetParam())) << "count " << count;
    EXPECT_EQ(cosCalls, TwoPoleStagesOf(GetParam())) << "count " << count;
  }
}

INSTANTIATE_TEST_SUITE_P(AllExports, MathCallTest, ::testing::ValuesIn(kAllExports),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
