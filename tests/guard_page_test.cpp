// Every export with its arrays placed against inaccessible pages: a read or write of one element
// before index 0 or after index count-1 kills the test.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "export_calls.h"
#include "test_series.h"

namespace {

using namespace testing_support;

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

class GuardPageTest : public ::testing::TestWithParam<Export> {};

TEST_P(GuardPageTest, NeverTouchesOutsideTheArrays) {
  const Parameters kParameterSets[] = {
      {},
      {.period = 1, .hpPeriod = 1, .lpPeriod = 2, .gamma = 0.0f, .minPeriod = 1, .beta = 0.0f},
      {.period = 0, .hpPeriod = 0, .lpPeriod = 0, .gamma = 1.0f, .minPeriod = 0, .beta = 2.0f},
      {.period = -3,
       .hpPeriod = -3,
       .lpPeriod = 48,
       .gamma = 1.5f,
       .minPeriod = -3,
       .beta = -1.0f}};
  const std::vector<float> series = SineOnRamp(260);
  for (const auto flush : {GuardedSeries::Flush::kAfter, GuardedSeries::Flush::kBefore}) {
    for (int32_t count = 0; count <= 260; ++count) {
      for (const Parameters& p : kParameterSets) {
        GuardedSeries input(count, flush);
        GuardedSeries output(count, flush);
        std::memcpy(input.data(), series.data(), count * sizeof(float));
        CallLibrary(GetParam(), p, input.data(), count, output.data());
        CallLibrary(GetParam(), p, input.data(), count, input.data());  // in place
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllExports, GuardPageTest, ::testing::ValuesIn(kAllExports),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
