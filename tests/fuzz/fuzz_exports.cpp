// libFuzzer harness: drives every filter with a series, count, periods and factors taken from the
// fuzz input, checks that nothing outside the arrays is touched (AddressSanitizer), and compares
// each result with the literal model bit for bit, on a separate output and in place.
//
// Input layout: byte 0 selects the filter (low 3 bits), asks for an in-place call (bit 3) and for
// a negative count (bit 4); then period, second period, gamma and beta, four bytes each; the rest
// is the series, four bytes a float.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bits.h"
#include "filters/filters.h"
#include "literal_model.h"

namespace {

using Filter = void (*)(const float*, const float*, int32_t, int32_t, float, float, int32_t,
                        float*);

template <typename T>
T Take(const uint8_t*& data, std::size_t& size) {
  T value{};
  if (size >= sizeof(T)) {
    std::memcpy(&value, data, sizeof(T));
    data += sizeof(T);
    size -= sizeof(T);
  }
  return value;
}

struct Arguments {
  int32_t period;
  int32_t secondPeriod;
  float gamma;
  float beta;
};

// Runs filter number `which` of the library (library = true) or of the model.
void Run(int which, bool library, const Arguments& a, const float* input, int32_t count,
         float* output) {
  namespace lib = seriesfilters;
  namespace model = literal_model;
  switch (which) {
    case 0:
      return library ? lib::BandPass(input, a.period, a.secondPeriod, count, output)
                     : model::BandPass(input, a.period, a.secondPeriod, count, output);
    case 1:
      return library ? lib::CyberneticOscillator(input, a.period, a.secondPeriod, count, output)
                     : model::CyberneticOscillator(input, a.period, a.secondPeriod, count, output);
    case 2:
      return library ? lib::HighPass(input, a.period, count, output)
                     : model::HighPass(input, a.period, count, output);
    case 3:
      return library ? lib::LaguerreFilter(input, a.gamma, a.period, count, output)
                     : model::LaguerreFilter(input, a.gamma, a.period, count, output);
    case 4:
      return library ? lib::LaguerreOscillator(input, a.gamma, a.period, count, output)
                     : model::LaguerreOscillator(input, a.gamma, a.period, count, output);
    case 5:
      return library ? lib::OneEuroFilter(input, a.period, a.beta, count, output)
                     : model::OneEuroFilter(input, a.period, a.beta, count, output);
    case 6:
      return library ? lib::SuperSmoother(input, a.period, count, output)
                     : model::SuperSmoother(input, a.period, count, output);
    default:
      return library ? lib::UltimateSmoother(input, a.period, count, output)
                     : model::UltimateSmoother(input, a.period, count, output);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const auto control = Take<uint8_t>(data, size);
  const Arguments arguments{Take<int32_t>(data, size), Take<int32_t>(data, size),
                            Take<float>(data, size), Take<float>(data, size)};
  const int which = control & 7;
  const bool inPlace = (control & 8) != 0;

  // Arrays of exactly `count` floats, so that AddressSanitizer sees any access beyond them.
  const std::size_t available = size / sizeof(float);
  std::vector<float> input(available);
  if (available > 0) std::memcpy(input.data(), data, available * sizeof(float));
  const int32_t count =
      (control & 16) != 0 ? -static_cast<int32_t>(available) : static_cast<int32_t>(available);

  std::vector<float> expected(available, testing_support::kUntouched);
  Run(which, false, arguments, input.data(), count, expected.data());

  std::vector<float> output(available, testing_support::kUntouched);
  if (inPlace) {
    output = input;
    // Elements the filter leaves untouched keep the input's value.
    for (std::size_t i = 0; i < available; ++i) {
      if (testing_support::Bits(expected[i]) ==
          testing_support::Bits(testing_support::kUntouched)) {
        expected[i] = input[i];
      }
    }
    Run(which, true, arguments, output.data(), count, output.data());
  } else {
    Run(which, true, arguments, input.data(), count, output.data());
  }
  if (!testing_support::SameBitPatterns(output, expected)) std::abort();
  return 0;
}
