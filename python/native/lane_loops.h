// The compiled module's loops over a lane's elements: the rounding and gathering of its input, the
// NaN of its output's unwritten elements and gaps. A unit of its own, with no Python header and
// nothing of the C++ runtime, so that where the wheels are built g++ compiles it as it compiles
// the libraries, and Zig's clang the rest of the module (tools/zig-toolchain.cmake): clang's code
// for these loops made a DataFrame of 1000 float64 columns 1.05 times slower on one worker.
#pragma once

#include <cstddef>
#include <cstdint>

namespace seriesfilters::python {

// n quiet NaN from y on.
void FillNaN(float* y, int32_t n);

// Copies the lanes' elements (lane k: counts[k] of them from base + offsets[k], step apart) into
// dst[k] as floats, doubles rounded as a cast does: with step 1 one lane after another, else 64
// elements of every lane at a time, so that neighbouring lanes (adjacent columns of a table)
// share the cache lines they are read from. With marksGaps, each NaN becomes the quiet NaN, which
// a call in place then leaves there as the gap's result, so no later pass has to find the gaps.
void Gather(const float* base, const int64_t* offsets, int64_t step, const int32_t* counts,
            float* const* dst, ptrdiff_t lanes, bool marksGaps);
void Gather(const double* base, const int64_t* offsets, int64_t step, const int32_t* counts,
            float* const* dst, ptrdiff_t lanes, bool marksGaps);

// With NaN taken as gaps, after the call: the quiet NaN at each gap of the lane's source (n
// elements, step apart), which the call leaves as it was (in place: the input's NaN, whatever its
// payload), and, where the export leaves element 0 unwritten (firstUnwritten), at its first
// element that is not a gap. Reads the source once; writes only there, so a lane without gaps
// costs no writes.
void MarkGaps(const float* source, int64_t step, float* y, int32_t n, bool firstUnwritten);
void MarkGaps(const double* source, int64_t step, float* y, int32_t n, bool firstUnwritten);

}  // namespace seriesfilters::python
