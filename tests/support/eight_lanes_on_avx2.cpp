// The AVX-512 kernels' layout, eight series per register, compiled for AVX2 (each register of
// eight doubles in two AVX ones), so that processors without AVX-512 test its transpositions,
// groups and blocks. The instructions differ from the AVX-512 unit's; the operations, and so the
// bits, do not.
#if !defined(__AVX2__) || defined(__FMA__)
#error "eight_lanes_on_avx2.cpp is compiled with -mavx2 and without -mfma"
#endif

#define SERIESFILTERS_LANES_ISA eight_lanes_on_avx2
#include "eight_lanes.h"
#include "ext/many_kernel.h"

namespace testing_support {

const seriesfilters::GroupKernels kEightLanesOnAvx2 = seriesfilters::KernelsOfWidth<8>::kKernels;

}  // namespace testing_support
