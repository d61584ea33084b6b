// Gaps skipped, by their definition: on random series with random gaps (none, sparse, runs,
// leading, all) and infinities now and then, every form of every filter with NaN bars skipped
// gives at the other bars, bit for bit, the export on the series with the gaps taken out, and NaN
// (or the caller's element) at the gaps: the returning and into-array forms of floats and doubles,
// in place, the stream bar by bar and in one chunk, and the bank (CallChecks). The forms without a
// policy skip too, and NanPolicy.Propagate gives the library's raw export.
using System;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;

namespace SeriesFilters.Tests
{
    [TestFixture]
    public class MissingDataTest
    {
        private const int Trials = 40;

        public static IEnumerable<TestCaseData> Exports()
        {
            return Catalogue.Cases();
        }

        /// <summary>A walk about 100.</summary>
        internal static float[] RandomWalk(Random random, int count)
        {
            var walk = new float[count];
            double level = 100;
            for (int i = 0; i < count; ++i)
            {
                level += random.NextDouble() * 2 - 1;
                walk[i] = (float)level;
            }
            return walk;
        }

        /// <summary>A walk with gaps of one kind, of NaNs of several bit patterns.</summary>
        private static float[] WithGaps(Random random, int count, out string kind)
        {
            float[] x = RandomWalk(random, count);
            var nans = new[] { float.NaN, Bits.Float(0x7FC00000u), Bits.Float(0xFFC12345u) };
            string[] kinds = { "none", "sparse", "runs", "leading", "all", "infinite" };
            kind = kinds[random.Next(kinds.Length)];
            int lead = kind == "leading" ? random.Next(count + 1) : 0;
            for (int i = 0; i < count; ++i)
            {
                bool gap = kind == "all" || i < lead ||
                           (kind == "sparse" && random.Next(20) == 0) ||
                           (kind == "runs" && i % 37 >= 30) ||
                           (kind == "infinite" && random.Next(10) == 0);
                if (gap)
                    x[i] = nans[random.Next(nans.Length)];
            }
            if (kind == "infinite" && count > 3)
                x[count / 2] = random.Next(2) == 0 ? float.PositiveInfinity
                                                    : float.NegativeInfinity;
            return x;
        }

        /// <summary>Parameters about the typical ones.</summary>
        private static object[] Near(Binding binding, Random random)
        {
            return binding.Typical()
                .Select(p => p is int ? (object)Math.Max(1, (int)p + random.Next(-5, 6))
                                      : (object)((float)p * (float)(0.8 + 0.2 * random.NextDouble())))
                .ToArray();
        }

        /// <summary>What skipping must give: the export on the bars that are not gaps, put back
        /// where they were; the gaps, and the elements the export leaves unwritten, untouched.</summary>
        private static Expected[] Compressed(Binding binding, object[] arguments, float[] x)
        {
            var places = Enumerable.Range(0, x.Length).Where(i => !float.IsNaN(x[i])).ToArray();
            float[] numbers = places.Select(i => x[i]).ToArray();
            // Two fills tell the unwritten elements from the written.
            float[] first = Bits.Filled(numbers.Length, 0x7F8A5A5Au);
            float[] second = Bits.Filled(numbers.Length, 0xFF85A5A5u);
            binding.CallInto(numbers, arguments, first, NanPolicy.Propagate);
            binding.CallInto(numbers, arguments, second, NanPolicy.Propagate);
            var expected = Enumerable.Repeat(Expected.Untouched, x.Length).ToArray();
            for (int k = 0; k < places.Length; ++k)
            {
                if (Bits.Of(first[k]) == Bits.Of(second[k]))
                    expected[places[k]] = Expected.Value(Bits.Of(first[k]));
            }
            return expected;
        }

        [Test, TestCaseSource("Exports")]
        public void EveryFormSkipsGapsAsIfTheyWereNotThere_(string export)
        {
            var binding = new Binding(export);
            var random = new Random(export.GetHashCode() & 0xFFFF);
            var kinds = new HashSet<string>();
            for (int trial = 0; trial < Trials; ++trial)
            {
                string kind;
                float[] x = WithGaps(random, random.Next(0, 260), out kind);
                kinds.Add(kind);
                object[] arguments = Near(binding, random);
                string what = string.Format("{0}({1}), trial {2}, {3} gaps in {4} bars", export,
                                            string.Join(", ", arguments), trial, kind, x.Length);
                CallChecks.Check(binding, arguments, x, Compressed(binding, arguments, x), what,
                                 NanPolicy.Skip);
            }
            Assert.That(kinds.Count, Is.GreaterThanOrEqualTo(5), "kinds of gaps");
        }

        [Test]
        public void PropagateIsTheRawExportAndSkipTheDefault()
        {
            float[] closes = { 100, 101, float.NaN, 103, 102, 105 };
            float[] raw = Filters.SuperSmoother(closes, 10, NanPolicy.Propagate);
            Assert.IsTrue(raw.Skip(2).All(float.IsNaN), "a NaN propagates");
            float[] skipped = Filters.SuperSmoother(closes, 10);
            Assert.AreEqual(Bits.UnwrittenNaN, Bits.Of(skipped[2]), "the gap");
            CallChecks.AssertSameBits(Filters.SuperSmoother(new float[] { 100, 101, 103, 102, 105 },
                                                            10),
                                      skipped.Where((x, i) => i != 2).ToArray(), "the others");
            var stream = new SuperSmootherStream(10);
            stream.UpdateMany(new float[] { 100, 101 });
            Assert.IsNaN(stream.Update(float.NaN));
            Assert.AreEqual(2, stream.Bars, "a gap is not a bar");
            Assert.AreEqual(Bits.Of(skipped[3]), Bits.Of(stream.Update(103)));
            var raw2 = new SuperSmootherStream(10, NanPolicy.Propagate);
            raw2.UpdateMany(new float[] { 100, 101, float.NaN });
            Assert.IsNaN(raw2.Update(103), "a NaN stays in a propagating stream");
            Assert.AreEqual(NanPolicy.Skip, default(NanPolicy), "the default policy");
        }
    }
}
