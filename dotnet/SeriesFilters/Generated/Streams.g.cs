// Generated from src/catalogue.json by tools/catalogue/expand.py: do not edit.
// The templates are tools/catalogue/templates/dotnet/Streams.*.tmpl.
// The stream class of each export (Streams.cs has their base class, FilterStream).
using System;

namespace SeriesFilters
{
    /// <summary>
    /// <see cref="Filters.BandPass(float[], int, int)"/> one bar at a time: HighPass with hpPeriod,
    /// then SuperSmoother with lpPeriod: the cycles between the two periods.
    /// </summary>
    /// <remarks>
    /// Every bar has a value.
    /// </remarks>
    public sealed class BandPassStream : FilterStream
    {
        /// <summary>A stream that has seen no bar, whose NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public BandPassStream(int hpPeriod, int lpPeriod)
            : this(hpPeriod, lpPeriod, NanPolicy.Skip)
        {
        }

        /// <summary>A stream that has seen no bar, with the given NaN policy.</summary>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (a gap) or <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public BandPassStream(int hpPeriod, int lpPeriod, NanPolicy nan)
            : base(nan)
        {
            Filters.CheckBandPass(hpPeriod, lpPeriod);
            HpPeriod = hpPeriod;
            LpPeriod = lpPeriod;
            Reset();
        }

        /// <summary>The high-pass period in bars: slower swings are removed (typically
        /// 48).</summary>
        public int HpPeriod { get; private set; }

        /// <summary>The low-pass (SuperSmoother) period in bars: faster swings are smoothed away
        /// (typically 10).</summary>
        public int LpPeriod { get; private set; }

        /// <summary>An independent stream in the same state.</summary>
        /// <returns>The copy.</returns>
        public new BandPassStream Clone()
        {
            return (BandPassStream)base.Clone();
        }

        internal override int Initialise()
        {
            try
            {
                return NativeMethods.BandPassStreamInit(
                    ref State[0], HpPeriod, LpPeriod);
            }
            catch (TypeLoadException error)
            {
                throw Unbound("BandPassStreamInit", error);
            }
        }

        internal override string Parameters()
        {
            return "hpPeriod=" + Text(HpPeriod) + ", lpPeriod=" + Text(LpPeriod);
        }
    }

    /// <summary>
    /// <see cref="Filters.CyberneticOscillator(float[], int, int)"/> one bar at a time: BandPass
    /// divided by its root mean square over the first 100 elements.
    /// </summary>
    /// <remarks>
    /// On the bars so far: bar k &lt; 99 is scaled by the intermediate values of bars 0 to k, every
    /// later bar by those of bars 0 to 99, so that the first 99 values may differ from a
    /// whole-series call on a longer history. NaN (0x7FC00000) while the scale is zero.
    /// </remarks>
    public sealed class CyberneticOscillatorStream : FilterStream
    {
        /// <summary>A stream that has seen no bar, whose NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public CyberneticOscillatorStream(int hpPeriod, int lpPeriod)
            : this(hpPeriod, lpPeriod, NanPolicy.Skip)
        {
        }

        /// <summary>A stream that has seen no bar, with the given NaN policy.</summary>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (a gap) or <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public CyberneticOscillatorStream(int hpPeriod, int lpPeriod, NanPolicy nan)
            : base(nan)
        {
            Filters.CheckCyberneticOscillator(hpPeriod, lpPeriod);
            HpPeriod = hpPeriod;
            LpPeriod = lpPeriod;
            Reset();
        }

        /// <summary>The high-pass period in bars: slower swings are removed (typically
        /// 48).</summary>
        public int HpPeriod { get; private set; }

        /// <summary>The low-pass (SuperSmoother) period in bars: faster swings are smoothed away
        /// (typically 10).</summary>
        public int LpPeriod { get; private set; }

        /// <summary>An independent stream in the same state.</summary>
        /// <returns>The copy.</returns>
        public new CyberneticOscillatorStream Clone()
        {
            return (CyberneticOscillatorStream)base.Clone();
        }

        internal override int Initialise()
        {
            try
            {
                return NativeMethods.CyberneticOscillatorStreamInit(
                    ref State[0], HpPeriod, LpPeriod);
            }
            catch (TypeLoadException error)
            {
                throw Unbound("CyberneticOscillatorStreamInit", error);
            }
        }

        internal override string Parameters()
        {
            return "hpPeriod=" + Text(HpPeriod) + ", lpPeriod=" + Text(LpPeriod);
        }
    }

    /// <summary>
    /// <see cref="Filters.HighPass(float[], int)"/> one bar at a time: Two-pole high-pass filter:
    /// the swings shorter than the period; elements 0 to 3 are 0.
    /// </summary>
    /// <remarks>
    /// Every bar has a value.
    /// </remarks>
    public sealed class HighPassStream : FilterStream
    {
        /// <summary>A stream that has seen no bar, whose NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public HighPassStream(int period)
            : this(period, NanPolicy.Skip)
        {
        }

        /// <summary>A stream that has seen no bar, with the given NaN policy.</summary>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (a gap) or <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public HighPassStream(int period, NanPolicy nan)
            : base(nan)
        {
            Filters.CheckHighPass(period);
            Period = period;
            Reset();
        }

        /// <summary>The cutoff period in bars (typically 10 to 50).</summary>
        public int Period { get; private set; }

        /// <summary>An independent stream in the same state.</summary>
        /// <returns>The copy.</returns>
        public new HighPassStream Clone()
        {
            return (HighPassStream)base.Clone();
        }

        internal override int Initialise()
        {
            try
            {
                return NativeMethods.HighPassStreamInit(
                    ref State[0], Period);
            }
            catch (TypeLoadException error)
            {
                throw Unbound("HighPassStreamInit", error);
            }
        }

        internal override string Parameters()
        {
            return "period=" + Text(Period);
        }
    }

    /// <summary>
    /// <see cref="Filters.LaguerreFilter(float[], float, int)"/> one bar at a time:
    /// UltimateSmoother, then a five-stage Laguerre smoother with feedback gamma.
    /// </summary>
    /// <remarks>
    /// Bar 0 has no value: NaN (0x7FC00000).
    /// </remarks>
    public sealed class LaguerreFilterStream : FilterStream
    {
        /// <summary>A stream that has seen no bar, whose NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stages.
        /// Typical value: 20.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public LaguerreFilterStream(float gamma, int period)
            : this(gamma, period, NanPolicy.Skip)
        {
        }

        /// <summary>A stream that has seen no bar, with the given NaN policy.</summary>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stages.
        /// Typical value: 20.</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (a gap) or <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public LaguerreFilterStream(float gamma, int period, NanPolicy nan)
            : base(nan)
        {
            Filters.CheckLaguerreFilter(gamma, period);
            Gamma = gamma;
            Period = period;
            Reset();
        }

        /// <summary>The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</summary>
        public float Gamma { get; private set; }

        /// <summary>The UltimateSmoother period in bars that feeds the Laguerre stages. Typical
        /// value: 20.</summary>
        public int Period { get; private set; }

        /// <summary>An independent stream in the same state.</summary>
        /// <returns>The copy.</returns>
        public new LaguerreFilterStream Clone()
        {
            return (LaguerreFilterStream)base.Clone();
        }

        internal override int Initialise()
        {
            try
            {
                return NativeMethods.LaguerreFilterStreamInit(
                    ref State[0], Gamma, Period);
            }
            catch (TypeLoadException error)
            {
                throw Unbound("LaguerreFilterStreamInit", error);
            }
        }

        internal override string Parameters()
        {
            return "gamma=" + Text(Gamma) + ", period=" + Text(Period);
        }
    }

    /// <summary>
    /// <see cref="Filters.LaguerreOscillator(float[], float, int)"/> one bar at a time:
    /// UltimateSmoother minus one Laguerre stage of itself, over its root mean square.
    /// </summary>
    /// <remarks>
    /// On the bars so far: bar k &lt; 99 is scaled by the intermediate values of bars 0 to k, every
    /// later bar by those of bars 0 to 99, so that the first 99 values may differ from a
    /// whole-series call on a longer history. NaN (0x7FC00000) while the scale is zero.
    /// </remarks>
    public sealed class LaguerreOscillatorStream : FilterStream
    {
        /// <summary>A stream that has seen no bar, whose NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stage.
        /// Typical value: 20.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public LaguerreOscillatorStream(float gamma, int period)
            : this(gamma, period, NanPolicy.Skip)
        {
        }

        /// <summary>A stream that has seen no bar, with the given NaN policy.</summary>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stage.
        /// Typical value: 20.</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (a gap) or <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public LaguerreOscillatorStream(float gamma, int period, NanPolicy nan)
            : base(nan)
        {
            Filters.CheckLaguerreOscillator(gamma, period);
            Gamma = gamma;
            Period = period;
            Reset();
        }

        /// <summary>The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</summary>
        public float Gamma { get; private set; }

        /// <summary>The UltimateSmoother period in bars that feeds the Laguerre stage. Typical
        /// value: 20.</summary>
        public int Period { get; private set; }

        /// <summary>An independent stream in the same state.</summary>
        /// <returns>The copy.</returns>
        public new LaguerreOscillatorStream Clone()
        {
            return (LaguerreOscillatorStream)base.Clone();
        }

        internal override int Initialise()
        {
            try
            {
                return NativeMethods.LaguerreOscillatorStreamInit(
                    ref State[0], Gamma, Period);
            }
            catch (TypeLoadException error)
            {
                throw Unbound("LaguerreOscillatorStreamInit", error);
            }
        }

        internal override string Parameters()
        {
            return "gamma=" + Text(Gamma) + ", period=" + Text(Period);
        }
    }

    /// <summary>
    /// <see cref="Filters.OneEuroFilter(float[], int, float)"/> one bar at a time: Adaptive
    /// exponential average whose period, minPeriod plus beta times the size of the smoothed change,
    /// grows as the series moves.
    /// </summary>
    /// <remarks>
    /// Bar 0 has no value: NaN (0x7FC00000).
    /// </remarks>
    public sealed class OneEuroFilterStream : FilterStream
    {
        /// <summary>A stream that has seen no bar, whose NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="minPeriod">The smallest smoothing period in bars, when the series is still.
        /// Typical value: 10.</param>
        /// <param name="beta">How fast the period grows with the smoothed change (typically 0 to
        /// 1).</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="minPeriod"/> is below 0 or
        /// <paramref name="beta"/> is NaN, infinite or below 0.</exception>
        public OneEuroFilterStream(int minPeriod, float beta)
            : this(minPeriod, beta, NanPolicy.Skip)
        {
        }

        /// <summary>A stream that has seen no bar, with the given NaN policy.</summary>
        /// <param name="minPeriod">The smallest smoothing period in bars, when the series is still.
        /// Typical value: 10.</param>
        /// <param name="beta">How fast the period grows with the smoothed change (typically 0 to
        /// 1).</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (a gap) or <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="minPeriod"/> is below 0 or
        /// <paramref name="beta"/> is NaN, infinite or below 0.</exception>
        public OneEuroFilterStream(int minPeriod, float beta, NanPolicy nan)
            : base(nan)
        {
            Filters.CheckOneEuroFilter(minPeriod, beta);
            MinPeriod = minPeriod;
            Beta = beta;
            Reset();
        }

        /// <summary>The smallest smoothing period in bars, when the series is still. Typical value:
        /// 10.</summary>
        public int MinPeriod { get; private set; }

        /// <summary>How fast the period grows with the smoothed change (typically 0 to
        /// 1).</summary>
        public float Beta { get; private set; }

        /// <summary>An independent stream in the same state.</summary>
        /// <returns>The copy.</returns>
        public new OneEuroFilterStream Clone()
        {
            return (OneEuroFilterStream)base.Clone();
        }

        internal override int Initialise()
        {
            try
            {
                return NativeMethods.OneEuroFilterStreamInit(
                    ref State[0], MinPeriod, Beta);
            }
            catch (TypeLoadException error)
            {
                throw Unbound("OneEuroFilterStreamInit", error);
            }
        }

        internal override string Parameters()
        {
            return "minPeriod=" + Text(MinPeriod) + ", beta=" + Text(Beta);
        }
    }

    /// <summary>
    /// <see cref="Filters.SuperSmoother(float[], int)"/> one bar at a time: Two-pole low-pass
    /// filter; elements 0 and 1 are copies of the input.
    /// </summary>
    /// <remarks>
    /// Every bar has a value.
    /// </remarks>
    public sealed class SuperSmootherStream : FilterStream
    {
        /// <summary>A stream that has seen no bar, whose NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public SuperSmootherStream(int period)
            : this(period, NanPolicy.Skip)
        {
        }

        /// <summary>A stream that has seen no bar, with the given NaN policy.</summary>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (a gap) or <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public SuperSmootherStream(int period, NanPolicy nan)
            : base(nan)
        {
            Filters.CheckSuperSmoother(period);
            Period = period;
            Reset();
        }

        /// <summary>The cutoff period in bars (typically 10 to 50).</summary>
        public int Period { get; private set; }

        /// <summary>An independent stream in the same state.</summary>
        /// <returns>The copy.</returns>
        public new SuperSmootherStream Clone()
        {
            return (SuperSmootherStream)base.Clone();
        }

        internal override int Initialise()
        {
            try
            {
                return NativeMethods.SuperSmootherStreamInit(
                    ref State[0], Period);
            }
            catch (TypeLoadException error)
            {
                throw Unbound("SuperSmootherStreamInit", error);
            }
        }

        internal override string Parameters()
        {
            return "period=" + Text(Period);
        }
    }

    /// <summary>
    /// <see cref="Filters.UltimateSmoother(float[], int)"/> one bar at a time: Two-pole low-lag
    /// smoother; elements 0 to 3 are copies of the input.
    /// </summary>
    /// <remarks>
    /// Every bar has a value.
    /// </remarks>
    public sealed class UltimateSmootherStream : FilterStream
    {
        /// <summary>A stream that has seen no bar, whose NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public UltimateSmootherStream(int period)
            : this(period, NanPolicy.Skip)
        {
        }

        /// <summary>A stream that has seen no bar, with the given NaN policy.</summary>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (a gap) or <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public UltimateSmootherStream(int period, NanPolicy nan)
            : base(nan)
        {
            Filters.CheckUltimateSmoother(period);
            Period = period;
            Reset();
        }

        /// <summary>The cutoff period in bars (typically 10 to 50).</summary>
        public int Period { get; private set; }

        /// <summary>An independent stream in the same state.</summary>
        /// <returns>The copy.</returns>
        public new UltimateSmootherStream Clone()
        {
            return (UltimateSmootherStream)base.Clone();
        }

        internal override int Initialise()
        {
            try
            {
                return NativeMethods.UltimateSmootherStreamInit(
                    ref State[0], Period);
            }
            catch (TypeLoadException error)
            {
                throw Unbound("UltimateSmootherStreamInit", error);
            }
        }

        internal override string Parameters()
        {
            return "period=" + Text(Period);
        }
    }

}
