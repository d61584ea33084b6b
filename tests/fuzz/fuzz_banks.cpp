// libFuzzer harness over banks made of arbitrary bytes: a bank that a real initialiser made, with
// any of its bytes replaced from the fuzz input (the header's, which makes a bad bank, or the
// symbols' states), then driven by ticks, peeks, resets, symbols handed to streams and back, and
// saves and restores of arbitrary bytes. AddressSanitizer and UndefinedBehaviorSanitizer must find
// nothing, whatever the bytes; a peek changes nothing; a bank that only ticks and calls made
// restores from its saved form.
//
// Input layout: byte 0 the filter (modulo the number of exports), byte 1 the symbols (1 to 40),
// bytes 2 and 3 the first byte to replace (little-endian) and byte 4 how many, four parameters of
// four bytes as the exports fuzz harness reads them, the replacement bytes, then operations: a
// byte each (modulo 6), some followed by their operands.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "bank_checks.h"
#include "fuzz_input.h"
#include "seriesfilters_bank.h"
#include "stream_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace testing_support;
  const Export which = kAllExports[Take<uint8_t>(data, size) % std::size(kAllExports)];
  const int32_t symbols = 1 + Take<uint8_t>(data, size) % 40;
  const std::size_t first = Take<uint16_t>(data, size);
  const std::size_t replaced = Take<uint8_t>(data, size);
  Parameters p;
  p.period = p.hpPeriod = p.minPeriod = Take<int32_t>(data, size);
  p.lpPeriod = Take<int32_t>(data, size);
  p.gamma = Take<float>(data, size);
  p.beta = Take<float>(data, size);
  const std::vector<Parameters> parameters(static_cast<std::size_t>(symbols), p);

  BankMemory bank = NewBank(which, parameters);
  // Whether the bank may hold a state that no bars reach: its bytes replaced, or restored from
  // arbitrary bytes.
  bool edited = false;
  for (std::size_t k = first; k < first + replaced && k < bank.Size() && size > 0; ++k) {
    bank.Bytes()[k] = Take<uint8_t>(data, size);
    edited = true;
  }
  std::vector<float> bars(static_cast<std::size_t>(symbols));
  std::vector<uint8_t> present(bars.size());
  std::vector<float> values(bars.size());
  std::vector<uint8_t> written(bars.size());

  while (size > 0) {
    switch (Take<uint8_t>(data, size) % 6) {
      case 0:
      case 1: {
        for (float& x : bars) x = Take<float>(data, size);
        for (uint8_t& b : present) b = Take<uint8_t>(data, size) & 1;
        const bool all = (Take<uint8_t>(data, size) & 1) != 0;
        const BankMemory before = bank;
        const int32_t peeked =
            SeriesFilterBankPeek(bank.Bank(), bars.data(), all ? nullptr : present.data(),
                                 values.data(), written.data());
        if (std::memcmp(before.Bytes(), bank.Bytes(), bank.Size()) != 0) std::abort();
        const int32_t updated =
            SeriesFilterBankUpdate(bank.Bank(), bars.data(), all ? nullptr : present.data(),
                                   values.data(), written.data());
        if (peeked != updated) std::abort();  // a peek gives what the update then does
        break;
      }
      case 2:
        SeriesFilterBankReset(bank.Bank(), Take<int32_t>(data, size) % (symbols + 2) - 1);
        break;
      case 3: {
        const int32_t symbol = Take<int32_t>(data, size) % (symbols + 2) - 1;
        SeriesFilterStream stream;
        if (SeriesFilterBankGetStream(bank.Bank(), symbol, &stream) == 0) {
          SeriesFilterBankSetStream(bank.Bank(), symbol, &stream);
        }
        SeriesFilterBankBars(bank.Bank(), symbol);
        break;
      }
      case 4: {
        // A saved bank restored into a fresh one of the same filter, symbols and parameters.
        const int64_t bytes = SeriesFilterBankSavedBytes(bank.Bank());
        if (bytes <= 0) break;
        std::vector<uint8_t> saved(static_cast<std::size_t>(bytes));
        if (SeriesFilterBankSave(bank.Bank(), saved.data(), bytes) != bytes) std::abort();
        BankMemory fresh = NewBank(which, parameters);
        const int32_t status = SeriesFilterBankRestore(fresh.Bank(), saved.data(), bytes);
        if (!edited && status != SERIESFILTERS_RESTORED) std::abort();  // an honest state
        break;
      }
      case 5: {
        std::vector<uint8_t> saved(Take<uint16_t>(data, size) % 4096);
        for (uint8_t& b : saved) b = Take<uint8_t>(data, size);
        if (SeriesFilterBankRestore(bank.Bank(), saved.data(),
                                    static_cast<int64_t>(saved.size())) == SERIESFILTERS_RESTORED) {
          edited = true;
        }
        break;
      }
    }
  }
  return 0;
}
