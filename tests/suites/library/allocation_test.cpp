// No export touches the heap: this executable defines malloc and free, which the shared library's
// calls would bind to, and counts every allocation made during a call.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "export_calls.h"
#include "test_series.h"

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void __libc_free(void* pointer);

namespace {

// Plain globals: the test is single-threaded, and malloc must not depend on anything that
// allocates.
bool counting = false;
int allocations = 0;
int releases = 0;

}  // namespace

extern "C" void* malloc(std::size_t size) {
  if (counting) ++allocations;
  return __libc_malloc(size);
}

extern "C" void free(void* pointer) {
  if (counting && pointer != nullptr) ++releases;
  __libc_free(pointer);
}

namespace {

using namespace testing_support;

class AllocationTest : public ::testing::TestWithParam<Export> {};

TEST_P(AllocationTest, NoExportAllocates) {
  const std::vector<float> input = SineOnRamp(100000);
  std::vector<float> output(100000);
  for (const int32_t count : {0, 1, 99, 100, 101, 100000}) {
    allocations = releases = 0;
    counting = true;
    CallLibrary(GetParam(), {}, input.data(), count, output.data());
    counting = false;
    EXPECT_EQ(allocations, 0) << "count " << count;
    EXPECT_EQ(releases, 0) << "count " << count;
  }
}

// The counting itself works: an allocation in the counted window is seen.
TEST(AllocationCounter, SeesAnAllocation) {
  allocations = releases = 0;
  counting = true;
  void* volatile block = std::malloc(64);
  std::free(block);
  counting = false;
  EXPECT_EQ(allocations, 1);
  EXPECT_EQ(releases, 1);
}

INSTANTIATE_TEST_SUITE_P(AllExports, AllocationTest, ::testing::ValuesIn(kAllExports),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
