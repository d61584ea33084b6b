// Checks the NuGet package against the build: exactly the expected files, each with the bytes of
// the build's own, the Windows DLLs of the right machine (x86, x64) and the Linux library an
// x86-64 ELF shared object; the two assemblies of their frameworks, references and version; and a
// manifest with the package's id, version, licence, links and a dependency group per framework.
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
using Mono.Cecil;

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

    /// <summary>The manifest: id, version, licence, links, and one dependency group (empty: the
    /// package needs no other) per framework of lib/.</summary>
    private static void CheckManifest(XDocument manifest, string version,
                                      Dictionary<string, ZipArchiveEntry> entries)
    {
        XElement metadata = manifest.Root.Elements().SingleOrDefault(e => e.Name.LocalName ==
                                                                          "metadata");
        Check(metadata != null, "the manifest has its metadata");
        if (metadata == null)
            return;
        Func<string, XElement> element = name =>
            metadata.Elements().FirstOrDefault(e => e.Name.LocalName == name);
        Func<string, string> text = name => element(name) == null ? null : element(name).Value;
        Check(text("id") == "SeriesFilters", "the manifest names SeriesFilters");
        Check(text("version") == version, "the manifest's version is " + version);
        XElement license = element("license");
        Check(license != null && (string)license.Attribute("type") == "expression" &&
                  license.Value == "MIT",
              "the manifest's licence is the expression MIT");
        Check(text("licenseUrl") == "https://licenses.nuget.org/MIT",
              "the manifest's licence URL is the one NuGet writes for MIT");
        Check((text("copyright") ?? "").StartsWith("Copyright (c) ", StringComparison.Ordinal),
              "the manifest has the licence's copyright line");
        Check(text("projectUrl") == null,
              "the manifest names no project URL (the project publishes none)");
        Check(text("readme") != null && entries.ContainsKey(text("readme")),
              "the manifest's readme is in the package");
        Check(!string.IsNullOrEmpty(text("description")), "the manifest has a description");
        Check(!metadata.Parent.Elements().Any(e => e.Name.LocalName == "files"),
              "the manifest in the package lists no files");
        var groups = metadata.Descendants().Where(e => e.Name.LocalName == "group").ToList();
        Check(groups.Select(g => (string)g.Attribute("targetFramework"))
                  .OrderBy(f => f, StringComparer.Ordinal)
                  .SequenceEqual(new[] { ".NETFramework4.5", ".NETStandard2.0" }),
              "the manifest has a dependency group for each framework of lib/");
        Check(groups.All(g => !g.HasElements), "the package depends on no other");
    }

    /// <summary>An assembly of lib/: its target framework, the assemblies it references, and
    /// the package's version.</summary>
    private static void CheckAssembly(byte[] image, string folder, string framework,
                                      string references, string version)
    {
        // Read with Mono.Cecil: both assemblies have the same name, which reflection would load
        // once.
        AssemblyDefinition assembly = AssemblyDefinition.ReadAssembly(new MemoryStream(image));
        string target = assembly.CustomAttributes
            .Where(a => a.AttributeType.FullName ==
                            "System.Runtime.Versioning.TargetFrameworkAttribute")
            .Select(a => (string)a.ConstructorArguments[0].Value)
            .SingleOrDefault();
        Check(target == framework, "lib/" + folder + "/SeriesFilters.dll targets " + framework +
                                       " (" + target + ")");
        string actual = string.Join(" ", assembly.MainModule.AssemblyReferences
                                             .Select(a => a.Name)
                                             .OrderBy(n => n, StringComparer.Ordinal)
                                             .ToArray());
        Check(actual == references, "lib/" + folder + "/SeriesFilters.dll references " +
                                        references + " (" + actual + ")");
        Check(assembly.Name.Version.ToString() == version + ".0",
              "lib/" + folder + "/SeriesFilters.dll is version " + version + ".0");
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

            // The .NET Framework targets copy each native library of the package to the same
            // place in the output, and the Mono config beside the assembly.
            ZipArchiveEntry targets;
            if (entries.TryGetValue("build/net45/SeriesFilters.targets", out targets))
            {
                XNamespace msbuild = "http://schemas.microsoft.com/developer/msbuild/2003";
                var copied = new List<string>();
                foreach (XElement item in XDocument.Parse(Encoding.UTF8.GetString(Read(targets)))
                             .Descendants(msbuild + "None"))
                {
                    // $(MSBuildThisFileDirectory)..\..\runtimes\win-x86\native\seriesfilters.dll
                    string include = ((string)item.Attribute("Include")).Replace('\\', '/');
                    const string prefix = "$(MSBuildThisFileDirectory)../../";
                    string path = include.StartsWith(prefix, StringComparison.Ordinal)
                                      ? include.Substring(prefix.Length)
                                      : include;
                    XElement link = item.Element(msbuild + "Link");
                    string to = link == null ? "" : link.Value.Replace('\\', '/');
                    string place = path.StartsWith("runtimes/", StringComparison.Ordinal)
                                       ? path
                                       : Path.GetFileName(path);
                    Check(entries.ContainsKey(path), "the targets take " + path);
                    Check(to == place, "the targets copy " + path + " to " + place);
                    copied.Add(path);
                }
                var native = entries.Keys.Where(
                    name => name.StartsWith("runtimes/", StringComparison.Ordinal)).ToList();
                Check(native.All(copied.Contains) &&
                          copied.Contains("lib/net45/SeriesFilters.dll.config"),
                      "the targets copy every native library and the config");
            }

            ZipArchiveEntry manifest;
            if (entries.TryGetValue("SeriesFilters.nuspec", out manifest))
                CheckManifest(XDocument.Parse(Encoding.UTF8.GetString(Read(manifest))), version,
                              entries);
            else
                Check(false, "the manifest SeriesFilters.nuspec is in the package");

            foreach (var framework in new[]
                     {
                         new { Folder = "net45", Name = ".NETFramework,Version=v4.5",
                               References = "mscorlib" },
                         new { Folder = "netstandard2.0", Name = ".NETStandard,Version=v2.0",
                               References = "netstandard" },
                     })
            {
                ZipArchiveEntry entry;
                string path = "lib/" + framework.Folder + "/SeriesFilters.dll";
                if (entries.TryGetValue(path, out entry))
                    CheckAssembly(Read(entry), framework.Folder, framework.Name,
                                  framework.References, version);
            }
        }

        Console.WriteLine("{0} passed, {1} failed", passed, failed);
        return failed == 0 && passed > 0 ? 0 : 1;
    }
}
