// The banks' ticks on AVX registers: four symbols of a group in one register. This file alone, with
// many_avx2.cpp, is compiled with -mavx2 (never -mfma); it runs only where the processor has AVX2.
#if defined(__x86_64__) || defined(__i386__)
#if !defined(__AVX2__) || defined(__FMA__)
#error "bank_avx2.cpp is compiled with -mavx2 and without -mfma"
#endif

#define SERIESFILTERS_LANES_ISA avx2
#include "ext/bank_kernel.h"

namespace seriesfilters {

const BankKernels kAvx2BankKernels = kBankKernelsOfThisUnit;

}  // namespace seriesfilters

#endif
