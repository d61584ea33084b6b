// The C functions of seriesfilters (the eight exports) and seriesfilters_ext (the streams).
//
// Every import declares CallingConvention.Cdecl: the library uses the caller-cleans-up convention,
// and on 32-bit x86 an import without it defaults to stdcall, which leaves the arguments on the
// stack after every call. The names are exact: no A/W suffix is looked for.
//
// Arrays of floats and uints are blittable: the marshaller pins them for the length of the call and
// passes the address of element 0, so the library reads and writes the managed array itself, and a
// stream's state block cannot move while a call works on it. Outputs are [In, Out], so that the
// elements the library leaves unwritten keep the caller's values under any marshaller.
using System.Runtime.InteropServices;
using System.Security;

namespace SeriesFilters
{
    [SuppressUnmanagedCodeSecurity]
    internal static class NativeMethods
    {
        /// <summary>The library of the eight exports: seriesfilters.dll,
        /// libseriesfilters.so.</summary>
        internal const string Library = "seriesfilters";

        /// <summary>The companion library of the streams: seriesfilters_ext.dll,
        /// libseriesfilters_ext.so.</summary>
        internal const string StreamLibrary = "seriesfilters_ext";

        /// <summary>The size of a stream's state block, in 32-bit words (256 bytes).</summary>
        internal const int StreamWords = 64;

        internal const int Written = 1;
        internal const int Unwritten = 0;
        internal const int BadState = -1;

        // ---- The exports: input, parameters, count, output ----

        [DllImport(Library, EntryPoint = "BandPass", CallingConvention = CallingConvention.Cdecl,
                   ExactSpelling = true)]
        internal static extern void BandPass([In] float[] input, int hpPeriod, int lpPeriod,
                                             int count, [In, Out] float[] output);

        [DllImport(Library, EntryPoint = "CyberneticOscillator",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void CyberneticOscillator([In] float[] input, int hpPeriod,
                                                         int lpPeriod, int count,
                                                         [In, Out] float[] output);

        [DllImport(Library, EntryPoint = "HighPass", CallingConvention = CallingConvention.Cdecl,
                   ExactSpelling = true)]
        internal static extern void HighPass([In] float[] input, int period, int count,
                                             [In, Out] float[] output);

        [DllImport(Library, EntryPoint = "LaguerreFilter",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void LaguerreFilter([In] float[] input, float gamma, int period,
                                                   int count, [In, Out] float[] output);

        [DllImport(Library, EntryPoint = "LaguerreOscillator",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void LaguerreOscillator([In] float[] input, float gamma, int period,
                                                       int count, [In, Out] float[] output);

        [DllImport(Library, EntryPoint = "OneEuroFilter",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void OneEuroFilter([In] float[] input, int minPeriod, float beta,
                                                  int count, [In, Out] float[] output);

        [DllImport(Library, EntryPoint = "SuperSmoother",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void SuperSmoother([In] float[] input, int period, int count,
                                                  [In, Out] float[] output);

        [DllImport(Library, EntryPoint = "UltimateSmoother",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void UltimateSmoother([In] float[] input, int period, int count,
                                                     [In, Out] float[] output);

        // ---- The stream initialisers: the state, then the export's parameters ----

        [DllImport(StreamLibrary, EntryPoint = "BandPassStreamInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int BandPassStreamInit([In, Out] uint[] stream, int hpPeriod,
                                                      int lpPeriod);

        [DllImport(StreamLibrary, EntryPoint = "CyberneticOscillatorStreamInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int CyberneticOscillatorStreamInit([In, Out] uint[] stream,
                                                                  int hpPeriod, int lpPeriod);

        [DllImport(StreamLibrary, EntryPoint = "HighPassStreamInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int HighPassStreamInit([In, Out] uint[] stream, int period);

        [DllImport(StreamLibrary, EntryPoint = "LaguerreFilterStreamInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int LaguerreFilterStreamInit([In, Out] uint[] stream, float gamma,
                                                            int period);

        [DllImport(StreamLibrary, EntryPoint = "LaguerreOscillatorStreamInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int LaguerreOscillatorStreamInit([In, Out] uint[] stream,
                                                                float gamma, int period);

        [DllImport(StreamLibrary, EntryPoint = "OneEuroFilterStreamInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int OneEuroFilterStreamInit([In, Out] uint[] stream, int minPeriod,
                                                           float beta);

        [DllImport(StreamLibrary, EntryPoint = "SuperSmootherStreamInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SuperSmootherStreamInit([In, Out] uint[] stream, int period);

        [DllImport(StreamLibrary, EntryPoint = "UltimateSmootherStreamInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int UltimateSmootherStreamInit([In, Out] uint[] stream, int period);

        // ---- The stream calls ----

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterStreamUpdate",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SeriesFilterStreamUpdate([In, Out] uint[] stream, float x,
                                                            out float y);

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterStreamPeek",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SeriesFilterStreamPeek([In] uint[] stream, float x, out float y);

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterStreamUpdateMany",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SeriesFilterStreamUpdateMany([In, Out] uint[] stream,
                                                                [In] float[] input, int count,
                                                                [In, Out] float[] output);

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterStreamBars",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern long SeriesFilterStreamBars([In] uint[] stream);
    }
}
