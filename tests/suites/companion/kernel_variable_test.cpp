// SERIESFILTERS_KERNEL: each value, set before the first call, chooses the kernel that the
// many-series functions and the banks run (or is refused, with one line on stderr, for the
// automatic choice), and every lane and symbol keeps its bits under it. The choice is made again
// in one process by forgetting it (ForgetManyKernel). Linked with the kernels directly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bank_checks.h"
#include "ext/banks.h"
#include "ext/many.h"
#include "many_checks.h"

namespace {

using namespace testing_support;
using seriesfilters::ManyKernel;

// One setting of the variable and what it should mean. names tells only whether the text spells a
// kernel, not whether this processor runs it; where it is false, kernel is a filler that Expected
// does not read.
struct Value {
  const char* name;   // the test's
  const char* value;  // null: unset
  bool names;         // names `kernel` (else no kernel at all)
  ManyKernel kernel;
};

// Letter case does not matter, but the whole text must match: a prefix such as avx, a space at
// either end or two names run together spell no kernel. The names must be valid in a test's name,
// hence avx2Spaced for the value with a space.
constexpr Value kValues[] = {
    {"Unset", nullptr, false, ManyKernel::kScalar},
    {"Empty", "", false, ManyKernel::kScalar},
    {"scalar", "scalar", true, ManyKernel::kScalar},
    {"SCALAR", "SCALAR", true, ManyKernel::kScalar},
    {"sse2", "sse2", true, ManyKernel::kSse2},
    {"Sse2", "Sse2", true, ManyKernel::kSse2},
    {"neon", "neon", true, ManyKernel::kNeon},
    {"NEON", "NEON", true, ManyKernel::kNeon},
    {"avx2", "avx2", true, ManyKernel::kAvx2},
    {"AVX2", "AVX2", true, ManyKernel::kAvx2},
    {"avx512", "avx512", true, ManyKernel::kAvx512},
    {"AvX512", "AvX512", true, ManyKernel::kAvx512},
    {"avx", "avx", false, ManyKernel::kScalar},
    {"avx2Spaced", "avx2 ", false, ManyKernel::kScalar},
    {"SpacedAvx2", " avx2", false, ManyKernel::kScalar},
    {"sse2avx2", "sse2avx2", false, ManyKernel::kScalar},
    {"fastest", "fastest", false, ManyKernel::kScalar},
};

// Keeps the last supported entry, so it relies on kEveryManyKernel being ordered from narrowest to
// widest.
ManyKernel Widest() {
  ManyKernel widest = ManyKernel::kScalar;
  for (const ManyKernel kernel : seriesfilters::kEveryManyKernel) {
    if (seriesfilters::ManyKernelSupported(kernel)) widest = kernel;
  }
  return widest;
}

// A value is refused for either of two reasons: it spells no kernel, or it spells one that cannot
// run here, as neon on x86. Leaving the variable unset or empty is no refusal.
bool Refused(const Value& v) {
  if (v.value == nullptr || v.value[0] == '\0') return false;
  return !v.names || !seriesfilters::ManyKernelSupported(v.kernel);
}

// The test of names is needed besides Refused: an unset variable is not refused, yet it names no
// kernel and must give the widest one.
ManyKernel Expected(const Value& v) { return Refused(v) || !v.names ? Widest() : v.kernel; }

// The line that a refused value writes.
std::string Refusal(const std::string& shown) {
  // Lists the supported kernels in table order, with a comma only between two names. The tests
  // compare the whole line, so a change in its wording has to be made here too.
  std::string supported;
  for (const ManyKernel kernel : seriesfilters::kEveryManyKernel) {
    if (!seriesfilters::ManyKernelSupported(kernel)) continue;
    if (!supported.empty()) supported += ", ";
    supported += seriesfilters::KernelName(kernel);
  }
  return "seriesfilters: SERIESFILTERS_KERNEL=" + shown +
         " names no kernel that this build and processor run (" + supported +
         "): using the automatic choice, " + seriesfilters::KernelName(Widest()) + "\n";
}

// The banks have tables of their own for AVX2 and, in 64-bit builds, AVX-512; the other kernels
// share the baseline table. The cast to void below keeps the parameter used where no x86 branch is
// compiled.
const seriesfilters::BankKernels* BankKernelsOf(ManyKernel kernel) {
#if defined(__x86_64__) || defined(__i386__)
  if (kernel == ManyKernel::kAvx2) return &seriesfilters::kAvx2BankKernels;
#if defined(__x86_64__)
  if (kernel == ManyKernel::kAvx512) return &seriesfilters::kAvx512BankKernels;
#endif
#endif
  (void)kernel;
  return &seriesfilters::kBaselineBankKernels;
}

void SetVariable(const char* value) {
#if defined(_WIN32)
  _putenv_s(seriesfilters::kKernelVariable, value == nullptr ? "" : value);  // "" removes it
#else
  if (value == nullptr) {
    unsetenv(seriesfilters::kKernelVariable);
  } else {
    // The final 1 overwrites an existing value; with 0, one inherited from the shell would stay in
    // force.
    setenv(seriesfilters::kKernelVariable, value, 1);
  }
#endif
}

class KernelVariable : public ::testing::TestWithParam<Value> {
 protected:
  // The variable set and the choice forgotten, then made by the first call; what it wrote.
  std::string ChooseFromTheVariable() {
    SetVariable(GetParam().value);
    // Forgetting comes after setting the variable, so that the next call chooses by the new value.
    seriesfilters::ForgetManyKernel();
    ::testing::internal::CaptureStderr();
    seriesfilters::ActiveManyKernel();
    // The second call must write nothing: the captured text is compared with a single line, so a
    // repeated message would fail the test.
    seriesfilters::ActiveManyKernel();
    return ::testing::internal::GetCapturedStderr();
  }
  // Runs after a failed assertion too, so the next test does not inherit this one's variable or
  // kernel.
  void TearDown() override {
    SetVariable(nullptr);
    seriesfilters::ForgetManyKernel();
  }
};

TEST_P(KernelVariable, ChoosesTheKernelOnce) {
  const Value& v = GetParam();
  const std::string written = ChooseFromTheVariable();
  EXPECT_EQ(seriesfilters::ActiveManyKernel(), Expected(v))
      << "chose " << seriesfilters::KernelName(seriesfilters::ActiveManyKernel());
  // Compares addresses: the active table must be the very object, not one with equal contents.
  EXPECT_EQ(&seriesfilters::ActiveBankKernels(), BankKernelsOf(Expected(v)));
  EXPECT_EQ(written, Refused(v) ? Refusal(v.value) : std::string());

  // Asks for the choice directly from the text, which must agree with what the variable led to,
  // down to the message captured from stderr.
  const seriesfilters::KernelChoice choice = seriesfilters::ChooseManyKernel(v.value);
  EXPECT_EQ(choice.kernel, Expected(v));
  EXPECT_EQ(choice.refused, Refused(v));
  EXPECT_EQ(std::string(choice.message), written);
}

TEST_P(KernelVariable, EveryLaneAndSymbolKeepsItsBits) {
  ChooseFromTheVariable();
  // Stops here if another kernel is active, since the checks below would then say nothing about
  // the one named.
  ASSERT_EQ(seriesfilters::ActiveManyKernel(), Expected(GetParam()));
  for (const Export which : kAllExports) {
    RandomUniverses universes(4242u + static_cast<unsigned>(which));
    for (int trial = 0; trial < 8; ++trial) {
      const std::vector<std::string> failures = CheckMany(which, universes.Next());
      // The streamed text is evaluated only on failure, so front() is not called on an empty list.
      ASSERT_TRUE(failures.empty())
          << NameOf(which) << ", trial " << trial << ": " << failures.front();
    }
    const std::vector<std::string> failures = CheckBank(which, 4343u);
    ASSERT_TRUE(failures.empty()) << NameOf(which) << "'s bank: " << failures.front();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryValue, KernelVariable, ::testing::ValuesIn(kValues),
                         [](const ::testing::TestParamInfo<Value>& info) {
                           return std::string(info.param.name);
                         });

// The value is shown as given up to 32 bytes, anything but printable ASCII as '?'.
TEST(KernelVariableRefusal, ShowsTheValueCutAndPrintable) {
  struct Case {
    std::string value, shown;
  };
  const std::string forty(40, 'x');
  // The literal after \x01 is split because a hex escape runs on through hex digits and would
  // swallow the a of avx2. The two bytes \xc3\xa9 give two question marks, as the count is by
  // byte. 32 characters are shown whole, while 40 are cut to 32 and followed by three dots.
  const Case cases[] = {
      {"avx2\t", "avx2?"},
      {"\x01"
       "avx2\xc3\xa9",
       "?avx2??"},
      {std::string(32, 'y'), std::string(32, 'y')},
      {forty, std::string(32, 'x') + "..."},
  };
  for (const Case& c : cases) {
    const seriesfilters::KernelChoice choice = seriesfilters::ChooseManyKernel(c.value.c_str());
    EXPECT_TRUE(choice.refused) << c.shown;
    EXPECT_EQ(choice.kernel, Widest());
    EXPECT_EQ(std::string(choice.message), Refusal(c.shown));
  }
}

}  // namespace
