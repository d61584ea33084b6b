// The caller's floating-point settings change no bit: every export, stream and many-series call
// (each kernel forced) gives the default environment's bits under flush-to-zero, denormals-are-
// zero, each rounding mode and unmasked exceptions, and hands the caller's settings back.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "double_calls.h"
#include "ext/many.h"
#include "float_bits.h"
#include "many_checks.h"
#include "random_cases.h"
#include "sample_data.h"
#include "stream_checks.h"

#if defined(__SSE2__) || defined(__x86_64__)
#include <xmmintrin.h>
// Gates the rest of the file: it is defined just where a control register can be read and written
// below, so a build for another processor compiles no test here.
#define SERIESFILTERS_TEST_CONTROL 1
#elif defined(__aarch64__)
#define SERIESFILTERS_TEST_CONTROL 1
#endif

#if defined(SERIESFILTERS_TEST_CONTROL)

namespace {

using namespace testing_support;

// One row of the tables below. control is the whole register value to load, not bits to add to the
// current one, so a row that wants the exceptions masked on x86 has to include kDefault. name
// becomes the end of the test's name and must be unique and made of letters, digits or
// underscores.
struct Environment {
  const char* name;
  uint64_t control;
};

#if defined(__aarch64__)
// The volatile matters: without it the compiler could take the two reads around a call for the
// same value and merge them, and a changed register would go unseen.
uint64_t ReadControl() {
  uint64_t control;
  __asm__ __volatile__("mrs %0, fpcr" : "=r"(control));
  return control;
}
void WriteControl(uint64_t control) { __asm__ __volatile__("msr fpcr, %0" : : "r"(control)); }
constexpr uint64_t kDefault = 0;
// FPCR: FZ bit 24, the rounding in bits 22 and 23, default NaN bit 25, trap enables bits 8 to 12.
const Environment kEnvironments[] = {
    {"FlushToZero", 1u << 24},
    {"TowardZero", 3u << 22},
    {"Upward", 1u << 22},
    {"Downward", 2u << 22},
    {"DefaultNaN", 1u << 25},
    {"TrapsEnabled", 0x1F00u},
    {"AllOfThem", (1u << 24) | (3u << 22) | (1u << 25) | 0x1F00u},
};
#else
uint64_t ReadControl() { return _mm_getcsr(); }
void WriteControl(uint64_t control) { _mm_setcsr(static_cast<unsigned>(control)); }
// 0x1F80 is bits 7 to 12, the six exception masks, with rounding to nearest and no flushing. The
// last two rows leave it out, which unmasks the exceptions.
constexpr uint64_t kDefault = 0x1F80u;
// MXCSR: flush-to-zero bit 15, denormals-are-zero bit 6, the rounding in bits 13 and 14, the
// exception masks in bits 7 to 12.
const Environment kEnvironments[] = {
    {"FlushToZeroDenormalsAreZero", kDefault | 0x8040u},
    {"TowardZero", kDefault | 0x6000u},
    {"Upward", kDefault | 0x4000u},
    {"Downward", kDefault | 0x2000u},
    {"ExceptionsUnmasked", 0u},
    {"AllOfThem", 0x8040u | 0x6000u},
};
#endif

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of the struct's bytes.
void PrintTo(const Environment& environment, std::ostream* out) { *out << environment.name; }

// Runs call() with the environment's settings, and returns whether it handed back the settings
// it found: those the processor keeps (ARM64 processors may ignore the trap enables, as qemu does),
// not the flags the call raised.
template <class Call>
bool HandsBackSettings(const Environment& environment, Call&& call) {
  // The register is written and then read back, so the comparison starts from what the processor
  // kept rather than from what the row asked for.
  WriteControl(environment.control);
  // Clears the low six bits, which in MXCSR are the sticky exception flags. An inexact result in
  // call() sets 0x20 there, for example, and must not count as a changed setting.
  const uint64_t before = ReadControl() & ~uint64_t{0x3F};
  call();
  const uint64_t after = ReadControl() & ~uint64_t{0x3F};
  // Back to the default before returning, so that the caller's comparisons and the next expected
  // values are computed under default settings, whatever call() left behind.
  WriteControl(kDefault);
  return after == before;
}

// Eight series: a sample column, 300 tiny prices and six random ones of 250. The generator is
// built from a fixed number, so the tests share the same input.
std::vector<std::vector<float>> Series() {
  RandomCases cases(77u);
  std::vector<std::vector<float>> series = {SampleColumn(1)};
  // Subnormal prices: what flush-to-zero changes.
  std::vector<float> tiny(300);
  // Multiples 1 to 11 of 1e-39 are below the smallest normal float, about 1.18e-38, and 12 to 17
  // are above it, so the series keeps crossing the border where flushing begins.
  for (std::size_t i = 0; i < tiny.size(); ++i) tiny[i] = 1e-39f * static_cast<float>(i % 17 + 1);
  series.push_back(tiny);
  for (int k = 0; k < 6; ++k) series.push_back(cases.Series(250));
  return series;
}

class EnvironmentTest : public ::testing::TestWithParam<Environment> {};

TEST_P(EnvironmentTest, ExportsGiveTheDefaultBits) {
  const Environment& environment = GetParam();
  for (const std::vector<float>& input : Series()) {
    for (const Export which : kAllExports) {
      // Computed before the settings change, hence in the default environment. Both arrays start
      // as kUntouched, so an element written in one run but not in the other shows up as a
      // difference too.
      const std::vector<float> expected = LibraryOutput(which, {}, input, kUntouched);
      std::vector<float> output(input.size(), kUntouched);
      const bool handedBack = HandsBackSettings(environment, [&] {
        CallLibrary(which, {}, input.data(), static_cast<int32_t>(input.size()), output.data());
      });
      EXPECT_TRUE(handedBack) << NameOf(which);
      ASSERT_TRUE(SameBits(output, expected)) << NameOf(which) << ", " << input.size();
    }
  }
}

// Doubles between two floats, which the rounding mode rounds one way or the other, and at the
// float's subnormals, which flush-to-zero flushes: rounded as in the default settings.
TEST_P(EnvironmentTest, DoubleInputIsRoundedAsByDefault) {
  const Environment& environment = GetParam();
  for (const std::vector<float>& floats : Series()) {
    std::vector<double> input(floats.begin(), floats.end());
    // Moves each normal float by 1/128 to 1/64 of its spacing, up at odd places and down at even
    // ones. An odd 1.0 becomes 1 + 2^-30, which rounds to 1.0 by default but to 1 + 2^-23 upward;
    // an even one gives 1 - 2^-24 downward or toward zero.
    for (std::size_t i = 0; i < input.size(); ++i)
      input[i] *= i % 2 ? 1.0 + 0x1p-30 : 1.0 - 0x1p-30;
    const auto count = static_cast<int32_t>(input.size());
    for (const Export which : kAllExports) {
      for (const bool skip : {false, true}) {
        std::vector<float> expected(input.size(), kUntouched);
        // The reference is the same function under default settings, so this test compares
        // environments only; it does not judge the rounding itself.
        CallFromDouble(which, skip, {}, input.data(), count, expected.data());
        std::vector<float> output(input.size(), kUntouched);
        const bool handedBack = HandsBackSettings(environment, [&] {
          CallFromDouble(which, skip, {}, input.data(), count, output.data());
        });
        EXPECT_TRUE(handedBack) << NameOf(which);
        ASSERT_TRUE(SameBits(output, expected))
            << NameOf(which) << (skip ? ", skipping gaps, " : ", ") << input.size();
      }
    }
  }
}

TEST_P(EnvironmentTest, StreamsGiveTheDefaultBits) {
  const Environment& environment = GetParam();
  for (const std::vector<float>& input : Series()) {
    for (const Export which : kAllExports) {
      SeriesFilterStream reference = NewStream(which, {});
      const std::vector<float> expected = StreamedOneByOne(reference, input);
      SeriesFilterStream stream;
      std::vector<float> output(input.size(), kUntouched);
      std::vector<float> chunk = input;
      float peeked = kUntouched;
      float peekedDefault = kUntouched;
      // Setting up the stream is inside the call as well, so values derived from the parameters
      // are also computed under the changed settings.
      const bool handedBack = HandsBackSettings(environment, [&] {
        InitStream(which, {}, &stream);
        // The first half goes in bar by bar and the rest in one call: with 250 bars, 0 to 124
        // singly and 125 to 249 together. The peek between them must leave the state alone, or the
        // second half would differ from the reference.
        for (std::size_t k = 0; k < input.size() / 2; ++k) {
          SeriesFilterStreamUpdate(&stream, input[k], &output[k]);
        }
        SeriesFilterStreamPeek(&stream, input.back(), &peeked);
        SeriesFilterStreamUpdateMany(&stream, chunk.data() + input.size() / 2,
                                     static_cast<int32_t>(input.size() - input.size() / 2),
                                     output.data() + input.size() / 2);
      });
      EXPECT_TRUE(handedBack) << NameOf(which);
      ASSERT_TRUE(SameBits(output, expected)) << NameOf(which) << ", " << input.size();
      // A second stream takes the same first half under default settings, with no output array
      // because only its state is needed, and then peeks at the same bar.
      SeriesFilterStream half = NewStream(which, {});
      SeriesFilterStreamUpdateMany(&half, input.data(), static_cast<int32_t>(input.size() / 2),
                                   nullptr);
      SeriesFilterStreamPeek(&half, input.back(), &peekedDefault);
      ASSERT_TRUE(SameBits(peeked, peekedDefault)) << NameOf(which);
    }
  }
}

TEST_P(EnvironmentTest, ManySeriesGiveTheDefaultBitsWithEachKernel) {
  const Environment& environment = GetParam();
  const std::vector<std::vector<float>> series = Series();
  std::vector<const float*> inputs;
  std::vector<int32_t> counts;
  for (const std::vector<float>& s : series) {
    inputs.push_back(s.data());
    counts.push_back(static_cast<int32_t>(s.size()));
  }
  const auto lanes = static_cast<int32_t>(series.size());
  const std::vector<Parameters> parameters(series.size());
  for (const auto kernel : seriesfilters::kEveryManyKernel) {
    // A kernel that cannot be forced here is passed over, not failed.
    if (!seriesfilters::ForceManyKernel(kernel)) continue;
    for (const Export which : kAllExports) {
      std::vector<std::vector<float>> outputs;
      std::vector<float*> pointers;
      for (const std::vector<float>& s : series) outputs.emplace_back(s.size(), kUntouched);
      for (auto& o : outputs) pointers.push_back(o.data());
      const bool handedBack = HandsBackSettings(environment, [&] {
        CallMany(which, lanes, inputs.data(), counts.data(), parameters, pointers.data());
      });
      EXPECT_TRUE(handedBack) << NameOf(which);
      for (std::size_t i = 0; i < series.size(); ++i) {
        // The reference is the one-series export, computed outside the changed settings, so each
        // lane is checked against code that does not depend on the forced kernel.
        ASSERT_TRUE(SameBits(outputs[i], LibraryOutput(which, {}, series[i], kUntouched)))
            << NameOf(which) << ", lane " << i << ", " << NameOf(kernel);
      }
    }
  }
  // Forcing outlasts the loop, so it ends on the scalar kernel instead of the last one tried.
  seriesfilters::ForceManyKernel(seriesfilters::ManyKernel::kScalar);
}

INSTANTIATE_TEST_SUITE_P(Settings, EnvironmentTest, ::testing::ValuesIn(kEnvironments),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#endif
