// Puts the whole manifest into a package that nuget 2.8 packed: that version predates the
// manifest's license and readme elements and cannot write a netstandard2.0 dependency group, so it
// packs from a manifest without them, and this tool replaces the manifest in the package (the
// only .nuspec at its root) with the full one, after checking that both name the same package.
//
//   mono FinishPackage.exe PACKAGE MANIFEST
using System;
using System.IO;
using System.IO.Compression;
using System.Linq;
using System.Text;
using System.Text.RegularExpressions;

internal static class FinishPackage
{
    private static string Element(string manifest, string name)
    {
        Match match = Regex.Match(manifest, "<" + name + ">([^<]*)</" + name + ">");
        return match.Success ? match.Groups[1].Value : null;
    }

    private static int Main(string[] arguments)
    {
        if (arguments.Length != 2)
        {
            Console.Error.WriteLine("usage: FinishPackage.exe PACKAGE MANIFEST");
            return 2;
        }
        string manifest = File.ReadAllText(arguments[1], Encoding.UTF8);
        using (var file = new FileStream(arguments[0], FileMode.Open, FileAccess.ReadWrite))
        using (var package = new ZipArchive(file, ZipArchiveMode.Update))
        {
            ZipArchiveEntry[] manifests = package.Entries
                .Where(e => e.FullName.EndsWith(".nuspec", StringComparison.Ordinal) &&
                            !e.FullName.Contains("/"))
                .ToArray();
            if (manifests.Length != 1)
            {
                Console.Error.WriteLine("{0}: {1} manifests at the root, expected 1", arguments[0],
                                        manifests.Length);
                return 1;
            }
            string name = manifests[0].FullName;
            string packed;
            using (var reader = new StreamReader(manifests[0].Open(), Encoding.UTF8))
                packed = reader.ReadToEnd();
            foreach (string element in new[] { "id", "version" })
            {
                if (Element(packed, element) != Element(manifest, element))
                {
                    Console.Error.WriteLine("{0}: the package's {1} is {2}, the manifest's {3}",
                                            arguments[0], element, Element(packed, element),
                                            Element(manifest, element));
                    return 1;
                }
            }
            manifests[0].Delete();
            ZipArchiveEntry replaced = package.CreateEntry(name, CompressionLevel.Optimal);
            using (var writer = new StreamWriter(replaced.Open(), new UTF8Encoding(false)))
                writer.Write(manifest);
        }
        return 0;
    }
}
