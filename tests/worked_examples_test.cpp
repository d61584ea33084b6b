// The documented examples of every export, reproduced to the bit.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "exports_binding.h"
#include "float_bits.h"
#include "test_series.h"

namespace {

using testing_support::Exports;
using testing_support::kUntouched;
using testing_support::SameBits;
using testing_support::TestedExports;

using Call = std::function<void(const Exports&, const float*, int32_t, float*)>;

struct WorkedExample {
  std::string name;
  Call call;
  std::vector<float> input;
  std::vector<float> expectedPrefix;         // kUntouched: the element keeps the caller's value
  std::map<int32_t, float> expectedAt = {};  // further elements, by index
};

std::ostream& operator<<(std::ostream& out, const WorkedExample& example) {
  return out << example.name;
}

Call SuperSmootherWith(int32_t period) {
  return [=](const Exports& e, const float* in, int32_t n, float* out) {
    e.superSmoother(in, period, n, out);
  };
}
Call HighPassWith(int32_t period) {
  return [=](const Exports& e, const float* in, int32_t n, float* out) {
    e.highPass(in, period, n, out);
  };
}
Call UltimateSmootherWith(int32_t period) {
  return [=](const Exports& e, const float* in, int32_t n, float* out) {
    e.ultimateSmoother(in, period, n, out);
  };
}
Call BandPassWith(int32_t hp, int32_t lp) {
  return [=](const Exports& e, const float* in, int32_t n, float* out) {
    e.bandPass(in, hp, lp, n, out);
  };
}
Call CyberneticOscillatorWith(int32_t hp, int32_t lp) {
  return [=](const Exports& e, const float* in, int32_t n, float* out) {
    e.cyberneticOscillator(in, hp, lp, n, out);
  };
}
Call LaguerreFilterWith(float gamma, int32_t period) {
  return [=](const Exports& e, const float* in, int32_t n, float* out) {
    e.laguerreFilter(in, gamma, period, n, out);
  };
}
Call LaguerreOscillatorWith(float gamma, int32_t period) {
  return [=](const Exports& e, const float* in, int32_t n, float* out) {
    e.laguerreOscillator(in, gamma, period, n, out);
  };
}
Call OneEuroFilterWith(int32_t minPeriod, float beta) {
  return [=](const Exports& e, const float* in, int32_t n, float* out) {
    e.oneEuroFilter(in, minPeriod, beta, n, out);
  };
}

using testing_support::Constant;
using testing_support::Ramp;
using testing_support::SineOnRamp;
using testing_support::Zigzag;

const WorkedExample kWorkedExamples[] = {
    {"SuperSmootherRamp",
     SuperSmootherWith(10),
     Ramp(12),
     {100, 101, 101.537865f, 102.00264f, 102.572838f, 103.295189f, 104.150406f, 105.096916f}},
    {"SuperSmootherZigzag",
     SuperSmootherWith(10),
     Zigzag(),
     {100, 101, 101.664429f, 102.149216f, 102.690536f, 103.371216f}},
    {"HighPassZigzag",
     HighPassWith(10),
     Zigzag(),
     {0, 0, 0, 0, 2.56945729f, 0.406388074f, 2.62567639f, -0.338011354f, -1.47140229f, 1.00435925f,
      1.12602758f, -1.03606081f}},
    {"UltimateSmootherZigzag",
     UltimateSmootherWith(10),
     Zigzag(),
     {100, 101, 103, 102, 102.430542f, 103.593613f, 105.374329f, 107.33802f, 107.471413f}},
    {"BandPassZigzag",
     BandPassWith(10, 10),
     Zigzag(),
     {0, 0, 0, 0, 0.325210005f, 0.75329113f, 1.12243593f, 1.27968001f, 0.791408777f}},
    {"CyberneticOscillatorSine",
     CyberneticOscillatorWith(48, 10),
     SineOnRamp(100),
     {0, 0, 0, 0, -0.00229954463f, -0.0121143246f, -0.0348901786f, -0.0748378709f},
     {{99, -1.10989547f}}},
    {"LaguerreFilterConstant",
     LaguerreFilterWith(0.8f, 10),
     Constant(12, 100),
     {kUntouched, 11.25f, 16.75f, 22.5499992f, 28.4699993f, 34.3599968f, 40.1023979f}},
    {"LaguerreFilterRampGammaZero",
     LaguerreFilterWith(0.0f, 10),
     Ramp(12),
     {kUntouched, 31.3125f, 69.125f, 94.8125f, 95.75f, 102.9375f, 103.9375f}},
    {"LaguerreFilterRampGammaOne",
     LaguerreFilterWith(1.0f, 10),
     Ramp(12),
     {kUntouched, 6.3125f, 6.375f}},
    {"LaguerreOscillatorSine",
     LaguerreOscillatorWith(0.8f, 10),
     SineOnRamp(100),
     {5.81031609f, 4.69660425f, 3.80451679f, 3.08863568f}},
    {"OneEuroFilterConstant",
     OneEuroFilterWith(10, 0.5f),
     Constant(12, 100),
     {kUntouched, 27.8431263f, 47.9338531f, 62.4306984f, 72.8911667f}},
    {"OneEuroFilterRamp",
     OneEuroFilterWith(10, 0.5f),
     Ramp(12),
     {kUntouched, 27.9491348f, 48.3505325f, 63.3590469f, 74.4949112f}},
};

class WorkedExampleTest : public ::testing::TestWithParam<WorkedExample> {};

TEST_P(WorkedExampleTest, ReproducesEveryBit) {
  const WorkedExample& example = GetParam();
  std::vector<float> output(example.input.size(), kUntouched);
  example.call(TestedExports(), example.input.data(), static_cast<int32_t>(example.input.size()),
               output.data());

  for (std::size_t i = 0; i < example.expectedPrefix.size(); ++i) {
    EXPECT_TRUE(SameBits(output[i], example.expectedPrefix[i])) << "element " << i;
  }
  for (const auto& [index, expected] : example.expectedAt) {
    EXPECT_TRUE(SameBits(output[index], expected)) << "element " << index;
  }
}

INSTANTIATE_TEST_SUITE_P(AllExports, WorkedExampleTest, ::testing::ValuesIn(kWorkedExamples),
                         [](const auto& info) { return info.param.name; });

}  // namespace
