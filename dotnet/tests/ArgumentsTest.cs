// Bad arrays are caught before the library is called: a null array throws ArgumentNullException,
// an output shorter than the input ArgumentException, and the library sees neither. Numeric
// parameters are passed on as the exports take them (the case table checks their bits).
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
            MethodInfo[] methods = typeof(Filters).GetMethods(BindingFlags.Public |
                                                              BindingFlags.Static);
            // Two forms of each export.
            Assert.AreEqual(2 * ExportList.Read().Count, methods.Length, "methods of Filters");
            return methods;
        }

        /// <summary>Ordinary values for the parameters between the series.</summary>
        private static object[] Arguments(MethodInfo method, float[] input, float[] output)
        {
            return method.GetParameters()
                .Select((p, i) => i == 0 ? input
                                  : p.ParameterType == typeof(float[]) ? output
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
                Assert.AreEqual("input", ((ArgumentNullException)error).ParamName);
            }
        }

        [Test]
        public void NullOutputThrowsArgumentNullException()
        {
            foreach (MethodInfo method in FilterMethods().Where(m => m.ReturnType == typeof(void)))
            {
                var error = Thrown(method, Arguments(method, Closes, null));
                Assert.IsInstanceOf<ArgumentNullException>(error, method.ToString());
                Assert.AreEqual("output", ((ArgumentNullException)error).ParamName);
            }
        }

        [Test]
        public void ShortOutputThrowsArgumentExceptionAndIsLeftAlone()
        {
            foreach (MethodInfo method in FilterMethods().Where(m => m.ReturnType == typeof(void)))
            {
                float[] output = Bits.Filled(Closes.Length - 1, 0x12345678u);
                var error = Thrown(method, Arguments(method, Closes, output));
                Assert.AreEqual(typeof(ArgumentException), error.GetType(), method.ToString());
                Assert.AreEqual("output", ((ArgumentException)error).ParamName);
                Assert.IsTrue(output.All(x => Bits.Of(x) == 0x12345678u),
                              method + ": the library was called");
            }
        }

        [Test]
        public void AnEmptySeriesGivesAnEmptyResult()
        {
            foreach (MethodInfo method in FilterMethods())
            {
                float[] output = Bits.Filled(2, 0x12345678u);
                object result = method.Invoke(null, Arguments(method, new float[0], output));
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
            var error = Assert.Throws<ArgumentNullException>(() => stream.UpdateMany(null));
            Assert.AreEqual("input", error.ParamName);
            error = Assert.Throws<ArgumentNullException>(() => stream.UpdateMany(Closes, null));
            Assert.AreEqual("output", error.ParamName);
            float[] output = new float[Closes.Length - 1];
            var shortError = Assert.Throws<ArgumentException>(
                () => stream.UpdateMany(Closes, output));
            Assert.AreEqual("output", shortError.ParamName);
            Assert.AreEqual(1, stream.Bars, "the library was called");
        }
    }
}
