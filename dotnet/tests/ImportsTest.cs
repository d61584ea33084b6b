// The declarations of the binding, read by reflection: every DllImport declares the cdecl
// convention (on 32-bit x86 the default, stdcall, corrupts the stack after every call), and the
// methods, streams and imports follow the native export list, names and order of parameters
// included.
using System;
using System.Collections.Generic;
using System.Linq;
using System.Reflection;
using System.Runtime.InteropServices;
using NUnit.Framework;

namespace SeriesFilters.Tests
{
    [TestFixture]
    public class ImportsTest
    {
        private const BindingFlags Everything = BindingFlags.Public | BindingFlags.NonPublic |
                                                BindingFlags.Static | BindingFlags.Instance |
                                                BindingFlags.DeclaredOnly;

        /// <summary>Every platform-invoke method of the assembly, with its DllImport.</summary>
        internal static List<KeyValuePair<MethodInfo, DllImportAttribute>> Imports(
            Assembly assembly)
        {
            var imports = new List<KeyValuePair<MethodInfo, DllImportAttribute>>();
            foreach (Type type in assembly.GetTypes())
            {
                foreach (MethodInfo method in type.GetMethods(Everything))
                {
                    if ((method.Attributes & MethodAttributes.PinvokeImpl) == 0)
                        continue;
                    var attributes = (DllImportAttribute[])method.GetCustomAttributes(
                        typeof(DllImportAttribute), false);
                    Assert.AreEqual(1, attributes.Length,
                                    "the DllImport of " + type.Name + "." + method.Name);
                    imports.Add(new KeyValuePair<MethodInfo, DllImportAttribute>(method,
                                                                                 attributes[0]));
                }
            }
            return imports;
        }

        /// <summary>The imports of the assembly that do not declare Cdecl, as
        /// "Type.Method (Convention)".</summary>
        internal static List<string> WithoutCdecl(Assembly assembly)
        {
            return Imports(assembly)
                .Where(import => import.Value.CallingConvention != CallingConvention.Cdecl)
                .Select(import => import.Key.DeclaringType.Name + "." + import.Key.Name + " (" +
                                  import.Value.CallingConvention + ")")
                .ToList();
        }

        [Test]
        public void EveryDllImportDeclaresCdecl()
        {
            var imports = Imports(typeof(Filters).Assembly);
            // Each export and its stream initialiser, and the four stream calls: the check sees
            // them all.
            Assert.AreEqual(2 * ExportList.Read().Count + 4, imports.Count, "DllImports");
            CollectionAssert.IsEmpty(WithoutCdecl(typeof(Filters).Assembly));
            foreach (var import in imports)
            {
                Assert.IsTrue(import.Value.ExactSpelling, import.Key.Name + ": ExactSpelling");
                Assert.AreEqual(import.Key.Name, import.Value.EntryPoint, "entry point");
                StringAssert.IsMatch("^seriesfilters(_ext)?$", import.Value.Value,
                                     import.Key.Name + ": library");
                Assert.IsFalse(import.Value.SetLastError, import.Key.Name + ": SetLastError");
            }
        }

        [Test]
        public void TheCheckFindsAnImportWithoutCdecl()
        {
            // This test assembly declares one import the wrong way (never called): the check
            // must see it, or it proves nothing.
            CollectionAssert.AreEqual(new[] { "WrongDeclaration.SuperSmoother (Winapi)" },
                                      WithoutCdecl(typeof(ImportsTest).Assembly));
        }

        [Test]
        public void FiltersFollowTheExportList()
        {
            var entries = ExportList.Read();
            var expected = new List<string>();
            foreach (var entry in entries)
            {
                var parameters = new List<string> { "Single[] input" };
                parameters.AddRange(entry.Parameters.Select(p => p.Value.Name + " " + p.Key));
                expected.Add("Single[] " + entry.Name + "(" + string.Join(", ", parameters) + ")");
                parameters.Add("Single[] output");
                expected.Add("Void " + entry.Name + "(" + string.Join(", ", parameters) + ")");
            }
            var actual = typeof(Filters).GetMethods(BindingFlags.Public | BindingFlags.Static)
                             .Select(Signature).ToList();
            CollectionAssert.AreEquivalent(expected, actual);
        }

        [Test]
        public void StreamsFollowTheExportList()
        {
            var entries = ExportList.Read();
            var streams = typeof(Filters).Assembly.GetExportedTypes()
                              .Where(t => t.IsSubclassOf(typeof(FilterStream))).ToList();
            CollectionAssert.AreEquivalent(entries.Select(e => e.Name + "Stream"),
                                           streams.Select(t => t.Name));
            foreach (var entry in entries)
            {
                Type type = streams.Single(t => t.Name == entry.Name + "Stream");
                Assert.IsTrue(type.IsSealed, type.Name + " is sealed");
                var constructors = type.GetConstructors();
                Assert.AreEqual(1, constructors.Length, type.Name + " constructors");
                CollectionAssert.AreEqual(
                    entry.Parameters.Select(p => p.Value.Name + " " + p.Key),
                    constructors[0].GetParameters().Select(
                        p => p.ParameterType.Name + " " + p.Name),
                    type.Name + " constructor");
                // Each parameter is there to read back, under its name.
                foreach (var parameter in entry.Parameters)
                {
                    string name = char.ToUpperInvariant(parameter.Key[0]) +
                                  parameter.Key.Substring(1);
                    PropertyInfo property = type.GetProperty(name);
                    Assert.IsNotNull(property, type.Name + "." + name);
                    Assert.AreEqual(parameter.Value, property.PropertyType, type.Name + "." + name);
                }
                MethodInfo clone = type.GetMethod(
                    "Clone", BindingFlags.Public | BindingFlags.Instance | BindingFlags.DeclaredOnly);
                Assert.IsNotNull(clone, type.Name + ".Clone");
                Assert.AreEqual(type, clone.ReturnType, type.Name + ".Clone");
            }
        }

        [Test]
        public void ImportsFollowTheExportList()
        {
            Type native = typeof(Filters).Assembly.GetType("SeriesFilters.NativeMethods", true);
            foreach (var entry in ExportList.Read())
            {
                var parameters = new List<string> { "Single[] input" };
                parameters.AddRange(entry.Parameters.Select(p => p.Value.Name + " " + p.Key));
                parameters.Add("Int32 count");
                parameters.Add("Single[] output");
                MethodInfo import = native.GetMethod(entry.Name, Everything);
                Assert.IsNotNull(import, "NativeMethods." + entry.Name);
                Assert.AreEqual("Void " + entry.Name + "(" + string.Join(", ", parameters) + ")",
                                Signature(import));

                var initialiser = new List<string> { "UInt32[] stream" };
                initialiser.AddRange(entry.Parameters.Select(p => p.Value.Name + " " + p.Key));
                import = native.GetMethod(entry.Name + "StreamInit", Everything);
                Assert.IsNotNull(import, "NativeMethods." + entry.Name + "StreamInit");
                Assert.AreEqual("Int32 " + entry.Name + "StreamInit(" +
                                    string.Join(", ", initialiser) + ")",
                                Signature(import));
            }
        }

        private static string Signature(MethodInfo method)
        {
            return method.ReturnType.Name + " " + method.Name + "(" +
                   string.Join(", ", method.GetParameters()
                                         .Select(p => p.ParameterType.Name + " " + p.Name)
                                         .ToArray()) +
                   ")";
        }
    }

    /// <summary>A declaration without CallingConvention, as the trap looks: never called.</summary>
    internal static class WrongDeclaration
    {
        [DllImport("seriesfilters")]
        internal static extern void SuperSmoother(float[] input, int period, int count,
                                                  float[] output);
    }
}
