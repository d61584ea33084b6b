// The imports of the binding, read by reflection: every DllImport declares the cdecl convention
// (on 32-bit x86 the default, stdcall, corrupts the stack after every call), names its entry point
// exactly, and imports from the library or its companion only (besides the two functions of Mono
// that bind the streams' Update and Peek).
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
            var all = Imports(typeof(Filters).Assembly);
            // Mono's own functions, with which the streams bind their Update and Peek as internal
            // calls under Mono: those two only, from the program that runs the assembly.
            var runtime = all.Where(import => import.Value.Value == "__Internal").ToList();
            CollectionAssert.AreEquivalent(
                new[] { "MonoStreamCalls.mono_add_internal_call_with_flags",
                        "MonoStreamCalls.mono_lookup_pinvoke_call" },
                runtime.Select(import => import.Key.DeclaringType.Name + "." + import.Key.Name));
            var imports = all.Where(import => import.Value.Value != "__Internal").ToList();
            // Each export, its stream initialiser, its form skipping gaps, both of them on
            // doubles, settling bars, bank size and bank initialiser, the response of each linear
            // one, and the calls every export shares (8 of streams, 13 of banks): the check sees
            // them all.
            Assert.AreEqual(8 * Catalogue.Read().Count +
                                Catalogue.Read().Count(f => f.Linear) + 8 + 13,
                            imports.Count, "DllImports");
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
    }

    /// <summary>A declaration without CallingConvention, as the trap looks: never called.</summary>
    internal static class WrongDeclaration
    {
        [DllImport("seriesfilters")]
        internal static extern void SuperSmoother(float[] input, int period, int count,
                                                  float[] output);
    }
}
