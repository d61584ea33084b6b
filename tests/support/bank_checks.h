// Banks for the tests: made for any export with one set of parameters per symbol, in memory of
// the bank's alignment, so that the suites and the Windows hosts drive them the same way.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "export_calls.h"
#include "export_list.h"
#include "many_checks.h"
#include "random_cases.h"
#include "seriesfilters_bank.h"
#include "stream_checks.h"

namespace testing_support {

// A bank's memory, owned, aligned as banks are: `Bank()` for the functions, `Bytes()` to look at
// or edit it.
class BankMemory {
 public:
  explicit BankMemory(int64_t bytes)
      : size_(bytes > 0 ? static_cast<std::size_t>(bytes) : 0),
        space_(size_ + SERIESFILTERS_BANK_ALIGNMENT) {
    const auto address = reinterpret_cast<std::uintptr_t>(space_.data());
    offset_ = (SERIESFILTERS_BANK_ALIGNMENT - address % SERIESFILTERS_BANK_ALIGNMENT) %
              SERIESFILTERS_BANK_ALIGNMENT;
  }
  BankMemory(const BankMemory& other) : BankMemory(static_cast<int64_t>(other.size_)) {
    std::copy(other.Bytes(), other.Bytes() + size_, Bytes());
  }
  BankMemory& operator=(const BankMemory&) = delete;

  SeriesFilterBank* Bank() { return reinterpret_cast<SeriesFilterBank*>(Bytes()); }
  const SeriesFilterBank* Bank() const {
    return reinterpret_cast<const SeriesFilterBank*>(Bytes());
  }
  unsigned char* Bytes() { return space_.data() + offset_; }
  const unsigned char* Bytes() const { return space_.data() + offset_; }
  std::size_t Size() const { return size_; }

 private:
  std::size_t size_;
  std::vector<unsigned char> space_;
  std::size_t offset_ = 0;
};

inline int64_t BankBytes(Export which, int32_t symbols) {
  switch (which) {
#define SERIESFILTERS_BYTES_CASE(ordinal, Name, ...) \
  case Export::k##Name:                              \
    return Name##BankBytes(symbols);
    SERIESFILTERS_EXPORTS(SERIESFILTERS_BYTES_CASE)
#undef SERIESFILTERS_BYTES_CASE
  }
  return -1;
}

// Initialises `bank` for `which`, symbol s with parameters[s]; returns the initialiser's status.
inline int32_t InitBank(Export which, SeriesFilterBank* bank,
                        const std::vector<Parameters>& parameters) {
  const ParameterColumns columns(parameters);
  const auto symbols = static_cast<int32_t>(parameters.size());
  switch (which) {
#define SERIESFILTERS_COLUMN(Type, name) columns.name##s.data()
#define SERIESFILTERS_INIT_CASE(ordinal, Name, ...) \
  case Export::k##Name:                             \
    return Name##BankInit(bank, symbols,            \
                          SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_COLUMN, __VA_ARGS__));
    SERIESFILTERS_EXPORTS(SERIESFILTERS_INIT_CASE)
#undef SERIESFILTERS_INIT_CASE
#undef SERIESFILTERS_COLUMN
  }
  return SERIESFILTERS_STREAM_BAD_STATE;
}

// A bank of `which` made with the symbols' parameters.
inline BankMemory NewBank(Export which, const std::vector<Parameters>& parameters) {
  BankMemory memory(BankBytes(which, static_cast<int32_t>(parameters.size())));
  InitBank(which, memory.Bank(), parameters);
  return memory;
}

// A universe of symbols that come and go, driven through a bank and through one stream per
// symbol: each tick, each symbol has a bar or not; now and then one is reset, or handed to a
// stream and back, or given another stream's state (with other parameters). Each symbol's values
// must be its stream's, tick for tick, peeks included. Returns what went wrong.
inline std::vector<std::string> CheckBank(Export which, unsigned seed) {
  std::vector<std::string> failures;
  RandomCases cases(seed);
  std::mt19937 engine(seed);
  for (const int32_t symbols : {1, 3, 4, 9, 13}) {
    std::vector<Parameters> parameters;
    for (int32_t s = 0; s < symbols; ++s) {
      parameters.push_back(s % 3 == 0 ? Parameters{} : cases.Params());
    }
    BankMemory bank = NewBank(which, parameters);
    std::vector<SeriesFilterStream> streams;
    for (const Parameters& p : parameters) streams.push_back(NewStream(which, p));
    const std::vector<float> prices = cases.Series(400);
    std::bernoulli_distribution absent(0.2);
    std::uniform_int_distribution<int32_t> anySymbol(0, symbols - 1);
    const auto where = [&](int tick, int32_t s) {
      return NameOf(which) + ": " + std::to_string(symbols) + " symbols, tick " +
             std::to_string(tick) + ", symbol " + std::to_string(s);
    };

    for (int tick = 0; tick < 260; ++tick) {
      std::vector<float> bars(static_cast<std::size_t>(symbols));
      std::vector<uint8_t> present(bars.size());
      for (int32_t s = 0; s < symbols; ++s) {
        bars[s] = prices[(static_cast<std::size_t>(tick) * 7 + static_cast<std::size_t>(s) * 31) %
                         prices.size()];
        present[s] = tick % 50 == 49 || absent(engine) ? 0 : 1;
      }
      const bool allPresent = tick % 5 == 0;
      const uint8_t* mask = allPresent ? nullptr : present.data();
      // The peek first, then the commit; each against the streams.
      for (const bool commit : {false, true}) {
        std::vector<float> values(bars.size(), kUntouched);
        std::vector<uint8_t> written(bars.size(), 7);
        const int32_t stored = commit ? SeriesFilterBankUpdate(bank.Bank(), bars.data(), mask,
                                                               values.data(), written.data())
                                      : SeriesFilterBankPeek(bank.Bank(), bars.data(), mask,
                                                             values.data(), written.data());
        int32_t expectedStored = 0;
        for (int32_t s = 0; s < symbols; ++s) {
          float expected = kUntouched;
          int32_t status = SERIESFILTERS_STREAM_UNWRITTEN;
          if (allPresent || present[s] != 0) {
            status = commit ? SeriesFilterStreamUpdate(&streams[s], bars[s], &expected)
                            : SeriesFilterStreamPeek(&streams[s], bars[s], &expected);
          }
          if (status == SERIESFILTERS_STREAM_WRITTEN) ++expectedStored;
          if (written[s] != (status == SERIESFILTERS_STREAM_WRITTEN ? 1 : 0) ||
              Bits(values[s]) != Bits(expected)) {
            failures.push_back(where(tick, s) + (commit ? "" : " (peeked)") + ": got " +
                               Describe(values[s]) + " written " + std::to_string(written[s]) +
                               ", the stream gives " + Describe(expected));
            return failures;
          }
        }
        if (stored != expectedStored) {
          failures.push_back(where(tick, 0) + ": " + std::to_string(stored) + " values stored, " +
                             std::to_string(expectedStored) + " expected");
          return failures;
        }
      }
      const int32_t s = anySymbol(engine);
      if (SeriesFilterBankBars(bank.Bank(), s) != SeriesFilterStreamBars(&streams[s])) {
        failures.push_back(where(tick, s) + ": the bars differ");
        return failures;
      }
      if (tick % 37 == 3) {
        // A reset, as after a corporate action.
        SeriesFilterBankReset(bank.Bank(), s);
        streams[s] = NewStream(which, parameters[s]);
      } else if (tick % 37 == 17) {
        // The symbol out as a stream, fed a bar, and back.
        SeriesFilterStream out;
        float a = kUntouched, b = kUntouched;
        if (SeriesFilterBankGetStream(bank.Bank(), s, &out) != 0 ||
            SeriesFilterStreamUpdate(&out, bars[s], &a) !=
                SeriesFilterStreamUpdate(&streams[s], bars[s], &b) ||
            Bits(a) != Bits(b) || SeriesFilterBankSetStream(bank.Bank(), s, &out) != 0) {
          failures.push_back(where(tick, s) + ": the symbol as a stream differs");
          return failures;
        }
      } else if (tick % 37 == 29) {
        // Another stream's state, with other parameters, as a new listing taken over.
        const Parameters other = cases.Params();
        SeriesFilterStream incoming = NewStream(which, other);
        SeriesFilterStreamUpdateMany(&incoming, prices.data(), tick, nullptr);
        if (SeriesFilterBankSetStream(bank.Bank(), s, &incoming) != 0) {
          failures.push_back(where(tick, s) + ": a stream was refused");
          return failures;
        }
        streams[s] = incoming;
        parameters[s] = other;
      }
    }
  }
  return failures;
}

}  // namespace testing_support
