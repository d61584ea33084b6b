using System;
using System.Globalization;

namespace SeriesFilters
{
    /// <summary>
    /// A filter that has seen some bars, from the companion library seriesfilters_ext: each new
    /// bar is committed in constant time, with the bits of the whole-series method. There is one
    /// class per export, <c>&lt;Export&gt;Stream</c>, made with the export's parameters.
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
    /// <para>A NaN bar is a gap by default (<see cref="SeriesFilters.NanPolicy.Skip"/>): it
    /// returns NaN and changes nothing, so each value is the filter's on the bars without the
    /// gaps. Made with <see cref="SeriesFilters.NanPolicy.Propagate"/>, a stream lets NaN enter
    /// the recursion as the whole-series method does.</para>
    /// <para>Bars given as doubles are rounded to the nearest float first, as in
    /// <see cref="Filters"/>.</para>
    /// <para><see cref="Save"/> gives the stream's state as 308 bytes that name the library's
    /// version, the platform, the filter, its parameters and the NaN policy, with a checksum;
    /// <see cref="Restore"/> takes them back into a stream made with the same filter, parameters
    /// and policy, and refuses any other or edited bytes.</para>
    /// <para>The state is a 256-byte block that the object owns; nothing is held by the library,
    /// and there is nothing to release. A stream may be used by one thread at a time; distinct
    /// streams may be used at the same time. The companion library is loaded when the first
    /// stream is made, by the name "seriesfilters_ext" (seriesfilters_ext.dll,
    /// libseriesfilters_ext.so), from the same places as the main library.</para>
    /// </remarks>
    public abstract class FilterStream
    {
        private readonly NanPolicy nan;

        // The library's SeriesFilterStream: 64 words, aligned like uint32_t. Each call passes
        // ref state[0], which pins the array, so the block stays put while the library works on
        // it.
        private uint[] state = new uint[NativeMethods.StreamWords];

        static FilterStream()
        {
            NativeLibraries.Prepare();
        }

        internal FilterStream(NanPolicy nan)
        {
            NanPolicies.Check(nan);
            this.nan = nan;
        }

        /// <summary>What a NaN bar does to this stream, as it was made.</summary>
        public NanPolicy NanPolicy
        {
            get { return nan; }
        }

        internal uint[] State
        {
            get { return state; }
        }

        /// <summary>Makes the state block a stream of the filter that has seen no bar, with the
        /// NaN policy of the library's default: the initialiser's status.</summary>
        internal abstract int Initialise();

        /// <summary>
        /// Makes the stream one that has seen no bar, with its parameters and NaN policy, as a new
        /// stream (after a corporate action, say).
        /// </summary>
        public void Reset()
        {
            Started(Initialise());
            Started(SetPolicy(state, nan));
        }

        /// <summary>Gives the state block the policy; the library's status.</summary>
        internal static int SetPolicy(uint[] block, NanPolicy policy)
        {
            try
            {
                return NativeMethods.SeriesFilterStreamSetNanPolicy(ref block[0],
                                                                   NativeMethods.Policy(policy));
            }
            catch (TypeLoadException error)
            {
                throw Unbound("SeriesFilterStreamSetNanPolicy", error);
            }
        }

        /// <summary>Checks an initialiser's status.</summary>
        internal static void Started(int status)
        {
            if (status != 0)
                throw BadState();
        }

        /// <summary>
        /// The stream's state as 308 bytes, to keep beyond the process (a file, a database):
        /// the library's version, the platform, the filter, its parameters, the NaN policy and the
        /// state, with a checksum of them all. <see cref="Restore"/> takes them back.
        /// </summary>
        /// <returns>The saved state.</returns>
        public byte[] Save()
        {
            return new Saved(this).Save();
        }

        /// <summary>
        /// Gives this stream the state that <see cref="Save"/> wrote, after checking that it is
        /// intact and was saved by this version of the library, on a platform of this memory
        /// layout, from a stream of this filter with the same parameters (bit for bit) and NaN
        /// policy. The stream then goes on as the saved one would.
        /// </summary>
        /// <param name="saved">The bytes that <see cref="Save"/> returned.</param>
        /// <exception cref="ArgumentNullException"><paramref name="saved"/> is null.</exception>
        /// <exception cref="ArgumentException">The bytes are not such a state: the message says
        /// what differs (edited or damaged bytes, another version, platform, filter, parameters
        /// or NaN policy). The stream is left as it was.</exception>
        public void Restore(byte[] saved)
        {
            new Saved(this).Restore(saved);
        }

        /// <summary>The saved form of a stream: its state block through the library's
        /// SeriesFilterStreamSave and SeriesFilterStreamRestore.</summary>
        private sealed class Saved : SavedState
        {
            private readonly FilterStream stream;

            internal Saved(FilterStream stream)
                : base("stream", stream.nan, false)
            {
                this.stream = stream;
            }

            protected override long Size()
            {
                return NativeMethods.SavedStreamBytes;
            }

            protected override long Write(byte[] saved)
            {
                try
                {
                    return NativeMethods.SeriesFilterStreamSave(ref stream.state[0], ref saved[0],
                                                                saved.Length);
                }
                catch (TypeLoadException error)
                {
                    throw Unbound("SeriesFilterStreamSave", error);
                }
            }

            protected override int Read(byte[] saved)
            {
                return RestoreInto(stream.state, saved);
            }

            protected override bool Fits(byte[] saved, NanPolicy other)
            {
                // The same bytes into a copy of the block with the other policy.
                uint[] trial = (uint[])stream.state.Clone();
                return SetPolicy(trial, other) == 0 &&
                       RestoreInto(trial, saved) == NativeMethods.Restored;
            }

            protected override string StatusText(int status)
            {
                return NativeMethods.StatusText(status);
            }

            protected override Exception Failure(long status)
            {
                return BadState();
            }

            protected override string Description()
            {
                return stream.Description();
            }

            private static int RestoreInto(uint[] block, byte[] saved)
            {
                try
                {
                    return NativeMethods.SeriesFilterStreamRestore(ref block[0], ref saved[0],
                                                                   saved.Length);
                }
                catch (TypeLoadException error)
                {
                    throw Unbound("SeriesFilterStreamRestore", error);
                }
            }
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
            // Mono: without the transition of a platform invoke (MonoStreamCalls.cs).
            if (MonoStreamCalls.Bound)
                return Value(MonoStreamCalls.Update(ref state[0], x, out y), y);
            int status;
            try
            {
                status = NativeMethods.SeriesFilterStreamUpdate(ref state[0], x, out y);
            }
            catch (EntryPointNotFoundException error)
            {
                throw Missing("SeriesFilterStreamUpdate", error);
            }
            return Value(status, y);
        }

        /// <summary><see cref="Update(float)"/> with the bar rounded to the nearest
        /// float.</summary>
        /// <param name="x">The new bar.</param>
        /// <returns>The filter's value for the bar.</returns>
        public float Update(double x)
        {
            return Update((float)x);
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
            // Mono: without the transition of a platform invoke (MonoStreamCalls.cs).
            if (MonoStreamCalls.Bound)
                return Value(MonoStreamCalls.Peek(ref state[0], x, out y), y);
            int status;
            try
            {
                status = NativeMethods.SeriesFilterStreamPeek(ref state[0], x, out y);
            }
            catch (EntryPointNotFoundException error)
            {
                throw Missing("SeriesFilterStreamPeek", error);
            }
            return Value(status, y);
        }

        /// <summary><see cref="Peek(float)"/> with the bar rounded to the nearest float.</summary>
        /// <param name="x">The forming bar's latest value.</param>
        /// <returns>The value the bar would have.</returns>
        public float Peek(double x)
        {
            return Peek((float)x);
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

        /// <summary>
        /// <see cref="UpdateMany(float[])"/> with the bars rounded to the nearest float.
        /// </summary>
        /// <param name="input">The new bars.</param>
        /// <returns>Their values, as many as the bars.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        public float[] UpdateMany(double[] input)
        {
            float[] rounded = Filters.Rounded(input);
            float[] output = Filters.NaNArray(rounded.Length);
            UpdateInto(rounded, output);
            return output;
        }

        /// <summary>
        /// <see cref="UpdateMany(float[], float[])"/> with the bars rounded to the nearest float
        /// (into a temporary array).
        /// </summary>
        /// <param name="input">The new bars.</param>
        /// <param name="output">Receives their values in its first <c>input.Length</c>
        /// elements.</param>
        /// <returns>The number of elements written.</returns>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        public int UpdateMany(double[] input, float[] output)
        {
            Filters.CheckOutput(input, output);
            return UpdateInto(Filters.Rounded(input), output);
        }

        /// <summary>The number of bars committed so far.</summary>
        public long Bars
        {
            get
            {
                long bars;
                try
                {
                    bars = NativeMethods.SeriesFilterStreamBars(ref state[0]);
                }
                catch (EntryPointNotFoundException error)
                {
                    throw Missing("SeriesFilterStreamBars", error);
                }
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

        /// <summary>The filter's name, parameters, NaN policy and bars, as
        /// <c>&lt;Export&gt;Stream(period=20, nan=Skip, bars=5)</c>.</summary>
        /// <returns>The description.</returns>
        public override string ToString()
        {
            long bars = NativeMethods.SeriesFilterStreamBars(ref state[0]);
            return string.Format(CultureInfo.InvariantCulture, "{0}({1}, nan={2}, bars={3})",
                                 GetType().Name, Parameters(), NanPolicies.Text(nan),
                                 bars >= 0 ? bars.ToString(CultureInfo.InvariantCulture)
                                           : "bad state");
        }

        /// <summary>The class, parameters and policy, as <c>SuperSmootherStream(period=20,
        /// nan=Skip)</c>.</summary>
        internal string Description()
        {
            return string.Format(CultureInfo.InvariantCulture, "{0}({1}, nan={2})",
                                 GetType().Name, Parameters(), NanPolicies.Text(nan));
        }

        /// <summary>The parameters as name=value, for <see cref="ToString"/>.</summary>
        internal abstract string Parameters();

        /// <summary>A parameter as <see cref="ToString"/> shows it.</summary>
        internal static string Text(int value)
        {
            return value.ToString(CultureInfo.InvariantCulture);
        }

        /// <summary>A parameter as <see cref="ToString"/> shows it: the shortest text that reads
        /// back as the same float.</summary>
        internal static string Text(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        private int UpdateInto(float[] input, float[] output)
        {
            if (input.Length == 0)
                return 0; // the library would commit nothing
            int written;
            try
            {
                written = NativeMethods.SeriesFilterStreamUpdateMany(ref state[0], ref input[0],
                                                                     input.Length, ref output[0]);
            }
            catch (EntryPointNotFoundException error)
            {
                throw Missing("SeriesFilterStreamUpdateMany", error);
            }
            if (written < 0)
                throw BadState();
            return written;
        }

        private static float Value(int status, float y)
        {
            if (status == NativeMethods.StreamWritten)
                return y;
            if (status == NativeMethods.StreamUnwritten)
                return Filters.UnwrittenNaN;
            throw BadState();
        }

        private static Exception Missing(string function, EntryPointNotFoundException error)
        {
            return NativeLibraries.Missing(NativeMethods.StreamLibrary, function, error);
        }

        internal static Exception Unbound(string function, TypeLoadException error)
        {
            return NativeLibraries.Unbound(NativeMethods.StreamLibrary, function, error);
        }

        internal static InvalidOperationException BadState()
        {
            return new InvalidOperationException(
                "seriesfilters: the companion library seriesfilters_ext reports a bad stream " +
                "state; is it the same version as this assembly?");
        }
    }
}
