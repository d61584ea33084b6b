// The many-series kernels on AVX-512 registers: eight series per register, four registers a group,
// with 32 registers for the state of the composites' stages. This file alone, with
// bank_avx512.cpp, is compiled with -mavx512f -mavx512vl, which bring FMA instructions with them:
// -ffp-contract=off keeps every multiply and add apart, and a test reads the built code for fused
// ones. It runs only where the processor and the operating system have AVX-512 (many.cpp checks).
// 32-bit builds leave it out.
#if defined(__x86_64__)
#if !defined(__AVX512F__) || !defined(__AVX512VL__)
#error "many_avx512.cpp is compiled with -mavx512f -mavx512vl"
#endif

#define SERIESFILTERS_LANES_ISA avx512
#include "ext/many_kernel.h"

namespace seriesfilters {

const GroupKernels kAvx512GroupKernels = KernelsOfWidth<8>::kKernels;

}  // namespace seriesfilters

#endif
