// What the binding costs on top of the library: the median time of one SuperSmoother call through
// each form of Filters, and of a stream's Update, against the export imported here without the
// binding's checks, all in one run. The build puts it beside the assembly:
//
//   mono build/dotnet/net45/Overhead.exe
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.Reflection;
using System.Runtime.InteropServices;
using SeriesFilters;

internal static class Overhead
{
    /// <summary>The median over 21 rounds of the time per call.</summary>
    private static double MedianNanoseconds(Action call, int callsPerRound)
    {
        for (int i = 0; i < callsPerRound; ++i)
            call();  // warm up: JIT, library loading, caches
        var rounds = new List<double>();
        for (int round = 0; round < 21; ++round)
        {
            var watch = Stopwatch.StartNew();
            for (int i = 0; i < callsPerRound; ++i)
                call();
            rounds.Add(watch.Elapsed.TotalMilliseconds * 1e6 / callsPerRound);
        }
        rounds.Sort();
        return rounds[rounds.Count / 2];
    }

    /// <summary>The export as a host would import it without the binding (Mono takes the
    /// relative path from this program's folder).</summary>
    [DllImport("runtimes/linux-x64/native/libseriesfilters.so", EntryPoint = "SuperSmoother",
               CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
    private static extern void ArraysSuperSmoother(float[] input, int period, int count,
                                                   [Out] float[] output);

    /// <summary>The same, as cheap as an import can be: element 0 by reference, pinned.</summary>
    [DllImport("runtimes/linux-x64/native/libseriesfilters.so", EntryPoint = "SuperSmoother",
               CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
    private static extern void RefSuperSmoother(ref float input, int period, int count,
                                                ref float output);

    private static int Main(string[] arguments)
    {
        Console.WriteLine("Mono {0}, {1}-bit, {2}",
                          Type.GetType("Mono.Runtime")
                              .GetMethod("GetDisplayName",
                                         BindingFlags.NonPublic | BindingFlags.Static)
                              .Invoke(null, null),
                          IntPtr.Size * 8, Environment.ProcessorCount + " logical processors");
        Console.WriteLine("{0,7} {1,12} {2,12} {3,12} {4,12} {5,12} {6,12} {7,11} {8,9}", "length",
                          "array import", "ref import", "into array", "returning", "of doubles",
                          "doubles into", "stream/bar", "into/ref");
        var random = new Random(1);
        foreach (int length in new[] { 100, 1000, 10000, 100000 })
        {
            var input = new float[length];
            var doubles = new double[length];
            for (int i = 0; i < length; ++i)
            {
                doubles[i] = 100 + 10 * Math.Sin(i / 20.0) + random.NextDouble();
                input[i] = (float)doubles[i];
            }
            var output = new float[length];
            int calls = Math.Max(20, 2000000 / length);
            double arrays = MedianNanoseconds(
                () => ArraysSuperSmoother(input, 20, length, output), calls);
            double byRef = MedianNanoseconds(
                () => RefSuperSmoother(ref input[0], 20, length, ref output[0]), calls);
            double into = MedianNanoseconds(() => Filters.SuperSmoother(input, 20, output), calls);
            double returning = MedianNanoseconds(() => Filters.SuperSmoother(input, 20), calls);
            double ofDoubles = MedianNanoseconds(() => Filters.SuperSmoother(doubles, 20), calls);
            double doublesInto = MedianNanoseconds(
                () => Filters.SuperSmoother(doubles, 20, output), calls);
            var stream = new SuperSmootherStream(20);
            int bar = 0;
            double update = MedianNanoseconds(() => stream.Update(input[bar++ % length]), 200000);
            Console.WriteLine("{0,7} {1,9:F0} ns {2,9:F0} ns {3,9:F0} ns {4,9:F0} ns {5,9:F0} ns " +
                                  "{6,9:F0} ns {7,8:F1} ns {8,9:F3}",
                              length, arrays, byRef, into, returning, ofDoubles, doublesInto,
                              update, into / byRef);
        }
        return 0;
    }
}
