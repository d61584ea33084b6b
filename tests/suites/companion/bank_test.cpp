// The banks against single streams, bit for bit: every filter, with each kernel forced, on
// symbols of different parameters, ages (resets, symbols handed over from streams) and presence,
// tick after tick, peeked and committed; the bad states; saved banks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bank_checks.h"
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

    // Any byte of the header changed makes a bad bank, for every call, and nothing is written.
    for (std::size_t at = 0; at < SERIESFILTERS_BANK_ALIGNMENT; ++at) {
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

}  // namespace
