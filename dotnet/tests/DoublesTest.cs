// Series of doubles: each element becomes the nearest float (ties to even), which the test works
// out from the bits, not by a cast: halfway between two floats, just above and below, past the
// largest float, among the subnormals, zeros, infinities and NaN. Then every export and stream
// given the doubles gives the bits it gives for those floats, and every export, with NaN bars
// among the doubles, under both policies.
using System;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;

namespace SeriesFilters.Tests
{
    [TestFixture]
    public class DoublesTest
    {
        private static double Double(long bits)
        {
            return BitConverter.Int64BitsToDouble(bits);
        }

        private static long BitsOf(double value)
        {
            return BitConverter.DoubleToInt64Bits(value);
        }

        /// <summary>The double halfway between the float of bits b and the next one up (both
        /// positive and finite), exact: a float has 24 significant bits, a double 53.</summary>
        private static double Halfway(uint b)
        {
            double low = Bits.Float(b), high = Bits.Float(b + 1);
            return low + (high - low) / 2;
        }

        /// <summary>Doubles and the bits of the float each must become.</summary>
        private static List<Tuple<string, double, uint>> Cases()
        {
            var cases = new List<Tuple<string, double, uint>>();
            Action<string, double, uint> add = (what, value, bits) =>
            {
                cases.Add(Tuple.Create(what, value, bits));
                cases.Add(Tuple.Create("-(" + what + ")", -value, bits | 0x80000000u));
            };
            // Halfway between two floats: to the even one; a double's last bit either way: to
            // the nearer.
            foreach (uint b in new[] { 0x42C80000u, 0x42C80001u, 0x3F800000u, 0x4B7FFFFFu,
                                       0x00000002u, 0x00000003u, 0x007FFFFFu, 0x7F7FFFFEu })
            {
                string name = Bits.Hex(b) + "+half";
                double half = Halfway(b);
                add(name, half, (b & 1) == 0 ? b : b + 1);
                add(name + " and a bit", Double(BitsOf(half) + 1), b + 1);
                add(name + " less a bit", Double(BitsOf(half) - 1), b);
            }
            // Past the largest float: half an ulp more is a tie, which goes to the even one, the
            // infinity; less than that stays finite.
            double largest = float.MaxValue, tie = largest + Math.Pow(2, 103);
            add("the largest float", largest, 0x7F7FFFFFu);
            add("the largest and half an ulp", tie, 0x7F800000u);
            add("just below that", Double(BitsOf(tie) - 1), 0x7F7FFFFFu);
            add("1e300", 1e300, 0x7F800000u);
            add("infinity", double.PositiveInfinity, 0x7F800000u);
            // Below the smallest subnormal: half of it is a tie that goes to zero.
            add("2^-150", Math.Pow(2, -150), 0x00000000u);
            add("2^-150 and a bit", Double(BitsOf(Math.Pow(2, -150)) + 1), 0x00000001u);
            add("1e-320 (a subnormal double)", 1e-320, 0x00000000u);
            add("zero", 0.0, 0x00000000u);
            add("100", 100.0, 0x42C80000u);
            add("16777217", 16777217.0, 0x4B800000u);
            return cases;
        }

        [Test]
        public void EachDoubleBecomesTheNearestFloat()
        {
            // SuperSmoother copies elements 0 and 1, and bar 0 of its stream, so they show the
            // float that each double became.
            foreach (var c in Cases())
            {
                var pair = new[] { c.Item2, c.Item2 };
                var output = new float[2];
                Filters.SuperSmoother(pair, 10, output);
                var stream = new SuperSmootherStream(10);
                uint[] seen =
                {
                    Bits.Of(Filters.SuperSmoother(pair, 10)[0]), Bits.Of(output[1]),
                    Bits.Of(stream.Peek(c.Item2)), Bits.Of(stream.Update(c.Item2)),
                    Bits.Of(new SuperSmootherStream(10).UpdateMany(pair)[1]),
                };
                foreach (uint bits in seen)
                    Assert.AreEqual(Bits.Hex(c.Item3), Bits.Hex(bits), c.Item1);
            }
        }

        [Test]
        public void NaNStaysNaN()
        {
            var nans = new[] { double.NaN, Double(0x7FF0000000000001L), Double(-1L) };
            foreach (double nan in nans)
            {
                float[] copied = Filters.SuperSmoother(new[] { nan, nan }, 10);
                Assert.IsTrue(copied.All(float.IsNaN), "from " + BitsOf(nan).ToString("X16"));
            }
        }

        public static IEnumerable<TestCaseData> Exports()
        {
            return Catalogue.Cases();
        }

        [Test, TestCaseSource("Exports")]
        public void AnExportGivesForDoublesWhatItGivesForTheirFloats_(string export)
        {
            // A walk about 100 whose bars lie on the edges of the cases: ties and their
            // neighbours, so that a wrong rounding moves a bar.
            var rounding = Cases().Where(c => Math.Abs(c.Item2) > 1 && Math.Abs(c.Item2) < 1e6)
                               .ToList();
            var doubles = new double[150];
            var floats = new float[doubles.Length];
            for (int i = 0; i < doubles.Length; ++i)
            {
                var c = rounding[i % rounding.Count];
                double scale = 100 / Math.Abs(c.Item2);
                // A power of two keeps the tie a tie.
                double power = Math.Pow(2, Math.Round(Math.Log(scale, 2)));
                doubles[i] = c.Item2 * power * (i % 3 == 0 ? -1 : 1);
                floats[i] = (float)(Bits.Float(c.Item3) * power) * (i % 3 == 0 ? -1 : 1);
            }
            var binding = new Binding(export);
            object[] arguments = binding.Typical();
            uint[] expected = binding.Call(floats, arguments).Select(Bits.Of).ToArray();
            Bits.AssertEqual(expected, binding.Call(doubles, arguments), doubles.Length,
                             export + " of doubles");
            float[] into = Bits.Filled(doubles.Length, Bits.UnwrittenNaN);
            binding.CallInto(doubles, arguments, into);
            Bits.AssertEqual(expected, into, doubles.Length, export + " of doubles, into an array");
            // Streams: bar by bar from the first, so compare with a stream of the floats.
            uint[] streamed = binding.NewStream(arguments).UpdateMany(floats).Select(Bits.Of)
                                  .ToArray();
            Bits.AssertEqual(streamed, binding.NewStream(arguments).UpdateMany(doubles),
                             doubles.Length, export + "Stream of doubles");
        }

        [Test, TestCaseSource("Exports")]
        public void DoublesWithNaNGiveWhatTheirFloatsGiveUnderBothPolicies_(string export)
        {
            // Every case, from the ties to the overflows and underflows, about 100 (those whose
            // floats are finite and not tiny) or as they are, among NaNs of several payloads:
            // leading, alone and in a run. The float form on the series rounded here is what to
            // expect, returned and into an array whose unwritten elements must keep their bits.
            var cases = Cases();
            var nans = new[] { double.NaN, Double(0x7FF0000000000001L), Double(-1L) };
            var doubles = new double[160];
            for (int i = 0; i < doubles.Length; ++i)
            {
                if (i < 3 || i % 23 == 7 || (i >= 90 && i < 96))
                {
                    doubles[i] = nans[i % nans.Length];
                    continue;
                }
                double x = cases[i % cases.Count].Item2;
                doubles[i] = i % 2 == 0 && Math.Abs(x) > 1 && Math.Abs(x) < 1e6
                                 ? x * Math.Pow(2, Math.Round(Math.Log(100 / Math.Abs(x), 2)))
                                 : x;
            }
            var floats = doubles.Select(x => (float)x).ToArray();
            var binding = new Binding(export);
            object[] arguments = binding.Typical();
            foreach (NanPolicy nan in new[] { NanPolicy.Skip, NanPolicy.Propagate })
            {
                string what = export + " of doubles with NaN, " + nan;
                uint[] expected = binding.Call(floats, arguments, nan).Select(Bits.Of).ToArray();
                Bits.AssertEqual(expected, binding.Call(doubles, arguments, nan), doubles.Length,
                                 what + ", returned");
                float[] into = Bits.Filled(doubles.Length + 1, 0x12345678u);
                binding.CallInto(floats, arguments, into, nan);
                expected = into.Select(Bits.Of).ToArray();
                into = Bits.Filled(doubles.Length + 1, 0x12345678u);
                binding.CallInto(doubles, arguments, into, nan);
                Bits.AssertEqual(expected, into, into.Length, what + ", into an array");
            }
        }
    }
}
