// The library's exp and cos away from the coefficient design's arguments, which
// tools/verify_elementary_functions checks exhaustively: special values, the ends of exp's range
// and its subnormal results, cos of large arguments (reduced with the digits of 2/pi), and the
// accurate evaluation of arguments close to a rounding boundary. Expected values from MPFR.
#include "core/elementary_functions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using seriesfilters::CorrectlyRoundedCos;
using seriesfilters::CorrectlyRoundedExp;
using seriesfilters::Evaluation;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Bit for bit; any NaN matches any NaN.
bool Same(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b) || (a != a && b != b);
}

struct Case {
  double argument;
  double expected;
};

TEST(CorrectlyRoundedExp, SpecialValuesAndTheEndsOfTheRange) {
  const Case cases[] = {
      {kNaN, kNaN},
      {-kInfinity, 0.0},
      {kInfinity, kInfinity},
      {0.0, 1.0},
      {-0.0, 1.0},
      {0x1p-60, 1.0},
      {1.0, 0x1.5bf0a8b145769p+1},
      {0x1.62e3d70a3d70ap+9, 0x1.fe9ce5c4c52b4p+1023},  // 709.78
      {710.0, kInfinity},
      {-0x1.624p+9, 0x0.e6cf6d08897acp-1022},  // -708.5, a subnormal result
      {-740.0, 0x0.0000000000055p-1022},
      {-746.0, 0.0},
  };
  for (const Case& c : cases) {
    const double value = CorrectlyRoundedExp(c.argument);
    EXPECT_TRUE(Same(value, c.expected))
        << std::hexfloat << "exp(" << c.argument << ") = " << value << ", not " << c.expected;
  }
}

TEST(CorrectlyRoundedCos, SpecialValuesAndLargeArguments) {
  const Case cases[] = {
      {kNaN, kNaN},
      {kInfinity, kNaN},
      {0.0, 1.0},
      {0x1.8p-27, 0x1.fffffffffffffp-1},
      {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54},  // the double nearest pi/2
      {100.0, 0x1.b981dbf665fdfp-1},
      {1e6, 0x1.df9df9906d32cp-1},
      {0x1p23, -0x1.cdb2c9e19e37fp-1},  // the first argument reduced with the digits of 2/pi
      {3e9, -0x1.4917f746fa4fp-3},
      {1e22, 0x1.0be2cef01c8f4p-1},
      {std::numeric_limits<double>::max(), -0x1.fffe62ecfab75p-1},
  };
  for (const Case& c : cases) {
    for (const double argument : {c.argument, -c.argument}) {
      const double value = CorrectlyRoundedCos(argument);
      EXPECT_TRUE(Same(value, c.expected))
          << std::hexfloat << "cos(" << argument << ") = " << value << ", not " << c.expected;
    }
  }
}

// Arguments of the coefficient design (periods 439017 and 324045) whose fast evaluation is too
// close to a rounding boundary to decide.
TEST(CorrectlyRoundedExpAndCos, DecideCloseCasesByTheAccurateEvaluation) {
  Evaluation evaluation;
  EXPECT_TRUE(Same(CorrectlyRoundedExp(-0x1.53858aabcbd8fp-17, &evaluation), 0x1.fffeac7ae5e6dp-1));
  EXPECT_EQ(evaluation, Evaluation::kAccurate);
  EXPECT_TRUE(Same(CorrectlyRoundedCos(0x1.cbfc356923366p-17, &evaluation), 0x1.ffffffff315f7p-1));
  EXPECT_EQ(evaluation, Evaluation::kAccurate);
}

}  // namespace
