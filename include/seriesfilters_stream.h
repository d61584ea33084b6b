/*
 * seriesfilters streams: the filters one bar at a time, with the bits of the whole-series calls.
 * In the companion library seriesfilters_ext (libseriesfilters_ext.so, seriesfilters_ext.dll).
 *
 * A host that receives a new bar commits it to a stream and gets the filter's value for it in
 * constant time, instead of calling the export again on the whole history. The contract: after
 * bars x[0..k] have been committed, the value for bar k is exactly y[k] of the export called on
 * x[0..k] (k + 1 elements), bit for bit, NaN included. Where that call leaves y[k] unwritten
 * (bar 0 of LaguerreFilter and OneEuroFilter; an oscillator bar whose scale is zero), the stream
 * says so and leaves *y alone.
 *
 * The oscillators' first 100 bars: the export scales a series of k + 1 < 100 elements by the RMS
 * of all of them, so bar k < 100 of a stream is scaled by the RMS of bars 0 to k, exactly as the
 * export on k + 1 elements scales its last element. From bar 99 on the scale is fixed by bars 0 to
 * 99, as in every longer call. A whole-series call on a longer history therefore gives other
 * values for bars 0 to 98 than the stream gave when each was the latest: it scales them by the
 * RMS of the first 100 bars, which did not exist yet when they arrived. No stream can know it in
 * advance; a host that redraws the history should call the export for bars 0 to 98.
 *
 * The state, SeriesFilterStream, is a plain block of SERIESFILTERS_STREAM_BYTES (256) bytes,
 * aligned like uint32_t (4 bytes), owned by the caller: on the stack, in an array, in a struct.
 * It holds no pointers, so copying its bytes copies the filter (to try what-if bars on a copy).
 * An initialiser fills the block; nothing allocates, and there is nothing to release. Any bytes
 * are safe to pass: a block that no initialiser of this build made, or that was changed since, is
 * a bad state or a filter in some state, never undefined behaviour or a read or write outside it.
 *
 * To keep a stream beyond the process (a file, a database, another process), save it with
 * SeriesFilterStreamSave: the saved form names the library's version, the platform, the filter
 * and its parameters, and carries a checksum, so that SeriesFilterStreamRestore refuses a saved
 * state that was edited or damaged, or that belongs to another version, platform, filter or set of
 * parameters, and says which.
 *
 * What a saved form can hold: the checksum (a CRC-32) finds damage, not intent, since anyone with
 * the format in hand can compute it again after an edit. So Restore also takes nothing on trust
 * that follows from the parameters: every coefficient and widened parameter in the state must be
 * bit for bit what the parameters make, and a carried value that no bars can produce is refused
 * as damaged (a negative bar count, state left by bars at bar 0, a negative RMS sum, a scale before
 * the oscillator's first 100 bars or other than its sum gives, a value kept as a widened float
 * that is none). What is left to a forger is a state that some history of bars reaches: any
 * values of the filter's own recursion, which is exactly what choosing the bars could make. An
 * unkeyed format cannot tell a forged history from a real one; a host that must trust where a
 * saved state came from keeps it where others cannot write, or signs it with a key of its own.
 *
 * Each function returns a status: SERIESFILTERS_STREAM_WRITTEN (the bar has a value, stored in
 * *y), SERIESFILTERS_STREAM_UNWRITTEN (the export leaves that element unwritten; *y untouched) or
 * SERIESFILTERS_STREAM_BAD_STATE (a null state, or one that no initialiser made, or made by
 * another version of the library: nothing is done). Nothing else is checked: parameters are taken
 * as the exports take them (NaN results for a period of 0, never a crash).
 *
 * Threads: a stream is a plain value; distinct streams may be used at the same time.
 */
#ifndef SERIESFILTERS_STREAM_H
#define SERIESFILTERS_STREAM_H

#include <stdint.h>

#include "seriesfilters.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SERIESFILTERS_STREAM_BYTES 256

typedef struct SeriesFilterStream {
  uint32_t words[SERIESFILTERS_STREAM_BYTES / 4];
} SeriesFilterStream;

#define SERIESFILTERS_STREAM_WRITTEN 1
#define SERIESFILTERS_STREAM_UNWRITTEN 0
#define SERIESFILTERS_STREAM_BAD_STATE (-1)
/* An argument outside what the function takes (a policy, a tolerance), for the functions that
 * check one. */
#define SERIESFILTERS_BAD_ARGUMENT (-8)

/*
 * What a NaN bar does. PROPAGATE, the exports' behaviour and a stream's until it is told
 * otherwise: the NaN enters the recursion (and every later value is NaN, as the export defines).
 * SKIP: a NaN bar is a gap; it leaves the filter's state untouched and gets no value (the call
 * returns SERIESFILTERS_STREAM_UNWRITTEN), so every later value is what the filter gives on the
 * bars without the gaps. Infinite bars are data, not gaps.
 */
#define SERIESFILTERS_NAN_PROPAGATE 0
#define SERIESFILTERS_NAN_SKIP 1

/*
 * Initialisers: one per export, with the export's parameters in the export's order. Each makes
 * *stream a filter that has seen no bar. Returns 0, or SERIESFILTERS_STREAM_BAD_STATE for a null
 * stream.
 */
/* BEGIN GENERATED stream-initialisers: written by tools/catalogue/expand.py. */
/* clang-format off */
SERIESFILTERS_API int32_t SERIESFILTERS_CALL BandPassStreamInit(
    SeriesFilterStream* stream, int32_t hpPeriod, int32_t lpPeriod);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL CyberneticOscillatorStreamInit(
    SeriesFilterStream* stream, int32_t hpPeriod, int32_t lpPeriod);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL HighPassStreamInit(
    SeriesFilterStream* stream, int32_t period);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL LaguerreFilterStreamInit(
    SeriesFilterStream* stream, float gamma, int32_t period);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL LaguerreOscillatorStreamInit(
    SeriesFilterStream* stream, float gamma, int32_t period);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL OneEuroFilterStreamInit(
    SeriesFilterStream* stream, int32_t minPeriod, float beta);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL SuperSmootherStreamInit(
    SeriesFilterStream* stream, int32_t period);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL UltimateSmootherStreamInit(
    SeriesFilterStream* stream, int32_t period);
/* clang-format on */
/* END GENERATED stream-initialisers */

/*
 * Commits bar x and stores its value in *y (when y is not null and the bar has one). Returns the
 * status.
 */
SERIESFILTERS_API int32_t SERIESFILTERS_CALL SeriesFilterStreamUpdate(SeriesFilterStream* stream,
                                                                      float x, float* y);

/*
 * The value bar x would have if it were committed now, without committing it: for the bar that
 * is still forming. The stream is not changed. Returns the status.
 */
SERIESFILTERS_API int32_t SERIESFILTERS_CALL
SeriesFilterStreamPeek(const SeriesFilterStream* stream, float x, float* y);

/*
 * Commits input[0..count-1] in order and stores each bar's value in output[i], leaving the
 * elements without one untouched: the same as SeriesFilterStreamUpdate on each bar in turn, so a
 * history may be fed in chunks of any size. output may be input, or null to keep no value (to
 * feed a history). A count of zero or less does nothing. Returns the number of bars that have a
 * value, or SERIESFILTERS_STREAM_BAD_STATE.
 */
SERIESFILTERS_API int32_t SERIESFILTERS_CALL SeriesFilterStreamUpdateMany(
    SeriesFilterStream* stream, const float* input, int32_t count, float* output);

/*
 * Sets what a NaN bar does from now on (SERIESFILTERS_NAN_PROPAGATE or SERIESFILTERS_NAN_SKIP).
 * Returns 0, SERIESFILTERS_STREAM_BAD_STATE, or SERIESFILTERS_BAD_ARGUMENT for another policy;
 * SeriesFilterStreamNanPolicy gives the stream's policy, or SERIESFILTERS_STREAM_BAD_STATE. The
 * policy is part of the saved form, checked as the parameters are.
 */
SERIESFILTERS_API int32_t SERIESFILTERS_CALL
SeriesFilterStreamSetNanPolicy(SeriesFilterStream* stream, int32_t policy);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL
SeriesFilterStreamNanPolicy(const SeriesFilterStream* stream);

/* The number of bars committed so far (gaps skipped not counted), or
 * SERIESFILTERS_STREAM_BAD_STATE. */
SERIESFILTERS_API int64_t SERIESFILTERS_CALL
SeriesFilterStreamBars(const SeriesFilterStream* stream);

/*
 * Saved streams. A saved stream is SERIESFILTERS_SAVED_STREAM_BYTES bytes: a header (what it is,
 * the library's version, the platform, the filter's ordinal, its parameters and its NaN policy),
 * the filter's state, and a CRC-32 of all that.
 */
#define SERIESFILTERS_SAVED_STREAM_BYTES 308

/*
 * The statuses of SeriesFilterStreamRestore (and of Save, for a short buffer), in the order they
 * are checked: the format first (its magic and format version), then the size, the checksum and
 * the header's words, and the state last.
 */
#define SERIESFILTERS_RESTORED 0
#define SERIESFILTERS_SAVED_WRONG_SIZE (-2)       /* not SERIESFILTERS_SAVED_STREAM_BYTES bytes */
#define SERIESFILTERS_SAVED_DAMAGED (-3)          /* edited, damaged, or not a saved stream */
#define SERIESFILTERS_SAVED_OTHER_VERSION (-4)    /* another version of the library or the form */
#define SERIESFILTERS_SAVED_OTHER_PLATFORM (-5)   /* saved on a platform of another layout */
#define SERIESFILTERS_SAVED_OTHER_FILTER (-6)     /* the state of another filter */
#define SERIESFILTERS_SAVED_OTHER_PARAMETERS (-7) /* other parameters, or another NaN policy */

/*
 * Writes the saved form of *stream into bytes[0 .. SERIESFILTERS_SAVED_STREAM_BYTES - 1]. Returns
 * the number of bytes written, SERIESFILTERS_STREAM_BAD_STATE for a bad state, or
 * SERIESFILTERS_SAVED_WRONG_SIZE when `size` is smaller than SERIESFILTERS_SAVED_STREAM_BYTES.
 */
SERIESFILTERS_API int32_t SERIESFILTERS_CALL
SeriesFilterStreamSave(const SeriesFilterStream* stream, uint8_t* bytes, int32_t size);

/*
 * Gives *stream the state saved in bytes[0 .. size - 1], after checking it against *stream, which
 * an initialiser made with the filter and parameters the caller expects (and given the NaN policy
 * expected): the checksum, the version, the platform, the filter, every parameter (bit for bit)
 * and the policy must agree. Returns
 * SERIESFILTERS_RESTORED, or the status that says what differs (and leaves *stream as it was), or
 * SERIESFILTERS_STREAM_BAD_STATE when *stream itself is a bad state.
 */
SERIESFILTERS_API int32_t SERIESFILTERS_CALL SeriesFilterStreamRestore(SeriesFilterStream* stream,
                                                                       const uint8_t* bytes,
                                                                       int32_t size);

/*
 * What a status of SeriesFilterStreamRestore or SeriesFilterStreamSave means, in a sentence that
 * bindings put in their errors ("the saved state was made by another version of the library");
 * an empty string for a status that is not a failure.
 */
SERIESFILTERS_API const char* SERIESFILTERS_CALL SeriesFilterStreamStatusText(int32_t status);

#ifdef __cplusplus
}
#endif

#endif /* SERIESFILTERS_STREAM_H */
