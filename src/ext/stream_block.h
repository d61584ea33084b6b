// The streams' blocks, shared by the streams and the banks: the header a block starts with, the
// stream type of each export, and making and reading blocks. The block holds a header (a magic
// number that names this layout, the export's ordinal, its parameters' bits and where the stream's
// object starts) and the PipelineStream object itself, placed at the first offset after the
// header that suits its alignment. The block itself is only 4-byte aligned, so a copy at another
// address may put the object at the wrong alignment: it is moved into place before it is used.
//
// Any bytes are safe: the header is checked (magic, ordinal, an offset that keeps the object in
// the block), and the object's members are doubles, floats and integers, for which any bits are a
// value; a negative bar counter, which no update makes, is a bad state.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <type_traits>

#include "core/numeric.h"
#include "export_list.h"
#include "ext/stream.h"
#include "filters/filters.h"
#include "seriesfilters_stream.h"

namespace seriesfilters {
namespace stream_block {

// "SFS" and the layout's version: a block from another version is a bad state, not a filter.
constexpr uint32_t kStreamMagic = 0x53465304u;

struct StreamHeader {
  uint32_t magic;
  uint32_t ordinal;
  uint32_t objectOffset;
  uint32_t parameterCount;
  uint32_t parameters[catalogue::kMostParameters];  // the bits of each, as the initialiser got it
  uint32_t nanPolicy;  // SERIESFILTERS_NAN_SKIP: a NaN bar is a gap; any other value propagates
};

constexpr std::size_t kBlockBytes = sizeof(SeriesFilterStream);
static_assert(kBlockBytes == SERIESFILTERS_STREAM_BYTES);
static_assert(alignof(SeriesFilterStream) == 4);

// The offset at which an object of alignment `alignment` starts in the block at `block`.
inline std::size_t ObjectOffset(const void* block, std::size_t alignment) {
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(block) + sizeof(StreamHeader);
  return sizeof(StreamHeader) + (alignment - start % alignment) % alignment;
}

#define SERIESFILTERS_ANY_VALUE(Type, name) \
  Type {}
#define SERIESFILTERS_STREAM_TYPE(ordinal, Name, ...)                                        \
  using Name##Stream = PipelineStream<decltype(Name##Pipeline(                               \
      SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_ANY_VALUE, __VA_ARGS__)))>;                 \
  static_assert(std::is_trivially_copyable_v<Name##Stream>);                                 \
  static_assert(sizeof(StreamHeader) + alignof(Name##Stream) - alignof(SeriesFilterStream) + \
                        sizeof(Name##Stream) <=                                              \
                    kBlockBytes,                                                             \
                #Name "'s stream does not fit the block");
SERIESFILTERS_EXPORTS(SERIESFILTERS_STREAM_TYPE)
#undef SERIESFILTERS_STREAM_TYPE
#undef SERIESFILTERS_ANY_VALUE

inline unsigned char* Bytes(SeriesFilterStream* block) {
  return reinterpret_cast<unsigned char*>(block);
}
inline const unsigned char* Bytes(const SeriesFilterStream* block) {
  return reinterpret_cast<const unsigned char*>(block);
}

// A parameter's bits, as the header keeps them, and the parameter from its bits.
inline uint32_t ParameterBits(int32_t value) { return static_cast<uint32_t>(value); }
inline uint32_t ParameterBits(float value) { return BitCast<uint32_t>(value); }
template <class Type>
Type ParameterFromBits(uint32_t bits) {
  if constexpr (std::is_same_v<Type, float>) {
    return BitCast<float>(bits);
  } else {
    return static_cast<int32_t>(bits);
  }
}

// Makes the block a stream of the ordinal's filter in the state `stream`, with the bits of its
// `count` parameters and a NaN policy.
template <class S>
void Initialise(SeriesFilterStream* block, uint32_t ordinal, const S& stream,
                const uint32_t* parameters, uint32_t count,
                uint32_t nanPolicy = SERIESFILTERS_NAN_PROPAGATE) {
  std::memset(block, 0, sizeof *block);
  StreamHeader header{kStreamMagic, ordinal, static_cast<uint32_t>(ObjectOffset(block, alignof(S))),
                      count,        {},      nanPolicy};
  std::copy(parameters, parameters + count, header.parameters);
  std::memcpy(Bytes(block), &header, sizeof header);
  new (Bytes(block) + header.objectOffset) S(stream);
}

// The header of a block that an initialiser of this version made, or nothing.
template <class Block>
std::optional<StreamHeader> HeaderOf(Block* block) {
  if (block == nullptr) return std::nullopt;
  StreamHeader header;
  std::memcpy(&header, Bytes(block), sizeof header);
  if (header.magic != kStreamMagic) return std::nullopt;
  return header;
}

// Whether an object of type S at the header's offset lies within the block.
template <class S>
bool FitsAt(const StreamHeader& header) {
  return header.objectOffset >= sizeof(StreamHeader) &&
         header.objectOffset <= kBlockBytes - sizeof(S);
}

// Runs operation(stream, header) on the block's stream where it lies, first moving it to the offset
// that suits its alignment at this address (the bytes a trivially copyable type is made of give it
// life wherever they are copied to). A bad state for a block that no initialiser made.
template <class S, class Operation>
int32_t InPlace(SeriesFilterStream* block, StreamHeader header, Operation& operation) {
  if (!FitsAt<S>(header)) return SERIESFILTERS_STREAM_BAD_STATE;
  const std::size_t offset = ObjectOffset(block, alignof(S));
  if (offset != header.objectOffset) {
    std::memmove(Bytes(block) + offset, Bytes(block) + header.objectOffset, sizeof(S));
    header.objectOffset = static_cast<uint32_t>(offset);
    std::memcpy(Bytes(block), &header, sizeof header);
  }
  S& stream = *std::launder(reinterpret_cast<S*>(Bytes(block) + offset));
  if (!stream.Valid()) return SERIESFILTERS_STREAM_BAD_STATE;
  return operation(stream, header);
}

// Runs operation(stream, header) on a copy of the block's stream, leaving the block as it is.
template <class S, class Operation>
int32_t OnCopy(const SeriesFilterStream* block, const StreamHeader& header, Operation& operation) {
  if (!FitsAt<S>(header)) return SERIESFILTERS_STREAM_BAD_STATE;
  alignas(S) unsigned char storage[sizeof(S)];
  std::memcpy(storage, Bytes(block) + header.objectOffset, sizeof(S));
  S& stream = *std::launder(reinterpret_cast<S*>(storage));
  if (!stream.Valid()) return SERIESFILTERS_STREAM_BAD_STATE;
  return operation(stream, header);
}

// Runs operation(stream, header) on the block's stream, whatever its filter: in place for a block
// the caller lets change, on a copy for a constant one.
template <class Block, class Operation>
int32_t WithStream(Block* block, Operation&& operation) {
  const std::optional<StreamHeader> header = HeaderOf(block);
  if (!header) return SERIESFILTERS_STREAM_BAD_STATE;
  switch (header->ordinal) {
#define SERIESFILTERS_STREAM_CASE(number, Name, ...)           \
  case number:                                                 \
    if constexpr (std::is_const_v<Block>) {                    \
      return OnCopy<Name##Stream>(block, *header, operation);  \
    } else {                                                   \
      return InPlace<Name##Stream>(block, *header, operation); \
    }
    SERIESFILTERS_EXPORTS(SERIESFILTERS_STREAM_CASE)
#undef SERIESFILTERS_STREAM_CASE
  }
  return SERIESFILTERS_STREAM_BAD_STATE;
}

// ---- Shared by the saved forms of streams and banks ----

// What decides the object's layout: the alignments of the types its members are made of, the
// size of a pointer and the byte order.
constexpr uint32_t kPlatformLayout =
    static_cast<uint32_t>(alignof(double) | alignof(int64_t) << 4 | alignof(DoublePair) << 8 |
                          sizeof(void*) << 16) |
    (BitCast<uint32_t>(1.0f) == 0x3F800000u ? 0u : 1u) << 24;

// The CRC-32 of IEEE 802.3 (reflected, polynomial 0xEDB88320), a byte at a time from a table.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t byte = 0; byte < 256; ++byte) {
    uint32_t crc = byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    table[byte] = crc;
  }
  return table;
}();

inline uint32_t Crc32(const unsigned char* bytes, std::size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) crc = (crc >> 8) ^ kCrcTable[(crc ^ bytes[i]) & 0xFFu];
  return ~crc;
}

inline void PutWord(unsigned char* at, uint32_t word) {
  for (int k = 0; k < 4; ++k) at[k] = static_cast<unsigned char>(word >> (8 * k));
}
inline uint32_t GetWord(const unsigned char* at) {
  uint32_t word = 0;
  for (int k = 0; k < 4; ++k) word |= static_cast<uint32_t>(at[k]) << (8 * k);
  return word;
}

// What the first bytes of a saved form of `size` bytes say of its format, against this build's
// magic: SERIESFILTERS_RESTORED for this format; SERIESFILTERS_SAVED_OTHER_VERSION for the same
// name (the magic's first nameLength bytes) with another format version, where the form is intact
// (every version ends with the CRC-32 of the bytes before it), so that an older build's state says
// so; SERIESFILTERS_SAVED_DAMAGED for another name or a damaged form;
// SERIESFILTERS_SAVED_WRONG_SIZE where the bytes cannot hold a magic and a checksum.
inline int32_t SavedFormat(const unsigned char* saved, std::size_t size,
                           const unsigned char (&magic)[8], std::size_t nameLength) {
  if (saved == nullptr || size < sizeof magic + 4) return SERIESFILTERS_SAVED_WRONG_SIZE;
  if (std::memcmp(saved, magic, sizeof magic) == 0) return SERIESFILTERS_RESTORED;
  if (std::memcmp(saved, magic, nameLength) != 0) return SERIESFILTERS_SAVED_DAMAGED;
  return GetWord(saved + size - 4) == Crc32(saved, size - 4) ? SERIESFILTERS_SAVED_OTHER_VERSION
                                                             : SERIESFILTERS_SAVED_DAMAGED;
}

}  // namespace stream_block
}  // namespace seriesfilters
