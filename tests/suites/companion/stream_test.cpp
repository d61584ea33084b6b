// The streams against the whole-series exports, bit for bit: every filter on random series (NaN,
// infinities, subnormals, the parameters' special values) and on the bundled data, fed one bar at
// a time, peeked, in chunks, in place and from a copied state.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "float_bits.h"
#include "random_cases.h"
#include "sample_data.h"
#include "stream_checks.h"

namespace {

using namespace testing_support;

std::string Joined(const std::vector<std::string>& failures) {
  std::string text;
  for (std::size_t k = 0; k < failures.size() && k < 5; ++k) text += failures[k] + "\n";
  return text;
}

class StreamTest : public ::testing::TestWithParam<Export> {};

TEST_P(StreamTest, GivesTheExportsBitsOnRandomSeries) {
  RandomCases cases(4242u + static_cast<unsigned>(GetParam()));
  for (int trial = 0; trial < 60; ++trial) {
    const std::vector<float> input = cases.Series(cases.Length() % 400);
    const std::vector<std::string> failures = CheckStream(GetParam(), cases.Params(), input);
    ASSERT_TRUE(failures.empty()) << "trial " << trial << ", count " << input.size() << "\n"
                                  << Joined(failures);
  }
}

TEST_P(StreamTest, GivesTheExportsBitsOnTheBundledSeries) {
  const std::vector<std::string> failures = CheckStream(GetParam(), {}, SampleColumn(1));
  EXPECT_TRUE(failures.empty()) << Joined(failures);
}

INSTANTIATE_TEST_SUITE_P(AllExports, StreamTest, ::testing::ValuesIn(kAllExports),
                         [](const auto& info) { return NameOf(info.param); });

TEST(StreamStates, BadStatesAreRefused) {
  const std::vector<std::string> failures = CheckBadStates();
  EXPECT_TRUE(failures.empty()) << Joined(failures);
}

}  // namespace

// ---- Saved streams, and blocks edited by hand ----

namespace {

using Saved = std::vector<uint8_t>;

Saved SavedForm(const SeriesFilterStream& stream) {
  Saved saved(SERIESFILTERS_SAVED_STREAM_BYTES);
  EXPECT_EQ(SeriesFilterStreamSave(&stream, saved.data(), static_cast<int32_t>(saved.size())),
            SERIESFILTERS_SAVED_STREAM_BYTES);
  return saved;
}

// A stream that has seen the first `bars` bars of the bundled series.
SeriesFilterStream Fed(Export which, const Parameters& p, std::size_t bars) {
  SeriesFilterStream stream = NewStream(which, p);
  const std::vector<float> input = SampleColumn(1);
  SeriesFilterStreamUpdateMany(&stream, input.data(), static_cast<int32_t>(bars), nullptr);
  return stream;
}

bool SameBlock(const SeriesFilterStream& a, const SeriesFilterStream& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Rewrites the CRC of a saved stream after an edit, as a forger would.
void Reseal(Saved& saved) {
  uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i + 4 < saved.size(); ++i) {
    crc ^= saved[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc = ~crc;
  for (int k = 0; k < 4; ++k) saved[saved.size() - 4 + k] = static_cast<uint8_t>(crc >> (8 * k));
}

class SavedStreamTest : public ::testing::TestWithParam<Export> {};

// A restored stream goes on exactly as the saved one, whatever the address it is restored at.
TEST_P(SavedStreamTest, RestoresToTheSameFilter) {
  const std::vector<float> input = SampleColumn(1);
  for (const std::size_t bars : {0u, 3u, 99u, 150u}) {
    const SeriesFilterStream original = Fed(GetParam(), {}, bars);
    const Saved saved = SavedForm(original);
    alignas(16) unsigned char space[sizeof(SeriesFilterStream) + 16];
    for (const std::size_t shift : {0u, 4u, 8u, 12u}) {
      auto* restored = reinterpret_cast<SeriesFilterStream*>(space + shift);
      InitStream(GetParam(), {}, restored);
      ASSERT_EQ(SeriesFilterStreamRestore(restored, saved.data(), SERIESFILTERS_SAVED_STREAM_BYTES),
                SERIESFILTERS_RESTORED)
          << bars << " bars";
      SeriesFilterStream going = original;
      const std::vector<float> rest(input.begin() + static_cast<long>(bars),
                                    input.begin() + static_cast<long>(bars) + 120);
      ASSERT_TRUE(SameBits(StreamedOneByOne(*restored, rest), StreamedOneByOne(going, rest)))
          << bars << " bars, restored at offset " << shift;
    }
  }
}

// Every edit of one byte of a saved stream is refused, and leaves the stream as it was.
TEST_P(SavedStreamTest, RefusesEverySingleByteEdit) {
  const Saved saved = SavedForm(Fed(GetParam(), {}, 120));
  SeriesFilterStream target = NewStream(GetParam(), {});
  const SeriesFilterStream before = target;
  for (std::size_t at = 0; at < saved.size(); ++at) {
    Saved edited = saved;
    for (int value = 0; value < 256; ++value) {
      if (value == saved[at]) continue;
      edited[at] = static_cast<uint8_t>(value);
      const int32_t status =
          SeriesFilterStreamRestore(&target, edited.data(), static_cast<int32_t>(edited.size()));
      ASSERT_NE(status, SERIESFILTERS_RESTORED) << "byte " << at << " set to " << value;
      ASSERT_TRUE(SameBlock(target, before)) << "byte " << at << " set to " << value;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllExports, SavedStreamTest, ::testing::ValuesIn(kAllExports),
                         [](const auto& info) { return NameOf(info.param); });

// Each mismatch is refused with the status that names it, even with the checksum made to fit.
TEST(SavedStreams, SayWhatDiffers) {
  const Parameters p{};
  const Saved saved = SavedForm(Fed(Export::kLaguerreFilter, p, 50));
  const auto restore = [](Export which, const Parameters& into, Saved bytes) {
    SeriesFilterStream stream = NewStream(which, into);
    return SeriesFilterStreamRestore(&stream, bytes.data(), static_cast<int32_t>(bytes.size()));
  };
  Parameters otherGamma = p;
  otherGamma.gamma = 0.5f;
  Parameters otherPeriod = p;
  otherPeriod.period = 11;
  EXPECT_EQ(restore(Export::kLaguerreFilter, p, saved), SERIESFILTERS_RESTORED);
  EXPECT_EQ(restore(Export::kLaguerreOscillator, p, saved), SERIESFILTERS_SAVED_OTHER_FILTER);
  EXPECT_EQ(restore(Export::kLaguerreFilter, otherGamma, saved),
            SERIESFILTERS_SAVED_OTHER_PARAMETERS);
  EXPECT_EQ(restore(Export::kLaguerreFilter, otherPeriod, saved),
            SERIESFILTERS_SAVED_OTHER_PARAMETERS);
  Saved shorter(saved.begin(), saved.end() - 1);
  EXPECT_EQ(restore(Export::kLaguerreFilter, p, shorter), SERIESFILTERS_SAVED_WRONG_SIZE);
  Saved otherVersion = saved;
  otherVersion[8] ^= 1;  // the version, little-endian at byte 8
  Reseal(otherVersion);
  EXPECT_EQ(restore(Export::kLaguerreFilter, p, otherVersion), SERIESFILTERS_SAVED_OTHER_VERSION);
  Saved otherPlatform = saved;
  otherPlatform[14] ^= 1;  // the platform's layout at byte 12
  Reseal(otherPlatform);
  EXPECT_EQ(restore(Export::kLaguerreFilter, p, otherPlatform), SERIESFILTERS_SAVED_OTHER_PLATFORM);
  EXPECT_EQ(restore(Export::kLaguerreFilter, p, Saved(SERIESFILTERS_SAVED_STREAM_BYTES)),
            SERIESFILTERS_SAVED_DAMAGED);
  for (const int32_t status :
       {SERIESFILTERS_STREAM_BAD_STATE, SERIESFILTERS_SAVED_WRONG_SIZE, SERIESFILTERS_SAVED_DAMAGED,
        SERIESFILTERS_SAVED_OTHER_VERSION, SERIESFILTERS_SAVED_OTHER_PLATFORM,
        SERIESFILTERS_SAVED_OTHER_FILTER, SERIESFILTERS_SAVED_OTHER_PARAMETERS}) {
    EXPECT_GT(std::strlen(SeriesFilterStreamStatusText(status)), 20u) << status;
  }
  EXPECT_STREQ(SeriesFilterStreamStatusText(SERIESFILTERS_RESTORED), "");

  SeriesFilterStream bad{};
  uint8_t buffer[SERIESFILTERS_SAVED_STREAM_BYTES];
  EXPECT_EQ(SeriesFilterStreamSave(&bad, buffer, sizeof buffer), SERIESFILTERS_STREAM_BAD_STATE);
  SeriesFilterStream good = NewStream(Export::kSuperSmoother, p);
  EXPECT_EQ(SeriesFilterStreamSave(&good, buffer, sizeof buffer - 1),
            SERIESFILTERS_SAVED_WRONG_SIZE);
  EXPECT_EQ(SeriesFilterStreamRestore(&bad, saved.data(), static_cast<int32_t>(saved.size())),
            SERIESFILTERS_STREAM_BAD_STATE);
}

// The bar counter in a block's bytes: the one int64 that holds the bars a stream has seen.
std::size_t CounterOffset(const SeriesFilterStream& block, int64_t bars) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&block);
  std::size_t found = sizeof block;
  for (std::size_t at = 0; at + 8 <= sizeof block; at += 4) {
    int64_t value;
    std::memcpy(&value, bytes + at, sizeof value);
    if (value == bars) {
      EXPECT_EQ(found, sizeof block) << "two counters";
      found = at;
    }
  }
  EXPECT_NE(found, sizeof block) << "no counter";
  return found;
}

// A block whose counter was edited: a negative count, which no update makes, is a bad state for
// every call; the largest stays there instead of overflowing. A saved form with a negative count
// is refused even with its checksum made to fit.
TEST(StreamStates, EditedCountersAreBadStatesOrSaturate) {
  constexpr int64_t kBars = 1234;
  for (const Export which : kAllExports) {
    const SeriesFilterStream fed = Fed(which, {}, kBars);
    const std::size_t counter = CounterOffset(fed, kBars);
    if (counter == sizeof fed) continue;
    const auto withCounter = [&](int64_t bars) {
      SeriesFilterStream block = fed;
      std::memcpy(reinterpret_cast<unsigned char*>(&block) + counter, &bars, sizeof bars);
      return block;
    };
    SeriesFilterStream negative = withCounter(-1);
    float y = 0;
    float chunk[3] = {1, 2, 3};
    uint8_t saved[SERIESFILTERS_SAVED_STREAM_BYTES];
    EXPECT_EQ(SeriesFilterStreamUpdate(&negative, 1.0f, &y), SERIESFILTERS_STREAM_BAD_STATE)
        << NameOf(which);
    EXPECT_EQ(SeriesFilterStreamPeek(&negative, 1.0f, &y), SERIESFILTERS_STREAM_BAD_STATE);
    EXPECT_EQ(SeriesFilterStreamUpdateMany(&negative, chunk, 3, chunk),
              SERIESFILTERS_STREAM_BAD_STATE);
    EXPECT_EQ(SeriesFilterStreamBars(&negative), SERIESFILTERS_STREAM_BAD_STATE);
    EXPECT_EQ(SeriesFilterStreamSave(&negative, saved, sizeof saved),
              SERIESFILTERS_STREAM_BAD_STATE);

    SeriesFilterStream largest = withCounter(INT64_MAX);
    EXPECT_NE(SeriesFilterStreamUpdate(&largest, 1.0f, &y), SERIESFILTERS_STREAM_BAD_STATE);
    EXPECT_EQ(SeriesFilterStreamBars(&largest), INT64_MAX) << NameOf(which);

    Saved forged = SavedForm(fed);
    const int64_t minusOne = -1;
    for (std::size_t at = 48; at + 8 <= 304; at += 4) {  // the object's bytes
      int64_t value;
      std::memcpy(&value, forged.data() + at, sizeof value);
      if (value == kBars) std::memcpy(forged.data() + at, &minusOne, sizeof minusOne);
    }
    Reseal(forged);
    SeriesFilterStream target = NewStream(which, {});
    EXPECT_EQ(SeriesFilterStreamRestore(&target, forged.data(), SERIESFILTERS_SAVED_STREAM_BYTES),
              SERIESFILTERS_SAVED_DAMAGED)
        << NameOf(which);
  }
}

}  // namespace
