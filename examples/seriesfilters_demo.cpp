// seriesfilters-demo: a host that loads the library at run time, binds its exports by name, runs
// every filter over one column of a CSV file and writes a CSV table of the results.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "seriesfilters.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {

constexpr const char* kProgram = "seriesfilters-demo";

// A failure to report on one line of standard error, with the exit status to end with.
struct Failure : std::runtime_error {
  // The exit status travels with the exception, so main can end the process with it. Code that
  // throws a plain Failure gets status 1.
  Failure(const std::string& message, int status = 1)
      : std::runtime_error(message), exitStatus(status) {}
  int exitStatus;
};

// Marks a bad command line with status 2, which lets a calling script tell it from a failure while
// running, status 1.
struct UsageError : Failure {
  explicit UsageError(const std::string& message) : Failure(message, 2) {}
};

// The defaults stand when an option is not given. The numbers and the column name are repeated in
// kUsage, so change both together.
struct Options {
  std::string input = SERIESFILTERS_DEMO_DATA;
  std::string column = "DAX";
  std::string output;  // empty: standard output
  // Empty means not given: Run then asks DefaultLibrary for a path.
  std::string library;
  int32_t period = 20;
  int32_t hpPeriod = 48;
  int32_t lpPeriod = 10;
  float gamma = 0.8f;
  int32_t minPeriod = 10;
  float beta = 0.5f;
};

const char kUsage[] =
    "usage: seriesfilters-demo [options]\n"
    "Runs every filter of the seriesfilters library over one column of a CSV file and writes a\n"
    "CSV table: the input column, then one column per filter. Cells a filter leaves unwritten\n"
    "are empty.\n"
    "\n"
    "  --input FILE       CSV file with a header line (default: the bundled sample data)\n"
    "  --column NAME      column to filter (default: DAX)\n"
    "  --output FILE      write the table here instead of standard output\n"
    "  --library PATH     the shared library to load (default: $SERIESFILTERS_LIBRARY, else the\n"
    "                     library installed beside this program)\n"
    "  --period N         SuperSmoother, HighPass, UltimateSmoother, Laguerre period (default 20)\n"
    "  --hp-period N      BandPass and CyberneticOscillator high-pass period (default 48)\n"
    "  --lp-period N      BandPass and CyberneticOscillator smoothing period (default 10)\n"
    "  --gamma G          Laguerre feedback factor (default 0.8)\n"
    "  --min-period N     OneEuroFilter shortest period (default 10)\n"
    "  --beta B           OneEuroFilter weight of the change (default 0.5)\n"
    "  --help             show this text\n";

// Accepts 1 to 2147483647 with nothing after the digits: "20" gives 20, while "0", "20x" and
// "3000000000" throw. The value is parsed as long long so that a number too big for int32_t can
// still be compared with the limit before the cast.
int32_t ParsePeriod(const std::string& option, const std::string& text) {
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno == ERANGE || value < 1 ||
      value > std::numeric_limits<int32_t>::max()) {
    throw UsageError(option + " takes a whole number from 1 to 2147483647, not '" + text + "'");
  }
  return static_cast<int32_t>(value);
}

float ParseFactor(const std::string& option, const std::string& text) {
  errno = 0;
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  // For empty text strtof stops at once on the terminator and returns 0, so the end check alone
  // would accept it as a number. The finite check turns away "nan", "inf" and values that overflow
  // a float.
  if (text.empty() || *end != '\0' || !std::isfinite(value)) {
    throw UsageError(option + " takes a finite number, not '" + text + "'");
  }
  return value;
}

// Walks the arguments in name and value pairs. A repeated option keeps its last value, and an
// error in an earlier pair throws before a later --help is seen.
Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(EXIT_SUCCESS);
    }
    // Every option except help needs a value, so a last argument standing alone is an error
    // whether or not its name is known.
    if (i + 1 >= argc) throw UsageError("unknown option or missing value: '" + option + "'");
    // The next argument is taken as the value whatever it looks like, so "--beta -0.5" works and
    // the increment keeps the loop from reading the value as an option.
    const std::string value = argv[++i];
    if (option == "--input") {
      options.input = value;
    } else if (option == "--column") {
      options.column = value;
    } else if (option == "--output") {
      options.output = value;
    } else if (option == "--library") {
      options.library = value;
    } else if (option == "--period") {
      options.period = ParsePeriod(option, value);
    } else if (option == "--hp-period") {
      options.hpPeriod = ParsePeriod(option, value);
    } else if (option == "--lp-period") {
      options.lpPeriod = ParsePeriod(option, value);
    } else if (option == "--gamma") {
      options.gamma = ParseFactor(option, value);
    } else if (option == "--min-period") {
      options.minPeriod = ParsePeriod(option, value);
    } else if (option == "--beta") {
      options.beta = ParseFactor(option, value);
    } else {
      throw UsageError("unknown option '" + option + "' (see --help)");
    }
  }
  return options;
}

// ---- CSV input ----

std::string Trimmed(std::string text) {
  const char* kBlank = " \t\r";
  // For text that is all blanks find_first_not_of gives npos, and the erase empties the string.
  // The next line then gets npos + 1, which is 0, and erases nothing more.
  text.erase(0, text.find_first_not_of(kBlank));
  text.erase(text.find_last_not_of(kBlank) + 1);
  // The size test keeps a lone quote character from counting as both the opening and the closing
  // one. Blanks inside the quotes stay, as trimming came first.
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
  // getline yields no cell after a final comma, so "a,b," would give two cells. This adds the
  // empty third one and keeps the cell count in step with the header.
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}

bool IsBlank(const std::string& line) { return Trimmed(line).empty(); }

// Finds the column by its header name, then converts that one cell of each non-blank line. Any bad
// cell ends the read with a Failure naming its line; a file with only a header gives an empty
// series.
std::vector<float> ReadColumn(const std::string& path, const std::string& column) {
  std::ifstream file(path);
  if (!file) throw Failure("cannot open '" + path + "': " + std::strerror(errno));

  std::string line;
  if (!std::getline(file, line)) throw Failure("'" + path + "' is empty: no header line");
  const std::vector<std::string> header = SplitCells(line);
  // header.size() stands for "not found", being one past the last valid index. If several headers
  // have the same name, the last one wins.
  std::size_t index = header.size();
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i] == column) index = i;
  }
  if (index == header.size()) {
    std::string names;
    for (const std::string& name : header) names += (names.empty() ? "" : ", ") + name;
    throw Failure("no column '" + column + "' in '" + path + "' (it has: " + names + ")");
  }

  std::vector<float> series;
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
    // Text with no number at its start leaves end at the first character, so this check catches
    // "abc" as well as "12abc".
    if (*end != '\0') throw Failure(where + ": '" + cell + "' is not a number");
    // A number too large for a float gives infinity and sets ERANGE, and is refused. The literal
    // "inf" leaves errno at 0 and is kept, as is a tiny value that underflows.
    if (errno == ERANGE && std::isinf(value)) {
      throw Failure(where + ": " + cell + " is too large for a float");
    }
    // The filters take the element count as int32_t, so a longer series could not be passed to
    // them.
    if (series.size() == static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
      throw Failure("'" + path + "' has more rows than a series can hold");
    }
    series.push_back(value);
  }
  // The loop ends in the same way at the end of the file and on a read error; bad() tells them
  // apart, so a partly read series is not returned as complete.
  if (file.bad()) throw Failure("cannot read '" + path + "'");
  return series;
}

// ---- The library, bound by name ----

class Library {
 public:
  // Throws if loading fails, so a constructed object has a handle to use. The destructor does not
  // run after such a throw, so a null handle does not reach the unload call.
  explicit Library(const std::string& path) : path_(path) {
#if defined(_WIN32)
    handle_ = LoadLibraryA(path.c_str());
    if (handle_ == nullptr) throw Failure("cannot load library '" + path + "'");
#else
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) throw Failure("cannot load library: " + std::string(dlerror()));
#endif
  }
  // Unloading makes the pointers from Bind invalid, so this object must outlive every call through
  // them.
  ~Library() {
#if defined(_WIN32)
    FreeLibrary(handle_);
#else
    dlclose(handle_);
#endif
  }
  // A copy would hold the same handle and unload it a second time.
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // Fn must be the pointer type that the header declares for this export: the cast cannot check
  // it, and a wrong type would pass the arguments wrongly.
  template <typename Fn>
  Fn Bind(const char* name) const {
#if defined(_WIN32)
    void* symbol = reinterpret_cast<void*>(GetProcAddress(handle_, name));
#else
    void* symbol = dlsym(handle_, name);
#endif
    if (symbol == nullptr) throw Failure("library '" + path_ + "' has no export " + name);
    return reinterpret_cast<Fn>(symbol);
  }

 private:
  std::string path_;
#if defined(_WIN32)
  HMODULE handle_;
#else
  void* handle_;
#endif
};

// Looks first at the environment variable, where an empty value counts as unset, then beside the
// program, and last returns a bare file name for the loader to search for.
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
  // readlink adds no terminator, so the string below is built from the returned length. A result
  // of -1 skips this step.
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length > 0) {
    std::string beside(self, static_cast<std::size_t>(length));
    // For a program at /opt/demo/bin/seriesfilters-demo the part after the last slash is dropped,
    // giving /opt/demo/bin/../lib/ and the library name.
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
  // Compares the bits because a NaN is unequal to itself under ==. A NaN computed by a filter is
  // 0x7FC00000, as the header states, so it differs from the marker.
  return std::memcmp(&value, &marker, sizeof value) == 0;
}

struct Column {
  std::string name;
  std::vector<float> values;
};

// Binds all eight exports before running any filter, so a missing one throws before any work is
// done. The results are in vectors of their own and do not depend on the library staying loaded.
std::vector<Column> RunFilters(const Library& library, const Options& o,
                               const std::vector<float>& input) {
  const auto bandPass = library.Bind<BandPassFn>("BandPass");
  const auto cybernetic = library.Bind<CyberneticOscillatorFn>("CyberneticOscillator");
  const auto highPass = library.Bind<HighPassFn>("HighPass");
  const auto laguerreFilter = library.Bind<LaguerreFilterFn>("LaguerreFilter");
  const auto laguerreOscillator = library.Bind<LaguerreOscillatorFn>("LaguerreOscillator");
  const auto oneEuro = library.Bind<OneEuroFilterFn>("OneEuroFilter");
  const auto superSmoother = library.Bind<SuperSmootherFn>("SuperSmoother");
  const auto ultimateSmoother = library.Bind<UltimateSmootherFn>("UltimateSmoother");

  const float* in = input.data();
  const auto count = static_cast<int32_t>(input.size());
  // The calls below address these columns by position, so the order here must match indexes 0 to
  // 7, or results would appear under the wrong name.
  std::vector<Column> columns = {{"SuperSmoother", {}},        {"HighPass", {}},
                                 {"UltimateSmoother", {}},     {"BandPass", {}},
                                 {"CyberneticOscillator", {}}, {"LaguerreFilter", {}},
                                 {"LaguerreOscillator", {}},   {"OneEuroFilter", {}}};
  // Sizes each output to the input and marks every element. The marks that remain show what a
  // filter left alone, such as element 0 of LaguerreFilter or a whole oscillator column when the
  // scale is zero.
  for (Column& column : columns) column.values.assign(input.size(), Unwritten());
  superSmoother(in, o.period, count, columns[0].values.data());
  highPass(in, o.period, count, columns[1].values.data());
  ultimateSmoother(in, o.period, count, columns[2].values.data());
  bandPass(in, o.hpPeriod, o.lpPeriod, count, columns[3].values.data());
  cybernetic(in, o.hpPeriod, o.lpPeriod, count, columns[4].values.data());
  laguerreFilter(in, o.gamma, o.period, count, columns[5].values.data());
  laguerreOscillator(in, o.gamma, o.period, count, columns[6].values.data());
  oneEuro(in, o.minPeriod, o.beta, count, columns[7].values.data());
  return columns;
}

// ---- CSV output ----

void WriteCell(std::FILE* out, float value) {
  // Must come before the isnan test: the marker is itself a NaN and would be printed as "nan"
  // instead of leaving the cell empty.
  if (IsUnwritten(value)) return;
  if (std::isnan(value)) {
    std::fputs("nan", out);
  } else {
    // Nine significant digits are enough to read the same float back.
    std::fprintf(out, "%.9g", static_cast<double>(value));
  }
}

void WriteTable(std::FILE* out, const std::string& inputName, const std::vector<float>& input,
                const std::vector<Column>& columns) {
  std::fputs(inputName.c_str(), out);
  for (const Column& column : columns) std::fprintf(out, ",%s", column.name.c_str());
  std::fputc('\n', out);
  for (std::size_t i = 0; i < input.size(); ++i) {
    WriteCell(out, input[i]);
    for (const Column& column : columns) {
      std::fputc(',', out);
      WriteCell(out, column.values[i]);
    }
    std::fputc('\n', out);
  }
}

// Reads the input, then runs the filters, and opens the output file last, so a bad input or
// library leaves an existing output file untouched.
void Run(const Options& options) {
  const std::vector<float> input = ReadColumn(options.input, options.column);
  const Library library(options.library.empty() ? DefaultLibrary() : options.library);
  const std::vector<Column> columns = RunFilters(library, options, input);

  if (options.output.empty()) {
    WriteTable(stdout, options.column, input, columns);
    // Output to stdout may still sit in a buffer; flushing here brings out a write error, such as
    // a full disk, while it can still be reported.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      throw Failure("cannot write to standard output");
    }
    return;
  }
  std::FILE* out = std::fopen(options.output.c_str(), "w");
  if (out == nullptr) {
    throw Failure("cannot create '" + options.output + "': " + std::strerror(errno));
  }
  WriteTable(out, options.column, input, columns);
  // The error flag is read before fclose, after which the stream may not be used. Closing also
  // writes what is still buffered, so its own result counts too.
  const bool failed = std::ferror(out) != 0;
  if (std::fclose(out) != 0 || failed) throw Failure("cannot write '" + options.output + "'");
}

}  // namespace

// Parsing is inside the try block so that usage errors are reported here too. Failure is caught
// before std::exception, its base, as the reverse order would lose the exit status.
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
