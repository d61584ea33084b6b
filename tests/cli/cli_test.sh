#!/usr/bin/env bash
# The command-line tool end to end: its CSV and table for the bundled data, the input forms it
# reads (quoted cells, semicolons and decimal commas, any case of a name, dates, reversed files,
# standard input), and one clear error line with the right exit status for each kind of bad input.
# Usage: cli_test.sh <seriesfilters> <source dir>
set -u
tool=$1
data=$2/data/eu_stock_markets.csv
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

# The eight filters by name (their values are this test's data); with no filter named, every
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
expect_error "too large" 1 "1e39 is too large for a float" "$work/too_large.csv"
expect_error "repeated time" 1 "row 3 \(line 4\), column 't': the time '2' repeats" "$work/repeated.csv"
expect_error "times out of order" 1 "'2' is out of order after '3'" "$work/unordered.csv"
expect_error "newest first" 1 "run backwards in time; --reverse" "$work/newest_first.csv"
expect_error "--reverse on a forward file" 1 "already run forward: leave out --reverse" "$work/dates.csv" --reverse
expect_error "bad time" 1 "'noon' is neither a number nor a date" "$work/bad_time.csv"
expect_error "ambiguous name" 1 "'price' matches the columns 'Price' and 'PRICE'" "$work/two_names.csv" --column price
expect_error "unknown filter" 2 "no filter named 'smoother'" "$data" smoother
expect_error "bad period" 2 "SuperSmoother's period is a whole number from 1" "$data" super-smoother:0
expect_error "bad factor" 2 "LaguerreFilter's gamma is a finite number, not 'nan'" "$data" laguerre-filter:nan
expect_error "too many parameters" 2 "SuperSmoother takes 1 parameters, not 2" "$data" super-smoother:10,20
expect_error "unknown option" 2 "unknown option '--bogus'" "$data" --bogus
expect_error "bad format" 2 "--format is table or csv" "$data" --format xml
expect_error "bad policy" 2 "--nan is skip or propagate, not 'drop'" "$data" --nan drop
expect_error "no input" 2 "no input file" --rows 3
"$tool" "$data" laguerre-filter:1.5 --rows 1 >/dev/null 2>"$work/err" || fail "gamma 1.5 refused"
grep -q "warning: LaguerreFilter's gamma 1.5 is outside \[0, 1\]" "$work/err" || fail "no warning for gamma 1.5"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "the command-line tool: every case passed"
