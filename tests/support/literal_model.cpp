/*
 * Computes the reference result of each export in scalar code, one element at a time. PolesFor
 * supplies the feedback coefficients of the two-pole filters, which the band-pass, cybernetic and
 * Laguerre functions run into temporary series, while OneEuroFilter stands alone. Both oscillators
 * end in Normalise, which scales by LeadingRms. Float or double width and the order of operations
 * are part of each result, so an algebraically equal rewrite can change bits. Elements a function
 * skips keep what the caller's array held.
 */
#include "literal_model.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/elementary_functions.h"
#include "core/numeric.h"

namespace literal_model {
namespace {

// Every computed element that is NaN is stored as the positive quiet NaN without payload.
float Computed(float y) {
  return std::isnan(y) ? seriesfilters::BitCast<float>(std::uint32_t{0x7FC00000u}) : y;
}

struct Poles {
  double a1, c2, c3;
};

// The poles have radius a1 and angle theta, giving c2 = 2·a1·cos(theta) and c3 = -a1². Period 20
// gives a1 ≈ 0.8008, c2 ≈ 1.5623 and c3 ≈ -0.6413. A negative period makes a1 exceed 1, so the
// feedback grows.
Poles PolesFor(int32_t period) {
  const double p = static_cast<double>(period);
  const double a1 = seriesfilters::CorrectlyRoundedExp(-4.442208259999999 / p);
  const double theta = (254.51999999999998 / p) * 0.017453292519444445;
  const double c2 = seriesfilters::CorrectlyRoundedCos(theta) * (a1 + a1);
  const double c3 = (-a1) * a1;
  return {a1, c2, c3};
}

void Normalise(const float* series, int32_t count, float* output) {
  const double rms = LeadingRms(series, count);
  // A zero scale leaves output unwritten; a NaN scale fails this test and turns every element into
  // NaN.
  if (rms == 0.0) return;
  const float r = static_cast<float>(rms);
  for (int32_t i = 0; i < count; ++i) output[i] = Computed(series[i] / r);
}

}  // namespace

// Input and output must be separate arrays, because input[i - 1] is read after output[i - 1] is
// written. The first two elements are copied without Computed, so their NaN payloads survive.
void SuperSmoother(const float* input, int32_t period, int32_t count, float* output) {
  const Poles k = PolesFor(period);
  // Makes the weights sum to one, so a constant series passes at its own level; period 20 gives
  // about 0.079.
  const double c1 = (1.0 - k.c2) - k.c3;
  for (int32_t i = 0; i < count; ++i) {
    if (i < 2) {
      output[i] = input[i];
      continue;
    }
    // Added in float before widening: 16777216 + 1 stays 16777216 here, which a double sum would
    // not reproduce.
    const float s = input[i - 1] + input[i];
    const double y =
        ((static_cast<double>(s) * c1) * 0.5 + k.c2 * static_cast<double>(output[i - 1])) +
        k.c3 * static_cast<double>(output[i - 2]);
    output[i] = Computed(static_cast<float>(y));
  }
}

void HighPass(const float* input, int32_t period, int32_t count, float* output) {
  const Poles k = PolesFor(period);
  const double c1 = ((k.c2 + 1.0) - k.c3) * 0.25;
  for (int32_t i = 0; i < count; ++i) {
    if (i < 4) {
      output[i] = 0.0f;
      continue;
    }
    // The second difference is rounded to float at each step; it is zero for a constant series.
    const float t = input[i - 1] + input[i - 1];
    const float u = input[i] - t;
    const float d = u + input[i - 2];
    const double y = (static_cast<double>(d) * c1 + k.c2 * static_cast<double>(output[i - 1])) +
                     k.c3 * static_cast<double>(output[i - 2]);
    output[i] = Computed(static_cast<float>(y));
  }
}

void UltimateSmoother(const float* input, int32_t period, int32_t count, float* output) {
  const Poles k = PolesFor(period);
  const double c1 = ((k.c2 + 1.0) - k.c3) * 0.25;
  for (int32_t i = 0; i < count; ++i) {
    if (i < 4) {
      output[i] = input[i];
      continue;
    }
    // Algebraically this is the input minus its high-pass, accumulated in a fixed order because
    // each addition rounds.
    double y = ((c1 + c1) - k.c2) * static_cast<double>(input[i - 1]);
    y = y + (1.0 - c1) * static_cast<double>(input[i]);
    y = y - (k.c3 + c1) * static_cast<double>(input[i - 2]);
    y = y + k.c2 * static_cast<double>(output[i - 1]);
    y = y + k.c3 * static_cast<double>(output[i - 2]);
    output[i] = Computed(static_cast<float>(y));
  }
}

void BandPass(const float* input, int32_t hpPeriod, int32_t lpPeriod, int32_t count,
              float* output) {
  // A negative count would otherwise convert to a huge vector size.
  if (count <= 0) return;
  std::vector<float> a(count);
  HighPass(input, hpPeriod, count, a.data());
  SuperSmoother(a.data(), lpPeriod, count, output);
}

void CyberneticOscillator(const float* input, int32_t hpPeriod, int32_t lpPeriod, int32_t count,
                          float* output) {
  if (count <= 0) return;
  std::vector<float> a(count);
  std::vector<float> b(count);
  HighPass(input, hpPeriod, count, a.data());
  SuperSmoother(a.data(), lpPeriod, count, b.data());
  Normalise(b.data(), count, output);
}

void LaguerreFilter(const float* input, float gamma, int32_t period, int32_t count, float* output) {
  if (count <= 0) return;
  std::vector<float> u(count);
  UltimateSmoother(input, period, count, u.data());
  const double g = gamma;
  double l1 = 0, l2 = 0, l3 = 0, l4 = 0, l5 = 0, p = 0;
  for (int32_t i = 0; i < count; ++i) {
    const double x = u[i];
    if (i >= 1) {
      // Each stage reads only the previous element's states, so l1 to l5 are replaced together
      // after the sum.
      const double n1 = (p - g * p) + g * l1;
      const double n2 = (l1 - g * l1) + g * l2;
      const double n3 = (l2 - g * l2) + g * l3;
      const double n4 = (l3 - g * l3) + g * l4;
      const double n5 = (l4 - g * l4) + g * l5;
      double s = n1 * 4.0;
      s = s + x;
      s = s + n2 * 6.0;
      s = s + n3 * 4.0;
      s = s + n5;
      // The weights 1, 4, 6, 4 and 1 total 16, which 0.0625 undoes. States start at zero, so a
      // constant 1 with gamma 0.8 gives about 0.1125 at element 1.
      output[i] = Computed(static_cast<float>(s) * 0.0625f);
      l1 = n1, l2 = n2, l3 = n3, l4 = n4, l5 = n5;
    }
    p = x;
  }
}

void LaguerreOscillator(const float* input, float gamma, int32_t period, int32_t count,
                        float* output) {
  if (count <= 0) return;
  std::vector<float> u(count);
  std::vector<float> d(count);
  UltimateSmoother(input, period, count, u.data());
  const double g = gamma;
  double l = 0, p = 0;
  for (int32_t i = 0; i < count; ++i) {
    const double x = u[i];
    // Skipped at element 0, where l is still zero and d[0] is therefore the smoothed input itself.
    if (i >= 1) l = (p - g * p) + g * l;
    d[i] = Computed(static_cast<float>(x - l));
    p = x;
  }
  Normalise(d.data(), count, output);
}

void OneEuroFilter(const float* input, int32_t minPeriod, float beta, int32_t count,
                   float* output) {
  double smoothedDelta = 0.0;
  double smoothed = 0.0;
  // Starts at 1 because delta needs a predecessor; output[0] is not written.
  for (int32_t i = 1; i < count; ++i) {
    const float delta = input[i] - input[i - 1];
    smoothedDelta =
        smoothedDelta * 0.721568742145388 + static_cast<double>(delta) * 0.2784312578546119;
    // With no movement, minPeriod 10 gives alpha ≈ 0.278 and minPeriod 0 gives 0.5.
    const double alpha =
        6.28318 /
        ((std::fabs(smoothedDelta) * static_cast<double>(beta) + static_cast<double>(minPeriod)) +
         12.56636);
    smoothed = smoothed * (1.0 - alpha) + static_cast<double>(input[i]) * alpha;
    output[i] = Computed(static_cast<float>(smoothed));
  }
}

double LeadingRms(const float* series, int32_t count) {
  const int32_t window = count < 100 ? count : 100;
  double sum = 0.0;
  for (int32_t k = 0; k < window; ++k) {
    // Squared in float, so large values overflow to infinity and tiny ones vanish to zero.
    const float q = series[k] * series[k];
    sum = sum + static_cast<double>(q);
  }
  // Also returns before the division when count is zero or less.
  if (sum == 0.0) return 0.0;
  return std::sqrt(sum / static_cast<double>(window));
}

}  // namespace literal_model
