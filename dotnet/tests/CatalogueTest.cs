// The binding against the catalogue of the exports (src/catalogue.json), which it is made from:
// every export has its eight methods, its settling bars, its response where it is linear (and only
// there), its stream and bank classes and its imports, with the catalogue's parameters under their
// names, in their order and of their types; nothing else is public; every one of them is
// documented in the assembly's XML file with the catalogue's text; and the README's C# section
// names each export's method, stream and bank.
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Text.RegularExpressions;
using System.Xml.Linq;
using NUnit.Framework;

namespace SeriesFilters.Tests
{
    [TestFixture]
    public class CatalogueTest
    {
        private const BindingFlags Everything = BindingFlags.Public | BindingFlags.NonPublic |
                                              BindingFlags.Static | BindingFlags.Instance |
                                              BindingFlags.DeclaredOnly;

        private static string Signature(MethodBase method)
        {
            string result = method is MethodInfo ? ((MethodInfo)method).ReturnType.Name + " " : "";
            return result + method.Name + "(" +
                   string.Join(", ", method.GetParameters()
                                         .Select(p => p.ParameterType.Name + " " + p.Name)
                                         .ToArray()) +
                   ")";
        }

        private static IEnumerable<string> Declared(Catalogue.Filter filter)
        {
            return filter.Parameters.Select(p => p.ClrType.Name + " " + p.Name);
        }

        /// <summary>The bank's arrays: one per parameter, named in the plural.</summary>
        private static IEnumerable<string> Plural(Catalogue.Filter filter)
        {
            return filter.Parameters.Select(p => p.ClrType.Name + "[] " + p.Name + "s");
        }

        private static string List(params IEnumerable<string>[] parts)
        {
            return string.Join(", ", parts.SelectMany(p => p).ToArray());
        }

        [Test]
        public void FiltersHasTheFormsOfEachExportAndNothingElse()
        {
            var expected = new List<string>();
            foreach (Catalogue.Filter filter in Catalogue.Read())
            {
                foreach (string series in new[] { "Single[]", "Double[]" })
                {
                    foreach (string[] policy in new[] { new string[0],
                                                        new[] { "NanPolicy nan" } })
                    {
                        var input = new[] { series + " input" };
                        expected.Add("Single[] " + filter.Name + "(" +
                                     List(input, Declared(filter), policy) + ")");
                        expected.Add("Void " + filter.Name + "(" +
                                     List(input, Declared(filter), new[] { "Single[] output" },
                                          policy) +
                                     ")");
                    }
                }
                expected.Add("Nullable`1 " + filter.Name + "SettlingBars(" +
                             List(Declared(filter)) + ")");
                expected.Add("Nullable`1 " + filter.Name + "SettlingBars(" +
                             List(Declared(filter), new[] { "Double tolerance" }) + ")");
                if (filter.Linear)
                    expected.Add("FrequencyResponse " + filter.Name + "Response(" +
                                 List(Declared(filter), new[] { "Double[] cyclePeriods" }) + ")");
            }
            var actual = typeof(Filters).GetMethods(BindingFlags.Public | BindingFlags.Static)
                             .Select(Signature).ToList();
            CollectionAssert.AreEquivalent(expected, actual);
        }

        private static void AssertConstructors(Type type, params IEnumerable<string>[] forms)
        {
            CollectionAssert.AreEquivalent(
                forms.Select(f => type.Name + "(" + List(f) + ")"),
                type.GetConstructors().Select(c => Signature(c).Replace(".ctor", type.Name)),
                type.Name + " constructors");
        }

        [Test]
        public void EachExportHasItsStreamAndBankClassesAndNoOtherIsPublic()
        {
            var streams = typeof(Filters).Assembly.GetExportedTypes()
                              .Where(t => t.IsSubclassOf(typeof(FilterStream))).ToList();
            var banks = typeof(Filters).Assembly.GetExportedTypes()
                            .Where(t => t.IsSubclassOf(typeof(FilterBank)) && !t.IsAbstract)
                            .ToList();
            CollectionAssert.AreEquivalent(Catalogue.Read().Select(f => f.Name + "Stream"),
                                           streams.Select(t => t.Name));
            CollectionAssert.AreEquivalent(Catalogue.Read().Select(f => f.Name + "Bank"),
                                           banks.Select(t => t.Name));
            CollectionAssert.AreEquivalent(
                new[] { typeof(Filters), typeof(FilterStream), typeof(FilterBank),
                        typeof(FilterBank<>), typeof(NanPolicy), typeof(FrequencyResponse) }
                    .Concat(streams).Concat(banks),
                typeof(Filters).Assembly.GetExportedTypes(), "the public types");
            var nan = new[] { "NanPolicy nan" };
            var symbols = new[] { "Int32 symbols" };
            foreach (Catalogue.Filter filter in Catalogue.Read())
            {
                Type type = streams.Single(t => t.Name == filter.Name + "Stream");
                Type bank = banks.Single(t => t.Name == filter.Name + "Bank");
                Assert.IsTrue(type.IsSealed, type.Name + " is sealed");
                Assert.IsTrue(bank.IsSealed, bank.Name + " is sealed");
                Assert.AreEqual(typeof(FilterBank<>).MakeGenericType(type), bank.BaseType,
                                bank.Name + "'s base");
                AssertConstructors(type, Declared(filter), Declared(filter).Concat(nan));
                AssertConstructors(bank, Plural(filter), Plural(filter).Concat(nan),
                                   symbols.Concat(Declared(filter)),
                                   symbols.Concat(Declared(filter)).Concat(nan));
                // The bank's parameters, read back in the plural.
                CollectionAssert.AreEqual(
                    filter.Parameters.Select(p => "IReadOnlyList`1 " + p.Property + "s"),
                    bank.GetProperties(BindingFlags.Public | BindingFlags.Instance |
                                       BindingFlags.DeclaredOnly)
                        .Select(p => p.PropertyType.Name + " " + p.Name),
                    bank.Name + " properties");
                // Each parameter is there to read back, under its name; nothing else is added.
                CollectionAssert.AreEqual(
                    filter.Parameters.Select(p => p.ClrType.Name + " " + p.Property),
                    type.GetProperties(BindingFlags.Public | BindingFlags.Instance |
                                       BindingFlags.DeclaredOnly)
                        .Select(p => p.PropertyType.Name + " " + p.Name),
                    type.Name + " properties");
                MethodInfo clone = type.GetMethod("Clone", BindingFlags.Public |
                                                               BindingFlags.Instance |
                                                               BindingFlags.DeclaredOnly);
                Assert.IsNotNull(clone, type.Name + ".Clone");
                Assert.AreEqual(type, clone.ReturnType, type.Name + ".Clone");
            }
        }

        [Test]
        public void EachExportHasItsImports()
        {
            Type native = typeof(Filters).Assembly.GetType("SeriesFilters.NativeMethods", true);
            foreach (Catalogue.Filter filter in Catalogue.Read())
            {
                var series = new[] { "Single& input" };
                var ends = new[] { "Int32 count", "Single& output" };
                var references = filter.Parameters.Select(p => p.ClrType.Name + "& " + p.Name +
                                                               "s");
                var expected = new List<string>
                {
                    "Void " + filter.Name + "(" + List(series, Declared(filter), ends) + ")",
                    "Int32 " + filter.Name + "StreamInit(" +
                        List(new[] { "UInt32& stream" }, Declared(filter)) + ")",
                    "Void " + filter.Name + "SkipNaN(" + List(series, Declared(filter), ends) +
                        ")",
                    "Int32 " + filter.Name + "SettlingBars(" +
                        List(Declared(filter), new[] { "Double tolerance" }) + ")",
                    "Int64 " + filter.Name + "BankBytes(Int32 symbols)",
                    "Int32 " + filter.Name + "BankInit(" +
                        List(new[] { "IntPtr bank", "Int32 symbols" }, references) + ")",
                };
                if (filter.Linear)
                    expected.Add("Int32 " + filter.Name + "Response(" +
                                 List(Declared(filter),
                                      new[] { "Int32 count", "Double& periods", "Double& gains",
                                              "Double& phases", "Double& delays" }) +
                                 ")");
                var names = new[] { "", "StreamInit", "SkipNaN", "SettlingBars", "Response",
                                    "BankBytes", "BankInit" }.Select(n => filter.Name + n);
                CollectionAssert.AreEquivalent(
                    expected,
                    native.GetMethods(Everything).Where(m => names.Contains(m.Name))
                        .Select(Signature),
                    "the imports of " + filter.Name);
            }
        }

        /// <summary>The assembly's XML documentation: member id to its element.</summary>
        private static Dictionary<string, XElement> Documentation()
        {
            string path = Path.ChangeExtension(typeof(Filters).Assembly.Location, ".xml");
            Assert.IsTrue(File.Exists(path), path + " is beside the assembly");
            return XDocument.Load(path).Descendants("member")
                .ToDictionary(m => (string)m.Attribute("name"));
        }

        /// <summary>An element's text with its whitespace as single spaces.</summary>
        private static string Text(XElement element)
        {
            return element == null ? "" : Regex.Replace(element.Value, @"\s+", " ").Trim();
        }

        private static string Id(MemberInfo member)
        {
            var method = member as MethodBase;
            if (method == null)
                return (member is Type ? "T:" + ((Type)member).FullName
                                       : "P:" + member.DeclaringType.FullName + "." + member.Name);
            string name = method is ConstructorInfo ? "#ctor" : method.Name;
            string parameters = string.Join(",", method.GetParameters()
                                                     .Select(p => p.ParameterType.FullName)
                                                     .ToArray());
            return "M:" + method.DeclaringType.FullName + "." + name +
                   (parameters.Length > 0 ? "(" + parameters + ")" : "");
        }

        public static IEnumerable<TestCaseData> Exports()
        {
            return Catalogue.Cases();
        }

        [Test, TestCaseSource("Exports")]
        public void Documented_(string export)
        {
            Dictionary<string, XElement> docs = Documentation();
            Catalogue.Filter filter = Catalogue.Named(export);
            Func<MemberInfo, XElement> doc = member =>
            {
                XElement element;
                Assert.IsTrue(docs.TryGetValue(Id(member), out element), Id(member) + " has docs");
                Assert.IsNotEmpty(Text(element.Element("summary")), Id(member) + " summary");
                return element;
            };
            Action<MethodBase> parameters = method =>
            {
                XElement element = doc(method);
                foreach (ParameterInfo parameter in method.GetParameters())
                {
                    XElement described = element.Elements("param")
                        .SingleOrDefault(p => (string)p.Attribute("name") == parameter.Name);
                    Assert.IsNotEmpty(Text(described), Id(method) + ": " + parameter.Name);
                    Catalogue.Parameter own = filter.Parameters.SingleOrDefault(
                        p => p.Name == parameter.Name);
                    if (own != null)
                        StringAssert.Contains(own.Summary, Text(described),
                                              Id(method) + ": " + parameter.Name);
                }
            };

            MethodInfo[] methods = typeof(Filters).GetMethods(BindingFlags.Public |
                                                              BindingFlags.Static)
                                       .Where(m => m.Name == export).ToArray();
            Assert.AreEqual(8, methods.Length, export + " methods");
            foreach (MethodInfo method in methods)
                parameters(method);
            MethodInfo main = methods.Single(m => m.ReturnType == typeof(float[]) &&
                                                  m.GetParameters()[0].ParameterType ==
                                                      typeof(float[]) &&
                                                  m.GetParameters().Last().ParameterType !=
                                                      typeof(NanPolicy));
            StringAssert.Contains(filter.Summary, Text(doc(main).Element("summary")));
            Assert.IsNotEmpty(Text(doc(main).Element("remarks")), Id(main) + " remarks");

            foreach (string name in new[] { "SettlingBars", "Response" })
                foreach (MethodInfo method in typeof(Filters).GetMethods().Where(
                             m => m.Name == export + name))
                    parameters(method);

            Type stream = typeof(Filters).Assembly.GetType("SeriesFilters." + export + "Stream");
            StringAssert.Contains(filter.Summary, Text(doc(stream).Element("summary")));
            foreach (ConstructorInfo constructor in stream.GetConstructors())
                parameters(constructor);
            Type bank = typeof(Filters).Assembly.GetType("SeriesFilters." + export + "Bank");
            StringAssert.Contains(filter.Summary, Text(doc(bank).Element("summary")));
            foreach (ConstructorInfo constructor in bank.GetConstructors())
            {
                XElement element = doc(constructor);
                foreach (ParameterInfo parameter in constructor.GetParameters())
                {
                    XElement described = element.Elements("param").SingleOrDefault(
                        p => (string)p.Attribute("name") == parameter.Name);
                    Assert.IsNotEmpty(Text(described), Id(constructor) + ": " + parameter.Name);
                    Catalogue.Parameter own = filter.Parameters.SingleOrDefault(
                        p => p.Name == parameter.Name || p.Name + "s" == parameter.Name);
                    if (own != null)
                        StringAssert.Contains(own.Summary, Text(described),
                                              Id(constructor) + ": " + parameter.Name);
                }
            }
            foreach (Catalogue.Parameter parameter in filter.Parameters)
                StringAssert.Contains(
                    parameter.Summary,
                    Text(doc(bank.GetProperty(parameter.Property + "s")).Element("summary")));
            foreach (Catalogue.Parameter parameter in filter.Parameters)
                StringAssert.Contains(
                    parameter.Summary,
                    Text(doc(stream.GetProperty(parameter.Property)).Element("summary")));
        }

        [Test]
        public void TheReadmeNamesEveryExport()
        {
            string readme = File.ReadAllText(TestFiles.Named("SERIESFILTERS_README"));
            Match section = Regex.Match(readme, @"\n## From C#\n(.*?)(\n## |$)",
                                        RegexOptions.Singleline);
            Assert.IsTrue(section.Success, "the README has a section \"From C#\"");
            foreach (Catalogue.Filter filter in Catalogue.Read())
            {
                string arguments = List(filter.Parameters.Select(p => p.Name));
                StringAssert.Contains(filter.Name + "(input, " + arguments + ")",
                                      section.Groups[1].Value, "the README's C# section");
                StringAssert.Contains(filter.Name + "Stream(" + arguments + ")",
                                      section.Groups[1].Value, "the README's C# section");
                StringAssert.Contains(
                    filter.Name + "Bank(" + List(filter.Parameters.Select(p => p.Name + "s")) +
                        ")",
                    section.Groups[1].Value, "the README's C# section");
            }
        }
    }
}
