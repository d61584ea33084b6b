// libFuzzer harness: drives every filter with a series, count, periods and factors taken from the
// fuzz input, checks that nothing outside the arrays is touched (AddressSanitizer), and compares
// each result with the literal model bit for bit, on a separate output and in place.
//
// The exports are the library's own C functions, linked in with the filters; the model's and the
// library's calls go through the same dispatch as the other tests.
//
// Input layout: byte 0 selects the filter (modulo the number of exports, an index into the export
// list), byte 1 asks for an in-place call (bit 0) and for a negative count (bit 1); then four
// values of four bytes each: a period (period, hpPeriod and minPeriod), a second period
// (lpPeriod), gamma and beta; the rest is the series, four bytes a float.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "bits.h"
#include "export_calls.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace testing_support;
  const auto filter = Take<uint8_t>(data, size);
  const auto control = Take<uint8_t>(data, size);
  Parameters parameters;
  parameters.period = parameters.hpPeriod = parameters.minPeriod = Take<int32_t>(data, size);
  parameters.lpPeriod = Take<int32_t>(data, size);
  parameters.gamma = Take<float>(data, size);
  parameters.beta = Take<float>(data, size);
  const Export which = kAllExports[filter % std::size(kAllExports)];
  const bool inPlace = (control & 1) != 0;

  // Arrays of exactly `count` floats, so that AddressSanitizer sees any access beyond them.
  const std::size_t available = size / sizeof(float);
  std::vector<float> input(available);
  if (available > 0) std::memcpy(input.data(), data, available * sizeof(float));
  const int32_t count =
      (control & 2) != 0 ? -static_cast<int32_t>(available) : static_cast<int32_t>(available);

  std::vector<float> expected(available, kUntouched);
  CallModel(which, parameters, input.data(), count, expected.data());

  std::vector<float> output(available, kUntouched);
  if (inPlace) {
    output = input;
    // Elements the filter leaves untouched keep the input's value.
    for (std::size_t i = 0; i < available; ++i) {
      if (Bits(expected[i]) == Bits(kUntouched)) {
        expected[i] = input[i];
      }
    }
    CallLibrary(which, parameters, output.data(), count, output.data());
  } else {
    CallLibrary(which, parameters, input.data(), count, output.data());
  }
  if (!SameBitPatterns(output, expected)) std::abort();
  return 0;
}
