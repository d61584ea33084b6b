// Arrays placed against inaccessible pages: a read or write of one element before index 0 or
// after index count-1 kills the test.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "export_calls.h"
#include "many_checks.h"
#include "test_series.h"

namespace testing_support {

// `count` floats in a mapping whose neighbouring pages are PROT_NONE, placed flush against the
// page after them or the page before them.
class GuardedSeries {
 public:
  enum class Flush { kAfter, kBefore };

  GuardedSeries(int32_t count, Flush flush) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(float);
    const std::size_t usable = (bytes + page - 1) / page * page + page;
    size_ = usable + 2 * page;
    base_ = static_cast<char*>(
        mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    EXPECT_NE(base_, MAP_FAILED);
    EXPECT_EQ(mprotect(base_, page, PROT_NONE), 0);
    EXPECT_EQ(mprotect(base_ + page + usable, page, PROT_NONE), 0);
    char* start = flush == Flush::kBefore ? base_ + page : base_ + page + usable - bytes;
    data_ = reinterpret_cast<float*>(start);
  }
  ~GuardedSeries() { munmap(base_, size_); }
  GuardedSeries(const GuardedSeries&) = delete;
  GuardedSeries& operator=(const GuardedSeries&) = delete;

  float* data() const { return data_; }

 private:
  char* base_ = nullptr;
  std::size_t size_ = 0;
  float* data_ = nullptr;
};

// Parameters that reach the odd branches of the arithmetic.
inline const std::vector<Parameters>& GuardParameterSets() {
  static const std::vector<Parameters> sets = {
      {},
      {.hpPeriod = 1, .lpPeriod = 2, .period = 1, .gamma = 0.0f, .minPeriod = 1, .beta = 0.0f},
      {.hpPeriod = 0, .lpPeriod = 0, .period = 0, .gamma = 1.0f, .minPeriod = 0, .beta = 2.0f},
      {.hpPeriod = -3,
       .lpPeriod = 48,
       .period = -3,
       .gamma = 1.5f,
       .minPeriod = -3,
       .beta = -1.0f}};
  return sets;
}

// The many-series function of `which` on `lanes` lanes with counts around `count`, every array
// flush against an inaccessible page: lane k has an array of its own with count + k % 3 elements,
// filtered in place when k % 4 is 2, or, when k % 4 is 3, reads the first half of lane 0's.
inline void CallManyBetweenGuards(Export which, int lanes, int32_t count,
                                  GuardedSeries::Flush flush) {
  const std::vector<float> series = SineOnRamp(count + 2);
  std::vector<std::unique_ptr<GuardedSeries>> arrays;
  std::vector<const float*> inputs;
  std::vector<float*> outputs;
  std::vector<int32_t> counts;
  std::vector<Parameters> parameters;
  for (int k = 0; k < lanes; ++k) {
    const bool readsLaneZero = k % 4 == 3;
    const int32_t n = readsLaneZero ? count / 2 : count + k % 3;
    arrays.push_back(std::make_unique<GuardedSeries>(n, flush));
    float* output = arrays.back()->data();
    if (readsLaneZero) {
      inputs.push_back(inputs[0]);
    } else if (k % 4 == 2) {
      std::memcpy(output, series.data(), n * sizeof(float));
      inputs.push_back(output);
    } else {
      arrays.push_back(std::make_unique<GuardedSeries>(n, flush));
      std::memcpy(arrays.back()->data(), series.data(), n * sizeof(float));
      inputs.push_back(arrays.back()->data());
    }
    outputs.push_back(output);
    counts.push_back(n);
    parameters.push_back(GuardParameterSets()[k % GuardParameterSets().size()]);
  }
  CallMany(which, lanes, inputs.data(), counts.data(), parameters, outputs.data());
}

}  // namespace testing_support
