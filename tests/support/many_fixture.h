// GoogleTest suites over every export and every many-series kernel: each test runs with its kernel
// forced (skipped where the processor lacks it), and the widest is restored after it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "ext/many.h"
#include "many_checks.h"

namespace testing_support {

inline constexpr seriesfilters::ManyKernel kManyKernels[] = {seriesfilters::ManyKernel::kScalar,
                                                             seriesfilters::ManyKernel::kSse2,
                                                             seriesfilters::ManyKernel::kAvx2};

class ExportAndKernelTest
    : public ::testing::TestWithParam<std::tuple<Export, seriesfilters::ManyKernel>> {
 protected:
  Export Which() const { return std::get<0>(GetParam()); }

  void SetUp() override {
    if (!seriesfilters::ForceManyKernel(std::get<1>(GetParam())))
      GTEST_SKIP() << "not supported by this processor";
  }
  // The kernels are listed narrowest first: the last one supported is the widest.
  void TearDown() override {
    for (const auto kernel : kManyKernels) seriesfilters::ForceManyKernel(kernel);
  }
};

// Every export with every kernel, named as "SuperSmootherAvx2".
inline auto EveryExportAndKernel() {
  return ::testing::Combine(::testing::ValuesIn(kAllExports), ::testing::ValuesIn(kManyKernels));
}

inline std::string ExportAndKernelName(
    const ::testing::TestParamInfo<std::tuple<Export, seriesfilters::ManyKernel>>& info) {
  return NameOf(std::get<0>(info.param)) + NameOf(std::get<1>(info.param));
}

}  // namespace testing_support
