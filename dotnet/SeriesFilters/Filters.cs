using System;

namespace SeriesFilters
{
    /// <summary>
    /// The filters and oscillators of the seriesfilters library, each over a whole series: one
    /// method per export of the library, with the export's parameters in the export's order.
    /// </summary>
    /// <remarks>
    /// <para>A series is an array of floats, element 0 the earliest bar. Each filter comes in two
    /// forms. The first returns a new array of the input's length, holding NaN (the quiet NaN
    /// 0x7FC00000) where the library leaves an element unwritten: element 0 of
    /// <see cref="LaguerreFilter(float[], float, int)"/> and
    /// <see cref="OneEuroFilter(float[], int, float)"/>, and the whole output of an oscillator
    /// whose scale is zero (a constant series, for one). The second writes into the caller's array
    /// and
    /// allocates nothing: the library writes its first <c>input.Length</c> elements, and the
    /// elements it leaves unwritten keep whatever the array held before the call (fill it with
    /// NaN first to see them as NaN). That array may be longer than the input, and it may be the
    /// input itself (the filter then runs in place, with the same result).</para>
    /// <para>Arguments are checked before the library is called: a null array throws
    /// <see cref="ArgumentNullException"/>, an output array shorter than the input
    /// <see cref="ArgumentException"/>. Periods and factors are passed on unchecked, as the
    /// library takes them: a period of 0 or a NaN factor gives NaN results, never a crash. The
    /// same arguments give the same bits on every call; calls may run on several threads at once
    /// as long as none writes an array another uses.</para>
    /// <para>The library is loaded on the first call, by the name "seriesfilters":
    /// seriesfilters.dll on Windows, libseriesfilters.so on Linux. .NET (Core) takes it from the
    /// NuGet package's runtimes/&lt;rid&gt;/native/ directory. Under .NET Framework on Windows the
    /// package copies both DLLs to runtimes\win-x86\native\ and runtimes\win-x64\native\ in the
    /// output directory, and the first call puts the one for the process's architecture on the
    /// process's PATH (a seriesfilters.dll next to the application is found first). Under Mono on
    /// Linux the library is found next to this assembly or on the loader's search path
    /// (<c>LD_LIBRARY_PATH</c>, the paths of <c>ldconfig</c>).</para>
    /// </remarks>
    public static class Filters
    {
        static Filters()
        {
            NativeSearchPath.Ensure();
        }

        /// <summary>The NaN that marks unwritten elements: 0x7FC00000, the bits of every NaN
        /// that the library computes.</summary>
        internal static readonly float UnwrittenNaN =
            BitConverter.ToSingle(BitConverter.GetBytes(0x7FC00000), 0);

        /// <summary>
        /// Two-pole low-pass filter: removes the swings shorter than <paramref name="period"/>.
        /// Elements 0 and 1 are copies of the input; every element is written.
        /// </summary>
        /// <param name="input">The series.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <returns>The filtered series, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        public static float[] SuperSmoother(float[] input, int period)
        {
            float[] output = NewOutput(input);
            NativeMethods.SuperSmoother(input, period, input.Length, output);
            return output;
        }

        /// <summary>
        /// <see cref="SuperSmoother(float[], int)"/> into the caller's array, without allocating.
        /// </summary>
        /// <param name="input">The series.</param>
        /// <param name="period">The cutoff period in bars.</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be <paramref name="input"/>.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        public static void SuperSmoother(float[] input, int period, float[] output)
        {
            CheckOutput(input, output);
            NativeMethods.SuperSmoother(input, period, input.Length, output);
        }

        /// <summary>
        /// Two-pole high-pass filter: removes the trend and the cycles longer than
        /// <paramref name="period"/>. Elements 0 to 3 are 0; every element is written.
        /// </summary>
        /// <param name="input">The series.</param>
        /// <param name="period">The cutoff period in bars.</param>
        /// <returns>The filtered series, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        public static float[] HighPass(float[] input, int period)
        {
            float[] output = NewOutput(input);
            NativeMethods.HighPass(input, period, input.Length, output);
            return output;
        }

        /// <summary>
        /// <see cref="HighPass(float[], int)"/> into the caller's array, without allocating.
        /// </summary>
        /// <param name="input">The series.</param>
        /// <param name="period">The cutoff period in bars.</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be <paramref name="input"/>.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        public static void HighPass(float[] input, int period, float[] output)
        {
            CheckOutput(input, output);
            NativeMethods.HighPass(input, period, input.Length, output);
        }

        /// <summary>
        /// Two-pole smoother with little lag: removes the swings shorter than
        /// <paramref name="period"/> and follows a straight line without lag. Elements 0 to 3 are
        /// copies of the input; every element is written.
        /// </summary>
        /// <param name="input">The series.</param>
        /// <param name="period">The cutoff period in bars.</param>
        /// <returns>The filtered series, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        public static float[] UltimateSmoother(float[] input, int period)
        {
            float[] output = NewOutput(input);
            NativeMethods.UltimateSmoother(input, period, input.Length, output);
            return output;
        }

        /// <summary>
        /// <see cref="UltimateSmoother(float[], int)"/> into the caller's array, without
        /// allocating.
        /// </summary>
        /// <param name="input">The series.</param>
        /// <param name="period">The cutoff period in bars.</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be <paramref name="input"/>.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        public static void UltimateSmoother(float[] input, int period, float[] output)
        {
            CheckOutput(input, output);
            NativeMethods.UltimateSmoother(input, period, input.Length, output);
        }

        /// <summary>
        /// Band-pass: <see cref="HighPass(float[], int)"/> with <paramref name="hpPeriod"/>, then
        /// <see cref="SuperSmoother(float[], int)"/> with <paramref name="lpPeriod"/> on its
        /// result; keeps the swings between the two periods. Elements 0 to 3 are 0; every element
        /// is written.
        /// </summary>
        /// <param name="input">The series.</param>
        /// <param name="hpPeriod">The high-pass period: slower swings are removed.</param>
        /// <param name="lpPeriod">The low-pass period: faster swings are removed.</param>
        /// <returns>The filtered series, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        public static float[] BandPass(float[] input, int hpPeriod, int lpPeriod)
        {
            float[] output = NewOutput(input);
            NativeMethods.BandPass(input, hpPeriod, lpPeriod, input.Length, output);
            return output;
        }

        /// <summary>
        /// <see cref="BandPass(float[], int, int)"/> into the caller's array, without allocating.
        /// </summary>
        /// <param name="input">The series.</param>
        /// <param name="hpPeriod">The high-pass period.</param>
        /// <param name="lpPeriod">The low-pass period.</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be <paramref name="input"/>.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        public static void BandPass(float[] input, int hpPeriod, int lpPeriod, float[] output)
        {
            CheckOutput(input, output);
            NativeMethods.BandPass(input, hpPeriod, lpPeriod, input.Length, output);
        }

        /// <summary>
        /// Cycle oscillator: <see cref="BandPass(float[], int, int)"/> divided by its scale, the
        /// root mean square of its first 100 elements (of all of them in a shorter series), so
        /// that it swings about 0 with an RMS near 1. When the scale is zero (a constant series,
        /// a series of 4 bars or fewer) nothing is written and every element is NaN.
        /// </summary>
        /// <param name="input">The series.</param>
        /// <param name="hpPeriod">The high-pass period.</param>
        /// <param name="lpPeriod">The low-pass period.</param>
        /// <returns>The oscillator, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        public static float[] CyberneticOscillator(float[] input, int hpPeriod, int lpPeriod)
        {
            float[] output = NewOutput(input);
            NativeMethods.CyberneticOscillator(input, hpPeriod, lpPeriod, input.Length, output);
            return output;
        }

        /// <summary>
        /// <see cref="CyberneticOscillator(float[], int, int)"/> into the caller's array, without
        /// allocating. When the scale is zero, the array is left as it was.
        /// </summary>
        /// <param name="input">The series.</param>
        /// <param name="hpPeriod">The high-pass period.</param>
        /// <param name="lpPeriod">The low-pass period.</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements, or
        /// nothing; may be <paramref name="input"/>.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        public static void CyberneticOscillator(float[] input, int hpPeriod, int lpPeriod,
                                                float[] output)
        {
            CheckOutput(input, output);
            NativeMethods.CyberneticOscillator(input, hpPeriod, lpPeriod, input.Length, output);
        }

        /// <summary>
        /// Laguerre smoother: <see cref="UltimateSmoother(float[], int)"/>, then five one-pole
        /// Laguerre stages with feedback <paramref name="gamma"/>. A larger gamma smooths more and
        /// lags more. Element 0 is not written (NaN); the output climbs from 0 to the level over
        /// the first bars.
        /// </summary>
        /// <param name="input">The series.</param>
        /// <param name="gamma">The stages' feedback, 0 &lt;= gamma &lt; 1 (typically 0.5 to
        /// 0.8).</param>
        /// <param name="period">The UltimateSmoother period.</param>
        /// <returns>The filtered series, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        public static float[] LaguerreFilter(float[] input, float gamma, int period)
        {
            float[] output = NewOutput(input);
            NativeMethods.LaguerreFilter(input, gamma, period, input.Length, output);
            return output;
        }

        /// <summary>
        /// <see cref="LaguerreFilter(float[], float, int)"/> into the caller's array, without
        /// allocating. Element 0 keeps what the array held (in place: the first input bar).
        /// </summary>
        /// <param name="input">The series.</param>
        /// <param name="gamma">The stages' feedback.</param>
        /// <param name="period">The UltimateSmoother period.</param>
        /// <param name="output">Receives the result in elements 1 to <c>input.Length</c> - 1;
        /// may be <paramref name="input"/>.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        public static void LaguerreFilter(float[] input, float gamma, int period, float[] output)
        {
            CheckOutput(input, output);
            NativeMethods.LaguerreFilter(input, gamma, period, input.Length, output);
        }

        /// <summary>
        /// Laguerre oscillator: <see cref="UltimateSmoother(float[], int)"/> minus one Laguerre
        /// stage of itself, divided by its scale (the root mean square of its first 100
        /// elements). When the scale is zero (the first 100 bars all 0) every element is NaN.
        /// The first bars carry the series' level: subtract it first for a scale set by the
        /// swings.
        /// </summary>
        /// <param name="input">The series.</param>
        /// <param name="gamma">The stage's feedback.</param>
        /// <param name="period">The UltimateSmoother period.</param>
        /// <returns>The oscillator, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        public static float[] LaguerreOscillator(float[] input, float gamma, int period)
        {
            float[] output = NewOutput(input);
            NativeMethods.LaguerreOscillator(input, gamma, period, input.Length, output);
            return output;
        }

        /// <summary>
        /// <see cref="LaguerreOscillator(float[], float, int)"/> into the caller's array, without
        /// allocating. When the scale is zero, the array is left as it was.
        /// </summary>
        /// <param name="input">The series.</param>
        /// <param name="gamma">The stage's feedback.</param>
        /// <param name="period">The UltimateSmoother period.</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements, or
        /// nothing; may be <paramref name="input"/>.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        public static void LaguerreOscillator(float[] input, float gamma, int period,
                                              float[] output)
        {
            CheckOutput(input, output);
            NativeMethods.LaguerreOscillator(input, gamma, period, input.Length, output);
        }

        /// <summary>
        /// Adaptive exponential average whose period, <paramref name="minPeriod"/> at rest, grows
        /// by <paramref name="beta"/> per unit of smoothed change between bars. Element 0 is not
        /// written (NaN); the output climbs from 0 to the level over the first bars.
        /// </summary>
        /// <param name="input">The series.</param>
        /// <param name="minPeriod">The period of the average at rest.</param>
        /// <param name="beta">The period added per unit of smoothed change, in the series' units
        /// (typically 0 to 1; 0 gives a plain exponential average).</param>
        /// <returns>The filtered series, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        public static float[] OneEuroFilter(float[] input, int minPeriod, float beta)
        {
            float[] output = NewOutput(input);
            NativeMethods.OneEuroFilter(input, minPeriod, beta, input.Length, output);
            return output;
        }

        /// <summary>
        /// <see cref="OneEuroFilter(float[], int, float)"/> into the caller's array, without
        /// allocating. Element 0 keeps what the array held (in place: the first input bar).
        /// </summary>
        /// <param name="input">The series.</param>
        /// <param name="minPeriod">The period of the average at rest.</param>
        /// <param name="beta">The period added per unit of smoothed change.</param>
        /// <param name="output">Receives the result in elements 1 to <c>input.Length</c> - 1;
        /// may be <paramref name="input"/>.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        public static void OneEuroFilter(float[] input, int minPeriod, float beta, float[] output)
        {
            CheckOutput(input, output);
            NativeMethods.OneEuroFilter(input, minPeriod, beta, input.Length, output);
        }

        /// <summary>A NaN-filled array as long as <paramref name="input"/>.</summary>
        internal static float[] NewOutput(float[] input)
        {
            if (input == null)
                throw new ArgumentNullException("input");
            return NaNArray(input.Length);
        }

        /// <summary>An array of <paramref name="length"/> NaNs (0x7FC00000).</summary>
        internal static float[] NaNArray(int length)
        {
            var array = new float[length];
            for (int i = 0; i < array.Length; ++i)
                array[i] = UnwrittenNaN;
            return array;
        }

        /// <summary>Throws unless both arrays are there and output holds the whole
        /// result.</summary>
        internal static void CheckOutput(float[] input, float[] output)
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
