// The table of cases that the native build writes at test time (case_table_writer.cpp, linked
// against the library): every export on series with NaN, gaps, infinities, subnormals, NaN
// payloads and too few elements, with ordinary and odd parameters (0, negative, the int32
// extremes, NaN and infinite factors), with NaN propagated and skipped. Every call whose
// parameters lie in the filter's domain is made again through each form of the C# binding and
// must give the table's bits: the binding passes every such parameter on as the library takes it.
// Every other call must be refused by each form, before the library is called. The same for the
// settling bars and the response.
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
            internal NanPolicy Policy;
            internal Expected[] Output;
        }

        internal sealed class Settling
        {
            internal string Export, Parameters;
            internal double Tolerance;
            internal int Bars; // or the library's status
        }

        internal sealed class Response
        {
            internal string Export, Parameters;
            internal ulong[] Periods, Gains, Phases, Delays;
        }

        internal sealed class Table
        {
            internal Dictionary<string, float[]> Series = new Dictionary<string, float[]>();
            internal List<Call> Calls = new List<Call>();
            internal List<Settling> Settlings = new List<Settling>();
            internal List<Response> Responses = new List<Response>();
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
                else if (fields[0] == "settling")
                {
                    Assert.AreEqual(5, fields.Length, line);
                    read.Settlings.Add(new Settling
                    {
                        Export = fields[1], Parameters = fields[2],
                        Tolerance = BitConverter.Int64BitsToDouble((long)ParseWide(fields[3])),
                        Bars = int.Parse(fields[4], NumberStyles.AllowLeadingSign,
                                         CultureInfo.InvariantCulture),
                    });
                }
                else if (fields[0] == "response")
                {
                    Assert.AreEqual(7, fields.Length, line);
                    Func<int, ulong[]> column = k => Words(fields[k]).Select(ParseWide).ToArray();
                    read.Responses.Add(new Response
                    {
                        Export = fields[1], Parameters = fields[2], Periods = column(3),
                        Gains = column(4), Phases = column(5), Delays = column(6),
                    });
                }
                else
                {
                    Assert.That(fields[0], Is.EqualTo("call").Or.EqualTo("skip"), line);
                    Assert.AreEqual(5, fields.Length, line);
                    read.Calls.Add(new Call
                    {
                        Export = fields[1], Series = fields[2], Parameters = fields[3],
                        Policy = fields[0] == "skip" ? NanPolicy.Skip : NanPolicy.Propagate,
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

        private static ulong ParseWide(string word)
        {
            Assert.AreEqual(16, word.Length, "bits " + word);
            return ulong.Parse(word, NumberStyles.AllowHexSpecifier, CultureInfo.InvariantCulture);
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
                                                c.Series == "walk" && c.Parameters == "period=0" &&
                                                c.Policy == NanPolicy.Propagate);
            Assert.AreEqual(Bits.UnwrittenNaN, zero.Output[2].Bits, "period 0 gives NaN");
            Assert.IsTrue(cases.Calls.Any(c => c.Output.Any(e => e.Unwritten)), "unwritten");
            // Skipping leaves the gaps unwritten, and changes what follows them.
            Func<NanPolicy, Call> gaps = nan => cases.Calls.Single(
                c => c.Export == "SuperSmoother" && c.Series == "gaps" &&
                     c.Parameters == "period=20" && c.Policy == nan);
            Assert.IsTrue(gaps(NanPolicy.Skip).Output[30].Unwritten, "a gap skipped");
            Assert.AreNotEqual(gaps(NanPolicy.Skip).Output[29].Bits,
                               gaps(NanPolicy.Skip).Output[32].Bits);
            Assert.IsTrue(float.IsNaN(Bits.Float(gaps(NanPolicy.Propagate).Output[140 - 1].Bits)),
                          "a gap propagated");
            Assert.That(cases.Settlings.Count, Is.GreaterThanOrEqualTo(Catalogue.Read().Count));
            Assert.IsTrue(cases.Settlings.Any(c => c.Bars == -9 && Catalogue.TakesAll(
                                                       c.Export,
                                                       new Binding(c.Export).Arguments(
                                                           c.Parameters, true))),
                          "a filter that never settles, with parameters the binding takes");
            CollectionAssert.AreEquivalent(
                Catalogue.Read().Where(f => f.Linear).Select(f => f.Name).ToList(),
                cases.Responses.Select(c => c.Export).Distinct().ToList(), "the linear filters");
        }

        [Test, TestCaseSource("Exports")]
        public void Calls_(string export)
        {
            Table cases = Read();
            var binding = new Binding(export);
            // By policy: the calls taken and refused.
            var calls = new Dictionary<NanPolicy, int[]>
            {
                { NanPolicy.Propagate, new int[2] },
                { NanPolicy.Skip, new int[2] },
            };
            foreach (Call call in cases.Calls.Where(c => c.Export == export))
            {
                float[] input = cases.Series[call.Series];
                string what = string.Format("{0}({1}) on \"{2}\"", export, call.Parameters,
                                            call.Series);
                object[] arguments = binding.Arguments(call.Parameters, true);
                bool taken = Catalogue.TakesAll(export, arguments);
                if (taken)
                    CallChecks.Check(binding, arguments, input, call.Output, what, call.Policy);
                else
                    CallChecks.CheckRefused(binding, arguments, input, what, call.Policy);
                ++calls[call.Policy][taken ? 0 : 1];
            }
            foreach (var count in calls)
            {
                string what = "calls of " + export + " with " + count.Key;
                Assert.That(count.Value.Sum(), Is.GreaterThanOrEqualTo(100), what);
                Assert.That(count.Value[0], Is.GreaterThanOrEqualTo(50), what + ", taken");
                Assert.That(count.Value[1], Is.GreaterThan(0), what + ", refused");
            }
        }

        [Test, TestCaseSource("Exports")]
        public void SettlingBars_(string export)
        {
            var binding = new Binding(export);
            var settlings = Read().Settlings.Where(c => c.Export == export).ToList();
            Assert.That(settlings, Is.Not.Empty);
            int taken = 0, refused = 0;
            foreach (Settling c in settlings)
            {
                object[] arguments = binding.Arguments(c.Parameters, true);
                int? expected = c.Bars == -9 ? (int?)null : c.Bars;
                string what = string.Format(CultureInfo.InvariantCulture, "{0}({1}), tolerance {2}",
                                            export, c.Parameters, c.Tolerance);
                if (!Catalogue.TakesAll(export, arguments))
                {
                    Assert.Catch<ArgumentOutOfRangeException>(
                        () => binding.SettlingBars(arguments, c.Tolerance), what);
                    ++refused;
                    continue;
                }
                ++taken;
                if (c.Bars == -10 || c.Bars == -11)  // no figure: the exception says why
                {
                    Assert.Catch<ArgumentException>(
                        () => binding.SettlingBars(arguments, c.Tolerance), what);
                    continue;
                }
                Assert.AreEqual(expected, binding.SettlingBars(arguments, c.Tolerance), what);
                if (c.Tolerance == 0.01)
                    Assert.AreEqual(expected, binding.SettlingBars(arguments, null),
                                    what + ", the default tolerance");
            }
            Assert.That(taken, Is.GreaterThan(0), export + ": settling bars taken");
            Assert.That(refused, Is.GreaterThan(0), export + ": settling bars refused");
        }

        [Test, TestCaseSource("Exports")]
        public void Response_(string export)
        {
            var binding = new Binding(export);
            var responses = Read().Responses.Where(c => c.Export == export).ToList();
            Assert.AreEqual(binding.Linear, responses.Count > 0, export + ": responses");
            foreach (Response c in responses)
            {
                double[] periods = c.Periods.Select(b => BitConverter.Int64BitsToDouble((long)b))
                                       .ToArray();
                object[] arguments = binding.Arguments(c.Parameters, true);
                string what = export + "(" + c.Parameters + ")";
                if (!Catalogue.TakesAll(export, arguments))
                {
                    Assert.Catch<ArgumentOutOfRangeException>(
                        () => binding.Response(arguments, periods), what);
                    continue;
                }
                FrequencyResponse response = binding.Response(arguments, periods);
                Assert.AreEqual(periods.Length, response.Count, what);
                var columns = new[]
                {
                    Tuple.Create("period", c.Periods, response.CyclePeriods),
                    Tuple.Create("gain", c.Gains, response.Gains),
                    Tuple.Create("phase", c.Phases, response.Phases),
                    Tuple.Create("delay", c.Delays, response.Delays),
                };
                foreach (var column in columns)
                {
                    for (int i = 0; i < periods.Length; ++i)
                    {
                        ulong bits = (ulong)BitConverter.DoubleToInt64Bits(column.Item3[i]);
                        if (bits != column.Item2[i])
                            Assert.Fail("{0}: the {1} at period {2} is {3:X16}, expected {4:X16}",
                                        what, column.Item1, periods[i], bits, column.Item2[i]);
                    }
                }
            }
        }
    }
}
