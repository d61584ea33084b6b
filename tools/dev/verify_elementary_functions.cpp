// Checks CorrectlyRoundedExp and CorrectlyRoundedCos against MPFR (exp and cos correctly rounded
// to 53 bits, to nearest) on the arguments of the coefficient design for 32-bit periods, and
// checks that MakeTwoPoleCoefficients uses exactly these results.
//
//   verify_elementary_functions --full                 every period, -2^31 to 2^31 - 1
//   verify_elementary_functions --random N --small M   N random periods and every |p| <= M
//   options: --seed S (of the random periods), --threads T (default: every core),
//            --wide N (also N random doubles of every magnitude, which need be only within an
//            ulp: correct rounding is promised on the periods' arguments alone),
//            --platform-differences LO HI [--count-only] (list, or only count, the periods in
//            [LO, HI] where std::exp or std::cos of this platform differ; nothing else is
//            checked then)
//
// Prints the arguments checked, which evaluation decided them, and the mismatches (the first ones
// listed); the exit status is 1 if there is any mismatch.
#include <mpfr.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/elementary_functions.h"
#include "core/two_pole_coefficients.h"

namespace {

using seriesfilters::CorrectlyRoundedCos;
using seriesfilters::CorrectlyRoundedExp;
using seriesfilters::Evaluation;

// The arguments of the coefficient design, as it computes them.
double ExpArgument(int32_t period) { return -4.442208259999999 / static_cast<double>(period); }
// The division comes first and the product second, each with its own rounding. Regrouping can
// change the last bit and so the argument being checked. Period 1 gives about 4.4422; period 0
// gives infinity, whose cosine is NaN.
double CosArgument(int32_t period) {
  return (254.51999999999998 / static_cast<double>(period)) * 0.017453292519444445;
}

uint64_t Bits(double x) { return std::bit_cast<uint64_t>(x); }
// Compares bits, so +0 and -0 count as different, while two NaNs match whatever their payloads.
// The NaN case is needed for period 0, where the cosine is NaN on both sides.
bool SameValue(double a, double b) { return Bits(a) == Bits(b) || (a != a && b != b); }

// exp or cos correctly rounded to double, subnormals included, with MPFR.
class Reference {
 public:
  Reference() {
    // MPFR keeps significands in [1/2, 1), so its exponents are one above the usual ones: the
    // smallest subnormal double, 2^-1074, is 1/2 * 2^-1073, and the largest finite double has
    // exponent 1024. With this range MPFR overflows to infinity where a double does, and
    // mpfr_subnormalize relies on the lower bound.
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    // With 53 bits the conversion of any finite double into argument_ is exact, so the one
    // rounding that matters is that of the function itself.
    mpfr_init2(argument_, 53);
    mpfr_init2(result_, 53);
  }
  ~Reference() {
    mpfr_clears(argument_, result_, static_cast<mpfr_ptr>(nullptr));
    mpfr_free_cache();  // this thread's constants (pi)
  }
  // A copy would share the limb storage of both mpfr_t members, and the second destructor would
  // free it again.
  Reference(const Reference&) = delete;
  Reference& operator=(const Reference&) = delete;

  double Exp(double x) { return Evaluate(x, mpfr_exp); }
  double Cos(double x) { return Evaluate(x, mpfr_cos); }

 private:
  // Takes the MPFR function as a pointer so that exp and cos share the same rounding steps. The
  // two member variables are overwritten on each call, so an instance must not be used by two
  // threads at once.
  double Evaluate(double x, int (*function)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)) {
    mpfr_set_d(argument_, x, MPFR_RNDN);
    const int ternary = function(result_, argument_, MPFR_RNDN);
    // A subnormal double has fewer than 53 significant bits, so such a result must be rounded a
    // second time. The ternary value says on which side of the exact value the first rounding
    // fell, which lets MPFR settle apparent ties correctly instead of rounding twice. It must come
    // straight from the call that produced result_.
    mpfr_subnormalize(result_, ternary, MPFR_RNDN);
    return mpfr_get_d(result_, MPFR_RNDN);
  }

  mpfr_t argument_;
  mpfr_t result_;
};

struct Mismatch {
  std::string what;  // "exp", "cos" or "coefficients"
  int64_t period;    // or -1 for the wide check
  double argument;
  double library;
  double reference;
};

constexpr int kEvaluations = 4;
// CheckPeriod casts an Evaluation to an index into the counters, and the report uses the same
// index here, so these names must follow the enumerators' values, 0 to 3.
const char* const kEvaluationNames[kEvaluations] = {"direct", "fast", "accurate", "undecided"};

// Counts of one thread or of a whole run. Workers fill their own Tally without locking, and Add
// merges them afterwards. The first index of both arrays is the function: 0 for exp, 1 for cos.
struct Tally {
  uint64_t checked[2] = {};  // exp, cos
  uint64_t evaluations[2][kEvaluations] = {};
  uint64_t mismatches = 0;
  std::vector<Mismatch> first;

  // The counts are exact sums, but the list stops at kListed entries. With several threads it
  // holds the mismatches of whichever threads merged first, not necessarily those of the lowest
  // periods.
  void Add(const Tally& other) {
    for (int f = 0; f < 2; ++f) {
      checked[f] += other.checked[f];
      for (int e = 0; e < kEvaluations; ++e) evaluations[f][e] += other.evaluations[f][e];
    }
    mismatches += other.mismatches;
    for (const Mismatch& m : other.first) {
      if (first.size() < kListed) first.push_back(m);
    }
  }
  void Record(Mismatch mismatch) {
    ++mismatches;
    if (first.size() < kListed) first.push_back(std::move(mismatch));
  }
  static constexpr std::size_t kListed = 20;
};

// Checks one period: both functions against MPFR, and the coefficients against both.
void CheckPeriod(int32_t period, Reference& reference, Tally& tally) {
  const double expArgument = ExpArgument(period);
  const double cosArgument = CosArgument(period);
  Evaluation evaluation;
  const double a1 = CorrectlyRoundedExp(expArgument, &evaluation);
  ++tally.checked[0];
  ++tally.evaluations[0][static_cast<int>(evaluation)];
  const double expected = reference.Exp(expArgument);
  if (!SameValue(a1, expected)) tally.Record({"exp", period, expArgument, a1, expected});

  const double cosine = CorrectlyRoundedCos(cosArgument, &evaluation);
  ++tally.checked[1];
  ++tally.evaluations[1][static_cast<int>(evaluation)];
  const double expectedCosine = reference.Cos(cosArgument);
  if (!SameValue(cosine, expectedCosine)) {
    tally.Record({"cos", period, cosArgument, cosine, expectedCosine});
  }

  const seriesfilters::TwoPoleCoefficients k = seriesfilters::MakeTwoPoleCoefficients(period);
  // The expected c2 is built from MPFR's values, not the library's, so an error in either function
  // shows up here too. Doubling a1 is exact, which leaves the product as the single rounding; the
  // comparison is bit for bit, so the formula must round as the library's does.
  if (!SameValue(k.a1, expected) || !SameValue(k.c2, expectedCosine * (expected + expected))) {
    tally.Record({"coefficients", period, static_cast<double>(period), k.a1, expected});
  }
}

// A random double of any magnitude and sign (its bits uniform), a third of them finite ones
// within the range where exp is neither 0 nor infinite.
double WideArgument(std::mt19937_64& engine) {
  const uint64_t bits = engine();
  if (bits % 3 == 0) {
    // exp overflows above about 709.78 and rounds to 0 below about -745.13, so this interval
    // reaches slightly past both ends. Uniform bits alone would rarely land here, since most
    // doubles are far larger or far smaller in magnitude.
    return std::uniform_real_distribution<double>(-746.0, 710.0)(engine);
  }
  // The raw bits may also form an infinity or a NaN, so the special cases are exercised as well.
  return std::bit_cast<double>(bits);
}

// Differs by less than one ulp of the reference (or both are the same infinity, zero or NaN).
bool WithinAnUlp(double value, double reference) {
  if (SameValue(value, reference)) return true;
  // Past the first test, an infinity or NaN on one side can't be a near miss: the largest finite
  // double against infinity is a failure, although nextafter would make them neighbours.
  if (!std::isfinite(value) || !std::isfinite(reference)) return false;
  const double below = std::nextafter(reference, -std::numeric_limits<double>::infinity());
  const double above = std::nextafter(reference, std::numeric_limits<double>::infinity());
  // Accepts just the two neighbouring doubles. At a power of two they are not equally far: for a
  // reference of 1 they are 1 - 2^-53 and 1 + 2^-52.
  return value == below || value == above;
}

struct WideTally {
  uint64_t checked = 0;
  uint64_t notCorrectlyRounded = 0;
  uint64_t notWithinAnUlp = 0;
  std::vector<Mismatch> first;
};

// Runs as one thread's whole job, with its own Reference and generator. Each argument adds two to
// `checked`, one result for each function. A result that is not correctly rounded is counted, but
// is listed just when it also misses the neighbouring doubles.
void CheckWide(uint64_t seed, uint64_t count, WideTally& tally) {
  Reference reference;
  std::mt19937_64 engine(seed);
  for (uint64_t i = 0; i < count; ++i) {
    const double x = WideArgument(engine);
    const double values[2] = {CorrectlyRoundedExp(x), CorrectlyRoundedCos(x)};
    const double expected[2] = {reference.Exp(x), reference.Cos(x)};
    for (int f = 0; f < 2; ++f) {
      ++tally.checked;
      if (SameValue(values[f], expected[f])) continue;
      ++tally.notCorrectlyRounded;
      if (!WithinAnUlp(values[f], expected[f])) {
        ++tally.notWithinAnUlp;
        if (tally.first.size() < Tally::kListed) {
          tally.first.push_back({f == 0 ? "exp" : "cos", -1, x, values[f], expected[f]});
        }
      }
    }
  }
}

void PrintMismatch(const Mismatch& m) {
  // %a prints the doubles in hexadecimal without loss, so a difference in the last bit is visible
  // and the argument can be reproduced exactly.
  std::printf("  %-12s period %-11" PRId64 " argument %-24a library %-24a MPFR %a\n",
              m.what.c_str(), m.period, m.argument, m.library, m.reference);
}

// Runs `work(first, last, tally)` over [lo, hi] in blocks, on `threads` threads.
template <typename Work>
Tally OverPeriods(int64_t lo, int64_t hi, int threads, Work work) {
  constexpr int64_t kBlock = 1 << 16;
  // The start of the next unclaimed block. fetch_add hands each block to exactly one thread, and
  // faster threads simply claim more. It runs past `hi` at the end, which 64 bits hold without
  // overflow.
  std::atomic<int64_t> next{lo};
  std::atomic<int64_t> done{0};
  std::mutex mutex;
  Tally total;
  const int64_t span = hi - lo + 1;
  const bool report = span >= (int64_t{1} << 28);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      // Built inside the thread because MPFR's exponent range and constant cache are per thread in
      // its thread-safe builds: the constructor must set the range, and the destructor free the
      // cache, on the thread that computes.
      Reference reference;
      Tally tally;
      for (;;) {
        const int64_t first = next.fetch_add(kBlock);
        if (first > hi) break;
        const int64_t last = std::min(hi, first + kBlock - 1);
        // The 64-bit counter lets the loop end when `last` is INT32_MAX; a 32-bit one would
        // overflow on the final increment.
        for (int64_t p = first; p <= last; ++p) work(static_cast<int32_t>(p), reference, tally);
        const int64_t before = done.fetch_add(last - first + 1);
        const int64_t after = before + (last - first + 1);
        // Reports when this block carries the total across a twentieth of the span. For 2^32
        // periods a twentieth is about 214.7 million, so the 3277th block finished, reaching
        // 214,761,472, prints 5%. The fetch_add gives each block its own before and after, so no
        // step is printed twice.
        if (report && before * 20 / span != after * 20 / span) {
          std::fprintf(stderr, "  %3d%% of the periods\n", static_cast<int>(after * 100 / span));
        }
      }
      std::lock_guard<std::mutex> lock(mutex);
      total.Add(tally);
    });
  }
  // The workers hold references to the locals above, so all must be joined before the function
  // returns.
  for (std::thread& thread : pool) thread.join();
  return total;
}

// Lists (unless `countOnly`) and counts the periods in [lo, hi] where this platform's std::exp or
// std::cos differ from the library's functions.
int ListPlatformDifferences(int64_t lo, int64_t hi, bool countOnly, int threads) {
  std::printf("periods in [%" PRId64 ", %" PRId64
              "] where this platform's std::exp or std::cos"
              " differs:\n",
              lo, hi);
  // Listing uses one thread so that the lines come out in ascending order of period; counting
  // alone has no order to keep. The Reference passed in is ignored, as MPFR plays no part in this
  // comparison.
  const Tally tally = OverPeriods(
      lo, hi, countOnly ? threads : 1, [countOnly](int32_t period, Reference&, Tally& t) {
        const double x = ExpArgument(period);
        const double y = CosArgument(period);
        const double values[2][2] = {{CorrectlyRoundedExp(x), std::exp(x)},
                                     {CorrectlyRoundedCos(y), std::cos(y)}};
        for (int f = 0; f < 2; ++f) {
          if (SameValue(values[f][0], values[f][1])) continue;
          // Slot 0 of `evaluations` is borrowed here as the count of differing periods for each
          // function, not as an evaluation kind. OverPeriods then sums it across threads like any
          // other count.
          ++t.evaluations[f][0];
          if (!countOnly) {
            std::printf("  %s  period %-11d argument %-24a correctly rounded %-24a std::%s %a\n",
                        f == 0 ? "exp" : "cos", period, f == 0 ? x : y, values[f][0],
                        f == 0 ? "exp" : "cos", values[f][1]);
          }
        }
      });
  std::printf("%" PRIu64 " periods: %" PRIu64 " differ in exp, %" PRIu64 " in cos\n",
              static_cast<uint64_t>(hi - lo + 1), tally.evaluations[0][0], tally.evaluations[1][0]);
  return 0;
}

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: verify_elementary_functions (--full | [--random N] [--small M])\n"
               "           [--seed S] [--threads T] [--wide N]\n"
               "       verify_elementary_functions --platform-differences LO HI [--count-only]\n"
               "           [--threads T]\n");
  // Status 2 keeps a bad command line apart from status 1, which reports mismatches.
  std::exit(2);
}

int64_t Number(const char* text) {
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  // Rejects text with no digits and text with anything after the number, such as "12x".
  if (end == text || *end != '\0') Usage();
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  bool full = false;
  int64_t randomCount = 0;
  // -1 means the option was not given, since 0 is a valid request that checks period 0 alone.
  int64_t small = -1;
  uint64_t seed = 20240601;
  int threads = static_cast<int>(std::thread::hardware_concurrency());
  int64_t wideCount = 0;
  bool differences = false;
  bool countOnly = false;
  int64_t differencesFrom = 0;
  int64_t differencesTo = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    // An option that lacks its value fails its own condition and falls through to Usage, so argv
    // is not read past its end.
    const bool hasValue = i + 1 < argc;
    if (option == "--full") {
      full = true;
    } else if (option == "--random" && hasValue) {
      randomCount = Number(argv[++i]);
    } else if (option == "--small" && hasValue) {
      small = Number(argv[++i]);
    } else if (option == "--seed" && hasValue) {
      seed = static_cast<uint64_t>(Number(argv[++i]));
    } else if (option == "--threads" && hasValue) {
      threads = static_cast<int>(Number(argv[++i]));
    } else if (option == "--wide" && hasValue) {
      wideCount = Number(argv[++i]);
    } else if (option == "--platform-differences" && i + 2 < argc) {
      differencesFrom = Number(argv[++i]);
      differencesTo = Number(argv[++i]);
      if (differencesFrom < INT32_MIN || differencesTo > INT32_MAX) Usage();
      if (differencesFrom > differencesTo) Usage();
      differences = true;
    } else if (option == "--count-only") {
      countOnly = true;
    } else {
      Usage();
    }
  }
  // hardware_concurrency may return 0 when the count is unknown. At least one thread is needed,
  // both to do any work and because the wide check divides by this number.
  if (threads < 1) threads = 1;
  if (differences)
    return ListPlatformDifferences(differencesFrom, differencesTo, countOnly, threads);
  if (!full && randomCount <= 0 && small < 0 && wideCount <= 0) Usage();
  if (small > INT32_MAX) small = INT32_MAX;

  const auto start = std::chrono::steady_clock::now();
  Tally tally;
  // A full run already covers what --small and --random would check, so those are skipped; --wide
  // still runs afterwards.
  if (full) {
    std::printf("every period from %d to %d, %d threads\n", INT32_MIN, INT32_MAX, threads);
    tally = OverPeriods(INT32_MIN, INT32_MAX, threads, CheckPeriod);
  } else {
    if (small >= 0) {
      std::printf("every period with |p| <= %" PRId64 "\n", small);
      // The int32_t range has one more negative value than positive. When `small` is INT32_MAX the
      // lower end moves from -2147483647 to -2147483648, so that no period is left out.
      tally.Add(OverPeriods(-small - (small == INT32_MAX ? 1 : 0), small, threads, CheckPeriod));
    }
    if (randomCount > 0) {
      std::printf("%" PRId64 " random periods, seed %" PRIu64 "\n", randomCount, seed);
      std::vector<int32_t> periods(static_cast<std::size_t>(randomCount));
      std::mt19937_64 engine(seed);
      // Keeps the low 32 bits of each draw, which makes every int32_t equally likely, 0 and
      // repeats included. Drawing them all before the threads start means a seed gives the same
      // periods for any number of threads.
      for (int32_t& p : periods) p = static_cast<int32_t>(static_cast<uint32_t>(engine()));
      // Here the range runs over indices into `periods`, and the lambda turns each index into the
      // period stored there.
      tally.Add(OverPeriods(0, randomCount - 1, threads,
                            [&periods](int32_t i, Reference& reference, Tally& t) {
                              CheckPeriod(periods[static_cast<std::size_t>(i)], reference, t);
                            }));
    }
  }

  for (int f = 0; f < 2; ++f) {
    if (tally.checked[f] == 0) continue;
    std::printf("%s: %" PRIu64 " arguments checked (", f == 0 ? "exp" : "cos", tally.checked[f]);
    for (int e = 0; e < kEvaluations; ++e) {
      std::printf("%s%s %" PRIu64, e > 0 ? ", " : "", kEvaluationNames[e], tally.evaluations[f][e]);
    }
    std::printf(")\n");
  }
  // CheckPeriod counts both functions together, so a zero for exp means that no periods were
  // checked and a run with --wide alone prints no mismatch line for them.
  if (tally.checked[0] > 0) {
    std::printf("mismatches: %" PRIu64 "\n", tally.mismatches);
    for (const Mismatch& m : tally.first) PrintMismatch(m);
  }

  uint64_t wideFaults = 0;
  if (wideCount > 0) {
    std::printf("%" PRId64 " random doubles of every magnitude, seed %" PRIu64 "\n", wideCount,
                seed);
    // Sized before any thread starts, so the references handed out stay valid, and each thread
    // writes just its own element without a lock.
    std::vector<WideTally> parts(static_cast<std::size_t>(threads));
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
      // The remainder goes one each to the first threads: 10 arguments over 4 threads give 3, 3, 2
      // and 2.
      const uint64_t share = static_cast<uint64_t>(wideCount / threads + (t < wideCount % threads));
      // Each thread gets a different seed, also different from the one used for the random
      // periods. The set of wide arguments therefore depends on the thread count as well as on
      // --seed.
      pool.emplace_back(CheckWide, seed + 1 + static_cast<uint64_t>(t), share,
                        std::ref(parts[static_cast<std::size_t>(t)]));
    }
    for (std::thread& thread : pool) thread.join();
    WideTally wide;
    for (const WideTally& part : parts) {
      wide.checked += part.checked;
      wide.notCorrectlyRounded += part.notCorrectlyRounded;
      wide.notWithinAnUlp += part.notWithinAnUlp;
      for (const Mismatch& m : part.first) {
        if (wide.first.size() < Tally::kListed) wide.first.push_back(m);
      }
    }
    std::printf("wide: %" PRIu64 " results, %" PRIu64 " not correctly rounded, %" PRIu64
                " not within an ulp\n",
                wide.checked, wide.notCorrectlyRounded, wide.notWithinAnUlp);
    for (const Mismatch& m : wide.first) PrintMismatch(m);
    wideFaults = wide.notWithinAnUlp;
  }

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.1f s\n", seconds);
  // Wide results that are merely not correctly rounded do not affect the status; those outside the
  // neighbouring doubles do.
  return tally.mismatches == 0 && wideFaults == 0 ? 0 : 1;
}
