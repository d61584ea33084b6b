// Sixteen threads calling every export at once, each on its own output, for a few seconds:
// every result must be bit-identical to the same call made alone. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bits.h"
#include "export_calls.h"
#include "random_cases.h"
#include "sample_data.h"

namespace {

using namespace testing_support;

struct Call {
  Export which;
  Parameters parameters;
  std::vector<float> input;
  std::vector<float> alone;  // the result of the call made on its own
};

double TestSeconds() {
  const char* text = std::getenv("SERIESFILTERS_THREAD_TEST_SECONDS");
  return text != nullptr ? std::atof(text) : 3.0;
}

TEST(Threads, ConcurrentCallsGiveTheBitsOfCallsMadeAlone) {
  constexpr int kThreads = 16;
  std::vector<Call> calls;
  RandomCases cases(99);
  for (const Export which : kAllExports) {
    calls.push_back({which, {}, SampleColumn(1 + static_cast<int>(which) % 4), {}});
    for (int k = 0; k < 3; ++k)
      calls.push_back({which, cases.Params(), cases.Series(cases.Length()), {}});
  }
  for (Call& call : calls)
    call.alone = LibraryOutput(call.which, call.parameters, call.input, kUntouched);

  std::atomic<bool> stop{false};
  std::atomic<long> made{0};
  std::atomic<long> differing{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t k = static_cast<std::size_t>(t); !stop.load(std::memory_order_relaxed);
           k = (k + 1) % calls.size()) {
        const Call& call = calls[k];
        if (!SameBitPatterns(LibraryOutput(call.which, call.parameters, call.input, kUntouched),
                             call.alone)) {
          differing.fetch_add(1);
        }
        made.fetch_add(1, std::memory_order_relaxed);
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(TestSeconds()));
  stop = true;
  for (std::thread& thread : threads) thread.join();

  RecordProperty("calls", std::to_string(made.load()));
  std::printf("%ld concurrent calls on %d threads\n", made.load(), kThreads);
  EXPECT_GT(made.load(), kThreads);
  EXPECT_EQ(differing.load(), 0);
}

}  // namespace
