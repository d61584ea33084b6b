// The streams against the whole-series exports, bit for bit: every filter on random series (NaN,
// infinities, subnormals, the parameters' special values) and on the bundled data, fed one bar at
// a time, peeked, in chunks, in place and from a copied state.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/two_pole_coefficients.h"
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
  ResealSavedForm(otherVersion);
  EXPECT_EQ(restore(Export::kLaguerreFilter, p, otherVersion), SERIESFILTERS_SAVED_OTHER_VERSION);
  Saved otherPlatform = saved;
  otherPlatform[14] ^= 1;  // the platform's layout at byte 12
  ResealSavedForm(otherPlatform);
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
    ResealSavedForm(forged);
    SeriesFilterStream target = NewStream(which, {});
    EXPECT_EQ(SeriesFilterStreamRestore(&target, forged.data(), SERIESFILTERS_SAVED_STREAM_BYTES),
              SERIESFILTERS_SAVED_DAMAGED)
        << NameOf(which);
  }
}

// ---- Forged saved states: edits with the checksum made to fit ----

// Where the bits of `value` lie in the saved object (bytes 48 to 303), at a 4-byte step; the first
// of them, or 0 where none does.
template <class T>
std::size_t OffsetOf(const Saved& saved, T value) {
  for (std::size_t at = 48; at + sizeof value <= 304; at += 4) {
    if (std::memcmp(saved.data() + at, &value, sizeof value) == 0) return at;
  }
  return 0;
}

template <class T>
void Put(Saved& saved, std::size_t at, T value) {
  std::memcpy(saved.data() + at, &value, sizeof value);
}

struct Forgery {
  const char* what;
  Export which;
  Parameters parameters;  // the stream's, and the target's
  std::size_t bars;       // of the bundled series, before the save
  // Edits the saved form (the checksum is made to fit after); false where the test cannot find
  // what it edits.
  bool (*edit)(Saved& saved);
};

Parameters WithPeriod(int32_t period) {
  Parameters p;
  p.period = period;
  return p;
}

// The bar counter's offset in the saved form: the object's int64 that holds the bars seen. The
// window, the scale and whether there is one follow it.
std::size_t SavedCounter(const Saved& saved, int64_t bars) { return OffsetOf(saved, bars); }

const Forgery kForgeries[] = {
    {"a header of period 20 over the body of period 10", Export::kSuperSmoother, WithPeriod(20), 50,
     [](Saved& saved) {
       const Saved ten = SavedForm(Fed(Export::kSuperSmoother, WithPeriod(10), 50));
       std::copy(ten.begin() + 48, ten.begin() + 304, saved.begin() + 48);
       return true;
     }},
    {"a coefficient set to 1e300", Export::kSuperSmoother, WithPeriod(10), 50,
     [](Saved& saved) {
       const std::size_t at = OffsetOf(saved, seriesfilters::MakeTwoPoleCoefficients(10).c2);
       Put(saved, at, 1e300);
       return at != 0;
     }},
    {"the band-pass's high-pass pole of another period",
     Export::kBandPass,
     {},
     120,
     [](Saved& saved) {
       const std::size_t at = OffsetOf(saved, seriesfilters::MakeTwoPoleCoefficients(48).c3);
       Put(saved, at, seriesfilters::MakeTwoPoleCoefficients(47).c3);
       return at != 0;
     }},
    {"gamma 0.5 in the body of gamma 0.8",
     Export::kLaguerreFilter,
     {},
     30,
     [](Saved& saved) {
       const std::size_t at = OffsetOf(saved, static_cast<double>(0.8f));
       Put(saved, at, static_cast<double>(0.5f));
       return at != 0;
     }},
    {"beta 2 in the body of beta 0.5",
     Export::kOneEuroFilter,
     {},
     30,
     [](Saved& saved) {
       const std::size_t at = OffsetOf(saved, 0.5);
       Put(saved, at, 2.0);
       return at != 0;
     }},
    {"a negative sum of squares",
     Export::kCyberneticOscillator,
     {},
     50,
     [](Saved& saved) {
       const std::size_t at = SavedCounter(saved, 50);
       double window;
       std::memcpy(&window, saved.data() + at + 8, sizeof window);
       Put(saved, at + 8, -window);
       return at != 0 && window > 0.0;
     }},
    {"a scale before the window is full",
     Export::kLaguerreOscillator,
     {},
     50,
     [](Saved& saved) {
       const std::size_t at = SavedCounter(saved, 50);
       Put(saved, at + 16, 3.0f);
       Put(saved, at + 20, uint32_t{1});
       return at != 0;
     }},
    {"a scale that the window does not give",
     Export::kCyberneticOscillator,
     {},
     150,
     [](Saved& saved) {
       const std::size_t at = SavedCounter(saved, 150);
       float scale;
       std::memcpy(&scale, saved.data() + at + 16, sizeof scale);
       Put(saved, at + 16, FromBits(Bits(scale) + 1));
       return at != 0 && scale > 0.0f;
     }},
    {"a scale where there is none",
     Export::kCyberneticOscillator,
     {},
     150,
     [](Saved& saved) {
       const std::size_t at = SavedCounter(saved, 150);
       Put(saved, at + 20, uint32_t{0});
       return at != 0;
     }},
    {"a window kept by a filter without a scale",
     Export::kUltimateSmoother,
     {},
     50,
     [](Saved& saved) {
       const std::size_t at = SavedCounter(saved, 50);
       Put(saved, at + 8, 1.0);
       return at != 0;
     }},
    {"no bar seen, and the state of seven",
     Export::kHighPass,
     {},
     7,
     [](Saved& saved) {
       const std::size_t at = SavedCounter(saved, 7);
       Put(saved, at, int64_t{0});
       return at != 0;
     }},
    {"a previous output that is no float",
     Export::kSuperSmoother,
     {},
     50,
     [](Saved& saved) {
       const std::vector<float> input = SampleColumn(1);
       const float last = LibraryOutput(Export::kSuperSmoother, {},
                                        {input.begin(), input.begin() + 50}, kUntouched)[49];
       const std::size_t at = OffsetOf(saved, static_cast<double>(last));
       Put(saved, at, std::nextafter(static_cast<double>(last), 1e300));
       return at != 0;
     }},
    {"a byte after the object",
     Export::kOneEuroFilter,
     {},
     30,
     [](Saved& saved) {
       saved[303] = 1;
       return true;
     }},
    {"a parameter where the filter has none",
     Export::kSuperSmoother,
     {},
     30,
     [](Saved& saved) {
       Put(saved, 28, uint32_t{5});
       return true;
     }},
};

// Each forgery is refused as damaged and leaves the stream as it was, where the honest saved form
// of the same state restores.
TEST(SavedStreams, RefuseStatesThatContradictTheirParameters) {
  for (const Forgery& forgery : kForgeries) {
    const Saved honest = SavedForm(Fed(forgery.which, forgery.parameters, forgery.bars));
    SeriesFilterStream target = NewStream(forgery.which, forgery.parameters);
    const SeriesFilterStream before = target;
    Saved forged = honest;
    ASSERT_TRUE(forgery.edit(forged)) << forgery.what << ": nothing to edit";
    ResealSavedForm(forged);
    EXPECT_EQ(SeriesFilterStreamRestore(&target, forged.data(), SERIESFILTERS_SAVED_STREAM_BYTES),
              SERIESFILTERS_SAVED_DAMAGED)
        << forgery.what;
    EXPECT_TRUE(SameBlock(target, before)) << forgery.what;
    EXPECT_EQ(SeriesFilterStreamRestore(&target, honest.data(), SERIESFILTERS_SAVED_STREAM_BYTES),
              SERIESFILTERS_RESTORED)
        << forgery.what << ", the honest form";
  }
}

// Honest saves of any state restore and go on bit for bit: random parameters and series with
// their special values, either NaN policy, saved after any number of bars.
TEST(SavedStreams, HonestSavesOfAnyStateRestore) {
  RandomCases cases(8642u);
  for (const Export which : kAllExports) {
    for (int trial = 0; trial < 40; ++trial) {
      const Parameters p = cases.Params();
      const std::vector<float> input = cases.Series(cases.Length() % 300 + 20);
      const std::size_t bars = static_cast<std::size_t>(trial * 7) % (input.size() - 10);
      const int32_t policy = trial % 2 == 0 ? SERIESFILTERS_NAN_PROPAGATE : SERIESFILTERS_NAN_SKIP;
      SeriesFilterStream original = NewStream(which, p);
      SeriesFilterStreamSetNanPolicy(&original, policy);
      SeriesFilterStreamUpdateMany(&original, input.data(), static_cast<int32_t>(bars), nullptr);
      SeriesFilterStream restored = NewStream(which, p);
      SeriesFilterStreamSetNanPolicy(&restored, policy);
      const Saved saved = SavedForm(original);
      ASSERT_EQ(
          SeriesFilterStreamRestore(&restored, saved.data(), SERIESFILTERS_SAVED_STREAM_BYTES),
          SERIESFILTERS_RESTORED)
          << Describe(which, p) << ", trial " << trial << ", " << bars << " bars";
      const std::vector<float> rest(input.begin() + static_cast<long>(bars), input.end());
      ASSERT_TRUE(SameBits(StreamedOneByOne(restored, rest), StreamedOneByOne(original, rest)))
          << Describe(which, p) << ", trial " << trial;
    }
  }
}

// The saved forms of other format versions: one that an older build wrote (without the NaN
// policy, "SFSAVED1", 304 bytes, with its own checksum) or a later one is another version; the
// same with its checksum broken is damaged; a byte more or less is the wrong size.
TEST(SavedStreams, OtherFormatsAreOtherVersions) {
  const Saved saved = SavedForm(Fed(Export::kSuperSmoother, {}, 40));
  Saved older(304);
  std::copy(saved.begin(), saved.begin() + 44, older.begin());
  std::copy(saved.begin() + 48, saved.begin() + 300, older.begin() + 44);
  older[7] = '1';
  ResealSavedForm(older);
  Saved later = saved;
  later[7] = '3';
  later.resize(400);
  ResealSavedForm(later);
  Saved broken = older;
  broken[100] ^= 1;
  Saved longer = saved;
  longer.push_back(0);
  const struct {
    const char* what;
    const Saved& bytes;
    int32_t status;
  } cases[] = {
      {"an older format", older, SERIESFILTERS_SAVED_OTHER_VERSION},
      {"a later format", later, SERIESFILTERS_SAVED_OTHER_VERSION},
      {"an older format, damaged", broken, SERIESFILTERS_SAVED_DAMAGED},
      {"a byte more", longer, SERIESFILTERS_SAVED_WRONG_SIZE},
      {"a byte less", Saved(saved.begin(), saved.end() - 1), SERIESFILTERS_SAVED_WRONG_SIZE},
      {"eleven bytes", Saved(saved.begin(), saved.begin() + 11), SERIESFILTERS_SAVED_WRONG_SIZE},
  };
  for (const auto& c : cases) {
    SeriesFilterStream target = NewStream(Export::kSuperSmoother, {});
    EXPECT_EQ(
        SeriesFilterStreamRestore(&target, c.bytes.data(), static_cast<int32_t>(c.bytes.size())),
        c.status)
        << c.what;
  }
}

}  // namespace
