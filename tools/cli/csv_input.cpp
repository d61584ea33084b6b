/*
 * Turns CSV text into one series of floats with the text of each row's time, or throws a Failure
 * that says what is wrong. The header comes first, since it settles the delimiter, which governs
 * both how lines are split and whether a decimal comma is accepted. The rows are then held in
 * memory, because the default column is chosen by the first data row. A single pass converts the
 * values and makes each time a sortable key, used only to compare neighbours. Reversal comes last,
 * so messages count rows in file order.
 */
#include "csv_input.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace seriesfilters_cli {
namespace {

std::string Lowercase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The '\r' matters for files with CRLF line ends: std::getline removes the '\n' alone, and the
// last cell would otherwise keep a stray character.
std::string Trimmed(std::string_view text) {
  const char* kBlank = " \t\r";
  const std::size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(kBlank) - first + 1));
}

// The cells of one line: separated by `delimiter`, each trimmed, quotes removed from quoted ones.
std::vector<std::string> SplitCells(const std::string& line, char delimiter) {
  std::vector<std::string> cells;
  std::string cell;
  bool quoted = false;
  // Outlives the closing quote, so that a quoted cell keeps its inner blanks untrimmed and text
  // between that quote and the delimiter is dropped.
  bool wasQuoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == '"' && Trimmed(cell).empty()) {
      // A quote opens a quoted cell only when nothing but blanks came before it; in 5"x it is an
      // ordinary character. Those blanks are then discarded.
      quoted = wasQuoted = true;
      cell.clear();
    } else if (c == delimiter) {
      cells.push_back(wasQuoted ? cell : Trimmed(cell));
      cell.clear();
      wasQuoted = false;
    } else if (!wasQuoted) {
      cell += c;
    }
  }
  // No delimiter follows the last cell, so it is added here: "a," gives two cells, the second
  // empty, and a line yields at least one.
  cells.push_back(wasQuoted ? cell : Trimmed(cell));
  return cells;
}

bool IsBlank(const std::string& line) { return Trimmed(line).empty(); }

std::string NamesOf(const std::vector<std::string>& header) {
  std::string names;
  for (const std::string& name : header) names += (names.empty() ? "'" : ", '") + name + "'";
  return names;
}

// The column named `name`: spelled the same, else the only one that matches without regard to
// case.
std::optional<std::size_t> ColumnNamed(const std::vector<std::string>& header,
                                       const std::string& name) {
  const auto exact = std::find(header.begin(), header.end(), name);
  if (exact != header.end()) return static_cast<std::size_t>(exact - header.begin());
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (Lowercase(header[i]) != Lowercase(name)) continue;
    if (found) {
      throw Failure("'" + name + "' matches the columns '" + header[*found] + "' and '" +
                    header[i] + "': give the name as it is spelled");
    }
    found = i;
  }
  return found;
}

// A number in a cell, or nothing. With ';' between cells, "1234,5" reads as 1234.5.
std::optional<double> ParseNumber(std::string cell, char delimiter) {
  if (cell.empty()) return std::nullopt;
  // Each comma becomes a point, so "1.234,5" turns into "1.234.5"; strtod stops at the second
  // point and the cell is refused rather than misread.
  if (delimiter == ';') std::replace(cell.begin(), cell.end(), ',', '.');
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(cell.c_str(), &end);
  // Text left over, as in "12abc", makes the whole cell no number. The words nan and inf do pass,
  // since strtod knows them.
  if (*end != '\0' || end == cell.c_str()) return std::nullopt;
  return value;
}

// The time of a cell as a key that sorts as the times do: a number, or a date with an optional
// time of day (YYYY-MM-DD or YYYY/MM/DD, then ' ' or 'T', HH:MM[:SS[.fraction]], an optional 'Z').
struct TimeKey {
  bool isDate;
  double number;     // a number
  std::string date;  // a date, normalised to YYYYMMDDHHMMSS.fraction
};

std::optional<TimeKey> ParseTime(const std::string& cell, char delimiter) {
  if (const std::optional<double> number = ParseNumber(cell, delimiter)) {
    // NaN is refused because it has no order: Compare would return 1 with it on either side.
    // Numbers are tried before dates, so 20240102 counts as a number.
    if (!std::isnan(*number)) return TimeKey{false, *number, {}};
    return std::nullopt;
  }
  const auto digits = [&cell](std::size_t at, std::size_t count) {
    if (at + count > cell.size()) return false;
    for (std::size_t k = at; k < at + count; ++k) {
      if (cell[k] < '0' || cell[k] > '9') return false;
    }
    return true;
  };
  // The order of the tests matters: the length is checked before cell[4] and cell[7] are read.
  // Both separators must be the same, so 2024-01/02 is refused.
  if (!digits(0, 4) || cell.size() < 10 || (cell[4] != '-' && cell[4] != '/') ||
      cell[7] != cell[4] || !digits(5, 2) || !digits(8, 2)) {
    return std::nullopt;
  }
  const int month = std::stoi(cell.substr(5, 2));
  const int day = std::stoi(cell.substr(8, 2));
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  // Fixed widths make plain string order agree with time order: 2024-01-02 09:30 becomes
  // 202401020930, which sorts before 202401021000.
  std::string key = cell.substr(0, 4) + cell.substr(5, 2) + cell.substr(8, 2);
  std::size_t at = 10;
  if (at < cell.size() && (cell[at] == ' ' || cell[at] == 'T')) {
    ++at;
    if (!digits(at, 2) || at + 2 >= cell.size() || cell[at + 2] != ':' || !digits(at + 3, 2)) {
      return std::nullopt;
    }
    key += cell.substr(at, 2) + cell.substr(at + 3, 2);
    at += 5;
    if (at < cell.size() && cell[at] == ':') {
      if (!digits(at + 1, 2)) return std::nullopt;
      key += cell.substr(at + 1, 2);
      at += 3;
      if (at < cell.size() && cell[at] == '.') {
        const std::size_t begin = ++at;
        while (at < cell.size() && cell[at] >= '0' && cell[at] <= '9') ++at;
        if (at == begin) return std::nullopt;
        key += "." + cell.substr(begin, at - begin);
      }
    }
    // The 'Z' adds nothing to the key, so a time with it equals the same time without. An offset
    // such as +01:00 is left over and fails the check below.
    if (at < cell.size() && cell[at] == 'Z') ++at;
  }
  if (at != cell.size()) return std::nullopt;
  // Missing parts sort before any given one: 2024-01-02 before 2024-01-02 00:00.
  return TimeKey{true, 0.0, key};
}

// -1, 0 or 1 as a is before, at or after b.
int Compare(const TimeKey& a, const TimeKey& b) {
  // Both keys must be of one kind, because only a's is looked at; ReadInput checks that before it
  // calls.
  if (a.isDate) return a.date < b.date ? -1 : (a.date == b.date ? 0 : 1);
  return a.number < b.number ? -1 : (a.number == b.number ? 0 : 1);
}

// The time column: the one asked for; else the first other than the filtered one whose name
// reads as a time.
std::optional<std::size_t> TimeColumn(const InputRequest& request,
                                      const std::vector<std::string>& header) {
  if (request.time) {
    if (request.time->empty()) return std::nullopt;
    const std::optional<std::size_t> found = ColumnNamed(header, *request.time);
    if (!found) {
      throw Failure("no time column '" + *request.time + "' in " + request.source +
                    " (its columns: " + NamesOf(header) + ")");
    }
    return found;
  }
  // Finding none of these names is no error, unlike a missing column that was asked for: the rows
  // then keep the file's order unchecked.
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string name = Lowercase(header[i]);
    if (name == "date" || name == "time" || name == "datetime" || name == "timestamp" ||
        name == "t") {
      return i;
    }
  }
  return std::nullopt;
}

struct Row {
  int64_t line;
  std::vector<std::string> cells;
};

// "row 12 (line 13), column 'DAX'"
std::string Where(const Row& row, int64_t number, const std::string& column) {
  return "row " + std::to_string(number) + " (line " + std::to_string(row.line) + "), column '" +
         column + "'";
}

}  // namespace

Input ReadInput(std::istream& text, const InputRequest& request) {
  std::string line;
  int64_t lineNumber = 0;
  while (std::getline(text, line)) {
    ++lineNumber;
    if (!IsBlank(line)) break;
  }
  if (IsBlank(line)) throw Failure(request.source + " is empty: no header line");
  // Left in place, the mark would become part of the first column's name and keep it from being
  // found.
  if (lineNumber == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);  // UTF-8 mark

  Input input;
  input.delimiter = request.delimiter.value_or(
      line.find(';') != std::string::npos && line.find(',') == std::string::npos ? ';' : ',');
  const std::vector<std::string> header = SplitCells(line, input.delimiter);

  std::vector<Row> rows;
  while (std::getline(text, line)) {
    ++lineNumber;
    if (IsBlank(line)) continue;
    rows.push_back({lineNumber, SplitCells(line, input.delimiter)});
    // The limit lets RunFilters pass the count as an int32_t.
    if (rows.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
      throw Failure(request.source + " has more rows than a series can hold (2147483647)");
    }
  }
  if (text.bad()) throw Failure("cannot read " + request.source);

  const std::optional<std::size_t> time = TimeColumn(request, header);
  std::optional<std::size_t> column;
  if (request.column) {
    column = ColumnNamed(header, *request.column);
    if (!column) {
      throw Failure("no column '" + *request.column + "' in " + request.source +
                    " (its columns: " + NamesOf(header) + ")");
    }
  } else {
    for (std::size_t i = 0; i < header.size() && !column; ++i) {
      // An empty time compares unequal to every index, so without a time column, column 0 is a
      // candidate too. A column whose first row is empty is passed over, and with no rows at all
      // none is found.
      if (i != time && !rows.empty() && i < rows[0].cells.size() &&
          ParseNumber(rows[0].cells[i], input.delimiter)) {
        column = i;
      }
    }
    if (!column) {
      throw Failure("no numeric column in " + request.source + " (its columns: " + NamesOf(header) +
                    "): name one with --column");
    }
  }
  if (column == time) {
    throw Failure("column '" + header[*column] + "' is the time column: filter another, or give " +
                  "--time \"\"");
  }
  input.name = header[*column];
  if (time) input.timeName = header[*time];

  // The values, and the times checked to run one way.
  input.values.reserve(rows.size());
  std::optional<TimeKey> previous;
  int direction = 0;  // 1 forward, -1 backward, as the first two times run
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const Row& row = rows[r];
    const auto number = static_cast<int64_t>(r + 1);
    // A row too short to reach the column reads as having an empty cell. The conditional makes a
    // temporary copy, which the reference keeps alive.
    const std::string& cell = *column < row.cells.size() ? row.cells[*column] : std::string();
    std::optional<double> value = ParseNumber(cell, input.delimiter);
    if (cell.empty() && request.missingAsNaN) {
      value = std::numeric_limits<double>::quiet_NaN();
      ++input.missing;
    } else if (cell.empty()) {
      throw Failure(
          Where(row, number, input.name) +
          ": the cell is empty (--nan skip steps over gaps, --nan propagate lets them in)");
    } else if (!value) {
      throw Failure(Where(row, number, input.name) + ": '" + cell + "' is not a number");
    } else if (std::isinf(static_cast<float>(*value)) && !std::isinf(*value)) {
      // 1e39 fits a double but not a float, whose largest value is about 3.4e38; a cell that
      // itself reads inf is let through.
      throw Failure(Where(row, number, input.name) + ": " + cell + " is too large for a float");
    }
    input.values.push_back(static_cast<float>(*value));
    if (!time) continue;

    const std::string& stamp = *time < row.cells.size() ? row.cells[*time] : std::string();
    const std::optional<TimeKey> key = ParseTime(stamp, input.delimiter);
    if (!key) {
      throw Failure(Where(row, number, input.timeName) + ": '" + stamp +
                    "' is neither a number nor a date (YYYY-MM-DD, with HH:MM:SS or not); " +
                    "--time \"\" filters the rows in the file's order");
    }
    if (previous) {
      if (previous->isDate != key->isDate) {
        throw Failure(Where(row, number, input.timeName) + ": '" + stamp +
                      "' is not of the kind of time of the rows before it");
      }
      const int order = Compare(*previous, *key);
      if (order == 0) {
        throw Failure(Where(row, number, input.timeName) + ": the time '" + stamp +
                      "' repeats the row before's: each row must have a time of its own");
      }
      const int step = order < 0 ? 1 : -1;
      // The first pair sets the direction and each later pair must agree: 1, 2, 4, 3 fails at row
      // 4, where the step is -1 against 1.
      if (direction == 0) direction = step;
      if (step != direction) {
        throw Failure(Where(row, number, input.timeName) + ": the time '" + stamp +
                      "' is out of order after '" + input.times.back() +
                      "': the times must run one way; sort the file by time");
      }
      if (direction < 0 && !request.reverse) {
        throw Failure(Where(row, number, input.timeName) + ": the time '" + stamp +
                      "' comes before the row before's ('" + input.times.back() +
                      "'): the rows run backwards in time; --reverse reads them in time order");
      }
    }
    previous = key;
    input.times.push_back(stamp);
  }
  // Checked only after the loop, when the direction is known. It stays 0 without a time column or
  // with fewer than two rows, and --reverse is then followed as given.
  if (direction > 0 && request.reverse) {
    throw Failure("the times in column '" + input.timeName + "' of " + request.source +
                  " already run forward: leave out --reverse");
  }
  if (request.reverse) {
    std::reverse(input.values.begin(), input.values.end());
    std::reverse(input.times.begin(), input.times.end());
  }
  return input;
}

}  // namespace seriesfilters_cli
