// Where the native libraries are found, and what the binding says when they are not: the package's
// directory for the process's architecture, PATH on Windows, the message for each platform and
// runtime, and programs run under Mono from folders laid out as a user may lay them out, each in
// the test's own scratch directory.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Linq;
using NUnit.Framework;

namespace SeriesFilters.Tests
{
    [TestFixture]
    public class LibraryLoadingTest
    {
        [Test]
        public void TheDirectoryFollowsThePlatformAndThePointerSize()
        {
            string root = Path.Combine("app", "bin");
            var cases = new[]
            {
                Tuple.Create(NativeLibraries.Platform.Windows, 4, "win-x86"),
                Tuple.Create(NativeLibraries.Platform.Windows, 8, "win-x64"),
                Tuple.Create(NativeLibraries.Platform.Linux, 8, "linux-x64"),
                Tuple.Create(NativeLibraries.Platform.Windows, 16, (string)null),
                Tuple.Create(NativeLibraries.Platform.Linux, 4, (string)null),
                Tuple.Create(NativeLibraries.Platform.Other, 8, (string)null),
            };
            foreach (var c in cases)
            {
                string expected = c.Item3 == null
                                      ? null
                                      : Path.Combine(root, Path.Combine("runtimes",
                                                                        Path.Combine(c.Item3,
                                                                                     "native")));
                Assert.AreEqual(expected, NativeLibraries.NativeDirectory(root, c.Item1, c.Item2),
                                c.Item1 + ", " + c.Item2 + " bytes");
            }
            Assert.IsNull(NativeLibraries.NativeDirectory("", NativeLibraries.Platform.Windows, 8));
        }

        [Test]
        public void TheDirectoryGoesFirstOnPathOnce()
        {
            Assert.AreEqual(@"C:\a;C:\Windows", NativeLibraries.WithDirectoryFirst(
                                                     @"C:\Windows", @"C:\a", ';'));
            Assert.AreEqual(@"C:\Windows;c:\A", NativeLibraries.WithDirectoryFirst(
                                                     @"C:\Windows;c:\A", @"C:\a", ';'));
            Assert.AreEqual(@"C:\a", NativeLibraries.WithDirectoryFirst("", @"C:\a", ';'));
        }

        [Test]
        public void TheMessageSaysWhereItLooked()
        {
            string app = Path.Combine(Path.GetTempPath(), "app");
            string config = Path.Combine(app, "SeriesFilters.dll.config");
            string library = Path.Combine(NativeLibraries.NativeDirectory(
                                              app, NativeLibraries.Platform.Linux, 8),
                                          "libseriesfilters.so");
            string x86 = NativeLibraries.NativeDirectory(app, NativeLibraries.Platform.Windows, 4);
            const NativeLibraries.Platform linux = NativeLibraries.Platform.Linux;
            const NativeLibraries.Runtime mono = NativeLibraries.Runtime.Mono;
            var none = new string[0];
            var cases = new[]
            {
                Case("Mono, the config but no library", linux, mono, 8, new[] { config },
                     config, library, "which does not exist", "copy the package's runtimes/"),
                Case("Mono, a library that did not load", linux, mono, 8, new[] { config, library },
                     library, "exists but did not load"),
                Case("Mono, no config", linux, mono, 8, none, "Mono looked in " + app + " and",
                     "LD_LIBRARY_PATH", "SeriesFilters.dll.config"),
                Case(".NET Framework, 32 bits", NativeLibraries.Platform.Windows,
                     NativeLibraries.Runtime.Framework, 4, none,
                     Path.Combine(x86, "seriesfilters.dll") + " does not exist", "PATH",
                     "SeriesFilters.targets", "seriesfilters_ext.dll"),
                Case(".NET on Linux", linux, NativeLibraries.Runtime.Core, 8, none,
                     "runtimes/linux-x64/native/", ".deps.json", "libseriesfilters.so"),
                Case("another system", NativeLibraries.Platform.Other, mono, 8, none,
                     "Windows (x86, x64) and Linux (x64) only"),
            };
            foreach (var c in cases)
            {
                string message = NativeLibraries.WhereLooked("seriesfilters", c.Platform, c.Runtime,
                                                             app, c.PointerSize, c.Files.Contains);
                foreach (string said in c.Said)
                    StringAssert.Contains(said, message, c.What);
            }
        }

        private sealed class MessageCase
        {
            internal string What;
            internal NativeLibraries.Platform Platform;
            internal NativeLibraries.Runtime Runtime;
            internal int PointerSize;
            internal string[] Files, Said;
        }

        /// <summary>A platform, runtime and pointer size, the files there, and what the message
        /// must say.</summary>
        private static MessageCase Case(string what, NativeLibraries.Platform platform,
                                        NativeLibraries.Runtime runtime, int pointerSize,
                                        string[] files, params string[] said)
        {
            return new MessageCase { What = what, Platform = platform, Runtime = runtime,
                                     PointerSize = pointerSize, Files = files, Said = said };
        }

        /// <summary>A new folder in the test's scratch directory with the probe program and the
        /// assembly under test, as listed: "config" for SeriesFilters.dll.config, "runtimes" for
        /// the libraries in runtimes/linux-x64/native/, "flat" for them beside the
        /// assembly.</summary>
        private static string Folder(ScratchDirectory scratch, string name,
                                     params string[] contents)
        {
            string assembly = typeof(Filters).Assembly.Location;
            string from = Path.GetDirectoryName(assembly);
            string folder = Path.Combine(scratch.Path, name);
            Directory.CreateDirectory(folder);
            File.Copy(TestFiles.Named("SERIESFILTERS_PROBE"), Path.Combine(folder, "Probe.exe"));
            File.Copy(assembly, Path.Combine(folder, "SeriesFilters.dll"));
            if (contents.Contains("config"))
                File.Copy(assembly + ".config", Path.Combine(folder, "SeriesFilters.dll.config"));
            string native = NativeLibraries.NativeDirectory(from, NativeLibraries.Platform.Linux,
                                                            8);
            string to = contents.Contains("runtimes")
                            ? NativeLibraries.NativeDirectory(folder,
                                                              NativeLibraries.Platform.Linux, 8)
                            : folder;
            if (contents.Contains("runtimes") || contents.Contains("flat"))
            {
                Directory.CreateDirectory(to);
                foreach (string library in Directory.GetFiles(native))
                    File.Copy(library, Path.Combine(to, Path.GetFileName(library)));
            }
            return folder;
        }

        /// <summary>Runs the probe in a folder under Mono, without LD_LIBRARY_PATH: its exit code
        /// and what it printed.</summary>
        private static Tuple<int, string> Run(string folder, string what)
        {
            var start = new ProcessStartInfo(TestFiles.Named("SERIESFILTERS_MONO"),
                                             "Probe.exe " + what)
            {
                UseShellExecute = false,
                RedirectStandardOutput = true,
                RedirectStandardError = true,
                WorkingDirectory = folder,
            };
            start.EnvironmentVariables.Remove("LD_LIBRARY_PATH");
            using (Process process = Process.Start(start))
            {
                var errors = process.StandardError.ReadToEndAsync();
                string output = process.StandardOutput.ReadToEnd();
                process.WaitForExit();
                return Tuple.Create(process.ExitCode, output + errors.Result);
            }
        }

        [Test]
        public void ProgramsFindTheLibrariesWhereThePackageAndTheTargetsPutThem()
        {
            var layouts = new[]
            {
                new { Name = "runtimes", Contents = new[] { "config", "runtimes" } },
                new { Name = "flat", Contents = new[] { "flat" } },
            };
            using (var scratch = new ScratchDirectory())
            foreach (var layout in layouts)
            {
                string folder = Folder(scratch, layout.Name, layout.Contents);
                foreach (string what in new[] { "filter", "skip", "stream", "bank" })
                {
                    Tuple<int, string> result = Run(folder, what);
                    Assert.AreEqual(0, result.Item1,
                                    layout.Name + ", " + what + ": " + result.Item2);
                    Assert.AreEqual("102.690536", result.Item2.Trim(), layout.Name + ", " + what);
                }
            }
        }

        /// <summary>A library of the binding that the loader's cache names, as Mono asks for it
        /// (libseriesfilters.so, libseriesfilters_ext.so); null when there is none, or no
        /// ldconfig to ask.</summary>
        private static string SystemLibrary()
        {
            foreach (string ldconfig in new[] { "/sbin/ldconfig", "/usr/sbin/ldconfig" })
            {
                if (!File.Exists(ldconfig))
                    continue;
                var start = new ProcessStartInfo(ldconfig, "-p")
                {
                    UseShellExecute = false,
                    RedirectStandardOutput = true,
                };
                using (Process process = Process.Start(start))
                {
                    string cache = process.StandardOutput.ReadToEnd();
                    process.WaitForExit();
                    foreach (string library in new[] { "libseriesfilters.so",
                                                       "libseriesfilters_ext.so" })
                    {
                        if (cache.Split('\n').Any(line => line.Trim().StartsWith(
                                                          library + " ", StringComparison.Ordinal)))
                            return library;
                    }
                }
                return null;
            }
            return null;
        }

        [Test]
        public void AProgramWithoutTheLibrariesSaysWhereItLooked()
        {
            var layouts = new[]
            {
                new { Name = "no-runtimes", Contents = new[] { "config" },
                      Said = new[] { "SeriesFilters.dll.config sends Mono to",
                                     Path.Combine("runtimes", "linux-x64", "native"),
                                     "which does not exist" } },
                new { Name = "nothing", Contents = new string[0],
                      Said = new[] { "Mono looked in", "LD_LIBRARY_PATH" } },
            };
            string installed = SystemLibrary();
            if (installed != null)
                Assert.Ignore("the system's library path has " + installed + " (installed " +
                              "packages), which Mono would load: a program cannot go without it");
            using (var scratch = new ScratchDirectory())
            foreach (var layout in layouts)
            {
                string folder = Folder(scratch, layout.Name, layout.Contents);
                foreach (var call in new[] { Tuple.Create("filter", "libseriesfilters.so"),
                                             Tuple.Create("skip", "libseriesfilters_ext.so"),
                                             Tuple.Create("stream", "libseriesfilters_ext.so"),
                                             Tuple.Create("bank", "libseriesfilters_ext.so") })
                {
                    Tuple<int, string> result = Run(folder, call.Item1);
                    string what = layout.Name + ", " + call.Item1 + ": " + result.Item2;
                    Assert.AreEqual(3, result.Item1, what);
                    StringAssert.StartsWith("System.DllNotFoundException: seriesfilters: the " +
                                                "native library " + call.Item2 +
                                                " could not be loaded.",
                                            result.Item2, what);
                    StringAssert.Contains(folder, result.Item2, what);
                    foreach (string said in layout.Said)
                        StringAssert.Contains(said, result.Item2, what);
                }
            }
        }
    }
}
