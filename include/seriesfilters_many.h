/*
 * seriesfilters on many series at once: each export applied to a whole universe of series, or to
 * one series with many parameters, in one call, with the bits of the single calls. In the
 * companion library seriesfilters_ext (libseriesfilters_ext.so, seriesfilters_ext.dll).
 *
 * The contract: lane i of a call is exactly the export called on inputs[i], counts[i], the
 * parameters' element i and outputs[i], bit for bit, NaN and the elements the export leaves
 * unwritten included. The series need not share a length (a count of zero or less is an empty
 * series, as for the export) nor parameters: every parameter is an array with one element per
 * series. The same input pointer may appear in many lanes, for a parameter sweep over one series;
 * outputs[i] may be inputs[i] (in place), but no output array may overlap another lane's input or
 * output. The inputs may lie anywhere: rows of a two-dimensional array, columns of a table stored
 * by column, the same series again.
 *
 * Each function takes seriesCount, the array of input pointers, the array of counts, one array per
 * parameter of its export (in the export's order, named in the plural), and the array of output
 * pointers:
 *   SuperSmootherMany(seriesCount, inputs, counts, periods, outputs)
 * runs SuperSmoother(inputs[i], periods[i], counts[i], outputs[i]) for every i from 0 to
 * seriesCount - 1. A seriesCount of zero or less does nothing and reads no array, so null arrays
 * are fine then; inputs[i] and outputs[i] are not read for a series whose count is zero or less.
 *
 * Nothing is checked, as for the exports: odd parameters give what the export gives, never a
 * crash, and no call reads or writes outside inputs[i][0 .. counts[i]-1] and
 * outputs[i][0 .. counts[i]-1]. Each output element is stored at most once. Nothing is allocated
 * (the functions work on the stack), no thread is started and no state is kept; calls may run at
 * the same time on distinct outputs, so a host may give each of its threads a block of series.
 *
 * Speed: the series run side by side in the vector registers, one per lane, as many at once as
 * the processor's widest registers hold (the kernel, below), with the same IEEE operations in
 * every lane as the export's. Series of similar length are grouped: a call on series of one
 * length wastes nothing, and a series far longer than the others costs about what the export
 * costs on it.
 *
 * Kernel: the first call of a many-series or bank function in the process chooses the kernel
 * that every call runs from then on: the widest that the build and processor have (SSE2, AVX2 or
 * AVX-512 on x86, NEON on ARM64), or the one that the environment variable SERIESFILTERS_KERNEL
 * names, in any case: scalar (the export on each series in turn), sse2, avx2, avx512 or neon.
 * It is read once, at that first call, so set it before. Every kernel gives the same bits: the
 * variable changes the speed alone (to compare kernels, or to run another machine's). A value
 * that names no kernel that this build and processor run (avx512 on a processor without
 * AVX-512, neon on x86, a misspelt name) is refused: the calls run the automatic choice, as if
 * it were unset, and the first call writes one line to stderr naming the variable, the value and
 * the kernels there are, such as
 *   seriesfilters: SERIESFILTERS_KERNEL=avx512 names no kernel that this build and processor
 *   run (scalar, sse2, avx2): using the automatic choice, avx2
 * (on one line). No call fails or returns anything else for it. Unset or empty: the automatic
 * choice, silently.
 *
 * Valid C (C99) and C++. The functions use the caller-cleans-up (cdecl) convention on 32-bit x86.
 */
#ifndef SERIESFILTERS_MANY_H
#define SERIESFILTERS_MANY_H

#include <stdint.h>

#include "seriesfilters.h"

#ifdef __cplusplus
extern "C" {
#endif

/* BEGIN GENERATED many: written by tools/catalogue/expand.py. */
/* clang-format off */
/* BandPass on every series. */
SERIESFILTERS_API void SERIESFILTERS_CALL BandPassMany(
    int32_t seriesCount, const float* const* inputs, const int32_t* counts,
    const int32_t* hpPeriods, const int32_t* lpPeriods, float* const* outputs);
/* CyberneticOscillator on every series; a lane whose scale is zero leaves its output untouched. */
SERIESFILTERS_API void SERIESFILTERS_CALL CyberneticOscillatorMany(
    int32_t seriesCount, const float* const* inputs, const int32_t* counts,
    const int32_t* hpPeriods, const int32_t* lpPeriods, float* const* outputs);
/* HighPass on every series. */
SERIESFILTERS_API void SERIESFILTERS_CALL HighPassMany(
    int32_t seriesCount, const float* const* inputs, const int32_t* counts, const int32_t* periods,
    float* const* outputs);
/* LaguerreFilter on every series; outputs[i][0] is never written. */
SERIESFILTERS_API void SERIESFILTERS_CALL LaguerreFilterMany(
    int32_t seriesCount, const float* const* inputs, const int32_t* counts, const float* gammas,
    const int32_t* periods, float* const* outputs);
/* LaguerreOscillator on every series; a lane whose scale is zero leaves its output untouched. */
SERIESFILTERS_API void SERIESFILTERS_CALL LaguerreOscillatorMany(
    int32_t seriesCount, const float* const* inputs, const int32_t* counts, const float* gammas,
    const int32_t* periods, float* const* outputs);
/* OneEuroFilter on every series; outputs[i][0] is never written. */
SERIESFILTERS_API void SERIESFILTERS_CALL OneEuroFilterMany(
    int32_t seriesCount, const float* const* inputs, const int32_t* counts,
    const int32_t* minPeriods, const float* betas, float* const* outputs);
/* SuperSmoother on every series. */
SERIESFILTERS_API void SERIESFILTERS_CALL SuperSmootherMany(
    int32_t seriesCount, const float* const* inputs, const int32_t* counts, const int32_t* periods,
    float* const* outputs);
/* UltimateSmoother on every series. */
SERIESFILTERS_API void SERIESFILTERS_CALL UltimateSmootherMany(
    int32_t seriesCount, const float* const* inputs, const int32_t* counts, const int32_t* periods,
    float* const* outputs);
/* clang-format on */
/* END GENERATED many */

/*
 * The same with NaN elements taken as gaps: lane i is exactly <Name>SkipNaN of
 * seriesfilters_analysis.h on its series (the export on the series without its NaN elements, the
 * NaN elements left untouched). A lane whose NaN elements all lead runs in the vector lanes from
 * its first number; a lane with NaN inside runs alone, element by element. Each series is read
 * once more than the plain functions read it, to find its gaps. The pointer types are the plain
 * functions'.
 */
/* BEGIN GENERATED many-skip-nan: written by tools/catalogue/expand.py. */
/* clang-format off */
SERIESFILTERS_API void SERIESFILTERS_CALL BandPassManySkipNaN(
    int32_t seriesCount, const float* const* inputs, const int32_t* counts,
    const int32_t* hpPeriods, const int32_t* lpPeriods, float* const* outputs);
SERIESFILTERS_API void SERIESFILTERS_CALL CyberneticOscillatorManySkipNaN(
    int32_t seriesCount, const float* const* inputs, const int32_t* counts,
    const int32_t* hpPeriods, const int32_t* lpPeriods, float* const* outputs);
SERIESFILTERS_API void SERIESFILTERS_CALL HighPassManySkipNaN(
    int32_t seriesCount, const float* const* inputs, const int32_t* counts, const int32_t* periods,
    float* const* outputs);
SERIESFILTERS_API void SERIESFILTERS_CALL LaguerreFilterManySkipNaN(
    int32_t seriesCount, const float* const* inputs, const int32_t* counts, const float* gammas,
    const int32_t* periods, float* const* outputs);
SERIESFILTERS_API void SERIESFILTERS_CALL LaguerreOscillatorManySkipNaN(
    int32_t seriesCount, const float* const* inputs, const int32_t* counts, const float* gammas,
    const int32_t* periods, float* const* outputs);
SERIESFILTERS_API void SERIESFILTERS_CALL OneEuroFilterManySkipNaN(
    int32_t seriesCount, const float* const* inputs, const int32_t* counts,
    const int32_t* minPeriods, const float* betas, float* const* outputs);
SERIESFILTERS_API void SERIESFILTERS_CALL SuperSmootherManySkipNaN(
    int32_t seriesCount, const float* const* inputs, const int32_t* counts, const int32_t* periods,
    float* const* outputs);
SERIESFILTERS_API void SERIESFILTERS_CALL UltimateSmootherManySkipNaN(
    int32_t seriesCount, const float* const* inputs, const int32_t* counts, const int32_t* periods,
    float* const* outputs);
/* clang-format on */
/* END GENERATED many-skip-nan */

/* Pointer types for hosts that bind the functions by name at run time. */
/* BEGIN GENERATED many-pointer-types: written by tools/catalogue/expand.py. */
/* clang-format off */
typedef void(SERIESFILTERS_CALL* BandPassManyFn)(
    int32_t, const float* const*, const int32_t*, const int32_t*, const int32_t*, float* const*);
typedef void(SERIESFILTERS_CALL* CyberneticOscillatorManyFn)(
    int32_t, const float* const*, const int32_t*, const int32_t*, const int32_t*, float* const*);
typedef void(SERIESFILTERS_CALL* HighPassManyFn)(
    int32_t, const float* const*, const int32_t*, const int32_t*, float* const*);
typedef void(SERIESFILTERS_CALL* LaguerreFilterManyFn)(
    int32_t, const float* const*, const int32_t*, const float*, const int32_t*, float* const*);
typedef void(SERIESFILTERS_CALL* LaguerreOscillatorManyFn)(
    int32_t, const float* const*, const int32_t*, const float*, const int32_t*, float* const*);
typedef void(SERIESFILTERS_CALL* OneEuroFilterManyFn)(
    int32_t, const float* const*, const int32_t*, const int32_t*, const float*, float* const*);
typedef void(SERIESFILTERS_CALL* SuperSmootherManyFn)(
    int32_t, const float* const*, const int32_t*, const int32_t*, float* const*);
typedef void(SERIESFILTERS_CALL* UltimateSmootherManyFn)(
    int32_t, const float* const*, const int32_t*, const int32_t*, float* const*);
/* clang-format on */
/* END GENERATED many-pointer-types */

#ifdef __cplusplus
}
#endif

#endif /* SERIESFILTERS_MANY_H */
