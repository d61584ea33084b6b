/*
 * seriesfilters analysis: in the companion library seriesfilters_ext, for each export,
 *
 *   <Name>SkipNaN(input, <parameters>, count, output): the export with NaN elements taken as gaps.
 *     A NaN element leaves the filter's state untouched and output[i] as the caller supplied it;
 *     every other element is, bit for bit, what the export gives on the series with the NaN
 *     elements taken out (its warm-up and the oscillators' window count the elements that are
 *     there). Infinite elements are data. The exports themselves let a NaN propagate.
 *
 *   <Name>SettlingBars(<parameters>, tolerance): the bars the filter takes to settle, the larger
 *     of two figures measured as include/seriesfilters.h defines them, with tolerance as the
 *     fraction (0.01 for 1%): after a step from 100 to 110, the bars until every later value lies
 *     within tolerance of the step of the value the filter settles to on a long history at 110;
 *     from the start of a constant series at 100, the first bar from which every value lies
 *     within tolerance of the level of the value it settles to there. The oscillators are
 *     measured before their division by the scale, which the tolerance does not depend on.
 *     Returns the bars, SERIESFILTERS_BAD_ARGUMENT for a tolerance that is not in (0, 1), or
 *     SERIESFILTERS_NEVER_SETTLES where the filter does not settle within 2^20 bars or settles to
 *     no number (parameters that make it unstable, NaN). Elements are floats, so a recursion
 *     whose poles lie very near 1 can stop short of its level, where one step's change rounds away:
 *     SuperSmoother stops 0.2 short of 110 for periods from about 1500, and never settles to 1% of
 *     the step.
 *
 *   <Name>Response(<parameters>, count, periods, gains, phases, delays): for a linear filter
 *     (BandPass, HighPass, LaguerreFilter, SuperSmoother and UltimateSmoother), its gain, phase
 *     (radians, in (-pi, pi]) and group delay (bars) at cycles of periods[i] bars (infinity: the
 *     trend, where the delay is the lag), from the coefficients the filter runs with, in double;
 *     the single-precision steps and the rounding of the elements are not part of it. Any output
 *     array may be null. Returns 0, or SERIESFILTERS_BAD_ARGUMENT for a filter that is not linear
 *     (the oscillators, OneEuroFilter), a negative count or null periods.
 *
 * Valid C (C99) and C++. The functions use the caller-cleans-up (cdecl) convention on 32-bit x86.
 */
#ifndef SERIESFILTERS_ANALYSIS_H
#define SERIESFILTERS_ANALYSIS_H

#include <stdint.h>

#include "seriesfilters.h"
#include "seriesfilters_stream.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The filter does not settle (see SettlingBars). */
#define SERIESFILTERS_NEVER_SETTLES (-9)

SERIESFILTERS_API void SERIESFILTERS_CALL BandPassSkipNaN(const float* input, int32_t hpPeriod,
                                                          int32_t lpPeriod, int32_t count,
                                                          float* output);
typedef void(SERIESFILTERS_CALL* BandPassSkipNaNFn)(const float*, int32_t, int32_t, int32_t,
                                                    float*);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL BandPassSettlingBars(int32_t hpPeriod,
                                                                  int32_t lpPeriod,
                                                                  double tolerance);
typedef int32_t(SERIESFILTERS_CALL* BandPassSettlingBarsFn)(int32_t, int32_t, double);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL BandPassResponse(int32_t hpPeriod, int32_t lpPeriod,
                                                              int32_t count, const double* periods,
                                                              double* gains, double* phases,
                                                              double* delays);
typedef int32_t(SERIESFILTERS_CALL* BandPassResponseFn)(int32_t, int32_t, int32_t, const double*,
                                                        double*, double*, double*);

SERIESFILTERS_API void SERIESFILTERS_CALL CyberneticOscillatorSkipNaN(const float* input,
                                                                      int32_t hpPeriod,
                                                                      int32_t lpPeriod,
                                                                      int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* CyberneticOscillatorSkipNaNFn)(const float*, int32_t, int32_t,
                                                                int32_t, float*);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL CyberneticOscillatorSettlingBars(int32_t hpPeriod,
                                                                              int32_t lpPeriod,
                                                                              double tolerance);
typedef int32_t(SERIESFILTERS_CALL* CyberneticOscillatorSettlingBarsFn)(int32_t, int32_t, double);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL
CyberneticOscillatorResponse(int32_t hpPeriod, int32_t lpPeriod, int32_t count,
                             const double* periods, double* gains, double* phases, double* delays);
typedef int32_t(SERIESFILTERS_CALL* CyberneticOscillatorResponseFn)(int32_t, int32_t, int32_t,
                                                                    const double*, double*, double*,
                                                                    double*);

SERIESFILTERS_API void SERIESFILTERS_CALL HighPassSkipNaN(const float* input, int32_t period,
                                                          int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* HighPassSkipNaNFn)(const float*, int32_t, int32_t, float*);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL HighPassSettlingBars(int32_t period, double tolerance);
typedef int32_t(SERIESFILTERS_CALL* HighPassSettlingBarsFn)(int32_t, double);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL HighPassResponse(int32_t period, int32_t count,
                                                              const double* periods, double* gains,
                                                              double* phases, double* delays);
typedef int32_t(SERIESFILTERS_CALL* HighPassResponseFn)(int32_t, int32_t, const double*, double*,
                                                        double*, double*);

SERIESFILTERS_API void SERIESFILTERS_CALL LaguerreFilterSkipNaN(const float* input, float gamma,
                                                                int32_t period, int32_t count,
                                                                float* output);
typedef void(SERIESFILTERS_CALL* LaguerreFilterSkipNaNFn)(const float*, float, int32_t, int32_t,
                                                          float*);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL LaguerreFilterSettlingBars(float gamma, int32_t period,
                                                                        double tolerance);
typedef int32_t(SERIESFILTERS_CALL* LaguerreFilterSettlingBarsFn)(float, int32_t, double);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL LaguerreFilterResponse(float gamma, int32_t period,
                                                                    int32_t count,
                                                                    const double* periods,
                                                                    double* gains, double* phases,
                                                                    double* delays);
typedef int32_t(SERIESFILTERS_CALL* LaguerreFilterResponseFn)(float, int32_t, int32_t,
                                                              const double*, double*, double*,
                                                              double*);

SERIESFILTERS_API void SERIESFILTERS_CALL LaguerreOscillatorSkipNaN(const float* input, float gamma,
                                                                    int32_t period, int32_t count,
                                                                    float* output);
typedef void(SERIESFILTERS_CALL* LaguerreOscillatorSkipNaNFn)(const float*, float, int32_t, int32_t,
                                                              float*);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL LaguerreOscillatorSettlingBars(float gamma,
                                                                            int32_t period,
                                                                            double tolerance);
typedef int32_t(SERIESFILTERS_CALL* LaguerreOscillatorSettlingBarsFn)(float, int32_t, double);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL
LaguerreOscillatorResponse(float gamma, int32_t period, int32_t count, const double* periods,
                           double* gains, double* phases, double* delays);
typedef int32_t(SERIESFILTERS_CALL* LaguerreOscillatorResponseFn)(float, int32_t, int32_t,
                                                                  const double*, double*, double*,
                                                                  double*);

SERIESFILTERS_API void SERIESFILTERS_CALL OneEuroFilterSkipNaN(const float* input,
                                                               int32_t minPeriod, float beta,
                                                               int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* OneEuroFilterSkipNaNFn)(const float*, int32_t, float, int32_t,
                                                         float*);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL OneEuroFilterSettlingBars(int32_t minPeriod,
                                                                       float beta,
                                                                       double tolerance);
typedef int32_t(SERIESFILTERS_CALL* OneEuroFilterSettlingBarsFn)(int32_t, float, double);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL OneEuroFilterResponse(int32_t minPeriod, float beta,
                                                                   int32_t count,
                                                                   const double* periods,
                                                                   double* gains, double* phases,
                                                                   double* delays);
typedef int32_t(SERIESFILTERS_CALL* OneEuroFilterResponseFn)(int32_t, float, int32_t, const double*,
                                                             double*, double*, double*);

SERIESFILTERS_API void SERIESFILTERS_CALL SuperSmootherSkipNaN(const float* input, int32_t period,
                                                               int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* SuperSmootherSkipNaNFn)(const float*, int32_t, int32_t, float*);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL SuperSmootherSettlingBars(int32_t period,
                                                                       double tolerance);
typedef int32_t(SERIESFILTERS_CALL* SuperSmootherSettlingBarsFn)(int32_t, double);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL SuperSmootherResponse(int32_t period, int32_t count,
                                                                   const double* periods,
                                                                   double* gains, double* phases,
                                                                   double* delays);
typedef int32_t(SERIESFILTERS_CALL* SuperSmootherResponseFn)(int32_t, int32_t, const double*,
                                                             double*, double*, double*);

SERIESFILTERS_API void SERIESFILTERS_CALL UltimateSmootherSkipNaN(const float* input,
                                                                  int32_t period, int32_t count,
                                                                  float* output);
typedef void(SERIESFILTERS_CALL* UltimateSmootherSkipNaNFn)(const float*, int32_t, int32_t, float*);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL UltimateSmootherSettlingBars(int32_t period,
                                                                          double tolerance);
typedef int32_t(SERIESFILTERS_CALL* UltimateSmootherSettlingBarsFn)(int32_t, double);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL UltimateSmootherResponse(int32_t period, int32_t count,
                                                                      const double* periods,
                                                                      double* gains, double* phases,
                                                                      double* delays);
typedef int32_t(SERIESFILTERS_CALL* UltimateSmootherResponseFn)(int32_t, int32_t, const double*,
                                                                double*, double*, double*);

#ifdef __cplusplus
}
#endif

#endif /* SERIESFILTERS_ANALYSIS_H */
