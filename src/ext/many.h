// Inside the many-series functions: the arrays of a call, the kernels that run groups of series
// side by side (many_kernel.h) and the choice among them. Tests link these directly and force each
// kernel in turn; the shared library exports none of it.
#pragma once

#include <cstdint>

#include "export_list.h"

namespace seriesfilters {

// The arrays of one call of a many-series function.
struct ManyCall {
  const float* const* inputs;
  const int32_t* counts;
  float* const* outputs;
  // One array per parameter name of the export list, named in the plural; each export reads its
  // own, the others are null.
#define SERIESFILTERS_PARAMETER_ARRAY(Type, name) const Type* name##s = nullptr;
  SERIESFILTERS_PARAMETER_NAMES(SERIESFILTERS_PARAMETER_ARRAY)
#undef SERIESFILTERS_PARAMETER_ARRAY
};

#define SERIESFILTERS_COUNT_EXPORT(ordinal, Name, ...) +1
inline constexpr int kExportCount = 0 SERIESFILTERS_EXPORTS(SERIESFILTERS_COUNT_EXPORT);
#undef SERIESFILTERS_COUNT_EXPORT

// Runs one export on the series series[0 .. size-1] of the call (indices into its arrays, each with
// a count above zero) side by side, each exactly as the export would.
using GroupKernel = void (*)(const ManyCall& call, const int32_t* series, int32_t size);

// The kernels of one instruction set, indexed by ordinal - 1: `narrow` takes groups of up to
// narrowLanes series, `wide` up to wideLanes (per export: the group that runs it fastest).
struct GroupKernels {
  int32_t narrowLanes;
  int32_t wideLanes[kExportCount];
  GroupKernel narrow[kExportCount];
  GroupKernel wide[kExportCount];
};

// In builds for x86 (many_sse2.cpp, many_avx2.cpp, many_avx512.cpp) and for ARM64
// (many_neon.cpp).
extern const GroupKernels kSse2GroupKernels;
extern const GroupKernels kAvx2GroupKernels;
extern const GroupKernels kAvx512GroupKernels;
extern const GroupKernels kNeonGroupKernels;

// Which kernels the calls run: chosen on the first call, as the widest that the processor has
// unless SERIESFILTERS_KERNEL names another.
enum class ManyKernel { kScalar, kSse2, kNeon, kAvx2, kAvx512 };

// Every kernel, narrowest first (SSE2 and NEON, of the same width, are never both supported).
inline constexpr ManyKernel kEveryManyKernel[] = {ManyKernel::kScalar, ManyKernel::kSse2,
                                                  ManyKernel::kNeon, ManyKernel::kAvx2,
                                                  ManyKernel::kAvx512};

constexpr const char* NameOf(ManyKernel kernel) {
  switch (kernel) {
    case ManyKernel::kScalar:
      return "Scalar";
    case ManyKernel::kSse2:
      return "Sse2";
    case ManyKernel::kNeon:
      return "Neon";
    case ManyKernel::kAvx2:
      return "Avx2";
    case ManyKernel::kAvx512:
      return "Avx512";
  }
  return "?";
}

// The kernel's name as SERIESFILTERS_KERNEL takes it (in any case) and the benchmarks print it.
constexpr const char* KernelName(ManyKernel kernel) {
  switch (kernel) {
    case ManyKernel::kScalar:
      return "scalar";
    case ManyKernel::kSse2:
      return "sse2";
    case ManyKernel::kNeon:
      return "neon";
    case ManyKernel::kAvx2:
      return "avx2";
    case ManyKernel::kAvx512:
      return "avx512";
  }
  return "?";
}

// The environment variable that names the kernel in place of the automatic choice, read once, on
// the first call that needs a kernel.
inline constexpr char kKernelVariable[] = "SERIESFILTERS_KERNEL";

// What a value of the variable chooses: the kernel it names, or the widest supported one where it
// is null or empty (unset) or names no kernel that this build and processor run (refused, with
// the line that the library then writes to stderr; empty otherwise).
struct KernelChoice {
  ManyKernel kernel;
  bool refused;
  char message[256];
};
KernelChoice ChooseManyKernel(const char* value);

// Whether this build and this processor can run `kernel`.
bool ManyKernelSupported(ManyKernel kernel);

// The kernel that calls use: on the first call, the variable's choice (writing its refusal, if
// any, to stderr).
ManyKernel ActiveManyKernel();

// For tests: forgets the kernel in use, so that the next call chooses again from the variable.
void ForgetManyKernel();

// Makes the calls use `kernel`, for tests (calls running meanwhile may use either). Returns false,
// and changes nothing, where the kernel is not supported.
bool ForceManyKernel(ManyKernel kernel);

// For tests: makes the calls run `kernels` in place of the active kernel's (null: the active
// kernel's again). Tests run layouts this way on processors that lack their instruction set.
void ForceGroupKernels(const GroupKernels* kernels);

}  // namespace seriesfilters
