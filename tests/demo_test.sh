#!/usr/bin/env bash
# The demo host end to end: its table for the bundled data, and one clear error line with a
# non-zero exit for each kind of bad input.
# Usage: demo_test.sh <seriesfilters-demo>
set -u
demo=$1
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

# The table for the bundled data.
if "$demo" >"$work/table.csv" 2>"$work/err"; then
  header=$(head -n 1 "$work/table.csv")
  expected_header="DAX,SuperSmoother,HighPass,UltimateSmoother,BandPass,CyberneticOscillator,LaguerreFilter,LaguerreOscillator,OneEuroFilter"
  [ "$header" = "$expected_header" ] || fail "header is '$header'"
  [ "$(wc -l <"$work/table.csv")" -eq 1861 ] || fail "table has $(wc -l <"$work/table.csv") lines"
  # Row 1: OneEuroFilter and LaguerreFilter leave element 0 unwritten (empty cells).
  [ "$(sed -n 2p "$work/table.csv")" = "1628.75,1628.75,0,1628.75,0,0,,5.99169016," ] ||
    fail "first row is '$(sed -n 2p "$work/table.csv")'"
  # Every row has nine cells.
  awk -F, 'NF != 9 { exit 1 }' "$work/table.csv" || fail "a row without nine cells"
  [ -s "$work/err" ] && fail "stderr on success: $(cat "$work/err")"
  pass
else
  fail "the default run failed: $(cat "$work/err")"
fi

# --output writes the same table to a file, and nothing to standard output.
if "$demo" --output "$work/copy.csv" >"$work/out" 2>"$work/err" && [ ! -s "$work/out" ] &&
  cmp -s "$work/copy.csv" "$work/table.csv"; then
  pass
else
  fail "--output: $(cat "$work/err")"
fi

# Another column and other parameters.
if "$demo" --column FTSE --period 10 --gamma 0.5 --beta 0 >"$work/ftse.csv" 2>"$work/err" &&
  [ "$(head -c 5 "$work/ftse.csv")" = "FTSE," ]; then
  pass
else
  fail "--column FTSE: $(cat "$work/err")"
fi

printf 't,price\n1,100\n2,abc\n' >"$work/word.csv"
printf 't,price\n1,100\n2,\n' >"$work/empty-cell.csv"
printf 't,price\n1,100\n2\n' >"$work/short-row.csv"
printf 't,price\n1,1e60\n' >"$work/huge.csv"
printf 't,price\n1,12.5x\n' >"$work/trailing.csv"
: >"$work/empty.csv"

expect_error "missing file" 1 "cannot open '.*/absent.csv'" --input "$work/absent.csv"
expect_error "empty file" 1 "is empty" --input "$work/empty.csv"
expect_error "unknown column" 1 "no column 'Nikkei'.*DAX" --column Nikkei
expect_error "non-numeric cell" 1 "word.csv:3, column 'price': 'abc' is not a number" --input "$work/word.csv" --column price
expect_error "number with trailing text" 1 "'12.5x' is not a number" --input "$work/trailing.csv" --column price
expect_error "empty cell" 1 "empty-cell.csv:3.*empty cell" --input "$work/empty-cell.csv" --column price
expect_error "short row" 1 "short-row.csv:3.*no such cell" --input "$work/short-row.csv" --column price
expect_error "out of range" 1 "too large" --input "$work/huge.csv" --column price
expect_error "zero period" 2 "--period takes a whole number" --period 0
expect_error "negative period" 2 "--hp-period takes a whole number" --hp-period -5
expect_error "word period" 2 "--lp-period takes a whole number.*'ten'" --lp-period ten
expect_error "period out of range" 2 "--min-period takes a whole number" --min-period 99999999999
expect_error "NaN gamma" 2 "--gamma takes a finite number" --gamma nan
expect_error "word beta" 2 "--beta takes a finite number" --beta fast
expect_error "unknown option" 2 "unknown option '--colour'" --colour red
expect_error "missing value" 2 "missing value: '--period'" --period
expect_error "missing library" 1 "cannot load library" --library "$work/libnothing.so"
expect_error "unwritable output" 1 "cannot create '$work/no/such/dir.csv'" --output "$work/no/such/dir.csv"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
