// Every output element is stored at most once per call: a host that reads the array while a call
// runs on another thread never sees an intermediate value.
//
// The output array lies in read-only pages, so every store into it faults. The fault handler
// notes what the array holds around the faulting address, opens the pages and sets the trap flag,
// so that the storing instruction runs once and traps; the trap handler counts the elements that
// instruction stored (the one at the faulting address, and every other one whose bits changed, for
// vector stores) and closes the pages again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "bits.h"
#include "export_calls.h"
#include "many_checks.h"
#include "many_fixture.h"
#include "test_series.h"

namespace {

using namespace testing_support;

constexpr std::size_t kWidestStore = 64;  // bytes
constexpr unsigned long long kTrapFlag = 0x100;

// The watched array and the state between a fault and its trap; plain globals, since the
// handlers may use nothing else.
struct Watch {
  char* begin = nullptr;
  std::size_t bytes = 0;
  std::size_t mapped = 0;
  int* stores = nullptr;  // per element
  char* faultAt = nullptr;
  unsigned char before[kWidestStore] = {};
  std::size_t compared = 0;
};
Watch watch;

void Protect(int protection) { mprotect(watch.begin, watch.mapped, protection); }

void OnFault(int, siginfo_t* info, void* context) {
  char* address = static_cast<char*>(info->si_addr);
  if (address < watch.begin || address >= watch.begin + watch.bytes) {
    signal(SIGSEGV, SIG_DFL);  // a real fault: let it end the test
    return;
  }
  watch.faultAt = address - (address - watch.begin) % sizeof(float);
  watch.compared = std::min<std::size_t>(kWidestStore, watch.begin + watch.bytes - watch.faultAt);
  std::memcpy(watch.before, watch.faultAt, watch.compared);
  Protect(PROT_READ | PROT_WRITE);
  static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_EFL] |= kTrapFlag;
}

void OnTrap(int, siginfo_t*, void* context) {
  const std::size_t first = (watch.faultAt - watch.begin) / sizeof(float);
  for (std::size_t k = 0; k < watch.compared / sizeof(float); ++k) {
    const bool changed = std::memcmp(watch.before + k * sizeof(float),
                                     watch.faultAt + k * sizeof(float), sizeof(float)) != 0;
    if (k == 0 || changed) ++watch.stores[first + k];
  }
  Protect(PROT_READ);
  static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_EFL] &= ~kTrapFlag;
}

// How many times each element of `output` is stored during call(output).
template <class Call>
std::vector<int> StoresPerElement(const std::vector<float>& initial, Call&& call) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  watch.bytes = initial.size() * sizeof(float);
  watch.mapped = (watch.bytes + page - 1) / page * page + page;
  watch.begin = static_cast<char*>(
      mmap(nullptr, watch.mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  std::memcpy(watch.begin, initial.data(), watch.bytes);
  std::vector<int> stores(initial.size(), 0);
  watch.stores = stores.data();

  struct sigaction fault = {}, trap = {}, oldFault = {}, oldTrap = {};
  fault.sa_sigaction = OnFault;
  fault.sa_flags = SA_SIGINFO;
  trap.sa_sigaction = OnTrap;
  trap.sa_flags = SA_SIGINFO;
  sigaction(SIGSEGV, &fault, &oldFault);
  sigaction(SIGTRAP, &trap, &oldTrap);
  Protect(PROT_READ);
  call(reinterpret_cast<float*>(watch.begin));
  Protect(PROT_READ | PROT_WRITE);
  sigaction(SIGSEGV, &oldFault, nullptr);
  sigaction(SIGTRAP, &oldTrap, nullptr);
  munmap(watch.begin, watch.mapped);
  return stores;
}

class WriteOnceTest : public ::testing::TestWithParam<Export> {};

// The series with a NaN a third of the way in, an infinity half way and NaN in its last three
// elements: paths that handle NaN apart must still store each element once.
std::vector<float> WithNaNAndInfinity(std::vector<float> series) {
  const std::size_t count = series.size();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  if (count > 2) series[count / 3] = nan;
  if (count > 3) series[count / 2] = std::numeric_limits<float>::infinity();
  for (std::size_t i = count > 3 ? count - 3 : count; i < count; ++i) series[i] = nan;
  return series;
}

TEST_P(WriteOnceTest, EveryElementIsStoredAtMostOnce) {
  for (const int32_t count : {1, 99, 100, 101, 356, 357, 3001})
    for (const bool special : {false, true}) {
      SCOPED_TRACE(special ? "with NaN and infinity" : "finite");
      const std::vector<float> input =
          special ? WithNaNAndInfinity(SineOnRamp(count)) : SineOnRamp(count);
      const std::vector<float> written = ModelOutput(GetParam(), {}, input, kUntouched);
      const std::vector<int> stores = StoresPerElement(
          std::vector<float>(count, kUntouched),
          [&](float* output) { CallLibrary(GetParam(), {}, input.data(), count, output); });
      for (int32_t i = 0; i < count; ++i) {
        const int expected = Bits(written[i]) == Bits(kUntouched) ? 0 : 1;
        ASSERT_EQ(stores[i], expected) << "element " << i << " of " << count;
      }
      // In place, the output pages hold the input too.
      const std::vector<int> inPlace = StoresPerElement(
          input, [&](float* series) { CallLibrary(GetParam(), {}, series, count, series); });
      for (int32_t i = 0; i < count; ++i) {
        ASSERT_LE(inPlace[i], 1) << "in place, element " << i << " of " << count;
      }
    }
}

// A many-series call, with each kernel: one lane of eight is watched, among lanes a few elements
// longer and shorter that share its registers, so that its blocks are stored both whole and
// element by element.
using ManyWriteOnceTest = ExportAndKernelTest;

TEST_P(ManyWriteOnceTest, EveryElementOfALaneIsStoredAtMostOnce) {
  constexpr int kLanes = 8;
  constexpr int kWatched = 2;
  const Export which = Which();
  for (const int32_t count : {1, 99, 100, 101, 357, 3001}) {
    const std::vector<float> input = SineOnRamp(count + 3 * kLanes);
    const std::vector<float> written = ModelOutput(
        which, {}, std::vector<float>(input.begin(), input.begin() + count), kUntouched);
    std::vector<std::vector<float>> others(kLanes, std::vector<float>(input.size(), kUntouched));
    const std::vector<int> stores =
        StoresPerElement(std::vector<float>(count, kUntouched), [&](float* output) {
          const float* inputs[kLanes];
          float* outputs[kLanes];
          int32_t counts[kLanes];
          for (int k = 0; k < kLanes; ++k) {
            inputs[k] = input.data();
            outputs[k] = k == kWatched ? output : others[k].data();
            counts[k] = count + 3 * (kWatched - k);
          }
          CallMany(which, kLanes, inputs, counts, std::vector<Parameters>(kLanes), outputs);
        });
    for (int32_t i = 0; i < count; ++i) {
      const int expected = Bits(written[i]) == Bits(kUntouched) ? 0 : 1;
      ASSERT_EQ(stores[i], expected) << "element " << i << " of " << count;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllExportsAndKernels, ManyWriteOnceTest, EveryExportAndKernel(),
                         ExportAndKernelName);

// The watch itself sees a store made twice.
TEST(WriteOnceWatch, CountsEveryStore) {
  const std::vector<int> stores = StoresPerElement(std::vector<float>(8, 0.0f), [](float* out) {
    volatile float* element = out + 3;
    *element = 1.0f;
    *element = 2.0f;
  });
  EXPECT_EQ(stores, (std::vector<int>{0, 0, 0, 2, 0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(AllExports, WriteOnceTest, ::testing::ValuesIn(kAllExports),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
