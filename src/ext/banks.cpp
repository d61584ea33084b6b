// The banks of the companion library: the streams of many symbols of one filter in memory the
// caller owns, in groups of four lanes (ext/bank_kernel.h). The functions are made from the export
// list and must match the declarations in seriesfilters_bank.h, or this fails to compile.
//
// The bank's bytes: a header of 64 bytes (what it is, the filter, the layout's sizes, a CRC-32 of
// the rest of the header, and the sequence word that lets one call at a time change the bank), the
// groups' pipelines, then per symbol its age (int64), its RMS window (double), scale (float),
// whether it has one (uint32) and its parameters' bits (uint32 each). Every size and offset is
// computed in 64 bits and a bank larger than the target's largest object is refused, so that none
// wraps on a 32-bit target. This unit runs the ticks with the instruction set the library is built
// for (SSE2 on x86, NEON on ARM64); bank_avx2.cpp and bank_avx512.cpp with AVX2 and AVX-512.
#define SERIESFILTERS_LANES_ISA baseline

#include "ext/banks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <optional>
#include <tuple>
#include <type_traits>

#include "core/floating_point_environment.h"
#include "export_list.h"
#include "ext/bank_kernel.h"
#include "ext/many.h"
#include "ext/stream_block.h"
#include "filters/filters.h"
#include "seriesfilters_bank.h"
#include "seriesfilters_ext.h"

namespace seriesfilters {
namespace {

using namespace stream_block;

// "SFB" and the layout's version.
constexpr uint32_t kBankMagic = 0x53464202u;

struct BankHeader {
  uint32_t magic;
  uint32_t ordinal;
  int32_t symbols;
  uint32_t groups;
  uint32_t groupBytes;
  uint32_t parameterCount;
  uint32_t version;
  uint32_t layout;
  uint64_t totalBytes;
  uint32_t nanPolicy;  // SERIESFILTERS_NAN_PROPAGATE or SERIESFILTERS_NAN_SKIP
  uint32_t reserved[3];
  uint32_t checksum;  // of the bytes before it
  uint32_t sequence;  // odd while a call changes the bank (below); not checksummed
};
static_assert(sizeof(BankHeader) == SERIESFILTERS_BANK_ALIGNMENT);
constexpr std::size_t kChecksummed = offsetof(BankHeader, checksum);
constexpr std::size_t kSequence = offsetof(BankHeader, sequence);
static_assert(kSequence == kBankSequenceWord);

// Rounds up to a whole number of alignment units: with 64, 0 stays 0, 64 stays 64 and 65 becomes
// 128.
constexpr uint64_t RoundUp(uint64_t bytes) {
  return (bytes + SERIESFILTERS_BANK_ALIGNMENT - 1) / SERIESFILTERS_BANK_ALIGNMENT *
         SERIESFILTERS_BANK_ALIGNMENT;
}

// The types of each export: the pipeline over one series and over a group's lanes.
#define SERIESFILTERS_ONE_VALUE(Type, name) \
  Type {}
// The value-initialised arguments stand only inside decltype, so no pipeline is made here; they
// only pick the types.
#define SERIESFILTERS_LANE_VALUE(Type, name) \
  BankLaneType<Type> {}
// Both types come from the same pipeline function, so a lane of Name##Lanes corresponds to one
// Name##One. The assertion is needed because LoadGroup and StoreGroup move whole groups with
// memcpy.
#define SERIESFILTERS_BANK_TYPES(ordinal, Name, ...)                         \
  using Name##One = decltype(Name##Pipeline(                                 \
      SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_ONE_VALUE, __VA_ARGS__)));  \
  using Name##Lanes = decltype(Name##Pipeline<BankLaneTypes>(                \
      SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_LANE_VALUE, __VA_ARGS__))); \
  static_assert(std::is_trivially_copyable_v<Name##Lanes>);
SERIESFILTERS_EXPORTS(SERIESFILTERS_BANK_TYPES)
#undef SERIESFILTERS_BANK_TYPES
#undef SERIESFILTERS_LANE_VALUE
#undef SERIESFILTERS_ONE_VALUE

// The size of a group's pipeline for the ordinal, 0 for none.
std::size_t GroupSize(uint32_t ordinal) {
  // The size is known only per type, so the switch turns the run-time ordinal into the matching
  // sizeof. The cases come from the export list, so an ordinal outside it falls through to 0.
  switch (ordinal) {
#define SERIESFILTERS_SIZE_CASE(number, Name, ...) \
  case number:                                     \
    return sizeof(Name##Lanes);
    SERIESFILTERS_EXPORTS(SERIESFILTERS_SIZE_CASE)
#undef SERIESFILTERS_SIZE_CASE
  }
  return 0;
}

// The layout of a bank of the ordinal's filter and `symbols` symbols, in at most `largest` bytes;
// nothing where there is none. The sum cannot wrap: at most 2^31 symbols of a few hundred bytes.
std::optional<BankHeader> LayoutOf(uint32_t ordinal, int32_t symbols,
                                   uint32_t nanPolicy = SERIESFILTERS_NAN_PROPAGATE,
                                   uint64_t largest = kLargestObject) {
  if (symbols < 1 || GroupSize(ordinal) == 0) return std::nullopt;
  if (nanPolicy != SERIESFILTERS_NAN_PROPAGATE && nanPolicy != SERIESFILTERS_NAN_SKIP) {
    return std::nullopt;
  }
  BankHeader header{};
  header.magic = kBankMagic;
  header.ordinal = ordinal;
  header.symbols = symbols;
  header.groups =
      static_cast<uint32_t>((static_cast<int64_t>(symbols) + kBankLanes - 1) / kBankLanes);
  header.groupBytes = static_cast<uint32_t>(RoundUp(GroupSize(ordinal)));
  header.parameterCount = static_cast<uint32_t>(catalogue::FilterOf(ordinal).parameterCount);
  header.version = SERIESFILTERS_VERSION;
  header.layout = kPlatformLayout;
  header.nanPolicy = nanPolicy;
  const uint64_t perSymbol = sizeof(int64_t) + sizeof(RmsScale<>) + sizeof(float) +
                             sizeof(uint32_t) + sizeof(uint32_t) * header.parameterCount;
  header.totalBytes = RoundUp(sizeof(BankHeader) + uint64_t{header.groups} * header.groupBytes +
                              perSymbol * static_cast<uint64_t>(symbols));
  if (header.totalBytes > largest) return std::nullopt;
  header.checksum = Crc32(reinterpret_cast<const unsigned char*>(&header), kChecksummed);
  return header;
}

// Carries the constness of the bank over to its bytes.
template <class Bank>
auto BytesOf(Bank* bank) {
  using Byte = std::conditional_t<std::is_const_v<Bank>, const unsigned char, unsigned char>;
  return reinterpret_cast<Byte*>(bank);
}

bool Aligned(const SeriesFilterBank* bank) {
  return bank != nullptr &&
         reinterpret_cast<std::uintptr_t>(bank) % SERIESFILTERS_BANK_ALIGNMENT == 0;
}

// The bank's header, once checked: made by an initialiser of this build, and unchanged since (the
// sequence word aside).
std::optional<BankHeader> HeaderOf(const SeriesFilterBank* bank) {
  if (!Aligned(bank)) return std::nullopt;
  BankHeader header;
  std::memcpy(&header, bank, sizeof header);
  if (header.magic != kBankMagic ||
      header.checksum != Crc32(reinterpret_cast<const unsigned char*>(&header), kChecksummed)) {
    return std::nullopt;
  }
  const std::optional<BankHeader> expected =
      LayoutOf(header.ordinal, header.symbols, header.nanPolicy);
  if (!expected || std::memcmp(&*expected, &header, kSequence) != 0) return std::nullopt;
  return header;
}

// Where each part of a bank starts, in bytes from its start; within the bank, whose size fits
// size_t.
struct BankParts {
  std::size_t groups;
  std::size_t ages;
  std::size_t windows;
  std::size_t scales;
  std::size_t scaled;
  std::size_t parameters;
};

BankParts PartsOf(const BankHeader& header) {
  const auto symbols = static_cast<std::size_t>(header.symbols);
  BankParts at{};
  at.groups = sizeof(BankHeader);
  at.ages = at.groups + std::size_t{header.groups} * header.groupBytes;
  at.windows = at.ages + sizeof(int64_t) * symbols;
  at.scales = at.windows + sizeof(RmsScale<>) * symbols;
  at.scaled = at.scales + sizeof(float) * symbols;
  at.parameters = at.scaled + sizeof(uint32_t) * symbols;
  return at;
}

BankView ViewOf(const SeriesFilterBank* bank, const BankHeader& header) {
  unsigned char* bytes = const_cast<unsigned char*>(BytesOf(bank));
  const BankParts at = PartsOf(header);
  BankView view{};
  view.symbols = header.symbols;
  view.groups = header.groups;
  view.groupBytes = header.groupBytes;
  view.skipNaN = header.nanPolicy == SERIESFILTERS_NAN_SKIP;
  view.groupData = bytes + at.groups;
  view.ages = reinterpret_cast<int64_t*>(bytes + at.ages);
  view.windows = reinterpret_cast<RmsScale<>*>(bytes + at.windows);
  view.scales = reinterpret_cast<float*>(bytes + at.scales);
  view.scaled = reinterpret_cast<uint32_t*>(bytes + at.scaled);
  view.parameters = reinterpret_cast<uint32_t*>(bytes + at.parameters);
  return view;
}

// The group pipeline of a symbol, brought into an object of its own and written back.
template <class Lanes>
Lanes LoadGroup(const BankView& view, int32_t symbol) {
  return LoadPipeline<Lanes>(view.groupData +
                             static_cast<std::size_t>(symbol / kBankLanes) * view.groupBytes);
}
template <class Lanes>
void StoreGroup(const BankView& view, int32_t symbol, const Lanes& lanes) {
  std::memcpy(view.groupData + static_cast<std::size_t>(symbol / kBankLanes) * view.groupBytes,
              &lanes, sizeof lanes);
}

// Where parameter k of a symbol is kept.
std::size_t Slot(const BankView& view, std::size_t k, int32_t symbol) {
  return k * static_cast<std::size_t>(view.symbols) + static_cast<std::size_t>(symbol);
}

// The symbol's pipeline over one series as its parameters make it, fresh. The braces take the
// parameters from left to right.
#define SERIESFILTERS_PARAMETER_OF(Type, name) ParameterFromBits<Type>(next())
#define SERIESFILTERS_FRESH(ordinal, Name, ...)                                              \
  Name##One Fresh##Name(const BankView& view, int32_t symbol) {                              \
    std::size_t k = 0;                                                                       \
    const auto next = [&] { return view.parameters[Slot(view, k++, symbol)]; };              \
    const std::tuple parameters{                                                             \
        SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_PARAMETER_OF, __VA_ARGS__)};              \
    return std::apply([](auto... values) { return Name##Pipeline(values...); }, parameters); \
  }
SERIESFILTERS_EXPORTS(SERIESFILTERS_FRESH)
#undef SERIESFILTERS_FRESH
#undef SERIESFILTERS_PARAMETER_OF

// Gives the symbol the state of `stream`: its pipeline's lane and its counters.
template <class Lanes, class One>
void SetSymbol(const BankView& view, int32_t symbol, const PipelineStream<One>& stream) {
  // Loads the group, replaces one lane and writes all four back, so symbols of one group mustn't
  // be set from two threads at once. The parameters aren't written here; a caller that changes
  // them does so itself.
  Lanes lanes = LoadGroup<Lanes>(view, symbol);
  InsertLane(lanes, symbol % kBankLanes, stream.Pipeline());
  StoreGroup(view, symbol, lanes);
  const typename PipelineStream<One>::Counters counters = stream.CountersOf();
  view.ages[symbol] = counters.elements;
  view.windows[symbol] = counters.window;
  view.scales[symbol] = counters.scale;
  view.scaled[symbol] = counters.scaled;
}

// The reverse of SetSymbol. `one` comes in freshly made from the symbol's parameters, and
// ExtractLane then gives it the lane's state. The braces must follow the order of the fields of
// Counters.
template <class Lanes, class One>
PipelineStream<One> SymbolStream(const BankView& view, int32_t symbol, One one) {
  ExtractLane(LoadGroup<Lanes>(view, symbol), symbol % kBankLanes, one);
  return PipelineStream<One>(
      one, {view.ages[symbol], view.windows[symbol], view.scales[symbol], view.scaled[symbol]});
}

// Runs operation(view, header, fresh, lanes) for the bank's filter, where fresh(view, symbol) makes
// the symbol's pipeline over one series and lanes is a std::type_identity of the group's pipeline.
template <class Result, class Operation>
Result WithBank(const SeriesFilterBank* bank, const BankHeader& header, Operation&& operation) {
  const BankView view = ViewOf(bank, header);
  switch (header.ordinal) {
#define SERIESFILTERS_BANK_CASE(number, Name, ...) \
  case number:                                     \
    return operation(view, header, Fresh##Name, std::type_identity<Name##Lanes>{});
    SERIESFILTERS_EXPORTS(SERIESFILTERS_BANK_CASE)
#undef SERIESFILTERS_BANK_CASE
  }
  return SERIESFILTERS_STREAM_BAD_STATE;
}

// The same, first checking the header: a bad state for a bank no initialiser made.
template <class Result, class Operation>
Result WithBank(const SeriesFilterBank* bank, Operation&& operation) {
  const std::optional<BankHeader> header = HeaderOf(bank);
  if (!header) return SERIESFILTERS_STREAM_BAD_STATE;
  return WithBank<Result>(bank, *header, operation);
}

// ---- One call at a time ----
//
// The header's sequence word, outside the checksummed part, is odd while a call that changes the
// bank holds it, and each such call moves it on by two. A call that changes the bank claims it
// with one compare-and-swap (even to odd) before it writes anything and lets it go as it returns;
// one that finds it held writes nothing and gives SERIESFILTERS_BANK_BUSY. A call that refuses its
// arguments changes nothing and gives the word back as it found it. A call that only reads
// writes nothing at all (the memory may be read-only): it reads the word before and after, and
// gives SERIESFILTERS_BANK_BUSY where the word was odd or moved, instead of what a torn read made.
// The word is handled with the compilers' atomic builtins, std::atomic_ref's operations (lacking
// from some C++20 libraries, emscripten's): lock-free for 4 bytes on every target, one locked
// instruction on x86 and no libatomic.
static_assert(__atomic_always_lock_free(sizeof(uint32_t), 0));

const uint32_t* SequenceWord(const SeriesFilterBank* bank) {
  return reinterpret_cast<const uint32_t*>(BytesOf(bank) + kSequence);
}

// Whether the memory is marked as a bank of this layout, whatever its other bytes: a bank whose
// header another call is writing, rather than memory that is no bank.
bool MarkedAsBank(const SeriesFilterBank* bank) {
  uint32_t magic;
  std::memcpy(&magic, bank, sizeof magic);
  return magic == kBankMagic;
}

// A call's hold on a bank that it changes: taken (Status() 0, with the checked header) unless the
// memory is no bank (SERIESFILTERS_STREAM_BAD_STATE) or another call holds it
// (SERIESFILTERS_BANK_BUSY); let go when the claim ends, moved on unless NothingChanged().
class Claim {
 public:
  explicit Claim(SeriesFilterBank* bank) {
    if (!Aligned(bank)) return;
    word_ = const_cast<uint32_t*>(SequenceWord(bank));
    start_ = __atomic_load_n(word_, __ATOMIC_ACQUIRE);
    if (start_ % 2 != 0) {
      status_ = MarkedAsBank(bank) ? SERIESFILTERS_BANK_BUSY : SERIESFILTERS_STREAM_BAD_STATE;
      return;
    }
    header_ = HeaderOf(bank);
    if (!header_) {
      // A header changed under the check is another call's doing.
      if (__atomic_load_n(word_, __ATOMIC_ACQUIRE) != start_) status_ = SERIESFILTERS_BANK_BUSY;
      return;
    }
    uint32_t expected = start_;
    if (!__atomic_compare_exchange_n(word_, &expected, start_ + 1, false, __ATOMIC_ACQ_REL,
                                     __ATOMIC_RELAXED)) {
      status_ = SERIESFILTERS_BANK_BUSY;
      return;
    }
    // The odd word is seen before any of the writes that follow.
    __atomic_thread_fence(__ATOMIC_RELEASE);
    status_ = 0;
  }
  ~Claim() {
    if (status_ == 0) __atomic_store_n(word_, changed_ ? start_ + 2 : start_, __ATOMIC_RELEASE);
  }
  Claim(const Claim&) = delete;
  Claim& operator=(const Claim&) = delete;

  int32_t Status() const { return status_; }
  const BankHeader& Header() const { return *header_; }
  // The call wrote nothing: a read that overlapped it read a bank that did not change.
  void NothingChanged() { changed_ = false; }

 private:
  uint32_t* word_ = nullptr;
  uint32_t start_ = 0;
  std::optional<BankHeader> header_;
  int32_t status_ = SERIESFILTERS_STREAM_BAD_STATE;
  bool changed_ = true;
};

// change(header) under the bank's claim, for a call that writes only where it succeeds: a
// negative status (a refusal) changed nothing.
template <class Change>
int32_t Changing(SeriesFilterBank* bank, Change&& change) {
  Claim claim(bank);
  if (claim.Status() != 0) return claim.Status();
  const int32_t status = change(claim.Header());
  if (status < 0) claim.NothingChanged();
  return status;
}

// read() on a bank that no other call changes meanwhile; SERIESFILTERS_BANK_BUSY where one did.
template <class Result, class Read>
Result Reading(const SeriesFilterBank* bank, Read&& read) {
  if (!Aligned(bank)) return SERIESFILTERS_STREAM_BAD_STATE;
  const uint32_t* word = SequenceWord(bank);
  const uint32_t before = __atomic_load_n(word, __ATOMIC_ACQUIRE);
  if (before % 2 != 0) {
    return MarkedAsBank(bank) ? SERIESFILTERS_BANK_BUSY : SERIESFILTERS_STREAM_BAD_STATE;
  }
  const Result result = read();
  __atomic_thread_fence(__ATOMIC_ACQUIRE);
  return __atomic_load_n(word, __ATOMIC_RELAXED) == before ? result : SERIESFILTERS_BANK_BUSY;
}

// For calls that read a symbol's state. Calls that replace it, reset and set stream, test only the
// range, so they also work on a symbol whose age is negative.
bool ValidSymbol(const BankView& view, int32_t symbol) {
  return symbol >= 0 && symbol < view.symbols && view.ages[symbol] >= 0;
}

template <class Lanes, class Fresh>
void InitialiseSymbols(const BankView& view, Fresh fresh) {
  // Needs the parameters in place, since `fresh` reads them. The loop ends at the last symbol, so
  // with 5 symbols no stream is put in lanes 1 to 3 of the second group.
  for (int32_t s = 0; s < view.symbols; ++s) {
    SetSymbol<Lanes>(view, s, PipelineStream(fresh(view, s)));
  }
}

// Makes `bank` the bank of `layout` with the parameter arrays, every symbol fresh. Memory that is
// a bank already is claimed first, as any call that changes it.
template <class Lanes, class Fresh>
int32_t InitialiseBank(SeriesFilterBank* bank, const BankHeader& layout,
                       const uint32_t* const* arrays, Fresh fresh) {
  const Claim claim(bank);
  if (claim.Status() == SERIESFILTERS_BANK_BUSY) return SERIESFILTERS_BANK_BUSY;
  unsigned char* bytes = BytesOf(bank);
  std::memset(bytes + sizeof(BankHeader), 0,
              static_cast<std::size_t>(layout.totalBytes - sizeof(BankHeader)));
  std::memcpy(bytes, &layout, kSequence);
  if (claim.Status() != 0) {
    __atomic_store_n(const_cast<uint32_t*>(SequenceWord(bank)), 0u, __ATOMIC_RELEASE);
  }
  const BankView view = ViewOf(bank, layout);
  for (uint32_t k = 0; k < layout.parameterCount; ++k) {
    std::memcpy(view.parameters + Slot(view, k, 0), arrays[k],
                sizeof(uint32_t) * static_cast<std::size_t>(layout.symbols));
  }
  InitialiseSymbols<Lanes>(view, fresh);
  return 0;
}

}  // namespace

// The ticks for the many-series kernel in use: the banks keep four symbols a group whatever the
// kernel, and the wider units run them with more registers.
const BankKernels& ActiveBankKernels() {
#if defined(__x86_64__) || defined(__i386__)
  const ManyKernel kernel = ActiveManyKernel();
  if (kernel == ManyKernel::kAvx2) return kAvx2BankKernels;
#if defined(__x86_64__)
  // Only 64-bit x86 has this entry; on 32-bit x86 that kernel gets the baseline ticks.
  if (kernel == ManyKernel::kAvx512) return kAvx512BankKernels;
#endif
#endif
  return kBaselineBankKernels;
}

namespace {

int32_t Tick(const SeriesFilterBank* bank, const BankHeader& header, const float* bars,
             const uint8_t* present, float* values, uint8_t* written, bool commit) {
  if (bars == nullptr || values == nullptr) return SERIESFILTERS_STREAM_BAD_STATE;
  const BankKernels& kernels = ActiveBankKernels();
  return kernels.tick[header.ordinal - 1](ViewOf(bank, header),
                                          BankTick{bars, present, values, written}, commit);
}

// ---- Saved banks ----
//
// The saved form, every number little-endian: "SFBANK02", the library's version, the platform's
// layout, the ordinal, the symbols, the NaN policy, the bank's bytes after its header (the groups,
// the symbols' counters and parameters), and a CRC-32 of all that. ("SFBANK01" was the form before
// the NaN policy joined it.)
constexpr unsigned char kSavedBankMagic[8] = {'S', 'F', 'B', 'A', 'N', 'K', '0', '2'};
constexpr std::size_t kSavedBankMagicName = 6;  // "SFBANK", then the format's version
// 8 bytes of magic and five 4-byte words: 8 + 5 * 4 = 28.
constexpr std::size_t kSavedBankHeader = 28;

// The bank's own header is left out and the 4 bytes of the CRC are added: a bank of 768 bytes
// saves as 28 + 704 + 4 = 736.
int64_t SavedBytes(const BankHeader& header) {
  return static_cast<int64_t>(kSavedBankHeader + header.totalBytes - sizeof(BankHeader) + 4);
}

// The size of the saved form that the header of `saved` names (its filter and symbols), or -1.
int64_t NamedSavedBytes(const unsigned char* saved) {
  const std::optional<BankHeader> layout =
      LayoutOf(GetWord(saved + 16), static_cast<int32_t>(GetWord(saved + 20)));
  return layout ? SavedBytes(*layout) : -1;
}

// Whether every symbol's state in the saved groups and counters (`body`, the bank's bytes after
// its header as they were saved) is one that its stream, with the parameters of `view`'s, can
// reach (PipelineStream::ReachableFrom), and every lane without a symbol holds the zeros it starts
// and runs with.
template <class Lanes, class Fresh>
bool SavedStatesReachable(const BankView& view, const BankHeader& header, const unsigned char* body,
                          Fresh fresh) {
  const BankParts at = PartsOf(header);
  const auto part = [body](std::size_t offset, std::size_t index, std::size_t size) {
    return body + (offset - sizeof(BankHeader)) + index * size;
  };
  for (uint32_t g = 0; g < view.groups; ++g) {
    const Lanes lanes = LoadPipeline<Lanes>(part(at.groups, g, view.groupBytes));
    for (int lane = 0; lane < kBankLanes; ++lane) {
      const int64_t symbol = int64_t{g} * kBankLanes + lane;
      const auto s = static_cast<std::size_t>(symbol);
      auto one = fresh(view, symbol < view.symbols ? static_cast<int32_t>(symbol) : 0);
      const auto start = one;
      ExtractLane(lanes, lane, one);
      if (symbol >= view.symbols) {
        bool zero = true;
        ForEachLeaf(one, [&zero](const auto& leaf) {
          const std::remove_cvref_t<decltype(leaf)> nothing{};
          zero = zero && SameBits(leaf, nothing);
        });
        if (!zero) return false;
        continue;
      }
      typename PipelineStream<decltype(one)>::Counters counters;
      std::memcpy(&counters.elements, part(at.ages, s, sizeof(int64_t)), sizeof(int64_t));
      std::memcpy(&counters.window, part(at.windows, s, sizeof(RmsScale<>)), sizeof(RmsScale<>));
      std::memcpy(&counters.scale, part(at.scales, s, sizeof(float)), sizeof(float));
      std::memcpy(&counters.scaled, part(at.scaled, s, sizeof(uint32_t)), sizeof(uint32_t));
      if (!PipelineStream(one, counters).ReachableFrom(start)) return false;
    }
  }
  return true;
}

// The checks in the order that names the first thing wrong: the format (its magic and format
// version), the size, the checksum, then what the header names against the bank, and last the
// states. A form whose size is neither what its header names nor what this bank's takes is the
// wrong size, unless it is intact (its checksum holds): the form of another platform, version or
// number of symbols, which the header's words then name.
int32_t RestoreBank(SeriesFilterBank* bank, const BankHeader& header, const unsigned char* saved,
                    int64_t size) {
  if (size < 0 || static_cast<uint64_t>(size) > kLargestObject) {
    return SERIESFILTERS_SAVED_WRONG_SIZE;
  }
  const auto length = static_cast<std::size_t>(size);
  const int32_t format = SavedFormat(saved, length, kSavedBankMagic, kSavedBankMagicName);
  if (format != SERIESFILTERS_RESTORED) return format;
  if (length < kSavedBankHeader + 4) return SERIESFILTERS_SAVED_WRONG_SIZE;
  const int64_t needed = SavedBytes(header);
  if (GetWord(saved + length - 4) != Crc32(saved, length - 4)) {
    return size != needed && size != NamedSavedBytes(saved) ? SERIESFILTERS_SAVED_WRONG_SIZE
                                                            : SERIESFILTERS_SAVED_DAMAGED;
  }
  if (GetWord(saved + 8) != SERIESFILTERS_VERSION) return SERIESFILTERS_SAVED_OTHER_VERSION;
  if (GetWord(saved + 12) != kPlatformLayout) return SERIESFILTERS_SAVED_OTHER_PLATFORM;
  if (GetWord(saved + 16) != header.ordinal) return SERIESFILTERS_SAVED_OTHER_FILTER;
  if (GetWord(saved + 20) != static_cast<uint32_t>(header.symbols) ||
      GetWord(saved + 24) != header.nanPolicy) {
    return SERIESFILTERS_SAVED_OTHER_PARAMETERS;  // another number of symbols, or policy
  }
  if (size != needed) return SERIESFILTERS_SAVED_WRONG_SIZE;
  const unsigned char* body = saved + kSavedBankHeader;
  const BankParts at = PartsOf(header);
  const BankView view = ViewOf(bank, header);
  const std::size_t parameterBytes =
      sizeof(uint32_t) * header.parameterCount * static_cast<std::size_t>(header.symbols);
  if (std::memcmp(body + (at.parameters - sizeof(BankHeader)), view.parameters, parameterBytes) !=
      0) {
    return SERIESFILTERS_SAVED_OTHER_PARAMETERS;
  }
  const bool reachable =
      WithBank<int32_t>(bank, header, [&](const auto& v, const auto&, auto fresh, auto lanes) {
        return SavedStatesReachable<typename decltype(lanes)::type>(v, header, body, fresh) ? 1 : 0;
      }) == 1;
  if (!reachable) return SERIESFILTERS_SAVED_DAMAGED;
  std::memcpy(BytesOf(bank) + sizeof(BankHeader), body,
              static_cast<std::size_t>(header.totalBytes - sizeof(BankHeader)));
  return SERIESFILTERS_RESTORED;
}

}  // namespace

int64_t BankBytesWithin(uint32_t ordinal, int32_t symbols, uint64_t largest) {
  const std::optional<BankHeader> layout =
      LayoutOf(ordinal, symbols, SERIESFILTERS_NAN_PROPAGATE, largest);
  return layout ? static_cast<int64_t>(layout->totalBytes) : SERIESFILTERS_STREAM_BAD_STATE;
}

const BankKernels kBaselineBankKernels = kBankKernelsOfThisUnit;

}  // namespace seriesfilters

extern "C" {

#define SERIESFILTERS_ARRAY(Type, name) const Type* name##s
#define SERIESFILTERS_KEEP(Type, name) reinterpret_cast<const uint32_t*>(name##s)
#define SERIESFILTERS_DEFINE_BANK(ordinal, Name, ...)                                             \
  int64_t SERIESFILTERS_CALL Name##BankBytes(int32_t symbols) {                                   \
    return seriesfilters::BankBytesWithin(ordinal, symbols, seriesfilters::kLargestObject);       \
  }                                                                                               \
  int32_t SERIESFILTERS_CALL Name##BankInit(                                                      \
      SeriesFilterBank* bank, int32_t symbols,                                                    \
      SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_ARRAY, __VA_ARGS__)) {                           \
    const seriesfilters::DefaultFloatingPoint environment;                                        \
    const auto layout = seriesfilters::LayoutOf(ordinal, symbols);                                \
    const uint32_t* arrays[] = {SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_KEEP, __VA_ARGS__)};   \
    if (!layout || !seriesfilters::Aligned(bank) ||                                               \
        std::find(std::begin(arrays), std::end(arrays), nullptr) != std::end(arrays)) {           \
      return SERIESFILTERS_STREAM_BAD_STATE;                                                      \
    }                                                                                             \
    return seriesfilters::InitialiseBank<seriesfilters::Name##Lanes>(bank, *layout, arrays,       \
                                                                     seriesfilters::Fresh##Name); \
  }
SERIESFILTERS_EXPORTS(SERIESFILTERS_DEFINE_BANK)
#undef SERIESFILTERS_DEFINE_BANK
#undef SERIESFILTERS_KEEP
#undef SERIESFILTERS_ARRAY

int32_t SERIESFILTERS_CALL SeriesFilterBankSymbols(const SeriesFilterBank* bank) {
  return seriesfilters::Reading<int32_t>(bank, [bank]() -> int32_t {
    const auto header = seriesfilters::HeaderOf(bank);
    return header ? header->symbols : SERIESFILTERS_STREAM_BAD_STATE;
  });
}

int32_t SERIESFILTERS_CALL SeriesFilterBankUpdate(SeriesFilterBank* bank, const float* bars,
                                                  const uint8_t* present, float* values,
                                                  uint8_t* written) {
  const seriesfilters::DefaultFloatingPoint environment;
  return seriesfilters::Changing(bank, [&](const seriesfilters::BankHeader& header) {
    return seriesfilters::Tick(bank, header, bars, present, values, written, true);
  });
}

int32_t SERIESFILTERS_CALL SeriesFilterBankPeek(const SeriesFilterBank* bank, const float* bars,
                                                const uint8_t* present, float* values,
                                                uint8_t* written) {
  const seriesfilters::DefaultFloatingPoint environment;
  return seriesfilters::Reading<int32_t>(bank, [&]() -> int32_t {
    const auto header = seriesfilters::HeaderOf(bank);
    if (!header) return SERIESFILTERS_STREAM_BAD_STATE;
    return seriesfilters::Tick(bank, *header, bars, present, values, written, false);
  });
}

int32_t SERIESFILTERS_CALL SeriesFilterBankReset(SeriesFilterBank* bank, int32_t symbol) {
  const seriesfilters::DefaultFloatingPoint environment;
  return seriesfilters::Changing(bank, [&](const seriesfilters::BankHeader& header) {
    return seriesfilters::WithBank<int32_t>(
        bank, header, [symbol](const auto& view, const auto&, auto fresh, auto lanes) -> int32_t {
          if (symbol < 0 || symbol >= view.symbols) return SERIESFILTERS_STREAM_BAD_STATE;
          seriesfilters::SetSymbol<typename decltype(lanes)::type>(
              view, symbol, seriesfilters::PipelineStream(fresh(view, symbol)));
          return 0;
        });
  });
}

int64_t SERIESFILTERS_CALL SeriesFilterBankBars(const SeriesFilterBank* bank, int32_t symbol) {
  return seriesfilters::Reading<int64_t>(bank, [&] {
    return seriesfilters::WithBank<int64_t>(
        bank, [symbol](const auto& view, const auto&, auto, auto) -> int64_t {
          return seriesfilters::ValidSymbol(view, symbol) ? view.ages[symbol]
                                                          : SERIESFILTERS_STREAM_BAD_STATE;
        });
  });
}

int32_t SERIESFILTERS_CALL SeriesFilterBankGetStream(const SeriesFilterBank* bank, int32_t symbol,
                                                     SeriesFilterStream* stream) {
  if (stream == nullptr) return SERIESFILTERS_STREAM_BAD_STATE;
  // Made apart and handed out only when no other call changed the bank meanwhile.
  SeriesFilterStream made;
  const int32_t status = seriesfilters::Reading<int32_t>(bank, [&] {
    return seriesfilters::WithBank<int32_t>(
        bank, [&](const auto& view, const auto& header, auto fresh, auto lanes) -> int32_t {
          if (!seriesfilters::ValidSymbol(view, symbol)) return SERIESFILTERS_STREAM_BAD_STATE;
          const auto object = seriesfilters::SymbolStream<typename decltype(lanes)::type>(
              view, symbol, fresh(view, symbol));
          uint32_t parameters[seriesfilters::catalogue::kMostParameters] = {};
          for (uint32_t k = 0; k < header.parameterCount; ++k) {
            parameters[k] = view.parameters[seriesfilters::Slot(view, k, symbol)];
          }
          // Going on as the symbol would: with the bank's NaN policy.
          seriesfilters::stream_block::Initialise(&made, header.ordinal, object, parameters,
                                                  header.parameterCount, header.nanPolicy);
          return 0;
        });
  });
  // The copy keeps the object where it suits the stream's address.
  if (status == 0) std::memcpy(stream, &made, sizeof made);
  return status;
}

int32_t SERIESFILTERS_CALL SeriesFilterBankSetStream(SeriesFilterBank* bank, int32_t symbol,
                                                     const SeriesFilterStream* stream) {
  return seriesfilters::Changing(bank, [&](const seriesfilters::BankHeader& checked) {
    return seriesfilters::WithBank<int32_t>(
        bank, checked,
        [&](const auto& view, const auto& header, auto fresh, auto lanes) -> int32_t {
          using One = decltype(fresh(view, 0));
          using Stream = seriesfilters::PipelineStream<One>;
          const auto streamHeader = seriesfilters::stream_block::HeaderOf(stream);
          if (symbol < 0 || symbol >= view.symbols || !streamHeader ||
              streamHeader->ordinal != header.ordinal ||
              streamHeader->parameterCount != header.parameterCount ||
              !seriesfilters::stream_block::FitsAt<Stream>(*streamHeader)) {
            return SERIESFILTERS_STREAM_BAD_STATE;
          }
          alignas(Stream) unsigned char storage[sizeof(Stream)];
          std::memcpy(storage,
                      seriesfilters::stream_block::Bytes(stream) + streamHeader->objectOffset,
                      sizeof storage);
          const Stream& object = *std::launder(reinterpret_cast<const Stream*>(storage));
          if (!object.Valid()) return SERIESFILTERS_STREAM_BAD_STATE;
          seriesfilters::SetSymbol<typename decltype(lanes)::type>(view, symbol, object);
          for (uint32_t k = 0; k < header.parameterCount; ++k) {
            view.parameters[seriesfilters::Slot(view, k, symbol)] = streamHeader->parameters[k];
          }
          return 0;
        });
  });
}

int32_t SERIESFILTERS_CALL SeriesFilterBankSetNanPolicy(SeriesFilterBank* bank, int32_t policy) {
  return seriesfilters::Changing(bank, [&](const seriesfilters::BankHeader& header) -> int32_t {
    const auto changed =
        seriesfilters::LayoutOf(header.ordinal, header.symbols, static_cast<uint32_t>(policy));
    if (policy < 0 || !changed) return SERIESFILTERS_BAD_ARGUMENT;
    std::memcpy(bank, &*changed, seriesfilters::kSequence);  // the claimed word stays
    return 0;
  });
}

int32_t SERIESFILTERS_CALL SeriesFilterBankNanPolicy(const SeriesFilterBank* bank) {
  return seriesfilters::Reading<int32_t>(bank, [bank]() -> int32_t {
    const auto header = seriesfilters::HeaderOf(bank);
    return header ? static_cast<int32_t>(header->nanPolicy) : SERIESFILTERS_STREAM_BAD_STATE;
  });
}

int64_t SERIESFILTERS_CALL SeriesFilterBankSavedBytes(const SeriesFilterBank* bank) {
  return seriesfilters::Reading<int64_t>(bank, [bank]() -> int64_t {
    const auto header = seriesfilters::HeaderOf(bank);
    return header ? seriesfilters::SavedBytes(*header) : SERIESFILTERS_STREAM_BAD_STATE;
  });
}

int64_t SERIESFILTERS_CALL SeriesFilterBankSave(const SeriesFilterBank* bank, uint8_t* bytes,
                                                int64_t size) {
  using namespace seriesfilters::stream_block;
  return seriesfilters::Reading<int64_t>(bank, [&]() -> int64_t {
    const auto header = seriesfilters::HeaderOf(bank);
    if (!header) return SERIESFILTERS_STREAM_BAD_STATE;
    const int64_t needed = seriesfilters::SavedBytes(*header);
    if (bytes == nullptr || size < needed) return SERIESFILTERS_SAVED_WRONG_SIZE;
    std::memcpy(bytes, seriesfilters::kSavedBankMagic, 8);
    PutWord(bytes + 8, SERIESFILTERS_VERSION);
    PutWord(bytes + 12, kPlatformLayout);
    PutWord(bytes + 16, header->ordinal);
    PutWord(bytes + 20, static_cast<uint32_t>(header->symbols));
    PutWord(bytes + 24, header->nanPolicy);
    const auto body =
        static_cast<std::size_t>(header->totalBytes - sizeof(seriesfilters::BankHeader));
    unsigned char* saved = bytes + seriesfilters::kSavedBankHeader;
    std::memcpy(saved,
                reinterpret_cast<const unsigned char*>(bank) + sizeof(seriesfilters::BankHeader),
                body);
    // The groups come first: each group's pipeline without its padding, and the bytes after it.
    seriesfilters::WithBank<int32_t>(
        bank, *header, [&](const auto& view, const auto&, auto, auto lanes) -> int32_t {
          using Lanes = typename decltype(lanes)::type;
          for (uint32_t g = 0; g < view.groups; ++g) {
            unsigned char* group = saved + static_cast<std::size_t>(g) * view.groupBytes;
            seriesfilters::ZeroPadding<Lanes>(group);
            std::memset(group + sizeof(Lanes), 0, view.groupBytes - sizeof(Lanes));
          }
          return 0;
        });
    const std::size_t checked = seriesfilters::kSavedBankHeader + body;
    PutWord(bytes + checked, Crc32(bytes, checked));
    return needed;
  });
}

int32_t SERIESFILTERS_CALL SeriesFilterBankRestore(SeriesFilterBank* bank, const uint8_t* bytes,
                                                   int64_t size) {
  const seriesfilters::DefaultFloatingPoint environment;  // the coefficients are made again
  return seriesfilters::Changing(bank, [&](const seriesfilters::BankHeader& header) {
    return seriesfilters::RestoreBank(bank, header, bytes, size);
  });
}

const char* SERIESFILTERS_CALL SeriesFilterBankStatusText(int32_t status) {
  switch (status) {
    case SERIESFILTERS_STREAM_BAD_STATE:
      return "the bank was not made by an initialiser of this library, or was changed since, or a "
             "symbol or array passed with it is not one it takes";
    case SERIESFILTERS_SAVED_WRONG_SIZE:
      return "the saved bank is not of the size that SeriesFilterBankSavedBytes gives for its "
             "bank, or the buffer for it is smaller";
    case SERIESFILTERS_SAVED_DAMAGED:
      return "the saved bank is damaged or was edited (its checksum or its contents do not "
             "match), or is not a saved bank";
    case SERIESFILTERS_SAVED_OTHER_VERSION:
      return "the saved bank was made by another version of the library";
    case SERIESFILTERS_SAVED_OTHER_PLATFORM:
      return "the saved bank was made on a platform whose memory layout differs";
    case SERIESFILTERS_SAVED_OTHER_FILTER:
      return "the saved bank is the state of another filter";
    case SERIESFILTERS_SAVED_OTHER_PARAMETERS:
      return "the saved bank is the state of the filter with other parameters, another number of "
             "symbols or another NaN policy";
    case SERIESFILTERS_BAD_ARGUMENT:
      return "an argument is outside what the bank function takes (a NaN policy)";
    case SERIESFILTERS_BANK_BUSY:
      return "the bank is in use by another call; a bank takes one call at a time";
  }
  return "";
}

}  // extern "C"
