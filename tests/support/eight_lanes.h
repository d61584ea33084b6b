// The AVX-512 kernels' layout compiled for AVX2 (eight_lanes_on_avx2.cpp), in x86-64 test
// programs that link it (SERIESFILTERS_TEST_EIGHT_LANES).
#pragma once

#include "ext/many.h"

namespace testing_support {

extern const seriesfilters::GroupKernels kEightLanesOnAvx2;

}  // namespace testing_support
