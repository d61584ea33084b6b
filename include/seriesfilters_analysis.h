/*
 * seriesfilters analysis: in the companion library seriesfilters_ext, for each export,
 *
 *   <Name>SkipNaN(input, <parameters>, count, output): the export with NaN elements taken as gaps.
 *     A NaN element leaves the filter's state untouched and output[i] as the caller supplied it;
 *     every other element is, bit for bit, what the export gives on the series with the NaN
 *     elements taken out (its warm-up and the oscillators' window count the elements that are
 *     there). Infinite elements are data. The exports themselves let a NaN propagate.
 *
 *   <Name>FromDouble(input, <parameters>, count, output) and <Name>SkipNaNFromDouble(...): the
 *     export and <Name>SkipNaN on a series of doubles, each element rounded to the nearest float
 *     as it is read: the bits the float functions give on the series rounded first, without a
 *     pass (and an array) for the rounding. A double beyond the float range rounds to an
 *     infinity; a NaN stays NaN (a gap for SkipNaNFromDouble).
 *
 *   <Name>SettlingBars(<parameters>, tolerance): the bars the filter takes to settle, the larger
 *     of two figures measured as include/seriesfilters.h defines them, with tolerance as the
 *     fraction (0.01 for 1%): after a step from 100 to 110, the bars until every later value lies
 *     within tolerance of the step of the value the filter settles to on a long history at 110;
 *     from the start of a constant series at 100, the first bar from which every value lies
 *     within tolerance of the level of the value it settles to there (0 where every written value
 *     does). The oscillators are measured before their division by the scale, which the tolerance
 *     does not depend on. Returns the bars, SERIESFILTERS_BAD_ARGUMENT for a tolerance that is not
 *     in (0, 1), or a status where no figure says how fast the filter settles:
 *       SERIESFILTERS_NEVER_SETTLES  it does not settle within 2^20 bars, or settles to no number
 *                                    (parameters that make it unstable, NaN); the value it
 *                                    settles to on a long history is one at which its elements
 *                                    have stopped changing (OneEuroFilter with minPeriod 10^6
 *                                    still climbs from 0 after 2^21 bars).
 *       SERIESFILTERS_STOPS_SHORT    its float recursion comes to rest farther than the tolerance
 *                                    from where it should settle: elements are floats, and where
 *                                    the poles lie very near 1, a bar's change rounds away and the
 *                                    state repeats for good. At 1% and 0.1%, from period:
 *                                      SuperSmoother                            1024    329
 *                                      UltimateSmoother, LaguerreFilter (any    1024    329
 *                                      gamma; 1025 and 1026 still settle at 1%)
 *                                      HighPass, BandPass and                  28997  28996
 *                                      CyberneticOscillator (hpPeriod; 28998
 *                                      still settles)
 *                                    (10%: SuperSmoother 3329, UltimateSmoother 3224). Further
 *                                    on, from about 35000 for HighPass and 46000 for
 *                                    UltimateSmoother, the float recursion drifts away from the
 *                                    level without bound instead: it never settles.
 *                                    LaguerreOscillator and OneEuroFilter do not stop short.
 *       SERIESFILTERS_HARDLY_MOVES   no value of either test lies outside the tolerance, and the
 *                                    step does not take the output out of it either: the step
 *                                    moves the output by less than tolerance times the step, so
 *                                    the tolerance is met at once without the filter settling
 *                                    (BandPass and CyberneticOscillator from lpPeriod 411 with
 *                                    hpPeriod 48 at 1%; both with periods 2^31 - 1; HighPass(10)
 *                                    at 80%). A figure of 0 is a filter whose output is within
 *                                    the tolerance from its first written bar on while the step
 *                                    moves it by more (LaguerreFilter(0, 10) at 99%).
 *     OneEuroFilter's figure holds at the scale it is measured on: a level of 100 and a step of 10
 *     in the series' units. beta * |smoothedDelta| is in those units, so a series whose bars move
 *     more settles more slowly: a random walk at 10000 with steps of 100 (beta 0.5, minPeriod 10)
 *     is still 6% short of what the filter gives after a long history 15 bars after its start,
 *     and within 1% from bar 24 (steps of 300: 19% short, bar 37). The other filters are linear
 *     (the oscillators before their scale), so their figures hold at any scale.
 *
 *   <Name>Response(<parameters>, count, periods, gains, phases, delays): for a linear filter
 *     (those listed below), its gain, phase
 *     (radians, in (-pi, pi]) and group delay (bars) at cycles of periods[i] bars, from 2 (the
 *     shortest cycle a series of bars holds) to infinity (the trend, where the delay is the lag),
 *     from the coefficients the filter runs with, in double; the single-precision steps and the
 *     rounding of the elements are not part of it. At 2 bars, where SuperSmoother's,
 *     UltimateSmoother's, LaguerreFilter's and BandPass's gain is 0 (to within rounding, about
 *     1e-17), the phase and the delay are their limits from the longer periods: the zero that
 *     the design puts there is taken out of the coefficients, as exact, so that rounding does not
 *     decide them. The delay is NaN where the gain is exactly 0: the trend for HighPass and
 *     BandPass, which pass none of it and so have no lag behind it. LaguerreFilter with gamma 1
 *     is UltimateSmoother / 16: the delay is UltimateSmoother's. Any output array may be null.
 *     Returns 0, or SERIESFILTERS_BAD_ARGUMENT, writing nothing, for a filter that is not linear,
 *     a negative count, null periods, or a period below 2 or NaN (a shorter cycle would be
 *     answered as the longer one it aliases to).
 * BEGIN GENERATED analysis-linear-filters
 *     Linear: BandPass, HighPass, LaguerreFilter, SuperSmoother, UltimateSmoother.
 *     Not linear: CyberneticOscillator, LaguerreOscillator, OneEuroFilter.
 * END GENERATED analysis-linear-filters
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
/* The float elements come to rest farther than the tolerance from the level (see SettlingBars). */
#define SERIESFILTERS_STOPS_SHORT (-10)
/* No value of the test leaves the tolerance: met without settling, no figure (see SettlingBars). */
#define SERIESFILTERS_HARDLY_MOVES (-11)

/* BEGIN GENERATED analysis: written by tools/catalogue/expand.py. */
/* clang-format off */
SERIESFILTERS_API void SERIESFILTERS_CALL BandPassSkipNaN(
    const float* input, int32_t hpPeriod, int32_t lpPeriod, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* BandPassSkipNaNFn)(
    const float*, int32_t, int32_t, int32_t, float*);
SERIESFILTERS_API void SERIESFILTERS_CALL BandPassFromDouble(
    const double* input, int32_t hpPeriod, int32_t lpPeriod, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* BandPassFromDoubleFn)(
    const double*, int32_t, int32_t, int32_t, float*);
SERIESFILTERS_API void SERIESFILTERS_CALL BandPassSkipNaNFromDouble(
    const double* input, int32_t hpPeriod, int32_t lpPeriod, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* BandPassSkipNaNFromDoubleFn)(
    const double*, int32_t, int32_t, int32_t, float*);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL BandPassSettlingBars(
    int32_t hpPeriod, int32_t lpPeriod, double tolerance);
typedef int32_t(SERIESFILTERS_CALL* BandPassSettlingBarsFn)(int32_t, int32_t, double);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL BandPassResponse(
    int32_t hpPeriod, int32_t lpPeriod, int32_t count, const double* periods, double* gains,
    double* phases, double* delays);
typedef int32_t(SERIESFILTERS_CALL* BandPassResponseFn)(
    int32_t, int32_t, int32_t, const double*, double*, double*, double*);

SERIESFILTERS_API void SERIESFILTERS_CALL CyberneticOscillatorSkipNaN(
    const float* input, int32_t hpPeriod, int32_t lpPeriod, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* CyberneticOscillatorSkipNaNFn)(
    const float*, int32_t, int32_t, int32_t, float*);
SERIESFILTERS_API void SERIESFILTERS_CALL CyberneticOscillatorFromDouble(
    const double* input, int32_t hpPeriod, int32_t lpPeriod, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* CyberneticOscillatorFromDoubleFn)(
    const double*, int32_t, int32_t, int32_t, float*);
SERIESFILTERS_API void SERIESFILTERS_CALL CyberneticOscillatorSkipNaNFromDouble(
    const double* input, int32_t hpPeriod, int32_t lpPeriod, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* CyberneticOscillatorSkipNaNFromDoubleFn)(
    const double*, int32_t, int32_t, int32_t, float*);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL CyberneticOscillatorSettlingBars(
    int32_t hpPeriod, int32_t lpPeriod, double tolerance);
typedef int32_t(SERIESFILTERS_CALL* CyberneticOscillatorSettlingBarsFn)(int32_t, int32_t, double);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL CyberneticOscillatorResponse(
    int32_t hpPeriod, int32_t lpPeriod, int32_t count, const double* periods, double* gains,
    double* phases, double* delays);
typedef int32_t(SERIESFILTERS_CALL* CyberneticOscillatorResponseFn)(
    int32_t, int32_t, int32_t, const double*, double*, double*, double*);

SERIESFILTERS_API void SERIESFILTERS_CALL HighPassSkipNaN(
    const float* input, int32_t period, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* HighPassSkipNaNFn)(const float*, int32_t, int32_t, float*);
SERIESFILTERS_API void SERIESFILTERS_CALL HighPassFromDouble(
    const double* input, int32_t period, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* HighPassFromDoubleFn)(const double*, int32_t, int32_t, float*);
SERIESFILTERS_API void SERIESFILTERS_CALL HighPassSkipNaNFromDouble(
    const double* input, int32_t period, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* HighPassSkipNaNFromDoubleFn)(
    const double*, int32_t, int32_t, float*);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL HighPassSettlingBars(int32_t period, double tolerance);
typedef int32_t(SERIESFILTERS_CALL* HighPassSettlingBarsFn)(int32_t, double);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL HighPassResponse(
    int32_t period, int32_t count, const double* periods, double* gains, double* phases,
    double* delays);
typedef int32_t(SERIESFILTERS_CALL* HighPassResponseFn)(
    int32_t, int32_t, const double*, double*, double*, double*);

SERIESFILTERS_API void SERIESFILTERS_CALL LaguerreFilterSkipNaN(
    const float* input, float gamma, int32_t period, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* LaguerreFilterSkipNaNFn)(
    const float*, float, int32_t, int32_t, float*);
SERIESFILTERS_API void SERIESFILTERS_CALL LaguerreFilterFromDouble(
    const double* input, float gamma, int32_t period, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* LaguerreFilterFromDoubleFn)(
    const double*, float, int32_t, int32_t, float*);
SERIESFILTERS_API void SERIESFILTERS_CALL LaguerreFilterSkipNaNFromDouble(
    const double* input, float gamma, int32_t period, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* LaguerreFilterSkipNaNFromDoubleFn)(
    const double*, float, int32_t, int32_t, float*);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL LaguerreFilterSettlingBars(
    float gamma, int32_t period, double tolerance);
typedef int32_t(SERIESFILTERS_CALL* LaguerreFilterSettlingBarsFn)(float, int32_t, double);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL LaguerreFilterResponse(
    float gamma, int32_t period, int32_t count, const double* periods, double* gains,
    double* phases, double* delays);
typedef int32_t(SERIESFILTERS_CALL* LaguerreFilterResponseFn)(
    float, int32_t, int32_t, const double*, double*, double*, double*);

SERIESFILTERS_API void SERIESFILTERS_CALL LaguerreOscillatorSkipNaN(
    const float* input, float gamma, int32_t period, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* LaguerreOscillatorSkipNaNFn)(
    const float*, float, int32_t, int32_t, float*);
SERIESFILTERS_API void SERIESFILTERS_CALL LaguerreOscillatorFromDouble(
    const double* input, float gamma, int32_t period, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* LaguerreOscillatorFromDoubleFn)(
    const double*, float, int32_t, int32_t, float*);
SERIESFILTERS_API void SERIESFILTERS_CALL LaguerreOscillatorSkipNaNFromDouble(
    const double* input, float gamma, int32_t period, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* LaguerreOscillatorSkipNaNFromDoubleFn)(
    const double*, float, int32_t, int32_t, float*);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL LaguerreOscillatorSettlingBars(
    float gamma, int32_t period, double tolerance);
typedef int32_t(SERIESFILTERS_CALL* LaguerreOscillatorSettlingBarsFn)(float, int32_t, double);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL LaguerreOscillatorResponse(
    float gamma, int32_t period, int32_t count, const double* periods, double* gains,
    double* phases, double* delays);
typedef int32_t(SERIESFILTERS_CALL* LaguerreOscillatorResponseFn)(
    float, int32_t, int32_t, const double*, double*, double*, double*);

SERIESFILTERS_API void SERIESFILTERS_CALL OneEuroFilterSkipNaN(
    const float* input, int32_t minPeriod, float beta, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* OneEuroFilterSkipNaNFn)(
    const float*, int32_t, float, int32_t, float*);
SERIESFILTERS_API void SERIESFILTERS_CALL OneEuroFilterFromDouble(
    const double* input, int32_t minPeriod, float beta, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* OneEuroFilterFromDoubleFn)(
    const double*, int32_t, float, int32_t, float*);
SERIESFILTERS_API void SERIESFILTERS_CALL OneEuroFilterSkipNaNFromDouble(
    const double* input, int32_t minPeriod, float beta, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* OneEuroFilterSkipNaNFromDoubleFn)(
    const double*, int32_t, float, int32_t, float*);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL OneEuroFilterSettlingBars(
    int32_t minPeriod, float beta, double tolerance);
typedef int32_t(SERIESFILTERS_CALL* OneEuroFilterSettlingBarsFn)(int32_t, float, double);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL OneEuroFilterResponse(
    int32_t minPeriod, float beta, int32_t count, const double* periods, double* gains,
    double* phases, double* delays);
typedef int32_t(SERIESFILTERS_CALL* OneEuroFilterResponseFn)(
    int32_t, float, int32_t, const double*, double*, double*, double*);

SERIESFILTERS_API void SERIESFILTERS_CALL SuperSmootherSkipNaN(
    const float* input, int32_t period, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* SuperSmootherSkipNaNFn)(const float*, int32_t, int32_t, float*);
SERIESFILTERS_API void SERIESFILTERS_CALL SuperSmootherFromDouble(
    const double* input, int32_t period, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* SuperSmootherFromDoubleFn)(
    const double*, int32_t, int32_t, float*);
SERIESFILTERS_API void SERIESFILTERS_CALL SuperSmootherSkipNaNFromDouble(
    const double* input, int32_t period, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* SuperSmootherSkipNaNFromDoubleFn)(
    const double*, int32_t, int32_t, float*);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL SuperSmootherSettlingBars(
    int32_t period, double tolerance);
typedef int32_t(SERIESFILTERS_CALL* SuperSmootherSettlingBarsFn)(int32_t, double);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL SuperSmootherResponse(
    int32_t period, int32_t count, const double* periods, double* gains, double* phases,
    double* delays);
typedef int32_t(SERIESFILTERS_CALL* SuperSmootherResponseFn)(
    int32_t, int32_t, const double*, double*, double*, double*);

SERIESFILTERS_API void SERIESFILTERS_CALL UltimateSmootherSkipNaN(
    const float* input, int32_t period, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* UltimateSmootherSkipNaNFn)(const float*, int32_t, int32_t, float*);
SERIESFILTERS_API void SERIESFILTERS_CALL UltimateSmootherFromDouble(
    const double* input, int32_t period, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* UltimateSmootherFromDoubleFn)(
    const double*, int32_t, int32_t, float*);
SERIESFILTERS_API void SERIESFILTERS_CALL UltimateSmootherSkipNaNFromDouble(
    const double* input, int32_t period, int32_t count, float* output);
typedef void(SERIESFILTERS_CALL* UltimateSmootherSkipNaNFromDoubleFn)(
    const double*, int32_t, int32_t, float*);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL UltimateSmootherSettlingBars(
    int32_t period, double tolerance);
typedef int32_t(SERIESFILTERS_CALL* UltimateSmootherSettlingBarsFn)(int32_t, double);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL UltimateSmootherResponse(
    int32_t period, int32_t count, const double* periods, double* gains, double* phases,
    double* delays);
typedef int32_t(SERIESFILTERS_CALL* UltimateSmootherResponseFn)(
    int32_t, int32_t, const double*, double*, double*, double*);
/* clang-format on */
/* END GENERATED analysis */

#ifdef __cplusplus
}
#endif

#endif /* SERIESFILTERS_ANALYSIS_H */
