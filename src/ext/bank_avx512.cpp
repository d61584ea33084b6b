// The banks' ticks with AVX-512's 32 vector registers: four symbols of a group in one register, as
// with AVX2, and room for every stage's state. This file alone, with many_avx512.cpp, is compiled
// with -mavx512f -mavx512vl (-ffp-contract=off keeps multiplies and adds apart, as in
// many_avx512.cpp); it runs only where the processor and the operating system have AVX-512. 32-bit
// builds leave it out.
#if defined(__x86_64__)
#if !defined(__AVX512F__) || !defined(__AVX512VL__)
#error "bank_avx512.cpp is compiled with -mavx512f -mavx512vl"
#endif

#define SERIESFILTERS_LANES_ISA avx512
#include "ext/bank_kernel.h"

namespace seriesfilters {

const BankKernels kAvx512BankKernels = kBankKernelsOfThisUnit;

}  // namespace seriesfilters

#endif
