#!/usr/bin/env bash
# The command-line tool end to end: its CSV and table for the bundled data, the input forms it
# reads (quoted cells, semicolons and decimal commas, any case of a name, dates, reversed files,
# standard input, UTF-16), the parameters each filter takes as the catalogue gives them, and one
# clear error line with the right exit status for each kind of bad input.
# Usage: cli_test.sh <seriesfilters> <source dir>
set -u
tool=$1
data=$2/data/eu_stock_markets.csv
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect_error NAME STATUS PATTERN ARGS...: exits with STATUS, writes nothing to standard output
# and exactly one line, matching PATTERN, to standard error.
expect_error() {
  local name=$1 status=$2 pattern=$3
  shift 3
  "$tool" "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  if [ "$got" -ne "$status" ]; then fail "$name: exit $got, expected $status: $(cat "$work/err")"; return; fi
  if [ -s "$work/out" ]; then fail "$name: wrote to standard output"; return; fi
  if [ "$(wc -l <"$work/err")" -ne 1 ]; then fail "$name: stderr is not one line: $(cat "$work/err")"; return; fi
  grep -qE -e "$pattern" "$work/err" || fail "$name: stderr '$(cat "$work/err")' lacks /$pattern/"
}

# expect_same NAME ARGS... -- ARGS...: both runs succeed and write the same output.
expect_same() {
  local name=$1
  shift
  local first=()
  while [ "$1" != "--" ]; do first+=("$1"); shift; done
  shift
  if ! "$tool" "${first[@]}" >"$work/a" 2>"$work/err" || ! "$tool" "$@" >"$work/b" 2>>"$work/err"; then
    fail "$name: failed: $(cat "$work/err")"; return
  fi
  cmp -s "$work/a" "$work/b" || fail "$name: outputs differ: $(diff "$work/a" "$work/b" | head -n 4)"
}

# ---- The bundled data ----

# Eight filters by name, a fixture whose values are this test's data; with no filter named, every
# filter of --list, in its order.
eight="band-pass cybernetic-oscillator high-pass laguerre-filter laguerre-oscillator one-euro-filter super-smoother ultimate-smoother"
listed=$("$tool" --list | grep -E '^[a-z]' | cut -d: -f1 | tr '\n' ' ')
filters=$(echo $listed | wc -w)
"$tool" "$data" --format csv $listed >"$work/listed.csv" 2>/dev/null
"$tool" "$data" --format csv >"$work/default.csv" 2>/dev/null
cmp -s "$work/listed.csv" "$work/default.csv" || fail "no filter named is not every filter of --list"
# shellcheck disable=SC2086
if "$tool" "$data" --format csv $eight >"$work/all.csv" 2>"$work/err" && [ ! -s "$work/err" ]; then
  # Names with a comma are quoted.
  expected='t,DAX,"BandPass(48,10)","CyberneticOscillator(48,10)",HighPass(20),"LaguerreFilter(0.8,20)","LaguerreOscillator(0.8,20)","OneEuroFilter(10,0.5)",SuperSmoother(20),UltimateSmoother(20)'
  [ "$(head -n 1 "$work/all.csv")" = "$expected" ] || fail "header: $(head -n 1 "$work/all.csv")"
  [ "$(wc -l <"$work/all.csv")" -eq 1861 ] || fail "the table has $(wc -l <"$work/all.csv") lines"
  # Row 1: LaguerreFilter and OneEuroFilter leave element 0 unwritten (empty cells).
  [ "$(sed -n 2p "$work/all.csv")" = "1991.4962,1628.75,0,0,0,,5.99169016,,1628.75,1628.75" ] ||
    fail "first row: $(sed -n 2p "$work/all.csv")"
  cmp -s <(cut -d, -f1 "$work/all.csv") <(cut -d, -f1 "$data") || fail "the time column is not t"
else
  fail "the default run: $(cat "$work/err")"
fi

# The table shows the CSV's last rows, each number rounded to the decimals shown, '-' where the
# CSV is empty.
# shellcheck disable=SC2086
"$tool" "$data" --rows 4 $eight >"$work/table" 2>/dev/null || fail "the table failed"
tail -n 4 "$work/table" | paste -d'|' - <(tail -n 4 "$work/all.csv") | awk -F'|' '
  {
    shown = split($1, s, " "); exact = split($2, e, ",")
    if (shown != exact) { print "row " NR ": " shown " cells, " exact " in the CSV"; bad = 1; next }
    for (i = 1; i <= shown; ++i) {
      if (s[i] == "-") { ok = e[i] == "" }
      else {
        decimals = index(s[i], ".") ? length(s[i]) - index(s[i], ".") : 0
        d = s[i] - e[i]; if (d < 0) d = -d
        ok = e[i] != "" && d <= 0.5000001 * 10 ^ -decimals
      }
      if (!ok) { print "row " NR ", cell " i ": " s[i] " against " e[i]; bad = 1 }
    }
  }
  END { exit bad }' >"$work/mismatch" || fail "table against CSV: $(head -n 3 "$work/mismatch")"
[ "$(wc -l <"$work/table")" -eq 6 ] || fail "--rows 4 gives $(wc -l <"$work/table") lines"

# Filters by any spelling, parameters in the export's order, typical values for those left out.
expect_same "spellings" "$data" --format csv super-smoother:20 BAND_PASS:48 laguerre-filter -- \
  "$data" --format csv SuperSmoother band-pass:48,10 LaguerreFilter:0.8,20
"$tool" "$data" --format csv band-pass:10,48 >"$work/swapped" 2>/dev/null
cmp -s <(cut -d, -f3 "$work/all.csv" | tail -n +2) <(cut -d, -f3 "$work/swapped" | tail -n +2) &&
  fail "band-pass:10,48 gives band-pass:48,10's values"
expect_same "column names in any case" "$data" --column FTSE -- "$data" --column ftse
expect_same "standard input" "$data" -- - <"$data"
expect_same "an output file" "$data" --rows 3 -- "$data" --rows 3 --output /dev/stdout

# ---- Forms of input ----

# Dates, quoted cells, a semicolon file with decimal commas, a file newest first.
printf 'Date,Close,Note\n2024-01-02,100.5,"a, b"\n2024-01-03,101.25,x\n2024-01-04 09:30,"99.75",y\n' >"$work/dates.csv"
printf 'date;close\n2024-01-02;100,5\n2024-01-03;101,25\n2024-01-04 09:30;99,75\n' >"$work/semicolons.csv"
printf 'Date,Close\n2024-01-04 09:30,99.75\n2024-01-03,101.25\n2024-01-02,100.5\n' >"$work/newest_first.csv"
"$tool" "$work/dates.csv" --format csv super-smoother >"$work/dates.out" 2>"$work/err" ||
  fail "dates: $(cat "$work/err")"
[ "$(cat "$work/dates.out")" = "$(printf 'Date,Close,SuperSmoother(20)\n2024-01-02,100.5,100.5\n2024-01-03,101.25,101.25\n2024-01-04 09:30,99.75,101.67173')" ] ||
  fail "dates: $(cat "$work/dates.out")"
"$tool" "$work/semicolons.csv" --format csv super-smoother >"$work/semicolons.out" 2>"$work/err" ||
  fail "semicolons: $(cat "$work/err")"
[ "$(tail -n 1 "$work/semicolons.out")" = "2024-01-04 09:30;99,75;101,67173" ] ||
  fail "semicolons: $(tail -n 1 "$work/semicolons.out")"
expect_same "--reverse" "$work/dates.csv" --column close -- "$work/newest_first.csv" --reverse

# Gaps: skipped, the values at the other rows are those of the file without the gap's row; let in,
# every later value is NaN.
printf 'date,close\n2024-01-01,100\n2024-01-02,101\n2024-01-03,\n2024-01-04,103\n2024-01-05,nan\n2024-01-08,104\n' >"$work/gaps.csv"
printf 'date,close\n2024-01-01,100\n2024-01-02,101\n2024-01-04,103\n2024-01-08,104\n' >"$work/no_gaps.csv"
"$tool" "$work/gaps.csv" --nan skip --format csv >"$work/skipped" 2>"$work/err" || fail "--nan skip: $(cat "$work/err")"
"$tool" "$work/no_gaps.csv" --format csv >"$work/without" 2>/dev/null
[ "$(grep -v -e '-03,' -e '-05,' "$work/skipped")" = "$(cat "$work/without")" ] ||
  fail "--nan skip differs from the rows without gaps: $(diff <(grep -v -e '-03,' -e '-05,' "$work/skipped") "$work/without" | head -3)"
[ "$(grep -e '-03,' "$work/skipped")" = "2024-01-03,nan$(printf ',%.0s' $(seq "$filters"))" ] ||
  fail "a gap's row: $(grep -e '-03,' "$work/skipped")"
"$tool" "$work/gaps.csv" --nan propagate --format csv super-smoother >"$work/propagated" 2>/dev/null
[ "$(tail -n 1 "$work/propagated")" = "2024-01-08,104,nan" ] || fail "--nan propagate: $(tail -n 1 "$work/propagated")"

# ---- Bad input: one line naming the problem, exit 1 for data and 2 for the command line ----

printf 't,x\n1,5\n2,\n3,7\n' >"$work/empty_cell.csv"
printf 't,x\n1,5\n2,five\n' >"$work/word.csv"
printf 't,x\n1,5\n2,6\n2,7\n' >"$work/repeated.csv"
printf 't,x\n1,5\n3,6\n2,7\n' >"$work/unordered.csv"
printf 't,x\n1,5\nnoon,6\n' >"$work/bad_time.csv"
printf 't,x\n1,1e39\n' >"$work/too_large.csv"
printf 't,Price,PRICE\n1,1,5\n' >"$work/two_names.csv"
: >"$work/empty.csv"
expect_error "missing file" 1 "cannot open '$work/none.csv'" "$work/none.csv"
expect_error "empty file" 1 "is empty: no header line" "$work/empty.csv"
expect_error "unknown column" 1 "no column 'XYZ' in .*'DAX'" "$data" --column XYZ
expect_error "empty cell" 1 "row 2 \(line 3\), column 'x': the cell is empty" "$work/empty_cell.csv"
expect_error "not a number" 1 "row 2 \(line 3\), column 'x': 'five' is not a number" "$work/word.csv"
expect_error "too large" 1 "'1e39' is too large for a float" "$work/too_large.csv"
expect_error "repeated time" 1 "row 3 \(line 4\), column 't': the time '2' repeats" "$work/repeated.csv"
expect_error "times out of order" 1 "'2' is out of order after '3'" "$work/unordered.csv"
expect_error "newest first" 1 "run backwards in time; --reverse" "$work/newest_first.csv"
expect_error "--reverse on a forward file" 1 "already run forward: leave out --reverse" "$work/dates.csv" --reverse
expect_error "bad time" 1 "'noon' is neither a number nor a date" "$work/bad_time.csv"
expect_error "ambiguous name" 1 "'price' matches the columns 'Price' and 'PRICE'" "$work/two_names.csv" --column price
expect_error "unknown filter" 2 "no filter named 'smoother'" "$data" smoother
expect_error "bad period" 2 "SuperSmoother's period is a whole number from 1" "$data" super-smoother:0
expect_error "bad factor" 2 "LaguerreFilter's gamma is a finite number, not 'nan'" "$data" laguerre-filter:nan
expect_error "too many parameters" 2 "SuperSmoother takes 1 parameter, not 2" "$data" super-smoother:10,20
expect_error "unknown option" 2 "unknown option '--bogus'" "$data" --bogus
expect_error "bad format" 2 "--format is table or csv" "$data" --format xml
expect_error "bad policy" 2 "--nan is skip or propagate, not 'drop'" "$data" --nan drop
expect_error "no input" 2 "no input file" --rows 3

# ---- Cells: a table of files, each read with super-smoother ----

# cell NAME STATUS EXPECTED CONTENT [ARGS...]: the file CONTENT (a printf format) read with ARGS
# exits with STATUS; an error writes nothing to standard output and one line holding EXPECTED to
# standard error, a success nothing to standard error and a line EXPECTED of CSV (whose nine
# digits tell floats apart, so the line checks each value's bits).
cell() {
  local name=$1 status=$2 expected=$3 content=$4
  shift 4
  # shellcheck disable=SC2059
  printf "$content" >"$work/cell.csv"
  "$tool" "$work/cell.csv" --format csv super-smoother "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  if [ "$got" -ne "$status" ]; then fail "$name: exit $got, expected $status: $(head -c 300 "$work/err")"; return; fi
  if [ "$status" -ne 0 ]; then
    if [ -s "$work/out" ]; then fail "$name: wrote to standard output"; return; fi
    if [ "$(wc -l <"$work/err")" -ne 1 ]; then fail "$name: stderr is not one line: $(head -c 300 "$work/err")"; return; fi
    grep -qF -e "$expected" "$work/err" || fail "$name: stderr '$(cat "$work/err")' lacks '$expected'"
  else
    if [ -s "$work/err" ]; then fail "$name: wrote to standard error: $(head -c 300 "$work/err")"; return; fi
    grep -qxF -e "$expected" "$work/out" || fail "$name: no line '$expected' in '$(head -c 300 "$work/out")'"
  fi
}

# A number is the whole cell, decimal, rounded once to the nearest float, and finite there.
cell "NUL in a cell" 1 "row 1 (line 2), column 'x': '10\0' holds a NUL byte" 't,x\n1,10\x00\n2,1\n'
cell "hexadecimal" 1 "row 1 (line 2), column 'x': '0x10' is not a number" 't,x\n1,0x10\n'
cell "past the double range" 1 "row 1 (line 2), column 'x': '1e400' is too large for a float" 't,x\n1,1e400\n'
cell "past the double range, negative" 1 "'-1e400' is too large for a float" 't,x\n1,-1e400\n'
cell "infinity" 1 "row 2 (line 3), column 'x': 'inf' is not finite" 't,x\n1,1\n2,inf\n'
cell "the largest float, from a decimal a double rounds up" 0 "1,3.40282347e+38,3.40282347e+38" 't,x\n1,3.4028235677973366e38\n'
cell "rounded once, not through double" 0 "1,1.00000012,1.00000012" 't,x\n1,1.0000000596046447753906250000000001\n'
# Quotes: a cell may run over lines; one left open, or text after one's close, is refused.
cell "quote left open" 1 "row 1 (line 2), column 'note': the quote that opens the cell is not closed" 't,x,note\n1,1,"abc\n2,2,x\n'
cell "text after the closing quote" 1 "row 1 (line 2), column 'x': '6' follows the closing quote of '5'" 't,x\n1,"5"6\n'
cell "a quoted cell over two lines" 0 "2,2,2" 't,x,note\n1,1,"a\nb"\n2,2,c\n'
cell "more cells than the header" 1 "row 1 (line 2) has 3 cells, the header 2 names: its cell '5' has no column" 't,x\n1,1,5\n2,2\n'
cell "more cells than a header of one" 1 "row 2 (line 3) has 2 cells, the header 1 name" 'x\n1\n2,3\n'
# Times compared exactly, as integers of any length and decimals.
cell "integer times above 2^53" 0 "9007199254740993,2,2" 't,x\n9007199254740992,1\n9007199254740993,2\n'
cell "integer times above int64" 0 "18446744073709551617,2,2" 't,x\n18446744073709551616,1\n18446744073709551617,2\n'
cell "times past the double range" 0 "1e401,2,2" 't,x\n1e400,1\n1e401,2\n'
cell "a time above 2^53 repeated in another spelling" 1 "row 3 (line 4), column 't': the time '9.007199254740993e15' repeats" 't,x\n9007199254740992,1\n9007199254740993,2\n9.007199254740993e15,3\n'
# Dates: day-first with dots; the days of each month; slashes with --date-format only.
cell "30 February" 1 "row 2 (line 3), column 'date': '2024-02-30' is neither a number nor a date" 'date,x\n2024-02-29,1\n2024-02-30,2\n'
cell "29 February 2023" 1 "'2023-02-29' is neither a number nor a date" 'date,x\n2023-02-29,1\n'
cell "day first, dots, found by its dates" 0 "03.01.2024;101,5;101,5" 'Datum;Schluss\n02.01.2024;100,0\n03.01.2024;101,5\n'
cell "day first, dots, named" 0 "Datum;Schluss;SuperSmoother(20)" 'Datum;Schluss\n02.01.2024;100,0\n03.01.2024;101,5\n' --time Datum
cell "day or month first" 1 "row 1 (line 2), column 'Date': '02/01/2024' may be day or month first: --date-format DD/MM/YYYY or MM/DD/YYYY says which" 'Date,Close\n02/01/2024,1\n03/01/2024,2\n'
cell "day first, slashes" 0 "01/02/2024,2,2" 'Date,Close\n31/01/2024,1\n01/02/2024,2\n' --date-format DD/MM/YYYY
cell "day first, dashes" 0 "01-02-2024 09:30,2,2" 'Date,Close\n31-01-2024 09:30,1\n01-02-2024 09:30,2\n' --date-format dd-mm-yyyy
cell "month first" 0 "02/01/2024,2,2" 'Date,Close\n01/31/2024,1\n02/01/2024,2\n' --date-format MM/DD/YYYY
cell "month first, a day-first date" 1 "row 1 (line 2), column 'Date': '31/01/2024' is neither a number nor a date (MM/DD/YYYY" 'Date,Close\n31/01/2024,1\n01/02/2024,2\n' --date-format MM/DD/YYYY
cell "no such date format" 2 "--date-format is DD/MM/YYYY, MM/DD/YYYY" 'Date,Close\n31/01/2024,1\n' --date-format DD/YYYY/MM
# The default column: Close, else Adj Close, else Last, in any case.
cell "Close among prices" 0 "Date,Close,SuperSmoother(20)" 'Date,Open,High,Low,Close,Adj Close,Volume\n2024-01-02,1,2,0.5,1.5,1.25,100\n'
cell "Close before Adj Close" 0 "Date,Close,SuperSmoother(20)" 'Date,Adj Close,Close\n2024-01-02,1.25,1.5\n'
cell "Adj Close" 0 "Date,Adj Close,SuperSmoother(20)" 'Date,Open,Adj Close\n2024-01-02,1,1.25\n'
cell "last" 0 "date,last,SuperSmoother(20)" 'date,open,last\n2024-01-02,1,1.25\n'

# Cells of ten million digits: a value refused, times compared.
ones=$(head -c 10000000 /dev/zero | tr '\0' 1)
cell "ten million digits" 1 "column 'x': '1111111111111111111111111111111111111111...' (10000000 characters) is too large for a float" "t,x\n1,$ones\n"
printf 't,x\n%s0,1\n%s1,2\n' "$ones" "$ones" >"$work/long_times.csv"
if "$tool" "$work/long_times.csv" --format csv super-smoother >"$work/out" 2>"$work/err"; then
  [ "$(tail -n 1 "$work/out" | cut -d, -f2-)" = "2,2" ] || fail "times of ten million digits: $(tail -n 1 "$work/out" | cut -c 1-50)"
else
  fail "times of ten million digits: $(head -c 300 "$work/err")"
fi
unset ones

# UTF-16 with its byte-order mark reads as the same text in UTF-8 (with or without a mark).
printf '\xef\xbb\xbfDatum,Schluss \xe2\x82\xac,Note\n2024-01-02,100.5,\xf0\x9f\x98\x80\n2024-01-03,101,\xc3\xbc\n' >"$work/utf8.csv"
if command -v iconv >/dev/null; then
  tail -c +4 "$work/utf8.csv" >"$work/utf8_unmarked.csv"
  { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$work/utf8_unmarked.csv"; } >"$work/utf16le.csv"
  { printf '\xfe\xff'; iconv -f UTF-8 -t UTF-16BE "$work/utf8_unmarked.csv"; } >"$work/utf16be.csv"
  iconv -f UTF-8 -t UTF-16LE "$work/utf8_unmarked.csv" >"$work/utf16_unmarked.csv"
  expect_same "UTF-16LE" "$work/utf8.csv" --format csv -- "$work/utf16le.csv" --format csv
  expect_same "UTF-16BE" "$work/utf8.csv" --format csv -- "$work/utf16be.csv" --format csv
  expect_same "UTF-8 without its mark" "$work/utf8.csv" --format csv -- "$work/utf8_unmarked.csv" --format csv
  "$tool" "$work/utf16le.csv" --format csv super-smoother 2>&1 | head -n 1 >"$work/out"
  [ "$(cat "$work/out")" = "$(printf 'Datum,Schluss \xe2\x82\xac,SuperSmoother(20)')" ] || fail "UTF-16 header: $(cat "$work/out")"
  expect_error "UTF-16 without its mark" 1 "line 1 \(the header\), column 1: 'D[^']*' holds a NUL byte \(a UTF-16 file without its byte-order mark" "$work/utf16_unmarked.csv"
else
  echo "SKIP: UTF-16 files: iconv, which writes them, is not installed"
fi
printf '\xff\xfet\x00,\x00x\x00\n\x00\x00\xd8' >"$work/lone_surrogate.csv"
expect_error "a lone surrogate" 1 "is not valid UTF-16: a lone surrogate at byte 10" "$work/lone_surrogate.csv"

# ---- Parameters, as the catalogue bounds them ----

# Every parameter of every filter at and past the ends of its domain: refused outside it (exit 2,
# naming the filter and the parameter), taken inside it, with one warning outside the sensible
# range; a factor must be finite as a float, a period a whole number within int32.
printf 't,x\n1,1\n2,2\n3,4\n' >"$work/small.csv"

# param_case ARGUMENT STATUS MESSAGE: the exit status, and one line of standard error that holds
# MESSAGE (nothing on standard error when MESSAGE is empty).
param_case() {
  "$tool" "$work/small.csv" --format csv "$1" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  if [ "$got" -ne "$2" ]; then fail "$1: exit $got, expected $2: $(cat "$work/err")"; return; fi
  if [ -z "$3" ]; then
    [ ! -s "$work/err" ] || fail "$1: wrote to standard error: $(cat "$work/err")"
  elif [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -qF -e "$3" "$work/err"; then
    fail "$1: stderr '$(cat "$work/err")' lacks '$3'"
  fi
  [ "$2" -ne 0 ] || [ -s "$work/out" ] || fail "$1: wrote no output"
}

# with_value FILTER TYPICALS INDEX VALUE: FILTER:typical,...,VALUE,... with VALUE at INDEX.
with_value() {
  local IFS=,
  local -a values
  read -r -a values <<<"$2"
  values[$3]=$4
  echo "$1:${values[*]}"
}

# "from 1 to 2147483647", "from 0 up", "from 0 to 1"
range_text() {
  if [ "$2" = "-" ]; then echo "from $1 up"; else echo "from $1 to $2"; fi
}

if parameters=$(grep -v "^#" "$here/catalogue_parameters.txt") && [ -n "$parameters" ]; then
  declare -A counts
  while read -r filter index name type low high sensible_low sensible_high typicals; do
    counts[$filter]=$((index + 1))
    at() { with_value "$filter" "$typicals" "$index" "$1"; }
    # accepted VALUE: runs, with a warning when VALUE is outside the sensible range.
    accepted() {
      local warn=""
      if { [ "$sensible_low" != "-" ] && awk "BEGIN { exit !($1 < $sensible_low) }"; } ||
         { [ "$sensible_high" != "-" ] && awk "BEGIN { exit !($1 > $sensible_high) }"; }; then
        warn="warning: $filter's $name $1 is outside its sensible range"
      fi
      param_case "$(at "$1")" 0 "$warn"
    }
    if [ "$type" = "int32" ]; then
      top=$([ "$high" = "-" ] && echo 2147483647 || echo "$high")
      refused() { param_case "$(at "$1")" 2 "$filter's $name is a whole number $(range_text "$low" "$top"), not '$1'"; }
      if [ "$low" != "-" ]; then accepted "$low"; refused $((low - 1)); fi
      [ "$sensible_low" != "-" ] && [ "$sensible_low" != "$low" ] && accepted "$sensible_low"
      accepted "$top"
      refused $((top + 1))
      refused 1.5
      refused 0x10
    else
      refused() { param_case "$(at "$1")" 2 "$filter's $name is a number $(range_text "$low" "$high"), not '$1'"; }
      not_finite() { param_case "$(at "$1")" 2 "$filter's $name is a finite number, not '$1'"; }
      if [ "$low" != "-" ]; then accepted "$low"; refused "$(awk "BEGIN { printf \"%.9g\", $low - 1e-6 }")"; fi
      if [ "$high" != "-" ]; then
        accepted "$high"
        refused "$(awk "BEGIN { printf \"%.9g\", $high + 1e-6 }")"
      else
        accepted 3.4e38
        not_finite 3.5e38
        not_finite 1e39
      fi
      not_finite nan
      not_finite inf
      not_finite 0x1
    fi
  done <<<"$parameters"
  # One parameter too many, counted in words.
  for filter in "${!counts[@]}"; do
    n=${counts[$filter]}
    values=$(seq -s, 1 $((n + 1)))
    [ "$n" -eq 1 ] && noun=parameter || noun=parameters
    param_case "$filter:$values" 2 "$filter takes $n $noun, not $((n + 1))"
  done
else
  fail "cannot read the catalogue's parameters from $here/catalogue_parameters.txt"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "the command-line tool: every case passed"
