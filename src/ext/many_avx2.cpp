// The many-series kernels on AVX registers: four series per register, four registers a group.
// This file alone is compiled with -mavx2 (never -mfma, so that no multiply and add are fused);
// the functions here run only on processors that have AVX2 (many.cpp checks).
#if defined(__x86_64__) || defined(__i386__)
#if !defined(__AVX2__) || defined(__FMA__)
#error "many_avx2.cpp is compiled with -mavx2 and without -mfma"
#endif

#define SERIESFILTERS_LANES_ISA avx2
#include "ext/many_kernel.h"

namespace seriesfilters {

const GroupKernels kAvx2GroupKernels = KernelsOfWidth<4>::kKernels;

}  // namespace seriesfilters

#endif
