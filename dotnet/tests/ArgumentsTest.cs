// Bad arguments are caught before the library is called: a null array throws
// ArgumentNullException, an output shorter than the input ArgumentException, a policy that is not
// one or a tolerance outside (0, 1) ArgumentOutOfRangeException, each naming the argument, and the
// library sees none of them. Numeric parameters are passed on as the exports take them (the case
// table checks their bits). Every method of Filters, of floats and of doubles, the streams' and
// the banks' are checked.
using System;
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

        [Test]
        public void OddParametersGiveNaNNotACrash()
        {
            Assert.IsTrue(Filters.SuperSmoother(Closes, 0).Skip(2).All(float.IsNaN));
            Assert.IsTrue(Filters.LaguerreFilter(Closes, float.NaN, 10).All(float.IsNaN));
            Assert.IsTrue(Filters.OneEuroFilter(Closes, 10, float.NaN).All(float.IsNaN));
            Assert.IsTrue(Filters.BandPass(Closes, 0, 10).Skip(4).All(float.IsNaN));
            float[] huge = Filters.HighPass(Closes, int.MinValue);
            Assert.AreEqual(Closes.Length, huge.Length);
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
