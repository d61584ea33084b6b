#!/usr/bin/env bash
# The demo host end to end: the summary it prints, its CSV table for the bundled data, and one
# clear error line with a non-zero exit for each kind of bad input.
# Usage: demo_test.sh <seriesfilters-demo>
set -u
demo=$1
data=$(dirname "$0")/../data/eu_stock_markets.csv
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { passes=$((passes + 1)); }

# expect_error NAME STATUS PATTERN ARGS...: exits with STATUS, writes nothing to standard output
# and exactly one line, matching PATTERN, to standard error.
expect_error() {
  local name=$1 status=$2 pattern=$3
  shift 3
  "$demo" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" -ne "$status" ]; then fail "$name: exit $got, expected $status"; return; fi
  if [ -s "$work/out" ]; then fail "$name: wrote to standard output"; return; fi
  if [ "$(wc -l <"$work/err")" -ne 1 ]; then fail "$name: stderr is not one line: $(cat "$work/err")"; return; fi
  if ! grep -qE -e "$pattern" "$work/err"; then fail "$name: stderr '$(cat "$work/err")' lacks /$pattern/"; return; fi
  pass
}

# expect_rows NAME N ARGS...: with ARGS, the summary ends with the last N rows of the table that
# --output - writes, cell for cell in the same columns: the time as it is, numbers rounded to the
# decimals shown, '-' where the table's number is empty.
expect_rows() {
  local name=$1 rows=$2
  shift 2
  if ! "$demo" "$@" >"$work/summary" 2>/dev/null || ! "$demo" "$@" --output - >"$work/rows.csv" 2>/dev/null; then
    fail "$name: the demo failed"
    return
  fi
  if ! grep -qE "^(The last|All) $rows rows" "$work/summary"; then fail "$name: not $rows rows"; return; fi
  head -n -2 "$work/summary" | tail -n "$rows" >"$work/shown"
  tail -n "$rows" "$work/rows.csv" | paste -d'|' "$work/shown" - | awk -F'|' '
    {
      shown = split($1, s, " ")
      exact = split($2, e, ",")
      if (e[1] == "" && shown == exact - 1) {  # an empty time cell
        for (i = shown; i >= 1; --i) s[i + 1] = s[i]
        s[1] = ""
        ++shown
      }
      if (shown != exact) { print "row " NR ": " shown " cells shown, " exact " in the table"; bad = 1; next }
      for (i = 1; i <= shown; ++i) {
        if ((s[i] "") == (e[i] "")) { ok = 1 }
        else if (s[i] == "-") { ok = e[i] == "" }
        else {
          decimals = index(s[i], ".") ? length(s[i]) - index(s[i], ".") : 0
          difference = s[i] - e[i]
          if (difference < 0) difference = -difference
          ok = e[i] != "" && e[i] != "nan" && difference <= 0.5000001 * 10 ^ -decimals
        }
        if (!ok) { print "row " NR ", cell " i ": shown " s[i] ", table " e[i]; bad = 1 }
      }
    }
    END { exit bad }' >"$work/mismatch" || { fail "$name: $(head -n 3 "$work/mismatch")"; return; }
  pass
}

# The whole table for the bundled data, on standard output and in a file.
if "$demo" --output - >"$work/table.csv" 2>"$work/err" && [ ! -s "$work/err" ]; then
  header=$(head -n 1 "$work/table.csv")
  expected_header="t,DAX,BandPass,CyberneticOscillator,HighPass,LaguerreFilter,LaguerreOscillator,OneEuroFilter,SuperSmoother,UltimateSmoother"
  [ "$header" = "$expected_header" ] || fail "header is '$header'"
  [ "$(wc -l <"$work/table.csv")" -eq 1861 ] || fail "table has $(wc -l <"$work/table.csv") lines"
  # Row 1: LaguerreFilter and OneEuroFilter leave element 0 unwritten (empty cells).
  [ "$(sed -n 2p "$work/table.csv")" = "1991.4962,1628.75,0,0,0,,5.99169016,,1628.75,1628.75" ] ||
    fail "first row is '$(sed -n 2p "$work/table.csv")'"
  awk -F, 'NF != 10 { exit 1 }' "$work/table.csv" || fail "a row without ten cells"
  cmp -s <(cut -d, -f1 "$work/table.csv") <(cut -d, -f1 "$data") || fail "the time column is not the data's t"
  pass
else
  fail "--output -: $(cat "$work/err")"
fi
if "$demo" --output "$work/copy.csv" >"$work/out" 2>"$work/err" && [ ! -s "$work/err" ] &&
  cmp -s "$work/copy.csv" "$work/table.csv" &&
  [ "$(tail -n 1 "$work/out")" = "The whole table is in $work/copy.csv." ]; then
  pass
else
  fail "--output FILE: $(cat "$work/err")"
fi

# By default: the parameters of each call, then the last ten rows with their time.
if "$demo" >"$work/summary" 2>"$work/err" && [ ! -s "$work/err" ]; then
  grep -qx "DAX of .*/eu_stock_markets.csv, 1860 rows, filtered by:" <(head -n 1 "$work/summary") ||
    fail "first line is '$(head -n 1 "$work/summary")'"
  [ "$(sed -n 2,9p "$work/summary")" = "  BandPass(hpPeriod=48, lpPeriod=10)
  CyberneticOscillator(hpPeriod=48, lpPeriod=10)
  HighPass(period=20)
  LaguerreFilter(gamma=0.8, period=20)
  LaguerreOscillator(gamma=0.8, period=20)
  OneEuroFilter(minPeriod=10, beta=0.5)
  SuperSmoother(period=20)
  UltimateSmoother(period=20)" ] || fail "calls shown: $(sed -n 2,9p "$work/summary")"
  [ "$(sed -n 12,13p "$work/summary" | awk '{ $1 = $1 } 1')" = "Cybernetic Laguerre Laguerre OneEuro Super Ultimate
t DAX BandPass Oscillator HighPass Filter Oscillator Filter Smoother Smoother" ] ||
    fail "column names: $(sed -n 12,13p "$work/summary")"
  pass
else
  fail "the default run failed: $(cat "$work/err")"
fi
expect_rows "the last rows" 10
expect_rows "--rows 3" 3 --rows 3
expect_rows "--rows beyond the end" 1860 --rows 5000
expect_rows "--output FILE" 10 --output "$work/copy.csv"

# Each parameter option reaches the parameter of its name.
if "$demo" --column FTSE --period 11 --hp-period 30 --lp-period 5 --gamma 0.5 --min-period 7 \
  --beta 0 >"$work/summary" 2>"$work/err"; then
  [ "$(sed -n 2,9p "$work/summary")" = "  BandPass(hpPeriod=30, lpPeriod=5)
  CyberneticOscillator(hpPeriod=30, lpPeriod=5)
  HighPass(period=11)
  LaguerreFilter(gamma=0.5, period=11)
  LaguerreOscillator(gamma=0.5, period=11)
  OneEuroFilter(minPeriod=7, beta=0)
  SuperSmoother(period=11)
  UltimateSmoother(period=11)" ] || fail "calls shown: $(sed -n 2,9p "$work/summary")"
  pass
else
  fail "--column FTSE: $(cat "$work/err")"
fi
expect_rows "FTSE" 10 --column FTSE --period 11 --hp-period 30 --lp-period 5 --gamma 0.5 --min-period 7 --beta 0
[ "$("$demo" --column FTSE --output - | head -c 7)" = "t,FTSE," ] || fail "--column FTSE table"

# --help names every option and the factors' sensible ranges.
"$demo" --help >"$work/help" 2>&1 || fail "--help exits $?"
for text in "--period N" "--hp-period N" "--lp-period N" "--gamma X" "--min-period N" "--beta X" \
  "sensible: [0, 1)" "sensible: 0 or more" "--rows N" "--time NAME" "--output FILE"; do
  grep -qF -e "$text" "$work/help" || fail "--help lacks '$text'"
done
pass

# The time column: one named like a time, else the first column unless it is the one filtered;
# --time picks one, or none when empty. A row without the cell has an empty time.
printf 'price,Date\n1,2020-01-02\n2\n' >"$work/dated.csv"
printf 'price\n1\n2\n' >"$work/untimed.csv"
first_cells() { "$demo" "$@" --output - 2>&1 | head -n 1 | cut -d, -f1-2; }
[ "$(first_cells --input "$work/dated.csv" --column price)" = "Date,price" ] ||
  fail "a Date column: $(first_cells --input "$work/dated.csv" --column price)"
[ "$("$demo" --input "$work/dated.csv" --column price --output - | sed -n 3p | cut -d, -f1-2)" = ",2" ] ||
  fail "a missing time cell"
[ "$(first_cells --input "$work/untimed.csv" --column price)" = "price,BandPass" ] ||
  fail "no time column: $(first_cells --input "$work/untimed.csv" --column price)"
[ "$(first_cells --column SMI --time CAC)" = "CAC,SMI" ] || fail "--time CAC: $(first_cells --column SMI --time CAC)"
[ "$(first_cells --time '')" = "DAX,BandPass" ] || fail "--time '': $(first_cells --time '')"
pass
expect_rows "rows with dates" 2 --input "$work/dated.csv" --column price
expect_rows "rows without a time" 2 --input "$work/untimed.csv" --column price

# A factor outside its sensible range is passed on with one warning line; 0 and 1 draw none.
if "$demo" --gamma 2 >/dev/null 2>"$work/err"; then
  [ "$(cat "$work/err")" = "seriesfilters-demo: warning: --gamma 2 is outside [0, 1]: LaguerreFilter and LaguerreOscillator may give growing or NaN output" ] ||
    fail "--gamma 2 warns '$(cat "$work/err")'"
  [ "$("$demo" --gamma 2 --output - 2>/dev/null | tail -n 1 | cut -d, -f6-7)" = "nan,nan" ] ||
    fail "--gamma 2: the Laguerre cells are not nan"
  pass
else
  fail "--gamma 2 exits non-zero: $(cat "$work/err")"
fi
expect_rows "nan rows" 10 --gamma 2
{ "$demo" --beta -1 >/dev/null 2>"$work/err" && [ "$(wc -l <"$work/err")" -eq 1 ] &&
  grep -qF "warning: --beta -1 is below 0: OneEuroFilter may give" "$work/err"; } ||
  fail "--beta -1 warns '$(cat "$work/err")'"
for edge in "--gamma 0" "--gamma 1" "--beta 0"; do
  # shellcheck disable=SC2086
  { "$demo" $edge >/dev/null 2>"$work/err" && [ ! -s "$work/err" ]; } || fail "$edge: stderr '$(cat "$work/err")'"
done
pass

printf 't,price\n1,100\n2,abc\n' >"$work/word.csv"
printf 't,price\n1,100\n2,\n' >"$work/empty-cell.csv"
printf 't,price\n1,100\n2\n' >"$work/short-row.csv"
printf 't,price\n1,1e60\n' >"$work/huge.csv"
printf 't,price\n1,12.5x\n' >"$work/trailing.csv"
: >"$work/empty.csv"

expect_error "missing file" 1 "cannot open '.*/absent.csv'" --input "$work/absent.csv"
expect_error "empty file" 1 "is empty" --input "$work/empty.csv"
expect_error "unknown column" 1 "no column 'Nikkei'.*DAX" --column Nikkei
expect_error "unknown time column" 1 "no time column 'date'.*DAX" --time date
expect_error "non-numeric cell" 1 "word.csv:3, column 'price': 'abc' is not a number" --input "$work/word.csv" --column price
expect_error "number with trailing text" 1 "'12.5x' is not a number" --input "$work/trailing.csv" --column price
expect_error "empty cell" 1 "empty-cell.csv:3.*empty cell" --input "$work/empty-cell.csv" --column price
expect_error "short row" 1 "short-row.csv:3.*no such cell" --input "$work/short-row.csv" --column price
expect_error "out of range" 1 "too large" --input "$work/huge.csv" --column price
expect_error "zero period" 2 "--period takes a whole number from 1" --period 0
expect_error "negative period" 2 "--hp-period takes a whole number" --hp-period -5
expect_error "word period" 2 "--lp-period takes a whole number.*'ten'" --lp-period ten
expect_error "period out of range" 2 "--min-period takes a whole number" --min-period 99999999999
expect_error "NaN gamma" 2 "--gamma takes a finite number" --gamma nan
expect_error "word beta" 2 "--beta takes a finite number" --beta fast
expect_error "negative rows" 2 "--rows takes a whole number from 0" --rows -1
expect_error "unknown option" 2 "unknown option '--colour'" --colour red
expect_error "missing value" 2 "missing value: '--period'" --period
expect_error "missing library" 1 "cannot load library" --library "$work/libnothing.so"
expect_error "unwritable output" 1 "cannot create '$work/no/such/dir.csv'" --output "$work/no/such/dir.csv"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
