// A program that uses the binding, for the library loading tests: calls one filter as the main
// library has it ("filter") or with gaps skipped ("skip", in the companion library), or makes one
// stream ("stream") or bank ("bank"), and prints the value, or the exception's type and message.
//
//   mono Probe.exe filter|skip|stream|bank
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
            string what = arguments.Length > 0 ? arguments[0] : "filter";
            float value;
            if (what == "stream")
                value = new SuperSmootherStream(10).UpdateMany(closes)[4];
            else if (what == "skip")
                value = Filters.SuperSmoother(closes, 10)[4];
            else if (what == "bank")
                using (var bank = new SuperSmootherBank(1, 10))
                {
                    value = 0;
                    foreach (float close in closes)
                        value = bank.Update(new[] { close })[0];
                }
            else
                value = Filters.SuperSmoother(closes, 10, NanPolicy.Propagate)[4];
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
