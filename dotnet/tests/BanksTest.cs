// Banks against single streams, bit for bit: symbols of different parameters and ages, present or
// absent on each tick (bool and byte masks, NaN bars under either policy), peeked, updated into a
// new array, into the caller's and in place, reset, taken out as streams and given streams. Then
// the bank's arguments, checked before the library is called, its disposal, and one bank ticked by
// many threads at once, which loses no tick.
using System;
using System.Collections.Generic;
using System.Linq;
using System.Threading;
using NUnit.Framework;

namespace SeriesFilters.Tests
{
    [TestFixture]
    public class BanksTest
    {
        private const int Symbols = 7;
        private const int Ticks = 260; // past the oscillators' first 100 bars

        public static IEnumerable<TestCaseData> Exports()
        {
            return Catalogue.Cases();
        }

        private static object[] Varied(Binding binding, int symbol)
        {
            return binding.Typical()
                .Select(p => p is int ? (object)((int)p + 3 * symbol - 6)
                                      : (object)((float)p * (1 - 0.05f * symbol)))
                .ToArray();
        }

        private static void AssertBits(float expected, float actual, string what)
        {
            if (Bits.Of(expected) != Bits.Of(actual))
                Assert.Fail("{0}: {1} ({2}), expected {3} ({4})", what, Bits.Hex(Bits.Of(actual)),
                            actual, Bits.Hex(Bits.Of(expected)), expected);
        }

        [Test, TestCaseSource("Exports")]
        public void EachSymbolIsItsOwnStream_(string export)
        {
            var binding = new Binding(export);
            foreach (NanPolicy nan in new[] { NanPolicy.Skip, NanPolicy.Propagate })
            {
                var random = new Random(export.Length * 31 + (int)nan);
                var parameters = Enumerable.Range(0, Symbols).Select(s => Varied(binding, s))
                                     .ToList();
                var streams = parameters.Select(p => binding.NewStream(p, nan)).ToList();
                var levels = Enumerable.Range(0, Symbols).Select(s => 100.0 + 10 * s).ToArray();
                using (FilterBank bank = binding.NewBank(binding.Columns(parameters), nan))
                {
                    Assert.AreEqual(Symbols, bank.Symbols);
                    Assert.AreEqual(nan, bank.NanPolicy);
                    for (int tick = 0; tick < Ticks; ++tick)
                    {
                        string what = string.Format("{0}Bank, {1}, tick {2}", export, nan, tick);
                        var bars = new float[Symbols];
                        var present = new bool[Symbols];
                        var bytes = new byte[Symbols];
                        for (int s = 0; s < Symbols; ++s)
                        {
                            levels[s] += random.NextDouble() * 2 - 1;
                            bars[s] = random.Next(25) == 0 ? float.NaN : (float)levels[s];
                            // Symbol s joins at tick 20 s, then is absent now and then.
                            present[s] = tick >= 20 * s && random.Next(6) != 0;
                            bytes[s] = present[s] ? (byte)random.Next(1, 256) : (byte)0;
                        }
                        if (tick == 120)
                        {
                            bank.Reset(3);
                            streams[3] = binding.NewStream(parameters[3], nan);
                        }
                        if (tick == 150)
                        {
                            // Taken out, the symbol's stream goes on as the one it has been.
                            FilterStream taken = Binding.StreamOf(bank, 2);
                            Assert.AreEqual(nan, taken.NanPolicy, what);
                            Assert.AreEqual(streams[2].Bars, taken.Bars, what);
                            float[] ahead = MissingDataTest.RandomWalk(random, 30);
                            CallChecks.AssertSameBits(streams[2].Clone().UpdateMany(ahead),
                                                      taken.Clone().UpdateMany(ahead),
                                                      what + ", the stream taken out");
                            streams[2] = taken;
                        }
                        if (tick == 180)
                        {
                            // Symbol 5 becomes another stream, of other parameters.
                            FilterStream other = binding.NewStream(Varied(binding, 9), nan);
                            other.UpdateMany(bars.Take(3).ToArray());
                            Binding.SetStreamOf(bank, 5, other);
                            streams[5] = other.Clone();
                        }

                        float[] peeked = tick % 2 == 0 ? bank.Peek(bars, present)
                                                       : bank.Peek(bars, bytes);
                        float[] values;
                        switch (tick % 4)
                        {
                            case 0:
                                values = bank.Update(bars, present);
                                break;
                            case 1:
                                values = bank.Update(bars, bytes);
                                break;
                            case 2:
                                values = Bits.Filled(Symbols + 2, 0x12345678u);
                                bank.Update(bars, present, values);
                                Assert.AreEqual(0x12345678u, Bits.Of(values[Symbols]), what);
                                break;
                            default:
                                values = (float[])bars.Clone(); // in place
                                bank.Update(values, bytes, values);
                                break;
                        }
                        for (int s = 0; s < Symbols; ++s)
                        {
                            string symbol = what + ", symbol " + s;
                            float expected = float.NaN;
                            if (present[s])
                            {
                                AssertBits(streams[s].Peek(bars[s]), peeked[s], symbol + " peeked");
                                expected = streams[s].Update(bars[s]);
                            }
                            else
                            {
                                Assert.IsTrue(float.IsNaN(peeked[s]), symbol + " peeked, absent");
                            }
                            AssertBits(present[s] ? expected : Bits.Float(Bits.UnwrittenNaN),
                                       values[s], symbol);
                            Assert.AreEqual(streams[s].Bars, bank.Bars(s), symbol + " bars");
                        }
                    }
                    // The parameters read back are each symbol's, symbol 5's the stream's.
                    var read = binding.Parameters.Select(
                        p => (System.Collections.IEnumerable)bank.GetType()
                                 .GetProperty(char.ToUpperInvariant(p.Name[0]) +
                                              p.Name.Substring(1) + "s")
                                 .GetValue(bank, null)).ToArray();
                    for (int s = 0; s < Symbols; ++s)
                    {
                        object[] want = s == 5 ? Varied(binding, 9) : parameters[s];
                        for (int k = 0; k < want.Length; ++k)
                            Assert.AreEqual(want[k], read[k].Cast<object>().ElementAt(s),
                                            export + " symbol " + s + " parameter " + k);
                    }
                }
            }
        }

        [Test]
        public void OneValueForAllSymbolsIsTheSameAsArraysOfIt()
        {
            using (var bank = new LaguerreFilterBank(3, 0.8f, 20))
            using (var arrays = new LaguerreFilterBank(new[] { 0.8f, 0.8f, 0.8f }, new[] { 20, 20, 20 }))
            {
                CollectionAssert.AreEqual(new[] { 0.8f, 0.8f, 0.8f }, bank.Gammas);
                CollectionAssert.AreEqual(new[] { 20, 20, 20 }, bank.Periods);
                Assert.AreEqual(NanPolicy.Skip, bank.NanPolicy);
                Assert.AreEqual("LaguerreFilterBank(symbols=3, nan=Skip)", bank.ToString());
                CollectionAssert.AreEqual(arrays.Save(), bank.Save());
            }
        }

        [Test]
        public void BadArgumentsThrowBeforeTheLibraryIsCalled()
        {
            Type missing = typeof(ArgumentNullException), bad = typeof(ArgumentException),
                 range = typeof(ArgumentOutOfRangeException);
            var made = new[]
            {
                Case("null periods", () => new SuperSmootherBank(null), missing, "periods"),
                Case("no periods", () => new SuperSmootherBank(new int[0]), bad, "periods"),
                Case("null gammas", () => new LaguerreFilterBank(null, new[] { 1 }), missing,
                     "gammas"),
                Case("null periods after gammas",
                     () => new LaguerreFilterBank(new[] { 0.5f }, null), missing, "periods"),
                Case("arrays of two lengths",
                     () => new BandPassBank(new[] { 48, 48 }, new[] { 10 }), bad, "lpPeriods"),
                Case("no symbols", () => new SuperSmootherBank(0, 10), range, "symbols"),
                Case("fewer than no symbols", () => new OneEuroFilterBank(-3, 10, 0.5f), range,
                     "symbols"),
            };
            foreach (var c in made)
                AssertThrown(c);
            using (var bank = new SuperSmootherBank(new[] { 10, 20, 30 }))
            {
                var stream = new SuperSmootherStream(10);
                var cases = new[]
                {
                    Case("Update(null)", () => bank.Update(null), missing, "bars"),
                    Case("Update(short)", () => bank.Update(new float[2]), bad, "bars"),
                    Case("Update(long)", () => bank.Update(new float[4]), bad, "bars"),
                    Case("Update(bars, null bools)", () => bank.Update(new float[3], (bool[])null),
                         missing, "present"),
                    Case("Update(bars, short bools)", () => bank.Update(new float[3], new bool[2]),
                         bad, "present"),
                    Case("Update(bars, long bytes)", () => bank.Update(new float[3], new byte[4]),
                         bad, "present"),
                    Case("Update(bars, null values)",
                         () => bank.Update(new float[3], (float[])null), missing, "values"),
                    Case("Update(bars, short values)",
                         () => bank.Update(new float[3], new float[2]), bad, "values"),
                    Case("Update(bars, bytes, short values)",
                         () => bank.Update(new float[3], new byte[3], new float[2]), bad,
                         "values"),
                    Case("Peek(short)", () => bank.Peek(new float[2]), bad, "bars"),
                    Case("Peek(bars, short bools, values)",
                         () => bank.Peek(new float[3], new bool[1], new float[3]), bad, "present"),
                    Case("Reset(-1)", () => bank.Reset(-1), range, "symbol"),
                    Case("Reset(3)", () => bank.Reset(3), range, "symbol"),
                    Case("Bars(3)", () => bank.Bars(3), range, "symbol"),
                    Case("GetStream(-1)", () => bank.GetStream(-1), range, "symbol"),
                    Case("SetStream(3, stream)", () => bank.SetStream(3, stream), range,
                         "symbol"),
                    Case("SetStream(0, null)", () => bank.SetStream(0, null), missing, "stream"),
                    Case("Restore(null)", () => bank.Restore(null), missing, "saved"),
                };
                byte[] before = bank.Save();
                foreach (var c in cases)
                    AssertThrown(c);
                CollectionAssert.AreEqual(before, bank.Save(), "the library was called");
                StringAssert.Contains("the bank's symbols are 0 to 2",
                                      Assert.Catch(() => bank.Reset(3)).Message);
                StringAssert.Contains("bars has 2 elements; it needs one per symbol of the bank, 3",
                                      Assert.Catch(() => bank.Update(new float[2])).Message);
            }
        }

        [Test]
        public void ADisposedBankThrowsObjectDisposedException()
        {
            var bank = new HighPassBank(2, 10);
            bank.Update(new float[] { 1, 2 });
            bank.Dispose();
            bank.Dispose();
            Assert.AreEqual("HighPassBank(disposed)", bank.ToString());
            var calls = new Action[]
            {
                () => bank.Update(new float[2]), () => bank.Peek(new float[2], new bool[2]),
                () => bank.Update(new float[2], new byte[2], new float[2]), () => bank.Reset(0),
                () => bank.Bars(0), () => bank.GetStream(0),
                () => bank.SetStream(0, new HighPassStream(10)), () => bank.Save(),
                () => bank.Restore(new byte[10]),
            };
            for (int i = 0; i < calls.Length; ++i)
            {
                var error = Assert.Catch<ObjectDisposedException>(() => calls[i](), "call " + i);
                StringAssert.Contains("HighPassBank", error.Message, "call " + i);
            }
        }

        [Test]
        public void ThreadsThatShareABankLoseNoTick()
        {
            // Every form of tick, each mask kind, and peeks between them, from 8 threads at once.
            // Symbol s always gets the bar 100 + s, so that whatever order the ticks take, it ends
            // as a stream of 24,000 such bars.
            const int threads = 8, ticks = 3000, symbols = 500;
            var bars = Enumerable.Range(0, symbols).Select(s => 100f + s).ToArray();
            var all = Enumerable.Repeat(true, symbols).ToArray();
            var bytes = Enumerable.Repeat((byte)1, symbols).ToArray();
            using (var bank = new SuperSmootherBank(symbols, 20))
            {
                var errors = new List<Exception>();
                var workers = Enumerable.Range(0, threads).Select(t => new Thread(() =>
                {
                    try
                    {
                        var values = new float[symbols];
                        for (int tick = 0; tick < ticks; ++tick)
                        {
                            switch ((tick + t) % 4)
                            {
                                case 0:
                                    bank.Update(bars);
                                    break;
                                case 1:
                                    bank.Update(bars, values);
                                    break;
                                case 2:
                                    bank.Update(bars, all, values);
                                    break;
                                default:
                                    bank.Update(bars, bytes);
                                    break;
                            }
                            if (tick % 5 == 0)
                                bank.Peek(bars, new bool[symbols]);
                            if (tick % 97 == 0)
                                bank.Bars(t);
                        }
                    }
                    catch (Exception error)
                    {
                        lock (errors)
                            errors.Add(error);
                    }
                })).ToList();
                workers.ForEach(w => w.Start());
                workers.ForEach(w => w.Join());
                CollectionAssert.IsEmpty(errors);
                for (int s = 0; s < symbols; ++s)
                {
                    long seen = bank.Bars(s);
                    if (seen != threads * ticks)
                        Assert.Fail("symbol {0} has seen {1} bars, not {2}", s, seen,
                                    threads * ticks);
                }
                // Each tick whole: every symbol is the stream of its bars.
                foreach (int s in new[] { 0, 1, symbols / 2, symbols - 1 })
                {
                    var stream = new SuperSmootherStream(20);
                    stream.UpdateMany(Enumerable.Repeat(bars[s], threads * ticks).ToArray());
                    CollectionAssert.AreEqual(stream.Save(), bank.GetStream(s).Save(),
                                              "symbol " + s);
                }
            }
        }

        [Test]
        public void ABankInUseByAnotherCallThrowsTheLibrarysText()
        {
            // What the library's status for a bank that another call is using throws (this
            // object's lock keeps its own calls apart, so only memory reached another way could
            // overlap), against the status of a bad state.
            var cases = new[]
            {
                Tuple.Create(-9L, "a bank takes one call at a time"),
                Tuple.Create(-1L, "reports a bad bank state"),
            };
            foreach (var c in cases)
            {
                Exception error = FilterBank.Failure(c.Item1);
                Assert.AreEqual(typeof(InvalidOperationException), error.GetType(),
                                "status " + c.Item1);
                StringAssert.Contains(c.Item2, error.Message, "status " + c.Item1);
            }
        }

        private static Tuple<string, Action, Type, string> Case(string what, Action call,
                                                                Type thrown, string argument)
        {
            return Tuple.Create(what, call, thrown, argument);
        }

        private static void AssertThrown(Tuple<string, Action, Type, string> c)
        {
            var error = Assert.Catch<ArgumentException>(() => c.Item2(), c.Item1);
            Assert.AreEqual(c.Item3, error.GetType(), c.Item1 + ": " + error.Message);
            Assert.AreEqual(c.Item4, error.ParamName, c.Item1);
        }
    }
}
