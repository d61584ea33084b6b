// seriesfilters-demo: a host that loads the library at run time, binds every export by name and
// runs it over one column of a CSV file. It prints the parameters and the last rows of the
// results; --output writes the whole table as CSV. Filters, parameters and options all come from
// the export list, so that a new export needs no change here unless it takes a new parameter.
#include "seriesfilters.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "export_list.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {

constexpr const char* kProgram = "seriesfilters-demo";
constexpr float kNoLimit = std::numeric_limits<float>::infinity();

// A failure to report on one line of standard error, with the exit status to end with.
struct Failure : std::runtime_error {
  Failure(const std::string& message, int status = 1)
      : std::runtime_error(message), exitStatus(status) {}
  int exitStatus;
};

struct UsageError : Failure {
  explicit UsageError(const std::string& message) : Failure(message, 2) {}
};

// ---- The exports' parameters ----

// Every parameter name in the export list, with its default and what it is; an export that takes
// a parameter missing here does not compile. A period (int32_t) is a whole number from 1 up. A
// factor (float) is finite; one outside [lowest, highest] is passed on with a warning, since it
// can make the filters' output grow without bound or turn NaN.
#define DEMO_PARAMETERS(PERIOD, FACTOR)                        \
  PERIOD(period, 20, "period")                                 \
  PERIOD(hpPeriod, 48, "high-pass period")                     \
  PERIOD(lpPeriod, 10, "smoothing period")                     \
  FACTOR(gamma, 0.8f, 0.0f, 1.0f, "[0, 1)", "feedback factor") \
  PERIOD(minPeriod, 10, "shortest period")                     \
  FACTOR(beta, 0.5f, 0.0f, kNoLimit, "0 or more", "weight of the smoothed change")

#define DEMO_PERIOD_MEMBER(name, value, about) int32_t name = value;
#define DEMO_FACTOR_MEMBER(name, value, lowest, highest, sensible, about) float name = value;
struct Parameters {
  DEMO_PARAMETERS(DEMO_PERIOD_MEMBER, DEMO_FACTOR_MEMBER)
};

struct Setting {
  const char* name;
  const char* about;
  int32_t Parameters::*period;  // one of these two is set
  float Parameters::*factor;
  float lowest;  // factors: the sensible range, [lowest, highest]
  float highest;
  const char* sensible;  // factors: that range as --help shows it
};

#define DEMO_PERIOD_SETTING(name, value, about) \
  Setting{#name, about, &Parameters::name, nullptr, 0, 0, nullptr},
#define DEMO_FACTOR_SETTING(name, value, lowest, highest, sensible, about) \
  Setting{#name, about, nullptr, &Parameters::name, lowest, highest, sensible},
const Setting kSettings[] = {DEMO_PARAMETERS(DEMO_PERIOD_SETTING, DEMO_FACTOR_SETTING)};

// ---- The exports ----

using Call = void (*)(void* symbol, const Parameters&, const float* input, int32_t count,
                      float* output);

struct Filter {
  const char* name;
  std::vector<std::string_view> parameters;  // in the order of the argument list
  Call call;  // calls the export's bound symbol with those parameters
};

#define DEMO_NAME(Type, name) #name
#define DEMO_ARGUMENT(Type, name) parameters.name
#define DEMO_FILTER(ordinal, Name, ...)                                                         \
  Filter{#Name,                                                                                 \
         {SERIESFILTERS_EACH_PARAMETER(DEMO_NAME, __VA_ARGS__)},                                \
         [](void* symbol, const Parameters& parameters, const float* input, int32_t count,      \
            float* output) {                                                                    \
           reinterpret_cast<Name##Fn>(symbol)(                                                  \
               input, SERIESFILTERS_EACH_PARAMETER(DEMO_ARGUMENT, __VA_ARGS__), count, output); \
         }},
const Filter kFilters[] = {SERIESFILTERS_EXPORTS(DEMO_FILTER)};

// A parameter of the same name as a member of Parameters but of another type would be converted
// silently in the call above.
constexpr bool AllOf(std::initializer_list<bool> checks) {
  for (const bool check : checks) {
    if (!check) return false;
  }
  return true;
}
#define DEMO_SAME_TYPE(Type, name) std::is_same_v<decltype(Parameters::name), Type>
#define DEMO_CHECK_TYPES(ordinal, Name, ...)                                        \
  static_assert(AllOf({SERIESFILTERS_EACH_PARAMETER(DEMO_SAME_TYPE, __VA_ARGS__)}), \
                #Name " takes a parameter whose type differs from the member of that name");
SERIESFILTERS_EXPORTS(DEMO_CHECK_TYPES)

// The filters that take a parameter, for --help and warnings: "A, B and C".
std::string UsersOf(std::string_view parameter) {
  std::vector<std::string> users;
  for (const Filter& filter : kFilters) {
    const auto& names = filter.parameters;
    if (std::find(names.begin(), names.end(), parameter) != names.end()) {
      users.push_back(filter.name);
    }
  }
  std::string text;
  for (std::size_t i = 0; i < users.size(); ++i) {
    if (i > 0) text += i + 1 == users.size() ? " and " : ", ";
    text += users[i];
  }
  return text;
}

// hpPeriod: --hp-period.
std::string OptionFor(std::string_view parameter) {
  std::string option = "--";
  for (const char c : parameter) {
    if (c >= 'A' && c <= 'Z') {
      option += '-';
      option += static_cast<char>(c - 'A' + 'a');
    } else {
      option += c;
    }
  }
  return option;
}

// The shortest text that reads back as the same float: 0.8, not 0.800000012.
std::string Shortest(float value) {
  char text[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
}

std::string Shown(const Setting& setting, const Parameters& parameters) {
  if (setting.period != nullptr) return std::to_string(parameters.*setting.period);
  return Shortest(parameters.*setting.factor);
}

const Setting& SettingFor(std::string_view parameter) {
  for (const Setting& setting : kSettings) {
    if (parameter == setting.name) return setting;
  }
  throw std::logic_error("no setting for parameter " + std::string(parameter));
}

// "BandPass(hpPeriod=48, lpPeriod=10)"
std::string CallShown(const Filter& filter, const Parameters& parameters) {
  std::string text = std::string(filter.name) + "(";
  for (std::size_t i = 0; i < filter.parameters.size(); ++i) {
    const Setting& setting = SettingFor(filter.parameters[i]);
    text += (i > 0 ? ", " : "") + std::string(setting.name) + "=" + Shown(setting, parameters);
  }
  return text + ")";
}

// ---- Options ----

struct Options {
  std::string input = SERIESFILTERS_DEMO_DATA;
  std::string column = "DAX";
  std::optional<std::string> time;    // unset: found from the header
  std::optional<std::string> output;  // unset: none; "-": standard output
  std::string library;
  int32_t rows = 10;
  Parameters parameters;
};

// Adds `text` to `out` in lines of at most 79 characters, each after `indent` spaces.
void AppendWrapped(std::string& out, const std::string& text, std::size_t indent) {
  std::istringstream words(text);
  std::string word;
  std::size_t column = indent;
  bool first = true;
  while (words >> word) {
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

void AppendOption(std::string& out, const std::string& option, const std::string& text) {
  constexpr std::size_t kTextColumn = 21;
  std::string line = "  " + option;
  line.resize(std::max(kTextColumn, line.size() + 1), ' ');
  out += line;
  AppendWrapped(out, text, kTextColumn);
}

std::string Usage() {
  const Parameters defaults;
  std::string usage =
      "usage: seriesfilters-demo [options]\n"
      "Runs every filter of the seriesfilters library over one column of a CSV file, and\n"
      "prints the parameters of each filter and the last rows of the results. --output\n"
      "writes the whole table as CSV: the time column, if there is one, the input column,\n"
      "then one column per filter. Cells a filter leaves unwritten are empty in the CSV\n"
      "table and '-' in the printed rows; NaN elements read nan.\n"
      "\n";
  AppendOption(usage, "--input FILE",
               "CSV file with a header line (default: the bundled sample data)");
  AppendOption(usage, "--column NAME", "column to filter (default: DAX)");
  AppendOption(usage, "--time NAME",
               "column that gives each row's time, carried through unchanged (default: the "
               "first column named date, time, datetime, timestamp or t, in any case, else the "
               "first column unless it is the one filtered; \"\" for none)");
  AppendOption(usage, "--rows N", "how many of the last rows to print (default 10)");
  AppendOption(usage, "--output FILE",
               "write the whole table as CSV to FILE, or to standard output for \"-\" (then "
               "nothing else is printed there)");
  AppendOption(usage, "--library PATH",
               "the shared library to load (default: $SERIESFILTERS_LIBRARY, else the library "
               "installed beside this program)");
  for (const Setting& setting : kSettings) {
    const std::string value = setting.period != nullptr ? "N" : "X";
    std::string text = std::string(setting.about) + " of " + UsersOf(setting.name) + " (default " +
                       Shown(setting, defaults) + ")";
    if (setting.factor != nullptr) text += std::string("; sensible: ") + setting.sensible;
    AppendOption(usage, OptionFor(setting.name) + " " + value, text);
  }
  AppendOption(usage, "--help", "show this text");
  usage += "\n";
  AppendWrapped(usage,
                "Periods are whole numbers from 1 to 2147483647. Factors are finite numbers; one "
                "outside its sensible range is passed on with a warning, and gives growing or "
                "NaN output.",
                0);
  return usage;
}

int32_t ParseWholeNumber(const std::string& option, const std::string& text, int32_t lowest) {
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno == ERANGE || value < lowest ||
      value > std::numeric_limits<int32_t>::max()) {
    throw UsageError(option + " takes a whole number from " + std::to_string(lowest) +
                     " to 2147483647, not '" + text + "'");
  }
  return static_cast<int32_t>(value);
}

float ParseFactor(const std::string& option, const std::string& text) {
  errno = 0;
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(value)) {
    throw UsageError(option + " takes a finite number, not '" + text + "'");
  }
  return value;
}

// Sets the parameter that `option` names; false when it names none.
bool ParseParameter(const std::string& option, const std::string& value, Parameters& parameters) {
  for (const Setting& setting : kSettings) {
    if (option != OptionFor(setting.name)) continue;
    if (setting.period != nullptr) {
      parameters.*setting.period = ParseWholeNumber(option, value, 1);
    } else {
      parameters.*setting.factor = ParseFactor(option, value);
    }
    return true;
  }
  return false;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      std::fputs(Usage().c_str(), stdout);
      std::exit(EXIT_SUCCESS);
    }
    if (i + 1 >= argc) throw UsageError("unknown option or missing value: '" + option + "'");
    const std::string value = argv[++i];
    if (option == "--input") {
      options.input = value;
    } else if (option == "--column") {
      options.column = value;
    } else if (option == "--time") {
      options.time = value;
    } else if (option == "--rows") {
      options.rows = ParseWholeNumber(option, value, 0);
    } else if (option == "--output") {
      options.output = value;
    } else if (option == "--library") {
      options.library = value;
    } else if (!ParseParameter(option, value, options.parameters)) {
      throw UsageError("unknown option '" + option + "' (see --help)");
    }
  }
  return options;
}

// One line for each factor outside its sensible range.
void WarnOfUnusualFactors(const Parameters& parameters) {
  for (const Setting& setting : kSettings) {
    if (setting.factor == nullptr) continue;
    const float value = parameters.*setting.factor;
    if (value >= setting.lowest && value <= setting.highest) continue;
    const std::string range =
        setting.highest == kNoLimit
            ? "below " + Shortest(setting.lowest)
            : "outside [" + Shortest(setting.lowest) + ", " + Shortest(setting.highest) + "]";
    std::fprintf(stderr, "%s: warning: %s %s is %s: %s may give growing or NaN output\n", kProgram,
                 OptionFor(setting.name).c_str(), Shortest(value).c_str(), range.c_str(),
                 UsersOf(setting.name).c_str());
  }
}

// ---- CSV input ----

std::string Trimmed(std::string text) {
  const char* kBlank = " \t\r";
  text.erase(0, text.find_first_not_of(kBlank));
  text.erase(text.find_last_not_of(kBlank) + 1);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
  }
  return text;
}

std::vector<std::string> SplitCells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream stream(line);
  std::string cell;
  while (std::getline(stream, cell, ',')) cells.push_back(Trimmed(cell));
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}

bool IsBlank(const std::string& line) { return Trimmed(line).empty(); }

std::string Lowercase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string NamesOf(const std::vector<std::string>& header) {
  std::string names;
  for (const std::string& name : header) names += (names.empty() ? "" : ", ") + name;
  return names;
}

// The column that gives each row's time: the one asked for; else the first other than the
// filtered one whose name reads as a time; else the first column, unless it is the filtered one.
std::optional<std::size_t> TimeColumn(const std::string& path,
                                      const std::vector<std::string>& header, std::size_t filtered,
                                      const std::optional<std::string>& asked) {
  if (asked) {
    if (asked->empty()) return std::nullopt;
    const auto found = std::find(header.begin(), header.end(), *asked);
    if (found == header.end()) {
      throw Failure("no time column '" + *asked + "' in '" + path +
                    "' (it has: " + NamesOf(header) + ")");
    }
    return static_cast<std::size_t>(found - header.begin());
  }
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string name = Lowercase(header[i]);
    if (i != filtered && (name == "date" || name == "time" || name == "datetime" ||
                          name == "timestamp" || name == "t")) {
      return i;
    }
  }
  if (filtered != 0) return 0;
  return std::nullopt;
}

struct Input {
  std::string name;
  std::vector<float> values;
  std::string timeName;  // empty: no time column
  std::vector<std::string> times;
};

Input ReadInput(const std::string& path, const std::string& column,
                const std::optional<std::string>& time) {
  std::ifstream file(path);
  if (!file) throw Failure("cannot open '" + path + "': " + std::strerror(errno));

  std::string line;
  if (!std::getline(file, line)) throw Failure("'" + path + "' is empty: no header line");
  const std::vector<std::string> header = SplitCells(line);
  std::size_t index = header.size();
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i] == column) index = i;
  }
  if (index == header.size()) {
    throw Failure("no column '" + column + "' in '" + path + "' (it has: " + NamesOf(header) + ")");
  }
  const std::optional<std::size_t> timeIndex = TimeColumn(path, header, index, time);

  Input input;
  input.name = column;
  if (timeIndex) input.timeName = header[*timeIndex];
  for (long long lineNumber = 2; std::getline(file, line); ++lineNumber) {
    if (IsBlank(line)) continue;
    const std::string where = path + ":" + std::to_string(lineNumber) + ", column '" + column + "'";
    const std::vector<std::string> cells = SplitCells(line);
    if (index >= cells.size()) throw Failure(where + ": the line has no such cell");
    const std::string& cell = cells[index];
    if (cell.empty()) throw Failure(where + ": empty cell");
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof(cell.c_str(), &end);
    if (*end != '\0') throw Failure(where + ": '" + cell + "' is not a number");
    if (errno == ERANGE && std::isinf(value)) {
      throw Failure(where + ": " + cell + " is too large for a float");
    }
    if (input.values.size() == static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
      throw Failure("'" + path + "' has more rows than a series can hold");
    }
    input.values.push_back(value);
    if (timeIndex) input.times.push_back(*timeIndex < cells.size() ? cells[*timeIndex] : "");
  }
  if (file.bad()) throw Failure("cannot read '" + path + "'");
  return input;
}

// ---- The library, bound by name ----

class Library {
 public:
  explicit Library(const std::string& path) : path_(path) {
#if defined(_WIN32)
    handle_ = LoadLibraryA(path.c_str());
    if (handle_ == nullptr) throw Failure("cannot load library '" + path + "'");
#else
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) throw Failure("cannot load library: " + std::string(dlerror()));
#endif
  }
  ~Library() {
#if defined(_WIN32)
    FreeLibrary(handle_);
#else
    dlclose(handle_);
#endif
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  void* Symbol(const char* name) const {
#if defined(_WIN32)
    void* symbol = reinterpret_cast<void*>(GetProcAddress(handle_, name));
#else
    void* symbol = dlsym(handle_, name);
#endif
    if (symbol == nullptr) throw Failure("library '" + path_ + "' has no export " + name);
    return symbol;
  }

 private:
  std::string path_;
#if defined(_WIN32)
  HMODULE handle_;
#else
  void* handle_;
#endif
};

std::string DefaultLibrary() {
  if (const char* fromEnvironment = std::getenv("SERIESFILTERS_LIBRARY")) {
    if (*fromEnvironment != '\0') return fromEnvironment;
  }
#if defined(_WIN32)
  return "seriesfilters.dll";
#else
  // lib/ beside this program's bin/, as built and as installed; else the loader's search path.
  const std::string name = "libseriesfilters.so." SERIESFILTERS_SOVERSION;
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length > 0) {
    std::string beside(self, static_cast<std::size_t>(length));
    beside = beside.substr(0, beside.find_last_of('/')) + "/../lib/" + name;
    if (access(beside.c_str(), R_OK) == 0) return beside;
  }
  return name;
#endif
}

// ---- Running the filters ----

// Output cells start as this signalling NaN; one that still holds it was not written.
float Unwritten() {
  const std::uint32_t bits = 0x7FA5A5A5u;
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool IsUnwritten(float value) {
  const float marker = Unwritten();
  return std::memcmp(&value, &marker, sizeof value) == 0;
}

struct Column {
  std::string name;
  std::vector<float> values;
};

// One column per export, in the order of the export list.
std::vector<Column> RunFilters(const std::vector<void*>& symbols, const Parameters& parameters,
                               const std::vector<float>& input) {
  const auto count = static_cast<int32_t>(input.size());
  std::vector<Column> columns;
  for (std::size_t i = 0; i < std::size(kFilters); ++i) {
    Column column{kFilters[i].name, std::vector<float>(input.size(), Unwritten())};
    kFilters[i].call(symbols[i], parameters, input.data(), count, column.values.data());
    columns.push_back(std::move(column));
  }
  return columns;
}

// ---- CSV output ----

void WriteCell(std::FILE* out, float value) {
  if (IsUnwritten(value)) return;
  if (std::isnan(value)) {
    std::fputs("nan", out);
  } else {
    std::fprintf(out, "%.9g", static_cast<double>(value));
  }
}

void WriteTable(std::FILE* out, const Input& input, const std::vector<Column>& columns) {
  const bool timed = !input.timeName.empty();
  if (timed) std::fprintf(out, "%s,", input.timeName.c_str());
  std::fputs(input.name.c_str(), out);
  for (const Column& column : columns) std::fprintf(out, ",%s", column.name.c_str());
  std::fputc('\n', out);
  for (std::size_t i = 0; i < input.values.size(); ++i) {
    if (timed) std::fprintf(out, "%s,", input.times[i].c_str());
    WriteCell(out, input.values[i]);
    for (const Column& column : columns) {
      std::fputc(',', out);
      WriteCell(out, column.values[i]);
    }
    std::fputc('\n', out);
  }
}

// ---- The printed summary ----

// A column's cells for reading: a fixed number of decimals, chosen so that its largest value shows
// six significant digits, or exponent notation when the values are too large or small for that.
std::vector<std::string> ReadableCells(const float* values, std::size_t count) {
  double largest = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (std::isfinite(values[i])) largest = std::max(largest, std::fabs(double{values[i]}));
  }
  const bool exponent = largest >= 1e7 || (largest > 0 && largest < 1e-3);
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
      std::snprintf(text, sizeof text, exponent ? "%.*e" : "%.*f", exponent ? 5 : decimals,
                    static_cast<double>(value));
      cells.emplace_back(text);
    }
  }
  return cells;
}

struct ReadableColumn {
  std::string top;  // the first part of a name split over two lines, else empty
  std::string name;
  std::vector<std::string> cells;
  std::size_t width = 0;
};

// A name of more than ten characters that is wider than its cells goes on two lines, split
// between two of its capitalised words where the longer part is shortest: CyberneticOscillator
// as Cybernetic / Oscillator.
ReadableColumn Readable(const std::string& name, std::vector<std::string> cells) {
  ReadableColumn column{"", name, std::move(cells)};
  for (const std::string& cell : column.cells) column.width = std::max(column.width, cell.size());
  if (name.size() > std::max<std::size_t>(column.width, 10)) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
      const bool wordStart =
          name[i] >= 'A' && name[i] <= 'Z' && name[i - 1] >= 'a' && name[i - 1] <= 'z';
      if (wordStart &&
          (best == 0 || std::max(i, name.size() - i) < std::max(best, name.size() - best))) {
        best = i;
      }
    }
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
void PrintLine(std::FILE* out, const std::vector<ReadableColumn>& columns, CellOf cellOf) {
  std::string line;
  for (const ReadableColumn& column : columns) {
    const std::string cell = cellOf(column);
    if (&column != &columns.front()) line += "  ";
    line += std::string(column.width - cell.size(), ' ') + cell;
  }
  line.erase(line.find_last_not_of(' ') + 1);
  std::fprintf(out, "%s\n", line.c_str());
}

void PrintSummary(std::FILE* out, const Options& options, const Input& input,
                  const std::vector<Column>& columns) {
  const std::size_t count = input.values.size();
  std::fprintf(out, "%s of %s, %s rows, filtered by:\n", input.name.c_str(), options.input.c_str(),
               std::to_string(count).c_str());
  for (const Filter& filter : kFilters) {
    std::fprintf(out, "  %s\n", CallShown(filter, options.parameters).c_str());
  }

  const std::size_t shown = std::min(count, static_cast<std::size_t>(options.rows));
  const std::size_t first = count - shown;
  if (shown > 0) {
    std::vector<ReadableColumn> table;
    if (!input.timeName.empty()) {
      table.push_back(Readable(input.timeName, {input.times.begin() + first, input.times.end()}));
    }
    table.push_back(Readable(input.name, ReadableCells(input.values.data() + first, shown)));
    for (const Column& column : columns) {
      table.push_back(Readable(column.name, ReadableCells(column.values.data() + first, shown)));
    }
    std::fprintf(out, "\n%s %s rows ('-': not written by the filter):\n",
                 shown == count ? "All" : "The last", std::to_string(shown).c_str());
    const bool twoLineNames = std::any_of(table.begin(), table.end(),
                                          [](const ReadableColumn& c) { return !c.top.empty(); });
    if (twoLineNames) PrintLine(out, table, [](const ReadableColumn& c) { return c.top; });
    PrintLine(out, table, [](const ReadableColumn& c) { return c.name; });
    for (std::size_t row = 0; row < shown; ++row) {
      PrintLine(out, table, [row](const ReadableColumn& c) { return c.cells[row]; });
    }
  }
  if (options.output) {
    std::fprintf(out, "\nThe whole table is in %s.\n", options.output->c_str());
  } else {
    std::fprintf(out, "\nThe whole table: --output FILE, or --output - for standard output.\n");
  }
}

// ---- The run ----

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

void Run(const Options& options) {
  const Input input = ReadInput(options.input, options.column, options.time);
  const Library library(options.library.empty() ? DefaultLibrary() : options.library);
  std::vector<void*> symbols;
  for (const Filter& filter : kFilters) symbols.push_back(library.Symbol(filter.name));

  const bool tableToStandardOutput = options.output && *options.output == "-";
  File file;
  if (options.output && !tableToStandardOutput) {
    file.reset(std::fopen(options.output->c_str(), "w"));
    if (!file) throw Failure("cannot create '" + *options.output + "': " + std::strerror(errno));
  }
  WarnOfUnusualFactors(options.parameters);

  const std::vector<Column> columns = RunFilters(symbols, options.parameters, input.values);
  if (file) {
    WriteTable(file.get(), input, columns);
    const bool failed = std::ferror(file.get()) != 0;
    if (std::fclose(file.release()) != 0 || failed) {
      throw Failure("cannot write '" + *options.output + "'");
    }
  }
  if (tableToStandardOutput) {
    WriteTable(stdout, input, columns);
  } else {
    PrintSummary(stdout, options, input, columns);
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    throw Failure("cannot write to standard output");
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Run(ParseOptions(argc, argv));
    return EXIT_SUCCESS;
  } catch (const Failure& failure) {
    std::fprintf(stderr, "%s: %s\n", kProgram, failure.what());
    return failure.exitStatus;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", kProgram, error.what());
    return EXIT_FAILURE;
  }
}
