/*
 * seriesfilters_ext: the companion library (libseriesfilters_ext.so, seriesfilters_ext.dll), with
 * everything beyond the exports, built from the same stages so that it gives the same bits:
 * the filters one bar at a time (seriesfilters_stream.h), on many series at once
 * (seriesfilters_many.h), on many symbols bar by bar (seriesfilters_bank.h), and on series with
 * gaps, with their settling and their frequency response (seriesfilters_analysis.h). This header
 * includes them all and declares the library's version.
 *
 * Valid C (C99) and C++. The functions use the caller-cleans-up (cdecl) convention on 32-bit x86.
 */
#ifndef SERIESFILTERS_EXT_H
#define SERIESFILTERS_EXT_H

#include <stdint.h>

#include "seriesfilters.h"
#include "seriesfilters_analysis.h"
#include "seriesfilters_bank.h"
#include "seriesfilters_many.h"
#include "seriesfilters_stream.h"

#ifdef __cplusplus
extern "C" {
#endif

/*
 * The version of the companion library that was loaded, as SERIESFILTERS_VERSION and
 * SERIESFILTERS_VERSION_STRING give it for the headers compiled against: a host can check that the
 * two agree (saved stream states, for one, are only accepted by the version that saved them).
 */
SERIESFILTERS_API int32_t SERIESFILTERS_CALL SeriesFiltersVersion(void);
SERIESFILTERS_API const char* SERIESFILTERS_CALL SeriesFiltersVersionString(void);

#ifdef __cplusplus
}
#endif

#endif /* SERIESFILTERS_EXT_H */
