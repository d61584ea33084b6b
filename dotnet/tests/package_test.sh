#!/usr/bin/env bash
# The NuGet package as a newcomer gets it: its files checked against the build's, then installed
# with nuget from the directory it was packed into (no other source, nothing downloaded), and the
# README's first C# snippet compiled against the installed assembly and run with the installed
# Linux library.
#
#   package_test.sh PACKAGE VERSION MONO PACKAGE_CHECK NUGET MCS SNIPPET WORK_DIR
#                   ASSEMBLY LIBRARY COMPANION X86_DIR X64_DIR
set -euo pipefail

package=$1 version=$2 mono=$3 check=$4 nuget=$5 mcs=$6 snippet=$7 work=$8
assembly=$9 library=${10} companion=${11} x86=${12} x64=${13}

"$mono" "$check" "$package" "$version" \
  "lib/net45/SeriesFilters.dll=$assembly" \
  "lib/net45/SeriesFilters.xml=${assembly%.dll}.xml" \
  "build/net45/SeriesFilters.targets=$(dirname "$0")/../build/SeriesFilters.targets" \
  "runtimes/win-x86/native/seriesfilters.dll=$x86/seriesfilters.dll" \
  "runtimes/win-x86/native/seriesfilters_ext.dll=$x86/seriesfilters_ext.dll" \
  "runtimes/win-x64/native/seriesfilters.dll=$x64/seriesfilters.dll" \
  "runtimes/win-x64/native/seriesfilters_ext.dll=$x64/seriesfilters_ext.dll" \
  "runtimes/linux-x64/native/libseriesfilters.so=$library" \
  "runtimes/linux-x64/native/libseriesfilters_ext.so=$companion"

rm -rf "$work"
mkdir -p "$work/home" "$work/app"
# nuget keeps its settings under $HOME: a home of the test's own.
HOME=$work/home XDG_CONFIG_HOME=$work/home \
  "$nuget" install SeriesFilters -Version "$version" -Source "$(dirname "$package")" \
  -OutputDirectory "$work/packages" -NonInteractive -NoCache
installed=$work/packages/SeriesFilters.$version
test -f "$installed/lib/net45/SeriesFilters.dll"

# As a project's build does: the assembly next to the program.
cp "$installed/lib/net45/SeriesFilters.dll" "$work/app/"
"$mcs" -target:exe -warn:4 -warnaserror+ -r:"$work/app/SeriesFilters.dll" \
  -out:"$work/app/Indicator.exe" "$snippet"
LD_LIBRARY_PATH=$installed/runtimes/linux-x64/native "$mono" "$work/app/Indicator.exe"
echo "the installed package runs the README's snippet"
