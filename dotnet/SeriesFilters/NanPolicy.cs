using System;

namespace SeriesFilters
{
    /// <summary>
    /// What a NaN bar does, in every form of every filter: <see cref="Filters"/>' methods, the
    /// streams and the banks. Infinite bars are data, not gaps.
    /// </summary>
    public enum NanPolicy
    {
        /// <summary>
        /// The default: a NaN bar is a gap. It leaves the filter's state untouched and gets no
        /// value (NaN), and every other bar gets, bit for bit, what the filter gives on the series
        /// with the gaps taken out: its warm-up and the oscillators' first 100 bars count the bars
        /// that are there. In a bank a NaN bar makes its symbol absent from the tick.
        /// </summary>
        Skip = 0,

        /// <summary>
        /// The library's raw behaviour: a NaN bar enters the recursion, and every later value of
        /// the filter is NaN.
        /// </summary>
        Propagate = 1,
    }

    internal static class NanPolicies
    {
        /// <summary>Throws unless <paramref name="nan"/> is one of the policies.</summary>
        internal static void Check(NanPolicy nan)
        {
            if (nan != NanPolicy.Skip && nan != NanPolicy.Propagate)
                throw new ArgumentOutOfRangeException(
                    "nan", nan, "nan must be NanPolicy.Skip or NanPolicy.Propagate");
        }

        /// <summary>The policy's name as the text of a stream or a bank shows it.</summary>
        internal static string Text(NanPolicy nan)
        {
            return nan == NanPolicy.Propagate ? "Propagate" : "Skip";
        }
    }
}
