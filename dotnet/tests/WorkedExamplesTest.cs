// The worked examples of tests/data/worked_examples.csv, which every binding checks: each through
// every form of the C# binding, bit for bit. Each example's parameters are given by name, so the
// binding must take them under the export's names.
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using NUnit.Framework;

namespace SeriesFilters.Tests
{
    [TestFixture]
    public class WorkedExamplesTest
    {
        internal sealed class Example
        {
            internal string Name, Export, Parameters;
            internal float[] Input;
            internal Expected[] Output;

            public override string ToString()
            {
                return Name;
            }
        }

        internal static List<Example> Read()
        {
            string path = TestFiles.Named("SERIESFILTERS_WORKED_EXAMPLES");
            string[] lines = File.ReadAllLines(path);
            Assert.AreEqual("name,export,parameters,input,expected", lines[0], path + ": header");
            var examples = new List<Example>();
            foreach (string line in lines.Skip(1))
            {
                if (line.Trim().Length == 0)
                    continue;
                string[] fields = line.Split(',');
                Assert.AreEqual(5, fields.Length, path + ": " + line);
                var example = new Example
                {
                    Name = fields[0], Export = fields[1], Parameters = fields[2],
                    Input = Words(fields[3]).Select(Bits.ParseDecimal).ToArray(),
                };
                example.Output = new Expected[example.Input.Length];
                int index = 0;
                foreach (string word in Words(fields[4]))
                {
                    if (word.StartsWith("@", StringComparison.Ordinal))
                    {
                        index = int.Parse(word.Substring(1));
                        continue;
                    }
                    Assert.That(index, Is.LessThan(example.Input.Length), example.Name);
                    example.Output[index++] = word == "-" ? Expected.Untouched
                                                          : Expected.Value(Bits.Of(
                                                                Bits.ParseDecimal(word)));
                }
                examples.Add(example);
            }
            return examples;
        }

        private static string[] Words(string text)
        {
            return text.Split(new[] { ' ' }, StringSplitOptions.RemoveEmptyEntries);
        }

        public static IEnumerable<TestCaseData> Examples()
        {
            return Read().Select(e => new TestCaseData(e.Name).SetName(e.Name));
        }

        [Test]
        public void EveryExportHasAnExample()
        {
            var covered = Read().Select(e => e.Export).ToList();
            CollectionAssert.IsEmpty(Catalogue.Read().Select(f => f.Name).Except(covered),
                                     "exports without a worked example");
        }

        [Test, TestCaseSource("Examples")]
        public void Example_(string name)
        {
            Example example = Read().Single(e => e.Name == name);
            var binding = new Binding(example.Export);
            object[] arguments = binding.Arguments(example.Parameters, false);
            CallChecks.Check(binding, arguments, example.Input, example.Output, name,
                             NanPolicy.Propagate);
            // Without NaN bars, skipping them changes nothing.
            if (!example.Input.Any(float.IsNaN))
                CallChecks.Check(binding, arguments, example.Input, example.Output, name,
                                 NanPolicy.Skip);
        }

        [Test]
        public void DecimalsBecomeTheNearestFloat()
        {
            Assert.AreEqual(0x42C80000u, Bits.Of(Bits.ParseDecimal("100")));
            Assert.AreEqual(0x3DCCCCCDu, Bits.Of(Bits.ParseDecimal("0.1")));
            Assert.AreEqual(0xBF800000u, Bits.Of(Bits.ParseDecimal("-1")));
            Assert.AreEqual(0x80000000u, Bits.Of(Bits.ParseDecimal("-0")));
            Assert.AreEqual(0x00000001u, Bits.Of(Bits.ParseDecimal("1e-45")));
            Assert.AreEqual(0x00000000u, Bits.Of(Bits.ParseDecimal("7e-46")));
            Assert.AreEqual(0x00000001u, Bits.Of(Bits.ParseDecimal("7.1e-46")));
            Assert.AreEqual(0x7F7FFFFFu, Bits.Of(Bits.ParseDecimal("3.40282347e38")));
            // 1 + 2^-24 lies half way between 1 and the next float: ties go to the even one, 1;
            // a little above it rounds up.
            Assert.AreEqual(0x3F800000u, Bits.Of(Bits.ParseDecimal("1.000000059604644775390625")));
            Assert.AreEqual(0x3F800001u,
                            Bits.Of(Bits.ParseDecimal("1.000000059604644775390626")));
            // 1 + 3 * 2^-24, half way between two floats whose even neighbour is the upper one.
            Assert.AreEqual(0x3F800002u, Bits.Of(Bits.ParseDecimal("1.000000178813934326171875")));
            Assert.AreEqual(Bits.Of(5.81031609f), Bits.Of(Bits.ParseDecimal("5.81031609")));
        }
    }
}
