#include "core/two_pole_coefficients.h"

#include "core/elementary_functions.h"

namespace seriesfilters {
namespace {

// -1.414 * 3.14159: the pole radius exponent, with pi taken as 3.14159.
constexpr double kPoleExponent = -4.442208259999999;
// 1.414 * 180: the pole angle in degrees times the period.
constexpr double kAngleDegrees = 254.51999999999998;
// 3.1415926535 / 180: degrees to radians, with a longer pi than the radius uses.
constexpr double kRadiansPerDegree = 0.017453292519444445;

}  // namespace

TwoPoleCoefficients MakeTwoPoleCoefficients(int32_t period) {
  const double p = period;
  const double a1 = CorrectlyRoundedExp(kPoleExponent / p);
  const double theta = (kAngleDegrees / p) * kRadiansPerDegree;
  const double c2 = CorrectlyRoundedCos(theta) * (a1 + a1);
  const double c3 = (-a1) * a1;
  return {a1, c2, c3};
}

}  // namespace seriesfilters
