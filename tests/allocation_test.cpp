// The library's heap use, observed from outside: this executable defines malloc and free, which
// the shared library's calls bind to, so a test can count allocations, make them fail, or place
// them flush against inaccessible pages.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "export_calls.h"
#include "float_bits.h"
#include "test_series.h"

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void __libc_free(void* pointer);

namespace {

enum class Placement { kHeap, kFlushBeforeGuard, kFlushAfterGuard };

// What the interposed allocator does while a HeapWatch is alive. Plain globals: the tests that
// arm it are single-threaded, and malloc must not depend on anything that allocates.
struct WatchState {
  bool armed = false;
  int failAt = -1;  // index of the allocation to refuse, or -1
  Placement placement = Placement::kHeap;
  int allocations = 0;  // requests seen, refused ones included
  int releases = 0;     // frees of a non-null pointer
  int live = 0;
};
WatchState watch;

struct GuardedBlock {
  void* user = nullptr;
  void* mapping = nullptr;
  std::size_t size = 0;
};
GuardedBlock guarded[8];

void* GuardedAllocation(std::size_t size, Placement placement) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t usable = (size + page - 1) / page * page;
  const std::size_t total = usable + 2 * page;
  char* mapping = static_cast<char*>(
      mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  if (mapping == MAP_FAILED) return nullptr;
  mprotect(mapping, page, PROT_NONE);
  mprotect(mapping + page + usable, page, PROT_NONE);
  char* user =
      placement == Placement::kFlushAfterGuard ? mapping + page : mapping + page + usable - size;
  for (GuardedBlock& block : guarded) {
    if (block.user == nullptr) {
      block = {user, mapping, total};
      return user;
    }
  }
  std::abort();
}

bool ReleaseGuarded(void* pointer) {
  for (GuardedBlock& block : guarded) {
    if (block.user == pointer) {
      munmap(block.mapping, block.size);
      block = {};
      return true;
    }
  }
  return false;
}

// Arms the interposed allocator for one scope.
class HeapWatch {
 public:
  explicit HeapWatch(int failAt = -1, Placement placement = Placement::kHeap) {
    watch = {true, failAt, placement, 0, 0, 0};
  }
  ~HeapWatch() { watch.armed = false; }
  const WatchState& state() const { return watch; }
};

}  // namespace

extern "C" void* malloc(std::size_t size) {
  if (!watch.armed) return __libc_malloc(size);
  const int index = watch.allocations++;
  if (index == watch.failAt) return nullptr;
  void* pointer = watch.placement == Placement::kHeap ? __libc_malloc(size)
                                                      : GuardedAllocation(size, watch.placement);
  if (pointer != nullptr) ++watch.live;
  return pointer;
}

extern "C" void free(void* pointer) {
  if (pointer == nullptr) return;
  if (watch.armed) {
    ++watch.releases;
    --watch.live;
  }
  if (!ReleaseGuarded(pointer)) __libc_free(pointer);
}

namespace {

using namespace testing_support;

int ScratchSeriesOf(Export which) {
  return which == Export::kCyberneticOscillator || which == Export::kLaguerreOscillator ? 1 : 0;
}

class AllocationTest : public ::testing::TestWithParam<Export> {};

TEST_P(AllocationTest, TakesOnlyItsScratchSeriesAndReturnsIt) {
  const std::vector<float> input = SineOnRamp(500);
  std::vector<float> output(500);
  for (const int32_t count : {0, 1, 500}) {
    const HeapWatch heap;
    CallLibrary(GetParam(), {}, input.data(), count, output.data());
    EXPECT_EQ(heap.state().allocations, count > 0 ? ScratchSeriesOf(GetParam()) : 0) << count;
    EXPECT_EQ(heap.state().live, 0) << count;
  }
}

TEST_P(AllocationTest, FailedScratchLeavesTheOutputUntouched) {
  const std::vector<float> input = SineOnRamp(300);
  for (int failAt = 0; failAt < ScratchSeriesOf(GetParam()); ++failAt) {
    std::vector<float> output(300, kUntouched);
    {
      const HeapWatch heap(failAt);
      CallLibrary(GetParam(), {}, input.data(), 300, output.data());
      EXPECT_EQ(heap.state().live, 0) << "scratch series " << failAt << " refused: leaked";
    }
    EXPECT_TRUE(SameBits(output, std::vector<float>(300, kUntouched)))
        << "scratch series " << failAt << " refused";
  }
}

// Scratch series against inaccessible pages: the oscillators' short-series rule must never read
// a scratch element past count-1 (or before 0).
TEST_P(AllocationTest, ScratchSeriesAreNeverOverrun) {
  const std::vector<float> input = SineOnRamp(260);
  std::vector<float> output(260);
  for (const Placement placement : {Placement::kFlushBeforeGuard, Placement::kFlushAfterGuard}) {
    for (int32_t count = 0; count <= 260; ++count) {
      const HeapWatch heap(-1, placement);
      CallLibrary(GetParam(), {}, input.data(), count, output.data());
      EXPECT_EQ(heap.state().live, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllExports, AllocationTest, ::testing::ValuesIn(kAllExports),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
