using System;
using System.Globalization;
using System.Reflection;

namespace SeriesFilters
{
    /// <summary>
    /// What the generated <c>SettlingBars</c> and <c>Response</c> methods share: the parameters'
    /// domains, and the settling bars from the library's answer, with the reason where it has
    /// no figure.
    /// </summary>
    internal static class Settling
    {
        // The shortest period of a cycle that a series of bars holds: where the search for the
        // period a float recursion stops short from begins.
        private const int ShortestPeriod = 2;

        /// <summary>The settling bars from the library's answer for <paramref name="export"/>
        /// with <paramref name="arguments"/>: null where the filter never settles; an
        /// ArgumentException that says why where it has no figure otherwise.</summary>
        internal static int? Figure(int bars, string export, object[] arguments,
                                    double tolerance)
        {
            if (bars >= 0)
                return bars;
            if (bars == NativeMethods.NeverSettles)
                return null;
            string call = Call(export, arguments);
            string fraction = tolerance.ToString("R", CultureInfo.InvariantCulture);
            if (bars == NativeMethods.HardlyMoves)
                throw new ArgumentException(
                    call + " hardly moves: a step moves its output by less than the tolerance (" +
                    fraction + " of the step), so the tolerance is met at once and no figure " +
                    "says how fast it settles");
            if (bars == NativeMethods.StopsShort)
            {
                string name;
                int from;
                string where = StopsShortFrom(export, arguments, tolerance, out name, out from)
                                   ? "from " + name + " " +
                                         from.ToString(CultureInfo.InvariantCulture)
                                   : "whatever its periods";
                throw new ArgumentException(
                    call + " never settles to within " + fraction + ": the float recursion " +
                        "stops short of the tolerance " + where + " (its float elements come " +
                        "to rest before they are within it)",
                    name);
            }
            throw new InvalidOperationException(
                "seriesfilters: the companion library refused the settling bars (status " +
                bars.ToString(CultureInfo.InvariantCulture) + ")");
        }

        private static MethodInfo Import(string export)
        {
            return typeof(NativeMethods).GetMethod(export + "SettlingBars",
                                                   BindingFlags.Static | BindingFlags.NonPublic);
        }

        private static string Call(string export, object[] arguments)
        {
            ParameterInfo[] parameters = Import(export).GetParameters();
            var parts = new string[arguments.Length];
            for (int k = 0; k < arguments.Length; ++k)
                parts[k] = parameters[k].Name + "=" +
                           Convert.ToString(arguments[k], CultureInfo.InvariantCulture);
            return export + "(" + string.Join(", ", parts) + ")";
        }

        // The first period parameter with which the filter, the others as given, settles at
        // the shortest period, and the value from which its float recursion stops short of the
        // tolerance, found by halving.
        private static bool StopsShortFrom(string export, object[] arguments, double tolerance,
                                           out string name, out int from)
        {
            MethodInfo import = Import(export);
            ParameterInfo[] parameters = import.GetParameters();
            for (int k = 0; k < arguments.Length; ++k)
            {
                if (!(arguments[k] is int) || (int)arguments[k] <= ShortestPeriod)
                    continue;
                int index = k;
                Func<int, bool> stopsShort = value =>
                {
                    var changed = new object[arguments.Length + 1];
                    arguments.CopyTo(changed, 0);
                    changed[index] = value;
                    changed[arguments.Length] = tolerance;
                    return (int)import.Invoke(null, changed) == NativeMethods.StopsShort;
                };
                if (stopsShort(ShortestPeriod))
                    continue;
                int settles = ShortestPeriod;
                int stops = (int)arguments[k];
                while (stops - settles > 1)
                {
                    int middle = settles + (stops - settles) / 2;
                    if (stopsShort(middle))
                        stops = middle;
                    else
                        settles = middle;
                }
                name = parameters[k].Name;
                from = stops;
                return true;
            }
            name = null;
            from = 0;
            return false;
        }
    }
}
