// The library's boundary: the eight exported C functions, each forwarding to its filter.
#include "filters/filters.h"
#include "seriesfilters.h"

extern "C" {

void SERIESFILTERS_CALL BandPass(const float* input, int32_t hpPeriod, int32_t lpPeriod,
                                 int32_t count, float* output) {
  seriesfilters::BandPass(input, hpPeriod, lpPeriod, count, output);
}

void SERIESFILTERS_CALL CyberneticOscillator(const float* input, int32_t hpPeriod, int32_t lpPeriod,
                                             int32_t count, float* output) {
  seriesfilters::CyberneticOscillator(input, hpPeriod, lpPeriod, count, output);
}

void SERIESFILTERS_CALL HighPass(const float* input, int32_t period, int32_t count, float* output) {
  seriesfilters::HighPass(input, period, count, output);
}

void SERIESFILTERS_CALL LaguerreFilter(const float* input, float gamma, int32_t period,
                                       int32_t count, float* output) {
  seriesfilters::LaguerreFilter(input, gamma, period, count, output);
}

void SERIESFILTERS_CALL LaguerreOscillator(const float* input, float gamma, int32_t period,
                                           int32_t count, float* output) {
  seriesfilters::LaguerreOscillator(input, gamma, period, count, output);
}

void SERIESFILTERS_CALL OneEuroFilter(const float* input, int32_t minPeriod, float beta,
                                      int32_t count, float* output) {
  seriesfilters::OneEuroFilter(input, minPeriod, beta, count, output);
}

void SERIESFILTERS_CALL SuperSmoother(const float* input, int32_t period, int32_t count,
                                      float* output) {
  seriesfilters::SuperSmoother(input, period, count, output);
}

void SERIESFILTERS_CALL UltimateSmoother(const float* input, int32_t period, int32_t count,
                                         float* output) {
  seriesfilters::UltimateSmoother(input, period, count, output);
}

}  // extern "C"
