// The pole pair shared by SuperSmoother, HighPass and UltimateSmoother.
#pragma once

#include <cstdint>

namespace seriesfilters {

// a1 = exp(-1.414 * 3.14159 / period), c2 = 2 * a1 * cos(1.414 * 180 / period degrees),
// c3 = -a1 * a1.
struct TwoPoleCoefficients {
  double a1;
  double c2;
  double c3;
};

// Evaluates exp and cos once each. No period is rejected: 0 gives a1 = 0 and c2 = NaN.
TwoPoleCoefficients MakeTwoPoleCoefficients(int32_t period);

}  // namespace seriesfilters
