// The many-series kernels on SSE2 registers: two series per register, four registers a group.
// SSE2 is the baseline of every x86 build, the 32-bit Windows DLL's included.
#if defined(__SSE2__)

#define SERIESFILTERS_LANES_ISA baseline
#include "ext/many_kernel.h"

namespace seriesfilters {

const GroupKernels kSse2GroupKernels = KernelsOfWidth<2>::kKernels;

}  // namespace seriesfilters

#endif
