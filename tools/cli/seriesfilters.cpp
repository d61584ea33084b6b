// seriesfilters: the command-line tool. Reads one column of a CSV file, runs filters of the library
// over it, and writes the time column, the column and one column per filter, as an aligned table
// or as CSV. The filters, their parameters and their typical values come from the catalogue.
#include "seriesfilters.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "catalogue.h"
#include "csv_input.h"
#include "seriesfilters_analysis.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace seriesfilters_cli {
namespace {

using seriesfilters::catalogue::Filter;
using seriesfilters::catalogue::FilterOf;
using seriesfilters::catalogue::kFilters;
using seriesfilters::catalogue::kListingOrder;
using seriesfilters::catalogue::Parameter;
using seriesfilters::catalogue::ParameterKind;

// Prefixes the warnings and errors written to standard error, so that a message still names its
// source when the tool runs inside a script or a pipeline.
constexpr const char* kProgram = "seriesfilters";

// ---- The filters ----

// Calls export `ordinal` with parameters[k] as its k-th parameter, converted to its type; with
// `skipGaps`, the companion library's form that takes NaN elements as gaps.
void CallExport(int32_t ordinal, const std::vector<double>& parameters, bool skipGaps,
                const float* input, int32_t count, float* output) {
  // Each case takes its parameters by position, without checking how many there are, so
  // `parameters` must hold one value for each parameter of the export, in the catalogue's order;
  // ParseFilter builds it that way. An ordinal with no case would leave `output` untouched.
  switch (ordinal) {
#define SERIESFILTERS_PARAMETER(Type, name) static_cast<Type>(next())
// The braces evaluate the parameters from left to right, so next() takes them in order.
#define SERIESFILTERS_CALL_CASE(number, Name, ...)                           \
  case number: {                                                             \
    std::size_t k = 0;                                                       \
    const auto next = [&] { return parameters[k++]; };                       \
    const std::tuple arguments{                                              \
        SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_PARAMETER, __VA_ARGS__)}; \
    std::apply(                                                              \
        [&](auto... values) {                                                \
          if (skipGaps) {                                                    \
            Name##SkipNaN(input, values..., count, output);                  \
          } else {                                                           \
            Name(input, values..., count, output);                           \
          }                                                                  \
        },                                                                   \
        arguments);                                                          \
    return;                                                                  \
  }
    // Expands to one case for each export the list names, each with a typed call, so a filter
    // added to that list needs no edit here.
    SERIESFILTERS_EXPORTS(SERIESFILTERS_CALL_CASE)
#undef SERIESFILTERS_CALL_CASE
#undef SERIESFILTERS_PARAMETER
  }
}

// A name as the command line may give it: lower case, without '-' or '_'.
std::string Folded(std::string_view name) {
  // Just the ASCII letters are lowered, by arithmetic and not through the locale, so the match is
  // the same on every machine: "Super-Smoother" and "super_smoother" both become "supersmoother".
  std::string folded;
  for (const char c : name) {
    if (c == '-' || c == '_') continue;
    folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return folded;
}

// The shortest text that reads back as the same float: 0.8, not 0.800000012.
std::string Shortest(double value) {
  char text[32];
  // Whole numbers are written out because %g would turn to an exponent: 100 at one digit is
  // "1e+02", which reads back as 100 and would end the loop below. An infinity fails the size test
  // and goes on to that loop.
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  }
  // Tries more digits until the text reads back as the same float. The float nearest 0.8, held as
  // a double, is about 0.800000012; one digit gives "0.8", strtof returns that same float, and the
  // loop stops. The comparison is in float, since in double 0.8 would not match and the long form
  // would come out.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtof(text, nullptr) == static_cast<float>(value)) break;
  }
  return text;
}

// A filter to run: an entry of the catalogue and its parameters.
struct FilterCall {
  // Points at an entry of the catalogue's table, which owns it.
  const Filter* filter;
  // One value for each parameter of `filter`, in the catalogue's order, with the typical values
  // already filled in; both Name and CallExport rely on that.
  std::vector<double> parameters;

  // "BandPass(48,10)": the column's name.
  std::string Name() const {
    std::string name = std::string(filter->name) + "(";
    for (std::size_t k = 0; k < parameters.size(); ++k) {
      if (k > 0) name += ',';
      name += Shortest(parameters[k]);
    }
    return name + ")";
  }
};

// Searches the catalogue from its start with both names folded, so that case, '-' and '_' don't
// count. Returns null when nothing matches, which ParseFilter turns into a usage error.
const Filter* FilterNamed(std::string_view name) {
  for (const Filter& filter : kFilters) {
    if (Folded(filter.name) == Folded(name)) return &filter;
  }
  return nullptr;
}

// A range as messages give it: "from 1 to 2147483647", "from 0 up", "from 0 to 1".
std::string RangeText(double lowest, double highest) {
  // An end at infinity is left out of the text, since it is no limit the user could run into.
  if (std::isinf(highest)) return "from " + Shortest(lowest) + " up";
  if (std::isinf(lowest)) return "up to " + Shortest(highest);
  return "from " + Shortest(lowest) + " to " + Shortest(highest);
}

// A parameter from its text: refused outside its domain (and outside int32 for a period, or not
// finite once rounded to float for a factor); outside the sensible range, a warning.
double ParseParameter(const Filter& filter, const Parameter& parameter, const std::string& text) {
  const std::string what = std::string(filter.name) + "'s " + parameter.name;
  double value;
  if (parameter.kind == ParameterKind::kPeriod) {
    // Narrowing the domain to int32 here keeps CallExport's later cast of the period in range,
    // even where the catalogue sets no upper limit. A double holds both int32 limits exactly.
    const double lowest = std::max(parameter.domainLowest, double{INT32_MIN});
    const double highest = std::min(parameter.domainHighest, double{INT32_MAX});
    // strtoll sets errno on overflow but doesn't clear it on success, so a value left by an
    // earlier call would be taken for an overflow.
    errno = 0;
    // IsDecimal also accepts "48.5" and "1e3", and strtoll would stop at the point or the 'e' and
    // quietly return 48 or 1. Refusing those characters leaves a sign and digits.
    const bool whole = IsDecimal(text) && text.find_first_of(".eE") == std::string::npos;
    const long long period = whole ? std::strtoll(text.c_str(), nullptr, 10) : 0;
    if (!whole || errno == ERANGE || period < lowest || period > highest) {
      throw UsageError(what + " is a whole number " + RangeText(lowest, highest) + ", not '" +
                       text + "'");
    }
    value = static_cast<double>(period);
  } else {
    // Rounded to float straight from the text, as the export takes it.
    const float factor = IsDecimal(text) ? std::strtof(text.c_str(), nullptr) : NAN;
    // One test catches two failures: text that isn't a number was made NAN above, and a number too
    // large, such as 1e39, comes back from strtof as infinity. The message tells them apart by
    // asking IsDecimal again.
    if (!std::isfinite(factor)) {
      throw UsageError(what + " is a finite number, not '" + text + "'" +
                       (IsDecimal(text) ? " (too large for a float)" : ""));
    }
    if (factor < parameter.domainLowest || factor > parameter.domainHighest) {
      throw UsageError(what + " is a number " +
                       RangeText(parameter.domainLowest, parameter.domainHighest) + ", not '" +
                       text + "'");
    }
    value = factor;
  }
  // A value that gets this far is one the filter takes, so it is kept and the run goes on. The
  // warning goes to standard error, which keeps it out of a table or CSV written to standard
  // output.
  if (value < parameter.lowest || value > parameter.highest) {
    std::fprintf(stderr,
                 "%s: warning: %s %s is outside its sensible range (%s); running it anyway\n",
                 kProgram, what.c_str(), text.c_str(),
                 RangeText(parameter.lowest, parameter.highest).c_str());
  }
  return value;
}

// "band-pass:48,10", "SuperSmoother", "laguerre_filter:0.5": parameters left out take their
// typical values.
FilterCall ParseFilter(const std::string& text) {
  // Without a colon `colon` is npos, and substr then takes the whole text as the name.
  const std::size_t colon = text.find(':');
  const std::string name = text.substr(0, colon);
  const Filter* filter = FilterNamed(name);
  if (filter == nullptr) throw UsageError("no filter named '" + name + "' (see --list)");
  FilterCall call{filter, {}};
  std::vector<std::string> given;
  if (colon != std::string::npos) {
    std::stringstream values(text.substr(colon + 1));
    std::string value;
    while (std::getline(values, value, ',')) given.push_back(value);
    // getline yields nothing after a final comma, and nothing at all for "band-pass:". The empty
    // entry added here stands for the value left blank, so that "band-pass:48," is refused and
    // doesn't pass for "band-pass:48".
    if (given.empty() || text.back() == ',') given.emplace_back();
  }
  // Checked before the values are parsed, so surplus ones are reported as a wrong count and not as
  // bad numbers.
  if (given.size() > static_cast<std::size_t>(filter->parameterCount)) {
    throw UsageError(std::string(filter->name) + " takes " +
                     Count(filter->parameterCount, "parameter") + ", not " +
                     std::to_string(given.size()));
  }
  // Values match parameters by position, so just the last ones can be left out: "band-pass:48"
  // sets the first and takes the typical value for the second. Typical values skip ParseParameter
  // and so can't cause a warning.
  for (int32_t k = 0; k < filter->parameterCount; ++k) {
    const Parameter& parameter = filter->parameters[k];
    call.parameters.push_back(static_cast<std::size_t>(k) < given.size()
                                  ? ParseParameter(*filter, parameter, given[k])
                                  : parameter.typical);
  }
  return call;
}

// ---- Options ----

enum class Format { kTable, kCsv };

// What an empty or NaN cell does: an error (empty cells; the default), a gap the filters skip, or a
// NaN that enters the filters, as the exports define.
enum class Gaps { kRefused, kSkipped, kPropagated };

// What the command line asks for, as ParseOptions leaves it for Run. `request` is complete except
// for its `source`, which Run fills in. `gaps` and `request.missingAsNaN` must agree: the first
// picks the form of the exports to call, the second lets empty cells through the reader.
struct Options {
  std::optional<std::string> input;  // "-": standard input
  InputRequest request;
  std::vector<FilterCall> filters;
  Format format = Format::kTable;
  Gaps gaps = Gaps::kRefused;
  std::optional<int64_t> rows;  // the last rows only
  std::optional<std::string> output;
};

// Adds `text` to `out` in lines of at most 79 characters, each after `indent` spaces.
void AppendWrapped(std::string& out, const std::string& text, std::size_t indent) {
  // Splitting on white space means that line breaks and repeated blanks in `text` have no effect
  // on the layout.
  std::istringstream words(text);
  std::string word;
  std::size_t column = indent;
  bool first = true;
  while (words >> word) {
    // `column` counts the characters already on the line, and the 1 is the blank before the word:
    // at column 70 a word of 8 letters ends at 79 and stays, one of 9 moves to the next line. The
    // first word is never moved, because the caller has already brought `out` to the indent. A
    // word longer than a line is not cut.
    if (!first && column + 1 + word.size() > 79) {
      out += '\n';
      out.append(indent, ' ');
      column = indent;
    } else if (!first) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    first = false;
  }
  out += '\n';
}

// Writes the option in a two-space margin and its text from column 22 on. "--nan P" takes 9
// characters with its margin and is padded to 22; an option too long for that is followed by one
// space, and the further lines of its text still start at column 22.
void AppendOption(std::string& out, const std::string& option, const std::string& text) {
  constexpr std::size_t kTextColumn = 22;
  std::string line = "  " + option;
  line.resize(std::max(kTextColumn, line.size() + 1), ' ');
  out += line;
  AppendWrapped(out, text, kTextColumn);
}

// Builds the --help text, wrapped as it is built, so wording can change without breaking lines by
// hand. The options, defaults and accepted values given here are set in ParseOptions and in the
// reader, and must be changed together with them.
std::string Usage() {
  std::string usage = "usage: seriesfilters [options] FILE [FILTER ...]\n\n";
  AppendWrapped(usage,
                "Filters one column of a CSV file (FILE, or - for standard input) and writes the "
                "time column, the column and one column per filter, as an aligned table or as "
                "CSV.",
                0);
  usage += '\n';
  AppendWrapped(usage,
                "FILTER is a filter's name (see --list) in any case, with or without '-' and '_' "
                "(super-smoother, SuperSmoother), optionally followed by ':' and its parameters "
                "in order, separated by commas (band-pass:48,10); parameters left out take their "
                "typical values. Without FILTER, every filter runs with its typical parameters. "
                "A parameter outside the range its filter takes (see --list) is refused; one "
                "outside its sensible range runs, with a warning.",
                0);
  usage += "\noptions:\n";
  AppendOption(usage, "--column NAME",
               "the column to filter, matched without regard to case (default: the column named "
               "Close, else Adj Close, else Last, in any case; else the first numeric column "
               "other than the time column)");
  AppendOption(usage, "--time NAME",
               "the column that gives each row's time, copied to the output (default: the first "
               "column named date, time, datetime, timestamp or t, in any case, else the first "
               "whose first cell is a date; \"\" for none). Its cells are numbers or dates, each "
               "after the one before: YYYY-MM-DD (or with '/' or '.'), DD.MM.YYYY, or the form "
               "--date-format gives, with a time of day (HH:MM, HH:MM:SS) or not.");
  AppendOption(usage, "--date-format F",
               "the form of the dates whose year comes last: DD/MM/YYYY, MM/DD/YYYY, DD-MM-YYYY, "
               "MM-DD-YYYY or DD.MM.YYYY (or year first, YYYY-MM-DD). Without it, a date such as "
               "02/01/2024, which may be day or month first, is refused.");
  AppendOption(usage, "--reverse",
               "the rows run backwards in time (newest first): read them in reverse, so that "
               "the filters and the output run forward in time");
  AppendOption(usage, "--delimiter C",
               "the character between cells (default: ';' when the header line has one and no "
               "',', else ','); with ';', a decimal comma reads as a point");
  AppendOption(usage, "--nan P",
               "what an empty cell (or one that reads nan) is: skip, a gap the filters step over "
               "(its output cells are empty, and every later value is the filter's on the rows "
               "without gaps), or propagate, a NaN that enters the filters as the library's "
               "exports define (every later value is NaN). Without --nan, an empty cell is an "
               "error.");
  AppendOption(usage, "--format F",
               "table (aligned columns, '-' where a filter writes nothing; the default) or csv "
               "(nine significant digits, empty where a filter writes nothing)");
  AppendOption(usage, "--rows N", "write only the last N rows");
  AppendOption(usage, "--output FILE", "write to FILE instead of standard output");
  AppendOption(usage, "--list", "list the filters, their parameters and typical values");
  AppendOption(usage, "--version", "print the library's version");
  AppendOption(usage, "--help", "show this text");
  usage += '\n';
  AppendWrapped(usage,
                "FILE is CSV text in UTF-8 or UTF-16 (with its byte-order mark), with a header "
                "line; a row may have fewer cells than the header, not more. A value is a "
                "decimal number, written whole (an optional sign, digits with an optional point, "
                "an optional exponent), that is finite once rounded to float (at most about "
                "3.4028235e38 in size).",
                0);
  usage += '\n';
  AppendWrapped(usage,
                "Exit status: 0, or 1 for bad data (a cell that is not a number, an empty cell, "
                "a quote left open, a row with more cells than the header, times out of order, a "
                "missing column), 2 for a bad command line.",
                0);
  return usage;
}

// Builds the --list text. Each filter starts with a line in the form the command line takes,
// name:first,second, with parameter names where the values go; its summary and one entry per
// parameter follow.
std::string Listing() {
  std::string text;
  for (const int32_t ordinal : kListingOrder) {
    const Filter& filter = FilterOf(ordinal);
    std::string call = filter.commandName;
    for (int32_t k = 0; k < filter.parameterCount; ++k) {
      call += k == 0 ? ':' : ',';
      call += filter.parameters[k].name;
    }
    text += call + "\n";
    text += "    ";
    AppendWrapped(text, filter.summary, 4);
    for (int32_t k = 0; k < filter.parameterCount; ++k) {
      const Parameter& parameter = filter.parameters[k];
      std::string range = RangeText(parameter.domainLowest, parameter.domainHighest);
      // The sensible range is added just where it differs from the domain, so the same limits
      // aren't printed twice.
      if (parameter.lowest != parameter.domainLowest ||
          parameter.highest != parameter.domainHighest) {
        range += "; sensible " + RangeText(parameter.lowest, parameter.highest);
      }
      AppendOption(text, "  " + std::string(parameter.name) + " = " + Shortest(parameter.typical),
                   std::string(parameter.summary) + " Taken " + range + ".");
    }
  }
  return text;
}

// Reads the arguments from left to right in one pass, so options may stand before, between or
// after the file and the filters, and a repeated option keeps its last value. --help, --list and
// --version end the process on the spot: a mistake before them is still reported, anything after
// them is not looked at. Throws UsageError for a command line it can't accept.
Options ParseOptions(int argc, char** argv) {
  Options options;
  // Takes `i` by reference and moves it on, so that the loop doesn't read the value again as an
  // argument. The next argument is taken whatever it looks like, which lets --time accept an empty
  // string and a value begin with '-'.
  const auto valueOf = [&](int& i, const std::string& option) {
    if (i + 1 >= argc) throw UsageError(option + " needs a value");
    return std::string(argv[++i]);
  };
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::fputs(Usage().c_str(), stdout);
      std::exit(EXIT_SUCCESS);
    } else if (argument == "--list") {
      std::fputs(Listing().c_str(), stdout);
      std::exit(EXIT_SUCCESS);
    } else if (argument == "--version") {
      std::printf("seriesfilters %s\n", SERIESFILTERS_VERSION_STRING);
      std::exit(EXIT_SUCCESS);
    } else if (argument == "--column") {
      options.request.column = valueOf(i, argument);
    } else if (argument == "--time") {
      options.request.time = valueOf(i, argument);
    } else if (argument == "--date-format") {
      const std::string value = valueOf(i, argument);
      options.request.dateFormat = ParseDateFormat(value);
      if (!options.request.dateFormat) {
        throw UsageError(
            "--date-format is DD/MM/YYYY, MM/DD/YYYY, DD-MM-YYYY, MM-DD-YYYY, "
            "DD.MM.YYYY or YYYY-MM-DD, not '" +
            value + "'");
      }
    } else if (argument == "--reverse") {
      options.request.reverse = true;
    } else if (argument == "--delimiter") {
      const std::string value = valueOf(i, argument);
      // The size is in bytes, so a character that UTF-8 writes in several is refused. The quote is
      // refused because it already opens and closes quoted cells.
      if (value.size() != 1 || value == "\"") {
        throw UsageError("--delimiter takes one character, such as ',' or ';', not '" + value +
                         "'");
      }
      options.request.delimiter = value[0];
    } else if (argument == "--nan") {
      const std::string value = valueOf(i, argument);
      if (value == "skip") {
        options.gaps = Gaps::kSkipped;
      } else if (value == "propagate") {
        options.gaps = Gaps::kPropagated;
      } else {
        throw UsageError("--nan is skip or propagate, not '" + value + "'");
      }
      // Set for both choices: the reader hands over empty cells as NaN either way, and the two
      // differ in how the filters then treat them.
      options.request.missingAsNaN = true;
    } else if (argument == "--format") {
      const std::string value = valueOf(i, argument);
      if (value == "table") {
        options.format = Format::kTable;
      } else if (value == "csv") {
        options.format = Format::kCsv;
      } else {
        throw UsageError("--format is table or csv, not '" + value + "'");
      }
    } else if (argument == "--rows") {
      const std::string value = valueOf(i, argument);
      char* end = nullptr;
      errno = 0;
      const long long rows = std::strtoll(value.c_str(), &end, 10);
      // Empty text needs its own test, because strtoll then stops at the terminating zero just as
      // it does after a good number. Text such as "12x" leaves `end` at the 'x'.
      if (value.empty() || *end != '\0' || errno == ERANGE || rows < 0) {
        throw UsageError("--rows takes a whole number from 0 up, not '" + value + "'");
      }
      options.rows = rows;
    } else if (argument == "--output") {
      options.output = valueOf(i, argument);
    } else if (argument.size() > 1 && argument[0] == '-' && argument != "-") {
      throw UsageError("unknown option '" + argument + "' (see --help)");
    } else if (!options.input) {
      // The first argument that isn't an option is the input, and those after it are filters, so a
      // filter given before the file would be taken as the file's name.
      options.input = argument;
    } else {
      options.filters.push_back(ParseFilter(argument));
    }
  }
  // Run dereferences `input` without a test and relies on this one.
  if (!options.input) throw UsageError("no input file (see --help)");
  if (options.filters.empty()) {
    for (const int32_t ordinal : kListingOrder) {
      // Passing the bare name through ParseFilter fills in the typical values, just as if the user
      // had typed it.
      options.filters.push_back(ParseFilter(FilterOf(ordinal).name));
    }
  }
  return options;
}

// ---- Running the filters ----

// Output cells start as this signalling NaN; one that still holds it was not written.
constexpr uint32_t kUnwrittenBits = 0x7FA5A5A5u;

// Compares bits because a NaN is unequal to everything, itself included. A NaN that a filter
// computes has other bits, so it still counts as written.
bool IsUnwritten(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits == kUnwrittenBits;
}

// One filter's output. `values` has an element for each input row, at the same index, and the
// writers depend on that.
struct Column {
  std::string name;
  std::vector<float> values;
};

// Runs each filter over the same unchanged input, so filters don't feed one another, and returns
// the columns in the order of the command line. A filter may appear more than once with different
// parameters.
std::vector<Column> RunFilters(const std::vector<FilterCall>& filters,
                               const std::vector<float>& input, bool skipGaps) {
  float unwritten;
  std::memcpy(&unwritten, &kUnwrittenBits, sizeof unwritten);
  std::vector<Column> columns;
  for (const FilterCall& call : filters) {
    // The whole column is marked as unwritten before the call, so whatever the filter leaves alone
    // can be told from its results afterwards.
    Column column{call.Name(), std::vector<float>(input.size(), unwritten)};
    CallExport(call.filter->ordinal, call.parameters, skipGaps, input.data(),
               static_cast<int32_t>(input.size()), column.values.data());
    columns.push_back(std::move(column));
  }
  return columns;
}

// ---- CSV output ----

std::string CsvCell(const std::string& text, char delimiter) {
  // A cell is quoted just when its content would break the row. The column name BandPass(48,10)
  // gets quotes when ',' separates the cells and none when ';' does.
  if (text.find_first_of(std::string("\"\n") + delimiter) == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// Nine significant digits are enough for any float to read back as the same value. The test for
// unwritten cells has to come before isnan, since their marker is itself a NaN and would be
// printed as "nan".
std::string CsvNumber(float value, char delimiter) {
  if (IsUnwritten(value)) return "";
  if (std::isnan(value)) return "nan";
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  std::string number = text;
  // Mirrors the reader, which takes a decimal comma when ';' separates the cells: 0.5 is written
  // 0,5, and the file can be read in again.
  if (delimiter == ';') std::replace(number.begin(), number.end(), '.', ',');
  return number;
}

// Writes the header and then the rows from `first` on, with the delimiter the input was read with.
// Time cells go out as the text in `input.times`. When `first` equals the number of rows, as with
// --rows 0, the header stands alone.
void WriteCsv(std::ostream& out, const Input& input, const std::vector<Column>& columns,
              std::size_t first) {
  const char d = input.delimiter;
  const bool timed = !input.timeName.empty();
  if (timed) out << CsvCell(input.timeName, d) << d;
  out << CsvCell(input.name, d);
  for (const Column& column : columns) out << d << CsvCell(column.name, d);
  out << '\n';
  for (std::size_t i = first; i < input.values.size(); ++i) {
    if (timed) out << CsvCell(input.times[i], d) << d;
    out << CsvNumber(input.values[i], d);
    for (const Column& column : columns) out << d << CsvNumber(column.values[i], d);
    out << '\n';
  }
}

// ---- The aligned table ----

// A column's cells for reading: a fixed number of decimals, chosen so that its largest value shows
// six significant digits, or exponent notation when the values are too large or small for that.
std::vector<std::string> ReadableCells(const float* values, std::size_t count) {
  double largest = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // NaN, infinite and unwritten cells are passed over, so they don't affect the format of the
    // others. With no finite value `largest` stays 0, which leads to the fixed format.
    if (std::isfinite(values[i])) largest = std::max(largest, std::fabs(double{values[i]}));
  }
  const bool exponent = largest >= 1e7 || (largest > 0 && largest < 1e-3);
  // The digits before the point decide how many follow: 1234.5 has 4, leaving 2 decimals, and
  // prints as 1234.50. Below 1 the count is fixed at 1, which gives 5 decimals and also keeps
  // log10 away from 0. At 1234567 the difference is negative and is raised to 0.
  const int integerDigits =
      largest >= 1 ? static_cast<int>(std::floor(std::log10(largest))) + 1 : 1;
  const int decimals = std::max(0, 6 - integerDigits);
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < count; ++i) {
    const float value = values[i];
    if (IsUnwritten(value)) {
      cells.emplace_back("-");
    } else if (std::isnan(value)) {
      cells.emplace_back("nan");
    } else if (std::isinf(value)) {
      cells.emplace_back(value > 0 ? "inf" : "-inf");
    } else {
      char text[48];
      // Fixed notation is used just when the largest value is below 1e7, so the text has at most a
      // few digits on each side of the point and fits the buffer. In exponent notation, 5 decimals
      // and the leading digit make the six significant digits.
      std::snprintf(text, sizeof text, exponent ? "%.*e" : "%.*f", exponent ? 5 : decimals,
                    static_cast<double>(value));
      cells.emplace_back(text);
    }
  }
  return cells;
}

// A column of the table as text. `width` must be at least the length of `top`, `name` and each
// cell, because PrintLine subtracts those lengths from it without a check.
struct ReadableColumn {
  std::string top;  // the first part of a name split over two lines, else empty
  std::string name;
  std::vector<std::string> cells;
  std::size_t width = 0;
};

// A name wider than its cells goes on two lines, split before its parameters or between two of
// its capitalised words, where the longer part is shortest: CyberneticOscillator(48,10) as
// Cybernetic / Oscillator(48,10).
ReadableColumn Readable(const std::string& name, std::vector<std::string> cells) {
  ReadableColumn column{"", name, std::move(cells)};
  for (const std::string& cell : column.cells) column.width = std::max(column.width, cell.size());
  // Names of up to 10 characters stay on one line even above narrower cells, where a split would
  // gain little.
  if (name.size() > std::max<std::size_t>(column.width, 10)) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
      const bool wordStart =
          (name[i] >= 'A' && name[i] <= 'Z' && name[i - 1] >= 'a' && name[i - 1] <= 'z') ||
          name[i] == '(';
      // Keeps the split whose longer part is shortest, and the earlier one on a tie.
      // BandPass(48,10) has 15 characters: splitting at 4 leaves a longer part of 11, at 8 one of
      // 8, so it becomes BandPass / (48,10). Zero can mean "none yet" because the search starts at
      // 1.
      if (wordStart &&
          (best == 0 || std::max(i, name.size() - i) < std::max(best, name.size() - best))) {
        best = i;
      }
    }
    // A name with no place to split stays whole, and the column widens to fit it.
    if (best != 0) {
      column.top = name.substr(0, best);
      column.name = name.substr(best);
    }
  }
  column.width = std::max({column.width, column.top.size(), column.name.size()});
  return column;
}

// One line of the table: the cell that `cellOf` picks from each column, right-aligned.
template <typename CellOf>
void PrintLine(std::ostream& out, const std::vector<ReadableColumn>& columns, CellOf cellOf) {
  std::string line;
  for (const ReadableColumn& column : columns) {
    const std::string cell = cellOf(column);
    // Comparing addresses finds the first column, which gets no gap before it; this works because
    // the loop takes the elements by reference.
    if (&column != &columns.front()) line += "  ";
    // The subtraction is unsigned, so a cell longer than `width` would wrap round to a huge count;
    // Readable sets the width to prevent that.
    line += std::string(column.width - cell.size(), ' ') + cell;
  }
  // Removes the blanks left where the last columns have an empty cell, as in the upper line of
  // names. For a line of blanks find_last_not_of returns npos, and adding 1 gives 0, so the whole
  // line is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  out << line << '\n';
}

// Turns just the rows from `first` on into text, so widths and decimals suit what is shown: a
// large value in a row left out by --rows doesn't cost the others their decimals.
void WriteTable(std::ostream& out, const Input& input, const std::vector<Column>& columns,
                std::size_t first) {
  const std::size_t shown = input.values.size() - first;
  std::vector<ReadableColumn> table;
  if (!input.timeName.empty()) {
    table.push_back(Readable(input.timeName, {input.times.begin() + first, input.times.end()}));
  }
  table.push_back(Readable(input.name, ReadableCells(input.values.data() + first, shown)));
  for (const Column& column : columns) {
    table.push_back(Readable(column.name, ReadableCells(column.values.data() + first, shown)));
  }
  const bool twoLineNames = std::any_of(table.begin(), table.end(),
                                        [](const ReadableColumn& c) { return !c.top.empty(); });
  // Printed when at least one name was split. Columns with an unsplit name are blank here, and
  // their names stand on the second line, next to the cells.
  if (twoLineNames) PrintLine(out, table, [](const ReadableColumn& c) { return c.top; });
  PrintLine(out, table, [](const ReadableColumn& c) { return c.name; });
  for (std::size_t row = 0; row < shown; ++row) {
    PrintLine(out, table, [row](const ReadableColumn& c) { return c.cells[row]; });
  }
}

// ---- The run ----

void Run(const Options& options) {
  // A copy, because `options` is const and the reader's messages need the name of the source
  // filled in.
  InputRequest request = options.request;
  const bool fromStandardInput = *options.input == "-";
  request.source = fromStandardInput ? "standard input" : "'" + *options.input + "'";
  std::ifstream file;
  if (!fromStandardInput) {
    // Binary mode hands the reader the file's bytes unchanged, which UTF-16 text depends on.
    file.open(*options.input, std::ios::binary);
    if (!file) throw Failure("cannot open '" + *options.input + "': " + std::strerror(errno));
  }
#ifdef _WIN32
  // Standard input as its bytes, as a file is read: text mode would end it at a ^Z byte and
  // mangle UTF-16.
  if (fromStandardInput) _setmode(_fileno(stdin), _O_BINARY);
#endif
  const Input input = ReadInput(fromStandardInput ? std::cin : file, request);

  // The filters run over all rows, before --rows is applied, because a filter's output can depend
  // on earlier rows; cutting the input first could change the values shown.
  const std::vector<Column> columns =
      RunFilters(options.filters, input.values, options.gaps == Gaps::kSkipped);
  const std::size_t count = input.values.size();
  // With 100 rows, --rows 10 starts at row 90. Asking for as many rows as there are, or more,
  // starts at 0, as does leaving the option out; the comparison also keeps the subtraction from
  // going below zero.
  const std::size_t first =
      options.rows && static_cast<std::size_t>(*options.rows) < count ? count - *options.rows : 0;

  // The output file is opened after reading and filtering have succeeded, because opening it
  // empties it: bad data in the input leaves an earlier result in place.
  std::ofstream written;
  if (options.output) {
    written.open(*options.output, std::ios::binary);
    if (!written) {
      throw Failure("cannot create '" + *options.output + "': " + std::strerror(errno));
    }
  }
  std::ostream& out = options.output ? written : std::cout;
  if (options.format == Format::kCsv) {
    WriteCsv(out, input, columns, first);
  } else {
    WriteTable(out, input, columns, first);
  }
  // Text may still sit in the stream's buffer, so a full disk might not show until it is flushed.
  // Without this the failure would come when the stream is destroyed, too late to report, and the
  // exit status would be 0.
  out.flush();
  if (!out) {
    throw Failure("cannot write " +
                  (options.output ? "'" + *options.output + "'" : std::string("the output")));
  }
}

}  // namespace
}  // namespace seriesfilters_cli

// Turns the command line into Options, hands them to Run, and makes every failure reported by
// exception one line on standard error and an exit status. Run reads the input, filters it and
// writes the result, in that order, so an error in the arguments is found before any data is read.
int main(int argc, char** argv) {
  using namespace seriesfilters_cli;
  try {
    Run(ParseOptions(argc, argv));
    return EXIT_SUCCESS;
  } catch (const Failure& failure) {
    // This handler has to come before the one for std::exception, from which Failure derives, or
    // its exit status would be lost. It also catches UsageError, whose status is 2.
    std::fprintf(stderr, "%s: %s\n", kProgram, failure.what());
    return failure.exitStatus;
  } catch (const std::exception& error) {
    // Catches what the standard library throws, such as running out of memory, and ends with
    // status 1.
    std::fprintf(stderr, "%s: %s\n", kProgram, error.what());
    return EXIT_FAILURE;
  }
}
