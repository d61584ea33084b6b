// The banks against single streams, bit for bit: every filter, with each kernel forced, on
// symbols of different parameters, ages (resets, symbols handed over from streams) and presence,
// tick after tick, peeked and committed; the bad states; saved banks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bank_checks.h"
#include "core/two_pole_coefficients.h"
#include "ext/banks.h"
#include "ext/many.h"
#include "float_bits.h"
#include "random_cases.h"
#include "sample_data.h"
#include "stream_checks.h"

namespace {

using namespace testing_support;
using seriesfilters::ManyKernel;

struct Case {
  Export which;
  ManyKernel kernel;
};

std::string CaseName(const Case& c) { return NameOf(c.which) + seriesfilters::NameOf(c.kernel); }

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const Export which : kAllExports) {
    // The banks' kernels: the scalar many-series kernel runs the baseline's, as SSE2 or NEON do.
    for (const ManyKernel kernel : seriesfilters::kEveryManyKernel) {
      if (kernel != ManyKernel::kScalar) cases.push_back({which, kernel});
    }
  }
  return cases;
}

class BankTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (!seriesfilters::ForceManyKernel(GetParam().kernel)) {
      GTEST_SKIP() << "this build or processor lacks the " << NameOf(GetParam().kernel)
                   << " kernel";
    }
  }
  void TearDown() override { seriesfilters::ForceManyKernel(seriesfilters::ActiveManyKernel()); }
};

TEST_P(BankTest, EverySymbolIsItsStream) {
  const std::vector<std::string> failures =
      CheckBank(GetParam().which, 900u + static_cast<unsigned>(GetParam().which));
  EXPECT_TRUE(failures.empty()) << failures.front();
}

INSTANTIATE_TEST_SUITE_P(FiltersAndKernels, BankTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return CaseName(info.param); });

TEST(BankStates, BadBanksAndArgumentsAreRefused) {
  const std::vector<Parameters> parameters(5);
  for (const Export which : kAllExports) {
    EXPECT_EQ(BankBytes(which, 0), SERIESFILTERS_STREAM_BAD_STATE);
    EXPECT_EQ(BankBytes(which, -3), SERIESFILTERS_STREAM_BAD_STATE);
    EXPECT_GT(BankBytes(which, 5), 0);
    EXPECT_EQ(BankBytes(which, 5) % SERIESFILTERS_BANK_ALIGNMENT, 0);
    BankMemory bank = NewBank(which, parameters);
    ASSERT_EQ(SeriesFilterBankSymbols(bank.Bank()), 5) << NameOf(which);

    float bars[5] = {1, 2, 3, 4, 5};
    float values[5];
    SeriesFilterStream stream = NewStream(which, {});
    EXPECT_EQ(SeriesFilterBankUpdate(bank.Bank(), nullptr, nullptr, values, nullptr),
              SERIESFILTERS_STREAM_BAD_STATE);
    EXPECT_EQ(SeriesFilterBankUpdate(bank.Bank(), bars, nullptr, nullptr, nullptr),
              SERIESFILTERS_STREAM_BAD_STATE);
    for (const int32_t symbol : {-1, 5}) {
      EXPECT_EQ(SeriesFilterBankReset(bank.Bank(), symbol), SERIESFILTERS_STREAM_BAD_STATE);
      EXPECT_EQ(SeriesFilterBankBars(bank.Bank(), symbol), SERIESFILTERS_STREAM_BAD_STATE);
      EXPECT_EQ(SeriesFilterBankGetStream(bank.Bank(), symbol, &stream),
                SERIESFILTERS_STREAM_BAD_STATE);
    }
    // A stream of another filter is refused.
    const Export other =
        which == Export::kSuperSmoother ? Export::kHighPass : Export::kSuperSmoother;
    SeriesFilterStream foreign = NewStream(other, {});
    EXPECT_EQ(SeriesFilterBankSetStream(bank.Bank(), 0, &foreign), SERIESFILTERS_STREAM_BAD_STATE);

    // Any byte of the header changed makes a bad bank, for every call, and nothing is written
    // (the sequence word that follows the checksum aside: BankThreads, below).
    for (std::size_t at = 0; at < seriesfilters::kBankSequenceWord; ++at) {
      BankMemory edited = bank;
      edited.Bytes()[at] ^= 0x10;
      float untouched[5] = {kUntouched, kUntouched, kUntouched, kUntouched, kUntouched};
      uint8_t written[5] = {9, 9, 9, 9, 9};
      ASSERT_EQ(SeriesFilterBankUpdate(edited.Bank(), bars, nullptr, untouched, written),
                SERIESFILTERS_STREAM_BAD_STATE)
          << NameOf(which) << ", header byte " << at;
      ASSERT_EQ(written[0], 9);
      ASSERT_TRUE(SameBits(untouched[0], kUntouched));
      ASSERT_EQ(SeriesFilterBankSymbols(edited.Bank()), SERIESFILTERS_STREAM_BAD_STATE);
      ASSERT_EQ(SeriesFilterBankBars(edited.Bank(), 0), SERIESFILTERS_STREAM_BAD_STATE);
      ASSERT_EQ(SeriesFilterBankReset(edited.Bank(), 0), SERIESFILTERS_STREAM_BAD_STATE);
    }
  }
  // Null and misaligned banks, and null parameter arrays.
  EXPECT_EQ(SeriesFilterBankSymbols(nullptr), SERIESFILTERS_STREAM_BAD_STATE);
  BankMemory memory(SuperSmootherBankBytes(4) + SERIESFILTERS_BANK_ALIGNMENT);
  const int32_t periods[4] = {10, 10, 10, 10};
  EXPECT_EQ(SuperSmootherBankInit(memory.Bank(), 4, nullptr), SERIESFILTERS_STREAM_BAD_STATE);
  EXPECT_EQ(SuperSmootherBankInit(memory.Bank(), 0, periods), SERIESFILTERS_STREAM_BAD_STATE);
  EXPECT_EQ(
      SuperSmootherBankInit(reinterpret_cast<SeriesFilterBank*>(memory.Bytes() + 8), 4, periods),
      SERIESFILTERS_STREAM_BAD_STATE);
  ASSERT_EQ(SuperSmootherBankInit(memory.Bank(), 4, periods), 0);
  EXPECT_EQ(SeriesFilterBankSymbols(reinterpret_cast<SeriesFilterBank*>(memory.Bytes() + 8)),
            SERIESFILTERS_STREAM_BAD_STATE);
}

// A symbol whose age was edited to a negative count is a bad state of its own: never moved on,
// never written; the other symbols go on.
TEST(BankStates, AnEditedAgeMakesOneSymbolBad) {
  BankMemory bank = NewBank(Export::kSuperSmoother, std::vector<Parameters>(6));
  float bars[6] = {1, 2, 3, 4, 5, 6};
  float values[6];
  for (int tick = 0; tick < 7; ++tick)
    SeriesFilterBankUpdate(bank.Bank(), bars, nullptr, values, nullptr);
  // Find symbol 2's age, the int64 of value 7 at symbol 2's place among six of them.
  std::size_t ages = 0;
  for (std::size_t at = SERIESFILTERS_BANK_ALIGNMENT; at + 48 <= bank.Size(); at += 8) {
    int64_t six[6];
    std::memcpy(six, bank.Bytes() + at, sizeof six);
    if (six[0] == 7 && six[1] == 7 && six[2] == 7 && six[3] == 7 && six[4] == 7 && six[5] == 7) {
      ages = at;
      break;
    }
  }
  ASSERT_NE(ages, 0u);
  const int64_t minusOne = -1;
  std::memcpy(bank.Bytes() + ages + 2 * 8, &minusOne, sizeof minusOne);
  uint8_t written[6];
  EXPECT_EQ(SeriesFilterBankUpdate(bank.Bank(), bars, nullptr, values, written), 5);
  EXPECT_EQ(written[2], 0);
  EXPECT_EQ(SeriesFilterBankBars(bank.Bank(), 2), SERIESFILTERS_STREAM_BAD_STATE);
  EXPECT_EQ(SeriesFilterBankBars(bank.Bank(), 3), 8);
  SeriesFilterStream stream;
  EXPECT_EQ(SeriesFilterBankGetStream(bank.Bank(), 2, &stream), SERIESFILTERS_STREAM_BAD_STATE);
}

// Saved banks: restored, they go on as the original; every edit of a byte is refused; another
// filter, other symbols or parameters are refused with the status that names them.
TEST(SavedBanks, RestoreRefuseAndSayWhy) {
  RandomCases cases(5150u);
  for (const Export which : kAllExports) {
    std::vector<Parameters> parameters;
    for (int s = 0; s < 5; ++s) parameters.push_back(cases.Params());
    BankMemory bank = NewBank(which, parameters);
    const std::vector<float> prices = cases.Series(150);
    std::vector<float> values(5);
    for (std::size_t t = 0; t + 5 <= prices.size(); ++t) {
      SeriesFilterBankUpdate(bank.Bank(), prices.data() + t, nullptr, values.data(), nullptr);
    }
    std::vector<uint8_t> saved(static_cast<std::size_t>(SeriesFilterBankSavedBytes(bank.Bank())));
    ASSERT_EQ(SeriesFilterBankSave(bank.Bank(), saved.data(), static_cast<int64_t>(saved.size())),
              static_cast<int64_t>(saved.size()));
    EXPECT_EQ(
        SeriesFilterBankSave(bank.Bank(), saved.data(), static_cast<int64_t>(saved.size()) - 1),
        SERIESFILTERS_SAVED_WRONG_SIZE);

    BankMemory restored = NewBank(which, parameters);
    ASSERT_EQ(
        SeriesFilterBankRestore(restored.Bank(), saved.data(), static_cast<int64_t>(saved.size())),
        SERIESFILTERS_RESTORED)
        << NameOf(which);
    std::vector<float> a(5, kUntouched), b(5, kUntouched);
    SeriesFilterBankUpdate(bank.Bank(), prices.data(), nullptr, a.data(), nullptr);
    SeriesFilterBankUpdate(restored.Bank(), prices.data(), nullptr, b.data(), nullptr);
    EXPECT_TRUE(SameBits(a, b)) << NameOf(which);

    BankMemory target = NewBank(which, parameters);
    const BankMemory before = target;
    for (std::size_t at = 0; at < saved.size(); ++at) {
      std::vector<uint8_t> edited = saved;
      edited[at] ^= static_cast<uint8_t>(1u << (at % 8));
      ASSERT_NE(SeriesFilterBankRestore(target.Bank(), edited.data(),
                                        static_cast<int64_t>(edited.size())),
                SERIESFILTERS_RESTORED)
          << NameOf(which) << ", byte " << at;
      ASSERT_EQ(std::memcmp(target.Bytes(), before.Bytes(), target.Size()), 0);
    }

    std::vector<Parameters> otherParameters = parameters;
    otherParameters[3] = cases.Params();
    BankMemory otherBank = NewBank(which, otherParameters);
    EXPECT_EQ(
        SeriesFilterBankRestore(otherBank.Bank(), saved.data(), static_cast<int64_t>(saved.size())),
        SERIESFILTERS_SAVED_OTHER_PARAMETERS);
    BankMemory fewer = NewBank(which, std::vector<Parameters>(4));
    EXPECT_EQ(
        SeriesFilterBankRestore(fewer.Bank(), saved.data(), static_cast<int64_t>(saved.size())),
        SERIESFILTERS_SAVED_OTHER_PARAMETERS);
    const Export other =
        which == Export::kSuperSmoother ? Export::kHighPass : Export::kSuperSmoother;
    BankMemory foreign = NewBank(other, parameters);
    EXPECT_EQ(
        SeriesFilterBankRestore(foreign.Bank(), saved.data(), static_cast<int64_t>(saved.size())),
        SERIESFILTERS_SAVED_OTHER_FILTER);
  }
}

// Fills a stretch of the stack below the caller with `byte`, so that a state assembled on the
// stack afterwards would carry it in its padding.
[[gnu::noinline]] void DirtyTheStack(unsigned char byte) {
  volatile unsigned char bytes[8192];
  for (auto& b : bytes) b = byte;
}

// Equal states save equal bytes, whatever the stack held while they were made: a symbol handed out
// by a bank saves as its own stream does, and two banks moved on alike save alike. (On prices:
// where NaN meets NaN, the vector and scalar paths may keep either operand's sign inside the
// state, which no output shows, since every NaN is stored as one value.)
TEST(SavedBanks, EqualStatesSaveEqualBytes) {
  for (const Export which : kAllExports) {
    const std::vector<Parameters> parameters(6);
    BankMemory first = NewBank(which, parameters);
    BankMemory second = NewBank(which, parameters);
    SeriesFilterStream alone = NewStream(which, {});
    std::vector<float> series = SampleColumn(2);
    series.resize(140);
    for (const float bar : series) {
      const std::vector<float> bars(parameters.size(), bar);
      std::vector<float> values(bars.size());
      float value = 0.0f;
      DirtyTheStack(0xA5);
      SeriesFilterBankUpdate(first.Bank(), bars.data(), nullptr, values.data(), nullptr);
      DirtyTheStack(0x5A);
      SeriesFilterBankUpdate(second.Bank(), bars.data(), nullptr, values.data(), nullptr);
      SeriesFilterStreamUpdate(&alone, bar, &value);
    }
    SeriesFilterStream handedOut;
    DirtyTheStack(0xC3);
    ASSERT_EQ(SeriesFilterBankGetStream(first.Bank(), 4, &handedOut), 0);
    uint8_t savedAlone[SERIESFILTERS_SAVED_STREAM_BYTES];
    uint8_t savedHandedOut[SERIESFILTERS_SAVED_STREAM_BYTES];
    ASSERT_GT(SeriesFilterStreamSave(&alone, savedAlone, sizeof savedAlone), 0);
    ASSERT_GT(SeriesFilterStreamSave(&handedOut, savedHandedOut, sizeof savedHandedOut), 0);
    for (std::size_t at = 0; at < sizeof savedAlone; ++at) {
      ASSERT_EQ(savedAlone[at], savedHandedOut[at])
          << NameOf(which) << ", saved stream byte " << at;
    }
    const int64_t bytes = SeriesFilterBankSavedBytes(first.Bank());
    std::vector<uint8_t> savedFirst(bytes), savedSecond(bytes);
    ASSERT_EQ(SeriesFilterBankSave(first.Bank(), savedFirst.data(), bytes), bytes);
    ASSERT_EQ(SeriesFilterBankSave(second.Bank(), savedSecond.data(), bytes), bytes);
    for (int64_t at = 0; at < bytes; ++at) {
      ASSERT_EQ(savedFirst[at], savedSecond[at]) << NameOf(which) << ", saved bank byte " << at;
    }
  }
}

// ---- Sizes on 32- and 64-bit targets ----

// A bank's size is exact or refused, never wrapped: on a 32-bit target (objects up to 2^31 - 1
// bytes) the counts past its limit are refused and the others have their 64-bit size; on a 64-bit
// target every count of symbols has its size.
TEST(BankSizes, AreRefusedPastTheTargetsLargestObject) {
  constexpr uint64_t k32Bit = 0x7FFFFFFFu;
  constexpr uint64_t k64Bit = 0x7FFFFFFFFFFFFFFFu;
  EXPECT_EQ(seriesfilters::BankBytesWithin(7, 57000000, k64Bit), 4332000064) << "SuperSmoother";
  EXPECT_EQ(BankBytes(Export::kSuperSmoother, 57000000), 4332000064);
  for (const Export which : kAllExports) {
    const auto ordinal = static_cast<uint32_t>(which) + 1;
    int64_t previous = 0;
    for (const int32_t symbols : {1, 4, 5, 1000, 22400000, 28000000, 57000000, INT32_MAX}) {
      const int64_t full = seriesfilters::BankBytesWithin(ordinal, symbols, k64Bit);
      EXPECT_GT(full, previous) << NameOf(which) << ", " << symbols << " symbols";
      EXPECT_GE(full, int64_t{symbols} * 28) << NameOf(which) << ", " << symbols << " symbols";
      previous = full;
      const int64_t narrow = seriesfilters::BankBytesWithin(ordinal, symbols, k32Bit);
      EXPECT_EQ(narrow,
                static_cast<uint64_t>(full) <= k32Bit ? full : SERIESFILTERS_STREAM_BAD_STATE)
          << NameOf(which) << ", " << symbols << " symbols on a 32-bit target";
    }
    EXPECT_EQ(seriesfilters::BankBytesWithin(ordinal, 57000000, k32Bit),
              SERIESFILTERS_STREAM_BAD_STATE)
        << NameOf(which);
  }
}

// ---- Saved banks edited with their checksum made to fit ----

using SavedBank = std::vector<uint8_t>;

SavedBank SavedFormOf(const BankMemory& bank) {
  SavedBank saved(static_cast<std::size_t>(SeriesFilterBankSavedBytes(bank.Bank())));
  EXPECT_EQ(SeriesFilterBankSave(bank.Bank(), saved.data(), static_cast<int64_t>(saved.size())),
            static_cast<int64_t>(saved.size()));
  return saved;
}

// A bank of `which` whose symbols have each seen the first `ticks` bars of the bundled series.
BankMemory FedBank(Export which, const std::vector<Parameters>& parameters, int ticks) {
  BankMemory bank = NewBank(which, parameters);
  const std::vector<float> series = SampleColumn(1);
  std::vector<float> bars(parameters.size()), values(parameters.size());
  for (int t = 0; t < ticks; ++t) {
    for (std::size_t s = 0; s < bars.size(); ++s) bars[s] = series[t + static_cast<int>(s)];
    SeriesFilterBankUpdate(bank.Bank(), bars.data(), nullptr, values.data(), nullptr);
  }
  return bank;
}

// The offset of `count` values `value` in a row in the saved form (at a 4-byte step), or 0.
template <class T>
std::size_t OffsetOfRun(const SavedBank& saved, T value, int count, T next = T{},
                        bool ends = false) {
  for (std::size_t at = 28; at + sizeof(T) * (count + 1) <= saved.size(); at += 4) {
    bool run = true;
    for (int k = 0; k < count && run; ++k) {
      run = std::memcmp(saved.data() + at + sizeof(T) * k, &value, sizeof value) == 0;
    }
    if (run && ends)
      run = std::memcmp(saved.data() + at + sizeof(T) * count, &next, sizeof next) == 0;
    if (run) return at;
  }
  return 0;
}

template <class T>
void Put(SavedBank& saved, std::size_t at, T value) {
  std::memcpy(saved.data() + at, &value, sizeof value);
}

// Five symbols: the arrays per symbol follow their ages, found by the value all five hold.
constexpr int kForgedSymbols = 5;
std::size_t Ages(const SavedBank& saved, int64_t ticks) {
  return OffsetOfRun(saved, ticks, kForgedSymbols);
}
std::size_t Windows(std::size_t ages) { return ages + 8 * kForgedSymbols; }
std::size_t Scales(std::size_t ages) { return Windows(ages) + 8 * kForgedSymbols; }
std::size_t Scaled(std::size_t ages) { return Scales(ages) + 4 * kForgedSymbols; }
std::size_t ParametersAt(std::size_t ages) { return Scaled(ages) + 4 * kForgedSymbols; }

std::vector<Parameters> Periods(std::initializer_list<int32_t> periods) {
  std::vector<Parameters> parameters;
  for (const int32_t period : periods) {
    Parameters p;
    p.period = period;
    parameters.push_back(p);
  }
  return parameters;
}

struct BankForgery {
  const char* what;
  Export which;
  std::vector<Parameters> saved;   // the saved bank's parameters
  std::vector<Parameters> target;  // the parameters of the bank it is restored into
  int ticks;
  bool (*edit)(SavedBank& saved, int64_t ticks);  // false: nothing found to edit
};

const std::vector<BankForgery>& BankForgeries() {
  static const std::vector<BankForgery> forgeries = {
      {"symbol 2 named period 20 over its state of period 10", Export::kSuperSmoother,
       Periods({10, 10, 10, 10, 10}), Periods({10, 10, 20, 10, 10}), 50,
       [](SavedBank& saved, int64_t ticks) {
         const std::size_t at = Ages(saved, ticks);
         Put(saved, ParametersAt(at) + 4 * 2, int32_t{20});
         return at != 0;
       }},
      {"a coefficient set to 1e300", Export::kSuperSmoother, Periods({10, 10, 10, 10, 10}),
       Periods({10, 10, 10, 10, 10}), 50,
       [](SavedBank& saved, int64_t) {
         const std::size_t at =
             OffsetOfRun(saved, seriesfilters::MakeTwoPoleCoefficients(10).c2, 4);
         Put(saved, at + 8, 1e300);
         return at != 0;
       }},
      {"a lane without a symbol that holds a state", Export::kSuperSmoother,
       Periods({10, 10, 10, 10, 10}), Periods({10, 10, 10, 10, 10}), 50,
       [](SavedBank& saved, int64_t) {
         // Group 1 holds symbol 4 in lane 0 and nothing in lanes 1 to 3.
         const std::size_t at =
             OffsetOfRun(saved, seriesfilters::MakeTwoPoleCoefficients(10).c2, 1, 0.0, true);
         Put(saved, at + 8, 1.0);
         return at != 0;
       }},
      {"a negative sum of squares", Export::kCyberneticOscillator,
       std::vector<Parameters>(kForgedSymbols), std::vector<Parameters>(kForgedSymbols), 50,
       [](SavedBank& saved, int64_t ticks) {
         const std::size_t at = Ages(saved, ticks);
         double window;
         std::memcpy(&window, saved.data() + Windows(at) + 8 * 3, sizeof window);
         Put(saved, Windows(at) + 8 * 3, -window);
         return at != 0 && window > 0.0;
       }},
      {"a scale before the window is full", Export::kLaguerreOscillator,
       std::vector<Parameters>(kForgedSymbols), std::vector<Parameters>(kForgedSymbols), 50,
       [](SavedBank& saved, int64_t ticks) {
         const std::size_t at = Ages(saved, ticks);
         Put(saved, Scales(at) + 4, 3.0f);
         Put(saved, Scaled(at) + 4, uint32_t{1});
         return at != 0;
       }},
      {"a scale that the window does not give", Export::kCyberneticOscillator,
       std::vector<Parameters>(kForgedSymbols), std::vector<Parameters>(kForgedSymbols), 150,
       [](SavedBank& saved, int64_t ticks) {
         const std::size_t at = Ages(saved, ticks);
         float scale;
         std::memcpy(&scale, saved.data() + Scales(at), sizeof scale);
         Put(saved, Scales(at), FromBits(Bits(scale) + 1));
         return at != 0 && scale > 0.0f;
       }},
      {"no bar seen, and the state of seven", Export::kHighPass,
       std::vector<Parameters>(kForgedSymbols), std::vector<Parameters>(kForgedSymbols), 7,
       [](SavedBank& saved, int64_t ticks) {
         const std::size_t at = Ages(saved, ticks);
         Put(saved, at + 8 * 2, int64_t{0});
         return at != 0;
       }},
  };
  return forgeries;
}

// Each forgery is refused as damaged and leaves the bank as it was, where the honest saved form
// of the same bank restores into a bank of its own parameters.
TEST(SavedBanks, RefuseStatesThatContradictTheirParameters) {
  for (const BankForgery& forgery : BankForgeries()) {
    const BankMemory fed = FedBank(forgery.which, forgery.saved, forgery.ticks);
    const SavedBank honest = SavedFormOf(fed);
    SavedBank forged = honest;
    ASSERT_TRUE(forgery.edit(forged, forgery.ticks)) << forgery.what << ": nothing to edit";
    ResealSavedForm(forged);
    BankMemory target = NewBank(forgery.which, forgery.target);
    const BankMemory before = target;
    EXPECT_EQ(
        SeriesFilterBankRestore(target.Bank(), forged.data(), static_cast<int64_t>(forged.size())),
        SERIESFILTERS_SAVED_DAMAGED)
        << forgery.what;
    EXPECT_EQ(std::memcmp(target.Bytes(), before.Bytes(), target.Size()), 0) << forgery.what;
    BankMemory own = NewBank(forgery.which, forgery.saved);
    EXPECT_EQ(
        SeriesFilterBankRestore(own.Bank(), honest.data(), static_cast<int64_t>(honest.size())),
        SERIESFILTERS_RESTORED)
        << forgery.what << ", the honest form";
  }
}

// Honest saves of banks in any state restore: random parameters and bars with their special
// values, symbols absent, reset and handed over, either NaN policy, lanes without a symbol.
TEST(SavedBanks, HonestSavesOfAnyStateRestore) {
  RandomCases cases(97531u);
  for (const Export which : kAllExports) {
    for (const int32_t symbols : {1, 3, 6, 13}) {
      std::vector<Parameters> parameters;
      for (int32_t s = 0; s < symbols; ++s) parameters.push_back(cases.Params());
      BankMemory bank = NewBank(which, parameters);
      SeriesFilterBankSetNanPolicy(
          bank.Bank(), symbols % 2 == 0 ? SERIESFILTERS_NAN_SKIP : SERIESFILTERS_NAN_PROPAGATE);
      const std::vector<float> prices = cases.Series(400);
      std::vector<float> values(static_cast<std::size_t>(symbols));
      std::vector<uint8_t> present(values.size());
      for (int tick = 0; tick < 130; ++tick) {
        for (int32_t s = 0; s < symbols; ++s) present[s] = (tick + s) % 7 != 0;
        SeriesFilterBankUpdate(bank.Bank(), prices.data() + tick, present.data(), values.data(),
                               nullptr);
        if (tick == 60) SeriesFilterBankReset(bank.Bank(), symbols - 1);
      }
      const SavedBank saved = SavedFormOf(bank);
      BankMemory restored = NewBank(which, parameters);
      SeriesFilterBankSetNanPolicy(restored.Bank(), SeriesFilterBankNanPolicy(bank.Bank()));
      ASSERT_EQ(SeriesFilterBankRestore(restored.Bank(), saved.data(),
                                        static_cast<int64_t>(saved.size())),
                SERIESFILTERS_RESTORED)
          << NameOf(which) << ", " << symbols << " symbols";
      std::vector<float> a(values.size(), kUntouched), b(values.size(), kUntouched);
      SeriesFilterBankUpdate(bank.Bank(), prices.data() + 200, nullptr, a.data(), nullptr);
      SeriesFilterBankUpdate(restored.Bank(), prices.data() + 200, nullptr, b.data(), nullptr);
      EXPECT_TRUE(SameBits(a, b)) << NameOf(which) << ", " << symbols << " symbols";
    }
  }
}

// ---- Statuses ----

// The saved forms of other format versions, and of other sizes: one that an older build wrote
// (without the NaN policy, "SFBANK01", with its own checksum) is another version; a byte more or
// less is the wrong size; an intact form of another number of symbols has other parameters.
TEST(SavedBanks, OtherFormatsAndSizesSaySo) {
  const std::vector<Parameters> parameters(kForgedSymbols);
  const SavedBank saved = SavedFormOf(FedBank(Export::kUltimateSmoother, parameters, 30));
  SavedBank older(saved.size() - 4);
  std::copy(saved.begin(), saved.begin() + 24, older.begin());
  std::copy(saved.begin() + 28, saved.end(), older.begin() + 24);
  older[7] = '1';
  ResealSavedForm(older);
  SavedBank broken = older;
  broken[40] ^= 1;
  SavedBank longer = saved;
  longer.push_back(0);
  const SavedBank fewer = SavedFormOf(
      FedBank(Export::kUltimateSmoother, std::vector<Parameters>(kForgedSymbols - 1), 30));
  const struct {
    const char* what;
    SavedBank bytes;
    int32_t status;
  } cases[] = {
      {"an older format", older, SERIESFILTERS_SAVED_OTHER_VERSION},
      {"an older format, damaged", broken, SERIESFILTERS_SAVED_DAMAGED},
      {"a byte more", longer, SERIESFILTERS_SAVED_WRONG_SIZE},
      {"a byte less", SavedBank(saved.begin(), saved.end() - 1), SERIESFILTERS_SAVED_WRONG_SIZE},
      {"a header and no more", SavedBank(saved.begin(), saved.begin() + 31),
       SERIESFILTERS_SAVED_WRONG_SIZE},
      {"another number of symbols", fewer, SERIESFILTERS_SAVED_OTHER_PARAMETERS},
  };
  for (const auto& c : cases) {
    BankMemory target = NewBank(Export::kUltimateSmoother, parameters);
    EXPECT_EQ(SeriesFilterBankRestore(target.Bank(), c.bytes.data(),
                                      static_cast<int64_t>(c.bytes.size())),
              c.status)
        << c.what;
  }
}

// The bank's texts speak of the bank and its saved form; the stream's of a stream.
TEST(BankStates, StatusTextsSpeakOfTheBank) {
  for (const int32_t status :
       {SERIESFILTERS_STREAM_BAD_STATE, SERIESFILTERS_SAVED_WRONG_SIZE, SERIESFILTERS_SAVED_DAMAGED,
        SERIESFILTERS_SAVED_OTHER_VERSION, SERIESFILTERS_SAVED_OTHER_PLATFORM,
        SERIESFILTERS_SAVED_OTHER_FILTER, SERIESFILTERS_SAVED_OTHER_PARAMETERS,
        SERIESFILTERS_BAD_ARGUMENT, SERIESFILTERS_BANK_BUSY}) {
    const std::string text = SeriesFilterBankStatusText(status);
    EXPECT_NE(text.find("bank"), std::string::npos) << status << ": " << text;
    EXPECT_EQ(text.find("stream"), std::string::npos) << status << ": " << text;
  }
  EXPECT_STREQ(SeriesFilterBankStatusText(SERIESFILTERS_BANK_BUSY),
               "the bank is in use by another call; a bank takes one call at a time");
  EXPECT_STREQ(SeriesFilterBankStatusText(SERIESFILTERS_RESTORED), "");
  EXPECT_STREQ(SeriesFilterBankStatusText(5), "");
}

// ---- Threads ----

// The bank's sequence word set odd, as while another call changes the bank: every call returns
// SERIESFILTERS_BANK_BUSY and writes nothing, neither the bank nor what the caller passed; set even
// again, the bank works on. Memory that is no bank is a bad state whatever that word holds.
TEST(BankThreads, EveryCallIsBusyWhileAnotherHoldsTheBank) {
  for (const Export which : kAllExports) {
    BankMemory bank = FedBank(which, std::vector<Parameters>(kForgedSymbols), 10);
    const SavedBank saved = SavedFormOf(bank);
    uint32_t word;
    std::memcpy(&word, bank.Bytes() + seriesfilters::kBankSequenceWord, sizeof word);
    ++word;
    std::memcpy(bank.Bytes() + seriesfilters::kBankSequenceWord, &word, sizeof word);
    const BankMemory held = bank;
    float bars[kForgedSymbols] = {1, 2, 3, 4, 5};
    float values[kForgedSymbols] = {kUntouched, kUntouched, kUntouched, kUntouched, kUntouched};
    uint8_t written[kForgedSymbols] = {7, 7, 7, 7, 7};
    SeriesFilterStream stream = NewStream(which, {});
    const SeriesFilterStream streamBefore = stream;
    uint8_t buffer[4096] = {};
    const std::vector<Parameters> parameters(kForgedSymbols);
    const struct {
      const char* call;
      int64_t status;
    } calls[] = {
        {"Update", SeriesFilterBankUpdate(bank.Bank(), bars, nullptr, values, written)},
        {"Peek", SeriesFilterBankPeek(bank.Bank(), bars, nullptr, values, written)},
        {"Reset", SeriesFilterBankReset(bank.Bank(), 1)},
        {"Bars", SeriesFilterBankBars(bank.Bank(), 1)},
        {"Symbols", SeriesFilterBankSymbols(bank.Bank())},
        {"GetStream", SeriesFilterBankGetStream(bank.Bank(), 1, &stream)},
        {"SetStream", SeriesFilterBankSetStream(bank.Bank(), 1, &stream)},
        {"SetNanPolicy", SeriesFilterBankSetNanPolicy(bank.Bank(), SERIESFILTERS_NAN_SKIP)},
        {"NanPolicy", SeriesFilterBankNanPolicy(bank.Bank())},
        {"SavedBytes", SeriesFilterBankSavedBytes(bank.Bank())},
        {"Save", SeriesFilterBankSave(bank.Bank(), buffer, sizeof buffer)},
        {"Restore",
         SeriesFilterBankRestore(bank.Bank(), saved.data(), static_cast<int64_t>(saved.size()))},
        {"Init", InitBank(which, bank.Bank(), parameters)},
    };
    for (const auto& c : calls) {
      EXPECT_EQ(c.status, SERIESFILTERS_BANK_BUSY) << NameOf(which) << ", " << c.call;
    }
    EXPECT_EQ(std::memcmp(bank.Bytes(), held.Bytes(), bank.Size()), 0) << NameOf(which);
    EXPECT_TRUE(SameBits(values[0], kUntouched));
    EXPECT_EQ(written[0], 7);
    EXPECT_EQ(std::memcmp(&stream, &streamBefore, sizeof stream), 0);
    EXPECT_EQ(buffer[0], 0);

    ++word;
    std::memcpy(bank.Bytes() + seriesfilters::kBankSequenceWord, &word, sizeof word);
    EXPECT_EQ(SeriesFilterBankUpdate(bank.Bank(), bars, nullptr, values, written), kForgedSymbols);
    EXPECT_EQ(SeriesFilterBankBars(bank.Bank(), 1), 11) << NameOf(which);
  }
  BankMemory notABank(SuperSmootherBankBytes(4));
  std::memset(notABank.Bytes(), 0, notABank.Size());
  notABank.Bytes()[seriesfilters::kBankSequenceWord] = 1;
  EXPECT_EQ(SeriesFilterBankSymbols(notABank.Bank()), SERIESFILTERS_STREAM_BAD_STATE);
  EXPECT_EQ(SeriesFilterBankReset(notABank.Bank(), 0), SERIESFILTERS_STREAM_BAD_STATE);
}

// Two threads tick one bank as fast as they can while a third reads it: some calls find it busy,
// every tick that succeeded was applied exactly once (the bars add up, for every symbol), and
// every read that succeeded saw the bank between ticks, never during one (its symbols, which see
// the same bars, agree). Alone, a thread never finds the bank busy.
TEST(BankThreads, BusyCallsChangeNothingAndTicksAddUp) {
  if (std::thread::hardware_concurrency() < 2) {
    GTEST_SKIP() << "two calls at the same time need two processors; this machine has one";
  }
  constexpr int32_t kSymbols = 64;
  const std::vector<Parameters> parameters(kSymbols);
  BankMemory bank = NewBank(Export::kSuperSmoother, parameters);
  const std::vector<float> series = SampleColumn(1);
  std::atomic<bool> start{false};
  std::atomic<int> writersDone{0};
  std::atomic<int64_t> reads{0};
  struct Counts {
    int64_t applied = 0;
    int64_t busy = 0;
    int64_t other = 0;
  };
  const auto writer = [&](Counts& counts) {
    std::vector<float> bars(kSymbols), values(kSymbols);
    while (!start.load()) {
    }
    // Until both have met another call and the reader has read, within a bound that two
    // processors never reach; between ticks, a host's own work (which lets the reader in).
    for (int64_t call = 0;
         call < 1000000 && (counts.busy == 0 || reads.load() < 1000 || call < 5000); ++call) {
      volatile int work = 0;
      while (work < 2000) work = work + 1;
      std::fill(bars.begin(), bars.end(), series[static_cast<std::size_t>(call) % series.size()]);
      const int32_t status =
          SeriesFilterBankUpdate(bank.Bank(), bars.data(), nullptr, values.data(), nullptr);
      if (status == kSymbols) {
        ++counts.applied;
      } else if (status == SERIESFILTERS_BANK_BUSY) {
        ++counts.busy;
      } else {
        ++counts.other;
      }
    }
    ++writersDone;
  };
  Counts first, second, reader;
  int64_t torn = 0;
  std::thread a(writer, std::ref(first));
  std::thread b(writer, std::ref(second));
  std::vector<uint8_t> saved(static_cast<std::size_t>(SeriesFilterBankSavedBytes(bank.Bank())));
  BankMemory copy = NewBank(Export::kSuperSmoother, parameters);
  std::thread c([&] {
    std::vector<float> bars(kSymbols, 100.0f), values(kSymbols);
    while (!start.load()) {
    }
    for (int64_t read = 0; writersDone.load() < 2; ++read) {
      // A peek at every symbol, and now and then the whole bank saved.
      const bool save = read % 16 == 0;
      const int64_t status =
          save ? SeriesFilterBankSave(bank.Bank(), saved.data(), static_cast<int64_t>(saved.size()))
               : SeriesFilterBankPeek(bank.Bank(), bars.data(), nullptr, values.data(), nullptr);
      if (status == SERIESFILTERS_BANK_BUSY) {
        ++reader.busy;
        continue;
      }
      if (save) {
        if (status != static_cast<int64_t>(saved.size()) ||
            SeriesFilterBankRestore(copy.Bank(), saved.data(), status) != SERIESFILTERS_RESTORED) {
          ++reader.other;
          continue;
        }
        for (int32_t s = 0; s < kSymbols; ++s) {
          torn += SeriesFilterBankBars(copy.Bank(), s) != SeriesFilterBankBars(copy.Bank(), 0);
        }
      } else {
        for (int32_t s = 0; s < kSymbols; ++s) torn += Bits(values[s]) != Bits(values[0]);
        reader.other += status != kSymbols;
      }
      ++reader.applied;
      ++reads;
    }
  });
  start = true;
  a.join();
  b.join();
  c.join();
  EXPECT_EQ(first.other + second.other + reader.other, 0);
  EXPECT_GT(first.busy + second.busy, 0) << "the writers never met";
  EXPECT_EQ(torn, 0) << "a read that succeeded saw a tick half done";
  for (int32_t s = 0; s < kSymbols; ++s) {
    ASSERT_EQ(SeriesFilterBankBars(bank.Bank(), s), first.applied + second.applied)
        << "symbol " << s;
  }

  // One thread alone: no call of any kind finds the bank busy.
  std::vector<float> bars(kSymbols, 1.0f), values(kSymbols);
  SeriesFilterStream stream;
  for (int round = 0; round < 100; ++round) {
    EXPECT_EQ(SeriesFilterBankUpdate(bank.Bank(), bars.data(), nullptr, values.data(), nullptr),
              kSymbols);
    EXPECT_EQ(SeriesFilterBankPeek(bank.Bank(), bars.data(), nullptr, values.data(), nullptr),
              kSymbols);
    EXPECT_EQ(SeriesFilterBankReset(bank.Bank(), kSymbols), SERIESFILTERS_STREAM_BAD_STATE);
    EXPECT_EQ(SeriesFilterBankGetStream(bank.Bank(), round % kSymbols, &stream), 0);
    EXPECT_EQ(SeriesFilterBankSetStream(bank.Bank(), round % kSymbols, &stream), 0);
    EXPECT_EQ(SeriesFilterBankSetNanPolicy(bank.Bank(), 7), SERIESFILTERS_BAD_ARGUMENT);
    EXPECT_EQ(SeriesFilterBankNanPolicy(bank.Bank()), SERIESFILTERS_NAN_PROPAGATE);
  }
}

}  // namespace
