// The banks of the companion library: the streams of many symbols of one filter in memory the
// caller owns, in groups of four lanes (ext/bank_kernel.h). The functions are made from the export
// list and must match the declarations in seriesfilters_bank.h, or this fails to compile.
//
// The bank's bytes: a header of 64 bytes (what it is, the filter, the layout's sizes, a CRC-32 of
// the rest of the header), the groups' pipelines, then per symbol its age (int64), its RMS window
// (double), scale (float), whether it has one (uint32) and its parameters' bits (uint32 each). This
// unit runs the ticks with the instruction set the library is built for (SSE2 on x86, NEON on
// ARM64); bank_avx2.cpp and bank_avx512.cpp with AVX2 and AVX-512.
#define SERIESFILTERS_LANES_ISA baseline

#include "ext/banks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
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
constexpr uint32_t kBankMagic = 0x53464201u;

// Stored at offset 0 of the caller's memory. The fields add up to 64 bytes with no padding
// (totalBytes lands on offset 32, checksum on offset 60), so two headers can be compared with
// memcmp and checksummed as raw bytes. A new field has to come out of reserved to keep that.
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
  uint32_t reserved[4];
  uint32_t checksum;  // of the bytes before it
};
// The groups start right after the header, so a header of exactly one alignment unit keeps the
// first group aligned as the bank is.
static_assert(sizeof(BankHeader) == SERIESFILTERS_BANK_ALIGNMENT);
// This is 60, the offset of the last field: the checksum can't cover itself.
constexpr std::size_t kChecksummed = offsetof(BankHeader, checksum);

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

// The layout of a bank of the ordinal's filter and `symbols` symbols; nothing where there is none.
std::optional<BankHeader> LayoutOf(uint32_t ordinal, int32_t symbols,
                                   uint32_t nanPolicy = SERIESFILTERS_NAN_PROPAGATE) {
  // The ordinal has to pass here before it indexes kFilters with ordinal - 1 below; ordinals count
  // from 1.
  if (symbols < 1 || GroupSize(ordinal) == 0) return std::nullopt;
  if (nanPolicy != SERIESFILTERS_NAN_PROPAGATE && nanPolicy != SERIESFILTERS_NAN_SKIP) {
    return std::nullopt;
  }
  // Value-initialised so that the reserved words are zero: they enter the checksum and the byte
  // comparison in HeaderOf, and the same inputs must give the same 64 bytes.
  BankHeader header{};
  header.magic = kBankMagic;
  header.ordinal = ordinal;
  header.symbols = symbols;
  // Rounds up to whole groups of four: 5 symbols give (5 + 3) / 4 = 2 groups, the second with one
  // lane in use. The sum is taken in 64 bits so that the largest int32 count doesn't overflow.
  header.groups =
      static_cast<uint32_t>((static_cast<int64_t>(symbols) + kBankLanes - 1) / kBankLanes);
  // Each group takes a whole number of alignment units, so group g starts aligned at g *
  // groupBytes. The bytes past the pipeline itself are filler.
  header.groupBytes = static_cast<uint32_t>(RoundUp(GroupSize(ordinal)));
  header.parameterCount = static_cast<uint32_t>(catalogue::kFilters[ordinal - 1].parameterCount);
  header.version = SERIESFILTERS_VERSION;
  header.layout = kPlatformLayout;
  header.nanPolicy = nanPolicy;
  // The bytes of one symbol outside the groups: 8 + 8 + 4 + 4 = 24 plus 4 for each parameter, so
  // 32 for a filter with two.
  const uint64_t perSymbol = sizeof(int64_t) + sizeof(RmsScale<>) + sizeof(float) +
                             sizeof(uint32_t) + sizeof(uint32_t) * header.parameterCount;
  // For 5 symbols, two parameters and groups of 256 bytes: 64 + 2 * 256 + 5 * 32 = 736, rounded up
  // to 768. The factors are widened first so that the products are taken in 64 bits.
  header.totalBytes = RoundUp(sizeof(BankHeader) + uint64_t{header.groups} * header.groupBytes +
                              perSymbol * static_cast<uint64_t>(symbols));
  // Sizes are given to callers as int64_t, so a larger total has no layout.
  if (header.totalBytes > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    return std::nullopt;
  }
  // Has to come last: any field set after it would make HeaderOf refuse the bank.
  header.checksum = Crc32(reinterpret_cast<const unsigned char*>(&header), kChecksummed);
  return header;
}

// Carries the constness of the bank over to its bytes.
template <class Bank>
auto BytesOf(Bank* bank) {
  using Byte = std::conditional_t<std::is_const_v<Bank>, const unsigned char, unsigned char>;
  return reinterpret_cast<Byte*>(bank);
}

// The bank's header, once checked: made by an initialiser of this build, and unchanged since.
std::optional<BankHeader> HeaderOf(const SeriesFilterBank* bank) {
  // Alignment is checked before anything is read, since ViewOf later forms typed pointers into
  // this memory.
  if (bank == nullptr ||
      reinterpret_cast<std::uintptr_t>(bank) % SERIESFILTERS_BANK_ALIGNMENT != 0) {
    return std::nullopt;
  }
  // The checks run on a copy, which is also what callers get, so they use the values that were
  // checked.
  BankHeader header;
  std::memcpy(&header, bank, sizeof header);
  // The checksum covers the header alone. The groups and the symbols' arrays change with the
  // state, and nothing has to be summed again when they do.
  if (header.magic != kBankMagic ||
      header.checksum != Crc32(reinterpret_cast<const unsigned char*>(&header), kChecksummed)) {
    return std::nullopt;
  }
  // The ordinal, symbol count and policy determine every other field, so the layout is computed
  // again from those three and compared whole. This refuses a bank whose version, platform layout
  // or group size differs from this build's, and so makes the sizes in the header fit for pointer
  // arithmetic.
  const std::optional<BankHeader> expected =
      LayoutOf(header.ordinal, header.symbols, header.nanPolicy);
  if (!expected || std::memcmp(&*expected, &header, sizeof header) != 0) return std::nullopt;
  return header;
}

// Gives typed pointers into the bank's own memory; the view owns nothing and lasts no longer than
// the bank. The constness is cast away because reading and writing calls share the type, so a
// function that took a const bank must not write through it.
BankView ViewOf(const SeriesFilterBank* bank, const BankHeader& header) {
  unsigned char* bytes = const_cast<unsigned char*>(BytesOf(bank));
  const auto symbols = static_cast<std::size_t>(header.symbols);
  BankView view{};
  view.symbols = header.symbols;
  view.groups = header.groups;
  view.groupBytes = header.groupBytes;
  view.skipNaN = header.nanPolicy == SERIESFILTERS_NAN_SKIP;
  view.groupData = bytes + sizeof(BankHeader);
  // The arrays run from the widest type to the narrowest, so none needs padding before it. With 5
  // symbols and 2 groups of 256 bytes, the ages start at 64 + 512 = 576, the windows at 616, the
  // scales at 656, the flags at 676 and the parameters at 696. LayoutOf must count the same
  // arrays.
  unsigned char* at = view.groupData + std::size_t{header.groups} * header.groupBytes;
  view.ages = reinterpret_cast<int64_t*>(at);
  at += sizeof(int64_t) * symbols;
  view.windows = reinterpret_cast<RmsScale<>*>(at);
  at += sizeof(RmsScale<>) * symbols;
  view.scales = reinterpret_cast<float*>(at);
  at += sizeof(float) * symbols;
  view.scaled = reinterpret_cast<uint32_t*>(at);
  at += sizeof(uint32_t) * symbols;
  view.parameters = reinterpret_cast<uint32_t*>(at);
  return view;
}

// The group pipeline of a symbol, brought into an object of its own and written back.
template <class Lanes>
Lanes LoadGroup(const BankView& view, int32_t symbol) {
  // Symbol 6 is in group 6 / 4 = 1, lane 6 % 4 = 2. The result is a copy, so a change to it
  // reaches the bank only through StoreGroup.
  alignas(Lanes) unsigned char storage[sizeof(Lanes)];
  std::memcpy(storage,
              view.groupData + static_cast<std::size_t>(symbol / kBankLanes) * view.groupBytes,
              sizeof storage);
  return *std::launder(reinterpret_cast<Lanes*>(storage));
}
// Writes the whole pipeline, all four lanes, so `lanes` has to come from LoadGroup of the same
// group or the neighbours lose their state. The filler up to groupBytes isn't touched.
template <class Lanes>
void StoreGroup(const BankView& view, int32_t symbol, const Lanes& lanes) {
  std::memcpy(view.groupData + static_cast<std::size_t>(symbol / kBankLanes) * view.groupBytes,
              &lanes, sizeof lanes);
}

// A parameter from its bits, as the initialisers took it.
template <class Type>
Type FromBits(uint32_t bits) {
  // Parameters are kept as raw 32-bit words whatever their type: 0x3F800000 is 1.0f for a float
  // parameter but 1065353216 for an integer one.
  if constexpr (std::is_same_v<Type, float>) {
    return BitCast<float>(bits);
  } else {
    return static_cast<int32_t>(bits);
  }
}

// Where parameter k of a symbol is kept.
std::size_t Slot(const BankView& view, std::size_t k, int32_t symbol) {
  // All symbols' values of parameter 0 come first, then those of parameter 1: with 5 symbols,
  // parameter 1 of symbol 2 is at 1 * 5 + 2 = 7. The initialisers copy the caller's arrays in this
  // order.
  return k * static_cast<std::size_t>(view.symbols) + static_cast<std::size_t>(symbol);
}

// The symbol's pipeline over one series as its parameters make it, fresh. The braces take the
// parameters from left to right.
#define SERIESFILTERS_PARAMETER_OF(Type, name) FromBits<Type>(next())
// Each next() advances k, so the order of evaluation decides which parameter gets which value.
// Ordinary function arguments have no fixed order, hence the tuple first and std::apply after it.
// The parameters must already be in the bank when this runs.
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
// the symbol's pipeline over one series and lanes is a std::type_identity of the group's pipeline;
// a bad state for a bank no initialiser made.
template <class Result, class Operation>
Result WithBank(const SeriesFilterBank* bank, Operation&& operation) {
  // Turns the ordinal in the header into types: the operation is a generic lambda, compiled once
  // for each export, so its body must compile for every filter. Lanes travels as a type_identity
  // so that no group has to be made just to name its type.
  const std::optional<BankHeader> header = HeaderOf(bank);
  if (!header) return SERIESFILTERS_STREAM_BAD_STATE;
  const BankView view = ViewOf(bank, *header);
  switch (header->ordinal) {
#define SERIESFILTERS_BANK_CASE(number, Name, ...) \
  case number:                                     \
    return operation(view, *header, Fresh##Name, std::type_identity<Name##Lanes>{});
    SERIESFILTERS_EXPORTS(SERIESFILTERS_BANK_CASE)
#undef SERIESFILTERS_BANK_CASE
  }
  // HeaderOf lets through only ordinals GroupSize knows, and both switches are made from the same
  // list, so a checked bank takes one of the cases above.
  return SERIESFILTERS_STREAM_BAD_STATE;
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

// Shared by update and peek, which differ only in `commit`. The bank is const here for the sake of
// peek; update reaches its state through the view.
int32_t Tick(const SeriesFilterBank* bank, const float* bars, const uint8_t* present, float* values,
             uint8_t* written, bool commit) {
  const std::optional<BankHeader> header = HeaderOf(bank);
  if (!header || bars == nullptr || values == nullptr) return SERIESFILTERS_STREAM_BAD_STATE;
  const BankKernels& kernels = ActiveBankKernels();
  // The tables hold one entry per export, from ordinal 1 on. HeaderOf has already refused ordinals
  // outside the list, so the index is in range.
  return kernels.tick[header->ordinal - 1](ViewOf(bank, *header),
                                           BankTick{bars, present, values, written}, commit);
}

// ---- Saved banks ----
//
// The saved form, every number little-endian: "SFBANK01", the library's version, the platform's
// layout, the ordinal, the symbols, the NaN policy, the bank's bytes after its header (the groups,
// the symbols' counters and parameters), and a CRC-32 of all that.
constexpr unsigned char kSavedBankMagic[8] = {'S', 'F', 'B', 'A', 'N', 'K', '0', '1'};
// 8 bytes of magic and five 4-byte words: 8 + 5 * 4 = 28.
constexpr std::size_t kSavedBankHeader = 28;

// The bank's own header is left out and the 4 bytes of the CRC are added: a bank of 768 bytes
// saves as 28 + 704 + 4 = 736.
int64_t SavedBytes(const BankHeader& header) {
  return static_cast<int64_t>(kSavedBankHeader + header.totalBytes - sizeof(BankHeader) + 4);
}

}  // namespace

const BankKernels kBaselineBankKernels = kBankKernelsOfThisUnit;

}  // namespace seriesfilters

extern "C" {

// The initialisers take one array per parameter, each with an element for every symbol.
#define SERIESFILTERS_ARRAY(Type, name) const Type* name##s
// Float and integer arrays alike are treated as 32-bit words, so one loop can copy them all;
// FromBits undoes this.
#define SERIESFILTERS_KEEP(Type, name) reinterpret_cast<const uint32_t*>(name##s)
// Every argument is checked before the first write, so a refused call leaves the memory as it was.
// Then the order matters: zero everything, so that filler and unused lanes have fixed bytes, write
// the header, copy the parameters, and only then make the symbols' pipelines from them. A new bank
// has the propagate policy, the default of LayoutOf.
#define SERIESFILTERS_DEFINE_BANK(ordinal, Name, ...)                                           \
  int64_t SERIESFILTERS_CALL Name##BankBytes(int32_t symbols) {                                 \
    const auto layout = seriesfilters::LayoutOf(ordinal, symbols);                              \
    return layout ? static_cast<int64_t>(layout->totalBytes) : SERIESFILTERS_STREAM_BAD_STATE;  \
  }                                                                                             \
  int32_t SERIESFILTERS_CALL Name##BankInit(                                                    \
      SeriesFilterBank* bank, int32_t symbols,                                                  \
      SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_ARRAY, __VA_ARGS__)) {                         \
    const seriesfilters::DefaultFloatingPoint environment;                                      \
    const auto layout = seriesfilters::LayoutOf(ordinal, symbols);                              \
    const uint32_t* arrays[] = {SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_KEEP, __VA_ARGS__)}; \
    if (!layout || bank == nullptr ||                                                           \
        reinterpret_cast<std::uintptr_t>(bank) % SERIESFILTERS_BANK_ALIGNMENT != 0 ||           \
        std::find(std::begin(arrays), std::end(arrays), nullptr) != std::end(arrays)) {         \
      return SERIESFILTERS_STREAM_BAD_STATE;                                                    \
    }                                                                                           \
    std::memset(bank, 0, layout->totalBytes);                                                   \
    std::memcpy(bank, &*layout, sizeof *layout);                                                \
    const seriesfilters::BankView view = seriesfilters::ViewOf(bank, *layout);                  \
    for (std::size_t k = 0; k < std::size(arrays); ++k) {                                       \
      std::memcpy(view.parameters + k * std::size_t(symbols), arrays[k],                        \
                  sizeof(uint32_t) * std::size_t(symbols));                                     \
    }                                                                                           \
    seriesfilters::InitialiseSymbols<seriesfilters::Name##Lanes>(view,                          \
                                                                 seriesfilters::Fresh##Name);   \
    return 0;                                                                                   \
  }
SERIESFILTERS_EXPORTS(SERIESFILTERS_DEFINE_BANK)
#undef SERIESFILTERS_DEFINE_BANK
#undef SERIESFILTERS_KEEP
#undef SERIESFILTERS_ARRAY

int32_t SERIESFILTERS_CALL SeriesFilterBankSymbols(const SeriesFilterBank* bank) {
  const auto header = seriesfilters::HeaderOf(bank);
  return header ? header->symbols : SERIESFILTERS_STREAM_BAD_STATE;
}

// Advances the symbols' streams and writes their values: the tick with `commit` set.
int32_t SERIESFILTERS_CALL SeriesFilterBankUpdate(SeriesFilterBank* bank, const float* bars,
                                                  const uint8_t* present, float* values,
                                                  uint8_t* written) {
  const seriesfilters::DefaultFloatingPoint environment;
  return seriesfilters::Tick(bank, bars, present, values, written, true);
}

// The same tick with `commit` off, for the values these bars would give.
int32_t SERIESFILTERS_CALL SeriesFilterBankPeek(const SeriesFilterBank* bank, const float* bars,
                                                const uint8_t* present, float* values,
                                                uint8_t* written) {
  const seriesfilters::DefaultFloatingPoint environment;
  return seriesfilters::Tick(bank, bars, present, values, written, false);
}

// Makes the symbol's pipeline again from the parameters kept in the bank and puts its counters
// back to those of a new stream. The other symbols of its group keep their state.
int32_t SERIESFILTERS_CALL SeriesFilterBankReset(SeriesFilterBank* bank, int32_t symbol) {
  const seriesfilters::DefaultFloatingPoint environment;
  return seriesfilters::WithBank<int32_t>(
      bank, [symbol](const auto& view, const auto&, auto fresh, auto lanes) -> int32_t {
        if (symbol < 0 || symbol >= view.symbols) return SERIESFILTERS_STREAM_BAD_STATE;
        seriesfilters::SetSymbol<typename decltype(lanes)::type>(
            view, symbol, seriesfilters::PipelineStream(fresh(view, symbol)));
        return 0;
      });
}

int64_t SERIESFILTERS_CALL SeriesFilterBankBars(const SeriesFilterBank* bank, int32_t symbol) {
  return seriesfilters::WithBank<int64_t>(
      bank, [symbol](const auto& view, const auto&, auto, auto) -> int64_t {
        return seriesfilters::ValidSymbol(view, symbol) ? view.ages[symbol]
                                                        : SERIESFILTERS_STREAM_BAD_STATE;
      });
}

int32_t SERIESFILTERS_CALL SeriesFilterBankGetStream(const SeriesFilterBank* bank, int32_t symbol,
                                                     SeriesFilterStream* stream) {
  return seriesfilters::WithBank<int32_t>(
      bank, [&](const auto& view, const auto& header, auto fresh, auto lanes) -> int32_t {
        if (stream == nullptr || !seriesfilters::ValidSymbol(view, symbol)) {
          return SERIESFILTERS_STREAM_BAD_STATE;
        }
        // A copy of the symbol's state, so the stream and the bank go separate ways from here.
        const auto object = seriesfilters::SymbolStream<typename decltype(lanes)::type>(
            view, symbol, fresh(view, symbol));
        // Collects the symbol's parameters, which lie view.symbols words apart in the bank, into
        // one run; the unused places stay zero.
        uint32_t parameters[seriesfilters::catalogue::kMostParameters] = {};
        for (uint32_t k = 0; k < header.parameterCount; ++k) {
          parameters[k] = view.parameters[seriesfilters::Slot(view, k, symbol)];
        }
        // Going on as the symbol would: with the bank's NaN policy.
        seriesfilters::stream_block::Initialise(stream, header.ordinal, object, parameters,
                                                header.parameterCount, header.nanPolicy);
        return 0;
      });
}

int32_t SERIESFILTERS_CALL SeriesFilterBankSetStream(SeriesFilterBank* bank, int32_t symbol,
                                                     const SeriesFilterStream* stream) {
  return seriesfilters::WithBank<int32_t>(
      bank, [&](const auto& view, const auto& header, auto fresh, auto lanes) -> int32_t {
        using One = decltype(fresh(view, 0));
        using Stream = seriesfilters::PipelineStream<One>;
        const auto streamHeader = seriesfilters::stream_block::HeaderOf(stream);
        // The stream must be of the same filter, but its parameter values may differ from the
        // symbol's, since they are taken over below. FitsAt has to hold before the object's bytes
        // are copied out. The stream's NaN policy isn't compared: the symbol goes on under the
        // bank's.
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
        // The last check before the bank is written, so a refused stream leaves the symbol
        // unchanged.
        if (!object.Valid()) return SERIESFILTERS_STREAM_BAD_STATE;
        seriesfilters::SetSymbol<typename decltype(lanes)::type>(view, symbol, object);
        // The parameters have to follow the state: a later reset makes the pipeline from them, and
        // a restore compares them.
        for (uint32_t k = 0; k < header.parameterCount; ++k) {
          view.parameters[seriesfilters::Slot(view, k, symbol)] = streamHeader->parameters[k];
        }
        return 0;
      });
}

int32_t SERIESFILTERS_CALL SeriesFilterBankSetNanPolicy(SeriesFilterBank* bank, int32_t policy) {
  auto header = seriesfilters::HeaderOf(bank);
  if (!header) return SERIESFILTERS_STREAM_BAD_STATE;
  // The policy has no part in the sizes, so the new header fits the same bytes and the symbols
  // keep their state. Making the whole header again also renews its checksum.
  const auto changed =
      seriesfilters::LayoutOf(header->ordinal, header->symbols, static_cast<uint32_t>(policy));
  // A bad policy on a good bank has its own error, apart from the bad state above.
  if (policy < 0 || !changed) return SERIESFILTERS_BAD_ARGUMENT;
  std::memcpy(bank, &*changed, sizeof *changed);
  return 0;
}

int32_t SERIESFILTERS_CALL SeriesFilterBankNanPolicy(const SeriesFilterBank* bank) {
  const auto header = seriesfilters::HeaderOf(bank);
  return header ? static_cast<int32_t>(header->nanPolicy) : SERIESFILTERS_STREAM_BAD_STATE;
}

int64_t SERIESFILTERS_CALL SeriesFilterBankSavedBytes(const SeriesFilterBank* bank) {
  const auto header = seriesfilters::HeaderOf(bank);
  return header ? seriesfilters::SavedBytes(*header) : SERIESFILTERS_STREAM_BAD_STATE;
}

int64_t SERIESFILTERS_CALL SeriesFilterBankSave(const SeriesFilterBank* bank, uint8_t* bytes,
                                                int64_t size) {
  using namespace seriesfilters::stream_block;
  const auto header = seriesfilters::HeaderOf(bank);
  if (!header) return SERIESFILTERS_STREAM_BAD_STATE;
  const int64_t needed = seriesfilters::SavedBytes(*header);
  // A larger buffer is accepted; the return value tells how many of its bytes are the saved form.
  if (bytes == nullptr || size < needed) return SERIESFILTERS_SAVED_WRONG_SIZE;
  std::memcpy(bytes, seriesfilters::kSavedBankMagic, 8);
  PutWord(bytes + 8, SERIESFILTERS_VERSION);
  PutWord(bytes + 12, kPlatformLayout);
  PutWord(bytes + 16, header->ordinal);
  PutWord(bytes + 20, static_cast<uint32_t>(header->symbols));
  PutWord(bytes + 24, header->nanPolicy);
  const std::size_t body = header->totalBytes - sizeof(seriesfilters::BankHeader);
  unsigned char* saved = bytes + seriesfilters::kSavedBankHeader;
  // The body is copied as it lies in memory, which is why the platform's layout is saved with it.
  // The padding is then cleared in the copy, and the bank itself stays unchanged.
  std::memcpy(saved,
              reinterpret_cast<const unsigned char*>(bank) + sizeof(seriesfilters::BankHeader),
              body);
  // The groups come first: each group's pipeline without its padding, and the bytes after it.
  seriesfilters::WithBank<int32_t>(
      bank, [&](const auto& view, const auto&, auto, auto lanes) -> int32_t {
        using Lanes = typename decltype(lanes)::type;
        // Padding bytes have no defined value, so without this two banks in the same state could
        // give different saved bytes and a different CRC. Group g of the copy is at g * groupBytes
        // because the body starts with the groups.
        for (uint32_t g = 0; g < view.groups; ++g) {
          unsigned char* group = saved + static_cast<std::size_t>(g) * view.groupBytes;
          seriesfilters::ZeroPadding<Lanes>(group);
          std::memset(group + sizeof(Lanes), 0, view.groupBytes - sizeof(Lanes));
        }
        return 0;
      });
  // The CRC follows the body and covers everything before it, the magic and the five words
  // included.
  const std::size_t checked = seriesfilters::kSavedBankHeader + body;
  PutWord(bytes + checked, Crc32(bytes, checked));
  return needed;
}

int32_t SERIESFILTERS_CALL SeriesFilterBankRestore(SeriesFilterBank* bank, const uint8_t* bytes,
                                                   int64_t size) {
  using namespace seriesfilters::stream_block;
  // The target must already be a bank made with the same filter, symbols, parameters and policy; a
  // saved form carries the state into it and doesn't make a bank.
  const auto header = seriesfilters::HeaderOf(bank);
  if (!header) return SERIESFILTERS_STREAM_BAD_STATE;
  const int64_t needed = seriesfilters::SavedBytes(*header);
  // At least 28 + 4 = 32 bytes, so that the fixed words and the CRC can be read. The exact size is
  // compared further down, after the checks with more specific answers.
  if (bytes == nullptr || size < static_cast<int64_t>(seriesfilters::kSavedBankHeader) + 4) {
    return SERIESFILTERS_SAVED_WRONG_SIZE;
  }
  // The CRC is looked for in the last 4 bytes of `size`, so the caller has to pass the length that
  // saving returned and not that of a larger buffer.
  const auto checked = static_cast<std::size_t>(size - 4);
  // Damage is ruled out first, since the words compared below mean nothing in damaged bytes.
  if (GetWord(bytes + checked) != Crc32(bytes, checked) ||
      std::memcmp(bytes, seriesfilters::kSavedBankMagic, 8) != 0) {
    return SERIESFILTERS_SAVED_DAMAGED;
  }
  if (GetWord(bytes + 8) != SERIESFILTERS_VERSION) return SERIESFILTERS_SAVED_OTHER_VERSION;
  if (GetWord(bytes + 12) != kPlatformLayout) return SERIESFILTERS_SAVED_OTHER_PLATFORM;
  if (GetWord(bytes + 16) != header->ordinal) return SERIESFILTERS_SAVED_OTHER_FILTER;
  // Once size equals needed, the body has exactly this bank's length, and the reads and the copy
  // below stay inside it.
  if (GetWord(bytes + 20) != static_cast<uint32_t>(header->symbols) || size != needed ||
      GetWord(bytes + 24) != header->nanPolicy) {
    return SERIESFILTERS_SAVED_OTHER_PARAMETERS;  // another number of symbols, or policy
  }
  const seriesfilters::BankView view = seriesfilters::ViewOf(bank, *header);
  const unsigned char* body = bytes + seriesfilters::kSavedBankHeader;
  // The offset within the saved body, which starts where the bank's header ends. For the bank of 5
  // symbols with parameters at 696 it is 696 - 64 = 632.
  const std::size_t parametersAt = static_cast<std::size_t>(
      reinterpret_cast<unsigned char*>(view.parameters) - reinterpret_cast<unsigned char*>(bank) -
      sizeof(seriesfilters::BankHeader));
  const std::size_t parameterBytes =
      sizeof(uint32_t) * header->parameterCount * static_cast<std::size_t>(header->symbols);
  // Compared bit for bit, so 0.0f and -0.0f count as different parameters, and a NaN matches one
  // with the same bits.
  if (std::memcmp(body + parametersAt, view.parameters, parameterBytes) != 0) {
    return SERIESFILTERS_SAVED_OTHER_PARAMETERS;
  }
  const std::size_t agesAt = static_cast<std::size_t>(reinterpret_cast<unsigned char*>(view.ages) -
                                                      reinterpret_cast<unsigned char*>(bank) -
                                                      sizeof(seriesfilters::BankHeader));
  // All ages are checked before the copy, so a refused restore leaves the bank as it was. They are
  // read with memcpy because the caller's bytes needn't be aligned for int64_t.
  for (int32_t s = 0; s < header->symbols; ++s) {
    int64_t age;
    std::memcpy(&age, body + agesAt + sizeof(int64_t) * std::size_t(s), sizeof age);
    if (age < 0) return SERIESFILTERS_SAVED_DAMAGED;  // a state no update makes
  }
  // Replaces the groups, counters and parameters in one copy. The bank's header stays, as its
  // fields have been matched above.
  std::memcpy(reinterpret_cast<unsigned char*>(bank) + sizeof(seriesfilters::BankHeader), body,
              header->totalBytes - sizeof(seriesfilters::BankHeader));
  return SERIESFILTERS_RESTORED;
}

}  // extern "C"
