// The streaming functions of the companion library: each export's pipeline kept in a
// caller-owned SeriesFilterStream between calls. The initialisers are made from the export list
// and must match the declarations in seriesfilters_stream.h, or this fails to compile.
//
// The block holds a header (a magic number that names this layout, the export's ordinal and
// where the stream's object starts) and the PipelineStream object itself, placed at the first
// offset after the header that suits its alignment. An update works on the object where it lies.
// The block itself is only 4-byte aligned, so a copy at another address may put the object at
// the wrong alignment: the next update then moves it into place first.
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <type_traits>

#include "export_list.h"
#include "ext/stream.h"
#include "filters/filters.h"
#include "seriesfilters_stream.h"

namespace seriesfilters {
namespace {

// "SFS" and the layout's version: a block from another version is a bad state, not a filter.
constexpr uint32_t kStreamMagic = 0x53465302u;

struct StreamHeader {
  uint32_t magic;
  uint32_t ordinal;
  uint32_t objectOffset;
  uint32_t unused;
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

template <class S>
void Initialise(SeriesFilterStream* block, uint32_t ordinal, const S& stream) {
  std::memset(block, 0, sizeof *block);
  const StreamHeader header{kStreamMagic, ordinal,
                            static_cast<uint32_t>(ObjectOffset(block, alignof(S))), 0};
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

}  // namespace
}  // namespace seriesfilters

extern "C" {

#define SERIESFILTERS_DECLARE(Type, name) Type name
#define SERIESFILTERS_PASS(Type, name) name
#define SERIESFILTERS_DEFINE_INIT(ordinal, Name, ...)                         \
  int32_t SERIESFILTERS_CALL Name##StreamInit(                                \
      SeriesFilterStream* stream,                                             \
      SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_DECLARE, __VA_ARGS__)) {     \
    if (stream == nullptr) return SERIESFILTERS_STREAM_BAD_STATE;             \
    seriesfilters::Initialise(                                                \
        stream, ordinal,                                                      \
        seriesfilters::Name##Stream(seriesfilters::Name##Pipeline(            \
            SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_PASS, __VA_ARGS__)))); \
    return 0;                                                                 \
  }
SERIESFILTERS_EXPORTS(SERIESFILTERS_DEFINE_INIT)
#undef SERIESFILTERS_DEFINE_INIT
#undef SERIESFILTERS_PASS
#undef SERIESFILTERS_DECLARE

int32_t SERIESFILTERS_CALL SeriesFilterStreamUpdate(SeriesFilterStream* stream, float x, float* y) {
  return seriesfilters::WithStream(
      stream, [&](auto& filter) { return seriesfilters::Deliver(filter.Update(x), y); });
}

int32_t SERIESFILTERS_CALL SeriesFilterStreamPeek(const SeriesFilterStream* stream, float x,
                                                  float* y) {
  return seriesfilters::WithStream(
      stream, [&](auto& filter) { return seriesfilters::Deliver(filter.Update(x), y); });
}

int32_t SERIESFILTERS_CALL SeriesFilterStreamUpdateMany(SeriesFilterStream* stream,
                                                        const float* input, int32_t count,
                                                        float* output) {
  return seriesfilters::WithStream(stream, [&](auto& filter) {
    auto local = filter;  // in registers across the loop: the block might share the output's memory
    int32_t written = 0;
    for (int32_t i = 0; i < count; ++i) {
      const std::optional<float> value = local.Update(input[i]);
      if (value) {
        output[i] = *value;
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

}  // extern "C"
