// A Windows host for the DLL: loads seriesfilters.dll with LoadLibrary, binds every export by name
// and by ordinal, and checks the worked examples and the literal model bit for bit. Prints a line
// per failure and a closing count; exits non-zero on any difference.
#include <float.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "exports_binding.h"
#include "random_cases.h"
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

int main() {
  using namespace testing_support;
  TestedExports();

  // The worked examples hold to the bit with this C runtime's exp and cos as with glibc's; a
  // difference in their last bit would show here first, as a failure to investigate, not to
  // loosen. The runtime's exp and cos are x87 code, so they run under both x87 precisions a
  // Windows process starts with: 64 bits (MinGW programs) and 53 bits (MSVC programs).
  const unsigned int startingControl = _controlfp(0, 0);
  for (const unsigned int precision : {_PC_64, _PC_53}) {
    _controlfp(precision, _MCW_PC);
    const std::string where = precision == _PC_64 ? " (x87 at 64 bits)" : " (x87 at 53 bits)";
    for (const WorkedExample& example : WorkedExamples()) {
      const std::vector<float> output =
          LibraryOutput(example.which, example.parameters, example.input, kUntouched);
      const auto [index, got] = FirstDifference(example, output);
      tally.Check(index < 0, example.name + where + ": element " + std::to_string(index) + " is " +
                                 Describe(got));
    }
  }
  _controlfp(startingControl, _MCW_PC);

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

  std::printf("%d passed, %d failed\n", tally.passed, tally.failed);
  return tally.failed == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
