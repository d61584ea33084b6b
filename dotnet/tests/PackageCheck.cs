// Checks the NuGet package against the build: exactly the expected files, each with the bytes of
// the build's own, the Windows DLLs of the right machine (x86, x64) and the Linux library an
// x86-64 ELF shared object, and a manifest with the package's id and version.
//
//   mono PackageCheck.exe PACKAGE VERSION ENTRY=FILE...
//
// Prints one line per file and "N passed, N failed" at the end; exits non-zero on any failure.
using System;
using System.Collections.Generic;
using System.IO;
using System.IO.Compression;
using System.Linq;
using System.Text;
using System.Xml.Linq;

internal static class PackageCheck
{
    private static int passed;
    private static int failed;

    private static void Check(bool condition, string what)
    {
        if (condition)
        {
            ++passed;
            Console.WriteLine("ok      " + what);
        }
        else
        {
            ++failed;
            Console.WriteLine("FAILED  " + what);
        }
    }

    private static byte[] Read(ZipArchiveEntry entry)
    {
        using (var stream = entry.Open())
        using (var copy = new MemoryStream())
        {
            stream.CopyTo(copy);
            return copy.ToArray();
        }
    }

    /// <summary>The machine field of a PE image (0x14C x86, 0x8664 x64), or -1.</summary>
    private static int PeMachine(byte[] image)
    {
        if (image.Length < 0x40 || image[0] != 'M' || image[1] != 'Z')
            return -1;
        int header = BitConverter.ToInt32(image, 0x3C);
        if (header < 0 || header + 6 > image.Length || image[header] != 'P' ||
            image[header + 1] != 'E' || image[header + 2] != 0 || image[header + 3] != 0)
            return -1;
        return BitConverter.ToUInt16(image, header + 4);
    }

    /// <summary>Whether the image is a 64-bit little-endian x86-64 ELF shared object.</summary>
    private static bool IsElfX64SharedObject(byte[] image)
    {
        return image.Length > 0x14 && image[0] == 0x7F && image[1] == 'E' && image[2] == 'L' &&
               image[3] == 'F' && image[4] == 2 && image[5] == 1 &&
               BitConverter.ToUInt16(image, 0x10) == 3 && BitConverter.ToUInt16(image, 0x12) == 62;
    }

    /// <summary>The files that NuGet adds to every package.</summary>
    private static bool IsBookkeeping(string name)
    {
        return name == "SeriesFilters.nuspec" || name == "[Content_Types].xml" ||
               name.StartsWith("_rels/", StringComparison.Ordinal) ||
               name.StartsWith("package/", StringComparison.Ordinal);
    }

    private static int Main(string[] arguments)
    {
        if (arguments.Length < 3)
        {
            Console.Error.WriteLine("usage: PackageCheck.exe PACKAGE VERSION ENTRY=FILE...");
            return 2;
        }
        string version = arguments[1];
        var expected = new Dictionary<string, string>();
        foreach (string pair in arguments.Skip(2))
        {
            int equals = pair.IndexOf('=');
            expected.Add(pair.Substring(0, equals), pair.Substring(equals + 1));
        }

        using (ZipArchive package = ZipFile.OpenRead(arguments[0]))
        {
            var entries = package.Entries.ToDictionary(e => Uri.UnescapeDataString(e.FullName));
            foreach (var file in expected)
            {
                ZipArchiveEntry entry;
                if (!entries.TryGetValue(file.Key, out entry))
                {
                    Check(false, file.Key + " is in the package");
                    continue;
                }
                byte[] bytes = Read(entry);
                Check(bytes.SequenceEqual(File.ReadAllBytes(file.Value)),
                      file.Key + " has the bytes of " + file.Value);
                if (file.Key.StartsWith("runtimes/win-x86/", StringComparison.Ordinal))
                    Check(PeMachine(bytes) == 0x14C, file.Key + " is a 32-bit x86 PE image");
                else if (file.Key.StartsWith("runtimes/win-x64/", StringComparison.Ordinal))
                    Check(PeMachine(bytes) == 0x8664, file.Key + " is an x86-64 PE image");
                else if (file.Key.StartsWith("runtimes/linux-x64/", StringComparison.Ordinal))
                    Check(IsElfX64SharedObject(bytes),
                          file.Key + " is an x86-64 ELF shared object");
            }

            // Nothing else but NuGet's own bookkeeping.
            var others = entries.Keys.Where(name => !expected.ContainsKey(name) &&
                                                    !IsBookkeeping(name)).ToList();
            Check(others.Count == 0,
                  "no other files" + (others.Count > 0 ? ": " + string.Join(", ", others) : ""));

            // The .NET Framework targets copy each Windows directory of the package, which must
            // hold its DLLs, to the same place in the output.
            ZipArchiveEntry targets;
            if (entries.TryGetValue("build/net45/SeriesFilters.targets", out targets))
            {
                XNamespace msbuild = "http://schemas.microsoft.com/developer/msbuild/2003";
                var items = XDocument.Parse(Encoding.UTF8.GetString(Read(targets)))
                                .Descendants(msbuild + "None").ToList();
                Check(items.Count == 2, "the targets copy two directories");
                foreach (XElement item in items)
                {
                    // $(MSBuildThisFileDirectory)..\..\runtimes\win-x86\native\*.dll
                    string include = ((string)item.Attribute("Include")).Replace('\\', '/');
                    const string prefix = "$(MSBuildThisFileDirectory)../../";
                    string directory = include.StartsWith(prefix, StringComparison.Ordinal)
                                           ? include.Substring(prefix.Length).Replace("*.dll", "")
                                           : include;
                    int dlls = entries.Keys.Count(
                        name => name.StartsWith(directory, StringComparison.Ordinal) &&
                                name.EndsWith(".dll", StringComparison.Ordinal));
                    Check(dlls == 2, "the targets take the two DLLs in " + directory);
                    XElement link = item.Element(msbuild + "Link");
                    string to = link == null ? "" : link.Value.Replace('\\', '/');
                    Check(to == directory + "%(Filename)%(Extension)",
                          "the targets copy them to " + directory + " in the output");
                }
            }

            ZipArchiveEntry manifest;
            if (entries.TryGetValue("SeriesFilters.nuspec", out manifest))
            {
                string text = Encoding.UTF8.GetString(Read(manifest));
                Check(text.Contains("<id>SeriesFilters</id>"), "the manifest names SeriesFilters");
                Check(text.Contains("<version>" + version + "</version>"),
                      "the manifest's version is " + version);
            }
            else
            {
                Check(false, "the manifest SeriesFilters.nuspec is in the package");
            }
        }

        Console.WriteLine("{0} passed, {1} failed", passed, failed);
        return failed == 0 && passed > 0 ? 0 : 1;
    }
}
