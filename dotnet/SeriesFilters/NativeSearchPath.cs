// Where a .NET Framework host on Windows finds the native DLLs of the NuGet package.
//
// .NET (Core) resolves runtimes/<rid>/native/ of a package by itself. .NET Framework does not: the
// package's build/net45/SeriesFilters.targets copies the DLLs into the output directory under the
// same layout (runtimes\win-x86\native\, runtimes\win-x64\native\), and before the first call this
// class puts the directory of the running process's architecture on the process's PATH, which
// Windows searches last when the first DllImport loads "seriesfilters": a seriesfilters.dll in
// the application's directory, the system's or the current one comes first and wins. Pure managed
// code: no import of kernel32 is needed, so every DllImport of the assembly is the library's own,
// all cdecl.
using System;
using System.IO;

namespace SeriesFilters
{
    internal static class NativeSearchPath
    {
        private static readonly object Lock = new object();
        private static bool done;

        /// <summary>On Windows, puts the package's native directory for this process's
        /// architecture on PATH, once; elsewhere does nothing.</summary>
        internal static void Ensure()
        {
            lock (Lock)
            {
                if (done)
                    return;
                done = true;
                try
                {
                    if (Environment.OSVersion.Platform != PlatformID.Win32NT)
                        return;
                    string directory = NativeDirectory(AssemblyDirectory(), IntPtr.Size);
                    if (directory == null || !Directory.Exists(directory))
                        return;
                    string path = Environment.GetEnvironmentVariable("PATH") ?? "";
                    string updated = WithDirectoryFirst(path, directory, ';');
                    if (updated != path)
                        Environment.SetEnvironmentVariable("PATH", updated);
                }
                catch (Exception error)
                {
                    if (error is OutOfMemoryException)
                        throw;
                    // No PATH for us (a restricted host): the DLL must then be on the usual
                    // search path, and the first call says so if it is not.
                }
            }
        }

        /// <summary>The directory of this assembly, or the application's base directory for an
        /// assembly loaded from bytes.</summary>
        private static string AssemblyDirectory()
        {
            string location = typeof(NativeSearchPath).Assembly.Location;
            if (!string.IsNullOrEmpty(location))
                return Path.GetDirectoryName(location);
            return AppDomain.CurrentDomain.BaseDirectory;
        }

        /// <summary>runtimes\win-x86\native or runtimes\win-x64\native under
        /// <paramref name="baseDirectory"/>, by the size of a pointer (4 or 8 bytes); null for any
        /// other size or no base directory.</summary>
        internal static string NativeDirectory(string baseDirectory, int pointerSize)
        {
            if (string.IsNullOrEmpty(baseDirectory))
                return null;
            string rid;
            if (pointerSize == 4)
                rid = "win-x86";
            else if (pointerSize == 8)
                rid = "win-x64";
            else
                return null;
            return Path.Combine(Path.Combine(Path.Combine(baseDirectory, "runtimes"), rid),
                                "native");
        }

        /// <summary><paramref name="path"/> with <paramref name="directory"/> in front, unless it
        /// is there already (compared without regard to case, as Windows does).</summary>
        internal static string WithDirectoryFirst(string path, string directory, char separator)
        {
            foreach (string entry in path.Split(separator))
            {
                if (string.Equals(entry.Trim(), directory, StringComparison.OrdinalIgnoreCase))
                    return path;
            }
            return path.Length == 0 ? directory : directory + separator + path;
        }
    }
}
