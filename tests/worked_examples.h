// The documented examples of every export, as data: shared by the GoogleTest suites and by the
// Windows test host, which checks the same bits in the DLL.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "bits.h"
#include "export_calls.h"
#include "test_series.h"

namespace testing_support {

// Holds a table of example calls with their expected results, and compares an export's output with
// one of them. A caller runs the export on the example's input and parameters, then passes the
// output to FirstDifference. The comparison is of bit patterns, so a last-digit change counts as a
// difference, and so does 0 against -0. Elements that an example doesn't state go unchecked.
struct WorkedExample {
  const char* name;
  Export which;
  Parameters parameters;
  std::vector<float> input;
  // Starts at element 0 and may be shorter than the input: SuperSmootherRamp states 8 of its 12
  // elements.
  std::vector<float> expectedPrefix;  // kUntouched: the element keeps the caller's value
  // The empty default lets a row end after its prefix.
  std::vector<std::pair<int32_t, float>> expectedAt = {};  // further elements, by index
};

// Parameters are filled by position, so the 0 in {10, 0, 0.8f} keeps the second member's place.
// Expected values carry up to nine significant digits, enough to identify a float exactly.
inline std::vector<WorkedExample> WorkedExamples() {
  // Rows that start with u expect element 0 to be left unwritten, so the output must have been
  // filled with kUntouched before the call.
  const float u = kUntouched;
  return {
      {"SuperSmootherRamp",
       Export::kSuperSmoother,
       {10},
       Ramp(12),
       {100, 101, 101.537865f, 102.00264f, 102.572838f, 103.295189f, 104.150406f, 105.096916f}},
      {"SuperSmootherZigzag",
       Export::kSuperSmoother,
       {10},
       Zigzag(),
       {100, 101, 101.664429f, 102.149216f, 102.690536f, 103.371216f}},
      {"HighPassZigzag",
       Export::kHighPass,
       {10},
       Zigzag(),
       {0, 0, 0, 0, 2.56945729f, 0.406388074f, 2.62567639f, -0.338011354f, -1.47140229f,
        1.00435925f, 1.12602758f, -1.03606081f}},
      {"UltimateSmootherZigzag",
       Export::kUltimateSmoother,
       {10},
       Zigzag(),
       {100, 101, 103, 102, 102.430542f, 103.593613f, 105.374329f, 107.33802f, 107.471413f}},
      {"BandPassZigzag",
       Export::kBandPass,
       {10, 10},
       Zigzag(),
       {0, 0, 0, 0, 0.325210005f, 0.75329113f, 1.12243593f, 1.27968001f, 0.791408777f}},
      {"CyberneticOscillatorSine",
       Export::kCyberneticOscillator,
       {48, 10},
       SineOnRamp(100),
       {0, 0, 0, 0, -0.00229954463f, -0.0121143246f, -0.0348901786f, -0.0748378709f},
       {{99, -1.10989547f}}},
      {"LaguerreFilterConstant",
       Export::kLaguerreFilter,
       {10, 0, 0.8f},
       Constant(12, 100),
       {u, 11.25f, 16.75f, 22.5499992f, 28.4699993f, 34.3599968f, 40.1023979f}},
      {"LaguerreFilterRampGammaZero",
       Export::kLaguerreFilter,
       {10, 0, 0.0f},
       Ramp(12),
       {u, 31.3125f, 69.125f, 94.8125f, 95.75f, 102.9375f, 103.9375f}},
      {"LaguerreFilterRampGammaOne",
       Export::kLaguerreFilter,
       {10, 0, 1.0f},
       Ramp(12),
       {u, 6.3125f, 6.375f}},
      {"LaguerreOscillatorSine",
       Export::kLaguerreOscillator,
       {10, 0, 0.8f},
       SineOnRamp(100),
       {5.81031609f, 4.69660425f, 3.80451679f, 3.08863568f}},
      {"OneEuroFilterConstant",
       Export::kOneEuroFilter,
       {10, 0, 0.0f, 0.5f},
       Constant(12, 100),
       {u, 27.8431263f, 47.9338531f, 62.4306984f, 72.8911667f}},
      {"OneEuroFilterRamp",
       Export::kOneEuroFilter,
       {10, 0, 0.0f, 0.5f},
       Ramp(12),
       {u, 27.9491348f, 48.3505325f, 63.3590469f, 74.4949112f}},
  };
}

// The first difference between an export's output for the example and its expected bits, as
// (index, got); index -1 when every expected element matches.
inline std::pair<int32_t, float> FirstDifference(const WorkedExample& example,
                                                 const std::vector<float>& output) {
  // The output's size isn't checked here: it must cover the whole prefix and each index in
  // expectedAt.
  for (std::size_t i = 0; i < example.expectedPrefix.size(); ++i) {
    if (Bits(output[i]) != Bits(example.expectedPrefix[i])) {
      return {static_cast<int32_t>(i), output[i]};
    }
  }
  // Reached only when the whole prefix matches. For CyberneticOscillatorSine this checks element
  // 99, the last of 100, after elements 0 to 7.
  for (const auto& [index, expected] : example.expectedAt) {
    if (Bits(output[index]) != Bits(expected)) return {index, output[index]};
  }
  // The 0.0f is only a filler; a match is told by the negative index.
  return {-1, 0.0f};
}

}  // namespace testing_support
