// The numeric model shared by every filter: series are stored as float, arithmetic is double,
// and the few single-precision steps are written as float expressions where they occur.
#pragma once

#include <cfloat>
#include <cstdint>

// A float expression must round to float at once; excess precision (x87) would change the bits.
static_assert(FLT_EVAL_METHOD == 0, "build with SSE2 arithmetic (-msse2 -mfpmath=sse)");

namespace seriesfilters {

// A float entering a double expression.
constexpr double Widen(float x) { return x; }

// A double result stored as an element: round to nearest, ties to even.
constexpr float RoundToFloat(double x) { return static_cast<float>(x); }

}  // namespace seriesfilters
