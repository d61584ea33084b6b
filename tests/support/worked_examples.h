// The documented examples of every export, read from tests/data/worked_examples.csv (its format
// is in tests/data/README.md): shared by the GoogleTest suites, the Windows test host, which checks
// the same bits in the DLL, and the Python tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bits.h"
#include "export_calls.h"

namespace testing_support {

struct WorkedExample {
  std::string name;
  Export which;
  Parameters parameters;
  std::vector<float> input;
  // (index, value) of every element the example states; kUntouched: the element keeps the
  // caller's value.
  std::vector<std::pair<int32_t, float>> expected;
};

namespace worked_examples_file {

[[noreturn]] inline void Fail(int line, const std::string& message) {
  std::fprintf(stderr, "%s:%d: %s\n", SERIESFILTERS_WORKED_EXAMPLES, line, message.c_str());
  std::exit(EXIT_FAILURE);
}

inline std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) {
    if (!part.empty() || separator == ',') parts.push_back(part);
  }
  return parts;
}

inline float ParseFloat(int line, const std::string& text) {
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  if (text.empty() || *end != '\0') Fail(line, "'" + text + "' is not a number");
  return value;
}

template <typename Type>
Type ParseParameter(int line, const std::string& text) {
  if constexpr (std::is_same_v<Type, float>) {
    return ParseFloat(line, text);
  } else {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0') Fail(line, "'" + text + "' is not a whole number");
    return static_cast<Type>(value);
  }
}

// Sets the parameter `name` of the export; false when the export has no such parameter.
inline bool SetParameter(int line, Export which, Parameters& p, const std::string& name,
                         const std::string& value) {
  switch (which) {
#define SERIESFILTERS_SET(Type, member) \
  (name == #member ? (p.member = ParseParameter<Type>(line, value), true) : false)
#define SERIESFILTERS_SET_PARAMETER(ordinal, Name, ...)                                    \
  case Export::k##Name: {                                                                  \
    const bool matches[] = {SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_SET, __VA_ARGS__)}; \
    return std::find(std::begin(matches), std::end(matches), true) != std::end(matches);   \
  }
    SERIESFILTERS_EXPORTS(SERIESFILTERS_SET_PARAMETER)
#undef SERIESFILTERS_SET_PARAMETER
#undef SERIESFILTERS_SET
  }
  return false;
}

inline WorkedExample ParseRow(int line, const std::string& row) {
  const std::vector<std::string> cells = Split(row, ',');
  if (cells.size() != 5) Fail(line, "expected 5 cells, found " + std::to_string(cells.size()));
  WorkedExample example{cells[0], Export{}, Parameters{}, {}, {}};
  const auto found = std::find_if(std::begin(kAllExports), std::end(kAllExports),
                                  [&](Export e) { return NameOf(e) == cells[1]; });
  if (found == std::end(kAllExports)) Fail(line, "no export named '" + cells[1] + "'");
  example.which = *found;
  for (const std::string& assignment : Split(cells[2], ' ')) {
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos) Fail(line, "'" + assignment + "' is not name=value");
    if (!SetParameter(line, example.which, example.parameters, assignment.substr(0, equals),
                      assignment.substr(equals + 1))) {
      Fail(line, cells[1] + " has no parameter '" + assignment.substr(0, equals) + "'");
    }
  }
  for (const std::string& value : Split(cells[3], ' ')) {
    example.input.push_back(ParseFloat(line, value));
  }
  int32_t index = 0;
  for (const std::string& token : Split(cells[4], ' ')) {
    if (token[0] == '@') {
      index = ParseParameter<int32_t>(line, token.substr(1));
      continue;
    }
    const float value = token == "-" ? kUntouched : ParseFloat(line, token);
    if (index < 0 || static_cast<std::size_t>(index) >= example.input.size()) {
      Fail(line, "element " + std::to_string(index) + " is beyond the input");
    }
    example.expected.emplace_back(index++, value);
  }
  return example;
}

}  // namespace worked_examples_file

// Every example of the file, in its order; a malformed file ends the program with a message.
inline const std::vector<WorkedExample>& WorkedExamples() {
  static const std::vector<WorkedExample> examples = [] {
    namespace file = worked_examples_file;
    std::ifstream stream(SERIESFILTERS_WORKED_EXAMPLES);
    if (!stream) file::Fail(0, "cannot open the file");
    std::vector<WorkedExample> rows;
    std::string row;
    std::getline(stream, row);  // the header
    for (int line = 2; std::getline(stream, row); ++line) {
      if (!row.empty() && row.back() == '\r') row.pop_back();
      if (!row.empty()) rows.push_back(file::ParseRow(line, row));
    }
    if (rows.empty()) file::Fail(0, "no examples");
    return rows;
  }();
  return examples;
}

// The first difference between an export's output for the example and its expected bits, as
// (index, got); index -1 when every expected element matches.
inline std::pair<int32_t, float> FirstDifference(const WorkedExample& example,
                                                 const std::vector<float>& output) {
  for (const auto& [index, expected] : example.expected) {
    if (Bits(output[index]) != Bits(expected)) return {index, output[index]};
  }
  return {-1, 0.0f};
}

}  // namespace testing_support
