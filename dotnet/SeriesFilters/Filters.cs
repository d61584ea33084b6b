using System;

namespace SeriesFilters
{
    /// <summary>
    /// The filters and oscillators of the seriesfilters library, each over a whole series: one
    /// method per export of the library, with the export's parameters in the export's order.
    /// </summary>
    /// <remarks>
    /// <para>A series is an array of floats or doubles, element 0 the earliest bar. Each export
    /// has four methods. The first returns a new array of the input's length, holding NaN (the
    /// quiet NaN 0x7FC00000) where the library leaves an element unwritten (each method's remarks
    /// say which). The second writes into the caller's array and allocates nothing: the library
    /// writes its first <c>input.Length</c> elements, and the elements it leaves unwritten keep
    /// whatever the array held before the call (fill it with NaN first to see them as NaN). That
    /// array may be longer than the input, and it may be the input itself (the filter then runs
    /// in place, with the same result). The other two take doubles, each rounded to the nearest
    /// float (ties to even; beyond the float range, an infinity; NaN stays NaN), as the library
    /// computes in single precision: a price above 2^24 that differs from another in its last
    /// units may become equal to it (16777217 becomes 16777216).</para>
    /// <para>Arguments are checked before the library is called: a null array throws
    /// <see cref="ArgumentNullException"/>, an output array shorter than the input
    /// <see cref="ArgumentException"/>, each naming the argument. Periods and factors are passed
    /// on unchecked, as the library takes them: a period of 0 or a NaN factor gives NaN results,
    /// never a crash. The same arguments give the same bits on every call and every platform;
    /// calls may run on several threads at once as long as none writes an array another
    /// uses.</para>
    /// <para>The library is loaded on the first call, by the name "seriesfilters":
    /// seriesfilters.dll on Windows, libseriesfilters.so on Linux, from the NuGet package's
    /// runtimes/&lt;rid&gt;/native/ directory (see the package's README); a library that cannot
    /// be found throws <see cref="DllNotFoundException"/> with the places looked in.</para>
    /// </remarks>
    public static partial class Filters
    {
        static Filters()
        {
            NativeLibraries.Prepare();
        }

        /// <summary>The NaN that marks unwritten elements: 0x7FC00000, the bits of every NaN
        /// that the library computes.</summary>
        internal static readonly float UnwrittenNaN =
            BitConverter.ToSingle(BitConverter.GetBytes(0x7FC00000), 0);

        /// <summary>The elements that an export may leave unwritten, from the catalogue.</summary>
        internal enum Unwritten
        {
            None,
            First, // element 0
            AllWhenScaleZero, // the whole output, when the scale is zero
        }

        /// <summary>A NaN-filled array as long as <paramref name="input"/>.</summary>
        internal static float[] NewOutput(float[] input)
        {
            return NewOutput(input, Unwritten.AllWhenScaleZero);
        }

        /// <summary>An array as long as <paramref name="input"/> for the returning form of an
        /// export that leaves <paramref name="unwritten"/> unwritten: NaN there (the elements it
        /// writes need no filling).</summary>
        internal static float[] NewOutput(float[] input, Unwritten unwritten)
        {
            if (input == null)
                throw new ArgumentNullException("input");
            if (unwritten == Unwritten.AllWhenScaleZero)
                return NaNArray(input.Length);
            var output = new float[input.Length];
            MarkUnwritten(output, unwritten);
            return output;
        }

        /// <summary>Where the returning form of doubles puts the result, given the rounded
        /// series: into that array itself (in place, which gives the same bits) unless the whole
        /// output may be left unwritten.</summary>
        internal static float[] OutputFor(float[] rounded, Unwritten unwritten)
        {
            return unwritten == Unwritten.AllWhenScaleZero ? NaNArray(rounded.Length) : rounded;
        }

        /// <summary>NaN in element 0 of an export that never writes it.</summary>
        internal static void MarkUnwritten(float[] output, Unwritten unwritten)
        {
            if (unwritten == Unwritten.First && output.Length > 0)
                output[0] = UnwrittenNaN;
        }

        /// <summary>An array of <paramref name="length"/> NaNs (0x7FC00000).</summary>
        internal static float[] NaNArray(int length)
        {
            var array = new float[length];
            float nan = UnwrittenNaN;
            for (int i = 0; i < array.Length; ++i)
                array[i] = nan;
            return array;
        }

        /// <summary>Each element rounded to the nearest float.</summary>
        internal static float[] Rounded(double[] input)
        {
            if (input == null)
                throw new ArgumentNullException("input");
            var rounded = new float[input.Length];
            for (int i = 0; i < input.Length; ++i)
                rounded[i] = (float)input[i];
            return rounded;
        }

        /// <summary>Throws unless both arrays are there and output holds the whole
        /// result.</summary>
        internal static void CheckOutput(Array input, float[] output)
        {
            if (input == null)
                throw new ArgumentNullException("input");
            if (output == null)
                throw new ArgumentNullException("output");
            if (output.Length < input.Length)
                throw new ArgumentException(
                    string.Format("output has {0} elements, fewer than the input's {1}",
                                  output.Length, input.Length),
                    "output");
        }
    }
}
