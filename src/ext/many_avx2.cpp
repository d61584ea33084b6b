// The many-series kernels on AVX registers: four series per register, one to four registers a
// group (by export).
// This file alone is compiled with -mavx2 (never -mfma, so that no multiply and add are fused);
// the functions here run only on processors that have AVX2 (many.cpp checks).
#if defined(__x86_64__) || defined(__i386__)
#if !defined(__AVX2__) || defined(__FMA__)
#error "many_avx2.cpp is compiled with -mavx2 and without -mfma"
#endif

#define SERIESFILTERS_LANES_ISA avx2
#include "ext/many_kernel.h"

namespace seriesfilters {

// Registers per group, by export: the fastest on 1000 series of 10^4 on a Zen 3 core
// (bench/many_benchmark.cpp). With fewer pipelines the Laguerre filters' and OneEuroFilter's
// state stays in the 16 registers; the two-pole filters keep four, for which 16 series are one
// group (three would leave them as 12 and 4, the 4 on one register).
constexpr GroupVectors kAvx2Vectors = {
    4,  // BandPass
    3,  // CyberneticOscillator
    4,  // HighPass
    2,  // LaguerreFilter
    2,  // LaguerreOscillator
    1,  // OneEuroFilter
    4,  // SuperSmoother
    2,  // UltimateSmoother
};

const GroupKernels kAvx2GroupKernels = KernelsOfWidth<4, kAvx2Vectors>::kKernels;

}  // namespace seriesfilters

#endif
