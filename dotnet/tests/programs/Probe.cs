// A program that uses the binding, for the library loading tests: calls one filter ("filter") or
// makes one stream ("stream"), and prints the value, or the exception's type and message.
//
//   mono Probe.exe filter|stream
using System;
using System.Globalization;
using SeriesFilters;

internal static class Probe
{
    private static int Main(string[] arguments)
    {
        try
        {
            float[] closes = { 100, 101, 103, 102, 105 };
            float value = arguments.Length > 0 && arguments[0] == "stream"
                              ? new SuperSmootherStream(10).UpdateMany(closes)[4]
                              : Filters.SuperSmoother(closes, 10)[4];
            Console.WriteLine(value.ToString("R", CultureInfo.InvariantCulture));
            return 0;
        }
        catch (Exception error)
        {
            Console.WriteLine(error.GetType().FullName + ": " + error.Message);
            return 3;
        }
    }
}
