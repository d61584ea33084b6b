// The many-series and bank kernels that a benchmark runs, named as SERIESFILTERS_KERNEL names
// them: the one that the variable chooses where it is set, else every one this build and
// processor run. The choice is the library's own (ActiveManyKernel), so call these before forcing
// any kernel.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ext/many.h"

namespace bench_support {

inline bool KernelVariableSet() {
  const char* value = std::getenv(seriesfilters::kKernelVariable);
  return value != nullptr && value[0] != '\0';
}

// The kernels to run, narrowest first: the variable's alone, or every supported one (the scalar
// kernel too where `scalar`).
inline std::vector<seriesfilters::ManyKernel> BenchedKernels(bool scalar) {
  const seriesfilters::ManyKernel active = seriesfilters::ActiveManyKernel();
  if (KernelVariableSet()) return {active};
  std::vector<seriesfilters::ManyKernel> kernels;
  for (const seriesfilters::ManyKernel kernel : seriesfilters::kEveryManyKernel) {
    if (kernel == seriesfilters::ManyKernel::kScalar && !scalar) continue;
    if (seriesfilters::ManyKernelSupported(kernel)) kernels.push_back(kernel);
  }
  return kernels;
}

// One line: "kernel in use: avx2 (the automatic choice)", or "(SERIESFILTERS_KERNEL)" where the
// variable chose it. Other languages' benchmarks read it to take the same kernel's figures.
inline void PrintKernelInUse() {
  std::printf("kernel in use: %s (%s)\n",
              seriesfilters::KernelName(seriesfilters::ActiveManyKernel()),
              KernelVariableSet() ? seriesfilters::kKernelVariable : "the automatic choice");
}

}  // namespace bench_support
