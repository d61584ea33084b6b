// Where the native libraries of the NuGet package are found, and what a failure to find one says.
//
// .NET (Core) resolves runtimes/<rid>/native/ of a package by itself, through the application's
// .deps.json. .NET Framework does not: the package's build/net45/SeriesFilters.targets copies the
// libraries into the output directory under the same layout (runtimes\win-x86\native\, ...), and
// before the first call this class puts the directory of the running process's architecture on
// the process's PATH, which Windows searches last when the first DllImport loads "seriesfilters":
// a seriesfilters.dll in the application's directory, the system's or the current one comes
// first and wins. Mono on Linux reads SeriesFilters.dll.config beside the assembly, whose dllmap
// sends "seriesfilters" to runtimes/linux-x64/native/libseriesfilters.so beside it. Pure managed
// code: no import of kernel32 or libdl is needed, so every DllImport of the assembly is the
// library's own, all cdecl.
using System;
using System.IO;
using System.Reflection;

namespace SeriesFilters
{
    internal static class NativeLibraries
    {
        private static readonly object Lock = new object();
        private static bool prepared;

        /// <summary>The operating systems whose libraries the package holds.</summary>
        internal enum Platform
        {
            Windows,
            Linux,
            Other,
        }

        /// <summary>The runtimes, which look for a library in different places.</summary>
        internal enum Runtime
        {
            Framework, // .NET Framework
            Mono,
            Core, // .NET Core, .NET 5 and later
        }

        /// <summary>On Windows, puts the package's native directory for this process's
        /// architecture on PATH, once; elsewhere does nothing.</summary>
        internal static void Prepare()
        {
            lock (Lock)
            {
                if (prepared)
                    return;
                prepared = true;
                try
                {
                    if (CurrentPlatform() != Platform.Windows)
                        return;
                    string directory = NativeDirectory(AssemblyDirectory(), Platform.Windows,
                                                       IntPtr.Size);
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

        /// <summary>The exception for a library that could not be loaded: the same type, with
        /// where it was looked for and what to do.</summary>
        internal static DllNotFoundException NotFound(string library, DllNotFoundException error)
        {
            string where = WhereLooked(library, CurrentPlatform(), CurrentRuntime(),
                                       AssemblyDirectory(), IntPtr.Size, File.Exists);
            return new DllNotFoundException(
                string.Format("seriesfilters: the native library {0} could not be loaded. {1} " +
                                  "(The runtime said: {2})",
                              FileName(library, CurrentPlatform()), where, error.Message),
                error);
        }

        /// <summary>The exception for a library without one of the functions this assembly
        /// calls: an older or other build.</summary>
        internal static EntryPointNotFoundException Missing(string library, string function,
                                                            EntryPointNotFoundException error)
        {
            return new EntryPointNotFoundException(
                string.Format("seriesfilters: the native library {0} has no function {1}: it is " +
                                  "not the build that this assembly ({2}) comes with. (The " +
                                  "runtime said: {3})",
                              FileName(library, CurrentPlatform()), function, AssemblyVersion(),
                              error.Message),
                error);
        }

        /// <summary>What a call of <paramref name="function"/> in <paramref name="library"/>
        /// that failed to bind throws: <see cref="NotFound"/> or <see cref="Missing"/>, as the
        /// runtime's exception says (both derive from TypeLoadException).</summary>
        internal static Exception Unbound(string library, string function, TypeLoadException error)
        {
            var notFound = error as DllNotFoundException;
            if (notFound != null)
                return NotFound(library, notFound);
            var missing = error as EntryPointNotFoundException;
            if (missing != null)
                return Missing(library, function, missing);
            return error;
        }

        /// <summary>
        /// Where the runtime looks for <paramref name="library"/> on behalf of an assembly in
        /// <paramref name="assemblyDirectory"/>, and what puts it there; exists tells whether a
        /// file is there.
        /// </summary>
        internal static string WhereLooked(string library, Platform platform, Runtime runtime,
                                           string assemblyDirectory, int pointerSize,
                                           Func<string, bool> exists)
        {
            string file = FileName(library, platform);
            string native = NativeDirectory(assemblyDirectory, platform, pointerSize);
            if (platform == Platform.Other || native == null)
                return "The NuGet package holds the libraries of Windows (x86, x64) and Linux " +
                       "(x64) only: on this system, build the library from its sources and put " +
                       file + " on the system's library path.";
            string beside = Path.Combine(native, file);
            string state = exists(beside) ? "exists but did not load (another architecture, " +
                                                "or a library it needs is missing)"
                                          : "does not exist";
            if (runtime == Runtime.Core)
                return "On .NET the package's runtimes/" + Rid(platform, pointerSize) +
                       "/native/ is found through the application's .deps.json, which the .NET " +
                       "SDK writes for a project that references the package; an application " +
                       "without one (a plug-in loaded from a folder of its own) needs " + file +
                       " beside its executable or on the system's library path.";
            if (platform == Platform.Windows)
                return "Windows looked in the application's directory, the system's " +
                       "directories and those on PATH, where this assembly puts " + native +
                       " first when that folder exists; " + beside + " " + state + ". The " +
                       "package's " +
                       "build\\net45\\SeriesFilters.targets copies the package's runtimes\\ " +
                       "folder into a project's output; an application that loads " +
                       "SeriesFilters.dll from a folder of its own needs that folder beside it, " +
                       "or " + file + " and " + FileName(NativeMethods.StreamLibrary, platform) +
                       " beside its executable.";
            string config = Path.Combine(assemblyDirectory, "SeriesFilters.dll.config");
            if (exists(config))
                return config + " sends Mono to " + beside + ", which " + state + ": copy the " +
                       "package's runtimes/ folder beside SeriesFilters.dll (the package's " +
                       "build/net45/SeriesFilters.targets does it for a project).";
            return "Mono looked in " + assemblyDirectory + " and on the system's library path " +
                   "(LD_LIBRARY_PATH, ldconfig's). The package's lib/ folder has " +
                   "SeriesFilters.dll.config, which sends Mono to runtimes/linux-x64/native/ " +
                   "beside the assembly: copy it and the package's runtimes/ folder beside " +
                   "SeriesFilters.dll.";
        }

        /// <summary>The library's file name on <paramref name="platform"/>.</summary>
        internal static string FileName(string library, Platform platform)
        {
            return platform == Platform.Windows ? library + ".dll" : "lib" + library + ".so";
        }

        /// <summary>runtimes/&lt;rid&gt;/native under <paramref name="baseDirectory"/>, the
        /// package's directory for the system and the size of a pointer (4 or 8 bytes); null
        /// where the package has none, or for no base directory.</summary>
        internal static string NativeDirectory(string baseDirectory, Platform platform,
                                               int pointerSize)
        {
            string rid = Rid(platform, pointerSize);
            if (string.IsNullOrEmpty(baseDirectory) || rid == null)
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

        private static string Rid(Platform platform, int pointerSize)
        {
            if (platform == Platform.Windows && pointerSize == 4)
                return "win-x86";
            if (platform == Platform.Windows && pointerSize == 8)
                return "win-x64";
            if (platform == Platform.Linux && pointerSize == 8)
                return "linux-x64";
            return null;
        }

        private static Platform CurrentPlatform()
        {
            PlatformID platform = Environment.OSVersion.Platform;
            if (platform == PlatformID.Win32NT)
                return Platform.Windows;
            // Mono and .NET say Unix for Linux and macOS alike; macOS has /System/Library.
            if (platform == PlatformID.Unix && !Directory.Exists("/System/Library"))
                return Platform.Linux;
            return Platform.Other;
        }

        private static Runtime CurrentRuntime()
        {
            if (Type.GetType("Mono.Runtime") != null)
                return Runtime.Mono;
            if (typeof(object).Assembly.GetName().Name == "System.Private.CoreLib")
                return Runtime.Core;
            return Runtime.Framework;
        }

        /// <summary>The directory of this assembly, or the application's base directory for an
        /// assembly loaded from bytes.</summary>
        private static string AssemblyDirectory()
        {
            string location = typeof(NativeLibraries).Assembly.Location;
            if (!string.IsNullOrEmpty(location))
                return Path.GetDirectoryName(location);
            return AppDomain.CurrentDomain.BaseDirectory;
        }

        private static string AssemblyVersion()
        {
            var attributes = typeof(NativeLibraries).Assembly.GetCustomAttributes(
                typeof(AssemblyInformationalVersionAttribute), false);
            return attributes.Length > 0
                       ? ((AssemblyInformationalVersionAttribute)attributes[0]).InformationalVersion
                       : typeof(NativeLibraries).Assembly.GetName().Version.ToString();
        }
    }
}
