// The floating-point environment every call of the library computes in: round to nearest, ties to
// even; subnormal inputs and results kept (no flush to zero, no denormals-are-zero); no exception
// trapped. That is what a thread starts with, and then nothing changes; a caller that set other
// modes (a host built with fast-math sets flush-to-zero, some set another rounding) gets the same
// bits all the same: each C function of the library opens a DefaultFloatingPoint, which sets the
// default for the call and gives the caller's settings back when the call returns. Reading the
// control register costs a few cycles; writing it happens only when it differs from the default.
#pragma once

#include <cstdint>

#if defined(__SSE2__) || defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#define SERIESFILTERS_SSE_ENVIRONMENT 1
#elif defined(__aarch64__)
#define SERIESFILTERS_ARM64_ENVIRONMENT 1
#endif

namespace seriesfilters {

#if defined(SERIESFILTERS_SSE_ENVIRONMENT)

// MXCSR: bits 0 to 5 are the exception flags, 6 denormals-are-zero, 7 to 12 the exception masks,
// 13 and 14 the rounding, 15 flush-to-zero. The default has every exception masked.
inline constexpr uint32_t kControlBits = 0xFFC0u;
inline constexpr uint32_t kDefaultControl = 0x1F80u;

inline uint32_t ReadControl() { return _mm_getcsr(); }
inline void WriteControl(uint32_t control) { _mm_setcsr(control); }

#elif defined(SERIESFILTERS_ARM64_ENVIRONMENT)

// FPCR: the trap enables (bits 8 to 12, 15), flush-to-zero for half precision (19), the rounding
// (22, 23), flush-to-zero (24), default NaN (25), alternative half precision (26), and the
// alternate handling bits of newer cores (FIZ 0, AH 1, NEP 2). The default has all of them clear.
inline constexpr uint64_t kControlBits = 0x07C89F07u;
inline constexpr uint64_t kDefaultControl = 0;

inline uint64_t ReadControl() {
  uint64_t control;
  __asm__ __volatile__("mrs %0, fpcr" : "=r"(control));
  return control;
}
inline void WriteControl(uint64_t control) {
  __asm__ __volatile__("msr fpcr, %0" : : "r"(control));
}

#endif

#if defined(SERIESFILTERS_SSE_ENVIRONMENT) || defined(SERIESFILTERS_ARM64_ENVIRONMENT)

class DefaultFloatingPoint {
 public:
  DefaultFloatingPoint() : saved_(ReadControl()) {
    changed_ = (saved_ & kControlBits) != kDefaultControl;
    if (changed_) WriteControl((saved_ & ~kControlBits) | kDefaultControl);
  }
  ~DefaultFloatingPoint() {
    if (changed_) WriteControl(saved_);
  }
  DefaultFloatingPoint(const DefaultFloatingPoint&) = delete;
  DefaultFloatingPoint& operator=(const DefaultFloatingPoint&) = delete;

 private:
  decltype(ReadControl()) saved_;
  bool changed_;
};

#else

// WebAssembly has one floating-point environment, the default.
class DefaultFloatingPoint {
 public:
  DefaultFloatingPoint() {}  // user-provided, so that an unused instance draws no warning
};

#endif

}  // namespace seriesfilters
