// Gaps: for any series, the skipping forms of every filter give at the numbers, bit for bit, the
// export on the series with its NaN elements taken out, and leave the NaN elements untouched:
// whole series (in place too), many series (each kernel), streams and banks. Infinities are data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "bank_checks.h"
#include "double_calls.h"
#include "ext/many.h"
#include "float_bits.h"
#include "random_cases.h"
#include "seriesfilters_analysis.h"
#include "stream_checks.h"

namespace {

using namespace testing_support;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Calls the skipping form of the chosen filter. SERIESFILTERS_EXPORTS expands the case macro once
// for each filter it lists, so Export::kSuperSmoother leads to SuperSmootherSkipNaN, with that
// filter's own parameters taken from p and placed between input and count.
void SkipNaN(Export which, const Parameters& p, const float* input, int32_t count, float* output) {
  switch (which) {
#define SERIESFILTERS_ARGUMENT(Type, name) p.name
#define SERIESFILTERS_CASE(ordinal, Name, ...)                                                     \
  case Export::k##Name:                                                                            \
    return Name##SkipNaN(input, SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_ARGUMENT, __VA_ARGS__), \
                         count, output);
    // The helper macros live only around this expansion. They are undefined right after it because
    // ManySkipNaN defines SERIESFILTERS_CASE again with another body.
    SERIESFILTERS_EXPORTS(SERIESFILTERS_CASE)
#undef SERIESFILTERS_CASE
#undef SERIESFILTERS_ARGUMENT
  }
}

// The same dispatch for many series in one call, where each lane has its own input, length,
// parameters and output.
void ManySkipNaN(Export which, int32_t lanes, const float* const* inputs, const int32_t* counts,
                 const std::vector<Parameters>& parameters, float* const* outputs) {
  // Turns the list of parameter sets into one array for each parameter. The calls below receive
  // pointers into it, so it has to stay alive until they return.
  const ParameterColumns columns(parameters);
  switch (which) {
// Pastes an s to the parameter's name to reach its array: period reads columns.periods.
#define SERIESFILTERS_COLUMN(Type, name) columns.name##s.data()
#define SERIESFILTERS_CASE(ordinal, Name, ...)                                                \
  case Export::k##Name:                                                                       \
    return Name##ManySkipNaN(lanes, inputs, counts,                                           \
                             SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_COLUMN, __VA_ARGS__), \
                             outputs);
    SERIESFILTERS_EXPORTS(SERIESFILTERS_CASE)
#undef SERIESFILTERS_CASE
#undef SERIESFILTERS_COLUMN
  }
}

// A series with gaps: leading ones, single ones, runs, none, or all; infinities now and then.
std::vector<float> WithGaps(RandomCases& cases, std::mt19937& engine, int32_t count) {
  std::vector<float> x = cases.Series(count);
  for (float& v : x) {
    // Replaces NaN from the generator, so that the gaps are just those placed below and kind 0
    // really has none.
    if (std::isnan(v)) v = 1.0f;  // the gaps are placed below
  }
  const int kind = std::uniform_int_distribution<int>(0, 5)(engine);
  // Kind 0 has no gaps and kind 5 nothing else; kinds 1 to 4 drop each bar with a chance of 5, 10,
  // 15 or 20 percent.
  std::bernoulli_distribution gap(kind == 0 ? 0.0 : kind == 5 ? 1.0 : 0.05 * kind);
  // Kind 2 also gets a leading run of gaps, of any length from none to the whole series.
  const int32_t lead = kind == 2 ? std::uniform_int_distribution<int32_t>(0, count)(engine) : 0;
  for (int32_t i = 0; i < count; ++i) {
    // Places divisible by 3 get a NaN of the opposite sign, so gaps of both signs occur and a
    // check for one bit pattern would not find them all.
    if (i < lead || gap(engine)) x[i] = i % 3 == 0 ? -kNaN : kNaN;
  }
  // Placed after the gaps, so the infinity stays even where a gap fell on the middle bar.
  if (count > 3 && kind == 3) x[count / 2] = std::numeric_limits<float>::infinity();
  return x;
}

// What the skipping forms must give: the export on the numbers, placed back where they were.
std::vector<float> Expected(Export which, const Parameters& p, const std::vector<float>& x) {
  // For x = {NaN, 5, NaN, 7} the numbers are {5, 7} and their places {1, 3}. The export filters
  // the two as neighbours, and its results go back to places 1 and 3, while 0 and 2 keep
  // kUntouched.
  std::vector<float> numbers;
  std::vector<int32_t> places;
  for (int32_t i = 0; i < static_cast<int32_t>(x.size()); ++i) {
    if (!std::isnan(x[i])) {
      numbers.push_back(x[i]);
      places.push_back(i);
    }
  }
  const std::vector<float> filtered = LibraryOutput(which, p, numbers, kUntouched);
  std::vector<float> expected(x.size(), kUntouched);
  for (std::size_t k = 0; k < places.size(); ++k) expected[places[k]] = filtered[k];
  return expected;
}

class GapsTest : public ::testing::TestWithParam<Export> {};

TEST_P(GapsTest, WholeSeriesAndStreams) {
  const Export which = GetParam();
  RandomCases cases(300u + static_cast<unsigned>(which));
  std::mt19937 engine(7u + static_cast<unsigned>(which));
  for (int trial = 0; trial < 80; ++trial) {
    // Each fourth trial, from the first on, uses the default parameters and the others random
    // ones.
    const Parameters p = trial % 4 == 0 ? Parameters{} : cases.Params();
    const std::vector<float> x = WithGaps(cases, engine, cases.Length() % 300);
    const std::vector<float> expected = Expected(which, p, x);
    const auto count = static_cast<int32_t>(x.size());

    std::vector<float> output(x.size(), kUntouched);
    SkipNaN(which, p, x.data(), count, output.data());
    ASSERT_TRUE(SameBits(output, expected)) << NameOf(which) << ", trial " << trial;

    // In place: the NaN elements stay as they were.
    std::vector<float> inPlace = x;
    // Writing in place, an element that is not written keeps its input instead of kUntouched. The
    // loop puts the input back at those places, comparing bits rather than values, so the test
    // holds for NaN as well.
    std::vector<float> expectedInPlace = expected;
    for (std::size_t i = 0; i < x.size(); ++i) {
      if (Bits(expected[i]) == Bits(kUntouched)) expectedInPlace[i] = x[i];
    }
    SkipNaN(which, p, inPlace.data(), count, inPlace.data());
    ASSERT_TRUE(SameBits(inPlace, expectedInPlace))
        << NameOf(which) << ", in place, trial " << trial;

    // A stream that skips: each bar's value is the export on the numbers so far.
    SeriesFilterStream stream = NewStream(which, p);
    ASSERT_EQ(SeriesFilterStreamSetNanPolicy(&stream, SERIESFILTERS_NAN_SKIP), 0);
    // The reference keeps the default policy and is fed the numbers only, so it never meets a gap.
    // If both streams agree at each bar, a skipped NaN has left no trace in the state.
    SeriesFilterStream reference = NewStream(which, p);
    int64_t numbers = 0;
    for (int32_t i = 0; i < count; ++i) {
      float a = kUntouched, b = kUntouched;
      const int32_t got = SeriesFilterStreamUpdate(&stream, x[i], &a);
      // What a gap must return. For a gap b also stays kUntouched, so the comparison below
      // requires that the skipping stream wrote nothing to a.
      int32_t want = SERIESFILTERS_STREAM_UNWRITTEN;
      if (!std::isnan(x[i])) {
        want = SeriesFilterStreamUpdate(&reference, x[i], &b);
        ++numbers;
      }
      ASSERT_EQ(got, want) << NameOf(which) << ", trial " << trial << ", bar " << i;
      ASSERT_TRUE(SameBits(a, b)) << NameOf(which) << ", trial " << trial << ", bar " << i;
    }
    // The bar count leaves out the gaps: a series of 10 bars with 3 NaN counts 7.
    ASSERT_EQ(SeriesFilterStreamBars(&stream), numbers);
  }
}

// Doubles are rounded to the nearest float as they are read: the bits of the float forms on the
// rounded series, for doubles between floats, beyond the float range, below its smallest
// subnormal, and NaN (gaps for the skipping form).
TEST_P(GapsTest, DoubleInputIsRoundedAsRead) {
  const Export which = GetParam();
  RandomCases cases(700u + static_cast<unsigned>(which));
  std::mt19937 engine(11u + static_cast<unsigned>(which));
  std::uniform_real_distribution<double> fraction(-0.5, 0.5);
  for (int trial = 0; trial < 40; ++trial) {
    const Parameters p = trial % 4 == 0 ? Parameters{} : cases.Params();
    const std::vector<float> floats = WithGaps(cases, engine, cases.Length() % 300);
    std::vector<double> x(floats.begin(), floats.end());
    for (std::size_t i = 0; i < x.size(); ++i) {
      // Between one and two float spacings, as it scales with the value and not with its power of
      // two: 1.5 gives 1.5 spacings. A shift of up to half of it can therefore pass the midpoint
      // and round to a neighbouring float, which is why the reference is built from the shifted
      // doubles and not from floats.
      const double ulp = std::fabs(x[i]) * 0x1p-23;
      switch (i % 11) {
        case 3:
          x[i] += fraction(engine) * ulp;
          break;  // between two floats
        case 5:
          // Exactly halfway between the largest float, 0x1.fffffep127, and 2^128. The tie goes to
          // the even side, which overflows to infinity. The sign follows the index: bar 5 is
          // negative and bar 16 positive.
          x[i] = (i % 2 ? -1.0 : 1.0) * 0x1.ffffffp127;
          break;  // rounds to infinity
        case 7:
          x[i] = 0x1p-151 * (1.0 + fraction(engine));
          break;  // rounds to 0 or 0x1p-149
        default:
          break;
      }
    }
    // The language's own conversion makes the reference series, rounding to nearest under the
    // default settings.
    const std::vector<float> rounded(x.begin(), x.end());
    const auto count = static_cast<int32_t>(x.size());
    for (const bool skip : {false, true}) {
      std::vector<float> expected(x.size(), kUntouched);
      std::vector<float> output(x.size(), kUntouched);
      // The skipping reference is the float form, which WholeSeriesAndStreams compares with the
      // export on the numbers alone.
      if (skip) {
        SkipNaN(which, p, rounded.data(), count, expected.data());
      } else {
        expected = LibraryOutput(which, p, rounded, kUntouched);
      }
      CallFromDouble(which, skip, p, x.data(), count, output.data());
      ASSERT_TRUE(SameBits(output, expected))
          << NameOf(which) << (skip ? ", SkipNaNFromDouble" : ", FromDouble") << ", trial "
          << trial;
    }
  }
}

TEST_P(GapsTest, ManySeriesWithEachKernel) {
  const Export which = GetParam();
  RandomCases cases(500u + static_cast<unsigned>(which));
  std::mt19937 engine(9u + static_cast<unsigned>(which));
  for (const auto kernel : seriesfilters::kEveryManyKernel) {
    if (!seriesfilters::ForceManyKernel(kernel)) continue;
    for (int trial = 0; trial < 6; ++trial) {
      // 1, 8, 15, 22, 29 and 36 lanes, so calls with a single lane and with counts that do not
      // fill whole vectors both occur.
      const int32_t lanes = 1 + trial * 7;
      std::vector<std::vector<float>> series, outputs;
      std::vector<Parameters> parameters;
      for (int32_t k = 0; k < lanes; ++k) {
        // Lengths run from 40 to 299 and each lane has its own gaps, so the lanes take in
        // different numbers of bars and end at different places.
        series.push_back(WithGaps(cases, engine, 40 + cases.Length() % 260));
        outputs.emplace_back(series.back().size(), kUntouched);
        parameters.push_back(cases.Params());
      }
      std::vector<const float*> inputs;
      std::vector<float*> outputPointers;
      std::vector<int32_t> counts;
      for (int32_t k = 0; k < lanes; ++k) {
        inputs.push_back(series[k].data());
        outputPointers.push_back(outputs[k].data());
        counts.push_back(static_cast<int32_t>(series[k].size()));
      }
      ManySkipNaN(which, lanes, inputs.data(), counts.data(), parameters, outputPointers.data());
      for (int32_t k = 0; k < lanes; ++k) {
        // Expected uses the one-series export, so the reference does not depend on the kernel
        // being tried.
        ASSERT_TRUE(SameBits(outputs[k], Expected(which, parameters[k], series[k])))
            << NameOf(which) << ", kernel " << NameOf(kernel) << ", trial " << trial << ", lane "
            << k;
      }
    }
  }
  seriesfilters::ForceManyKernel(seriesfilters::ActiveManyKernel());
}

// A bank that skips: a symbol whose bar is NaN is absent from the tick, as its stream skips it.
TEST_P(GapsTest, Banks) {
  const Export which = GetParam();
  RandomCases cases(700u + static_cast<unsigned>(which));
  std::mt19937 engine(11u + static_cast<unsigned>(which));
  // Nine is no multiple of 4, 8 or 16, the floats in a vector of 128, 256 or 512 bits, so symbols
  // are left over beyond the full vectors.
  const int32_t symbols = 9;
  std::vector<Parameters> parameters;
  for (int32_t s = 0; s < symbols; ++s) parameters.push_back(cases.Params());
  BankMemory bank = NewBank(which, parameters);
  // The policy is set before the first tick, on the bank here and on each symbol's own stream
  // below, so both skip from the start.
  ASSERT_EQ(SeriesFilterBankSetNanPolicy(bank.Bank(), SERIESFILTERS_NAN_SKIP), 0);
  ASSERT_EQ(SeriesFilterBankNanPolicy(bank.Bank()), SERIESFILTERS_NAN_SKIP);
  std::vector<SeriesFilterStream> streams;
  for (const Parameters& p : parameters) {
    streams.push_back(NewStream(which, p));
    SeriesFilterStreamSetNanPolicy(&streams.back(), SERIESFILTERS_NAN_SKIP);
  }
  std::vector<std::vector<float>> bySymbol;
  // Each symbol has its own series of 230 bars, one for each tick. The loop below reads across
  // them, so on one tick some symbols may have a gap while others have a number.
  for (int32_t s = 0; s < symbols; ++s) bySymbol.push_back(WithGaps(cases, engine, 230));
  for (int tick = 0; tick < 230; ++tick) {
    std::vector<float> bars(symbols), values(symbols, kUntouched);
    for (int32_t s = 0; s < symbols; ++s) bars[s] = bySymbol[s][tick];
    std::vector<uint8_t> written(symbols);
    SeriesFilterBankUpdate(bank.Bank(), bars.data(), nullptr, values.data(), written.data());
    for (int32_t s = 0; s < symbols; ++s) {
      float expected = kUntouched;
      const int32_t status = SeriesFilterStreamUpdate(&streams[s], bars[s], &expected);
      // The bank's flag must be 1 exactly when the symbol's stream reports a written value, and 0
      // for any other status, a gap included.
      ASSERT_EQ(written[s], status == SERIESFILTERS_STREAM_WRITTEN ? 1 : 0)
          << NameOf(which) << ", tick " << tick << ", symbol " << s;
      // Checked for absent symbols as well: their value must still be kUntouched, as it is for the
      // stream.
      ASSERT_TRUE(SameBits(values[s], expected))
          << NameOf(which) << ", tick " << tick << ", symbol " << s;
    }
  }
  // A symbol handed out goes on as it would in the bank: skipping, as its own stream does.
  SeriesFilterStream handedOut;
  // streams[3] has had the same 230 bars as symbol 3, so the two should now hold equivalent
  // states.
  ASSERT_EQ(SeriesFilterBankGetStream(bank.Bank(), 3, &handedOut), 0);
  EXPECT_EQ(SeriesFilterStreamNanPolicy(&handedOut), SERIESFILTERS_NAN_SKIP) << NameOf(which);
  // The NaN comes first: both must skip it, and the number after it then shows that they still go
  // on alike.
  for (const float bar : {std::numeric_limits<float>::quiet_NaN(), 101.0f}) {
    float fromBank = kUntouched, fromStream = kUntouched;
    EXPECT_EQ(SeriesFilterStreamUpdate(&handedOut, bar, &fromBank),
              SeriesFilterStreamUpdate(&streams[3], bar, &fromStream));
    EXPECT_TRUE(SameBits(fromBank, fromStream)) << NameOf(which);
  }
}

INSTANTIATE_TEST_SUITE_P(AllExports, GapsTest, ::testing::ValuesIn(kAllExports),
                         [](const auto& info) { return NameOf(info.param); });

TEST(Gaps, PoliciesAreCheckedAndSaved) {
  SeriesFilterStream stream = NewStream(Export::kSuperSmoother, {});
  EXPECT_EQ(SeriesFilterStreamNanPolicy(&stream), SERIESFILTERS_NAN_PROPAGATE);
  // 2 and -1 lie just outside the two policies and must be turned down. The stream goes on to
  // accept a valid policy below.
  EXPECT_EQ(SeriesFilterStreamSetNanPolicy(&stream, 2), SERIESFILTERS_BAD_ARGUMENT);
  EXPECT_EQ(SeriesFilterStreamSetNanPolicy(&stream, -1), SERIESFILTERS_BAD_ARGUMENT);
  // Zeroed but never set up. The policy passed is valid, so the error must concern the state and
  // not the argument.
  SeriesFilterStream bad{};
  EXPECT_EQ(SeriesFilterStreamSetNanPolicy(&bad, SERIESFILTERS_NAN_SKIP),
            SERIESFILTERS_STREAM_BAD_STATE);
  // A saved stream keeps its policy, and restores only into a stream of the same one.
  ASSERT_EQ(SeriesFilterStreamSetNanPolicy(&stream, SERIESFILTERS_NAN_SKIP), 0);
  // The buffer has exactly the size of a saved stream, and the save returns that same size.
  uint8_t saved[SERIESFILTERS_SAVED_STREAM_BYTES];
  ASSERT_EQ(SeriesFilterStreamSave(&stream, saved, sizeof saved), SERIESFILTERS_SAVED_STREAM_BYTES);
  // Same filter and same parameters as the saved stream, so only the policy differs. It is
  // reported as other parameters, and the stream with the matching policy below restores.
  SeriesFilterStream propagating = NewStream(Export::kSuperSmoother, {});
  EXPECT_EQ(SeriesFilterStreamRestore(&propagating, saved, sizeof saved),
            SERIESFILTERS_SAVED_OTHER_PARAMETERS);
  SeriesFilterStream skipping = NewStream(Export::kSuperSmoother, {});
  SeriesFilterStreamSetNanPolicy(&skipping, SERIESFILTERS_NAN_SKIP);
  EXPECT_EQ(SeriesFilterStreamRestore(&skipping, saved, sizeof saved), SERIESFILTERS_RESTORED);

  BankMemory bank = NewBank(Export::kSuperSmoother, std::vector<Parameters>(3));
  // A refused policy must leave the bank as it was, so the next line still finds the default.
  EXPECT_EQ(SeriesFilterBankSetNanPolicy(bank.Bank(), 7), SERIESFILTERS_BAD_ARGUMENT);
  EXPECT_EQ(SeriesFilterBankNanPolicy(bank.Bank()), SERIESFILTERS_NAN_PROPAGATE);
}

}  // namespace
