// The C functions of seriesfilters (the exports) and seriesfilters_ext (the streams): here what
// every export shares, and in the generated NativeMethods.g.cs the imports of each.
//
// Every import declares CallingConvention.Cdecl: the library uses the caller-cleans-up convention,
// and on 32-bit x86 an import without it defaults to stdcall, which leaves the arguments on the
// stack after every call. The names are exact: no A/W suffix is looked for.
//
// A series and a stream's state go as a reference to their element 0 (ref input[0]): floats and
// uints are blittable, so the marshaller pins the array for the length of the call and passes the
// element's address, copying nothing. The library reads and writes the managed array itself, the
// elements it leaves unwritten keep the caller's values, and a stream's state block cannot move
// while a call works on it. (Arrays as such would be marshalled at several times the cost: under
// Mono an [In, Out] float[] costs about 120 ns a call.) An empty array has no element 0, and the
// library would do nothing with it: the callers do not call it then.
using System.Runtime.InteropServices;
using System.Security;

namespace SeriesFilters
{
    [SuppressUnmanagedCodeSecurity]
    internal static partial class NativeMethods
    {
        /// <summary>The library of the exports: seriesfilters.dll, libseriesfilters.so.</summary>
        internal const string Library = "seriesfilters";

        /// <summary>The companion library of the streams: seriesfilters_ext.dll,
        /// libseriesfilters_ext.so.</summary>
        internal const string StreamLibrary = "seriesfilters_ext";

        /// <summary>The size of a stream's state block, in 32-bit words (256 bytes).</summary>
        internal const int StreamWords = 64;

        internal const int Written = 1;
        internal const int Unwritten = 0;
        internal const int BadState = -1;

        // ---- The stream calls, the same for every export ----

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterStreamUpdate",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SeriesFilterStreamUpdate(ref uint stream, float x, out float y);

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterStreamPeek",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SeriesFilterStreamPeek(ref uint stream, float x, out float y);

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterStreamUpdateMany",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SeriesFilterStreamUpdateMany(ref uint stream, ref float input,
                                                                int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterStreamBars",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern long SeriesFilterStreamBars(ref uint stream);
    }
}
