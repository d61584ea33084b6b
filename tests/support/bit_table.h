// The bit table: every export on a fixed set of calls and series, each result element written as
// the hex bit pattern of its float. The Linux library and both Windows DLLs must write the same
// table byte for byte, and the 32-bit DLL must write it at every x87 precision.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "bits.h"
#include "export_calls.h"

namespace testing_support {
namespace bit_table {

inline constexpr float kInf = std::numeric_limits<float>::infinity();
inline constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// Periods at the edges: 0 (a division by zero), 1 and 2 (the pole angle past a right angle),
// negative ones (a growing recursion), long ones and the extremes of int32_t; and factors.
inline constexpr int32_t kPeriods[] = {0,    1,     2,    -1,        10,       48,
                                       2599, 12802, -153, INT32_MAX, INT32_MIN};
inline constexpr float kFactors[] = {0.5f, 0.8f, 0.0f, -0.0f, 1.0f, -0.5f, 2.0f, 1e30f, kInf, kNan};

struct NamedSeries {
  const char* name;
  std::vector<float> values;
};

// A walk around 100 from a fixed integer generator; every value comes from integer arithmetic
// and correctly rounded double operations, so that every build makes the same floats.
inline std::vector<float> Walk(int32_t count, double scale = 1.0) {
  std::vector<float> series(count);
  uint64_t state = 0x9E3779B97F4A7C15u;
  int64_t level = 0;
  for (float& x : series) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    level += static_cast<int64_t>(state >> 59) - 15;  // steps of -15 to 16
    x = static_cast<float>((700.0 + static_cast<double>(level)) / 7.0 * scale);
  }
  return series;
}

// `series` with `value` at `index`.
inline std::vector<float> With(std::vector<float> series, int32_t index, float value) {
  series[index] = value;
  return series;
}

inline const std::vector<NamedSeries>& Series() {
  static const std::vector<NamedSeries> series = [] {
    std::vector<NamedSeries> all = {
        {"walk", Walk(200)},
        {"constant", std::vector<float>(110, 100.0f)},
        {"empty", {}},
        {"one", Walk(1)},
        {"two", Walk(2)},
        {"three", Walk(3)},
        {"nan at 60", With(Walk(110), 60, kNan)},
        {"+inf at 60", With(Walk(110), 60, kInf)},
        {"-inf at 60", With(Walk(110), 60, -kInf)},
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
  }();
  return series;
}

using Call = std::pair<Export, Parameters>;

// Every export with each of its parameters in turn over the periods or the factors, the others
// at their usual values; the call with all of them usual comes once.
inline const std::vector<Call>& Calls() {
  static const std::vector<Call> calls = [] {
    std::vector<Call> all;
    bool first = true;
    const auto vary = [&](Export which, auto Parameters::*member) {
      const auto add = [&](auto value) {
        Parameters p;
        if (!first && value == p.*member) return;
        p.*member = value;
        all.push_back({which, p});
      };
      using Type = std::remove_reference_t<decltype(Parameters{}.*member)>;
      if constexpr (std::is_same_v<Type, float>) {
        for (const float factor : kFactors) add(factor);
      } else {
        for (const int32_t period : kPeriods) add(period);
      }
      first = false;
    };
    for (const Export which : kAllExports) {
      first = true;
      switch (which) {
#define SERIESFILTERS_VARY(Type, name) vary(which, &Parameters::name)
#define SERIESFILTERS_VARY_EACH(ordinal, Name, ...)                  \
  case Export::k##Name:                                              \
    (SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_VARY, __VA_ARGS__)); \
    break;
        SERIESFILTERS_EXPORTS(SERIESFILTERS_VARY_EACH)
#undef SERIESFILTERS_VARY_EACH
#undef SERIESFILTERS_VARY
      }
    }
    return all;
  }();
  return calls;
}

inline std::string Text(const char* name, int32_t value) {
  return std::string(" ") + name + "=" + std::to_string(value);
}

// Factors by their bits, so that no float formatting of a C runtime enters the table.
inline std::string Text(const char* name, float value) {
  char bits[16];
  std::snprintf(bits, sizeof bits, "%08X", static_cast<unsigned>(Bits(value)));
  return std::string(" ") + name + "=" + bits;
}

// "Name param=value...", the parameters in the export's order.
inline std::string CallText(Export which, const Parameters& p) {
  std::string text = NameOf(which);
  switch (which) {
#define SERIESFILTERS_TEXT(Type, name) Text(#name, p.name)
#define SERIESFILTERS_DESCRIBE(ordinal, Name, ...)                        \
  case Export::k##Name:                                                   \
    for (const std::string& part :                                        \
         {SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_TEXT, __VA_ARGS__)}) \
      text += part;                                                       \
    break;
    SERIESFILTERS_EXPORTS(SERIESFILTERS_DESCRIBE)
#undef SERIESFILTERS_DESCRIBE
#undef SERIESFILTERS_TEXT
  }
  return text;
}

// " XXXXXXXX" per element: the bits in hexadecimal.
inline std::string HexBits(const std::vector<float>& values) {
  std::string text;
  for (const float y : values) {
    char bits[16];
    std::snprintf(bits, sizeof bits, " %08X", static_cast<unsigned>(Bits(y)));
    text += bits;
  }
  return text;
}

inline std::string Line(Export which, const Parameters& p, const NamedSeries& series) {
  return CallText(which, p) + " on " + series.name + ":" +
         HexBits(LibraryOutput(which, p, series.values, kUntouched)) + "\n";
}

}  // namespace bit_table

// The whole table, one line per call and series; elements left unwritten show kUntouched.
inline std::string BitTable() {
  std::string table;
  for (const auto& [which, p] : bit_table::Calls()) {
    for (const bit_table::NamedSeries& series : bit_table::Series()) {
      table += bit_table::Line(which, p, series);
    }
  }
  return table;
}

}  // namespace testing_support
