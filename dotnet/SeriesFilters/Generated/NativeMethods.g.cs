// Generated from src/catalogue.json by tools/catalogue/expand.py: do not edit.
// The templates are tools/catalogue/templates/dotnet/NativeMethods.*.tmpl.
// The imports of each export and of its companion functions: the stream initialiser, the export
// with gaps skipped, both of them on doubles, the settling bars, the response of a linear filter
// and the bank's size and initialiser (NativeMethods.cs has what they share).
using System;
using System.Runtime.InteropServices;

namespace SeriesFilters
{
    internal static partial class NativeMethods
    {
        [DllImport(Library, EntryPoint = "BandPass",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void BandPass(
            ref float input, int hpPeriod, int lpPeriod, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "BandPassStreamInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int BandPassStreamInit(
            ref uint stream, int hpPeriod, int lpPeriod);

        [DllImport(StreamLibrary, EntryPoint = "BandPassSkipNaN",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void BandPassSkipNaN(
            ref float input, int hpPeriod, int lpPeriod, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "BandPassFromDouble",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void BandPassFromDouble(
            ref double input, int hpPeriod, int lpPeriod, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "BandPassSkipNaNFromDouble",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void BandPassSkipNaNFromDouble(
            ref double input, int hpPeriod, int lpPeriod, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "BandPassSettlingBars",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int BandPassSettlingBars(
            int hpPeriod, int lpPeriod, double tolerance);

        [DllImport(StreamLibrary, EntryPoint = "BandPassResponse",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int BandPassResponse(
            int hpPeriod, int lpPeriod, int count, ref double periods, ref double gains,
            ref double phases, ref double delays);

        [DllImport(StreamLibrary, EntryPoint = "BandPassBankBytes",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern long BandPassBankBytes(int symbols);

        [DllImport(StreamLibrary, EntryPoint = "BandPassBankInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int BandPassBankInit(
            IntPtr bank, int symbols, ref int hpPeriods, ref int lpPeriods);

        [DllImport(Library, EntryPoint = "CyberneticOscillator",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void CyberneticOscillator(
            ref float input, int hpPeriod, int lpPeriod, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "CyberneticOscillatorStreamInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int CyberneticOscillatorStreamInit(
            ref uint stream, int hpPeriod, int lpPeriod);

        [DllImport(StreamLibrary, EntryPoint = "CyberneticOscillatorSkipNaN",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void CyberneticOscillatorSkipNaN(
            ref float input, int hpPeriod, int lpPeriod, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "CyberneticOscillatorFromDouble",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void CyberneticOscillatorFromDouble(
            ref double input, int hpPeriod, int lpPeriod, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "CyberneticOscillatorSkipNaNFromDouble",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void CyberneticOscillatorSkipNaNFromDouble(
            ref double input, int hpPeriod, int lpPeriod, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "CyberneticOscillatorSettlingBars",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int CyberneticOscillatorSettlingBars(
            int hpPeriod, int lpPeriod, double tolerance);

        [DllImport(StreamLibrary, EntryPoint = "CyberneticOscillatorBankBytes",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern long CyberneticOscillatorBankBytes(int symbols);

        [DllImport(StreamLibrary, EntryPoint = "CyberneticOscillatorBankInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int CyberneticOscillatorBankInit(
            IntPtr bank, int symbols, ref int hpPeriods, ref int lpPeriods);

        [DllImport(Library, EntryPoint = "HighPass",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void HighPass(
            ref float input, int period, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "HighPassStreamInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int HighPassStreamInit(
            ref uint stream, int period);

        [DllImport(StreamLibrary, EntryPoint = "HighPassSkipNaN",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void HighPassSkipNaN(
            ref float input, int period, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "HighPassFromDouble",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void HighPassFromDouble(
            ref double input, int period, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "HighPassSkipNaNFromDouble",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void HighPassSkipNaNFromDouble(
            ref double input, int period, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "HighPassSettlingBars",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int HighPassSettlingBars(
            int period, double tolerance);

        [DllImport(StreamLibrary, EntryPoint = "HighPassResponse",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int HighPassResponse(
            int period, int count, ref double periods, ref double gains,
            ref double phases, ref double delays);

        [DllImport(StreamLibrary, EntryPoint = "HighPassBankBytes",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern long HighPassBankBytes(int symbols);

        [DllImport(StreamLibrary, EntryPoint = "HighPassBankInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int HighPassBankInit(
            IntPtr bank, int symbols, ref int periods);

        [DllImport(Library, EntryPoint = "LaguerreFilter",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void LaguerreFilter(
            ref float input, float gamma, int period, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "LaguerreFilterStreamInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int LaguerreFilterStreamInit(
            ref uint stream, float gamma, int period);

        [DllImport(StreamLibrary, EntryPoint = "LaguerreFilterSkipNaN",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void LaguerreFilterSkipNaN(
            ref float input, float gamma, int period, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "LaguerreFilterFromDouble",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void LaguerreFilterFromDouble(
            ref double input, float gamma, int period, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "LaguerreFilterSkipNaNFromDouble",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void LaguerreFilterSkipNaNFromDouble(
            ref double input, float gamma, int period, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "LaguerreFilterSettlingBars",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int LaguerreFilterSettlingBars(
            float gamma, int period, double tolerance);

        [DllImport(StreamLibrary, EntryPoint = "LaguerreFilterResponse",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int LaguerreFilterResponse(
            float gamma, int period, int count, ref double periods, ref double gains,
            ref double phases, ref double delays);

        [DllImport(StreamLibrary, EntryPoint = "LaguerreFilterBankBytes",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern long LaguerreFilterBankBytes(int symbols);

        [DllImport(StreamLibrary, EntryPoint = "LaguerreFilterBankInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int LaguerreFilterBankInit(
            IntPtr bank, int symbols, ref float gammas, ref int periods);

        [DllImport(Library, EntryPoint = "LaguerreOscillator",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void LaguerreOscillator(
            ref float input, float gamma, int period, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "LaguerreOscillatorStreamInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int LaguerreOscillatorStreamInit(
            ref uint stream, float gamma, int period);

        [DllImport(StreamLibrary, EntryPoint = "LaguerreOscillatorSkipNaN",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void LaguerreOscillatorSkipNaN(
            ref float input, float gamma, int period, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "LaguerreOscillatorFromDouble",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void LaguerreOscillatorFromDouble(
            ref double input, float gamma, int period, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "LaguerreOscillatorSkipNaNFromDouble",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void LaguerreOscillatorSkipNaNFromDouble(
            ref double input, float gamma, int period, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "LaguerreOscillatorSettlingBars",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int LaguerreOscillatorSettlingBars(
            float gamma, int period, double tolerance);

        [DllImport(StreamLibrary, EntryPoint = "LaguerreOscillatorBankBytes",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern long LaguerreOscillatorBankBytes(int symbols);

        [DllImport(StreamLibrary, EntryPoint = "LaguerreOscillatorBankInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int LaguerreOscillatorBankInit(
            IntPtr bank, int symbols, ref float gammas, ref int periods);

        [DllImport(Library, EntryPoint = "OneEuroFilter",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void OneEuroFilter(
            ref float input, int minPeriod, float beta, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "OneEuroFilterStreamInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int OneEuroFilterStreamInit(
            ref uint stream, int minPeriod, float beta);

        [DllImport(StreamLibrary, EntryPoint = "OneEuroFilterSkipNaN",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void OneEuroFilterSkipNaN(
            ref float input, int minPeriod, float beta, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "OneEuroFilterFromDouble",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void OneEuroFilterFromDouble(
            ref double input, int minPeriod, float beta, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "OneEuroFilterSkipNaNFromDouble",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void OneEuroFilterSkipNaNFromDouble(
            ref double input, int minPeriod, float beta, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "OneEuroFilterSettlingBars",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int OneEuroFilterSettlingBars(
            int minPeriod, float beta, double tolerance);

        [DllImport(StreamLibrary, EntryPoint = "OneEuroFilterBankBytes",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern long OneEuroFilterBankBytes(int symbols);

        [DllImport(StreamLibrary, EntryPoint = "OneEuroFilterBankInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int OneEuroFilterBankInit(
            IntPtr bank, int symbols, ref int minPeriods, ref float betas);

        [DllImport(Library, EntryPoint = "SuperSmoother",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void SuperSmoother(
            ref float input, int period, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "SuperSmootherStreamInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SuperSmootherStreamInit(
            ref uint stream, int period);

        [DllImport(StreamLibrary, EntryPoint = "SuperSmootherSkipNaN",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void SuperSmootherSkipNaN(
            ref float input, int period, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "SuperSmootherFromDouble",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void SuperSmootherFromDouble(
            ref double input, int period, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "SuperSmootherSkipNaNFromDouble",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void SuperSmootherSkipNaNFromDouble(
            ref double input, int period, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "SuperSmootherSettlingBars",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SuperSmootherSettlingBars(
            int period, double tolerance);

        [DllImport(StreamLibrary, EntryPoint = "SuperSmootherResponse",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SuperSmootherResponse(
            int period, int count, ref double periods, ref double gains,
            ref double phases, ref double delays);

        [DllImport(StreamLibrary, EntryPoint = "SuperSmootherBankBytes",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern long SuperSmootherBankBytes(int symbols);

        [DllImport(StreamLibrary, EntryPoint = "SuperSmootherBankInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int SuperSmootherBankInit(
            IntPtr bank, int symbols, ref int periods);

        [DllImport(Library, EntryPoint = "UltimateSmoother",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void UltimateSmoother(
            ref float input, int period, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "UltimateSmootherStreamInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int UltimateSmootherStreamInit(
            ref uint stream, int period);

        [DllImport(StreamLibrary, EntryPoint = "UltimateSmootherSkipNaN",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void UltimateSmootherSkipNaN(
            ref float input, int period, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "UltimateSmootherFromDouble",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void UltimateSmootherFromDouble(
            ref double input, int period, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "UltimateSmootherSkipNaNFromDouble",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void UltimateSmootherSkipNaNFromDouble(
            ref double input, int period, int count, ref float output);

        [DllImport(StreamLibrary, EntryPoint = "UltimateSmootherSettlingBars",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int UltimateSmootherSettlingBars(
            int period, double tolerance);

        [DllImport(StreamLibrary, EntryPoint = "UltimateSmootherResponse",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int UltimateSmootherResponse(
            int period, int count, ref double periods, ref double gains,
            ref double phases, ref double delays);

        [DllImport(StreamLibrary, EntryPoint = "UltimateSmootherBankBytes",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern long UltimateSmootherBankBytes(int symbols);

        [DllImport(StreamLibrary, EntryPoint = "UltimateSmootherBankInit",
                   CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern int UltimateSmootherBankInit(
            IntPtr bank, int symbols, ref int periods);

    }
}
