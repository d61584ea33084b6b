// The many-series kernels on NEON registers: two series per register, eight registers a group
// (ARM64 has 32 vector registers, twice x86-64's 16 of SSE2 and AVX2). NEON is the baseline of
// every ARM64 build, and the build never fuses a multiply and an add (-ffp-contract=off).
#if defined(__aarch64__)

#define SERIESFILTERS_LANES_ISA neon
#include "ext/many_kernel.h"

namespace seriesfilters {

const GroupKernels kNeonGroupKernels = KernelsOfWidth<2, EveryExport(8)>::kKernels;

}  // namespace seriesfilters

#endif
