// libFuzzer harness over stream states made of arbitrary bytes: a block that a real initialiser
// made, with any of its bytes replaced from the fuzz input (or all of them), then driven by a
// sequence of stream calls, saves and restores, some at other addresses. AddressSanitizer and
// UndefinedBehaviorSanitizer must find nothing, whatever the bytes; a saved state must restore
// into a stream of its filter and parameters and go on exactly as the original (unless the block's
// bytes were edited into a state that no bars reach).
//
// Input layout: byte 0 the filter (modulo the number of exports), byte 1 the first byte to replace
// and byte 2 how many (from 0 to 255: bytes 1 to 2 of 0 and 255 replace nearly all), then four
// parameters of four bytes (as the exports fuzz harness reads them), then the replacement bytes,
// then operations: a byte each (modulo 6), some followed by their operand.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "export_calls.h"
#include "fuzz_input.h"
#include "seriesfilters_stream.h"
#include "stream_checks.h"

namespace {

bool SameBytes(const void* a, const void* b, std::size_t size) {
  return std::memcmp(a, b, size) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace testing_support;
  const Export which = kAllExports[Take<uint8_t>(data, size) % std::size(kAllExports)];
  const std::size_t first = Take<uint8_t>(data, size);
  const std::size_t replaced = Take<uint8_t>(data, size);
  Parameters parameters;
  parameters.period = parameters.hpPeriod = parameters.minPeriod = Take<int32_t>(data, size);
  parameters.lpPeriod = Take<int32_t>(data, size);
  parameters.gamma = Take<float>(data, size);
  parameters.beta = Take<float>(data, size);

  // The block, in memory of exactly its size at an offset the input picks.
  std::vector<unsigned char> space(sizeof(SeriesFilterStream) + 12);
  std::size_t offset = 0;
  auto* block = reinterpret_cast<SeriesFilterStream*>(space.data());
  InitStream(which, parameters, block);
  unsigned char* bytes = reinterpret_cast<unsigned char*>(block);
  // Whether the block may hold a state that no bars reach: its bytes replaced, or restored from
  // arbitrary bytes.
  bool edited = false;
  for (std::size_t k = first; k < first + replaced && k < sizeof *block && size > 0; ++k) {
    bytes[k] = Take<uint8_t>(data, size);
    edited = true;
  }

  while (size > 0) {
    switch (Take<uint8_t>(data, size) % 6) {
      case 0: {
        float y = 0;
        SeriesFilterStreamUpdate(block, Take<float>(data, size), &y);
        break;
      }
      case 1: {
        const SeriesFilterStream before = *block;
        float y = 0;
        SeriesFilterStreamPeek(block, Take<float>(data, size), &y);
        if (!SameBytes(&before, block, sizeof before)) std::abort();  // a peek changes nothing
        break;
      }
      case 2: {
        const std::size_t count = Take<uint8_t>(data, size) % 32;
        std::vector<float> chunk(count);
        for (float& x : chunk) x = Take<float>(data, size);
        SeriesFilterStreamUpdateMany(block, chunk.data(), static_cast<int32_t>(count),
                                     chunk.data());
        break;
      }
      case 3:
        SeriesFilterStreamBars(block);
        break;
      case 4: {
        // Saved, restored into a fresh stream of the same filter: the same from then on.
        uint8_t saved[SERIESFILTERS_SAVED_STREAM_BYTES];
        if (SeriesFilterStreamSave(block, saved, sizeof saved) !=
            SERIESFILTERS_SAVED_STREAM_BYTES) {
          break;
        }
        SeriesFilterStream restored = NewStream(which, parameters);
        const int32_t status = SeriesFilterStreamRestore(&restored, saved, sizeof saved);
        if (status == SERIESFILTERS_RESTORED) {
          float a = 0, b = 0;
          const float x = Take<float>(data, size);
          const int32_t one = SeriesFilterStreamUpdate(&restored, x, &a);
          const int32_t other = SeriesFilterStreamUpdate(block, x, &b);
          if (one != other || (one == SERIESFILTERS_STREAM_WRITTEN && !SameBytes(&a, &b, 4))) {
            std::abort();
          }
        } else if (status != SERIESFILTERS_SAVED_OTHER_PARAMETERS &&
                   status != SERIESFILTERS_SAVED_OTHER_FILTER &&
                   !(edited && status == SERIESFILTERS_SAVED_DAMAGED)) {
          // A state the block's own filter saved is refused only for a mismatch, or, once its
          // bytes were edited, for a state that no bars reach.
          std::abort();
        }
        break;
      }
      case 5: {
        // Arbitrary saved bytes restored into the block, and the block moved to another address.
        uint8_t saved[SERIESFILTERS_SAVED_STREAM_BYTES] = {};
        for (uint8_t& b : saved) b = Take<uint8_t>(data, size);
        if (SeriesFilterStreamRestore(block, saved, sizeof saved) == SERIESFILTERS_RESTORED) {
          edited = true;
        }
        const std::size_t to = (offset + 4) % 16;
        std::memmove(space.data() + to, space.data() + offset, sizeof *block);
        offset = to;
        block = reinterpret_cast<SeriesFilterStream*>(space.data() + offset);
        break;
      }
    }
  }
  return 0;
}
