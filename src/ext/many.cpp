// The many-series functions of the companion library: each export on many series in one call,
// lane i exactly the export on series i. The C functions are made from the export list and must
// match the declarations in seriesfilters_many.h, or this fails to compile.
//
// The series are taken a window at a time, sorted by length within it (longest first), and cut
// into groups of similar length that the kernels of the widest instruction set the processor has
// run side by side (many_kernel.h). A series left alone in its group runs as the export runs it.
#include "ext/many.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "core/floating_point_environment.h"
#include "core/rms.h"
#include "core/stage_runner.h"
#include "export_list.h"
#include "ext/skip_nan.h"
#include "filters/filters.h"
#include "seriesfilters_many.h"

// The kernels need SSE2 (every x86 build has it, the 32-bit one by its flags) or NEON (every ARM64
// build). The AVX-512 kernels are built for x86-64 alone: 32-bit code has only 8 vector registers.
#if defined(__SSE2__)
#include <cpuid.h>
#define SERIESFILTERS_MANY_KERNELS 1
#define SERIESFILTERS_X86_KERNELS 1
#if defined(__x86_64__)
#define SERIESFILTERS_AVX512_KERNELS 1
#endif
#elif defined(__aarch64__)
#define SERIESFILTERS_MANY_KERNELS 1
#else
#define SERIESFILTERS_MANY_KERNELS 0
#endif

namespace seriesfilters {

namespace {

// Series sorted and grouped together: enough for several groups of the widest kernels, little
// enough for the stack.
constexpr int32_t kWindow = 64;

#if defined(SERIESFILTERS_X86_KERNELS)
// The widest x86 kernel that the processor runs: AVX2, or AVX-512 (F and VL), with an operating
// system that keeps their registers across thread switches (the SSE and AVX states; for AVX-512
// also the opmask and both halves of the 32 ZMM registers).
ManyKernel WidestX86Kernel() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return ManyKernel::kSse2;
  if ((ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0) return ManyKernel::kSse2;
  uint32_t savedLow = 0, savedHigh = 0;
  __asm__("xgetbv" : "=a"(savedLow), "=d"(savedHigh) : "c"(0));
  if ((savedLow & 0x6u) != 0x6u) return ManyKernel::kSse2;
  if (__get_cpuid_max(0, nullptr) < 7) return ManyKernel::kSse2;
  __cpuid_count(7, 0, eax, ebx, ecx, edx);
  if ((ebx & bit_AVX2) == 0) return ManyKernel::kSse2;
  const bool avx512 =
      (ebx & bit_AVX512F) != 0 && (ebx & bit_AVX512VL) != 0 && (savedLow & 0xE0u) == 0xE0u;
  return avx512 ? ManyKernel::kAvx512 : ManyKernel::kAvx2;
}
#endif

ManyKernel WidestKernel() {
  ManyKernel widest = ManyKernel::kScalar;
  for (const ManyKernel kernel : kEveryManyKernel) {
    if (ManyKernelSupported(kernel)) widest = kernel;
  }
  return widest;
}

#if SERIESFILTERS_MANY_KERNELS
const GroupKernels& KernelsOf(ManyKernel kernel) {
  switch (kernel) {
#if defined(SERIESFILTERS_X86_KERNELS)
    case ManyKernel::kAvx2:
      return kAvx2GroupKernels;
#if defined(SERIESFILTERS_AVX512_KERNELS)
    case ManyKernel::kAvx512:
      return kAvx512GroupKernels;
#endif
    default:
      return kSse2GroupKernels;
#else
    default:
      return kNeonGroupKernels;
#endif
  }
}
#endif

// Whether `value` is `name` (lower case) in any case, ASCII letters alone (no locale asked).
bool SpellsName(const char* value, const char* name) {
  for (; *name != '\0'; ++value, ++name) {
    char c = *value;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != *name) return false;
  }
  return *value == '\0';
}

// Text appended to a buffer of `size` bytes, cut short (never overrun) and kept terminated.
struct Line {
  char* text;
  std::size_t size;
  std::size_t used = 0;

  void Add(const char* part) {
    for (; *part != '\0' && used + 1 < size; ++part) text[used++] = *part;
    text[used] = '\0';
  }
  // The variable's value as given, its first 32 bytes, anything but printable ASCII as '?'.
  void AddValue(const char* value) {
    constexpr int kShown = 32;
    int k = 0;
    for (; value[k] != '\0' && k < kShown && used + 1 < size; ++k) {
      const char c = value[k];
      text[used++] = c >= ' ' && c <= '~' ? c : '?';
    }
    text[used] = '\0';
    if (value[k] != '\0') Add("...");
  }
};

// The kernel in use, or -1 until the first call chooses it.
std::atomic<int> activeKernel{-1};
// Kernels that tests put in place of the active kernel's, or null.
std::atomic<const GroupKernels*> forcedKernels{nullptr};

// Runs `one(call, i)` (the export on series i) or the kernels on every series with elements.
template <class One>
void RunMany(const ManyCall& call, int32_t seriesCount, int exportIndex, One&& one) {
  const ManyKernel kernel = ActiveManyKernel();
#if SERIESFILTERS_MANY_KERNELS
  if (kernel != ManyKernel::kScalar) {
    const GroupKernels* forced = forcedKernels.load(std::memory_order_relaxed);
    const GroupKernels& kernels = forced != nullptr ? *forced : KernelsOf(kernel);
    int32_t series[kWindow];
    for (int32_t start = 0; start < seriesCount; start += kWindow) {
      const int32_t end = seriesCount - start > kWindow ? start + kWindow : seriesCount;
      int32_t size = 0;
      for (int32_t i = start; i < end; ++i) {
        if (call.counts[i] > 0) series[size++] = i;
      }
      std::sort(series, series + size,
                [&call](int32_t a, int32_t b) { return call.counts[a] > call.counts[b]; });
      const int32_t wideLanes = kernels.wideLanes[exportIndex];
      for (int32_t first = 0; first < size; first += wideLanes) {
        const int32_t group = std::min(size - first, wideLanes);
        if (group == 1) {
          one(call, series[first]);
        } else if (group <= kernels.narrowLanes) {
          kernels.narrow[exportIndex](call, series + first, group);
        } else {
          kernels.wide[exportIndex](call, series + first, group);
        }
      }
    }
    return;
  }
#else
  (void)exportIndex;
  (void)kernel;
#endif
  for (int32_t i = 0; i < seriesCount; ++i) {
    if (call.counts[i] > 0) one(call, i);
  }
}

// As RunMany, with NaN elements taken as gaps: a lane whose NaN elements all lead is run from its
// first number by the kernels (its pointers moved on); a lane with NaN inside by `skipOne(call,
// i)`, alone.
template <class One, class SkipOne>
void RunManySkippingNaN(const ManyCall& call, int32_t seriesCount, int exportIndex, One&& one,
                        SkipOne&& skipOne) {
  const float* inputs[kWindow];
  float* outputs[kWindow];
  int32_t counts[kWindow];
#define SERIESFILTERS_LOCAL_ARRAY(Type, name) Type name##s[kWindow];
  SERIESFILTERS_PARAMETER_NAMES(SERIESFILTERS_LOCAL_ARRAY)
#undef SERIESFILTERS_LOCAL_ARRAY
  ManyCall local{inputs, counts, outputs};
#define SERIESFILTERS_LOCAL_POINTER(Type, name) \
  local.name##s = call.name##s != nullptr ? name##s : nullptr;
  SERIESFILTERS_PARAMETER_NAMES(SERIESFILTERS_LOCAL_POINTER)
#undef SERIESFILTERS_LOCAL_POINTER
  for (int32_t start = 0; start < seriesCount; start += kWindow) {
    const int32_t end = seriesCount - start > kWindow ? start + kWindow : seriesCount;
    int32_t size = 0;
    for (int32_t i = start; i < end; ++i) {
      if (call.counts[i] <= 0) continue;
      const Gaps gaps = GapsOf(call.inputs[i], call.counts[i]);
      if (gaps.inside) {
        skipOne(call, i);
        continue;
      }
      if (gaps.leading == call.counts[i]) continue;
      inputs[size] = call.inputs[i] + gaps.leading;
      outputs[size] = call.outputs[i] + gaps.leading;
      counts[size] = call.counts[i] - gaps.leading;
#define SERIESFILTERS_COPY_PARAMETER(Type, name) \
  if (call.name##s != nullptr) name##s[size] = call.name##s[i];
      SERIESFILTERS_PARAMETER_NAMES(SERIESFILTERS_COPY_PARAMETER)
#undef SERIESFILTERS_COPY_PARAMETER
      ++size;
    }
    RunMany(local, size, exportIndex, one);
  }
}

}  // namespace

bool ManyKernelSupported(ManyKernel kernel) {
#if defined(SERIESFILTERS_X86_KERNELS)
  // Asked once, since cpuid is slow in virtual machines. An atomic, not a local static, whose
  // guard would bring the C++ runtime's locks and terminate handler into the library.
  static std::atomic<int> widestX86{-1};
  int widest = widestX86.load(std::memory_order_relaxed);
  if (widest < 0) {
    widest = static_cast<int>(WidestX86Kernel());
#if !defined(SERIESFILTERS_AVX512_KERNELS)
    if (widest == static_cast<int>(ManyKernel::kAvx512))
      widest = static_cast<int>(ManyKernel::kAvx2);
#endif
    widestX86.store(widest, std::memory_order_relaxed);
  }
  switch (kernel) {
    case ManyKernel::kScalar:
    case ManyKernel::kSse2:
      return true;
    case ManyKernel::kAvx2:
    case ManyKernel::kAvx512:
      return static_cast<int>(kernel) <= widest;
    case ManyKernel::kNeon:
      return false;
  }
  return false;
#elif SERIESFILTERS_MANY_KERNELS
  return kernel == ManyKernel::kScalar || kernel == ManyKernel::kNeon;
#else
  return kernel == ManyKernel::kScalar;
#endif
}

KernelChoice ChooseManyKernel(const char* value) {
  KernelChoice choice{WidestKernel(), false, {}};
  if (value == nullptr || value[0] == '\0') return choice;
  for (const ManyKernel kernel : kEveryManyKernel) {
    if (SpellsName(value, KernelName(kernel)) && ManyKernelSupported(kernel)) {
      choice.kernel = kernel;
      return choice;
    }
  }
  choice.refused = true;
  Line line{choice.message, sizeof choice.message};
  line.Add("seriesfilters: ");
  line.Add(kKernelVariable);
  line.Add("=");
  line.AddValue(value);
  line.Add(" names no kernel that this build and processor run (");
  const char* separator = "";
  for (const ManyKernel kernel : kEveryManyKernel) {
    if (!ManyKernelSupported(kernel)) continue;
    line.Add(separator);
    line.Add(KernelName(kernel));
    separator = ", ";
  }
  line.Add("): using the automatic choice, ");
  line.Add(KernelName(choice.kernel));
  line.Add("\n");
  return choice;
}

ManyKernel ActiveManyKernel() {
  int active = activeKernel.load(std::memory_order_relaxed);
  if (active < 0) {
    // Threads that make their first calls together each choose, alike; the one that stores its
    // choice first writes the refusal, so that it is written once.
    const KernelChoice choice = ChooseManyKernel(std::getenv(kKernelVariable));
    int expected = -1;
    if (activeKernel.compare_exchange_strong(expected, static_cast<int>(choice.kernel),
                                             std::memory_order_relaxed)) {
      active = static_cast<int>(choice.kernel);
      if (choice.refused) std::fputs(choice.message, stderr);
    } else {
      active = expected;
    }
  }
  return static_cast<ManyKernel>(active);
}

void ForgetManyKernel() { activeKernel.store(-1, std::memory_order_relaxed); }

bool ForceManyKernel(ManyKernel kernel) {
  if (!ManyKernelSupported(kernel)) return false;
  activeKernel.store(static_cast<int>(kernel), std::memory_order_relaxed);
  return true;
}

void ForceGroupKernels(const GroupKernels* kernels) {
  forcedKernels.store(kernels, std::memory_order_relaxed);
}

}  // namespace seriesfilters

extern "C" {

#define SERIESFILTERS_PARAMETER_ARRAY(Type, name) const Type* name##s
#define SERIESFILTERS_KEEP_ARRAY(Type, name) call.name##s = name##s
#define SERIESFILTERS_ELEMENT(Type, name) call.name##s[i]
#define SERIESFILTERS_DEFINE_MANY(ordinal, Name, ...)                                        \
  void SERIESFILTERS_CALL Name##Many(                                                        \
      int32_t seriesCount, const float* const* inputs, const int32_t* counts,                \
      SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_PARAMETER_ARRAY, __VA_ARGS__),              \
      float* const* outputs) {                                                               \
    if (seriesCount <= 0) return;                                                            \
    const seriesfilters::DefaultFloatingPoint environment;                                   \
    seriesfilters::ManyCall call{inputs, counts, outputs};                                   \
    (SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_KEEP_ARRAY, __VA_ARGS__));                   \
    seriesfilters::RunMany(                                                                  \
        call, seriesCount, ordinal - 1, [](const seriesfilters::ManyCall& call, int32_t i) { \
          seriesfilters::Run(seriesfilters::Name##Pipeline(SERIESFILTERS_EACH_PARAMETER(     \
                                 SERIESFILTERS_ELEMENT, __VA_ARGS__)),                       \
                             call.inputs[i], call.counts[i], call.outputs[i]);               \
        });                                                                                  \
  }                                                                                          \
  static_assert(std::is_same_v<Name##ManyFn, decltype(&Name##Many)>,                         \
                "the header's " #Name "ManyFn differs");                                     \
  void SERIESFILTERS_CALL Name##ManySkipNaN(                                                 \
      int32_t seriesCount, const float* const* inputs, const int32_t* counts,                \
      SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_PARAMETER_ARRAY, __VA_ARGS__),              \
      float* const* outputs) {                                                               \
    if (seriesCount <= 0) return;                                                            \
    const seriesfilters::DefaultFloatingPoint environment;                                   \
    seriesfilters::ManyCall call{inputs, counts, outputs};                                   \
    (SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_KEEP_ARRAY, __VA_ARGS__));                   \
    seriesfilters::RunManySkippingNaN(                                                       \
        call, seriesCount, ordinal - 1,                                                      \
        [](const seriesfilters::ManyCall& call, int32_t i) {                                 \
          seriesfilters::Run(seriesfilters::Name##Pipeline(SERIESFILTERS_EACH_PARAMETER(     \
                                 SERIESFILTERS_ELEMENT, __VA_ARGS__)),                       \
                             call.inputs[i], call.counts[i], call.outputs[i]);               \
        },                                                                                   \
        [](const seriesfilters::ManyCall& call, int32_t i) {                                 \
          seriesfilters::RunSkippingNaN(                                                     \
              seriesfilters::Name##Pipeline(                                                 \
                  SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_ELEMENT, __VA_ARGS__)),         \
              call.inputs[i], call.counts[i], call.outputs[i]);                              \
        });                                                                                  \
  }                                                                                          \
  static_assert(std::is_same_v<Name##ManyFn, decltype(&Name##ManySkipNaN)>,                  \
                "the header's " #Name "ManySkipNaN differs");
SERIESFILTERS_EXPORTS(SERIESFILTERS_DEFINE_MANY)
#undef SERIESFILTERS_DEFINE_MANY
#undef SERIESFILTERS_ELEMENT
#undef SERIESFILTERS_KEEP_ARRAY
#undef SERIESFILTERS_PARAMETER_ARRAY

}  // extern "C"
