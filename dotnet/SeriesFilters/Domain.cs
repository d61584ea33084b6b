// The checks of the filters' parameters against their domains, where each filter is defined: the
// generated code calls them with the catalogue's bounds (null: no bound), before the library is
// called, for every form of Filters, the streams and the banks (element by element).
using System;
using System.Globalization;

namespace SeriesFilters
{
    internal static class Domain
    {
        /// <summary>Throws unless <paramref name="value"/> lies within the bounds.</summary>
        internal static void Check(string name, int value, int? lowest, int? highest)
        {
            if (!Inside(value, lowest, highest))
                throw Outside(name, name, value, lowest, highest);
        }

        /// <summary>Throws unless <paramref name="value"/> is finite and lies within the
        /// bounds.</summary>
        internal static void Check(string name, float value, float? lowest, float? highest)
        {
            if (!Inside(value, lowest, highest))
                throw Outside(name, name, value, lowest, highest);
        }

        /// <summary>Throws, naming the array and the index, unless every element lies within
        /// the bounds.</summary>
        internal static void Check(string name, int[] values, int? lowest, int? highest)
        {
            for (int i = 0; i < values.Length; ++i)
            {
                if (!Inside(values[i], lowest, highest))
                    throw Outside(name, Element(name, i), values[i], lowest, highest);
            }
        }

        /// <summary>Throws, naming the array and the index, unless every element is finite and
        /// lies within the bounds.</summary>
        internal static void Check(string name, float[] values, float? lowest, float? highest)
        {
            for (int i = 0; i < values.Length; ++i)
            {
                if (!Inside(values[i], lowest, highest))
                    throw Outside(name, Element(name, i), values[i], lowest, highest);
            }
        }

        private static bool Inside(int value, int? lowest, int? highest)
        {
            return !(value < lowest) && !(value > highest);
        }

        private static bool Inside(float value, float? lowest, float? highest)
        {
            return !float.IsNaN(value) && !float.IsInfinity(value) && !(value < lowest) &&
                   !(value > highest);
        }

        private static string Element(string name, int index)
        {
            return name + "[" + index.ToString(CultureInfo.InvariantCulture) + "]";
        }

        /// <summary>"period must be at least 1, got -5".</summary>
        private static ArgumentOutOfRangeException Outside(string argument, string what, int value,
                                                           int? lowest, int? highest)
        {
            return new ArgumentOutOfRangeException(
                argument, value,
                string.Format(CultureInfo.InvariantCulture, "{0} must be {1}, got {2}", what,
                              Range(Text(lowest), Text(highest)), Text(value)));
        }

        /// <summary>"gamma must be from 0 to 1, got NaN", "beta must be finite and at least 0,
        /// got Infinity".</summary>
        private static ArgumentOutOfRangeException Outside(string argument, string what,
                                                           float value, float? lowest,
                                                           float? highest)
        {
            string range = Range(Text(lowest), Text(highest));
            if (lowest == null || highest == null)
                range = range.Length == 0 ? "finite" : "finite and " + range;
            return new ArgumentOutOfRangeException(
                argument, value,
                string.Format(CultureInfo.InvariantCulture, "{0} must be {1}, got {2}", what,
                              range, Text(value)));
        }

        private static string Range(string lowest, string highest)
        {
            if (lowest != null && highest != null)
                return "from " + lowest + " to " + highest;
            if (lowest != null)
                return "at least " + lowest;
            if (highest != null)
                return "at most " + highest;
            return "";
        }

        private static string Text(int? value)
        {
            return value == null ? null : value.Value.ToString(CultureInfo.InvariantCulture);
        }

        /// <summary>The shortest text that reads back as the same float.</summary>
        private static string Text(float? value)
        {
            return value == null ? null : value.Value.ToString("R", CultureInfo.InvariantCulture);
        }
    }
}
