/*
 * seriesfilters banks: the streams of many symbols of one filter, moved on by one bar each in one
 * call, side by side in the vector lanes. In the companion library seriesfilters_ext.
 *
 * A host that receives a bar for each symbol of a universe every tick keeps one bank per filter
 * instead of one stream per symbol: SeriesFilterBankUpdate takes the tick's bars, one per symbol,
 * and gives each symbol's value. The contract is the stream's: symbol s, after its bars x[0..k]
 * (the bars of the ticks it was present in), gives bit for bit what SeriesFilterStreamUpdate
 * gives after the same bars, which is element k of the export on x[0..k], NaN and unwritten
 * elements included, whatever the ages, parameters and presence of the other symbols.
 *
 * The bank is memory that the caller owns, of <Name>BankBytes(symbols) bytes, aligned to
 * SERIESFILTERS_BANK_ALIGNMENT (64) bytes (aligned_alloc, _aligned_malloc, a numpy or typed array
 * of that alignment), filled by <Name>BankInit. It holds no pointers; nothing is allocated.
 * Its header carries a checksum, and every call checks it: memory that no initialiser of this
 * build made, or whose header was changed since, is a bad state (the status, nothing written),
 * and a symbol's state of any bytes is a filter in some state or a symbol in a bad state, never
 * undefined behaviour. The functions read and write only the bank's bytes that its own header
 * names, so pass them the memory that the initialiser was given. To keep a bank beyond the
 * process, save it (SeriesFilterBankSave): the saved form is checked as a saved stream's is.
 *
 * Each function returns a status as the streams do (seriesfilters_stream.h): a count, 0, or
 * SERIESFILTERS_STREAM_BAD_STATE (-1) for a bad bank, a null array that is needed, or a symbol
 * outside 0 .. symbols - 1, or SERIESFILTERS_BANK_BUSY (below); SeriesFilterBankStatusText says
 * what a status means. Parameters are taken as the exports take them.
 *
 * Threads: distinct banks may be used at the same time. One bank takes one call at a time: a call
 * that changes it (Update, Reset, SetStream, SetNanPolicy, Restore, and Init on memory that is a
 * bank) claims it with one atomic compare-and-swap on a word of its header, and a call that finds
 * it claimed returns SERIESFILTERS_BANK_BUSY (-9) at once, having changed nothing. A call that
 * only reads it (Peek, Bars, GetStream, Symbols, NanPolicy, SavedBytes, Save) writes nothing to
 * it, so the bank may lie in read-only memory, and returns SERIESFILTERS_BANK_BUSY where a call
 * that changes the bank ran meanwhile; what it wrote to its own arrays (values, written, the saved
 * bytes) then means nothing, and *stream is left alone. Calls that only read may run together. No
 * call waits: a host that shares a bank between threads retries, or gives each thread its banks.
 * A thread alone never sees SERIESFILTERS_BANK_BUSY. Memory that a call left claimed (a thread
 * stopped inside a call, a bank copied while a call ran on it) stays busy: zero its first 64
 * bytes before making it a bank again.
 *
 * Kernel: a tick runs with the kernel that the many-series functions choose, once per process
 * (seriesfilters_many.h: the widest the processor has, or the one that the environment variable
 * SERIESFILTERS_KERNEL names, a value that names none being refused with one line on stderr and
 * the automatic choice taken): AVX2's or AVX-512's registers where it is avx2 or avx512, the
 * build's baseline (SSE2 on x86, NEON on ARM64, the only one in WebAssembly, which reads no
 * variable) for scalar, sse2 and neon. The bits are the same under every kernel, and a bank's
 * bytes have one layout: a bank made or saved under one kernel runs under any other.
 *
 * Valid C (C99) and C++. The functions use the caller-cleans-up (cdecl) convention on 32-bit x86.
 */
#ifndef SERIESFILTERS_BANK_H
#define SERIESFILTERS_BANK_H

#include <stdint.h>

#include "seriesfilters.h"
#include "seriesfilters_stream.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The bank's memory, owned by the caller: only a pointer to it is ever declared. */
typedef struct SeriesFilterBank SeriesFilterBank;

#define SERIESFILTERS_BANK_ALIGNMENT 64

/* Another call on the same bank is in progress (see Threads above): nothing was done. */
#define SERIESFILTERS_BANK_BUSY (-9)

/*
 * Sizes and initialisers: one of each per export, with one array per parameter of the export
 * (named in the plural), one value per symbol. <Name>BankBytes gives the bytes a bank of
 * `symbols` symbols needs, or SERIESFILTERS_STREAM_BAD_STATE for fewer than one symbol or more
 * than fit: a bank is at most the largest object of the target, PTRDIFF_MAX bytes, which on a
 * 32-bit target (2^31 - 1 bytes) is about 28 million symbols of SuperSmoother and 11 million of
 * LaguerreFilter. <Name>BankInit makes the memory at `bank` a bank in which every symbol has seen
 * no bar; it returns 0, or SERIESFILTERS_STREAM_BAD_STATE for a null or misaligned bank, a count
 * below one or more than fit, or a null parameter array.
 */
/* BEGIN GENERATED bank-initialisers: written by tools/catalogue/expand.py. */
/* clang-format off */
SERIESFILTERS_API int64_t SERIESFILTERS_CALL BandPassBankBytes(int32_t symbols);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL BandPassBankInit(
    SeriesFilterBank* bank, int32_t symbols, const int32_t* hpPeriods, const int32_t* lpPeriods);
SERIESFILTERS_API int64_t SERIESFILTERS_CALL CyberneticOscillatorBankBytes(int32_t symbols);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL CyberneticOscillatorBankInit(
    SeriesFilterBank* bank, int32_t symbols, const int32_t* hpPeriods, const int32_t* lpPeriods);
SERIESFILTERS_API int64_t SERIESFILTERS_CALL HighPassBankBytes(int32_t symbols);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL HighPassBankInit(
    SeriesFilterBank* bank, int32_t symbols, const int32_t* periods);
SERIESFILTERS_API int64_t SERIESFILTERS_CALL LaguerreFilterBankBytes(int32_t symbols);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL LaguerreFilterBankInit(
    SeriesFilterBank* bank, int32_t symbols, const float* gammas, const int32_t* periods);
SERIESFILTERS_API int64_t SERIESFILTERS_CALL LaguerreOscillatorBankBytes(int32_t symbols);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL LaguerreOscillatorBankInit(
    SeriesFilterBank* bank, int32_t symbols, const float* gammas, const int32_t* periods);
SERIESFILTERS_API int64_t SERIESFILTERS_CALL OneEuroFilterBankBytes(int32_t symbols);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL OneEuroFilterBankInit(
    SeriesFilterBank* bank, int32_t symbols, const int32_t* minPeriods, const float* betas);
SERIESFILTERS_API int64_t SERIESFILTERS_CALL SuperSmootherBankBytes(int32_t symbols);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL SuperSmootherBankInit(
    SeriesFilterBank* bank, int32_t symbols, const int32_t* periods);
SERIESFILTERS_API int64_t SERIESFILTERS_CALL UltimateSmootherBankBytes(int32_t symbols);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL UltimateSmootherBankInit(
    SeriesFilterBank* bank, int32_t symbols, const int32_t* periods);
/* clang-format on */
/* END GENERATED bank-initialisers */

/* The number of symbols of the bank, or SERIESFILTERS_STREAM_BAD_STATE. */
SERIESFILTERS_API int32_t SERIESFILTERS_CALL SeriesFilterBankSymbols(const SeriesFilterBank* bank);

/*
 * One tick: bars[s] is the bar of symbol s, for s from 0 to symbols - 1. `present` (null: all
 * present) marks with a non-zero byte the symbols that have a bar this tick; the others keep
 * their state untouched and get no value. `written` (null: not wanted) gets 1 for every symbol
 * whose value was stored in values[s], 0 for the others (absent, or at an element the export
 * leaves unwritten); values[s] is left alone where nothing is stored. values may be bars.
 * Returns the number of values stored, or SERIESFILTERS_STREAM_BAD_STATE (nothing is read or
 * written then).
 */
SERIESFILTERS_API int32_t SERIESFILTERS_CALL SeriesFilterBankUpdate(SeriesFilterBank* bank,
                                                                    const float* bars,
                                                                    const uint8_t* present,
                                                                    float* values,
                                                                    uint8_t* written);

/* What SeriesFilterBankUpdate would give for the tick, committing nothing: for a bar still
 * forming. */
SERIESFILTERS_API int32_t SERIESFILTERS_CALL SeriesFilterBankPeek(const SeriesFilterBank* bank,
                                                                  const float* bars,
                                                                  const uint8_t* present,
                                                                  float* values, uint8_t* written);

/*
 * What a NaN bar does (seriesfilters_stream.h): with SERIESFILTERS_NAN_SKIP, a symbol whose bar is
 * NaN is absent from the tick, as `present` would make it. Returns 0,
 * SERIESFILTERS_STREAM_BAD_STATE or SERIESFILTERS_BAD_ARGUMENT; SeriesFilterBankNanPolicy gives
 * the bank's policy, or SERIESFILTERS_STREAM_BAD_STATE.
 */
SERIESFILTERS_API int32_t SERIESFILTERS_CALL SeriesFilterBankSetNanPolicy(SeriesFilterBank* bank,
                                                                          int32_t policy);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL
SeriesFilterBankNanPolicy(const SeriesFilterBank* bank);

/* Makes symbol `symbol` a filter that has seen no bar, with its parameters (after a corporate
 * action, a new listing). Returns 0 or SERIESFILTERS_STREAM_BAD_STATE. */
SERIESFILTERS_API int32_t SERIESFILTERS_CALL SeriesFilterBankReset(SeriesFilterBank* bank,
                                                                   int32_t symbol);

/* The bars symbol `symbol` has seen, or SERIESFILTERS_STREAM_BAD_STATE. */
SERIESFILTERS_API int64_t SERIESFILTERS_CALL SeriesFilterBankBars(const SeriesFilterBank* bank,
                                                                  int32_t symbol);

/*
 * Between banks and single streams: GetStream makes *stream the symbol's stream (the same
 * filter, parameters, state and NaN policy, going on as the symbol would); SetStream gives the
 * symbol the stream's state and parameters, which must be of the bank's filter (the bank keeps its
 * own NaN policy). Each returns 0 or SERIESFILTERS_STREAM_BAD_STATE.
 */
SERIESFILTERS_API int32_t SERIESFILTERS_CALL SeriesFilterBankGetStream(const SeriesFilterBank* bank,
                                                                       int32_t symbol,
                                                                       SeriesFilterStream* stream);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL
SeriesFilterBankSetStream(SeriesFilterBank* bank, int32_t symbol, const SeriesFilterStream* stream);

/*
 * Saved banks, checked as saved streams are (seriesfilters_stream.h): SavedBytes gives the size
 * of the bank's saved form, or SERIESFILTERS_STREAM_BAD_STATE; Save writes it into
 * bytes[0 .. size - 1] and returns its size (or SERIESFILTERS_SAVED_WRONG_SIZE when `size` is
 * smaller, SERIESFILTERS_STREAM_BAD_STATE); Restore gives *bank, which an initialiser made with
 * the filter, symbols and parameters the caller expects, the saved state, and returns
 * SERIESFILTERS_RESTORED or the status that says what differs, leaving *bank as it was: another
 * format version (SERIESFILTERS_SAVED_OTHER_VERSION, also for a bank saved by a build before the
 * NaN policy joined the form); a size that is neither what the form's header names nor what this
 * bank's saved form takes (SERIESFILTERS_SAVED_WRONG_SIZE); a broken checksum, or a symbol's state
 * that its parameters' stream cannot reach, as for a stream (SERIESFILTERS_SAVED_DAMAGED); then
 * the library's version, the platform, the filter, the number of symbols, the NaN policy and
 * every symbol's parameters.
 */
SERIESFILTERS_API int64_t SERIESFILTERS_CALL
SeriesFilterBankSavedBytes(const SeriesFilterBank* bank);
SERIESFILTERS_API int64_t SERIESFILTERS_CALL SeriesFilterBankSave(const SeriesFilterBank* bank,
                                                                  uint8_t* bytes, int64_t size);
SERIESFILTERS_API int32_t SERIESFILTERS_CALL SeriesFilterBankRestore(SeriesFilterBank* bank,
                                                                     const uint8_t* bytes,
                                                                     int64_t size);

/*
 * What a status of a bank function means, in a sentence that bindings put in their errors ("the
 * bank is in use by another call; a bank takes one call at a time"); the saved forms' statuses
 * speak of a saved bank. An empty string for a status that is not a failure.
 */
SERIESFILTERS_API const char* SERIESFILTERS_CALL SeriesFilterBankStatusText(int32_t status);

#ifdef __cplusplus
}
#endif

#endif /* SERIESFILTERS_BANK_H */
