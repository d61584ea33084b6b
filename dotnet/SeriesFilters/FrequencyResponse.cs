using System;
using System.Collections.Generic;
using System.Collections.ObjectModel;
using System.Globalization;

namespace SeriesFilters
{
    /// <summary>
    /// A linear filter's response at cycles of given periods, from the <c>Response</c> method of
    /// <see cref="Filters"/> for the filter: element i of each list is at
    /// <c>CyclePeriods[i]</c>.
    /// </summary>
    public sealed class FrequencyResponse
    {
        // Filled by the library through the generated methods.
        internal readonly double[] periods;
        internal readonly double[] gains;
        internal readonly double[] phases;
        internal readonly double[] delays;

        internal FrequencyResponse(double[] cyclePeriods)
        {
            if (cyclePeriods == null)
                throw new ArgumentNullException("cyclePeriods");
            periods = (double[])cyclePeriods.Clone();
            for (int i = 0; i < periods.Length; ++i)
            {
                // A shorter cycle than 2 bars would be answered as the longer one it aliases to.
                if (!(periods[i] >= 2))
                    throw new ArgumentOutOfRangeException(
                        "cyclePeriods", periods[i],
                        "cyclePeriods[" + i.ToString(CultureInfo.InvariantCulture) +
                            "] must be a cycle of 2 bars or more (infinity: the trend), not " +
                            periods[i].ToString("R", CultureInfo.InvariantCulture));
            }
            gains = new double[periods.Length];
            phases = new double[periods.Length];
            delays = new double[periods.Length];
        }

        /// <summary>The number of periods.</summary>
        public int Count
        {
            get { return periods.Length; }
        }

        /// <summary>The cycles' periods in bars, as given.</summary>
        public IReadOnlyList<double> CyclePeriods
        {
            get { return new ReadOnlyCollection<double>(periods); }
        }

        /// <summary>The gain at each period: the amplitude of the output's cycle over the
        /// input's.</summary>
        public IReadOnlyList<double> Gains
        {
            get { return new ReadOnlyCollection<double>(gains); }
        }

        /// <summary>The phase at each period, in radians in (-pi, pi]: negative where the output
        /// lags.</summary>
        public IReadOnlyList<double> Phases
        {
            get { return new ReadOnlyCollection<double>(phases); }
        }

        /// <summary>The group delay at each period, in bars: how late the output's swings of
        /// about that period come; at the trend (an infinite period), the lag. At 2 bars, where
        /// the smoothers' gain is 0 to within rounding, the limit from the longer periods. NaN
        /// where the gain is exactly 0: at the trend for HighPass and BandPass, which have no lag
        /// behind a trend they remove.</summary>
        public IReadOnlyList<double> Delays
        {
            get { return new ReadOnlyCollection<double>(delays); }
        }
    }
}
