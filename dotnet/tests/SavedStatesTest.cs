// Saved states cannot lie: a stream's or a bank's Save gives the library's checksummed form, which
// Restore takes back into an object of the same filter, parameters and NaN policy (which then goes
// on bit for bit as the saved one would), and refuses otherwise with an ArgumentException that
// says why: every single-byte edit of one saved state per filter, another filter, other
// parameters, another policy, another version or platform, another size. A refused state leaves
// the object as it was.
using System;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;

namespace SeriesFilters.Tests
{
    [TestFixture]
    public class SavedStatesTest
    {
        private static readonly float[] Walk = MissingDataTest.RandomWalk(new Random(7), 160);

        public static IEnumerable<TestCaseData> Exports()
        {
            return Catalogue.Cases();
        }

        /// <summary>A stream that has seen the walk, a gap and an infinity among them.</summary>
        private static FilterStream Used(Binding binding, NanPolicy nan)
        {
            FilterStream stream = binding.NewStream(binding.Typical(), nan);
            stream.UpdateMany(Walk);
            stream.Update(float.NaN);
            stream.UpdateMany(Walk.Take(20).ToArray());
            return stream;
        }

        /// <summary>The message of the refusal, which must be an ArgumentException naming
        /// "saved".</summary>
        private static string Refusal(Action restore, string what)
        {
            var error = Assert.Catch<ArgumentException>(() => restore(), what);
            Assert.AreEqual(typeof(ArgumentException), error.GetType(), what);
            Assert.AreEqual("saved", error.ParamName, what);
            return error.Message;
        }

        /// <summary>The CRC-32 of IEEE 802.3 that the saved forms end with.</summary>
        private static uint Crc32(byte[] bytes, int count)
        {
            uint crc = 0xFFFFFFFFu;
            for (int i = 0; i < count; ++i)
            {
                crc ^= bytes[i];
                for (int bit = 0; bit < 8; ++bit)
                    crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
            }
            return ~crc;
        }

        /// <summary>The saved form with a little-endian word changed and its checksum made
        /// good again: what another build would have written.</summary>
        private static byte[] WithWord(byte[] saved, int at, uint word)
        {
            var edited = (byte[])saved.Clone();
            for (int k = 0; k < 4; ++k)
                edited[at + k] = (byte)(word >> (8 * k));
            uint crc = Crc32(edited, edited.Length - 4);
            for (int k = 0; k < 4; ++k)
                edited[edited.Length - 4 + k] = (byte)(crc >> (8 * k));
            return edited;
        }

        private static uint Word(byte[] saved, int at)
        {
            return BitConverter.ToUInt32(saved, at);
        }

        [Test, TestCaseSource("Exports")]
        public void ARestoredStreamGoesOnAsTheSavedOne_(string export)
        {
            var binding = new Binding(export);
            foreach (NanPolicy nan in new[] { NanPolicy.Skip, NanPolicy.Propagate })
            {
                FilterStream saved = Used(binding, nan);
                byte[] state = saved.Save();
                Assert.AreEqual(308, state.Length);
                FilterStream restored = binding.NewStream(binding.Typical(), nan);
                restored.Restore(state);
                Assert.AreEqual(saved.Bars, restored.Bars, export);
                CallChecks.AssertSameBits(saved.UpdateMany(Walk), restored.UpdateMany(Walk),
                                          export + " after Restore, " + nan);
                CollectionAssert.AreEqual(saved.Save(), restored.Save(), export);
            }
        }

        [Test, TestCaseSource("Exports")]
        public void EverySingleByteEditOfASavedStreamIsRefused_(string export)
        {
            var binding = new Binding(export);
            FilterStream stream = Used(binding, NanPolicy.Skip);
            FilterStream before = stream.Clone();
            byte[] saved = stream.Save();
            var edited = (byte[])saved.Clone();
            for (int i = 0; i < saved.Length; ++i)
            {
                for (int value = 0; value < 256; ++value)
                {
                    if (value == saved[i])
                        continue;
                    edited[i] = (byte)value;
                    try
                    {
                        stream.Restore(edited);
                        Assert.Fail("{0}: byte {1} made {2:X2} (from {3:X2}) was taken", export, i,
                                    value, saved[i]);
                    }
                    catch (ArgumentException error)
                    {
                        if (error.ParamName != "saved")
                            throw;
                    }
                }
                edited[i] = saved[i];
            }
            CollectionAssert.AreEqual(before.Save(), stream.Save(), export + ": the state changed");
        }

        [Test, TestCaseSource("Exports")]
        public void ASavedStreamOfAnotherKindIsRefusedWithItsReason_(string export)
        {
            var binding = new Binding(export);
            FilterStream stream = Used(binding, NanPolicy.Skip);
            byte[] saved = stream.Save();
            string other = Catalogue.Other(export);
            var otherBinding = new Binding(other);
            object[] changed = binding.Typical();
            changed[0] = changed[0] is int ? (object)((int)changed[0] + 1)
                                           : (object)((float)changed[0] / 2);
            var cases = new[]
            {
                Tuple.Create("another filter", otherBinding.NewStream(otherBinding.Typical()),
                             saved, "the saved stream is the state of another filter"),
                Tuple.Create("other parameters", binding.NewStream(changed), saved,
                             "the saved stream is the state of the filter with other parameters"),
                Tuple.Create("another policy",
                             binding.NewStream(binding.Typical(), NanPolicy.Propagate), saved,
                             "the saved stream was made with NanPolicy.Skip"),
                Tuple.Create("another version", binding.NewStream(binding.Typical()),
                             WithWord(saved, 8, Word(saved, 8) + 1),
                             "the saved stream was made by another version of the library"),
                Tuple.Create("another platform", binding.NewStream(binding.Typical()),
                             WithWord(saved, 12, Word(saved, 12) ^ 0x00080000u),
                             "the saved stream was made on a platform whose memory layout " +
                                 "differs"),
                Tuple.Create("a byte short", binding.NewStream(binding.Typical()),
                             saved.Take(307).ToArray(), "a saved stream is 308 bytes"),
                Tuple.Create("a byte more", binding.NewStream(binding.Typical()),
                             saved.Concat(new byte[1]).ToArray(), "a saved stream is 308 bytes"),
                Tuple.Create("nothing", binding.NewStream(binding.Typical()), new byte[0],
                             "a saved stream is 308 bytes"),
                Tuple.Create("the checksum", binding.NewStream(binding.Typical()),
                             saved.Select((b, i) => i == 305 ? (byte)(b ^ 1) : b).ToArray(),
                             "the saved stream is damaged or was edited"),
            };
            foreach (var c in cases)
            {
                string what = export + ", " + c.Item1;
                FilterStream target = c.Item2;
                byte[] before = target.Save();
                string message = Refusal(() => target.Restore(c.Item3), what);
                StringAssert.Contains(c.Item4, message, what);
                StringAssert.StartsWith(target.GetType().Name + "(", message, what);
                CollectionAssert.AreEqual(before, target.Save(), what + ": the stream changed");
            }
            Assert.Throws<ArgumentNullException>(() => stream.Restore(null));
        }

        [Test, TestCaseSource("Exports")]
        public void ARestoredBankGoesOnAsTheSavedOne_(string export)
        {
            var binding = new Binding(export);
            foreach (NanPolicy nan in new[] { NanPolicy.Skip, NanPolicy.Propagate })
            {
                using (FilterBank saved = binding.NewBank(3, binding.Typical(), nan))
                using (FilterBank restored = binding.NewBank(3, binding.Typical(), nan))
                {
                    foreach (float bar in Walk)
                        saved.Update(new[] { bar, float.NaN, -bar }, new[] { true, true, false });
                    restored.Restore(saved.Save());
                    for (int s = 0; s < 3; ++s)
                        Assert.AreEqual(saved.Bars(s), restored.Bars(s), export + ": bars");
                    foreach (float bar in Walk)
                    {
                        var bars = new[] { bar, bar * 2, -bar };
                        CallChecks.AssertSameBits(saved.Update(bars), restored.Update(bars),
                                                  export + " after Restore, " + nan);
                    }
                }
            }
        }

        [Test, TestCaseSource("Exports")]
        public void EverySingleByteEditOfASavedBankIsRefused_(string export)
        {
            var binding = new Binding(export);
            using (FilterBank bank = binding.NewBank(2, binding.Typical(), NanPolicy.Skip))
            {
                foreach (float bar in Walk)
                    bank.Update(new[] { bar, float.NaN });
                byte[] saved = bank.Save();
                var edited = (byte[])saved.Clone();
                for (int i = 0; i < saved.Length; ++i)
                {
                    for (int value = 0; value < 256; ++value)
                    {
                        if (value == saved[i])
                            continue;
                        edited[i] = (byte)value;
                        try
                        {
                            bank.Restore(edited);
                            Assert.Fail("{0}: byte {1} made {2:X2} (from {3:X2}) was taken",
                                        export, i, value, saved[i]);
                        }
                        catch (ArgumentException error)
                        {
                            if (error.ParamName != "saved")
                                throw;
                        }
                    }
                    edited[i] = saved[i];
                }
                CollectionAssert.AreEqual(saved, bank.Save(), export + ": the bank changed");
            }
        }

        [Test, TestCaseSource("Exports")]
        public void ASavedBankOfAnotherKindIsRefusedWithItsReason_(string export)
        {
            var binding = new Binding(export);
            string other = Catalogue.Other(export);
            var otherBinding = new Binding(other);
            object[] typical = binding.Typical();
            var symbols = new List<object[]> { typical, typical, typical };
            object[] changed = (object[])typical.Clone();
            changed[0] = changed[0] is int ? (object)((int)changed[0] + 1)
                                           : (object)((float)changed[0] / 2);
            var oneChanged = new List<object[]> { typical, changed, typical };
            using (FilterBank bank = binding.NewBank(binding.Columns(symbols), NanPolicy.Skip))
            {
                bank.Update(Walk.Take(3).ToArray());
                byte[] saved = bank.Save();
                var cases = new[]
                {
                    Tuple.Create("another filter", otherBinding.NewBank(3, otherBinding.Typical(),
                                                                        NanPolicy.Skip),
                                 saved, "the saved bank is the state of another filter"),
                    Tuple.Create("another symbol's parameters",
                                 binding.NewBank(binding.Columns(oneChanged), NanPolicy.Skip),
                                 saved, "the saved bank is the state of the filter with other " +
                                            "parameters"),
                    Tuple.Create("another policy",
                                 binding.NewBank(3, typical, NanPolicy.Propagate), saved,
                                 "the saved bank was made with NanPolicy.Skip"),
                    Tuple.Create("fewer symbols", binding.NewBank(2, typical, NanPolicy.Skip),
                                 saved, "the saved bank has another number of symbols"),
                    Tuple.Create("another version", binding.NewBank(3, typical, NanPolicy.Skip),
                                 WithWord(saved, 8, Word(saved, 8) + 1),
                                 "the saved bank was made by another version of the library"),
                    Tuple.Create("cut short", binding.NewBank(3, typical, NanPolicy.Skip),
                                 saved.Take(saved.Length - 1).ToArray(),
                                 "the saved bank is too short (it has"),
                    Tuple.Create("a byte too many", binding.NewBank(3, typical, NanPolicy.Skip),
                                 saved.Concat(new byte[1]).ToArray(),
                                 "the saved bank is too long (it has"),
                    Tuple.Create("nothing", binding.NewBank(3, typical, NanPolicy.Skip),
                                 new byte[0], "the saved bank is too short (it has 0 bytes"),
                };
                foreach (var c in cases)
                {
                    string what = export + "Bank, " + c.Item1;
                    using (FilterBank target = c.Item2)
                    {
                        byte[] before = target.Save();
                        string message = Refusal(() => target.Restore(c.Item3), what);
                        StringAssert.Contains(c.Item4, message, what);
                        StringAssert.StartsWith(target.GetType().Name + "(symbols=", message, what);
                        CollectionAssert.AreEqual(before, target.Save(), what + ": it changed");
                    }
                }
                Assert.Throws<ArgumentNullException>(() => bank.Restore(null));
            }
        }
    }
}
