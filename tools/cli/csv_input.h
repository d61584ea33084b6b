// Reading the command-line tool's input: one numeric column of a CSV file, with the column that
// gives each row's time, checked to run forward.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace seriesfilters_cli {

// A failure to report on one line of standard error, with the exit status to end with: 1 for bad
// data, 2 for a bad command line.
struct Failure : std::runtime_error {
  explicit Failure(const std::string& message, int status = 1)
      : std::runtime_error(message), exitStatus(status) {}
  int exitStatus;
};

struct UsageError : Failure {
  explicit UsageError(const std::string& message) : Failure(message, 2) {}
};

struct InputRequest {
  std::string source;                 // how messages name the input: a path, or "standard input"
  std::optional<std::string> column;  // unset: the first numeric column other than the time's
  std::optional<std::string> time;    // unset: found by name; "": none
  std::optional<char> delimiter;      // unset: ';' when the header has one and no ','
  bool reverse = false;               // the rows run backwards in time: read them in reverse
  bool missingAsNaN = false;          // an empty cell is NaN instead of an error
};

struct Input {
  std::string name;  // of the filtered column, as the header spells it
  std::vector<float> values;
  std::string timeName;  // empty: no time column
  std::vector<std::string> times;
  char delimiter = ',';
  int64_t missing = 0;  // empty cells read as NaN
};

// Reads the column from CSV text with a header line. Cells may be quoted ("a,b", "say ""hi""");
// names match without regard to case. With ';' between cells, a decimal comma is read as a point.
// The time column's cells must be numbers or dates (YYYY-MM-DD, optionally with a time of day)
// that increase from row to row (or decrease, with `reverse`, and are then put in order).
Input ReadInput(std::istream& text, const InputRequest& request);

}  // namespace seriesfilters_cli
