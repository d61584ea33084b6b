// Bad arguments are caught before the library is called: a null array throws
// ArgumentNullException, an output shorter than the input ArgumentException, a policy that is not
// one, a tolerance outside (0, 1) or a parameter outside the filter's domain (from the catalogue)
// ArgumentOutOfRangeException, each naming the argument, and the library sees none of them. Every
// value inside the domain is passed on as the export takes it (the case table checks the bits).
// Every method of Filters, of floats and of doubles, the streams' and the banks' are checked.
using System;
using System.Collections.Generic;
using System.Linq;
using System.Reflection;
using NUnit.Framework;

namespace SeriesFilters.Tests
{
    [TestFixture]
    public class ArgumentsTest
    {
        private static readonly float[] Closes = { 100, 101, 103, 102, 105, 104, 108, 107 };

        private static MethodInfo[] FilterMethods()
        {
            var exports = Catalogue.Read().Select(f => f.Name).ToList();
            MethodInfo[] methods = typeof(Filters).GetMethods(BindingFlags.Public |
                                                              BindingFlags.Static)
                                       .Where(m => exports.Contains(m.Name)).ToArray();
            // Eight forms of each export.
            Assert.AreEqual(8 * Catalogue.Read().Count, methods.Length, "methods of Filters");
            return methods;
        }

        private static MethodInfo[] IntoMethods()
        {
            return FilterMethods().Where(m => m.ReturnType == typeof(void)).ToArray();
        }

        /// <summary>The series as the method takes it, floats or doubles; null stays
        /// null.</summary>
        private static Array Series(MethodInfo method, float[] series)
        {
            if (series == null || method.GetParameters()[0].ParameterType == typeof(float[]))
                return series;
            return CallChecks.Widened(series);
        }

        /// <summary>Ordinary values for the parameters between the series.</summary>
        private static object[] Arguments(MethodInfo method, Array input, float[] output,
                                          NanPolicy nan = NanPolicy.Skip)
        {
            return method.GetParameters()
                .Select((p, i) => i == 0 ? input
                                  : p.ParameterType == typeof(float[]) ? output
                                  : p.ParameterType == typeof(NanPolicy) ? (object)nan
                                  : p.ParameterType == typeof(int) ? (object)10
                                                                   : (object)0.5f)
                .ToArray();
        }

        private static Exception Thrown(MethodInfo method, object[] arguments)
        {
            try
            {
                method.Invoke(null, arguments);
            }
            catch (TargetInvocationException error)
            {
                return error.InnerException;
            }
            return null;
        }

        [Test]
        public void NullInputThrowsArgumentNullException()
        {
            foreach (MethodInfo method in FilterMethods())
            {
                var error = Thrown(method, Arguments(method, null, new float[8]));
                Assert.IsInstanceOf<ArgumentNullException>(error, method.ToString());
                Assert.AreEqual("input", ((ArgumentNullException)error).ParamName,
                                method.ToString());
            }
        }

        [Test]
        public void NullOutputThrowsArgumentNullException()
        {
            foreach (MethodInfo method in IntoMethods())
            {
                var error = Thrown(method, Arguments(method, Series(method, Closes), null));
                Assert.IsInstanceOf<ArgumentNullException>(error, method.ToString());
                Assert.AreEqual("output", ((ArgumentNullException)error).ParamName,
                                method.ToString());
            }
        }

        [Test]
        public void ShortOutputThrowsArgumentExceptionAndIsLeftAlone()
        {
            foreach (MethodInfo method in IntoMethods())
            {
                float[] output = Bits.Filled(Closes.Length - 1, 0x12345678u);
                var error = Thrown(method, Arguments(method, Series(method, Closes), output));
                Assert.AreEqual(typeof(ArgumentException), error.GetType(), method.ToString());
                Assert.AreEqual("output", ((ArgumentException)error).ParamName,
                                method.ToString());
                StringAssert.Contains("7 elements, fewer than the input's 8", error.Message);
                Assert.IsTrue(output.All(x => Bits.Of(x) == 0x12345678u),
                              method + ": the library was called");
            }
        }

        [Test]
        public void APolicyThatIsNoneThrowsArgumentOutOfRangeException()
        {
            foreach (MethodInfo method in FilterMethods().Where(
                         m => m.GetParameters().Last().ParameterType == typeof(NanPolicy)))
            {
                foreach (int nan in new[] { 2, -1, int.MaxValue })
                {
                    float[] output = Bits.Filled(Closes.Length, 0x12345678u);
                    var error = Thrown(method, Arguments(method, Series(method, Closes), output,
                                                         (NanPolicy)nan));
                    string what = method + " with nan " + nan;
                    Assert.IsInstanceOf<ArgumentOutOfRangeException>(error, what);
                    Assert.AreEqual("nan", ((ArgumentException)error).ParamName, what);
                    StringAssert.Contains("NanPolicy.Skip or NanPolicy.Propagate", error.Message);
                    Assert.IsTrue(output.All(x => Bits.Of(x) == 0x12345678u),
                                  what + ": the library was called");
                }
            }
            foreach (Catalogue.Filter filter in Catalogue.Read())
            {
                var binding = new Binding(filter.Name);
                var error = Assert.Catch<ArgumentOutOfRangeException>(
                    () => binding.NewStream(binding.Typical(), (NanPolicy)5), filter.Name);
                Assert.AreEqual("nan", error.ParamName, filter.Name + "Stream");
                error = Assert.Catch<ArgumentOutOfRangeException>(
                    () => binding.NewBank(3, binding.Typical(), (NanPolicy)5), filter.Name);
                Assert.AreEqual("nan", error.ParamName, filter.Name + "Bank");
            }
        }

        [Test]
        public void AToleranceOutsideZeroToOneThrowsArgumentOutOfRangeException()
        {
            var tolerances = new[] { 0.0, -0.0, 1.0, -0.01, 1.5, double.NaN,
                                     double.PositiveInfinity, double.NegativeInfinity };
            foreach (Catalogue.Filter filter in Catalogue.Read())
            {
                var binding = new Binding(filter.Name);
                foreach (double tolerance in tolerances)
                {
                    string what = filter.Name + "SettlingBars, tolerance " + tolerance;
                    var error = Assert.Catch<ArgumentOutOfRangeException>(
                        () => binding.SettlingBars(binding.Typical(), tolerance), what);
                    Assert.AreEqual("tolerance", error.ParamName, what);
                }
                // The smallest and largest tolerances inside are taken (where the filter has no
                // figure at them, an ArgumentException says why, not that they are out of range).
                foreach (double inside in new[] { 0.999999, 1e-300 })
                {
                    try
                    {
                        binding.SettlingBars(binding.Typical(), inside);
                    }
                    catch (ArgumentException error)
                    {
                        Assert.IsNotInstanceOf<ArgumentOutOfRangeException>(error, filter.Name);
                    }
                }
                if (binding.Linear)
                {
                    var error = Assert.Catch<ArgumentNullException>(
                        () => binding.Response(binding.Typical(), null), filter.Name);
                    Assert.AreEqual("cyclePeriods", error.ParamName, filter.Name + "Response");
                    Assert.AreEqual(0, binding.Response(binding.Typical(), new double[0]).Count);
                }
            }
        }

        [Test]
        public void AnEmptySeriesGivesAnEmptyResult()
        {
            foreach (MethodInfo method in FilterMethods())
            {
                float[] output = Bits.Filled(2, 0x12345678u);
                object result = method.Invoke(
                    null, Arguments(method, Series(method, new float[0]), output));
                if (method.ReturnType == typeof(float[]))
                    Assert.AreEqual(0, ((float[])result).Length, method.ToString());
                Assert.IsTrue(output.All(x => Bits.Of(x) == 0x12345678u), method.ToString());
            }
        }

        /// <summary>A value of one parameter, the others typical, and whether the binding
        /// refuses it.</summary>
        private sealed class DomainCase
        {
            internal string Export, Parameter;
            internal int Index;
            internal object Value;
            internal bool Refused;

            public override string ToString()
            {
                return string.Format("{0} {1}={2} ({3})", Export, Parameter,
                                     CallChecks.Text(Value), Refused ? "refused" : "taken");
            }
        }

        /// <summary>The float next to <paramref name="value"/>, up or down.</summary>
        private static float Next(float value, int direction)
        {
            if (value == 0)
                return Bits.Float(direction > 0 ? 1u : 0x80000001u);
            uint bits = Bits.Of(value);
            return Bits.Float((value > 0) == (direction > 0) ? bits + 1 : bits - 1);
        }

        /// <summary>
        /// The table, from the catalogue's domains: for each parameter of each export, each bound
        /// (taken) and the value just outside it, and the extremes of its type (int.MinValue and
        /// int.MaxValue, the largest floats), each refused where a bound lies inside, taken
        /// otherwise; for a factor NaN and both infinities too, always refused.
        /// </summary>
        private static List<DomainCase> DomainCases()
        {
            var cases = new List<DomainCase>();
            foreach (Catalogue.Filter filter in Catalogue.Read())
            {
                for (int k = 0; k < filter.Parameters.Count; ++k)
                {
                    Catalogue.Parameter parameter = filter.Parameters[k];
                    double? low = parameter.Domain[0], high = parameter.Domain[1];
                    var values = new List<Tuple<object, bool>>();
                    if (parameter.ClrType == typeof(int))
                    {
                        if (low != null)
                            values.Add(Tuple.Create((object)(int)low, false));
                        if (low != null && low > int.MinValue)
                            values.Add(Tuple.Create((object)((int)low - 1), true));
                        if (high != null)
                            values.Add(Tuple.Create((object)(int)high, false));
                        if (high != null && high < int.MaxValue)
                            values.Add(Tuple.Create((object)((int)high + 1), true));
                        values.Add(Tuple.Create((object)int.MinValue, low > int.MinValue));
                        values.Add(Tuple.Create((object)int.MaxValue, high < int.MaxValue));
                    }
                    else
                    {
                        if (low != null)
                        {
                            values.Add(Tuple.Create((object)(float)low, false));
                            values.Add(Tuple.Create((object)Next((float)low, -1), true));
                        }
                        if (high != null)
                        {
                            values.Add(Tuple.Create((object)(float)high, false));
                            values.Add(Tuple.Create((object)Next((float)high, +1), true));
                        }
                        values.Add(Tuple.Create((object)-float.MaxValue, low > -float.MaxValue));
                        values.Add(Tuple.Create((object)float.MaxValue, high < float.MaxValue));
                        foreach (float odd in new[] { float.NaN, float.PositiveInfinity,
                                                      float.NegativeInfinity })
                            values.Add(Tuple.Create((object)odd, true));
                    }
                    foreach (var value in values)
                        cases.Add(new DomainCase { Export = filter.Name, Parameter = parameter.Name,
                                                   Index = k, Value = value.Item1,
                                                   Refused = value.Item2 });
                }
            }
            return cases;
        }

        [Test]
        public void AParameterOutsideItsDomainIsRefusedEverywhereAndOneInsideIsTaken()
        {
            List<DomainCase> cases = DomainCases();
            foreach (Catalogue.Filter filter in Catalogue.Read())
                foreach (Catalogue.Parameter parameter in filter.Parameters)
                    Assert.IsTrue(cases.Any(c => c.Export == filter.Name &&
                                                 c.Parameter == parameter.Name && c.Refused),
                                  filter.Name + "." + parameter.Name + " has a refused case");
            foreach (DomainCase c in cases)
            {
                var binding = new Binding(c.Export);
                object[] arguments = binding.Typical();
                arguments[c.Index] = c.Value;
                string what = c.ToString();
                if (c.Refused)
                {
                    // Every form, stream and bank, each policy.
                    CallChecks.CheckRefused(binding, arguments, Closes, what, NanPolicy.Propagate);
                    continue;
                }
                object[] typical = binding.Typical();
                var takes = new List<Tuple<string, Action>>
                {
                    Form("returning", () => binding.Call(Closes, arguments, NanPolicy.Skip)),
                    Form("into", () => binding.CallInto(Closes, arguments, new float[8],
                                                        NanPolicy.Propagate)),
                    Form("of doubles", () => binding.Call(CallChecks.Widened(Closes), arguments)),
                    Form("stream", () => binding.NewStream(arguments).UpdateMany(Closes)),
                    Form("bank", () => binding.NewBank(3, arguments, NanPolicy.Skip).Dispose()),
                    Form("bank of arrays",
                         () => binding.NewBank(binding.Columns(new[] { typical, arguments }),
                                               NanPolicy.Skip).Dispose()),
                    Form("settling bars", () =>
                    {
                        try
                        {
                            binding.SettlingBars(arguments, 0.25);
                        }
                        catch (ArgumentOutOfRangeException)
                        {
                            throw;
                        }
                        catch (ArgumentException)
                        {
                            // Taken: the parameters hold, and no figure says how fast it settles.
                        }
                    }),
                };
                if (binding.Linear)
                    takes.Add(Form("response",
                                   () => binding.Response(arguments, new[] { 2.0, 10.0 })));
                foreach (var take in takes)
                    Assert.DoesNotThrow(() => take.Item2(), what + " (" + take.Item1 + ")");
            }
        }

        [Test]
        public void ARefusalSaysWhatTheParameterMustBe()
        {
            var cases = new[]
            {
                Case("SuperSmoother(period -5)", () => Filters.SuperSmoother(Closes, -5),
                     "period", "period must be at least 1, got -5"),
                Case("LaguerreFilter(gamma NaN)",
                     () => Filters.LaguerreFilter(Closes, float.NaN, 10), "gamma",
                     "gamma must be from 0 to 1, got NaN"),
                Case("LaguerreOscillatorStream(gamma above 1)",
                     () => new LaguerreOscillatorStream(Next(1, +1), 10), "gamma",
                     "gamma must be from 0 to 1, got 1.0000001"),
                Case("OneEuroFilterStream(beta infinite)",
                     () => new OneEuroFilterStream(10, float.PositiveInfinity), "beta",
                     "beta must be finite and at least 0, got Infinity"),
                Case("OneEuroFilterBank(minPeriod -1)", () => new OneEuroFilterBank(4, -1, 0.5f),
                     "minPeriod", "minPeriod must be at least 0, got -1"),
                Case("SuperSmootherBank(periods 10, 0, 20)",
                     () => new SuperSmootherBank(new[] { 10, 0, 20 }), "periods",
                     "periods[1] must be at least 1, got 0"),
                Case("BandPassSettlingBars(lpPeriod int.MinValue)",
                     () => Filters.BandPassSettlingBars(48, int.MinValue), "lpPeriod",
                     "lpPeriod must be at least 1, got -2147483648"),
            };
            foreach (var c in cases)
            {
                var error = Assert.Catch<ArgumentOutOfRangeException>(() => c.Item2(), c.Item1);
                Assert.AreEqual(c.Item3, error.ParamName, c.Item1);
                StringAssert.StartsWith(c.Item4, error.Message, c.Item1);
            }
        }

        private static Tuple<string, Action> Form(string what, Action call)
        {
            return Tuple.Create(what, call);
        }

        private static Tuple<string, Action, string, string> Case(string what, Action call,
                                                                  string argument, string said)
        {
            return Tuple.Create(what, call, argument, said);
        }

        [Test]
        public void StreamsCheckTheirArraysToo()
        {
            var stream = new SuperSmootherStream(10);
            stream.Update(100);
            double[] doubles = CallChecks.Widened(Closes);
            Type missing = typeof(ArgumentNullException), bad = typeof(ArgumentException);
            var cases = new[]
            {
                Case("UpdateMany(null floats)", () => stream.UpdateMany((float[])null), missing,
                     "input"),
                Case("UpdateMany(null doubles)", () => stream.UpdateMany((double[])null), missing,
                     "input"),
                Case("UpdateMany(null, output)",
                     () => stream.UpdateMany((float[])null, new float[8]), missing, "input"),
                Case("UpdateMany(floats, null)", () => stream.UpdateMany(Closes, null), missing,
                     "output"),
                Case("UpdateMany(doubles, null)", () => stream.UpdateMany(doubles, null), missing,
                     "output"),
                Case("UpdateMany(floats, short)", () => stream.UpdateMany(Closes, new float[7]),
                     bad, "output"),
                Case("UpdateMany(doubles, short)", () => stream.UpdateMany(doubles, new float[7]),
                     bad, "output"),
            };
            foreach (var c in cases)
            {
                var error = Assert.Catch<ArgumentException>(() => c.Item2(), c.Item1);
                Assert.AreEqual(c.Item3, error.GetType(), c.Item1);
                Assert.AreEqual(c.Item4, error.ParamName, c.Item1);
            }
            Assert.AreEqual(1, stream.Bars, "the library was called");
        }

        private static Tuple<string, Action, Type, string> Case(string what, Action call,
                                                                Type thrown, string argument)
        {
            return Tuple.Create(what, call, thrown, argument);
        }
    }
}
