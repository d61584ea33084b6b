using System;
using System.Collections.Generic;
using System.Collections.ObjectModel;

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
        /// about that period come; at the trend (an infinite period), the lag. NaN where the gain
        /// is zero.</summary>
        public IReadOnlyList<double> Delays
        {
            get { return new ReadOnlyCollection<double>(delays); }
        }
    }
}
