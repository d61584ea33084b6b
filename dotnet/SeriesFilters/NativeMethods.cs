// The C functions of seriesfilters (the exports) and seriesfilters_ext (streams, banks, gaps,
// settling and response): here what every export shares; in Generated/NativeMethods.g.cs the
// imports of each, and in Generated/Constants.g.cs the headers' constants (sizes, statuses, NaN
// policies).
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
//
// A bank is unmanaged memory (FilterBank), passed as its aligned address. Optional C arrays (a
// bank's present mask) have a second import that passes IntPtr.Zero for them. The status texts
// are static C strings: they come back as IntPtr, since a string return would make the marshaller
// free them.
using System;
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

        /// <summary>The size of a stream's state block, in 32-bit words.</summary>
        internal const int StreamWords = StreamBytes / sizeof(uint);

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

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterStreamSetNanPolicy",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SeriesFilterStreamSetNanPolicy(ref uint stream, int policy);

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterStreamSave",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SeriesFilterStreamSave(ref uint stream, ref byte bytes,
                                                          int size);

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterStreamRestore",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SeriesFilterStreamRestore(ref uint stream, ref byte bytes,
                                                             int size);

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterStreamStatusText",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern IntPtr SeriesFilterStreamStatusText(int status);

        // ---- The bank calls, the same for every export ----

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterBankUpdate",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SeriesFilterBankUpdate(IntPtr bank, ref float bars,
                                                          IntPtr present, ref float values,
                                                          ref byte written);

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterBankUpdate",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SeriesFilterBankUpdate(IntPtr bank, ref float bars,
                                                          ref byte present, ref float values,
                                                          ref byte written);

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterBankPeek",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SeriesFilterBankPeek(IntPtr bank, ref float bars,
                                                        IntPtr present, ref float values,
                                                        ref byte written);

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterBankPeek",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SeriesFilterBankPeek(IntPtr bank, ref float bars,
                                                        ref byte present, ref float values,
                                                        ref byte written);

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterBankSetNanPolicy",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SeriesFilterBankSetNanPolicy(IntPtr bank, int policy);

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterBankReset",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SeriesFilterBankReset(IntPtr bank, int symbol);

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterBankBars",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern long SeriesFilterBankBars(IntPtr bank, int symbol);

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterBankGetStream",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SeriesFilterBankGetStream(IntPtr bank, int symbol,
                                                             ref uint stream);

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterBankSetStream",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SeriesFilterBankSetStream(IntPtr bank, int symbol,
                                                             ref uint stream);

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterBankSavedBytes",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern long SeriesFilterBankSavedBytes(IntPtr bank);

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterBankSave",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern long SeriesFilterBankSave(IntPtr bank, ref byte bytes, long size);

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterBankRestore",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SeriesFilterBankRestore(IntPtr bank, ref byte bytes, long size);

        [DllImport(StreamLibrary, EntryPoint = "SeriesFilterBankStatusText",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern IntPtr SeriesFilterBankStatusText(int status);

        /// <summary>What a bank's status means, in the library's words (of a saved bank).
        /// A companion library that predates the function gives its streams' words, of a saved
        /// bank.</summary>
        internal static string BankStatusText(int status)
        {
            IntPtr text;
            try
            {
                text = SeriesFilterBankStatusText(status);
            }
            catch (EntryPointNotFoundException)
            {
                return StatusText(status).Replace("saved stream", "saved bank");
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(StreamLibrary, "SeriesFilterBankStatusText", error);
            }
            return text == IntPtr.Zero ? "" : Marshal.PtrToStringAnsi(text);
        }

        /// <summary>What a restore's status means, in the library's words.</summary>
        internal static string StatusText(int status)
        {
            IntPtr text;
            try
            {
                text = SeriesFilterStreamStatusText(status);
            }
            catch (TypeLoadException error)
            {
                throw NativeLibraries.Unbound(StreamLibrary, "SeriesFilterStreamStatusText", error);
            }
            return text == IntPtr.Zero ? "" : Marshal.PtrToStringAnsi(text);
        }

        /// <summary>The library's value of a policy.</summary>
        internal static int Policy(NanPolicy nan)
        {
            return nan == NanPolicy.Propagate ? NanPropagate : NanSkip;
        }
    }
}
