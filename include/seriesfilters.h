/*
 * seriesfilters: digital filters and oscillators for evenly sampled series.
 *
 * Calls. Every function takes the input series, then its own parameters, then the element count,
 * then the output series, and returns nothing. A series is an array of `count` floats, element 0
 * the earliest sample. Below, x[i] is input[i], y[i] is output[i] and x[a..b] means elements a to
 * b, x[a..] elements a to count-1. A call reads at most x[0..count-1] and writes at most
 * y[0..count-1], nothing outside them; a `count` of zero or less reads and writes nothing. No
 * argument is checked: each function lists what odd parameters give. Typical parameters: periods of
 * 10 to 50 bars, gamma 0.5 to 0.8, beta 0 to 1.
 *
 * Arithmetic. Elements are floats and the arithmetic is double, except the steps marked "in
 * float", which are single precision. A float is widened where it enters a double expression; a
 * double stored as an element is rounded to the nearest float. The formulas are C: + and - group
 * from the left, a + b + c is (a + b) + c, and that grouping is part of the result. In a
 * recursion, y[i-1] and y[i-2] are the floats already stored. The same arguments give the same
 * bits on every call, thread and platform: the exp and cos of the coefficient design are the
 * library's own, correctly rounded, whatever the C runtime or the x87 precision of the caller.
 *
 * Unwritten elements keep what the caller put there: y[0] of LaguerreFilter and OneEuroFilter,
 * and the whole output of an oscillator whose scale is zero.
 *
 * NaN and infinity. A warm-up copy keeps its bits, NaN payloads included. Every computed element
 * that is NaN is the quiet NaN 0x7FC00000, whatever NaN went in. A NaN that enters a recursion
 * reaches every later element; each function says from which element on. An infinite input that
 * a recursion reads gives at most two infinite elements and NaN after them, as the recursion
 * subtracts infinities (OneEuroFilter lists its exception).
 *
 * In place: output may be the same array as input, with the same result. Threads: the functions
 * keep no state; calls may run at the same time as long as none writes an array that another
 * reads or writes. Memory: nothing is allocated, so no call can fail.
 *
 * Valid C (C99) and C++. The functions use the caller-cleans-up (cdecl) convention on 32-bit x86.
 */
#ifndef SERIESFILTERS_H
#define SERIESFILTERS_H

#include <stdint.h>

/*
 * The version of this header and of the libraries built with it. The build, the packages and the
 * companion library's SeriesFiltersVersion() take it from here. SERIESFILTERS_VERSION is
 * MAJOR * 10000 + MINOR * 100 + PATCH.
 */
#define SERIESFILTERS_VERSION_MAJOR 1
#define SERIESFILTERS_VERSION_MINOR 1
#define SERIESFILTERS_VERSION_PATCH 0
#define SERIESFILTERS_VERSION_STRING "1.1.0"
#define SERIESFILTERS_VERSION                                                \
  (SERIESFILTERS_VERSION_MAJOR * 10000 + SERIESFILTERS_VERSION_MINOR * 100 + \
   SERIESFILTERS_VERSION_PATCH)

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

/*
 * Settling, in bars, as each function quotes it. Step: 1000 bars, x[i] = 100 before bar 50 and
 * 100 + s from bar 50 on, s = 10 unless stated. The figure is the smallest n such that every y[i]
 * from i = 50 + n to the end lies within s / 100 (1% of the step) of the final value: 100 + s for
 * the smoothers, 0 for HighPass, BandPass and the oscillators, whose tolerance is s / 100 / r, r
 * being their scale. Start-up: 1000 bars of 100. The figure is the first bar from which every
 * written y[i] lies within 1 (1% of the level; 1 / r for LaguerreOscillator) of the final value.
 * The library's tests check every figure.
 *
 * The two-pole design, shared by HighPass, SuperSmoother and UltimateSmoother (and so by the
 * filters built on them), is computed once per call from P = period:
 *   a1 = exp(-4.442208259999999 / P)                             -1.414 * 3.14159 / P
 *   c2 = cos((254.51999999999998 / P) * 0.017453292519444445) * (a1 + a1)
 *                                            1.414 * 180 / P degrees, times 3.1415926535 / 180
 *   c3 = (-a1) * a1
 * Each filter derives its gain c1 from c2 and c3. Period 10: a1 = 0.641324, c2 = 1.158161,
 * c3 = -0.411296; period 20: 0.800827, 1.562309, -0.641324.
 *
 * The recursion starts from the warm-up elements, slope included: the output starts along the
 * straight line through its last two warm-up elements and leaves it as the filter settles, over
 * about a period. A period as long as the series or longer keeps it near that line throughout.
 *
 * Odd periods:
 *   0         a1 = 0 and c2 = NaN: every computed element is NaN; the warm-up is written as usual.
 *   1 and 2   the pole angle passes 90 degrees (c2 < 0): stable, constants pass, but hardly any
 *             smoothing (SuperSmoother with period 1 is close to the mean of two bars).
 *   negative  a1 > 1: the output grows by a factor of about a1 a bar until it overflows to
 *             infinity and turns NaN (period -10: within about 200 bars), unless it is exact: a
 *             constant stays constant, and HighPass of it 0.
 */

/*
 * BandPass: HighPass with hpPeriod, then SuperSmoother with lpPeriod on its result; keeps the
 * swings between the two periods.
 *   input     x[0..count-1]
 *   hpPeriod  HighPass period: slower swings are removed
 *   lpPeriod  SuperSmoother period: faster swings are removed
 *   count     number of elements
 *   output    y[0..count-1], every element written
 *
 * y = SuperSmoother(HighPass(x, hpPeriod), lpPeriod), bit for bit the two calls in turn, with no
 * intermediate series stored. y[0..3] are +0.0 for any input, and a constant series gives +0.0
 * throughout. x[0] and x[1] are never read; a NaN in x[i], i >= 2, makes y[max(i, 4)..] NaN.
 * hpPeriod 0 makes y[4..] NaN, lpPeriod 0 y[2..]; other periods as the two filters say.
 *
 * Settling (hpPeriod 48, lpPeriod 10): the response to the step decays in 41 bars.
 */
SERIESFILTERS_API void SERIESFILTERS_CALL BandPass(const float* input, int32_t hpPeriod,
                                                   int32_t lpPeriod, int32_t count, float* output);

/*
 * CyberneticOscillator: BandPass divided by its scale, so that it swings about 0 with an RMS near
 * 1.
 *   input, hpPeriod, lpPeriod, count  as BandPass
 *   output    y[0..count-1], or nothing when the scale is zero
 *
 * With b = BandPass(x, hpPeriod, lpPeriod) and m = min(count, 100), the scale is the RMS of
 * b[0..m-1], one value for the whole series:
 *   sum = 0.0; for k = 0 .. m-1: sum = sum + b[k] * b[k]    each square in float, the sum in order
 *   sum == 0.0: nothing is written; otherwise r = sqrt(sum / m) rounded to float and, for every i,
 *   y[i] = b[i] / r                                          in float
 * The scale is zero for a constant series, for any series of 4 elements or fewer (b[0..3] are 0)
 * and for a window whose elements are all 2^-75 or less in magnitude. Elements past index 99
 * never change it. y[0..3] are 0 unless the scale is NaN.
 *
 * A NaN in x[2..99] makes the scale NaN and every element NaN; one in x[i], i >= 100, makes
 * y[i..] NaN. An infinity in the window makes the scale infinite or NaN, and every element 0 or
 * NaN. A period of 0 makes every element NaN once count reaches 5 (3 for lpPeriod 0).
 *
 * Settling (48, 10): 41 bars, as BandPass. A constant series writes nothing.
 */
SERIESFILTERS_API void SERIESFILTERS_CALL CyberneticOscillator(const float* input, int32_t hpPeriod,
                                                               int32_t lpPeriod, int32_t count,
                                                               float* output);

/*
 * HighPass: two-pole high-pass filter; removes the trend and the cycles longer than `period`.
 *   input   x[0..count-1]
 *   period  cutoff period in bars (the two-pole design above)
 *   count   number of elements
 *   output  y[0..count-1], every element written
 *
 *   y[0..3] = +0.0, whatever the input
 *   i >= 4: d = x[i] - (x[i-1] + x[i-1]) + x[i-2]                in float, in this order
 *           y[i] = d * c1 + c2 * y[i-1] + c3 * y[i-2],  c1 = ((c2 + 1) - c3) * 0.25
 *
 * A series whose second difference d is exactly 0 (a constant, a line of whole numbers) gives
 * +0.0 throughout. x[0] and x[1] are never read; a NaN in x[i], i >= 2, makes y[max(i, 4)..] NaN.
 * Inputs beyond about 1.7e38 in magnitude overflow the float steps.
 *
 * Settling: the response to the step decays in 8, 16, 39 bars (period 10, 20, 48).
 */
SERIESFILTERS_API void SERIESFILTERS_CALL HighPass(const float* input, int32_t period,
                                                   int32_t count, float* output);

/*
 * LaguerreFilter: UltimateSmoother, then five one-pole Laguerre stages with feedback gamma,
 * summed with the weights 1, 4, 6, 4, 1 over 16. A larger gamma smooths more and lags more.
 *   input   x[0..count-1]
 *   gamma   feedback of the stages, 0 <= gamma < 1
 *   period  UltimateSmoother period
 *   count   number of elements
 *   output  y[1..count-1]; y[0] is never written (in place, it keeps x[0])
 *
 * With u = UltimateSmoother(x, period) and g = gamma; L1 .. L5 and p start at 0.0 and stay in
 * double from one element to the next:
 *   i = 0:  p = u[0]
 *   i >= 1: for k = 1 .. 5, each from the old values, all five before any is replaced:
 *             Lk = Lb - g * Lb + g * Lk                      Lb the stage below, p below L1
 *           s = L1 * 4 + u[i] + L2 * 6 + L3 * 4 + L5             L4 only feeds L5
 *           y[i] = (s rounded to float) * 0.0625 in float;  p = u[i]
 *
 * It starts from zero: on a constant c, y[1] = ((c - g * c) * 4 + c) / 16 (11.25 for 100 and
 * gamma 0.8), and the output climbs to c over the first bars.
 *
 * A NaN in x[i] makes y[max(i, 1)..] NaN. gamma 1: the stages stay 0 and y[i] = u[i] / 16.
 * gamma 0: the stages are delays, y[i] = (4 u[i-1] + u[i] + 6 u[i-2] + 4 u[i-3] + u[i-5]) / 16,
 * u before 0 taken as 0. -1 < gamma < 0: converges, ringing with alternating sign. gamma > 1 or
 * <= -1: grows without bound. gamma NaN or infinite: y[1..] NaN. period 0: y[4..] NaN.
 *
 * Settling (period 10, 20): gamma 0.5: 9, 22 bars after the step; gamma 0.8: 38, 36. Start-up,
 * the same for both periods (UltimateSmoother passes a constant): gamma 0.5: bar 14; 0.8: bar 38.
 */
SERIESFILTERS_API void SERIESFILTERS_CALL LaguerreFilter(const float* input, float gamma,
                                                         int32_t period, int32_t count,
                                                         float* output);

/*
 * LaguerreOscillator: UltimateSmoother minus one Laguerre stage of itself, divided by its scale:
 * how far the smoothed series runs ahead of its lagging copy.
 *   input, gamma, period, count  as LaguerreFilter
 *   output  y[0..count-1], or nothing when the scale is zero
 *
 * With u = UltimateSmoother(x, period) and g = gamma; L and p start at 0.0 and stay in double:
 *   i >= 1: L = p - g * p + g * L                              the first stage of LaguerreFilter
 *   d[i] = (u[i] - L) rounded to float;  p = u[i]            so d[0] = u[0] = x[0]
 * then y = d divided by its scale, the RMS of d[0..99] (of all of d when shorter), computed as
 * for CyberneticOscillator. The scale is zero when the first 100 elements of x are 0.
 *
 * Pitfall: d starts at x[0] and decays, so on a series far from 0 the first bars, which set the
 * scale, carry the series' level: a cycle of amplitude 5 swings to +-1.5 about level 0, +-0.22
 * about 100 and +-0.0023 about 10000 (gamma 0.8, period 20). Subtract the level (x[0], say) first
 * for a scale set by the swings.
 *
 * A NaN in x[0..99] makes every element NaN; one in x[i], i >= 100, makes y[i..] NaN. gamma 1:
 * d = u. gamma 0: d[i] = u[i] - u[i-1]. gamma -1: d never decays (on a constant c it alternates
 * c, -c). |gamma| > 1: d grows without bound. gamma NaN or infinite: every element NaN when count
 * is 2 or more (a single element does not use gamma). period 0: every element NaN when count is 5
 * or more.
 *
 * Settling (period 10, 20): gamma 0.5: 12, 20 bars after the step; gamma 0.8: 20, 24. Start-up
 * (d decaying to 0), the same for both periods: gamma 0.5: bar 7; 0.8: bar 21.
 */
SERIESFILTERS_API void SERIESFILTERS_CALL LaguerreOscillator(const float* input, float gamma,
                                                             int32_t period, int32_t count,
                                                             float* output);

/*
 * OneEuroFilter: exponential average whose period grows with the smoothed change between bars,
 * so that a series moving fast is smoothed more, not less.
 *   input      x[0..count-1]
 *   minPeriod  period of the average at rest
 *   beta       period added per unit of smoothed change, in the series' units; 0: a plain
 *              exponential average
 *   count      number of elements
 *   output     y[1..count-1]; y[0] is never written (in place, it keeps x[0])
 *
 * smoothedDelta and smoothed start at 0.0 and stay in double. For i >= 1:
 *   delta = x[i] - x[i-1]                                       in float
 *   smoothedDelta = smoothedDelta * 0.721568742145388 + delta * 0.2784312578546119
 *   alpha = 6.28318 / (fabs(smoothedDelta) * beta + minPeriod + 12.56636)
 *   smoothed = smoothed * (1 - alpha) + x[i] * alpha;  y[i] = smoothed rounded to float
 * alpha is 2 pi / (period + 4 pi), pi as 3.14159, for the period minPeriod + beta *
 * |smoothedDelta|; 0.2784312578546119 is its value for period 10.
 *
 * It starts from zero: y[1] = alpha * x[1], and the output climbs to the level over the first
 * bars. beta's term is in the series' units, so it acts on large moves: with beta 0.5 a step of
 * 1000 settles in 20 bars, one of 10 in 14.
 *
 * A NaN in x[i] makes y[max(i, 1)..] NaN, and so does an infinity in x[i], i >= 1. An infinite
 * x[0] makes smoothedDelta infinite for good: alpha is 0 and y is 0 throughout (NaN for beta 0).
 * minPeriod 0: alpha 0.5 at rest; -1 to -6: alpha up to 0.96; -7 to -9: alpha between 1 and 2,
 * overshooting by turns but converging; -10 or less: alpha 2.45 or more, or negative, at rest,
 * and the average grows without bound. beta < 0: the period shortens as the series moves; where
 * it falls below -9.42 the average overshoots by several times the move, without bound while the
 * series keeps moving. beta NaN: y[1..] NaN. beta infinite: alpha is 0 and y is 0 until
 * smoothedDelta is 0, NaN from then on.
 *
 * Settling (minPeriod 10; beta 0 and 0.5): 14 bars after the step; start-up: bar 15.
 */
SERIESFILTERS_API void SERIESFILTERS_CALL OneEuroFilter(const float* input, int32_t minPeriod,
                                                        float beta, int32_t count, float* output);

/*
 * SuperSmoother: two-pole low-pass filter; removes the swings shorter than `period`.
 *   input, period, count  as HighPass
 *   output  y[0..count-1], every element written
 *
 *   y[0] = x[0], y[1] = x[1]                                      copies
 *   i >= 2: y[i] = ((x[i-1] + x[i]) * c1) * 0.5 + c2 * y[i-1] + c3 * y[i-2],  c1 = (1 - c2) - c3
 *           with x[i-1] + x[i] in float
 *
 * c1 + c2 + c3 = 1: a constant series passes unchanged. A NaN in x[i] makes y[max(i, 2)..] NaN.
 * Inputs beyond about 1.7e38 in magnitude overflow the float sum.
 *
 * Settling: 10, 21, 50 bars after the step (period 10, 20, 48), overshoot included; start-up: 0.
 */
SERIESFILTERS_API void SERIESFILTERS_CALL SuperSmoother(const float* input, int32_t period,
                                                        int32_t count, float* output);

/*
 * UltimateSmoother: two-pole smoother with little lag; removes the swings shorter than `period`
 * and follows a straight line without lag. In exact arithmetic it is x minus HighPass of x; its
 * own recursion gives other last bits, so the subtraction is no substitute.
 *   input, period, count  as HighPass
 *   output  y[0..count-1], every element written
 *
 *   y[0..3] = x[0..3]                                              copies
 *   i >= 4: y[i] = ((c1 + c1) - c2) * x[i-1] + (1 - c1) * x[i] - (c3 + c1) * x[i-2]
 *                  + c2 * y[i-1] + c3 * y[i-2]
 *           every term in double, the weights computed as written, c1 = ((c2 + 1) - c3) * 0.25
 *
 * A constant series and a line of whole numbers pass unchanged. x[0] and x[1] are only copied; a
 * NaN in x[i], i >= 2, is copied when i < 4 and makes y[max(i, 4)..] NaN.
 *
 * Settling: 8, 16, 39 bars after the step (period 10, 20, 48), overshoot included; start-up: 0.
 */
SERIESFILTERS_API void SERIESFILTERS_CALL UltimateSmoother(const float* input, int32_t period,
                                                           int32_t count, float* output);

/* Pointer types for hosts that bind the functions by name at run time. */
/* BEGIN GENERATED export-pointer-types: written by tools/catalogue/expand.py. */
/* clang-format off */
typedef void(SERIESFILTERS_CALL* BandPassFn)(const float*, int32_t, int32_t, int32_t, float*);
typedef void(SERIESFILTERS_CALL* CyberneticOscillatorFn)(
    const float*, int32_t, int32_t, int32_t, float*);
typedef void(SERIESFILTERS_CALL* HighPassFn)(const float*, int32_t, int32_t, float*);
typedef void(SERIESFILTERS_CALL* LaguerreFilterFn)(const float*, float, int32_t, int32_t, float*);
typedef void(SERIESFILTERS_CALL* LaguerreOscillatorFn)(
    const float*, float, int32_t, int32_t, float*);
typedef void(SERIESFILTERS_CALL* OneEuroFilterFn)(const float*, int32_t, float, int32_t, float*);
typedef void(SERIESFILTERS_CALL* SuperSmootherFn)(const float*, int32_t, int32_t, float*);
typedef void(SERIESFILTERS_CALL* UltimateSmootherFn)(const float*, int32_t, int32_t, float*);
/* clang-format on */
/* END GENERATED export-pointer-types */

#ifdef __cplusplus
}
#endif

#endif /* SERIESFILTERS_H */
