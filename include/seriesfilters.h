/*
 * seriesfilters: digital filters and oscillators for evenly sampled series.
 *
 * Every function takes the input series first, then its own parameters, then the element count,
 * then the output series. Series are arrays of `count` floats, element 0 the earliest sample.
 * Nothing is returned: results travel only through `output`. A `count` of zero or less reads and
 * writes nothing. `output` may be the same array as `input`.
 *
 * Elements that a call leaves as the caller supplied them:
 *   - LaguerreFilter and OneEuroFilter never write output[0];
 *   - CyberneticOscillator and LaguerreOscillator write nothing when the root mean square of the
 *     first 100 elements of their intermediate series is zero.
 *
 * No function allocates memory, keeps state or touches memory outside the caller's arrays.
 *
 * Valid C and C++. The functions use the caller-cleans-up (cdecl) convention on 32-bit x86.
 */
#ifndef SERIESFILTERS_H
#define SERIESFILTERS_H

#include <stdint.h>

#if defined(_WIN32) || defined(__CYGWIN__)
#define SERIESFILTERS_API
#elif defined(__GNUC__)
#define SERIESFILTERS_API __attribute__((visibility("default")))
#else
#define SERIESFILTERS_API
#endif

#if defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
#define SERIESFILTERS_CALL __cdecl
#else
#define SERIESFILTERS_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* HighPass with hpPeriod followed by SuperSmoother with lpPeriod. */
SERIESFILTERS_API void SERIESFILTERS_CALL BandPass(const float* input, int32_t hpPeriod,
                                                   int32_t lpPeriod, int32_t count, float* output);

/* BandPass divided by the root mean square of its first 100 elements. */
SERIESFILTERS_API void SERIESFILTERS_CALL CyberneticOscillator(const float* input, int32_t hpPeriod,
                                                               int32_t lpPeriod, int32_t count,
                                                               float* output);

/* Two-pole high-pass filter; output[0] to output[3] are zero. */
SERIESFILTERS_API void SERIESFILTERS_CALL HighPass(const float* input, int32_t period,
                                                   int32_t count, float* output);

/* UltimateSmoother followed by a five-stage Laguerre smoother; output[0] is not written. */
SERIESFILTERS_API void SERIESFILTERS_CALL LaguerreFilter(const float* input, float gamma,
                                                         int32_t period, int32_t count,
                                                         float* output);

/* UltimateSmoother minus one Laguerre stage of itself, divided by its root mean square. */
SERIESFILTERS_API void SERIESFILTERS_CALL LaguerreOscillator(const float* input, float gamma,
                                                             int32_t period, int32_t count,
                                                             float* output);

/* Adaptive exponential average; output[0] is not written. */
SERIESFILTERS_API void SERIESFILTERS_CALL OneEuroFilter(const float* input, int32_t minPeriod,
                                                        float beta, int32_t count, float* output);

/* Two-pole low-pass filter; output[0] and output[1] are copies of the input. */
SERIESFILTERS_API void SERIESFILTERS_CALL SuperSmoother(const float* input, int32_t period,
                                                        int32_t count, float* output);

/* Two-pole low-lag smoother; output[0] to output[3] are copies of the input. */
SERIESFILTERS_API void SERIESFILTERS_CALL UltimateSmoother(const float* input, int32_t period,
                                                           int32_t count, float* output);

/* Pointer types for hosts that bind the functions by name at run time. */
typedef void(SERIESFILTERS_CALL* BandPassFn)(const float*, int32_t, int32_t, int32_t, float*);
typedef void(SERIESFILTERS_CALL* CyberneticOscillatorFn)(const float*, int32_t, int32_t, int32_t,
                                                         float*);
typedef void(SERIESFILTERS_CALL* HighPassFn)(const float*, int32_t, int32_t, float*);
typedef void(SERIESFILTERS_CALL* LaguerreFilterFn)(const float*, float, int32_t, int32_t, float*);
typedef void(SERIESFILTERS_CALL* LaguerreOscillatorFn)(const float*, float, int32_t, int32_t,
                                                       float*);
typedef void(SERIESFILTERS_CALL* OneEuroFilterFn)(const float*, int32_t, float, int32_t, float*);
typedef void(SERIESFILTERS_CALL* SuperSmootherFn)(const float*, int32_t, int32_t, float*);
typedef void(SERIESFILTERS_CALL* UltimateSmootherFn)(const float*, int32_t, int32_t, float*);

#ifdef __cplusplus
}
#endif

#endif /* SERIESFILTERS_H */
