// Generated from src/catalogue.json by tools/catalogue/expand.py: do not edit.
// The integer constants of the library's public headers, named without their
// SERIESFILTERS_ prefix, by header.

// include/seriesfilters.h
export const VERSION_MAJOR = 1;
export const VERSION_MINOR = 1;
export const VERSION_PATCH = 0;

// include/seriesfilters_analysis.h
export const NEVER_SETTLES = -9;
export const STOPS_SHORT = -10;
export const HARDLY_MOVES = -11;

// include/seriesfilters_bank.h
export const BANK_ALIGNMENT = 64;
export const BANK_BUSY = -9;

// include/seriesfilters_stream.h
export const STREAM_BYTES = 256;
export const STREAM_WRITTEN = 1;
export const STREAM_UNWRITTEN = 0;
export const STREAM_BAD_STATE = -1;
export const BAD_ARGUMENT = -8;
export const NAN_PROPAGATE = 0;
export const NAN_SKIP = 1;
export const SAVED_STREAM_BYTES = 308;
export const RESTORED = 0;
export const SAVED_WRONG_SIZE = -2; // not SERIESFILTERS_SAVED_STREAM_BYTES bytes
export const SAVED_DAMAGED = -3; // edited, damaged, or not a saved stream
export const SAVED_OTHER_VERSION = -4; // another version of the library or the form
export const SAVED_OTHER_PLATFORM = -5; // saved on a platform of another layout
export const SAVED_OTHER_FILTER = -6; // the state of another filter
export const SAVED_OTHER_PARAMETERS = -7; // other parameters, or another NaN policy

// The NaN policies by name, as the library numbers them (SERIESFILTERS_NAN_*).
export const NAN_POLICIES = {
  propagate: 0,
  skip: 1,
};
