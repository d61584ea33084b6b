// Writes the case table that the C# tests check the binding against: every export of the linked
// library called on a set of series (NaN, infinities, subnormals, huge values, NaN payloads in the
// warm-up, series too short to warm up) with ordinary and odd parameters (0, negative, the int32_t
// extremes; factors 0, -0, 1, large, infinite, NaN). Every float is written as the hex bits of its
// IEEE pattern, so the reader compares bits.
//
// The table, on standard output, one record per line, fields separated by tabs:
//   series <name> <element bits, space-separated>
//   call <export> <series name> <parameters as name=value> <output>
// An integer parameter is written in decimal, a float parameter as 8 hex digits of its bits. The
// output has one token per element: 8 hex digits, or "-" for an element the export left as the
// caller supplied it (found by calling twice, with the output filled with two different
// patterns).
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

namespace {

using namespace testing_support;
using bit_table::NamedSeries;
using bit_table::Walk;
using bit_table::With;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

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
  };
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

void WriteCall(Export which, const Parameters& p, const NamedSeries& series) {
  const uint32_t fillFirst = 0x7F8A5A5Au, fillSecond = 0xFF85A5A5u;  // signalling NaNs
  const int32_t count = static_cast<int32_t>(series.values.size());
  std::vector<float> first(series.values.size(), FromBits(fillFirst));
  std::vector<float> second(series.values.size(), FromBits(fillSecond));
  CallLibrary(which, p, series.values.data(), count, first.data());
  CallLibrary(which, p, series.values.data(), count, second.data());

  std::printf("call\t%s\t%s\t%s\t", NameOf(which).c_str(), series.name,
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
      for (const Parameters& p : sets) WriteCall(which, p, s);
    }
  }
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
