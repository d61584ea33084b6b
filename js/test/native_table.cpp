// Writes what the native libraries compute, as hex bit patterns of floats, for the JavaScript
// tests to compare with the WebAssembly module bit for bit. Each line is "<kind> <call> on
// <series>: <bits>...", <call> being "Name param=value..." with factors as the hex bits of
// their float; elements left unwritten show 7FA5A5A5. Kinds: "series" (the input), "whole" (the
// export on the whole series), "stream" (each bar's value through a stream, committed one at a
// time), "peek" (before each bar is committed, the value of that bar plus one, peeked), "skip"
// (the export with NaN elements skipped as gaps, <Name>SkipNaN) and "skipstream" (a stream that
// skips NaN bars, bar by bar). An empty cell of a CSV file is NaN.
//
//   native_table                      every call of the bit table on every series of it
//   native_table CSV COLUMN CALL...   the given calls on one column of a CSV file, by name
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bit_table.h"
#include "seriesfilters_analysis.h"
#include "seriesfilters_stream.h"

namespace {

using testing_support::Bits;
using testing_support::Export;
using testing_support::kAllExports;
using testing_support::kUntouched;
using testing_support::NameOf;
using testing_support::Parameters;
using testing_support::bit_table::CallText;
using testing_support::bit_table::HexBits;
using testing_support::bit_table::NamedSeries;

void Init(SeriesFilterStream* stream, Export which, const Parameters& p) {
  switch (which) {
#define SERIESFILTERS_ARGUMENT(Type, name) p.name
#define SERIESFILTERS_INIT(ordinal, Name, ...)                                                   \
  case Export::k##Name:                                                                          \
    Name##StreamInit(stream, SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_ARGUMENT, __VA_ARGS__)); \
    return;
    SERIESFILTERS_EXPORTS(SERIESFILTERS_INIT)
#undef SERIESFILTERS_INIT
#undef SERIESFILTERS_ARGUMENT
  }
}

void SkipNaN(Export which, const Parameters& p, const std::vector<float>& input,
             std::vector<float>* output) {
  const auto count = static_cast<int32_t>(input.size());
  switch (which) {
#define SERIESFILTERS_ARGUMENT(Type, name) p.name
#define SERIESFILTERS_SKIP(ordinal, Name, ...)                                                     \
  case Export::k##Name:                                                                            \
    Name##SkipNaN(input.data(), SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_ARGUMENT, __VA_ARGS__), \
                  count, output->data());                                                          \
    return;
    SERIESFILTERS_EXPORTS(SERIESFILTERS_SKIP)
#undef SERIESFILTERS_SKIP
#undef SERIESFILTERS_ARGUMENT
  }
}

void WriteCall(Export which, const Parameters& p, const NamedSeries& series) {
  const std::string call = CallText(which, p) + " on " + series.name + ":";
  const std::vector<float> whole =
      testing_support::LibraryOutput(which, p, series.values, kUntouched);
  const std::size_t n = series.values.size();
  std::vector<float> streamed(n, kUntouched);
  std::vector<float> peeked(n, kUntouched);
  std::vector<float> skipped(n, kUntouched);
  std::vector<float> skipStreamed(n, kUntouched);
  SeriesFilterStream stream;
  SeriesFilterStream skipping;
  Init(&stream, which, p);
  Init(&skipping, which, p);
  SeriesFilterStreamSetNanPolicy(&skipping, SERIESFILTERS_NAN_SKIP);
  for (std::size_t k = 0; k < n; ++k) {
    SeriesFilterStreamPeek(&stream, series.values[k] + 1.0f, &peeked[k]);
    SeriesFilterStreamUpdate(&stream, series.values[k], &streamed[k]);
    SeriesFilterStreamUpdate(&skipping, series.values[k], &skipStreamed[k]);
  }
  SkipNaN(which, p, series.values, &skipped);
  const std::pair<const char*, const std::vector<float>*> lines[] = {{"whole", &whole},
                                                                     {"stream", &streamed},
                                                                     {"peek", &peeked},
                                                                     {"skip", &skipped},
                                                                     {"skipstream", &skipStreamed}};
  for (const auto& [kind, values] : lines) {
    std::printf("%s %s%s\n", kind, call.c_str(), HexBits(*values).c_str());
  }
}

void WriteSeries(const NamedSeries& series) {
  std::printf("series %s:%s\n", series.name, HexBits(series.values).c_str());
}

// One column of a CSV file with a header row, by the column's name.
std::vector<float> Column(const char* path, const std::string& name) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  std::stringstream header(line);
  std::string cell;
  int index = 0;
  while (std::getline(header, cell, ',') && cell != name) ++index;
  std::vector<float> values;
  while (std::getline(file, line)) {
    std::stringstream cells(line);
    for (int i = 0; i <= index; ++i) std::getline(cells, cell, ',');
    values.push_back(cell.empty() ? std::nanf("") : std::strtof(cell.c_str(), nullptr));
  }
  return values;
}

// A parameter's value as CallText writes it: a period in decimal, a factor as its float's bits.
void ParseValue(const char* text, int32_t* period) {
  *period = static_cast<int32_t>(std::strtol(text, nullptr, 10));
}
void ParseValue(const char* text, float* factor) {
  *factor = testing_support::FromBits(static_cast<uint32_t>(std::strtoul(text, nullptr, 16)));
}

// Sets the parameter `name` of the export `which`; false if the export has none of that name.
bool SetParameter(Export which, const std::string& name, const char* value, Parameters* p) {
  bool found = false;
  switch (which) {
#define SERIESFILTERS_SET(Type, parameter) \
  (name == #parameter && (ParseValue(value, &p->parameter), found = true))
#define SERIESFILTERS_CASE(ordinal, Name, ...)                      \
  case Export::k##Name:                                             \
    (SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_SET, __VA_ARGS__)); \
    break;
    SERIESFILTERS_EXPORTS(SERIESFILTERS_CASE)
#undef SERIESFILTERS_CASE
#undef SERIESFILTERS_SET
  }
  return found;
}

// Parses "Name param=value..." as CallText writes it; false if it names no export, or a
// parameter that the export does not take.
bool Parse(const std::string& text, Export* which, Parameters* p) {
  std::stringstream words(text);
  std::string word;
  words >> word;
  bool found = false;
  for (const Export candidate : kAllExports) {
    if (NameOf(candidate) == word) *which = candidate, found = true;
  }
  while (found && words >> word) {
    const std::size_t equals = word.find('=');
    found = equals != std::string::npos &&
            SetParameter(*which, word.substr(0, equals), word.c_str() + equals + 1, p);
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) {
    for (const NamedSeries& series : testing_support::bit_table::Series()) WriteSeries(series);
    for (const auto& [which, p] : testing_support::bit_table::Calls()) {
      for (const NamedSeries& series : testing_support::bit_table::Series()) {
        WriteCall(which, p, series);
      }
    }
    return 0;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s [CSV COLUMN 'Name param=value...'...]\n", argv[0]);
    return 2;
  }
  const std::string column = argv[2];
  const NamedSeries series{column.c_str(), Column(argv[1], column)};
  WriteSeries(series);
  for (int i = 3; i < argc; ++i) {
    Export which = kAllExports[0];
    Parameters p;
    if (!Parse(argv[i], &which, &p)) {
      std::fprintf(stderr, "not a call: %s\n", argv[i]);
      return 2;
    }
    WriteCall(which, p, series);
  }
  return 0;
}
