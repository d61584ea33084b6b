// What the binding costs on top of the library: the median time of one SuperSmoother call through
// each form of Filters against its into-array form of floats, that form against the export
// imported here without the binding's checks, and a stream's Update against the library's update
// imported here and against a native call that does nothing, each pair in alternating rounds;
// gaps skipped against NaN propagated; a bank's tick of 10,000 symbols against the library's bank
// call imported here and against a loop over streams; and a tick of a bank of one symbol, where
// the binding's own cost per call (its checks and lock) shows; all in one run.
// The build puts it beside the assembly:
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

    /// <summary>Two ways of the same work in paired rounds, alternating which goes first: the
    /// median time per call of each and the median of the rounds' ratios, second / first.
    /// </summary>
    private static double[] Paired(Action first, Action second, int callsPerRound)
    {
        for (int i = 0; i < callsPerRound; ++i)
        {
            first();  // warm up: JIT, library loading, caches
            second();
        }
        var times = new[] { new List<double>(), new List<double>() };
        var ratios = new List<double>();
        var round = new double[2];
        for (int r = 0; r < 21; ++r)
        {
            for (int k = 0; k < 2; ++k)
            {
                int which = (r + k) % 2;
                Action call = which == 0 ? first : second;
                var watch = Stopwatch.StartNew();
                for (int i = 0; i < callsPerRound; ++i)
                    call();
                round[which] = watch.Elapsed.TotalMilliseconds * 1e6 / callsPerRound;
                times[which].Add(round[which]);
            }
            ratios.Add(round[1] / round[0]);
        }
        times[0].Sort();
        times[1].Sort();
        ratios.Sort();
        return new[] { times[0][10], times[1][10], ratios[10] };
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

    /// <summary>A native function that does nothing but return: Mono's cost of a call.</summary>
    [DllImport("runtimes/linux-x64/native/libseriesfilters_ext.so",
               EntryPoint = "SeriesFiltersVersion", CallingConvention = CallingConvention.Cdecl,
               ExactSpelling = true)]
    private static extern int Version();

    [DllImport("runtimes/linux-x64/native/libseriesfilters_ext.so",
               EntryPoint = "SuperSmootherStreamInit", CallingConvention = CallingConvention.Cdecl,
               ExactSpelling = true)]
    private static extern int StreamInit(ref uint stream, int period);

    [DllImport("runtimes/linux-x64/native/libseriesfilters_ext.so",
               EntryPoint = "SeriesFilterStreamUpdate", CallingConvention = CallingConvention.Cdecl,
               ExactSpelling = true)]
    private static extern int StreamUpdate(ref uint stream, float x, out float y);

    [DllImport("runtimes/linux-x64/native/libseriesfilters_ext.so",
               EntryPoint = "SuperSmootherBankBytes", CallingConvention = CallingConvention.Cdecl,
               ExactSpelling = true)]
    private static extern long BankBytes(int symbols);

    [DllImport("runtimes/linux-x64/native/libseriesfilters_ext.so",
               EntryPoint = "SuperSmootherBankInit", CallingConvention = CallingConvention.Cdecl,
               ExactSpelling = true)]
    private static extern int BankInit(IntPtr bank, int symbols, ref int periods);

    [DllImport("runtimes/linux-x64/native/libseriesfilters_ext.so",
               EntryPoint = "SeriesFilterBankUpdate", CallingConvention = CallingConvention.Cdecl,
               ExactSpelling = true)]
    private static extern int BankUpdate(IntPtr bank, ref float bars, IntPtr present,
                                         ref float values, IntPtr written);

    /// <summary>A bank's tick through the binding and bare, and a loop over streams.</summary>
    private static void Banks()
    {
        const int symbols = 10000;
        var random = new Random(2);
        var bars = new float[symbols];
        for (int s = 0; s < symbols; ++s)
            bars[s] = 100 + (float)random.NextDouble();
        var values = new float[symbols];
        var present = new bool[symbols];
        for (int s = 0; s < symbols; ++s)
            present[s] = s % 10 != 0;
        var periods = new int[symbols];
        for (int s = 0; s < symbols; ++s)
            periods[s] = 20;
        IntPtr memory = Marshal.AllocHGlobal(new IntPtr(BankBytes(symbols) + 63));
        var aligned = new IntPtr((memory.ToInt64() + 63) & ~63L);
        BankInit(aligned, symbols, ref periods[0]);
        double bare = MedianNanoseconds(
            () => BankUpdate(aligned, ref bars[0], IntPtr.Zero, ref values[0], IntPtr.Zero), 200);
        using (var bank = new SuperSmootherBank(symbols, 20))
        {
            double into = MedianNanoseconds(() => bank.Update(bars, values), 200);
            double returning = MedianNanoseconds(() => bank.Update(bars), 200);
            double masked = MedianNanoseconds(() => bank.Update(bars, present, values), 200);
            var streams = new SuperSmootherStream[symbols];
            for (int s = 0; s < symbols; ++s)
                streams[s] = new SuperSmootherStream(20);
            double loop = MedianNanoseconds(() =>
            {
                for (int s = 0; s < symbols; ++s)
                    values[s] = streams[s].Update(bars[s]);
            }, 20);
            Console.WriteLine("SuperSmoother(20) bank of {0} symbols, one tick: bare import " +
                                  "{1:F1} us, Update into an array {2:F1} us ({3:F2} of bare), " +
                                  "returning {4:F1} us, 90% present {5:F1} us, a loop over " +
                                  "streams {6:F0} us ({7:F0} times the bank)",
                              symbols, bare / 1000, into / 1000, into / bare, returning / 1000,
                              masked / 1000, loop / 1000, loop / into);
        }
        Marshal.FreeHGlobal(memory);

        // One symbol: the call costs little more than the crossing into native code.
        var one = new[] { 20 };
        IntPtr small = Marshal.AllocHGlobal(new IntPtr(BankBytes(1) + 63));
        var smallAligned = new IntPtr((small.ToInt64() + 63) & ~63L);
        BankInit(smallAligned, 1, ref one[0]);
        var bar = new[] { 100f };
        var value = new float[1];
        double smallBare = MedianNanoseconds(
            () => BankUpdate(smallAligned, ref bar[0], IntPtr.Zero, ref value[0], IntPtr.Zero),
            200000);
        using (var bank = new SuperSmootherBank(1, 20))
        {
            double smallInto = MedianNanoseconds(() => bank.Update(bar, value), 200000);
            double counted = MedianNanoseconds(() => bank.Bars(0), 200000);
            Console.WriteLine("SuperSmoother(20) bank of 1 symbol, one tick: bare import " +
                                  "{0:F1} ns, Update into an array {1:F1} ns ({2:F1} ns more), " +
                                  "Bars(0) {3:F1} ns",
                              smallBare, smallInto, smallInto - smallBare, counted);
        }
        Marshal.FreeHGlobal(small);
    }

    private static int Main(string[] arguments)
    {
        Console.WriteLine("Mono {0}, {1}-bit, {2}",
                          Type.GetType("Mono.Runtime")
                              .GetMethod("GetDisplayName",
                                         BindingFlags.NonPublic | BindingFlags.Static)
                              .Invoke(null, null),
                          IntPtr.Size * 8, Environment.ProcessorCount + " logical processors");
        // Each form against the into-array form of floats, in paired rounds; the into-array form
        // against the export imported by reference.
        Console.WriteLine("{0,7} {1,11} {2,11} {3,17} {4,17} {5,17} {6,17} {7,17}", "length",
                          "ref import", "into array", "arrays import", "returning",
                          "doubles, returning", "doubles, into", "into a new array");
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
            Action into = () => Filters.SuperSmoother(input, 20, output);
            double[] byRef = Paired(
                () => RefSuperSmoother(ref input[0], 20, length, ref output[0]), into, calls);
            double[] arrays = Paired(into, () => ArraysSuperSmoother(input, 20, length, output),
                                     calls);
            double[] returning = Paired(into, () => Filters.SuperSmoother(input, 20), calls);
            double[] ofDoubles = Paired(into, () => Filters.SuperSmoother(doubles, 20), calls);
            double[] doublesInto = Paired(into, () => Filters.SuperSmoother(doubles, 20, output),
                                          calls);
            // What a new array costs by itself: the into-array form into a new one each call.
            float[] kept = null;
            double[] allocated = Paired(into, () =>
            {
                kept = new float[length];
                Filters.SuperSmoother(input, 20, kept);
            }, calls);
            GC.KeepAlive(kept);
            Console.WriteLine("{0,7} {1,8:F0} ns {2,8:F0} ns {3,9:F0} ns {4,5:F2} {5,9:F0} ns " +
                                  "{6,5:F2} {7,9:F0} ns {8,5:F2} {9,9:F0} ns {10,5:F2} {11,9:F0} " +
                                  "ns {12,5:F2}",
                              length, byRef[0], byRef[1], arrays[1], arrays[2], returning[1],
                              returning[2], ofDoubles[1], ofDoubles[2], doublesInto[1],
                              doublesInto[2], allocated[1], allocated[2]);
        }
        Console.WriteLine("(each figure beside its ratio to the into-array form of floats, the " +
                          "median of paired rounds; the into-array form's column is from the " +
                          "pairs with the reference import)");
        {
            // A stream's Update against the bare import of the library's update and against a
            // native call that does nothing: Mono's cost of the crossing.
            var closes = new float[1024];
            for (int i = 0; i < closes.Length; ++i)
                closes[i] = 100 + 10 * (float)Math.Sin(i / 20.0);
            var stream = new SuperSmootherStream(20);
            var block = new uint[64];
            StreamInit(ref block[0], 20);
            int bar = 0, bareBar = 0;
            float sink = 0;
            double[] update = Paired(
                () =>
                {
                    float y;
                    StreamUpdate(ref block[0], closes[bareBar++ & 1023], out y);
                    sink += y;
                },
                () => sink += stream.Update(closes[bar++ & 1023]), 200000);
            double[] nothing = Paired(() => sink += Version(), () => sink += Version(), 200000);
            Console.WriteLine("stream Update {0:F1} ns a bar, the bare import of " +
                                  "SeriesFilterStreamUpdate {1:F1} ns ({2:F2} of it), a native " +
                                  "call that does nothing {3:F1} ns",
                              update[1], update[0], update[2], nothing[0]);
            GC.KeepAlive(sink);
        }
        // Gaps skipped (the default) against NaN propagated, on series without a gap.
        foreach (int length in new[] { 100, 100000 })
        {
            var input = new float[length];
            for (int i = 0; i < length; ++i)
                input[i] = 100 + 10 * (float)Math.Sin(i / 20.0);
            var output = new float[length];
            int calls = Math.Max(20, 2000000 / length);
            double skip = MedianNanoseconds(
                () => Filters.SuperSmoother(input, 20, output, NanPolicy.Skip), calls);
            double propagate = MedianNanoseconds(
                () => Filters.SuperSmoother(input, 20, output, NanPolicy.Propagate), calls);
            double skipReturning = MedianNanoseconds(() => Filters.SuperSmoother(input, 20), calls);
            double propagateReturning = MedianNanoseconds(
                () => Filters.SuperSmoother(input, 20, NanPolicy.Propagate), calls);
            Console.WriteLine("{0,7} bars, into an array: skip {1:F0} ns, propagate {2:F0} ns " +
                                  "({3:F2}); returning: skip {4:F0} ns, propagate {5:F0} ns " +
                                  "({6:F2})",
                              length, skip, propagate, skip / propagate, skipReturning,
                              propagateReturning, skipReturning / propagateReturning);
        }
        Banks();
        return 0;
    }
}
