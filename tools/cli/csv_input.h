// Reading the command-line tool's input: one numeric column of a CSV file, with the column that
// gives each row's time, checked to run forward.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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

// "1 cell", "2 cells".
std::string Count(int64_t count, const std::string& noun);

// Whether the whole text is a decimal number: an optional sign, digits with an optional point, an
// optional exponent (no blanks, no hexadecimal, no inf or nan).
bool IsDecimal(std::string_view text);

// How the time column writes its dates, as --date-format gives it: the order of year, month and
// day, and the character between them.
struct DateFormat {
  enum class Order { kYearMonthDay, kDayMonthYear, kMonthDayYear };
  Order order;
  char separator;
  std::string text;  // "DD/MM/YYYY", for messages
};

// "DD/MM/YYYY", "mm-dd-yyyy", "YYYY.MM.DD": DD, MM and YYYY in any case, year first or last, with
// one of '-', '/' and '.' between them. Nothing for any other text.
std::optional<DateFormat> ParseDateFormat(const std::string& text);

struct InputRequest {
  std::string source;                 // how messages name the input: a path, or "standard input"
  std::optional<std::string> column;  // unset: Close, Adj Close or Last, else the first numeric one
  std::optional<std::string> time;    // unset: found by name, else by a date in it; "": none
  std::optional<char> delimiter;      // unset: ';' when the header has one and no ','
  std::optional<DateFormat> dateFormat;  // unset: year first, or DD.MM.YYYY
  bool reverse = false;                  // the rows run backwards in time: read them in reverse
  bool missingAsNaN = false;             // an empty cell is NaN instead of an error
};

struct Input {
  std::string name;  // of the filtered column, as the header spells it
  std::vector<float> values;
  std::string timeName;  // empty: no time column
  std::vector<std::string> times;
  char delimiter = ',';
  int64_t missing = 0;  // empty cells read as NaN
};

// Reads the column from CSV text with a header line, in UTF-8 (a byte-order mark is skipped) or
// UTF-16 with its byte-order mark. Cells may be quoted ("a,b", "say ""hi""", over several lines);
// names match without regard to case. A row may have fewer cells than the header (the missing ones
// are empty), not more. A value is a decimal number, whole, with an optional sign and exponent,
// that is finite once rounded to float; with ';' between cells, a decimal comma is read as a
// point. The time column's cells must be numbers (compared exactly, whatever their length) or
// dates (YYYY-MM-DD, DD.MM.YYYY or the request's form, optionally with a time of day) that
// increase from row to row (or decrease, with `reverse`, and are then put in order).
Input ReadInput(std::istream& text, const InputRequest& request);

}  // namespace seriesfilters_cli
