// The binding against the catalogue of the exports (src/catalogue.json), which it is made from:
// every export has its four methods, its stream class and its two imports, with the catalogue's
// parameters under their names, in their order and of their types; nothing else is public; every
// one of them is documented in the assembly's XML file with the catalogue's text; and the
// README's C# section names each export's method and stream.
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

        private static string List(params IEnumerable<string>[] parts)
        {
            return string.Join(", ", parts.SelectMany(p => p).ToArray());
        }

        [Test]
        public void FiltersHasTheFourFormsOfEachExportAndNothingElse()
        {
            var expected = new List<string>();
            foreach (Catalogue.Filter filter in Catalogue.Read())
            {
                foreach (string series in new[] { "Single[]", "Double[]" })
                {
                    var input = new[] { series + " input" };
                    expected.Add("Single[] " + filter.Name + "(" + List(input, Declared(filter)) +
                                 ")");
                    expected.Add("Void " + filter.Name + "(" +
                                 List(input, Declared(filter), new[] { "Single[] output" }) + ")");
                }
            }
            var actual = typeof(Filters).GetMethods(BindingFlags.Public | BindingFlags.Static)
                             .Select(Signature).ToList();
            CollectionAssert.AreEquivalent(expected, actual);
        }

        [Test]
        public void EachExportHasItsStreamClassAndNoOtherIsPublic()
        {
            var streams = typeof(Filters).Assembly.GetExportedTypes()
                              .Where(t => t.IsSubclassOf(typeof(FilterStream))).ToList();
            CollectionAssert.AreEquivalent(Catalogue.Read().Select(f => f.Name + "Stream"),
                                           streams.Select(t => t.Name));
            CollectionAssert.AreEquivalent(
                new[] { typeof(Filters), typeof(FilterStream) }.Concat(streams),
                typeof(Filters).Assembly.GetExportedTypes(), "the public types");
            foreach (Catalogue.Filter filter in Catalogue.Read())
            {
                Type type = streams.Single(t => t.Name == filter.Name + "Stream");
                Assert.IsTrue(type.IsSealed, type.Name + " is sealed");
                ConstructorInfo[] constructors = type.GetConstructors();
                Assert.AreEqual(1, constructors.Length, type.Name + " constructors");
                Assert.AreEqual(type.Name + "(" + List(Declared(filter)) + ")",
                                Signature(constructors[0]).Replace(".ctor", type.Name));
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
        public void EachExportHasItsTwoImports()
        {
            Type native = typeof(Filters).Assembly.GetType("SeriesFilters.NativeMethods", true);
            foreach (Catalogue.Filter filter in Catalogue.Read())
            {
                MethodInfo import = native.GetMethod(filter.Name, Everything);
                Assert.IsNotNull(import, "NativeMethods." + filter.Name);
                Assert.AreEqual("Void " + filter.Name + "(" +
                                    List(new[] { "Single& input" }, Declared(filter),
                                         new[] { "Int32 count", "Single& output" }) + ")",
                                Signature(import));
                import = native.GetMethod(filter.Name + "StreamInit", Everything);
                Assert.IsNotNull(import, "NativeMethods." + filter.Name + "StreamInit");
                Assert.AreEqual("Int32 " + filter.Name + "StreamInit(" +
                                    List(new[] { "UInt32& stream" }, Declared(filter)) + ")",
                                Signature(import));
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
            Assert.AreEqual(4, methods.Length, export + " methods");
            foreach (MethodInfo method in methods)
                parameters(method);
            MethodInfo main = methods.Single(m => m.ReturnType == typeof(float[]) &&
                                                  m.GetParameters()[0].ParameterType ==
                                                      typeof(float[]));
            StringAssert.Contains(filter.Summary, Text(doc(main).Element("summary")));
            Assert.IsNotEmpty(Text(doc(main).Element("remarks")), Id(main) + " remarks");

            Type stream = typeof(Filters).Assembly.GetType("SeriesFilters." + export + "Stream");
            StringAssert.Contains(filter.Summary, Text(doc(stream).Element("summary")));
            parameters(stream.GetConstructors().Single());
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
            }
        }
    }
}
