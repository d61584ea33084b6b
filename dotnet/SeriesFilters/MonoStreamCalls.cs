// A stream's Update and Peek under Mono, bound as internal calls of the runtime.
//
// Under Mono's default suspend mode (hybrid, since Mono 5.18) every platform invoke switches the
// thread into and out of the collector's "safe" state: about 50 ns a call here, four times what
// SeriesFilterStreamUpdate itself takes. An internal call registered as cooperative runs without
// that switch, as a platform invoke with [SuppressGCTransition] does in .NET 5: a collection that
// needs the thread waits for the call to return. That suits these two functions only: they take
// a few nanoseconds, allocate nothing, take no lock and never block. Every other call, those over
// whole arrays above all, stays a platform invoke.
//
// The address is the one Mono resolves for the DllImport of NativeMethods, through the same
// dllmap and search path. Where anything is missing (another runtime, a host that does not export
// Mono's functions, a library that cannot be loaded), Bound is false and the streams call their
// DllImport, which then reports the problem as before.
using System;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace SeriesFilters
{
    internal static class MonoStreamCalls
    {
        /// <summary>True when <see cref="Update"/> and <see cref="Peek"/> may be called.</summary>
        internal static readonly bool Bound = Bind();

        // Not inlined, so that no method compiled on another runtime refers to an internal call,
        // which .NET refuses outside its own libraries.
        [MethodImpl(MethodImplOptions.NoInlining)]
        internal static int Update(ref uint stream, float x, out float y)
        {
            return InternalCalls.SeriesFilterStreamUpdate(ref stream, x, out y);
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        internal static int Peek(ref uint stream, float x, out float y)
        {
            return InternalCalls.SeriesFilterStreamPeek(ref stream, x, out y);
        }

        private static class InternalCalls
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            internal static extern int SeriesFilterStreamUpdate(ref uint stream, float x,
                                                                out float y);

            [MethodImpl(MethodImplOptions.InternalCall)]
            internal static extern int SeriesFilterStreamPeek(ref uint stream, float x,
                                                              out float y);
        }

        // Mono's embedding functions, from the program that runs the assembly ("__Internal").
        [DllImport("__Internal", EntryPoint = "mono_lookup_pinvoke_call",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        private static extern IntPtr mono_lookup_pinvoke_call(IntPtr method,
                                                              out IntPtr exceptionClass,
                                                              out IntPtr exceptionArgument);

        [DllImport("__Internal", EntryPoint = "mono_add_internal_call_with_flags",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        private static extern void mono_add_internal_call_with_flags(
            [MarshalAs(UnmanagedType.LPStr)] string name, IntPtr function, int cooperative);

        private static bool Bind()
        {
            if (Type.GetType("Mono.Runtime") == null)
                return false;
            try
            {
                IntPtr update = Resolved("SeriesFilterStreamUpdate");
                IntPtr peek = Resolved("SeriesFilterStreamPeek");
                if (update == IntPtr.Zero || peek == IntPtr.Zero)
                    return false;
                // Mono's name of a nested class: Namespace.Outer/Inner.
                string type = typeof(InternalCalls).FullName.Replace('+', '/') + "::";
                mono_add_internal_call_with_flags(type + "SeriesFilterStreamUpdate", update, 1);
                mono_add_internal_call_with_flags(type + "SeriesFilterStreamPeek", peek, 1);
                return true;
            }
            catch (Exception error)
            {
                if (error is OutOfMemoryException)
                    throw;
                return false; // no such functions in this Mono: the DllImport it is
            }
        }

        /// <summary>The address Mono gives the DllImport of <paramref name="name"/> in
        /// NativeMethods, or zero.</summary>
        private static IntPtr Resolved(string name)
        {
            MethodInfo import = typeof(NativeMethods).GetMethod(
                name, BindingFlags.NonPublic | BindingFlags.Static);
            if (import == null)
                return IntPtr.Zero;
            IntPtr exceptionClass, exceptionArgument;
            return mono_lookup_pinvoke_call(import.MethodHandle.Value, out exceptionClass,
                                            out exceptionArgument);
        }
    }
}
