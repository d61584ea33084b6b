// The streaming functions of the companion library: each export's pipeline kept in a
// caller-owned SeriesFilterStream between calls. The initialisers are made from the export list
// and must match the declarations in seriesfilters_stream.h, or this fails to compile.
//
// The block holds a header (a magic number that names this layout, and the export's ordinal) and
// the PipelineStream's bytes. Each call copies the stream out into a local object, runs it and
// copies it back, so the block needs no alignment beyond its own and copying it copies the filter.
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <type_traits>

#include "core/stream.h"
#include "export_list.h"
#include "filters/filters.h"
#include "seriesfilters_stream.h"

namespace seriesfilters {
namespace {

// "SFS" and the layout's version: a block from another version is a bad state, not a filter.
constexpr uint32_t kStreamMagic = 0x53465301u;

struct StreamHeader {
  uint32_t magic;
  uint32_t ordinal;
};

constexpr std::size_t kBodyOffset = sizeof(StreamHeader);
constexpr std::size_t kBodyBytes = sizeof(SeriesFilterStream) - kBodyOffset;
static_assert(sizeof(SeriesFilterStream) == SERIESFILTERS_STREAM_BYTES);
static_assert(alignof(SeriesFilterStream) == 4);

#define SERIESFILTERS_ANY_VALUE(Type, name) \
  Type {}
#define SERIESFILTERS_STREAM_TYPE(ordinal, Name, ...)                        \
  using Name##Stream = PipelineStream<decltype(Name##Pipeline(               \
      SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_ANY_VALUE, __VA_ARGS__)))>; \
  static_assert(std::is_trivially_copyable_v<Name##Stream>);                 \
  static_assert(sizeof(Name##Stream) <= kBodyBytes, #Name "'s stream does not fit the block");
SERIESFILTERS_EXPORTS(SERIESFILTERS_STREAM_TYPE)
#undef SERIESFILTERS_STREAM_TYPE
#undef SERIESFILTERS_ANY_VALUE

unsigned char* Bytes(SeriesFilterStream* block) { return reinterpret_cast<unsigned char*>(block); }
const unsigned char* Bytes(const SeriesFilterStream* block) {
  return reinterpret_cast<const unsigned char*>(block);
}

template <class S>
void Save(const S& stream, uint32_t ordinal, SeriesFilterStream* block) {
  const StreamHeader header{kStreamMagic, ordinal};
  std::memcpy(Bytes(block), &header, sizeof header);
  std::memcpy(Bytes(block) + kBodyOffset, &stream, sizeof stream);
}

// The stream in the block, as a local object (a trivially copyable type comes to life in the
// bytes copied into its storage).
template <class S>
S Load(const SeriesFilterStream* block) {
  alignas(S) unsigned char storage[sizeof(S)];
  std::memcpy(storage, Bytes(block) + kBodyOffset, sizeof(S));
  return *std::launder(reinterpret_cast<S*>(storage));
}

// Runs operation(stream, ordinal) on a local copy of the block's stream, whatever its filter;
// a bad state for a block that no initialiser of this version made.
template <class Operation>
int32_t WithStream(const SeriesFilterStream* block, Operation&& operation) {
  if (block == nullptr) return SERIESFILTERS_STREAM_BAD_STATE;
  StreamHeader header;
  std::memcpy(&header, Bytes(block), sizeof header);
  if (header.magic != kStreamMagic) return SERIESFILTERS_STREAM_BAD_STATE;
  switch (header.ordinal) {
#define SERIESFILTERS_LOAD_CASE(number, Name, ...) \
  case number:                                     \
    return operation(Load<Name##Stream>(block), header.ordinal);
    SERIESFILTERS_EXPORTS(SERIESFILTERS_LOAD_CASE)
#undef SERIESFILTERS_LOAD_CASE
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
#define SERIESFILTERS_DEFINE_INIT(ordinal, Name, ...)                                        \
  int32_t SERIESFILTERS_CALL Name##StreamInit(                                               \
      SeriesFilterStream* stream,                                                            \
      SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_DECLARE, __VA_ARGS__)) {                    \
    if (stream == nullptr) return SERIESFILTERS_STREAM_BAD_STATE;                            \
    std::memset(stream, 0, sizeof *stream);                                                  \
    seriesfilters::Save(seriesfilters::Name##Stream(seriesfilters::Name##Pipeline(           \
                            SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_PASS, __VA_ARGS__))), \
                        ordinal, stream);                                                    \
    return 0;                                                                                \
  }
SERIESFILTERS_EXPORTS(SERIESFILTERS_DEFINE_INIT)
#undef SERIESFILTERS_DEFINE_INIT
#undef SERIESFILTERS_PASS
#undef SERIESFILTERS_DECLARE

int32_t SERIESFILTERS_CALL SeriesFilterStreamUpdate(SeriesFilterStream* stream, float x, float* y) {
  return seriesfilters::WithStream(stream, [&](auto filter, uint32_t ordinal) {
    const std::optional<float> value = filter.Update(x);
    seriesfilters::Save(filter, ordinal, stream);
    return seriesfilters::Deliver(value, y);
  });
}

int32_t SERIESFILTERS_CALL SeriesFilterStreamPeek(const SeriesFilterStream* stream, float x,
                                                  float* y) {
  return seriesfilters::WithStream(
      stream, [&](auto filter, uint32_t) { return seriesfilters::Deliver(filter.Update(x), y); });
}

int32_t SERIESFILTERS_CALL SeriesFilterStreamUpdateMany(SeriesFilterStream* stream,
                                                        const float* input, int32_t count,
                                                        float* output) {
  return seriesfilters::WithStream(stream, [&](auto filter, uint32_t ordinal) {
    int32_t written = 0;
    for (int32_t i = 0; i < count; ++i) {
      const std::optional<float> value = filter.Update(input[i]);
      if (value) {
        output[i] = *value;
        ++written;
      }
    }
    seriesfilters::Save(filter, ordinal, stream);
    return written;
  });
}

int64_t SERIESFILTERS_CALL SeriesFilterStreamBars(const SeriesFilterStream* stream) {
  int64_t bars = SERIESFILTERS_STREAM_BAD_STATE;
  seriesfilters::WithStream(stream, [&](auto filter, uint32_t) {
    bars = filter.Elements();
    return 0;
  });
  return bars;
}

}  // extern "C"
