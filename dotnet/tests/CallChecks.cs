// One call of an export checked through every form of the binding, with one NaN policy: the
// returning form (NaN where the library writes nothing), the form that writes into the caller's
// array (which keeps what it held there, and everything past the input's length), in place, both
// again on the series as doubles (which hold each float exactly), the stream fed bar by bar,
// peeked, cloned half way and fed in one chunk, of floats and of doubles, and a bank of three
// symbols fed the series in turn, each from a later tick. With gaps skipped, the forms without a
// policy must give the same, as it is their default. Or, for arguments outside the filter's
// domain, every one of those forms and constructors refusing them before the library is called.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Linq;
using NUnit.Framework;

namespace SeriesFilters.Tests
{
    /// <summary>What one element of a result must be.</summary>
    internal struct Expected
    {
        internal bool Checked;   // false: not given, not checked
        internal bool Unwritten; // the library leaves the element as the caller supplied it
        internal uint Bits;      // otherwise

        internal static Expected Value(uint bits)
        {
            return new Expected { Checked = true, Bits = bits };
        }

        internal static readonly Expected Untouched =
            new Expected { Checked = true, Unwritten = true };
    }

    internal static class CallChecks
    {
        /// <summary>A signalling NaN that no computation makes: the caller's fill.</summary>
        private const uint Fill = 0x7F8A5A5Au;

        /// <summary>The oscillators' scale is fixed from bar 99 on.</summary>
        private const int ScaleWindow = 100;

        internal static void Check(Binding binding, object[] arguments, float[] input,
                                   Expected[] expected, string what, NanPolicy nan)
        {
            Assert.AreEqual(input.Length, expected.Length, what + ": expected elements");
            float[] original = (float[])input.Clone();
            what += nan == NanPolicy.Skip ? ", gaps skipped" : ", NaN propagated";

            // A new array, NaN where nothing is written.
            float[] returned = binding.Call(input, arguments, nan);
            Assert.AreEqual(input.Length, returned.Length, what + ": length");
            Compare(expected, returned, i => Bits.UnwrittenNaN, what + " (returned)");
            if (nan == NanPolicy.Skip)
                Compare(expected, binding.Call(input, arguments), i => Bits.UnwrittenNaN,
                        what + " (returned, the default policy)");

            // Into the caller's array, longer than the input: the rest stays as it was.
            float[] output = Bits.Filled(input.Length + 3, Fill);
            binding.CallInto(input, arguments, output, nan);
            Compare(expected, output, i => Fill, what + " (into the caller's array)");
            for (int i = input.Length; i < output.Length; ++i)
                Assert.AreEqual(Fill, Bits.Of(output[i]), what + ": element past the input");
            AssertSameBits(original, input, what + ": the input changed");

            // In place: the unwritten elements keep the input's.
            float[] inPlace = (float[])input.Clone();
            binding.CallInto(inPlace, arguments, inPlace, nan);
            Compare(expected, inPlace, i => Bits.Of(original[i]), what + " (in place)");

            // The same series as doubles: the same bits. A signalling NaN comes back quiet from
            // a double, and then the float call on the quieted series is what to expect.
            double[] doubles = Widened(input);
            Expected[] fromDoubles = expected;
            if (!SameBits(Narrowed(doubles), input))
                fromDoubles = binding.Call(Narrowed(doubles), arguments, nan)
                                  .Select((x, i) => expected[i].Unwritten
                                                        ? Expected.Untouched
                                                        : Expected.Value(Bits.Of(x)))
                                  .ToArray();
            Compare(fromDoubles, binding.Call(doubles, arguments, nan), i => Bits.UnwrittenNaN,
                    what + " (returned, from doubles)");
            if (nan == NanPolicy.Skip)
                Compare(fromDoubles, binding.Call(doubles, arguments), i => Bits.UnwrittenNaN,
                        what + " (returned, from doubles, the default policy)");
            output = Bits.Filled(input.Length + 3, Fill);
            binding.CallInto(doubles, arguments, output, nan);
            Compare(fromDoubles, output, i => Fill,
                    what + " (into the caller's array, from doubles)");
            for (int i = input.Length; i < output.Length; ++i)
                Assert.AreEqual(Fill, Bits.Of(output[i]), what + ": element past the input");
            // Into an array exactly as long, which the binding may round the series into.
            output = Bits.Filled(input.Length, Fill);
            binding.CallInto(doubles, arguments, output, nan);
            Compare(fromDoubles, output, i => Fill,
                    what + " (into the caller's array as long as the input, from doubles)");

            CheckStream(binding, arguments, input, returned, what, nan);
        }

        /// <summary>
        /// Arguments that the binding refuses: every form of the export, of floats and of
        /// doubles, with and without the policy, its settling bars and response, its stream and
        /// its bank (of one value for all, and of arrays whose symbol 1 has the arguments) throw
        /// ArgumentOutOfRangeException naming the first parameter outside its domain (its array
        /// and index for a bank of arrays), and the caller's array is left as it was.
        /// </summary>
        internal static void CheckRefused(Binding binding, object[] arguments, float[] input,
                                          string what, NanPolicy nan)
        {
            Catalogue.Filter filter = Catalogue.Named(binding.Export);
            int refused = Enumerable.Range(0, arguments.Length)
                              .First(k => !filter.Parameters[k].Takes(arguments[k]));
            string name = filter.Parameters[refused].Name;
            what += ": " + name + " " + Text(arguments[refused]) + " refused";
            double[] doubles = Widened(input);
            object[] typical = binding.Typical();
            var calls = new List<Tuple<string, string, Action<float[]>>>
            {
                Form("returning", name, o => binding.Call(input, arguments, nan)),
                Form("returning, the default policy", name, o => binding.Call(input, arguments)),
                Form("into", name, o => binding.CallInto(input, arguments, o, nan)),
                Form("into, the default policy", name, o => binding.CallInto(input, arguments, o)),
                Form("in place", name, o => binding.CallInto(o, arguments, o, nan)),
                Form("of doubles", name, o => binding.Call(doubles, arguments, nan)),
                Form("of doubles, the default policy", name,
                     o => binding.Call(doubles, arguments)),
                Form("of doubles into", name, o => binding.CallInto(doubles, arguments, o, nan)),
                Form("of doubles into, the default policy", name,
                     o => binding.CallInto(doubles, arguments, o)),
                Form("settling bars", name, o => binding.SettlingBars(arguments, null)),
                Form("settling bars to 1%", name, o => binding.SettlingBars(arguments, 0.01)),
                Form("stream", name, o => binding.NewStream(arguments, nan)),
                Form("stream, the default policy", name, o => binding.NewStream(arguments)),
                Form("bank of one value for all", name, o => binding.NewBank(3, arguments, nan)),
                Form("bank of arrays", name + "s",
                     o => binding.NewBank(binding.Columns(new[] { typical, arguments, typical }),
                                          nan)),
            };
            if (binding.Linear)
                calls.Add(Form("response", name,
                               o => binding.Response(arguments, new[] { 10.0 })));
            foreach (var call in calls)
            {
                float[] output = Bits.Filled(input.Length, Fill);
                string form = what + " (" + call.Item1 + ")";
                var error = Assert.Catch<ArgumentOutOfRangeException>(() => call.Item3(output),
                                                                      form);
                Assert.AreEqual(call.Item2, error.ParamName, form);
                StringAssert.StartsWith(call.Item2 == name ? name + " must be "
                                                           : name + "s[1] must be ",
                                        error.Message, form);
                Assert.IsTrue(output.All(x => Bits.Of(x) == Fill),
                              form + ": the library was called");
            }
        }

        private static Tuple<string, string, Action<float[]>> Form(string what, string argument,
                                                                   Action<float[]> call)
        {
            return Tuple.Create(what, argument, call);
        }

        /// <summary>An argument as a failure message shows it: a float with its bits.</summary>
        internal static string Text(object argument)
        {
            if (argument is float)
                return ((float)argument).ToString("R", CultureInfo.InvariantCulture) + " (" +
                       Bits.Hex(Bits.Of((float)argument)) + ")";
            return Convert.ToString(argument, CultureInfo.InvariantCulture);
        }

        /// <summary>Each float as the double of the same value.</summary>
        internal static double[] Widened(float[] input)
        {
            var doubles = new double[input.Length];
            for (int i = 0; i < input.Length; ++i)
                doubles[i] = input[i];
            return doubles;
        }

        internal static float[] Narrowed(double[] input)
        {
            return input.Select(x => (float)x).ToArray();
        }

        internal static bool SameBits(float[] a, float[] b)
        {
            return a.Length == b.Length && a.Select(Bits.Of).SequenceEqual(b.Select(Bits.Of));
        }

        /// <summary>
        /// The stream against the whole-series form: bar k is element k of the export on bars 0
        /// to k, which is element k of the whole series, except for an oscillator's bars before
        /// its 99th (of those that are not gaps, when they are skipped), scaled by the bars so
        /// far. A bank's symbols are the same streams.
        /// </summary>
        private static void CheckStream(Binding binding, object[] arguments, float[] input,
                                        float[] whole, string what, NanPolicy nan)
        {
            var expected = new uint[input.Length];
            int counted = 0; // the bars before k that the filter counts
            for (int k = 0; k < input.Length; ++k)
            {
                if (binding.ScaledByFirstBars && counted < ScaleWindow - 1 &&
                    k < input.Length - 1)
                {
                    var prefix = new float[k + 1];
                    Array.Copy(input, prefix, k + 1);
                    expected[k] = Bits.Of(binding.Call(prefix, arguments, nan)[k]);
                }
                else
                {
                    expected[k] = Bits.Of(whole[k]);
                }
                if (nan == NanPolicy.Propagate || !float.IsNaN(input[k]))
                    ++counted;
            }

            FilterStream stream = binding.NewStream(arguments, nan);
            FilterStream twin = null;
            var values = new float[input.Length];
            var twinValues = new float[input.Length];
            int half = input.Length / 2;
            long twinBars = 0;
            for (int k = 0; k < input.Length; ++k)
            {
                if (k == half)
                {
                    twin = stream.Clone();
                    twinBars = stream.Bars;
                }
                long before = stream.Bars;
                float peeked = stream.Peek(input[k]);
                Assert.AreEqual(before, stream.Bars, what + ": Peek committed a bar");
                values[k] = stream.Update(input[k]);
                Assert.AreEqual(Bits.Of(values[k]), Bits.Of(peeked), what + ": Peek at bar " + k);
            }
            Assert.AreEqual(counted, stream.Bars, what + ": bars");
            Bits.AssertEqual(expected, values, input.Length, what + " (stream, bar by bar)");
            if (nan == NanPolicy.Skip)
                Bits.AssertEqual(expected, binding.NewStream(arguments).UpdateMany(input),
                                 input.Length, what + " (stream of the default policy)");

            if (twin != null)
            {
                Assert.AreEqual(twinBars, twin.Bars, what + ": the clone's bars");
                for (int k = half; k < input.Length; ++k)
                    twinValues[k] = twin.Update(input[k]);
                for (int k = half; k < input.Length; ++k)
                    Assert.AreEqual(expected[k], Bits.Of(twinValues[k]),
                                    what + ": the clone at bar " + k);
            }

            float[] chunk = binding.NewStream(arguments, nan).UpdateMany(input);
            Bits.AssertEqual(expected, chunk, input.Length, what + " (stream, UpdateMany)");
            CheckBank(binding, arguments, input, expected, what, nan);

            // Doubles (unless a signalling NaN, which a double cannot hold, is among the bars).
            double[] doubles = Widened(input);
            if (!SameBits(Narrowed(doubles), input))
                return;
            chunk = binding.NewStream(arguments, nan).UpdateMany(doubles);
            Bits.AssertEqual(expected, chunk, input.Length,
                             what + " (stream, UpdateMany of doubles)");
            FilterStream fromDoubles = binding.NewStream(arguments, nan);
            for (int k = 0; k < input.Length; ++k)
            {
                uint peeked = Bits.Of(fromDoubles.Peek(doubles[k]));
                values[k] = fromDoubles.Update(doubles[k]);
                Assert.AreEqual(Bits.Of(values[k]), peeked,
                                what + ": Peek of a double at bar " + k);
            }
            Bits.AssertEqual(expected, values, input.Length,
                             what + " (stream, doubles bar by bar)");
        }

        /// <summary>
        /// A bank of three symbols with the parameters: symbol s is absent from the first s
        /// ticks, then takes the series from its start (so the symbols are of three ages at each
        /// tick), peeked before each tick. Each must give the stream's values.
        /// </summary>
        private static void CheckBank(Binding binding, object[] arguments, float[] input,
                                      uint[] expected, string what, NanPolicy nan)
        {
            const int symbols = 3;
            using (FilterBank bank = binding.NewBank(symbols, arguments, nan))
            {
                var bars = new float[symbols];
                var present = new bool[symbols];
                var values = new float[symbols];
                for (int tick = 0; tick < input.Length + symbols - 1; ++tick)
                {
                    for (int s = 0; s < symbols; ++s)
                    {
                        int k = tick - s;
                        present[s] = k >= 0 && k < input.Length;
                        bars[s] = present[s] ? input[k] : Bits.Float(Fill);
                    }
                    float[] peeked = bank.Peek(bars, present);
                    int stored = bank.Update(bars, present, values);
                    int counted = 0;
                    for (int s = 0; s < symbols; ++s)
                    {
                        int k = tick - s;
                        uint want = present[s] ? expected[k] : Bits.UnwrittenNaN;
                        if (Bits.Of(values[s]) != want || Bits.Of(peeked[s]) != want)
                            Assert.Fail("{0} (bank): symbol {1} at bar {2} is {3} (peeked {4}), " +
                                            "expected {5}",
                                        what, s, k, Bits.Hex(Bits.Of(values[s])),
                                        Bits.Hex(Bits.Of(peeked[s])), Bits.Hex(want));
                        if (present[s] && !float.IsNaN(values[s]))
                            ++counted;
                    }
                    Assert.That(stored, Is.LessThanOrEqualTo(symbols), what + ": stored");
                    Assert.That(stored, Is.GreaterThanOrEqualTo(counted), what + ": stored");
                }
            }
        }

        private static void Compare(Expected[] expected, float[] actual, Func<int, uint> untouched,
                                    string what)
        {
            for (int i = 0; i < expected.Length; ++i)
            {
                if (!expected[i].Checked)
                    continue;
                uint want = expected[i].Unwritten ? untouched(i) : expected[i].Bits;
                uint bits = Bits.Of(actual[i]);
                if (bits != want)
                    Assert.Fail("{0}: element {1} is {2} ({3}), expected {4}{5}", what, i,
                                Bits.Hex(bits), actual[i], Bits.Hex(want),
                                expected[i].Unwritten ? " (unwritten)" : "");
            }
        }

        internal static void AssertSameBits(float[] expected, float[] actual, string what)
        {
            Assert.AreEqual(expected.Length, actual.Length, what);
            for (int i = 0; i < expected.Length; ++i)
                Assert.AreEqual(Bits.Of(expected[i]), Bits.Of(actual[i]), what + " at " + i);
        }
    }
}
