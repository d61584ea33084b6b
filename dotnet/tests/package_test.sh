#!/usr/bin/env bash
# The NuGet package as a newcomer gets it: its files and manifest checked against the build's, then
# installed with nuget from the directory it was packed into (no other source, nothing downloaded)
# into fresh folders, where
#   - the README's C# lines run as printed: install, copy, the README's program compiled against
#     lib/net45 and run, and again against lib/netstandard2.0 (with Mono's netstandard facade);
#   - a .NET Framework project with packages.config, built by xbuild with the package's targets,
#     runs from its output directory;
# each without LD_LIBRARY_PATH, so the libraries are found where the package puts them.
#
#   MONO=... MCS=... NUGET=... XBUILD=... \
#     package_test.sh PACKAGE VERSION PACKAGE_CHECK WORK_DIR DOTNET_BUILD_DIR X86_DIR X64_DIR README
set -euo pipefail

package=$1 version=$2 check=$3 work=$4 out=$5 x86=$6 x64=$7 readme=$8
here=$(cd "$(dirname "$0")" && pwd)
: "${MONO:?}" "${MCS:?}" "${NUGET:?}" "${XBUILD:?}"
unset LD_LIBRARY_PATH

"$MONO" "$check" "$package" "$version" \
  "lib/net45/SeriesFilters.dll=$out/net45/SeriesFilters.dll" \
  "lib/net45/SeriesFilters.xml=$out/net45/SeriesFilters.xml" \
  "lib/net45/SeriesFilters.dll.config=$here/../SeriesFilters/SeriesFilters.dll.config" \
  "lib/netstandard2.0/SeriesFilters.dll=$out/netstandard2.0/SeriesFilters.dll" \
  "lib/netstandard2.0/SeriesFilters.xml=$out/netstandard2.0/SeriesFilters.xml" \
  "lib/netstandard2.0/SeriesFilters.dll.config=$here/../SeriesFilters/SeriesFilters.dll.config" \
  "build/net45/SeriesFilters.targets=$here/../build/SeriesFilters.targets" \
  "runtimes/win-x86/native/seriesfilters.dll=$x86/seriesfilters.dll" \
  "runtimes/win-x86/native/seriesfilters_ext.dll=$x86/seriesfilters_ext.dll" \
  "runtimes/win-x64/native/seriesfilters.dll=$x64/seriesfilters.dll" \
  "runtimes/win-x64/native/seriesfilters_ext.dll=$x64/seriesfilters_ext.dll" \
  "runtimes/linux-x64/native/libseriesfilters.so=$out/native/libseriesfilters.so" \
  "runtimes/linux-x64/native/libseriesfilters_ext.so=$out/native/libseriesfilters_ext.so" \
  "LICENSE.txt=$here/../../LICENSE" \
  "README.md=$here/../README.md"

rm -rf "$work"
mkdir -p "$work"
# nuget keeps its settings under $HOME: a home of the test's own.
export HOME=$work/home XDG_CONFIG_HOME=$work/home
# nuget, mcs and mono as the README names them.
mkdir -p "$work/bin"
ln -s "$NUGET" "$work/bin/nuget"
ln -s "$MCS" "$work/bin/mcs"
ln -s "$MONO" "$work/bin/mono"
export PATH=$work/bin:$PATH

# The README's C# section: its first two indented blocks (install, then compile and run) and its
# program.
section=$(awk '/^## From C#$/ { inside = 1; next } /^## / { inside = 0 } inside' "$readme")
block() {
  awk -v wanted="$1" '
    /^    [^ ]/ { if (!open) { ++count; open = 1 } if (count == wanted) print substr($0, 5); next }
    { open = 0 }' <<<"$section"
}
install=$(block 1)
run=$(block 2)
csharp='/^```csharp$/ { inside = 1; next } /^```$/ { if (inside) exit } inside'
program=$(awk "$csharp" <<<"$section")
for part in install run program; do
  if [ -z "${!part}" ]; then
    echo "the README's C# section has no $part lines" >&2
    exit 1
  fi
done
echo "the README's lines:"
printf '%s\n%s\n' "$install" "$run" | sed 's/^/    /'

# From a fresh folder that stands for the project's root, its build/ being this build.
readme_lines() {  # FOLDER INSTALL RUN: prints what the program printed
  mkdir -p "$1"
  ln -s "$(dirname "$out")" "$1/build"
  (cd "$1" && bash -euo pipefail -c "$2") >&2
  printf '%s\n' "$program" >"$1/app/Indicator.cs"
  (cd "$1/app" && bash -euo pipefail -c "$3")
}
net45=$(readme_lines "$work/net45" "$install" "$run")
echo "lib/net45: $net45"
# lib/netstandard2.0, which a Mono compiler takes with the netstandard facade.
standard_install=${install//lib\/net45/lib/netstandard2.0}
standard_run=${run//mcs -r:SeriesFilters.dll/mcs -r:SeriesFilters.dll -r:Facades/netstandard.dll}
if [ "$standard_install" = "$install" ] || [ "$standard_run" = "$run" ]; then
  echo "the README's lines do not copy lib/net45 or compile with mcs -r:SeriesFilters.dll" >&2
  exit 1
fi
standard=$(readme_lines "$work/netstandard2.0" "$standard_install" "$standard_run")
echo "lib/netstandard2.0: $standard"
if [ -z "$net45" ] || [ "$net45" != "$standard" ]; then
  echo "the two assemblies printed different lines" >&2
  exit 1
fi

# The package's own README, as a gallery shows it: its program, beside the net45 run's files.
package_program=$(awk "$csharp" "$work/net45/app/packages/SeriesFilters/README.md")
if [ -z "$package_program" ]; then
  echo "the package's README has no C# program" >&2
  exit 1
fi
printf '%s\n' "$package_program" >"$work/net45/app/PackageReadme.cs"
own=$(cd "$work/net45/app" && mcs -r:SeriesFilters.dll PackageReadme.cs && mono PackageReadme.exe)
echo "the package's README: $own"
if [ "$own" != "$net45" ]; then
  echo "the package's README printed another line than the README's" >&2
  exit 1
fi

# A .NET Framework project with packages.config, as Visual Studio's NuGet writes it, built by
# xbuild: the package's targets copy the libraries and the config into the output directory.
project=$work/project
mkdir -p "$project"
cat >"$project/packages.config" <<EOF
<?xml version="1.0" encoding="utf-8"?>
<packages>
  <package id="SeriesFilters" version="$version" targetFramework="net45" />
</packages>
EOF
cat >"$project/Indicator.csproj" <<EOF
<?xml version="1.0" encoding="utf-8"?>
<Project ToolsVersion="4.0" DefaultTargets="Build"
         xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
  <PropertyGroup>
    <OutputType>Exe</OutputType>
    <AssemblyName>Indicator</AssemblyName>
    <TargetFrameworkVersion>v4.5</TargetFrameworkVersion>
    <OutputPath>bin\\</OutputPath>
  </PropertyGroup>
  <ItemGroup>
    <Reference Include="System" />
    <Reference Include="SeriesFilters">
      <HintPath>packages\\SeriesFilters.$version\\lib\\net45\\SeriesFilters.dll</HintPath>
    </Reference>
  </ItemGroup>
  <ItemGroup>
    <Compile Include="Indicator.cs" />
  </ItemGroup>
  <Import Project="\$(MSBuildToolsPath)\\Microsoft.CSharp.targets" />
  <Import Project="packages\\SeriesFilters.$version\\build\\net45\\SeriesFilters.targets" />
</Project>
EOF
printf '%s\n' "$program" >"$project/Indicator.cs"
(cd "$project" &&
  nuget install packages.config -Source "$(dirname "$package")" -OutputDirectory packages \
    -NonInteractive -NoCache &&
  "$XBUILD" /nologo /verbosity:quiet Indicator.csproj) >&2
for file in SeriesFilters.dll SeriesFilters.dll.config \
  runtimes/linux-x64/native/libseriesfilters.so runtimes/linux-x64/native/libseriesfilters_ext.so \
  runtimes/win-x86/native/seriesfilters.dll runtimes/win-x64/native/seriesfilters_ext.dll; do
  if [ ! -f "$project/bin/$file" ]; then
    echo "the project's output has no $file" >&2
    exit 1
  fi
done
built=$(cd "$project/bin" && mono Indicator.exe)
echo "the packages.config project: $built"
if [ "$built" != "$net45" ]; then
  echo "the project printed another line" >&2
  exit 1
fi
echo "the installed package runs the README's program, from both assemblies and a project"
