// The many-series kernels on AVX registers: four series per register, one to four registers a
// group (by export).
// This file alone is compiled with -mavx2 (never -mfma, so that no multiply and add are fused);
// the functions here run only on processors that have AVX2 (many.cpp checks).
#if defined(__x86_64__) || defined(__i386__)
#if !defined(__AVX2__) || defined(__FMA__)
#error "many_avx2.cpp is compiled with -mavx2 and without -mfma"
#endif

#include <string_view>

#define SERIESFILTERS_LANES_ISA avx2
#include "ext/many_kernel.h"

namespace seriesfilters {

// Registers per group, by export: the fastest on 1000 series of 10^4 on a Zen 3 core
// (bench/many_benchmark.cpp). With fewer pipelines the Laguerre filters' and OneEuroFilter's
// state stays in the 16 registers; the two-pole filters keep four, for which 16 series are one
// group (three would leave them as 12 and 4, the 4 on one register). An export not named here
// takes four.
namespace {
struct NamedVectors {
  std::string_view name;
  int vectors;
};
constexpr NamedVectors kAvx2Measured[] = {
    {"CyberneticOscillator", 3}, {"LaguerreFilter", 2},   {"LaguerreOscillator", 2},
    {"OneEuroFilter", 1},        {"UltimateSmoother", 2},
};
constexpr int Avx2Vectors(std::string_view name) {
  for (const NamedVectors& measured : kAvx2Measured) {
    if (measured.name == name) return measured.vectors;
  }
  return 4;
}
constexpr bool EveryNameIsAnExport() {
  for (const NamedVectors& measured : kAvx2Measured) {
    bool found = false;
    for (const catalogue::Filter& filter : catalogue::kFilters) {
      found = found || measured.name == filter.name;
    }
    if (!found) return false;
  }
  return true;
}
static_assert(EveryNameIsAnExport(), "kAvx2Measured names no export of the catalogue");

#define SERIESFILTERS_AVX2_VECTORS(ordinal, Name, ...) Avx2Vectors(#Name),
constexpr GroupVectors kAvx2Vectors = {SERIESFILTERS_EXPORTS(SERIESFILTERS_AVX2_VECTORS)};
#undef SERIESFILTERS_AVX2_VECTORS
}  // namespace

const GroupKernels kAvx2GroupKernels = KernelsOfWidth<4, kAvx2Vectors>::kKernels;

}  // namespace seriesfilters

#endif
