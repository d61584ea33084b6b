using System;
using System.Globalization;

namespace SeriesFilters
{
    /// <summary>
    /// A filter that has seen some bars, from the companion library seriesfilters_ext: each new
    /// bar is committed in constant time, with the bits of the whole-series method.
    /// </summary>
    /// <remarks>
    /// <para>After bars x[0..k] have been committed, the value for bar k is exactly element k of
    /// the <see cref="Filters"/> method called on x[0..k], bit for bit, NaN included; it is NaN
    /// (0x7FC00000) where that call leaves element k unwritten.</para>
    /// <para>The oscillators' first 100 bars: a whole series is scaled by the root mean square of
    /// its first 100 intermediate values, or of all of them in a shorter series. So bar k &lt; 99
    /// of a stream is scaled by bars 0 to k, and from bar 99 on the scale is fixed. A whole-series
    /// call on a longer history rescales bars 0 to 98 by bars that had not arrived when the stream
    /// gave their values: to redraw the history, call the <see cref="Filters"/> method.</para>
    /// <para>The state is a 256-byte block that the object owns; nothing is held by the library,
    /// and there is nothing to release. A stream may be used by one thread at a time; distinct
    /// streams may be used at the same time. The companion library is loaded on first use, by the
    /// name "seriesfilters_ext" (seriesfilters_ext.dll, libseriesfilters_ext.so), from the same
    /// places as the main library.</para>
    /// </remarks>
    public abstract class FilterStream
    {
        // The library's SeriesFilterStream: 64 words, aligned like uint32_t. The marshaller pins
        // the array for each call, so the block stays put while the library works on it.
        private uint[] state = new uint[NativeMethods.StreamWords];

        static FilterStream()
        {
            NativeSearchPath.Ensure();
        }

        internal FilterStream()
        {
        }

        internal uint[] State
        {
            get { return state; }
        }

        /// <summary>Checks an initialiser's status.</summary>
        internal void Started(int status)
        {
            if (status != 0)
                throw BadState();
        }

        /// <summary>
        /// Commits bar <paramref name="x"/> and returns its value: element k of the whole-series
        /// method on bars 0 to k, or NaN where that leaves it unwritten.
        /// </summary>
        /// <param name="x">The new bar.</param>
        /// <returns>The filter's value for the bar.</returns>
        public float Update(float x)
        {
            float y;
            return Value(NativeMethods.SeriesFilterStreamUpdate(state, x, out y), y);
        }

        /// <summary>
        /// The value that <see cref="Update(float)"/> would return now, without committing
        /// <paramref name="x"/>: for the bar that is still forming. The stream is not changed.
        /// </summary>
        /// <param name="x">The forming bar's latest value.</param>
        /// <returns>The value the bar would have.</returns>
        public float Peek(float x)
        {
            float y;
            return Value(NativeMethods.SeriesFilterStreamPeek(state, x, out y), y);
        }

        /// <summary>
        /// Commits the bars of <paramref name="input"/> in order and returns their values, NaN
        /// where there is none: the same as <see cref="Update(float)"/> on each bar in turn, so a
        /// history may be fed in chunks of any size.
        /// </summary>
        /// <param name="input">The new bars.</param>
        /// <returns>Their values, as many as the bars.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        public float[] UpdateMany(float[] input)
        {
            float[] output = Filters.NewOutput(input);
            UpdateInto(input, output);
            return output;
        }

        /// <summary>
        /// <see cref="UpdateMany(float[])"/> into the caller's array, without allocating: the
        /// elements for bars without a value keep what the array held.
        /// </summary>
        /// <param name="input">The new bars.</param>
        /// <param name="output">Receives their values in its first <c>input.Length</c> elements;
        /// may be <paramref name="input"/>.</param>
        /// <returns>The number of elements written.</returns>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        public int UpdateMany(float[] input, float[] output)
        {
            Filters.CheckOutput(input, output);
            return UpdateInto(input, output);
        }

        /// <summary>The number of bars committed so far.</summary>
        public long Bars
        {
            get
            {
                long bars = NativeMethods.SeriesFilterStreamBars(state);
                if (bars < 0)
                    throw BadState();
                return bars;
            }
        }

        /// <summary>
        /// An independent stream in the same state: both may go on with different bars (to try
        /// what-if bars on the copy, say).
        /// </summary>
        /// <returns>The copy.</returns>
        public FilterStream Clone()
        {
            var twin = (FilterStream)MemberwiseClone();
            twin.state = (uint[])state.Clone();
            return twin;
        }

        /// <summary>The filter's name, parameters and bars, as
        /// <c>SuperSmootherStream(period=20, bars=5)</c>.</summary>
        /// <returns>The description.</returns>
        public override string ToString()
        {
            long bars = NativeMethods.SeriesFilterStreamBars(state);
            return string.Format(CultureInfo.InvariantCulture, "{0}({1}, bars={2})",
                                 GetType().Name, Parameters(),
                                 bars >= 0 ? bars.ToString(CultureInfo.InvariantCulture)
                                           : "bad state");
        }

        /// <summary>The parameters as name=value, for <see cref="ToString"/>.</summary>
        internal abstract string Parameters();

        private int UpdateInto(float[] input, float[] output)
        {
            int written = NativeMethods.SeriesFilterStreamUpdateMany(state, input, input.Length,
                                                                     output);
            if (written < 0)
                throw BadState();
            return written;
        }

        private static float Value(int status, float y)
        {
            if (status == NativeMethods.Written)
                return y;
            if (status == NativeMethods.Unwritten)
                return Filters.UnwrittenNaN;
            throw BadState();
        }

        private static InvalidOperationException BadState()
        {
            return new InvalidOperationException(
                "seriesfilters: the companion library seriesfilters_ext reports a bad stream " +
                "state; is it the same version as this assembly?");
        }

        internal static string Format(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }
    }

    /// <summary>
    /// <see cref="Filters.SuperSmoother(float[], int)"/> one bar at a time: bars 0 and 1 are
    /// copies of the input.
    /// </summary>
    public sealed class SuperSmootherStream : FilterStream
    {
        /// <summary>A stream that has seen no bar.</summary>
        /// <param name="period">The cutoff period in bars.</param>
        public SuperSmootherStream(int period)
        {
            Period = period;
            Started(NativeMethods.SuperSmootherStreamInit(State, period));
        }

        /// <summary>The cutoff period in bars.</summary>
        public int Period { get; private set; }

        /// <summary>An independent stream in the same state.</summary>
        /// <returns>The copy.</returns>
        public new SuperSmootherStream Clone()
        {
            return (SuperSmootherStream)base.Clone();
        }

        internal override string Parameters()
        {
            return "period=" + Period.ToString(CultureInfo.InvariantCulture);
        }
    }

    /// <summary>
    /// <see cref="Filters.HighPass(float[], int)"/> one bar at a time: bars 0 to 3 are 0.
    /// </summary>
    public sealed class HighPassStream : FilterStream
    {
        /// <summary>A stream that has seen no bar.</summary>
        /// <param name="period">The cutoff period in bars.</param>
        public HighPassStream(int period)
        {
            Period = period;
            Started(NativeMethods.HighPassStreamInit(State, period));
        }

        /// <summary>The cutoff period in bars.</summary>
        public int Period { get; private set; }

        /// <summary>An independent stream in the same state.</summary>
        /// <returns>The copy.</returns>
        public new HighPassStream Clone()
        {
            return (HighPassStream)base.Clone();
        }

        internal override string Parameters()
        {
            return "period=" + Period.ToString(CultureInfo.InvariantCulture);
        }
    }

    /// <summary>
    /// <see cref="Filters.UltimateSmoother(float[], int)"/> one bar at a time: bars 0 to 3 are
    /// copies of the input.
    /// </summary>
    public sealed class UltimateSmootherStream : FilterStream
    {
        /// <summary>A stream that has seen no bar.</summary>
        /// <param name="period">The cutoff period in bars.</param>
        public UltimateSmootherStream(int period)
        {
            Period = period;
            Started(NativeMethods.UltimateSmootherStreamInit(State, period));
        }

        /// <summary>The cutoff period in bars.</summary>
        public int Period { get; private set; }

        /// <summary>An independent stream in the same state.</summary>
        /// <returns>The copy.</returns>
        public new UltimateSmootherStream Clone()
        {
            return (UltimateSmootherStream)base.Clone();
        }

        internal override string Parameters()
        {
            return "period=" + Period.ToString(CultureInfo.InvariantCulture);
        }
    }

    /// <summary>
    /// <see cref="Filters.BandPass(float[], int, int)"/> one bar at a time: bars 0 to 3 are 0.
    /// </summary>
    public sealed class BandPassStream : FilterStream
    {
        /// <summary>A stream that has seen no bar.</summary>
        /// <param name="hpPeriod">The high-pass period.</param>
        /// <param name="lpPeriod">The low-pass period.</param>
        public BandPassStream(int hpPeriod, int lpPeriod)
        {
            HpPeriod = hpPeriod;
            LpPeriod = lpPeriod;
            Started(NativeMethods.BandPassStreamInit(State, hpPeriod, lpPeriod));
        }

        /// <summary>The high-pass period.</summary>
        public int HpPeriod { get; private set; }

        /// <summary>The low-pass period.</summary>
        public int LpPeriod { get; private set; }

        /// <summary>An independent stream in the same state.</summary>
        /// <returns>The copy.</returns>
        public new BandPassStream Clone()
        {
            return (BandPassStream)base.Clone();
        }

        internal override string Parameters()
        {
            return string.Format(CultureInfo.InvariantCulture, "hpPeriod={0}, lpPeriod={1}",
                                 HpPeriod, LpPeriod);
        }
    }

    /// <summary>
    /// <see cref="Filters.CyberneticOscillator(float[], int, int)"/> one bar at a time, on the
    /// bars so far: bar k &lt; 99 is scaled by the band-pass of bars 0 to k, every later bar by
    /// that of bars 0 to 99. NaN while the scale is zero: bars 0 to 3, and every bar of a constant
    /// series.
    /// </summary>
    public sealed class CyberneticOscillatorStream : FilterStream
    {
        /// <summary>A stream that has seen no bar.</summary>
        /// <param name="hpPeriod">The high-pass period.</param>
        /// <param name="lpPeriod">The low-pass period.</param>
        public CyberneticOscillatorStream(int hpPeriod, int lpPeriod)
        {
            HpPeriod = hpPeriod;
            LpPeriod = lpPeriod;
            Started(NativeMethods.CyberneticOscillatorStreamInit(State, hpPeriod, lpPeriod));
        }

        /// <summary>The high-pass period.</summary>
        public int HpPeriod { get; private set; }

        /// <summary>The low-pass period.</summary>
        public int LpPeriod { get; private set; }

        /// <summary>An independent stream in the same state.</summary>
        /// <returns>The copy.</returns>
        public new CyberneticOscillatorStream Clone()
        {
            return (CyberneticOscillatorStream)base.Clone();
        }

        internal override string Parameters()
        {
            return string.Format(CultureInfo.InvariantCulture, "hpPeriod={0}, lpPeriod={1}",
                                 HpPeriod, LpPeriod);
        }
    }

    /// <summary>
    /// <see cref="Filters.LaguerreFilter(float[], float, int)"/> one bar at a time: bar 0 has no
    /// value (NaN).
    /// </summary>
    public sealed class LaguerreFilterStream : FilterStream
    {
        /// <summary>A stream that has seen no bar.</summary>
        /// <param name="gamma">The stages' feedback.</param>
        /// <param name="period">The UltimateSmoother period.</param>
        public LaguerreFilterStream(float gamma, int period)
        {
            Gamma = gamma;
            Period = period;
            Started(NativeMethods.LaguerreFilterStreamInit(State, gamma, period));
        }

        /// <summary>The stages' feedback.</summary>
        public float Gamma { get; private set; }

        /// <summary>The UltimateSmoother period.</summary>
        public int Period { get; private set; }

        /// <summary>An independent stream in the same state.</summary>
        /// <returns>The copy.</returns>
        public new LaguerreFilterStream Clone()
        {
            return (LaguerreFilterStream)base.Clone();
        }

        internal override string Parameters()
        {
            return string.Format(CultureInfo.InvariantCulture, "gamma={0}, period={1}",
                                 Format(Gamma), Period);
        }
    }

    /// <summary>
    /// <see cref="Filters.LaguerreOscillator(float[], float, int)"/> one bar at a time, on the
    /// bars so far: bar k &lt; 99 is scaled by bars 0 to k, every later bar by bars 0 to 99. NaN
    /// while the scale is zero: while the bars so far are all 0, and for good once bars 0 to 99
    /// are.
    /// </summary>
    public sealed class LaguerreOscillatorStream : FilterStream
    {
        /// <summary>A stream that has seen no bar.</summary>
        /// <param name="gamma">The stage's feedback.</param>
        /// <param name="period">The UltimateSmoother period.</param>
        public LaguerreOscillatorStream(float gamma, int period)
        {
            Gamma = gamma;
            Period = period;
            Started(NativeMethods.LaguerreOscillatorStreamInit(State, gamma, period));
        }

        /// <summary>The stage's feedback.</summary>
        public float Gamma { get; private set; }

        /// <summary>The UltimateSmoother period.</summary>
        public int Period { get; private set; }

        /// <summary>An independent stream in the same state.</summary>
        /// <returns>The copy.</returns>
        public new LaguerreOscillatorStream Clone()
        {
            return (LaguerreOscillatorStream)base.Clone();
        }

        internal override string Parameters()
        {
            return string.Format(CultureInfo.InvariantCulture, "gamma={0}, period={1}",
                                 Format(Gamma), Period);
        }
    }

    /// <summary>
    /// <see cref="Filters.OneEuroFilter(float[], int, float)"/> one bar at a time: bar 0 has no
    /// value (NaN).
    /// </summary>
    public sealed class OneEuroFilterStream : FilterStream
    {
        /// <summary>A stream that has seen no bar.</summary>
        /// <param name="minPeriod">The period of the average at rest.</param>
        /// <param name="beta">The period added per unit of smoothed change.</param>
        public OneEuroFilterStream(int minPeriod, float beta)
        {
            MinPeriod = minPeriod;
            Beta = beta;
            Started(NativeMethods.OneEuroFilterStreamInit(State, minPeriod, beta));
        }

        /// <summary>The period of the average at rest.</summary>
        public int MinPeriod { get; private set; }

        /// <summary>The period added per unit of smoothed change.</summary>
        public float Beta { get; private set; }

        /// <summary>An independent stream in the same state.</summary>
        /// <returns>The copy.</returns>
        public new OneEuroFilterStream Clone()
        {
            return (OneEuroFilterStream)base.Clone();
        }

        internal override string Parameters()
        {
            return string.Format(CultureInfo.InvariantCulture, "minPeriod={0}, beta={1}",
                                 MinPeriod, Format(Beta));
        }
    }
}
