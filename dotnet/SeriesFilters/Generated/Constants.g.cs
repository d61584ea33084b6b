// Generated from src/catalogue.json by tools/catalogue/expand.py: do not edit.
// The integer constants of the public headers (include/*.h): the sizes, statuses
// and NaN policies that the imports pass and return.
namespace SeriesFilters
{
    internal static partial class NativeMethods
    {
        // seriesfilters.h
        internal const int VersionMajor = 1;
        internal const int VersionMinor = 1;
        internal const int VersionPatch = 0;

        // seriesfilters_analysis.h
        internal const int NeverSettles = -9;
        internal const int StopsShort = -10;
        internal const int HardlyMoves = -11;

        // seriesfilters_bank.h
        internal const int BankAlignment = 64;
        internal const int BankBusy = -9;

        // seriesfilters_stream.h
        internal const int StreamBytes = 256;
        internal const int StreamWritten = 1;
        internal const int StreamUnwritten = 0;
        internal const int StreamBadState = -1;
        internal const int BadArgument = -8;
        internal const int NanPropagate = 0;
        internal const int NanSkip = 1;
        internal const int SavedStreamBytes = 308;
        internal const int Restored = 0;
        /// <summary>not SERIESFILTERS_SAVED_STREAM_BYTES bytes</summary>
        internal const int SavedWrongSize = -2;
        /// <summary>edited, damaged, or not a saved stream</summary>
        internal const int SavedDamaged = -3;
        /// <summary>another version of the library or the form</summary>
        internal const int SavedOtherVersion = -4;
        /// <summary>saved on a platform of another layout</summary>
        internal const int SavedOtherPlatform = -5;
        /// <summary>the state of another filter</summary>
        internal const int SavedOtherFilter = -6;
        /// <summary>other parameters, or another NaN policy</summary>
        internal const int SavedOtherParameters = -7;
    }
}
