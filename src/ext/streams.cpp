// The streaming functions of the companion library: each export's pipeline kept in a
// caller-owned SeriesFilterStream between calls. The initialisers are made from the export list
// and must match the declarations in seriesfilters_stream.h, or this fails to compile.
//
// The blocks' layout and their checks are in ext/stream_block.h; an update works on the object
// where it lies.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <optional>
#include <tuple>
#include <type_traits>

#include "core/floating_point_environment.h"
#include "core/numeric.h"
#include "export_list.h"
#include "ext/stream.h"
#include "ext/stream_block.h"
#include "filters/filters.h"
#include "seriesfilters_ext.h"

namespace seriesfilters {
namespace {

using namespace stream_block;

// Whether x is a gap the stream skips.
bool IsGap(const StreamHeader& header, float x) {
  // A NaN is the one float that differs from itself. Under the other policy it goes on into the
  // filter like any element.
  return header.nanPolicy == SERIESFILTERS_NAN_SKIP && x != x;
}

// Turns an update's result into a status. With no value, *y keeps what it held; a null y drops the
// value but still reports it as written.
int32_t Deliver(const std::optional<float>& value, float* y) {
  if (!value) return SERIESFILTERS_STREAM_UNWRITTEN;
  if (y != nullptr) *y = *value;
  return SERIESFILTERS_STREAM_WRITTEN;
}

// ---- Saved streams ----
//
// The saved form, every number little-endian:
//   0  "SFSAVED2"          8  the library's version   12  the platform's layout
//   16 the ordinal          20 the parameter count      24 four parameters' bits
//   40 the object's size    44 the NaN policy           48 the object's bytes (256, zero after it)
//   304 CRC-32 (IEEE 802.3) of bytes 0 to 303
constexpr unsigned char kSavedMagic[8] = {'S', 'F', 'S', 'A', 'V', 'E', 'D', '2'};
constexpr std::size_t kSavedMagicName = 7;  // "SFSAVED", then the format's version
constexpr std::size_t kSavedPolicy = 44;
constexpr std::size_t kSavedObject = 48;
constexpr std::size_t kSavedChecksum = 304;
// The parts must meet exactly: the object's 256 bytes run from 48 to 304, and the checksum's four
// end the form at 308.
static_assert(kSavedChecksum + 4 == SERIESFILTERS_SAVED_STREAM_BYTES);
static_assert(kSavedChecksum - kSavedObject == kBlockBytes);

// The object's size for the ordinal; 0 for none.
std::size_t ObjectSize(uint32_t ordinal) {
  // Each entry of the export list becomes one case. Save and Restore test for the 0 of an unknown
  // ordinal before they use ordinal - 1 as an index.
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
          static_cast<uint32_t>(catalogue::FilterOf(header->ordinal).parameterCount)) {
    return SERIESFILTERS_STREAM_BAD_STATE;
  }
  unsigned char object[kBlockBytes] = {};
  const int32_t status = WithStream(block, [&](auto& stream, const StreamHeader&) {
    std::memcpy(object, &stream, sizeof stream);
    ZeroPadding<std::remove_cvref_t<decltype(stream)>>(object);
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
  PutWord(saved + kSavedPolicy, header->nanPolicy);
  std::memcpy(saved + kSavedObject, object, kBlockBytes);
  PutWord(saved + kSavedChecksum, Crc32(saved, kSavedChecksum));
  return SERIESFILTERS_SAVED_STREAM_BYTES;
}

// The pipeline of a stream of the header's filter, fresh, with the header's parameters. The braces
// take the parameters from left to right.
#define SERIESFILTERS_PARAMETER_OF(Type, name) ParameterFromBits<Type>(next())
#define SERIESFILTERS_FRESH(ordinal, Name, ...)                                              \
  auto Fresh##Name(const StreamHeader& header) {                                             \
    std::size_t k = 0;                                                                       \
    const auto next = [&] { return header.parameters[k++]; };                                \
    const std::tuple parameters{                                                             \
        SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_PARAMETER_OF, __VA_ARGS__)};              \
    return std::apply([](auto... values) { return Name##Pipeline(values...); }, parameters); \
  }
SERIESFILTERS_EXPORTS(SERIESFILTERS_FRESH)
#undef SERIESFILTERS_FRESH
#undef SERIESFILTERS_PARAMETER_OF

// Gives the block the saved object, a stream of the pipeline `fresh` starts, once checked: a state
// that updates of that stream can reach (PipelineStream::ReachableFrom), so that an edit with its
// checksum made to fit still cannot contradict the parameters the header names.
template <class P>
int32_t RestoreAs(SeriesFilterStream* block, const StreamHeader& header, const unsigned char* saved,
                  const P& fresh) {
  using S = PipelineStream<P>;
  if (GetWord(saved + 40) != sizeof(S)) return SERIESFILTERS_SAVED_DAMAGED;
  const unsigned char* end = saved + kSavedChecksum;
  if (std::find_if(saved + kSavedObject + sizeof(S), end, [](unsigned char b) { return b != 0; }) !=
      end) {
    return SERIESFILTERS_SAVED_DAMAGED;  // only zeros follow the object
  }
  alignas(S) unsigned char storage[sizeof(S)];
  std::memcpy(storage, saved + kSavedObject, sizeof(S));
  if (!std::launder(reinterpret_cast<S*>(storage))->ReachableFrom(fresh)) {
    return SERIESFILTERS_SAVED_DAMAGED;
  }
  StreamHeader placed = header;
  placed.objectOffset = static_cast<uint32_t>(ObjectOffset(block, alignof(S)));
  std::memcpy(Bytes(block), &placed, sizeof placed);
  std::memcpy(Bytes(block) + placed.objectOffset, storage, sizeof(S));
  return SERIESFILTERS_RESTORED;
}

// The checks in the order that names the first thing wrong: the format (its magic and format
// version), the size, the checksum, then what the header names against the stream.
int32_t Restore(SeriesFilterStream* block, const unsigned char* saved, int32_t size) {
  const std::optional<StreamHeader> header = HeaderOf(block);
  if (!header || ObjectSize(header->ordinal) == 0 ||
      header->parameterCount !=
          static_cast<uint32_t>(catalogue::FilterOf(header->ordinal).parameterCount)) {
    return SERIESFILTERS_STREAM_BAD_STATE;
  }
  if (size < 0) return SERIESFILTERS_SAVED_WRONG_SIZE;
  const int32_t format =
      SavedFormat(saved, static_cast<std::size_t>(size), kSavedMagic, kSavedMagicName);
  if (format != SERIESFILTERS_RESTORED) return format;
  if (size != SERIESFILTERS_SAVED_STREAM_BYTES) return SERIESFILTERS_SAVED_WRONG_SIZE;
  if (GetWord(saved + kSavedChecksum) != Crc32(saved, kSavedChecksum)) {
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
  for (uint32_t k = header->parameterCount; k < catalogue::kMostParameters; ++k) {
    if (GetWord(saved + 24 + 4 * k) != 0) return SERIESFILTERS_SAVED_DAMAGED;
  }
  if (GetWord(saved + kSavedPolicy) != header->nanPolicy)
    return SERIESFILTERS_SAVED_OTHER_PARAMETERS;
  switch (header->ordinal) {
#define SERIESFILTERS_RESTORE_CASE(number, Name, ...) \
  case number:                                        \
    return RestoreAs(block, *header, saved, Fresh##Name(*header));
    SERIESFILTERS_EXPORTS(SERIESFILTERS_RESTORE_CASE)
#undef SERIESFILTERS_RESTORE_CASE
  }
  return SERIESFILTERS_STREAM_BAD_STATE;
}

}  // namespace
}  // namespace seriesfilters

// Two steps are needed because # does not expand its operand: the outer macro expands x first, so
// the text shows the constant's replacement and not its name.
#define SERIESFILTERS_TEXT_OF(x) #x
#define SERIESFILTERS_TEXT(x) SERIESFILTERS_TEXT_OF(x)

extern "C" {

// Three ways to spell one parameter: for int32_t and period they give "int32_t period", "period"
// and "ParameterBits(period)", for the signature, the pipeline's arguments and the stored bits.
#define SERIESFILTERS_DECLARE(Type, name) Type name
#define SERIESFILTERS_PASS(Type, name) name
#define SERIESFILTERS_BITS(Type, name) seriesfilters::stream_block::ParameterBits(name)
// The floating-point environment is set before the pipeline is built, so the coefficients are
// computed under it as later updates are. The bits kept beside the object are what Restore
// compares.
#define SERIESFILTERS_DEFINE_INIT(ordinal, Name, ...)                                        \
  int32_t SERIESFILTERS_CALL Name##StreamInit(                                               \
      SeriesFilterStream* stream,                                                            \
      SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_DECLARE, __VA_ARGS__)) {                    \
    const seriesfilters::DefaultFloatingPoint environment;                                   \
    if (stream == nullptr) return SERIESFILTERS_STREAM_BAD_STATE;                            \
    const uint32_t bits[] = {SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_BITS, __VA_ARGS__)}; \
    seriesfilters::stream_block::Initialise(                                                 \
        stream, ordinal,                                                                     \
        seriesfilters::stream_block::Name##Stream(seriesfilters::Name##Pipeline(             \
            SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_PASS, __VA_ARGS__))),                 \
        bits, static_cast<uint32_t>(std::size(bits)));                                       \
    return 0;                                                                                \
  }
SERIESFILTERS_EXPORTS(SERIESFILTERS_DEFINE_INIT)
#undef SERIESFILTERS_DEFINE_INIT
#undef SERIESFILTERS_BITS
#undef SERIESFILTERS_PASS
#undef SERIESFILTERS_DECLARE

int32_t SERIESFILTERS_CALL SeriesFilterStreamUpdate(SeriesFilterStream* stream, float x, float* y) {
  const seriesfilters::DefaultFloatingPoint environment;
  return seriesfilters::stream_block::WithStream(
      stream, [&](auto& filter, const seriesfilters::stream_block::StreamHeader& header) {
        // Returning before Update leaves the filter's state and its element count as they were, as
        // if the gap had not been there.
        if (seriesfilters::IsGap(header, x)) return SERIESFILTERS_STREAM_UNWRITTEN;
        return seriesfilters::Deliver(filter.Update(x), y);
      });
}

int32_t SERIESFILTERS_CALL SeriesFilterStreamPeek(const SeriesFilterStream* stream, float x,
                                                  float* y) {
  const seriesfilters::DefaultFloatingPoint environment;
  return seriesfilters::stream_block::WithStream(
      stream, [&](auto& filter, const seriesfilters::stream_block::StreamHeader& header) {
        if (seriesfilters::IsGap(header, x)) return SERIESFILTERS_STREAM_UNWRITTEN;
        return seriesfilters::Deliver(filter.Update(x), y);
      });
}

// GCC's straight-line vectoriser packs two carried doubles of a stage (OneEuroFilter's smoothed
// change and average) into one register for the copy back to the block, and the packing ties the
// short chain to the long one through the division in the loop: 4.2 times the export, not 1.2.
// Measured on x86 only; elsewhere the function is compiled as the rest.
#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
__attribute__((optimize("no-tree-slp-vectorize")))
#endif
int32_t SERIESFILTERS_CALL
SeriesFilterStreamUpdateMany(SeriesFilterStream* stream, const float* input, int32_t count,
                             float* output) {
  const seriesfilters::DefaultFloatingPoint environment;
  return seriesfilters::stream_block::WithStream(stream, [&](auto& filter, const auto& header) {
    auto local = filter;  // in registers across the loop: the block might share the output's memory
    int32_t written = 0;
    const bool skip = header.nanPolicy == SERIESFILTERS_NAN_SKIP;
    for (int32_t i = 0; i < count; ++i) {
      if (skip && input[i] != input[i]) continue;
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
  // Stays in place if the block is refused, since the lambda then does not run. The count leaves
  // through this variable to keep its 64 bits.
  int64_t bars = SERIESFILTERS_STREAM_BAD_STATE;
  seriesfilters::stream_block::WithStream(stream, [&](auto& filter, const auto&) {
    bars = filter.Elements();
    return 0;
  });
  return bars;
}

int32_t SERIESFILTERS_CALL SeriesFilterStreamSetNanPolicy(SeriesFilterStream* stream,
                                                          int32_t policy) {
  using namespace seriesfilters::stream_block;
  // Used as a full check of the block, which also makes it sound to dereference HeaderOf's result
  // below. A bad block is reported ahead of a bad policy.
  if (SeriesFilterStreamBars(stream) < 0) return SERIESFILTERS_STREAM_BAD_STATE;
  if (policy != SERIESFILTERS_NAN_PROPAGATE && policy != SERIESFILTERS_NAN_SKIP) {
    return SERIESFILTERS_BAD_ARGUMENT;
  }
  // The header is copied out, changed and copied back; the filter's state is untouched, so the
  // policy can change in mid-stream and applies from the next element.
  StreamHeader header = *HeaderOf(stream);
  header.nanPolicy = static_cast<uint32_t>(policy);
  std::memcpy(Bytes(stream), &header, sizeof header);
  return 0;
}

int32_t SERIESFILTERS_CALL SeriesFilterStreamNanPolicy(const SeriesFilterStream* stream) {
  if (SeriesFilterStreamBars(stream) < 0) return SERIESFILTERS_STREAM_BAD_STATE;
  return seriesfilters::stream_block::HeaderOf(stream)->nanPolicy == SERIESFILTERS_NAN_SKIP
             ? SERIESFILTERS_NAN_SKIP
             : SERIESFILTERS_NAN_PROPAGATE;
}

int32_t SERIESFILTERS_CALL SeriesFilterStreamSave(const SeriesFilterStream* stream, uint8_t* bytes,
                                                  int32_t size) {
  // A larger buffer is accepted and only its first 308 bytes are written. For a missing or short
  // one, a bad block is still reported first.
  if (bytes == nullptr || size < SERIESFILTERS_SAVED_STREAM_BYTES) {
    return seriesfilters::stream_block::HeaderOf(stream) ? SERIESFILTERS_SAVED_WRONG_SIZE
                                                         : SERIESFILTERS_STREAM_BAD_STATE;
  }
  return seriesfilters::Save(stream, bytes);
}

int32_t SERIESFILTERS_CALL SeriesFilterStreamRestore(SeriesFilterStream* stream,
                                                     const uint8_t* bytes, int32_t size) {
  const seriesfilters::DefaultFloatingPoint environment;  // the coefficients are made again
  return seriesfilters::Restore(stream, bytes, size);
}

// The texts are string literals, so the caller must not free them. A status without a case gives
// an empty string, not null.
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
