// Settling and response at their limits: why the library has no figure, the delay at 2 bars,
// LaguerreFilter at gamma 1, and periods below 2 bars and parameters outside the catalogue's
// domain refused before the library is called.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Linq;
using NUnit.Framework;

namespace SeriesFilters.Tests
{
    [TestFixture]
    public class AnalysisTest
    {
        private static IEnumerable<Binding> Linear()
        {
            return Catalogue.Read().Select(f => new Binding(f.Name)).Where(b => b.Linear);
        }

        private static ulong[] DoubleBits(IEnumerable<double> values)
        {
            return values.Select(v => (ulong)BitConverter.DoubleToInt64Bits(v)).ToArray();
        }

        [Test]
        public void WhereThereIsNoFigureTheExceptionSaysWhy()
        {
            var calls = new Func<int?>[]
            {
                () => Filters.SuperSmootherSettlingBars(2000),
                () => Filters.SuperSmootherSettlingBars(400, 0.001),
                () => Filters.BandPassSettlingBars(30000, 10),
                () => Filters.BandPassSettlingBars(int.MaxValue, int.MaxValue),
                () => Filters.CyberneticOscillatorSettlingBars(48, 100000),
            };
            var words = new[]
            {
                "the float recursion stops short of the tolerance from period 1024 ",
                "stops short of the tolerance from period 329 ",
                "stops short of the tolerance from hpPeriod 28997 ",
                "hardly moves: a step moves its output by less than the tolerance",
                "hardly moves",
            };
            for (int i = 0; i < calls.Length; ++i)
            {
                var error = Assert.Catch<ArgumentException>(() => calls[i](), words[i]);
                Assert.IsNotInstanceOf<ArgumentOutOfRangeException>(error, words[i]);
                StringAssert.Contains(words[i], error.Message);
            }
            // Within the tolerance from the first written bar; still climbing after 2^21 bars.
            Assert.AreEqual(0, Filters.LaguerreFilterSettlingBars(0f, 10, 0.99));
            Assert.AreEqual(0, Filters.OneEuroFilterSettlingBars(0, 0f, 0.6));
            Assert.IsNull(Filters.OneEuroFilterSettlingBars(int.MaxValue, 0.5f));
        }

        [Test]
        public void AtTwoBarsTheDelayIsTheLimitOfTheLongerCycles()
        {
            foreach (Binding binding in Linear())
            {
                FrequencyResponse r =
                    binding.Response(binding.Typical(), new[] { 2.0, 2.0000001, 2.001 });
                Assert.That(Math.Abs(r.Delays[0] - r.Delays[1]), Is.LessThan(1e-9), binding.Export);
                Assert.That(Math.Abs(r.Delays[0] - r.Delays[2]), Is.LessThan(1e-3), binding.Export);
                Assert.That(Math.Abs(r.Phases[0] - r.Phases[1]), Is.LessThan(1e-6), binding.Export);
            }
        }

        [Test]
        public void LaguerreFilterAtGammaOneIsUltimateSmootherOverSixteen()
        {
            var periods = new[] { 2.0, 3.0, 20.0, 100.0, double.PositiveInfinity };
            FrequencyResponse laguerre = Filters.LaguerreFilterResponse(1f, 20, periods);
            FrequencyResponse smoother = Filters.UltimateSmootherResponse(20, periods);
            CollectionAssert.AreEqual(DoubleBits(smoother.Delays), DoubleBits(laguerre.Delays));
            CollectionAssert.AreEqual(DoubleBits(smoother.Gains.Select(g => g / 16)),
                                      DoubleBits(laguerre.Gains));
        }

        [Test]
        public void PeriodsBelowTwoBarsAreRefused()
        {
            var below = new[] { 1.9999999999999998, 1.0, 0.5, 0.0, -3.0,
                                double.NegativeInfinity, double.NaN };
            foreach (Binding binding in Linear())
            {
                foreach (double period in below)
                {
                    string what = binding.Export + " at " +
                                  period.ToString("R", CultureInfo.InvariantCulture);
                    var error = Assert.Catch<ArgumentOutOfRangeException>(
                        () => binding.Response(binding.Typical(), new[] { 20.0, period }), what);
                    Assert.AreEqual("cyclePeriods", error.ParamName, what);
                    StringAssert.Contains("cyclePeriods[1] must be a cycle of 2 bars or more",
                                          error.Message, what);
                }
            }
        }

        [Test]
        public void ParametersOutsideTheDomainAreRefusedNamingThem()
        {
            foreach (Catalogue.Filter filter in Catalogue.Read())
            {
                var binding = new Binding(filter.Name);
                for (int k = 0; k < filter.Parameters.Count; ++k)
                {
                    Catalogue.Parameter p = filter.Parameters[k];
                    bool period = p.ClrType == typeof(int);
                    double step = period ? 1 : 1e-3;
                    var values = new List<Tuple<object, bool>>();
                    for (int end = 0; end < 2; ++end)
                    {
                        if (p.Domain[end] == null)
                            continue;
                        double bound = p.Domain[end].Value;
                        double outside = end == 0 ? bound - step : bound + step;
                        values.Add(Tuple.Create(period ? (object)(int)bound : (float)bound, false));
                        values.Add(Tuple.Create(period ? (object)(int)outside : (float)outside,
                                                true));
                    }
                    if (period)
                        values.Add(Tuple.Create((object)int.MinValue, p.Domain[0] != null));
                    else
                        foreach (float x in new[] { float.NaN, float.PositiveInfinity,
                                                    float.NegativeInfinity })
                            values.Add(Tuple.Create((object)x, true));
                    foreach (Tuple<object, bool> value in values)
                    {
                        object[] arguments = binding.Typical();
                        arguments[k] = value.Item1;
                        string what = filter.Name + " " + p.Name + " = " +
                                      Convert.ToString(value.Item1, CultureInfo.InvariantCulture);
                        var calls = new List<TestDelegate>
                        {
                            () => binding.SettlingBars(arguments, null),
                            () => binding.SettlingBars(arguments, 0.01),
                        };
                        if (binding.Linear)
                            calls.Add(() => binding.Response(arguments, new[] { 10.0 }));
                        foreach (TestDelegate call in calls)
                        {
                            if (value.Item2)
                            {
                                var error = Assert.Catch<ArgumentOutOfRangeException>(call, what);
                                Assert.AreEqual(p.Name, error.ParamName, what);
                            }
                            else
                            {
                                try
                                {
                                    call();
                                }
                                catch (ArgumentException error)  // no figure, not a refusal
                                {
                                    Assert.IsNotInstanceOf<ArgumentOutOfRangeException>(error,
                                                                                        what);
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
