// Generated from src/catalogue.json by tools/catalogue/expand.py: do not edit.
// The templates are tools/catalogue/templates/dotnet/Filters.*.tmpl.
// The methods of each export: over a float or a double series, returning a new array or writing
// into the caller's, with NaN bars as gaps or passed on; its settling bars; and the response of a
// linear filter (Filters.cs has the class's documentation and what the methods share).
using System;

namespace SeriesFilters
{
    public static partial class Filters
    {
        /// <summary>
        /// HighPass with hpPeriod, then SuperSmoother with lpPeriod: the cycles between the two
        /// periods.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>). Every element is written.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public static float[] BandPass(
            float[] input, int hpPeriod, int lpPeriod)
        {
            return BandPass(input, hpPeriod, lpPeriod, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="BandPass(float[], int, int)"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Every element is written. With <see cref="NanPolicy.Skip"/>, the gaps are NaN
        /// (0x7FC00000) too,
        /// and the elements left unwritten are those of the series without its gaps.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public static float[] BandPass(
            float[] input, int hpPeriod, int lpPeriod, NanPolicy nan)
        {
            CheckBandPass(hpPeriod, lpPeriod);
            NanPolicies.Check(nan);
            float[] output = NewOutput(input, Unwritten.None, nan);
            CallBandPass(input, hpPeriod, lpPeriod, output, nan);
            return output;
        }

        /// <summary>
        /// <see cref="BandPass(float[], int, int)"/> into the caller's array, without allocating.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>): their elements keep what the array
        /// held. Every element of the series' length is written.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer, and may be <paramref name="input"/> itself.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public static void BandPass(
            float[] input, int hpPeriod, int lpPeriod, float[] output)
        {
            BandPass(input, hpPeriod, lpPeriod, output, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="BandPass(float[], int, int, float[])"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Every element of the series' length is written. With <see cref="NanPolicy.Skip"/>, the
        /// gaps keep what the array held
        /// too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer, and may be <paramref name="input"/> itself.</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public static void BandPass(
            float[] input, int hpPeriod, int lpPeriod, float[] output, NanPolicy nan)
        {
            CheckBandPass(hpPeriod, lpPeriod);
            CheckOutput(input, output);
            NanPolicies.Check(nan);
            CallBandPass(input, hpPeriod, lpPeriod, output, nan);
        }

        /// <summary>
        /// <see cref="BandPass(float[], int, int)"/> on a series of doubles, each rounded to the
        /// nearest float as the library reads it (it computes in single precision).
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>). Every element is written.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public static float[] BandPass(
            double[] input, int hpPeriod, int lpPeriod)
        {
            return BandPass(input, hpPeriod, lpPeriod, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="BandPass(double[], int, int)"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Every element is written. With <see cref="NanPolicy.Skip"/>, the gaps are NaN
        /// (0x7FC00000) too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public static float[] BandPass(
            double[] input, int hpPeriod, int lpPeriod, NanPolicy nan)
        {
            CheckBandPass(hpPeriod, lpPeriod);
            NanPolicies.Check(nan);
            float[] output = NewOutput(input, Unwritten.None, nan);
            CallBandPass(input, hpPeriod, lpPeriod, output, nan);
            return output;
        }

        /// <summary>
        /// <see cref="BandPass(double[], int, int)"/> into the caller's array, without allocating.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>): their elements keep what the array
        /// held. Every element of the series' length is written.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public static void BandPass(
            double[] input, int hpPeriod, int lpPeriod, float[] output)
        {
            BandPass(input, hpPeriod, lpPeriod, output, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="BandPass(double[], int, int, float[])"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Every element of the series' length is written. With <see cref="NanPolicy.Skip"/>, the
        /// gaps keep what the array held
        /// too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer.</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public static void BandPass(
            double[] input, int hpPeriod, int lpPeriod, float[] output, NanPolicy nan)
        {
            CheckBandPass(hpPeriod, lpPeriod);
            CheckOutput(input, output);
            NanPolicies.Check(nan);
            CallBandPass(input, hpPeriod, lpPeriod, output, nan);
        }

        /// <summary>
        /// The bars that BandPass takes to settle to within 1% (see
        /// <see cref="BandPassSettlingBars(int, int, double)"/>).
        /// </summary>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <returns>The bars, or null where the filter does not settle.</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public static int? BandPassSettlingBars(
            int hpPeriod, int lpPeriod)
        {
            return BandPassSettlingBars(hpPeriod, lpPeriod, DefaultTolerance);
        }

        /// <summary>
        /// The bars that BandPass takes to settle: the larger of two figures, each with
        /// <paramref name="tolerance"/> as the fraction. After a step from 100 to 110, the bars
        /// until every later value lies within tolerance of the step of the level the filter
        /// settles to; from the start of a constant series, the first bar from which every value
        /// lies within tolerance of that level. Elements before it are the warm-up, which a chart
        /// may hide.
        /// </summary>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <param name="tolerance">The fraction, in (0, 1): 0.01 for 1%.</param>
        /// <returns>The bars (0 where every written value is within the tolerance), or null
        /// where the filter does not settle within 2^20 bars or to a number (parameters that
        /// make it unstable or NaN, an average with a very long period).</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="tolerance"/> is not in
        /// (0, 1).</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        /// <exception cref="ArgumentException">No figure says how fast the filter settles: its
        /// float recursion stops short of the tolerance (the message says from which period), or
        /// a step moves its output by less than the tolerance, which is met at once.</exception>
        public static int? BandPassSettlingBars(
            int hpPeriod, int lpPeriod, double tolerance)
        {
            CheckBandPass(hpPeriod, lpPeriod);
            CheckTolerance(tolerance);
            int bars;
            try
            {
                bars = NativeMethods.BandPassSettlingBars(
                    hpPeriod, lpPeriod, tolerance);
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(
                    NativeMethods.StreamLibrary, "BandPassSettlingBars", error);
            }
            return Settling.Figure(bars, "BandPass", new object[] { hpPeriod, lpPeriod }, tolerance);
        }

        /// <summary>
        /// The gain, phase and group delay of BandPass at cycles of the given periods, from the
        /// coefficients the filter runs with (in double: the rounding of its single-precision
        /// steps is not part of it).
        /// </summary>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <param name="cyclePeriods">The cycles' periods in bars: 2 is the fastest cycle a
        /// series holds, <see cref="double.PositiveInfinity"/> the trend, where the delay is the
        /// filter's lag.</param>
        /// <returns>The response at each period.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="cyclePeriods"/> is
        /// null.</exception>
        /// <exception cref="ArgumentOutOfRangeException">A period is below 2 bars or
        /// NaN.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public static FrequencyResponse BandPassResponse(
            int hpPeriod, int lpPeriod, double[] cyclePeriods)
        {
            CheckBandPass(hpPeriod, lpPeriod);
            var response = new FrequencyResponse(cyclePeriods);
            if (response.Count == 0)
                return response;
            int status;
            try
            {
                status = NativeMethods.BandPassResponse(
                    hpPeriod, lpPeriod, response.Count, ref response.periods[0],
                    ref response.gains[0], ref response.phases[0], ref response.delays[0]);
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(
                    NativeMethods.StreamLibrary, "BandPassResponse", error);
            }
            if (status != 0)
                throw new InvalidOperationException(
                    "seriesfilters: the companion library refused the response: BandPass");
            return response;
        }

        /// <summary>Throws <see cref="ArgumentOutOfRangeException"/>, naming the parameter, for
        /// a parameter outside its domain in the catalogue (a factor that is NaN or infinite
        /// included): what every form, the streams and the banks check before the library is
        /// called.</summary>
        internal static void CheckBandPass(
            int hpPeriod, int lpPeriod)
        {
            Domain.Check("hpPeriod", hpPeriod, 1, null);
            Domain.Check("lpPeriod", lpPeriod, 1, null);
        }

        private static void CallBandPass(
            float[] input, int hpPeriod, int lpPeriod, float[] output, NanPolicy nan)
        {
            if (input.Length == 0)
                return; // the library would read and write nothing
            bool skip = nan == NanPolicy.Skip;
            try
            {
                if (skip)
                    NativeMethods.BandPassSkipNaN(
                        ref input[0], hpPeriod, lpPeriod, input.Length, ref output[0]);
                else
                    NativeMethods.BandPass(
                        ref input[0], hpPeriod, lpPeriod, input.Length, ref output[0]);
            }
            catch (TypeLoadException error)
            {
                throw skip ? NativeLibraries.Unbound(
                                 NativeMethods.StreamLibrary, "BandPassSkipNaN", error)
                           : NativeLibraries.Unbound(
                                 NativeMethods.Library, "BandPass", error);
            }
        }

        private static void CallBandPass(
            double[] input, int hpPeriod, int lpPeriod, float[] output, NanPolicy nan)
        {
            if (input.Length == 0)
                return;
            bool skip = nan == NanPolicy.Skip;
            try
            {
                if (skip)
                    NativeMethods.BandPassSkipNaNFromDouble(
                        ref input[0], hpPeriod, lpPeriod, input.Length, ref output[0]);
                else
                    NativeMethods.BandPassFromDouble(
                        ref input[0], hpPeriod, lpPeriod, input.Length, ref output[0]);
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(NativeMethods.StreamLibrary,
                                              skip ? "BandPassSkipNaNFromDouble"
                                                   : "BandPassFromDouble",
                                              error);
            }
        }

        /// <summary>
        /// BandPass divided by its root mean square over the first 100 elements.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>). The scale is the root mean square of
        /// the first 100 intermediate values (of all of them in a shorter series). When it is zero
        /// (a constant series, for one) nothing is written and every element is NaN (0x7FC00000).
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public static float[] CyberneticOscillator(
            float[] input, int hpPeriod, int lpPeriod)
        {
            return CyberneticOscillator(input, hpPeriod, lpPeriod, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="CyberneticOscillator(float[], int, int)"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// The scale is the root mean square of the first 100 intermediate values (of all of them
        /// in a shorter series). When it is zero (a constant series, for one) nothing is written
        /// and every element is NaN (0x7FC00000). With <see cref="NanPolicy.Skip"/>, the gaps are
        /// NaN (0x7FC00000) too,
        /// and the elements left unwritten are those of the series without its gaps.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public static float[] CyberneticOscillator(
            float[] input, int hpPeriod, int lpPeriod, NanPolicy nan)
        {
            CheckCyberneticOscillator(hpPeriod, lpPeriod);
            NanPolicies.Check(nan);
            float[] output = NewOutput(input, Unwritten.AllWhenScaleZero, nan);
            CallCyberneticOscillator(input, hpPeriod, lpPeriod, output, nan);
            return output;
        }

        /// <summary>
        /// <see cref="CyberneticOscillator(float[], int, int)"/> into the caller's array, without
        /// allocating.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>): their elements keep what the array
        /// held. The scale is the root mean square of the first 100 intermediate values (of all of
        /// them in a shorter series). When it is zero nothing is written, and the array keeps what
        /// it held.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer, and may be <paramref name="input"/> itself.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public static void CyberneticOscillator(
            float[] input, int hpPeriod, int lpPeriod, float[] output)
        {
            CyberneticOscillator(input, hpPeriod, lpPeriod, output, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="CyberneticOscillator(float[], int, int, float[])"/> with the given NaN
        /// policy.
        /// </summary>
        /// <remarks>
        /// The scale is the root mean square of the first 100 intermediate values (of all of them
        /// in a shorter series). When it is zero nothing is written, and the array keeps what it
        /// held. With <see cref="NanPolicy.Skip"/>, the gaps keep what the array held
        /// too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer, and may be <paramref name="input"/> itself.</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public static void CyberneticOscillator(
            float[] input, int hpPeriod, int lpPeriod, float[] output, NanPolicy nan)
        {
            CheckCyberneticOscillator(hpPeriod, lpPeriod);
            CheckOutput(input, output);
            NanPolicies.Check(nan);
            CallCyberneticOscillator(input, hpPeriod, lpPeriod, output, nan);
        }

        /// <summary>
        /// <see cref="CyberneticOscillator(float[], int, int)"/> on a series of doubles, each
        /// rounded to the nearest float as the library reads it (it computes in single precision).
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>). The scale is the root mean square of
        /// the first 100 intermediate values (of all of them in a shorter series). When it is zero
        /// (a constant series, for one) nothing is written and every element is NaN (0x7FC00000).
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public static float[] CyberneticOscillator(
            double[] input, int hpPeriod, int lpPeriod)
        {
            return CyberneticOscillator(input, hpPeriod, lpPeriod, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="CyberneticOscillator(double[], int, int)"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// The scale is the root mean square of the first 100 intermediate values (of all of them
        /// in a shorter series). When it is zero (a constant series, for one) nothing is written
        /// and every element is NaN (0x7FC00000). With <see cref="NanPolicy.Skip"/>, the gaps are
        /// NaN (0x7FC00000) too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public static float[] CyberneticOscillator(
            double[] input, int hpPeriod, int lpPeriod, NanPolicy nan)
        {
            CheckCyberneticOscillator(hpPeriod, lpPeriod);
            NanPolicies.Check(nan);
            float[] output = NewOutput(input, Unwritten.AllWhenScaleZero, nan);
            CallCyberneticOscillator(input, hpPeriod, lpPeriod, output, nan);
            return output;
        }

        /// <summary>
        /// <see cref="CyberneticOscillator(double[], int, int)"/> into the caller's array, without
        /// allocating.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>): their elements keep what the array
        /// held. The scale is the root mean square of the first 100 intermediate values (of all of
        /// them in a shorter series). When it is zero nothing is written, and the array keeps what
        /// it held.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public static void CyberneticOscillator(
            double[] input, int hpPeriod, int lpPeriod, float[] output)
        {
            CyberneticOscillator(input, hpPeriod, lpPeriod, output, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="CyberneticOscillator(double[], int, int, float[])"/> with the given NaN
        /// policy.
        /// </summary>
        /// <remarks>
        /// The scale is the root mean square of the first 100 intermediate values (of all of them
        /// in a shorter series). When it is zero nothing is written, and the array keeps what it
        /// held. With <see cref="NanPolicy.Skip"/>, the gaps keep what the array held
        /// too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer.</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public static void CyberneticOscillator(
            double[] input, int hpPeriod, int lpPeriod, float[] output, NanPolicy nan)
        {
            CheckCyberneticOscillator(hpPeriod, lpPeriod);
            CheckOutput(input, output);
            NanPolicies.Check(nan);
            CallCyberneticOscillator(input, hpPeriod, lpPeriod, output, nan);
        }

        /// <summary>
        /// The bars that CyberneticOscillator takes to settle to within 1% (see
        /// <see cref="CyberneticOscillatorSettlingBars(int, int, double)"/>).
        /// </summary>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <returns>The bars, or null where the filter does not settle.</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        public static int? CyberneticOscillatorSettlingBars(
            int hpPeriod, int lpPeriod)
        {
            return CyberneticOscillatorSettlingBars(hpPeriod, lpPeriod, DefaultTolerance);
        }

        /// <summary>
        /// The bars that CyberneticOscillator takes to settle: the larger of two figures, each with
        /// <paramref name="tolerance"/> as the fraction. After a step from 100 to 110, the bars
        /// until every later value lies within tolerance of the step of the level the filter
        /// settles to; from the start of a constant series, the first bar from which every value
        /// lies within tolerance of that level. Elements before it are the warm-up, which a chart
        /// may hide.
        /// </summary>
        /// <param name="hpPeriod">The high-pass period in bars: slower swings are removed
        /// (typically 48).</param>
        /// <param name="lpPeriod">The low-pass (SuperSmoother) period in bars: faster swings are
        /// smoothed away (typically 10).</param>
        /// <param name="tolerance">The fraction, in (0, 1): 0.01 for 1%.</param>
        /// <returns>The bars (0 where every written value is within the tolerance), or null
        /// where the filter does not settle within 2^20 bars or to a number (parameters that
        /// make it unstable or NaN, an average with a very long period).</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="tolerance"/> is not in
        /// (0, 1).</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="hpPeriod"/> is below 1 or
        /// <paramref name="lpPeriod"/> is below 1.</exception>
        /// <exception cref="ArgumentException">No figure says how fast the filter settles: its
        /// float recursion stops short of the tolerance (the message says from which period), or
        /// a step moves its output by less than the tolerance, which is met at once.</exception>
        public static int? CyberneticOscillatorSettlingBars(
            int hpPeriod, int lpPeriod, double tolerance)
        {
            CheckCyberneticOscillator(hpPeriod, lpPeriod);
            CheckTolerance(tolerance);
            int bars;
            try
            {
                bars = NativeMethods.CyberneticOscillatorSettlingBars(
                    hpPeriod, lpPeriod, tolerance);
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(
                    NativeMethods.StreamLibrary, "CyberneticOscillatorSettlingBars", error);
            }
            return Settling.Figure(bars, "CyberneticOscillator", new object[] { hpPeriod, lpPeriod }, tolerance);
        }

        /// <summary>Throws <see cref="ArgumentOutOfRangeException"/>, naming the parameter, for
        /// a parameter outside its domain in the catalogue (a factor that is NaN or infinite
        /// included): what every form, the streams and the banks check before the library is
        /// called.</summary>
        internal static void CheckCyberneticOscillator(
            int hpPeriod, int lpPeriod)
        {
            Domain.Check("hpPeriod", hpPeriod, 1, null);
            Domain.Check("lpPeriod", lpPeriod, 1, null);
        }

        private static void CallCyberneticOscillator(
            float[] input, int hpPeriod, int lpPeriod, float[] output, NanPolicy nan)
        {
            if (input.Length == 0)
                return; // the library would read and write nothing
            bool skip = nan == NanPolicy.Skip;
            try
            {
                if (skip)
                    NativeMethods.CyberneticOscillatorSkipNaN(
                        ref input[0], hpPeriod, lpPeriod, input.Length, ref output[0]);
                else
                    NativeMethods.CyberneticOscillator(
                        ref input[0], hpPeriod, lpPeriod, input.Length, ref output[0]);
            }
            catch (TypeLoadException error)
            {
                throw skip ? NativeLibraries.Unbound(
                                 NativeMethods.StreamLibrary, "CyberneticOscillatorSkipNaN", error)
                           : NativeLibraries.Unbound(
                                 NativeMethods.Library, "CyberneticOscillator", error);
            }
        }

        private static void CallCyberneticOscillator(
            double[] input, int hpPeriod, int lpPeriod, float[] output, NanPolicy nan)
        {
            if (input.Length == 0)
                return;
            bool skip = nan == NanPolicy.Skip;
            try
            {
                if (skip)
                    NativeMethods.CyberneticOscillatorSkipNaNFromDouble(
                        ref input[0], hpPeriod, lpPeriod, input.Length, ref output[0]);
                else
                    NativeMethods.CyberneticOscillatorFromDouble(
                        ref input[0], hpPeriod, lpPeriod, input.Length, ref output[0]);
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(NativeMethods.StreamLibrary,
                                              skip ? "CyberneticOscillatorSkipNaNFromDouble"
                                                   : "CyberneticOscillatorFromDouble",
                                              error);
            }
        }

        /// <summary>
        /// Two-pole high-pass filter: the swings shorter than the period; elements 0 to 3 are 0.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>). Every element is written.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static float[] HighPass(
            float[] input, int period)
        {
            return HighPass(input, period, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="HighPass(float[], int)"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Every element is written. With <see cref="NanPolicy.Skip"/>, the gaps are NaN
        /// (0x7FC00000) too,
        /// and the elements left unwritten are those of the series without its gaps.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static float[] HighPass(
            float[] input, int period, NanPolicy nan)
        {
            CheckHighPass(period);
            NanPolicies.Check(nan);
            float[] output = NewOutput(input, Unwritten.None, nan);
            CallHighPass(input, period, output, nan);
            return output;
        }

        /// <summary>
        /// <see cref="HighPass(float[], int)"/> into the caller's array, without allocating.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>): their elements keep what the array
        /// held. Every element of the series' length is written.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer, and may be <paramref name="input"/> itself.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static void HighPass(
            float[] input, int period, float[] output)
        {
            HighPass(input, period, output, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="HighPass(float[], int, float[])"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Every element of the series' length is written. With <see cref="NanPolicy.Skip"/>, the
        /// gaps keep what the array held
        /// too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer, and may be <paramref name="input"/> itself.</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static void HighPass(
            float[] input, int period, float[] output, NanPolicy nan)
        {
            CheckHighPass(period);
            CheckOutput(input, output);
            NanPolicies.Check(nan);
            CallHighPass(input, period, output, nan);
        }

        /// <summary>
        /// <see cref="HighPass(float[], int)"/> on a series of doubles, each rounded to the nearest
        /// float as the library reads it (it computes in single precision).
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>). Every element is written.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static float[] HighPass(
            double[] input, int period)
        {
            return HighPass(input, period, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="HighPass(double[], int)"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Every element is written. With <see cref="NanPolicy.Skip"/>, the gaps are NaN
        /// (0x7FC00000) too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static float[] HighPass(
            double[] input, int period, NanPolicy nan)
        {
            CheckHighPass(period);
            NanPolicies.Check(nan);
            float[] output = NewOutput(input, Unwritten.None, nan);
            CallHighPass(input, period, output, nan);
            return output;
        }

        /// <summary>
        /// <see cref="HighPass(double[], int)"/> into the caller's array, without allocating.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>): their elements keep what the array
        /// held. Every element of the series' length is written.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static void HighPass(
            double[] input, int period, float[] output)
        {
            HighPass(input, period, output, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="HighPass(double[], int, float[])"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Every element of the series' length is written. With <see cref="NanPolicy.Skip"/>, the
        /// gaps keep what the array held
        /// too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer.</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static void HighPass(
            double[] input, int period, float[] output, NanPolicy nan)
        {
            CheckHighPass(period);
            CheckOutput(input, output);
            NanPolicies.Check(nan);
            CallHighPass(input, period, output, nan);
        }

        /// <summary>
        /// The bars that HighPass takes to settle to within 1% (see
        /// <see cref="HighPassSettlingBars(int, double)"/>).
        /// </summary>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <returns>The bars, or null where the filter does not settle.</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static int? HighPassSettlingBars(
            int period)
        {
            return HighPassSettlingBars(period, DefaultTolerance);
        }

        /// <summary>
        /// The bars that HighPass takes to settle: the larger of two figures, each with
        /// <paramref name="tolerance"/> as the fraction. After a step from 100 to 110, the bars
        /// until every later value lies within tolerance of the step of the level the filter
        /// settles to; from the start of a constant series, the first bar from which every value
        /// lies within tolerance of that level. Elements before it are the warm-up, which a chart
        /// may hide.
        /// </summary>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="tolerance">The fraction, in (0, 1): 0.01 for 1%.</param>
        /// <returns>The bars (0 where every written value is within the tolerance), or null
        /// where the filter does not settle within 2^20 bars or to a number (parameters that
        /// make it unstable or NaN, an average with a very long period).</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="tolerance"/> is not in
        /// (0, 1).</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        /// <exception cref="ArgumentException">No figure says how fast the filter settles: its
        /// float recursion stops short of the tolerance (the message says from which period), or
        /// a step moves its output by less than the tolerance, which is met at once.</exception>
        public static int? HighPassSettlingBars(
            int period, double tolerance)
        {
            CheckHighPass(period);
            CheckTolerance(tolerance);
            int bars;
            try
            {
                bars = NativeMethods.HighPassSettlingBars(
                    period, tolerance);
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(
                    NativeMethods.StreamLibrary, "HighPassSettlingBars", error);
            }
            return Settling.Figure(bars, "HighPass", new object[] { period }, tolerance);
        }

        /// <summary>
        /// The gain, phase and group delay of HighPass at cycles of the given periods, from the
        /// coefficients the filter runs with (in double: the rounding of its single-precision
        /// steps is not part of it).
        /// </summary>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="cyclePeriods">The cycles' periods in bars: 2 is the fastest cycle a
        /// series holds, <see cref="double.PositiveInfinity"/> the trend, where the delay is the
        /// filter's lag.</param>
        /// <returns>The response at each period.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="cyclePeriods"/> is
        /// null.</exception>
        /// <exception cref="ArgumentOutOfRangeException">A period is below 2 bars or
        /// NaN.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static FrequencyResponse HighPassResponse(
            int period, double[] cyclePeriods)
        {
            CheckHighPass(period);
            var response = new FrequencyResponse(cyclePeriods);
            if (response.Count == 0)
                return response;
            int status;
            try
            {
                status = NativeMethods.HighPassResponse(
                    period, response.Count, ref response.periods[0],
                    ref response.gains[0], ref response.phases[0], ref response.delays[0]);
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(
                    NativeMethods.StreamLibrary, "HighPassResponse", error);
            }
            if (status != 0)
                throw new InvalidOperationException(
                    "seriesfilters: the companion library refused the response: HighPass");
            return response;
        }

        /// <summary>Throws <see cref="ArgumentOutOfRangeException"/>, naming the parameter, for
        /// a parameter outside its domain in the catalogue (a factor that is NaN or infinite
        /// included): what every form, the streams and the banks check before the library is
        /// called.</summary>
        internal static void CheckHighPass(
            int period)
        {
            Domain.Check("period", period, 1, null);
        }

        private static void CallHighPass(
            float[] input, int period, float[] output, NanPolicy nan)
        {
            if (input.Length == 0)
                return; // the library would read and write nothing
            bool skip = nan == NanPolicy.Skip;
            try
            {
                if (skip)
                    NativeMethods.HighPassSkipNaN(
                        ref input[0], period, input.Length, ref output[0]);
                else
                    NativeMethods.HighPass(
                        ref input[0], period, input.Length, ref output[0]);
            }
            catch (TypeLoadException error)
            {
                throw skip ? NativeLibraries.Unbound(
                                 NativeMethods.StreamLibrary, "HighPassSkipNaN", error)
                           : NativeLibraries.Unbound(
                                 NativeMethods.Library, "HighPass", error);
            }
        }

        private static void CallHighPass(
            double[] input, int period, float[] output, NanPolicy nan)
        {
            if (input.Length == 0)
                return;
            bool skip = nan == NanPolicy.Skip;
            try
            {
                if (skip)
                    NativeMethods.HighPassSkipNaNFromDouble(
                        ref input[0], period, input.Length, ref output[0]);
                else
                    NativeMethods.HighPassFromDouble(
                        ref input[0], period, input.Length, ref output[0]);
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(NativeMethods.StreamLibrary,
                                              skip ? "HighPassSkipNaNFromDouble"
                                                   : "HighPassFromDouble",
                                              error);
            }
        }

        /// <summary>
        /// UltimateSmoother, then a five-stage Laguerre smoother with feedback gamma.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>). Element 0 is not written: it is NaN
        /// (0x7FC00000) in the returned array.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stages.
        /// Typical value: 20.</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public static float[] LaguerreFilter(
            float[] input, float gamma, int period)
        {
            return LaguerreFilter(input, gamma, period, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="LaguerreFilter(float[], float, int)"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Element 0 is not written: it is NaN (0x7FC00000) in the returned array. With <see
        /// cref="NanPolicy.Skip"/>, the gaps are NaN (0x7FC00000) too,
        /// and the elements left unwritten are those of the series without its gaps.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stages.
        /// Typical value: 20.</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public static float[] LaguerreFilter(
            float[] input, float gamma, int period, NanPolicy nan)
        {
            CheckLaguerreFilter(gamma, period);
            NanPolicies.Check(nan);
            float[] output = NewOutput(input, Unwritten.First, nan);
            CallLaguerreFilter(input, gamma, period, output, nan);
            return output;
        }

        /// <summary>
        /// <see cref="LaguerreFilter(float[], float, int)"/> into the caller's array, without
        /// allocating.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>): their elements keep what the array
        /// held. Element 0 is not written: it keeps what the array held (in place: the first bar).
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stages.
        /// Typical value: 20.</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer, and may be <paramref name="input"/> itself.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public static void LaguerreFilter(
            float[] input, float gamma, int period, float[] output)
        {
            LaguerreFilter(input, gamma, period, output, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="LaguerreFilter(float[], float, int, float[])"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Element 0 is not written: it keeps what the array held (in place: the first bar). With
        /// <see cref="NanPolicy.Skip"/>, the gaps keep what the array held
        /// too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stages.
        /// Typical value: 20.</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer, and may be <paramref name="input"/> itself.</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public static void LaguerreFilter(
            float[] input, float gamma, int period, float[] output, NanPolicy nan)
        {
            CheckLaguerreFilter(gamma, period);
            CheckOutput(input, output);
            NanPolicies.Check(nan);
            CallLaguerreFilter(input, gamma, period, output, nan);
        }

        /// <summary>
        /// <see cref="LaguerreFilter(float[], float, int)"/> on a series of doubles, each rounded
        /// to the nearest float as the library reads it (it computes in single precision).
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>). Element 0 is not written: it is NaN
        /// (0x7FC00000) in the returned array.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stages.
        /// Typical value: 20.</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public static float[] LaguerreFilter(
            double[] input, float gamma, int period)
        {
            return LaguerreFilter(input, gamma, period, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="LaguerreFilter(double[], float, int)"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Element 0 is not written: it is NaN (0x7FC00000) in the returned array. With <see
        /// cref="NanPolicy.Skip"/>, the gaps are NaN (0x7FC00000) too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stages.
        /// Typical value: 20.</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public static float[] LaguerreFilter(
            double[] input, float gamma, int period, NanPolicy nan)
        {
            CheckLaguerreFilter(gamma, period);
            NanPolicies.Check(nan);
            float[] output = NewOutput(input, Unwritten.First, nan);
            CallLaguerreFilter(input, gamma, period, output, nan);
            return output;
        }

        /// <summary>
        /// <see cref="LaguerreFilter(double[], float, int)"/> into the caller's array, without
        /// allocating.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>): their elements keep what the array
        /// held. Element 0 is not written: it keeps what the array held (in place: the first bar).
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stages.
        /// Typical value: 20.</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public static void LaguerreFilter(
            double[] input, float gamma, int period, float[] output)
        {
            LaguerreFilter(input, gamma, period, output, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="LaguerreFilter(double[], float, int, float[])"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Element 0 is not written: it keeps what the array held (in place: the first bar). With
        /// <see cref="NanPolicy.Skip"/>, the gaps keep what the array held
        /// too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stages.
        /// Typical value: 20.</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer.</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public static void LaguerreFilter(
            double[] input, float gamma, int period, float[] output, NanPolicy nan)
        {
            CheckLaguerreFilter(gamma, period);
            CheckOutput(input, output);
            NanPolicies.Check(nan);
            CallLaguerreFilter(input, gamma, period, output, nan);
        }

        /// <summary>
        /// The bars that LaguerreFilter takes to settle to within 1% (see
        /// <see cref="LaguerreFilterSettlingBars(float, int, double)"/>).
        /// </summary>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stages.
        /// Typical value: 20.</param>
        /// <returns>The bars, or null where the filter does not settle.</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public static int? LaguerreFilterSettlingBars(
            float gamma, int period)
        {
            return LaguerreFilterSettlingBars(gamma, period, DefaultTolerance);
        }

        /// <summary>
        /// The bars that LaguerreFilter takes to settle: the larger of two figures, each with
        /// <paramref name="tolerance"/> as the fraction. After a step from 100 to 110, the bars
        /// until every later value lies within tolerance of the step of the level the filter
        /// settles to; from the start of a constant series, the first bar from which every value
        /// lies within tolerance of that level. Elements before it are the warm-up, which a chart
        /// may hide.
        /// </summary>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stages.
        /// Typical value: 20.</param>
        /// <param name="tolerance">The fraction, in (0, 1): 0.01 for 1%.</param>
        /// <returns>The bars (0 where every written value is within the tolerance), or null
        /// where the filter does not settle within 2^20 bars or to a number (parameters that
        /// make it unstable or NaN, an average with a very long period).</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="tolerance"/> is not in
        /// (0, 1).</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        /// <exception cref="ArgumentException">No figure says how fast the filter settles: its
        /// float recursion stops short of the tolerance (the message says from which period), or
        /// a step moves its output by less than the tolerance, which is met at once.</exception>
        public static int? LaguerreFilterSettlingBars(
            float gamma, int period, double tolerance)
        {
            CheckLaguerreFilter(gamma, period);
            CheckTolerance(tolerance);
            int bars;
            try
            {
                bars = NativeMethods.LaguerreFilterSettlingBars(
                    gamma, period, tolerance);
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(
                    NativeMethods.StreamLibrary, "LaguerreFilterSettlingBars", error);
            }
            return Settling.Figure(bars, "LaguerreFilter", new object[] { gamma, period }, tolerance);
        }

        /// <summary>
        /// The gain, phase and group delay of LaguerreFilter at cycles of the given periods, from
        /// the
        /// coefficients the filter runs with (in double: the rounding of its single-precision
        /// steps is not part of it).
        /// </summary>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stages.
        /// Typical value: 20.</param>
        /// <param name="cyclePeriods">The cycles' periods in bars: 2 is the fastest cycle a
        /// series holds, <see cref="double.PositiveInfinity"/> the trend, where the delay is the
        /// filter's lag.</param>
        /// <returns>The response at each period.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="cyclePeriods"/> is
        /// null.</exception>
        /// <exception cref="ArgumentOutOfRangeException">A period is below 2 bars or
        /// NaN.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public static FrequencyResponse LaguerreFilterResponse(
            float gamma, int period, double[] cyclePeriods)
        {
            CheckLaguerreFilter(gamma, period);
            var response = new FrequencyResponse(cyclePeriods);
            if (response.Count == 0)
                return response;
            int status;
            try
            {
                status = NativeMethods.LaguerreFilterResponse(
                    gamma, period, response.Count, ref response.periods[0],
                    ref response.gains[0], ref response.phases[0], ref response.delays[0]);
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(
                    NativeMethods.StreamLibrary, "LaguerreFilterResponse", error);
            }
            if (status != 0)
                throw new InvalidOperationException(
                    "seriesfilters: the companion library refused the response: LaguerreFilter");
            return response;
        }

        /// <summary>Throws <see cref="ArgumentOutOfRangeException"/>, naming the parameter, for
        /// a parameter outside its domain in the catalogue (a factor that is NaN or infinite
        /// included): what every form, the streams and the banks check before the library is
        /// called.</summary>
        internal static void CheckLaguerreFilter(
            float gamma, int period)
        {
            Domain.Check("gamma", gamma, 0f, 1f);
            Domain.Check("period", period, 1, null);
        }

        private static void CallLaguerreFilter(
            float[] input, float gamma, int period, float[] output, NanPolicy nan)
        {
            if (input.Length == 0)
                return; // the library would read and write nothing
            bool skip = nan == NanPolicy.Skip;
            try
            {
                if (skip)
                    NativeMethods.LaguerreFilterSkipNaN(
                        ref input[0], gamma, period, input.Length, ref output[0]);
                else
                    NativeMethods.LaguerreFilter(
                        ref input[0], gamma, period, input.Length, ref output[0]);
            }
            catch (TypeLoadException error)
            {
                throw skip ? NativeLibraries.Unbound(
                                 NativeMethods.StreamLibrary, "LaguerreFilterSkipNaN", error)
                           : NativeLibraries.Unbound(
                                 NativeMethods.Library, "LaguerreFilter", error);
            }
        }

        private static void CallLaguerreFilter(
            double[] input, float gamma, int period, float[] output, NanPolicy nan)
        {
            if (input.Length == 0)
                return;
            bool skip = nan == NanPolicy.Skip;
            try
            {
                if (skip)
                    NativeMethods.LaguerreFilterSkipNaNFromDouble(
                        ref input[0], gamma, period, input.Length, ref output[0]);
                else
                    NativeMethods.LaguerreFilterFromDouble(
                        ref input[0], gamma, period, input.Length, ref output[0]);
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(NativeMethods.StreamLibrary,
                                              skip ? "LaguerreFilterSkipNaNFromDouble"
                                                   : "LaguerreFilterFromDouble",
                                              error);
            }
        }

        /// <summary>
        /// UltimateSmoother minus one Laguerre stage of itself, over its root mean square.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>). The scale is the root mean square of
        /// the first 100 intermediate values (of all of them in a shorter series). When it is zero
        /// (a constant series, for one) nothing is written and every element is NaN (0x7FC00000).
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stage.
        /// Typical value: 20.</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public static float[] LaguerreOscillator(
            float[] input, float gamma, int period)
        {
            return LaguerreOscillator(input, gamma, period, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="LaguerreOscillator(float[], float, int)"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// The scale is the root mean square of the first 100 intermediate values (of all of them
        /// in a shorter series). When it is zero (a constant series, for one) nothing is written
        /// and every element is NaN (0x7FC00000). With <see cref="NanPolicy.Skip"/>, the gaps are
        /// NaN (0x7FC00000) too,
        /// and the elements left unwritten are those of the series without its gaps.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stage.
        /// Typical value: 20.</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public static float[] LaguerreOscillator(
            float[] input, float gamma, int period, NanPolicy nan)
        {
            CheckLaguerreOscillator(gamma, period);
            NanPolicies.Check(nan);
            float[] output = NewOutput(input, Unwritten.AllWhenScaleZero, nan);
            CallLaguerreOscillator(input, gamma, period, output, nan);
            return output;
        }

        /// <summary>
        /// <see cref="LaguerreOscillator(float[], float, int)"/> into the caller's array, without
        /// allocating.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>): their elements keep what the array
        /// held. The scale is the root mean square of the first 100 intermediate values (of all of
        /// them in a shorter series). When it is zero nothing is written, and the array keeps what
        /// it held.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stage.
        /// Typical value: 20.</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer, and may be <paramref name="input"/> itself.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public static void LaguerreOscillator(
            float[] input, float gamma, int period, float[] output)
        {
            LaguerreOscillator(input, gamma, period, output, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="LaguerreOscillator(float[], float, int, float[])"/> with the given NaN
        /// policy.
        /// </summary>
        /// <remarks>
        /// The scale is the root mean square of the first 100 intermediate values (of all of them
        /// in a shorter series). When it is zero nothing is written, and the array keeps what it
        /// held. With <see cref="NanPolicy.Skip"/>, the gaps keep what the array held
        /// too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stage.
        /// Typical value: 20.</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer, and may be <paramref name="input"/> itself.</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public static void LaguerreOscillator(
            float[] input, float gamma, int period, float[] output, NanPolicy nan)
        {
            CheckLaguerreOscillator(gamma, period);
            CheckOutput(input, output);
            NanPolicies.Check(nan);
            CallLaguerreOscillator(input, gamma, period, output, nan);
        }

        /// <summary>
        /// <see cref="LaguerreOscillator(float[], float, int)"/> on a series of doubles, each
        /// rounded to the nearest float as the library reads it (it computes in single precision).
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>). The scale is the root mean square of
        /// the first 100 intermediate values (of all of them in a shorter series). When it is zero
        /// (a constant series, for one) nothing is written and every element is NaN (0x7FC00000).
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stage.
        /// Typical value: 20.</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public static float[] LaguerreOscillator(
            double[] input, float gamma, int period)
        {
            return LaguerreOscillator(input, gamma, period, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="LaguerreOscillator(double[], float, int)"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// The scale is the root mean square of the first 100 intermediate values (of all of them
        /// in a shorter series). When it is zero (a constant series, for one) nothing is written
        /// and every element is NaN (0x7FC00000). With <see cref="NanPolicy.Skip"/>, the gaps are
        /// NaN (0x7FC00000) too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stage.
        /// Typical value: 20.</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public static float[] LaguerreOscillator(
            double[] input, float gamma, int period, NanPolicy nan)
        {
            CheckLaguerreOscillator(gamma, period);
            NanPolicies.Check(nan);
            float[] output = NewOutput(input, Unwritten.AllWhenScaleZero, nan);
            CallLaguerreOscillator(input, gamma, period, output, nan);
            return output;
        }

        /// <summary>
        /// <see cref="LaguerreOscillator(double[], float, int)"/> into the caller's array, without
        /// allocating.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>): their elements keep what the array
        /// held. The scale is the root mean square of the first 100 intermediate values (of all of
        /// them in a shorter series). When it is zero nothing is written, and the array keeps what
        /// it held.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stage.
        /// Typical value: 20.</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public static void LaguerreOscillator(
            double[] input, float gamma, int period, float[] output)
        {
            LaguerreOscillator(input, gamma, period, output, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="LaguerreOscillator(double[], float, int, float[])"/> with the given NaN
        /// policy.
        /// </summary>
        /// <remarks>
        /// The scale is the root mean square of the first 100 intermediate values (of all of them
        /// in a shorter series). When it is zero nothing is written, and the array keeps what it
        /// held. With <see cref="NanPolicy.Skip"/>, the gaps keep what the array held
        /// too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stage.
        /// Typical value: 20.</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer.</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public static void LaguerreOscillator(
            double[] input, float gamma, int period, float[] output, NanPolicy nan)
        {
            CheckLaguerreOscillator(gamma, period);
            CheckOutput(input, output);
            NanPolicies.Check(nan);
            CallLaguerreOscillator(input, gamma, period, output, nan);
        }

        /// <summary>
        /// The bars that LaguerreOscillator takes to settle to within 1% (see
        /// <see cref="LaguerreOscillatorSettlingBars(float, int, double)"/>).
        /// </summary>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stage.
        /// Typical value: 20.</param>
        /// <returns>The bars, or null where the filter does not settle.</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        public static int? LaguerreOscillatorSettlingBars(
            float gamma, int period)
        {
            return LaguerreOscillatorSettlingBars(gamma, period, DefaultTolerance);
        }

        /// <summary>
        /// The bars that LaguerreOscillator takes to settle: the larger of two figures, each with
        /// <paramref name="tolerance"/> as the fraction. After a step from 100 to 110, the bars
        /// until every later value lies within tolerance of the step of the level the filter
        /// settles to; from the start of a constant series, the first bar from which every value
        /// lies within tolerance of that level. Elements before it are the warm-up, which a chart
        /// may hide.
        /// </summary>
        /// <param name="gamma">The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).</param>
        /// <param name="period">The UltimateSmoother period in bars that feeds the Laguerre stage.
        /// Typical value: 20.</param>
        /// <param name="tolerance">The fraction, in (0, 1): 0.01 for 1%.</param>
        /// <returns>The bars (0 where every written value is within the tolerance), or null
        /// where the filter does not settle within 2^20 bars or to a number (parameters that
        /// make it unstable or NaN, an average with a very long period).</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="tolerance"/> is not in
        /// (0, 1).</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is NaN or outside
        /// 0 to 1 or <paramref name="period"/> is below 1.</exception>
        /// <exception cref="ArgumentException">No figure says how fast the filter settles: its
        /// float recursion stops short of the tolerance (the message says from which period), or
        /// a step moves its output by less than the tolerance, which is met at once.</exception>
        public static int? LaguerreOscillatorSettlingBars(
            float gamma, int period, double tolerance)
        {
            CheckLaguerreOscillator(gamma, period);
            CheckTolerance(tolerance);
            int bars;
            try
            {
                bars = NativeMethods.LaguerreOscillatorSettlingBars(
                    gamma, period, tolerance);
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(
                    NativeMethods.StreamLibrary, "LaguerreOscillatorSettlingBars", error);
            }
            return Settling.Figure(bars, "LaguerreOscillator", new object[] { gamma, period }, tolerance);
        }

        /// <summary>Throws <see cref="ArgumentOutOfRangeException"/>, naming the parameter, for
        /// a parameter outside its domain in the catalogue (a factor that is NaN or infinite
        /// included): what every form, the streams and the banks check before the library is
        /// called.</summary>
        internal static void CheckLaguerreOscillator(
            float gamma, int period)
        {
            Domain.Check("gamma", gamma, 0f, 1f);
            Domain.Check("period", period, 1, null);
        }

        private static void CallLaguerreOscillator(
            float[] input, float gamma, int period, float[] output, NanPolicy nan)
        {
            if (input.Length == 0)
                return; // the library would read and write nothing
            bool skip = nan == NanPolicy.Skip;
            try
            {
                if (skip)
                    NativeMethods.LaguerreOscillatorSkipNaN(
                        ref input[0], gamma, period, input.Length, ref output[0]);
                else
                    NativeMethods.LaguerreOscillator(
                        ref input[0], gamma, period, input.Length, ref output[0]);
            }
            catch (TypeLoadException error)
            {
                throw skip ? NativeLibraries.Unbound(
                                 NativeMethods.StreamLibrary, "LaguerreOscillatorSkipNaN", error)
                           : NativeLibraries.Unbound(
                                 NativeMethods.Library, "LaguerreOscillator", error);
            }
        }

        private static void CallLaguerreOscillator(
            double[] input, float gamma, int period, float[] output, NanPolicy nan)
        {
            if (input.Length == 0)
                return;
            bool skip = nan == NanPolicy.Skip;
            try
            {
                if (skip)
                    NativeMethods.LaguerreOscillatorSkipNaNFromDouble(
                        ref input[0], gamma, period, input.Length, ref output[0]);
                else
                    NativeMethods.LaguerreOscillatorFromDouble(
                        ref input[0], gamma, period, input.Length, ref output[0]);
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(NativeMethods.StreamLibrary,
                                              skip ? "LaguerreOscillatorSkipNaNFromDouble"
                                                   : "LaguerreOscillatorFromDouble",
                                              error);
            }
        }

        /// <summary>
        /// Adaptive exponential average whose period, minPeriod plus beta times the size of the
        /// smoothed change, grows as the series moves.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>). Element 0 is not written: it is NaN
        /// (0x7FC00000) in the returned array.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="minPeriod">The smallest smoothing period in bars, when the series is still.
        /// Typical value: 10.</param>
        /// <param name="beta">How fast the period grows with the smoothed change (typically 0 to
        /// 1).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="minPeriod"/> is below 0 or
        /// <paramref name="beta"/> is NaN, infinite or below 0.</exception>
        public static float[] OneEuroFilter(
            float[] input, int minPeriod, float beta)
        {
            return OneEuroFilter(input, minPeriod, beta, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="OneEuroFilter(float[], int, float)"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Element 0 is not written: it is NaN (0x7FC00000) in the returned array. With <see
        /// cref="NanPolicy.Skip"/>, the gaps are NaN (0x7FC00000) too,
        /// and the elements left unwritten are those of the series without its gaps.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="minPeriod">The smallest smoothing period in bars, when the series is still.
        /// Typical value: 10.</param>
        /// <param name="beta">How fast the period grows with the smoothed change (typically 0 to
        /// 1).</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="minPeriod"/> is below 0 or
        /// <paramref name="beta"/> is NaN, infinite or below 0.</exception>
        public static float[] OneEuroFilter(
            float[] input, int minPeriod, float beta, NanPolicy nan)
        {
            CheckOneEuroFilter(minPeriod, beta);
            NanPolicies.Check(nan);
            float[] output = NewOutput(input, Unwritten.First, nan);
            CallOneEuroFilter(input, minPeriod, beta, output, nan);
            return output;
        }

        /// <summary>
        /// <see cref="OneEuroFilter(float[], int, float)"/> into the caller's array, without
        /// allocating.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>): their elements keep what the array
        /// held. Element 0 is not written: it keeps what the array held (in place: the first bar).
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="minPeriod">The smallest smoothing period in bars, when the series is still.
        /// Typical value: 10.</param>
        /// <param name="beta">How fast the period grows with the smoothed change (typically 0 to
        /// 1).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer, and may be <paramref name="input"/> itself.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="minPeriod"/> is below 0 or
        /// <paramref name="beta"/> is NaN, infinite or below 0.</exception>
        public static void OneEuroFilter(
            float[] input, int minPeriod, float beta, float[] output)
        {
            OneEuroFilter(input, minPeriod, beta, output, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="OneEuroFilter(float[], int, float, float[])"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Element 0 is not written: it keeps what the array held (in place: the first bar). With
        /// <see cref="NanPolicy.Skip"/>, the gaps keep what the array held
        /// too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="minPeriod">The smallest smoothing period in bars, when the series is still.
        /// Typical value: 10.</param>
        /// <param name="beta">How fast the period grows with the smoothed change (typically 0 to
        /// 1).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer, and may be <paramref name="input"/> itself.</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="minPeriod"/> is below 0 or
        /// <paramref name="beta"/> is NaN, infinite or below 0.</exception>
        public static void OneEuroFilter(
            float[] input, int minPeriod, float beta, float[] output, NanPolicy nan)
        {
            CheckOneEuroFilter(minPeriod, beta);
            CheckOutput(input, output);
            NanPolicies.Check(nan);
            CallOneEuroFilter(input, minPeriod, beta, output, nan);
        }

        /// <summary>
        /// <see cref="OneEuroFilter(float[], int, float)"/> on a series of doubles, each rounded to
        /// the nearest float as the library reads it (it computes in single precision).
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>). Element 0 is not written: it is NaN
        /// (0x7FC00000) in the returned array.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="minPeriod">The smallest smoothing period in bars, when the series is still.
        /// Typical value: 10.</param>
        /// <param name="beta">How fast the period grows with the smoothed change (typically 0 to
        /// 1).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="minPeriod"/> is below 0 or
        /// <paramref name="beta"/> is NaN, infinite or below 0.</exception>
        public static float[] OneEuroFilter(
            double[] input, int minPeriod, float beta)
        {
            return OneEuroFilter(input, minPeriod, beta, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="OneEuroFilter(double[], int, float)"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Element 0 is not written: it is NaN (0x7FC00000) in the returned array. With <see
        /// cref="NanPolicy.Skip"/>, the gaps are NaN (0x7FC00000) too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="minPeriod">The smallest smoothing period in bars, when the series is still.
        /// Typical value: 10.</param>
        /// <param name="beta">How fast the period grows with the smoothed change (typically 0 to
        /// 1).</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="minPeriod"/> is below 0 or
        /// <paramref name="beta"/> is NaN, infinite or below 0.</exception>
        public static float[] OneEuroFilter(
            double[] input, int minPeriod, float beta, NanPolicy nan)
        {
            CheckOneEuroFilter(minPeriod, beta);
            NanPolicies.Check(nan);
            float[] output = NewOutput(input, Unwritten.First, nan);
            CallOneEuroFilter(input, minPeriod, beta, output, nan);
            return output;
        }

        /// <summary>
        /// <see cref="OneEuroFilter(double[], int, float)"/> into the caller's array, without
        /// allocating.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>): their elements keep what the array
        /// held. Element 0 is not written: it keeps what the array held (in place: the first bar).
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="minPeriod">The smallest smoothing period in bars, when the series is still.
        /// Typical value: 10.</param>
        /// <param name="beta">How fast the period grows with the smoothed change (typically 0 to
        /// 1).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="minPeriod"/> is below 0 or
        /// <paramref name="beta"/> is NaN, infinite or below 0.</exception>
        public static void OneEuroFilter(
            double[] input, int minPeriod, float beta, float[] output)
        {
            OneEuroFilter(input, minPeriod, beta, output, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="OneEuroFilter(double[], int, float, float[])"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Element 0 is not written: it keeps what the array held (in place: the first bar). With
        /// <see cref="NanPolicy.Skip"/>, the gaps keep what the array held
        /// too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="minPeriod">The smallest smoothing period in bars, when the series is still.
        /// Typical value: 10.</param>
        /// <param name="beta">How fast the period grows with the smoothed change (typically 0 to
        /// 1).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer.</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="minPeriod"/> is below 0 or
        /// <paramref name="beta"/> is NaN, infinite or below 0.</exception>
        public static void OneEuroFilter(
            double[] input, int minPeriod, float beta, float[] output, NanPolicy nan)
        {
            CheckOneEuroFilter(minPeriod, beta);
            CheckOutput(input, output);
            NanPolicies.Check(nan);
            CallOneEuroFilter(input, minPeriod, beta, output, nan);
        }

        /// <summary>
        /// The bars that OneEuroFilter takes to settle to within 1% (see
        /// <see cref="OneEuroFilterSettlingBars(int, float, double)"/>).
        /// </summary>
        /// <param name="minPeriod">The smallest smoothing period in bars, when the series is still.
        /// Typical value: 10.</param>
        /// <param name="beta">How fast the period grows with the smoothed change (typically 0 to
        /// 1).</param>
        /// <returns>The bars, or null where the filter does not settle.</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="minPeriod"/> is below 0 or
        /// <paramref name="beta"/> is NaN, infinite or below 0.</exception>
        public static int? OneEuroFilterSettlingBars(
            int minPeriod, float beta)
        {
            return OneEuroFilterSettlingBars(minPeriod, beta, DefaultTolerance);
        }

        /// <summary>
        /// The bars that OneEuroFilter takes to settle: the larger of two figures, each with
        /// <paramref name="tolerance"/> as the fraction. After a step from 100 to 110, the bars
        /// until every later value lies within tolerance of the step of the level the filter
        /// settles to; from the start of a constant series, the first bar from which every value
        /// lies within tolerance of that level. Elements before it are the warm-up, which a chart
        /// may hide.
        /// </summary>
        /// <param name="minPeriod">The smallest smoothing period in bars, when the series is still.
        /// Typical value: 10.</param>
        /// <param name="beta">How fast the period grows with the smoothed change (typically 0 to
        /// 1).</param>
        /// <param name="tolerance">The fraction, in (0, 1): 0.01 for 1%.</param>
        /// <returns>The bars (0 where every written value is within the tolerance), or null
        /// where the filter does not settle within 2^20 bars or to a number (parameters that
        /// make it unstable or NaN, an average with a very long period).</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="tolerance"/> is not in
        /// (0, 1).</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="minPeriod"/> is below 0 or
        /// <paramref name="beta"/> is NaN, infinite or below 0.</exception>
        /// <exception cref="ArgumentException">No figure says how fast the filter settles: its
        /// float recursion stops short of the tolerance (the message says from which period), or
        /// a step moves its output by less than the tolerance, which is met at once.</exception>
        public static int? OneEuroFilterSettlingBars(
            int minPeriod, float beta, double tolerance)
        {
            CheckOneEuroFilter(minPeriod, beta);
            CheckTolerance(tolerance);
            int bars;
            try
            {
                bars = NativeMethods.OneEuroFilterSettlingBars(
                    minPeriod, beta, tolerance);
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(
                    NativeMethods.StreamLibrary, "OneEuroFilterSettlingBars", error);
            }
            return Settling.Figure(bars, "OneEuroFilter", new object[] { minPeriod, beta }, tolerance);
        }

        /// <summary>Throws <see cref="ArgumentOutOfRangeException"/>, naming the parameter, for
        /// a parameter outside its domain in the catalogue (a factor that is NaN or infinite
        /// included): what every form, the streams and the banks check before the library is
        /// called.</summary>
        internal static void CheckOneEuroFilter(
            int minPeriod, float beta)
        {
            Domain.Check("minPeriod", minPeriod, 0, null);
            Domain.Check("beta", beta, 0f, null);
        }

        private static void CallOneEuroFilter(
            float[] input, int minPeriod, float beta, float[] output, NanPolicy nan)
        {
            if (input.Length == 0)
                return; // the library would read and write nothing
            bool skip = nan == NanPolicy.Skip;
            try
            {
                if (skip)
                    NativeMethods.OneEuroFilterSkipNaN(
                        ref input[0], minPeriod, beta, input.Length, ref output[0]);
                else
                    NativeMethods.OneEuroFilter(
                        ref input[0], minPeriod, beta, input.Length, ref output[0]);
            }
            catch (TypeLoadException error)
            {
                throw skip ? NativeLibraries.Unbound(
                                 NativeMethods.StreamLibrary, "OneEuroFilterSkipNaN", error)
                           : NativeLibraries.Unbound(
                                 NativeMethods.Library, "OneEuroFilter", error);
            }
        }

        private static void CallOneEuroFilter(
            double[] input, int minPeriod, float beta, float[] output, NanPolicy nan)
        {
            if (input.Length == 0)
                return;
            bool skip = nan == NanPolicy.Skip;
            try
            {
                if (skip)
                    NativeMethods.OneEuroFilterSkipNaNFromDouble(
                        ref input[0], minPeriod, beta, input.Length, ref output[0]);
                else
                    NativeMethods.OneEuroFilterFromDouble(
                        ref input[0], minPeriod, beta, input.Length, ref output[0]);
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(NativeMethods.StreamLibrary,
                                              skip ? "OneEuroFilterSkipNaNFromDouble"
                                                   : "OneEuroFilterFromDouble",
                                              error);
            }
        }

        /// <summary>
        /// Two-pole low-pass filter; elements 0 and 1 are copies of the input.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>). Every element is written.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static float[] SuperSmoother(
            float[] input, int period)
        {
            return SuperSmoother(input, period, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="SuperSmoother(float[], int)"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Every element is written. With <see cref="NanPolicy.Skip"/>, the gaps are NaN
        /// (0x7FC00000) too,
        /// and the elements left unwritten are those of the series without its gaps.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static float[] SuperSmoother(
            float[] input, int period, NanPolicy nan)
        {
            CheckSuperSmoother(period);
            NanPolicies.Check(nan);
            float[] output = NewOutput(input, Unwritten.None, nan);
            CallSuperSmoother(input, period, output, nan);
            return output;
        }

        /// <summary>
        /// <see cref="SuperSmoother(float[], int)"/> into the caller's array, without allocating.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>): their elements keep what the array
        /// held. Every element of the series' length is written.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer, and may be <paramref name="input"/> itself.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static void SuperSmoother(
            float[] input, int period, float[] output)
        {
            SuperSmoother(input, period, output, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="SuperSmoother(float[], int, float[])"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Every element of the series' length is written. With <see cref="NanPolicy.Skip"/>, the
        /// gaps keep what the array held
        /// too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer, and may be <paramref name="input"/> itself.</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static void SuperSmoother(
            float[] input, int period, float[] output, NanPolicy nan)
        {
            CheckSuperSmoother(period);
            CheckOutput(input, output);
            NanPolicies.Check(nan);
            CallSuperSmoother(input, period, output, nan);
        }

        /// <summary>
        /// <see cref="SuperSmoother(float[], int)"/> on a series of doubles, each rounded to the
        /// nearest float as the library reads it (it computes in single precision).
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>). Every element is written.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static float[] SuperSmoother(
            double[] input, int period)
        {
            return SuperSmoother(input, period, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="SuperSmoother(double[], int)"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Every element is written. With <see cref="NanPolicy.Skip"/>, the gaps are NaN
        /// (0x7FC00000) too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static float[] SuperSmoother(
            double[] input, int period, NanPolicy nan)
        {
            CheckSuperSmoother(period);
            NanPolicies.Check(nan);
            float[] output = NewOutput(input, Unwritten.None, nan);
            CallSuperSmoother(input, period, output, nan);
            return output;
        }

        /// <summary>
        /// <see cref="SuperSmoother(double[], int)"/> into the caller's array, without allocating.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>): their elements keep what the array
        /// held. Every element of the series' length is written.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static void SuperSmoother(
            double[] input, int period, float[] output)
        {
            SuperSmoother(input, period, output, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="SuperSmoother(double[], int, float[])"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Every element of the series' length is written. With <see cref="NanPolicy.Skip"/>, the
        /// gaps keep what the array held
        /// too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer.</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static void SuperSmoother(
            double[] input, int period, float[] output, NanPolicy nan)
        {
            CheckSuperSmoother(period);
            CheckOutput(input, output);
            NanPolicies.Check(nan);
            CallSuperSmoother(input, period, output, nan);
        }

        /// <summary>
        /// The bars that SuperSmoother takes to settle to within 1% (see
        /// <see cref="SuperSmootherSettlingBars(int, double)"/>).
        /// </summary>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <returns>The bars, or null where the filter does not settle.</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static int? SuperSmootherSettlingBars(
            int period)
        {
            return SuperSmootherSettlingBars(period, DefaultTolerance);
        }

        /// <summary>
        /// The bars that SuperSmoother takes to settle: the larger of two figures, each with
        /// <paramref name="tolerance"/> as the fraction. After a step from 100 to 110, the bars
        /// until every later value lies within tolerance of the step of the level the filter
        /// settles to; from the start of a constant series, the first bar from which every value
        /// lies within tolerance of that level. Elements before it are the warm-up, which a chart
        /// may hide.
        /// </summary>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="tolerance">The fraction, in (0, 1): 0.01 for 1%.</param>
        /// <returns>The bars (0 where every written value is within the tolerance), or null
        /// where the filter does not settle within 2^20 bars or to a number (parameters that
        /// make it unstable or NaN, an average with a very long period).</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="tolerance"/> is not in
        /// (0, 1).</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        /// <exception cref="ArgumentException">No figure says how fast the filter settles: its
        /// float recursion stops short of the tolerance (the message says from which period), or
        /// a step moves its output by less than the tolerance, which is met at once.</exception>
        public static int? SuperSmootherSettlingBars(
            int period, double tolerance)
        {
            CheckSuperSmoother(period);
            CheckTolerance(tolerance);
            int bars;
            try
            {
                bars = NativeMethods.SuperSmootherSettlingBars(
                    period, tolerance);
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(
                    NativeMethods.StreamLibrary, "SuperSmootherSettlingBars", error);
            }
            return Settling.Figure(bars, "SuperSmoother", new object[] { period }, tolerance);
        }

        /// <summary>
        /// The gain, phase and group delay of SuperSmoother at cycles of the given periods, from
        /// the
        /// coefficients the filter runs with (in double: the rounding of its single-precision
        /// steps is not part of it).
        /// </summary>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="cyclePeriods">The cycles' periods in bars: 2 is the fastest cycle a
        /// series holds, <see cref="double.PositiveInfinity"/> the trend, where the delay is the
        /// filter's lag.</param>
        /// <returns>The response at each period.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="cyclePeriods"/> is
        /// null.</exception>
        /// <exception cref="ArgumentOutOfRangeException">A period is below 2 bars or
        /// NaN.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static FrequencyResponse SuperSmootherResponse(
            int period, double[] cyclePeriods)
        {
            CheckSuperSmoother(period);
            var response = new FrequencyResponse(cyclePeriods);
            if (response.Count == 0)
                return response;
            int status;
            try
            {
                status = NativeMethods.SuperSmootherResponse(
                    period, response.Count, ref response.periods[0],
                    ref response.gains[0], ref response.phases[0], ref response.delays[0]);
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(
                    NativeMethods.StreamLibrary, "SuperSmootherResponse", error);
            }
            if (status != 0)
                throw new InvalidOperationException(
                    "seriesfilters: the companion library refused the response: SuperSmoother");
            return response;
        }

        /// <summary>Throws <see cref="ArgumentOutOfRangeException"/>, naming the parameter, for
        /// a parameter outside its domain in the catalogue (a factor that is NaN or infinite
        /// included): what every form, the streams and the banks check before the library is
        /// called.</summary>
        internal static void CheckSuperSmoother(
            int period)
        {
            Domain.Check("period", period, 1, null);
        }

        private static void CallSuperSmoother(
            float[] input, int period, float[] output, NanPolicy nan)
        {
            if (input.Length == 0)
                return; // the library would read and write nothing
            bool skip = nan == NanPolicy.Skip;
            try
            {
                if (skip)
                    NativeMethods.SuperSmootherSkipNaN(
                        ref input[0], period, input.Length, ref output[0]);
                else
                    NativeMethods.SuperSmoother(
                        ref input[0], period, input.Length, ref output[0]);
            }
            catch (TypeLoadException error)
            {
                throw skip ? NativeLibraries.Unbound(
                                 NativeMethods.StreamLibrary, "SuperSmootherSkipNaN", error)
                           : NativeLibraries.Unbound(
                                 NativeMethods.Library, "SuperSmoother", error);
            }
        }

        private static void CallSuperSmoother(
            double[] input, int period, float[] output, NanPolicy nan)
        {
            if (input.Length == 0)
                return;
            bool skip = nan == NanPolicy.Skip;
            try
            {
                if (skip)
                    NativeMethods.SuperSmootherSkipNaNFromDouble(
                        ref input[0], period, input.Length, ref output[0]);
                else
                    NativeMethods.SuperSmootherFromDouble(
                        ref input[0], period, input.Length, ref output[0]);
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(NativeMethods.StreamLibrary,
                                              skip ? "SuperSmootherSkipNaNFromDouble"
                                                   : "SuperSmootherFromDouble",
                                              error);
            }
        }

        /// <summary>
        /// Two-pole low-lag smoother; elements 0 to 3 are copies of the input.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>). Every element is written.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static float[] UltimateSmoother(
            float[] input, int period)
        {
            return UltimateSmoother(input, period, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="UltimateSmoother(float[], int)"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Every element is written. With <see cref="NanPolicy.Skip"/>, the gaps are NaN
        /// (0x7FC00000) too,
        /// and the elements left unwritten are those of the series without its gaps.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static float[] UltimateSmoother(
            float[] input, int period, NanPolicy nan)
        {
            CheckUltimateSmoother(period);
            NanPolicies.Check(nan);
            float[] output = NewOutput(input, Unwritten.None, nan);
            CallUltimateSmoother(input, period, output, nan);
            return output;
        }

        /// <summary>
        /// <see cref="UltimateSmoother(float[], int)"/> into the caller's array, without
        /// allocating.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>): their elements keep what the array
        /// held. Every element of the series' length is written.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer, and may be <paramref name="input"/> itself.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static void UltimateSmoother(
            float[] input, int period, float[] output)
        {
            UltimateSmoother(input, period, output, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="UltimateSmoother(float[], int, float[])"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Every element of the series' length is written. With <see cref="NanPolicy.Skip"/>, the
        /// gaps keep what the array held
        /// too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer, and may be <paramref name="input"/> itself.</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static void UltimateSmoother(
            float[] input, int period, float[] output, NanPolicy nan)
        {
            CheckUltimateSmoother(period);
            CheckOutput(input, output);
            NanPolicies.Check(nan);
            CallUltimateSmoother(input, period, output, nan);
        }

        /// <summary>
        /// <see cref="UltimateSmoother(float[], int)"/> on a series of doubles, each rounded to the
        /// nearest float as the library reads it (it computes in single precision).
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>). Every element is written.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static float[] UltimateSmoother(
            double[] input, int period)
        {
            return UltimateSmoother(input, period, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="UltimateSmoother(double[], int)"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Every element is written. With <see cref="NanPolicy.Skip"/>, the gaps are NaN
        /// (0x7FC00000) too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <returns>The result, as long as the input.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="input"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static float[] UltimateSmoother(
            double[] input, int period, NanPolicy nan)
        {
            CheckUltimateSmoother(period);
            NanPolicies.Check(nan);
            float[] output = NewOutput(input, Unwritten.None, nan);
            CallUltimateSmoother(input, period, output, nan);
            return output;
        }

        /// <summary>
        /// <see cref="UltimateSmoother(double[], int)"/> into the caller's array, without
        /// allocating.
        /// </summary>
        /// <remarks>
        /// NaN bars are gaps (<see cref="NanPolicy.Skip"/>): their elements keep what the array
        /// held. Every element of the series' length is written.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer.</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static void UltimateSmoother(
            double[] input, int period, float[] output)
        {
            UltimateSmoother(input, period, output, NanPolicy.Skip);
        }

        /// <summary>
        /// <see cref="UltimateSmoother(double[], int, float[])"/> with the given NaN policy.
        /// </summary>
        /// <remarks>
        /// Every element of the series' length is written. With <see cref="NanPolicy.Skip"/>, the
        /// gaps keep what the array held
        /// too.
        /// </remarks>
        /// <param name="input">The series, element 0 the earliest bar.</param>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="output">Receives the result in its first <c>input.Length</c> elements;
        /// may be longer.</param>
        /// <param name="nan">What a NaN bar does: <see cref="NanPolicy.Skip"/> (a gap) or
        /// <see cref="NanPolicy.Propagate"/> (the library's raw behaviour).</param>
        /// <exception cref="ArgumentNullException">An array is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="output"/> is shorter than
        /// <paramref name="input"/>.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="nan"/> is not a
        /// policy.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static void UltimateSmoother(
            double[] input, int period, float[] output, NanPolicy nan)
        {
            CheckUltimateSmoother(period);
            CheckOutput(input, output);
            NanPolicies.Check(nan);
            CallUltimateSmoother(input, period, output, nan);
        }

        /// <summary>
        /// The bars that UltimateSmoother takes to settle to within 1% (see
        /// <see cref="UltimateSmootherSettlingBars(int, double)"/>).
        /// </summary>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <returns>The bars, or null where the filter does not settle.</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static int? UltimateSmootherSettlingBars(
            int period)
        {
            return UltimateSmootherSettlingBars(period, DefaultTolerance);
        }

        /// <summary>
        /// The bars that UltimateSmoother takes to settle: the larger of two figures, each with
        /// <paramref name="tolerance"/> as the fraction. After a step from 100 to 110, the bars
        /// until every later value lies within tolerance of the step of the level the filter
        /// settles to; from the start of a constant series, the first bar from which every value
        /// lies within tolerance of that level. Elements before it are the warm-up, which a chart
        /// may hide.
        /// </summary>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="tolerance">The fraction, in (0, 1): 0.01 for 1%.</param>
        /// <returns>The bars (0 where every written value is within the tolerance), or null
        /// where the filter does not settle within 2^20 bars or to a number (parameters that
        /// make it unstable or NaN, an average with a very long period).</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="tolerance"/> is not in
        /// (0, 1).</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        /// <exception cref="ArgumentException">No figure says how fast the filter settles: its
        /// float recursion stops short of the tolerance (the message says from which period), or
        /// a step moves its output by less than the tolerance, which is met at once.</exception>
        public static int? UltimateSmootherSettlingBars(
            int period, double tolerance)
        {
            CheckUltimateSmoother(period);
            CheckTolerance(tolerance);
            int bars;
            try
            {
                bars = NativeMethods.UltimateSmootherSettlingBars(
                    period, tolerance);
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(
                    NativeMethods.StreamLibrary, "UltimateSmootherSettlingBars", error);
            }
            return Settling.Figure(bars, "UltimateSmoother", new object[] { period }, tolerance);
        }

        /// <summary>
        /// The gain, phase and group delay of UltimateSmoother at cycles of the given periods, from
        /// the
        /// coefficients the filter runs with (in double: the rounding of its single-precision
        /// steps is not part of it).
        /// </summary>
        /// <param name="period">The cutoff period in bars (typically 10 to 50).</param>
        /// <param name="cyclePeriods">The cycles' periods in bars: 2 is the fastest cycle a
        /// series holds, <see cref="double.PositiveInfinity"/> the trend, where the delay is the
        /// filter's lag.</param>
        /// <returns>The response at each period.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="cyclePeriods"/> is
        /// null.</exception>
        /// <exception cref="ArgumentOutOfRangeException">A period is below 2 bars or
        /// NaN.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="period"/> is below
        /// 1.</exception>
        public static FrequencyResponse UltimateSmootherResponse(
            int period, double[] cyclePeriods)
        {
            CheckUltimateSmoother(period);
            var response = new FrequencyResponse(cyclePeriods);
            if (response.Count == 0)
                return response;
            int status;
            try
            {
                status = NativeMethods.UltimateSmootherResponse(
                    period, response.Count, ref response.periods[0],
                    ref response.gains[0], ref response.phases[0], ref response.delays[0]);
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(
                    NativeMethods.StreamLibrary, "UltimateSmootherResponse", error);
            }
            if (status != 0)
                throw new InvalidOperationException(
                    "seriesfilters: the companion library refused the response: UltimateSmoother");
            return response;
        }

        /// <summary>Throws <see cref="ArgumentOutOfRangeException"/>, naming the parameter, for
        /// a parameter outside its domain in the catalogue (a factor that is NaN or infinite
        /// included): what every form, the streams and the banks check before the library is
        /// called.</summary>
        internal static void CheckUltimateSmoother(
            int period)
        {
            Domain.Check("period", period, 1, null);
        }

        private static void CallUltimateSmoother(
            float[] input, int period, float[] output, NanPolicy nan)
        {
            if (input.Length == 0)
                return; // the library would read and write nothing
            bool skip = nan == NanPolicy.Skip;
            try
            {
                if (skip)
                    NativeMethods.UltimateSmootherSkipNaN(
                        ref input[0], period, input.Length, ref output[0]);
                else
                    NativeMethods.UltimateSmoother(
                        ref input[0], period, input.Length, ref output[0]);
            }
            catch (TypeLoadException error)
            {
                throw skip ? NativeLibraries.Unbound(
                                 NativeMethods.StreamLibrary, "UltimateSmootherSkipNaN", error)
                           : NativeLibraries.Unbound(
                                 NativeMethods.Library, "UltimateSmoother", error);
            }
        }

        private static void CallUltimateSmoother(
            double[] input, int period, float[] output, NanPolicy nan)
        {
            if (input.Length == 0)
                return;
            bool skip = nan == NanPolicy.Skip;
            try
            {
                if (skip)
                    NativeMethods.UltimateSmootherSkipNaNFromDouble(
                        ref input[0], period, input.Length, ref output[0]);
                else
                    NativeMethods.UltimateSmootherFromDouble(
                        ref input[0], period, input.Length, ref output[0]);
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(NativeMethods.StreamLibrary,
                                              skip ? "UltimateSmootherSkipNaNFromDouble"
                                                   : "UltimateSmootherFromDouble",
                                              error);
            }
        }

    }
}
