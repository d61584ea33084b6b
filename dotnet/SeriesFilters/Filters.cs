using System;

namespace SeriesFilters
{
    /// <summary>
    /// The filters and oscillators of the seriesfilters library, each over a whole series: one
    /// method per export of the library, with the export's parameters in the export's order, and
    /// each filter's settling bars and (for the linear ones) its frequency response.
    /// </summary>
    /// <remarks>
    /// <para>A series is an array of floats or doubles, element 0 the earliest bar. Each export
    /// has four methods. The first returns a new array of the input's length, holding NaN (the
    /// quiet NaN 0x7FC00000) where the library leaves an element unwritten (each method's remarks
    /// say which). The second writes into the caller's array and allocates nothing: the library
    /// writes its first <c>input.Length</c> elements, and the elements it leaves unwritten keep
    /// whatever the array held before the call (fill it with NaN first to see them as NaN). That
    /// array may be longer than the input, and it may be the input itself (the filter then runs
    /// in place, with the same result). The other two take doubles, which the library reads
    /// itself, each rounded to the nearest float as it is read (ties to even; beyond the float
    /// range, an infinity; NaN stays NaN), as it computes in single precision: the bits of the
    /// float forms on the rounded series, without a copy. A price above 2^24 that differs from
    /// another in its last units may become equal to it (16777217 becomes 16777216).</para>
    /// <para>Missing data: by default a NaN bar is a gap (<see cref="NanPolicy.Skip"/>): every
    /// other element is, bit for bit, what the export gives on the series without the gaps, and
    /// the gaps are NaN in a new array (the into-array forms leave them as the array held them).
    /// Each method has a form with a last <see cref="NanPolicy"/> argument:
    /// <see cref="NanPolicy.Propagate"/> gives the library's raw behaviour, where a NaN enters the
    /// recursion. Infinite bars are data. Skipping, and every form of doubles, need the companion
    /// library seriesfilters_ext, as the streams do.</para>
    /// <para>Arguments are checked before the library is called: a null array throws
    /// <see cref="ArgumentNullException"/>, an output array shorter than the input
    /// <see cref="ArgumentException"/>, and a parameter outside the filter's domain (a period
    /// below 1, a gamma outside 0 to 1, a factor that is NaN or infinite: each method's exceptions
    /// say which) <see cref="ArgumentOutOfRangeException"/>, each naming the argument. Every value
    /// inside the domain is passed on as the library takes it. The same arguments give the same
    /// bits on every call and every platform; calls may run on several threads at once as long
    /// as none writes an array another uses.</para>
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

        /// <summary>The tolerance of the settling bars when none is given: 1%.</summary>
        internal const double DefaultTolerance = 0.01;

        /// <summary>A NaN-filled array as long as <paramref name="input"/>.</summary>
        internal static float[] NewOutput(float[] input)
        {
            return NewOutput(input, Unwritten.AllWhenScaleZero);
        }

        /// <summary>The array for the returning form under a policy: NaN-filled when gaps are
        /// skipped, since they are left unwritten.</summary>
        internal static float[] NewOutput(Array input, Unwritten unwritten, NanPolicy nan)
        {
            return NewOutput(input, nan == NanPolicy.Skip ? Unwritten.AllWhenScaleZero : unwritten);
        }

        /// <summary>An array as long as <paramref name="input"/> for the returning form of an
        /// export that leaves <paramref name="unwritten"/> unwritten: NaN there (the elements it
        /// writes need no filling).</summary>
        internal static float[] NewOutput(Array input, Unwritten unwritten)
        {
            if (input == null)
                throw new ArgumentNullException("input");
            if (unwritten == Unwritten.AllWhenScaleZero)
                return NaNArray(input.Length);
            var output = new float[input.Length];
            MarkUnwritten(output, unwritten);
            return output;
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
            // A loop for the first elements, then doubling block copies, which are far faster
            // than the loop under Mono for long arrays.
            float nan = UnwrittenNaN;
            int filled = Math.Min(length, 256);
            for (int i = 0; i < filled; ++i)
                array[i] = nan;
            for (; filled < length; filled *= 2)
                Array.Copy(array, 0, array, filled, Math.Min(filled, length - filled));
            return array;
        }

        /// <summary>Each element rounded to the nearest float (for the streams, whose library
        /// calls take floats).</summary>
        internal static float[] Rounded(double[] input)
        {
            if (input == null)
                throw new ArgumentNullException("input");
            var rounded = new float[input.Length];
            for (int i = 0; i < input.Length; ++i)
                rounded[i] = (float)input[i];
            return rounded;
        }

        /// <summary>Throws unless the tolerance of the settling bars is in (0, 1).</summary>
        internal static void CheckTolerance(double tolerance)
        {
            if (!(tolerance > 0 && tolerance < 1))
                throw new ArgumentOutOfRangeException(
                    "tolerance", tolerance,
                    "tolerance must be a fraction in (0, 1), such as 0.01 for 1%");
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
