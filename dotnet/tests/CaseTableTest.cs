// The table of cases that the native build writes at test time (case_table_writer.cpp, linked
// against the library): every export on series with NaN, infinities, subnormals, NaN payloads and
// too few elements, with ordinary and odd parameters (0, negative, the int32 extremes, NaN and
// infinite factors). Every call is made again through each form of the C# binding and must give
// the table's bits: the binding passes every parameter on as the export takes it.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.Linq;
using NUnit.Framework;

namespace SeriesFilters.Tests
{
    [TestFixture]
    public class CaseTableTest
    {
        internal sealed class Call
        {
            internal string Export, Series, Parameters;
            internal Expected[] Output;
        }

        internal sealed class Table
        {
            internal Dictionary<string, float[]> Series = new Dictionary<string, float[]>();
            internal List<Call> Calls = new List<Call>();
        }

        private static Table table;

        /// <summary>The table, written once per run by the native writer.</summary>
        internal static Table Read()
        {
            if (table != null)
                return table;
            string writer = TestFiles.Named("SERIESFILTERS_CASE_TABLE_WRITER");
            var start = new ProcessStartInfo(writer)
            {
                UseShellExecute = false,
                RedirectStandardOutput = true,
                RedirectStandardError = true,
            };
            string text, errors;
            using (Process process = Process.Start(start))
            {
                var errorTask = process.StandardError.ReadToEndAsync();
                text = process.StandardOutput.ReadToEnd();
                errors = errorTask.Result;
                process.WaitForExit();
                Assert.AreEqual(0, process.ExitCode, writer + " failed: " + errors);
            }
            var read = new Table();
            foreach (string line in text.Split('\n'))
            {
                if (line.Length == 0 || line.StartsWith("#", StringComparison.Ordinal))
                    continue;
                string[] fields = line.Split('\t');
                if (fields[0] == "series")
                {
                    Assert.AreEqual(3, fields.Length, line);
                    read.Series.Add(fields[1], Words(fields[2]).Select(ParseBits)
                                                   .Select(Bits.Float).ToArray());
                }
                else
                {
                    Assert.AreEqual("call", fields[0], line);
                    Assert.AreEqual(5, fields.Length, line);
                    read.Calls.Add(new Call
                    {
                        Export = fields[1], Series = fields[2], Parameters = fields[3],
                        Output = Words(fields[4])
                                     .Select(w => w == "-" ? Expected.Untouched
                                                           : Expected.Value(ParseBits(w)))
                                     .ToArray(),
                    });
                }
            }
            table = read;
            return table;
        }

        private static string[] Words(string text)
        {
            return text.Split(new[] { ' ' }, StringSplitOptions.RemoveEmptyEntries);
        }

        private static uint ParseBits(string word)
        {
            Assert.AreEqual(8, word.Length, "bits " + word);
            return uint.Parse(word, NumberStyles.AllowHexSpecifier, CultureInfo.InvariantCulture);
        }

        public static IEnumerable<TestCaseData> Exports()
        {
            return Catalogue.Cases();
        }

        [Test]
        public void TheTableCoversEveryExport()
        {
            Table cases = Read();
            Assert.That(cases.Series.Count, Is.GreaterThanOrEqualTo(10), "series");
            CollectionAssert.AreEquivalent(Catalogue.Read().Select(f => f.Name).ToList(),
                                           cases.Calls.Select(c => c.Export).Distinct().ToList());
            // The odd parameters are there, and give what the header says.
            Assert.IsTrue(cases.Calls.Any(c => c.Export == "SuperSmoother" &&
                                               c.Parameters == "period=-2147483648"));
            Call zero = cases.Calls.Single(c => c.Export == "SuperSmoother" &&
                                                c.Series == "walk" && c.Parameters == "period=0");
            Assert.AreEqual(Bits.UnwrittenNaN, zero.Output[2].Bits, "period 0 gives NaN");
            Assert.IsTrue(cases.Calls.Any(c => c.Output.Any(e => e.Unwritten)), "unwritten");
        }

        [Test, TestCaseSource("Exports")]
        public void Calls_(string export)
        {
            Table cases = Read();
            var binding = new Binding(export);
            int calls = 0;
            foreach (Call call in cases.Calls.Where(c => c.Export == export))
            {
                float[] input = cases.Series[call.Series];
                string what = string.Format("{0}({1}) on \"{2}\"", export, call.Parameters,
                                            call.Series);
                CallChecks.Check(binding, binding.Arguments(call.Parameters, true), input,
                                 call.Output, what);
                ++calls;
            }
            Assert.That(calls, Is.GreaterThanOrEqualTo(100), "calls of " + export);
        }
    }
}
