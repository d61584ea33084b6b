// The filters behind the exported functions, one definition each.
#pragma once

#include <cstdint>

namespace seriesfilters {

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

}  // namespace seriesfilters
