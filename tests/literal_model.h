// A plain, literal model of every export, kept independent of the library's code: each stage runs
// over the whole series before the next starts, the two-pole filters read their previous results
// back from the array they write, and the composites keep every intermediate series. The
// differential tests compare the library with it bit for bit.
#pragma once

#include <cstdint>

namespace literal_model {

void SuperSmoother(const float* input, int32_t period, int32_t count, float* output);
void HighPass(const float* input, int32_t period, int32_t count, float* output);
void UltimateSmoother(const float* input, int32_t period, int32_t count, float* output);
void BandPass(const float* input, int32_t hpPeriod, int32_t lpPeriod, int32_t count, float* output);
void CyberneticOscillator(const float* input, int32_t hpPeriod, int32_t lpPeriod, int32_t count,
                          float* output);
void LaguerreFilter(const float* input, float gamma, int32_t period, int32_t count, float* output);
void LaguerreOscillator(const float* input, float gamma, int32_t period, int32_t count,
                        float* output);
void OneEuroFilter(const float* input, int32_t minPeriod, float beta, int32_t count, float* output);

// The scale of the oscillators: RMS of the first min(count, 100) elements, 0.0 for a zero sum.
double LeadingRms(const float* series, int32_t count);

}  // namespace literal_model
