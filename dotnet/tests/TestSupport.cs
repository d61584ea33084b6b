// What the C# tests share: float bits, exact decimal parsing, the binding's methods found by the
// export's name and parameter names, the files that the build hands over in the environment, and
// each test's own scratch directory.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Numerics;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Json;
using NUnit.Framework;

namespace SeriesFilters.Tests
{
    internal static class Bits
    {
        /// <summary>The quiet NaN 0x7FC00000 that marks unwritten elements.</summary>
        internal const uint UnwrittenNaN = 0x7FC00000u;

        internal static uint Of(float value)
        {
            return BitConverter.ToUInt32(BitConverter.GetBytes(value), 0);
        }

        internal static float Float(uint bits)
        {
            return BitConverter.ToSingle(BitConverter.GetBytes(bits), 0);
        }

        internal static float[] Filled(int length, uint bits)
        {
            var array = new float[length];
            float value = Float(bits);
            for (int i = 0; i < length; ++i)
                array[i] = value;
            return array;
        }

        internal static string Hex(uint bits)
        {
            return bits.ToString("X8", CultureInfo.InvariantCulture);
        }

        /// <summary>Fails, naming the first element whose bits differ.</summary>
        internal static void AssertEqual(uint[] expected, float[] actual, int length, string what)
        {
            Assert.That(actual.Length, Is.GreaterThanOrEqualTo(length), what + ": length");
            for (int i = 0; i < length; ++i)
            {
                uint bits = Of(actual[i]);
                if (bits != expected[i])
                    Assert.Fail("{0}: element {1} is {2} ({3}), expected {4} ({5})", what, i,
                                Hex(bits), actual[i].ToString("R", CultureInfo.InvariantCulture),
                                Hex(expected[i]),
                                Float(expected[i]).ToString("R", CultureInfo.InvariantCulture));
            }
        }

        /// <summary>
        /// The float nearest to a decimal number (ties to even), as strtof gives it: computed
        /// exactly with big integers, so that no double rounding of the runtime's parser can reach
        /// the result.
        /// </summary>
        internal static float ParseDecimal(string text)
        {
            string s = text.Trim();
            bool negative = s.StartsWith("-", StringComparison.Ordinal);
            if (negative || s.StartsWith("+", StringComparison.Ordinal))
                s = s.Substring(1);
            int exponent = 0;
            int e = s.IndexOfAny(new[] { 'e', 'E' });
            if (e >= 0)
            {
                exponent = int.Parse(s.Substring(e + 1), NumberStyles.AllowLeadingSign,
                                     CultureInfo.InvariantCulture);
                s = s.Substring(0, e);
            }
            int point = s.IndexOf('.');
            if (point >= 0)
            {
                exponent -= s.Length - point - 1;
                s = s.Remove(point, 1);
            }
            if (s.Length == 0 || !s.All(char.IsDigit))
                throw new FormatException("not a decimal number: " + text);
            BigInteger digits = BigInteger.Parse(s, CultureInfo.InvariantCulture);
            uint magnitude = digits.IsZero ? 0u : NearestMagnitude(digits, exponent);
            return Float(negative ? magnitude | 0x80000000u : magnitude);
        }

        /// <summary>The bits of the positive float nearest to digits × 10^exponent.</summary>
        private static uint NearestMagnitude(BigInteger digits, int exponent)
        {
            // A first guess from the runtime's parser, then corrected against the exact midpoints
            // with its neighbours.
            double guess = double.Parse(digits.ToString(CultureInfo.InvariantCulture) + "e" +
                                            exponent.ToString(CultureInfo.InvariantCulture),
                                        CultureInfo.InvariantCulture);
            uint bits = Of((float)guess) & 0x7FFFFFFFu;
            if (bits >= 0x7F800000u)
                bits = 0x7F7FFFFFu;
            while (true)
            {
                if (bits < 0x7F7FFFFFu)
                {
                    int above = CompareWithMidpoint(digits, exponent, bits, bits + 1);
                    if (above > 0 || (above == 0 && (bits & 1) != 0))
                    {
                        ++bits;
                        continue;
                    }
                }
                if (bits > 0)
                {
                    int below = CompareWithMidpoint(digits, exponent, bits - 1, bits);
                    if (below < 0 || (below == 0 && (bits & 1) != 0))
                    {
                        --bits;
                        continue;
                    }
                }
                return bits;
            }
        }

        /// <summary>The sign of digits × 10^exponent minus the midpoint of two positive
        /// floats.</summary>
        private static int CompareWithMidpoint(BigInteger digits, int exponent, uint low, uint high)
        {
            int lowExponent, highExponent;
            BigInteger lowMantissa = Decompose(low, out lowExponent);
            BigInteger highMantissa = Decompose(high, out highExponent);
            int common = Math.Min(lowExponent, highExponent);
            // midpoint = sum × 2^(common - 1)
            BigInteger sum = (lowMantissa << (lowExponent - common)) +
                             (highMantissa << (highExponent - common));
            int twos = common - 1;
            BigInteger left = digits, right = sum;
            if (exponent >= 0)
                left *= BigInteger.Pow(10, exponent);
            else
                right *= BigInteger.Pow(10, -exponent);
            if (twos >= 0)
                right <<= twos;
            else
                left <<= -twos;
            return left.CompareTo(right);
        }

        /// <summary>A finite positive float as mantissa × 2^exponent.</summary>
        private static BigInteger Decompose(uint bits, out int exponent)
        {
            int biased = (int)(bits >> 23);
            uint fraction = bits & 0x7FFFFFu;
            if (biased == 0)
            {
                exponent = -149;
                return fraction;
            }
            exponent = biased - 150;
            return fraction | 0x800000u;
        }
    }

    /// <summary>
    /// A directory of the test's own, made fresh under the system's temporary directory and
    /// deleted on Dispose: its name holds the framework of the assembly under test, the test's
    /// name and a new GUID, so that no two tests, of one framework or of two, nor two runs at
    /// once, ever share a file.
    /// </summary>
    internal sealed class ScratchDirectory : IDisposable
    {
        internal ScratchDirectory()
        {
            var framework = (System.Runtime.Versioning.TargetFrameworkAttribute)
                                Attribute.GetCustomAttribute(
                                    typeof(Filters).Assembly,
                                    typeof(System.Runtime.Versioning.TargetFrameworkAttribute));
            string name = string.Join("-", new[]
            {
                "seriesfilters",
                framework == null ? "framework" : framework.FrameworkName,
                TestContext.CurrentContext.Test.Name,
                Guid.NewGuid().ToString("N"),
            });
            var safe = new string(name.Select(c => char.IsLetterOrDigit(c) || c == '-' ? c : '_')
                                      .ToArray());
            Path = System.IO.Path.Combine(System.IO.Path.GetTempPath(), safe);
            Directory.CreateDirectory(Path);
        }

        internal string Path { get; private set; }

        public void Dispose()
        {
            if (Directory.Exists(Path))
                Directory.Delete(Path, true);
        }
    }

    /// <summary>The files and programs that the build passes to the tests.</summary>
    internal static class TestFiles
    {
        internal static string Named(string variable)
        {
            string value = Environment.GetEnvironmentVariable(variable);
            if (string.IsNullOrEmpty(value))
                Assert.Fail("the environment variable {0} must name the file (ctest sets it)",
                            variable);
            if (!File.Exists(value))
                Assert.Fail("{0}={1}: no such file", variable, value);
            return value;
        }
    }

    /// <summary>
    /// The binding's methods for an export, found by the export's name: the forms that return a
    /// new array and that write into the caller's, over floats and over doubles, each without and
    /// with a NaN policy; the stream and bank classes; the settling bars and the response.
    /// </summary>
    internal sealed class Binding
    {
        // By [series is double, writes into an array, takes a policy].
        private readonly MethodInfo[,,] forms = new MethodInfo[2, 2, 2];
        private readonly Type stream;
        private readonly Type bank;

        internal Binding(string export)
        {
            Export = export;
            var methods = typeof(Filters).GetMethods(BindingFlags.Public | BindingFlags.Static)
                              .Where(m => m.Name == export).ToArray();
            for (int doubles = 0; doubles < 2; ++doubles)
                for (int into = 0; into < 2; ++into)
                    for (int policy = 0; policy < 2; ++policy)
                        forms[doubles, into, policy] = methods.Single(m =>
                            m.GetParameters()[0].ParameterType ==
                                (doubles == 1 ? typeof(double[]) : typeof(float[])) &&
                            m.ReturnType == (into == 1 ? typeof(void) : typeof(float[])) &&
                            (m.GetParameters().Last().ParameterType == typeof(NanPolicy)) ==
                                (policy == 1));
            Parameters = forms[0, 0, 0].GetParameters().Skip(1).ToArray();
            stream = typeof(Filters).Assembly.GetType("SeriesFilters." + export + "Stream", true);
            bank = typeof(Filters).Assembly.GetType("SeriesFilters." + export + "Bank", true);
            ScaledByFirstBars = Catalogue.Named(export).Unwritten == "all-when-scale-zero";
            Linear = Catalogue.Named(export).Linear;
        }

        /// <summary>Whether the catalogue says the filter is linear (it has a response).</summary>
        internal bool Linear { get; private set; }

        internal string Export { get; private set; }

        /// <summary>The export's own parameters (after the input series), by position.</summary>
        internal ParameterInfo[] Parameters { get; private set; }

        /// <summary>
        /// The parameters in the binding's order from "name=value" words, which must name each
        /// parameter once, and nothing else: so the binding's names and order are the
        /// export's. Floats are decimal, or 8 hex digits of their bits when floatsAsBits.
        /// </summary>
        internal object[] Arguments(string words, bool floatsAsBits)
        {
            var given = new Dictionary<string, string>();
            foreach (string word in words.Split(new[] { ' ' },
                                                StringSplitOptions.RemoveEmptyEntries))
            {
                int equals = word.IndexOf('=');
                Assert.That(equals, Is.GreaterThan(0), "parameter " + word);
                given.Add(word.Substring(0, equals), word.Substring(equals + 1));
            }
            var arguments = new object[Parameters.Length];
            for (int i = 0; i < Parameters.Length; ++i)
            {
                ParameterInfo parameter = Parameters[i];
                string value;
                if (!given.TryGetValue(parameter.Name, out value))
                    Assert.Fail("{0}: the binding's parameter {1} ({2}) is not among \"{3}\"",
                                Export, i + 1, parameter.Name, words);
                given.Remove(parameter.Name);
                if (parameter.ParameterType == typeof(int))
                    arguments[i] = int.Parse(value, NumberStyles.AllowLeadingSign,
                                             CultureInfo.InvariantCulture);
                else if (floatsAsBits)
                    arguments[i] = Bits.Float(uint.Parse(value, NumberStyles.AllowHexSpecifier,
                                                         CultureInfo.InvariantCulture));
                else
                    arguments[i] = Bits.ParseDecimal(value);
            }
            if (given.Count > 0)
                Assert.Fail("{0}: the binding has no parameter {1}", Export,
                            string.Join(", ", given.Keys.ToArray()));
            return arguments;
        }

        /// <summary>Filters.Export(input, arguments...[, nan]): without a policy for
        /// null.</summary>
        internal float[] Call(float[] input, object[] arguments, NanPolicy? nan = null)
        {
            return (float[])Invoke(Form(0, 0, nan), Prepend(input, arguments, null, nan));
        }

        /// <summary>Filters.Export(input, arguments..., output[, nan]).</summary>
        internal void CallInto(float[] input, object[] arguments, float[] output,
                               NanPolicy? nan = null)
        {
            Invoke(Form(0, 1, nan), Prepend(input, arguments, output, nan));
        }

        /// <summary>Filters.Export(input, arguments...[, nan]) on doubles.</summary>
        internal float[] Call(double[] input, object[] arguments, NanPolicy? nan = null)
        {
            return (float[])Invoke(Form(1, 0, nan), Prepend(input, arguments, null, nan));
        }

        /// <summary>Filters.Export(input, arguments..., output[, nan]) on doubles.</summary>
        internal void CallInto(double[] input, object[] arguments, float[] output,
                               NanPolicy? nan = null)
        {
            Invoke(Form(1, 1, nan), Prepend(input, arguments, output, nan));
        }

        /// <summary>new ExportStream(arguments...[, nan]).</summary>
        internal FilterStream NewStream(object[] arguments, NanPolicy? nan = null)
        {
            return (FilterStream)Create(stream, nan == null ? arguments
                                                            : arguments.Concat(new object[] { nan.Value })
                                                                  .ToArray());
        }

        /// <summary>new ExportBank(one array per parameter, nan).</summary>
        internal FilterBank NewBank(Array[] parameters, NanPolicy nan)
        {
            return (FilterBank)Create(bank, parameters.Cast<object>()
                                                .Concat(new object[] { nan }).ToArray());
        }

        /// <summary>new ExportBank(symbols, arguments..., nan).</summary>
        internal FilterBank NewBank(int symbols, object[] arguments, NanPolicy nan)
        {
            return (FilterBank)Create(bank, new object[] { symbols }.Concat(arguments)
                                                .Concat(new object[] { nan }).ToArray());
        }

        /// <summary>The bank's stream of a symbol: bank.GetStream(symbol).</summary>
        internal static FilterStream StreamOf(FilterBank bank, int symbol)
        {
            return (FilterStream)InvokeOn(bank.GetType().GetMethod("GetStream"), bank,
                                          new object[] { symbol });
        }

        /// <summary>bank.SetStream(symbol, stream).</summary>
        internal static void SetStreamOf(FilterBank bank, int symbol, FilterStream stream)
        {
            InvokeOn(bank.GetType().GetMethod("SetStream"), bank, new object[] { symbol, stream });
        }

        /// <summary>One array per parameter, each with the symbols' values of it.</summary>
        internal Array[] Columns(IList<object[]> symbols)
        {
            var columns = new Array[Parameters.Length];
            for (int k = 0; k < Parameters.Length; ++k)
            {
                columns[k] = Array.CreateInstance(Parameters[k].ParameterType, symbols.Count);
                for (int s = 0; s < symbols.Count; ++s)
                    columns[k].SetValue(symbols[s][k], s);
            }
            return columns;
        }

        /// <summary>Filters.ExportSettlingBars(arguments...[, tolerance]).</summary>
        internal int? SettlingBars(object[] arguments, double? tolerance)
        {
            Type[] types = Parameters.Select(p => p.ParameterType).ToArray();
            if (tolerance != null)
                types = types.Concat(new[] { typeof(double) }).ToArray();
            MethodInfo method = typeof(Filters).GetMethod(Export + "SettlingBars", types);
            Assert.IsNotNull(method, Export + "SettlingBars");
            return (int?)Invoke(method, tolerance == null
                                            ? arguments
                                            : arguments.Concat(new object[] { tolerance.Value })
                                                  .ToArray());
        }

        /// <summary>Filters.ExportResponse(arguments..., cyclePeriods).</summary>
        internal FrequencyResponse Response(object[] arguments, double[] cyclePeriods)
        {
            MethodInfo method = typeof(Filters).GetMethod(Export + "Response");
            Assert.IsNotNull(method, Export + "Response");
            return (FrequencyResponse)Invoke(
                method, arguments.Concat(new object[] { cyclePeriods }).ToArray());
        }

        /// <summary>The catalogue's typical value of each parameter.</summary>
        internal object[] Typical()
        {
            return Catalogue.Named(Export).Parameters
                .Select(p => p.ClrType == typeof(int) ? (object)(int)p.Typical
                                                      : (object)(float)p.Typical)
                .ToArray();
        }

        private MethodInfo Form(int doubles, int into, NanPolicy? nan)
        {
            return forms[doubles, into, nan == null ? 0 : 1];
        }

        private static object Create(Type type, object[] arguments)
        {
            try
            {
                return Activator.CreateInstance(type, arguments);
            }
            catch (TargetInvocationException error)
            {
                throw error.InnerException;
            }
        }

        /// <summary>Whether the stream's bar k can differ from element k of a longer series: an
        /// export that scales by its first bars (the oscillators) scales bars 0 to 98 of a stream
        /// by the bars so far.</summary>
        internal bool ScaledByFirstBars { get; private set; }

        private static object[] Prepend(Array input, object[] arguments, float[] output,
                                        NanPolicy? nan)
        {
            var all = new List<object> { input };
            all.AddRange(arguments);
            if (output != null)
                all.Add(output);
            if (nan != null)
                all.Add(nan.Value);
            return all.ToArray();
        }

        private static object Invoke(MethodInfo method, object[] arguments)
        {
            return InvokeOn(method, null, arguments);
        }

        private static object InvokeOn(MethodInfo method, object target, object[] arguments)
        {
            try
            {
                return method.Invoke(target, arguments);
            }
            catch (TargetInvocationException error)
            {
                throw error.InnerException;
            }
        }
    }

    /// <summary>The catalogue of the exports, src/catalogue.json, that the binding is made
    /// from: each export's name, parameters in the order of its argument list, and what it may
    /// leave unwritten.</summary>
    [DataContract]
    internal sealed class Catalogue
    {
        [DataContract]
        internal sealed class Parameter
        {
            [DataMember(Name = "name", IsRequired = true)] internal string Name;
            [DataMember(Name = "type", IsRequired = true)] internal string Type;
            [DataMember(Name = "typical", IsRequired = true)] internal double Typical;
            [DataMember(Name = "summary", IsRequired = true)] internal string Summary;
            /// <summary>[lowest, highest], inclusive; null where unbounded.</summary>
            [DataMember(Name = "domain", IsRequired = true)] internal double?[] Domain;

            /// <summary>Whether the binding takes the value (an int or a float): inside the
            /// domain, and a number for a factor.</summary>
            internal bool Takes(object value)
            {
                double number = value is int ? (int)value : (double)(float)value;
                return !double.IsNaN(number) && !double.IsInfinity(number) &&
                       !(number < Domain[0]) && !(number > Domain[1]);
            }

            /// <summary>The C# type: int for int32, float for float32.</summary>
            internal Type ClrType
            {
                get
                {
                    if (Type == "int32")
                        return typeof(int);
                    if (Type == "float32")
                        return typeof(float);
                    throw new InvalidDataException("unknown parameter type " + Type);
                }
            }

            /// <summary>The parameter's property on a stream: the name in PascalCase.</summary>
            internal string Property
            {
                get { return char.ToUpperInvariant(Name[0]) + Name.Substring(1); }
            }
        }

        [DataContract]
        internal sealed class Filter
        {
            [DataMember(Name = "name", IsRequired = true)] internal string Name;
            [DataMember(Name = "summary", IsRequired = true)] internal string Summary;
            [DataMember(Name = "unwritten", IsRequired = true)] internal string Unwritten;
            [DataMember(Name = "linear", IsRequired = true)] internal bool Linear;
            [DataMember(Name = "parameters", IsRequired = true)]
            internal List<Parameter> Parameters;

            public override string ToString()
            {
                return Name;
            }
        }

        [DataMember(Name = "filters", IsRequired = true)] internal List<Filter> Filters;

        private static List<Filter> filters;

        /// <summary>The exports in the catalogue's listing order: by name.</summary>
        internal static List<Filter> Read()
        {
            if (filters != null)
                return filters;
            string path = TestFiles.Named("SERIESFILTERS_CATALOGUE");
            using (FileStream file = File.OpenRead(path))
            {
                var catalogue = (Catalogue)new DataContractJsonSerializer(typeof(Catalogue))
                                    .ReadObject(file);
                Assert.That(catalogue.Filters.Count, Is.GreaterThanOrEqualTo(8),
                            "exports in " + path);
                filters = catalogue.Filters.OrderBy(f => f.Name, StringComparer.Ordinal).ToList();
            }
            return filters;
        }

        internal static Filter Named(string name)
        {
            return Read().Single(f => f.Name == name);
        }

        /// <summary>Another export than <paramref name="name"/>: the next in listing order (the
        /// first after the last).</summary>
        internal static string Other(string name)
        {
            List<Filter> all = Read();
            return all[(all.IndexOf(Named(name)) + 1) % all.Count].Name;
        }

        /// <summary>Whether the binding takes every one of the export's arguments.</summary>
        internal static bool TakesAll(string export, object[] arguments)
        {
            List<Parameter> parameters = Named(export).Parameters;
            return arguments.Select((a, k) => parameters[k].Takes(a)).All(taken => taken);
        }

        /// <summary>The exports, one test case each, named after the export.</summary>
        internal static IEnumerable<TestCaseData> Cases()
        {
            return Read().Select(f => new TestCaseData(f.Name).SetName(f.Name));
        }
    }
}
