// GoogleTest suites over every export and every many-series kernel: each test runs with its kernel
// forced (skipped, saying why, where the build or processor lacks it), and the widest is restored
// after it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ext/many.h"
#include "many_checks.h"

#if defined(SERIESFILTERS_TEST_EIGHT_LANES)
#include "eight_lanes.h"
#endif

namespace testing_support {

// A kernel to force: one of the library's, or (groups not null) a layout compiled for another
// instruction set than its own, run in the place of `kernel`'s.
struct TestedKernel {
  const char* name;
  seriesfilters::ManyKernel kernel;
  const seriesfilters::GroupKernels* groups;
};

inline std::vector<TestedKernel> TestedKernels() {
  std::vector<TestedKernel> kernels;
  for (const auto kernel : seriesfilters::kEveryManyKernel) {
    kernels.push_back({seriesfilters::NameOf(kernel), kernel, nullptr});
  }
#if defined(SERIESFILTERS_TEST_EIGHT_LANES)
  kernels.push_back({"Avx512LayoutOnAvx2", seriesfilters::ManyKernel::kAvx2, &kEightLanesOnAvx2});
#endif
  return kernels;
}

// Forces `tested`, or returns why it cannot run here.
inline std::string Force(const TestedKernel& tested) {
  seriesfilters::ForceGroupKernels(nullptr);
  if (!seriesfilters::ForceManyKernel(tested.kernel)) {
    return std::string("the ") + tested.name + " kernel: this build or processor lacks " +
           seriesfilters::NameOf(tested.kernel);
  }
  seriesfilters::ForceGroupKernels(tested.groups);
  return {};
}

// Back to the widest kernel (the kernels are listed narrowest first).
inline void ForceWidestKernel() {
  seriesfilters::ForceGroupKernels(nullptr);
  for (const auto kernel : seriesfilters::kEveryManyKernel) seriesfilters::ForceManyKernel(kernel);
}

class ExportAndKernelTest : public ::testing::TestWithParam<std::tuple<Export, TestedKernel>> {
 protected:
  Export Which() const { return std::get<0>(GetParam()); }

  void SetUp() override {
    const std::string missing = Force(std::get<1>(GetParam()));
    if (!missing.empty()) GTEST_SKIP() << missing;
  }
  void TearDown() override { ForceWidestKernel(); }
};

// Every export with every kernel, named as "SuperSmootherAvx2".
inline auto EveryExportAndKernel() {
  return ::testing::Combine(::testing::ValuesIn(kAllExports), ::testing::ValuesIn(TestedKernels()));
}

inline std::string ExportAndKernelName(
    const ::testing::TestParamInfo<std::tuple<Export, TestedKernel>>& info) {
  return NameOf(std::get<0>(info.param)) + std::get<1>(info.param).name;
}

}  // namespace testing_support
