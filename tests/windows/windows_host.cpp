// A Windows host for the DLL: loads seriesfilters.dll with LoadLibrary, binds every export by name
// and by ordinal, and checks the worked examples, the literal model, the companion DLL's streams
// and its many-series functions (each kernel forced in turn) bit for bit. Prints a line per
// failure and a closing count; exits non-zero on any difference.
// With --table, it writes the bit table (tests/bit_table.h) on standard output instead.
#include <fcntl.h>
#include <float.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bank_checks.h"
#include "bit_table.h"
#include "exports_binding.h"
#include "ext/banks.h"
#include "many_checks.h"
#include "random_cases.h"
#include "stream_checks.h"
#include "worked_examples.h"

namespace testing_support {
namespace {

struct Tally {
  int passed = 0;
  int failed = 0;
  void Check(bool ok, const std::string& what) {
    if (ok) {
      ++passed;
    } else {
      ++failed;
      std::printf("FAIL: %s\n", what.c_str());
    }
  }
};

Tally tally;
HMODULE library = nullptr;

// Binds the export `name` by name, and checks that its ordinal gives the same address.
FARPROC BindByNameAndOrdinal(const char* name, int ordinal) {
  const FARPROC byName = GetProcAddress(library, name);
  const FARPROC byOrdinal = GetProcAddress(library, MAKEINTRESOURCEA(ordinal));
  tally.Check(byName != nullptr, std::string("export ") + name + " found by name");
  tally.Check(byName == byOrdinal,
              std::string("ordinal ") + std::to_string(ordinal) + " is " + name);
  if (byName == nullptr) {
    std::printf("cannot go on without %s\n", name);
    std::exit(EXIT_FAILURE);
  }
  return byName;
}

template <typename Fn>
Fn As(FARPROC address) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(address));
}

}  // namespace

const Exports& TestedExports() {
  static const Exports exports = [] {
    library = LoadLibraryA("seriesfilters.dll");
    if (library == nullptr) {
      std::printf("cannot load seriesfilters.dll (error %lu)\n", GetLastError());
      std::exit(EXIT_FAILURE);
    }
#define SERIESFILTERS_BIND(ordinal, Name, ...) As<Name##Fn>(BindByNameAndOrdinal(#Name, ordinal)),
    return Exports{SERIESFILTERS_EXPORTS(SERIESFILTERS_BIND)};
#undef SERIESFILTERS_BIND
  }();
  return exports;
}

}  // namespace testing_support

namespace {

using namespace testing_support;

void CheckWorkedExamples(const std::string& where) {
  for (const WorkedExample& example : WorkedExamples()) {
    const std::vector<float> output =
        LibraryOutput(example.which, example.parameters, example.input, kUntouched);
    const auto [index, got] = FirstDifference(example, output);
    tally.Check(index < 0, example.name + where + ": element " + std::to_string(index) + " is " +
                               Describe(got));
  }
}

// The companion DLL's banks bound by name: their sizes past what the target holds are refused,
// never wrapped (on the 32-bit DLL, 57 million symbols of SuperSmoother once came out as
// 4,332,000,064 bytes, which a caller's allocation wraps to 37 MB), an initialiser refuses such a
// count without writing, and a bank's sequence word held by another call makes a tick busy.
void CheckCompanionBanks() {
  const HMODULE companion = GetModuleHandleA("seriesfilters_ext.dll");
  tally.Check(companion != nullptr, "seriesfilters_ext.dll is loaded");
  if (companion == nullptr) return;
  const auto bytes =
      As<decltype(&SuperSmootherBankBytes)>(GetProcAddress(companion, "SuperSmootherBankBytes"));
  const auto init =
      As<decltype(&SuperSmootherBankInit)>(GetProcAddress(companion, "SuperSmootherBankInit"));
  const auto update =
      As<decltype(&SeriesFilterBankUpdate)>(GetProcAddress(companion, "SeriesFilterBankUpdate"));
  const auto text = As<decltype(&SeriesFilterBankStatusText)>(
      GetProcAddress(companion, "SeriesFilterBankStatusText"));
  tally.Check(bytes && init && update && text, "the companion DLL's bank functions are bound");
  if (!(bytes && init && update && text)) return;
  const bool narrow = sizeof(void*) == 4;
  for (const int32_t symbols : {57000000, 40000000, INT32_MAX}) {
    const int64_t size = bytes(symbols);
    tally.Check(
        narrow ? size == SERIESFILTERS_STREAM_BAD_STATE : size >= int64_t{symbols} * 28,
        "SuperSmootherBankBytes(" + std::to_string(symbols) + ") is " + std::to_string(size));
  }
  tally.Check(bytes(1000) > 0 && bytes(1000) < 100000, "SuperSmootherBankBytes(1000)");

  alignas(SERIESFILTERS_BANK_ALIGNMENT) unsigned char memory[4096] = {};
  auto* bank = reinterpret_cast<SeriesFilterBank*>(memory);
  const int32_t periods[5] = {10, 10, 20, 20, 30};
  if (narrow) {
    tally.Check(init(bank, 57000000, periods) == SERIESFILTERS_STREAM_BAD_STATE &&
                    std::all_of(std::begin(memory), std::end(memory),
                                [](unsigned char b) { return b == 0; }),
                "SuperSmootherBankInit refuses 57 million symbols and writes nothing");
  }
  tally.Check(bytes(5) <= int64_t{sizeof memory} && init(bank, 5, periods) == 0,
              "a bank of five symbols");
  const float bars[5] = {1, 2, 3, 4, 5};
  float values[5];
  tally.Check(update(bank, bars, nullptr, values, nullptr) == 5, "a tick");
  memory[seriesfilters::kBankSequenceWord] ^= 1;  // odd, as while another call changes the bank
  tally.Check(update(bank, bars, nullptr, values, nullptr) == SERIESFILTERS_BANK_BUSY,
              "a tick on a bank that another call holds is busy");
  memory[seriesfilters::kBankSequenceWord] ^= 1;
  tally.Check(update(bank, bars, nullptr, values, nullptr) == 5, "a tick once the bank is free");
  tally.Check(std::string(text(SERIESFILTERS_BANK_BUSY)) ==
                  "the bank is in use by another call; a bank takes one call at a time",
              "the busy status's text");
}

#if defined(__i386__)
// The first line of `table` that `reference` does not have at the same place, for the failure
// message.
std::string FirstDifferentLine(std::string_view table, std::string_view reference) {
  for (std::size_t start = 0; start < table.size();) {
    const std::size_t end = std::min(table.find('\n', start), table.size() - 1) + 1;
    const std::string_view line = table.substr(start, end - start);
    if (reference.substr(start, line.size()) != line) return std::string(line.substr(0, 160));
    start = end;
  }
  return "(the table ends early)";
}
#endif

}  // namespace

int main(int argc, char** argv) {
  TestedExports();
  if (argc == 2 && std::string_view(argv[1]) == "--table") {
    // Binary, so that the table's bytes are those of the Linux one: no \r before each \n.
    _setmode(_fileno(stdout), _O_BINARY);
    const std::string table = BitTable();
    return std::fwrite(table.data(), 1, table.size(), stdout) == table.size() ? EXIT_SUCCESS
                                                                              : EXIT_FAILURE;
  }

  WorkedExamples();  // read once, before the precision changes

#if defined(__i386__)
  // The DLL's arithmetic is SSE2 and its exp and cos are its own, so the x87 precision that a host
  // process runs at changes no bit: 64 bits (MinGW programs), 53 (MSVC programs) or 24 (as
  // Direct3D 9 sets it, and some hosts do).
  const std::string table = BitTable();
  const unsigned int startingControl = _controlfp(0, 0);
  for (const auto& [precision, where] :
       {std::pair{_PC_64, " (x87 at 64 bits)"}, std::pair{_PC_53, " (x87 at 53 bits)"},
        std::pair{_PC_24, " (x87 at 24 bits)"}}) {
    _controlfp(precision, _MCW_PC);
    CheckWorkedExamples(where);
    const std::string again = BitTable();
    tally.Check(again == table,
                std::string("the bit table") + where + " differs from the one at " +
                    "the starting precision in: " + FirstDifferentLine(again, table));
  }
  _controlfp(startingControl, _MCW_PC);
#else
  CheckWorkedExamples("");
#endif

  // The DLL against the literal model built by the same compiler, on random series.
  for (const Export which : kAllExports) {
    RandomCases cases(1234u + static_cast<unsigned>(which));
    for (int trial = 0; trial < 200; ++trial) {
      const std::vector<float> input = cases.Series(cases.Length());
      const Parameters p = cases.Params();
      const bool same = SameBitPatterns(LibraryOutput(which, p, input, kUntouched),
                                        ModelOutput(which, p, input, kUntouched));
      tally.Check(same, Describe(which, p) + " differs from the literal model in trial " +
                            std::to_string(trial));
    }
  }

  // The companion DLL's streams against the DLL's exports.
  for (const Export which : kAllExports) {
    RandomCases cases(31u + static_cast<unsigned>(which));
    for (int trial = 0; trial < 20; ++trial) {
      const std::vector<std::string> failures =
          CheckStream(which, cases.Params(), cases.Series(cases.Length() % 400));
      tally.Check(failures.empty(), failures.empty() ? "" : failures.front());
    }
  }
  const std::vector<std::string> badStates = CheckBadStates();
  tally.Check(badStates.empty(), badStates.empty() ? "" : badStates.front());
  CheckCompanionBanks();

  // The many-series functions, with each kernel that the processor has, against the DLL's exports.
  for (const auto kernel : seriesfilters::kEveryManyKernel) {
    if (!seriesfilters::ForceManyKernel(kernel)) continue;
    const std::string name = std::string(" (kernel ") + NameOf(kernel) + ")";
    for (const Export which : kAllExports) {
      RandomUniverses universes(57u + static_cast<unsigned>(which));
      for (int trial = 0; trial < 15; ++trial) {
        const std::vector<std::string> failures = CheckMany(which, universes.Next());
        tally.Check(failures.empty(), failures.empty() ? "" : failures.front() + name);
      }
      const std::vector<std::string> empty = CheckEmptyCalls(which);
      tally.Check(empty.empty(), empty.empty() ? "" : empty.front() + name);
      // The banks against the DLL's streams, with the same kernel.
      const std::vector<std::string> banks = CheckBank(which, 91u + static_cast<unsigned>(which));
      tally.Check(banks.empty(), banks.empty() ? "" : banks.front() + name);
    }
  }

  std::printf("%d passed, %d failed\n", tally.passed, tally.failed);
  return tally.failed == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
