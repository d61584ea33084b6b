// Inside the banks: where a bank keeps what, a tick's arrays, and the kernels that run a tick
// (ext/bank_kernel.h), one table per instruction set. Tests link these directly.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/rms.h"
#include "ext/many.h"

namespace seriesfilters {

// Where a bank keeps what, read from its header once it is checked.
struct BankView {
  int32_t symbols;
  bool skipNaN;  // a NaN bar is a gap: the symbol is absent from the tick
  uint32_t groups;
  uint32_t groupBytes;       // each group's pipeline, padded to 64 bytes
  unsigned char* groupData;  // groups * groupBytes
  int64_t* ages;             // bars seen, per symbol; negative: the symbol is a bad state
  RmsScale<>* windows;       // the oscillators' windows, per symbol
  float* scales;             // the oscillators' scales, per symbol
  uint32_t* scaled;          // not 0 where the symbol's scale is known to exist
  uint32_t* parameters;      // parameter k of symbol s at parameters[k * symbols + s]
};

// One tick's arrays, as SeriesFilterBankUpdate takes them.
struct BankTick {
  const float* bars;
  const uint8_t* present;  // null: all present
  float* values;
  uint8_t* written;  // null: not wanted
};

// Moves every symbol of the bank on by its bar (commit) or computes the values only (a peek);
// returns the number of values stored.
using BankTickKernel = int32_t (*)(const BankView& bank, const BankTick& tick, bool commit);

// The kernels of one instruction set, indexed by ordinal - 1.
struct BankKernels {
  BankTickKernel tick[kExportCount];
};

// The largest object the target holds: sizes past it do not fit size_t, or their pointer
// differences do not fit ptrdiff_t (2^31 - 1 bytes on 32-bit targets).
inline constexpr uint64_t kLargestObject =
    std::min(static_cast<uint64_t>(PTRDIFF_MAX), static_cast<uint64_t>(SIZE_MAX));

// Where the bank's sequence word lies in its header: odd while a call changes the bank.
inline constexpr std::size_t kBankSequenceWord = 60;

// What <Name>BankBytes gives for the ordinal's filter, on a target whose largest object is
// `largest` bytes: the bank's bytes, or SERIESFILTERS_STREAM_BAD_STATE for fewer than one symbol
// or a bank larger than that. The exports give it kLargestObject; tests give other targets'.
int64_t BankBytesWithin(uint32_t ordinal, int32_t symbols, uint64_t largest);

// The instruction set the library is built for (banks.cpp), AVX2 on x86 (bank_avx2.cpp) and
// AVX-512 on x86-64 (bank_avx512.cpp).
extern const BankKernels kBaselineBankKernels;
extern const BankKernels kAvx2BankKernels;
extern const BankKernels kAvx512BankKernels;

// The ticks that the calls run: AVX2's or AVX-512's where the many-series kernel in use is that
// one (ActiveManyKernel, so SERIESFILTERS_KERNEL chooses them too), else the baseline's.
const BankKernels& ActiveBankKernels();

}  // namespace seriesfilters
