// Checks of the streams against the whole-series exports, as plain functions that return what
// went wrong, so that the GoogleTest suite and the Windows test host run the same checks.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bits.h"
#include "export_calls.h"
#include "export_list.h"
#include "seriesfilters_stream.h"

namespace testing_support {

// Makes *stream the stream of `which` with the parameters p; returns the initialiser's status.
inline int32_t InitStream(Export which, const Parameters& p, SeriesFilterStream* stream) {
  switch (which) {
#define SERIESFILTERS_ARGUMENT(Type, name) p.name
#define SERIESFILTERS_INIT_CASE(ordinal, Name, ...) \
  case Export::k##Name:                             \
    return Name##StreamInit(stream,                 \
                            SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_ARGUMENT, __VA_ARGS__));
    SERIESFILTERS_EXPORTS(SERIESFILTERS_INIT_CASE)
#undef SERIESFILTERS_INIT_CASE
#undef SERIESFILTERS_ARGUMENT
  }
  return SERIESFILTERS_STREAM_BAD_STATE;
}

inline SeriesFilterStream NewStream(Export which, const Parameters& p) {
  SeriesFilterStream stream;
  InitStream(which, p, &stream);
  return stream;
}

// The stream's value for each bar, committed one at a time; kUntouched where it has none.
inline std::vector<float> StreamedOneByOne(SeriesFilterStream& stream,
                                           const std::vector<float>& input) {
  std::vector<float> values(input.size(), kUntouched);
  for (std::size_t k = 0; k < input.size(); ++k) {
    SeriesFilterStreamUpdate(&stream, input[k], &values[k]);
  }
  return values;
}

// What the contract says bar k's value is: element k of the export called on bars 0 to k. Past
// the oscillators' window, one call on the whole series gives every later bar's.
inline std::vector<float> BatchValuesOfEveryPrefix(Export which, const Parameters& p,
                                                   const std::vector<float>& input) {
  const std::vector<float> whole = LibraryOutput(which, p, input, kUntouched);
  std::vector<float> values = whole;
  for (std::size_t k = 0; k < input.size() && k < 100; ++k) {
    const std::vector<float> prefix(input.begin(), input.begin() + static_cast<long>(k) + 1);
    values[k] = LibraryOutput(which, p, prefix, kUntouched)[k];
  }
  return values;
}

inline std::string FirstDifferenceOf(const std::vector<float>& got,
                                     const std::vector<float>& expected) {
  for (std::size_t k = 0; k < got.size() && k < expected.size(); ++k) {
    if (Bits(got[k]) != Bits(expected[k])) {
      return "bar " + std::to_string(k) + ": " + Describe(got[k]) + ", expected " +
             Describe(expected[k]);
    }
  }
  if (got.size() != expected.size()) return "lengths differ";
  return "";
}

// Every way of feeding one series to a stream against the exports; returns the failures, each
// with the call it concerns.
inline std::vector<std::string> CheckStream(Export which, const Parameters& p,
                                            const std::vector<float>& input) {
  std::vector<std::string> failures;
  const auto check = [&](const std::string& what, const std::vector<float>& got,
                         const std::vector<float>& expected) {
    const std::string difference = FirstDifferenceOf(got, expected);
    if (!difference.empty())
      failures.push_back(Describe(which, p) + ", " + what + ": " + difference);
  };
  const int32_t count = static_cast<int32_t>(input.size());
  const std::vector<float> expected = BatchValuesOfEveryPrefix(which, p, input);
  int32_t expectedWritten = 0;
  for (const float value : expected) expectedWritten += Bits(value) != Bits(kUntouched);

  // One bar at a time, with the status of each.
  SeriesFilterStream stream = NewStream(which, p);
  std::vector<float> oneByOne(input.size(), kUntouched);
  for (int32_t k = 0; k < count; ++k) {
    float peeked = kUntouched;
    const SeriesFilterStream before = stream;
    const int32_t peekStatus = SeriesFilterStreamPeek(&stream, input[k], &peeked);
    if (std::memcmp(&before, &stream, sizeof stream) != 0) {
      failures.push_back(Describe(which, p) + ": peek changed the stream at bar " +
                         std::to_string(k));
    }
    const int32_t status = SeriesFilterStreamUpdate(&stream, input[k], &oneByOne[k]);
    const int32_t expectedStatus = Bits(expected[k]) == Bits(kUntouched)
                                       ? SERIESFILTERS_STREAM_UNWRITTEN
                                       : SERIESFILTERS_STREAM_WRITTEN;
    if (status != expectedStatus || peekStatus != expectedStatus ||
        Bits(peeked) != Bits(oneByOne[k])) {
      failures.push_back(Describe(which, p) + ": bar " + std::to_string(k) + " gave status " +
                         std::to_string(status) + " (peek " + std::to_string(peekStatus) + ")");
      break;
    }
  }
  check("one bar at a time", oneByOne, expected);
  if (SeriesFilterStreamBars(&stream) != count) failures.push_back("bar count differs");

  // In chunks, separately and in place.
  for (const int32_t chunk : {1, 2, 3, 7, 13, 100, count}) {
    if (chunk <= 0) continue;
    SeriesFilterStream chunked = NewStream(which, p);
    SeriesFilterStream inPlaceStream = NewStream(which, p);
    std::vector<float> output(input.size(), kUntouched);
    std::vector<float> inPlace = input;
    int32_t written = 0;
    for (int32_t begin = 0; begin < count; begin += chunk) {
      const int32_t size = std::min(chunk, count - begin);
      written +=
          SeriesFilterStreamUpdateMany(&chunked, input.data() + begin, size, output.data() + begin);
      SeriesFilterStreamUpdateMany(&inPlaceStream, inPlace.data() + begin, size,
                                   inPlace.data() + begin);
    }
    // Elements without a value keep the input's, in place.
    std::vector<float> expectedInPlace = expected;
    for (std::size_t k = 0; k < input.size(); ++k) {
      if (Bits(expected[k]) == Bits(kUntouched)) expectedInPlace[k] = input[k];
    }
    check("chunks of " + std::to_string(chunk), output, expected);
    check("chunks of " + std::to_string(chunk) + " in place", inPlace, expectedInPlace);
    if (written != expectedWritten) {
      failures.push_back(Describe(which, p) + ": chunks of " + std::to_string(chunk) + " wrote " +
                         std::to_string(written) + ", expected " + std::to_string(expectedWritten));
    }
  }

  // A copy of the state, taken halfway, carries on like the original.
  SeriesFilterStream original = NewStream(which, p);
  const std::vector<float> firstHalf(input.begin(), input.begin() + count / 2);
  const std::vector<float> secondHalf(input.begin() + count / 2, input.end());
  StreamedOneByOne(original, firstHalf);
  // Copies at every address a block may have (4-byte steps), which puts the filter's object
  // at another alignment than in the original.
  alignas(16) unsigned char buffer[sizeof(SeriesFilterStream) + 12];
  std::vector<std::vector<float>> fromCopies;
  for (const std::size_t offset : {0, 4, 8, 12}) {
    std::memcpy(buffer + offset, &original, sizeof original);
    auto* copy = reinterpret_cast<SeriesFilterStream*>(buffer + offset);
    fromCopies.push_back(StreamedOneByOne(*copy, secondHalf));
  }
  const std::vector<float> fromOriginal = StreamedOneByOne(original, secondHalf);
  for (const std::vector<float>& fromCopy : fromCopies)
    check("a copied state", fromCopy, fromOriginal);
  check("the second half", fromOriginal,
        std::vector<float>(expected.begin() + count / 2, expected.end()));
  return failures;
}

// A null state, or one that no initialiser made, is refused and nothing is written.
inline std::vector<std::string> CheckBadStates() {
  std::vector<std::string> failures;
  float y = kUntouched;
  float output[3] = {kUntouched, kUntouched, kUntouched};
  const float input[3] = {1.0f, 2.0f, 3.0f};
  SeriesFilterStream zeroed;
  std::memset(&zeroed, 0, sizeof zeroed);
  SeriesFilterStream corrupted = NewStream(Export::kSuperSmoother, {});
  corrupted.words[1] = 0xFFFFu;  // an ordinal no export has
  for (SeriesFilterStream* stream :
       {static_cast<SeriesFilterStream*>(nullptr), &zeroed, &corrupted}) {
    if (SeriesFilterStreamUpdate(stream, 1.0f, &y) != SERIESFILTERS_STREAM_BAD_STATE ||
        SeriesFilterStreamPeek(stream, 1.0f, &y) != SERIESFILTERS_STREAM_BAD_STATE ||
        SeriesFilterStreamUpdateMany(stream, input, 3, output) != SERIESFILTERS_STREAM_BAD_STATE ||
        SeriesFilterStreamBars(stream) != SERIESFILTERS_STREAM_BAD_STATE) {
      failures.push_back("a bad state was not refused");
    }
  }
  for (const Export which : kAllExports) {
    if (InitStream(which, {}, nullptr) != SERIESFILTERS_STREAM_BAD_STATE) {
      failures.push_back(NameOf(which) + "StreamInit accepted a null stream");
    }
  }
  if (Bits(y) != Bits(kUntouched) || Bits(output[0]) != Bits(kUntouched)) {
    failures.push_back("a refused call wrote a value");
  }
  return failures;
}

// Rewrites the CRC-32 that ends a saved stream or bank after an edit, as a forger would.
inline void ResealSavedForm(std::vector<uint8_t>& saved) {
  uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i + 4 < saved.size(); ++i) {
    crc ^= saved[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc = ~crc;
  for (int k = 0; k < 4; ++k) saved[saved.size() - 4 + k] = static_cast<uint8_t>(crc >> (8 * k));
}

}  // namespace testing_support
