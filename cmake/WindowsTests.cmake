# The Windows DLLs, cross-built beside the native build and tested under Wine: each build's own
# tests (its export and import tables, its code, the Windows test host) run as one test of this
# build, and its command-line tool's tables are compared with the Linux tool's.
#   - windows-x86: the 32-bit DLL, with Debian's g++-mingw-w64-i686 and wine with wine32;
#   - windows-x64: the 64-bit DLL, with Debian's g++-mingw-w64-x86-64 and wine64.
# Each DLL's table of bits joins the comparison of every platform's (cmake/BitTables.cmake). A DLL
# whose tools are missing is left out with a note, unless SERIESFILTERS_REQUIRE_ALL_TESTS is set in
# the environment (as CI does), which makes their absence an error.
include(ExternalProject)
include(${CMAKE_CURRENT_LIST_DIR}/OptionalTests.cmake)

find_program(SERIESFILTERS_MINGW_CXX NAMES i686-w64-mingw32-g++-win32 i686-w64-mingw32-g++)
find_program(SERIESFILTERS_WINE NAMES wine)
find_program(SERIESFILTERS_MINGW64_CXX NAMES x86_64-w64-mingw32-g++-win32 x86_64-w64-mingw32-g++)
find_program(SERIESFILTERS_WINE64 NAMES wine64 PATHS /usr/lib/wine)  # Debian's is off the PATH

# Wine quiet, without the .NET and HTML engines it would offer to install.
set(wine_settings "WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=")

# seriesfilters_windows_build(<target> <directory> <toolchain> <wine> <test name prefix>): the
# nested build in <directory> of this build, its own tests run as <prefix>DllUnderWine, and its
# command-line tool's tables compared with the Linux tool's as <prefix>CliTableMatchesLinux, and
# its SDK zip made (and tested, by tests/packages/) with the other packages.
function(seriesfilters_windows_build target directory toolchain wine prefix)
  set(build ${PROJECT_BINARY_DIR}/${directory})
  ExternalProject_Add(${target}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${build}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchains/${toolchain}.cmake
      -DCMAKE_BUILD_TYPE=Release
      -DSERIESFILTERS_BUILD_TESTS=ON
      -DSERIESFILTERS_BUILD_EXAMPLES=ON
      -DSERIESFILTERS_EXTRA_TEST_BUILDS=OFF
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    USES_TERMINAL_BUILD ON)
  # Its SDK zip, packed after its build, for the target packages (cmake/Packaging.cmake).
  seriesfilters_windows_sdk(${target} ${build} ${toolchain} ${wine} ${prefix}DllUnderWine)

  add_test(NAME ${prefix}DllUnderWine
           COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${build} --output-on-failure)
  set_tests_properties(${prefix}DllUnderWine PROPERTIES TIMEOUT 900)

  if(SERIESFILTERS_BUILD_TOOLS)
    add_test(NAME ${prefix}CliTableMatchesLinux
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/windows/cli_tables_match.sh
                     $<TARGET_FILE:seriesfilters-cli> ${build}/bin/seriesfilters.exe ${wine}
                     ${PROJECT_SOURCE_DIR}/data/eu_stock_markets.csv)
    set_tests_properties(${prefix}CliTableMatchesLinux PROPERTIES
      ENVIRONMENT "WINEPREFIX=${build}/wine-prefix;${wine_settings}"
      DEPENDS ${prefix}DllUnderWine  # which creates the Wine prefix first
      TIMEOUT 600)
  endif()

  # The DLL's bit table, written by its test host under Wine (cmake/BitTables.cmake).
  set_property(GLOBAL APPEND PROPERTY SERIESFILTERS_BIT_TABLE_PRODUCERS
    "${prefix}Dll|cd ${build}/bin && WINEPREFIX=${build}/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= ${wine} seriesfilters_windows_host.exe --table")
  set_property(GLOBAL APPEND PROPERTY SERIESFILTERS_BIT_TABLE_TESTS ${prefix}DllUnderWine)
endfunction()

if(SERIESFILTERS_MINGW_CXX AND SERIESFILTERS_WINE)
  seriesfilters_windows_build(windows_x86 windows-x86 i686-w64-mingw32 ${SERIESFILTERS_WINE}
                              windows.)
else()
  seriesfilters_tests_left_out("the 32-bit Windows DLL tests"
                               "i686-w64-mingw32-g++ and wine (g++-mingw-w64-i686, wine, wine32)")
endif()
if(SERIESFILTERS_MINGW64_CXX AND SERIESFILTERS_WINE64)
  seriesfilters_windows_build(windows_x64 windows-x64 x86_64-w64-mingw32 ${SERIESFILTERS_WINE64}
                              windows.X64)
else()
  seriesfilters_tests_left_out("the 64-bit Windows DLL tests"
                               "x86_64-w64-mingw32-g++ and wine64 (g++-mingw-w64-x86-64, wine64)")
endif()

