// Generated from src/catalogue.json by tools/catalogue/expand.py: do not edit.
// The templates are tools/catalogue/templates/dotnet/Banks.*.tmpl.
// The bank class of each export (Banks.cs has their base classes, FilterBank and FilterBank<T>).
using System;
using System.Collections.Generic;
using System.Collections.ObjectModel;

namespace SeriesFilters
{
    /// <summary>
    /// The <see cref="BandPassStream"/>s of many symbols, moved on by one bar each in one call:
    /// HighPass with hpPeriod, then SuperSmoother with lpPeriod: the cycles between the two
    /// periods.
    /// </summary>
    /// <remarks>
    /// Symbol s gives bit for bit what its own stream gives after the same bars. Dispose the bank
    /// to free its memory.
    /// </remarks>
    public sealed class BandPassBank : FilterBank<BandPassStream>
    {
        private readonly int[] hpPeriods;
        private readonly int[] lpPeriods;

        /// <summary>A bank of one symbol per element of the arrays, each with its own
        /// parameters, none having seen a bar; NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="hpPeriods">One value per symbol. The high-pass period in bars: slower
        /// swings are removed (typically 48).</param>
        /// <param name="lpPeriods">One value per symbol. The low-pass (SuperSmoother) period in
        /// bars: faster swings are smoothed away (typically 10).</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array is empty, or of another length than the
        /// first, or longer than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException">An element of <paramref name="hpPeriods"/>
        /// is below 1 or an element of <paramref name="lpPeriods"/> is below 1.</exception>
        public BandPassBank(int[] hpPeriods, int[] lpPeriods)
            : this(hpPeriods, lpPeriods, NanPolicy.Skip)
        {
        }

        /// <summary>A bank of one symbol per element of the arrays, each with its own
        /// parameters, none having seen a bar, with the given NaN policy.</summary>
        /// <param name="hpPeriods">One value per symbol. The high-pass period in bars: slower
        /// swings are removed (typically 48).</param>
        /// <param name="lpPeriods">One value per symbol. The low-pass (SuperSmoother) period in
        /// bars: faster swings are smoothed away (typically 10).</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (the symbol is absent from the tick) or
        /// <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array is empty, or of another length than the
        /// first, or longer than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException">An element of <paramref name="hpPeriods"/>
        /// is below 1 or an element of <paramref name="lpPeriods"/> is below 1.</exception>
        public BandPassBank(int[] hpPeriods, int[] lpPeriods, NanPolicy nan)
            : base(nan)
        {
            int symbols = SymbolsOf(new Array[] { hpPeriods, lpPeriods },
                                    new[] { "hpPeriods", "lpPeriods" });
            Domain.Check("hpPeriods", hpPeriods, 1, null);
            Domain.Check("lpPeriods", lpPeriods, 1, null);
            long bytes = Bytes(symbols);
            this.hpPeriods = (int[])hpPeriods.Clone();
            this.lpPeriods = (int[])lpPeriods.Clone();
            Open(symbols, bytes, "hpPeriods");
        }

        /// <summary>A bank of <paramref name="symbols"/> symbols with the same parameters, none
        /// having seen a bar; NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="symbols">The number of symbols, 1 at least.</param>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="symbols"/> is below 1
        /// or more than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public BandPassBank(int symbols, int hpPeriod, int lpPeriod)
            : this(symbols, hpPeriod, lpPeriod, NanPolicy.Skip)
        {
        }

        /// <summary>A bank of <paramref name="symbols"/> symbols with the same parameters, none
        /// having seen a bar, with the given NaN policy.</summary>
        /// <param name="symbols">The number of symbols, 1 at least.</param>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (the symbol is absent from the tick) or
        /// <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="symbols"/> is below 1
        /// or more than a bank holds, or <paramref name="nan"/> is not a policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public BandPassBank(int symbols, int hpPeriod, int lpPeriod, NanPolicy nan)
            : this(Filled(Checked(symbols, hpPeriod, lpPeriod), hpPeriod),
                   Filled(symbols, lpPeriod), nan)
        {
        }

        /// <summary>Each symbol's hpPeriod. The high-pass period in bars: slower swings are removed
        /// (typically 48).</summary>
        public IReadOnlyList<int> HpPeriods
        {
            get { return new ReadOnlyCollection<int>(hpPeriods); }
        }

        /// <summary>Each symbol's lpPeriod. The low-pass (SuperSmoother) period in bars: faster
        /// swings are smoothed away (typically 10).</summary>
        public IReadOnlyList<int> LpPeriods
        {
            get { return new ReadOnlyCollection<int>(lpPeriods); }
        }

        internal override int Initialise(IntPtr bank)
        {
            try
            {
                return NativeMethods.BandPassBankInit(
                    bank, Symbols, ref hpPeriods[0], ref lpPeriods[0]);
            }
            catch (TypeLoadException error)
            {
                throw FilterStream.Unbound("BandPassBankInit", error);
            }
        }

        internal override FilterBank WithPolicy(NanPolicy other)
        {
            return new BandPassBank(hpPeriods, lpPeriods, other);
        }

        internal override BandPassStream NewStream(int symbol)
        {
            return new BandPassStream(hpPeriods[symbol], lpPeriods[symbol], NanPolicy);
        }

        internal override void Adopt(int symbol, BandPassStream stream)
        {
            hpPeriods[symbol] = stream.HpPeriod;
            lpPeriods[symbol] = stream.LpPeriod;
        }

        /// <summary>The number of symbols of a bank of one value for all, after checking it
        /// and the values.</summary>
        private static int Checked(int symbols, int hpPeriod, int lpPeriod)
        {
            CheckedSymbols(symbols, symbols >= 1 ? Bytes(symbols) : -1);
            Filters.CheckBandPass(hpPeriod, lpPeriod);
            return symbols;
        }

        private static long Bytes(int symbols)
        {
            try
            {
                return NativeMethods.BandPassBankBytes(symbols);
            }
            catch (TypeLoadException error)
            {
                throw FilterStream.Unbound("BandPassBankBytes", error);
            }
        }
    }

    /// <summary>
    /// The <see cref="CyberneticOscillatorStream"/>s of many symbols, moved on by one bar each in
    /// one call:
    /// BandPass divided by its root mean square over the first 100 elements.
    /// </summary>
    /// <remarks>
    /// Symbol s gives bit for bit what its own stream gives after the same bars. Dispose the bank
    /// to free its memory.
    /// </remarks>
    public sealed class CyberneticOscillatorBank : FilterBank<CyberneticOscillatorStream>
    {
        private readonly int[] hpPeriods;
        private readonly int[] lpPeriods;

        /// <summary>A bank of one symbol per element of the arrays, each with its own
        /// parameters, none having seen a bar; NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="hpPeriods">One value per symbol. The high-pass period in bars: slower
        /// swings are removed (typically 48).</param>
        /// <param name="lpPeriods">One value per symbol. The low-pass (SuperSmoother) period in
        /// bars: faster swings are smoothed away (typically 10).</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array is empty, or of another length than the
        /// first, or longer than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException">An element of <paramref name="hpPeriods"/>
        /// is below 1 or an element of <paramref name="lpPeriods"/> is below 1.</exception>
        public CyberneticOscillatorBank(int[] hpPeriods, int[] lpPeriods)
            : this(hpPeriods, lpPeriods, NanPolicy.Skip)
        {
        }

        /// <summary>A bank of one symbol per element of the arrays, each with its own
        /// parameters, none having seen a bar, with the given NaN policy.</summary>
        /// <param name="hpPeriods">One value per symbol. The high-pass period in bars: slower
        /// swings are removed (typically 48).</param>
        /// <param name="lpPeriods">One value per symbol. The low-pass (SuperSmoother) period in
        /// bars: faster swings are smoothed away (typically 10).</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (the symbol is absent from the tick) or
        /// <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array is empty, or of another length than the
        /// first, or longer than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException">An element of <paramref name="hpPeriods"/>
        /// is below 1 or an element of <paramref name="lpPeriods"/> is below 1.</exception>
        public CyberneticOscillatorBank(int[] hpPeriods, int[] lpPeriods, NanPolicy nan)
            : base(nan)
        {
            int symbols = SymbolsOf(new Array[] { hpPeriods, lpPeriods },
                                    new[] { "hpPeriods", "lpPeriods" });
            Domain.Check("hpPeriods", hpPeriods, 1, null);
            Domain.Check("lpPeriods", lpPeriods, 1, null);
            long bytes = Bytes(symbols);
            this.hpPeriods = (int[])hpPeriods.Clone();
            this.lpPeriods = (int[])lpPeriods.Clone();
            Open(symbols, bytes, "hpPeriods");
        }

        /// <summary>A bank of <paramref name="symbols"/> symbols with the same parameters, none
        /// having seen a bar; NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="symbols">The number of symbols, 1 at least.</param>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="symbols"/> is below 1
        /// or more than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public CyberneticOscillatorBank(int symbols, int hpPeriod, int lpPeriod)
            : this(symbols, hpPeriod, lpPeriod, NanPolicy.Skip)
        {
        }

        /// <summary>A bank of <paramref name="symbols"/> symbols with the same parameters, none
        /// having seen a bar, with the given NaN policy.</summary>
        /// <param name="symbols">The number of symbols, 1 at least.</param>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (the symbol is absent from the tick) or
        /// <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="symbols"/> is below 1
        /// or more than a bank holds, or <paramref name="nan"/> is not a policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public CyberneticOscillatorBank(int symbols, int hpPeriod, int lpPeriod, NanPolicy nan)
            : this(Filled(Checked(symbols, hpPeriod, lpPeriod), hpPeriod),
                   Filled(symbols, lpPeriod), nan)
        {
        }

        /// <summary>Each symbol's hpPeriod. The high-pass period in bars: slower swings are removed
        /// (typically 48).</summary>
        public IReadOnlyList<int> HpPeriods
        {
            get { return new ReadOnlyCollection<int>(hpPeriods); }
        }

        /// <summary>Each symbol's lpPeriod. The low-pass (SuperSmoother) period in bars: faster
        /// swings are smoothed away (typically 10).</summary>
        public IReadOnlyList<int> LpPeriods
        {
            get { return new ReadOnlyCollection<int>(lpPeriods); }
        }

        internal override int Initialise(IntPtr bank)
        {
            try
            {
                return NativeMethods.CyberneticOscillatorBankInit(
                    bank, Symbols, ref hpPeriods[0], ref lpPeriods[0]);
            }
            catch (TypeLoadException error)
            {
                throw FilterStream.Unbound("CyberneticOscillatorBankInit", error);
            }
        }

        internal override FilterBank WithPolicy(NanPolicy other)
        {
            return new CyberneticOscillatorBank(hpPeriods, lpPeriods, other);
        }

        internal override CyberneticOscillatorStream NewStream(int symbol)
        {
            return new CyberneticOscillatorStream(hpPeriods[symbol], lpPeriods[symbol], NanPolicy);
        }

        internal override void Adopt(int symbol, CyberneticOscillatorStream stream)
        {
            hpPeriods[symbol] = stream.HpPeriod;
            lpPeriods[symbol] = stream.LpPeriod;
        }

        /// <summary>The number of symbols of a bank of one value for all, after checking it
        /// and the values.</summary>
        private static int Checked(int symbols, int hpPeriod, int lpPeriod)
        {
            CheckedSymbols(symbols, symbols >= 1 ? Bytes(symbols) : -1);
            Filters.CheckCyberneticOscillator(hpPeriod, lpPeriod);
            return symbols;
        }

        private static long Bytes(int symbols)
        {
            try
            {
                return NativeMethods.CyberneticOscillatorBankBytes(symbols);
            }
            catch (TypeLoadException error)
            {
                throw FilterStream.Unbound("CyberneticOscillatorBankBytes", error);
            }
        }
    }

    /// <summary>
    /// The <see cref="HighPassStream"/>s of many symbols, moved on by one bar each in one call:
    /// Two-pole high-pass filter: the swings shorter than the period; elements 0 to 3 are 0.
    /// </summary>
    /// <remarks>
    /// Symbol s gives bit for bit what its own stream gives after the same bars. Dispose the bank
    /// to free its memory.
    /// </remarks>
    public sealed class HighPassBank : FilterBank<HighPassStream>
    {
        private readonly int[] periods;

        /// <summary>A bank of one symbol per element of the arrays, each with its own
        /// parameters, none having seen a bar; NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="periods">One value per symbol. The cutoff period in bars (typically 10 to
        /// 50).</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array is empty, or of another length than the
        /// first, or longer than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException">An element of <paramref name="periods"/>
        /// is below 1.</exception>
        public HighPassBank(int[] periods)
            : this(periods, NanPolicy.Skip)
        {
        }

        /// <summary>A bank of one symbol per element of the arrays, each with its own
        /// parameters, none having seen a bar, with the given NaN policy.</summary>
        /// <param name="periods">One value per symbol. The cutoff period in bars (typically 10 to
        /// 50).</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (the symbol is absent from the tick) or
        /// <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array is empty, or of another length than the
        /// first, or longer than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException">An element of <paramref name="periods"/>
        /// is below 1.</exception>
        public HighPassBank(int[] periods, NanPolicy nan)
            : base(nan)
        {
            int symbols = SymbolsOf(new Array[] { periods },
                                    new[] { "periods" });
            Domain.Check("periods", periods, 1, null);
            long bytes = Bytes(symbols);
            this.periods = (int[])periods.Clone();
            Open(symbols, bytes, "periods");
        }

        /// <summary>A bank of <paramref name="symbols"/> symbols with the same parameters, none
        /// having seen a bar; NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="symbols">The number of symbols, 1 at least.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="symbols"/> is below 1
        /// or more than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public HighPassBank(int symbols, int period)
            : this(symbols, period, NanPolicy.Skip)
        {
        }

        /// <summary>A bank of <paramref name="symbols"/> symbols with the same parameters, none
        /// having seen a bar, with the given NaN policy.</summary>
        /// <param name="symbols">The number of symbols, 1 at least.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (the symbol is absent from the tick) or
        /// <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="symbols"/> is below 1
        /// or more than a bank holds, or <paramref name="nan"/> is not a policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public HighPassBank(int symbols, int period, NanPolicy nan)
            : this(Filled(Checked(symbols, period), period), nan)
        {
        }

        /// <summary>Each symbol's period. The cutoff period in bars (typically 10 to 50).</summary>
        public IReadOnlyList<int> Periods
        {
            get { return new ReadOnlyCollection<int>(periods); }
        }

        internal override int Initialise(IntPtr bank)
        {
            try
            {
                return NativeMethods.HighPassBankInit(
                    bank, Symbols, ref periods[0]);
            }
            catch (TypeLoadException error)
            {
                throw FilterStream.Unbound("HighPassBankInit", error);
            }
        }

        internal override FilterBank WithPolicy(NanPolicy other)
        {
            return new HighPassBank(periods, other);
        }

        internal override HighPassStream NewStream(int symbol)
        {
            return new HighPassStream(periods[symbol], NanPolicy);
        }

        internal override void Adopt(int symbol, HighPassStream stream)
        {
            periods[symbol] = stream.Period;
        }

        /// <summary>The number of symbols of a bank of one value for all, after checking it
        /// and the values.</summary>
        private static int Checked(int symbols, int period)
        {
            CheckedSymbols(symbols, symbols >= 1 ? Bytes(symbols) : -1);
            Filters.CheckHighPass(period);
            return symbols;
        }

        private static long Bytes(int symbols)
        {
            try
            {
                return NativeMethods.HighPassBankBytes(symbols);
            }
            catch (TypeLoadException error)
            {
                throw FilterStream.Unbound("HighPassBankBytes", error);
            }
        }
    }

    /// <summary>
    /// The <see cref="LaguerreFilterStream"/>s of many symbols, moved on by one bar each in one
    /// call:
    /// UltimateSmoother, then a five-stage Laguerre smoother with feedback gamma.
    /// </summary>
    /// <remarks>
    /// Symbol s gives bit for bit what its own stream gives after the same bars. Dispose the bank
    /// to free its memory.
    /// </remarks>
    public sealed class LaguerreFilterBank : FilterBank<LaguerreFilterStream>
    {
        private readonly float[] gammas;
        private readonly int[] periods;

        /// <summary>A bank of one symbol per element of the arrays, each with its own
        /// parameters, none having seen a bar; NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="gammas">One value per symbol. The Laguerre feedback, from 0 to 1 (typically
        /// 0.5 to 0.8).</param>
        /// <param name="periods">One value per symbol. The UltimateSmoother period in bars that
        /// feeds the Laguerre stages. Typical value: 20.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array is empty, or of another length than the
        /// first, or longer than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException">An element of <paramref name="gammas"/> is
        /// NaN or outside 0 to 1 or an element of <paramref name="periods"/> is below
        /// 1.</exception>
        public LaguerreFilterBank(float[] gammas, int[] periods)
            : this(gammas, periods, NanPolicy.Skip)
        {
        }

        /// <summary>A bank of one symbol per element of the arrays, each with its own
        /// parameters, none having seen a bar, with the given NaN policy.</summary>
        /// <param name="gammas">One value per symbol. The Laguerre feedback, from 0 to 1 (typically
        /// 0.5 to 0.8).</param>
        /// <param name="periods">One value per symbol. The UltimateSmoother period in bars that
        /// feeds the Laguerre stages. Typical value: 20.</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (the symbol is absent from the tick) or
        /// <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array is empty, or of another length than the
        /// first, or longer than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException">An element of <paramref name="gammas"/> is
        /// NaN or outside 0 to 1 or an element of <paramref name="periods"/> is below
        /// 1.</exception>
        public LaguerreFilterBank(float[] gammas, int[] periods, NanPolicy nan)
            : base(nan)
        {
            int symbols = SymbolsOf(new Array[] { gammas, periods },
                                    new[] { "gammas", "periods" });
            Domain.Check("gammas", gammas, 0f, 1f);
            Domain.Check("periods", periods, 1, null);
            long bytes = Bytes(symbols);
            this.gammas = (float[])gammas.Clone();
            this.periods = (int[])periods.Clone();
            Open(symbols, bytes, "gammas");
        }

        /// <summary>A bank of <paramref name="symbols"/> symbols with the same parameters, none
        /// having seen a bar; NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="symbols">The number of symbols, 1 at least.</param>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stages.
        /// Typical value: 20.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="symbols"/> is below 1
        /// or more than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public LaguerreFilterBank(int symbols, float gamma, int period)
            : this(symbols, gamma, period, NanPolicy.Skip)
        {
        }

        /// <summary>A bank of <paramref name="symbols"/> symbols with the same parameters, none
        /// having seen a bar, with the given NaN policy.</summary>
        /// <param name="symbols">The number of symbols, 1 at least.</param>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stages.
        /// Typical value: 20.</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (the symbol is absent from the tick) or
        /// <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="symbols"/> is below 1
        /// or more than a bank holds, or <paramref name="nan"/> is not a policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public LaguerreFilterBank(int symbols, float gamma, int period, NanPolicy nan)
            : this(Filled(Checked(symbols, gamma, period), gamma),
                   Filled(symbols, period), nan)
        {
        }

        /// <summary>Each symbol's gamma. The Laguerre feedback, from 0 to 1 (typically 0.5 to
        /// 0.8).</summary>
        public IReadOnlyList<float> Gammas
        {
            get { return new ReadOnlyCollection<float>(gammas); }
        }

        /// <summary>Each symbol's period. The UltimateSmoother period in bars that feeds the
        /// Laguerre stages. Typical value: 20.</summary>
        public IReadOnlyList<int> Periods
        {
            get { return new ReadOnlyCollection<int>(periods); }
        }

        internal override int Initialise(IntPtr bank)
        {
            try
            {
                return NativeMethods.LaguerreFilterBankInit(
                    bank, Symbols, ref gammas[0], ref periods[0]);
            }
            catch (TypeLoadException error)
            {
                throw FilterStream.Unbound("LaguerreFilterBankInit", error);
            }
        }

        internal override FilterBank WithPolicy(NanPolicy other)
        {
            return new LaguerreFilterBank(gammas, periods, other);
        }

        internal override LaguerreFilterStream NewStream(int symbol)
        {
            return new LaguerreFilterStream(gammas[symbol], periods[symbol], NanPolicy);
        }

        internal override void Adopt(int symbol, LaguerreFilterStream stream)
        {
            gammas[symbol] = stream.Gamma;
            periods[symbol] = stream.Period;
        }

        /// <summary>The number of symbols of a bank of one value for all, after checking it
        /// and the values.</summary>
        private static int Checked(int symbols, float gamma, int period)
        {
            CheckedSymbols(symbols, symbols >= 1 ? Bytes(symbols) : -1);
            Filters.CheckLaguerreFilter(gamma, period);
            return symbols;
        }

        private static long Bytes(int symbols)
        {
            try
            {
                return NativeMethods.LaguerreFilterBankBytes(symbols);
            }
            catch (TypeLoadException error)
            {
                throw FilterStream.Unbound("LaguerreFilterBankBytes", error);
            }
        }
    }

    /// <summary>
    /// The <see cref="LaguerreOscillatorStream"/>s of many symbols, moved on by one bar each in one
    /// call:
    /// UltimateSmoother minus one Laguerre stage of itself, over its root mean square.
    /// </summary>
    /// <remarks>
    /// Symbol s gives bit for bit what its own stream gives after the same bars. Dispose the bank
    /// to free its memory.
    /// </remarks>
    public sealed class LaguerreOscillatorBank : FilterBank<LaguerreOscillatorStream>
    {
        private readonly float[] gammas;
        private readonly int[] periods;

        /// <summary>A bank of one symbol per element of the arrays, each with its own
        /// parameters, none having seen a bar; NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="gammas">One value per symbol. The Laguerre feedback, from 0 to 1 (typically
        /// 0.5 to 0.8).</param>
        /// <param name="periods">One value per symbol. The UltimateSmoother period in bars that
        /// feeds the Laguerre stage. Typical value: 20.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array is empty, or of another length than the
        /// first, or longer than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException">An element of <paramref name="gammas"/> is
        /// NaN or outside 0 to 1 or an element of <paramref name="periods"/> is below
        /// 1.</exception>
        public LaguerreOscillatorBank(float[] gammas, int[] periods)
            : this(gammas, periods, NanPolicy.Skip)
        {
        }

        /// <summary>A bank of one symbol per element of the arrays, each with its own
        /// parameters, none having seen a bar, with the given NaN policy.</summary>
        /// <param name="gammas">One value per symbol. The Laguerre feedback, from 0 to 1 (typically
        /// 0.5 to 0.8).</param>
        /// <param name="periods">One value per symbol. The UltimateSmoother period in bars that
        /// feeds the Laguerre stage. Typical value: 20.</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (the symbol is absent from the tick) or
        /// <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array is empty, or of another length than the
        /// first, or longer than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException">An element of <paramref name="gammas"/> is
        /// NaN or outside 0 to 1 or an element of <paramref name="periods"/> is below
        /// 1.</exception>
        public LaguerreOscillatorBank(float[] gammas, int[] periods, NanPolicy nan)
            : base(nan)
        {
            int symbols = SymbolsOf(new Array[] { gammas, periods },
                                    new[] { "gammas", "periods" });
            Domain.Check("gammas", gammas, 0f, 1f);
            Domain.Check("periods", periods, 1, null);
            long bytes = Bytes(symbols);
            this.gammas = (float[])gammas.Clone();
            this.periods = (int[])periods.Clone();
            Open(symbols, bytes, "gammas");
        }

        /// <summary>A bank of <paramref name="symbols"/> symbols with the same parameters, none
        /// having seen a bar; NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="symbols">The number of symbols, 1 at least.</param>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stage.
        /// Typical value: 20.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="symbols"/> is below 1
        /// or more than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public LaguerreOscillatorBank(int symbols, float gamma, int period)
            : this(symbols, gamma, period, NanPolicy.Skip)
        {
        }

        /// <summary>A bank of <paramref name="symbols"/> symbols with the same parameters, none
        /// having seen a bar, with the given NaN policy.</summary>
        /// <param name="symbols">The number of symbols, 1 at least.</param>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stage.
        /// Typical value: 20.</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (the symbol is absent from the tick) or
        /// <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="symbols"/> is below 1
        /// or more than a bank holds, or <paramref name="nan"/> is not a policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public LaguerreOscillatorBank(int symbols, float gamma, int period, NanPolicy nan)
            : this(Filled(Checked(symbols, gamma, period), gamma),
                   Filled(symbols, period), nan)
        {
        }

        /// <summary>Each symbol's gamma. The Laguerre feedback, from 0 to 1 (typically 0.5 to
        /// 0.8).</summary>
        public IReadOnlyList<float> Gammas
        {
            get { return new ReadOnlyCollection<float>(gammas); }
        }

        /// <summary>Each symbol's period. The UltimateSmoother period in bars that feeds the
        /// Laguerre stage. Typical value: 20.</summary>
        public IReadOnlyList<int> Periods
        {
            get { return new ReadOnlyCollection<int>(periods); }
        }

        internal override int Initialise(IntPtr bank)
        {
            try
            {
                return NativeMethods.LaguerreOscillatorBankInit(
                    bank, Symbols, ref gammas[0], ref periods[0]);
            }
            catch (TypeLoadException error)
            {
                throw FilterStream.Unbound("LaguerreOscillatorBankInit", error);
            }
        }

        internal override FilterBank WithPolicy(NanPolicy other)
        {
            return new LaguerreOscillatorBank(gammas, periods, other);
        }

        internal override LaguerreOscillatorStream NewStream(int symbol)
        {
            return new LaguerreOscillatorStream(gammas[symbol], periods[symbol], NanPolicy);
        }

        internal override void Adopt(int symbol, LaguerreOscillatorStream stream)
        {
            gammas[symbol] = stream.Gamma;
            periods[symbol] = stream.Period;
        }

        /// <summary>The number of symbols of a bank of one value for all, after checking it
        /// and the values.</summary>
        private static int Checked(int symbols, float gamma, int period)
        {
            CheckedSymbols(symbols, symbols >= 1 ? Bytes(symbols) : -1);
            Filters.CheckLaguerreOscillator(gamma, period);
            return symbols;
        }

        private static long Bytes(int symbols)
        {
            try
            {
                return NativeMethods.LaguerreOscillatorBankBytes(symbols);
            }
            catch (TypeLoadException error)
            {
                throw FilterStream.Unbound("LaguerreOscillatorBankBytes", error);
            }
        }
    }

    /// <summary>
    /// The <see cref="OneEuroFilterStream"/>s of many symbols, moved on by one bar each in one
    /// call:
    /// Adaptive exponential average whose period, minPeriod plus beta times the size of the
    /// smoothed change, grows as the series moves.
    /// </summary>
    /// <remarks>
    /// Symbol s gives bit for bit what its own stream gives after the same bars. Dispose the bank
    /// to free its memory.
    /// </remarks>
    public sealed class OneEuroFilterBank : FilterBank<OneEuroFilterStream>
    {
        private readonly int[] minPeriods;
        private readonly float[] betas;

        /// <summary>A bank of one symbol per element of the arrays, each with its own
        /// parameters, none having seen a bar; NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="minPeriods">One value per symbol. The smallest smoothing period in bars,
        /// when the series is still. Typical value: 10.</param>
        /// <param name="betas">One value per symbol. How fast the period grows with the smoothed
        /// change (typically 0 to 1).</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array is empty, or of another length than the
        /// first, or longer than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException">An element of <paramref
        /// name="minPeriods"/> is below 0 or an element of <paramref name="betas"/> is NaN,
        /// infinite or below 0.</exception>
        public OneEuroFilterBank(int[] minPeriods, float[] betas)
            : this(minPeriods, betas, NanPolicy.Skip)
        {
        }

        /// <summary>A bank of one symbol per element of the arrays, each with its own
        /// parameters, none having seen a bar, with the given NaN policy.</summary>
        /// <param name="minPeriods">One value per symbol. The smallest smoothing period in bars,
        /// when the series is still. Typical value: 10.</param>
        /// <param name="betas">One value per symbol. How fast the period grows with the smoothed
        /// change (typically 0 to 1).</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (the symbol is absent from the tick) or
        /// <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array is empty, or of another length than the
        /// first, or longer than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException">An element of <paramref
        /// name="minPeriods"/> is below 0 or an element of <paramref name="betas"/> is NaN,
        /// infinite or below 0.</exception>
        public OneEuroFilterBank(int[] minPeriods, float[] betas, NanPolicy nan)
            : base(nan)
        {
            int symbols = SymbolsOf(new Array[] { minPeriods, betas },
                                    new[] { "minPeriods", "betas" });
            Domain.Check("minPeriods", minPeriods, 0, null);
            Domain.Check("betas", betas, 0f, null);
            long bytes = Bytes(symbols);
            this.minPeriods = (int[])minPeriods.Clone();
            this.betas = (float[])betas.Clone();
            Open(symbols, bytes, "minPeriods");
        }

        /// <summary>A bank of <paramref name="symbols"/> symbols with the same parameters, none
        /// having seen a bar; NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="symbols">The number of symbols, 1 at least.</param>
        /// <param name="minPeriod">The smallest smoothing period in bars, when the series is still.
        /// Typical value: 10.</param>
        /// <param name="beta">How fast the period grows with the smoothed change (typically 0 to
        /// 1).</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="symbols"/> is below 1
        /// or more than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="minPeriod"/> is below 0 or
        /// <paramref name="beta"/> is NaN, infinite or below 0.</exception>
        public OneEuroFilterBank(int symbols, int minPeriod, float beta)
            : this(symbols, minPeriod, beta, NanPolicy.Skip)
        {
        }

        /// <summary>A bank of <paramref name="symbols"/> symbols with the same parameters, none
        /// having seen a bar, with the given NaN policy.</summary>
        /// <param name="symbols">The number of symbols, 1 at least.</param>
        /// <param name="minPeriod">The smallest smoothing period in bars, when the series is still.
        /// Typical value: 10.</param>
        /// <param name="beta">How fast the period grows with the smoothed change (typically 0 to
        /// 1).</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (the symbol is absent from the tick) or
        /// <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="symbols"/> is below 1
        /// or more than a bank holds, or <paramref name="nan"/> is not a policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="minPeriod"/> is below 0 or
        /// <paramref name="beta"/> is NaN, infinite or below 0.</exception>
        public OneEuroFilterBank(int symbols, int minPeriod, float beta, NanPolicy nan)
            : this(Filled(Checked(symbols, minPeriod, beta), minPeriod),
                   Filled(symbols, beta), nan)
        {
        }

        /// <summary>Each symbol's minPeriod. The smallest smoothing period in bars, when the series
        /// is still. Typical value: 10.</summary>
        public IReadOnlyList<int> MinPeriods
        {
            get { return new ReadOnlyCollection<int>(minPeriods); }
        }

        /// <summary>Each symbol's beta. How fast the period grows with the smoothed change
        /// (typically 0 to 1).</summary>
        public IReadOnlyList<float> Betas
        {
            get { return new ReadOnlyCollection<float>(betas); }
        }

        internal override int Initialise(IntPtr bank)
        {
            try
            {
                return NativeMethods.OneEuroFilterBankInit(
                    bank, Symbols, ref minPeriods[0], ref betas[0]);
            }
            catch (TypeLoadException error)
            {
                throw FilterStream.Unbound("OneEuroFilterBankInit", error);
            }
        }

        internal override FilterBank WithPolicy(NanPolicy other)
        {
            return new OneEuroFilterBank(minPeriods, betas, other);
        }

        internal override OneEuroFilterStream NewStream(int symbol)
        {
            return new OneEuroFilterStream(minPeriods[symbol], betas[symbol], NanPolicy);
        }

        internal override void Adopt(int symbol, OneEuroFilterStream stream)
        {
            minPeriods[symbol] = stream.MinPeriod;
            betas[symbol] = stream.Beta;
        }

        /// <summary>The number of symbols of a bank of one value for all, after checking it
        /// and the values.</summary>
        private static int Checked(int symbols, int minPeriod, float beta)
        {
            CheckedSymbols(symbols, symbols >= 1 ? Bytes(symbols) : -1);
            Filters.CheckOneEuroFilter(minPeriod, beta);
            return symbols;
        }

        private static long Bytes(int symbols)
        {
            try
            {
                return NativeMethods.OneEuroFilterBankBytes(symbols);
            }
            catch (TypeLoadException error)
            {
                throw FilterStream.Unbound("OneEuroFilterBankBytes", error);
            }
        }
    }

    /// <summary>
    /// The <see cref="SuperSmootherStream"/>s of many symbols, moved on by one bar each in one
    /// call:
    /// Two-pole low-pass filter; elements 0 and 1 are copies of the input.
    /// </summary>
    /// <remarks>
    /// Symbol s gives bit for bit what its own stream gives after the same bars. Dispose the bank
    /// to free its memory.
    /// </remarks>
    public sealed class SuperSmootherBank : FilterBank<SuperSmootherStream>
    {
        private readonly int[] periods;

        /// <summary>A bank of one symbol per element of the arrays, each with its own
        /// parameters, none having seen a bar; NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="periods">One value per symbol. The cutoff period in bars (typically 10 to
        /// 50).</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array is empty, or of another length than the
        /// first, or longer than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException">An element of <paramref name="periods"/>
        /// is below 1.</exception>
        public SuperSmootherBank(int[] periods)
            : this(periods, NanPolicy.Skip)
        {
        }

        /// <summary>A bank of one symbol per element of the arrays, each with its own
        /// parameters, none having seen a bar, with the given NaN policy.</summary>
        /// <param name="periods">One value per symbol. The cutoff period in bars (typically 10 to
        /// 50).</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (the symbol is absent from the tick) or
        /// <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array is empty, or of another length than the
        /// first, or longer than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException">An element of <paramref name="periods"/>
        /// is below 1.</exception>
        public SuperSmootherBank(int[] periods, NanPolicy nan)
            : base(nan)
        {
            int symbols = SymbolsOf(new Array[] { periods },
                                    new[] { "periods" });
            Domain.Check("periods", periods, 1, null);
            long bytes = Bytes(symbols);
            this.periods = (int[])periods.Clone();
            Open(symbols, bytes, "periods");
        }

        /// <summary>A bank of <paramref name="symbols"/> symbols with the same parameters, none
        /// having seen a bar; NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="symbols">The number of symbols, 1 at least.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="symbols"/> is below 1
        /// or more than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public SuperSmootherBank(int symbols, int period)
            : this(symbols, period, NanPolicy.Skip)
        {
        }

        /// <summary>A bank of <paramref name="symbols"/> symbols with the same parameters, none
        /// having seen a bar, with the given NaN policy.</summary>
        /// <param name="symbols">The number of symbols, 1 at least.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (the symbol is absent from the tick) or
        /// <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="symbols"/> is below 1
        /// or more than a bank holds, or <paramref name="nan"/> is not a policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public SuperSmootherBank(int symbols, int period, NanPolicy nan)
            : this(Filled(Checked(symbols, period), period), nan)
        {
        }

        /// <summary>Each symbol's period. The cutoff period in bars (typically 10 to 50).</summary>
        public IReadOnlyList<int> Periods
        {
            get { return new ReadOnlyCollection<int>(periods); }
        }

        internal override int Initialise(IntPtr bank)
        {
            try
            {
                return NativeMethods.SuperSmootherBankInit(
                    bank, Symbols, ref periods[0]);
            }
            catch (TypeLoadException error)
            {
                throw FilterStream.Unbound("SuperSmootherBankInit", error);
            }
        }

        internal override FilterBank WithPolicy(NanPolicy other)
        {
            return new SuperSmootherBank(periods, other);
        }

        internal override SuperSmootherStream NewStream(int symbol)
        {
            return new SuperSmootherStream(periods[symbol], NanPolicy);
        }

        internal override void Adopt(int symbol, SuperSmootherStream stream)
        {
            periods[symbol] = stream.Period;
        }

        /// <summary>The number of symbols of a bank of one value for all, after checking it
        /// and the values.</summary>
        private static int Checked(int symbols, int period)
        {
            CheckedSymbols(symbols, symbols >= 1 ? Bytes(symbols) : -1);
            Filters.CheckSuperSmoother(period);
            return symbols;
        }

        private static long Bytes(int symbols)
        {
            try
            {
                return NativeMethods.SuperSmootherBankBytes(symbols);
            }
            catch (TypeLoadException error)
            {
                throw FilterStream.Unbound("SuperSmootherBankBytes", error);
            }
        }
    }

    /// <summary>
    /// The <see cref="UltimateSmootherStream"/>s of many symbols, moved on by one bar each in one
    /// call:
    /// Two-pole low-lag smoother; elements 0 to 3 are copies of the input.
    /// </summary>
    /// <remarks>
    /// Symbol s gives bit for bit what its own stream gives after the same bars. Dispose the bank
    /// to free its memory.
    /// </remarks>
    public sealed class UltimateSmootherBank : FilterBank<UltimateSmootherStream>
    {
        private readonly int[] periods;

        /// <summary>A bank of one symbol per element of the arrays, each with its own
        /// parameters, none having seen a bar; NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="periods">One value per symbol. The cutoff period in bars (typically 10 to
        /// 50).</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array is empty, or of another length than the
        /// first, or longer than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException">An element of <paramref name="periods"/>
        /// is below 1.</exception>
        public UltimateSmootherBank(int[] periods)
            : this(periods, NanPolicy.Skip)
        {
        }

        /// <summary>A bank of one symbol per element of the arrays, each with its own
        /// parameters, none having seen a bar, with the given NaN policy.</summary>
        /// <param name="periods">One value per symbol. The cutoff period in bars (typically 10 to
        /// 50).</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (the symbol is absent from the tick) or
        /// <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array is empty, or of another length than the
        /// first, or longer than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException">An element of <paramref name="periods"/>
        /// is below 1.</exception>
        public UltimateSmootherBank(int[] periods, NanPolicy nan)
            : base(nan)
        {
            int symbols = SymbolsOf(new Array[] { periods },
                                    new[] { "periods" });
            Domain.Check("periods", periods, 1, null);
            long bytes = Bytes(symbols);
            this.periods = (int[])periods.Clone();
            Open(symbols, bytes, "periods");
        }

        /// <summary>A bank of <paramref name="symbols"/> symbols with the same parameters, none
        /// having seen a bar; NaN bars are gaps
        /// (<see cref="SeriesFilters.NanPolicy.Skip"/>).</summary>
        /// <param name="symbols">The number of symbols, 1 at least.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="symbols"/> is below 1
        /// or more than a bank holds.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public UltimateSmootherBank(int symbols, int period)
            : this(symbols, period, NanPolicy.Skip)
        {
        }

        /// <summary>A bank of <paramref name="symbols"/> symbols with the same parameters, none
        /// having seen a bar, with the given NaN policy.</summary>
        /// <param name="symbols">The number of symbols, 1 at least.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="nan">What a NaN bar does: <see cref="SeriesFilters.NanPolicy.Skip"/>
        /// (the symbol is absent from the tick) or
        /// <see cref="SeriesFilters.NanPolicy.Propagate"/>.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="symbols"/> is below 1
        /// or more than a bank holds, or <paramref name="nan"/> is not a policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public UltimateSmootherBank(int symbols, int period, NanPolicy nan)
            : this(Filled(Checked(symbols, period), period), nan)
        {
        }

        /// <summary>Each symbol's period. The cutoff period in bars (typically 10 to 50).</summary>
        public IReadOnlyList<int> Periods
        {
            get { return new ReadOnlyCollection<int>(periods); }
        }

        internal override int Initialise(IntPtr bank)
        {
            try
            {
                return NativeMethods.UltimateSmootherBankInit(
                    bank, Symbols, ref periods[0]);
            }
            catch (TypeLoadException error)
            {
                throw FilterStream.Unbound("UltimateSmootherBankInit", error);
            }
        }

        internal override FilterBank WithPolicy(NanPolicy other)
        {
            return new UltimateSmootherBank(periods, other);
        }

        internal override UltimateSmootherStream NewStream(int symbol)
        {
            return new UltimateSmootherStream(periods[symbol], NanPolicy);
        }

        internal override void Adopt(int symbol, UltimateSmootherStream stream)
        {
            periods[symbol] = stream.Period;
        }

        /// <summary>The number of symbols of a bank of one value for all, after checking it
        /// and the values.</summary>
        private static int Checked(int symbols, int period)
        {
            CheckedSymbols(symbols, symbols >= 1 ? Bytes(symbols) : -1);
            Filters.CheckUltimateSmoother(period);
            return symbols;
        }

        private static long Bytes(int symbols)
        {
            try
            {
                return NativeMethods.UltimateSmootherBankBytes(symbols);
            }
            catch (TypeLoadException error)
            {
                throw FilterStream.Unbound("UltimateSmootherBankBytes", error);
            }
        }
    }

}
