# Generated from the #defines of include/*.h by tools/catalogue/expand.py: do not edit.
"""The integer constants of the library's public headers (their #define SERIESFILTERS_<NAME>),
named without the prefix, by header."""

# seriesfilters.h
VERSION_MAJOR = 1
VERSION_MINOR = 1
VERSION_PATCH = 0

# seriesfilters_analysis.h
NEVER_SETTLES = -9
STOPS_SHORT = -10
HARDLY_MOVES = -11

# seriesfilters_bank.h
BANK_ALIGNMENT = 64
BANK_BUSY = -9

# seriesfilters_stream.h
STREAM_BYTES = 256
STREAM_WRITTEN = 1
STREAM_UNWRITTEN = 0
STREAM_BAD_STATE = -1
BAD_ARGUMENT = -8
NAN_PROPAGATE = 0
NAN_SKIP = 1
SAVED_STREAM_BYTES = 308
RESTORED = 0
SAVED_WRONG_SIZE = -2  # not SERIESFILTERS_SAVED_STREAM_BYTES bytes
SAVED_DAMAGED = -3  # edited, damaged, or not a saved stream
SAVED_OTHER_VERSION = -4  # another version of the library or the form
SAVED_OTHER_PLATFORM = -5  # saved on a platform of another layout
SAVED_OTHER_FILTER = -6  # the state of another filter
SAVED_OTHER_PARAMETERS = -7  # other parameters, or another NaN policy

# The NaN policies by the name of the keyword nan=, as the library numbers them.
NAN_POLICIES = {"propagate": NAN_PROPAGATE, "skip": NAN_SKIP}
