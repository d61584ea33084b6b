#include "csv_input.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <sstream>
#include <string_view>

namespace seriesfilters_cli {

std::string Count(int64_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::optional<DateFormat> ParseDateFormat(const std::string& text) {
  if (text.size() != 10) return std::nullopt;
  const char separator = text[2] == text[5] ? text[2] : text[4];
  std::string fields;  // the letters, upper case, without the separators
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == separator) continue;
    if (c != 'D' && c != 'd' && c != 'M' && c != 'm' && c != 'Y' && c != 'y') return std::nullopt;
    fields += static_cast<char>(c & ~0x20);
  }
  if (separator != '-' && separator != '/' && separator != '.') return std::nullopt;
  const auto form = [&](const char* letters, std::size_t first, std::size_t second) {
    return fields == letters && text[first] == separator && text[second] == separator;
  };
  if (form("YYYYMMDD", 4, 7)) return DateFormat{DateFormat::Order::kYearMonthDay, separator, text};
  if (form("DDMMYYYY", 2, 5)) return DateFormat{DateFormat::Order::kDayMonthYear, separator, text};
  if (form("MMDDYYYY", 2, 5)) return DateFormat{DateFormat::Order::kMonthDayYear, separator, text};
  return std::nullopt;
}

namespace {

std::string Lowercase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The '\r' matters for files with CRLF line ends: std::getline removes the '\n' alone, and the
// last cell would otherwise keep a stray character.
std::string Trimmed(std::string_view text) {
  const char* kBlank = " \t\r";
  const std::size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(kBlank) - first + 1));
}

// A cell as messages quote it: a byte below ' ' as \xNN (NUL as \0), and a long cell cut after 40
// characters, with its length.
std::string Quoted(std::string_view cell) {
  constexpr std::size_t kShown = 40;
  std::string text = "'";
  for (std::size_t i = 0; i < std::min(cell.size(), kShown); ++i) {
    const auto c = static_cast<unsigned char>(cell[i]);
    if (c == 0) {
      text += "\\0";
    } else if (c < ' ' || c == 0x7F) {
      const char* kHex = "0123456789abcdef";
      text += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
    } else {
      text += static_cast<char>(c);
    }
  }
  text += "'";
  if (cell.size() > kShown) text.insert(text.size() - 1, "...");
  if (cell.size() > kShown)
    text += " (" + Count(static_cast<int64_t>(cell.size()), "character") + ")";
  return text;
}

std::string NamesOf(const std::vector<std::string>& header) {
  std::string names;
  for (const std::string& name : header) names += (names.empty() ? "" : ", ") + Quoted(name);
  return names;
}

// ---- The text ----

// UTF-16 (after its byte-order mark) as UTF-8.
std::string Utf8FromUtf16(std::string_view bytes, bool bigEndian, const std::string& source) {
  if (bytes.size() % 2 != 0) {
    throw Failure(source + " is UTF-16 with an odd number of bytes: it ends within a character");
  }
  const auto unit = [&](std::size_t at) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return bigEndian ? (first << 8 | second) : (second << 8 | first);
  };
  std::string text;
  text.reserve(bytes.size() / 2);
  for (std::size_t at = 0; at < bytes.size(); at += 2) {
    uint32_t code = static_cast<uint32_t>(unit(at));
    if (code >= 0xD800 && code <= 0xDFFF) {
      const bool paired = code <= 0xDBFF && at + 3 < bytes.size() && unit(at + 2) >= 0xDC00 &&
                          unit(at + 2) <= 0xDFFF;
      if (!paired) {
        throw Failure(source + " is not valid UTF-16: a lone surrogate at byte " +
                      std::to_string(at + 2));  // counting the byte-order mark, from 0
      }
      code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<uint32_t>(unit(at + 2)) - 0xDC00);
      at += 2;
    }
    if (code < 0x80) {
      text += static_cast<char>(code);
    } else if (code < 0x800) {
      text += static_cast<char>(0xC0 | code >> 6);
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      text += static_cast<char>(0xE0 | code >> 12);
      text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | code >> 18);
      text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
      text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return text;
}

// The whole input as UTF-8, without a byte-order mark.
std::string ReadText(std::istream& stream, const std::string& source) {
  std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  if (stream.bad()) throw Failure("cannot read " + source);
  const std::string_view view = bytes;
  if (view.substr(0, 3) == "\xEF\xBB\xBF") return bytes.substr(3);
  if (view.substr(0, 2) == "\xFF\xFE") return Utf8FromUtf16(view.substr(2), false, source);
  if (view.substr(0, 2) == "\xFE\xFF") return Utf8FromUtf16(view.substr(2), true, source);
  return bytes;
}

// ---- Records ----

struct Row {
  int64_t number;  // 0 for the header, else from 1
  int64_t line;    // where it starts
  std::vector<std::string> cells;
};

// How messages name a cell: "row 12 (line 13), column 'DAX'", or "line 1 (the header), column 2".
std::string Where(const Row& row, std::size_t column, const std::vector<std::string>* header) {
  const std::string place = header != nullptr && column < header->size()
                                ? "column " + Quoted((*header)[column])
                                : "column " + std::to_string(column + 1);
  if (row.number == 0) return "line " + std::to_string(row.line) + " (the header), " + place;
  return "row " + std::to_string(row.number) + " (line " + std::to_string(row.line) + "), " + place;
}

// Splits CSV text into rows: cells separated by the delimiter, each trimmed; a cell that starts
// with a quote runs to the closing quote, over line ends too, with "" for a quote; blank lines
// are skipped.
class RowReader {
 public:
  RowReader(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter) {}

  // The next row, numbered `number`; false at the end of the text. `header` names the columns in
  // messages.
  bool Next(Row& row, int64_t number, const std::vector<std::string>* header) {
    SkipBlankLines();
    if (at_ >= text_.size()) return false;
    row.number = number;
    row.line = line_;
    row.cells.clear();
    for (;;) {
      while (at_ < text_.size() && IsBlank(text_[at_]) && text_[at_] != delimiter_) ++at_;
      if (at_ < text_.size() && text_[at_] == '"') {
        row.cells.push_back(QuotedCell(row, header));
      } else {
        std::size_t end = at_;
        while (end < text_.size() && text_[end] != delimiter_ && text_[end] != '\n') ++end;
        row.cells.push_back(Trimmed(text_.substr(at_, end - at_)));
        at_ = end;
      }
      if (at_ >= text_.size()) break;
      if (text_[at_++] == '\n') {
        ++line_;
        break;
      }
    }
    return true;
  }

 private:
  void SkipBlankLines() {
    while (at_ < text_.size()) {
      std::size_t end = at_;
      while (end < text_.size() && text_[end] != delimiter_ && IsBlank(text_[end])) ++end;
      if (end < text_.size() && text_[end] != '\n') return;
      at_ = end + (end < text_.size());
      if (end < text_.size()) ++line_;
    }
  }

  // The cell whose opening quote is at at_; leaves at_ at the delimiter or line end after it.
  std::string QuotedCell(const Row& row, const std::vector<std::string>* header) {
    const std::size_t column = row.cells.size();
    const int64_t opened = line_;
    std::string cell;
    ++at_;
    for (;;) {
      if (at_ >= text_.size()) {
        Row start = row;
        start.line = opened;
        throw Failure(Where(start, column, header) +
                      ": the quote that opens the cell is not closed" +
                      (line_ > opened ? " before the end of the file" : ""));
      }
      const char c = text_[at_++];
      if (c == '"' && at_ < text_.size() && text_[at_] == '"') {
        cell += '"';
        ++at_;
      } else if (c == '"') {
        break;
      } else {
        if (c == '\n') ++line_;
        cell += c;
      }
    }
    while (at_ < text_.size() && IsBlank(text_[at_]) && text_[at_] != delimiter_) ++at_;
    if (at_ < text_.size() && text_[at_] != delimiter_ && text_[at_] != '\n') {
      std::size_t end = at_;
      while (end < text_.size() && text_[end] != delimiter_ && text_[end] != '\n') ++end;
      Row here = row;
      here.line = line_;
      throw Failure(Where(here, column, header) + ": " +
                    Quoted(Trimmed(text_.substr(at_, end - at_))) +
                    " follows the closing quote of " + Quoted(cell) +
                    (line_ > opened ? ", opened on line " + std::to_string(opened) : "") +
                    " (a quote within a quoted cell is written \"\")");
    }
    return cell;
  }

  std::string_view text_;
  char delimiter_;
  std::size_t at_ = 0;
  int64_t line_ = 1;
};

// A NUL byte is no part of a text file: refused wherever it is.
void CheckNoNul(const Row& row, const std::vector<std::string>* header) {
  for (std::size_t k = 0; k < row.cells.size(); ++k) {
    if (row.cells[k].find('\0') == std::string::npos) continue;
    throw Failure(
        Where(row, k, header) + ": " + Quoted(row.cells[k]) + " holds a NUL byte" +
        (row.number == 0 ? " (a UTF-16 file without its byte-order mark? save it as UTF-8)" : ""));
  }
}

// ---- Numbers ----

// A decimal number as its parts, for comparing numbers of any length exactly: the value is
// 0.digits times 10 to the exponent, the digits without leading or trailing zeros (none for 0).
struct Decimal {
  bool negative = false;
  std::string digits;
  int64_t exponent = 0;
};

// [+-] digits [. digits] [(e|E) [+-] digits], with a digit before the exponent: the whole text,
// nothing else (no hexadecimal, no blanks, no inf).
std::optional<Decimal> ParseDecimal(std::string_view text) {
  // Exponents saturate here, far beyond any a text of digits can offset.
  constexpr int64_t kExponentLimit = int64_t{1} << 60;
  Decimal number;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) number.negative = text[at++] == '-';
  int64_t integerDigits = 0;
  bool point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      number.digits += c;
      integerDigits += point ? 0 : 1;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (number.digits.empty()) return std::nullopt;
  int64_t exponent = 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool negativeExponent = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
      negativeExponent = text[at++] == '-';
    }
    const std::size_t begin = at;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
      exponent =
          exponent >= kExponentLimit / 10 ? kExponentLimit : exponent * 10 + (text[at] - '0');
    }
    if (at == begin) return std::nullopt;
    if (negativeExponent) exponent = -exponent;
  }
  if (at != text.size()) return std::nullopt;
  const std::size_t lead = number.digits.find_first_not_of('0');
  if (lead == std::string::npos) return Decimal{};  // zero, of either sign
  number.digits.erase(number.digits.find_last_not_of('0') + 1);
  number.digits.erase(0, lead);
  number.exponent = integerDigits - static_cast<int64_t>(lead) + exponent;
  return number;
}

// -1, 0 or 1 as a is below, equal to or above b.
int Compare(const Decimal& a, const Decimal& b) {
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  int magnitude;
  if (a.digits.empty() || b.digits.empty()) {
    magnitude = a.digits.empty() ? (b.digits.empty() ? 0 : -1) : 1;
  } else if (a.exponent != b.exponent) {
    magnitude = a.exponent < b.exponent ? -1 : 1;
  } else {
    const int order = a.digits.compare(b.digits);  // with trailing zeros gone, as digit strings do
    magnitude = order < 0 ? -1 : (order == 0 ? 0 : 1);
  }
  return a.negative ? -magnitude : magnitude;
}

// A cell's number as C reads it: without the blanks a quoted cell may keep, and with ';' between
// cells, the decimal comma as a point.
std::string NumberText(const std::string& cell, char delimiter) {
  std::string text = Trimmed(cell);
  if (delimiter == ';') std::replace(text.begin(), text.end(), ',', '.');
  return text;
}

// "nan", "NaN", "-nan": what reads as NaN (and with --nan, a gap).
bool IsNaNText(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  return Lowercase(std::string(text)) == "nan";
}

bool IsInfinityText(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  const std::string word = Lowercase(std::string(text));
  return word == "inf" || word == "infinity";
}

enum class Reading { kNumber, kNaN, kNotNumber, kInfinite, kTooLarge };

// A value cell: a decimal number rounded to the nearest float (directly, never through double,
// which could round a second time), or NaN, or why it is neither.
Reading ReadValue(const std::string& cell, char delimiter, float& value) {
  const std::string text = NumberText(cell, delimiter);
  if (IsNaNText(text)) {
    value = std::numeric_limits<float>::quiet_NaN();
    return Reading::kNaN;
  }
  if (IsInfinityText(text)) return Reading::kInfinite;
  if (!ParseDecimal(text)) return Reading::kNotNumber;
  errno = 0;
  value = std::strtof(text.c_str(), nullptr);
  // One rule for every value: it must be finite once rounded to float. (Underflow to 0 is fine.)
  if (std::isinf(value)) return Reading::kTooLarge;
  return Reading::kNumber;
}

// Whether a cell makes its column a numeric one, for the default column: anything C reads whole
// as a number (0x10 and 1e400 too), so that such a cell is then refused with its row and column
// instead of its column being passed over.
bool IsNumeric(const std::string& cell, char delimiter) {
  const std::string text = NumberText(cell, delimiter);
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return end != text.c_str() && *end == '\0';
}

// ---- Times ----

// The time of a cell as a key that sorts as the times do: a number, or a date with an optional
// time of day (' ' or 'T', HH:MM[:SS[.fraction]], an optional 'Z').
struct TimeKey {
  bool isDate = false;
  Decimal number;    // a number
  std::string date;  // a date, normalised to YYYYMMDDHHMMSS.fraction
};

int DaysIn(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

enum class DateReading { kDate, kNotDate, kAmbiguous };

// The date at the start of `cell` (year first with '-', '/' or '.'; DD.MM.YYYY; or `format`'s
// form), as YYYYMMDD, and where it ends. Year last with '/' or '-' is kAmbiguous without a
// format: 02/01/2024 is the 2nd of January in some places and February the 1st in others.
DateReading ReadDate(const std::string& cell, const std::optional<DateFormat>& format,
                     std::string& key, std::size_t& end) {
  std::size_t at = 0;
  int fields[3];
  std::size_t lengths[3];
  char separators[2] = {0, 0};
  for (int f = 0; f < 3; ++f) {
    const std::size_t begin = at;
    int value = 0;
    while (at < cell.size() && at - begin < 4 && cell[at] >= '0' && cell[at] <= '9') {
      value = value * 10 + (cell[at++] - '0');
    }
    fields[f] = value;
    lengths[f] = at - begin;
    if (lengths[f] == 0) return DateReading::kNotDate;
    if (f < 2) {
      if (at >= cell.size()) return DateReading::kNotDate;
      separators[f] = cell[at++];
    }
  }
  const char separator = separators[0];
  if (separators[1] != separator || (separator != '-' && separator != '/' && separator != '.')) {
    return DateReading::kNotDate;
  }
  DateFormat::Order order;
  if (lengths[0] == 4 && lengths[1] <= 2 && lengths[2] <= 2) {
    order = DateFormat::Order::kYearMonthDay;
  } else if (lengths[0] <= 2 && lengths[1] <= 2 && lengths[2] == 4) {
    if (format && format->order != DateFormat::Order::kYearMonthDay) {
      order = format->order;
    } else if (separator == '.' && !format) {
      order = DateFormat::Order::kDayMonthYear;
    } else if (!format) {
      return DateReading::kAmbiguous;
    } else {
      return DateReading::kNotDate;
    }
  } else {
    return DateReading::kNotDate;
  }
  if (format && (format->order != order || format->separator != separator)) {
    return DateReading::kNotDate;
  }
  const int year = order == DateFormat::Order::kYearMonthDay ? fields[0] : fields[2];
  const int month = order == DateFormat::Order::kYearMonthDay   ? fields[1]
                    : order == DateFormat::Order::kDayMonthYear ? fields[1]
                                                                : fields[0];
  const int day = order == DateFormat::Order::kYearMonthDay   ? fields[2]
                  : order == DateFormat::Order::kDayMonthYear ? fields[0]
                                                              : fields[1];
  if (month < 1 || month > 12 || day < 1 || day > DaysIn(year, month)) {
    return DateReading::kNotDate;
  }
  const auto padded = [](int value, std::size_t width) {
    std::string text = std::to_string(value);
    return std::string(width - std::min(width, text.size()), '0') + text;
  };
  key = padded(year, 4) + padded(month, 2) + padded(day, 2);
  end = at;
  return DateReading::kDate;
}

DateReading ReadTime(const std::string& text, char delimiter,
                     const std::optional<DateFormat>& format, TimeKey& time) {
  const std::string cell = Trimmed(text);
  if (const std::optional<Decimal> number = ParseDecimal(NumberText(cell, delimiter))) {
    time.isDate = false;
    time.number = *number;
    return DateReading::kDate;
  }
  std::string key;
  std::size_t at = 0;
  const DateReading date = ReadDate(cell, format, key, at);
  if (date != DateReading::kDate) return date;
  const auto digits = [&cell](std::size_t from, std::size_t count) {
    if (from + count > cell.size()) return false;
    for (std::size_t k = from; k < from + count; ++k) {
      if (cell[k] < '0' || cell[k] > '9') return false;
    }
    return true;
  };
  if (at < cell.size() && (cell[at] == ' ' || cell[at] == 'T')) {
    ++at;
    if (!digits(at, 2) || at + 2 >= cell.size() || cell[at + 2] != ':' || !digits(at + 3, 2)) {
      return DateReading::kNotDate;
    }
    key += cell.substr(at, 2) + cell.substr(at + 3, 2);
    at += 5;
    if (at < cell.size() && cell[at] == ':') {
      if (!digits(at + 1, 2)) return DateReading::kNotDate;
      key += cell.substr(at + 1, 2);
      at += 3;
      if (at < cell.size() && cell[at] == '.') {
        const std::size_t begin = ++at;
        while (at < cell.size() && cell[at] >= '0' && cell[at] <= '9') ++at;
        if (at == begin) return DateReading::kNotDate;
        key += "." + cell.substr(begin, at - begin);
      }
    }
    if (at < cell.size() && cell[at] == 'Z') ++at;
  }
  if (at != cell.size()) return DateReading::kNotDate;
  // Missing parts sort before any given one: 2024-01-02 before 2024-01-02 00:00.
  time.isDate = true;
  time.date = key;
  return DateReading::kDate;
}

// -1, 0 or 1 as a is before, at or after b.
int Compare(const TimeKey& a, const TimeKey& b) {
  if (a.isDate) return a.date < b.date ? -1 : (a.date == b.date ? 0 : 1);
  return Compare(a.number, b.number);
}

// ---- Columns ----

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
      throw Failure(Quoted(name) + " matches the columns " + Quoted(header[*found]) + " and " +
                    Quoted(header[i]) + ": give the name as it is spelled");
    }
    found = i;
  }
  return found;
}

// The time column: the one asked for; else the first whose name reads as a time; else the first
// other than the filtered one whose first cell is a date.
std::optional<std::size_t> TimeColumn(const InputRequest& request,
                                      const std::vector<std::string>& header,
                                      const std::vector<Row>& rows, char delimiter) {
  if (request.time) {
    if (request.time->empty()) return std::nullopt;
    const std::optional<std::size_t> found = ColumnNamed(header, *request.time);
    if (!found) {
      throw Failure("no time column " + Quoted(*request.time) + " in " + request.source +
                    " (its columns: " + NamesOf(header) + ")");
    }
    return found;
  }
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string name = Lowercase(header[i]);
    if (name == "date" || name == "time" || name == "datetime" || name == "timestamp" ||
        name == "t") {
      return i;
    }
  }
  if (rows.empty()) return std::nullopt;
  const std::optional<std::size_t> filtered =
      request.column ? ColumnNamed(header, *request.column) : std::nullopt;
  // A date that may be day or month first makes its column the time column too, to be refused
  // there with the question.
  for (std::size_t i = 0; i < header.size() && i < rows[0].cells.size(); ++i) {
    TimeKey key;
    const DateReading reading = ReadTime(rows[0].cells[i], delimiter, request.dateFormat, key);
    if (i != filtered &&
        (reading == DateReading::kAmbiguous || (reading == DateReading::kDate && key.isDate))) {
      return i;
    }
  }
  return std::nullopt;
}

// A name as the default column's names are matched: lower case, without ' ', '_', '-' or '.'.
std::string FoldedName(const std::string& name) {
  std::string folded;
  for (const char c : Lowercase(name)) {
    if (c != ' ' && c != '_' && c != '-' && c != '.') folded += c;
  }
  return folded;
}

// The column to filter: the one asked for; else Close, Adj Close or Last, in that order of
// preference; else the first numeric column other than the time column.
std::size_t ValueColumn(const InputRequest& request, const std::vector<std::string>& header,
                        const std::vector<Row>& rows, std::optional<std::size_t> time,
                        char delimiter) {
  if (request.column) {
    const std::optional<std::size_t> column = ColumnNamed(header, *request.column);
    if (!column) {
      throw Failure("no column " + Quoted(*request.column) + " in " + request.source +
                    " (its columns: " + NamesOf(header) + ")");
    }
    return *column;
  }
  for (const char* preferred : {"close", "adjclose", "last"}) {
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (i != time && FoldedName(header[i]) == preferred) return i;
    }
  }
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (i != time && !rows.empty() && i < rows[0].cells.size() &&
        IsNumeric(rows[0].cells[i], delimiter)) {
      return i;
    }
  }
  throw Failure("no numeric column in " + request.source + " (its columns: " + NamesOf(header) +
                "): name one with --column");
}

}  // namespace

bool IsDecimal(std::string_view text) { return ParseDecimal(text).has_value(); }

Input ReadInput(std::istream& stream, const InputRequest& request) {
  const std::string text = ReadText(stream, request.source);

  // The delimiter, from the first line that is not blank.
  const std::size_t headerStart = text.find_first_not_of(" \t\r\n");
  if (headerStart == std::string::npos) throw Failure(request.source + " is empty: no header line");
  const std::string_view firstLine =
      std::string_view(text).substr(headerStart, text.find('\n', headerStart) - headerStart);
  Input input;
  input.delimiter = request.delimiter.value_or(firstLine.find(';') != std::string_view::npos &&
                                                       firstLine.find(',') == std::string_view::npos
                                                   ? ';'
                                                   : ',');

  RowReader reader(text, input.delimiter);
  Row headerRow;
  reader.Next(headerRow, 0, nullptr);
  CheckNoNul(headerRow, nullptr);
  const std::vector<std::string> header = headerRow.cells;

  std::vector<Row> rows;
  for (Row row; reader.Next(row, static_cast<int64_t>(rows.size()) + 1, &header);) {
    CheckNoNul(row, &header);
    if (row.cells.size() > header.size()) {
      throw Failure("row " + std::to_string(row.number) + " (line " + std::to_string(row.line) +
                    ") has " + Count(static_cast<int64_t>(row.cells.size()), "cell") +
                    ", the header " + Count(static_cast<int64_t>(header.size()), "name") +
                    ": its cell " + Quoted(row.cells[header.size()]) + " has no column");
    }
    rows.push_back(std::move(row));
    if (rows.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
      throw Failure(request.source + " has more rows than a series can hold (2147483647)");
    }
  }

  const std::optional<std::size_t> time = TimeColumn(request, header, rows, input.delimiter);
  const std::size_t column = ValueColumn(request, header, rows, time, input.delimiter);
  if (column == time) {
    throw Failure("column " + Quoted(header[column]) +
                  " is the time column: filter another, or give --time \"\"");
  }
  input.name = header[column];
  if (time) input.timeName = header[*time];

  // The values, and the times checked to run one way.
  input.values.reserve(rows.size());
  std::optional<TimeKey> previous;
  int direction = 0;  // 1 forward, -1 backward, as the first two times run
  for (const Row& row : rows) {
    const std::string& cell = column < row.cells.size() ? row.cells[column] : std::string();
    float value = 0;
    const Reading reading = ReadValue(cell, input.delimiter, value);
    const auto where = [&] { return Where(row, column, &header); };
    if (cell.empty() && request.missingAsNaN) {
      value = std::numeric_limits<float>::quiet_NaN();
      ++input.missing;
    } else if (cell.empty()) {
      throw Failure(
          where() +
          ": the cell is empty (--nan skip steps over gaps, --nan propagate lets them in)");
    } else if (reading == Reading::kNotNumber) {
      throw Failure(where() + ": " + Quoted(cell) +
                    " is not a number (digits with an optional sign, decimal point and exponent)");
    } else if (reading == Reading::kInfinite) {
      throw Failure(where() + ": " + Quoted(cell) + " is not finite");
    } else if (reading == Reading::kTooLarge) {
      throw Failure(where() + ": " + Quoted(cell) +
                    " is too large for a float (at most about 3.4028235e38 in size)");
    }
    input.values.push_back(value);
    if (!time) continue;

    const std::string& stamp = *time < row.cells.size() ? row.cells[*time] : std::string();
    const auto at = [&] { return Where(row, *time, &header); };
    TimeKey key;
    const DateReading date = ReadTime(stamp, input.delimiter, request.dateFormat, key);
    if (date == DateReading::kAmbiguous) {
      const char s = stamp[stamp.find_first_not_of("0123456789")];
      throw Failure(at() + ": " + Quoted(stamp) + " may be day or month first: --date-format DD" +
                    s + "MM" + s + "YYYY or MM" + s + "DD" + s + "YYYY says which");
    }
    if (date == DateReading::kNotDate) {
      const std::string forms =
          request.dateFormat ? request.dateFormat->text : "YYYY-MM-DD or DD.MM.YYYY";
      throw Failure(at() + ": " + Quoted(stamp) + " is neither a number nor a date (" + forms +
                    ", with HH:MM:SS or not); --time \"\" filters the rows in the file's order");
    }
    if (previous) {
      if (previous->isDate != key.isDate) {
        throw Failure(at() + ": " + Quoted(stamp) +
                      " is not of the kind of time of the rows before it");
      }
      const int order = Compare(*previous, key);
      if (order == 0) {
        throw Failure(at() + ": the time " + Quoted(stamp) +
                      " repeats the row before's: each row must have a time of its own");
      }
      const int step = order < 0 ? 1 : -1;
      if (direction == 0) direction = step;
      if (step != direction) {
        throw Failure(at() + ": the time " + Quoted(stamp) + " is out of order after " +
                      Quoted(input.times.back()) +
                      ": the times must run one way; sort the file by time");
      }
      if (direction < 0 && !request.reverse) {
        throw Failure(at() + ": the time " + Quoted(stamp) + " comes before the row before's (" +
                      Quoted(input.times.back()) +
                      "): the rows run backwards in time; --reverse reads them in time order");
      }
    }
    previous = key;
    input.times.push_back(stamp);
  }
  if (direction > 0 && request.reverse) {
    throw Failure("the times in column " + Quoted(input.timeName) + " of " + request.source +
                  " already run forward: leave out --reverse");
  }
  if (request.reverse) {
    std::reverse(input.values.begin(), input.values.end());
    std::reverse(input.times.begin(), input.times.end());
  }
  return input;
}

}  // namespace seriesfilters_cli
