// The parameters every benchmark measures the filters with, one member per parameter name of the
// export list.
#pragma once

#include <cstdint>

struct TypicalParameters {
  int32_t period = 20;
  int32_t hpPeriod = 48;
  int32_t lpPeriod = 10;
  float gamma = 0.8f;
  int32_t minPeriod = 10;
  float beta = 0.5f;
};
inline constexpr TypicalParameters kTypical;
