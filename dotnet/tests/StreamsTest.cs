// The stream classes as a host uses them: a history then one bar at a time, the forming bar
// peeked, a clone to try what-if bars on, and the values against the whole-series methods.
using System;
using System.Reflection;
using NUnit.Framework;

namespace SeriesFilters.Tests
{
    [TestFixture]
    public class StreamsTest
    {
        private static float[] Closes()
        {
            // A sine about 100 with a slow rise, long enough for the oscillators' scale to settle.
            var closes = new float[240];
            for (int i = 0; i < closes.Length; ++i)
                closes[i] = (float)(100 + 5 * Math.Sin(2 * Math.PI * i / 40) + 0.05 * i);
            return closes;
        }

        [Test]
        public void AHistoryThenOneBarAtATimeGivesTheWholeSeriesBits()
        {
            float[] closes = Closes();
            float[] whole = Filters.SuperSmoother(closes, 20);
            var smoother = new SuperSmootherStream(20);
            var history = new float[closes.Length - 1];
            Array.Copy(closes, history, history.Length);
            float[] values = smoother.UpdateMany(history);
            for (int i = 0; i < history.Length; ++i)
                Assert.AreEqual(Bits.Of(whole[i]), Bits.Of(values[i]), "bar " + i);
            float latest = smoother.Update(closes[closes.Length - 1]);
            Assert.AreEqual(Bits.Of(whole[whole.Length - 1]), Bits.Of(latest));
            Assert.AreEqual(closes.Length, smoother.Bars);
        }

        [Test]
        public void PeekCommitsNothing()
        {
            var smoother = new LaguerreFilterStream(0.8f, 10);
            Assert.IsNaN(smoother.Peek(100), "bar 0 has no value");
            Assert.AreEqual(0, smoother.Bars);
            Assert.IsNaN(smoother.Update(100));
            float forming = smoother.Peek(101);
            Assert.AreEqual(1, smoother.Bars);
            float other = smoother.Peek(150);
            Assert.AreNotEqual(forming, other);
            Assert.AreEqual(Bits.Of(forming), Bits.Of(smoother.Update(101)));
            Assert.AreEqual(2, smoother.Bars);
        }

        [Test]
        public void ACloneGoesOnByItself()
        {
            float[] closes = Closes();
            var oscillator = new CyberneticOscillatorStream(48, 10);
            oscillator.UpdateMany(closes);
            CyberneticOscillatorStream whatIf = oscillator.Clone();
            Assert.AreEqual(oscillator.Bars, whatIf.Bars);
            Assert.AreEqual(48, whatIf.HpPeriod);
            Assert.AreEqual(10, whatIf.LpPeriod);
            float up = whatIf.Update(130);
            float down = oscillator.Update(70);
            Assert.Greater(up, down);
            Assert.AreEqual(closes.Length + 1, oscillator.Bars);
            Assert.AreEqual(closes.Length + 1, whatIf.Bars);
            // Each goes on as the whole series of its own bars.
            var mine = new float[closes.Length + 1];
            Array.Copy(closes, mine, closes.Length);
            mine[closes.Length] = 130;
            Assert.AreEqual(Bits.Of(Filters.CyberneticOscillator(mine, 48, 10)[closes.Length]),
                            Bits.Of(up));
            mine[closes.Length] = 70;
            Assert.AreEqual(Bits.Of(Filters.CyberneticOscillator(mine, 48, 10)[closes.Length]),
                            Bits.Of(down));
        }

        [Test]
        public void UnwrittenBarsAreNaNAndLeaveTheCallersArrayAlone()
        {
            var filter = new OneEuroFilterStream(10, 0.5f);
            float[] output = Bits.Filled(3, 0x12345678u);
            Assert.AreEqual(2, filter.UpdateMany(new float[] { 100, 100, 100 }, output));
            Assert.AreEqual(0x12345678u, Bits.Of(output[0]), "bar 0 is not written");
            Assert.AreEqual(27.8431263f, output[1]);
            var constant = new CyberneticOscillatorStream(48, 10);
            for (int i = 0; i < 120; ++i)
                Assert.AreEqual(Bits.UnwrittenNaN, Bits.Of(constant.Update(100)), "bar " + i);
        }

        [Test]
        public void StreamsDescribeThemselves()
        {
            var smoother = new SuperSmootherStream(20);
            smoother.Update(100);
            Assert.AreEqual("SuperSmootherStream(period=20, nan=Skip, bars=1)",
                            smoother.ToString());
            Assert.AreEqual("LaguerreFilterStream(gamma=0.8, period=10, nan=Skip, bars=0)",
                            new LaguerreFilterStream(0.8f, 10).ToString());
            Assert.AreEqual("OneEuroFilterStream(minPeriod=10, beta=0.5, nan=Propagate, bars=0)",
                            new OneEuroFilterStream(10, 0.5f, NanPolicy.Propagate).ToString());
            Assert.AreEqual("BandPassStream(hpPeriod=48, lpPeriod=10, nan=Skip, bars=0)",
                            new BandPassStream(48, 10).ToString());
        }

        [Test]
        public void ResetGivesANewStreamOfTheSameParametersAndPolicy()
        {
            float[] closes = Closes();
            foreach (NanPolicy nan in new[] { NanPolicy.Skip, NanPolicy.Propagate })
            {
                var oscillator = new LaguerreOscillatorStream(0.5f, 12, nan);
                oscillator.UpdateMany(new[] { 1f, float.NaN, 1e30f });
                oscillator.Reset();
                Assert.AreEqual(0, oscillator.Bars, nan.ToString());
                Assert.AreEqual(nan, oscillator.NanPolicy);
                CallChecks.AssertSameBits(
                    new LaguerreOscillatorStream(0.5f, 12, nan).UpdateMany(closes),
                    oscillator.UpdateMany(closes), "after Reset, " + nan);
            }
        }

        [Test]
        public void ABadStateThrowsInvalidOperationException()
        {
            var smoother = new HighPassStream(10);
            // Spoil the block as a bad copy would: the library refuses it, and nothing is done.
            FieldInfo field = typeof(FilterStream).GetField(
                "state", BindingFlags.NonPublic | BindingFlags.Instance);
            Array.Clear((uint[])field.GetValue(smoother), 0, 64);
            Assert.Throws<InvalidOperationException>(() => smoother.Update(1));
            Assert.Throws<InvalidOperationException>(() => smoother.Peek(1));
            Assert.Throws<InvalidOperationException>(() => smoother.UpdateMany(new float[3]));
            Assert.Throws<InvalidOperationException>(() => { long bars = smoother.Bars; });
            Assert.Throws<InvalidOperationException>(() => smoother.Save());
            Assert.Throws<InvalidOperationException>(
                () => smoother.Restore(new HighPassStream(10).Save()));
            StringAssert.Contains("bad state", smoother.ToString());
        }

        [Test]
        public void StreamsOnDistinctThreadsDoNotMeet()
        {
            float[] closes = Closes();
            float[] whole = Filters.UltimateSmoother(closes, 10);
            var failures = new System.Collections.Concurrent.ConcurrentQueue<string>();
            var threads = new System.Threading.Thread[4];
            for (int t = 0; t < threads.Length; ++t)
            {
                threads[t] = new System.Threading.Thread(() =>
                {
                    for (int round = 0; round < 50; ++round)
                    {
                        var stream = new UltimateSmootherStream(10);
                        for (int i = 0; i < closes.Length; ++i)
                            if (Bits.Of(stream.Update(closes[i])) != Bits.Of(whole[i]))
                                failures.Enqueue("bar " + i);
                        float[] again = Filters.UltimateSmoother(closes, 10);
                        for (int i = 0; i < closes.Length; ++i)
                            if (Bits.Of(again[i]) != Bits.Of(whole[i]))
                                failures.Enqueue("element " + i);
                    }
                });
                threads[t].Start();
            }
            foreach (var thread in threads)
                thread.Join();
            CollectionAssert.IsEmpty(failures);
        }

        [Test]
        public void UnderMonoUpdateAndPeekRunAsInternalCallsThroughCollections()
        {
            // Under Mono they must not fall back to the platform invoke unnoticed; elsewhere they
            // must not try Mono's functions.
            Assert.AreEqual(Type.GetType("Mono.Runtime") != null, MonoStreamCalls.Bound, "bound");
            // Such a call holds the collector off until it returns: threads that update and peek
            // streams (their state blocks in arrays the collector may move) while the main thread
            // collects over and over still get the whole-series bits, and the collections end.
            float[] closes = Closes();
            float[] whole = Filters.OneEuroFilter(closes, 10, 0.5f);
            var failures = new System.Collections.Concurrent.ConcurrentQueue<string>();
            var threads = new System.Threading.Thread[3];
            int running = threads.Length;
            for (int t = 0; t < threads.Length; ++t)
            {
                threads[t] = new System.Threading.Thread(() =>
                {
                    for (int round = 0; round < 200; ++round)
                    {
                        var garbage = new float[1 + round % 50]; // moves the streams' blocks
                        var stream = new OneEuroFilterStream(10, 0.5f);
                        for (int i = 0; i < closes.Length; ++i)
                        {
                            if (Bits.Of(stream.Peek(closes[i])) != Bits.Of(whole[i]))
                                failures.Enqueue("peek " + i);
                            if (Bits.Of(stream.Update(closes[i])) != Bits.Of(whole[i]))
                                failures.Enqueue("bar " + i);
                        }
                        GC.KeepAlive(garbage);
                    }
                    System.Threading.Interlocked.Decrement(ref running);
                });
                threads[t].Start();
            }
            int collections = 0;
            while (System.Threading.Volatile.Read(ref running) > 0)
            {
                GC.Collect();
                ++collections;
            }
            foreach (var thread in threads)
                thread.Join();
            CollectionAssert.IsEmpty(failures);
            Assert.Greater(collections, 0);
        }
    }
}
