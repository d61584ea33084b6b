// exp and cos are the library's own, correctly rounded: the shared library imports no function of
// the C runtime's math library, and the coefficient design gives, bit for bit, the values that
// MPFR rounds to, at periods where C runtimes' exp or cos are off by an ulp and at the extremes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/two_pole_coefficients.h"

namespace {

// The names of the symbols that the shared library leaves to other libraries.
std::vector<std::string> ImportedSymbols() {
  const std::string command =
      std::string(SERIESFILTERS_NM) + " -D --undefined-only '" + SERIESFILTERS_LIBRARY_FILE + "'";
  std::vector<std::string> names;
  FILE* listing = popen(command.c_str(), "r");
  if (listing == nullptr) return names;
  char line[512];
  while (std::fgets(line, sizeof line, listing) != nullptr) {
    std::string text = line;
    text = text.substr(0, text.find_first_of("@\n"));
    names.push_back(text.substr(text.find_last_of(' ') + 1));
  }
  EXPECT_EQ(pclose(listing), 0) << command;
  return names;
}

// exp, cos and their kin, in any of the forms C runtimes export: expf, cosl, __exp_finite, ...
bool IsMathFunction(std::string name) {
  static const std::set<std::string> kNames = {"exp",    "exp2", "expm1", "cos", "sin",
                                               "sincos", "tan",  "pow",   "log", "sqrt"};
  if (name.starts_with("__")) name.erase(0, 2);
  if (name.ends_with("_finite")) name.resize(name.size() - 7);
  if (kNames.count(name) > 0) return true;
  return (name.ends_with('f') || name.ends_with('l')) &&
         kNames.count(name.substr(0, name.size() - 1)) > 0;
}

TEST(MathImports, NoMathFunctionIsImported) {
  const std::vector<std::string> imported = ImportedSymbols();
  ASSERT_FALSE(imported.empty()) << "no undefined symbols read";  // the weak start-up hooks
  for (const std::string& name : imported) {
    EXPECT_FALSE(IsMathFunction(name)) << name << " is imported";
  }
}

struct ExpectedCoefficients {
  int32_t period;
  double a1;
  double c2;
  double c3;
};

// a1 = exp(-4.442208259999999 / p) and cos((254.51999999999998 / p) * 0.017453292519444445)
// correctly rounded by MPFR, c2 = cos * (a1 + a1) and c3 = (-a1) * a1 in double.
const ExpectedCoefficients kExpected[] = {
    {0, 0x0p+0, NAN, -0x0p+0},
    {1, 0x1.81ad3c137a9bep-7, -0x1.9bc06314906cdp-8, -0x1.228541f66b9aep-13},
    {2, 0x1.bc5f3b0537da3p-4, -0x1.0d0994e969624p-3, -0x1.81ad3c137a9bep-7},
    {-1, 0x1.53d9733b61b78p+6, -0x1.6ad370c402e33p+5, -0x1.c3299fe3d3561p+12},
    {10, 0x1.485b974ec5dd9p-1, 0x1.287d3d93e97e1p+0, -0x1.a52ad47ec6767p-2},
    {20, 0x1.9a05fd06c51d1p-1, 0x1.8ff3772080645p+0, -0x1.485b974ec5dd9p-1},
    // glibc's exp is an ulp off at these.
    {2599, 0x1.ff2029c83230bp-1, 0x1.ff1ff8da74373p+0, -0x1.fe40b56bd89e5p-1},
    {2761, 0x1.ff2d494037cd1p-1, 0x1.ff2d1de41ef3ap+0, -0x1.fe5ae9389a27p-1},
    {2786, 0x1.ff2f2ceac0543p-1, 0x1.ff2f0254d0a72p+0, -0x1.fe5eaf0158f22p-1},
    {4738, 0x1.ff852b1a625c1p-1, 0x1.ff851c5e79e4ep+0, -0x1.ff0a73ac92abdp-1},
    {6188, 0x1.ffa1f0c4ab993p-1, 0x1.ffa1e820de924p+0, -0x1.ff43f2d0ef6f6p-1},
    {8004, 0x1.ffb746819b417p-1, 0x1.ffb7415763535p+0, -0x1.ff6e9757a5433p-1},
    {8303, 0x1.ffb9e4c3546c7p-1, 0x1.ffb9dff699e36p+0, -0x1.ff73d3201ce2bp-1},
    {12802, 0x1.ffd286db4cb75p-1, 0x1.ffd284d658701p+0, -0x1.ffa511c0818cp-1},
    {-153, 0x1.078aaab428a87p+0, 0x1.076e3b7dabf31p+1, -0x1.0f4e35daa799bp+0},
    {-187, 0x1.0627744d28617p+0, 0x1.061484fba58bap+1, -0x1.0c74c82292ffcp+0},
    {-2650, 0x1.006df350f7e57p+0, 0x1.006ddbb468e6dp+1, -0x1.00dc15db0a00dp+0},
    {-14211, 0x1.00147d333262bp+0, 0x1.00147c614bae4p+1, -0x1.0028fc0a32005p+0},
    // Decided by the accurate evaluation: exp at 439017, cos at 324045.
    {439017, 0x1.fffeac7ae5e6dp-1, 0x1.fffeac7a75545p+0, -0x1.fffd58f6acf28p-1},
    {324045, 0x1.fffe3404b2ad6p-1, 0x1.fffe3403e40d9p+0, -0x1.fffc680b029a5p-1},
    {INT32_MIN, 0x1.00000008e2692p+0, 0x1.00000008e2692p+1, -0x1.00000011c4d24p+0},
    {INT32_MAX, 0x1.ffffffee3b2dcp-1, 0x1.ffffffee3b2dcp+0, -0x1.ffffffdc765b8p-1},
};

// Bit for bit; any NaN matches any NaN.
bool Same(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b) || (a != a && b != b);
}

TEST(CoefficientDesign, GivesTheCorrectlyRoundedValues) {
  for (const ExpectedCoefficients& expected : kExpected) {
    const seriesfilters::TwoPoleCoefficients k =
        seriesfilters::MakeTwoPoleCoefficients(expected.period);
    EXPECT_TRUE(Same(k.a1, expected.a1)) << expected.period << ": a1 " << std::hexfloat << k.a1;
    EXPECT_TRUE(Same(k.c2, expected.c2)) << expected.period << ": c2 " << std::hexfloat << k.c2;
    EXPECT_TRUE(Same(k.c3, expected.c3)) << expected.period << ": c3 " << std::hexfloat << k.c3;
  }
}

}  // namespace
