// Writes the case table that the C# tests check the binding against: every export of the linked
// library called on a set of series (NaN, gaps, infinities, subnormals, huge values, NaN payloads
// in the warm-up, series too short to warm up) with ordinary and odd parameters (0, negative, the
// int32_t extremes; factors 0, -0, 1, large, infinite, NaN), as it is and with NaN elements
// skipped; and each export's settling bars and the linear ones' response for some of those
// parameters.
// Every float is written as the hex bits of its IEEE pattern, so the reader compares bits.
//
// The table, on standard output, one record per line, fields separated by tabs:
//   series <name> <element bits, space-separated>
//   call <export> <series name> <parameters as name=value> <output>
//   skip <export> <series name> <parameters as name=value> <output of <Name>SkipNaN>
//   settling <export> <parameters> <tolerance as 16 hex digits> <bars or the status>
//   response <export> <parameters> <periods> <gains> <phases> <delays>
// An integer parameter is written in decimal, a float parameter as 8 hex digits of its bits. The
// output has one token per element: 8 hex digits, or "-" for an element the export left as the
// caller supplied it (found by calling twice, with the output filled with two different
// patterns). The doubles of a response are 16 hex digits each, space-separated.
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "bit_table.h"
#include "bits.h"
#include "export_calls.h"
#include "seriesfilters_analysis.h"

namespace {

using namespace testing_support;
using bit_table::NamedSeries;
using bit_table::Walk;
using bit_table::With;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::vector<NamedSeries> MakeSeries() {
  std::vector<NamedSeries> all = {
      {"walk", Walk(150)},
      {"constant", std::vector<float>(120, 100.0f)},
      {"zeros", std::vector<float>(110, 0.0f)},
      {"empty", {}},
      {"one", Walk(1)},
      {"two", Walk(2)},
      {"three", Walk(3)},
      {"five", Walk(5)},
      {"nan at 60", With(Walk(130), 60, kNan)},
      {"nan at 2", With(Walk(110), 2, kNan)},
      {"+inf at 60", With(Walk(110), 60, kInf)},
      {"-inf at 0", With(Walk(110), 0, -kInf)},
      {"subnormal", Walk(110, 1e-41)},
      {"near FLT_MAX", Walk(110, 3.3e36)},
      {"all nan", std::vector<float>(12, kNan)},
  };
  // Gaps: leading, single, a run, one at the end, of several NaN patterns (negative, signalling).
  std::vector<float> gaps = Walk(140);
  const int32_t places[] = {0, 1, 2, 30, 57, 58, 59, 60, 61, 99, 100, 139};
  const uint32_t nans[] = {0x7FC00000u, 0xFFC00000u, 0x7FA00001u, 0x7FC12345u};
  for (std::size_t i = 0; i < std::size(places); ++i) gaps[places[i]] = FromBits(nans[i % 4]);
  all.push_back({"gaps", gaps});
  std::vector<float> sparse = Walk(240);
  for (int32_t i = 5; i < 240; i += 9) sparse[i] = kNan;
  all.push_back({"sparse gaps", sparse});
  // The warm-up elements are copies: NaN payloads (signalling too), -0 and the smallest
  // subnormal keep their bits there.
  std::vector<float> start = Walk(110);
  const uint32_t starts[] = {0x7FC12345u, 0xFFC00000u, 0x7FA00001u, 0x80000000u, 0x00000001u};
  for (std::size_t i = 0; i < std::size(starts); ++i) start[i] = FromBits(starts[i]);
  all.push_back({"odd start", start});
  std::vector<float> specials = Walk(110);
  const float values[] = {0.0f, -0.0f, 1e-45f, -3e-39f, 1.17549435e-38f, 3.4e38f, -3.4e38f};
  for (std::size_t i = 0; i < std::size(values); ++i) specials[10 + 13 * i] = values[i];
  all.push_back({"specials", specials});
  return all;
}

// An export's parameters, in the order of its argument list.
using Member = std::variant<int32_t Parameters::*, float Parameters::*>;

std::vector<Member> MembersOf(Export which) {
  switch (which) {
#define SERIESFILTERS_MEMBER(Type, name) Member(&Parameters::name)
#define SERIESFILTERS_MEMBERS(ordinal, Name, ...) \
  case Export::k##Name:                           \
    return {SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_MEMBER, __VA_ARGS__)};
    SERIESFILTERS_EXPORTS(SERIESFILTERS_MEMBERS)
#undef SERIESFILTERS_MEMBERS
#undef SERIESFILTERS_MEMBER
  }
  return {};
}

// The parameter sets each export is called with, by the kinds of its parameters: two periods,
// one period, a factor and a period, or a period and a factor.
std::vector<Parameters> ParameterSets(const std::vector<Member>& members) {
  const int32_t periods[] = {10, 20, 48, 0, 1, 2, -1, -10, 2599, INT32_MAX, INT32_MIN};
  const int32_t pairs[][2] = {
      {48, 10}, {10, 10}, {0, 10}, {48, 0}, {1, 2}, {-10, 48}, {INT32_MAX, INT32_MIN}};
  const float factors[] = {0.8f, 0.5f,  0.0f,   -0.0f, 1.0f,  -0.5f, -1.0f,
                           2.0f, 1e30f, -20.0f, kInf,  -kInf, kNan};
  const int32_t factorPeriods[] = {10, 0, INT32_MIN};
  const int32_t minPeriods[] = {10, 0, -7, -10, 1, INT32_MAX, INT32_MIN};

  const auto period = [&](std::size_t k) { return std::get<int32_t Parameters::*>(members[k]); };
  const auto factor = [&](std::size_t k) { return std::get<float Parameters::*>(members[k]); };
  const auto isFactor = [&](std::size_t k) {
    return std::holds_alternative<float Parameters::*>(members[k]);
  };
  std::vector<Parameters> sets;
  const auto add = [&sets](auto&&... assign) {
    Parameters p;
    (assign(p), ...);
    sets.push_back(p);
  };
  if (members.size() == 1) {
    for (const int32_t value : periods) add([&](Parameters& p) { p.*period(0) = value; });
  } else if (!isFactor(0) && !isFactor(1)) {
    for (const auto& [first, second] : pairs) {
      add([&](Parameters& p) { p.*period(0) = first; },
          [&](Parameters& p) { p.*period(1) = second; });
    }
  } else if (isFactor(0)) {
    for (const float value : factors) {
      for (const int32_t each : factorPeriods) {
        add([&](Parameters& p) { p.*factor(0) = value; },
            [&](Parameters& p) { p.*period(1) = each; });
      }
    }
    add([&](Parameters& p) { p.*factor(0) = 0.8f; }, [&](Parameters& p) { p.*period(1) = 20; });
  } else {
    for (const int32_t value : minPeriods) {
      add([&](Parameters& p) { p.*period(0) = value; },
          [&](Parameters& p) { p.*factor(1) = 0.5f; });
    }
    for (const float value : factors) {
      if (value == 0.5f) continue;
      add([&](Parameters& p) { p.*period(0) = 10; }, [&](Parameters& p) { p.*factor(1) = value; });
    }
  }
  return sets;
}

std::string ParameterText(Export which, const Parameters& p) {
  const std::vector<std::string>& names = NamesOf(which).parameters;
  const std::vector<Member> members = MembersOf(which);
  std::string text;
  for (std::size_t k = 0; k < members.size(); ++k) {
    char value[32];
    if (const auto* member = std::get_if<float Parameters::*>(&members[k])) {
      std::snprintf(value, sizeof value, "%08" PRIX32, Bits(p.**member));
    } else {
      std::snprintf(value, sizeof value, "%" PRId32,
                    p.*std::get<int32_t Parameters::*>(members[k]));
    }
    text += (k > 0 ? " " : "") + names[k] + "=" + value;
  }
  return text;
}

#define SERIESFILTERS_ARGUMENT(Type, name) p.name

// <Name>SkipNaN of the companion library.
void CallSkipping(Export which, const Parameters& p, const float* input, int32_t count,
                  float* output) {
  switch (which) {
#define SERIESFILTERS_CALL_SKIPPING(ordinal, Name, ...)                                            \
  case Export::k##Name:                                                                            \
    return Name##SkipNaN(input, SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_ARGUMENT, __VA_ARGS__), \
                         count, output);
    SERIESFILTERS_EXPORTS(SERIESFILTERS_CALL_SKIPPING)
#undef SERIESFILTERS_CALL_SKIPPING
  }
}

int32_t SettlingBars(Export which, const Parameters& p, double tolerance) {
  switch (which) {
#define SERIESFILTERS_SETTLING(ordinal, Name, ...)                                               \
  case Export::k##Name:                                                                          \
    return Name##SettlingBars(SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_ARGUMENT, __VA_ARGS__), \
                              tolerance);
    SERIESFILTERS_EXPORTS(SERIESFILTERS_SETTLING)
#undef SERIESFILTERS_SETTLING
  }
  return 0;
}

int32_t Response(Export which, const Parameters& p, int32_t count, const double* periods,
                 double* gains, double* phases, double* delays) {
  switch (which) {
#define SERIESFILTERS_RESPONSE(ordinal, Name, ...)                                           \
  case Export::k##Name:                                                                      \
    return Name##Response(SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_ARGUMENT, __VA_ARGS__), \
                          count, periods, gains, phases, delays);
    SERIESFILTERS_EXPORTS(SERIESFILTERS_RESPONSE)
#undef SERIESFILTERS_RESPONSE
  }
  return 0;
}

#undef SERIESFILTERS_ARGUMENT

void WriteCall(const char* kind, Export which, const Parameters& p, const NamedSeries& series) {
  const uint32_t fillFirst = 0x7F8A5A5Au, fillSecond = 0xFF85A5A5u;  // signalling NaNs
  const int32_t count = static_cast<int32_t>(series.values.size());
  std::vector<float> first(series.values.size(), FromBits(fillFirst));
  std::vector<float> second(series.values.size(), FromBits(fillSecond));
  const bool skipping = std::string(kind) == "skip";
  for (std::vector<float>* output : {&first, &second}) {
    if (skipping) {
      CallSkipping(which, p, series.values.data(), count, output->data());
    } else {
      CallLibrary(which, p, series.values.data(), count, output->data());
    }
  }

  std::printf("%s\t%s\t%s\t%s\t", kind, NameOf(which).c_str(), series.name,
              ParameterText(which, p).c_str());
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t a = Bits(first[i]), b = Bits(second[i]);
    if (i > 0) std::putchar(' ');
    if (a == fillFirst && b == fillSecond) {
      std::putchar('-');
    } else if (a == b) {
      std::printf("%08" PRIX32, a);
    } else {
      std::fprintf(stderr, "%s on %s: element %d differs between two calls\n",
                   NameOf(which).c_str(), series.name, static_cast<int>(i));
      std::exit(1);
    }
  }
  std::putchar('\n');
}

void PrintDoubles(const std::vector<double>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::printf(i > 0 ? " %016" PRIX64 : "%016" PRIX64, std::bit_cast<uint64_t>(values[i]));
  }
}

void WriteAnalysis(Export which, const Parameters& p) {
  const std::string parameters = ParameterText(which, p);
  for (const double tolerance : {0.01, 0.25}) {
    std::printf("settling\t%s\t%s\t%016" PRIX64 "\t%d\n", NameOf(which).c_str(), parameters.c_str(),
                std::bit_cast<uint64_t>(tolerance),
                static_cast<int>(SettlingBars(which, p, tolerance)));
  }
  // (A period below 2 bars or NaN is refused, with nothing written.)
  const std::vector<double> periods = {2.0, 3.0, 10.0, 20.5, 48.0, 1000.0, kInfinity};
  const int32_t count = static_cast<int32_t>(periods.size());
  std::vector<double> gains(periods.size()), phases(periods.size()), delays(periods.size());
  if (Response(which, p, count, periods.data(), gains.data(), phases.data(), delays.data()) != 0) {
    return;  // not a linear filter
  }
  std::printf("response\t%s\t%s\t", NameOf(which).c_str(), parameters.c_str());
  for (const std::vector<double>* column :
       std::initializer_list<const std::vector<double>*>{&periods, &gains, &phases, &delays}) {
    if (column != &periods) std::putchar('\t');
    PrintDoubles(*column);
  }
  std::putchar('\n');
}

}  // namespace

int main() {
  const std::vector<NamedSeries> series = MakeSeries();
  std::printf("# seriesfilters case table: series and calls, floats as hex bits, '-' unwritten\n");
  for (const NamedSeries& s : series) {
    std::printf("series\t%s\t", s.name);
    for (std::size_t i = 0; i < s.values.size(); ++i)
      std::printf(i > 0 ? " %08" PRIX32 : "%08" PRIX32, Bits(s.values[i]));
    std::putchar('\n');
  }
  for (const Export which : kAllExports) {
    const std::vector<Parameters> sets = ParameterSets(MembersOf(which));
    for (const NamedSeries& s : series) {
      for (const Parameters& p : sets) {
        WriteCall("call", which, p, s);
        WriteCall("skip", which, p, s);
      }
    }
    // The first sets are ordinary parameters and a period of 0, which never settles; then the
    // sets with a period of INT32_MAX, the longest a filter takes, with which the smoothers never
    // settle either. A filter that settles late costs its 2^20 bars.
    const std::vector<Member> members = MembersOf(which);
    const auto slowest = [&members](const Parameters& p) {
      for (const Member& member : members) {
        const auto* period = std::get_if<int32_t Parameters::*>(&member);
        if (period != nullptr && p.**period == INT32_MAX) return true;
      }
      return false;
    };
    for (std::size_t k = 0; k < sets.size(); ++k) {
      if (k < 4 || slowest(sets[k])) WriteAnalysis(which, sets[k]);
    }
  }
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
