// The many-series kernels on AVX registers: four series per register, one to three registers a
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

// Registers per group, by export: as many pipelines as keep the core busy while their state
// stays in the 16 registers.
constexpr GroupVectors kAvx2Vectors = {
    3,  // BandPass
    3,  // CyberneticOscillator
    3,  // HighPass
    2,  // LaguerreFilter
    2,  // LaguerreOscillator
    1,  // OneEuroFilter
    3,  // SuperSmoother
    2,  // UltimateSmoother
};

const GroupKernels kAvx2GroupKernels = KernelsOfWidth<4, kAvx2Vectors>::kKernels;

}  // namespace seriesfilters

#endif
