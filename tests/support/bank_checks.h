// Banks for the tests: made for any export with one set of parameters per symbol, in memory of
// the bank's alignment, so that the suites and the Windows hosts drive them the same way.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "export_calls.h"
#include "export_list.h"
#include "many_checks.h"
#include "seriesfilters_bank.h"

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

}  // namespace testing_support
