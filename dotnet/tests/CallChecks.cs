// One call of an export checked through every form of the binding: the returning form (NaN where
// the library writes nothing), the form that writes into the caller's array (which keeps what it
// held there, and everything past the input's length), in place, and the stream fed bar by bar,
// peeked, cloned half way and fed in one chunk.
using System;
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
                                   Expected[] expected, string what)
        {
            Assert.AreEqual(input.Length, expected.Length, what + ": expected elements");
            float[] original = (float[])input.Clone();

            // A new array, NaN where nothing is written.
            float[] returned = binding.Call(input, arguments);
            Assert.AreEqual(input.Length, returned.Length, what + ": length");
            Compare(expected, returned, i => Bits.UnwrittenNaN, what + " (returned)");

            // Into the caller's array, longer than the input: the rest stays as it was.
            float[] output = Bits.Filled(input.Length + 3, Fill);
            binding.CallInto(input, arguments, output);
            Compare(expected, output, i => Fill, what + " (into the caller's array)");
            for (int i = input.Length; i < output.Length; ++i)
                Assert.AreEqual(Fill, Bits.Of(output[i]), what + ": element past the input");
            AssertSameBits(original, input, what + ": the input changed");

            // In place: the unwritten elements keep the input's.
            float[] inPlace = (float[])input.Clone();
            binding.CallInto(inPlace, arguments, inPlace);
            Compare(expected, inPlace, i => Bits.Of(original[i]), what + " (in place)");

            CheckStream(binding, arguments, input, returned, what);
        }

        /// <summary>
        /// The stream against the whole-series form: bar k is element k of the export on bars 0
        /// to k, which is element k of the whole series, except for an oscillator's bars before
        /// 99, scaled by the bars so far.
        /// </summary>
        private static void CheckStream(Binding binding, object[] arguments, float[] input,
                                        float[] whole, string what)
        {
            var expected = new uint[input.Length];
            for (int k = 0; k < input.Length; ++k)
            {
                if (binding.IsOscillator && k < ScaleWindow - 1 && k < input.Length - 1)
                {
                    var prefix = new float[k + 1];
                    Array.Copy(input, prefix, k + 1);
                    expected[k] = Bits.Of(binding.Call(prefix, arguments)[k]);
                }
                else
                {
                    expected[k] = Bits.Of(whole[k]);
                }
            }

            FilterStream stream = binding.NewStream(arguments);
            FilterStream twin = null;
            var values = new float[input.Length];
            var twinValues = new float[input.Length];
            int half = input.Length / 2;
            for (int k = 0; k < input.Length; ++k)
            {
                if (k == half)
                    twin = stream.Clone();
                float peeked = stream.Peek(input[k]);
                Assert.AreEqual(k, stream.Bars, what + ": Peek committed a bar");
                values[k] = stream.Update(input[k]);
                Assert.AreEqual(Bits.Of(values[k]), Bits.Of(peeked), what + ": Peek at bar " + k);
            }
            Assert.AreEqual(input.Length, stream.Bars, what + ": bars");
            Bits.AssertEqual(expected, values, input.Length, what + " (stream, bar by bar)");

            if (twin != null)
            {
                Assert.AreEqual(half, twin.Bars, what + ": the clone's bars");
                for (int k = half; k < input.Length; ++k)
                    twinValues[k] = twin.Update(input[k]);
                for (int k = half; k < input.Length; ++k)
                    Assert.AreEqual(expected[k], Bits.Of(twinValues[k]),
                                    what + ": the clone at bar " + k);
            }

            float[] chunk = binding.NewStream(arguments).UpdateMany(input);
            Bits.AssertEqual(expected, chunk, input.Length, what + " (stream, UpdateMany)");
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
