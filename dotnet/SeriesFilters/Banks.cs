using System;
using System.Globalization;
using System.Runtime.InteropServices;
using System.Threading;

namespace SeriesFilters
{
    /// <summary>
    /// The streams of many symbols of one filter, moved on by one bar each in one call: for a
    /// host that receives a bar for each symbol of a universe every tick. There is one class per
    /// export, <c>&lt;Export&gt;Bank</c>, made with one array per parameter of the export (one
    /// value per symbol) or with a number of symbols and one value for all.
    /// </summary>
    /// <remarks>
    /// <para>The contract is the stream's: symbol s, after its bars x[0..k] (those of the ticks
    /// it was present in), gives bit for bit what its <see cref="FilterStream"/> gives after the
    /// same bars, whatever the ages, parameters and presence of the other symbols.</para>
    /// <para>A NaN bar is a gap by default (<see cref="SeriesFilters.NanPolicy.Skip"/>): the
    /// symbol is absent from that tick, as a mask would make it. Absent symbols keep their state
    /// and get NaN.</para>
    /// <para>The bank's state lives in unmanaged memory, aligned as the library's lanes need it,
    /// of about 100 bytes per symbol; <see cref="Dispose"/> frees it, and so does the garbage
    /// collector's finalization of a bank that was not disposed. After
    /// <see cref="Dispose"/> every call throws <see cref="ObjectDisposedException"/>.</para>
    /// <para>Threads: a bank takes one call at a time. Each call holds the bank's lock for its
    /// length, so calls from several threads on one bank run one after another, each tick whole
    /// and none lost (the order of two threads' ticks is the order they take the lock in);
    /// distinct banks run at the same time. Should the library find another call in progress on
    /// the bank's memory all the same, the call throws <see cref="InvalidOperationException"/>
    /// with the library's text, and changes nothing.</para>
    /// <para>Arguments are checked before the library is called: a null array throws
    /// <see cref="ArgumentNullException"/>, an array of the wrong length
    /// <see cref="ArgumentException"/>, and a symbol outside 0 to <see cref="Symbols"/> - 1 or a
    /// parameter outside the filter's domain (each element of the parameter arrays, as the
    /// filter's <see cref="Filters"/> methods check it)
    /// <see cref="ArgumentOutOfRangeException"/>, each naming the argument.</para>
    /// </remarks>
    public abstract class FilterBank : IDisposable
    {
        private readonly NanPolicy nan;
        private int symbols;
        private Memory memory;
        private byte[] written;      // the library's written flags, for the NaN of the others
        private byte[] presentBytes; // a bool[] mask as the library's bytes

        // Taken by Enter for the length of every call into the library: calls from several
        // threads run one after another, as the library takes one call at a time on a bank, and
        // the two arrays above are shared by the calls.
        private readonly object calls = new object();

        static FilterBank()
        {
            NativeLibraries.Prepare();
        }

        internal FilterBank(NanPolicy nan)
        {
            NanPolicies.Check(nan);
            this.nan = nan;
        }

        /// <summary>The number of symbols, numbered from 0.</summary>
        public int Symbols
        {
            get { return symbols; }
        }

        /// <summary>What a NaN bar does to this bank, as it was made.</summary>
        public NanPolicy NanPolicy
        {
            get { return nan; }
        }

        /// <summary>
        /// Moves every symbol on by its bar and returns each one's value: NaN where the filter
        /// gives none (as its stream would), or for a symbol absent from the tick (a NaN bar, when
        /// gaps are skipped).
        /// </summary>
        /// <param name="bars">The tick's bar of each symbol.</param>
        /// <returns>The value of each symbol.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="bars"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="bars"/> does not have one element
        /// per symbol.</exception>
        /// <exception cref="ObjectDisposedException">The bank was disposed.</exception>
        public float[] Update(float[] bars)
        {
            CheckBars(bars);
            var values = new float[symbols];
            Tick(bars, null, null, values, true);
            return values;
        }

        /// <summary>
        /// <see cref="Update(float[])"/> for the symbols marked present; the others keep their
        /// state untouched and get NaN.
        /// </summary>
        /// <param name="bars">The tick's bar of each symbol (those of absent symbols are not
        /// read).</param>
        /// <param name="present">True for each symbol that has a bar this tick.</param>
        /// <returns>The value of each symbol.</returns>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array does not have one element per
        /// symbol.</exception>
        /// <exception cref="ObjectDisposedException">The bank was disposed.</exception>
        public float[] Update(float[] bars, bool[] present)
        {
            CheckBars(bars);
            CheckMask(present);
            var values = new float[symbols];
            Tick(bars, present, null, values, true);
            return values;
        }

        /// <summary>
        /// <see cref="Update(float[], bool[])"/> with a mask of bytes: a symbol is present where
        /// its byte is not 0.
        /// </summary>
        /// <param name="bars">The tick's bar of each symbol.</param>
        /// <param name="present">Not 0 for each symbol that has a bar this tick.</param>
        /// <returns>The value of each symbol.</returns>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array does not have one element per
        /// symbol.</exception>
        /// <exception cref="ObjectDisposedException">The bank was disposed.</exception>
        public float[] Update(float[] bars, byte[] present)
        {
            CheckBars(bars);
            CheckMask(present);
            var values = new float[symbols];
            Tick(bars, null, present, values, true);
            return values;
        }

        /// <summary>
        /// <see cref="Update(float[])"/> into the caller's array, without allocating: NaN where
        /// no value is stored, as in the returned array.
        /// </summary>
        /// <param name="bars">The tick's bar of each symbol.</param>
        /// <param name="values">Receives each symbol's value in its first
        /// <see cref="Symbols"/> elements; may be longer, and may be <paramref name="bars"/>
        /// itself.</param>
        /// <returns>The number of symbols that got a value.</returns>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="bars"/> does not have one element
        /// per symbol, or <paramref name="values"/> has fewer.</exception>
        /// <exception cref="ObjectDisposedException">The bank was disposed.</exception>
        public int Update(float[] bars, float[] values)
        {
            CheckBars(bars);
            CheckValues(values);
            return Tick(bars, null, null, values, true);
        }

        /// <summary>
        /// <see cref="Update(float[], bool[])"/> into the caller's array, without allocating.
        /// </summary>
        /// <param name="bars">The tick's bar of each symbol.</param>
        /// <param name="present">True for each symbol that has a bar this tick.</param>
        /// <param name="values">Receives each symbol's value in its first
        /// <see cref="Symbols"/> elements, NaN where none is stored.</param>
        /// <returns>The number of symbols that got a value.</returns>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array does not have one element per symbol
        /// (<paramref name="values"/> may have more).</exception>
        /// <exception cref="ObjectDisposedException">The bank was disposed.</exception>
        public int Update(float[] bars, bool[] present, float[] values)
        {
            CheckBars(bars);
            CheckMask(present);
            CheckValues(values);
            return Tick(bars, present, null, values, true);
        }

        /// <summary>
        /// <see cref="Update(float[], byte[])"/> into the caller's array, without allocating.
        /// </summary>
        /// <param name="bars">The tick's bar of each symbol.</param>
        /// <param name="present">Not 0 for each symbol that has a bar this tick.</param>
        /// <param name="values">Receives each symbol's value in its first
        /// <see cref="Symbols"/> elements, NaN where none is stored.</param>
        /// <returns>The number of symbols that got a value.</returns>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array does not have one element per symbol
        /// (<paramref name="values"/> may have more).</exception>
        /// <exception cref="ObjectDisposedException">The bank was disposed.</exception>
        public int Update(float[] bars, byte[] present, float[] values)
        {
            CheckBars(bars);
            CheckMask(present);
            CheckValues(values);
            return Tick(bars, null, present, values, true);
        }

        /// <summary>
        /// The values that <see cref="Update(float[])"/> would return now, committing nothing:
        /// for the bars still forming. The bank is not changed.
        /// </summary>
        /// <param name="bars">The forming bar of each symbol.</param>
        /// <returns>The value of each symbol.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="bars"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="bars"/> does not have one element
        /// per symbol.</exception>
        /// <exception cref="ObjectDisposedException">The bank was disposed.</exception>
        public float[] Peek(float[] bars)
        {
            CheckBars(bars);
            var values = new float[symbols];
            Tick(bars, null, null, values, false);
            return values;
        }

        /// <summary><see cref="Peek(float[])"/> for the symbols marked present.</summary>
        /// <param name="bars">The forming bar of each symbol.</param>
        /// <param name="present">True for each symbol that has a bar.</param>
        /// <returns>The value of each symbol, NaN for the absent.</returns>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array does not have one element per
        /// symbol.</exception>
        /// <exception cref="ObjectDisposedException">The bank was disposed.</exception>
        public float[] Peek(float[] bars, bool[] present)
        {
            CheckBars(bars);
            CheckMask(present);
            var values = new float[symbols];
            Tick(bars, present, null, values, false);
            return values;
        }

        /// <summary><see cref="Peek(float[])"/> for the symbols whose byte is not 0.</summary>
        /// <param name="bars">The forming bar of each symbol.</param>
        /// <param name="present">Not 0 for each symbol that has a bar.</param>
        /// <returns>The value of each symbol, NaN for the absent.</returns>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array does not have one element per
        /// symbol.</exception>
        /// <exception cref="ObjectDisposedException">The bank was disposed.</exception>
        public float[] Peek(float[] bars, byte[] present)
        {
            CheckBars(bars);
            CheckMask(present);
            var values = new float[symbols];
            Tick(bars, null, present, values, false);
            return values;
        }

        /// <summary><see cref="Peek(float[])"/> into the caller's array.</summary>
        /// <param name="bars">The forming bar of each symbol.</param>
        /// <param name="values">Receives each symbol's value, NaN where none is stored.</param>
        /// <returns>The number of symbols that got a value.</returns>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="bars"/> does not have one element
        /// per symbol, or <paramref name="values"/> has fewer.</exception>
        /// <exception cref="ObjectDisposedException">The bank was disposed.</exception>
        public int Peek(float[] bars, float[] values)
        {
            CheckBars(bars);
            CheckValues(values);
            return Tick(bars, null, null, values, false);
        }

        /// <summary><see cref="Peek(float[], bool[])"/> into the caller's array.</summary>
        /// <param name="bars">The forming bar of each symbol.</param>
        /// <param name="present">True for each symbol that has a bar.</param>
        /// <param name="values">Receives each symbol's value, NaN where none is stored.</param>
        /// <returns>The number of symbols that got a value.</returns>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array does not have one element per symbol
        /// (<paramref name="values"/> may have more).</exception>
        /// <exception cref="ObjectDisposedException">The bank was disposed.</exception>
        public int Peek(float[] bars, bool[] present, float[] values)
        {
            CheckBars(bars);
            CheckMask(present);
            CheckValues(values);
            return Tick(bars, present, null, values, false);
        }

        /// <summary><see cref="Peek(float[], byte[])"/> into the caller's array.</summary>
        /// <param name="bars">The forming bar of each symbol.</param>
        /// <param name="present">Not 0 for each symbol that has a bar.</param>
        /// <param name="values">Receives each symbol's value, NaN where none is stored.</param>
        /// <returns>The number of symbols that got a value.</returns>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException">An array does not have one element per symbol
        /// (<paramref name="values"/> may have more).</exception>
        /// <exception cref="ObjectDisposedException">The bank was disposed.</exception>
        public int Peek(float[] bars, byte[] present, float[] values)
        {
            CheckBars(bars);
            CheckMask(present);
            CheckValues(values);
            return Tick(bars, null, present, values, false);
        }

        /// <summary>
        /// Makes the symbol one that has seen no bar, with its parameters (after a corporate
        /// action, or for a new listing in its place).
        /// </summary>
        /// <param name="symbol">The symbol, from 0 to <see cref="Symbols"/> - 1.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="symbol"/> is not one
        /// of the bank's.</exception>
        /// <exception cref="ObjectDisposedException">The bank was disposed.</exception>
        public void Reset(int symbol)
        {
            CheckSymbol(symbol);
            bool added = false;
            try
            {
                IntPtr bank = Enter(ref added);
                int status;
                try
                {
                    status = NativeMethods.SeriesFilterBankReset(bank, symbol);
                }
                catch (TypeLoadException error)
                {
                    throw FilterStream.Unbound("SeriesFilterBankReset", error);
                }
                Check(status);
            }
            finally
            {
                Leave(added);
            }
        }

        /// <summary>The number of bars the symbol has seen (ticks it was absent from and gaps
        /// not counted).</summary>
        /// <param name="symbol">The symbol, from 0 to <see cref="Symbols"/> - 1.</param>
        /// <returns>The bars.</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="symbol"/> is not one
        /// of the bank's.</exception>
        /// <exception cref="ObjectDisposedException">The bank was disposed.</exception>
        public long Bars(int symbol)
        {
            CheckSymbol(symbol);
            bool added = false;
            try
            {
                IntPtr bank = Enter(ref added);
                long bars;
                try
                {
                    bars = NativeMethods.SeriesFilterBankBars(bank, symbol);
                }
                catch (TypeLoadException error)
                {
                    throw FilterStream.Unbound("SeriesFilterBankBars", error);
                }
                if (bars < 0)
                    throw Failure(bars);
                return bars;
            }
            finally
            {
                Leave(added);
            }
        }

        /// <summary>
        /// The bank's state, to keep beyond the process: the library's version, the platform,
        /// the filter, the symbols, their parameters, the NaN policy and every symbol's state,
        /// with a checksum of them all. <see cref="Restore"/> takes it back.
        /// </summary>
        /// <returns>The saved state.</returns>
        /// <exception cref="ObjectDisposedException">The bank was disposed.</exception>
        public byte[] Save()
        {
            bool added = false;
            try
            {
                return new Saved(this, Enter(ref added)).Save();
            }
            finally
            {
                Leave(added);
            }
        }

        /// <summary>
        /// Gives this bank the state that <see cref="Save"/> wrote, after checking that it is
        /// intact and was saved by this version of the library, on a platform of this memory
        /// layout, from a bank of this filter with the same symbols, parameters (bit for bit)
        /// and NaN policy. Every symbol then goes on as it would have in the saved bank.
        /// </summary>
        /// <param name="saved">The bytes that <see cref="Save"/> returned.</param>
        /// <exception cref="ArgumentNullException"><paramref name="saved"/> is null.</exception>
        /// <exception cref="ArgumentException">The bytes are not such a state: the message says
        /// what differs. The bank is left as it was.</exception>
        /// <exception cref="ObjectDisposedException">The bank was disposed.</exception>
        public void Restore(byte[] saved)
        {
            if (saved == null)
                throw new ArgumentNullException("saved");
            bool added = false;
            try
            {
                new Saved(this, Enter(ref added)).Restore(saved);
            }
            finally
            {
                Leave(added);
            }
        }

        /// <summary>Frees the bank's memory. Every later call throws
        /// <see cref="ObjectDisposedException"/>; disposing again does nothing.</summary>
        public void Dispose()
        {
            if (memory != null)
                memory.Dispose();
        }

        /// <summary>The filter, symbols and NaN policy, as
        /// <c>&lt;Export&gt;Bank(symbols=500, nan=Skip)</c>.</summary>
        /// <returns>The description.</returns>
        public override string ToString()
        {
            return memory == null || memory.IsClosed ? GetType().Name + "(disposed)"
                                                     : Description();
        }

        // ---- What the generated classes use ----

        /// <summary>Fills the memory at <paramref name="bank"/> with the bank of the
        /// parameters: the initialiser's status.</summary>
        internal abstract int Initialise(IntPtr bank);

        /// <summary>A new bank with the same symbols and parameters and another policy.</summary>
        internal abstract FilterBank WithPolicy(NanPolicy other);

        /// <summary>
        /// The number of symbols of a bank made of the parameter arrays: their common length,
        /// at least 1. Throws, naming the array, for a null one, an empty one, or one of another
        /// length than the first.
        /// </summary>
        internal static int SymbolsOf(Array[] arrays, string[] names)
        {
            for (int k = 0; k < arrays.Length; ++k)
            {
                if (arrays[k] == null)
                    throw new ArgumentNullException(names[k]);
            }
            int count = arrays[0].Length;
            if (count == 0)
                throw new ArgumentException(
                    names[0] + " is empty: a bank needs one value per symbol, and a symbol at least",
                    names[0]);
            for (int k = 1; k < arrays.Length; ++k)
            {
                if (arrays[k].Length != count)
                    throw new ArgumentException(
                        string.Format(CultureInfo.InvariantCulture,
                                      "{0} has {1} elements and {2} has {3}: each parameter " +
                                          "array has one value per symbol",
                                      names[k], arrays[k].Length, names[0], count),
                        names[k]);
            }
            return count;
        }

        /// <summary>Throws unless a bank can have <paramref name="symbols"/> symbols, whose
        /// memory the library says is <paramref name="bytes"/> (negative: too many).</summary>
        internal static int CheckedSymbols(int symbols, long bytes)
        {
            if (symbols < 1)
                throw new ArgumentOutOfRangeException("symbols", symbols,
                                                      "a bank has one symbol at least");
            if (bytes < 0)
                throw new ArgumentOutOfRangeException("symbols", symbols,
                                                      "more symbols than a bank holds");
            return symbols;
        }

        /// <summary>An array of <paramref name="symbols"/> copies of the value.</summary>
        internal static T[] Filled<T>(int symbols, T value)
        {
            var array = new T[symbols];
            for (int i = 0; i < array.Length; ++i)
                array[i] = value;
            return array;
        }

        /// <summary>Allocates and initialises the bank, with its policy.</summary>
        internal void Open(int count, long bytes, string argument)
        {
            if (bytes < 0)
                throw new ArgumentException(
                    string.Format(CultureInfo.InvariantCulture,
                                  "{0} has {1} elements: more symbols than a bank holds", argument,
                                  count),
                    argument);
            symbols = count;
            written = new byte[count];
            memory = Memory.Allocate(bytes);
            bool added = false;
            try
            {
                IntPtr bank = Enter(ref added);
                Check(Initialise(bank));
                try
                {
                    Check(NativeMethods.SeriesFilterBankSetNanPolicy(bank,
                                                                     NativeMethods.Policy(nan)));
                }
                catch (TypeLoadException error)
                {
                    throw FilterStream.Unbound("SeriesFilterBankSetNanPolicy", error);
                }
            }
            finally
            {
                Leave(added);
            }
        }

        /// <summary>The bank's aligned address, held until <see cref="Leave"/> with the bank's
        /// lock: the memory cannot be freed while a call uses it, and calls from several threads
        /// run one after another.</summary>
        internal IntPtr Enter(ref bool added)
        {
            Monitor.Enter(calls);
            try
            {
                if (memory == null || memory.IsClosed)
                    throw new ObjectDisposedException(GetType().Name);
                memory.DangerousAddRef(ref added);
            }
            catch
            {
                Monitor.Exit(calls);
                throw;
            }
            return memory.Aligned;
        }

        /// <summary>Ends what <see cref="Enter"/> began: the memory and the lock are let
        /// go.</summary>
        internal void Leave(bool added)
        {
            if (!added)
                return;
            memory.DangerousRelease();
            Monitor.Exit(calls);
        }

        internal void CheckSymbol(int symbol)
        {
            if (symbol < 0 || symbol >= symbols)
                throw new ArgumentOutOfRangeException(
                    "symbol", symbol,
                    string.Format(CultureInfo.InvariantCulture,
                                  "the bank's symbols are 0 to {0}", symbols - 1));
        }

        internal static void Check(int status)
        {
            if (status != 0)
                throw Failure(status);
        }

        /// <summary>What a bank function's failure status throws: the library's text when the
        /// bank was in use by another call (its memory reached without this object's lock),
        /// else a bad state.</summary>
        internal static InvalidOperationException Failure(long status)
        {
            if (status == NativeMethods.BankBusy)
                return new InvalidOperationException(
                    "seriesfilters: " + NativeMethods.BankStatusText(NativeMethods.BankBusy));
            return BadState();
        }

        internal static InvalidOperationException BadState()
        {
            return new InvalidOperationException(
                "seriesfilters: the companion library seriesfilters_ext reports a bad bank " +
                "state; is it the same version as this assembly?");
        }

        internal string Description()
        {
            return string.Format(CultureInfo.InvariantCulture, "{0}(symbols={1}, nan={2})",
                                 GetType().Name, symbols, NanPolicies.Text(nan));
        }

        /// <summary>One tick, updated or peeked, with the mask of bools or of bytes (or none),
        /// under the bank's lock: the mask's bytes and the written flags are the bank's.</summary>
        private int Tick(float[] bars, bool[] bools, byte[] bytes, float[] values, bool commit)
        {
            bool added = false;
            try
            {
                IntPtr bank = Enter(ref added);
                byte[] present = bools != null ? Mask(bools) : bytes;
                int stored;
                try
                {
                    if (commit && present == null)
                        stored = NativeMethods.SeriesFilterBankUpdate(
                            bank, ref bars[0], IntPtr.Zero, ref values[0], ref written[0]);
                    else if (commit)
                        stored = NativeMethods.SeriesFilterBankUpdate(
                            bank, ref bars[0], ref present[0], ref values[0], ref written[0]);
                    else if (present == null)
                        stored = NativeMethods.SeriesFilterBankPeek(
                            bank, ref bars[0], IntPtr.Zero, ref values[0], ref written[0]);
                    else
                        stored = NativeMethods.SeriesFilterBankPeek(
                            bank, ref bars[0], ref present[0], ref values[0], ref written[0]);
                }
                catch (TypeLoadException error)
                {
                    throw FilterStream.Unbound(
                        commit ? "SeriesFilterBankUpdate" : "SeriesFilterBankPeek", error);
                }
                if (stored < 0)
                    throw Failure(stored);
                if (stored < symbols)
                {
                    float none = Filters.UnwrittenNaN;
                    for (int s = 0; s < symbols; ++s)
                    {
                        if (written[s] == 0)
                            values[s] = none;
                    }
                }
                return stored;
            }
            finally
            {
                Leave(added);
            }
        }

        private void CheckBars(float[] bars)
        {
            if (bars == null)
                throw new ArgumentNullException("bars");
            if (bars.Length != symbols)
                throw WrongLength("bars", bars.Length, "");
        }

        private void CheckMask(byte[] present)
        {
            if (present == null)
                throw new ArgumentNullException("present");
            if (present.Length != symbols)
                throw WrongLength("present", present.Length, "");
        }

        private void CheckValues(float[] values)
        {
            if (values == null)
                throw new ArgumentNullException("values");
            if (values.Length < symbols)
                throw WrongLength("values", values.Length, " at least");
        }

        private void CheckMask(bool[] present)
        {
            if (present == null)
                throw new ArgumentNullException("present");
            if (present.Length != symbols)
                throw WrongLength("present", present.Length, "");
        }

        /// <summary>The mask as the library's bytes, in an array the bank keeps (under the
        /// bank's lock).</summary>
        private byte[] Mask(bool[] present)
        {
            if (presentBytes == null)
                presentBytes = new byte[symbols];
            Buffer.BlockCopy(present, 0, presentBytes, 0, symbols);
            return presentBytes;
        }

        private ArgumentException WrongLength(string argument, int length, string least)
        {
            return new ArgumentException(
                string.Format(CultureInfo.InvariantCulture,
                              "{0} has {1} elements; it needs{2} one per symbol of the bank, {3}",
                              argument, length, least, symbols),
                argument);
        }

        /// <summary>The saved form of a bank: its memory through the library's
        /// SeriesFilterBankSave and SeriesFilterBankRestore, under the bank's lock.</summary>
        private sealed class Saved : SavedState
        {
            private readonly FilterBank owner;
            private readonly IntPtr bank;

            /// <param name="owner">The bank.</param>
            /// <param name="bank">Its address, from <see cref="Enter"/>.</param>
            internal Saved(FilterBank owner, IntPtr bank)
                : base("bank", owner.nan, true)
            {
                this.owner = owner;
                this.bank = bank;
            }

            protected override long Size()
            {
                long size;
                try
                {
                    size = NativeMethods.SeriesFilterBankSavedBytes(bank);
                }
                catch (TypeLoadException error)
                {
                    throw FilterStream.Unbound("SeriesFilterBankSavedBytes", error);
                }
                if (size < 0)
                    throw FilterBank.Failure(size);
                return size;
            }

            protected override long Write(byte[] saved)
            {
                try
                {
                    return NativeMethods.SeriesFilterBankSave(bank, ref saved[0], saved.Length);
                }
                catch (TypeLoadException error)
                {
                    throw FilterStream.Unbound("SeriesFilterBankSave", error);
                }
            }

            protected override int Read(byte[] saved)
            {
                return RestoreInto(bank, saved);
            }

            protected override bool Fits(byte[] saved, NanPolicy other)
            {
                using (FilterBank trial = owner.WithPolicy(other))
                {
                    bool added = false;
                    try
                    {
                        return RestoreInto(trial.Enter(ref added), saved) ==
                               NativeMethods.Restored;
                    }
                    finally
                    {
                        trial.Leave(added);
                    }
                }
            }

            protected override string StatusText(int status)
            {
                return NativeMethods.BankStatusText(status);
            }

            protected override Exception Failure(long status)
            {
                return FilterBank.Failure(status);
            }

            protected override string Description()
            {
                return owner.Description();
            }

            private static int RestoreInto(IntPtr bank, byte[] saved)
            {
                try
                {
                    return NativeMethods.SeriesFilterBankRestore(bank, ref saved[0], saved.Length);
                }
                catch (TypeLoadException error)
                {
                    throw FilterStream.Unbound("SeriesFilterBankRestore", error);
                }
            }
        }

        /// <summary>
        /// The bank's memory: allocated from the process's unmanaged heap with room to align
        /// it, and freed once, by <see cref="FilterBank.Dispose"/> or by the runtime's critical
        /// finalizer. A call holds a reference to it (DangerousAddRef) for its length, so the
        /// memory is never freed under a call, even by a Dispose on another thread.
        /// </summary>
        private sealed class Memory : SafeHandle
        {
            private long bytes;

            private Memory()
                : base(IntPtr.Zero, true)
            {
            }

            internal IntPtr Aligned { get; private set; }

            public override bool IsInvalid
            {
                get { return handle == IntPtr.Zero; }
            }

            internal static Memory Allocate(long bytes)
            {
                long total = bytes + NativeMethods.BankAlignment - 1;
                if (IntPtr.Size == 4 && total > int.MaxValue)
                    throw new OutOfMemoryException(
                        "seriesfilters: a bank of this many symbols does not fit a 32-bit process");
                var memory = new Memory();
                try
                {
                }
                finally
                {
                    // Not interrupted between the allocation and the handle's taking it.
                    memory.SetHandle(Marshal.AllocHGlobal(new IntPtr(total)));
                    memory.bytes = total;
                }
                GC.AddMemoryPressure(total);
                long address = memory.handle.ToInt64();
                long aligned = (address + NativeMethods.BankAlignment - 1) &
                               ~(long)(NativeMethods.BankAlignment - 1);
                memory.Aligned = new IntPtr(aligned);
                return memory;
            }

            protected override bool ReleaseHandle()
            {
                Marshal.FreeHGlobal(handle);
                GC.RemoveMemoryPressure(bytes);
                return true;
            }
        }
    }

    /// <summary>
    /// A bank whose symbols are streams of the class <typeparamref name="TStream"/>: each
    /// symbol's stream can be taken out of the bank and put back, to move a symbol between a bank
    /// and a single stream.
    /// </summary>
    /// <typeparam name="TStream">The filter's stream class.</typeparam>
    public abstract class FilterBank<TStream> : FilterBank
        where TStream : FilterStream
    {
        internal FilterBank(NanPolicy nan)
            : base(nan)
        {
        }

        /// <summary>
        /// The symbol's stream: the same filter, parameters, NaN policy and state, going on as
        /// the symbol would. The bank is not changed.
        /// </summary>
        /// <param name="symbol">The symbol, from 0 to <see cref="FilterBank.Symbols"/> - 1.</param>
        /// <returns>A new stream.</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="symbol"/> is not one
        /// of the bank's.</exception>
        /// <exception cref="ObjectDisposedException">The bank was disposed.</exception>
        public TStream GetStream(int symbol)
        {
            CheckSymbol(symbol);
            bool added = false;
            try
            {
                IntPtr bank = Enter(ref added);
                TStream stream = NewStream(symbol);
                int status;
                try
                {
                    status = NativeMethods.SeriesFilterBankGetStream(bank, symbol,
                                                                     ref stream.State[0]);
                }
                catch (TypeLoadException error)
                {
                    throw FilterStream.Unbound("SeriesFilterBankGetStream", error);
                }
                Check(status);
                // The library's stream block starts with its default policy.
                Check(FilterStream.SetPolicy(stream.State, NanPolicy));
                return stream;
            }
            finally
            {
                Leave(added);
            }
        }

        /// <summary>
        /// Gives the symbol the stream's state and parameters: the symbol then goes on as the
        /// stream would, with the bank's NaN policy. The stream is not changed.
        /// </summary>
        /// <param name="symbol">The symbol, from 0 to <see cref="FilterBank.Symbols"/> - 1.</param>
        /// <param name="stream">The stream.</param>
        /// <exception cref="ArgumentNullException"><paramref name="stream"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="symbol"/> is not one
        /// of the bank's.</exception>
        /// <exception cref="ObjectDisposedException">The bank was disposed.</exception>
        public void SetStream(int symbol, TStream stream)
        {
            if (stream == null)
                throw new ArgumentNullException("stream");
            CheckSymbol(symbol);
            bool added = false;
            try
            {
                IntPtr bank = Enter(ref added);
                int status;
                try
                {
                    status = NativeMethods.SeriesFilterBankSetStream(bank, symbol,
                                                                     ref stream.State[0]);
                }
                catch (TypeLoadException error)
                {
                    throw FilterStream.Unbound("SeriesFilterBankSetStream", error);
                }
                if (status == NativeMethods.BankBusy)
                    throw Failure(status);
                if (status != 0)
                    throw new ArgumentException(
                        "seriesfilters: the companion library refused the stream's state " +
                            stream.Description(),
                        "stream");
                Adopt(symbol, stream);
            }
            finally
            {
                Leave(added);
            }
        }

        /// <summary>The symbol's stream object, with its parameters and the bank's policy,
        /// whose state the library then fills.</summary>
        internal abstract TStream NewStream(int symbol);

        /// <summary>Keeps the stream's parameters as the symbol's.</summary>
        internal abstract void Adopt(int symbol, TStream stream);
    }
}
