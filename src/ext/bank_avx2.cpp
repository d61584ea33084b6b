// The banks' ticks on AVX registers: four symbols of a group in one register. This file alone, with
// many_avx2.cpp, is compiled with -mavx2 (never -mfma); it runs only where the processor has AVX2.
#if defined(__x86_64__) || defined(__i386__)
#if !defined(__AVX2__) || defined(__FMA__)
#error "bank_avx2.cpp is compiled with -mavx2 and without -mfma"
#endif

#define SERIESFILTERS_LANES_ISA avx2

#include <type_traits>

#include "export_list.h"
#include "ext/bank_kernel.h"
#include "filters/filters.h"

namespace seriesfilters {

template <class Type>
using AvxLaneType =
    std::conditional_t<std::is_same_v<Type, float>, BankLaneTypes::Float, BankLaneTypes::Int>;
#define SERIESFILTERS_LANE_VALUE(Type, name) \
  AvxLaneType<Type> {}
#define SERIESFILTERS_TICK(ordinal, Name, ...)        \
  &TickOfBank<decltype(Name##Pipeline<BankLaneTypes>( \
      SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_LANE_VALUE, __VA_ARGS__)))>,
const BankKernels kAvx2BankKernels = {{SERIESFILTERS_EXPORTS(SERIESFILTERS_TICK)}};
#undef SERIESFILTERS_TICK
#undef SERIESFILTERS_LANE_VALUE

}  // namespace seriesfilters

#endif
