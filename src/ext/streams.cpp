// The streaming functions of the companion library: each export's pipeline kept in a
// caller-owned SeriesFilterStream between calls. The initialisers are made from the export list
// and must match the declarations in seriesfilters_stream.h, or this fails to compile.
//
// The block holds a header (a magic number that names this layout, the export's ordinal, its
// parameters' bits and where the stream's object starts) and the PipelineStream object itself,
// placed at the first offset after the header that suits its alignment. An update works on the
// object where it lies. The block itself is only 4-byte aligned, so a copy at another address may
// put the object at the wrong alignment: the next update then moves it into place first.
//
// Any bytes are safe: the header is checked (magic, ordinal, an offset that keeps the object in
// the block), and the object's members are doubles, floats and integers, for which any bits are a
// value; a negative bar counter, which no update makes, is a bad state.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <optional>
#include <type_traits>

#include "core/floating_point_environment.h"
#include "core/numeric.h"
#include "export_list.h"
#include "ext/stream.h"
#include "filters/filters.h"
#include "seriesfilters_ext.h"

namespace seriesfilters {
namespace {

// "SFS" and the layout's version: a block from another version is a bad state, not a filter.
constexpr uint32_t kStreamMagic = 0x53465303u;

struct StreamHeader {
  uint32_t magic;
  uint32_t ordinal;
  uint32_t objectOffset;
  uint32_t parameterCount;
  uint32_t parameters[catalogue::kMostParameters];  // the bits of each, as the initialiser got it
};

constexpr std::size_t kBlockBytes = sizeof(SeriesFilterStream);
static_assert(kBlockBytes == SERIESFILTERS_STREAM_BYTES);
static_assert(alignof(SeriesFilterStream) == 4);

// The offset at which an object of alignment `alignment` starts in the block at `block`.
std::size_t ObjectOffset(const void* block, std::size_t alignment) {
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

unsigned char* Bytes(SeriesFilterStream* block) { return reinterpret_cast<unsigned char*>(block); }
const unsigned char* Bytes(const SeriesFilterStream* block) {
  return reinterpret_cast<const unsigned char*>(block);
}

// A parameter's bits, as the header keeps them.
uint32_t ParameterBits(int32_t value) { return static_cast<uint32_t>(value); }
uint32_t ParameterBits(float value) { return BitCast<uint32_t>(value); }

template <class S>
void Initialise(SeriesFilterStream* block, uint32_t ordinal, const S& stream,
                std::initializer_list<uint32_t> parameters) {
  std::memset(block, 0, sizeof *block);
  StreamHeader header{kStreamMagic,
                      ordinal,
                      static_cast<uint32_t>(ObjectOffset(block, alignof(S))),
                      static_cast<uint32_t>(parameters.size()),
                      {}};
  std::copy(parameters.begin(), parameters.end(), header.parameters);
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

// Runs operation(stream) on the block's stream where it lies, first moving it to the offset that
// suits its alignment at this address (the bytes a trivially copyable type is made of give it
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
  return operation(stream);
}

// Runs operation(stream) on a copy of the block's stream, leaving the block as it is.
template <class S, class Operation>
int32_t OnCopy(const SeriesFilterStream* block, const StreamHeader& header, Operation& operation) {
  if (!FitsAt<S>(header)) return SERIESFILTERS_STREAM_BAD_STATE;
  alignas(S) unsigned char storage[sizeof(S)];
  std::memcpy(storage, Bytes(block) + header.objectOffset, sizeof(S));
  S& stream = *std::launder(reinterpret_cast<S*>(storage));
  if (!stream.Valid()) return SERIESFILTERS_STREAM_BAD_STATE;
  return operation(stream);
}

// Runs the operation on the block's stream, whatever its filter: in place for a block the caller
// lets change, on a copy for a constant one.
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

int32_t Deliver(const std::optional<float>& value, float* y) {
  if (!value) return SERIESFILTERS_STREAM_UNWRITTEN;
  if (y != nullptr) *y = *value;
  return SERIESFILTERS_STREAM_WRITTEN;
}

// ---- Saved streams ----
//
// The saved form, every number little-endian:
//   0  "SFSAVED1"          8  the library's version   12  the platform's layout
//   16 the ordinal          20 the parameter count      24 four parameters' bits
//   40 the object's size    44 the object's bytes (256, zero after the object)
//   300 CRC-32 (IEEE 802.3) of bytes 0 to 299
constexpr unsigned char kSavedMagic[8] = {'S', 'F', 'S', 'A', 'V', 'E', 'D', '1'};
constexpr std::size_t kSavedObject = 44;
constexpr std::size_t kSavedChecksum = 300;
static_assert(kSavedChecksum + 4 == SERIESFILTERS_SAVED_STREAM_BYTES);
static_assert(kSavedChecksum - kSavedObject == kBlockBytes);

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

uint32_t Crc32(const unsigned char* bytes, std::size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) crc = (crc >> 8) ^ kCrcTable[(crc ^ bytes[i]) & 0xFFu];
  return ~crc;
}

void PutWord(unsigned char* at, uint32_t word) {
  for (int k = 0; k < 4; ++k) at[k] = static_cast<unsigned char>(word >> (8 * k));
}
uint32_t GetWord(const unsigned char* at) {
  uint32_t word = 0;
  for (int k = 0; k < 4; ++k) word |= static_cast<uint32_t>(at[k]) << (8 * k);
  return word;
}

// The object's size for the ordinal; 0 for none.
std::size_t ObjectSize(uint32_t ordinal) {
  switch (ordinal) {
#define SERIESFILTERS_SIZE_CASE(number, Name, ...) \
  case number:                                     \
    return sizeof(Name##Stream);
    SERIESFILTERS_EXPORTS(SERIESFILTERS_SIZE_CASE)
#undef SERIESFILTERS_SIZE_CASE
  }
  return 0;
}

int32_t Save(const SeriesFilterStream* block, unsigned char* saved) {
  const std::optional<StreamHeader> header = HeaderOf(block);
  if (!header || ObjectSize(header->ordinal) == 0 ||
      header->parameterCount !=
          static_cast<uint32_t>(catalogue::kFilters[header->ordinal - 1].parameterCount)) {
    return SERIESFILTERS_STREAM_BAD_STATE;
  }
  unsigned char object[kBlockBytes] = {};
  const int32_t status = WithStream(block, [&](auto& stream) {
    std::memcpy(object, &stream, sizeof stream);
    return 0;
  });
  if (status != 0) return status;
  std::memcpy(saved, kSavedMagic, sizeof kSavedMagic);
  PutWord(saved + 8, SERIESFILTERS_VERSION);
  PutWord(saved + 12, kPlatformLayout);
  PutWord(saved + 16, header->ordinal);
  PutWord(saved + 20, header->parameterCount);
  for (uint32_t k = 0; k < catalogue::kMostParameters; ++k) {
    PutWord(saved + 24 + 4 * k, k < header->parameterCount ? header->parameters[k] : 0);
  }
  PutWord(saved + 40, static_cast<uint32_t>(ObjectSize(header->ordinal)));
  std::memcpy(saved + kSavedObject, object, kBlockBytes);
  PutWord(saved + kSavedChecksum, Crc32(saved, kSavedChecksum));
  return SERIESFILTERS_SAVED_STREAM_BYTES;
}

// Gives the block, whose stream is an S, the saved object, once checked.
template <class S>
int32_t RestoreAs(SeriesFilterStream* block, const StreamHeader& header,
                  const unsigned char* saved) {
  if (GetWord(saved + 40) != sizeof(S)) return SERIESFILTERS_SAVED_DAMAGED;
  alignas(S) unsigned char storage[sizeof(S)];
  std::memcpy(storage, saved + kSavedObject, sizeof(S));
  // Only a state that updates can reach.
  if (!std::launder(reinterpret_cast<S*>(storage))->Valid()) return SERIESFILTERS_SAVED_DAMAGED;
  StreamHeader placed = header;
  placed.objectOffset = static_cast<uint32_t>(ObjectOffset(block, alignof(S)));
  std::memcpy(Bytes(block), &placed, sizeof placed);
  std::memcpy(Bytes(block) + placed.objectOffset, storage, sizeof(S));
  return SERIESFILTERS_RESTORED;
}

int32_t Restore(SeriesFilterStream* block, const unsigned char* saved, int32_t size) {
  const std::optional<StreamHeader> header = HeaderOf(block);
  if (!header || ObjectSize(header->ordinal) == 0 ||
      header->parameterCount !=
          static_cast<uint32_t>(catalogue::kFilters[header->ordinal - 1].parameterCount)) {
    return SERIESFILTERS_STREAM_BAD_STATE;
  }
  if (saved == nullptr || size != SERIESFILTERS_SAVED_STREAM_BYTES) {
    return SERIESFILTERS_SAVED_WRONG_SIZE;
  }
  if (GetWord(saved + kSavedChecksum) != Crc32(saved, kSavedChecksum) ||
      std::memcmp(saved, kSavedMagic, sizeof kSavedMagic) != 0) {
    return SERIESFILTERS_SAVED_DAMAGED;
  }
  if (GetWord(saved + 8) != SERIESFILTERS_VERSION) return SERIESFILTERS_SAVED_OTHER_VERSION;
  if (GetWord(saved + 12) != kPlatformLayout) return SERIESFILTERS_SAVED_OTHER_PLATFORM;
  if (GetWord(saved + 16) != header->ordinal) return SERIESFILTERS_SAVED_OTHER_FILTER;
  if (GetWord(saved + 20) != header->parameterCount) return SERIESFILTERS_SAVED_DAMAGED;
  for (uint32_t k = 0; k < header->parameterCount; ++k) {
    if (GetWord(saved + 24 + 4 * k) != header->parameters[k]) {
      return SERIESFILTERS_SAVED_OTHER_PARAMETERS;
    }
  }
  switch (header->ordinal) {
#define SERIESFILTERS_RESTORE_CASE(number, Name, ...) \
  case number:                                        \
    return RestoreAs<Name##Stream>(block, *header, saved);
    SERIESFILTERS_EXPORTS(SERIESFILTERS_RESTORE_CASE)
#undef SERIESFILTERS_RESTORE_CASE
  }
  return SERIESFILTERS_STREAM_BAD_STATE;
}

}  // namespace
}  // namespace seriesfilters

#define SERIESFILTERS_TEXT_OF(x) #x
#define SERIESFILTERS_TEXT(x) SERIESFILTERS_TEXT_OF(x)

extern "C" {

#define SERIESFILTERS_DECLARE(Type, name) Type name
#define SERIESFILTERS_PASS(Type, name) name
#define SERIESFILTERS_BITS(Type, name) seriesfilters::ParameterBits(name)
#define SERIESFILTERS_DEFINE_INIT(ordinal, Name, ...)                                              \
  int32_t SERIESFILTERS_CALL Name##StreamInit(                                                     \
      SeriesFilterStream* stream,                                                                  \
      SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_DECLARE, __VA_ARGS__)) {                          \
    const seriesfilters::DefaultFloatingPoint environment;                                         \
    if (stream == nullptr) return SERIESFILTERS_STREAM_BAD_STATE;                                  \
    seriesfilters::Initialise(stream, ordinal,                                                     \
                              seriesfilters::Name##Stream(seriesfilters::Name##Pipeline(           \
                                  SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_PASS, __VA_ARGS__))), \
                              {SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_BITS, __VA_ARGS__)});    \
    return 0;                                                                                      \
  }
SERIESFILTERS_EXPORTS(SERIESFILTERS_DEFINE_INIT)
#undef SERIESFILTERS_DEFINE_INIT
#undef SERIESFILTERS_BITS
#undef SERIESFILTERS_PASS
#undef SERIESFILTERS_DECLARE

int32_t SERIESFILTERS_CALL SeriesFilterStreamUpdate(SeriesFilterStream* stream, float x, float* y) {
  const seriesfilters::DefaultFloatingPoint environment;
  return seriesfilters::WithStream(
      stream, [&](auto& filter) { return seriesfilters::Deliver(filter.Update(x), y); });
}

int32_t SERIESFILTERS_CALL SeriesFilterStreamPeek(const SeriesFilterStream* stream, float x,
                                                  float* y) {
  const seriesfilters::DefaultFloatingPoint environment;
  return seriesfilters::WithStream(
      stream, [&](auto& filter) { return seriesfilters::Deliver(filter.Update(x), y); });
}

int32_t SERIESFILTERS_CALL SeriesFilterStreamUpdateMany(SeriesFilterStream* stream,
                                                        const float* input, int32_t count,
                                                        float* output) {
  const seriesfilters::DefaultFloatingPoint environment;
  return seriesfilters::WithStream(stream, [&](auto& filter) {
    auto local = filter;  // in registers across the loop: the block might share the output's memory
    int32_t written = 0;
    for (int32_t i = 0; i < count; ++i) {
      const std::optional<float> value = local.Update(input[i]);
      if (value) {
        if (output != nullptr) output[i] = *value;
        ++written;
      }
    }
    filter = local;
    return written;
  });
}

int64_t SERIESFILTERS_CALL SeriesFilterStreamBars(const SeriesFilterStream* stream) {
  int64_t bars = SERIESFILTERS_STREAM_BAD_STATE;
  seriesfilters::WithStream(stream, [&](auto& filter) {
    bars = filter.Elements();
    return 0;
  });
  return bars;
}

int32_t SERIESFILTERS_CALL SeriesFilterStreamSave(const SeriesFilterStream* stream, uint8_t* bytes,
                                                  int32_t size) {
  if (bytes == nullptr || size < SERIESFILTERS_SAVED_STREAM_BYTES) {
    return seriesfilters::HeaderOf(stream) ? SERIESFILTERS_SAVED_WRONG_SIZE
                                           : SERIESFILTERS_STREAM_BAD_STATE;
  }
  return seriesfilters::Save(stream, bytes);
}

int32_t SERIESFILTERS_CALL SeriesFilterStreamRestore(SeriesFilterStream* stream,
                                                     const uint8_t* bytes, int32_t size) {
  return seriesfilters::Restore(stream, bytes, size);
}

const char* SERIESFILTERS_CALL SeriesFilterStreamStatusText(int32_t status) {
  switch (status) {
    case SERIESFILTERS_STREAM_BAD_STATE:
      return "the stream's state was not made by an initialiser of this library, or was changed "
             "since";
    case SERIESFILTERS_SAVED_WRONG_SIZE:
      return "a saved stream is " SERIESFILTERS_TEXT(SERIESFILTERS_SAVED_STREAM_BYTES) " bytes";
    case SERIESFILTERS_SAVED_DAMAGED:
      return "the saved stream is damaged or was edited (its checksum or its contents do not "
             "match), or is not a saved stream";
    case SERIESFILTERS_SAVED_OTHER_VERSION:
      return "the saved stream was made by another version of the library";
    case SERIESFILTERS_SAVED_OTHER_PLATFORM:
      return "the saved stream was made on a platform whose memory layout differs";
    case SERIESFILTERS_SAVED_OTHER_FILTER:
      return "the saved stream is the state of another filter";
    case SERIESFILTERS_SAVED_OTHER_PARAMETERS:
      return "the saved stream is the state of the filter with other parameters";
  }
  return "";
}

}  // extern "C"
